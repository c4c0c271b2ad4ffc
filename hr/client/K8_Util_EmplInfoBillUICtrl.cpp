/*
 * Runs a set of bill tabs and keeps the bills in step with the current employee by sending filter
 * messages through DoFilterObject. CustomizeModel hooks the page events, loads the stored list and
 * builds the tabs; from then on tab changes arrive in ChangeBill and employee changes in
 * ChangeEmployee. An entry's Created flag tells whether its bill has still to be opened, its
 * Notified flag whether it has still to hear of the current employee. While rebuilding_ is set,
 * page changes do not open bills. The page control must be set before the model is customised, or
 * no tabs are built.
 */
#include "K8_Util_EmplInfoBillUICtrl.h"

#include "platform/billdesign/billview.h"
#include "platform/core/persist.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"

namespace hr_client {

using platform::TQELFilterEvent;

// The settings dialog of a bill list.
inline constexpr platform::ClassID BillListSettingFrameID = 0x12760019;

// ---- lists ------------------------------------------------------------------------------------

int THrBillItemsBase::FindItemByBillId(int32_t billId) const {
    // With duplicate bill numbers the first entry is the one found.
    for (int i = 0; i < Count(); ++i)
        if (GetEmplInfoBillItems(i).Data.BillId == billId) return i;
    return -1;
}

void THrBillItemsBase::SetCreated(bool flag) {
    for (int i = 0; i < Count(); ++i) GetEmplInfoBillItems(i).Created = flag;
}

void THrBillItemsBase::SetNotified(bool flag, int except) {
    for (int i = 0; i < Count(); ++i)
        if (i != except) GetEmplInfoBillItems(i).Notified = flag;
}

// The reference cast throws std::bad_cast should the collection make another class. A new entry
// starts neither created nor notified, so ChangeBill opens its bill when the tab is first shown.
THrBillItemBase& THrBillItemsBase::AddBill(const std::string& caption, int32_t billId) {
    auto& item = dynamic_cast<THrBillItemBase&>(Add());
    item.Data.Caption = caption;
    item.Data.BillId = billId;
    return item;
}

// ---- the controller ---------------------------------------------------------------------------

THrBillUtilBase::~THrBillUtilBase() {
    // The handlers hold this and the page control is not owned here, so they are taken off before
    // the controller goes. The page control must therefore still exist at this point.
    if (pages_) {
        pages_->OnChanging = nullptr;
        pages_->OnChange = nullptr;
    }
}

void THrBillUtilBase::InitModel() {
    rebuilding_ = false;
    stateFilter_ = std::make_unique<hr_models::TEmplInfoBillStateGetterFilter>();
}

void THrBillUtilBase::CustomizeModel() {
    if (pages_) {
        pages_->OnChanging = [this](platform::TPageControl&, bool& allow) { PagesChanging(allow); };
        pages_->OnChange = [this](platform::TComponent&) {
            // CreateBillList opens the chosen tab itself once the pages are complete, so changes
            // during the rebuild are ignored.
            if (!rebuilding_) ChangeBill(ActiveIndex());
        };
    }
    // NewBillList is virtual, which rules out calling it in the base constructor. The list must
    // exist before LoadBillList reads the stored one into it.
    list_ = NewBillList();
    LoadBillList();
    CreateBillList();
    ChangeBill(ActiveIndex());
}

void THrBillUtilBase::FinalModel() {
    item_.reset();
    list_.reset();
    opFilter_.reset();
    stateFilter_.reset();
}

void THrBillUtilBase::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8BusinessModel::DefineObjFilter(d);
    // Lets FilterAddNotify receive the notice that an employee was added.
    d.Define(this, &THrBillUtilBase::FilterAddNotify);
}

int THrBillUtilBase::ActiveIndex() const { return pages_ ? pages_->ActivePageIndex() : -1; }

// The state tested is the one GetBillState last fetched. CanChangeBill comes last in the chain, so
// the bills are not asked when one of the first two conditions already refuses.
void THrBillUtilBase::PagesChanging(bool& allow) {
    const bool editing = kind_.RefusesLeavingWhileEditing && stateFilter_ &&
                         (stateFilter_->Data.BillState == platform::bsNew ||
                          stateFilter_->Data.BillState == platform::bsEditing);
    allow = !editing && !rebuilding_ && CanChangeBill();
}

