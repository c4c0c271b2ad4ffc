// The asset configuration bill: which accessory cards belong to a main card,
// and in which use state each is. Cards are chosen in the client's asset
// select frame, once for the main card (its accessories are then listed)
// and from a row's accessory cell to add accessories.
#pragma once

#include "K8_ASSET_ModelUnit.h"
#include "K8_TBLB_ASSETEDITIONBILLS.h"
#include "K8_Util_ASSERTModel_Bills.h"

namespace assets_models {

// The client's asset select frame.
constexpr platform::ClassID FrameAssetSelect = 0x1263005c;
// The configuration's own card action.
constexpr int aaCfgCard = 9232;

inline constexpr char MsgOldAccessoryNoDelete[] = "原有附属设备不能被删除！";
inline constexpr char MsgSameAccessory[] = "附属资产中,第%0:d条资产和第%1:d条资产相同，请修改！";
inline constexpr char CardStateInUseName[] = "在用";
inline constexpr char CardStateNewName[] = "新增";

class TASSERTBsnsModel_AssertCFG : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_AssertCFG, 0x12640033, 1863);
    std::string ModelDescription() const override { return "固定资产管理－资产配置模型"; }
    K8_ASSET_TABLES(tbl_GD_AssertConfig_H, tbl_GD_AssertConfig_I, 1);

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    bool BeforeSave() override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    bool ASSERTsSelectting() override { return true; }
    void ASSERTsSelected() override;
    void BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) override {
        TASSERTBusinessModel::BeforePostBillCfgFilter(msg);
    }
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    void BeforeDelRow(uint32_t table, int index) override;

    using TASSERTBusinessModel::FetchCards;
    // The main card through the asset select frame.
    void FetchCards();
    // The cards picked for the accessory cell go into the rows.
    void AfterQueryRefData(platform::TK8CtrlColumnSet& cs);
    // Whether a card-state row is offered for the current row.
    bool CardStateDynamicFilter(const platform::TK8CacheItem& state);
    assets_jobs::TAssetSelectFilter& SelectFilter() { return select_; }

private:
    void FillAssert_H();
    void FillAssert_I();
    void FillAccessoryRow(platform::TK8CacheItem& row, const platform::TQELCacheItem& card, int32_t state,
                          const char* stateName, bool isNew);
    assets_jobs::TAssetSelectFilter select_;
};

// The unit of the configuration model (K8_Util_ASSERTModel_AssertCFGBill).
TAssetModelUnit& AssetCFGBillUnit();

}  // namespace assets_models
