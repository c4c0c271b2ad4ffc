// The inventory bill model and its helper: required fields of head and
// lines, the head store and its refusals, lookups narrowed to the store,
// audit through the bill's own processor, audited bills locked, lots from
// the batch dialog, and goods codes base data does not know.

#include <gtest/gtest.h>

#include <functional>

#include "K8JXC_Frame_KCMultiWP.h"
#include "K8JXC_Frame_KCPCSelect.h"
#include "K8JXC_Frame_KCWPInfo.h"
#include "K8JXC_Util_KCProcessors.h"
#include "K8_BillModel_JXC_KC.h"
#include "platform/data/platformtables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_KCBillModel {

using namespace platform;
using namespace stock_client;
using namespace platform::stock_jobs;

constexpr ClassID kTestPCFrame = 0x7E710062;

// A stand-in of the batch dialog: the test's action fills the record.
class TTestPCFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TTestPCFrame, kTestPCFrame);
    // The model's own record, borrowed for the time the dialog is open. Values written here are
    // what the model reads back afterwards.
    TK8JXCPCInfo* Info = nullptr;
    void CreateNotify(TQELBase* object, int code) override {
        (void)code;
        Info = dynamic_cast<TK8JXCPCInfo*>(object);
    }
};
K8_REGISTER_FRAMES(TTestPCFrame);

// A purchase stock-in bill (kind 0x1100) on the service's tables.
class TTestKCModel : public TK8JXCKCBillModel {
public:
    K8_BILLMODEL(TTestKCModel, 0x7E710061, 0x1100);
    // When false, no processor is supplied, and ProcessBill has to refuse the bill.
    bool WithProcessor = true;
    // Names the stock-in head and line tables; 0 means that there is no assisting table.
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        master = tbl_JXC_RKDH, detail = tbl_JXC_RKDB, assist = 0;
        return true;
    }
    void CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& p) override {
        if (WithProcessor) p = std::make_unique<TK8JXCRKDBillProcessor>();
    }

protected:
    // Tells the helper which columns of this kind hold goods, quantity, price, batch and so on.
    // The helper works by these IDs alone, so an entry left out switches off what depends on it.
    void InitBillHelper(trade_common_client::TK8JXCWPBillHelper& h) override {
        // The base class goes first, so that the settings below have the last word.
        TK8JXCKCBillModel::InitBillHelper(h);
        h.WPColumnID = rkdbWP;
        h.DWColumnID = rkdbUnit;
        h.QtyColumnID = rkdbQty;
        h.PriceColumnID = rkdbPrice;
        h.MoneyColumnID = rkdbMoney;
        auto& kc = static_cast<TK8JXCKCBillHelper&>(h);
        kc.PHColumnID = rkdbPH;
        kc.PCIDColumnID = rkdbPCID;
        kc.BillStatusColumnID = rkdhStatus;
        kc.StoreInfos[0].HeadStoreColumnID = rkdhStore;
        kc.StoreInfos[0].HeadKeeperColumnID = rkdhKeeper;
        // Makes the batch lookup open the test's frame; one test sets the real dialog here
        // instead.
        kc.PCFrameID = kTestPCFrame;
    }
};

// Seeds stores and staff that each pass or fail one lookup condition, and offers bills of kind
// 0x1100 as new, saved or reloaded.
class KCBillModelTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // Store 2 differs by its kind, store 3 by its level and store 4 has level -1. Of the staff,
    // duties 407 and 505 count as store keepers and 100 does not.
    KCBillModelTest() {
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, StoreKind) values "
                    "(1, '01', '主仓库', 1, 0), (2, '02', '特殊库', 1, 3), (3, '0101', '一号货位', 2, 0), "
                    "(4, '03', '总库', -1, 0)");
        db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values "
                    "(1, '01', '张三', -1, 407), (2, '02', '李四', -1, 100), (3, '03', '王五', -1, 505)");
        kcFormat.StdCode = "RK";
        kcFormat.BillName = "采购入库单";
        kcFormat.ModelID = 0x1100;
        kcFormat.MasterTableID = tbl_JXC_RKDH;
        kcFormat.DetialTableID = tbl_JXC_RKDB;
        kcFormat.TableRelation = 1;
        // Saved once and shared by all models of a test, which receive its address.
        SaveBillFormat(kcFormat);
    }

    std::unique_ptr<TTestKCModel> NewKC() {
        auto m = std::make_unique<TTestKCModel>();
        m->Initialize(nullptr, &kcFormat);
        return m;
    }
    // A new bill of store 1 with lines of the goods given (0: an empty line).
    std::unique_ptr<TTestKCModel> NewKCBill(std::vector<int32_t> goods) {
        auto m = NewKC();
        EXPECT_TRUE(m->AddBill());
        auto& h = m->GetMasterCtrlColumnSets();
        h.FieldByColumnID(6).SetAsString("RK001");
        // Must come before the lines are inserted: choosing a store removes the lines already
        // there.
        h.FindColumnSet(rkdhStore)->SetValue(Variant(1));
        if (!goods.empty()) m->InsertItem(0, -1, int(goods.size()));
        auto& d = m->GetDetailCtrlColumnSets();
        for (size_t i = 0; i < goods.size(); ++i) {
            d.SetIndexSilently(int(i));
            if (goods[i]) d.FieldByColumnID(rkdbWP).SetAsInteger(goods[i]);
        }
        d.LocateIndex(0);
        return m;
    }
    // Saves a bill with one line and gives back its row ID. The model is dropped at the end, so
    // callers have to read the bill from the database again.
    int32_t SavedBill() {
        auto m = NewKCBill({10});
        EXPECT_TRUE(m->SaveBill());
        return m->LoadedRowID();
    }
    // Returns the codes of the rows that a lookup on the column leaves over from rows 1 to 4 of
    // the table.
    std::vector<std::string> Offered(TK8CtrlColumnSets& sets, int16_t column, uint32_t table) {
        auto& provider = session.Context().GetBaseDataProvider(table);
        std::vector<TK8CacheItem*> rows;
        // IDs the table does not have are skipped; staff, for example, ends at 3.
        for (int id = 1; id <= 4; ++id)
            if (auto* r = provider.FindByRwID(id)) rows.push_back(r);
        std::vector<std::string> seen;
        sets.QueryRefData(*sets.FindColumnSet(column), rows, [&](const std::vector<TK8CacheItem*>& kept) {
            for (auto* r : kept) seen.push_back(r->FieldByColumnID(6).AsString());
            // Choosing nothing leaves the bill unchanged, so several lookups can run on the same
            // one.
            return std::vector<TK8CacheItem*>{};
        });
        return seen;
    }
    TFakeService& Stock() { return session.Service(StockServiceID); }

    TBillFormat kcFormat;
};

