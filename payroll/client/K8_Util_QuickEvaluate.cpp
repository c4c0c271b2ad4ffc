#include "K8_Util_QuickEvaluate.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/screens/gridview.h"

namespace payroll_client {

namespace ep = platform::exprparse;

namespace {

constexpr int kGzHeadRow = 1;

// A cell's text as a number: an empty cell is 0.
double GzCellNumber(const platform::TK8GridView& grid, int col, int row) {
    const std::string text = platform::Trim(grid.Cells(col, row));
    if (text.empty()) return 0;
    double value = 0;
    if (!platform::TryStrToFloat(text, value))
        throw platform::EQELException("第" + std::to_string(row - 1) + "行[" + grid.Cells(col, kGzHeadRow) +
                                      "]的值“" + text + "”不是数字。");
    return value;
}

}  // namespace

bool GzTakesDirectInput(const platform::TK8GridView& grid, int col) {
    if (col < grid.FixedCols() || col >= grid.ColCount() || grid.RowCount() <= kGzHeadRow + 1) return false;
    return !grid.Columns(col).ReadOnly && !grid.Cell(col, kGzHeadRow + 1).ReadOnly;
}

TGzFuncListener::TGzFuncListener(platform::TK8GridView* grid) : grid_(grid) {
    DeclareFunction("GzValues", "快速赋值",
                    {{"AColName", "列名称", ep::TSyntaxParamKind::String},
                     {"RowCount", "行数", ep::TSyntaxParamKind::Integer}});
}

int TGzFuncListener::CallFunction(const std::string& name, const ep::TSyntaxParams& params, ep::TCommonData& result) {
    if (name != "GzValues") return ep::SYNTAX_OK;
    if (params.size() < 2) return ep::SYNTAX_TOOFEWPARAMS;
    if (!grid_) return ep::SYNTAX_OK;
    const std::string header = params[0].AsString();
    const int row = params[1].AsInteger();
    // Every column is looked at: of two with the same header the later one counts.
    for (int col = 1; col < grid_->ColCount(); ++col) {
        if (grid_->Cells(col, kGzHeadRow) != header) continue;
        result.Kind = ep::cdkFloat;
        result.Flag = 0;
        result.FloatValue = ep::TSyntaxParser::RoundValue(GzCellNumber(*grid_, col, row), 2);
    }
    return ep::SYNTAX_OK;
}

TGzCalculateExpr::TGzCalculateExpr(TGzFuncListener& listener) { parser_.AddListener(&listener); }

void TGzCalculateExpr::Calculate(const std::string& text, ep::TCommonData& result) const {
    parser_.Evaluate(text, result);
}

}  // namespace payroll_client
