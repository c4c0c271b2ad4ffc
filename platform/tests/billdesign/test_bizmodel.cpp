// The bill-model engine: hook order, states, operations against the bill
// store, cell events, the data monitor, select expressions, registry, red
// reversal and delete failures. Table IDs 0x7E6xx and class IDs 0x7E6xxxxx
// belong to these tests.

#include <gtest/gtest.h>

#include "billfixture.h"
#include "platform/billdesign/selectexpr.h"
#include <fmt/format.h>

#include "platform/core/text.h"
#include "platform/data/platformtables.h"

namespace test_bizmodel {

using namespace platform;
using namespace billtest;

namespace {

// A VT model that records its hooks.
class TTraceModel : public TBizVTBillModel {
public:
    K8_BILLMODEL(TTraceModel, 0x7E620001, kModelNumber);
    std::vector<std::string> Trace;
    int32_t SavedRwID = -1;
    int CurrentInItemAdded = -2;
    bool CanLoad(int32_t id) override { Trace.push_back("CanLoad"); return TBizVTBillModel::CanLoad(id); }
    void DoLoaded() override { Trace.push_back("DoLoaded"); }
    bool CanAdd() override { Trace.push_back("CanAdd"); return true; }
    void DoAdded() override { Trace.push_back("DoAdded"); }
    bool CanAddItem(int s, int i) override { Trace.push_back("CanAddItem"); return TBizVTBillModel::CanAddItem(s, i); }
    void DoItemAdded() override {
        Trace.push_back("DoItemAdded");
        CurrentInItemAdded = GetDetailCtrlColumnSets().CurrentIndex();
    }
    void DoItemsChanged() override { Trace.push_back("DoItemsChanged"); }
    bool CanSave() override { Trace.push_back("CanSave"); return true; }
    void DoSaved() override {
        Trace.push_back("DoSaved");
        SavedRwID = GetMasterCtrlColumnSets().FieldByName("RwID").AsInteger();
    }
};

// A bill-business model with refusals and events, under the same number.
class TAFModel : public TAllFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TAFModel, 0x7E620002, kModelNumber);
    bool AllowModify = true;
    bool RefuseChange = false;
    std::vector<std::string> Trace;
    bool BrowsingInBeforeSave = false;
    bool BillCanModify() override { return AllowModify; }
    void InitModBill() override { Trace.push_back("InitModBill"); }
    void BillStateChange(uint8_t o, uint8_t n) override { Trace.push_back(fmt::format("BillStateChange {}>{}", o, n)); }
    bool BeforeSave() override {
        BrowsingInBeforeSave = IsBrowsing();
        return true;
    }
    void CCSValueChangingEvent(uint32_t, TK8CtrlColumnSet& cs, std::string&, bool& refuse) override {
        Trace.push_back(std::string("changing ") + cs.FieldName() + (Reinited() ? " reinited" : ""));
        refuse = RefuseChange;
    }
    void CCSValueChangeEvent(uint32_t, TK8CtrlColumnSet& cs) override {
        Trace.push_back(std::string("change ") + cs.FieldName() + (Reinited() ? " reinited" : ""));
    }
    void FieldValueChangedEvent(TK8CtrlColumnSets&, TK8CtrlColumnSet& cs) override {
        Trace.push_back(std::string("changed ") + cs.FieldName() + (Reinited() ? " reinited" : ""));
    }
    bool CheckIsRedColumn(uint32_t table, int16_t column) override {
        return (table == tblItem && column == 24) || (table == tblHead && column == 21);
    }
    void BeforeRedLiquidte() override {
        Trace.push_back(fmt::format("BeforeRedLiquidte {}", GetDetailCtrlColumnSets().RowCount()));
    }
};

// Delete failing in the store; HandleException declines.
class TDeleteModel : public TBillBusinessModel {
public:
    K8_BILLMODEL(TDeleteModel, 0x7E620003, 9002);
    int Asked = 0;
    bool HandleException(const std::exception&) override {
        ++Asked;
        return false;
    }
};

// A model that fills a default on a new bill.
class TDefaultsModel : public TBizVTBillModel {
public:
    K8_BILLMODEL(TDefaultsModel, 0x7E620004, 9003);
    void DoAdded() override {
        GetMasterCtrlColumnSets().FieldByName("SQDBH").SetAsString("默认");
        RefreshCtrlColumnSets();
    }
};

