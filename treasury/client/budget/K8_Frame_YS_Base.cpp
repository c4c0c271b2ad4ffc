/*
 * Base for the budget and balance entry screens: a unit tree and bill list at the left, bill tabs,
 * and an audit result grid below. Setup reads the batch and login unit, builds the tree and
 * restores the layout; ticks in the tree then name the units to work on. Bill work goes through
 * the host made in InitFrame, which knows a bill by its tab's Tag, the bill format ID. An audit
 * writes failed formulas to the grid, and a double-click on one opens the bill behind it.
 * CurZTCode holds the current unit's state code and decides what may be changed.
 */
#include "K8_Frame_YS_Base.h"
#include "K8_Frame_YSLRBillLstSetting.h"
#include "K8_Util_JYLRBaseModel.h"
#include "K8_Util_YSLRBaseModel.h"
#include "platform/core/color.h"

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <typeinfo>

#include "K8_job_JYLR.h"
#include "K8_job_YSLR.h"
#include "K8_job_ZFXM.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/sheet/gridsheet.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
namespace ZFXM = treasury_jobs::K8_job_ZFXM;

namespace {

constexpr TColor kBlue = 0xFF0000;
constexpr uint32_t kTblYSKM = 0x12002;  // budget subjects
constexpr uint32_t kTblYSXM = 0x12003;  // budget projects
// Columns 0 to 10; the last carries the field mark that K8GridView_SHJGDblClick hands to the host.
constexpr int kResultCols = 11;
// Laid out before an audit; when there were failures, ExcuteFormula cuts off the unused rows
// afterwards.
constexpr int kResultRows = 10000;
constexpr int kGrowRows = 100;

}  // namespace

// Splits at LF and drops a CR right before it. Empty lines in between are kept, which SetParamsEx
// needs to pair its lists by index: "a\r\n\r\nb\r\n" gives "a", "" and "b". The closing line end
// adds no further line, and an unterminated last line still counts.
std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is emptied before reuse.
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// Counterpart of TextLines. The last line gets its CRLF too, and an empty list gives an empty
// text, which actYSSHExecute takes to mean that no unit is chosen.
std::string LinesText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}

TK8FrmYSBase::TK8FrmYSBase() {
    SetBounds(0, 0, 1000, 640);
    ToolBar1.SetAlign(alTop);
    ToolBar1.SetHeight(52);
    ToolBar1.ShowCaptions = true;
    plLeft.SetAlign(alLeft);
    plLeft.SetWidth(220);
    plOrg.SetAlign(alTop);
    plOrg.SetHeight(300);
    K8TVOrg.SetAlign(alClient);
    K8TVOrg.ReadOnly = true;
    plControl.SetAlign(alBottom);
    plControl.SetHeight(40);
    memoHint.SetAlign(alClient);
    memoHint.ReadOnly = true;
    K8LVRpt.SetAlign(alClient);
    // The format ID and detail table of a row are kept in the row's data, not
    // in columns a person would see.
    K8LVRpt.Columns = {{"编号", 80}, {"报表", 100}};
    Splitter1.SetAlign(alLeft);
    Splitter1.SetWidth(6);
    plRight.SetAlign(alClient);
    plProgress.SetAlign(alBottom);
    plProgress.SetHeight(40);
    plProgress.SetVisible(false);
    ProgressBar1.Max = 1000;
    ProgressBar1.Step = 1;
    PnlSHJG.SetAlign(alBottom);
    PnlSHJG.SetHeight(200);
    PnlSHJG.SetVisible(false);
    SplitterSHJG.SetAlign(alBottom);
    SplitterSHJG.SetVisible(false);
    K8GridView_SHJG.SetAlign(alClient);
    K8GridView_SHJG.ReadOnly = true;
    K8GridView_SHJG.PopupMenu = &pmSHJG;
    btnCloseSHJG.Hint = "关闭";
    PageControlMain.SetAlign(alClient);
    PageControlMain.PopupMenu = &pmDWXZ;

    ActClose.SetShortCut("Esc");
    ActClose.SetHint("退出");
    // The bill-list settings have no caption of their own: reached by their
    // key only, not by a button.
    ActSetBilllist.SetShortCut("Ctrl+Alt+B");
    ActSetBilllist.SetVisible(false);
    ActLock.SetHint("固定");
    pmTab.AddItem("miCloseTab", "关闭当前页签").SetAction(&ActCloseTab);
    pmTab.AddItem("miCloseAllTab", "关闭所有页签").SetAction(&ActCloseAllTab);
    pmSHJG.AddItem("miExportSHJG", "导出审核结果").SetAction(&ActExportSHJG);
    BindHandlers();
}

TK8FrmYSBase::~TK8FrmYSBase() = default;

