// The asset card model: depreciation recomputed on every change of a value
// column, defaults from the asset catalogue, the card's values spread over
// its equipment rows, the card code, the child cards released when a
// confirmation is cancelled, the depreciation dialog, the export of one
// card and the answers to the card screens.
//
// The unit's bill models beside it: change (general, provisional-value
// adjustment, evaluation, impairment), depreciation, split, decrease with
// transfer, scrapping and sale, workload, equipment replacement, the count
// bills, repair and outside use, batch change, the disposal procedures and
// their execution, income, the basic-function model and the cards of other
// asset types; the hooks they share. Their registration is the unit's
// (K8_ASSET_ModelUnit.h); their sources are K8_Util_ASSERTModel_<bill>.cpp.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "K8_TBLB_ASSETBILLS.h"
#include "K8_Util_ASSERTModel.h"
#include "platform/billdesign/billcfg.h"

namespace platform {
class TQELDataPackage;
}

namespace assets_models {

inline constexpr char MsgSuggestCardConfirm[] = "保存成功，请继续进行入账操作！";
// Frame of the depreciation information dialog.
constexpr platform::ClassID FrameDeprInfo = 0x12630050;
// Resource of the card's confirmation (入账).
constexpr int64_t CardConfirmResID = 0x2215;

// Two-decimal rounding of the card models (format "%.2f" and read back).
double R2(double value);

class TASSERTBsnsModel_Card : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_Card, 0x12640011, 176);

    std::string ModelDescription() const override { return "固定资产管理－卡片业务模型"; }
    int GetHelpContext() const override { return 9020100; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    int64_t DefineConfirmResID() override { return CardConfirmResID; }

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void AfterAdd() override;
    bool BeforeSave() override;
    bool CheckSavedBill() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom) override;
    void FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) override;
    std::string GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) override;
    void DoEditCard(assets_jobs::TK8AssetTabsFilter& request, bool& handled) override;
    void SetCodeInfoRec(assets_jobs::TCodeInfoRec& info) override;
    void BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) override;
    void AfterBillVlidtd() override;
    bool BeforeBillUnVlidtd() override;
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    void suggestVlidtd() override;
    bool CheckBillCodeOnly(const std::string& code) override;

    // The card's values spread over its equipment rows (always true).
    bool CaculateEQPMTInfos();
    // A new code for the card from the year of its column 39.
    void SetBillCode();
    void DoGetDeprInfo();
    // Writes the card into a task data file the user chooses.
    void DoExportCard();
    // Answers of the show-type card-tab messages.
    void DoDealFilter(assets_jobs::TK8AssetTabsShowTypeFileter& msg, bool& handled);
    void GetColName(assets_jobs::TK8AssetTabsShowTypeFileter& msg);
    // The child-card links found when the cancellation was asked for.
    int ChildLinks() const { return childLinks_; }

protected:
    void UnConfirmAccepted() override;

private:
    void ShowTypeFilterDeal(platform::TQELFilterEvent& e, assets_jobs::TK8AssetTabsShowTypeFileter& msg);
    bool DoDataPackExecuting(platform::TQELDataPackage& package);
    int childLinks_ = 0;
};

// ---- shared hooks of the bill models of this unit -------------------------------------------

