/*
 * Carries the work common to the plan screens: choosing the fund nature, loading a plan, showing
 * it and printing it. InitFrame asks for the fund nature and checks the right to it, and
 * CustomizeFrame reads the options for the grid. After that a tab change runs QueryYKJH, which
 * fills job_, and then ShowYKJH, which draws job_ through Logic; loading must come first, since
 * ShowYKJH fetches nothing. Logic->JHZYBH records which plan is on the grid and is compared with
 * the selected tab before actions are enabled. Printing works on a reduced copy of the grid, with
 * titles chosen by the plan's status.
 */
#include "K8_Frame_YKJHBase.h"

#include <algorithm>
#include <cmath>

#include "K8_Util_JZZFCtrl.h"
#include "K8_Util_YKJHLifeCycle.h"
#include "K8_Util_YKJHOptions.h"
#include "K8_Util_YKJHPrintTitles.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/workbook.h"
#include "platform/sql/sqlcompat.h"

namespace treasury_client {

using namespace platform;
using treasury_jobs::TTreeNodeData;
using treasury_jobs::TYKJHTreeJob;
using treasury_jobs::TYKJHTreeNodeItem;

namespace {
constexpr uint32_t tblOrgUnit = 0x10227;

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double v) { return int(std::nearbyint(v)); }
}  // namespace

// Sorts the flat answer first and links it afterwards, so a plan or unit may precede its type in
// the list. A repeated type is kept once; a unit or plan whose type is absent is left out.
std::vector<TYKJHListNode> YKJHListLevels(const TYKJHTreeJob& list, bool withUnits) {
    std::vector<TYKJHListNode> types;
    // Returns a pointer into types, valid only until types grows. The linking loops below may use
    // it because they add to Subs alone.
    auto typeOf = [&](const std::string& code) -> TYKJHListNode* {
        for (auto& t : types)
            if (t.Data.JHLX_DM == code) return &t;
        return nullptr;
    };
    std::vector<const TTreeNodeData*> units, plans;
    for (int i = 0; i < list.Count(); ++i) {
        const TTreeNodeData& d = list.GetItem(i).Data;
        // The order of the tests matters: a plan item also carries DWBH and JHLX_DM, so testing
        // those first would take it for a unit or a type.
        if (!d.JHZYBH.empty())
            plans.push_back(&d);
        else if (!d.DWBH.empty())
            units.push_back(&d);
        else if (!typeOf(d.JHLX_DM))
            types.push_back(TYKJHListNode{d, {}});
    }
    if (withUnits) {
        for (const auto* u : units)
            if (auto* t = typeOf(u->JHLX_DM)) t->Subs.push_back(TYKJHListNode{*u, {}});
        // A plan goes under the first unit of its type with the same DWBH, and the break keeps it
        // from being added twice. Without such a unit it does not appear.
        for (const auto* p : plans)
            if (auto* t = typeOf(p->JHLX_DM))
                for (auto& u : t->Subs)
                    if (u.Data.DWBH == p->DWBH) {
                        u.Subs.push_back(TYKJHListNode{*p, {}});
                        break;
                    }
    } else {
        for (const auto* p : plans)
            if (auto* t = typeOf(p->JHLX_DM)) t->Subs.push_back(TYKJHListNode{*p, {}});
    }
    return types;
}

TK8FrmYKJHBase::TK8FrmYKJHBase() : Logic(std::make_unique<TYKJHLogic>()) {
    plMainTop.SetAlign(alTop);
    plMainTop.SetHeight(89);
    gbMainTop.SetAlign(alClient);
    gbMainTop.SetVisible(false);
    for (TLabel* l : {&lbDWMC, &lbJHDH, &lbSBLX, &lbJHZT, &LbJEDW}) l->Color = clDefault;
    lbJHZT.Color = 0xFF0000;  // blue
    lbYKJHName.Color = 0x008000;  // green
    GvMain.Options |= goEditing;
    Close.SetShortCut("Esc");
    ActExport.OnExecute = [this](TComponent&) { ActExportExecute(); };
    actPrint.OnExecute = [this](TComponent&) { actPrintExecute(); };
    actPreview.OnExecute = [this](TComponent&) { actPreviewExecute(); };
    // The lambda calls the virtual method on this, so a descendant's override runs although the
    // handler is connected here.
    ActionList1.OnUpdate = [this](TAction& a, bool& handled) { ActionList1Update(a, handled); };
    tsYKJH.OnChange = [this](TTabSet&, int newTab, bool& allow) { tsYKJHChange(newTab, allow); };
    // The header labels are placed again when the splitter moves or the left panel folds.
    SplitterRpt.OnMoved = [this](TComponent&) {
        SplitterRptMoved();
        ChangeLabelsPosition();
    };
    K8Btn_Splitter.OnClick = [this](TComponent&) {
        K8Btn_SplitterClick();
        ChangeLabelsPosition();
    };
}