void TK8FrmYSBase::BindHandlers() {
    ActClose.OnExecute = [this](TComponent&) {
        if (CheckCanCloseParentForm()) CloseParentForm();
    };
    ActCloseTab.OnExecute = [this](TComponent&) { ActCloseTabExecute(); };
    ActCloseAllTab.OnExecute = [this](TComponent&) { ActCloseAllTabExecute(); };
    actYSSH.OnExecute = [this](TComponent&) { actYSSHExecute(); };
    ActSetBilllist.OnExecute = [this](TComponent&) { ActSetBilllistExecute(); };
    ActExportSHJG.OnExecute = [this](TComponent&) { ActExportSHJGExecute(); };
    ActLock.OnExecute = [this](TComponent&) { ActLockExecute(); };
    ActLock.OnUpdate = [this](TComponent&) {
        ActLock.SetEnabled(PageControlMain.PageCount() > 0);
        // The caption names what the next click does, based on the lock state ActionList1Update
        // last read.
        const char* caption = LockAtCurCol ? "取消" : "固定";
        ActLock.SetCaption(caption);
        ActLock.SetHint(caption);
    };
    ActionList1.OnUpdate = [this](TAction& action, bool&) {
        // The bill state is read once per round of updates.
        if (&action == &ActClose) ActionList1Update();
    };
    K8TVOrg.OnClick = [this](TComponent&) { K8TVOrgClick(); };
    K8GridView_SHJG.OnDblClick = [this](TComponent&) { K8GridView_SHJGDblClick(); };
    btnCloseSHJG.OnClick = [this](TComponent&) { ShowSHJG(false); };
    btnSplitter.OnClick = [this](TComponent&) {
        const bool show = !plLeft.Visible();
        plLeft.SetVisible(show);
        btnSplitter.SetCaption(show ? "<<" : ">>");
        SetSplitterBtn();
    };
    Splitter1.OnMoved = [this](TComponent&) { SetSplitterBtn(); };
    static const struct {
        const char* Name;
        const char* Caption;
        int32_t ID;
    } natures[] = {{"XZDW", "行政单位", 1}, {"SYDW", "事业单位", 2}, {"QTDW", "其他单位", 3}};
    for (const auto& n : natures) {
        auto& item = pmDWXZ.AddItem(n.Name, n.Caption);
        const std::string caption = n.Caption;
        const int32_t id = n.ID;
        item.OnClick = [this, caption, id](TComponent&) { SetDWXZ(caption, id); };
    }
    // The unit-nature menu stays shut in the tab strip band and without a
    // current detail row.
    pmDWXZ.OnPopup = [this](TComponent&) {
        // Measures how far the click lies above the lower end of the tab area. With a toolbar of
        // 52, Top 0 and a page control 500 high, a click at 510 leaves 42 and hides the items,
        // while one at 500 leaves 52 and shows them.
        const bool inTabBand = ToolBar1.Height() + Top() + PageControlMain.Height() - pmDWXZ.PopupY() < 45;
        const bool show = !inTabBand && CurRow >= 0;
        for (TMenuItem* item : pmDWXZ.Items()) item->SetVisible(show);
    };
}

// Buttons are named after their action, so adding one action twice would repeat a name. The
// counter is shared with AddToolSeparator and keeps separator names apart: two buttons and then a
// separator give "tbSep3".
TToolButton& TK8FrmYSBase::AddToolButton(TAction& action) {
    auto& button = ToolBar1.Create<TToolButton>("tb" + action.Name);
    button.SetAction(&action);
    ++toolButtons_;
    return button;
}

void TK8FrmYSBase::AddToolSeparator() {
    auto& sep = ToolBar1.Create<TToolButton>("tbSep" + std::to_string(++toolButtons_));
    sep.Separator = true;
}

// ---- life cycle ------------------------------------------------------------------------------

void TK8FrmYSBase::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    // option_ and billInfos_ must exist before LoadSysOption and LoadBillList fill them.
    option_ = std::make_unique<TYSBaseFrmSysOption>();
    titled_.clear();
    billInfos_ = std::make_unique<TYSLRBillInfoItems>();
    // Lrlx picks the host class, so it must be set before InitFrame runs; changing it later would
    // leave the wrong kind of host in place.
    host_ = CreateBillUtil(Lrlx == sJylr ? TJYLRBillUtil::K8ClassID : TYSLRBillUtil::K8ClassID, this,
                           &PageControlMain);
    LastDblRow = -1;
}

// The order matters. The trees are queried with the year and batch from GetYSPCInfo and the login
// unit from GetOrgInfo, OnShow applies the widths LoadSysOption read, and the splitter button is
// placed last because those widths move the splitter.
void TK8FrmYSBase::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    LoadSysOption();
    GetYSPCInfo();
    GetOrgInfo();
    if (IsDetailOrg)
        CreateBJTree();
    else
        CreateOrgTree();
    OnShow();
    SetSplitterBtn();
    SetSHJGGridView();
}

// The layout is taken from the controls and saved while option_ still exists; both steps do
// nothing once it is reset. After host_ is gone, Host() throws.
void TK8FrmYSBase::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    SetSysOption();
    SaveSysOption();
    DisposeOrgTree();
    option_.reset();
    optionItem_.reset();
    titled_.clear();
    host_.reset();
    billInfos_.reset();
}

uint32_t TK8FrmYSBase::GetDefaultSvcID() const { return JZZFServiceID; }

// The static_cast is unchecked at run time, so a class created in InitFrame has to derive from
// TEntryBillUtil.
TEntryBillUtil& TK8FrmYSBase::Host() const {
    if (!host_) throw EQELException("单据宿主尚未创建。");
    return static_cast<TEntryBillUtil&>(*host_);
}

// ---- layout settings -------------------------------------------------------------------------

void TK8FrmYSBase::LoadSysOption() {
    auto& ctx = GetK8Context();
    auto& store = ctx.GetAppOptInfoProvider();
    // The user's own settings come first, then the shared ones under the bare key. If neither
    // exists, option_ keeps its initial values.
    optionItem_ = store.FindItem(311, "1903" + ctx.GetCurrUser());
    if (!optionItem_) optionItem_ = store.FindItem(311, "1903");
    if (optionItem_ && optionItem_->HasObject()) optionItem_->LoadObject(*option_);
}

