// Auditing bills by rule tables, saving a matching run, the template
// console's jobs and the voucher service's reference answer.
// Table 0x7D500 and class IDs 0x7D51xxxx belong to these tests.

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/ledgerops/audit.h"
#include "platform/ledgerops/createpz.h"
#include "platform/remote/request.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/testkit.h"

namespace test_audit {

using namespace platform;

namespace {

// Address of the fake service; requests must be sent to this same number to reach the handlers set
// below.
constexpr uint32_t kService = 0x7D5F0001;

constexpr TQELTableLabelData kSave = {"T_CavSave", "核销保存", 0x7D500, 0, 0, 0x7D510001, 0, tkBill, 4, 0};
constexpr TQELColumnLabelData kSaveColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, dtInteger, 0x1b, {}},
    {"Balance", "余额", "0", "", 0, 0, 0, 40, 0, 2, 0, dtCurrency, 0x10, {}},
    {"BaseBalance", "本位币余额", "0", "", 0, 0, 0, 41, 0, 2, 0, dtCurrency, 0x10, {}},
    {"Rate", "汇率", "1", "", 0, 0, 0, 42, 0, 6, 0, dtFloat, 0x10, {}},
    {"VirBalance", "虚余额", "0", "", 0, 0, 0, 43, 0, 2, 0, dtCurrency, 0x10, {}},
    {"CAVLabel", "核销标志", "0", "", 0, 0, 0, 44, 0, 0, 0, dtInteger, 0x10, {}},
};
constexpr TQELTableDef kTables[] = {{&kSave, kSaveColumns}};

// An audit type carries the bill type in its upper 16 bits and a number within that type in the
// lower ones, so this one belongs to bill type 56.
constexpr TAuditType kAuditPayable = (56 << 16) | 1;

// Gives each test a new in-memory database, a fake service and one audit rule. Audit() sends bills
// through a real request, the service hands the job to AnswerAuditBillJob, and the tests compare
// the answer with the rows left in T_Pay.
class AuditTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration, so the table catalogue is filled before
    // the database opens. Of the three bills, 1 meets both audit conditions, 2 has no CreditKmID
    // and 3 no CostKMID.
    AuditTest() : registrar_(kTables, 1, 0), db_(TSqlDatabase::Open(":memory:")), service_(kService) {
        db_->ExecScript(
            "create table T_Pay (RwID INTEGER PRIMARY KEY, CreditKmID INTEGER, CostKMID INTEGER, IsCreatePz INTEGER, "
            "IsAudit INTEGER DEFAULT 0, AuditDate REAL, Auditor TEXT DEFAULT '');"
            "insert into T_Pay (RwID, CreditKmID, CostKMID, IsCreatePz) values (1, 5, 6, 0), (2, 0, 6, 0), (3, 5, 0, 0);");
        // The rule names the table, the three columns to write, the conditions for auditing and
        // those for undoing. Each condition states what must hold, and its text is the refusal
        // given when it does not.
        rules_[kAuditPayable] = {"T_Pay",
                                 {"IsAudit", "AuditDate", "Auditor"},
                                 {{"CreditKmID>0", "应付科目不能为空"}, {"CostKMID>0", "中间科目不能为空"}},
                                 {{"IsCreatePz=0", "单据已经生成凭证"}}};
        // The handler reads rules_ when a job arrives, not now, so a test can still change a rule
        // after the fixture is built.
        service_.Answer<TAuditBillJob>(abmAudit, [this](TAuditBillJob& job) { AnswerAuditBillJob(job, *db_, rules_); });
    }

    // Sends the bills; answers the job as the client sees it afterwards.
    std::vector<std::pair<bool, std::string>> Audit(std::vector<int32_t> ids, int direction, TAuditType type = kAuditPayable) {
        IQELRequest request(kService);
        auto& job = request.Add<TAuditBillJob>(abmAudit);
        for (int32_t id : ids) {
            auto& s = job.Add<TBillSymbolForAudit>();
            s.Data.RowID = id;
            s.Data.BillType = 56;
            s.AuditType = type;
            s.Operation = {"张三", 46100, direction};
        }
        request.Execute();
        std::vector<std::pair<bool, std::string>> out;
        // The results are copied out because the job was added to the local request and is not to
        // be used after it ends.
        for (int i = 0; i < job.Count(); ++i)
            out.push_back({job.ItemAs<TBillSymbolForAudit>(i).Data.Cancel, job.ItemAs<TBillSymbolForAudit>(i).Data.Text});
        refused_ = job.Data.Refused;
        return out;
    }

    TTableCatalogueRegistrar registrar_;
    std::shared_ptr<TSqlDatabase> db_;
    TFakeService service_;
    std::map<TAuditType, TAuditRule> rules_;
    int refused_ = 0;
};

}  // namespace

