// The column-update dialog of batch modify: operators and assignments as a
// table over type and operator, values checked against their type and
// quoted, a duplicate column refused, the advanced expression of a date
// column sent unquoted, and the statement with its related updates on OK.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "HrOrgFixture.h"
#include "K8_Frame_BatchModifyCondi.h"
#include "K8_Frame_EmpBatchFormula.h"
#include "platform/data/platformtables.h"
#include "platform/screens/framemgr.h"

namespace test_BatchModifyCondi {

using namespace hr_client;
using namespace hr_client::test;

namespace {

// Builds a plain field whose caption and display column equal its name. Tests of reference fields
// then overwrite the display column, since that is the one written.
TFieldItemData Field(const char* name, int type, int columnID = 40) {
    TFieldItemData f;
    f.Name = name;
    f.Caption = name;
    f.DataType = uint8_t(type);
    f.ColumnID = columnID;
    f.DispColumnID = columnID;
    f.DispColumnName = name;
    f.TableName = "Hr_EmpBaseInfo";
    return f;
}

}  // namespace

TEST(BatchModifyCondi, UpdatePiecesOverTypeAndOperator) {
    // Shown as DeptName but stored in DeptGuid: the piece must name the display column, and the
    // value must be a GUID.
    TFieldItemData dept = Field("DeptName", 10, 110);
    dept.RefTableID = int32_t(platform::tbl_Dept);
    dept.DispColumnID = 33;
    dept.DispColumnName = "DeptGuid";
    // The same split with a numeric key: the value 23 goes to EmpTypeId without quotes.
    TFieldItemData type = Field("EmpTypeName", 10, 120);
    type.RefTableID = 0x1180a;
    type.DispColumnID = 52;
    type.DispColumnName = "EmpTypeId";
    struct Case {
        TFieldItemData F;
        const char* Op;
        const char* Value;
        const char* Advanced;
        const char* Piece;  // "!" : refused
    };
    // Three outcomes are told apart: a piece of SQL, an empty piece where type and operator have
    // no assignment, and "!" where the value is refused by an exception. Pieces begin with a space
    // and end with a comma so that they can be strung together after "Set".
    const Case cases[] = {
        {Field("Salary", 8), "+", "100", "", " Salary=Salary+100,"},
        {Field("Salary", 8), "-", "2.5", "", " Salary=Salary-2.5,"},
        {Field("Salary", 8), "=", "-3", "", " Salary=-3,"},
        {Field("Age", 4), "=", " 30 ", "", " Age=30,"},
        {Field("Age", 4), "+", "1 or 1=1", "", "!"},
        {Field("Big", 5), "=", "12a", "", "!"},
        {Field("Raw", 2), "=", "7", "", " Raw=7,"},
        {Field("Raw", 2), "=", "'x'", "", "!"},
        {Field("Name", 10), "=", "O'Brien", "", " Name='O''Brien',"},
        {Field("Name", 10), "+", "x", "", ""},  // no "+" for texts
        {Field("Code", 1), "=", "A1", "", " Code='A1',"},
        {Field("Birthday", 6), "=", "2024-03-01", "", " Birthday='2024-03-01',"},
        {Field("Birthday", 6), "=", "2024-02-30", "", "!"},
        {Field("Birthday", 6), "=", "", "(DateAdd(DD,1,Birthday))", " Birthday=(DateAdd(DD,1,Birthday)),"},
        {Field("Flag", 0), "=", "1", "", ""},
        {Field("Photo", 12), "=", "1", "", ""},
        {dept, "=", "{0A000000-0000-0000-0000-000000000002}", "", " DeptGuid='{0A000000-0000-0000-0000-000000000002}',"},
        {dept, "=", "x' or '1'='1", "", "!"},
        {type, "=", "23", "", " EmpTypeId=23,"},
        {type, "=", "23;drop", "", "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {} {}", c.F.Name, c.Op, c.Value));
        if (std::string(c.Piece) == "!") {
            // A bad value must throw and not yield an empty piece, or the column would drop out of
            // the statement unnoticed.
            EXPECT_THROW(HrBatchUpdatePiece(c.F, c.Op, c.Value, c.Advanced), platform::EQELException);
        } else {
            EXPECT_EQ(HrBatchUpdatePiece(c.F, c.Op, c.Value, c.Advanced), c.Piece);
        }
    }
    // Dates of type 6 take "=" alone, type 7 also takes "+" and "-", and type 3 offers no
    // operator.
    EXPECT_EQ(HrBatchOperators(6), std::vector<std::string>{"="});
    EXPECT_EQ(HrBatchOperators(7), (std::vector<std::string>{"=", "+", "-"}));
    EXPECT_TRUE(HrBatchOperators(3).empty());
}

