// Bringing rows' values toward the processor's cache ahead of a pass that
// reads or writes a few columns of many rows (a bill of a hundred thousand
// lines, say). A row keeps its values in blocks of its own, reached through
// the row: a pass that takes the rows one after another waits for each of
// those loads in turn once the rows no longer fit in the cache. Asking for
// the rows some places ahead lets those loads overlap:
//
//     for (size_t k = 0; k < lines.size(); ++k) {
//         if (k + 16 < lines.size()) platform::PrefetchRow(lines[k + 16]);
//         if (k + 8 < lines.size()) platform::PrefetchRowColumns(*lines[k + 8], columns, true);
//         ... read and write lines[k] ...
//     }
//
// (the row itself first, then, once it is near, the places of its values).
// Neither changes anything nor raises; a bad position is passed over.
#pragma once

#include <span>

namespace platform {

class TQELCacheItem;

// The row object (a pointer taken from its collection).
inline void PrefetchRow(const void* row) { __builtin_prefetch(row, 0, 3); }

// The values of the columns at the given positions (column order) and
// their non-null marks; forWrite when they are about to be written.
void PrefetchRowColumns(const TQELCacheItem& row, std::span<const int> columns, bool forWrite);

}  // namespace platform