// How a model answers the card screens' column-name request.
enum class TColNameKind {
    CardBill,     // row ID, card code, bill code, bill date from the master; master ID from the detail (IDs >= 0)
    DetailCard,   // row ID, bill code, bill date from the master; card code and master ID from the detail (IDs > 0)
    TwoTable,     // the count bills
    SingleTable,  // repair and outside use
};
// Fills the answer of a column-name request; false when nothing was answered.
bool AnswerColName(assets_jobs::TK8AssetTabsShowTypeFileter& msg, TColNameKind kind);
// Declares the handler of the column-name request for a model: requests of
// another sender in filter mode 4 that name the model's number.
void DefineColNameRequest(TASSERTBusinessModel& model, platform::TQELObjFilterDefiner& d, TColNameKind kind);
// The card IDs above 0 of the detail column in every row of the bill, in row
// order with duplicates, joined with ",".
std::string JoinDetailCardIDs(TASSERTBusinessModel& model, std::string_view column);
// " and (not (RwID in (ids)))"; empty for no IDs.
std::string NotInCardsCond(const std::string& ids);
// NotInCardsCond of the cards in the "CardID" column of the bill's rows.
std::string NotInRowsCardsCond(TASSERTBusinessModel& model);
// The last card-tab request names a model and an asset type.
bool TabRequestNamesCard(const TASSERTBusinessModel& model);
// A bill opened from a card page takes that card: fetched silently, then the
// head is shown again.
void OpenOnTabCard(TASSERTBusinessModel& model);
// The rows of the card selection message, in order.
std::vector<platform::TK8CacheItem*> SelectedCards(TASSERTBusinessModel& model);
// The number in a field (0 when absent, null or unreadable).
double FieldFloat(const platform::TQELCacheItem& row, std::string_view name);

// Gates the card-tab requests by model number (DoEditCard of every model of
// this unit but the card's).
#define K8_ASSET_GATED_EDITCARD(Base)                                                            \
    void DoEditCard(assets_jobs::TK8AssetTabsFilter& request, bool& handled) override {          \
        if (request.Data.ModelID == ModelId()) Base::DoEditCard(request, handled);               \
    }                                                                                            \
    static_assert(true, "K8_ASSET_GATED_EDITCARD")

// Answers of the identity operations.
#define K8_ASSET_TABLES(Master, Detail, Relation)                                                \
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {      \
        master = (Master);                                                                       \
        detail = (Detail);                                                                       \
        assist = 0;                                                                              \
        return true;                                                                             \
    }                                                                                            \
    bool DefDefTableRelation(int& relation) const override {                                     \
        relation = (Relation);                                                                   \
        return true;                                                                             \
    }                                                                                            \
    static_assert(true, "K8_ASSET_TABLES")

// ---- change bills -------------------------------------------------------------------------------

inline constexpr int32_t CHGKindGeneral = 1803, CHGKindZG = 1804, CHGKindAudit = 1805, CHGKindDelValue = 1806;

class TASSERTBsnsModel_CHG : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_CHG, 0x12640012, 177);
    ~TASSERTBsnsModel_CHG() override;
    std::string ModelDescription() const override { return "固定资产管理－变动业务模型"; }
    int GetHelpContext() const override { return 9020200; }
    K8_ASSET_TABLES(tbl_GD_AssetCHG_H, tbl_GD_AssetCHG_I, 1);
    int64_t DefineConfirmResID() override { return 0x2225; }
    K8_ASSET_GATED_EDITCARD(TASSERTBusinessModel);

    // Whether the user picks and removes the change items.
    virtual bool DefineCanChangeCHGItem() const { return true; }
    // The preset change items of a new bill.
    virtual void InitCHGItem() {}

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitModel() override;
    void CustomizeModel() override;
    void FinalModel() override;
    void AfterAdd() override;
    bool BeforeSave() override;
    void AfterFind(int32_t rowID) override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom) override;
    void CCSDataIndexChangingEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index, int mode,
                                   bool& refuse) override;
    void CCSDataIndexChangeEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index) override;
    std::string GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) override;
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    // Fills the head from the card (not a detail row).
    void NewDtlItem(const platform::TQELCacheItem& card) override;
    void BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) override;
    bool BeforeBillVlidtd() override;
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    // Keeps the result of the card format's checks.
    void AfterCardFormulaCheck(TASSERTBusinessModel& model, bool result) override;

    // The card of the bill (held; fetched when the head names another).
    platform::TK8CacheItem* GetASSET();
    // Grid rows that carry no bill row (fixed and hidden rows).
    int GridUnVisibleRow();
    // The change item kept with the grid row of bill row `row`.
    platform::TK8CacheItem* GetCHGItem(int row);
    void ChangeCHGItem(int row, std::shared_ptr<platform::TK8CacheItem> item);
    // Binds the after value (column 40) to the change item's card column.
    void ChangeCHGItemBindBaseData(int row);
    void FillBeforeCHGValues(const platform::TK8CacheItem* card, const platform::TK8CacheItem* item);
    // The after value of the current row: picked (row given) or typed.
    void ChagneValues(int16_t column, const platform::TK8CacheItem* picked);
    // Detail rows for the change items of the given card columns.
    void AddCHGItems(const std::vector<int16_t>& columns);
    // Writes the after values of every row into the card.
    bool ResetCard(platform::TK8CacheItem& card);
    void LoadBillCfgs(const platform::TK8CacheItem* card);
    bool DoFilterCHGItem(const platform::TK8CacheItem& item) const;
    // The card column of a change item (nullptr when its table has no such column).
    static const platform::TQELDBColumnLabel* CardColumnOf(const platform::TK8CacheItem& item);
    const platform::TK8BillCfg& CardBillCfg() const { return cardCfg_; }
    // Whether the format events of columns 37 and 40 are registered.
    bool FormatsRegistered() const { return formatHandle_ != 0; }

