/*
 * Checks the expression parser from the text typed in to the value or error message that comes
 * out. Small listener classes declare functions or answer named values; the parser resolves names
 * against them when it compiles a text, converts each argument to its declared kind, and calls
 * back during evaluation. A listener reports failure by its return code and "no value" by leaving
 * the prepared result alone, and the parser turns both into messages with a position. The grid
 * tests share one constant grid, which the listener reads by reference. Other tests cover the
 * limits on length, nesting and complexity, rounding, and evaluation started from inside a call.
 */
#include "test_util.h"
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/exprparse.h"

namespace test_syntaxparser {

using namespace platform;
using namespace platform::exprparse;
using platform::testing::ErrorOf;

namespace {

// A pay-off grid as quick evaluation reads it: row 1 holds the headers,
// rows 2.. the data; column 0 is the row caption column.
using Grid = std::vector<std::vector<std::string>>;

// GzValues(column header, row): the cell under the right-most matching
// header, rounded to 2 decimals; 202 with fewer than two parameters; no
// match leaves the prepared result.
class TGridValues : public TCustomSyntaxFunctionListener {
public:
    // The declared kinds decide what CallFunction receives: the first argument arrives as text,
    // the second as a whole number. Their count is also the most the parser accepts, so a third
    // argument is an error.
    explicit TGridValues(const Grid& grid) : grid_(grid) {
        DeclareFunction("GzValues", "快速赋值",
                        {{"AColName", "列名称", TSyntaxParamKind::String},
                         {"RowCount", "行数", TSyntaxParamKind::Integer}});
    }
    int CallFunction(const std::string& name, const TSyntaxParams& params, TCommonData& result) override {
        // Counted before anything else, so that a test can tell how often the parser really
        // called, whatever the call answered.
        ++calls;
        if (name != "GzValues") return SYNTAX_OK;
        // The parser does not fill in missing arguments itself; this code is what becomes the "too
        // few parameters" message for a call with the header alone.
        if (params.size() < 2) return SYNTAX_TOOFEWPARAMS;
        const auto& header = grid_[1];
        // Starts at 1 to pass over the caption column, and goes on after a match: a later column
        // with the same header overwrites the result, which makes the right-most one count.
        for (std::size_t c = 1; c < header.size(); ++c)
            if (header[c] == params[0].StrValue) {
                // Setting the kind is what marks the result as present. Without a matching header
                // it stays cdkNone, and the parser reports that the function returned no value.
                result.Kind = cdkFloat;
                result.Flag = 0;
                result.FloatValue =
                    TSyntaxParser::RoundValue(StrToFloat(grid_[static_cast<std::size_t>(params[1].AsInteger())][c]), 2);
            }
        return SYNTAX_OK;
    }
    int calls = 0;

private:
    // A reference, not a copy: a cell changed between two evaluations is seen by the next one, and
    // the grid has to outlive the listener.
    const Grid& grid_;
};

// Answers a code other than SYNTAX_OK; the parser must put the number 17 into its message.
class TFailing : public TCustomSyntaxFunctionListener {
public:
    TFailing() { DeclareFunction("Broken", "", {}); }
    int CallFunction(const std::string&, const TSyntaxParams&, TCommonData&) override { return 17; }
};

// Row 0 is blank so that the headers are row 1 and the data start at row 2. One header appears
// twice, in columns 1 and 3, with different amounts below. 1.005 and -2.675 have no exact binary
// form and are stored slightly nearer to zero, so plain binary rounding to two decimals would give
// 1.00 and -2.67.
const Grid kGrid = {
    {"", "", "", "", ""},
    {"", "基本工资", "奖金", "基本工资", "扣款"},
    {"", "1000", "200.5", "3000", "1.005"},
    {"", "2000", "0", "4000", "-2.675"},
};

}  // namespace

struct ValueCase {
    const char* text;
    double expected;
};

TEST(SyntaxParser, EvaluatesArithmeticWithPrecedence) {
    TGridValues values(kGrid);
    TSyntaxParser parser({&values});
    // Equal operators group from the left: 10-4-3 is 3, not 9, and 12/4/3 is 1, not 9. Function
    // names match in upper or lower case, and each cell is rounded before it is added: 200.5 +
    // 1.01 = 201.51. A negative count of decimals in Round works left of the point, so -2 turns
    // 1234.5 into 1200.
    const ValueCase cases[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"-2*3", -6},
        {"- -2", 2},
        {"+4", 4},
        {"10-4-3", 3},
        {"12/4/3", 1},
        {"2*(3+(4-1))/3", 4},
        {".5+1.25", 1.75},
        {"1e3/8", 125},
        {"  7 ", 7},
        {"GzValues(\"奖金\",2)*0.1", 20.05},
        {"gzvalues(\"奖金\", 2) + GZVALUES(\"扣款\", 2)", 201.51},
        {"Round(2.675, 2)", 2.68},
        {"round(-2.675,2)", -2.68},
        {"Round(1.005, 2)", 1.01},
        {"Round(1234.5, -2)", 1200},
        {"Round(GzValues(\"奖金\",2)/3, 3)", 66.833},
    };
    for (const auto& c : cases) {
        TCommonData v;
        parser.Evaluate(c.text, v);
        // Arithmetic answers a floating value even where the result is whole, as for 1+2*3.
        EXPECT_EQ(v.Kind, cdkFloat) << c.text;
        EXPECT_DOUBLE_EQ(v.FloatValue, c.expected) << c.text;
    }
}

