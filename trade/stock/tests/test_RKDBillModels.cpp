// Stock-in bills: every kind as registered (number, class, caption, the
// head fields it requires, its store kinds, whether it may be edited and
// audited), the head store and department changes per kind, goods added
// by category and from a pasted quantity list, the return line pick and a
// pasted bill.

#include <gtest/gtest.h>

#include <map>

#include "K8JXC_Frame_KCMultiWP.h"
#include "K8JXC_Frame_KCWPQty.h"
#include "K8_BillModel_JXC_RKD.h"
#include "platform/data/platformtables.h"
#include "platform/screens/clipboard.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_RKDBillModels {

using namespace platform;
using namespace stock_client;
using namespace platform::stock_jobs;

// One head field a kind demands, reduced to what the tests compare. The defaulted comparison lets
// EXPECT_EQ match whole lists, so the order of the fields counts as well as their contents.
struct HeadField {
    int16_t column;
    bool ignorable;
    bool operator==(const HeadField&) const = default;
};
// One row of expectations for a bill kind. A storeKinds of 0 means the kind has no head store at
// all, and its first store slot must then have column 0.
struct KindCase {
    int32_t number;
    ClassID classID;
    const char* caption;
    // False for a kind the registry cannot create; NewKind builds such a model directly from its
    // class.
    bool registered;
    uint8_t storeKinds;
    std::vector<HeadField> head;
    uint32_t canDo;  // on a new bill (status 0)
};

// Shared by the kinds that have a head store. It must stay above kKinds, since objects of
// namespace scope in one source file are initialized from top to bottom and the table copies this
// list.
const std::vector<HeadField> kBase = {{6, false}, {41, false}, {38, true}};
// Takes the list by value, so kBase itself is never changed. The extra fields go to the end:
// Plus(kBase, {{44, false}}) gives columns 6, 41, 38, 44, the order the model must report.
std::vector<HeadField> Plus(std::vector<HeadField> list, std::initializer_list<HeadField> more) {
    list.insert(list.end(), more);
    return list;
}

// The class IDs do not run in step with the numbers (0x1105 has 0x12120016, 0x110a has
// 0x12120015), so neither can be worked out from the other. A new kind needs a row here, because
// EveryKindAsRegistered compares the row count with the program's own count.
const KindCase kKinds[] = {
    {0x1100, 0x12120010, "库存-采购入库单", true, 0b111, Plus(kBase, {{35, false}, {32, true}}), 7},
    {0x1101, 0x12120011, "库存-领用退库入库单", true, 0b101, Plus(kBase, {{44, false}}), 7},
    {0x1102, 0x12120012, "库存-盘盈入库单", true, 0b111, kBase, 0},
    {0x1103, 0x12120013, "库存-调拨入库单", true, 0b111, kBase, 0},
    {0x1104, 0x12120014, "库存-库存初始单", true, 0b111, kBase, 7},
    {0x1105, 0x12120016, "库存-金额调整单", true, 0b111, kBase, 7},
    {0x1106, 0x12120018, "库存-直购入库单", true, 0, {{6, false}, {35, false}}, 7},
    {0x1107, 0x12120017, "库存-报益入库单", false, 0b001, kBase, 7},
    {0x1108, 0x12120019, "库存-直购退库单", true, 0, {{6, false}, {44, false}, {35, false}}, 7},
    {0x1109, 0x1212001c, "库存-实地库入库单", true, 0b110, kBase, 7},
    {0x110a, 0x12120015, "库存-其他入库单", false, 0b001, kBase, 7},
    {0x110b, 0x12120071, "库存-销售退库单", true, 0b001, Plus(kBase, {{44, false}}), 7},
    {0x110c, 0x12120077, "库存-半成品入库单", true, 0b001, kBase, 7},
    {0x110d, 0x1212007a, "库存-原材料退库单", true, 0b100, kBase, 7},
    {0x1151, 0x12120072, "库存-销售代销入库单", true, 0b001, kBase, 7},
};

// A stand-in of the stock-out line dialog: the test's action answers.
constexpr ClassID kTestCKDFrame = 0x7E710071;
class TTestCKDFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TTestCKDFrame, kTestCKDFrame);
    // Not owned. It points at the caller's data object, so what a test writes through it is what
    // the caller reads after the dialog closes.
    TK8JXCCKDDataInfo* Info = nullptr;
    void CreateNotify(TQELBase* object, int code) override {
        (void)code;
        // An object of another type leaves Info null, and a test that then reads Info would crash
        // instead of failing cleanly.
        Info = dynamic_cast<TK8JXCCKDDataInfo*>(object);
    }
};
// Makes the frame known by its class ID, which is how ReturnLinePick gets it opened through
// CKDFrameID.
K8_REGISTER_FRAMES(TTestCKDFrame);

class RKDBillModelsTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // Seeds the rows all tests here share. Stores 1 and 2 serve as head stores, and store 3 is the
    // one put on lines. The two staff rows differ in DutyID, which the inspector lookup depends
    // on.
    RKDBillModelsTest() {
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, StoreKind, WPLBID) values "
                    "(1, '01', '主仓库', 1, 0, 9), (2, '02', '二号库', 1, 0, 0), (3, '0101', '一号货位', 2, 0, 0)");
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (1, '01', '厨房', 1), (2, '02', '后勤', 1)");
        db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values "
                    "(1, '01', '张三', -1, 406), (2, '02', '李四', -1, 407)");
        db->Execute("update JC_WP set IsSelectable = 1 where RwID in (10, 11)");
        // The update above went straight to the database, so the goods held by the session have to
        // be reset before a model looks at IsSelectable.
        session.Context().ResetBaseData(tbl_Goods);
    }

    // A model of the kind on a format of its own.
    std::unique_ptr<TK8JXCRKDModel> NewKind(int32_t number) {
        // Creates an empty entry on first use. References into a std::map stay valid when other
        // kinds are added, so the address passed to Initialize holds for the whole test.
        auto& format = formats_[number];
        // ModelID 0 marks an entry that has not been filled yet, so each kind's format is saved
        // once however many models a test makes.
        if (format.ModelID == 0) {
            format.StdCode = "RK" + std::to_string(number);
            format.BillName = FindRKDKind(number).Caption;
            format.ModelID = number;
            format.MasterTableID = tbl_JXC_RKDH;
            format.DetialTableID = tbl_JXC_RKDB;
            format.TableRelation = 1;
            SaveBillFormat(format);
        }
        std::unique_ptr<TK8JXCRKDModel> m;
        // The registry is tried first; only the two kinds it does not hold are constructed by
        // hand. Any other unknown number leaves the pointer null, which is returned uninitialized
        // for the caller to check.
        if (auto created = BillModelRegistry().TryCreate(number))
            m.reset(dynamic_cast<TK8JXCRKDModel*>(created.release()));
        else if (number == 0x1107)
            m = std::make_unique<TK8JXCRKDModel_BY>();
        else if (number == 0x110a)
            m = std::make_unique<TK8JXCRKDModel_QT>();
        if (m) m->Initialize(nullptr, &format);
        return m;
    }
    // A new bill of the kind in store 1 (department 1) with lines of the goods (0: an empty line).
    std::unique_ptr<TK8JXCRKDModel> NewBill(int32_t number, std::vector<int32_t> goods) {
        auto m = NewKind(number);
        EXPECT_TRUE(m->AddBill());
        auto& h = m->GetMasterCtrlColumnSets();
        h.FieldByColumnID(6).SetAsString("RK001");
        h.FieldByColumnID(rkdhDept).SetAsInteger(1);
        // The store is set before there are lines, because on some kinds a store change removes
        // them. Kinds without a head store have no such column, hence the null check.
        if (auto* store = h.FindColumnSet(rkdhStore)) store->SetValue(Variant(1));
        if (!goods.empty()) m->InsertItem(0, -1, int(goods.size()));
        auto& d = m->GetDetailCtrlColumnSets();
        for (size_t i = 0; i < goods.size(); ++i) {
            // Column sets write to the current line, so the index has to move before each goods
            // value is set. A 0 in the list leaves its line untouched, which gives the empty line
            // some tests need.
            d.SetIndexSilently(int(i));
            if (goods[i]) d.FindColumnSet(rkdbWP)->SetValue(Variant(goods[i]));
        }
        // Leaves the first line current, whatever the number of lines. With no goods there is no
        // line to go to.
        if (!goods.empty()) d.LocateIndex(0);
        return m;
    }
    // Goods IDs in line order, so one comparison checks the number of lines, their order and any
    // duplicates.
    static std::vector<int32_t> LineGoods(TK8JXCRKDModel& m) {
        std::vector<int32_t> ids;
        auto& rows = *m.GetDetailCacheItems();
        for (int i = 0; i < rows.Count(); ++i) ids.push_back(KCIntOf(rows.ItemAs<TK8CacheItem>(i), rkdbWP));
        return ids;
    }
    // Refers to the item in the model's own cache. Fetch it again after anything that can remove
    // or replace lines.
    static TK8CacheItem& Line(TK8JXCRKDModel& m, int i) { return m.GetDetailCacheItems()->ItemAs<TK8CacheItem>(i); }

    // Keyed by model number. The models get pointers to these entries, so the map must outlive
    // them; it does, as the tests hold their models in local variables.
    std::map<int32_t, TBillFormat> formats_;
};