namespace {

// The dialog with a stand-in formula editor that answers an expression.
class TCndFrameWithFormula : public TBatchModifyCndFrame {
public:
    K8_CLASS(TCndFrameWithFormula, 0x1276FF22);
    std::string Expression;

protected:
    // Checks that the advanced button opens the formula editor for the chosen column, then hands
    // back Expression as if the user had typed it and pressed OK.
    int OpenModal(platform::ClassID classID, platform::TQELBase* atom) override {
        EXPECT_EQ(classID, TK8HrEmpBatchFormulaFrame::K8ClassID);
        auto& filter = dynamic_cast<hr_models::TEmpBatchOperateFilter&>(*atom);
        EXPECT_EQ(filter.Data.ColumnName, "JoinTime");
        filter.Data.Expression = Expression;
        return 1;
    }
};
K8_REGISTER_FRAMES(TCndFrameWithFormula);

}  // namespace

TEST(BatchModifyCondi, TheDialogBuildsTheStatement) {
    THrOrgFixture f;
    TFieldCollection fields;
    // Adds the fields in display order; the numbers passed to ChooseField below are positions in
    // this order.
    auto add = [&](TFieldItemData d) { fields.Add<TFieldItem>().Data = std::move(d); };
    TFieldItemData salary = Field("Salary", 8, 35);
    add(salary);
    TFieldItemData join = Field("JoinTime", 6, 47);
    // Only this column asks for related updates, so the atom's related tables stand or fall with
    // its entry.
    join.RelatedUpdate = true;
    join.RelatedTables = "Hr_EmpWorkExperience,Hr_EmpManoeuvre";
    add(join);
    TFieldItemData duty = Field("Duty", 10, 83);
    add(duty);
    TBatchUpdateAtom atom;
    // The atom merely points to the fields, which must stay alive as long as the dialog uses it.
    atom.Fields = &fields;
    auto& dlg = dynamic_cast<TCndFrameWithFormula&>(
        *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TCndFrameWithFormula::K8ClassID, &atom));
    ASSERT_EQ(dlg.lbFields.Items.size(), 3u);

    dlg.ChooseField(0);
    EXPECT_EQ(dlg.cbOperator.Count(), 3);
    dlg.cbOperator.SetText("+");
    dlg.cbValue.SetText("1O0");  // a letter O in a number
    f.session.User().ExpectHint("“Salary”的值“1O0”无效。");
    // The bad number brings a hint and no entry; the exception of the piece builder does not leave
    // the dialog.
    dlg.AddEntry();
    EXPECT_TRUE(dlg.Entries().empty());
    dlg.cbValue.SetText("100");
    dlg.AddEntry();
    // Salary is listed by now, so adding it again is refused; one column cannot be set twice in a
    // statement.
    f.session.User().ExpectHint("选择的项目已在列表中");
    dlg.AddEntry();

    dlg.lbFields.SetItemIndex(1);
    dlg.ChooseField(1);
    EXPECT_TRUE(dlg.dtValue.Visible());
    dlg.Expression = "(DateAdd(DD,1,JoinTime))";
    dlg.OpenAdvanced();
    // The box shows a fixed text in place of the formula, while the statement below gets the
    // expression itself.
    EXPECT_EQ(dlg.cbValue.Text(), "高级设置");
    dlg.AddEntry();

    dlg.ChooseField(2);
    dlg.cbValue.SetText("科长'助理");
    dlg.AddEntry();
    // Three entries from five attempts: the bad number and the duplicate left nothing behind.
    ASSERT_EQ(dlg.lbSet.Items.size(), 3u);
    EXPECT_EQ(dlg.lbSet.Items[0].Text, "Salary+100");
    EXPECT_EQ(dlg.lbSet.Items[1].Text, "JoinTime=高级设置");

    dlg.Confirm();
    EXPECT_EQ(dlg.GetModalResult(), 1);
    // The pieces are joined in the order they were added and the last comma is dropped. The
    // formula goes in without quotes, while the text is quoted and its apostrophe doubled.
    EXPECT_EQ(atom.UpdateSql,
              "Update Hr_EmpBaseInfo Set Salary=Salary+100, JoinTime=(DateAdd(DD,1,JoinTime)), Duty='科长''助理'");
    EXPECT_TRUE(atom.UpdateRelated);
    EXPECT_EQ(atom.RelatedTables, "Hr_EmpWorkExperience,Hr_EmpManoeuvre");
    // Just the plain assignment of Duty is passed on as a value, and unescaped: one apostrophe
    // here against two in the statement.
    ASSERT_EQ(atom.FieldInfos().size(), 1u);
    EXPECT_EQ(atom.FieldInfos()[0].ColumnName, "Duty");
    EXPECT_EQ(atom.FieldInfos()[0].Value.AsString(), "科长'助理");

    // Removing the entry that needs related updates clears them.
    dlg.DeleteEntry(1);
    // Deleting an entry brings the atom up to date at once, without another Confirm.
    EXPECT_FALSE(atom.UpdateRelated);
    f.session.User().Verify();
}

}  // namespace test_BatchModifyCondi
