/*
 * Turns a payroll query scheme (chosen fields, order, filter) into SQL, has the payroll service
 * run it and writes the rows into a grid. Refresh drives the path: LoadInfo fills the dataset ds_,
 * DrawGridHead gives each visible field its grid column, and ShowResult appends the rows through
 * hooks that subclasses override. The aggregate query uses those hooks for subtotal, average and
 * total lines. The pay-off manager also goes the other way and turns edited cells into update
 * statements. The order matters, because rows are written by the column numbers the heading step
 * stored.
 */
#include "K8_Util_GzQueryComm.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "K8_Util_GzAmountText.h"
#include "K8_Util_GzCommFunc.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/money.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/recordsetload.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/rightskit/authcert.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/gridview.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::EQELException;

// Money is a 64-bit count of ten-thousandths, which ends near 9.22e14, so the bound lies just
// inside it. Infinity and NaN fail the first test.
bool GzFitsMoney(double value) { return std::isfinite(value) && std::fabs(value) < 9.2e14; }

namespace {

constexpr const char* kGzIndexName = "GzIndex";
constexpr platform::TColor kGzDataCellColor = 0xFFFFFF;

// Types 7 and 8 are both shown with two decimals, but the summing queries below gather type 8 and
// not 7.
bool GzIsAmountType(uint8_t dataType) { return dataType == 7 || dataType == 8; }

constexpr int64_t kGzExactCurrency = 1000000000000000;  // 10^15 ten-thousandths

// Two decimals of the amount as it shows (currency rounding: 12.345 gives
// 12.35), as FormatCurr("0.00", ...) writes them: written from the exact
// cents, as every cell of a query is.
std::string GzTwoDecimals(double value) { return GzCentsText(platform::Currency::FromDouble(value)); }

std::string GzAmountText(const platform::Variant& value) {
    // An empty amount shows as nothing here, while FormatValue writes it as 0.00.
    if (value.IsNull()) return {};
    // An amount of fifteen digits at most comes back from its double unchanged.
    if (value.Type() == platform::VarType::Currency) {
        const platform::Currency amount = value.AsCurrency();
        // The limit stands for an amount of 10^11, as the value counts ten-thousandths. Amounts at
        // or beyond it take the way through double below.
        if (amount.Value > -kGzExactCurrency && amount.Value < kGzExactCurrency) return GzCentsText(amount);
    }
    return GzTwoDecimals(value.AsDouble());
}

// A whole number named as a row of something ("BankID"), not an amount.
bool GzIsChoiceNumber(const TFieldItemData& field) {
    const std::string& name = field.FieldName;
    const bool whole = field.DataType == platform::dtInteger || field.DataType == platform::dtSmallInt;
    // The name must be longer than two characters, so a whole number called just "ID" is no
    // choice, while "BankID" is. The field's type counts too: a text field with such a name is not
    // meant.
    return whole && name.size() > 2 && (name.ends_with("ID") || name.ends_with("Id") || name.ends_with("id"));
}

// A value as a person reads it in the result grid: an amount in its format, a
// reference to base data by the row's name (none for 0), a flag as 是 or 否.
std::string GzShownText(const TFieldItemData& field, const platform::Variant& value) {
    if (GzIsAmountType(field.DataType)) return GzAmountText(value);
    if (value.IsNull()) return {};
    if (field.DataType == platform::dtBoolean) return value.AsBoolean() ? "是" : "否";
    // An employee's number standing for a choice without base data to name
    // it (the bank) shows nothing while none is chosen, never a bare 0.
    if (field.RefTableID == 0 && !(field.TableLabel == GzLabelEmployeeInfo && GzIsChoiceNumber(field)))
        return value.AsString();
    // Only references and unnamed employee choices get this far; for both, 0 means nothing is
    // chosen.
    if (value.AsInt64() == 0) return {};
    // A chosen value without base data to name it shows its bare number.
    if (field.RefTableID == 0) return value.AsString();
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    // A field that names no key column is looked up by column 1.
    platform::TK8CacheItem* row =
        context ? context->LookUpBaseData(uint32_t(field.RefTableID), int16_t(field.RefColumnID ? field.RefColumnID : 1),
                                          value)
                : nullptr;
    // Without a context or a matching row the identifier itself is shown, so a dangling reference
    // stays visible.
    if (!row) return value.AsString();
    // A named column goes first, StdName before EnumValue; only a row with neither falls back on
    // the field's own show column, or on column 8 when that is 0.
    for (const char* name : {"StdName", "EnumValue"})
        if (row->IndexOfName(name) >= 0) return row->FieldByName(name).AsString();
    return row->FieldByColumnID(int16_t(field.RefShowColumnID ? field.RefShowColumnID : 8)).AsString();
}

}  // namespace

// ---- the plain query ----------------------------------------------------------------------------

TGzQueryBase::TGzQueryBase() {
    // The scheme calls back through lambdas that hold this, so the query object must stay at its
    // address: the callbacks of a copied scheme would still reach the old object.
    scheme_.OnDefaultSet = [this](TQueryFaSet& s) { DefaultSet(s); };
    scheme_.OnRescueFaSet = [this](TQueryFaSet& s) { RescueFaSet(s); };
    scheme_.Filter().OnCheckFormula = [this](TFormulaBase& f, const std::string& sql, bool& valid) {
        CheckCondiFilterSql(f, sql, valid);
    };
}

TGzQueryBase::~TGzQueryBase() {
    // The grid may live longer than the query. It is released only while it still has this query's
    // listener, so one set by somebody else in the meantime is kept.
    if (grid_ && listener_ && grid_->DataEvent() == listener_) grid_->SetDataEvent(nullptr);
}

void TGzQueryBase::EnsureDefined() {
    // Type and caption are asked for at first use, because a base constructor cannot reach a
    // subclass's definitions. The flag is set last, so a definition that throws is tried again at
    // the next call.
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

// A query class must define its own caption and type; these two fallbacks raise as soon as either
// is asked for.
std::string TGzQueryBase::DefineQueryCaption() { throw EQELException("请定义查询标题"); }

int32_t TGzQueryBase::DefineQueryType() { throw EQELException("请定义查询类型"); }

// Has to run before anything is loaded: the loading methods raise an exception while uiUtil_ is
// null.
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
    // An infoType of -1 stands for the query's own type, here and in SaveQuerySetAs. The name is
    // remembered so that SaveQuerySet can store under it again.
    scheme_.LoadFaAs(name, infoType == -1 ? QueryType() : infoType, user);
}

bool TGzQueryBase::SaveQuerySet() { return SaveQuerySetAs(Data.FaName, -1); }

bool TGzQueryBase::SaveQuerySetAs(const std::string& name, int32_t infoType) {
    // Takes the widths as they now stand in the grid into the scheme before it is stored. The
    // range test is needed because GridColumn dates from the last DrawGridHead and is -1 for a
    // hidden field.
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
    // Entries of the same query type that belong to another category are kept.
    for (const auto& item : store.ItemsOfType(type))
        if (item.IntValue == gzLbID) store.DeleteItem(type, item.Key, item.UserID);
    SaveFaOnClose = false;
}

void TGzQueryBase::CheckCondiFilterSql(TFormulaBase&, const std::string& condition, bool& valid) {
    // No condition at all is valid, and the service is not asked.
    if (platform::Trim(condition).empty()) {
        valid = true;
        return;
    }
    // Comes before the request, since the condition is put into the statement below as text.
    CheckNoSecondStatement(condition);
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzFmCheckJob>(pj::jm_GzFmCheck_Check);
    // The aliases p and e are the ones GzFieldAlias hands out, so a condition written for the
    // queries can be tried here unchanged.
    job.Data.SqlText = fmt::format(
        "select 1 from gz_salarydetail p inner join Gz_emview e on E.Rwid=p.Employeeid where 1=0 and {}", condition);
    if (platform::TK8CacheItem* category = GetCurrGzLb())
        job.Data.GzLbID = category->FieldByColumnID(pj::gzlbRwID).AsInteger();
    request.Execute();
    valid = job.Data.Result;
}

// Writes values for the subtotal, average and total lines. Unlike GzShownText it looks up no
// names, and an amount that is null or cannot be converted becomes 0.00.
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
    // A flag that is null reads as 否.
    if (dataType == 0) return !value.IsNull() && value.AsBoolean() ? "是" : "否";
    return value.IsNull() ? std::string() : value.AsString();
}

void TGzQueryBase::LoadDataSet(const std::string& sql) {
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzQueryJob>(pj::jm_GzQuery_Open);
    job.Data.SqlText = sql;
    // The request runs before ds_ is touched, so when the service fails the previous result is
    // still there.
    request.Execute();
    ds_.Close();
    // Aggregates and index were defined by TAggQuery on the fields of the previous result, so they
    // go before the field definitions do.
    ds_.ClearAggregates();
    ds_.AggregatesActive = false;
    ds_.SetIndexName("");
    ds_.ClearIndexDefs();
    ds_.ClearFieldDefs();
    // Without a record set ds_ stays closed, and ShowResult then treats the result as empty.
    if (job.RecordSet()) platform::LoadRecordSet(ds_, *job.RecordSet());
}

void TGzQueryBase::LoadBuiltSql() {
    if (!uiUtil_) throw EQELException("尚未指定UIUtil (K8_Util_GzQueryComm)");
    // Must come before BuildSql: subclasses set here which fields are grouped and which are
    // gathered, and the SQL text is made from that.
    BeforeBuildSql();
    const std::string sql = BuildSql();
    // An empty statement sends nothing and leaves the dataset as it was.
    if (platform::Trim(sql).empty()) return;
    LoadDataSet(DefineReplaceSysFunc() ? pj::ReplaceSysTemFunc(sql, GetCurrGzLb()) : sql);
}

void TGzQueryBase::LoadInfo() {
    LoadBuiltSql();
    SetFieldDsIndex();
}

// In this code 2 selects the SQL Server wording (isnull, +) and every other value the Oracle
// wording (nvl, ||); without a context it is the latter.
int TGzQueryBase::SqlType() const { return context_ ? context_->GetSqlType() : 1; }

