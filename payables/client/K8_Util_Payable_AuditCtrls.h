// The audit console of the payables module (manager 0x2001): the bills of
// one bill type by the condition, audited and unaudited by audit type
// through the finance engine's bill audit, hung to the account and taken
// off it, with the total amount of the selected rows.
//
//     console.Login(0, thing);              // a thing of bill type 57 starts TAuditManager
//     manager.Logic()->Condition.Data.State = 2;
//     manager.StepChange(2);                // the rows of the condition
//     browser.SelectRows(1, 2);
//     manager.Audit(0x390001);              // cashier audit of the selected payments
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_Payable_Interface.h"
#include "K8_Util_Payable_DefaultView.h"
#include "K8_Util_Payable_QueryAnalyzeData.h"
#include "platform/ledgerops/audit.h"
#include "platform/ledgerops/console.h"
#include "platform/ledgerops/views.h"

namespace payables_client {

inline constexpr platform::ClassID cls_FrmPybAuditQryCnd = 0x11c20101;

// The action IDs of the audit console's commands beyond the common ones:
// the cashier and accountant entries under audit and unaudit.
enum TPybAuditAction : int32_t {
    paaAuditCashier = 0x2101,
    paaAuditAccountant = 0x2102,
    paaUnAuditCashier = 0x2103,
    paaUnAuditAccountant = 0x2104,
    paaShowBill2 = 0x833,
};

// The command list of a bill type's audit thing.
platform::TCommandDataList PybAuditCommands(int32_t billType);
// The audit type of a single-step bill type (56, 503, 504); 0 for another.
int32_t PybAuditTypeOf(int32_t billType);
// The stored column widths' key of a bill type; "" for 504 and others.
std::string PybColWidthKey(int32_t billType);
// "合计金额：" and the sum in "%12.2f".
std::string PybSelectedTotalText(double sum);

// What one selected row sends to the audit.
struct TPybAuditSymbol {
    platform::TBillSymbolData Data;
    platform::TOperationRecord Operation;
    int32_t AuditType = 0;
};

// The logic of the audit console: view data, condition, audit objects and
// the fetched rows.
class TPybAuditCtrl : public platform::TLogic {
public:
    TPybAuditCtrl();
    ~TPybAuditCtrl() override;

    payables_jobs::TPybViewData ViewData;
    payables_jobs::TPybBillQueryCondition Condition;
    TPybAuditMetaDataProvider Audit;
    platform::TRecordSetCache Cache;
    const platform::TQELTableLabel* Label = nullptr;
    platform::IQELRecordSet RecordSet;

    // The thing's bill type moves into the condition.
    void ThingChanged();
    // The head table and the default view of the thing's bill type.
    void FetchViewData();
    // Runs the bill-head query of the condition on the finance service and
    // rebuilds the cache from its rows.
    void FetchOperationData();
    // Sends the symbols to the finance engine's audit on the payables
    // service, last first.
    void SendAudit(const std::vector<TPybAuditSymbol>& list);

    bool GetLogicData(platform::TLogicData& data) override;
    platform::TQELBase* GetQueryCondition() override { return &Condition; }
};

class TPybAuditManager : public platform::TOperationManager {
public:
    K8_CLASS(TPybAuditManager, 0x11c20203);
    static int32_t DefineManagerID() { return 0x2001; }
    TPybAuditManager();
    ~TPybAuditManager() override;

    void BeginThing(int index, const platform::TThingRecord* thing) override;
    void StepChange(int step) override;
    void EndThing() override;
    void CreateActionData(platform::TCommandDataList& list) override;
    void DefineCommands(std::map<int32_t, TCommandHandler>& handlers) override;
    void RefreshGridViewHead() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    TPybAuditCtrl* Logic() const { return logic_.get(); }
    platform::IBrowser* Browser() const { return browser_; }

    // The symbols of the browser's selected rows for the audit type and
    // direction (a row whose fields cannot be read is left out).
    std::vector<TPybAuditSymbol> CreateBillList(int32_t auditType, int direction);
    void Audit(int32_t auditType);
    void UnAudit(int32_t auditType);
    // Hangs the selected rows not hung yet (or takes off the hung ones).
    void HangToAccount(bool hang);
    // The sum of the selected rows' bill amounts.
    double SelectedTotal(const std::vector<std::string>& rows) const;
    std::string ColSelectKey() const;

private:
    void QueryData();
    void Refetch();
    // Sends the chosen bills' audit and fetches again; none chosen is told.
    void SendSelected(const std::vector<TPybAuditSymbol>& list);
    void ShowBill();
    void Export();
    void Print(bool print);
    void ShowResultView();
    void DropView();
    void LoadGridInfos();
    void SaveGridInfos();
    void FilterBaseDataCursor(platform::TQELFilterEvent& e, platform::TBaseDataCursor& atom);
    void FilterSelectRowsAtom(platform::TQELFilterEvent& e, platform::TSelectRowsAtom& atom);

    std::unique_ptr<TPybAuditCtrl> logic_;
    platform::TQELClientBaseFrame* view_ = nullptr;
    platform::IBrowser* browser_ = nullptr;
};

}  // namespace payables_client
