// The contract screen's bills: the term's end from the code tables, the
// employee's panel, the basic information updated by a new contract only,
// the bases' direct save, and the models in their order.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <string>

#include "K8_Model_EmpAssessBase.h"
#include "K8_Model_EmpContract.h"
#include "K8_Model_HrOtherInfo.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/local/billstoreservice.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/schemacheck.h"
#include "platform/testing/testkit.h"

namespace test_EmpContract {

using namespace hr_models;

namespace {

// A full braced GUID, because the SQL builders checked further down throw on anything that does
// not parse as one. The fixture stores its only employee under it, and Open shows that employee
// unless a test passes another text.
const std::string kGuid = "{0E000000-0000-0000-0000-000000000001}";

struct ContractFixture {
    ContractFixture() {
        auto& db = session.Context().Database();
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
        db.Execute("insert into JC_EnumDict (EnumID, EnumValue, EnumFamily) values (7801, '科长', 78)");
        // The doubled quote is SQL escaping, so the stored name is 王'五 with one quote, which the
        // panel test later expects back unchanged. PositionId 7801 is the EnumID inserted just
        // above; that is how the panel comes to show 科长 instead of a number.
        db.Execute(fmt::format("insert into Hr_EmpBaseInfo (RwID, BillCode, EmpGuid, EmpName, IdCard, PositionId) "
                               "values (1, 'E001', '{}', '王''五', '110105199003071239', 7801)",
                               kGuid));
        session.Login(platform::EncodeDate(2024, 3, 1), 1);
        session.Local().Install<platform::TK8BillStoreService>();
        format.StdCode = "71689";
        format.BillName = "劳动合同";
        format.ModelID = TEmpContractModel::K8ModelID;
        format.MasterTableID = platform::hr_jobs::tbl_Hr_EmpContract;
        platform::SaveBillFormat(format);
    }
    // The contract model, active, showing the employee.
    std::unique_ptr<TEmpContractModel> Open(const std::string& empGuid = kGuid) {
        auto m = platform::CreateBillModel(TEmpContractModel::K8ClassID, nullptr, &format);
        // The factory returns the base type, so ownership is released and taken up again under the
        // derived type. The cast is unchecked and holds only because K8ClassID names exactly this
        // class.
        std::unique_ptr<TEmpContractModel> model(static_cast<TEmpContractModel*>(m.release()));
        // Activation goes out before the employee change, since a model that is not active ignores
        // the change and the operations that follow. The BizType must equal the model's own format
        // ID; another value would switch the model off.
        TEmplInfoBillNotifyFilter active(eibniBillActive);
        active.Data.BizType = model->GetFormatID();
        platform::DoFilterObject(active, active.DispatchMode);
        TEmplInfoBillNotifyFilter changed(eibniEmplChanged);
        changed.Data.EmpGuid = empGuid;
        changed.Data.CorpGuid = "{0E000000-0000-0000-0000-0000000000C0}";
        platform::DoFilterObject(changed, changed.DispatchMode);
        return model;
    }
    platform::TSqlDatabase& Db() { return session.Context().Database(); }
    // Members are built in this order and destroyed in reverse, so the session exists before the
    // service and the format, and outlives both. The constructor body uses all of them and
    // therefore relies on it.
    platform::testing::TTestSession session{platform::TAppSettings{{"SQLType", "2"}}};
    platform::TFakeService service{platform::hr_jobs::HrServiceID};
    platform::TBillFormat format;
};

// Sends one controller operation through the filter dispatch, without a pointer to the model. The
// answer comes back in the message itself: the active model writes Success into Data, and the
// caller reads it after the dispatch returns.
bool Op(TEmplInfoBillOpType op) {
    TEmplInfoBillOpNotifyFilter msg;
    msg.Data.OpType = op;
    platform::DoFilterObject(msg, msg.DispatchMode);
    return msg.Data.Success;
}

}  // namespace

TEST(EmpContractTerm, EndDateFromTheCodeTables) {
    struct Case {
        int32_t Years, Months;
        int Days;
    };
    // Days are reckoned with 365 to a year and 30 to a month, not by the calendar. Code 50536
    // stands for 3 years and 50527 for 4 months, giving 1095 + 120 = 1215 days. The first code of
    // each table, 4048 and 4049, lies apart from the rest, and 4048 counts only as a years code:
    // in the months place it adds nothing. A code outside its table adds 0 days instead of
    // failing.
    const Case cases[] = {
        {50536, 50527, 3 * 365 + 4 * 30},  // the screen's example
        {4048, 4049, 365 + 30},            // the first codes of each table
        {50543, 50534, 10 * 365 + 11 * 30},
        {50536, 4048, 3 * 365},            // a months code that is none: years only
        {0, 50525, 60},
        {50544, 0, 0},                     // past the table
    };
    const auto start = platform::EncodeDate(2024, 3, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.Years, c.Months));
        EXPECT_EQ(ContractEndDate(start, c.Years, c.Months), start + c.Days);
    }
    // The same 1215 days as a date: 1095 days lead from 2024-03-01 to 2027-03-01, and 120 more to
    // 2027-06-29. Calendar months would have given 2027-07-01, so this pins the 30-day month.
    EXPECT_EQ(ContractEndDate(start, 50536, 50527), platform::EncodeDate(2027, 6, 29));
}

