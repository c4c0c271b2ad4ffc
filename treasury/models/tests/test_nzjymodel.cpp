// The year-end balance model on the bill store of the embedded database,
// driven by the operation-notify filter as its screens drive it, with a fake
// treasury service for the export road and the scripted user for the boxes.
// The balance check runs on the embedded engine.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_NZJYModel.h"
#include "K8_job_DataExport.h"
#include "platform/testing/schemacheck.h"
#include "platform/local/billstoreservice.h"
#include "platform/core/guid.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"

namespace test_nzjymodel {

using namespace platform;
using namespace treasury_jobs;
using namespace treasury_models;

namespace {

// Takes a year-end balance bill through query, report, reject and revoke. A test seeds head,
// balance and finance rows by SQL, sends motQuery to load the bill, then sends the operation and
// compares OpResult, the hints and the stored state. The operations work on the loaded bill, so a
// head changed by SQL has to be queried again before the change counts. The logged-in unit is
// kOwn, and kSub is its subordinate whose bills it may reject. The last tests skip that road and
// check the balance SQL and the bill's own function directly.
class THost : public TQELFilterParticipant {};

const TGUID kOwn = StringToGUID("{11111111-2222-3333-4444-555555555555}");
const TGUID kSub = StringToGUID("{99999999-2222-3333-4444-555555555555}");

// The fixture owns the session, the host and the model; tests differ in the rows they seed and the
// operations they send.
class YearEndTest : public ::testing::Test {
protected:
    // The settings must be there when the session is built, so a derived fixture passes them in
    // here and cannot add them in its own body.
    explicit YearEndTest(TAppSettings settings = {}) : session(std::move(settings)) {
        // The top unit is its own parent, so a search by OrgParent = kOwn finds it together with
        // its subordinate.
        Exec("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid, OrgParent) values "
             "(1, '001', '主管局', '|1|', 1, '" + GUIDToHex32(kOwn) + "', '" + GUIDToHex32(kOwn) + "')");
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid, OrgParent) values "
             "(2, '001001', '下属分局', '|1|2|', -2, '" + GUIDToHex32(kSub) + "', '" + GUIDToHex32(kOwn) + "')");
        Exec("insert into jc_yskm (RwID, StdCode, StdName) values (1, '2010101', '行政运行')");
        // The balance check shows names for the expenditure type and payment way codes, such as 11
        // and 10, and takes them from these two tables.
        platform::testing::InstallShippedRows(*session.Database(),
                                              K8_TESTS_DIR "/../../client/setup/treasury.setup.json", {"JC_ZCLX", "JC_ZFFS"});
        // The login falls in 2025, the year that Send puts into the filter.
        session.Login(EncodeDate(2025, 12, 20), 1);
        session.Local().Install<TK8BillStoreService>();
        host.RegisterObjFilter(nullptr);
        model = CreateBillModel(TNZJYModel::K8ClassID, &host);
    }
    ~YearEndTest() override {
        // The model is released while its host is still registered; member destruction would come
        // too late for that.
        model.reset();
        host.UnregisterObjFilter();
    }
    void Exec(const std::string& sql) { session.Database()->Execute(sql); }
    static std::string Hex(const TGUID& g) { return GUIDToHex32(g); }

