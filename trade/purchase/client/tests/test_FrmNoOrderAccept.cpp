// The no-order acceptance screen against a fake purchasing service: the
// gift arithmetic, lines added and kept in the panel, the checks of the
// edit row, the time price with and without "BASE", the price locks, the
// save as one job with a fresh bill code, and deleting lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Frame_NoOrderAccept.h"
#include "K8JXC_Job_SHProcess.h"
#include "K8JXC_Util_CGUICommon.h"
#include "K8JXC_Util_SHBase.h"
#include "platform/billdesign/autoinput.h"
#include "platform/core/filter.h"
#include "platform/data/optstore.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_FrmNoOrderAccept {

using namespace platform;
using namespace platform::acceptance_tables;
using namespace purchase_client;
using purchase_jobs::TSHInputJob;

// Answers the new bill codes (kind 6) and the purchasing configuration.
class TCodes : public TQELFilterParticipant {
public:
    // Counts up with each kind 6 request, so a test can tell which request a code came from:
    // opening the screen takes WD1, the save takes WD2, and the restarted screen takes WD3.
    int Next = 1;
    bool PriceLock = false;
    // Registration lasts exactly as long as the object. Both handlers capture this, so the
    // destructor has to unregister before the fields they read are gone.
    TCodes() { RegisterObjFilter(); }
    ~TCodes() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        d.Define<TCGGetNewBillCodeFilterAtom>([this](TQELFilterEvent& e, TCGGetNewBillCodeFilterAtom& a) {
            // A request for another kind is also marked handled, but its NewCode is left as it
            // came.
            if (a.BillKind == 6) a.NewCode = "WD" + std::to_string(Next++);
            e.Handled = true;
        });
        d.Define<trade_common_jobs::TJXCConfigDataFilter>([this](TQELFilterEvent& e, trade_common_jobs::TJXCConfigDataFilter& a) {
            // The flag is read when the request arrives, not when the filter is registered, so a
            // test can change PriceLock between two screens.
            a.Data.FlagAt(4) = PriceLock;
            e.Handled = true;
        });
    }
};

// Each test gets its own session, database and fake service. The base TradeFixture is constructed
// before the members, which is why service can be bound from session in the initializer list.
class FrmNoOrderAcceptTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    FrmNoOrderAcceptTest() : service(session.Service(0x12010000)) {
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (3, '03', '厨房', 1), (4, '04', '餐厅', 1)");
        db->Execute("insert into JC_GYS (RwID, StdCode, StdName, Level) values (7, '07', '粮油公司', 1), (8, '08', '蔬菜公司', 1)");
        db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (1, '01', '张验货', -1, 406)");
        // Store 6 belongs to department 3 through BMID, while department 4 has no store of its
        // own. That difference is what makes the screen choose direct in-out for the kitchen and
        // one-off for the dining room.
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, BMID, StoreKind) values "
                    "(5, '05', '主仓库', 1, 0, 0), (6, '06', '厨房实地库', 1, 3, 1)");
        // Only goods 10 has a known time price, with supplier 8. For other goods the answer is
        // price 0 and supplier 0. The member price is read at each call.
        service.Answer<TSHInputJob>(purchase_jobs::jm_shi_LoadTimePrice, [this](TSHInputJob& job) {
            job.Data.Price = Currency::FromDouble(job.Data.WPID == 10 ? price : 0);
            job.Data.GYSID = job.Data.WPID == 10 ? 8 : 0;
            job.Data.GYSCode = job.Data.WPID == 10 ? "08" : "";
            job.Data.GYSName = job.Data.WPID == 10 ? "蔬菜公司" : "";
        });
        // An empty handler makes the save succeed; the tests look at the job that was sent, not at
        // stored rows.
        service.Answer<TSHInputJob>(purchase_jobs::jm_shi_NoOrderAccept, [](TSHInputJob&) {});
    }
    // The screens are closed in the destructor body, while codes and service still exist, because
    // members are destroyed only after the body has run.
    ~FrmNoOrderAcceptTest() override { GetFrameMgr().CloseAll(); }
    // Call this before Open when a screen has to start with the option, as the "BASE" and "CGTF"
    // tests do.
    void SetOption(int32_t type, const char* key, int64_t value) {
        auto& options = session.Context().GetAppOptInfoProvider();
        auto item = options.GetOrCreateItem(type, key);
        item.IntValue = value;
        options.SaveItem(item);
    }
    TFrmNoOrderAccept& Open() {
        auto* f = dynamic_cast<TFrmNoOrderAccept*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12020033));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // A complete line of goods 10 (5 a piece) for the kitchen, direct in-out.
    void FillLine(TFrmNoOrderAccept& f, double qty = 10) {
        f.SetChecker(1);
        f.SetSupplier(7);
        // No price is typed in this helper: choosing goods 10 fetches its time price of 5, so ten
        // pieces come to 50. Choosing department 3 then brings in store 6 and the direct type.
        f.SetGoods(10);
        f.SetDept(3);
        f.SetReceived(qty);
    }

    // Two lines added: 10 of goods 10 at 5 and 1 of goods 11 at 2.
    TFrmNoOrderAccept& OpenWithTwoLines() {
        auto& f = Open();
        FillLine(f);
        f.ActConfirm.Execute();
        // Supplier, checker and department stay in the panel after the first confirm, so the
        // second line needs only goods, price and quantity. The price is typed because goods 11
        // has no time price. The total is 50 + 2 = 52.
        f.SetGoods(11);
        f.SetUnitPrice(2);
        f.SetReceived(1);
        f.ActConfirm.Execute();
        return f;
    }

    TFakeService& service;
    TCodes codes;
    double price = 5;
};