struct ErrorCase {
    const char* text;
    const char* message;
};

TEST(SyntaxParser, ReportsErrorsWithTheirPosition) {
    TGridValues values(kGrid);
    TFailing failing;
    TSyntaxParser parser({&values, &failing});
    // Positions start at 1 and count characters, not bytes: the text "x" in the call with a bad
    // number stands at 15, though in UTF-8 it begins at byte 19. Arithmetic errors point at the
    // operator, a missing right bracket at the left one it belongs to, and errors of a call at the
    // function's name, except that a bad argument is pointed at itself. An empty or unfinished
    // expression has no position.
    const ErrorCase cases[] = {
        {"", "表达式错误：表达式为空"},
        {"   ", "表达式错误：表达式为空"},
        {"Salary(1)", "表达式错误（第1个字符）：未知的函数“Salary”"},
        {"1 + Bonus(\"x\")", "表达式错误（第5个字符）：未知的函数“Bonus”"},
        {"1/0", "表达式错误（第2个字符）：除数不能为零"},
        {"5/(2-2)", "表达式错误（第2个字符）：除数不能为零"},
        {"(1+2", "表达式错误（第1个字符）：括号不匹配，缺少右括号"},
        {"1+2)", "表达式错误（第4个字符）：多余的右括号"},
        {")", "表达式错误（第1个字符）：多余的右括号"},
        {"1+", "表达式错误：表达式不完整"},
        {"2 # 3", "表达式错误（第3个字符）：无法识别的内容“#”"},
        {"1+×", "表达式错误（第3个字符）：未知的函数“×”"},
        {"3 4", "表达式错误（第3个字符）：无法识别的内容“4”"},
        {"\"abc", "表达式错误（第1个字符）：字符串缺少结束的引号"},
        {"\"abc\"+1", "表达式错误（第1个字符）：字符串不能参与运算"},
        {"GzValues", "表达式错误（第1个字符）：函数“GzValues”后缺少左括号"},
        {"GzValues(\"奖金\"", "表达式错误（第1个字符）：函数“GzValues”的括号不匹配，缺少右括号"},
        {"GzValues(\"奖金\")", "表达式错误（第1个字符）：函数“GzValues”的参数不足"},
        {"GzValues(\"奖金\",2,3)", "表达式错误（第1个字符）：函数“GzValues”的参数过多（最多2个）"},
        {"GzValues(\"奖金\",\"x\")", "表达式错误（第15个字符）：参数“x”不是有效的数值"},
        {"GzValues(\"无此列\",2)*2", "表达式错误（第1个字符）：函数“GzValues”没有返回值"},
        {"GzValues(\"无此列\",2)", "表达式错误（第1个字符）：函数“GzValues”没有返回值"},
        {"Broken()", "表达式错误（第1个字符）：函数“Broken”执行失败（错误码17）"},
        {"1e308*1e308", "表达式错误（第6个字符）：计算结果超出范围"},
        {"12abc", "表达式错误（第1个字符）：数字格式不正确"},
        {"Round(1)", "表达式错误（第1个字符）：函数“Round”的参数不足"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { TCommonData v; parser.Evaluate(c.text, v); }), c.message) << c.text;
}

