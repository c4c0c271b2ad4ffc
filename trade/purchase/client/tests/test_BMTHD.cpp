// Purchase returns: lines taken from an acceptance bill (nothing returned
// twice, fully returned lines withheld), the return limit per line, the
// confirmation request (returned quantities, stock rows grouped by
// department and store, negative payables document, budget reversal) and
// its roll-back, cancelling the audit and the edit right.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Job_CGFP.h"
#include "K8JXC_Util_BM_THD.h"
#include "K8JXC_Util_BudgetFA.h"
#include "platform/jobs/acceptance_tables.h"
#include "cgbudgetrecorder.h"
#include "tradefixture.h"

namespace test_BMTHD {

using namespace platform;
using namespace platform::acceptance_tables;
using namespace purchase_client;
using purchase_jobs::TCG2YFDataJob;
using purchase_jobs::TLoadYSDDataJob;
using trade_common_client::TFrmGLBillSelection;

using cgtest::TBudgetRecorder;

// One stock group as the service received it.
struct TGroupSeen {
    std::string Key;
    std::vector<int> Rows;  // the stock rows' IDs (the source acceptance lines)
};

// Fixture around a scripted service: the constructor registers the answers, NewReturn and Return
// build a bill, Confirm runs the audit, and the tests then read the jobs the service kept as well
// as groups.
class THDTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    THDTest() : service(session.Service(0x12010000)) {
        for (auto [number, name] : {std::pair{0x1008, "退货单"}, std::pair{0x1012, "无验收退货单"}}) {
            TBillFormat f;
            f.StdCode = std::to_string(number);
            f.BillName = name;
            // The same number serves as StdCode, ModelID and map key, so a test picks the format
            // of a model by its number, 0x1008 with acceptance and 0x1012 without.
            f.ModelID = number;
            f.MasterTableID = tbl_JXC_CGTHDH;
            f.DetialTableID = tbl_JXC_CGTHDB;
            f.TableRelation = 1;
            SaveBillFormat(f);
            formats[number] = f;
        }
        // Acceptance bill YS9 of supplier 7: line 41 (10 accepted, 4 returned),
        // 42 (5, all returned), 43 (6, none returned, department 3).
        service.Answer<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData, [](TLoadYSDDataJob& job) {
            // Any other bill number gets an answer without rows. The refusal of YS404 depends on
            // this early return.
            if (job.Data.QueryKind != 0 || job.Data.BillCode != "YS9") return;
            const struct {
                int id;
                double total, returned;
                int dept, store;
            } rows[] = {{41, 10, 4, 0, 5}, {42, 5, 5, 0, 5}, {43, 6, 0, 3, 0}};
            for (const auto& r : rows) {
                auto& row = TableLabelByID(tbl_JXC_SHDB).CreateEmptyCacheItem(job);
                row.FieldByColumnID(1).SetAsInteger(r.id);
                row.FieldByColumnID(shbWP).SetAsInteger(r.id == 43 ? 11 : 10);
                row.FieldByColumnID(shbWPName).SetAsString(r.id == 43 ? "牛奶" : "大米");
                row.FieldByColumnID(shbWPCode).SetAsString(r.id == 43 ? "0102" : "0101");
                row.FieldByColumnID(shbTotalQty).SetAsFloat(r.total);
                row.FieldByColumnID(shbReturned).SetAsFloat(r.returned);
                // One price of 2 for all rows keeps the money easy to follow: 2 returned give 4.00
                // and 1.5 returned give 3.00.
                row.FieldByColumnID(shbPrice).SetAsFloat(2);
                row.FieldByColumnID(shbGYS).SetAsInteger(7);
                row.FieldByColumnID(shbGYSName).SetAsString("粮油公司");
                row.FieldByColumnID(shbCGY).SetAsInteger(1);
                row.FieldByColumnID(shbDept).SetAsInteger(r.dept);
                row.FieldByColumnID(shbStore).SetAsInteger(r.store);
                row.FieldByColumnID(shbOrderDW).SetAsInteger(1);
            }
        });
        // An empty handler makes the call succeed without changing the job; the tests look at what
        // was sent through LastSent.
        service.Answer<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_UpdateYSDRetNum, [](TLoadYSDDataJob&) {});
        // The groups are copied into plain values while the job is being answered, so a test can
        // compare them after the confirmation has ended. Clearing first keeps just the latest
        // transfer.
        service.Answer<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_TransDataToKC, [this](TLoadYSDDataJob& job) {
            groups.clear();
            for (int i = 0; i < job.Count(); ++i) {
                // The cast to a reference throws std::bad_cast if the job holds anything but a
                // stock group, so a wrongly built job does not pass unnoticed.
                auto& g = dynamic_cast<TCGTHStockGroup&>(*job.Items(i));
                TGroupSeen seen{g.Key, {}};
                for (int r = 0; r < g.Count(); ++r)
                    seen.Rows.push_back(static_cast<TK8CacheItem&>(*g.Items(r)).FieldByColumnID(1).AsInteger());
                groups.push_back(seen);
            }
        });
        service.Answer<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData, [](TCG2YFDataJob&) {});
    }

    // A return of supplier 7 with the lines of YS9 taken over.
    std::unique_ptr<TK8JXCBM_CGTHD> NewReturn() {
        auto m = std::make_unique<TK8JXCBM_CGTHD>();
        m->Initialize(nullptr, &formats[0x1008]);
        EXPECT_TRUE(m->AddBill());
        Head(*m, "TH01");
        // The same supplier ID that the acceptance rows carry. The name is left unset, so a name
        // found later did not come from this helper.
        m->GetMasterCacheItem()->FieldByColumnID(thhGYS).SetAsInteger(7);
        m->GetTHDataByYSDNo("YS9");
        return m;
    }
    // Fills the head fields by hand: number, date and maker. The supplier is left to the caller,
    // as the return without acceptance sets none.
    static void Head(TK8JXCBM_THDCommon& m, const char* code) {
        auto& head = *m.GetMasterCacheItem();
        head.FieldByColumnID(6).SetAsString(code);
        head.FieldByColumnID(thhDate).SetAsFloat(EncodeDate(2026, 3, 20));
        head.FieldByColumnID(thhMaker).SetAsString("admin");
    }
    // The line argument is the position in the bill, not the ID of the acceptance line. The money
    // is written here as well, quantity times price, so 1.5 at price 2 becomes 3.
    static void Return(TK8JXCBM_THDCommon& m, int line, double qty) {
        auto& l = m.BillDataObj().DetailItem(line);
        l.FieldByColumnID(thbQty).SetAsFloat(qty);
        l.FieldByColumnID(thbMoney).SetAsFloat(qty * l.FieldByColumnID(thbPrice).AsFloat());
    }
    // Lists the acceptance line IDs in bill order, so comparing the result checks which lines are
    // there, their order and that none appears twice.
    static std::vector<int> Sources(TK8JXCBM_THDCommon& m) {
        std::vector<int> out;
        for (int i = 0; i < m.GetBillDetailCount(); ++i)
            out.push_back(m.BillDataObj().DetailItem(i).FieldByColumnID(thbSHRow).AsInteger());
        return out;
    }
    void Confirm(TK8JXCBM_THDCommon& m) {
        // The question has to be announced with its answer before the action runs, since the
        // action asks it while executing.
        user.ExpectAsk("请确认是否要审核单据审批？\r\n注:审核后将不能再修改本单据。", true);
        EXPECT_TRUE(m.ExecuteAction(cgaConfirm));
        user.Verify();
    }

    TFakeService& service;
    // Initialize gets a pointer into this map. std::map keeps its elements in place when others
    // are added, so the pointers hold as long as the fixture lives.
    std::map<int32_t, TBillFormat> formats;
    std::vector<TGroupSeen> groups;
};

