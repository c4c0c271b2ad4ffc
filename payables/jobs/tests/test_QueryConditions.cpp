// The payables query conditions: additions and relations per bill type,
// selector and voucher mode, the supplier-code range (quoted), the period
// defaults and the middle-voucher condition's stream.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "K8_Job_PayableBill.h"
#include "K8_Util_Payable_QueryAnalyzeData.h"
#include "platform/core/datetime.h"
#include "platform/data/tablelabel.h"
#include "platform/sql/recordset.h"
#include "platform/testing/fixture.h"
#include "platform/testing/jobwire.h"

namespace test_QueryConditions {

using namespace payables_jobs;
using platform::EncodeDate;

// Every expected string and date below rests on this login context: year 2026 and period 2 give
// AccPeriod=2, ZtYear=2026 and the days 1 to 28 February. Changing a number here means changing
// those literals too.
platform::TK8ContextData Context() {
    platform::TK8ContextData c;
    c.Year = 2026;
    c.Period = 2;
    return c;
}

// Flattens each relation to one line, so a whole list compares in one assertion and a failure
// prints readably. The parts are column, value kind, two-value flag, both operator codes, the
// value or values, and the skip value. A department of 4 reads T1.DeptID|0|0|0,0|4|0, and a
// relation with no skip value ends in never.
std::vector<std::string> Relations(const platform::TQueryCondition& c) {
    std::vector<std::string> out;
    for (const auto& r : c.Cond.Relations) {
        // Null is tested before the conversion, so a missing value shows as the word null and
        // can't be mistaken for an empty text.
        std::string v = r.Value.IsNull() ? "null" : r.Value.AsString();
        if (r.TwoValue) v += "," + (r.Value2.IsNull() ? std::string("null") : r.Value2.AsString());
        out.push_back(r.ColumnName + "|" + std::to_string(r.ValueKind) + "|" + std::to_string(r.TwoValue) + "|" +
                      std::to_string(r.Code) + "," + std::to_string(r.Code2) + "|" + v + "|" +
                      (r.Skip ? r.SkipValue.AsString() : "never"));
    }
    return out;
}

TEST(PayablesConditions, TheBillConditionByBillTypeSelectorAndVoucherMode) {
    struct Case {
        int32_t BillType;
        bool Voucher;
        uint8_t State;
        int32_t BalanceType;
        std::vector<std::string> Additions;
    };
    // The period clause is compared character by character, double space included, and closes the
    // list of additions in each row below.
    const std::string period = "(T1.AccPeriod=2) And  (T1.ZtYear=2026)";
    // In voucher rows State picks IsCreatePz: 0 asks for 1, 1 asks for 0, and 2 adds no such
    // clause. In audit rows State 0 asks for audited bills, 1 for unaudited ones and 2 for both.
    // Types 57 and 58 need two signatures, so their unaudited form joins the two zeros with Or.
    // The same BalanceType 3 adds a clause for 57 and none for 58.
    const Case cases[] = {
        {57, true, 1, 3, {"(KJIsAudit=1 And CNIsAudit=1) And (T1.IsInit=0) And (IsCreatePz=0)", " T1.BalanceTypeID=3", period}},
        {58, true, 1, 3, {"(KJIsAudit=1 And CNIsAudit=1) And (T1.IsInit=0) And (IsCreatePz=0)", period}},
        {56, true, 0, 0, {"(IsAudit=1) And (T1.IsInit=0) And (IsCreatePz=1)", period}},
        {503, true, 2, 0, {"(IsAudit=1) And (T1.IsInit=0)", period}},
        {504, true, 0, 0, {"(KJIsAudit=1) And (T1.IsInit=0) And (IsCreatePz=1)", period}},
        {37, true, 1, 0, {"(1=1) And (IsCreatePz=0)", period}},
        {56, false, 2, 0, {"(1=1)", period}},
        {56, false, 0, 0, {"(1=1) And (IsAudit=1) And (T1.IsInit=0)", period}},
        {503, false, 1, 0, {"(1=1) And (IsAudit=0) And (T1.IsInit=0)", period}},
        {57, false, 0, 0, {"(1=1) And (KJIsAudit=1 And CNIsAudit=1) And (T1.IsInit=0)", period}},
        {58, false, 1, 0, {"(1=1) And (KJIsAudit=0 Or CNIsAudit=0) And (T1.IsInit=0)", period}},
        {504, false, 1, 0, {"(1=1) And (KJIsAudit=0) And (T1.IsInit=0)", period}},
        {37, false, 0, 0, {"(1=1)", period}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.BillType) + (c.Voucher ? " voucher " : " audit ") + std::to_string(c.State));
        // A fresh condition for each row keeps one case's State and lists out of the next.
        TPybBillQueryCondition cond(Context());
        cond.Cond.BillType = c.BillType;
        cond.Cond.IsCreatePz = c.Voucher;
        cond.Data.State = c.State;
        cond.Data.BalanceType = c.BalanceType;
        cond.Prepare();
        EXPECT_EQ(cond.Cond.Additions, c.Additions);
        cond.Prepare();  // prepared again: the same lists, not twice
        EXPECT_EQ(cond.Cond.Additions, c.Additions);
        // Counted after the second Prepare: relations that piled up would give 10. The number is
        // the same for each bill type and mode in the table.
        EXPECT_EQ(cond.Cond.Relations.size(), 5u);
    }
}

