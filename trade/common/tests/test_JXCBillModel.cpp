// The trade bill-model base: the edit right asked once with a hint at every
// refusal, and the designer's hooks that reach the goods-line helper only
// while the bill is edited.

#include <gtest/gtest.h>

#include <functional>

#include "K8_BillModel_JXC.h"
#include "tradefixture.h"

namespace test_JXCBillModel {

using namespace platform;
using namespace tradetest;

// Drives a test bill model through loading, editing, saving and deleting, and checks when the edit
// right is asked and which hooks run. StoredBill saves one bill through a model of its own, and
// the tests load it into a new model by row ID. An entry in a detail field first passes
// CCSValueChangingEvent, which can refuse it, and the goods-line helper recalculates only while
// the bill is being edited. For a stored bill this means FindBill first, then ModBill, then the
// entry. The text below is the hint expected at each refusal of the right.
const char* const kNoRight = "对不起，您没有编辑该类单据的权限";

class JXCBillModelTest : public ::testing::Test, public TradeFixture {
protected:
    // Saves a bill with one goods line of quantity 25 at 12 per pack and returns its row ID. The
    // fields are set directly, so no pack count is worked out, and a later value other than 0
    // shows that the helper has run.
    int32_t StoredBill() {
        auto m = NewBill();
        auto& d = m->GetDetailCtrlColumnSets();
        d.FieldByColumnID(colWP).SetAsInteger(10);
        d.FieldByColumnID(colDW).SetAsInteger(2);
        d.FieldByColumnID(colBZL).SetAsFloat(12);
        d.FieldByColumnID(colQty).SetAsFloat(25);  // packs left at 0 on purpose
        // EXPECT is used because gtest's ASSERT macros return without a value, which does not
        // compile in a method that returns one.
        EXPECT_TRUE(m->SaveBill());
        return m->LoadedRowID();
    }
};

TEST_F(JXCBillModelTest, ResourceZeroIsAlwaysAllowedWithoutAsking) {
    // Every right is refused by default and ResID is not set here. AddBill still succeeds, and
    // Verify finds no unexpected hint.
    session.Context().GetAthrztnProvider().SetDefault(false);
    auto m = NewModel();
    EXPECT_TRUE(m->AddBill());
    user.Verify();
}

TEST_F(JXCBillModelTest, TheRightIsAskedOnceAndEveryRefusalHints) {
    const int32_t stored = StoredBill();
    auto& rights = session.Context().GetAthrztnProvider();
    rights.Deny(4711);
    auto m = NewModel();
    m->ResID = 4711;
    ASSERT_TRUE(m->FindBill(stored));
    // Registered anew before each call: the right is fetched once per model, but the hint appears
    // at every refusal.
    user.ExpectHint(kNoRight);
    EXPECT_FALSE(m->ModBill());
    user.ExpectHint(kNoRight);
    EXPECT_FALSE(m->DelBill());
    // Granted meanwhile: this model keeps the answer it fetched.
    rights.Allow(4711);
    user.ExpectHint(kNoRight);
    EXPECT_FALSE(m->AddBill());
    user.Verify();
    // Only a new model asks again, which shows that the answer is kept in the model.
    auto fresh = NewModel();
    fresh->ResID = 4711;
    EXPECT_TRUE(fresh->AddBill());
}

TEST_F(JXCBillModelTest, AnInheritedRefusalAsksNoRight) {
    class TLocked : public TTestJXCModel {
    public:
        // Refuses before the right comes into play. Resource 4711 is denied as well, so asking for
        // it would bring up a hint and fail Verify.
        bool CheckIsCanModify() override { return false; }
    };
    const int32_t stored = StoredBill();
    session.Context().GetAthrztnProvider().Deny(4711);
    auto m = NewModel<TLocked>();
    m->ResID = 4711;
    ASSERT_TRUE(m->FindBill(stored));
    EXPECT_FALSE(m->ModBill());
    user.Verify();  // no hint
}

TEST_F(JXCBillModelTest, NoHelperEventsWhileBrowsingOrLoading) {
    const int32_t stored = StoredBill();
    auto m = NewModel();
    ASSERT_TRUE(m->FindBill(stored));  // loaded under Reinited: the stored packs stay 0
    auto& d = m->GetDetailCtrlColumnSets();
    d.LocateIndex(0);
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(colBZQty).AsFloat(), 0);
    ASSERT_EQ(m->GetBillState(), 3);
    // The same 36 is written twice. While browsing, the pack count stays 0; after ModBill the
    // helper works out 36 / 12 = 3.
    d.FindColumnSet(colQty)->SetValue(Variant(36.0));  // a write by code while browsing
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(colBZQty).AsFloat(), 0);
    ASSERT_TRUE(m->ModBill());
    d.FindColumnSet(colQty)->SetValue(Variant(36.0));
    EXPECT_DOUBLE_EQ(d.FieldByColumnID(colBZQty).AsFloat(), 3);
}