TSelFieldItem* TGzQueryBase::AddSchemeField(TQueryFaSet& scheme, const std::string& name, TSelState state,
                                            bool visible) {
    TSelFieldItem* item = nullptr;
    if (TFieldCollection* fields = GetUnionFieldCollection())
        if (TFieldItem* field = fields->FieldByName(name)) item = scheme.SelFields().AddField(field);
    if (!item) {
        // A column no field collection offers: a pay-off column when the pay-off rows have it.
        if (scheme.SelFields().FieldByName(name)) return nullptr;
        // A name found in the salary detail table takes type and caption from there. Any other
        // becomes an employee field of type 10 with its name as caption.
        const auto* column = platform::TableLabelByID(pj::tbl_Gz_SalaryDetail).FindColumnLabelByName(name);
        item = &scheme.SelFields().NewSelField(column ? GzLabelSalaryDetail : GzLabelEmployeeInfo, name, visible, false,
                                               column ? uint8_t(column->DataType()) : 10,
                                               column ? column->Caption() : name);
    }
    // The alias ties the field to the result: SetFieldDsIndex looks the column up by it, and the
    // SQL builders name the column the same way.
    item->Sel.Alias = name;
    item->Sel.State = state;
    item->Sel.Visible = visible;
    return item;
}

// Links each field to its column in the dataset and has to run again after every load. A closed
// dataset gives -1 for every field; a visible field without a column is reported by AppendRow.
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

// Runs a block of grid writing with the listener taken off, so that the program's own writes do
// not reach it as cell events. On both ways out the update is ended and the listener put back; an
// exception goes on to the caller, which Refresh relies on.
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
        // The fixed rows and columns drop to 0 before the counts change and are set again
        // afterwards, so a count is never below the fixed part.
        grid.SetFixedRows(0);
        grid.SetFixedCols(0);
        // Two columns lead every grid: column 0, hidden, carries the row tags, and column 1 the
        // row number. Five fields ask for 7 columns; if two of them are hidden, the last step cuts
        // the grid to 5.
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
                // Other methods take a GridColumn below 0 to mean that the field is not shown, so
                // an old number must not stay.
                field.Sel.GridColumn = -1;
                continue;
            }
            grid.SetCells(col, GzHeadRow, field.Data.Caption);
            // The cell keeps a plain pointer into the scheme's fields. It holds only as long as
            // those do, so a changed scheme needs its heading drawn again.
            grid.CellObject(col, GzHeadRow) = static_cast<TSelFieldItem*>(&field);
            grid.Columns(col).Width = field.Sel.Width;
            field.Sel.GridColumn = col++;
        }
        grid.SetColCount(std::max(col, 3));
    });
}

int TGzQueryBase::DataRowCount() const {
    int n = 0;
    // Counts by tag, because subtotal, average and total lines lie among the data rows with tags
    // of their own.
    for (int r = GzFirstDataRow; r < grid_->RowCount(); ++r) n += grid_->CellTag(0, r) == GzDataRowTag ? 1 : 0;
    return n;
}

void TGzQueryBase::ShowResult() {
    // Raises for a missing grid before BeforeShowResult changes any state.
    CheckGrid();
    BeforeShowResult();
    int row = GzFirstDataRow;
    WriteGrid([&](platform::TK8GridView& grid) {
        grid.UnmergeCells({0, GzFirstDataRow, grid.ColCount() - 1, std::max(GzFirstDataRow, grid.RowCount() - 1)});
        // Cutting down to the heading first throws away the old data rows; the grid then grows to
        // its new size.
        grid.SetRowCount(GzFirstDataRow);
        grid.TailRowCount = 0;
        rowBookmarks_.clear();
        const int count = ds_.Active() ? ds_.RecordCount() : 0;
        // At least one row stays below the heading: no records give 3 rows, five records give 7.
        // An aggregate line over an empty result uses that spare row.
        grid.SetRowCount(std::max(3, count + 2));
        // The hook after each row runs while the cursor is still on that record, which the group
        // checks and sums of TAggQuery need. Both hooks and AppendRow move row on to the next free
        // grid row.
        if (ds_.Active())
            for (ds_.First(); !ds_.Eof(); ds_.Next()) {
                AppendRow(row);
                DoAfterAppendRow(row);
            }
        DoAfterAppendAllRows(row);
        AfterShowResult(row);
        // The plain colour goes on before SetGridProp, because TGzPayOffMng greys its read-only
        // cells there; the other order would wipe the grey out.
        for (int r = GzFirstDataRow; r < grid.RowCount(); ++r)
            for (int c = 2; c < grid.ColCount(); ++c) grid.PutCellColor(c, r, kGzDataCellColor);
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
        // A shown field that the result lacks is an error and no blank column. Refresh catches it
        // and goes back to the default scheme.
        if (field.Sel.ResultIndex < 0)
            throw EQELException(fmt::format("查询结果中没有字段[{}]。", field.Data.Caption));
        const platform::Variant value = ds_.Fields(field.Sel.ResultIndex).Value();
        // The grid is being written (no listener): the text goes in as it is.
        grid.PutText(field.Sel.GridColumn, row, GzShownText(field.Data, value));
    }
    grid.PutCellTag(0, row, GzDataRowTag);
    // The cell keeps an int that indexes rowBookmarks_: grid row 5 stores 4 and shows the number
    // 4. BuildSaveBatch reads it back as exactly an int, so the type must not change.
    grid.CellObject(0, row) = row - 1;
    if (rowBookmarks_.size() <= size_t(row - 1)) rowBookmarks_.resize(size_t(row));
    // The bookmark belongs to the record under the cursor and leads from the grid row back to it,
    // even when aggregate lines lie in between.
    rowBookmarks_[size_t(row - 1)] = ds_.GetBookmark();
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
        // Types 4 and 5 are whole numbers, 7 and 8 amounts and 6 a date.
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
    // ColCount includes the two leading columns, so nothing is frozen until at least three fields
    // are shown.
    if (grid_ && grid_->RowCount() > 2 && grid_->ColCount() > 4) grid_->FrozenCol = 4;
}

void TGzQueryBase::Refresh() {
    // Any standard exception leads to the second attempt, a failed request as well as a field the
    // result lacks. The second attempt is not guarded, so its error reaches the caller, and
    // scheme_ is then already the default one.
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
    // The filter works on the rows already loaded, without a new request. ShowResult writes the
    // grid anew, and in an aggregate query that sums the filtered rows.
    ds_.SetFilter(text);
    ds_.SetFiltered(true);
    ShowResult();
}

// ---- the aggregate query ------------------------------------------------------------------------

void TAggQuery::LoadInfo() { LoadBuiltSql(); }

void TAggQuery::BeforeShowResult() {
    // The LoadInfo of this class does not link the fields, so it happens here, before aggColumns_
    // and sumFields_ are built from them.
    SetFieldDsIndex();
    LastAggRow = GzHeadRow;
    // The depth is held between 0 and the number of grouped fields; at 0 only the grand total is
    // left.
    GroupDepth = std::max(0, std::min(GroupDepth, GetSelFields().GetGroupFieldCount()));
    aggColumns_.clear();
    sumFields_.clear();
    sums_.clear();
    summed_.clear();
    if (!ds_.Active()) return;
    // Aggregates are switched off while they and the index they depend on are being replaced.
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
    // Grouped fields that are not order fields follow them in the index, so that equal groups lie
    // together. Ordering by B descending with A and B grouped gives the fields "B;A" and the
    // descending list "B".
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
        // Each gathered field gets one aggregate for each level from 0 to GroupDepth, side by
        // side, so aggregate a belongs to level a % (GroupDepth + 1). With depth 2 the second
        // field has numbers 3, 4 and 5. The sums and the line writers count on this layout.
        for (int level = 0; level <= GroupDepth; ++level) {
            ds_.AddAggregate(fmt::format("Sum({})", field.GetAliasName()), kGzIndexName, level);
            aggColumns_.push_back(i);
        }
        // One entry for each gathered field and not for each level; it is negative when the result
        // lacks the column, and AddToGroupSums then skips it.
        sumFields_.push_back(ds_.FindField(field.GetAliasName()));
    }
    sums_.assign(aggColumns_.size(), platform::Currency());
    summed_.assign(aggColumns_.size(), 0);
    // The index must be active before ShowResult walks the records: they then come in group order,
    // and IsLastOfGroup can tell where a group ends.
    ds_.SetIndexName(kGzIndexName);
    ds_.AggregatesActive = true;
}

// Adds the current record to its sums at every level at once, the grand total included. With depth
// 1 there are two levels, so the second gathered field (p = 1) adds to the sums 2 and 3.
void TAggQuery::AddToGroupSums() {
    const size_t levels = size_t(GroupDepth) + 1;
    for (size_t p = 0; p < sumFields_.size(); ++p) {
        if (sumFields_[p] < 0) continue;
        const platform::Variant value = ds_.Fields(sumFields_[p]).Value();
        // Nulls are passed over without setting summed_, so a group of nothing but nulls has no
        // sum, which is different from a sum of 0.
        if (value.IsNull()) continue;
        const platform::Currency amount = value.AsCurrency();
        for (size_t a = p * levels; a < (p + 1) * levels && a < sums_.size(); ++a) {
            sums_[a] += amount;
            summed_[a] = 1;
        }
    }
}

void TAggQuery::ResetGroupSums(int level) {
    // Steps from field to field within one level: with depth 1, level 1 clears the sums 1, 3, 5
    // and so on and leaves the grand totals at 0, 2, 4.
    for (size_t a = size_t(level); a < sums_.size(); a += size_t(GroupDepth) + 1) {
        sums_[a] = platform::Currency();
        summed_[a] = 0;
    }
}

platform::Variant TAggQuery::GroupSum(int a) const {
    // The empty Variant stands for no sum; FormatValue then writes 0.00 for an amount.
    if (a < 0 || size_t(a) >= sums_.size() || !summed_[size_t(a)]) return {};
    return platform::Variant(sums_[size_t(a)]);
}

void TAggQuery::DoAfterAppendRow(int& row) {
    AddToGroupSums();
    // Goes from the innermost level outwards, because the end of an outer group also ends the
    // groups inside it, and their subtotals belong above the outer one.
    for (int level = GroupDepth; level >= 1; --level) {
        if (!ds_.IsLastOfGroup(level)) continue;
        if (SubTotalRows || AvgRows) {
            // Merging comes first, while row is still the line just below the group's last row;
            // the appended lines move it on.
            MergeLevel(row, level);
            AppendAggregateRow(row, level);
            if (AvgRows) AppendAvgRow(row, level);
        }
        // The reset does not depend on whether subtotal lines are shown, and level 0 is never
        // reset here, so the grand total keeps growing to the last record.
        ResetGroupSums(level);
    }
}

