/*
 * Lays a spending plan out in a grid, one row per plan item with reported and, in some plan
 * states, control amounts per month, and follows the edits made there. The caller assigns the
 * grid, the items and the plan codes; ShowDataOnGrid then derives the months, their open state,
 * the title columns, the rows and the totals. The column numbers in title_ and the row bounds
 * firstDataRow_ and sumRow_ steer the later methods, which therefore need a shown plan. An edit
 * passes BeforeDataChange for checking and AfterDataChange for recording. CloseYKJH undoes the
 * layout and drops the references.
 */
#include "K8_Util_YKJHCtrl.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/money.h"
#include "platform/core/currency.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/screens/msgbox.h"

using namespace platform;

namespace treasury_client {

namespace {
const char* const kAmountFormat = "0,.00";

// The grid holds amounts as text with thousands separators, so reading one back means removing the
// commas first. A blank cell counts as zero.
Currency TextAmount(const std::string& text) {
    std::string t = StringReplace(Trim(text), ",", "", ReplaceFlags::rfReplaceAll);
    if (t.empty()) return {};
    return StrToCurr(t);
}
}  // namespace

// Cuts toward zero and never rounds up. Positive digits clear places left of the decimal point:
// digits 3 turns 12345 into 12000. Negative digits give the number of decimals to keep, which is
// why callers pass -Decimals.
double RoundToByCut(int8_t digits, double value) {
    if (value == 0 || !std::isfinite(value)) return value == 0 ? 0 : value;
    if (digits >= 0) {
        int64_t m = static_cast<int64_t>(std::trunc(std::pow(10.0, digits)));
        if (m <= 0) return 0;
        int64_t whole = static_cast<int64_t>(std::trunc(value));
        return static_cast<double>((whole / m) * m);
    }
    // The value's decimal form with 15 significant digits: d.dddddddddddddde±x.
    char buf[64];
    // Cutting the decimal text avoids binary noise, where a product such as 1.15 * 100 can land
    // just below 115 and lose a cent. For 1.239 with digits -2 the mantissa is 123900000000000 and
    // exp10 is 0, so keep is 3, the text becomes 123e-2 and the result 1.23.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string mant;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') mant += *p;
    int exp10 = std::atoi(p + 1);
    int keep = exp10 + 1 + (-digits);  // significant digits left of the cut
    // The first significant digit lies right of the cut, as with 0.001 and two decimals: exp10 is
    // -3 and keep is 0.
    if (keep <= 0) return 0;
    if (keep < static_cast<int>(mant.size())) mant.resize(keep);
    std::string text = mant + "e" + std::to_string(exp10 + 1 - static_cast<int>(mant.size()));
    double r = std::strtod(text.c_str(), nullptr);
    return value < 0 ? -r : r;
}

double StrToFloatEx(const std::string& text, const std::string& separator) {
    return StrToFloat(separator.empty() ? text : StringReplace(text, separator, "", ReplaceFlags::rfReplaceAll));
}

// CloseYKJH still writes to the grid while FGridViewRef is set, so the grid must outlive this
// object unless the plan was closed before.
TYKJHLogic::~TYKJHLogic() { CloseYKJH(); }

// Raises for a month outside 1 to 12, unlike the two lookups below, which answer with 0 or an
// empty string.
std::string TYKJHLogic::GetYFNameByID(int month) {
    static const char* const names[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"};
    if (month < 1 || month > 12) RaiseMsgToUI("月份计算错误");
    return std::string(names[month - 1]) + "月";
}

double TYKJHLogic::GetSbsOrKzsByYF(bool reported, int month, const TYKJHJobItem& item) {
    if (month < 1 || month > 12) return 0;
    return reported ? item.sb(month) : item.kz(month);
}

std::string TYKJHLogic::GetYKJHMXBHByYF(int month, const TYKJHJobItem& item) {
    if (month < 1 || month > 12) return {};
    return item.MXBH(month);
}

// State "01" shows no control column and "03" shows it just when ZT1 of the items is "01"; other
// states show it. ShowDataOnGrid and SetGridViewTitle both ask here, so title height and first
// data row agree.
bool TYKJHLogic::HasKZSColumn() const {
    if (JHZT != "03") return JHZT != "01";
    return FYKJHItemClt && FYKJHItemClt->Data.ZT1 == "01";
}

// For display only: in unit "02" an amount of 12300 appears as 1.23. Text read from the grid is
// already in that unit and must not go through here again.
std::string TYKJHLogic::FormatFloatByJEDW(const std::string& format, double value) const {
    return FormatFloat(format, JEDW == "02" ? value / 10000 : value);
}

// Title row and first column must be above 0 because a column number of 0 marks an absent column
// throughout this class.
bool TYKJHLogic::CheckImportData() const {
    return !JHText2.empty() && !JHText1.empty() && !JHZT.empty() && !SQFL_DM.empty() && FirstTitleRow > 0 &&
           FirstCol > 0 && FGridViewRef && FYKJHItemClt;
}

void TYKJHLogic::CalculateYFColNameAndNum() {
    title_.YFCols.clear();
    // These bounds leave the loop below without a single pass, so an unlisted SQFL_DM gives a plan
    // without month columns.
    int from = 0, to = -1;
    if (SQFL_DM == "1") from = 1, to = 3;
    else if (SQFL_DM == "2") from = 4, to = 6;
    else if (SQFL_DM == "3") from = 7, to = 9;
    else if (SQFL_DM == "4") from = 10, to = 12;
    else if (SQFL_DM == "5") from = 1, to = 5;
    else if (SQFL_DM == "6") from = 6, to = 12;
    for (int m = from; m <= to; ++m) {
        TDuplicateColNameAndNum c;
        c.YF = m;
        c.Name = GetYFNameByID(m);
        title_.YFCols.push_back(c);
    }
}

// Decides for each shown month whether amounts may be entered, and keeps the reason when not.
// Needs the month list of CalculateYFColNameAndNum; ShowDataOnGrid and ClosedMonthsText read the
// result.
void TYKJHLogic::SetupYFCanSB() {
    DateParts today = DecodeDate(LoginDate);
    bool deadlineAsked = false;
    for (auto& c : title_.YFCols) {
        c.Closed.clear();
        // Whoever may edit control amounts is not bound by the month setup or the deadline.
        if (KzsCanEdit) { c.CanSB = true; continue; }
        std::string state;
        for (const auto& s : YFSBSetup)
            if (s.YF == c.YF) state = JHXZ == "01" ? s.ZJHState : s.FJHState;
        if (state == "02") c.CanSB = false, c.Closed = "月份设置为不能编报";
        else if (state == "03") c.CanSB = true;
        else if (state == "01") {
            // With a login date of 10 May and JHSBSJ "10", April is closed, May is still open and
            // June is open. With "9", May is closed too, as the deadline day itself still counts
            // as open.
            if (today.Month < c.YF) c.CanSB = true;
            else if (today.Month > c.YF) c.CanSB = false, c.Closed = "该月已过";
            else {
                int day = 0;
                if (!TryStrToInt(Trim(JHSBSJ), day)) {
                    // Without the deadline option the current month stays closed.
                    if (!deadlineAsked)
                        K8MsgHint("未设置用款计划上报截止日，本月不能上报：请在“系统配置”的“计划编报截止时间”中选择（选项JHZHSBSJ）。");
                    deadlineAsked = true;
                    c.CanSB = false;
                    c.Closed = "没有设置计划编报截止时间";
                } else {
                    c.CanSB = today.Day <= day;
                    if (!c.CanSB) c.Closed = "已过本月计划编报截止时间（" + std::to_string(day) + " 日）";
                }
            }
        } else {
            c.CanSB = false;
            c.Closed = "月份没有设置编报";
        }
    }
}

// Empty unless the user edits reported amounts alone, since with KzsCanEdit no month is closed. It
// relies on the state left by SetupYFCanSB.
std::string TYKJHLogic::ClosedMonthsText() const {
    if (!SbsCanEdit || KzsCanEdit) return {};
    std::string months;
    for (const auto& c : title_.YFCols)
        if (!c.CanSB) months += (months.empty() ? "" : "、") + c.Name + "（" + (c.Closed.empty() ? "不能编报" : c.Closed) + "）";
    if (months.empty()) return {};
    return "不能编报的月份：" + months + "。计划编报截止时间和各月能否编报在“系统功能/系统配置”中设置。";
}

// Rebuilds the title from an emptied grid and stores the column numbers that the other methods
// use. With FirstCol 1, budget columns and control columns, the four names take 1 to 4, the budget
// figures 5 to 8, the total 9 and 10, and the first month 11 and 12.
void TYKJHLogic::SetGridViewTitle() {
    TK8GridView& g = *FGridViewRef;
    const bool kzs = HasKZSColumn();
    g.SetFixedRows(0);
    g.SetFixedCols(0);
    g.SetColCount(3);
    g.SetRowCount(3);
    g.ClearCells();
    g.ShowFixedRow = false;
    g.ShowFixedCol = false;
    g.DefaultColWidth = 120;
    const int r1 = FirstTitleRow, r2 = FirstTitleRow + 1;
    int col = FirstCol;
    auto ensure = [&](int c) {
        if (g.ColCount() <= c) g.SetColCount(c + 1);
        if (g.RowCount() <= r2) g.SetRowCount(r2 + 1);
    };
    auto single = [&](TColNameAndNum& pair, const char* caption, TColor color) {
        ensure(col);
        pair = {caption, col};
        g.SetCells(col, r1, caption);
        g.Cell(col, r1).Color = color;
        // A second title row exists just for the pair captions, so single columns span both rows
        // when there are control columns.
        if (kzs) g.MergeCells({col, r1, col, r2});
        ++col;
    };
    auto twin = [&](const std::string& caption, int& sb, int& kz, TColor color) {
        ensure(col + 1);
        sb = col;
        g.SetCells(col, r1, caption);
        g.Cell(col, r1).Color = color;
        if (kzs) {
            kz = col + 1;
            g.MergeCells({col, r1, col + 1, r1});
            g.SetCells(col, r2, "上报数");
            g.SetCells(col + 1, r2, JHZT == "05" ? "财政批复建议数" : "控制数");
            col += 2;
        } else {
            // Zero tells later code that there is no control column; CalculateSumCol, MonthOfCol
            // and others test for it.
            kz = 0;
            ++col;
        }
    };
    single(title_.KMBM, "科目编码", clKmXm);
    single(title_.KMMC, "科目名称", clKmXm);
    single(title_.XMBM, "项目编码", clKmXm);
    single(title_.XMMC, "项目名称", clKmXm);
    g.FrozenCol = col - 1;
    if (ShowYSColumn) {
        single(title_.QNYS, "全年预算数", clYs);
        single(title_.LJSB, "累计上报数", clYs);
        single(title_.SYYS, "剩余预算数", clYs);
        single(title_.JYSB, "建议上报数", clYs);
    } else {
        // Numbers from an earlier layout must not survive: SetSBS takes a positive LJSB and JYSB
        // column as a sign that the budget columns are shown.
        title_.QNYS = title_.LJSB = title_.SYYS = title_.JYSB = {};
    }
    title_.HJ = {"合计", col};
    twin("合计", title_.SbsHjCol, title_.KzsHjCol, clHj);
    for (auto& m : title_.YFCols) twin(m.Name, m.SbsCol, m.KzsCol, clDefault);
    g.SetColCount(col);
    for (int c = 0; c < col; ++c) g.Columns(c).Width = 120;
    g.ColorList = {0, clDiffer, clYs, clHj, clKmXm, ReadOnlyColor};
}

// Scales b down to the end month of the chosen period when JHYF lies beyond it: 1200 with SQFL_DM
// "1" and JHYF 12 gives 1200 * 3 / 12 = 300. Otherwise b is used whole; both results are cut to
// Decimals.
double TYKJHLogic::CalculateCurrYFKzzb(double b) const {
    const int n = JHYF;
    double r = b;
    if (SQFL_DM == "1" && n > 3) r = b * 3 / n;
    else if (SQFL_DM == "2" && n > 6) r = b * 6 / n;
    else if (SQFL_DM == "3" && n > 9) r = b * 9 / n;
    else if (SQFL_DM == "5" && n > 5) r = b * 5 / n;
    return RoundToByCut(static_cast<int8_t>(-Decimals), r);
}

void TYKJHLogic::ShowDataOnGrid() {
    if (!CheckImportData()) {
        // The two pointer checks come first so that a missing grid or collection is named before
        // the general message.
        CheckObjNotNil(FGridViewRef, "FGridViewRef");
        CheckObjNotNil(FYKJHItemClt, "FYKJHItemClt");
        RaiseMsgToUI("TYKJHLogic类对象的属性赋值不完整，参见CheckImportData函数。");
    }
    TK8GridView& g = *FGridViewRef;
    // Detached while the grid is filled, so that loading cannot be taken for user edits and end up
    // in modified_. It is attached again after the last total.
    g.SetDataEvent(nullptr);
    g.BeginUpdate();
    // Ends the update also when a later step throws.
    struct EndUpdate { TK8GridView& g; ~EndUpdate() { g.EndUpdate(); } } endUpdate{g};
    // The order is fixed: the months come first, their open state is written into that list, and
    // the title then assigns columns to it.
    CalculateYFColNameAndNum();
    SetupYFCanSB();
    SetGridViewTitle();
    const bool kzs = HasKZSColumn();
    const bool reject = JHZT == "03" && FYKJHItemClt->Data.ZT1 == "01";
    // With FirstTitleRow 1 the data starts at row 2, or at row 3 when control columns need the
    // second title row.
    firstDataRow_ = 1 + (kzs ? 1 : 0) + FirstTitleRow;
    const int count = FYKJHItemClt->Count();
    g.SetRowCount(count + firstDataRow_ + 1);
    g.Options |= goEditing;
    // All cells start locked; the month loop below then unlocks the ones that may be edited.
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c) g.Cell(c, r).ReadOnly = true;
    rowItems_.clear();
    for (int i = 0; i < count; ++i) {
        const TYKJHJobItem& it = FYKJHItemClt->GetItem(i);
        // Holds the item's address, in step with the grid rows, so the collection must not change
        // its items while the plan is shown.
        rowItems_.push_back(&it);
        const int row = firstDataRow_ + i;
        g.SetCells(title_.KMBM.Num, row, it.Data.Kmbm);
        g.SetCells(title_.KMMC.Num, row, it.Data.Kmmc);
        g.SetCells(title_.XMBM.Num, row, it.Data.Zfxmbm);
        g.SetCells(title_.XMMC.Num, row, it.Data.Zfxmmc);
        for (int c = title_.KMBM.Num; c <= title_.XMMC.Num; ++c) g.Cell(c, row).Color = clKmXm;
        if (ShowYSColumn) {
            // Suggested amount: the scaled budget less what was reported so far, never below zero.
            // A budget share of 300 with 100 reported gives 200.
            double jysb = (MoneyOf(CalculateCurrYFKzzb(it.Data.kzzb)) - MoneyOf(it.Data.ljsb)).ToDouble();
            jysb = jysb > 0 ? RoundToByCut(static_cast<int8_t>(-Decimals), jysb) : 0;
            g.SetCells(title_.QNYS.Num, row, FormatFloatByJEDW(kAmountFormat, it.Data.kzzb));
            g.SetCells(title_.SYYS.Num, row, FormatFloatByJEDW(kAmountFormat, (MoneyOf(it.Data.kzzb) - MoneyOf(it.Data.ljsb)).ToDouble()));
            g.SetCells(title_.LJSB.Num, row, FormatFloatByJEDW(kAmountFormat, it.Data.ljsb));
            g.SetCells(title_.JYSB.Num, row, FormatFloatByJEDW(kAmountFormat, jysb));
            for (int c : {title_.QNYS.Num, title_.SYYS.Num, title_.LJSB.Num, title_.JYSB.Num})
                g.Cell(c, row).Color = clYs;
        }
        for (const auto& m : title_.YFCols) {
            // Both cells of a month share one detail number. AfterDataChange finds the record
            // through it, and a cell without it is not treated as an amount to edit.
            auto obj = std::make_shared<std::string>(GetYKJHMXBHByYF(m.YF, it));
            objects_.push_back(obj);
            const double sb = it.sb(m.YF), kz = it.kz(m.YF);
            g.SetCells(m.SbsCol, row, FormatFloatByJEDW(kAmountFormat, sb));
            g.CellObject(m.SbsCol, row) = obj;
            const bool sbEdit = SbsCanEdit && m.CanSB;
            g.Cell(m.SbsCol, row).ReadOnly = !sbEdit;
            if (!sbEdit) g.Cell(m.SbsCol, row).Color = clYs;
            if (kzs && m.KzsCol > 0) {
                g.SetCells(m.KzsCol, row, FormatFloatByJEDW(kAmountFormat, kz));
                g.CellObject(m.KzsCol, row) = obj;
                const bool kzEdit = KzsCanEdit && m.CanSB;
                g.Cell(m.KzsCol, row).ReadOnly = !kzEdit;
                if (!kzEdit) g.Cell(m.KzsCol, row).Color = clYs;
                // Compares the shown text, so differences too small for the two displayed decimals
                // do not colour the cells.
                if (reject && TextAmount(g.Cells(m.SbsCol, row)) != TextAmount(g.Cells(m.KzsCol, row))) {
                    g.Cell(m.SbsCol, row).Color = clDiffer;
                    g.Cell(m.KzsCol, row).Color = clDiffer;
                }
            }
        }
        CalculateSumCol(row);
    }
    // The total row sits right below the data and is the exclusive end of the loops over data
    // rows.
    sumRow_ = firstDataRow_ + count;
    g.MergeCells({title_.KMBM.Num, sumRow_, title_.KMMC.Num, sumRow_});
    g.SetCells(title_.KMBM.Num, sumRow_, "合计");
    for (int c = 0; c < g.ColCount(); ++c) g.Cell(c, sumRow_).Color = clSumRow;
    CalculateSumRow();
    g.SetDataEvent(this);
}

void TYKJHLogic::CloseYKJH() {
    if (FGridViewRef) {
        TK8GridView& g = *FGridViewRef;
        g.SetDataEvent(nullptr);
        // The attached numbers are released before title_ and the row bounds are reset, since both
        // are needed to find the cells. With no plan shown firstDataRow_ is 0 and the loop does
        // not run.
        for (int r = firstDataRow_; r > 0 && r < sumRow_ && r < g.RowCount(); ++r)
            for (const auto& m : title_.YFCols) {
                if (m.SbsCol > 0 && m.SbsCol < g.ColCount()) g.CellObject(m.SbsCol, r).reset();
                if (m.KzsCol > 0 && m.KzsCol < g.ColCount()) g.CellObject(m.KzsCol, r).reset();
            }
        g.SetFixedRows(0);
        g.SetFixedCols(0);
        g.SetColCount(3);
        g.SetRowCount(3);
        g.ClearCells();
        g.ShowFixedRow = false;
        g.ShowFixedCol = false;
    }
    objects_.clear();
    rowItems_.clear();
    FGridViewRef = nullptr;
    FYKJHItemClt = nullptr;
    ShowYSColumn = false;
    FirstTitleRow = 0;
    FirstCol = 0;
    JHZYBH.clear();
    JHText1.clear();
    JHText2.clear();
    SQFL_DM.clear();
    JHZT.clear();
    modified_.clear();
    title_ = {};
    sumRow_ = firstDataRow_ = 0;
}

int TYKJHLogic::DataRowCount() const { return sumRow_ - firstDataRow_; }

double TYKJHLogic::CellAmount(int col, int row) const {
    return TextAmount(FGridViewRef->Cells(col, row)).ToDouble();
}

// Adds up the shown texts, which are already in the display unit; plain FormatFloat is used
// because FormatFloatByJEDW would divide a second time.
void TYKJHLogic::CalculateSumCol(int row) {
    TK8GridView& g = *FGridViewRef;
    Currency sb, kz;
    for (const auto& m : title_.YFCols) {
        sb += TextAmount(g.Cells(m.SbsCol, row));
        if (m.KzsCol > 0) kz += TextAmount(g.Cells(m.KzsCol, row));
    }
    g.SetCells(title_.SbsHjCol, row, FormatFloat(kAmountFormat, sb.ToDouble()));
    if (title_.KzsHjCol > 0) g.SetCells(title_.KzsHjCol, row, FormatFloat(kAmountFormat, kz.ToDouble()));
}

void TYKJHLogic::CalculateSumRow() {
    std::vector<int> cols;
    if (ShowYSColumn) cols = {title_.QNYS.Num, title_.SYYS.Num, title_.LJSB.Num, title_.JYSB.Num};
    for (const auto& m : title_.YFCols) {
        cols.push_back(m.SbsCol);
        if (m.KzsCol > 0) cols.push_back(m.KzsCol);
    }
    cols.push_back(title_.SbsHjCol);
    if (title_.KzsHjCol > 0) cols.push_back(title_.KzsHjCol);
    CalculateSumOfCols(cols);
}

void TYKJHLogic::CalculateSumOfCols(const std::vector<int>& cols) {
    TK8GridView& g = *FGridViewRef;
    for (int c : cols) {
        // Lets callers pass the control total column even when it is absent.
        if (c <= 0) continue;
        Currency s;
        for (int r = firstDataRow_; r < sumRow_; ++r) s += TextAmount(g.Cells(c, r));
        g.SetCells(c, sumRow_, FormatFloat(kAmountFormat, s.ToDouble()));
    }
}

// Sets reported only when a month column is found; on a null result it keeps the caller's value.
const TDuplicateColNameAndNum* TYKJHLogic::MonthOfCol(int col, bool& reported) const {
    for (const auto& m : title_.YFCols) {
        if (m.SbsCol == col) { reported = true; return &m; }
        if (m.KzsCol > 0 && m.KzsCol == col) { reported = false; return &m; }
    }
    return nullptr;
}

std::string* TYKJHLogic::MxbhOf(int col, int row) const {
    if (!FGridViewRef || col >= FGridViewRef->ColCount() || row >= FGridViewRef->RowCount()) return nullptr;
    // The pointer form of any_cast gives null for an empty cell or another type instead of
    // throwing.
    auto* p = std::any_cast<std::shared_ptr<std::string>>(&FGridViewRef->CellObject(col, row));
    return p && *p ? p->get() : nullptr;
}

// Normalises typed text before it reaches the cell. Cells outside the month columns or without a
// detail number, such as the totals, pass untouched.
void TYKJHLogic::BeforeDataChange(TK8GridView&, int col, int row, std::string& text, bool& accept) {
    bool reported = false;
    if (!MonthOfCol(col, reported) || !MxbhOf(col, row)) return;
    std::string t = Trim(text);
    if (t.empty()) t = "0.00";
    t = StringReplace(t, ",", "", ReplaceFlags::rfReplaceAll);
    double v = 0;
    if (!TryStrToFloat(t, v) || !std::isfinite(v)) {
        accept = false;
        RaiseMsgToUI("输入的不是有效数字。");
    }
    // Cut before the sign checks, so with two decimals -0.001 becomes 0 and is accepted in a
    // positive plan.
    v = RoundToByCut(static_cast<int8_t>(-Decimals), v);
    if (JHXZ == "01" && v < 0) {
        accept = false;
        K8MsgHint("正计划不能输入负数。");
        return;
    }
    if (JHXZ == "02" && v > 0) {
        accept = false;
        K8MsgHint("负计划不能输入正数。");
        return;
    }
    // The formatter divides by 10000 in this unit, so the typed value is first scaled up: 1.239 is
    // cut to 1.23, becomes 12300 and is shown as 1.23.
    if (JEDW == "02") v *= 10000;
    text = FormatFloatByJEDW(kAmountFormat, v);
}

// Finds or appends the record, so repeated edits of one month update a single entry. The reference
// is valid only until the next append to modified_.
TModifiedYKJHMxRec& TYKJHLogic::ModifiedRec(const std::string& mxbh) {
    for (auto& r : modified_)
        if (r.MXBH == mxbh) return r;
    modified_.push_back({mxbh, 0, 0});
    return modified_.back();
}

// Records the edit in base units, so 1.23 shown in unit "02" is kept as 12300, and then renews the
// row total and the affected column totals.
void TYKJHLogic::AfterDataChange(TK8GridView& g, int col, int row) {
    if (row < firstDataRow_ || row >= sumRow_) return;
    bool reported = false;
    const TDuplicateColNameAndNum* m = MonthOfCol(col, reported);
    std::string* mxbh = m ? MxbhOf(col, row) : nullptr;
    if (!mxbh) return;
    Currency v = TextAmount(g.Cells(col, row));
    if (JEDW == "02") v = v * int64_t{10000};
    auto& rec = ModifiedRec(*mxbh);
    (reported ? rec.SBS : rec.KZS) = v.ToDouble();
    // The row total must be renewed first, because the total columns summed next include it.
    CalculateSumCol(row);
    // Only the edited column and the totals change in the sum row.
    CalculateSumOfCols({col, title_.SbsHjCol, title_.KzsHjCol});
    if (reported && m->KzsCol > 0 && JHZT == "03" && FYKJHItemClt && FYKJHItemClt->Data.ZT1 == "01") {
        const size_t i = static_cast<size_t>(row - firstDataRow_);
        if (i < rowItems_.size()) {
            const bool differ = v != Currency::FromDouble(rowItems_[i]->kz(m->YF));
            g.Cell(m->SbsCol, row).Color = differ ? clDiffer : clSame;
            g.Cell(m->KzsCol, row).Color = differ ? clDiffer : clSame;
        }
    }
}

bool TYKJHLogic::SetSBSBYKZS() {
    TK8GridView& g = *FGridViewRef;
    for (int r = firstDataRow_; r < sumRow_; ++r)
        for (const auto& m : title_.YFCols) {
            if (m.SbsCol <= 0) return false;
            if (m.KzsCol <= 0) continue;
            if (TextAmount(g.Cells(m.SbsCol, r)) != TextAmount(g.Cells(m.KzsCol, r)))
                g.SetCells(m.SbsCol, r, g.Cells(m.KzsCol, r));
        }
    return true;
}

// Fills the reported amounts from the control amounts or spreads the suggested amount over the
// months. A false result may leave msg empty, as when the budget columns are not shown.
bool TYKJHLogic::SetSBS(std::string& msg, bool byControl, int digits) {
    if (byControl) {
        SetSBSBYKZS();
        return true;
    }
    if (JHXZ == "02") {
        msg = "负计划和额度调拨类计划，系统不能按进度生成上报数。";
        return false;
    }
    if (title_.LJSB.Num <= 0 || title_.JYSB.Num <= 0) return false;
    bool anyOpen = false;
    for (const auto& m : title_.YFCols) anyOpen = anyOpen || m.CanSB;
    if (!anyOpen) {
        msg = "没有月份可以置上报数。";
        return false;
    }
    TK8GridView& g = *FGridViewRef;
    const int n = static_cast<int>(title_.YFCols.size());
    for (int r = firstDataRow_; r < sumRow_; ++r) {
        const Currency s = TextAmount(g.Cells(title_.JYSB.Num, r));
        // Without a positive suggestion the open months are set to zero, which also clears earlier
        // entries.
        if (s <= Currency{}) {
            for (const auto& m : title_.YFCols)
                if (m.CanSB) g.SetCells(m.SbsCol, r, "0.00");
            continue;
        }
        // The share is cut, not rounded, so the shares before the last month cannot exceed s.
        const Currency d = Currency::FromDouble(RoundToByCut(static_cast<int8_t>(digits), s.ToDouble() / n));
        Currency written;
        for (int k = 1; k <= n; ++k) {
            const auto& m = title_.YFCols[k - 1];
            if (!m.CanSB) continue;
            // Each open month gets the cumulative target less what is already written, so the
            // share of a closed month moves to the next open one. For 100 over three months d is
            // 33.33: all open gives 33.33, 33.33 and 33.34; with the first closed, 66.66 and
            // 33.34.
            const Currency part = (k == n ? s : d * k) - written;
            g.SetCells(m.SbsCol, r, FormatFloat(kAmountFormat, part.ToDouble()));
            written += part;
        }
    }
    return true;
}

// Clears the control amounts or copies the reported ones into them. False means the layout has a
// month without a control column.
bool TYKJHLogic::SetKZS(TKzsSetType kind) {
    TK8GridView& g = *FGridViewRef;
    for (int r = firstDataRow_; r < sumRow_; ++r)
        for (const auto& m : title_.YFCols) {
            if (m.KzsCol <= 0) return false;
            if (kind == kstClear) g.SetCells(m.KzsCol, r, "0.00");
            else if (TextAmount(g.Cells(m.SbsCol, r)) != TextAmount(g.Cells(m.KzsCol, r)))
                g.SetCells(m.KzsCol, r, g.Cells(m.SbsCol, r));
        }
    return true;
}

// Missing columns give false before any amount is read, so true implies that both columns exist
// for the shown months.
bool TYKJHLogic::CheckIsSbsAndKzsSame() const {
    const TK8GridView& g = *FGridViewRef;
    for (const auto& m : title_.YFCols)
        if (m.SbsCol <= 0 || m.KzsCol <= 0) return false;
    for (int r = firstDataRow_; r < sumRow_; ++r)
        for (const auto& m : title_.YFCols)
            if (TextAmount(g.Cells(m.SbsCol, r)) != TextAmount(g.Cells(m.KzsCol, r))) return false;
    return true;
}

bool TYKJHLogic::CheckSBSHj() const {
    for (int r = firstDataRow_; r < sumRow_; ++r)
        if (TextAmount(FGridViewRef->Cells(title_.SbsHjCol, r)) == Currency{}) {
            K8MsgHint("第" + std::to_string(r - firstDataRow_ + 1) + "行合计数为0,不能上报或送审。");
            return false;
        }
    return true;
}

// Works on the item collection, not on the grid text. In states "01" and "03" the months of this
// plan are added to ljsb; in others ljsb stands alone. With a budget of 1200, ljsb 1000 and 250 in
// the months, 1250 exceeds the limit and the subject is named; exactly 1200 passes.
bool TYKJHLogic::FitQNYS() const {
    // A subject without any annual budget is named apart: its budget is
    // entered in the departmental budget first.
    std::string names, unbudgeted;
    const bool entering = JHZT == "01" || JHZT == "03";
    for (int i = 0; i < FYKJHItemClt->Count(); ++i) {
        const TYKJHJobItem& it = FYKJHItemClt->GetItem(i);
        Currency used = Currency::FromDouble(it.Data.ljsb);
        if (entering)
            for (const auto& m : title_.YFCols) used += Currency::FromDouble(it.sb(m.YF));
        const Currency budget = Currency::FromDouble(it.Data.kzzb);
        if (used <= budget) continue;
        (budget == Currency{} ? unbudgeted : names) += "[" + it.Data.Kmmc + "] ";
    }
    if (names.empty() && unbudgeted.empty()) return true;
    std::string text;
    if (!names.empty()) text = names + "已超全年预算。";
    if (!unbudgeted.empty())
        text += unbudgeted + "已超全年预算：还没有全年预算（全年预算数为 0），请先在“部门预算/预算录入”中为这些科目录入并保存预算。";
    K8MsgHint(text);
    return false;
}

// Removes one data row from the grid and appends its detail numbers to mxbhs, which is not emptied
// first. The last remaining row is refused.
bool TYKJHLogic::DeleteRow(int row, std::vector<std::string>& mxbhs) {
    if (row >= sumRow_ || row < firstDataRow_) {
        K8MsgHint("合计行不能删除。");
        return false;
    }
    if (DataRowCount() == 1) {
        K8MsgHint("当前用款计划只有一行，请直接删表。");
        return false;
    }
    // The numbers hang on the cells, so they must be collected before the row is deleted.
    for (const auto& m : title_.YFCols)
        if (std::string* p = MxbhOf(m.SbsCol, row)) mxbhs.push_back(*p);
    FGridViewRef->SetDataEvent(nullptr);
    FGridViewRef->DeleteRows(row, 1);
    // Keeps rowItems_ aligned with the grid, as AfterDataChange looks items up by row offset. The
    // bound sumRow_ must drop as well before the totals are written, or they would land one row
    // too low.
    rowItems_.erase(rowItems_.begin() + (row - firstDataRow_));
    --sumRow_;
    CalculateSumRow();
    FGridViewRef->SetDataEvent(this);
    return true;
}

}  // namespace treasury_client