// The store item is kept in item_ so that SetBillList saves into the same one. Without a UI
// context, or with nothing stored, the list stays as NewBillList made it.
void THrBillUtilBase::LoadBillList() {
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    if (!context) return;
    auto& store = context->GetAppOptInfoProvider();
    item_ = store.GetOrCreateItem(HrBillListInfoType, kind_.OptionKey);
    if (item_->HasObject()) item_->LoadObject(*list_);
}

void THrBillUtilBase::CreateBillList() {
    if (!pages_ || !list_) return;
    // Read before ClearPages, after which the former tab could no longer be told.
    const int remembered = ActiveIndex();
    pages_->ClearPages();
    // The pages the bills were opened in are gone, so ChangeBill has to open them again.
    list_->SetCreated(false);
    rebuilding_ = true;
    for (int i = 0; i < list_->Count(); ++i) pages_->AddPage(list_->GetEmplInfoBillItems(i).Data.Caption);
    rebuilding_ = false;
    // The former tab is kept where it still exists: of three entries, remembered 1 stays 1, while
    // 4 or -1 falls back to 0.
    const int index = remembered >= 0 && remembered < list_->Count() ? remembered : 0;
    if (list_->Count() > 0) {
        rebuilding_ = true;
        pages_->SetActivePageIndex(index);
        rebuilding_ = false;
    }
    ChangeBill(index);
    if (!empGuid_.empty()) NotifyEmployeeChanged(index);
}

bool THrBillUtilBase::BillOp(hr_models::TEmplInfoBillOpType op) {
    if (!opFilter_) opFilter_ = std::make_unique<hr_models::TEmplInfoBillOpNotifyFilter>();
    // The message object is reused between calls, so it is emptied to keep the last answer out of
    // this one.
    opFilter_->Data = {};
    opFilter_->Data.OpType = op;
    DoFilterObject(*opFilter_, hr_models::TEmplInfoBillOpNotifyFilter::DispatchMode);
    // An empty GUID in the answer leaves the current employee in place.
    if (kind_.KeepsAddedEmployee && !opFilter_->Data.EmpGuid.empty()) empGuid_ = opFilter_->Data.EmpGuid;
    return opFilter_->Data.Success;
}

bool THrBillUtilBase::CanChangeBill() {
    hr_models::TEmplInfoBillNotifyFilter msg(hr_models::eibniBillChanged);
    // Preset to true, so the change is allowed when nobody answers; a receiver refuses by setting
    // it to false.
    msg.Data.CanChange = true;
    DoFilterObject(msg, hr_models::TEmplInfoBillNotifyFilter::DispatchMode);
    return msg.Data.CanChange;
}

bool THrBillUtilBase::ChangeEmployee(const std::string& deptGuid, const std::string& empGuid,
                                     const std::string& corpGuid) {
    // Asked before a field is touched, so a refusal leaves the former employee wholly in place.
    if (!CanChangeBill()) return false;
    deptGuid_ = deptGuid;
    empGuid_ = empGuid;
    corpGuid_ = kind_.WithCompany ? corpGuid : std::string();
    // The whole list is marked out of date but one notice is sent now, for the active tab. The
    // other tabs are told by ChangeBill when they are shown.
    if (list_) list_->SetNotified(false);
    NotifyEmployeeChanged(ActiveIndex());
    return true;
}

// An index outside the list is ignored. The active notice goes out first; then a bill already
// created is told of the employee if it missed a change, and one not yet created is opened.
void THrBillUtilBase::ChangeBill(int index) {
    if (!list_ || index < 0 || index >= list_->Count()) return;
    auto& item = list_->GetEmplInfoBillItems(index);
    hr_models::TEmplInfoBillNotifyFilter active(hr_models::eibniBillActive);
    active.Data.BizType = item.Data.BillId;
    DoFilterObject(active, hr_models::TEmplInfoBillNotifyFilter::DispatchMode);
    if (item.Created) {
        if (!item.Notified) NotifyEmployeeChanged(index);
        return;
    }
    // Asks for the bill to be opened by its number, with the tab page as parent and the controller
    // as owner.
    platform::TBillReferenceFilterAtom ref;
    ref.Data.FormatID = item.Data.BillId;
    ref.Sender = this;
    ref.Owner = this;
    ref.Parent = pages_ ? pages_->Pages(index) : nullptr;
    DoFilterObject(ref, 0);
    // Set after the dispatch, so an exception while opening leaves the flag down and the next
    // visit to the tab tries again.
    item.Created = true;
    NotifyEmployeeChanged(index);
}