TEST_F(THDTest, LinesOfTheAcceptanceBillWithoutDuplicatesOrFullyReturnedLines) {
    auto m = NewReturn();
    EXPECT_EQ(Sources(*m), (std::vector<int>{41, 43}));
    auto& head = *m->GetMasterCacheItem();
    EXPECT_EQ(head.FieldByColumnID(thhSourceCode).AsString(), "YS9");
    // NewReturn set the supplier ID alone, so the name has come from taking over the acceptance
    // bill.
    EXPECT_EQ(head.FieldByColumnID(thhGYSName).AsString(), "粮油公司");
    auto& first = m->BillDataObj().DetailItem(0);
    EXPECT_DOUBLE_EQ(first.FieldByColumnID(thbCheckQty).AsFloat(), 10);
    EXPECT_DOUBLE_EQ(first.FieldByColumnID(thbReturned).AsFloat(), 4);
    EXPECT_EQ(first.FieldByColumnID(thbKind).AsInteger(), 7650);
    // Typing the same bill again: the lines are kept and none is added twice.
    user.ExpectAsk("请确认是否允许清除表体数据?", false);
    EXPECT_FALSE(m->AskIfClearSubData());
    m->GetTHDataByYSDNo("YS9");
    user.Verify();
    EXPECT_EQ(Sources(*m), (std::vector<int>{41, 43}));
}

