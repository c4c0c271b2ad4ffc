// Table labels: loading, columns, rows, record-set loading and the SQL of a table.

#include "platform/data/tablelabel.h"

#include <bit>
#include <cstring>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <sqlite3.h>

#include "data/tableinfo.h"
#include "sql/rowids.h"
#include "platform/sql/sqlcompat.h"
#include "platform/sql/sqldb.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace platform {

// ---- TQELTableLabel --------------------------------------------------------------

TQELTableLabel::TQELTableLabel(const TQELTableInfo& table) : table_(&table) {
    columns_.reserve(table.Def.Columns.size());
    for (size_t i = 0; i < table.Def.Columns.size(); ++i) columns_.emplace_back(*this, int(i));
}

TQELTableLabel::~TQELTableLabel() = default;

ClassID TQELTableLabel::DefineClassID() const { return table_->Def.LabelClassID(); }
const char* TQELTableLabel::ClassName() const { return table_->LabelClassName.c_str(); }

bool IsCubeLabel(const TQELTableLabel& label) { return label.Kind() == tkCube; }
std::unique_ptr<TQELBase> TQELTableLabel::NewInstance() const { return std::make_unique<TQELDBTableLabel>(*table_); }

void TQELTableLabel::LoadDefaultInfo(const TColumnLabelCallback& callback) {
    data_ = TQELTableLabelData{};
    AssignTableData(DefaultTableInfo());
    if (!callback) return;
    for (size_t i = 0; i < columns_.size(); ++i) callback(columns_[i], table_->Def.Columns[i]);
}

const TQELTableLabelData& TQELTableLabel::DefaultTableInfo() const { return *table_->Def.Table; }

ClassID TQELTableLabel::GetCacheItemClass() const { return table_->Def.RowClassID(); }
ClassID TQELTableLabel::ServiceID() const { return table_->ServiceID; }

const TQELDBColumnLabel& TQELTableLabel::Columns(int index) const {
    if (index < 0 || index >= ColumnCount())
        throw EQELException(fmt::format("表 {} 没有位置为 {} 的字段。", table_->TableName(), index));
    return columns_[size_t(index)];
}

const TQELDBColumnLabel* TQELTableLabel::FindColumnLabel(int16_t columnID) const {
    const int i = table_->IndexOfColumnID(columnID);
    return i < 0 ? nullptr : &columns_[size_t(i)];
}

const TQELDBColumnLabel* TQELTableLabel::FindColumnLabelByName(std::string_view name) const {
    const int i = table_->IndexOfName(name);
    return i < 0 ? nullptr : &columns_[size_t(i)];
}

std::unique_ptr<TK8CacheItem> TQELTableLabel::CreateEmptyCacheItem() const {
    return std::make_unique<TK8CacheItem>(*table_);
}

TK8CacheItem& TQELTableLabel::CreateEmptyCacheItem(TQELCollection& owner) const {
    return static_cast<TK8CacheItem&>(owner.Add(std::make_unique<TK8CacheItem>(*table_)));
}

TQELCacheItemVisitor TQELTableLabel::CreateCacheItemVisitor(TQELCacheItem* item) const {
    return TQELCacheItemVisitor(*table_, item);
}

TQELFieldsInfoCache TQELTableLabel::BuildFieldsInfoCache(const TQELRecordSet& rs) const {
    return TQELFieldsInfoCache(*table_, rs);
}

int TQELTableLabel::LoadCacheItems(const TQELRecordSet& rs, TQELCollection& owner) const {
    const TQELFieldsInfoCache cache(*table_, rs);
    owner.Reserve(owner.Count() + rs.RecordCount());
    for (int r = 0; r < rs.RecordCount(); ++r) cache.LoadCacheItem(rs, r, CreateEmptyCacheItem(owner));
    return rs.RecordCount();
}

int TQELTableLabel::LoadCacheItems(TQELRecordReader& rd, TQELCollection& owner) const {
    const TQELFieldsInfoCache cache(*table_, rd);
    int n = 0;
    for (; !rd.Eof(); rd.Next(), ++n) cache.LoadCacheItem(rd, CreateEmptyCacheItem(owner));
    return n;
}

int TQELTableLabel::LoadCacheItems(TSqlStatement& query, TQELCollection& owner) const {
    const TQELFieldsInfoCache cache(*table_, query);
    int n = 0;
    for (; query.Step(); ++n) cache.LoadCacheItem(query, CreateEmptyCacheItem(owner));
    return n;
}

