/*
 * Maintains, for each account, its cash-flow attribute, its debit, credit and special items and a
 * remark. LoadAccounts fills accounts_ and, index for index, paths_; the tree and the grid are
 * both built from these two. Choosing a tree node refills the grid, choosing a grid row loads the
 * editor, and Save carries the editor's values to the cache and the service and then refills the
 * grid. loading_ silences the change handlers while code, not the user, is setting controls. The
 * check report reads the cached accounts, while preview and export take the grid as it is
 * currently filled.
 */
#include "K8_Frame_XJLLSET.h"

#include "K8_XJLLUI_Common.h"
#include "k8_xjll_infofrom.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/bizatoms.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/printjob.h"

namespace cashflow_client {

K8_REGISTER_FRAMES(TK8_Xjllset_Frame);

namespace {

using platform::cashflow_jobs::TK8_XJLLKMSET_Job;

// Grid columns.
enum { kcNo = 1, kcCode, kcName, kcAttr, kcDebit, kcCredit, kcSpecial, kcRemark, kcKMID, kcObjID, kcCount };
// Heads and widths are indexed by the column enum, so a new column needs an entry at the same
// place in both arrays.
constexpr const char* kHeads[kcCount] = {"", "行号", "科目代码", "科目名称", "流量属性", "借方流向",
                                          "贷方流向", "特殊余额科目", "备注", "kmid", ""};
// A width of 0 also hides the column: CustomizeFrame sets Visible from it. The two identifier
// columns are hidden this way but still filled, because AccountOfRow reads one of them.
constexpr int kWidths[kcCount] = {0, 40, 80, 120, 80, 120, 120, 120, 150, 0, 0};
// Indexed by the stored XJLLSX value, 0 to 5.
constexpr const char* kAttrShort[6] = {"现金", "经营", "投资", "筹资", "表内", "表外"};

// Reading a value through the row's field accessor changes nothing.
int IntOf(const platform::TK8CacheItem& row, const char* name) {
    return const_cast<platform::TK8CacheItem&>(row).FieldByName(name).AsInteger();
}
std::string TextOf(const platform::TK8CacheItem& row, const char* name) {
    return const_cast<platform::TK8CacheItem&>(row).FieldByName(name).AsString();
}
// The sign of Level marks a detail account and its size gives the depth: 2 is a second-level
// account that may have children, -2 a second-level detail account.
bool IsDetail(const platform::TK8CacheItem& row) { return IntOf(row, "Level") < 0; }
// The key of an account in the tree and the ancestor paths: its object
// identifier; an account kept without one (0) is told apart by its row
// identifier, negated so that it meets no object identifier.
int AccountKeyOf(const platform::TK8CacheItem& row) {
    const int objID = IntOf(row, "ObjID");
    return objID != 0 ? objID : -IntOf(row, "RwID");
}

}  // namespace

TK8_Xjllset_Frame::TK8_Xjllset_Frame() {
    EdtCode.ReadOnly = true;
    EdtName.ReadOnly = true;
    CbbXJSX.Style = platform::csDropDownList;
    // The position in this list is what Save stores as XJLLSX, so the order of the names is part
    // of the data format.
    for (const char* name : KMXJLLPropChineseName) CbbXJSX.AddItem(name);
    // The edits cannot be typed into, because their text stands for an identifier kept in
    // itemValues_. They stay disabled until an attribute that takes items is loaded or chosen.
    for (platform::TButtonEdit* edit : {&BueJFXM, &BueDFXM, &BueTSXM}) {
        edit->ReadOnly = true;
        edit->SetEnabled(false);
    }
    K8CheckBox1.SetChecked(true);
    CbbXJSX.OnChange = [this](platform::TComponent&) { AttributeChanged(); };
    BueJFXM.OnButtonClick = [this](platform::TComponent&) { ChooseItem(BueJFXM, false); };
    BueDFXM.OnButtonClick = [this](platform::TComponent&) { ChooseItem(BueDFXM, false); };
    BueTSXM.OnButtonClick = [this](platform::TComponent&) { ChooseItem(BueTSXM, true); };
    // A double-click or Enter on an item edit chooses as its button does.
    for (platform::TButtonEdit* edit : {&BueJFXM, &BueDFXM, &BueTSXM}) {
        edit->OnDblClick = [edit](platform::TComponent&) { edit->ButtonClick(); };
        edit->OnKeyDown = [edit](platform::TComponent&, uint16_t& key, platform::TShiftState) {
            if (key == 13) edit->ButtonClick();
        };
    }
    ActSave.OnExecute = [this](platform::TComponent&) { Save(); };
    // Cancelling reads the focused row's account from the cache again, which drops whatever was
    // not saved.
    ActCancel.OnExecute = [this](platform::TComponent&) { LoadEditor(K8GridView1.Row()); };
    SaveButton.OnClick = [this](platform::TComponent&) { ActSave.Execute(); };
    CancelButton.OnClick = [this](platform::TComponent&) { ActCancel.Execute(); };
    ActCheck.OnExecute = [this](platform::TComponent&) { ShowReportInfo("现金流量科目设置检测报告", CheckXjllReprot()); };
    ActPreview.OnExecute = [this](platform::TComponent&) { Preview(); };
    ActExport.OnExecute = [this](platform::TComponent&) { Export(); };
    ActShowTree.OnExecute = [this](platform::TComponent&) { ShowTree(!TreePanel.Visible()); };
    TreeCloseButton.OnClick = [this](platform::TComponent&) { ShowTree(false); };
    ActExit.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    K8GridView1.OnSelectCell = [this](platform::TK8GridView&, int, int row, bool&) { AfterSelectCell(row); };
    K8GridView1.ReadOnly = true;
    SaveDialog.Filter = "Excel文件|*.xlsx|CSV文件|*.csv|所有文件|*.*";
    SaveDialog.DefaultExt = "xlsx";
    SaveDialog.Options = platform::ofPathMustExist;
}

TK8_Xjllset_Frame::~TK8_Xjllset_Frame() = default;

void TK8_Xjllset_Frame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    // The panel is hidden first because the action toggles it: executing it then shows the tree
    // and sets the matching caption and image in one go.
    TreePanel.SetVisible(false);
    ActShowTree.Execute();
}

