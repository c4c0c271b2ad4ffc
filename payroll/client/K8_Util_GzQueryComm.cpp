#include "K8_Util_GzQueryComm.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "K8_Util_GzCommFunc.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/recordsetload.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/gridview.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::EQELException;

namespace {

constexpr const char* kGzIndexName = "GzIndex";
constexpr platform::TColor kGzDataCellColor = 0xFFFFFF;

bool GzIsAmountType(uint8_t dataType) { return dataType == 7 || dataType == 8; }

// Two decimals of the amount as it shows (currency rounding: 12.345 gives 12.35).
std::string GzTwoDecimals(double value) {
    return platform::FormatCurr("0.00", platform::RoundCurr(platform::Currency::FromDouble(value), 2));
}

std::string GzAmountText(const platform::Variant& value) {
    if (value.IsNull()) return {};
    return GzTwoDecimals(value.AsDouble());
}

}  // namespace

// ---- the plain query ----------------------------------------------------------------------------

TGzQueryBase::TGzQueryBase() {
    scheme_.OnDefaultSet = [this](TQueryFaSet& s) { DefaultSet(s); };
    scheme_.OnRescueFaSet = [this](TQueryFaSet& s) { RescueFaSet(s); };
    scheme_.Filter().OnCheckFormula = [this](TFormulaBase& f, const std::string& sql, bool& valid) {
        CheckCondiFilterSql(f, sql, valid);
    };
}

TGzQueryBase::~TGzQueryBase() {
    if (grid_ && listener_ && grid_->DataEvent() == listener_) grid_->SetDataEvent(nullptr);
}

void TGzQueryBase::EnsureDefined() {
    if (defined_) return;
    Data.QueryType = DefineQueryType();
    Data.QueryCaption = DefineQueryCaption();
    defined_ = true;
}

const std::string& TGzQueryBase::QueryCaption() {
    EnsureDefined();
    return Data.QueryCaption;
}

int32_t TGzQueryBase::QueryType() {
    EnsureDefined();
    return Data.QueryType;
}

std::string TGzQueryBase::DefineQueryCaption() { throw EQELException("请定义查询标题"); }

int32_t TGzQueryBase::DefineQueryType() { throw EQELException("请定义查询类型"); }

void TGzQueryBase::SetUiUtil(platform::TQELFilterParticipant* util) {
    uiUtil_ = util;
    GetFilter().SetFieldCollection(GetUnionFieldCollection());
}

void TGzQueryBase::SetContext(platform::TK8UIContext* context) {
    context_ = context;
    scheme_.SetContext(context);
}

void TGzQueryBase::SetCurrGrid(platform::TK8GridView* grid) {
    grid_ = grid;
    AfterSetCurrGrid();
}

void TGzQueryBase::LoadQuerySet(const std::string& name, int32_t infoType, const platform::TGUID& user) {
    Data.FaName = name;
    scheme_.LoadFaAs(name, infoType == -1 ? QueryType() : infoType, user);
}

bool TGzQueryBase::SaveQuerySet() { return SaveQuerySetAs(Data.FaName, -1); }

bool TGzQueryBase::SaveQuerySetAs(const std::string& name, int32_t infoType) {
    if (grid_)
        for (int i = 0; i < GetSelFields().Count(); ++i) {
            TSelFieldItem& field = GetSelFields().GetSelField(i);
            if (field.Sel.Visible && field.Sel.GridColumn >= 0 && field.Sel.GridColumn < grid_->ColCount())
                field.Sel.Width = grid_->Columns(field.Sel.GridColumn).Width;
        }
    scheme_.Data.Caption = QueryCaption();
    return scheme_.SaveFaAs(name, infoType == -1 ? QueryType() : infoType, false);
}

void TGzQueryBase::Default() {
    scheme_.DefaultSet();
    Refresh();
}

void TGzQueryBase::ClearQueryFA(int32_t gzLbID) {
    if (!context_) return;
    auto& store = context_->GetAppOptInfoProvider();
    const int32_t type = QueryType();
    for (const auto& item : store.ItemsOfType(type))
        if (item.IntValue == gzLbID) store.DeleteItem(type, item.Key, item.UserID);
    SaveFaOnClose = false;
}

