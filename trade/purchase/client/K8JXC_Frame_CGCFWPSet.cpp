/*
 * Holds two screens around goods templates. The first edits the kitchen requisition template:
 * goods picked from a tree go into an ordered list, which is stored as one option text of
 * comma-separated goods IDs, and modified_ tracks whether the list differs from what was stored.
 * The second lists common-goods templates by store and department and writes the ID of the chosen
 * one into the atom it was opened with. The two share no state.
 */
#include "K8JXC_Frame_CGCFWPSet.h"

#include <algorithm>

#include "K8JXC_Util_BM_SQD.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

K8_REGISTER_FRAMES(TK8JXC_Frame_CGCFWPSet, TFrmCommUseWPSel);

namespace {

constexpr int kImgRoot = 8, kImgRootSelected = 7, kImgGoods = 9;

std::string RowText(platform::TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsString(); }

}  // namespace

// ---- the kitchen template ------------------------------------------------------------------

TK8JXC_Frame_CGCFWPSet::TK8JXC_Frame_CGCFWPSet() {
    SaveButton.SetAction(&SaveAction);
    CloseButton.SetAction(&CloseAction);
    K8LVWP.Columns = {{"物品代码", 60}, {"物品名称", 80}, {"计量单位", 80}, {"规格型号", 80}};
    K8LVWP.ReadOnly = true;
    K8LVWP.RowSelect = true;
    // modified_ is cleared only when the template was really stored. An exception or an empty list
    // leaves it set, so closing will still ask.
    SaveAction.OnExecute = [this](platform::TComponent&) {
        bool saved = false;
        try {
            saved = SaveWPDataTemplate();
        } catch (const std::exception& e) {
            platform::ShowException(e);  // the screen stays modified
            return;
        }
        modified_ = !saved;
        if (saved) platform::K8MsgHint("厨房申购模板保存成功。");
    };
    CloseAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    K8ButtonSel.OnClick = [this](platform::TComponent&) {
        const int selected = K8LVWP.ItemIndex();
        AddNewLVItem(selected < 0 ? -1 : selected + 1);
    };
    K8ButtonDel.OnClick = [this](platform::TComponent&) { DeleteLVItem(); };
    K8LVWP.OnDblClick = [this](platform::TComponent&) { DeleteLVItem(); };
    K8ButtonUp.OnClick = [this](platform::TComponent&) { MoveUpLVItem(); };
    K8ButtonDown.OnClick = [this](platform::TComponent&) { MoveDownLVItem(); };
    K8TVWP.OnDblClick = [this](platform::TComponent&) { K8TVWPDblClick(); };
}

TK8JXC_Frame_CGCFWPSet::~TK8JXC_Frame_CGCFWPSet() = default;

void TK8JXC_Frame_CGCFWPSet::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("厨房申购模板设置");
}

void TK8JXC_Frame_CGCFWPSet::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    LoadWPTree();
    LoadWPDataTemplate();
}

void TK8JXC_Frame_CGCFWPSet::FinalFrame() {
    // The filler was built on the tree and its root node, so it is released before the base class
    // finishes the frame.
    filler_.reset();
    item_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8JXC_Frame_CGCFWPSet::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    if (!canClose || !modified_) return;
    // Answering no closes without saving. Answering yes closes only if the save succeeds; an
    // exception or an empty list keeps the screen open and the template marked as modified.
    if (!platform::K8MsgAsk("模板有修改，请确认是否要保存模板？")) return;
    try {
        canClose = SaveWPDataTemplate();
    } catch (const std::exception& e) {
        platform::ShowException(e);
        canClose = false;
    }
    modified_ = !canClose;
}

void TK8JXC_Frame_CGCFWPSet::LoadWPTree() {
    auto& provider = GetK8Context().GetBaseDataProvider(platform::tbl_Goods);
    K8TVWP.Clear();
    const auto* label = GetK8Context().TableLabelOfID(platform::tbl_Goods, true);
    auto& root = K8TVWP.AddChild(nullptr, label->Caption());
    // Set from the provider's row count, since the root has no child nodes yet at this point.
    root.HasChildren = provider.Count() > 0;
    root.ImageIndex = kImgRoot;
    root.SelectedIndex = kImgRootSelected;
    filler_ = std::make_unique<platform::TBaseDataTreeViewProcessUtil>(
        K8TVWP, &root, provider, [](platform::TTreeNode& node, const platform::TK8CacheItem& row) {
            // The cast is needed only because RowText takes a non-const row; the row is just read.
            auto& r = const_cast<platform::TK8CacheItem&>(row);
            node.Text = RowText(r, 6) + "   " + RowText(r, 8);
            node.ImageIndex = node.SelectedIndex = kImgGoods;
        });
    root.Expand();  // the first level shows at once
}

