/*
 * Describes the personnel tables to the platform's table catalogue: the basic information of
 * employees, the detail bills kept about them, and the code tables behind their choices. Labels
 * and column arrays are constant data, paired in kHrTables and handed over by a registrar under
 * the personnel service; HrTables lets callers read the same pairs. Several tables share one
 * column array, so a change to such an array reaches all of its tables. Detail bills carry the
 * employee's GUID, and HrRowClassOf gives each table a row class of its own.
 */
#include "platform/jobs/hr_tables.h"

#include "platform/data/columnlist.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/hr_jobs.h"

namespace platform::hr_jobs {

namespace {

// Label class IDs of the personnel tables run from 0x12751000 in steps of 2;
// a row class is its label class + 1.
constexpr uint32_t HrRowClassOf(int n) { return 0x12751000u + 2u * uint32_t(n) + 1u; }

// These four IDs are visible in this source file alone, through the anonymous namespace. Each is
// used once below, in the label of its code table, and must differ from the IDs of the other
// catalogued tables.
constexpr uint32_t tbl_EcoIndustry = 0x1022e;  // Jc_EcoIndustry: national-economy industry codes
constexpr uint32_t tbl_CorpType = 0x1022f;     // Jc_CorpType: economic types of companies
constexpr uint32_t tbl_EmpInType = 0x1180e;    // Hr_EmpInType: kinds of taking employees on or in
constexpr uint32_t tbl_EmpOutType = 0x1180f;   // Hr_EmpOutType: kinds of transferring employees out

// Descriptor fields, in order: name, caption, default, fourth text, reference
// table, reference column, dictionary kind, column ID, length, decimals, link
// group, type, flags, word 9.
constexpr TQELTableLabelData kEmpBaseInfoTable = {"Hr_EmpBaseInfo", "人事基本信息", tbl_Hr_EmpBaseInfo, 0, 0,
                                                  HrRowClassOf(0), 0, tkBill, 4, 0};
// The columns every personnel bill table starts with.
#define K8_HR_BILL_KEYS                                                                  \
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},                  \
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},               \
    {"BillCode", "单据号", "''", "", 0, 0, 0, 6, 30, 0, 0, dtString, 0x14, {}},          \
    {"BillTag", "格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}}

// The basic information; the column IDs are those the personnel bills
// address (33 department, 34 identity number, 37 birthday, 38 sex, 39 age,
// 54 to 57 work dates and ages, 87 the employee, 110 and 132 displays).
constexpr TQELColumnLabelData kEmpBaseInfoColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"RwVrsn", "版本", "0", "", 0, 0, 0, 3, 0, 0, 0, dtInteger, 0x11, {}},
    {"BillCode", "员工编号", "''", "", 0, 0, 0, 6, 30, 0, 0, dtString, 0x14, {}},
    {"BillTag", "格式", "0", "", 0, 0, 0, 13, 0, 0, 0, dtInteger, 0x11, {}},
    {"EmpName", "姓名", "''", "", 0, 0, 0, 20, 60, 0, 0, dtString, 0x12, {}},
    {"EverName", "曾用名", "''", "", 0, 0, 0, 21, 60, 0, 0, dtString, 0x10, {}},
    {"DeptGuid", "部门GUID", "''", "", tbl_Dept, 33, 0, 33, 38, 0, 1, dtString, 0x11, {}},
    {"IdCard", "身份证号", "''", "", 0, 0, 0, 34, 30, 0, 0, dtString, 0x10, {}},
    {"Birthday", "出生日期", "", "", 0, 0, 0, 37, 0, 0, 0, dtDateTime, 0x10, {}},
    {"SexID", "性别", "0", "", tbl_EnumDict, 1, EnumFamilySex, 38, 0, 0, 0, dtInteger, 0x10, {}},
    {"Age", "年龄", "0", "", 0, 0, 0, 39, 0, 0, 0, dtInteger, 0x10, {}},
    {"MarriageID", "婚姻状况", "0", "", tbl_EnumDict, 1, EnumFamilyMarriage, 40, 0, 0, 0, dtInteger, 0x10, {}},
    {"NationID", "民族", "0", "", tbl_EnumDict, 1, EnumFamilyNation, 41, 0, 0, 0, dtInteger, 0x10, {}},
    {"PolityStatusId", "政治面貌", "0", "", tbl_EnumDict, 1, EnumFamilyPolity, 42, 0, 0, 0, dtInteger, 0x10, {}},
    {"HomeplaceId", "原籍", "0", "", tbl_EmpArea, 1, 0, 43, 0, 0, 0, dtInteger, 0x10, {}},
    {"FamilyAddress", "家庭住址", "''", "", 0, 0, 0, 44, 200, 0, 0, dtString, 0x10, {}},
    {"RegisterBookStreet", "户口所在地街道", "''", "", 0, 0, 0, 45, 200, 0, 0, dtString, 0x10, {}},
    {"Email", "Email", "''", "", 0, 0, 0, 46, 100, 0, 0, dtString, 0x10, {}},
    {"JoinTime", "加入组织时间", "", "", 0, 0, 0, 47, 0, 0, 0, dtDateTime, 0x10, {}},
    {"JobTitileId", "专业技术职称", "0", "", tbl_Hr_EmpPosition, 1, 0, 48, 0, 0, 0, dtInteger, 0x10, {}},
    {"JobTitileDate", "职称评审时间", "", "", 0, 0, 0, 49, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Duty", "岗位", "''", "", 0, 0, 0, 50, 60, 0, 0, dtString, 0x10, {}},
    {"PositionId", "职务", "0", "", tbl_EnumDict, 1, EnumFamilyPosition, 51, 0, 0, 0, dtInteger, 0x10, {}},
    {"EmpTypeId", "人员类型", "0", "", tbl_Hr_EmpType, 1, 0, 52, 0, 0, 0, dtInteger, 0x10, {}},
    {"EmpStateId", "员工状态", "0", "", 0, 0, 0, 53, 0, 0, 0, dtInteger, 0x10, {}},
    {"JoinWorkTime", "参加工作时间", "", "", 0, 0, 0, 54, 0, 0, 0, dtDateTime, 0x10, {}},
    {"AttendMyCompanyTime", "进入本单位时间", "", "", 0, 0, 0, 55, 0, 0, 0, dtDateTime, 0x10, {}},
    {"ContinuousWorkAge", "连续工龄", "0", "", 0, 0, 0, 56, 0, 0, 0, dtInteger, 0x10, {}},
    {"WorkAgeInMyCompany", "本单位工龄", "0", "", 0, 0, 0, 57, 0, 0, 0, dtInteger, 0x10, {}},
    {"EmpOrderInDept", "部门内顺序", "0", "", 0, 0, 0, 58, 0, 0, 0, dtInteger, 0x10, {}},
    {"Photo", "照片", "", "", 0, 0, 0, 59, 0, 0, 0, dtMemo, 0x10, {}},
    {"TopEducationLevelID", "最高学历", "0", "", 0, 0, 0, 60, 0, 0, 0, dtInteger, 0x10, {}},
    {"TopGraduateTime", "毕业时间", "''", "", 0, 0, 0, 61, 20, 0, 0, dtString, 0x10, {}},
    {"TopGraduateSchool", "毕业学校", "''", "", 0, 0, 0, 62, 100, 0, 0, dtString, 0x10, {}},
    {"TopSpecialityID", "专业", "''", "", 0, 0, 0, 63, 60, 0, 0, dtString, 0x10, {}},
    {"TopDegreeId", "最高学位", "0", "", 0, 0, 0, 64, 0, 0, 0, dtInteger, 0x10, {}},
    {"EmpGuid", "员工GUID", "''", "", 0, 0, 0, 87, 38, 0, 0, dtString, 0x11, {}},
    {"DeptName", "部门", "''", "", tbl_Dept, 8, 0, 110, 60, 0, 1, dtString, 0x30, {}},
    {"CorpGuid", "公司GUID", "''", "", tbl_Dept, 33, 0, 130, 38, 0, 2, dtString, 0x11, {}},
    {"CorpName", "公司", "''", "", tbl_Dept, 8, 0, 132, 60, 0, 2, dtString, 0x30, {}},
    // The personnel file's columns: the category row (Hr_EmpType), the
    // payroll fields it hands to payroll, and the transfers' marks.
    {"EmpStatusID", "人员类别", "0", "", tbl_Hr_EmpType, 1, 0, 65, 0, 0, 0, dtInteger, 0x10, {}},
    {"Bank", "银行", "0", "", 0, 0, 0, 66, 0, 0, 0, dtInteger, 0x10, {}},
    {"BankAccount", "银行账号", "''", "", 0, 0, 0, 67, 40, 0, 0, dtString, 0x10, {}},
    {"SalaryStopFlagId", "停薪标志", "0", "", 0, 0, 0, 68, 0, 0, 0, dtInteger, 0x10, {}},
    {"Mobile", "手机", "''", "", 0, 0, 0, 69, 30, 0, 0, dtString, 0x10, {}},
    {"TransferOutType", "调出类别", "0", "", 0, 0, 0, 70, 0, 0, 0, dtInteger, 0x10, {}},
    {"TransferOutDate", "调出日期", "''", "", 0, 0, 0, 71, 20, 0, 0, dtString, 0x10, {}},
    {"TransferInType", "调入类别", "0", "", 0, 0, 0, 72, 0, 0, 0, dtInteger, 0x10, {}},
    // The latest labour contract's type and end (written when one is added).
    {"LaborContractTypeID", "合同类型", "0", "", 0, 0, 0, 73, 0, 0, 0, dtInteger, 0x10, {}},
    {"ContractEndTime", "合同终止日期", "''", "", 0, 0, 0, 74, 20, 0, 0, dtString, 0x10, {}},
};