// Runs after the last record, so the level 0 sums hold all rows by now.
void TAggQuery::AfterShowResult(int& row) {
    AppendAggregateRow(row, 0);
    if (AvgRows) AppendAvgRow(row, 0);
}

namespace {

// A grid row at row for an aggregate line: the empty row left for it when
// there is one (an empty result), else a row put in.
void GzAddAggGridRow(platform::TK8GridView& grid, int row, int dataRowsLeft) {
    // ShowResult sized the grid for the records alone. With five records in rows 2 to 6 (RowCount
    // 7), a subtotal due at row 5 finds 7 - 5 = 2 rows for the 2 records still to come, so a row
    // is put in. Over an empty result 1 row stands against 0 records, and the spare row is used.
    if (row >= grid.RowCount())
        grid.SetRowCount(row + 1);
    else if (grid.RowCount() - row <= dataRowsLeft)
        grid.InsertRows(row, 1);
}

// Data rows still to come below the cursor.
int GzRowsLeft(platform::TClientDataSet& ds) {
    if (!ds.Active() || ds.Eof()) return 0;
    // RecNo counts from 1: on the third of five records, two are left.
    return ds.RecordCount() - ds.RecNo();
}

}  // namespace

void TAggQuery::AppendAggregateRow(int& row, int level) {
    // Without a gathered field there is nothing to sum, and no line is written.
    if (ds_.AggregateCount() == 0) return;
    platform::TK8GridView& grid = CheckGrid();
    GzAddAggGridRow(grid, row, GzRowsLeft(ds_));
    // The tag tells the kinds of line apart later: the level for a subtotal, 0 for the grand total
    // and the negative level for an average.
    grid.PutCellTag(0, row, level);
    grid.CellObject(0, row).reset();
    for (int a = 0; a < ds_.AggregateCount(); ++a) {
        if (a % (GroupDepth + 1) != level) continue;  // the aggregates of that level
        const TSelFieldItem& field = GetSelFields().GetSelField(aggColumns_[size_t(a)]);
        if (!field.Sel.Visible || field.Sel.GridColumn < 0) continue;
        grid.SetCells(field.Sel.GridColumn, row, FormatValue(GroupSum(a), field.Data.DataType));
    }
    // A subtotal shows the number of rows since the last aggregate line: with LastAggRow at 1 and
    // data in rows 2 to 4, the line in row 5 gives 5 - 1 - 1 = 3. The grand total counts the
    // tagged data rows.
    if (level > 0)
        grid.SetCells(1, row, fmt::format("小计[{}]", row - LastAggRow - 1));
    else
        grid.SetCells(1, row, fmt::format("总计[{}]", DataRowCount()));
    WriteGroupValues(row, level);
    SetRowProp(row, level);
    // Only the grand total counts as a tail row, and only when there are data rows; AppendAvgRow
    // raises the number to 2.
    grid.TailRowCount = level > 0 ? 0 : (DataRowCount() > 0 ? 1 : 0);
    // When an average line follows, LastAggRow is left alone, since that line has to count from
    // the same starting row.
    if (!AvgRows) LastAggRow = row;
    ++row;
}

void TAggQuery::AppendAvgRow(int& row, int level) {
    platform::TK8GridView& grid = CheckGrid();
    GzAddAggGridRow(grid, row, GzRowsLeft(ds_));
    grid.PutCellTag(0, row, -level);
    grid.CellObject(0, row).reset();
    // Two is taken off because the subtotal line lies in between: data in rows 2 to 4, the
    // subtotal in row 5 and the average in row 6 give 6 - 1 - 2 = 3.
    const int count = level > 0 ? row - LastAggRow - 2 : (ds_.Active() ? ds_.RecordCount() : 0);
    for (int a = 0; a < ds_.AggregateCount(); ++a) {
        if (a % (GroupDepth + 1) != level) continue;
        const TSelFieldItem& field = GetSelFields().GetSelField(aggColumns_[size_t(a)]);
        if (!field.Sel.Visible || field.Sel.GridColumn < 0) continue;
        // Amounts of type 8 and the head count are averaged; another gathered column stays blank
        // on this line.
        if (field.Data.DataType != 8 && !platform::SameText(field.Data.FieldName, "EmployeeNum")) continue;
        const platform::Variant sum = GroupSum(a);
        // No rows or no sum gives an average of 0, so there is no division by zero.
        const double value = count > 0 && !sum.IsNull() ? sum.AsDouble() / count : 0;
        grid.SetCells(field.Sel.GridColumn, row, GzTwoDecimals(value));
    }
    grid.SetCells(1, row, fmt::format("平均[{}]", level > 0 ? row - LastAggRow - 2 : DataRowCount()));
    WriteGroupValues(row, level);
    SetRowProp(row, -level);
    if (level == 0 && DataRowCount() > 0) grid.TailRowCount = 2;
    // The next group counts its rows from this line.
    LastAggRow = row;
    ++row;
}

// Reads the record under the cursor. For a subtotal that is the last record of the group, so its
// grouped values are those of the whole group.
std::string TAggQuery::GroupValueText(const TSelFieldItem& field) {
    if (field.Sel.ResultIndex < 0 || !ds_.Active() || ds_.IsEmpty()) return {};
    return FormatValue(ds_.Fields(field.Sel.ResultIndex).Value(), field.Data.DataType);
}

void TAggQuery::WriteGroupValues(int row, int level) {
    if (level <= 0) return;
    int written = 0;
    // Fills the first visible grouped fields, as many as the level has: a level 2 subtotal names
    // two of them. The grand total names none.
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
    // Counts the grouped fields in the order of selection; if the one of this level is hidden, its
    // GridColumn is -1 and nothing is merged.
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
    // Walks up to the last line that closed this level or an outer one; averages carry negative
    // tags, hence abs. Lines of inner levels are passed over. For level 1 with data in rows 2, 3
    // and 5 and level 2 subtotals in rows 4 and 6, a call at row 7 merges rows 2 to 6.
    for (int r = row - 1; r >= GzFirstDataRow; --r) {
        const int tag = grid_->CellTag(0, r);
        if (tag != GzDataRowTag && tag != 0 && std::abs(tag) <= level) {
            top = r;
            break;
        }
    }
    // A group of one row has nothing to merge.
    if (row - 1 > top + 1) grid_->MergeCells({column, top + 1, column, row - 1});
}

// ---- the payroll queries ------------------------------------------------------------------------

namespace {

constexpr int32_t kGzLabelDepartment = 66050;

std::string GzJoin(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

// With no entries even the words "order by" are left out, since SQL does not accept them alone.
std::string GzOrderList(const std::vector<std::string>& entries) {
    return entries.empty() ? std::string() : " order by " + GzJoin(entries, ",");
}

std::string GzDescSuffix(const TOrderField& field) { return field.Order.Descending ? " Desc" : ""; }

}  // namespace

// The letters must agree with the aliases in the SQL templates below: E for Gz_EmView, B for jc_bm
// in the department summary, and P for the salary rows and every field of another label.
std::string GzFieldAlias(const TFieldItem& field) {
    if (field.Data.TableLabel == GzLabelEmployeeInfo) return "E";
    if (field.Data.TableLabel == kGzLabelDepartment) return "B";
    return "P";
}

// Nulls come back as 0. For type 2, alias E and the name EmployeeCode the text is
// "isnull(E.EmployeeCode,0) as EmployeeCode "; the name after "as" is what SetFieldDsIndex looks
// for.
std::string GzPlainColumn(int sqlType, const std::string& alias, const std::string& name) {
    return platform::Format(sqlType == 2 ? "isnull(%0:s.%1:s,0) as %1:s " : "nvl(%0:s.%1:s,0) as %1:s ", {alias, name});
}

// The null test sits inside the sum, so a group of nulls gives 0 and not null.
std::string GzSumColumn(int sqlType, const std::string& alias, const std::string& name) {
    return platform::Format(sqlType == 2 ? "sum(isnull(%0:s.%1:s,0)) as %1:s" : "sum(nvl(%0:s.%1:s,0)) as %1:s",
                            {alias, name});
}

// ---- the custom summary and its kin

void TGzCollectQuery::DefaultSet(TQueryFaSet& scheme) {
    scheme.SelFields().Clear();
    scheme.OrderFields().Clear();
    AddSchemeField(scheme, "EmployeeCode", ssGrouped);
    AddSchemeField(scheme, "EmployeeName", ssGrouped);
    AddSchemeField(scheme, "SumOfRealPayOff", ssGathered);
    scheme.Data.Key = GzLbID;
}

void TGzCollectQuery::BeforeBuildSql() {
    // The states are set anew before every build, whatever the stored scheme says. Among the
    // salary fields type 8 is summed; among the others only EmployeeNum is. Everything else is
    // grouped, as SQL wants for each column that is not summed.
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        TSelFieldItem& field = GetSelFields().GetSelField(i);
        if (field.Data.TableLabel == GzLabelSalaryDetail) {
            field.Data.CanEdit = !field.Data.Locked;
            field.Sel.State = field.Data.DataType == 8 ? ssGathered : ssGrouped;
        } else {
            field.Sel.State = platform::SameText(field.Data.FieldName, "EmployeeNum") ? ssGathered : ssGrouped;
        }
    }
}

std::string TGzCollectQuery::GroupedColumn(const TSelFieldItem& field) {
    return GzPlainColumn(SqlType(), GzFieldAlias(field), field.Data.FieldName);
}

// Names the bare column, while GroupedColumn wraps the same one in isnull or nvl. Databases accept
// that, since the expression depends only on the grouped column; the two methods must therefore
// always name the same one.
std::string TGzCollectQuery::GroupByEntry(const TSelFieldItem& field) {
    return platform::Format(" %0:s.%1:s ", {GzFieldAlias(field), field.Data.FieldName});
}

std::string TGzCollectQuery::OrderEntry(const TOrderField& field) {
    return GzFieldAlias(field) + "." + field.Data.FieldName + GzDescSuffix(field);
}

