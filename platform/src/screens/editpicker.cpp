/*
 * Fills a read-only edit by operating the window it opens, or lists what that window offers. Both
 * entry points put a TPickerUser in the person's place and work the edit; the window's ShowModal
 * then calls ActOnModalForm, which reads the shown rows and either collects them or picks the one
 * that matches. The outcome waits in Lines, Chosen or Refusal until the person is back in place,
 * and a Refusal is thrown only then.
 */
#include "platform/screens/editpicker.h"

#include <algorithm>
#include <functional>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/screens/msgbox.h"

namespace platform {

namespace {

// An item a picker window shows: the list holding it, its place there and
// the texts of its row.
struct TShownItem {
    TControl* Holder = nullptr;
    int Index = 0;
    std::vector<std::string> Cells;
    std::vector<int> Columns;  // a grid's: the column of each cell
    std::string Line() const {
        std::string line;
        for (const auto& c : Cells) line += (line.empty() ? "" : " ") + c;
        return line;
    }
};

// Blanks and tick marks are dropped, so the cells "√", " 001 " and "" add just "001", and a ticked
// row reads the same as an unticked one.
void AddCell(std::vector<std::string>& cells, const std::string& text) {
    std::string t = Trim(text);
    if (!t.empty() && t != "√") cells.push_back(std::move(t));
}

// The items of the grids and lists the window shows.
std::vector<TShownItem> ShownItems(TForm& form) {
    std::vector<TShownItem> items;
    form.ForEachControl([&](TControl& c) {
        if (!c.IsShowing()) return;
        if (auto* grid = dynamic_cast<TK8GridView*>(&c)) {
            for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) {
                if (!grid->RowVisible(r)) continue;
                TShownItem item{grid, r, {}, {}};
                for (int col = grid->FixedCols(); col < grid->ColCount(); ++col) {
                    if (!grid->Columns(col).Visible) continue;
                    // AddCell may add nothing, so a column is recorded only when a cell went in.
                    // With "√" in column 1 and "001" in column 2, Cells is {"001"} and Columns is
                    // {2}.
                    const size_t before = item.Cells.size();
                    AddCell(item.Cells, grid->Cells(col, r));
                    if (item.Cells.size() > before) item.Columns.push_back(col);
                }
                // DoubleClickItem indexes Columns with size() - 1, which needs a row with at least
                // one cell.
                if (!item.Cells.empty()) items.push_back(std::move(item));
            }
        } else if (auto* view = dynamic_cast<TListView*>(&c)) {
            const int columns = std::max<int>(1, int(view->Columns.size()));
            for (int i = 0; i < int(view->Items.size()); ++i) {
                TShownItem item{view, i, {}, {}};
                for (int col = 0; col < columns; ++col) AddCell(item.Cells, view->CellText(i, col));
                if (!item.Cells.empty()) items.push_back(std::move(item));
            }
        } else if (auto* list = dynamic_cast<TListBox*>(&c)) {
            for (int i = 0; i < int(list->Items.size()); ++i) {
                TShownItem item{list, i, {}, {}};
                AddCell(item.Cells, list->Items[size_t(i)].Text);
                if (!item.Cells.empty()) items.push_back(std::move(item));
            }
        }
    });
    return items;
}

// A person's double click on the item (on the cell showing the text):
// chosen first, then double-clicked.
void DoubleClickItem(const TShownItem& item, const std::string& text) {
    if (auto* grid = dynamic_cast<TK8GridView*>(item.Holder)) {
        const size_t at = size_t(std::find(item.Cells.begin(), item.Cells.end(), text) - item.Cells.begin());
        grid->UserSelectCell(item.Columns[std::min(at, item.Columns.size() - 1)], item.Index);
        // If the grid did not move to the item's row, the double click could fall on another one.
        if (grid->Row() != item.Index) return;
    } else if (auto* view = dynamic_cast<TListView*>(item.Holder)) {
        if (!view->SetItemIndex(item.Index)) return;
    } else if (auto* list = dynamic_cast<TListBox*>(item.Holder)) {
        list->SetItemIndex(item.Index);
    }
    item.Holder->UserDblClick();
}

TButton* DefaultButton(TForm& form) {
    TButton* found = nullptr;
    form.ForEachControl([&](TControl& c) {
        auto* b = dynamic_cast<TButton*>(&c);
        if (!found && b && b->Default && b->IsShowing() && b->Enabled()) found = b;
    });
    return found;
}

// Stands in for the person while the edit's picker is open: chooses the
// item (or reads the items) and closes the picker; everything else the
// system shows (a box, a window the picker opens) goes to the person.
class TPickerUser : public IK8UserInteraction {
public:
    // Both are borrowed and must outlive this object; a null text means the items are only read.
    TPickerUser(IK8UserInteraction& person, const std::string* text) : person_(person), text_(text) {}

