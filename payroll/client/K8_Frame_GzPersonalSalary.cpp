/*
 * Shows one employee's salary ledger for a year and prints the ledgers of a list of employees one
 * after another. A department chosen in the tree fills the employee list, the selection in that
 * list triggers LoadLedger, and LoadLedger sets category, employee and year on the query before it
 * loads the result into the grid. BatchPrint drives the same chain by moving the selection, so
 * list, query and grid have to stay in step.
 */
#include "K8_Frame_GzPersonalSalary.h"

#include "K8_Util_GzCommFunc.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/sheet/cwprinter.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

TK8FrmPersonalSalary::TK8FrmPersonalSalary() {
    LvEmployee.Columns = {{"职员代码", 100}, {"职员名称", 100}};
    LvEmployee.OnSelectItem = [this](platform::TListView&, int item, bool selected) {
        // An event that reports an item losing its selection is ignored; the ledger is loaded for
        // the newly selected one.
        if (selected && item >= 0) LoadLedger();
    };
    Act_BatchPrint.OnExecute = [this](TComponent&) { BatchPrint(); };
}

std::unique_ptr<TGzQueryBase> TK8FrmPersonalSalary::DefineQueryClass() {
    return std::make_unique<TGzPersonalSalaryQuery>();
}

void TK8FrmPersonalSalary::CustomizeFrame() {
    if (currGzLb_) {
        // The bounds are set before the value, and the spin starts at the category's current year,
        // the latest one allowed.
        SpnYear.MinValue = GzRowInt(*currGzLb_, pj::gzlbStartYear);
        SpnYear.MaxValue = GzRowInt(*currGzLb_, pj::gzlbGzYear);
        SpnYear.SetValue(SpnYear.MaxValue);
    }
    auto& query = LedgerQuery();
    query.GzLbID = CurrGzLbID();
    query.GzYear = SpnYear.Value();
    // The query must have its parameters before the inherited call below, which loads the data. No
    // employee is chosen yet, so it starts with 0.
    query.EmployeeID = 0;
    TK8FrmQueryResult::CustomizeFrame();
}

// A department code 01 becomes like '01%' and so takes in 01 and 0102 alike. The condition on
// StdCode also drops employees whose BMID finds no department, since their joined StdCode is null.
std::string TK8FrmPersonalSalary::EmployeeListSql(int32_t gzLbID, const std::string& deptCode) {
    // The payroll employee table keeps the department in BMID.
    return "select employeeinfo.rwid,employeeinfo.EmployeeCode,employeeinfo.EmployeeName\r\n"
           " from gz_employeeinfo employeeinfo left join jc_bm bm on employeeinfo.BMID=bm.rwid \r\n"
           " where employeeinfo.GzLBID = " +
           std::to_string(gzLbID) + " and bm.StdCode like " + platform::QuotedStr(deptCode + "%") +
           " order by employeeinfo.EmployeeCode";
}

void TK8FrmPersonalSalary::TvBmInfoChange(platform::TTreeNode* node) {
    if (!node) return;
    // The pointer form of any_cast gives null instead of throwing when a node holds no cache row.
    auto* const* row = std::any_cast<platform::TK8CacheItem*>(&node->Data);
    if (!row || !*row) return;  // the root
    LoadEmployees((*row)->FieldByName("StdCode").AsString());
}

void TK8FrmPersonalSalary::LoadEmployees(const std::string& deptCode) {
    LvEmployee.Clear();
    platform::IQELRecordSet rs = GzRunQuery(EmployeeListSql(CurrGzLbID(), deptCode));
    if (rs && rs->RecordCount() > 0)
        for (rs->First(); !rs->Eof(); rs->Next())
            LvEmployee.AddItem(rs->Fields(1).AsString(), {rs->Fields(2).AsString()}, int32_t(rs->Fields(0).AsInteger()));
    // An empty list has no item to select, so the ledger is loaded for employee 0 directly;
    // otherwise the grid would keep the previous employee's rows. In the other case the selection
    // handler does the loading.
    if (LvEmployee.Items.empty())
        LoadLedger(0);
    else
        LvEmployee.SetItemIndex(0);
}

int32_t TK8FrmPersonalSalary::SelectedEmployee() const {
    const int i = LvEmployee.ItemIndex();
    if (i < 0 || size_t(i) >= LvEmployee.Items.size()) return 0;
    const auto* id = std::any_cast<int32_t>(&LvEmployee.Items[size_t(i)].Data);
    return id ? *id : 0;
}

void TK8FrmPersonalSalary::LoadLedger(int32_t employeeID) {
    auto& query = LedgerQuery();
    query.GzLbID = CurrGzLbID();
    // A negative argument stands for the selected employee, while 0 is passed on as it is and asks
    // for no one.
    query.EmployeeID = employeeID >= 0 ? employeeID : SelectedEmployee();
    query.GzYear = SpnYear.Value();
    LoadQuerySet();
    LoadData();
}

void TK8FrmPersonalSalary::BatchPrint() {
    const int first = LvEmployee.ItemIndex();
    if (first < 0) return;
    for (int i = first; i < int(LvEmployee.Items.size()); ++i) {
        // PrintGrid prints what the grid holds, so each employee must be selected, and thereby
        // loaded, before printing. The first one is already shown and isn't loaded again.
        if (LvEmployee.ItemIndex() != i) LvEmployee.SetItemIndex(i);
        PrintGrid(false);
    }
    // PrintGrid keeps one printer for the whole run, so its settings serve every ledger and are
    // cleared only after the last.
    if (printer_) printer_->ClearSettings();
}

K8_REGISTER_FRAMES(TK8FrmPersonalSalary);

}  // namespace payroll_client
