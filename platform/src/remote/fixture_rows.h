// How fixture services reach the fields of a table row.
//
// A table row (data/cacheitem.h) keeps its values by column, not in
// declared records, so a fixture sets a row's fields and lists them
// through these two; the table rows install them when the platform loads.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/persist.h"
#include "platform/core/variant.h"

namespace platform {

struct TFixtureRowFields {
    // Sets the named columns of object when it is a table row (raising
    // EQELException, after where, for a column the row lacks); answers
    // false when object is no table row.
    bool (*SetFields)(TQELBase& object, const std::vector<std::pair<std::string, Variant>>& fields,
                      const std::string& where) = nullptr;
    // When object is a table row, sets out to its columns holding a value,
    // one "name=value" a line after indent, and answers true.
    bool (*Describe)(TQELBase& object, const std::string& indent, std::string& out) = nullptr;
    // When object is a table row with the named column, sets value to the
    // column's value and answers true.
    bool (*GetField)(TQELBase& object, const std::string& name, Variant& value) = nullptr;
};

// The installed access (none installed: nothing is a table row).
const TFixtureRowFields& FixtureRowFields();
void SetFixtureRowFields(const TFixtureRowFields& fields);

}  // namespace platform