    // A head row of the unit and year with its state and summary flag.
    void AddHead(int id, const TGUID& unit, const char* year, const char* state, const char* summarised) {
        // The state name is left empty, so a name found in the row later was written by the model.
        // The unit name is the same for every head, whichever guid is passed.
        Exec("insert into JZZF_NZJYZT (RwID, ND, JYZTBH, JYZT_DM, JYZTName, DWBH, DWMC, YHZ_BZ) values (" +
             std::to_string(id) + ", '" + year + "', 'JY" + std::to_string(id) + "', '" + state + "', '', '" +
             Hex(unit) + "', '下属分局', '" + summarised + "')");
    }
    // A balance row of the unit: last-year balance, approved plans, paid.
    void AddBalance(int id, const TGUID& unit, const char* zclx, const char* zffs, double snjy, double pf, double zf) {
        // The master id is fixed at 10, so a test that needs these rows under a head must give
        // that head id 10. The unit's balance follows from the three amounts: 5 + 100 - 90 = 15.
        Exec("insert into JZZF_QVNZJY (RwID, MstrID, ND, YSKMDM, ZCLXDM, ZFFS_DM, DWBH, QVSNJYJE, JHPFJE, ZFJE) "
             "values (" + std::to_string(id) + ", 10, '2025', '2010101', '" + zclx + "', '" + zffs + "', '" +
             Hex(unit) + "', " + std::to_string(snjy) + ", " + std::to_string(pf) + ", " + std::to_string(zf) + ")");
    }
    // The finance office's row: the basic direct-payment figures.
    void AddFinance(const TGUID& unit, double plan, double spent, double balance) {
        // Only the three basic direct-payment columns are filled, so other payment ways find no
        // finance figures. Six decimals are written, enough to keep an amount like 90.004 intact.
        Exec("insert into JZZF_CZNZJY (RwID, ND, KMBM, DWBH, PFYKJHSJBZJ, QNSJZCJBZJ, ZBJYSHJJBZJ) values (" +
             std::to_string(++financeRows) + ", '2025', "
             "'2010101', '" + Hex(unit) + "', " + std::to_string(plan) + ", " + std::to_string(spent) + ", " +
             std::to_string(balance) + ")");
    }

    // The unit name stays the same even when kOwn is sent. The filter is shared by all calls and
    // OpResult is not cleared here, so a false after an earlier true is the model's own answer.
    TCZDZModelOpNotifyFilter& Send(TModelOpType op, const TGUID& unit, bool entry = true) {
        filter.OpType = op;
        filter.OrgGuid = unit;
        filter.OrgName = "下属分局";
        filter.Year = "2025";
        filter.IsEntryUnit = entry;
        DoFilterObject(filter, 5);
        return filter;
    }
    // Reads the bill held by the model, whereas Stored reads the database; the two can differ
    // until the bill is saved.
    std::string HeadText(const char* field) { return model->GetMasterCacheItem()->FieldByName(field).AsString(); }
    std::string Stored(const std::string& sql) { return session.Context().OpenValue(sql).AsString(); }

    platform::testing::TTestSession session;
    THost host;
    std::unique_ptr<TBizModel> model;
    TCZDZModelOpNotifyFilter filter;
    int financeRows = 0;
};

// A query without a head row answers false but still leaves a usable head behind, filled with
// title, state and money unit.
TEST_F(YearEndTest, AYearWithoutHeadOpensAnEmptyTitledBill) {
    EXPECT_FALSE(Send(TModelOpType::motQuery, kOwn).OpResult);
    // The title fits the head's title column (50 bytes), which the full
    // name of the table would not.
    EXPECT_EQ(HeadText("BillTitle"), "下属分局2025年年终预算结余资金申报核定表");
    EXPECT_EQ(HeadText("JYZT_DM"), "01");
    // Code 01 has two names: a fresh bill says 编辑, while a revoked report is stored as 未上报.
    EXPECT_EQ(HeadText("JYZTName"), "编辑");
    EXPECT_EQ(HeadText("JEDW"), "元");
    EXPECT_FALSE(Send(TModelOpType::CheckDataM, kOwn).OpResult);
}