// Bill 9 does not exist and is refused like the failing ones, which makes three refusals out of
// four. A refusal does not stop the other bills: bill 1 is still written, and the sum of 1 shows
// that it is the only one.
TEST_F(AuditTest, AuditChecksConditionsInOrderAndWritesOnlyPassingBills) {
    const auto answer = Audit({1, 2, 3, 9}, odForward);
    ASSERT_EQ(answer.size(), 4u);
    EXPECT_EQ(answer[0], std::make_pair(false, std::string()));
    EXPECT_EQ(answer[1], std::make_pair(true, std::string("应付科目不能为空")));
    EXPECT_EQ(answer[2], std::make_pair(true, std::string("中间科目不能为空")));
    EXPECT_EQ(answer[3], std::make_pair(true, std::string("单据不存在")));
    EXPECT_EQ(refused_, 3);
    EXPECT_EQ(db_->QueryValue("select IsAudit from T_Pay where RwID = 1").AsInteger(), 1);
    EXPECT_EQ(db_->QueryValue("select Auditor from T_Pay where RwID = 1").AsString(), "张三");
    EXPECT_DOUBLE_EQ(db_->QueryValue("select AuditDate from T_Pay where RwID = 1").AsDateTime(), 46100);
    EXPECT_EQ(db_->QueryValue("select sum(IsAudit) from T_Pay").AsInteger(), 1);
}

TEST_F(AuditTest, UndoUsesItsOwnConditionsAndClearsTheColumns) {
    Audit({1}, odForward);
    // Bill 3 could not pass the audit, as its CostKMID is 0, so its audited state and voucher flag
    // are set directly.
    db_->Execute("update T_Pay set IsAudit = 1, IsCreatePz = 1 where RwID = 3");
    const auto answer = Audit({1, 3}, odBackward);
    EXPECT_FALSE(answer[0].first);
    EXPECT_EQ(answer[1], std::make_pair(true, std::string("单据已经生成凭证")));
    EXPECT_EQ(db_->QueryValue("select IsAudit from T_Pay where RwID = 1").AsInteger(), 0);
    // Undoing sets the date to null but the auditor to an empty string, and bill 3 keeps its flag
    // because it was refused.
    EXPECT_TRUE(db_->QueryValue("select AuditDate from T_Pay where RwID = 1").IsNull());
    EXPECT_EQ(db_->QueryValue("select Auditor from T_Pay where RwID = 1").AsString(), "");
    EXPECT_EQ(db_->QueryValue("select IsAudit from T_Pay where RwID = 3").AsInteger(), 1);
}

// Two different failures: a type without a rule refuses the single bill and the job goes on, while
// a column name that is no plain identifier makes the whole job throw. The row count and the sum
// afterwards show that none of the text reached the database as SQL.
TEST_F(AuditTest, UnknownAuditTypeIsRefusedAndABadRuleNameFailsTheJobWritingNothing) {
    EXPECT_EQ(Audit({1}, odForward, (57 << 16) | 1)[0], std::make_pair(true, std::string("审核类型无效")));
    // The lower half at its largest value, 0xFFFF, must not spill into the bill type.
    EXPECT_EQ(GetBillTypeOfAuditType((57 << 16) | 0xFFFF), 57);
    rules_[kAuditPayable].Fields.Auditor = "Auditor; drop table T_Pay";
    EXPECT_THROW(Audit({1}, odForward), EQELException);
    EXPECT_EQ(db_->QueryValue("select count(*) from T_Pay").AsInteger(), 3);
    EXPECT_EQ(db_->QueryValue("select sum(IsAudit) from T_Pay").AsInteger(), 0);
}