void TGzQueryBase::CheckCondiFilterSql(TFormulaBase&, const std::string& condition, bool& valid) {
    if (platform::Trim(condition).empty()) {
        valid = true;
        return;
    }
    CheckNoSecondStatement(condition);
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzFmCheckJob>(pj::jm_GzFmCheck_Check);
    job.Data.SqlText = fmt::format(
        "select 1 from gz_salarydetail p inner join Gz_emview e on E.Rwid=p.Employeeid where 1=0 and {}", condition);
    if (platform::TK8CacheItem* category = GetCurrGzLb())
        job.Data.GzLbID = category->FieldByColumnID(pj::gzlbRwID).AsInteger();
    request.Execute();
    valid = job.Data.Result;
}

std::string TGzQueryBase::FormatValue(const platform::Variant& value, uint8_t dataType) {
    if (GzIsAmountType(dataType)) {
        double number = 0;
        if (!value.IsNull()) {
            try {
                number = value.AsDouble();
            } catch (const std::exception&) {
                number = 0;
            }
        }
        return GzTwoDecimals(number);
    }
    if (dataType == 0) return !value.IsNull() && value.AsBoolean() ? "是" : "否";
    return value.IsNull() ? std::string() : value.AsString();
}

void TGzQueryBase::LoadDataSet(const std::string& sql) {
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzQueryJob>(pj::jm_GzQuery_Open);
    job.Data.SqlText = sql;
    request.Execute();
    ds_.Close();
    ds_.ClearAggregates();
    ds_.AggregatesActive = false;
    ds_.SetIndexName("");
    ds_.ClearIndexDefs();
    ds_.ClearFieldDefs();
    if (job.RecordSet()) platform::LoadRecordSet(ds_, *job.RecordSet());
}

void TGzQueryBase::LoadInfo() {
    if (!uiUtil_) throw EQELException("尚未指定UIUtil (K8_Util_GzQueryComm)");
    BeforeBuildSql();
    const std::string sql = BuildSql();
    if (platform::Trim(sql).empty()) return;
    LoadDataSet(pj::ReplaceSysTemFunc(sql, GetCurrGzLb()));
    SetFieldDsIndex();
}

void TGzQueryBase::SetFieldDsIndex() {
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        TSelFieldItem& field = GetSelFields().GetSelField(i);
        field.Sel.ResultIndex = ds_.Active() ? ds_.FindField(field.GetAliasName()) : -1;
    }
}

platform::TK8GridView& TGzQueryBase::CheckGrid() const {
    if (!grid_) throw EQELException("请指定结果显示表格");
    return *grid_;
}

template <class F>
void TGzQueryBase::WriteGrid(F&& write) {
    platform::TK8GridView& grid = CheckGrid();
    grid.SetDataEvent(nullptr);
    grid.BeginUpdate();
    try {
        write(grid);
    } catch (...) {
        grid.EndUpdate();
        grid.SetDataEvent(listener_);
        throw;
    }
    grid.EndUpdate();
    grid.SetDataEvent(listener_);
}

void TGzQueryBase::DrawGridHead() {
    WriteGrid([this](platform::TK8GridView& grid) {
        grid.ClearCells();
        grid.UnmergeCells({0, 0, grid.ColCount() - 1, grid.RowCount() - 1});
        grid.SetFixedRows(0);
        grid.SetFixedCols(0);
        grid.SetColCount(std::max(GetSelFields().Count() + 2, 3));
        grid.SetRowCount(3);
        grid.SetFixedRows(2);
        grid.SetFixedCols(2);
        grid.HeadRowCount = GzFirstDataRow;
        grid.SetRowVisible(0, false);
        grid.Columns(0).Visible = false;
        grid.Columns(1).Width = 30;
        grid.SetRowHeight(GzHeadRow, 40);
        grid.SetCells(1, GzHeadRow, "行号");
        int col = 2;
        for (int i = 0; i < GetSelFields().Count(); ++i) {
            TSelFieldItem& field = GetSelFields().GetSelField(i);
            if (!field.Sel.Visible) {
                field.Sel.GridColumn = -1;
                continue;
            }
            grid.SetCells(col, GzHeadRow, field.Data.Caption);
            grid.CellObject(col, GzHeadRow) = static_cast<TSelFieldItem*>(&field);
            grid.Columns(col).Width = field.Sel.Width;
            field.Sel.GridColumn = col++;
        }
        grid.SetColCount(std::max(col, 3));
    });
}

