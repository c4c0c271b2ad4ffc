/*
 * Supplies the category condition, the head-count and average-age statements, and the selection,
 * type-ahead and sorting of employee list controls. A change in the picker makes
 * THrEmpStateBinding read the category's ExInfo through HrOpenSql; Condition then gives a piece of
 * SQL that HrDeptStatisticsSql can append. HrShowStatistics runs either statistics statement and
 * writes the answer into labels. The binding needs Bind before it has a category to answer, and
 * the column sort keeps its last column and direction in one state shared between calls.
 */
#include "K8_Util_EmpLists.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "K8_Hr_TreeStrucMgr.h"
#include "K8_Util_HrComm.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_tables.h"
#include "platform/screens/basedatasort.h"
#include "platform/screens/msgbox.h"

namespace hr_client {

THrEmpStateBinding::THrEmpStateBinding() = default;
THrEmpStateBinding::~THrEmpStateBinding() = default;

void THrEmpStateBinding::Bind(platform::TButtonEdit& edit, std::function<void()> onChange) {
    label_ = std::make_unique<platform::TK8RefTableLabel>(platform::hr_jobs::tbl_Hr_EmpType);
    // The column sets are built on the label's own data, so the label has to exist first;
    // reference item 1 is the one the other methods look up.
    sets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, label_->Label());
    sets_->Bind(nullptr, &label_->AddOrGetRefItem(1));
    sets_->BindColumnSet(edit, platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
    // The handler holds this, so the binding must not move while sets_ lives. ExInfo is read
    // before onChange runs, so a Condition() call made there sees the new category.
    sets_->GetDataMonitor().RegisterValueChange([this, onChange = std::move(onChange)](platform::TK8CtrlColumnSet&) {
        ReadExInfo();
        if (onChange) onChange();
    });
}

// Has no effect before Bind or after Reset. When the row cannot be located, the bound picker is
// still refreshed from the item as it stands.
void THrEmpStateBinding::SelectRow(int32_t rwID) {
    if (!label_) return;
    auto& item = label_->AddOrGetRefItem(1);
    try {
        label_->LocateRefItem(item, rwID);
    } catch (const platform::EQELException&) {
        // no category rows: every employee is listed
    }
    sets_->LoadBoundControls();
}

// A missing label or item answers 0, the same as no category.
int32_t THrEmpStateBinding::RowID() const {
    platform::TK8CacheItem* item = label_ ? label_->FindRefItem(1) : nullptr;
    return item ? item->FieldByColumnID(platform::ricRwID).AsInteger() : 0;
}

// ExInfo wins over the code. Without it, code 01 gives Hr_EmpType.StdCode Like '01%', which takes
// in category 01 and the codes beginning with it. That form needs Hr_EmpType in the statement's
// From list, as HrDeptStatisticsSql has it.
std::string THrEmpStateBinding::Condition() const {
    platform::TK8CacheItem* item = label_ ? label_->FindRefItem(1) : nullptr;
    if (!item) return {};
    if (!exInfo_.empty()) return exInfo_;
    if (item->FieldByColumnID(platform::ricRwID).AsInteger() == 0) return {};
    return "Hr_EmpType.StdCode Like " + platform::QuotedStr(item->FieldByColumnID(platform::ricCode).AsString() + "%");
}

void THrEmpStateBinding::ReadExInfo() {
    // Cleared first, so that a row number of 0 or a failed query does not leave the former
    // category's condition in force.
    exInfo_.clear();
    const int32_t id = RowID();
    if (id <= 0) return;
    if (auto rs = HrOpenSql(fmt::format("Select ExInfo from HR_empType Where RwID = {}", id)); rs && !rs->Eof()) {
        rs->First();
        exInfo_ = rs->Fields(0).AsString();
    }
}

void THrEmpStateBinding::Reset() {
    // Dropped before the label, whose data and reference item it was bound to.
    sets_.reset();
    label_.reset();
}

// The outer quotes are added here, so the list comes in without them: A','B becomes In ('A','B').
std::string HrDeptStatisticsSql(const std::string& deptGuids, const std::string& condition) {
    std::string sql =
        "SELECT Count(Hr_EmpBaseInfo.rwid),Avg(age) From Hr_EmpBaseInfo,Hr_EmpType Where "
        "Hr_EmpBaseInfo.EmpStatusId = Hr_EmpType.Rwid And DeptGuid In ('" +
        deptGuids + "') ";
    if (!condition.empty()) sql += " AND " + condition;
    return sql;
}

// Hr_EmpType is not joined here, so a category condition cannot be appended to this statement.
std::string HrChosenStatisticsSql(const std::string& quotedEmpGuids) {
    return "SELECT Count(rwid),Avg(age) From Hr_EmpBaseInfo Where EmpGuid In (" + quotedEmpGuids + ") ";
}

int HrShowStatistics(const std::string& sql, const std::string& countLabel, const std::string& ageLabel,
                     platform::TLabel& count, platform::TLabel& age, platform::TLabel& path, int* avgAge) {
    auto rs = HrOpenSql(sql);
    if (!rs || rs->Eof()) return -1;
    rs->First();
    count.SetCaption(countLabel + rs->Fields(0).AsString());
    age.SetCaption(ageLabel + rs->Fields(1).AsString());
    path.SetCaption("");
    // Written on success alone; after an answer of -1 the caller's variable keeps its former
    // value.
    if (avgAge) *avgAge = rs->Fields(1).AsInteger();
    return rs->Fields(0).AsInteger();
}

bool HrCheckRight(platform::TK8UIContext& context, int64_t resourceID) {
    auto& rights = context.GetAthrztnProvider();
    if (rights.HasRight(rights.ResourceIDToAthrztnID(resourceID))) return true;
    platform::K8MsgWarnEx(HrNoRightMsg);
    return false;
}

// Items without node data are passed over, and the first match ends the search.
void HrSelectEmployeeItem(platform::TListView& list, const std::string& empGuid) {
    for (size_t i = 0; i < list.Items.size(); ++i) {
        const hr_models::TStdNodeData* d = hr_models::GetItemData(list.Items[i]);
        if (d && d->NodeGuid == empGuid) {
            list.SetItemIndex(int(i));
            return;
        }
    }
}

std::string HrDeptPathCaption(const platform::TTreeView& tree) {
    std::string path;
    // Walks from the selected node up to the root and puts each parent in front: 人事科 first, then
    // 总公司\人事科. Without a selection the caption has no path behind its label.
    for (platform::TTreeNode* n = tree.Selected(); n; n = n->Parent())
        path = n->Text + (path.empty() ? "" : "\\") + path;
    return "部门全路径:" + path;
}

// Searches from the item after the current one and wraps round to end on the current one, so
// repeating a letter steps through its names. With five items and item 2 current the order is 3,
// 4, 0, 1, 2. With no selection (-1) the first loop covers the whole list.
void HrEmpListTypeAhead(platform::TListView& list, uint16_t key) {
    if (list.Items.empty()) return;
    // The mask keeps the value within 0 to 255, the range std::toupper accepts besides EOF.
    const char wanted = char(std::toupper(key & 0xFF));
    const int current = list.ItemIndex();
    const int count = int(list.Items.size());
    auto matches = [&](int i) { return hr_models::TComFunc::GetPYIndexChar(list.CellText(i, 1)) == wanted; };
    for (int i = current + 1; i < count; ++i)
        if (matches(i)) return void(list.SetItemIndex(i));
    for (int i = 0; i <= current && i < count; ++i)
        if (matches(i)) return void(list.SetItemIndex(i));
}

namespace {
// The column clicked last and its direction, one state for all lists.
struct TListSortState {
    int Column = -1;
    bool Descending = true;
};
TListSortState& ListSortState() {
    static TListSortState state;
    return state;
}
}  // namespace

void HrEmpListSortByColumn(platform::TListView& list, int column) {
    TListSortState& state = ListSortState();
    // A new column starts ascending and the same column turns round: the first click on column 2
    // sorts upwards, the second downwards.
    state.Descending = state.Column == column ? !state.Descending : false;
    state.Column = column;
    // Column 0 is the caption and column n is SubItems[n - 1]; a row too short for the column is
    // sorted by its caption. Keys compare as text, so 10 comes before 9.
    auto key = [column](const platform::TListViewItem& item) {
        const std::string& text =
            column == 0 ? item.Caption
                        : (size_t(column - 1) < item.SubItems.size() ? item.SubItems[size_t(column - 1)] : item.Caption);
        return platform::UpperCase(text);
    };
    const bool descending = state.Descending;
    // Rows with equal keys keep their former order, so an earlier sort survives within them.
    // Descending swaps the operands instead of negating the result, because negation would make
    // equal rows compare as less and break the ordering std::stable_sort requires.
    std::stable_sort(list.Items.begin(), list.Items.end(), [&](const auto& a, const auto& b) {
        return descending ? key(b) < key(a) : key(a) < key(b);
    });
}

}  // namespace hr_client
