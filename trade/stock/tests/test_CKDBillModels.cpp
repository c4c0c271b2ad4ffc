// Stock-out bills: every kind as registered, the return money and price of
// returns to a supplier, head changes that clear the lines, the stock-in
// and requisition line picks, the copy of a whole requisition and the
// safety-stock warning after saving a requisition stock-out bill.

#include <gtest/gtest.h>

#include <map>

#include "K8_BillModel_JXC_CKD.h"
#include "platform/core/persist.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_CKDBillModels {

using namespace platform;
using namespace stock_client;
using namespace platform::stock_jobs;

// One expected entry of a kind's required head fields. The defaulted comparison lets whole lists
// be compared at once, so the order of the entries counts as well as their content.
struct HeadField {
    int16_t column;
    bool ignorable;
    bool operator==(const HeadField&) const = default;
};
// Expected settings of one stock-out kind. Some members stand for more than one check: a source
// other than 0 also means the supplier must come first, and store kinds of 0 also mean the lines
// have no batch column.
struct KindCase {
    int32_t number;
    ClassID classID;
    const char* caption;
    // False means the registry has no creator for the number, and NewKind has to construct the
    // class itself.
    bool registered;
    // Bit n admits stores whose StoreKind is n, so 0b101 lets in kinds 0 and 2 but not 1. A value
    // of 0 is used for the kinds that take no store at all.
    uint8_t storeKinds;
    std::vector<HeadField> head;
    int32_t source;  // stock-in kind a return sends back
    // True for the kinds whose lines depend on the head's department: it must be named before a
    // line can be edited.
    bool deptFirst;
};

// Column, then whether the user may skip it. It has to stay above kKinds, because objects of one
// source file are initialized in the order they are written and the table copies this list.
const std::vector<HeadField> kBase = {{6, false}, {35, false}, {32, true}};
// Takes the list by value, so kBase itself is never changed. Extra entries go to the end, which
// matches the order in which the model is expected to list them.
std::vector<HeadField> Plus(std::vector<HeadField> list, std::initializer_list<HeadField> more) {
    list.insert(list.end(), more);
    return list;
}

// One row per kind. A new kind needs a row here too, since the first test compares the number of
// rows with K8_JXC_CKD_KindCount.
const KindCase kKinds[] = {
    {0x1110, 0x12120020, "库存-领用出库单", true, 0b101, Plus(kBase, {{41, false}}), 0, true},
    {0x1111, 0x12120021, "库存-盘亏出库单", true, 0b101, kBase, 0, false},
    {0x1112, 0x12120022, "库存-调拨出库单", true, 0b111, kBase, 0, false},
    {0x1113, 0x12120023, "库存-退货出库单", true, 0b111, Plus(kBase, {{50, false}}), 0x1100, false},
    {0x1114, 0x12120026, "库存-仓库报损单", true, 0b001, kBase, 0, false},
    {0x1115, 0x12120027, "库存-部门直购单", true, 0, {{6, false}, {50, false}}, 0, false},
    {0x1116, 0x12120028, "库存-直购退货单", true, 0, {{6, false}, {50, false}, {41, false}}, 0x1106, true},
    {0x1117, 0x1212002c, "库存-实地库耗用单", true, 0b010, kBase, 0, false},
    {0x1118, 0x1212002d, "库存-实地库退大库单", true, 0b010, kBase, 0, false},
    {0x1119, 0x12120070, "库存-销售出库单", true, 0b001, Plus(kBase, {{41, false}}), 0, true},
    {0x111a, 0x12120025, "库存-其他出库单", false, 0b001, kBase, 0, false},
    {0x111b, 0x12120076, "库存-原材料出库单", true, 0b101, kBase, 0, false},
    {0x111c, 0x12120079, "库存-半成品出库单", true, 0b100, kBase, 0, false},
    {0x1152, 0x12120073, "库存-销售代销出库单", true, 0b001, kBase, 0, false},
};