// The numbers in the placeholders are positions in the argument list of BuildSql: 0 columns, 1
// grouping, 2 condition, 3 order, 4 category. A subclass's template has to keep to them.
std::string TGzCollectQuery::SqlTemplate() const {
    return " Select %0:s from Gz_SalaryDetail p inner join Gz_EmView E on p.Employeeid=E.RwID  where p.GzLbId=%4:d "
           "%2:s  %1:s %3:s";
}

// The brackets keep an "or" in the user's filter from reaching past the fixed part: "a=1 or b=2"
// with "p.gzyear=5" gives " and ((a=1 or b=2 ) and p.gzyear=5)". With neither part the result is
// empty, and the template stands without it.
std::string TGzCollectQuery::BuildCondition() {
    const std::string filter = platform::Trim(GetFilter().GetSqlStr());
    const std::string fixed = DefaultCondition();
    std::string condition = filter;
    if (!filter.empty() && !fixed.empty())
        condition = "(" + filter + " ) and " + fixed;
    else if (filter.empty())
        condition = fixed;
    return condition.empty() ? std::string() : " and (" + condition + ")";
}

std::string TGzCollectQuery::BuildOrder() {
    std::vector<std::string> entries;
    for (int i = 0; i < GetOrderFields().Count(); ++i) entries.push_back(OrderEntry(GetOrderFields().GetOrderField(i)));
    return GzOrderList(entries);
}

std::string TGzCollectQuery::BuildSql() {
    std::vector<std::string> columns, groupBy;
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        const TSelFieldItem& field = GetSelFields().GetSelField(i);
        // A gathered field is only summed; each other field goes into the column list and into the
        // grouping as well.
        if (field.Sel.State == ssGathered) {
            columns.push_back(GzSumColumn(SqlType(), GzFieldAlias(field), field.Data.FieldName));
        } else {
            columns.push_back(GroupedColumn(field));
            groupBy.push_back(GroupByEntry(field));
        }
    }
    const std::string group = groupBy.empty() ? std::string() : " Group By " + GzJoin(groupBy, ",");
    return platform::Format(SqlTemplate(), {GzJoin(columns, ","), group, BuildCondition(), BuildOrder(), GzLbID});
}

std::string TGzMonthCollectQuery::DefaultCondition() {
    return platform::Format(" p.gzyear=%d and p.gzperiod=%d", {GzYear, GzPeriod});
}

// Department code and name come from the joined table bm and not from the salary rows. This
// method, GroupByEntry and OrderEntry must treat the same two names alike, or the statement would
// group by one column and select another.
std::string TGzMonthCollectQuery::GroupedColumn(const TSelFieldItem& field) {
    const bool server = SqlType() == 2;
    if (platform::SameText(field.Data.FieldName, "DepartMentCode"))
        return server ? " isnull(bm.stdcode,0) as DepartMentCode " : " nvl(bm.stdcode,0) as DepartMentCode ";
    if (platform::SameText(field.Data.FieldName, "DepartMentName"))
        return server ? " isnull(bm.stdname,0) as DepartMentName " : " nvl(bm.stdname,0) as DepartMentName ";
    return TGzCollectQuery::GroupedColumn(field);
}

std::string TGzMonthCollectQuery::GroupByEntry(const TSelFieldItem& field) {
    if (platform::SameText(field.Data.FieldName, "DepartMentCode")) return " bm.Stdcode ";
    if (platform::SameText(field.Data.FieldName, "DepartMentName")) return " bm.StdName ";
    return TGzCollectQuery::GroupByEntry(field);
}

std::string TGzMonthCollectQuery::OrderEntry(const TOrderField& field) {
    if (platform::SameText(field.Data.FieldName, "DepartMentCode")) return " bm.Stdcode " + GzDescSuffix(field);
    if (platform::SameText(field.Data.FieldName, "DepartMentName")) return " bm.StdName " + GzDescSuffix(field);
    return TGzCollectQuery::OrderEntry(field);
}

std::string TGzMonthCollectQuery::SqlTemplate() const {
    // The left join keeps salary rows whose BMid matches no department; an inner join would drop
    // their amounts from the sums.
    return " Select %0:s from Gz_SalaryDetail p inner join Gz_EmView E on p.Employeeid=E.RwID   left join jc_bm bm on "
           "P.BMid = bm.rwid where p.GzLbId=%4:d %2:s  %1:s %3:s";
}

// The period is left open, so every pay-off of the year goes into the sums.
std::string TGzYearCollectQuery::DefaultCondition() { return platform::Format(" p.gzyear=%d ", {GzYear}); }

// ---- the income-tax assistant

void TGzTaxAsstQuery::DefaultSet(TQueryFaSet& scheme) {
    scheme.SelFields().Clear();
    scheme.OrderFields().Clear();
    struct Column {
        const char* Name;
        const char* Caption;
        uint8_t Type;
        TSelState State;
    };
    // TaxRate has an amount type but is grouped, because adding up rates would mean nothing.
    static constexpr Column kColumns[] = {
        {"EmployeeName", "员工姓名", 10, ssGrouped},       {"IDCardNum", "身份证", 10, ssGrouped},
        {"XmTitle", "所得项目", 10, ssGrouped},            {"PfPeriod", "所得时间", 10, ssGrouped},
        {"sumofShouldpayoff", "收入总额", 8, ssGathered},  {"DkMoney", "费用总额", 8, ssGathered},
        {"ShouldTaxIncome", "应纳税所得额", 8, ssGathered}, {"TaxRate", "税率(%)", 8, ssGrouped},
        {"Tax", "应交税金", 8, ssGathered},
    };
    for (const Column& c : kColumns)
        scheme.SelFields().NewSelField(GzLabelSalaryDetail, c.Name, true, true, c.Type, c.Caption).Sel.State = c.State;
    scheme.Data.Key = GzLbID;
}

std::string TGzTaxAsstQuery::BuildSql() {
    // The whole view is read for one category, year and period; the chosen fields only decide
    // which of its columns are shown.
    return platform::Format(" select * from gz_taxInfoView  where Gzlbid=%0:d and GzYear=%1:d  and GzPeriod=%2:d ",
                            {GzLbID, GzYear, GzPeriod});
}

namespace {

// A rate stored as a fraction, shown in per cent with two decimals (0 when empty).
std::string GzRatePercent(const platform::Variant& value) {
    // A stored 0.03 shows as 3.00.
    return GzTwoDecimals(value.IsNull() ? 0.0 : value.AsDouble() * 100);
}

}  // namespace

void TGzTaxAsstQuery::AppendRow(int& row) {
    TAggQuery::AppendRow(row);
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        const TSelFieldItem& field = GetSelFields().GetSelField(i);
        if (field.Sel.GridColumn < 0 || field.Sel.ResultIndex < 0 || !platform::SameText(field.GetAliasName(), "TaxRate"))
            continue;
        // The base has already written the raw fraction and moved row on, so the cell to overwrite
        // is in row - 1. The cursor is still on the same record.
        grid_->SetCells(field.Sel.GridColumn, row - 1, GzRatePercent(ds_.Fields(field.Sel.ResultIndex).Value()));
    }
}

std::string TGzTaxAsstQuery::GroupValueText(const TSelFieldItem& field) {
    // Group lines go through this method and not through AppendRow, so without it they would show
    // the rate as a fraction.
    if (platform::SameText(field.GetAliasName(), "TaxRate") && field.Sel.ResultIndex >= 0 && !ds_.IsEmpty())
        return GzRatePercent(ds_.Fields(field.Sel.ResultIndex).Value());
    return TAggQuery::GroupValueText(field);
}

// ---- the department summary

void TGzBmCollectQuery::SetUiUtil(platform::TQELFilterParticipant* util) {
    TGzCollectQuery::SetUiUtil(util);
    // Earlier bounds are thrown away, and the range becomes the category's current period alone.
    // Other conditions therefore have to be set after this call.
    Condi = TGzBmCollectCondi{};
    if (platform::TK8CacheItem* category = GetCurrGzLb()) {
        Condi.StartYear = Condi.EndYear = category->FieldByColumnID(pj::gzlbGzYear).AsInteger();
        Condi.StartPeriod = Condi.EndPeriod = category->FieldByColumnID(pj::gzlbGzPeriod).AsInteger();
    }
}

void TGzBmCollectQuery::DefaultSet(TQueryFaSet& scheme) {
    scheme.SelFields().Clear();
    scheme.OrderFields().Clear();
    // The two department fields are marked as fixed; BeforeBuildSql insists that both are there.
    for (auto [name, caption] : {std::pair{"StdCode", "部门代码"}, std::pair{"StdName", "部门名称"}}) {
        auto& field = scheme.SelFields().NewSelField(kGzLabelDepartment, name, true, true, 10, caption);
        field.Data.TableName = "JC_BM";
        field.Sel.State = ssGrouped;
        field.Sel.Fixed = true;
    }
    AddSchemeField(scheme, "SumOfRealPayOff", ssGathered);
    scheme.Data.Key = GzLbID;
}

void TGzBmCollectQuery::BeforeBuildSql() {
    TSelFieldCollection& fields = GetSelFields();
    // The summary needs both department fields and at least one more to show; a scheme without
    // them is replaced by the default one before the states are set.
    if (fields.Count() <= 2 || !fields.FieldByName("Stdcode") || !fields.FieldByName("StdName")) scheme_.DefaultSet();
    TGzCollectQuery::BeforeBuildSql();
}

