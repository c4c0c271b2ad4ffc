/*
 * Drives four report query consoles from one base class, each configured by a descriptor with its
 * table list, messages and switches. The user ticks a unit and picks a table, a year and, outside
 * the balance consoles, a batch; DoQuery checks these and DoQueryWithCon opens a tab with a hosted
 * view, or refreshes the tab that already has that title. Print, preview and export reach the view
 * as operation atoms, and a grid atom brings back its grid for printing the whole set. The macro
 * at the end binds each console to its own atom types. tabs_ and gridData_ point at things owned
 * by the pages, so both must be updated whenever a tab closes.
 */
#include "K8_Frame_YS_SBBCon.h"

#include "K8_Frame_YS_SBBQry.h"
#include "K8_Util_YSYE_Filter.h"
#include "K8_job_JZZF.h"
#include "K8_job_ZFXM.h"
#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace treasury_client {

using platform::TTreeNode;

// ---- the consoles as data

namespace {

// The number in each row is the mark that tells the view which table to show. Here it follows the
// list order, 0 to 18.
const std::vector<TSBBTableItem> kReportTables = {
    {"预算01表", "收支预算总表", 0},
    {"预算02表", "收入预算表", 1},
    {"预算03表", "支出预算表", 2},
    {"预算04表", "基本支出预算表", 3},
    {"预算05表", "基本支出人员经费预算表", 4},
    {"预算06表", "基本支出日常公用经费预算表", 5},
    {"预算07表", "项目支出预算表", 6},
    {"预算08表", "财政拨款支出预算表", 7},
    {"预算09表", "政府性基金收入预算表", 8},
    {"预算10表", "政府性基金支出预算表", 9},
    {"预算11表", "预算内行政事业性收费收入预算表", 10},
    {"预算12表", "预算外资金收入预算表", 11},
    {"预算13表", "预算外资金支出预算表", 12},
    {"预算14表", "政府采购预算表", 13},
    {"预算15表", "单位人员情况基本数字表", 14},
    {"预算16表", "使用以前年度财政拨款净结余资金安排项目支出情况表", 15},
    {"预算17表", "中央行政事业单位住房改革支出预算表", 16},
    {"预算18表", "中央行政事业单位资产存量情况表", 17},
    {"预算19表", "中央行政事业单位新增资产配置预算表", 18},
};

// Marks follow the table's content, not its position: 批复05表 carries 6, the same as 预算07表, because
// both are 项目支出预算表. Marks 4, 5 and 14 do not occur here, so never derive a mark from the row
// index.
const std::vector<TSBBTableItem> kApprovalTables = {
    {"批复01表", "收支预算总表", 0},
    {"批复02表", "收入预算表", 1},
    {"批复03表", "支出预算表", 2},
    {"批复04表", "基本支出预算表", 3},
    {"批复05表", "项目支出预算表", 6},
    {"批复06表", "财政拨款支出预算表", 7},
    {"批复07表", "预算外资金收入预算表", 11},
    {"批复08表", "预算外资金支出预算表", 12},
    {"批复09表", "政府性基金收入预算表", 8},
    {"批复10表", "政府性基金支出预算表", 9},
    {"批复11表", "政府采购预算表", 13},
    {"批复12表", "预算内行政事业性收费收入预算表", 10},
    {"批复13表", "使用以前年度财政拨款净结余资金安排项目支出情况表", 15},
    {"批复14表", "中央行政事业单位住房改革支出预算表", 16},
    {"批复15表", "中央行政事业单位资产存量情况表", 17},
    {"批复16表", "中央行政事业单位新增资产配置预算表", 18},
};

}  // namespace

// The descriptor is a function-local static, built on the first call, so the returned reference
// stays valid for the rest of the program.
const TSBBConsoleDesc& SBBReportConsole() {
    static const TSBBConsoleDesc d{"上报表查询", 0x13220051, false, kReportTables, TSBBDetailChoice::CheckBox,
                                   "使用默认年度和批次", false, true, "上报表打印信息",
                                   "没有指定预算上报表，不能执行查询。", "没有指定预算年度，不能执行查询。"};
    return d;
}

const TSBBConsoleDesc& PFBConsole() {
    static const TSBBConsoleDesc d{"部门预算批复表查询", 0x1322008b, false, kApprovalTables, TSBBDetailChoice::CheckBox,
                                   "使用默认年度和批次", true, true, "部门预算批复报表打印信息",
                                   "没有指定批复表，不能执行查询。", "没有指定批复年度，不能执行查询。"};
    return d;
}

// RadioHidden keeps both radio buttons out of sight, so the user cannot switch away from the total
// that CustomizeFrame checks.
const TSBBConsoleDesc& NZJYSBConsole() {
    static const TSBBConsoleDesc d{"部门预算结余上报表查询", 0x13220074, true,
                                   {{"结余资金输出01表", "财政拨款结余资金情况表", 0}}, TSBBDetailChoice::RadioHidden,
                                   "使用默认年度", false, false, "上报表打印信息",
                                   "没有指定预算上报表，不能执行查询。", "没有指定预算年度，不能执行查询。"};
    return d;
}

