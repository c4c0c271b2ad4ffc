// The formula provider: stored formulas evaluated per parameter set, with the
// caller's two callbacks.
#include <gtest/gtest.h>

#include "platform/data/formulaprovider.h"
#include "platform/testing/fixture.h"
#include "platform/testing/scriptedformulas.h"
#include "test_util.h"

namespace test_formulaprovider {

using namespace platform;
using platform::testing::ErrorOf;

namespace {

// One call of the result callback. Run fills it by position from the callback's arguments, so the
// fields must stay in that order: two strings swapped here would still compile and show up as,
// say, a name in Compare.
struct TShown {
    TStringList Keys;
    std::string Left, Compare, Right, Name, Display;
    double LeftValue = 0, RightValue = 0;
    bool Passed = false;
};

class FormulaProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& db = *session_.Database();
        // The sums that the tests rely on, JE against PFJE: unit 12 with 301 gives 100.10 and
        // 100.1, unit 12 with 302 gives 50 + 20 = 70 and 40 + 20 = 60, unit 15 with 301 gives 0.1
        // + 0.2 in both. Two tests also count five rows, so a row added here changes them as well.
        db.ExecScript(
            "create table YSLR_MX (DWID INTEGER, KMID INTEGER, XMID INTEGER, JE REAL, PFJE REAL);"
            "insert into YSLR_MX values (12, 301, 0, 100.10, 100.1), (12, 302, 0, 50, 40),"
            " (12, 302, 7, 20, 20), (15, 301, 0, 0.1, 0.1), (15, 301, 0, 0.2, 0.2);");
    }

    // Stores one formula through SaveAuditFormula, which throws on a text it can't accept. The
    // default category is the one Run uses by default, so a formula saved without a category is
    // found by a plain Run.
    int32_t Save(int order, const char* name, const char* left, const char* cmp, const char* right,
                 const char* tables = "YSLR_MX", int32_t category = 1) {
        TAuditFormula f;
        f.Category = category;
        f.OrderNo = order;
        f.Name = name;
        f.DisplayText = std::string(name) + "应平衡";
        f.LeftText = left;
        f.Compare = cmp;
        f.RightText = right;
        f.Tables = tables;
        return SaveAuditFormula(session_.Context(), f);
    }

    // Runs category 1 with the sets given; records the callbacks.
    int Run(const std::vector<TFormulaParamSet>& sets, int32_t category = 1) {
        // Results are appended to shown_ and counter_ runs on from call to call; nothing is reset
        // here. A test that runs twice has to clear shown_ or allow for the earlier entries.
        return ExecuteFormulaEx(
            session_.Context(), category,
            [&](const TStringList& tables, const TStringList& names, TFormulaParamList& params) {
                tables_ = tables;
                names_ = names;
                for (const auto& s : sets) params.Add() = s;
            },
            [&](const TStringList& keys, const std::string& l, const std::string& c, const std::string& r,
                const std::string& name, const std::string& display, double lv, double rv, bool passed,
                int* counter) {
                shown_.push_back({keys, l, c, r, name, display, lv, rv, passed});
                // The provider only hands the counter through; the callback does the counting.
                // That is why counter_ can be checked against the returned number of evaluations.
                ++*counter;
            },
            &counter_);
    }

    platform::testing::TTestSession session_;
    TStringList tables_, names_;
    std::vector<TShown> shown_;
    int counter_ = 0;
};

// Keeps the parameters in the order written. The Keys that the callback receives follow it: YSBM
// 12, then YSKM 301, comes back as "12", "301".
TFormulaParamSet Set(std::initializer_list<std::pair<const char*, const char*>> params) {
    TFormulaParamSet s;
    for (auto& [n, v] : params) s.Add(n, {v});
    return s;
}