std::string TGzBmCollectQuery::BuildSql() {
    const bool oracle = SqlType() != 2;
    // The doubled sign becomes a single % when platform::Format has run. The comparison then takes
    // in a department and all those whose code begins with its code.
    const std::string like = oracle ? "||'%%'" : "+'%%'";
    std::string columns;
    std::vector<std::string> groupBy;
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        const TSelFieldItem& field = GetSelFields().GetSelField(i);
        const std::string alias = GzFieldAlias(field);
        if (field.Sel.State == ssGrouped) {
            columns += "," + GzPlainColumn(SqlType(), alias, field.Data.FieldName);
            groupBy.push_back(platform::Format(" %0:s.%1:s ", {alias, field.Data.FieldName}));
        } else if (platform::SameText(field.Data.FieldName, "EmployeeNum")) {
            // The head count is a subquery of its own and not a sum. It counts the salary rows of
            // the department and those below it, so an employee with two pay-offs in the range
            // counts twice. Within one year the periods bound it; across years it takes the first
            // year from its start period, the last year up to its end period and the years between
            // in full.
            columns += "," + platform::Format(
                " (select Count(*) from gz_salarydetail detail \r\n  inner join jc_bm BMDetail  on "
                "detail.bmid=BMDetail.rwid \r\n  inner join jc_bm BMLb on BMDetail.stdcode like BMLb.Stdcode" + like +
                    "\r\n  where BMLb.stdcode = b.stdcode and \r\n  ((%0:d=%1:d and detail.GzYear=%1:d and "
                    "detail.GzPeriod>=%2:d and detail.GzPeriod<=%3:d ) or \r\n  ((%0:d <> %1:d) and ((Detail.GzYear >%0:d "
                    "and Detail.GZYear < %1:d) or (Detail.GZYear =%0:d and Detail.GZPeriod>=%2:d) or (Detail.GZYear =%1:d "
                    "and Detail.GZPeriod<=%3:d)) )) \r\n and detail.gzlbid=%4:d ) as EmployeeNum ",
                {Condi.StartYear, Condi.EndYear, Condi.StartPeriod, Condi.EndPeriod, GzLbID});
        } else {
            columns += "," + GzSumColumn(SqlType(), alias, field.Data.FieldName);
        }
    }
    // The statement always selects B.PrntCode, so it must be in the grouping even when no field is
    // grouped.
    const std::string group =
        groupBy.empty() ? std::string(" Group By B.prntCode") : " Group By B.prntCode, " + GzJoin(groupBy, ",");
    std::string condition;
    if (const std::string filter = platform::Trim(GetFilter().GetSqlStr()); !filter.empty())
        condition = " and (" + filter + ")";
    // Both bounds are inclusive, compare the codes as text and may be left out one by one.
    if (!Condi.StartBmCode.empty()) condition += " and B.StdCode >=" + platform::QuotedStr(Condi.StartBmCode);
    if (!Condi.EndBmCode.empty()) condition += " and B.StdCode <=" + platform::QuotedStr(Condi.EndBmCode);
    std::string level;
    // DetailOnly wins over a chosen level. A detail department has a negative level, hence abs in
    // the other case. The name is quoted because LEVEL is a reserved word in Oracle.
    if (Condi.DetailOnly)
        level = R"( where b."LEVEL" <0 )";
    else if (Condi.BmLevel != 0)
        level = platform::Format(R"( where abs(b."LEVEL") =%d)", {Condi.BmLevel});

    // The text of one year (year and period bounds) in the SQL Server form;
    // the others are made from it.
    std::string text =
        " select 1 as a %0:s ,B.PrntCode from    jc_bm b      inner join  \t (select      p.*,b.prn"
        "tcode    from gz_salarydetail p      inner join jc_bm b on p.bmid=b.rwid                  "
        "and p.Gzyear>=%1:d and p.GzYear<=%2:d                   and p.GzPeriod>=%3:d and p.GzPerio"
        "d<=%4:d                   and p.gzlbid=%5:d      inner join gz_emview E on p.employeeid=e."
        "Rwid       where 1=1 %6:s   ) as p   on p.prntcode like b.prntcode+'%%'   left outer join "
        "   Gz_Emview as E  on p.EmployeeID=e.Rwid   %7:s    %8:s    %9:s ";
    // Plain bounds on year and period fail across years: from year 1 period 11 to year 2 period 2
    // they would ask for a period of at least 11 and at most 2. The replacement searches for the
    // exact text with its run of blanks; if the two drift apart, nothing is replaced and no error
    // shows.
    const bool sameYear = Condi.StartYear == Condi.EndYear;
    if (!sameYear)
        text = platform::StringReplace(
            text, "p.Gzyear>=%1:d and p.GzYear<=%2:d                   and p.GzPeriod>=%3:d and p.GzPeriod<=%4:d",
            "((p.Gzyear=%1:d and p.GzPeriod>=%3:d )                  Or (p.GzYear=%2:d and p.GzPeriod<=%4:d )      "
            "            or (P.GzYear>%1:d and P.GzYear<%2:d))",
            platform::rfReplaceAll);
    // Oracle takes no "as" before a table alias and joins texts with ||. These replacements also
    // depend on the exact spelling of the text above.
    if (oracle) {
        text = platform::StringReplace(text, ") as p ", ")  p ", platform::rfReplaceAll);
        text = platform::StringReplace(text, "Gz_Emview as E", "Gz_Emview  E", platform::rfReplaceAll);
        text = platform::StringReplace(text, "b.prntcode+'%%'", sameYear ? "b.prntcode || '%%'" : "b.prntcode||'%%'",
                                       platform::rfReplaceAll);
        if (sameYear) text = platform::StringReplace(text, "gz_emview E", "gz_emview  E", platform::rfReplaceAll);
    }
    std::vector<std::string> order;
    for (int i = 0; i < GetOrderFields().Count(); ++i) {
        const TOrderField& field = GetOrderFields().GetOrderField(i);
        order.push_back(GzFieldAlias(field) + "." + field.Data.FieldName + GzDescSuffix(field));
    }
    // The arguments are taken by position. The columns start with a comma because the text opens
    // with "1 as a". The join on prntcode puts a salary row under each department whose prntcode
    // begins its own, so parents include their children.
    return platform::Format(text, {columns, Condi.StartYear, Condi.EndYear, Condi.StartPeriod, Condi.EndPeriod, GzLbID,
                                   condition, level, group, GzOrderList(order)});
}

void TGzBmCollectQuery::AfterShowResult(int& row) {
    // Departments of every level overlap: a grand total only for one level or the details.
    if (Condi.BmLevel != 0 || Condi.DetailOnly) TGzCollectQuery::AfterShowResult(row);
}

// ---- the pay-off table and the bank list

void TGzPayOffQuery::DefaultSet(TQueryFaSet& scheme) {
    scheme.SelFields().Clear();
    scheme.OrderFields().Clear();
    AddSchemeField(scheme, "EmployeeCode", ssNone);
    AddSchemeField(scheme, "EmployeeName", ssNone);
    // This field is hidden but still part of the scheme, so the query fetches it although the grid
    // gives it no column.
    AddSchemeField(scheme, "BmPrntCode", ssNone, false);
    if (TFieldCollection* pay = GetPfFieldCollection())
        for (int i = 0; i < pay->Count(); ++i)
            if (TSelFieldItem* field = scheme.SelFields().AddField(&pay->GetField(i)))
                field->Data.CanEdit = !field->Data.Locked;
}

// The SQL of this query does not group, so the states are needed only for the lines in the grid.
// They must be set before the base method runs, which builds index and aggregates from them.
void TGzPayOffQuery::BeforeShowResult() {
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        TSelFieldItem& field = GetSelFields().GetSelField(i);
        const bool summed = field.Data.DataType == 8 || platform::SameText(field.Data.FieldName, "EmployeeNum");
        field.Sel.State = summed ? ssGathered : ssGrouped;
    }
    TAggQuery::BeforeShowResult();
}

std::string TGzPayOffQuery::BuildSql() {
    const bool server = SqlType() == 2;
    // Each column brings its own leading comma; the constant "1 as a" in the final statement
    // stands before them, so even an empty list gives valid SQL.
    std::string columns;
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        const TSelFieldItem& field = GetSelFields().GetSelField(i);
        const std::string& name = field.Data.FieldName;
        if (platform::SameText(name, "BmPrntCode"))
            columns += server ? ",isnull(bm.prntcode,0) BmPrntCode " : ",nvl(bm.prntcode,0) BmPrntCode ";
        else if (platform::SameText(name, "DepartMentCode"))
            columns += server ? ",isnull(bm.StdCode,0) as DepartMentCode " : ",nvl(bm.StdCode,0) as DepartMentCode ";
        else if (platform::SameText(name, "DepartMentName"))
            columns += server ? ",isnull(bm.StdName,0) as DepartMentName " : ",nvl(bm.StdName,0) as DepartMentName ";
        else
            columns += "," + platform::Format(server ? "isnull(%0:s.%1:s,0) as %1:s " : " nvl(%0:s.%1:s,0) as %1:s ",
                                              {GzFieldAlias(field), name});
    }
    const std::string filter = platform::Trim(GetFilter().GetSqlStr());
    // Year, period, serial number and category together pick out one pay-off.
    const std::string fixed = platform::Format(" Gzyear=%d and GzPeriod=%d and GzSerialNo=%d and p.GzLbId=%d ",
                                               {GzYear, GzPeriod, GzSerialNo, GzLbID});
    const std::string condition = " and (" + (filter.empty() ? fixed : filter + " and" + fixed) + ")";
    std::vector<std::string> order;
    for (int i = 0; i < GetOrderFields().Count(); ++i) {
        const TOrderField& field = GetOrderFields().GetOrderField(i);
        if (platform::SameText(field.Data.FieldName, "DepartMentCode"))
            order.push_back(" bm.StdCode " + GzDescSuffix(field));
        else if (platform::SameText(field.Data.FieldName, "DepartMentName"))
            order.push_back(" bm.StdName " + GzDescSuffix(field));
        else
            order.push_back(GzFieldAlias(field) + "." + field.Data.FieldName + GzDescSuffix(field));
    }
    return platform::Format(" Select 1 as a %0:s from Gz_SalaryDetail p inner join Gz_EmView E on p.Employeeid=E.RwID "
                            "left join jc_bm bm on p.bmid = bm.rwid  where 1=1 %1:s %2:s",
                            {columns, condition, GzOrderList(order)});
}

void TGzBankAsstQuery::DefaultSet(TQueryFaSet& scheme) {
    scheme.SelFields().Clear();
    scheme.OrderFields().Clear();
    AddSchemeField(scheme, "EmployeeCode", ssNone);
    AddSchemeField(scheme, "EmployeeName", ssNone);
    AddSchemeField(scheme, "BmPrntCode", ssNone, false);
    AddSchemeField(scheme, "BankAccount", ssNone);
    AddSchemeField(scheme, "SumOfShouldPayOff", ssGathered);
}

// ---- the personal ledger

