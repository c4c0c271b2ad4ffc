// Rows: values, typed access and conversions, visitors, copy, streaming,
// master rows and the field table. Table IDs 0x7E1xx and class IDs
// 0x7E11xxxx belong to these tests.

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "core/pooling.h"
#include "data/tableinfo.h"
#include "platform/core/collection.h"
#include "platform/core/heap.h"
#include "platform/data/rowprefetch.h"
#include "platform/data/tablelabel.h"
#include "platform/core/text.h"

namespace test_cacheitem {

using namespace platform;

namespace {

// Columns deliberately out of type order, to see the record order.
constexpr TQELTableLabelData kCode = {"CI_Code", "代码表", 0x7E100, 0, 0, 0x7E110001, 0, tkCode, 4, 0};
constexpr TQELColumnLabelData kCodeColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"StdName", "名称", "", "", 0, 0, 0, 8, 60, 0, 0, dtString, 0x12, {}},
    {"StartFlag", "是否启用", "1", "", 0, 0, 0, 12, 0, 0, 0, dtBoolean, 0x11, {}},
    {"Price", "单价", "", "", 0, 0, 0, 33, 0, 4, 0, dtCurrency, 0x10, {}},
    {"Level", "级次", "-1", "", 0, 0, 0, 9, 0, 0, 0, dtInteger, 0x11, {}},
    {"Rate", "比率", "", "", 0, 0, 0, 34, 0, 0, 0, dtFloat, 0x10, {}},
    {"Note", "说明", "", "", 0, 0, 0, 35, 0, 0, 0, dtMemo, 0x10, {}},
    {"EditTime", "修改日期", "", "", 0, 0, 0, 36, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Guid", "GUID", "", "", 0, 0, 0, 37, 0, 0, 0, dtGuidText, 0x10, {}},
};
// A detail table whose column 2 refers to the code table, and one whose does not.
constexpr TQELTableLabelData kDetail = {"CI_Detail", "明细", 0x7E101, 0, 0, 0x7E110003, 0, tkOther, 4, 0};
constexpr TQELColumnLabelData kDetailColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MstrID", "表头ID", "", "", 0x7E100, 1, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
    {"Name", "名称", "", "", 0, 0, 0, 8, 60, 0, 0, dtString, 0x12, {}},
};
constexpr TQELTableLabelData kSub = {"CI_Sub", "子表", 0x7E102, 0, 0, 0x7E110005, 0, tkBill, 4, 0};
constexpr TQELColumnLabelData kSubColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"MasterID", "主表ID", "", "", 0, 0, 0, 2, 0, 0, 0, dtInteger, 0x13, {}},
};
// A table whose rows have the shape of the detail table's (two numbers and a text).
constexpr TQELTableLabelData kTwin = {"CI_Twin", "同形表", 0x7E103, 0, 0, 0x7E110007, 0, tkOther, 4, 0};
constexpr TQELColumnLabelData kTwinColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"Title", "标题", "", "", 0, 0, 0, 8, 60, 0, 0, dtString, 0x10, {}},
    {"Qty", "数量", "", "", 0, 0, 0, 9, 0, 0, 0, dtInteger, 0x10, {}},
};
constexpr TQELTableDef kTables[] = {
    {&kCode, kCodeColumns}, {&kDetail, kDetailColumns}, {&kSub, kSubColumns}, {&kTwin, kTwinColumns}};

class CacheItemTest : public ::testing::Test {
protected:
    CacheItemTest() : registrar_(kTables, 1) {}
    const TQELDBTableLabel& Code() { return TableLabelByID(0x7E100); }
    const TQELDBTableLabel& Detail() { return TableLabelByID(0x7E101); }
    const TQELDBTableLabel& Twin() { return TableLabelByID(0x7E103); }
    TTableCatalogueRegistrar registrar_;
};

}  // namespace

