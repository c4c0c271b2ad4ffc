// The payment plan by supplier: loading, the edit rule, the check, saving
// (a failed save leaves the edits unsaved), the detail hand-over, and the
// payment bills generated from the plan: default accounts, the discount,
// suppliers without payables bills, the progress bar, and the stop at a
// refused bill.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "K8_Frame_Payable_PaymentPlan.h"
#include "K8_Frame_Payable_ZPaymentPlan.h"
#include "K8_Frame_Payable_ZPaymentPlanFindCon.h"
#include "K8_Util_Payable_Interface.h"
#include "K8_Util_PayablePaymentBusinessModel.h"
#include "K8_Util_Payable_PlanGrid.h"
#include "PybClientFixture.h"
#include "platform/billdesign/billview.h"
#include "platform/local/basedatapicker.h"
#include "platform/local/billstoreservice.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/printdoc.h"

namespace test_ZPaymentPlan {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;
using payables_jobs::jm_pfp_ZFind;
using payables_jobs::jm_psp_ZSave;
using payables_jobs::TFindYFdForCreaeFkdInfo;
using payables_jobs::TPaymentPlanFindJob;
using payables_jobs::TPaymentPlanZSaveJob;
using platform::Variant;

// One supplier as the find job answers it. Open is the unpaid amount and Plan the amount planned
// so far; AnswerSuppliers derives the other columns from these two.
struct TSupplierRow {
    int32_t ID;
    double Open;
    double Plan;
};

// A payables bill of a supplier as the call for a new payment bill answers it.
struct TOpenBill {
    int32_t RwID;
    double Open, Plan, All;
    // Rows written with four values keep the payables account 11. Tests give a fifth value to put
    // the bill on another account, or 0 for none.
    int32_t KmID = 11;
};

// Set-up for the plan by supplier. The constructor seeds base data, saves a payment bill format
// and fills the condition; a test then scripts the answers, calls Open and works on the screen.
// Generated bills land in YF_Fk1 (heads) and YF_Fk2 (lines) of the session's database, where the
// tests count and read them.
class PybZPaymentPlanTest : public ::testing::Test {
protected:
    PybZPaymentPlanTest() {
        // Supplier 3 has a discount rate of 2 and supplier 4 has none, and only the second
        // settlement mode is a default. The bill tests depend on these differences.
        f.session.Database()->ExecScript(
            "insert into JC_GYS (RwID, StdCode, StdName, LEVEL, DiscountRate) values (3, '01', '甲供应商', -1, 2),"
            " (4, '02', '乙供应商', -1, 0);"
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1);"
            "insert into JC_JSFS (RwID, StdCode, StdName, LEVEL, IsDefault) values (1, '01', '现金', -1, 0),"
            " (2, '02', '转账', -1, 1);");
        // Comes after the inserts because SetAccounts also resets the base data.
        SetAccounts(true, true);
        f.Module().SetSvcNewStatus(true);
        // The payment bill format.
        platform::TBillFormat format;
        format.StdCode = "fkd";
        format.BillName = "付款单";
        format.ModelClassID = payables_models::TAPPaymentBusinessModel::K8ClassID;
        format.ModelID = payables_models::TAPPaymentBusinessModel::K8ModelID;
        // Used only to ask the model for its own table ids and relation, so the format agrees with
        // the model without repeating the values here.
        payables_models::TAPPaymentBusinessModel probe;
        // DefDefTable needs a third output; its value is not used afterwards.
        uint32_t assist = 0;
        probe.DefDefTable(format.MasterTableID, format.DetialTableID, assist);
        probe.DefDefTableRelation(format.TableRelation);
        format.SvcID = PayablesServiceID;
        platform::SaveBillFormat(format);
        // The period sent with the jobs follows from this date: 20 June 2025 gives year 2025 and
        // period 6.
        atom.Condition.Data.KmID = 11;
        atom.Condition.Data.Date = platform::EncodeDate(2025, 6, 20);
    }
    // The screens were given the address of atom, so they are closed before the members are
    // destroyed.
    ~PybZPaymentPlanTest() override { platform::GetFrameMgr().CloseAll(); }