TEST_F(JXCBillModelTest, ARefusedChangeDoesNotReachTheHelper) {
    class TFirstStore : public trade_common_client::TK8JXCWPBillHelper {
    public:
        using TK8JXCWPBillHelper::TK8JXCWPBillHelper;
        // Counts the calls. TryHintFirstSelectValue raises it before comparing with 0, so the hook
        // returns true from the first call on, and the helper turns down each entry that reaches
        // it.
        int asked = 0;

    protected:
        bool TryHintFirstSelectValue() override { return ++asked > 0; }
    };
    class TRefusing : public TTestJXCModel {
    public:
        bool RefuseFirst = false;
        // The static_cast holds only because CreateBillHelper below makes a TFirstStore; change
        // the two together.
        TFirstStore* Store() const { return static_cast<TFirstStore*>(Helper()); }
        void CCSValueChangingEvent(uint32_t table, TK8CtrlColumnSet& cs, std::string& text, bool& refuse) override {
            // The refusal is set before the base class is called, so the base receives an entry
            // that is already refused and must not pass it on.
            if (RefuseFirst) refuse = true;
            TTestJXCModel::CCSValueChangingEvent(table, cs, text, refuse);
        }

    protected:
        std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> CreateBillHelper() override {
            return std::make_unique<TFirstStore>(this);
        }
    };
    auto m = NewBill<TRefusing>();
    auto* qty = m->GetDetailCtrlColumnSets().FindColumnSet(colQty);
    m->RefuseFirst = true;
    // Both entries return false, so the result alone does not tell who refused. The counter does:
    // 0 when the model refused, 1 when the helper did.
    EXPECT_FALSE(qty->SetValueText("5"));
    EXPECT_EQ(m->Store()->asked, 0);
    m->RefuseFirst = false;
    EXPECT_FALSE(qty->SetValueText("5"));  // the helper wants a value chosen first
    EXPECT_EQ(m->Store()->asked, 1);
}

TEST_F(JXCBillModelTest, TheDesignerCallsTheTradeHooks) {
    auto m = NewModel();
    int relation = 0;
    EXPECT_TRUE(m->DefDefTableRelation(relation));
    EXPECT_EQ(relation, 1);
    ASSERT_NE(m->Helper(), nullptr);
    EXPECT_EQ(m->Helper()->DetailTableID(), tblItem);
    EXPECT_EQ(m->Helper()->MasterTableID(), tblHead);
    // The detail index change refreshes the current goods.
    ASSERT_TRUE(m->AddBill());
    m->InsertItem(0, -1, 2);
    auto& d = m->GetDetailCtrlColumnSets();
    // Goods 11 are written to row 1 only. The helper must therefore read 0 on row 0 and 11 on row
    // 1, which shows that it follows the current row.
    d.SetIndexSilently(1);
    d.FieldByColumnID(colWP).SetAsInteger(11);
    d.LocateIndex(0);
    EXPECT_EQ(m->Helper()->WPID(), 0);
    d.LocateIndex(1);
    EXPECT_EQ(m->Helper()->WPID(), 11);
    // A goods pick fills the facts from the picked row.
    d.LocateIndex(0);
    auto& goods = session.Context().GetBaseDataProvider(tbl_Goods);
    std::vector<TK8CacheItem*> offered{goods.FindByRwID(10)};
    // The lambda stands for the user's pick and returns all the rows offered, here goods 10 alone.
    d.QueryRefData(*d.FindColumnSet(colWP), offered, [](const std::vector<TK8CacheItem*>& rows) { return rows; });
    EXPECT_EQ(m->Helper()->WPID(), 10);
    EXPECT_EQ(d.FieldByColumnID(colWP).AsInteger(), 10);
}

