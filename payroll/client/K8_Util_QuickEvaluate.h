// Quick evaluation of the pay-off screen: the parser function "GzValues"
// that reads a cell of the pay-off grid, and one expression evaluated with
// it.
//
//     TGzFuncListener listener(&grid);
//     TGzCalculateExpr expr(listener);
//     platform::exprparse::TCommonData value;
//     expr.Calculate("GzValues(\"基本工资\",2)*0.1", value);   // a tenth of row 2's 基本工资
//
// A formula worked out on every pay-off row is compiled once and its
// columns found once, not parsed again for every row:
//
//     TGzRowFormula formula(grid, "GzValues(\"基本工资\")*0.1");
//     formula.Evaluate(2, value);                    // the same as above
//     GzCalculateColumn(grid, col, "GzValues(\"基本工资\")*0.1");   // every pay-off row's cell of col
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/currency.h"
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

    // Reads the column headers now and keeps them (header -> the right-most
    // column) until ForgetColumns, instead of looking at every column on
    // every call: for a calculation over many rows while the headers stay.
    void ResolveColumns();
    void ForgetColumns();
    // The right-most column under the header once resolved; -1 for none.
    int ColumnOf(const std::string& header) const {
        const auto it = columns_.find(header);
        return it == columns_.end() ? -1 : it->second;
    }

    // Watches the calls for a cell of column col in a row other than row
    // (col -1: none), from now until the next Watch.
    void Watch(int col, int row) {
        watchCol_ = col;
        watchRow_ = row;
        otherRowRead_ = false;
    }
    // Whether a call since Watch asked for such a cell (before reading it).
    bool OtherRowRead() const { return otherRowRead_; }

private:
    int ResolvedColumn(const std::string& header);
    platform::TK8GridView* grid_;
    bool resolved_ = false;
    std::unordered_map<std::string, int> columns_;  // header -> column, when resolved
    // The headers a formula asked for last, and their columns: a formula
    // names few columns and asks for them on every row.
    struct TRecentColumn {
        std::string Header;
        int Col = -1;
    };
    static constexpr size_t kRecentColumns = 4;
    TRecentColumn recent_[kRecentColumns];
    size_t recentNext_ = 0;
    int watchCol_ = -1, watchRow_ = -1;
    bool otherRowRead_ = false;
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

// A formula of the pay-off screen's calculation, compiled once for all the
// rows it is worked out on. Every GzValues("<column>") in it reads the row
// given to Evaluate: the text means what it means with ",<row>" put before
// each `")` (as quick evaluation has always read it row by row), and the
// columns are found once, when the formula is made. Make it again after
// the grid's headers change. Errors of the text raise from the constructor,
// errors of a row's values from Evaluate.
class TGzRowFormula {
public:
    TGzRowFormula(platform::TK8GridView& grid, const std::string& text);
    ~TGzRowFormula();
    void Evaluate(int row, platform::exprparse::TCommonData& result) const;
    // As Evaluate, answering false (the result then unset) when the row's
    // value asked for a cell of column col in another row.
    bool EvaluateWithinRow(int row, int col, platform::exprparse::TCommonData& result) const;

private:
    class TRowListener;
    std::unique_ptr<TRowListener> rowListener_;
    std::unique_ptr<TGzFuncListener> listener_;
    platform::exprparse::TSyntaxParser parser_;
    platform::exprparse::TSyntaxExpression expression_;
};

// An expression's value as the pay-off stores it: money of four decimals,
// the decimal the value shows rounded half away from zero (1.00005 ->
// 1.0001); raises "表达式的值超出金额范围。" for a value no amount can hold.
platform::Currency GzFourDecimals(double value);

// Works the formula out on every pay-off row of the grid (rows tagged as
// data rows) and writes its value, as GzFourDecimals gives it (with fewer
// decimals, rounded from there half away from zero: 2 writes the amount a
// save stores), into column col, tagging each cell written as edited (GzEditedCellTag). A bad text
// raises before any cell is written; a row whose value cannot be had raises
// with the rows before it written. Answers the count of rows written.
int GzCalculateColumn(platform::TK8GridView& grid, int col, const std::string& formula, int decimals = 4);

}  // namespace payroll_client
