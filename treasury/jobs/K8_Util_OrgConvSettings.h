// The organisation merge list: which organisation units of one budget year
// are reported under another unit. One line is one relation:
//
//     <target id> <- <source id>,<source id>,...
//
// (organisation row ids in decimal, the target first). The module settings
// screen keeps one list per kind of merge, edits it with the operations
// below, validates it and stores its text under the module options
// "YBYSOrgConv" and "JJOrgConv".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace treasury_jobs {

// Integer of the leading decimal digits of the trimmed text ("12 " -> 12,
// "7abc" -> 7). A text that starts with no digit raises
// platform::EConvertError ("'abc' is not a valid integer value").
int StrToInt(const std::string& text);

class TOrgConvList;

// Fired after every successful change of the list.
using TDataChangeEvent = std::function<void(TOrgConvList& sender)>;

// Identifier of the settings-frame interface of the module settings screen.
inline constexpr const char* IID_ISetttinsFrame = "{AE14928F-1514-4F8F-841F-7554034C2763}";

// A settings frame that applies and saves its settings.
class ISetttinsFrame {
public:
    virtual ~ISetttinsFrame() = default;
    // True when the settings were applied and saved.
    virtual bool SaveSettings() = 0;
};

class TOrgConvList {
public:
    TOrgConvList() = default;
    TOrgConvList(const TOrgConvList&) = delete;
    TOrgConvList& operator=(const TOrgConvList&) = delete;

    // ---- the lines (a string list) ----------------------------------------------
    int Count() const { return int(lines_.size()); }
    // The line at index; raises EQELException when out of range.
    const std::string& Strings(int index) const;
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    // Removes the line at index; raises EQELException when out of range.
    void Delete(int index);
    // Every line followed by a line break ("\r\n").
    std::string Text() const;
    // Replaces the lines by those of text (split at CR LF, LF or CR), then
    // fires the change event.
    void SetText(std::string_view text);
    // Removes every line, then fires the change event.
    void Clear();

    // ---- the units known to the list (filled by the owner before validation) ----
    std::vector<int32_t> OrgIDs;
    std::vector<std::string> OrgNames;  // same length and order as OrgIDs

    // The message of the last failed check-mode validation.
    const std::string& LastError() const { return lastError_; }
    // The relation DelelteItem and ModifyItem act on (set by Locate).
    int CurrentIndex() const { return current_; }

    TDataChangeEvent OnChange;

    // ---- relations -----------------------------------------------------------------

    // Fills parts with the line's pieces (split at ",", "-" and "<"; blanks
    // and tabs before each piece skipped; empty pieces dropped); true when
    // there are more than one.
    static bool ParseConv(std::string_view line, std::vector<std::string>& parts);
    // "target <- source,source" from the items (target first; trimmed);
    // empty unless there are at least two items, the sources give a
    // non-empty text and the target is not empty.
    static std::string BuildConv(const std::vector<std::string>& parts);

    // Appends the relation built from parts and keeps it when the list then
    // validates (check mode); answers whether it was kept. A text that is no
    // number raises the conversion error, the list unchanged.
    bool AddItem(const std::vector<std::string>& parts);
    // Replaces the current relation likewise, putting the old text back when
    // the list does not validate.
    bool ModifyItem(const std::vector<std::string>& parts);
    // Removes the current relation; answers whether there was one.
    bool DelelteItem();
    // Makes index current when 0 <= index < Count().
    bool Locate(int index);

    // The name at the position of id among OrgIDs; "" when unknown.
    std::string GetOrgNameByID(int32_t id) const;
    // "target name <- source name,source name" of the relation at index;
    // "" for an index out of range, a line that does not parse (or holds a
    // piece that is no number), or a first source without a name.
    std::string GetConvDesc(int index) const;
    // Index of the first relation whose target is id; -1 when none.
    int FindByOrgID(int32_t id) const;

    // Check mode (repair false): stops at the first faulty relation, keeps
    // its message in LastError() and answers false; a piece that is no
    // number raises the conversion error. Repair mode: deletes every faulty
    // relation (also one with a piece that is no number) and answers true.
    bool Validate(bool repair);

private:
    void Changed();

    std::vector<std::string> lines_;
    int current_ = -1;
    std::string lastError_;
};

}  // namespace treasury_jobs
