// The payables audit console: the commands per bill type, the symbols a
// selection sends with their audit type, hanging to account, the selected
// rows' total and the column widths per bill type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Frame_Payable_AuditQryCnd.h"
#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_Payable_AuditCtrls.h"
#include "K8_Util_Payable_Organize.h"
#include "PybClientFixture.h"
#include "platform/analysis/gridtools.h"
#include "platform/ledgerops/audit.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"

namespace test_Audit {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;
using payables_jobs::THangToAccountJob;
using platform::TBillHeadQueryJob;

// The commands as text: "group/level caption type direction".
std::vector<std::string> CommandText(int32_t billType) {
    std::vector<std::string> out;
    // Type and direction are written only when the audit type is not 0, so plain commands such as
    // 查询 end after the caption.
    for (const auto& c : PybAuditCommands(billType))
        out.push_back(std::to_string(c.Group) + "/" + std::to_string(c.Level) + " " + c.Caption +
                      (c.AuditType ? " " + std::to_string(c.AuditType) + " " + std::to_string(c.Direction) : ""));
    return out;
}

TEST(PybAuditCommands, GoldenListsPerBillType) {
    const std::vector<std::string> common = {"0/1 关闭", "1/1 打印", "1/1 预览", "1/1 导出",
                                             "1/1 显示单据", "1/1 固定列", "1/1 选择列"};
    // Puts the commands shared by all bill types in front of the given tail. The comparison is
    // exact, so order counts as well as content.
    auto with = [&](std::vector<std::string> tail) {
        std::vector<std::string> all = common;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // 0x380000 = 3670016, 0x1f70000 = 32964608, 0x1f80000 = 33030144, 0x390001 = 3735553, 0x3a0001 = 3801089
    EXPECT_EQ(CommandText(56), with({"2/1 取消挂账 3670016 0", "3/1 挂账 3670016 0", "4/1 反审核 3670016 1",
                                     "5/1 审核 3670016 0", "4/1 查询"}));
    EXPECT_EQ(CommandText(503), with({"2/1 取消挂账 32964608 0", "3/1 挂账 32964608 0", "4/1 反审核 32964608 1",
                                      "5/1 审核 32964608 0", "4/1 查询"}));
    EXPECT_EQ(CommandText(504), with({"2/1 反审核 33030144 1", "3/1 审核 33030144 0", "4/1 查询"}));
    // The audit type is the bill type times 65536, plus 1 for the cashier or 2 for the accountant
    // on payments: 57 * 65536 + 1 = 3735553. The level 0 entries carry the cashier's type.
    EXPECT_EQ(CommandText(57), with({"2/0 反审核 3735553 1", "2/1 出纳 3735553 1", "2/1 会计 3735554 1",
                                     "3/0 审核 3735553 0", "3/1 出纳 3735553 0", "3/1 会计 3735554 0", "4/1 查询"}));
    EXPECT_EQ(CommandText(58), with({"2/0 反审核 3801089 1", "2/1 出纳 3801089 1", "2/1 会计 3801090 1",
                                     "3/0 审核 3801089 0", "3/1 出纳 3801089 0", "3/1 会计 3801090 0", "4/1 查询"}));
    EXPECT_EQ(CommandText(38), with({"2/1 查询"}));
    // The amount is right-aligned in 12 characters: five spaces and the seven of "1234.50".
    EXPECT_EQ(PybSelectedTotalText(1234.5), "合计金额：     1234.50");
    EXPECT_EQ(PybColWidthKey(56), "ColWidthCode_YF_AuditPayableBill");
    EXPECT_EQ(PybColWidthKey(58), "ColWidthCode_YF_AuditPrepPaymentBill");
    EXPECT_EQ(PybColWidthKey(504), "");
}

class PybAuditTest : public ::testing::Test {
protected:
    // Sets up two payables bills, of which only YF-12 is already hung, and two payments, of which
    // FK-21 has a body and FK-22 a voucher. The finance fake answers head queries from these
    // tables, while the payables fake only records what it is sent and changes no row, so the
    // bills keep their state throughout a test.
    PybAuditTest() {
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1);"
            "insert into YF_Yfk1 (RwID, RwVrsn, ZtYear, BillCode, BillType, BillDate, YwDate, CurrencyID, AllYfMoney,"
            " IsAudit, HangAccountStatus, RedBlueBillFlag, IsCreatePz, IsInit, AccPeriod) values"
            " (11, 3, 2025, 'YF-11', 56, '2025-06-03', '2025-06-03', 1, 100.25, 0, 0, 0, 0, 0, 6),"
            " (12, 4, 2025, 'YF-12', 56, '2025-06-04', '2025-06-04', 1, 200, 0, 1, 0, 0, 0, 6);"
            "insert into YF_Fk1 (RwID, RwVrsn, ZtYear, BillCode, BillType, BillDate, YwDate, CurrencyID, AllFkMoney,"
            " KJIsAudit, CNIsAudit, IsHasBody, IsCreatePz, RedBlueBillFlag, IsInit, AccPeriod) values"
            " (21, 1, 2025, 'FK-21', 57, '2025-06-05', '2025-06-05', 1, 30, 0, 0, 1, 0, 0, 0, 6),"
            " (22, 1, 2025, 'FK-22', 57, '2025-06-06', '2025-06-06', 1, 40, 0, 0, 0, 1, 0, 0, 6);");
        f.session.Context().ResetBaseData(0x10204);
        f.Module().SetSvcNewStatus(true);
        f.finance.Answer<TBillHeadQueryJob>(platform::bhqQuery, [this](TBillHeadQueryJob& job) {
            platform::AnswerBillHeadQuery(job, *f.session.Database());
        });
        f.pyb.Answer<platform::TAuditBillJob>(platform::abmAudit, [this](platform::TAuditBillJob& job) {
            for (int i = 0; i < job.Count(); ++i) {
                const auto& s = job.ItemAs<platform::TBillSymbolForAudit>(i);
                // One text per symbol: bill code, audit type, direction, row position, then "
                // body" and " pz" where the flags are set. The tests compare these texts in
                // sending order.
                Sent.push_back(s.Data.BillCode + " " + std::to_string(s.AuditType) + " " +
                               std::to_string(s.Operation.Direction) + " " + std::to_string(s.Data.RowPosition) +
                               (s.Data.HasDetail ? " body" : "") + (s.Data.IsCreatePz ? " pz" : ""));
            }
        });
    }
    ~PybAuditTest() override {
        // The console goes first and the open frames after it, both while the session in f still
        // exists.
        console.reset();
        platform::GetFrameMgr().CloseAll();
    }

