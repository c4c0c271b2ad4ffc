// The batch formula editor: the field list, insertion rules, translation
// (the age example, CASE completion, "取当前日期" before "取当前日"), the
// simple check and the token check refusing before any request, the three
// database checks with their messages, and a rolled-back check leaving the
// table as it was.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "HrOrgFixture.h"
#include "K8_Frame_EmpBatchFormula.h"
#include "platform/jobs/hr_tables.h"
#include "platform/local/sqlanswer.h"
#include "platform/screens/framemgr.h"

namespace test_EmpBatchFormula {

using namespace hr_client;
using namespace hr_client::test;
namespace hj = platform::hr_jobs;

namespace {

struct FormulaFixture : THrOrgFixture {
    FormulaFixture() {
        // The ages 7 and 8 do not fit the birthdays, so an update that was really kept would show
        // at once in Ages().
        session.Database()->ExecScript(
            "insert into Hr_EmpBaseInfo (RwID, BillTag, BillCode, EmpGuid, EmpName, Age, Birthday, IdCard) values"
            " (1, 601, 'E1', '{0E000000-0000-0000-0000-000000000001}', '甲', 7, '1980-03-04', '123'),"
            " (2, 601, 'E2', '{0E000000-0000-0000-0000-000000000002}', '乙', 8, '1990-05-06', '');");
        // The SQL job answered on the embedded database, each text kept.
        service.Answer<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Open, [this](hj::TExcuteSqlJob& job) {
            // Kept before the statement runs, so a text the database rejects is recorded too. The
            // tests read from Sent how far the checks got.
            Sent.push_back(job.Data.SqlText);
            auto answer = platform::RunSqlAnswer(platform::SqlAnswerContext(), {job.Data.SqlText});
            for (auto& rs : answer.RecordSets) job.AddRecordSet(rs);
            job.Data.Success = true;
        });
        service.Answer<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Exec, [this](hj::TExcuteSqlJob& job) {
            Sent.push_back(job.Data.SqlText);
            // The whole text runs on the embedded database, including the transaction words around
            // the update. Success is set after it, so a statement that throws is not reported as
            // successful.
            platform::RunSqlAnswer(platform::SqlAnswerContext(), {job.Data.SqlText});
            job.Data.Success = true;
        });
        // Describes the column to be updated, here the integer column Age. Tests for another
        // column change these fields.
        filter.Data.DataType = platform::dtInteger;
        filter.Data.TableId = int32_t(hj::tbl_Hr_EmpBaseInfo);
        filter.Data.TableName = "Hr_EmpBaseInfo";
        filter.Data.ColumnName = "Age";
        filter.Data.ColumnCaption = "年龄";
    }
    TK8HrEmpBatchFormulaFrame& Open() {
        return dynamic_cast<TK8HrEmpBatchFormulaFrame&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8HrEmpBatchFormulaFrame::K8ClassID, &filter));
    }
    // The inner select fixes the order by RwID before the values are joined, so the untouched
    // table reads "7,8".
    std::string Ages() {
        return session.Database()->QueryValue("select group_concat(Age, ',') from (select Age from Hr_EmpBaseInfo order by RwID)").AsString();
    }
    hr_models::TEmpBatchOperateFilter filter;
    // The statements received, in the order of their arrival; tests clear it to count the requests
    // of a single step.
    std::vector<std::string> Sent;
};

// Finds the field by the caption the user sees, not by the column name.
void SelectField(TK8HrEmpBatchFormulaFrame& frame, const std::string& caption) {
    frame.lvFields.SetItemIndex(frame.lvFields.FindItem(caption));
}

// Walks the whole tree, since functions may sit below group nodes. If no caption matches, the
// selection stays as it was.
void SelectFunction(TK8HrEmpBatchFormulaFrame& frame, const std::string& caption) {
    for (platform::TTreeNode* node : frame.tvFunctions.AllNodes())
        if (node->Text == caption) frame.tvFunctions.SetSelected(node);
}

}  // namespace