void TK8FrmYSBase::SetSysOption() {
    // A login by a detail unit hides plOrg, so the panel sizes say nothing then. The values loaded
    // earlier stay in option_ and SaveSysOption writes them back unchanged.
    if (!option_ || !plOrg.Visible()) return;
    option_->Data.LeftPanelWidth = plLeft.Width();
    option_->Data.OrgPanelHeight = plOrg.Height();
    option_->Data.ListCol1Width = K8LVRpt.Columns[0].Width;
    option_->Data.ListCol2Width = K8LVRpt.Columns[1].Width;
}

// Saves under the user's key even when the layout was loaded from the shared item, so one user's
// widths never overwrite the common default.
void TK8FrmYSBase::SaveSysOption() {
    if (!option_) return;
    auto& ctx = GetK8Context();
    auto& store = ctx.GetAppOptInfoProvider();
    auto item = store.FindItem(311, "1903" + ctx.GetCurrUser());
    TQELAppOptInfoItem own = item ? *item : store.GetOrCreateItem(311, "1903" + ctx.GetCurrUser());
    own.SetObject(*option_);
    own.Description = "预算录入基类窗体系统设置";
    store.SaveItem(own);
}

// ---- batch and login unit --------------------------------------------------------------------

void TK8FrmYSBase::GetYSPCInfo() {
    TYSPCInfoFilter info;
    DoFilterObject(info, 1);
    // The year is JYND for sJylr and YSND otherwise. Of the two batch IDs, SBPCID goes to the unit
    // queries and bill filters, YSPCID to the audit job.
    Year = Lrlx == sJylr ? info.Data.JYND : info.Data.YSND;
    YSPCID = info.Data.YSPCID;
    SBPCID = info.Data.SBPCID;
    PCName = info.Data.YSPCName;
    PCQR = info.Data.PCQR;
}

void TK8FrmYSBase::GetOrgInfo() {
    TOrgInfoFilter info;
    DoFilterObject(info, 1);
    LoginOrgID = info.OrgID;
    IsDetailOrg = info.IsDetailOrg;
    IsTopOrg = info.IsTopOrg;
}

// ---- tree ------------------------------------------------------------------------------------

void TK8FrmYSBase::SetTicked(TTreeNode& node, bool ticked) {
    node.ImageIndex = node.SelectedIndex = ticked ? kImgTicked : kImgUnticked;
}

TYSOrgFieldData* TK8FrmYSBase::NodeData(TTreeNode& node) { return std::any_cast<TYSOrgFieldData>(&node.Data); }
const TYSOrgFieldData* TK8FrmYSBase::NodeData(const TTreeNode& node) { return std::any_cast<TYSOrgFieldData>(&node.Data); }

// Builds the tree for a login by a detail unit: a single node for that unit, ticked at once
// because OnShow hides the tree and nobody could tick it. The old tree is dropped only after the
// request returned, so a request that throws leaves it standing. An empty answer gives a hint and
// an empty tree.
void TK8FrmYSBase::CreateBJTree() {
    auto request = NewRequest();
    auto& job = request.Add<ZFXM::TOrgQueryJob>(Lrlx == sJylr ? ZFXM::jm_JYOrgQuery_Load : ZFXM::jm_YSOrgQuery_Load);
    job.OrgParent = LoginOrgID;
    job.YSYear = Year;
    job.YsPcID = SBPCID;
    job.IsBJ = true;
    request.Execute();
    DisposeOrgTree();
    TUpdateScope<TTreeView> update(K8TVOrg);
    if (job.Count() == 0) {
        K8MsgHint("获取单位信息时出错。");
        return;
    }
    const auto& item = job.GetItem(0).Data;
    TYSOrgFieldData data;
    data.ID = item.OrgID;
    data.Str4 = item.OrgName;
    data.Str3 = item.YSZTCode;
    data.Str1 = item.OrgCode;
    auto& node = K8TVOrg.AddChild(nullptr, "(" + item.OrgCode + ") " + item.OrgName, data);
    SetTicked(node, true);
    CurZTCode = item.YSZTCode;
}

void TK8FrmYSBase::DisposeOrgTree() { K8TVOrg.Clear(); }

// Brings the screen in line after a change of state. SetZTCode has to come before RepaintTree,
// which colours a unit by the code stored in its node; otherwise the old colour would stay.
void TK8FrmYSBase::AfterState(const std::string& code, const std::string& logCaption, const std::string& logText,
                              const std::string& hint) {
    GetK8Context().LogMsg(logCaption, logText);
    K8MsgHint(hint);
    CurZTCode = code;
    SetZTCode(code);
    LocateBill();
    RepaintTree();
}

// Colours follow the state code in Str3: 02 and 06 blue, 03 green, 04 red. Other codes, and nodes
// without data such as an unset root, take the default colour.
void TK8FrmYSBase::RepaintTree() {
    for (TTreeNode* node : K8TVOrg.AllNodes()) {
        const auto* d = NodeData(*node);
        const std::string state = d ? d->Str3 : std::string();
        node->FontColor = state == "02" || state == "06" ? kBlue
                          : state == "03"                 ? clGreen
                          : state == "04"                 ? clRed
                                                          : clDefault;
    }
    if (TForm* form = ParentForm()) form->Repaint();
}

// A detail unit works on itself, so the tree is hidden and CurOrgID is fixed here; GetSHDWList
// relies on that. For others the saved sizes apply only if a panel height above 0 was stored,
// which keeps the constructor's 220 by 300 when nothing was saved.
void TK8FrmYSBase::OnShow() {
    if (IsDetailOrg) {
        plOrg.SetVisible(false);
        CurOrgID = LoginOrgID;
        return;
    }
    if (option_ && option_->Data.OrgPanelHeight > 0) {
        plLeft.SetWidth(option_->Data.LeftPanelWidth);
        plOrg.SetHeight(option_->Data.OrgPanelHeight);
        K8LVRpt.Columns[0].Width = option_->Data.ListCol1Width;
        K8LVRpt.Columns[1].Width = option_->Data.ListCol2Width;
    }
}