int TGzQueryBase::DataRowCount() const {
    int n = 0;
    for (int r = GzFirstDataRow; r < grid_->RowCount(); ++r) n += grid_->Cell(0, r).Tag == GzDataRowTag ? 1 : 0;
    return n;
}

void TGzQueryBase::ShowResult() {
    CheckGrid();
    BeforeShowResult();
    int row = GzFirstDataRow;
    WriteGrid([&](platform::TK8GridView& grid) {
        grid.UnmergeCells({0, GzFirstDataRow, grid.ColCount() - 1, std::max(GzFirstDataRow, grid.RowCount() - 1)});
        grid.SetRowCount(GzFirstDataRow);
        grid.TailRowCount = 0;
        const int count = ds_.Active() ? ds_.RecordCount() : 0;
        grid.SetRowCount(std::max(3, count + 2));
        if (ds_.Active())
            for (ds_.First(); !ds_.Eof(); ds_.Next()) {
                AppendRow(row);
                DoAfterAppendRow(row);
            }
        DoAfterAppendAllRows(row);
        AfterShowResult(row);
        for (int r = GzFirstDataRow; r < grid.RowCount(); ++r)
            for (int c = 2; c < grid.ColCount(); ++c) grid.Cell(c, r).Color = kGzDataCellColor;
        SetGridProp();
        if (grid.RowCount() > GzFirstDataRow && grid.ColCount() > 2) grid.FocusCell(2, GzFirstDataRow);
    });
}

void TGzQueryBase::AppendRow(int& row) {
    platform::TK8GridView& grid = CheckGrid();
    if (row >= grid.RowCount()) grid.SetRowCount(row + 1);
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        const TSelFieldItem& field = GetSelFields().GetSelField(i);
        if (field.Sel.GridColumn < 0) continue;
        if (field.Sel.ResultIndex < 0)
            throw EQELException(fmt::format("查询结果中没有字段[{}]。", field.Data.Caption));
        const platform::Variant value = ds_.Fields(field.Sel.ResultIndex).Value();
        grid.SetCells(field.Sel.GridColumn, row,
                      GzIsAmountType(field.Data.DataType) ? GzAmountText(value)
                                                          : (value.IsNull() ? std::string() : value.AsString()));
    }
    grid.Cell(0, row).Tag = GzDataRowTag;
    grid.CellObject(0, row) = row - 1;
    grid.SetCells(1, row, std::to_string(row - 1));
    SetRowProp(row, GzDataRowTag);
    ++row;
}

void TGzQueryBase::SetGridProp() {
    platform::TK8GridView& grid = CheckGrid();
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        const TSelFieldItem& field = GetSelFields().GetSelField(i);
        if (field.Sel.GridColumn < 0) continue;
        platform::TGridColumn& column = grid.Columns(field.Sel.GridColumn);
        switch (field.Data.DataType) {
        case 4:
        case 5: column.Alignment = platform::taRightJustify; break;
        case 7:
        case 8:
            column.Alignment = platform::taRightJustify;
            column.DisplayFormat = "0.00";
            break;
        case 6: column.DisplayFormat = "yyyy-mm-dd"; break;
        default: column.Alignment = platform::taLeftJustify; break;
        }
    }
    grid.Columns(1).Alignment = platform::taCenter;
}

void TGzQueryBase::FreezeResult() {
    if (grid_ && grid_->RowCount() > 2 && grid_->ColCount() > 4) grid_->FrozenCol = 4;
}

void TGzQueryBase::Refresh() {
    try {
        LoadInfo();
        DrawGridHead();
        ShowResult();
    } catch (const std::exception&) {
        // The stored scheme does not fit the result: once more on the default scheme.
        scheme_.DefaultSet();
        LoadInfo();
        DrawGridHead();
        ShowResult();
    }
    FreezeResult();
}

