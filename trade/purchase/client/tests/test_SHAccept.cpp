// Acceptance bills against orders: the confirmation request (confirmation,
// payables source document, budget bookings) per case and its roll-back,
// the save checks of a new acceptance with the over-receipt rule, the
// audit guard and the plan lines given back on delete.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CalcUnitPriceUnit.h"
#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Job_SHProcess.h"
#include "K8JXC_Util_BudgetFA.h"
#include "K8JXC_Util_YSD.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "cgbudgetrecorder.h"
#include "tradefixture.h"

namespace test_SHAccept {

using namespace platform;
using namespace platform::acceptance_tables;
using namespace purchase_client;
using purchase_jobs::TCG2YFDataJob;
using purchase_jobs::TSHInputJob;
using purchase_jobs::TUpdateCGJHDJob;

using cgtest::TBudgetRecorder;

// One detail line of a test bill. Depending on the type either the department or the store is
// filled, and the other is 0. The relation is the link to a plan line: 101 to 103 match the
// PubRelation values inserted by the fixture.
struct TLine {
    int goods;
    int type;     // purchase type
    int dept;     // department (3 or 4) or 0
    int store;    // store or 0
    double qty, price;
    int relation;
};

// Shared set-up: master data and plan lines in the test database, a bill format, and a service
// that accepts the requests a bill sends. NewYSD builds an unsaved bill, SavedYSD stores it, and
// Confirm plays the audit dialog.
class SHAcceptTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    SHAcceptTest() : service(session.Service(0x12010000)) {
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (3, '03', '厨房', 1), (4, '04', '餐厅', 1)");
        db->Execute("insert into JC_GYS (RwID, StdCode, StdName, Level) values (7, '07', '粮油公司', 1)");
        // Store 6 belongs to department 3 and is of the physical kind; store 5 belongs to none.
        // Department 4 has no store at all. Several tests rest on this difference, such as direct
        // lines of department 3 ending up in store 6.
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, BMID, StoreKind) values "
                    "(5, '05', '主仓库', 1, 0, 0), (6, '06', '厨房实地库', 1, 3, 1)");
        // Three plan lines in state 8, open for acceptance. A line counts as accepted in state 9,
        // and giving it back returns it to 8 with the quantity added to Uncheckednum.
        db->Execute("insert into jxc_cgjhdb (RwID, WPID, PipeState, PubRelation, Uncheckednum) values "
                    "(1, 10, 8, '101', 0), (2, 11, 8, '102', 0), (3, 10, 8, '103', 0)");
        format.StdCode = "1005";
        format.BillName = "验收单";
        format.ModelID = 0x1005;
        format.MasterTableID = tbl_JXC_SHDH;
        format.DetialTableID = tbl_JXC_SHDB;
        format.TableRelation = 1;
        format.RwID = 0;
        SaveBillFormat(format);
        // The empty answers mean success without any effect. In particular the plan-line update
        // changes nothing in the database, so the plan lines stay in state 8 after a save and a
        // test that needs state 9 has to set it itself.
        service.Answer<TSHInputJob>(purchase_jobs::jm_shi_ConfirmCheck, [](TSHInputJob&) {});
        service.Answer<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData, [](TCG2YFDataJob&) {});
        service.Answer<TUpdateCGJHDJob>(purchase_jobs::jm_Update_UpdateCGJHD, [](TUpdateCGJHDJob&) {});
    }

    // Returns a bill still in entry, with its head and lines filled directly in the cache. The
    // caller decides whether to save it, which the save checks need in order to see the refusal.
    std::unique_ptr<TK8JXC_YSD> NewYSD(const std::vector<TLine>& lines, bool noYF = false) {
        auto m = std::make_unique<TK8JXC_YSD>();
        m->Initialize(nullptr, &format);
        EXPECT_TRUE(m->AddBill());
        auto& head = *m->GetMasterCacheItem();
        head.FieldByColumnID(6).SetAsString("YS001");
        head.FieldByColumnID(shhDate).SetAsFloat(EncodeDate(2026, 3, 15));
        head.FieldByColumnID(shhGYS).SetAsInteger(7);
        head.FieldByColumnID(shhNoYF).SetAsInteger(noYF ? 1 : 0);
        for (const TLine& l : lines) {
            m->InsertItem(0, -1);
            // The new line is taken to be the last one, so the lines keep the order in which they
            // are given and index i of the bill matches lines[i].
            auto& row = m->BillDataObj().DetailItem(m->GetBillDetailCount() - 1);
            row.FieldByColumnID(shbWP).SetAsInteger(l.goods);
            row.FieldByColumnID(shbCGType).SetAsInteger(l.type);
            row.FieldByColumnID(shbDept).SetAsInteger(l.dept);
            row.FieldByColumnID(shbDeptName).SetAsString(l.dept == 3 ? "厨房" : "餐厅");
            row.FieldByColumnID(shbStore).SetAsInteger(l.store);
            // Fixed at 100 so that allowances are easy to follow: a ratio of 0.1 permits up to 110
            // and an extra quantity of 5 permits up to 105.
            row.FieldByColumnID(shbOrderQty).SetAsFloat(100);
            row.FieldByColumnID(shbCheckQty).SetAsFloat(l.qty);
            // Equal to the received quantity because no gift quantity is set here. The unit price
            // test adds gifts and expects the sum.
            row.FieldByColumnID(shbTotalQty).SetAsFloat(l.qty);
            row.FieldByColumnID(shbPrice).SetAsFloat(l.price);
            row.FieldByColumnID(shbGYSCode).SetAsString("07");
            row.FieldByColumnID(shbGYSName).SetAsString("粮油公司");
            row.FieldByColumnID(shbCGY).SetAsInteger(1);
            row.FieldByColumnID(shbPubRelation).SetAsInteger(l.relation);
        }
        return m;
    }
    // A saved acceptance, browsed.
    std::unique_ptr<TK8JXC_YSD> SavedYSD(const std::vector<TLine>& lines, bool noYF = false) {
        // Saving also sends a plan-line update to the service, so a test that counts requests has
        // to clear the calls after this.
        auto m = NewYSD(lines, noYF);
        EXPECT_TRUE(m->SaveBill());
        return m;
    }
    int Value(const std::string& sql) { return session.Context().OpenValue(sql).AsInteger(); }
    double Float(const std::string& sql) { return session.Context().OpenValue(sql).AsDouble(); }
    void Confirm(TK8JXC_YSD& m) {
        // The expected question is set up first, as it is asked while the action runs. Verify then
        // makes sure that it really was asked.
        user.ExpectAsk("单据审核后将不能删除和修改，请确认是否要审核！", true);
        EXPECT_TRUE(m.ExecuteAction(cgaConfirm));
        user.Verify();
    }

    TFakeService& service;
};

