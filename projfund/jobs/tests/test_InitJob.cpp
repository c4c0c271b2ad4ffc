// The opening-balance job: parent paths, building the project tree in
// sibling order, loading the amounts, the current balance and the balance
// check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Job_XMZJBill.h"
#include "K8_TBLB_XMZJ.h"
#include "XMZJTestTables.h"
#include "platform/core/errors.h"

namespace test_InitJob {

using namespace projfund_jobs;
using platform::EQELException;
using xmzjtest::BankRow;
using xmzjtest::ProjectRow;

namespace {

// Builds project trees from small record sets and checks the job that holds them. The tree comes
// first, each project placed by the path text of its row; the amounts follow and are matched to
// projects already in the tree by identifier. Lookup, recalculation and the balance check then
// work on that finished tree. CheckBlance goes depth-first, judges only projects without children,
// and stops at the first that fails, appending its text to the message passed in.
struct PathCase {
    const char* Path;
    int32_t Parent;
};

TEST(XMZJParsePrntID, ParentIsTheSecondLastPathEntry) {
    // The parent is the number between the third-last and second-last bar, so "|3|17|42|" gives
    // 17. With fewer than three bars there is none: "5|12|" and "|5|12" both give 0. The entry
    // must be a number as a whole and fit 32 bits, so "|5a|12|" and "|99999999999|12|" give 0 too,
    // and an empty entry does the same.
    const PathCase cases[] = {
        {"|3|17|42|", 17}, {"|5|12|", 5},  {"3|5|12|", 5},  {"|42|", 0},   {"12|", 0},
        {"5|12|", 0},      {"|a|12|", 0},  {"|5a|12|", 0},  {"", 0},       {"|", 0},
        {"||", 0},         {"|||", 0},     {"|-4|12|", -4}, {"|5|12", 0},  {"|99999999999|12|", 0},
        {"no bars", 0},    {"|7|8|9|10|", 9},
    };
    for (const PathCase& c : cases) EXPECT_EQ(TK8XMZJTreeBuilder::ParsePrntID(c.Path), c.Parent) << c.Path;
}

class XMZJInitJobTest : public ::testing::Test {
protected:
    xmzjtest::XMZJTables tables_;
    // Declared after tables_, so the job and its rows are destroyed while the catalogue is still
    // registered.
    TK8XMZJInitJob job_;

    void Build(const std::vector<ProjectRow>& projects, const std::vector<BankRow>& money = {}) {
        // The builder only works on the job it is pointed at; the tree stays in job_ after the
        // builder is gone.
        TK8XMZJTreeBuilder builder(&job_);
        auto rs = xmzjtest::ProjectRecordSet(projects);
        builder.BuildProjectTree(rs.get(), &platform::TableLabelByID(tbl_JC_Project));
        auto bank = xmzjtest::BankRollRecordSet(money);
        // This has to follow BuildProjectTree, because a money row whose project is not in the
        // tree is skipped.
        builder.BuildProjectsMoney(bank.get(), &platform::TableLabelByID(tbl_JJ_BankRoll));
    }

