// Acceptance without order: lines copied from the line above, the time
// price of a picked goods under the price lock, the goods-and-store check
// of store purchases, empty lines dropped, and the payables document of
// its confirmation.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Job_SHProcess.h"
#include "K8JXC_Util_NoOrderAccept.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "cgbudgetrecorder.h"
#include "tradefixture.h"

namespace test_NoOrderAccept {

using namespace platform;
using namespace platform::acceptance_tables;
using namespace purchase_client;
using platform::trade_common_jobs::TJXCConfigDataFilter;
using purchase_jobs::TCG2YFDataJob;
using purchase_jobs::TSHInputJob;
using purchase_jobs::TUpdateCGJHDJob;

// Answers the purchasing configuration with the flags set here.
class TConfigAnswer : public TQELFilterParticipant {
public:
    // Both flags are read at each request, so setting them before NewBill is enough to give that
    // bill its configuration.
    bool PriceLock = false, FreeStore = false;
    TConfigAnswer() { RegisterObjFilter(); }
    ~TConfigAnswer() override { UnregisterObjFilter(); }
    int GetFilterLevel() const override { return 3; }
    void DefineObjFilter(TQELObjFilterDefiner& definer) override {
        definer.Define<TJXCConfigDataFilter>([this](TQELFilterEvent& e, TJXCConfigDataFilter& a) {
            // Requests of another mode or load kind are left unhandled, with their data untouched.
            if (e.Mode != 1 || a.Data.LoadRequest != 1) return;
            a.Data.FlagAt(kCfgPriceLock) = PriceLock;
            a.Data.FlagAt(kCfgFreeStore) = FreeStore;
            e.Handled = true;
        });
    }
};

// Sets up departments, stores, goods and the bill format in the test database, and answers the
// service jobs that a bill sends when it is priced, saved or confirmed.
class NoOrderAcceptTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    NoOrderAcceptTest() : service(session.Service(0x12010000)) {
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (3, '03', '厨房', 1), (4, '04', '餐厅', 1)");
        db->Execute("insert into JC_GYS (RwID, StdCode, StdName, Level) values (7, '07', '粮油公司', 1), "
                    "(8, '08', '奶业公司', 1)");
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, BMID, StoreKind) values "
                    "(5, '05', '主仓库', 1, 0, 0), (6, '06', '厨房实地库', 1, 3, 1), (9, '09', '副仓库', 1, 0, 0)");
        // Both goods belong to store 5 but differ in class, A for 10 and B for 11, so the store
        // rule and the class rule can be tested apart.
        db->Execute("update JC_WP set StoreID = 5, ABCClass = 'A', WPMode = '50kg/袋' where RwID = 10");
        db->Execute("update JC_WP set StoreID = 5, ABCClass = 'B' where RwID = 11");
        // The goods were changed by plain SQL, which base data already loaded would not show, so
        // it is reset here.
        session.Context().ResetBaseData(tbl_Goods);
        format.StdCode = "100c";
        format.BillName = "无定单收货";
        format.ModelID = 0x100c;
        // The format ties the head table to the line table; NewBill hands this same structure to
        // Initialize.
        format.MasterTableID = tbl_JXC_SHDH;
        format.DetialTableID = tbl_JXC_SHDB;
        format.TableRelation = 1;
        format.RwID = 0;
        SaveBillFormat(format);
        service.Answer<TSHInputJob>(purchase_jobs::jm_shi_ConfirmCheck, [](TSHInputJob&) {});
        service.Answer<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData, [](TCG2YFDataJob&) {});
        service.Answer<TUpdateCGJHDJob>(purchase_jobs::jm_Update_UpdateCGJHD, [](TUpdateCGJHDJob&) {});
        service.Answer<TSHInputJob>(purchase_jobs::jm_shi_LoadTimePrice, [this](TSHInputJob& job) {
            priceAsked.push_back(job.Data.WPID);
            askedDate = job.Data.StartDate;
            job.Data.Price = Currency::FromDouble(job.Data.WPID == 10 ? 12.5 : 0);
            // The supplier is answered even for goods 11, whose price is 0. This lets a test show
            // that a supplier already in the head is not overwritten.
            job.Data.GYSID = 8;
            job.Data.GYSCode = "08";
            job.Data.GYSName = "奶业公司";
        });
    }

    // Gives a bill with only a number and a date in its head. Supplier and lines are left to the
    // tests. The date matters because the time price is asked for that day.
    std::unique_ptr<TK8JXC_NoOrderAccept> NewBill() {
        auto m = std::make_unique<TK8JXC_NoOrderAccept>();
        m->Initialize(nullptr, &format);
        EXPECT_TRUE(m->AddBill());
        auto& head = *m->GetMasterCacheItem();
        head.FieldByColumnID(6).SetAsString("WD001");
        head.FieldByColumnID(shhDate).SetAsFloat(EncodeDate(2026, 3, 15));
        return m;
    }
    // Adds a line at the end, current; fills goods, department or store.
    TK8CacheItem& AddLine(TK8JXC_NoOrderAccept& m, int goods, int dept, int store, double qty = 2, double price = 3) {
        // The new line is appended and made current, and it has already taken department, store
        // and type from the line above. The code below therefore sets only what the caller asks
        // for; a 0 leaves the taken-over value.
        m.InsertItem(0, -1);
        auto& row = *m.GetDetailCtrlColumnSets().CurrentItem();
        if (goods) row.FieldByColumnID(shbWP).SetAsInteger(goods);
        if (dept) {
            row.FieldByColumnID(shbDept).SetAsInteger(dept);
            row.FieldByColumnID(shbDeptName).SetAsString(dept == 3 ? "厨房" : "餐厅");
            // Clears a store that may have come from the line above, so that a department line
            // does not carry both.
            row.FieldByColumnID(shbStore).SetAsInteger(0);
            row.FieldByColumnID(shbCGType).SetAsInteger(cgtOneOff);
        }
        if (store) {
            // Only store and type are set in this branch; a department taken from the line above
            // stays in the row.
            row.FieldByColumnID(shbStore).SetAsInteger(store);
            row.FieldByColumnID(shbCGType).SetAsInteger(cgtStore);
        }
        row.FieldByColumnID(shbCheckQty).SetAsFloat(qty);
        // Checked and total quantity are set alike, which means a line without gifts.
        row.FieldByColumnID(shbTotalQty).SetAsFloat(qty);
        row.FieldByColumnID(shbPrice).SetAsFloat(price);
        return row;
    }
    // Picks a goods by its code in the current line, as the goods list does.
    void PickGoods(TK8JXC_NoOrderAccept& m, const char* code) {
        auto* cs = m.GetDetailCtrlColumnSets().FindColumnSet(shbWPCode);
        ASSERT_NE(cs, nullptr);
        // Finds the goods by code in column 6; columns 1 and 8 of the same row supply the id and
        // the name further down.
        TK8CacheItem* goods = session.Context().LookUpBaseData(tbl_Goods, 6, Variant(std::string(code)));
        ASSERT_NE(goods, nullptr);
        // The row is passed both as the candidate and as the result of the selection callback, so
        // no list has to be shown.
        EXPECT_TRUE(m.GetDetailCtrlColumnSets().QueryRefData(
            *cs, {goods}, [goods](const std::vector<TK8CacheItem*>&) { return std::vector<TK8CacheItem*>{goods}; },
            false));
        // The bill view then fills the line's goods columns from the row.
        auto& line = *m.GetDetailCtrlColumnSets().CurrentItem();
        line.FieldByColumnID(shbWP).SetAsInteger(goods->FieldByColumnID(1).AsInteger());
        line.FieldByColumnID(shbWPName).SetAsString(goods->FieldByColumnID(8).AsString());
    }
    // Reads from the database, so that a test can check what was stored and not just what the bill
    // holds in memory.
    int Value(const std::string& sql) { return session.Context().OpenValue(sql).AsInteger(); }

    TFakeService& service;
    TConfigAnswer config;
    // Keeps the goods ids in the order they were asked, repeats included, so a missing or extra
    // price request shows up.
    std::vector<int> priceAsked;
    double askedDate = 0;
};

