// The payroll jobs, the wage-category table and ReplaceSysTemFunc.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/data/cacheitem.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/data/platformtables.h"
#include "platform/remote/request.h"
#include "platform/data/tablelabel.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/testkit.h"

namespace test_payroll_jobs {

using namespace platform;
using namespace platform::payroll_jobs;

namespace {

// A category paying its second pay-off of period 3 of 2026, deduction 3500.5.
std::unique_ptr<TK8CacheItem> Category() {
    // Builds a new row on each call and hands its ownership to the caller, so a test can change
    // its copy or move it into a job without affecting another test.
    auto row = TableLabelByID(tbl_Gz_GzLB).CreateEmptyCacheItem();
    row->FieldByColumnID(gzlbRwID).SetAsInteger(4);
    row->FieldByColumnID(gzlbStdCode).SetAsString("001");
    row->FieldByColumnID(gzlbStdName).SetAsString("在职人员");
    row->FieldByColumnID(gzlbGzYear).SetAsInteger(2026);
    row->FieldByColumnID(gzlbGzPeriod).SetAsInteger(3);
    row->FieldByColumnID(gzlbGzSerialNo).SetAsInteger(2);
    // The fraction matters to the replacement cases: the value has to appear in the SQL text as
    // 3500.5, with a point and without padding zeros.
    row->FieldByColumnID(gzlbDkMoney).SetAsFloat(3500.5);
    return row;
}

// A text and what it becomes with the values of Category(); changing a value there means changing
// the expected texts too.
struct ReplaceCase {
    const char* Text;
    const char* Expected;
};

// A token is replaced wherever it occurs, also twice in a row: year, year and period give
// 20262026-3. An unknown name in angle brackets, or a token without its closing bracket, stays as
// it is. Other text, percent signs included, passes unchanged.
const ReplaceCase kReplaceCases[] = {
    {"select * from Gz_SalaryDetail p where p.GzYear=<当前年> and p.GzPeriod=<当前期> and p.GzSerialNo=<当前次> "
     "and p.Tax > <抵扣费用>",
     "select * from Gz_SalaryDetail p where p.GzYear=2026 and p.GzPeriod=3 and p.GzSerialNo=2 and p.Tax > 3500.5"},
    {"<当前年><当前年>-<当前期>", "20262026-3"},
    {"P.Salary - <抵扣费用>*2", "P.Salary - 3500.5*2"},
    {"select 1 from Gz_EmView E where E.Dept like '01%'", "select 1 from Gz_EmView E where E.Dept like '01%'"},
    {"<当前月> and <当前年", "<当前月> and <当前年"},  // not system values
    {"", ""},
};

}  // namespace

TEST(PayrollJobsSysFunc, EverySystemValueIsReplacedFromTheCategory) {
    auto category = Category();
    for (const auto& c : kReplaceCases) EXPECT_EQ(ReplaceSysTemFunc(c.Text, category.get()), c.Expected) << c.Text;
}

TEST(PayrollJobsSysFunc, NullValuesReadAsZeroAndNoCategoryKeepsTheText) {
    // A row with no values set still counts as a category. Each token is replaced by 0, so the SQL
    // stays well formed instead of having a gap where the value belongs.
    auto empty = TableLabelByID(tbl_Gz_GzLB).CreateEmptyCacheItem();
    EXPECT_EQ(ReplaceSysTemFunc("<当前年>/<当前次>/<抵扣费用>", empty.get()), "0/0/0");
    // Without a row the token stays in the text and no error is raised, so the caller has to
    // supply a category before it sends the statement.
    EXPECT_EQ(ReplaceSysTemFunc("GzYear=<当前年>", nullptr), "GzYear=<当前年>");
    // A row of another table is refused with an exception, unlike the null pointer above, which is
    // accepted.
    auto unit = TableLabelByID(tbl_OrgUnit).CreateEmptyCacheItem();
    EXPECT_THROW(ReplaceSysTemFunc("GzYear=<当前年>", unit.get()), EQELException);
}

TEST(PayrollJobs, CategoryTableIsThePlatformsRowClass) {
    const TQELDBTableLabel* label = TableLabelOfID(tbl_Gz_GzLB);
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->TableName(), "Gz_GzLB");
    EXPECT_EQ(label->ServiceID(), GzServiceID);
    // The row class name is checked through a created row; it consists of the base class name
    // followed by the table's name.
    EXPECT_STREQ(Category()->ClassName(), "TK8CacheItemGz_GzLB");
    EXPECT_NE(label->CreateTableSql().find("GzSerialNo"), std::string::npos);
}