TEST(SyntaxParser, DeepNestingIsAnErrorNotACrash) {
    TSyntaxParser parser;
    // Refused for its length alone, before the missing brackets or the depth come up.
    const std::string deep = std::string(100000, '(') + "1";
    EXPECT_EQ(ErrorOf([&] { parser.EvaluateFloat(deep); }), "表达式错误：表达式过长");
    // At 10,001 characters this passes the length limit and must be stopped by the depth limit.
    const std::string nested = std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_NE(ErrorOf([&] { parser.EvaluateFloat(nested); }).find("嵌套层次过深"), std::string::npos);
    // A row of signs nests like brackets, one level for each sign, so it needs the same limit.
    EXPECT_NE(ErrorOf([&] { parser.EvaluateFloat(std::string(5000, '-') + "1"); }).find("嵌套层次过深"),
              std::string::npos);
    EXPECT_DOUBLE_EQ(parser.EvaluateFloat(std::string(50, '(') + "2" + std::string(50, ')')), 2);
    // A long flat chain is bounded too: its evaluation nests as deep as it is long.
    std::string chain = "1";
    for (int i = 0; i < 1000; ++i) chain += "+1";
    EXPECT_DOUBLE_EQ(parser.EvaluateFloat(chain), 1001);
    // Brings the chain to 21,000 additions in 42,001 characters: short enough for the length
    // limit, yet refused as too complex.
    for (int i = 0; i < 20000; ++i) chain += "+1";
    EXPECT_NE(ErrorOf([&] { parser.EvaluateFloat(chain); }).find("表达式过于复杂"), std::string::npos);
}

TEST(SyntaxParser, ErrorsAreMessageExceptionsCarryingThePosition) {
    TSyntaxParser parser;
    try {
        parser.EvaluateFloat("1 + 2 / 0");
        // Reached only if the division by zero did not throw.
        FAIL();
    } catch (const EQELException& e) {
        // Callers that catch the general message exception still get the position, by casting to
        // ESyntaxError. Position 7 is the division sign.
        ASSERT_NE(dynamic_cast<const ESyntaxError*>(&e), nullptr);
        EXPECT_EQ(dynamic_cast<const ESyntaxError&>(e).Position(), 7u);
    }
}

TEST(SyntaxParser, FunctionsAreCalledWithTheDeclaredSpellingAndConvertedParameters) {
    struct TRecorder : TCustomSyntaxFunctionListener {
        TRecorder() {
            DeclareFunction("Mix", "", {{"A", "", TSyntaxParamKind::String},
                                        {"B", "", TSyntaxParamKind::Integer},
                                        {"C", "", TSyntaxParamKind::Float}});
        }
        int CallFunction(const std::string& n, const TSyntaxParams& p, TCommonData& r) override {
            // Copied, because the test looks at the name and the parameters after the call has
            // returned.
            name = n;
            params = p;
            r.SetString("text");
            return SYNTAX_OK;
        }
        std::string name;
        TSyntaxParams params;
    } recorder;
    TSyntaxParser parser({&recorder});
    TCommonData v;
    // Each argument is given in another kind than declared, or needs rounding: the number 12.5
    // becomes the text "12.5", the text "7.5" becomes 8, and the text "3" the floating value 3.
    // The listener sees the declared spelling, whatever the expression used.
    parser.Evaluate("MIX(12.5, \"7.5\", \"3\")", v);
    EXPECT_EQ(recorder.name, "Mix");
    ASSERT_EQ(recorder.params.size(), 3u);
    EXPECT_EQ(recorder.params[0].Kind, cdkString);
    EXPECT_EQ(recorder.params[0].StrValue, "12.5");
    EXPECT_EQ(recorder.params[1].Kind, cdkInteger);
    EXPECT_EQ(recorder.params[1].AsInteger(), 8);  // half away from zero
    EXPECT_EQ(recorder.params[2].Kind, cdkFloat);
    EXPECT_EQ(recorder.params[2].FloatValue, 3);
    EXPECT_EQ(v.Kind, cdkString);
    EXPECT_EQ(v.StrValue, "text");
}