// Typing an acceptance number in a saved return being changed: a number
// with nothing to return is refused and the lines stay; the changed return
// saves them again.
TEST_F(THDTest, ANumberWithNothingToReturnIsRefusedAndTheLinesStay) {
    auto m = NewReturn();
    Return(*m, 0, 2);
    ASSERT_TRUE(m->SaveBill());
    const int32_t id = m->GetMasterCacheItem()->FieldByColumnID(1).AsInteger();
    ASSERT_TRUE(m->ModBill());
    // The number is entered through the column set rather than written to the field, because the
    // check of the typed number runs there and can refuse the value.
    TK8CtrlColumnSet* source = m->GetMasterCtrlColumnSets().FindColumnSet(thhSourceCode);
    ASSERT_NE(source, nullptr);
    user.ExpectHint("验收单“YS404”没有可以退货的物品，请确认单号。");
    EXPECT_FALSE(source->SetValueText("YS404"));
    user.Verify();
    EXPECT_EQ(Sources(*m), (std::vector<int>{41}));
    EXPECT_EQ(m->GetMasterCacheItem()->FieldByColumnID(thhSourceCode).AsString(), "YS9");
    EXPECT_TRUE(m->SaveBill());
    // Counting the stored lines of this bill shows that the second save replaced the earlier line;
    // appending it again would give 2.
    EXPECT_EQ(session.Context().OpenValue("select count(*) from cgthdb where masterid = " + std::to_string(id)).AsInteger(),
              1);
}

TEST_F(THDTest, AReturnQuantityIsLimitedToWhatIsLeftOfTheAcceptedQuantity) {
    const struct {
        double qty;
        const char* message;  // "" saves
    } cases[] = {{6, ""}, {6.01, "物品【大米】的退货数量超过了可退数量6。"}, {0.5, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qty);
        auto m = NewReturn();
        Return(*m, 0, c.qty);
        Return(*m, 1, 6);
        try {
            EXPECT_TRUE(m->SaveBill());
            // Reached after a save that did not throw; it fails if the case expected a message.
            EXPECT_STREQ(c.message, "");
        } catch (const EQELException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_EQ(m->GetBillState(), 1);
        }
    }
    // A line with nothing returned is dropped; a bill of such lines is refused.
    auto m = NewReturn();
    Return(*m, 0, 2);
    EXPECT_TRUE(m->SaveBill());
    EXPECT_EQ(Sources(*m), (std::vector<int>{41}));
    // Neither line has a quantity here, so dropping the unreturned lines leaves nothing to save
    // and the save raises.
    auto empty = NewReturn();
    try {
        empty->SaveBill();
        ADD_FAILURE() << "saved";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "表体记录为空不能保存。");
    }
}

