// In-place editors of the grid: an editor covers ranges of cells of one
// grid; while it edits a cell it holds the text being edited, and ends by
// committing it into the cell (as the person's edit: through the grid's
// cell listener and OnSetEditText) or by cancelling (the cell keeps its
// text). Nothing is drawn: the editor is its state.
//
// A person's selection of a covered cell that may be edited starts the
// editor with the cell's text, all of it selected; moving to another cell,
// or the focus leaving the grid, commits what was typed. A drop-down list editor offers texts (each with
// an object), and may fill them when its list opens (OnDropDown); a drop-down tree editor offers the nodes of a tree, and its
// OnEditorChanging may refuse a node (only leaves, say).
//
//     platform::TGridDropDownTreeView editor(grid);
//     editor.Width = 200;
//     editor.AddRange({3, 1, 3, grid.RowCount() - 1});
//     auto& top = editor.Tree.AddChild(nullptr, "办公设备", 1);
//     editor.Tree.AddChild(&top, "计算机", 12);
//     editor.OnEditorChanging = [](auto&, TTreeNode& n, bool& allow) { allow = n.Count() == 0; };
//     grid.UserSelect("C2");            // the editor starts on the cell
//     editor.ChooseNode(*top.Item(0));  // the person picks a node
//     editor.Commit();                  // the cell takes "计算机"
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/screens/controls.h"
#include "platform/screens/gridview.h"

namespace platform {

class TGridInplaceEditor {
public:
    // Registers with the grid (the grid asks its editors for a cell).
    explicit TGridInplaceEditor(TK8GridView& grid);
    virtual ~TGridInplaceEditor();
    TGridInplaceEditor(const TGridInplaceEditor&) = delete;
    TGridInplaceEditor& operator=(const TGridInplaceEditor&) = delete;

    int Width = 100;  // of the drop-down, in pixels

    // ---- the cells it edits
    void AddRange(const TGridRect& range);
    void ClearRanges() { ranges_.clear(); }
    const std::vector<TGridRect>& Ranges() const { return ranges_; }
    bool Covers(int col, int row) const;

    // ---- one edit
    // Starts on a covered cell that may be edited (TK8GridView::CanEdit);
    // the text is the cell's, all selected. Answers whether it started
    // (another edit of this editor is committed first).
    bool BeginEdit(int col, int row);
    bool Editing() const { return editing_; }
    TGridCoord EditCell() const { return cell_; }
    const std::string& EditText() const { return text_; }
    bool AllSelected() const { return allSelected_; }
    // The person types: the text replaces the edit text. Raises
    // EQELException when the editor is not editing.
    void SetEditText(std::string text);
    // The person enters text as a whole (a list or tree editor chooses the
    // entry of that text when it has one). Raises EQELException when the
    // editor is not editing.
    virtual void EnterText(const std::string& text) { SetEditText(text); }
    // Ends the edit; a changed text goes into the cell as the person's edit.
    // Answers whether the cell holds the edit text afterwards (false when
    // the listener refused it or the editor was not editing).
    bool Commit();
    // Ends the edit; the cell keeps its text.
    void Cancel();

    TK8GridView* Grid() const { return grid_; }

protected:
    // A descendant's start (the chosen item found from the text, ...).
    virtual void DoBeginEdit() {}
    // A descendant's commit, after the cell took the text.
    virtual void DoCommit(int col, int row) { (void)col, (void)row; }
    void CheckEditing() const;

private:
    friend class TK8GridView;
    TK8GridView* grid_;
    std::vector<TGridRect> ranges_;
    bool editing_ = false;
    bool modified_ = false;
    bool allSelected_ = false;
    TGridCoord cell_{-1, -1};
    std::string text_;
};

// The drop-down list editor: texts to choose from, each with an object.
class TGridDropDownListbox : public TGridInplaceEditor {
public:
    using TGridInplaceEditor::TGridInplaceEditor;
    struct TItem {
        std::string Text;
        std::any Object;
    };
    void AddItem(std::string text, std::any object = {});
    void ClearItems() { items_.clear(); index_ = -1; }
    // When the list opens in an edit (DropDown from code; a person's pick opens it first), before a pick.
    std::function<void(TGridDropDownListbox& sender)> OnDropDown;
    // Opens the list: OnDropDown, then the item of the edit text is chosen unless one is. Raises EQELException
    // when not editing.
    void DropDown();
    // The list was opened in this edit.
    bool DroppedDown() const { return dropped_; }
    const std::vector<TItem>& Items() const { return items_; }
    // The item chosen in this edit (at the start, the first item of the
    // cell's text); -1 when none.
    int ItemIndex() const { return index_; }
    const TItem* ChosenItem() const { return index_ < 0 ? nullptr : &items_[size_t(index_)]; }
    // The person picks an item (the list opened first unless it is): it becomes the edit text. Raises
    // EQELException when not editing or outside the items.
    void Choose(int index);
    // Picks the first item of that text; answers false (nothing changed)
    // when there is none.
    bool ChooseText(const std::string& text);
    void EnterText(const std::string& text) override {
        if (!ChooseText(text)) SetEditText(text);
    }

protected:
    void DoBeginEdit() override;
    // The chosen item's object goes with the cell (its data object).
    void DoCommit(int col, int row) override;

private:
    int IndexOfText(const std::string& text) const;
    std::vector<TItem> items_;
    int index_ = -1;
    bool dropped_ = false;
};

// The drop-down tree editor: the nodes of Tree to choose from.
class TGridDropDownTreeView : public TGridInplaceEditor {
public:
    explicit TGridDropDownTreeView(TK8GridView& grid);
    TTreeView Tree;
    // Asked before a node is chosen; allow false refuses it.
    std::function<void(TGridDropDownTreeView&, TTreeNode& node, bool& allow)> OnEditorChanging;
    // The person picks a node: it becomes the edit text unless refused.
    // Answers whether it was taken. Raises EQELException when not editing.
    bool ChooseNode(TTreeNode& node);
    TTreeNode* ChosenNode() const { return Tree.Selected(); }
    // The first node of that text depth first; a text of no node or a node
    // refused by OnEditorChanging raises EQELException naming it.
    void EnterText(const std::string& text) override;

protected:
    void DoBeginEdit() override;
    // The chosen node's data goes with the cell (its data object).
    void DoCommit(int col, int row) override;
};

}  // namespace platform
