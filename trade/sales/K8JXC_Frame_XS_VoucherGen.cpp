/*
 * Turns selected sales rows into merged vouchers and, on a second screen, takes such vouchers
 * back. The shared base binds the condition edits to two scratch rows, then opens the bill
 * selection dialog with itself as the data source. FetchDataCollection sends the query for that
 * dialog, and FeedBackSelectedList receives the ticked rows and does the real work. Each derived
 * screen binds its own edits in InitFrame and must read them from the same scratch row in
 * FillCondition. Voucher middle rows link the two directions: generation stores them before making
 * vouchers, and cancellation removes them only after the vouchers are gone.
 */
#include "K8JXC_Frame_XS_VoucherGen.h"

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Util_XSBase.h"
#include "K8JXC_XS_CreatePZIntf.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/sales_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace sales_client {

// The shared base is left out because it is abstract: FillCondition and SuccessText exist only in
// the two derived screens.
K8_REGISTER_FRAMES(TFrmXSVoucherGen, TFrmJXCXSUnVoucherGen);

using platform::TK8CacheItem;
using namespace platform::sales_jobs;

// ---- the shared part -----------------------------------------------------------------------------

TXSVoucherFrameBase::TXSVoucherFrameBase() {
    SelBt.OnClick = [this](platform::TComponent&) { SelBtClick(); };
    CloseBt.ModalResult = 2;
}

TXSVoucherFrameBase::~TXSVoucherFrameBase() = default;

void TXSVoucherFrameBase::BindRef(platform::TK8CtrlColumnSets& sets, platform::TButtonEdit& edit, int16_t display) {
    sets.BindColumnSet(edit, display, 255, platform::cloRefLookup);
}

void TXSVoucherFrameBase::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    const auto* head = GetK8Context().TableLabelOfID(tbl_XS_XS2YSH, true);
    const auto* data = GetK8Context().TableLabelOfID(tbl_XS_Data, true);
    headRow_.reset(head->CreateEmptyCacheItem().release());
    dataRow_.reset(data->CreateEmptyCacheItem().release());
    headSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, *head);
    headSets_->Bind(nullptr, headRow_.get());
    dataSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, *data);
    dataSets_->Bind(nullptr, dataRow_.get());
    // Bound here for both screens because FetchDataCollection reads this text from dataRow_,
    // whichever row the other edits use.
    BindRef(*dataSets_, WPTypeBEdt, sdWPCode);
    ctrl_ = std::make_unique<platform::TCreatePzCtrl2>();
    symbols_ = std::make_unique<platform::TBillSymbolList>();
}

void TXSVoucherFrameBase::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    const platform::TDateTime login = GetK8Context().GetCurrLoginDate();
    // Both ends come from the login date rather than the machine's clock, so a user logged in for
    // an earlier day starts with that day's range.
    StartDateDP.SetDate(FirstDayOfLoginMonth(login));
    EndDateDP.SetDate(login);
}

void TXSVoucherFrameBase::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    // The sets are released here, while the rows and edits they were bound to still exist; the
    // rows themselves stay until destruction. The null test covers a frame that ends without
    // InitFrame having made the sets.
    for (auto* sets : {headSets_.get(), dataSets_.get()})
        if (sets) sets->Bind(nullptr, nullptr);
    headSets_.reset();
    dataSets_.reset();
    ctrl_.reset();
    symbols_.reset();
}

trade_common_client::TBillSelectionGridHeadArr TXSVoucherFrameBase::GetGridHeadArr() {
    return {{"物品代码", sdWPCode}, {"物品名称", sdWPName}, {"部门", sdBMName},
            {"仓库", sdStoreName},  {"总金额", sdMoney},    {"日期", 15}};
}

uint32_t TXSVoucherFrameBase::GetDataTableID() { return tbl_XS_Data; }

// The service and bill type repeat what both screens pass to AddSymbol, so change them together.
platform::TThingRecord TXSVoucherFrameBase::Thing() {
    platform::TThingRecord thing;
    thing.Service = SalesServiceID;
    thing.ObjectID = XSPzBillType;
    thing.BillType = XSPzBillType;
    thing.Register = CR_CgRegister_JXC_XS;
    return thing;
}

