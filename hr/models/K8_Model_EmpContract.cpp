/*
 * Keeps a labour contract bill in step with its employee and its term, and adds the employee's
 * latest contract to the save. Adding a bill or changing the employee leads to ShowEmpBaseInfo,
 * which queries the personnel service by EmpGuid and fills four display columns. An edit of the
 * start or of a term code goes through CCSValueChangeEvent, which rewrites the end date and the
 * term text. For a new bill, ExtSavedRequest copies the contract type and that end date from the
 * head row into an update of Hr_empBaseinfo.
 */
#include "K8_Model_EmpContract.h"

#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/remote/request.h"
#include "platform/sql/recordset.h"

namespace hr_models {

namespace {

struct TTermCode {
    int32_t Code;
    int Count;
};
// The codes do not run in one sequence: one year is 4048 while two to ten years are 50535 to
// 50543, and the months are split the same way. The count therefore has to be looked up, not
// calculated from the code.
constexpr TTermCode kYearCodes[] = {{4048, 1},  {50535, 2}, {50536, 3}, {50537, 4}, {50538, 5},
                                    {50539, 6}, {50540, 7}, {50541, 8}, {50542, 9}, {50543, 10}};
constexpr TTermCode kMonthCodes[] = {{4049, 1},  {50525, 2}, {50526, 3}, {50527, 4},  {50528, 5}, {50529, 6},
                                     {50530, 7}, {50531, 8}, {50532, 9}, {50533, 10}, {50534, 11}};

template <size_t N>
int CountOf(const TTermCode (&codes)[N], int32_t code) {
    for (const auto& c : codes)
        if (c.Code == code) return c.Count;
    return 0;
}

// Text that does not parse as a GUID raises the message instead of going into a statement.
std::string QuotedGuid(const std::string& empGuid) {
    platform::TGUID guid;
    if (!platform::TryStringToGUID(empGuid, guid)) platform::RaiseMsgToUI("员工GUID“" + empGuid + "”无效。");
    return platform::QuotedStr(empGuid);
}

}  // namespace

int ContractYears(int32_t code) { return CountOf(kYearCodes, code); }
int ContractMonths(int32_t code) { return CountOf(kMonthCodes, code); }

platform::TDateTime ContractEndDate(platform::TDateTime start, int32_t yearsCode, int32_t monthsCode) {
    // Codes 50536 (3 years) and 50529 (6 months) add 1095 + 180 = 1275 days to the start.
    return start + 365.0 * ContractYears(yearsCode) + 30.0 * ContractMonths(monthsCode);
}

std::string TEmpContractModel::EmpBaseInfoSql(const std::string& empGuid) {
    // The old outer join *= keeps the employee's row when no Jc_EnumDict entry matches the
    // position. ShowEmpBaseInfo reads the four columns by index, so their order matters.
    return " select BillCode,EmpName,IdCard,d.EnumValue from hr_empbaseinfo e,Jc_EnumDict d  where e.PositionId *= "
           "d.EnumId and e.EmpGuid=" +
           QuotedGuid(empGuid);
}

std::string TEmpContractModel::LatestContractSql(int32_t contractType, const std::string& endDate,
                                                 const std::string& empGuid) {
    return "Update Hr_empBaseinfo Set LaborContractTypeID=" + std::to_string(contractType) +
           ",ContractEndTime = " + platform::QuotedStr(endDate) + " Where EmpGuid=" + QuotedGuid(empGuid);
}

void TEmpContractModel::AfterAdd() {
    TEmpContractBaseModel::AfterAdd();
    ShowEmpBaseInfo();
}

void TEmpContractModel::EmplChangedNotifier() {
    TEmpContractBaseModel::EmplChangedNotifier();
    ShowEmpBaseInfo();
}

void TEmpContractModel::ShowEmpBaseInfo() {
    if (EmpGuid().empty()) return;
    platform::IQELRequest request(platform::hr_jobs::HrServiceID);
    auto& job = request.Add<platform::hr_jobs::TExcuteSqlJob>(platform::hr_jobs::jm_ExcuteSql_Open);
    job.Data.SqlText = EmpBaseInfoSql(EmpGuid());
    request.Execute();
    platform::IQELRecordSet rows = job.RecordSet();
    // A failed query, an employee not found or a bill without a head row leaves the panel as it
    // is.
    if (!job.Data.Success || !rows || rows->RecordCount() == 0 || !GetMasterCacheItem()) return;
    rows->First();
    auto& head = GetMasterCtrlColumnSets();
    // Entry i receives field i of EmpBaseInfoSql; change the two lists together.
    const int16_t panel[] = {hcContractEmpCode, hcContractEmpName, hcContractIdCard, hcContractPosition};
    for (int i = 0; i < 4; ++i)
        if (auto* cs = head.FindColumnSet(panel[i])) cs->SetValue(platform::Variant(rows->Fields(i).AsString()));
}

void TEmpContractModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TEmpContractBaseModel::CCSValueChangeEvent(table, cs);
    const int16_t column = cs.ColumnID();
    // The end and the term text are not among these triggers, so writing them below cannot start
    // another round of this calculation.
    if (column != hcContractYears && column != hcContractMonths && column != hcContractStart) return;
    auto& head = GetMasterCtrlColumnSets();
    auto* start = head.FindColumnSet(hcContractStart);
    auto* end = head.FindColumnSet(hcContractEnd);
    auto value = [&](int16_t id) {
        auto* set = head.FindColumnSet(id);
        return set && !set->Value().IsNull() ? set->Value() : platform::Variant();
    };
    // Without a start date the end is left alone; a term part that is null counts as code 0, which
    // adds no days.
    if (start && end && !start->Value().IsNull()) {
        const platform::Variant years = value(hcContractYears), months = value(hcContractMonths);
        end->SetValue(platform::Variant::FromDateTime(ContractEndDate(start->Value().AsDateTime(),
                                                                     years.IsNull() ? 0 : years.AsInteger(),
                                                                     months.IsNull() ? 0 : months.AsInteger())));
    }
    // The term joins the display texts of years and months, not their codes, and is rewritten even
    // when no start is set.
    if (auto* term = head.FindColumnSet(hcContractTerm)) {
        const platform::Variant years = value(hcContractYearsText), months = value(hcContractMonthsText);
        term->SetValue(platform::Variant((years.IsNull() ? "" : years.AsString()) + (months.IsNull() ? "" : months.AsString())));
    }
}