void TK8FrmYSBase::LoadBillList(const char* optionKey) {
    auto& ctx = GetK8Context();
    billInfos_->Clear();
    // The list belongs to the user whose GUID is given. When no stored list is found, the default
    // one is built afresh and is not saved here.
    auto item = ctx.GetAppOptInfoProvider().FindItem(kBillListOptionType, optionKey, ctx.GetCurrUserGUID());
    if (item && item->HasObject()) {
        item->LoadObject(*billInfos_);
    } else {
        // before the user chose a list: every bill of the screen's kind
        const bool balance = std::string_view(optionKey) == "1907";
        FillDefaultBillList(ctx, *billInfos_,
                            balance ? typeid(treasury_models::TJYLRBaseModel) : typeid(treasury_models::TYSLRBaseModel));
    }
    K8LVRpt.Clear();
    for (int i = 0; i < billInfos_->Count(); ++i) {
        const auto& d = billInfos_->GetYSLRBillInfoItem(i).Data;
        K8LVRpt.AddItem(d.BillCode, {d.BillName}, TBillListRow{d.BillID, d.TableName});
    }
}

// ---- ticking ---------------------------------------------------------------------------------

int32_t TK8FrmYSBase::GetCurOrgID() const {
    // The first ticked node with data wins, in tree order, so the result names one unit even when
    // several are ticked.
    for (TTreeNode* node : K8TVOrg.AllNodes())
        if (IsTicked(*node))
            if (const auto* d = NodeData(*node)) return d->ID;
    return -1;
}

void TK8FrmYSBase::GetCurOrgName(std::string& name) const { name = TickedCaption(); }

std::string TK8FrmYSBase::TickedCaption() const {
    for (TTreeNode* node : K8TVOrg.AllNodes())
        if (IsTicked(*node)) return node->Text;
    return {};
}

// Changes only the first ticked node, matching GetCurOrgID; with several units ticked the others
// keep their code.
void TK8FrmYSBase::SetZTCode(const std::string& code) {
    for (TTreeNode* node : K8TVOrg.AllNodes())
        if (IsTicked(*node)) {
            if (auto* d = NodeData(*node)) d->Str3 = code;
            return;
        }
}

// Derives the shared selection fields from the ticks. A second ticked node settles MultiOrg and
// ends the search; then there is no single state, so CurZTCode is cleared and SetDWXZ refuses
// changes.
void TK8FrmYSBase::SetOrgSelInfo() {
    const TYSOrgFieldData* taken = nullptr;
    bool found = false;
    for (TTreeNode* node : K8TVOrg.AllNodes()) {
        if (!IsTicked(*node)) continue;
        if (!found) {
            found = true;
            taken = NodeData(*node);
            MultiOrg = false;
        } else {
            MultiOrg = true;
            break;
        }
    }
    if (MultiOrg) {
        CurZTCode.clear();
        OwnOrg = false;
    } else {
        CurZTCode = taken ? taken->Str3 : std::string();
        OwnOrg = taken && taken->ID == LoginOrgID;
    }
}

// A tab's Tag is its bill format ID; -1 means no tab is open.
int32_t TK8FrmYSBase::GetCurBillTag() const {
    const TTabSheet* page = PageControlMain.ActivePage();
    return page ? page->Tag : -1;
}

// Gives the units to audit, one ID per line: units 12 and 15 give "12\r\n15\r\n". With the tree
// hidden it is CurOrgID alone, and an empty text means there is nothing to audit.
std::string TK8FrmYSBase::GetSHDWList() const {
    if (!plOrg.Visible()) return CurOrgID > 0 ? LinesText({std::to_string(CurOrgID)}) : std::string();
    std::vector<std::string> ids;
    for (TTreeNode* node : K8TVOrg.AllNodes())
        if (IsTicked(*node))
            if (const auto* d = NodeData(*node)) ids.push_back(std::to_string(d->ID));
    return LinesText(ids);
}

// Toggles the clicked unit and sets its direct children to the same state, not deeper levels.
// Clicking a unit whose children are partly ticked therefore makes them all alike. The first node
// takes no tick.
void TK8FrmYSBase::K8TVOrgClick() {
    TTreeNode* node = K8TVOrg.Selected();
    if (node && node != K8TVOrg.GetFirstNode()) {
        const bool tick = !IsTicked(*node);
        SetTicked(*node, tick);
        for (int i = 0; i < node->Count(); ++i) SetTicked(*node->Item(i), tick);
    }
    // Clearing the selection keeps a later click beside the nodes from toggling this unit again,
    // since the handler goes by Selected().
    K8TVOrg.SetSelected(nullptr);
}

// ---- actions ---------------------------------------------------------------------------------

void TK8FrmYSBase::ActionList1Update() {
    // These defaults hold if the host leaves a value unset: no current row, no right to change it,
    // no lock.
    int32_t row = -1;
    bool canOpt = false, lock = false;
    Host().BillStateQuery(GetCurBillTag(), row, canOpt, lock);
    CurRow = row;
    CanOptRow = canOpt;
    LockAtCurCol = lock;
}

void TK8FrmYSBase::ActSetBilllistExecute() {
    if (Lrlx != sYslr) return;
    Host().SetBillList();
    LoadBillList("1901");
}