// Differences are rounded to cents before they are compared with zero.
struct DiffCase {
    // The finance office's paid amount, set against the 90 that the unit itself has paid.
    double Spent;
    bool Reports;
};
// Plans (100) and balances (10) agree in both cases, so payment alone decides: 90.004 - 90 rounds
// to 0.00 and reports, 90.02 - 90 stays 0.02 and is refused.
TEST_F(YearEndTest, DifferencesRoundedToCentsDecideTheReport) {
    for (const DiffCase c : {DiffCase{90.004, true}, DiffCase{90.02, false}}) {
        SCOPED_TRACE(c.Spent);
        Exec("delete from JZZF_NZJYZT");
        Exec("delete from JZZF_QVNZJY");
        Exec("delete from JZZF_CZNZJY");
        // State 01 with the summary flag Y passes the earlier refusals, so the outcome depends on
        // the differences.
        AddHead(10, kOwn, "2025", "01", "Y");
        AddBalance(1, kOwn, "11", "10", 0, 100, 90);
        AddFinance(kOwn, 100, c.Spent, 10);
        ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn).OpResult);
        if (c.Reports) session.User().ExpectHint("上报成功！");
        else session.User().ExpectHint("结余核对表差异不全为0，不能上报。");
        EXPECT_EQ(Send(TModelOpType::motShB, kOwn).OpResult, c.Reports);
        session.User().Verify();
        // A refused report must leave the stored state alone, not just answer false.
        EXPECT_EQ(Stored("select JYZT_DM from JZZF_NZJYZT where RwID = 10"), c.Reports ? "03" : "01");
    }
    // The log is not emptied between the two cases, so a count of one also shows that the refused
    // report wrote no success entry.
    EXPECT_EQ(Stored("select count(*) from Sys_OperationLog where Caption = '上报结余对账' and "
                     "LogText = '【下属分局】上报结余对账成功。'"),
              "1");
}

// The head is marked as summarised so that this refusal cannot hide the one tested. The refusal
// changes nothing, and the same loaded bill can then be reported as an entry unit's.
TEST_F(YearEndTest, AnEntryUnitWithoutBalanceRowsReportsASummarisingOneDoesNot) {
    AddHead(10, kOwn, "2025", "01", "Y");
    ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn).OpResult);
    session.User().ExpectHint("没有年终结余数据，不能上报");
    EXPECT_FALSE(Send(TModelOpType::motShB, kOwn, false).OpResult);
    session.User().ExpectHint("上报成功！");
    EXPECT_TRUE(Send(TModelOpType::motShB, kOwn, true).OpResult);
    session.User().Verify();
}

TEST_F(YearEndTest, ReportRefusalsInTheirOrder) {
    AddHead(10, kOwn, "2025", "03", "N");
    ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn).OpResult);
    // The bill is already reported, yet no hint comes: the unit is compared before the state is
    // looked at.
    EXPECT_FALSE(Send(TModelOpType::motShB, kSub).OpResult);  // another unit's bill: silent
    session.User().ExpectHint("结余表已经上报，不需要重复上报！");
    // The head is both reported and not summarised, and the hint about the report wins.
    EXPECT_FALSE(Send(TModelOpType::motShB, kOwn).OpResult);
    Exec("update JZZF_NZJYZT set JYZT_DM = '01'");
    // The state was changed by SQL, so the bill is loaded again; otherwise the model would still
    // hold 03.
    ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn).OpResult);
    session.User().ExpectHint("结余数据还没有汇总，不能上报。");
    EXPECT_FALSE(Send(TModelOpType::motShB, kOwn, false).OpResult);
    // Opens the bill for editing, and a report is then refused until the changes are saved.
    ASSERT_TRUE(Send(TModelOpType::motModify, kOwn).OpResult);
    session.User().ExpectHint("当前正在编辑数据，请保存后再进行此操作。");
    EXPECT_FALSE(Send(TModelOpType::motShB, kOwn).OpResult);
    session.User().Verify();
}

// The three heads separate what a rejection may touch: the subordinate's bill, the rejecting
// unit's bill of the same year, and its bill of the year before, which must stay as it is.
TEST_F(YearEndTest, RejectResetsTheRejectingUnitsSummaryOnlyForThatYear) {
    AddHead(10, kSub, "2025", "03", "Y");
    AddHead(11, kOwn, "2025", "01", "Y");
    AddHead(12, kOwn, "2024", "01", "Y");
    ASSERT_TRUE(Send(TModelOpType::motQuery, kSub).OpResult);
    EXPECT_FALSE(Send(TModelOpType::motBH, kOwn).OpResult);  // own bill: silent
    // Answering no ends the operation with a false result and the bill still reported.
    session.User().ExpectAsk("确认要驳回当前年终结余数据吗？", false);
    EXPECT_FALSE(Send(TModelOpType::motBH, kSub).OpResult);
    EXPECT_EQ(Stored("select JYZT_DM from JZZF_NZJYZT where RwID = 10"), "03");
    session.User().ExpectAsk("确认要驳回当前年终结余数据吗？", true).ExpectHint("驳回成功!");
    EXPECT_TRUE(Send(TModelOpType::motBH, kSub).OpResult);
    session.User().Verify();
    EXPECT_EQ(Stored("select JYZT_DM || JYZTName from JZZF_NZJYZT where RwID = 10"), "02驳回");
    // The own summary was made with figures that are now rejected, so its flag falls back to N and
    // a summarising unit has to summarise again before it can report.
    EXPECT_EQ(Stored("select YHZ_BZ from JZZF_NZJYZT where RwID = 11"), "N");
    EXPECT_EQ(Stored("select YHZ_BZ from JZZF_NZJYZT where RwID = 12"), "Y");
    // The first name is that of the logged-in unit that rejects, the second that of the unit whose
    // bill is rejected.
    EXPECT_EQ(Stored("select LogText from Sys_OperationLog where Caption = '驳回结余对账'"),
              "【主管局】驳回结余对账【下属分局】成功。");
}

