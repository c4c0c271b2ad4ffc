// The payroll employee model as the employee list drives it: add under a
// department, save (the salary rows of the period follow the department),
// delete refused while salary rows exist, and the identity number's length.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GzFixture.h"
#include "K8_Util_EmployeeBillModel.h"
#include "platform/local/billstoreservice.h"
#include "platform/sql/sqlcompat.h"
#include "platform/testing/schemacheck.h"
#include "platform/testing/scripteduser.h"

namespace test_EmployeeBillModel {

using namespace payroll_models;
using payroll_client::TEmployeeInfoEditAtom;
using payroll_client::TEmployeeModelOpFilterAtom;
using payroll_client::TOperatorState;
namespace pj = platform::payroll_jobs;

namespace {

// The employee list: sends the operations, notes the saves reported back.
class TListScreen : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    // The registration spans the screen's life: the handler below captures this, so the destructor
    // withdraws it before the object is gone.
    TListScreen() { RegisterObjFilter(); }
    ~TListScreen() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<TEmployeeInfoEditAtom>([this](platform::TQELFilterEvent& e, TEmployeeInfoEditAtom& a) {
            // A report counts only in mode 0 and with a row attached. The row's ID is copied out
            // during the event, so Saved needs nothing of the atom afterwards.
            if (e.Mode != 0 || !a.EmployeeRow) return;
            Saved.push_back({a.Operation, a.EmployeeRow->FieldByColumnID(pj::gzemRwID).AsInteger()});
        });
    }
    // Sends one operation through the filter in mode 5 and returns the atom's data as the handlers
    // left it, which is how a test reads DeleteResult. Category 1 and period 2026/3 go with every
    // operation; an omitted employee or department is sent as 0.
    payroll_client::TEmployeeModelOpData Send(TOperatorState op, int32_t employee = 0, int32_t dept = 0) {
        TEmployeeModelOpFilterAtom atom;
        atom.Data.Operation = op;
        atom.Data.EmployeeID = employee;
        atom.Data.DeptID = dept;
        atom.Data.GzLbID = 1;
        atom.Data.GzYear = 2026;
        atom.Data.GzPeriod = 3;
        DoFilterObject(atom, 5);
        return atom.Data;
    }
    // One pair of operation and row ID per report, in order of arrival. Nothing clears it, so its
    // size counts all saves reported in a test.
    std::vector<std::pair<TOperatorState, int32_t>> Saved;
};

// Builds the model as the list would, in a fixed order: the store service, then the saved format,
// then the model that is given the screen and the format by pointer. The model is declared last
// and so destroyed first, while both are still alive.
struct TModelFixture : payroll_client::testkit::TGzFixture {
    TModelFixture() {
        session.Local().Install<platform::TK8BillStoreService>();
        format.StdCode = "1031";
        format.BillName = "职员信息";
        format.ModelID = TEmployeeInfoModel::K8ModelID;
        format.MasterTableID = pj::tbl_Gz_EmployeeInfo;
        platform::SaveBillFormat(format);
        // The cast is unchecked and relies on the class ID naming this very class; release()
        // passes the ownership on to the fixture's pointer.
        model.reset(static_cast<TEmployeeInfoModel*>(
            platform::CreateBillModel(TEmployeeInfoModel::K8ClassID, &screen, &format).release()));
    }
    // The column set is dereferenced without a null check, so the ID must be a column of the
    // employee table.
    platform::TK8CtrlColumnSet& Column(int16_t id) { return *model->GetMasterCtrlColumnSets().FindColumnSet(id); }
    // Reads the database, not the model, so a test sees what was really stored.
    int64_t Value(const std::string& sql) { return session.Database()->QueryValue(sql).AsInt64(); }

    platform::TBillFormat format;
    TListScreen screen;
    std::unique_ptr<TEmployeeInfoModel> model;
};

}  // namespace

TEST(EmployeeBillModel, Identity) {
    TModelFixture f;
    EXPECT_EQ(f.model->ModelId(), 1031);
    EXPECT_EQ(f.model->ModelDescription(), "工资-职员信息模型");
    EXPECT_EQ(f.model->GetDefaultSvcID(), 0x12410011u);
    EXPECT_EQ(f.model->GetFilterLevel(), 0);
    EXPECT_EQ(f.model->GetMasterCtrlColumnSets().TableID(), pj::tbl_Gz_EmployeeInfo);
    EXPECT_FALSE(f.model->HasDetail());
}