TK8FrmYKJHBase::~TK8FrmYKJHBase() = default;

// The year comes from the login date, not from the machine's clock.
int TK8FrmYKJHBase::LoginYear() const { return DecodeDate(GetK8Context().GetCurrLoginDate()).Year; }

std::unique_ptr<TJZZFBaseFilter> TK8FrmYKJHBase::DefineFilterClass() const {
    return std::make_unique<TJZZFBaseFilter>();
}

// Cancelling the dialog returns before hasZJXZ_ is set and job_ is created. CustomizeFrame still
// has to cope with that state, which is why it and descendants test hasZJXZ_ first.
void TK8FrmYKJHBase::InitFrame() {
    TZJXZCondiFilter choice;
    if (GetFrameMgr().ShowModalFrame(this, ZJXZCondiFrameID, &choice) != mrOk) {
        CloseParentForm(true);
        return;
    }
    auto& context = GetK8Context();
    zjxzID_ = choice.ZJXZID;
    zjxzMC_ = choice.ZJXZMC;
    zjxzDM_ = choice.ZJXZDM;
    orgAthrztn_ = treasury_models::GetJZZFOrgAthrztn(context, zjxzDM_);
    if (orgAthrztn_ == treasury_models::athNone) RaiseMsgToUI("没有此资金性质的用款计划权限。");
    hasZJXZ_ = zjxzID_ > 0;
    TK8FrmJZZFBase::InitFrame();
    job_ = std::make_unique<treasury_jobs::TYKJHJob>();
    Logic->LoginDate = context.GetCurrLoginDate();
    // Created through the virtual method, so a descendant gets its own filter class here and again
    // in ShowSubFrame.
    filter_ = DefineFilterClass();
    filter_->SetUIContext(&context);
    needFs_ = GetNeedFs();
    const TYKJHJedw jedw = LoadJedwpz(context);
    jedwDM_ = jedw.Code;
    jedwMC_ = jedw.Name;
    decimals_ = jedw.Decimals;
}

bool TK8FrmYKJHBase::GetNeedFs() { return treasury_models::GetFSQYZT(GetK8Context()); }

void TK8FrmYKJHBase::CustomizeFrame() {
    if (hasZJXZ_) {
        auto& context = GetK8Context();
        // These three settings are read once per screen; LayOutPlan passes them to the logic for
        // each plan it lays out.
        yfSetup_ = QueryYFSBSetup(context);
        sbjzDay_ = QuerySBJZDay(context);
        jhyf_ = treasury_models::GetJHYF(context);
        SetGridProp();
        ChangeLabelsPosition();
        auto rs = context.OpenRecordSet(
            Format("Select StdName,StdCode From sys_orgunit where rwid = %d", {context.GetOrgRwID()}));
        // Exactly one row is required, since the name read below goes into the operation log and
        // the print titles.
        if (rs->RecordCount() != 1) RaiseMsgToUI("获取登录的单位信息出错！");
        loginOrgName_ = rs->FieldByName("StdName").AsString();
        loginOrgCode_ = rs->FieldByName("StdCode").AsString();
    }
    TK8FrmJZZFBase::CustomizeFrame();
}

void TK8FrmYKJHBase::FinalFrame() {
    filter_.reset();
    job_.reset();
    Logic->CloseYKJH();
    ClearTreeNodePointer(tv1);
    ClearTabNodePointer();
    TK8FrmJZZFBase::FinalFrame();
}

// Hides the first column and row where the grid has fixed ones; LayOutPlan starts titles and
// columns at index 1 to match.
void TK8FrmYKJHBase::SetGridProp() {
    if (GvMain.FixedCols() > 0) GvMain.Columns(0).Width = 0;
    if (GvMain.FixedRows() > 0) GvMain.SetRowVisible(0, false);
}

