/*
 * Puts bill views on a screen and steers the models behind them through shared filter objects. For
 * the list-based hosts, InitModel creates the list and looks up the user's option item,
 * CustomizeModel fills the list from it, and SetBillList edits and stores it. Operation codes go
 * through SendOp, which fills the one reused filter, broadcasts it and returns its answer, so
 * inputs must be set before the call and outputs read before the next one. The other two hosts do
 * the same with their own filter, which exists from CustomizeModel until FinalModel.
 */
#include "K8_Util_YSLRBillUICtrl.h"

#include "K8_Util_JYLRBaseModel.h"
#include "K8_Util_YSLRBaseModel.h"
#include "K8_Util_YSXMModel.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/screens/controls.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

#include <fmt/format.h>

namespace treasury_client {

using treasury_jobs::TYSLRBillOpNotifyFilter;
using treasury_jobs::TYSLRBillOpType;
using treasury_models::TModelOpType;

namespace {

constexpr int kOpMode = 5;                              // the mode the hosted models answer in
constexpr platform::ClassID kBillListSettings = 0x13220042;  // the bill-list settings dialog

}  // namespace

// ---- the bill-list settings ----------------------------------------------------------------

int TYSLRBillInfoItems::FindItemByBillId(int32_t billID) const {
    for (int i = 0; i < Count(); ++i)
        if (GetYSLRBillInfoItem(i).Data.BillID == billID) return i;
    return -1;
}

void TYSLRBillInfoItems::SetCreated(bool created) {
    for (int i = 0; i < Count(); ++i) GetYSLRBillInfoItem(i).Created = created;
}

// ---- opening a bill view -------------------------------------------------------------------

platform::TBillView* CreateBillOn(platform::TQELFilterParticipant& owner, platform::TControl* parent,
                                  int32_t billFormatID) {
    platform::TBillReferenceFilterAtom atom;
    atom.Data.FormatID = billFormatID;
    atom.Owner = &owner;
    atom.Parent = parent;
    // The answer comes back inside the local atom, so View has to be read before this function
    // returns.
    owner.DoFilterObject(atom, 0);
    return atom.View;
}

// ---- the hosts with a bill list --------------------------------------------------------------

TBillListUtil::~TBillListUtil() { Finalize(); }

void TBillListUtil::InitModel() {
    TK8BusinessModel::InitModel();
    // The list exists, empty, before CustomizeModel runs, because LoadBillInfos dereferences
    // BillInfos without testing it.
    BillInfos = std::make_unique<TYSLRBillInfoItems>();
    auto& context = GetK8Context();
    OptionItem = context.GetAppOptInfoProvider().FindItem(kBillListOptionType, OptionKey(),
                                                           context.GetCurrUserGUID());
}

void TBillListUtil::CustomizeModel() {
    TK8BusinessModel::CustomizeModel();
    LoadBillInfos();
}

void TBillListUtil::LoadBillInfos() {
    // A user who has stored nothing keeps the empty list from InitModel and gets no warning.
    if (!OptionItem || !OptionItem->HasObject()) return;
    // Only a stream error is absorbed here, and Clear then drops entries read before the failure.
    // Any other exception leaves through CustomizeModel.
    try {
        OptionItem->LoadObject(*BillInfos);
    } catch (const platform::EStreamError&) {
        // The stored text stays as it is until the user confirms new settings.
        BillInfos->Clear();
        platform::K8MsgWarnEx(std::string("保存的") + OptionDescription() + "无法读取，本次按空列表显示。");
    }
    // Freshly loaded entries have no view yet. With Created left true, ChangeBill would skip them
    // and their tabs would stay blank.
    BillInfos->SetCreated(false);
}

void TBillListUtil::FinalModel() {
    OptionItem.reset();
    BillInfos.reset();
    OpFilter.reset();
    TK8BusinessModel::FinalModel();
}

platform::TBillView* TBillListUtil::CreateBill(platform::TControl* parent, int32_t billFormatID) {
    return CreateBillOn(*this, parent, billFormatID);
}

// The reference stays valid until FinalModel resets OpFilter. Input fields keep their values
// between operations, so callers set the ones their code needs each time.
TYSLRBillOpNotifyFilter& TBillListUtil::GetOpFilter() {
    if (!OpFilter) OpFilter = std::make_unique<TYSLRBillOpNotifyFilter>();
    return *OpFilter;
}

bool TBillListUtil::SendOp(TYSLRBillOpType op, int32_t billFormatID) {
    // For codes outside the reset below, Succeed is carried over: an eibotQuery that nobody
    // answers after a successful eibotSave still returns true.
    TYSLRBillOpNotifyFilter& filter = GetOpFilter();
    // The answer of an edit, a save or a cancel is that operation's own: one
    // that no model answers is not taken for the success of an earlier one.
    if (op == treasury_jobs::eibotMod || op == treasury_jobs::eibotSave || op == treasury_jobs::eibotCancel)
        filter.Succeed = false;
    filter.OpType = op;
    // The format also remains in the filter afterwards, and SaveAndGetID relies on that to know
    // which bill to save.
    filter.BillFormatID = billFormatID;
    DoFilterObject(filter, kOpMode);
    return filter.Succeed;
}

bool TBillListUtil::SetBillList() {
    if (!BillInfos) BillInfos = std::make_unique<TYSLRBillInfoItems>();
    // Has to be set before the dialog opens, since it limits the formats offered there, and it is
    // not part of the stored list.
    BillInfos->ModelClass = &SettingsModelClass();
    // Any result but 1 leaves before the option store is touched.
    if (platform::GetFrameMgr().ShowModalFrame(this, kBillListSettings, BillInfos.get()) != 1) return false;
    auto& context = GetK8Context();
    auto& store = context.GetAppOptInfoProvider();
    // The item is created only after confirmation, so cancelling the first dialog leaves no empty
    // option behind. The type, key and user match the lookup in InitModel, which is how the next
    // session finds it.
    if (!OptionItem) OptionItem = store.GetOrCreateItem(kBillListOptionType, OptionKey(), context.GetCurrUserGUID());
    OptionItem->SetObject(*BillInfos);
    OptionItem->Description = OptionDescription();
    // The list and the description must be in the item before this call writes it out. Tabs
    // already on screen are not rebuilt here; CreateBillList does that.
    store.SaveItem(*OptionItem);
    return true;
}

// ---- budget and balance entry ----------------------------------------------------------------

bool TEntryBillUtil::BillOp(TYSLRBillOpType op, int32_t billFormatID) { return SendOp(op, billFormatID); }

bool TEntryBillUtil::BillStateQuery(int32_t billFormatID, int32_t& curRow, bool& canOptRow, bool& lockAtCurCol) {
    const bool result = SendOp(treasury_jobs::eibotQuery, billFormatID);
    const TYSLRBillOpNotifyFilter& filter = GetOpFilter();
    curRow = filter.CurRow;
    canOptRow = filter.CanOptRow;
    lockAtCurCol = filter.LockAtCurCol;
    return result;
}

bool TEntryBillUtil::ChangeDWXZ(int32_t billFormatID, int32_t dwxzID) {
    // Written before SendOp because the broadcast carries whatever the filter holds at that
    // moment.
    GetOpFilter().DWXZID = dwxzID;
    return SendOp(treasury_jobs::eibotChangeDWXZ, billFormatID);
}

int32_t TEntryBillUtil::SaveAndGetID() {
    TYSLRBillOpNotifyFilter& filter = GetOpFilter();
    // Clearing the ID first keeps an earlier save from showing through: a save that succeeds
    // without naming a row gives 0, and a failed one gives -1.
    filter.BillRwID = 0;
    return SendOp(treasury_jobs::eibotSave, filter.BillFormatID) ? filter.BillRwID : -1;
}

void TEntryBillUtil::LocatewrongRow(const std::string& fieldName, const std::string& value, int32_t billFormatID) {
    // Uses an atom of its own, so the operation filter and its last answer stay untouched.
    treasury_jobs::TGridLocateFilter atom;
    atom.FieldName = fieldName;
    atom.FieldValue = value;
    atom.BillFormatID = billFormatID;
    DoFilterObject(atom, kOpMode);
}

// Each concrete host finalizes in its own destructor, because a virtual call made from a base
// destructor no longer reaches the overrides of the derived class.
TYSLRBillUtil::~TYSLRBillUtil() { Finalize(); }

const std::type_info& TYSLRBillUtil::SettingsModelClass() const { return typeid(treasury_models::TYSLRBaseModel); }

TJYLRBillUtil::~TJYLRBillUtil() { Finalize(); }

const std::type_info& TJYLRBillUtil::SettingsModelClass() const { return typeid(treasury_models::TJYLRBaseModel); }

std::any TJYLRBillUtil::GetData(int32_t billFormatID) {
    SendOp(treasury_jobs::eibotGetData, billFormatID);
    return GetOpFilter().Data;
}

// ---- project texts ----------------------------------------------------------------------------

TXMBillUtil::~TXMBillUtil() { Finalize(); }

const std::type_info& TXMBillUtil::SettingsModelClass() const { return typeid(treasury_models::TYSXMBaseModel); }

void TXMBillUtil::InitModel() {
    TBillListUtil::InitModel();
    Building = false;
}

void TXMBillUtil::CustomizeModel() {
    // The base call loads BillInfos, which the tabs are then built from, so it must come first.
    TBillListUtil::CustomizeModel();
    CreateBillList();
}

void TXMBillUtil::CreateBillList() {
    if (!PageControl || !BillInfos) return;
    // Read before ClearPages, which removes the page this index refers to.
    const int active = PageControl->ActivePageIndex();
    PageControl->ClearPages();
    // The views went away with their pages, so the flags must be cleared or ChangeBill would build
    // nothing.
    BillInfos->SetCreated(false);
    // Reset on both ways out, so an exception while building a view cannot leave the host marked
    // as rebuilding.
    Building = true;
    try {
        for (int i = 0; i < BillInfos->Count(); ++i) {
            // The page is added before ChangeBill, which returns early when the index has no page
            // yet: entry 2 needs three pages to exist.
            PageControl->AddPage(BillInfos->GetYSLRBillInfoItem(i).Data.BillName);
            ChangeBill(i);
        }
    } catch (...) {
        Building = false;
        throw;
    }
    Building = false;
    if (PageControl->PageCount() == 0) return;
    // With tab 3 active before and two tabs now, 3 < 2 fails and tab 0 is chosen; with tab 1
    // active, tab 1 is kept. An earlier index of -1 also gives 0.
    PageControl->SetActivePageIndex(active >= 0 && active < PageControl->PageCount() ? active : 0);
}

// One index serves both the list entry and the tab, so the pages must stay in list order. An index
// outside either is ignored without an error.
void TXMBillUtil::ChangeBill(int index) {
    if (!BillInfos || BillInfos->IsEmpty() || index < 0 || index >= BillInfos->Count()) return;
    TYSLRBillInfoItem& entry = BillInfos->GetYSLRBillInfoItem(index);
    if (entry.Created || !PageControl || index >= PageControl->PageCount()) return;
    platform::TTabSheet* page = PageControl->Pages(index);
    CreateBill(page, entry.Data.BillID);
    page->Tag = entry.Data.BillID;
    // Set last, so if CreateBill throws the entry still counts as not built and a later call can
    // try again.
    entry.Created = true;
}

bool TXMBillUtil::BillOp(TYSLRBillOpType op, int32_t billFormatID, const std::string& text) {
    // Overwritten on every call, so a path from an earlier export never travels with a later
    // operation.
    GetOpFilter().FilePath = text;
    return SendOp(op, billFormatID);
}

void TXMBillUtil::LocalBill(int32_t projectID) {
    treasury_jobs::TXMFilter atom;
    atom.XMID = projectID;
    DoFilterObject(atom, kOpMode);
}

std::unique_ptr<TBillListUtil> CreateBillUtil(platform::ClassID classID, platform::TQELFilterParticipant* owner,
                                              platform::TPageControl* pageControl) {
    auto util = platform::ModelRegistry().TryCreateAs<TBillListUtil>(classID);
    // The identifier is padded to eight hex digits after the prefix, so 0x1 would appear as
    // 0x00000001.
    if (!util) throw platform::EQELException(fmt::format("类 {:#010x} 不是单据列表宿主模型。", classID));
    // The page control must be assigned before Initialize, which runs CustomizeModel and so
    // CreateBillList; without it that method returns at once and no tabs appear.
    if (auto* xm = dynamic_cast<TXMBillUtil*>(util.get())) xm->PageControl = pageControl;
    util->Initialize(owner);
    return util;
}

// ---- reconciliation and year-end balances ------------------------------------------------------

TCZDZModelUtil::~TCZDZModelUtil() { Finalize(); }

std::unique_ptr<treasury_models::TCZDZModelOpNotifyFilter> TCZDZModelUtil::DefineFilterClass() const {
    return std::make_unique<treasury_models::TCZDZModelOpNotifyFilter>();
}

void TCZDZModelUtil::CustomizeModel() {
    TK8BusinessModel::CustomizeModel();
    // DefineFilterClass is virtual, so a derived host can supply a wider filter. Called from a
    // constructor instead, it would not reach that override.
    Filter = DefineFilterClass();
}

void TCZDZModelUtil::FinalModel() {
    Filter.reset();
    TK8BusinessModel::FinalModel();
}

platform::TBillView* TCZDZModelUtil::CreateBill(platform::TControl* parent, int32_t billFormatID) {
    return CreateBillOn(*this, parent, billFormatID);
}

bool TCZDZModelUtil::BillOp(TModelOpType op) {
    // Filter is null before Initialize and again after FinalModel.
    if (!Filter) throw platform::EQELException("TCZDZModelUtil.BillOp：宿主模型尚未初始化。");
    Filter->OpType = op;
    // An owner limits the broadcast to its own dispatch; without one the filter goes through the
    // platform-wide dispatch. OpResult is not reset first, so an unanswered code returns the
    // previous result.
    if (platform::TQELFilterParticipant* owner = FilterOwner())
        owner->DoFilterObject(*Filter, kOpMode);
    else
        platform::DoFilterObject(*Filter, kOpMode);
    return Filter->OpResult;
}

// ---- direct-payment applications --------------------------------------------------------------

TZJZFSQModelUtil::~TZJZFSQModelUtil() { Finalize(); }

void TZJZFSQModelUtil::CustomizeModel() {
    TK8BusinessModel::CustomizeModel();
    Filter = std::make_unique<treasury_models::TZJZFSQModelOpNotifyFilter>();
}

void TZJZFSQModelUtil::FinalModel() {
    Filter.reset();
    TK8BusinessModel::FinalModel();
}

platform::TBillView* TZJZFSQModelUtil::CreateBill(platform::TControl* parent, int32_t billFormatID) {
    return CreateBillOn(*this, parent, billFormatID);
}

bool TZJZFSQModelUtil::BillOp(TModelOpType op) {
    if (!Filter) throw platform::EQELException("TZJZFSQModelUtil.BillOp：宿主模型尚未初始化。");
    Filter->OpType = op;
    // Sent through this host itself and not through its owner, unlike TCZDZModelUtil.
    DoFilterObject(*Filter, kOpMode);
    return Filter->OpResult;
}

void TZJZFSQModelUtil::BillStateQuery(int32_t& editState, bool& reported, std::string& reviewState,
                                      bool& ownLevelBack, bool& audited, int32_t& stateLevel,
                                      std::string& toSummaryFlag) {
    // If BillOp throws, the caller gets both strings back empty, while the numbers and flags keep
    // the values they were passed with.
    reviewState.clear();
    toSummaryFlag.clear();
    BillOp(TModelOpType::motQueryBillSate);
    editState = Filter->EditState;
    reported = Filter->Reported;
    reviewState = Filter->ReviewState;
    ownLevelBack = Filter->OwnLevelBack;
    audited = Filter->Audited;
    stateLevel = Filter->StateLevel;
    toSummaryFlag = Filter->ToSummaryFlag;
}

// Answers false while no filter exists, so it can be called before Initialize, where BillOp would
// throw.
bool TZJZFSQModelUtil::IsShow() const { return Filter && Filter->ShowBill; }

// ---- registration -------------------------------------------------------------------------------

K8_REGISTER_CLASSES(TYSLRBillInfoItem, TYSLRBillInfoItems);
// CreateBillUtil finds classes by these registrations. TCZDZModelUtil is registered too, but it is
// not a TBillListUtil, so asking CreateBillUtil for it raises the exception.
K8_REGISTER_MODELS(TYSLRBillUtil, TCZDZModelUtil, TXMBillUtil, TJYLRBillUtil);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TBillData);

}  // namespace treasury_client
