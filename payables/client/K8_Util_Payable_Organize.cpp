/*
 * Builds the entry lists of the two payables consoles, registers the start-of-use and month-end
 * managers, and exports or prints a console's grid. The lists mix constant headings with entries
 * made from the bill types that the audit and voucher providers report, so a bill type added there
 * shows up here by itself. Position carries meaning: a heading is pushed first and its
 * second-level entries directly after it. Bill processing can be listed at any time, but its
 * entries open only once the module is started.
 */
#include "K8_Util_Payable_Organize.h"

#include <exception>

#include "K8_Util_Payable_Interface.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

#include "platform/sheet/gridsheet.h"
#include "platform/sheet/printjob.h"
#include "platform/screens/gridview.h"
#include "platform/analysis/gridtools.h"

namespace payables_client {

// Nothing is written when the user cancels the dialog.
void ExportPybGrid(platform::TK8GridView& grid) {
    platform::TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options = platform::ofPathMustExist;
    if (dialog.Execute()) platform::SaveGridToXls(grid, dialog.FileName);
}

void PrintPybGrid(platform::TK8GridView& grid, bool print, std::function<void(platform::TK8QAlysPrinter&)> prepare) {
    platform::TK8QAlysPrinter printer(platform::GridToSheet(grid));
    printer.SetFillNull(false);
    // The callback has to be in place before either call below, since both produce the pages.
    printer.OnPreparePrint = std::move(prepare);
    if (print)
        printer.GridPrintNoSetUp();
    else
        printer.GridPrintView();
}

// Things: service, caption, object, template, bill type, manager, model
// class, three reserved words, second-level flag, runnable flag.
const platform::TThingRecord CR_Thing_Payable_PzTemplate = {0, "凭证模板", 0, 0, 0, 0x805, 0, 0, 0, 0, 0, 0, {}};
const platform::TThingRecord CR_Thing_Payable_Audit = {0, "审核", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}};
const platform::TThingRecord CR_Thing_Payable_CreatePz = {0, "凭证生成", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}};
const platform::TThingRecord CR_Thing_Payable_MiddlePz = {0, "中间凭证库", 0, 0, 0, 0x2006, 0, 0, 0, 0, 0, 1, {}};
// A plain heading: it has no manager and is not runnable. The second-level entry for 0x2002 is
// pushed right after it.
const platform::TThingRecord CR_Thing_Payable_CAV = {0, "事后核销", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}};
const platform::TThingRecord CR_Thing_Payable_CAVForPayment = {0, "付款核销", 0, 0, 0, 0x2002, 0, 0, 0, 0, 1, 1, {}};
const platform::TThingRecord CR_Thing_Payable_ZlAnalyze = {0, "账龄分析", 0, 0, 0, 0x2005, 0, 0, 0, 0, 0, 1, {}};
// The manager numbers here and in the month-end record must equal what the DefineManagerID methods
// of the two managers return, 0x2003 and 0x2004.
const platform::TThingRecord CR_Thing_Payable_ActivateSystem = {0, "启用", 0, 0, 0, 0x2003, 0, 0, 0, 0, 0, 0, {}};
const platform::TThingRecord CR_Thing_Payable_EOM = {0, "月结", 0, 0, 0, 0x2004, 0, 0, 0, 0, 0, 0, {}};

namespace {

// The lambda runs while this file's statics are initialised, so both managers are registered
// without an explicit call. The flag only gives that call a place to stand.
[[maybe_unused]] const bool kPybManagersRegistered = [] {
    platform::RegistToDictionary<TPybActivateSystemManager>();
    platform::RegistToDictionary<TPybEOMManager>();
    return true;
}();

}  // namespace

platform::TK8UIContext& TPybEOMManager::PeriodContext() { return PybModuleContext(); }

// ---- bill processing

void TBillProcessManager::CreateThingList(std::vector<platform::TThingRecord>& list) {
    // The list is rebuilt from empty, so a repeated call does not double the entries.
    list.clear();
    list.push_back(CR_Thing_Payable_Audit);
    TPybAuditMetaDataProvider audit(&PybModuleContext());
    audit.CreateAuditObjectList();
    for (const TAuditObject& object : audit.AuditObjects()) {
        // The try block covers a single object, and the push is its last step: a failure drops
        // that entry whole and the loop goes on.
        try {
            platform::TThingRecord thing;
            thing.Service = PayablesServiceID;
            thing.ObjectID = object.ID;
            // An audit object's ID is its bill type, so 57 fills both fields.
            thing.BillType = object.ID;
            thing.Caption = object.Name;
            thing.Level = 1;
            thing.Runnable = 1;
            thing.ManagerID = PybAuditManagerID;
            list.push_back(thing);
        } catch (const std::exception&) {
            // A thing that cannot be filled is left out.
        }
    }
    list.push_back(CR_Thing_Payable_CreatePz);
    TPybCreatePzDataProvider provider(&PybModuleContext());
    // Called between two headings so that the voucher entries land under the one just pushed.
    AddCreatePzThings(list, provider, CR_CPRegister_Payable, PayablesServiceID);
    list.push_back(CR_Thing_Payable_CAV);
    list.push_back(CR_Thing_Payable_CAVForPayment);
    list.push_back(CR_Thing_Payable_ZlAnalyze);
}

platform::TOperationManager* TBillProcessManager::Login(int index, const platform::TThingRecord& thing) {
    // The check sits at login rather than in the list, so the entries stay visible before the
    // start of use; the null answer means no manager was opened.
    if (!PybModuleContext().IsSvcStarted()) {
        platform::K8MsgHint("应付系统还没有启用,不能执行单据处理的相关操作!");
        return nullptr;
    }
    return TConsoleManager::Login(index, thing);
}

// ---- voucher templates

void TBaseSetupManager::CreateThingList(std::vector<platform::TThingRecord>& list) {
    list.clear();
    list.push_back(CR_Thing_Payable_PzTemplate);
    TPybCreatePzDataProvider provider(&PybModuleContext());
    const platform::TCreatePzObjectList& objects = provider.CreatePzObjectList();
    for (int i = 0; i < objects.Count(); ++i) {
        platform::TThingRecord thing;
        thing.Service = PayablesServiceID;
        thing.ObjectID = objects.Items(i).Data.ObjectID;
        thing.Caption = objects.Items(i).Data.Name;
        thing.Level = 1;
        thing.Runnable = 1;
        // The same manager number as in the heading's record; the two have to change together.
        thing.ManagerID = 0x805;
        thing.Register = CR_CPRegister_Payable;
        list.push_back(thing);
    }
}

}  // namespace payables_client
