/*
 * Takes a period or date range, an optional voucher group and a number range from the screen and
 * runs the ticked processing steps over them in a fixed order. The start button leads to Run,
 * which checks the input first and then goes from step to step until one returns false. The
 * reading, offset and analysis steps each build an engine object in a member, tie it to the status
 * label and progress bar, and release it before they return. While running_ is set the same button
 * cancels instead, by setting a flag on the engine that exists. CheckInput has to succeed first,
 * because it stores the voucher numbers the steps use.
 */
#include "K8_Frame_AutoReport.h"

#include "K8_Util_Report.h"
#include "ReportSelect.h"
#include "platform/core/filter.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace cashflow_client {

K8_REGISTER_FRAMES(TK8_AutoReport_Frame);

namespace {
// Run puts this text back when it ends. The header gives K8StatusLabel the same words at
// construction, so a change has to be made in both places.
constexpr const char* kAutoRestText = "选择“开始”进行全自动处理：";
}  // namespace

TK8_AutoReport_Frame::TK8_AutoReport_Frame() {
    K8RBMonthRep.SetChecked(true);
    // K8SaveRptCheckBox and K8IsAllCheckBox are not in this list and keep the control's own
    // initial state.
    for (platform::TCheckBox* box : {&K8ReadCheckBox, &K8DJDDCheckBox, &K8ZBCheckBox, &K8TSCheckBox, &K8ReportCheckBox,
                                     &K8ConsiderTSCheckBox})
        box->SetChecked(true);
    K8ConsiderTSCheckBox.SetEnabled(false);
    K8IncludeNoPostCheckBox.SetVisible(false);
    K8ShowWeekendDataCheckBox.SetVisible(false);
    K8PzGroupComboBox.Style = platform::csDropDownList;
    K8RBMonthRep.OnClick = [this](platform::TComponent&) { K8RBMonthRepClick(); };
    K8RBDayRep.OnClick = [this](platform::TComponent&) { K8RBDayRepClick(); };
    K8ReadCheckBox.OnClick = [this](platform::TComponent&) { K8ReadCheckBoxClick(); };
    K8ReportCheckBox.OnClick = [this](platform::TComponent&) { K8ReportCheckBoxClick(); };
    K8PzGroupComboBox.OnChange = [this](platform::TComponent&) { K8PzGroupComboBoxChange(); };
    K8CtrlButton.OnClick = [this](platform::TComponent&) { K8CtrlButtonClick(); };
    K8CloseButton.OnClick = [this](platform::TComponent&) { SetModalResult(1); };
}

TK8_AutoReport_Frame::~TK8_AutoReport_Frame() = default;

void TK8_AutoReport_Frame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    step_ = dsNone;
    running_ = false;
    groups_.clear();
}

void TK8_AutoReport_Frame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("全自动处理");
    FillPeriodList(FromPeriodComboBox);
    FillPeriodList(ToPeriodComboBox);
    platform::TK8UIContext& ctx = GetK8Context();
    K8FromDatePickEdit.SetDate(GetDefaultFromDate(ctx.GetCurrYear(), ctx.GetCurrPeriod()));
    K8ToDatePickEdit.SetDate(GetDefaultToDate(ctx.GetCurrYear(), ctx.GetCurrPeriod()));
    // groups_ is kept in the order of the combo box rows. Row 0 stands for all groups, so
    // groups_[0] is shown at row 1; ChosenGroup relies on that shift by one.
    groups_ = platform::FetchPzGroupProcedure(ctx);
    K8PzGroupComboBox.Clear();
    K8PzGroupComboBox.AddItem("所有凭证字");
    for (const auto& group : groups_) K8PzGroupComboBox.AddItem(group.Name);
    K8PzGroupComboBox.SetItemIndex(0);
    // The two handlers are called directly so that the enabled states match the starting choices,
    // whether or not setting them in code raises the events.
    K8PzGroupComboBoxChange();
    K8RBMonthRepClick();
}

