#include "platform/data/queryfilter.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"

namespace platform {

namespace {

bool IsNumeric(TQELDataType t) {
    return t == dtSmallInt || t == dtInteger || t == dtLargeInt || t == dtFloat || t == dtCurrency;
}

bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Literal(const TQELQueryUtilColumn& column, const std::string& value) {
    if (!IsNumeric(column.DataType)) return QuotedStr(value);
    double number = 0;
    if (!TryStrToFloat(Trim(value), number))
        throw EQELException("列“" + column.Caption + "”的值 \"" + value + "\" 不是数值。");
    return Trim(value);
}

}  // namespace

void TQELQueryUtil::AddColumn(std::string name, std::string caption, TQELDataType type, std::string expression) {
    if (expression.empty()) expression = alias_.empty() ? name : alias_ + "." + name;
    columns_.push_back({std::move(name), std::move(caption), type, std::move(expression)});
}

void TQELQueryUtil::AddTableColumns(const TQELDBTableLabel& label) {
    for (int i = 0; i < label.ColumnCount(); ++i) {
        const auto& c = label.Columns(i);
        const std::string caption = c.Caption();
        if ((c.Flags() & 0x01) || EndsWith(caption, "*") || EndsWith(caption, "?")) continue;
        AddColumn(c.Name(), caption, c.DataType());
    }
}

const TQELQueryUtilColumn* TQELQueryUtil::FindColumn(std::string_view name) const {
    for (const auto& c : columns_)
        if (SameText(c.Name, name)) return &c;
    return nullptr;
}

TQELFilterItem& TQELSimpleFilter::AddItem(std::string column, std::string low, std::string high, bool match,
                                          std::string connector) {
    auto& item = Add();
    item.Data = {std::move(column), std::move(low), std::move(high), match, std::move(connector)};
    return item;
}

std::string TQELSimpleFilter::BuildFilter(const TQELQueryUtil& util) const {
    std::string sql;
    for (int i = 0; i < Count(); ++i) {
        const auto& d = Items(i).Data;
        const TQELQueryUtilColumn* column = util.FindColumn(d.ColumnName);
        if (!column) throw EQELException("过滤条件的列 " + d.ColumnName + " 不在查询中。");
        std::string part;
        if (d.Match) {
            if (d.LowValue.empty()) continue;
            std::string escaped;
            for (char ch : d.LowValue) {
                if (ch == '%' || ch == '_' || ch == '\\') escaped += '\\';
                escaped += ch;
            }
            part = column->Expression + " like " + QuotedStr("%" + escaped + "%") + " escape '\\'";
        } else {
            if (!d.LowValue.empty()) part = column->Expression + " >= " + Literal(*column, d.LowValue);
            if (!d.HighValue.empty())
                part += (part.empty() ? "" : " and ") + column->Expression + " <= " + Literal(*column, d.HighValue);
            if (part.empty()) continue;
        }
        sql += (sql.empty() ? "" : (d.Connector.empty() ? std::string(" AND ") : d.Connector)) + part;
    }
    return sql.empty() ? sql : "(" + sql + ")";
}

K8_REGISTER_CLASSES(TQELFilterItem, TQELSimpleFilter);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TQELFilterItemData, TQELSimpleFilterData);

}  // namespace platform