// Unlike the other balance console, this one shows the total and detail radio buttons, and its
// only table carries mark 1 instead of 0.
const TSBBConsoleDesc& YSJYPFConsole() {
    static const TSBBConsoleDesc d{"部门预算结余批复表查询", 0x13220080, true,
                                   {{"结余资金批复01表", "财政拨款结余资金情况批复表", 1}}, TSBBDetailChoice::Radio,
                                   "使用默认年度", false, false, "结余批复表打印信息",
                                   "没有指定预算结余批复表，不能执行查询。", "没有指定预算年度，不能执行查询。"};
    return d;
}

// ---- the console

namespace {

// The pointer form of any_cast gives null for a node holding another type instead of throwing, so
// callers need to test only one pointer for both a missing node and missing data.
const TSBBOrgFieldData* NodeData(const TTreeNode* node) {
    return node ? std::any_cast<TSBBOrgFieldData>(&node->Data) : nullptr;
}

// The image doubles as the tick state: 2 is ticked, 1 is not. Both indexes are set together so
// that selecting a node does not change how its tick looks.
void SetImage(TTreeNode& node, int image) {
    node.ImageIndex = image;
    node.SelectedIndex = image;
}

}  // namespace

// Lays out the frame from the descriptor, builds the toolbar and wires the events. No data is
// loaded here; that waits for InitFrame and CustomizeFrame.
TYSSBBConBase::TYSSBBConBase(const TSBBConsoleDesc& desc)
    : act_Close(ActionList1.AddAction("act_Close", "退出")),
      act_Print(ActionList1.AddAction("act_Print", "打印")),
      act_Preview(ActionList1.AddAction("act_Preview", "预览")),
      act_Export(ActionList1.AddAction("act_Export", "导出")),
      act_CloseCurrTab(ActionList1.AddAction("act_CloseCurrTab", "关闭表")),
      act_CloseAllTab(ActionList1.AddAction("act_CloseAllTab", "关闭全部表")),
      act_DoQuery(ActionList1.AddAction("act_DoQuery", "查询表")),
      Act_AllPrint(ActionList1.AddAction("Act_AllPrint", "套表打印")),
      Act_AllView(ActionList1.AddAction("Act_AllView", "套表预览")),
      act_ClearFmt(ActionList1.AddAction("act_ClearFmt", "clearFmt")),
      act_Test(ActionList1.AddAction("act_Test", "测试按钮")),
      act_SetVisible(ActionList1.AddAction("act_SetVisible", "act_SetVisible")),
      desc_(desc) {
    SetBounds(0, 0, 900, 600);
    pnl_Left.SetAlign(platform::alLeft);
    pnl_Left.SetWidth(260);
    lbl_Caption.SetAlign(platform::alTop);
    trv_OrgUnit.SetAlign(platform::alClient);
    trv_OrgUnit.ReadOnly = true;
    pnl_Option.SetAlign(platform::alBottom);
    lv_SBB.SetAlign(platform::alBottom);
    ToolBar1.SetAlign(platform::alTop);
    pgc_Main.SetAlign(platform::alClient);
    chb_UserDefault.SetCaption(desc.DefaultCaption);
    chb_UserDefault.SetChecked(true);
    pnl_YearAndPC.SetVisible(false);
    cmb_YSYear.Style = platform::csDropDownList;
    cmb_YSPC.Style = platform::csDropDownList;
    const bool check = desc.Detail == TSBBDetailChoice::CheckBox;
    chb_HasDtl.SetVisible(check);
    RadstdDetail.SetVisible(desc.Detail == TSBBDetailChoice::Radio);
    RadstdTotal.SetVisible(desc.Detail == TSBBDetailChoice::Radio);
    lbl_YSPC.SetVisible(!desc.Balance);
    cmb_YSPC.SetVisible(!desc.Balance);
    Act_AllPrint.SetVisible(desc.SetButtons);
    Act_AllView.SetVisible(desc.SetButtons);
    act_Close.SetShortCut("Esc");
    act_ClearFmt.SetShortCut("Ctrl+Shift+Alt+C");
    act_Test.SetShortCut("Ctrl+Alt+Shift+A");
    act_SetVisible.SetShortCut("Ctrl+Alt+Shift+S");
    std::vector<platform::TAction*> buttons{&act_DoQuery, &act_CloseCurrTab, &act_Export, &act_Preview, &act_Print};
    if (desc.SetButtons) buttons.insert(buttons.end(), {&Act_AllView, &Act_AllPrint});
    buttons.push_back(nullptr);  // separator
    buttons.push_back(&act_Close);
    // A null entry becomes a separator. Names come from the count before insertion, so the first
    // button is tb_0; with the two set buttons present the separator is tb_7 and the close button
    // tb_8, without them tb_5 and tb_6.
    for (platform::TAction* a : buttons) {
        auto& b = *toolButtons_.emplace_back(std::make_unique<platform::TToolButton>(
            &ToolBar1, "tb_" + std::to_string(toolButtons_.size())));
        if (a)
            b.SetAction(a);
        else
            b.Separator = true;
    }

    act_Close.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    // The operation codes are 0 for preview, 1 for print and 2 for export; DoQueryWithCon adds 3
    // to query an open tab again. The macro casts them straight to TYS_SBBOpType, so the numbers
    // must stay in step with that enumeration.
    act_Print.OnExecute = [this](platform::TComponent&) { RunOnActiveTab(1); };
    act_Preview.OnExecute = [this](platform::TComponent&) { RunOnActiveTab(0); };
    act_Export.OnExecute = [this](platform::TComponent&) { RunOnActiveTab(2); };
    act_CloseCurrTab.OnExecute = [this](platform::TComponent&) {
        if (pgc_Main.ActivePage()) CloseTab(pgc_Main.ActivePage());
    };
    act_CloseAllTab.OnExecute = [this](platform::TComponent&) { CloseAllTabs(); };
    act_DoQuery.OnExecute = [this](platform::TComponent&) { DoQuery(); };
    Act_AllPrint.OnExecute = [this](platform::TComponent&) { SetView(true); };
    Act_AllView.OnExecute = [this](platform::TComponent&) { SetView(false); };
    act_ClearFmt.OnExecute = [this](platform::TComponent&) { ClearFormats(); };
    act_Test.OnExecute = [this](platform::TComponent&) {
        if (auto* page = pgc_Main.ActivePage()) platform::ShowMessage(std::to_string(page->Tag));
    };
    act_SetVisible.OnExecute = [this](platform::TComponent&) { pnl_Left.SetVisible(!pnl_Left.Visible()); };
    K8Btn_Splitter.OnClick = [this](platform::TComponent&) { K8Btn_SplitterClick(); };
    chb_UserDefault.OnClick = [this](platform::TComponent&) { chb_UserDefaultClick(); };
    trv_OrgUnit.OnClick = [this](platform::TComponent&) { trv_OrgUnitClick(); };
    // Without a selected table a double click does nothing, which avoids the hint DoQuery would
    // otherwise show. The table list shares this handler.
    trv_OrgUnit.OnDblClick = [this](platform::TComponent&) {
        if (lv_SBB.ItemIndex() >= 0) act_DoQuery.Execute();
    };
    lv_SBB.OnDblClick = trv_OrgUnit.OnDblClick;
}

