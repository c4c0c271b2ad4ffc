// Store transfers: required fields by mode, the state action by status,
// goods by category, the processors' indexes and selections, and the
// condition screen of transfer processing.

#include <gtest/gtest.h>

#include "K8JXC_Frame_KJDBDProcessFilterCondi.h"
#include "K8_BillModel_JXC_KJDBD.h"
#include "platform/data/platformtables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_KJDBDBillModel {

using namespace platform;
using namespace stock_client;
using namespace platform::stock_jobs;

class KJDBDBillModelTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // Every model of these tests uses this one format, and Stored writes its row ID into BillTag,
    // so the format is saved before any bill is stored.
    KJDBDBillModelTest() {
        fmt.StdCode = "DB";
        fmt.BillName = "仓库调拨单";
        fmt.ModelID = 0x1130;
        fmt.MasterTableID = tbl_JXC_KJDBDH;
        fmt.DetialTableID = tbl_JXC_KJDBDB;
        fmt.TableRelation = 1;
        SaveBillFormat(fmt);
        // The stores 1 and 2 serve as out store and in store throughout, and the staff row with ID
        // 1 as the keeper.
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, StoreKind) values "
                    "(1, '01', '主仓库', 1, 0), (2, '02', '分仓库', 1, 1)");
        db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (1, '01', '张三', -1, 407)");
    }
    // The model gets a pointer to fmt, which as a member of the fixture outlives the models made
    // in a test.
    std::unique_ptr<TK8JXCKJDBDModel> NewModel() {
        auto m = std::make_unique<TK8JXCKJDBDModel>();
        m->Initialize(nullptr, &fmt);
        return m;
    }
    // A stored transfer of the status, loaded.
    std::unique_ptr<TK8JXCKJDBDModel> Stored(int32_t status) {
        // A test may call this several times, and the row ID is fixed at 7, so the earlier row has
        // to go before the insert.
        db->Execute("delete from jxc_kjdbdh");
        db->Execute(Format("insert into jxc_kjdbdh (RwID, BillCode, BillTag, BillDate, OutStoreID, InStoreID, "
                           "BillStatus) values (7, 'DB007', %d, '2026-03-10 00:00:00', 1, 2, %d)",
                           {fmt.RwID, status}));
        auto m = NewModel();
        EXPECT_TRUE(m->FindBill(7));
        return m;
    }
    TBillFormat fmt;
};