TEST_F(NoOrderAcceptTest, ANewLineTakesDepartmentStoreAndTypeFromTheLineAbove) {
    auto m = NewBill();
    // The first line copies nothing.
    auto& first = AddLine(*m, 10, 0, 0);
    EXPECT_EQ(first.FieldByColumnID(shbDept).AsInteger(), 0);
    EXPECT_EQ(first.FieldByColumnID(shbStore).AsInteger(), 0);
    const struct {
        const char* name;
        // The types above are chosen to differ from the expected ones for the two departments. The
        // type is thus seen to be worked out from the department's store and not copied: one-off
        // above department 3 still gives direct in-out.
        int dept, store, type;  // the line above
        int expectedType;
    } cases[] = {
        {"department with a physical store", 3, 0, cgtOneOff, cgtDirect},
        {"department without store", 4, 0, cgtDirect, cgtOneOff},
        {"store", 0, 5, cgtStore, cgtStore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In each round the line above is the one added in the round before, so all the fields
        // compared below are written again first.
        auto& above = m->BillDataObj().DetailItem(m->GetBillDetailCount() - 1);
        above.FieldByColumnID(shbDept).SetAsInteger(c.dept);
        above.FieldByColumnID(shbDeptCode).SetAsString(c.dept ? "0" + std::to_string(c.dept) : "");
        above.FieldByColumnID(shbDeptName).SetAsString(c.dept == 3 ? "厨房" : c.dept ? "餐厅" : "");
        above.FieldByColumnID(shbStore).SetAsInteger(c.store);
        above.FieldByColumnID(shbStoreName).SetAsString(c.store ? "主仓库" : "");
        above.FieldByColumnID(shbCGType).SetAsInteger(c.type);
        // With zeros for goods, department and store the helper sets none of them, so whatever the
        // row holds came from the line above.
        auto& row = AddLine(*m, 0, 0, 0);
        EXPECT_EQ(row.FieldByColumnID(shbDept).AsInteger(), c.dept);
        EXPECT_EQ(row.FieldByColumnID(shbDeptName).AsString(), above.FieldByColumnID(shbDeptName).AsString());
        EXPECT_EQ(row.FieldByColumnID(shbStore).AsInteger(), c.store);
        EXPECT_EQ(row.FieldByColumnID(shbStoreName).AsString(), above.FieldByColumnID(shbStoreName).AsString());
        EXPECT_EQ(row.FieldByColumnID(shbCGType).AsInteger(), c.expectedType);
    }
    // Changing a line's type to store purchase drops its department; back
    // to a department type drops its store.
    auto& last = *m->GetDetailCtrlColumnSets().CurrentItem();
    // The last case left a line with store 5. Adding department 4 gives it both, so each change of
    // type below has something to drop.
    last.FieldByColumnID(shbDept).SetAsInteger(4);
    auto* type = m->GetDetailCtrlColumnSets().FindColumnSet(shbCGType);
    // The type is set through its caption, as a user would choose it, because the clearing hangs
    // on the change of that column.
    ASSERT_TRUE(type->SetValueText("一次性采购"));
    EXPECT_EQ(last.FieldByColumnID(shbStore).AsInteger(), 0);
    EXPECT_EQ(last.FieldByColumnID(shbStoreName).AsString(), "");
    EXPECT_EQ(last.FieldByColumnID(shbDept).AsInteger(), 4);
    ASSERT_TRUE(type->SetValueText("库房采购"));
    EXPECT_EQ(last.FieldByColumnID(shbDept).AsInteger(), 0);
    EXPECT_EQ(last.FieldByColumnID(shbDeptName).AsString(), "");
}

TEST_F(NoOrderAcceptTest, APickedGoodsGetsItsTimePriceLockedUnderThePriceLock) {
    for (bool lock : {false, true}) {
        SCOPED_TRACE(lock ? "price lock" : "no lock");
        config.PriceLock = lock;
        // The bill is created after the flag is set, and PriceLock shows that it was taken up.
        auto m = NewBill();
        EXPECT_EQ(m->PriceLock(), lock);
        auto* price = m->GetDetailCtrlColumnSets().FindColumnSet(shbPrice);
        // The line starts with price 0, so the 12.5 found later must come from the pick.
        AddLine(*m, 0, 0, 5, 2, 0);
        PickGoods(*m, "0101");
        auto& line = *m->GetDetailCtrlColumnSets().CurrentItem();
        // The price is asked for the date in the bill head.
        EXPECT_DOUBLE_EQ(askedDate, EncodeDate(2026, 3, 15));
        EXPECT_DOUBLE_EQ(line.FieldByColumnID(shbPrice).AsFloat(), 12.5);
        EXPECT_EQ(line.FieldByColumnID(shbWPModel).AsString(), "50kg/袋");
        EXPECT_EQ(line.FieldByColumnID(shbDW).AsInteger(), 1);
        EXPECT_EQ(line.FieldByColumnID(shbDWCode).AsString(), "01");
        EXPECT_EQ(line.FieldByColumnID(shbDWName).AsString(), "个");
        // Price 12.5 is known, so the column is read-only exactly when the lock is on.
        EXPECT_EQ(price->ReadOnly(), lock);
        // The head had no supplier: it takes the one answered.
        auto& head = *m->GetMasterCacheItem();
        EXPECT_EQ(head.FieldByColumnID(shhGYS).AsInteger(), 8);
        EXPECT_EQ(head.FieldByColumnID(shhGYSName).AsString(), "奶业公司");
        // A goods without a known price stays editable; a head supplier stays.
        head.FieldByColumnID(shhGYS).SetAsInteger(7);
        head.FieldByColumnID(shhGYSName).SetAsString("粮油公司");
        PickGoods(*m, "0102");
        // The pick replaces the 12.5 of the previous goods even though the answer is 0; an old
        // price must not stay on other goods.
        EXPECT_DOUBLE_EQ(line.FieldByColumnID(shbPrice).AsFloat(), 0);
        EXPECT_FALSE(price->ReadOnly());
        EXPECT_EQ(head.FieldByColumnID(shhGYS).AsInteger(), 7);
        EXPECT_EQ(head.FieldByColumnID(shhGYSName).AsString(), "粮油公司");
        // A new line under the lock follows its own price.
        PickGoods(*m, "0101");
        EXPECT_EQ(price->ReadOnly(), lock);
        // The read-only state sits on the column, which all lines share, so it has to be set again
        // when the current line changes. This line has price 0 and must be editable even though
        // the line above is locked.
        AddLine(*m, 0, 0, 0, 0, 0);
        EXPECT_FALSE(price->ReadOnly());
    }
    // Three picks in each of the two rounds, 10, 11 and 10. Adding a line without goods asks for
    // no price.
    EXPECT_EQ(priceAsked, (std::vector<int>{10, 11, 10, 10, 11, 10}));
}

TEST_F(NoOrderAcceptTest, StorePurchasesMustUseTheGoodsStoreAndClassA) {
    const struct {
        const char* name;
        int goods, store;
        // The free store flag lifts the store rule for goods 10 in store 9, and the "WZFD" option
        // lifts the class rule for goods 11. Each is tried on a line that is refused without it.
        bool freeStore, wzfd;
        bool saves;
    } cases[] = {
        {"own store, class A", 10, 5, false, false, true},
        {"another store", 10, 9, false, false, false},
        {"class B", 11, 5, false, false, false},
        {"another store with the free store flag", 10, 9, true, false, true},
        {"class B with the over-receipt check", 11, 5, false, true, true},
    };
    auto& options = session.Context().GetAppOptInfoProvider();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config.FreeStore = c.freeStore;
        // The option is written in every round, also as 0, so that a value from an earlier case
        // cannot carry over.
        auto item = options.GetOrCreateItem(273, "WZFD");
        item.IntValue = c.wzfd ? 1 : 0;
        options.SaveItem(item);
        auto m = NewBill();
        // A valid one-off line comes first, so the refusal can only be caused by the store line
        // after it.
        AddLine(*m, 10, 4, 0);
        AddLine(*m, c.goods, 0, c.store);
        if (!c.saves) user.ExpectHint("该物品不属于这个仓库或不为A类!");
        // A refusal is reported by a hint and a false result, not by an exception, and the bill
        // then stays in state 1 instead of reaching 3.
        EXPECT_EQ(m->SaveBill(), c.saves);
        user.Verify();
        EXPECT_EQ(m->GetBillState(), c.saves ? 3 : 1);
    }
}