// ---- record sets into rows ----------------------------------------------------------

namespace {

// The columns of a prepared query, as the field matching reads them.
struct TQueryFields {
    const TSqlStatement& Query;
    int FieldCount() const { return Query.ColumnCount(); }
    std::string FieldName(int field) const { return Query.ColumnName(field); }
};

}  // namespace

template <class Source>
void TQELFieldsInfoCache::match(const Source& rs) {
    std::vector<bool> taken(table_->Columns.size(), false);
    for (int f = 0; f < rs.FieldCount(); ++f) {
        const int col = table_->IndexOfName(rs.FieldName(f));
        if (col < 0 || taken[size_t(col)]) continue;  // the first of two equal names wins
        taken[size_t(col)] = true;
        map_.emplace_back(f, col);
    }
}

TQELFieldsInfoCache::TQELFieldsInfoCache(const TQELTableInfo& table, const TQELRecordSet& rs) : table_(&table) {
    match(rs);
}

TQELFieldsInfoCache::TQELFieldsInfoCache(const TQELTableInfo& table, const TQELRecordReader& rd) : table_(&table) {
    match(rd);
}

TQELFieldsInfoCache::TQELFieldsInfoCache(const TQELTableInfo& table, const TSqlStatement& query) : table_(&table) {
    match(TQueryFields{query});
}

void TQELFieldsInfoCache::LoadCacheItem(const TQELRecordSet& rs, TQELCacheItem& row) const {
    LoadCacheItem(rs, rs.RecNo(), row);
}

void TQELFieldsInfoCache::checkRow(const TQELCacheItem& row) const {
    if (&row.TableInfo() != table_)
        throw EQELException(fmt::format("表 {} 的字段对应不能装入表 {} 的数据行。", table_->TableName(),
                                        row.TableInfo().TableName()));
}

void TQELFieldsInfoCache::LoadCacheItem(const TQELRecordSet& rs, int recNo, TQELCacheItem& row) const {
    if (!table_) return;
    checkRow(row);
    if (recNo < 0 || recNo >= rs.RecordCount())
        throw EQELException(fmt::format("表 {} 的数据行装入：记录 {} 不存在。", table_->TableName(), recNo));
    load(row, [&](int field) { return rs.Cell(recNo, field); });
}

void TQELFieldsInfoCache::LoadCacheItem(const TQELRecordReader& rd, TQELCacheItem& row) const {
    if (!table_) return;
    checkRow(row);
    if (rd.Eof()) throw EQELException(fmt::format("表 {} 的数据行装入：记录读取已到末尾。", table_->TableName()));
    load(row, [&](int field) { return rd.Cell(field); });
}

void TQELFieldsInfoCache::LoadCacheItem(const TSqlStatement& query, TQELCacheItem& row) const {
    if (!table_) return;
    checkRow(row);
    load(row, [&](int field) { return query.Column(field); });
}