TEST(PayrollJobs, PayrollTablesAreCreatedAndJoinAsTheQueriesJoinThem) {
    struct TableCase {
        uint32_t ID;
        const char* Name;
        const char* Column;
    };
    // Each entry names one column to look for in the create statement. The identifier
    // tbl_Gz_BankScheme belongs to the table Gz_BankExportScheme, so a table name cannot be
    // derived from its constant.
    const TableCase cases[] = {
        {tbl_Gz_SalaryDetail, "Gz_SalaryDetail", "F40"},
        {tbl_Gz_EmployeeInfo, "Gz_EmployeeInfo", "BankAccount"},
        {tbl_Gz_FieldSet, "Gz_FieldSet", "FieldCaption"},
        {tbl_Gz_TaxRate, "Gz_TaxRate", "QuickDeduct"},
        {tbl_Gz_PayOffRec, "Gz_PayOffRec", "IsSinglePay"},
        {tbl_Gz_SalarySum, "Gz_SalarySum", "ShouldTaxIncome"},
        {tbl_Gz_BankScheme, "Gz_BankExportScheme", "Config"},
        {tbl_Gz_CreatePzMain, "Gz_CreatePzMain", "PzGroupWord"},
        {tbl_Gz_CreatePzItem, "Gz_CreatePzItem", "RangeCondition"},
    };
    for (const auto& c : cases) {
        const TQELDBTableLabel* label = TableLabelOfID(c.ID);
        ASSERT_NE(label, nullptr) << c.Name;
        EXPECT_STREQ(label->TableName(), c.Name);
        EXPECT_EQ(label->ServiceID(), GzServiceID) << c.Name;
        EXPECT_NE(label->CreateTableSql().find(c.Column), std::string::npos) << c.Name;
    }
    // The salary rows carry the wage items at their column IDs.
    const auto& detail = TableLabelByID(tbl_Gz_SalaryDetail);
    // The wage items take consecutive column identifiers, so the last is the first plus the count
    // less one. It must be F40; a changed count or first identifier would point to another column
    // or to none.
    ASSERT_NE(detail.FindColumnLabel(int16_t(gzsdFirstItem + GzSalaryItemCount - 1)), nullptr);
    EXPECT_STREQ(detail.FindColumnLabel(int16_t(gzsdFirstItem + GzSalaryItemCount - 1))->Name(), "F40");

    auto db = TSqlDatabase::Open(":memory:");  // the registered tables are made with it
    db->ExecScript("insert into Gz_EmployeeInfo (RwID, GzLbID, EmployeeCode, EmployeeName) values (7, 1, '0001', '张三');"
                  "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, F1) "
                  "values (1, 1, 7, 2026, 3, 1200.5)");
    // The salary row refers to the employee by row identifier, not by employee code: EmployeeID 7
    // meets RwID 7, while the code is 0001.
    auto rs = db->Query("select E.EmployeeName, P.F1 from Gz_SalaryDetail P inner join Gz_EmployeeInfo E "
                       "on P.EmployeeID = E.RwID");
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).AsString(), "张三");
    EXPECT_DOUBLE_EQ(rs->Fields(1).AsFloat(), 1200.5);

    // The employees' view carries the department.
    db->ExecScript("insert into JC_BM (RwID, StdCode, StdName, PrntCode) values (3, '0101', '文秘组', '|1|3|');"
                   "update Gz_EmployeeInfo set BMID = 3");
    // The department was assigned by the update after the employee had been inserted, and the view
    // shows it at once. BmName and BmPrntCode come from department 3, the path |1|3| being taken
    // over as stored.
    auto view = db->Query("select E.EmployeeCode, E.BmName, E.BmPrntCode from Gz_SalaryDetail P inner join Gz_EmView E "
                          "on P.EmployeeID = E.RwID");
    ASSERT_FALSE(view->Eof());
    EXPECT_EQ(view->Fields(0).AsString(), "0001");
    EXPECT_EQ(view->Fields(1).AsString(), "文秘组");
    EXPECT_EQ(view->Fields(2).AsString(), "|1|3|");
}