void TXSVoucherFrameBase::FetchDataCollection(platform::TQELCollection& collection) {
    platform::IQELRequest request(SalesServiceID);
    auto& job = request.Add<Tk8JXC_XS_VoucherJob>(jm_PZ_Query);
    job.Data.DateFrom = StartDateDP.Date();
    job.Data.DateTo = EndDateDP.Date();
    job.Data.WPTypeText = TextOf(*dataRow_, sdWPCode);
    FillCondition(job);
    request.Execute();
    // Extract takes the row out of the job, so index 0 is the next row each time and the loop ends
    // when the job is empty. Rows of another table are destroyed at the end of their pass.
    while (job.Count() > 0) {
        auto item = job.Extract(0);
        if (auto* row = dynamic_cast<TK8CacheItem*>(item.get()); row && row->GetTableID() == tbl_XS_Data)
            collection.Add(std::move(item));
    }
}

void TXSVoucherFrameBase::SelBtClick() {
    // Result 1 means the dialog was accepted; a cancelled dialog shows no hint.
    if (platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID) == 1)
        platform::K8MsgHint(SuccessText());
}

// ---- generation ------------------------------------------------------------------------------------

TFrmXSVoucherGen::TFrmXSVoucherGen() {
    Label3.SetCaption("物品大类");
    Label4.SetCaption("部门");
    Label5.SetCaption("仓库");
}

void TFrmXSVoucherGen::InitFrame() {
    // The base must run first, since it creates headSets_, which the next calls dereference.
    TXSVoucherFrameBase::InitFrame();
    BindRef(*headSets_, DepartBEdt, ysBMName);
    BindRef(*headSets_, StoreBEdt, ysStoreName);
    BindRef(*headSets_, YWYBEdt, ysYWYName);
}

void TFrmXSVoucherGen::FillCondition(Tk8JXC_XS_VoucherJob& job) {
    // The edits display the name columns, while the condition takes the id columns of the same
    // head row.
    job.Data.BMID = IntOf(*headRow_, ysBM);
    job.Data.StoreID = IntOf(*headRow_, ysStore);
    job.Data.YWYID = IntOf(*headRow_, ysYWY);
    job.Data.Vouchered = 0;
}

void TFrmXSVoucherGen::FeedBackSelectedList(trade_common_client::TQELList& list) {
    platform::IQELRequest request(SalesServiceID);
    auto& store = request.Add<Tk8JXC_XS_VoucherJob>(jm_PZ_Store);
    const auto& middleLabel = platform::TableLabelByID(tbl_XS_XS2PZ);
    for (auto* item : list) {
        auto* row = dynamic_cast<TK8CacheItem*>(item);
        if (!row) continue;
        auto middle = middleLabel.CreateEmptyCacheItem();
        // Column 1 is the row id: it goes out as 0 for a new row and is read again after the
        // request to build the bill symbols.
        middle->FieldByColumnID(1).SetAsInteger(0);
        // The two arrays pair by position, so sdQty lands in pzValue1 and sdMoney in pzValue3. The
        // loop runs over the length of the first, so a column added to one needs its partner in
        // the other.
        const int16_t from[] = {sdSrc1, sdSrc2, sdSrc3, sdQty, sdPrice, sdMoney, sdCost};
        const int16_t to[] = {pzSrc1, pzSrc2, pzSrc3, pzValue1, pzValue2, pzValue3, pzValue4};
        for (size_t k = 0; k < std::size(from); ++k) CopyValue(*row, from[k], *middle, to[k]);
        middle->FieldByColumnID(pzZero).SetAsInteger(0);
        // The sales row still belongs to the list, so a copy with its sub rows is hung under the
        // middle row.
        auto sub = row->NewInstance();
        static_cast<platform::TQELCollection&>(*sub).AssignSelfAndSub(*row);
        middle->Add(std::move(sub));
        store.Add(std::unique_ptr<platform::TQELBase>(middle.release()));
    }
    request.Execute();
    // The stored middle rows, detached from the job.
    platform::TQELCollection middles;
    while (store.Count() > 0) middles.Add(store.Extract(0));
    // The symbol list is a member that outlives one selection, so symbols of an earlier run must
    // go first.
    symbols_->Clear();
    for (int i = 0; i < middles.Count(); ++i) {
        auto& symbol = symbols_->AddSymbol(SalesServiceID, XSPzBillType, IntOf(static_cast<const TK8CacheItem&>(*middles.Items(i)), 1));
        symbol.Data.Text.clear();
        symbol.Data.Cancel = false;
    }
    if (symbols_->Count() == 0) return;
    ctrl_->SetThing(Thing());
    ctrl_->SetOptions(false, false);
    try {
        ctrl_->SmplCrtandMreVchr(*symbols_, nullptr);
    } catch (...) {
        // The middle rows were moved out of the store job, so they can be handed to the removal
        // job here. The vouchers can still be deleted afterwards because the symbols carry ids,
        // not the rows. The rethrow keeps the failure from passing as success.
        platform::IQELRequest undo(SalesServiceID);
        auto& remove = undo.Add<Tk8JXC_XS_VoucherJob>(jm_PZ_RemoveRows);
        while (middles.Count() > 0) remove.Add(middles.Extract(0));
        undo.Execute();
        ctrl_->CneandDeleVchr(*symbols_);
        throw;
    }
}