void TK8_AutoReport_Frame::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    groups_.clear();
}

void TK8_AutoReport_Frame::K8RBMonthRepClick() {
    K8FromDatePickEdit.SetEnabled(false);
    K8ToDatePickEdit.SetEnabled(false);
    FromPeriodComboBox.SetEnabled(true);
    ToPeriodComboBox.SetEnabled(true);
    const int current = GetK8Context().GetCurrPeriod() - 1;
    // Period n stands at index n - 1, so current period 5 selects index 4. A choice already made
    // is kept when the user comes back to month mode, and an index outside the list selects
    // nothing.
    for (platform::TComboBox* list : {&FromPeriodComboBox, &ToPeriodComboBox})
        if (list->ItemIndex() < 0 && current >= 0 && current < list->Count()) list->SetItemIndex(current);
    K8IncludeNoPostCheckBox.SetEnabled(false);
    K8ShowWeekendDataCheckBox.SetEnabled(false);
    K8ConsiderTSCheckBox.SetEnabled(K8ReportCheckBox.Checked());
}

void TK8_AutoReport_Frame::K8RBDayRepClick() {
    K8FromDatePickEdit.SetEnabled(true);
    K8ToDatePickEdit.SetEnabled(true);
    FromPeriodComboBox.SetEnabled(false);
    ToPeriodComboBox.SetEnabled(false);
    K8IncludeNoPostCheckBox.SetEnabled(K8ReportCheckBox.Checked());
    // Copies the state set on the line before, so the two lines must stay in this order.
    K8ShowWeekendDataCheckBox.SetEnabled(K8IncludeNoPostCheckBox.Enabled());
    K8ConsiderTSCheckBox.SetEnabled(false);
}

void TK8_AutoReport_Frame::K8ReadCheckBoxClick() {
    K8SaveRptCheckBox.SetEnabled(K8ReadCheckBox.Checked());
    K8IsAllCheckBox.SetEnabled(K8ReadCheckBox.Checked());
}

// Ticking the statement step frees only the options of the chosen mode: the first two boxes belong
// to day mode, the last to month mode. The radio button handlers apply the same rule from their
// side.
void TK8_AutoReport_Frame::K8ReportCheckBoxClick() {
    K8IncludeNoPostCheckBox.SetEnabled(K8ReportCheckBox.Checked() && K8RBDayRep.Checked());
    K8ShowWeekendDataCheckBox.SetEnabled(K8IncludeNoPostCheckBox.Enabled());
    K8ConsiderTSCheckBox.SetEnabled(K8ReportCheckBox.Checked() && K8RBMonthRep.Checked());
}

void TK8_AutoReport_Frame::K8PzGroupComboBoxChange() {
    // Row 0 is the entry for all groups and -1 means no selection; a number range has a meaning
    // only within one group.
    const bool chosen = K8PzGroupComboBox.ItemIndex() > 0;
    for (platform::TControl* control : {static_cast<platform::TControl*>(&PzNumLabel), static_cast<platform::TControl*>(&PzNumToLabel),
                                        static_cast<platform::TControl*>(&K8FromPZNumEdit),
                                        static_cast<platform::TControl*>(&K8ToPZNumEdit)})
        control->SetEnabled(chosen);
}

const platform::TPzGroupEntry* TK8_AutoReport_Frame::ChosenGroup() const {
    const int index = K8PzGroupComboBox.ItemIndex();
    // Index 3 gives groups_[2], while 0 and -1 give nullptr. The pointer leads into groups_ and
    // holds only until that vector is filled again or cleared.
    return index > 0 && index <= int(groups_.size()) ? &groups_[size_t(index - 1)] : nullptr;
}