void TGzQueryBase::FilterData(const std::string& text) {
    ds_.SetFilter(text);
    ds_.SetFiltered(true);
    ShowResult();
}

// ---- the aggregate query ------------------------------------------------------------------------

void TAggQuery::LoadInfo() {
    if (!uiUtil_) throw EQELException("尚未指定UIUtil (K8_Util_GzQueryComm)");
    BeforeBuildSql();
    const std::string sql = BuildSql();
    if (platform::Trim(sql).empty()) return;
    LoadDataSet(pj::ReplaceSysTemFunc(sql, GetCurrGzLb()));
}

void TAggQuery::BeforeShowResult() {
    SetFieldDsIndex();
    LastAggRow = GzHeadRow;
    GroupDepth = std::max(0, std::min(GroupDepth, GetSelFields().GetGroupFieldCount()));
    aggColumns_.clear();
    if (!ds_.Active()) return;
    ds_.AggregatesActive = false;
    ds_.ClearAggregates();
    // The index: the order fields, then the grouped fields not among them.
    std::string fields, descFields;
    std::vector<std::string> taken;
    for (int i = 0; i < GetOrderFields().Count(); ++i) {
        const TOrderField& order = GetOrderFields().GetOrderField(i);
        fields += order.Data.FieldName + ";";
        if (order.Order.Descending) descFields += order.Data.FieldName + ";";
        taken.push_back(order.Data.FieldName);
    }
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        const TSelFieldItem& field = GetSelFields().GetSelField(i);
        if (field.Sel.State != ssGrouped) continue;
        if (std::any_of(taken.begin(), taken.end(),
                        [&](const std::string& name) { return platform::SameText(name, field.Data.FieldName); }))
            continue;
        fields += field.Data.FieldName + ";";
    }
    if (!fields.empty()) fields.pop_back();
    if (!descFields.empty()) descFields.pop_back();
    ds_.ClearIndexDefs();
    ds_.AddIndexDef(kGzIndexName, fields, descFields);
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        const TSelFieldItem& field = GetSelFields().GetSelField(i);
        if (field.Sel.State != ssGathered) continue;
        for (int level = 0; level <= GroupDepth; ++level) {
            ds_.AddAggregate(fmt::format("Sum({})", field.GetAliasName()), kGzIndexName, level);
            aggColumns_.push_back(i);
        }
    }
    ds_.SetIndexName(kGzIndexName);
    ds_.AggregatesActive = true;
}

void TAggQuery::DoAfterAppendRow(int& row) {
    for (int level = GroupDepth; level >= 1; --level) {
        if (!ds_.IsLastOfGroup(level)) continue;
        if (!SubTotalRows && !AvgRows) continue;
        MergeLevel(row, level);
        AppendAggregateRow(row, level);
        if (AvgRows) AppendAvgRow(row, level);
    }
}

void TAggQuery::AfterShowResult(int& row) {
    AppendAggregateRow(row, 0);
    if (AvgRows) AppendAvgRow(row, 0);
}

namespace {

// A grid row at row for an aggregate line: the empty row left for it when
// there is one (an empty result), else a row put in.
void GzAddAggGridRow(platform::TK8GridView& grid, int row, int dataRowsLeft) {
    if (row >= grid.RowCount())
        grid.SetRowCount(row + 1);
    else if (grid.RowCount() - row <= dataRowsLeft)
        grid.InsertRows(row, 1);
}

// Data rows still to come below the cursor.
int GzRowsLeft(platform::TClientDataSet& ds) {
    if (!ds.Active() || ds.Eof()) return 0;
    return ds.RecordCount() - ds.RecNo();
}

}  // namespace

