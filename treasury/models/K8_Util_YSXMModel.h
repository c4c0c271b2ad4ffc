// Budget projects (JC_YSXM) and balance projects (JC_JYXM) edited as
// single-row bills: a new project gets its ten-character code (three
// characters of the unit code, two year digits, two digits of the unit's
// number, a three-digit sequence), defaults, consistent summary-flag,
// summary-name, subject and unit fields, lookups and a bill list kept to
// the login unit's branch, protection of projects in use, and the project's
// texts (TextView opens the project-text frame).
//
// The project texts are four bills of their own, one head row per project
// (TYSXMBaseModel and its four models): opened with TXMFilter, operated with
// TYSLRBillOpNotifyFilter, exported to word-processor documents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_BMYS_Filter.h"
#include "platform/billdesign/billformula.h"
#include "platform/billdesign/bizmodel.h"

namespace treasury_models {

inline constexpr platform::ClassID kXMInfoBrowseFrameID = 0x13220059;  // the project-text frame

class TYSXMModel : public platform::TBizBillModel {
public:
    K8_BILLMODEL(TYSXMModel, 0x13230010, 2528);
    std::string ModelDescription() const override { return "预算项目—项目基本信息录入模型"; }
    uint32_t GetDefaultSvcID() const override { return 0x13210001; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 0;
        return true;
    }

    int32_t Year = 0;         // the budget (balance) year
    std::string OrgCode;      // the login unit's code
    std::string Caption;      // the owner frame's caption
    int ReferenceType = 255;  // how the bill was opened: 255 without a reference

    // ---- what differs between budget and balance projects
    virtual bool IsBalance() const { return false; }
    virtual const char* CodeTable() const { return "jc_ysxm"; }
    virtual const char* YearColumn() const { return "ysnd"; }

    // The next free code for the project's unit; false (code empty) when the
    // unit has no code of six characters; raises when 1 to 100 are used.
    bool BuildCode(std::string& code);
    // The two digits of a unit number (characters 4 to 6 of its code).
    static std::string UnitDigits(int unitNumber);
    // The smallest number from 1 to 100 not in used; 0 when none is free.
    static int SmallestFree(const std::vector<int>& used);
    // Full-width brackets, 、 for both commas, “ for the double quote.
    static std::string NormaliseName(const std::string& name);

    void SetOrgCode();
    void ValueChange(platform::TK8CtrlColumnSet& cs);
    void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn);
    void AfterQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom);
    bool DoFilterHZBSItem(const platform::TK8CacheItem& flag);
    bool DoFilterHZMCItem(const platform::TK8CacheItem& name);
    bool DoFilterOrgItem(const platform::TK8CacheItem& org);
    bool DoFilterSNXMItem(const platform::TK8CacheItem& candidate);
    void CaseFilter(const std::string& prefix, std::string& condition);
    // The check job: the message why the project may not go ("" when it may).
    std::string InUseMessage();
    void TextView();
    void ImPortXM() {}

    // ---- hooks
    void CustomizeModel() override;
    void DoInitialize() override;
    void DoFinalize() override;
    void DoAdded() override;
    bool CanSave() override;
    void DoSaved() override;
    bool CanDelete() override;
    void HandleDelete() override;
    void DoDeleted() override;
    void DoStateChanged() override;
    void UpdateView(bool shown) override;
    std::string GetBrowseFilter(const std::string& alias) override;
    std::unique_ptr<platform::TActPromulgator> DefineActPromulgatorClass() override;

private:
    std::vector<int> handles_;
    std::string deletedName_;
};

