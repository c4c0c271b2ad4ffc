// Numbers of the bills a person enters.
//
// A bill saved without a number takes the next code of its format's code
// rule (the format's number, the login's year and month and a sequence);
// a number is used once within its scope: the bills of the head's table
// with the same values in the scope's columns (the year, the bill type):
//
//     const platform::TBillNumberScope scope{"BillCode", "ZtYear", {"BillType"}};
//     platform::GiveBillNumber(*this, scope);        // before the save
//     return platform::CheckBillNumberFree(*this, scope);   // after the bill was written
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class TAbstractBillBusinessModel;
class TK8CacheItem;
class TQELDBColumnLabel;
class TQELDBTableLabel;
class TSqlDatabase;

// The column of a bill head's table that holds the bill's number: the
// column BillCode, else the standard code column (6) when it holds text;
// nullptr for a table whose bills have no number.
const TQELDBColumnLabel* BillNumberColumn(const TQELDBTableLabel& head);

// A bill as messages name it: its number in quotes, or its row ID while it
// has none ("单据“YS-1”", "单据（ID 7）" after the word 单据).
std::string BillNamed(const std::string& number, int64_t id);

struct TBillNumberScope {
    std::string CodeColumn;               // the head's number column
    std::string YearColumn;               // the year the number belongs to
    std::vector<std::string> SameColumns;  // further columns whose values make one numbering
};

// The next code of the model's format rule: the format's number, the year
// and month of the login date and a four-digit sequence reserved by the
// code-rule job; written nowhere.
std::string NextBillRuleCode(TAbstractBillBusinessModel& model);

// Whether another bill of the head's table (not the head's own row) in the
// head's scope uses the head's number; a head without a number uses none.
bool BillNumberTaken(TSqlDatabase& db, const TK8CacheItem& head, const TBillNumberScope& scope);

// An empty number of the model's head takes the next code of the format's
// rule that no other bill of the scope uses; a number typed by the person
// stays. Answers the head's number (empty when the head has no number column).
std::string GiveBillNumber(TAbstractBillBusinessModel& model, const TBillNumberScope& scope);

// A number another bill of the scope already uses: the person is told so,
// naming the number, the year and the bill, and the answer is false.
bool CheckBillNumberFree(TAbstractBillBusinessModel& model, const TBillNumberScope& scope);

}  // namespace platform
