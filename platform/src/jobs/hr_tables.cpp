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

// Descriptor fields, in order: name, caption, default, fourth text, reference
// table, reference column, dictionary kind, column ID, length, decimals, link
// group, type, flags, word 9.
constexpr TQELTableLabelData kEmpBaseInfoTable = {"Hr_EmpBaseInfo", "人事基本信息", tbl_Hr_EmpBaseInfo, 0, 0,
                                                  HrRowClassOf(0), 0, tkBill, 4, 0};
constexpr TQELColumnLabelData kEmpBaseInfoColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"EmpGuid", "员工GUID", "''", "", 0, 0, 0, 2, 38, 0, 0, dtGuidText, 0x11, {}},
    {"BillCode", "员工编号", "''", "", 0, 0, 0, 3, 30, 0, 0, dtString, 0x16, {}},
    {"EmpName", "姓名", "''", "", 0, 0, 0, 4, 60, 0, 0, dtString, 0x12, {}},
    {"EverName", "曾用名", "''", "", 0, 0, 0, 5, 60, 0, 0, dtString, 0x10, {}},
    {"SexID", "性别", "0", "", tbl_EnumDict, 1, EnumFamilySex, 6, 0, 0, 0, dtInteger, 0x10, {}},
    {"Birthday", "出生日期", "", "", 0, 0, 0, 7, 0, 0, 0, dtDateTime, 0x10, {}},
    {"Age", "年龄", "0", "", 0, 0, 0, 8, 0, 0, 0, dtInteger, 0x10, {}},
    {"IdCard", "身份证号", "''", "", 0, 0, 0, 9, 30, 0, 0, dtString, 0x10, {}},
    {"MarriageID", "婚姻状况", "0", "", tbl_EnumDict, 1, EnumFamilyMarriage, 10, 0, 0, 0, dtInteger, 0x10, {}},
    {"NationID", "民族", "0", "", tbl_EnumDict, 1, EnumFamilyNation, 11, 0, 0, 0, dtInteger, 0x10, {}},
    {"PolityStatusId", "政治面貌", "0", "", tbl_EnumDict, 1, EnumFamilyPolity, 12, 0, 0, 0, dtInteger, 0x10, {}},
    {"HomeplaceId", "原籍", "0", "", tbl_EmpArea, 1, 0, 13, 0, 0, 0, dtInteger, 0x10, {}},
    {"FamilyAddress", "家庭住址", "''", "", 0, 0, 0, 14, 200, 0, 0, dtString, 0x10, {}},
    {"RegisterBookStreet", "户口所在地街道", "''", "", 0, 0, 0, 15, 200, 0, 0, dtString, 0x10, {}},
    {"Email", "Email", "''", "", 0, 0, 0, 16, 100, 0, 0, dtString, 0x10, {}},
    {"JoinTime", "加入组织时间", "", "", 0, 0, 0, 17, 0, 0, 0, dtDateTime, 0x10, {}},
    {"JoinWorkTime", "参加工作时间", "", "", 0, 0, 0, 18, 0, 0, 0, dtDateTime, 0x10, {}},
    {"AttendMyCompanyTime", "进入本单位时间", "", "", 0, 0, 0, 19, 0, 0, 0, dtDateTime, 0x10, {}},
    {"WorkAge", "工龄", "0", "", 0, 0, 0, 20, 0, 0, 0, dtInteger, 0x10, {}},
    {"JobTitileId", "专业技术职称", "0", "", tbl_Hr_EmpPosition, 1, 0, 21, 0, 0, 0, dtInteger, 0x10, {}},
    {"JobTitileDate", "职称评审时间", "", "", 0, 0, 0, 22, 0, 0, 0, dtDateTime, 0x10, {}},
    {"CorpGuid", "公司GUID", "''", "", 0, 0, 0, 23, 38, 0, 0, dtGuidText, 0x11, {}},
    {"DeptGuid", "部门GUID", "''", "", 0, 0, 0, 24, 38, 0, 0, dtGuidText, 0x11, {}},
    {"Duty", "岗位", "''", "", 0, 0, 0, 25, 60, 0, 0, dtString, 0x10, {}},
    {"PositionId", "职务", "0", "", tbl_EnumDict, 1, EnumFamilyPosition, 26, 0, 0, 0, dtInteger, 0x10, {}},
    {"EmpTypeId", "人员类别", "0", "", tbl_Hr_EmpType, 1, 0, 27, 0, 0, 0, dtInteger, 0x10, {}},
    {"EmpStateId", "员工状态", "0", "", 0, 0, 0, 28, 0, 0, 0, dtInteger, 0x10, {}},
    {"EmpOrderInDept", "部门内顺序", "0", "", 0, 0, 0, 29, 0, 0, 0, dtInteger, 0x10, {}},
    {"Photo", "照片", "", "", 0, 0, 0, 30, 0, 0, 0, dtMemo, 0x10, {}},
};

