// Batch calculate: the ID conversion worked out here (the example of the
// check character, "X", non-digits and other lengths left alone), the
// birthday, age and work-age statements run on the embedded engine (an
// impossible date skipped, an anniversary reached today counted), only the
// chosen employees changed, the employee list and its order, no formula
// ticked, and a failing formula stopping the ones after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "HrOrgFixture.h"
#include "K8_Frame_EmpBatchCalculate.h"
#include "K8_Frame_EmpInfo.h"
#include "K8_Util_HrFilter.h"
#include "platform/core/datetime.h"
#include "platform/jobs/bizatoms.h"
#include "platform/local/sqlanswer.h"
#include "platform/screens/framemgr.h"

namespace test_EmpBatchCalculate {

using namespace hr_client;
using namespace hr_client::test;
namespace hj = platform::hr_jobs;

namespace {

// Five employees, each for a different case of the formulas. E belongs to a department GUID that
// is not in the organisation.
constexpr const char* kEmpA = "{0E000000-0000-0000-0000-00000000000A}";
constexpr const char* kEmpB = "{0E000000-0000-0000-0000-00000000000B}";
constexpr const char* kEmpC = "{0E000000-0000-0000-0000-00000000000C}";
constexpr const char* kEmpD = "{0E000000-0000-0000-0000-00000000000D}";
constexpr const char* kEmpE = "{0E000000-0000-0000-0000-00000000000E}";

// The date `years` years before today, moved by `days` days.
std::string YearsAgo(int years, int days = 0) {
    const auto today = platform::DecodeDate(platform::Date());
    platform::TDateTime d = 0;
    // The day is kept apart so that the loop can step back from a day the target year lacks: on 29
    // February 2024, 30 years back gives 28 February 1994. The offset is added afterwards, as
    // TDateTime counts in days.
    int day = today.Day;
    while (!platform::TryEncodeDate(today.Year - years, today.Month, day, d)) --day;  // 29 February
    return platform::DateToStr(d + days);
}

struct CalcFixture : THrOrgFixture {
    // The settings can be passed in because the test of the two connection kinds needs a different
    // SQLType for each round.
    explicit CalcFixture(platform::TAppSettings settings = HrOrgSettings()) : THrOrgFixture(std::move(settings)) {
        // {0} to {4} are the employees, {5} and {6} the known departments, {7} the day 30 years
        // ago, {8} ten years ago plus one day, {9} the unknown department. That GUID is an
        // argument because its braces would be read as a placeholder in the format text. {7} is
        // used twice: as the start of work of E1 and the birthday of E5.
        session.Database()->ExecScript(fmt::format(
            "insert into JC_EnumDict (EnumID, EnumValue, EnumFamily) values (23, '在职', 20), (24, '退休', 20);"
            "insert into Hr_EmpBaseInfo (RwID, BillTag, BillCode, EmpGuid, EmpName, DeptGuid, EmpStatusID, IdCard,"
            " Birthday, JoinWorkTime, AttendMyCompanyTime) values"
            " (1, 601, 'E1', '{0}', '甲', '{5}', 23, '123456780101001', null, '{7}', '{8}'),"
            " (2, 601, 'E2', '{1}', '乙', '{6}', 23, '12345678010A001', '1970-05-05', null, null),"
            " (3, 601, 'E3', '{2}', '丙', '{6}', 24, '12345619780101001', '1970-05-05', null, null),"
            " (4, 601, 'E4', '{3}', '丁', '{5}', 23, '110105199902300011', '1971-06-06', null, null),"
            " (5, 601, 'E5', '{4}', '戊', '{9}', 24, '', '{7}', null, null);",
            kEmpA, kEmpB, kEmpC, kEmpD, kEmpE, kDept0101, kDept0102, YearsAgo(30), YearsAgo(10, 1),
            "{0A000000-0000-0000-0000-0000000000FF}"));
    }
    TK8HrEmpBatchCalculateFrame& Open() {
        return dynamic_cast<TK8HrEmpBatchCalculateFrame&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8HrEmpBatchCalculateFrame::K8ClassID, &translate));
    }
    // The column name is formatted into the statement because a name cannot be bound as a
    // parameter. NULL is turned into '', so a column that was not filled compares equal to "".
    std::string Value(const char* column, const char* guid) {
        return session.Database()
            ->QueryValue(fmt::format("select ifnull({}, '') from Hr_EmpBaseInfo where EmpGuid = '{}'", column, guid))
            .AsString();
    }
    // The formula constants double as row numbers of the list, so ticking goes straight to the
    // item.
    static void Tick(TK8HrEmpBatchCalculateFrame& frame, std::initializer_list<int> formulas) {
        for (int f : formulas) frame.lvFormula.Items[f].Checked = true;
    }
    hr_models::THrFilterEmpTranslate translate;
};