private:
    void FilterCardCHGCacheItem(platform::TQELFilterEvent& e, platform::TK8CacheItem& head);
    void RegisterEvents(bool on);
    int CHGColDataType(int row);
    std::unique_ptr<platform::TK8CacheItem> card_;
    platform::TK8BillCfg cardCfg_;
    const platform::TQELDBTableLabel* cardLabel_ = nullptr;
    // Change items of the rows when the bill has no grid.
    std::vector<std::shared_ptr<platform::TK8CacheItem>> rowItems_;
    int formatHandle_ = 0, unformatHandle_ = 0;
    bool formulasPassed_ = true;
};

class TASSERTBsnsModel_ZGCHG : public TASSERTBsnsModel_CHG {
public:
    K8_BILLMODEL(TASSERTBsnsModel_ZGCHG, 0x1264001c, 1812);
    std::string ModelDescription() const override { return "固定资产管理－暂估调整模型"; }
    int64_t DefineConfirmResID() override { return 0x2281; }
    bool DefineCanChangeCHGItem() const override { return false; }
    void InitCHGItem() override { AddCHGItems({53, 54, 61}); }
    bool ASSERTsSelectting() override;
};

class TASSERTBsnsModel_Audit : public TASSERTBsnsModel_CHG {
public:
    K8_BILLMODEL(TASSERTBsnsModel_Audit, 0x12640020, 1816);
    std::string ModelDescription() const override { return "固定资产管理－评估模型"; }
    int64_t DefineConfirmResID() override { return 0x2289; }
    bool DefineCanChangeCHGItem() const override { return false; }
    void InitCHGItem() override { AddCHGItems({55, 53, 54, 57, 61}); }
};

class TASSERTBsnsModel_DelValue : public TASSERTBsnsModel_CHG {
public:
    K8_BILLMODEL(TASSERTBsnsModel_DelValue, 0x1264001f, 1815);
    std::string ModelDescription() const override { return "固定资产管理－计提减值准备模型"; }
    int64_t DefineConfirmResID() override { return 0x2287; }
    bool DefineCanChangeCHGItem() const override { return false; }
    void InitCHGItem() override { AddCHGItems({54}); }
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
};

// ---- depreciation bill --------------------------------------------------------------------------

inline constexpr int32_t DPRCTTypeRoutine = 190;
inline constexpr char MsgChooseDPRCTType[] = "请先选择折旧方式";
inline constexpr char MsgDPRCTNoRows[] =
    "单据没有明细，不能保存：请先选择折旧方式，或用“卡片”选择要计提折旧的卡片。";