void TK8FrmYSBase::ActCloseTabExecute() {
    TTabSheet* page = PageControlMain.ActivePage();
    if (!page) return;
    // The host is told first, because the bill is named by the page's Tag and the page is gone
    // after DeletePage.
    Host().BillOp(eibotExit, page->Tag);
    PageControlMain.DeletePage(*page);
    if (PageControlMain.PageCount() == 0) {
        CurZTCode.clear();
        LoadedOrgID = 0;
        CurBillRwID = 0;
    }
}

void TK8FrmYSBase::ActCloseAllTabExecute() {
    // Asks for the active page anew in each round, as the previous one was deleted. The loop ends
    // when no page is active.
    while (TTabSheet* page = PageControlMain.ActivePage()) {
        Host().BillOp(eibotExit, page->Tag);
        PageControlMain.DeletePage(*page);
    }
    CurZTCode.clear();
    LoadedOrgID = 0;
    CurBillRwID = 0;
}

void TK8FrmYSBase::ActLockExecute() { Host().BillOp(eibotLock, GetCurBillTag()); }

void TK8FrmYSBase::ActExportSHJGExecute() {
    TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options = ofPathMustExist;
    if (!dialog.Execute()) return;
    SaveGridToXls(K8GridView_SHJG, dialog.FileName, "审核结果");
}

void TK8FrmYSBase::SetSplitterBtn() {
    btnSplitter.SetLeft(Splitter1.Left());
    btnSplitter.SetTop(int(std::lround(Splitter1.Height() / 2.0)));
}

void TK8FrmYSBase::SetDWXZ(const std::string& caption, int32_t natureID) {
    // States 01 and 04 are open for changes. Any other state needs all the conditions of forced:
    // in state 02, a changeable row of another unit passes if AllDetail and GroupReported hold and
    // MixedLength doesn't, while the user's own unit is refused. With several units ticked
    // CurZTCode is empty and both tests fail.
    const bool open = CurZTCode == "01" || CurZTCode == "04";
    const bool forced = CanOptRow && !OwnOrg && !CurZTCode.empty() && AllDetail && !MixedLength && GroupReported;
    if (!open && !forced) {
        K8MsgHint("预算已上报，不可修改。");
        return;
    }
    if (K8MsgAsk("是否确定将单位性质改为:" + caption)) Host().ChangeDWXZ(GetCurBillTag(), natureID);
}

// ---- tabs ------------------------------------------------------------------------------------

TTabSheet* TK8FrmYSBase::FindTab(int32_t billFormatID) const {
    for (int i = 0; i < PageControlMain.PageCount(); ++i)
        if (PageControlMain.Pages(i)->Tag == billFormatID) return PageControlMain.Pages(i);
    return nullptr;
}

// Tag and active page are set before CreateBill, so GetCurBillTag already names the new bill while
// it is built. The page is returned hidden; the caller shows it once its data is loaded.
TTabSheet& TK8FrmYSBase::NewBillTab(int32_t billFormatID, const std::string& caption) {
    TTabSheet& page = PageControlMain.AddPage(caption, "tab" + std::to_string(billFormatID));
    page.Tag = billFormatID;
    page.SetVisible(false);
    PageControlMain.SetActivePage(&page);
    // Without the removal, FindTab would later find the empty page by its Tag and take the bill
    // for open.
    try {
        Host().CreateBill(&page, billFormatID);
    } catch (...) {
        PageControlMain.DeletePage(page);
        throw;
    }
    return page;
}

// Puts the units the query returns under a root for the login unit, all unticked. The request runs
// before the old tree is dropped, so a failing request leaves that in place. method selects the
// job, budget adds the batch ID to it, and entry goes into IsLR. If the login unit isn't in the
// base data the tree stays empty.
void TK8FrmYSBase::CreateEntryTree(int method, bool budget, bool entry) {
    auto request = NewRequest();
    auto& job = request.Add<ZFXM::TOrgQueryJob>(ZFXM::TJobMethodOrgQuery(method));
    job.OrgParent = LoginOrgID;
    job.YSYear = Year;
    if (budget) job.YsPcID = SBPCID;
    job.IsLR = entry;
    request.Execute();
    TUpdateScope<TTreeView> update(K8TVOrg);
    DisposeOrgTree();
    auto* login = GetK8Context().LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(LoginOrgID));
    if (!login) return;
    TYSOrgFieldData rootData;
    rootData.ID = LoginOrgID;
    auto& root = K8TVOrg.AddChild(nullptr,
                                  "(" + login->FieldByColumnID(orgStdCode).AsString() + ") " +
                                      login->FieldByColumnID(orgStdName).AsString(),
                                  rootData);
    SetTicked(root, false);
    for (int i = 0; i < job.Count(); ++i) {
        const auto& item = job.GetItem(i).Data;
        TYSOrgFieldData d;
        d.ID = item.OrgID;
        d.Str1 = item.OrgCode;
        d.Str3 = item.YSZTCode;
        d.Str4 = item.OrgName;
        SetTicked(K8TVOrg.AddChild(&root, "(" + item.OrgCode + ") " + item.OrgName, d), false);
    }
    K8TVOrg.SetSelected(&root);
    root.Expand(true);
}

// Allows one ticked unit at a time: the others are unticked, and a second click on the same unit
// unticks it and sets CurOrgID to -1. Needs the node data CreateEntryTree stores, as it is read
// without a test. SetOrgSelInfo comes last because it reads the finished ticks.
void TK8FrmYSBase::TickOneUnit() {
    TTreeNode* clicked = K8TVOrg.Selected();
    if (!clicked || clicked == K8TVOrg.GetFirstNode()) return;
    for (TTreeNode* node : K8TVOrg.AllNodes())
        if (node != clicked) SetTicked(*node, false);
    if (!IsTicked(*clicked)) {
        SetTicked(*clicked, true);
        CurOrgID = NodeData(*clicked)->ID;
    } else {
        SetTicked(*clicked, false);
        CurOrgID = -1;
    }
    CurBillRwID = 0;
    SetOrgSelInfo();
}

