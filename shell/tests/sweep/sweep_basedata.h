// Base data the sweeps keep as a person keeps it before entering bills,
// beyond the one row a lookup's list gets when it is empty.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/formkit.h"
#include "platform/sql/sqldb.h"

namespace sweep_basedata {

// Adds a row of a base-data list: its code and name, in use and
// selectable, the values given; answers its row ID.
inline int32_t AddBaseRow(const platform::TQELDBTableLabel& label, const std::string& code, const std::string& name,
                          const std::vector<std::pair<int16_t, platform::Variant>>& values) {
    platform::TSqlDatabase& db = platform::CurrentUIContext().Database();
    auto row = label.CreateEmptyCacheItem();
    const int32_t id = label.NewRowID(db);
    for (const platform::TQELDBColumnLabel& c : label.GetColumns()) {
        const std::string lower = platform::LowerCase(c.Name());
        if (c.ColumnID() == platform::bcRwID) row->SetValue(c.Index(), platform::Variant(id));
        else if (c.ColumnID() == platform::bcCode) row->SetValue(c.Index(), platform::Variant(code));
        else if (c.ColumnID() == platform::bcName) row->SetValue(c.Index(), platform::Variant(name));
        else if (lower == "level" || lower == "isselectable" || lower == "startflag" || lower == "ismx" ||
                 lower == "isdetail")
            row->SetValue(c.Index(), platform::Variant(int32_t(1)));
    }
    for (const auto& [column, value] : values)
        if (const platform::TQELDBColumnLabel* c = label.FindColumnLabel(column)) row->SetValue(c->Index(), value);
    platform::TQELRowInserter(db, label).InsertReadingDefaults(*row);
    return id;
}

// A store keeper's base data: a unit, a warehouse of each kind the stock
// bills keep goods in (大库, 实地库, 半成品库), and in each a goods kept there
// (ABC class A) with its unit.
inline void KeepStockBaseData() {
    constexpr int16_t kStoreKindColumn = 33;
    platform::TSqlDatabase& db = platform::CurrentUIContext().Database();
    const platform::TQELDBTableLabel& units = platform::TableLabelByID(platform::tbl_MeasureUnit);
    platform::Variant unit = db.QueryValue(fmt::format("select min(RwID) from {}", units.TableName()));
    if (unit.IsNull()) unit = platform::Variant(AddBaseRow(units, "01", "个", {}));
    const platform::TQELDBTableLabel& stores = platform::TableLabelByID(platform::tbl_Store);
    const platform::TQELDBTableLabel& goods = platform::TableLabelByID(platform::tbl_Goods);
    for (int kind = 0; kind < 3; ++kind) {
        const std::string code = fmt::format("0{}", kind + 1);
        const int32_t store =
            AddBaseRow(stores, code, fmt::format("{}号仓库", kind + 1), {{kStoreKindColumn, platform::Variant(kind)}});
        AddBaseRow(goods, code, fmt::format("{}号仓库的物品", kind + 1),
                   {{platform::wpStore, platform::Variant(store)},
                    {platform::wpABCClass, platform::Variant(std::string("A"))},
                    {platform::wpUnit, unit}});
    }
    for (uint32_t table : {platform::tbl_MeasureUnit, platform::tbl_Store, platform::tbl_Goods})
        platform::CurrentUIContext().GetBaseDataProvider(table).Reload();
}

// A bookkeeper's chart of accounts: an account of each use the payables
// bills ask for (应付科目 and 预付科目), as the base data "会计科目" keeps
// them with their 科目用途.
inline void KeepPayablesAccounts() {
    constexpr int16_t kAccountUseColumn = 68;
    const platform::TQELDBTableLabel& accounts = platform::TableLabelByID(platform::tbl_Account);
    AddBaseRow(accounts, "2202", "应付账款", {{kAccountUseColumn, platform::Variant(int32_t(59))}});
    AddBaseRow(accounts, "1123", "预付账款", {{kAccountUseColumn, platform::Variant(int32_t(60))}});
    platform::CurrentUIContext().GetBaseDataProvider(platform::tbl_Account).Reload();
}

}  // namespace sweep_basedata