TEST_F(CacheItemTest, FreshRowIsAllZeroUntilAValueIsSet) {
    auto row = Code().CreateEmptyCacheItem();
    EXPECT_TRUE(row->GetOrgValuesZero());
    for (int i = 0; i < row->ColumnCount(); ++i) EXPECT_TRUE(row->IsNull(i));
    row->FieldByName("Note").SetAsString("x");
    EXPECT_FALSE(row->GetOrgValuesZero());
    row->SetOrgValuesZero();
    EXPECT_TRUE(row->GetOrgValuesZero());
    EXPECT_TRUE(row->FieldByName("Note").IsNull());
    // A value of zero is still zero, but no longer null.
    row->FieldByColumnID(9).SetAsInteger(0);
    EXPECT_TRUE(row->GetOrgValuesZero());
    EXPECT_FALSE(row->FieldByColumnID(9).IsNull());
}

// While freed items are kept, a freed row leaves its values' block, texts
// and their buffers included, to the next row of the same shape, of any
// table: every row made so starts as empty as a fresh one.
TEST_F(CacheItemTest, RowsMadeAfterOthersWereFreedStartEmpty) {
    KeepFreedItems(true);
    struct Restore {
        ~Restore() { KeepFreedItems(false); }
    } restore;
    const std::string longText(300, 'x');
    const auto fillDetail = [&](TK8CacheItem& row, int i) {
        row.FieldByName("RwID").SetAsInteger(i + 1);
        row.FieldByName("MstrID").SetAsInteger(-7);
        row.FieldByName("Name").SetAsString(longText + std::to_string(i));
    };
    const auto expectEmpty = [](const TK8CacheItem& row, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(row.GetOrgValuesZero());
        for (int c = 0; c < row.ColumnCount(); ++c) EXPECT_TRUE(row.IsNull(c)) << c;
        const std::string* texts = TQELRowAccess::Str(row);
        for (uint16_t t = 0; t < row.TableInfo().StrCount; ++t) EXPECT_TRUE(texts[t].empty()) << t;
    };
    const bool kept = detail::ObjectPoolOn();

    // One row freed: the next of its table takes its block, the text's buffer with it.
    auto row = Detail().CreateEmptyCacheItem();
    fillDetail(*row, 0);
    row.reset();
    auto again = Detail().CreateEmptyCacheItem();
    expectEmpty(*again, "same table");
    if (kept) {
        EXPECT_GE(TQELRowAccess::Str(*again)[0].capacity(), longText.size());
    }
    again->FieldByName("Name").SetAsString("短");
    EXPECT_EQ(again->FieldByName("Name").AsString(), "短");
    EXPECT_TRUE(again->FieldByName("RwID").IsNull());

    // A row of another table of the same shape.
    fillDetail(*again, 1);
    again.reset();
    auto twin = Twin().CreateEmptyCacheItem();
    expectEmpty(*twin, "other table");
    twin->FieldByName("Qty").SetAsInteger(3);
    EXPECT_EQ(twin->FieldByName("Title").AsString(), "");
    EXPECT_EQ(twin->FieldByName("Qty").AsInteger(), 3);

    // Lines freed with their head, and rows freed by another thread that has
    // ended since, leave nothing of their values either.
    {
        auto head = Code().CreateEmptyCacheItem();
        for (int i = 0; i < 100; ++i) fillDetail(Detail().CreateEmptyCacheItem(*head), i);
    }
    auto elsewhere = Detail().CreateEmptyCacheItem();
    fillDetail(*elsewhere, 5);
    std::thread([&] { elsewhere.reset(); }).join();
    TQELCollection lines;
    for (int i = 0; i < 101; ++i) expectEmpty(Detail().CreateEmptyCacheItem(lines), "line");
    // A row of another shape takes none of them.
    auto code = Code().CreateEmptyCacheItem();
    expectEmpty(*code, "other shape");
}

