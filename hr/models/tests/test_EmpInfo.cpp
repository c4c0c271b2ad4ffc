// The employee bills: the resident identity number's rules (facts, check
// character, birthday, duplicates per data state), work ages, the models in
// their order, and the basic-information bill as a user fills it.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>

#include "K8_Model_EmpInfo.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/local/billstoreservice.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/schemacheck.h"
#include "platform/testing/testkit.h"

namespace test_EmpInfo {

using namespace hr_models;

namespace {

// One number with the results expected from it. When LengthOk is false the facts have no value,
// and Birthday and Sex are not compared.
struct IdCardCase {
    const char* Number;
    bool LengthOk;
    const char* Birthday;  // as written in the number
    char Sex;
    bool CheckOk;          // 18 characters only
};

// The check character follows from the weighted sum of the first 17 digits modulo 11. For
// 11010519900307101 the sum is 178, remainder 2, which stands for X; for 11010519900307123 it is
// 190, remainder 3, which stands for 9. The sex character is the 17th of 18, or the last of 15. In
// the 15-character form the year has two digits and 19 is put before it, so 670401 reads
// 1967-04-01.
const IdCardCase kIdCardCases[] = {
    {"11010519900307101X", true, "1990-03-07", '1', true},   // check character X
    {"11010519900307101x", true, "1990-03-07", '1', false},  // lower-case x is not X
    {"110105199003071239", true, "1990-03-07", '3', true},
    {"110105199003071238", true, "1990-03-07", '3', false},
    {"110105670401003", true, "1967-04-01", '3', false},     // 15 characters: no check character
    {"11010519900307123", false, "", 0, false},              // 17
    {"1101051990030712390", false, "", 0, false},            // 19
};

// The personnel service's SQL job answered on the database, and the bills.
struct EmpInfoFixture {
    EmpInfoFixture() {
        auto& db = session.Context().Database();
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
        session.Login(platform::EncodeDate(2024, 3, 1), 1);
        session.Local().Install<platform::TK8BillStoreService>();
        format.StdCode = "71680";
        format.BillName = "人事基本信息";
        format.ModelID = TEmpInfoModel::K8ModelID;
        format.MasterTableID = platform::hr_jobs::tbl_Hr_EmpBaseInfo;
        platform::SaveBillFormat(format);
    }
    // No activation message is sent here, unlike in the contract tests. A new model is active from
    // the start, so it can be called directly and also answers an employee change.
    std::unique_ptr<TEmpInfoModel> Open() {
        auto m = platform::CreateBillModel(TEmpInfoModel::K8ClassID, nullptr, &format);
        return std::unique_ptr<TEmpInfoModel>(static_cast<TEmpInfoModel*>(m.release()));
    }
    // Writes the row straight into the table, past the model and all its checks, so a test can set
    // up duplicates. The values are placed between quotes as they are and must not contain a quote
    // themselves.
    void StoreEmployee(int rwID, const std::string& guid, const std::string& idCard) {
        session.Context().Database().Execute(
            fmt::format("insert into Hr_EmpBaseInfo (RwID, EmpGuid, EmpName, IdCard) values ({}, '{}', '旧', '{}')", rwID,
                        guid, idCard));
    }
    platform::testing::TTestSession session;
    platform::TFakeService service{platform::hr_jobs::HrServiceID};
    platform::TBillFormat format;
};

const std::string kStoredGuid = "{0E000000-0000-0000-0000-000000000001}";

}  // namespace

TEST(ResidentIdNumber, FactsAndCheckCharacterOfEachForm) {
    for (const auto& c : kIdCardCases) {
        SCOPED_TRACE(c.Number);
        const auto facts = IdCardFacts(c.Number);
        // Presence of the facts depends on length alone: the number with the wrong check character
        // 8 and the one with the small x still give their birthday and sex. The check character is
        // judged separately by IdCardCheckOk. The assert ends the test before the facts could be
        // read wrongly.
        ASSERT_EQ(facts.has_value(), c.LengthOk);
        if (facts) {
            EXPECT_EQ(facts->BirthdayText, c.Birthday);
            EXPECT_EQ(facts->SexChar, c.Sex);
        }
        EXPECT_EQ(IdCardCheckOk(c.Number), c.CheckOk);
    }
    // The parser takes the text form and refuses both a day the month does not have and a
    // character that is no digit. The result is empty in either case, with no exception.
    EXPECT_FALSE(IdCardBirthday("1999-02-31"));
    EXPECT_FALSE(IdCardBirthday("19a9-02-01"));
    EXPECT_EQ(IdCardBirthday("1967-04-01"), platform::EncodeDate(1967, 4, 1));
}

TEST(ResidentIdNumber, WorkAgesAndAgesCountCompletedYearsTheAnniversaryIncluded) {
    const auto joined = platform::EncodeDate(2001, 9, 15);
    // From 2001 to 2024 are 23 calendar years, but in March the 15th of September has not come
    // yet, so only 22 are complete. On the anniversary itself the count moves to 23. The last case
    // stops one day short of a birthday: 34 - 1 = 33.
    EXPECT_EQ(CompletedYears(joined, platform::EncodeDate(2024, 3, 1)), 22);
    EXPECT_EQ(CompletedYears(joined, platform::EncodeDate(2024, 9, 15)), 23);
    EXPECT_EQ(CompletedYears(joined, platform::EncodeDate(2024, 12, 1)), 23);
    EXPECT_EQ(CompletedYears(platform::EncodeDate(1990, 3, 7), platform::EncodeDate(2024, 3, 6)), 33);
}

TEST(ResidentIdNumber, TheDuplicateSearchQuotesItsValuesAndRefusesAGuidThatIsNoGuid) {
    // An empty GUID means a new employee with no row of its own, so the search has no exclusion.
    // With a GUID the second condition leaves out the employee's own row; otherwise saving an
    // existing employee unchanged would report itself as a duplicate. The quote inside the number
    // is doubled.
    EXPECT_EQ(IdCardDuplicateSql("11'0", ""), "Select Rwid From Hr_empBaseinfo where IdCard = '11''0'");
    EXPECT_EQ(IdCardDuplicateSql("110", kStoredGuid),
              "Select Rwid From Hr_empBaseinfo where IdCard = '110' And EmpGuid <>'" + kStoredGuid + "'");
    EXPECT_THROW(IdCardDuplicateSql("110", "x' or '1'='1"), platform::EQELException);
    platform::testing::ExpectOnProductSchema(IdCardDuplicateSql("11'0", ""));
    platform::testing::ExpectOnProductSchema(IdCardDuplicateSql("110", kStoredGuid));
}

TEST(EmpInfoModels, RegisteredInTheOrderOfThePersonnelFileWithTheirTables) {
    EmpInfoFixture f;
    // The class IDs are not contiguous: after 0x12770018 they go on at 0x12770026. The numbers
    // 0x12770021 to 0x12770025 in between belong to the contract screen's models.
    const std::pair<platform::ClassID, uint32_t> models[] = {
        {0x12770011, 71680}, {0x12770012, 71681}, {0x12770013, 71682}, {0x12770014, 71683},
        {0x12770015, 71684}, {0x12770016, 71685}, {0x12770017, 71686}, {0x12770018, 71687},
        {0x12770026, 71696}, {0x12770027, 71697}, {0x12770028, 71698},
    };
    for (const auto& [classID, table] : models) {
        auto model = platform::CreateBillModel(classID);
        uint32_t master = 0, detail = 1, assist = 1;
        int relation = 1;
        ASSERT_TRUE(model->DefDefTable(master, detail, assist));
        EXPECT_EQ(master, table) << std::hex << classID;
        EXPECT_EQ(detail + assist, 0u);
        EXPECT_TRUE(model->DefDefTableRelation(relation));
        EXPECT_EQ(relation, 0);
        // For these bills the model number equals the number of the master table, so neither can
        // be changed alone.
        EXPECT_EQ(model->ModelId(), int32_t(table));
    }
}

TEST(EmpInfoModel, TheIdNumberFillsBirthdaySexAndAge) {
    EmpInfoFixture f;
    auto m = f.Open();
    ASSERT_TRUE(m->AddBill());
    auto& head = m->GetMasterCtrlColumnSets();
    // Setting the number as text, as typing does, triggers the other columns. The 15-character
    // form gives 1967-04-01, and the age is counted at the login date 2024-03-01: 57 calendar
    // years less one, since April has not come, gives 56.
    ASSERT_TRUE(head.FindColumnSet(hcIdCard)->SetValueText("110105670401003"));
    EXPECT_EQ(head.FieldByName("Birthday").AsDateTime(), platform::EncodeDate(1967, 4, 1));
    EXPECT_EQ(head.FieldByName("SexID").AsInteger(), 2) << "odd: 男";
    EXPECT_EQ(head.FieldByName("Age").AsInteger(), 56);
    // The 17th character is 4, so even, and the sex changes with the new number. The birthday
    // changes as well, to 1985-06-15, which the next step relies on.
    ASSERT_TRUE(head.FindColumnSet(hcIdCard)->SetValueText("440304198506152248"));
    EXPECT_EQ(head.FieldByName("SexID").AsInteger(), 1) << "even: 女";
    // A birthday that is no date leaves the columns as they are.
    ASSERT_TRUE(head.FindColumnSet(hcIdCard)->SetValueText("110105199902311232"));
    // The number just entered is accepted into its column although it contains 1999-02-31.
    // Birthday keeps the value of the previous number; the refusal comes only at the save.
    EXPECT_EQ(head.FieldByName("Birthday").AsDateTime(), platform::EncodeDate(1985, 6, 15));

    ASSERT_TRUE(head.FindColumnSet(hcJoinWorkTime)->SetValueText("2001-09-15"));
    EXPECT_EQ(head.FieldByName("ContinuousWorkAge").AsInteger(), 22);
}

TEST(EmpInfoModel, SavingChecksLengthCheckCharacterBirthdayAndDuplicatesPerDataState) {
    EmpInfoFixture f;
    f.StoreEmployee(100, kStoredGuid, "110105199003071239");
    auto m = f.Open();
    struct SaveCase {
        const char* Number;
        const char* Message;  // nullptr: saved
    };
    // Each number passes the checks before the one it is meant to fail, so the rows also fix the
    // order: length, check character, birthday, duplicate. The third, for example, has the
    // weighted sum 208, remainder 10, whose check character is indeed 2, and so gets as far as its
    // impossible birthday.
    const SaveCase cases[] = {
        {"11010519900307123", "身份证号长度不正确,请检查！"},
        {"11010519900307101x", "身份证号校验未通过，请检查校验码！"},
        {"110105199902311232", "身份证号生日数据不正确，请检查！"},
        {"110105199003071239", "身份证号与系统中已有员工证号重复，请重新输入！"},
        {"11010519900307101X", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        // A refused save leaves the bill new, so the following case goes on with the same bill and
        // overwrites the number. A bill is added only when none is open, as in the first round.
        ASSERT_TRUE(m->GetBillState() == platform::bsNew || m->AddBill());
        m->GetMasterCtrlColumnSets().FindColumnSet(hcIdCard)->SetValueText(c.Number);
        m->GetMasterCtrlColumnSets().FieldByName("EmpName").SetAsString("新人");
        // The hint must be announced before the save that raises it. Verify after each round then
        // shows that it came, and ties it to this number instead of a later one.
        if (c.Message) f.session.User().ExpectHint(c.Message);
        EXPECT_EQ(m->SaveBill(), c.Message == nullptr);
        f.session.User().Verify();
    }
    // One row was stored by hand and one came from the last case; the four refused saves left
    // nothing behind.
    EXPECT_EQ(f.session.Context().Database().QueryValue("select count(*) from Hr_EmpBaseInfo").AsInt64(), 2);

    // Editing the stored employee: its own row does not count, another
    // employee's row with the number refuses the bill.
    auto stored = f.Open();
    // The row ID was given out during the save, so it is looked up by the number that only the
    // saved employee holds.
    const int32_t rwID = int32_t(f.session.Context()
                                     .Database()
                                     .QueryValue("select RwID from Hr_EmpBaseInfo where IdCard = '11010519900307101X'")
                                     .AsInt64());
    ASSERT_TRUE(stored->FindBill(rwID));
    ASSERT_TRUE(stored->ModBill());
    EXPECT_TRUE(stored->SaveBill()) << "one row holds the number: its own";
    // The second row has the same number under a different GUID, so the exclusion of the own GUID
    // no longer hides it. The bill that could be saved a moment ago is now refused.
    f.StoreEmployee(500, "{0E000000-0000-0000-0000-000000000002}", "11010519900307101X");
    ASSERT_TRUE(stored->ModBill());
    f.session.User().ExpectHint("身份证号与系统中已有员工证号重复，请重新输入！");
    EXPECT_FALSE(stored->SaveBill());
    f.session.User().Verify();
}

TEST(EmpInfoModel, ANewEmployeeGetsItsGuidAndTheEducationBecomesItsTopEducation) {
    EmpInfoFixture f;
    auto m = f.Open();
    ASSERT_TRUE(m->AddBill());
    // The GUID is there as soon as the bill is added, not only after the save. The row must then
    // carry that very GUID, because later statements find the employee by it.
    platform::TGUID guid;
    EXPECT_TRUE(platform::TryStringToGUID(m->EmpGuid(), guid));
    m->GetMasterCtrlColumnSets().FindColumnSet(hcIdCard)->SetValueText("110105199003071239");
    ASSERT_TRUE(m->SaveBill());
    EXPECT_EQ(f.session.Context().Database().QueryValue("select EmpGuid from Hr_EmpBaseInfo").AsString(), m->EmpGuid());

    // An education row made from the table's label alone, without opening an education bill.
    // Columns are addressed by their IDs, as the builder receives the row in this form.
    auto row = platform::TableLabelByID(platform::hr_jobs::tbl_Hr_Empenducation).CreateEmptyCacheItem();
    row->FieldByColumnID(35).SetAsString("2012-07");
    row->FieldByColumnID(36).SetAsString("O'Hara 学院");
    row->FieldByColumnID(37).SetAsString("会计");
    row->FieldByColumnID(38).SetAsInteger(51);
    row->FieldByColumnID(39).SetAsInteger(61);
    const std::string sql = TEmpEducationModel::TopEducationSql(*row, m->EmpGuid());
    // The statement is run instead of being compared as text. The school's name contains a quote,
    // so it can arrive whole in the employee's row only if the builder doubled it.
    f.session.Context().Database().Execute(sql);
    EXPECT_EQ(f.session.Context().Database().QueryValue("select TopGraduateSchool from Hr_EmpBaseInfo").AsString(),
              "O'Hara 学院");
    EXPECT_THROW(TEmpEducationModel::TopEducationSql(*row, "no guid"), platform::EQELException);
}

TEST(EmpInfoModel, AChangedEmployeeShowsItsStoredBillOrNone) {
    EmpInfoFixture f;
    f.StoreEmployee(7, kStoredGuid, "110105199003071239");
    auto m = f.Open();
    TEmplInfoBillNotifyFilter changed(eibniEmplChanged);
    changed.Data.EmpGuid = kStoredGuid;
    platform::DoFilterObject(changed, changed.DispatchMode);
    EXPECT_EQ(m->LoadedRowID(), 7);
    // The same message is sent again with a GUID that no row has. The model must let go of row 7
    // instead of going on showing the previous employee; the row ID is then zero or below.
    changed.Data.EmpGuid = "{0E000000-0000-0000-0000-0000000000FF}";
    platform::DoFilterObject(changed, changed.DispatchMode);
    EXPECT_LE(m->LoadedRowID(), 0) << "an employee without a bill shows none";
}

TEST(EmpRetireModel, TakesTheRetirementKindFromThePersonnelFile) {
    EmpInfoFixture f;
    auto model = platform::CreateBillModel(TEmpRetireModel::K8ClassID);
    auto& retire = static_cast<TEmpRetireModel&>(*model);
    ASSERT_TRUE(retire.AddBill());
    // The kind arrives in a message, not by a call on the model. The model has to handle it, put
    // the code 4015 in the column and also mark the column as changed, as the last line checks.
    TEmpRetireOpNotifyFilter msg;
    msg.SetRetireType(RetireTypeTuixiu);
    EXPECT_TRUE(platform::DoFilterObject(msg, msg.DispatchMode).Handled);
    EXPECT_EQ(retire.GetMasterCtrlColumnSets().FieldByColumnID(hcRetireType).AsInteger(), 4015);
    EXPECT_TRUE(retire.GetMasterCtrlColumnSets().FindColumnSet(hcRetireType)->Changed);
}

TEST(EmpInfoModel, AFailingDuplicateSearchIsReportedWithItsReasonAndNothingIsSaved) {
    EmpInfoFixture f;
    // Replaces the service's answer for this one job, so the duplicate search throws instead of
    // returning rows. The save must catch the exception, put its text behind the prefix in the
    // hint and return false. A search that failed does not count as one that found nothing, so no
    // row is written.
    f.service.Answer<platform::hr_jobs::TExcuteSqlJob>(platform::hr_jobs::jm_ExcuteSql_Open,
                                                       [](platform::hr_jobs::TExcuteSqlJob&) {
                                                           throw platform::EQELException("人事服务不可用");
                                                       });
    auto m = f.Open();
    ASSERT_TRUE(m->AddBill());
    m->GetMasterCtrlColumnSets().FindColumnSet(hcIdCard)->SetValueText("110105199003071239");
    f.session.User().ExpectHint("身份证号查重失败：人事服务不可用");
    EXPECT_FALSE(m->SaveBill());
    f.session.User().Verify();
    EXPECT_EQ(f.session.Context().Database().QueryValue("select count(*) from Hr_EmpBaseInfo").AsInt64(), 0);
    EXPECT_EQ(m->GetBillState(), platform::bsNew) << "the bill stays as it was";
}

}  // namespace test_EmpInfo