void TK8_Xjllset_Frame::ShowTree(bool show) {
    TreePanel.SetVisible(show);
    // The caption names what the next press will do, not the present state.
    ActShowTree.SetCaption(show ? "隐藏" : "显示");
    ActShowTree.SetImageIndex(show ? 48 : 49);
}

void TK8_Xjllset_Frame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("现金流量表-科目信息设置");
    try {
        LoadAccounts();
    } catch (const std::exception& e) {
        // Both containers are emptied together, since paths_ is read by the index of the account
        // and must not differ from accounts_ in length.
        accounts_.Clear();
        paths_.clear();
        RaiseFrameError(1587, platform::Format("读取科目信息时出错,详细信息:%s", {std::string(e.what())}));
    }
    // The grid's selection handler has been wired since the constructor, so without this flag
    // setting up the grid could load the editor too early.
    loading_ = true;
    CreateKMTree();
    K8GridView1.SetColCount(kcCount);
    // Row 0 is hidden, row 1 holds the heads and data starts at row 2, so three rows are the least
    // that leave one row for data.
    K8GridView1.SetRowCount(3);
    K8GridView1.SetFixedRows(2);
    K8GridView1.SetFixedCols(2);
    K8GridView1.SetRowVisible(0, false);
    for (int c = 0; c < kcCount; ++c) {
        K8GridView1.SetCells(c, 1, kHeads[c]);
        K8GridView1.Columns(c).Width = kWidths[c];
        K8GridView1.Columns(c).Visible = kWidths[c] > 0;
    }
    K8GridView1.Columns(kcNo).Alignment = platform::taCenter;
    loading_ = false;
    // Wired only after the tree is complete and loading_ is off, so that selecting the root below
    // can bring about the first fill of the grid.
    K8TreeView1.OnChange = [this](platform::TTreeView&, platform::TTreeNode* node) { TreeChanged(node); };
    if (platform::TTreeNode* root = K8TreeView1.GetFirstNode()) {
        K8TreeView1.SetSelected(root);
        root->Expand(false);
    }
}

