// Client datasets of queries: named descending indexes, per-level sums,
// group ends, filters with bookmarks, and loading record sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/analysis/uidataset.h"
#include "platform/core/errors.h"

namespace test_uidataset {

using namespace platform;

namespace {

IQELRecordSet Staff() {
    auto rs = TQELRecordSet::Create();
    rs->AddField("dept", dtString, 10);
    rs->AddField("name", dtString, 20);
    rs->AddField("pay", dtCurrency);
    const std::vector<std::tuple<const char*, const char*, double>> rows = {
        {"B", "pan", 100.10}, {"A", "li", 0.10}, {"A", "pu", 0.20}, {"B", "wu", 200.20}, {"A", "zhao", 0.30}};
    // Pay becomes Currency before it is stored; as doubles, 0.1 + 0.2 would already give
    // 0.30000000000000004, and the sums are compared as text.
    for (auto [d, n, p] : rows) rs->AppendRow({Variant(d), Variant(n), Variant(Currency::FromDouble(p))});
    return rs;
}

}  // namespace

TEST(UIDataSet, DescendingIndexSumsPerLevelAndGroupEnds) {
    auto ds = TQELUIDataSet::CreateClientDSCache(*Staff());
    EXPECT_EQ(ds->FieldDefs(2).DataType, ftCurrency);
    // The last argument names the fields sorted descending: dept still ascends while name descends
    // within it, giving zhao, pu, li and then wu, pan.
    ds->AddIndexDef("GzIndex", "dept;name", "name");
    ds->SetIndexName("GzIndex");
    // The level counts the leading index fields that form a group: 0 sums the whole set, 1 sums
    // rows of equal dept.
    int total = ds->AddAggregate("Sum(pay)", "GzIndex", 0);
    int perDept = ds->AddAggregate("Sum(pay)", "GzIndex", 1);
    ds->AggregatesActive = true;

    struct Expect { const char* name; const char* dept; const char* deptSum; bool lastOfDept; bool last; };
    const Expect rows[] = {
        {"zhao", "A", "0.6", false, false}, {"pu", "A", "0.6", false, false}, {"li", "A", "0.6", true, false},
        {"wu", "B", "300.3", false, false}, {"pan", "B", "300.3", true, true},
    };
    ds->First();
    for (const Expect& e : rows) {
        SCOPED_TRACE(e.name);
        ASSERT_FALSE(ds->Eof());
        EXPECT_EQ(ds->FieldByName("name").AsString(), e.name);
        EXPECT_EQ(ds->AggregateValue(perDept).AsString(), e.deptSum);
        EXPECT_EQ(ds->AggregateValue(total).AsString(), "300.9");
        EXPECT_EQ(ds->IsLastOfGroup(1), e.lastOfDept);
        EXPECT_EQ(ds->IsLastOfGroup(0), e.last);
        ds->Next();
    }
    ds->AggregatesActive = false;
    EXPECT_TRUE(ds->AggregateValue(total).IsNull());
    EXPECT_THROW(ds->AddAggregate("Avg(pay)", "GzIndex", 0), EQELException);
    EXPECT_THROW(ds->SetIndexName("NoSuch"), EQELException);
}

TEST(UIDataSet, FiltersBookmarksDeleteAndBatchMove) {
    auto ds = TQELUIDataSet::CreateClientDSCache(*Staff());
    struct Case { const char* filter; int count; };
    // An empty filter that is switched on hides nothing, hence 5; 'p%' matches pan and pu.
    const Case cases[] = {{"dept = 'A'", 3}, {"name IN ('li', 'wu')", 2}, {"name like 'p%'", 2}, {"", 5}};
    for (const Case& c : cases) {
        ds->SetFilter(c.filter);
        ds->SetFiltered(true);
        EXPECT_EQ(ds->RecordCount(), c.count) << c.filter;
        ds->SetFiltered(false);
    }
    // No index is set here, so rows stand in insertion order and the second one, after pan, is li.
    ds->First();
    ds->Next();  // li
    TBookmark li = ds->GetBookmark();
    // The bookmark was taken unfiltered and must still find its row once the filter hides pan and
    // wu.
    ds->SetFilter("dept = 'A'");
    ds->SetFiltered(true);
    ds->GotoBookmark(li);
    EXPECT_EQ(ds->FieldByName("name").AsString(), "li");
    // Deleting moves the cursor to the next visible row, pu, which leaves pu and zhao for the copy
    // below.
    ds->Delete();
    EXPECT_EQ(ds->FieldByName("name").AsString(), "pu");

    TClientDataSet copy;
    TQELUIDataSet::RecordBatchMove(*ds, copy, true);
    EXPECT_EQ(copy.RecordCount(), 2);  // the visible rows only
    EXPECT_EQ(copy.FieldCount(), 3);
}

}  // namespace test_uidataset