// A model that keeps a plan line beside the head's total, as a payable
// keeps its payment plan: typing the total adds the line when there is
// none and carries the total onto it.
class TPlanLineModel : public TAllFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TPlanLineModel, 0x7E620005, 9004);
    void CCSValueChangeEvent(uint32_t table, TK8CtrlColumnSet& cs) override {
        if (Reinited() || table != tblHead || SameText(cs.FieldName(), "Total") == false) return;
        if (GetBillDetailCount() == 0) InsertItem(0, 0);
        auto& d = GetDetailCtrlColumnSets();
        d.LocateIndex(0);
        d.FieldByName("Amount").SetAsCurrency(GetMasterCtrlColumnSets().FieldByName("Total").AsCurrency());
    }
};

}  // namespace

K8_REGISTER_BILLMODELS(TTraceModel, TAFModel, TDeleteModel, TDefaultsModel, TPlanLineModel);

namespace {

class BizModelTest : public ::testing::Test, public BillFixture {
protected:
    template <class M>
    std::unique_ptr<M> Create() {
        auto m = CreateBillModel(M::K8ClassID, nullptr, &format);
        return std::unique_ptr<M>(static_cast<M*>(m.release()));
    }
};

TEST_F(BizModelTest, LoadAddInsertSaveCallTheHooksInOrder) {
    const int32_t stored = StoreBill("A1", {{"A1", 2026, 5, "x", 1}});
    auto m = Create<TTraceModel>();
    ASSERT_TRUE(m->Load(stored));
    EXPECT_EQ(m->GetState(), bmsBrowsing);
    EXPECT_EQ(m->GetDetailCtrlColumnSets().RowCount(), 1);
    ASSERT_TRUE(m->Add());
    ASSERT_TRUE(m->InsertItem(0, -1, 2));
    EXPECT_EQ(m->CurrentInItemAdded, 1);  // the new row is current in DoItemAdded
    m->GetDetailCtrlColumnSets().FieldByName("Amount").SetAsFloat(7);
    ASSERT_TRUE(m->Save());
    const std::vector<std::string> expected = {"CanLoad", "DoLoaded", "CanAdd", "DoAdded", "CanAddItem", "DoItemAdded",
                                               "CanAddItem", "DoItemAdded", "DoItemsChanged", "CanSave", "DoSaved"};
    EXPECT_EQ(m->Trace, expected);
    EXPECT_GT(m->SavedRwID, stored);  // the head has its row ID in DoSaved
    EXPECT_EQ(Count(fmt::format("select count(*) from BD_Item where MstrID = {}", m->SavedRwID)), 2);
    EXPECT_FALSE(m->DataIsChanged());
}

// The snapshot a bill is compared with to tell whether it was changed
// follows each load and save, whether the next bill has more lines, fewer
// or as many: it is brought up to date in place, line by line.
TEST_F(BizModelTest, TheSnapshotFollowsEachLoadAndSaveWhateverTheLineCount) {
    const auto sameAsBill = [](const TBizData& data) {
        const TK8CacheItem* head = data.GetMasterCacheItem();
        const TK8CacheItem* original = data.OriginalHead();
        if (!head || !original || !original->SameValues(*head) || original->Count() != head->Count()) return false;
        for (int i = 0; i < head->Count(); ++i)
            if (!original->ItemAs<TQELCacheItem>(i).SameValues(head->ItemAs<TQELCacheItem>(i))) return false;
        return true;
    };
    const int32_t three = StoreBill("T3", {{"T3", 2026, 1, "a", 1}, {"T3", 2026, 2, "b", 2}, {"T3", 2026, 3, "c", 3}});
    const int32_t one = StoreBill("T1", {{"T1", 2025, 9, "z", 9}});
    const int32_t five = StoreBill("T5", {{"T5", 2026, 1, "a", 1}, {"T5", 2026, 2, "b", 2}, {"T5", 2026, 3, "c", 3},
                                          {"T5", 2026, 4, "d", 4}, {"T5", 2026, 5, "e", 5}});
    const int32_t none = StoreBill("T0", {});
    auto m = Create<TTraceModel>();
    for (const int32_t id : {three, one, five, five, none, three}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(m->Load(id));
        EXPECT_FALSE(m->DataIsChanged());
        EXPECT_TRUE(sameAsBill(m->BillDataObj()));
    }
    // An edit of a line shows against the snapshot; saving takes it in.
    ASSERT_TRUE(m->Load(five));
    ASSERT_TRUE(m->Edit());
    m->GetDetailCtrlColumnSets().LocateIndex(4);
    m->GetDetailCtrlColumnSets().FieldByName("Amount").SetAsFloat(50);
    EXPECT_TRUE(m->DataIsChanged());
    ASSERT_TRUE(m->Save());
    EXPECT_FALSE(m->DataIsChanged());
    EXPECT_TRUE(sameAsBill(m->BillDataObj()));
    EXPECT_EQ(m->BillDataObj().OriginalHead()->ItemAs<TK8CacheItem>(4).FieldByName("Amount").AsFloat(), 50);
    // A line taken away after the save shows too.
    ASSERT_TRUE(m->Edit());
    ASSERT_TRUE(m->DeleteItem(0, 0, 1));
    EXPECT_TRUE(m->DataIsChanged());
    ASSERT_TRUE(m->Save());
    EXPECT_FALSE(m->DataIsChanged());
    EXPECT_EQ(m->BillDataObj().OriginalHead()->Count(), 4);
    // A new bill's first save: the snapshot holds the lines as stored, with
    // the row IDs the store gave, and stays apart from the bill.
    ASSERT_TRUE(m->Add());
    ASSERT_TRUE(m->InsertItem(0, -1, 3));
    for (int i = 0; i < 3; ++i) {
        m->GetDetailCtrlColumnSets().LocateIndex(i);
        m->GetDetailCtrlColumnSets().FieldByName("Amount").SetAsFloat(i + 0.5);
    }
    EXPECT_EQ(m->BillDataObj().OriginalHead()->Count(), 0);
    ASSERT_TRUE(m->Save());
    EXPECT_FALSE(m->DataIsChanged());
    EXPECT_TRUE(sameAsBill(m->BillDataObj()));
    const TK8CacheItem* snapshot = m->BillDataObj().OriginalHead();
    ASSERT_NE(snapshot, m->BillDataObj().GetMasterCacheItem());
    for (int i = 0; i < 3; ++i) {
        auto& line = snapshot->ItemAs<TK8CacheItem>(i);
        EXPECT_GT(line.FieldByName("RwID").AsInteger(), 0) << i;
        EXPECT_EQ(line.FieldByName("MstrID").AsInteger(), m->LoadedRowID()) << i;
        EXPECT_EQ(&line, &m->BillDataObj().OriginalHead()->ItemAs<TK8CacheItem>(i));
    }
    ASSERT_TRUE(m->Edit());
    m->GetDetailCtrlColumnSets().LocateIndex(2);
    m->GetDetailCtrlColumnSets().FieldByName("Amount").SetAsFloat(9);
    EXPECT_TRUE(m->DataIsChanged());
    EXPECT_EQ(snapshot->ItemAs<TK8CacheItem>(2).FieldByName("Amount").AsFloat(), 2.5);
    m->GetDetailCtrlColumnSets().FieldByName("Amount").SetAsFloat(2.5);
    EXPECT_FALSE(m->DataIsChanged());
}

// What the model fills on a new bill is no change of the person's: closing
// the untouched bill asks nothing; typing is a change.
TEST_F(BizModelTest, ANewBillWithTheModelsDefaultsIsUnchanged) {
    auto m = Create<TDefaultsModel>();
    ASSERT_TRUE(m->Add());
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("SQDBH").AsString(), "默认");
    EXPECT_FALSE(m->DataIsChanged());
    m->GetMasterCtrlColumnSets().FindColumnSet("BillCode")->SetValueText("B-1");
    EXPECT_TRUE(m->DataIsChanged());
}

