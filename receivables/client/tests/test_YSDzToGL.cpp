// The reconciliation of the receivables accounts with the general ledger:
// what is sent, how the answer is judged, the report's text, the screen and
// the bad answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_DataModule_Receivalbes.h"
#include "K8_Frame_Receivables_YSDzToGL.h"
#include "K8_Util_Receivables_Query.h"
#include "RcvFixture.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/testkit.h"

namespace test_YSDzToGL {

using namespace receivables_client;
using platform::receivables_jobs::TYSKMDjJob;
using platform::receivables_jobs::TYSKMDjJobData;
using receivables_testkit::RcvErrorOf;
using receivables_testkit::TRcvFixture;
namespace rj = platform::receivables_jobs;

// The utility sends one job, takes the account rows of the answer and judges them in memory; the
// report and the screen only present that result. Tests steer it by changing the SQL text in
// answer, which must return the columns the utility looks up by name.
class RcvReconcileTest : public ::testing::Test {
protected:
    RcvReconcileTest() {
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 7, 0);"
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT, HBID) values (11, '1122', '应收账款', -1, 44, 0),"
            " (12, '1122.01', '应收账款-人民币', -1, 44, 1), (13, '1122.02', '应收账款-美元', -1, 44, 2);");
        // The rows were written by script, past the cached base data, so currencies and accounts
        // must be reloaded before account lookups can find them.
        for (uint32_t t : {0x10204u, 0x10205u}) f.session.Context().ResetBaseData(t);
        f.SetStarted(true);
        // The module's current period is what the screen test expects to be sent, as that test
        // sets no year or period of its own.
        f.Module().SetNewPeriod(2026, 3);
        // The query text is read when the job arrives, not when the handler is registered, so a
        // test can change answer at any time before InitUtilData.
        f.rcv.Answer<TYSKMDjJob>(rj::jm_YSKMDj_Compare, [this](TYSKMDjJob& job) {
            sent.push_back(job.Data);
            job.AddRecordSet(f.session.Database()->Query(answer));
        });
    }
    ~RcvReconcileTest() override { platform::GetFrameMgr().CloseAll(); }

    // The order matters: year and period go into the request, InitUtilData sends it and judges the
    // answer, and only then does GetReport have lines to give.
    std::vector<std::string> Report() {
        TYSKMDjUtil util;
        util.Year = 2026;
        util.Period = 3;
        util.InitUtilData();
        return util.GetReport();
    }

    TRcvFixture f;
    platform::TBaseDataPicker picker;  // answers the account lookups
    // A list rather than a single value, so that tests can also check that only one request went
    // out.
    std::vector<TYSKMDjJobData> sent;
    // Balanced; the base values 0.0001 apart; a dollar account whose base
    // agrees and whose dollars do not.
    std::string answer =
        "select 11 as KMID, '1122' as KMCode, '应收账款' as KMName, 1234.5 as ZWNtrl, 0 as ZWOrgn,"
        " 1234.5 as YSNtrl, 0 as YSOrgn"
        " union all select 12, '1122.01', '应收账款-人民币', 100.0001, 100.0001, 100, 100"
        " union all select 13, '1122.02', '应收账款-美元', 3500, 500, 3500, 480.25";
};

TEST_F(RcvReconcileTest, ReportOverThreeAccounts) {
    // Balances are compared to four decimals but printed with two, so 100.0001 against 100 fails
    // with a printed difference of 0.00. The difference is receivables less ledger: 480.25 - 500 =
    // -19.75. Only the dollar account gets a line for the original currency.
    const std::vector<std::string> expected = {
        "对账结果: ",
        "对账的应收科目个数：3　完全平衡个数：1",
        "",
        "科目代码: 1122   科目名称: 应收账款",
        "　　本位币: 成功!",
        "",
        "科目代码: 1122.01   科目名称: 应收账款-人民币",
        "　　本位币：失败!　　总账余额: 100.00　应收余额: 100.00 差额：0.00",
        "",
        "科目代码: 1122.02   科目名称: 应收账款-美元",
        "　　本位币: 成功!",
        "　　原币：失败!　　总账余额: 500.00　应收余额: 480.25 差额：-19.75",
        "",
    };
    EXPECT_EQ(Report(), expected);
    // The values sent: ledger 41 against receivables 40, ledger 59 against 47.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ZwColA, 41);
    EXPECT_EQ(sent[0].RcvColA, 40);
    EXPECT_EQ(sent[0].ZwColB, 59);
    EXPECT_EQ(sent[0].RcvColB, 47);
    EXPECT_EQ(sent[0].Year, 2026);
    EXPECT_EQ(sent[0].Period, 3);
    // The same 44 that the fixture's accounts carry in KMYT.
    EXPECT_EQ(sent[0].KmType, 44);
}

