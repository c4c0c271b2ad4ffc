// The personnel tables: registered for the personnel service and created
// with the columns the personnel screens read.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/tablelabel.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/jobs/hr_tables.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace test_hr_tables {

using namespace platform;
using namespace platform::hr_jobs;

// One table to check: the identifier finds its label, while the name and the column list are
// pasted unchanged into a select, so they must be valid SQL as written.
struct HrTableCase {
    uint32_t TableID;
    const char* Name;
    const char* Columns;  // comma-separated, as the selects name them
};

// Spellings such as JobTitileId and Hr_Empenducation are the real names in the tables and the
// selects. Correcting one here, or in the table alone, would break the match.
const HrTableCase kHrTableCases[] = {
    {tbl_Hr_EmpBaseInfo, "Hr_EmpBaseInfo",
     "EmpGuid,BillCode,EmpName,EverName,SexID,MarriageID,NationID,PolityStatusId,Birthday,Photo,FamilyAddress,IdCard,"
     "JoinWorkTime,AttendMyCompanyTime,Email,JoinTime,JobTitileId,JobTitileDate,DeptGuid,CorpGuid,Duty,PositionId,"
     "RegisterBookStreet,HomeplaceId,EmpTypeId,EmpOrderInDept"},
    {tbl_Hr_EmpWorkExperience, "Hr_EmpWorkExperience", "RwID,EmpGuid,BeginTime,EndTime,CompanyName,DeptName,Position,Remark"},
    {tbl_Hr_Empenducation, "Hr_Empenducation", "RwID,EmpGuid,BeginTime,EndTime,GraduateSchool,Speciality,EducationLevelId,DegreeId,Remark"},
    {tbl_Hr_EmpFamilyShip, "Hr_EmpFamilyShip", "RwID,EmpGuid,FamilyShip,FamilyMemberName,BirthDay,CompanyForWork"},
    {tbl_Hr_EmpPosition, "Hr_EmpPosition", "RwID,StdCode,StdName"},
    {tbl_Hr_EmpType, "Hr_EmpType", "RwID,StdCode,StdName"},
    {tbl_Hr_EmpRetire, "Hr_EmpRetire", "RwID,RwVrsn,BillCode,BillTag,EmpGuid,RetireTypeId"},
    {tbl_Hr_EmpProfessions, "Hr_EmpProfessions", "RwID,EmpGuid,RecordDate,Content,Remark"},
};

// The columns the personnel bills address by identifier.
TEST(HrTables, TheBasicInformationKeepsTheIdentifiersTheBillsAddress) {
    const TQELDBTableLabel* label = TableLabelOfID(tbl_Hr_EmpBaseInfo);
    ASSERT_NE(label, nullptr);
    // The identifiers are fixed numbers with gaps, so a column inserted into the table must not
    // renumber the others. Some entries, such as Age (39) and DeptName (110), are absent from the
    // select list above and are checked by their label alone.
    const std::pair<int16_t, const char*> ids[] = {
        {33, "DeptGuid"}, {34, "IdCard"}, {37, "Birthday"}, {38, "SexID"}, {39, "Age"},
        {54, "JoinWorkTime"}, {55, "AttendMyCompanyTime"}, {56, "ContinuousWorkAge"}, {57, "WorkAgeInMyCompany"},
        {87, "EmpGuid"}, {110, "DeptName"}, {130, "CorpGuid"}, {132, "CorpName"},
    };
    for (const auto& [id, name] : ids) {
        const auto* column = label->FindColumnLabel(id);
        // Asserted before the name is read, since a missing identifier gives a null pointer.
        ASSERT_NE(column, nullptr) << id;
        EXPECT_STREQ(column->Name(), name);
    }
}

TEST(HrTables, EachTableBelongsToThePersonnelServiceAndIsCreatedWithItsColumns) {
    // One session serves all the cases. Its tables may be empty: a select naming an unknown column
    // fails even without rows, which is what the check at the end of the loop relies on.
    platform::testing::TTestSession session;
    for (const HrTableCase& c : kHrTableCases) {
        SCOPED_TRACE(c.Name);
        const TQELDBTableLabel* label = TableLabelOfID(c.TableID);
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->TableName(), c.Name);
        EXPECT_EQ(label->ServiceID(), HrServiceID);
        // Every named column answers a select on the session's fresh database.
        EXPECT_NO_THROW(session.Context().Database().Query(std::string("select ") + c.Columns + " from " + c.Name));
    }
}

}  // namespace test_hr_tables
