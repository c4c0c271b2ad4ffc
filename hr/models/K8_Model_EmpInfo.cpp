/*
 * Turns a typed identity number into the birthday, age and sex on the basic-information bill, and
 * refuses a save when the number fails its checks. The free functions parse and verify plain text
 * without touching a bill; TEmpInfoModel calls them from its change event and from CheckBill.
 * AfterAdd creates the employee GUID before it tells other objects of the new employee, and
 * EmplChangedNotifier later goes from a GUID back to the stored row. A new education record adds
 * an update of the basic information to the save request, and the retirement bill takes its kind
 * from a filter message.
 */
#include "K8_Model_EmpInfo.h"

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqlcompat.h"

namespace hr_models {

using platform::TQELFilterEvent;

// ---- the resident identity number --------------------------------------------------------

std::optional<TIdCardFacts> IdCardFacts(const std::string& number) {
    // Positions below count from 1, as the number's own description does.
    auto part = [&](size_t from, size_t count) { return number.substr(from - 1, count); };
    // In 18 characters the date is at positions 7 to 14, so 19900307 gives 1990-03-07, and the sex
    // character is the 17th, index 16. The length test comes first because part and the index rely
    // on it.
    if (number.size() == 18)
        return TIdCardFacts{part(7, 4) + "-" + part(11, 2) + "-" + part(13, 2), number[16]};
    // The 15-character form has a two-digit year, always taken as 19yy, and no check character, so
    // its sex character is the last one.
    if (number.size() == 15)
        return TIdCardFacts{"19" + part(7, 2) + "-" + part(9, 2) + "-" + part(11, 2), number[14]};
    return std::nullopt;
}

// Each of the 17 digits is multiplied by its weight, and the sum's remainder by 11 picks the
// character from kCheck. Seventeen ones add up to 100, remainder 1, which gives '0'; remainder 2
// gives 'X'.
char IdCardCheckChar(const std::string& number) {
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kCheck[] = "10X98765432";
    int sum = 0;
    for (size_t i = 0; i < 17 && i < number.size(); ++i) sum += (number[i] - '0') * kWeights[i];
    // A character below '0' counts as negative and can make the sum negative, and C++ then gives a
    // negative remainder. Adding 11 and reducing again keeps the index within 0 to 10.
    return kCheck[((sum % 11) + 11) % 11];
}

bool IdCardCheckOk(const std::string& number) {
    // The length is tested first so that index 17 exists.
    return number.size() == 18 && number[17] == IdCardCheckChar(number);
}

std::optional<platform::TDateTime> IdCardBirthday(const std::string& text) {
    int year = 0, month = 0, day = 0;
    char dash1 = 0, dash2 = 0;
    // The width of 10 and both dashes are required because %c would accept any separator.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d%c%2d%c%2d", &year, &dash1, &month, &dash2, &day) != 5 ||
        dash1 != '-' || dash2 != '-')
        return std::nullopt;
    // sscanf also takes signs and leading blanks as part of a number: 1990-+3-07 scans as five
    // items. This loop turns such text away.
    for (char c : text)
        if (c != '-' && (c < '0' || c > '9')) return std::nullopt;
    platform::TDateTime date = 0;
    // The digits may still name no real day, such as 30 February; the encoder decides that.
    if (!platform::TryEncodeDate(year, month, day, date)) return std::nullopt;
    return date;
}

int CompletedYears(platform::TDateTime date, platform::TDateTime today) {
    const auto from = platform::DecodeDate(date);
    const auto now = platform::DecodeDate(today);
    int years = now.Year - from.Year;
    // From 2000-06-15 to 2024-06-14 the year difference 24 drops to 23; one day later it stays 24.
    // A date later in the current year gives 0, and a date in a future year gives a negative count
    // without a further step down.
    if (years > 0 && (now.Month < from.Month || (now.Month == from.Month && now.Day < from.Day))) --years;
    return years;
}

std::string IdCardDuplicateSql(const std::string& number, const std::string& empGuid) {
    std::string sql = "Select Rwid From Hr_empBaseinfo where IdCard = " + platform::QuotedStr(number);
    // Without a GUID the employee's own stored row is found too; CheckBill allows for it when a
    // bill is being edited.
    if (!empGuid.empty()) {
        platform::TGUID guid;
        if (!platform::TryStringToGUID(empGuid, guid)) platform::RaiseMsgToUI("员工GUID“" + empGuid + "”无效。");
        sql += " And EmpGuid <>" + platform::QuotedStr(empGuid);
    }
    return sql;
}