TEST(PayablesConditions, TheBillConditionStartsInThePeriodAndRelatesItsFields) {
    TPybBillQueryCondition cond(Context());
    // The constructor derives both bounds from the context alone, before Prepare runs. 2026 is not
    // a leap year, so period 2 ends on day 28.
    EXPECT_EQ(cond.Data.DateFrom, EncodeDate(2026, 2, 1));
    EXPECT_EQ(cond.Data.DateTo, EncodeDate(2026, 2, 28));
    EXPECT_EQ(cond.Data.State, 1);
    EXPECT_EQ(cond.Data.BalanceType, 0);
    EXPECT_EQ(cond.Data.MoneyFrom, 0);
    cond.Cond.BillType = 56;
    cond.Data.DeptFrom = 4;
    cond.Data.CurrencyID = 2;
    cond.Prepare();
    // ManID was left at 0, which equals its skip value of 0, so it stands in the list without
    // narrowing the query. The date bounds go through Variant on the expected side as well, which
    // keeps the test independent of how a date prints.
    EXPECT_EQ(Relations(cond),
              (std::vector<std::string>{"T1.DeptID|0|0|0,0|4|0", "T1.ManID|0|0|0,0|0|0", "T1.CurrencyID|0|0|0,0|2|0",
                                        "T1.BillDate|2|1|4,3|" + platform::Variant(EncodeDate(2026, 2, 1)).AsString() +
                                            "," + platform::Variant(EncodeDate(2026, 2, 28)).AsString() + "|0",
                                        "T1.BillType|0|0|0,0|56|0"}));
    EXPECT_EQ(cond.Cond.OrderList, "BillDate,BillCode,GysCode");
}