void TK8FrmYKJHBase::ClearTreeNodePointer(TTreeView& tree) { tree.Clear(); }

void TK8FrmYKJHBase::ClearTabNodePointer() { tsYKJH.ClearTabs(); }

// An index of -1, as with no tab selected, and a tab whose object is not a string both give an
// empty number.
std::string TK8FrmYKJHBase::TabPlan(int index) const {
    if (index < 0 || index >= tsYKJH.TabCount()) return {};
    const auto* plan = std::any_cast<std::string>(&tsYKJH.Tabs(index).Object);
    return plan ? *plan : std::string();
}

std::string TK8FrmYKJHBase::SelectedTabCaption() const {
    const int i = tsYKJH.TabIndex();
    return i < 0 ? std::string() : tsYKJH.Tabs(i).Caption;
}

// Both conditions are needed: a tab can be selected while the grid still holds another plan or
// none.
bool TK8FrmYKJHBase::CheckYKJHSelected() const {
    const std::string plan = TabPlan(tsYKJH.TabIndex());
    return !plan.empty() && plan == ShownPlan();
}

void TK8FrmYKJHBase::QueryYKJH(const std::string& planNumber) {
    auto request = NewRequest();
    auto& job = request.Add<treasury_jobs::TYKJHJob>(treasury_jobs::jm_YKJH_Load);
    job.Data.JHZYBH = planNumber;
    job.Data.ND = LoginYear();
    job.Data.ZJXZ = zjxzDM_;
    request.Execute();
    // Tested before job_ is overwritten, so a failed answer does not replace the plan held so far.
    if (!job.Data.IsSucceed) RaiseMsgToUI("查询用款计划失败.");
    job_->AssignSelfAndSub(job);
}

// Draws the plan already in job_. The grid stays hidden while it is rebuilt, and remains hidden
// when there is no plan to show.
void TK8FrmYKJHBase::ShowYKJH(const std::string& caption, const std::string& planNumber, bool sbsEdit,
                              bool kzsEdit) {
    (void)caption;
    GvMain.SetVisible(false);
    Logic->CloseYKJH();
    auto& job = *job_;
    // The test for an empty job also protects LayOutPlan, which reads item 0. Clearing the job
    // here keeps the previous plan's data from being read as current.
    if (planNumber.empty() || job.Count() == 0) {
        gbMainTop.SetVisible(false);
        lbClosedMonths.SetVisible(false);
        job.ClearData();
        lbYKJHName.SetCaption(job.Data.JHMC);
        return;
    }
    lbDWMC.SetCaption(job.Data.DWMC);
    lbJHDH.SetCaption(job.Data.JHDH);
    lbJHZT.SetCaption(job.Data.JHZTName);
    lbSBLX.SetCaption(job.Data.SBLXName);
    LbJEDW.SetCaption(job.Data.JEDWName);
    gbMainTop.SetVisible(true);
    LayOutPlan(*Logic, GvMain, job, planNumber, sbsEdit, kzsEdit);
    GvMain.SetVisible(true);
    lbYKJHName.SetCaption(job.Data.JHMC);
    // Asked for after LayOutPlan, which gives the logic the plan, the month setup and the login
    // date.
    const std::string closed = Logic->ClosedMonthsText();
    lbClosedMonths.SetCaption(closed);
    lbClosedMonths.SetVisible(!closed.empty());
    // Label widths depend on their captions, so the labels are placed once the captions are set.
    ChangeLabelsPosition();
}

// Sets the logic up completely before ShowDataOnGrid draws. The logic receives the addresses of
// job and grid, so both must outlive its use of them; job needs at least one item.
void TK8FrmYKJHBase::LayOutPlan(TYKJHLogic& l, TK8GridView& grid, treasury_jobs::TYKJHJob& job,
                                const std::string& planNumber, bool sbsEdit, bool kzsEdit) {
    l.ReadOnlyColor = 0xC0C0C0;
    l.FYKJHItemClt = &job;
    l.ShowYSColumn = true;
    l.FGridViewRef = &grid;
    l.FirstTitleRow = 1;
    l.FirstCol = 1;
    l.JHZYBH = planNumber;
    l.SbsCanEdit = sbsEdit;
    l.KzsCanEdit = kzsEdit;
    l.YFSBSetup = yfSetup_;
    l.JHSBSJ = sbjzDay_;
    l.JEDW = jedwDM_;
    l.Decimals = decimals_;
    l.JHText2 = job.Data.JHText2;
    l.JHText1 = job.Data.JHText1;
    l.SQFL_DM = job.GetItem(0).Data.SQFL_DM;
    l.JHZT = job.Data.JHZT;
    l.JHXZ = job.Data.JHXZ;
    l.JHYF = jhyf_;
    l.LoginDate = GetK8Context().GetCurrLoginDate();
    l.ShowDataOnGrid();
}

