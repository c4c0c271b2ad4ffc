/*
 * Runs the audit console for receivables bills. TAuditCtrl holds the condition, the view layout
 * and the fetched rows, and sends the audit jobs; TAuditManager owns it, shows its data in a
 * browser frame and connects the commands. BeginThing builds the logic and a first view, and an
 * accepted query moves to step 2, which fetches the bills and shows them anew. An audit sends the
 * selected bills that can take the step and then fetches the list again. The view uses data inside
 * the logic object, so it is dropped before that object is replaced.
 */
#include "K8_Util_Receivables_AuditCtrls.h"

#include <fmt/format.h>

#include "K8_Util_Receivables_Interface.h"
#include "platform/analysis/gridtools.h"
#include "platform/billdesign/billview.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/condition.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/printjob.h"
#include "platform/sql/recordset.h"

namespace receivables_client {

using platform::receivables_jobs::TBillAuditJob;
using platform::receivables_jobs::TRcvBillQueryBillCondition;

namespace {

// Store type for the saved column choices; loading and selecting must both use it to find the same
// entry.
constexpr int kOptInfoType = 260;

// (bill type, level) -> the flag column the level sets.
struct TLevelFlag {
    int32_t BillType;
    int Level;
    const char* Flag;
};
// A pair missing here is a level the bill type does not have: its command stays disabled and
// FillBillList skips the row. Type 37 knows level 3 alone, while type 41 has levels 0, 1 and 2.
constexpr TLevelFlag kLevelFlags[] = {
    {37, 3, "IsAudit"},
    {39, 0, "KJIsAudit"}, {39, 1, "CNIsAudit"},
    {41, 0, "KJIsAudit"}, {41, 1, "CNIsAudit"}, {41, 2, "ZGIsAudit"},
};

// What an audit command stands for: the level it works on and whether it audits (0) or reverses
// (1). Level uses the numbering of kLevelFlags, which decides whether the command is enabled.
struct TAuditCommand {
    int32_t Action;
    int Level;
    int Direction;
};
constexpr TAuditCommand kAuditCommands[] = {
    {raAuditAccountant, 0, 0},   {raAuditCashier, 1, 0},   {raAudit, 3, 0},   {raAuditSupervisor, 2, 0},
    {raUnAuditAccountant, 0, 1}, {raUnAuditCashier, 1, 1}, {raUnAudit, 3, 1}, {raUnAuditSupervisor, 2, 1},
};

// A date of 0 means no limit was entered and prints as nothing instead of as the platform's day
// zero.
std::string DateText(platform::TDateTime date) {
    return date == 0 ? std::string() : platform::FormatDateTime("yyyy-mm-dd", date);
}

}  // namespace

// Gives 0 for a bill type that cannot be audited; FetchViewData turns that into an exception.
uint32_t AuditTableOfBillType(int32_t billType) {
    switch (billType) {
    case 37: return 0x10303;
    case 39: return 0x10306;
    case 41: return 0x1030d;
    default: return 0;
    }
}

const char* AuditFlagOf(int32_t billType, int level) {
    for (const auto& f : kLevelFlags)
        if (f.BillType == billType && f.Level == level) return f.Flag;
    return nullptr;
}

bool AuditLevelEnabled(int32_t billType, int level) { return AuditFlagOf(billType, level) != nullptr; }

// ---- the logic

TAuditCtrl::TAuditCtrl() : Condition(platform::ContextDataOf(RcvModuleContext())) { Condition.Cond.IsCreatePz = false; }

TAuditCtrl::~TAuditCtrl() = default;

// Needs Thing to be set, since its bill type picks the table. It must run before
// FetchOperationData, which uses the Label found here.
void TAuditCtrl::FetchViewData() {
    const uint32_t table = AuditTableOfBillType(Thing.BillType);
    if (table == 0) throw platform::EQELException(fmt::format("单据类型{}不能审核。", Thing.BillType));
    Label = RcvModuleContext().TableLabelOfID(table, true);
    // The default view is laid down first, and the label then supplies the fields.
    platform::receivables_jobs::CreateDefaultView(Thing.BillType, ViewData);
    ViewData.CreateFieldsFromLabel(*Label);
}

void TAuditCtrl::FetchOperationData() {
    auto request = platform::NewRequestFor(platform::VoucherServiceID, 0, 3);
    auto& job = request.Add<platform::TBillHeadQueryJob>(platform::bhqQuery);
    auto& cond = job.Add<TRcvBillQueryBillCondition>(platform::ContextDataOf(RcvModuleContext()));
    cond.Cond.TableID = Label->TableID();
    cond.Cond.IsCreatePz = false;
    cond.Cond.BillType = Thing.BillType;
    // Only the user's criteria are taken over; table, bill type and the voucher flag are set above
    // for this job.
    cond.Data = Condition.Data;
    request.Execute();
    RecordSet = job.RecordSet();
    // Cleared even when the job returned no record set, so rows of an earlier query do not linger.
    Cache.Clear();
    if (RecordSet) Cache.Rebuild(*Label, *RecordSet);
}

// Sends the bills as one job with a single level and direction, signed with the current user and
// login date. An exception from the request passes through to the caller, and the cached rows stay
// as they were.
void TAuditCtrl::Audit(int level, int direction, const std::vector<platform::TBillSymbolData>& bills) {
    auto request = platform::NewRequestFor(RcvServiceID, 0, 3);
    auto& job = request.Add<TBillAuditJob>(platform::receivables_jobs::jm_BillAudit_Audit);
    for (const auto& bill : bills) job.TQELCollection::Add<platform::TBillSymbol>().Data = bill;
    job.Data.AuditKind = uint8_t(level);
    job.Data.Direction = uint8_t(direction);
    job.Data.Operation.UserName = RcvModuleContext().GetCurrUser();
    job.Data.Operation.LoginDate = RcvModuleContext().GetCurrLoginDate();
    job.Data.Operation.Direction = direction;
    request.Execute();
}

// Hands out pointers into this object, so a view that uses them must be gone before the object is
// destroyed.
bool TAuditCtrl::GetLogicData(platform::TLogicData& data) {
    data.ViewData = &ViewData;
    data.Cache = &Cache;
    return true;
}

// ---- the manager

TAuditManager::TAuditManager() = default;

// The frame goes first, while the logic it reads from still exists.
TAuditManager::~TAuditManager() { DropView(); }

// One entry per console object and user: object 5 and user "li" give
// "ColSelect_Receivable_Audit5li". Changing the format would orphan the selections already stored.
std::string TAuditManager::ColSelectKey() const {
    return "ColSelect_Receivable_Audit" + std::to_string(Thing.ObjectID) + RcvModuleContext().GetCurrUser();
}

// Built like ColSelectKey but with its own prefix, so that widths and column choices do not
// overwrite each other.
std::string TAuditManager::ColWidthKey() const {
    return "ColWidthCode_YS_AuditBill" + std::to_string(Thing.ObjectID) + RcvModuleContext().GetCurrUser();
}

void TAuditManager::BeginThing(int index, const platform::TThingRecord* thing) {
    // A null thing keeps the one already set.
    if (thing) Thing = *thing;
    DropView();
    logic_ = std::make_unique<TAuditCtrl>();
    // Must precede FetchViewData, which reads the bill type from it.
    logic_->SetThing(Thing);
    logic_->FetchViewData();
    TOperationManager::BeginThing(index, nullptr);

    // A stored choice replaces the default columns; without one the defaults become the current
    // selection, so RefreshGridViewHead has a valid set to apply.
    if (LoadColSelect(kOptInfoType, ColSelectKey()))
        logic_->ViewData.Fields = ColumnSelection;
    else
        ColumnSelection = logic_->ViewData.Fields;

    ShowResultView();
    (void)index;

    // Announces the customer table to the listening filters; EndThing sends the same atom with
    // TableID -1 when the console closes.
    platform::TBaseDataCursorParameter cursor;
    cursor.TableID = 0x10206;
    cursor.Caption = "客户";
    platform::DoFilterObject(cursor, 5);
}

void TAuditManager::ShowResultView() {
    view_ = ShowView(platform::cls_BrowserFrame, logic_.get());
    // If the frame offers no IBrowser this is null, and the commands that work on the grid do
    // nothing.
    browser_ = dynamic_cast<platform::IBrowser*>(view_);
    if (browser_) {
        browser_->Refresh();
        LoadGridInfos();
    }
    views_.SetBrowser(browser_);
}

// The browser pointers are cleared before the frame is freed, so nothing here can reach a
// destroyed grid.
void TAuditManager::DropView() {
    views_.SetBrowser(nullptr);
    browser_ = nullptr;
    FreeShownFrame(view_, Console);
}

// Step 2 rebuilds the view around a fresh fetch: the old frame is dropped before the cache it
// shows is refilled, and the new one is opened on the result.
void TAuditManager::StepChange(int step) {
    if (step == 2 && logic_) {
        DropView();
        logic_->FetchOperationData();
        ShowResultView();
        views_.BroadcastActions();
    }
    TOperationManager::StepChange(step);
}

void TAuditManager::EndThing() {
    platform::TBaseDataCursorParameter cursor;
    cursor.TableID = -1;
    platform::DoFilterObject(cursor, 5);
    // Must come before DropView, because saving the widths needs the grid.
    SaveGridInfos();
    DropView();
    TOperationManager::EndThing();
}

void TAuditManager::CreateActionData(platform::TCommandDataList& list) {
    using namespace platform;
    // DefineCommands attaches the behaviour by the same identifiers; raShowBill2 is handled there
    // without an entry in this list.
    list = {
        {0, 1, "关闭", CR_CommandData_Common_Close},
        {1, 1, "打印", CR_CommandData_Common_Print},
        {1, 1, "预览", CR_CommandData_Common_Preview},
        {1, 1, "导出", CR_CommandData_Common_Export},
        {1, 1, "显示单据", CR_CommandData_Common_ShowBill},
        {1, 1, "固定列", CR_CommandData_Common_FixCell},
        {1, 1, "选择列", CR_CommandData_Common_SelectColumn},
        {2, 0, "反审核", 0},
        {2, 1, "反审核", raUnAudit},
        {2, 1, "反会计审核", raUnAuditAccountant},
        {2, 1, "反出纳审核", raUnAuditCashier},
        {2, 1, "反主管审核", raUnAuditSupervisor},
        {3, 0, "审核", 0},
        {3, 1, "审核", raAudit},
        {3, 1, "会计审核", raAuditAccountant},
        {3, 1, "出纳审核", raAuditCashier},
        {3, 1, "主管审核", raAuditSupervisor},
        {4, 1, "查询", CR_CommandData_Common_Query},
    };
    for (auto& c : list) c.Image = 35;
}

void TAuditManager::DefineCommands(std::map<int32_t, TCommandHandler>& h) {
    using namespace platform;
    // In the handlers below, mode 1 sets whether the command is enabled and mode 2 carries it out.
    h[CR_CommandData_Common_Query] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(true);
        if (mode == 2) QueryData();
    };
    for (const auto& c : kAuditCommands) {
        // The table entry is captured by value, so each handler keeps its own level and direction.
        h[c.Action] = [this, c](int mode, TAction& a) {
            // Auditing needs a queried list and a level the bill type has: for type 39 the
            // accountant and cashier commands are enabled, the supervisor one is not.
            if (mode == 1) a.SetEnabled(Step >= 2 && AuditLevelEnabled(Thing.BillType, c.Level));
            if (mode == 2) DoAudit(c.Level, c.Direction);
        };
    }
    h[CR_CommandData_Common_Preview] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(Step >= 2);
        if (mode == 2) Print(false);
    };
    h[CR_CommandData_Common_Print] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(Step >= 2);
        if (mode == 2) Print(true);
    };
    h[CR_CommandData_Common_Export] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(Step >= 2);
        if (mode == 2) Export();
    };
    h[CR_CommandData_Common_Close] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(true);
        if (mode == 2 && Console && Console->ConsoleFrame()) Console->ConsoleFrame()->CloseParentForm();
    };
    for (int32_t id : {int32_t(CR_CommandData_Common_ShowBill), int32_t(raShowBill2)}) {
        h[id] = [this](int mode, TAction& a) {
            if (mode == 1) a.SetEnabled(Step != 1);
            if (mode == 2) ShowBill();
        };
    }
    h[CR_CommandData_Common_SelectColumn] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(Step != 1);
        // The head is rebuilt only when ColumnSelectA reports true; otherwise the present columns
        // stay.
        if (mode == 2 && browser_ && ColumnSelectA(browser_->Grid(), kOptInfoType, ColSelectKey()))
            RefreshGridViewHead();
    };
    h[CR_CommandData_Common_FixCell] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(Step != 1);
        if (mode == 2 && browser_) FixColumnA(browser_->Grid());
    };
}

