/*
 * Runs the statement selection dialog: CallReportSelect builds the form, shows the permitted tabs,
 * fills the controls from the caller's record and copies them back only when the dialog ends with
 * result 1. Page indexes are cast straight to TReportSelectType and back, so the order of the tabs
 * and the values of that enum must agree. Periods count from 1 in the record and from 0 in the
 * lists. OkClick checks the active tab and keeps the dialog open when a check fails; ReadInto
 * itself checks nothing.
 */
#include "ReportSelect.h"

#include "K8_XJLLUI_Common.h"
#include "platform/screens/msgbox.h"

namespace cashflow_client {

namespace {
constexpr int kPeriodsOfYear = 12;
}  // namespace

// Clearing first lets a list be filled again without doubled entries; index i stands for period i
// + 1.
void FillPeriodList(platform::TComboBox& list) {
    list.Clear();
    list.Style = platform::csDropDownList;
    for (int period = 1; period <= kPeriodsOfYear; ++period)
        list.AddItem(std::string("第") + ChinaNumbers[size_t(period - 1)] + "期");
}

TReportSelectForm::TReportSelectForm() : TForm(nullptr, "ReportSelectForm", "现金流量表") {
    BorderStyle = bsDialog;
    for (platform::TComboBox* list : {&FromPeriodComboBox, &ToPeriodComboBox, &QueryFromComboBox, &QueryToComboBox})
        FillPeriodList(*list);
    for (int period = 1; period <= kPeriodsOfYear; ++period)
        SavePeriodListBox.AddItem(std::string("第") + ChinaNumbers[size_t(period - 1)] + "期");
    SavePeriodListBox.SetVisible(false);
    ShowWeekendCheckBox.SetVisible(false);
    SavePeriodListBox.OnDblClick = [this](platform::TComponent&) { OkClick(); };
    OkButton.Default = true;
    OkButton.OnClick = [this](platform::TComponent&) { OkClick(); };
    // Result 2 ends the dialog without passing through OkClick, so CallReportSelect leaves the
    // record alone.
    CancelButton.ModalResult = 2;
    PageControl.SetActivePage(&MonthSheet);
}

void TReportSelectForm::ShowTabs(int tabMode) {
    platform::TTabSheet* sheets[] = {&MonthSheet, &DateSheet, &QuerySheet};
    for (int i = 0; i < 3; ++i) sheets[i]->TabVisible = tabMode == 3 || tabMode == i;
    // Mode 3 names no single tab, so the page that was active before stays active.
    if (tabMode >= 0 && tabMode < 3) PageControl.SetActivePage(sheets[tabMode]);
}

void TReportSelectForm::LoadFrom(const TReportSelectRec& s) {
    const auto setPeriod = [](platform::TComboBox& list, int period) {
        // Period 3 selects index 2; a value outside the list, such as 0, clears the choice with
        // -1.
        list.SetItemIndex(period >= 1 && period <= list.Count() ? period - 1 : -1);
    };
    setPeriod(FromPeriodComboBox, s.FromPeriod);
    setPeriod(ToPeriodComboBox, s.ToPeriod);
    setPeriod(QueryFromComboBox, s.FromPeriod);
    setPeriod(QueryToComboBox, s.ToPeriod);
    MonthIncludeNoPostCheckBox.SetChecked(s.IncludeUnposted);
    DateIncludeNoPostCheckBox.SetChecked(s.IncludeUnposted);
    ConsiderTSCheckBox.SetChecked(s.ConsiderSpecial);
    FromDateEdit.SetDate(s.FromDate);
    ToDateEdit.SetDate(s.ToDate);
    ShowWeekendCheckBox.SetChecked(s.ShowWeekendData);
    if (s.SavePeriod >= 1 && s.SavePeriod <= kPeriodsOfYear) SavePeriodListBox.SetItemIndex(s.SavePeriod - 1);
    // Needs ShowTabs to have run: a stored type whose tab is hidden must not become active, so
    // with tab mode 0 and a stored rstDate the month tab stays.
    if (s.SelectType <= rstQuery && PageControl.Pages(int(s.SelectType))->TabVisible)
        PageControl.SetActivePageIndex(int(s.SelectType));
}

void TReportSelectForm::ReadInto(TReportSelectRec& s) const {
    s.SelectType = TReportSelectType(PageControl.ActivePageIndex());
    // Only fields belonging to the active tab are written; the dates, for example, survive a
    // choice by period.
    switch (s.SelectType) {
        case rstMonth:
            s.FromPeriod = FromPeriodComboBox.ItemIndex() + 1;
            s.ToPeriod = ToPeriodComboBox.ItemIndex() + 1;
            s.IncludeUnposted = MonthIncludeNoPostCheckBox.Checked();
            s.ConsiderSpecial = ConsiderTSCheckBox.Checked();
            break;
        case rstDate:
            s.FromDate = FromDateEdit.Date();
            s.ToDate = ToDateEdit.Date();
            s.IncludeUnposted = DateIncludeNoPostCheckBox.Checked();
            s.ShowWeekendData = ShowWeekendCheckBox.Checked();
            break;
        case rstQuery:
            s.FromPeriod = QueryFromComboBox.ItemIndex() + 1;
            s.ToPeriod = QueryToComboBox.ItemIndex() + 1;
            // A query from 2 to 2 sets SavePeriod to 2; one from 2 to 4 keeps the earlier value.
            if (s.FromPeriod == s.ToPeriod) s.SavePeriod = s.FromPeriod;
            break;
        case rstAll: break;
    }
}

void TReportSelectForm::OkClick() {
    const int tab = PageControl.ActivePageIndex();
    // Index -1 means nothing is chosen and would be read back as period 0.
    if (tab == rstMonth && (FromPeriodComboBox.ItemIndex() < 0 || ToPeriodComboBox.ItemIndex() < 0)) {
        platform::K8MsgHint("请选择会计期间。");
        return;
    }
    if ((tab == rstDate && ToDateEdit.Date() < FromDateEdit.Date()) ||
        (tab == rstQuery && QueryToComboBox.ItemIndex() < QueryFromComboBox.ItemIndex())) {
        platform::K8MsgHint("起始日期不能大于终止日期。");
        return;
    }
    if (tab == rstMonth && ToPeriodComboBox.ItemIndex() < FromPeriodComboBox.ItemIndex()) {
        platform::K8MsgHint("起始会计期不能大于终止会计期。");
        return;
    }
    SetModalResult(1);
}

bool CallReportSelect(platform::TQELClientBaseFrame* frame, int tabMode, TReportSelectRec& selection) {
    TReportSelectForm form;
    if (frame) form.Color = frame->Color;
    form.ShowTabs(tabMode);
    form.LoadFrom(selection);
    if (form.ShowModal() != 1) return false;
    form.ReadInto(selection);
    return true;
}

}  // namespace cashflow_client