TEST(EmpContractModel, ANewContractShowsItsEmployeeAndReckonsItsEndAndTerm) {
    ContractFixture f;
    auto m = f.Open();
    // The add alone must fill the panel: the test sets none of the four columns below, so their
    // values can come only from the employee's stored row and the code table.
    ASSERT_TRUE(Op(eibotAdd));
    auto& head = m->GetMasterCtrlColumnSets();
    EXPECT_EQ(head.FieldByColumnID(hcContractEmpCode).AsString(), "E001");
    EXPECT_EQ(head.FieldByColumnID(hcContractEmpName).AsString(), "王'五");
    EXPECT_EQ(head.FieldByColumnID(hcContractIdCard).AsString(), "110105199003071239");
    EXPECT_EQ(head.FieldByColumnID(hcContractPosition).AsString(), "科长");

    // The end and the term have different sources. The term joins the two texts, 3年 and 4个月, while
    // the end is reckoned from the start date and the two codes. The end is read only after the
    // last code is set, when all its inputs are there.
    head.FindColumnSet(hcContractYearsText)->SetValue(platform::Variant(std::string("3年")));
    head.FindColumnSet(hcContractMonthsText)->SetValue(platform::Variant(std::string("4个月")));
    head.FindColumnSet(hcContractStart)->SetValue(platform::Variant::FromDateTime(platform::EncodeDate(2024, 3, 1)));
    head.FindColumnSet(hcContractYears)->SetValue(platform::Variant(int32_t(50536)));
    head.FindColumnSet(hcContractMonths)->SetValue(platform::Variant(int32_t(50527)));
    EXPECT_EQ(head.FieldByColumnID(hcContractEnd).AsDateTime(), platform::EncodeDate(2027, 6, 29));
    EXPECT_EQ(head.FieldByColumnID(hcContractTerm).AsString(), "3年4个月");
}

TEST(EmpContractModel, OnlyANewContractBecomesTheEmployeesLatest) {
    ContractFixture f;
    auto m = f.Open();
    ASSERT_TRUE(Op(eibotAdd));
    auto& head = m->GetMasterCtrlColumnSets();
    head.FindColumnSet(hcContractType)->SetValue(platform::Variant(int32_t(3)));
    head.FindColumnSet(hcContractStart)->SetValue(platform::Variant::FromDateTime(platform::EncodeDate(2024, 3, 1)));
    // No months code is set, so the end is the start plus 3 * 365 days, 2027-03-01, the date
    // expected in the employee's row after the save.
    head.FindColumnSet(hcContractYears)->SetValue(platform::Variant(int32_t(50536)));
    ASSERT_TRUE(Op(eibotSave));
    EXPECT_EQ(f.Db().QueryValue("select EmpGuid from Hr_EmpContract").AsString(), kGuid);
    EXPECT_EQ(f.Db().QueryValue("select LaborContractTypeID from Hr_EmpBaseInfo").AsInteger(), 3);
    EXPECT_EQ(f.Db().QueryValue("select ContractEndTime from Hr_EmpBaseInfo").AsString(), "2027-03-01");

    // A changed existing contract leaves the basic information alone.
    f.Db().Execute("update Hr_EmpBaseInfo set LaborContractTypeID = 0, ContractEndTime = ''");
    // The two columns were reset by hand just before this. Without that, the type 3 and the date
    // left by the first save could not be told from values written again by the second. Now type 5
    // must reach the contract row while the employee's row keeps 0 and the empty date.
    ASSERT_TRUE(Op(eibotMod));
    head.FindColumnSet(hcContractType)->SetValue(platform::Variant(int32_t(5)));
    ASSERT_TRUE(Op(eibotSave));
    EXPECT_EQ(f.Db().QueryValue("select ContractTypeId from Hr_EmpContract").AsInteger(), 5);
    EXPECT_EQ(f.Db().QueryValue("select LaborContractTypeID from Hr_EmpBaseInfo").AsInteger(), 0);
    EXPECT_EQ(f.Db().QueryValue("select ContractEndTime from Hr_EmpBaseInfo").AsString(), "");
}

