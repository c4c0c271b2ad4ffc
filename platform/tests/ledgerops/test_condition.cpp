// Bill query conditions: additions, relations, the skip rule, composition
// on the head table's label and the bill-head query on the embedded database.
// Table 0x7D300 and class IDs 0x7D31xxxx belong to these tests.

#include <gtest/gtest.h>

#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/ledgerops/condition.h"
#include "platform/sql/sqlcompat.h"
#include "platform/testing/testkit.h"
#include "test_util.h"

namespace test_condition {

using namespace platform;

namespace {

// Takes bill query conditions from a module's own fields through to SQL text and then to rows.
// Preparing a condition calls the hooks overridden here, which fill its additions, relations and
// order list; BuildConditionWhere turns these into a where text with parameters. The two classes
// below stand for a payables bill condition and a middle voucher condition. For whole queries a
// fake voucher service answers from an in-memory database, so the SQL really runs. Additions are
// rebuilt on each preparation but relations are appended, so a condition used twice has its
// relations cleared in between.
constexpr TQELTableLabelData kBill = {"T_PybBill", "应付单据", 0x7D300, 0, 0, 0x7D310001, 0, tkBill, 4, 0};
// GysCode and DeptName refer to tables 0x7D301 and 0x7D302, which the fixture does not register;
// the query test writes their values straight into this table. KJIsAudit, CNIsAudit and
// BalanceTypeID are not columns here, so conditions that use them can be checked as text but not
// run.
constexpr TQELColumnLabelData kBillColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"BillCode", "单据编号", "''", "", 0, 0, 0, 6, 50, 0, 0, dtString, 0x12, {}},
    {"BillType", "单据类型", "0", "", 0, 0, 0, 7, 0, 0, 0, dtInteger, 0x10, {}},
    {"BillDate", "单据日期", "", "", 0, 0, 0, 15, 0, 0, 0, dtDateTime, 0x11, {}},
    {"GysID", "供应商", "0", "", 0, 0, 0, 33, 0, 0, 1, dtInteger, 0x10, {}},
    {"GysCode", "供应商编号", "''", "", 0x7D301, 6, 0, 34, 30, 0, 1, dtString, 0x30, {}},
    {"DeptID", "部门", "0", "", 0, 0, 0, 35, 0, 0, 2, dtInteger, 0x10, {}},
    {"DeptName", "部门名称", "''", "", 0x7D302, 8, 0, 36, 60, 0, 2, dtString, 0x30, {}},
    {"IsAudit", "审核", "0", "", 0, 0, 0, 37, 0, 0, 0, dtInteger, 0x10, {}},
    {"IsInit", "期初", "0", "", 0, 0, 0, 38, 0, 0, 0, dtInteger, 0x10, {}},
    {"AccPeriod", "期间", "0", "", 0, 0, 0, 39, 0, 0, 0, dtInteger, 0x10, {}},
    {"ZtYear", "年度", "0", "", 0, 0, 0, 40, 0, 0, 0, dtInteger, 0x10, {}},
    {"IsCreatePz", "已生成凭证", "0", "", 0, 0, 0, 41, 0, 0, 0, dtInteger, 0x10, {}},
    {"Amount", "金额", "0", "", 0, 0, 0, 42, 0, 2, 0, dtCurrency, 0x10, {}},
};
constexpr TQELTableDef kTables[] = {{&kBill, kBillColumns}};

// A payables bill condition as the payables module writes one.
struct TTestBillConditionData {
    int32_t DeptFrom = 0;
    TDateTime DateFrom = 0, DateTo = 0;
    // Its meaning depends on the mode. For vouchers 0 asks for bills that have one and 1 for bills
    // without; otherwise 0 asks for audited and 1 for unaudited bills of types 56 and 503. A value
    // such as 2 adds no filter.
    uint8_t Selector = 1;
    int32_t BalanceType = 0;
    std::string GysCodeFrom, GysCodeTo;
};
K8_RECORD(TTestBillConditionData, DeptFrom, DateFrom, DateTo, Selector, BalanceType, GysCodeFrom, GysCodeTo);
K8_RECORDS_DEFINE(TTestBillConditionData);