TEST_F(KJDBDBillModelTest, RequiredFieldsByMode) {
    auto m = NewModel();
    struct Row {
        int16_t column;
        const char* msg;
        bool ignorable;
    };
    // Looks at the tail of the required fields alone. With four rows the check starts at Count() -
    // 4, so fields that come before them don't matter, but the order of the last four does.
    auto check = [&](TK8JXCKJDBDModel& model, std::initializer_list<Row> rows) {
        auto& head = model.HeadFields();
        const int base = head.Count() - int(rows.size());
        int i = base;
        for (const auto& r : rows) {
            EXPECT_EQ(head.Items(i).ColumnID, r.column);
            EXPECT_EQ(head.Items(i).Msg, r.msg);
            EXPECT_EQ(head.Items(i).Ignorable, r.ignorable);
            ++i;
        }
    };
    check(*m, {{kjdbdhOutStore, "调出仓库字段不可为空！", false},
               {kjdbdhInStore, "调入仓库字段不可为空！", false},
               {kjdbdhOutKeeper, "调出仓库库管员字段为空\r\n忽略此警告？", true},
               {kjdbdhInKeeper, "调入仓库库管员字段为空\r\n忽略此警告？", true}});
    // Switches the wording for models made from here on. The model m above was made without it and
    // has the store texts, dept gets the department texts.
    tradetest::TZYWZAnswer zywz;
    auto dept = NewModel();
    check(*dept, {{kjdbdhOutStore, "调出部门字段不可为空！", false},
                  {kjdbdhInStore, "调入部门字段不可为空！", false},
                  {kjdbdhOutKeeper, "调出部门管理员字段为空\r\n忽略此警告？", true},
                  {kjdbdhInKeeper, "调入部门管理员字段为空\r\n忽略此警告？", true}});
    // Saving: no out store stops; an empty in-store keeper only warns, on its own.
    ASSERT_TRUE(dept->AddBill());
    auto& h = dept->GetMasterCtrlColumnSets();
    h.FieldByColumnID(6).SetAsString("DB001");
    // One complete line with goods and quantity, so that the missing stores are what stops the
    // save.
    dept->InsertItem(0, -1, 1);
    dept->GetDetailCtrlColumnSets().FieldByColumnID(kjdbdbWP).SetAsInteger(10);
    dept->GetDetailCtrlColumnSets().FieldByColumnID(kjdbdbQty).SetAsFloat(2);
    // Both stores are empty, but one hint is expected: the first field that can't be ignored ends
    // the check.
    user.ExpectHint("调出部门字段不可为空！");
    EXPECT_FALSE(dept->SaveBill());
    // A store change empties the lines: the stores first.
    h.FindColumnSet(kjdbdhOutStore)->SetValue(Variant(1));
    h.FindColumnSet(kjdbdhInStore)->SetValue(Variant(2));
    h.FieldByColumnID(kjdbdhOutKeeper).SetAsInteger(1);
    // The line has to be entered again, as setting the stores has emptied the lines.
    dept->InsertItem(0, -1, 1);
    dept->GetDetailCtrlColumnSets().FieldByColumnID(kjdbdbWP).SetAsInteger(10);
    dept->GetDetailCtrlColumnSets().FieldByColumnID(kjdbdbQty).SetAsFloat(2);
    // The out keeper is filled in, so the in keeper alone is asked about. Answering no stops the
    // save, although the field may be left empty.
    user.ExpectWarn("调入部门管理员字段为空\r\n忽略此警告？", false);
    EXPECT_FALSE(dept->SaveBill());
    user.Verify();
}

// The one state action changes its caption with the status: 0 audits, 16 generates the stock
// bills, and at 32 and 48 it is disabled. The second half checks which operation is sent, 1 from
// status 0 and 2 from status 16.
TEST_F(KJDBDBillModelTest, StatusToStateActionAndItsOperation) {
    struct Case {
        int32_t status;
        const char* caption;
        bool enabled;
    };
    const Case cases[] = {{0, "完成", true}, {16, "生成出入库单", true}, {32, "完成", false}, {48, "无", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto m = Stored(c.status);
        m->UpdateActions();
        EXPECT_EQ(m->FindAction(kjdbdaPost)->Caption, c.caption);
        EXPECT_EQ(m->FindAction(kjdbdaPost)->Enabled, c.enabled);
        // Transfers don't have the general audit action. The state action takes its place.
        EXPECT_EQ(m->FindAction(kcaAudit), nullptr);
    }
    // With no bill loaded the action looks as it does for status 48.
    auto none = NewModel();
    none->UpdateActions();
    EXPECT_EQ(none->FindAction(kjdbdaPost)->Caption, "无");
    EXPECT_FALSE(none->FindAction(kjdbdaPost)->Enabled);

    // The answer leaves the bill in the record and sets a message, which the model takes as a
    // refusal and throws as an exception.
    std::vector<TK8JXCKJDBDPostInfo> sent;
    session.Service(StockServiceID).AnswerCall<TK8JXCKJDBDPostInfo>([&](TK8JXCKJDBDPostInfo& rec) {
        sent.push_back(rec);
        rec.Msg = "调出仓库库存不足";  // refused: the bill comes back
    });
    auto m = Stored(0);
    user.ExpectAsk("您确实要审核该单据\r\n并生成相应的出入库单吗?", true);
    try {
        m->ExecuteAction(kjdbdaPost);
        ADD_FAILURE();
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "调出仓库库存不足");
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Operation, 1);
    ASSERT_EQ(sent[0].Bills.size(), 1u);
    EXPECT_EQ(sent[0].Bills[0].BillID, 7);
    // Loads a new model, because the action goes by the status of the bill it holds.
    m = Stored(16);
    user.ExpectAsk("您确实要生成相应的出入库单吗?", true);
    EXPECT_THROW(m->ExecuteAction(kjdbdaPost), EQELException);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Operation, 2);
    // Answering no ends the action quietly: nothing is thrown and the number of requests stays at
    // 2.
    user.ExpectAsk("您确实要生成相应的出入库单吗?", false);
    m->ExecuteAction(kjdbdaPost);
    EXPECT_EQ(sent.size(), 2u);
    user.Verify();
}