TEST_F(RKDBillModelsTest, EveryKindAsRegistered) {
    // The table has 15 rows and the constant must be 16: the extra one is the base kind, which has
    // no row.
    ASSERT_EQ(std::size(kKinds) + 1, size_t(K8_JXC_RKD_KindCount));
    EXPECT_FALSE(BillModelRegistry().Contains(0x110f));  // the base
    for (const auto& c : kKinds) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(BillModelRegistry().Contains(c.number), c.registered);
        // The kind table is asked for every number, including those the registry does not hold.
        const auto& row = FindRKDKind(c.number);
        EXPECT_EQ(row.ModelID, c.number);
        EXPECT_EQ(row.ClassID, c.classID);
        auto m = NewKind(c.number);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->DefineClassID(), c.classID);
        EXPECT_EQ(m->ModelId(), c.number);
        EXPECT_EQ(m->ModelDescription(), c.caption);
        EXPECT_EQ(m->KCHelper().AllowedStoreKinds, c.storeKinds);
        std::vector<HeadField> head;
        for (int i = 0; i < m->HeadFields().Count(); ++i)
            head.push_back({m->HeadFields().Items(i).ColumnID, m->HeadFields().Items(i).Ignorable});
        EXPECT_EQ(head, c.head);
        ASSERT_EQ(m->BodyFields().Count(), 1);
        EXPECT_EQ(m->BodyFields().Items(0).ColumnID, rkdbWP);
        EXPECT_EQ(m->BodyFields().Items(0).Msg, "物品字段不可为空");
        ASSERT_TRUE(m->AddBill());
        // Read only after AddBill, since the expected value is that of a new bill.
        EXPECT_EQ(m->KCHelper().GetBillCanDo(), c.canDo);
        // Kinds without a store have no store slot.
        EXPECT_EQ(m->KCHelper().StoreInfos[0].HeadStoreColumnID, c.storeKinds ? rkdhStore : 0);
    }
}

TEST_F(RKDBillModelsTest, MessagesOfTheHeadListsAndDepartmentMode) {
    // Items are addressed by their position in the kind's head list. For 0x1108 that is 6, 44, 35,
    // so items 1 and 2 are columns 44 and 35.
    auto m = NewKind(0x1108);
    EXPECT_EQ(m->HeadFields().Items(1).Msg, "退货部门不可为空！");
    EXPECT_EQ(m->HeadFields().Items(2).Msg, "退货供应商不可为空！");
    m = NewKind(0x1100);
    EXPECT_EQ(m->HeadFields().Items(1).Msg, "仓库字段不可为空！");
    // Column 38 is ignorable, so its message ends by asking whether to ignore the warning.
    // Messages of mandatory fields only state the fault.
    EXPECT_EQ(m->HeadFields().Items(2).Msg, "库管员字段为空！\r\n忽略此警告？");
    EXPECT_EQ(m->HeadFields().Items(4).Msg, "验货员字段为空！\r\n忽略此警告？");
    // Stays in scope to the end of the test, so it covers both the making of the next model and
    // the reading of its messages. Item 1 is still column 41, but its text now speaks of the
    // department instead of the store.
    tradetest::TZYWZAnswer zywz;
    m = NewKind(0x1101);
    EXPECT_EQ(m->HeadFields().Items(1).Msg, "部门字段不可为空！");
    EXPECT_EQ(m->HeadFields().Items(2).Msg, "仓库管理员字段为空！\r\n忽略此警告？");
    EXPECT_EQ(m->HeadFields().Items(3).Msg, "退库部门不可为空！");
}