namespace {

// Ages are reckoned to the login date of the current session, and to the system date only where
// there is no UI context.
platform::TDateTime HrToday() {
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    return context ? context->GetCurrLoginDate() : platform::Date();
}

// A failed duplicate search: told apart from a wrong birthday, with its reason.
class EHrIdCardSearch : public platform::EQELException {
public:
    using EQELException::EQELException;
};

// Rows of a select through the personnel SQL job.
int HrRowCount(const std::string& sql) {
    try {
        platform::IQELRequest request(platform::hr_jobs::HrServiceID);
        auto& job = request.Add<platform::hr_jobs::TExcuteSqlJob>(platform::hr_jobs::jm_ExcuteSql_Open);
        job.Data.SqlText = sql;
        request.Execute();
        // No answer must not pass for zero rows, because zero means that the number is unique and
        // the bill may be saved.
        if (!job.Data.Success || !job.RecordSet()) throw EHrIdCardSearch("身份证号查重失败：服务没有回答。");
        return job.RecordSet()->RecordCount();
    } catch (const EHrIdCardSearch&) {
        // Passed on unchanged, so that the handler below does not put the same prefix before the
        // reason again.
        throw;
    } catch (const std::exception& e) {
        throw EHrIdCardSearch(std::string("身份证号查重失败：") + e.what());
    }
}

}  // namespace

// ---- TEmpInfoModel -------------------------------------------------------------------------

bool TEmpInfoModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = platform::hr_jobs::tbl_Hr_EmpBaseInfo;
    // The bill has a head table only; detail, assist table and relation are all 0.
    detail = 0;
    assist = 0;
    return true;
}

bool TEmpInfoModel::DefDefTableRelation(int& relation) const {
    relation = 0;
    return true;
}

void TEmpInfoModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    // The base handles the change first; the derived columns follow from the value it leaves.
    TEmpInfoBaseModel::CCSValueChangeEvent(table, cs);
    switch (cs.ColumnID()) {
        case hcIdCard: ApplyIdCard(cs.Value().AsString()); break;
        case hcJoinWorkTime: ApplyWorkAge(hcJoinWorkTime, hcContinuousWorkAge); break;
        case hcAttendMyCompanyTime: ApplyWorkAge(hcAttendMyCompanyTime, hcWorkAgeInMyCompany); break;
        default: break;
    }
}

// Both the birthday and the sex character are checked before the first write, so the three columns
// are filled together or not at all. While a number is still incomplete, earlier values stay.
void TEmpInfoModel::ApplyIdCard(const std::string& number) {
    const auto facts = IdCardFacts(number);
    if (!facts) return;
    const auto birthday = IdCardBirthday(facts->BirthdayText);
    if (!birthday || facts->SexChar < '0' || facts->SexChar > '9') return;  // left as they are
    auto& head = GetMasterCtrlColumnSets();
    if (auto* cs = head.FindColumnSet(hcBirthday)) cs->SetValue(platform::Variant::FromDateTime(*birthday));
    if (auto* cs = head.FindColumnSet(hcAge)) cs->SetValue(platform::Variant(int32_t(CompletedYears(*birthday, HrToday()))));
    // An odd digit stores 2 and an even digit 1: '3' gives 2, '4' gives 1.
    if (auto* cs = head.FindColumnSet(hcSex)) cs->SetValue(platform::Variant(int32_t((facts->SexChar - '0') % 2 ? 2 : 1)));
}

void TEmpInfoModel::ApplyWorkAge(int16_t dateColumn, int16_t ageColumn) {
    auto& head = GetMasterCtrlColumnSets();
    auto* date = head.FindColumnSet(dateColumn);
    auto* age = head.FindColumnSet(ageColumn);
    // An empty date leaves the age that is already there.
    if (!date || !age || date->Value().IsNull()) return;
    age->SetValue(platform::Variant(int32_t(CompletedYears(date->Value().AsDateTime(), HrToday()))));
}

void TEmpInfoModel::FocusIdCard() {
    if (auto* cs = GetMasterCtrlColumnSets().FindColumnSet(hcIdCard)) cs->SetFocus();
}