    // "code(children...)" of the projects of a collection, in order.
    static std::string Shape(const platform::TQELCollection& items) {
        std::string out;
        for (int i = 0; i < items.Count(); ++i) {
            const auto& p = items.ItemAs<TK8XMZJInitPjt>(i);
            if (i) out += " ";
            out += p.StdCode();
            // Brackets appear only around children, so a leaf shows as its bare code and the text
            // reflects the nesting exactly.
            if (p.Count()) out += "(" + Shape(p) + ")";
        }
        return out;
    }
};

TEST_F(XMZJInitJobTest, TreeFollowsPathsAndOrdersSiblingsByCode) {
    Build({
        {9, "900", "孤儿", "|8|9|"},   // its parent comes later: stays at the top
        {1, "01", "一号工程", "|1|"},
        {13, "003", "丙", "|1|13|"},
        {11, "001", "甲", "|1|11|"},
        {12, "002", "乙", "|1|12|"},
        {14, "002", "乙二", "|1|14|"},  // equal code: after the earlier sibling
        {8, "00", "八号", "|8|"},
        {111, "0011", "甲一", "|1|11|111|"},
        {15, "004", "自指", "|15|15|"},  // names itself as parent: stays at the top
    });
    // Projects 8, 15, 1 and 9 remain at the top and sort to 00, 004, 01, 900. The children of 01
    // arrived as 003, 001, 002, 002. Project 9 is not moved under 8 when 8 arrives later, so
    // parents have to come before their children in the record set.
    EXPECT_EQ(Shape(job_), "00 004 01(001(0011) 002 002 003) 900");
    EXPECT_EQ(job_.FindProject(14)->StdName(), "乙二");
    // The two siblings with code 002 look alike in the shape text; their positions show that the
    // earlier one, 12, stays in front of 14.
    EXPECT_EQ(job_.FindProject(12)->Index(), 1);
    EXPECT_EQ(job_.FindProject(14)->Index(), 2);
    EXPECT_EQ(job_.FindProject(111)->ParentProject(), job_.FindProject(11));
    // For a project at the top the answer is a null pointer, although the job is the collection
    // that holds it.
    EXPECT_EQ(job_.FindProject(1)->ParentProject(), nullptr);
}

TEST_F(XMZJInitJobTest, SiblingSortKeepsCodesAscendingWhateverTheArrivalOrder) {
    // Every path has a single entry, so all six projects are siblings at the top. "AB" falls
    // between "A" and "B" because a prefix sorts before the longer code.
    Build({{1, "B", "b", "|1|"}, {2, "C", "c", "|2|"}, {3, "A", "a", "|3|"}, {4, "AB", "ab", "|4|"},
           {5, "a", "lower", "|5|"}, {6, "9", "digit", "|6|"}});
    EXPECT_EQ(Shape(job_), "9 A AB B C a");  // byte-wise: digits, upper case, lower case
}

TEST_F(XMZJInitJobTest, FindProjectIsDepthFirstAndNoneForZeroOrUnknown) {
    Build({{1, "01", "a", "|1|"}, {2, "0101", "b", "|1|2|"}, {3, "02", "c", "|3|"}});
    // 0 is also what ParsePrntID returns for a path without a parent, so it must never match a
    // project.
    EXPECT_EQ(job_.FindProject(0), nullptr);
    EXPECT_EQ(job_.FindProject(99), nullptr);
    EXPECT_EQ(job_.FindProject(2)->StdCode(), "0101");
    // A search started at a project covers that project and what lies below it: 3 is a sibling and
    // is not found, while 1 finds itself.
    EXPECT_EQ(job_.GetItems(0).FindProject(3), nullptr);
    EXPECT_EQ(job_.GetItems(0).FindProject(1), &job_.GetItems(0));
}

TEST_F(XMZJInitJobTest, AmountsGoToTheirProjectsAndUnknownProjectsAreSkipped) {
    // No project has the identifier 77; its row must be passed over without an exception.
    Build({{1, "01", "一号", "|1|"}, {2, "0101", "二号", "|1|2|"}},
          {{2, "二号工程", {100, 50, 30, 200, 80, 0}}, {77, "无此项目", {1, 1, 1, 1, 1, 1}}});
    const TK8XMZJInitPjt& p = *job_.FindProject(2);
    EXPECT_EQ(p.GetAmount(iaInitBalance), 100);
    // 80 is the fifth amount of the row, 100 the first, so these two checks also pin the column
    // order.
    EXPECT_EQ(p.GetAmount(iaSumPay), 80);
    EXPECT_EQ(p.BankRoll().FieldByName("ProjectID").AsInteger(), 2);
    // A project without a money row still has a bank-roll row, filled with zeros. The amounts of
    // its child are not added to it.
    EXPECT_TRUE(job_.FindProject(1)->BankRoll().ValuesZero());
}

TEST_F(XMZJInitJobTest, BuildersDoNothingWithoutTheirInputs) {
    auto rs = xmzjtest::ProjectRecordSet({{1, "01", "a", "|1|"}});
    const auto& label = platform::TableLabelByID(tbl_JC_Project);
    // A builder without a job must return quietly, even though the record set and the label are
    // valid.
    TK8XMZJTreeBuilder(nullptr).BuildProjectTree(rs.get(), &label);
    TK8XMZJTreeBuilder builder(&job_);
    builder.BuildProjectTree(nullptr, &label);
    builder.BuildProjectTree(rs.get(), nullptr);
    builder.BuildProjectsMoney(nullptr, &platform::TableLabelByID(tbl_JJ_BankRoll));
    EXPECT_EQ(job_.Count(), 0);
}

TEST_F(XMZJInitJobTest, ARowThatCannotBeLoadedLeavesTheTreeAsItWas) {
    auto rs = platform::TQELRecordSet::Create();
    // RwID is declared as text here, so that a value which is no number can reach the loader at
    // all.
    rs->AddField("RwID", platform::dtString);
    rs->AddField("StdCode", platform::dtString);
    rs->AddField("PrntCode", platform::dtString);
    rs->AppendRow({platform::Variant("1"), platform::Variant("01"), platform::Variant("|1|")});
    // "1" in the row above converts to a number, but this text does not, so loading fails at the
    // second row.
    rs->AppendRow({platform::Variant("两"), platform::Variant("02"), platform::Variant("|2|")});
    TK8XMZJTreeBuilder builder(&job_);
    EXPECT_THROW(builder.BuildProjectTree(rs.get(), &platform::TableLabelByID(tbl_JC_Project)), EQELException);
    // The first project stays and the failed row leaves no half-filled one behind: the tree is not
    // rolled back to empty.
    EXPECT_EQ(Shape(job_), "01");
}

TEST_F(XMZJInitJobTest, ChangeInitPjtRecomputesOnlyThatProjectsCurrentBalance) {
    Build({{1, "01", "a", "|1|"}, {2, "0101", "b", "|1|2|"}},
          {{1, "a", {1, 1, 1, 1, 1, 555}}, {2, "b", {100, 50.25, 30, 0, 0, 0}}});
    job_.ChangeInitPjt(job_.FindProject(2));
    // 100 + 50.25 - 30 = 120.25, the opening balance plus receipts less payments.
    EXPECT_DOUBLE_EQ(job_.FindProject(2)->GetAmount(iaCurBalance), 120.25);
    // Recomputed, project 1 would hold 1 + 1 - 1 = 1, so the odd 555 shows it was left alone.
    EXPECT_EQ(job_.FindProject(1)->GetAmount(iaCurBalance), 555);  // parents are not recomputed
    // A null project is accepted and ignored.
    job_.ChangeInitPjt(nullptr);
}

TEST_F(XMZJInitJobTest, LeafBalancesWhenOpeningSideEqualsCumulativeSide) {
    Build({{1, "01", "一号", "|1|"}}, {{1, "一号工程", {100, 50, 30, 200, 80, 0}}});
    std::string message;
    // 100 + 50 - 30 and 200 - 80 both come to 120.
    EXPECT_TRUE(job_.CheckBlance(message));
    EXPECT_EQ(message, "");

    // The cumulative side becomes 200 - 70 = 130, so the difference, opening side less cumulative
    // side, is 120 - 130 = -10.00.
    job_.FindProject(1)->SetAmount(iaSumPay, 70);
    EXPECT_FALSE(job_.CheckBlance(message));
    EXPECT_EQ(message, "\r\n项目[一号工程]的[年初余额+年初收款-年初付款<>累计收款-累计付款]， 差额：-10.00");
}

TEST_F(XMZJInitJobTest, CheckNamesOnlyTheFirstFailingLeafDepthFirst) {
    // A(parent, unbalanced itself) -> A1 ok, A2 fails by -10, A3 fails; B fails.
    Build({{1, "A", "甲", "|1|"},
           {11, "A1", "甲一", "|1|11|"},
           {12, "A2", "甲二", "|1|12|"},
           {13, "A3", "甲三", "|1|13|"},
           {2, "B", "乙", "|2|"}},
          {{1, "甲工程", {999, 0, 0, 0, 0, 0}},
           {11, "甲一工程", {100, 50, 30, 200, 80, 0}},
           {12, "甲二工程", {100, 50, 30, 200, 70, 0}},
           {13, "甲三工程", {1, 0, 0, 0, 0, 0}},
           {2, "乙工程", {1234.5, 0, 0, 0, 0, 0}}});
    // Starts with text of its own to show that the check appends to the message and does not
    // replace it.
    std::string message = "前文";
    EXPECT_FALSE(job_.CheckBlance(message));
    EXPECT_EQ(message, "前文\r\n项目[甲二工程]的[年初余额+年初收款-年初付款<>累计收款-累计付款]， 差额：-10.00");

    // Once the leaves of A balance, A passes despite its own amounts and B is named.
    job_.FindProject(12)->SetAmount(iaSumPay, 80);
    // Project 13 was off by 1 as well, but the first message did not mention it, since the check
    // had ended at 12.
    job_.FindProject(13)->SetAmount(iaInitBalance, 0);
    // Needed because the next check would append to the old text.
    message.clear();
    EXPECT_FALSE(job_.CheckBlance(message));
    // B is off by 1234.5, which is printed with a thousands separator and two decimals.
    EXPECT_EQ(message, "\r\n项目[乙工程]的[年初余额+年初收款-年初付款<>累计收款-累计付款]， 差额：1,234.50");
    EXPECT_TRUE(job_.GetItems(0).CheckBlance(message));
}

TEST_F(XMZJInitJobTest, MessageNamesTheProjectByItsOwnNameWhenTheBankRollHasNone) {
    // The bank-roll row exists but has an empty project name, so the message falls back to the
    // name in the project row.
    Build({{1, "01", "一号", "|1|"}}, {{1, "", {1, 0, 0, 0, 0, 0}}});
    std::string message;
    EXPECT_FALSE(job_.CheckBlance(message));
    EXPECT_EQ(message, "\r\n项目[一号]的[年初余额+年初收款-年初付款<>累计收款-累计付款]， 差额：1.00");
}

TEST_F(XMZJInitJobTest, EmptyJobPassesWithEmptyMessage) {
    std::string message;
    // Without projects there is no leaf that could fail.
    EXPECT_TRUE(job_.CheckBlance(message));
    EXPECT_EQ(message, "");
}

TEST_F(XMZJInitJobTest, CloneKeepsTheBankRollAmounts) {
    Build({{1, "01", "a", "|1|"}, {2, "0101", "b", "|1|2|"}}, {{2, "b", {1, 2, 3, 4, 5, 6}}});
    auto copy = job_.Clone();
    // Clone returns a base pointer; the cast to a reference throws if the copy is of another
    // class.
    auto& cloned = dynamic_cast<TK8XMZJInitJob&>(*copy);
    ASSERT_NE(cloned.FindProject(2), nullptr);
    // The same identifier at another address: the copy has its own projects and does not share
    // those of the original.
    EXPECT_NE(cloned.FindProject(2), job_.FindProject(2));
    EXPECT_EQ(cloned.FindProject(2)->GetAmount(iaSumPay), 5);
    EXPECT_EQ(cloned.FindProject(2)->BankRollProjectText(), "b");
}

TEST(XMZJInitJobWithoutTables, CreatingAProjectAsksForTheProjectFundsService) {
    // The switch stays off after the test unless it is put back, and creating projects in later
    // tests would then fail.
    XMZJBankRollRegistered(false);
    // The destructor switches it on again however the test ends. It is declared before the job, so
    // it runs after the job has been destroyed.
    struct Restore {
        ~Restore() { XMZJBankRollRegistered(true); }
    } restore;
    TK8XMZJInitJob job;
    try {
        job.Add();
        // Reached only if Add did not raise. The try block is used because the text of the
        // exception is compared too.
        ADD_FAILURE() << "a project was created without its tables";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "请加载项目资金服务");
    }
    // The failed Add leaves no empty entry in the job.
    EXPECT_EQ(job.Count(), 0);
}

}  // namespace

}  // namespace test_InitJob