bool TK8_AutoReport_Frame::CheckInput() {
    // Only the range of the chosen mode is compared, so leftover dates do not block a month run.
    // Equal ends pass: one day or one period is a valid range.
    if (K8RBDayRep.Checked() && K8ToDatePickEdit.Date() < K8FromDatePickEdit.Date()) {
        platform::K8MsgHint("起始日不能大于终止日。");
        return false;
    }
    if (K8RBMonthRep.Checked() && ToPeriodComboBox.ItemIndex() < FromPeriodComboBox.ItemIndex()) {
        platform::K8MsgHint("起始期不能大于终止期。");
        return false;
    }
    // Reset on each check, so numbers from an earlier run with a group do not stay behind when all
    // groups are chosen; the number boxes are then not read at all.
    fromNum_ = toNum_ = 0;
    if (!ChosenGroup()) return true;
    if (!platform::TryStrToInt(platform::Trim(K8FromPZNumEdit.Text()), fromNum_)) {
        platform::K8MsgHint("请输入有效的起始凭证号。");
        return false;
    }
    if (!platform::TryStrToInt(platform::Trim(K8ToPZNumEdit.Text()), toNum_)) {
        platform::K8MsgHint("请输入有效的终止凭证号。");
        return false;
    }
    // Equal numbers are accepted: 5 to 5 selects a single voucher number.
    if (toNum_ < fromNum_) {
        platform::K8MsgHint("起始凭证号不能大于终止凭证号。");
        return false;
    }
    return true;
}

void TK8_AutoReport_Frame::K8CtrlButtonClick() {
    if (!running_) {
        Run();
        return;
    }
    if (!platform::K8MsgAsk("您真的要取消当前操作吗？", false)) return;
    // The step is still on the call stack when this click is handled, so the engine is only asked
    // to stop. Resetting the pointer here would destroy an object in use. Each step releases its
    // engine before the next begins, so at most one of the four pointers is set.
    if (reader_) reader_->Cancel = true;
    if (multi_) multi_->Cancel = true;
    if (main_) main_->Cancel = true;
    if (special_) special_->Cancel = true;
}

void TK8_AutoReport_Frame::Run() {
    if (!CheckInput()) return;
    // Set before the messages are handled below, so that a second click waiting among them reaches
    // the cancel branch and does not start another run.
    running_ = true;
    K8CtrlButton.SetCaption("取消(&C)");
    K8CloseButton.SetEnabled(false);
    platform::ProcessMessages();
    bool done = false;
    {
        // Whatever happens, the screen is idle again afterwards.
        struct TRunEnd {
            TK8_AutoReport_Frame& Frame;
            // Runs on a normal end and when a step throws, in which case the step's own reset was
            // skipped and the engine is released here.
            ~TRunEnd() {
                Frame.reader_.reset();
                Frame.multi_.reset();
                Frame.main_.reset();
                Frame.special_.reset();
                Frame.K8CtrlButton.SetCaption("开始(&S)");
                Frame.K8CloseButton.SetEnabled(true);
                Frame.K8StatusLabel.SetCaption(kAutoRestText);
                Frame.ProgressBar.SetPosition(0);
                platform::ProcessMessages();
                // Cleared only after ProcessMessages: a click handled there would otherwise find
                // running_ false and start a run inside this destructor.
                Frame.running_ = false;
                Frame.step_ = dsNone;
            }
        } runEnd{*this};
        // An unticked box makes its term true and so skips the step; for a ticked one the comma
        // operator records step_ before the step begins. With only boxes 1 and 3 ticked, StepRead
        // runs and then StepAnalMain; if StepRead returns false, nothing after it is run, the
        // statement included.
        done = (!K8ReadCheckBox.Checked() || (step_ = dsRead, StepRead())) &&
               (!K8DJDDCheckBox.Checked() || (step_ = dsSplit, StepSplit())) &&
               (!K8ZBCheckBox.Checked() || (step_ = dsAnalMain, StepAnalMain())) &&
               (!K8TSCheckBox.Checked() || (step_ = dsAnalSpec, StepAnalSpec()));
        if (done && K8ReportCheckBox.Checked()) {
            step_ = dsReport;
            StepReport();
        }
    }
    // Stands after the inner block, so the screen is already back in its idle state when it
    // closes. After a failed or cancelled step that returned false it stays open for another try.
    if (done) SetModalResult(1);
}