template <class CellOf>
void TQELFieldsInfoCache::load(TQELCacheItem& row, CellOf cellOf) const {
    uint64_t* num = TQELRowAccess::Num(row);
    std::string* str = TQELRowAccess::Str(row);
    const TQELTableInfo& t = *table_;
    for (const auto& [field, col] : map_) {
        const TSqlValueRef v = cellOf(field);
        const TQELColumnSlot& c = t.Columns[size_t(col)];
        uint64_t& mark = num[t.NumCount + size_t(col) / 64];
        const uint64_t bit = uint64_t(1) << (col % 64);
        // An empty text in a column of another type is read as null, as the
        // server's dialect reads '' (a text default such as '' on a date column).
        if (v.Kind == TSqlValueKind::Null || (!c.Text && v.Kind == TSqlValueKind::Text && v.Bytes.empty())) {
            if (c.Text)
                str[c.Slot].clear();
            else
                num[c.Slot] = 0;
            mark &= ~bit;
            continue;
        }
        try {
            if (c.Text) {
                if (v.Kind == TSqlValueKind::Text || v.Kind == TSqlValueKind::Blob)
                    str[c.Slot].assign(v.Bytes);
                else
                    str[c.Slot] = sqlvalue::AsString(v);
            } else {
                uint64_t raw = 0;
                switch (c.DataType) {
                    case dtBoolean:
                        raw = (v.Kind == TSqlValueKind::Integer ? v.Int != 0 : sqlvalue::AsBoolean(v)) ? 1 : 0;
                        break;
                    case dtFloat:
                        raw = std::bit_cast<uint64_t>(v.Kind == TSqlValueKind::Float     ? v.Float
                                                      : v.Kind == TSqlValueKind::Integer ? double(v.Int)
                                                                                         : sqlvalue::AsFloat(v));
                        break;
                    case dtCurrency: raw = uint64_t(sqlvalue::AsCurrency(v).Value); break;
                    case dtDateTime: raw = std::bit_cast<uint64_t>(sqlvalue::AsDateTime(v)); break;
                    default: {
                        const int64_t x = v.Kind == TSqlValueKind::Integer ? v.Int : sqlvalue::AsInt64(v);
                        if ((c.DataType == dtInteger &&
                             (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())) ||
                            (c.DataType == dtSmallInt &&
                             (x < std::numeric_limits<int16_t>::min() || x > std::numeric_limits<int16_t>::max())))
                            throw EConvertError(fmt::format("{} 超出整数的范围。", x));
                        raw = uint64_t(x);
                    }
                }
                num[c.Slot] = raw;
            }
        } catch (const EConvertError& e) {
            throw EConvertError(fmt::format("{}{}：{}", ColumnWhere(t, col), ColumnExpects(t, col), e.what()));
        }
        mark |= bit;
    }
}

// ---- SQL of a table ---------------------------------------------------------------------

namespace {

// A column or table name in the embedded engine's SQL: quoted when the
// engine would read it as a keyword.
std::string SqlName(const char* name) {
    const std::string_view n(name);
    if (sqlite3_keyword_check(n.data(), int(n.size()))) return "\"" + std::string(n) + "\"";
    return std::string(n);
}

}  // namespace

std::string CreateTableSql(const TQELTableDef& table) {
    std::string sql = fmt::format("create table if not exists {} (", SqlName(table.Table->TableName));
    bool first = true;
    for (const auto& c : table.Columns) {
        sql += first ? "\n  " : ",\n  ";
        first = false;
        sql += SqlName(c.Name);
        std::string_view def = c.DefaultValue ? c.DefaultValue : "";
        // The server reads an empty text as null: an empty default of a
        // date or number column is no value (a text column keeps its '').
        const bool textual = c.DataType == dtFixedString || c.DataType == dtGuidText || c.DataType == dtString ||
                             c.DataType == dtWideMemo || c.DataType == dtMemo || c.DataType == dtBytes;
        if (def == "''" && !textual) def = {};
        if (c.ColumnID == 1 && (c.DataType == dtInteger || c.DataType == dtSmallInt || c.DataType == dtLargeInt)) {
            sql += " INTEGER PRIMARY KEY";
        } else {
            sql += ' ';
            sql += SqlDeclTypeOf(TQELDataType(c.DataType), c.Length);
            // Dates compare as dates whichever form a statement wrote them in.
            if (c.DataType == dtDateTime) sql += " COLLATE k8date";
            // Required columns are NOT NULL only where a default fills them
            // when a statement leaves them out.
            if ((c.Flags & cfRequired) && !def.empty() && !SameText(def, "null")) sql += " NOT NULL";
        }
        if (!def.empty()) {
            sql += " DEFAULT ";
            sql += def;
        }
    }
    sql += "\n)";
    // One form of a date in each date column, as in the tables statements
    // create (the program's own day counts stay as they are).
    for (const auto& c : table.Columns)
        if (c.DataType == dtDateTime)
            for (const std::string& trigger :
                 DateColumnTriggersSql(SqlName(table.Table->TableName), SqlName(c.Name), false, true))
                sql += ";\n" + trigger;
    return sql;
}

std::string BuildSelectAllSql(const TQELTableLabel& label, std::string_view alias, std::string_view condition) {
    const std::string prefix = alias.empty() ? std::string() : std::string(alias) + ".";
    std::string sql = "select ";
    bool first = true;
    for (const auto& c : label.GetColumns()) {
        if (!first) sql += ", ";
        first = false;
        sql += prefix;
        sql += SqlName(c.Name());
    }
    sql += " from ";
    sql += SqlName(label.TableName());
    if (!alias.empty()) {
        sql += ' ';
        sql += alias;
    }
    if (!Trim(condition).empty()) {
        sql += " where ";
        sql += condition;
    }
    return sql;
}

