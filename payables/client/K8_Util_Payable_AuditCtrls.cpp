/*
 * Drives the audit console for one payables bill type: it lists the bills that match a condition
 * and lets the user audit, unaudit, hang or unhang the selected rows. TPybAuditManager owns the
 * frame and the commands; TPybAuditCtrl holds the condition, the columns and the cached rows that
 * the frame reads. A query runs from the condition form through StepChange(2) and
 * FetchOperationData into a new frame. The actions turn selected row numbers into symbols or row
 * IDs, send them to the payables service and fetch the rows again. The frame must be dropped
 * before the logic it reads from.
 */
#include "K8_Util_Payable_AuditCtrls.h"

#include <fmt/format.h>

#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_Payable_Organize.h"
#include "platform/analysis/gridtools.h"
#include "platform/billdesign/billview.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/condition.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/printjob.h"
#include "platform/sql/recordset.h"
#include "platform/core/datetime.h"

namespace payables_client {

using namespace payables_jobs;

namespace {

constexpr int kOptInfoType = 275;

// The bill amount of a row: the payables amount or the payment amount.
const char* AmountFieldOf(int32_t billType) {
    // The other types all fall to AllFkMoney, pbtPrePayWithPayableBill included.
    return billType == pbtPayableBill || billType == pbtOtherPayableBill ? "AllYfMoney" : "AllFkMoney";
}

// The cashier and accountant types of a two-step bill type.
struct TTwoSteps {
    int32_t Cashier, Accountant;
};
TTwoSteps TwoStepsOf(int32_t billType) {
    // Types other than pbtPaymentBill get the 0x3a pair without a check, so a caller that may hold
    // a single-step type must ask PybAuditTypeOf first.
    return billType == pbtPaymentBill ? TTwoSteps{0x390001, 0x390002} : TTwoSteps{0x3a0001, 0x3a0002};
}

}  // namespace

// The 0 is a signal as well as a default: the audit and unaudit handlers take it to mean a
// two-step type and switch to the cashier type of TwoStepsOf.
int32_t PybAuditTypeOf(int32_t billType) {
    switch (billType) {
    case pbtPayableBill: return 0x380000;
    case pbtOtherPayableBill: return 0x1f70000;
    case pbtPrePayWithPayableBill: return 0x1f80000;
    default: return 0;
    }
}

// Builds the entries in groups: the common ones in 0 and 1, then those of the bill type, then the
// query. The audit type and direction stored here are not read by the handlers in DefineCommands,
// which work them out again from the bill type, so a change to a type must be made in both places.
platform::TCommandDataList PybAuditCommands(int32_t billType) {
    using namespace platform;
    auto cmd = [](int32_t group, int32_t level, const char* caption, int32_t action, int32_t type = 0,
                  int32_t direction = 0) {
        TCommandData c;
        c.Group = group;
        c.Level = level;
        c.Caption = caption;
        c.ActionID = action;
        c.AuditType = type;
        c.Direction = direction;
        return c;
    };
    TCommandDataList list = {
        cmd(0, 1, "关闭", CR_CommandData_Common_Close),     cmd(1, 1, "打印", CR_CommandData_Common_Print),
        cmd(1, 1, "预览", CR_CommandData_Common_Preview),   cmd(1, 1, "导出", CR_CommandData_Common_Export),
        cmd(1, 1, "显示单据", CR_CommandData_Common_ShowBill), cmd(1, 1, "固定列", CR_CommandData_Common_FixCell),
        cmd(1, 1, "选择列", CR_CommandData_Common_SelectColumn),
    };
    // A type that matches none of the branches below gets no audit entries, and its query entry
    // follows directly in group 2.
    int32_t queryGroup = 2;
    if (billType == pbtPayableBill || billType == pbtOtherPayableBill) {
        const int32_t type = PybAuditTypeOf(billType);
        list.push_back(cmd(2, 1, "取消挂账", CR_CommandData_Common_UnHang, type, 0));
        list.push_back(cmd(3, 1, "挂账", CR_CommandData_Common_Hang, type, 0));
        list.push_back(cmd(4, 1, "反审核", CR_CommandData_Common_UnAudit, type, 1));
        list.push_back(cmd(5, 1, "审核", CR_CommandData_Common_Audit, type, 0));
        queryGroup = 4;
    } else if (billType == pbtPrePayWithPayableBill) {
        // This constant has to equal what PybAuditTypeOf returns for the same bill type, because
        // that is the value the handlers send.
        list.push_back(cmd(2, 1, "反审核", CR_CommandData_Common_UnAudit, 0x1f80000, 1));
        list.push_back(cmd(3, 1, "审核", CR_CommandData_Common_Audit, 0x1f80000, 0));
        queryGroup = 4;
    } else if (billType == pbtPaymentBill || billType == pbtPrepPaymentBill) {
        const TTwoSteps t = TwoStepsOf(billType);
        // The level 0 entry heads the two level 1 entries after it and carries the cashier type,
        // so choosing it directly does the same as the cashier entry.
        list.push_back(cmd(2, 0, "反审核", CR_CommandData_Common_UnAudit, t.Cashier, 1));
        list.push_back(cmd(2, 1, "出纳", paaUnAuditCashier, t.Cashier, 1));
        list.push_back(cmd(2, 1, "会计", paaUnAuditAccountant, t.Accountant, 1));
        list.push_back(cmd(3, 0, "审核", CR_CommandData_Common_Audit, t.Cashier, 0));
        list.push_back(cmd(3, 1, "出纳", paaAuditCashier, t.Cashier, 0));
        list.push_back(cmd(3, 1, "会计", paaAuditAccountant, t.Accountant, 0));
        queryGroup = 4;
    }
    list.push_back(cmd(queryGroup, 1, "查询", CR_CommandData_Common_Query));
    return list;
}

std::string PybColWidthKey(int32_t billType) {
    switch (billType) {
    case pbtPayableBill: return "ColWidthCode_YF_AuditPayableBill";
    case pbtPaymentBill: return "ColWidthCode_YF_AuditPaymentBill";
    case pbtPrepPaymentBill: return "ColWidthCode_YF_AuditPrepPaymentBill";
    case pbtOtherPayableBill: return "ColWidthCode_YF_AuditOtherPayableBill";
    // With an empty key LoadGridInfos and SaveGridInfos do nothing, so column widths of these
    // types are not kept.
    default: return {};
    }
}

// The number is padded on the left to 12 characters: 1234.5 becomes five spaces and 1234.50. A
// longer number is not cut, it just makes the text wider.
std::string PybSelectedTotalText(double sum) { return "合计金额：" + fmt::format("{:12.2f}", sum); }

// ---- the logic

TPybAuditCtrl::TPybAuditCtrl()
    : Condition(platform::ContextDataOf(PybModuleContext())), Audit(&PybModuleContext()) {
    Condition.Cond.IsCreatePz = false;
}

TPybAuditCtrl::~TPybAuditCtrl() = default;

void TPybAuditCtrl::ThingChanged() { Condition.Cond.BillType = Thing.BillType; }

// Needs the thing to be set already, since the bill type selects both the head table and the
// default view. It must run before FetchOperationData, which reads the Label stored here.
void TPybAuditCtrl::FetchViewData() {
    const uint32_t table = Audit.GetTableLabelIDByObjectID(Thing.BillType);
    // A table ID of 0 means the bill type has no head table to audit; the exception then leaves
    // BeginThing before a frame is shown.
    if (table == 0) throw platform::EQELException(fmt::format("单据类型{}不能审核。", Thing.BillType));
    Label = PybModuleContext().TableLabelOfID(table, true);
    Condition.Cond.TableID = table;
    platform::TDefaultViewRecord view;
    Audit.GetDefaultViewByObjectID(Thing.BillType, view);
    // Emptied first, so that a repeated call does not add the default columns to those of the call
    // before.
    ViewData.Fields.clear();
    payables_jobs::CreateDefaultView(view, ViewData);
    ViewData.CreateFieldsFromLabel(*Label);
}

void TPybAuditCtrl::FetchOperationData() {
    // Table and bill type are written again before each query, because the condition form edits
    // this same Condition object.
    Condition.Cond.TableID = Label->TableID();
    Condition.Cond.BillType = Thing.BillType;
    // The query comes before the cache is cleared: if it throws, the rows fetched earlier are
    // still in place. If it yields no record set, the cache ends up empty.
    RecordSet = platform::QueryBillHeads(Condition);
    Cache.Clear();
    if (RecordSet) Cache.Rebuild(*Label, *RecordSet);
}

void TPybAuditCtrl::SendAudit(const std::vector<TPybAuditSymbol>& list) {
    auto request = platform::NewRequestFor(PayablesServiceID, 0, 3);
    auto& job = request.Add<platform::TAuditBillJob>(platform::abmAudit);
    // Walks the list backwards, so a list of A, B, C is sent as C, B, A.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        auto& symbol = job.Add<platform::TBillSymbolForAudit>();
        symbol.Data = it->Data;
        symbol.Operation = it->Operation;
        symbol.AuditType = it->AuditType;
    }
    request.Execute();
}