// The designer reaches each hook the trade base overrides, from the
// operation that owns it, in the designer's slot order.
class THookTrace : public TTestJXCModel {
public:
    // Each override notes its name first and then calls the trade base, so the model behaves as
    // usual and an outer hook is listed before those it sets off.
    std::vector<std::string> Trace;
    bool BeforeAdd() override { Trace.push_back("BeforeAdd"); return TTestJXCModel::BeforeAdd(); }
    void AfterAdd() override { Trace.push_back("AfterAdd"); TTestJXCModel::AfterAdd(); }
    void AfterFind(int32_t id) override { Trace.push_back("AfterFind"); TTestJXCModel::AfterFind(id); }
    bool BillCanModify() override { Trace.push_back("BillCanModify"); return TTestJXCModel::BillCanModify(); }
    bool BillCanDelete() override { Trace.push_back("BillCanDelete"); return TTestJXCModel::BillCanDelete(); }
    void CCSValueChangingEvent(uint32_t t, TK8CtrlColumnSet& cs, std::string& text, bool& refuse) override {
        Trace.push_back("CCSValueChangingEvent");
        TTestJXCModel::CCSValueChangingEvent(t, cs, text, refuse);
    }
    void FieldValueChangedEvent(TK8CtrlColumnSets& sets, TK8CtrlColumnSet& field) override {
        // Only the price is noted, because other fields change as well, for instance when a goods
        // pick fills in the line, and would clutter the trace.
        if (field.ColumnID() == colPrice) Trace.push_back("FieldValueChangedEvent");
        TTestJXCModel::FieldValueChangedEvent(sets, field);
    }
    void CCSBeforeQueryRefData(uint32_t t, TK8CtrlColumnSet& cs, TBaseDataVisualAtom& a, bool& accept) override {
        Trace.push_back("CCSBeforeQueryRefData");
        TTestJXCModel::CCSBeforeQueryRefData(t, cs, a, accept);
    }
    void CCSAfterQueryRefData(uint32_t t, TK8CtrlColumnSet& cs, TBaseDataVisualAtom& a) override {
        Trace.push_back("CCSAfterQueryRefData");
        TTestJXCModel::CCSAfterQueryRefData(t, cs, a);
    }
    void CCSDataIndexChangeEvent(uint32_t t, TK8CtrlColumnSets& sets, int index) override {
        Trace.push_back("CCSDataIndexChangeEvent");
        TTestJXCModel::CCSDataIndexChangeEvent(t, sets, index);
    }
};

TEST_F(JXCBillModelTest, TheDesignerReachesEveryTradeHook) {
    const int32_t stored = StoredBill();
    auto m = NewModel<THookTrace>();
    auto& goods = session.Context().GetBaseDataProvider(tbl_Goods);
    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> hooks;
    };
    // The steps share one model and build on each other: the bill must be loaded before it is
    // modified, and modified before the entry. The row step goes to -1 first, so that the move to
    // 0 is a real change; hence two index events.
    const Step steps[] = {
        {"load", [&] { m->FindBill(stored); }, {"AfterFind"}},
        {"modify", [&] { m->ModBill(); }, {"BillCanModify"}},
        {"row", [&] { m->GetDetailCtrlColumnSets().LocateIndex(-1); m->GetDetailCtrlColumnSets().LocateIndex(0); },
         {"CCSDataIndexChangeEvent", "CCSDataIndexChangeEvent"}},
        {"entry", [&] { m->GetDetailCtrlColumnSets().FindColumnSet(colPrice)->SetValueText("2"); },
         {"CCSValueChangingEvent", "FieldValueChangedEvent"}},
        {"lookup", [&] {
             auto& d = m->GetDetailCtrlColumnSets();
             d.QueryRefData(*d.FindColumnSet(colWP), {goods.FindByRwID(10)},
                            [](const std::vector<TK8CacheItem*>& rows) { return rows; });
         },
         {"CCSBeforeQueryRefData", "CCSAfterQueryRefData"}},
        {"save and delete", [&] { m->SaveBill(); m->DelBill(); }, {"BillCanDelete"}},
        {"add", [&] { m->AddBill(); }, {"BeforeAdd", "AfterAdd"}},
    };
    for (const auto& step : steps) {
        // Cleared for each step, so the comparison covers that step alone; a missing, extra or
        // misplaced hook fails it.
        m->Trace.clear();
        step.run();
        EXPECT_EQ(m->Trace, step.hooks) << step.what;
    }
}

}  // namespace test_JXCBillModel