void TK8FrmYKJHBase::RefreshYKJH(bool sbsEdit, bool kzsEdit) {
    if (tsYKJH.TabIndex() < 0) return;
    // The shown plan takes precedence over the tab's. The number is held in a local copy because
    // ShownPlan refers to a member of Logic, which ShowYKJH closes and LayOutPlan assigns again.
    const std::string plan = ShownPlan().empty() ? TabPlan(tsYKJH.TabIndex()) : ShownPlan();
    QueryYKJH(plan);
    ShowYKJH(SelectedTabCaption(), plan, sbsEdit, kzsEdit);
}

void TK8FrmYKJHBase::ClearYKJH() {
    ClearTabNodePointer();
    ShowYKJH("", "", false, false);
}

void TK8FrmYKJHBase::tsYKJHChange(int newTab, bool& allowChange) {
    (void)allowChange;
    const std::string plan = TabPlan(newTab);
    if (plan.empty()) {
        ShowYKJH("", "", false, false);
        return;
    }
    // Skipping the plan already on the grid avoids a second load and keeps the edit flags it was
    // shown with; the call below would switch both off.
    if (plan == ShownPlan()) return;
    QueryYKJH(plan);
    ShowYKJH(tsYKJH.Tabs(newTab).Caption, plan, false, false);
}

// A screen without a sub-dialog gets true, so its caller goes on as after OK. Otherwise the dialog
// edits a copy, and filter_ changes only when the user confirms.
bool TK8FrmYKJHBase::ShowSubFrame() {
    const ClassID id = DefineSubFrameClassID();
    if (id == 0) return true;
    auto copy = DefineFilterClass();
    copy->Assign(*filter_);
    copy->ZJXZDM = zjxzDM_;
    copy->ZJXZMC = zjxzMC_;
    const bool ok = GetFrameMgr().ShowModalFrame(this, id, copy.get()) == mrOk;
    if (ok) filter_->Assign(*copy);
    return ok;
}

// Spreads five caption and value pairs over the panel. For a width of 1000 the gap g is 7 and x is
// 1000 - 300 - 28 - 10 = 662, so the first value gets 662 / 2 = 331 and the second 662 / 4 =
// 165.5, rounded to 166. At a width of 300 the gap stays at 5 and x is negative, so the text
// widths decide.
void TK8FrmYKJHBase::ChangeLabelsPosition() {
    const int w = plMainTop.Width();
    gbMainTop.SetWidth(w);
    const int g = std::max(5, RoundHalfEven((w - 300) / 100.0));
    const double x = w - 300 - 4 * g - 10;
    // An estimate of 4 per element of the caption string, not a measurement with the label's font.
    const auto textWidth = [](const TLabel& l) { return int(l.Caption().size()) * 4; };
    struct Pair { TLabel* Cap; TLabel* Value; double Share; };
    const Pair row[] = {{&lbDWMCCap, &lbDWMC, 2}, {&lbJHDHCap, &lbJHDH, 4}, {&lbSBLXCap, &lbSBLX, 9},
                        {&lbJHZTCap, &lbJHZT, 10}, {&LbJEDWCap, &LbJEDW, 9}};
    int left = 10;
    for (const auto& p : row) {
        p.Cap->SetLeft(left);
        left += textWidth(*p.Cap) + 2;
        p.Value->SetLeft(left);
        p.Value->SetWidth(std::max(textWidth(*p.Value), RoundHalfEven(x / p.Share)));
        left += p.Value->Width() + g;
    }
    // A name wider than the panel starts at 0 instead of a negative position.
    lbYKJHName.SetLeft(std::max(0, (w - textWidth(lbYKJHName)) / 2));
}