TYSSBBConBase::~TYSSBBConBase() = default;

void TYSSBBConBase::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption(desc_.Caption);
    setPrinter_ = std::make_unique<platform::TGridPrinter>();
    printInfo_ = CreatePrintInfo();
    // printData_ points into printInfo_, so it is valid only while that object lives and must be
    // set again if printInfo_ is replaced.
    printData_ = &PrintDataOf(*printInfo_);
    printItem_ = GetK8Context().GetAppOptInfoProvider().FindItem(kSBBPrintInfoType, kSBBPrintInfoKey);
}

void TYSSBBConBase::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // The tree is filled even for a detail login that hides it below, because its selected root
    // still supplies the unit code for tab titles and the unit text for queries.
    GetOrgTree(trv_OrgUnit);
    if (desc_.Balance) RadstdTotal.SetChecked(true);
    detailLogin_ = CheckCurrOrgIsDetail();
    if (detailLogin_) {
        trv_OrgUnit.SetVisible(false);
        Splitter2.SetVisible(false);
        chb_HasDtl.SetVisible(false);
        RadstdTotal.SetVisible(false);
        RadstdDetail.SetVisible(false);
    }
    // Must come before the two combos are filled: GetYSYear and GetYSPC look up the default year
    // and batch that this call stores.
    GetYSPCInfo();
    GetYSYear(cmb_YSYear);
    if (!desc_.Balance) GetYSPC(cmb_YSPC);
    GetSBBName();
    // Saved settings replace the fresh ones only if the stored item has content; otherwise
    // printInfo_ stays as CreatePrintInfo made it.
    if (printItem_ && !printItem_->BlobText.empty()) LoadPrintInfo(*printInfo_, *printItem_);
}

// Writes the print settings back when the frame closes. Resetting printItem_ keeps a second call
// from saving again, and the tab records and grid pointer are dropped before the base class tears
// down.
void TYSSBBConBase::FinalFrame() {
    if (printItem_) {
        printItem_->SetObject(*printInfo_);
        printItem_->Description = desc_.PrintInfoDescription;
        GetK8Context().GetAppOptInfoProvider().SaveItem(*printItem_);
        printItem_.reset();
    }
    tabs_.clear();
    gridData_ = nullptr;
    TK8ClientBaseFrame::FinalFrame();
}