// Opens the selected bill in its existing tab or in a new one. locate runs once the tab is active,
// so that GetCurBillTag names this bill, and a new tab is shown only after locate succeeded.
void TK8FrmYSBase::OpenEntryBill(const std::function<void()>& locate) {
    if (K8LVRpt.ItemIndex() < 0) return;
    const int32_t formatID = BillListRow(K8LVRpt.ItemIndex()).BillID;
    if (formatID <= 0) return;
    if (TTabSheet* page = FindTab(formatID)) {
        PageControlMain.SetActivePage(page);
        locate();
        return;
    }
    TTabSheet* page = nullptr;
    try {
        page = &NewBillTab(formatID, BillListCaption(K8LVRpt.ItemIndex()));
        locate();
        page->SetVisible(true);
    } catch (const EUIScriptFailure&) {
        throw;
    } catch (const std::exception&) {
        // page is still null if NewBillTab threw, since that removes its own page. FindTab makes
        // sure the page still exists, so it is not deleted twice.
        if (page && FindTab(formatID) == page) PageControlMain.DeletePage(*page);
    }
}

// filter carries the question out and the answer back: LocateWrongBill reads BillRwID and
// BillState from it afterwards. The bill is the one in the active tab, so the caller must activate
// that tab first.
void TK8FrmYSBase::LoadUnitBill(int32_t unitID, bool entryMode, TYSLRFilter& filter) {
    filter.MultiOrg = false;
    filter.EntryMode = entryMode;
    filter.OrgID = unitID;
    filter.BatchID = SBPCID;
    filter.Year = Year;
    filter.BillFormatID = GetCurBillTag();
    DoFilterObject(filter, 5);
}

// ---- audit -----------------------------------------------------------------------------------

void TK8FrmYSBase::ShowSHJG(bool show) {
    PnlSHJG.SetVisible(show);
    SplitterSHJG.SetVisible(show);
}

void TK8FrmYSBase::actYSSHExecute() {
    // ExcuteFormula calls ProcessMessages, through which a second click could start another audit
    // inside this one. The guard's destructor enables the action again on early returns and
    // exceptions too.
    actYSSH.SetEnabled(false);
    struct Enable {
        TAction& a;
        ~Enable() { a.SetEnabled(true); }
    } enable{actYSSH};
    // Tells the host to leave the open bills before the formulas run; the tabs themselves stay.
    for (int i = PageControlMain.PageCount() - 1; i >= 0; --i) Host().BillOp(eibotExit, PageControlMain.Pages(i)->Tag);
    if (GetSHDWList().empty()) {
        K8MsgHint("请选择需要审核的单位。");
        return;
    }
    Host().BillOp(eibotClearLock, GetCurBillTag());
    if (ExcuteFormula()) {
        ShowSHJG(false);
        K8MsgHint("审核通过！");
    } else {
        ShowSHJG(true);
    }
}

bool TK8FrmYSBase::ExcuteFormula() {
    SetSHJGGridView();
    plProgress.SetVisible(true);
    ProcessMessages();
    ProgressBar1.SetPosition(1);
    FormulaCounter = 1;
    // Its destructor runs on each way out, exceptions included: it hides the progress bar and
    // removes the unused rows. With NextRow 5 and 10000 rows, the 9995 rows from 5 on are deleted.
    // Without failures NextRow is 1 and nothing is cut.
    struct Finish {
        TK8FrmYSBase& f;
        ~Finish() {
            f.ProgressBar1.SetPosition(f.ProgressBar1.Max);
            f.plProgress.SetVisible(false);
            auto& grid = f.K8GridView_SHJG;
            if (f.NextRow > 1 && f.NextRow < grid.RowCount()) grid.DeleteRows(f.NextRow, grid.RowCount() - f.NextRow);
        }
    } finish{*this};
    Execute(Lrlx == sJylr ? 14 : 1);
    // Execute starts with AuditPassed true and only a failed formula clears it. When the units
    // could not be fetched no formula may run at all, so the failure flag has to override the
    // result.
    if (auditJobFailed_) {
        AuditPassed = false;
        K8MsgHint(auditJobMessage_);
    }
    return AuditPassed;
}

void TK8FrmYSBase::Execute(int32_t category) {
    AuditPassed = true;
    auditJobFailed_ = false;
    auditJobMessage_.clear();
    // Titles and row position start over together: an old entry in titled_ would leave a formula's
    // failures without title and header.
    titled_.clear();
    NextRow = 1;
    lbFormulaName.SetCaption("审核公式名称");
    int counter = 0;
    ExecuteFormulaEx(
        GetK8Context(), category,
        [this](const TStringList& tables, const TStringList& second, TFormulaParamList& params) {
            SetParamsEx(tables, second, params);
        },
        [this](const TStringList& keys, const std::string& left, const std::string& cmp, const std::string& right,
               const std::string& name, const std::string& display, double lv, double rv, bool passed, int* c) {
            ShowExecuteResult(keys, left, cmp, right, name, display, lv, rv, passed, c);
        },
        &counter);
}

