#include "K8_Util_QuickEvaluate.h"

#include "K8_Util_GzAmountText.h"
#include "K8_Util_GzQueryComm.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/money.h"
#include "platform/core/text.h"
#include "platform/screens/gridview.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace payroll_client {

namespace ep = platform::exprparse;

namespace {

constexpr int kGzHeadRow = 1;

// A cell's text as a number rounded to two decimals: an empty cell is 0.
double GzCellNumber(const platform::TK8GridView& grid, int col, int row) {
    std::string text = grid.Cells(col, row);
    // Trimmed only when there is a blank (or control character) at either end.
    if (!text.empty() && (static_cast<unsigned char>(text.front()) <= ' ' || static_cast<unsigned char>(text.back()) <= ' '))
        text = platform::Trim(text);
    if (text.empty()) return 0;
    double value = 0;
    if (!GzReadRounded(text, 2, value))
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
    if (name != std::string_view("GzValues")) return ep::SYNTAX_OK;
    if (params.size() < 2) return ep::SYNTAX_TOOFEWPARAMS;
    if (!grid_) return ep::SYNTAX_OK;
    const int row = params[1].AsInteger();
    int found = -1;
    if (resolved_) {
        found = params[0].Kind == ep::cdkString ? ResolvedColumn(params[0].StrValue) : ResolvedColumn(params[0].AsString());
    } else {
        const std::string header = params[0].AsString();
        // Every column is looked at: of two with the same header the later one counts.
        for (int col = 1; col < grid_->ColCount(); ++col)
            if (grid_->Cells(col, kGzHeadRow) == header) found = col;
    }
    if (found < 0) return ep::SYNTAX_OK;
    if (found == watchCol_ && row != watchRow_) otherRowRead_ = true;
    result.Kind = ep::cdkFloat;
    result.Flag = 0;
    result.FloatValue = GzCellNumber(*grid_, found, row);
    return ep::SYNTAX_OK;
}

int TGzFuncListener::ResolvedColumn(const std::string& header) {
    for (const TRecentColumn& recent : recent_)
        if (recent.Col >= 0 && recent.Header == header) return recent.Col;
    const auto it = columns_.find(header);
    if (it == columns_.end()) return -1;
    TRecentColumn& slot = recent_[recentNext_];
    recentNext_ = (recentNext_ + 1) % kRecentColumns;
    slot.Header = header;
    slot.Col = it->second;
    return it->second;
}

void TGzFuncListener::ResolveColumns() {
    for (TRecentColumn& recent : recent_) recent.Col = -1;
    columns_.clear();
    if (grid_ && grid_->RowCount() > kGzHeadRow)
        for (int col = 1; col < grid_->ColCount(); ++col) columns_[grid_->Cells(col, kGzHeadRow)] = col;  // the later wins
    resolved_ = true;
}

void TGzFuncListener::ForgetColumns() {
    for (TRecentColumn& recent : recent_) recent.Col = -1;
    columns_.clear();
    resolved_ = false;
}

TGzCalculateExpr::TGzCalculateExpr(TGzFuncListener& listener) { parser_.AddListener(&listener); }

void TGzCalculateExpr::Calculate(const std::string& text, ep::TCommonData& result) const {
    parser_.Evaluate(text, result);
}

// ---- the compiled formula ---------------------------------------------------------------------

namespace {

// The function that stands for the row at hand in a compiled formula.
constexpr const char kGzRowFunction[] = "GzCurrentRow";

}  // namespace

class TGzRowFormula::TRowListener : public ep::TCustomSyntaxFunctionListener {
public:
    TRowListener() { DeclareFunction(kGzRowFunction, "当前行", {}); }
    int CallFunction(const std::string& name, const ep::TSyntaxParams&, ep::TCommonData& result) override {
        if (name == std::string_view(kGzRowFunction)) result.SetFloat(Row);
        return ep::SYNTAX_OK;
    }
    int Row = 0;
};

TGzRowFormula::TGzRowFormula(platform::TK8GridView& grid, const std::string& text)
    : rowListener_(std::make_unique<TRowListener>()), listener_(std::make_unique<TGzFuncListener>(&grid)) {
    parser_.AddListener(listener_.get());
    parser_.AddListener(rowListener_.get());
    // The text as quick evaluation reads it row by row, the row as a call.
    const std::string rowText =
        platform::StringReplace(text, "\")", std::string("\",") + kGzRowFunction + "())", platform::rfReplaceAll);
    expression_ = parser_.Compile(rowText);
    listener_->ResolveColumns();
}

TGzRowFormula::~TGzRowFormula() = default;

void TGzRowFormula::Evaluate(int row, ep::TCommonData& result) const {
    listener_->Watch(-1, -1);
    rowListener_->Row = row;
    parser_.Evaluate(expression_, result);
}

bool TGzRowFormula::EvaluateWithinRow(int row, int col, ep::TCommonData& result) const {
    listener_->Watch(col, row);
    rowListener_->Row = row;
    parser_.Evaluate(expression_, result);
    const bool within = !listener_->OtherRowRead();
    listener_->Watch(-1, -1);
    return within;
}

platform::Currency GzFourDecimals(double value) {
    if (!GzFitsMoney(value)) throw platform::EQELException("表达式的值超出金额范围。");
    // Clear of a half the whole number nearest to the scaled value is what
    // rounding on the decimal shown keeps.
    if (int64_t units = 0; platform::RoundedUnitsQuick(value, 4, units)) return platform::Currency::FromRaw(units);
    // Half away from zero on the decimal shown, as std::round on the scaled value meant to (Currency's own
    // conversion would take a tie to the even ten-thousandth).
    return platform::MoneyOf(platform::SimpleRoundTo(value, -4));
}

int GzCalculateColumn(platform::TK8GridView& grid, int col, const std::string& formula, int decimals) {
    const TGzRowFormula compiled(grid, formula);
    ep::TCommonData value;
    const auto amountText = [&] {
        const platform::Currency money = GzFourDecimals(value.AsFloat());
        return GzMoneyText(decimals < 4 ? platform::RoundCurr(money, decimals) : money);
    };
    int written = 0;
    const auto write = [&](int row, const std::string& text) {
        // Without change callbacks a write through them stores the text as
        // it is, as PutText does, only after reading the old text first.
        if (grid.DataEvent())
            grid.SetCells(col, row, text);
        else
            grid.PutText(col, row, text);
        grid.PutCellTag(col, row, GzEditedCellTag);
        ++written;
    };
    const auto rowByRow = [&](int from, int end) {
        for (int row = from; row < end; ++row) {
            if (grid.CellTag(0, row) != GzDataRowTag) continue;
            compiled.Evaluate(row, value);
            write(row, amountText());
        }
    };
    if (grid.DataEvent()) {  // a write may change more than its cell
        rowByRow(GzFirstDataRow, grid.RowCount());
        return written;
    }
    // Nothing but these writes changes the grid, and each changes its own
    // cell only: a block of rows whose values read no other row's cell of
    // the column is worked out before it is written, with the same values.
    // From a row that reads one (or fails) the block goes on row by row.
    constexpr int kBlockRows = 4096;
    std::vector<std::pair<int, std::string>> block;
    block.reserve(kBlockRows);
    for (int first = GzFirstDataRow; first < grid.RowCount(); first += kBlockRows) {
        const int end = std::min(grid.RowCount(), first + kBlockRows);
        block.clear();
        int row = first;
        try {
            for (; row < end; ++row) {
                if (grid.CellTag(0, row) != GzDataRowTag) continue;
                if (!compiled.EvaluateWithinRow(row, col, value)) break;
                block.emplace_back(row, amountText());
            }
        } catch (...) {
            // worked out again below, once the rows before it are written
        }
        for (const auto& [done, text] : block) write(done, text);
        rowByRow(row, end);
    }
    return written;
}

}  // namespace payroll_client