// Hands out pointers to its own members, not copies. A frame built on them must be gone before
// this object is destroyed or replaced.
bool TPybAuditCtrl::GetLogicData(platform::TLogicData& data) {
    data.ViewData = &ViewData;
    data.Cache = &Cache;
    return true;
}

// ---- the manager

TPybAuditManager::TPybAuditManager() = default;

// The frame reads from logic_, which is destroyed after this body has run, so the frame has to go
// here.
TPybAuditManager::~TPybAuditManager() { DropView(); }

// Keeps the column choice apart by bill type and by user: type 56 and user admin give
// ColSelect_Payable_Audit56admin.
std::string TPybAuditManager::ColSelectKey() const {
    return "ColSelect_Payable_Audit" + std::to_string(Thing.BillType) + PybModuleContext().GetCurrUser();
}

// Restarts the manager for a thing. The old frame is dropped before logic_ is replaced, because it
// points into the old logic; then the bill type, the head table and the columns are settled in
// that order before the frame is shown.
void TPybAuditManager::BeginThing(int index, const platform::TThingRecord* thing) {
    if (thing) Thing = *thing;
    DropView();
    logic_ = std::make_unique<TPybAuditCtrl>();
    logic_->SetThing(Thing);
    logic_->ThingChanged();
    logic_->FetchViewData();
    // The base gets nullptr because the thing has already been copied into Thing above.
    TOperationManager::BeginThing(index, nullptr);
    if (Console) Console->HelpContext = 6030100;
    // After this choice ColumnSelection and the view's fields hold the same list, either the
    // stored one or the default. RefreshGridViewHead relies on that when it copies ColumnSelection
    // back.
    if (LoadColSelect(kOptInfoType, ColSelectKey()))
        logic_->ViewData.Fields = ColumnSelection;
    else
        ColumnSelection = logic_->ViewData.Fields;
    ShowResultView();
    platform::TBaseDataCursorParameter cursor;
    cursor.TableID = 0x10217;
    cursor.Caption = "供应商";
    // Announces the supplier table as the cursor under mode 5, the same mode in which
    // FilterBaseDataCursor accepts the chosen supplier. EndThing sends -1 as the table under that
    // mode.
    platform::DoFilterObject(cursor, 5);
}