class TTestBillCondition : public TBillHeadQueryCondition {
public:
    K8_CLASS(TTestBillCondition, 0x7D310101);
    using TBillHeadQueryCondition::TBillHeadQueryCondition;
    TTestBillConditionData Data;
    // The base class writes its part first and the module's data follows; without the second call
    // Data would be left out of the record.
    void DefineRecord(IQELFilter& f) override {
        TBillHeadQueryCondition::DefineRecord(f);
        f.DefineRecordData(Data);
    }

protected:
    void MakeAddition() override {
        // Starts from an empty list, so preparing the same condition again does not repeat its
        // additions.
        Cond.Additions.clear();
        const int t = Cond.BillType;
        if (Cond.IsCreatePz) {
            // Types 57 and 58 need both audit flags, 56 and 503 the single one. Other types start
            // from (1=1), so the parts appended below can always begin with And.
            std::string a = (t == 56 || t == 503) ? "(IsAudit=1) And (T1.IsInit=0)"
                            : (t == 57 || t == 58) ? "(KJIsAudit=1 And CNIsAudit=1) And (T1.IsInit=0)"
                                                   : "(1=1)";
            if (Data.Selector == 0) a += " And (IsCreatePz=1)";
            if (Data.Selector == 1) a += " And (IsCreatePz=0)";
            AddAdditionByString(a);
            // A separate addition, made only for type 57 and a positive balance type; it comes
            // after the voucher text and before the period.
            if (t == 57 && Data.BalanceType > 0) AddAdditionByString(" T1.BalanceTypeID=" + std::to_string(Data.BalanceType));
        } else {
            std::string a = "(1=1)";
            // Outside voucher mode the selector works on the audit flag, and only for these two
            // types; the others keep (1=1).
            if ((t == 56 || t == 503) && Data.Selector == 0) a += " And (IsAudit=1) And (T1.IsInit=0)";
            if ((t == 56 || t == 503) && Data.Selector == 1) a += " And (IsAudit=0) And (T1.IsInit=0)";
            AddAdditionByString(a);
        }
        // Added in both modes and always last. The two spaces after And come from joining the
        // pieces, and the tests expect them literally.
        AddAdditionByString("(T1.AccPeriod=" + std::to_string(Context.Period) + ") And " + " (T1.ZtYear=" +
                            std::to_string(Context.Year) + ")");
    }
    void SpecificToCurrency() override {
        // The last argument is the value that drops the relation: a department of 0 means all
        // departments.
        AddRelation("T1.DeptID", cvkInteger, 0, Data.DeptFrom, 0);
        // Each bound is dropped by itself when it is 0, so a range may be open at either end.
        AddRange("T1.BillDate", cvkDateTime, 4, 3, Variant::FromDateTime(Data.DateFrom), Variant::FromDateTime(Data.DateTo), 0);
        AddRelation("T1.BillType", cvkInteger, 0, Cond.BillType, 0);
        Cond.OrderList = "BillDate,BillCode,GysCode";
    }
    // The supplier range is written into the text as quoted literals and not passed as parameters,
    // so QuotedStr is what keeps a quote in a typed code inside its literal.
    std::string BuildExtraWhereSql() override {
        std::string s = "(1=1)";
        if (!Data.GysCodeFrom.empty()) s += " and GysCode>=" + QuotedStr(Data.GysCodeFrom);
        if (!Data.GysCodeTo.empty()) s += " and GysCode<=" + QuotedStr(Data.GysCodeTo);
        return s;
    }
};

class TTestMiddleCondition : public TMiddlePzQueryCondition {
public:
    K8_CLASS(TTestMiddleCondition, 0x7D310102);
    using TMiddlePzQueryCondition::TMiddlePzQueryCondition;
    uint8_t Selector = 1;

protected:
    void SpecificToCurrency() override {
        // Selector 0 asks for IsTransfer = 1 and selector 1 for IsTransfer = 0. Since 0 is a real
        // value here, the skip value is -1, which any other selector yields, so the relation
        // disappears.
        AddRelation("IsTransfer", cvkInteger, 0, Selector == 0 ? 1 : Selector == 1 ? 0 : -1, -1);
        AddRelation("ModuleID", cvkInteger, 0, int64_t(ModuleID));
    }
};

}  // namespace

K8_REGISTER_CLASSES(TTestBillCondition, TTestMiddleCondition);

class ConditionTest : public ::testing::Test {
protected:
    ConditionTest() : registrar_(kTables, 1, 0) {
        // Year 2026 and period 3 return in the expected texts and in the rows of the query test.
        ctx_.Year = 2026;
        ctx_.Period = 3;
    }
    TTableCatalogueRegistrar registrar_;
    TK8ContextData ctx_;
};