// Checks run in the order length, birthday, check character, duplicates. A wrong length returns at
// once and a bad birthday jumps to the last handler, while a wrong check character only marks the
// result, so the duplicate search still runs and may add its own message.
bool TEmpInfoModel::CheckBill() {
    auto& head = GetMasterCtrlColumnSets();
    auto* idCard = head.FindColumnSet(hcIdCard);
    // A layout without the identity number column has nothing to check and passes.
    if (!idCard) return true;
    auto* guidColumn = head.FindColumnSet(hcEmpGuid);
    const std::string empGuid = guidColumn ? guidColumn->Value().AsString() : std::string();
    const std::string number = idCard->Value().AsString();
    const auto facts = IdCardFacts(number);
    if (!facts) {
        platform::K8MsgHint("身份证号长度不正确,请检查！");
        FocusIdCard();
        return false;
    }
    bool result = true;
    try {
        // The text of this exception is not shown; it only leads to the birthday message in the
        // last handler.
        if (!IdCardBirthday(facts->BirthdayText)) throw platform::EQELException("no date");
        // Numbers of 15 characters carry no check character and skip this test.
        if (number.size() == 18 && !IdCardCheckOk(number)) {
            platform::K8MsgHint("身份证号校验未通过，请检查校验码！");
            FocusIdCard();
            result = false;
        }
        // With the employee's own row left out, any row is another employee's;
        // without a GUID an edited bill's own row is among them.
        const int rows = HrRowCount(IdCardDuplicateSql(number, empGuid));
        // An edited bill without a GUID finds its own row, so one row is allowed and two are
        // refused. In the other cases a single row is already a duplicate.
        const int allowed = GetState() == platform::bmsEditing && empGuid.empty() ? 1 : 0;
        // In any other model state the rows are counted but not held against the bill.
        const bool checked = GetState() == platform::bmsNew || GetState() == platform::bmsEditing;
        if (checked && rows > allowed) {
            platform::K8MsgHint("身份证号与系统中已有员工证号重复，请重新输入！");
            FocusIdCard();
            result = false;
        }
    } catch (const EHrIdCardSearch& e) {
        // The search failed: say so, not that the birthday is wrong.
        platform::K8MsgHint(e.what());
        result = false;
    } catch (const platform::EQELException&) {
        // This handler must stay after the one for EHrIdCardSearch, which derives from
        // EQELException and would otherwise be reported as a wrong birthday.
        platform::K8MsgHint("身份证号生日数据不正确，请检查！");
        FocusIdCard();
        result = false;
    }
    return result;
}

void TEmpInfoModel::AfterAdd() {
    TEmpInfoBaseModel::AfterAdd();
    // The GUID must be set before the notification, which passes it on as the key of the new
    // employee.
    SetEmpGuid(platform::GUIDToString(platform::CreateGUID()));
    DoNotifyAddEmpl(EmpGuid());
    FillOrgColumns(DeptGuid(), hcDeptGuid, hcDeptDisplay);
    FillOrgColumns(CorpGuid(), hcCorpGuid, hcCorpDisplay);
}

// Department and company are both looked up by GUID in the department table. An unknown unit
// leaves both columns untouched, so a GUID is not written without its display text.
void TEmpInfoModel::FillOrgColumns(const std::string& guid, int16_t guidColumn, int16_t displayColumn) {
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    if (guid.empty() || !context) return;
    platform::TK8CacheItem* unit = context->LookUpBaseData(platform::tbl_Dept, 33, platform::Variant(guid));
    if (!unit) return;
    auto& head = GetMasterCtrlColumnSets();
    if (auto* cs = head.FindColumnSet(guidColumn)) cs->SetValue(platform::Variant(guid));
    if (auto* cs = head.FindColumnSet(displayColumn))
        cs->SetValue(platform::Variant(unit->FieldByColumnID(6).AsString() + " " + unit->FieldByColumnID(8).AsString()));
}

void TEmpInfoModel::DoNotifyAddEmpl(const std::string& empGuid) {
    TEmplInfoAddNotifyFilter msg;
    msg.Data.EmpGuid = empGuid;
    DoFilterObject(msg, TEmplInfoAddNotifyFilter::DispatchMode);
}

void TEmpInfoModel::AfterSave() {
    TEmpInfoBaseModel::AfterSave();
    // Sent after the base has finished its own step, with the GUID of the employee just saved, so
    // that listeners can refresh what they show.
    TRefreshEmplInfoNotifyFilter msg;
    msg.Data.EmpGuid = EmpGuid();
    DoFilterObject(msg, TRefreshEmplInfoNotifyFilter::DispatchMode);
}