void TPybAuditManager::ShowResultView() {
    view_ = ShowView(platform::cls_BrowserFrame, logic_.get());
    // If the frame is not an IBrowser, browser_ stays null; that is why the methods below test
    // browser_ and not view_.
    browser_ = dynamic_cast<platform::IBrowser*>(view_);
    if (browser_) {
        browser_->Refresh();
        LoadGridInfos();
    }
}

// Can be called repeatedly and without a frame. Both pointers are cleared before the frame is
// freed, so code that runs during the freeing cannot reach it through this object. The frame is
// freed only if the console's container still owns it.
void TPybAuditManager::DropView() {
    browser_ = nullptr;
    if (!view_) return;
    platform::TQELClientBaseFrame* shown = view_;
    view_ = nullptr;
    if (auto* console = Console ? dynamic_cast<platform::TConsoleFrame*>(Console->ConsoleFrame()) : nullptr;
        console && console->pnContainer.OwnsComponent(*shown))
        console->pnContainer.FreeComponent(*shown);
}

void TPybAuditManager::StepChange(int step) {
    // Only step 2 fetches. The old frame is dropped before the cache is rebuilt and a new one is
    // made on the new rows; other steps go straight to the base.
    if (step == 2 && logic_) {
        DropView();
        logic_->FetchOperationData();
        ShowResultView();
    }
    TOperationManager::StepChange(step);
}

void TPybAuditManager::EndThing() {
    platform::TBaseDataCursorParameter cursor;
    cursor.TableID = -1;
    platform::DoFilterObject(cursor, 5);
    // The widths are read from the live grid, so they must be saved before DropView clears
    // browser_.
    SaveGridInfos();
    DropView();
    TOperationManager::EndThing();
}