class TASSERTBsnsModel_DPRCT : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_DPRCT, 0x12640014, 179);
    std::string ModelDescription() const override { return "固定资产管理－折旧业务模型"; }
    int GetHelpContext() const override { return 9020500; }
    K8_ASSET_TABLES(tbl_GD_AssetDPRCT_H, tbl_GD_AssetDPRCT_I, 1);
    int64_t DefineConfirmResID() override { return 0x2245; }
    K8_ASSET_GATED_EDITCARD(TASSERTBusinessModel);

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void AfterAdd() override;
    bool BeforeSave() override;
    void FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) override;
    bool CardsCanSelected() override;
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void NewDtlItem(const platform::TQELCacheItem& card) override;

    int GetDPRCTYear();
    int GetDPRCTPeriod();
    bool CheckNewAsset(platform::TDateTime date);
    double GetDPRCTValue(const platform::TQELCacheItem& card);
    void NormalDPRCTFilterSQL(std::string& text);
    void FetchDefNormalDPRCTCards();
    // The statement of the workload amount of a card in the bill's period.
    std::string LoadAmountSQL(int32_t cardID);

private:
    int32_t DPRCTType();
    bool keepPassedCond_ = false;
};

// ---- split bill -----------------------------------------------------------------------------------

inline constexpr int32_t SplitByValue = 193, SplitByQuantity = 194;
inline constexpr char MsgSplitValueSum[] = "拆分后的卡片价值总和不等于原卡片资产原值，请重新分配！";
inline constexpr char MsgSplitQTYSum[] = "拆分后的卡片数量总和不等于原卡片数量，请重新分配！";
inline constexpr char MsgSplitRowCount[] = "拆分后的卡片数量总和不等于计划拆分的卡片数量，请重新分配！";
inline constexpr char MsgSplitConfirmed[] = "存在已经确认的相同资产编号的拆分单据，请重新作进行拆分工作！";
inline constexpr char MsgSplitNoCode[] = "拆分后的卡片没有资产编号，请重新拆分！";

// A small ordered map from integer keys to running totals.
class THashMap {
public:
    struct TKeyValue {
        int32_t Key;
        double Value;
    };
    void Add(int32_t key, double value);
    double Get(int32_t key) const;
    int Count() const { return int(pairs_.size()); }

private:
    std::vector<TKeyValue> pairs_;
};

class TASSERTBsnsModel_SPLIT : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_SPLIT, 0x12640015, 180);
    std::string ModelDescription() const override { return "固定资产管理－拆分业务模型"; }
    int GetHelpContext() const override { return 9020600; }
    K8_ASSET_TABLES(tbl_GD_AssetSplit_H, tbl_GD_AssetSplit_I, 1);
    int64_t DefineConfirmResID() override { return 0x2255; }
    K8_ASSET_GATED_EDITCARD(TASSERTBusinessModel);

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void AfterAdd() override;
    bool BeforeSave() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void NewDtlItem(const platform::TQELCacheItem& card) override;
    void BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) override;
    bool BeforeBillVlidtd() override;
    void AfterBillVlidtd() override;
    void AfterActionDefined(platform::TActionCollectionItem& item) override;

    int32_t SPLITType();
    int32_t SPLITQTY();
    double SPLTYRate();
    double GetSPLITValue(int row);
    double GetOrgnSPLITValue();
    double GetSPLITItemValue(int16_t column, int number);
    void BuildSplitCardCode(const platform::TK8CacheItem& card, int index, std::string& code);
    void DoSPLITAssert();
    void AutoBalanceSPLITValues();
    bool CheckIsSave();
    // The row whose value the user edits.
    int CurrentRow();

private:
    void BalanceRow(int row, bool last, double value);
    std::vector<platform::TK8CtrlColumnSet*> NumericColumns();
    std::unique_ptr<platform::TK8CacheItem> source_;
};

// ---- decrease and workload bills ----------------------------------------------------------