    // The payables account, and the default discount and payment accounts when asked.
    void SetAccounts(bool discount, bool payment) {
        // Clears the table first so that a test can call this again with other flags. Accounts 22
        // and 31 are inserted either way and only their IsDefault changes, so the tests cover a
        // missing default, not a missing account.
        f.session.Database()->ExecScript("delete from JC_KM;");
        f.session.Database()->ExecScript(
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT, IsDefault, KMLB) values"
            " (11, '2202', '应付账款', -1, 59, 0, 0), (22, '6603', '现金折扣', -1, 49, " +
            std::string(discount ? "1" : "0") + ", 0), (31, '1002', '银行存款', -1, 506, " +
            std::string(payment ? "1" : "0") + ", 13);");
        // A test may switch the accounts after the constructor has run, so the base data is reset
        // after each rewrite.
        for (uint32_t t : {0x10205u, 0x10217u, 0x10201u}) f.session.Context().ResetBaseData(t);
    }
    void AnswerSuppliers(std::vector<TSupplierRow> rows) {
        // The rows are captured by value because the handler runs later, at each load. Every
        // supplier gets 10 already paid on top of the open amount: {4, 50, 30} answers 60 payable,
        // 10 paid, 50 open, 30 planned and a balance of 20. Codes and names are built from the id
        // and not read from JC_GYS.
        f.pyb.Answer<TPaymentPlanFindJob>(jm_pfp_ZFind, [rows](TPaymentPlanFindJob& job) {
            auto& rs = job.AddRecordSet();
            rs.AddField("GysID", platform::dtInteger);
            for (const char* name : {"GysCode", "GysName"}) rs.AddField(name, platform::dtString);
            for (const char* name : {"YingFuM", "YiFuM", "WFM", "PFM", "PFYM"}) rs.AddField(name, platform::dtFloat);
            for (const TSupplierRow& r : rows)
                rs.AppendRow({Variant(int64_t(r.ID)), Variant("0" + std::to_string(r.ID)),
                              Variant("供应商" + std::to_string(r.ID)), Variant(r.Open + 10), Variant(10.0),
                              Variant(r.Open), Variant(r.Plan), Variant(r.Open - r.Plan)});
        });
    }
    void AnswerOpenBills(std::map<int32_t, std::vector<TOpenBill>> bills) {
        f.pyb.AnswerCall<TFindYFdForCreaeFkdInfo>(
            [bills](TFindYFdForCreaeFkdInfo& rec, platform::TQELSimpleCallContext& call) {
                // The fields are added before the supplier is looked up, so one without bills
                // still gets a proper but empty record set.
                auto& rs = call.AddRecordSet();
                rs.AddField("RwId", platform::dtInteger);
                for (const char* name : {"VirYfYe", "PlanFkMoney", "AllYfMoney"}) rs.AddField(name, platform::dtFloat);
                rs.AddField("CreditKmID", platform::dtInteger);
                // rec.Key is the supplier's id. The captured map is const inside the handler,
                // hence find and not the index operator.
                const auto it = bills.find(rec.Key);
                if (it == bills.end()) return;
                for (const TOpenBill& b : it->second)
                    rs.AppendRow({Variant(int64_t(b.RwID)), Variant(b.Open), Variant(b.Plan), Variant(b.All),
                                  Variant(int64_t(b.KmID))});
            });
    }
    // Opens the screen through its condition (OK).
    TZPaymentPlanFrame& Open() {
        // Queued before ShowFrame, because the screen shows this condition while it opens.
        f.User().ExpectModalFrame(0x11c20021, [](platform::TQELClientBaseFrame& c) {
            auto& d = dynamic_cast<TPZPlFdCdiFrame&>(c);
            d.bteKM.SetText("2202");
            d.OkClick();
        });
        // The screen receives the address of atom, which is why atom belongs to the fixture and
        // not to this function.
        auto* frame = platform::GetFrameMgr().ShowFrame(nullptr, nullptr, cls_ZPaymentPlanFrame, &atom);
        f.User().Verify();
        return dynamic_cast<TZPaymentPlanFrame&>(*frame);
    }
    std::vector<std::string> Column(const TZPaymentPlanFrame& d, int col) {
        std::vector<std::string> out;
        // Rows 0 and 1 are headings, so suppliers start at row 2. The totals row lies after
        // LastDataRow and is left out.
        for (int row = 2; row <= d.LastDataRow(); ++row) out.push_back(d.PlanGridView.Cells(col, row));
        return out;
    }
    // Reads one value from any query, so it also serves to fetch a single id.
    int64_t Count(const std::string& sql) { return f.session.Context().OpenValue(sql).AsInt64(); }

    TPybClientFixture f;
    platform::TBaseDataPicker picker;
    // A reference to the service installed in the session of f, so it must be declared after f.
    // Tests use it to make a save fail.
    platform::TK8BillStoreService& store = f.session.Local().Install<platform::TK8BillStoreService>();
    TPaymentPlanConFilterAtom2 atom;
};