void TK8FrmYSBase::SetParamsEx(const TStringList& tables, const TStringList& second, TFormulaParamList& params) {
    // Kept beyond this call: ShowExecuteResult writes it to column 1 of the failed rows, where the
    // double-click finds the tables to open.
    RelatedTables = LinesText(tables);
    auto request = NewRequest();
    std::string units, kms, xms;
    int32_t count = 0;
    bool ok = false;
    std::string message;
    if (Lrlx == sJylr) {
        auto& job = request.Add<TJYSHTJJob>(jm_JYSH_GetJYLRSHTJ);
        job.Data.DWList = GetSHDWList();
        job.Data.GLTables = RelatedTables;
        job.Data.FormulaText = LinesText(second);
        job.Data.ND = Year;
        request.Execute();
        ok = job.Data.IsSucceed;
        count = job.Data.Count;
        units = job.Data.DWCodes;
        kms = job.Data.KMCodes;
        xms = job.Data.XMCodes;
        message = job.JobMessage();
    } else {
        auto& job = request.Add<TYSSHTJJob>(jm_YSSH_GetYSLRSHTJ);
        job.Data.DWList = GetSHDWList();
        job.Data.GLTables = RelatedTables;
        job.Data.FormulaText = LinesText(second);
        job.Data.ND = Year;
        job.Data.YSPCID = YSPCID;
        request.Execute();
        ok = job.Data.IsSucceed;
        count = job.Data.Count;
        units = job.Data.DWCodes;
        kms = job.Data.KMCodes;
        xms = job.Data.XMCodes;
        message = job.JobMessage();
    }
    if (!ok) {
        // Units that were not evaluated never pass the audit.
        auditJobFailed_ = true;
        auditJobMessage_ = message.empty() ? "审核失败：未能取得需要审核的单位及科目。" : "审核失败：" + message;
        return;
    }
    ProgressBar1.Max = count;
    const auto unitLines = TextLines(units), kmLines = TextLines(kms), xmLines = TextLines(xms);
    // The three lists are parallel, and the unit list sets the length; a shorter list just leaves
    // its parameter out. Units 7 and 8 with the single subject 301 give one set with YSBM 7 and
    // YSKM 301, and one with YSBM 8 alone.
    for (std::size_t i = 0; i < unitLines.size(); ++i) {
        auto& set = params.Add();
        set.Add("YSBM", {unitLines[i]});
        if (i < kmLines.size()) set.Add("YSKM", {kmLines[i]});
        if (i < xmLines.size()) set.Add("YSXM", {xmLines[i]});
    }
}

// Prepares the grid at startup and before each audit. Cells are reset whole, since the titles of
// an earlier audit also set bold and alignment, and their merged ranges are split so that new rows
// don't land inside them.
void TK8FrmYSBase::SetSHJGGridView() {
    auto& g = K8GridView_SHJG;
    for (int r = 1; r < g.RowCount(); ++r)
        for (int c = 1; c < g.ColCount(); ++c) {
            TGridCell& cell = g.Cell(c, r);
            cell = TGridCell{};
        }
    g.SetColCount(kResultCols);
    g.SetRowCount(kResultRows);
    g.UnmergeCells({1, 1, kResultCols - 1, kResultRows - 1});
    g.Columns(5).Width = 240;
    g.SetRowVisible(0, false);
    // Columns 1, 2 and 10 hold the table names, unit ID and field mark that the double-click
    // reads; they must stay filled though they are hidden.
    for (int c : {0, 1, 2, 10}) g.Columns(c).Visible = false;
}

void TK8FrmYSBase::ShowExecuteResult(const TStringList& keys, const std::string& leftText, const std::string&,
                                     const std::string& rightText, const std::string& formulaName,
                                     const std::string& displayText, double leftValue, double rightValue, bool passed,
                                     int* counter) {
    // The bar cycles instead of stopping at the end. With Max 3 it goes from 1 to 2, then back to
    // 0 and on to 1.
    if (ProgressBar1.Position() + 1 >= ProgressBar1.Max) ProgressBar1.SetPosition(0);
    ProgressBar1.StepIt();
    if (lbFormulaName.Caption() != formulaName) lbFormulaName.SetCaption(formulaName);
    // One mention of YSXM on either side is enough. The choice sets the table for the lookup, the
    // heading of column 6 and the mark in column 10.
    const bool projectBased =
        leftText.find("YSXM") != std::string::npos || rightText.find("YSXM") != std::string::npos;
    if (counter) ++*counter;
    auto& g = K8GridView_SHJG;
    // A formula's first failure takes four rows, later ones take one. Starting at 1, the title
    // covers rows 1 and 2, the header is row 3 and the values are row 4, so NextRow becomes 5; the
    // next failure of that formula goes to row 5. At row 9997 of 10000 the four rows would just
    // not fit, and the grid grows first.
    int r = NextRow;
    if (!passed) {
        AuditPassed = false;
        // Room for a title (two rows), a header and the row itself.
        while (r + 4 > g.RowCount()) g.SetRowCount(g.RowCount() + kGrowRows);
        if (!titled_.count(formulaName)) {
            g.MergeCells({1, r, 9, r + 1});
            g.Cell(1, r).Bold = true;
            g.Cell(1, r).Alignment = taLeftJustify;
            g.SetCells(1, r, "(" + std::to_string(FormulaCounter) + ")" + displayText);
            ++FormulaCounter;
            r += 2;
            static const char* head[] = {"相关表名", "单位ID", "单位类型", "单位代码", "单位名称"};
            for (int c = 1; c <= 5; ++c) g.SetCells(c, r, head[c - 1]);
            g.SetCells(6, r, projectBased ? "项目代码" : "科目代码");
            g.SetCells(7, r, "左边值");
            g.SetCells(8, r, "右边值");
            g.SetCells(9, r, "差额");
            ++r;
            titled_.insert(formulaName);
        }
        auto& ctx = GetK8Context();
        if (keys.size() >= 2) {
            // A project formula's project is its third key (unit, subject, project).
            const std::string& key = projectBased && keys.size() >= 3 ? keys[2] : keys[1];
            int32_t id = 0;
            if (TryStrToInt(key, id))
                if (auto* row = ctx.LookUpBaseData(projectBased ? kTblYSXM : kTblYSKM, 1, Variant(id)))
                    g.SetCells(6, r, row->FieldByColumnID(6).AsString());
            g.SetCells(10, r, projectBased ? "XMCode" : "KMCode");
        }
        int32_t unitID = 0;
        if (!keys.empty() && TryStrToInt(keys[0], unitID))
            if (auto* unit = ctx.LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(unitID))) {
                g.SetCells(1, r, RelatedTables);
                g.SetCells(2, r, std::to_string(unitID));
                g.SetCells(3, r, unit->FieldByName("IndustryTypeName").AsString());
                g.SetCells(4, r, unit->FieldByColumnID(orgStdCode).AsString());
                g.SetCells(5, r, unit->FieldByColumnID(orgStdName).AsString());
                g.SetCells(7, r, FloatToStr(leftValue));
                g.SetCells(8, r, FloatToStr(rightValue));
                g.SetCells(9, r, FormatFloat("0.00", std::fabs(leftValue - rightValue)));
                // Only a row with a known unit is kept; otherwise the next failure writes to the
                // same row. AuditPassed was cleared before the lookup, so the audit fails in
                // either case.
                ++r;
            }
        NextRow = r;
    }
    if (r >= g.RowCount() - 2) g.SetRowCount(g.RowCount() + kGrowRows);
}

