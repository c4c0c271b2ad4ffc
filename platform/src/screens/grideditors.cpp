/*
 * Edits one grid cell at a time through an editor registered with its grid. BeginEdit copies the
 * cell's text into text_, SetEditText changes that copy, and Commit writes it through the grid's
 * UserEditCell, or Cancel drops it. The list and the tree build on this: choosing an item or node
 * sets the text, and once the cell shows it, DoCommit also puts the chosen Object or Data into the
 * cell. Calls that change the text or make a choice raise unless an edit is running.
 */
#include "platform/screens/grideditors.h"

#include <algorithm>

#include "platform/core/errors.h"

namespace platform {

TGridInplaceEditor::TGridInplaceEditor(TK8GridView& grid) : grid_(&grid) { grid.editors_.push_back(this); }

TGridInplaceEditor::~TGridInplaceEditor() {
    // grid_ is null when the grid went first; its destructor clears it, so a dead grid's list is
    // not touched.
    if (grid_) std::erase(grid_->editors_, this);
}

void TGridInplaceEditor::AddRange(const TGridRect& range) {
    if (range.Right < range.Left || range.Bottom < range.Top || range.Left < 0 || range.Top < 0)
        throw EQELException("编辑器的单元格区域无效。");
    ranges_.push_back(range);
}

bool TGridInplaceEditor::Covers(int col, int row) const {
    return std::any_of(ranges_.begin(), ranges_.end(), [&](const TGridRect& r) { return r.Contains(col, row); });
}

bool TGridInplaceEditor::BeginEdit(int col, int row) {
    if (!grid_ || !Covers(col, row) || !grid_->CanEdit(col, row)) return false;
    // An edit still running in this editor is written to its own cell first, because cell_ and
    // text_ are about to be overwritten.
    if (editing_) Commit();
    editing_ = true;
    modified_ = false;
    allSelected_ = true;
    cell_ = {col, row};
    text_ = grid_->Cells(col, row);
    DoBeginEdit();
    return true;
}

void TGridInplaceEditor::CheckEditing() const {
    if (!editing_) throw EQELException("编辑器没有在编辑单元格。");
}

void TGridInplaceEditor::SetEditText(std::string text) {
    CheckEditing();
    text_ = std::move(text);
    modified_ = true;
    allSelected_ = false;
}

bool TGridInplaceEditor::Commit() {
    if (!editing_) return false;
    editing_ = false;  // ended before the write: the grid may ask its editors again
    if (!grid_) return false;
    const TGridCoord at = cell_;
    if (modified_ && grid_->Cells(at.X, at.Y) != text_) {
        // The cell may have become read-only since BeginEdit; giving up here avoids the exception
        // UserEditCell raises for such a cell.
        if (!grid_->CanEdit(at.X, at.Y)) return false;
        grid_->UserEditCell(at.X, at.Y, text_);
    }
    // A listener may refuse or alter the text, so success is judged by what the cell now shows;
    // DoCommit then attaches no object to a text that did not arrive.
    if (grid_->Cells(at.X, at.Y) != text_) return false;
    if (modified_) DoCommit(at.X, at.Y);
    return true;
}

void TGridInplaceEditor::Cancel() {
    editing_ = false;
    modified_ = false;
}

// ---- drop-down list --------------------------------------------------------------------------

void TGridDropDownListbox::AddItem(std::string text, std::any object) {
    items_.push_back({std::move(text), std::move(object)});
}

int TGridDropDownListbox::IndexOfText(const std::string& text) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Text == text) return int(i);
    return -1;
}

void TGridDropDownListbox::DoBeginEdit() {
    dropped_ = false;
    index_ = IndexOfText(EditText());
}

void TGridDropDownListbox::DropDown() {
    CheckEditing();
    dropped_ = true;
    if (OnDropDown) OnDropDown(*this);
    // The handler may have filled the list anew.
    if (index_ < 0 || index_ >= int(items_.size()) || items_[size_t(index_)].Text != EditText())
        index_ = IndexOfText(EditText());
}

void TGridDropDownListbox::Choose(int index) {
    CheckEditing();
    // The list opens first because OnDropDown may fill it, and the index is checked against the
    // filled list.
    if (!dropped_) DropDown();
    if (index < 0 || index >= int(items_.size()))
        throw EQELException("下拉列表没有第" + std::to_string(index) + "项。");
    index_ = index;
    SetEditText(items_[size_t(index)].Text);
}

bool TGridDropDownListbox::ChooseText(const std::string& text) {
    CheckEditing();
    if (!dropped_) DropDown();
    const int index = IndexOfText(text);
    if (index < 0) return false;
    Choose(index);
    return true;
}

void TGridDropDownListbox::DoCommit(int col, int row) {
    // A text found in no item has index_ -1 and clears the cell's object.
    Grid()->CellObject(col, row) = index_ >= 0 ? items_[size_t(index_)].Object : std::any();
}

// ---- drop-down tree --------------------------------------------------------------------------

TGridDropDownTreeView::TGridDropDownTreeView(TK8GridView& grid) : TGridInplaceEditor(grid), Tree(nullptr, "DropDownTree") {
    Tree.OnChanging = [this](TTreeView&, TTreeNode* node, bool& allow) {
        if (node && OnEditorChanging) OnEditorChanging(*this, *node, allow);
    };
}

void TGridDropDownTreeView::DoBeginEdit() {
    // The node of the cell's text is shown chosen; no refusal asked for it.
    auto changing = std::move(Tree.OnChanging);
    TTreeNode* found = nullptr;
    for (TTreeNode* n : Tree.AllNodes())
        if (n->Text == EditText()) {
            found = n;
            break;
        }
    Tree.SetSelected(found);
    Tree.OnChanging = std::move(changing);
}

bool TGridDropDownTreeView::ChooseNode(TTreeNode& node) {
    CheckEditing();
    if (&node.TreeView() != &Tree) throw EQELException("节点不属于下拉树。");
    if (Tree.Selected() == &node && OnEditorChanging) {  // chosen again: still asked
        bool allow = true;
        OnEditorChanging(*this, node, allow);
        if (!allow) return false;
    }
    // A refusal returns before SetEditText, so the edit text stays as it was.
    if (!Tree.SetSelected(&node)) return false;
    SetEditText(node.Text);
    return true;
}

void TGridDropDownTreeView::EnterText(const std::string& text) {
    CheckEditing();
    // With several nodes of the same text the first in AllNodes order is taken, and no later one
    // is tried when it is refused.
    for (TTreeNode* n : Tree.AllNodes())
        if (n->Text == text) {
            if (!ChooseNode(*n)) throw EQELException("“" + text + "”不能选择。");
            return;
        }
    throw EQELException("下拉树中没有“" + text + "”。");
}

void TGridDropDownTreeView::DoCommit(int col, int row) {
    TTreeNode* node = Tree.Selected();
    Grid()->CellObject(col, row) = node ? node->Data : std::any();
}

}  // namespace platform
