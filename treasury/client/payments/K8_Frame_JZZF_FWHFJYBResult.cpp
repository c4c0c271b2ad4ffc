/*
 * Shows scope-division query results with amounts in the configured money unit, and builds the
 * suggestion table with its print and Excel output on top. CustomizeFrame reads the unit into
 * money_, and AfterFill rewrites the filled grid with it. Around each query run, BeforeProcessRqst
 * sets the title and the year in the column heads, and AfterProcessRqst derives the subtitle from
 * the batch. Printing and export reuse queryCaption_ and the subtitle label, so both take their
 * titles from the latest run.
 */
#include "K8_Frame_JZZF_FWHFJYBResult.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/screens/gridview.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/printjob.h"

namespace treasury_client {

using namespace platform;

// Falls back to the default unit when the settings row is absent or the query fails, so a result
// can still be shown. A unit name other than "元" counts as ten thousand yuan.
TFWHFMoneyUnit ReadFWHFMoneyUnit(TK8UIContext& context) {
    TFWHFMoneyUnit unit;
    try {
        auto rs = context.OpenRecordSet(
            "select (case jedw_bz when '01' then '元' when '02' then '万元' end) jedwmc, xswcd from jc_jedwpz "
            "where Upper(mkbs)=Upper('czjybCen')");
        if (rs->RecordCount() > 0) {
            unit.IsWY = rs->FieldByName("jedwmc").AsString() != "元";
            // The limits 0 to 4 keep the index 4 - Decimals inside the five entries of kPow10 in
            // FormatFWHFAmount.
            unit.Decimals = std::clamp(rs->FieldByName("xswcd").AsInteger(), 0, 4);
        }
    } catch (const std::exception&) {
        return TFWHFMoneyUnit{};
    }
    return unit;
}

// Takes an amount scaled by 10000, so four decimals are held in an integer. With two decimals,
// 123456789 (12345.6789 yuan) is cut to 123456700 and gives "12,345.67". In ten thousands it is
// first rounded to 12346, then cut to 12300, and gives "1.23". shownOut receives the cut value at
// the same scale.
std::string FormatFWHFAmount(int64_t yuan, const TFWHFMoneyUnit& unit, int64_t* shownOut) {
    static constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};
    int64_t v = yuan;
    // Adding or subtracting 5000 before the division rounds halves away from zero for both signs.
    if (unit.IsWY) v = (v >= 0 ? v + 5000 : v - 5000) / 10000;  // one rounded division
    const int64_t step = kPow10[4 - unit.Decimals];
    v = v / step * step;  // cut toward zero
    if (shownOut) *shownOut = v;
    // The sign is tested after the cut, so a small negative amount that becomes zero prints as
    // "0.00" without a minus.
    const bool negative = v < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive
    // counterpart does not fit the signed type.
    const uint64_t a = negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    const uint64_t whole = a / 10000, frac = a % 10000;
    // At least two decimals are printed even when fewer are kept: 12345.6789 with Decimals 0 gives
    // "12,345.00".
    const int shown = std::max(unit.Decimals, 2);
    char digits[32];
    int n = 0;
    uint64_t w = whole;
    do {
        digits[n++] = char('0' + w % 10);
        w /= 10;
    } while (w);
    std::string out;
    out.reserve(32);
    if (negative) out += '-';
    // The digits were collected from the last to the first, so i is the number of digits still to
    // come, and a comma follows whenever that is a multiple of three.
    for (int i = n - 1; i >= 0; --i) {
        out += digits[i];
        if (i > 0 && i % 3 == 0) out += ',';
    }
    out += '.';
    const char f[4] = {char('0' + frac / 1000), char('0' + frac / 100 % 10), char('0' + frac / 10 % 10),
                       char('0' + frac % 10)};
    out.append(f, size_t(shown));
    return out;
}

// Must run once per fill, because it replaces the cell values as well as the texts. In ten
// thousands a second pass would divide again: 123456789 becomes 12300, and then 0.
void FWHFFormatAmounts(TK8GridView& grid, const TFWHFMoneyUnit& unit) {
    const int rows = grid.RowCount(), cols = grid.ColCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TGridCell& cell = grid.Cell(c, r);
            // Zeros are blanked by their text, whatever the value type. The value is emptied too,
            // so the cell holds no amount at all.
            if (cell.Text == "0" || cell.Text == "0.00") {
                cell.Text.clear();
                cell.Value = Variant();
                continue;
            }
            const VarType t = cell.Value.Type();
            if (t != VarType::Currency && t != VarType::Double) continue;
            const int64_t raw =
                t == VarType::Currency ? cell.Value.AsCurrency().Value : Currency::FromDouble(cell.Value.AsDouble()).Value;
            int64_t shown = 0;
            cell.Text = FormatFWHFAmount(raw, unit, &shown);
            cell.Value = Currency::FromRaw(shown);
        }
}

