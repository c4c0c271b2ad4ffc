/*
 * Drives the three-row carry-over grid and the buttons under it. The ticked row picks the
 * sub-system, OverCarryButtons turns that and the loaded batch into four button states, and
 * UpdateButtons stores the matching steps in steps_, which the click handlers read. RunStep takes
 * a step through right check, state check, question, job, log and reload, with its texts and job
 * method coming from kRules. The batch lives in info_, which InitFrame creates and RefreshInfo
 * fills, so both must come before anything that reads it.
 */
#include "K8_Frame_OverCarrying.h"

#include "K8_Util_JZZFCtrl.h"
#include "K8_Util_JZZFFilter.h"
#include "K8_job_JZZF.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/mainform.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

namespace {

constexpr char kTick[] = "√";
constexpr int kGap = 10;
// Also the amount by which SetMemoShown grows or shrinks the outer window, so memo and window stay
// in step.
constexpr int kMemoHeight = 120;

// What each step asks, sends, shows and logs.
struct TStepRule {
    TOverCarryStep Step;
    int64_t Resource;
    TJobMethodOverCarrying Method;  // unused for the fund year
    const char* Ask;                // "" : no question
    const char* Success;
    const char* LogCaption;
    const char* LogText;            // "%s【%s】…" (name, unit) or "【%s】…" (unit)
    bool Named;                     // the log text starts with the batch or adjustment name
    bool Refresh;                   // RefreshInfo after the job
};

// One row for each step. An Ask text with %s or %d needs a matching case in the switch of RunStep
// that supplies the value; the others are shown as they stand.
const TStepRule kRules[] = {
    {TOverCarryStep::BuildYE, TK8FrmOverCarrying::ResBudget, jm_OverCarrying_BuildYE, "", "生成指标成功!",
     "生成指标", "%s【%s】生成指标成功。", true, false},
    {TOverCarryStep::PCQR, TK8FrmOverCarrying::ResBudget, jm_OverCarrying_PCQR,
     "预算批次确认后，当前预算批次的相关数据将无法修改?\r\n是否继续?", "预算批次确认成功!", "预算批次确认",
     "%s【%s】预算批次确认成功。", true, true},
    {TOverCarryStep::YSPCJZ, TK8FrmOverCarrying::ResBudget, jm_OverCarrying_SetNextYSPC,
     "确定要将预算批次，结转为[%s]吗?", "批次结转成功!", "预算批次结转", "%s【%s】预算批次结转成功。", true, true},
    {TOverCarryStep::YSNDJZ, TK8FrmOverCarrying::ResBudget, jm_OverCarrying_SetNextYSND,
     "确定要将预算年度，结转为%d年吗?", "年度结转成功!", "预算年度结转", "【%s】预算年度结转成功。", false, true},
    {TOverCarryStep::ReBuildYE, TK8FrmOverCarrying::ResBudget, jm_OverCarrying_ReBuildYE, "", "调整指标成功!",
     "调整指标", "%s【%s】调整指标成功。", true, true},
    {TOverCarryStep::TZQR, TK8FrmOverCarrying::ResBudget, jm_OverCarrying_TZQR,
     "调整批次确认后，当前调整批次的相关数据将无法修改?\r\n是否继续?", "调整批次确认成功!", "调整批次确认",
     "%s【%s】调整批次确认成功。", true, true},
    {TOverCarryStep::TZPCJZ, TK8FrmOverCarrying::ResBudget, jm_OverCarrying_SetNextTzCount,
     "确定要将调整批次，结转为[%s]吗?", "批次结转成功!", "调整批次结转", "%s【%s】调整批次结转成功。", true, true},
    {TOverCarryStep::ZJNDJZ, TK8FrmOverCarrying::ResFundYear, jm_OverCarrying_BuildYE,
     "确定要将资金年度，结转为%d年吗?", "年度结转成功!", "资金年度结转", "【%s】资金年度结转成功。", false, true},
    {TOverCarryStep::JYQR, TK8FrmOverCarrying::ResBalance, jm_OverCarrying_JYQR,
     "结余确认后，当前年度相关数据将无法修改?\r\n是否继续?", "结余确认成功!", "结余确认", "【%s】结余确认成功。",
     false, true},
    {TOverCarryStep::JYNDJZ, TK8FrmOverCarrying::ResBalance, jm_OverCarrying_SetNextJYND,
     "确定要将结余年度，结转为%d年吗?", "年度结转成功!", "结余年度结转", "【%s】结余年度结转成功。", false, true},
    // Revoking the balance confirmation reopens the year's balance data:
    // it needs the balance right and asks first, as every other step.
    {TOverCarryStep::CXJZ, TK8FrmOverCarrying::ResBalance, jm_OverCarrying_CXJZ,
     "撤消结余确认后，当前年度结余数据将可以修改?\r\n是否继续?", "撤消结余确认完成!", "撤消结余确认",
     "【%s】撤消结余确认成功。", false, true},
};

// Linear search by step. A step without a row in kRules ends in the exception, so a new enumerator
// needs its row before a button may offer it.
const TStepRule& RuleOf(TOverCarryStep step) {
    for (const auto& r : kRules)
        if (r.Step == step) return r;
    throw EQELException("未知的结转步骤。");
}

std::string AdjustmentName(int count) { return Format("第%d次调整", {count}); }

}  // namespace