TEST(EmpContractModel, TheEmployeesGuidIsCheckedBeforeItReachesSql) {
    EXPECT_THROW(TEmpContractModel::EmpBaseInfoSql("x' or '1'='1"), platform::EQELException);
    // Braces alone are not enough: {E1} is refused just like free text. The check throws before
    // any SQL text is returned, so a caller gets either a complete statement or an exception.
    EXPECT_THROW(TEmpContractModel::LatestContractSql(1, "2027-01-01", "{E1}"), platform::EQELException);
    EXPECT_EQ(TEmpContractModel::LatestContractSql(2, "2027-06-29", kGuid),
              "Update Hr_empBaseinfo Set LaborContractTypeID=2,ContractEndTime = '2027-06-29' Where EmpGuid='" + kGuid +
                  "'");
    platform::testing::ExpectOnProductSchema(TEmpContractModel::LatestContractSql(2, "2027-06-29", kGuid));
    platform::testing::ExpectOnProductSchema(TEmpContractModel::EmpBaseInfoSql(kGuid));
}

TEST(EmpContractBaseModel, SavesDirectlyWithoutConfigurationOrCompany) {
    ContractFixture f;
    auto m = f.Open();
    // Open sent a company GUID together with the employee, yet the model keeps none of it.
    EXPECT_TRUE(m->CorpGuid().empty());
    // The message is built here instead of through Op, because the test also reads the employee
    // GUID in the answer, and Op returns only Success.
    TEmplInfoBillOpNotifyFilter add;
    add.Data.OpType = eibotAdd;
    platform::DoFilterObject(add, add.DispatchMode);
    EXPECT_TRUE(add.Data.Success);
    EXPECT_TRUE(add.Data.EmpGuid.empty()) << "the add answers its result only";
    TEmplInfoBillOpNotifyFilter cfg;
    cfg.Data.OpType = eibotBillCfg;
    // Handled stays false because this model leaves the configuration operation unanswered. That
    // fits the null configuration item: callers of BillCfgItem must expect null for these bills.
    EXPECT_FALSE(platform::DoFilterObject(cfg, cfg.DispatchMode).Handled);
    EXPECT_EQ(m->BillCfgItem(), nullptr);
}

TEST(EmpContractBaseModel, AnEmployeeThatIsNoGuidIsSavedWithTheEmptyGuid) {
    ContractFixture f;
    // The empty text travels in the employee change like a real GUID would. The add and the save
    // must still succeed, so a missing employee does not block the bill.
    auto m = f.Open("");
    ASSERT_TRUE(Op(eibotAdd));
    m->GetMasterCtrlColumnSets().FindColumnSet(hcContractType)->SetValue(platform::Variant(int32_t(1)));
    ASSERT_TRUE(Op(eibotSave));
    EXPECT_EQ(f.Db().QueryValue("select EmpGuid from Hr_EmpContract").AsString(),
              "{00000000-0000-0000-0000-000000000000}");
    // The fixture's employee is still in the table and was stored without a contract type. Had the
    // save updated that row, it would show the type 1 set above.
    EXPECT_EQ(f.Db().QueryValue("select LaborContractTypeID from Hr_EmpBaseInfo").AsInteger(), 0)
        << "no employee's basic information changes";
}

TEST(EmpContractModels, RegisteredInTheirOrderWithTheirTables) {
    ContractFixture f;
    const std::pair<platform::ClassID, uint32_t> models[] = {
        {0x12770021, 71689}, {0x12770022, 71690}, {0x12770023, 71691}, {0x12770024, 71692}, {0x12770025, 71693},
    };
    for (const auto& [classID, table] : models) {
        SCOPED_TRACE(classID);
        auto model = platform::CreateBillModel(classID);
        // The outputs start with values other than the expected ones. If DefDefTable or
        // DefDefTableRelation left detail, assist or relation untouched, the leftover 1 would fail
        // the checks for 0.
        uint32_t master = 0, detail = 1, assist = 1;
        int relation = 1;
        ASSERT_TRUE(model->DefDefTable(master, detail, assist));
        EXPECT_EQ(master, table);
        EXPECT_EQ(detail + assist, 0u);
        EXPECT_TRUE(model->DefDefTableRelation(relation));
        EXPECT_EQ(relation, 0);
        EXPECT_EQ(model->GetDefaultSvcID(), platform::hr_jobs::HrServiceID);
    }
    // These two are constructed directly, not through the class ID registry used in the loop
    // above.
    THROtherInfoModel other;
    EXPECT_EQ(other.GetDefaultSvcID(), platform::hr_jobs::HrServiceID);
    EXPECT_EQ(other.ModelId(), 25);
    TEmpAssessBaseModel assess;
    EXPECT_EQ(assess.ModelDescription(), "人力资源-考核信息基本模型");
}

}  // namespace test_EmpContract
