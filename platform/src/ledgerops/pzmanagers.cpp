// The voucher client's managers of the finance consoles.

#include "platform/ledgerops/pzmanagers.h"

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/audit.h"
#include "platform/ledgerops/createpz.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace platform {

// ---- voucher generation

void TCreatePzListLogic::Prepare() {
    // Needs Thing to be set beforehand. The steps build on each other: the table label comes
    // first, because the condition takes its table ID and the view takes its columns from it.
    auto& context = CurrentUIContext();
    auto provider = CreatePzProviderOf(Thing.Register, &context);
    const uint32_t table = provider->GetTableLabelIDByObjectID(Thing.ObjectID);
    // A table ID of 0 means the provider knows no bill table for this object. It becomes a null
    // label and so ends in the exception below.
    Label = table ? TableLabelOfID(table) : nullptr;
    if (!Label) throw EQELException(fmt::format("“{}”没有单据表，不能生成凭证。", Thing.Caption));
    if (!NamesClass(Thing.Register.BillQueryConditionClass))
        throw EQELException("凭证生成对象没有登记单据查询条件。");
    Condition = BaseRegistry().TryCreateAs<TQueryCondition>(uint32_t(Thing.Register.BillQueryConditionClass));
    if (!Condition) throw EQELException("凭证生成对象的单据查询条件不存在。");
    Condition->Context = ContextDataOf(context);
    // Ties the condition to this bill table and type before the person edits it. Fetch sends a
    // clone, so these values go along with every query.
    Condition->Cond.TableID = Label->TableID();
    Condition->Cond.BillType = Thing.ObjectID;
    Condition->Cond.IsCreatePz = true;
    // Clears what an earlier Prepare may have left, since the calls below add fields to the list.
    ViewData.ClearFields();
    // RwID and RwVrsn become system fields, which the column chooser does not offer; the other
    // columns become common fields.
    std::vector<TFieldData> system, shown;
    for (const auto& column : Label->GetColumns()) {
        const std::string name = column.Name();
        (name == "RwID" || name == "RwVrsn" ? system : shown).push_back({column.ColumnID(), name});
    }
    ViewData.CreateSystemFields(system);
    ViewData.CreateCommonFields(shown);
    // Has to come last: it replaces the captions of fields already in the list, which until then
    // show the bare field name.
    ViewData.CreateFieldsFromLabel(*Label);
}

void TCreatePzListLogic::Fetch() {
    // Cleared before any check, so a missing condition, an exception or an empty answer leaves an
    // empty list and not the rows of the previous query.
    Cache.Clear();
    if (!Condition || !Label) return;
    // A copy goes: preparing a condition adds its clauses to it, so the one
    // the person edits stays as the screen left it.
    std::unique_ptr<TQELBase> copy = Condition->Clone();
    // Clone returns the base type, hence the cast. The object stays owned by copy; sent only
    // points to it.
    auto* sent = dynamic_cast<TQueryCondition*>(copy.get());
    if (!sent) throw EQELException("凭证生成对象的单据查询条件不能复制。");
    IQELRecordSet rows = QueryBillHeads(*sent);
    if (rows) Cache.Rebuild(*Label, *rows);
}

bool TCreatePzListLogic::GetLogicData(TLogicData& data) {
    // Hands out pointers to this object's own members, so a view built from them must not outlive
    // the logic.
    data.ViewData = &ViewData;
    data.Cache = &Cache;
    return true;
}

// The view works on logic_, so it is dropped before the members are destroyed.
TCreatePzManager::~TCreatePzManager() { DropView(); }

// A null thing repeats the one already held. The old view goes before logic_ is replaced, because
// it refers to the old logic. Prepare may throw, for example for an object without a bill table,
// and then neither the base class nor ShowList is reached.
void TCreatePzManager::BeginThing(int index, const TThingRecord* thing) {
    if (thing) Thing = *thing;
    DropView();
    logic_ = std::make_unique<TCreatePzListLogic>();
    logic_->SetThing(Thing);
    logic_->Prepare();
    TOperationManager::BeginThing(index, nullptr);
    ShowList();
}

void TCreatePzManager::ShowList() {
    view_ = ShowView(cls_BrowserFrame, logic_.get());
    // The cast gives null if the shown frame is no IBrowser, so other methods test browser_ before
    // using it.
    browser_ = dynamic_cast<IBrowser*>(view_);
    if (browser_) browser_->Refresh();
}

