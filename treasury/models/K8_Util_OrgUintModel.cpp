/*
 * Completes a new organisation unit while it is checked for saving. The unit's code leads to its
 * parent, a GUID is created, and both go into the head only when the two steps have worked.
 * Registration with the base-data manager ties the model to the organisation table.
 */
#include "K8_Util_OrgUintModel.h"

#include "K8_Util_YSEntrySteps.h"
#include "platform/core/guid.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

using namespace platform;

namespace treasury_models {


bool TOrgUintModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = platform::tbl_OrgUnit;
    detail = assist = 0;
    return true;
}

// Existing units pass after the base check, so their OrgGuid and OrgParent stay unchanged.
bool TOrgUintModel::CanSave() {
    if (!TBaseDataModel::CanSave()) return false;
    if (GetState() != bmsNew) return true;
    TK8CacheItem& head = *GetMasterCacheItem();
    TK8UIContext& ctx = GetK8Context();
    const std::string code = ysentry::TextOf(head, "StdCode");
    TK8CacheItem* parent = nullptr;
    // Stays true when the code has no parent code: that is a top unit, not an error.
    bool found = true;
    try {
        const std::string parentCode = ctx.GetBaseDataProvider(platform::tbl_OrgUnit).ParentCodeOf(code);
        if (!parentCode.empty()) {
            parent = ctx.LookUpBaseData(platform::tbl_OrgUnit, 6, Variant(parentCode));
            found = parent != nullptr;
        }
    } catch (const EQELException&) {
        // A code that cannot be taken apart is reported like a missing parent.
        found = false;
    }
    if (!found) {
        MsgLog().LogMsg(1, "单位代码错误或无法取得上级单位！");
        if (TK8CtrlColumnSet* cs = GetMasterCtrlColumnSets().FindColumnSet("StdCode")) cs->SetFocus();
        return false;
    }
    std::string guid;
    try {
        guid = ctx.ChangeGuidToStr(CreateGUID());
    } catch (const std::exception&) {
        guid.clear();
    }
    if (guid.empty()) {
        MsgLog().LogMsg(1, "为新组织机构生成GUID失败！");
        return false;
    }
    ysentry::SetField(head, "OrgGuid", Variant(guid));
    // Without a parent, the GUID just created is written here too.
    ysentry::SetField(head, "OrgParent",
                      Variant(parent ? parent->FindFieldByColumnID(0x21).AsString() : guid));
    return true;
}

K8_REGISTER_MODELS(TOrgUintModel);

namespace {
// Known to the base-data maintenance as the organisation table's model
// while the package is loaded.
struct TOrgUintModelRegistration {
    TOrgUintModelRegistration() { TBaseDataModelManager::Instance().RegisterModel(platform::tbl_OrgUnit, TOrgUintModel::K8ClassID); }
    ~TOrgUintModelRegistration() { TBaseDataModelManager::Instance().UnregisterModel(platform::tbl_OrgUnit); }
} orgUintModelRegistration;
}  // namespace

}  // namespace treasury_models