// ---- the result base

TFWHFQryResultBase::TFWHFQryResultBase() {
    lbJEDW.SetBounds(0, 30, 64, 14);
    lab_JEDW.SetBounds(66, 30, 40, 14);
}

void TFWHFQryResultBase::CustomizeFrame() {
    // The unit is read before the base class customises the frame, so that money_ is set for a
    // fill that follows.
    money_ = ReadFWHFMoneyUnit(GetK8Context());
    lab_JEDW.SetCaption(money_.Name());
    TK8AbsFixQAlysBaseFrame::CustomizeFrame();
}

void TFWHFQryResultBase::AfterFill() {
    // The base class goes first, as the formatting works on the cells it leaves in the grid.
    TK8AbsFixQAlysBaseFrame::AfterFill();
    FWHFFormatAmounts(GetGridView(), money_);
    lab_JEDW.SetCaption(money_.Name());
}

void TFWHFQryResultBase::PreparePrint(TK8QAlysPrinter& printer) {
    TK8AbsFixQAlysBaseFrame::PreparePrint(printer);
    printer.AddAppendString(GetFilter().Caption(), 3, 16, true);
}

void TFWHFQryResultBase::DefineAmountColumns(TQELQueryDef& q, bool suggestionHeads) {
    const struct {
        const char* field;
        const char* caption;
        const char* kind;
        const char* way;
    } amounts[] = {{"jbzjzcje", "基本直接", "基本支出", "财政直接支付建议范围"},
                   {"jbsqzcje", "基本授权", "基本支出", "财政授权支付建议范围"},
                   {"xmzjzcje", "项目直接", "项目支出", "财政直接支付建议范围"},
                   {"xmsqzcje", "项目授权", "项目支出", "财政授权支付建议范围"}};
    for (const auto& a : amounts) {
        auto& col = q.CreateColumn(a.caption, a.field, qctAmount);
        // The two extra captions put the kind of spending and the suggested payment way into the
        // column's heads; without suggestionHeads the column has only its own caption.
        if (suggestionHeads) col.AddCptns({a.kind, a.way});
    }
}

// ---- the suggestion table

namespace {
// Y: the year's first head line, replaced before each run.
const char* const kYearHead = "年预算构成";
}  // namespace

TFrmFWHFJYBResult::TFrmFWHFJYBResult() {
    labMiniTitle.SetBounds(0, 30, 200, 14);
    Action_ExportExcel.OnExecute = [this](TComponent&) { Action_ExportExcelExecute(); };
}

std::unique_ptr<TAbsFixFilterBase> TFrmFWHFJYBResult::DefineAbsFixFilterClass() {
    return std::make_unique<TFWHFJYBQueryAtom>();
}

void TFrmFWHFJYBResult::DefineQuery(TQELQueryDef& q) {
    // The head starts without a year, since the condition is not used here; BeforeProcessRqst puts
    // the year in front.
    const std::string y = kYearHead;
    const std::string km = "预算科目(功能分类)";
    q.CreateColumn("批次", "pcname", qctString).SetVisibled(false);
    q.CreateColumn("序号", "seq", qctInteger);
    q.CreateColumn("预算单位名称", "OrgName", qctString);
    q.CreateColumn("类", "KmCode_l", qctString).AddCptns({y, km, "编码", "类"});
    q.CreateColumn("款", "KmCode_k", qctString).AddCptns({y, km, "编码", "款"});
    q.CreateColumn("项", "KmCode_x", qctString).AddCptns({y, km, "编码", "项"});
    q.CreateColumn("名称", "KMName", qctString).AddCptns({y, km, "名称"});
    q.CreateColumn("项目编码和名称", "xm", qctString).AddCptns({y, "项目编码和名称"});
    q.CreateColumn("预算数", "ysje", qctAmount).AddCptns({y, "预算数"});
    DefineAmountColumns(q, true);
}