TEST_F(NoOrderAcceptTest, EmptyLinesAreDroppedAndTheRestSavedInOrderAsNoOrderLines) {
    auto m = NewBill();
    // Lines without goods stand at the start, in the middle and at the end, so removal has to cope
    // with shifting positions. Each has a department or a store, because the base check would
    // otherwise refuse the bill.
    AddLine(*m, 0, 4, 0);
    AddLine(*m, 11, 4, 0, 3);
    AddLine(*m, 0, 4, 0);
    AddLine(*m, 10, 0, 5, 4);
    AddLine(*m, 0, 0, 5);
    // Forgets earlier calls, so the count of plan updates below covers this save alone.
    service.ClearCalls();
    EXPECT_TRUE(m->SaveBill());
    ASSERT_EQ(m->GetBillDetailCount(), 2);
    EXPECT_EQ(m->BillDataObj().DetailItem(0).FieldByColumnID(shbWP).AsInteger(), 11);
    EXPECT_EQ(m->BillDataObj().DetailItem(1).FieldByColumnID(shbWP).AsInteger(), 10);
    EXPECT_EQ(Value("select count(*) from Jxc_shdb where CheckKind = 2"), 2);
    // Two lines of kind 2 and two lines in all: no line was stored with another kind, and no empty
    // one got through.
    EXPECT_EQ(Value("select count(*) from Jxc_shdb"), 2);
    // No plan line is touched.
    EXPECT_EQ(service.Calls<TUpdateCGJHDJob>(), 0);
    // A base check refuses before any line is removed.
    auto refused = NewBill();
    // This line has no goods and would be dropped, but it also lacks both department and store.
    // The check runs first, so it refuses the bill.
    AddLine(*refused, 0, 0, 0);
    AddLine(*refused, 10, 0, 5);
    try {
        refused->SaveBill();
        ADD_FAILURE() << "saved";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "部门和仓库不能同时为空！");
    }
    // Both lines are still there, so the user can correct the bill after the refusal.
    EXPECT_EQ(refused->GetBillDetailCount(), 2);
}