void TGzPersonalSalaryQuery::DefaultSet(TQueryFaSet& scheme) {
    scheme.SelFields().Clear();
    scheme.OrderFields().Clear();
    // The label makes the alias P, so the period is read from the salary rows. The test is needed
    // because AddSchemeField gives nullptr for a field already there.
    if (TSelFieldItem* period = AddSchemeField(scheme, "GzPeriod", ssGrouped)) {
        period->Data.TableLabel = GzLabelSalaryDetail;
        period->Data.DataType = 4;
        period->Data.Caption = "期间";
    }
    AddSchemeField(scheme, "EmployeeCode", ssGrouped);
    AddSchemeField(scheme, "EmployeeName", ssGrouped);
    AddSchemeField(scheme, "SumOfRealPayOff", ssGathered);
    scheme.Data.Key = GzLbID;
}

// Reads one employee's year from Gz_SalarySum, which takes the alias P here, so GzFieldAlias still
// fits. The order is fixed by period.
std::string TGzPersonalSalaryQuery::BuildSql() {
    std::vector<std::string> columns;
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        const TSelFieldItem& field = GetSelFields().GetSelField(i);
        columns.push_back(GzPlainColumn(2, GzFieldAlias(field), field.Data.FieldName));
    }
    return platform::Format(" Select %0:s from Gz_SalarySum p inner join Gz_EmView E on p.Employeeid=E.RwID  where "
                            "P.EmployeeId=%1:d and p.GzLbId=%2:d and P.GzYear=%3:d order by p.GzPeriod ",
                            {GzJoin(columns, ","), EmployeeID, GzLbID, GzYear});
}

// ---- the employee list

void TEmployeeInfoQuery::DefaultSet(TQueryFaSet& scheme) {
    scheme.SelFields().Clear();
    scheme.OrderFields().Clear();
    if (TFieldCollection* employees = GetEmFieldCollection()) scheme.SelFields().AddCollection(*employees);
}

void TEmployeeInfoQuery::LoadInfo() {
    if (!uiUtil_) throw EQELException("尚未指定UIUtil (K8_Util_GzQueryComm)");
    // This list has a job of its own and builds no SQL, so the category must be set beforehand.
    if (GzLbID <= 0) throw EQELException("未指定工资类别");
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGetEmployeeInfoJob>(pj::jm_GetEmployeeInfo_List);
    job.Data.GzLbID = GzLbID;
    job.Data.Flag = Flag;
    request.Execute();
    rows_.Clear();
    ds_.Close();
    ds_.ClearFieldDefs();
    if (job.RecordSet()) {
        // The same records are kept twice: as cache items in rows_ and in ds_, from which the grid
        // is written.
        platform::TableLabelByID(pj::tbl_Gz_EmployeeInfo).LoadCacheItems(*job.RecordSet(), rows_);
        platform::LoadRecordSet(ds_, *job.RecordSet());
    }
    SetFieldDsIndex();
}

void TEmployeeInfoQuery::AppendRow(int& row) {
    TGzQueryBase::AppendRow(row);
    // The base has already moved row on, hence row - 1. The employee's identifier goes into the
    // tag of the number cell, and a result without that column leaves it unset.
    if (const int rwid = ds_.FindField("RwID"); rwid >= 0) grid_->Cell(1, row - 1).Tag = ds_.Fields(rwid).AsInteger();
}

// ---- the pay-off manager ------------------------------------------------------------------------

namespace {

constexpr platform::TColor kGzReadOnlyColor = 0xC0C0C0;

// The amount of an edited cell of an amount column, rounded once from the
// decimal typed to cents ("1.00495" is 1.00, not 1.0050 and then 1.01),
// and (when asked) its money, MoneyOf the amount; raises the message
// exception for a cell that holds no amount.
double GzCellAmount(const TSelFieldItem& field, const std::string& text, int row, platform::Currency* money = nullptr) {
    // Trimmed only when there is a blank (or control character) at either end.
    const bool blanks = !text.empty() && (static_cast<unsigned char>(text.front()) <= ' ' ||
                                          static_cast<unsigned char>(text.back()) <= ' ');
    const std::string trimmedCopy = blanks ? platform::Trim(text) : std::string();
    const std::string& trimmed = blanks ? trimmedCopy : text;
    // Below 10^10: the hundredths of the digits typed are the amount's, and
    // its money holds them exactly.
    if (TGzPlainDecimal plain; GzReadPlainDecimal(trimmed, plain)) {
        // "1.00495" gives 100 cents, and 100 * 100 = 10000 ten-thousandths is exactly 1.00.
        const int64_t cents = GzDecimalUnits(plain, 2);
        if (money) *money = platform::Currency::FromRaw(cents * 100);
        return double(cents) / 100;
    }
    double d = 0;
    // An empty text that gets here counts as 0. The row in the message is row - 1, the number the
    // user sees in the first column.
    if (!trimmed.empty() && !platform::TryStrToFloat(trimmed, d))
        throw EQELException(platform::Format("第%d行[%s]的值“%s”不是有效的数字。", {row - 1, field.Data.Caption, text}));
    // Checked before MoneyOf, since a larger value would not fit the money type.
    if (!GzFitsMoney(d))
        throw EQELException(platform::Format("第%d行[%s]的值“%s”超出金额范围。", {row - 1, field.Data.Caption, text}));
    const double amount = platform::MoneyOf(platform::SimpleRoundTo(d, -2)).ToDouble();
    if (money) *money = platform::MoneyOf(amount);
    return amount;
}

// The value of an edited cell of the column's type (false: a type the
// save leaves out); raises the message exception for a cell that holds no
// value of that type.
bool GzCellValue(const TSelFieldItem& field, const std::string& text, int row, platform::Variant& value) {
    // Never returns a value; the bool type only lets it stand in a return statement.
    auto notANumber = [&]() -> bool {
        throw EQELException(platform::Format("第%d行[%s]的值“%s”不是有效的数字。", {row - 1, field.Data.Caption, text}));
    };
    // Trimmed only when there is a blank (or control character) at either end.
    const bool blanks = !text.empty() && (static_cast<unsigned char>(text.front()) <= ' ' ||
                                          static_cast<unsigned char>(text.back()) <= ' ');
    const std::string trimmedCopy = blanks ? platform::Trim(text) : std::string();
    const std::string& trimmed = blanks ? trimmedCopy : text;
    switch (field.Data.DataType) {
    case 0:
        // Any other text, empty or not, counts as no; a flag raises no exception.
        value = platform::Variant(trimmed == "是" || trimmed == "1" || platform::SameText(trimmed, "true"));
        return true;
    case 4:
    case 5: {
        // An empty cell is saved as 0.
        int n = 0;
        if (!trimmed.empty() && !platform::TryStrToInt(trimmed, n)) return notANumber();
        value = platform::Variant(int32_t(n));
        return true;
    }
    case 7:
    case 8: value = platform::Variant(GzCellAmount(field, text, row)); return true;
    case 6:
    // Dates and texts are taken as typed, with their blanks.
    case 10: value = platform::Variant(text); return true;
    default: return false;
    }
}

}  // namespace

TGzPayOffMng::TGzPayOffMng() {
    // Other schemes in this file keep their category in Key; this one starts with 0.
    scheme_.Data.Key = 0;
    scheme_.Data.Caption = "工资发放";
}

void TGzPayOffMng::SetOwner(platform::IGridDataEvent* owner) {
    SetCellListener(owner);
    // Passes the listener to a grid that is already there; the grid may also be set later.
    if (grid_) grid_->SetDataEvent(owner);
}

void TGzPayOffMng::FillDefaultScheme(TQueryFaSet& scheme) {
    scheme.SelFields().Clear();
    AddSchemeField(scheme, "EmployeeCode", ssNone);
    AddSchemeField(scheme, "EmployeeName", ssNone);
    AddSchemeField(scheme, "BmPrntCode", ssNone, false);
    if (TFieldCollection* pay = GetPfFieldCollection()) scheme.SelFields().AddCollection(*pay);
    // Only salary fields that are not locked become editable; employee fields keep the setting
    // they came with.
    for (int i = 0; i < scheme.SelFields().Count(); ++i) {
        TSelFieldItem& field = scheme.SelFields().GetSelField(i);
        if (field.Data.TableLabel == GzLabelSalaryDetail) field.Data.CanEdit = !field.Data.Locked;
    }
    scheme.OrderFields().Clear();
}

// A stored scheme carries copies of the field descriptions, and this replaces them with the
// current ones by name. Only Data is renewed, so widths, visibility and column numbers in Sel
// stay. A field its collection no longer has keeps its stored copy.
void TGzPayOffMng::RescueFieldInfo() {
    TFieldCollection* employees = GetEmFieldCollection();
    TFieldCollection* pay = GetPfFieldCollection();
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        TSelFieldItem& field = GetSelFields().GetSelField(i);
        TFieldCollection* source = field.Data.TableLabel == GzLabelEmployeeInfo ? employees : pay;
        if (const TFieldItem* fresh = source ? source->FieldByName(field.Data.FieldName) : nullptr) field.Data = fresh->Data;
    }
}

std::string TGzPayOffMng::BuildSql() {
    const bool server = SqlType() == 2;
    std::string columns;
    // Noted so that RwID is not selected a second time when the scheme already has it.
    bool hasRwID = false;
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        const TSelFieldItem& field = GetSelFields().GetSelField(i);
        hasRwID = hasRwID || platform::SameText(field.Data.FieldName, "RwID");
        columns += "," + platform::Format(server ? "isnull(%0:s.%1:s,0) as %1:s " : "nvl(%0:s.%1:s,0) as %1:s ",
                                          {field.Data.TableLabel == GzLabelEmployeeInfo ? "E" : "P",
                                           field.Data.FieldName});
    }
    // The save addresses the rows by their identifier.
    if (!hasRwID) columns += ",p.RwID as Rwid ";
    const std::string filter = platform::Trim(GetFilter().GetSqlStr());
    const std::string fixed =
        platform::Format(" E.isbandh = 0 and Gzyear=%d and GzPeriod=%d and GzSerialNo=%d and p.GzLbId=%d ",
                         {GzYear, GzPeriod, GzSerialNo, GzLbID});
    const std::string condition = " and (" + (filter.empty() ? fixed : filter + " and  " + fixed) + ")";
    std::vector<std::string> order;
    for (int i = 0; i < GetOrderFields().Count(); ++i) {
        const TOrderField& field = GetOrderFields().GetOrderField(i);
        order.push_back(std::string(field.Data.TableLabel == GzLabelEmployeeInfo ? "E" : "P") + "." +
                        field.Data.FieldName + GzDescSuffix(field));
    }
    return platform::Format(
        " Select 1 as a %0:s from Gz_SalaryDetail p inner join Gz_EmView E on p.Employeeid=E.RwID where 1=1 %1:s %2:s",
        {columns, condition, GzOrderList(order)});
}

