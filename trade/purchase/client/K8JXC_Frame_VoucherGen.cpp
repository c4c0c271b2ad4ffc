/*
 * Offers a condition dialog whose extract button opens the bill selection and turns the rows
 * picked there into vouchers. The conditions sit on an empty row of the voucher source table that
 * is bound to the lookup edits; FetchDataCollection copies them into a service job and hands the
 * answered rows on. Picked rows come back through FeedBackSelectedList, which groups copies of
 * them and saves the groups. InitFrame makes the voucher control and the symbol list,
 * CustomizeFrame the condition rows, and both must have run before anything is extracted.
 */
#include "K8JXC_Frame_VoucherGen.h"

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Job_CGFP.h"
#include "K8JXC_Util_CGVoucher.h"
#include "platform/core/datetime.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/jobs/purchase_voucher_tables.h"
#include "platform/ledgerops/createpz.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_voucher_tables;
using platform::TK8CacheItem;
using platform::purchase_tables::PurchaseServiceID;

K8_REGISTER_FRAMES(TFrmGenVoucher);

// ---- the shared part -----------------------------------------------------------------------------

TCGVoucherDialog::TCGVoucherDialog() {
    BtnOK.OnClick = [this](platform::TComponent&) { Extract(); };
    BtnClose.ModalResult = 2;
}

TCGVoucherDialog::~TCGVoucherDialog() = default;

void TCGVoucherDialog::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    ctrl_ = std::make_unique<platform::TCreatePzCtrl2>();
    symbols_ = std::make_unique<platform::TBillSymbolList>();
}

void TCGVoucherDialog::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    const auto& label = platform::TableLabelByID(tbl_JXC_CGPZSource);
    condition_.reset(label.CreateEmptyCacheItem().release());
    conditionSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, label);
    conditionSets_->Bind(nullptr, condition_.get());
    conditionSets_->BindColumnSet(edtWPDL, pzsWPCode, 255, platform::cloRefLookup | platform::cloCategories,
                                  pzsWPName);
    conditionSets_->BindColumnSet(edtDept, pzsDeptCode, 255, platform::cloRefLookup, pzsDeptName);
    conditionSets_->BindColumnSet(edtStore, pzsStoreCode, 255, platform::cloRefLookup, pzsStoreName);
    // The period runs from the first of the login month to the login date: a login on 17 March
    // gives 1 March to 17 March.
    const platform::TDateTime login = GetK8Context().GetCurrLoginDate();
    DpeStartDate.SetDate(platform::EncodeDate(platform::YearOf(login), platform::MonthOf(login), 1));
    DpeEndDate.SetDate(login);
}

void TCGVoucherDialog::FinalFrame() {
    // The column sets were bound to the bare pointer of condition_, so they are unbound and
    // dropped before that row is freed. The test covers a frame that ends without having been
    // customized.
    if (conditionSets_) conditionSets_->Bind(nullptr, nullptr);
    conditionSets_.reset();
    condition_.reset();
    ctrl_.reset();
    symbols_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

trade_common_client::TBillSelectionGridHeadArr TCGVoucherDialog::GetGridHeadArr() {
    return {{"物品代码", pzsWPCode}, {"物品名称", pzsWPName}, {"申购部门", pzsDeptName},
            {"申购仓库", pzsStoreName}, {"总金额", pzsMoney},   {"验收日期", pzsDate}};
}

uint32_t TCGVoucherDialog::GetDataTableID() { return tbl_JXC_CGPZSource; }

void TCGVoucherDialog::FetchDataCollection(platform::TQELCollection& collection) {
    auto request = platform::NewRequestFor(PurchaseServiceID, 0, 3);
    auto& job = request.Add<purchase_jobs::TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetVoucher);
    job.Data.StartDate = DpeStartDate.Date();
    job.Data.EndDate = DpeEndDate.Date();
    job.Data.WPCategoryCode = condition_->FieldByColumnID(pzsWPCode).AsString();
    // Department and store are read from their integer columns, not from the code columns the
    // edits are bound to, so these filters depend on the lookup filling both.
    job.Data.DeptID = condition_->FieldByColumnID(pzsDept).AsInteger();
    job.Data.StoreID = condition_->FieldByColumnID(pzsStore).AsInteger();
    FillCondition(job);
    // The job carries the question and the answer: after Execute its rows are taken from the front
    // one by one, which keeps their order and passes their ownership to the collection.
    request.Execute();
    while (!job.IsEmpty()) collection.Add(job.Extract(0));
}

void TCGVoucherDialog::Extract() {
    if (platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID) == 1)
        platform::K8MsgHint(SuccessText());
}

// ---- generation ------------------------------------------------------------------------------------

TFrmGenVoucher::TFrmGenVoucher() {
    // With typing shut off, the name shown and the ID on inspector_ change together, in
    // LookupInspector.
    edtYHY.ReadOnly = true;
    edtYHY.OnButtonClick = [this](platform::TComponent&) { LookupInspector(); };
}

void TFrmGenVoucher::InitFrame() {
    TCGVoucherDialog::InitFrame();
    SetCaption("生成凭证");
}

void TFrmGenVoucher::CustomizeFrame() {
    TCGVoucherDialog::CustomizeFrame();
    inspector_.reset(
        platform::TableLabelByID(platform::acceptance_tables::tbl_JXC_CG2YS).CreateEmptyCacheItem().release());
}

void TFrmGenVoucher::FinalFrame() {
    inspector_.reset();
    TCGVoucherDialog::FinalFrame();
}

void TFrmGenVoucher::LookupInspector() {
    using namespace platform::acceptance_tables;
    TCGSelection picked;
    // A pick that returns false leaves the earlier inspector in force.
    if (!PickCGCondition(platform::tbl_Staff, false, {}, true, picked)) return;
    inspector_->FieldByColumnID(ysCGY).SetAsInteger(picked.RwID);
    inspector_->FieldByColumnID(ysCGYCode).SetAsString(picked.Code);
    inspector_->FieldByColumnID(ysCGYName).SetAsString(picked.Name);
    edtYHY.SetText(picked.Name);
}

void TFrmGenVoucher::FillCondition(purchase_jobs::TLoadYSDDataJob& job) {
    job.Data.InspectorID = inspector_->FieldByColumnID(platform::acceptance_tables::ysCGY).AsInteger();
}

void TFrmGenVoucher::FeedBackSelectedList(trade_common_client::TQELList& list) {
    TCGVoucherGroups groups;
    for (auto* item : list) {
        auto* row = dynamic_cast<TK8CacheItem*>(item);
        if (!row) continue;
        // The groups own what they are given, so each picked row is copied with its sub rows and
        // the row in the list stays untouched.
        auto copy = row->NewInstance();
        static_cast<platform::TQELCollection&>(*copy).AssignSelfAndSub(*row);
        groups.Add(std::unique_ptr<TK8CacheItem>(static_cast<TK8CacheItem*>(copy.release())));
    }
    groups.SaveAll(*ctrl_, *symbols_, TCGVoucherGroups::feRaise);
}

}  // namespace purchase_client