// The result is false in each case, which lets a step end with "done || Failed(...)": the message
// appears only on failure and the step still returns its outcome.
bool TK8_AutoReport_Frame::Failed(const char* status, const std::string& message) {
    K8StatusLabel.SetCaption(status);
    platform::K8MsgHint(message);
    return false;
}

template <class List>
void TK8_AutoReport_Frame::Prepare(List& list) {
    // Has to come before the batch call of a step, since the load callback runs on the same list
    // and needs its context.
    list.SetK8EnvObject(this, &GetK8Context());
    list.StatusLbl = &K8StatusLabel;
    list.ProgressBar = &ProgressBar;
    ProgressBar.SetPosition(0);
}

// Picks one of four loaders by mode and group. The three with differing names or signatures come
// in as member pointers, because TMainTabPZs calls its date loaders OnDate where the others say
// ByDate; LoadPZList has one name throughout and is called directly. In month mode with rows 0 and
// 2 chosen and no group, the call is LoadPZList(1, 3).
template <class List>
void TK8_AutoReport_Frame::LoadByPeriodOrDate(
    List& list, void (List::*byDate)(platform::TDateTime, platform::TDateTime),
    void (List::*byDateGroup)(platform::TDateTime, platform::TDateTime, const std::string&, int, int),
    void (List::*byPeriodGroup)(int, int, const std::string&, int, int)) {
    const platform::TPzGroupEntry* group = ChosenGroup();
    const int from = FromPeriodComboBox.ItemIndex() + 1, to = ToPeriodComboBox.ItemIndex() + 1;
    const platform::TDateTime fromDate = K8FromDatePickEdit.Date(), toDate = K8ToDatePickEdit.Date();
    if (K8RBMonthRep.Checked()) {
        if (group) (list.*byPeriodGroup)(from, to, group->Word, fromNum_, toNum_);
        else list.LoadPZList(from, to);
    } else if (group) {
        (list.*byDateGroup)(fromDate, toDate, group->Word, fromNum_, toNum_);
    } else {
        (list.*byDate)(fromDate, toDate);
    }
}

bool TK8_AutoReport_Frame::StepRead() {
    reader_ = std::make_unique<TPZReader>();
    TPZReader& reader = *reader_;
    reader.SetK8EnvObject(this, &GetK8Context());
    reader.IsByPeriod = K8RBMonthRep.Checked();
    if (reader.IsByPeriod) {
        reader.FromPeriod = FromPeriodComboBox.ItemIndex() + 1;
        reader.ToPeriod = ToPeriodComboBox.ItemIndex() + 1;
    } else {
        reader.FromDate = K8FromDatePickEdit.Date();
        reader.ToDate = K8ToDatePickEdit.Date();
    }
    // Without a chosen group the reader's group and number fields keep their own defaults.
    if (const platform::TPzGroupEntry* group = ChosenGroup()) {
        reader.GroupID = group->ID;
        reader.GroupWord = group->Word;
        reader.FromNum = fromNum_;
        reader.ToNum = toNum_;
    }
    reader.SetIsAll(K8IsAllCheckBox.Checked());
    reader.StatusLbl = &K8StatusLabel;
    reader.ProgressBar = &ProgressBar;
    reader.IsReport = K8SaveRptCheckBox.Checked();
    ProgressBar.SetPosition(0);
    const bool done = reader.Read();
    // Copied because the reader is destroyed before Failed shows the text. DoneText and
    // SaveReadReport need the reader too and so come before the reset.
    const std::string message = reader.Message;
    if (done) {
        K8StatusLabel.SetCaption(reader.DoneText());
        if (reader.IsReport) reader.SaveReadReport();
    }
    reader_.reset();
    return done || Failed("凭证读取失败！", message);
}

