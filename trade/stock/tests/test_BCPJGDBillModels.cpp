// Semi-finished processing and its reversal: the state action by status,
// the processors' indexes, semi-finished stores only, the reverse line's
// processing line through its dialog (the quantity lowered to what can be
// undone, or taken when 0) and the condition screen.

#include <gtest/gtest.h>

#include "K8JXC_Frame_BCPJGDScreens.h"
#include "K8_BillModel_JXC_BCPJGD.h"
#include "platform/billdesign/billdata.h"
#include "platform/data/platformtables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_BCPJGDBillModels {

using namespace platform;
using namespace stock_client;
using namespace platform::stock_jobs;

// Sets up what both bills need: a format each, three stores and one staff member. The helpers are
// templates over the model class, so a test can run the same steps on the processing bill (0x1154)
// and its reversal (0x1155).
class BCPJGDTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    BCPJGDTest() {
        // The tuple holds a pointer to the format, so the loop fills the members themselves;
        // Stored later reads their row IDs.
        for (auto [f, model, head, lines] : {std::tuple{&fmt, 0x1154, tbl_JXC_BCPJGDH, tbl_JXC_BCPJGDB},
                                             std::tuple{&rfmt, 0x1155, tbl_JXC_BCPFJGDH, tbl_JXC_BCPFJGDB}}) {
            f->StdCode = model == 0x1154 ? "JG" : "FJ";
            f->BillName = model == 0x1154 ? "半成品加工单" : "撤销半成品加工单";
            f->ModelID = model;
            f->MasterTableID = head;
            f->DetialTableID = lines;
            f->TableRelation = 1;
            SaveBillFormat(*f);
        }
        // Stores 2 and 3 have kind 2 and store 1 has kind 0, which is the difference the store
        // lookup test relies on.
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, StoreKind) values "
                    "(1, '01', '主仓库', 1, 0), (2, '02', '半成品库', 1, 2), (3, '03', '半成品二库', 1, 2)");
        db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (1, '01', '张三', -1, 407)");
        // The rows were written by plain SQL, so the base data of both tables is reset after the
        // inserts, not before.
        session.Context().ResetBaseData(tbl_Store);
        session.Context().ResetBaseData(tbl_Staff);
    }
    template <class M>
    std::unique_ptr<M> NewModel() {
        auto m = std::make_unique<M>();
        // The format must fit the model: the processing model gets fmt, and another class gets
        // rfmt.
        m->Initialize(nullptr, std::is_same_v<M, TK8JXCBCPJGDModel> ? &fmt : &rfmt);
        return m;
    }
    // Writes a single head row with the wanted status and loads it into a new model. The bill has
    // no lines, which is enough for tests that depend on the status alone.
    template <class M>
    std::unique_ptr<M> Stored(int32_t status) {
        const bool reverse = std::is_same_v<M, TK8JXCBCPFJGDModel>;
        const char* table = reverse ? "jxc_bcpfjgdh" : "jxc_bcpjgdh";
        // Row ID 7 is used on each call, so the row of an earlier call has to go first.
        db->Execute(Format("delete from %s", {table}));
        // BillTag takes the row ID of the matching format, which ties the bill to it, and the
        // store is one of kind 2.
        db->Execute(Format("insert into %s (RwID, BillCode, BillTag, BillDate, StoreID, BillStatus) values "
                           "(7, 'JG007', %d, '2026-03-10 00:00:00', 2, %d)",
                           {table, reverse ? rfmt.RwID : fmt.RwID, status}));
        auto m = NewModel<M>();
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(m->FindBill(7));
        return m;
    }
    TBillFormat fmt, rfmt;
};