TEST_F(BizModelTest, SavedBillReloadsAndEditsInPlace) {
    auto m = Create<TAFModel>();
    ASSERT_TRUE(m->AddBill());
    m->GetMasterCtrlColumnSets().FieldByName("SQDBH").SetAsString("it's; drop table BD_Head;--");
    m->InsertItem(0, -1, 3);
    for (int i = 0; i < 3; ++i) {
        m->GetDetailCtrlColumnSets().LocateIndex(i);
        m->GetDetailCtrlColumnSets().FieldByName("Amount").SetAsFloat(i + 1);
    }
    ASSERT_TRUE(m->SaveBill(nullptr));
    const int32_t id = m->LoadedRowID();
    // Edit: drop the middle row, change the last, add one.
    ASSERT_TRUE(m->ModBill());
    m->DeleteItem(0, 1, 1);
    m->GetDetailCtrlColumnSets().LocateIndex(1);
    m->GetDetailCtrlColumnSets().FieldByName("Amount").SetAsFloat(30);
    m->InsertItem(0, -1, 1);
    m->GetDetailCtrlColumnSets().FieldByName("Amount").SetAsFloat(40);
    ASSERT_TRUE(m->SaveBill(nullptr));
    EXPECT_EQ(m->LoadedRowID(), id);

    auto again = Create<TAFModel>();
    ASSERT_TRUE(again->FindBill(id));
    EXPECT_EQ(again->GetMasterCtrlColumnSets().FieldByName("SQDBH").AsString(), "it's; drop table BD_Head;--");
    auto& d = again->GetDetailCtrlColumnSets();
    ASSERT_EQ(d.RowCount(), 3);
    std::vector<double> amounts;
    for (int i = 0; i < 3; ++i) {
        d.LocateIndex(i);
        amounts.push_back(d.FieldByName("Amount").AsFloat());
        EXPECT_EQ(d.FieldByName("MstrID").AsInteger(), id);
    }
    EXPECT_EQ(amounts, (std::vector<double>{1, 30, 40}));
    ASSERT_TRUE(again->DelBill());
    EXPECT_EQ(Count("select count(*) from BD_Head"), 0);
    EXPECT_EQ(Count("select count(*) from BD_Item"), 0);
}

