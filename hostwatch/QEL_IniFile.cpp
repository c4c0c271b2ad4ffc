#include "QEL_IniFile.h"

#include "QEL_TextUtil.h"

namespace hostwatch {

TQELMemIniFile::TQELMemIniFile(std::string_view text) {
    TSection* current = nullptr;
    bool skipping = false;  // inside a repeated section
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        if (line.empty() || line.front() == ';') {
            if (end == text.size()) break;
            continue;
        }
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            std::string name(Trim(line.substr(1, line.size() - 2)));
            skipping = ReadSectionValues(name) != nullptr;
            if (!skipping) {
                FSections.push_back({std::move(name), {}});
                current = &FSections.back();
            }
        } else if (current && !skipping) {
            size_t eq = line.find('=');
            if (eq == std::string_view::npos)
                current->Lines.emplace_back(line);
            else
                current->Lines.push_back(std::string(Trim(line.substr(0, eq))) + "=" +
                                         std::string(Trim(line.substr(eq + 1))));
        }
        if (end == text.size()) break;
    }
}

const std::vector<std::string>* TQELMemIniFile::ReadSectionValues(std::string_view name) const {
    for (const auto& s : FSections)
        if (SameText(s.Name, name)) return &s.Lines;
    return nullptr;
}

}  // namespace hostwatch
