// Purchase requisitions: the save checks in their order, submitting,
// the line arithmetic, the workflow's script operations, the stock warning
// of the stock kind (statement on the embedded database) and the kitchen
// template.
#include <gtest/gtest.h>

#include "platform/data/basedataatoms.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Job_SGProcess.h"
#include "K8JXC_Util_BM_SQD.h"
#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/scriptpack/objectwrapper.h"
#include "tradefixture.h"

namespace test_BMSQD {

using namespace platform;
using namespace platform::purchase_tables;
using namespace purchase_client;
using purchase_jobs::TSGBillApproveJob;

// Holds the base data, the formats of the three requisition kinds and a fake purchasing service.
// Tests build a bill with NewSQD, act on the model and compare memory, database rows and sent
// jobs.
class SQDTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    SQDTest() : service(session.Service(0x12010000)) {
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (3, '03', '采购部', 1)");
        // Employee 1 and store 5 both belong to department 3, matching the head NewSQD fills in.
        // Goods 10 and 11 are placed in store 5 with a maximum of 100 and a safety stock of 50,
        // the numbers behind the stock warning tests.
        db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, BMID) values (1, '01', 'admin', -1, 3)");
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, BMID) values (5, '05', '主仓库', 1, 3)");
        db->Execute("update JC_WP set StoreID = 5, MaxQty = 100, SafeQty = 50 where RwID in (10, 11)");
        // The three kinds share the same head and line tables and differ by model number, which is
        // also the key NewSQD uses to find the format.
        for (auto [number, name] : {std::pair{0x1002, "部门申购单"}, std::pair{0x1009, "库房申购单"}, std::pair{0x100A, "厨房申购单"}})
            formats[number] = FormatOf(number, name, tbl_JXC_SQDH, tbl_JXC_SQDB);
        service.Answer<TSGBillApproveJob>(purchase_jobs::jm_sgba_SaveTrackApprove, [](TSGBillApproveJob&) {});
    }
    // A stored format of the bill-model number on the tables.
    static TBillFormat FormatOf(int32_t number, const char* name, uint32_t head, uint32_t lines) {
        // Saves the format and hands back a copy. Callers outside the constructor keep that copy
        // in a local variable next to their model.
        TBillFormat f;
        f.StdCode = std::to_string(number);
        f.BillName = name;
        f.ModelID = number;
        f.MasterTableID = head;
        f.DetialTableID = lines;
        f.TableRelation = 1;
        SaveBillFormat(f);
        return f;
    }
    // Writes number and text together, so leaving out the text stores an empty one over whatever
    // the option held. An option that influences a new bill has to be set before NewSQD runs.
    void Option(int32_t type, const char* key, int64_t value, std::string text = {}) {
        auto& store = session.Context().GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(type, key);
        item.IntValue = value;
        item.Text = std::move(text);
        store.SaveItem(item);
    }
    // The model number of M must be among the formats made by the constructor, because the map
    // would otherwise create an empty format under it. The returned bill is in the adding state
    // and unsaved.
    template <class M>
    std::unique_ptr<M> NewSQD(std::vector<std::pair<int, double>> lines, int applicant = 1, std::string code = "SQ1") {
        auto m = std::make_unique<M>();
        m->Initialize(nullptr, &formats[M::K8ModelID]);
        EXPECT_TRUE(m->AddBill());
        auto& head = *m->GetMasterCacheItem();
        head.FieldByColumnID(6).SetAsString(code);
        head.FieldByColumnID(15).SetAsFloat(EncodeDate(2026, 3, 15));
        head.FieldByColumnID(sqhDept).SetAsInteger(3);
        head.FieldByColumnID(sqhStore).SetAsInteger(5);
        head.FieldByColumnID(sqhApplicant).SetAsInteger(applicant);
        head.FieldByColumnID(sqhRemark).SetAsString("月度申购");
        head.FieldByColumnID(sqhRef2).SetAsInteger(9);
        for (auto [goods, qty] : lines) {
            m->InsertItem(0, -1);
            // A kitchen bill may already hold template lines after AddBill, so the inserted row is
            // taken from the end and not by its position in the list.
            auto& line = m->BillDataObj().DetailItem(m->GetBillDetailCount() - 1);
            line.FieldByColumnID(sqbWP).SetAsInteger(goods);
            line.FieldByColumnID(sqbRqrQty).SetAsFloat(qty);
        }
        return m;
    }
    // The message a refused save raises; "" when the save went through.
    std::string SaveError(TK8JXCBM_SQD& m) {
        // Serves refusals raised as exceptions. A save that just returns false fails the
        // expectation, so tests of warnings call SaveBill directly.
        try {
            EXPECT_TRUE(m.SaveBill());
            return "";
        } catch (const EQELException& e) {
            return e.what();
        }
    }
    // Gives the first value of the statement as a number, which may be a count or a single field
    // such as a state.
    int Rows(const std::string& sql) { return session.Context().OpenValue(sql).AsInteger(); }

    TFakeService& service;
    std::map<int32_t, TBillFormat> formats;
};