// What a person types into an amount or date cell is kept as the column
// holds it: amounts in the column's decimals, an emptied date empty, and
// so it comes back after saving and reopening.
TEST_F(BizModelTest, TypedAmountsAndDatesKeepTheirColumnsForm) {
    struct Case {
        const char* field;
        const char* typed;
        const char* shown;   // the cell's text after the entry
        const char* reread;  // the cell's text after saving and reopening
    } cases[] = {
        {"Price", "12000.129", "12000.13", "12000.13"},
        {"Price", "2.675", "2.68", "2.68"},          // half away from zero, as typed
        {"Price", "-1,234.565", "-1234.57", "-1234.57"},
        {"Price", "999999999999999", "999999999999999", "999999999999999"},  // the largest the store keeps
        {"Amount", "1.23456", "1.2346", "1.2346"},  // four decimals in this column
        {"PayDate", "2026-03-15", "2026-03-15", "2026-03-15"},
        {"PayDate", "", "", ""},
    };
    for (const auto& c : cases) {
        auto m = Create<TAFModel>();
        ASSERT_TRUE(m->AddBill());
        m->InsertItem(0, -1, 1);
        auto* cs = m->GetDetailCtrlColumnSets().FindColumnSet(c.field);
        ASSERT_NE(cs, nullptr);
        if (std::string(c.field) == "PayDate") {
            ASSERT_TRUE(cs->SetValueText("2026-01-01"));  // emptied, not left empty
        }
        ASSERT_TRUE(cs->SetValueText(c.typed)) << c.typed;
        EXPECT_EQ(cs->DisplayText(), c.shown) << c.typed;
        ASSERT_TRUE(m->SaveBill(nullptr));
        auto again = Create<TAFModel>();
        ASSERT_TRUE(again->FindBill(m->LoadedRowID()));
        again->GetDetailCtrlColumnSets().LocateIndex(0);
        EXPECT_EQ(again->GetDetailCtrlColumnSets().FindColumnSet(c.field)->DisplayText(), c.reread) << c.typed;
    }
}

TEST_F(BizModelTest, BillStatesFollowTheOperations) {
    auto m = Create<TAFModel>();
    ASSERT_TRUE(m->AddBill());
    EXPECT_EQ(m->GetBillState(), bsNew);
    ASSERT_TRUE(m->SaveBill(nullptr));
    EXPECT_EQ(m->GetBillState(), bsBrowsing);
    EXPECT_GT(m->LoadedRowID(), 0);
    m->Trace.clear();
    m->AllowModify = false;
    EXPECT_FALSE(m->ModBill());
    EXPECT_EQ(m->GetBillState(), bsBrowsing);
    EXPECT_TRUE(m->Trace.empty());  // neither InitModBill nor BillStateChange
    EXPECT_TRUE(m->ForcibleSaveBill(nullptr));
    EXPECT_TRUE(m->BrowsingInBeforeSave);
    m->AllowModify = true;
    ASSERT_TRUE(m->ModBill());
    EXPECT_EQ(m->Trace, (std::vector<std::string>{"InitModBill", "BillStateChange 3>2"}));
    m->SetBillState(bsBrowsing);
    m->SetBillState(bsEditing);
    EXPECT_EQ(m->GetState(), bmsEditing);
}

