// Bill models of the finance ministry's asset procedures: use, disposal,
// income management, income hand-in and the three approval bills. They are
// basic-function bills with the ministry's rules: one major asset category
// per bill, confirmed cards and source bills only, one approval standard per
// approval bill, disposals within the category's standard amount, and the
// filing of confirmed disposals.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_ASSET_ModelUnit.h"
#include "K8_Util_ASSERTModel_Bills.h"

namespace assets_models {

inline constexpr char MsgChooseCardSort[] = "请选择资产大类！";
inline constexpr char MsgManyStandards[] = "所选择卡片中存在多个审批标准，请删除其它标准卡片，信息如下：";
inline constexpr char MsgNoStandardAmount[] = "上级单位没有配置该金额，无法对此资产进行处置！";
inline constexpr char MsgSubmitAfterSave[] = "保存成功，请继续提交审批！";

// Major categories without the category rule; the use bill's bill tag
// without it; the disposal method without it.
inline constexpr int32_t CardSortFree1 = 1585, CardSortFree2 = 13, UseBillTagFree = 1493, DisposeWayFree = 50589;
// Bill kinds of disposals that skip the over-standard check.
inline constexpr int32_t DisposeKindNoCheck1 = 1473, DisposeKindNoCheck2 = 1513;

// One approval standard: the catalogue entry it is set for, its amount and
// the running total of a check.
struct TAuditItem {
    int32_t ItemCatalogID = 0;
    std::string ItemCatalogCode;
    std::string ItemCatalogName;
    std::string ItemPrntCode;
    double StandardValue = 0;
    double OrgnValueTotal = 0;
    std::string AssetNames;
};

// The standards by the decimal text of their catalogue row ID, kept sorted
// by that text, one entry per text (the first added stays).
class TAuditStandardList {
public:
    void Clear() { items_.clear(); }
    // False (and nothing added) when the key is present.
    bool Add(std::string key, std::unique_ptr<TAuditItem> item);
    TAuditItem* Find(const std::string& key) const;
    int Count() const { return int(items_.size()); }
    const std::string& Key(int i) const { return items_[size_t(i)].first; }
    TAuditItem& Item(int i) const { return *items_[size_t(i)].second; }

private:
    std::vector<std::pair<std::string, std::unique_ptr<TAuditItem>>> items_;
};

// The managing model (abstract).
class TASSERTMNGModel : public TASSERTBsnsModel_Base {
public:
    K8_BILLMODEL(TASSERTMNGModel, 0x12640010, 0);
    std::string ModelDescription() const override { return "固定资产－管理模型"; }

    bool ASSERTsSelectting() override;
    void BillsSelecting() override;
    void NewDtlItem(const platform::TQELCacheItem& source) override;

    // The category rule on the card (true) or the source-bill (false) selection.
    virtual void CheckCardSort(bool cards);
    virtual bool CheckIsSingleStand();
    virtual bool PutAuditAssetTypeID();

    TAuditStandardList& StandardList() { return standards_; }
    // The standards of the login unit's level and trade.
    void LoadStander();
    // The standard of the catalogue entry or of its deepest ancestor with one.
    TAuditItem* FindAuditValue(int32_t catalogID);
    // The SQL of the standards (%0:d the login unit).
    static std::string StandardSql(int32_t orgID);
    static platform::TQELPrmtrObjFld FindFieldInVist(platform::TQELCacheItem& visitor, std::string_view name);

protected:
    // The rule itself, shared by the models.
    void ApplyCardSort(bool cards);
    // Whether a source row is skipped (the use and disposal models' filter).
    virtual bool SkipSourceRow(const platform::TQELCacheItem& source) { (void)source; return false; }
    // The single-standard check over rows: catalogue entry and name of row i.
    bool CheckSingleStandard(const std::function<int32_t(platform::TK8CacheItem&)>& catalogOf, const char* nameColumn);

private:
    TAuditStandardList standards_;
};

class TASSERTDNVUseModel : public TASSERTMNGModel {
public:
    K8_BILLMODEL(TASSERTDNVUseModel, 0x12640038, 1870);
    std::string ModelDescription() const override { return "固定资产－岚衡署资产使用模型"; }
    void CheckCardSort(bool cards) override;

protected:
    bool SkipSourceRow(const platform::TQELCacheItem& source) override;
};

class TASSERTDNVDisposeModel : public TASSERTMNGModel {
public:
    K8_BILLMODEL(TASSERTDNVDisposeModel, 0x12640039, 1871);
    std::string ModelDescription() const override { return "固定资产－岚衡署资产处置模型"; }
    bool BeforeSave() override;
    bool BeforeBillVlidtd() override { return TASSERTMNGModel::BeforeBillVlidtd(); }
    void AfterBillVlidtd() override;
    void CheckCardSort(bool cards) override;
    // True (with the message shown) when a category's total exceeds its standard.
    bool CheckIsOverStand();
    bool MustExecAudit();
    void ExecAudit();

protected:
    bool SkipSourceRow(const platform::TQELCacheItem& source) override;
};

class TASSERTDNVIncomeMngModel : public TASSERTBsnsModel_Base {
public:
    K8_BILLMODEL(TASSERTDNVIncomeMngModel, 0x12640040, 1872);
    std::string ModelDescription() const override { return "固定资产－岚衡署资产收益管理模型"; }
    void BillsSelecting() override;
};

class TASSERTDNVHandInIncomeModel : public TASSERTBsnsModel_Base {
public:
    K8_BILLMODEL(TASSERTDNVHandInIncomeModel, 0x1264004a, 1873);
    std::string ModelDescription() const override { return "固定资产－岚衡署资产收益上缴模型"; }
    void BillsSelecting() override;
};

// The approval bills (abstract).
class TASSERTDNVAuditModel : public TASSERTMNGModel {
public:
    K8_BILLMODEL(TASSERTDNVAuditModel, 0x12640010, 0);
    std::string ModelDescription() const override { return "固定资产管理－业务模型"; }
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    bool BeforeSave() override;
    void suggestVlidtd() override;
};

class TASSERTPurDNVAuditModel : public TASSERTDNVAuditModel {
public:
    K8_BILLMODEL(TASSERTPurDNVAuditModel, 0x1264004b, 1874);
    std::string ModelDescription() const override { return "固定资产－岚衡署资产审批模型"; }
    bool CheckIsSingleStand() override;
    bool PutAuditAssetTypeID() override;
};

class TASSERTDNVUseAuditModel : public TASSERTDNVAuditModel {
public:
    K8_BILLMODEL(TASSERTDNVUseAuditModel, 0x1264004e, 1876);
    std::string ModelDescription() const override { return "固定资产－岚衡署资产使用审批模型"; }
};

class TASSERTDNVDipAuditModel : public TASSERTDNVAuditModel {
public:
    K8_BILLMODEL(TASSERTDNVDipAuditModel, 0x1264004d, 1877);
    std::string ModelDescription() const override { return "固定资产－岚衡署资产处置审批模型"; }
};

// The unit of these models (K8_Util_ASSERTModel_DNVBills).
TAssetModelUnit& AssetDNVBillsUnit();

}  // namespace assets_models
