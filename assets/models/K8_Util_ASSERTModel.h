// The common base of every bill business model of the fixed-asset module:
// the organisation and right checks of add, modify, delete and save, the save
// path, the confirmation suggestion, the card-tab requests and the card code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "K8_ASSET_ModelRules.h"
#include "K8_Job_ASSERT.h"
#include "K8_Util_ASSERT_Filter.h"
#include "platform/billdesign/billformula.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/scriptpack/objectwrapper.h"

namespace assets_models {

// Table identifier of the asset cards, the configuration's default source.
constexpr uint32_t AssetCardTableID = 70662;
// The card bill's bill type.
constexpr int32_t AssetCardBillType = 176;
// Right of the bill configuration.
constexpr int64_t BillCfgResID = 9728;

// Actions of the asset bills (the designer's standard IDs aside).
enum TAssetActionID : int {
    aaModifyContract = 9230, aaModifyPicture = 9227, aaModifyDetail = 9240, aaApprovalStart = 9228,
    aaConfirm = 9217, aaUnConfirm = 9218, aaCard = 9219, aaSelBill = 9229, aaCheckExport = 9224,
    aaCheckImport = 9220, aaCheckAnalysis = 9225, aaDeprInfo = 9222, aaCardChange = 9226, aaExportCard = 9238,
    aaAuditSubmit = 9233, aaAuditResult = 9234, aaRefile = 9239, aaAuditPass = 9235, aaAuditReject = 9236,
    aaAuditExport = 9237, aaMultiCopy = 9223, aaBillCfg = 9221,
};

// Right of the change action.
constexpr int64_t CardChangeResID = 8736;
// Frames the actions open.
constexpr platform::ClassID FrameAssetBillCfg = 0x12630048;
constexpr platform::ClassID FrameCheckInfo = 0x12630051;
constexpr platform::ClassID FrameAuditResult = 0x1263005d;
// Kind of the count-sheet transfer (the count bill model's class).
constexpr int32_t CheckSheetTransKind = 0x12640018;

inline constexpr char MsgConfirmAsk[] = "该操作完成后数据将不能修改，是否确定？";
inline constexpr char MsgUnConfirmAsk[] = "确定要对单据做反确认操作吗？";
inline constexpr char MsgAuditedNoModify[] = "该单据已经参与审批流程或已经确认，不能作修改！";
inline constexpr char MsgAuditedNoDelete[] = "该单据已经参与审批流程或已经确认，不能删除！";
inline constexpr char MsgAlreadySubmitted[] = "此单据已经提交审批处理！";
inline constexpr char MsgNoAuditResult[] = "没有审批结果！";
inline constexpr char MsgNoOrgList[] = "无法查找到单位信息！";

// The approval result frame's message: the bill's row GUID.
class TK8AuditResultFilter : public platform::TQELCollection {
public:
    K8_CLASS(TK8AuditResultFilter, 0);
    platform::TGUID BillGUID;
};

class TASSERTBusinessModel : public platform::TAllFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TASSERTBusinessModel, 0x12640010, 0);
    TASSERTBusinessModel();
    ~TASSERTBusinessModel() override;

    uint32_t GetDefaultSvcID() const override { return assets_jobs::AssetServiceID; }
    std::string ModelDescription() const override { return "固定资产管理－业务模型"; }
    // The bill's name as a person reads it (the window's title): its
    // format's, else the caption of its head table ("计提折旧单"), never the
    // model's description.
    std::string GetName() const override;

    // ---- state shared with the actions
    bool Copying() const { return copying_; }
    int32_t ModelTag() const { return tag_; }
    void SetModelTag(int32_t tag) { tag_ = tag; }
    // Code mode of the bill configuration (1 rule, 2 unit StdCode, other).
    int CodeMode() const { return codeMode_; }
    void SetCodeMode(int mode) { codeMode_ = mode; }
    assets_jobs::TCodeInfoRec& CodeInfo() { return codeInfo_; }
    // The steps of the last save path, in their order ("right", "clear zero
    // rows", ..., "inherited"); the failing step is the last one.
    const std::vector<std::string>& SaveSteps() const { return saveSteps_; }
    // The last card-tab request answered by DoEditCard.
    const assets_jobs::TK8AssetTabsFilter& LastTabRequest() const { return lastRequest_; }

    // ---- bill configuration
    // Business type the configuration is stored under; the model number
    // unless a model answers its own.
    virtual int32_t BizType() const { return ModelId(); }
    platform::TK8BillCfg& BillCfg() { return billCfg_; }
    // Stores the configuration (after the configuration frame's OK); only
    // with the configuration right, since its SQL runs on every save.
    bool SaveBillCfg();
    // Fills the bill from selected source rows through the configuration:
    // every row is mapped into the head (the last row wins), then in
    // selection mode 1 the detail rows are cleared, and every row passing
    // the filter lines becomes a detail row. Nothing happens for a source
    // table ID of 0 or less.
    void FillBillByFilter(int64_t srcTableID, const std::vector<platform::TQELCacheItem*>& rows);
    // Maps the source row into the target row; false when nothing was copied.
    bool BillCfgFillCacheItems(platform::TQELCacheItem& target, const platform::TQELCacheItem& source);
    // A new detail row from a source row: appended and filled by the mapping.
    virtual void NewDtlItem(const platform::TQELCacheItem& source);

    // ---- overrides of the bill family
    void CustomizeModel() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    bool BeforeAdd() override;
    bool BeforeSave() override;
    void AfterSave() override;
    // The post-save check runs inside the save's transaction: a refusal
    // rolls the written bill back and leaves it open in edit.
    bool CheckSavedBill() override;
    bool BeforeDelete() override;
    bool CheckIsCanModify() override;
    bool CheckIsCanDelete() override;
    bool CheckIsCanCopy() override { return false; }
    bool BillCanModify() override;
    bool BillCanDelete() override;
    void AfterAdd() override;
    void AfterDelete(int32_t rowID) override;
    void BeforeDelRow(uint32_t table, int index) override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    std::string GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    // After a paste: the pasted bill is a new one (identity and confirmation cleared).
    void AfterPaste() override;

    // ---- operations the base introduces, in slot order
    virtual void DoEditCard(assets_jobs::TK8AssetTabsFilter& request, bool& handled);
    virtual void SetCodeInfoRec(assets_jobs::TCodeInfoRec& info) { (void)info; }
    virtual bool CardsCanSelected() { return true; }
    // Rights of the operations: the configuration's button rights (0 when
    // the button is not under rights).
    virtual int64_t DefineConfirmResID() { return billCfg_.GetResID(5); }
    virtual int64_t DefineSaveResID() { return billCfg_.GetResID(2); }
    virtual int64_t DefineAddResID() { return billCfg_.GetResID(0); }
    virtual int64_t DefineModifyResID() { return billCfg_.GetResID(1); }
    virtual int64_t DefineDeleteResID() { return billCfg_.GetResID(3); }
    virtual int64_t DefineBillCfgResID() { return BillCfgResID; }
    // The configuration's save-check SQL; its messages are shown and refuse.
    virtual bool CheckBeforeBillSave();
    // The configuration's delete-check SQL; its messages are shown and refuse.
    virtual bool CheckBeforeBillDel();
    virtual void suggestVlidtd();
    virtual bool CheckBillCanOpen();
    // Next card code; the model's own layout is not changed. pipeNo is set
    // when the head has PipeNo.
    virtual std::string NewCardCode(const assets_jobs::TCodeInfoRec& info, int32_t& pipeNo, int step);
    virtual bool CheckBillCodeOnly(const std::string& code) { (void)code; return true; }
    virtual bool ASSERTsSelectting();
    virtual void ASSERTsSelected() {}
    virtual void BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg);
    virtual void AfterPostBillCfgFilter(platform::TK8BillCfgFilter& msg) { (void)msg; }
    virtual void BillsSelecting();
    virtual void BillsSelected();
    virtual void AfterCardFormulaCheck(TASSERTBusinessModel& model, bool result) { (void)model; (void)result; }
    virtual bool BeforeBillVlidtd() { return true; }
    virtual void AfterBillVlidtd() {}
    virtual bool BeforeBillUnVlidtd() { return true; }
    virtual void AfterBillUnVlidtd() {}
    virtual void DoCheckImport(const std::vector<std::vector<std::string>>& grid);

    // ---- helpers offered to the bill models
    // The field of that name in the group's current row (nullptr when none).
    static platform::TQELPrmtrObjFld* FindFieldByName(platform::TK8CtrlColumnSets& sets, std::string_view name);
    static platform::TK8CtrlColumnSet* FindColumnSetByName(platform::TK8CtrlColumnSets& sets, std::string_view name);
    // A row of the table, empty; raises when the table has no label.
    std::unique_ptr<platform::TK8CacheItem> NewVisiter(uint32_t tableID);
    // A bill model of that bill-model number, through the bill service.
    std::unique_ptr<platform::TBizModel> CreateModel(int32_t modelID);
    // Frees every detail row.
    void ClearDtlRows();

    // ---- bills and cards
    // Loads the stored bill of the row ID through the bill service; model
    // state 2 on success, 0 otherwise.
    bool LoadBill(int32_t rowID);
    // Deletes every detail row whose shown cells are all blank, last first;
    // only cells of shown columns count.
    void DeleteBlankRows();
    // Asks the client for cards (the card selection message).
    void FetchCards(bool silent, const std::string& cond, bool callerSelects);
    // One card by row ID (nullptr for 0 or none); the caller owns it.
    std::unique_ptr<platform::TK8CacheItem> FindCard(int32_t rowID);
    assets_jobs::TASSERTFilter& CardFilter() { return cardFilter_; }
    assets_jobs::TBillsFilter& BillsFilter() { return billsFilter_; }
    // The bill filled from the rows of the card selection message.
    void FillASSERTFilter();
    // Source-bill selection (action 单据).
    void FetchBill();
    // The configuration frame; the configuration is stored after its OK.
    void DoBillCfg();
    // Count-sheet import (接收): the client's data transfer fills the grid.
    void CheckImport();
    // The card's equipment rows loaded into it by the client.
    void FetchCardEQPMTs(platform::TK8CacheItem& card);
    // Checks a card against another bill type's formulas: the model's head
    // takes the card; answers the model's confirm check.
    bool CardFormulaCheck(TASSERTBusinessModel* model, const platform::TK8CacheItem* card);

    // ---- confirmation and deletion records
    bool DoVlidtd(bool flag);
    bool DoUnVlidtd();
    // Whether the bill is as this person read it; else the person is told
    // and the confirmation (direction 0) or its undoing (1) is not sent.
    bool UnchangedSinceRead(int32_t direction);
    // Records a deleted (delFlag) or unconfirmed bill row with the module service.
    void EditBillDelRec(const platform::TGUID& rowGUID, int32_t billType, int32_t orgID, uint32_t tableID, bool flag,
                        bool delFlag);

    // ---- approval
    // Whether an approval row of the bill has one of the states (any row
    // without states).
    bool GetBillAuditData(const std::vector<int>& states);
    bool SubmitAudit();
    bool GetAuditResult();
    void UpdateBillState(int state);
    // Refiles a rejected bill: marks it 4 and leaves an unsaved copy.
    void CloneAuditBill();

    // ---- conditions
    void ReplaceConstStr(std::string& text);
    void ReplaceTailSql(std::string& text);
    std::string BuildArthCondition(const platform::TQELTableLabel* label, const std::string& alias);
    std::string BuildOrgCondition(const std::string& alias, const platform::TQELTableLabel* label = nullptr);

    // ---- batch copy (批量): copies - 1 more saved copies of the bill
    // (copies counts the saved bill); answers the copies saved.
    int MultiCopy(int copies);
    // The formula functions of the bill's event tracer.
    void DoTracerNotify(int style, platform::TBizEventTracer& tracer);

    // ---- checks offered to subclasses
    bool CheckZTIsCanEditBills();
    bool MustSuggestVlided();
    // Asks the right of resID (0: no right needed); a refusal shows message.
    bool CheckRight(int64_t resID, const char* message = MsgNoRight);
    // Removes every detail row whose values are all zero or empty, last first.
    void ClearZeroDtlRows();