// The screen with a stand-in for the employee selector.
class TSelectingCalcFrame : public TK8HrEmpBatchCalculateFrame {
public:
    K8_CLASS(TSelectingCalcFrame, 0x1276FF40);
    std::string Answer, Handed;

protected:
    int OpenModal(platform::ClassID classID, platform::TQELBase* atom) override {
        auto& select = dynamic_cast<platform::THrFilterEmpSelect&>(*atom);
        EXPECT_EQ(classID, EmpSelectFrameID);
        EXPECT_TRUE(select.Data.MultiSelect);
        // The incoming list must be read before the next line overwrites the same field; the other
        // way round Handed would just repeat Answer.
        Handed = select.Data.EmpGuids;
        select.Data.EmpGuids = Answer;
        // Confirmed together with the result 1 stands for a selector closed with OK.
        select.Data.Confirmed = true;
        return 1;
    }
};
K8_REGISTER_FRAMES(TSelectingCalcFrame);

}  // namespace

TEST(EmpBatchCalculate, IdNumbersFrom15To18Characters) {
    // The century "19" goes in after the sixth digit and the check character at the end: 123456
    // 780101 001 becomes 123456 19780101 001 and then "0". In the second number the weighted sum
    // is 123, and 123 mod 11 = 2. Its day is 00 and it is still converted, so the date is not
    // checked at this point.
    const std::pair<const char*, const char*> cases[] = {
        {"123456780101001", "123456197801010010"},  // weighted sum 232, 232 mod 11 = 1: "0"
        {"110105800100007", "11010519800100007X"},  // remainder 2: the upper-case "X"
        {"1234567801010A1", ""},                     // a non-digit: left out
        {"12345678010100", ""},                      // 14 characters
        {"12345619780101001", ""},                   // 17 characters
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        // The function returns an optional; value_or folds "no conversion" into the empty string
        // used in the table.
        EXPECT_EQ(HrIdCard15To18(in).value_or(""), out);
    }
}

TEST(EmpBatchCalculate, TheFormulasAreTheStatementsTheServerRuns) {
    // The age is the difference of the years, less one while this year's birthday is still ahead.
    // Born 15 June 1990, an employee is 33 on 14 June 2024 and 34 a day later. An empty GUID list
    // leaves the Where clause out, so the statement covers every row.
    EXPECT_EQ(HrBatchFormulaSql(hbfAge, ""),
              "Update Hr_EmpBaseInfo Set Age=   CASE WHEN (DatePart(MM,GetDate()) >  DatePart (MM, Birthday)) OR "
              "((DatePart(MM,GetDate()) =  DatePart (MM,Birthday)) AND ( DatePart(DD,GetDate()) >=  DatePart "
              "(DD,Birthday)))  THEN  DatePart(YY,GetDate())  - DatePart (YY,Birthday) ELSE  DatePart(YY,GetDate()) - "
              "DatePart (YY,Birthday) - 1  END  From Hr_EmpBaseInfo ");
    EXPECT_TRUE(HrBatchFormulaSql(hbfWorkAge, "'x'").starts_with("Update Hr_EmpBaseInfo Set ContinuousWorkAge =   CASE"));
    EXPECT_TRUE(HrBatchFormulaSql(hbfCompanyAge, "'x'").ends_with("From Hr_EmpBaseInfo  Where EmpGuid In ('x')"));
    // This statement has a condition of its own, so the employee list is joined with And where the
    // age statements start a Where.
    EXPECT_TRUE(HrBatchFormulaSql(hbfBirthday, "'x'").ends_with("end) =1  And EmpGuid In ('x')"));
    // No statement exists for this formula, as the new number is worked out by HrIdCard15To18 in
    // the client.
    EXPECT_EQ(HrBatchFormulaSql(hbfIdCard18, ""), "");
}