// State 04 blocks the rejection although it is not 03. The refusal comes before the confirmation,
// so no question is queued.
TEST_F(YearEndTest, RejectRefusedOnceTheOwnBillIsReported) {
    AddHead(10, kSub, "2025", "03", "Y");
    AddHead(11, kOwn, "2025", "04", "Y");
    ASSERT_TRUE(Send(TModelOpType::motQuery, kSub).OpResult);
    session.User().ExpectHint("本级单位已经上报，不能再驳回下级结余数据。");
    EXPECT_FALSE(Send(TModelOpType::motBH, kSub).OpResult);
    session.User().Verify();
}

// The second revoke is sent without a new query and is refused by state, which shows that the
// first one updated the loaded bill too. That refusal comes without a question.
TEST_F(YearEndTest, RevokeSetsNotReportedAndNotSummarised) {
    AddHead(10, kOwn, "2025", "03", "Y");
    ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn).OpResult);
    session.User().ExpectAsk("只有接到上级正式通知才需要进行撤消上报，确认要撤消上报吗？", true);
    EXPECT_TRUE(Send(TModelOpType::motUnSB, kOwn).OpResult);
    session.User().ExpectHint("结余表不是已上报状态，不能撤消上报！");
    EXPECT_FALSE(Send(TModelOpType::motUnSB, kOwn).OpResult);
    session.User().Verify();
    EXPECT_EQ(Stored("select JYZT_DM || JYZTName || YHZ_BZ from JZZF_NZJYZT where RwID = 10"), "01未上报N");
}

// With this setting, the report of a unit that is not an entry unit goes out as an export job to
// the treasury service.
class YearEndExportTest : public YearEndTest {
protected:
    YearEndExportTest() : YearEndTest(TAppSettings{{"AppVer_QVJZZF", "1"}}) {}
};