TEST_F(PybZPaymentPlanTest, LoadingShowsTheSuppliersAndTheirTotals) {
    AnswerSuppliers({{3, 100, 100.004}, {4, 0, 0}, {5, 80, 30}});
    auto& d = Open();
    const auto& g = d.PlanGridView;
    EXPECT_EQ(d.Caption(), "付款计划");
    EXPECT_EQ(d.lbHeading.Caption(), "应付款计划");
    // Two heading rows, three suppliers and the totals row.
    EXPECT_EQ(g.RowCount(), 6);
    EXPECT_EQ(g.Cells(zpcPFM, 1), "本次计划");
    EXPECT_EQ(Column(d, zpcNo), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column(d, zpcGysCode), (std::vector<std::string>{"03", "04", "05"}));
    // Plan equal to the open amount within a cent: "付清"; nothing open: never.
    EXPECT_EQ(Column(d, zpcIsAll), (std::vector<std::string>{kPlanTick, "", ""}));
    EXPECT_EQ(g.Cells(zpcGysCode, d.TotalRow()), "合  计");
    // 100 + 0 + 80 open, and 100 + 0 + 30 planned in the next check.
    EXPECT_EQ(g.Cells(zpcWFM, d.TotalRow()), "180.00");
    EXPECT_EQ(g.Cells(zpcPFM, d.TotalRow()), "130.00");
    EXPECT_FALSE(g.CanEdit(zpcPFM, d.TotalRow()));
    EXPECT_TRUE(g.CanEdit(zpcPFM, 2));
    // Items count from 0 and grid rows from 2, so item 2 is the supplier in row 4.
    EXPECT_EQ(d.SaveJob().GetPaymentPlanDataItem(2).Key(), 5);
    // The answered 100.004 is held as 100, so the amount itself is rounded and not only its
    // display. The rounding does not count as a change, as the next check shows.
    EXPECT_DOUBLE_EQ(d.SaveJob().GetPaymentPlanDataItem(0).CurrPlanMoney(), 100.0);
    EXPECT_FALSE(d.ContentChanged());
    const auto& sent = f.pyb.LastSent<TPaymentPlanFindJob>(jm_pfp_ZFind);
    EXPECT_EQ(sent.Condition.Data.KmID, 11);
    EXPECT_EQ(sent.Period, 6);
}

TEST_F(PybZPaymentPlanTest, AReloadWithMoreSuppliersLeavesTheirCellsEditable) {
    AnswerSuppliers({{3, 100, 0}});
    auto& d = Open();
    // With one supplier the totals are in row 3. After the reload the same row belongs to supplier
    // 4 and the totals move to row 4, so the read-only state has to move with them.
    EXPECT_FALSE(d.PlanGridView.CanEdit(zpcPFM, 3));  // the totals row
    AnswerSuppliers({{3, 100, 0}, {4, 50, 0}});
    d.RefreshAction.Execute();
    EXPECT_TRUE(d.PlanGridView.CanEdit(zpcPFM, 3));
    EXPECT_TRUE(d.PlanGridView.CanEdit(zpcIsAll, 3));
    EXPECT_FALSE(d.PlanGridView.CanEdit(zpcPFM, 4));
    // Ticking "pay all" fills in the open amount, which shows that the reloaded row follows the
    // edit rule as well.
    d.PlanGridView.UserEditCell(zpcIsAll, 3, kPlanTick);
    EXPECT_EQ(d.PlanGridView.Cells(zpcPFM, 3), "50.00");
}

TEST_F(PybZPaymentPlanTest, CancellingTheConditionClosesTheScreen) {
    f.User().ExpectModalFrame(0x11c20021, [](platform::TQELClientBaseFrame& c) { c.Execute("取消(&C)"); });
    // The result is not kept, since the screen closes itself when the condition is cancelled.
    platform::GetFrameMgr().ShowFrame(nullptr, nullptr, cls_ZPaymentPlanFrame, &atom);
    f.User().Verify();
    EXPECT_TRUE(platform::GetFrameMgr().FrameWindows().empty());
    // The condition is answered before anything is loaded, so a cancel sends no find job.
    EXPECT_EQ(f.pyb.Calls<TPaymentPlanFindJob>(), 0);
}

// One edit of the first supplier row and the texts expected afterwards: its plan, balance and
// tick, and the plan column's total.
struct TZEditCase {
    const char* Name;
    int Col;
    const char* Text;
    std::string Plan, Balance, Tick, Total;
};