TEST(PayablesConditions, SupplierCodeBoundsAreQuoted) {
    struct Case {
        std::string From, To, Extra;
    };
    // An empty bound adds no clause, so two empty bounds leave the neutral (1=1). The last row
    // holds a quote inside the code: 0'1 must come out as '0''1', or the literal would end after
    // the 0.
    const Case cases[] = {
        {"", "", "(1=1)"},
        {"01", "", "(1=1) and GysCode>='01'"},
        {"", "09", "(1=1) and GysCode<='09'"},
        {"01", "09", "(1=1) and GysCode>='01' and GysCode<='09'"},
        {"0'1", "", "(1=1) and GysCode>='0''1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.From + "/" + c.To);
        // The same bounds go through both conditions, which must build the identical clause.
        // Quoting changed in one and not in the other fails here.
        TPybBillQueryCondition bill(Context());
        bill.Data.GysCodeFrom = c.From;
        bill.Data.GysCodeTo = c.To;
        bill.Prepare();
        EXPECT_EQ(bill.Cond.ExtraWhere, c.Extra);
        TPybBillQueryForCAVCondition cav(Context());
        cav.Data.GysCodeFrom = c.From;
        cav.Data.GysCodeTo = c.To;
        cav.Prepare();
        EXPECT_EQ(cav.Cond.ExtraWhere, c.Extra);
    }
}

TEST(PayablesConditions, TheMatchingConditionByBillTypeAndVerifyState) {
    struct Case {
        int32_t BillType;
        uint8_t State;
        std::string First;
    };
    // State 0 asks for CAVLabel=2, 1 for any other label, and 2 adds nothing about the label. The
    // audit clause depends on the bill type alone.
    const Case cases[] = {
        {56, 0, "RedBlueBillFlag=0 And (IsAudit=1)And (CAVLabel=2)"},
        {503, 1, "RedBlueBillFlag=0 And (IsAudit=1)And (CAVLabel<>2)"},
        {57, 1, "RedBlueBillFlag=0 And (CNIsAudit=1 And KjIsAudit=1)And (CAVLabel<>2)"},
        {58, 2, "RedBlueBillFlag=0 And (CNIsAudit=1 And KjIsAudit=1)"},
        // No audit clause: the verify state is kept apart from the number.
        {504, 0, "RedBlueBillFlag=0 And (CAVLabel=2)"},
        {504, 1, "RedBlueBillFlag=0 And (CAVLabel<>2)"},
        {504, 2, "RedBlueBillFlag=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.BillType) + " " + std::to_string(c.State));
        TPybBillQueryForCAVCondition cond(Context());
        cond.Cond.BillType = c.BillType;
        cond.Data.State = c.State;
        cond.Prepare();
        // Unlike the bill condition, this one reaches back to earlier periods. A bill of period 11
        // with AccYear 2025 and ZTYear 2026 passes through the second half of the Or, although 11
        // is greater than 2.
        EXPECT_EQ(cond.Cond.Additions, (std::vector<std::string>{
                                           c.First, "((T1.AccPeriod<=2) Or (T1.AccYear<T1.ZTYear)) And  (T1.ZtYear=2026)"}));
    }
    TPybBillQueryForCAVCondition cond(Context());
    EXPECT_EQ(cond.Data.DateLimit, EncodeDate(2026, 2, 28));
    cond.Data.ManID = 7;
    cond.Prepare();
    const auto rel = Relations(cond);
    ASSERT_EQ(rel.size(), 5u);
    EXPECT_EQ(rel[1], "T1.ManID|0|0|0,0|7|0");
    // There is a single date limit here, so the two-value flag is 0. The 19 characters compared
    // end just before the date's text.
    EXPECT_EQ(rel[3].substr(0, 19), "T1.BillDate|2|0|3,0");
    // Operator code 5 with value 1 leaves out the rows whose CreateMode is 1, as the run over real
    // rows at the end shows with YZ-11.
    EXPECT_EQ(rel[4], "T1.CreateMode|0|0|5,0|1|0");
    EXPECT_EQ(cond.Cond.OrderList, "GysCode,BillDate,BillCode");
}

TEST(PayablesConditions, TheMiddleVoucherConditionAlwaysNamesTheModule) {
    TPybMiddlePzQueryCondition cond(Context());
    EXPECT_EQ(cond.ModuleID, PayablesServiceID);
    EXPECT_EQ(cond.Data.DateFrom, EncodeDate(2026, 2, 1));
    EXPECT_EQ(cond.Data.State, 1);
    cond.Data.State = 2;
    cond.Cond.OrderList = "PzDate";
    cond.Prepare();
    EXPECT_EQ(cond.Cond.Additions, (std::vector<std::string>{"(T1.AccPeriod<=2) And  (T1.ZtYear=2026)"}));
    const auto rel = Relations(cond);
    ASSERT_EQ(rel.size(), 4u);
    // State 2 becomes -1, the relation's own skip value, so transferred and untransferred vouchers
    // both qualify. Zero can't serve as the skip value as it does elsewhere, because the flag
    // itself may be 0.
    EXPECT_EQ(rel[0], "IsTransfer|0|0|0,0|-1|-1");
    EXPECT_EQ(rel[1], "OrgnMoney|1|1|4,3|0,0|0");
    // This relation has no skip value, so no setting of the condition can drop the module from the
    // query.
    EXPECT_EQ(rel[3], "ModuleID|0|0|0,0|" + std::to_string(PayablesServiceID) + "|never");
    // Prepare leaves the caller's order list alone, whereas the two bill conditions show an order
    // of their own after Prepare.
    EXPECT_EQ(cond.Cond.OrderList, "PzDate");
    cond.Data.State = 0;
    cond.Prepare();
    EXPECT_EQ(Relations(cond)[0], "IsTransfer|0|0|0,0|1|-1");

    // The block travels raw after the base's fields, the module ID after it.
    cond.Data.MoneyFrom = 12.5;
    // The last 60 bytes are the data block of 56 and the module ID of 4, with MoneyFrom 16 bytes
    // into the block. A field added to the block or moved within it shifts these offsets, and with
    // them the stored form.
    const platform::TQELBlob own = platform::testing::OwnStream(cond);
    ASSERT_GE(own.size(), 60u);
    uint32_t module = 0;
    // Copied out with memcpy because a position inside the blob need not be aligned for the type
    // being read.
    std::memcpy(&module, own.data() + own.size() - 4, 4);
    EXPECT_EQ(module, PayablesServiceID);
    double money = 0;
    std::memcpy(&money, own.data() + own.size() - 60 + 16, 8);
    EXPECT_EQ(money, 12.5);
    auto loaded = platform::LoadObjectFromBlobAs<TPybMiddlePzQueryCondition>(platform::SaveObjectToBlob(cond));
    EXPECT_EQ(loaded->Data.MoneyFrom, 12.5);
    EXPECT_EQ(loaded->Data.State, 0);
    EXPECT_EQ(loaded->ModuleID, PayablesServiceID);
}

TEST(PayablesConditions, TheAgeingConditionKeepsItsCutOffDateWithItsRecord) {
    TPybZlAnalyzeCondition cond;
    TPybZlAnalyzeConditionData data;
    data.Account = 2202;
    data.CutOffDate = EncodeDate(2026, 3, 31);
    data.GysCodeTo = "09";
    // SetData also carries the cut-off date over to the condition's own CutOffDate, which the next
    // assertion reads.
    cond.SetData(data);
    EXPECT_EQ(cond.CutOffDate, EncodeDate(2026, 3, 31));
    auto loaded = platform::LoadObjectFromBlobAs<TPybZlAnalyzeCondition>(platform::SaveObjectToBlob(cond));
    EXPECT_EQ(loaded->Data.Account, 2202);
    EXPECT_EQ(loaded->Data.GysCodeTo, "09");
    // The target starts without a context, so the year 2026 found in it afterwards can only have
    // come through Assign.
    TPybBillQueryForCAVCondition a(Context()), b;
    a.Data.GysCodeFrom = "01";
    b.Assign(a);
    EXPECT_EQ(b.Data.GysCodeFrom, "01");
    EXPECT_EQ(b.Context.Year, 2026);
}

}  // namespace test_QueryConditions

namespace test_QueryConditions {

// The conditions composed on the payables tables and run on the embedded
// database over a few bills.
TEST(PayablesConditions, ComposedConditionsRunOverTheBills) {
    platform::testing::TTestSession session;
    auto& db = *session.Database();
    // The rows differ in what the filters test: YF-2 is unaudited, YF-3 has a quote in its
    // supplier code and label 2, and YF-4 is of type 503 and period 1. YZ-11 is the one transfer
    // with CreateMode 1.
    db.ExecScript(
        "insert into YF_Yfk1 (RwID, BillCode, BillType, BillDate, GysCode, IsAudit, IsInit, AccPeriod, AccYear, ZtYear,"
        " RedBlueBillFlag, CAVLabel, CurrencyID, DeptID) values"
        " (1, 'YF-1', 56, '2026-02-03', '01', 1, 0, 2, 2026, 2026, 0, 0, 1, 4),"
        " (2, 'YF-2', 56, '2026-02-10', '02', 0, 0, 2, 2026, 2026, 0, 0, 1, 4),"
        " (3, 'YF-3', 56, '2026-02-11', '0''3', 1, 0, 2, 2026, 2026, 0, 2, 1, 5),"
        " (4, 'YF-4', 503, '2026-01-11', '01', 1, 0, 1, 2026, 2026, 0, 0, 1, 4);"
        "insert into YF_Fk1 (RwID, BillCode, BillType, BillDate, GysCode, KJIsAudit, CNIsAudit, IsInit, AccPeriod,"
        " AccYear, ZtYear, RedBlueBillFlag, CAVLabel, CreateMode, CurrencyID) values"
        " (11, 'YZ-11', 504, '2026-02-05', '01', 1, 0, 0, 2, 2026, 2026, 0, 2, 1, 1),"
        " (12, 'YZ-12', 504, '2026-02-06', '01', 1, 0, 0, 2, 2026, 2026, 0, 0, 0, 1),"
        " (13, 'FK-13', 57, '2026-02-07', '02', 1, 1, 0, 2, 2026, 2026, 0, 1, 0, 1);");
    // Prepares, composes and runs the condition, then returns the bill codes in result order, so
    // the comparisons check the sorting too. One condition goes through here several times, which
    // works only because Prepare rebuilds its lists.
    auto run = [&](platform::TQueryCondition& cond, uint32_t table) {
        cond.Cond.TableID = table;
        cond.Prepare();
        const auto sql = platform::ComposeQuerySql(cond, *platform::TableLabelOfID(table));
        auto rs = db.Query(sql.Sql, sql.Params);
        std::vector<std::string> codes;
        for (int r = 0; r < rs->RecordCount(); ++r) codes.push_back(platform::sqlvalue::AsString(rs->Cell(r, rs->FindField("BillCode"))));
        return codes;
    };
    TPybBillQueryCondition audited(Context());
    audited.Cond.BillType = 56;
    audited.Data.State = 0;
    EXPECT_EQ(run(audited, 0x10900), (std::vector<std::string>{"YF-1", "YF-3"}));
    // YF-3 belongs to department 5, so department 4 together with its supplier code finds nothing.
    // Changing the department alone then brings it back.
    audited.Data.DeptFrom = 4;
    audited.Data.GysCodeFrom = "0'3";  // a quote in a code is compared, not executed
    audited.Data.GysCodeTo = "0'3";
    EXPECT_EQ(run(audited, 0x10900), (std::vector<std::string>{}));
    audited.Data.DeptFrom = 5;
    EXPECT_EQ(run(audited, 0x10900), (std::vector<std::string>{"YF-3"}));

    TPybBillQueryForCAVCondition open(Context());
    open.Cond.BillType = 56;
    // Both bills have supplier 01, so the bill date decides: 11 January comes before 3 February.
    // YF-4 is of type 503, which shows that BillType picks the audit clause here and does not
    // limit the rows by type.
    EXPECT_EQ(run(open, 0x10900), (std::vector<std::string>{"YF-4", "YF-1"}));  // earlier periods too, by supplier
    // The transfer bills: made by the system (CreateMode 1) stay out; the verify state applies.
    TPybBillQueryForCAVCondition transfers(Context());
    transfers.Cond.BillType = 504;
    transfers.Data.State = 2;
    EXPECT_EQ(run(transfers, 0x10902), (std::vector<std::string>{"YZ-12", "FK-13"}));
    transfers.Data.State = 1;
    // Labels 0 and 1 both differ from 2, so the answer matches that for State 2. With State 0 only
    // YZ-11 has the right label, and its CreateMode keeps it out.
    EXPECT_EQ(run(transfers, 0x10902), (std::vector<std::string>{"YZ-12", "FK-13"}));
    transfers.Data.State = 0;
    EXPECT_EQ(run(transfers, 0x10902), (std::vector<std::string>{}));
}

}  // namespace test_QueryConditions