std::string NextBatchName(const std::string& name) {
    if (name == "一上") return "一下";
    if (name == "一下") return "二上";
    if (name == "二上") return "二下";
    // "二下" and unknown names end here; the grid then shows an empty next batch.
    return {};
}

// Starts from four hidden, disabled buttons and fills them by sub-system. Captions are set even
// for hidden slots, and a branch overrides the first one where that slot does another job.
void OverCarryButtons(TSubSysType type, const TYSPCInfoData& b, int loginYear, TOverCarryButtonState (&btn)[4]) {
    for (auto& x : btn) x = {};
    btn[0].Caption = "生成指标";
    btn[1].Caption = "批次确认";
    btn[2].Caption = "批次结转";
    btn[3].Caption = "年度结转";
    auto set = [&](int i, bool visible, bool enabled, TOverCarryStep step) {
        btn[i].Visible = visible;
        btn[i].Enabled = enabled;
        btn[i].Step = step;
    };
    switch (type) {
        // Example: an unconfirmed "一下" shows build and confirm enabled and the batch carry-over
        // disabled. Once confirmed, build disappears, confirm is disabled and the carry-over is
        // enabled. A confirmed "二下" has no next batch, so the year carry-over appears instead.
        case sstBMYS: {
            const bool final = b.YSPCName == "二下";
            set(0, (b.YSPCName == "一下" || final) && !b.PCQR, true, TOverCarryStep::BuildYE);
            set(1, true, !b.PCQR, TOverCarryStep::PCQR);
            set(2, true, b.PCQR && !final, TOverCarryStep::YSPCJZ);
            set(3, b.PCQR && final, b.PCQR && final, TOverCarryStep::YSNDJZ);
            break;
        }
        case sstYSTZ: {
            btn[0].Caption = "调整指标";
            // With TZCount 0 no adjustment has begun: rebuild and confirm are disabled, and so is
            // the carry-over below, which needs a confirmed adjustment. The fund year button
            // depends only on the login year matching ZJND.
            const bool open = b.TZCount >= 1 && !b.TZQR;
            set(0, true, open, TOverCarryStep::ReBuildYE);
            set(1, true, open, TOverCarryStep::TZQR);
            set(2, true, b.TZCount > 0 && b.TZQR, TOverCarryStep::TZPCJZ);
            set(3, loginYear == b.ZJND, loginYear == b.ZJND, TOverCarryStep::ZJNDJZ);
            break;
        }
        case sstYSJY: {
            // The first slot serves as the confirm button here, hence the changed caption; the two
            // middle slots stay hidden. Both remaining steps require a login in the balance year
            // itself.
            btn[0].Caption = "批次确认";
            const bool inYear = loginYear == b.JYND;
            set(0, true, inYear && !b.JYQR, TOverCarryStep::JYQR);
            set(1, false, false, TOverCarryStep::PCQR);
            set(2, false, false, TOverCarryStep::YSPCJZ);
            set(3, inYear, inYear, TOverCarryStep::JYNDJZ);
            break;
        }
        case sstNone:
            break;
    }
}

// Sums the visible widths plus one gap between neighbours, then places the row from the middle.
// Example: panel 440 and four buttons of 75 give 300 + 30 = 330, so the lefts are 55, 140, 225 and
// 310. With only two visible the total is 160 and they start at 140 and 225.
void CentreButtons(int panelWidth, const int (&widths)[4], const bool (&visible)[4], int (&lefts)[4]) {
    int total = 0, shown = 0;
    for (int i = 0; i < 4; ++i)
        if (visible[i]) {
            total += widths[i];
            ++shown;
        }
    if (shown > 1) total += kGap * (shown - 1);
    int left = (panelWidth - total) / 2;
    for (int i = 0; i < 4; ++i) {
        lefts[i] = -1;
        if (!visible[i]) continue;
        lefts[i] = left;
        left += widths[i] + kGap;
    }
}

