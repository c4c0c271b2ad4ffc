/*
 * Ties a bill model to its goods-line helper and to one cached edit right. InitModel makes the
 * helper; before that helper_ is null, which is why the event handlers test it. The bill and cell
 * hooks call the engine's version first and then add their own part: the right check for adding,
 * changing and deleting, a default date and year after adding, or the hand-over of a cell event to
 * the helper.
 */
#include "K8_BillModel_JXC.h"

#include "platform/billdesign/billdata.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace trade_common_client {

// The engine's closing hooks that run after this destructor reach only the
// engine's own versions, so the helper may go first.
TK8JXCBillModel::~TK8JXCBillModel() = default;

void TK8JXCBillModel::InitModel() {
    platform::TAllFunctionBillBusinessModel::InitModel();
    // CreateBillHelper and InitBillHelper are virtual, and the helper's constructor asks the model
    // for its tables. In the model's constructor a subclass's overrides would not be reached yet,
    // so the helper is made here.
    helper_ = CreateBillHelper();
    InitBillHelper(*helper_);
}

std::unique_ptr<TK8JXCWPBillHelper> TK8JXCBillModel::CreateBillHelper() {
    return std::make_unique<TK8JXCWPBillHelper>(this);
}

bool TK8JXCBillModel::DefDefTableRelation(int& relation) const {
    relation = 1;
    return true;
}

// A subclass that overrides this must keep the null test: several handlers below use helper_ on
// this answer alone.
bool TK8JXCBillModel::HelpCanHandleEvent() { return helper_ && GetBillState() != 3 && !Reinited(); }

bool TK8JXCBillModel::CheckModifyRight(bool hint) {
    if (!rightAsked_) {
        const int64_t resource = GetBillModifyResID();
        if (resource == 0) {
            rightAnswer_ = true;
        } else {
            auto& rights = GetK8Context().GetAthrztnProvider();
            rightAnswer_ = rights.HasRight(rights.ResourceIDToAthrztnID(resource));
        }
        // Set only once an answer is there: if the lookup raises, the next call asks again.
        rightAsked_ = true;
    }
    if (!rightAnswer_ && hint) platform::K8MsgHint("对不起，您没有编辑该类单据的权限");
    return rightAnswer_;
}

bool TK8JXCBillModel::BeforeAdd() {
    // The engine is asked first; if it refuses, the right is not looked up and its hint does not
    // appear.
    return platform::TAllFunctionBillBusinessModel::BeforeAdd() && CheckModifyRight(true);
}

void TK8JXCBillModel::AfterAdd() {
    platform::TAllFunctionBillBusinessModel::AfterAdd();
    // A new bill is dated on the login date and booked in the login year,
    // unless the engine already gave it one.
    auto& head = GetMasterCtrlColumnSets();
    if (head.CurrentItem()) {
        auto& context = GetK8Context();
        platform::TK8CtrlColumnSet* date = head.FindColumnSet("BillDate");
        // Null and 0 both count as not given; without a login date the column stays as it is.
        if (date && (date->Value().IsNull() || date->Value().AsDouble() == 0) && context.GetCurrLoginDate() > 0)
            date->SetValue(platform::Variant::FromDateTime(context.GetCurrLoginDate()));
        platform::TK8CtrlColumnSet* year = head.FindColumnSet("ZTYear");
        if (year && (year->Value().IsNull() || year->Value().AsInteger() == 0) && context.GetCurrYear() > 0)
            year->SetValue(platform::Variant(context.GetCurrYear()));
    }
    if (helper_) helper_->AfterBillAdd();
}

void TK8JXCBillModel::AfterFind(int32_t rowID) {
    platform::TAllFunctionBillBusinessModel::AfterFind(rowID);
    if (helper_) helper_->AfterBillLoad();
}

bool TK8JXCBillModel::BillCanModify() {
    return platform::TAllFunctionBillBusinessModel::BillCanModify() && CheckModifyRight(true);
}

bool TK8JXCBillModel::BillCanDelete() {
    return platform::TAllFunctionBillBusinessModel::BillCanDelete() && CheckModifyRight(true);
}

void TK8JXCBillModel::CCSValueChangingEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, std::string& text,
                                            bool& refuse) {
    platform::TAllFunctionBillBusinessModel::CCSValueChangingEvent(table, cs, text, refuse);
    // Only state 3 is tested here, not HelpCanHandleEvent, so the helper also sees changes during
    // re-initialising. A text the engine has refused is not passed on.
    if (helper_ && GetBillState() != 3 && !refuse) helper_->TryCCSChangingEvent(cs, text, refuse);
}

void TK8JXCBillModel::FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) {
    platform::TAllFunctionBillBusinessModel::FieldValueChangedEvent(sets, field);
    if (HelpCanHandleEvent()) helper_->HandleFieldValueChanged(field);
}

void TK8JXCBillModel::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                            platform::TBaseDataVisualAtom& atom, bool& accept) {
    platform::TAllFunctionBillBusinessModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    if (HelpCanHandleEvent()) helper_->TrySetHelperBaseDataFilter(cs, atom, accept);
}

void TK8JXCBillModel::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                           platform::TBaseDataVisualAtom& atom) {
    platform::TAllFunctionBillBusinessModel::CCSAfterQueryRefData(table, cs, atom);
    if (helper_ && GetBillState() != 3) helper_->TryAftertBaseDataQuery(cs, atom);
}

void TK8JXCBillModel::CCSDataIndexChangeEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index) {
    platform::TAllFunctionBillBusinessModel::CCSDataIndexChangeEvent(table, sets, index);
    if (HelpCanHandleEvent() && helper_->DetailTableID() == table) helper_->DetailIndexChanged(sets);
}

}  // namespace trade_common_client