protected:
    // Runs after the service accepted an unconfirmation, before the head
    // shows it; what it writes belongs to the same cancellation.
    virtual void UnConfirmAccepted() {}
    bool ActionStored();
    bool ActionConfirmed(bool& has);
    bool ActionOpenForEntry();
    void BindAssetActions();
    // Column edit modes of the actions.
    void SetColumnEditable(platform::TK8CtrlColumnSet& cs, bool editable);
    void ModifyContract();
    void ModifyPicture();
    void ModifyDetail();
    void ApprovalStart();
    void CardChange();
    void CheckAnalysis();
    // The identity of a copied bill cleared (batch copy, refile, paste).
    void ClearCopiedIdentity(platform::TK8CacheItem& head, bool clearAudit);
    // Runs a check script of the configuration on the bill; its messages are
    // shown in one box and refuse.
    bool RunCheckSQL(const std::string& script);
    // Card-tab requests from the card screens (filter mode 3, another sender).
    void FilterDeal(platform::TQELFilterEvent& e, assets_jobs::TK8AssetTabsFilter& msg);

    bool copying_ = false;
    int32_t tag_ = 0;
    int codeMode_ = 0;
    assets_jobs::TCodeInfoRec codeInfo_;
    assets_jobs::TK8AssetTabsFilter lastRequest_;
    std::vector<std::string> saveSteps_;
    platform::TK8BillCfg billCfg_;
    std::optional<platform::TQELAppOptInfoItem> cfgItem_;
    // The facts of a head being deleted, for its deletion record.
    struct TDeletedHead {
        platform::TGUID RowGUID;
        int32_t BillType = 0;
        int32_t OrgID = 0;
    } deleted_;
    void KeepDeletedHead();
    assets_jobs::TASSERTFilter cardFilter_;
    assets_jobs::TBillsFilter billsFilter_;
};

// The formula function of the asset bills: the depreciation of the card of
// the bill being evaluated.
class TAssertBillFunctions : public platform::TFunctions {
public:
    void InitFunctions() override;
};

// Confirm and UnConfirm of every asset bill model for bill scripts.
class TK8ASSERTObjWrapper : public platform::scriptpack::TCustomObjectWrapper {
public:
    const std::type_info& GetObjClass() const override { return typeid(TASSERTBusinessModel); }
    void DefineClass(platform::scriptpack::TScriptClass& cls) override;
    void CallMethod(const platform::scriptpack::TScriptInstance& instance, const std::type_info& cls,
                    const std::string& name, const platform::scriptpack::TScriptArgs& args,
                    platform::Variant& result) override;
};

}  // namespace assets_models