class TASSERTBsnsModel_DEC : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_DEC, 0x12640013, 178);
    std::string ModelDescription() const override { return "固定资产管理－减少业务模型"; }
    int GetHelpContext() const override { return 9020400; }
    K8_ASSET_TABLES(assets_jobs::tbl_GD_AssetDec_H, assets_jobs::tbl_GD_AssetDec_I, 1);
    int64_t DefineConfirmResID() override { return 0x2235; }
    K8_ASSET_GATED_EDITCARD(TASSERTBusinessModel);

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void AfterAdd() override;
    bool BeforeSave() override;
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void NewDtlItem(const platform::TQELCacheItem& card) override;

protected:
    // The selection keeps the condition it was given (a card page's card).
    bool keepPassedCond_ = false;
};

class TASSERTBsnsModel_LOAD : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_LOAD, 0x12640016, 181);
    std::string ModelDescription() const override { return "固定资产管理－工作量业务模型"; }
    int GetHelpContext() const override { return 9020700; }
    K8_ASSET_TABLES(tbl_GD_AssetLoad_H, tbl_GD_AssetLoad_I, 1);
    int64_t DefineConfirmResID() override { return 0x2265; }
    K8_ASSET_GATED_EDITCARD(TASSERTBusinessModel);

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void AfterAdd() override;
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void NewDtlItem(const platform::TQELCacheItem& card) override;

private:
    bool keepPassedCond_ = false;
};

// Transfer, scrapping and transfer by sale: decrease bills of their own identity.
class TASSERTBsnsModel_Assign : public TASSERTBsnsModel_DEC {
public:
    K8_BILLMODEL(TASSERTBsnsModel_Assign, 0x1264001b, 1811);
    std::string ModelDescription() const override { return "固定资产管理－调拨模型"; }
    int64_t DefineConfirmResID() override { return 8825; }
};

class TASSERTBsnsModel_Scrap : public TASSERTBsnsModel_DEC {
public:
    K8_BILLMODEL(TASSERTBsnsModel_Scrap, 0x1264001d, 1813);
    std::string ModelDescription() const override { return "固定资产管理－报废模型"; }
    int64_t DefineConfirmResID() override { return 8835; }
    // Only cards in use state 185.
    bool ASSERTsSelectting() override;
};

class TASSERTBsnsModel_Attom : public TASSERTBsnsModel_DEC {
public:
    K8_BILLMODEL(TASSERTBsnsModel_Attom, 0x1264001e, 1814);
    std::string ModelDescription() const override { return "固定资产管理－转让模型"; }
    int64_t DefineConfirmResID() override { return 8837; }
};

// ---- equipment replacement --------------------------------------------------------------------

inline constexpr int32_t EqInUse = 1800, EqRemoved = 1801, EqAdded = 1802;

class TASSERTBsnsModel_CHGDvc : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_CHGDvc, 0x12640017, 1807);
    std::string ModelDescription() const override { return "固定资产管理－设备更换模型"; }
    K8_ASSET_TABLES(tbl_GD_AssetCHGDvc_H, tbl_GD_AssetCHGDvc_I, 1);
    int64_t DefineConfirmResID() override { return 0x2271; }
    K8_ASSET_GATED_EDITCARD(TASSERTBusinessModel);

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void AfterAdd() override;
    void CCSValueChangingEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, std::string& text,
                               bool& refuse) override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) override;

    // true: the edit of the current equipment row is refused.
    bool CheckDtlCanChanged(platform::TK8CtrlColumnSet& cs, const std::string& text);
    void FETCHCardEQPMTs(platform::TK8CacheItem& card);
    void ResetCHGInfos();
    void ResetOrgnCHGValues();
    // Calculators created by the last ResetCHGInfos (one serves every new row).
    int CalculatorsOfLastRun() const { return calculators_; }

private:
    int calculators_ = 0;
};

// ---- count bills ------------------------------------------------------------------------------