TEST_F(SQDTest, SaveChecksInTheirOrderWithTheFirstFailing) {
    struct Case {
        const char* name;
        int applicant;
        std::string code;
        std::vector<std::pair<int, double>> lines;
        const char* message;  // "" saves
    };
    // The first case breaks three rules and the second two, so the reported messages show the
    // order applicant, number, quantity. The third shows that a later line is checked as well. A
    // bill of blank lines passes the quantity check.
    const Case cases[] = {
        {"no applicant and no number", 0, "", {{10, 0}}, "申请人不能为空。"},
        {"no number, zero quantity", 1, "", {{10, 0}}, "申购单号不能为空。"},
        {"zero quantity at the second line", 1, "SQ1", {{10, 2}, {11, 0}}, "申购数量必须大于零！"},
        {"blank lines only", 1, "SQ1", {{0, 0}}, ""},
        {"two lines", 1, "SQ1", {{10, 2}, {11, 3}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = NewSQD<TK8JXCBM_SQD_BM>(c.lines, c.applicant, c.code);
        if (*c.message) user.ExpectWarning(c.message);
        EXPECT_EQ(m->SaveBill(), !*c.message);
        user.Verify();
        if (*c.message) continue;
        for (int i = 0; i < m->GetBillDetailCount(); ++i) {
            auto& line = m->BillDataObj().DetailItem(i);
            // Blank lines are left out of the comparison; the head's values are expected on lines
            // with content.
            if (line.GetValuesZero()) continue;
            EXPECT_EQ(line.FieldByColumnID(sqbDept).AsInteger(), 3);
            EXPECT_EQ(line.FieldByColumnID(sqbStore).AsInteger(), 5);
            EXPECT_EQ(line.FieldByColumnID(sqbApplicant).AsInteger(), 1);
            EXPECT_EQ(line.FieldByColumnID(sqbSQCode).AsString(), "SQ1");
            EXPECT_EQ(line.FieldByColumnID(sqbRemark).AsString(), "月度申购");
            EXPECT_EQ(line.FieldByColumnID(sqbSQDate).AsFloat(), EncodeDate(2026, 3, 15));
            EXPECT_EQ(line.FieldByColumnID(sqbRef2).AsInteger(), 9);
            // Kind 0 marks the department's requisition; the stock kind uses 1 and the kitchen 2.
            EXPECT_EQ(line.FieldByColumnID(sqbKind).AsInteger(), 0);
        }
        EXPECT_EQ(m->GetMasterCacheItem()->FieldByColumnID(sqhSubmitted).AsInteger(), 0);
    }
    // A bill without any line row is refused by the platform's message exception.
    auto empty = NewSQD<TK8JXCBM_SQD_BM>({});
    // A bill with no rows at all differs from one with a blank row: the latter was saved above,
    // the former ends in an exception.
    EXPECT_EQ(SaveError(*empty), "表体记录为空不能保存。");
}

TEST_F(SQDTest, SubmitIsForSavedOpenBillsAndLocksThem) {
    auto m = NewSQD<TK8JXCBM_SQD_BM>({{10, 2}, {11, 3}});
    // Actions are refreshed by hand after each change of state, since the Enabled flag is read
    // from the last refresh.
    m->UpdateActions();
    EXPECT_FALSE(m->FindAction(cgaConfirm)->Enabled);  // a new bill
    ASSERT_TRUE(m->SaveBill());
    m->UpdateActions();
    EXPECT_TRUE(m->FindAction(cgaConfirm)->Enabled);
    user.ExpectAsk("请确认是否要提交单据审批？\r\n注:提交后将不能再修改本单据。", false);
    m->ExecuteAction(cgaConfirm);
    // The answer no must leave the head's flag at 0; the second run with yes is the one that
    // submits.
    EXPECT_EQ(m->GetMasterCacheItem()->FieldByColumnID(sqhSubmitted).AsInteger(), 0);
    user.ExpectAsk("请确认是否要提交单据审批？\r\n注:提交后将不能再修改本单据。", true);
    m->ExecuteAction(cgaConfirm);
    user.Verify();
    const int32_t id = m->LoadedRowID();
    EXPECT_EQ(Rows("select IsSubmit from jxc_sqdh where RwID = " + std::to_string(id)), 1);
    // The two lines move to state 1 together with the head's submitted flag.
    EXPECT_EQ(Rows("select count(*) from jxc_sqdb where PipeState = 1 and MstrID = " + std::to_string(id)), 2);
    m->UpdateActions();
    EXPECT_FALSE(m->FindAction(cgaConfirm)->Enabled);  // submitted
    EXPECT_TRUE(m->CheckIsAudit(true));
    user.ExpectHint("申购单已经提交，不能再进行修改操作。");
    EXPECT_FALSE(m->ModBill());
    user.ExpectHint("申购单已经提交，不能再进行删除操作。");
    EXPECT_FALSE(m->DelBill());
    user.Verify();
}

TEST_F(SQDTest, MoneyFollowsPriceAndQuantity) {
    auto m = NewSQD<TK8JXCBM_SQD_BM>({{10, 4}});
    auto& sets = m->GetDetailCtrlColumnSets();
    // The column sets work on one line at a time, so the line is chosen before a value is entered
    // through them.
    sets.LocateIndex(0);
    auto& line = m->BillDataObj().DetailItem(0);
    sets.FindColumnSet(sqbPrice)->SetValueText("2.5");
    // Values go through the column sets because a direct write to the field would not show the
    // recalculation. The quantity is 4, so a price of 2.5 gives the money 10.
    EXPECT_DOUBLE_EQ(line.FieldByColumnID(sqbMoney).AsFloat(), 10);
    sets.FindColumnSet(sqbMoney)->SetValueText("12");
    // Entering the money works backwards: 12 over a quantity of 4 sets the price to 3.
    EXPECT_DOUBLE_EQ(line.FieldByColumnID(sqbPrice).AsFloat(), 3);
    sets.FindColumnSet(sqbRqrQty)->SetValueText("0");
    // A quantity of 0 brings the money to 3 times 0, which is 0.
    EXPECT_DOUBLE_EQ(line.FieldByColumnID(sqbMoney).AsFloat(), 0);
    sets.FindColumnSet(sqbMoney)->SetValueText("7");
    EXPECT_DOUBLE_EQ(line.FieldByColumnID(sqbPrice).AsFloat(), 0);  // no quantity: price 0
    // Acceptances 1 and 2 are in state 6 and number 3 in state 5. The highest row would give 9,
    // but its state does not count, so 5.25 from row 2 is the last price.
    db->Execute("insert into Jxc_shdb (RwID, WPID, StoreID, checknum, UnitPrice, PipeState) values "
                "(1, 10, 5, 1, 4.5, 6), (2, 10, 5, 1, 5.25, 6), (3, 10, 5, 1, 9, 5)");
    EXPECT_DOUBLE_EQ(m->GetLastPrice(10), 5.25);  // the latest confirmed acceptance
    // Goods 11 has no acceptance, and the answer is 0 and not an error.
    EXPECT_DOUBLE_EQ(m->GetLastPrice(11), 0);
}

// The goods picked on a line bring the name of their unit and their last price.
TEST_F(SQDTest, PickedGoodsBringTheirUnitName) {
    auto m = NewSQD<TK8JXCBM_SQD_BM>({{10, 4}, {11, 2}});
    auto& sets = m->GetDetailCtrlColumnSets();
    for (int i : {0, 1}) {
        sets.LocateIndex(i);
        TBaseDataVisualAtom atom(tbl_Goods);
        // The atom holds no picked row, so the goods number NewSQD put on the line is what
        // identifies the unit.
        m->CCSAfterQueryRefData(tbl_JXC_SQDB, *sets.FindColumnSet(sqbWPCode), atom);
    }
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByColumnID(sqbUnitName).AsString(), "个");
    EXPECT_EQ(m->BillDataObj().DetailItem(1).FieldByColumnID(sqbUnitName).AsString(), "个");
}

// Calls the bill's operations by name through the script host, as a workflow would, then checks
// the job sent, the stored states and the answers to calls that do not fit.
TEST_F(SQDTest, WorkflowScriptsCompleteAndCancel) {
    auto m = NewSQD<TK8JXCBM_SQD_BM>({{10, 4}, {11, 3}});
    // One line gets an approved quantity of its own and the other stays at zero, to tell filling
    // in from overwriting.
    m->BillDataObj().DetailItem(1).FieldByColumnID(sqbApprvQty).SetAsFloat(1.5);
    ASSERT_TRUE(m->SaveBill());
    scriptpack::TScriptHost host;
    EXPECT_TRUE(host.Call(m.get(), "BillComplete").AsBoolean());
    auto sent = service.Sent<TSGBillApproveJob>(purchase_jobs::jm_sgba_SaveTrackApprove);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0]->Count(), 2);
    auto& first = sent[0]->ItemAs<TK8CacheItem>(0);
    auto& second = sent[0]->ItemAs<TK8CacheItem>(1);
    EXPECT_DOUBLE_EQ(first.FieldByColumnID(sqbApprvQty).AsFloat(), 4);  // filled from the request
    EXPECT_DOUBLE_EQ(second.FieldByColumnID(sqbApprvQty).AsFloat(), 1.5);  // kept
    EXPECT_EQ(first.FieldByColumnID(sqbPipeState).AsInteger(), 3);
    EXPECT_EQ(first.FieldByColumnID(sqbApprover).AsString(), "admin");
    // Completing puts the head in state 1 while the lines in the job carry state 3; the two are
    // separate scales.
    EXPECT_EQ(m->GetMasterCacheItem()->FieldByColumnID(sqhPipeState).AsInteger(), 1);

    // The host finds the operation although the name is written in lower case. Cancelling changes
    // the stored head and both stored lines to -1.
    EXPECT_TRUE(host.Call(m.get(), "billcancel").AsBoolean());
    const std::string id = std::to_string(m->LoadedRowID());
    EXPECT_EQ(Rows("select PipeState from jxc_sqdh where RwID = " + id), -1);
    EXPECT_EQ(Rows("select count(*) from jxc_sqdb where PipeState = -1 and MstrID = " + id), 2);

    // A name the wrapper does not know, or an object of another class, answers Null.
    TK8JXCObjWrapper wrapper;
    Variant result;
    wrapper.CallMethod(m.get(), typeid(TK8JXCBM_SQD), "BILLSAVE", {}, result);
    EXPECT_TRUE(result.IsNull());
    // This model is not a requisition. The type passed in the next call claims that it is, so the
    // wrapper has to look at the object itself.
    tradetest::TTestJXCModel other;
    wrapper.CallMethod(&other, typeid(TK8JXCBM_SQD), "BILLCOMPLETE", {}, result);
    EXPECT_TRUE(result.IsNull());
    EXPECT_TRUE(host.Call(&other, "BillComplete").IsNull());
}