// First checks caption and enabled state for each status on both bills, then runs the reversal's
// action from status 0 and from 16 to see which operation is sent.
TEST_F(BCPJGDTest, StateActionByStatusForBothBills) {
    struct Case {
        int32_t status;
        const char* caption;
        bool enabled;
    };
    // Statuses 0 and 32 show the same caption, so only the enabled flag tells a bill that can be
    // completed from one that is done.
    const Case cases[] = {{0, "完成", true}, {16, "生成原材料和半成品的出入库单", true}, {32, "完成", false}, {48, "无", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto m = Stored<TK8JXCBCPJGDModel>(c.status);
        // Caption and enabled state are brought up to date by this call, so it has to come before
        // the checks.
        m->UpdateActions();
        EXPECT_EQ(m->FindAction(jgdaPost)->Caption, c.caption);
        EXPECT_EQ(m->FindAction(jgdaPost)->Enabled, c.enabled);
        auto r = Stored<TK8JXCBCPFJGDModel>(c.status);
        r->UpdateActions();
        EXPECT_EQ(r->FindAction(fjgdaPost)->Caption, c.caption);
        EXPECT_EQ(r->FindAction(fjgdaPost)->Enabled, c.enabled);
        // The two bills use separate action IDs, and the reversal doesn't know that of the
        // processing bill.
        EXPECT_EQ(r->FindAction(jgdaPost), nullptr);
        EXPECT_FALSE(r->FindAction(fjgdaRef)->Enabled);  // browsing
    }
    std::vector<TK8JXCBCPFJGDPostInfo> sent;
    session.Service(StockServiceID).AnswerCall<TK8JXCBCPFJGDPostInfo>([&](TK8JXCBCPFJGDPostInfo& rec) {
        sent.push_back(rec);
        // The message makes the action raise, as the checks below expect. The request is recorded
        // before that, so it still counts as sent.
        rec.Msg = "原材料库存不足";
    });
    auto r = Stored<TK8JXCBCPFJGDModel>(0);
    // The expected question and its answer are set up before the action that asks it.
    user.ExpectAsk("您确实要审核该单据\r\n并生成相应的原材料和半成品的出入库单吗?", true);
    EXPECT_THROW(r->ExecuteAction(fjgdaPost), EQELException);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Operation, 1);
    // Loaded afresh at status 16. The list still holds the first request, so the new one is at
    // index 1.
    r = Stored<TK8JXCBCPFJGDModel>(16);
    user.ExpectAsk("您确实要生成相应的原材料和半成品的出入库单吗?", true);
    EXPECT_THROW(r->ExecuteAction(fjgdaPost), EQELException);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].Operation, 2);
    user.Verify();
}

// Runs both processors through the same indexes and compares titles, rights and the status each
// asks the service for.
TEST_F(BCPJGDTest, ProcessorsIndexesTitlesAndRights) {
    std::vector<int32_t> asked;
    session.Service(StockServiceID).AnswerCall<TK8JXCBCPJGDBillProcessInfo>(
        [&](TK8JXCBCPJGDBillProcessInfo& rec) { asked.push_back(rec.BillState); });
    // Adding 100 shows which of the two requests arrived: the reversal asking for status 16 is
    // recorded as 116.
    session.Service(StockServiceID).AnswerCall<TK8JXCBCPFJGDBillProcessInfo>(
        [&](TK8JXCBCPFJGDBillProcessInfo& rec) { asked.push_back(100 + rec.BillState); });
    struct Case {
        int32_t index;
        const char* title;
        const char* reverseTitle;
        const char* action;
        int64_t resource;
        int32_t status;
    };
    TK8JXCBCPJGDBillProcessor p;
    TK8JXCBCPFJGDBillProcessor r;
    EXPECT_EQ(p.ProcessIndex(), 1);
    // Index 17 does the work of 1 and 16 in one go. It starts from new bills, status 0, as 1 does,
    // but needs the right of 16.
    const Case cases[] = {{1, "半成品加工单审核", "半成品反加工单审核", "审核", 0x6386, 0},
                          {16, "半成品加工单生成单据", "半成品反加工单生成单据", "生成原材料和半成品出入库单", 0x6385, 16},
                          {17, "半成品加工单审核", "半成品反加工单审核", "审核并生成原材料和半成品出入库单", 0x6385, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        std::string title, action;
        int image = 0;
        p.SetProcessIndex(c.index);
        p.GetTitles(title, action, image);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(action, c.action);
        EXPECT_EQ(image, -1);
        EXPECT_EQ(p.GetResourceID(), c.resource);
        p.SelectBills();
        EXPECT_EQ(asked.back(), c.status);
        r.SetProcessIndex(c.index);
        r.GetTitles(title, action, image);
        EXPECT_EQ(title, c.reverseTitle);
        EXPECT_EQ(action, c.action);
        // The reversal's rights lie two above those of the processing bill: 0x6386 becomes 0x6388
        // and 0x6385 becomes 0x6387.
        EXPECT_EQ(r.GetResourceID(), c.resource + 2);
        r.SelectBills();
        EXPECT_EQ(asked.back(), 100 + c.status);
    }
    // A try block instead of EXPECT_THROW, because the text of the exception is compared as well.
    try {
        p.SetProcessIndex(3);
        ADD_FAILURE();
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "SetProcessIndex(Invalid ProcessIndex)");
    }
    EXPECT_EQ(p.GetCondiFrameClassID(), 0x12120078u);
    EXPECT_EQ(r.GetCondiFrameClassID(), 0x1212007bu);
    EXPECT_EQ(TK8JXCBCPJGDBillPrcssrPAndC().ProcessIndex(), 17);
    EXPECT_EQ(TK8JXCBCPFJGDBillPrcssrPAndC().ProcessIndex(), 17);
    auto audited = Stored<TK8JXCBCPJGDModel>(16);
    // The bill is already audited, so the combined step, which includes the audit, is refused
    // while generating the bills alone is allowed.
    EXPECT_FALSE(p.BillCanProcess(17, *audited));
    EXPECT_TRUE(p.BillCanProcess(16, *audited));
}