TEST_F(NoOrderAcceptTest, ConfirmingWritesAPayablesDocumentOfTheNoOrderKind) {
    cgtest::TBudgetRecorder budget;
    auto m = NewBill();
    m->GetMasterCacheItem()->FieldByColumnID(shhGYS).SetAsInteger(7);
    // 4 x 2.5 = 10 for the store line and 1 x 3 = 3 for the department line, which gives the 13
    // expected in the payables document.
    AddLine(*m, 10, 0, 5, 4, 2.5);
    AddLine(*m, 11, 4, 0, 1, 3);
    ASSERT_TRUE(m->SaveBill());
    // Drops the calls made by the save, so that what is read below was sent by the confirmation.
    service.ClearCalls();
    // Confirming asks first; only the yes given here lets it go on.
    user.ExpectAsk("单据审核后将不能删除和修改，请确认是否要审核！", true);
    EXPECT_TRUE(m->ExecuteAction(cgaConfirm));
    user.Verify();
    const auto& yf = service.LastSent<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData);
    ASSERT_EQ(yf.Count(), 1);
    // The job holds one document, whose two child rows stand for the two bill lines. The cast is
    // only for reading them.
    auto& doc = static_cast<TK8CacheItem&>(*const_cast<TCG2YFDataJob&>(yf).Items(0));
    EXPECT_EQ(doc.FieldByColumnID(ysBillKind).AsInteger(), 6);
    EXPECT_NEAR(doc.FieldByColumnID(ysMoney).AsFloat(), 13, 1e-9);
    ASSERT_EQ(doc.Count(), 2);
    EXPECT_EQ(static_cast<TK8CacheItem&>(*doc.Items(1)).FieldByColumnID(ysbBillKind).AsInteger(), 6);
    // Only the line of department 4 reaches the budget; the store purchase has no department to
    // charge.
    ASSERT_EQ(budget.Items.size(), 1u);
    EXPECT_EQ(budget.Items[0].DeptID, 4);
}