// Builds a two-level tree: the login unit as root, read by SQL, and the units returned by the job
// directly beneath it. If the login unit is not found the tree stays empty, even when the job
// returned units. The root starts selected but not ticked, so a query still needs a click.
void TYSSBBConBase::GetOrgTree(platform::TTreeView& tree) {
    platform::TK8UIContext& ctx = GetK8Context();
    platform::IQELRequest request = platform::NewRequestFor(treasury_jobs::JZZFServiceID);
    auto& job = request.Add<treasury_jobs::K8_job_ZFXM::TOrgQueryJob>(treasury_jobs::K8_job_ZFXM::jm_YSOrgQuery_Load);
    job.SetOrgParent(ctx.GetOrgRwID());
    request.Execute();
    tree.BeginUpdate();
    tree.Clear();
    auto rs = ctx.OpenRecordSet("select StdCode, StdName from Sys_OrgUnit where RwID = ?",
                                {platform::Variant(ctx.GetOrgRwID())});
    if (rs->RecordCount() > 0) {
        const std::string code = rs->FieldByName("StdCode").AsString();
        TTreeNode& root = tree.AddChild(nullptr, "(" + code + ") " + rs->FieldByName("StdName").AsString(),
                                        TSBBOrgFieldData{ctx.GetOrgRwID(), code, "", ""});
        SetImage(root, 1);
        for (int i = 0; i < job.Count(); ++i) {
            const auto& item = job.GetItem(i).Data;
            TTreeNode& n = tree.AddChild(&root, "(" + item.OrgCode + ") " + item.OrgName,
                                         TSBBOrgFieldData{item.OrgID, item.OrgCode, "", item.OrgName});
            SetImage(n, 1);
        }
        tree.SetSelected(&root);
        root.Expand();
    }
    tree.EndUpdate();
}

bool TYSSBBConBase::CheckCurrOrgIsDetail() {
    platform::TK8UIContext& ctx = GetK8Context();
    // A negative level marks a detail unit, and a null level counts as not detail. The column name
    // is quoted because LEVEL is a reserved word in some SQL dialects.
    platform::Variant level =
        ctx.OpenValue("select \"LEVEL\" from Sys_OrgUnit where RwID = ?", {platform::Variant(ctx.GetOrgRwID())});
    return !level.IsNull() && level.AsInteger() < 0;
}

void TYSSBBConBase::GetYSPCInfo() {
    platform::TYSPCInfoFilter info;
    // The filter object is sent out empty and read after the call, once a handler has had the
    // chance to fill it. Balance consoles take only the year from it.
    DoFilterObject(info, 1);
    defaultYear_ = std::to_string(info.Data.YSND);
    if (!desc_.Balance) {
        defaultBatchName_ = info.Data.YSPCName;
        defaultBatchID_ = info.Data.SBPCID;
    }
}

void TYSSBBConBase::GetYSYear(platform::TComboBox& combo) {
    auto rs = GetK8Context().OpenRecordSet(desc_.Balance
                                               ? "select JYYear from JYLR_ZY Group by JYYear order by JYYear desc"
                                               : "select YSYear from YSLR_ZY Group by YSYear order by YSYear desc");
    // With no rows the combo is left as it is, and the default year is not added either; DoQuery
    // then refuses to run if nothing is selected.
    if (!rs || rs->RecordCount() == 0) return;
    combo.Clear();
    for (rs->First(); !rs->Eof(); rs->Next()) combo.AddItem(rs->Fields(0).AsString());
    // A default year with no bills yet is appended after the sorted years. With 2009 and 2008 in
    // the table and 2010 as default, 2010 lands at index 2 and is selected.
    int index = combo.IndexOf(defaultYear_);
    if (index < 0) {
        combo.AddItem(defaultYear_);
        index = combo.Count() - 1;
    }
    combo.SetItemIndex(index);
}

void TYSSBBConBase::GetYSPC(platform::TComboBox& combo) {
    auto rs = GetK8Context().OpenRecordSet(
        "select StdName, RWID from JC_YSPC where StdName like '%上%' order by StdName desc");
    combo.Clear();
    // The batch ID is stored explicitly as int32_t because DoQuery reads it back with
    // any_cast<int32_t>, which matches that exact type only.
    for (rs->First(); !rs->Eof(); rs->Next())
        combo.AddItem(rs->FieldByName("StdName").AsString(), int32_t(rs->FieldByName("RWID").AsInteger()));
    int index = combo.IndexOf(defaultBatchName_);
    // A default batch missing from the list is either added with its ID or, when the descriptor
    // does not allow that, replaced by the first row. With no rows and no adding, the index stays
    // negative and DoQuery asks for a batch.
    if (index < 0 && desc_.AddMissingBatch) {
        combo.AddItem(defaultBatchName_, defaultBatchID_);
        index = combo.Count() - 1;
    } else if (index < 0 && combo.Count() > 0) {
        index = 0;
    }
    combo.SetItemIndex(index);
}