void TCreatePzManager::DropView() {
    browser_ = nullptr;
    if (!view_) return;
    TQELClientBaseFrame* shown = view_;
    // Forgotten before anything is closed or freed, so a DropView called in the course of that
    // finds nothing left to do.
    view_ = nullptr;
    // A view of a console the person closed went with its window.
    const TQELClientBaseFrame* host = Console ? Console->ConsoleFrame() : nullptr;
    for (TForm* w : GetFrameMgr().FrameWindows()) {
        // With a console, the view lives in the container of the console's frame and is freed
        // there, provided that the container still owns it. Without one, the view is looked for as
        // a window's own hosted frame and that window is closed. If no window matches, nothing is
        // freed.
        if (host && w->HostedFrame() == host) {
            if (auto* c = dynamic_cast<TConsoleFrame*>(w->HostedFrame()); c && c->pnContainer.OwnsComponent(*shown))
                c->pnContainer.FreeComponent(*shown);
            return;
        }
        if (!host && w->HostedFrame() == shown) {
            shown->CloseParentForm(true);
            return;
        }
    }
}

void TCreatePzManager::StepChange(int step) {
    // Fetches before the base class is told of the step, so the rows are present when step 2
    // begins, and an exception in Fetch keeps the step from being passed on.
    if (step == 2 && logic_) {
        logic_->Fetch();
        if (browser_) browser_->Refresh();
    }
    TOperationManager::StepChange(step);
}

void TCreatePzManager::EndThing() {
    DropView();
    TOperationManager::EndThing();
}

void TCreatePzManager::CreateActionData(TCommandDataList& list) {
    // Assigns the whole list, dropping entries the caller had in it. The action IDs must agree
    // with the handlers in DefineCommands.
    list = {
        {0, 1, "关闭", CR_CommandData_Common_Close},
        {1, 1, "删除凭证", CR_CommandData_UnCreatePz},
        {1, 1, "生成凭证", CR_CommandData_CreatePz},
        {2, 1, "查询", CR_CommandData_Common_Query},
    };
}

void TCreatePzManager::DefineCommands(std::map<int32_t, TCommandHandler>& h) {
    // Handlers are called in two modes: 1 updates whether the action is enabled, 2 carries it out.
    h[CR_CommandData_Common_Query] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(true);
        if (mode == 2) QueryData();
    };
    h[CR_CommandData_CreatePz] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(Step >= 2 && logic_ && logic_->Cache.Count() > 0);
        if (mode == 2) CreateOrRemove(true);
    };
    h[CR_CommandData_UnCreatePz] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(Step >= 2 && logic_ && logic_->Cache.Count() > 0);
        if (mode == 2) CreateOrRemove(false);
    };
    h[CR_CommandData_Common_Close] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(true);
        if (mode == 2 && Console && Console->ConsoleFrame()) Console->ConsoleFrame()->CloseParentForm();
    };
}

void TCreatePzManager::QueryData() {
    if (!logic_) return;
    const int32_t frame = Thing.Register.ConditionFrameID;
    // Without a condition frame the query runs at once. With one, it runs only if the dialog
    // answers 1. The dialog edits the logic's own condition, so its settings are still there for
    // the next query.
    if (!NamesClass(frame) || ShowCondiFrm(ClassID(frame), logic_->Condition.get()) == 1) StepChange(2);
}

void TCreatePzManager::CreateOrRemove(bool create) {
    if (!logic_ || !browser_) return;
    std::vector<std::string> rows = browser_->SelectedRows();
    // With no selection the current row is taken. CurrentRow answers 0 when the grid stands on no
    // data row.
    if (rows.empty() && browser_->CurrentRow() > 0) rows.push_back(std::to_string(browser_->CurrentRow()));
    TBillSymbolList bills;
    for (const std::string& text : rows) {
        // Row numbers from the browser start at 1, while the cache counts from 0: text "3" gives n
        // = 3 and reads Row(2).
        const int n = std::stoi(text);
        if (n < 1 || n > logic_->Cache.Count()) continue;
        TK8CacheItem& row = logic_->Cache.Row(n - 1);
        const bool made = row.FieldByName("IsCreatePz").AsBoolean();
        // Skips bills already in the wanted state. When creating, a bill that has a voucher is
        // passed over; when deleting, one that has none.
        if (made == create) continue;
        auto& bill = bills.AddSymbol(Thing.Service, Thing.ObjectID, row.FieldByName("RwID").AsInteger());
        bill.Data.BillCode = row.FieldByName("BillCode").AsString();
        bill.Data.IsCreatePz = made;
        bill.Data.PzID = row.FieldByName("PzID").AsInteger();
        bill.Data.RowPosition = n - 1;
    }
    // Also reached when no row was selected at all, not only when the selected bills were all
    // skipped.
    if (bills.Count() == 0) {
        K8MsgHint(create ? "所选单据都已生成凭证。" : "所选单据都没有生成凭证。");
        return;
    }
    TCreatePzCtrl control;
    control.SetThing(Thing);
    const bool done = create ? control.CreatePz(bills, false, false, false, false) : control.UnCreatePz(bills);
    // Read again whether or not the run completed, since the voucher marks of some bills may have
    // changed. The RowPosition values set above refer to the list before this point.
    logic_->Fetch();
    if (browser_) browser_->Refresh();
    if (!done) {
        K8MsgWarn(create ? "凭证生成未完成。" : "凭证删除未完成。");
        return;
    }
    K8MsgHint(create ? fmt::format("{} 张单据已生成凭证。", bills.Count())
                     : fmt::format("{} 张单据的凭证已删除。", bills.Count()));
}