TK8FrmOverCarrying::TK8FrmOverCarrying() {
    SetBounds(0, 0, 440, 260);
    GridView.SetAlign(alTop);
    GridView.SetHeight(100);
    BtnPanel.SetAlign(alTop);
    BtnPanel.SetBounds(0, 0, 440, 40);
    for (TButton* b : {&BtnZB, &BtnPCQR, &BtnPCJZ, &BtnNDJZ}) b->SetBounds(0, 8, 75, 25);
    // The revoke step has no visible button; its action carries the Ctrl+Alt+R shortcut set below.
    BtnCXJZ.SetVisible(false);
    BtnCXJZ.SetAction(&ActCXJZ);
    MemoMsgs.SetHeight(kMemoHeight);
    MemoMsgs.SetAlign(alBottom);
    MemoMsgs.ReadOnly = true;
    ActCXJZ.SetShortCut("Ctrl+Alt+R");
    ActCXJZ.SetVisible(false);
    ActCXJZ.OnExecute = [this](TComponent&) { ActCXJZExecute(); };
    TButton* buttons[4] = {&BtnZB, &BtnPCQR, &BtnPCJZ, &BtnNDJZ};
    // Only the index is captured. The step is looked up at click time, so a button runs whatever
    // the last UpdateButtons put in its slot.
    for (int i = 0; i < 4; ++i) buttons[i]->OnClick = [this, i](TComponent&) { RunStep(steps_[i]); };
    GridView.OnSelectCell = [this](TK8GridView&, int, int row, bool&) {
        // Row 0 holds the captions and can't be ticked.
        if (row >= 1) GridViewCellClick(row);
    };
}

TK8FrmOverCarrying::~TK8FrmOverCarrying() = default;

void TK8FrmOverCarrying::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    auto& ctx = GetK8Context();
    // A unit that is not found counts as not being of level 1 and is turned away as well. The
    // filters are created only after this test.
    TK8CacheItem* org = ctx.LookUpBaseData(platform::tbl_OrgUnit, 1, Variant(int64_t(ctx.GetOrgRwID())));
    if (!org || org->FieldByName("LEVEL").AsInt64() != 1) RaiseMsgToUI("只有一级单位才能进行批次结转!");
    info_ = std::make_unique<TYSPCInfoFilter>();
    org_ = std::make_unique<TOrgInfoFilter>();
}

void TK8FrmOverCarrying::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("批次结转");
    GridView.SetColCount(7);
    GridView.SetRowCount(4);
    GridView.SetFixedRows(1);
    GridView.ReadOnly = true;
    // Column 0 stays hidden, so the tick is in column 1 and the data in columns 2 to 6;
    // InitControl, Tick and GetCurrSubSysType rely on these positions.
    GridView.Columns(0).Visible = false;
    const char* captions[] = {"选中", "子系统", "年度", "当前批次", "当前批次状态", "下一批次"};
    const int widths[] = {30, 70, 40, 80, 100, 80};
    for (int c = 0; c < 6; ++c) {
        GridView.SetCells(c + 1, 0, captions[c]);
        GridView.Columns(c + 1).Width = widths[c];
    }
    // Nothing is ticked yet, so the button update inside this call hides all four. The tick on row
    // 1 and the second update then bring up the budget buttons.
    RefreshInfo();
    Tick(1);
    UpdateButtons();
    // memoShown_ starts as true, so this first call does take effect: it hides the memo and takes
    // its height off the window.
    SetMemoShown(false);
    if (TForm* main = ConsoleMainForm()) Color = main->Color;
}

// After this the filters are gone, and Batch(), RefreshInfo and UpdateButtons must not be called
// until InitFrame has run again.
void TK8FrmOverCarrying::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    info_.reset();
    org_.reset();
}

// Reloads into the existing filter objects, then redraws grid and buttons from them. The tick
// column is left alone, so the chosen sub-system survives a reload.
void TK8FrmOverCarrying::RefreshInfo() {
    DoFilterObject(*info_, 1);
    DoFilterObject(*org_, 1);
    InitControl();
    UpdateButtons();
}

// Writes the batch into rows 1 to 3. Example: TZCount 0 gives "未开始调整" and no next batch, while
// TZCount 1 gives "第1次调整" followed by "第2次调整".
void TK8FrmOverCarrying::InitControl() {
    const auto& b = info_->Data;
    const auto confirmed = [](bool q) { return q ? "已确认" : "未确认"; };
    const std::string rows[3][5] = {
        {"部门预算", std::to_string(b.YSND), b.YSPCName, confirmed(b.PCQR), NextBatchName(b.YSPCName)},
        {"预算调整", std::to_string(b.ZJND), b.TZCount > 0 ? AdjustmentName(b.TZCount) : "未开始调整",
         confirmed(b.TZQR), b.TZCount >= 1 ? AdjustmentName(b.TZCount + 1) : ""},
        {"财政结余", std::to_string(b.JYND), "", confirmed(b.JYQR), ""},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) GridView.SetCells(c + 2, r + 1, rows[r][c]);
}

