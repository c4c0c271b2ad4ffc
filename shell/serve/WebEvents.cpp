// The browser console's events (see WebEvents.h).
#include "WebEvents.h"

#include "platform/billdesign/billshown.h"

#include "K8Shell.h"

#include "platform/billdesign/billdata.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/screens/menus.h"

namespace k8shell::serve {

using json = nlohmann::json;
using platform::EQELException;

// Numbers start at 1 and stay with a component's address: emplace leaves a known entry alone, so a
// control rendered again keeps the number the page already holds. 0 is never given out, which lets
// ApplyEvent use it as the default for a missing number.
int TControlIds::Id(const platform::TComponent& c) {
    auto [it, added] = ids_.emplace(&c, 0);
    if (added) {
        it->second = ++next_;
        byId_[it->second] = &c;
    }
    return it->second;
}

platform::TControl* TControlIds::ControlOf(platform::TForm& form, int id) const {
    auto it = byId_.find(id);
    if (it == byId_.end()) return nullptr;
    platform::TControl* found = nullptr;
    // Compared by address among the live controls only: a number whose
    // control is gone finds nothing.
    form.ForEachControl([&](platform::TControl& c) {
        if (!found && &c == it->second) found = &c;
    });
    return found;
}

platform::TAction* TControlIds::ActionOf(platform::TForm& form, int id) const {
    auto it = byId_.find(id);
    if (it == byId_.end()) return nullptr;
    // The stored pointer is only compared with the actions the form lists now, never followed, so
    // a number belonging to another form or to a removed action ends in nullptr.
    for (platform::TActionList* list : form.ActionLists())
        for (platform::TAction* a : list->Actions())
            if (a == it->second) return a;
    return nullptr;
}

// Both maps go together, but next_ keeps counting: a number from a page drawn before the trim
// finds nothing instead of landing on a different control.
void TControlIds::TrimIds() {
    if (ids_.size() < 200000) return;
    ids_.clear();
    byId_.clear();
}

namespace {

// The detail field a bill's grid shows in column col: the bill view's
// columns are its shown detail column sets in order, after the fixed ones.
// nullptr when the column is none of them.
platform::TK8CtrlColumnSet* BillGridField(platform::TBillView& view, platform::TK8GridView& grid, int col) {
    platform::TBizModel* m = view.Model();
    if (!m || col < grid.FixedCols()) return nullptr;
    platform::TK8CtrlColumnSets& sets = m->GetDetailCtrlColumnSets();
    // Counts grid columns along the shown sets; a hidden set takes no column. With one fixed
    // column and sets A shown, B hidden, C shown, column 1 is A and column 2 is C.
    int at = grid.FixedCols();
    for (int i = 0; i < sets.Count(); ++i) {
        platform::TK8CtrlColumnSet& cs = sets.Items(i);
        if (!platform::BillFieldShown(cs)) continue;
        if (at++ == col) return &cs;
    }
    return nullptr;
}

}  // namespace

// Escapes quotes and backslashes and drops line breaks, so the text stays one word on one command
// line: a"b becomes "a\"b", and empty text becomes a pair of quotes that still counts as a word.
std::string QuoteWord(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        if (c != '\n' && c != '\r') quoted += c;
    }
    return quoted + "\"";
}