TEST_F(NoOrderAcceptTest, TheNextNewBillStartsWithTheSupplierAndCheckerShown) {
    auto m = NewBill();
    auto& head = *m->GetMasterCacheItem();
    head.FieldByColumnID(shhGYS).SetAsInteger(7);
    head.FieldByColumnID(shhGYSCode).SetAsString("07");
    head.FieldByColumnID(shhGYSName).SetAsString("粮油公司");
    head.FieldByColumnID(shhYHY).SetAsInteger(21);
    head.FieldByColumnID(shhYHYName).SetAsString("验货员甲");
    AddLine(*m, 10, 0, 5);
    ASSERT_TRUE(m->SaveBill());
    // The same bill object is used again, since the values are carried over from the head it was
    // showing. Id, code and name must all come along, or the new head would name a supplier
    // without its id.
    ASSERT_TRUE(m->AddBill());
    auto& next = *m->GetMasterCacheItem();
    EXPECT_EQ(next.FieldByColumnID(shhGYS).AsInteger(), 7);
    EXPECT_EQ(next.FieldByColumnID(shhGYSCode).AsString(), "07");
    EXPECT_EQ(next.FieldByColumnID(shhGYSName).AsString(), "粮油公司");
    EXPECT_EQ(next.FieldByColumnID(shhYHY).AsInteger(), 21);
    EXPECT_EQ(next.FieldByColumnID(shhYHYName).AsString(), "验货员甲");
}