TEST_F(FrmNoOrderAcceptTest, AGiftLowersTheUnitPriceAndKeepsTheAmount) {
    auto& f = Open();
    FillLine(f);
    EXPECT_DOUBLE_EQ(f.EditRow().FieldByColumnID(shbMoney).AsFloat(), 50);
    f.SetGift(2);
    EXPECT_DOUBLE_EQ(f.EditRow().FieldByColumnID(shbTotalQty).AsFloat(), 12);
    // 50 / 12 = 4.16667, kept to four decimals. Multiplying back gives 12 x 4.1667 = 50.0004, so
    // the amount has to stay at 50 and not be worked out again from the rounded price.
    EXPECT_DOUBLE_EQ(f.EditRow().FieldByColumnID(shbPrice).AsFloat(), 4.1667);
    EXPECT_DOUBLE_EQ(f.EditRow().FieldByColumnID(shbMoney).AsFloat(), 50);
    EXPECT_DOUBLE_EQ(f.CreUnitPrice.Value(), 4.1667);
    // A new gift replaces the last one in the total.
    f.SetGift(3);
    // 10 + 3 = 13, not 12 + 3 = 15: the gift is added to the received quantity, not to the
    // previous total. The price follows as 50 / 13 = 3.8462.
    EXPECT_DOUBLE_EQ(f.EditRow().FieldByColumnID(shbTotalQty).AsFloat(), 13);
    EXPECT_DOUBLE_EQ(f.EditRow().FieldByColumnID(shbPrice).AsFloat(), 3.8462);
    EXPECT_DOUBLE_EQ(f.EditRow().FieldByColumnID(shbMoney).AsFloat(), 50);
    // A price typed by the user gives the amount of the received quantity.
    f.SetUnitPrice(6);
    // 6 x 10 received = 60. The three gift pieces are not charged, or the amount would be 6 x 13 =
    // 78.
    EXPECT_DOUBLE_EQ(f.EditRow().FieldByColumnID(shbMoney).AsFloat(), 60);
}

TEST_F(FrmNoOrderAcceptTest, AGiftBeforeTheReceivedQuantityIsRefused) {
    auto& f = Open();
    f.SetGoods(10);
    try {
        f.SetGift(2);
        ADD_FAILURE() << "accepted";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "请先录入实收数量再输入赠品数量!");
    }
    // The refusal must leave no trace, neither in the edit row nor in the control, or the two
    // would disagree about the gift.
    EXPECT_EQ(f.EditRow().FieldByColumnID(shbGiftQty).AsFloat(), 0);
    EXPECT_EQ(f.CrePresentNum.Value(), 0);
}

