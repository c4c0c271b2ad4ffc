// The payables consoles: bill processing (audit by bill type, voucher
// generation, cancel-against-verify, ageing) and voucher templates, their
// constant things, and the start-of-use and month-end managers the module
// runs through the platform's.
#pragma once

#include <functional>
#include <vector>

#include "platform/ledgerops/console.h"

namespace platform {
class TK8GridView;
class TK8QAlysPrinter;
}

namespace payables_client {

// The grid of a console saved as a workbook the user names.
void ExportPybGrid(platform::TK8GridView& grid);
// The grid printed (or previewed) with the lines prepare adds.
void PrintPybGrid(platform::TK8GridView& grid, bool print, std::function<void(platform::TK8QAlysPrinter&)> prepare);

extern const platform::TThingRecord CR_Thing_Payable_PzTemplate;
extern const platform::TThingRecord CR_Thing_Payable_Audit;
extern const platform::TThingRecord CR_Thing_Payable_CreatePz;
extern const platform::TThingRecord CR_Thing_Payable_MiddlePz;
extern const platform::TThingRecord CR_Thing_Payable_CAV;
extern const platform::TThingRecord CR_Thing_Payable_CAVForPayment;
extern const platform::TThingRecord CR_Thing_Payable_ZlAnalyze;
extern const platform::TThingRecord CR_Thing_Payable_ActivateSystem;
extern const platform::TThingRecord CR_Thing_Payable_EOM;

// Operation managers of the payables client.
inline constexpr int32_t PybAuditManagerID = 0x2001;

// Bill processing; refused until the module is started for use.
class TBillProcessManager : public platform::TConsoleManager {
public:
    TBillProcessManager() { ConsoleFrameID = platform::cls_ConsoleFrame; }
    void CreateThingList(std::vector<platform::TThingRecord>& list) override;
    platform::TOperationManager* Login(int index, const platform::TThingRecord& thing) override;
};

// Voucher templates; open before the start of use too.
class TBaseSetupManager : public platform::TConsoleManager {
public:
    TBaseSetupManager() { ConsoleFrameID = platform::cls_ConsoleFrame; }
    void CreateThingList(std::vector<platform::TThingRecord>& list) override;
};

// The platform's start of use for the payables module.
class TPybActivateSystemManager : public platform::TActivateSystemManager {
public:
    K8_CLASS(TPybActivateSystemManager, 0x11c20201);
    static int32_t DefineManagerID() { return 0x2003; }
};

// The platform's month end for the payables module.
class TPybEOMManager : public platform::TEOMManager {
public:
    K8_CLASS(TPybEOMManager, 0x11c20202);
    static int32_t DefineManagerID() { return 0x2004; }
    bool CheckRelationSvc() override { return true; }
    // The payables module's own year and period.
    platform::TK8UIContext& PeriodContext() override;
};

}  // namespace payables_client
