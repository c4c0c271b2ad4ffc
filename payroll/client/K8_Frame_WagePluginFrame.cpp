/*
 * Builds the payslip settings page and carries values between its controls and the printer's
 * Settings. Init has to run first: until it has created the controls, LoadInfo and SaveInfo return
 * without doing anything, as they do for a printer of another class. Edits stay in the controls
 * until SaveInfo writes them back. The site pointer set by Init and cleared by Final is what the
 * change handlers report to.
 */
#include "K8_Frame_WagePluginFrame.h"

#include "K8_Util_GzWagePrint.h"

namespace payroll_client {

namespace {

// The label's name is "Lbl_" plus the edit's name; Init counts on this to find and hide the label
// of the height field.
platform::TSpinEdit& Spin(platform::TTabSheet& parent, const std::string& name, const std::string& caption, int max) {
    parent.Create<platform::TLabel>("Lbl_" + name, caption);
    auto& edit = parent.Create<platform::TSpinEdit>(name);
    edit.MinValue = 1;
    edit.MaxValue = max;
    return edit;
}

// Pulls a value outside the bounds to the nearer one: with 1 to 50, 0 gives 1 and 60 gives 50.
int Clamp(const platform::TSpinEdit& edit) {
    const int v = edit.Value();
    return v < edit.MinValue ? edit.MinValue : v > edit.MaxValue ? edit.MaxValue : v;
}

}  // namespace

void TWagePrintSetFrame::Init(platform::IPrintSetupSite& site, platform::TTabSheet& parent) {
    parent.Create<platform::TLabel>("Lbl_PaperType", "打印纸类型：");
    CmbPaperType = &parent.Create<platform::TComboBox>("Cmb_PaperType");
    CmbPaperType->Style = platform::csDropDownList;
    // The paper ID travels with the entry and is read back as int32_t; any_cast throws if the
    // stored type differs.
    for (const auto& paper : platform::PaperSizes()) CmbPaperType->AddItem(paper.Name, paper.ID);
    parent.Create<platform::TLabel>("Lbl_Orientation", "打印纸方向：");
    CmbOrientation = &parent.Create<platform::TComboBox>("Cmb_Orientation");
    CmbOrientation->Style = platform::csDropDownList;
    // The order of these two entries matters, as LoadInfo and SaveInfo work with their index.
    CmbOrientation->AddItem("纵向");
    CmbOrientation->AddItem("横向");
    CmbOrientation->SetItemIndex(0);
    EdtWageColCount = &Spin(parent, "Spin_WageColCount", "工资条列数：", 50);
    EdtTopMargin = &Spin(parent, "Spin_TopMargin", "工资条上边距：", 300);
    EdtBottomMargin = &Spin(parent, "Spin_BottomMargin", "工资条下边距：", 300);
    EdtPaperHeight = &Spin(parent, "Spin_PaperHeight", "调整工资条高：", 500);
    // Hidden from the user, yet still loaded and saved, so the printer's height makes the round
    // trip, held within 1 to 500.
    EdtPaperHeight->SetVisible(false);
    static_cast<platform::TControl*>(parent.FindComponent("Lbl_Spin_PaperHeight"))->SetVisible(false);
    EdtRowHeight = &Spin(parent, "Spin_RowHeight", "工资条行高：", 300);
    ChkPrintDate = &parent.Create<platform::TCheckBox>("Chk_PrintDate", "是否显示打印日期：");
    ChkPageNumber = &parent.Create<platform::TCheckBox>("Chk_PageNumber", "是否显示页码：  ");
    ChkSeparator = &parent.Create<platform::TCheckBox>("Chk_Separator", "是否打印分隔线：");
    ChkFontFit = &parent.Create<platform::TCheckBox>("Chk_FontFit", "字体自适应：");
    ChkWrapText = &parent.Create<platform::TCheckBox>("Chk_WrapText", "字体折行：");
    ChkNoZero = &parent.Create<platform::TCheckBox>("Chk_NoZero", "不打印零值:");
    ChkThousands = &parent.Create<platform::TCheckBox>("Chk_Thousands", "显示千分符：");
    site_ = &site;
    // Paper, orientation and column count report a change at once; the other controls are not
    // wired to the site. The test covers changes that arrive after Final.
    auto changed = [this](platform::TComponent&) {
        if (site_) site_->Changed();
    };
    CmbPaperType->OnChange = changed;
    CmbOrientation->OnChange = changed;
    EdtWageColCount->OnChange = changed;
}

void TWagePrintSetFrame::LoadInfo(platform::TKWReportPrinter& printer) {
    auto* wage = dynamic_cast<TK8GzWagePrinter*>(&printer);
    if (!wage || !CmbPaperType) return;
    const auto& s = wage->Settings;
    // A paper type that is not in the list falls back to the last entry.
    int paper = CmbPaperType->Count() - 1;
    for (int i = 0; i < CmbPaperType->Count(); ++i)
        if (std::any_cast<int32_t>(CmbPaperType->Items(i).Object) == s.PaperType) paper = i;
    CmbPaperType->SetItemIndex(paper);
    CmbOrientation->SetItemIndex(s.Orientation == platform::poLandscape ? 1 : 0);
    EdtWageColCount->SetValue(s.WageColCount);
    EdtTopMargin->SetValue(s.TopMargin);
    EdtBottomMargin->SetValue(s.BottomMargin);
    EdtPaperHeight->SetValue(s.PaperHeight);
    EdtRowHeight->SetValue(s.RowHeight);
    ChkPrintDate->SetChecked(s.ShowPrintDate);
    ChkPageNumber->SetChecked(s.ShowPageNumber);
    ChkSeparator->SetChecked(s.PrintSeparator);
    ChkFontFit->SetChecked(s.FontFit);
    ChkWrapText->SetChecked(s.WrapText);
    ChkNoZero->SetChecked(s.NoZeroValues);
    ChkThousands->SetChecked(s.ThousandsSeparator);
}

void TWagePrintSetFrame::SaveInfo(platform::TKWReportPrinter& printer) {
    auto* wage = dynamic_cast<TK8GzWagePrinter*>(&printer);
    if (!wage || !CmbPaperType) return;
    auto& s = wage->Settings;
    // With no entry selected the printer keeps its paper type.
    if (CmbPaperType->ItemIndex() >= 0) s.PaperType = std::any_cast<int32_t>(CmbPaperType->SelectedObject());
    // The stored value counts from 1: 纵向 at index 0 becomes 1, 横向 at index 1 becomes 2.
    s.Orientation = CmbOrientation->ItemIndex() + 1;
    s.WageColCount = Clamp(*EdtWageColCount);
    s.TopMargin = Clamp(*EdtTopMargin);
    s.BottomMargin = Clamp(*EdtBottomMargin);
    s.PaperHeight = Clamp(*EdtPaperHeight);
    s.RowHeight = Clamp(*EdtRowHeight);
    s.ShowPrintDate = ChkPrintDate->Checked();
    s.ShowPageNumber = ChkPageNumber->Checked();
    s.PrintSeparator = ChkSeparator->Checked();
    s.FontFit = ChkFontFit->Checked();
    s.WrapText = ChkWrapText->Checked();
    s.NoZeroValues = ChkNoZero->Checked();
    s.ThousandsSeparator = ChkThousands->Checked();
    // Called after the last field is written, so the printer reacts to the complete set.
    wage->SettingsChanged();
}

}  // namespace payroll_client
