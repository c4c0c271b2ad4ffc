// Field descriptors, formulas and saved query schemes.
#include <gtest/gtest.h>

#include <string>

#include "K8_Util_GzComm.h"
#include "platform/core/persist.h"
#include "platform/testing/fixture.h"

namespace test_GzComm {

using namespace payroll_client;
using platform::EQELException;

namespace {

// 基本工资 (a wage item, P.F1) and 职员编号 (an employee column, E.EmployeeCode).
void FillGzFields(TFieldCollection& fields) {
    auto& pay = fields.Add<TFieldItem>();
    pay.Data.FieldName = "F1";
    pay.Data.Caption = "基本工资";
    // The table label selects the alias in the SQL: this one gives "P.", the employee label below
    // gives "E.".
    pay.Data.TableLabel = GzLabelSalaryDetail;
    pay.Data.DataType = 8;
    pay.Data.UserVisible = true;
    auto& emp = fields.Add<TFieldItem>();
    emp.Data.FieldName = "EmployeeCode";
    emp.Data.Caption = "职员编号";
    // UserVisible is not set for this field, and the collection test relies on that: the column is
    // added to a selection as hidden.
    emp.Data.TableLabel = GzLabelEmployeeInfo;
}

}  // namespace

TEST(GzFormula, DefaultAnalyserTurnsCaptionsIntoAliasedFields) {
    TFieldCollection fields;
    FillGzFields(fields);
    struct Case {
        const char* Text;
        const char* Sql;        // nullptr: raises
        const char* Message;
    };
    // A "[" that is never closed is reported at position 0, a stray "]" at its place counted from
    // 1: in "1]+…" it is the second character, hence 2. Text without brackets passes through
    // unchanged, so this step translates fields but does not judge the rest.
    const Case cases[] = {
        {"[基本工资]+[职员编号]", "P.F1+E.EmployeeCode", nullptr},
        {"[基本工资]*0.1", "P.F1*0.1", nullptr},
        {"[基本工资", nullptr, "位置[0]处出错"},
        {"1]+[基本工资]", nullptr, "位置[2]处出错"},
        {"[奖金]+1", nullptr, "字段[奖金]不存在"},
        {"no brackets", "no brackets", nullptr},
    };
    for (const auto& c : cases) {
        if (c.Sql) {
            EXPECT_EQ(TFormulaBase::DefaultPurse(&fields, c.Text), c.Sql) << c.Text;
            continue;
        }
        try {
            TFormulaBase::DefaultPurse(&fields, c.Text);
            // Reached only if nothing was raised; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.Text;
        } catch (const EQELException& e) {
            EXPECT_EQ(e.Message(), c.Message) << c.Text;
        }
    }
}

TEST(GzFormula, OnlyAnExpressionReachesTheAnalyser) {
    TFieldCollection fields;
    FillGzFields(fields);
    TFormulaBase formula;
    // The collection is handed over by address, so it is declared before the formula and outlives
    // it.
    formula.SetFieldCollection(&fields);
    struct Case {
        const char* Text;
        bool Accepted;
    };
    // The accepted texts cover fields, numbers, literals, case, like, is null and the two known
    // system variables. The refused ones each break one rule: a second statement, either kind of
    // comment, a subquery, an unclosed literal, and a system variable that is not known.
    const Case cases[] = {
        {"[基本工资]*0.1 + <当前年> - <抵扣费用>", true},
        {"case when [职员编号] like '01%' then 1 else 0 end", true},
        {"[基本工资] >= 100 and not [职员编号] is null", true},
        {"[职员编号] = 'a;b'", true},  // a ";" inside a literal is text
        {"1; delete from Gz_SalaryDetail", false},
        {"[基本工资] -- comment", false},
        {"[基本工资] /* x */", false},
        {"[基本工资] + (select max(F1) from Gz_SalaryDetail)", false},
        {"[职员编号] = 'open", false},
        {"<当前月>", false},
    };
    for (const auto& c : cases) {
        if (c.Accepted)
            EXPECT_NO_THROW(formula.PurseFormula(c.Text)) << c.Text;
        else
            EXPECT_THROW(formula.PurseFormula(c.Text), EQELException) << c.Text;
    }
}

// A refused word is named whole; a Chinese word is shown as a field is written.
TEST(GzFormula, ARefusedWordIsNamedWhole) {
    // The advice to use square brackets appears only for Chinese words, where the writer probably
    // meant a field. A full-width plus sign and a SQL word get the short message.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"基本工资*2",
         "公式中的“基本工资”无法识别：字段要写在方括号中，如[基本工资]；公式只能由[字段]、数字、'文字'、运算符和系统变量组成。"},
        {"[奖金]+岗位津贴",
         "公式中的“岗位津贴”无法识别：字段要写在方括号中，如[岗位津贴]；公式只能由[字段]、数字、'文字'、运算符和系统变量组成。"},
        {"[奖金]＋1", "公式中的“＋”无法识别，公式只能由[字段]、数字、'文字'、运算符和系统变量组成。"},
        {"select 1", "公式中的“select”无法识别，公式只能由[字段]、数字、'文字'、运算符和系统变量组成。"},
    };
    for (const auto& c : cases) {
        try {
            // Only the text is passed, without a field collection, so an unknown [奖金] is no
            // concern of this check; it complains about the bare word after it.
            CheckFormulaTokens(c.text);
            ADD_FAILURE() << c.text;
        } catch (const EQELException& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

TEST(GzFormula, CheckAsksTheCheckerOnlyForACleanText) {
    platform::testing::TTestSession session;
    TFieldCollection fields;
    FillGzFields(fields);
    TFormulaBase formula;
    formula.SetFieldCollection(&fields);
    // With no checker attached the formula cannot be confirmed, and the call raises instead of
    // reporting it valid.
    EXPECT_THROW(formula.CheckFormula("P.F1"), EQELException);  // no checker

    std::vector<std::string> asked;
    // Plays the checker: it notes each SQL text it receives and accepts just one. It sees the
    // translated form P.F1*2, not the caption with brackets.
    formula.OnCheckFormula = [&](TFormulaBase&, const std::string& sql, bool& valid) {
        asked.push_back(sql);
        valid = sql == "P.F1*2";
    };
    EXPECT_TRUE(formula.CheckFormulaCaption("[基本工资]*2"));
    // Here the text is well formed but the checker rejects it; the user gets a short hint and the
    // caller gets false.
    session.User().ExpectHint("检查公式出错");
    EXPECT_FALSE(formula.CheckFormulaCaption("[基本工资]*3"));
    // A text refused before the checker is asked does not raise out of CheckFormulaCaption: the
    // reason is wrapped in a hint and the result is false.
    session.User().ExpectHint("公式检查出错,详细信息:[公式中不能含有“;”、注释或第二条语句。]");
    EXPECT_FALSE(formula.CheckFormulaCaption("[基本工资];drop table x"));
    session.User().Verify();
    // Two entries for three captions prove that the text with ";" was stopped before it reached
    // the checker.
    EXPECT_EQ(asked, (std::vector<std::string>{"P.F1*2", "P.F1*3"}));
}

TEST(GzFieldCollections, AddingKeepsCaptionsUnique) {
    TFieldCollection fields;
    FillGzFields(fields);
    TSelFieldCollection selected;
    // AddField returns the new selected item, or null when it adds nothing, so callers must test
    // the pointer.
    TSelFieldItem* first = selected.AddField(&fields.GetField(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Sel.Visible);  // user-visible field
    // A newly selected field has no grid column yet (-1) and starts 80 wide.
    EXPECT_EQ(first->Sel.GridColumn, -1);
    EXPECT_EQ(first->Sel.Width, 80);
    EXPECT_EQ(first->GetAliasName(), "F1");
    // A field already selected and a null field are both answered with null, not with an
    // exception.
    EXPECT_EQ(selected.AddField(&fields.GetField(0)), nullptr);
    EXPECT_EQ(selected.AddField(nullptr), nullptr);
    // Takes over just the fields that are still lacking: 基本工资 is already there, so the count goes
    // from 1 to 2.
    selected.AddCollection(fields);
    ASSERT_EQ(selected.Count(), 2);
    EXPECT_FALSE(selected.GetSelField(1).Sel.Visible);
    EXPECT_EQ(selected.GetVisibleFieldCounts(), 1);

    EXPECT_EQ(fields.FieldByTitle("基本工资"), &fields.GetField(0));
    // The lookup by name ignores case, and an unknown name gives null.
    EXPECT_EQ(fields.FieldByName("employeecode"), &fields.GetField(1));
    EXPECT_EQ(fields.FieldByName("none"), nullptr);

    TFieldCollection more;
    // Only the caption is filled in, so it is the caption that makes this a duplicate; of the two
    // fields in more, one is added and the count becomes 3.
    auto& dup = more.Add<TFieldItem>();
    dup.Data.Caption = "基本工资";
    auto& extra = more.Add<TFieldItem>();
    extra.Data.Caption = "部门";
    fields.AddCollection(more);
    EXPECT_EQ(fields.Count(), 3);
    EXPECT_EQ(fields.GetField(2).Data.Caption, "部门");

    // Assign takes the collection's own data, not the items.
    TFieldCollection copy;
    copy.Assign(fields);
    EXPECT_EQ(copy.Count(), 0);
}

struct TGzSchemeFixture {
    platform::testing::TTestSession session;
    TGzSchemeFixture() {
        // The organisation unit is inserted first so that it exists when Login runs.
        session.Database()->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL, OrgGuid, OrgParent, "
                                    "PrntCode) values (1, '001', '本单位', 1, 'G1', 'G1', '|1|')");
        session.Login(platform::EncodeDate(2026, 3, 31));
    }
};

TEST(GzQueryScheme, SavedSchemeLoadsBackWithItsPartsAndKey) {
    TGzSchemeFixture f;
    TQueryFaSet scheme;
    // The scheme finds its option store through the context, so the context must be set before
    // saving or loading.
    scheme.SetContext(&f.session.Context());
    scheme.SelFields().NewSelField(GzLabelSalaryDetail, "F1", true, true, 8, "基本工资").Sel.State = ssGathered;
    scheme.OrderFields().NewOrderField().Data.FieldName = "EmployeeCode";
    // The blanks around the condition are deliberate: the loaded caption is expected without them.
    scheme.Filter().SetCaption("  [基本工资] > 0 ");
    // "A12" is the key under type 563, "A" the caption shown, and 12 the number kept in IntValue,
    // as the stored item confirms.
    ASSERT_TRUE(scheme.SaveFaAs("A12", "A", true, 563, 12));

    auto item = f.session.Context().GetAppOptInfoProvider().FindItem(563, "A12");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Caption, "A");
    EXPECT_EQ(item->IntValue, 12);

    TQueryFaSet loaded;
    loaded.SetContext(&f.session.Context());
    int rescued = 0, defaulted = 0;
    // The counters tell the two ends of a load apart: a scheme read back fires OnRescueFaSet once
    // and leaves OnDefaultSet alone.
    loaded.OnRescueFaSet = [&](TQueryFaSet&) { ++rescued; };
    loaded.OnDefaultSet = [&](TQueryFaSet&) { ++defaulted; };
    loaded.LoadFaAs("A12", 563);
    EXPECT_EQ(rescued, 1);
    EXPECT_EQ(defaulted, 0);
    ASSERT_EQ(loaded.SelFields().Count(), 1);
    EXPECT_EQ(loaded.SelFields().GetSelField(0).Sel.State, ssGathered);
    EXPECT_EQ(loaded.OrderFields().GetOrderField(0).Data.FieldName, "EmployeeCode");
    EXPECT_EQ(loaded.Filter().Caption(), "[基本工资] > 0");
    EXPECT_EQ(loaded.Data.Caption, "A");
    // Key comes back from the stored number 12, not from the name "A12".
    EXPECT_EQ(loaded.Data.Key, 12);
}

TEST(GzQueryScheme, MissingOrCorruptSchemeFallsBackToTheDefaultSet) {
    TGzSchemeFixture f;
    auto& store = f.session.Context().GetAppOptInfoProvider();
    // Three ways to have no usable scheme: an item without content, one whose content cannot be
    // read, and a name that was never stored. Each must end in the default set.
    auto noBlob = store.GetOrCreateItem(563, "NoBlob");
    store.SaveItem(noBlob);
    auto corrupt = store.GetOrCreateItem(563, "Corrupt");
    corrupt.BlobText = "0102ZZ";
    store.SaveItem(corrupt);
    for (const char* name : {"NoBlob", "Corrupt", "Absent"}) {
        TQueryFaSet scheme;
        scheme.SetContext(&f.session.Context());
        int defaulted = 0;
        // The default set is supplied by the owner of the scheme. One field afterwards shows that
        // it was filled once and that nothing half read remained.
        scheme.OnDefaultSet = [&](TQueryFaSet& s) {
            ++defaulted;
            s.SelFields().NewSelField(GzLabelEmployeeInfo, "EmployeeName", true, true, 10, "姓名");
        };
        scheme.LoadFaAs(name, 563);
        EXPECT_EQ(defaulted, 1) << name;
        EXPECT_EQ(scheme.SelFields().Count(), 1) << name;
    }
    TQueryFaSet scheme;
    scheme.SetContext(&f.session.Context());
    // An empty name is a caller's error when loading and raises, while saving under a blank name,
    // here three spaces, merely returns false and stores nothing.
    EXPECT_THROW(scheme.LoadFaAs("", 563), EQELException);
    EXPECT_FALSE(scheme.SaveFaAs("   ", "x", true, 563, 1));
    EXPECT_FALSE(store.FindItem(563, ""));
}

TEST(GzGridDataChange, CollectsEachRowOnce) {
    TGzGridDataChange changes;
    changes.AfterDataChange(3, 5);
    // The second argument is the row: two changes in row 5 count once. The rows come back in
    // ascending order, 2 before 5, although 5 was reported first.
    changes.AfterDataChange(4, 5);
    changes.AddChangeRow(2);
    EXPECT_EQ(changes.GetChangeRows(), (std::vector<int>{2, 5}));
    changes.ClearChangeRows();
    EXPECT_TRUE(changes.GetChangeRows().empty());
}

}  // namespace test_GzComm