// Offers all three stores to the lookup of each model and records which of them are left when the
// choice is to be made.
TEST_F(BCPJGDTest, StoreLookupsOfferSemiFinishedStoresOnly) {
    auto check = [&](TK8JXCKCBillModel& m) {
        ASSERT_TRUE(m.AddBill());
        auto& sets = m.GetMasterCtrlColumnSets();
        auto& provider = session.Context().GetBaseDataProvider(tbl_Store);
        std::vector<TK8CacheItem*> rows;
        for (int id = 1; id <= 3; ++id) rows.push_back(provider.FindByRwID(id));
        std::vector<std::string> seen;
        // The lookup goes through the column after jgdhStore. The sum is an int, so it is cast
        // back to the column type.
        sets.QueryRefData(*sets.FindColumnSet(int16_t(jgdhStore + 1)), rows, [&](const std::vector<TK8CacheItem*>& kept) {
            for (auto* row : kept) seen.push_back(row->FieldByColumnID(6).AsString());
            // Returning no rows means nothing is chosen; the test only needs to see what was
            // offered.
            return std::vector<TK8CacheItem*>{};
        });
        EXPECT_EQ(seen, (std::vector<std::string>{"02", "03"}));
    };
    // The temporary model lives until the end of the full statement, so the reference is valid
    // throughout the check.
    check(*NewModel<TK8JXCBCPJGDModel>());
    check(*NewModel<TK8JXCBCPFJGDModel>());
}