// Checks the sum of balance, incoming, requested and outgoing quantity against the maximum and the
// safety stock: above the maximum the save is refused, above the safety stock the user is asked.
TEST_F(SQDTest, StockWarningAsATable) {
    // The stock check runs when this option is on; without it the stock kind saves without a
    // question.
    Option(273, "KCWarnValid", 1);
    db->Execute("insert into jxc_kcye (StoreID, WPID, YEQty, YEInQty_U, YEOutQty_U) values (5, 10, 40, 0, 5)");
    // Incoming: another requisition's line (state 1), a plan line (state 2) and an acceptance line (state 3);
    // outgoing: an unconfirmed return of 2.
    db->Execute("insert into jxc_sqdb (RwID, MstrID, WPID, StoreID, rqrQty, PipeState) values (900, 77, 10, 5, 10, 1)");
    // Together with the requisition line of 10 and the acceptance of 3, this plan line of 5 makes
    // up the incoming 18.
    db->Execute("insert into jxc_cgjhdb (RwID, WPID, StoreID, RealQty, PipeState) values (1, 10, 5, 5, 2)");
    db->Execute("insert into Jxc_shdb (RwID, WPID, StoreID, checknum, PipeState) values (1, 10, 5, 3, 3)");
    db->Execute("insert into cgthdh (rwid, billstate) values (1, 0)");
    // The return of 2 joins the 5 already noted as outgoing on the balance row, which gives the
    // outgoing 7.
    db->Execute("insert into cgthdb (rwid, masterid, Storeid, wpid, ReturnNumber) values (1, 1, 5, 10, 2)");
    // Balance 40 + incoming 18 - outgoing 7 = 51 before this bill.
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> lines;
        double max;
        const char* error;    // "" none
        const char* warning;  // "" none
    };
    // Starting from 51, two lines of 30 and 20 make 101 and are refused. A line of 49 makes
    // exactly 100, which passes without a question. A line of 10 makes 61, above the safety stock
    // of 50, and asks. With a maximum of 0 the same 61 brings just the note on the maximum. Goods
    // without a balance row are not judged, even at 500.
    const Case cases[] = {
        {"no balance row for the goods", {{11, 500}}, 100, "", ""},
        {"two lines of one goods summed", {{10, 30}, {10, 20}}, 100,
         "物品[大米]的库存余额101.00=确认后的库存余额40.00+未确认的入库18.00+申购数量50.00-未确认的出库7.00大于最高库存100.00.\r\n", ""},
        {"total equal to the maximum", {{10, 49}}, 100, "", ""},
        {"above the safety stock", {{10, 10}}, 100, "",
         "物品[大米]的库存余额61.00=确认后的库存余额40.00+未确认的入库18.00+申购数量10.00-未确认的出库7.00大于安全库存50.00.\r\n"},
        {"no maximum", {{10, 10}}, 0, "", "物品[大米]的最高库存为0,系统将忽略此判断。\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->Execute("update JC_WP set MaxQty = " + std::to_string(c.max) + " where RwID = 10");
        // The statement above changes the table directly, so the cached goods are reset for the
        // new maximum to be seen.
        session.Context().ResetBaseData(tbl_Goods);
        auto m = NewSQD<TK8JXCBM_SQD_KC>(c.lines);
        // The warning stands between a fixed opening and the closing question. It is answered with
        // yes, so the save goes on and SaveError returns an empty text.
        if (*c.warning) user.ExpectAsk(std::string("单据保存后,\r\n") + c.warning + "您是否保存?", true);
        EXPECT_EQ(SaveError(*m), c.error);
        user.Verify();
        db->Execute("delete from jxc_sqdb where MstrID <> 77");  // each case against the same stock
    }
}

