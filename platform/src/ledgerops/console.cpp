// Finance consoles, operation managers, month end and start of use.

#include "platform/ledgerops/console.h"

#include <any>

#include <fmt/format.h>

#include <map>

#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/createpz.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"
#include "platform/data/tablelabel.h"

namespace platform {

// ---- condition frames

TConditionFrame::TConditionFrame() {
    // When Finish returns false no modal result is set, so the frame stays up and the user can
    // correct the input.
    acOK.OnExecute = [this](TComponent&) {
        if (Finish()) SetModalResult(mrOk);
    };
    acCancel.OnExecute = [this](TComponent&) { SetModalResult(mrCancel); };
}

void TConditionFrame::CreateNotify(TQELBase* object, int) { Initialize(object); }

void TConditionFrame::CustomizeFrame() { Display(); }

// ---- operation managers

TOperationManager::TOperationManager() = default;
// Undoes the RegisterObjFilter call made in TConsoleManager::Login.
TOperationManager::~TOperationManager() { UnregisterObjFilter(); }

// A null thing leaves the one already stored, which Login sets before calling this. Managers that
// override it call it first, so that Thing is filled before they use it.
void TOperationManager::BeginThing(int, const TThingRecord* thing) {
    if (thing) Thing = *thing;
    StepChange(1);
}

// The commands are refreshed with each step because handlers may enable or disable their action
// according to Step.
void TOperationManager::StepChange(int step) {
    Step = step;
    UpdateCommands();
}

// Sets Step directly rather than through StepChange, so no handler is called while the work is
// being ended.
void TOperationManager::EndThing() { Step = 0; }

// Without a console, or with one whose frame is not there, the dialog is shown without an owner.
int TOperationManager::ShowCondiFrm(ClassID frameID, TQELBase* condition, int code) {
    TQELFilterParticipant* owner = Console && Console->ConsoleFrame() ? Console->ConsoleFrame() : nullptr;
    return GetFrameMgr().ShowModalFrame(owner, frameID, condition, code);
}

// The view goes into the console's container when there is a TConsoleFrame; otherwise it is opened
// as a frame of its own.
TQELClientBaseFrame* TOperationManager::ShowView(ClassID viewID, TQELBase* logic, int code) {
    auto* console = Console ? dynamic_cast<TConsoleFrame*>(Console->ConsoleFrame()) : nullptr;
    if (!console) return GetFrameMgr().ShowFrame(nullptr, nullptr, viewID, logic, code);
    return GetFrameMgr().EmbedFrame(console, viewID, console->pnContainer, logic, code);
}

// Handlers serve two purposes, told apart by their first argument: 2 runs the command, 1 only
// refreshes its action. All actions are refreshed afterwards, since one command can change what
// the others allow. If the handler throws, that refresh does not happen.
void TOperationManager::ExecuteCommand(int32_t actionID, TAction& action) {
    auto it = handlers_.find(actionID);
    if (it == handlers_.end()) throw EQELException(fmt::format("命令 0x{:x} 不存在。", actionID));
    it->second(2, action);
    UpdateCommands();
}

// Asks each handler, with argument 1, to bring its action up to date. Handlers whose id has no
// action in the console are passed over.
void TOperationManager::UpdateCommands() {
    if (!Console) return;
    for (auto& [id, handler] : handlers_)
        if (TAction* a = Console->CommandAction(id)) handler(1, *a);
}

ClassRegistry<TOperationManager>& OperationManagerDictionary() {
    // Created on first use, so classes can register during static initialisation whatever the
    // order of the units.
    static ClassRegistry<TOperationManager> registry("operation managers");
    return registry;
}

// ---- console managers

TConsoleManager::TConsoleManager() = default;

TConsoleManager::~TConsoleManager() {
    // The console window may outlive the manager: it no longer calls back.
    for (TForm* w : GetFrameMgr().FrameWindows())
        if (console_ && w->HostedFrame() == console_) w->OnClose = nullptr;
    // The manager must be ended explicitly: destroying it alone would not call EndThing.
    EndCurrent();
    UnregisterObjFilter();
}

// Login, the closing window and the destructor all come here, and a repeated call finds no manager
// and returns. EndThing runs while the manager is still whole.
void TConsoleManager::EndCurrent() {
    if (!manager_) return;
    manager_->EndThing();
    manager_.reset();
}

// Shows the console, rebuilds its thing list and starts the manager of the chosen thing. Returns
// null when the console does not open, the thing is not runnable or InitModel refuses. The manager
// returned belongs to this object and lasts until EndCurrent.
TOperationManager* TConsoleManager::Login(int index, const TThingRecord& thing) {
    // Open the console, or reuse it while its window is open.
    bool open = false;
    // console_ may point to a frame whose window has since closed, so it is only compared with the
    // frames of the open windows and not followed until one matches.
    for (TForm* w : GetFrameMgr().FrameWindows())
        if (console_ && w->HostedFrame() == console_) open = true;
    if (!open) {
        console_ = GetFrameMgr().ShowFrame(nullptr, nullptr, ConsoleFrameID, this);
        if (!console_) return nullptr;
        // The work of a thing ends with the window that shows it, while its
        // views are still there to keep their settings.
        for (TForm* w : GetFrameMgr().FrameWindows())
            if (w->HostedFrame() == console_) w->OnClose = [this](TComponent&) { EndCurrent(); };
    }
    things_.clear();
    CreateThingList(things_);
    auto* frame = dynamic_cast<TConsoleFrame*>(console_);
    if (frame) {
        frame->SetCaption(Setting.Caption);
        frame->lbInfo.SetCaption(InfoText);
        frame->ShowThings(things_);
    }

    // The entry from the fresh list wins over the caller's record when manager, object and caption
    // all agree. Without a match the caller's record is used as it came, including its Runnable
    // flag.
    TThingRecord found = thing;
    for (const auto& t : things_)
        if (t.ManagerID == thing.ManagerID && t.ObjectID == thing.ObjectID && t.Caption == thing.Caption) {
            found = t;
            break;
        }
    // Returning before EndCurrent means that picking a mere heading leaves the work in progress
    // running.
    if (!found.Runnable) return nullptr;

    // The old work ends before the new model is set up. If InitModel then refuses, no manager is
    // left running.
    EndCurrent();
    auto manager = OperationManagerDictionary().Create(uint32_t(found.ManagerID));
    // Console and Thing are set before InitModel, which may need both.
    manager->Console = this;
    manager->Thing = found;
    if (!manager->InitModel()) return nullptr;
    manager->RegisterObjFilter(console_);
    TCommandDataList commands;
    manager->CreateActionData(commands);
    manager->DefineCommands(manager->handlers_);
    manager_ = std::move(manager);
    if (frame) {
        for (TAction* a : frame->alCommands.Actions()) frame->alCommands.FreeComponent(*a);
        // An entry of a sub-list whose caption another entry shares ("出纳"
        // under both "审核" and "反审核") is named with its list's caption,
        // so that "审核/出纳" and "反审核/出纳" are told apart.
        std::map<std::string, int> uses;
        // Counts captions over all the sub-lists first, because whether a caption is shared cannot
        // be known while the actions are being made one by one.
        for (const auto& c : commands)
            if (c.Level != 0) ++uses[c.Caption];
        std::string parent;
        int32_t parentGroup = -1;
        for (const auto& c : commands) {
            // An entry of level 0 is the heading of a sub-list: it supplies the caption and group
            // for the entries after it and gets no action itself.
            if (c.Level == 0) {
                parent = c.Caption;
                parentGroup = c.Group;
                continue;
            }
            // The heading is put in front only when the entry has the same Group as that heading,
            // so an entry is not named after a list it does not belong to.
            const bool shared = uses[c.Caption] > 1 && c.Group == parentGroup && !parent.empty();
            // The component name comes from the action's id in hexadecimal: id 26 gives "cmd1a".
            // The id is also kept in Tag, which CommandAction searches.
            auto& a = frame->alCommands.Create<TAction>(fmt::format("cmd{:x}", c.ActionID),
                                                        shared ? parent + "/" + c.Caption : c.Caption);
            a.Tag = c.ActionID;
            a.SetImageIndex(c.Image);
            // The id is copied because c refers into the local command list, which is gone by the
            // time the user clicks.
            const int32_t id = c.ActionID;
            // The click goes through the console manager, which looks up the running manager at
            // that moment. No pointer to a particular manager is kept in the action.
            a.OnExecute = [this, id](TComponent&) { ExecuteCommand(id); };
        }
    }
    // Comes last because BeginThing refreshes the commands, which needs manager_ in place and the
    // actions already created. The address of the local record is enough, since the base method
    // copies it.
    manager_->BeginThing(index, &found);
    return manager_.get();
}

// Finds the action by the id in its Tag. Null means that the console frame is not a TConsoleFrame
// or that the running thing has no such command.
TAction* TConsoleManager::CommandAction(int32_t actionID) const {
    auto* frame = dynamic_cast<TConsoleFrame*>(console_);
    if (!frame) return nullptr;
    for (TAction* a : frame->alCommands.Actions())
        if (a->Tag == actionID) return a;
    return nullptr;
}

// Runs a command by id, for buttons and for callers in code alike. It needs both a running manager
// and an action in the console; either one missing throws.
void TConsoleManager::ExecuteCommand(int32_t actionID) {
    if (!manager_) throw EQELException("没有正在进行的业务。");
    TAction* a = CommandAction(actionID);
    if (!a) throw EQELException(fmt::format("命令 0x{:x} 不存在。", actionID));
    manager_->ExecuteCommand(actionID, *a);
}

// The object's id serves twice, as ObjectID and as BillType.
void TConsoleManager::FillCreatePzThing(TThingRecord& thing, const TCreatePzObject& object) {
    thing.Caption = object.Data.Name;
    thing.ObjectID = object.Data.ObjectID;
    thing.ModelClassID = object.Data.ModelClassID;
    thing.BillType = object.Data.ObjectID;
}

// Turns each object of the provider into a runnable entry one level below a heading. ManagerID is
// the key with which Login later creates the operation manager.
void TConsoleManager::AddCreatePzThings(std::vector<TThingRecord>& list, TCreatePzObjectProvider& provider,
                                        const TCreatePzRegister& reg, uint32_t service) {
    const auto& objects = provider.CreatePzObjectList();
    for (int i = 0; i < objects.Count(); ++i) {
        TThingRecord thing;
        thing.Service = service;
        thing.Level = 1;
        thing.Runnable = 1;
        thing.ManagerID = 0x806;
        thing.Register = reg;
        // Only EQELException is taken as "cannot be offered"; any other exception still leaves the
        // method. The entry is added after it has been filled, so a half-filled one never gets
        // into the list.
        try {
            FillCreatePzThing(thing, objects.Items(i));
        } catch (const EQELException&) {
            continue;  // this object cannot be offered; the others can
        }
        list.push_back(std::move(thing));
    }
}

// ---- the console frame

TConsoleFrame::TConsoleFrame() {
    pnContainer.SetAlign(alClient);
    // The cursor's rows show once a thing asks for a cursor: until then the
    // window's one grid is the thing's.
    grCursor.SetVisible(false);
    // A thing the user picks in the tree is logged in to (a runnable one
    // starts its manager).
    tvThings.OnClick = [this](TComponent&) {
        TTreeNode* node = tvThings.Selected();
        // The pointer form of any_cast gives null instead of throwing when the node holds
        // something other than the int that ShowThings stores.
        const int* index = node ? std::any_cast<int>(&node->Data) : nullptr;
        if (!Manager || !index || *index < 0 || size_t(*index) >= Manager->Things().size()) return;
        // Copied on purpose: Login clears and refills the list, which would leave a reference into
        // it dangling.
        const TThingRecord thing = Manager->Things()[size_t(*index)];
        Manager->Login(*index, thing);
    };
}

// Any other kind of object leaves Manager null, and clicks in the tree then do nothing.
void TConsoleFrame::CreateNotify(TQELBase* object, int) { Manager = dynamic_cast<TConsoleManager*>(object); }

// Builds the tree from a flat list in which each entry carries only its level. For the levels 0,
// 1, 1, 0 the second and third entries go under the first, and the fourth starts a new root. An
// entry with no node at the level above becomes a root.
void TConsoleFrame::ShowThings(const std::vector<TThingRecord>& things) {
    tvThings.Clear();
    std::vector<TTreeNode*> parents;  // the last node of each level
    for (size_t i = 0; i < things.size(); ++i) {
        const auto& t = things[i];
        // Negative levels count as 0.
        const size_t level = size_t(std::max(0, t.Level));
        TTreeNode* parent = level > 0 && level <= parents.size() ? parents[level - 1] : nullptr;
        // The position in the list is stored with the node; the tree's click handler uses it to
        // find the thing again.
        TTreeNode& node = tvThings.AddChild(parent, t.Caption, int(i));
        // Forgets the nodes at this level and deeper, so later entries cannot be hung under an
        // earlier branch.
        parents.resize(std::min(parents.size(), level));
        parents.push_back(&node);
    }
}

bool TOperationManager::ColumnSelectA(TK8GridView& grid, int infoType, const std::string& key) {
    TBillViewData view;
    // The dialog works on a copy, so ColumnSelection stays as it was when the user cancels.
    view.Fields = ColumnSelection;
    if (!ChooseColumns(view, &grid, infoType, key, Console ? Console->ConsoleFrame() : nullptr)) return false;
    ColumnSelection = view.Fields;
    return true;
}

bool TOperationManager::ColumnSelectB(TK8GridView& grid, int infoType, const std::string& key) {
    // Works as ColumnSelectA does, but on the second selection, so a manager can keep separate
    // columns for two grids.
    TBillViewData view;
    view.Fields = ColumnSelection2;
    if (!ChooseColumns(view, &grid, infoType, key, Console ? Console->ConsoleFrame() : nullptr)) return false;
    ColumnSelection2 = view.Fields;
    return true;
}

void TConsoleFrame::DefineObjFilter(TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    // Routes each cursor parameter sent through the filter to FilterCursorParameter, in addition
    // to what the base class handles.
    d.Define(this, &TConsoleFrame::FilterCursorParameter);
}

// Fills the cursor grid with the rows of the base data table named in the parameter. A negative
// TableID empties and hides the grid.
void TConsoleFrame::FilterCursorParameter(TQELFilterEvent& e, TBaseDataCursorParameter& atom) {
    if (e.Mode != 5) return;
    // The old rows go first, so that even if the table turns out to be unknown, PickCursorRow
    // cannot pick a row of the previous table.
    cursorRows_.Clear();
    grCursor.ClearCells();
    CursorTableID = atom.TableID;
    if (atom.TableID < 0) {
        lbCursor.SetCaption("");
        grCursor.SetRowCount(2);
        grCursor.SetVisible(false);
        return;
    }
    const TQELDBTableLabel* label = TableLabelOfID(uint32_t(atom.TableID));
    if (!label) throw EQELException(fmt::format("表（{}）不存在。", atom.TableID));
    // The "A" in the order clause must match the alias given to BuildSelectAllSql.
    label->LoadCacheItems(*GetK8Context().Database().Query(BuildSelectAllSql(*label, "A", "") + " order by A.RwID"),
                          cursorRows_);
    lbCursor.SetCaption(atom.Caption);
    grCursor.SetVisible(true);
    grCursor.SetColCount(3);
    // One heading row plus the data, with at least one row below the heading: 5 rows give 6, and
    // none give 2.
    grCursor.SetRowCount(std::max(cursorRows_.Count(), 1) + 1);
    grCursor.Cell(1, 0).Text = "代码";
    grCursor.Cell(2, 0).Text = "名称";
    for (int i = 0; i < cursorRows_.Count(); ++i) {
        auto& row = cursorRows_.ItemAs<TK8CacheItem>(i);
        grCursor.Cell(0, i + 1).Text = std::to_string(i + 1);
        // The columns are looked up by id in each row. A table without one of them yields a
        // negative index, and its cell stays blank.
        const int code = row.IndexOfColumnID(6), name = row.IndexOfColumnID(8);
        grCursor.Cell(1, i + 1).Text = code >= 0 ? row.GetValue(code).AsString() : std::string();
        grCursor.Cell(2, i + 1).Text = name >= 0 ? row.GetValue(name).AsString() : std::string();
    }
    e.Handled = true;
}

// Takes a grid row, where 0 is the heading, so grid row 3 is item 2 of cursorRows_. The choice is
// then sent out as a TBaseDataCursor through the filter.
void TConsoleFrame::PickCursorRow(int row) {
    if (CursorTableID < 0 || row < 1 || row > cursorRows_.Count())
        throw EQELException(fmt::format("基础数据第 {} 行不存在。", row));
    grCursor.FocusCell(1, row);
    auto& item = cursorRows_.ItemAs<TK8CacheItem>(row - 1);
    TBaseDataCursor cursor;
    cursor.TableID = CursorTableID;
    // Points into cursorRows_, so receivers must not keep it beyond the next cursor parameter,
    // which clears those rows.
    cursor.Row = &item;
    cursor.RowID = item.FieldByColumnID(1).AsInteger();
    DoFilterObject(cursor, 5);
}

// ---- month end and start of use

void TEOMManager::BeginThing(int index, const TThingRecord* thing) {
    // Comes first because it stores Thing, whose Service the request below needs. Closed stays
    // false on each early return and turns true only at the very end.
    TOperationManager::BeginThing(index, thing);
    Closed = false;
    TK8UIContext& ctx = PeriodContext();
    // Read once, so the checks, the request and the step to the next period all work on the same
    // year and period.
    const int year = ctx.GetModuleYear(), period = ctx.GetCurrPeriod();
    if (CheckRelationSvc()) {
        TYFEOMCheckFilter check;
        check.Year = year;
        check.Period = period;
        // Other participants answer by filling in the check object. A Result of 2 stops the
        // closing, with their message or, if that is empty, the standard one.
        DoFilterObject(check, 5);
        if (check.Result == 2) {
            K8MsgHint(check.Message.empty() ? std::string("其他模块尚未完成月结，不能月结。") : check.Message);
            return;
        }
        TK8OtherSvcMonthStkABAtom stock;
        stock.Year = year;
        stock.Period = period;
        // A second, separate question, about stock; a refusal ends the closing before any request
        // is sent.
        DoFilterObject(stock, 4);
        if (stock.Refused) {
            K8MsgHint(stock.Message.empty() ? std::string("库存模块尚未完成月结，不能月结。") : stock.Message);
            return;
        }
    }
    IQELRequest request(Thing.Service);
    auto& job = request.Add<TEOMProcessJob>(eomProcess);
    job.Data.Year = year;
    job.Data.Period = period;
    try {
        request.Execute();
    } catch (const EQELException& e) {
        // The service's own report says more than the exception text, so it is preferred when
        // there is one. The error is shown rather than passed on, and the period stays where it
        // was.
        K8MsgHint(FailureText(job.Data.Report.empty() ? std::string(e.what()) : job.Data.Report));
        return;
    }
    // Reached only after the service has closed the period. Period 12 of 2024 moves on to period 1
    // of 2025, period 5 to period 6 of the same year.
    if (period >= 12)
        ctx.SetNewPeriod(year + 1, 1);
    else
        ctx.SetNewPeriod(year, period + 1);
    Closed = true;
}

TK8UIContext& TEOMManager::PeriodContext() { return CurrentUIContext(); }

void TActivateSystemManager::BeginThing(int index, const TThingRecord* thing) {
    TOperationManager::BeginThing(index, thing);
    Activated = false;
    TK8UIContext& ctx = CurrentUIContext();
    IQELRequest request(Thing.Service);
    auto& job = request.Add<TActivateSystemJob>(asmActivate);
    job.Data.Year = ctx.GetCurrYear();
    job.Data.Period = ctx.GetCurrPeriod();
    // Unlike the month end, a failure here is not caught: the exception goes to the caller,
    // Activated stays false and the service's status is not touched.
    request.Execute();
    ctx.GetSvcContext(Thing.Service).SetSvcNewStatus(true);
    Activated = true;
}

K8_REGISTER_FRAMES(TConsoleFrame);
K8_REGISTER_CLASSES(TYFEOMCheckFilter, TK8OtherSvcMonthStkABAtom, TEOMProcessJob, TActivateSystemJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TEOMProcessData);

}  // namespace platform