// The detail tables share their leading columns: row ID and employee.
#define K8_HR_DETAIL_KEYS                                                          \
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},            \
    {"EmpGuid", "员工GUID", "''", "", 0, 0, 0, 2, 38, 0, 0, dtGuidText, 0x11, {}}

constexpr TQELTableLabelData kWorkExperienceTable = {"Hr_EmpWorkExperience", "工作经历", tbl_Hr_EmpWorkExperience, 0,
                                                     0, HrRowClassOf(1), 0, tkBill, 4, 0};
constexpr TQELColumnLabelData kWorkExperienceColumns[] = {
    K8_HR_DETAIL_KEYS,
    {"BeginTime", "起始时间", "''", "", 0, 0, 0, 3, 20, 0, 0, dtString, 0x10, {}},
    {"EndTime", "终止时间", "''", "", 0, 0, 0, 4, 20, 0, 0, dtString, 0x10, {}},
    {"CompanyName", "工作单位", "''", "", 0, 0, 0, 5, 100, 0, 0, dtString, 0x10, {}},
    {"DeptName", "工作部门", "''", "", 0, 0, 0, 6, 60, 0, 0, dtString, 0x10, {}},
    {"Position", "岗位（职务）", "''", "", 0, 0, 0, 7, 60, 0, 0, dtString, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 8, 200, 0, 0, dtString, 0x10, {}},
};

constexpr TQELTableLabelData kEducationTable = {"Hr_Empenducation", "教育情况", tbl_Hr_Empenducation, 0, 0,
                                                HrRowClassOf(2), 0, tkBill, 4, 0};
constexpr TQELColumnLabelData kEducationColumns[] = {
    K8_HR_DETAIL_KEYS,
    {"BeginTime", "起始时间", "''", "", 0, 0, 0, 3, 20, 0, 0, dtString, 0x10, {}},
    {"EndTime", "终止时间", "''", "", 0, 0, 0, 4, 20, 0, 0, dtString, 0x10, {}},
    {"GraduateSchool", "学校", "''", "", 0, 0, 0, 5, 100, 0, 0, dtString, 0x10, {}},
    {"Speciality", "专业", "''", "", 0, 0, 0, 6, 60, 0, 0, dtString, 0x10, {}},
    {"EducationLevelId", "教育程度", "0", "", tbl_EnumDict, 1, 0, 7, 0, 0, 0, dtInteger, 0x10, {}},
    {"DegreeId", "学位", "0", "", tbl_EnumDict, 1, 0, 8, 0, 0, 0, dtInteger, 0x10, {}},
    {"Remark", "备注", "''", "", 0, 0, 0, 9, 200, 0, 0, dtString, 0x10, {}},
};

constexpr TQELTableLabelData kFamilyTable = {"Hr_EmpFamilyShip", "家庭成员", tbl_Hr_EmpFamilyShip, 0, 0,
                                             HrRowClassOf(3), 0, tkBill, 4, 0};
constexpr TQELColumnLabelData kFamilyColumns[] = {
    K8_HR_DETAIL_KEYS,
    {"FamilyShip", "关系", "''", "", 0, 0, 0, 3, 30, 0, 0, dtString, 0x10, {}},
    {"FamilyMemberName", "姓名", "''", "", 0, 0, 0, 4, 60, 0, 0, dtString, 0x10, {}},
    {"BirthDay", "出生年月", "''", "", 0, 0, 0, 5, 20, 0, 0, dtString, 0x10, {}},
    {"CompanyForWork", "工作单位", "''", "", 0, 0, 0, 6, 100, 0, 0, dtString, 0x10, {}},
};

#undef K8_HR_DETAIL_KEYS

// Code tables: the platform's code columns.
constexpr TQELTableLabelData kPositionTable = {"Hr_EmpPosition", "职称", tbl_Hr_EmpPosition, 0, 0, HrRowClassOf(4),
                                               0, tkCode, 4, 0};
constexpr TQELTableLabelData kEmpTypeTable = {"Hr_EmpType", "人员类别", tbl_Hr_EmpType, 0, 0, HrRowClassOf(5), 0,
                                              tkCode, 4, 0};

constinit const TQELTableDef kHrTables[] = {
    {&kEmpBaseInfoTable, kEmpBaseInfoColumns}, {&kWorkExperienceTable, kWorkExperienceColumns},
    {&kEducationTable, kEducationColumns},     {&kFamilyTable, kFamilyColumns},
    {&kPositionTable, StdCodeColumns},         {&kEmpTypeTable, StdCodeColumns},
};

const TTableCatalogueRegistrar kHrCatalogue(kHrTables, 0, HrServiceID);

}  // namespace

std::span<const TQELTableDef> HrTables() { return kHrTables; }

}  // namespace platform::hr_jobs
