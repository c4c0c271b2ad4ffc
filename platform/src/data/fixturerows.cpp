// Table rows as fixture services see them: fields set and listed by column.
#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/data/cacheitem.h"
#include "remote/fixture_rows.h"

namespace platform {

namespace {

bool SetRowFields(TQELBase& object, const std::vector<std::pair<std::string, Variant>>& fields,
                  const std::string& where) {
    // False means the object is not a table row and was left untouched; an unknown column is an
    // error instead.
    auto* row = dynamic_cast<TQELCacheItem*>(&object);
    if (!row) return false;
    for (const auto& [name, value] : fields) {
        // Names are checked one by one, so fields before an unknown name are already set when this
        // throws.
        if (row->IndexOfName(name) < 0)
            throw EQELException(fmt::format("{}：表行 {} 没有列“{}”。", where, row->ClassName(), name));
        row->FieldByName(name).SetAsVariant(value);
    }
    return true;
}

bool DescribeRow(TQELBase& object, const std::string& indent, std::string& out) {
    auto* row = dynamic_cast<TQELCacheItem*>(&object);
    if (!row) return false;
    // Null columns are left out; a row of nulls adds no text but still returns true.
    for (int c = 0; c < row->ColumnCount(); ++c)
        if (!row->IsNull(c))
            out += indent + TQELPrmtrObjFld(row, c).FieldName() + "=" + row->GetValue(c).AsString() + "\n";
    return true;
}

bool GetRowField(TQELBase& object, const std::string& name, Variant& value) {
    auto* row = dynamic_cast<TQELCacheItem*>(&object);
    if (!row) return false;
    const int column = row->IndexOfName(name);
    // On false, value keeps what the caller had in it.
    if (column < 0) return false;
    value = row->GetValue(column);
    return true;
}

// Initialising this constant is what installs the three functions; its value is not read.
[[maybe_unused]] const bool kInstalled = [] {
    SetFixtureRowFields(TFixtureRowFields{&SetRowFields, &DescribeRow, &GetRowField});
    return true;
}();

}  // namespace

}  // namespace platform
