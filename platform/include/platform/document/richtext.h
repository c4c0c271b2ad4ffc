// Stored rich texts (RTF, as the rich-text edit control saves them) turned
// into plain text, as the control shows it:
//   - paragraphs (\par) and line breaks (\line) end lines with "\r\n"; the
//     last paragraph mark of the text adds no line of its own;
//   - \tab gives a tab; \'hh bytes are read in the Chinese code page (GBK);
//     \uN gives the character N and skips the \ucN (default 1) characters
//     of its stand-in; \\ \{ \} give the character;
//   - destinations that hold no text are skipped: font, colour and style
//     tables, information, pictures, headers and footers, and every group
//     marked \*.
// A text that is not rich text (does not begin with "{\rtf") is answered as
// it is. Broken rich text gives what can be read of it, never an error.
#pragma once

#include <string>
#include <string_view>

namespace platform::sharedclient {

std::string RichTextToPlain(std::string_view rtf);

}  // namespace platform::sharedclient