TEST_F(PybZPaymentPlanTest, TheEditRuleFollowsPlansAndChecks) {
    const std::string T = kPlanTick;
    // The second supplier always contributes 30 to the total: a plan of 40 out of 100 leaves 60
    // and gives 40 + 30 = 70. Text that is no number counts as 0 in the balance and total but
    // stays in the cell, so that the check on saving can report it.
    const TZEditCase cases[] = {
        {"part of the open amount", zpcPFM, "40", "40.00", "60.00", "", "70.00"},
        {"the whole open amount", zpcPFM, "100", "100.00", "0.00", T, "130.00"},
        {"pay all checked", zpcIsAll, kPlanTick, "100.00", "0.00", T, "130.00"},
        {"no number stays for the check", zpcPFM, "abc", "abc", "100.00", "", "30.00"},
    };
    for (const TZEditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case loads a new screen, so an earlier edit cannot carry over.
        AnswerSuppliers({{3, 100, 0}, {4, 50, 30}});
        auto& d = Open();
        d.PlanGridView.UserEditCell(c.Col, 2, c.Text);
        EXPECT_EQ(d.PlanGridView.Cells(zpcPFM, 2), c.Plan);
        EXPECT_EQ(d.PlanGridView.Cells(zpcPFYM, 2), c.Balance);
        EXPECT_EQ(d.PlanGridView.Cells(zpcIsAll, 2), c.Tick);
        EXPECT_EQ(d.PlanGridView.Cells(zpcPFM, d.TotalRow()), c.Total);
        platform::GetFrameMgr().CloseAll();
    }
}

TEST_F(PybZPaymentPlanTest, SelectAllAndCancelAll) {
    // Supplier 5 has nothing open, so selecting all must leave it at 0.00 without a tick. Supplier
    // 4 starts with a partial plan, which is raised to the full 50.
    AnswerSuppliers({{3, 100, 0}, {4, 50, 30}, {5, 0, 0}});
    auto& d = Open();
    d.SelectAllAction.Execute();
    EXPECT_EQ(Column(d, zpcPFM), (std::vector<std::string>{"100.00", "50.00", "0.00"}));
    EXPECT_EQ(Column(d, zpcIsAll), (std::vector<std::string>{kPlanTick, kPlanTick, ""}));
    EXPECT_EQ(d.PlanGridView.Cells(zpcPFM, d.TotalRow()), "150.00");
    d.CancelAllAction.Execute();
    EXPECT_EQ(Column(d, zpcPFM), (std::vector<std::string>{"0.00", "0.00", "0.00"}));
    // Cancelling also clears the 30 that was loaded with the plan, so the whole 100 + 50 is
    // unplanned again.
    EXPECT_EQ(d.PlanGridView.Cells(zpcPFYM, d.TotalRow()), "150.00");
}

TEST_F(PybZPaymentPlanTest, TheCheckNamesTheRow) {
    // The messages number the suppliers from 1, not the grid rows: the entry in grid row 3 is
    // reported as the second. The amounts open are 100 and 50, so 60 is too much only for the
    // second supplier.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"10", "abc"}, "第2行输入的不是有效金额，请重新录入。"},
        {{"-5", "0"}, "第1行计划金额不能小于0。"},
        {{"10", "60"}, "第2行计划金额不能大于未付金额。"},
    };
    for (const auto& [plans, message] : cases) {
        SCOPED_TRACE(message);
        AnswerSuppliers({{3, 100, 0}, {4, 50, 0}});
        auto& d = Open();
        // Entry i belongs to grid row i + 2, below the two heading rows.
        for (size_t i = 0; i < plans.size(); ++i) d.PlanGridView.UserEditCell(zpcPFM, int(i) + 2, plans[i]);
        f.User().ExpectMessage(message);
        d.SaveAction.Execute();
        f.User().Verify();
        platform::GetFrameMgr().CloseAll();
    }
    // Counted over all the cases: the check stops the save before any job is sent.
    EXPECT_EQ(f.pyb.Calls<TPaymentPlanZSaveJob>(), 0);
}

TEST_F(PybZPaymentPlanTest, SavingSendsThePlanAndClearsTheChanges) {
    AnswerSuppliers({{3, 100, 0}, {4, 50, 30}});
    auto& d = Open();
    d.PlanGridView.UserEditCell(zpcPFM, 2, "60");
    EXPECT_TRUE(d.ContentChanged());
    // With an edit still unsaved, generating bills is refused with this message. The save comes
    // only after that attempt.
    f.User().ExpectMessage("请先保存应付款计划再生成付款单。");
    d.CreateFkdActionItem.Execute();
    d.SaveAction.Execute();
    EXPECT_FALSE(d.ContentChanged());
    const auto& job = f.pyb.LastSent<TPaymentPlanZSaveJob>(jm_psp_ZSave);
    // Both suppliers are sent, including the unchanged one; the Changed flags checked below tell
    // them apart.
    ASSERT_EQ(job.Count(), 2);
    EXPECT_EQ(job.RowCount, 2);
    EXPECT_EQ(job.Year, 2025);
    EXPECT_EQ(job.Period, 6);
    EXPECT_EQ(job.Condition.Data.KmID, 11);
    EXPECT_EQ(job.GetPaymentPlanDataItem(0).Key(), 3);
    EXPECT_DOUBLE_EQ(job.GetPaymentPlanDataItem(0).CurrPlanMoney(), 60);
    EXPECT_TRUE(job.GetPaymentPlanDataItem(0).Changed());
    EXPECT_FALSE(job.GetPaymentPlanDataItem(1).Changed());
    // The sent job still has its flag set while the screen's own job has been cleared, so the two
    // must not be the same object.
    EXPECT_FALSE(d.SaveJob().GetPaymentPlanDataItem(0).Changed());
}