// The list goes from 6, 20, 42 to 42, 20 and then to 42 alone. Positions are not stable after a
// deletion, so callers must not keep an index.
TEST_F(KCBillModelTest, RequiredFieldListKeepsOneEntryPerColumn) {
    TK8JXCKCBillRqrdFields list;
    EXPECT_EQ(list.Add(6, "a", false), 0);
    EXPECT_EQ(list.Add(20, "b", false), 1);
    EXPECT_EQ(list.Add(42, "c", true), 2);
    // A column already listed keeps its place: the index 1 comes back and the text and flag are
    // exchanged, so the count stays at 3.
    EXPECT_EQ(list.Add(20, "b2", true), 1);  // replaced in place
    EXPECT_EQ(list.Items(1).Msg, "b2");
    EXPECT_TRUE(list.Items(1).Ignorable);
    // The gap is filled by the last entry rather than by moving the rest up: 42 goes to place 0
    // and 20 stays at 1.
    list.Delete(0);  // the last takes the first place
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0).ColumnID, 42);
    EXPECT_EQ(list.Items(1).ColumnID, 20);
    // Indexes outside the list are ignored without an error.
    list.Delete(5);
    list.Delete(-1);
    EXPECT_EQ(list.Count(), 2);
    // Gives the place the column had, or -1 when it is not listed.
    EXPECT_EQ(list.Remove(20), 1);
    EXPECT_EQ(list.Remove(20), -1);
    EXPECT_EQ(list.IndexOf(42), 0);
}

// Resource ID and help context come from the descriptor of kind 0x1100, and the toolbar has to
// come out in a fixed order.
TEST_F(KCBillModelTest, TheModelAnswersItsKindFromTheDescriptor) {
    auto m = NewKC();
    EXPECT_EQ(m->GetDefaultSvcID(), StockServiceID);
    EXPECT_EQ(m->GetBillModifyResID(), JXC_KC_FindModelDec(0x1100)->EditResID);
    EXPECT_EQ(m->GetHelpContext(), JXC_KC_FindModelDec(0x1100)->HelpContext);
    EXPECT_EQ(m->HeadFields().Items(0).Msg, "单据编号不可为空");
    EXPECT_EQ(m->BodyFields().Items(0).ColumnID, rkdbWP);
    std::vector<std::pair<int, std::string>> actions;
    for (const auto& a : m->ActionItems()) actions.emplace_back(a->ActionID, a->Caption);
    const std::vector<std::pair<int, std::string>> expected = {
        {baSave, "保存"}, {baPrint, "打印"}, {baPreview, "预览"}, {kcaAudit, "审核"}, {0, "-"}, {baAdd, "增加"},
        {baLiquidate, "引用"}, {baModify, "修改"}, {baDelete, "删除"}, {0, "-"}, {baAddRow, "增行"},
        {baInsertRow, "插行"}, {baDeleteRow, "删行"}, {0, "-"}, {baFirst, "首张"}, {baPrior, "上张"},
        {baNext, "下张"}, {baLast, "末张"}, {baLocate, "定位"}, {baRefresh, "刷新"}, {0, "-"}, {kcaWPInfo, ""},
        {baClose, "关闭"}};
    // Stops the test on a different count, as the loop below reads both lists by the same index.
    ASSERT_EQ(actions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actions[i].second, expected[i].second) << i;
        // An ID of 0 in the table marks a separator, for which only the caption is compared.
        if (expected[i].first) {
            EXPECT_EQ(actions[i].first, expected[i].first) << i;
        }
    }
    // Not shown in the toolbar and without a caption: the action can be reached only by its
    // shortcut.
    EXPECT_FALSE(m->FindAction(kcaWPInfo)->Visible);
    EXPECT_EQ(m->FindAction(kcaWPInfo)->ShortCut, "F9");
}