std::string TQELDBTableLabel::CreateTableSql() const { return platform::CreateTableSql(Info().Def); }

int32_t TQELDBTableLabel::NewRowID(int count) const {
    TK8UIContext* ctx = FindCurrentUIContext();
    if (!ctx) throw EQELException(fmt::format("表 {} 取新行ID：没有登录的上下文。", TableName()));
    return NewRowID(ctx->Connection().Database(), count);
}

// The connection keeps what it knows of the counter (sqldb.h): whether the
// table is there (the query of its highest identifier), and inside one
// transaction the counter's value, so that rows given identifiers one after
// another cost one look at the table's highest identifier and one update
// of the counter each, not a look at the schema.
int32_t TQELDBTableLabel::NewRowID(TSqlDatabase& db, int count) const {
    if (count < 1) throw EQELException(fmt::format("表 {} 取新行ID：个数 {} 无效。", TableName(), count));
    const TQELTableInfo& t = Info();
    const std::string table = UpperCase(TableName());
    // The row identifier is column 1; a table without it may still have a RwID column.
    const int idIndex = t.RowIDColumn >= 0 ? t.RowIDColumn : t.IndexOfName("RwID");
    const std::string idColumn = idIndex >= 0 ? UpperCase(t.Column(idIndex).Name) : std::string("RWID");

    if (db.IsServer()) {
        // On a server other writers take identifiers at the same moment: the
        // counter moves in a short transaction of its own, past the table's
        // highest identifier as this transaction sees it, so a writer never
        // waits for another's commit and no identifier is handed out twice.
        int64_t top = 0;
        if (idIndex >= 0) {
            TSqlDatabase::TRowIDCounter& known = db.RowIDCounter(table + "." + idColumn);
            if (known.TopSql.empty() && db.TableExists(TableName()))
                known.TopSql = fmt::format("select max({}) from {}", SqlName(t.Column(idIndex).Name), SqlName(TableName()));
            if (!known.TopSql.empty()) {
                const Variant value = db.QueryValue(known.TopSql);
                if (!value.IsNull()) top = value.AsInt64();
            }
        }
        const int64_t first =
            db.QueryValue(sqlimpl::kServerTakeRowIDs, {table, idColumn, top, int64_t(count)}).AsInt64();
        if (first + count - 1 > std::numeric_limits<int32_t>::max())
            throw EQELException(fmt::format("表 {} 的行ID已用完。", TableName()));
        return int32_t(first);
    }

    // One statement inside an open transaction needs no savepoint of its own.
    std::optional<TSqlDatabase::Transaction> tx;
    if (!db.InTransaction()) tx.emplace(db);
    TSqlDatabase::TRowIDCounter& known = db.RowIDCounter(table + "." + idColumn);
    int64_t stored = known.Value;
    if (stored < 0) {
        const Variant value = db.QueryValue("select id from qel_ids where TableName = ? and IDColumn = ?", {table, idColumn});
        stored = value.IsNull() ? 0 : value.AsInt64();
        if (value.IsNull())
            db.Execute("insert into qel_ids (TableName, IDColumn, id) values (?, ?, 0)", {table, idColumn});
    }
    int64_t last = stored;
    // Rows written with max(RwID) + 1 by other code must not be handed out again.
    if (idIndex >= 0) {
        if (known.TopSql.empty() && db.TableExists(TableName()))
            known.TopSql = fmt::format("select max({}) from {}", SqlName(t.Column(idIndex).Name), SqlName(TableName()));
        if (!known.TopSql.empty()) {
            Variant top;
            try {
                top = db.QueryValue(known.TopSql);
            } catch (const ESqlError&) {
                known.TopSql.clear();  // the table is gone
                if (db.TableExists(TableName())) throw;
            }
            if (!top.IsNull()) last = std::max(last, top.AsInt64());
        }
    }
    const int64_t next = last + count;
    if (next > std::numeric_limits<int32_t>::max())
        throw EQELException(fmt::format("表 {} 的行ID已用完。", TableName()));
    db.Execute("update qel_ids set id = ? where TableName = ? and IDColumn = ?", {next, table, idColumn});
    known.Value = next;
    if (tx) tx->Commit();
    return int32_t(last + 1);
}