TEST_F(PybZPaymentPlanTest, AFailedSaveLeavesTheEditsUnsaved) {
    AnswerSuppliers({{3, 100, 0}});
    // Supplier 3 has a bill ready to be paid. If the failed save were taken for a good one, a
    // payment bill could follow, and the counts at the end would show it.
    AnswerOpenBills({{3, {{501, 100, 60, 100}}}});
    f.pyb.Fail<TPaymentPlanZSaveJob>(jm_psp_ZSave, "付款计划保存失败。");
    auto& d = Open();
    d.PlanGridView.UserEditCell(zpcPFM, 2, "60");
    // SaveData is called directly so that the exception reaches the test.
    EXPECT_THROW(d.SaveData(), platform::EQELException);
    EXPECT_TRUE(d.ContentChanged());
    // The job keeps the last saved plan of 0 although the cell holds 60, and its flag stays clear.
    // Whether the screen has unsaved edits must therefore be asked of ContentChanged and not of
    // the job's items.
    EXPECT_DOUBLE_EQ(d.SaveJob().GetPaymentPlanDataItem(0).CurrPlanMoney(), 0);
    EXPECT_FALSE(d.SaveJob().GetPaymentPlanDataItem(0).Changed());
    f.User().ExpectMessage("请先保存应付款计划再生成付款单。");
    d.CreateFkdActionItem.Execute();
    EXPECT_EQ(f.pyb.CallCount<TFindYFdForCreaeFkdInfo>(), 0);
    EXPECT_EQ(Count("select count(*) from YF_Fk1"), 0);
}

TEST_F(PybZPaymentPlanTest, TheDetailsSavedTotalBecomesTheSupplierPlan) {
    AnswerSuppliers({{3, 100, 0}, {4, 50, 30}});
    auto& d = Open();
    // ShowDetail works on the focused row. Row 3 is supplier 4, whose plan is 30.
    d.PlanGridView.FocusCell(zpcGysName, 3);
    // Filled by the handler and used there while the detail is open. Afterwards it is only
    // compared with null, because the detail screen may be gone.
    TPaymentPlanConFilterAtom2* handed = nullptr;
    f.User().ExpectModalFrame(cls_PaymentPlanFrame, [&](platform::TQELClientBaseFrame& fr) {
        auto& detail = dynamic_cast<TPaymentPlanFrame&>(fr);
        handed = detail.Atom();
        // The detail starts from the plan of the row, and a save there would hand back its new
        // total in the same field.
        EXPECT_DOUBLE_EQ(handed->Amount, 30);
        EXPECT_EQ(handed->Rule, payables_jobs::pparFIFO);
        handed->Amount = 45;  // as a save of the detail leaves it
        detail.SetModalResult(1);
    });
    f.pyb.Answer<TPaymentPlanFindJob>(payables_jobs::jm_pfp_Find, [](TPaymentPlanFindJob& job) {
        // The row's supplier, the screen's account.
        EXPECT_EQ(job.Condition.Data.GysIDFrom, 4);
        EXPECT_EQ(job.Condition.Data.GysIDTo, 4);
        EXPECT_EQ(job.Condition.Data.KmID, 11);
        auto& rs = job.AddRecordSet();
        // No row is appended, so all the fields can be plain strings here.
        for (const char* name : {"RwID", "ZKFSID", "YwDate", "BillCode", "GysName", "KmName", "Remark", "AllYfMoney",
                                 "YfMoney", "YufMoney", "YufYe", "WfMoney", "ZKFS", "ZKMoney", "JWfMoney", "PlanFkMoney",
                                 "PlanFkYe", "IsPlanFkAll"})
            rs.AddField(name, platform::dtString);
    });
    // Counted before the detail opens and for this message only, since the detail's own load sends
    // the same job class with another message.
    const int finds = f.pyb.Calls<TPaymentPlanFindJob>(jm_pfp_ZFind);
    d.ShowDetail();
    f.User().Verify();
    ASSERT_NE(handed, nullptr);
    // The scripted answer still says 30, so the reload replaces the 45 that the detail handed
    // back.
    EXPECT_DOUBLE_EQ(d.SaveJob().GetPaymentPlanDataItem(1).CurrPlanMoney(), 30);  // as reloaded
    // The list is reloaded afterwards.
    EXPECT_EQ(f.pyb.Calls<TPaymentPlanFindJob>(jm_pfp_ZFind), finds + 1);
}

