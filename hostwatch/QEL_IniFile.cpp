/*
 * Parses the whole text once, in the constructor, and afterwards only answers lookups. A line goes
 * to the section opened last, unless that heading was refused, in which case its lines are passed
 * over until the next usable heading. The parser uses the public lookup to detect repeated names,
 * so both follow the same rule for comparing them.
 */
#include "QEL_IniFile.h"

#include "QEL_TextUtil.h"

namespace hostwatch {

TQELMemIniFile::TQELMemIniFile(std::string_view text, std::vector<std::string>* problems) {
    TSection* current = nullptr;
    bool skipping = false;  // inside a repeated section
    size_t pos = 0;
    int number = 0;
    auto problem = [&](std::string_view line, const char* what) {
        if (problems) problems->push_back("第 " + std::to_string(number) + " 行“" + std::string(line) + "”" + what);
    };
    while (pos <= text.size()) {
        ++number;
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        // CR LF counts as one line end, so the reported numbers match those an editor shows.
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        if (line.empty() || line.front() == ';') {
            if (end == text.size()) break;
            continue;
        }
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            std::string name(Trim(line.substr(1, line.size() - 2)));
            skipping = ReadSectionValues(name) != nullptr;
            if (!skipping) {
                FSections.push_back({std::move(name), {}, number, {}});
                // push_back may move the sections in memory, so the pointer is taken anew after
                // each one.
                current = &FSections.back();
            } else {
                problem(line, "：节名重复，按前面的节，这一节已忽略");
            }
        } else if (line.front() == '[') {
            skipping = true;  // its lines belong to no section that can be named
            problem(line, "：节名没有结束的“]”，这一节已忽略");
        } else if (current && !skipping) {
            // The first "=" splits the line, so a value may hold more of them: "a = b=c" is stored
            // as "a=b=c". A line without one is kept whole.
            size_t eq = line.find('=');
            if (eq == std::string_view::npos)
                current->Lines.emplace_back(line);
            else
                current->Lines.push_back(std::string(Trim(line.substr(0, eq))) + "=" +
                                         std::string(Trim(line.substr(eq + 1))));
            // Added for both forms of line, which keeps LineNumbers parallel to Lines.
            current->LineNumbers.push_back(number);
        } else if (!current) {
            // Reached only until a first section is accepted; later lines under a refused heading
            // go unreported, as the heading already was.
            problem(line, "：不在任何节内，已忽略");
        }
        if (end == text.size()) break;
    }
}

const std::vector<std::string>* TQELMemIniFile::ReadSectionValues(std::string_view name) const {
    // The pointer returned leads into FSections, so it is valid no longer than this object.
    for (const auto& s : FSections)
        if (SameText(s.Name, name)) return &s.Lines;
    return nullptr;
}

}  // namespace hostwatch