class TJYXMModel : public TYSXMModel {
public:
    K8_BILLMODEL(TJYXMModel, 0x13230041, 2551);
    std::string ModelDescription() const override { return "结余项目—项目基本信息录入模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool IsBalance() const override { return true; }
    const char* CodeTable() const override { return "jc_jyxm"; }
    const char* YearColumn() const override { return "jynd"; }
};

// Action IDs of the project actions.
enum TYSXMActionID : int { xaText = 2651, xaImport = 2652 };

// "文本" and "导入" after the platform's actions.
class TYSXMActPromulgator : public platform::TActPromulgator {
public:
    void DefineActions(platform::TActionItemDefiner& definer) override;
};

// ---- project texts ----------------------------------------------------------------------------------

// The designed cells' function "GetBlobStr(FieldName)": a head field's
// stored rich text as plain text.
class TYSXMBaseModel;
class TXMWBFuntion : public platform::TFunctions {
public:
    explicit TXMWBFuntion(TYSXMBaseModel& model) : model_(model) {}
    void InitFunctions() override;

private:
    TYSXMBaseModel& model_;
};

class TYSXMBaseModel : public platform::TBizBillModel {
public:
    K8_BILLMODEL(TYSXMBaseModel, 0x13230015, 2527);
    std::string ModelDescription() const override { return "预算项目—项目文本信息录入基类模型"; }
    uint32_t GetDefaultSvcID() const override { return 0x13210001; }

    int32_t XMID = 0;                  // the current project
    TXMWBFuntion* Functions = nullptr;  // registered with the tracer (owned there)

    // The most detail rows the bill takes (0: no limit).
    virtual int MaxRows() const { return 0; }
    virtual void SetXMBaseInfo(platform::TK8CacheItem& project);
    virtual void SetXMInfo(platform::TK8CacheItem& project) { (void)project; }
    virtual bool ToWord(const std::string& folder, std::string* reason = nullptr) {
        (void)folder; (void)reason;
        return true;
    }

    std::string GetXMName();
    std::string GetBlobStr(const std::string& fieldName);
    platform::IBillStyle& GetBillStyle() { return *this; }

    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void FilterYSXM(platform::TQELFilterEvent& e, treasury_jobs::TXMFilter& atom);
    void FilterXMBillOpNotify(platform::TQELFilterEvent& e, treasury_jobs::TYSLRBillOpNotifyFilter& atom);

    void DoInitialize() override;
    void DoAdded() override;
    void DoSaved() override;
    bool CanAddItem(int tableStyle, int index) override;

protected:
    // The project's row (nullptr when absent).
    platform::TK8CacheItem* Project();
};

class TXMSBModel : public TYSXMBaseModel {
public:
    K8_BILLMODEL(TXMSBModel, 0x13230018, 2530);
    std::string ModelDescription() const override { return "预算项目—项目申报模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override { relation = 1; return true; }
    int MaxRows() const override { return 12; }
    void SetXMBaseInfo(platform::TK8CacheItem& project) override;
    bool ToWord(const std::string& folder, std::string* reason = nullptr) override;
};

class TXMZCMXModel : public TYSXMBaseModel {
public:
    K8_BILLMODEL(TXMZCMXModel, 0x13230016, 2529);
    std::string ModelDescription() const override { return "预算项目—项目支出明细文本模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override { relation = 1; return true; }
    int MaxRows() const override { return 13; }
    void SetXMInfo(platform::TK8CacheItem& project) override;
    void SetData(platform::TK8CacheItem& project);
    bool ToWord(const std::string& folder, std::string* reason = nullptr) override;
};

class TXMPSModel : public TYSXMBaseModel {
public:
    K8_BILLMODEL(TXMPSModel, 0x13230019, 2532);
    std::string ModelDescription() const override { return "预算项目—项目评审报告模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override { relation = 1; return true; }
    int MaxRows() const override { return 11; }
    void SetXMBaseInfo(platform::TK8CacheItem& project) override;
    bool ToWord(const std::string& folder, std::string* reason = nullptr) override;
};

class TXMKXXBGModel : public TYSXMBaseModel {
public:
    K8_BILLMODEL(TXMKXXBGModel, 0x13230035, 2540);
    std::string ModelDescription() const override { return "预算项目—项目可行性报告模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override { relation = 0; return true; }
    bool ToWord(const std::string& folder, std::string* reason = nullptr) override;
};

}  // namespace treasury_models