TEST_F(BizModelTest, SaveFailureInTheStoreLeavesNothingAndKeepsEditing) {
    auto m = Create<TAFModel>();
    m->AddBill();
    m->InsertItem(0, -1, 2);
    store->FailNext(bsmSave, "磁盘已满。");
    try {
        m->SaveBill(nullptr);
        FAIL() << "no error";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "磁盘已满。");
    }
    EXPECT_EQ(m->GetState(), bmsNew);
    EXPECT_EQ(Count("select count(*) from BD_Head"), 0);
    EXPECT_EQ(m->GetDetailCtrlColumnSets().RowCount(), 2);
}

// A line the model added by itself and nobody filled is not stored; the
// line it filled is; a line the person added is stored however empty; and a
// failed save leaves the bill with every line it had.
TEST_F(BizModelTest, ALineTheModelAddedAndNobodyFilledIsNotStored) {
    auto count = [&](int32_t id) { return Count(fmt::format("select count(*) from BD_Item where MstrID = {}", id)); };
    auto m = Create<TPlanLineModel>();
    // The total typed as 0: the plan line the model added holds nothing.
    ASSERT_TRUE(m->Add());
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet("Total")->SetValueText("0"));
    ASSERT_EQ(m->GetBillDetailCount(), 1);
    store->FailNext(bsmSave, "磁盘已满。");
    EXPECT_THROW(m->Save(), EQELException);
    EXPECT_EQ(m->GetBillDetailCount(), 1);  // the bill as it was
    ASSERT_TRUE(m->Save());
    EXPECT_EQ(count(m->LoadedRowID()), 0);
    EXPECT_EQ(m->GetBillDetailCount(), 0);
    EXPECT_FALSE(m->DataIsChanged());
    // The total typed: the plan line carries it and is stored.
    ASSERT_TRUE(m->Add());
    ASSERT_TRUE(m->GetMasterCtrlColumnSets().FindColumnSet("Total")->SetValueText("120.50"));
    ASSERT_TRUE(m->Save());
    EXPECT_EQ(count(m->LoadedRowID()), 1);
    // A line the person added stays a line, empty or not.
    ASSERT_TRUE(m->Add());
    ASSERT_TRUE(m->InsertItem(0, -1, 1));
    ASSERT_TRUE(m->Save());
    EXPECT_EQ(count(m->LoadedRowID()), 1);
}

class TCheckedModel : public TAFModel {
public:
    bool Pass = false;
    bool CheckSavedBill() override { return Pass; }
};

TEST_F(BizModelTest, FailedCheckAfterSavingRollsTheWholeSaveBack) {
    TCheckedModel m;
    m.Initialize(nullptr, &format);
    m.AddBill();
    m.InsertItem(0, -1, 1);
    EXPECT_FALSE(m.SaveBill(nullptr));
    EXPECT_EQ(Count("select count(*) from BD_Head"), 0);
    EXPECT_EQ(Count("select count(*) from BD_Item"), 0);
    EXPECT_EQ(m.GetState(), bmsNew);
    m.Pass = true;
    EXPECT_TRUE(m.SaveBill(nullptr));
    EXPECT_EQ(Count("select count(*) from BD_Head"), 1);
}

TEST_F(BizModelTest, CellEventsRunInOrderAndARefusalKeepsTheValue) {
    const int32_t stored = StoreBill("S", {{"S", 2026, 1, "a", 5}});
    auto m = Create<TAFModel>();
    m->FindBill(stored);
    // During the load every event saw Reinited.
    for (const auto& t : m->Trace) EXPECT_NE(t.find("reinited"), std::string::npos) << t;
    m->Trace.clear();
    m->ModBill();
    m->Trace.clear();
    auto* cs = m->GetDetailCtrlColumnSets().FindColumnSet("Kind");
    m->RefuseChange = true;
    EXPECT_FALSE(cs->SetValueText("b"));
    EXPECT_EQ(cs->Value().AsString(), "a");
    EXPECT_EQ(m->Trace, (std::vector<std::string>{"changing Kind"}));
    m->RefuseChange = false;
    m->Trace.clear();
    EXPECT_TRUE(cs->SetValueText("b"));
    EXPECT_EQ(m->Trace, (std::vector<std::string>{"changing Kind", "change Kind", "changed Kind"}));
    m->Trace.clear();
    cs->SetValue(Variant("c"));  // a write by code
    EXPECT_EQ(m->Trace, (std::vector<std::string>{"change Kind", "changed Kind"}));
}