bool TK8_AutoReport_Frame::StepSplit() {
    multi_ = std::make_unique<TMultiPZs>();
    Prepare(*multi_);
    // A batch of vouchers at a time: a long period never stands in memory whole.
    const bool done = multi_->SplitAllInBatches([this] {
        // List is named explicitly so that a pointer to a loader inherited from a base class can
        // convert to a member pointer of TMultiPZs; type deduction would reject it.
        LoadByPeriodOrDate<TMultiPZs>(*multi_, &TMultiPZs::LoadPZListByDate, &TMultiPZs::LoadPZListByDateFltrByGroup,
                                      &TMultiPZs::LoadPZListFltrByGroup);
    });
    const std::string message = multi_->Message;
    multi_.reset();
    if (done) K8StatusLabel.SetCaption("抵减凭证完毕！");
    return done || Failed("抵减凭证失败！", message);
}

bool TK8_AutoReport_Frame::StepAnalMain() {
    main_ = std::make_unique<TMainTabPZs>();
    Prepare(*main_);
    const bool done = main_->AutoAnalAllInBatches(
        [this] {
            LoadByPeriodOrDate<TMainTabPZs>(*main_, &TMainTabPZs::LoadPZListOnDate,
                                            &TMainTabPZs::LoadPZListOnDateFltrByGroup, &TMainTabPZs::LoadPZListFltrByGroup);
        },
        this);
    const std::string message = main_->Message;
    main_.reset();
    if (done) K8StatusLabel.SetCaption("分析主表凭证完毕！");
    return done || Failed("分析主表凭证失败！", message);
}

bool TK8_AutoReport_Frame::StepAnalSpec() {
    special_ = std::make_unique<TSpecialPZs>();
    Prepare(*special_);
    // Tells which half of the step failed. It is tested before done, so a failed analysis gets its
    // own message, and a failure with analysed still true is reported as a failed offset.
    bool analysed = true;
    const bool done = special_->AnalAndSplitAllInBatches(
        [this] {
            LoadByPeriodOrDate<TSpecialPZs>(*special_, &TSpecialPZs::LoadPZListByDate,
                                            &TSpecialPZs::LoadPZListByDateFltrByGroup, &TSpecialPZs::LoadPZListFltrByGroup);
        },
        this, analysed);
    const std::string message = special_->Message;
    special_.reset();
    if (!analysed) return Failed("分析特殊凭证失败！", message);
    if (done) K8StatusLabel.SetCaption("抵减特殊凭证完毕！");
    return done || Failed("抵减特殊凭证失败！", message);
}

void TK8_AutoReport_Frame::StepReport() {
    TK8ReportAtom report;
    report.IsAutoReport = true;
    // A reference into the report's own record, so filling s sets up the report itself.
    TReportSelectRec& s = *report.ReportSelectRec;
    if (const platform::TPzGroupEntry* group = ChosenGroup()) {
        s.GroupWord = group->Word;
        s.FromNum = fromNum_;
        s.ToNum = toNum_;
    }
    if (K8RBMonthRep.Checked()) {
        s.SelectType = rstMonth;
        s.FromPeriod = FromPeriodComboBox.ItemIndex() + 1;
        s.ToPeriod = ToPeriodComboBox.ItemIndex() + 1;
        s.ConsiderSpecial = K8ConsiderTSCheckBox.Checked();
    } else {
        s.SelectType = rstDate;
        s.FromDate = K8FromDatePickEdit.Date();
        s.ToDate = K8ToDatePickEdit.Date();
    }
    // Taken from the box of the reading step, so the statement follows the same choice about
    // unposted vouchers as the reading.
    s.IncludeUnposted = K8IsAllCheckBox.Checked();
    // The carrier is given the address of report, which is declared earlier in this function and
    // therefore outlives it.
    TK8ReportFilterAtom carrier(&report);
    platform::DoFilterObject(carrier, 0, 0);
}

}  // namespace cashflow_client
