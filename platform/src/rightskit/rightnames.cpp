// Rights by the names a person reads, and the naming of refused rights.
#include "platform/rightskit/rightnames.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <utility>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/screens/frames.h"

namespace platform::rightskit {

namespace {

// The screen (its menu entry) and the function each right guards.
const std::vector<std::pair<int64_t, std::string>> kRightNames = {
    {0x30103, "组织机构·新增"},
    {0x30105, "组织机构·保存"},
    {0x30107, "组织机构·删除"},
    {0x30317, "组织机构·下发"},
    {0x30319, "组织机构·接收"},
    {0x30321, "组织机构·数据上报"},
    {0x30323, "组织机构·数据接收"},
    {13344, "工资发放·确认"},
};

struct TRightsStep {
    std::string Doing;  // the window and function of the step
    int64_t Right = -1;
};

thread_local TRightsStep t_rightsStep;

bool ParseRightNumber(std::string_view text, int64_t& value) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

std::mutex g_rightSourceLock;
TRightNameSource g_rightSource;

}  // namespace

void SetRightNameSource(TRightNameSource source) {
    std::lock_guard lock(g_rightSourceLock);
    g_rightSource = std::move(source);
}

std::vector<std::pair<int64_t, std::string>> NamedRights() {
    std::vector<std::pair<int64_t, std::string>> all = kRightNames;
    TRightNameSource source;
    {
        std::lock_guard lock(g_rightSourceLock);
        source = g_rightSource;
    }
    if (!source) return all;
    for (auto& entry : source()) {
        if (entry.first <= 0 || entry.second.empty()) continue;
        const bool known = std::any_of(all.begin(), all.end(), [&entry](const auto& r) {
            return r.first == entry.first || r.second == entry.second;
        });
        if (!known) all.push_back(std::move(entry));
    }
    return all;
}

std::string RightName(int64_t right) {
    for (const auto& [id, name] : NamedRights())
        if (id == right) return name;
    return {};
}

int64_t FindRight(std::string_view nameOrNumber) {
    const std::string text = Trim(std::string(nameOrNumber));
    const auto named = NamedRights();
    for (const auto& [id, name] : named)
        if (name == text) return id;
    // "组织机构 新增" or "组织机构.新增" name the same right.
    for (const auto& [id, name] : named) {
        std::string spaced = name;
        const size_t dot = spaced.find("·");
        if (dot == std::string::npos) continue;
        for (const char* sep : {" ", ".", "/", "-"})
            if (text == spaced.substr(0, dot) + sep + spaced.substr(dot + std::string("·").size())) return id;
    }
    int64_t value = 0;
    if (ParseRightNumber(text, value)) return value;
    std::string names;
    for (const auto& [id, name] : named)
        if (!text.empty() && name.find(text) != std::string::npos) names += (names.empty() ? "" : "、") + name;
    throw EQELException("没有名为“" + text + "”的权限" +
                        (names.empty() ? std::string("；k8shell users rights 列出各项权限。") : "；是不是：" + names + "？"));
}

std::string RightText(int64_t right) {
    const std::string name = RightName(right);
    return name.empty() ? "编号 " + std::to_string(right) : name;
}

void NoteRefusedRight(int64_t right) {
    // Only what a person's step asked: a check outside one tells no one.
    if (t_rightsStep.Right < 0 && InUserStep()) t_rightsStep.Right = right;
}

void BeginRightsStep() {
    t_rightsStep.Doing.clear();
    t_rightsStep.Right = -1;
}

void NameRightsStep(const std::string& window, const std::string& function) {
    if (!t_rightsStep.Doing.empty()) return;
    // The caption as a person reads it: no accelerator ("下一步(&N)" is 下一步).
    std::string caption = function;
    if (const size_t open = caption.find("(&"); open != std::string::npos) caption.erase(open);
    caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
    caption = Trim(caption);
    if (caption.empty()) return;
    t_rightsStep.Doing = window.empty() || window == caption ? caption : window + "·" + caption;
}

std::string NameRefusedRight(const std::string& text) {
    if (t_rightsStep.Right < 0 || text.find("权限") == std::string::npos) return text;
    const int64_t right = std::exchange(t_rightsStep.Right, -1);  // told once
    const std::string name = RightName(right);
    if (!name.empty() && text.find(name) != std::string::npos) return text;
    if (!name.empty()) return text + "（缺少权限“" + name + "”）";
    if (!t_rightsStep.Doing.empty())
        return text + "（缺少“" + t_rightsStep.Doing + "”的权限，编号 " + std::to_string(right) + "）";
    return text + "（缺少权限，编号 " + std::to_string(right) + "）";
}

}  // namespace platform::rightskit