TEST_F(SHAcceptTest, ConfirmationSendsConfirmationPayablesAndBudgetInOneRequestPerCase) {
    struct Case {
        const char* name;
        std::vector<TLine> lines;
        bool noYF;
        int docLines;          // -1: no payables document
        double docMoney;
        std::vector<TBudgetItem> budget;
    };
    // In the first case the document totals 10 × 5 + 2 × 15.005 = 80.01, while the budget gets
    // 30.01, because a store line is charged to no department. The no-payables flag drops the
    // document but still books 2 × 10 = 20. A zero total gives neither.
    const Case cases[] = {
        {"store and department lines",
         {{10, cgtStore, 0, 5, 10, 5, 101}, {11, cgtOneOff, 4, 0, 2, 15.005, 102}},
         false, 2, 80.01, {{4, 11, 30.01}}},
        {"zero total", {{10, cgtStore, 0, 5, 10, 0, 101}, {11, cgtOneOff, 4, 0, 2, 0, 102}}, false, -1, 0, {}},
        {"no-payables flag", {{11, cgtOneOff, 4, 0, 2, 10, 102}}, true, -1, 0, {{4, 11, 20}}},
        {"two departments",
         {{10, cgtDirect, 3, 0, 1, 7, 101}, {11, cgtOneOff, 4, 0, 3, 2, 102}},
         false, 2, 13, {{3, 10, 7}, {4, 11, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBudgetRecorder budget;
        // The same plan lines serve in each case. This works because the fake update leaves them
        // in state 8; in state 9 the save would be refused.
        auto m = SavedYSD(c.lines, c.noYF);
        // Forgets the plan-line update sent by saving. Without this the check at the end of the
        // loop, that confirming sends none, would count it.
        service.ClearCalls();
        // A direct in-out line asks nothing; a one-off line of a department
        // with a physical store would (department 4 has none).
        Confirm(*m);
        ASSERT_EQ(service.Calls<TSHInputJob>(purchase_jobs::jm_shi_ConfirmCheck), 1);
        // The payables job is part of the request even when there is nothing to pay. It then goes
        // out without items, so the presence of a document is judged by Count and not by the
        // number of calls.
        ASSERT_EQ(service.Calls<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData), 1);
        const auto& confirm = service.LastSent<TSHInputJob>(purchase_jobs::jm_shi_ConfirmCheck);
        ASSERT_EQ(confirm.Count(), int(c.lines.size()));
        for (int i = 0; i < confirm.Count(); ++i) {
            auto& row = static_cast<TK8CacheItem&>(*const_cast<TSHInputJob&>(confirm).Items(i));
            EXPECT_EQ(row.FieldByColumnID(shbAuditor).AsString(), session.Context().GetCurrUser());
            EXPECT_EQ(row.FieldByColumnID(shbBillCode).AsString(), "YS001");
        }
        const auto& yf = service.LastSent<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData);
        if (c.docLines < 0) {
            EXPECT_EQ(yf.Count(), 0);
        } else {
            ASSERT_EQ(yf.Count(), 1);
            auto& doc = static_cast<TK8CacheItem&>(*const_cast<TCG2YFDataJob&>(yf).Items(0));
            EXPECT_EQ(doc.FieldByColumnID(ysBillCode).AsString(), "YS001");
            EXPECT_EQ(doc.FieldByColumnID(ysGYS).AsInteger(), 7);
            EXPECT_EQ(doc.FieldByColumnID(ysGYSName).AsString(), "粮油公司");
            EXPECT_EQ(doc.FieldByColumnID(ysBillKind).AsInteger(), 1);
            // Compared with a tolerance because 15.005 has no exact binary form, so the sum may
            // differ from 80.01 in its last digits.
            EXPECT_NEAR(doc.FieldByColumnID(ysMoney).AsFloat(), c.docMoney, 1e-9);
            ASSERT_EQ(doc.Count(), c.docLines);
            for (int i = 0; i < doc.Count(); ++i) {
                auto& line = static_cast<TK8CacheItem&>(*doc.Items(i));
                const TLine& l = c.lines[i];
                // A store line is charged to target kind 151 and carries no department; the other
                // types use 150 with their own department.
                EXPECT_EQ(line.FieldByColumnID(ysbTargetKind).AsInteger(), l.type == cgtStore ? 151 : 150);
                EXPECT_EQ(line.FieldByColumnID(ysbDept).AsInteger(), l.type == cgtStore ? 0 : l.dept);
                EXPECT_EQ(line.FieldByColumnID(ysbBillKind).AsInteger(), 1);
            }
            // The direct in-out line went to its department's physical store.
            if (c.lines[0].type == cgtDirect) {
                EXPECT_EQ(static_cast<TK8CacheItem&>(*doc.Items(0)).FieldByColumnID(ysbStore).AsInteger(), 6);
            }
        }
        EXPECT_EQ(budget.Bookings, 1);
        EXPECT_TRUE(budget.WithRequest);
        // Checked before the items are read, because the loop indexes the recorded items by the
        // expected count. Where nothing is to be charged there is still one booking, with an empty
        // list.
        ASSERT_EQ(budget.Items.size(), c.budget.size());
        for (size_t i = 0; i < c.budget.size(); ++i) {
            EXPECT_EQ(budget.Items[i].DeptID, c.budget[i].DeptID);
            EXPECT_EQ(budget.Items[i].WPID, c.budget[i].WPID);
            EXPECT_NEAR(budget.Items[i].Amount, c.budget[i].Amount, 1e-9);
        }
        // The state is checked in the bill and again in its table, so a confirmation that changed
        // just one of them would be noticed.
        EXPECT_EQ(m->GetMasterCacheItem()->FieldByColumnID(shhPipeState).AsInteger(), 1);
        EXPECT_EQ(Value("select PipeState from Jxc_shdh where rwid = " +
                        std::to_string(m->GetMasterCacheItem()->FieldByColumnID(1).AsInteger())),
                  1);
        // Confirming sends no plan-line update.
        EXPECT_EQ(service.Calls<TUpdateCGJHDJob>(), 0);
    }
}

TEST_F(SHAcceptTest, AFailingConfirmationIsRolledBackAndSavedOnceMore) {
    TBudgetRecorder budget;
    auto m = SavedYSD({{10, cgtStore, 0, 5, 10, 5, 101}});
    // Read before the attempt, so the stored row can be found afterwards whatever the failure did
    // to the bill object.
    const int id = m->GetMasterCacheItem()->FieldByColumnID(1).AsInteger();
    service.Fail<TSHInputJob>(purchase_jobs::jm_shi_ConfirmCheck, "确认服务不可用");
    user.ExpectAsk("单据审核后将不能删除和修改，请确认是否要审核！", true);
    try {
        m->ExecuteAction(cgaConfirm);
        ADD_FAILURE() << "the failure was not raised";
    } catch (const EQELException& e) {
        // Searches for the service's text instead of comparing the whole message, so words added
        // around it do not matter.
        EXPECT_NE(std::string(e.what()).find("确认服务不可用"), std::string::npos);
    }
    user.Verify();
    // Head, line and bill state must all be back where they were before the confirmation. State 3
    // is that of a stored bill being browsed; a bill still in entry reports 1.
    EXPECT_EQ(m->GetMasterCacheItem()->FieldByColumnID(shhPipeState).AsInteger(), 0);
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByColumnID(shbPipeState).AsInteger(), 0);
    EXPECT_EQ(m->GetBillState(), 3);
    EXPECT_FALSE(m->Confirming());
    // The force-save had stored state 1; the bill was saved again with 0.
    EXPECT_EQ(Value("select PipeState from Jxc_shdh where rwid = " + std::to_string(id)), 0);
    EXPECT_EQ(Value("select count(*) from Jxc_shdb where PipeState <> 0"), 0);
    // The payables document travelled in the failed request only.
    EXPECT_EQ(service.Calls<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData), 0);
}