TEST_F(SQDTest, AWarningAnsweredNoKeepsTheBillUnsaved) {
    Option(273, "KCWarnValid", 1);
    db->Execute("insert into jxc_kcye (StoreID, WPID, YEQty) values (5, 10, 60)");
    // The sum 60 + 1 = 61 lies above the safety stock of 50 and below the maximum of 100, so the
    // user is asked and the save is not refused outright.
    auto m = NewSQD<TK8JXCBM_SQD_KC>({{10, 1}});
    user.ExpectAsk("单据保存后,\r\n物品[大米]的库存余额61.00=确认后的库存余额60.00+未确认的入库0.00+申购数量1.00-未确认的出库0.00"
                   "大于安全库存50.00.\r\n您是否保存?",
                   false);
    EXPECT_FALSE(m->SaveBill());
    user.Verify();
    // No head row may exist: the question comes before anything is stored.
    EXPECT_EQ(Rows("select count(*) from jxc_sqdh"), 0);
}

// The stored lines of a requisition count as incoming for others. When the same bill is saved
// again they must be left out, or 40 + 60 + 60 = 160 would exceed the maximum of 100.
TEST_F(SQDTest, AReSavedRequisitionCountsItsOwnLinesOnce) {
    Option(273, "KCWarnValid", 1);
    db->Execute("insert into jxc_kcye (StoreID, WPID, YEQty) values (5, 10, 40)");
    auto m = NewSQD<TK8JXCBM_SQD_KC>({{10, 60}});  // 40 + 60 = 100: the maximum, no warning
    ASSERT_TRUE(m->SaveBill());
    ASSERT_TRUE(m->ModBill());
    m->BillDataObj().DetailItem(0).FieldByColumnID(sqbRemark).SetAsString("再次保存");
    // Its stored 60 are not counted on top of its current 60.
    EXPECT_TRUE(m->SaveBill());
    user.Verify();
    // The last argument names the bill whose lines are left out of the incoming quantity. With
    // this bill's id the sum is 0; with 0 no bill is left out and its 60 appear.
    const auto rows = KCWarnRows(session.Context(), 5, {10}, m->LoadedRowID());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].YEInQty_U, 0);
    EXPECT_DOUBLE_EQ(KCWarnRows(session.Context(), 5, {10}, 0)[0].YEInQty_U, 60);  // others see it
}