TEST_F(YearEndExportTest, ASummarisingUnitReportsThroughTheTwoTableExport) {
    auto& service = session.Service(0x13210001);
    // The answer only signals success and writes no rows, so any change to the tables would have
    // to come from the model.
    service.Answer<TJzzfDataExportJob>(jm_Jzzf_DataExport, [](TJzzfDataExportJob& job) { job.Data.IsSucceed = true; });
    AddHead(10, kOwn, "2025", "01", "Y");
    ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn).OpResult);
    session.User().ExpectHint("没有年终结余数据，不能上报");
    // The missing balance rows are noticed before the export, and this refusal still holds on the
    // export road.
    EXPECT_FALSE(Send(TModelOpType::motShB, kOwn, false).OpResult);
    // The figures agree, 100 - 90 = 10 on both sides, so the balance check lets the report
    // through.
    AddBalance(1, kOwn, "11", "10", 0, 100, 90);
    AddFinance(kOwn, 100, 90, 10);
    session.User().ExpectHint("数据上报成功。");
    EXPECT_TRUE(Send(TModelOpType::motShB, kOwn, false).OpResult);
    session.User().Verify();
    const auto& job = service.LastSent<TJzzfDataExportJob>(jm_Jzzf_DataExport);
    // Stops the test on a wrong count, since both entries are indexed below.
    ASSERT_EQ(job.Data.Tables.size(), 2u);
    const std::string g = Hex(kOwn);
    EXPECT_EQ(job.Data.Tables[0].TableName, "JZZF_NZJYZT");
    // The heads of the unit and of its direct subordinates travel together, limited to the year.
    EXPECT_EQ(job.Data.Tables[0].Condition,
              " ND='2025' and DWBH in (Select Orgguid from Sys_OrgUnit Where OrgParent='" + g + "' or Orgguid='" + g +
                  "')");
    // The reported state goes out with the exported heads as an update expression; the balance
    // rows carry none.
    EXPECT_EQ(job.Data.Tables[0].UpdateExpr, " JYZT_DM='03'");
    EXPECT_EQ(job.Data.Tables[1].TableName, "JZZF_QVNZJY");
    // Balance rows are picked through the numbers of the heads chosen above, so both tables cover
    // the same units and year.
    EXPECT_EQ(job.Data.Tables[1].Condition,
              " JYZTBH in (Select JYZTBH from Jzzf_NZJYZT Where ND='2025' and DWBH in (Select Orgguid from "
              "Sys_OrgUnit Where OrgParent='" + g + "' or Orgguid='" + g + "'))");
    EXPECT_EQ(job.Data.Tables[1].UpdateExpr, "");
    // The bill itself is not saved by the model on this road.
    EXPECT_EQ(Stored("select JYZT_DM from JZZF_NZJYZT where RwID = 10"), "01");
}

// The text of the failed job reaches the user unchanged, and the report answers false.
TEST_F(YearEndExportTest, AFailedExportShowsTheServiceMessage) {
    session.Service(0x13210001).Fail<TJzzfDataExportJob>(jm_Jzzf_DataExport, "上级系统不可用。");
    AddHead(10, kOwn, "2025", "01", "Y");
    AddBalance(1, kOwn, "11", "10", 0, 100, 90);
    AddFinance(kOwn, 100, 90, 10);
    ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn).OpResult);
    session.User().ExpectHint("上级系统不可用。");
    EXPECT_FALSE(Send(TModelOpType::motShB, kOwn, false).OpResult);
    session.User().Verify();
}

// ---- the balance check on the embedded engine ------------------------------------------------------