TEST_F(RcvReconcileTest, ResultsAsCurrencyValues) {
    // Adds a fourth account whose amounts differ only beyond the fourth decimal, to show that the
    // comparison is made on rounded values.
    answer += " union all select 14, '1231', '坏账准备', 0.00005, 7.00015, 0, 7.0002";
    f.session.Database()->ExecScript(
        "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT, HBID) values (14, '1231', '坏账准备', -1, 44, 2);");
    // Needed again because account 14 was inserted after the fixture's reset; its currency decides
    // whether the original amounts are judged.
    f.session.Context().ResetBaseData(0x10205);
    TYSKMDjUtil util;
    util.InitUtilData();
    const auto& r = util.Results();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_FALSE(r[0].IsWB);   // no currency
    EXPECT_FALSE(r[1].IsWB);   // the home currency
    EXPECT_TRUE(r[2].IsWB);
    // Value counts ten-thousandths, so 100.0001 is held as 1000001 and comparing is exact integer
    // work.
    EXPECT_EQ(r[1].ZWNtrl.Value, 1000001);
    EXPECT_FALSE(r[1].NtrlBalanced);
    EXPECT_FALSE(r[1].OrgnBalanced);  // not judged for a home-currency account
    EXPECT_TRUE(r[2].NtrlBalanced);
    EXPECT_FALSE(r[2].OrgnBalanced);
    // Half a ten-thousandth goes to the even neighbour: 0.00005 -> 0, 7.00015 -> 7.0002.
    EXPECT_EQ(r[3].ZWNtrl.Value, 0);
    EXPECT_TRUE(r[3].NtrlBalanced);
    // 7.00015 is 70001.5 ten-thousandths; the even neighbour is 70002, which equals the 7.0002 on
    // the receivables side.
    EXPECT_EQ(r[3].ZWOrgn.Value, 70002);
    EXPECT_TRUE(r[3].OrgnBalanced);
    // Accounts 11 and 14 count as fully balanced. For 11 the base amount is enough, as it has no
    // foreign currency; 14 needs both amounts to agree.
    EXPECT_EQ(util.GetReport()[1], "对账的应收科目个数：4　完全平衡个数：2");
}

TEST_F(RcvReconcileTest, NoAccountAnswered) {
    // The condition is false for every row, so the answer has all its columns and no accounts.
    // That is a valid result with zero counts, not an error.
    answer = "select 1 as KMID, '' as KMCode, '' as KMName, 0 as ZWNtrl, 0 as ZWOrgn, 0 as YSNtrl, 0 as YSOrgn"
             " where 1 = 0";
    EXPECT_EQ(Report(), (std::vector<std::string>{"对账结果: ", "对账的应收科目个数：0　完全平衡个数：0", ""}));
}