// Takes three rows through loading, collating, executing and saving. The 100 is used up by 30 and
// 50, which leaves 20 on the principal and 0 on both subordinates.
TEST_F(AuditTest, MatchingRunSavesOnlyChangedItemsBalancesAndLabel) {
    db_->Execute("insert into T_CavSave (RwID, Balance, BaseBalance, Rate, VirBalance) values (1, 100, 100, 1, 100), "
                 "(2, 30, 30, 1, 30), (3, 50, 50, 1, 50)");
    TQELCollection rows;
    const auto& label = TableLabelByID(0x7D500);
    label.LoadCacheItems(*db_->Query(BuildSelectAllSql(label, "A", "") + " order by A.RwID"), rows);
    TCAVDataAccess access;
    // The first row becomes the principal of type 56, the others subordinates of type 57. RowID is
    // simply i + 1, which is right only because the rows were loaded in RwID order.
    for (int i = 0; i < 3; ++i) {
        TCAVData& d = access.NewCAVData();
        // The data is bound to the cache item by pointer, so rows has to outlive access; declaring
        // it first ensures that.
        d.BindData(&rows.ItemAs<TK8CacheItem>(i), 40, 41, 42);
        d.BillType = i == 0 ? 56 : 57;
        d.RowID = i + 1;
        (i == 0 ? access.GetPrincipalList() : access.GetSubordinateList()).Add(&d);
    }
    TCAVCollator collator;
    collator.Collate(access);
    TCAVExecutor().Execute(collator.Groups()[0], nullptr);  // 100 against 30 and 50: all changed

    access.GetSubordinateList().Items()[1]->Changed = false;  // pretend the second receipt is unchanged
    // An empty name means that the value is not saved for this bill type. Type 57 names no
    // VirBalance, so row 2 keeps 30 there while its Balance falls to 0; type 56 names it, and row
    // 1 gets 20 in both.
    const std::map<int32_t, TBillCAVFieldInformation> fields = {
        {56, {"", "", "", "Balance", "Balance", "VirBalance", "", "CAVLabel"}},
        {57, {"", "", "", "Balance", "", "", "", "CAVLabel"}}};
    service_.Answer<TCAVResultJob>(cavrSave, [&](TCAVResultJob& job) { AnswerCAVResultJob(job, *db_, fields); });
    // The answer counts the items saved: the principal and the first receipt, without the one
    // marked unchanged.
    EXPECT_EQ(SaveCAVResult(kService, access.GetPrincipalList(), access.GetSubordinateList()), 2);
    EXPECT_EQ(db_->QueryValue("select Balance from T_CavSave where RwID = 1").AsCurrency(), StrToCurr("20"));
    EXPECT_EQ(db_->QueryValue("select VirBalance from T_CavSave where RwID = 1").AsCurrency(), StrToCurr("20"));
    EXPECT_EQ(db_->QueryValue("select Balance from T_CavSave where RwID = 2").AsCurrency(), StrToCurr("0"));
    EXPECT_EQ(db_->QueryValue("select VirBalance from T_CavSave where RwID = 2").AsCurrency(), StrToCurr("30"));
    EXPECT_EQ(db_->QueryValue("select Balance from T_CavSave where RwID = 3").AsCurrency(), StrToCurr("50"));
    // The inner query sorts first, so that the labels are joined in row order.
    EXPECT_EQ(db_->QueryValue("select group_concat(CAVLabel) from (select CAVLabel from T_CavSave order by RwID)").AsString(),
              "1,1,0");

    // A bill type without fields fails the whole save.
    access.GetSubordinateList().Items()[1]->Changed = true;
    access.GetSubordinateList().Items()[1]->BillType = 99;
    // The labels are cleared so that any write by the failing save would show. The sum must stay
    // 0, although the other two items have valid types.
    db_->Execute("update T_CavSave set CAVLabel = 0");
    EXPECT_THROW(SaveCAVResult(kService, access.GetPrincipalList(), access.GetSubordinateList()), EQELException);
    EXPECT_EQ(db_->QueryValue("select sum(CAVLabel) from T_CavSave").AsInteger(), 0);
}

