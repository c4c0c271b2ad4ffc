// The credit rights query: golden texts of both dialects with and without
// the pre-warning conditions, runs over fixture bills and plan lines, the
// pre-warning of a condition that holds no year, the screen's subtotal and
// total labels, and the dialog's refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "K8_Frame_Receivables_QueryAlys_CreditRight.h"
#include "K8_Frame_Receivables_QueryAlys_CreditRightSet.h"
#include "RcvFixture.h"
#include "RcvGolden.h"
#include "platform/screens/framemgr.h"

namespace test_CreditRight {

using namespace receivables_client;
using receivables_testkit::CompareGolden;
using receivables_testkit::TRcvFixture;

// Checks TCRQueryFilter at three levels: the SQL text it builds, the rows that SQL returns over a
// few bills and plan lines, and the query frame with its dialog. Condition() gives most tests
// their starting point, the first quarter of 2026, which they then narrow or widen. Plan lines
// fall due relative to today, so the expected overdue days stay constant, while the bill dates are
// absolute. The screen tests derive from the run tests and so work on the same rows.
std::unique_ptr<TCRQueryFilter> Condition() {
    auto q = std::make_unique<TCRQueryFilter>();
    q->Data.DateFrom = platform::EncodeDate(2026, 1, 1);
    q->Data.DateTo = platform::EncodeDate(2026, 3, 31);
    q->Data.ZTYear = 2026;
    return q;
}

TEST(CreditRightSql, BothDialectsWithAndWithoutPreWarning) {
    for (int type : {1, 2}) {
        // SQLType is a start setting of the fixture, so each dialect needs a fixture of its own.
        // The number also ends the golden name, as in credit.1 and credit_prewarning.2.
        TRcvFixture f({{"ServiceGUID", receivables_testkit::RcvInstanceGUID}, {"SQLType", std::to_string(type)}});
        auto q = Condition();
        q->Data.KHID = 2, q->Data.BMID = 3, q->Data.ZYID = 0, q->Data.HBID = -1, q->Data.KMID = 11;
        q->Data.SKState = 1;
        CompareGolden("credit." + std::to_string(type), q->BuildSQL());
        // The same object is reused with SKState still 1, so the second golden text also fixes how
        // pre-warning and a chosen state combine.
        q->Data.PreWarning = true;
        q->Data.PreWarningDays = 12;  // no context: the object's own days
        q->Data.IncludeNotAudited = true;
        CompareGolden("credit_prewarning." + std::to_string(type), q->BuildSQL());
    }
}

TEST(CreditRightSql, ConstructorRangeAndStates) {
    TRcvFixture f;
    TCRQueryFilter q;
    EXPECT_EQ(q.Caption(), "应收债权查询");
    EXPECT_EQ(q.Data.DateTo, platform::Date());
    EXPECT_EQ(q.Data.DateFrom, platform::EncodeDate(platform::YearOf(platform::Date()), 1, 1));
    EXPECT_EQ(q.Data.HBID, -1);
    EXPECT_EQ(q.Data.KMID, -1);
    struct Case {
        uint8_t State;
        bool PreWarning;
        const char* Tail;  // "" none
    };
    // States 0 and 3 add no balance condition, 1 asks for a zero balance and 2 for an open one.
    // Pre-warning overrides the state: even state 1 then ends in t.VirYSYE>0.
    const Case cases[] = {{3, false, ""}, {0, false, ""}, {1, false, " and t.VirYSYE=0"}, {2, false, " and t.VirYSYE>0"},
                          {1, true, " and t.VirYSYE>0"}, {3, true, " and t.VirYSYE>0"}};
    for (const Case& c : cases) {
        auto cond = Condition();
        cond->Data.SKState = c.State;
        cond->Data.PreWarning = c.PreWarning;
        const std::string sql = cond->BuildSQL();
        // The comparison runs from the first match to the end of the text, so it also proves that
        // the balance condition comes last and occurs once.
        const size_t at = sql.find(" and t.VirYSYE");
        EXPECT_EQ(at == std::string::npos ? std::string() : sql.substr(at), c.Tail) << int(c.State) << c.PreWarning;
    }
}

class CreditRightRun : public ::testing::Test {
protected:
    CreditRightRun() {
        const platform::TDateTime today = platform::Date();
        auto day = [&](int offset) { return platform::FormatDateTime("yyyy-mm-dd", today + offset); };
        // Each bill covers one case: YS1 has two open lines, YS2 is fully paid, YS3 is due far
        // ahead, YS9 belongs to 2025 although its date lies in the range, and YS5 is not audited.
        // VirYSYE has to agree with the lines, as 150 = 100 + 50 for YS1 and 0 = 80 - 80 for YS2.
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1);"
            "insert into YS_ReceAcco1 (RwID, BillCode, BillDate, KHID, CurrencyID, ZTYear, IsAudit, VirYSYE, DebitKMID)"
            " values (1, 'YS1', '2026-02-01', 1, 1, 2026, 1, 150, 11), (2, 'YS2', '2026-03-01', 2, 1, 2026, 1, 0, 11),"
            " (3, 'YS3', '2026-01-15', 2, 1, 2026, 1, 200, 11), (4, 'YS9', '2026-02-01', 1, 1, 2025, 1, 10, 11),"
            " (5, 'YS5', '2026-02-02', 1, 1, 2026, 0, 40, 11);"
            "insert into YS_ReceAcco3 (RwID, MainRwID, YSDate, YSMoney, SKMoney) values"
            " (1, 1, '" + day(5) + "', 100, 0), (2, 1, '" + day(-10) + "', 50, 0), (3, 2, '" + day(-3) + "', 80, 80),"
            " (4, 3, '" + day(60) + "', 200, 0), (5, 4, '" + day(1) + "', 10, 0), (6, 5, '" + day(2) + "', 40, 0);");
    }

    // Turns each record into one text: bill, customer, open amount, overdue amount, days. "YS1 甲公司
    // 50 50 10" is a line with 50 open, all of it overdue for 10 days.
    std::vector<std::string> Rows(TCRQueryFilter& q) {
        // BuildSQL has to yield a select that can stand as a derived table. The outer sort fixes
        // the order of lines within a bill, so YS1's 50 comes before its 100.
        auto rs = f.session.Context().OpenRecordSet("select * from (" + q.BuildSQL() + ") q order by BillCode, YSMoney");
        std::vector<std::string> rows;
        for (; !rs->Eof(); rs->Next())
            rows.push_back(rs->FieldByName("BillCode").AsString() + " " + rs->FieldByName("KHName").AsString() + " " +
                           platform::FormatFloat("0.##", rs->FieldByName("NewYSYE").AsFloat()) + " " +
                           platform::FormatFloat("0.##", rs->FieldByName("OutMoney").AsFloat()) + " " +
                           rs->FieldByName("OutTime").AsString());
        return rows;
    }

    TRcvFixture f;
};