// Each block uses its own bill, so a refusal in one leaves no trace in the next. The head is
// checked as well as every line, and a refusal leaves the grid on the line at fault.
TEST_F(KCBillModelTest, SaveChecksHeadAndEveryLine) {
    {
        auto m = NewKCBill({});
        user.ExpectHint("表体记录为空不能保存。");
        EXPECT_FALSE(m->SaveBill());
    }
    {
        auto m = NewKCBill({10});
        m->GetMasterCtrlColumnSets().FieldByColumnID(6).SetAsString("");
        user.ExpectHint("单据编号不可为空");
        EXPECT_FALSE(m->SaveBill());
    }
    {
        // One line without goods: the grid stays on it, the focus on the goods code.
        auto m = NewKCBill({0});
        user.ExpectHint("物品字段不可为空");
        EXPECT_FALSE(m->SaveBill());
        auto& d = m->GetDetailCtrlColumnSets();
        EXPECT_EQ(d.CurrentIndex(), 0);
        // The goods ID sits in rkdbWP and its code one column further; the code is what the user
        // types, so it gets the focus.
        EXPECT_TRUE(d.FindColumnSet(rkdbWP + 1)->Active);
        // The helper is suspended during the check and must be released again even when the save
        // is refused.
        EXPECT_EQ(m->HelperSuspension(), 0);
    }
    {
        // Standing on the first line, the second fails: the grid ends there.
        auto m = NewKCBill({10, 0, 11});
        user.ExpectHint("物品字段不可为空");
        EXPECT_FALSE(m->SaveBill());
        EXPECT_EQ(m->GetDetailCtrlColumnSets().CurrentIndex(), 1);
    }
    {
        // An ignorable entry asks; yes passes, and the grid goes back.
        auto m = NewKCBill({10, 11});
        m->BodyFields().Add(rkdbQty, "数量为空，是否继续？", true);
        m->GetDetailCtrlColumnSets().LocateIndex(1);
        user.ExpectWarn("数量为空，是否继续？", true).ExpectWarn("数量为空，是否继续？", false);
        EXPECT_FALSE(m->SaveBill());
        EXPECT_EQ(m->GetDetailCtrlColumnSets().CurrentIndex(), 1);
        // With yes for both lines the same bill is saved.
        user.ExpectWarn("数量为空，是否继续？", true).ExpectWarn("数量为空，是否继续？", true);
        m->GetDetailCtrlColumnSets().LocateIndex(0);
        EXPECT_TRUE(m->SaveBill());
    }
    user.Verify();
}

// Goes through no store, an unknown store and a valid one, trying the same edit each time.
TEST_F(KCBillModelTest, LinesWaitForTheHeadStore) {
    auto m = NewKC();
    ASSERT_TRUE(m->AddBill());
    m->InsertItem(0, -1, 1);
    auto& d = m->GetDetailCtrlColumnSets();
    d.LocateIndex(0);
    user.ExpectHint("请先选择单据的仓库信息");
    EXPECT_FALSE(d.FindColumnSet(rkdbQty)->SetValueText("5"));
    // A store that base data does not know is no store.
    m->GetMasterCtrlColumnSets().FindColumnSet(rkdhStore)->SetValue(Variant(99));
    user.ExpectHint("请先选择单据的仓库信息");
    EXPECT_FALSE(d.FindColumnSet(rkdbQty)->SetValueText("5"));
    // Picking several goods at once depends on the same condition as editing a line.
    EXPECT_FALSE(m->CanMultiWPSelect());
    // The store chosen: the slot takes the row, the lines go.
    m->GetMasterCtrlColumnSets().FindColumnSet(rkdhStore)->SetValue(Variant(1));
    const auto& slot = m->KCHelper().StoreInfos[0];
    EXPECT_EQ(slot.StoreID, 1);
    EXPECT_EQ(slot.StoreCode, "01");
    EXPECT_EQ(slot.Text1, "主仓库");
    // Choosing the store removed the line inserted above, which is why another is inserted before
    // the edit is tried again.
    EXPECT_EQ(m->GetBillDetailCount(), 0);
    EXPECT_TRUE(m->CanMultiWPSelect());
    m->InsertItem(0, -1, 1);
    d.LocateIndex(0);
    EXPECT_TRUE(d.FindColumnSet(rkdbQty)->SetValueText("5"));
    user.Verify();
}

// In this mode lines wait for the department and not for the store, and the kind of a store no
// longer limits the lookup.
TEST_F(KCBillModelTest, DepartmentModeNamesTheDepartment) {
    tradetest::TZYWZAnswer answer;
    auto m = NewKC();
    ASSERT_TRUE(m->AddBill());
    m->InsertItem(0, -1, 1);
    m->GetDetailCtrlColumnSets().LocateIndex(0);
    // Queued twice, because two columns are tried and each refusal shows the hint again.
    user.ExpectHint("请先选择单据的部门信息").ExpectHint("请先选择单据的部门信息");
    EXPECT_FALSE(m->GetDetailCtrlColumnSets().FindColumnSet(rkdbQty)->SetValueText("5"));
    EXPECT_FALSE(m->GetDetailCtrlColumnSets().FindColumnSet(rkdbPrice)->SetValueText("5"));
    EXPECT_TRUE(m->GetZYWZ());
    // Asked again on purpose: the count below would rise if the model did not remember the first
    // answer.
    EXPECT_TRUE(m->GetZYWZ());
    EXPECT_EQ(answer.Asked, 2);  // once by the model, once by its helper
    // Every head store of level -1 to 1, whatever its kind.
    EXPECT_EQ(Offered(m->GetMasterCtrlColumnSets(), rkdhStore, tbl_Store), (std::vector<std::string>{"01", "02", "03"}));
    user.Verify();
}