void TQELDBTableLabel::InsertCacheItem(TSqlDatabase& db, const TQELCacheItem& row) const {
    TQELRowInserter(db, *this).Insert(row);
}

// ---- TQELRowInserter ---------------------------------------------------------------

namespace {
// Quoted: a column may bear a keyword's name ("Select").
std::string QuotedColumns(const TQELDBTableLabel& label, const std::vector<int>& columns) {
    std::string list;
    for (int i : columns) list += (list.empty() ? "\"" : ", \"") + std::string(label.Info().Column(i).Name) + "\"";
    return list;
}
}  // namespace

// The statements of one set of filled columns: the insert, and the select
// of the columns left empty by the row identifier (when the defaults are
// read back).
struct TQELRowInserter::TShape {
    std::vector<uint64_t> Filled;  // the non-null marks of the rows of this shape
    std::vector<int> Columns;      // the filled columns, in order
    std::vector<int> Empty;        // the columns left empty, in order
    TSqlStatement Insert;  // on a server it answers the columns left empty
    std::optional<TSqlStatement> Select;
    std::optional<TQELFieldsInfoCache> Answered;  // the insert's answer matched to the columns

    explicit TShape(TSqlStatement insert) : Insert(std::move(insert)) {}
};

TQELRowInserter::TQELRowInserter(TSqlDatabase& db, const TQELDBTableLabel& label, TMode mode)
    : db_(db), label_(label) {
    if (mode == imBatched) batch_ = std::make_unique<TSqlBatch>(db);
}

TQELRowInserter::~TQELRowInserter() = default;

void TQELRowInserter::Flush() {
    if (batch_) batch_->Run();
}

void TQELRowInserter::Run(TShape& shape, std::function<void(TSqlStatement&)> then) {
    if (batch_) return batch_->Add(shape.Insert, std::move(then));
    if (then) return then(shape.Insert);
    while (shape.Insert.Step()) {
    }
}

TQELRowInserter::TShape& TQELRowInserter::ShapeOf(const TQELCacheItem& row) {
    if (&row.TableInfo() != &label_.Info())
        throw EQELException(
            fmt::format("表 {} 不能保存表 {} 的数据行。", label_.TableName(), row.TableInfo().TableName()));
    // A row's shape is its non-null marks.
    const TQELTableInfo& t = row.TableInfo();
    const uint64_t* present = TQELRowAccess::Num(row) + t.NumCount;
    const size_t presentBytes = size_t(t.MaskWords) * sizeof(uint64_t);
    for (auto& shape : shapes_)
        if (std::memcmp(shape->Filled.data(), present, presentBytes) == 0) return *shape;
    const int n = row.ColumnCount();
    std::vector<uint64_t> filled(present, present + t.MaskWords);
    std::vector<int> columns, empty;
    std::string names, marks;
    for (int i = 0; i < n; ++i) {
        if (row.IsNull(i)) {
            empty.push_back(i);
            continue;
        }
        if (!columns.empty()) {
            names += ", ";
            marks += ", ";
        }
        columns.push_back(i);
        names += SqlName(label_.Info().Column(i).Name);
        marks += '?';
    }
    const std::string table = SqlName(label_.TableName());
    std::string insert = columns.empty() ? fmt::format("insert into {} default values", table)
                                         : fmt::format("insert into {} ({}) values ({})", table, names, marks);
    // A server answers the values the table gave the columns left empty with
    // the insert itself, not a select of its own.
    if (db_.IsServer() && !empty.empty()) insert += " returning " + QuotedColumns(label_, empty);
    auto shape = std::make_unique<TShape>(db_.PrepareKept(insert));
    shape->Filled = std::move(filled);
    shape->Columns = std::move(columns);
    shape->Empty = std::move(empty);
    shapes_.push_back(std::move(shape));
    return *shapes_.back();
}

