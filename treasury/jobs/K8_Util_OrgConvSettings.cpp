#include "K8_Util_OrgConvSettings.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"

namespace treasury_jobs {

int StrToInt(const std::string& text) { return platform::LeadingDigitsToInt(text); }

namespace {

bool IsSeparator(char c) { return c == ',' || c == '-' || c == '<'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The ids of a relation's pieces; false when a piece is no number.
bool TryPieceIDs(const std::vector<std::string>& parts, std::vector<int32_t>& ids) {
    ids.clear();
    for (const std::string& part : parts) {
        try {
            ids.push_back(StrToInt(part));
        } catch (const platform::EConvertError&) {
            return false;
        }
    }
    return true;
}

}  // namespace

// ---- the lines ------------------------------------------------------------------------

const std::string& TOrgConvList::Strings(int index) const {
    if (index < 0 || index >= Count())
        throw platform::EQELException(platform::Format("列表索引越界（%d）。", {index}));
    return lines_[size_t(index)];
}

void TOrgConvList::Delete(int index) {
    Strings(index);  // range check
    lines_.erase(lines_.begin() + index);
}

std::string TOrgConvList::Text() const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TOrgConvList::SetText(std::string_view text) {
    lines_.clear();
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        lines_.emplace_back(text.substr(i, end - i));
        if (end < text.size() && text[end] == '\r') ++end;
        if (end < text.size() && text[end] == '\n') ++end;
        i = end;
    }
    Changed();
}

void TOrgConvList::Clear() {
    lines_.clear();
    Changed();
}

void TOrgConvList::Changed() {
    if (OnChange) OnChange(*this);
}

// ---- relations ----------------------------------------------------------------------------

bool TOrgConvList::ParseConv(std::string_view line, std::vector<std::string>& parts) {
    parts.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        size_t end = i;
        while (end < line.size() && !IsSeparator(line[end])) ++end;
        if (end > i) parts.emplace_back(line.substr(i, end - i));
        i = end + 1;
    }
    return parts.size() > 1;
}

std::string TOrgConvList::BuildConv(const std::vector<std::string>& parts) {
    if (parts.size() < 2) return {};
    std::string sources;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (i > 1) sources += ',';
        sources += platform::Trim(parts[i]);
    }
    const std::string target = platform::Trim(parts[0]);
    if (sources.empty() || target.empty()) return {};
    return target + " <- " + sources;
}

bool TOrgConvList::AddItem(const std::vector<std::string>& parts) {
    std::string line = BuildConv(parts);
    if (line.empty() || parts.size() < 2) return false;
    lines_.push_back(std::move(line));
    bool valid = false;
    try {
        valid = Validate(false);
    } catch (...) {
        lines_.pop_back();
        throw;
    }
    if (!valid) {
        lines_.pop_back();
        return false;
    }
    Changed();
    return true;
}

bool TOrgConvList::ModifyItem(const std::vector<std::string>& parts) {
    std::string line = BuildConv(parts);
    if (current_ < 0 || current_ >= Count() || line.empty() || parts.size() < 2) return false;
    std::string old = std::exchange(lines_[size_t(current_)], std::move(line));
    bool valid = false;
    try {
        valid = Validate(false);
    } catch (...) {
        lines_[size_t(current_)] = std::move(old);
        throw;
    }
    if (!valid) {
        lines_[size_t(current_)] = std::move(old);
        return false;
    }
    Changed();
    return true;
}

bool TOrgConvList::DelelteItem() {
    if (current_ < 0 || current_ >= Count()) return false;
    lines_.erase(lines_.begin() + current_);
    Changed();
    return true;
}

bool TOrgConvList::Locate(int index) {
    if (index < 0 || index >= Count()) return false;
    current_ = index;
    return true;
}

std::string TOrgConvList::GetOrgNameByID(int32_t id) const {
    auto it = std::find(OrgIDs.begin(), OrgIDs.end(), id);
    if (it == OrgIDs.end()) return {};
    size_t pos = size_t(it - OrgIDs.begin());
    return pos < OrgNames.size() ? OrgNames[pos] : std::string();
}

std::string TOrgConvList::GetConvDesc(int index) const {
    if (index < 0 || index >= Count()) return {};
    std::vector<std::string> parts;
    std::vector<int32_t> ids;
    if (!ParseConv(lines_[size_t(index)], parts) || !TryPieceIDs(parts, ids)) return {};
    if (GetOrgNameByID(ids[1]).empty()) return {};
    std::string sources;
    for (size_t i = 1; i < ids.size(); ++i) {
        if (i > 1) sources += ',';
        sources += GetOrgNameByID(ids[i]);
    }
    return GetOrgNameByID(ids[0]) + " <- " + sources;
}

int TOrgConvList::FindByOrgID(int32_t id) const {
    std::vector<std::string> parts;
    std::vector<int32_t> ids;
    for (int i = 0; i < Count(); ++i) {
        ParseConv(lines_[size_t(i)], parts);
        if (parts.empty()) continue;
        if (TryPieceIDs({parts[0]}, ids) && ids[0] == id) return i;
    }
    return -1;
}

bool TOrgConvList::Validate(bool repair) {
    std::set<int32_t> seen;
    std::vector<int> marked;
    std::vector<std::string> parts;
    for (int i = 0; i < Count(); ++i) {
        if (!ParseConv(lines_[size_t(i)], parts)) {
            if (!repair) {
                lastError_ = platform::Format("第%d条数据解析错误！", {i});
                return false;
            }
            marked.push_back(i);
            continue;
        }
        // In repair mode the ids of a relation count as seen only when the
        // relation is kept, so a removed relation never costs a later one.
        std::set<int32_t> own;
        bool faulty = false;
        for (const std::string& part : parts) {
            int32_t id = 0;
            try {
                id = StrToInt(part);
            } catch (const platform::EConvertError&) {
                if (!repair) throw;
                faulty = true;
                continue;
            }
            if (std::find(OrgIDs.begin(), OrgIDs.end(), id) == OrgIDs.end()) {
                if (!repair) {
                    lastError_ = platform::Format("单位[OrgID = %d]不存在！", {id});
                    return false;
                }
                faulty = true;
            } else if (seen.count(id) || own.count(id)) {
                if (!repair) {
                    lastError_ = platform::Format("单位[%s]已经存在于别的关系中！", {GetOrgNameByID(id)});
                    return false;
                }
                faulty = true;
            }
            own.insert(id);
        }
        if (faulty)
            marked.push_back(i);
        else
            seen.insert(own.begin(), own.end());
    }
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) lines_.erase(lines_.begin() + *it);
    return true;
}

}  // namespace treasury_jobs