// Follows one reverse line through the dialog three times: with quantity 8 against 5 that can be
// undone, with 0, and with 3 while leaving without a choice.
TEST_F(BCPJGDTest, ReverseLineTakesTheProcessingLineAndWhatCanBeUndone) {
    std::vector<TK8JXCBCPJGDDataSelectCondi> asked;
    session.Service(StockServiceID)
        .AnswerCall<TK8JXCBCPJGDDataSelectCondi>([&](TK8JXCBCPJGDDataSelectCondi& rec, TQELSimpleCallContext& call) {
            asked.push_back(rec);
            // Values are matched to fields by position, so each row must follow the order in which
            // the fields are added: three integers, four strings, then four numbers.
            auto& rs = call.AddRecordSet();
            for (const char* f : {"BillID", "RwID", "SynRKDBID"}) rs.AddField(f, dtInteger);
            for (const char* f : {"StdCode", "Unit", "PH", "Remark"}) rs.AddField(f, dtString);
            for (const char* f : {"Price", "Qty", "PD", "ED"}) rs.AddField(f, dtFloat);
            rs.AppendRow({Variant(21), Variant(301), Variant(41), Variant("JG001"), Variant("个"), Variant("P1"),
                          Variant(""), Variant(2.0), Variant(5.0), Variant(double(EncodeDate(2026, 3, 1))),
                          Variant(0.0)});
            // This line comes back although the request excludes it. The answer is fixed, so the
            // exclusion is checked on the request itself.
            rs.AppendRow({Variant(22), Variant(302), Variant(42), Variant("JG002"), Variant("个"), Variant(""),
                          Variant(""), Variant(2.0), Variant(1234.5), Variant(0.0), Variant(0.0)});
        });
    auto m = NewModel<TK8JXCBCPFJGDModel>();
    ASSERT_TRUE(m->AddBill());
    EXPECT_EQ(m->FindAction(fjgdaRef)->Caption, "参考半成品加工单");
    // The store set in the head is what the dialog's request later carries as StoreID.
    m->GetMasterCtrlColumnSets().FindColumnSet(jgdhStore)->SetValue(Variant(2));
    m->InsertItem(0, -1, 1);
    auto& d = m->GetDetailCtrlColumnSets();
    d.FieldByColumnID(jgdbSrcLine).SetAsInteger(302);  // another line refers to 302
    // The new line becomes the current one, so the fields set from here on belong to it and the
    // first line keeps its reference to 302.
    m->InsertItem(0, -1, 1);
    m->UpdateActions();
    EXPECT_FALSE(m->FindAction(fjgdaRef)->Enabled);  // no goods yet
    d.FindColumnSet(jgdbWP)->SetValue(Variant(10));
    d.FindColumnSet(jgdbQty)->SetValue(Variant(8.0));
    m->UpdateActions();
    EXPECT_TRUE(m->FindAction(fjgdaRef)->Enabled);
    // Above what can be undone: lowered.
    user.ExpectModalFrame(cls_BCPJGDSelectFrame, [](TQELClientBaseFrame& f) {
        auto& s = dynamic_cast<TK8BCPJGDSelectFrame&>(f);
        EXPECT_EQ(s.Caption(), "半成品加工单选择");
        EXPECT_EQ(s.gdvwData.Cells(3, 0), "可撤销数量");
        // Row 0 holds the titles, so row 2 is the second record and its 1234.5 shows with a
        // thousands separator and two decimals.
        EXPECT_EQ(s.gdvwData.Cells(3, 2), "1,234.50");
        EXPECT_EQ(s.gdvwData.Row(), 1);
        s.actnSelect.Execute();
    });
    m->ExecuteAction(fjgdaRef);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].WPID, 10);
    EXPECT_EQ(asked[0].StoreID, 2);
    EXPECT_EQ(asked[0].ModelID, 0x1154);
    EXPECT_EQ(asked[0].ExcludedIDs, std::vector<int32_t>{302});
    EXPECT_EQ(d.FieldByColumnID(jgdbSrcLine).AsInteger(), 301);
    // The line asked for 8 and only 5 can be undone, so 5 is left.
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(jgdbQty).AsFloat(), 5);
    // Reopened: the current line stands selected; a line with 0 takes it.
    d.FindColumnSet(jgdbQty)->SetValue(Variant(0.0));
    user.ExpectModalFrame(cls_BCPJGDSelectFrame, [](TQELClientBaseFrame& f) {
        auto& s = dynamic_cast<TK8BCPJGDSelectFrame&>(f);
        EXPECT_EQ(s.gdvwData.Row(), 1);
        s.actnSelect.Execute();
    });
    m->ExecuteAction(fjgdaRef);
    // The line now refers to 301, and the request carries that ID so the dialog can open on it.
    EXPECT_EQ(asked.back().LineID, 301);
    // A quantity of 0 takes the full 5 that can be undone.
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(jgdbQty).AsFloat(), 5);
    // A quantity below what can be undone stays; exit changes nothing.
    d.FindColumnSet(jgdbQty)->SetValue(Variant(3.0));
    user.ExpectModalFrame(cls_BCPJGDSelectFrame, [](TQELClientBaseFrame& f) {
        dynamic_cast<TK8BCPJGDSelectFrame&>(f).actnExit.Execute();
    });
    m->ExecuteAction(fjgdaRef);
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(jgdbQty).AsFloat(), 3);
    user.Verify();
}

