// The automatic run (全自动处理): reads the vouchers of a period or date
// range, offsets the several-debit several-credit vouchers, analyses the
// main-table and special vouchers and opens the statement, each step able
// to be switched off; the first step that fails ends the run.
#pragma once

#include <memory>
#include <vector>

#include "K8_Base_XJLL.h"
#include "platform/ledgerops/gl.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace cashflow_client {

// The step under way. dsNone holds before a run and again after it; Run sets the other values just
// before it enters the step concerned.
enum TDealingStep { dsNone, dsRead, dsSplit, dsAnalMain, dsAnalSpec, dsReport };

// Owns the engines of a run through the unique_ptr members below. Button clicks can be handled
// while Run is still active, so running_, not the state of the engines, decides what a click on
// K8CtrlButton means.
class TK8_AutoReport_Frame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_AutoReport_Frame, 0x11e20018);
    int GetHelpContext() const { return 7050200; }
    // The banner picture at the top (a bitmap resource of the platform's resource module).
    static const char* TitlePicture() { return "WizardBmpRes"; }
    TK8_AutoReport_Frame();
    ~TK8_AutoReport_Frame() override;

    uint32_t GetDefaultSvcID() const override { return platform::cashflow_jobs::XJLLServiceID; }
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    // Members are constructed in the order of declaration and the controls take their parent's
    // address, so each group box has to stay above the controls placed in it.
    platform::TGroupBox PeriodGroup{this, "gbPeriod", "选择时期范围："};
    platform::TRadioButton K8RBMonthRep{&PeriodGroup, "K8RBMonthRep", "月流量表"};
    platform::TComboBox FromPeriodComboBox{&PeriodGroup, "FromPeriodComboBox"};
    platform::TComboBox ToPeriodComboBox{&PeriodGroup, "ToPeriodComboBox"};
    platform::TRadioButton K8RBDayRep{&PeriodGroup, "K8RBDayRep", "日流量表"};
    platform::TLabel FromDateLabel{&PeriodGroup, "lbFromDate", "起始日："};
    platform::TDateEdit K8FromDatePickEdit{&PeriodGroup, "K8FromDatePickEdit"};
    platform::TLabel ToDateLabel{&PeriodGroup, "lbToDate", "终止日："};
    platform::TDateEdit K8ToDatePickEdit{&PeriodGroup, "K8ToDatePickEdit"};
    platform::TLabel PzGroupLabel{&PeriodGroup, "lbPzGroup", "凭证字："};
    platform::TComboBox K8PzGroupComboBox{&PeriodGroup, "K8PzGroupComboBox"};
    platform::TLabel PzNumLabel{&PeriodGroup, "lbPzNum", "凭证号："};
    platform::TEdit K8FromPZNumEdit{&PeriodGroup, "K8FromPZNumEdit"};
    platform::TLabel PzNumToLabel{&PeriodGroup, "lbPzNumTo", "至"};
    platform::TEdit K8ToPZNumEdit{&PeriodGroup, "K8ToPZNumEdit"};
    platform::TGroupBox StepGroup{this, "gbStep", "选择操作步骤："};
    platform::TCheckBox K8ReadCheckBox{&StepGroup, "K8ReadCheckBox", "1、读取凭证"};
    platform::TCheckBox K8SaveRptCheckBox{&StepGroup, "K8SaveRptCheckBox", "自动保存读取报告"};
    // Read by two steps: StepRead passes it to the reader and StepReport uses it to include
    // unposted vouchers.
    platform::TCheckBox K8IsAllCheckBox{&StepGroup, "K8IsAllCheckBox", "包括未记帐凭证"};
    platform::TCheckBox K8DJDDCheckBox{&StepGroup, "K8DJDDCheckBox", "2、抵减多借多贷凭证"};
    platform::TCheckBox K8ZBCheckBox{&StepGroup, "K8ZBCheckBox", "3、分析主表凭证"};
    platform::TCheckBox K8TSCheckBox{&StepGroup, "K8TSCheckBox", "4、分析并抵减特殊凭证"};
    platform::TCheckBox K8ReportCheckBox{&StepGroup, "K8ReportCheckBox", "5、现金流量表"};
    platform::TCheckBox K8ConsiderTSCheckBox{&StepGroup, "K8ConsiderTSCheckBox", "考虑特殊凭证对附表项目的影响"};
    platform::TCheckBox K8IncludeNoPostCheckBox{&StepGroup, "K8IncludeNoPostCheckBox", "包括未记账凭证（隐藏未用）"};
    platform::TCheckBox K8ShowWeekendDataCheckBox{&StepGroup, "K8ShowWeekendDataCheckBox", "显示周末数据（隐藏未用）"};
    platform::TLabel K8StatusLabel{this, "K8StatusLabel", "选择“开始”进行全自动处理："};
    platform::TProgressBar ProgressBar{this, "ProgressBar"};
    // Starts and cancels. Run changes the caption to the cancel text and its clean-up sets this
    // caption again, from a literal of its own.
    platform::TButton K8CtrlButton{this, "K8CtrlButton", "开始(&S)"};
    platform::TButton K8CloseButton{this, "K8CloseButton", "关闭(&X)"};

    TDealingStep CurrentStep() const { return step_; }
    bool IsRunning() const { return running_; }

private:
    void K8RBMonthRepClick();
    void K8RBDayRepClick();
    void K8ReadCheckBoxClick();
    void K8ReportCheckBoxClick();
    void K8PzGroupComboBoxChange();
    void K8CtrlButtonClick();
    // Besides checking, it stores the number range in fromNum_ and toNum_, so the steps may run
    // only after it has returned true.
    bool CheckInput();
    void Run();
    // The steps that return bool give false only after Failed has shown the reason, so Run adds no
    // message. StepReport comes last and returns nothing, as no later step depends on it.
    bool StepRead();
    bool StepSplit();
    bool StepAnalMain();
    bool StepAnalSpec();
    void StepReport();
    bool Failed(const char* status, const std::string& message);
    // The chosen group (nullptr for all groups).
    const platform::TPzGroupEntry* ChosenGroup() const;
    // Both templates are defined in the .cpp file, so they can be instantiated only from there.
    template <class List>
    void LoadByPeriodOrDate(List& list, void (List::*byDate)(platform::TDateTime, platform::TDateTime),
                            void (List::*byDateGroup)(platform::TDateTime, platform::TDateTime, const std::string&, int, int),
                            void (List::*byPeriodGroup)(int, int, const std::string&, int, int));
    template <class List>
    void Prepare(List& list);

    TDealingStep step_ = dsNone;
    bool running_ = false;
    // Filled in CustomizeFrame and cleared in InitFrame and FinalFrame; pointers from ChosenGroup
    // do not survive either.
    std::vector<platform::TPzGroupEntry> groups_;
    // Both 0 when all groups are chosen.
    int fromNum_ = 0, toNum_ = 0;
    // Each pointer is set only while its step runs. K8CtrlButtonClick tests them to find the
    // engine to cancel.
    std::unique_ptr<TPZReader> reader_;
    std::unique_ptr<TMultiPZs> multi_;
    std::unique_ptr<TMainTabPZs> main_;
    std::unique_ptr<TSpecialPZs> special_;
};

}  // namespace cashflow_client