TEST_F(ConditionTest, VoucherModeWithSettlementGivesThreeAdditionsInOrder) {
    TTestBillCondition c(ctx_);
    c.Cond.BillType = 57;
    c.Cond.IsCreatePz = true;
    // Being above 0 for type 57, this produces the second addition; with 0 there would be only
    // two.
    c.Data.BalanceType = 3;
    c.Data.Selector = 1;
    c.Prepare();
    ASSERT_EQ(c.Cond.Additions.size(), 3u);
    EXPECT_EQ(c.Cond.Additions[0], "(KJIsAudit=1 And CNIsAudit=1) And (T1.IsInit=0) And (IsCreatePz=0)");
    EXPECT_EQ(c.Cond.Additions[1], " T1.BalanceTypeID=3");
    EXPECT_EQ(c.Cond.Additions[2], "(T1.AccPeriod=3) And  (T1.ZtYear=2026)");
}

TEST_F(ConditionTest, RelationsSkipOnTheirSkipValueBoundByBound) {
    TTestBillCondition c(ctx_);
    c.Cond.BillType = 56;
    // Neither 0 nor 1, so the first addition stays a bare (1=1).
    c.Data.Selector = 2;
    c.Data.DateTo = EncodeDate(2026, 3, 31);  // the lower bound stays 0: dropped
    c.Prepare();
    EXPECT_EQ(c.Cond.Additions[0], "(1=1)");
    const auto w = BuildConditionWhere(c);
    // Additions come first, each in its own parentheses, then the relations, then the extra text
    // in parentheses. The department is 0 and leaves no trace.
    EXPECT_EQ(w.Sql,
              "((1=1)) and ((T1.AccPeriod=3) And  (T1.ZtYear=2026)) and T1.BillDate <= ? and T1.BillType = ? and ((1=1))");
    // One parameter per question mark and in the same order; the dropped lower date bound must not
    // leave one behind.
    ASSERT_EQ(w.Params.size(), 2u);
    EXPECT_EQ(w.Params[0].AsString(), "2026-03-31 00:00:00");
    EXPECT_EQ(w.Params[1].AsInteger(), 56);

    // A condition with no content still gives a valid expression, so the text can follow a where
    // without a special case.
    TQueryCondition empty;
    EXPECT_EQ(BuildConditionWhere(empty).Sql, "1=1");
}

TEST_F(ConditionTest, MiddleVoucherSelectorTwoFiltersTheModuleOnly) {
    TTestMiddleCondition c(ctx_);
    c.ModuleID = 0x11c10010;
    c.Selector = 2;
    c.Prepare();
    const auto w = BuildConditionWhere(c);
    EXPECT_EQ(w.Sql, "ModuleID = ?");
    ASSERT_EQ(w.Params.size(), 1u);
    EXPECT_EQ(w.Params[0].AsInt64(), 0x11c10010);
    // SpecificToCurrency only appends, so without this the ModuleID relation of the first run
    // would appear twice.
    c.Cond.Relations.clear();
    c.Selector = 0;
    c.Prepare();
    EXPECT_EQ(BuildConditionWhere(c).Sql, "IsTransfer = ? and ModuleID = ?");
}

TEST_F(ConditionTest, UnsafeColumnNamesAndOrderListsAreRefused) {
    TQueryCondition c(ctx_);
    // AddRelation takes the name as it is; the refusal comes when the where text is built, which
    // is why only that call stands inside ErrorOf.
    c.AddRelation("T1.DeptID; drop table x", cvkInteger, 0, 1);
    EXPECT_NE(platform::testing::ErrorOf([&] { BuildConditionWhere(c); }).find("无效"), std::string::npos);
    TQueryCondition d(ctx_);
    // The order list goes into the SQL as text and cannot be a parameter, so an entry that is not
    // a plain column name must stop the composition.
    d.Cond.OrderList = "BillDate,(select 1)";
    EXPECT_NE(platform::testing::ErrorOf([&] { ComposeQuerySql(d, TableLabelByID(0x7D300)); }).find("无效"),
              std::string::npos);
    // The first argument picks the form of the literal: 1 wraps the date in to_date, 2 gives a
    // plain quoted string.
    EXPECT_EQ(DateTimeToSqlStr(1, EncodeDate(2026, 3, 1), true), "to_date('2026-03-01 00:00:00','yyyy-mm-dd hh24:mi:ss')");
    EXPECT_EQ(DateTimeToSqlStr(2, EncodeDate(2026, 3, 1), true), "'2026-03-01 00:00:00'");
}