// Column 6 is the goods code and column 8 the name. A unit that base data does not know leaves its
// cell empty. The method does not touch modified_, because loading the template uses it too.
void TK8JXC_Frame_CGCFWPSet::AppendGoods(platform::TK8CacheItem& row, int at) {
    auto& context = GetK8Context();
    std::string unit;
    if (auto* u = context.GetBaseDataProvider(platform::tbl_MeasureUnit)
                      .FindByRwID(row.FieldByColumnID(platform::wpUnit).AsInteger()))
        unit = RowText(*u, 8);
    platform::TListViewItem item;
    item.Caption = RowText(row, 6);
    item.SubItems = {RowText(row, 8), unit, RowText(row, platform::wpMode)};
    // Stored as int64_t on purpose: SaveWPDataTemplate reads it with any_cast<int64_t>, which
    // throws for any other type, int32_t included.
    item.Data = int64_t(row.FieldByColumnID(1).AsInteger());
    item.ImageIndex = kImgGoods;
    // With 3 lines, at = 1 inserts before the second line, while -1 or 3 appends.
    if (at < 0 || at >= int(K8LVWP.Items.size()))
        K8LVWP.Items.push_back(std::move(item));
    else
        K8LVWP.Items.insert(K8LVWP.Items.begin() + at, std::move(item));
}

void TK8JXC_Frame_CGCFWPSet::LoadWPDataTemplate() {
    auto& context = GetK8Context();
    item_ = context.GetAppOptInfoProvider().FindItem(CFTemplateInfoType, CFTemplateKey);
    K8LVWP.Clear();
    if (item_ && !item_->Text.empty()) {
        auto& goods = context.GetBaseDataProvider(platform::tbl_Goods);
        // "12,x,7" looks up 12, -1 and 7 in this order, so the list keeps the order of the stored
        // text.
        for (const std::string& part : platform::SplitString(item_->Text, ',')) {
            // Entries that are no numbers or name goods no longer known are passed over.
            if (auto* row = goods.FindByRwID(platform::StrToIntDef(platform::Trim(part), -1))) AppendGoods(*row, -1);
        }
    }
    // Filling the list from the store is no change by the user.
    modified_ = false;
}

// Adds the goods of the selected tree node, which may be a whole branch, at the index, or at the
// end for -1. Nothing happens without a selection, on the root, or when the node's row is no
// longer found.
void TK8JXC_Frame_CGCFWPSet::AddNewLVItem(int index) {
    platform::TTreeNode* node = K8TVWP.Selected();
    if (!node || !node->Parent()) return;  // nothing, or the root
    const auto id = platform::TBaseDataTreeViewProcessUtil::RowIDOf(*node);
    auto& goods = GetK8Context().GetBaseDataProvider(platform::tbl_Goods);
    platform::TK8CacheItem* row = id ? goods.FindByRwID(*id) : nullptr;
    if (!row) return;
    std::vector<platform::TK8CacheItem*> rows = goods.GetRowsBelow(*row);
    // A row with a negative value in column 9 is added itself, ahead of the rows below it;
    // otherwise only the rows below are taken.
    if (row->FieldByColumnID(9).AsInteger() < 0) rows.insert(rows.begin(), row);
    for (platform::TK8CacheItem* r : rows) {
        const std::string code = RowText(*r, 6);
        // Goods already listed are recognised by their code and skipped, so adding a branch twice
        // adds nothing the second time.
        if (std::any_of(K8LVWP.Items.begin(), K8LVWP.Items.end(),
                        [&code](const platform::TListViewItem& i) { return i.Caption == code; }))
            continue;
        AppendGoods(*r, index);
        // Moves on only after a real insert, which keeps the branch in order: A and B added at 2
        // land at 2 and 3. Without this B would end up before A.
        if (index >= 0) ++index;
    }
    modified_ = true;
}

void TK8JXC_Frame_CGCFWPSet::K8LVWPDragDrop(int index) {
    AddNewLVItem(index < 0 || index >= int(K8LVWP.Items.size()) ? -1 : index + 1);
}