void TK8FrmOverCarrying::Tick(int row) {
    for (int r = 1; r <= 3; ++r) GridView.SetCells(1, r, r == row ? kTick : "");
}

void TK8FrmOverCarrying::GridViewCellClick(int row) {
    if (row < 1 || row > 3) return;
    Tick(row);
    UpdateButtons();  // DoSelectRow
}

// The tick in the grid is the only record of the choice. Anything but exactly one ticked row
// yields sstNone, which hides every step button.
TSubSysType TK8FrmOverCarrying::GetCurrSubSysType() const {
    int ticked = 0, row = 0;
    for (int r = 1; r <= 3; ++r)
        if (GridView.Cells(1, r) == kTick) {
            ++ticked;
            row = r;
        }
    if (ticked != 1) return sstNone;
    return row == 1 ? sstBMYS : row == 2 ? sstYSTZ : sstYSJY;
}

void TK8FrmOverCarrying::UpdateButtons() {
    TOverCarryButtonState state[4];
    OverCarryButtons(GetCurrSubSysType(), info_->Data, GetK8Context().GetCurrYearByLoginDate(), state);
    TButton* buttons[4] = {&BtnZB, &BtnPCQR, &BtnPCJZ, &BtnNDJZ};
    int widths[4];
    bool visible[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i]->SetCaption(state[i].Caption);
        buttons[i]->SetVisible(state[i].Visible);
        buttons[i]->SetEnabled(state[i].Enabled);
        // Must change together with the caption, or a click would run a step other than the one
        // the button names.
        steps_[i] = state[i].Step;
        widths[i] = buttons[i]->Width();
        visible[i] = state[i].Visible;
    }
    int lefts[4];
    CentreButtons(BtnPanel.Width(), widths, visible, lefts);
    // Hidden buttons have -1 and keep their old position.
    for (int i = 0; i < 4; ++i)
        if (lefts[i] >= 0) buttons[i]->SetLeft(lefts[i]);
}

void TK8FrmOverCarrying::SetMemoShown(bool shown) {
    // Without this return a repeated call would change the window height a second time.
    if (shown == memoShown_) return;
    memoShown_ = shown;
    MemoMsgs.SetVisible(shown);
    // The window holding the panel grows and shrinks with it.
    TControl* outer = ParentForm() ? static_cast<TControl*>(ParentForm()) : this;
    outer->SetHeight(outer->Height() + (shown ? kMemoHeight : -kMemoHeight));
}

// Opens the memo if needed and appends the text. Earlier messages are kept, set off by an empty
// line and a rule; a blank memo gets neither.
void TK8FrmOverCarrying::ShowMsgHint(const std::string& text) {
    SetMemoShown(true);
    std::vector<std::string> lines;
    if (!Trim(MemoMsgs.Text()).empty()) {
        lines = MemoMsgs.Lines();
        lines.push_back("");
        lines.push_back("------------------------");
    }
    lines.push_back(text);
    MemoMsgs.SetLines(lines);  // the memo shows its end
}

// Copies the batch as the panel last loaded it, not freshly read, together with the login unit.
void TK8FrmOverCarrying::FillJob(TOverCarryingJobData& d) const {
    auto& ctx = GetK8Context();
    const auto& b = info_->Data;
    d.OrgID = ctx.GetOrgRwID();
    d.YSND = b.YSND;
    d.YSPCID = b.YSPCID;
    d.PCMC = b.YSPCName;
    d.PCDM = b.YSPCCode;
    d.SBPCID = b.SBPCID;
    d.IsPCQR = b.PCQR;
    d.ZJND = b.ZJND;
    d.IsJYQR = b.JYQR;
    d.JYND = b.JYND;
    d.TZCount = b.TZCount;
    d.IsTZQR = b.TZQR;
    d.OrgLevel11 = treasury_models::GetFWHFOrgLevel(ctx, "11");
    d.OrgLevel12 = treasury_models::GetFWHFOrgLevel(ctx, "12");
}

