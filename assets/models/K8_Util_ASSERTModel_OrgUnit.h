// The organisation units of the account set maintained as a designed bill:
// saved through the platform's organisation-unit service, keeping the
// account set's own unit in step, reloading the unit base data and the login
// context after a change, and, in the finance-ministry edition, renewing
// card codes and reporting a changed asset-management flow.
#pragma once

#include "K8_ASSET_ModelUnit.h"
#include "K8_Util_ASSERTModel_Bills.h"
#include "platform/data/platformtables.h"

namespace assets_models {

// The organisation bill's own save action.
constexpr int aaOrgSave = 9231;

inline constexpr char MsgCurrOrgNoDelete[] = "本组织机构是当前帐套组织机构，只能修改，不能删除！";
inline constexpr char MsgOrgHasData[] = "本组织机构或其下属组织机构存在业务数据，不能删除！";
inline constexpr char MsgOrgCodeEmpty[] = "预算单位层次代码不能为空！";
inline constexpr char MsgOrgCodeSpace[] = "预算单位层次代码中不能有空格，请修改！";
inline constexpr char MsgOrgCodeFormat[] = "预算单位层次代码格式错误！";

class TASSERTBsnsModel_OrgUnit : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_OrgUnit, 0x12640036, 1866);
    std::string ModelDescription() const override { return "固定资产管理－组织机构模型"; }
    K8_ASSET_TABLES(platform::tbl_OrgUnit, 0, 0);

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    bool CanCleanup() override;
    void UpdateView(bool shown) override;
    bool BeforeAdd() override;
    bool BeforeDelete() override;
    void AfterFind(int32_t rowID) override;
    bool CheckIsCanModify() override { return true; }
    std::string GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) override;
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    bool CheckBillCanOpen() override { return true; }

    // The save action: formulas, checks, the service's add or modify job,
    // then the account set, the context and the base data in step.
    void OnSaveActionExcute();
    bool BeforeSaveEx();
    void AfterSaveEx();
    // Whether another unit holds the code.
    bool HasSameUnitCode(const std::string& code, int32_t rowID);
    // Whether the unit is (or must be treated as) the account set's unit.
    bool IsCurrZtOrg();
    void RefreshOrgInfo();
    int32_t LoadedFlow() const { return flow_; }

private:
    int32_t HeadRwID();
    int32_t flow_ = 0;
};

// The unit of the organisation model (K8_Util_ASSERTModel_OrgUnit).
TAssetModelUnit& AssetOrgUnitUnit();

}  // namespace assets_models