TEST_F(SHAcceptTest, ConfirmedElsewhereIsRefusedBeforeAnythingIsSent) {
    auto m = SavedYSD({{10, cgtStore, 0, 5, 10, 5, 101}});
    // Changes the stored lines behind the loaded bill, whose own copy still says 0. The
    // confirmation can notice this only by looking in the database again.
    db->Execute("update Jxc_shdb set PipeState = 6");
    // The order is part of the check: the user agrees to the audit first, and then the hint stops
    // it. No confirmation request may have gone out and the head must keep state 0.
    user.ExpectAsk("单据审核后将不能删除和修改，请确认是否要审核！", true).ExpectHint("记录已被其他人确认过,请重新刷新!");
    m->ExecuteAction(cgaConfirm);
    user.Verify();
    EXPECT_EQ(service.Calls<TSHInputJob>(), 0);
    EXPECT_EQ(m->GetMasterCacheItem()->FieldByColumnID(shhPipeState).AsInteger(), 0);
}

TEST(OverReceipt, RuleOfTheGoodsAllowance) {
    // Each row gives the received quantity, whether more is allowed, whether the allowance is a
    // ratio, and its size, against an order of 100. Both limits are inclusive: 110 passes with a
    // ratio of 0.1 and 105 with a quantity of 5, while half a unit more is refused. A negative
    // quantity is refused too.
    const struct {
        double r;
        bool allowed, isRate;
        double a;
        bool passes;
    } cases[] = {
        {100, false, false, 0, true},  {100.5, false, false, 0, false}, {-1, false, false, 0, false},
        {110, true, true, 0.1, true},  {110.5, true, true, 0.1, false}, {105, true, false, 5, true},
        {105.5, true, false, 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverReceiptRefusal(c.r, 100, c.allowed, c.isRate, c.a) == nullptr, c.passes) << c.r;
}

TEST_F(SHAcceptTest, SaveChecksOfANewAcceptance) {
    auto& store = session.Context().GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(273, "WZFD");
    item.IntValue = 1;
    store.SaveItem(item);
    // Goods 10 may exceed the order by a tenth and goods 11 by 5 units. With the ordered 100 of
    // NewYSD the limits are 110 and 105.
    db->Execute("update JC_WP set CanOverRcv = 1, OverRcvIsRate = 1, OverRcvQty = 0.1 where RwID = 10");
    db->Execute("update JC_WP set CanOverRcv = 1, OverRcvIsRate = 0, OverRcvQty = 5 where RwID = 11");
    // The goods were changed by plain SQL, which the base data already in memory would not
    // reflect. Dropping that data makes the checks read the new allowances.
    session.Context().ResetBaseData(tbl_Goods);
    const struct {
        const char* name;
        TLine line;
        const char* message;
    } refused[] = {
        {"every quantity 0", {10, cgtStore, 0, 5, 0, 5, 101}, "表体的验收数量都为0，不能保存。"},
        {"over the ratio", {10, cgtStore, 0, 5, 110.5, 5, 101}, "物品【大米】收货数量超过了溢余。"},
        {"over the quantity", {11, cgtStore, 0, 5, 105.5, 5, 102}, "物品【牛奶】收货数量超过了溢余。"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        auto m = NewYSD({c.line});
        try {
            m->SaveBill();
            ADD_FAILURE() << "saved";
        } catch (const EQELException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // A refused save leaves the bill in entry, so the user can correct the quantity and save
        // again.
        EXPECT_EQ(m->GetBillState(), 1);
    }
    {
        SCOPED_TRACE("at the limits, a zero line dropped");
        // 110 and 105 are exactly at the limits of their goods and pass. The middle line received
        // nothing and is removed during the save, which is possible because other lines have a
        // quantity; a bill of zero lines alone is refused above.
        auto m = NewYSD({{10, cgtStore, 0, 5, 110, 5, 101}, {11, cgtStore, 0, 5, 0, 5, 102}, {11, cgtStore, 0, 5, 105, 5, 103}});
        EXPECT_TRUE(m->SaveBill());
        EXPECT_EQ(m->GetBillDetailCount(), 2);
        EXPECT_EQ(Value("select count(*) from Jxc_shdb"), 2);
        const auto& upd = service.LastSent<TUpdateCGJHDJob>(purchase_jobs::jm_Update_UpdateCGJHD);
        EXPECT_EQ(upd.Count(), 2);
    }
    {
        SCOPED_TRACE("accepted meanwhile by another user");
        db->Execute("update jxc_cgjhdb set PipeState = 9 where RwID = 2");
        auto m = NewYSD({{11, cgtStore, 0, 5, 3, 5, 102}});
        user.ExpectHint("记录已被其他人验收过,请重新刷新!");
        EXPECT_FALSE(m->SaveBill());
        user.Verify();
    }
}

TEST_F(SHAcceptTest, AuditedBillsAreGuardedAndDeletingGivesQuantitiesBack) {
    auto m = SavedYSD({{10, cgtStore, 0, 5, 4, 5, 101}, {11, cgtStore, 0, 5, 3, 5, 102}});
    // Sets by hand what a real update would have done on saving, because the fake service leaves
    // the plan lines alone. Otherwise the return to state 8 checked below would prove nothing.
    db->Execute("update jxc_cgjhdb set PipeState = 9 where RwID in (1, 2)");
    // Taking back one line: its plan line reopens with the quantity.
    // The action has a handler but no tool-bar entry: a bill view that
    // defines it runs the handler.
    m->GetDetailCtrlColumnSets().LocateIndex(1);
    TQELUIActionInfo info;
    // The handler is called twice with different phases. With 1 it reports whether the action is
    // available, and with 2 it carries it out on the current line, here the second one with goods
    // 11.
    m->ActSingleReConform(info, 1);
    EXPECT_TRUE(info.Enabled);
    m->ActSingleReConform(info, 2);
    EXPECT_EQ(m->GetBillDetailCount(), 1);
    EXPECT_EQ(Value("select PipeState from jxc_cgjhdb where RwID = 2"), 8);
    EXPECT_DOUBLE_EQ(Float("select Uncheckednum from jxc_cgjhdb where RwID = 2"), 3);
    EXPECT_EQ(Value("select count(*) from Jxc_shdb"), 1);
    // The last line is not taken back alone.
    user.ExpectHint("只有一个物品,请把整张单子删除再重新验收.");
    m->ActSingleReConform(info, 2);
    user.Verify();
    // Deleting the bill gives the rest back.
    EXPECT_TRUE(m->DelBill());
    EXPECT_EQ(Value("select PipeState from jxc_cgjhdb where RwID = 1"), 8);
    EXPECT_DOUBLE_EQ(Float("select Uncheckednum from jxc_cgjhdb where RwID = 1"), 4);

    // Uses relation 103, whose plan line is still in state 8, so this bill does not depend on what
    // happened to the first two plan lines.
    auto audited = SavedYSD({{10, cgtStore, 0, 5, 4, 5, 103}});
    // The audit is written to the table alone, as if done from another place. The bill object
    // still holds the old state, so both guards have to check the stored one before they let the
    // user go on.
    db->Execute("update Jxc_shdh set PipeState = 1");
    user.ExpectHint("此单据已经审核，不能再进行修改操作。");
    EXPECT_FALSE(audited->ModBill());
    user.ExpectHint("此单据已经审核，不能再进行删除操作。");
    EXPECT_FALSE(audited->DelBill());
    user.Verify();
}

TEST_F(SHAcceptTest, TheCheckerLookupOffersCheckers) {
    db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (21, '21', '验货员甲', 1, 406), "
                "(22, '22', '采购员乙', 1, 405), (23, '23', '兼职丙', 1, 505)");
    auto m = NewYSD({{10, cgtStore, 0, 5, 1, 1, 101}});
    auto* cs = m->GetMasterCtrlColumnSets().FindColumnSet(shhYHYCode);
    ASSERT_NE(cs, nullptr);
    TBaseDataVisualAtom atom(tbl_Staff);
    bool accept = true;
    // The handler adds its condition to the atom and returns no rows itself. The loop below then
    // puts each staff member to AcceptRow: duties 406 and 505 are offered, 405 is not.
    m->CCSBeforeQueryRefData(tbl_JXC_SHDH, *cs, atom, accept);
    std::vector<int> offered;
    for (int id : {21, 22, 23}) {
        auto* row = session.Context().LookUpBaseData(tbl_Staff, 1, Variant(id));
        ASSERT_NE(row, nullptr);
        if (atom.AcceptRow(*row)) offered.push_back(id);
    }
    EXPECT_EQ(offered, (std::vector<int>{21, 23}));
}

TEST_F(SHAcceptTest, AReceivedQuantityTypedAsTextIsRefusedAndTheLineKeepsItsValue) {
    auto m = NewYSD({{10, cgtStore, 0, 5, 8, 1, 101}});
    m->GetDetailCtrlColumnSets().LocateIndex(0);
    auto* cs = m->GetDetailCtrlColumnSets().FindColumnSet(shbCheckQty);
    ASSERT_NE(cs, nullptr);
    // Refusal may come as a false result or as an exception. Starting from true and clearing it in
    // the handler makes both count, and the line must hold 8 either way.
    bool took = true;
    try {
        took = cs->SetValueText("八个");
    } catch (const EQELException&) {
        took = false;
    }
    EXPECT_FALSE(took);
    EXPECT_DOUBLE_EQ(m->BillDataObj().DetailItem(0).FieldByColumnID(shbCheckQty).AsFloat(), 8);
}

TEST_F(SHAcceptTest, ThePurchaseTypeIsAPickListOfItsTexts) {
    auto m = NewYSD({{10, cgtDirect, 3, 0, 8, 1, 101}});
    m->GetDetailCtrlColumnSets().LocateIndex(0);
    auto* cs = m->GetDetailCtrlColumnSets().FindColumnSet(shbCGType);
    ASSERT_NE(cs, nullptr);
    // The texts stand for stored type codes. Choosing one writes the code into the line, and the
    // display text is looked up from the code again, which the two steps below follow in both
    // directions.
    EXPECT_EQ(cs->ValueList, (std::vector<std::string>{"一次性采购", "直入直出", "库房采购"}));
    EXPECT_TRUE(cs->IsPickList());
    EXPECT_FALSE(cs->ReadOnly());
    EXPECT_EQ(cs->DisplayText(), "直入直出");
    EXPECT_TRUE(cs->SetValueText("一次性采购"));
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByColumnID(shbCGType).AsInteger(), cgtOneOff);
    EXPECT_EQ(cs->DisplayText(), "一次性采购");
}

TEST_F(SHAcceptTest, TheUnitPriceIsCalculatedBackFromTheTotal) {
    auto m = NewYSD({{10, cgtStore, 0, 5, 8, 0, 101}});
    m->GetDetailCtrlColumnSets().LocateIndex(0);
    auto& line = m->BillDataObj().DetailItem(0);
    line.FieldByColumnID(shbGiftQty).SetAsFloat(2);
    line.FieldByColumnID(shbMoney).SetAsFloat(100);
    // Cancelled: nothing changes.
    user.ExpectModalForm("单价反算", [](TForm& f) { f.Execute("btnCancel"); });
    // The action reports true for a cancelled dialog as well, so its result says that it was
    // handled, not that a price was taken over. The price of 0 is the proof that nothing changed.
    EXPECT_TRUE(m->ExecuteAction(cgaCalcuPrice));
    EXPECT_DOUBLE_EQ(line.FieldByColumnID(shbPrice).AsFloat(), 0);
    // Enter in the received quantity computes, OK returns the values.
    user.ExpectModalForm("单价反算", [](TForm& f) {
        auto& form = dynamic_cast<TCalcUnitPriceForm&>(f);
        EXPECT_DOUBLE_EQ(form.edtTotalPrice.Value(), 100);
        EXPECT_DOUBLE_EQ(form.edtNumZP.Value(), 2);
        // Gifts count in the divisor: 18 received and 2 given make 20, and 100 / 20 = 5. The Enter
        // key, code 13, starts the calculation; setting the text alone is not relied on.
        f.SetValue("edtNum", "18");
        f.PressKey("edtNum", 13);
        EXPECT_DOUBLE_EQ(form.edtUnitPrice.Value(), 5);
        f.Execute("btnOK");
    });
    EXPECT_TRUE(m->ExecuteAction(cgaCalcuPrice));
    user.Verify();
    EXPECT_DOUBLE_EQ(line.FieldByColumnID(shbCheckQty).AsFloat(), 18);
    // The total quantity is brought up to date together with the received one, 18 + 2. The money
    // stays at 100, since it is the value that was given and the price the one derived.
    EXPECT_DOUBLE_EQ(line.FieldByColumnID(shbTotalQty).AsFloat(), 20);
    EXPECT_DOUBLE_EQ(line.FieldByColumnID(shbPrice).AsFloat(), 5);
    EXPECT_DOUBLE_EQ(line.FieldByColumnID(shbMoney).AsFloat(), 100);
    // No quantity at all: OK keeps the price typed.
    double total = 30, qty = 0, price = 7, gift = 0;
    user.ExpectModalForm("单价反算", [](TForm& f) { f.Execute("btnOK"); });
    EXPECT_TRUE(DoCalcUnitPrice(total, qty, price, gift));
    EXPECT_DOUBLE_EQ(price, 7);
    user.Verify();
}

// Order lines of supplier 7 as the service answers them: order DD01 (goods
// 12 and 10), DD02 (goods 11), then DD01 again (goods 13) after DD02.
struct TOrderLine {
    const char* order;
    int goods;
    double money;
    int dept, store, type;
};

TEST_F(SHAcceptTest, PickingTheSupplierOffersItsOrdersAndTheChosenOnesBecomeTheLines) {
    const std::vector<TOrderLine> lines = {
        {"DD01", 12, 20, 3, 0, cgtOneOff}, {"DD01", 10, 30, 0, 5, cgtStore},
        {"DD02", 11, 5, 4, 0, cgtOneOff},  {"DD01", 13, 7, 4, 0, cgtOneOff}};
    // The answer refers to the local list and runs when the supplier is picked, within this test.
    // Its assertions also check the question: the orders of supplier 7, with CloseList not set.
    service.Answer<TSHInputJob>(purchase_jobs::jm_shi_LoadOrderData, [&lines](TSHInputJob& job) {
        ASSERT_EQ(job.Data.GYSID, 7);
        ASSERT_FALSE(job.Data.CloseList);
        for (const TOrderLine& l : lines) {
            auto& row = TableLabelByID(purchase_tables::tbl_JXC_CGJHDB).CreateEmptyCacheItem(job);
            using namespace purchase_tables;
            row.FieldByColumnID(jhbOrderCode).SetAsString(l.order);
            row.FieldByColumnID(jhbWP).SetAsInteger(l.goods);
            row.FieldByColumnID(jhbWPName).SetAsString("物品" + std::to_string(l.goods));
            row.FieldByColumnID(jhbMoney).SetAsFloat(l.money);
            row.FieldByColumnID(jhbDept).SetAsInteger(l.dept);
            row.FieldByColumnID(jhbStore).SetAsInteger(l.store);
            row.FieldByColumnID(jhbCGType).SetAsInteger(l.type);
            row.FieldByColumnID(jhbGYS).SetAsInteger(7);
            row.FieldByColumnID(jhbGYSName).SetAsString("粮油公司");
            row.FieldByColumnID(jhbBuyer).SetAsInteger(2);
            row.FieldByColumnID(jhbUnitName).SetAsString("箱");
            row.FieldByColumnID(jhbUnitName2).SetAsString("盒");
            // One ordered unit holds 12 of the smaller one. With 2.5 ordered, the bill line must
            // show a planned quantity of 2.5 × 12 = 30.
            row.FieldByColumnID(jhbRate).SetAsFloat(12);
            row.FieldByColumnID(jhbRealQty).SetAsFloat(2.5);
            row.FieldByColumnID(jhbPrice).SetAsFloat(4);
            row.FieldByColumnID(jhbPubRelation).SetAsString(std::to_string(100 + l.goods));
            row.FieldByColumnID(jhbBatchArrive).SetAsInteger(l.goods == 13 ? 1 : 0);
        }
    });
    // A line typed before the supplier was picked, for goods that none of the orders contains. It
    // must be gone once the order's lines are taken over.
    auto m = NewYSD({{20, cgtStore, 0, 5, 1, 1, 120}});
    std::vector<std::pair<std::string, double>> offered;
    user.ExpectModalFrame(trade_common_client::TFrmGLBillSelection::K8ClassID, [&](TQELClientBaseFrame& f) {
        auto& d = dynamic_cast<trade_common_client::TFrmGLBillSelection&>(f);
        EXPECT_EQ(d.GvDetail.RowCount(), 4);  // heading and three orders
        std::vector<TK8CacheItem*> rows;
        platform::TQELCollection shown;
        // The dialog's rows are fetched from the bill itself, the source of the order list. They
        // are copied as order number and money, because the comparison happens after the dialog
        // has closed.
        m->FetchDataCollection(shown);
        for (int i = 0; i < shown.Count(); ++i) {
            auto& r = *static_cast<TK8CacheItem*>(shown.Items(i));
            offered.emplace_back(r.FieldByColumnID(purchase_tables::jhbOrderCode).AsString(),
                                 r.FieldByColumnID(purchase_tables::jhbMoney).AsFloat());
        }
        // Marks one row out of the two called DD01. The choice works by order number, so the later
        // DD01 line with goods 13 comes along although its own row is not marked.
        d.Select("GvDetail", "1,1");  // the first DD01
        d.Execute("ActOK");
    });
    TBaseDataVisualAtom atom(tbl_Supplier);
    atom.AddRow(*session.Context().LookUpBaseData(tbl_Supplier, 1, Variant(7)));
    auto* cs = m->GetMasterCtrlColumnSets().FindColumnSet(shhGYSCode);
    ASSERT_NE(cs, nullptr);
    // Stands for the moment after the user has picked supplier 7 in the lookup. This call loads
    // the orders, shows the selection dialog scripted above and fills the bill before it returns.
    m->CCSAfterQueryRefData(tbl_JXC_SHDH, *cs, atom);
    user.Verify();
    // A repeated, non-adjacent order number makes a row of its own.
    EXPECT_EQ(offered, (std::vector<std::pair<std::string, double>>{{"DD01", 50}, {"DD02", 5}, {"DD01", 7}}));
    // The typed line is gone; every DD01 line is taken, sorted by goods.
    ASSERT_EQ(m->GetBillDetailCount(), 3);
    EXPECT_EQ(m->OrderLines().Count(), 3);
    const int goods[] = {10, 12, 13};
    // The line for goods 12 was ordered as a one-off purchase for department 3. As that department
    // has a physical store the line becomes direct in-out, while goods 13 for department 4 stays
    // one-off.
    const int types[] = {cgtStore, cgtDirect, cgtOneOff};  // department 3 has a physical store
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto& row = m->BillDataObj().DetailItem(i);
        EXPECT_EQ(row.FieldByColumnID(shbWP).AsInteger(), goods[i]);
        EXPECT_EQ(row.FieldByColumnID(shbCGType).AsInteger(), types[i]);
        EXPECT_EQ(row.FieldByColumnID(shbPubRelation).AsInteger(), 100 + goods[i]);
        EXPECT_EQ(row.FieldByColumnID(shbOrderDW).AsInteger(), 2);
        EXPECT_EQ(row.FieldByColumnID(shbOrderUnitName).AsString(), "箱");
        EXPECT_EQ(row.FieldByColumnID(shbDW).AsInteger(), 3);
        EXPECT_EQ(row.FieldByColumnID(shbDWCode).AsString(), "03");
        EXPECT_DOUBLE_EQ(row.FieldByColumnID(shbOrderQty).AsFloat(), 2.5);
        EXPECT_DOUBLE_EQ(row.FieldByColumnID(shbPlanQty).AsFloat(), 30);
        EXPECT_DOUBLE_EQ(row.FieldByColumnID(shbPrice).AsFloat(), 4);
        // Nothing has been received yet, so total quantity and money start at 0 although the order
        // line had both. The ordered quantity and the price are carried over.
        EXPECT_DOUBLE_EQ(row.FieldByColumnID(shbTotalQty).AsFloat(), 0);
        EXPECT_DOUBLE_EQ(row.FieldByColumnID(shbMoney).AsFloat(), 0);
        EXPECT_EQ(row.FieldByColumnID(shbCGY).AsInteger(), 2);
        EXPECT_EQ(row.FieldByColumnID(shbBatchArrive).AsInteger(), goods[i] == 13 ? 1 : 0);
    }
}

