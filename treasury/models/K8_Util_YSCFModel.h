// The departmental budget carried down the organisation tree: the budget
// split bills of a batch (YS_YSCFMain / YS_YSCFDetail) and of an adjustment
// (YS_YSTZMain / YS_YSTZDetail). TYSCFSplitableModel adds to the
// splittable base the current budget batch (asked once with
// TYSPCInfoFilter), the budget-project and organisation rules, row
// insertion, the log texts and the deletion of a bill through TYSCFJob.
//
// Four registered models:
//   TYSCF_PFLRModel  2501  approved-budget entry of the top unit (batch tables)
//   TYSCFModel       2502  budget split (batch tables)
//   TYSTZ_TZLRModel  2503  adjustment entry of the top unit (adjustment tables)
//   TYSTZModel       2504  adjustment split (adjustment tables)
// The entry bills number their rows with four digits after the two-digit
// distribution number; the split bills add three digits per level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Util_BMYSModel.h"
#include "K8_Util_SplitableModel.h"
#include "platform/data/basedataatoms.h"

namespace treasury_models {

class TYSCFSplitableModel : public TSplitableBaseModel {
public:
    TYSCFSplitableModel();
    ~TYSCFSplitableModel() override;
    uint32_t GetDefaultSvcID() const override { return 0x13210001; }

    std::unique_ptr<platform::TYSPCInfoFilter> BatchInfo;
    platform::TYSPCInfoData& Batch();

    // The detail grid's display facts (frozen columns, current column).
    TYSDetailGrid& DetailGrid();

    virtual void DoInit();
    // Whether this is an entry bill of the top unit (the entry models).
    virtual bool IsEntryModel() const { return false; }
    // The columns a new row copies from the row it follows.
    virtual std::vector<const char*> AddLineColumns() const { return {"OrgID", "OrgName", "OrgCode"}; }
    // Whether the open action is enabled (OpenUpdate).
    virtual bool OpenEnabled();
    // The split bills keep each project once per bill.
    virtual bool UniqueProjectPerBill() const { return true; }

    void CustomizeModel() override;
    std::unique_ptr<platform::TActPromulgator> DefineActPromulgatorClass() override;
    void LoadBaseInfo() override;
    std::string GetActName(TLogMsgType type) override;
    std::string GetLogMsg(TLogMsgType type) override;
    std::string ExtraCondition(const std::string& alias) override;
    bool DoFilterOrgItem(platform::TK8CacheItem& candidate) override;
    void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn) override;
    void DoCFItemChangedBeforeOpen(platform::TQELRecordSet& rs) override;
    void DoCFItemChangedAfterOpen(platform::TQELRecordSet& rs) override;
    void HandleDelete() override;
    bool CanDelItem(int tableStyle, int index) override;
    void UpdateView(bool shown) override;
    void FinalModel() override;
    void OpenUpdate() override { openEnabled_ = OpenEnabled(); }
    bool OpenActionEnabled() override {
        OpenUpdate();
        return openEnabled_;
    }

    bool IsMxOrgUnit(int32_t orgID);
    void ShowErrorMsg(const std::string& text);
    void ShowHintMsg(const std::string& text) { Hint(text); }
    std::string GetYSPCName();
    bool IsTZPC() { return Batch().TZCount > 0; }
    bool IsTZModel() const;
    void AddLineExecute();
    void DoAddLine(int index);
    void FillMasterByCFItem(platform::TQELRecordSet& rs);
    bool DoFilterXMItem(platform::TK8CacheItem& project);
    // The freeze action on the detail grid ("固定" / "取消").
    void FreezeExecute();
    std::string FreezeCaption();

private:
    TYSDetailGrid grid_;
    bool inited_ = false;
    bool openEnabled_ = false;
};

// The six actions of the splittable bills, then "增行" and "固定".
class TReportActPromulgator : public TDownKnownActPromulgator {
public:
    void DefineActions(platform::TActionItemDefiner& definer) override;
};

class TYSCF_BaseModel : public TYSCFSplitableModel {
public:
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool CanWork() override;
    std::string ExtraCondition(const std::string& alias) override;
    bool ValidateMasterItem() override;
    platform::TK8CacheItem& MasterItem() { return Master(); }
};

class TYSTZ_BaseModel : public TYSCFSplitableModel {
public:
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool CanWork() override;
    std::string ExtraCondition(const std::string& alias) override;
    bool ValidateMasterItem() override;
    platform::TK8CacheItem& MasterItem() { return Master(); }
};

// What the two split bills share (TYSCFModel, TYSTZModel).
template <class Base>
class TYSSplitBill : public Base {
public:
    void DoInit() override;
    bool CanWork() override;
    bool ValidateDetailItems() override;
    bool OpenEnabled() override;
};

// What the two entry bills share (TYSCF_PFLRModel, TYSTZ_TZLRModel).
template <class Base>
class TYSEntryBill : public Base {
public:
    void DoInit() override;
    bool IsEntryModel() const override { return true; }
    std::vector<const char*> AddLineColumns() const override { return {"ZJXZID", "ZJXZName", "ZJXZCode"}; }
    bool UniqueProjectPerBill() const override { return false; }
    bool CanWork() override;
    bool CanLoad(int32_t rowID) override;
    bool ValidateMasterItem() override;
    bool ValidateDetailItems() override;
    void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn) override;
    bool DoFilterKMItem(platform::TK8CacheItem& subject);
    bool CanAllDownKnown() override { return false; }
    void RefreshAllDownKnownStatus() override {}
    void RudeForceDeleteExecute(const std::string& text) override;
    bool OpenEnabled() override;

protected:
    // The select expression of the bill query.
    virtual std::string SelectExpression() const = 0;
};

extern template class TYSSplitBill<TYSCF_BaseModel>;
extern template class TYSSplitBill<TYSTZ_BaseModel>;
extern template class TYSEntryBill<TYSCF_BaseModel>;
extern template class TYSEntryBill<TYSTZ_BaseModel>;

class TYSCF_PFLRModel : public TYSEntryBill<TYSCF_BaseModel> {
public:
    K8_BILLMODEL(TYSCF_PFLRModel, 0x13230002, 2501);
    std::string ModelDescription() const override { return "部门预算-预算批复录入"; }

protected:
    std::string SelectExpression() const override;
};

class TYSCFModel : public TYSSplitBill<TYSCF_BaseModel> {
public:
    K8_BILLMODEL(TYSCFModel, 0x13230003, 2502);
    std::string ModelDescription() const override { return "部门预算-预算拆分录入"; }
};

class TYSTZ_TZLRModel : public TYSEntryBill<TYSTZ_BaseModel> {
public:
    K8_BILLMODEL(TYSTZ_TZLRModel, 0x13230004, 2503);
    std::string ModelDescription() const override { return "部门预算-预算调整录入"; }

protected:
    std::string SelectExpression() const override;
};

class TYSTZModel : public TYSSplitBill<TYSTZ_BaseModel> {
public:
    K8_BILLMODEL(TYSTZModel, 0x13230005, 2504);
    std::string ModelDescription() const override { return "部门预算-预算调整录入"; }
};

}  // namespace treasury_models