// The reference answer numbers vouchers from a counter, so the IDs tell how many were made: two
// bills take 500 and 501, and the merged run takes the single number 502 for both.
TEST(VoucherServiceReference, CreationSetsTheFlagAndRemovalClearsIt) {
    TFakeService voucher(VoucherServiceID);
    int32_t next = 500;
    voucher.AnswerAll<TCreatePzJob>([&](TCreatePzJob& job) { AnswerCreatePzJob(job, next); });
    TBillSymbolList symbols;
    symbols.AddSymbol(0x7D5F0001, 56, 1);
    symbols.AddSymbol(0x7D5F0001, 56, 2);
    TCreatePzCtrl2 ctrl;
    ASSERT_TRUE(ctrl.CreatePz(symbols, true, false, false, false));
    ASSERT_EQ(ctrl.AnsweredSymbols().Count(), 2);
    EXPECT_TRUE(ctrl.AnsweredSymbols().Items(0).Data.IsCreatePz);
    EXPECT_EQ(ctrl.AnsweredSymbols().Items(0).Data.PzID, 500);
    EXPECT_EQ(ctrl.AnsweredSymbols().Items(1).Data.PzID, 501);
    ctrl.SmplCrtandMreVchr(symbols, nullptr);  // merged: one voucher for both
    EXPECT_EQ(ctrl.AnsweredSymbols().Items(0).Data.PzID, 502);
    EXPECT_EQ(ctrl.AnsweredSymbols().Items(1).Data.PzID, 502);
    // The controller's own answered list is passed back in, and afterwards holds the bills with
    // the flag cleared and the voucher ID 0.
    ASSERT_TRUE(ctrl.UnCreatePz(ctrl.AnsweredSymbols()));
    EXPECT_FALSE(ctrl.AnsweredSymbols().Items(0).Data.IsCreatePz);
    EXPECT_EQ(ctrl.AnsweredSymbols().Items(1).Data.PzID, 0);
}

// Both functions append to the vector they are given, so it is cleared between the parts to let
// the indexes count from 0.
TEST(TemplateConsole, TemplateAndAccountGroupThingsComeFromTheVoucherService) {
    TFakeService voucher(VoucherServiceID);
    voucher.Answer<TPzTemplateJob>(ptmList, [](TPzTemplateJob& job) {
        EXPECT_EQ(job.Data.Value, -1);
        // For any other object or service the job goes back empty, so the call for object 57 adds
        // nothing and the size stays 2.
        if (job.Data.ObjectID != 56 || job.Data.Service != 0x12310001) return;
        job.Add<TPzTemplate>().Data = {56, 7, "应付确认"};
        job.Add<TPzTemplate>().Data = {56, 9, "应付冲销"};
    });
    std::vector<TThingRecord> things;
    TCreatePzRegister reg;
    reg.ProviderClass = 0x7D510009;
    AddPzTemplateThings(things, 56, 0x12310001, reg);
    AddPzTemplateThings(things, 57, 0x12310001, reg);
    ASSERT_EQ(things.size(), 2u);
    EXPECT_EQ(things[1].Caption, "应付冲销");
    EXPECT_EQ(things[1].TemplateID, 9);
    EXPECT_EQ(things[1].ManagerID, 0x805);
    // The caller's register is carried over into the thing, so its provider class can be read
    // there.
    EXPECT_EQ(things[1].Register.ProviderClass, 0x7D510009);

    things.clear();
    voucher.Answer<TKmGroupJob>(kgmList, [](TKmGroupJob&) {});
    AddKmGroupThings(things);
    // Without any account group there are still four things: three that do not depend on the
    // answer and a placeholder at index 3, which cannot be run.
    ASSERT_EQ(things.size(), 4u);
    EXPECT_EQ(things[3].Caption, "[没有科目组]");
    EXPECT_EQ(things[3].Runnable, 0);
    things.clear();
    // With one group in the answer the count is again four, because the group takes the
    // placeholder's position. It carries the group's ID and can be run.
    voucher.Answer<TKmGroupJob>(kgmList, [](TKmGroupJob& job) { job.Add<TKmGroup>().Data = {3, "往来科目"}; });
    AddKmGroupThings(things);
    ASSERT_EQ(things.size(), 4u);
    EXPECT_EQ(things[3].Caption, "往来科目");
    EXPECT_EQ(things[3].ObjectID, 3);
    EXPECT_EQ(things[3].ManagerID, 0x804);
    EXPECT_EQ(things[3].Runnable, 1);
}

}  // namespace test_audit