// Everything but the tested value is filled in, so the expected hint can only come from that one
// gap: the source line on the reversal, the quantity on the processing bill.
TEST_F(BCPJGDTest, ReverseLineWithoutProcessingLineCannotBeSaved) {
    auto m = NewModel<TK8JXCBCPFJGDModel>();
    ASSERT_TRUE(m->AddBill());
    auto& h = m->GetMasterCtrlColumnSets();
    h.FieldByColumnID(6).SetAsString("FJ001");
    h.FindColumnSet(jgdhStore)->SetValue(Variant(2));
    h.FieldByColumnID(jgdhKeeper2).SetAsInteger(1);
    m->InsertItem(0, -1, 1);
    auto& d = m->GetDetailCtrlColumnSets();
    d.FieldByColumnID(jgdbWP).SetAsInteger(10);
    d.FieldByColumnID(jgdbQty).SetAsFloat(2);
    user.ExpectHint("请先选择半成品加工单的物品！");
    EXPECT_FALSE(m->SaveBill());
    // The processing bill asks for its quantity.
    auto p = NewModel<TK8JXCBCPJGDModel>();
    ASSERT_TRUE(p->AddBill());
    p->GetMasterCtrlColumnSets().FieldByColumnID(6).SetAsString("JG001");
    p->GetMasterCtrlColumnSets().FindColumnSet(jgdhStore)->SetValue(Variant(2));
    p->GetMasterCtrlColumnSets().FieldByColumnID(jgdhKeeper2).SetAsInteger(1);
    p->InsertItem(0, -1, 1);
    // The quantity is left unset on purpose.
    p->GetDetailCtrlColumnSets().FieldByColumnID(jgdbWP).SetAsInteger(10);
    user.ExpectHint("半成品加工数量不可为空！");
    EXPECT_FALSE(p->SaveBill());
    user.Verify();
}

// Enters store and keeper on the screen and then checks that the processor's next request carries
// them.
TEST_F(BCPJGDTest, ConditionScreenWritesStoreAndKeeper) {
    TK8JXCBCPFJGDBillPrcssrPAndC p;
    user.ExpectModalFrame(cls_BCPFJGDProcessFilterCondiFrame, [](TQELClientBaseFrame& f) {
        auto& d = dynamic_cast<TBCPFJGDProcessFilterCondiFrame&>(f);
        EXPECT_EQ(d.Caption(), "过滤条件设置");
        EXPECT_EQ(d.StoreInLabel.Caption(), "加工仓库：");
        EXPECT_EQ(d.InManLabel.Caption(), "加工库管：");
        // The codes typed here are turned into row IDs: "02" is store 2 and "01" is staff member
        // 1.
        d.StoreInEdit.UserSetValue("02");
        d.InManEdit.UserSetValue("01");
        d.OkButton.UserClick();
    });
    // The screen gets the processor's address and writes into it, so the processor must outlive
    // the call. The result is 1 after the OK button.
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, cls_BCPFJGDProcessFilterCondiFrame, &p), 1);
    std::vector<TK8JXCBCPFJGDBillProcessInfo> asked;
    session.Service(StockServiceID).AnswerCall<TK8JXCBCPFJGDBillProcessInfo>(
        [&](TK8JXCBCPFJGDBillProcessInfo& rec) { asked.push_back(rec); });
    p.SelectBills();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Condi.InStoreID, 2);
    EXPECT_EQ(asked[0].Condi.InKGYID, 1);
    // The processor is the one for index 17, so it asks for new bills.
    EXPECT_EQ(asked[0].BillState, 0);
    user.Verify();
}

}  // namespace test_BCPJGDBillModels
