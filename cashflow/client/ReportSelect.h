// The statement selection dialog (现金流量表): by period, by date, or a
// query of saved statements.
#pragma once

#include "K8_Base_XJLL.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace cashflow_client {

class TReportSelectForm : public platform::TForm {
public:
    TReportSelectForm();
    int GetHelpContext() const { return 7050100; }
    // The banner picture at the top (a bitmap resource of the platform's resource module).
    static const char* TitlePicture() { return "WizardBmpRes"; }

    platform::TPageControl PageControl{this, "PageControl"};
    platform::TTabSheet MonthSheet{&PageControl, "MonthSheet", "月流量表"};
    platform::TTabSheet DateSheet{&PageControl, "DateSheet", "日流量表"};
    platform::TTabSheet QuerySheet{&PageControl, "QuerySheet", "查询表"};

    platform::TLabel MonthFromLabel{&MonthSheet, "lbMonthFrom", "起始会计期："};
    platform::TComboBox FromPeriodComboBox{&MonthSheet, "FromPeriodComboBox"};
    platform::TLabel MonthToLabel{&MonthSheet, "lbMonthTo", "终止会计期："};
    platform::TComboBox ToPeriodComboBox{&MonthSheet, "ToPeriodComboBox"};
    platform::TCheckBox MonthIncludeNoPostCheckBox{&MonthSheet, "MonthIncludeNoPostCheckBox", "包括未记账凭证"};
    platform::TCheckBox ConsiderTSCheckBox{&MonthSheet, "ConsiderTSCheckBox", "考虑特殊凭证对附表项目的影响"};

    platform::TLabel DateFromLabel{&DateSheet, "lbDateFrom", "起始日期："};
    platform::TDateEdit FromDateEdit{&DateSheet, "FromDateEdit"};
    platform::TLabel DateToLabel{&DateSheet, "lbDateTo", "终止日期："};
    platform::TDateEdit ToDateEdit{&DateSheet, "ToDateEdit"};
    platform::TCheckBox DateIncludeNoPostCheckBox{&DateSheet, "DateIncludeNoPostCheckBox", "包括未记账凭证"};
    platform::TCheckBox ShowWeekendCheckBox{&DateSheet, "ShowWeekendCheckBox", "显示周末数据"};

    platform::TLabel QueryFromLabel{&QuerySheet, "lbQueryFrom", "起始会计期："};
    platform::TComboBox QueryFromComboBox{&QuerySheet, "QueryFromComboBox"};
    platform::TLabel QueryToLabel{&QuerySheet, "lbQueryTo", "终止会计期："};
    platform::TComboBox QueryToComboBox{&QuerySheet, "QueryToComboBox"};
    platform::TListBox SavePeriodListBox{&QuerySheet, "SavePeriodListBox"};

    platform::TButton OkButton{this, "OkButton", "确定(&O)"};
    platform::TButton CancelButton{this, "CancelButton", "取消(&C)"};

    // Tab mode 0, 1 or 2 leaves only that tab; 3 shows all three.
    void ShowTabs(int tabMode);
    void LoadFrom(const TReportSelectRec& selection);
    void ReadInto(TReportSelectRec& selection) const;

private:
    void OkClick();
};

// Edits the selection in the dialog; true on OK (the selection then holds
// the dialog's choice), false with the selection unchanged.
bool CallReportSelect(platform::TQELClientBaseFrame* frame, int tabMode, TReportSelectRec& selection);

// "第一期" ... for the periods of the year.
void FillPeriodList(platform::TComboBox& list);

}  // namespace cashflow_client