TEST_F(SHAcceptTest, OnlyALineOfTheBillBecomesCurrentAndTheVisitorFollowsIt) {
    auto m = NewYSD({{10, cgtStore, 0, 5, 4, 5, 101}, {11, cgtStore, 0, 5, 3, 5, 102}});
    auto& sets = m->GetDetailCtrlColumnSets();
    // Puts the visitor on the first line without raising the changing event, so the cases below
    // start from a known row.
    sets.SetIndexSilently(0);
    // The cases run in order, and a refused index keeps the row of the case before: 2 and 5 lie
    // beyond the two lines and leave goods 10. Index -1, no line, is not refused but does not move
    // the visitor either.
    struct TCase {
        int index;
        bool refused;
        int goodsAfter;  // the goods of the visitor's row afterwards
    } cases[] = {{1, false, 11}, {0, false, 10}, {2, true, 10}, {5, true, 10}, {-1, false, 10}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.index);
        // Starts as the opposite of the expected answer, so the handler has to set the flag in
        // each case. A handler that left it alone would fail them all.
        bool refuse = !c.refused;
        m->CCSDataIndexChangingEvent(tbl_JXC_SHDB, sets, c.index, 0, refuse);
        EXPECT_EQ(refuse, c.refused);
        EXPECT_EQ(sets.FieldByColumnID(shbWP).AsInteger(), c.goodsAfter);
    }
    // Through the group: the line beyond the last is not reached.
    EXPECT_TRUE(sets.LocateIndex(1));
    EXPECT_EQ(sets.FieldByColumnID(shbWP).AsInteger(), 11);
    EXPECT_FALSE(sets.LocateIndex(2));
    EXPECT_EQ(sets.CurrentIndex(), 1);
}

}  // namespace test_SHAccept
