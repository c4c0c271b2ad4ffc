// Every treasury table exists in a fresh database, and a row of every table
// written through its label reads back with the same values.
#include <gtest/gtest.h>

#include "K8_TBLB_JZZF.h"
#include "platform/data/cacheitem.h"
#include "platform/core/collection.h"
#include "platform/core/currency.h"
#include "platform/core/datetime.h"
#include "platform/sql/sqldb.h"
#include "platform/data/tablelabel.h"

namespace test_table_rows {

using namespace platform;

namespace {

// A value of the column's type that differs per column, so a swapped
// column or a lost value shows.
Variant SampleValue(const TQELColumnLabelData& col, int position) {
    switch (col.DataType) {
        case dtBoolean: return Variant(position % 2 == 0);
        case dtInteger: return Variant(int32_t(1000 + position));
        case dtDateTime: return Variant::FromDateTime(EncodeDate(2026, 1 + position % 12, 1 + position % 28));
        case dtFloat: return Variant(position + 0.25);
        case dtCurrency: return Variant(Currency::FromRaw(10000 * position + 1234));
        default: {
            std::string text = "值" + std::to_string(position);
            if (col.Length > 0 && text.size() > col.Length) text = std::string(col.Length, 'x');
            return Variant(text);
        }
    }
}

}  // namespace

TEST(TreasuryTableRows, EveryTableTakesARowAndGivesItBack) {
    auto db = TSqlDatabase::Open(":memory:");
    for (const auto& def : treasury_jobs::TreasuryTables()) {
        SCOPED_TRACE(def.Table->TableName);
        ASSERT_TRUE(db->TableExists(def.Table->TableName));
        const TQELDBTableLabel& label = TableLabelByID(def.Table->TableID);
        ASSERT_EQ(label.GetColumns().size(), def.Columns.size());

        auto row = label.CreateEmptyCacheItem();
        EXPECT_TRUE(row->GetOrgValuesZero());
        for (size_t i = 0; i < def.Columns.size(); ++i) row->SetValue(int(i), SampleValue(def.Columns[i], int(i)));
        label.InsertCacheItem(*db, *row);

        auto rs = db->Query(BuildSelectAllSql(label, "A", ""));
        ASSERT_EQ(rs->RecordCount(), 1);
        TQELCollection back;
        ASSERT_EQ(label.LoadCacheItems(*rs, back), 1);
        const auto& loaded = dynamic_cast<const TK8CacheItem&>(*back.Items(0));
        for (size_t i = 0; i < def.Columns.size(); ++i)
            EXPECT_EQ(loaded.GetValue(int(i)).AsString(), row->GetValue(int(i)).AsString())
                << def.Columns[i].Name;
        EXPECT_TRUE(loaded.SameValues(*row));
    }
}

}  // namespace test_table_rows