TEST_F(SQDTest, StockKindChecksTheGoodsStoreAndSkipsTheWarningWhenOff) {
    auto m = NewSQD<TK8JXCBM_SQD_KC>({{10, 500}});
    EXPECT_TRUE(m->SaveBill());  // warning off: no statement, no question
    // Goods 11 moves to store 6 while the bill is for store 5, so its second line breaks the rule
    // although the first is fine.
    db->Execute("update JC_WP set StoreID = 6 where RwID = 11");
    session.Context().ResetBaseData(tbl_Goods);
    auto other = NewSQD<TK8JXCBM_SQD_KC>({{10, 1}, {11, 1}});
    user.ExpectWarning("该物品不属于此仓库,请重新录入。");
    EXPECT_FALSE(other->SaveBill());
    user.Verify();
    // The kind is already 1 on a bill that could not be saved, so it does not depend on a
    // successful save.
    EXPECT_EQ(other->GetMasterCacheItem()->FieldByColumnID(sqhKind).AsInteger(), 1);
}

TEST_F(SQDTest, KitchenTemplateLoadsKnownGoodsAndDropsZeroLines) {
    // The template is a comma-separated list of goods numbers. It has to be stored before the bill
    // is made, since adding the bill is what reads it.
    Option(CFTemplateInfoType, CFTemplateKey, 0, "10,abc,,999,11");
    // No lines are passed in, so the two found below come from the template.
    auto m = NewSQD<TK8JXCBM_SQD_CF>({});
    ASSERT_EQ(m->GetBillDetailCount(), 2);  // "abc", "" and 999 dropped
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByColumnID(sqbWPName).AsString(), "大米");
    EXPECT_EQ(m->BillDataObj().DetailItem(1).FieldByColumnID(sqbWPCode).AsString(), "0102");
    EXPECT_EQ(m->BillDataObj().DetailItem(1).FieldByColumnID(sqbUnitName).AsString(), "个");
    EXPECT_EQ(m->GetMasterCacheItem()->FieldByColumnID(sqhKind).AsInteger(), 2);
    // Goods 11 gets a quantity and goods 10 stays at zero, which leaves one line to keep and one
    // to drop.
    m->BillDataObj().DetailItem(1).FieldByColumnID(sqbRqrQty).SetAsFloat(3);
    EXPECT_TRUE(m->SaveBill());  // the zero line passes the check, then goes
    // The line is gone from the bill in memory as well as from the table, so both counts are 1.
    EXPECT_EQ(m->GetBillDetailCount(), 1);
    EXPECT_EQ(Rows("select count(*) from jxc_sqdb where MstrID = " + std::to_string(m->LoadedRowID())), 1);
}