    TPybAuditManager& Start(int32_t billType, const char* caption) {
        platform::TThingRecord thing;
        thing.Service = PayablesServiceID;
        thing.Caption = caption;
        thing.ObjectID = thing.BillType = billType;
        thing.ManagerID = 0x2001;
        thing.Level = thing.Runnable = 1;
        // Replaces any earlier console, so a manager reference from a previous Start call is no
        // longer valid.
        console = std::make_unique<TBillProcessManager>();
        auto* m = dynamic_cast<TPybAuditManager*>(console->Login(0, thing));
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // The condition dialog answered with state "全部".
    void Query() {
        // The expectation must be in place before the command runs, because the dialog is modal
        // and is answered from inside ExecuteCommand. Verify then checks that the dialog really
        // appeared.
        f.User().ExpectModalFrame(cls_FrmPybAuditQryCnd, [](platform::TQELClientBaseFrame& d) {
            EXPECT_EQ(d.Caption(), "单据审核－查询条件");
            d.SetValue("rbBoth", "1");
            d.Execute("确定(&O)");
        });
        console->ExecuteCommand(platform::CR_CommandData_Common_Query);
        f.User().Verify();
    }
    platform::TBrowserFrame& Browser(TPybAuditManager& m) { return dynamic_cast<platform::TBrowserFrame&>(*m.Browser()); }

    // Declared first and therefore destroyed last, so the picker and the console never outlive the
    // session.
    TPybClientFixture f;
    platform::TBaseDataPicker picker;
    std::unique_ptr<TBillProcessManager> console;
    std::vector<std::string> Sent;
};

TEST_F(PybAuditTest, PaymentsAuditByStepWithTheirTypesAndPositions) {
    auto& m = Start(57, "付款单");
    Query();
    ASSERT_EQ(m.Logic()->Cache.Count(), 2);
    Browser(m).SelectRows(1, 2);
    // The accountant's audit sends type 3735554 with direction 0, the cashier's reversal 3735553
    // with direction 1; both go out for the same two selected rows.
    console->ExecuteCommand(paaAuditAccountant);
    console->ExecuteCommand(paaUnAuditCashier);
    // Sent last first; the row position is n - 2.
    EXPECT_EQ(Sent, (std::vector<std::string>{"FK-22 3735554 0 0 pz", "FK-21 3735554 0 -1 body",
                                              "FK-22 3735553 1 0 pz", "FK-21 3735553 1 -1 body"}));
    EXPECT_EQ(f.Module().GetAppOptInfoProvider().ItemsOfType(275).size(), 0u);
}

// The cashier's and accountant's steps appear under both 审核 and 反审核:
// each is named with its list, and a step pressed on an empty list says so
// and sends nothing.
TEST_F(PybAuditTest, EachStepIsNamedWithItsListAndNothingChosenIsTold) {
    auto& m = Start(57, "付款单");
    const std::pair<int32_t, const char*> steps[] = {{paaAuditAccountant, "审核/会计"},
                                                     {paaAuditCashier, "审核/出纳"},
                                                     {paaUnAuditAccountant, "反审核/会计"},
                                                     {paaUnAuditCashier, "反审核/出纳"}};
    // Checks that each command exists before reading its caption, so a missing step fails with its
    // name instead of crashing.
    for (const auto& [id, caption] : steps) {
        ASSERT_NE(console->CommandAction(id), nullptr) << caption;
        EXPECT_EQ(console->CommandAction(id)->Caption(), caption);
    }
    // An empty list: no payment to audit.
    f.session.Database()->ExecScript("delete from YF_Fk1;");
    // The query comes after the delete, so the console's cache is filled from the emptied table.
    Query();
    ASSERT_EQ(m.Logic()->Cache.Count(), 0);
    for (const auto& [id, caption] : steps) {
        // One hint is expected per step, so a step that stays silent makes Verify fail.
        f.User().ExpectHint("没有选中的单据。");
        console->ExecuteCommand(id);
    }
    f.User().Verify();
    EXPECT_TRUE(Sent.empty());
}

TEST_F(PybAuditTest, PayablesBillsHangOnlyWhatIsNotHungAndAudit) {
    auto& m = Start(56, "应付款单");
    Query();
    ASSERT_EQ(m.Logic()->Cache.Count(), 2);
    std::vector<std::string> hung;
    // Records the method number and the bill identifiers of each request; 0 stands for hanging and
    // 1 for taking back. One lambda serves both methods and holds the list by reference.
    auto answer = [&](THangToAccountJob& job) { hung.push_back(std::to_string(int(job.Method())) + ":" + job.BillRwIDs); };
    f.pyb.Answer<THangToAccountJob>(payables_jobs::jmhHang, answer);
    f.pyb.Answer<THangToAccountJob>(payables_jobs::jmhUnHang, answer);
    Browser(m).SelectRows(1, 2);
    console->ExecuteCommand(platform::CR_CommandData_Common_Hang);
    console->ExecuteCommand(platform::CR_CommandData_Common_UnHang);
    // Both rows were selected both times, yet each request names one bill: hanging takes 11, which
    // is not hung, and taking back takes 12, which is.
    EXPECT_EQ(hung, (std::vector<std::string>{"0:11", "1:12"}));
    // Every selected row hung already: nothing is sent.
    Browser(m).SelectRows(2, 2);
    console->ExecuteCommand(platform::CR_CommandData_Common_Hang);
    // The count is still 2 because row 2 is bill 12, hung from the start, so no third request went
    // out.
    EXPECT_EQ(hung.size(), 2u);

    Browser(m).SelectRows(1, 2);
    console->ExecuteCommand(platform::CR_CommandData_Common_Audit);
    // Row 2 goes first with position 2 - 2 = 0, then row 1 with 1 - 2 = -1. No " pz" follows
    // because both bills were inserted with IsCreatePz 0.
    EXPECT_EQ(Sent, (std::vector<std::string>{"YF-12 3670016 0 0", "YF-11 3670016 0 -1"}));
    // The total covers both selected rows, 100.25 + 200 = 300.25, while the next check asks for
    // row 1 alone.
    EXPECT_EQ(console->InfoText, "合计金额：      300.25");
    EXPECT_DOUBLE_EQ(m.SelectedTotal({"1"}), 100.25);

    // Ending the manager is what stores the column widths, so the option is looked up only
    // afterwards.
    console->EndCurrent();
    EXPECT_TRUE(f.Module().GetAppOptInfoProvider().FindItem(platform::kGridInfoType, "ColWidthCode_YF_AuditPayableBill").has_value());
}

TEST_F(PybAuditTest, TransferBillsStoreNoColumnWidths) {
    Start(504, "预付冲应付款单");
    console->EndCurrent();
    // The fixture starts with a fresh in-memory database, so a count of 0 shows that ending the
    // 504 console wrote no width entry, unlike type 56 above.
    EXPECT_EQ(f.Module().GetAppOptInfoProvider().ItemsOfType(platform::kGridInfoType).size(), 0u);
}

}  // namespace test_Audit
