// Bulk confirmation of acceptance rows: the payables source documents a
// confirmation hands to payables. The rows are taken in their order in
// runs of equal bill code; each run becomes one document, so rows of one
// bill that are not adjacent give two documents with the same bill code:
//
//     auto& yf = request.Add<purchase_jobs::TCG2YFDataJob>(jm_jxc_cg2ys_SaveData);
//     AddConfirmPayables(rows, yf);
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/collection.h"
#include "platform/data/cacheitem.h"

namespace platform {
class TK8UIContext;
}

namespace purchase_client {

// Adds to target one payables source document (with its lines) per run of
// rows of equal bill code. A document is built from the first row of its
// run (bill code, supplier, buyer, bill-kind tag 1, 3 or 6 for acceptance
// kind 0, 1 or 2, acceptance date); each row gives one line (target kind
// 151 with the store for store purchases, 150 with department and store
// otherwise) and the document's amount is the sum of its lines. Runs
// whose first row carries the no-payables flag give no document.
// The bill-kind tag of a payables source document for acceptance kind 0,
// 1 or 2: 1, 3 or 6.
int32_t PayablesKindTag(int32_t kind);
// A new payables source document in target headed from acceptance row
// first (bill code, supplier, buyer, acceptance date) with tag.
platform::TK8CacheItem& AddPayablesDocument(platform::TQELCollection& target, platform::TK8CacheItem& first,
                                            int32_t tag);
// The line of acceptance row row in document doc (target kind 151 with the
// store for store purchases, 150 with department and store otherwise);
// answers the line's amount.
double AddPayablesLine(platform::TK8CacheItem& doc, platform::TK8CacheItem& row, int32_t tag);
void AddConfirmPayables(const std::vector<platform::TK8CacheItem*>& rows, platform::TQELCollection& target);

// True when the database holds one of the rows (by row ID) as confirmed
// (state 6), that is another user confirmed it since it was loaded; the
// hint "记录已被其他人确认过,请重新刷新!" is shown then. Nothing is asked
// for no rows.
bool RowsConfirmedMeanwhile(platform::TK8UIContext& context, const std::vector<platform::TK8CacheItem*>& rows);

}  // namespace purchase_client