void TGzPayOffMng::LoadInfo() {
    if (!uiUtil_) throw EQELException("尚未指定UIUtil (K8_Util_GzQueryComm)");
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Load);
    job.Data.GzLbID = GzLbID;
    job.Data.GzYear = GzYear;
    job.Data.GzPeriod = GzPeriod;
    job.Data.GzSerialNo = GzSerialNo;
    // SQL text and pay-off keys go together in one job, and ds_ is replaced only after the request
    // has succeeded.
    job.Data.SqlText = pj::ReplaceSysTemFunc(BuildSql(), GetCurrGzLb());
    request.Execute();
    ds_.Close();
    ds_.ClearFieldDefs();
    if (job.RecordSet()) platform::LoadRecordSet(ds_, *job.RecordSet());
    SetFieldDsIndex();
}

void TGzPayOffMng::SetGridProp() {
    TGzQueryBase::SetGridProp();
    if (!context_) throw EQELException(platform::rightskit::kAuthCertMissing);
    platform::rightskit::TAuthCert& cert = platform::rightskit::GetAuthCert(*context_);
    // Maps the pay items in use, by upper-case field name, to their identifiers, which the rights
    // check below needs.
    auto items = context_->OpenRecordSet(platform::Format(
        " select rwid, FieldName as stdcode,FieldCaption as stdName from gz_fieldset where ISStart = 1 and isvisible =1 "
        " and  gzlbid = %d",
        {GzLbID}));
    std::map<std::string, int32_t> itemIDs;
    for (items->First(); !items->Eof(); items->Next())
        itemIDs[platform::UpperCase(items->Fields(1).AsString())] = items->Fields(0).AsInteger();
    platform::TK8GridView& grid = CheckGrid();
    const platform::TGUID& user = context_->GetCurrUserGUID();
    lockedItems_.clear();
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        const TSelFieldItem& field = GetSelFields().GetSelField(i);
        const int col = field.Sel.GridColumn;
        if (col < 0) continue;
        bool locked = false;
        // A column is locked only if it is a salary column, is listed among the items and the user
        // holds neither right 16 nor right 19 for that item.
        if (platform::SameText(field.Data.TableName, "Gz_Salarydetail"))
            if (auto it = itemIDs.find(platform::UpperCase(field.Data.FieldName)); it != itemIDs.end())
                locked = !cert.HasAnyRight(
                    user, platform::rightskit::CriterionObject("CGZXMGUID", platform::rightskit::WageItemCriterionValue(it->second)),
                    {16, 19});
        if (locked) lockedItems_.push_back(field.Data.Caption);
        // Editable columns without a lock need nothing; the others are set cell by cell, so this
        // has to run after the rows are written.
        if (field.GetCanEdit() && !locked) continue;
        for (int row = GzFirstDataRow; row < grid.RowCount(); ++row) {
            platform::TGridCellProp prop = grid.CellProp(col, row);
            prop.ReadOnly = true;
            // Grey marks a column nobody can edit; one locked by rights alone becomes read-only
            // and is emptied, but keeps its colour.
            if (!field.GetCanEdit()) prop.Color = kGzReadOnlyColor;
            grid.PutCellProp(col, row, prop);
            // Removes the value AppendRow wrote. The cell gets no edited tag, so BuildSaveBatch
            // does not take the blank for an entry.
            if (locked) grid.PutCell(col, row, std::string());
        }
    }
}

std::string TGzSaveBatch::Text(bool server) const {
    std::string text;
    for (const std::string& statement : Statements) {
        // The statements follow in the order of Rows, since each has its own record set of values.
        // Outside SQL Server each one ends with a semicolon.
        text += statement;
        text += server ? "\r\n" : ";\r\n";
    }
    return text;
}

// Collects the edited salary cells into parameterised updates and puts the same values into ds_.
// Nothing is sent here; SaveInfo does that with the returned batch.
TGzSaveBatch TGzPayOffMng::BuildSaveBatch() {
    platform::TK8GridView& grid = CheckGrid();
    // The pay-off columns the grid shows, found once for all rows.
    struct TGzSaveColumn {
        const TSelFieldItem* Field;
        int Col;
        bool Amount;
        bool Kept;  // an amount into a money field of the dataset: its money kept from the batch
    };
    std::vector<TGzSaveColumn> columns;
    for (int i = 0; i < GetSelFields().Count(); ++i) {
        const TSelFieldItem& field = GetSelFields().GetSelField(i);
        // Only salary fields that are both in the result and in the grid can be saved; employee
        // fields and hidden columns never get into a statement.
        if (field.Data.TableLabel == GzLabelSalaryDetail && field.Sel.ResultIndex >= 0 && field.Sel.GridColumn >= 0) {
            const bool amount = GzIsAmountType(field.Data.DataType);
            columns.push_back({&field, field.Sel.GridColumn, amount,
                               amount && ds_.FieldDefs(field.Sel.ResultIndex).DataType == platform::ftCurrency});
        }
    }
    // The edited rows: every cell is proved valid and the batch made first;
    // then the dataset takes the rows' values: the money of the amounts as
    // it was read for the batch (kept in order, eight bytes each), what the
    // money field makes of the amount; the other cells read again.
    struct TGzRowWrite {
        int GridRow;
        platform::TBookmark Row;
    };
    std::vector<TGzRowWrite> writes;
    // The amounts' memory is kept from save to save (a large pay-off's
    // fresh pages cost more than reading its cells).
    thread_local std::vector<platform::Currency> kept;
    std::vector<platform::Currency>& amounts = kept;
    // Also emptied at the start, because a call that raised over a bad cell leaves its amounts
    // behind.
    amounts.clear();
    TGzSaveBatch batch;
    // The rows that set the same columns share one statement: the marks of
    // the columns a row sets, and the statement they name.
    std::map<std::string, size_t> statementOf;
    std::string marks;
    std::string rowMarks;  // the marks of the rows written, one after another
    std::vector<platform::TSqlValueRef> cells;
    std::vector<std::string> texts(columns.size());  // the texts of a row's cells, while the row is appended
    const int rwidField = ds_.Active() ? ds_.FindField("Rwid") : -1;
    writes.reserve(size_t(std::max(0, grid.RowCount() - GzFirstDataRow)));
    rowMarks.reserve(writes.capacity() * columns.size());
    platform::Variant value;
    std::string text;
    for (int row = GzFirstDataRow; row < grid.RowCount(); ++row) {
        // The pointer form of any_cast gives null for a cell that holds no int, such as an
        // aggregate line, where the reference form would throw.
        const auto* recNo = std::any_cast<int>(&grid.CellObject(0, row));
        if (grid.CellTag(0, row) != GzDataRowTag || !recNo || size_t(*recNo) >= rowBookmarks_.size()) continue;
        // One character for each column: edits in the first and third of four give "1010".
        marks.assign(columns.size(), '0');
        cells.clear();
        for (size_t c = 0; c < columns.size(); ++c) {
            const TGzSaveColumn& column = columns[c];
            if (grid.CellTag(column.Col, row) != GzEditedCellTag) continue;
            text = grid.Cells(column.Col, row);
            platform::TSqlValueRef cell;
            if (column.Amount) {
                platform::Currency money;
                GzCellAmount(*column.Field, text, row, &money);
                if (column.Kept) amounts.push_back(money);
                cell.Kind = platform::TSqlValueKind::Float;
                // Taken from the money and not from the typed text, so statement and dataset agree
                // on the rounded amount.
                cell.Float = money.ToDouble();
            } else {
                // A type that is not saved leaves its mark at 0, so the second pass skips the cell
                // too.
                if (!GzCellValue(*column.Field, text, row, value)) continue;
                switch (column.Field->Data.DataType) {
                case 0:
                case 4:
                case 5:
                    cell.Kind = platform::TSqlValueKind::Integer;
                    cell.Int = column.Field->Data.DataType == 0 ? (value.AsBoolean() ? 1 : 0) : value.AsInteger();
                    break;
                default:
                    // The cell value only refers to its bytes, and text is overwritten by the next
                    // cell. A slot for each column keeps every text of the row alive until the row
                    // is appended.
                    texts[c] = text;
                    cell.Kind = platform::TSqlValueKind::Text;
                    cell.Bytes = texts[c];
                    break;
                }
            }
            marks[c] = '1';
            cells.push_back(cell);
        }
        if (cells.empty()) continue;
        // Raised only once there is an edit to save; a result without identifiers can still be
        // shown.
        if (rwidField < 0) throw EQELException("发放数据中没有行ID，无法保存。");
        const platform::TBookmark bookmark = rowBookmarks_[size_t(*recNo)];
        // The identifier is read from the record under the cursor, so the cursor has to move there
        // first.
        ds_.GotoBookmark(bookmark);
        platform::TSqlValueRef rwid;
        rwid.Kind = platform::TSqlValueKind::Integer;
        rwid.Int = ds_.Fields(rwidField).AsInteger();
        // The identifier goes last, matching the Rwid field added after the others.
        cells.push_back(rwid);
        // The current number of statements is the index a new one will get. Rows marked "1010",
        // "0100" and "1010" use the statements 0, 1 and 0.
        auto [at, added] = statementOf.try_emplace(marks, batch.Statements.size());
        if (added) {
            std::string statement;
            auto rows = std::make_shared<platform::TQELRecordSet>();
            for (size_t c = 0; c < columns.size(); ++c) {
                if (marks[c] != '1') continue;
                const std::string& name = columns[c].Field->Data.FieldName;
                statement += statement.empty() ? " update Gz_SalaryDetail set " : ",";
                // Two edited columns A and C give " update Gz_SalaryDetail set A=:A,C=:C where
                // Rwid=:Rwid".
                statement += name + "=:" + name;
                // cells holds only the columns that are set, so the number of fields added so far
                // is the index of this one: with marks "101" the third column reads cells[1].
                rows->AddField(name, cells[rows->FieldCount()].Kind == platform::TSqlValueKind::Text ? platform::dtString
                                     : columns[c].Amount                                             ? platform::dtCurrency
                                                                                                     : platform::dtInteger);
            }
            statement += " where Rwid=:Rwid";
            rows->AddField("Rwid", platform::dtInteger);
            batch.Statements.push_back(std::move(statement));
            batch.Rows.push_back(platform::IQELRecordSet(rows));
        }
        batch.Rows[at->second]->AppendRow(std::span<const platform::TSqlValueRef>(cells));
        writes.push_back({row, bookmark});
        rowMarks += marks;
    }
    // Every cell held a value of its type: the dataset takes them, one post a
    // row (the cells the batch sets, as the row's marks tell them).
    size_t next = 0;
    for (size_t r = 0; r < writes.size(); ++r) {
        const TGzRowWrite& w = writes[r];
        ds_.GotoBookmark(w.Row);
        ds_.Edit();
        for (size_t c = 0; c < columns.size(); ++c) {
            const TGzSaveColumn& column = columns[c];
            // The marks of all rows lie in one string: with 3 columns, row 2 and column 1 are at 2
            // * 3 + 1 = 7.
            if (rowMarks[r * columns.size() + c] != '1') continue;
            // The kept amounts are used up in the order they were pushed, row by row and column by
            // column. Both passes must visit the same cells, or every later amount would land in
            // the wrong field.
            if (column.Kept)
                ds_.Fields(column.Field->Sel.ResultIndex).SetValue(platform::Variant(amounts[next++]));
            else if (GzCellValue(*column.Field, grid.Cells(column.Col, w.GridRow), w.GridRow, value))
                ds_.Fields(column.Field->Sel.ResultIndex).SetValue(value);
        }
        ds_.Post();
    }
    amounts.clear();
    if (amounts.capacity() > (size_t(1) << 22)) amounts = std::vector<platform::Currency>();  // more than 32 MB: given back
    return batch;
}