TEST_F(KJDBDBillModelTest, GoodsByCategoryNeedTheOutStoreAndSkipGoodsOnTheBill) {
    auto m = NewModel();
    ASSERT_TRUE(m->AddBill());
    EXPECT_EQ(m->FindAction(kcaMultiWP)->Caption, "按类别选取物品");
    m->UpdateActions();
    // Goods can't be chosen by category until the out store is known. The state is worked out in
    // UpdateActions, so that is called again after the store is set.
    EXPECT_FALSE(m->FindAction(kcaMultiWP)->Enabled);
    m->GetMasterCtrlColumnSets().FindColumnSet(kjdbdhOutStore)->SetValue(Variant(1));
    m->UpdateActions();
    EXPECT_TRUE(m->FindAction(kcaMultiWP)->Enabled);
    // Goods 10 already there, an empty line between.
    m->InsertItem(0, -1, 2);
    auto& d = m->GetDetailCtrlColumnSets();
    // Moves to the first line, so goods 10 goes there and the second line stays empty for the
    // helper to fill.
    d.SetIndexSilently(0);
    d.FieldByColumnID(kjdbdbWP).SetAsInteger(10);
    auto& helper = static_cast<TK8JXCKJDBDBillHelper&>(m->KCHelper());
    TK8MultiWPSelectFA atom;
    atom.ForAdd = true;
    // Goods 10 is on the bill already and 11 is new, so one call tries both the skipping and the
    // adding.
    atom.WPs = {session.Context().LookUpBaseData(tbl_Goods, bcRwID, Variant(10)),
                session.Context().LookUpBaseData(tbl_Goods, bcRwID, Variant(11))};
    ASSERT_TRUE(atom.WPs[0] && atom.WPs[1]);
    helper.DoMultiAddWP(atom);
    // Still two lines: 10 was skipped, and 11 went into the empty line instead of being appended.
    ASSERT_EQ(m->GetBillDetailCount(), 2);
    // Fetches the line afresh on each use, since the helper changes the list between the checks.
    auto line = [&](int i) -> TK8CacheItem& { return m->GetDetailCacheItems()->ItemAs<TK8CacheItem>(i); };
    EXPECT_EQ(KCIntOf(line(0), kjdbdbWP), 10);
    EXPECT_EQ(KCIntOf(line(1), kjdbdbWP), 11);
    // The name is two columns after the ID, for goods and for units alike. The sum is an int, so
    // it is cast back to the type of a column ID.
    EXPECT_EQ(KCTextOf(line(1), int16_t(kjdbdbWP + 2)), "牛奶");
    EXPECT_EQ(KCIntOf(line(1), kjdbdbUnit), 1);
    EXPECT_EQ(KCTextOf(line(1), int16_t(kjdbdbUnit + 2)), "个");
    EXPECT_DOUBLE_EQ(KCFloatOf(line(1), kjdbdbBZL), 1);
    // Once more: nothing new; replacing starts from empty lines.
    helper.DoMultiAddWP(atom);
    EXPECT_EQ(m->GetBillDetailCount(), 2);
    // Without ForAdd the existing lines are dropped first. Goods 11 is taken off the list, so a
    // single line with goods 10 must remain, even though that was on the bill before.
    atom.ForAdd = false;
    atom.WPs.pop_back();
    helper.DoMultiAddWP(atom);
    ASSERT_EQ(m->GetBillDetailCount(), 1);
    EXPECT_EQ(KCIntOf(line(0), kjdbdbWP), 10);
}