TEST_F(YearEndTest, BalanceCheckJoinsTheFinanceRowsToTheUnitsOwnRows) {
    // Two payment ways for one unit: direct payment, which has finance figures, and authorized
    // payment, which has none.
    AddBalance(1, kOwn, "11", "10", 5, 100, 90);
    AddBalance(2, kOwn, "11", "20", 0, 30, 30);
    AddFinance(kOwn, 100, 92, 13);
    AddFinance(kSub, 100, 92, 13);  // finance rows alone give nothing
    // The SQL is run directly, with no bill loaded and no head row in place.
    auto rs = session.Context().OpenRecordSet(NZJYBalanceCheckSQL("2025", Hex(kOwn)));
    // One row for each payment way of the unit; the finance row of kSub adds none.
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->First();
    EXPECT_EQ(rs->FieldByName("ZFFSMC").AsString(), "财政直接支付");
    EXPECT_EQ(rs->FieldByName("ZCLXMC").AsString(), "基本支出");
    // Last year's balance plus approved plans less payments: 5 + 100 - 90.
    EXPECT_DOUBLE_EQ(rs->FieldByName("QVJYJE").AsFloat(), 15);
    // Both rows fit the finance plan less the unit's own approved plans: 100 - 100 = 0 here and 0
    // - 30 = -30 for the authorized payment below.
    EXPECT_DOUBLE_EQ(rs->FieldByName("CZSNJYJE").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(rs->FieldByName("CZBNSQED").AsFloat(), 100);
    // Differences are finance figure less unit figure: 0 - 5 = -5 for last year, 92 - 90 = 2 for
    // payments and 13 - 15 = -2 for the balance.
    EXPECT_DOUBLE_EQ(rs->FieldByName("SNJYCY").AsFloat(), -5);
    EXPECT_DOUBLE_EQ(rs->FieldByName("BNSQCY").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(rs->FieldByName("SJZFCY").AsFloat(), 2);
    EXPECT_DOUBLE_EQ(rs->FieldByName("JYCY").AsFloat(), -2);
    rs->Next();  // authorized payment: no finance figures, missing counts as 0
    EXPECT_EQ(rs->FieldByName("ZFFSDM").AsString(), "20");
    EXPECT_DOUBLE_EQ(rs->FieldByName("CZSNJYJE").AsFloat(), -30);
    EXPECT_DOUBLE_EQ(rs->FieldByName("BNSQCY").AsFloat(), 0);
    // The year's amount equals the unit's own plans of 30 although finance has none, which is why
    // its difference is 0.
    EXPECT_DOUBLE_EQ(rs->FieldByName("CZBNSQED").AsFloat(), 30);
    // This unit has a finance row but no balance row, so the result is empty.
    EXPECT_EQ(session.Context().OpenRecordSet(platform::testing::CheckedSql(NZJYBalanceCheckSQL("2025", Hex(kSub))))->RecordCount(), 0);
    // Outside text is quoted.
    EXPECT_EQ(session.Context().OpenRecordSet(platform::testing::CheckedSql(NZJYBalanceCheckSQL("2025", "x' or '1'='1")))->RecordCount(), 0);
}

// Of three plans only P1 counts: P2 drops out by its type 99 and P3 by its state 04. Each carries
// 40, so letting one more in would show as 80.
TEST_F(YearEndTest, ReceivedAmountOfTheCurrentRowFromApprovedPlans) {
    Exec("insert into JZZF_YKJHZY (JHZYBH, SBLX_DM, JHZT_DM, ZJXZ_DM) values ('P1', '01', '05', '11')");
    Exec("insert into JZZF_YKJHZY (JHZYBH, SBLX_DM, JHZT_DM, ZJXZ_DM) values ('P2', '99', '05', '11')");
    Exec("insert into JZZF_YKJHZY (JHZYBH, SBLX_DM, JHZT_DM, ZJXZ_DM) values ('P3', '01', '04', '11')");
    for (const char* p : {"P1", "P2", "P3"})
        Exec(std::string("insert into JZZF_XVYKJH (JHZYBH, ND, YSZBBH, ZFFS_DM, DWBH, KZJE) values ('") + p +
             "', '2025', 'ZB1', '10', '" + Hex(kOwn) + "', 40)");
    AddHead(10, kOwn, "2025", "01", "Y");
    Exec("insert into JZZF_QVNZJY (RwID, MstrID, ND, YSZBBH, ZFFS_DM, DWBH) values (1, 10, '2025', 'ZB1', '10', '" +
         Hex(kOwn) + "')");
    // No plan refers to ZB2, so this row tests the result when nothing matches.
    Exec("insert into JZZF_QVNZJY (RwID, MstrID, ND, YSZBBH, ZFFS_DM, DWBH) values (2, 10, '2025', 'ZB2', '10', '" +
         Hex(kOwn) + "')");
    ASSERT_TRUE(Send(TModelOpType::motQuery, kOwn).OpResult);
    ASSERT_EQ(model->FunctionSets().size(), 1u);
    TFunctions& set = *model->FunctionSets()[0];
    // The declaration takes no arguments; the function works out its row from the model's current
    // detail position.
    EXPECT_EQ(set.Declarations(), std::vector<std::string>{"function NZJY_GetDWDNDZED(): Double"});
    auto& d = model->GetDetailCtrlColumnSets();
    Variant result;
    // The detail row has to be chosen before each call, as the function answers for the current
    // one.
    d.LocateIndex(0);
    (*set.Find("NZJY_GetDWDNDZED"))(*model, {}, result);
    EXPECT_DOUBLE_EQ(result.AsDouble(), 40);
    d.LocateIndex(1);
    (*set.Find("NZJY_GetDWDNDZED"))(*model, {}, result);
    // The variant still held 40 from the first call, so 0 shows that the function writes a result
    // even when no plan is found.
    EXPECT_DOUBLE_EQ(result.AsDouble(), 0);
}

}  // namespace

}  // namespace test_nzjymodel