// Stand-ins of the line dialogs: the test's action answers.
constexpr ClassID kTestRKDFrame = 0x7E710072, kTestSLDFrame = 0x7E710073, kTestSLDRefFrame = 0x7E710074;
// A frame that shows nothing and only keeps the record the model passes in. One template serves
// the three dialogs, which differ just in class ID and record type.
template <ClassID ID, class Info>
class TTestLineFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TTestLineFrame, ID);
    // Borrowed from the caller and never deleted here. It is null until CreateNotify runs, and
    // also when the object passed is of another type, because the dynamic cast then yields null.
    Info* Data = nullptr;
    void CreateNotify(TQELBase* object, int code) override {
        (void)code;
        Data = dynamic_cast<Info*>(object);
    }
};
using TTestRKDFrame = TTestLineFrame<kTestRKDFrame, TK8JXCRKDDataInfo>;
using TTestSLDFrame = TTestLineFrame<kTestSLDFrame, TK8JXCSLDataInfo>;
using TTestSLDRefFrame = TTestLineFrame<kTestSLDRefFrame, TK8JXCSLDCopyInfo>;
// Registered so that a test can put one of these IDs into the helper's frame ID members and have
// the model open that frame instead of the real dialog.
K8_REGISTER_FRAMES(TTestRKDFrame, TTestSLDFrame, TTestSLDRefFrame);

// Seeds base data and builds bills of any stock-out kind. Each base table gets at least the row 1
// that NewBill puts in the head.
class CKDBillModelsTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // Stores, departments and suppliers come in pairs, so a test can change a head from row 1 to
    // row 2 and see a real change.
    CKDBillModelsTest() {
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, StoreKind) values "
                    "(1, '01', '主仓库', 1, 0), (2, '02', '二号库', 1, 0)");
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (1, '01', '厨房', 1), (2, '02', '后勤', 1)");
        db->Execute("insert into JC_GYS (RwID, StdCode, StdName, Level) values (1, '01', '粮油公司', 1), (2, '02', '乳业', 1)");
        db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (1, '01', '张三', -1, 407)");
        db->Execute("update JC_WP set IsSelectable = 1 where RwID in (10, 11)");
        // Must follow the update above: goods already held in the context's base data would
        // otherwise still show the old IsSelectable.
        session.Context().ResetBaseData(tbl_Goods);
    }

    // Returns an initialized model of the kind without a bill, or null when the number is neither
    // registered nor 0x111a. The bill format is made and saved on the first call for a kind and
    // reused afterwards.
    std::unique_ptr<TK8JXCCKDModel> NewKind(int32_t number) {
        auto& format = formats_[number];
        // The map's index operator creates an empty format for a new number, and ModelID 0 tells
        // that one from a format already saved.
        if (format.ModelID == 0) {
            format.StdCode = "CK" + std::to_string(number);
            format.BillName = FindCKDKind(number).Caption;
            format.ModelID = number;
            format.MasterTableID = tbl_JXC_CKDH;
            format.DetialTableID = tbl_JXC_CKDB;
            format.TableRelation = 1;
            SaveBillFormat(format);
        }
        std::unique_ptr<TK8JXCCKDModel> m;
        // The direct construction below is reached only when the registry creates nothing, which
        // is how the unregistered kind 0x111a still gets a model.
        if (auto created = BillModelRegistry().TryCreate(number))
            m.reset(dynamic_cast<TK8JXCCKDModel*>(created.release()));
        else if (number == 0x111a)
            m = std::make_unique<TK8JXCCKDModel_QT>();
        // The model receives the address of the format, not a temporary, so the format has to stay
        // in formats_ for as long as the model is used.
        if (m) m->Initialize(nullptr, &format);
        return m;
    }
    // A new bill in store 1 of department 1 and supplier 1 with lines of the goods.
    std::unique_ptr<TK8JXCCKDModel> NewBill(int32_t number, std::vector<int32_t> goods) {
        auto m = NewKind(number);
        EXPECT_TRUE(m->AddBill());
        auto& h = m->GetMasterCtrlColumnSets();
        // The code is one of the required head fields, so a bill without it could not be saved
        // later on.
        h.FieldByColumnID(6).SetAsString("CK001");
        h.FieldByColumnID(ckdhDept).SetAsInteger(1);
        h.FieldByColumnID(ckdhSupplier).SetAsInteger(1);
        // Written through the column set so that the helper takes notice of the store. It must
        // come before the lines are inserted, since a change of store clears them. The null check
        // passes over kinds whose head has no store column.
        if (auto* store = h.FindColumnSet(ckdhStore)) store->SetValue(Variant(1));
        if (!goods.empty()) m->InsertItem(0, -1, int(goods.size()));
        auto& d = m->GetDetailCtrlColumnSets();
        for (size_t i = 0; i < goods.size(); ++i) {
            d.SetIndexSilently(int(i));
            // A goods ID of 0 leaves the line in place but empty.
            if (goods[i]) d.FindColumnSet(ckdbWP)->SetValue(Variant(goods[i]));
        }
        // The loop ends on the last line, and the tests count on starting from the first.
        if (!goods.empty()) d.LocateIndex(0);
        return m;
    }
    // Gives the cached row itself, not a copy, so writes reach the bill. The reference holds only
    // while the model keeps that line.
    static TK8CacheItem& Line(TK8JXCCKDModel& m, int i) { return m.GetDetailCacheItems()->ItemAs<TK8CacheItem>(i); }

    // Models hold pointers to these formats. A std::map never moves its elements on insertion, so
    // adding the format of another kind leaves the earlier pointers valid.
    std::map<int32_t, TBillFormat> formats_;
};

