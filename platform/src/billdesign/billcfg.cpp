/*
 * Holds a bill form's configuration: which source columns feed which target columns, filter lines
 * on source rows, and resource IDs per button. LoadBillCfg and SaveBillCfg move it from and to the
 * application option store. Callers name the target tables through BuildDestTblbCfgItems;
 * CfgIsValided then checks mappings against them, and FillCacheItem copies only the mappings that
 * pass. The filter text is parsed afresh each time CheckCacheItemByFilter runs.
 */
#include "platform/billdesign/billcfg.h"

#include <algorithm>

#include "platform/billdesign/billdata.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace platform {

K8_REGISTER_CLASSES(TK8BillCfg);

const std::array<const char*, 12> BillButtons = {"新增",   "修改",   "保存", "删除",         "打印",     "确认",
                                                 "反确认", "提交审批", "获取审批结果", "重新填报", "导出", "配置"};
const std::array<const char*, 4> K8BillCodeMode = {"手工输入", "按编码规则生成", "按单位编码生成",
                                                   "按上级单位编码生成"};

void TK8BillCfg::ApplyDefaults(const TK8BillCfgModule& module, int32_t modelID) {
    Data.BillType = modelID;
    // A module without a source table of its own leaves the configured one alone.
    if (module.SrcTableID) Data.SrcTableID = module.SrcTableID;
}

void TK8BillCfg::PrepareForFrame(const TK8BillCfgModule& module) {
    // Only an unset mode (0) takes the module's default.
    if (Data.SelMode == 0 && module.DefaultSelMode) Data.SelMode = module.DefaultSelMode;
}

// Gives 0 when the button has no entry; with several entries the first counts.
int32_t TK8BillCfg::GetResID(int buttonIndex) const {
    for (const auto& b : Data.ButtonAthrztns)
        if (b.ButtonIndex == buttonIndex) return b.ResID;
    return 0;
}

void TK8BillCfg::BuildDestTblbCfgItems(const TQELTableLabel& label) {
    // The labels are borrowed, so they must outlive this object and its copies.
    if (std::find(destTables_.begin(), destTables_.end(), &label) == destTables_.end()) destTables_.push_back(&label);
}

bool TK8BillCfg::CfgIsValided(const TK8BillCfgItem& item) const {
    if (!item.DestTableID || !item.DestColumnID || !item.SrcTableID || !item.SrcColumnID) return false;
    // With no target tables named, four non-zero IDs are all that can be checked.
    if (destTables_.empty()) return true;
    for (const TQELTableLabel* t : destTables_)
        if (t->TableID() == item.DestTableID) return t->FindColumnLabel(item.DestColumnID) != nullptr;
    return false;
}

bool TK8BillCfg::FillCacheItem(TQELCacheItem& target, const TQELCacheItem& source) const {
    const uint32_t targetTable = target.TableLabel().TableID();
    const uint32_t sourceTable = source.TableLabel().TableID();
    bool copied = false;
    for (const auto& item : Data.Items) {
        if (!CfgIsValided(item) || item.DestTableID != targetTable || item.SrcTableID != sourceTable) continue;
        const int t = target.IndexOfColumnID(item.DestColumnID);
        const int s = source.IndexOfColumnID(item.SrcColumnID);
        // A row lacking either column skips the mapping instead of failing.
        if (t < 0 || s < 0) continue;
        target.SetValue(t, source.GetValue(s));
        copied = true;
    }
    return copied;
}

std::vector<TK8BillCfgFilterLine> TK8BillCfg::FilterLines() const {
    std::vector<TK8BillCfgFilterLine> lines;
    std::string text = Data.Filters;
    // " and " (any case) separates the lines.
    std::vector<std::string> parts;
    // Searched in an upper-case copy but cut from the original, so values keep their case; both
    // must have the same byte positions.
    std::string upper = UpperCase(text);
    size_t from = 0;
    for (size_t at; (at = upper.find(" AND ", from)) != std::string::npos; from = at + 5)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    for (const auto& p : parts) {
        // Each line reads prefix:table.field=value, so x:Bill.State=1 gives Bill, State and 1. The
        // prefix is dropped, and a part without the three marks in this order is ignored.
        const size_t colon = p.find(':');
        const size_t dot = p.find('.');
        const size_t eq = p.find('=');
        if (colon == std::string::npos || dot == std::string::npos || eq == std::string::npos || dot < colon ||
            eq < dot)
            continue;
        lines.push_back({Trim(p.substr(colon + 1, dot - colon - 1)), Trim(p.substr(dot + 1, eq - dot - 1)),
                         Trim(p.substr(eq + 1))});
    }
    return lines;
}

bool TK8BillCfg::CheckCacheItemByFilter(const TQELCacheItem& source) const {
    const std::string table = UpperCase(source.TableLabel().TableName());
    for (const auto& line : FilterLines()) {
        // Conditions on other tables, or on fields the row lacks, do not reject it.
        if (UpperCase(line.Table) != table) continue;
        const int c = source.IndexOfName(line.Field);
        if (c < 0) continue;
        // Null compares as empty text, so a line with an empty value accepts it.
        const std::string text = source.IsNull(c) ? std::string() : source.GetValue(c).AsString();
        if (text != line.Value) return false;
    }
    return true;
}

void TK8BillCfg::Assign(const TQELBase& source) {
    TQELRecordObj::Assign(source);
    if (const auto* cfg = dynamic_cast<const TK8BillCfg*>(&source)) destTables_ = cfg->destTables_;
}

TQELAppOptInfoItem LoadBillCfg(TK8BillCfg& cfg, const TK8BillCfgModule& module, int64_t number) {
    auto& store = CurrentUIContext().GetAppOptInfoProvider();
    const std::string key = std::string(module.KeyPrefix) + std::to_string(number);
    if (auto found = store.FindItem(module.InfoType, key)) {
        if (found->HasObject()) {
            // A broken blob must not leave a half-read configuration behind.
            TK8BillCfg loaded;
            try {
                found->LoadObject(loaded);
                // Only Data is taken, so the target tables already named on cfg remain.
                cfg.Data = loaded.Data;
            } catch (const std::exception& e) {
                if (!module.HintBrokenBlob) throw;
                K8MsgHint(e.what());
            }
        }
        // Returned also when it held no object or a broken one, so that SaveBillCfg has an item to
        // write to.
        return *found;
    }
    return store.GetOrCreateItem(module.InfoType, key);
}

void SaveBillCfg(const TK8BillCfg& cfg, TQELAppOptInfoItem& item) {
    item.SetObject(cfg);
    CurrentUIContext().GetAppOptInfoProvider().SaveItem(item);
}

const TQELTableLabel* TK8BillCfgFilter::TableLabelByID(uint32_t tableID) const {
    // Master tables are searched first, so they win over a detail with the same ID.
    for (const TTableLabelList* list : {&MasterLabels, &DetailLabels})
        for (const TQELTableLabel* label : *list)
            if (label && label->TableID() == tableID) return label;
    return nullptr;
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TK8BillCfgItem, TK8BillCHGItem, TK8BillButtonAthrztn, TK8BillCfgData);

}  // namespace platform