// A value becomes a whole number as the platform's values do (half away
// from zero, an error out of range), whole numbers quickest.
TEST(SyntaxParser, IntegerParametersAreWholeNumbersOfTheValue) {
    const struct {
        double value;
        // The two ends of the 32-bit range must still convert, and 2147483646.6 rounds up exactly
        // onto the upper one.
        int32_t expected;
    } cases[] = {{3, 3},   {-0.0, 0},  {2.5, 3},  {-2.5, -3}, {7.4999, 7}, {2147483647, 2147483647},
                 {-2147483648.0, std::numeric_limits<int32_t>::min()}, {2147483646.6, 2147483647}};
    for (const auto& c : cases) {
        TCommonData v;
        v.SetFloat(c.value);
        EXPECT_EQ(v.AsInteger(), c.expected) << c.value;
        EXPECT_EQ(v.AsInteger(), Variant(c.value).AsInteger()) << c.value;
    }
    // The first two lie one step outside the range. NaN is a case of its own: every ordering
    // comparison with it is false, so a test for "too small or too large" would let it pass.
    for (double bad : {2147483648.0, -2147483649.0, 1e300, std::nan("")}) {
        TCommonData v;
        v.SetFloat(bad);
        EXPECT_THROW(v.AsInteger(), EConvertError) << bad;
    }
    TCommonData text;
    text.SetString(" 12 ");
    EXPECT_EQ(text.AsInteger(), 12);
    text.SetString("x");
    EXPECT_THROW(text.AsInteger(), EConvertError);
}

// A function without arguments is called with none and a prepared result
// on every evaluation, also after a call that answered a text.
TEST(SyntaxParser, CallsWithoutArgumentsStartFromAPreparedResult) {
    struct TCounter : TCustomSyntaxFunctionListener {
        TCounter() {
            DeclareFunction("Next", "", {});
            DeclareFunction("Word", "", {});
            DeclareFunction("Nothing", "", {});
        }
        int CallFunction(const std::string& n, const TSyntaxParams& p, TCommonData& r) override {
            // The result must arrive cleared on each call, since a function that sets nothing is
            // recognised by the kind still being cdkNone.
            EXPECT_TRUE(p.empty()) << n;
            EXPECT_EQ(r.Kind, cdkNone) << n;
            EXPECT_EQ(r.StrValue, "") << n;
            EXPECT_EQ(r.FloatValue, 0) << n;
            if (n == "Next") r.SetFloat(++count);
            if (n == "Word") r.SetString("abc");
            return SYNTAX_OK;
        }
        int count = 0;
    } counter;
    TSyntaxParser parser({&counter});
    // The order of the calls shows in the value: with the left operand first, the counter gives 1
    // * 10 + 2 = 12, and the second evaluation 3 * 10 + 4 = 34. The other order would give 21 the
    // first time.
    const TSyntaxExpression e = parser.Compile("Next() * 10 + Next()");
    TCommonData v;
    parser.Evaluate(e, v);
    EXPECT_DOUBLE_EQ(v.FloatValue, 12);
    parser.Evaluate("Word()", v);
    EXPECT_EQ(v.StrValue, "abc");
    parser.Evaluate(e, v);
    EXPECT_DOUBLE_EQ(v.FloatValue, 34);
    EXPECT_EQ(v.Kind, cdkFloat);
    // v held "abc" from the call before; a numeric result must not keep that text.
    EXPECT_EQ(v.StrValue, "");
    EXPECT_EQ(ErrorOf([&] { parser.Evaluate("Nothing() + 1", v); }), "表达式错误（第1个字符）：函数“Nothing”没有返回值");
}

TEST(SyntaxParser, QuickEvaluationReadsTheGridAsThePayOffScreenDoes) {
    TGridValues values(kGrid);
    TSyntaxParser parser({&values});
    // Right-most of two equal headers.
    EXPECT_DOUBLE_EQ(parser.EvaluateFloat("GzValues(\"基本工资\",2)"), 3000);
    // 1.005 is read as 1.01 before it is used: 1.01 * 100, not 100.5.
    EXPECT_DOUBLE_EQ(parser.EvaluateFloat("GzValues(\"扣款\",2)*100"), 101);
    // The cell -2.675 is rounded away from zero.
    EXPECT_DOUBLE_EQ(parser.EvaluateFloat("GzValues(\"扣款\",3)"), -2.68);

    // The "tenth" example: the screen appends the row to every one-argument
    // call and writes the value as a four-decimal currency.
    const std::string typed = "GzValues(\"奖金\")/10";
    std::vector<Currency> written;
    for (int r = 2; r < 4; ++r) {
        const std::string text =
            StringReplace(Trim(typed), "\")", "\"," + std::to_string(r) + ")", rfReplaceAll);
        const double v = parser.EvaluateFloat(text);
        // Raw currency counts ten-thousandths: 200.5 / 10 = 20.05 becomes 200500. Rounding, not
        // cutting off, keeps a product that falls just short of the whole number from losing one
        // unit.
        written.push_back(Currency::FromRaw(static_cast<int64_t>(std::llround(v * 10000))));
    }
    EXPECT_EQ(written, (std::vector<Currency>{Currency::FromRaw(200500), Currency::FromRaw(0)}));
}