// Starts from status 32 with auditor and both generated bills filled in, so every field that is
// checked for 0 had a value before the paste. The out store is the counterpart: it belongs to the
// transfer and is kept.
TEST_F(KJDBDBillModelTest, APastedTransferLosesWhatAuditAndGenerationWrote) {
    auto m = Stored(32);
    auto& head = *m->GetMasterCacheItem();
    KCSetField(head, kjdbdhAuditor, Variant(3));
    KCSetField(head, kjdbdhRKD, Variant(40));
    KCSetField(head, kjdbdhCKD, Variant(41));
    KCSetField(head, kjdbdhAuditorName, Variant("张三"));
    m->AfterPaste();
    for (int16_t column : {kjdbdhStatus, kjdbdhAuditor, kjdbdhRKD, kjdbdhCKD}) EXPECT_EQ(KCIntOf(head, column), 0);
    EXPECT_EQ(KCTextOf(head, kjdbdhAuditorName), "");
    EXPECT_EQ(KCIntOf(head, kjdbdhOutStore), 1);
}

TEST_F(KJDBDBillModelTest, ProcessorsIndexesTitlesAndSelections) {
    std::vector<TK8JXCKJDBDBillProcessInfo> asked;
    // Only records the request and adds no rows. These tests look at what is asked for, not at the
    // bills selected.
    session.Service(StockServiceID).AnswerCall<TK8JXCKJDBDBillProcessInfo>(
        [&](TK8JXCKJDBDBillProcessInfo& rec) { asked.push_back(rec); });
    TK8JXCKJDBDBillProcessor p;
    EXPECT_EQ(p.ProcessIndex(), 1);
    struct Case {
        int32_t index;
        const char* title;
        const char* action;
        int64_t resource;
        int32_t status;
    };
    // Indexes 1 and 17 share the title and select status 0, but have different rights. 16 and 17
    // share the right and select different bills, 16 and 0.
    const Case cases[] = {{1, "库间调拨单审核", "审核", 0x6327, 0},
                          {16, "库间调拨单生成单据", "生成调拨出入库单", 0x6328, 16},
                          {17, "库间调拨单审核", "审核并生成出入库单", 0x6328, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        p.SetProcessIndex(c.index);
        std::string title, action;
        int image = 0;
        p.GetTitles(title, action, image);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(action, c.action);
        EXPECT_EQ(image, -1);
        EXPECT_EQ(p.GetResourceID(), c.resource);
        p.SelectBills();
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().BillState, c.status);
    }
    // None of these is taken for a valid index: 2 to 4 lie between the valid ones, and 32 is a
    // bill status but no index.
    for (int32_t bad : {2, 3, 4, 32}) {
        try {
            p.SetProcessIndex(bad);
            ADD_FAILURE() << bad;
        } catch (const EQELException& e) {
            EXPECT_EQ(std::string(e.what()), "SetProcessIndex(Invalid ProcessIndex)");
        }
    }
    EXPECT_EQ(p.GetCondiFrameClassID(), 0x12120054u);
    // The batch processor of "审核并生成" runs 17 and is offered new bills only.
    TK8JXCKJDBDBillPrcssrPAndC pc;
    EXPECT_EQ(pc.ProcessIndex(), 17);
    pc.SelectBills();
    EXPECT_EQ(asked.back().BillState, 0);
    auto audited = Stored(16);
    // BillCanProcess goes by the index passed in, not by the processor's own 17. So a bill with
    // status 16 is refused for 17 and for 1, yet accepted for 16.
    EXPECT_FALSE(pc.BillCanProcess(17, *audited));
    EXPECT_TRUE(pc.BillCanProcess(16, *audited));
    EXPECT_FALSE(pc.BillCanProcess(1, *audited));
    auto fresh = Stored(0);
    // The reverse of the case above: status 0 allows 1 and 17, and there is nothing to generate
    // from with 16 alone.
    EXPECT_TRUE(pc.BillCanProcess(17, *fresh));
    EXPECT_TRUE(pc.BillCanProcess(1, *fresh));
    EXPECT_FALSE(pc.BillCanProcess(16, *fresh));
}

