/*
 * Turns filter items into one SQL condition. A TQELQueryUtil is first filled with the columns a
 * query offers, each with its data type and SQL expression. BuildFilter then walks the items,
 * looks up each column there by name and writes either a LIKE test or a range whose literals
 * follow the column's type. A bad connector, an unknown column or an unparsable bound raises
 * EQELException, so the caller never gets a partial condition.
 */
#include "platform/data/queryfilter.h"

#include "platform/core/datetime.h"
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
    if (column.DataType == dtDateTime) {
        // "20240701", "2024-7-1", "2024/07/01 08:00": the date they name, in the form date columns keep
        TDateTime date = 0;
        const std::string text = Trim(value);
        if (!TryStrToDateTime(text, date))
            throw EQELException("列“" + column.Caption + "”的值 \"" + value + "\" 不是日期。");
        // A colon in the text decides whether the time is kept: "2024/07/01 08:00" goes through
        // DateTimeToIso, "2024-7-1" through DateToStr.
        return QuotedStr(text.find(':') == std::string::npos ? DateToStr(date) : DateTimeToIso(date));
    }
    if (!IsNumeric(column.DataType)) return QuotedStr(value);
    double number = 0;
    if (!TryStrToFloat(Trim(value), number))
        throw EQELException("列“" + column.Caption + "”的值 \"" + value + "\" 不是数值。");
    // The trimmed text is returned rather than the parsed double, so the digits stay as typed: "
    // 12.50 " gives 12.50, unquoted.
    return Trim(value);
}

// The connector of an item as the filter screen offers it: " AND " (also
// when empty) or " OR ", in any case and spacing; anything else is refused.
std::string FilterConnector(const std::string& connector) {
    const std::string word = UpperCase(Trim(connector));
    if (word.empty() || word == "AND") return " AND ";
    if (word == "OR") return " OR ";
    throw EQELException("过滤条件的连接词 \"" + connector + "\" 无效：只能是“并且”(AND)或“或者”(OR)。");
}

}  // namespace

void TQELQueryUtil::AddColumn(std::string name, std::string caption, TQELDataType type, std::string expression) {
    // Has to run before name is moved from below; with alias "a", column "Code" gets the
    // expression a.Code.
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

// The first match wins, so a later column added under the same name is not found here.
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
        const std::string connector = FilterConnector(d.Connector);
        const TQELQueryUtilColumn* column = util.FindColumn(d.ColumnName);
        // Comes before the values are looked at, so an unknown column fails even in an empty item.
        if (!column) throw EQELException("过滤条件的列 " + d.ColumnName + " 不在查询中。");
        std::string part;
        if (d.Match) {
            if (d.LowValue.empty()) continue;
            std::string escaped;
            for (char ch : d.LowValue) {
                // Wildcards typed by the user match literally: 50% becomes '%50\%%'.
                if (ch == '%' || ch == '_' || ch == '\\') escaped += '\\';
                escaped += ch;
            }
            part = column->Expression + " like " + QuotedStr("%" + escaped + "%") + " escape '\\'";
        } else {
            if (!d.LowValue.empty()) part = column->Expression + " >= " + Literal(*column, d.LowValue);
            // Bounds are inclusive and either may be missing: 10 and 20 give "x >= 10 and x <=
            // 20", 20 alone as the high value gives "x <= 20".
            if (!d.HighValue.empty())
                part += (part.empty() ? "" : " and ") + column->Expression + " <= " + Literal(*column, d.HighValue);
            if (part.empty()) continue;
        }
        // The connector joins an item to the text before it, so that of the first item written is
        // dropped.
        sql += (sql.empty() ? "" : connector) + part;
    }
    // The parentheses keep an OR inside from regrouping with conditions the caller adds around it.
    return sql.empty() ? sql : "(" + sql + ")";
}

K8_REGISTER_CLASSES(TQELFilterItem, TQELSimpleFilter);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TQELFilterItemData, TQELSimpleFilterData);

}  // namespace platform