TEST(EmpBatchCalculate, EveryFormulaForAllEmployees) {
    CalcFixture f;
    auto& frame = f.Open();
    EXPECT_EQ(frame.lbEmpCount.Caption(), "已选择员工人数：5");
    // Ordered by department, then name; the employee of an unknown department keeps his row.
    EXPECT_EQ(frame.grdEmp.RowCount(), 7);
    EXPECT_EQ(frame.grdEmp.Cells(1, 1), "员工编号");
    EXPECT_EQ(frame.grdEmp.Cells(3, 2), "");
    EXPECT_EQ(frame.grdEmp.Cells(2, 2), "戊");
    EXPECT_EQ(frame.grdEmp.Cells(3, 3), "人事科");
    // Row 6 is 乙, who sorts after 丙 within 财务科. The two differ in state, so 在职 here also confirms
    // the order by name.
    EXPECT_EQ(frame.grdEmp.Cells(4, 6), "在职");
    frame.OrderByColumn(1);
    EXPECT_EQ(frame.grdEmp.Cells(1, 2), "E1");
    EXPECT_EQ(frame.grdEmp.Cells(1, 6), "E5");

    // The ID conversion and the birthday run in one calculation. E1 starts with 15 digits and no
    // birthday, so his row shows the two working together.
    f.Tick(frame, {hbfIdCard18, hbfBirthday, hbfAge, hbfWorkAge, hbfCompanyAge});
    f.session.User().ExpectHint("计算完毕！");
    frame.Calculate();
    EXPECT_EQ(frame.GetModalResult(), 1);
    EXPECT_EQ(f.Value("IdCard", kEmpA), "123456197801010010");
    EXPECT_EQ(f.Value("IdCard", kEmpB), "12345678010A001");     // a non-digit
    EXPECT_EQ(f.Value("IdCard", kEmpC), "12345619780101001");   // 17 characters
    // The time part marks a value written by the formula. The birthdays kept by the other
    // employees still read as the fixture inserted them, without a time.
    EXPECT_EQ(f.Value("Birthday", kEmpA), "1978-01-01 00:00:00");  // from the converted number
    EXPECT_EQ(f.Value("Birthday", kEmpB), "1970-05-05");        // neither 15 digits nor 18
    EXPECT_EQ(f.Value("Birthday", kEmpC), "1970-05-05");
    EXPECT_EQ(f.Value("Birthday", kEmpD), "1971-06-06");        // 30 February: no date, skipped
    EXPECT_EQ(f.Value("Age", kEmpE), "30");                     // born 30 years ago today
    EXPECT_EQ(f.Value("ContinuousWorkAge", kEmpA), "30");       // started 30 years ago today
    // The offset of one day puts the anniversary just ahead. It also holds at the end of a year:
    // on 31 December 2024 the start is 1 January 2015, and 2024 - 2015 is 9 as well.
    EXPECT_EQ(f.Value("WorkAgeInMyCompany", kEmpA), "9");       // 10 years ago tomorrow
}

