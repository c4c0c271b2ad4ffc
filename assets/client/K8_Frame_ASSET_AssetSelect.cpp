/*
 * Lets the user pick confirmed asset cards by catalog and hands copies of the picked ones back in
 * the opening message; a message naming one card shows just that card. A tree change turns the
 * selected node into catalog ids, fetches those not yet loaded into pool_ and fills the details
 * grid with the matching cards. pool_ owns the fetched cards, current_ and the details grid point
 * into it, and selected_ owns separate copies. The message and InitFrame must both come before
 * CustomizeFrame, which uses the mode, column item and user id they set.
 */
#include "K8_Frame_ASSET_AssetSelect.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "K8_Job_ASSERT.h"
#include "K8_TBLB_ASSET.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/queryfilter.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/basedatafilter.h"
#include "platform/screens/basedatasort.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

K8_REGISTER_FRAMES(TAssetSelectFrame);

using namespace assets_jobs;

namespace {

constexpr uint32_t kCardTable = tbl_GD_AssetCard_H;
constexpr char kNullID[] = "NULLID";
constexpr char kRootID[] = "ROOTID";

// The complete select statement of a table, from the module service.
// The service's full select of the table; a service that answers no
// statement (the local stand-in) leaves the table's own rows, so that no
// query is built around an empty one.
std::string AllSqlOf(uint32_t tableID) {
    TK8ASSETTblbALLSQLSPCData rec;
    rec.TableID = int32_t(tableID);
    platform::SimpleCall(rec, 11, AssetServiceID);
    if (!platform::Trim(rec.AllSQL).empty()) return rec.AllSQL;
    return "select * from " + std::string(platform::TableLabelByID(tableID).TableName());
}

// A missing or null column 1 gives 0 instead of failing.
int32_t RowID(platform::TK8CacheItem& row) {
    auto f = row.FindFieldByColumnID(1);
    return f.Item() && !f.IsNull() ? f.AsInteger() : 0;
}

std::string CellText(platform::TK8CacheItem& card, const platform::TBaseDataGUIFieldData& field) {
    auto f = card.FindFieldByColumnID(field.ColumnID);
    if (!f.Item() || f.IsNull()) return {};
    switch (f.DataType()) {
    case platform::dtBoolean: return f.AsBoolean() ? "是" : "否";
    // A date value below 1000 counts as not set and stays blank, so a stored 0 is not shown as a
    // date.
    case platform::dtDateTime: return f.AsFloat() < 1000 ? std::string() : f.AsString();
    default: return f.AsString();
    }
}

// Visits the nodes below the given one, a parent before its children. The given node itself is not
// passed to fn, so a call on root_ leaves the flag of root_ alone.
void ForEachNode(TPickerNodeData& node, const std::function<void(TPickerNodeData&)>& fn) {
    for (auto& child : node.Children) {
        fn(*child);
        ForEachNode(*child, fn);
    }
}

// Looks at the whole tree below the node but not at the node's own flag; one unfetched descendant
// gives false, and a node without children gives true.
bool AllFetched(const TPickerNodeData& node) {
    for (const auto& child : node.Children)
        if (!child->HasFetchAllData || !AllFetched(*child)) return false;
    return true;
}

}  // namespace

// Prefers XDG_CONFIG_HOME, then HOME, then the temp directory; a variable that is set but empty
// counts as unset. With only HOME=/home/u set, the result is /home/u/.config/k8/YVAssetCfg.txt.
std::filesystem::path AssetCfgFilePath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".config";
    else base = std::filesystem::temp_directory_path();
    return base / "k8" / "YVAssetCfg.txt";
}

int GUIFieldWidth(int dataType, int maxLength) {
    switch (dataType) {
    case 0: return 55;
    case 2: case 3: case 4: case 5: return 75;
    case 6: return 90;
    case 7: case 8: return 100;
    // The width grows with the length inside limits: length 10 gives 20 and is raised to 30,
    // length 40 gives 80, length 100 gives 200 and is cut to 120.
    case 1: case 10: case 11: return std::clamp(2 * maxLength, 30, 120);
    default: return 120;
    }
}