// ---- jumping from a result row ---------------------------------------------------------------

int32_t TK8FrmYSBase::GetDWIDFromSHJG() const {
    const auto& g = K8GridView_SHJG;
    // Title rows have no text in column 2 and header rows have a caption there, so neither
    // converts to a number and both give -1, which the double-click ignores.
    int32_t id = 0;
    if (g.Row() < 0 || g.Row() >= g.RowCount() || !TryStrToInt(g.Cells(2, g.Row()), id)) return -1;
    return id;
}

// An index out of range, or a row without the expected data, gives a default TBillListRow instead
// of an error. Callers therefore check BillID before using it.
TK8FrmYSBase::TBillListRow TK8FrmYSBase::BillListRow(int index) const {
    if (index < 0 || index >= int(K8LVRpt.Items.size())) return {};
    const auto* row = std::any_cast<TBillListRow>(&K8LVRpt.Items[std::size_t(index)].Data);
    return row ? *row : TBillListRow{};
}

// A bill's tab is titled by the bill's name; its number only when it has none.
std::string TK8FrmYSBase::BillListCaption(int index) const {
    const std::string name = K8LVRpt.CellText(index, 1);
    return name.empty() ? K8LVRpt.CellText(index, 0) : name;
}

// The first row with this table decides; if its BillID isn't positive the answer is -1, as when no
// row matches.
int32_t TK8FrmYSBase::GetBillTagByTableName(const std::string& tableName) const {
    for (std::size_t i = 0; i < K8LVRpt.Items.size(); ++i)
        if (const TBillListRow row = BillListRow(int(i)); row.TableName == tableName) return row.BillID > 0 ? row.BillID : -1;
    return -1;
}

// Leaves name untouched when the list has no such bill, so the caller should pass in its fallback.
void TK8FrmYSBase::GetBillNameByBillId(int32_t billFormatID, std::string& name) const {
    for (std::size_t i = 0; i < K8LVRpt.Items.size(); ++i)
        if (BillListRow(int(i)).BillID == billFormatID) {
            name = BillListCaption(int(i));
            return;
        }
}

// The tab has to be active before LoadUnitBill, which takes the bill from the active page. The two
// fields set at the end come from the filter's answer.
void TK8FrmYSBase::LocateWrongBill(int32_t unitID, int32_t billFormatID) {
    if (unitID <= 0 || billFormatID <= 0) return;
    if (TTabSheet* page = FindTab(billFormatID)) {
        PageControlMain.SetActivePage(page);
    } else {
        std::string caption;
        GetBillNameByBillId(billFormatID, caption);
        NewBillTab(billFormatID, caption).SetVisible(true);
    }
    TYSLRFilter filter;
    LoadUnitBill(unitID, true, filter);
    CurBillRwID = filter.BillRwID;
    CurZTCode = filter.BillState;
}

void TK8FrmYSBase::K8GridView_SHJGDblClick() {
    const int32_t unitID = GetDWIDFromSHJG();
    if (unitID <= 0) return;
    const auto& g = K8GridView_SHJG;
    const auto tables = TextLines(g.Cells(1, g.Row()));
    if (tables.empty()) return;
    // Repeated double-clicks on one row step through the tables of its formula: with three tables
    // the index goes 0, 1, 2 and back to 0. Another row starts at 0 again. The bound check also
    // keeps the index inside a list shorter than the last one.
    if (g.Row() == LastDblRow) {
        TableIndex = TableIndex + 1 >= int(tables.size()) ? 0 : TableIndex + 1;
    } else {
        TableIndex = 0;
        LastDblRow = g.Row();
    }
    LocateWrongBill(unitID, GetBillTagByTableName(tables[TableIndex]));
    // Column 6 holds the subject or project code and column 10 tells which of the two it is.
    Host().LocatewrongRow(g.Cells(10, g.Row()), g.Cells(6, g.Row()), GetCurBillTag());
}

K8_REGISTER_FRAMES(TK8FrmYSBase);

}  // namespace treasury_client