TEST(SyntaxParser, ACompiledTextIsEvaluatedAgainWithoutParsing) {
    // A copy of its own, because the test changes a cell and the shared grid is constant.
    Grid grid = kGrid;
    TGridValues values(grid);
    TSyntaxParser parser({&values});
    const TSyntaxExpression e = parser.Compile("GzValues(\"奖金\",2) * 2");
    EXPECT_EQ(e.Text(), "GzValues(\"奖金\",2) * 2");
    TCommonData v;
    parser.Evaluate(e, v);
    EXPECT_DOUBLE_EQ(v.FloatValue, 401);
    grid[2][2] = "7";
    parser.Evaluate(e, v);
    EXPECT_DOUBLE_EQ(v.FloatValue, 14);
    // One call for each evaluation and none for compiling.
    EXPECT_EQ(values.calls, 2);
    // An unknown name is found when compiling, before any call.
    EXPECT_THROW(parser.Compile("GzValues(\"奖金\",2) + Nope()"), ESyntaxError);
    EXPECT_EQ(values.calls, 2);
}

TEST(SyntaxParser, CallsInsideCallsAndEvaluationsInsideCallsKeepTheirOwnParameters) {
    // Pair(a, b) answers a * 100 + b; Again(text) works the text out with the
    // same parser while its own call is under way.
    struct TNested : TCustomSyntaxFunctionListener {
        TNested() {
            DeclareFunction("Pair", "", {{"A", "", TSyntaxParamKind::Float}, {"B", "", TSyntaxParamKind::Float}});
            DeclareFunction("Again", "", {{"T", "", TSyntaxParamKind::String}});
        }
        int CallFunction(const std::string& n, const TSyntaxParams& p, TCommonData& r) override {
            if (n == "Pair") {
                r.SetFloat(p[0].FloatValue * 100 + p[1].FloatValue);
            } else {
                // Kept aside to compare afterwards. The inner evaluation makes calls on the same
                // parser, and this call's parameters must not be reused for them.
                const std::string text = p[0].StrValue;
                TCommonData inner;
                parser->Evaluate(text, inner);
                EXPECT_EQ(p[0].StrValue, text);  // the inner calls left this call's parameters alone
                r.SetFloat(inner.FloatValue);
            }
            return SYNTAX_OK;
        }
        TSyntaxParser* parser = nullptr;
    } nested;
    TSyntaxParser parser({&nested});
    // Set afterwards, because the parser is built from the listener and so cannot exist before it.
    nested.parser = &parser;
    // Worked from the inside: Pair(1, 2) is 102, Pair(4, 5) is 405, and Pair(3, 405) is 705.
    // Pair(102, 705) is then 10,905, and adding Pair(6, 7) = 607 gives 11,512.
    const TSyntaxExpression e = parser.Compile("Pair(Pair(1, 2), Again(\"Pair(3, Pair(4, 5))\")) + Pair(6, 7)");
    // The rounds reuse one compiled expression, and each ends with a call that fails after its
    // first argument was worked out. A parameter left over from it would spoil the next round.
    for (int round = 0; round < 3; ++round) {
        TCommonData v;
        parser.Evaluate(e, v);
        EXPECT_DOUBLE_EQ(v.FloatValue, 102 * 100 + 705 + 607) << round;
        // A call whose argument fails midway leaves nothing behind for the next one.
        EXPECT_THROW(parser.Evaluate("Pair(1, 1/0)", v), ESyntaxError);
    }
}

