/*
 * Shows a titled, read-only text report in a modal dialog; ShowReportInfo fills a local form and
 * returns once that form is closed.
 */
#include "k8_xjll_infofrom.h"

namespace cashflow_client {

TForm_xjllinfo::TForm_xjllinfo() : TForm(nullptr, "Form_xjllinfo", "现金流量检测报告") {
    BorderStyle = bsDialog;
    TitleEdit.ReadOnly = true;
    InfoMemo.ReadOnly = true;
    CloseButton.ModalResult = 1;
}

void ShowReportInfo(const std::string& title, const std::vector<std::string>& lines) {
    TForm_xjllinfo form;
    form.TitleEdit.SetText(title);
    form.InfoMemo.SetLines(lines);
    form.ShowModal();
}

}  // namespace cashflow_client