void TK8JXC_Frame_CGCFWPSet::K8TVWPDblClick() {
    platform::TTreeNode* node = K8TVWP.Selected();
    // A double click adds only end nodes. Nodes with children are left out here, though the select
    // button does accept them.
    if (!node || node->HasChildren || node->Count() > 0) return;
    const int selected = K8LVWP.ItemIndex();
    AddNewLVItem(selected < 0 ? -1 : selected + 1);
}

void TK8JXC_Frame_CGCFWPSet::DeleteLVItem() {
    const int selected = K8LVWP.ItemIndex();
    if (selected < 0) return;
    K8LVWP.Items.erase(K8LVWP.Items.begin() + selected);
    // The selection stays at the same position so that deletes can be repeated. Removing the last
    // of 5 lines gives min(4, 3) = 3, and removing the only line gives -1, no selection.
    K8LVWP.SetItemIndex(std::min(selected, int(K8LVWP.Items.size()) - 1));
    modified_ = true;
}

// Both indexes must be valid, which the two callers check. The selection follows the moved line to
// b, so repeated clicks keep moving the same goods.
void TK8JXC_Frame_CGCFWPSet::DoExchangeItem(int a, int b) {
    std::swap(K8LVWP.Items[size_t(a)], K8LVWP.Items[size_t(b)]);
    K8LVWP.SetItemIndex(b);
    modified_ = true;
}

void TK8JXC_Frame_CGCFWPSet::MoveUpLVItem() {
    const int selected = K8LVWP.ItemIndex();
    if (selected > 0) DoExchangeItem(selected, selected - 1);
}

void TK8JXC_Frame_CGCFWPSet::MoveDownLVItem() {
    const int selected = K8LVWP.ItemIndex();
    if (selected >= 0 && selected + 1 < int(K8LVWP.Items.size())) DoExchangeItem(selected, selected + 1);
}

bool TK8JXC_Frame_CGCFWPSet::SaveWPDataTemplate() {
    // An emptied list stores nothing: the previous template stays in force.
    if (K8LVWP.Items.empty()) return false;
    std::string text;
    // The list order is what gets stored: goods 12, 7 and 30 become "12,7,30", which
    // LoadWPDataTemplate splits again.
    for (const auto& i : K8LVWP.Items)
        text += (text.empty() ? "" : ",") + std::to_string(std::any_cast<int64_t>(i.Data));
    auto& store = GetK8Context().GetAppOptInfoProvider();
    // No template stored yet: the item is made now.
    platform::TQELAppOptInfoItem item = item_ ? *item_ : store.GetOrCreateItem(CFTemplateInfoType, CFTemplateKey);
    item.Text = text;
    item.Key = CFTemplateKey;
    item.InfoType = CFTemplateInfoType;
    store.SaveItem(item);
    // Kept only after SaveItem has returned, so a failed save leaves the previous item in place.
    // The next save then starts from this item.
    item_ = item;
    return true;
}

// ---- the common-goods template choice --------------------------------------------------------

TFrmCommUseWPSel::TFrmCommUseWPSel() {
    BtCancel.ModalResult = 2;
    BtCancel.Cancel = true;
    BtQuery.OnClick = [this](platform::TComponent&) { LoadInfo(); };
    BTOK.OnClick = [this](platform::TComponent&) {
        // FillValueBack raises when no template is chosen, so the modal result is not set and the
        // dialog stays open.
        FillValueBack();
        SetModalResult(1);
    };
    GridViewSel.OnDblClick = [this](platform::TComponent&) {
        const int row = GridViewSel.Row();
        // A double click on the title row or a blank row is ignored here, before FillValueBack
        // could raise its message.
        if (row < 1 || row >= GridViewSel.RowCount()) return;
        const auto* id = std::any_cast<int32_t>(&GridViewSel.CellObject(1, row));
        if (!id || *id == 0) return;
        FillValueBack();
        SetModalResult(1);
    };
}

TFrmCommUseWPSel::~TFrmCommUseWPSel() = default;

void TFrmCommUseWPSel::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // The atom is the caller's and must still exist when FillValueBack writes to it. With another
    // opening object the pointer is null and the choice is not handed back.
    atom_ = dynamic_cast<TJXCCGCommUseWPSelAtom*>(object);
}