// The checks run outside RunUserStep, so a refusal reaches the caller, either as a 4xx outcome or
// as EQELException; only the action itself runs inside the step. Close and act are handled first
// because they carry no control number.
TEventOutcome ApplyEvent(platform::TForm& form, TControlIds& ids, const json& body,
                         const std::function<void(const std::string& words)>& billSet) {
    auto refuse = [](int status, std::string why) { return TEventOutcome{status, std::move(why)}; };
    const std::string ev = body.value("ev", "");
    if (ev == "close") {
        platform::RunUserStep([&form] { form.UserClose(); });
        return {};
    }
    // An act field decides the event whatever ev says. A number that is missing or unknown to this
    // form gives 403.
    if (body.contains("act")) {
        platform::TAction* a = ids.ActionOf(form, body.value("act", 0));
        if (!a) {
            return refuse(403, "窗口中没有这个操作。");
        }
        // Hidden or unavailable: refused as the shell refuses its exec.
        if (const std::string refusal = k8shell::ActionRefusal(form, *a); !refusal.empty()) throw EQELException(refusal);
        platform::RunUserStep([a] { a->Execute(); });
        return {};
    }
    platform::TControl* c = ids.ControlOf(form, body.value("ctl", 0));
    if (!c) {
        return refuse(403, "窗口中没有这个控件。");
    }
    const std::string value = body.value("value", "");
    const std::string item = body.value("item", "");
    if (ev == "billset") {
        auto* view = dynamic_cast<platform::TBillView*>(c);
        if (!view) throw EQELException("控件“" + c->Name + "”不是单据。");
        c->CheckUsable();
        billSet(QuoteWord(body.value("field", "")) + " " + QuoteWord(value));
        return {};
    }
    if (ev == "billlookup") {
        // The button beside a reference field (or F4 in it): the choice
        // dialog of the referenced list; the pick fills the reference.
        auto* view = dynamic_cast<platform::TBillView*>(c);
        if (!view || !view->Model()) throw EQELException("控件“" + c->Name + "”不是单据。");
        c->CheckUsable();
        platform::TBizModel& m = *view->Model();
        if (!m.IsEditing()) throw EQELException("单据不在编辑状态；先新增或修改。");
        platform::TK8CtrlColumnSets& sets = m.GetMasterCtrlColumnSets();
        platform::TK8CtrlColumnSet* cs = sets.FindColumnSet(body.value("field", ""));
        // Repeats on the server what the renderer decided when it drew the button, since the bill
        // may have changed after the page was drawn.
        if (!cs || (cs->Options() & platform::ccoHidden) || cs->ReadOnly() || cs->RefTableID() == 0)
            throw EQELException("字段“" + body.value("field", "") + "”不参照基础数据。");
        const uint32_t table = cs->RefTableID();
        platform::TBaseDataProvider& provider = platform::CurrentUIContext().GetBaseDataProvider(table);
        // Categories only group the list and cannot be referenced, so they are left out before the
        // dialog is offered.
        std::vector<platform::TK8CacheItem*> offered;
        for (int i = 0; i < provider.Count(); ++i)
            if (!provider.IsCategory(provider.Items(i))) offered.push_back(&provider.Items(i));
        platform::RunUserStep([&] {
            // QueryRefData gets the candidate rows and a callback that asks the person. The
            // callback may see other rows than were offered, so the dialog is filled from rows. An
            // empty answer means nothing was picked.
            sets.QueryRefData(*cs, std::move(offered), [&](const std::vector<platform::TK8CacheItem*>& rows) {
                platform::TBaseDataVisualAtom pick(table);
                pick.ColumnSet = cs;
                pick.SetOffered(rows);
                platform::DoFilterObject(pick, 1);
                std::vector<platform::TK8CacheItem*> out;
                if (pick.ResultCode != platform::brConfirmed || !pick.CacheItem()) return out;
                // The pick is matched by row ID and the pointer returned is taken from rows, so
                // QueryRefData gets back one of the items it handed in, at most one.
                const int64_t id = pick.CacheItem()->FieldByColumnID(platform::bcRwID).AsInt64();
                for (auto* row : rows)
                    if (row->FieldByColumnID(platform::bcRwID).AsInt64() == id) {
                        out.push_back(row);
                        break;
                    }
                return out;
            });
        });
        // Runs after a cancelled dialog as well.
        view->RefreshGrid();
        return {};
    }
    if (ev == "popup") {
        platform::PopupItem(*c, item, body.value("cell", ""));
    }
    // One check for all the control events below; it comes before their branches so that none of
    // them starts a user step on a control out of use.
    c->CheckUsable();
    if (ev == "click") {
        platform::RunUserStep([c] { c->UserClick(); });
    } else if (ev == "dblclick") {
        platform::RunUserStep([c] { c->UserDblClick(); });
    } else if (ev == "set") {
        platform::RunUserStep([c, &value] { c->UserSetValue(value); });
    } else if (ev == "select") {
        platform::RunUserStep([c, &item] { c->UserSelect(item); });
    } else if (ev == "key") {
        const int key = body.value("key", 0);
        const int shift = body.value("shift", 0);
        // The code is narrowed to 16 bits below; without this check 65537 would arrive as key 1.
        if (key <= 0 || key > 0xFFFF) throw EQELException("按键代码不对。");
        platform::RunUserStep([c, key, shift] { c->UserKey(uint16_t(key), platform::TShiftState(shift)); });
    } else if (ev == "check") {
        if (auto* l = dynamic_cast<platform::TListBox*>(c)) platform::RunUserStep([l, &item] { l->UserCheck(item); });
        else if (auto* v = dynamic_cast<platform::TListView*>(c)) platform::RunUserStep([v, &item] { v->UserCheck(item); });
        else throw EQELException("控件“" + c->Name + "”没有可勾选的项。");
    } else if (ev == "expand" || ev == "collapse") {
        auto* t = dynamic_cast<platform::TTreeView*>(c);
        if (!t) throw EQELException("控件“" + c->Name + "”不是树。");
        const bool expand = ev == "expand";
        platform::RunUserStep([t, &item, expand] { t->UserExpand(item, expand); });
    } else if (ev == "cell" || ev == "cellselect" || ev == "drag" || ev == "cellclick") {
        auto* g = dynamic_cast<platform::TK8GridView*>(c);
        if (!g) throw EQELException("控件“" + c->Name + "”不是表格。");
        const int col = body.value("col", -1), row = body.value("row", -1);
        // The grid's user steps take a cell as "col,row", for example "3,5". A missing coordinate
        // becomes -1.
        const std::string ref = std::to_string(col) + "," + std::to_string(row);
        if (ev == "drag") {
            const std::string to = std::to_string(body.value("toCol", -1)) + "," + std::to_string(body.value("toRow", -1));
            platform::RunUserStep([g, &ref, &to] { g->UserDrag(ref, to); });
            return {};
        }
        if (ev == "cellclick") {
            // Browsers number the mouse buttons 0 left, 1 middle, 2 right; whatever is not 2
            // counts as left.
            const bool right = body.value("button", 0) == 2;
            platform::RunUserStep([g, &ref, right] {
                g->UserMouseClick(ref, right ? platform::TK8GridView::mbRight : platform::TK8GridView::mbLeft);
            });
            return {};
        }
        // Only typing into a grid directly inside a bill view takes this way. A column that is no
        // detail field falls through to the plain grid handling below.
        if (auto* view = dynamic_cast<platform::TBillView*>(g->Parent()); view && ev == "cell")
            if (platform::TK8CtrlColumnSet* cs = BillGridField(*view, *g, col)) {
                // A bill's cell: typed as the field of that detail row.
                if (!g->CanEdit(col, row)) throw EQELException("这个单元格不能编辑。");
                // The shell counts detail rows from 1 without the fixed rows: with one fixed row,
                // grid row 3 is detail row 3; with two it is detail row 2.
                billSet(std::to_string(row - g->FixedRows() + 1) + " " + QuoteWord(cs->FieldName()) + " " +
                                   QuoteWord(value));
                return {};
            }
        // A click on the current cell clicks it again (a tick box ticks and unticks).
        if (ev == "cellselect" || g->Col() != col || g->Row() != row)
            platform::RunUserStep([g, &ref] { g->UserSelect(ref); });
        // The value is written only if the selection really arrived at the cell. If the grid kept
        // its old position, typing would otherwise change the wrong cell.
        if (ev == "cell" && g->Col() == col && g->Row() == row)
            platform::RunUserStep([g, &value] { g->UserSetValue(value); });
    } else {
        return refuse(400, "不认识的事件“" + ev + "”。");
    }
    return {};
}

}  // namespace k8shell::serve
