/*
 * Supplies the receivables consoles with their entries and guards two of them against use before
 * the receivables service is started. Each CreateThingList fills a list in display order, a
 * heading followed by its second-level entries, and Login opens an entry through the base console.
 * Context, voucher objects and table labels are reached through RcvModuleContext. The free
 * functions serve the screens: they close or look up a shown frame, export and print grids, and
 * bind condition buttons.
 */
#include "K8_Util_Receivables_Organize.h"

#include "K8_Util_Receivables_Interface.h"
#include "platform/core/filter.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/printjob.h"

namespace receivables_client {

// Things: service, caption, object, template, bill type, manager, model
// class, three reserved words, second-level flag, runnable flag.
const platform::TThingRecord CR_Thing_Receivables_PzTemplate = {0, "凭证模板", 0, 0, 0, 0x805, 0, 0, 0, 0, 0, 0, {}};
// A heading has 0 in both the second-level and the runnable flag; the three bill entries below
// have 1 in both and differ in caption and bill type.
const platform::TThingRecord CR_Thing_Receivables_Audit = {0, "审核", 0, 0, 0, 0x1801, 0, 0, 0, 0, 0, 0, {}};
const platform::TThingRecord CR_Thing_Receivables_AuditForReceivableBill = {0, "应收款单", 0, 0, 37, 0x1801,
                                                                            0, 0, 0, 0, 1, 1, {}};
const platform::TThingRecord CR_Thing_Receivables_AuditForReceivedBill = {0, "收款单", 0, 0, 39, 0x1801,
                                                                          0, 0, 0, 0, 1, 1, {}};
const platform::TThingRecord CR_Thing_Receivables_AuditForRefundmentBill = {0, "退款单", 0, 0, 41, 0x1801,
                                                                            0, 0, 0, 0, 1, 1, {}};
const platform::TThingRecord CR_Thing_Receivables_CreatePz = {0, "凭证生成", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}};
const platform::TThingRecord CR_Thing_Receivables_MiddlePz = {0, "中间凭证库", 0, 0, 0, 0x807, 0, 0, 0, 0, 0, 1, {}};
const platform::TThingRecord CR_Thing_Receivables_CAV = {0, "事后核销", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}};
const platform::TThingRecord CR_Thing_Receivables_CAVForGathering = {0, "收款核销", 0, 0, 0, 0x1802,
                                                                     0, 0, 0, 0, 1, 1, {}};
const platform::TThingRecord CR_Thing_Receivables_CAVForRefundment = {0, "退款核销", 0, 0, 0, 0x1803,
                                                                      0, 0, 0, 0, 1, 1, {}};
const platform::TThingRecord CR_Receivables_Thing_DunLetterTemplate = {0, "催款函模板", 0, 0, 0, 0x1806,
                                                                       0, 0, 0, 0, 0, 0, {}};
const platform::TThingRecord CR_Receivables_Thing_DunLetterTemplateOfCommon = {0, "普通格式", 0, 0, 0, 0x1806,
                                                                               0, 0, 0, 0, 1, 1, {}};
const platform::TThingRecord CR_Receivables_Thing_CreateDunLetter = {0, "催款函生成", 0, 0, 0, 0x1805,
                                                                     0, 0, 0, 0, 0, 1, {}};
const platform::TThingRecord CR_Receivables_Thing_DunLetterManage = {0, "催款函管理", 0, 0, 0, 0x1805,
                                                                     0, 0, 0, 0, 0, 1, {}};
const platform::TThingRecord CR_Receivables_Thing_ConsolidateClient = {0, "客户合并", 0, 0, 0, 0x1804,
                                                                       0, 0, 0, 0, 0, 1, {}};
const platform::TThingRecord CR_Receivables_Thing_ZlAnalyze = {0, "账龄分析", 0, 0, 0, 0x1807, 0, 0, 0, 0, 0, 1, {}};

const platform::TConsoleSeting CR_ConsoleSeting_ClientManage = {"客户管理", 256, 0, 0};

