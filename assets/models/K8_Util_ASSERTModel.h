// The common base of every bill business model of the fixed-asset module:
// the organisation and right checks of add, modify, delete and save, the save
// path, the confirmation suggestion, the card-tab requests and the card code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "K8_ASSET_ModelRules.h"
#include "K8_Util_ASSERT_Filter.h"
#include "platform/billdesign/bizmodel.h"

namespace assets_models {

// Table identifier of the asset cards, the configuration's default source.
constexpr uint32_t AssetCardTableID = 70662;
// The card bill's bill type.
constexpr int32_t AssetCardBillType = 176;
// Right of the bill configuration.
constexpr int64_t BillCfgResID = 9728;

class TASSERTBusinessModel : public platform::TAllFunctionBillBusinessModel {
public:
    TASSERTBusinessModel();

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

    // ---- operations the base introduces, in slot order
    virtual void DoEditCard(assets_jobs::TK8AssetTabsFilter& request, bool& handled);
    virtual void SetCodeInfoRec(assets_jobs::TCodeInfoRec& info) { (void)info; }
    virtual bool CardsCanSelected() { return true; }
    virtual int64_t DefineConfirmResID() { return 0; }
    virtual int64_t DefineSaveResID() { return 0; }
    virtual int64_t DefineAddResID() { return 0; }
    virtual int64_t DefineModifyResID() { return 0; }
    virtual int64_t DefineDeleteResID() { return 0; }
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

    // ---- checks offered to subclasses
    bool CheckZTIsCanEditBills();
    bool MustSuggestVlided();
    // Asks the right of resID (0: no right needed); a refusal shows message.
    bool CheckRight(int64_t resID, const char* message = MsgNoRight);
    // Removes every detail row whose values are all zero or empty, last first.
    void ClearZeroDtlRows();

protected:
    // Runs a check script of the configuration on the bill; its messages are
    // shown in one box and refuse.
    bool RunCheckSQL(const std::string& script);
    // Card-tab requests from the card screens (filter mode 3, another sender).
    void FilterDeal(platform::TQELFilterEvent& e, assets_jobs::TK8AssetTabsFilter& msg);
    // The action a card-tab request executes (confirm, card selection,
    // submit approval, modify detail); false when the model has none.
    virtual bool ExecuteCardAction(assets_jobs::TNotifyType type);

    bool copying_ = false;
    int32_t tag_ = 0;
    int codeMode_ = 0;
    assets_jobs::TCodeInfoRec codeInfo_;
    assets_jobs::TK8AssetTabsFilter lastRequest_;
    std::vector<std::string> saveSteps_;
    platform::TK8BillCfg billCfg_;
    std::optional<platform::TQELAppOptInfoItem> cfgItem_;
};

}  // namespace assets_models