class TASSERTBsnsModel_Check : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_Check, 0x12640018, 1808);
    std::string ModelDescription() const override { return "固定资产管理－盘点模型"; }
    K8_ASSET_TABLES(tbl_GD_AssetCheck_H, tbl_GD_AssetCheck_I, 1);
    int64_t DefineConfirmResID() override { return 8819; }
    K8_ASSET_GATED_EDITCARD(TASSERTBusinessModel);

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitModel() override;
    void AfterAdd() override;
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void NewDtlItem(const platform::TQELCacheItem& card) override;
    void DoCheckImport(const std::vector<std::vector<std::string>>& grid) override;

    bool IsCheckImporting() const { return importing_; }
    const std::string& CheckImportCondition() const { return importCond_; }

private:
    const std::vector<std::vector<std::string>>* grid_ = nullptr;
    std::string importCond_;
    bool importing_ = false;
};

// Surplus and loss share their hooks; the loss bill adds the book net value.
class TASSERTBsnsModel_CheckIn : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_CheckIn, 0x12640019, 1809);
    std::string ModelDescription() const override { return "固定资产管理－盘盈模型"; }
    K8_ASSET_TABLES(tbl_GD_AssetCheckIn_H, tbl_GD_AssetCheckIn_I, 1);
    int64_t DefineConfirmResID() override { return 8821; }
    K8_ASSET_GATED_EDITCARD(TASSERTBusinessModel);

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void AfterAdd() override;
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void NewDtlItem(const platform::TQELCacheItem& card) override;
};

class TASSERTBsnsModel_CheckOut : public TASSERTBsnsModel_CheckIn {
public:
    K8_BILLMODEL(TASSERTBsnsModel_CheckOut, 0x1264001a, 1810);
    std::string ModelDescription() const override { return "固定资产管理－盘亏模型"; }
    K8_ASSET_TABLES(tbl_GD_AssetCheckOut_H, tbl_GD_AssetCheckOut_I, 1);
    int64_t DefineConfirmResID() override { return 8823; }
    void NewDtlItem(const platform::TQELCacheItem& card) override;
};

// ---- repair and outside use -------------------------------------------------------------------

inline constexpr char MsgNoAssetChosen[] = "没有选择资产，请选择!";

// The hooks of the single-table bills that hold one card.
class TASSERTSingleCardModel : public TASSERTBusinessModel {
public:
    K8_ASSET_GATED_EDITCARD(TASSERTBusinessModel);
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void AfterAdd() override;
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) override;

protected:
    // The card's values the row takes (beside ID, code and name).
    virtual std::vector<const char*> CardValueColumns() const = 0;
};

class TASSERTBsnsModel_WX : public TASSERTSingleCardModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_WX, 0x12640021, 1817);
    std::string ModelDescription() const override { return "固定资产管理－资产维修模型"; }
    K8_ASSET_TABLES(tbl_GD_AssetWX, 0, 0);
    int64_t DefineConfirmResID() override { return 8850; }

protected:
    std::vector<const char*> CardValueColumns() const override { return {"OrgnValue", "DPRCTRate", "DPRCTValue"}; }
};

// Outside use of an asset (abstract).
class TASSERTBsnsModel_FZJ : public TASSERTSingleCardModel {
public:
    K8_ASSET_TABLES(tbl_GD_AssetFZJ, 0, 0);
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    bool BeforeSave() override;
    void AfterAdd() override;
    // The list shows the bills of the model's own kind.
    std::string GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) override;

protected:
    std::vector<const char*> CardValueColumns() const override { return {"OrgnValue"}; }
};