TAssetSelectFrame::TAssetSelectFrame() {
    Act_Filter.OnExecute = [this](auto&) { DoFilter(); };
    // A cancelled dialog leaves orders_ unchanged, so the save below then just writes the same
    // orders again.
    Act_Sort.OnExecute = [this](auto&) {
        DoSort();
        // The orders go into the item got or created under the key.
        auto& store = GetK8Context().GetAppOptInfoProvider();
        platform::TQELAppOptInfoItem item = store.GetOrCreateItem(int32_t(kCardTable), CfgSortKey);
        item.SetObject(orders_);
        store.SaveItem(item);
    };
    Act_ColsSelect.OnExecute = [this](auto&) {
        DoSelColumn();
        platform::SaveBaseDataCols(colsItem_, fields_);
        GetK8Context().GetAppOptInfoProvider().SaveItem(colsItem_);
    };
    Act_Exit.OnExecute = [this](auto&) { SetModalResult(2); };
    Bt_Select.OnClick = [this](auto&) { AddToSelectedList(GV_Details.Row()); };
    // The panel with the picked cards is hidden in single card mode, so a double click must not
    // add to it.
    GV_Details.OnDblClick = [this](auto&) {
        if (!singleCard_) AddToSelectedList(GV_Details.Row());
    };
    Bt_Delete.OnClick = [this](auto&) { DeleteSelectItem(GV_Selected.Row()); };
    Bt_DeleteAll.OnClick = [this](auto&) {
        // Goes from the last row up, because deleting a row shifts the rows after it; counting
        // upwards would skip cards. Rows without a card are passed over by DeleteSelectItem.
        for (int r = GV_Selected.RowCount() - 1; r >= 1; --r) DeleteSelectItem(r);
    };
    Bt_OK.OnClick = [this](auto&) { Finish(); };
    // The flag keeps selection changes raised while the tree is rebuilt from starting queries.
    TV_Catalog.OnChange = [this](auto&, platform::TTreeNode*) {
        if (treeAttached_) TV_CatalogTreeChange();
    };
    GV_Details.ReadOnly = true;
    GV_Selected.ReadOnly = true;
}

// The controls are destroyed after this body, so the flag is cleared first to keep a late tree
// change from loading cards into a frame that is going away.
TAssetSelectFrame::~TAssetSelectFrame() { treeAttached_ = false; }

void TAssetSelectFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TAssetSelectFrame::OnMessage);
}

void TAssetSelectFrame::OnMessage(platform::TQELFilterEvent& e, TAssetSelectFilter& msg) {
    if (e.Mode != 6) return;
    // Only the address is kept, and Finish adds the picked cards to this same object, so the
    // message has to outlive the frame's use of it.
    msg_ = &msg;
    singleCard_ = msg.ShowCardID != 0;
}

void TAssetSelectFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    platform::TK8UIContext& context = GetK8Context();
    colsItem_ = context.GetAppOptInfoProvider().GetOrCreateItem(int32_t(kCardTable), CfgColsKey);
    // The user id is part of the key for the saved filter; columns and sort orders are stored
    // without it.
    userID_ = context.GetCurrUserGUID();
}