void TYSSBBConBase::GetSBBName() {
    lv_SBB.Columns = {{"编号", 80}, {"报表", 200}};
    lv_SBB.Clear();
    // The mark travels as the row's data and DoQuery reads it with any_cast<int> by value, which
    // throws on any other stored type.
    for (const TSBBTableItem& t : desc_.Tables) lv_SBB.AddItem(t.Number, {t.FullName}, t.Mark).ImageIndex = 9;
}

// Keeps at most one unit ticked, as a query covers a single unit.
void TYSSBBConBase::trv_OrgUnitClick() {
    TTreeNode* root = trv_OrgUnit.GetFirstNode();
    TTreeNode* sel = trv_OrgUnit.Selected();
    if (!root || !sel) return;
    for (TTreeNode* n : trv_OrgUnit.AllNodes())
        if (n != root) SetImage(*n, 1);
    // Every child was just cleared, so a clicked child always ends up ticked, even if it was
    // ticked before: 2 becomes 1 in the loop and 2 again here. Only the root, which the loop
    // leaves alone, really toggles.
    if (sel->ImageIndex == 1) {
        SetImage(*sel, 2);
        if (sel != root) SetImage(*root, 1);
    } else {
        SetImage(*sel, 1);
    }
    if (sel == root)
        for (TTreeNode* n : trv_OrgUnit.AllNodes())
            if (n != root) SetImage(*n, 1);
}

// Only the visibility of the panel changes. The combos hold the defaults chosen in CustomizeFrame,
// and DoQuery reads them whether or not the panel is shown.
void TYSSBBConBase::chb_UserDefaultClick() { pnl_YearAndPC.SetVisible(!chb_UserDefault.Checked()); }

void TYSSBBConBase::K8Btn_SplitterClick() {
    pnl_Left.SetVisible(!pnl_Left.Visible());
    K8Btn_Splitter.SetCaption(pnl_Left.Visible() ? "<<" : ">>");
}

// Checks table, unit, year and batch in that order, stopping with a hint at the first one missing,
// then gathers the conditions for DoQueryWithCon. A detail login skips the unit check because it
// has no visible tree to tick in.
void TYSSBBConBase::DoQuery() {
    if (lv_SBB.ItemIndex() < 0) return platform::K8MsgHint(desc_.NoTableMessage);
    if (!detailLogin_) {
        bool ticked = false;
        for (TTreeNode* n : trv_OrgUnit.AllNodes()) ticked = ticked || n->ImageIndex == 2;
        if (!ticked) return platform::K8MsgHint("没有选择单位信息，不能执行查询。");
    }
    if (cmb_YSYear.ItemIndex() < 0) return platform::K8MsgHint(desc_.NoYearMessage);
    if (!desc_.Balance && cmb_YSPC.ItemIndex() < 0) return platform::K8MsgHint("没有指定预算批次，不能执行查询。");
    // Keeps the two buttons opposite each other, with the total button deciding, since only the
    // detail button is read below.
    if (desc_.Detail == TSBBDetailChoice::Radio) RadstdDetail.SetChecked(!RadstdTotal.Checked());
    const platform::TListViewItem& item = lv_SBB.Items[size_t(lv_SBB.ItemIndex())];
    const std::string fullName = item.SubItems.empty() ? std::string() : item.SubItems[0];
    const int mark = std::any_cast<int>(item.Data);
    const TTreeNode* node = trv_OrgUnit.Selected();
    const TSBBOrgFieldData* data = NodeData(node);
    // A detail login always queries its own unit; otherwise the unit comes from the selected node,
    // with 0 if it has no data.
    const int32_t orgID = detailLogin_ ? GetK8Context().GetOrgRwID() : (data ? data->OrgID : 0);
    const std::string orgText = node ? node->Text : std::string();
    const int year = std::atoi(cmb_YSYear.Text().c_str());
    int32_t batchID = 0;
    std::string batchName;
    bool detail = false;
    if (!desc_.Balance) {
        // The batch ID stays 0 if the selected entry carries no int32_t.
        if (auto* id = std::any_cast<int32_t>(&cmb_YSPC.SelectedObject())) batchID = *id;
        batchName = cmb_YSPC.Text();
        detail = chb_HasDtl.Checked();
    } else {
        detail = RadstdDetail.Checked();
    }
    DoQueryWithCon(fullName, mark, orgID, year, batchID, detail, orgText, batchName);
}