void TAuditManager::DefineObjFilter(platform::TQELObjFilterDefiner& d) { d.Define(this, &TAuditManager::FilterBaseDataCursor); }

void TAuditManager::RefreshGridViewHead() {
    if (!logic_) return;
    // The browser draws its columns from ViewData, so the selection has to be copied there before
    // the refresh.
    logic_->ViewData.Fields = ColumnSelection;
    if (browser_) browser_->Refresh();
}

void TAuditManager::QueryData() {
    if (!logic_) return;
    // Only a result of 1 starts the fetch; after any other result the shown list and the step stay
    // as they are.
    if (ShowCondiFrm(cls_FrmAuditQryCnd, &logic_->Condition) == 1) StepChange(2);
}

// Turns the selected grid rows into the bill symbols an audit job takes, leaving out rows the step
// does not apply to. The result may therefore be shorter than the selection, or empty, which
// DoAudit reports to the user.
std::vector<platform::TBillSymbolData> TAuditManager::FillBillList(int level, int direction) {
    std::vector<platform::TBillSymbolData> list;
    if (!browser_ || !logic_) return list;
    for (const std::string& text : browser_->SelectedRows()) {
        try {
            const int n = std::stoi(text);
            // Grid rows count from 1 and cache rows from 0: the text "3" reads cache row 2, and
            // RowPosition becomes 2 as well.
            platform::TK8CacheItem& row = logic_->Cache.Row(n - 1);
            // The heads carry no bill type of their own: a row is of the console's type.
            int32_t billType = Thing.BillType;
            // A row that does carry a bill type overrides the console's.
            if (auto f = row.FindField("BillType"); f.Item()) billType = f.AsInteger();
            const char* flag = AuditFlagOf(billType, level);
            if (!flag) continue;
            const int32_t state = row.FieldByName(flag).AsInteger();
            // Skips bills already in the wanted state: a forward audit drops those with flag 1, a
            // reversal those with flag 0. Of three bills flagged 1, 0 and 0, a forward audit sends
            // the last two.
            if (direction == platform::odForward ? state == 1 : state == 0) continue;
            platform::TBillSymbolData s;
            s.Service = RcvServiceID;
            s.BillType = billType;
            s.RowID = row.FieldByName("RwID").AsInteger();
            s.BillCode = row.FieldByName("BillCode").AsString();
            // The version is optional; where the column is absent or null the symbol keeps its
            // default.
            if (auto version = row.FindField("RwVrsn"); version.Item() && !version.IsNull()) s.RowVersion = version.AsInteger();
            s.IsCreatePz = row.FieldByName("IsCreatePz").AsBoolean();
            s.Direction = direction;
            // Type 41 is sent as 0 without reading the red/blue flag; for the other types a set
            // flag gives 1.
            s.RedBlue = billType == 41 ? 0 : (row.FieldByName("RedBlueBillFlag").AsBoolean() ? 1 : 0);
            if (billType == 39 || billType == 41) s.HasDetail = row.FieldByName("IsHasBody").AsBoolean();
            s.RowPosition = n - 1;
            list.push_back(std::move(s));
        } catch (const std::exception&) {
            // A row that cannot be read stays out of the list.
        }
    }
    return list;
}

