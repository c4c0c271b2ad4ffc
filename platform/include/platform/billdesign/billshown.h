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

namespace platform {

class TK8CtrlColumnSet;

bool BillFieldShown(TK8CtrlColumnSet& cs);
// A yes/no field: a boolean column, or a whole number named as a flag (IsXxx, HasXxx, 是否…).
bool BillFieldIsFlag(const TK8CtrlColumnSet& cs);
// An amount or quantity: its decimals, -1 for any other field.
int BillFieldDecimals(const TK8CtrlColumnSet& cs);
// The value of the current row as a person reads it.
std::string BillFieldText(TK8CtrlColumnSet& cs);

}  // namespace platform