    int MessageBox(const TMessageBoxInfo& box) override { return person_.MessageBox(box); }
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
        return person_.InputQuery(caption, prompt, value);
    }
    bool FileDialog(TFileDialogInfo& dialog) override { return person_.FileDialog(dialog); }
    bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) override {
        return person_.SelectDirectory(caption, root, directory);
    }
    void ProcessMessages() override { person_.ProcessMessages(); }
    bool Progress(const std::string& text, int action) override { return person_.Progress(text, action); }

    void ActOnModalForm(TForm& form) override {
        if (opened_) {
            person_.ActOnModalForm(form);
            return;
        }
        // Set before anything is operated: a window opened by the double click comes back into
        // this method and must go to the person.
        opened_ = true;
        const std::vector<TShownItem> items = ShownItems(form);
        if (!text_) {
            for (const auto& i : items) Lines.push_back(i.Line());
            // ShowModal closes a window that has a result once this returns, and throws if it is
            // still open, so a path that leaves the picker open has to set one.
            form.SetModalResult(mrCancel);
            return;
        }
        const std::string wanted = Trim(*text_);
        std::vector<const TShownItem*> matching;
        // Whole cells are compared, so "01" does not find "0101", and a row counts once even if
        // two of its cells match.
        for (const auto& i : items)
            if (std::find(i.Cells.begin(), i.Cells.end(), wanted) != i.Cells.end()) matching.push_back(&i);
        if (matching.size() != 1) {
            if (matching.empty()) Refusal = "的选择窗口中没有“" + wanted + "”";
            else {
                std::string named;
                for (const auto* m : matching) named += (named.empty() ? "" : "、") + m->Line();
                Refusal = "的选择窗口中有 " + std::to_string(matching.size()) + " 项是“" + wanted + "”（" + named +
                          "），请用编码选择";
            }
            form.SetModalResult(mrCancel);
            return;
        }
        // Copied before the step, as the double click can end the window; cleared below if the
        // window takes no result.
        Chosen = matching[0]->Line();
        RunUserStep([&] { DoubleClickItem(*matching[0], wanted); });
        // RunUserStep closes a window that got a result, so one still open without any was not
        // ended by the double click, and its default button is tried.
        if (form.IsOpen() && form.ModalResult() == 0)
            if (TButton* ok = DefaultButton(form)) RunUserStep([ok] { ok->UserClick(); });
        if (form.IsOpen() && form.ModalResult() == 0) {
            Refusal = "的选择窗口没有接受“" + wanted + "”";
            Chosen.clear();
            form.SetModalResult(mrCancel);
        }
    }

    bool Opened() const { return opened_; }
    std::vector<std::string> Lines;
    std::string Chosen;
    std::string Refusal;

private:
    IK8UserInteraction& person_;
    const std::string* text_;
    bool opened_ = false;
};

[[noreturn]] void Refuse(const std::string& title, const std::string& what) {
    throw EQELException("控件“" + title + "”" + what + "。");
}

// Opens the edit's picker with the stand-in in the person's place.
void OpenPicker(TButtonEdit& edit, TPickerUser& user, const std::string& title) {
    edit.CheckUsable();
    IK8UserInteraction* person = SetCurrentUser(&user);
    // RunUserStep lets EUIScriptFailure through, so a destructor puts the person back on that path
    // too.
    struct TRestore {
        IK8UserInteraction* person;
        ~TRestore() { SetCurrentUser(person); }
    } restore{person};
    // Ordinary exceptions are shown inside RunUserStep and do not leave it; a picker that failed
    // to open is noticed by Opened() below.
    RunUserStep([&edit] {
        if (edit.OnButtonClick && edit.ButtonVisible()) edit.ButtonClick();
        else edit.UserDblClick();
    });
    if (!user.Opened()) Refuse(title, "没有打开选择窗口");
}

}  // namespace

// True for a read-only edit with a handler to work: a visible button's, or the double click's.
// OpenPicker tries them in the same order.
bool FilledByPicker(const TButtonEdit& edit) {
    return edit.ReadOnly && ((edit.OnButtonClick && edit.ButtonVisible()) || edit.OnDblClick);
}

std::string PickIntoEdit(TButtonEdit& edit, const std::string& text, const std::string& title) {
    if (Trim(text).empty()) Refuse(title, "是只读的，要在选择窗口中选择");
    TPickerUser user(CurrentUser(), &text);
    OpenPicker(edit, user, title);
    // Thrown outside the step, so that it reaches the caller; inside RunUserStep it would be shown
    // as a message instead.
    if (!user.Refusal.empty()) Refuse(title, user.Refusal);
    return user.Chosen;
}

// Chooses nothing: the window is cancelled once its rows are read, and the result is empty when no
// row had text.
std::vector<std::string> PickerItems(TButtonEdit& edit, const std::string& title) {
    TPickerUser user(CurrentUser(), nullptr);
    OpenPicker(edit, user, title);
    return user.Lines;
}

}  // namespace platform