bool TGzPayOffMng::IsCurrentPayOff() const {
    platform::TK8CacheItem* category = GetCurrGzLb();
    if (!category) return false;
    auto value = [category](int16_t column) { return category->FieldByColumnID(column).AsInteger(); };
    const int32_t currentNo = value(pj::gzlbGzSerialNo);
    // A current serial number of 0 matches any serial number; otherwise all four values must
    // agree.
    return GzLbID == value(pj::gzlbRwID) && GzYear == value(pj::gzlbGzYear) && GzPeriod == value(pj::gzlbGzPeriod) &&
           (GzSerialNo == currentNo || currentNo == 0);
}

void TGzPayOffMng::SaveInfo() {
    // Built before the hints, so an invalid cell raises its error before any message is shown.
    TGzSaveBatch batch = BuildSaveBatch();
    if (platform::TK8CacheItem* category = GetCurrGzLb(); category && !IsCurrentPayOff()) {
        auto value = [category](int16_t column) { return category->FieldByColumnID(column).AsInteger(); };
        // Only a category with several pay-offs in a month names the serial number in the hint.
        if (category->FieldByColumnID(pj::gzlbIsMultiPay).AsBoolean())
            platform::K8MsgHint(platform::Format(
                "当前已经是[%d年%d月%d次]了,修改了[%d年%d月%d次]数据后，需要对以后的每次发放重新进行计算！",
                {value(pj::gzlbGzYear), value(pj::gzlbGzPeriod), value(pj::gzlbGzSerialNo), GzYear, GzPeriod,
                 GzSerialNo}));
        else
            platform::K8MsgHint(platform::Format(
                "当前已经是[%d年%d月]了,修改了[%d年%d月]数据后，需要对以后的每月发放重新进行计算！",
                {value(pj::gzlbGzYear), value(pj::gzlbGzPeriod), GzYear, GzPeriod}));
    }
    // With nothing edited no request is sent.
    if (batch.Empty()) return;
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save);
    job.Data.GzLbID = GzLbID;
    job.Data.GzYear = GzYear;
    job.Data.GzPeriod = GzPeriod;
    job.Data.GzSerialNo = GzSerialNo;
    // The statements with their values as parameters; the rows go beside them.
    job.Data.SqlText = batch.Text(SqlType() == 2);
    // The record sets are moved into the job in the order of the statements; batch is spent
    // afterwards.
    for (platform::IQELRecordSet& rows : batch.Rows) job.AddRecordSet(std::move(rows));
    request.Execute();
}

// Only has the service calculate; ds_ and the grid keep the old values until they are loaded
// again.
void TGzPayOffMng::CalInfo() {
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Calculate);
    job.Data.GzLbID = GzLbID;
    job.Data.GzYear = GzYear;
    job.Data.GzPeriod = GzPeriod;
    job.Data.GzSerialNo = GzSerialNo;
    request.Execute();
}

std::string TGzPayOffMng::BuildCopyStr(const std::string& copyScheme, int32_t year, int32_t period, int32_t serialNo,
                                       int32_t srcYear, int32_t srcPeriod, int32_t srcSerialNo) {
    // Three zeros mean that there is no pay-off to copy from, and the empty text means nothing to
    // copy.
    if (srcYear == 0 && srcPeriod == 0 && srcSerialNo == 0) return {};
    TQueryFaSet scheme;
    scheme.SetContext(context_);
    scheme.LoadFaAs(copyScheme, GzCopySchemeInfoType);
    std::vector<std::string> names;
    for (int i = 0; i < scheme.SelFields().Count(); ++i) {
        const TSelFieldItem& field = scheme.SelFields().GetSelField(i);
        // The copy scheme acts as a list of pay items: its visible type 8 fields are copied, its
        // other fields are not.
        if (field.Sel.Visible && field.Data.DataType == 8) names.push_back(field.Data.FieldName);
    }
    if (names.empty()) return {};
    // SQL Server can update through a join of the table with itself: p1 is the target pay-off, p2
    // the source, matched by employee and category. The names A and B give "A=p2.A,B=p2.B".
    if (SqlType() == 2) {
        std::vector<std::string> sets;
        for (const auto& name : names) sets.push_back(platform::Format("%0:s=p2.%0:s", {name}));
        return platform::Format(
            " update p1 set %0:s from gz_salaryDetail p1 inner join gz_salaryDetail p2 on  p1.EmployeeID=p2.Employeeid "
            "and p1.gzlbid=p2.gzlbid and p1.gzyear=%1:d and p1.gzperiod=%2:d  and p1.gzserialno=%3:d and p2.gzyear=%4:d "
            "and p2.gzperiod=%5:d and p2.gzserialno=%6:d  and p1.gzlbid=%7:d ",
            {GzJoin(sets, ","), year, period, serialNo, srcYear, srcPeriod, srcSerialNo, GzLbID});
    }
    // Here the columns are set from a subquery and matched by position, so both lists must keep
    // the same order.
    std::vector<std::string> targets, sources;
    for (const auto& name : names) {
        targets.push_back(platform::Format("p1.%s", {name}));
        sources.push_back(platform::Format("nvl(p2.%s,0)", {name}));
    }
    // The keys of the target appear twice, in the subquery and in the outer condition. Without the
    // outer one the update would reach the rows of every other pay-off as well.
    return platform::Format(
        " update gz_salaryDetail p1 set (%0:s) = (select %1:s from gz_salaryDetail p2 where  p1.EmployeeID=p2.Employeeid "
        "and p1.gzlbid=p2.gzlbid and p1.gzyear=%2:d and p1.gzperiod=%3:d  and p1.gzserialno=%4:d and p2.gzyear=%5:d and "
        "p2.gzperiod=%6:d and p2.gzserialno=%7:d  and p1.gzlbid=%8:d ) where p1.gzyear=%2:d and p1.gzperiod=%3:d and "
        "p1.gzserialno=%4:d and p1.gzlbid=%8:d ",
        {GzJoin(targets, ","), GzJoin(sources, ","), year, period, serialNo, srcYear, srcPeriod, srcSerialNo, GzLbID});
}

void TGzPayOffMng::NewPayOff(int32_t year, int32_t period, int32_t serialNo, const std::string& copyScheme,
                             int32_t srcYear, int32_t srcPeriod, int32_t srcSerialNo) {
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_New);
    job.Data.GzLbID = GzLbID;
    job.Data.GzYear = year;
    job.Data.GzPeriod = period;
    job.Data.GzSerialNo = serialNo;
    // The members still hold the previous pay-off here, so this text selects its rows; the new
    // keys travel in the job's own fields.
    job.Data.SqlText = BuildSql();
    job.Data.SrcYear = srcYear;
    job.Data.SrcPeriod = srcPeriod;
    job.Data.SrcSerialNo = srcSerialNo;
    job.Data.CopySql = BuildCopyStr(copyScheme, year, period, serialNo, srcYear, srcPeriod, srcSerialNo);
    job.Data.CopySchemeName = copyScheme;
    request.Execute();
    RefreshGzLbInfo();
    // The manager moves to the new pay-off only after the request has succeeded; a failure leaves
    // it on the old one.
    GzYear = year;
    GzPeriod = period;
    GzSerialNo = serialNo;
}

void TGzPayOffMng::CopyPayOff(const std::string& copyScheme, int32_t srcYear, int32_t srcPeriod, int32_t srcSerialNo) {
    platform::TK8CacheItem* category = GetCurrGzLb();
    if (!category) throw EQELException("尚未设置工资类别。");
    auto value = [category](int16_t column) { return category->FieldByColumnID(column).AsInteger(); };
    // The target is the pay-off the category has as current, not the one this manager is showing.
    const std::string copy = BuildCopyStr(copyScheme, value(pj::gzlbGzYear), value(pj::gzlbGzPeriod),
                                          value(pj::gzlbGzSerialNo), srcYear, srcPeriod, srcSerialNo);
    // Without a source the text is empty; the job still goes (the service decides).
    platform::IQELRequest request(pj::GzServiceID);
    request.Add<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Copy).Data.CopySql = copy;
    request.Execute();
}

K8_RECORDS_DEFINE(TGzQueryBaseData);

}  // namespace payroll_client