TEST_F(RcvReconcileTest, AColumnMissingFromItsTableIsRefused) {
    struct Case {
        int16_t zwA, ysA, zwB, ysB;
    };
    // Each case alters one of the four numbers in the accepted set 41, 40, 59, 47, so each
    // position is shown to be checked by itself.
    for (const Case& c : {Case{42, 40, 59, 47}, Case{41, 39, 59, 47}, Case{41, 40, 60, 47}, Case{41, 40, 59, 49}}) {
        TYSKMDjModel model;
        EXPECT_EQ(RcvErrorOf([&] { model.SetDjColData(c.zwA, c.ysA, c.zwB, c.ysB); }), "Can't find ZwCol or YSCol")
            << c.zwA << "," << c.ysA << "," << c.zwB << "," << c.ysB;
    }
    TYSKMDjModel model;
    // RcvErrorOf gives an empty string when nothing is thrown. The unaltered set passing shows
    // that the refusals above come from the altered number.
    EXPECT_EQ(RcvErrorOf([&] { model.SetDjColData(41, 40, 59, 47); }), "");
}

TEST_F(RcvReconcileTest, BadAnswersAreRefusedByName) {
    struct Case {
        const char* Answer;
        const char* Message;
    };
    // The first two answers each lack one column, and the third has text where an amount belongs.
    // The message must name the field concerned.
    const Case cases[] = {
        {"select 11 as KMID, '1122' as KMCode, '应收账款' as KMName, 1 as ZWNtrl, 1 as ZWOrgn, 1 as YSNtrl",
         "对账结果缺少字段“YSOrgn”，不能对账。"},
        {"select 11 as KMID, '1122' as KMCode, '应收账款' as KMName, 1 as ZWOrgn, 1 as YSNtrl, 1 as YSOrgn",
         "对账结果缺少字段“ZWNtrl”，不能对账。"},
        {"select 11 as KMID, '1122' as KMCode, '应收账款' as KMName, 'abc' as ZWNtrl, 1 as ZWOrgn, 1 as YSNtrl,"
         " 1 as YSOrgn",
         "对账结果的“ZWNtrl”不是金额，不能对账。"},
    };
    for (const Case& c : cases) {
        answer = c.Answer;
        TYSKMDjUtil util;
        EXPECT_EQ(RcvErrorOf([&] { util.InitUtilData(); }), c.Message) << c.Answer;
        // A refused answer leaves neither results nor report, so a caller cannot show a
        // half-judged reconciliation.
        EXPECT_TRUE(util.Results().empty());
        EXPECT_TRUE(util.GetReport().empty());
    }
}

TEST_F(RcvReconcileTest, TheScreenFromTheConsoleEntryShowsTheReport) {
    TRCVBaseSetupDataModule dm;
    dm.RegisterObjFilter();
    platform::TQELUINvgtNotifyFilterAtom n;
    // Builds the notification a click on the console entry would send, with the data module as its
    // owner, so the path from the entry to the frame is tested and not just the frame.
    n.Group = n.Entry.Group = "期末处理";
    n.Caption = n.Entry.Caption = "对账";
    n.ClassID = n.Entry.FrameClassID = int32_t(cls_RcvReconcileFrame);
    n.OpenMode = 1;
    n.Owner = &dm;
    std::vector<std::string> shown;
    std::string caption, group;
    // The texts are copied out because the frame is reachable only while the script runs; they are
    // compared after it has closed.
    f.User().ExpectModalFrame(cls_RcvReconcileFrame, [&](platform::TQELClientBaseFrame& fr) {
        auto& s = dynamic_cast<TFrmYSDjToGL&>(fr);
        caption = s.Caption();
        group = s.gbResult.Caption();
        shown = s.MemoDzResult.Lines();
        s.BtnOK.UserClick();
    });
    platform::RunUserStep([&] { platform::DoFilterObject(n, 5); });
    f.User().Verify();
    EXPECT_EQ(caption, "应收科目对帐");
    EXPECT_EQ(group, "应收与总账的对账结果");
    // The same 13 lines as in the report test, blank ones included.
    ASSERT_EQ(shown.size(), 13u);
    EXPECT_EQ(shown[1], "对账的应收科目个数：3　完全平衡个数：1");
    ASSERT_EQ(sent.size(), 1u);
    // Nothing in this test sets a period, so 2026/3 must have come from the module.
    EXPECT_EQ(sent[0].Year, 2026);
    EXPECT_EQ(sent[0].Period, 3);
}

}  // namespace test_YSDzToGL
