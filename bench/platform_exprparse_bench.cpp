// Payroll-style evaluation: 10,000 employees x 40 formulas over their wage
// items. Every formula is parsed once; each benchmark iteration evaluates
// all 400,000 formula instances through a listener that reads the
// employee's items, as quick evaluation reads the pay-off grid.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/exprparse.h"

using namespace platform::exprparse;

namespace {

constexpr int kEmployees = 10000;
constexpr int kFormulas = 40;
constexpr int kItems = 12;

class TItemValues : public TCustomSyntaxFunctionListener {
public:
    TItemValues() {
        DeclareFunction("GzValues", "快速赋值",
                        {{"AColName", "列名称", TSyntaxParamKind::String},
                         {"RowCount", "行数", TSyntaxParamKind::Integer}});
        DeclareFunction("Row", "当前行", {});
        for (int i = 0; i < kItems; ++i) names_.push_back(fmt::format("项目{}", i));
        values_.resize(static_cast<size_t>(kEmployees) * kItems);
        for (size_t k = 0; k < values_.size(); ++k) values_[k] = 100.0 + static_cast<double>(k % 977) * 1.37;
    }
    int CallFunction(const std::string& name, const TSyntaxParams& params, TCommonData& result) override {
        if (name == "Row") {
            result.SetFloat(current);
            return SYNTAX_OK;
        }
        if (name != "GzValues") return SYNTAX_OK;
        if (params.size() < 2) return SYNTAX_TOOFEWPARAMS;
        const int row = params[1].AsInteger();
        for (int c = 0; c < kItems; ++c)
            if (names_[static_cast<size_t>(c)] == params[0].StrValue) {
                result.Kind = cdkFloat;
                result.Flag = 0;
                result.FloatValue = TSyntaxParser::RoundValue(values_[static_cast<size_t>(row) * kItems + c], 2);
            }
        return SYNTAX_OK;
    }

    int current = 0;

private:
    std::vector<std::string> names_;
    std::vector<double> values_;
};

// 40 formulas of 2 to 4 item reads, rates, parentheses and a rounding.
std::vector<std::string> Formulas() {
    std::vector<std::string> f;
    for (int i = 0; i < kFormulas; ++i) {
        const int a = i % kItems, b = (i * 5 + 1) % kItems, c = (i * 7 + 3) % kItems;
        switch (i % 4) {
        case 0: f.push_back(fmt::format("GzValues(\"项目{}\",{{row}})*0.1", a)); break;
        case 1: f.push_back(fmt::format("(GzValues(\"项目{}\",{{row}})+GzValues(\"项目{}\",{{row}}))*0.08", a, b)); break;
        case 2: f.push_back(fmt::format("Round(GzValues(\"项目{}\",{{row}})/21.75*{},2)", a, i % 5 + 1)); break;
        default:
            f.push_back(fmt::format("GzValues(\"项目{}\",{{row}})+GzValues(\"项目{}\",{{row}})-GzValues(\"项目{}\",{{row}})*0.12",
                                    a, b, c));
        }
    }
    return f;
}

// The 40 texts are compiled once; for each employee the listener is moved
// to that employee's row ("{row}" reads the current row) and every formula
// is evaluated.
void BM_PayrollFormulas(benchmark::State& state) {
    TItemValues values;
    TSyntaxParser parser({&values});
    std::vector<TSyntaxExpression> compiled;
    for (const auto& text : Formulas())
        compiled.push_back(parser.Compile(fmt::format(fmt::runtime(text), fmt::arg("row", "Row()"))));
    TCommonData v;
    double sum = 0;
    for (auto _ : state) {
        for (int e = 0; e < kEmployees; ++e) {
            values.current = e;
            for (const auto& x : compiled) {
                parser.Evaluate(x, v);
                sum += v.FloatValue;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * int64_t{kEmployees} * kFormulas);
}
BENCHMARK(BM_PayrollFormulas)->Unit(benchmark::kMillisecond);

// Parsing and evaluating every text anew, as the pay-off screen's loop does.
void BM_PayrollFormulasParsedEachTime(benchmark::State& state) {
    TItemValues values;
    TSyntaxParser parser({&values});
    const auto formulas = Formulas();
    TCommonData v;
    double sum = 0;
    for (auto _ : state) {
        for (const auto& text : formulas)
            for (int e = 0; e < kEmployees; ++e) {
                parser.Evaluate(fmt::format(fmt::runtime(text), fmt::arg("row", e)), v);
                sum += v.FloatValue;
            }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * int64_t{kEmployees} * kFormulas);
}
BENCHMARK(BM_PayrollFormulasParsedEachTime)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