TEST_F(PybZPaymentPlanTest, PaymentBillsWithAndWithoutTheDiscountAccount) {
    for (const bool discount : {true, false}) {
        SCOPED_TRACE(discount ? "discount account" : "no discount account");
        // Both rounds use one database, so the bills of the first are removed before the second is
        // counted.
        f.session.Database()->ExecScript("delete from YF_Fk1; delete from YF_Fk2;");
        SetAccounts(discount, true);
        AnswerSuppliers({{3, 1500, 1000}, {4, 300, 200}, {5, 50, 0}});
        // The plans on the bills add up to the supplier's plan: 700 + 300 = 1000 for supplier 3.
        // The bill of supplier 4 is on account 12, while the condition names account 11.
        AnswerOpenBills({{3, {{501, 1200, 700, 1200}, {502, 300, 300, 300}}}, {4, {{503, 300, 200, 300, 12}}}});
        auto& d = Open();
        const int finds = f.pyb.Calls<TPaymentPlanFindJob>(jm_pfp_ZFind);
        d.CreateFkdActionItem.Execute();
        EXPECT_EQ(d.LastProgressMax(), 0);
        // Supplier 5 has no plan, so its bills are not asked for.
        EXPECT_EQ(f.pyb.CallCount<TFindYFdForCreaeFkdInfo>(), 2);
        const auto calls = f.pyb.SentCalls<TFindYFdForCreaeFkdInfo>();
        EXPECT_EQ(calls[0].Key, 3);
        EXPECT_EQ(calls[0].KmID, 11);
        EXPECT_EQ(calls[0].Year, 2025);
        EXPECT_EQ(calls[0].CutOffDate, platform::EncodeDate(2025, 6, 20));
        EXPECT_EQ(Count("select count(*) from YF_Fk1"), 2);
        // Supplier 3 has a discount rate of 2.
        auto head = f.session.Context().OpenRecordSet(
            "select AllFkMoney, DisMoney, FkMoney, FkKmID, Km3ID, BalanceTypeID, DebitKmID, CurrencyID, Remark,"
            " Operator, GysID, BillDate from YF_Fk1 order by GysID");
        ASSERT_EQ(head->RecordCount(), 2);
        head->First();
        EXPECT_DOUBLE_EQ(head->FieldByName("AllFkMoney").AsFloat(), 1000);
        // 2 percent of 1000 is 20, leaving 980 to pay. Without a default discount account the rate
        // is ignored, the full 1000 is paid and Km3ID stays 0.
        EXPECT_DOUBLE_EQ(head->FieldByName("DisMoney").AsFloat(), discount ? 20 : 0);
        EXPECT_DOUBLE_EQ(head->FieldByName("FkMoney").AsFloat(), discount ? 980 : 1000);
        EXPECT_EQ(head->FieldByName("Km3ID").AsInteger(), discount ? 22 : 0);
        EXPECT_EQ(head->FieldByName("FkKmID").AsInteger(), 31);
        EXPECT_EQ(head->FieldByName("BalanceTypeID").AsInteger(), 2);  // a bank account: the default mode
        EXPECT_EQ(head->FieldByName("DebitKmID").AsInteger(), 11);
        EXPECT_EQ(head->FieldByName("CurrencyID").AsInteger(), 1);
        EXPECT_EQ(head->FieldByName("Remark").AsString(), "根据应付款计划自动生成的付款单。");
        EXPECT_EQ(head->FieldByName("Operator").AsString(), "admin");
        // The query is ordered by GysID, so the second head is the one of supplier 4. Its rate is
        // 0, so it pays the full 200 in both rounds.
        head->Next();
        EXPECT_EQ(head->FieldByName("GysID").AsInteger(), 4);
        EXPECT_DOUBLE_EQ(head->FieldByName("FkMoney").AsFloat(), 200);
        // Taken from the payables bill (12), not from the account in the condition (11).
        EXPECT_EQ(head->FieldByName("DebitKmID").AsInteger(), 12);
        // One line per payables bill: 501 and 502 for supplier 3, and 503 for supplier 4.
        EXPECT_EQ(Count("select count(*) from YF_Fk2"), 3);
        auto rows = f.session.Context().OpenRecordSet(
            "select YfRwID, YfYe, ZFKMoney, FkMoney, SrcMoney from YF_Fk2 order by YfRwID");
        rows->First();
        EXPECT_EQ(rows->FieldByName("YfRwID").AsInteger(), 501);
        EXPECT_DOUBLE_EQ(rows->FieldByName("YfYe").AsFloat(), 1200);
        EXPECT_DOUBLE_EQ(rows->FieldByName("ZFKMoney").AsFloat(), 700);
        // The line carries the full planned 700 in both rounds; the discount shows only in the
        // head.
        EXPECT_DOUBLE_EQ(rows->FieldByName("FkMoney").AsFloat(), 700);
        EXPECT_DOUBLE_EQ(rows->FieldByName("SrcMoney").AsFloat(), 1200);
        // The list is reloaded at the end.
        EXPECT_EQ(f.pyb.Calls<TPaymentPlanFindJob>(jm_pfp_ZFind), finds + 1);
        // Without this the second round would count four calls, not two, and calls[0] would be
        // from the first round.
        f.pyb.ClearCalls();
        platform::GetFrameMgr().CloseAll();
    }
}

