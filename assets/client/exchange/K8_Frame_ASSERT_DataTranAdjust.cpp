/*
 * Lets a person choose the business row each census value is to become, then has the cards
 * rewritten by those choices. AdjustCensusData owns the mapping and hands it to the modal screen,
 * which keeps a pointer to it and edits it in place. The tree picks the list on show; ShowList
 * copies that list into the grid and WriteBack copies the grid's choices back into it. WriteBack
 * therefore has to run before another list is shown and before the screen closes with OK.
 */
#include "exchange/K8_Frame_ASSERT_DataTranAdjust.h"

#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8DataAdjustFrame);

bool AdjustCensusData(platform::TQELFilterParticipant* owner, platform::TK8UIContext& context,
                      TK8AssetDataTranToZCXProc& proc) {
    TZCXBaseDataFilter maps;
    proc.LoadMaps(context, maps);
    // Choices written while switching lists stay in maps even after a cancel, but they reach no
    // card, because AdjustData runs only on mrOk.
    if (platform::GetFrameMgr().ShowModalFrame(owner, TK8DataAdjustFrame::K8ClassID, &maps) != platform::mrOk)
        return false;
    proc.AdjustData(context, maps);
    platform::ShowMessage("数据调整成功！");
    return true;
}

TK8DataAdjustFrame::TK8DataAdjustFrame() {
    DescriptionMemo.ReadOnly = true;
    DescriptionMemo.SetHeight(190);
    Grid.SetColCount(3);
    Grid.SetRowCount(2);
    ListTree.OnChange = [this](platform::TTreeView&, platform::TTreeNode* node) {
        WriteBack();
        ShowList(node && maps_ ? maps_->GetBsDataList(node->Index()) : nullptr);
    };
    ButtonNote.OnClick = [this](platform::TComponent&) {
        DescriptionMemo.SetHeight(DescriptionMemo.Height() == 0 ? 190 : 0);
    };
    ButtonOK.OnClick = [this](platform::TComponent&) {
        if (Confirm()) {
            SetModalResult(platform::mrOk);
            CloseParentForm();
        }
    };
    ButtonCancel.OnClick = [this](platform::TComponent&) { CloseParentForm(); };
}

TK8DataAdjustFrame::~TK8DataAdjustFrame() {
    // ListTree is declared before Grid and so is destroyed after it; with the handler still set, a
    // late change event would read cells of a dead grid.
    ListTree.OnChange = nullptr;
    editor_.reset();
}

void TK8DataAdjustFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8DataAdjustFrame::FilterMaps);
}

void TK8DataAdjustFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("基础数据调整");
}

void TK8DataAdjustFrame::FilterMaps(platform::TQELFilterEvent& e, TZCXBaseDataFilter& maps) {
    if (e.Mode != 6) return;
    maps_ = &maps;
    editor_ = std::make_unique<platform::TGridDropDownListbox>(Grid);
    // The handler is set aside while the tree is refilled, so that no selection event runs
    // WriteBack or ShowList halfway; the first list is shown explicitly below.
    auto change = std::move(ListTree.OnChange);
    ListTree.Clear();
    for (const auto& list : maps.Lists) ListTree.AddChild(nullptr, list->Title);
    ListTree.SetSelected(ListTree.GetFirstNode());
    ListTree.OnChange = std::move(change);
    ShowList(maps.Count() > 0 ? maps.GetBsDataList(0) : nullptr);
}

void TK8DataAdjustFrame::ShowList(TZCXBaseDataList* list) {
    current_ = list;
    if (!list) return;
    const int rows = int(list->CensusItems.size());
    Grid.SetRowCount(rows + 1);
    Grid.SetCells(1, 0, list->CensusCaption);
    Grid.SetCells(2, 0, list->BusinessCaption);
    editor_->ClearRanges();
    editor_->ClearItems();
    if (rows > 0) editor_->AddRange({2, 1, 2, rows});
    for (const auto& item : list->BusinessItems) editor_->AddItem(item->Data.Name, item.get());
    // Grid row r stands for CensusItems[r - 1]. WriteBack relies on the same offset, so the rows
    // must keep the list's order.
    for (int r = 1; r <= rows; ++r) {
        TZCXBaseDataItem* item = list->CensusItems[size_t(r - 1)].get();
        Grid.SetCells(1, r, item->Data.Name);
        Grid.CellObject(1, r) = item;
        Grid.SetCells(2, r, item->Counterpart ? item->Counterpart->Data.Name : std::string());
        Grid.CellObject(2, r) = item->Counterpart;
    }
    if (rows == 0) {
        Grid.SetRowCount(2);
        Grid.SetCells(1, 1, "");
        Grid.SetCells(2, 1, "");
    }
    DescriptionMemo.SetText(list->Description);
}

void TK8DataAdjustFrame::WriteBack() {
    if (!current_) return;
    // The cell of column 2 carries the first business item of its name.
    for (size_t i = 0; i < current_->CensusItems.size(); ++i)
        current_->CensusItems[i]->Counterpart = current_->BusinessItemByName(Grid.Cells(2, int(i) + 1));
}

bool TK8DataAdjustFrame::Confirm() {
    // Declining leaves the current grid choices uncopied and the screen open.
    if (!platform::K8MsgAsk("一旦进行调整，将不可恢复，您确定要调整？")) return false;
    WriteBack();
    return true;
}

}  // namespace assets_client