void TPybAuditManager::CreateActionData(platform::TCommandDataList& list) {
    list = PybAuditCommands(Thing.BillType);
    for (auto& c : list) c.Image = 35;
}

void TPybAuditManager::DefineCommands(std::map<int32_t, TCommandHandler>& h) {
    using namespace platform;
    // Wraps an action as a handler: mode 1 asks for the enabled state, mode 2 runs it. These
    // commands stay disabled in step 1, before a query has brought rows. The action is captured by
    // value because the handler outlives this call.
    auto whenBrowsing = [this](std::function<void()> run) {
        return [this, run](int mode, TAction& a) {
            if (mode == 1) a.SetEnabled(Step != 1);
            if (mode == 2) run();
        };
    };
    // Query and close are open from the start: the first query leaves step 1.
    h[CR_CommandData_Common_Query] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(true);
        if (mode == 2) QueryData();
    };
    h[CR_CommandData_Common_Audit] = whenBrowsing([this] {
        const int32_t type = PybAuditTypeOf(Thing.BillType);
        // A single-step type is audited with its own type. For a payment bill PybAuditTypeOf gives
        // 0, so the plain audit command does the cashier step with 0x390001.
        Audit(type ? type : TwoStepsOf(Thing.BillType).Cashier);
    });
    h[CR_CommandData_Common_UnAudit] = whenBrowsing([this] {
        const int32_t type = PybAuditTypeOf(Thing.BillType);
        UnAudit(type ? type : TwoStepsOf(Thing.BillType).Cashier);
    });
    h[paaAuditCashier] = whenBrowsing([this] { Audit(TwoStepsOf(Thing.BillType).Cashier); });
    h[paaAuditAccountant] = whenBrowsing([this] { Audit(TwoStepsOf(Thing.BillType).Accountant); });
    h[paaUnAuditCashier] = whenBrowsing([this] { UnAudit(TwoStepsOf(Thing.BillType).Cashier); });
    h[paaUnAuditAccountant] = whenBrowsing([this] { UnAudit(TwoStepsOf(Thing.BillType).Accountant); });
    h[CR_CommandData_Common_Hang] = whenBrowsing([this] { HangToAccount(true); });
    h[CR_CommandData_Common_UnHang] = whenBrowsing([this] { HangToAccount(false); });
    h[CR_CommandData_Common_Close] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(true);
        if (mode == 2 && Console && Console->ConsoleFrame()) Console->ConsoleFrame()->CloseParentForm();
    };
    // Two action IDs lead to the same bill display. The casts give the braced list a single
    // element type.
    for (int32_t id : {int32_t(CR_CommandData_Common_ShowBill), int32_t(paaShowBill2)})
        h[id] = whenBrowsing([this] { ShowBill(); });
    h[CR_CommandData_Common_SelectColumn] = whenBrowsing([this] {
        if (browser_ && ColumnSelectA(browser_->Grid(), kOptInfoType, ColSelectKey())) RefreshGridViewHead();
    });
    h[CR_CommandData_Common_FixCell] = whenBrowsing([this] {
        if (browser_) FixColumnA(browser_->Grid());
    });
    h[CR_CommandData_Common_Export] = whenBrowsing([this] { Export(); });
    h[CR_CommandData_Common_Print] = whenBrowsing([this] { Print(true); });
    h[CR_CommandData_Common_Preview] = whenBrowsing([this] { Print(false); });
}

void TPybAuditManager::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    d.Define(this, &TPybAuditManager::FilterBaseDataCursor);
    d.Define(this, &TPybAuditManager::FilterSelectRowsAtom);
}

// Applies a changed column choice without a new query: the cached rows stay, only the fields
// change, and the stored widths are loaded again after the refresh.
void TPybAuditManager::RefreshGridViewHead() {
    if (!logic_) return;
    logic_->ViewData.Fields = ColumnSelection;
    if (browser_) {
        browser_->Refresh();
        LoadGridInfos();
    }
}

void TPybAuditManager::QueryData() {
    // A form result other than 1 leaves the step and the shown rows as they are.
    if (logic_ && ShowCondiFrm(cls_FrmPybAuditQryCnd, &logic_->Condition) == 1) StepChange(2);
}

// Fetches with the current condition and keeps the frame, unlike StepChange(2), which builds a new
// one. Callers must have checked logic_.
void TPybAuditManager::Refetch() {
    logic_->FetchOperationData();
    if (browser_) browser_->Refresh();
}