TEST_F(FrmNoOrderAcceptTest, TheSecondLineKeepsTheFirstsValuesAndTheSaveGoesAsOneJob) {
    auto& f = Open();
    EXPECT_EQ(f.EdtBillCode.Text(), "WD1");
    EXPECT_TRUE(f.RBDeptStore.Checked());
    // Saving becomes possible only once a line has been added, as the check after the first
    // confirm shows.
    EXPECT_FALSE(f.ActSave.Enabled());
    FillLine(f);
    f.SetGift(2);
    f.ActConfirm.Execute();
    ASSERT_EQ(f.LineCount(), 1);
    EXPECT_EQ(f.Rows().Count(), 2);  // the line and the blank row
    EXPECT_EQ(f.Row(0).FieldByColumnID(1).AsInteger(), -1);
    EXPECT_EQ(f.Row(0).FieldByColumnID(shbStore).AsInteger(), 6);  // the kitchen's physical store
    EXPECT_EQ(f.GvDetail.Cells(naWPName, 1), "大米");
    // The amount shown is the kept 50, although the line now holds 12 pieces at the rounded price.
    EXPECT_EQ(f.GvDetail.Cells(naMoney, 1), "50.00");
    EXPECT_TRUE(f.ActSave.Enabled());
    // With a line entered, the purchase type can no longer be switched; the group opens again
    // after the save has emptied the screen.
    EXPECT_FALSE(f.GbCGType.Enabled());
    EXPECT_FALSE(f.RBStore.Enabled());
    // The panel keeps supplier, checker, department and store; the goods go.
    auto& e = f.EditRow();
    EXPECT_EQ(e.FieldByColumnID(shbGYS).AsInteger(), 7);
    EXPECT_EQ(e.FieldByColumnID(shbYHY).AsInteger(), 1);
    EXPECT_EQ(e.FieldByColumnID(shbDept).AsInteger(), 3);
    EXPECT_EQ(e.FieldByColumnID(shbStore).AsInteger(), 6);
    EXPECT_EQ(e.FieldByColumnID(shbWP).AsInteger(), 0);
    EXPECT_EQ(e.FieldByColumnID(shbCGType).AsInteger(), cgtDirect);
    // With 0 in column 1 the next confirm adds a line. AGridLineIsEditedInThePanel shows the other
    // case, where -1 makes the confirm write back into an existing line.
    EXPECT_EQ(e.FieldByColumnID(1).AsInteger(), 0);
    f.SetGoods(11);
    // 2.345 x 3 = 7.035, rounded to 7.04 for the line, so the total is 50 + 7.04 = 57.04.
    f.SetUnitPrice(2.345);
    f.SetReceived(3);
    f.ActConfirm.Execute();
    ASSERT_EQ(f.LineCount(), 2);
    EXPECT_DOUBLE_EQ(f.Total(), 57.04);
    EXPECT_DOUBLE_EQ(f.TotalPriceCE.Value(), 57.04);
    // The supplier may not change while lines are entered.
    user.ExpectWarning("请保存数据后再选择供应商。");
    f.LookupSupplier();
    user.Verify();
    // The date is changed after both lines were entered, so the rows below can carry it, and the
    // year 2026, only if the save stamps them itself.
    f.DpeSHDate.SetDate(EncodeDate(2026, 3, 12));
    f.ActSave.Execute();
    ASSERT_EQ(service.Calls<TSHInputJob>(purchase_jobs::jm_shi_NoOrderAccept), 1);
    // The cast gives access to the rows of the sent job; the test only reads them.
    auto& job = const_cast<TSHInputJob&>(service.LastSent<TSHInputJob>(purchase_jobs::jm_shi_NoOrderAccept));
    ASSERT_EQ(job.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        auto& row = job.ItemAs<TK8CacheItem>(i);
        EXPECT_EQ(row.FieldByColumnID(shbBillCode).AsString(), "WD2");  // fetched anew at save
        EXPECT_EQ(row.FieldByColumnID(shbKind).AsInteger(), 2);
        EXPECT_EQ(row.FieldByColumnID(shbPipeState).AsInteger(), 0);
        EXPECT_EQ(row.FieldByColumnID(shbDate).AsFloat(), EncodeDate(2026, 3, 12));
        EXPECT_EQ(row.FieldByColumnID(shbYear).AsInteger(), 2026);
        EXPECT_EQ(row.FieldByColumnID(shbMaker).AsString(), "admin");
        EXPECT_EQ(row.FieldByColumnID(shbCGType).AsInteger(), cgtDirect);
    }
    EXPECT_DOUBLE_EQ(job.ItemAs<TK8CacheItem>(0).FieldByColumnID(shbTotalQty).AsFloat(), 12);
    EXPECT_DOUBLE_EQ(job.ItemAs<TK8CacheItem>(1).FieldByColumnID(shbMoney).AsFloat(), 7.04);
    // The screen starts again with a new bill code.
    EXPECT_EQ(f.LineCount(), 0);
    EXPECT_EQ(f.EdtBillCode.Text(), "WD3");
    EXPECT_DOUBLE_EQ(f.Total(), 0);
    EXPECT_TRUE(f.GbCGType.Enabled());
}