// The detail bills: the bill keys, the employee, then their own columns.
#define K8_HR_DETAIL_KEYS \
    K8_HR_BILL_KEYS, {"EmpGuid", "员工GUID", "''", "", 0, 0, 0, 20, 38, 0, 0, dtString, 0x11, {}}

// Number 1 gives row class 0x12751000 + 2 + 1 = 0x12751003. A number must not be used twice, or
// two tables would share a row class.
constexpr TQELTableLabelData kWorkExperienceTable = {"Hr_EmpWorkExperience", "工作经历", tbl_Hr_EmpWorkExperience, 0,
                                                     0, HrRowClassOf(1), 0, tkBill, 4, 0};
// The key macro puts five descriptors first: RwID, RwVrsn, BillCode, BillTag and EmpGuid, with IDs
// 1, 3, 6, 13 and 20. The table's own columns begin at 30. IDs count within one table: 33 is the
// department's name here but the department's GUID in the basic information. Both times are
// strings of length 20, not dates, so code that compares or sorts them works on text.
constexpr TQELColumnLabelData kWorkExperienceColumns[] = {
    K8_HR_DETAIL_KEYS,
    {"BeginTime", "起始时间", "''", "", 0, 0, 0, 30, 20, 0, 0, dtString, 0x10, {}},
    {"EndTime", "终止时间", "''", "", 0, 0, 0, 31, 20, 0, 0, dtString, 0x10, {}},
    {"CompanyName", "工作单位", "''", "", 0, 0, 0, 32, 100, 0, 0, dtString, 0x10, {}},
    {"DeptName", "工作部门", "''", "", 0, 0, 0, 33, 60, 0, 0, dtString, 0x10, {}},
    {"Position", "岗位（职务）", "''", "", 0, 0, 0, 34, 60, 0, 0, dtString, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 35, 200, 0, 0, dtString, 0x10, {}},
};