class TASSERTBsnsModel_FZJCZ : public TASSERTBsnsModel_FZJ {
public:
    K8_BILLMODEL(TASSERTBsnsModel_FZJCZ, 0x12640023, 1818);
    std::string ModelDescription() const override { return "固定资产管理－资产出租"; }
    int64_t DefineConfirmResID() override { return 8852; }
};
class TASSERTBsnsModel_FZJJC : public TASSERTBsnsModel_FZJ {
public:
    K8_BILLMODEL(TASSERTBsnsModel_FZJJC, 0x12640024, 1819);
    std::string ModelDescription() const override { return "固定资产管理－资产借出"; }
    int64_t DefineConfirmResID() override { return 8854; }
};
class TASSERTBsnsModel_FZJTZ : public TASSERTBsnsModel_FZJ {
public:
    K8_BILLMODEL(TASSERTBsnsModel_FZJTZ, 0x12640025, 1820);
    std::string ModelDescription() const override { return "固定资产管理－资产投资"; }
    int64_t DefineConfirmResID() override { return 8856; }
};

// ---- batch change -----------------------------------------------------------------------------

class TASSERTBsnsModel_MultiCHG : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_MultiCHG, 0x12640026, 1824);
    std::string ModelDescription() const override { return "固定资产管理－批量变动模型"; }
    int GetHelpContext() const override { return 9020300; }
    K8_ASSET_TABLES(tbl_GD_AssetMultiCHG_H, tbl_GD_AssetMultiCHG_I, 1);
    int64_t DefineConfirmResID() override { return 8743; }

    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom) override;
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void FinalModel() override;

    platform::TK8CacheItem* GetCHGItem();
    const platform::TQELDBColumnLabel* GetCardColumnByCHGItem(const platform::TK8CacheItem* item);
    const platform::TQELDBColumnLabel* GetRefNameColumnByCHGItem(const platform::TK8CacheItem* item);
    void EnabledColumnSets();
    void ReBindColumnSets();
    void ChangeAfterValues(const platform::TK8CacheItem* row);
    void RegisterEvents(int mode);
    bool FormatsRegistered() const { return formatHandle_ != 0; }

private:
    int formatHandle_ = 0, unformatHandle_ = 0;
};

// ---- disposal application, lending contract, execution bills ----------------------------------

inline constexpr char MsgNoApprovalNumber[] = "批复文号不能为空!";

class TASSERTBsnsModel_CZSB : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_CZSB, 0x12640027, 1825);
    std::string ModelDescription() const override { return "固定资产管理－资产处置申报"; }
    K8_ASSET_TABLES(tbl_GD_AssetCZSB_H, tbl_GD_AssetCZSB_I, 1);
    int64_t DefineConfirmResID() override { return 8857; }

    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    void ASSERTsSelected() override;
    void NewDtlItem(const platform::TQELCacheItem& card) override;
    bool BeforeBillVlidtd() override;
    // Approve and unapprove for bill scripts: whether the bill changed.
    bool Confirm();
    bool UnConfirm();
};

class TASSERTBsnsModel_FZJSB : public TASSERTBsnsModel_CZSB {
public:
    K8_BILLMODEL(TASSERTBsnsModel_FZJSB, 0x12640029, 1853);
    std::string ModelDescription() const override { return "固定资产管理－非转经申报模型"; }
    int64_t DefineConfirmResID() override { return 8809; }
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    bool ASSERTsSelectting() override;
};

class TASSERTBsnsModel_ContractForLend : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_ContractForLend, 0x12640028, 1852);
    std::string ModelDescription() const override { return "固定资产管理－资产出租出借合同"; }
    K8_ASSET_TABLES(tbl_GD_AssetFZJ, tbl_GD_AssetContract_I, 1);
    int64_t DefineConfirmResID() override { return 8806; }

    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void NewDtlItem(const platform::TQELCacheItem& card) override;
};

class TASSERTBsnsModel_FZJExecute : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_FZJExecute, 0x1264002a, 1854);
    std::string ModelDescription() const override { return "固定资产管理－非转经执行模型"; }
    K8_ASSET_TABLES(tbl_GD_AssetFZJExec_H, tbl_GD_AssetFZJExec_I, 1);
    int64_t DefineConfirmResID() override { return 8807; }
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
};

