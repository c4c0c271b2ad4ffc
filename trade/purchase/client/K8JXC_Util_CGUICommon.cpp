#include "K8JXC_Util_CGUICommon.h"

#include <algorithm>

#include "K8JXC_Job_DeptBudget.h"
#include "platform/core/text.h"

namespace purchase_client {

using purchase_jobs::TDeptBudgetJob;

TBudgetType JxcBudget_GetType(int32_t deptID) {
    auto request = platform::NewRequestFor(kCGServiceID, 0, 3);
    auto& job = request.Add<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectType);
    job.DeptID = deptID;
    request.Execute();
    return TBudgetType(uint8_t(job.BudgetKind));
}

double JxcBudget_GetYe(int32_t deptID, int32_t goodsID) {
    auto request = platform::NewRequestFor(kCGServiceID, 0, 3);
    auto& job = request.Add<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectYe);
    job.DeptID = deptID;
    job.WPRwID = goodsID;
    request.Execute();
    return job.Amount;
}

void JxcBudget_UpdateYe(platform::IQELRequest& request, int32_t deptID, double amount, bool deferred) {
    auto& job = request.AddFor<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_UpdateYe, kCGServiceID);
    job.DeptID = deptID;
    job.Amount = amount;
    if (!deferred) request.Execute();
}

void JxcBudget_UpdateYe(platform::IQELRequest& request, platform::TQELCollection& rows, bool deferred) {
    auto& job = request.AddFor<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_UpdateYe, kCGServiceID);
    while (!rows.IsEmpty()) job.Add(rows.Extract(rows.Count() - 1));
    if (!deferred) request.Execute();
}

void PrepareStringsForPrint(std::vector<std::string>& texts) {
    auto bytes = [](const std::string& s) {
        try {
            return platform::gbkLength(s);
        } catch (const std::exception&) {
            return s.size();  // a character the code page lacks: counted as its own bytes
        }
    };
    size_t longest = 0;
    for (const std::string& s : texts) longest = std::max(longest, bytes(s));
    for (std::string& s : texts)
        if (const size_t n = bytes(s); n < longest) s.append(longest - n, ' ');
}

}  // namespace purchase_client
