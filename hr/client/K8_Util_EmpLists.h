// The left-hand side the personnel screens share (the personnel file, the
// contract and assessment screens): the employee-category picker and its
// list condition, the department and selection statistics, the choice of an
// employee's item, the department path, type-ahead and column sorting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/data/reflabel.h"
#include "platform/screens/controls.h"

namespace platform {
class TK8CtrlColumnSets;
class TK8UIContext;
}  // namespace platform

namespace hr_client {

// The order column of the department lists, and the shift keys that stop the type-ahead.
inline constexpr const char* HrEmpOrderColumn = "EmpOrderInDept";
inline constexpr uint16_t HrListShiftKeys = platform::ssShift | platform::ssCtrl | platform::ssAlt;

// The category picker (a row of Hr_EmpType) and the condition it puts on the
// employee lists: the category's own condition (ExInfo) when it has one,
// else its code as a prefix; none for no category.
class THrEmpStateBinding {
public:
    THrEmpStateBinding();
    ~THrEmpStateBinding();
    // Binds the picker; onChange runs after a person's choice (ExInfo read again).
    void Bind(platform::TButtonEdit& edit, std::function<void()> onChange);
    // Chooses the category row (none when the table lacks it).
    void SelectRow(int32_t rwID);
    int32_t RowID() const;
    std::string Condition() const;
    void Reset();

private:
    void ReadExInfo();
    std::unique_ptr<platform::TK8RefTableLabel> label_;
    std::unique_ptr<platform::TK8CtrlColumnSets> sets_;
    std::string exInfo_;
};

// The head count and average age statement of departments (guids as
// "g1','g2") under the category condition, and of chosen employees (a quoted list).
std::string HrDeptStatisticsSql(const std::string& deptGuids, const std::string& condition);
std::string HrChosenStatisticsSql(const std::string& quotedEmpGuids);
// Runs a statistics statement into the status bar's count and age panels
// (the path panel emptied); answers the head count, or -1 when the
// statement answered nothing (the panels unchanged).
int HrShowStatistics(const std::string& sql, const std::string& countLabel, const std::string& ageLabel,
                     platform::TLabel& count, platform::TLabel& age, platform::TLabel& path, int* avgAge = nullptr);

// Answers the right of the resource, showing "没有当前操作的权限。" on refusal.
bool HrCheckRight(platform::TK8UIContext& context, int64_t resourceID);
// Chooses the list's item of the employee (nothing when absent).
void HrSelectEmployeeItem(platform::TListView& list, const std::string& empGuid);
// "部门全路径:总公司\人事科": the path of the tree's selected node.
std::string HrDeptPathCaption(const platform::TTreeView& tree);
// Type-ahead by the pinyin letter of the name (column 1).
void HrEmpListTypeAhead(platform::TListView& list, uint16_t key);
// Sorting by a clicked column (a second click on the same column turns the order).
void HrEmpListSortByColumn(platform::TListView& list, int column);

}  // namespace hr_client