// Store 02 is left out for its kind and 0101 for its level, so the two conditions can be told
// apart.
TEST_F(KCBillModelTest, HeadLookupsKeepToStoresAndStoreKeepers) {
    auto m = NewKCBill({});
    auto& h = m->GetMasterCtrlColumnSets();
    // Levels -1 to 1 of the allowed kinds.
    EXPECT_EQ(Offered(h, rkdhStore, tbl_Store), (std::vector<std::string>{"01", "03"}));
    // Bit n of the mask admits kind n, so this adds store 02. Level 2 remains excluded.
    m->KCHelper().AllowedStoreKinds |= 1u << 3;
    EXPECT_EQ(Offered(h, rkdhStore, tbl_Store), (std::vector<std::string>{"01", "02", "03"}));
    EXPECT_EQ(Offered(h, rkdhKeeper, tbl_Staff), (std::vector<std::string>{"01", "03"}));
    // Other staff columns are not narrowed.
    EXPECT_EQ(Offered(h, rkdhMan, tbl_Staff), (std::vector<std::string>{"01", "02", "03"}));
}

// Both goods belong to store 1 but only goods 10 is in class A, so goods 11 is held back until the
// option is read again as 1.
TEST_F(KCBillModelTest, GoodsLookupsKeepToTheStoresGoodsUnlessTheOptionSaysNo) {
    db->Execute("update JC_WP set StoreID = 1, ABCClass = 'A' where RwID = 10");
    db->Execute("update JC_WP set StoreID = 1, ABCClass = 'B' where RwID = 11");
    // Drops the goods held in memory so that the store and class just written are seen.
    session.Context().ResetBaseData(tbl_Goods);
    auto m = NewKCBill({0});
    auto offeredGoods = [&] {
        auto& d = m->GetDetailCtrlColumnSets();
        auto& goods = session.Context().GetBaseDataProvider(tbl_Goods);
        std::vector<int32_t> seen;
        d.QueryRefData(*d.FindColumnSet(rkdbWP), {goods.FindByRwID(10), goods.FindByRwID(11)},
                       [&](const std::vector<TK8CacheItem*>& kept) {
                           for (auto* r : kept) seen.push_back(r->FieldByColumnID(1).AsInteger());
                           return std::vector<TK8CacheItem*>{};
                       });
        return seen;
    };
    // Nothing taken: the goods not offered are named with the reason.
    const std::string why = "以下物品不能用在本单据上：\n“0102 牛奶”不是仓库“01 主仓库”保管的物品（ABC分类不为 A）";
    user.ExpectHint(why);
    EXPECT_EQ(offeredGoods(), (std::vector<int32_t>{10}));
    auto& store = session.Context().GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(trade_common_client::JXCOptionInfoType, "SFWP");
    item.IntValue = 1;
    // Saving the option alone changes nothing yet: the helper keeps the value it read for the
    // loaded bill, so the next lookup still leaves goods 11 out.
    store.SaveItem(item);
    user.ExpectHint(why);
    EXPECT_EQ(offeredGoods(), (std::vector<int32_t>{10}));  // asked once per load
    // Makes the helper forget the option value it holds, as loading a bill would.
    m->KCHelper().AfterBillLoad();
    EXPECT_EQ(offeredGoods(), (std::vector<int32_t>{10, 11}));
}

// Follows an audit from the question to the locked bill, with the service's part played by an
// answer that writes the new status to the database.
TEST_F(KCBillModelTest, AuditRunsTheBillsProcessorAndLocksTheBill) {
    const int32_t id = SavedBill();
    TK8JXCCRKDPostInfo sent;
    Stock().AnswerCall<TK8JXCCRKDPostInfo>([&](TK8JXCCRKDPostInfo& rec, TQELSimpleCallContext&) {
        sent = rec;
        // The model learns of the audit only by reading the bill again, so the status has to be in
        // the table before the answer returns.
        db->Execute("update JXC_RKDH set BillStatus = 16 where RwID = " + std::to_string(id));
        // An emptied list tells the model that no bill was left over; the refused audit in the
        // next test leaves the list filled and sets a message.
        rec.Bills.clear();
    });
    auto m = NewKC();
    ASSERT_TRUE(m->FindBill(id));
    m->UpdateActions();
    EXPECT_TRUE(m->FindAction(kcaAudit)->Enabled);
    user.ExpectAsk("单据审核后将不能修改或删除，\r\n是否继续？", false);
    m->ExecuteAction(kcaAudit);
    // Answering no must end the action before anything is sent.
    EXPECT_TRUE(sent.Bills.empty());
    user.ExpectAsk("单据审核后将不能修改或删除，\r\n是否继续？", true);
    m->ExecuteAction(kcaAudit);
    ASSERT_EQ(sent.Bills.size(), 1u);
    EXPECT_EQ(sent.Bills[0].BillID, id);
    // The tag carries the row ID of the bill's format.
    EXPECT_EQ(sent.Bills[0].BillTag, kcFormat.RwID);
    // Read again: audited, locked.
    EXPECT_EQ(m->GetMasterCacheItem()->FieldByColumnID(rkdhStatus).AsInteger(), 16);
    m->UpdateActions();
    EXPECT_FALSE(m->FindAction(kcaAudit)->Enabled);
    user.ExpectHint("单据已经审核，不允许修改。");
    EXPECT_FALSE(m->ModBill());
    user.ExpectHint("单据已经审核，不允许删除。");
    EXPECT_FALSE(m->DelBill());
    std::string msg;
    // ProcessBill gives its refusal back as text and shows no hint, so none is announced here.
    EXPECT_FALSE(m->ProcessBill(1, msg));
    EXPECT_EQ(msg, "无法处理该单据");
    user.Verify();
}

