// The clipboard's text, one for the process: the shell's paste command and
// the tests put text there; screens read it.
//
//     platform::SetClipboardText("1001\t5\t12.5\r\n");
//     if (!platform::ClipboardText().empty()) ...
#pragma once

#include <string>

namespace platform {

// "" when the clipboard holds no text.
std::string ClipboardText();
void SetClipboardText(std::string text);

}  // namespace platform