TEST(EmpBatchFormula, Translation) {
    // Each entry starts with the caption used in the expression, followed by the column name it is
    // translated to.
    const std::vector<THrFormulaField> fields = {{"出生日期", "Birthday", 2}, {"年龄", "Age", 1}, {"姓名", "EmpName", 0}};
    const std::pair<const char*, const char*> cases[] = {
        // the age example: the year prefix before the column name
        {"取当前年 - 取日期类型数据中年(YY,出生日期)", " DatePart(YY,GetDate()) - DatePart (YY,Birthday)"},
        // a condition without 否则 or END: the column keeps its value
        {"如果 当 年龄 > 30 则 1", " CASE WHEN Age > 30 THEN 1 ELSE Age END "},
        {"如果 当 年龄 > 30 则 1 否则 2", " CASE WHEN Age > 30 THEN 1 ELSE 2 END "},
        {"如果 当 年龄 > 30 并且 年龄 < 40 或者 姓名 = '甲' 则 1 否则 0 END",
         " CASE WHEN Age > 30 AND Age < 40 OR EmpName = '甲' THEN 1 ELSE 0 END"},
        // the longer caption first: "取当前日期" is no "取当前日" followed by "期"
        {"取当前日期", " GetDate()"},
        {"取当前日", " DatePart(DD,GetDate())"},
        {"取字段本身(姓名)", " (EmpName)"},
        {"取字符串长度(姓名)", " LEN (EmpName)"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        // The last argument is the column to be updated. It completes an unfinished condition: "如果
        // 当 年龄 > 30 则 1" gains ELSE Age END, so rows that fail the condition keep their value
        // instead of becoming NULL.
        EXPECT_EQ(HrFormulaTranslate(in, fields, "Age"), out);
    }
}

TEST(EmpBatchFormula, FieldsAndInsertion) {
    FormulaFixture f;
    auto& frame = f.Open();
    EXPECT_EQ(frame.Caption(), "复杂设置");
    EXPECT_EQ(frame.meExpr.KeywordGroups.size(), 2u);
    EXPECT_EQ(frame.meExpr.KeywordGroups[1].Caption, "操作符");
    // Hidden, key and reference columns are not offered; the first field is selected.
    ASSERT_FALSE(frame.Fields().empty());
    EXPECT_EQ(frame.lvFields.ItemIndex(), 0);
    for (const auto& fld : frame.Fields()) {
        EXPECT_NE(fld.Name, "RwID");
        EXPECT_NE(fld.Name, "EmpStatusID");
    }
    SelectField(frame, "姓名");
    SelectFunction(frame, "取日期类型数据中年");
    // 姓名 holds text, so a function that takes the year of a date refuses it and the expression
    // stays empty.
    f.session.User().ExpectHint("该功能函数只能处理日期类型数据,请检查!");
    frame.InsertFunction();
    EXPECT_EQ(frame.meExpr.Text(), "");
    // 取当前年 takes no field and is therefore inserted although the text field 姓名 is still selected.
    SelectFunction(frame, "取当前年");
    frame.InsertFunction();
    frame.lbOperators.SetItemIndex(1);  // " - "
    frame.InsertOperator();
    SelectField(frame, "出生日期");
    SelectFunction(frame, "取日期类型数据中年");
    // With a date field selected the function is inserted complete: the part prefix YY and the
    // caption of the field go into its parentheses.
    frame.InsertFunction();
    EXPECT_EQ(frame.meExpr.Text(), " 取当前年  -   取日期类型数据中年(YY,出生日期)");
    frame.InsertField();
    EXPECT_EQ(frame.meExpr.Text(), " 取当前年  -   取日期类型数据中年(YY,出生日期) 出生日期");
    // Index -1 removes the selection. A function that needs a field then asks for one instead of
    // inserting empty parentheses.
    frame.lvFields.SetItemIndex(-1);
    f.session.User().ExpectHint("请先选择字段");
    frame.InsertFunction();
    f.session.User().Verify();
}

TEST(EmpBatchFormula, TheChecksAndTheResult) {
    FormulaFixture f;
    auto& frame = f.Open();
    // "如果" without "当": refused before any request.
    frame.meExpr.SetText("如果 年龄 > 1 则 2");
    f.session.User().ExpectHint("条件\"如果\"没有对应的条件表达式\"当或则\"，请检查！");
    EXPECT_FALSE(frame.ExpressionCheck());
    // An empty list of statements shows that this check works on the text alone.
    EXPECT_TRUE(f.Sent.empty());

    // The age example passes all three checks; the update is rolled back.
    frame.meExpr.SetText("取当前年 - 取日期类型数据中年(YY,出生日期)");
    f.session.User().ExpectHint("表达式正确!");
    frame.CheckSyntax();
    // Three requests in a fixed order: a select tries the expression, a second statement follows,
    // and the update comes last. The update runs inside a transaction that is rolled back, so
    // checking does not change data.
    ASSERT_EQ(f.Sent.size(), 3u);
    EXPECT_EQ(f.Sent[0], "Select  DatePart(YY,GetDate()) - DatePart (YY,Birthday) From Hr_EmpBaseInfo");
    EXPECT_EQ(f.Sent[2],
              "Begin Tran Update Hr_EmpBaseInfo Set Age=  DatePart(YY,GetDate()) - DatePart (YY,Birthday) From "
              "Hr_EmpBaseInfo RollBack ");
    EXPECT_EQ(f.Ages(), "7,8");

    // A text result for a number column: the type message names the column.
    f.Sent.clear();
    frame.meExpr.SetText("取字段本身(姓名)");
    // The select accepts a text column, so the first hint comes from the type check. The second
    // hint is added by Confirm, which gives up when the check fails. Two statements were sent, so
    // the trial update was not reached.
    f.session.User().ExpectHint(
        "条件表达式组合正确，但将要更新得数据\r\n\"Hr_EmpBaseInfo.年龄\" 之数据类型与条件\r\n表达式数据类型不符，请检查！");
    f.session.User().ExpectHint("语法检查不正确,请检查表达式!");
    frame.Confirm();
    EXPECT_EQ(f.Sent.size(), 2u);

    // A word that is no field: the select fails with its message.
    f.Sent.clear();
    frame.meExpr.SetText("Age + NoSuchThing");
    // The message names the unknown word and not Age, so a column name may be typed directly in
    // place of its caption. The word is found before anything is sent, as the empty list below
    // shows.
    f.session.User().ExpectHint("表达式中有不能使用的内容“NoSuchThing”，请检查！");
    EXPECT_FALSE(frame.ExpressionCheck());
    EXPECT_TRUE(f.Sent.empty());

    // OK asks, and answered yes hands the expression back in parentheses.
    frame.meExpr.SetText("年龄 + 1");
    // Answered no, the question leaves the frame open with the result 0, and the same expression
    // can be confirmed again.
    f.session.User().ExpectAsk("是否确定更新字段Hr_EmpBaseInfo.年龄", false);
    frame.Confirm();
    EXPECT_EQ(frame.GetModalResult(), 0);
    f.session.User().ExpectAsk("是否确定更新字段Hr_EmpBaseInfo.年龄", true);
    frame.Confirm();
    EXPECT_EQ(frame.GetModalResult(), 1);
    // The filter receives the translated expression, not the captions. The space after the
    // parenthesis comes from the translation.
    EXPECT_EQ(f.filter.Data.Expression, "( Age + 1)");
    // Confirming hands back the expression and leaves the table alone; the update itself is left
    // to the caller.
    EXPECT_EQ(f.Ages(), "7,8");
    f.session.User().Verify();
}

TEST(EmpBatchFormula, ADateColumnTakesOnlyTextsThatReadAsDates) {
    FormulaFixture f;
    // Points the editor at a date column before it opens. The type decides which results the
    // second check accepts.
    f.filter.Data.DataType = platform::dtDateTime;
    f.filter.Data.ColumnName = "Birthday";
    f.filter.Data.ColumnCaption = "出生日期";
    auto& frame = f.Open();
    struct TCase {
        const char* Text;
        bool Passes;
    };
    // Text passes for a date column if it reads as a real date: 2001-02-03 does, 2001-02-30 has
    // the right form but no such day exists, and a name is no date at all.
    for (const TCase& c : {TCase{"取字段本身(姓名)", false}, TCase{"'2001-02-03'", true}, TCase{"'2001-02-30'", false},
                           TCase{"取字段本身(出生日期)", true}}) {
        frame.meExpr.SetText(c.Text);
        if (!c.Passes)
            f.session.User().ExpectHint("条件表达式组合正确，但将要更新得数据\r\n\"Hr_EmpBaseInfo.出生日期\" "
                                        "之数据类型与条件\r\n表达式数据类型不符，请检查！");
        EXPECT_EQ(frame.ExpressionCheck(), c.Passes) << c.Text;
        f.session.User().Verify();
    }
    // Two expressions passed and went through the trial update, one of which would have set
    // '2001-02-03' in both rows. Both employees still have their first birthdays, so the updates
    // were rolled back.
    EXPECT_EQ(f.session.Database()->QueryValue("select group_concat(EmpName, ',') from Hr_EmpBaseInfo where "
                                               "Birthday in ('1980-03-04', '1990-05-06')").AsString(),
              "甲,乙");
}

TEST(EmpBatchFormula, StatementsCommentsAndUnknownTextAreRefusedBeforeAnyRequest) {
    FormulaFixture f;
    auto& frame = f.Open();
    // The second value is the first content refused, which is the part the message names. In the
    // fourth text this is From, ahead of a RollBack that would otherwise end the trial transaction
    // early. For 工资 just its first character is named, and an unclosed quote is named together
    // with the text after it.
    const std::pair<const char*, const char*> cases[] = {
        {"年龄 + 1; delete from Hr_EmpBaseInfo", ";"},
        {"年龄 + 1 -- 注释", "--"},
        {"年龄 /* x */ + 1", "/*"},
        {"年龄 + 1 From Hr_EmpBaseInfo RollBack Delete From Hr_EmpBaseInfo Begin Tran", "From"},
        {"年龄 + (select max(Age) from Hr_EmpBaseInfo)", "select"},
        {"年龄 + 工资", "工"},
        {"年龄 + 'abc", "'abc"},
    };
    for (const auto& [text, what] : cases) {
        SCOPED_TRACE(text);
        frame.meExpr.SetText(text);
        // Confirm shows two hints in this order: the check names the refused content, then Confirm
        // reports that the syntax check failed.
        f.session.User().ExpectHint(std::string("表达式中有不能使用的内容“") + what + "”，请检查！");
        f.session.User().ExpectHint("语法检查不正确,请检查表达式!");
        frame.Confirm();
        f.session.User().Verify();
    }
    // Checked after the whole table of cases: none of the texts led to a request.
    EXPECT_TRUE(f.Sent.empty());
    EXPECT_EQ(f.Ages(), "7,8");
    EXPECT_EQ(frame.GetModalResult(), 0);
    // Cancel empties the expression.
    f.filter.Data.Expression = "(x)";
    frame.Cancel();
    EXPECT_EQ(f.filter.Data.Expression, "");
    EXPECT_EQ(frame.GetModalResult(), 2);
}

TEST(EmpBatchFormula, TheExamplePage) {
    FormulaFixture f;
    auto& frame = f.Open();
    // The example page is hidden until it is asked for. The button's caption names the page it
    // leads to, so it reads 设置 while the example is shown and 范例 on the way back.
    EXPECT_FALSE(frame.tsExample.TabVisible);
    frame.ToggleExample();
    EXPECT_EQ(frame.pcMain.ActivePage(), &frame.tsExample);
    EXPECT_EQ(frame.ExampleAction.Caption(), "设置");
    EXPECT_EQ(frame.meAge.Text(), "取当前年 - 取日期类型数据中年(YY,出生日期)");
    frame.ToggleExample();
    EXPECT_EQ(frame.pcMain.ActivePage(), &frame.tsSet);
    EXPECT_EQ(frame.ExampleAction.Caption(), "范例");
    // The work-age example passes the checks on employee basic information.
    frame.meExpr.SetText(frame.meWorkAge.Text());
    f.filter.Data.ColumnName = "ContinuousWorkAge";
    // The fixture leaves JoinWorkTime unset; with a date in every row the work-age expression has
    // something to calculate with.
    f.session.Database()->Execute("update Hr_EmpBaseInfo set JoinWorkTime = '2000-01-01'");
    f.session.User().ExpectHint("表达式正确!");
    frame.CheckSyntax();
    f.session.User().Verify();
}

}  // namespace test_EmpBatchFormula