std::string TFrmFWHFJYBResult::GetOrgNameByID(int32_t orgID) {
    const Variant v = GetK8Context().OpenValue("select StdName from Sys_OrgUnit where RwID = ?", {Variant(orgID)});
    // A unit that is not found gives an empty name, so the title then begins with the year.
    return v.IsNull() ? std::string() : v.AsString();
}

void TFrmFWHFJYBResult::BeforeProcessRqst(IQELRequest& request) {
    auto& c = Condition();
    c.SetUIContext(&GetK8Context());
    queryCaption_ = GetOrgNameByID(c.OrgID()) + std::to_string(c.Data.ND) + "年国库集中支付改革范围划分建议表";
    SetQueryCaption(queryCaption_);
    const std::string year = std::to_string(c.Data.ND) + kYearHead;
    for (int i = 0; i < Query().QueryColumns().Count(); ++i) {
        auto& col = Query().QueryColumns().Items(i);
        // Matching the end of the head finds both the bare text and one that already carries a
        // year, so a later run can turn "2024年预算构成" into "2025年预算构成".
        if (!col.Cptns.empty() && col.Cptns[0].ends_with(kYearHead)) col.Cptns[0] = year;
    }
    TFWHFQryResultBase::BeforeProcessRqst(request);
}

void TFrmFWHFJYBResult::AfterProcessRqst(IQELRequest& request) {
    TFWHFQryResultBase::AfterProcessRqst(request);
    const IQELRecordSet& rs = DataSet();
    if (!rs || rs->RecordCount() == 0) return;
    std::string batch;
    // The last row's batch decides the subtitle. The cursor is then put back on the first row for
    // whoever reads the data set next.
    for (rs->First(); !rs->Eof(); rs->Next()) batch = rs->FieldByName("pcname").AsString();
    rs->First();
    if (batch == "二下")
        labMiniTitle.SetCaption("（按正式部门预算数核定）");
    else if (batch == "一下")
        labMiniTitle.SetCaption("（按‘一下’预算控制数核定）");
    else
        labMiniTitle.SetCaption("");
    // The position depends on the label's width, so it is set after the caption.
    labMiniTitle.SetLeft((K8Panel_Title.Width() - labMiniTitle.Width()) / 2 + K8Panel_Title.Left());
    labMiniTitle.SetTop(lab_JEDW.Top());
}

void TFrmFWHFJYBResult::PreparePrint(TK8QAlysPrinter& printer) {
    // Calls the grandparent directly, because TFWHFQryResultBase would add the filter's caption as
    // another title line next to queryCaption_.
    TK8AbsFixQAlysBaseFrame::PreparePrint(printer);
    printer.AddAppendString(queryCaption_, 3, 16, true);
    printer.AddAppendString(labMiniTitle.Caption(), 3, 10, false);
    printer.AddAppendString("单位：" + lab_JEDW.Caption(), 3, 9, false);
}

void TFrmFWHFJYBResult::BuildExportGrid(TK8GridView& copy) {
    try {
        // Passing through a sheet yields a separate grid, so the title rows and fonts set below do
        // not touch the one on screen.
        SheetToGrid(GridToSheet(GetGridView()), copy);
    } catch (const std::exception&) {
        RaiseMsgToUI("导出Excel文件时发生错误!");
    }
    copy.SetFixedRows(0);
    copy.InsertRows(0, 3);
    const int last = std::max(copy.ColCount() - 1, 0);
    const std::string lines[3] = {queryCaption_, labMiniTitle.Caption(), "单位：" + lab_JEDW.Caption()};
    for (int r = 0; r < 3; ++r) {
        // Each title line spans the full table width; a grid with a single column has nothing to
        // merge.
        if (last > 0) copy.MergeCells({0, r, last, r});
        copy.SetCells(0, r, lines[r]);
    }
    copy.SetRowHeight(0, copy.RowHeight(0) + 20);
    copy.Cell(0, 0).FontSize = 16;
    copy.Cell(0, 0).Bold = true;
}

void TFrmFWHFJYBResult::Action_ExportExcelExecute() {
    TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options = ofPathMustExist;
    if (!dialog.Execute()) return;
    // Nothing has been written at this point, so declining leaves the existing file as it is.
    if (std::filesystem::exists(dialog.FileName) &&
        !K8MsgAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？"))
        return;
    TK8GridView copy(nullptr, "ExportGrid");
    BuildExportGrid(copy);
    SaveGridToXls(copy, dialog.FileName, queryCaption_);
}

K8_REGISTER_FRAMES(TFrmFWHFJYBResult);

}  // namespace treasury_client