TEST_F(FormulaProviderTest, EvaluatesEachFormulaPerSetAndCallsBothCallbacks) {
    Save(1, "科目平衡", "SqlValue(\"select sum(JE) from YSLR_MX where DWID = :YSBM and KMID = :YSKM\")", "=",
         "SqlValue(\"select sum(PFJE) from YSLR_MX where DWID = :YSBM and KMID = :YSKM\")", "YSLR_MX\nYSPF");
    // Names only YSXM: skipped for sets without it.
    Save(2, "项目非负", "SqlValue(\"select coalesce(sum(JE), 0) from YSLR_MX where XMID = :YSXM\")", ">=", "0",
         "YSLR_MX");
    Save(3, "其他类别", "1", "=", "2", "", 14);

    // The first formula names YSBM and YSKM, which all three sets have: three results. The second
    // needs YSXM, which only the last set has: one more, four in all. The third formula is of
    // category 14 and takes no part.
    const int n = Run({Set({{"YSBM", "12"}, {"YSKM", "301"}}), Set({{"YSBM", "12"}, {"YSKM", "302"}}),
                       Set({{"YSBM", "15"}, {"YSKM", "301"}, {"YSXM", "7"}})});

    // The Tables text is split at its line break and merged over the formulas: YSLR_MX is named by
    // both formulas but listed once.
    EXPECT_EQ(tables_, (TStringList{"YSLR_MX", "YSPF"}));
    EXPECT_EQ(names_, (TStringList{"科目平衡", "项目非负"}));
    ASSERT_EQ(n, 4);
    ASSERT_EQ(shown_.size(), 4u);
    EXPECT_EQ(counter_, 4);
    // 100.10 = 100.1: passes.
    EXPECT_TRUE(shown_[0].Passed);
    EXPECT_EQ(shown_[0].Keys, (TStringList{"12", "301"}));
    EXPECT_EQ(shown_[0].Name, "科目平衡");
    EXPECT_EQ(shown_[0].Display, "科目平衡应平衡");
    EXPECT_EQ(shown_[0].Compare, "=");
    // 70 against 60: fails with both values.
    EXPECT_FALSE(shown_[1].Passed);
    EXPECT_DOUBLE_EQ(shown_[1].LeftValue, 70);
    EXPECT_DOUBLE_EQ(shown_[1].RightValue, 60);
    // 0.1 + 0.2 against 0.1 + 0.2 summed the other way: equal as amounts.
    EXPECT_TRUE(shown_[2].Passed);
    // The keys are the values of the whole set, not only of the parameters the formula names: 7 is
    // the YSXM value, which this formula doesn't use.
    EXPECT_EQ(shown_[2].Keys, (TStringList{"15", "301", "7"}));
    // Only the set with a project runs the project formula.
    EXPECT_EQ(shown_[3].Name, "项目非负");
    // The callback gets the formula text with the parameter's name still in it, not with the value
    // 7 in its place.
    EXPECT_NE(shown_[3].Left.find("YSXM"), std::string::npos);
    EXPECT_TRUE(shown_[3].Passed);
}