TEST_F(KJDBDBillModelTest, FilterScreenWritesTheConditionOnOK) {
    // The stores and the staff row came in by plain SQL, so the cached base data is reset before
    // the screen looks up their codes.
    session.Context().ResetBaseData(tbl_Store);
    session.Context().ResetBaseData(tbl_Staff);
    TK8JXCKJDBDBillPrcssrPAndC p;
    // Shows the screen for the same processor each time, which is how the second showing can start
    // from the first one's condition. Returns 1 for OK and 2 for Cancel.
    auto show = [&](std::function<void(TKJDBDProcessFilterCondiFrame&)> act) {
        user.ExpectModalFrame(0x12120054, [act](TQELClientBaseFrame& f) {
            act(dynamic_cast<TKJDBDProcessFilterCondiFrame&>(f));
        });
        return GetFrameMgr().ShowModalFrame(nullptr, 0x12120054, &p);
    };
    EXPECT_EQ(show([](TKJDBDProcessFilterCondiFrame& f) {
                  EXPECT_EQ(f.Caption(), "过滤条件设置");
                  EXPECT_FALSE(f.BillStatusPanel.Visible());
                  EXPECT_EQ(f.StoreOutLabel.Caption(), "调出仓库：");
                  EXPECT_EQ(f.InManLabel.Caption(), "调入库管：");
                  EXPECT_DOUBLE_EQ(f.BillDateToDatePickEdit.Date(), EncodeDate(2026, 3, 15));
                  f.BillCodeFromEdit.UserSetValue("DB001");
                  // Codes are typed and IDs are sent: out store 01 becomes 1, in store 02 becomes
                  // 2, and in keeper 01 becomes 1. The out keeper is left empty and must arrive as
                  // 0.
                  f.StoreOutEdit.UserSetValue("01");
                  f.StoreInEdit.UserSetValue("02");
                  f.InManEdit.UserSetValue("01");
                  f.OkButton.UserClick();
              }),
              1);
    EXPECT_EQ(p.Condi.BillCodeFrom, "DB001");
    std::vector<TK8JXCKJDBDBillProcessInfo> asked;
    session.Service(StockServiceID).AnswerCall<TK8JXCKJDBDBillProcessInfo>(
        [&](TK8JXCKJDBDBillProcessInfo& rec) { asked.push_back(rec); });
    // The store and keeper choices are checked in the request of a selection, which shows that
    // they travel from the screen through the processor to the service.
    p.SelectBills();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Condi.OutStoreID, 1);
    EXPECT_EQ(asked[0].Condi.InStoreID, 2);
    EXPECT_EQ(asked[0].Condi.InKGYID, 1);
    EXPECT_EQ(asked[0].Condi.OutKGYID, 0);
    EXPECT_EQ(asked[0].Condi.BillCodeFrom, "DB001");
    // The out store entered before shows again. The new bill code is thrown away by Cancel, so the
    // processor still has DB001.
    EXPECT_EQ(show([](TKJDBDProcessFilterCondiFrame& f) {
                  EXPECT_EQ(f.StoreOutEdit.Text(), "01");
                  f.BillCodeFromEdit.UserSetValue("XX");
                  f.CancelButton.Click();
              }),
              2);
    EXPECT_EQ(p.Condi.BillCodeFrom, "DB001");
    user.Verify();
}

}  // namespace test_KJDBDBillModel