void TK8_Xjllset_Frame::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    accounts_.Clear();
    paths_.clear();
    items_.reset();
}

void TK8_Xjllset_Frame::LoadAccounts() {
    platform::IQELRequest request = NewRequest();
    auto& job = request.Add<TK8_XJLLKMSET_Job>(platform::cashflow_jobs::jm_XJLLKMSET_Load);
    job.Data.ZTYear = GetK8Context().GetCurrYear();
    request.Execute();
    const platform::IQELRecordSet rs = job.RecordSet();
    // A missing record set is treated as an error and thrown, which keeps it apart from a result
    // with no accounts.
    if (!rs) throw platform::EQELException("服务没有返回科目数据。");
    const platform::TQELDBTableLabel& label = *GetK8Context().TableLabelOfID(platform::tbl_Account, true);
    accounts_.Clear();
    label.LoadCacheItems(*rs, accounts_);
    paths_.clear();
    // The paths are built in a second pass because AncestorPath looks up parents in accounts_, and
    // a parent may be loaded after its child.
    for (int i = 0; i < accounts_.Count(); ++i) paths_.push_back(AncestorPath(accounts_.ItemAs<platform::TK8CacheItem>(i)));
    // The items are kept for the life of the frame so that ItemName and SetItem can turn
    // identifiers into names and codes without a further request.
    items_ = std::make_unique<platform::TBaseDataGetGivenDataFilterAtom>(platform::tbl_CashFlowItem);
    DoFilterObject(*items_, 1);
}

// An account with key 12 under a top account with key 5 gets "|5|12|". Bars on both sides of each
// key keep a search for "|5|" from matching key 15.
std::string TK8_Xjllset_Frame::AncestorPath(const platform::TK8CacheItem& account) const {
    // The account table keeps each account's parent code; the path holds the
    // object identifiers from the top account down to this one.
    std::vector<std::string> ids;
    const platform::TK8CacheItem* current = &account;
    // The limit of 32 steps ends the climb even if the parent codes form a circle. Otherwise it
    // ends at an empty or unknown parent code, where next stays null.
    for (int guard = 0; current && guard < 32; ++guard) {
        ids.push_back(std::to_string(AccountKeyOf(*current)));
        const std::string parent = TextOf(*current, "PrntCode");
        const platform::TK8CacheItem* next = nullptr;
        for (int i = 0; !parent.empty() && i < accounts_.Count() && !next; ++i)
            if (TextOf(accounts_.ItemAs<platform::TK8CacheItem>(i), "StdCode") == parent)
                next = &accounts_.ItemAs<platform::TK8CacheItem>(i);
        current = next;
    }
    std::string path = "|";
    // The climb collected the keys from the bottom up, so they are joined in reverse.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) path += *it + "|";
    return path;
}

void TK8_Xjllset_Frame::CreateKMTree() {
    K8TreeView1.Clear();
    platform::TTreeNode& root = K8TreeView1.AddChild(nullptr, "科目", 0);
    root.ImageIndex = root.SelectedIndex = 8;
    for (int i = 0; i < accounts_.Count(); ++i) {
        const auto& account = accounts_.ItemAs<platform::TK8CacheItem>(i);
        const int level = IntOf(account, "Level");
        // Both signs are accepted, as a top account may itself be a detail account; such an
        // account gets a node but no children.
        if (level != 1 && level != -1) continue;
        platform::TTreeNode& node =
            K8TreeView1.AddChild(&root, TextOf(account, "StdCode") + " " + TextOf(account, "StdName"), AccountKeyOf(account));
        node.ImageIndex = node.SelectedIndex = 9;
        if (!IsDetail(account)) AddChildren(node, account);
    }
}