// The fields come before the grids that are laid out from them, and the tree before the saved node
// is looked up in it. Single card mode puts one node without data in the tree and loads its card
// at once, past the catalog and fetch steps.
void TAssetSelectFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    BuildGUIFields();
    GetSortInfo();
    GetFilterText();
    InitGridView();
    if (singleCard_) {
        TV_Catalog.Clear();
        TV_Catalog.AddChild(nullptr, CardRootText);
        ShowItemDetails();
    } else {
        GetCatalogItems();
        BuildCataLogTree();
        LoadCurCataLogID();
    }
    // The cards load when the window shows.
    for (platform::TControl* c = Parent(); c; c = c->Parent())
        if (auto* form = dynamic_cast<platform::TForm*>(c)) {
            // The form's earlier handlers are kept and called first, since assigning OnShow and
            // OnClose would otherwise drop them. Only the nearest form above the frame is hooked.
            auto shown = form->OnShow;
            form->OnShow = [this, shown](platform::TComponent& sender) {
                if (shown) shown(sender);
                CMShowingChanged(true);
            };
            auto closed = form->OnClose;
            form->OnClose = [this, closed](platform::TComponent& sender) {
                if (closed) closed(sender);
                CMShowingChanged(false);
            };
            return;
        }
    // Reached when no parent is a form: there is no show event to wait for, so the cards load now.
    CMShowingChanged(true);
}

// Closing only detaches the tree; pool_ and the fetched flags stay, so showing again reuses the
// cards already loaded.
void TAssetSelectFrame::CMShowingChanged(bool showing) {
    treeAttached_ = showing;
    if (showing) TV_CatalogTreeChange();
}

void TAssetSelectFrame::BuildGUIFields() {
    fields_.Clear();
    const platform::TQELDBTableLabel& label = platform::TableLabelByID(kCardTable);
    for (const platform::TQELDBColumnLabel& c : label.GetColumns()) {
        // Columns with flag bit 0x01 are left out of the picker, except column 12, which is kept
        // in spite of the flag.
        if ((c.Flags() & 0x01) && c.ColumnID() != 12) continue;
        if (c.DataType() == platform::dtMemo) continue;
        auto& f = fields_.Add();
        f.Data.ColumnID = c.ColumnID();
        f.Data.Visible = true;
        f.Data.Caption = c.Caption();
        f.Data.Expression = std::string("tsa1.") + c.Name();
        f.Data.Width = GUIFieldWidth(c.DataType(), c.Length());
        f.Data.DataType = c.DataType();
        f.Data.IsKey = c.ColumnID() == 6 || c.ColumnID() == 8;
    }
    // Comes last because it works on the complete default field list, with the item InitFrame
    // obtained.
    platform::LoadBaseDataCols(colsItem_, fields_);
}

void TAssetSelectFrame::GetSortInfo() {
    auto item = GetK8Context().GetAppOptInfoProvider().FindItem(int32_t(kCardTable), CfgSortKey);
    if (item && item->HasObject()) item->LoadObject(orders_);
}

void TAssetSelectFrame::GetFilterText() {
    auto item = GetK8Context().GetAppOptInfoProvider().FindItem(int32_t(kCardTable), CfgFilterKey, userID_);
    // Without a saved item the text is empty, and GetDataFrmDB then adds no filter condition.
    filterText_ = item ? item->Text : std::string();
}

// Column 0 is reserved for the row number and the card pointer, so five visible fields make six
// columns. ListItemToGird skips hidden fields in the same order; if the two differed, values would
// stand under the wrong captions.
void TAssetSelectFrame::LayoutGrid(platform::TK8GridView& grid) {
    int visible = 0;
    for (int i = 0; i < fields_.Count(); ++i)
        if (fields_.Items(i).Data.Visible) ++visible;
    grid.ClearCells();
    grid.SetColCount(visible + 1);
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.SetCells(0, 0, "编号");
    grid.Columns(0).Width = 35;
    int col = 1;
    for (int i = 0; i < fields_.Count(); ++i) {
        const auto& f = fields_.Items(i).Data;
        if (!f.Visible) continue;
        grid.SetCells(col, 0, f.Caption);
        grid.Columns(col).Width = f.Width;
        ++col;
    }
}

void TAssetSelectFrame::InitGridView() {
    LayoutGrid(GV_Details);
    Pn_Bottom.SetVisible(!singleCard_);
    if (!singleCard_) LayoutGrid(GV_Selected);
}

std::string TAssetSelectFrame::CardTableSql() { return AllSqlOf(kCardTable); }