// Finds the employee's single basic bill: the service turns the GUID into a row number, and
// FindBill loads that row. No employee or no row ends in NoneBill, so the previous employee's data
// does not stay on screen.
void TEmpInfoModel::EmplChangedNotifier() {
    if (EmpGuid().empty()) {
        NoneBill();
        return;
    }
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    platform::hr_jobs::TGetBaseEmplInfoBillRwIDByEmplGuidRec rec;
    platform::TGUID guid;
    if (!platform::TryStringToGUID(EmpGuid(), guid)) guid = platform::TGUID{};
    // The GUID literal depends on the database type; without a UI context the Oracle form is used.
    rec.EmpGuid = platform::GUIDToSqlStr(context ? context->GetSqlType() : platform::stOracle, guid);
    platform::SimpleCall(rec, 0, platform::hr_jobs::HrServiceID, {}, {0, 1, 3});
    if (rec.RwID > 0) FindBill(rec.RwID);
    else NoneBill();
}

// This bill prints itself, where the base sends a message for others to print.
void TEmpInfoModel::EmplInfoPrint(bool) { PrintBill(); }

bool TEmpInfoModel::HandleSavedException(const std::string& message) {
    // Only a new bill whose error text holds this marker is handled here; false leaves any other
    // error to the caller.
    if (GetBillState() != platform::bsNew || message.find("BILLCODEISREDUPLICATE") == std::string::npos) return false;
    platform::K8MsgHint("对不起，此员工编号已经存在，请重新输入编号！");
    return true;
}

// ---- TEmpEducationModel ----------------------------------------------------------------------

std::string TEmpEducationModel::TopEducationSql(platform::TK8CacheItem& record, const std::string& empGuid) {
    auto text = [&](int16_t column) { return record.FieldByColumnID(column).AsString(); };
    // These values go into the statement without quotes, so they pass through AsInteger first and
    // can only be digits with a sign. The text columns are quoted instead.
    auto number = [&](int16_t column) { return std::to_string(record.FieldByColumnID(column).AsInteger()); };
    platform::TGUID guid;
    if (!platform::TryStringToGUID(empGuid, guid)) platform::RaiseMsgToUI("员工GUID“" + empGuid + "”无效。");
    return "Update Hr_empBaseinfo Set TopEducationLevelID=" + number(38) +
           ",TopGraduateTime = " + platform::QuotedStr(text(35)) + ",TopGraduateSchool = " + platform::QuotedStr(text(36)) +
           ",TopSpecialityID = " + platform::QuotedStr(text(37)) + ",TopDegreeId=" + number(39) +
           " Where EmpGuid=" + platform::QuotedStr(empGuid);
}

void TEmpEducationModel::ExtSavedRequest(platform::IQELRequest& request) {
    TEmpDetailModel::ExtSavedRequest(request);
    platform::TK8CacheItem* record = GetMasterCacheItem();
    // Editing an older education record leaves the top education in the basic information alone.
    if (GetBillState() != platform::bsNew || !record) return;
    // The update is only added to the caller's request; nothing is sent from here.
    auto& job = request.AddFor<platform::hr_jobs::TExcuteSqlJob>(platform::hr_jobs::jm_ExcuteSql_Exec,
                                                                 platform::hr_jobs::HrServiceID);
    job.Data.SqlText = TopEducationSql(*record, EmpGuid());
}

// ---- TEmpRetireModel --------------------------------------------------------------------------

void TEmpRetireModel::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    // The base call keeps the employee, operation and state handlers; the retirement message comes
    // on top of them.
    TEmpDetailModel::DefineObjFilter(d);
    d.Define(this, &TEmpRetireModel::FilterRetireOp);
}

void TEmpRetireModel::FilterRetireOp(TQELFilterEvent& e, TEmpRetireOpNotifyFilter& msg) {
    if (e.Mode != TEmpRetireOpNotifyFilter::DispatchMode) return;
    auto* cs = GetMasterCtrlColumnSets().FindColumnSet(hcRetireType);
    // Without the column the message stays unhandled, so the sender can tell that the kind was not
    // taken.
    if (!cs) return;
    cs->SetValue(platform::Variant(msg.Data.RetireTypeId));
    // Marks the column as changed by hand, since the value comes from a message and not from the
    // user's typing.
    cs->Changed = true;
    e.Handled = true;
}

// The twelve models, in the order of the personnel file.
K8_REGISTER_BILLMODELS(TEmpInfoModel, TEmpWorkExperienceModel, TEmpEducationModel, TEmpFamilyShipModel,
                       TEmpRewardAndSpunishModel, TEmpPersonLossModel, TEmpRetireModel, TEmpGoAbroadSensorModel,
                       TEmpManoeuvreModel, TEmpTrainingExpModel, TEmpProfessionsModel);

}  // namespace hr_models