TEST_F(NoOrderAcceptTest, LookupsOfferOrdinaryStoresAndGoodsWithoutOverReceipt) {
    db->Execute("update JC_WP set CanOverRcv = 1 where RwID = 11");
    // Without this reset the lookup could still see goods 11 as it was before the update.
    session.Context().ResetBaseData(tbl_Goods);
    for (bool freeStore : {false, true}) {
        config.FreeStore = freeStore;
        auto m = NewBill();
        AddLine(*m, 0, 0, 0);
        auto& d = m->GetDetailCtrlColumnSets();
        // The bill only narrows this request; AcceptRow then tells for a single row whether the
        // list would offer it, without opening a list.
        TBaseDataVisualAtom stores(tbl_Store);
        bool accept = true;
        m->CCSBeforeQueryRefData(tbl_JXC_SHDB, *d.FindColumnSet(shbStoreCode), stores, accept);
        std::vector<int> offered;
        for (int id : {5, 6})
            if (stores.AcceptRow(*session.Context().LookUpBaseData(tbl_Store, 1, Variant(id)))) offered.push_back(id);
        // Store 5 has StoreKind 0 and store 6, the kitchen's own, has StoreKind 1. The second is
        // offered only with the free store flag.
        EXPECT_EQ(offered, freeStore ? (std::vector<int>{5, 6}) : (std::vector<int>{5}));
        TBaseDataVisualAtom goods(tbl_Goods);
        m->CCSBeforeQueryRefData(tbl_JXC_SHDB, *d.FindColumnSet(shbWPCode), goods, accept);
        EXPECT_TRUE(goods.AcceptRow(*session.Context().LookUpBaseData(tbl_Goods, 1, Variant(10))));
        // Goods 11, now marked CanOverRcv, stays out in both rounds; the free store flag has no
        // effect on the goods list.
        EXPECT_FALSE(goods.AcceptRow(*session.Context().LookUpBaseData(tbl_Goods, 1, Variant(11))));
    }
}

TEST_F(NoOrderAcceptTest, ASupplierCodeBaseDataDoesNotKnowClearsTheSupplierFields) {
    auto m = NewBill();
    auto& h = m->GetMasterCtrlColumnSets();
    auto* code = h.FindColumnSet(shhGYSCode);
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->SetValueText("07"));
    EXPECT_EQ(h.FieldByColumnID(shhGYS).AsInteger(), 7);
    EXPECT_EQ(h.FieldByColumnID(shhGYSName).AsString(), "粮油公司");
    // The unknown code begins with the known "07", so a match on the first characters alone would
    // wrongly keep the supplier.
    code->SetValueText("0799");
    EXPECT_EQ(h.FieldByColumnID(shhGYS).AsInteger(), 0);
    // The typed code is cleared along with id and name, so the head never shows a code that
    // belongs to no supplier.
    EXPECT_EQ(h.FieldByColumnID(shhGYSCode).AsString(), "");
    EXPECT_EQ(h.FieldByColumnID(shhGYSName).AsString(), "");
}

TEST_F(NoOrderAcceptTest, TheToolBarOfTheNoOrderBill) {
    auto m = NewBill();
    std::vector<std::string> captions;
    for (const auto& item : m->ActionItems()) captions.push_back(item->Caption);
    const std::vector<std::string> expected = {"快捷打印", "反算单价", "确认提交", "增加", "删除", "修改", "增行", "插行", "删行",
                                               "打印", "回执打印", "首张", "上张", "下张", "末张", "定位", "退出"};
    std::vector<std::string> shown;
    // Keeps the tool bar order but drops captions not listed here, so further buttons do not
    // disturb the positions checked below. The save button is let through separately.
    for (const std::string& c : captions)
        if (std::find(expected.begin(), expected.end(), c) != expected.end() || c == "保存") shown.push_back(c);
    ASSERT_GE(shown.size(), expected.size());
    EXPECT_EQ(shown[0], "快捷打印");
    EXPECT_EQ(shown[2], "保存");
    // Gives the position of a caption among those kept, so the three comparisons below fix the
    // order of edit, append, insert and delete line without tying them to exact places.
    auto at = [&shown](const char* c) { return std::find(shown.begin(), shown.end(), c) - shown.begin(); };
    EXPECT_LT(at("修改"), at("增行"));
    EXPECT_LT(at("增行"), at("插行"));
    EXPECT_LT(at("插行"), at("删行"));
    EXPECT_EQ(m->FindAction(cgaQuickPrint)->ShortCut, "F8");
    EXPECT_EQ(m->ModelDescription(), "进销存采购-无定单收货");
    EXPECT_EQ(m->GetBillModifyResID(), 0x6038);
}

}  // namespace test_NoOrderAccept