// OutTime counts the days since the expected date: negative while a line
// is not due yet (the time of day of "now" truncates toward the due date).
TEST_F(CreditRightRun, StatesOverTheRange) {
    auto q = Condition();
    // YS2's line was due three days ago but is paid, so its OutTime is 0 and not 3. YS1's 100 is
    // open but not yet due, so its OutMoney is 0.
    EXPECT_EQ(Rows(*q), (std::vector<std::string>{"YS1 甲公司 50 50 10", "YS1 甲公司 100 0 -4", "YS2 乙公司 0 0 0",
                                                  "YS3 乙公司 200 0 -59"}));
    q->Data.SKState = 1;
    EXPECT_EQ(Rows(*q), (std::vector<std::string>{"YS2 乙公司 0 0 0"}));
    q->Data.IncludeNotAudited = true;
    q->Data.SKState = 2;
    EXPECT_EQ(Rows(*q).size(), 4u);  // YS1 twice, YS3 and the unaudited YS5
    // State 2 and the unaudited bills stay switched on; customer 2 has YS2 and YS3, and YS2 drops
    // out with its zero balance.
    q->Data.KHID = 2;
    EXPECT_EQ(Rows(*q), (std::vector<std::string>{"YS3 乙公司 200 0 -59"}));
}

// The login pre-warning hands over a condition without a year: it lists the
// bills of the context's year falling due within the days (before, nothing).
TEST_F(CreditRightRun, PreWarningWithoutAYearListsTheRowsFallingDue) {
    TCRQueryFilter q;
    q.SetPreWarning(10);
    EXPECT_EQ(q.Data.ZTYear, 0);
    q.Data.DateFrom = platform::EncodeDate(2026, 1, 1);  // the range stays a condition of its own
    // YS1's overdue line counts as falling due too. YS9 is due tomorrow but belongs to 2025, YS5
    // is not audited, YS2 has nothing open and YS3 is 60 days away.
    EXPECT_EQ(Rows(q), (std::vector<std::string>{"YS1 甲公司 50 50 10", "YS1 甲公司 100 0 -4"}));
}

class CreditRightScreen : public CreditRightRun {
protected:
    ~CreditRightScreen() override { platform::GetFrameMgr().CloseAll(); }
    // Takes the last window, so call it directly after a successful OpenFrame; back() needs at
    // least one window. The result is nullptr when another kind of frame is hosted there.
    TFrmQueryCreditRight* Opened() {
        return dynamic_cast<TFrmQueryCreditRight*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    }
    // As a member it exists before a test opens a frame and still exists when the destructor
    // closes the frames.
    platform::TQELSqlQueryService service;
};

