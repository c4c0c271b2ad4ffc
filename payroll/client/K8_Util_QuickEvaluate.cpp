#include "K8_Util_QuickEvaluate.h"

#include "K8_Util_GzAmountText.h"
#include "K8_Util_GzQueryComm.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/money.h"
#include "platform/core/text.h"
#include "platform/screens/gridview.h"

#include <algorithm>
#include <set>
#include <string_view>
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
// The functions that stand for a column's cell in the row at hand: the
// column's number follows the name.
constexpr std::string_view kGzCellFunction = "GzCellOfColumn";

bool GzIsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

class TGzRowFormula::TRowListener : public ep::TCustomSyntaxFunctionListener {
public:
    explicit TRowListener(platform::TK8GridView& grid) : grid_(grid) { DeclareFunction(kGzRowFunction, "当前行", {}); }
    int CallFunction(const std::string& name, const ep::TSyntaxParams&, ep::TCommonData& result) override {
        if (name.size() > kGzCellFunction.size() && name.compare(0, kGzCellFunction.size(), kGzCellFunction) == 0) {
            int col = 0;
            for (size_t i = kGzCellFunction.size(); i < name.size(); ++i) col = col * 10 + (name[i] - '0');
            // What GzValues("<header>", <row at hand>) answers for the column found.
            result.Kind = ep::cdkFloat;
            result.Flag = 0;
            result.FloatValue = GzCellNumber(grid_, col, Row);
        } else if (name == std::string_view(kGzRowFunction)) {
            result.SetFloat(Row);
        }
        return ep::SYNTAX_OK;
    }
    // The name of the function reading column col in the row at hand,
    // declared the first time it is asked for.
    std::string CellFunction(int col) {
        std::string name = std::string(kGzCellFunction) + std::to_string(col);
        if (declared_.insert(col).second) DeclareFunction(name, "当前行的单元格", {});
        return name;
    }
    int Row = 0;

private:
    platform::TK8GridView& grid_;
    std::set<int> declared_;
};

namespace {

// The compiled text with every GzValues("<header>",GzCurrentRow()) whose
// header a column has (spelled so, the header without quotes) made a call
// of that column's cell function: the same value, without passing the
// header and the row on every row. Other spellings stay as they are.
template <class CellFunction>
std::string GzDirectCellCalls(const std::string& text, const TGzFuncListener& columns, CellFunction&& cellFunction) {
    static constexpr std::string_view kOpen = "GzValues(\"";
    const std::string close = std::string("\",") + kGzRowFunction + "())";
    std::string out;
    size_t done = 0;
    for (size_t at = text.find(kOpen); at != std::string::npos; at = text.find(kOpen, at + 1)) {
        if (at < done || (at > 0 && GzIsNameChar(text[at - 1]))) continue;
        // Only outside text literals: the quotes before it are paired.
        if (std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '"') % 2 != 0) continue;
        const size_t headerAt = at + kOpen.size();
        const size_t quote = text.find('"', headerAt);
        if (quote == std::string::npos || text.compare(quote, close.size(), close) != 0) continue;
        const int col = columns.ColumnOf(text.substr(headerAt, quote - headerAt));
        if (col < 0) continue;
        out.append(text, done, at - done);
        out += cellFunction(col);
        out += "()";
        done = quote + close.size();
    }
    if (done == 0) return text;
    out.append(text, done, std::string::npos);
    return out;
}

}  // namespace

TGzRowFormula::TGzRowFormula(platform::TK8GridView& grid, const std::string& text)
    : rowListener_(std::make_unique<TRowListener>(grid)), listener_(std::make_unique<TGzFuncListener>(&grid)) {
    parser_.AddListener(listener_.get());
    parser_.AddListener(rowListener_.get());
    listener_->ResolveColumns();
    // The text as quick evaluation reads it row by row, the row as a call.
    const std::string rowText =
        platform::StringReplace(text, "\")", std::string("\",") + kGzRowFunction + "())", platform::rfReplaceAll);
    expression_ = parser_.Compile(
        GzDirectCellCalls(rowText, *listener_, [&](int col) { return rowListener_->CellFunction(col); }));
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