// For title A with numbers 1, 2 and 3, the first tab is "A". The second call renames it "A（1）" and
// adds "A（2）"; the third finds no plain "A" but recognises the prefix "A（" and adds "A（3）".
int TK8FrmYKJHBase::AddPlanTab(const std::string& title, const std::string& number) {
    bool repeated = false;
    const std::string numbered = title + "（";
    for (int i = 0; i < tsYKJH.TabCount(); ++i) {
        const TTabItem tab = tsYKJH.Tabs(i);
        if (tab.Caption.rfind(numbered, 0) == 0) repeated = true;
        if (tab.Caption != title) continue;
        repeated = true;
        const auto* earlier = std::any_cast<std::string>(&tab.Object);
        // Deleting and inserting at the same index keeps the tab order and the count, so the loop
        // can go on. The local tab holds the item's object meanwhile.
        tsYKJH.DeleteTab(i);
        tsYKJH.InsertTab(i, title + "（" + (earlier ? *earlier : std::string()) + "）", tab.Object);
    }
    return tsYKJH.AddTab(repeated ? title + "（" + number + "）" : title, number);
}

void TK8FrmYKJHBase::ShowPlanInOneTab(const std::string& caption, const std::string& plan,
                                      bool (*kzsEdit)(const treasury_jobs::TYKJHJob&)) {
    ClearTabNodePointer();
    tsYKJH.AddTab(caption, plan);
    QueryYKJH(plan);
    // kzsEdit is called only after QueryYKJH, because it judges the loaded job.
    ShowYKJH(caption, plan, false, kzsEdit && kzsEdit(YKJHJob()));
    // Selected last: the plan is then already the shown one, so tsYKJHChange returns early and the
    // edit right just given survives.
    tsYKJH.SetTabIndex(0);
}

TToolButton& TK8FrmYKJHBase::AddButton(TAction& action, bool visible) {
    auto& b = ToolBar1.Create<TToolButton>("tb" + action.Name);
    b.SetAction(&action);
    b.SetVisible(visible);
    return b;
}

bool TK8FrmYKJHBase::HandOverPlan(const std::string& plan) {
    using namespace treasury_jobs;
    auto request = NewRequest();
    auto& job = request.Add<TYKJHJob>(jm_YKJH_CXHZ);
    job.Data.JHZYBH = plan;
    request.Execute();
    if (!job.Data.IsSucceed) {
        K8MsgHint("计划转核定上报失败，请检查数据。");
        return false;
    }
    // The mark for reporting is a separate request, sent only after the service has confirmed that
    // the summary was undone.
    auto update = NewRequest();
    auto& u = update.Add<TYKJHUpdateJob>(jm_ykjh_Update);
    u.Data.JHZYBH = plan;
    u.AddUpdate("LSBHZT_DM", Variant(std::string("01")));
    update.Execute();
    LogMsg(YKJHStepLogWord(TYKJHStep::HandOver));
    K8MsgHint("请进入核定上报功能查看计划。");
    return true;
}

// The log names the login unit and the caption of the selected tab, so callers must log while the
// plan's tab is still selected.
void TK8FrmYKJHBase::LogMsg(const std::string& operation) {
    GetK8Context().LogMsg(Format("%s用款计划", {operation}),
                          Format("【%s】%s用款计划【%s】成功。", {loginOrgName_, operation, SelectedTabCaption()}));
}

void TK8FrmYKJHBase::ActionList1Update(TAction& action, bool& handled) {
    (void)action;
    const bool shown = CheckYKJHSelected();
    ActExport.SetEnabled(shown);
    actPrint.SetEnabled(shown);
    actPreview.SetEnabled(shown);
    // Left false here; a descendant with actions of its own sets it after calling this method.
    handled = false;
}

void TK8FrmYKJHBase::ActExportExecute() {
    TSaveDialog dlg;
    dlg.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dlg.DefaultExt = "xlsx";
    dlg.Options = ofPathMustExist;
    if (!dlg.Execute()) return;
    // Exports the screen grid itself, with its own columns, not the reduced layout that
    // PrepareGridView makes for printing.
    SaveToXls(GridToSheet(GvMain, true), dlg.FileName);
}