TEST_F(THDTest, ConfirmationSendsReturnedQuantitiesStockGroupsNegativePayablesAndBudgetReversal) {
    for (bool noYF : {false, true}) {
        SCOPED_TRACE(noYF ? "no payables" : "with payables");
        // Created anew in each pass, so the budget entries of the first bill do not count in the
        // second.
        TBudgetRecorder budget;
        auto m = NewReturn();
        m->GetMasterCacheItem()->FieldByColumnID(thhDept).SetAsInteger(3);
        m->GetMasterCacheItem()->FieldByColumnID(thhNoYF).SetAsInteger(noYF ? 1 : 0);
        Return(*m, 0, 2);    // 4.00, store 5
        Return(*m, 1, 1.5);  // 3.00, department 3
        ASSERT_TRUE(m->SaveBill());
        // Forgets the calls made while loading and saving, so the counts below belong to the
        // confirmation.
        service.ClearCalls();
        Confirm(*m);
        const auto& returned = service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_UpdateYSDRetNum);
        EXPECT_EQ(returned.Data.RwIDs, (std::vector<int32_t>{41, 43}));
        EXPECT_EQ(returned.Data.Qtys, (std::vector<double>{2, 1.5}));
        const auto& stock = service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_TransDataToKC);
        EXPECT_EQ(stock.Data.ExtraText, "admin");
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[0].Key, "0,5");
        EXPECT_EQ(groups[0].Rows, (std::vector<int>{41}));
        EXPECT_EQ(groups[1].Key, "3,0");
        // 2 x 2 + 1.5 x 2 = 7, the amount the payables document carries with a minus sign.
        EXPECT_DOUBLE_EQ(m->GetMasterCacheItem()->FieldByColumnID(thhTotal).AsFloat(), 7);
        // The flag on the head suppresses the payables document alone; returned quantities, stock
        // groups and budget entries are checked in both passes.
        EXPECT_EQ(service.Calls<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData), noYF ? 0 : 1);
        if (!noYF) {
            const auto& yf = service.LastSent<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData);
            ASSERT_EQ(yf.Count(), 1);
            // LastSent hands out a const job, and the cast is there to reach its items for
            // reading.
            auto& doc = static_cast<TK8CacheItem&>(*const_cast<TCG2YFDataJob&>(yf).Items(0));
            EXPECT_DOUBLE_EQ(doc.FieldByColumnID(ysMoney).AsFloat(), -7);
            EXPECT_EQ(doc.FieldByColumnID(ysBillKind).AsInteger(), 4);
            ASSERT_EQ(doc.Count(), 2);
            auto& storeLine = static_cast<TK8CacheItem&>(*doc.Items(0));
            // The target kind depends on where the goods were: 151 for the line with a store, 150
            // for the line with a department.
            EXPECT_EQ(storeLine.FieldByColumnID(ysbTargetKind).AsInteger(), 151);
            EXPECT_DOUBLE_EQ(storeLine.FieldByColumnID(ysbMoney).AsFloat(), -4);
            EXPECT_EQ(static_cast<TK8CacheItem&>(*doc.Items(1)).FieldByColumnID(ysbTargetKind).AsInteger(), 150);
        }
        // A return gives budget back, so the amounts are negative, one entry per line: -4 and -3.
        ASSERT_EQ(budget.Items.size(), 2u);
        EXPECT_EQ(budget.Items[0].DeptID, 3);
        EXPECT_DOUBLE_EQ(budget.Items[0].Amount, -4);
        EXPECT_DOUBLE_EQ(budget.Items[1].Amount, -3);
        // The query names no bill. In the second pass the first return is confirmed too, so
        // whichever row comes back reads 1.
        EXPECT_EQ(session.Context().OpenValue("select billstate from cgthdh").AsInteger(), 1);
    }
}

TEST_F(THDTest, AReturnWithoutAcceptanceAlwaysSendsThePayablesDocument) {
    auto m = std::make_unique<TK8JXCBM_CGNoYSTHD>();
    m->Initialize(nullptr, &formats[0x1012]);
    ASSERT_TRUE(m->AddBill());
    Head(*m, "TH02");
    // The same flag that suppresses the document for a return with acceptance is set here on
    // purpose; the count of 1 at the end shows that this model ignores it.
    m->GetMasterCacheItem()->FieldByColumnID(thhNoYF).SetAsInteger(1);
    // The line is entered by hand instead of being taken from an acceptance bill, so it has no
    // source line ID.
    m->InsertItem(0, -1);
    auto& line = m->BillDataObj().DetailItem(0);
    line.FieldByColumnID(thbWP).SetAsInteger(10);
    line.FieldByColumnID(thbWPCode).SetAsString("0101");
    line.FieldByColumnID(thbStore).SetAsInteger(5);
    line.FieldByColumnID(thbPrice).SetAsFloat(3);
    Return(*m, 0, 2);
    ASSERT_TRUE(m->SaveBill());
    // The test never sets this kind, so adding or saving the line filled it in.
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByColumnID(thbKind).AsInteger(), 7650);
    Confirm(*m);
    // The quantity update is sent even without a source line, with 0 as the line ID.
    EXPECT_EQ(service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_UpdateYSDRetNum).Data.RwIDs,
              (std::vector<int32_t>{0}));
    EXPECT_EQ(service.Calls<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData), 1);
}