TEST_F(PybZPaymentPlanTest, ASupplierWithoutPayablesBillsGetsNoBill) {
    // Supplier 3 is missing from the open bills below, so its call is answered with an empty
    // record set. It is passed over without a message and supplier 4 still gets its bill, unlike a
    // refused bill, which stops the run.
    AnswerSuppliers({{3, 100, 100}, {4, 50, 50}});
    AnswerOpenBills({{4, {{503, 50, 50, 50}}}});
    auto& d = Open();
    d.CreateFkdActionItem.Execute();
    EXPECT_EQ(Count("select count(*) from YF_Fk1"), 1);
    EXPECT_EQ(Count("select GysID from YF_Fk1"), 4);
}

TEST_F(PybZPaymentPlanTest, NoPositivePlanDoesNothing) {
    AnswerSuppliers({{3, 100, 0}, {4, 50, 0}});
    auto& d = Open();
    // No message is queued: with nothing planned the command ends before it asks for any bills.
    d.CreateFkdActionItem.Execute();
    EXPECT_EQ(f.pyb.CallCount<TFindYFdForCreaeFkdInfo>(), 0);
}

TEST_F(PybZPaymentPlanTest, ThePaymentAccountIsRequiredByTheFormat) {
    // The discount default stays, so only the payment account is missing.
    SetAccounts(true, false);
    AnswerSuppliers({{3, 100, 100}});
    auto& d = Open();
    auto model = platform::GetBillware().CreateModel(cls_PaymentModel);
    // The expected outcome is read from the model and not fixed here. The left side guards against
    // an unknown column set before Required is called on it.
    const bool required = model->GetMasterCtrlColumnSets().FindColumnSet(63) &&
                          model->GetMasterCtrlColumnSets().FindColumnSet(63)->Required();
    // When the account is required, the message is expected and no bill is saved, so no open bills
    // are scripted. Otherwise the one bill is generated without a default payment account.
    if (required) f.User().ExpectMessage("付款单的付款科目必填，请先设置缺省的付款科目。");
    else AnswerOpenBills({{3, {{501, 100, 100, 100}}}});
    d.CreateFkdActionItem.Execute();
    f.User().Verify();
    EXPECT_EQ(Count("select count(*) from YF_Fk1"), required ? 0 : 1);
}

TEST_F(PybZPaymentPlanTest, TheProgressBarFromTenSuppliers) {
    // The two sides of the limit: nine suppliers show no bar and leave the maximum at 0, while ten
    // give 10 + 1 = 11.
    for (const int suppliers : {9, 10}) {
        SCOPED_TRACE(suppliers);
        std::vector<TSupplierRow> rows;
        std::map<int32_t, std::vector<TOpenBill>> bills;
        for (int i = 0; i < suppliers; ++i) {
            rows.push_back({100 + i, 10, 10});
            // Every supplier gets a payables bill of its own with a distinct id, and each is
            // planned in full, so each must produce one payment bill.
            bills[100 + i] = {{1000 + i, 10, 10, 10}};
        }
        AnswerSuppliers(rows);
        AnswerOpenBills(bills);
        auto& d = Open();
        d.CreateFkdActionItem.Execute();
        EXPECT_EQ(d.LastProgressMax(), suppliers >= 10 ? suppliers + 1 : 0);
        platform::GetFrameMgr().CloseAll();
    }
    // The table is not cleared between the rounds, so the bills add up: 9 + 10 = 19.
    EXPECT_EQ(Count("select count(*) from YF_Fk1"), 19);
}