// Picking a store clears the department with its name, and picking a department clears the store,
// so a template never ends up with both after a pick.
TEST_F(SQDTest, ATemplateBelongsToAStoreOrADepartment) {
    TBillFormat f = FormatOf(TK8JXCCGCommUseWPModel::K8ModelID, "常用物品", tbl_JXC_CommUseWPH, tbl_JXC_CommUseWPB);
    TK8JXCCGCommUseWPModel m;
    m.Initialize(nullptr, &f);
    ASSERT_TRUE(m.Add());
    // The tracer is called directly below, so the test stops here if the model has none.
    ASSERT_NE(m.FieldTracer(), nullptr);
    auto& head = *m.GetMasterCacheItem();
    auto& sets = m.GetMasterCtrlColumnSets();
    TBaseDataVisualAtom atom;
    // Both owners are filled in by hand first; the tracer then has something to clear, and which
    // one it clears depends on the column passed to it.
    head.FieldByColumnID(cuhDept).SetAsInteger(3);
    head.FieldByColumnID(cuhDept + 2).SetAsString("采购部");
    head.FieldByColumnID(cuhStore).SetAsInteger(5);
    m.FieldTracer()->MasterCCSAfterQueryRefData(*sets.FindColumnSet(int16_t(cuhStore + 1)), atom);  // a store picked
    EXPECT_EQ(head.FieldByColumnID(cuhDept).AsInteger(), 0);
    EXPECT_EQ(head.FieldByColumnID(cuhDept + 2).AsString(), "");
    EXPECT_EQ(head.FieldByColumnID(cuhStore).AsInteger(), 5);
    head.FieldByColumnID(cuhDept).SetAsInteger(3);
    m.FieldTracer()->MasterCCSAfterQueryRefData(*sets.FindColumnSet(int16_t(cuhDept + 1)), atom);  // a department picked
    EXPECT_EQ(head.FieldByColumnID(cuhStore).AsInteger(), 0);
    EXPECT_EQ(head.FieldByColumnID(cuhDept).AsInteger(), 3);
    EXPECT_EQ(m.ModelDescription(), "常用物品维护");
}