TEST_F(RKDBillModelsTest, KindActionsAndSwitches) {
    // Returns action IDs, not captions, in the order the model holds them.
    auto captions = [](TK8JXCRKDModel& m) {
        std::vector<int> ids;
        for (const auto& a : m.ActionItems()) ids.push_back(a->ActionID);
        return ids;
    };
    auto cs = NewKind(0x1104);
    auto ids = captions(*cs);
    EXPECT_NE(std::find(ids.begin(), ids.end(), kcaMultiWP), ids.end());
    EXPECT_EQ(cs->FindAction(kcaMultiWP)->Caption, "按类别选取物品");
    EXPECT_EQ(cs->FindAction(rkaImportWPQtys)->ShortCut, "Ctrl+Alt+I");
    // The import action exists on this kind but is hidden, so finding it does not mean the user
    // can see it.
    EXPECT_FALSE(cs->FindAction(rkaImportWPQtys)->Visible);
    EXPECT_EQ(cs->FindAction(rkaSelectSource), nullptr);
    auto tk = NewKind(0x1101);
    ASSERT_NE(tk->FindAction(rkaSelectSource), nullptr);
    EXPECT_EQ(tk->FindAction(rkaSelectSource)->Caption, "参考领用单");
    EXPECT_EQ(tk->FindAction(kcaMultiWP), nullptr);
    // The same number reaches the pick dialog as ModelID, as ReturnLinePick checks.
    EXPECT_EQ(tk->RKDHelper().SourceModel, 0x1110);
    // The amount adjustment has no quantity arithmetic.
    auto tz = NewKind(0x1105);
    // Column 0 tells the helper that the kind has no such column. Goods and PH stay mapped, while
    // the quantity, unit, price and date columns must all be 0.
    auto& h = tz->RKDHelper();
    EXPECT_EQ(h.WPColumnID, rkdbWP);
    EXPECT_EQ(h.PHColumnID, rkdbPH);
    for (int16_t c : {h.DWColumnID, h.BZLColumnID, h.QtyColumnID, h.BZQtyColumnID, h.LSQtyColumnID, h.MoneyColumnID,
                      h.PriceColumnID, h.SCRQColumnID, h.SXRQColumnID})
        EXPECT_EQ(c, 0);
    EXPECT_TRUE(h.ClearOnDeptChange && h.ClearOnStoreChange);
    auto cg = NewKind(0x1100);
    EXPECT_EQ(cg->RKDHelper().QtyColumnID, rkdbQty);
    EXPECT_EQ(cg->RKDHelper().StoreInfos[0].LineStoreColumnID, rkdbStore);
    EXPECT_FALSE(cg->RKDHelper().ClearOnStoreChange);
}