// A message from the service surfaces as an exception, after which the bill must be as usable as
// before.
TEST_F(KCBillModelTest, ARefusedAuditLeavesTheBillEditable) {
    const int32_t id = SavedBill();
    Stock().AnswerCall<TK8JXCCRKDPostInfo>([&](TK8JXCCRKDPostInfo& rec, TQELSimpleCallContext&) {
        rec.Msg = "RK001：库存不足";
    });
    auto m = NewKC();
    ASSERT_TRUE(m->FindBill(id));
    user.ExpectAsk("单据审核后将不能修改或删除，\r\n是否继续？", true);
    try {
        m->ExecuteAction(kcaAudit);
        // Reached only when no exception came, which would mean that the refusal was swallowed.
        ADD_FAILURE() << "no message";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "RK001：库存不足");
    }
    // The exception passes through the code that suspended the helper, so the release has to
    // happen on that path too.
    EXPECT_EQ(m->HelperSuspension(), 0);
    EXPECT_TRUE(m->ModBill());
    // No processor: the bill cannot be processed.
    auto bare = NewKC();
    // Works after Initialize because the processor is requested only later.
    bare->WithProcessor = false;
    ASSERT_TRUE(bare->FindBill(id));
    std::string msg;
    EXPECT_FALSE(bare->ProcessBill(1, msg));
    EXPECT_EQ(msg, "无法处理该单据");
    // Not in browse state: no audit.
    m->UpdateActions();
    // The successful ModBill above left this bill in edit state, and an audit is offered only
    // while browsing.
    EXPECT_FALSE(m->FindAction(kcaAudit)->Enabled);
    user.Verify();
}

// An unknown or unsuitable goods entry empties the ID, code and name together but leaves the line
// itself in place.
TEST_F(KCBillModelTest, AnUnknownGoodsCodeClearsTheLinesGoods) {
    auto m = NewKCBill({0});
    auto& d = m->GetDetailCtrlColumnSets();
    EXPECT_TRUE(d.FindColumnSet(rkdbWP + 1)->SetValueText("0101"));
    EXPECT_EQ(d.FieldByColumnID(rkdbWP).AsInteger(), 10);
    EXPECT_EQ(d.FieldByColumnID(rkdbWP + 2).AsString(), "大米");
    // The helper keeps the current goods as well and must follow every change of the line.
    EXPECT_EQ(m->Helper()->WPID(), 10);
    // A category is no goods; an unknown code neither.
    for (const char* code : {"01", "9999"}) {
        // Goods 10 is still in the line on the first round, so the emptied fields come from this
        // entry and not from the start.
        d.FindColumnSet(rkdbWP + 1)->SetValueText(code);
        EXPECT_EQ(d.FieldByColumnID(rkdbWP).AsInteger(), 0) << code;
        EXPECT_EQ(d.FieldByColumnID(rkdbWP + 1).AsString(), "") << code;
        EXPECT_EQ(d.FieldByColumnID(rkdbWP + 2).AsString(), "") << code;
        EXPECT_EQ(m->Helper()->WPID(), 0) << code;
    }
    // A goods ID base data does not hold, written by code.
    d.FindColumnSet(rkdbWP)->SetValue(Variant(777));
    EXPECT_EQ(d.FieldByColumnID(rkdbWP).AsInteger(), 0);
    // Only the goods were cleared; the line is still there.
    EXPECT_EQ(m->GetBillDetailCount(), 1);
    EXPECT_TRUE(m->GetMasterCacheItem() != nullptr);
    user.Verify();
}