void TFrmCommUseWPSel::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("常用物品选择");
    storeRef_ = std::make_unique<platform::TK8RefTableLabel>(platform::tbl_Store);
    storeSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, storeRef_->Label());
    // Reference item 1 is the one StoreID reads back, so both must use the same number; the
    // department works the same way.
    storeSets_->Bind(nullptr, &storeRef_->AddOrGetRefItem(1));
    storeSets_->BindColumnSet(LBedtStore, platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
    deptRef_ = std::make_unique<platform::TK8RefTableLabel>(platform::tbl_Dept);
    deptSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, deptRef_->Label());
    deptSets_->Bind(nullptr, &deptRef_->AddOrGetRefItem(1));
    deptSets_->BindColumnSet(LBEdtBM, platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
    GridViewSel.SetColCount(6);
    GridViewSel.SetRowCount(2);
    GridViewSel.SetFixedRows(1);
    GridViewSel.ReadOnly = true;
    const char* titles[] = {"名称", "仓库", "部门", "编制人", "编制日期"};
    for (int c = 1; c <= 5; ++c) GridViewSel.SetCells(c, 0, titles[c - 1]);
}

void TFrmCommUseWPSel::FinalFrame() {
    // The column sets are unbound and released while the reference labels they were built on still
    // exist.
    if (storeSets_) storeSets_->Bind(nullptr, nullptr);
    if (deptSets_) deptSets_->Bind(nullptr, nullptr);
    storeSets_.reset();
    deptSets_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

// Gives 0 when no store is chosen or the frame is not set up yet; LoadInfo takes 0 as no
// restriction.
int32_t TFrmCommUseWPSel::StoreID() const {
    auto* item = storeRef_ ? storeRef_->FindRefItem(1) : nullptr;
    return item && !item->FieldByColumnID(platform::ricRwID).IsNull() ? item->FieldByColumnID(platform::ricRwID).AsInteger() : 0;
}

int32_t TFrmCommUseWPSel::DeptID() const {
    auto* item = deptRef_ ? deptRef_->FindRefItem(1) : nullptr;
    return item && !item->FieldByColumnID(platform::ricRwID).IsNull() ? item->FieldByColumnID(platform::ricRwID).AsInteger() : 0;
}

void TFrmCommUseWPSel::LoadInfo() {
    std::string condition;
    // Each chosen filter adds its own " and ..." part, which the fixed "where 1=1" makes valid for
    // none, one or both: store 3 alone gives " and M.StoreID = 3".
    if (StoreID() != 0) condition += platform::Format(" and M.StoreID = %d", {StoreID()});
    if (DeptID() != 0) condition += platform::Format(" and M.BMID = %d", {DeptID()});
    auto rs = GetK8Context().OpenRecordSet(platform::Format(
        " select M.rwid,M.BillName,Store.Stdname,BM.Stdname,M.Maker,M.MakeDate from jxc_commusewpH M \r\n left join "
        "jxc_Store Store on M.StoreID = Store.rwid \r\n left join jc_bm bm on M.BMID = BM.rwid \r\n where 1=1 %s order "
        "by M.rwid ",
        {condition}));
    const int count = rs ? rs->RecordCount() : 0;
    for (int r = 1; r < GridViewSel.RowCount(); ++r) {
        // The ID kept in the cell object has to go along with the texts, otherwise a blank row
        // could still be chosen with the ID of an earlier query.
        GridViewSel.CellObject(1, r).reset();
        for (int c = 1; c <= 5; ++c) GridViewSel.SetCells(c, r, "");
    }
    GridViewSel.SetRowCount(std::max(count + 1, 2));
    int row = 1;
    for (; rs && !rs->Eof(); rs->Next(), ++row) {
        // Field 0 is the template ID and is not shown; fields 1 to 5 match grid columns 1 to 5, so
        // the select list and the titles must stay in the same order. The ID is read back with
        // any_cast<int32_t>, so its type matters.
        GridViewSel.CellObject(1, row) = rs->Fields(0).AsInteger();
        for (int c = 1; c <= 5; ++c) GridViewSel.SetCells(c, row, rs->Fields(c).AsString());
    }
}

void TFrmCommUseWPSel::FillValueBack() {
    const int row = GridViewSel.Row();
    if (row < 1 || row >= GridViewSel.RowCount()) platform::RaiseMsgToUI("请选择数据！");
    const auto* id = std::any_cast<int32_t>(&GridViewSel.CellObject(1, row));
    // The blank row of an empty answer has no ID and is refused like no choice at all.
    if (!id || *id == 0) platform::RaiseMsgToUI("请选择数据！");
    if (atom_) atom_->TemplateID = *id;
}

}  // namespace purchase_client