TEST_F(SQDTest, InternalPurchaseIsSubmittedWithoutRequisitionChecks) {
    TBillFormat f = FormatOf(TK8JXCBM_Internal_SQD::K8ModelID, "采购单", tbl_JXC_NBCGH, tbl_JXC_NBCGB);
    // This kind has its own tables and is built here step by step, because NewSQD covers the three
    // requisition kinds.
    TK8JXCBM_Internal_SQD m;
    m.Initialize(nullptr, &f);
    ASSERT_TRUE(m.AddBill());
    EXPECT_EQ(m.GetMasterCacheItem()->FieldByColumnID(sqhKind).AsInteger(), 3);
    m.InsertItem(0, -1);
    m.BillDataObj().DetailItem(0).FieldByColumnID(sqbWP).SetAsInteger(10);  // no quantity, no applicant: saved
    m.UpdateActions();
    EXPECT_FALSE(m.FindAction(cgaConfirm)->Enabled);
    // Budget needs a department in the head, and this bill has none.
    EXPECT_FALSE(m.FindAction(cgaBudget)->Enabled);  // no department
    ASSERT_TRUE(m.SaveBill());
    m.UpdateActions();
    ASSERT_TRUE(m.FindAction(cgaConfirm)->Enabled);
    user.ExpectAsk("请确认是否要提交单据？\r\n注:提交后将不能再修改本单据。", true);
    m.ExecuteAction(cgaConfirm);
    user.Verify();
    // The bill has a single line, so the statement reads that line's state directly.
    EXPECT_EQ(Rows("select PipeState from jxc_nbcgb"), 1);
    EXPECT_TRUE(m.CheckIsAudit(true));
    user.ExpectHint("申购单已经提交，不能再进行修改操作。");
    EXPECT_FALSE(m.ModBill());
    // Cancelling the submission opens it again.
    user.ExpectAsk("请确认是否要取消提交单据？", true);
    EXPECT_TRUE(m.AuditBill(false));
    user.Verify();
    // Cancelling takes back both marks of the submission, the head's flag and the line's state,
    // each to 0.
    EXPECT_EQ(Rows("select IsSubmit from jxc_nbcgh"), 0);
    EXPECT_EQ(Rows("select PipeState from jxc_nbcgb"), 0);
}

}  // namespace test_BMSQD