// Builds the tree in one pass. Sorting by prntCode puts a parent before its descendants, so a
// row's parent is the previous node, one of its ancestors, or root_. With codes 01, 0101, 0102,
// 02, the row 0102 climbs from 0101 to 01, and 02 climbs from 0102 past 01 to root_.
void TAssetSelectFrame::GetCatalogItems() {
    // This destroys the old nodes while tree entries may still point at them, so BuildCataLogTree
    // has to follow.
    root_.Children.clear();
    const std::string all = AllSqlOf(tbl_JC_AssetCatalog);
    auto rs = GetK8Context().OpenRecordSet(platform::Format("select * from (%0:s) temp order by prntCode", {all}));
    TPickerNodeData* last = nullptr;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        auto node = std::make_unique<TPickerNodeData>();
        node->RwID = rs->FieldByName("RwID").AsInteger();
        node->StdName = rs->FieldByName("StdName").AsString();
        node->PrntCode = rs->FieldByName("PrntCode").AsString();
        TPickerNodeData* parent = last ? last : &root_;
        while (parent != &root_ && node->PrntCode.rfind(parent->PrntCode, 0) != 0) parent = parent->Parent;
        node->Parent = parent;
        // The raw pointer stays valid after the move below, because moving the unique_ptr does not
        // move the node.
        last = node.get();
        parent->Children.push_back(std::move(node));
    }
}

void TAssetSelectFrame::AddTreeNodes(platform::TTreeNode* parent, TPickerNodeData& node) {
    for (auto& child : node.Children) {
        platform::TTreeNode& item = TV_Catalog.AddChild(parent, child->StdName, child.get());
        AddTreeNodes(&item, *child);
    }
}

void TAssetSelectFrame::BuildCataLogTree() {
    const bool attached = treeAttached_;
    // Clearing and filling the tree can change the selection, so the tree is detached meanwhile
    // and the former state is put back at the end.
    treeAttached_ = false;
    TV_Catalog.Clear();
    TV_Catalog.AddChild(nullptr, NoNodeText);
    // This entry carries &root_ and the one before it carries no data; BuildCatalogIDList tells
    // "all cards" from "no cards" by that difference.
    platform::TTreeNode& top = TV_Catalog.AddChild(nullptr, CardRootText, &root_);
    AddTreeNodes(&top, root_);
    treeAttached_ = attached;
}

// Restores the tree selection from a one-line file: NULLID selects the first top entry, ROOTID the
// second, and a number the catalog with that row id. A missing or empty file counts as NULLID, and
// an id that is no longer in the tree falls back to the first entry.
void TAssetSelectFrame::LoadCurCataLogID() {
    const std::filesystem::path path = AssetCfgFilePath();
    std::string line;
    {
        std::ifstream in(path);
        if (in) std::getline(in, line);
    }
    if (!std::filesystem::exists(path)) {
        // The error code form reports a directory that can't be created without throwing, so the
        // screen still opens and line simply stays empty.
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream(path).close();
    }
    line = platform::Trim(line);
    if (line.empty()) line = kNullID;
    if (line == kNullID) {
        TV_Catalog.SetSelected(TV_Catalog.Root(0));
        return;
    }
    if (line == kRootID) {
        TV_Catalog.SetSelected(TV_Catalog.Root(1));
        return;
    }
    for (platform::TTreeNode* node : TV_Catalog.AllNodes()) {
        auto* const* data = std::any_cast<TPickerNodeData*>(&node->Data);
        if (!data || *data == &root_) continue;
        if (platform::UpperCase(std::to_string((*data)->RwID)) == platform::UpperCase(line)) {
            TV_Catalog.SetSelected(node);
            return;
        }
    }
    TV_Catalog.SetSelected(TV_Catalog.Root(0));
}

void TAssetSelectFrame::TV_CatalogTreeChange() {
    if (!singleCard_) FillGV_Details(TV_Catalog.Selected());
}

