// Quick evaluation of the pay-off screen: the parser function "GzValues"
// that reads a cell of the pay-off grid, and one expression evaluated with
// it.
//
//     TGzFuncListener listener(&grid);
//     TGzCalculateExpr expr(listener);
//     platform::exprparse::TCommonData value;
//     expr.Calculate("GzValues(\"基本工资\",2)*0.1", value);   // a tenth of row 2's 基本工资
#pragma once

#include <string>

#include "platform/exprparse/syntaxparser.h"

namespace platform {
class TK8GridView;
}

namespace payroll_client {

// GzValues(column header, row): the cell of the right-most column whose
// header (row 1) is the text, in that grid row, read as a number rounded to
// two decimals. A header no column has leaves the result as the parser
// prepared it; fewer than two arguments answer 202.
class TGzFuncListener : public platform::exprparse::TCustomSyntaxFunctionListener {
public:
    explicit TGzFuncListener(platform::TK8GridView* grid);
    int CallFunction(const std::string& name, const platform::exprparse::TSyntaxParams& params,
                     platform::exprparse::TCommonData& result) override;
    platform::TK8GridView* Grid() const { return grid_; }

private:
    platform::TK8GridView* grid_;
};

// Whether a column of the pay-off grid takes values directly: its first
// data row (row 2) can be edited. The editor lists these columns and quick
// evaluation writes only into them.
bool GzTakesDirectInput(const platform::TK8GridView& grid, int col);

// One parser with the listener attached; errors of the text raise out of Calculate.
class TGzCalculateExpr {
public:
    explicit TGzCalculateExpr(TGzFuncListener& listener);
    void Calculate(const std::string& text, platform::exprparse::TCommonData& result) const;

private:
    platform::exprparse::TSyntaxParser parser_;
};

}  // namespace payroll_client
