/*
 * Lets a person edit a font in a modal window. Execute loads Font into the controls, shows the
 * form and reads the controls back on OK; with another result Font stays as it was. ReadFont also
 * checks the input, and runs twice: when OK is clicked and again after the window has closed.
 */
#include "platform/screens/fontdialog.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/screens/msgbox.h"

namespace platform {

namespace {
const char* const kFontNames[] = {"宋体", "黑体", "楷体", "仿宋", "微软雅黑", "Arial", "Courier New", "Times New Roman"};
}

TFontDialogForm::TFontDialogForm() : TForm(nullptr, "TFontDialogForm", "字体") {
    BorderStyle = bsDialog;
    for (const char* name : kFontNames) CmbName.AddItem(name);
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    BtnCancel.ModalResult = mrCancel;
    // The result is set only after ReadFont succeeds: a result closes the window, and bad input
    // must leave it open for correction.
    BtnOK.OnClick = [this](TComponent&) {
        try {
            ReadFont();
        } catch (const EQELException& e) {
            ShowException(e);
            return;
        }
        SetModalResult(mrOk);
    };
}

void TFontDialogForm::LoadFont(const TFont& font) {
    CmbName.SetText(font.Name);
    EdtSize.SetText(std::to_string(font.Size));
    ChkBold.SetChecked(font.Bold);
    ChkItalic.SetChecked(font.Italic);
    ChkUnderline.SetChecked(font.Underline);
}

TFont TFontDialogForm::ReadFont() const {
    TFont font;
    font.Name = Trim(CmbName.Text());
    if (font.Name.empty()) throw EQELException("请选择字体。");
    // Text that is not a number becomes 0, which the range check below refuses.
    font.Size = StrToIntDef(Trim(EdtSize.Text()), 0);
    if (font.Size < 1 || font.Size > 400) throw EQELException("字号必须是 1 到 400 之间的整数。");
    font.Bold = ChkBold.Checked();
    font.Italic = ChkItalic.Checked();
    font.Underline = ChkUnderline.Checked();
    return font;
}

bool TFontDialog::Execute() {
    TFontDialogForm form;
    form.LoadFont(Font);
    if (form.ShowModal() != mrOk) return false;
    Font = form.ReadFont();
    return true;
}

}  // namespace platform