void TYSSBBConBase::DoQueryWithCon(const std::string& fullName, int mark, int32_t orgID, int year, int32_t batchID,
                                   bool detail, const std::string& orgText, const std::string& batchName) {
    const TSBBOrgFieldData* data = NodeData(trv_OrgUnit.Selected());
    const std::string number = lv_SBB.ItemIndex() >= 0 ? lv_SBB.Items[size_t(lv_SBB.ItemIndex())].Caption : "";
    // The title is the unit code and table number, such as "101-预算01表" for a unit coded 101. It
    // identifies the tab, and GetORGID takes it apart again, so both must keep the same format.
    const std::string title = data ? data->OrgCode + "-" + platform::Trim(number) : std::string();
    for (TTab& tab : tabs_)
        if (tab.Sheet->Caption() == title) {
            pgc_Main.SetActivePage(tab.Sheet);
            // Year, batch and detail are not part of the title, so changing them and querying
            // again refreshes this tab instead of opening a second one. This path leaves gridData_
            // alone.
            SendOperation(3, tab.Mark, tab.OrgID, batchID, batchName, year, detail);
            return;
        }
    std::unique_ptr<platform::TAbsFixFilterBase> atom = CreateQueryAtom(
        fullName, mark, title, platform::Trim(fullName), orgID, orgText, batchID, batchName, year, detail);
    atom->SetGivenObject(true);
    atom->SetUIContext(&GetK8Context());
    platform::TTabSheet& page = pgc_Main.AddPage(title);
    page.Tag = mark;
    // The tab is recorded and made active before the view is shown in it; from then on FindTab can
    // match the sheet to its mark and unit.
    tabs_.push_back({&page, mark, orgID});
    pgc_Main.SetActivePage(&page);
    platform::GetFrameMgr().ShowFrame(this, &page, desc_.ViewID, atom.get(), 1);
    // Asked for only after ShowFrame, since the view has to exist before it can answer with its
    // grid. The call also updates headRows_.
    gridData_ = SendGridAtom(mark, headRows_);
}

// Recovers the unit ID from a tab title. "101-预算01表" splits into two parts and "101" is looked up;
// a title with no dash or more than one gives 0, as does an unknown code.
int32_t TYSSBBConBase::GetORGID(const std::string& title) {
    const std::vector<std::string> parts = platform::SplitString(title, '-');
    if (parts.size() != 2) return 0;
    platform::Variant id =
        GetK8Context().OpenValue("select rwid from sys_orgunit where stdcode = ?", {platform::Variant(parts[0])});
    return id.IsNull() ? 0 : id.AsInteger();
}

int32_t TYSSBBConBase::TabOrgID(platform::TTabSheet* sheet) const {
    for (const TTab& t : tabs_)
        if (t.Sheet == sheet) return t.OrgID;
    return 0;
}

// The result points into tabs_, so use it before a tab is added or removed.
TYSSBBConBase::TTab* TYSSBBConBase::FindTab(platform::TTabSheet* sheet) {
    for (TTab& t : tabs_)
        if (t.Sheet == sheet) return &t;
    return nullptr;
}

void TYSSBBConBase::RunOnActiveTab(int op) {
    if (op == 1 && tabs_.empty()) return;
    TTab* tab = FindTab(pgc_Main.ActivePage());
    if (!tab) return;
    // Mark and unit come from the tab's own record, so the operation still fits the visible tab
    // after another unit has been clicked in the tree. Batch, year and detail are sent blank.
    SendOperation(op, tab->Mark, tab->OrgID, 0, "", 0, false);
}

void TYSSBBConBase::CloseTab(platform::TTabSheet* sheet) {
    // The record goes first, while the sheet still exists; DeletePage comes last because nothing
    // may use the sheet pointer after it.
    std::erase_if(tabs_, [sheet](const TTab& t) { return t.Sheet == sheet; });
    gridData_ = nullptr;  // it may have belonged to the view of that tab
    pgc_Main.DeletePage(*sheet);
}

void TYSSBBConBase::CloseAllTabs() {
    // Runs from the last page down, because deleting a page shifts the ones after it: with three
    // pages the order is 2, 1, 0.
    for (int i = pgc_Main.PageCount() - 1; i >= 0; --i) CloseTab(pgc_Main.Pages(i));
}

// Checks once, before a whole set is run, what DoQuery would otherwise complain about for each
// table in turn. No selected table is required, because SetPrintInfo walks through all of them.
bool TYSSBBConBase::CheckQuery() {
    if (!detailLogin_) {
        const TTreeNode* sel = trv_OrgUnit.Selected();
        if (!sel || sel->ImageIndex != 2) {
            platform::K8MsgHint("没有选择单位信息，不能执行查询。");
            return false;
        }
    }
    if (cmb_YSYear.ItemIndex() < 0) {
        platform::K8MsgHint("没有指定预算年度，不能执行查询。");
        return false;
    }
    if (!desc_.Balance && cmb_YSPC.ItemIndex() < 0) {
        platform::K8MsgHint("没有指定预算批次，不能执行查询。");
        return false;
    }
    return true;
}