// The text of each SQL type, as the connection runs it.
TEST(EmployeeBillModel, SaveTextPerSqlType) {
    // The arguments are department 3, employee 7, year 2026 and period 3: the first 3 lands in
    // Bmid, the last in GzPeriod. Oracle gets both updates in one begin/end block with semicolons,
    // SQL Server gets them one after the other. The comparison is literal, spaces included.
    EXPECT_EQ(TEmployeeInfoModel::MoveSalaryRowsSql(platform::stOracle, 3, 7, 2026, 3),
              " begin  update Gz_salarydetail set Bmid = 3 where EmployeeId=7 and GzYear=2026 and GzPeriod=3 ; "
              " update Gz_salarySum set Bmid = 3 where EmployeeId=7 and GzYear=2026 and GzPeriod=3 ;  end; ");
    EXPECT_EQ(TEmployeeInfoModel::MoveSalaryRowsSql(platform::stSQLServer, 3, 7, 2026, 3),
              " update Gz_salarydetail set Bmid = 3 where EmployeeId=7 and GzYear=2026 and GzPeriod=3 "
              " update Gz_salarySum set Bmid = 3 where EmployeeId=7 and GzYear=2026 and GzPeriod=3 ");
    for (int sqlType : {platform::stOracle, platform::stSQLServer})
        platform::testing::ExpectOnProductSchema(TEmployeeInfoModel::MoveSalaryRowsSql(sqlType, 3, 7, 2026, 3), sqlType);
}

TEST(EmployeeBillModel, AddUnderADepartmentFillsItAndAddWithoutOneLeavesTheColumnsEmpty) {
    TModelFixture f;
    // Department 0 means none is selected: the bill is new all the same, but nothing is filled in.
    f.screen.Send(payroll_client::oAdd, 0, 0);
    EXPECT_EQ(f.model->GetBillState(), platform::bsNew);
    for (int16_t id : {pj::gzemBMID, pj::gzemInputTime}) EXPECT_TRUE(f.Column(id).Value().IsNull()) << id;
    // An empty category may read as null or as 0, and both pass.
    EXPECT_EQ(f.Column(pj::gzemGzLbID).Value().IsNull() ? 0 : f.Column(pj::gzemGzLbID).Value().AsInt64(), 0);

    const platform::TDateTime before = platform::Now();
    f.screen.Send(payroll_client::oAdd, 0, 3);
    EXPECT_EQ(f.Column(pj::gzemBMID).Value().AsInt64(), 3);
    EXPECT_EQ(f.Column(pj::gzemGzLbID).Value().AsInt64(), 1);
    // A date-time counts in days, so 1.0 / 86400 is one second. It allows for a time kept in whole
    // seconds: taken at 10:00:00.7 and stored as 10:00:00, it still passes.
    EXPECT_GE(f.Column(pj::gzemInputTime).Value().AsDateTime(), before - 1.0 / 86400);
    EXPECT_EQ(f.model->Operation(), payroll_client::oAdd);
    EXPECT_EQ(f.model->GzYear(), 2026);
    EXPECT_EQ(f.model->GzPeriod(), 3);
}

// A new employee's text columns show empty until typed: the identity
// number (the column the bill format's tag takes in other bills) too.
TEST(EmployeeBillModel, ANewEmployeesTextColumnsShowEmpty) {
    TModelFixture f;
    // Both ways of adding are tried, without a department and with one, because they fill
    // different columns.
    for (int32_t dept : {0, 3}) {
        f.screen.Send(payroll_client::oAdd, 0, dept);
        for (int16_t id : {pj::gzemEmployeeCode, pj::gzemEmployeeName, pj::gzemIDCardNum, pj::gzemBankAccount,
                           pj::gzemMobile})
            EXPECT_EQ(f.Column(id).DisplayText(), "") << dept << " " << id;
    }
}

// A save moves the employee's salary rows of the current period only, and
// the list hears of the saved row with the operation.
TEST(EmployeeBillModel, SaveMovesTheSalaryRowsOfThePeriodAndReportsTheRow) {
    TModelFixture f;
    // All three rows belong to employee 2 in department 3. Rows 11 and 21 are of period 3, the one
    // Send names; row 12 is of period 2 and serves as the control.
    f.session.Database()->ExecScript(
        "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo, BMID) values "
        "(11, 1, 2, 2026, 3, 0, 3), (12, 1, 2, 2026, 2, 0, 3);"
        "insert into Gz_SalarySum (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo, BMID) values "
        "(21, 1, 2, 2026, 3, 0, 3);");
    f.screen.Send(payroll_client::oBrowse, 2);
    ASSERT_EQ(f.model->LoadedRowID(), 2);
    platform::TQELUIActionInfo info;
    // The call answers through info.Enabled, and the browsed employee must leave the action
    // disabled.
    f.model->ActionSaveBill(info, 1);
    EXPECT_FALSE(info.Enabled) << "nothing to save while browsing";

    f.screen.Send(payroll_client::oModify, 2);
    f.Column(pj::gzemBMID).SetValue(platform::Variant(int32_t(1)));
    // Runs the save item by its ID, as the list's save button does. The checks below mean
    // something only after a successful save, hence the ASSERT.
    ASSERT_TRUE(f.model->ExecuteAction(GzEmployeeSaveActionID));
    EXPECT_EQ(f.Value("select BMID from Gz_EmployeeInfo where RwID = 2"), 1);
    EXPECT_EQ(f.Value("select BMID from Gz_SalaryDetail where RwID = 11"), 1);
    EXPECT_EQ(f.Value("select BMID from Gz_SalaryDetail where RwID = 12"), 3) << "another period stays";
    EXPECT_EQ(f.Value("select BMID from Gz_SalarySum where RwID = 21"), 1);
    // Exactly one report: the browse before it sent none. The ASSERT also guards the index below.
    ASSERT_EQ(f.screen.Saved.size(), 1u);
    EXPECT_EQ(f.screen.Saved[0].first, payroll_client::oModify);
    EXPECT_EQ(f.screen.Saved[0].second, 2);
}