// With no valid index nothing is sent; the stored GUIDs then wait for the next ChangeBill.
void THrBillUtilBase::NotifyEmployeeChanged(int index) {
    if (!list_ || index < 0 || index >= list_->Count()) return;
    hr_models::TEmplInfoBillNotifyFilter msg(hr_models::eibniEmplChanged);
    msg.Data.EmpGuid = empGuid_;
    msg.Data.DeptGuid = deptGuid_;
    if (kind_.WithCompany) msg.Data.CorpGuid = corpGuid_;
    DoFilterObject(msg, hr_models::TEmplInfoBillNotifyFilter::DispatchMode);
    list_->GetEmplInfoBillItems(index).Notified = true;
}

void THrBillUtilBase::BrowseMaintain() {
    if (!list_ || list_->Count() == 0) return;
    hr_models::TEmplInfoBillNotifyFilter msg(hr_models::eibniBrowseMaintain);
    DoFilterObject(msg, hr_models::TEmplInfoBillNotifyFilter::DispatchMode);
}

// The answer also stays in stateFilter_, where PagesChanging reads it. Before InitModel and after
// FinalModel the state is 0.
int THrBillUtilBase::GetBillState() {
    if (!stateFilter_) return 0;
    DoFilterObject(*stateFilter_, hr_models::TEmplInfoBillStateGetterFilter::DispatchMode);
    return stateFilter_->Data.BillState;
}

bool THrBillUtilBase::IsEmpBaseInfo() const {
    const int index = ActiveIndex();
    return list_ && index >= 0 && index < list_->Count() &&
           list_->GetEmplInfoBillItems(index).Data.BillId == EmpBaseInfoBillNumber;
}

bool THrBillUtilBase::HasBill(int32_t billId) const { return list_ && list_->FindItemByBillId(billId) >= 0; }

// Answers false when the list lacks the bill or there is no page control.
bool THrBillUtilBase::DoSetActivePageIndex(int32_t billId) {
    const int index = list_ ? list_->FindItemByBillId(billId) : -1;
    return index >= 0 && pages_ && pages_->SetActivePageIndex(index);
}

int THrBillUtilBase::OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* atom) {
    return platform::GetUIMgr().OpenFrame(this, openMode, classID, atom);
}

void THrBillUtilBase::SetBillList() {
    // The dialog receives list_ itself, so its edits need no copying back; a result other than 1
    // ends here without rebuilding or storing.
    if (!list_ || OpenFrame(platform::omModal, BillListSettingFrameID, list_.get()) != 1) return;
    CreateBillList();
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    if (!context) return;
    // Empty when LoadBillList ran without a UI context.
    if (!item_) item_ = context->GetAppOptInfoProvider().GetOrCreateItem(HrBillListInfoType, kind_.OptionKey);
    item_->SetObject(*list_);
    item_->Description = kind_.OptionDescription;
    context->GetAppOptInfoProvider().SaveItem(*item_);
}

void THrBillUtilBase::FilterAddNotify(TQELFilterEvent& e, hr_models::TEmplInfoAddNotifyFilter& msg) {
    if (e.Mode != hr_models::TEmplInfoAddNotifyFilter::DispatchMode) return;
    empGuid_ = msg.Data.EmpGuid;
    // The active entry keeps its flag and the rest are told when shown: with three tabs and tab 1
    // active, entries 0 and 2 are reset.
    if (list_) list_->SetNotified(false, ActiveIndex());
}

K8_REGISTER_CLASSES(TEmplInfoBillItem, TEmplInfoBillItems);
K8_REGISTER_MODELS(TEmplInfoBillUtil);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TEmplInfoBillData);

}  // namespace hr_client
