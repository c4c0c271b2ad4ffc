// The font chooser: a modal window ("字体") in which the user picks a
// font's name, size and style. Like the file choosers it reaches the user
// through the user-interaction interface (the window is acted on as any
// modal window: tests fill it through the scripted user, the shell's user
// fills its controls and presses "确定").
//
//     platform::TFontDialog dialog;
//     dialog.Font = grid.Font;
//     if (dialog.Execute()) grid.Font = dialog.Font;
#pragma once

#include "platform/screens/controls.h"
#include "platform/screens/font.h"
#include "platform/screens/frames.h"

namespace platform {

// The window the chooser shows (name "TFontDialogForm").
class TFontDialogForm : public TForm {
public:
    TFontDialogForm();

    TLabel LblName{this, "LblName", "字体："};
    TComboBox CmbName{this, "CmbName"};
    TLabel LblSize{this, "LblSize", "字号："};
    TEdit EdtSize{this, "EdtSize"};
    TCheckBox ChkBold{this, "ChkBold", "粗体"};
    TCheckBox ChkItalic{this, "ChkItalic", "斜体"};
    TCheckBox ChkUnderline{this, "ChkUnderline", "下划线"};
    TButton BtnOK{this, "BtnOK", "确定"};
    TButton BtnCancel{this, "BtnCancel", "取消"};

    void LoadFont(const TFont& font);
    // The font the controls hold; raises the message exception "字号必须是
    // 1 到 400 之间的整数。" for a size that is no such number and
    // "请选择字体。" for an empty name.
    TFont ReadFont() const;
};

class TFontDialog {
public:
    TFont Font;
    // Asks the user; true when a font was chosen (Font then holds it).
    bool Execute();
};

}  // namespace platform