// Adds the direct children and then recurses. For a parent at level 2 with key 7 it takes accounts
// at level 3 or -3 whose path contains "|7|".
void TK8_Xjllset_Frame::AddChildren(platform::TTreeNode& parent, const platform::TK8CacheItem& account) {
    const int level = std::abs(IntOf(account, "Level")) + 1;
    const std::string key = "|" + std::to_string(AccountKeyOf(account)) + "|";
    for (int i = 0; i < accounts_.Count(); ++i) {
        const auto& child = accounts_.ItemAs<platform::TK8CacheItem>(i);
        // Both tests are needed: the path alone would also match the parent itself and deeper
        // descendants, and the level alone would match accounts of other branches.
        if (std::abs(IntOf(child, "Level")) != level || paths_[size_t(i)].find(key) == std::string::npos) continue;
        platform::TTreeNode& node =
            K8TreeView1.AddChild(&parent, TextOf(child, "StdCode") + " " + TextOf(child, "StdName"), AccountKeyOf(child));
        node.ImageIndex = node.SelectedIndex = 9;
        if (!IsDetail(child)) AddChildren(node, child);
    }
}

void TK8_Xjllset_Frame::TreeChanged(platform::TTreeNode* node) {
    if (loading_) return;
    FillGrid(node);
    if (K8GridView1.RowCount() > 2) K8GridView1.FocusCell(1, 2);
    // The editor is loaded explicitly, so it follows the new contents even if focusing the cell
    // raises no selection event.
    LoadEditor(K8GridView1.Row());
}

// Gives an empty text for identifier 0, for an unknown identifier and while the items are not
// loaded, so callers can write the result straight into a cell.
std::string TK8_Xjllset_Frame::ItemName(int id) const {
    if (!id || !items_) return "";
    for (platform::TK8CacheItem* row : items_->Rows())
        if (IntOf(*row, "RwID") == id) return TextOf(*row, "StdName");
    return "";
}

void TK8_Xjllset_Frame::FillGrid(platform::TTreeNode* node) {
    const bool all = !node || node->Level() == 0;
    // The node carries the key that AccountKeyOf gave it when the tree was built. The cast throws
    // if Data holds anything but an int, so nodes must be added with an int key.
    const std::string key = all ? "" : "|" + std::to_string(std::any_cast<int>(node->Data)) + "|";
    platform::TK8GridView& grid = K8GridView1;
    grid.BeginUpdate();
    // Old text is wiped first because rows are reused. With no matching account one data row
    // remains, and its blank identifier is what tells AccountOfRow that there is no account in it.
    for (int r = 2; r < grid.RowCount(); ++r)
        for (int c = 0; c < kcCount; ++c) grid.SetCells(c, r, "");
    int count = 0;
    for (int i = 0; i < accounts_.Count(); ++i) {
        if (!all && paths_[size_t(i)].find(key) == std::string::npos) continue;
        const auto& account = accounts_.ItemAs<platform::TK8CacheItem>(i);
        // The first match goes to row 2 and leaves count at 1, which is then shown as its line
        // number.
        const int r = 2 + count++;
        if (grid.RowCount() <= r) grid.SetRowCount(r + 1);
        const int attr = IntOf(account, "XJLLSX");
        grid.SetCells(kcNo, r, std::to_string(count));
        grid.SetCells(kcCode, r, TextOf(account, "StdCode"));
        grid.SetCells(kcName, r, TextOf(account, "StdName"));
        grid.SetCells(kcAttr, r, attr >= 0 && attr < 6 ? kAttrShort[attr] : "");
        grid.SetCells(kcDebit, r, ItemName(IntOf(account, "JFXJXMID")));
        grid.SetCells(kcCredit, r, ItemName(IntOf(account, "DFXJXMID")));
        grid.SetCells(kcSpecial, r, ItemName(IntOf(account, "TSXJXMID")));
        grid.SetCells(kcRemark, r, TextOf(account, "Remark"));
        grid.SetCells(kcKMID, r, std::to_string(IntOf(account, "RwID")));
        grid.SetCells(kcObjID, r, std::to_string(AccountKeyOf(account)));
        // Colour is set for both kinds of account, because a reused row would otherwise keep the
        // colour of the account it showed before.
        platform::TGridCellProp prop = grid.CellProp(kcName, r);
        prop.Color = IsDetail(account) ? platform::TColor(0xFFFFFF) : platform::TColor(12632256);
        for (int c = kcNo; c < kcCount; ++c) grid.SetCellProp(c, r, prop);
    }
    // The row count only grows during the fill and is cut here: 5 accounts give 7 rows, none gives
    // 3.
    grid.SetRowCount(std::max(3, count + 2));
    grid.EndUpdate();
    CountLabel.SetCaption("当前共显示" + std::to_string(count) + "个科目");
}