// Education: 35 graduation, 36 school, 37 speciality, 38 level, 39 degree
// (the columns a new record hands to the basic information).
constexpr TQELTableLabelData kEducationTable = {"Hr_Empenducation", "教育情况", tbl_Hr_Empenducation, 0, 0,
                                                HrRowClassOf(2), 0, tkBill, 4, 0};
// The end time, school and speciality have lengths 20, 100 and 60, equal to columns 61, 62 and 63
// of the basic information that receive them; change them in pairs, or a handed-over text may no
// longer fit. Level and degree refer to the dictionary table with kind 0, so unlike SexID they
// name no dictionary family. Remark is column 40 here, because 35, its ID in the other detail
// bills that have one, is taken by the end time.
constexpr TQELColumnLabelData kEducationColumns[] = {
    K8_HR_DETAIL_KEYS,
    {"BeginTime", "起始时间", "''", "", 0, 0, 0, 30, 20, 0, 0, dtString, 0x10, {}},
    {"EndTime", "毕业时间", "''", "", 0, 0, 0, 35, 20, 0, 0, dtString, 0x10, {}},
    {"GraduateSchool", "学校", "''", "", 0, 0, 0, 36, 100, 0, 0, dtString, 0x10, {}},
    {"Speciality", "专业", "''", "", 0, 0, 0, 37, 60, 0, 0, dtString, 0x10, {}},
    {"EducationLevelId", "教育程度", "0", "", tbl_EnumDict, 1, 0, 38, 0, 0, 0, dtInteger, 0x10, {}},
    {"DegreeId", "学位", "0", "", tbl_EnumDict, 1, 0, 39, 0, 0, 0, dtInteger, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 40, 200, 0, 0, dtString, 0x10, {}},
};