void TQELRowInserter::Bind(TShape& shape, const TQELCacheItem& row) {
    shape.Insert.Reset();
    const TQELTableInfo& t = row.TableInfo();
    const uint64_t* num = TQELRowAccess::Num(row);
    const std::string* texts = TQELRowAccess::Str(row);
    int index = 0;
    // Each value is bound from where the row keeps it, as Bind binds the
    // value the row gives: a text in place (the row stays as it is while the
    // insert runs, and every text is bound again for the next row).
    for (int i : shape.Columns) {
        const TQELColumnSlot& c = t.Columns[size_t(i)];
        ++index;
        if (c.Text) {
            shape.Insert.BindKeptText(index, texts[c.Slot]);
            continue;
        }
        const uint64_t raw = num[c.Slot];
        switch (c.DataType) {
            case dtBoolean: shape.Insert.BindInteger(index, raw != 0 ? 1 : 0); break;
            case dtSmallInt:
            case dtInteger: shape.Insert.BindInteger(index, int32_t(int64_t(raw))); break;
            case dtFloat: shape.Insert.BindFloat(index, std::bit_cast<double>(raw)); break;
            case dtCurrency: shape.Insert.BindFloat(index, double(int64_t(raw)) / Currency::Scale); break;
            case dtDateTime: shape.Insert.Bind(index, row.GetValue(i)); break;
            default: shape.Insert.BindInteger(index, int64_t(raw)); break;
        }
    }
}

void TQELRowInserter::Insert(const TQELCacheItem& row) {
    TShape& shape = ShapeOf(row);
    Bind(shape, row);
    Run(shape);
}

void TQELRowInserter::InsertReadingDefaults(TQELCacheItem& row) {
    TShape& shape = ShapeOf(row);
    Bind(shape, row);
    if (shape.Empty.empty()) return Run(shape);
    if (db_.IsServer()) {
        return Run(shape, [&shape, &row](TSqlStatement& insert) {
            if (!insert.Step()) return;
            if (!shape.Answered) shape.Answered.emplace(row.TableInfo(), insert);
            shape.Answered->LoadCacheItem(insert, row);
            while (insert.Step()) {
            }
        });
    }
    Run(shape);
    const TQELDBColumnLabel* id = label_.FindColumnLabel(1);
    if (!id) throw EQELException(fmt::format("表 {} 没有行 ID 列。", label_.TableName()));
    if (!shape.Select)
        shape.Select.emplace(db_.PrepareKept(fmt::format("select {} from {} where {} = ?", QuotedColumns(label_, shape.Empty),
                                                         SqlName(label_.TableName()), SqlName(id->Name()))));
    const IQELRecordSet rs = shape.Select->Query({row.GetValue(id->Index())});
    rs->First();
    if (rs->Eof()) return;
    for (size_t i = 0; i < shape.Empty.size(); ++i)
        if (!rs->Fields(int(i)).IsNull()) row.SetValue(shape.Empty[i], rs->Fields(int(i)).Value());
}

void TQELDBTableLabel::UpdateCacheItem(TSqlDatabase& db, const TQELCacheItem& row) const {
    if (&row.TableInfo() != &Info())
        throw EQELException(fmt::format("表 {} 不能保存表 {} 的数据行。", TableName(), row.TableInfo().TableName()));
    const TQELDBColumnLabel* id = FindColumnLabel(1);
    if (!id || row.IsNull(id->Index())) throw EQELException(fmt::format("表 {} 的数据行没有行 ID，不能修改。", TableName()));
    std::string sets;
    TSqlParams params;
    for (int i = 0; i < row.ColumnCount(); ++i) {
        if (i == id->Index()) continue;
        if (!sets.empty()) sets += ", ";
        sets += SqlName(Info().Column(i).Name) + " = ?";
        Variant v = row.GetValue(i);
        if (v.Type() == VarType::Boolean) v = Variant(int32_t(v.AsBoolean() ? 1 : 0));
        params.push_back(std::move(v));
    }
    params.push_back(row.GetValue(id->Index()));
    if (sets.empty()) return;
    const int64_t n = db.Execute(
        fmt::format("update {} set {} where {} = ?", SqlName(TableName()), sets, SqlName(id->Name())), params);
    if (n == 0)
        throw EQELException(fmt::format("表 {} 中没有行 ID 为 {} 的数据。", TableName(), row.GetValue(id->Index()).AsString()));
}

int64_t TQELDBTableLabel::DeleteCacheItems(TSqlDatabase& db, int16_t columnID, const Variant& value) const {
    const TQELDBColumnLabel* c = FindColumnLabel(columnID);
    if (!c) throw EQELException(fmt::format("表 {} 没有列 {}。", TableName(), columnID));
    return db.Execute(fmt::format("delete from {} where {} = ?", SqlName(TableName()), SqlName(c->Name())), {value});
}

}  // namespace platform