TEST_F(FrmNoOrderAcceptTest, TheEditRowIsCheckedBeforeItIsAdded) {
    struct Case {
        // Every case leaves out exactly one requirement, so the hint names the check that fired. A
        // dept of 0 means that no department is chosen.
        const char* name;
        bool checker, supplier, goods;
        double qty, price;
        int dept;
        const char* hint;
    };
    const Case cases[] = {
        {"no checker", false, true, true, 1, 5, 3, "请选择验货员!"},
        {"no supplier", true, false, true, 1, 5, 3, "请选择供应商!"},
        {"no goods", true, true, false, 1, 5, 3, "请选择物品!"},
        {"no quantity", true, true, true, 0, 5, 3, "验收数量不能为零!"},
        {"no price", true, true, true, 1, 0, 3, "物品单价不能为零!"},
        {"no department", true, true, true, 1, 5, 0, "请选择部门!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case keeps values left in the panel by the previous one from
        // filling the gap under test.
        auto& f = Open();
        if (c.checker) f.SetChecker(1);
        if (c.supplier) f.SetSupplier(7);
        if (c.goods) f.SetGoods(10);
        // This has to follow SetGoods, which puts in the fetched price of 5. Only then does the 0
        // of the "no price" case reach the check.
        f.SetUnitPrice(c.price);
        f.SetReceived(c.qty);
        if (c.dept) f.SetDept(c.dept);
        user.ExpectHint(c.hint);
        f.ActConfirm.Execute();
        user.Verify();
        EXPECT_EQ(f.LineCount(), 0);
        GetFrameMgr().CloseAll();
    }
}

TEST_F(FrmNoOrderAcceptTest, ThePurchaseTypeFollowsTheDepartmentAndItsStore) {
    // Gives goods 10 the main store as its home, which the store check further down compares with
    // the chosen store.
    db->Execute("update JC_WP set StoreID = 5 where RwID = 10");
    auto& f = Open();
    FillLine(f);
    EXPECT_TRUE(f.RBDeptStore.Checked());  // the kitchen has a physical store
    f.SetDept(4);
    EXPECT_TRUE(f.RBOneTime.Checked());  // the dining room has none
    // Direct in-out for a department without store is refused.
    f.RBDeptStore.SetChecked(true);
    f.SetDept(4);
    // The type is picked after the department, because SetDept chooses a type itself and would
    // replace direct in-out with one-off.
    f.RBDeptStore.SetChecked(true);
    // This conflict is raised as an exception, unlike the empty fields, which only show a hint.
    EXPECT_THROW(f.ActConfirm.Execute(), EQELException);
    EXPECT_EQ(f.LineCount(), 0);
    // One-off for the kitchen asks; no stops.
    f.SetDept(3);
    f.RBOneTime.SetChecked(true);
    user.ExpectAsk("厨房存在实地库，您设置的采购类型为一次性采购，请确认是否正确？", false);
    f.ActConfirm.Execute();
    user.Verify();
    EXPECT_EQ(f.LineCount(), 0);
    // A store purchase shows the store edit and clears the department.
    f.RBStore.SetChecked(true);
    EXPECT_TRUE(f.BueStore.Visible());
    EXPECT_FALSE(f.BueBM.Visible());
    // A store purchase has no department, so the value left from the kitchen must go and a store
    // must be chosen instead.
    EXPECT_EQ(f.EditRow().FieldByColumnID(shbDept).AsInteger(), 0);
    user.ExpectHint("请选择仓库!");
    f.ActConfirm.Execute();
    user.Verify();
    // The goods belongs to the main store (the goods-store check is on).
    f.SetStore(6);
    try {
        f.ActConfirm.Execute();
        ADD_FAILURE() << "added";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "大米[0101]不属于厨房实地库!");
    }
    // Only the store is corrected. The refused confirm left the other values in the panel, so the
    // same line can now be added.
    f.SetStore(5);
    f.ActConfirm.Execute();
    ASSERT_EQ(f.LineCount(), 1);
    EXPECT_EQ(f.Row(0).FieldByColumnID(shbCGType).AsInteger(), cgtStore);
}