TEST_F(PybZPaymentPlanTest, GenerationStopsAtTheFirstRefusedBill) {
    AnswerSuppliers({{3, 100, 100}, {4, 50, 50}, {5, 20, 20}});
    AnswerOpenBills({{3, {{501, 100, 100, 100}}}, {4, {{503, 50, 50, 50}}}, {5, {{504, 20, 20, 20}}}});
    auto& d = Open();
    // Armed after the screen is open, so that it meets the first bill saved. It fails one save
    // only; the second run below does save the bill of supplier 3.
    store.FailNext(platform::bsmSave, "单据编号重复。");
    const int finds = f.pyb.Calls<TPaymentPlanFindJob>(jm_pfp_ZFind);
    // The first bill is refused by the store: its message is shown and nothing follows.
    f.User().ExpectMessage("单据编号重复。");
    d.CreateFkdActionItem.Execute();
    f.User().Verify();
    EXPECT_EQ(Count("select count(*) from YF_Fk1"), 0);
    // Only supplier 3 was asked for its bills. The run stopped before suppliers 4 and 5.
    EXPECT_EQ(f.pyb.CallCount<TFindYFdForCreaeFkdInfo>(), 1);
    EXPECT_EQ(f.pyb.Calls<TPaymentPlanFindJob>(jm_pfp_ZFind), finds);  // no reload

    // Refused by the model (no payables account on the bills): the model says why.
    AnswerOpenBills({{3, {{501, 100, 100, 100}}}, {4, {{503, 50, 50, 50, 0}}}, {5, {{504, 20, 20, 20}}}});
    f.User().ExpectMessage("请选择预付科目！\r\n即单据上的“应付科目”：基础数据“会计科目”中科目用途为“应付科目”的科目。");
    d.CreateFkdActionItem.Execute();
    f.User().Verify();
    // The bill of supplier 3 was saved before supplier 4 was refused, and it stays: a stop does
    // not undo earlier bills.
    EXPECT_EQ(Count("select count(*) from YF_Fk1"), 1);
    // The calls were not cleared: one from the first run and two from this one, for suppliers 3
    // and 4. Supplier 5 is again never reached.
    EXPECT_EQ(f.pyb.CallCount<TFindYFdForCreaeFkdInfo>(), 3);
}

TEST_F(PybZPaymentPlanTest, LeavingAsksToSaveUnsavedChanges) {
    AnswerSuppliers({{3, 100, 0}});
    // Cancel keeps the screen; no leaves without saving.
    auto& d = Open();
    d.PlanGridView.UserEditCell(zpcPFM, 2, "60");
    // Each answer is queued before the exit, since the question is asked while the exit action
    // runs.
    f.User().ExpectQuery("付款计划内容已经改变，保存吗？", platform::mrCancel);
    platform::RunUserStep([&] { d.ExitAction.Execute(); });
    EXPECT_EQ(platform::GetFrameMgr().FrameWindows().size(), 1u);
    f.User().ExpectQuery("付款计划内容已经改变，保存吗？", platform::mrNo);
    platform::RunUserStep([&] { d.ExitAction.Execute(); });
    // The screen behind d is closed from here on, so d must not be used again; the next part opens
    // a new one.
    EXPECT_TRUE(platform::GetFrameMgr().FrameWindows().empty());
    EXPECT_EQ(f.pyb.Calls<TPaymentPlanZSaveJob>(), 0);
    // Yes saves, then closes.
    auto& again = Open();
    // The new screen was loaded from the scripted answer with a plan of 0, so the discarded 60 is
    // gone and this edit is a change again.
    again.PlanGridView.UserEditCell(zpcPFM, 2, "70");
    f.User().ExpectQuery("付款计划内容已经改变，保存吗？", platform::mrYes);
    platform::RunUserStep([&] { again.ExitAction.Execute(); });
    EXPECT_TRUE(platform::GetFrameMgr().FrameWindows().empty());
    EXPECT_DOUBLE_EQ(f.pyb.LastSent<TPaymentPlanZSaveJob>(jm_psp_ZSave).GetPaymentPlanDataItem(0).CurrPlanMoney(), 70);
}

TEST_F(PybZPaymentPlanTest, PrintingTheSupplierPlan) {
    AnswerSuppliers({{3, 100, 0}});
    // Must exist before printing, as it collects the print jobs while it is in scope.
    platform::TScopedPrintSink sink;
    auto& d = Open();
    d.PrintAction.Execute();
    // Fatal, because the checks below index the first job.
    ASSERT_EQ(sink.Jobs().size(), 1u);
    EXPECT_EQ(sink.Jobs()[0].Mode, platform::TPrintMode::Print);
    EXPECT_EQ(sink.Jobs()[0].Lines[0].Text, "应付款计划");
    EXPECT_EQ(sink.Jobs()[0].Lines[0].FontSize, 18);
}

TEST(PybCreateFkdMsgInf, EveryQuestionIsAnsweredNo) {
    TCreateFKDMsgInf sink;
    // Starts as true so that the check after LogMsg proves the sink set it to false.
    bool flag = true;
    sink.LogMsg(2, "金额不能为空。", flag);
    EXPECT_FALSE(flag);
    EXPECT_FALSE(sink.AskMsg("继续吗？"));
    EXPECT_EQ(sink.QueryMsg("保存吗？"), 7);
    // The two questions asked in between do not replace the logged text, so the reason for a
    // refusal can still be read after them.
    EXPECT_EQ(sink.LastMessage(), "金额不能为空。");
}

}  // namespace test_ZPaymentPlan