void TK8FrmYKJHBase::actPrintExecute() { PrintProcess(GvMain, true, true); }
void TK8FrmYKJHBase::actPreviewExecute() { PrintProcess(GvMain, false, true); }

// Works on a copy, so rearranging the columns does not touch the screen. withSetup matters only
// for printing; a preview returns before it is looked at.
TPrintJob TK8FrmYKJHBase::PrintProcess(TK8GridView& grid, bool print, bool withSetup) {
    TK8GridView copy;
    CopyGridContent(grid, copy);
    PrepareGridView(copy);
    TK8QAlysPrinter printer(GridToSheet(copy));
    // Tag carries the address of the plan job as an integer; the WhenPrint methods cast it back,
    // so job_ must stay alive while the printer works.
    printer.Tag = reinterpret_cast<std::intptr_t>(job_.get());
    printer.OnPreparePrint = [this](TK8QAlysPrinter& p) { WhenPrint(p); };
    printer.SetFillNull(false);
    if (!print) return printer.GridPrintView();
    return withSetup ? printer.GridPrint() : printer.GridPrintNoSetUp();
}

// Builds the print layout in a second grid, because the cells are still being read from copy, and
// writes it back at the end. Column and row numbers come from Logic, so copy must have the layout
// of the screen grid.
void TK8FrmYKJHBase::PrepareGridView(TK8GridView& copy) {
    const TYKJHGvTitleRec& t = Logic->Title();
    const int first = Logic->FirstDataRow();
    const int last = Logic->SumRow();
    const bool pf = job_->Data.JHZT == "05" && job_->Data.JHLXName.find("项目支出") != std::string::npos;
    // The printed columns of the screen grid: subject name, project code and
    // name, reported total, the reported amount of each month.
    std::vector<std::pair<std::string, int>> cols = {{"项目编码", t.XMBM.Num}, {"项目名称", t.XMMC.Num},
                                                     {"合计", t.SbsHjCol}};
    for (const auto& m : t.YFCols) cols.push_back({std::to_string(m.YF) + "月", m.SbsCol});
    const int extra = pf ? 2 : 0;
    const int headRows = 3;
    // The sum row is included: first 3 and last 7 give 5 rows. A last row before the first gives
    // none.
    const int dataRows = last >= first ? last - first + 1 : 0;
    TK8GridView out;
    // With twelve months cols has 3 + 12 = 15 entries, giving 19 columns, or 21 when the two extra
    // ones are present.
    out.SetColCount(4 + extra + int(cols.size()));
    out.SetRowCount(headRows + dataRows);
    auto head = [&](int col, int row, int right, int bottom, const std::string& text) {
        out.SetCells(col, row, text);
        if (right > col || bottom > row) out.MergeCells(TGridRect{col, row, right, bottom});
    };
    head(0, 0, 3, 0, "预算科目(功能分类)");
    head(0, 1, 2, 1, "科目编码");
    head(3, 1, 3, 2, "科目名称");
    out.SetCells(0, 2, "类");
    out.SetCells(1, 2, "款");
    out.SetCells(2, 2, "项");
    if (pf) {
        head(4, 0, 5, 1, "经济分类");
        out.SetCells(4, 2, "编码");
        out.SetCells(5, 2, "名称");
    }
    for (size_t i = 0; i < cols.size(); ++i) head(4 + extra + int(i), 0, 4 + extra + int(i), 2, cols[i].first);
    out.Columns(0).Width = 50;
    out.Columns(1).Width = 30;
    out.Columns(2).Width = 30;
    for (int r = 0; r < dataRows; ++r) {
        const int src = first + r, dst = headRows + r;
        // The code is cut at fixed positions: "2010301" becomes "201", "03" and "01", while
        // "20103" fills only the first two cells. The length tests keep the missing parts blank.
        const std::string code = copy.Cells(t.KMBM.Num, src);
        out.SetCells(0, dst, code.substr(0, std::min<size_t>(3, code.size())));
        if (code.size() > 3) out.SetCells(1, dst, code.substr(3, 2));
        if (code.size() > 5) out.SetCells(2, dst, code.substr(5, 2));
        out.SetCells(3, dst, copy.Cells(t.KMMC.Num, src));
        // A column number of 0 or less leaves the cell blank, while the heading is still printed.
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].second > 0) out.SetCells(4 + extra + int(i), dst, copy.Cells(cols[i].second, src));
    }
    // The last copied row is the sum row; its code parts and name are replaced by the label, and
    // its amounts stay.
    if (dataRows > 0) {
        const int sum = headRows + dataRows - 1;
        out.SetCells(0, sum, "合计");
        out.SetCells(1, sum, "");
        out.SetCells(2, sum, "");
        out.SetCells(3, sum, "");
    }
    CopyGridContent(out, copy);
    copy.SetFixedCols(0);
    copy.SetFixedRows(0);
}