// The pointer leads into accounts_ and becomes invalid when the list is cleared, that is on
// loading and in FinalFrame.
platform::TK8CacheItem* TK8_Xjllset_Frame::AccountByRwID(int rwID) const {
    for (int i = 0; i < accounts_.Count(); ++i)
        if (IntOf(accounts_.ItemAs<platform::TK8CacheItem>(i), "RwID") == rwID) return &accounts_.ItemAs<platform::TK8CacheItem>(i);
    return nullptr;
}

// Returns null for the two head rows, for a row past the end and for a row whose identifier cell
// is blank or not a number.
platform::TK8CacheItem* TK8_Xjllset_Frame::AccountOfRow(int row) const {
    if (row < 2 || row >= K8GridView1.RowCount()) return nullptr;
    int rwID = 0;
    if (!platform::TryStrToInt(K8GridView1.Cells(kcKMID, row), rwID)) return nullptr;
    return AccountByRwID(rwID);
}

void TK8_Xjllset_Frame::AfterSelectCell(int row) {
    if (loading_) return;
    LoadEditor(row);
}

// Sets the remembered identifier and the visible text together. Identifier 0 empties both, which
// is how AttributeChanged clears an edit.
void TK8_Xjllset_Frame::SetItem(platform::TButtonEdit& edit, int id) {
    std::string code;
    if (id && items_)
        for (platform::TK8CacheItem* row : items_->Rows())
            if (IntOf(*row, "RwID") == id) code = TextOf(*row, "StdCode");
    itemValues_[&edit] = {id, code};
    edit.SetText(ItemName(id));
}

void TK8_Xjllset_Frame::LoadEditor(int row) {
    const platform::TK8CacheItem* account = AccountOfRow(row);
    if (!account) return;
    // Setting the index may raise AttributeChanged, which would clear items; the flag keeps that
    // handler out while a stored account is shown.
    loading_ = true;
    // A stored value outside the list is pulled to the nearest end, so -1 shows as 0 and 9 as 5.
    CbbXJSX.SetItemIndex(std::clamp(IntOf(*account, "XJLLSX"), 0, 5));
    loading_ = false;
    const int attr = CbbXJSX.ItemIndex();
    // Only attributes 1 to 4 take items; for 0 and 5 the edits are locked. AttributeChanged and
    // ChooseItem apply the same limits.
    for (platform::TButtonEdit* edit : {&BueJFXM, &BueDFXM, &BueTSXM}) edit->SetEnabled(attr >= 1 && attr <= 4);
    SetItem(BueJFXM, IntOf(*account, "JFXJXMID"));
    SetItem(BueDFXM, IntOf(*account, "DFXJXMID"));
    SetItem(BueTSXM, IntOf(*account, "TSXJXMID"));
    EdtRemark.SetText(TextOf(*account, "Remark"));
    EdtCode.SetText(TextOf(*account, "StdCode"));
    EdtName.SetText(TextOf(*account, "StdName"));
}

void TK8_Xjllset_Frame::AttributeChanged() {
    if (loading_) return;
    const int attr = CbbXJSX.ItemIndex();
    const bool items = attr >= 1 && attr <= 4;
    for (platform::TButtonEdit* edit : {&BueJFXM, &BueDFXM, &BueTSXM}) {
        edit->SetEnabled(items);
        if (!items) SetItem(*edit, 0);
    }
    // Debit and credit are cleared even when the new attribute takes items, because the kinds they
    // may be chosen from depend on it. The special item survives a change within 1 to 4, as its
    // kinds do not.
    SetItem(BueJFXM, 0);
    SetItem(BueDFXM, 0);
}