TEST(SyntaxParser, RoundingIsHalfAwayFromZeroOnTheShortestText) {
    // 2.675 is stored as slightly less than 2.675, so rounding the binary value would give 2.67.
    // Going by the shortest text that names the number, "2.675", gives 2.68.
    const struct { double value; int decimals; double expected; } cases[] = {
        {2.675, 2, 2.68}, {-2.675, 2, -2.68}, {1.005, 2, 1.01}, {2.665, 2, 2.67},
        {0.0005, 3, 0.001}, {1.2344, 3, 1.234}, {-0.004, 2, 0}, {125, -1, 130},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TSyntaxParser::RoundValue(c.value, c.decimals), c.expected) << c.value;
    // SimpleRoundTo takes the power of ten, so two decimals are -2 there and 2 here.
    EXPECT_DOUBLE_EQ(TSyntaxParser::RoundValue(2.675, 2), SimpleRoundTo(2.675, -2));
}

TEST(SyntaxParser, TheLaterOfTwoDeclarationsOfANameCounts) {
    struct TTwice : TCustomSyntaxFunctionListener {
        TTwice() {
            DeclareFunction("F", "first", {});
            DeclareFunction("F", "second", {{"X", "", TSyntaxParamKind::Float}});
        }
        int CallFunction(const std::string&, const TSyntaxParams& p, TCommonData& r) override {
            r.SetFloat(p.empty() ? -1 : p[0].FloatValue);
            return SYNTAX_OK;
        }
    } twice;
    // The second declaration replaces the first. Had the first one counted, the argument in f(4)
    // would be one too many.
    ASSERT_EQ(twice.Functions().size(), 1u);
    EXPECT_EQ(twice.Functions()[0].Caption, "second");
    TSyntaxParser parser({&twice});
    EXPECT_DOUBLE_EQ(parser.EvaluateFloat("f(4)"), 4);
}

TEST(SyntaxParser, EvaluatesComparisonsAndLogic) {
    TGridValues values(kGrid);
    TSyntaxParser parser({&values});
    // Operators bind in the order arithmetic, comparison, not, and, or: "not 1 = 2" means not (1 =
    // 2) and is 1, while (not 1) = 2 would be 0. Numbers are compared with some tolerance, as 0.1
    // + 0.2 is not exactly 0.3 in binary. A doubled quote inside a text stands for one quote.
    const struct {
        const char* text;
        int expected;  // 1 or 0
    } cases[] = {
        {"1 < 2", 1},
        {"2 <= 2", 1},
        {"3 >= 4", 0},
        {"1 <> 1", 0},
        {"0.1 + 0.2 = 0.3", 1},
        {"1 + 1 = 2 and not 2 < 1", 1},
        {"not 1 = 2", 1},
        {"1 = 2 or 2 = 2 or 3 = 4", 1},
        {"1 = 1 AND 2 = 3", 0},
        {"(1 = 1 or 1 = 2) and 2 > 1", 1},
        {"true and not false", 1},
        {"\"b\" > \"a\"", 1},
        {"'甲' = \"甲\"", 1},
        {"'O''Brien' = \"O'Brien\"", 1},
        {"'12' = 12", 1},  // a number against a text that reads as one
        {"'10' < '9'", 1},  // two texts compare as texts
        {"'ab' + 'c' = 'abc'", 1},
        {"GzValues('奖金', 2) > 200", 1},
        {"1 = 2 and 1 / 0 = 1", 0},  // and stops at the first false operand
        {"1 = 1 or Broken2() = 1", 1},
    };
    // Would fail with code 9 if it were called. The true operand on its left must keep the parser
    // from reaching it, yet the name still has to be declared, because unknown names are errors at
    // compile time.
    struct TBroken2 : TCustomSyntaxFunctionListener {
        TBroken2() { DeclareFunction("Broken2", "", {}); }
        int CallFunction(const std::string&, const TSyntaxParams&, TCommonData&) override { return 9; }
    } broken;
    parser.AddListener(&broken);
    for (const auto& c : cases) {
        TCommonData v;
        parser.Evaluate(c.text, v);
        // Comparisons and logic answer the integer kind, unlike arithmetic; the number itself is
        // read from FloatValue in both cases.
        EXPECT_EQ(v.Kind, cdkInteger) << c.text;
        EXPECT_EQ(v.FloatValue, c.expected) << c.text;
    }
    TCommonData joined;
    parser.Evaluate("'基本' + \"工资\"", joined);
    EXPECT_EQ(joined.StrValue, "基本工资");
    // Comparisons do not chain, so the second "<" is left over at position 7. A bare unknown name
    // is called an unknown function here; with a listener that answers values it is called an
    // unknown name.
    const ErrorCase errors[] = {
        {"1.2.3", "表达式错误（第1个字符）：数字格式不正确"},
        {"1.5.", "表达式错误（第1个字符）：数字格式不正确"},
        {"'abc' < 1", "表达式错误（第1个字符）：“abc”不是有效的数值"},
        {"1 < 2 < 3", "表达式错误（第7个字符）：无法识别的内容“<”"},
        {"1 = ", "表达式错误：表达式不完整"},
        {"not", "表达式错误：表达式不完整"},
        {"1 and", "表达式错误：表达式不完整"},
        {"'abc", "表达式错误（第1个字符）：字符串缺少结束的引号"},
        {"'a' + 1", "表达式错误（第1个字符）：字符串不能参与运算"},
        {"Salary = 1", "表达式错误（第1个字符）：未知的函数“Salary”"},
    };
    for (const auto& c : errors) EXPECT_EQ(ErrorOf([&] { TCommonData v; parser.Evaluate(c.text, v); }), c.message) << c.text;
    // A number too large for any whole type is a floating value, not an error.
    EXPECT_DOUBLE_EQ(parser.EvaluateFloat("99999999999999999999"), 1e20);
}

