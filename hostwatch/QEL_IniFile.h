// The configuration file as an in-memory INI object: sections in file order,
// each with its name=value lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hostwatch {

class TQELMemIniFile {
public:
    // Reads text (UTF-8, lines ended by CR, LF or CR LF). Lines are trimmed;
    // empty lines and lines starting with ";" are skipped; "[name]" starts a
    // section (the name trimmed); other lines before the first section are
    // ignored. Blanks around the "=" of a key line are dropped. When a name
    // repeats (ignoring case) the first section is the one that counts.
    // Lines that cannot be read are skipped; with problems given, each adds
    // a text naming its line number and what was done with it.
    explicit TQELMemIniFile(std::string_view text, std::vector<std::string>* problems = nullptr);

    struct TSection {
        std::string Name;
        std::vector<std::string> Lines;  // name=value
        int Line = 0;                    // of the "[name]" line, from 1
        std::vector<int> LineNumbers;    // of each of Lines
    };

    const std::vector<TSection>& Sections() const { return FSections; }
    // The lines of the section with that name (ignoring case), or null.
    const std::vector<std::string>* ReadSectionValues(std::string_view name) const;

private:
    std::vector<TSection> FSections;
};

}  // namespace hostwatch