// Follows one line through a chosen batch, a cancelled dialog and an emptied batch number, then
// turns to goods without lots.
TEST_F(KCBillModelTest, ALotComesFromTheBatchDialog) {
    auto m = NewKCBill({11, 11});  // milk is kept by lots
    auto& d = m->GetDetailCtrlColumnSets();
    // The second line gets batch 501, which the dialog for the first line must then exclude.
    d.SetIndexSilently(1);
    d.FieldByColumnID(rkdbPCID).SetAsInteger(501);
    d.LocateIndex(0);
    // Higher than the 20 the dialog will answer, so that the reduction can be seen.
    d.FieldByColumnID(rkdbQty).SetAsFloat(50);
    TK8JXCPCInfo asked;
    user.ExpectModalFrame(kTestPCFrame, [&](TQELClientBaseFrame& f) {
        auto& frame = dynamic_cast<TTestPCFrame&>(f);
        ASSERT_NE(frame.Info, nullptr);
        // Copied field by field, since the record is read after the dialog has closed.
        asked.ExcludedPCIDs = frame.Info->ExcludedPCIDs;
        asked.StoreID = frame.Info->StoreID;
        asked.WPID = frame.Info->WPID;
        asked.PH = frame.Info->PH;
        EXPECT_EQ(frame.Info->Sender, &m->KCHelper());
        frame.Info->PH = "P2026";
        frame.Info->PCID = 502;
        frame.Info->Price = 3.5;
        frame.Info->Qty = 20;
        frame.Info->SCRQ = EncodeDate(2026, 3, 1);
        frame.SetModalResult(1);
        frame.CloseParentForm();
    });
    EXPECT_TRUE(d.FindColumnSet(rkdbPH)->SetValueText("P20"));
    EXPECT_EQ(asked.ExcludedPCIDs, (std::vector<int32_t>{501}));
    EXPECT_EQ(asked.StoreID, 1);
    EXPECT_EQ(asked.WPID, 11);
    EXPECT_EQ(asked.PH, "P20");
    EXPECT_EQ(d.FieldByColumnID(rkdbPH).AsString(), "P2026");
    EXPECT_EQ(d.FieldByColumnID(rkdbPCID).AsInteger(), 502);
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(rkdbPrice).AsFloat(), 3.5);
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(rkdbQty).AsFloat(), 20);  // above what is available
    // Computed from the reduced quantity: 20 × 3.5 = 70, not 50 × 3.5 = 175.
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(rkdbMoney).AsFloat(), 70);
    // Cancelled: the old text stays.
    user.ExpectModalFrame(kTestPCFrame, [](TQELClientBaseFrame& f) {
        // A result other than 1 counts as cancelled, and the typed X must not stay in the line.
        f.SetModalResult(2);
        f.CloseParentForm();
    });
    d.FindColumnSet(rkdbPH)->SetValueText("X");
    EXPECT_EQ(d.FieldByColumnID(rkdbPH).AsString(), "P2026");
    // Emptied: the lot goes, a quantity above 0 stays.
    EXPECT_TRUE(d.FindColumnSet(rkdbPH)->SetValueText(""));
    // Without a batch number the batch ID and the price that came with it are reset, while the
    // quantity of 20 remains.
    EXPECT_EQ(d.FieldByColumnID(rkdbPCID).AsInteger(), 0);
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(rkdbPrice).AsFloat(), 0);
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(rkdbQty).AsFloat(), 20);
    // Goods not kept by lots: no lot is typed, the line keeps the rest.
    d.LocateIndex(1);
    // Whether the column can be edited depends on the goods: milk allows a batch number, and the
    // change to rice below locks the column.
    EXPECT_FALSE(d.FindColumnSet(rkdbPH)->ReadOnly());
    d.FindColumnSet(rkdbWP)->SetValue(Variant(10));
    EXPECT_TRUE(d.FindColumnSet(rkdbPH)->ReadOnly());
    EXPECT_FALSE(d.FindColumnSet(rkdbPH)->SetValueText("ABC"));
    // The refused entry must not touch the batch ID that the line already had.
    EXPECT_EQ(d.FieldByColumnID(rkdbPCID).AsInteger(), 501);
    user.Verify();
}