// Copies the visible cells into a sheet of its own, so the print data does not depend on the grid,
// whose tab may close later. Grid row 0 and column 0 are left out, and the RWID and ChuTiFlag
// columns are dropped by their heading in row 1.
platform::TSheetData TYSSBBConBase::PrintSheetOf(const platform::TK8GridView& grid, const std::string& name) {
    platform::TSheetData sheet(name);
    int out = 0;
    // Output positions are packed: if column 2 is hidden, grid columns 1 and 3 become 0 and 1. The
    // row counter restarts for each column and skips the same hidden rows, which keeps the cells
    // aligned.
    for (int c = 1; c < grid.ColCount(); ++c) {
        const std::string& head = grid.Cells(c, 1);
        if (!grid.Columns(c).Visible || head == "RWID" || head == "ChuTiFlag") continue;
        for (int r = 1, row = 0; r < grid.RowCount(); ++r) {
            if (!grid.RowVisible(r)) continue;
            sheet.SetText(out, row++, grid.Cells(c, r));
        }
        ++out;
    }
    return sheet;
}

void TYSSBBConBase::SetPrintInfo() {
    // Open tabs must go first. DoQuery on a tab that already exists only refreshes it and does not
    // set gridData_, so that table would be missing from the set.
    CloseAllTabs();
    setPrinter_->Clear();
    pgc_Main.SetVisible(false);
    platform::TK8UIContext& ctx = GetK8Context();
    const TTreeNode* node = trv_OrgUnit.Selected();
    for (size_t i = 0; i < lv_SBB.Items.size(); ++i) {
        // DoQuery takes its table from the list selection, so the loop moves the selection along.
        lv_SBB.SetItemIndex(int(i));
        // Clearing the pointer turns it into a success flag: if it is still null after DoQuery,
        // the table gave no grid and is skipped.
        gridData_ = nullptr;
        DoQuery();
        if (!gridData_) continue;
        const platform::TListViewItem& item = lv_SBB.Items[i];
        const std::string fullName = item.SubItems.empty() ? std::string() : item.SubItems[0];
        platform::TGridPrintData& pd =
            setPrinter_->CreateGridPrintData(std::to_string(i), PrintSheetOf(*gridData_, fullName));
        ApplySBBPrintData(*printData_, pd.PageInfo);
        // Marks the heading rows as title rows. headRows_ was refreshed by the query just run, so
        // each table uses its own count; a value of 3 gives rows 1, 2 and 3.
        for (int r = 1; r <= headRows_; ++r) pd.TitleRows.push_back(r);
        pd.AddAppendString(item.Caption, 2, 9);
        pd.AddAppendString("{#页码:统编第n页}", 2, 9);
        pd.AddAppendString("{#序号:第n页}", 2, 9);
        pd.AddAppendString(fullName, 1, 18, true);
        pd.AddAppendString("填报单位：" + (node ? node->Text : std::string()), 3, 9);
        pd.AddAppendString("单位：万元", 5, 9);
        pd.AddAppendString("打印人：" + ctx.GetCurrUser(), 6, 9);
        pd.AddAppendString("打印时间：" + platform::DateToStr(ctx.GetCurrLoginDate()), 8, 9);
    }
    pgc_Main.SetVisible(true);
}

void TYSSBBConBase::SetView(bool print) {
    if (!CheckQuery()) return;
    SetPrintInfo();
    if (print) {
        setPrinter_->PrintSetWithSetup();
        return;
    }
    // Switches FullSerialNumber off again on every way out, including an exception from the
    // preview, so the flag does not carry over into later use of the same printer.
    struct SerialOff {
        bool& flag;
        ~SerialOff() { flag = false; }
    } off{setPrinter_->FullSerialNumber};
    setPrinter_->FullSerialNumber = true;
    // The settings are copied into the printer before the preview and read back after it, so
    // changes made there reach printData_ and are stored by FinalFrame.
    ApplySBBPrintData(*printData_, setPrinter_->PageInfo);
    setPrinter_->PrintSetView();
    ReadSBBPrintData(setPrinter_->PageInfo, *printData_);
}

void TYSSBBConBase::ClearFormats() {
    platform::TK8UIContext& ctx = GetK8Context();
    // This text is never executed. It only shows the user which statements were attempted if the
    // deletion fails; the real deletes are the bound ones below.
    std::string block = "begin";
    for (const TSBBTableItem& t : desc_.Tables)
        block += "\r" + std::string("delete from Jc_Sysoptinfo where StdCode = '") +
                 SqlQuoted(std::string(t.FullName) + ctx.GetCurrUser()) + "'; ";
    block += "\rend;";
    try {
        // Exactly the formats of this user: the key is bound, never matched as
        // a pattern; all tables in one transaction, as one block.
        platform::TSqlDatabase::Transaction transaction(ctx.Database());
        for (const TSBBTableItem& t : desc_.Tables)
            ctx.ExecuteSQL("delete from Jc_Sysoptinfo where StdCode = ?",
                           {platform::Variant(std::string(t.FullName) + ctx.GetCurrUser())});
        transaction.Commit();
    } catch (const std::exception&) {
        // An exception skips the Commit above, and the success hint at the end is not reached.
        platform::K8MsgHint("执行语句\r" + block + "\r" + "出错，请联系技术人员。");
        return;
    }
    platform::K8MsgHint("清除查询格式成功！");
}