// Walks the table and compares each model with its row, then looks at the captions and messages
// that only some kinds have.
TEST_F(CKDBillModelsTest, EveryKindAsRegistered) {
    // The registered count is one higher than the rows here: 14 rows against a count of 15.
    ASSERT_EQ(std::size(kKinds) + 1, size_t(K8_JXC_CKD_KindCount));
    EXPECT_FALSE(BillModelRegistry().Contains(0x111f));
    for (const auto& c : kKinds) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(BillModelRegistry().Contains(c.number), c.registered);
        EXPECT_EQ(FindCKDKind(c.number).ClassID, c.classID);
        auto m = NewKind(c.number);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->DefineClassID(), c.classID);
        EXPECT_EQ(m->ModelDescription(), c.caption);
        auto& h = m->CKDHelper();
        EXPECT_EQ(h.AllowedStoreKinds, c.storeKinds);
        // Read back in index order, because the comparison with the expected list fails on a
        // different order too.
        std::vector<HeadField> head;
        for (int i = 0; i < m->HeadFields().Count(); ++i)
            head.push_back({m->HeadFields().Items(i).ColumnID, m->HeadFields().Items(i).Ignorable});
        EXPECT_EQ(head, c.head);
        EXPECT_EQ(m->BodyFields().Items(0).ColumnID, ckdbWP);
        EXPECT_EQ(h.SourceModel, c.source);
        // Only the two returns, 0x1113 and 0x1116, name a source kind, and the same two must ask
        // for the supplier first.
        EXPECT_EQ(h.SupplierFirst, c.source != 0);
        EXPECT_EQ(h.DeptFirst, c.deptFirst);
        // Kind 0x1110 alone draws on requisitions, of kind 0x1150, and it is also the one kind
        // that does not sort its lines by goods code.
        EXPECT_EQ(h.SLDModel, c.number == 0x1110 ? 0x1150 : 0);
        EXPECT_EQ(h.SortByWPCode, c.number != 0x1110);
        // No store, no batch.
        EXPECT_EQ(h.PCIDColumnID, c.storeKinds ? ckdbPCID : 0);
        ASSERT_TRUE(m->AddBill());
        EXPECT_EQ(h.GetBillCanDo(), 7u);
    }
    auto ly = NewKind(0x1110);
    EXPECT_EQ(ly->FindAction(ckaSelectSLData)->Caption, "参考申领项");
    EXPECT_EQ(ly->FindAction(ckaCopySLD)->Caption, "拷贝申领单");
    // A return has no requisition to copy, so looking up the action gives null here rather than a
    // disabled item.
    EXPECT_EQ(NewKind(0x1113)->FindAction(ckaCopySLD), nullptr);
    // Answers the question for the department mode while it is in scope, so it is declared before
    // the model whose messages are read below.
    tradetest::TZYWZAnswer zywz;
    auto th = NewKind(0x1113);
    EXPECT_EQ(th->HeadFields().Items(1).Msg, "所属部门字段不可为空！");
    EXPECT_EQ(th->HeadFields().Items(2).Msg, "物资管理员字段为空\r\n忽略此警告？");
    // Index 3 is the entry appended behind the three of kBase, which for this kind is column 50.
    EXPECT_EQ(th->HeadFields().Items(3).Msg, "供应商字段不可为空！");
}

