// Purchase requisitions (申购单): the common model of the requisition kinds,
// the department, stock and kitchen kinds, the stock warning of the stock
// kind and the script operations the approval workflow calls.
//
// A requisition line enters the purchasing pipeline: entered (state 0),
// submitted (1), approved by its department (2), completed by the workflow
// (3) or voided (-1). Until it is completed it counts as stock on its way
// to its store, which is what the stock warning adds up:
//
//     auto rows = KCWarnRows(context, storeID, {10, 11, 10}, billID);
//     TKCWarnMessages msgs = KCWarnMessages(rows, {{10, 5}, {11, 2}});
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Util_BM_BaseD.h"
#include "platform/scriptpack/objectwrapper.h"

namespace platform {
class TK8UIContext;
}

namespace purchase_client {

// Bill states of the bill-business family.
inline constexpr uint8_t kBillNew = 1, kBillEditing = 2;

// The common-goods selection dialog and the kitchen template option.
inline constexpr uint32_t cls_CommUseWPSelFrame = 0x12020055;
inline constexpr int32_t CFTemplateInfoType = 1280;
inline constexpr const char* CFTemplateKey = "ColWidthCode_JXC_SQD_CF";

class TK8JXCBM_SQD : public TK8JXCBM_BaseD {
public:
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool BeforeSave() override;
    bool BillCanModify() override;
    bool BillCanDelete() override;
    bool AuditBill(bool audit) override;
    bool CheckIsAudit(bool all) override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;

    // The unit price of the latest confirmed acceptance line of the goods; 0 when none.
    double GetLastPrice(int32_t goodsID);
    // The requested quantity must be above 0 ("申购数量必须大于零！").
    bool CheckBodyItemIsOK(platform::TK8CacheItem& line);
    // The workflow's cancel: head and lines -1, saved; false when the bill
    // cannot be put into edit.
    bool BillCancel();
    // The workflow's completion: head 1, lines 3 with today, the user and the
    // approved quantity (the requested one when none is set), sent to the
    // service; true.
    bool BillComplete();

    void ActionConfirmBill(platform::TQELUIActionInfo& info, int mode);
    void ActionBudgetQ(platform::TQELUIActionInfo& info, int mode);
    void ActionWPKCQuery(platform::TQELUIActionInfo& info, int mode);
    void ActionLoadLowKCWP(platform::TQELUIActionInfo& info, int mode);
    void ActionCommUseWPSel(platform::TQELUIActionInfo& info, int mode);

    // The bill model's mode value: the requisition screens open bills in
    // mode 1; the stock warning runs only then.
    int32_t ModeValue = 1;

protected:
    void InitModel() override;
    // Submits: the question, then submitted flag 1, lines 1, forced save.
    bool Submit(const std::string& question);
    // Removes every line and adds one per row (goods, code, name, model,
    // unit name, requested quantity), asking first when the bill has lines.
    bool ReplaceLines(const std::vector<std::vector<platform::Variant>>& rows);
    platform::TK8CacheItem& Head() const { return *GetMasterCacheItem(); }
    int32_t HeadInt(int16_t column) const;
    void RemoveAllLines();