TEST_F(CreditRightScreen, SubtotalsAndTheTotal) {
    auto q = Condition();
    q->SetUIContext(&f.Module());
    // A given condition is run without asking the user. The dialog tests below leave this out and
    // queue an answer for the modal dialog instead.
    q->SetGivenObject(true);
    ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x11820191, q.get()), 1);
    TFrmQueryCreditRight* frame = Opened();
    ASSERT_NE(frame, nullptr);
    auto& g = frame->GetGridView();
    std::vector<std::string> rows;
    // Starts below the heading rows and leaves out hidden rows, so the list holds what the user
    // sees, subtotals included.
    for (int r = frame->GetHeadRowCount() + 1; r < g.RowCount(); ++r)
        if (g.RowVisible(r))
            rows.push_back(g.Cells(1, r) + "|" + g.Cells(2, r) + "|" + g.Cells(frame->ColByColumnName("NewYSYE"), r));
    // The subtotals are 200 + 0 = 200 and 50 + 100 = 150, and the total is 350.
    EXPECT_EQ(rows, (std::vector<std::string>{"乙公司|YS3|200.00", "乙公司|YS2|0.00", "小计:乙公司||200.00",
                                              "甲公司|YS1|50.00", "甲公司|YS1|100.00", "小计:甲公司||150.00",
                                              "总计||350.00"}));
    EXPECT_FALSE(frame->Query().QueryColumns().Items(13).Shown());  // MinCRTime
}

TEST_F(CreditRightScreen, DialogRefusesAnInvertedRangeAndPreWarningWithoutTheOption) {
    TCRQueryFilter q;
    q.SetUIContext(&f.Module());
    f.User().ExpectModalFrame(0x11820197, [&](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmQueryCreditRightSet&>(fr);
        EXPECT_EQ(d.K8RadioGroup1.ItemIndex(), 0);
        // The message has to be expected before the step that raises it. The refused choice jumps
        // back to item 0, and the customer edit stays enabled.
        f.User().ExpectMessage("您必须先在系统选项中设置预警!");
        d.K8RadioGroup1.SetItemIndex(1);
        EXPECT_EQ(d.K8RadioGroup1.ItemIndex(), 0);
        EXPECT_TRUE(d.BueKH.Enabled());
        d.DpeStartTime.SetDate(platform::EncodeDate(2026, 3, 2));
        d.DpeEndTime.SetDate(platform::EncodeDate(2026, 3, 1));
        f.User().ExpectMessage("查询起始日期必须小于结束日期，请重新设置!");
        EXPECT_FALSE(d.CheckCanOk());
        d.DpeEndTime.SetDate(platform::EncodeDate(2026, 3, 2));  // equal dates are accepted
        d.BueKH.UserSetValue("02");
        d.CbbSKState.SetItemIndex(1);
        d.K8Button_OkClick();
    });
    ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x11820191, &q), 1);
    f.User().Verify();
    const auto& d = Opened()->Filter().Data;
    // The typed code "02" has been resolved to ID 2 and its name.
    EXPECT_EQ(d.KHID, 2);
    EXPECT_EQ(d.KHName, "乙公司");
    // The list index is one below the state: item 1 is stored as 2, and in the next test state 1
    // shows the first item's text.
    EXPECT_EQ(d.SKState, 2);
    // The test sets no year on its condition, so 2026 was filled in on the way to the frame.
    EXPECT_EQ(d.ZTYear, 2026);
    EXPECT_EQ(d.DateFrom, platform::EncodeDate(2026, 3, 2));
    EXPECT_EQ(d.HBID, -1);
    EXPECT_FALSE(d.PreWarning);
}

TEST_F(CreditRightScreen, DialogPreWarningChoiceWithTheOption) {
    platform::receivables_jobs::TRCVSystemInfo options;
    options.Data.PreWarning = true;
    auto& store = f.Module().GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(platform::receivables_jobs::RcvOptInfoType, platform::receivables_jobs::RcvOptKey);
    item.SetObject(options);
    // Has to be saved before the frame opens, since without the option the dialog refuses the
    // pre-warning choice.
    store.SaveItem(item);
    auto q = Condition();
    q->SetUIContext(&f.Module());
    q->Data.SKState = 1;
    f.User().ExpectModalFrame(0x11820197, [&](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmQueryCreditRightSet&>(fr);
        EXPECT_EQ(d.CbbSKState.Text(), "已收回");
        d.K8RadioGroup1.SetItemIndex(1);
        EXPECT_FALSE(d.BueKH.Enabled());
        d.K8Button_OkClick();
    });
    ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x11820191, q.get()), 1);
    f.User().Verify();
    TFrmQueryCreditRight* frame = Opened();
    EXPECT_TRUE(frame->Filter().Data.PreWarning);
    // The condition went in with state 1; choosing pre-warning turned it into 2, because settled
    // bills cannot fall due.
    EXPECT_EQ(frame->Filter().Data.SKState, 2);
    // The options' 30 days: YS1's lines, not YS3 due in 60 days.
    int rows = 0;
    // Column 2 holds the bill code and is empty on subtotal rows, so only bill lines are counted.
    for (int r = frame->GetHeadRowCount() + 1; r < frame->GetGridView().RowCount(); ++r)
        rows += frame->GetGridView().Cells(2, r) == "YS1";
    EXPECT_EQ(rows, 2);
}

}  // namespace test_CreditRight
