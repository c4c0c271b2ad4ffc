// The bills of an employee's personnel file: the basic-information bill
// (one per employee, keyed by the employee GUID) and the eleven detail
// bills, each on its own page of the personnel file. The basic-information
// bill owns the rules of the resident identity number: from it the bill
// takes the birthday, the age and the sex, and before saving it checks the
// number's length, its check character (GB 11643) and its uniqueness.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "K8_Model_EmpInfoBase.h"
#include "platform/core/datetime.h"
#include "platform/jobs/hr_tables.h"

namespace hr_models {

// Column identifiers of the basic information the rules address.
enum THrEmpColumn : int16_t {
    hcDeptGuid = 33,
    hcIdCard = 34,
    hcBirthday = 37,
    hcSex = 38,
    hcAge = 39,
    hcJoinWorkTime = 54,
    hcAttendMyCompanyTime = 55,
    hcContinuousWorkAge = 56,
    hcWorkAgeInMyCompany = 57,
    hcEmpGuid = 87,
    hcDeptDisplay = 110,
    hcCorpGuid = 130,
    hcCorpDisplay = 132,
};
// The retirement kind of the retirement bill.
inline constexpr int16_t hcRetireType = 42;

// ---- the resident identity number --------------------------------------------------------

// What a number of 15 or 18 characters says: the birthday as written
// (yyyy-mm-dd, not checked) and the sex character; nothing for another length.
struct TIdCardFacts {
    std::string BirthdayText;
    char SexChar = 0;
};
std::optional<TIdCardFacts> IdCardFacts(const std::string& number);
// The check character of the first 17 characters (GB 11643).
char IdCardCheckChar(const std::string& number);
// An 18-character number whose last character is its check character
// exactly (an upper-case X only).
bool IdCardCheckOk(const std::string& number);
// A yyyy-mm-dd text that is a date of the calendar; nothing else.
std::optional<platform::TDateTime> IdCardBirthday(const std::string& text);
// Whole years from date to today, the anniversary itself counting (work
// ages, and the age from the birthday).
int CompletedYears(platform::TDateTime date, platform::TDateTime today);
// The rows holding the number, less the employee's own row when a GUID is
// given; the values quoted. Raises the message for a GUID that is no GUID.
std::string IdCardDuplicateSql(const std::string& number, const std::string& empGuid);

// ---- the models ------------------------------------------------------------------------

class TEmpInfoModel : public TEmpInfoBaseModel {
public:
    K8_BILLMODEL(TEmpInfoModel, 0x12770011, 71680);
    std::string ModelDescription() const override { return "人力资源-人事基本信息表模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override;
    bool RunBrowseFrame() override { return false; }

    void AfterAdd() override;
    void AfterSave() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    bool CheckBill() override;
    void EmplChangedNotifier() override;
    void EmplInfoPrint(bool preview) override;
    bool HandleSavedException(const std::string& message) override;
    // Tells the controller of the new employee (TEmplInfoAddNotifyFilter).
    void DoNotifyAddEmpl(const std::string& empGuid);

private:
    void ApplyIdCard(const std::string& number);
    void ApplyWorkAge(int16_t dateColumn, int16_t ageColumn);
    void FillOrgColumns(const std::string& guid, int16_t guidColumn, int16_t displayColumn);
    void FocusIdCard();
};

// A detail bill: its own table, single-table, keyed by the employee (on the
// personnel file's base, or on another base of that kind).
template <uint32_t TableID, class Base = TEmpInfoBaseModel>
class TEmpDetailModel : public Base {
public:
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        master = TableID;
        detail = 0;
        assist = 0;
        return true;
    }
    bool DefDefTableRelation(int& relation) const override {
        relation = 0;
        return true;
    }
};

// A detail bill with nothing of its own: class, identifier, table, description.
#define K8_HR_DETAIL_MODEL(T, ID, TABLE, DESCRIPTION)                                     \
    class T : public TEmpDetailModel<platform::hr_jobs::TABLE> {                          \
    public:                                                                               \
        K8_BILLMODEL(T, ID, int32_t(platform::hr_jobs::TABLE));                           \
        std::string ModelDescription() const override { return DESCRIPTION; }             \
    }

K8_HR_DETAIL_MODEL(TEmpWorkExperienceModel, 0x12770012, tbl_Hr_EmpWorkExperience, "人力资源-工作经历模型");
K8_HR_DETAIL_MODEL(TEmpFamilyShipModel, 0x12770014, tbl_Hr_EmpFamilyShip, "人力资源-家庭成员情况模型");
K8_HR_DETAIL_MODEL(TEmpRewardAndSpunishModel, 0x12770015, tbl_Hr_EmpRewardAndSpunish, "人力资源-人员奖惩情况模型");
K8_HR_DETAIL_MODEL(TEmpPersonLossModel, 0x12770016, tbl_Hr_EmpPersonLoss, "人力资源-员工伤亡情况模型");
K8_HR_DETAIL_MODEL(TEmpGoAbroadSensorModel, 0x12770018, tbl_Hr_EmpGoAbroad, "人力资源-员工出国情况模型");
K8_HR_DETAIL_MODEL(TEmpManoeuvreModel, 0x12770026, tbl_Hr_EmpManoeuvre, "人力资源-员工调配情况模型");
K8_HR_DETAIL_MODEL(TEmpTrainingExpModel, 0x12770027, tbl_Hr_EmpTrainingExp, "人力资源-员工培训情况模型");
K8_HR_DETAIL_MODEL(TEmpProfessionsModel, 0x12770028, tbl_Hr_EmpProfessions, "人力资源-员工职业资格记录模型");

#undef K8_HR_DETAIL_MODEL

// Education: a newly added record becomes the employee's top education.
class TEmpEducationModel : public TEmpDetailModel<platform::hr_jobs::tbl_Hr_Empenducation> {
public:
    K8_BILLMODEL(TEmpEducationModel, 0x12770013, int32_t(platform::hr_jobs::tbl_Hr_Empenducation));
    std::string ModelDescription() const override { return "人力资源-员工教育情况模型"; }
    void ExtSavedRequest(platform::IQELRequest& request) override;
    // The update of the basic information from the record; values quoted.
    static std::string TopEducationSql(platform::TK8CacheItem& record, const std::string& empGuid);
};

// Retirement: takes the kind from the personnel file frame.
class TEmpRetireModel : public TEmpDetailModel<platform::hr_jobs::tbl_Hr_EmpRetire> {
public:
    K8_BILLMODEL(TEmpRetireModel, 0x12770017, int32_t(platform::hr_jobs::tbl_Hr_EmpRetire));
    std::string ModelDescription() const override { return "人力资源-员工离退休情况模型"; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void FilterRetireOp(platform::TQELFilterEvent& e, TEmpRetireOpNotifyFilter& msg);
};

}  // namespace hr_models
