// Rights by the names a person reads, and the naming of refused rights.
#include "platform/rightskit/rightnames.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/rightskit/menurights.h"
#include "platform/screens/frames.h"

namespace platform::rightskit {

namespace {

// The screen (its menu entry) and the function each right guards: every
// right the modules check by number beyond the menu entries (those are
// named by their captions).
const std::vector<std::pair<int64_t, std::string>> kRightNames = {
    {0x30103, "组织机构·新增"},
    {0x30105, "组织机构·保存"},
    {0x30107, "组织机构·删除"},
    {0x30317, "组织机构·下发"},
    {0x30319, "组织机构·接收"},
    {0x30321, "组织机构·数据上报"},
    {0x30323, "组织机构·数据接收"},
    // Personnel: the files, the batch window and the contracts.
    {0x30325, "人事档案信息·增加"},
    {0x30327, "人事档案信息·修改"},
    {0x30329, "人事档案信息·删除"},
    {0x30331, "批处理·新增"},
    {0x30333, "批处理·列调"},
    {0x30335, "批处理·删除"},
    {0x30403, "合同管理·增加"},
    {0x30405, "合同管理·修改"},
    {0x30407, "合同管理·删除"},
    // Payroll.
    {13344, "工资发放·确认"},
    // Fixed assets: each bill's 确认 (and its voucher list's), the bills' 配置.
    {0x2215, "卡片建立·确认"},
    {0x2225, "资产变动·确认"},
    {0x2227, "批量变动·确认"},
    {0x2235, "资产减少·确认"},
    {0x2245, "计提折旧·确认"},
    {0x2255, "卡片拆分·确认"},
    {0x2265, "工作量录入·确认"},
    {0x2271, "设备更换·确认"},
    {0x2273, "资产盘点·确认"},
    {0x2275, "资产盘盈·确认"},
    {0x2277, "资产盘亏·确认"},
    {0x2279, "资产调拨·确认"},
    {0x2281, "暂估调整·确认"},
    {0x2283, "资产报废·确认"},
    {0x2285, "资产转让·确认"},
    {0x2287, "计提减值准备·确认"},
    {0x2289, "资产评估·确认"},
    {0x2292, "资产维修·确认"},
    {0x2294, "资产出租·确认"},
    {0x2296, "资产借出·确认"},
    {0x2298, "资产投资·确认"},
    {0x2299, "资产处置申报·确认"},
    {0x2269, "非转经申报·确认"},
    {0x2266, "资产出租出借合同·确认"},
    {0x2267, "非转经执行·确认"},
    {0x2268, "资产处置执行·确认"},
    {9728, "资产单据·配置"},
    // Project funds: each bill's 确认 and 审批, and the screens' own.
    {0x7152, "项目概算·确认"},
    {0x7154, "项目预算·确认"},
    {0x7158, "上级拨款·确认"},
    {0x7162, "预算拨付·确认"},
    {0x7164, "投资计划·确认"},
    {0x7172, "项目评审·确认"},
    {0x7174, "合同评审·确认"},
    {0x7176, "进度款审批·确认"},
    {0x7178, "指标录入·确认"},
    {0x7188, "指标下发·确认"},
    {0x7202, "项目总投资·确认"},
    {0x7204, "项目投资计划·确认"},
    {0x7205, "项目投资计划·审批"},
    {0x7207, "用款申请·确认"},
    {0x7208, "用款申请·审批"},
    {0x7220, "用款申请·金额批复"},
    {0x7210, "用款自筹情况·确认"},
    {0x7211, "用款自筹情况·审批"},
    {0x7213, "资金使用情况·确认"},
    {0x7214, "资金使用情况·审批"},
    {0x7216, "工程进度情况·确认"},
    {0x7217, "工程进度情况·审批"},
    {0x7219, "项目评审（资金管理）·确认"},
    {0x7030, "基建项目·金额控制设置"},
    {0x7033, "指标项目·项目属性"},
    // Budgets and payments.
    {18437, "预算汇总·导出"},
    {18438, "数据导出·选定"},
    {18465, "预算项目·导出"},
    {20483, "批次结转·预算结转"},
    {20484, "批次结转·资金年度结转"},
    {20485, "批次结转·结余结转"},
    {20491, "自有资金年结·反年结"},
};

// The catalogue's menu rights: 0x40000000 to 0x4FFFFFFF.
constexpr int64_t kCatalogueRightBase = 0x40000000;
constexpr int64_t kCatalogueRightMask = 0x0FFFFFFF;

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

int64_t CatalogueMenuRight(std::string_view caption) {
    // FNV-1a of the caption's UTF-8 bytes, kept within the catalogue's range.
    uint32_t hash = 2166136261u;
    for (const unsigned char c : caption) {
        hash ^= c;
        hash *= 16777619u;
    }
    return kCatalogueRightBase | int64_t(hash & kCatalogueRightMask);
}

bool IsCatalogueMenuRight(int64_t right) {
    return right >= kCatalogueRightBase && right <= (kCatalogueRightBase | kCatalogueRightMask);
}

int64_t MenuEntryRight(const TQELUINvgtInfoRec& entry, const std::vector<TQELUINvgtRegFilterAtom::Entry>& all) {
    if (entry.RightID != 0) return entry.RightID;
    for (const auto& other : all)
        if (other.Info.RightID != 0 && other.Info.Caption == entry.Caption) return other.Info.RightID;
    return CatalogueMenuRight(entry.Caption);
}

void CheckMenuRight(int64_t right, const std::string& caption) {
    TK8UIContext* ctx = FindCurrentUIContext();
    if (right == 0 || !ctx || !ctx->IsLoggedIn() || ctx->HasResourceRight(right)) return;
    std::string name = RightName(right);
    // A menu entry's right without a name of its own (the catalogue's, or
    // one whose caption another module's entry also carries) is named by
    // the entry's caption, as a person reads it in the menu.
    if (name.empty()) name = caption;
    const std::string named = name.empty() ? "（编号 " + std::to_string(right) + "）" : "“" + name + "”";
    throw EQELException("没有权限" + named + "，不能打开" + (name == caption || caption.empty() ? "" : "“" + caption + "”") +
                        "；请系统管理员授予这项权限。");
}

void CheckMenuRightOf(const std::function<bool(const TQELUINvgtInfoRec&)>& opens) {
    TK8UIContext* ctx = FindCurrentUIContext();
    if (!ctx || !ctx->IsLoggedIn()) return;
    std::optional<TQELUINvgtRegFilterAtom::Entry> refused;
    for (const auto& entry : CollectNavigation()) {
        if (!opens(entry.Info)) continue;
        if (entry.Right == 0 || ctx->HasResourceRight(entry.Right)) return;
        if (!refused) refused = entry;
    }
    if (refused) CheckMenuRight(refused->Right, refused->Info.Caption);
}

}  // namespace platform::rightskit
