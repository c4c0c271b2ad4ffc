// The audit console of the receivables module (manager 0x1801): the
// receivables bills, receipts or refunds of a condition, audited and
// unaudited at the levels their bill type has.
//
//     console.Login(0, CR_Thing_Receivables_AuditForReceivedBill);   // starts TAuditManager
//     console.ExecuteCommand(0x801);                                 // condition dialog, then the rows
//     browser.SelectRows(1, 2);
//     console.ExecuteCommand(0x2066);                                // cashier audit of the selected receipts
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_Receivables_Organize.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/console.h"
#include "platform/ledgerops/views.h"

namespace platform {
class TK8QAlysPrinter;
}

namespace receivables_client {

inline constexpr platform::ClassID cls_FrmAuditQryCnd = 0x11820066;

// Action IDs of the audit commands.
enum TRcvAuditAction : int32_t {
    raAuditAccountant = 0x2065,
    raAuditCashier = 0x2066,
    raAudit = 0x2067,
    raAuditSupervisor = 0x2068,
    raUnAuditAccountant = 0x2069,
    raUnAuditCashier = 0x206a,
    raUnAudit = 0x206b,
    raUnAuditSupervisor = 0x206c,
    raShowBill2 = 0x833,
};

// The bill table of a console bill type (37, 39, 41); 0 for any other.
uint32_t AuditTableOfBillType(int32_t billType);
// The flag column an audit level sets on a bill type; nullptr when the
// level does not apply to it.
const char* AuditFlagOf(int32_t billType, int level);
// Whether the audit command of a level is open for a bill type.
bool AuditLevelEnabled(int32_t billType, int level);

// The logic of the audit console: view data, condition and fetched rows.
class TAuditCtrl : public TReceivablesLogic {
public:
    TAuditCtrl();
    ~TAuditCtrl() override;

    platform::receivables_jobs::TReceivalbesViewData ViewData;
    platform::receivables_jobs::TRcvBillQueryBillCondition Condition;
    platform::TRecordSetCache Cache;
    const platform::TQELTableLabel* Label = nullptr;
    platform::IQELRecordSet RecordSet;

    // The label, the visitor and the default view of the thing's bill type.
    void FetchViewData();
    // Runs the bill-head query of the condition on the finance service and
    // rebuilds the cache from its rows.
    void FetchOperationData();
    // Sends the bills to the receivables service at a level and direction.
    void Audit(int level, int direction, const std::vector<platform::TBillSymbolData>& bills);

    bool GetLogicData(platform::TLogicData& data) override;
    platform::TQELBase* GetQueryCondition() override { return &Condition; }
};

class TAuditManager : public platform::TOperationManager {
public:
    K8_CLASS(TAuditManager, 0x11820401);
    static int32_t DefineManagerID() { return 0x1801; }
    TAuditManager();
    ~TAuditManager() override;

    void BeginThing(int index, const platform::TThingRecord* thing) override;
    void StepChange(int step) override;
    void EndThing() override;
    void CreateActionData(platform::TCommandDataList& list) override;
    void DefineCommands(std::map<int32_t, TCommandHandler>& handlers) override;
    void RefreshGridViewHead() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    TAuditCtrl* Logic() const { return logic_.get(); }
    platform::IBrowser* Browser() const { return browser_; }

    // The bills of the browser's selected rows that a level and direction
    // take (a row whose fields cannot be read is left out).
    std::vector<platform::TBillSymbolData> FillBillList(int level, int direction);
    // The title lines of the printed list.
    void WhenPrint(platform::TK8QAlysPrinter& printer);
    std::string ColSelectKey() const;
    std::string ColWidthKey() const;

private:
    void QueryData();
    void DoAudit(int level, int direction);
    void ShowBill();
    void Export();
    void Print(bool print);
    void ShowResultView();
    void DropView();
    void LoadGridInfos();
    void SaveGridInfos();
    void FilterBaseDataCursor(platform::TQELFilterEvent& e, platform::TBaseDataCursor& atom);

    std::unique_ptr<TAuditCtrl> logic_;
    platform::TQELClientBaseFrame* view_ = nullptr;
    platform::IBrowser* browser_ = nullptr;
    platform::TSingleViewManager views_;
};

}  // namespace receivables_client
