// What a person reads of a bill field, in the shell's listing and on the page alike.
//
// A field is shown unless the format hides it or it holds the row ID behind a
// reference whose code or name the bill shows beside it (客户 beside 客户代码
// and 客户名称, 科目ID beside 科目代码). Its text is the stored value as a
// person reads it: amounts with thousands separators in the column's
// decimals, flags as 是/否, an empty reference (0) empty, a date without its
// midnight time.
#pragma once

#include <string>
#include <vector>

#include "platform/core/variant.h"

namespace platform {

class TK8CtrlColumnSet;
class TQELDBColumnLabel;

bool BillFieldShown(TK8CtrlColumnSet& cs);
// A yes/no field: a boolean column, or a whole number named as a flag (IsXxx, HasXxx, 是否…).
bool BillFieldIsFlag(const TK8CtrlColumnSet& cs);
// The kind of the model's value-format event (CCSValueFormatEvent) that asks
// for the decimals of an amount: a model that shows its amounts in decimals
// of its own setting (the money unit of its module) answers them as text and
// sets handled.
constexpr int kFormatShownDecimals = 2;
// An amount or quantity: its decimals (the model's, else the column's), -1 for any other field.
int BillFieldDecimals(const TK8CtrlColumnSet& cs);
// The value of the current row as a person reads it.
std::string BillFieldText(TK8CtrlColumnSet& cs);

// The same rule for a column of a list (a console's rows of one table),
// given the other columns the list shows. A column is hidden when it holds
// a row's own ID, version or unit, an ID no list names (a number without a
// reference), or the row ID behind a reference whose code or name the list
// shows beside it; a column the table left without a caption is hidden too.
bool ListColumnShown(const TQELDBColumnLabel& column, const std::vector<const TQELDBColumnLabel*>& beside);
// The caption a list shows: the column's, without the "ID" of a reference
// shown by its name.
std::string ListColumnCaption(const TQELDBColumnLabel& column);
// A value as a list shows it: a reference by its name (empty for none, never
// 0), a dictionary entry by its caption, flags 是/否, amounts with separators
// in the column's decimals, dates without their midnight time.
std::string ListValueText(const TQELDBColumnLabel& column, const Variant& value);

}  // namespace platform