TEST_F(ConditionTest, BillHeadQueryRunsOnTheEmbeddedDatabaseWithLookupColumns) {
    auto db = TSqlDatabase::Open(":memory:");
    // The table is created from the same label that the query is composed on, so the two cannot
    // drift apart.
    db->ExecScript(TableLabelByID(0x7D300).CreateTableSql());
    auto insert = [&](int id, const char* code, int type, const char* date, const char* gys, int dept, int period) {
        db->Execute("insert into T_PybBill (RwID, BillCode, BillType, BillDate, GysCode, DeptID, DeptName, AccPeriod, ZtYear) "
                    "values (?, ?, ?, ?, ?, ?, '采购部', ?, 2026)",
                    {id, code, type, date, gys, dept, period});
    };
    insert(1, "B2", 56, "2026-03-05 00:00:00", "G02", 4, 3);
    insert(2, "B1", 56, "2026-03-05 00:00:00", "G01", 4, 3);
    insert(3, "B3", 56, "2026-03-31 00:00:00", "G09", 4, 3);  // above the supplier range
    insert(4, "B4", 57, "2026-03-06 00:00:00", "G01", 4, 3);  // another bill type
    insert(5, "B5", 56, "2026-02-06 00:00:00", "G01", 4, 2);  // another period
    insert(6, "B6", 56, "2026-03-07 00:00:00", "G01'x", 5, 3); // another department

    // Declared after the database, which the answer below captures by reference and which
    // therefore has to live longer.
    TFakeService service(VoucherServiceID);
    service.Answer<TBillHeadQueryJob>(bhqQuery, [&](TBillHeadQueryJob& job) { AnswerBillHeadQuery(job, *db); });

    TTestBillCondition c(ctx_);
    c.Cond.TableID = 0x7D300;
    c.Cond.BillType = 56;
    c.Data.Selector = 2;
    c.Data.DeptFrom = 4;
    c.Data.DateFrom = EncodeDate(2026, 3, 1);
    c.Data.DateTo = EncodeDate(2026, 3, 31);
    c.Data.GysCodeFrom = "G01'x";  // a quote in a typed code stays a value
    c.Data.GysCodeTo = "G05";
    // The test never calls Prepare itself; the filters reach the database through this call alone.
    auto rs = QueryBillHeads(c);
    ASSERT_TRUE(rs);
    std::vector<std::string> codes;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        codes.push_back(rs->FieldByName("BillCode").AsString());
        EXPECT_EQ(rs->FieldByName("DeptName").AsString(), "采购部");
    }
    // Department, type, period and dates leave B1 (G01), B2 (G02) and B3 (G09). G01 sorts before
    // G01'x and G09 after G05, so only B2 is inside the range. B6 has exactly the lower code but
    // belongs to department 5.
    EXPECT_EQ(codes, (std::vector<std::string>{"B2"}));
    EXPECT_EQ(service.Calls<TBillHeadQueryJob>(bhqQuery), 1);

    // Without the lower supplier code both bills of 5 March come back, in order.
    c.Data.GysCodeFrom.clear();
    // Drops the additions and relations left by the first query. The table and the bill type live
    // in Cond as well and must be set again, while the dates, department and upper supplier code
    // in Data stay.
    c.Cond = {};
    c.Cond.TableID = 0x7D300;
    c.Cond.BillType = 56;
    rs = QueryBillHeads(c);
    codes.clear();
    for (rs->First(); !rs->Eof(); rs->Next()) codes.push_back(rs->FieldByName("BillCode").AsString());
    // Both bills have the same date, so the bill code, second in the order list, decides: B1 was
    // inserted after B2 but comes first.
    EXPECT_EQ(codes, (std::vector<std::string>{"B1", "B2"}));
}

TEST_F(ConditionTest, AFailedQueryGivesTheConditionBack) {
    TFakeService service(VoucherServiceID);
    // The service's own message must reach the caller unchanged.
    service.Fail<TBillHeadQueryJob>(bhqQuery, "查询失败。");
    TTestBillCondition c(ctx_);
    c.Cond.TableID = 0x7D300;
    EXPECT_EQ(platform::testing::ErrorOf([&] { QueryBillHeads(c); }), "查询失败。");
    // The condition is a local variable here; a collection that still owned it after the failure
    // would destroy an object it must not touch.
    EXPECT_EQ(c.Collection(), nullptr);  // the caller still owns it
}

}  // namespace test_condition
