// The employee selector: the condition SQL as golden texts (two conditions
// on one bill table, a typed department, a quote in a name), one employee
// replacing the other, handed-in employees shown but neither counted nor
// returned, the employee-state lists through the old outer joins, values
// that do not fit their field.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>

#include "HrOrgFixture.h"
#include "K8_Frame_EmpSelect.h"
#include "platform/core/errors.h"
#include "platform/screens/framemgr.h"

namespace test_EmpSelect {

using namespace hr_client;
using namespace hr_client::test;
namespace hj = platform::hr_jobs;

namespace {

// Works the employee selector as a modal dialog and checks its SQL, its grids and what it hands
// back. SelectFixture seeds four employees and answers the load job by running the received
// condition on the test database. Its Select function announces the dialog, lets the test act on
// it while it is open and returns the dialog's result. The chosen people come back in the same
// select object that was passed in. Some checks call the SQL builders directly, without a dialog.
const std::string kEmp1 = "{0E000000-0000-0000-0000-000000000001}";
const std::string kEmp2 = "{0E000000-0000-0000-0000-000000000002}";
const std::string kEmp3 = "{0E000000-0000-0000-0000-000000000003}";
const std::string kEmp4 = "{0E000000-0000-0000-0000-000000000004}";

struct SelectFixture : THrOrgFixture {
    SelectFixture() {
        // 王五 belongs to a department GUID written out here, not to one of the named test units;
        // the doubled braces are fmt's way to write a single one. 李四 alone has category 24 and
        // department 0102. O''Brien is stored with one quote and serves the quoting checks.
        session.Database()->ExecScript(fmt::format(
            "insert into JC_EnumDict (EnumID, EnumValue, EnumFamily) values (1, '男', 1), (2, '女', 1);"
            "insert into Hr_EmpType (RwID, StdCode, StdName) values (23, '01', '在职人员'), (24, '02', '离退休人员');"
            "insert into Hr_EmpBaseInfo (RwID, EmpGuid, EmpName, DeptGuid, CorpGuid, EmpStatusID, SexID,"
            " EmpOrderInDept) values (1, '{0}', '张三', '{4}', '{5}', 23, 1, 1), (2, '{1}', 'O''Brien', '{4}', '{5}', 23,"
            " 2, 2), (3, '{2}', '李四', '{6}', '{5}', 24, 1, 3), (4, '{3}', '王五', '{{0A000000-0000-0000-0000-0000000000FF}}',"
            " '{5}', 23, 1, 4);"
            "insert into Hr_EmpWorkExperience (RwID, EmpGuid, CompanyName, DeptName) values (1, '{0}', '甲公司', '财务部'),"
            " (2, '{2}', '甲公司', '人事部');",
            kEmp1, kEmp2, kEmp3, kEmp4, kDept0101, kCorp01, kDept0102));
        service.Answer<hj::TQueryEmpJob>(hj::jm_QueryEmp_Load, [this](hj::TQueryEmpJob& job) {
            // Recorded before the query runs, so a test can compare the request even when it finds
            // nobody.
            Sent.push_back(fmt::format("{}|{}|{}|{}", job.Data.DeptGuids, job.Data.EmpCondition, job.Data.SortField,
                                       job.Data.DeptFlag));
            // The department list is bound twice: an empty list sets no limit, otherwise a row
            // passes when its GUID occurs somewhere in the list text.
            std::string where = "(? = '' or instr(?, DeptGuid) > 0)";
            // The brackets keep an "or" inside the condition from undoing the department limit.
            if (!job.Data.EmpCondition.empty()) where += " and (" + job.Data.EmpCondition + ")";
            const std::string order = job.Data.SortField.empty() ? "EmpOrderInDept" : job.Data.SortField;
            // The inner select gives the columns their names, so the order text can refer to them
            // without a table.
            auto rows = session.Database()->Query(
                "select * from (select '总公司' CorpName, EmpGuid, '部门' DeptName, EmpName, DeptGuid, EmpOrderInDept"
                " from Hr_EmpBaseInfo left join Hr_EmpType on Hr_EmpType.RwID = EmpStatusID where " + where +
                    ") order by " + order,
                {platform::Variant(job.Data.DeptGuids), platform::Variant(job.Data.DeptGuids)});
            auto& rs = job.AddRecordSet();
            // AppendRow fills by position, so the fields must be added in the order in which the
            // select reads them.
            for (const char* f : {"CorpName", "EmpGuid", "DeptName", "EmpName", "DeptGuid"})
                rs.AddField(f, platform::dtString, 60);
            rs.AddField("EmpOrderInDept", platform::dtInteger, 4);
            for (rows->First(); !rows->Eof(); rows->Next())
                rs.AppendRow({rows->Fields(0).Value(), rows->Fields(1).Value(), rows->Fields(2).Value(),
                              rows->Fields(3).Value(), rows->Fields(4).Value(), rows->Fields(5).Value()});
        });
    }
    // The handler is announced first because OpenFrame returns only when the modal dialog is
    // closed. The act function must therefore end with an action that closes it, such as 确定 or 退出.
    // Capturing by reference is sound here, since the handler runs inside this call.
    int Select(platform::THrFilterEmpSelect& select, std::function<void(TK8HrEmpSelectFrame&)> act) {
        session.User().ExpectModalFrame(TK8HrEmpSelectFrame::K8ClassID, [&](platform::TQELClientBaseFrame& f) {
            act(dynamic_cast<TK8HrEmpSelectFrame&>(f));
        });
        const int result = platform::GetUIMgr().OpenFrame(&dm, platform::omModal, TK8HrEmpSelectFrame::K8ClassID, &select);
        session.User().Verify();
        return result;
    }
    // The units' GUIDs, quoted and separated by commas, the form in which OrgRange goes into an In
    // list.
    static std::string Range() {
        std::string range;
        for (const auto& u : HrOrgUnits()) range += (range.empty() ? "'" : ",'") + std::string(u.Guid) + "'";
        return range;
    }
    static std::vector<std::string> Names(const platform::TK8GridView& grid) {
        std::vector<std::string> out;
        // Data starts at row 2. A row with nothing in column 1 is a blank filler and is passed
        // over; column 5 holds the name.
        for (int r = 2; r < grid.RowCount(); ++r)
            if (!grid.Cells(1, r).empty()) out.push_back(grid.Cells(5, r));
        return out;
    }
    std::vector<std::string> Sent;
};

}  // namespace

// Every condition brings its own table entry, numbered after the three base tables, hence T4 and
// T5. The two conditions may thus be met by different work rows of one employee; with a single
// alias one row would have to satisfy both.
TEST(EmpSelect, TwoConditionsOnOneBillTableGetTwoAliases) {
    SelectFixture f;
    platform::THrFilterEmpSelect select;
    select.Data.MultiSelect = true;
    select.Data.OrgRange = "'" + std::string(kDept0101) + "'";
    f.Select(select, [&](TK8HrEmpSelectFrame& dlg) {
        dlg.Select("pcLeft", "按条件选择");
        dlg.Select("pcCondition", "复杂条件");
        // The table comes first, then the field, the operator and the value, since the fields
        // offered belong to the chosen table.
        dlg.Select("cbTable", "工作经历");
        dlg.Select("lvFields", "工作单位");
        dlg.Select("cbOperator", " =");
        dlg.SetValue("cbValue", "甲公司");
        dlg.Execute("添加");
        dlg.Select("lvFields", "工作部门");
        dlg.Select("cbOperator", " 模糊查询");
        dlg.SetValue("cbValue", "财务");
        dlg.Execute("添加");
        // Operators carry their leading blank and the value follows without one, which gives
        // CompanyName ='甲公司'. The text is compared whole, so blanks count as well.
        EXPECT_EQ(dlg.ComposeSql(),
                  "SELECT  DISTINCT D2.StdName,Hr_EmpBaseInfo.EmpGuid,D1.StdName,Hr_EmpBaseInfo.EmpName,D1.Orgguid  FROM "
                  "JC_BM D1 ,JC_BM D2 ,HR_EMPBASEINFO,Hr_EmpWorkExperience T4,Hr_EmpWorkExperience T5 Where "
                  "Hr_EmpBaseInfo.DeptGuid = D1.OrgGuid And Hr_EmpBaseInfo.CorpGuid = D2.OrgGuid  AND T4.CompanyName ="
                  "'甲公司' AND T5.DeptName Like'%财务%' and Hr_empBaseInfo.EmpGuid = T4.EmpGuid  and "
                  "Hr_empBaseInfo.EmpGuid = T5.EmpGuid  and Hr_Empbaseinfo.DeptGuid In ('" +
                      std::string(kDept0101) + "') ORDER BY Hr_EmpBaseInfo.EmpName ");
        EXPECT_EQ(dlg.lbConditions.Items.size(), 2u);
        EXPECT_EQ(dlg.lbConditions.Items[0].Text, "工作经历.工作单位 = 甲公司");
        // The list reads the system's words; the condition keeps its SQL.
        EXPECT_EQ(dlg.lbConditions.Items[1].Text, "工作经历.工作部门 模糊查询 财务");
        for (const auto& item : dlg.cbOperator.ItemList()) EXPECT_EQ(item.Text.find("Like"), std::string::npos) << item.Text;
        dlg.Execute("查询");
        // 李四 has worked at 甲公司 too, but his 人事部 does not contain 财务, so 张三 alone remains.
        EXPECT_EQ(SelectFixture::Names(dlg.gvCandidates), (std::vector<std::string>{"张三"}));
        // While a condition still uses the table its entries stay; the last one's deletion drops them.
        dlg.Execute("删除");
        // Three base tables plus two. Removing one condition leaves the entries at 5, and removing
        // the other takes them back to 3.
        EXPECT_EQ(dlg.QueryTables().size(), 5u);
        dlg.Execute("删除");
        EXPECT_EQ(dlg.QueryTables().size(), 3u);
        dlg.Execute("退出");
    });
    // Leaving with 退出 hands nothing over, even though the query had found someone.
    EXPECT_FALSE(select.Data.Confirmed);
}

TEST(EmpSelect, SimpleConditionsQuoteWhatWasTypedAndMatchATypedDepartmentByName) {
    TEmpSelectQuery q;
    q.Tables = EmpSelectBaseTables();
    q.SimplePage = true;
    // The blanks around the name are cut off and its quote is doubled, so it appears as
    // '%O''Brien%'.
    q.Name = " O'Brien ";
    q.DeptText = "人事";
    q.SexID = 2;
    // The range arrives already quoted and is placed in the In list as it stands.
    q.OrgRange = "'{A}'";
    q.CheckedStates = {23, 24};
    EXPECT_EQ(BuildEmpSelectSql(q),
              "SELECT  DISTINCT D2.StdName,Hr_EmpBaseInfo.EmpGuid,D1.StdName,Hr_EmpBaseInfo.EmpName,D1.Orgguid  FROM "
              "JC_BM D1 ,JC_BM D2 ,HR_EMPBASEINFO Where Hr_EmpBaseInfo.DeptGuid = D1.OrgGuid And "
              "Hr_EmpBaseInfo.CorpGuid = D2.OrgGuid  And EmpStatusId In (23,24) And EmpName like '%O''Brien%' And "
              "D1.StdName Like '%人事%' And SexId = 2 and Hr_Empbaseinfo.DeptGuid In ('{A}') ORDER BY "
              "Hr_EmpBaseInfo.EmpName ");

    // Run on the database, the quoted name finds its employee.
    SelectFixture f;
    platform::THrFilterEmpSelect select;
    select.Data.OrgRange = SelectFixture::Range();
    f.Select(select, [&](TK8HrEmpSelectFrame& dlg) {
        EXPECT_EQ(dlg.Caption(), "员工定位");
        EXPECT_EQ(dlg.pcLeft.ActivePage(), &dlg.ConditionPage) << "one-employee mode opens on the conditions";
        dlg.Select("pcCondition", "简单条件");
        dlg.SetValue("edName", "O'Brien");
        dlg.Execute("查询");
        EXPECT_EQ(SelectFixture::Names(dlg.gvCandidates), (std::vector<std::string>{"O'Brien"}));
        // Cleared so that the second query is decided by the department text alone.
        dlg.SetValue("edName", "");
        // Typed and not picked from the list, so only part of the unit's name has to match.
        dlg.SetValue("cbDept", "财务");
        dlg.Execute("查询");
        EXPECT_EQ(SelectFixture::Names(dlg.gvCandidates), (std::vector<std::string>{"李四"}));
        dlg.Execute("退出");
    });
}

TEST(EmpSelect, OneEmployeeModeReplacesTheChosenOne) {
    SelectFixture f;
    platform::THrFilterEmpSelect select;
    select.Data.OrgRange = SelectFixture::Range();
    ASSERT_EQ(f.Select(select, [&](TK8HrEmpSelectFrame& dlg) {
        dlg.Select("pcLeft", "按组织机构选择");
        dlg.Select("tvOrg", "(0101)人事科");
        ASSERT_EQ(SelectFixture::Names(dlg.gvCandidates), (std::vector<std::string>{"张三", "O'Brien"}));
        // The first call takes 张三 out of the candidates, so O'Brien moves up to row 2. The second
        // call therefore picks him, and he takes the place of 张三.
        dlg.AddCandidateRow(2);
        dlg.AddCandidateRow(2);
        EXPECT_EQ(SelectFixture::Names(dlg.gvChosen), (std::vector<std::string>{"O'Brien"}));
        EXPECT_EQ(dlg.ChosenSet().size(), 1u);
        dlg.Execute("确定");
    }), 1);
    EXPECT_TRUE(select.Data.Confirmed);
    // In this mode the GUID comes back bare; with multiple selection it is a quoted list.
    EXPECT_EQ(select.Data.EmpGuids, kEmp2);
    EXPECT_EQ(select.Data.DeptGuid, kDept0101);
    // JC_BM stands twice because department and corporation are both read from it, under the
    // aliases D1 and D2.
    EXPECT_EQ(select.Data.QueryTables, "JC_BM,JC_BM,HR_EMPBASEINFO");
}

// 员工定位 as a person uses it: the name typed on the simple page that
// opens, 查询, and 确定 takes the person under the cursor.
TEST(EmpSelect, OnePersonIsFoundByNameAndTakenByOk) {
    SelectFixture f;
    platform::THrFilterEmpSelect select;
    select.Data.OrgRange = SelectFixture::Range();
    ASSERT_EQ(f.Select(select, [&](TK8HrEmpSelectFrame& dlg) {
        EXPECT_EQ(dlg.pcLeft.ActivePage(), &dlg.ConditionPage);
        EXPECT_EQ(dlg.pcCondition.ActivePage(), &dlg.SimplePage);
        dlg.SetValue("edName", "李四");
        dlg.Execute("查询");
        ASSERT_EQ(SelectFixture::Names(dlg.gvCandidates), (std::vector<std::string>{"李四"}));
        // Nobody was moved to the chosen grid; the candidate under the cursor is enough.
        dlg.Execute("确定");
    }), 1);
    EXPECT_TRUE(select.Data.Confirmed);
    EXPECT_EQ(select.Data.EmpGuids, kEmp3);
    EXPECT_EQ(select.Data.DeptGuid, kDept0102);
}

TEST(EmpSelect, HandedInEmployeesAreShownButNeitherCountedNorReturned) {
    SelectFixture f;
    platform::THrFilterEmpSelect select;
    select.Data.MultiSelect = true;
    select.Data.OrgRange = SelectFixture::Range();
    // Handed in as a quoted list, the form that multiple selection also returns.
    select.Data.EmpGuids = "'" + kEmp3 + "'";
    ASSERT_EQ(f.Select(select, [&](TK8HrEmpSelectFrame& dlg) {
        EXPECT_EQ(dlg.Caption(), "员工选择");
        EXPECT_EQ(SelectFixture::Names(dlg.gvChosen), (std::vector<std::string>{"李四"}));
        dlg.UpdateActions();
        EXPECT_EQ(dlg.StatusCount.Caption(), "已选择人数：0人");
        EXPECT_EQ(dlg.StatusMode.Caption(), "员工选择模式--->多选");
        // Only a handed-in employee is shown, which does not count as a choice, so 确定 gives the
        // hint and the dialog stays open for the following steps.
        f.session.User().ExpectHint("请先选择员工");
        dlg.Execute("确定");
        dlg.Select("tvOrg", "(0101)人事科");
        dlg.Execute("加入所有员工");
        dlg.AddCandidateRow(2);  // nothing left to add
        // 张三 and O'Brien. The grid shows three people, but the set leaves 李四 out, and the result
        // is built without him.
        EXPECT_EQ(dlg.ChosenSet().size(), 2u);
        EXPECT_EQ(SelectFixture::Names(dlg.gvChosen), (std::vector<std::string>{"李四", "O'Brien", "张三"}));
        dlg.Execute("确定");
    }), 1);
    // The returned order is not that of the grid: there O'Brien stands before 张三, here the GUID of
    // 张三 comes first.
    EXPECT_EQ(select.Data.EmpGuids, "'" + kEmp1 + "','" + kEmp2 + "'");
    // On opening, the handed-in people are loaded by GUID with no department limit and no sort
    // field. Otherwise an employee outside the current department could not be shown.
    EXPECT_EQ(f.Sent.front(), "| EmpGuid In ('" + kEmp3 + "')||true");
}

TEST(EmpSelect, EmployeesWithoutDepartmentOrCategoryComeThroughTheOuterJoins) {
    SelectFixture f;
    // No category row has the number 99, so an inner join would lose 李四 altogether.
    f.session.Database()->ExecScript("update Hr_EmpBaseInfo set EmpStatusID = 99 where RwID = 3");
    platform::THrFilterEmpSelect select;
    select.Data.MultiSelect = true;
    select.Data.OrgRange = SelectFixture::Range();
    f.Select(select, [&](TK8HrEmpSelectFrame& dlg) {
        dlg.Select("pcLeft", "按员工状态选择");
        dlg.Select("tvState", "无部门员工");
        EXPECT_EQ(SelectFixture::Names(dlg.gvCandidates), (std::vector<std::string>{"王五"}));
        dlg.Select("tvState", "无类别员工");
        EXPECT_EQ(SelectFixture::Names(dlg.gvCandidates), (std::vector<std::string>{"李四"}));
        dlg.Select("tvState", "在职人员");
        // 王五 has category 23 as well, but his department is not in the handed-over range, so he is
        // missing here.
        EXPECT_EQ(SelectFixture::Names(dlg.gvCandidates), (std::vector<std::string>{"张三", "O'Brien"}));
        dlg.Execute("退出");
    });
}

// The kind of field decides how a value enters the SQL: a number bare, a date in quotes, a lookup
// by the GUID of the picked entry and not by its text. Each kind refuses a value of the wrong form
// with an exception.
TEST(EmpSelect, AValueThatDoesNotFitItsFieldIsRefused) {
    TEmpSelectField number{"年龄", "Age", esfNumber, 0, 0, 0, ""};
    TEmpSelectField date{"出生日期", "Birthday", esfDate, 0, 0, 0, ""};
    TEmpSelectField dept{"部门", "DeptGuid", esfLookup, 0x10202, 33, 0, ""};
    EXPECT_EQ(EmpSelectConditionSql("HR_EMPBASEINFO", number, " >", "30", nullptr), "HR_EMPBASEINFO.Age >30");
    EXPECT_EQ(EmpSelectConditionSql("T4", date, " >=", "1990-01-01", nullptr), "T4.Birthday >='1990-01-01'");
    TEmpSelectValue unit{"人事科", 2, kDept0101};
    // The typed text 人事科 does not reach the SQL; the entry's GUID takes its place.
    EXPECT_EQ(EmpSelectConditionSql("HR_EMPBASEINFO", dept, " =", "人事科", &unit),
              "HR_EMPBASEINFO.DeptGuid ='" + std::string(kDept0101) + "'");
    // A number stands in the statement without quotes, so anything beyond a plain number would
    // become part of the condition.
    EXPECT_THROW(EmpSelectConditionSql("HR_EMPBASEINFO", number, " =", "30 or 1=1", nullptr), platform::EQELException);
    EXPECT_THROW(EmpSelectConditionSql("T4", date, " =", "1990'--", nullptr), platform::EQELException);
    // The GUID of a picked entry is checked too, although it was not typed by the person.
    TEmpSelectValue bad{"x", 0, "{not a guid}"};
    EXPECT_THROW(EmpSelectConditionSql("HR_EMPBASEINFO", dept, " =", "x", &bad), platform::EQELException);
}

}  // namespace test_EmpSelect
