// What the bill store keeps of a bill's values.
#pragma once

#include <string>
#include <vector>

#include "platform/billdesign/billdata.h"

namespace platform {

// What a column can hold as the bill store keeps it: a text within the
// column's length (in GBK bytes, as the database stores it), an amount or
// quantity below 10^15 in size (the store's exact decimals). Answers the
// refusal naming the column's caption, empty when the value fits.
std::string ColumnValueProblem(const TQELDBColumnLabel& column, const Variant& value);
// Every number of the bill the store could not keep as it is: one refusal
// each, a line's with its row ("第 2 行“数量”…"). (Texts are refused as
// they are typed.)
std::vector<std::string> StoredValueProblems(TBizData& data);

}  // namespace platform