TEST_F(FrmNoOrderAcceptTest, TheTimePriceFillsTheSupplierOnlyWithBase) {
    {
        auto& f = Open();  // "BASE" absent: 0
        // Without "BASE" the answer supplies the price only; supplier 8 comes with it but is not
        // taken over.
        f.SetGoods(10);
        EXPECT_DOUBLE_EQ(f.EditRow().FieldByColumnID(shbPrice).AsFloat(), 5);
        EXPECT_EQ(f.EditRow().FieldByColumnID(shbGYS).AsInteger(), 0);
        EXPECT_EQ(f.LblTitle.Caption(), "无订单收货");
        const auto& sent = service.LastSent<TSHInputJob>(purchase_jobs::jm_shi_LoadTimePrice);
        EXPECT_EQ(sent.Data.WPID, 10);
        GetFrameMgr().CloseAll();
    }
    // Set between the two screens: the first was closed above, so the next Open starts with the
    // new value, as its title shows.
    SetOption(272, "BASE", 1);
    auto& f = Open();
    EXPECT_EQ(f.LblTitle.Caption(), "验 收 单");
    f.SetGoods(10);
    EXPECT_EQ(f.EditRow().FieldByColumnID(shbGYS).AsInteger(), 8);
    EXPECT_EQ(f.EditRow().FieldByColumnID(shbGYSName).AsString(), "蔬菜公司");
    // With a supplier already chosen, a different one in the price answer only causes a warning.
    // Supplier 7 stays through both picks, as the last check confirms.
    f.SetSupplier(7);
    user.ExpectWarning("[大米]询价的供应商[蔬菜公司]与当前供应商[粮油公司]不同，请确认。");
    f.SetGoods(10);
    user.ExpectWarning("[牛奶]当前没有询价结果。");
    f.SetGoods(11);
    user.Verify();
    EXPECT_EQ(f.EditRow().FieldByColumnID(shbGYS).AsInteger(), 7);
}

TEST_F(FrmNoOrderAcceptTest, PriceLocksMakeAKnownPriceReadOnly) {
    codes.PriceLock = true;
    {
        auto& f = Open();
        f.SetGoods(10);
        EXPECT_TRUE(f.CreUnitPrice.ReadOnly);
        // Goods 11 answers with price 0, and the price must then be open for typing, or the line
        // could never pass the check for a zero price.
        f.SetGoods(11);  // no known price
        EXPECT_FALSE(f.CreUnitPrice.ReadOnly);
        GetFrameMgr().CloseAll();
    }
    codes.PriceLock = false;
    // This second lock comes from an option and works with the configuration flag off.
    SetOption(288, "CGTF", 1);
    auto& f = Open();
    EXPECT_TRUE(f.CGTFLock());
    // The boundary is zero itself: 0 leaves the price editable, while the smallest step of four
    // decimals, 0.0001, already locks it.
    f.SetUnitPrice(0);
    EXPECT_FALSE(f.CreUnitPrice.ReadOnly);
    f.SetUnitPrice(0.0001);
    EXPECT_TRUE(f.CreUnitPrice.ReadOnly);
}

TEST_F(FrmNoOrderAcceptTest, DeletingALineAndClosingWithUnsavedLines) {
    auto& f = OpenWithTwoLines();
    ASSERT_EQ(f.LineCount(), 2);
    EXPECT_DOUBLE_EQ(f.Total(), 52);
    // The text gives column and row. Row 1 is the first line, so the 50 of goods 10 is removed and
    // 2 remains.
    f.GvDetail.UserSelect("1,1");
    f.ActDelete.Execute();
    EXPECT_EQ(f.LineCount(), 1);
    EXPECT_DOUBLE_EQ(f.Total(), 2);
    EXPECT_EQ(f.Row(0).FieldByColumnID(shbWP).AsInteger(), 11);
    // Starts as true so that the false checked below can only come from the refused question.
    bool canClose = true;
    user.ExpectAsk("单据未保存,您确认要退出吗？", false);
    f.FrameCloseQuery(canClose);
    user.Verify();
    EXPECT_FALSE(canClose);
}