// The order is fixed: the id lists decide what to fetch, the fetch extends pool_, and current_ is
// then picked from pool_. A node without data leaves both id lists empty, which runs no query and
// shows an empty grid.
void TAssetSelectFrame::FillGV_Details(platform::TTreeNode* node) {
    current_.clear();
    shownIDs_.clear();
    fetchIDs_.clear();
    if (!node) return;
    BuildCatalogIDList(node);
    GetDataFrmDB();
    GetCurrItemList();
    LoadDataToGrid();
}

void TAssetSelectFrame::MarkFetched(TPickerNodeData& node, bool recurse) {
    node.HasFetchAllData = true;
    if (recurse) ForEachNode(node, [](TPickerNodeData& n) { n.HasFetchAllData = true; });
}

// Puts the node and its descendants into shownIDs_, and those not fetched before into fetchIDs_ as
// well. For node 5 with children 6 and 7, where 6 was opened earlier, shownIDs_ becomes 5, 6, 7
// and fetchIDs_ becomes 5, 7.
void TAssetSelectFrame::BuildCatalogIDList(platform::TTreeNode* node) {
    auto* const* data = std::any_cast<TPickerNodeData*>(&node->Data);
    if (!data) return;
    if (*data == &root_) {
        // The root entry uses a mark instead of ids: -2 when each catalog was fetched already, -1
        // to fetch everything. For -1 the pool is emptied first, because the full query would
        // bring the cards it holds a second time.
        const int32_t mark = AllFetched(root_) ? -2 : -1;
        if (mark == -1) pool_.clear();
        shownIDs_.push_back(mark);
        fetchIDs_.push_back(mark);
        ForEachNode(root_, [](TPickerNodeData& n) { n.HasFetchAllData = true; });
        return;
    }
    std::function<void(TPickerNodeData&)> add = [&](TPickerNodeData& n) {
        if (!n.HasFetchAllData) fetchIDs_.push_back(n.RwID);
        shownIDs_.push_back(n.RwID);
        n.HasFetchAllData = true;
        for (auto& child : n.Children) add(*child);
    };
    add(**data);
}

// Turns fetchIDs_ into a condition: ids 5 and 7 give "CataLogId in (5,7)", the mark -1 gives
// "1=1", and -2 or an empty list gives "1=0", which matches no row.
std::string TAssetSelectFrame::BuildCondiSql() const {
    if (fetchIDs_.empty() || fetchIDs_.front() == -2) return "1=0";
    if (fetchIDs_.front() == -1) return "1=1";
    std::string ids;
    for (int32_t id : fetchIDs_) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    return "CataLogId in (" + ids + ")";
}

// Adds to pool_ instead of replacing it, so catalogs opened earlier need no new query. This relies
// on fetchIDs_ naming only catalogs not loaded yet; otherwise cards would be listed twice.
void TAssetSelectFrame::GetDataFrmDB() {
    if (fetchIDs_.empty() || fetchIDs_.front() == -2) return;
    // With ids 5 and 7, no excluded card and no filter, the condition reads: rwid <> 0 and
    // IsUsedAsChild = 0 and confirmflag = 1 and CataLogId in (5,7).
    std::string sql = platform::Format(
        "select * from (%0:s) %1:s where rwid <> %2:d and IsUsedAsChild = 0 and confirmflag = 1",
        {CardTableSql(), "tsa1", msg_ ? msg_->ExcludeCardID : 0});
    if (!filterText_.empty()) sql += " and " + filterText_;
    const std::string cond = BuildCondiSql();
    if (!cond.empty()) sql += " and " + cond;
    ++fetches_;
    auto rs = GetK8Context().OpenRecordSet(sql);
    TAssetSelectFilter rows;
    platform::TableLabelByID(kCardTable).LoadCacheItems(*rs, rows);
    while (rows.Count() > 0) {
        // Extract hands the item over from rows, and pool_ takes it on, so the card outlives the
        // local list.
        std::unique_ptr<platform::TQELBase> item = rows.Extract(0);
        pool_.emplace_back(static_cast<platform::TK8CacheItem*>(item.release()));
    }
}