TEST_F(THDTest, AFailedConfirmationIsRolledBackAndAMissingGoodsStopsIt) {
    auto m = NewReturn();
    Return(*m, 0, 2);
    ASSERT_TRUE(m->SaveBill());
    // The stock transfer fails in the middle of the confirmation, after the head could have been
    // marked as audited.
    service.Fail<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_TransDataToKC, "库存服务不可用");
    user.ExpectAsk("请确认是否要审核单据审批？\r\n注:审核后将不能再修改本单据。", true);
    EXPECT_THROW(m->ExecuteAction(cgaConfirm), EQELException);
    user.Verify();
    // The roll-back has to reach the bill in memory, its confirming flag and the stored state
    // alike; a leftover in one of them would make the bill look audited.
    EXPECT_EQ(m->GetMasterCacheItem()->FieldByColumnID(thhAudited).AsInteger(), 0);
    EXPECT_EQ(m->GetMasterCacheItem()->FieldByColumnID(thhAuditor).AsString(), "");
    EXPECT_FALSE(m->Confirming());
    EXPECT_EQ(session.Context().OpenValue("select billstate from cgthdh").AsInteger(), 0);

    db->Execute("delete from JC_WP where RwID = 10");
    // The goods are cached as base data, so deleting the row is not enough; without the reset the
    // lookup could still find goods 10.
    session.Context().ResetBaseData(tbl_Goods);
    // Drops the calls of the failed first attempt, otherwise the zero count at the end could not
    // hold.
    service.ClearCalls();
    user.ExpectAsk("请确认是否要审核单据审批？\r\n注:审核后将不能再修改本单据。", true);
    try {
        m->ExecuteAction(cgaConfirm);
        ADD_FAILURE() << "confirmed";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "找不到物品,可能是物品已经停用!");
    }
    user.Verify();
    // The goods are looked up before any quantity is sent, so a missing one leaves the acceptance
    // bill untouched.
    EXPECT_EQ(service.Calls<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_UpdateYSDRetNum), 0);
}

TEST_F(THDTest, CancellingTheAuditReopensAndTheEditRightGuardsModifyAndDelete) {
    auto m = NewReturn();
    Return(*m, 0, 2);
    ASSERT_TRUE(m->SaveBill());
    user.ExpectAsk("请确认是否要审核单据审批？\r\n注:审核后将不能再修改本单据。", true);
    EXPECT_TRUE(m->AuditBill(true));
    EXPECT_TRUE(m->CheckIsAudit(true));
    // While the bill is audited, modify and delete are refused with a hint of their own and return
    // false; they do not raise.
    user.ExpectHint("退货单已经审核，不能再进行修改操作。");
    EXPECT_FALSE(m->ModBill());
    user.ExpectHint("退货单已经审核，不能再进行删除操作。");
    EXPECT_FALSE(m->DelBill());
    user.ExpectAsk("请确认是否要取消审核单据审批？", true);
    EXPECT_TRUE(m->AuditBill(false));
    EXPECT_FALSE(m->CheckIsAudit(true));
    EXPECT_EQ(session.Context().OpenValue("select billstate from cgthdh").AsInteger(), 0);
    user.Verify();

    const int32_t id = m->GetMasterCacheItem()->FieldByColumnID(1).AsInteger();
    // The right is withdrawn after the audit was cancelled, and a second object loads the reopened
    // bill, so the refusals below come from the right and not from the audit state.
    session.Context().GetAthrztnProvider().Deny(0x6039);
    auto other = std::make_unique<TK8JXCBM_CGTHD>();
    other->Initialize(nullptr, &formats[0x1008]);
    ASSERT_TRUE(other->FindBill(id));
    user.ExpectHint("对不起，您没有编辑该类单据的权限");
    EXPECT_FALSE(other->ModBill());
    user.ExpectHint("对不起，您没有编辑该类单据的权限");
    EXPECT_FALSE(other->DelBill());
    user.Verify();
}

}  // namespace test_BMTHD