TEST(EmployeeBillModel, AddedEmployeeIsSavedAndReported) {
    TModelFixture f;
    f.screen.Send(payroll_client::oAdd, 0, 2);
    f.Column(pj::gzemEmployeeCode).SetValue(platform::Variant(std::string("0003")));
    f.Column(pj::gzemEmployeeName).SetValue(platform::Variant(std::string("王五")));
    ASSERT_TRUE(f.model->ExecuteAction(GzEmployeeSaveActionID));
    // Department, category and time were not typed here. Finding them in the table shows that the
    // values filled in by the add are saved with the row.
    EXPECT_EQ(f.Value("select count(*) from Gz_EmployeeInfo where EmployeeName = '王五' and BMID = 2 and GzLbID = 1 "
                      "and InputTime is not null"),
              1);
    ASSERT_EQ(f.screen.Saved.size(), 1u);
    EXPECT_EQ(f.screen.Saved[0].first, payroll_client::oAdd);
    // Employees 1 and 2 exist beforehand, so an ID above 2 must be the one given to the new row.
    EXPECT_GT(f.screen.Saved[0].second, 2);
}

TEST(EmployeeBillModel, DeleteIsRefusedWhileTheEmployeeHasASalaryRow) {
    TModelFixture f;
    // The salary row is of 2025/9, not of the period 2026/3 that Send names: a row of another
    // period is enough to refuse the delete.
    f.session.Database()->Execute(
        "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo) values "
        "(11, 1, 1, 2025, 9, 0)");
    platform::TScriptedUser user;
    user.ExpectMessage("此人已经发放过工资不能删除。");
    f.screen.Send(payroll_client::oBrowse, 1);
    // No employee is sent with the delete, which acts on the one loaded by the browse before it.
    EXPECT_EQ(f.screen.Send(payroll_client::oDelete).DeleteResult, 0);
    user.Verify();
    EXPECT_EQ(f.Value("select count(*) from Gz_EmployeeInfo where RwID = 1"), 1);

    f.screen.Send(payroll_client::oBrowse, 2);
    EXPECT_EQ(f.screen.Send(payroll_client::oDelete).DeleteResult, 1) << "no salary row: deleted";
    EXPECT_EQ(f.Value("select count(*) from Gz_EmployeeInfo where RwID = 2"), 0);
    user.Verify();
}

// The kind of identity paper bounds the number's length; an unknown kind keeps it.
TEST(EmployeeBillModel, KindOfPaperSetsTheNumbersLength) {
    TModelFixture f;
    f.session.Database()->Execute(
        "insert into Gz_CertType (RwID, StdCode, StdName, NumLength) values (1, '01', '居民身份证', 18), "
        "(2, '02', '护照', 9)");
    f.screen.Send(payroll_client::oAdd, 0, 2);
    auto& number = f.Column(pj::gzemIDCardNum);
    const int before = number.MaxLength;
    struct Case {
        int32_t Kind;
        int Length;
    };
    int last = before;
    // Kind 1 gives 18 and kind 2 gives 9. Kind 7 has no row in Gz_CertType, so the 9 of the case
    // before it stays.
    for (const Case c : {Case{1, 18}, Case{2, 9}, Case{7, 9}}) {
        SCOPED_TRACE(c.Kind);
        f.Column(pj::gzemCertTypeID).SetValue(platform::Variant(c.Kind));
        EXPECT_EQ(number.MaxLength, last) << "only a change of the kind's name looks it up";
        // The name is the same text in every case; the ID set just before it decides the length.
        // Hence the order: the ID first, then the name that triggers the lookup.
        f.Column(pj::gzemCertType).SetValue(platform::Variant(std::string("证件")));
        EXPECT_EQ(number.MaxLength, c.Length);
        last = number.MaxLength;
    }
}

}  // namespace test_EmployeeBillModel
