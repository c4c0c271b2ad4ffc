/*
 * Edits one employee record, held in a single master table. A request atom starts the work:
 * FilterModelOpAtom keeps its operation, year and period, then adds, changes, deletes or finds the
 * bill. The save action reports the saved row back with the kept operation, and AfterSave uses the
 * kept year and period to move that period's salary rows to the employee's department. The atom
 * therefore has to arrive before the save. Other handlers limit the certificate number's length,
 * show the wage category by name, and refuse to delete an employee who has salary rows.
 */
#include "K8_Util_EmployeeBillModel.h"

#include <fmt/format.h>

#include "K8_Util_GzCommFunc.h"
#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/sql/sqlcompat.h"

namespace payroll_models {

namespace pj = platform::payroll_jobs;
using payroll_client::TEmployeeModelOpFilterAtom;

uint32_t TEmployeeInfoModel::GetDefaultSvcID() const { return pj::GzServiceID; }

// Zero for detail and assist leaves the bill with its master table alone.
bool TEmployeeInfoModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = pj::tbl_Gz_EmployeeInfo;
    detail = 0;
    assist = 0;
    return true;
}

bool TEmployeeInfoModel::DefDefTableRelation(int& relation) const {
    relation = 0;
    return true;
}

void TEmployeeInfoModel::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TBaseFunctionBillBusinessModel::DefineObjFilter(d);
    d.Define(this, &TEmployeeInfoModel::FilterModelOpAtom);
    BindAction(GzEmployeeSaveActionID,
               [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) { ActionSaveBill(info, mode); });
}

void TEmployeeInfoModel::DefineActionData(platform::TActionItemDefiner& definer) {
    TBaseFunctionBillBusinessModel::DefineActionData(definer);
    definer.AddItem(GzEmployeeSaveActionID, "保存", -1, "Ctrl+S");
}

// The event is marked handled before the mode is looked at, so it counts as taken in other modes
// too, though only mode 5 does any work. The three kept values are used later by ActionSaveBill
// and AfterSave.
void TEmployeeInfoModel::FilterModelOpAtom(platform::TQELFilterEvent& e, TEmployeeModelOpFilterAtom& atom) {
    e.Handled = true;
    if (e.Mode != 5) return;
    auto& data = atom.Data;
    operation_ = data.Operation;
    year_ = data.GzYear;
    period_ = data.GzPeriod;
    switch (data.Operation) {
        case payroll_client::oAdd: {
            if (!AddBill()) return;
            // Without a department the new bill stays open as AddBill left it, with no category or
            // input time filled in.
            if (data.DeptID == 0) return;
            // The new employee belongs to the department and category the
            // list has selected; entered now.
            auto& head = GetMasterCtrlColumnSets();
            // The updates are closed on both ways out: the catch block ends them before passing
            // the exception on.
            BeginUpdate();
            try {
                if (auto* cs = head.FindColumnSet(pj::gzemBMID)) {
                    cs->SetValue(platform::Variant(data.DeptID));
                    cs->Changed = true;
                }
                if (auto* cs = head.FindColumnSet(pj::gzemGzLbID)) cs->SetValue(platform::Variant(data.GzLbID));
                if (auto* cs = head.FindColumnSet(pj::gzemInputTime))
                    cs->SetValue(platform::Variant::FromDateTime(platform::Now()));
            } catch (...) {
                EndUpdate();
                throw;
            }
            EndUpdate();
            break;
        }
        case payroll_client::oModify: ModBill(); break;
        // The result goes back to the sender in the atom: 1 if deleted, 0 if not, for instance
        // when BeforeDelete refuses.
        case payroll_client::oDelete: data.DeleteResult = DelBill() ? 1 : 0; break;
        case payroll_client::oBrowse:
            if (data.EmployeeID != 0) FindBill(data.EmployeeID);
            break;
    }
}

void TEmployeeInfoModel::ActionSaveBill(platform::TQELUIActionInfo& info, int mode) {
    // Mode 1 only asks whether the action is available, which it is while the bill is being
    // edited; mode 2 carries it out.
    if (mode == 1) {
        info.Enabled = GetBillState() != platform::bsBrowsing;
        return;
    }
    // A failed save sends no atom, so the receiver hears only of rows that were stored.
    if (mode != 2 || !SaveBill()) return;
    payroll_client::TEmployeeInfoEditAtom saved;
    saved.EmployeeRow = GetMasterCacheItem();
    saved.Operation = operation_;
    DoFilterObject(saved, 0);
}

void TEmployeeInfoModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TBaseFunctionBillBusinessModel::CCSValueChangeEvent(table, cs);
    if (cs.ColumnID() != pj::gzemCertType) return;
    auto& head = GetMasterCtrlColumnSets();
    // Stays 0 if the type column is missing or null, and the lookup then runs with 0.
    int32_t kind = 0;
    if (auto* idCs = head.FindColumnSet(pj::gzemCertTypeID)) {
        platform::Variant v = idCs->Value();
        if (!v.IsNull()) kind = int32_t(v.AsInt64());
    }
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    if (!context) return;
    platform::TK8CacheItem* row = context->LookUpBaseData(pj::tbl_Gz_CertType, pj::gzctRwID, platform::Variant(kind));
    // With no matching certificate type the number field keeps the length limit it had.
    if (!row) return;
    if (auto* number = head.FindColumnSet(pj::gzemIDCardNum))
        number->MaxLength = row->FieldByColumnID(pj::gzctNumLength).AsInteger();
}

// The wage category is read by its name, as the category lists show it; a
// typed name is taken back as its category.
void TEmployeeInfoModel::CCSValueFormatEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, int kind,
                                             std::string& text, bool& handled) {
    // The base class goes first, and a text it has already handled is left alone.
    TBaseFunctionBillBusinessModel::CCSValueFormatEvent(table, cs, kind, text, handled);
    if (handled || cs.ColumnID() != pj::gzemGzLbID) return;
    const platform::TQELCollection* categories = payroll_client::GetGzLbList();
    if (!categories) return;
    const std::string typed = platform::Trim(text);
    for (int i = 0; i < categories->Count(); ++i) {
        auto& row = categories->ItemAs<platform::TK8CacheItem>(i);
        const std::string id = row.FieldByColumnID(pj::gzlbRwID).AsString();
        const std::string name = row.FieldByColumnID(pj::gzlbStdName).AsString();
        // Kind 0 turns the ID into the name for display; other kinds turn a name into its ID. With
        // category 1 named 在职人员, "1" is shown as 在职人员 and that name is read back as "1". The first
        // match wins, and a text without a match stays unhandled.
        if (typed == (kind == 0 ? id : name)) {
            text = kind == 0 ? name : id;
            handled = true;
            return;
        }
    }
}

// Builds the text only; AfterSave runs it. Rows of other years and periods keep the department
// they were paid under.
std::string TEmployeeInfoModel::MoveSalaryRowsSql(int sqlType, int32_t bmID, int32_t employeeID, int32_t year,
                                                 int32_t period) {
    // The same two updates; outside SQL Server each ends in ";" and the
    // whole is one block.
    const bool sqlServer = sqlType == platform::stSQLServer;
    const char* end = sqlServer ? " " : " ; ";
    std::string text;
    for (const char* table : {"Gz_salarydetail", "Gz_salarySum"})
        text += fmt::format(" update {} set Bmid = {} where EmployeeId={} and GzYear={} and GzPeriod={}{}", table, bmID,
                            employeeID, year, period, end);
    return sqlServer ? text : " begin " + text + " end; ";
}

void TEmployeeInfoModel::AfterSave() {
    platform::TK8CacheItem* row = GetMasterCacheItem();
    if (!row) return;
    // A null field is passed on as 0.
    auto value = [row](int16_t column) {
        auto field = row->FindFieldByColumnID(column);
        return field.IsNull() ? int32_t(0) : field.AsInteger();
    };
    auto& context = GetK8Context();
    // Runs after each save that has a master row, whether or not the department changed; the
    // update then writes the same value again.
    context.ExecuteSQL(
        MoveSalaryRowsSql(context.GetSqlType(), value(pj::gzemBMID), value(pj::gzemRwID), year_, period_));
}

bool TEmployeeInfoModel::BeforeDelete() {
    // Counts salary rows of all years and periods, so a single old payment is enough to block the
    // deletion.
    auto count = GetK8Context().OpenValue(
        fmt::format("select count(*) from Gz_SalaryDetail where EmployeeID = {}", LoadedRowID()));
    if (!count.IsNull() && count.AsInt64() > 0) {
        MsgLog().LogMsg(2, "此人已经发放过工资不能删除。");
        return false;
    }
    return true;
}

K8_REGISTER_BILLMODELS(TEmployeeInfoModel);

}  // namespace payroll_models