TEST_F(BizModelTest, DataMonitorHandlersSteerTheLookup) {
    auto m = Create<TAFModel>();
    m->AddBill();
    m->InsertItem(0, -1, 1);
    auto& sets = m->GetDetailCtrlColumnSets();
    auto* cs = sets.FindColumnSet("BJDWID");
    auto& units = CurrentUIContext().GetBaseDataProvider(tbl_OrgUnit);
    std::vector<TK8CacheItem*> offered;
    for (int i = 0; i < units.Count(); ++i) offered.push_back(&units.Items(i));
    bool goOn = false;
    std::vector<int> results;
    size_t seen = 0;
    const int before = sets.GetDataMonitor().RegisterBeforeLookup([&](TK8CtrlColumnSet&, TBaseDataVisualAtom& a, bool& g) {
        g = goOn;
        a.SetUserDynamicFilter([](TBaseDataAtom&, TK8CacheItem&) { return false; });
    });
    const int after = sets.GetDataMonitor().RegisterAfterLookup([&](TK8CtrlColumnSet&, TBaseDataVisualAtom& a) { results.push_back(a.ResultCode); });
    auto pickFirst = [&](const std::vector<TK8CacheItem*>& rows) {
        seen = rows.size();
        return rows.empty() ? rows : std::vector<TK8CacheItem*>{rows.front()};
    };
    EXPECT_FALSE(sets.QueryRefData(*cs, offered, pickFirst));
    EXPECT_EQ(sets.LookupsRun(), 0);  // the model answered
    goOn = true;
    EXPECT_FALSE(sets.QueryRefData(*cs, offered, pickFirst));
    EXPECT_EQ(seen, 0u);  // the row filter offered nothing
    sets.GetDataMonitor().Unregister(before);
    EXPECT_TRUE(sets.QueryRefData(*cs, offered, pickFirst));
    EXPECT_EQ(results, (std::vector<int>{0, 1, 2}));
    sets.GetDataMonitor().Unregister(after);
    sets.QueryRefData(*cs, offered, pickFirst);
    EXPECT_EQ(results.size(), 3u);
}

TEST_F(BizModelTest, SelectExpressionsLoadExactlyTheirDetailRows) {
    StoreBill("Q1", {{"Q1", 2026, 5, "收入", 1}, {"Q1", 2025, 5, "收入", 2}, {"Q2", 2026, 6, "支出", 3},
                     {"Q1", 2026, 7, "it's", 4}, {"Q3", 2026, 6, "收入", 5}});
    struct Case {
        const char* expr;
        std::vector<double> amounts;
    } const cases[] = {
        {"(单据.Details.YSYear=2026) and (单据.Details.SQDBH='Q1')", {1, 4}},
        {"单据.Details.Kind=\"收入\" and 单据.Details.YSYear=2026", {1, 5}},
        {"(单据.Details.YSYear=2026) and ((单据.Details.BJDWID=6) or (单据.Details.BJDWID=7))", {3, 4, 5}},
        {"(单据.Details.YSYear=2026)and (单据.Details.BJDWID=5)", {1}},
        {"单据.Details.Kind='it''s'", {}},  // a quote ends the constant: malformed
        {"单据.Details.Kind='x'' or 1=1 --'", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expr);
        auto m = Create<TTraceModel>();
        m->GetBillQuery().SetSelectExpression(c.expr);
        bool ok = true;
        try {
            m->Load(0);
        } catch (const EQELException&) {
            ok = false;
        }
        std::vector<double> got;
        if (ok) {
            for (int i = 0; i < m->GetDetailCtrlColumnSets().RowCount(); ++i) {
                m->GetDetailCtrlColumnSets().LocateIndex(i);
                got.push_back(m->GetDetailCtrlColumnSets().FieldByName("Amount").AsFloat());
            }
        }
        EXPECT_EQ(got, c.amounts);
        if (ok) {
            EXPECT_EQ(m->GetState(), bmsIdle);  // no head: Load(0)
        }
    }
    EXPECT_EQ(Count("select count(*) from BD_Item"), 5);
}