TEST_F(CacheItemTest, TypedAccessConvertsBetweenColumnTypes) {
    struct Case {
        const char* column;
        Variant in;
        const char* asString;
        double asFloat;
    };
    const Case cases[] = {
        {"RwID", Variant("42"), "42", 42},
        {"RwID", Variant(2.5), "3", 3},  // floats round half away from zero
        {"Level", Variant(int32_t(-7)), "-7", -7},
        {"StdName", Variant(int32_t(12)), "12", 12},
        {"StdName", Variant("3.25"), "3.25", 3.25},
        {"Price", Variant("12.34567"), "12.3457", 12.3457},
        {"Price", Variant(int32_t(5)), "5", 5},
        {"Rate", Variant("0.125"), "0.125", 0.125},
        {"StartFlag", Variant("true"), "True", 1},
        {"StartFlag", Variant(int32_t(0)), "False", 0},
        {"EditTime", Variant("2024-02-29 08:30:00"), "2024-02-29 08:30:00", EncodeDate(2024, 2, 29) + 8.5 / 24},
    };
    auto row = Code().CreateEmptyCacheItem();
    for (const Case& c : cases) {
        auto f = row->FieldByName(c.column);
        f.SetAsVariant(c.in);
        EXPECT_EQ(f.AsString(), c.asString) << c.column << " " << c.in.Describe();
        EXPECT_NEAR(f.AsFloat(), c.asFloat, 1e-9) << c.column << " " << c.in.Describe();
    }
    // Texts that do not read as the column's type are refused, naming the
    // field by the caption a person sees and what it takes, not by table and column.
    const std::pair<const char*, const char*> refused[] = {
        {"RwID", "字段“行ID”（代码表）应填整数："},
        {"Price", "字段“单价”（代码表）应填金额："},
        {"Rate", "字段“比率”（代码表）应填数值："},
        {"StartFlag", "字段“是否启用”（代码表）应填是或否："},
        {"EditTime", "字段“修改日期”（代码表）应填日期（如 2026-03-31）："},
    };
    for (const auto& [column, said] : refused) {
        try {
            row->FieldByName(column).SetAsString("abc");
            ADD_FAILURE() << column << " took abc";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(said, 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find("'abc'"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find(column), std::string::npos) << e.what();
        }
    }
    // Integers keep to 32 bits.
    EXPECT_THROW(row->FieldByName("RwID").SetAsInt64(int64_t(1) << 40), EConvertError);
    EXPECT_EQ(row->FieldByName("RwID").AsInteger(), 3);  // unchanged by the refused writes
}

TEST_F(CacheItemTest, GUIDColumnsWriteBracedTextAndReadEveryForm) {
    auto row = Code().CreateEmptyCacheItem();
    const TGUID g = StringToGUID("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    auto f = row->FieldByName("Guid");
    f.SetAsGUID(g);
    EXPECT_EQ(f.AsString(), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    EXPECT_EQ(f.AsGUID(), g);
    f.SetAsString(GUIDToHex32(g));
    EXPECT_EQ(f.AsGUID(), g);
    f.SetAsString("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(f.AsGUID(), g);
    f.SetAsString("");
    EXPECT_TRUE(f.AsGUID().IsEmpty());
    f.SetAsString("no guid");
    EXPECT_THROW(f.AsGUID(), EConvertError);
}

TEST_F(CacheItemTest, VisitorFindsFieldsAndReportsMissingOnes) {
    TQELCollection rows;
    auto& a = Code().CreateEmptyCacheItem(rows);
    auto& b = Code().CreateEmptyCacheItem(rows);
    auto v = Code().CreateCacheItemVisitor();
    EXPECT_EQ(v.GetOrgItem(), nullptr);
    EXPECT_THROW(v.FieldByColumnID(1).AsInteger(), EQELException);  // no row yet

    TQELPrmtrObjFld* name = v.FindField("stdname");
    ASSERT_NE(name, nullptr);
    v.SetOrgItem(&a);
    name->SetAsString("甲");
    v.SetOrgItem(&b);
    name->SetAsString("乙");  // the same field object follows the visitor
    EXPECT_EQ(a.FieldByName("StdName").AsString(), "甲");
    EXPECT_EQ(b.FieldByName("StdName").AsString(), "乙");
    EXPECT_EQ(&v.FieldByColumnID(8), name);
    EXPECT_EQ(name->ColumnID(), 8);
    EXPECT_STREQ(name->ColumnLabel().Caption(), "名称");

    EXPECT_EQ(v.FindFieldByColumnID(77), nullptr);
    EXPECT_EQ(v.FindField("Nope"), nullptr);
    try {
        v.FieldByColumnID(77);
        ADD_FAILURE() << "found column 77";
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("CI_Code"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("77"), std::string::npos) << e.what();
    }
    EXPECT_THROW(v.GetField("Nope"), EQELException);
    EXPECT_THROW(b.FieldByColumnID(77), EQELException);
    EXPECT_EQ(b.FindFieldByColumnID(77).Item(), nullptr);

    auto detail = Detail().CreateEmptyCacheItem();
    EXPECT_THROW(v.SetOrgItem(detail.get()), EQELException);
    EXPECT_EQ(v.GetOrgItem(), &b);
}

TEST_F(CacheItemTest, AssignCopiesEveryValueOfTheSameTableOnly) {
    auto src = Code().CreateEmptyCacheItem();
    src->FieldByName("RwID").SetAsInteger(5);
    src->FieldByName("StdName").SetAsString("名称");
    src->FieldByName("Price").SetAsCurrency(StrToCurr("1.5"));
    src->FieldByName("Note").SetAsString("memo");
    auto dst = Code().CreateEmptyCacheItem();
    dst->FieldByName("Rate").SetAsFloat(9);
    dst->Assign(*src);
    EXPECT_TRUE(dst->SameValues(*src));
    EXPECT_TRUE(dst->FieldByName("Rate").IsNull());

    auto other = Detail().CreateEmptyCacheItem();
    other->FieldByName("RwID").SetAsInteger(77);
    other->Assign(*src);  // another table: values stay as they were
    EXPECT_EQ(other->FieldByName("RwID").AsInteger(), 77);
    EXPECT_TRUE(other->FieldByName("Name").IsNull());

    auto clone = src->Clone();
    auto* cloned = dynamic_cast<TK8CacheItem*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_TRUE(cloned->SameValues(*src));
}

TEST_F(CacheItemTest, RowsStreamWithTheirValuesNullsAndDetailRows) {
    auto head = Code().CreateEmptyCacheItem();
    head->FieldByName("RwID").SetAsInteger(1);
    head->FieldByName("StdName").SetAsString("单位 'a'");
    head->FieldByName("EditTime").SetAsDateTime(EncodeDate(2026, 1, 31));
    head->FieldByName("StartFlag").SetAsBoolean(false);
    auto& d1 = Detail().CreateEmptyCacheItem(*head);
    d1.FieldByName("Name").SetAsString("明细一");
    auto& d2 = Detail().CreateEmptyCacheItem(*head);
    d2.FieldByName("MstrID").SetAsInteger(1);

    // Through a collection of rows: every row created from its class ID.
    TQELCollection rows;
    rows.Add(std::move(head));
    const std::string hex = SaveObjectToHexStr(rows);
    TQELCollection back;
    LoadObjectFromHexStr(hex, back);
    ASSERT_EQ(back.Count(), 1);
    auto& h = back.ItemAs<TK8CacheItem>(0);
    EXPECT_TRUE(h.SameValues(rows.ItemAs<TK8CacheItem>(0)));
    EXPECT_FALSE(h.FieldByName("StartFlag").IsNull());  // false, not null
    EXPECT_TRUE(h.FieldByName("Price").IsNull());
    ASSERT_EQ(h.Count(), 2);
    EXPECT_EQ(h.ItemAs<TK8CacheItem>(0).FieldByName("Name").AsString(), "明细一");
    EXPECT_EQ(h.ItemAs<TK8CacheItem>(1).GetMasterCacheItem(), &h);

    // A blob of one table is not read into a row of another.
    const TQELBlob blob = SaveObjectToBlob(d1);
    auto code = Code().CreateEmptyCacheItem();
    EXPECT_THROW(LoadObjectFromBlob(blob, *code), EStreamError);
    auto fresh = LoadObjectFromBlob(blob);
    ASSERT_NE(dynamic_cast<TK8CacheItem*>(fresh.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TK8CacheItem&>(*fresh).FieldByName("Name").AsString(), "明细一");
    // A cut blob is an error, not a crash.
    EXPECT_THROW(LoadObjectFromBlob(std::string_view(blob).substr(0, blob.size() - 3), *Detail().CreateEmptyCacheItem()),
                 EStreamError);
}

TEST_F(CacheItemTest, MasterRowIsTheOwnerForDetailTablesOnly) {
    auto head = Code().CreateEmptyCacheItem();
    auto& direct = Detail().CreateEmptyCacheItem(*head);
    EXPECT_EQ(direct.GetMasterCacheItem(), head.get());
    // Held elsewhere: no master row; and a row holds only rows.
    TQELCollection group;
    EXPECT_EQ(Detail().CreateEmptyCacheItem(group).GetMasterCacheItem(), nullptr);
    EXPECT_THROW(head->Add(std::make_unique<TQELCollection>()), EQELException);
    auto loose = Detail().CreateEmptyCacheItem();
    EXPECT_EQ(loose->GetMasterCacheItem(), nullptr);
    // CI_Sub's column 2 refers to nothing: no master row.
    auto& sub = TableLabelByID(0x7E102).CreateEmptyCacheItem(*head);
    EXPECT_EQ(sub.GetMasterCacheItem(), nullptr);
}

TEST_F(CacheItemTest, FieldTableFollowsTheRecordOrder) {
    auto row = Code().CreateEmptyCacheItem();
    const auto table = row->GetFieldOATTable();
    ASSERT_EQ(table.size(), std::size(kCodeColumns));
    // Record: Price (currency), Rate (float), EditTime (date), RwID, Level
    // (integers), StdName (text), Note (long text), StartFlag (Boolean), then
    // the rarer types (Guid).
    struct Expect {
        const char* name;
        uint16_t offset;
        uint8_t type;
    };
    const Expect expected[] = {{"RwID", 24, dtInteger},  {"StdName", 32, dtString}, {"StartFlag", 40, dtBoolean},
                               {"Price", 0, dtCurrency}, {"Level", 28, dtInteger},  {"Rate", 8, dtFloat},
                               {"Note", 36, dtMemo},     {"EditTime", 16, dtDateTime}, {"Guid", 41, dtGuidText}};
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].Name, expected[i].name);
        EXPECT_EQ(table[i].ColumnID, kCodeColumns[i].ColumnID);
        EXPECT_EQ(table[i].Offset, expected[i].offset) << expected[i].name;
        EXPECT_EQ(table[i].DataType, expected[i].type) << expected[i].name;
    }
    EXPECT_EQ(row->GetTableID(), 0x7E100u);
}

TEST_F(CacheItemTest, NumericSlotsGiveAndTakeWhatTheFieldsDo) {
    auto row = Code().CreateEmptyCacheItem();
    auto other = Code().CreateEmptyCacheItem();
    const int rate = row->IndexOfName("Rate");
    const int level = row->IndexOfName("Level");
    const int flag = row->IndexOfName("StartFlag");
    const TQELNumericSlot rateSlot = row->NumericSlot(rate, dtFloat);
    const TQELNumericSlot levelSlot = row->NumericSlot(level, dtInteger);
    const TQELNumericSlot flagSlot = row->NumericSlot(flag, dtBoolean);
    ASSERT_TRUE(rateSlot && levelSlot && flagSlot);

    // Null reads as the fields read it; writes through the slot show in the
    // field and the other way round.
    EXPECT_TRUE(row->SlotIsNull(rateSlot));
    EXPECT_EQ(row->SlotFloat(rateSlot), row->FieldByName("Rate").AsFloat());
    EXPECT_EQ(row->SlotInteger(levelSlot), row->FieldByName("Level").AsInteger());
    EXPECT_EQ(row->SlotBoolean(flagSlot), row->FieldByName("StartFlag").AsBoolean());
    row->SetSlotFloat(rateSlot, -0.125);
    row->SetSlotInteger(levelSlot, -7);
    row->FieldByName("StartFlag").SetAsBoolean(true);
    other->FieldByName("Rate").SetAsFloat(-0.125);
    other->FieldByName("Level").SetAsInteger(-7);
    other->FieldByName("StartFlag").SetAsBoolean(true);
    EXPECT_TRUE(row->SameValues(*other));
    EXPECT_TRUE(row->SlotBoolean(flagSlot));
    EXPECT_EQ(row->FieldByName("Level").AsInteger(), -7);
    row->SetSlotNull(rateSlot);
    other->FieldByName("Rate").Clear();
    EXPECT_TRUE(row->FieldByName("Rate").IsNull());
    EXPECT_TRUE(row->SameValues(*other));

    // A column of another type, a text column, a type the slots do not
    // serve, or a bad position: no slot.
    EXPECT_FALSE(row->NumericSlot(rate, dtInteger));
    EXPECT_FALSE(row->NumericSlot(row->IndexOfName("StdName"), dtString));
    EXPECT_FALSE(row->NumericSlot(row->IndexOfName("Price"), dtCurrency));
    EXPECT_FALSE(row->NumericSlot(-1, dtFloat));
    EXPECT_FALSE(row->NumericSlot(row->ColumnCount(), dtFloat));
}

// GetValuesZero: blank unless a value other than the row identifier (and, in
// a detail table, the head link) is set; GetOrgValuesZero counts them all.
TEST_F(CacheItemTest, ValuesZeroLeavesOutTheRowIdentifierAndTheHeadLink) {
    struct Case {
        const char* What;
        uint32_t Table;
        std::function<void(TK8CacheItem&)> Set;
        bool ValuesZero;     // GetValuesZero
        bool OrgValuesZero;  // GetOrgValuesZero
    };
    const std::vector<Case> cases = {
        {"a fresh row", 0x7E100, [](TK8CacheItem&) {}, true, true},
        {"a new row with its identifier", 0x7E100, [](TK8CacheItem& r) { r.FieldByName("RwID").SetAsInteger(17); },
         true, false},
        {"a blank line under a stored head", 0x7E101,
         [](TK8CacheItem& r) {
             r.FieldByName("RwID").SetAsInteger(5);
             r.FieldByName("MstrID").SetAsInteger(3);
         },
         true, false},
        {"a line with a name", 0x7E101, [](TK8CacheItem& r) { r.FieldByName("Name").SetAsString("甲"); }, false,
         false},
        {"column 2 of a table without a head", 0x7E102, [](TK8CacheItem& r) { r.FieldByName("MasterID").SetAsInteger(3); },
         false, false},
        {"zeros, false and empty texts", 0x7E100,
         [](TK8CacheItem& r) {
             r.FieldByName("Price").SetAsCurrency(Currency());
             r.FieldByName("Rate").SetAsFloat(-0.0);
             r.FieldByName("StartFlag").SetAsBoolean(false);
             r.FieldByName("Level").SetAsInteger(0);
             r.FieldByName("StdName").SetAsString("");
             r.FieldByName("Note").SetAsString("");
         },
         true, false},
        {"one non-zero amount", 0x7E100, [](TK8CacheItem& r) { r.FieldByName("Price").SetAsFloat(0.01); }, false,
         false},
        {"a true flag", 0x7E100, [](TK8CacheItem& r) { r.FieldByName("StartFlag").SetAsBoolean(true); }, false, false},
        {"a date", 0x7E100, [](TK8CacheItem& r) { r.FieldByName("EditTime").SetAsDateTime(46000); }, false, false},
        {"a text of blanks", 0x7E100, [](TK8CacheItem& r) { r.FieldByName("StdName").SetAsString("  "); }, false,
         false},
    };
    for (const Case& c : cases) {
        auto row = TableLabelByID(c.Table).CreateEmptyCacheItem();
        c.Set(*row);
        EXPECT_EQ(row->GetValuesZero(), c.ValuesZero) << c.What;
        EXPECT_EQ(row->GetOrgValuesZero(), c.OrgValuesZero) << c.What;
        EXPECT_EQ(row->ValuesZero(), c.OrgValuesZero) << c.What;
    }
}

TEST_F(CacheItemTest, AskingForColumnsAheadChangesNothingAndPassesOverBadPositions) {
    auto row = Code().CreateEmptyCacheItem();
    row->FieldByName("StdName").SetAsString("一个相当长的名称，放不进短文本的位置里");
    row->FieldByName("Price").SetAsCurrency(Currency::FromRaw(12345));
    auto copy = Code().CreateEmptyCacheItem();
    copy->Assign(*row);
    const int columns[] = {-1, 0, 1, 3, 6, row->ColumnCount(), 1000};
    for (const bool forWrite : {false, true}) {
        PrefetchRow(row.get());
        PrefetchRowColumns(*row, columns, forWrite);
        PrefetchRowColumns(*row, {}, forWrite);
    }
    EXPECT_TRUE(row->SameValues(*copy));
    EXPECT_TRUE(row->IsNull(6));
}

}  // namespace test_cacheitem
