// The receivables consoles: bill processing (audit, voucher generation,
// cancel-against-verify), voucher templates and customer management
// (ageing), their constant things, and the base of the module's console
// logic classes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ledgerops/console.h"
#include "platform/ledgerops/views.h"

namespace platform {
class TK8UIContext;
class TQELDBTableLabel;
}

namespace platform {
class TK8QAlysPrinter;
}

namespace receivables_client {

extern const platform::TThingRecord CR_Thing_Receivables_PzTemplate;
extern const platform::TThingRecord CR_Thing_Receivables_Audit;
extern const platform::TThingRecord CR_Thing_Receivables_AuditForReceivableBill;
extern const platform::TThingRecord CR_Thing_Receivables_AuditForReceivedBill;
extern const platform::TThingRecord CR_Thing_Receivables_AuditForRefundmentBill;
extern const platform::TThingRecord CR_Thing_Receivables_CreatePz;
extern const platform::TThingRecord CR_Thing_Receivables_MiddlePz;
extern const platform::TThingRecord CR_Thing_Receivables_CAV;
extern const platform::TThingRecord CR_Thing_Receivables_CAVForGathering;
extern const platform::TThingRecord CR_Thing_Receivables_CAVForRefundment;
extern const platform::TThingRecord CR_Receivables_Thing_DunLetterTemplate;
extern const platform::TThingRecord CR_Receivables_Thing_DunLetterTemplateOfCommon;
extern const platform::TThingRecord CR_Receivables_Thing_CreateDunLetter;
extern const platform::TThingRecord CR_Receivables_Thing_DunLetterManage;
extern const platform::TThingRecord CR_Receivables_Thing_ConsolidateClient;
extern const platform::TThingRecord CR_Receivables_Thing_ZlAnalyze;

extern const platform::TConsoleSeting CR_ConsoleSeting_ClientManage;

// The receivables module's own context (its service's).
platform::TK8UIContext& RcvModuleContext();

// Frees a frame a manager showed in its console (or in a window of its own)
// and forgets it; a frame that went with a closed console is only forgotten.
void FreeShownFrame(platform::TQELClientBaseFrame*& frame, platform::TConsoleManager* console);
// Whether a frame shown by a manager is still open (a console the user
// closed took its frames with it).
bool ShownFrameIsOpen(const platform::TQELClientBaseFrame* frame, platform::TConsoleManager* console);
// Saves the grid to a workbook the user names ("Excel文件|*.xls|所有文件|*.*");
// nothing when the user cancels.
void ExportGridToXls(platform::TK8GridView& grid);
// Prints the grid (or shows its preview) with empty cells left empty; prepare
// adds the title, header and footer lines.
void PrintGrid(platform::TK8GridView& grid, bool print, std::function<void(platform::TK8QAlysPrinter&)> prepare);
// The OK and Cancel buttons of a condition dialog run its actions.
void BindConditionButtons(platform::TConditionFrame& frame, platform::TButton& ok, platform::TButton& cancel);

// Bill processing; refused until the module is started for use.
class TBillProcessManager : public platform::TConsoleManager {
public:
    TBillProcessManager();
    void CreateThingList(std::vector<platform::TThingRecord>& list) override;
    platform::TOperationManager* Login(int index, const platform::TThingRecord& thing) override;
};

// Voucher templates; open before the start of use too.
class TBaseSetupManager : public platform::TConsoleManager {
public:
    TBaseSetupManager();
    void CreateThingList(std::vector<platform::TThingRecord>& list) override;
};

// Customer management; refused until the module is started for use.
class TClientManager : public platform::TConsoleManager {
public:
    TClientManager();
    void CreateThingList(std::vector<platform::TThingRecord>& list) override;
    platform::TOperationManager* Login(int index, const platform::TThingRecord& thing) override;
};

// The base of the module's console logic: the module's tables, each taken
// from the module context on first use and kept.
class TReceivablesLogic : public platform::TLogic {
public:
    const platform::TQELDBTableLabel& GetReceivablesBillMainTable() { return Label(0, 0x10303); }
    const platform::TQELDBTableLabel& GetReceivablesBillDetailTable() { return Label(1, 0x10304); }
    const platform::TQELDBTableLabel& GetReceivedBillMainTable() { return Label(2, 0x10306); }
    const platform::TQELDBTableLabel& GetReceivedBillDetailTable() { return Label(3, 0x10307); }
    const platform::TQELDBTableLabel& GetBalanceTable() { return Label(4, 0x10308); }

private:
    const platform::TQELDBTableLabel& Label(int slot, uint32_t tableID);
    const platform::TQELDBTableLabel* labels_[5] = {};
};

}  // namespace receivables_client