// Looked up again on each call, so the result follows the current UI context instead of one
// remembered earlier.
platform::TK8UIContext& RcvModuleContext() { return platform::CurrentUIContext().GetSvcContext(RcvServiceID); }

void FreeShownFrame(platform::TQELClientBaseFrame*& frame, platform::TConsoleManager* console) {
    if (!frame) return;
    platform::TQELClientBaseFrame* shown = frame;
    // The caller's pointer is cleared before anything is closed, so it is already null while the
    // frame goes away and a second call does nothing.
    frame = nullptr;
    // Asked from the open windows' side: a frame of a console the user
    // closed went with it.
    const platform::TQELClientBaseFrame* host = console ? console->ConsoleFrame() : nullptr;
    // With a console, the frame is sought inside the window that hosts the console's frame and
    // freed only if that container still owns it. Without a host, the window showing the frame
    // itself is closed. If no window matches, nothing is freed.
    for (platform::TForm* w : platform::GetFrameMgr().FrameWindows()) {
        if (host && w->HostedFrame() == host) {
            if (auto* c = dynamic_cast<platform::TConsoleFrame*>(w->HostedFrame()); c && c->pnContainer.OwnsComponent(*shown))
                c->pnContainer.FreeComponent(*shown);
            return;
        }
        if (!host && w->HostedFrame() == shown) {
            // Returning straight after the close ends the walk, so the window list isn't stepped
            // through once it may have changed.
            shown->CloseParentForm(true);
            return;
        }
    }
}

// Makes the same search as FreeShownFrame but changes nothing. For a hosted frame the container's
// ownership decides, so an open console that no longer holds the frame answers false.
bool ShownFrameIsOpen(const platform::TQELClientBaseFrame* frame, platform::TConsoleManager* console) {
    if (!frame) return false;
    const platform::TQELClientBaseFrame* host = console ? console->ConsoleFrame() : nullptr;
    for (platform::TForm* w : platform::GetFrameMgr().FrameWindows()) {
        if (host && w->HostedFrame() == host) {
            auto* c = dynamic_cast<platform::TConsoleFrame*>(w->HostedFrame());
            return c && c->pnContainer.OwnsComponent(*frame);
        }
        if (!host && w->HostedFrame() == frame) return true;
    }
    return false;
}

void ExportGridToXls(platform::TK8GridView& grid) {
    platform::TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options = platform::ofPathMustExist;
    // Cancelling the dialog ends here and writes no file.
    if (!dialog.Execute()) return;
    platform::SaveGridToXls(grid, dialog.FileName);
}

void PrintGrid(platform::TK8GridView& grid, bool print, std::function<void(platform::TK8QAlysPrinter&)> prepare) {
    platform::TK8QAlysPrinter printer(platform::GridToSheet(grid));
    printer.SetFillNull(false);
    // The hook must be in place before either print call below. The printer is local, so it lasts
    // only until this function returns.
    printer.OnPreparePrint = std::move(prepare);
    if (print)
        printer.GridPrintNoSetUp();
    else
        printer.GridPrintView();
}

// The buttons run the frame's own actions through pointers into it, so the frame has to live as
// long as they can be clicked. The captions are set after the actions, so the texts given here are
// the last ones written.
void BindConditionButtons(platform::TConditionFrame& frame, platform::TButton& ok, platform::TButton& cancel) {
    ok.SetAction(&frame.acOK);
    ok.SetCaption("确定(&O)");
    cancel.SetAction(&frame.acCancel);
    cancel.SetCaption("取消(&C)");
}

namespace {

// Broadcasts the console's customer cursor (mode 5).
void ShowRcvCustomerCursor() {
    platform::TBaseDataCursorParameter cursor;
    cursor.TableID = 0x10206;
    cursor.Caption = "客户";
    platform::DoFilterObject(cursor, 5);
}

}  // namespace

// ---- bill processing

TBillProcessManager::TBillProcessManager() { ConsoleFrameID = platform::cls_ConsoleFrame; }

