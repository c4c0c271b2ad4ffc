/*
 * Lets the user close purchase order lines picked in a modal bill selection dialog, with this
 * frame as the dialog's data source. Extract opens the dialog, FetchDataCollection supplies the
 * lines that match the dates and supplier set here, and FeedBackSelectedList takes the picked
 * lines, asks for confirmation and sends them to the purchase service in a second request. The
 * filter row exists only between CustomizeFrame and FinalFrame, so loading needs a customized
 * frame.
 */
#include "K8JXC_Frame_CloseOrder.h"

#include <algorithm>
#include <vector>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Job_SHProcess.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_tables;
using platform::TK8CacheItem;

K8_REGISTER_FRAMES(TFrmCloseOrder);

TFrmCloseOrder::TFrmCloseOrder() {
    BtnOK.OnClick = [this](platform::TComponent&) { Extract(); };
    BtnClose.ModalResult = 2;
    BtnClose.OnClick = [this](platform::TComponent&) { SetModalResult(2); };
}

TFrmCloseOrder::~TFrmCloseOrder() = default;

void TFrmCloseOrder::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("关闭订单");
}

void TFrmCloseOrder::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    const auto& label = platform::TableLabelByID(tbl_JXC_CGJHDB);
    // The supplier chosen in BueGYS lands in this row, which is never saved; FetchDataCollection
    // reads the supplier ID from it.
    filterRow_.reset(label.CreateEmptyCacheItem().release());
    filterSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, label);
    filterSets_->Bind(nullptr, filterRow_.get());
    filterSets_->BindColumnSet(BueGYS, jhbGYS + 1, 255, platform::cloRefLookup, jhbGYSName);
    const platform::TDateTime login = GetK8Context().GetCurrLoginDate();
    // The range starts as the login month so far: a login on the 17th gives the 1st to the 17th.
    DpeStartDate.SetDate(platform::EncodeDate(platform::YearOf(login), platform::MonthOf(login), 1));
    DpeEndDate.SetDate(login);
}

void TFrmCloseOrder::FinalFrame() {
    // The column sets hold a raw pointer to the filter row, so they must let go of it before the
    // row is freed.
    if (filterSets_) filterSets_->Bind(nullptr, nullptr);
    filterSets_.reset();
    filterRow_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TFrmCloseOrder::Extract() {
    if (platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID) == 1)
        platform::K8MsgHint("关闭订单成功!");
}

trade_common_client::TBillSelectionGridHeadArr TFrmCloseOrder::GetGridHeadArr() {
    return {{"订单单号", jhbOrderCode}, {"物品代码", jhbWPCode},   {"物品名称", jhbWPName},  {"规格型号", jhbWPModel},
            {"计量单位", jhbUnitName},  {"采购数量", jhbRealQty},  {"单 价", jhbPrice},      {"总金额", jhbMoney},
            {"订单日期", jhbOrderDate}, {"申购日期", 0x60},        {"申购部门", jhbDeptName}, {"申购仓库", jhbStoreName},
            {"备 注", jhbApproveRemark}};
}

uint32_t TFrmCloseOrder::GetDataTableID() { return tbl_JXC_CGJHDB; }

void TFrmCloseOrder::FetchDataCollection(platform::TQELCollection& collection) {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TSHInputJob>(purchase_jobs::jm_shi_LoadOrderData);
    job.Data.StartDate = DpeStartDate.Date();
    job.Data.EndDate = DpeEndDate.Date();
    job.Data.GYSID = filterRow_->FieldByColumnID(jhbGYS).AsInteger();
    job.Data.WPID = -1;
    job.Data.CloseList = true;
    request.Execute();
    // The answered order lines, ordered by goods code (equal codes keep their order).
    std::vector<TK8CacheItem*> lines;
    for (int i = 0; i < job.Count(); ++i) lines.push_back(&job.ItemAs<TK8CacheItem>(i));
    std::stable_sort(lines.begin(), lines.end(), [](TK8CacheItem* a, TK8CacheItem* b) {
        // Codes compare as text, not as numbers: "10" comes before "9".
        return a->FieldByColumnID(jhbWPCode).AsString() < b->FieldByColumnID(jhbWPCode).AsString();
    });
    const auto& label = platform::TableLabelByID(tbl_JXC_CGJHDB);
    // The sorted pointers refer to items of the local request, so new rows are built in the
    // caller's collection before that request goes out of scope.
    for (TK8CacheItem* line : lines) label.CreateEmptyCacheItem(collection).Assign(*line);
}

void TFrmCloseOrder::FeedBackSelectedList(trade_common_client::TQELList& list) {
    // Asked before any request is built; RaiseMsgToUI leaves the method, so a refusal sends
    // nothing.
    if (!platform::K8MsgAsk("您确认要关闭所选择的订单吗?\n注意：此操作确定后将无法恢复!"))
        platform::RaiseMsgToUI("操作取消!");
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TSHInputJob>(purchase_jobs::jm_shi_CloseOrder);
    job.Data.CurrUser = GetK8Context().GetCurrUser();
    const auto& label = platform::TableLabelByID(tbl_JXC_CGJHDB);
    // The job gets its own rows, filled from the picked ones; items of another type are skipped.
    for (platform::TQELCollectionItem* item : list)
        if (auto* line = dynamic_cast<TK8CacheItem*>(item)) label.CreateEmptyCacheItem(job).Assign(*line);
    request.Execute();
}

}  // namespace purchase_client