void TAssetSelectFrame::GetCurrItemList() {
    current_.clear();
    // Under either root mark the catalog test is skipped and the whole pool is shown; fetchIDs_ is
    // still needed here after the query for that reason.
    const bool all = !fetchIDs_.empty() && (fetchIDs_.front() == -1 || fetchIDs_.front() == -2);
    for (auto& card : pool_) {
        if (!all) {
            auto f = card->FindFieldByColumnID(card_CatalogID);
            // A card without a catalog counts as catalog 0, so it passes this test only if 0 is
            // among the shown ids.
            const int32_t catalog = f.Item() && !f.IsNull() ? f.AsInteger() : 0;
            if (std::find(shownIDs_.begin(), shownIDs_.end(), catalog) == shownIDs_.end()) continue;
        }
        current_.push_back(card.get());
    }
}

// Compares by the orders in turn, a later one deciding only when the earlier ones are equal.
// Orders on columns absent from fields are ignored; with none left the list keeps its sequence,
// and the stable sort does the same for cards equal in all orders.
void SortCardList(std::vector<platform::TK8CacheItem*>& cards, const platform::TQELQueryOrders& orders,
                  const platform::TBaseDataGUIFields& fields) {
    std::vector<platform::TQELCacheItemComparer> comparers;
    for (int i = 0; i < orders.Count(); ++i) {
        const auto& line = orders.Items(i).Data;
        if (!fields.FindByColumnID(line.ColumnID)) continue;
        comparers.emplace_back(line.ColumnID, line.Direction == platform::qodDescending);
    }
    if (comparers.empty()) return;
    std::stable_sort(cards.begin(), cards.end(), [&comparers](platform::TK8CacheItem* a, platform::TK8CacheItem* b) {
        for (const auto& c : comparers)
            if (int r = c.Compare(*a, *b); r != 0) return r < 0;
        return false;
    });
}

void TAssetSelectFrame::SortCurrList() { SortCardList(current_, orders_, fields_); }

void TAssetSelectFrame::LoadDataToGrid() {
    SortCurrList();
    ListItemToGird(GV_Details, current_);
}

// Loads the one card the message names by its row id alone, without the saved filter or the
// confirmed and child conditions. If no row is found, the grid stays blank.
void TAssetSelectFrame::ShowItemDetails() {
    current_.clear();
    pool_.clear();
    auto rs = GetK8Context().OpenRecordSet(platform::Format("select * from (%0:s) temp where Rwid = %1:d",
                                                            {CardTableSql(), msg_ ? msg_->ShowCardID : 0}));
    TAssetSelectFilter rows;
    platform::TableLabelByID(kCardTable).LoadCacheItems(*rs, rows);
    if (rows.Count() > 0) {
        std::unique_ptr<platform::TQELBase> item = rows.Extract(0);
        pool_.emplace_back(static_cast<platform::TK8CacheItem*>(item.release()));
        current_.push_back(pool_.back().get());
    }
    ListItemToGird(GV_Details, current_);
}

void TAssetSelectFrame::ListItemToGird(platform::TK8GridView& grid, const std::vector<platform::TK8CacheItem*>& list) {
    LayoutGrid(grid);
    grid.BeginUpdate();
    // The count includes the heading, and an empty list still gets one blank row: 0 cards make 2
    // rows, 3 cards make 4.
    grid.SetRowCount(std::max<int>(int(list.size()) + 1, 2));
    for (size_t i = 0; i < list.size(); ++i) {
        const int row = int(i) + 1;
        int col = 1;
        for (int f = 0; f < fields_.Count(); ++f) {
            const auto& field = fields_.Items(f).Data;
            if (!field.Visible) continue;
            grid.SetCells(col++, row, CellText(*list[i], field));
        }
        grid.SetCells(0, row, std::to_string(row));
        // The cell holds a plain pointer that owns nothing. Whoever destroys the cards has to
        // refill the grid or clear the cell before CardAt reads it again.
        grid.CellObject(0, row) = list[i];
    }
    grid.EndUpdate();
    if (!list.empty()) grid.FocusCell(1, 1);
}