bool TK8FrmOverCarrying::RunJob(TOverCarryStep step, std::string& message) {
    auto& ctx = GetK8Context();
    // The fund year goes through a different job type, which takes the unit's GUID and a year
    // derived from the login date instead of the batch data. The Method in its rule is therefore
    // not used.
    if (step == TOverCarryStep::ZJNDJZ) {
        IQELRequest request(JZZFServiceID);
        auto& job = request.Add<TCZDZJYJob>(jm_Nzjy_JZXN);
        job.Data.DWGuid = ctx.ChangeGuidToStr(ctx.GetOrgGUID());
        job.Data.ND = treasury_models::GetJZZFCurrYear(ctx.GetCurrLoginDate());
        request.Execute();
        message = job.Data.ErrMsg;
        return job.Data.IsSucceed;
    }
    IQELRequest request(JZZFServiceID);
    auto& job = request.Add<TOverCarryingJob>(RuleOf(step).Method);
    FillJob(job.Data);
    request.Execute();
    message = job.Data.ErrMsg;
    return job.Data.IsSucceed;
}

// Adjustment steps are logged under the adjustment's number, the rest under the budget batch name.
// RunStep uses the result only where the rule is marked Named.
std::string TK8FrmOverCarrying::StepName(TOverCarryStep step) const {
    switch (step) {
        case TOverCarryStep::ReBuildYE:
        case TOverCarryStep::TZQR:
        case TOverCarryStep::TZPCJZ:
            return AdjustmentName(info_->Data.TZCount);
        default:
            return info_->Data.YSPCName;
    }
}

void TK8FrmOverCarrying::RunStep(TOverCarryStep step) {
    auto& ctx = GetK8Context();
    const auto& b = info_->Data;
    const TStepRule& rule = RuleOf(step);
    // The right is tested before any question or job, for the button steps and for the revoke
    // shortcut alike.
    if (!ctx.HasResourceRight(rule.Resource)) {
        K8MsgHint("没有当前操作的权限。");
        return;
    }
    // The button is shown only for "二下", but RunStep is public and can be called without it.
    if (step == TOverCarryStep::YSNDJZ && b.YSPCName != "二下") {
        K8MsgHint("预算年度的结转必须在预算批次为二下时!");
        return;
    }
    if (step == TOverCarryStep::TZPCJZ && b.TZCount <= 0) return;
    // Building and rebuilding the indicators have an empty Ask and start at once.
    if (*rule.Ask) {
        std::string question;
        switch (step) {
            case TOverCarryStep::YSPCJZ: question = Format(rule.Ask, {NextBatchName(b.YSPCName)}); break;
            case TOverCarryStep::YSNDJZ: question = Format(rule.Ask, {b.YSND + 1}); break;
            case TOverCarryStep::TZPCJZ: question = Format(rule.Ask, {AdjustmentName(b.TZCount + 1)}); break;
            // Uses the login year, which equals ZJND whenever this button is visible; with 2024
            // the question names 2025.
            case TOverCarryStep::ZJNDJZ: question = Format(rule.Ask, {ctx.GetCurrYearByLoginDate() + 1}); break;
            case TOverCarryStep::JYNDJZ: question = Format(rule.Ask, {b.JYND + 1}); break;
            default: question = rule.Ask;
        }
        if (!K8MsgAsk(question, true)) return;
    }
    std::string message;
    const std::string name = StepName(step);  // before the refresh moves the batch on
    const bool ok = RunJob(step, message);
    if (ok) {
        const std::string orgName = org_->OrgName;
        ctx.LogMsg(rule.LogCaption, rule.Named ? Format(rule.LogText, {name, orgName}) : Format(rule.LogText, {orgName}));
        // The revoke reloads before its success message, so the panel already shows the reopened
        // state. Other steps reload after the message.
        if (step == TOverCarryStep::CXJZ) RefreshInfo();
        K8MsgHint(rule.Success);
    } else if (step != TOverCarryStep::CXJZ) {
        ShowMsgHint(message);
    }
    // Not tied to success: a failed job also leads to a reload, so the panel shows what the server
    // now holds.
    if (rule.Refresh && step != TOverCarryStep::CXJZ) RefreshInfo();
    if (step == TOverCarryStep::YSNDJZ) {
        // The org-less projects follow the new budget year.
        TSyncAbsXMFilter sync(&ctx);
        sync.Synchronize();
    }
}

void TK8FrmOverCarrying::ActCXJZExecute() {
    // The shortcut does not depend on the ticked row the way a button does, so the sub-system is
    // checked here.
    if (GetCurrSubSysType() != sstYSJY) return;
    RunStep(TOverCarryStep::CXJZ);
}

K8_REGISTER_FRAMES(TK8FrmOverCarrying);

}  // namespace treasury_client