void TAuditManager::DoAudit(int level, int direction) {
    if (!logic_) return;
    auto list = FillBillList(level, direction);
    // Nothing chosen, or nothing the step can take, is said, not sent as an empty audit.
    if (list.empty()) {
        platform::K8MsgHint(browser_ && !browser_->SelectedRows().empty() ? "选中的单据中没有可以执行这一步的单据。"
                                                                          : "没有选中的单据。");
        return;
    }
    // Fetched again after the audit so that the flags on screen, which the next FillBillList
    // reads, are the service's. If the audit throws, neither the fetch nor the refresh happens.
    logic_->Audit(level, direction, list);
    logic_->FetchOperationData();
    if (browser_) browser_->Refresh();
}

// Reacts to a row picked in the base-data cursor, but only once a query has been made (step 2).
void TAuditManager::FilterBaseDataCursor(platform::TQELFilterEvent& e, platform::TBaseDataCursor& atom) {
    if (e.Mode != 5 || Step != 2 || !logic_) return;
    // The row ID stays in the condition, so the fetch after an audit keeps this customer too.
    logic_->Condition.Data.KHFrom = atom.RowID;
    logic_->FetchOperationData();
    if (browser_) browser_->Refresh();
}

void TAuditManager::ShowBill() {
    if (!logic_ || !browser_ || logic_->Cache.Count() == 0) return;
    const int row = browser_->CurrentRow();
    // The current row counts from 1; a value outside the cache means no bill is under the cursor.
    if (row < 1 || row > logic_->Cache.Count()) return;
    platform::TBillReferenceFilterAtom ref;
    ref.Sender = this;
    // Column 1 holds the bill's row ID, the key by which the receiver opens it.
    ref.Data.BillIDs = {logic_->Cache.Row(row - 1).FieldByColumnID(1).AsInteger()};
    ref.Data.ModelClassID = BillModelIDOfBillType(Thing.BillType);
    ref.Data.RefKind = 6;
    platform::DoFilterObject(ref, 0);
}