TEST_F(FormulaProviderTest, NoFormulaOrNoSetEvaluatesNothing) {
    bool asked = false;
    // The result callback may be null here because nothing is evaluated.
    EXPECT_EQ(ExecuteFormulaEx(session_.Context(), 1,
                               [&](const TStringList&, const TStringList&, TFormulaParamList&) { asked = true; },
                               nullptr, &counter_),
              0);
    EXPECT_FALSE(asked);  // no formula of the category: the caller is not asked
    Save(1, "平衡", "1", "=", "2");
    // Now a formula exists, so the caller is asked, but it adds no set: zero evaluations, and not
    // one run without parameters.
    EXPECT_EQ(Run({}), 0);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(FormulaProviderTest, ParameterValuesAreBoundNeverPasted) {
    Save(1, "注入", "SqlValue(\"select count(*) from YSLR_MX where DWID = :YSBM\")", "=", "0");
    // Pasted into the text, the value would make the condition true for every row and count 5.
    // Bound, it is a single value that no DWID equals, so the count is 0 and 0 = 0 passes.
    ASSERT_EQ(Run({Set({{"YSBM", "12 or 1=1"}})}), 1);
    EXPECT_DOUBLE_EQ(shown_[0].LeftValue, 0);
    EXPECT_TRUE(shown_[0].Passed);
    EXPECT_EQ(session_.Database()->QueryValue("select count(*) from YSLR_MX").AsInteger(), 5);
}

TEST_F(FormulaProviderTest, ParamFunctionAndComparisons) {
    // Both sides are compared as amounts, not as raw doubles: 1 and 1.001 count as equal, so "<>"
    // fails, and 1 >= 1.004 passes because the difference is below a cent. Param("YSKM") yields a
    // number to calculate with: 301 * 2 = 602.
    struct Case {
        const char* left;
        const char* cmp;
        const char* right;
        bool passed;
    } cases[] = {
        {"Param(\"YSKM\") * 2", "=", "602", true}, {"1", "<>", "1.001", false}, {"2", ">", "1", true},
        {"1", ">=", "1.004", true},                {"1", "<", "1", false},      {"Round(2.675, 2)", "<=", "2.68", true},
    };
    int order = 0;
    // Order numbers rise with the index and there is one set, so shown_[i] belongs to cases[i].
    for (const auto& c : cases) Save(++order, c.left, c.left, c.cmp, c.right);
    ASSERT_EQ(Run({Set({{"YSBM", "12"}, {"YSKM", "301"}})}), int(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shown_[i].Passed, cases[i].passed) << cases[i].left << cases[i].cmp << cases[i].right;
}

TEST_F(FormulaProviderTest, BadFormulasAreRefusedWithTheirName) {
    // Syntax and comparison sign are checked on saving, so these two throw from Save itself.
    EXPECT_NE(ErrorOf([&] { Save(1, "坏公式", "1 +", "=", "1"); }).find("坏公式"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { Save(1, "坏比较", "1", "==", "1"); }).find("比较符"), std::string::npos);
    // A missing table isn't noticed on saving, only when the query runs. The error must still
    // carry the formula's name, or the user couldn't tell which one to correct.
    Save(1, "坏语句", "SqlValue(\"select sum(JE) from NoSuchTable\")", "=", "0");
    const std::string error = ErrorOf([&] { Run({Set({{"YSBM", "12"}})}); });
    EXPECT_NE(error.find("坏语句"), std::string::npos) << error;
}

TEST_F(FormulaProviderTest, AFormulaOnlyReads) {
    // The second text begins with a harmless select: looking at the first word alone would let the
    // delete behind it through.
    for (const char* sql : {"delete from YSLR_MX", "select 1; delete from YSLR_MX", "update YSLR_MX set JE = 0"}) {
        TAuditFormula f;
        f.Category = 7;
        f.Name = "写入";
        f.LeftText = std::string("SqlValue(\"") + sql + "\")";
        f.RightText = "0";
        SaveAuditFormula(session_.Context(), f);
        const std::string error = ErrorOf([&] {
            // One empty set is added because a formula without parameters still needs a set to be
            // evaluated at all.
            ExecuteFormulaEx(session_.Context(), 7,
                             [](const TStringList&, const TStringList&, TFormulaParamList& p) { p.Add(); }, nullptr,
                             nullptr);
        });
        EXPECT_NE(error.find("只能是一条查询"), std::string::npos) << sql << ": " << error;
        // Each pass saves into the same category; without this delete the next run would meet the
        // previous statement first and report that one.
        session_.Database()->Execute("delete from Sys_AuditFormula where Category = 7");
    }
    EXPECT_EQ(session_.Database()->QueryValue("select count(*) from YSLR_MX").AsInteger(), 5);
}

}  // namespace

TEST_F(FormulaProviderTest, AProviderTheContextOffersAnswersInsteadOfTheStoredFormulas) {
    Save(1, "库中公式", "1", "=", "2");
    auto scripted = TScriptedFormulaProvider::Install(session_.Context());
    scripted->Tables = {"YSLR01"};
    scripted->Names = {"脚本公式"};
    // Fail is given no keys, so this result takes those of the first parameter set; the Pass below
    // brings its own key, 99.
    scripted->Fail("脚本公式", "左等于右", 3, 4);
    scripted->Pass("脚本公式", {"99"});

    // No parameter set: nothing replayed, as with stored formulas.
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(tables_, (TStringList{"YSLR01"}));
    EXPECT_TRUE(shown_.empty());

    ASSERT_EQ(Run({Set({{"YSBM", "12"}, {"YSKM", "301"}})}, 14), 2);
    // Two runs, because the earlier one without a set counts too, although it replayed nothing.
    EXPECT_EQ(scripted->Runs, 2);
    EXPECT_EQ(scripted->LastCategory, 14);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0].Name, "脚本公式");
    EXPECT_FALSE(shown_[0].Passed);
    EXPECT_EQ(shown_[0].Keys, (TStringList{"12", "301"}));  // the first set's key values
    EXPECT_DOUBLE_EQ(shown_[0].RightValue, 4);
    EXPECT_EQ(shown_[1].Keys, (TStringList{"99"}));
    EXPECT_TRUE(shown_[1].Passed);
    EXPECT_EQ(counter_, 2);

    // Removed: the stored formula answers again.
    TScriptedFormulaProvider::Uninstall(session_.Context());
    // Run appends, so without clearing, shown_[0] would still be the scripted result.
    shown_.clear();
    ASSERT_EQ(Run({Set({{"YSBM", "12"}})}), 1);
    EXPECT_EQ(shown_[0].Name, "库中公式");
}

}  // namespace test_formulaprovider