TEST_F(BizModelTest, HeadLinkedExpressionLoadsTheHeadsDetails) {
    const int32_t a = StoreBill("A", {{"A", 1, 1, "", 1}, {"B", 1, 1, "", 2}});
    StoreBill("B", {{"A", 1, 1, "", 3}});
    auto m = Create<TTraceModel>();
    m->GetBillQuery().SetSelectExpression("单据.Field.SQDBH=单据.Details.SQDBH");
    ASSERT_TRUE(m->Load(a));
    std::vector<double> got;
    for (int i = 0; i < m->GetDetailCtrlColumnSets().RowCount(); ++i) {
        m->GetDetailCtrlColumnSets().LocateIndex(i);
        got.push_back(m->GetDetailCtrlColumnSets().FieldByName("Amount").AsFloat());
    }
    EXPECT_EQ(got, (std::vector<double>{1, 3}));
    // Open finds the stored head by the expression's head columns.
    auto o = Create<TTraceModel>();
    o->GetBillQuery().SetSelectExpression("单据.Field.SQDBH=单据.Details.SQDBH");
    o->Add();
    o->GetMasterCtrlColumnSets().FieldByName("SQDBH").SetAsString("A");
    ASSERT_TRUE(o->Open());
    EXPECT_EQ(o->LoadedRowID(), a);
    EXPECT_EQ(o->GetState(), bmsBrowsing);
}

TEST(BillSelectExpression, MalformedTextsAreRefusedWithAClearMessage) {
    for (const char* bad : {"", "单据.Field.", "(单据.Details.A=1", "单据.Details.A=1 or", "单据.Other.A=1", "A=1",
                            "单据.Details.A=9223372036854775808", "单据.Details.A=-9223372036854775809",
                            "单据.Details.A=99999999999999999999999"}) {
        SCOPED_TRACE(bad);
        try {
            TBillSelectExpression e(bad);
            FAIL() << "accepted";
        } catch (const EQELException& e) {
            EXPECT_EQ(std::string(e.what()).rfind("选择表达式有误：", 0), 0u) << e.what();
        }
    }
    // The largest whole numbers are taken.
    for (const char* good : {"单据.Details.A=9223372036854775807", "单据.Details.A=-9223372036854775808"})
        EXPECT_NO_THROW(TBillSelectExpression{good}) << good;
}

TEST_F(BizModelTest, RegistryListsSeveralClassesUnderOneNumber) {
    const auto classes = BillModelRegistry().FindAll(kModelNumber);
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_THROW(ResolveBillModelClass(kModelNumber, 0, 0), EQELException);
    EXPECT_EQ(ResolveBillModelClass(kModelNumber, TAFModel::K8ClassID, 0), TAFModel::K8ClassID);
    // A second registration is counted, unregistration hides only the number.
    ModelRegSelf<TDeleteModel>(true);
    EXPECT_EQ(BillModelRegistry().FindAll(9002).size(), 1u);
    ModelRegSelf<TDeleteModel>(false);
    ModelRegSelf<TDeleteModel>(false);
    EXPECT_TRUE(BillModelRegistry().FindAll(9002).empty());
    EXPECT_NE(ModelRegistry().TryCreateAs<TBizModel>(TDeleteModel::K8ClassID), nullptr);
    ModelRegSelf<TDeleteModel>(true);
    int found = 0;
    for (const auto& info : GetAllModel())
        if (info.ModelId == kModelNumber && info.InheritsFrom(typeid(TAbstractBillBusinessModel))) ++found;
    EXPECT_EQ(found, 1);
}

TEST_F(BizModelTest, FailingDeleteAsksHandleExceptionThenReportsKind3) {
    const int32_t id = StoreBill("D", {});
    TBillFormat f = format;
    auto m = CreateBillModel(TDeleteModel::K8ClassID, nullptr, &f);
    auto& dm = static_cast<TDeleteModel&>(*m);
    TSilentBizDialog sink;
    dm.SetMsgLog(&sink);
    ASSERT_TRUE(dm.FindBill(id));
    store->FailNext(bsmDelete, "单据已被引用。");
    EXPECT_FALSE(dm.DelBill());
    EXPECT_EQ(dm.Asked, 1);
    ASSERT_EQ(sink.Messages.size(), 1u);
    EXPECT_EQ(sink.Messages[0].Kind, 3);
    EXPECT_EQ(sink.Messages[0].Text, "删除单据失败[单据已被引用。]");
    EXPECT_EQ(Count("select count(*) from BD_Head"), 1);
}