TEST_F(RKDBillModelsTest, HeadStoreAndDepartmentChangesPerKind) {
    struct Case {
        int32_t number;
        bool linesGoOnStore;
        bool linesGoOnDept;
    };
    // linesGoOnDept is read only for kinds whose lines survive the store change. For 0x1101 the
    // department is tested after the loop on a fresh bill; for 0x1105 the value is not tested.
    const Case cases[] = {{0x1100, false, false}, {0x1101, true, true}, {0x1105, true, true}, {0x1104, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        auto m = NewBill(c.number, {10, 11});
        auto& d = m->GetDetailCtrlColumnSets();
        for (int i = 0; i < 2; ++i) {
            // Both lines get a line store, ID and code, so that on kinds which keep their lines it
            // can be seen being emptied.
            KCSetField(Line(*m, i), rkdbStore, Variant(3));
            KCSetField(Line(*m, i), int16_t(rkdbStore + 1), Variant("0101"));
        }
        d.LocateIndex(0);
        m->GetMasterCtrlColumnSets().FindColumnSet(rkdhStore)->SetValue(Variant(2));
        EXPECT_EQ(m->KCHelper().StoreInfos[0].StoreID, 2);
        if (c.linesGoOnStore) {
            EXPECT_EQ(m->GetBillDetailCount(), 0);
            // No line is left to look at, so the remaining checks do not apply.
            continue;
        }
        ASSERT_EQ(LineGoods(*m), (std::vector<int32_t>{10, 11}));
        // The goods stay but the line store goes from 3 to 0, since it was chosen under the
        // previous head store.
        EXPECT_EQ(KCIntOf(Line(*m, 1), rkdbStore), 0);
        EXPECT_EQ(KCTextOf(Line(*m, 1), int16_t(rkdbStore + 1)), "");
        m->GetMasterCtrlColumnSets().FindColumnSet(rkdhDept)->SetValue(Variant(2));
        EXPECT_EQ(m->GetBillDetailCount(), c.linesGoOnDept ? 0 : 2);
    }
    // A department change of a return bill clears its lines too.
    auto m = NewBill(0x1101, {10});
    m->GetMasterCtrlColumnSets().FindColumnSet(rkdhDept)->SetValue(Variant(2));
    EXPECT_EQ(m->GetBillDetailCount(), 0);
}

TEST_F(RKDBillModelsTest, MultiGoodsAddFillsTheEmptyLineAndSkipsGoodsOnTheBill) {
    int calls = 0;
    // Only goods 11 gets a price. Goods 12 is left as not found, which must end as price 0 and not
    // as an error.
    session.Service(StockServiceID).AnswerCall<TK8SCRcrd_WPPrices>([&](TK8SCRcrd_WPPrices& rec) {
        ++calls;
        for (auto& p : rec.Prices)
            if (p.WPID == 11) p.Price = 3.5, p.Found = 1;
    });
    db->Execute("insert into JC_WP (RwID, StdCode, StdName, Level, JLDWID, IsSelectable, WPMode) values "
                "(12, '0103', '面粉', 2, 2, 1, '25kg')");
    session.Context().ResetBaseData(tbl_Goods);
    // The second line is empty on purpose: it is the one the first new goods should take.
    auto m = NewBill(0x1104, {10, 0});
    auto& goods = session.Context().GetBaseDataProvider(tbl_Goods);
    // The answer is queued before the action runs; the lambda is called when the dialog opens and
    // plays the user's part.
    user.ExpectModalFrame(0x1212005f, [&](TQELClientBaseFrame& f) {
        auto& atom = *dynamic_cast<TK8KCMultiWPFrame&>(f).Atom();
        EXPECT_EQ(atom.HintText, "仅匹配仓库相关物品: 01 主仓库");
        atom.WPs = {goods.FindByRwID(10), goods.FindByRwID(11), goods.FindByRwID(12)};
        f.SetModalResult(1);
    });
    m->ExecuteAction(kcaMultiWP);
    user.Verify();
    // The prices of all added goods are fetched in one request, not one per line.
    EXPECT_EQ(calls, 1);
    // Goods 10 was already on the bill and is skipped, 11 goes into the empty line at index 1, and
    // 12 gets a new line at index 2.
    ASSERT_EQ(LineGoods(*m), (std::vector<int32_t>{10, 11, 12}));  // the empty line took 11
    auto& l1 = Line(*m, 1);
    EXPECT_EQ(KCTextOf(l1, int16_t(rkdbWP + 1)), "0102");
    EXPECT_EQ(KCTextOf(l1, int16_t(rkdbWP + 2)), "牛奶");
    EXPECT_DOUBLE_EQ(KCFloatOf(l1, rkdbPrice), 3.5);
    EXPECT_DOUBLE_EQ(KCFloatOf(l1, rkdbBZL), 1);
    auto& l2 = Line(*m, 2);
    EXPECT_EQ(KCTextOf(l2, rkdbWPModel), "25kg");
    EXPECT_EQ(KCIntOf(l2, rkdbUnit), 2);
    EXPECT_EQ(KCTextOf(l2, int16_t(rkdbUnit + 1)), "02");
    EXPECT_EQ(KCTextOf(l2, int16_t(rkdbUnit + 2)), "箱");
    EXPECT_DOUBLE_EQ(KCFloatOf(l2, rkdbPrice), 0);  // no price known
}

TEST_F(RKDBillModelsTest, QuantityListImport) {
    {
        // Without a head store nothing opens.
        auto m = NewBill(0x1100, {});
        m->GetMasterCtrlColumnSets().FindColumnSet(rkdhStore)->SetValue(Variant(0));
        m->UpdateActions();
        EXPECT_FALSE(m->FindAction(rkaImportWPQtys)->Enabled);
        // Calling the helper directly must refuse as well, not just the disabled action. No dialog
        // is expected here.
        EXPECT_FALSE(m->RKDHelper().ImportWPQtys());
    }
    auto m = NewBill(0x1100, {11});
    m->UpdateActions();
    ASSERT_TRUE(m->FindAction(rkaImportWPQtys)->Enabled);
    // Nothing but bad lines: OK stays closed, the bill keeps its line.
    user.ExpectModalFrame(0x12120065, [&](TQELClientBaseFrame& f) {
        // A heading, a zero quantity and a negative one: nothing usable. The clipboard has to be
        // filled before the paste action runs.
        SetClipboardText("代码 数量\r\n0101 0 1\r\n0101 -2 4");
        auto& q = dynamic_cast<TK8KCWPQtyFrame&>(f);
        q.actnPaste.Execute();
        EXPECT_FALSE(q.actnOK.Enabled());
        f.CloseParentForm();
    });
    m->ExecuteAction(rkaImportWPQtys);
    EXPECT_EQ(LineGoods(*m), (std::vector<int32_t>{11}));
    // A good list replaces the lines; money 0 gives price 0.
    user.ExpectModalFrame(0x12120065, [&](TQELClientBaseFrame& f) {
        // Tabs and spaces both separate the columns, which are code, quantity and money. The first
        // line gives price 10 / 4 = 2.5. The last repeats a code and is dropped, so the quantity
        // of 0101 stays 4 and does not become 5.
        SetClipboardText("0101\t4\t10\n0102 5 0\n0101 1 1");
        auto& q = dynamic_cast<TK8KCWPQtyFrame&>(f);
        q.actnPaste.Execute();
        q.actnOK.Execute();
    });
    m->ExecuteAction(rkaImportWPQtys);
    user.Verify();
    ASSERT_EQ(LineGoods(*m), (std::vector<int32_t>{10, 11}));  // the second 0101 is not added again
    EXPECT_DOUBLE_EQ(KCFloatOf(Line(*m, 0), rkdbQty), 4);
    EXPECT_DOUBLE_EQ(KCFloatOf(Line(*m, 0), rkdbMoney), 10);
    EXPECT_DOUBLE_EQ(KCFloatOf(Line(*m, 0), rkdbPrice), 2.5);
    EXPECT_DOUBLE_EQ(KCFloatOf(Line(*m, 1), rkdbQty), 5);
    EXPECT_DOUBLE_EQ(KCFloatOf(Line(*m, 1), rkdbPrice), 0);
    // The import must release every suspension of the helper it took; a count left above 0 would
    // outlast the import.
    EXPECT_EQ(m->HelperSuspension(), 0);
}

TEST_F(RKDBillModelsTest, ReturnLinePick) {
    auto m = NewBill(0x1101, {10, 10, 11});
    // Swaps the real dialog for the test frame, for this model only.
    m->RKDHelper().CKDFrameID = kTestCKDFrame;
    // Each line gets its own source ID, so the excluded list can be told apart from the current
    // line's source. Two lines carry the same goods, which shows that sources are excluded by ID
    // and not by goods.
    KCSetField(Line(*m, 0), rkdbSource, Variant(501));
    KCSetField(Line(*m, 1), rkdbSource, Variant(502));
    KCSetField(Line(*m, 2), rkdbSource, Variant(503));
    auto& d = m->GetDetailCtrlColumnSets();
    d.LocateIndex(2);
    // Deliberately more than the 12 the dialog will answer, so the cut from 50 to 12 is visible.
    d.FindColumnSet(rkdbQty)->SetValue(Variant(50.0));
    user.ExpectModalFrame(kTestCKDFrame, [&](TQELClientBaseFrame& f) {
        auto& info = *static_cast<TTestCKDFrame&>(f).Info;
        EXPECT_EQ(info.Sender, &m->RKDHelper());
        // The sources of the other lines only. The current line's 503 is passed as CKDBID instead,
        // so it is not excluded.
        EXPECT_EQ(info.ExcludedIDs, (std::vector<int32_t>{501, 502}));
        EXPECT_EQ(info.CKDBID, 503);
        EXPECT_EQ(info.BMID, 1);
        EXPECT_EQ(info.StoreID, 1);
        EXPECT_EQ(info.ModelID, 0x1110);
        EXPECT_EQ(info.WPID, 11);
        // The answer goes back through the same object that carried the question; modal result 1
        // makes the model take it over into the current line.
        info.CKDBID = 504;
        info.Price = 2.5;
        info.Qty = 12;
        info.PH = "P7";
        info.PCID = 88;
        info.SCRQ = EncodeDate(2026, 3, 1);
        f.SetModalResult(1);
    });
    m->UpdateActions();
    EXPECT_TRUE(m->FindAction(rkaSelectSource)->Enabled);
    m->ExecuteAction(rkaSelectSource);
    auto& l = Line(*m, 2);
    EXPECT_EQ(KCIntOf(l, rkdbSource), 504);
    EXPECT_DOUBLE_EQ(KCFloatOf(l, rkdbPrice), 2.5);
    EXPECT_DOUBLE_EQ(KCFloatOf(l, rkdbQty), 12);  // above what may be returned
    EXPECT_EQ(KCTextOf(l, rkdbPH), "P7");
    EXPECT_EQ(KCIntOf(l, rkdbPCID), 88);
    EXPECT_DOUBLE_EQ(l.FieldByColumnID(rkdbSCRQ).AsDateTime(), EncodeDate(2026, 3, 1));
    // Cancelled: the line stays.
    user.ExpectModalFrame(kTestCKDFrame, [&](TQELClientBaseFrame& f) { f.CloseParentForm(); });
    EXPECT_FALSE(m->RKDHelper().TKSelectCKData());
    EXPECT_EQ(KCIntOf(l, rkdbSource), 504);
    // A lookup on the price runs the pick instead.
    user.ExpectModalFrame(kTestCKDFrame, [&](TQELClientBaseFrame& f) { f.CloseParentForm(); });
    // Holds staff rows despite its name. The record does not matter, as the pick takes the place
    // of the lookup and the callback must never run.
    auto& goods = session.Context().GetBaseDataProvider(tbl_Staff);
    d.QueryRefData(*d.FindColumnSet(rkdbPrice), {goods.FindByRwID(1)}, [](const std::vector<TK8CacheItem*>&) {
        ADD_FAILURE() << "no lookup";
        return std::vector<TK8CacheItem*>{};
    });
    user.Verify();
    // Without a department a line edit waits for it.
    m->GetMasterCtrlColumnSets().FieldByColumnID(rkdhDept).SetAsInteger(0);
    user.ExpectHint("请先选择单据的部门信息");
    // The edit itself is refused, not just warned about, so SetValueText returns false.
    EXPECT_FALSE(d.FindColumnSet(rkdbQty)->SetValueText("3"));
    user.Verify();
}

TEST_F(RKDBillModelsTest, PastedBillKeepsWhatTheUserEntered) {
    auto m = NewBill(0x1100, {10});
    // Status and voucher are set on the original only so that the paste can be seen to drop them.
    m->GetMasterCtrlColumnSets().FieldByColumnID(rkdhStatus).SetAsInteger(16);
    m->GetMasterCtrlColumnSets().FieldByColumnID(rkdhVoucher).SetAsInteger(9);
    auto& l = Line(*m, 0);
    // Source, PCID and cost money belong to the original bill and must come out as 0. The quantity
    // of 3 was entered by the user and must survive.
    KCSetField(l, rkdbSource, Variant(7));
    KCSetField(l, rkdbPCID, Variant(8));
    KCSetField(l, rkdbCBMoney, Variant(99.0));
    KCSetField(l, rkdbQty, Variant(3.0));
    ASSERT_TRUE(m->CopyBill());
    // Starts without lines, so the line read below can only have come from the paste.
    auto other = NewBill(0x1100, {});
    ASSERT_TRUE(other->PasteBill());
    auto* head = other->GetMasterCacheItem();
    EXPECT_EQ(KCIntOf(*head, rkdhStatus), 0);
    EXPECT_EQ(KCIntOf(*head, rkdhVoucher), 0);
    auto& p = Line(*other, 0);
    EXPECT_EQ(KCIntOf(p, rkdbWP), 10);
    EXPECT_DOUBLE_EQ(KCFloatOf(p, rkdbQty), 3);
    EXPECT_EQ(KCIntOf(p, rkdbSource), 0);
    EXPECT_EQ(KCIntOf(p, rkdbPCID), 0);
    EXPECT_DOUBLE_EQ(KCFloatOf(p, rkdbCBMoney), 0);
}

TEST_F(RKDBillModelsTest, TheInspectorLookupOffersInspectors) {
    auto m = NewBill(0x1100, {});
    auto& h = m->GetMasterCtrlColumnSets();
    auto& staff = session.Context().GetBaseDataProvider(tbl_Staff);
    std::vector<int32_t> seen;
    // The callback receives the rows left after the model's own filter, and returning none takes
    // nothing. Staff 1 (DutyID 406) gets through; staff 2 (407) does not.
    h.QueryRefData(*h.FindColumnSet(int16_t(rkdhInspector + 1)), {staff.FindByRwID(1), staff.FindByRwID(2)},
                   [&](const std::vector<TK8CacheItem*>& kept) {
                       for (auto* r : kept) seen.push_back(KCIntOf(*r, bcRwID));
                       return std::vector<TK8CacheItem*>{};
                   });
    EXPECT_EQ(seen, (std::vector<int32_t>{1}));
}

TEST_F(RKDBillModelsTest, ANegativeQuantityNeverComesIntoStock) {
    // A purchase stock-in with a supplier and a keeper, so that only the lines decide.
    db->Execute("insert into JC_GYS (RwID, StdCode, StdName, Level) values (1, '01', '粮油公司', 1)");
    session.Context().ResetBaseData(tbl_Supplier);
    struct Case {
        double Qty;
        bool Saved;
    };
    // The limit lies strictly below zero: -3 is refused, while 0 is saved.
    for (const Case c : {Case{-3, false}, Case{0, true}, Case{5, true}}) {
        SCOPED_TRACE(::testing::Message() << c.Qty);
        auto m = NewBill(0x1100, {10, 11});
        auto& h = m->GetMasterCtrlColumnSets();
        h.FindColumnSet(rkdhSupplier)->SetValue(Variant(1));
        h.FindColumnSet(rkdhKeeper)->SetValue(Variant(2));
        h.FindColumnSet(rkdhInspector)->SetValue(Variant(1));
        auto& d = m->GetDetailCtrlColumnSets();
        d.SetIndexSilently(0);
        d.FindColumnSet(rkdbQty)->SetValue(Variant(2.0));
        // The value under test goes on the second line, behind a good one, so the check has to go
        // past the first line. The hint counts lines from 1 and the index from 0, so 第2行 is index
        // 1.
        d.SetIndexSilently(1);
        d.FindColumnSet(rkdbQty)->SetValue(Variant(c.Qty));
        if (!c.Saved) user.ExpectHint("第2行：入库数量不能小于零！");
        EXPECT_EQ(m->SaveBill(), c.Saved);
        user.Verify();
        if (!c.Saved) {
            EXPECT_EQ(d.CurrentIndex(), 1);
        }
    }
    // The amount adjustment carries no quantities of its own.
    auto adjust = NewBill(0x1105, {10});
    // Calls the line check directly, so the head fields this bill leaves empty play no part.
    adjust->GetDetailCtrlColumnSets().FindColumnSet(rkdbQty)->SetValue(Variant(-1.0));
    EXPECT_TRUE(adjust->CheckBillBodyItem());
}

TEST_F(RKDBillModelsTest, AGoodsLookupThatTakesNothingSaysWhyGoodsWereNotOffered) {
    // Makes goods 10 the only one that passes every condition: store 1, class A, a unit, and
    // selectable.
    db->Execute("update JC_WP set StoreID = 1, ABCClass = 'A' where RwID = 10");
    // Each new row breaks one rule: 12 has no unit, 13 is not selectable and 14 is class B. Goods
    // 9 is a category and 11 has no matching store, so every reason turns up once in the hint.
    db->Execute("insert into JC_WP (RwID, StdCode, StdName, Level, JLDWID, IsSelectable, StoreID, ABCClass) values "
                "(12, '0103', '面粉', 2, 0, 1, 1, 'A'), (13, '0104', '盐', 2, 1, 0, 1, 'A'), "
                "(14, '0105', '糖', 2, 1, 1, 1, 'B')");
    session.Context().ResetBaseData(tbl_Goods);
    auto m = NewBill(0x1100, {0});
    auto& d = m->GetDetailCtrlColumnSets();
    auto& goods = session.Context().GetBaseDataProvider(tbl_Goods);
    std::vector<TK8CacheItem*> all;
    // Fetched after the reset, so that the new rows are found. The reasons in the hint follow this
    // order, with 10 left out.
    for (int id : {9, 10, 11, 12, 13, 14}) all.push_back(goods.FindByRwID(id));
    std::vector<int32_t> kept;
    user.ExpectHint("以下物品不能用在本单据上：\n“01 食品”是物品类别，只能选择其下的物品\n"
                    "“0102 牛奶”不属于仓库“01 主仓库”（物品的仓库不同或为空）\n“0103 面粉”没有计量单位\n"
                    "“0104 盐”不可选（物品的“可选”为否）\n“0105 糖”不是仓库“01 主仓库”保管的物品（ABC分类不为 A）");
    // Returning no rows makes the lookup report false, and only then is the hint shown. The rows
    // recorded here show that the filter had run before the callback.
    EXPECT_FALSE(d.QueryRefData(*d.FindColumnSet(int16_t(rkdbWP + 1)), all, [&](const std::vector<TK8CacheItem*>& rows) {
        for (auto* r : rows) kept.push_back(KCIntOf(*r, bcRwID));
        return std::vector<TK8CacheItem*>{};
    }));
    user.Verify();
    EXPECT_EQ(kept, (std::vector<int32_t>{10}));
    // A lookup that takes the goods says nothing.
    EXPECT_TRUE(d.QueryRefData(*d.FindColumnSet(int16_t(rkdbWP + 1)), all,
                               [&](const std::vector<TK8CacheItem*>& rows) { return rows; }));
    EXPECT_EQ(KCIntOf(Line(*m, 0), rkdbWP), 10);
}

}  // namespace test_RKDBillModels