namespace test_BMSQD {

// The goods lookup of each requisition kind keeps the goods of its
// restriction and says which ones, so that a refused code is told the
// restriction (store, ABC class or stock flag), not a missing goods item.
TEST_F(SQDTest, GoodsLookupsSayTheirRestriction) {
    // Goods 10 carries both the class A and the stock flag and goods 11 neither, so the same pair
    // serves whichever of the two marks the option selects.
    db->Execute("update JC_WP set ABCClass = 'A', IsStock = 1 where RwID = 10");
    db->Execute("update JC_WP set ABCClass = '', IsStock = 0 where RwID = 11");
    session.Context().ResetBaseData(tbl_Goods);
    // The store kind keeps goods 10 and drops 11; the department and kitchen kinds do the reverse.
    // The words must name the mark in use, the ABC class with WZFD off and the stock flag with it
    // on.
    struct Case {
        int Kind;  // 0 department, 1 store, 2 kitchen
        bool WZFD;
        int32_t Kept, Dropped;
        const char* Words;
    } cases[] = {
        {1, false, 10, 11, "库房申购单只能申购仓库为“主仓库”、ABC分类为 A的物品（在“物品”中设置其仓库和ABC分类）"},
        {1, true, 10, 11, "库房申购单只能申购仓库为“主仓库”、勾选了“库存物品”的物品（在“物品”中设置其仓库和库存物品）"},
        {0, false, 11, 10, "申购单只能申购非库存物品：ABC分类不是 A的物品（库存物品由库房申购单申购）"},
        {0, true, 11, 10, "申购单只能申购非库存物品：没有勾选“库存物品”的物品（库存物品由库房申购单申购）"},
        {2, false, 11, 10, "申购单只能申购非库存物品：ABC分类不是 A的物品（库存物品由库房申购单申购）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Words);
        // Set before the bill is created, and written in both directions because the value stays
        // from one case to the next.
        Option(273, "WZFD", c.WZFD ? 1 : 0);
        std::unique_ptr<TK8JXCBM_SQD> m;
        if (c.Kind == 0) m = NewSQD<TK8JXCBM_SQD_BM>({{10, 1}});
        else if (c.Kind == 1) m = NewSQD<TK8JXCBM_SQD_KC>({{10, 1}});
        else m = NewSQD<TK8JXCBM_SQD_CF>({{10, 1}});
        TBaseDataVisualAtom atom(tbl_Goods);
        bool accept = true;
        // This call, made before a lookup opens, attaches the restriction and its wording to the
        // atom. The checks below then ask the atom itself, without any picker.
        m->CCSBeforeQueryRefData(tbl_JXC_SQDB, *m->GetDetailCtrlColumnSets().FindColumnSet(sqbWPCode), atom, accept);
        EXPECT_EQ(atom.UserDynamicFilterWords(), c.Words);
        auto& goods = session.Context().GetBaseDataProvider(tbl_Goods);
        // Rows are tested one by one against the atom's filter: the kept goods must pass and the
        // dropped goods must not, so a filter that lets everything through would fail.
        EXPECT_TRUE(atom.AcceptRow(*goods.FindByRwID(c.Kept)));
        EXPECT_FALSE(atom.AcceptRow(*goods.FindByRwID(c.Dropped)));
    }
}

}  // namespace test_BMSQD