std::vector<TPybAuditSymbol> TPybAuditManager::CreateBillList(int32_t auditType, int direction) {
    std::vector<TPybAuditSymbol> list;
    if (!browser_ || !logic_) return list;
    const platform::TK8UIContext& ctx = PybModuleContext();
    for (const std::string& text : browser_->SelectedRows()) {
        // The try covers one row, and the symbol is added as its last step. A row with unreadable
        // text or a missing field therefore drops out whole, and the rows after it are still
        // handled.
        try {
            const int n = std::stoi(text);
            // Selected rows arrive as text counted from 1 while the cache counts from 0: "5" reads
            // Cache.Row(4).
            platform::TK8CacheItem& row = logic_->Cache.Row(n - 1);
            TPybAuditSymbol s;
            s.Data.Service = Thing.Service ? Thing.Service : PayablesServiceID;
            s.Data.BillType = row.FieldByName("BillType").AsInteger();
            s.Data.RowID = row.FieldByName("RwID").AsInteger();
            s.Data.BillCode = row.FieldByName("BillCode").AsString();
            s.Data.RowVersion = row.FieldByName("RwVrsn").AsInteger();
            // IsHasBody is read only for types other than the two payable ones; a failed read here
            // would drop the row from the list.
            if (Thing.BillType != pbtPayableBill && Thing.BillType != pbtOtherPayableBill)
                s.Data.HasDetail = row.FieldByName("IsHasBody").AsBoolean();
            s.Data.IsCreatePz = row.FieldByName("IsCreatePz").AsBoolean();
            s.Data.Direction = direction;
            s.Data.RowPosition = n - 2;
            s.Operation.Direction = direction;
            s.Operation.UserName = ctx.GetCurrUser();
            s.Operation.LoginDate = ctx.GetCurrLoginDate();
            s.AuditType = auditType;
            list.push_back(std::move(s));
        } catch (const std::exception&) {
            // A row that cannot be read stays out of the list.
        }
    }
    return list;
}

void TPybAuditManager::Audit(int32_t auditType) {
    if (!logic_) return;
    SendSelected(CreateBillList(auditType, 0));
}

void TPybAuditManager::UnAudit(int32_t auditType) {
    if (!logic_) return;
    SendSelected(CreateBillList(auditType, 1));
}

void TPybAuditManager::SendSelected(const std::vector<TPybAuditSymbol>& list) {
    // Nothing chosen is said, not sent as an empty audit.
    if (list.empty()) {
        platform::K8MsgHint("没有选中的单据。");
        return;
    }
    logic_->SendAudit(list);
    // Fetching again also renews the row versions in the cache, which the next CreateBillList puts
    // into its symbols.
    Refetch();
}

void TPybAuditManager::HangToAccount(bool hang) {
    if (!browser_ || !logic_) return;
    std::string ids;
    for (const std::string& text : browser_->SelectedRows()) {
        try {
            platform::TK8CacheItem& row = logic_->Cache.Row(std::stoi(text) - 1);
            // Rows already in the wanted state are skipped, so a mixed selection sends only those
            // that change.
            if (row.FieldByName("HangAccountStatus").AsBoolean() == hang) continue;
            ids += std::to_string(row.FieldByName("RwID").AsInteger()) + ",";
        } catch (const std::exception&) {
            // A row that cannot be read is not sent.
        }
    }
    // Takes off the last comma: rows 12 and 15 give "12,15," and leave as "12,15".
    if (!ids.empty()) ids.pop_back();
    // When no selected row needs a change, the method ends here without a request or a message.
    if (platform::Trim(ids).empty()) return;
    platform::IQELRequest request(PayablesServiceID);
    auto& job = request.Add<THangToAccountJob>(hang ? jmhHang : jmhUnHang);
    job.BillRwIDs = ids;
    request.Execute();
    Refetch();
}

double TPybAuditManager::SelectedTotal(const std::vector<std::string>& rows) const {
    if (!logic_) return 0;
    const char* field = AmountFieldOf(Thing.BillType);
    // Adds up in Currency and converts to double once at the end, so rounding to binary does not
    // build up from row to row.
    platform::Currency sum;
    for (const std::string& text : rows) {
        try {
            sum = sum + logic_->Cache.Row(std::stoi(text) - 1).FieldByName(field).AsCurrency();
        } catch (const std::exception&) {
            // A row that cannot be read adds nothing.
        }
    }
    return sum.ToDouble();
}