void TAssetSelectFrame::RedrawSelected() {
    std::vector<platform::TK8CacheItem*> list;
    for (auto& c : selected_) list.push_back(c.get());
    ListItemToGird(GV_Selected, list);
}

namespace {
// Gives nullptr for the heading, a row out of range or a blank row, so callers can pass the grid's
// current row unchecked.
platform::TK8CacheItem* CardAt(platform::TK8GridView& grid, int row) {
    if (row < 1 || row >= grid.RowCount()) return nullptr;
    auto* card = std::any_cast<platform::TK8CacheItem*>(&grid.CellObject(0, row));
    return card ? *card : nullptr;
}
}  // namespace

void TAssetSelectFrame::AddToSelectedList(int row) {
    platform::TK8CacheItem* card = CardAt(GV_Details, row);
    if (!card) return;
    const int32_t id = RowID(*card);
    // A card already picked is focused instead of added twice. The grid row is the index in
    // selected_ plus one, so both must keep the same sequence.
    for (size_t i = 0; i < selected_.size(); ++i)
        if (RowID(*selected_[i]) == id) {
            GV_Selected.FocusCell(1, int(i) + 1);
            return;
        }
    // A copy is taken because the original belongs to pool_, which a new filter or a full fetch
    // empties; the picked cards survive that.
    std::unique_ptr<platform::TQELBase> copy = card->NewInstance();
    copy->Assign(*card);
    // Without multiple selection the new card replaces the former one.
    if (!msg_ || !msg_->MultiSel) selected_.clear();
    selected_.emplace_back(static_cast<platform::TK8CacheItem*>(copy.release()));
    RedrawSelected();
    // RedrawSelected sizes the grid to the cards, so this leaves one blank row after them: one
    // card makes 3 rows with the heading.
    GV_Selected.SetRowCount(GV_Selected.RowCount() + 1);
}

void TAssetSelectFrame::DeleteSelectItem(int row) {
    platform::TK8CacheItem* card = CardAt(GV_Selected, row);
    if (!card) return;
    // The pointer is dropped from the cell before the card is destroyed by the next statement.
    GV_Selected.CellObject(0, row).reset();
    std::erase_if(selected_, [card](const auto& c) { return c.get() == card; });
    // With only the heading and one row left, the row is blanked instead of deleted, so the grid
    // keeps a row below its heading.
    if (GV_Selected.RowCount() < 3) {
        for (int c = 0; c < GV_Selected.ColCount(); ++c) GV_Selected.SetCells(c, 1, "");
    } else {
        GV_Selected.DeleteRows(row);
    }
}

// Walks the grid, so the message receives the cards in the displayed sequence, and blank rows are
// skipped. Result 1 reports acceptance to the caller; the exit action gives 2.
void TAssetSelectFrame::Finish() {
    if (msg_)
        for (int r = 1; r < GV_Selected.RowCount(); ++r)
            if (platform::TK8CacheItem* card = CardAt(GV_Selected, r)) {
                // The message gets its own copies, since selected_ and its cards end with the
                // frame.
                std::unique_ptr<platform::TQELBase> copy = card->NewInstance();
                copy->Assign(*card);
                msg_->Add(std::move(copy));
            }
    if (!singleCard_) SaveCurCatalogID();
    SetModalResult(1);
}

void TAssetSelectFrame::DoSort() {
    platform::TBaseDataSortUtil util;
    // The dialog works on copies of the fields and orders, so leaving it with a result other than
    // 1 changes nothing here.
    util.Fields.AssignSelfAndSub(fields_);
    util.Orders.AssignSelfAndSub(orders_);
    if (platform::GetFrameMgr().ShowModalFrame(this, platform::TBaseDataSortFrame::K8ClassID, &util) != 1) return;
    orders_.AssignSelfAndSub(util.Orders);
    SortCurrList();
    ListItemToGird(GV_Details, current_);
}

