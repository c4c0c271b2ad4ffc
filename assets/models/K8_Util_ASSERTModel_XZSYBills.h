// Bill models of the procedures administrative and public institutions keep
// for their assets: non-operating assets taken into operating use, disposal,
// return to non-operating use, issue, the hand-in of asset income and the
// unit staffing table.
#pragma once

#include "K8_ASSET_ModelUnit.h"
#include "K8_TBLB_ASSETEDITIONBILLS.h"
#include "K8_Util_ASSERTModel_Bills.h"

namespace assets_models {

// Asset attribute of an operating asset.
inline constexpr int32_t AssertAttrOperating = 1850;

// Non-operating to operating use: cards that are not operating.
class TASSERTBsnsModel_ToMNG : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_ToMNG, 0x1264002c, 1856);
    std::string ModelDescription() const override { return "固定资产－资产非转经处理"; }
    K8_ASSET_TABLES(tbl_GD_AssetToMNG_H, tbl_GD_AssetToMNG_I, 1);
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void NewDtlItem(const platform::TQELCacheItem& card) override;
};

// Disposal: any card not on the bill.
class TASSERTBsnsModel_Dispose : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_Dispose, 0x1264002d, 1857);
    std::string ModelDescription() const override { return "固定资产－资产处置"; }
    K8_ASSET_TABLES(tbl_GD_AssetDispose_H, tbl_GD_AssetDispose_I, 1);
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void NewDtlItem(const platform::TQELCacheItem& card) override;
};

// Operating to non-operating use: operating cards only.
class TASSERTBsnsModel_ToUnMNG : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_ToUnMNG, 0x1264002e, 1858);
    std::string ModelDescription() const override { return "固定资产－资产经转非处理"; }
    K8_ASSET_TABLES(tbl_GD_AssetToUnMNG_H, tbl_GD_AssetToUnMNG_I, 1);
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void NewDtlItem(const platform::TQELCacheItem& card) override;
};

// Asset issue: issued or never issued cards, as the head chooses; rows take
// the head's receiving reference and text where they have none.
class TASSERTBsnsModel_Used : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_Used, 0x1264002f, 1859);
    std::string ModelDescription() const override { return "固定资产－资产领用处理"; }
    K8_ASSET_TABLES(tbl_GD_AssetUsed_H, tbl_GD_AssetUsed_I, 1);
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void NewDtlItem(const platform::TQELCacheItem& card) override;
    bool BeforeSave() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
};

// Hand-in of asset income: rows from income bills.
class TASSERTHandInIncomeModel : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTHandInIncomeModel, 0x12640032, 1862);
    std::string ModelDescription() const override { return "固定资产－资产收益上缴"; }
    K8_ASSET_TABLES(tbl_GD_AssetHandIn_H, tbl_GD_AssetHandIn_I, 1);
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    void BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) override;
    void BillsSelecting() override;
    void BillsSelected() override;
    // Maps the source row onto the current row (no row is added).
    void NewDtlItem(const platform::TQELCacheItem& source) override;
};

// The unit staffing table: confirmed after every save, never deleted.
class TASSERTOrgCoverModel : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTOrgCoverModel, 0x12640037, 1869);
    std::string ModelDescription() const override { return "固定资产-单位人员情况表模型"; }
    bool DefDefTable(uint32_t&, uint32_t&, uint32_t&) const override { return false; }
    bool DefDefTableRelation(int&) const override { return false; }
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    bool BeforeAdd() override;
    void AfterSave() override;
    bool BeforeDelete() override { return false; }
    bool CheckBillCanOpen() override { return true; }
    bool CheckIsCanModify() override { return true; }
    std::string GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) override;
};

// The unit of these models (K8_Util_ASSERTModel_XZSYBills).
TAssetModelUnit& AssetXZSYBillsUnit();

}  // namespace assets_models