void TAuditManager::Export() {
    if (browser_) ExportGridToXls(browser_->Grid());
}

// Uses logic_ without a check; Print, its caller, makes sure it exists.
void TAuditManager::WhenPrint(platform::TK8QAlysPrinter& printer) {
    const auto& c = logic_->Condition.Data;
    printer.PageInfo.SetOrientation(platform::poLandscape);
    printer.AddAppendString(Thing.Caption, 1, 18);
    // An open end stays blank: with no start date and an end of 2024-03-31 the line reads
    // "单据日期:至2024-03-31".
    printer.AddAppendString("单据日期:" + DateText(c.DateFrom) + "至" + DateText(c.DateTo), 4);
    std::string currency;
    // A currency ID not found in the table leaves the name empty, and the label is printed alone.
    if (platform::TK8CacheItem* row = RcvModuleContext().LookUpBaseData(platform::tbl_HB, 1, c.CurrencyID))
        currency = row->FieldByColumnID(8).AsString();
    printer.AddAppendString("币别:" + currency, 5);
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    printer.AddAppendString("制表日期：{#日期:yyyy年mm月dd日}", 8);
    printer.AddAppendString(fmt::format("制表人：{}", RcvModuleContext().GetCurrUser()), 6);
}

// Printing and previewing share this path and differ only in the flag passed on to PrintGrid.
void TAuditManager::Print(bool print) {
    if (!browser_ || !logic_) return;
    PrintGrid(browser_->Grid(), print, [this](platform::TK8QAlysPrinter& p) { WhenPrint(p); });
}

void TAuditManager::LoadGridInfos() {
    // Widths are loaded only into a frame that is still open in the console.
    if (browser_ && ShownFrameIsOpen(view_, Console))
        platform::GridInfoStorage(ColWidthKey(), RcvModuleContext().GetAppOptInfoProvider()).LoadFromStore(browser_->Grid());
}

void TAuditManager::SaveGridInfos() {
    if (browser_)
        platform::GridInfoStorage(ColWidthKey(), RcvModuleContext().GetAppOptInfoProvider()).SaveToStore(browser_->Grid());
}

namespace {
// Constructing this object at program start enters TAuditManager in the dictionary under its
// manager ID; nothing refers to it by name.
const platform::ClassRegistrar kManagers{
    platform::OperationManagerDictionary(),
    {platform::ClassRegistry<platform::TOperationManager>::EntryOf<TAuditManager>(TAuditManager::DefineManagerID())}};
}  // namespace

}  // namespace receivables_client
