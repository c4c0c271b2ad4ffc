// How a bill's lines are tied to their head, for the bill store and the
// bill-model engine.
#pragma once

#include <string>

namespace platform {

class TK8CacheItem;
class TQELDBColumnLabel;
class TQELDBTableLabel;

// The column of a detail table holding its head row's ID: the column that
// refers to the head table's row ID (the table declares its link so: the
// receivables' MainRwID, the standard MstrID), else the standard column 2;
// nullptr when the table has neither (its rows are kept by their own row
// IDs). Without a head table, the column referring to any row ID column of
// a bill table, else column 2.
const TQELDBColumnLabel* HeadLinkOf(const TQELDBTableLabel& detail, const TQELDBTableLabel* head = nullptr);

// Gives every line of the head what the bill's select expression finds its
// lines by: the detail columns the expression sets equal, in its top-level
// "and" terms, to a head column (when the head holds a value) or to a
// constant. Lines saved without them would never be found again.
void TakeSelectExpressionKeys(const std::string& expression, TK8CacheItem& head);

}  // namespace platform