void TBillProcessManager::CreateThingList(std::vector<platform::TThingRecord>& list) {
    // Emptying the list first keeps a repeated call from doubling the entries.
    list.clear();
    list.push_back(CR_Thing_Receivables_Audit);
    list.push_back(CR_Thing_Receivables_AuditForReceivableBill);
    list.push_back(CR_Thing_Receivables_AuditForReceivedBill);
    list.push_back(CR_Thing_Receivables_AuditForRefundmentBill);
    list.push_back(CR_Thing_Receivables_CreatePz);
    TRCVCreatePzDataProvider provider(&RcvModuleContext());
    // The voucher entries must be added between their own heading and the next one, because
    // second-level entries belong to the heading before them. The provider lives only for this
    // call.
    AddCreatePzThings(list, provider, CR_CPRegister_Receivables, RcvServiceID);
    list.push_back(CR_Thing_Receivables_CAV);
    list.push_back(CR_Thing_Receivables_CAVForGathering);
    list.push_back(CR_Thing_Receivables_CAVForRefundment);
}

// The service is checked before the base Login, so a refusal opens nothing. Callers must expect
// nullptr.
platform::TOperationManager* TBillProcessManager::Login(int index, const platform::TThingRecord& thing) {
    if (!RcvModuleContext().IsSvcStarted()) {
        platform::K8MsgHint("应收系统还没有启用,不能执行单据处理的相关操作!");
        return nullptr;
    }
    platform::TOperationManager* manager = TConsoleManager::Login(index, thing);
    // The customer cursor is broadcast only after the base Login has run, and the manager is then
    // returned unchanged.
    ShowRcvCustomerCursor();
    return manager;
}

// ---- voucher templates

TBaseSetupManager::TBaseSetupManager() { ConsoleFrameID = platform::cls_ConsoleFrame; }

void TBaseSetupManager::CreateThingList(std::vector<platform::TThingRecord>& list) {
    list.clear();
    list.push_back(CR_Thing_Receivables_PzTemplate);
    TRCVCreatePzDataProvider provider(&RcvModuleContext());
    // The reference points to a list held by the provider, so the provider must outlive the loop.
    // The list is rebuilt on every call, which is why it is fetched once, outside the loop.
    const platform::TCreatePzObjectList& objects = provider.GetCreatePzObjects();
    for (int i = 0; i < objects.Count(); ++i) {
        // A fresh record for each object, so no field carries over from the previous pass. All
        // entries share manager 0x805; ObjectID tells them apart.
        platform::TThingRecord thing;
        thing.Service = RcvServiceID;
        thing.ObjectID = objects.Items(i).Data.ObjectID;
        thing.TemplateID = 0;
        thing.Caption = objects.Items(i).Data.Name;
        thing.Level = 1;
        thing.Runnable = 1;
        thing.ManagerID = 0x805;
        thing.Register = CR_CPRegister_Receivables;
        list.push_back(thing);
    }
}

// ---- customer management

TClientManager::TClientManager() { ConsoleFrameID = platform::cls_ConsoleFrame; }

void TClientManager::CreateThingList(std::vector<platform::TThingRecord>& list) {
    list.clear();
    // A first-level entry that is itself runnable, so it needs no heading above it.
    list.push_back(CR_Receivables_Thing_ZlAnalyze);
}

platform::TOperationManager* TClientManager::Login(int index, const platform::TThingRecord& thing) {
    // The same guard as in bill processing, but no customer cursor is broadcast afterwards.
    if (!RcvModuleContext().IsSvcStarted()) {
        platform::K8MsgHint("应收系统还没有启用,不能执行客户管理的相关操作!");
        return nullptr;
    }
    return TConsoleManager::Login(index, thing);
}

// ---- logic

const platform::TQELDBTableLabel& TReceivablesLogic::Label(int slot, uint32_t tableID) {
    // The label is fetched on first use and then kept by slot alone. A later call with the same
    // slot and another tableID still gets the first label, so each slot must always be paired with
    // one table, and slot must lie within labels_.
    if (!labels_[slot]) labels_[slot] = RcvModuleContext().TableLabelOfID(tableID, true);
    return *labels_[slot];
}

}  // namespace receivables_client