// Row class 0x12751007, from 2 x 3 + 1 = 7.
constexpr TQELTableLabelData kFamilyTable = {"Hr_EmpFamilyShip", "家庭成员", tbl_Hr_EmpFamilyShip, 0, 0,
                                             HrRowClassOf(3), 0, tkBill, 4, 0};
// The relationship is free text with no dictionary behind it, and the birth date is a string of
// length 20, while Birthday in the basic information is a real date column. A value copied between
// the two needs converting.
constexpr TQELColumnLabelData kFamilyColumns[] = {
    K8_HR_DETAIL_KEYS,
    {"FamilyShip", "关系", "''", "", 0, 0, 0, 30, 30, 0, 0, dtString, 0x10, {}},
    {"FamilyMemberName", "姓名", "''", "", 0, 0, 0, 31, 60, 0, 0, dtString, 0x10, {}},
    {"BirthDay", "出生年月", "''", "", 0, 0, 0, 32, 20, 0, 0, dtString, 0x10, {}},
    {"CompanyForWork", "工作单位", "''", "", 0, 0, 0, 33, 100, 0, 0, dtString, 0x10, {}},
};

// The other detail bills: a date, a text and a remark of their own.
constexpr TQELColumnLabelData kHrRecordColumns[] = {
    K8_HR_DETAIL_KEYS,
    {"RecordDate", "日期", "", "", 0, 0, 0, 30, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Content", "内容", "''", "", 0, 0, 0, 31, 200, 0, 0, dtString, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 35, 200, 0, 0, dtString, 0x10, {}},
};
// Retirement: 42 the kind (离休 4014, 退休 4015).
constexpr TQELColumnLabelData kRetireColumns[] = {
    K8_HR_DETAIL_KEYS,
    {"RecordDate", "日期", "", "", 0, 0, 0, 30, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Content", "内容", "''", "", 0, 0, 0, 31, 200, 0, 0, dtString, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 35, 200, 0, 0, dtString, 0x10, {}},
    {"RetireTypeId", "离退休类别", "0", "", 0, 0, 0, 42, 0, 0, 0, dtInteger, 0x10, {}},
};

// Contracts and agreements: 35 the type, 41 the start, 44/45 the years (code
// and text), 46/47 the months, 48 the end, 50 the term as text, 52 to 55 the
// employee's name, code, identity number and position as shown beside.
constexpr TQELColumnLabelData kContractColumns[] = {
    K8_HR_DETAIL_KEYS,
    {"ContractTypeId", "合同类型", "0", "", 0, 0, 0, 35, 0, 0, 0, dtInteger, 0x10, {}},
    {"StartDate", "起始日期", "", "", 0, 0, 0, 41, 0, 0, 0, dtDateTime, 0x10, {}},
    {"YearsId", "期限（年）", "0", "", 0, 0, 0, 44, 0, 0, 0, dtInteger, 0x10, {}},
    {"YearsText", "年", "''", "", 0, 0, 0, 45, 20, 0, 0, dtString, 0x10, {}},
    {"MonthsId", "期限（月）", "0", "", 0, 0, 0, 46, 0, 0, 0, dtInteger, 0x10, {}},
    {"MonthsText", "月", "''", "", 0, 0, 0, 47, 20, 0, 0, dtString, 0x10, {}},
    {"EndDate", "终止日期", "", "", 0, 0, 0, 48, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Term", "期限", "''", "", 0, 0, 0, 50, 40, 0, 0, dtString, 0x10, {}},
    {"EmpName", "姓名", "''", "", 0, 0, 0, 52, 60, 0, 0, dtString, 0x10, {}},
    {"EmpCode", "员工编号", "''", "", 0, 0, 0, 53, 30, 0, 0, dtString, 0x10, {}},
    {"IdCard", "身份证号", "''", "", 0, 0, 0, 54, 30, 0, 0, dtString, 0x10, {}},
    {"Position", "职务", "''", "", 0, 0, 0, 55, 60, 0, 0, dtString, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 60, 200, 0, 0, dtString, 0x10, {}},
};

#undef K8_HR_DETAIL_KEYS
#undef K8_HR_BILL_KEYS

// This table and five others (casualties, going abroad, transfers, training and professional
// qualifications) use kHrRecordColumns, so a column added there appears in all six. A table that
// needs a column of its own has to get its own array, as retirement does. Such an array belongs
// above this point, since the key macros are undefined just before it.
constexpr TQELTableLabelData kRewardTable = {"Hr_EmpRewardAndSpunish", "奖惩情况", tbl_Hr_EmpRewardAndSpunish, 0, 0,
                                             HrRowClassOf(6), 0, tkBill, 4, 0};
// Shares its columns with the reward table but has its own table ID and row class (0x1275100F),
// which keep the two kinds of record apart.
constexpr TQELTableLabelData kPersonLossTable = {"Hr_EmpPersonLoss", "伤亡情况", tbl_Hr_EmpPersonLoss, 0, 0,
                                                 HrRowClassOf(7), 0, tkBill, 4, 0};
// kRetireColumns repeats the date, content and remark of kHrRecordColumns under the same IDs 30,
// 31 and 35 and adds the kind at 42. It is a separate copy, so a change to the shared columns has
// to be made there by hand as well.
constexpr TQELTableLabelData kRetireTable = {"Hr_EmpRetire", "离退休情况", tbl_Hr_EmpRetire, 0, 0, HrRowClassOf(8), 0,
                                             tkBill, 4, 0};
constexpr TQELTableLabelData kGoAbroadTable = {"Hr_EmpGoAbroad", "出国情况", tbl_Hr_EmpGoAbroad, 0, 0,
                                               HrRowClassOf(9), 0, tkBill, 4, 0};
// The record has just a date, a text and a remark. The types and date of a transfer have columns
// in the basic information instead, 70 to 72.
constexpr TQELTableLabelData kManoeuvreTable = {"Hr_EmpManoeuvre", "调配情况", tbl_Hr_EmpManoeuvre, 0, 0,
                                                HrRowClassOf(10), 0, tkBill, 4, 0};
constexpr TQELTableLabelData kTrainingTable = {"Hr_EmpTrainingExp", "培训情况", tbl_Hr_EmpTrainingExp, 0, 0,
                                               HrRowClassOf(11), 0, tkBill, 4, 0};
// Number 12 gives row class 0x12751019; the numbers from 13 to 16 belong to code tables, and the
// detail bills go on at 17.
constexpr TQELTableLabelData kProfessionsTable = {"Hr_EmpProfessions", "职业资格记录", tbl_Hr_EmpProfessions, 0, 0,
                                                  HrRowClassOf(12), 0, tkBill, 4, 0};

// The contract and the four agreements after it use kContractColumns, so a new column reaches all
// five. EndDate (48) is a date column here, while ContractEndTime (74) in the basic information is
// a string of length 20, so the end of the latest contract must be turned into text when it is
// written there.
constexpr TQELTableLabelData kContractTable = {"Hr_EmpContract", "劳动合同", tbl_Hr_EmpContract, 0, 0,
                                               HrRowClassOf(17), 0, tkBill, 4, 0};
// The column named ContractTypeId is captioned as a contract type here too, because the shared
// array fixes the captions for the agreements as well.
constexpr TQELTableLabelData kPosAgreementTable = {"Hr_EmpPosAgreement", "岗位协议", tbl_Hr_EmpPosAgreement, 0, 0,
                                                   HrRowClassOf(18), 0, tkBill, 4, 0};
constexpr TQELTableLabelData kTraAgreementTable = {"Hr_EmpTraAgreement", "培训协议", tbl_Hr_EmpTraAgreement, 0, 0,
                                                   HrRowClassOf(19), 0, tkBill, 4, 0};
constexpr TQELTableLabelData kMedicalAgreementTable = {"Hr_EmpMedicalAgreement", "医疗期", tbl_Hr_EmpMedicalAgreement,
                                                       0, 0, HrRowClassOf(20), 0, tkBill, 4, 0};
// Number 21 is the highest in use and gives row class 0x1275102B, from 2 x 21 + 1 = 43 = 0x2B.
constexpr TQELTableLabelData kOtherAgreementTable = {"Hr_EmpOtherAgreement", "其它专项协议", tbl_Hr_EmpOtherAgreement,
                                                     0, 0, HrRowClassOf(21), 0, tkBill, 4, 0};

// Code tables: the platform's code columns.
constexpr TQELTableLabelData kPositionTable = {"Hr_EmpPosition", "职称", tbl_Hr_EmpPosition, 0, 0, HrRowClassOf(4),
                                               0, tkCode, 4, 0};
// Two columns of the basic information refer to this table's row ID: EmpTypeId (52) and
// EmpStatusID (65). Removing or renumbering a category therefore touches both. It is the one code
// table here with a column beyond StdCodeColumns, the condition text ExInfo at ID 33.
constexpr TQELTableLabelData kEmpTypeTable = {"Hr_EmpType", "人员类别", tbl_Hr_EmpType, 0, 0, HrRowClassOf(5), 0,
                                              tkCode, 4, 0};
// The economic types of companies (the organisation screen's choice list).
constexpr TQELTableLabelData kCorpTypeTable = {"Jc_CorpType", "经济类型", tbl_CorpType, 0, 0, HrRowClassOf(13), 0,
                                               tkCode, 4, 0};
// The national-economy industry codes (a code tree; the company details).
constexpr TQELTableLabelData kEcoIndustryTable = {"Jc_EcoIndustry", "国民经济行业代码", tbl_EcoIndustry, 0, 0,
                                                  HrRowClassOf(14), 0, tkCode, 4, 0};
// The kinds of new and transferred-in employees and of transfers out (the
// transfer dialogs' pickers).
constexpr TQELTableLabelData kEmpInTypeTable = {"Hr_EmpInType", "新增和调入类别", tbl_EmpInType, 0, 0,
                                                HrRowClassOf(15), 0, tkCode, 4, 0};
// TransferOutType (70) in the basic information names no reference table, so its descriptor does
// not lead here; the link between that value and this table rests on the code that fills it in.
constexpr TQELTableLabelData kEmpOutTypeTable = {"Hr_EmpOutType", "调出类别", tbl_EmpOutType, 0, 0,
                                                 HrRowClassOf(16), 0, tkCode, 4, 0};
// The categories: the code columns and the extra condition of a category.
constexpr auto kEmpTypeColumns = Append(StdCodeColumns, {
    {"ExInfo", "附加条件", "''", "", 0, 0, 0, 33, 250, 0, 0, dtString, 0x10, {}},
});

// The 22 entries stand in the order of their HrRowClassOf numbers, 0 to 21, though the class comes
// from the label and not from the position. A table added at the end would take number 22 and so
// row class 0x1275102D. constinit makes the compiler reject an initializer that is not constant,
// so the array is complete before any dynamic initialization, including that of a registrar, can
// read it.
constinit const TQELTableDef kHrTables[] = {
    {&kEmpBaseInfoTable, kEmpBaseInfoColumns}, {&kWorkExperienceTable, kWorkExperienceColumns},
    {&kEducationTable, kEducationColumns},     {&kFamilyTable, kFamilyColumns},
    {&kPositionTable, StdCodeColumns},         {&kEmpTypeTable, kEmpTypeColumns},
    {&kRewardTable, kHrRecordColumns},         {&kPersonLossTable, kHrRecordColumns},
    {&kRetireTable, kRetireColumns},           {&kGoAbroadTable, kHrRecordColumns},
    {&kManoeuvreTable, kHrRecordColumns},      {&kTrainingTable, kHrRecordColumns},
    {&kProfessionsTable, kHrRecordColumns},
    {&kCorpTypeTable, StdCodeColumns},
    {&kEcoIndustryTable, StdCodeColumns},
    {&kEmpInTypeTable, StdCodeColumns},
    {&kEmpOutTypeTable, StdCodeColumns},
    {&kContractTable, kContractColumns},
    {&kPosAgreementTable, kContractColumns},
    {&kTraAgreementTable, kContractColumns},
    {&kMedicalAgreementTable, kContractColumns},
    {&kOtherAgreementTable, kContractColumns},
};

const TTableCatalogueRegistrar kHrCatalogue(kHrTables, 0, HrServiceID);

}  // namespace

// Returns a view and copies nothing. The array has static storage, so the span and the label
// pointers in it stay valid for the whole run, and a call during another file's static
// initialization already finds it filled.
std::span<const TQELTableDef> HrTables() { return kHrTables; }

}  // namespace platform::hr_jobs