// Quantity, return price and return money follow one another: a new quantity recomputes the money,
// and new money recomputes the price. The steps build on each other, so their order matters.
TEST_F(CKDBillModelsTest, ReturnMoneyAndPrice) {
    auto m = NewBill(0x1113, {10});
    auto& d = m->GetDetailCtrlColumnSets();
    auto value = [&](int16_t c) { return d.FieldByColumnID(c).AsFloat(); };
    // Money entered while the quantity is 0: the price stays.
    d.FindColumnSet(ckdbTHPrice)->SetValue(Variant(1.5));
    // With a quantity of 0 there is nothing to divide 9 by, so the price must keep its 1.5.
    d.FindColumnSet(ckdbTHMoney)->SetValue(Variant(9.0));
    EXPECT_DOUBLE_EQ(value(ckdbTHPrice), 1.5);
    // Put back to 0 before the quantity is entered; otherwise the money would become 4 × 1.5 = 6
    // instead of 0.
    d.FindColumnSet(ckdbTHPrice)->SetValue(Variant(0.0));
    d.FindColumnSet(ckdbQty)->SetValue(Variant(4.0));
    EXPECT_DOUBLE_EQ(value(ckdbTHMoney), 0);  // 4 × 0
    // The price follows from the money: 20 / 4 = 5.
    d.FindColumnSet(ckdbTHMoney)->SetValue(Variant(20.0));
    EXPECT_DOUBLE_EQ(value(ckdbTHPrice), 5);
    // Now the money follows from the price, 6 × 5 = 30, and that computed money must not change
    // the price in turn.
    d.FindColumnSet(ckdbQty)->SetValue(Variant(6.0));
    EXPECT_DOUBLE_EQ(value(ckdbTHMoney), 30);
    EXPECT_DOUBLE_EQ(value(ckdbTHPrice), 5);
    // Other kinds keep no return amounts.
    auto pk = NewBill(0x1111, {10});
    auto& pd = pk->GetDetailCtrlColumnSets();
    pd.FindColumnSet(ckdbTHPrice)->SetValue(Variant(2.0));
    pd.FindColumnSet(ckdbQty)->SetValue(Variant(3.0));
    // For a return the same input would give 3 × 2 = 6. The stocktaking kind leaves the column at
    // 0.
    EXPECT_DOUBLE_EQ(pd.FieldByColumnID(ckdbTHMoney).AsFloat(), 0);
}

