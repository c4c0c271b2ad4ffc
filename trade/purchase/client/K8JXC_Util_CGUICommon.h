// What several purchasing screens share: the department-budget calls on
// the purchasing service and the padding of printed texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/collection.h"
#include "platform/remote/request.h"

namespace purchase_client {

inline constexpr uint32_t kCGServiceID = 0x12010000;

// The budget kind of a department.
enum TBudgetType : uint8_t {
    btNil = 0,   // no budget
    btDept = 1,  // one amount per department
    btGoods = 2  // amounts per department and goods category
};

// The department's budget kind.
TBudgetType JxcBudget_GetType(int32_t deptID);
// The department's budget balance; goodsID 0 asks for the department budget.
double JxcBudget_GetYe(int32_t deptID, int32_t goodsID);
// Books amount on the department's budget in request; executed at once
// unless deferred.
void JxcBudget_UpdateYe(platform::IQELRequest& request, int32_t deptID, double amount, bool deferred);
// Books the budget rows in request: they move into the job, last first
// (rows is left empty); executed at once unless deferred.
void JxcBudget_UpdateYe(platform::IQELRequest& request, platform::TQELCollection& rows, bool deferred);

// Pads every text shorter than the longest on the right with blanks to the
// longest length, lengths counted in bytes of the system's code page.
void PrepareStringsForPrint(std::vector<std::string>& texts);

}  // namespace purchase_client