class TASSERTBsnsModel_CZExecute : public TASSERTBsnsModel_Scrap {
public:
    K8_BILLMODEL(TASSERTBsnsModel_CZExecute, 0x1264002b, 1855);
    std::string ModelDescription() const override { return "固定资产管理－资产处置执行模型"; }
    int64_t DefineConfirmResID() override { return 8808; }
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
};

// Confirm and UnConfirm of the disposal application for bill scripts.
class TK8ASSERT_CZSBObjWrapper : public platform::scriptpack::TCustomObjectWrapper {
public:
    const std::type_info& GetObjClass() const override { return typeid(TASSERTBsnsModel_CZSB); }
    void DefineClass(platform::scriptpack::TScriptClass& cls) override;
    void CallMethod(const platform::scriptpack::TScriptInstance& instance, const std::type_info& cls,
                    const std::string& name, const platform::scriptpack::TScriptArgs& args,
                    platform::Variant& result) override;
};

// ---- income, basic function, other-type cards -------------------------------------------------

// Head tables of the source bills of the income bills.
inline constexpr uint32_t tbl_IncomeSrcToMNG = 70693, tbl_IncomeSrcDispose = 70695;

// The basic-function model: tables from the bill format, rows through the
// bill configuration alone.
class TASSERTBsnsModel_Base : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_Base, 0x12640034, 1864);
    std::string ModelDescription() const override { return "固定资产基本功能模型"; }
    bool DefDefTable(uint32_t&, uint32_t&, uint32_t&) const override { return false; }
    bool DefDefTableRelation(int&) const override { return false; }

    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    void BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) override;
    bool ASSERTsSelectting() override;
    void ASSERTsSelected() override;
    void BillsSelecting() override;
    void NewDtlItem(const platform::TQELCacheItem& source) override;

    std::string GetRefRwIDs(std::string_view fieldName);
    static const platform::TQELDBColumnLabel* FindColumnByName(const platform::TQELTableLabel& label,
                                                               std::string_view name);
    void AddComfirFlagTailSql(std::string& condition);
};

class TASSERTOtherCardModel : public TASSERTBsnsModel_Base {
public:
    K8_BILLMODEL(TASSERTOtherCardModel, 0x1264004c, 1875);
    std::string ModelDescription() const override { return "固定资产管理－其它类型资产卡片模型"; }
    void SetCodeInfoRec(assets_jobs::TCodeInfoRec& info) override;
    bool BeforeSave() override;
    void SetBillCode(bool force);
};

// Income bills (abstract): the head from one source bill.
class TASSERTBsnsModel_Income : public TASSERTBusinessModel {
public:
    std::string ModelDescription() const override { return "固定资产管理－收益模型"; }
    K8_ASSET_TABLES(tbl_GD_AssetIncome, 0, 0);
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    void BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) override;
    void BillsSelecting() override;
    void BillsSelected() override;
    // Maps the source bill onto the head (no row is added).
    void NewDtlItem(const platform::TQELCacheItem& source) override;

protected:
    virtual uint32_t SourceTableID() const = 0;
    virtual bool RunsBaseSelection() const = 0;
};

class TASSERTBsnsModel_FZJIncome : public TASSERTBsnsModel_Income {
public:
    K8_BILLMODEL(TASSERTBsnsModel_FZJIncome, 0x12640030, 1860);
    std::string ModelDescription() const override { return "固定资产管理－使用收益模型"; }

protected:
    uint32_t SourceTableID() const override { return tbl_IncomeSrcToMNG; }
    bool RunsBaseSelection() const override { return true; }
};

class TASSERTBsnsModel_DisposeIncome : public TASSERTBsnsModel_Income {
public:
    K8_BILLMODEL(TASSERTBsnsModel_DisposeIncome, 0x12640031, 1861);
    std::string ModelDescription() const override { return "固定资产管理－处置收益模型"; }

protected:
    uint32_t SourceTableID() const override { return tbl_IncomeSrcDispose; }
    bool RunsBaseSelection() const override { return false; }
};

}  // namespace assets_models
