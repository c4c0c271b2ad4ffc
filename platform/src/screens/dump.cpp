// Text dumps of controls: what a person would see, as lines.
#include <algorithm>
#include <cctype>

#include "platform/screens/controls.h"
#include "screens/screens_internal.h"

namespace platform {
namespace screens {

namespace {

// Decodes one UTF-8 character at s[i]; advances i. Malformed bytes count as one character each.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + size_t(len) > s.size()) len = 1;
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((cc & 0xC0) != 0x80) {
            len = 1;
            cp = c;
            break;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += size_t(len);
    return cp;
}

bool IsWide(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '"')
            out += "\\\"";
        else
            out += c;
    }
    return out + "\"";
}

// Whether a caption is signs alone (">", "<<", "∧"): no letter, digit or
// ideograph a person reads it by.
bool CaptionIsSigns(std::string_view caption) {
    bool any = false;
    for (size_t i = 0; i < caption.size();) {
        const uint32_t cp = NextCodePoint(caption, i);
        if (cp == ' ') continue;
        const bool sign = cp < 0x80 ? !std::isalnum(static_cast<unsigned char>(cp)) : cp >= 0x2000 && cp < 0x2C00;
        if (!sign) return false;
        any = true;
    }
    return any;
}

void DumpControl(const TControl& c, int depth, std::vector<std::string>& lines) {
    std::string indent(size_t(depth) * 2, ' ');
    std::string line = indent + c.Kind() + " " + (c.Name.empty() ? "-" : c.Name);
    if (!c.Caption().empty()) line += " " + Quote(c.Caption());
    // A sign for a caption (or no caption and no label) is read by the
    // control's hint, which names the control too.
    if (!c.Hint.empty() &&
        (CaptionIsSigns(c.Caption()) ||
         (c.Caption().empty() && (dynamic_cast<const TButton*>(&c) || ControlTitle(c) == c.Name))))
        line += " 提示" + Quote(c.Hint);
    // A value of several lines (a memo's text) is printed a line under
    // another, as it shows, not with its line breaks as \r\n.
    std::vector<std::string> valueLines;
    if (c.HasValue()) {
        const std::string value = c.ValueText();
        if (value.find('\n') == std::string::npos) {
            line += " = " + Quote(value);
        } else {
            line += " =";
            size_t from = 0;
            for (;;) {
                const size_t at = value.find('\n', from);
                std::string part = value.substr(from, at == std::string::npos ? std::string::npos : at - from);
                if (!part.empty() && part.back() == '\r') part.pop_back();
                valueLines.push_back(std::move(part));
                if (at == std::string::npos) break;
                from = at + 1;
            }
        }
    }
    std::string facts = c.DumpFacts();
    if (!facts.empty()) line += " (" + facts + ")";
    if (!c.Visible()) line += " [hidden]";
    if (!c.Enabled()) line += " [disabled]";
    lines.push_back(line);
    for (const auto& v : valueLines) lines.push_back(indent + "  : " + v);
    // What a person cannot see is named, not shown: a hidden control's
    // contents (a hidden grid of thousands of rows) stay out of the print.
    if (!c.Visible()) return;
    std::vector<std::string> details;
    c.DumpDetails(details);
    for (auto& d : details) lines.push_back(indent + "  | " + d);
    for (TControl* child : c.Controls()) DumpControl(*child, depth + 1, lines);
}

}  // namespace

size_t DisplayWidth(std::string_view utf8) {
    size_t w = 0;
    for (size_t i = 0; i < utf8.size();) w += IsWide(NextCodePoint(utf8, i)) ? 2 : 1;
    return w;
}

std::vector<std::string> FormatTable(const std::vector<std::vector<std::string>>& rows, const std::string& indent) {
    std::vector<size_t> widths;
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) {
            if (widths.size() <= i) widths.push_back(0);
            widths[i] = std::max(widths[i], DisplayWidth(row[i]));
        }
    std::vector<std::string> out;
    for (const auto& row : rows) {
        std::string line = indent;
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) line += " | ";
            line += row[i];
            if (i + 1 < row.size()) line.append(widths[i] - DisplayWidth(row[i]), ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace screens

std::string TControl::Dump() const {
    std::vector<std::string> lines;
    screens::DumpControl(*this, 0, lines);
    std::vector<TActionList*> lists = ActionLists();
    for (TActionList* list : lists) {
        lines.push_back("Actions " + list->Name + ":");
        for (TAction* a : list->Actions()) {
            std::string line = "  " + a->Name + " " + screens::Quote(a->Caption());
            if (a->ShortCut()) line += " [" + ShortCutToText(a->ShortCut()) + "]";
            line += a->Enabled() ? " enabled" : " disabled";
            if (a->Checked()) line += " checked";
            if (!a->Visible()) line += " [hidden]";
            lines.push_back(line);
        }
    }
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace platform