TEST_F(CKDBillModelsTest, HeadChangesThatClearTheLines) {
    struct Case {
        int32_t number;
        int16_t column;
        int32_t value;
        bool cleared;
    };
    // The store clears the lines of 0x1111, the supplier only those of a return, and the
    // department only those of kinds that need it first. Each new value is 2, because NewBill has
    // already set 1 and writing that again would change nothing.
    const Case cases[] = {
        {0x1113, ckdhSupplier, 2, true}, {0x1111, ckdhSupplier, 2, false}, {0x1111, ckdhStore, 2, true},
        {0x1110, ckdhDept, 2, true},     {0x1111, ckdhDept, 2, false},     {0x1119, ckdhDept, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + std::to_string(c.column));
        // A fresh bill for each case, as a cleared one has no lines left to lose.
        auto m = NewBill(c.number, {10, 11});
        m->GetMasterCtrlColumnSets().FindColumnSet(c.column)->SetValue(Variant(c.value));
        EXPECT_EQ(m->GetBillDetailCount(), c.cleared ? 0 : 2);
    }
    // The head must name the supplier (returns) or the department first.
    auto th = NewBill(0x1113, {10});
    th->GetMasterCtrlColumnSets().FieldByColumnID(ckdhSupplier).SetAsInteger(0);
    // Hints are announced before the edit that raises them, and the single Verify at the end
    // covers both refusals.
    user.ExpectHint("请先选择单据的供应商信息");
    EXPECT_FALSE(th->GetDetailCtrlColumnSets().FindColumnSet(ckdbQty)->SetValueText("3"));
    auto ly = NewBill(0x1110, {10});
    ly->GetMasterCtrlColumnSets().FieldByColumnID(ckdhDept).SetAsInteger(0);
    user.ExpectHint("请先选择单据的部门信息");
    EXPECT_FALSE(ly->GetDetailCtrlColumnSets().FindColumnSet(ckdbQty)->SetValueText("3"));
    user.Verify();
}

// The pick hands the dialog the current line's data and writes the answer back into that line. It
// is opened once through a lookup and once by a direct call to the helper.
TEST_F(CKDBillModelsTest, StockInLinePickOfAReturn) {
    auto m = NewBill(0x1113, {10, 11});
    m->CKDHelper().RKDFrameID = kTestRKDFrame;
    // The two lines already point at different stock-in lines, so the test can tell the excluded
    // ID from the current one.
    KCSetField(Line(*m, 0), ckdbRKDB, Variant(301));
    KCSetField(Line(*m, 1), ckdbRKDB, Variant(302));
    KCSetField(Line(*m, 1), ckdbPCID, Variant(40));
    KCSetField(Line(*m, 1), ckdbPH, Variant("P4"));
    auto& d = m->GetDetailCtrlColumnSets();
    d.LocateIndex(1);
    int answer = 0;
    user.ExpectModalFrame(kTestRKDFrame, [&](TQELClientBaseFrame& f) {
        auto& info = *static_cast<TTestRKDFrame&>(f).Data;
        // Only the other lines' stock-in IDs are excluded. The current line's own 302 is passed
        // separately in RKDBID, so it can still be chosen again.
        EXPECT_EQ(info.ExcludedIDs, (std::vector<int32_t>{301}));
        EXPECT_EQ(info.RKDBID, 302);
        EXPECT_EQ(info.GYSID, 1);
        EXPECT_EQ(info.StoreID, 1);
        EXPECT_EQ(info.WPID, 11);
        EXPECT_EQ(info.ModelID, 0);
        EXPECT_EQ(info.PH, "P4");
        info.RKDBID = 305;
        info.Price = 1234.5;
        info.Qty = 7;
        // Still 0 when this dialog runs, which means that no batch is answered.
        info.PCID = answer;
        info.PH = "P9";
        // A result of 1 accepts the record. Without it the model would treat the dialog as
        // cancelled.
        f.SetModalResult(1);
    });
    // A lookup on the return price opens the pick; no batch answered keeps the batch.
    auto& staff = session.Context().GetBaseDataProvider(tbl_Staff);
    // The staff row is only there to have something to offer. The dialog replaces the normal
    // lookup, so reaching the callback is reported as a failure.
    d.QueryRefData(*d.FindColumnSet(ckdbTHPrice), {staff.FindByRwID(1)}, [](const std::vector<TK8CacheItem*>&) {
        ADD_FAILURE() << "no lookup";
        return std::vector<TK8CacheItem*>{};
    });
    auto& l = Line(*m, 1);
    EXPECT_EQ(KCIntOf(l, ckdbRKDB), 305);
    EXPECT_DOUBLE_EQ(KCFloatOf(l, ckdbTHPrice), 1234.5);
    // The line had no quantity yet, so it takes the 7 from the dialog.
    EXPECT_DOUBLE_EQ(KCFloatOf(l, ckdbQty), 7);
    // Batch ID and batch number go together: with an ID of 0 the answered number P9 is dropped as
    // well, and the line keeps 40 and P4.
    EXPECT_EQ(KCIntOf(l, ckdbPCID), 40);
    EXPECT_EQ(KCTextOf(l, ckdbPH), "P4");
    answer = 41;
    user.ExpectModalFrame(kTestRKDFrame, [&](TQELClientBaseFrame& f) {
        auto& info = *static_cast<TTestRKDFrame&>(f).Data;
        info.PCID = 41;
        info.PH = "P9";
        info.Qty = 100;  // more than the line's quantity: the quantity stays
        f.SetModalResult(1);
    });
    EXPECT_TRUE(m->CKDHelper().THSelectRKData());
    EXPECT_EQ(KCIntOf(l, ckdbPCID), 41);
    EXPECT_EQ(KCTextOf(l, ckdbPH), "P9");
    // The answered quantity acts as an upper limit: 100 is above the line's 7, so 7 stays.
    EXPECT_DOUBLE_EQ(KCFloatOf(l, ckdbQty), 7);
    user.Verify();
}