TEST_F(FrmNoOrderAcceptTest, AGridLineIsEditedInThePanel) {
    auto& f = OpenWithTwoLines();
    // The blank row cannot be reached; a line is loaded into the panel.
    f.GvDetail.UserSelect("1,1");
    EXPECT_EQ(f.EditRow().FieldByColumnID(shbWP).AsInteger(), 10);
    EXPECT_DOUBLE_EQ(f.CreRealNum.Value(), 10);
    // Selecting the line has already loaded it; the double click sets column 1 to -1, and the
    // confirm then replaces the line instead of adding a third.
    f.GvDetail.UserDblClick();
    EXPECT_EQ(f.EditRow().FieldByColumnID(1).AsInteger(), -1);
    f.SetReceived(4);
    f.ActConfirm.Execute();
    // 4 pieces at 5 make 20, and with the untouched second line the total is 20 + 2 = 22.
    EXPECT_DOUBLE_EQ(f.Row(0).FieldByColumnID(shbMoney).AsFloat(), 20);
    EXPECT_EQ(f.Row(0).FieldByColumnID(1).AsInteger(), 0);
    EXPECT_EQ(f.LineCount(), 2);
    EXPECT_DOUBLE_EQ(f.Total(), 22);
    EXPECT_EQ(f.GvDetail.Cells(naMoney, 1), "20.00");
    // Leaving a new line with unsaved edits asks; no keeps the cursor there.
    f.GvDetail.UserSelect("1,2");
    f.SetReceived(3);
    user.ExpectAsk("当前记录已修改，是否确定?", false);
    f.GvDetail.UserSelect("1,1");
    user.Verify();
    // The refused move also keeps the typed quantity of 3, which the second attempt below still
    // finds and asks about.
    EXPECT_EQ(f.GvDetail.Row(), 2);
    // Yes takes the edits into the line left.
    user.ExpectAsk("当前记录已修改，是否确定?", true);
    f.GvDetail.UserSelect("1,1");
    user.Verify();
    EXPECT_EQ(f.GvDetail.Row(), 1);
    // 3 x 2 = 6, taken in by the move itself without a confirm, so the total is 20 + 6 = 26.
    EXPECT_DOUBLE_EQ(f.Row(1).FieldByColumnID(shbMoney).AsFloat(), 6);
    EXPECT_DOUBLE_EQ(f.Total(), 26);
}

TEST_F(FrmNoOrderAcceptTest, AutomaticInputShowsTheGridsColumns) {
    auto& f = Open();
    FillLine(f);
    f.ActConfirm.Execute();
    // The handler is set up before the action because it has to act on the modal frame while
    // Execute is still running.
    user.ExpectModalFrame(TAutoInput::K8ClassID, [](TQELClientBaseFrame& frame) {
        auto& input = dynamic_cast<TAutoInput&>(frame);
        EXPECT_NE(input.FieldEdit("WPName"), nullptr);
        EXPECT_NE(input.FieldEdit("Memo"), nullptr);
        // A column that the grid does not show gets no edit, and asking for it gives null.
        EXPECT_EQ(input.FieldEdit("Pubrelation"), nullptr);
        // Cancelling must leave the entered line and its total of 10 x 5 = 50 unchanged.
        input.btnCancel.UserClick();
    });
    f.ActAutoInput.Execute();
    user.Verify();
    EXPECT_EQ(f.LineCount(), 1);
    EXPECT_DOUBLE_EQ(f.Total(), 50);
}

TEST_F(FrmNoOrderAcceptTest, AFailedSaveKeepsTheLines) {
    // Replaces the successful answer given by the test class constructor.
    service.Fail<TSHInputJob>(purchase_jobs::jm_shi_NoOrderAccept, "服务不可用");
    auto& f = Open();
    FillLine(f);
    f.ActConfirm.Execute();
    EXPECT_THROW(f.ActSave.Execute(), EQELException);
    // The lines may be cleared only after the service has accepted the job; otherwise a failed
    // save would lose what was typed.
    EXPECT_EQ(f.LineCount(), 1);
    EXPECT_DOUBLE_EQ(f.Total(), 50);
}

}  // namespace test_FrmNoOrderAccept