void TAssetSelectFrame::DoFilter() {
    // The alias must be the tsa1 that GetDataFrmDB and ApplyFilterText give the card select,
    // because the text built here is put into both statements.
    platform::TQELQueryUtil query("tsa1");
    query.AddTableColumns(platform::TableLabelByID(kCardTable));
    platform::TBaseDataFilterUtil util;
    util.QueryUtil = &query;
    if (platform::GetFrameMgr().ShowModalFrame(this, platform::TBaseDataFilterFrame::K8ClassID, &util) != 1) return;
    ApplyFilterText(util.GetFilterText());
}

// Takes over a new filter only after the database accepted it; a rejected text leaves the old
// filter, the saved item and the loaded cards as they were. An empty text removes the filter and
// needs no trial.
bool TAssetSelectFrame::ApplyFilterText(const std::string& text) {
    if (text == filterText_) return true;
    if (!text.empty()) {
        try {
            // The count runs only to see whether the statement is valid; its result is not read.
            GetK8Context().OpenRecordSet(
                platform::Format("select count(*) from (%0:s) %1:s where ", {CardTableSql(), "tsa1"}) + text);
        } catch (const platform::EQELException&) {
            platform::ShowMessage(MsgBadFilter);
            return false;
        }
    }
    filterText_ = text;
    auto& store = GetK8Context().GetAppOptInfoProvider();
    platform::TQELAppOptInfoItem item = store.GetOrCreateItem(int32_t(kCardTable), CfgFilterKey, userID_);
    item.Text = text;
    store.SaveItem(item);
    // The pool is fetched again under the new filter.
    ForEachNode(root_, [](TPickerNodeData& n) { n.HasFetchAllData = false; });
    // The loaded cards were chosen under the old filter. With the flags reset above, the tree
    // change below queries the selected node again.
    pool_.clear();
    current_.clear();
    TV_CatalogTreeChange();
    return true;
}

void TAssetSelectFrame::DoSelColumn() {
    platform::TBaseDataSelColUtil util;
    util.Fields.AssignSelfAndSub(fields_);
    if (platform::GetFrameMgr().ShowModalFrame(this, platform::TBaseDataSelColFrame::K8ClassID, &util) != 1) return;
    fields_.AssignSelfAndSub(util.Fields);
    // Hidden or shown columns change the column count, so the grids are laid out anew from the
    // cards in memory, without a query.
    DoReloadGridDataCompletely();
}

void TAssetSelectFrame::DoReloadGridDataCompletely() {
    ListItemToGird(GV_Details, current_);
    if (!singleCard_) {
        RedrawSelected();
        // Restores the blank row that AddToSelectedList keeps after the picked cards; an empty
        // list already has one.
        GV_Selected.SetRowCount(GV_Selected.RowCount() + (selected_.empty() ? 0 : 1));
    }
}

void TAssetSelectFrame::SaveCurCatalogID() {
    // NULLID stands when nothing is selected or the entry has no data; for a catalog, its row id
    // is written, which LoadCurCataLogID looks up next time.
    std::string line = kNullID;
    if (platform::TTreeNode* node = TV_Catalog.Selected()) {
        auto* const* data = std::any_cast<TPickerNodeData*>(&node->Data);
        if (data && *data != &root_) line = std::to_string((*data)->RwID);
    }
    const std::filesystem::path path = AssetCfgFilePath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // The line goes to a temp file and reaches the real path only on Commit. The inner block
    // closes the stream first, so buffered text is written out before that.
    platform::TTempFile temp(path);
    {
        std::ofstream out(temp.Path(), std::ios::binary | std::ios::trunc);
        out << line << "\n";
        if (!out) return;
    }
    temp.Commit(ec);
}

}  // namespace assets_client