// Uses the real dialog against an answered service call: the first list, two new searches, a
// choice and finally an exit without one.
TEST_F(KCBillModelTest, TheBatchDialogListsTheStoresBatchesAndHandsOneBack) {
    std::vector<TK8JXCKCPCSelectCondi> asked;
    Stock().AnswerCall<TK8JXCKCPCSelectCondi>([&](TK8JXCKCPCSelectCondi& rec, TQELSimpleCallContext& call) {
        asked.push_back(rec);
        auto& rs = call.AddRecordSet();
        for (const char* name : {"RwID", "BillID", "StoreID", "StdCode", "PH", "PD", "ED", "Unit", "Price", "Qty",
                                 "StoreCode", "StoreName", "Remark"})
            rs.AddField(name, std::string_view(name) == "StdCode" || std::string_view(name) == "PH" ||
                                      std::string_view(name) == "Unit" || std::string_view(name).starts_with("Store") ||
                                      std::string_view(name) == "Remark"
                                  ? dtString
                                  : (std::string_view(name) == "Price" || std::string_view(name) == "Qty" ||
                                     std::string_view(name) == "PD" || std::string_view(name) == "ED")
                                        ? dtFloat
                                        : dtInteger);
        // The fields are already defined at this point, so the dialog receives a proper but empty
        // list.
        if (rec.PH == "P9") return;  // no such batch
        rs.AppendRow({Variant(601), Variant(9001), Variant(3), Variant("RK001"), Variant("P1"),
                      Variant(double(EncodeDate(2026, 3, 1))), Variant(0.0), Variant("盒"), Variant(1234.5), Variant(20.0),
                      Variant("0101"), Variant("一号货位"), Variant("")});
        // Has a StoreID of 0, which the dialog must refuse to hand over.
        rs.AppendRow({Variant(602), Variant(9002), Variant(0), Variant("RK002"), Variant("P2"), Variant(0.0),
                      Variant(0.0), Variant("盒"), Variant(2.0), Variant(5.0), Variant(""), Variant(""), Variant("")});
    });
    auto m = NewKCBill({11, 11});
    m->KCHelper().PCFrameID = cls_KCPCSelectFrame;
    auto& d = m->GetDetailCtrlColumnSets();
    d.SetIndexSilently(1);
    d.FieldByColumnID(rkdbPCID).SetAsInteger(501);
    d.SetIndexSilently(0);
    // The line already has batch 602, so the dialog should open with that row selected.
    d.FieldByColumnID(rkdbPCID).SetAsInteger(602);
    d.LocateIndex(0);
    user.ExpectModalFrame(cls_KCPCSelectFrame, [&](TQELClientBaseFrame& frame) {
        auto& f = dynamic_cast<TK8PCSelectFrame&>(frame);
        EXPECT_EQ(f.Caption(), "批次批号选择");
        // The header row counts too: one header and two batches.
        ASSERT_EQ(f.grdPC.RowCount(), 3);
        EXPECT_EQ(f.grdPC.Row(), 2);  // the line's batch
        EXPECT_EQ(f.grdPC.Cell(6, 1).Text, "1,234.50");
        EXPECT_EQ(f.grdPC.Cell(4, 1).Text, "");
        EXPECT_FALSE(f.GetPCInfo(2, *f.Caller()));  // no storage location
        // Enter asks again for the number typed.
        f.edtPH.SetText("P9");
        char enter = '\r';
        f.edtPH.OnKeyPress(f.edtPH, enter);
        // An empty result still shows the header and one blank row, so the row count does not tell
        // whether there is anything to choose.
        EXPECT_EQ(f.grdPC.RowCount(), 2);
        // Refreshes the action so that its state matches the empty list.
        f.actnSelect.Update();
        EXPECT_FALSE(f.actnSelect.Enabled());
        EXPECT_EQ(enter, 0);  // the key is swallowed
        f.edtPH.SetText("P");
        // Set again because the handler overwrote the key with 0 on the first search.
        enter = '\r';
        f.edtPH.OnKeyPress(f.edtPH, enter);
        // One request on opening and one for each Enter.
        EXPECT_EQ(asked.size(), 3u);
        EXPECT_EQ(f.grdPC.RowCount(), 3);
        EXPECT_TRUE(f.grdPC.FocusCell(1, 1));
        EXPECT_EQ(f.RowPCID(1), 601);
        // Accepts the focused row 1, which is batch 601, and ends the dialog.
        f.actnSelect.Execute();
    });
    EXPECT_TRUE(d.FindColumnSet(rkdbPH)->SetValueText("P"));
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].WPID, 11);
    EXPECT_EQ(asked[0].StoreID, 1);
    // The line's present batch goes along with the request, while only batches of other lines are
    // excluded.
    EXPECT_EQ(asked[0].PCID, 602);
    EXPECT_EQ(asked[0].ExcludedPCIDs, (std::vector<int32_t>{501}));
    EXPECT_EQ(asked[0].PH, "P");
    EXPECT_EQ(asked[1].PH, "P9");
    EXPECT_EQ(d.FieldByColumnID(rkdbPH).AsString(), "P1");
    EXPECT_EQ(d.FieldByColumnID(rkdbPCID).AsInteger(), 601);
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(rkdbPrice).AsFloat(), 1234.5);
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(rkdbQty).AsFloat(), 20);  // the line had no quantity
    // "退出(&X)": the line keeps its batch.
    user.ExpectModalFrame(cls_KCPCSelectFrame, [](TQELClientBaseFrame& frame) {
        dynamic_cast<TK8PCSelectFrame&>(frame).actnExit.Execute();
    });
    d.FindColumnSet(rkdbPH)->SetValueText("P2");
    EXPECT_EQ(d.FieldByColumnID(rkdbPH).AsString(), "P1");
    EXPECT_EQ(d.FieldByColumnID(rkdbPCID).AsInteger(), 601);
    user.Verify();
}

// A kind with the multi-goods button.
class TMultiKind : public TTestKCModel {
public:
    // Puts the button ahead of the actions of the base class. The class adds nothing to receive
    // the chosen goods, and the next test relies on that.
    void DefineBfrExtActnData(TActionItemDefiner& d) override {
        d.AddItem(kcaMultiWP, "按类别选择", -1);
        TTestKCModel::DefineBfrExtActnData(d);
    }
};