// Runs the pick cancelled, then accepted through the toolbar action, which shows that the action
// leads to the same helper method.
TEST_F(CKDBillModelsTest, RequisitionLinePick) {
    auto m = NewBill(0x1110, {10, 11});
    m->CKDHelper().SLDSelectFrameID = kTestSLDFrame;
    KCSetField(Line(*m, 0), ckdbSLDB, Variant(71));
    auto& d = m->GetDetailCtrlColumnSets();
    d.LocateIndex(1);
    // Deliberately above the 4 that the dialog will answer, so that the cut can be seen.
    d.FindColumnSet(ckdbQty)->SetValue(Variant(9.0));
    // Cancelled: the line stays.
    user.ExpectModalFrame(kTestSLDFrame, [&](TQELClientBaseFrame& f) { f.CloseParentForm(); });
    EXPECT_FALSE(m->CKDHelper().LYSelectSLData());
    EXPECT_EQ(KCIntOf(Line(*m, 1), ckdbSLDB), 0);
    user.ExpectModalFrame(kTestSLDFrame, [&](TQELClientBaseFrame& f) {
        auto& info = *static_cast<TTestSLDFrame&>(f).Data;
        EXPECT_EQ(info.ExcludedIDs, (std::vector<int32_t>{71}));
        EXPECT_EQ(info.BMID, 1);
        EXPECT_EQ(info.ModelID, 0x1150);
        EXPECT_EQ(info.WPID, 11);
        info.SLDBID = 72;
        info.Qty = 4;
        f.SetModalResult(1);
    });
    // Refreshes the enabled states; they are read right after.
    m->UpdateActions();
    EXPECT_TRUE(m->FindAction(ckaSelectSLData)->Enabled);
    m->ExecuteAction(ckaSelectSLData);
    EXPECT_EQ(KCIntOf(Line(*m, 1), ckdbSLDB), 72);
    // The requisition line has only 4 to give, so the 9 entered before is reduced to 4.
    EXPECT_DOUBLE_EQ(KCFloatOf(Line(*m, 1), ckdbQty), 4);
    user.Verify();
}

