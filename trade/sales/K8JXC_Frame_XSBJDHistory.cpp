/*
 * Runs the price history query and shows its result. InitFrame ties three lookup edits to
 * reference rows, CustomizeFrame prepares the grid and the dates, and QueryButtonClick reads those
 * rows, sends one job to the sales service and spreads its answer over the price boxes and the
 * grid. The index 0, 1, 2 for goods, customer and salesman is shared by all arrays and by RefRow.
 */
#include "K8JXC_Frame_XSBJDHistory.h"

#include <algorithm>

#include "K8JXC_Util_XSBase.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/sales_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace sales_client {

K8_REGISTER_FRAMES(TFrmBJDHistory);

using namespace platform::sales_jobs;

// ---- the frame ----------------------------------------------------------------------------------

TFrmBJDHistory::TFrmBJDHistory() {
    QueryButton.OnClick = [this](platform::TComponent&) { QueryButtonClick(); };
    CancelButton.ModalResult = 2;
    for (platform::TAmountEdit* edit : {&MaxCEdt, &MinCEdt, &AvgCEdt, &CostCEdt}) edit->ReadOnly = true;
}

TFrmBJDHistory::~TFrmBJDHistory() = default;

void TFrmBJDHistory::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    const uint32_t tables[3] = {platform::tbl_Goods, platform::tbl_Customer, platform::tbl_Staff};
    platform::TButtonEdit* edits[3] = {&WPBEdt, &KHBEdt, &YWYBEdt};
    for (int i = 0; i < 3; ++i) {
        labels_[i] = std::make_unique<platform::TK8RefTableLabel>(tables[i]);
        sets_[i] = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, labels_[i]->Label());
        // Binds the edit to the same row 1 that RefRow returns, so a choice made in the edit is
        // what the query reads.
        sets_[i]->Bind(nullptr, &labels_[i]->AddOrGetRefItem(1));
        sets_[i]->BindColumnSet(*edits[i], platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
    }
    const char* titles[] = {"单据日期", "物品价格", "客户", "业务员", "折扣(%)"};
    BJDHistoryGV.SetColCount(TBJDHistoryColumnSets::kColumnCount);
    for (int col = 0; col < TBJDHistoryColumnSets::kColumnCount; ++col) BJDHistoryGV.SetCells(col, 0, titles[col]);
}

void TFrmBJDHistory::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("报价单历史");
    columnSets_ = std::make_unique<TBJDHistoryColumnSets>();
    columnSets_->ConnectToCtrl(&BJDHistoryGV, 0);
    const platform::TDateTime login = GetK8Context().GetCurrLoginDate();
    // The range runs from the first of the login month to the login date: a login on 17 March
    // gives 1 to 17 March.
    StartDP.SetDate(platform::EncodeDate(platform::YearOf(login), platform::MonthOf(login), 1));
    EndDP.SetDate(login);
}

platform::TK8CacheItem& TFrmBJDHistory::RefRow(int which) const { return labels_[which]->AddOrGetRefItem(1); }

void TFrmBJDHistory::QueryButtonClick() {
    auto id = [this](int which) {
        auto field = RefRow(which).FieldByColumnID(platform::ricRwID);
        // An empty choice becomes 0. That stops the query for goods, while customer and salesman
        // are sent as 0.
        return field.IsNull() ? 0 : field.AsInteger();
    };
    if (id(0) <= 0) {
        platform::K8MsgHint("请选择物品!");
        return;
    }
    platform::IQELRequest request(SalesServiceID);
    auto& job = request.Add<Tk8JXC_XS_BJDJob>(jm_BJD_History);
    job.Data.Bill.ID1 = id(0);
    job.Data.Bill.KHID = id(1);
    job.Data.Bill.YWYID = id(2);
    job.Data.Bill.DateFrom = StartDP.Date();
    job.Data.Bill.DateTo = EndDP.Date();
    request.Execute();
    MaxCEdt.SetValue(job.Data.MaxPrice);
    MinCEdt.SetValue(job.Data.MinPrice);
    AvgCEdt.SetValue(job.Data.AvgPrice);
    CostCEdt.SetValue(job.Data.CostPrice);
    columnSets_->SetRecordSet(job.RecordSet());
}

void TFrmBJDHistory::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    columnSets_.reset();
    for (int i = 0; i < 3; ++i) {
        // The column set is unbound and destroyed before its label, which owns the row it was
        // bound to. The check covers a frame that was never initialized.
        if (sets_[i]) sets_[i]->Bind(nullptr, nullptr);
        sets_[i].reset();
        labels_[i].reset();
    }
}

}  // namespace sales_client