    bool skipQtyCheck_ = false;
    bool wzfd_ = false;
};

// Department requisition.
class TK8JXCBM_SQD_BM : public TK8JXCBM_SQD {
public:
    K8_BILLMODEL(TK8JXCBM_SQD_BM, 0x12020010, 0x1002);
    std::string ModelDescription() const override { return "进销存采购-部门申购单"; }
    int64_t GetBillModifyResID() override { return 0x6031; }
    int GetHelpContext() const override { return 10010100; }
    void AfterAdd() override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
};

// One goods item of the stock warning as the statement answers it.
struct TKCWarnRow {
    int32_t WPID = 0;
    std::string Name;
    double SumQty = 0, YEQty = 0, YEInQty_U = 0, YEOutQty_U = 0, MaxQty = 0, MinQty = 0, SafeQty = 0;
};
// The statement of the stock warning for the store and the goods list; the
// lines of bill billID (0: none stored) are left out of the incoming stock.
std::string KCWarnSQL(int32_t storeID, const std::string& goodsList, int32_t billID);
std::vector<TKCWarnRow> KCWarnRows(platform::TK8UIContext& context, int32_t storeID,
                                   const std::vector<int32_t>& goods, int32_t billID);
struct TKCWarnMessages {
    std::string Errors, Warnings;
};
// Errors and warnings for the rows against the bill's requested quantities by goods.
TKCWarnMessages KCWarnMessages(const std::vector<TKCWarnRow>& rows, const std::map<int32_t, double>& requested);

// Stock requisition, with its stock warning.
class TK8JXCBM_SQD_KC : public TK8JXCBM_SQD {
public:
    K8_BILLMODEL(TK8JXCBM_SQD_KC, 0x12020016, 0x1009);
    std::string ModelDescription() const override { return "进销存采购-库房申购单"; }
    int64_t GetBillModifyResID() override { return 0x6050; }
    int GetHelpContext() const override { return 10010200; }
    void AfterAdd() override;
    void CustomizeModel() override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    void FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    bool BeforeSave() override;
    // The stock warning: true lets the save go on.
    bool DoKCWarnCheck();
    bool IsConsoleApp = false;

private:
    bool kcwpNeedFilter_ = false;
    bool kcWZFD_ = false;
};

// Kitchen requisition: starts from the stored kitchen template.
class TK8JXCBM_SQD_CF : public TK8JXCBM_SQD_BM {
public:
    K8_BILLMODEL(TK8JXCBM_SQD_CF, 0x12020017, 0x100A);
    std::string ModelDescription() const override { return "进销存采购-厨房申购单"; }
    int64_t GetBillModifyResID() override { return 0x6040; }
    void AfterAdd() override;
    bool BeforeSave() override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    // Lines from the template: entries that are no numbers or name goods no
    // longer known are dropped.
    void LoadSubDataTemplate();
};

// The internal purchase bill: submitted like a requisition, with no
// requisition checks; its goods and state fields have the requisition
// lines' column identifiers.
class TK8JXCBM_Internal_SQD : public TK8JXCBM_BaseD {
public:
    K8_BILLMODEL(TK8JXCBM_Internal_SQD, 0x12020035, 0x100B);
    std::string ModelDescription() const override { return "进销存采购-采购单"; }
    int64_t GetBillModifyResID() override { return 0x6045; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void AfterAdd() override;
    bool BillCanModify() override;
    bool BillCanDelete() override;
    bool CheckIsAudit(bool all) override;
    bool AuditBill(bool audit) override;
};

// The common-goods templates ("常用物品维护"): a template belongs either to
// a store or to a department, so picking one clears the other.
class TK8JXCCGCommUseWPModel : public platform::TBizBillModel {
public:
    K8_BILLMODEL(TK8JXCCGCommUseWPModel, 0x12020053, 0x12020054);
    std::string ModelDescription() const override { return "常用物品维护"; }
    uint32_t GetDefaultSvcID() const override { return 0x12010000; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    std::unique_ptr<platform::TCustomFieldTracer> DefineFieldTracerClass() override;
};

class TK8JXCCGCommUseWPFildTracer : public platform::TCustomFieldTracer {
public:
    using TCustomFieldTracer::TCustomFieldTracer;
    void MasterCCSAfterQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom) override;
};

// The requisition's operations published to the workflow's scripts.
class TK8JXCObjWrapper : public platform::scriptpack::TCustomObjectWrapper {
public:
    const std::type_info& GetObjClass() const override { return typeid(TK8JXCBM_SQD); }
    void DefineClass(platform::scriptpack::TScriptClass& cls) override;
    void CallMethod(const platform::scriptpack::TScriptInstance& instance, const std::type_info& cls,
                    const std::string& name, const platform::scriptpack::TScriptArgs& args,
                    platform::Variant& result) override;
};

}  // namespace purchase_client