TEST(SyntaxParser, NamedValuesAreReadAtEveryEvaluation) {
    struct TColumns : TCustomSyntaxFunctionListener {
        int CallFunction(const std::string&, const TSyntaxParams&, TCommonData&) override { return SYNTAX_OK; }
        bool AnswersValues() const override { return true; }
        // value may be null, in which case the return value alone tells whether the name is known.
        // True with value left untouched means a known name without a value, which is an error of
        // its own.
        bool FindValue(const std::string& name, TCommonData* value) override {
            ++lookups;
            // A dotted name arrives as one whole string, not part by part.
            if (name == "Amount" || name == "a.b.Amount") {
                if (value) value->SetFloat(amount);
                return true;
            }
            if (name == "Empty") return true;  // known, but leaves no value
            return false;
        }
        double amount = 5;
        int lookups = 0;
    } columns;
    TSyntaxParser parser({&columns});
    // With the amount 5 this gives 5 * 2 + 5 = 15, and with 1 it gives 3, without compiling again.
    const TSyntaxExpression e = parser.Compile("Amount * 2 + a.b.Amount");
    TCommonData v;
    parser.Evaluate(e, v);
    EXPECT_DOUBLE_EQ(v.FloatValue, 15);
    columns.amount = 1;
    parser.Evaluate(e, v);
    EXPECT_DOUBLE_EQ(v.FloatValue, 3);
    EXPECT_EQ(ErrorOf([&] { parser.Compile("Amount + Nope"); }), "表达式错误（第10个字符）：未知的名称“Nope”");
    EXPECT_EQ(ErrorOf([&] { parser.EvaluateFloat("1 + Empty"); }), "表达式错误（第5个字符）：“Empty”没有值");
    // A name followed by a bracket is looked up among the functions only, so a known value does
    // not help.
    EXPECT_EQ(ErrorOf([&] { parser.EvaluateFloat("Amount(1)"); }), "表达式错误（第1个字符）：未知的函数“Amount”");
}

TEST(SyntaxParser, LogicNestsNoDeeperThanTheLimits) {
    TSyntaxParser parser;
    auto repeat = [](const std::string& part, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += part;
        return out;
    };
    EXPECT_NE(ErrorOf([&] { parser.EvaluateFloat(repeat("not ", 5000) + "1"); }).find("嵌套层次过深"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] { parser.EvaluateFloat(repeat("(1 = 1 and ", 5000) + "1" + repeat(")", 5000)); })
                  .find("嵌套层次过深"),
              std::string::npos);
    // An even number of negations gives the operand back: 0 stays 0.
    EXPECT_DOUBLE_EQ(parser.EvaluateFloat(repeat("not ", 100) + "0"), 0);
    // 501 comparisons, of which only the last is true, so evaluation cannot stop early and has to
    // get to the end of the chain.
    EXPECT_DOUBLE_EQ(parser.EvaluateFloat("1 = 2" + repeat(" or 1 = 2", 499) + " or 3 = 3"), 1);
    EXPECT_NE(ErrorOf([&] { parser.EvaluateFloat("1 = 2" + repeat(" or 1 = 2", 10000)); }).find("表达式过于复杂"),
              std::string::npos);
}

}  // namespace test_syntaxparser