// The dialog returns the complete requisition as text, and the model rebuilds it, replaces the
// lines of the bill and fills the head from it.
TEST_F(CKDBillModelsTest, CopyOfAWholeRequisition) {
    // A requisition of two lines, the first fully issued.
    auto sld = session.Context().TableLabelOfID(tbl_JXC_SLDH)->CreateEmptyCacheItem();
    auto setF = [](TK8CacheItem& row, int16_t c, Variant v) { row.FieldByColumnID(c).SetAsVariant(v); };
    setF(*sld, bcRwID, Variant(900));
    setF(*sld, bcCode, Variant("SL001"));
    setF(*sld, 15, Variant::FromDateTime(EncodeDate(2026, 3, 10)));
    setF(*sld, sldhStore, Variant(2));
    // A base data reference takes neighbouring columns: the ID, then its code at +1 and its name
    // at +2. The same offsets are used for department, goods and unit below.
    setF(*sld, int16_t(sldhStore + 1), Variant("02"));
    setF(*sld, sldhDept, Variant(2));
    setF(*sld, int16_t(sldhDept + 2), Variant("后勤"));
    setF(*sld, sldhMNum, Variant("M-7"));
    setF(*sld, sldhRemark, Variant("周用量"));
    const auto* lines = session.Context().TableLabelOfID(tbl_JXC_SLDB);
    // Line ID, goods, quantity asked, quantity issued and remark. What the copy should take is
    // asked minus issued: 5 - 5 = 0 and 8 - 3 = 5.
    for (auto [id, goods, asked, issued, remark] :
         {std::tuple{901, 10, 5.0, 5.0, ""}, std::tuple{902, 11, 8.0, 3.0, "急用"}}) {
        auto line = lines->CreateEmptyCacheItem();
        setF(*line, bcRwID, Variant(id));
        setF(*line, sldbWP, Variant(goods));
        setF(*line, int16_t(sldbWP + 1), Variant(goods == 10 ? "0101" : "0102"));
        setF(*line, sldbQty, Variant(asked));
        setF(*line, sldbCKQty, Variant(issued));
        setF(*line, int16_t(sldbUnit + 2), Variant("个"));
        setF(*line, sldbRemark, Variant(remark));
        // The lines become children of the head row, which takes ownership of them. That is why
        // saving the head alone to text below carries the lines too.
        sld->Insert(sld->Count(), std::move(line));
    }
    // Three lines to start with, so that the two found after the copy prove a replacement and not
    // an addition.
    auto m = NewBill(0x1110, {10, 11, 10});
    m->CKDHelper().SLDRefFrameID = kTestSLDRefFrame;
    user.ExpectModalFrame(kTestSLDRefFrame, [&](TQELClientBaseFrame& f) {
        auto& info = *static_cast<TTestSLDRefFrame&>(f).Data;
        EXPECT_EQ(info.ModelID, 0x1150);
        // The bill does not refer to a requisition yet.
        EXPECT_EQ(info.SLDID, 0);
        info.Data = SaveObjectToHexStr(*sld);
        f.SetModalResult(1);
    });
    m->UpdateActions();
    ASSERT_TRUE(m->FindAction(ckaCopySLD)->Enabled);
    m->ExecuteAction(ckaCopySLD);
    user.Verify();
    auto* head = m->GetMasterCacheItem();
    EXPECT_EQ(KCIntOf(*head, ckdhSLD), 900);
    EXPECT_EQ(KCIntOf(*head, ckdhStore), 2);
    EXPECT_EQ(KCTextOf(*head, int16_t(ckdhStore + 1)), "02");
    EXPECT_EQ(KCIntOf(*head, ckdhDept), 2);
    EXPECT_EQ(KCTextOf(*head, int16_t(ckdhDept + 2)), "后勤");
    EXPECT_EQ(KCTextOf(*head, ckdhMNum), "M-7");
    // The requisition's code is put in brackets in front of its own remark.
    EXPECT_EQ(KCTextOf(*head, ckdhRemark), "申领单号:[SL001]周用量");
    // The helper keeps its own record of the head store. NewBill left it at 1, and it must follow
    // the copied head to 2.
    EXPECT_EQ(m->CKDHelper().StoreInfos[0].StoreID, 2);
    ASSERT_EQ(m->GetBillDetailCount(), 2);
    auto& l0 = Line(*m, 0);
    EXPECT_EQ(KCIntOf(l0, ckdbWP), 10);
    EXPECT_DOUBLE_EQ(KCFloatOf(l0, ckdbQty), 0);  // fully issued
    // A line with nothing left to issue is still copied and linked to its requisition line, with a
    // quantity of 0.
    EXPECT_EQ(KCIntOf(l0, ckdbSLDB), 901);
    // An empty remark stays empty; the prefix seen on the next line is added only to real text.
    EXPECT_EQ(KCTextOf(l0, ckdbRemark), "");
    auto& l1 = Line(*m, 1);
    EXPECT_DOUBLE_EQ(KCFloatOf(l1, ckdbQty), 5);
    // The requested quantity is also the remainder of 5, not the 8 originally asked for.
    EXPECT_DOUBLE_EQ(KCFloatOf(l1, ckdbSQQty), 5);
    EXPECT_DOUBLE_EQ(KCFloatOf(l1, ckdbBZL), 1);
    EXPECT_EQ(KCTextOf(l1, int16_t(ckdbUnit + 2)), "个");
    EXPECT_EQ(KCTextOf(l1, ckdbRemark), "申领备注:急用");
    // Cancelled: nothing changes.
    user.ExpectModalFrame(kTestSLDRefFrame, [&](TQELClientBaseFrame& f) { f.CloseParentForm(); });
    EXPECT_FALSE(m->CKDHelper().LYSelectSLD());
    EXPECT_EQ(m->GetBillDetailCount(), 2);
    user.Verify();
}