TEST(PayrollJobs, CategoryListLoadsIntoRowsThatFeedTheQueries) {
    TFakeService service(GzServiceID);
    // The service answers five columns, fewer than the category table has. The values of each
    // appended row have to follow the order of the AddField calls.
    service.Answer<TGzLbInfoMngJob>(jm_GzLbInfo_List, [](TGzLbInfoMngJob& job) {
        TQELRecordSet& rs = job.AddRecordSet();
        rs.AddField("RwID", dtInteger);
        rs.AddField("StdCode", dtString, 30);
        rs.AddField("GzYear", dtInteger);
        rs.AddField("GzPeriod", dtInteger);
        rs.AddField("DkMoney", dtFloat);
        rs.AppendRow({Variant(int32_t(1)), Variant("001"), Variant(int32_t(2025)), Variant(int32_t(12)), Variant(800.0)});
        rs.AppendRow({Variant(int32_t(2)), Variant("002"), Variant(int32_t(2026)), Variant(int32_t(1)), Variant(5000.0)});
    });
    service.Answer<TGzQueryJob>(jm_GzQuery_Open, [](TGzQueryJob& job) {
        TQELRecordSet& rs = job.AddRecordSet();
        rs.AddField("Echo", dtString, 200);
        // Sends the received statement back as a row, so the test can see exactly what text
        // reached the service.
        rs.AppendRow({Variant(job.Data.SqlText)});
    });

    IQELRequest request(GzServiceID);
    auto& list = request.Add<TGzLbInfoMngJob>(jm_GzLbInfo_List);
    request.Execute();
    TQELCollection categories;
    ASSERT_TRUE(list.RecordSet());
    // Returns the number of rows loaded and places them in categories, a collection of the test's
    // own, separate from the job that brought the record set.
    EXPECT_EQ(TableLabelByID(tbl_Gz_GzLB).LoadCacheItems(*list.RecordSet(), categories), 2);

    // Refers to the second row, 2026 period 1, inside categories. It therefore stays valid after
    // the request is reset below, which a reference into the old job could not be relied on to do.
    auto& current = categories.ItemAs<TK8CacheItem>(1);
    request.Reset();
    auto& query = request.Add<TGzQueryJob>(jm_GzQuery_Open);
    query.Data.SqlText = ReplaceSysTemFunc("where GzYear=<当前年> and GzPeriod=<当前期> and x><抵扣费用>", &current);
    request.Execute();
    // The amount was answered as the floating-point value 5000.0 and must appear in the text as
    // 5000, without a decimal part.
    EXPECT_EQ(query.RecordSet()->Fields(0).AsString(), "where GzYear=2026 and GzPeriod=1 and x>5000");
    // Calls are counted by job class, so the list request made earlier does not add to this
    // number.
    EXPECT_EQ(service.Calls<TGzQueryJob>(), 1);
}

TEST(PayrollJobs, CategoryRowsTravelAsItemsAndFailuresReachTheCaller) {
    TFakeService service(GzServiceID);
    std::string seen;
    service.Answer<TGzFinalDealJob>(jm_GzFinalDeal_MonthEnd, [&](TGzFinalDealJob& job) {
        // Collects the codes in item order, so the expected text 001;002; checks the order of the
        // rows as well as their number.
        for (int i = 0; i < job.Count(); ++i)
            seen += job.ItemAs<TK8CacheItem>(i).FieldByColumnID(gzlbStdCode).AsString() + ";";
    });
    service.Fail<TGzReverseMonthEndJob>(jm_GzReverseMonthEnd, "工资类别已经结账。");

    IQELRequest request(GzServiceID);
    auto& job = request.Add<TGzFinalDealJob>(jm_GzFinalDeal_MonthEnd);
    job.Add(Category());
    // The second row is changed before it is moved. Once moved, it belongs to the job and other is
    // null, so it must not be used afterwards.
    auto other = Category();
    other->FieldByColumnID(gzlbStdCode).SetAsString("002");
    job.Add(std::move(other));
    request.Execute();
    EXPECT_EQ(seen, "001;002;");

    request.Reset();
    auto& reverse = request.Add<TGzReverseMonthEndJob>(jm_GzReverseMonthEnd);
    reverse.Data.DeleteData = true;
    reverse.Data.GzPeriod = 2;
    reverse.Data.GzLbID = 4;
    // The failure set up on the service surfaces as an exception from Execute, so a caller does
    // not have to look for an error in the job.
    EXPECT_THROW(request.Execute(), EQELException);
    // The sent job is recorded even though its call failed, so its fields can still be checked
    // after the exception.
    const auto& sent = service.LastSent<TGzReverseMonthEndJob>(jm_GzReverseMonthEnd);
    EXPECT_TRUE(sent.Data.DeleteData);
    EXPECT_EQ(sent.Data.GzPeriod, 2);
    EXPECT_EQ(sent.Data.GzLbID, 4);
}

TEST(PayrollJobs, PayOffJobStreamsEveryFieldOfANewPayOff) {
    TGzPayOffMngJob job;
    job.SetMethod(jm_GzPayOff_New);
    // The ten values are assigned by position in the order in which the fields are declared. A
    // field inserted in the middle would shift those after it, and one added at the end would keep
    // its default here, so this line has to be extended along with the record.
    job.Data = TGzPayOffMngJobData{4, 2026, 3, 2, "select ...", 2026, 2, 1, "copy ...", "方案一"};
    auto back = LoadObjectFromBlobAs<TGzPayOffMngJob>(SaveObjectToBlob(job));
    // SameData covers the fields together; the scheme name, the last of them, and the method are
    // compared once more by themselves, which shows that reading reached the end of the record.
    EXPECT_TRUE(back->SameData(job));
    EXPECT_EQ(back->Data.CopySchemeName, "方案一");
    EXPECT_EQ(back->Method(), jm_GzPayOff_New);
}

}  // namespace test_payroll_jobs