void TK8_Xjllset_Frame::ChooseItem(platform::TButtonEdit& edit, bool extra) {
    const int attr = CbbXJSX.ItemIndex();
    if (attr < 1 || attr > 4) return;
    std::vector<int> kinds;
    if (extra) {
        for (const auto& kind : platform::K8_XJLL_Type_Extra) kinds.push_back(kind.Code);
    } else {
        // The attribute starts at 1 and the table at 0, so attribute 2 takes entry 1. Attribute 4
        // takes entries 3 and 4.
        kinds.push_back(platform::K8_XJLL_Type_Main[size_t(attr - 1)].Code);
        if (attr == 4) kinds.push_back(platform::K8_XJLL_Type_Main[4].Code);
    }
    platform::TBaseDataQuerySingleDataFilterAtom atom(platform::tbl_CashFlowItem);
    atom.SetUserDynamicFilter([kinds](platform::TBaseDataAtom&, platform::TK8CacheItem& row) {
        return std::find(kinds.begin(), kinds.end(), row.FieldByColumnID(platform::xjKind).AsInteger()) != kinds.end();
    });
    DoFilterObject(atom, 1);
    // Without a confirmed choice the edit keeps both its text and its remembered identifier.
    if (atom.ResultCode != platform::brConfirmed || !atom.CacheItem()) return;
    itemValues_[&edit] = {atom.CacheItem()->FieldByColumnID(1).AsInteger(), atom.CacheItem()->FieldByColumnID(6).AsString()};
    edit.SetText(atom.CacheItem()->FieldByColumnID(8).AsString());
}

// Takes the editor's values once, puts them into the cached account, sends a copy to the service
// and then repeats them for the accounts below if the box is checked. The grid is refilled last,
// from the cache and not from a new load.
void TK8_Xjllset_Frame::Save() {
    const int row = K8GridView1.Row();
    platform::TK8CacheItem* account = AccountOfRow(row);
    if (!account) return;
    const auto itemOf = [this](platform::TButtonEdit& edit) {
        const TItemValue value = itemValues_[&edit];
        // An identifier counts only while the edit shows a text, so an emptied edit is saved as 0
        // whatever is still remembered for it.
        return !edit.Text().empty() && value.ID ? value.ID : 0;
    };
    // A combo box without a selection reports a negative index, which is stored as 0.
    const int attr = std::max(CbbXJSX.ItemIndex(), 0);
    const int debit = itemOf(BueJFXM), credit = itemOf(BueDFXM), special = itemOf(BueTSXM);
    const std::string remark = EdtRemark.Text();
    const auto apply = [&](platform::TK8CacheItem& target) {
        target.FieldByName("XJLLSX").SetAsInteger(attr);
        target.FieldByName("JFXJXMID").SetAsInteger(debit);
        target.FieldByName("DFXJXMID").SetAsInteger(credit);
        target.FieldByName("TSXJXMID").SetAsInteger(special);
        target.FieldByName("Remark").SetAsString(remark);
    };
    apply(*account);
    platform::TBaseDataGetProviderAtom provider(platform::tbl_Account);
    DoFilterObject(provider, 1);
    provider.SetItemToSelfList(*account);

    platform::IQELRequest request = NewRequest();
    auto& job = request.Add<TK8_XJLLKMSET_Job>(platform::cashflow_jobs::jm_XJLLKMSET_Save);
    // The row is created inside the job and filled by Assign, so the request carries its own copy
    // of the account.
    platform::TK8CacheItem& sent = account->TableLabel().CreateEmptyCacheItem(job);
    sent.Assign(*account);
    job.Data.PassToSub = K8CheckBox1.Checked();
    job.Data.ZTYear = GetK8Context().GetCurrYear();
    request.Execute();

    if (K8CheckBox1.Checked()) {
        // The key also occurs in the account's own path, so the loop meets that account again;
        // applying the same values twice changes nothing.
        const std::string key = "|" + std::to_string(AccountKeyOf(*account)) + "|";
        for (int i = 0; i < accounts_.Count(); ++i) {
            if (paths_[size_t(i)].find(key) == std::string::npos) continue;
            auto& below = accounts_.ItemAs<platform::TK8CacheItem>(i);
            apply(below);
            provider.SetItemToSelfList(below);
        }
    }
    FillGrid(K8TreeView1.Selected());
    // The focused row is remembered from before the refill and limited to the last row, in case
    // the grid has become shorter.
    K8GridView1.FocusCell(1, std::min(row, K8GridView1.RowCount() - 1));
    LoadEditor(K8GridView1.Row());
}