// Goods 10 should raise the warning and goods 11 should not: the latter has 5 + 1 - 2 = 4 against
// a safety stock of 2. The row of store 2 has a balance of 0, which would show up in the text if
// the head's store were ignored.
TEST_F(CKDBillModelsTest, SafetyStockWarningAfterSaving) {
    db->Execute("update JC_WP set SafeQty = 8 where RwID = 10");
    db->Execute("update JC_WP set SafeQty = 2 where RwID = 11");
    db->Execute("insert into jxc_kcye (StoreID, WPID, YEQty, YEInQty_U, YEOutQty_U) values "
                "(1, 10, 8, 0, 0), (1, 11, 5, 1, 2), (2, 10, 0, 0, 0)");
    session.Service(StockServiceID);
    // Stores the warning option first, then makes and saves a bill, so each bill works under the
    // option it was given.
    auto save = [&](bool warn) {
        auto& options = session.Context().GetAppOptInfoProvider();
        auto item = options.GetOrCreateItem(273, "KCWarnValid");
        item.IntValue = warn ? 1 : 0;
        options.SaveItem(item);
        auto m = NewBill(0x1110, {10, 11});
        auto& d = m->GetDetailCtrlColumnSets();
        for (int i = 0; i < 2; ++i) {
            d.LocateIndex(i);
            d.FindColumnSet(ckdbQty)->SetValue(Variant(1.0));
        }
        // An empty keeper is one of the head fields the save asks about, and this test expects no
        // question.
        m->GetMasterCtrlColumnSets().FieldByColumnID(ckdhKeeper).SetAsInteger(1);
        return m->SaveBill();
    };
    // The balance is 8 + 0 - 0 = 8 and the safety stock is 8 as well, so a balance that just
    // equals the limit already warns.
    user.ExpectHint("物品[大米]的库存余额8=审核后的余额8+未审核入库0-未审核出库0小于安全库存8. \r\n");
    EXPECT_TRUE(save(true));
    user.Verify();
    EXPECT_TRUE(save(false));  // option off: no warning
    user.Verify();
}

}  // namespace test_CKDBillModels