// Status "05" selects the PF titles, other statuses the general ones.
void TK8FrmYKJHBase::WhenPrint(TK8QAlysPrinter& printer) {
    auto* job = reinterpret_cast<treasury_jobs::TYKJHJob*>(printer.Tag);
    if (job && job->Data.JHZT == "05")
        WhenPrintPF(printer);
    else
        WhenPrintNotPF(printer);
}

namespace {
// The facts of the titles; false when no tab is selected.
bool PrintInfoOf(TK8FrmYKJHBase& frame, const treasury_jobs::TYKJHJob& job, TYKJHPrintInfo& info) {
    auto& context = frame.GetK8Context();
    // The unit is found by its name and before the tab is tested, so an unknown unit stops
    // printing even with no tab selected.
    TK8CacheItem* unit = context.LookUpBaseData(tblOrgUnit, 8, Variant(job.Data.DWMC));
    if (!unit) throw EQELException("未知组织机构，无法打印。");
    if (frame.SelectedTabCaption().empty()) return false;
    info.JHLXName = job.Data.JHLXName;
    info.JHDH = job.Data.JHDH;
    info.JEDWName = frame.JEDWMC();
    info.Year = treasury_models::GetJZZFCurrYear(context.GetCurrLoginDate());
    info.UnitCode = unit->FieldByName("StdCode").AsString();
    info.UnitName = job.Data.DWMC;
    info.UnitOrgCode = unit->FieldByName("NationalCode").AsString();
    info.LoginUnitName = frame.LoginOrgName();
    return true;
}

void AddTitles(TK8QAlysPrinter& printer, const TYKJHPrintTitles& titles) {
    printer.AddAppendString(titles.Title, 1, 18, true);
    printer.AddAppendString(titles.SubTitle, 2, 15);
    int placement = 3;
    // Lines take placements from 3 upwards, capped at 10: the eighth line gets 10, and so do those
    // after it.
    for (const auto& line : titles.Lines) printer.AddAppendString(line, std::min(placement++, 10));
}

void PageSetup(TK8QAlysPrinter& printer) {
    printer.PageInfo.SetOrientation(poLandscape);
    printer.RepeatFixedCols = true;
    // The four repeated columns are the three code parts and the subject name from
    // PrepareGridView; a change to the leading columns there must be matched here.
    printer.FixedCols = 4;
}
}  // namespace

void TK8FrmYKJHBase::WhenPrintPF(TK8QAlysPrinter& printer) {
    const auto& job = *reinterpret_cast<treasury_jobs::TYKJHJob*>(printer.Tag);
    TYKJHPrintInfo info;
    const bool selected = PrintInfoOf(*this, job, info);
    // The page is set up even without a selected tab; only the titles are left out, as info is
    // then not filled.
    PageSetup(printer);
    if (selected) AddTitles(printer, YKJHPrintTitlesPF(info));
}

void TK8FrmYKJHBase::WhenPrintNotPF(TK8QAlysPrinter& printer) {
    const auto& job = *reinterpret_cast<treasury_jobs::TYKJHJob*>(printer.Tag);
    TYKJHPrintInfo info;
    const bool selected = PrintInfoOf(*this, job, info);
    PageSetup(printer);
    if (!selected) return;
    auto rs = GetK8Context().OpenRecordSet(
        "Select hzjh_bz from jzzf_ykjhzy where jhzybh = " + QuotedStr(job.Data.JHZYBH));
    // Only a stored "Y" marks the plan as a summary; a plan with no row in the table counts as not
    // summarised.
    info.Summary = !rs->Eof() && rs->FieldByName("hzjh_bz").AsString() == "Y";
    AddTitles(printer, YKJHPrintTitlesNotPF(info));
}

K8_REGISTER_FRAMES(TK8FrmYKJHBase);

}  // namespace treasury_client
