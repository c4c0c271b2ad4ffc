// Windows, frames, user steps and the by-name user surface.
#include "platform/screens/frames.h"

#include <algorithm>
#include <deque>
#include <ostream>

#include "platform/core/text.h"
#include "platform/rightskit/rightnames.h"
#include "platform/data/uicontext.h"
#include "platform/screens/editpicker.h"
#include "screens/screens_internal.h"

namespace platform {

// ---- open windows and user steps ---------------------------------------------------

namespace {

std::vector<TForm*>& OpenList() { return screens::DeskState().Open; }

// Runs fn; an exception is shown as the run time shows it.
template <class F>
void Guarded(F&& fn) {
    try {
        fn();
    } catch (const EUIScriptFailure&) {
        throw;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

// Messages frames posted to themselves, in posting order.
std::deque<TPostedFrameMessage>& PostedMessages() { return screens::DeskState().Posted; }

void DropPostedMessages(const TQELClientBaseFrame* frame) {
    auto& queue = PostedMessages();
    queue.erase(std::remove_if(queue.begin(), queue.end(), [frame](const auto& m) { return m.Frame == frame; }),
                queue.end());
}

// Delivers the first posted message; answers false when none was waiting.
bool DeliverNextPosted(int& ran) {
    auto& queue = PostedMessages();
    if (queue.empty()) return false;
    TPostedFrameMessage posted = queue.front();
    queue.pop_front();
    Guarded([&] {
        if (posted.Frame->DispatchFrameMessage(posted.Message)) ++ran;
    });
    return true;
}

// Windows with a result or a close request close.
void ClosePendingWindows() {
    Guarded([] {
        std::vector<TForm*> forms = OpenList();
        for (TForm* f : forms) {
            auto& open = OpenList();
            if (std::find(open.begin(), open.end(), f) == open.end() || !f->IsOpen()) continue;
            f->ProcessPendingClose();
        }
    });
}

// What the message loop does after each message: windows with a result or
// a close request close, the posted messages are delivered (each followed
// by the closes it asked for), the actions of every open window are updated.
void AfterStep() {
    ClosePendingWindows();
    int ran = 0;
    while (DeliverNextPosted(ran)) ClosePendingWindows();
    Guarded([] {
        std::vector<TForm*> forms = OpenList();
        for (TForm* f : forms) {
            auto& open = OpenList();
            if (std::find(open.begin(), open.end(), f) != open.end()) f->UpdateActions();
        }
    });
}

}  // namespace

namespace screens {

void AddOpenForm(TForm* form) {
    auto& list = OpenList();
    if (std::find(list.begin(), list.end(), form) == list.end()) list.push_back(form);
}

void RemoveOpenForm(TForm* form) {
    auto& list = OpenList();
    list.erase(std::remove(list.begin(), list.end(), form), list.end());
}

void SetFormModalResult(TForm& form, int result) { form.SetModalResult(result); }

}  // namespace screens

std::vector<TForm*> OpenForms() { return OpenList(); }

TForm* ActiveForm() {
    const auto& list = OpenList();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->IsModal()) return *it;
    return list.empty() ? nullptr : list.back();
}

bool InUserStep() { return screens::DeskState().StepDepth > 0; }

void RunUserStep(const std::function<void()>& fn) {
    if (screens::DeskState().StepDepth == 0) rightskit::BeginRightsStep();
    struct Depth {
        Depth() { ++screens::DeskState().StepDepth; }
        ~Depth() { --screens::DeskState().StepDepth; }
    };
    {
        Depth depth;
        Guarded(fn);
        AfterStep();
    }
    if (screens::DeskState().StepDepth == 0) {
        screens::ReleaseClosedWindows();
        rightskit::BeginRightsStep();  // nothing of the step is told after it
    }
}

int DeliverFrameMessages() {
    int ran = 0;
    while (DeliverNextPosted(ran)) {
    }
    return ran;
}

size_t PendingFrameMessages() { return PostedMessages().size(); }

void ProcessMessages() {
    DeliverFrameMessages();
    CurrentUser().ProcessMessages();
    if (screens::DeskState().StepDepth == 0) screens::ReleaseClosedWindows();
}

// ---- TForm ------------------------------------------------------------------------

TForm::TForm(TComponent* owner, std::string name, std::string caption) : TControl(owner, std::move(name)) {
    SetCaption(std::move(caption));
}

TForm::~TForm() { screens::RemoveOpenForm(this); }

void TForm::Show() {
    if (open_) throw EQELException("窗口“" + screens::ControlTitle(*this) + "”已经显示。");
    modal_ = false;
    open_ = true;
    screens::AddOpenForm(this);
    if (OnShow) OnShow(*this);
    UpdateActions();
    if (closeRequested_ && !InUserStep()) ProcessClose();
}

int TForm::ShowModal() {
    if (open_) throw EQELException("窗口“" + screens::ControlTitle(*this) + "”已经显示。");
    modal_ = true;
    open_ = true;
    modalResult_ = mrNone;
    closeRequested_ = false;
    screens::AddOpenForm(this);
    struct Guard {
        TForm& form;
        ~Guard() {
            if (form.open_) {  // left by an exception: the window goes without asking
                try {
                    form.FinishClose();
                } catch (...) {
                }
            }
            form.modal_ = false;
        }
    } guard{*this};
    if (OnShow) OnShow(*this);
    UpdateActions();
    // The modal loop starts with the messages waiting; one may end the window.
    if (PendingFrameMessages() > 0) {
        DeliverFrameMessages();
        ProcessPendingClose();
        if (!open_) return modalResult_;
        UpdateActions();
    }
    CurrentUser().ActOnModalForm(*this);
    ProcessPendingClose();  // a result the user's code set outside a step
    if (open_)
        throw EUIScriptFailure("模态窗口“" + screens::ControlTitle(*this) + "”在用户操作之后仍未关闭。");
    return modalResult_;
}

void TForm::Close(bool force) {
    closeRequested_ = true;
    closeForced_ = closeForced_ || force;
    if (open_ && !InUserStep()) ProcessClose();
}

bool TForm::CloseQuery() {
    bool can = true;
    if (OnCloseQuery) OnCloseQuery(*this, can);
    if (!can) return false;
    for (TQELClientBaseFrame* f : Frames()) {
        f->FrameCloseQuery(can);
        if (!can) return false;
    }
    return true;
}

bool TForm::ProcessClose() {
    if (!open_) return true;
    if (!closeForced_ && !CloseQuery()) {
        closeRequested_ = false;
        if (modal_) modalResult_ = mrNone;
        return false;
    }
    FinishClose();
    return true;
}

void TForm::ProcessPendingClose() {
    if (open_ && (closeRequested_ || (modal_ && modalResult_ != mrNone))) ProcessClose();
}

void TForm::FinishClose() {
    open_ = false;
    closeRequested_ = false;
    closeForced_ = false;
    screens::RemoveOpenForm(this);
    if (OnClose) OnClose(*this);
    // Hosts come first and finish what they embed before themselves. A
    // host may free a frame it embeds while it finishes (a screen whose
    // detail frame it made itself): the frames are looked up again after
    // each one, so a freed frame is never reached.
    std::vector<TQELClientBaseFrame*> finished;
    for (;;) {
        TQELClientBaseFrame* next = nullptr;
        for (TQELClientBaseFrame* f : Frames()) {
            if (std::find(finished.begin(), finished.end(), f) == finished.end()) {
                next = f;
                break;
            }
        }
        if (!next) break;
        finished.push_back(next);
        next->Finalize();
    }
}

void TForm::UserClose() {
    RunUserStep([this] { Close(); });
}

std::vector<TQELClientBaseFrame*> TForm::Frames() const {
    std::vector<TQELClientBaseFrame*> out;
    const_cast<TForm*>(this)->ForEachControl([&](TControl& c) {
        if (auto* f = dynamic_cast<TQELClientBaseFrame*>(&c)) out.push_back(f);
    });
    return out;
}

TQELClientBaseFrame* TForm::HostedFrame() const {
    for (TControl* c : Controls())
        if (auto* f = dynamic_cast<TQELClientBaseFrame*>(c)) return f;
    return nullptr;
}

void TForm::UpdateActions() {
    for (TActionList* list : ActionLists()) list->UpdateActions();
}

TForm* TControl::ParentForm() const {
    for (TControl* c = const_cast<TControl*>(this); c; c = c->Parent())
        if (auto* f = dynamic_cast<TForm*>(c)) return f;
    return nullptr;
}

// ---- object delivery ---------------------------------------------------------------

TQELFilterResult DeliverFilterObject(TQELFilterParticipant& receiver, TQELBase& obj, int mode,
                                     TQELFilterParticipant* sender) {
    TQELObjFilterDefiner definer;
    receiver.DefineObjFilter(definer);
    // The declaration for the most derived matching class, the first of equals.
    const TQELObjFilterDefiner::Declaration* best = nullptr;
    for (const auto& d : definer.Declarations()) {
        if (!d.Matches(obj)) continue;
        if (!best || (*d.Type != *best->Type && TypeInheritsFrom(*d.Type, *best->Type))) best = &d;
    }
    TQELFilterResult result;
    if (!best) return result;
    TQELFilterEvent event;
    event.Sender = sender;
    event.Flag = best->Flag;
    event.Mode = mode;
    best->Handler(event, obj);
    result.Result = event.Result;
    result.Handled = event.Handled;
    result.Receivers = 1;
    return result;
}

// ---- frames ------------------------------------------------------------------------

TQELClientBaseFrame::TQELClientBaseFrame() : TControl(nullptr, {}) {}

TQELClientBaseFrame::~TQELClientBaseFrame() {
    DropPostedMessages(this);
    UnregisterObjFilter();
}

void TQELClientBaseFrame::PostFrameMessage(uint32_t number, intptr_t param1, intptr_t param2) {
    if (state_ == fsFinalized) return;  // the window is gone: nothing would receive it
    PostedMessages().push_back({this, TFrameMessage{number, param1, param2, 0}});
}

void TQELClientBaseFrame::SetFrameMessageHandler(uint32_t number, TFrameMessageHandler handler) {
    if (handler)
        messageHandlers_[number] = std::move(handler);
    else
        messageHandlers_.erase(number);
}

bool TQELClientBaseFrame::DispatchFrameMessage(TFrameMessage& message) {
    auto it = messageHandlers_.find(message.Msg);
    if (it == messageHandlers_.end()) return false;
    TFrameMessageHandler handler = it->second;  // the handler may replace itself
    handler(message);
    return true;
}

void TQELClientBaseFrame::CloseParentForm(bool force) {
    if (TForm* form = ParentForm()) form->Close(force);
}

void TQELClientBaseFrame::SetModalResult(int result) {
    modalResult_ = result;
    if (TForm* form = ParentForm()) form->SetModalResult(result);
}

int TQELClientBaseFrame::GetModalResult() const {
    if (TForm* form = ParentForm()) return form->ModalResult();
    return modalResult_;
}

void TQELClientBaseFrame::UpdateActions() {
    for (TActionList* list : ActionLists()) list->UpdateActions();
}

std::vector<TQELClientBaseFrame*> TQELClientBaseFrame::EmbeddedFrames() const {
    std::vector<TQELClientBaseFrame*> out;
    std::function<void(const TControl&)> walk = [&](const TControl& c) {
        for (TControl* child : c.Controls()) {
            if (auto* f = dynamic_cast<TQELClientBaseFrame*>(child))
                out.push_back(f);
            else
                walk(*child);
        }
    };
    walk(*this);
    return out;
}

void TQELClientBaseFrame::Finalize() {
    if (state_ == fsFinalized) return;
    bool initialized = state_ != fsCreated;
    state_ = fsFinalized;
    DropPostedMessages(this);
    for (TQELClientBaseFrame* f : EmbeddedFrames()) f->Finalize();
    UnregisterObjFilter();
    if (initialized) FinalFrame();
}

std::string TQELClientBaseFrame::DumpFacts() const {
    return std::string(ClassName()) + " " + ClassIDToStr(DefineClassID());
}

TK8UIContext& TK8ClientBaseFrame::GetK8Context() const { return CurrentUIContext(); }

// ---- the user's steps by name ----------------------------------------------------

namespace {

TControl& Need(const TControl& root, std::string_view name, bool value = false) {
    TControl* c = value ? root.FindValueControl(name) : root.FindControl(name);
    if (c) return *c;
    // The grids, trees and lists shown, by the words that reach them.
    std::string names;
    int count = 0;
    const_cast<TControl&>(root).ForEachControl([&](TControl& x) {
        const bool items = dynamic_cast<TK8GridView*>(&x) || dynamic_cast<TTreeView*>(&x) ||
                           dynamic_cast<TListView*>(&x) || dynamic_cast<TListBox*>(&x);
        if (!items || &x == &root || !x.IsShowing() || x.Name.empty() || ++count > 12) return;
        // By the words that name it on the screen (its name only where none does).
        names += (names.empty() ? "" : "、") + screens::ControlTitle(x);
    });
    throw EQELException("在“" + screens::ControlTitle(root) + "”中找不到“" + std::string(name) + "”。" +
                        (names.empty() ? std::string() : "窗口中的表格、树和列表：" + names + "。"));
}

// The grid a control shows its rows in: a grid's own, a bill view's detail grid.
TK8GridView* RowsGrid(TControl* c) {
    if (auto* g = dynamic_cast<TK8GridView*>(c)) return g;
    if (!c) return nullptr;
    TK8GridView* only = nullptr;
    for (TControl* child : c->Controls())
        if (auto* g = dynamic_cast<TK8GridView*>(child)) {
            if (only) return nullptr;
            only = g;
        }
    return c->HasValue() ? nullptr : only;
}

// The column of a grid's tick marks ("选择"), for a check naming a row only.
int TickColumn(const TK8GridView& grid, int row) {
    for (const char* caption : {"选择", "选中", "勾选", "选定", "可选"})
        if (int col = grid.ColumnByCaption(caption, row); col >= 0) return col;
    throw EQELException("表格“" + grid.Name + "”没有“选择”列：请写出要勾选的列，如 check " + grid.Name + " " +
                        std::to_string(row) + " <列标题>。");
}

// A grid's row named by a cell's text (a code or a name a person reads on
// it): -1 when no row shows it; several rows showing it are refused.
int RowByText(const TK8GridView& grid, const std::string& text) {
    const std::string want = Trim(text);
    std::vector<int> found;
    for (int r = grid.FixedRows(); r < grid.RowCount() && !want.empty(); ++r) {
        if (!grid.RowVisible(r)) continue;
        for (int c = grid.FixedCols(); c < grid.ColCount(); ++c)
            if (grid.Columns(c).Visible && Trim(grid.Cells(c, r)) == want) {
                found.push_back(r);
                break;
            }
    }
    if (found.size() > 1)
        throw EQELException("表格“" + screens::ControlTitle(grid) + "”中有“" + want + "”的行不止一个（第 " +
                            std::to_string(found[0]) + "、" + std::to_string(found[1]) + " 行…）：请用行号。");
    return found.empty() ? -1 : found[0];
}

// The page control or tab set shown in the window that has a page or tab
// of the caption; nullptr when none does; several are refused by name.
TControl* TabHolderFor(TControl& root, const std::string& caption) {
    std::vector<TControl*> found;
    root.ForEachControl([&](TControl& c) {
        if (!c.IsShowing()) return;
        if (auto* pages = dynamic_cast<TPageControl*>(&c)) {
            for (int i = 0; i < pages->PageCount(); ++i)
                if (pages->Pages(i)->TabVisible && CaptionMatches(pages->Pages(i)->Caption(), caption)) {
                    found.push_back(&c);
                    break;
                }
        } else if (auto* tabs = dynamic_cast<TTabSet*>(&c); tabs && tabs->IndexOfTab(caption) >= 0) {
            found.push_back(&c);
        }
    });
    if (found.size() > 1)
        throw EQELException("“" + caption + "”是几组标签页的一页（" + screens::ControlTitle(*found[0]) + "、" +
                            screens::ControlTitle(*found[1]) + "）：select <标签页所在的控件> " + caption + "。");
    return found.empty() ? nullptr : found[0];
}

// A panel or box by its caption holding several trees and lists ("选择单位"
// over the units' tree and a list of reports): the shown one holding the
// item a person names, else nullptr.
TControl* ItemsHolderFor(TControl& around, const std::string& item) {
    if (around.HasValue()) return nullptr;
    TControl* found = nullptr;
    around.ForEachControl([&](TControl& c) {
        if (found || &c == &around || !c.IsShowing()) return;
        if (auto* tree = dynamic_cast<TTreeView*>(&c); tree && tree->FindNode(item)) found = &c;
        else if (auto* list = dynamic_cast<TListView*>(&c); list && list->FindItem(item) >= 0) found = &c;
    });
    return found;
}

}  // namespace

void TControl::Execute(std::string_view actionOrControl) {
    if (TAction* a = FindAction(actionOrControl)) {
        a->Update();
        if (!a->Enabled()) throw EQELException("“" + a->Caption() + "”当前不可用。");
        RunUserStep([a] { a->Execute(); });
        return;
    }
    TControl& c = Need(*this, actionOrControl);
    c.CheckUsable();
    RunUserStep([&c] {
        screens::FocusByPerson(c);
        c.UserClick();
    });
}

void TControl::SetValue(std::string_view control, const std::string& text) {
    TControl& c = Need(*this, control, true);
    c.CheckUsable();
    RunUserStep([&c, &text] {
        screens::FocusByPerson(c);
        c.UserSetValue(text);
    });
}

void TControl::Select(std::string_view control, const std::string& item) {
    TControl* named = &Need(*this, control, true);
    if (!dynamic_cast<TTreeView*>(named) && !dynamic_cast<TListView*>(named))
        if (TControl* holder = ItemsHolderFor(*named, item)) named = holder;
    TControl& c = *named;
    c.CheckUsable();
    RunUserStep([&c, &item] {
        screens::FocusByPerson(c);
        c.UserSelect(item);
    });
}

void TControl::DoubleClick(std::string_view control) {
    TControl& c = Need(*this, control, true);
    c.CheckUsable();
    RunUserStep([&c] {
        screens::FocusByPerson(c);
        c.UserDblClick();
    });
}

void TControl::PressKey(std::string_view control, uint16_t key, TShiftState shift) {
    TControl& c = Need(*this, control, true);
    c.CheckUsable();
    // A shortcut of an enabled action of the window goes to the action before the control sees
    // the key (hidden actions too: a shortcut needs no button).
    TShortCut sc = key;
    if (shift & ssShift) sc |= scShift;
    if (shift & ssCtrl) sc |= scCtrl;
    if (shift & ssAlt) sc |= scAlt;
    TControl* top = &c;
    while (top->Parent()) top = top->Parent();
    for (TActionList* list : top->ActionLists())
        for (TAction* a : list->Actions())
            if (a->ShortCut() == sc) {
                a->Update();
                if (!a->Enabled()) continue;
                RunUserStep([&c, a] {
                    screens::FocusByPerson(c);
                    a->Execute();
                });
                return;
            }
    RunUserStep([&c, key, shift] {
        screens::FocusByPerson(c);
        c.UserKey(key, shift);
    });
}

// ---- text commands -----------------------------------------------------------------

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c != '"' && c != '\'') {
            word += c;
            continue;
        }
        size_t j = i + 1;
        for (;; ++j) {
            if (j >= line.size()) throw EQELException("命令行的引号没有结束。");
            const char d = line[j];
            if (d == c) {
                if (c == '"' && j + 1 < line.size() && line[j + 1] == '"') {
                    word += '"';
                    ++j;
                    continue;
                }
                break;
            }
            if (c == '"' && d == '\\' && j + 1 < line.size() && (line[j + 1] == '"' || line[j + 1] == '\\')) {
                word += line[++j];
                continue;
            }
            word += d;
        }
        i = j;
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

void ExecuteFormCommand(TControl& root, std::string_view line, std::ostream& out) {
    std::vector<std::string> w = SplitCommandLine(line);
    if (w.empty()) return;
    std::string cmd = LowerCase(w[0]);
    auto need = [&](size_t n) {
        if (w.size() < n + 1) throw EQELException("命令“" + w[0] + "”缺少参数。");
    };
    auto rest = [&](size_t from) {
        std::string s;
        for (size_t i = from; i < w.size(); ++i) s += (i > from ? " " : "") + w[i];
        return s;
    };
    if (cmd == "print" || cmd == "p") {
        out << root.Dump();
    } else if (cmd == "exec" || cmd == "click" || cmd == "x") {
        need(1);
        root.Execute(rest(1));
    } else if (cmd == "set") {
        need(1);
        // A grid's cell named by its row and column caption, then the value:
        // "set 用款计划 2 七月 500".
        if (TK8GridView* grid = RowsGrid(root.FindValueControl(w[1]))) {
            TGridCoord at;
            const size_t used = grid->CellByWords(w, 2, true, at);
            if (used && w.size() > 2 + used) {
                grid->CheckUsable();
                grid->CheckCell(at.X, at.Y);
                const std::string text = rest(2 + used);
                RunUserStep([grid, at, &text] {
                    screens::FocusByPerson(*grid);
                    grid->UserSelectCell(at.X, at.Y);
                    if (grid->Col() == at.X && grid->Row() == at.Y) grid->UserSetValue(text);
                });
                return;
            }
        }
        // A read-only lookup is filled through its picker: the item of that code or name is chosen there.
        if (auto* edit = dynamic_cast<TButtonEdit*>(root.FindValueControl(w[1])); edit && FilledByPicker(*edit)) {
            const std::string chosen = PickIntoEdit(*edit, rest(2), w[1]);
            out << "已在“" << w[1] << "”的选择窗口中选择“" << chosen << "”。\n";
            return;
        }
        root.SetValue(w[1], rest(2));
    } else if (cmd == "select" || cmd == "sel") {
        // A tab or page by its caption alone: "select 已上报".
        if (w.size() == 2) {
            TControl* holder = TabHolderFor(root, w[1]);
            if (!holder)
                throw EQELException("“" + screens::ControlTitle(root) + "”中没有标题为“" + w[1] +
                                    "”的标签页：select <标签页>，或 select <控件> <项>。");
            holder->CheckUsable();
            const std::string item = w[1];
            RunUserStep([holder, &item] { holder->UserSelect(item); });
            return;
        }
        need(2);
        if (TK8GridView* grid = RowsGrid(root.FindValueControl(w[1])); grid && grid != root.FindValueControl(w[1])) {
            grid->CheckUsable();
            const std::string item = rest(2);
            RunUserStep([grid, &item] {
                screens::FocusByPerson(*grid);
                grid->UserSelect(item);
            });
            return;
        }
        root.Select(w[1], rest(2));
    } else if (cmd == "dblclick") {
        need(1);
        // A row or item of a grid, list or tree, then the double click on it:
        // "dblclick 未上报 SQ-001", "dblclick 表格 2".
        if (w.size() > 2 && !root.FindControl(rest(1))) {
            TControl* named = root.FindValueControl(w[1]);
            const std::string item = rest(2);
            if (named && !dynamic_cast<TK8GridView*>(named) && !dynamic_cast<TTreeView*>(named) &&
                !dynamic_cast<TListView*>(named) && !dynamic_cast<TListBox*>(named))
                named = ItemsHolderFor(*named, item);
            if (named) {
                named->CheckUsable();
                RunUserStep([named, &item] {
                    screens::FocusByPerson(*named);
                    named->UserSelect(item);
                    named->UserDblClick();
                });
                return;
            }
        }
        root.DoubleClick(rest(1));
    } else if (cmd == "check") {
        need(2);
        TControl* named = root.FindValueControl(w[1]);
        // A grid's tick cell: a person clicks it ("check 入库单 2 选择", or
        // the row alone when the grid has a 选择 column).
        if (TK8GridView* grid = RowsGrid(named)) {
            TGridCoord at;
            size_t used = grid->CellByWords(w, 2, true, at);
            int row = 0;
            // The row by its number, else by a code or name it shows.
            // (A number written as a row number is one: "002" is a code.)
            bool byRow = !used && w.size() == 3 && TryStrToInt(w[2], row) && std::to_string(row) == w[2];
            if (!used && w.size() == 3 && !(byRow && row >= 0 && row < grid->RowCount())) {
                if (const int named = RowByText(*grid, w[2]); named >= 0) {
                    row = named;
                    byRow = true;
                } else if (!byRow) {
                    throw EQELException("表格“" + screens::ControlTitle(*grid) + "”中没有显示“" + w[2] +
                                        "”的行：check " + w[1] + " <行号>，或写出该行的编码或名称。");
                }
            }
            if (byRow) {
                grid->CheckRow(row);
                at = {TickColumn(*grid, row), row};
                used = 1;
            }
            if (!used || w.size() != 2 + used)
                throw EQELException("“" + w[1] + "”是表格：check " + w[1] + " <行号> <列标题>，勾选或取消那一格。");
            grid->CheckUsable();
            grid->CheckCell(at.X, at.Y);
            RunUserStep([grid, at] {
                screens::FocusByPerson(*grid);
                grid->UserSelectCell(at.X, at.Y);
            });
            return;
        }
        const std::string item = rest(2);
        // A list view with a check box per row ticks like a check list.
        if (auto* view = dynamic_cast<TListView*>(named)) {
            view->CheckUsable();
            RunUserStep([view, &item] { view->UserCheck(item); });
            return;
        }
        auto* list = dynamic_cast<TListBox*>(named);
        if (!list) throw EQELException("找不到列表“" + w[1] + "”。");
        list->CheckUsable();
        RunUserStep([list, &item] { list->UserCheck(item); });
    } else if (cmd == "close") {
        TForm* form = dynamic_cast<TForm*>(&root);
        if (!form) form = root.ParentForm();
        if (!form) throw EQELException("“" + screens::ControlTitle(root) + "”不在窗口中。");
        form->UserClose();
    } else if (cmd == "help" || cmd == "?") {
        out << "print | exec <动作或控件> | set <控件> <值> | set <表格> <行号> <列标题> <值> | select <控件> <项> | "
               "select <表格> <行号> [列标题] | check <列表> <项> | check <表格> <行号> [列标题] | dblclick <控件> [行号或项] | close\n";
    } else {
        throw EQELException("未知命令“" + w[0] + "”。");
    }
}

// Destroyed here, once, rather than in every unit that destroys one.
TK8ClientBaseFrame::~TK8ClientBaseFrame() = default;

}  // namespace platform