TEST_F(BizModelTest, RedLiquidateNegatesTheRedColumnsIntoANewBill) {
    const int32_t id = StoreBill("R", {{"R", 2026, 1, "a", 12.5}, {"R", 2026, 1, "b", -3}});
    auto m = Create<TAFModel>();
    ASSERT_TRUE(m->FindBill(id));
    m->Trace.clear();
    ASSERT_TRUE(m->RedLiquidate());
    EXPECT_EQ(m->GetState(), bmsNew);
    auto& d = m->GetDetailCtrlColumnSets();
    ASSERT_EQ(d.RowCount(), 2);
    d.LocateIndex(0);
    EXPECT_DOUBLE_EQ(d.FieldByName("Amount").AsFloat(), -12.5);
    EXPECT_EQ(d.FieldByName("YSYear").AsInteger(), 2026);  // not a red column
    d.LocateIndex(1);
    EXPECT_DOUBLE_EQ(d.FieldByName("Amount").AsFloat(), 3);
    EXPECT_EQ(m->Trace.back(), "BeforeRedLiquidte 2");  // after the copy
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("SQDBH").AsString(), "R");
    ASSERT_TRUE(m->SaveBill(nullptr));
    EXPECT_NE(m->LoadedRowID(), id);
}

// A value the store cannot keep as it is never reaches it cut or rounded:
// typed, it is refused naming the field; a number put in by other means (a
// model's calculation, a pasted line) refuses the save naming row and
// field, and nothing is stored.
TEST_F(BizModelTest, AValueBeyondWhatItsColumnKeepsIsRefusedNamingTheField) {
    struct Case {
        const char* field;
        const char* typed;
        const char* said;
    } cases[] = {
        {"Price", "100000000000000000000", "“单价”的值 100000000000000000000 超出了能保存的范围"},
        {"Price", "-1e15", "“单价”的值 -1000000000000000 超出了能保存的范围"},
        {"Kind", "xxxxxxxxxxxxxxxxxxxxx", "“类别”最多 20 个字节（一个汉字 2 个字节），输入的内容有 21 个字节。"},
        {"Kind", "一二三四五六七八九十一", "“类别”最多 20 个字节（一个汉字 2 个字节），输入的内容有 22 个字节。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto m = Create<TAFModel>();
        TSilentBizDialog sink;
        m->SetMsgLog(&sink);
        ASSERT_TRUE(m->AddBill());
        m->InsertItem(0, -1, 2);
        auto& d = m->GetDetailCtrlColumnSets();
        d.LocateIndex(1);
        try {
            d.FindColumnSet(c.field)->SetValueText(c.typed);
            ADD_FAILURE() << "taken";
        } catch (const EQELException& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
        if (std::string(c.field) == "Kind") continue;
        // A number written without the entry's check: the save refuses it.
        d.FieldByName(c.field).SetAsString(c.typed);
        EXPECT_FALSE(m->SaveBill(nullptr));
        ASSERT_EQ(sink.Messages.size(), 1u);
        EXPECT_NE(sink.Messages[0].Text.find(std::string("第 2 行") + c.said), std::string::npos) << sink.Messages[0].Text;
        EXPECT_TRUE(m->IsEditing());
        EXPECT_EQ(Count("select count(*) from BD_Head"), 0);
    }
    // What fits is kept.
    auto m = Create<TAFModel>();
    ASSERT_TRUE(m->AddBill());
    m->InsertItem(0, -1, 1);
    ASSERT_TRUE(m->GetDetailCtrlColumnSets().FindColumnSet("Kind")->SetValueText("一二三四五六七八九十"));
    ASSERT_TRUE(m->GetDetailCtrlColumnSets().FindColumnSet("Price")->SetValueText("-999999999999999"));
    EXPECT_TRUE(m->SaveBill(nullptr));
}

TEST_F(BizModelTest, HeadlessModelWithASinkAnsweringNo) {
    TSilentBizDialog sink(false, bqNo);
    auto m = CreateBillModel(TAFModel::K8ClassID, nullptr, &format);
    auto& af = static_cast<TAFModel&>(*m);
    af.SetMsgLog(&sink);
    EXPECT_TRUE(af.NoneBill());
    ASSERT_TRUE(af.AddBill());
    af.GetMasterCtrlColumnSets().FieldByName("SQDBH").SetAsString("H1");
    af.InsertItem(0, -1, 1);
    // A changed bill asked to close: the sink says no, nothing is saved.
    EXPECT_TRUE(af.BillIsCanChanged(true));
    EXPECT_EQ(sink.Questions.size(), 1u);
    ASSERT_TRUE(af.SaveBill(nullptr));
    EXPECT_GT(af.GetMasterCtrlColumnSets().FieldByName("RwID").AsInteger(), 0);
    af.AllowModify = false;
    EXPECT_FALSE(af.ModBill());
}

}  // namespace

}  // namespace test_bizmodel