// The dialog is accepted, but this kind has no way to add the goods, so the action ends in an
// exception that names DoMultiAddWP.
TEST_F(KCBillModelTest, MultiGoodsIsForTheKindsThatAddGoods) {
    auto m = std::make_unique<TMultiKind>();
    m->Initialize(nullptr, &kcFormat);
    ASSERT_TRUE(m->AddBill());
    m->GetMasterCtrlColumnSets().FindColumnSet(rkdhStore)->SetValue(Variant(1));
    std::string hint;
    bool sameStore = false;
    user.ExpectModalFrame(cls_KCMultiWPFrame, [&](TQELClientBaseFrame& f) {
        // Copied out because the frame and its data are read only while the dialog is open.
        hint = dynamic_cast<TK8KCMultiWPFrame&>(f).Atom()->HintText;
        sameStore = dynamic_cast<TK8KCMultiWPFrame&>(f).Atom()->SameStore;
        f.SetModalResult(1);
        f.CloseParentForm();
    });
    try {
        m->ExecuteAction(kcaMultiWP);
        ADD_FAILURE();
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "DoMultiAddWP");
    }
    // The exception must not leave the helper suspended.
    EXPECT_EQ(m->HelperSuspension(), 0);
    EXPECT_EQ(hint, "仅匹配仓库相关物品: 01 主仓库");
    EXPECT_TRUE(sameStore);
    user.Verify();
}

// The action asks the service about the current line's goods in the head store and shows the
// answer as text.
TEST_F(KCBillModelTest, F9ShowsTheGoodsOfTheLineInTheHeadStore) {
    TK8SCRcrd_WPInfo asked;
    Stock().AnswerCall<TK8SCRcrd_WPInfo>([&](TK8SCRcrd_WPInfo& rec, TQELSimpleCallContext&) {
        asked = rec;
        rec.WPCode = "0101";
        rec.WPName = "大米";
        // The stock shown is 10 audited + 4 unaudited in = 14. Nothing is waiting to go out, so
        // that line is left out of the text.
        rec.Qty = 10;
        rec.UnauditedInQty = 4;
        rec.RefPrice = 1234.5;
    });
    auto m = NewKCBill({10});
    std::string shown;
    user.ExpectModalFrame(cls_KCWPInfoFrame, [&](TQELClientBaseFrame& f) {
        EXPECT_EQ(f.Caption(), "物品信息");
        shown = dynamic_cast<TK8WPInfoFrame&>(f).mmWPInfo.Text();
        dynamic_cast<TK8WPInfoFrame&>(f).btnOK.Click();
    });
    EXPECT_TRUE(m->ExecuteAction(kcaWPInfo));
    EXPECT_EQ(asked.WPID, 10);
    EXPECT_EQ(asked.StoreID, 1);
    EXPECT_EQ(shown, "  物品代码: 0101\r\n  物品名称: 大米\r\n  参考价格: 1,234.50 元\r\n  库存数量: 14.000\r\n"
                     "    = 审核后的库存数量: 10.000\r\n    + 未审核的入库数量: 4.000\r\n");
    // A line without goods: nothing is shown.
    m->InsertItem(0, -1, 1);
    m->GetDetailCtrlColumnSets().LocateIndex(1);
    // The action counts as carried out although no dialog opens; an unexpected frame would show up
    // here.
    EXPECT_TRUE(m->ExecuteAction(kcaWPInfo));
    user.Verify();
}

// Checks the wording without opening a dialog. The records start from one copy, so each differs
// only in what its text is meant to show.
TEST_F(KCBillModelTest, GoodsInformationTexts) {
    TK8SCRcrd_WPInfo stock;
    stock.WPID = 10;
    stock.WPCode = "0101";
    stock.WPName = "大米";
    stock.WPName2 = "东北";
    stock.WPModel = "5kg";
    stock.DWName = "袋";
    stock.Qty = 3;
    stock.RefPrice = 2;
    TK8SCRcrd_WPInfo out = stock;
    // One unaudited piece going out gives 3 - 1 = 2 and adds the two lines that explain the
    // figure.
    out.UnauditedOutQty = 1;
    TK8SCRcrd_WPInfo budget = stock;
    budget.WPModel.clear();
    budget.WPName2.clear();
    // This kind shows its budget class and the budget left in place of unit, price and stock,
    // although the copied record still carries those values.
    budget.WPKind = 2;
    budget.BudgetClass = "办公用品";
    budget.BudgetLeft = 12000;
    // Left at its defaults, it stands for goods the service did not find.
    TK8SCRcrd_WPInfo unknown;
    const std::pair<TK8SCRcrd_WPInfo, std::string> cases[] = {
        {stock, "  物品代码: 0101\r\n  物品名称: 大米(东北)\r\n  规格型号: 5kg\r\n  计量单位: 袋\r\n"
                "  参考价格: 2.00 元\r\n  库存数量: 3.000\r\n"},
        {out, "  物品代码: 0101\r\n  物品名称: 大米(东北)\r\n  规格型号: 5kg\r\n  计量单位: 袋\r\n"
              "  参考价格: 2.00 元\r\n  库存数量: 2.000\r\n    = 审核后的库存数量: 3.000\r\n"
              "    - 未审核的出库数量: 1.000\r\n"},
        {budget, "  物品代码: 0101\r\n  物品名称: 大米\r\n  预算物品类：办公用品\r\n  剩余预算金额: 12,000.00\r\n"},
        {unknown, "未能找到相应物品的信息"},
    };
    for (const auto& [info, text] : cases) EXPECT_EQ(TK8WPInfoFrame::InfoText(info), text);
}

}  // namespace test_KCBillModel
