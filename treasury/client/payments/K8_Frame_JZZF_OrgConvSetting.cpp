/*
 * Edits which source units pass over into which target unit, in one list for the general budget
 * and one for funds. The left tree picks the target, the right tree its sources, and a node's
 * image index is the marking itself, read back when an edit is applied. mode_ (0 none, 1 new, 2
 * existing) and dirty_ describe the open edit, which ApplyModify settles before another target,
 * another tab or a save. Changes stay in the lists until SaveSettings writes them. Lists and trees
 * must exist before LoadOrgConvSetting runs.
 */
#include "K8_Frame_JZZF_OrgConvSetting.h"

#include "K8_Util_JZZFFilter.h"
#include "platform/core/errors.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace treasury_client {

using namespace platform;
using treasury_jobs::TOrgConvList;

namespace {

constexpr const char* KeyGeneral = "YBYSOrgConv";
constexpr const char* KeyFund = "JJOrgConv";
constexpr const char* AbandonQuestion = "\r\n是否放弃当前修改并继续操作？";

// The decimal number a relation piece holds; false when it is none.
bool PieceID(const std::string& piece, int32_t& id) {
    try {
        id = treasury_jobs::StrToInt(piece);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string CellText(TK8CacheItem& row, int16_t columnID) {
    const int pos = row.IndexOfColumnID(columnID);
    return pos < 0 || row.IsNull(pos) ? std::string() : row.GetValue(pos).AsString();
}

}  // namespace

TK8OrgConvSettingFrame::TK8OrgConvSettingFrame() {
    SetBounds(0, 0, 800, 365);
    tsZJXZ.SetAlign(alTop);
    tsZJXZ.SetHeight(21);
    gbConv.SetAlign(alClient);
    lbIn.SetBounds(8, 16, 36, 12);
    lbOut.SetBounds(400, 16, 84, 12);
    TVOrgIn.SetBounds(8, 32, 385, 320);
    TVOrgOut.SetBounds(400, 32, 385, 320);
    TVOrgIn.ReadOnly = true;
    TVOrgOut.ReadOnly = true;
    // ApplyModify takes Selected() as the target of the open edit, so this has to hang on the
    // event before the selection moves.
    TVOrgIn.OnChanging = [this](TTreeView&, TTreeNode* node, bool& allow) { TVOrgInChanging(node, allow); };
    TVOrgIn.OnCollapsing = [this](TTreeView&, TTreeNode&, bool& allow) { TVOrgInCollapsing(allow); };
    TVOrgIn.OnKeyUp = [this](TComponent&, uint16_t& key, TShiftState) { TVOrgInKeyUp(key); };
    TVOrgOut.OnClick = [this](TComponent&) { TVOrgOutClick(); };
    tsZJXZ.OnChange = [this](TTabSet&, int newTab, bool& allow) { tsZJXZChange(newTab, allow); };
}

void TK8OrgConvSettingFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("衔接配置");
    if (!ybys_ && !jj_) InitOrgConvLists();
    // The two trees scroll together on the desktop (the source tree follows
    // every scroll of the target tree); a headless tree has nothing to
    // scroll, so there is no window procedure to hook here.
    BuildOrgTree(TVOrgOut);
    BuildOrgTree(TVOrgIn);
    LoadOrgConvSetting();
    AddBaseDataValuesToTabSet();
}

void TK8OrgConvSettingFrame::FinalFrame() {
    ybys_.reset();
    jj_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8OrgConvSettingFrame::InitOrgConvLists() {
    ybys_ = std::make_unique<TOrgConvList>();
    jj_ = std::make_unique<TOrgConvList>();
    auto rs = GetK8Context().OpenRecordSet("Select RwID,StdName From sys_orgunit");
    for (; !rs->Eof(); rs->Next())
        for (TOrgConvList* list : {ybys_.get(), jj_.get()}) {
            list->OrgIDs.push_back(rs->Fields(0).AsInteger());
            list->OrgNames.push_back(rs->Fields(1).AsString());
        }
}

// The cast matches int32_t exactly, which is why BuildOrgTree converts the RwID before storing it;
// a node holding another type or nothing yields 0.
int32_t TK8OrgConvSettingFrame::NodeID(const TTreeNode& node) {
    const int32_t* id = std::any_cast<int32_t>(&node.Data);
    return id ? *id : 0;
}

// Image 1 is an unmarked node, 2 a chosen source in TVOrgOut and 3 a target in TVOrgIn.
// ApplyModify and the tree handlers test these numbers, so they are state and not only looks.
void TK8OrgConvSettingFrame::Mark(TTreeNode& node, int image, int selected) {
    node.ImageIndex = image;
    node.SelectedIndex = selected;
}

void TK8OrgConvSettingFrame::ClearOrgTree(TTreeView& tree) { tree.Clear(); }

// Needs the rows sorted by code, so that a parent comes before its children and the new parent is
// the previous row or one of its ancestors.
void TK8OrgConvSettingFrame::BuildOrgTree(TTreeView& tree) {
    {
        TUpdateScope<TTreeView> update(tree);
        ClearOrgTree(tree);
        auto rs = GetK8Context().OpenRecordSet("select RwID,StdName,StdCode from Sys_OrgUnit order by StdCode");
        TTreeNode* previous = nullptr;
        size_t previousLength = 0;
        for (; !rs->Eof(); rs->Next()) {
            const std::string code = rs->Fields(2).AsString();
            // Codes grow by segments of three characters: climb from the
            // previous row until its code is shorter than the new one's.
            TTreeNode* parent = previous;
            // Raising length by 3 per climb stands in for shortening the previous code. After
            // "001002003" the code "001002" climbs twice (9 against 6, then 9 against 9) and lands
            // under "001"; a longer code goes under the previous row at once.
            size_t length = code.size();
            if (previous)
                while (parent && previousLength >= length) {
                    parent = parent->Parent();
                    length += 3;
                }
            TTreeNode& node =
                tree.AddChild(parent, code + " " + rs->Fields(1).AsString(), int32_t(rs->Fields(0).AsInteger()));
            Mark(node, 1, 1);
            previous = &node;
            previousLength = code.size();
        }
    }
    for (int i = 0; i < tree.RootCount(); ++i) tree.Root(i)->Expand(true);
}

void TK8OrgConvSettingFrame::LoadOrgConvSetting() {
    auto& ctx = GetK8Context();
    for (auto [key, list] : {std::pair{KeyGeneral, ybys_.get()}, std::pair{KeyFund, jj_.get()}}) {
        auto rs = ctx.OpenRecordSet(
            "Select pzcs from jc_xtpz where Upper(stdcode) = Upper(?) and pzlx_dm = (Select YSND from jc_dqyspc)",
            {std::string(key)});
        if (!rs->Eof())
            list->SetText(rs->Fields(0).AsString());
        else
            list->Clear();
    }
    dirty_ = false;
    mode_ = 0;
    ybys_->Validate(true);
    jj_->Validate(true);
    RefreshConvList(tsZJXZ.TabIndex());
}

// Both lists are checked before anything is written, so one bad list keeps both from being saved.
// dirty_ is cleared only after the commit.
void TK8OrgConvSettingFrame::SaveOrgConvSetting() {
    for (TOrgConvList* list : {ybys_.get(), jj_.get()})
        if (!list->Validate(false)) throw EQELException(list->LastError());
    auto& ctx = GetK8Context();
    // One transaction of plain statements per key: update the year's row,
    // insert it where there is none.
    TSqlDatabase::Transaction transaction(ctx.Database());
    struct Item { const char* key; const char* name; std::string text; };
    const Item items[] = {{KeyGeneral, "一般预算单位衔接配置", ybys_->Text()}, {KeyFund, "基金单位衔接配置", jj_->Text()}};
    for (const auto& it : items) {
        const std::string key = it.key;
        ctx.ExecuteSQL("Update jc_xtpz Set pzcs = ? where Upper(stdcode) = Upper(?) and pzlx_dm = (Select YSND from "
                       "jc_dqyspc)",
                       {it.text, key});
        // The new RwID is the highest one plus 1, or 1 in an empty table.
        ctx.ExecuteSQL("Insert into jc_xtpz(RwID,StdName,StdCode,pzlx_dm,pzcs) "
                       "Select (Select nvl(max(RwID),0)+1 From jc_xtpz), ?, ?, (Select YSND from jc_dqyspc), ? "
                       "From dual Where not exists (Select 1 from jc_xtpz where Upper(stdcode) = Upper(?) "
                       "and pzlx_dm = (Select YSND from jc_dqyspc))",
                       {std::string(it.name), key, it.text, key});
    }
    transaction.Commit();
    dirty_ = false;
}

// Chooses the list by tab position, while GetCurOrgConvList goes by the code in the caption; the
// tabs for 11 and 12 must therefore come first and second. With another index nothing changes.
void TK8OrgConvSettingFrame::RefreshConvList(int tabIndex) {
    TOrgConvList* list = tabIndex == 0 ? ybys_.get() : tabIndex == 1 ? jj_.get() : nullptr;
    if (!list) return;
    ClearTreeViewSel(TVOrgIn);
    ClearTreeViewSel(TVOrgOut);
    std::vector<std::string> parts;
    int i = 0;
    while (i < list->Count()) {
        int32_t target = 0;
        if (TOrgConvList::ParseConv(list->Strings(i), parts) && PieceID(parts[0], target)) {
            SelectOrg(target, TVOrgIn);
            ++i;
        } else if (K8MsgAsk("第" + std::to_string(i) + "条数据出错，是否删除?", false)) {
            // The next entry moves into position i, so i is not advanced.
            list->Delete(i);
        } else {
            ++i;
        }
    }
}

// Piece 0 of an entry is its target, so marking sources starts at piece 1. An index the list
// cannot locate sets mode_ to 0 and leaves the right tree unmarked.
void TK8OrgConvSettingFrame::ShowConv(TOrgConvList& list, int index) {
    if (!list.Locate(index)) {
        mode_ = 0;
        ClearTreeViewSel(TVOrgOut);
        return;
    }
    std::vector<std::string> parts;
    TOrgConvList::ParseConv(list.Strings(index), parts);
    ClearTreeViewSel(TVOrgOut);
    for (size_t i = 1; i < parts.size(); ++i) {
        int32_t id = 0;
        if (PieceID(parts[i], id)) SelectOrg(id, TVOrgOut);
    }
    mode_ = 2;
}

void TK8OrgConvSettingFrame::SelectOrg(int32_t orgID, TTreeView& tree) {
    for (TTreeNode* node : tree.AllNodes())
        if (NodeID(*node) == orgID) {
            if (&tree == &TVOrgOut)
                Mark(*node, 2, 2);
            else
                Mark(*node, 3, 0);
        }
}

void TK8OrgConvSettingFrame::ClearTreeViewSel(TTreeView& tree) {
    for (TTreeNode* node : tree.AllNodes()) Mark(*node, 1, 1);
}

// dirty_ stays false until a source is clicked, which lets ApplyModify drop a target that was only
// passed over.
void TK8OrgConvSettingFrame::Add() {
    ClearTreeViewSel(TVOrgOut);
    mode_ = 1;
    dirty_ = false;
}

// Splits the caption that AddBaseDataValuesToTabSet joins as code, blank, name: "11 X" gives "11".
// A caption without a blank is taken whole, while GetCurZJXZName gives an empty name for it.
std::string TK8OrgConvSettingFrame::GetCurZJXZCode() const {
    const std::string text = tsZJXZ.TabIndex() < 0 ? std::string() : tsZJXZ.Tabs(tsZJXZ.TabIndex()).Caption;
    if (text.empty()) throw EQELException("未知资金性质！");
    return text.substr(0, text.find(' '));
}

std::string TK8OrgConvSettingFrame::GetCurZJXZName() const {
    const std::string text = tsZJXZ.TabIndex() < 0 ? std::string() : tsZJXZ.Tabs(tsZJXZ.TabIndex()).Caption;
    if (text.empty()) throw EQELException("未知资金性质！");
    const size_t blank = text.find(' ');
    return blank == std::string::npos ? std::string() : text.substr(blank + 1);
}

TOrgConvList& TK8OrgConvSettingFrame::GetCurOrgConvList() {
    const std::string code = GetCurZJXZCode();
    if (code == "11") return *ybys_;
    if (code == "12") return *jj_;
    throw EQELException("未知资金性质！");
}

void TK8OrgConvSettingFrame::AddBaseDataValuesToTabSet() {
    TBaseDataGetGivenDataFilterAtom atom(0x1200C);
    DoFilterObject(atom, 1);
    tsZJXZ.ClearTabs();
    for (TK8CacheItem* row : atom.Rows()) {
        if (!ZJXZFilter.DoFilterZJXZ(*row)) continue;
        tsZJXZ.AddTab(CellText(*row, 6) + " " + CellText(*row, 8), int32_t(row->GetValue(row->IndexOfColumnID(1)).AsInteger()));
    }
    if (tsZJXZ.TabCount() > 0) tsZJXZ.SetTabIndex(0);
}

// Settles the open edit and tells the caller whether it may go on. With nothing to apply that is
// true; a valid edit goes into the list, where target 5 with sources 7 and 9 is passed as "5",
// "7", "9". On a problem the user decides: giving up the edit returns true, keeping it returns
// false and blocks the change.
bool TK8OrgConvSettingFrame::ApplyModify() {
    TTreeNode* target = TVOrgIn.Selected();
    if (!(dirty_ && mode_ != 0)) {
        // A new target left without sources is dropped.
        if (!dirty_ && mode_ == 1 && target) Mark(*target, 1, 1);
        return true;
    }
    TOrgConvList& list = GetCurOrgConvList();
    std::string problem;
    std::vector<std::string> parts;
    if (!target) {
        problem = "转入单位未设置！";
    } else {
        parts.push_back(std::to_string(NodeID(*target)));
        if (target->Level() == 0) problem = "总局不可参加设置！";
        for (TTreeNode* node : TVOrgOut.AllNodes()) {
            if (!problem.empty()) break;
            if (node->ImageIndex != 2) continue;
            // Level 0 is refused first and levels are compared before parents, so node->Parent()
            // exists when it is dereferenced.
            if (node->Level() == 0)
                problem = "总局不可参加设置！";
            else if (node->Level() != target->Level())
                problem = "所选单位应属于同一级次！";
            else if (!target->Parent() || NodeID(*node->Parent()) != NodeID(*target->Parent()))
                problem = "所选单位应属于同一主管单位！";
            else
                parts.push_back(std::to_string(NodeID(*node)));
        }
        if (problem.empty() && parts.size() < 2) problem = "转出单位未设置！";
    }
    bool answer = false;
    if (!problem.empty()) {
        answer = K8MsgAsk(problem + AbandonQuestion, false);
    } else {
        const bool ok = mode_ == 1 ? list.AddItem(parts) : list.ModifyItem(parts);
        if (ok) return true;
        answer = K8MsgAsk(list.LastError() + AbandonQuestion, false);
    }
    // Giving up a new target takes back the mark set when it was selected; an existing one keeps
    // its mark, as its entry is still in the list.
    if (answer && mode_ == 1 && target) Mark(*target, 1, 1);
    return answer;
}

// An unmarked unit below the top level starts a new entry and is marked at once; others, the top
// level included, go through ShowConv. If ApplyModify refuses, the old edit stays open.
void TK8OrgConvSettingFrame::TVOrgInChanging(TTreeNode* node, bool& allowChange) {
    allowChange = ApplyModify();
    if (!allowChange || !node) return;
    if (node->ImageIndex == 1 && node->Level() > 0) {
        Mark(*node, 3, 0);
        Add();
    } else {
        TOrgConvList& list = GetCurOrgConvList();
        ShowConv(list, list.FindByOrgID(NodeID(*node)));
    }
}

void TK8OrgConvSettingFrame::TVOrgInKeyUp(uint16_t key) {
    TTreeNode* node = TVOrgIn.Selected();
    if (key != VK_DELETE || !node || mode_ != 2) return;
    if (!K8MsgAsk("确定要删除单位[" + node->Text + "]的配置吗？", true)) return;
    TOrgConvList& list = GetCurOrgConvList();
    // DelelteItem takes no index, so Locate has to make the entry current first.
    if (list.Locate(list.FindByOrgID(NodeID(*node)))) list.DelelteItem();
    ClearTreeViewSel(TVOrgOut);
    mode_ = 0;
    Mark(*node, 1, 1);
}

// Toggles the clicked unit as a source while an edit is open. dirty_ is set even if a second click
// undoes the first, so ApplyModify still checks the edit.
void TK8OrgConvSettingFrame::TVOrgOutClick() {
    TTreeNode* node = TVOrgOut.Selected();
    if (!node || mode_ == 0) return;
    if (node->ImageIndex == 2)
        Mark(*node, 1, 1);
    else
        Mark(*node, 2, 2);
    dirty_ = true;
}

// The open edit belongs to the list of the tab being left, which ApplyModify finds through
// TabIndex(); the new tab is therefore passed on as a number.
void TK8OrgConvSettingFrame::tsZJXZChange(int newTab, bool& allowChange) {
    allowChange = ApplyModify();
    if (allowChange) RefreshConvList(newTab);
}

// Also returns true when the user gave up a faulty edit, and the lists are then saved without it.
// False means nothing was written; a failed validation throws.
bool TK8OrgConvSettingFrame::SaveSettings() {
    const bool applied = ApplyModify();
    if (applied) SaveOrgConvSetting();
    return applied;
}

K8_REGISTER_FRAMES(TK8OrgConvSettingFrame);

}  // namespace treasury_client
