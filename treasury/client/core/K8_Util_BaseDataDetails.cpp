/*
 * Builds the one-node organisation tree of a base-data list and fills new rows from it. The root
 * stores its unit's row ID as an int32_t; for a new row that ID is read back from the selected
 * node and looked up again in the unit table. The remaining helpers number entries, create
 * labelled edits and resolve column names.
 */
#include "K8_Util_BaseDataDetails.h"

#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ctlpack/pinyin.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;

void BuildLoginOrgRoot(TFrmComplexSupply& supply) {
    supply.tvStruct.Clear();
    auto& ctx = supply.GetK8Context();
    TK8CacheItem* org = ctx.LookUpBaseData(platform::tbl_OrgUnit, 1, Variant(int64_t(ctx.GetOrgRwID())));
    if (!org) RaiseMsgToUI("获得当前登录组织机构单位代码时出错！");
    const std::string code = org->FieldByColumnID(6).AsString();
    supply.CurOrgCode = code;
    auto& root = supply.tvStruct.AddChild(nullptr, code + " " + org->FieldByColumnID(8).AsString(),
                                          int32_t(org->FieldByColumnID(1).AsInt64()));
    root.ImageIndex = 9;
    root.SelectedIndex = 9;
    root.HasChildren = org->FieldByName("LEVEL").AsInt64() > 0;
}

bool SetNewRowOrg(TFrmComplexSupply& supply, TQELCacheItemVisitor& row, const char* orgIDName,
                  const char* orgCodeName, const char* orgNameName) {
    TTreeNode* node = supply.tvStruct.Selected();
    if (!node) return false;
    // The pointer form of any_cast gives nullptr instead of throwing when the node holds no
    // int32_t, so the type must match what BuildLoginOrgRoot stores.
    const auto* id = std::any_cast<int32_t>(&node->Data);
    if (!id) return false;
    TK8CacheItem* org = supply.GetK8Context().LookUpBaseData(platform::tbl_OrgUnit, 1, Variant(int64_t(*id)));
    if (!org) return false;
    // The row is written only after node, ID and unit are all found, so a false answer leaves it
    // unchanged.
    row.GetField(orgIDName).SetAsInt64(org->FieldByColumnID(1).AsInt64());
    row.GetField(orgCodeName).SetAsString(org->FieldByColumnID(6).AsString());
    row.GetField(orgNameName).SetAsString(org->FieldByColumnID(8).AsString());
    return true;
}

int64_t NextEntryOrder(const std::vector<TK8CacheItem*>& rows, const char* columnName) {
    int64_t top = 0;
    bool any = false;
    for (TK8CacheItem* row : rows) {
        const std::string text = Trim(row->FieldByName(columnName).AsString());
        if (text.empty()) continue;
        char* end = nullptr;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        // Texts "3", " 12 " and "7a" give 13: blanks were trimmed above, and "7a" is skipped
        // because parsing stops at the letter.
        if (*end != '\0') continue;  // no whole number
        // The flag lets a first negative value replace the initial 0: a lone -5 gives -4, not 1.
        if (!any || v > top) top = v;
        any = true;
    }
    return any ? top + 1 : 1;
}

TEdit& AddLabeledEdit(TControl& parent, const std::string& name, const std::string& caption, int maxLength) {
    parent.Create<TLabel>("Lbl" + name, caption);
    auto& edit = parent.Create<TEdit>(name);
    edit.Hint = caption;
    edit.MaxLength = maxLength;
    return edit;
}

int16_t ColumnIDOf(const TK8CacheItem& row, const char* name) {
    const auto* column = row.TableLabel().FindColumnLabelByName(name);
    if (!column) throw EQELException(std::string("表 ") + row.TableLabel().TableName() + " 没有列 " + name + "。");
    return column->Data().ColumnID;
}

}  // namespace treasury_client