// ---- cancellation ------------------------------------------------------------------------------------

TFrmJXCXSUnVoucherGen::TFrmJXCXSUnVoucherGen() {
    Label3.SetCaption("物品大类:");
    Label4.SetCaption("部  门:");
    Label5.SetCaption("仓    库:");
}

void TFrmJXCXSUnVoucherGen::InitFrame() {
    TXSVoucherFrameBase::InitFrame();
    BindRef(*dataSets_, StoreBEdt, sdStoreName);
    BindRef(*dataSets_, DepartBEdt, sdBMName);
}

void TFrmJXCXSUnVoucherGen::FillCondition(Tk8JXC_XS_VoucherJob& job) {
    job.Data.BMID = IntOf(*dataRow_, sdBM);
    job.Data.StoreID = IntOf(*dataRow_, sdStore);
    job.Data.Vouchered = 1;
}

void TFrmJXCXSUnVoucherGen::FeedBackSelectedList(trade_common_client::TQELList& list) {
    platform::IQELRequest request(SalesServiceID);
    auto& find = request.Add<Tk8JXC_XS_VoucherJob>(jm_PZ_Find);
    for (auto* item : list)
        if (auto* row = dynamic_cast<TK8CacheItem*>(item)) find.AddNewRwid(IntOf(*row, sdMiddleID), 0);
    request.Execute();
    // These are references into the find job, so its request must stay alive and unchanged until
    // the removal below; that is why the removal uses a request of its own.
    const auto& ids = find.Data.MiddleIDs;
    const auto& vouchers = find.Data.VoucherIDs;
    if (ids.empty()) {
        platform::K8MsgWarnEx("凭证中间表中未找到对应数据。");
        platform::Abort();
    }
    symbols_->Clear();
    int32_t last = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        const int32_t voucher = i < vouchers.size() ? vouchers[i] : 0;
        // Adds a symbol when the voucher differs from the previous one, or when the previous one
        // is 0. Vouchers 7, 7, 0, 0, 9 give four symbols: one for 7, one for each 0 and one for 9.
        // Only neighbours are compared, so one symbol per voucher relies on equal numbers standing
        // together.
        if (voucher != last || last == 0) {
            auto& symbol = symbols_->AddSymbol(SalesServiceID, XSPzBillType, ids[i]);
            symbol.Data.Cancel = true;
            symbol.Data.PzID = voucher;
        }
        last = voucher;
    }
    if (symbols_->Count() > 0) {
        ctrl_->SetThing(Thing());
        ctrl_->SetOptions(false, true);
        // Stops before the removal, so that middle rows are not deleted while their vouchers may
        // still exist.
        if (!ctrl_->CneandDeleVchr(*symbols_)) platform::Abort();
    }
    platform::IQELRequest remove(SalesServiceID);
    auto& job = remove.Add<Tk8JXC_XS_VoucherJob>(jm_PZ_RemoveIDs);
    // Goes over the found ids, not the symbols, so rows that shared one voucher's symbol are
    // removed as well.
    for (int32_t id : ids) job.AddNewRwid(id, 0);
    remove.Execute();
}

}  // namespace sales_client