// ---- templates, account attributes, account groups

void TPzSetupManager::BeginThing(int index, const TThingRecord* thing) {
    if (thing) Thing = *thing;
    TOperationManager::BeginThing(index, nullptr);
    // The text is shown only when the console's frame is a TConsoleFrame; for another frame, or
    // without a console, Text is not even built.
    if (auto* frame = Console ? dynamic_cast<TConsoleFrame*>(Console->ConsoleFrame()) : nullptr)
        frame->lbInfo.SetCaption(Text());
}

std::string TPzSetupManager::Text() const {
    std::string text = Thing.Caption + "：\n";
    // The manager ID selects what is listed: saved templates here, account groups for 0x804, and
    // the accounts of JC_KM for the rest. If a list is empty, a line saying so is added.
    if (Thing.ManagerID == 0x805) {
        const auto templates = LoadPzTemplates(Thing.ObjectID, Thing.Service);
        for (const auto& t : templates) text += "  " + t.Name + "\n";
        if (templates.empty())
            text += "  没有保存的凭证模板：生成凭证时按单据上的科目（应收、收入、银行等）记借贷方。\n";
        return text;
    }
    if (Thing.ManagerID == 0x804) {
        IQELRequest request(VoucherServiceID);
        // The job is filled by Execute, so its items are read only afterwards, while request is
        // still in scope.
        auto& job = request.Add<TKmGroupJob>(kgmList);
        request.Execute();
        for (int i = 0; i < job.Count(); ++i) text += "  " + job.ItemAs<TKmGroup>(i).Data.Name + "\n";
        if (job.Count() == 0) text += "  没有科目组。\n";
        return text;
    }
    // The ledger's accounts and their cash-flow attribute.
    auto rows = CurrentUIContext().Database().Query("select StdCode, StdName from JC_KM order by StdCode");
    int count = 0;
    for (rows->First(); !rows->Eof(); rows->Next(), ++count)
        text += "  " + rows->Fields(0).AsString() + "  " + rows->Fields(1).AsString() + "\n";
    if (count == 0) text += "  没有会计科目。\n";
    return text;
}

void TPzSetupManager::CreateActionData(TCommandDataList& list) { list = {{0, 1, "关闭", CR_CommandData_Common_Close}}; }

void TPzSetupManager::DefineCommands(std::map<int32_t, TCommandHandler>& h) {
    h[CR_CommandData_Common_Close] = [this](int mode, TAction& a) {
        if (mode == 1) a.SetEnabled(true);
        if (mode == 2 && Console && Console->ConsoleFrame()) Console->ConsoleFrame()->CloseParentForm();
    };
}

namespace {
using TManagers = ClassRegistry<TOperationManager>;
// Registers the managers during static initialisation, each under the ID its class defines. A new
// manager class needs its own entry here to be found by ID.
const ClassRegistrar kVoucherManagers{OperationManagerDictionary(),
                                      {TManagers::EntryOf<TCreatePzManager>(TCreatePzManager::DefineManagerID()),
                                       TManagers::EntryOf<TPzTemplateManager>(TPzTemplateManager::DefineManagerID()),
                                       TManagers::EntryOf<TKmGroupManager>(TKmGroupManager::DefineManagerID()),
                                       TManagers::EntryOf<TKmAttributeManager>(TKmAttributeManager::DefineManagerID())}};
}  // namespace

}  // namespace platform