// ---- the four consoles

namespace {
// The batch of a record of the budget unit (the balance unit has none).
template <class D>
void SetBatch(D& d, int32_t batchID, const std::string& batchName) {
    // The discarded branch is not instantiated for a type without YSPCID, so one macro body
    // compiles for both kinds of record.
    if constexpr (requires { d.YSPCID; }) {
        d.YSPCID = batchID;
        d.YSPCName = batchName;
    }
}
}  // namespace

// Generates the overrides of one console. The two filter namespaces use the same type names for
// unrelated types, so the shared body is stamped out per namespace instead of being written once
// in the base. The static_casts rely on info being the object made by CreatePrintInfo of the same
// console. The mark is narrowed to uint8_t in the query and operation atoms, so it must stay
// within 0 to 255.
#define K8_SBB_CONSOLE_IMPL(Name, Desc, Unit, Atom)                                                                     \
    Name::Name() : TYSSBBConBase(Desc()) {}                                                                            \
    std::unique_ptr<platform::TAbsFixFilterBase> Name::CreateQueryAtom(                                                \
        const std::string& name, int mark, const std::string& title, const std::string& fullName, int32_t orgID,       \
        const std::string& orgText, int32_t batchID, const std::string& batchName, int year, bool detail) {            \
        auto atom = std::make_unique<Unit::Atom>(name);                                                                \
        auto& d = atom->Data;                                                                                          \
        d.Mark = uint8_t(mark);                                                                                        \
        d.TabTitle = title;                                                                                            \
        d.FullName = fullName;                                                                                         \
        d.OrgID = orgID;                                                                                               \
        d.OrgText = orgText;                                                                                           \
        SetBatch(d, batchID, batchName);                                                                               \
        d.Year = year;                                                                                                 \
        d.IsDetail = detail;                                                                                           \
        return atom;                                                                                                   \
    }                                                                                                                  \
    bool Name::SendOperation(int op, int mark, int32_t orgID, int32_t batchID, const std::string& batchName, int year, \
                             bool detail) {                                                                            \
        Unit::TYS_SBBOpAtom atom;                                                                                      \
        auto& d = atom.Data;                                                                                           \
        d.Mark = uint8_t(mark);                                                                                        \
        d.Op = Unit::TYS_SBBOpType(op);                                                                                \
        d.OrgID = orgID;                                                                                               \
        SetBatch(d, batchID, batchName);                                                                               \
        d.Year = year;                                                                                                 \
        d.IsDetail = detail;                                                                                           \
        return bool(DoFilterObject(atom, 5));                                                                          \
    }                                                                                                                  \
    platform::TK8GridView* Name::SendGridAtom(int mark, int& headRows) {                                               \
        Unit::TYS_SBBGridAtom atom;                                                                                    \
        atom.Mark = mark;                                                                                              \
        DoFilterObject(atom, 5);                                                                                       \
        headRows = atom.HeadRowCount;                                                                                  \
        return atom.GridData;                                                                                          \
    }                                                                                                                  \
    std::unique_ptr<platform::TQELBase> Name::CreatePrintInfo() { return std::make_unique<Unit::TSBBPrintInfo>(); }    \
    TSBBPrintData& Name::PrintDataOf(platform::TQELBase& info) { return static_cast<Unit::TSBBPrintInfo&>(info).Data; } \
    void Name::LoadPrintInfo(platform::TQELBase& info, const platform::TQELAppOptInfoItem& item) {                     \
        LoadSBBPrintInfo(static_cast<Unit::TSBBPrintInfo&>(info), item);                                               \
    }

// The first two consoles share the budget namespace and the last two the balance one. Within each
// pair the query atom differs, while the operation, grid and print types are the same.
K8_SBB_CONSOLE_IMPL(TFrm_YS_SBBCon, SBBReportConsole, K8_Util_YSSBB_Filter, TYS_SBBQueryAtom)
K8_SBB_CONSOLE_IMPL(TFrm_YS_PFBCon, PFBConsole, K8_Util_YSSBB_Filter, TBMYS_YSPFQryAtom)
K8_SBB_CONSOLE_IMPL(TFrm_YS_NZJYSBCon, NZJYSBConsole, K8_Util_YSJYSB_Filter, TYS_SBBQueryAtom)
K8_SBB_CONSOLE_IMPL(TFrm_YS_YSJYPFCon, YSJYPFConsole, K8_Util_YSJYSB_Filter, TBMYS_YSPFQryAtom)

#undef K8_SBB_CONSOLE_IMPL

K8_REGISTER_FRAMES(TFrm_YS_SBBCon, TFrm_YS_PFBCon, TFrm_YS_NZJYSBCon, TFrm_YS_YSJYPFCon);

}  // namespace treasury_client