// Works from the rows carried by the event, not from the browser's own selection. The total is
// stored in the console's InfoText and, if the frame is a TConsoleFrame, shown in its label at
// once.
void TPybAuditManager::FilterSelectRowsAtom(platform::TQELFilterEvent& e, platform::TSelectRowsAtom& atom) {
    if (e.Mode != 1 || !logic_) return;
    const std::string text = PybSelectedTotalText(SelectedTotal(atom.Rows));
    if (Console) Console->InfoText = text;
    if (auto* console = Console ? dynamic_cast<platform::TConsoleFrame*>(Console->ConsoleFrame()) : nullptr)
        console->lbInfo.SetCaption(text);
}

void TPybAuditManager::FilterBaseDataCursor(platform::TQELFilterEvent& e, platform::TBaseDataCursor& atom) {
    if (e.Mode != 5 || Step != 2 || !logic_) return;
    // One supplier chosen at the cursor becomes both ends of the range. It replaces the range in
    // the shared condition, so later fetches keep it until the form or another choice changes it.
    logic_->Condition.Data.GysFrom = logic_->Condition.Data.GysTo = atom.RowID;
    Refetch();
}

void TPybAuditManager::ShowBill() {
    if (!logic_ || !browser_ || logic_->Cache.Count() == 0) return;
    const int row = browser_->CurrentRow();
    // CurrentRow counts from 1, so 0 or less means no data row, and a number past the cache has no
    // bill to show.
    if (row < 1 || row > logic_->Cache.Count()) return;
    platform::TBillReferenceFilterAtom ref;
    ref.Sender = this;
    ref.Data.BillIDs = {logic_->Cache.Row(row - 1).FieldByColumnID(1).AsInteger()};
    // One console lists one bill type, so the thing's type serves for the chosen row.
    ref.Data.ModelClassID = uint32_t(BillModelIDOfBillType(Thing.BillType));
    ref.Data.RefKind = 6;
    platform::DoFilterObject(ref, 0);
}

void TPybAuditManager::Export() {
    if (browser_) ExportPybGrid(browser_->Grid());
}

void TPybAuditManager::Print(bool print) {
    if (!browser_ || !logic_) return;
    PrintPybGrid(browser_->Grid(), print, [this](platform::TK8QAlysPrinter& p) {
        const auto& c = logic_->Condition.Data;
        // A date of 0 means no bound and prints as nothing: a start of 2024-01-01 without an end
        // gives "单据日期:2024-01-01至".
        auto date = [](platform::TDateTime d) { return d == 0 ? std::string() : platform::FormatDateTime("yyyy-mm-dd", d); };
        p.AddAppendString(Thing.Caption, 1, 18);
        p.AddAppendString("单据日期:" + date(c.DateFrom) + "至" + date(c.DateTo), 4);
        p.AddAppendString("{#页码:第n页/共m页}", 10);
        p.AddAppendString("制表日期：{#日期:yyyy年mm月dd日}", 8);
        p.AddAppendString("制表人：" + PybModuleContext().GetCurrUser(), 6);
    });
}

void TPybAuditManager::LoadGridInfos() {
    const std::string key = PybColWidthKey(Thing.BillType);
    if (!browser_ || key.empty()) return;
    platform::TK8GridView& grid = browser_->Grid();
    // The update bracket lets the grid take all widths as one change.
    grid.BeginUpdate();
    platform::GridInfoStorage(key, PybModuleContext().GetAppOptInfoProvider()).LoadFromStore(grid);
    grid.EndUpdate();
}

void TPybAuditManager::SaveGridInfos() {
    const std::string key = PybColWidthKey(Thing.BillType);
    if (browser_ && !key.empty())
        platform::GridInfoStorage(key, PybModuleContext().GetAppOptInfoProvider()).SaveToStore(browser_->Grid());
}

namespace {
// Constructed when the program loads, it enters the manager in the dictionary under its ID,
// through which it can then be created without being named in code.
const platform::ClassRegistrar kPybManagers{
    platform::OperationManagerDictionary(),
    {platform::ClassRegistry<platform::TOperationManager>::EntryOf<TPybAuditManager>(TPybAuditManager::DefineManagerID())}};
}  // namespace

}  // namespace payables_client