TEST(EmpBatchCalculate, OnlyTheChosenEmployees) {
    CalcFixture f;
    auto& frame = dynamic_cast<TSelectingCalcFrame&>(
        *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TSelectingCalcFrame::K8ClassID, &f.translate));
    frame.Answer = fmt::format("'{}','{}'", kEmpA, kEmpE);
    frame.SelectEmployees();
    EXPECT_EQ(frame.EmpGuids(), frame.Answer);
    EXPECT_EQ(frame.lbEmpCount.Caption(), "已选择员工人数：2");
    // The entry begins like a GUID but goes on with other text, so it must be refused as a whole.
    // The list ends up inside the statements, where such text would become part of the condition.
    frame.Answer = "'{0E000000-0000-0000-0000-00000000000A}'' or 1=1 --'";
    EXPECT_THROW(frame.SelectEmployees(), platform::EQELException);  // no GUID: refused, the choice kept
    // Handed comes from the second, refused call. It shows that the selector is opened with the
    // choice made before, and the next check that this choice outlasts the refusal.
    EXPECT_EQ(frame.Handed, fmt::format("'{}','{}'", kEmpA, kEmpE));
    EXPECT_EQ(frame.EmpGuids(), fmt::format("'{}','{}'", kEmpA, kEmpE));

    // Gives every employee the same convertible number and the age 0. Any row the formulas touch
    // then changes visibly, and a row left alone keeps exactly these values.
    f.session.Database()->Execute("update Hr_EmpBaseInfo set Age = 0, IdCard = '123456780101001'");
    f.Tick(frame, {hbfIdCard18, hbfAge});
    f.session.User().ExpectHint("计算完毕！");
    frame.Calculate();
    EXPECT_EQ(f.Value("IdCard", kEmpA), "123456197801010010");
    // B has the same number as A and could be converted; it stays because B was not chosen.
    EXPECT_EQ(f.Value("IdCard", kEmpB), "123456780101001");
    EXPECT_EQ(f.Value("Age", kEmpE), "30");
    EXPECT_EQ(f.Value("Age", kEmpD), "0");
}

// The chosen employees are listed on either kind of connection, one whose department is not listed
// among them (without a department).
TEST(EmpBatchCalculate, TheChosenEmployeesListedOnEitherConnection) {
    for (const char* sqlType : {"2", "1"}) {
        // Both rounds use the same data and differ in SQLType alone, so the same rows must come
        // back.
        CalcFixture f(platform::TAppSettings{{"SQLType", sqlType}, {"AppVer_HrAllOrg", "1"}});
        auto& frame = dynamic_cast<TSelectingCalcFrame&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TSelectingCalcFrame::K8ClassID, &f.translate));
        frame.Answer = fmt::format("'{}','{}'", kEmpA, kEmpE);
        frame.SelectEmployees();
        EXPECT_EQ(frame.lbEmpCount.Caption(), "已选择员工人数：2") << sqlType;
        std::vector<std::pair<std::string, std::string>> rows;  // name, department
        for (int r = 2; r < frame.grdEmp.RowCount(); ++r) rows.emplace_back(frame.grdEmp.Cells(2, r), frame.grdEmp.Cells(3, r));
        // Sorted because this test compares the set of rows and not their order. 戊 (U+620A) comes
        // before 甲 (U+7532), which gives the order of the expected list.
        std::sort(rows.begin(), rows.end());
        const std::vector<std::pair<std::string, std::string>> expected = {{"戊", ""}, {"甲", "人事科"}};
        EXPECT_EQ(rows, expected) << sqlType;
        // The frame was given a pointer to f.translate, and f ends with this round, so the frame
        // is closed while the fixture still exists.
        platform::GetFrameMgr().CloseAll();
    }
}

TEST(EmpBatchCalculate, NothingTickedAndAFailingFormula) {
    CalcFixture f;
    auto& frame = f.Open();
    f.session.User().ExpectHint("您必须选择至少一个公式才能进行计算!");
    frame.Calculate();
    EXPECT_EQ(frame.GetModalResult(), 0);

    int execs = 0;
    // Takes over the answer for executed statements: it counts the call and then fails it, so the
    // count tells how many formulas were sent before the calculation stopped.
    f.service.Answer<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Exec, [&](hj::TExcuteSqlJob&) {
        ++execs;
        throw platform::EQELException("更新失败");
    });
    f.Tick(frame, {hbfBirthday, hbfAge});
    f.session.User().ExpectError("更新失败");
    frame.Calculate();
    EXPECT_EQ(execs, 1);  // the age is not sent after the birthday failed
    // After the failure the frame stays open, the progress bar is hidden again and the birthday of
    // E1 is still unset. The user can therefore correct something and calculate again.
    EXPECT_EQ(frame.GetModalResult(), 0);
    EXPECT_FALSE(frame.pbCalc.Visible());
    EXPECT_EQ(f.Value("Birthday", kEmpA), "");
}

}  // namespace test_EmpBatchCalculate
