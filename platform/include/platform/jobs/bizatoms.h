// The business shell's atoms that two modules exchange, so that neither
// client links the other: the sender creates the atom, broadcasts it and
// frees it; the module that owns the work answers it in its data module.
//
// Purchasing asks payables to delete the payables bills of its documents,
// in the same round trip as its own jobs:
//
//     platform::TYFPayableBillEditAtom atom(frame.NewRequest());
//     atom.Operation = platform::pbeDelete;
//     atom.Request().AddFor<TCG2YFDataJob>(5, 0x12010000);  // travels along
//     for (int32_t id : bills) atom.AddDelRwID(id);
//     platform::DoFilterObject(atom, 0);                     // payables adds its job and executes
//
// Personnel tells payroll of an employee's change (TGzGetEmpInfoFromHrAtom,
// posted in mode 0), and payroll opens the personnel employee selector with
// a THrFilterEmpSelect as the frame's input; any module shows an
// employee's personnel file with a THREmpInfoBrowseAtom.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/filter.h"
#include "platform/core/persist.h"
#include "platform/core/record.h"
#include "platform/remote/request.h"

namespace platform {

// ---- payables bills edited by another module ---------------------------------------------

// Operations of the payables bill-edit atom.
enum : int32_t {
    pbeDelete = 2,  // delete the listed payables bills
};

// A request to the payables module about its bills: the operation, the
// payables bill identifiers, and the sender's request, on which the
// payables module adds its job and which it executes once (jobs the sender
// added before broadcasting go in the same execution). Nothing answers it
// without the payables module; then nothing is executed.
class TYFPayableBillEditAtom : public TQELFilterAtom {
public:
    K8_CLASS(TYFPayableBillEditAtom, 0x11740001);
    // request: the sender's, from its frame (NewRequest).
    explicit TYFPayableBillEditAtom(IQELRequest request = IQELRequest()) : request_(std::move(request)) {}

    int32_t Operation = 0;
    IQELRequest& Request() { return request_; }

    void AddDelRwID(int32_t rwID) { delRwIDs_.push_back(rwID); }
    const std::vector<int32_t>& DelRwIDs() const { return delRwIDs_; }
    // The identifiers joined with commas ("12,15"), as the payables jobs take them.
    std::string DelRwIDsText() const;

private:
    IQELRequest request_;
    std::vector<int32_t> delRwIDs_;
};

// ---- personnel and payroll ---------------------------------------------------------------

// Kinds of change of an employee.
enum : int32_t {
    ecNewEmployee = 0,
    ecModifiedEmployee = 1,
    ecDeletedEmployees = 2,
};

struct TGzGetEmpInfoFromHrData {
    int32_t ChangeKind = ecNewEmployee;
    std::string EmpCode;       // the employee's bill code
    std::string EmpGuids;      // each GUID between single quotes, comma-separated
    std::string EmpName;
    int32_t DeptID = 0;        // JC_BM.RwId of the employee's department
    int32_t BankID = 0;
    std::string BankAccount;
    std::string IDCard;
    std::string Mobile;
    int32_t SexID = 0;
    bool SalaryStopFlag = false;
    bool SyncWithPayroll = false;   // the personnel option: employee data synchronised with payroll
    bool SyncWithStaffInfo = false; // the personnel option: employee data synchronised with the staff base data
};
K8_RECORD(TGzGetEmpInfoFromHrData, ChangeKind, EmpCode, EmpGuids, EmpName, DeptID, BankID, BankAccount, IDCard,
          Mobile, SexID, SalaryStopFlag, SyncWithPayroll, SyncWithStaffInfo);

// Personnel's notice of a new, modified or deleted employee, answered by payroll.
class TGzGetEmpInfoFromHrAtom : public TQELRecordObj<TQELFilterAtom, TGzGetEmpInfoFromHrData> {
public:
    K8_CLASS(TGzGetEmpInfoFromHrAtom, 0x11740002);
};

struct TGzGetCurrGzLbData {
    std::string GzLbName;   // out: the current wage category's name (empty when none)
    int32_t GzPeriod = 0;   // out: its current period
};
K8_RECORD(TGzGetCurrGzLbData, GzLbName, GzPeriod);

// The question for the current wage category (posted in mode 1), answered
// by payroll's data module; nothing answers it without payroll.
class TGzGetCurrGzLbAtom : public TQELRecordObj<TQELFilterAtom, TGzGetCurrGzLbData> {
public:
    K8_CLASS(TGzGetCurrGzLbAtom, 0x11740004);
};

struct THrFilterEmpSelectData {
    bool MultiSelect = false;    // false: one employee ("员工定位"); true: several ("员工选择")
    std::string OrgRange;        // quoted organisation GUIDs, comma-separated (empty: every unit)
    std::string DeptGuid;        // out, one employee: the chosen employee's department
    std::string EmpGuids;        // in: shown as chosen; out: the chosen GUID (several: each quoted, comma-separated)
    std::string QueryTables;     // out: the tables of the last condition query, comma-separated
    std::string Caption;         // appended to the selector's caption
    bool Confirmed = false;      // out: the user confirmed
};
K8_RECORD(THrFilterEmpSelectData, MultiSelect, OrgRange, DeptGuid, EmpGuids, QueryTables, Caption, Confirmed);

// The employee selector's parameter and result (its input atom, mode 6).
class THrFilterEmpSelect : public TQELRecordObj<TQELFilterAtom, THrFilterEmpSelectData> {
public:
    K8_CLASS(THrFilterEmpSelect, 0x11740003);
};

struct THREmpInfoBrowseData {
    int32_t RwID = 0;     // the employee's basic-information bill
    std::string EmpGuid;
};
K8_RECORD(THREmpInfoBrowseData, RwID, EmpGuid);

// Another module asks personnel to show one employee's personnel file
// (posted in mode 1; the personnel data module opens its browse frame).
class THREmpInfoBrowseAtom : public TQELRecordObj<TQELFilterAtom, THREmpInfoBrowseData> {
public:
    K8_CLASS(THREmpInfoBrowseAtom, 0x11740011);
};

// ---- cash-flow item kinds ------------------------------------------------------------------

// A kind of cash-flow item: its display name and its value in the item
// table's kind column (JC_XJXM.XMKind, column 33).
struct TK8XJLLTypeRec {
    const char* Name;
    int32_t Code;
};

// The five kinds of the statement's main part, in statement order.
inline constexpr std::array<TK8XJLLTypeRec, 5> K8_XJLL_Type_Main = {{
    {"经营活动产生的现金流量", 0},
    {"投资活动产生的现金流量", 1},
    {"筹资活动产生的现金流量", 2},
    {"汇率变动对现金的影响", 3},
    {"现金及现金等价物净增加额", 4},
}};
// The three kinds of the supplementary part, in statement order.
inline constexpr std::array<TK8XJLLTypeRec, 3> K8_XJLL_Type_Extra = {{
    {"将净利润调节为经营活动的现金流量", 5},
    {"不涉及现金收支的投资和筹资活动", 6},
    {"现金及现金等价物净增加情况", 7},
}};

}  // namespace platform