void TAggQuery::AppendAggregateRow(int& row, int level) {
    if (ds_.AggregateCount() == 0) return;
    platform::TK8GridView& grid = CheckGrid();
    GzAddAggGridRow(grid, row, GzRowsLeft(ds_));
    grid.Cell(0, row).Tag = level;
    grid.CellObject(0, row).reset();
    for (int a = 0; a < ds_.AggregateCount(); ++a) {
        if (a % (GroupDepth + 1) != level) continue;  // the aggregates of that level
        const TSelFieldItem& field = GetSelFields().GetSelField(aggColumns_[size_t(a)]);
        if (!field.Sel.Visible || field.Sel.GridColumn < 0) continue;
        grid.SetCells(field.Sel.GridColumn, row, FormatValue(ds_.AggregateValue(a), field.Data.DataType));
    }
    if (level > 0)
        grid.SetCells(1, row, fmt::format("小计[{}]", row - LastAggRow - 1));
    else
        grid.SetCells(1, row, fmt::format("总计[{}]", DataRowCount()));
    WriteGroupValues(row, level);
    SetRowProp(row, level);
    grid.TailRowCount = level > 0 ? 0 : (DataRowCount() > 0 ? 1 : 0);
    if (!AvgRows) LastAggRow = row;
    ++row;
}

void TAggQuery::AppendAvgRow(int& row, int level) {
    platform::TK8GridView& grid = CheckGrid();
    GzAddAggGridRow(grid, row, GzRowsLeft(ds_));
    grid.Cell(0, row).Tag = -level;
    grid.CellObject(0, row).reset();
    const int count = level > 0 ? row - LastAggRow - 2 : (ds_.Active() ? ds_.RecordCount() : 0);
    for (int a = 0; a < ds_.AggregateCount(); ++a) {
        if (a % (GroupDepth + 1) != level) continue;
        const TSelFieldItem& field = GetSelFields().GetSelField(aggColumns_[size_t(a)]);
        if (!field.Sel.Visible || field.Sel.GridColumn < 0) continue;
        if (field.Data.DataType != 8 && !platform::SameText(field.Data.FieldName, "EmployeeNum")) continue;
        const platform::Variant sum = ds_.AggregateValue(a);
        const double value = count > 0 && !sum.IsNull() ? sum.AsDouble() / count : 0;
        grid.SetCells(field.Sel.GridColumn, row, GzTwoDecimals(value));
    }
    grid.SetCells(1, row, fmt::format("平均[{}]", level > 0 ? row - LastAggRow - 2 : DataRowCount()));
    WriteGroupValues(row, level);
    SetRowProp(row, -level);
    if (level == 0 && DataRowCount() > 0) grid.TailRowCount = 2;
    LastAggRow = row;
    ++row;
}

std::string TAggQuery::GroupValueText(const TSelFieldItem& field) {
    if (field.Sel.ResultIndex < 0 || !ds_.Active() || ds_.IsEmpty()) return {};
    return FormatValue(ds_.Fields(field.Sel.ResultIndex).Value(), field.Data.DataType);
}

void TAggQuery::WriteGroupValues(int row, int level) {
    if (level <= 0) return;
    int written = 0;
    for (int i = 0; i < GetSelFields().Count() && written < level; ++i) {
        const TSelFieldItem& field = GetSelFields().GetSelField(i);
        if (field.Sel.State != ssGrouped || !field.Sel.Visible || field.Sel.GridColumn < 0) continue;
        grid_->SetCells(field.Sel.GridColumn, row, GroupValueText(field));
        ++written;
    }
}

void TAggQuery::MergeLevel(int row, int level) {
    if (!MergeTexts) return;
    // The grid column of the level-th grouped field.
    int column = -1, seen = 0;
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        const TSelFieldItem& field = GetSelFields().GetSelField(i);
        if (field.Sel.State != ssGrouped) continue;
        if (++seen == level) {
            column = field.Sel.GridColumn;
            break;
        }
    }
    if (column < 0) return;
    // Up to the last aggregate row of this level or a higher one.
    int top = GzHeadRow;
    for (int r = row - 1; r >= GzFirstDataRow; --r) {
        const int tag = grid_->Cell(0, r).Tag;
        if (tag != GzDataRowTag && tag != 0 && std::abs(tag) <= level) {
            top = r;
            break;
        }
    }
    if (row - 1 > top + 1) grid_->MergeCells({column, top + 1, column, row - 1});
}

K8_RECORDS_DEFINE(TGzQueryBaseData);

}  // namespace payroll_client
