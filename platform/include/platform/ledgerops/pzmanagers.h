// The voucher client's operation managers as the finance consoles start
// them: voucher generation (0x806), voucher templates (0x805), account
// attributes (0x801) and account groups (0x804).
//
// Voucher generation lists the bills of the thing's voucher object: the
// module's provider (named by the thing's register) gives the head table,
// the register's bill-query condition is edited on the register's
// condition screen ("查询"), and the bills the condition finds are shown.
// "生成凭证" sends the chosen bills (the selected rows, else the current one)
// to the voucher service, which makes their vouchers; "删除凭证" removes
// them; the list is read again after each.
//
// The other three show what the voucher service keeps for the console's
// object (its templates, its account groups) or the accounts of the ledger
// with their voucher attributes, as text in the console; their only command
// is "关闭".
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ledgerops/condition.h"
#include "platform/ledgerops/console.h"
#include "platform/ledgerops/views.h"

namespace platform {

class IBrowser;
class TQELTableLabel;

enum : int32_t { CR_CommandData_CreatePz = 0x850, CR_CommandData_UnCreatePz = 0x851 };

// The logic of the voucher-generation list.
class TCreatePzListLogic : public TLogic {
public:
    TBillViewData ViewData;
    TRecordSetCache Cache;
    const TQELTableLabel* Label = nullptr;
    std::unique_ptr<TQueryCondition> Condition;

    // The head table and the condition of the thing's object; raises
    // EQELException when the register names no provider or condition.
    void Prepare();
    // Reads the bills the condition finds.
    void Fetch();
    TQELBase* GetQueryCondition() override { return Condition.get(); }
    bool GetLogicData(TLogicData& data) override;
};

class TCreatePzManager : public TOperationManager {
public:
    K8_CLASS(TCreatePzManager, 0x12500610);
    static int32_t DefineManagerID() { return 0x806; }
    ~TCreatePzManager() override;

    void BeginThing(int index, const TThingRecord* thing) override;
    void StepChange(int step) override;
    void EndThing() override;
    void CreateActionData(TCommandDataList& list) override;
    void DefineCommands(std::map<int32_t, TCommandHandler>& handlers) override;

    TCreatePzListLogic* Logic() const { return logic_.get(); }
    IBrowser* Browser() const { return browser_; }

private:
    void QueryData();
    void CreateOrRemove(bool create);
    void ShowList();
    void DropView();

    std::unique_ptr<TCreatePzListLogic> logic_;
    TQELClientBaseFrame* view_ = nullptr;
    IBrowser* browser_ = nullptr;
};

// Templates (0x805), account attributes (0x801) and account groups (0x804).
class TPzSetupManager : public TOperationManager {
public:
    K8_CLASS(TPzSetupManager, 0x12500611);
    void BeginThing(int index, const TThingRecord* thing) override;
    void CreateActionData(TCommandDataList& list) override;
    void DefineCommands(std::map<int32_t, TCommandHandler>& handlers) override;
    // What the console shows for the thing.
    std::string Text() const;
};
class TPzTemplateManager : public TPzSetupManager {
public:
    K8_CLASS(TPzTemplateManager, 0x12500612);
    static int32_t DefineManagerID() { return 0x805; }
};
class TKmGroupManager : public TPzSetupManager {
public:
    K8_CLASS(TKmGroupManager, 0x12500613);
    static int32_t DefineManagerID() { return 0x804; }
};
class TKmAttributeManager : public TPzSetupManager {
public:
    K8_CLASS(TKmAttributeManager, 0x12500614);
    static int32_t DefineManagerID() { return 0x801; }
};

}  // namespace platform