std::vector<std::string> TK8_Xjllset_Frame::CheckXjllReprot() const {
    std::vector<std::string> lines = {"时间：" + platform::FormatDateTime("yyyy-mm-dd", platform::Date()) + "\t" +
                                          " 操作员：" + GetK8Context().GetCurrUser(),
                                      ""};
    struct TSection {
        std::string Title;
        std::function<bool(const platform::TK8CacheItem&)> Take;
    };
    const auto has = [](const platform::TK8CacheItem& row, const char* name) { return IntOf(row, name) != 0; };
    // Sections 2 to 4 exclude one another, and an account with both directions set appears in none
    // of them. Section 1 is independent: an account with attribute 5 and no items is listed in
    // sections 1 and 4.
    const TSection sections[] = {
        {"1.下列科目的流量属性为：\"表外其他\"", [](const platform::TK8CacheItem& row) { return IntOf(row, "XJLLSX") == 5; }},
        {"2.下列科目只设置了借方流向，没有设置贷方流向",
         [&](const platform::TK8CacheItem& row) { return has(row, "JFXJXMID") && !has(row, "DFXJXMID"); }},
        {"3.下列科目只设置了贷方流向，没有设置借方流向",
         [&](const platform::TK8CacheItem& row) { return !has(row, "JFXJXMID") && has(row, "DFXJXMID"); }},
        {"4.下列科目既未设置借方流向，又未设置贷方流向",
         [&](const platform::TK8CacheItem& row) { return !has(row, "JFXJXMID") && !has(row, "DFXJXMID"); }},
    };
    for (const TSection& section : sections) {
        // The title is written before the search, so a section without matches still appears, with
        // nothing under it.
        lines.push_back(section.Title);
        lines.emplace_back();
        for (int i = 0; i < accounts_.Count(); ++i) {
            const auto& row = accounts_.ItemAs<platform::TK8CacheItem>(i);
            if (section.Take(row)) lines.push_back("    " + TextOf(row, "StdCode") + "\t" + TextOf(row, "StdName"));
        }
    }
    return lines;
}

void TK8_Xjllset_Frame::Preview() {
    platform::TK8QAlysPrinter printer(platform::GridToSheet(K8GridView1));
    const std::string user = GetK8Context().GetCurrUser();
    const std::string caption = Caption();
    // Caption and user are captured by value, so the handler does not depend on the frame or on
    // these locals when the printer calls it.
    printer.OnPreparePrint = [caption, user](platform::TK8QAlysPrinter& p) {
        p.AddAppendString(caption, 1, 16, true);
        p.AddAppendString("{#页码:第n页/共m页}", 10);
        p.AddAppendString("制表日期：{#日期:yyyy年mm月dd日}", 8);
        p.AddAppendString(platform::Format("制表人：%s", {user}), 6);
    };
    printer.GridPrintView();
}

void TK8_Xjllset_Frame::Export() {
    // The dialog has to run before FileName is read; cancelling it or leaving the name blank
    // writes no file.
    if (!SaveDialog.Execute() || platform::Trim(SaveDialog.FileName).empty()) return;
    ExportGridToXls(K8GridView1, SaveDialog.FileName, 1, {{kcNo, ""}});
}

}  // namespace cashflow_client