void TEmpContractModel::ExtSavedRequest(platform::IQELRequest& request) {
    TEmpContractBaseModel::ExtSavedRequest(request);
    platform::TK8CacheItem* head = GetMasterCacheItem();
    // Only a new bill updates the basic information; saving an edited older contract must not
    // replace the latest one.
    if (GetBillState() != platform::bsNew || !head) return;
    const auto& type = head->FieldByColumnID(hcContractType);
    const auto& end = head->FieldByColumnID(hcContractEnd);
    // The employee as the save wrote it (the empty GUID for no employee).
    const std::string empGuid = head->IndexOfName("EmpGuid") >= 0 ? head->FieldByName("EmpGuid").AsString() : EmpGuid();
    auto& job = request.AddFor<platform::hr_jobs::TExcuteSqlJob>(platform::hr_jobs::jm_ExcuteSql_Exec,
                                                                 platform::hr_jobs::HrServiceID);
    // A missing type is written as 0 and a missing end date as an empty quoted text.
    job.Data.SqlText = LatestContractSql(type.IsNull() ? 0 : type.AsInteger(),
                                         end.IsNull() ? std::string() : platform::DateToStr(end.AsDateTime()), empGuid);
}

K8_REGISTER_BILLMODELS(TEmpContractModel, TEmpPosAgreementModel, TEmpTraAgreementModel, TEmpMedicalAgreementModel,
                       TEmpOtherAgreementModel);

}  // namespace hr_models
