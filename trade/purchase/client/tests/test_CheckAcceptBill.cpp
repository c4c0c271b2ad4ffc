// Goods inspection: order lines extracted for a supplier, received and gift
// quantities in the panel, lines confirmed one by one and saved as one new
// acceptance; the optimistic check, the bill-code check and the closing of
// a plan line whose approved quantity is 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frame_CheckAcceptBill.h"
#include "K8JXC_Job_SHProcess.h"
#include "K8JXC_Util_CGUICommon.h"
#include "platform/analysis/printscheme.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "tradefixture.h"

namespace test_CheckAcceptBill {

using namespace platform;
using namespace platform::acceptance_tables;
using namespace platform::purchase_tables;
using namespace purchase_client;
using purchase_jobs::TSHInputJob;

// Answers new bill codes YS0001, YS0002, ...
class TBillCodes : public TQELFilterParticipant {
public:
    // Counts the codes handed out, which lets a test predict the next one. The fixed "YS000" gives
    // four digits up to the ninth code.
    int Given = 0;
    // Registration lasts exactly as long as the object, so requests for a code cannot reach it
    // after it is destroyed.
    TBillCodes() { RegisterObjFilter(); }
    ~TBillCodes() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& definer) override {
        definer.Define<TCGGetNewBillCodeFilterAtom>([this](TQELFilterEvent& e, TCGGetNewBillCodeFilterAtom& a) {
            // A request of another mode or bill kind is left without Handled being set, so this
            // participant does not claim it.
            if (e.Mode != 1 || a.BillKind != 1) return;
            a.NewCode = "YS000" + std::to_string(++Given);
            e.Handled = true;
        });
    }
};

// One line of an order as the service returns it. A dept or store of 0 means that the line names
// none, and relation is the number the plan line in the database carries as PubRelation.
struct TOrder {
    int rwid;
    const char* order;
    int goods;
    double qty, price;
    int dept, store, type;
    int relation;
};

class CheckAcceptBillTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    CheckAcceptBillTest() : service(session.Service(0x12010000)) {
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (3, '03', '厨房', 1), (4, '04', '餐厅', 1)");
        db->Execute("insert into JC_GYS (RwID, StdCode, StdName, Level) values (7, '07', '粮油公司', 1)");
        // Store 6 belongs to department 3 and is of kind 1, which makes 厨房 the department with a
        // physical store. Department 4 has none, so its lines stay clear of the store question.
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, BMID, StoreKind) values "
                    "(5, '05', '主仓库', 1, 0, 0), (6, '06', '厨房实地库', 1, 3, 1)");
        db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (21, '21', '验货员甲', 1, 406), "
                    "(22, '22', '采购员乙', 1, 405)");
        // The screen compares its lines with these rows before saving or closing, so their IDs
        // must match the rwid of the orders and their PipeState the 8 that the load answer gives.
        db->Execute("insert into jxc_cgjhdb (RwID, WPID, PipeState, PubRelation, Uncheckednum) values "
                    "(1, 10, 8, '101', 0), (2, 11, 8, '102', 0), (3, 12, 8, '103', 0)");
        orders = {{1, "DD01", 10, 10, 5, 4, 0, 0, 101}, {2, "DD01", 11, 4, 3, 0, 5, 1, 102}};
        // The orders are read when the job is answered, not when the fixture is built, so a test
        // can replace or extend them before it calls Extracted.
        service.Answer<TSHInputJob>(purchase_jobs::jm_shi_LoadOrderData, [this](TSHInputJob& job) {
            EXPECT_EQ(job.Data.GYSID, 7);
            EXPECT_FALSE(job.Data.CloseList);
            for (const TOrder& o : orders) {
                auto& row = TableLabelByID(tbl_JXC_CGJHDB).CreateEmptyCacheItem(job);
                row.FieldByColumnID(1).SetAsInteger(o.rwid);
                row.FieldByColumnID(jhbOrderCode).SetAsString(o.order);
                row.FieldByColumnID(jhbWP).SetAsInteger(o.goods);
                row.FieldByColumnID(jhbWPCode).SetAsString("01" + std::to_string(o.goods));
                row.FieldByColumnID(jhbWPName).SetAsString(o.goods == 10 ? "大米" : o.goods == 11 ? "牛奶" : "面粉");
                row.FieldByColumnID(jhbRealQty).SetAsFloat(o.qty);
                row.FieldByColumnID(jhbPrice).SetAsFloat(o.price);
                row.FieldByColumnID(jhbMoney).SetAsFloat(o.qty * o.price);
                row.FieldByColumnID(jhbDept).SetAsInteger(o.dept);
                row.FieldByColumnID(jhbDeptName).SetAsString(o.dept == 3 ? "厨房" : o.dept == 4 ? "餐厅" : "");
                row.FieldByColumnID(jhbStore).SetAsInteger(o.store);
                row.FieldByColumnID(jhbCGType).SetAsInteger(o.type);
                row.FieldByColumnID(jhbGYS).SetAsInteger(7);
                row.FieldByColumnID(jhbBuyer).SetAsInteger(22);
                row.FieldByColumnID(jhbUnitName).SetAsString("箱");
                row.FieldByColumnID(jhbRate).SetAsFloat(1);
                row.FieldByColumnID(jhbPipeState).SetAsInteger(8);
                row.FieldByColumnID(jhbPubRelation).SetAsString(std::to_string(o.relation));
            }
        });
        service.Answer<TSHInputJob>(purchase_jobs::jm_shi_SaveNewSHRec, [](TSHInputJob&) {});
    }
    ~CheckAcceptBillTest() override { GetFrameMgr().CloseAll(); }

    TFrmSHBill& Open() {
        auto* f = dynamic_cast<TFrmSHBill*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12020022));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Supplier 07 and checker 21 on the title, every order extracted.
    TFrmSHBill& Extracted() {
        auto& f = Open();
        // The supplier comes first: ActGetData refuses to run without one, and the load answer
        // above expects the ID 7 that the code 07 stands for.
        f.BueGYS.UserSetValue("07");
        f.Title().FieldByColumnID(jhbBuyer).SetAsInteger(21);
        f.Title().FieldByColumnID(jhbBuyerName).SetAsString("验货员甲");
        // The selection dialog appears while ActGetData runs, so its handling is registered
        // before. All lines are selected, and the first of them becomes the line in the panel.
        user.ExpectModalFrame(trade_common_client::TFrmGLBillSelection::K8ClassID, [](TQELClientBaseFrame& d) {
            d.Execute("BtnSelAll");
            d.Execute("ActOK");
        });
        EXPECT_TRUE(f.ActGetData.Execute());
        user.Verify();
        return f;
    }
    double Work(TFrmSHBill& f, int16_t column) { return f.WorkRow().FieldByColumnID(column).AsFloat(); }
    int Value(const std::string& sql) { return session.Context().OpenValue(sql).AsInteger(); }

    TFakeService& service;
    TBillCodes codes;
    std::vector<TOrder> orders;
};

TEST_F(CheckAcceptBillTest, GiftsLowerTheUnitPriceFromTheRememberedLastGift) {
    auto& f = Extracted();
    ASSERT_EQ(f.OrderLines().Count(), 2);
    EXPECT_EQ(f.WorkIndex(), 0);
    EXPECT_EQ(f.EdtBillCode.Text(), "YS0001");
    EXPECT_EQ(f.GvOrderDetail.Cells(ysWPName, 1), "大米");
    EXPECT_EQ(f.GvOrderDetail.Cells(ysChecked, 1), "否");
    EXPECT_DOUBLE_EQ(Work(f, shbPrice), 5);
    // A gift before any received quantity is refused and reset.
    try {
        f.CrePresentNum.UserSetValue("2");
        ADD_FAILURE() << "taken";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "请先录入实收数量再输入赠品数量!");
    }
    EXPECT_DOUBLE_EQ(Work(f, shbGiftQty), 0);
    f.CreRealNum.UserSetValue("10");
    EXPECT_DOUBLE_EQ(Work(f, shbTotalQty), 10);
    EXPECT_DOUBLE_EQ(Work(f, shbMoney), 50);
    // Gifts raise the total but not the money: 10 + 2 = 12 pieces for the same 50, which lowers
    // the price from 5 to 50 / 12.
    f.CrePresentNum.UserSetValue("2");
    EXPECT_DOUBLE_EQ(Work(f, shbTotalQty), 12);
    EXPECT_DOUBLE_EQ(Work(f, shbMoney), 50);
    EXPECT_DOUBLE_EQ(Work(f, shbPrice), 50.0 / 12);
    // The new gift replaces the earlier one. The 2 already counted is taken out before the 3 goes
    // in, so the total is 13, not 15.
    f.CrePresentNum.UserSetValue("3");
    EXPECT_DOUBLE_EQ(Work(f, shbTotalQty), 13);
    EXPECT_DOUBLE_EQ(Work(f, shbPrice), 50.0 / 13);
    EXPECT_EQ(f.CreTotalNum.Text(), f.WorkSets().FindColumnSet(shbTotalQty)->DisplayText());
    // A received quantity typed as text is refused; the line keeps its value.
    bool took = true;
    // The entry may be refused either by an exception or by leaving the value alone. Both count as
    // refused here; what matters is that the line still holds 10.
    try {
        f.CreRealNum.UserSetValue("十个");
        took = f.WorkRow().FieldByColumnID(shbCheckQty).AsFloat() != 10;
    } catch (const EQELException&) {
        took = false;
    }
    EXPECT_FALSE(took);
    EXPECT_DOUBLE_EQ(Work(f, shbCheckQty), 10);
    EXPECT_DOUBLE_EQ(Work(f, shbTotalQty), 13);
}

TEST_F(CheckAcceptBillTest, ConfirmedLinesAreSavedAsOneAcceptanceAndLeaveTheScreen) {
    // A third line is added before the extraction and stays unconfirmed, so the save has something
    // to ask about and something to leave on the screen.
    orders.push_back({3, "DD02", 12, 2, 1, 4, 0, 0, 103});
    auto& f = Extracted();
    ASSERT_EQ(f.OrderLines().Count(), 3);
    f.CreRealNum.UserSetValue("10");
    EXPECT_TRUE(f.ActConfirm.Execute());
    EXPECT_TRUE(f.Accepted(0));
    EXPECT_EQ(f.GvOrderDetail.Cells(ysChecked, 1), "是");
    EXPECT_EQ(f.TotalPriceCE.Text(), "50.00");
    EXPECT_EQ(f.WorkIndex(), 1);  // on to the next line
    // Leaving the panel with nothing received confirms nothing.
    f.PanelExit();
    EXPECT_FALSE(f.Accepted(1));
    f.CreRealNum.UserSetValue("4");
    f.PanelExit();
    EXPECT_TRUE(f.Accepted(1));
    EXPECT_EQ(f.WorkIndex(), 2);
    // 10 * 5 for the first line and 4 * 3 for the second give 50 + 12 = 62.
    EXPECT_EQ(f.TotalPriceCE.Text(), "62.00");
    user.ExpectAsk("还有物品未验收，确认要保存吗?", true);
    EXPECT_TRUE(f.ActSave.Execute());
    user.Verify();
    const auto& sent = service.LastSent<TSHInputJob>(purchase_jobs::jm_shi_SaveNewSHRec);
    ASSERT_EQ(sent.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        // The cast only allows ItemAs to be called on the recorded job; the rows are read and not
        // changed.
        auto& row = const_cast<TSHInputJob&>(sent).ItemAs<TK8CacheItem>(i);
        // Opening the screen took YS0001, the save takes YS0002, and the title gets YS0003
        // afterwards. All lines of one save share one code.
        EXPECT_EQ(row.FieldByColumnID(shbBillCode).AsString(), "YS0002");  // fetched anew for the save
        // The rows carry the next state, 9, while the plan line was loaded with 8. The optimistic
        // check relies on that difference to recognise a line that was already accepted.
        EXPECT_EQ(row.FieldByColumnID(shbPlanState).AsInteger(), 9);
        EXPECT_EQ(row.FieldByColumnID(shbYHY).AsInteger(), 21);
        EXPECT_EQ(row.FieldByColumnID(shbMaker).AsString(), "admin");
        EXPECT_EQ(row.FieldByColumnID(shbYear).AsInteger(), 2026);
        EXPECT_EQ(row.FieldByColumnID(shbKind).AsInteger(), 0);
        EXPECT_EQ(row.FieldByColumnID(shbCGY).AsInteger(), 22);
    }
    auto& rice = const_cast<TSHInputJob&>(sent).ItemAs<TK8CacheItem>(0);
    EXPECT_DOUBLE_EQ(rice.FieldByColumnID(shbMoney).AsFloat(), 50);
    EXPECT_EQ(rice.FieldByColumnID(shbPubRelation).AsInteger(), 101);
    EXPECT_EQ(rice.FieldByColumnID(shbOrderDW).AsInteger(), 2);
    // The unsaved line stays, with a new code for the next save.
    ASSERT_EQ(f.OrderLines().Count(), 1);
    EXPECT_EQ(f.OrderLines().ItemAs<TK8CacheItem>(0).FieldByColumnID(jhbWP).AsInteger(), 12);
    EXPECT_EQ(f.EdtBillCode.Text(), "YS0003");
    EXPECT_EQ(f.TotalPriceCE.Text(), "0");
    EXPECT_DOUBLE_EQ(f.Total(), 0);
}

TEST_F(CheckAcceptBillTest, ARefusalOfTheOptimisticCheckKeepsTheAcceptedLines) {
    auto& f = Extracted();
    f.CreRealNum.UserSetValue("10");
    f.ActConfirm.Execute();
    f.CreRealNum.UserSetValue("4");
    f.ActConfirm.Execute();
    // This stands for a second user who accepted the line after it was loaded here: the database
    // now says 9, the loaded line still says 8.
    db->Execute("update jxc_cgjhdb set PipeState = 9 where RwID = 2");
    user.ExpectHint("记录已被其他人验收过,请重新刷新!");
    f.ActSave.Execute();
    user.Verify();
    EXPECT_EQ(service.Calls<TSHInputJob>(purchase_jobs::jm_shi_SaveNewSHRec), 0);
    ASSERT_EQ(f.OrderLines().Count(), 2);
    EXPECT_TRUE(f.Accepted(0));
    EXPECT_TRUE(f.Accepted(1));
    EXPECT_EQ(f.TotalPriceCE.Text(), "62.00");
    // Once the other acceptance is undone the same lines save.
    db->Execute("update jxc_cgjhdb set PipeState = 8 where RwID = 2");
    // No question is registered, because every line is confirmed. The accepted lines were kept, so
    // nothing has to be entered again.
    f.ActSave.Execute();
    EXPECT_EQ(service.LastSent<TSHInputJob>(purchase_jobs::jm_shi_SaveNewSHRec).Count(), 2);
    EXPECT_EQ(f.OrderLines().Count(), 0);
}

TEST_F(CheckAcceptBillTest, TheBillCodeCheckQuotesTheCodeAndReportsAUsedOne) {
    auto& f = Extracted();
    f.CreRealNum.UserSetValue("10");
    f.ActConfirm.Execute();
    f.CreRealNum.UserSetValue("4");
    f.ActConfirm.Execute();
    // The code contains quotation marks, so it is one value only if they are quoted. The table
    // holds the row YS0009, and a condition that came out true for every row would report a
    // duplicate and hold back this save.
    f.EdtBillCode.SetText("YS' or '1'='1");
    db->Execute("insert into Jxc_shdb (RwID, BillCode) values (90, 'YS0009')");
    f.ActSave.Execute();  // no duplicate: the quoted code matches no row
    EXPECT_EQ(service.Calls<TSHInputJob>(purchase_jobs::jm_shi_SaveNewSHRec), 1);

    auto& g = Extracted();
    g.CreRealNum.UserSetValue("10");
    g.ActConfirm.Execute();
    g.CreRealNum.UserSetValue("4");
    g.ActConfirm.Execute();
    g.EdtBillCode.SetText("YS0009");
    // The prediction is made right before the save, because every code drawn earlier, by opening,
    // extracting or saving, moves the count.
    const std::string next = "YS000" + std::to_string(codes.Given + 1);
    user.ExpectHint("单子号YS0009重复,并已经重取为" + next);
    g.ActSave.Execute();
    user.Verify();
    // The save goes on with the new code after the hint, so the user does not have to repeat it.
    EXPECT_EQ(service.LastSent<TSHInputJob>(purchase_jobs::jm_shi_SaveNewSHRec)
                  .ItemAs<TK8CacheItem>(0)
                  .FieldByColumnID(shbBillCode)
                  .AsString(),
              next);
}

TEST_F(CheckAcceptBillTest, LineChecksAndSaveRefusals) {
    auto& f = Extracted();
    // Received 0: a hint, nothing confirmed.
    user.ExpectHint("验收数量不能为0！");
    f.ActConfirm.Execute();
    user.Verify();
    EXPECT_FALSE(f.Accepted(0));
    // Nothing confirmed yet: the save refuses.
    user.ExpectAsk("还有物品未验收，确认要保存吗?", true);
    // The question about unconfirmed lines comes before the check for at least one confirmed line,
    // so even an empty save is first asked about and then refused.
    try {
        f.ActSave.Execute();
        ADD_FAILURE() << "saved";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "请至少确认一条验收记录后再保存!");
    }
    user.Verify();
    // More than ordered passes the line check while 结束 is checked ...
    f.CreRealNum.UserSetValue("12");
    // Unchecked means the order stays open, and then receiving 12 of 10 ordered is refused at the
    // line. Checked, the same 12 passes here and is caught only by the save.
    f.CkbIsComplete.SetChecked(false);
    try {
        f.ActConfirm.Execute();
        ADD_FAILURE() << "confirmed";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "订单状态为未结束时，实收数量必须小于订单数量!");
    }
    EXPECT_FALSE(f.Accepted(0));
    f.CkbIsComplete.SetChecked(true);
    f.ActConfirm.Execute();
    EXPECT_TRUE(f.Accepted(0));
    // ... but the save refuses it.
    user.ExpectAsk("还有物品未验收，确认要保存吗?", true);
    try {
        f.ActSave.Execute();
        ADD_FAILURE() << "saved";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "物品[大米]验收数量要小于等于订单数量！");
    }
    user.Verify();
    EXPECT_EQ(service.Calls<TSHInputJob>(purchase_jobs::jm_shi_SaveNewSHRec), 0);
    // Without a checker no line is confirmed.
    f.Title().FieldByColumnID(jhbBuyer).SetAsInteger(0);
    // A quantity of 1 is below what either line orders, so the missing checker is the reason left
    // for the refusal.
    f.CreRealNum.UserSetValue("1");
    try {
        f.ActConfirm.Execute();
        ADD_FAILURE() << "confirmed";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "验货员不能为空!");
    }
}

TEST_F(CheckAcceptBillTest, ChangingLineAsksAboutUnconfirmedEdits) {
    auto& f = Extracted();
    f.CreRealNum.UserSetValue("3");
    user.ExpectQuery("当前验收记录已更改，是否确定?", mrCancel);
    EXPECT_FALSE(f.GvOrderDetail.FocusCell(1, 2));
    EXPECT_EQ(f.WorkIndex(), 0);
    EXPECT_DOUBLE_EQ(Work(f, shbCheckQty), 3);
    user.ExpectQuery("当前验收记录已更改，是否确定?", mrNo);
    EXPECT_TRUE(f.GvOrderDetail.FocusCell(1, 2));
    user.Verify();
    EXPECT_EQ(f.WorkIndex(), 1);
    // The 3 typed for the first line must not be carried into the panel of the second, which
    // starts at 0.
    EXPECT_DOUBLE_EQ(Work(f, shbCheckQty), 0);
    EXPECT_FALSE(f.Accepted(0));
    // The store purchase line shows no purchase-type group.
    EXPECT_FALSE(f.GbCGType.Visible());
}

TEST_F(CheckAcceptBillTest, ADirectInOutDepartmentTakesItsPhysicalStore) {
    // The line asks for type 0 and names no store, but its department is 3, which has the physical
    // store 6. The extraction therefore turns it into type 2 with store 6.
    orders = {{1, "DD01", 10, 10, 5, 3, 0, 0, 101}};
    auto& f = Extracted();
    EXPECT_EQ(f.WorkRow().FieldByColumnID(shbCGType).AsInteger(), 2);
    EXPECT_EQ(f.WorkRow().FieldByColumnID(shbStore).AsInteger(), 6);
    EXPECT_TRUE(f.RBDeptStore.Checked());
    EXPECT_TRUE(f.GbCGType.Visible());
    // Choosing 一次性采购 for a department with a physical store is asked.
    f.RBOneTime.SetChecked(true);
    f.CreRealNum.UserSetValue("2");
    // The question is a real choice: No leaves the line unconfirmed and still editable, and Yes
    // accepts the type exactly as the user set it.
    user.ExpectAsk("厨房存在实地库，您设置的采购类型为一次性采购，请确认是否正确？", false);
    f.ActConfirm.Execute();
    user.Verify();
    EXPECT_FALSE(f.Accepted(0));
    user.ExpectAsk("厨房存在实地库，您设置的采购类型为一次性采购，请确认是否正确？", true);
    f.ActConfirm.Execute();
    user.Verify();
    EXPECT_TRUE(f.Accepted(0));
    EXPECT_EQ(f.AcceptRows().ItemAs<TK8CacheItem>(0).FieldByColumnID(shbCGType).AsInteger(), 0);
}

TEST_F(CheckAcceptBillTest, ClosingAZeroLineChangesOnlyAPlanLineStillAsLoaded) {
    // The first line has an approved quantity of 0, which brings up the warning. The second is an
    // ordinary line, there to take its place once the first is closed.
    orders = {{1, "DD01", 10, 0, 5, 4, 0, 0, 101}, {2, "DD01", 11, 4, 3, 0, 5, 1, 102}};
    auto& f = Extracted();
    EXPECT_TRUE(f.PanelWarning.Visible());
    // Offered beside its warning only, by its caption; every action of the
    // screen has one (no voucher action without a handler or a caption).
    f.act_deleteItem.Update();
    EXPECT_TRUE(f.act_deleteItem.Enabled());
    EXPECT_EQ(f.act_deleteItem.Caption(), "删除该记录");
    for (TAction* a : f.Actions.Actions()) EXPECT_NE(Trim(a->Caption()), "") << a->Name;
    // Changed by someone else meanwhile: left alone, the line stays.
    db->Execute("update jxc_cgjhdb set PipeState = 9 where RwID = 1");
    user.ExpectHint("该订单记录已被其他人处理过,请重新刷新!");
    f.act_deleteItem.Execute();
    user.Verify();
    EXPECT_EQ(f.OrderLines().Count(), 2);
    EXPECT_EQ(Value("select PipeState from jxc_cgjhdb where RwID = 1"), 9);
    db->Execute("update jxc_cgjhdb set PipeState = 8 where RwID = 1");
    f.act_deleteItem.Execute();
    // Closing writes -1 and a remark with the day, and takes the line off the screen without
    // sending anything to be accepted.
    EXPECT_EQ(Value("select PipeState from jxc_cgjhdb where RwID = 1"), -1);
    EXPECT_EQ(session.Context().OpenValue("select ApproveRemark from jxc_cgjhdb where RwID = 1").AsString(),
              " 在验收环节由于订单审批数量为零关闭，2026-03-15");
    ASSERT_EQ(f.OrderLines().Count(), 1);
    // The milk line has moved up to index 0 and into the panel. It orders 4, so the warning and
    // its action go away.
    EXPECT_EQ(f.WorkIndex(), 0);
    EXPECT_FALSE(f.PanelWarning.Visible());
    f.act_deleteItem.Update();
    EXPECT_FALSE(f.act_deleteItem.Enabled());
    EXPECT_EQ(f.WorkRow().FieldByColumnID(shbWP).AsInteger(), 11);
}

TEST_F(CheckAcceptBillTest, SupplierAndCheckerOnTheTitle) {
    auto& f = Open();
    EXPECT_FALSE(f.ActGetData.Execute());  // no supplier yet
    f.BueGYS.UserSetValue("07");
    EXPECT_EQ(f.Title().FieldByColumnID(jhbGYS).AsInteger(), 7);
    EXPECT_EQ(f.BueGYS.Caption(), "粮油公司");
    // A code base data does not know clears the supplier.
    f.BueGYS.UserSetValue("0799");
    EXPECT_EQ(f.Title().FieldByColumnID(jhbGYS).AsInteger(), 0);
    EXPECT_EQ(f.Title().FieldByColumnID(jhbGYS + 1).AsString(), "");
    EXPECT_EQ(f.Title().FieldByColumnID(jhbGYSName).AsString(), "");
    EXPECT_EQ(f.BueGYS.Caption(), "");
    // The checker lookup offers checkers unless Ctrl was held.
    for (bool ctrl : {false, true}) {
        f.CheckManCtrl = ctrl;
        std::vector<int> offered;
        // The callback notes what it is offered and picks nothing, so both passes of the loop
        // start from the same title.
        f.TitleSets().QueryRefData(*f.TitleSets().FindColumnSet(jhbBuyer),
                                   {session.Context().LookUpBaseData(tbl_Staff, 1, Variant(21)),
                                    session.Context().LookUpBaseData(tbl_Staff, 1, Variant(22))},
                                   [&offered](const std::vector<TK8CacheItem*>& rows) {
                                       for (auto* r : rows) offered.push_back(r->FieldByColumnID(1).AsInteger());
                                       return std::vector<TK8CacheItem*>{};
                                   });
        EXPECT_EQ(offered, ctrl ? (std::vector<int>{21, 22}) : (std::vector<int>{21}));
    }
}

TEST_F(CheckAcceptBillTest, ChangingTheSupplierDropsTheInspection) {
    auto& f = Extracted();
    f.CreRealNum.UserSetValue("10");
    f.ActConfirm.Execute();
    // Entering the same code again already counts as a change of supplier: the accepted rows go
    // and no line is current, though the order lines remain in the grid.
    f.BueGYS.UserSetValue("07");
    EXPECT_EQ(f.WorkIndex(), -1);
    EXPECT_FALSE(f.Accepted(0));
    EXPECT_EQ(f.AcceptRows().Count(), 0);
    EXPECT_FALSE(f.ActConfirm.Execute());
    EXPECT_FALSE(f.ActSave.Execute());
    // A line looked at again still cannot be confirmed before an extraction.
    ASSERT_EQ(f.GvOrderDetail.Row(), 2);
    EXPECT_TRUE(f.GvOrderDetail.FocusCell(1, 1));
    EXPECT_EQ(f.WorkIndex(), 0);
    f.CreRealNum.UserSetValue("4");
    // A current line and a quantity are not enough. Confirming stays blocked, and leaving the
    // panel must not become a way around that.
    EXPECT_FALSE(f.ActConfirm.Execute());
    f.PanelExit();
    EXPECT_FALSE(f.Accepted(0));
    // Extracting again asks first.
    user.ExpectAsk("还有验收记录未保存，确定要重新选择订单吗?", false);
    f.ActGetData.Execute();
    user.Verify();
    // Closing with order lines asks.
    user.ExpectAsk("还有订单待处理，您确定要退出吗?", false);
    // Closing starts as allowed, and the refused question is what turns it off. The remaining
    // order lines are enough for it to be asked.
    bool can = true;
    f.FrameCloseQuery(can);
    EXPECT_FALSE(can);
    user.Verify();
}

TEST_F(CheckAcceptBillTest, PrintingBeforeInspectionCarriesTheTitleSupplierDateAndChecker) {
    // The service has to exist before the print action runs and until the preview below is done,
    // so it is declared first.
    TPrintInfoService printInfo;  // the print schemes of the screen
    auto& f = Extracted();
    EXPECT_TRUE(f.ActForwardPrint.Execute());
    ASSERT_EQ(session.Printed().Jobs().size(), 1u);
    const TPrintJob& job = session.Printed().Jobs()[0];
    EXPECT_EQ(job.Mode, TPrintMode::Print);
    std::vector<std::pair<std::string, int>> lines;
    // Each text is paired with its placement, so the comparison covers where a text goes, and in
    // which order, as well as what it says.
    for (const TPrintTextLine& l : job.Lines) lines.emplace_back(l.Text, l.Placement);
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{{"验收单", 1},
                                                               {"供应商:  粮油公司", 3},
                                                               {"验货日期:  2026-03-15", 4},
                                                               {"验货员:  验货员甲", 5},
                                                               {"{#页码:第n页/共m页}", 10}}));
    EXPECT_NE(job.Lines[0].Style, 0);  // bold
    // The order lines are printed with their texts.
    bool rice = false;
    for (int r = 0; r < job.Cells.RowCount(); ++r)
        for (int c = 0; c < job.Cells.ColCount(); ++c) rice = rice || job.Cells.CellText(c, r) == "大米";
    EXPECT_TRUE(rice);
    EXPECT_TRUE(f.ActForwardPreview.Execute());
    ASSERT_EQ(session.Printed().Jobs().size(), 2u);
    EXPECT_EQ(session.Printed().Jobs()[1].Mode, TPrintMode::Preview);
}

TEST(CheckAcceptBillText, TheAcceptedFlagAsText) {
    EXPECT_EQ(HasCheckedText(0), "否");
    EXPECT_EQ(HasCheckedText(1), "是");
    // The flag has just two texts. Another number is an error and not taken as 是, so a bad value
    // in a row does not pass as accepted.
    EXPECT_THROW(HasCheckedText(2), EQELException);
}

TEST_F(CheckAcceptBillTest, TheUnitPriceIsCalculatedBackInThePanel) {
    auto& f = Extracted();
    f.CreRealNum.UserSetValue("10");
    // The form opens while actCalcUP runs, so its entries are registered first. Key 13 is Enter,
    // pressed in the quantity field after all three values are set.
    user.ExpectModalForm("单价反算", [](TForm& d) {
        d.SetValue("edtTotalPrice", "60");
        d.SetValue("edtNumZP", "2");
        d.SetValue("edtNum", "10");
        d.PressKey("edtNum", 13);
        d.Execute("btnOK");
    });
    EXPECT_TRUE(f.actCalcUP.Execute());
    user.Verify();
    // The price is worked back from the money: 60 for 10 received plus 2 as gifts is 60 / 12 = 5.
    // All four values must reach the line, not the price alone.
    EXPECT_DOUBLE_EQ(Work(f, shbMoney), 60);
    EXPECT_DOUBLE_EQ(Work(f, shbGiftQty), 2);
    EXPECT_DOUBLE_EQ(Work(f, shbTotalQty), 12);
    EXPECT_DOUBLE_EQ(Work(f, shbPrice), 5);
    EXPECT_EQ(f.CreUnitPrice.Text(), f.WorkSets().FindColumnSet(shbPrice)->DisplayText());
    // A further gift counts from the gift the dialog set.
    f.CrePresentNum.UserSetValue("3");
    EXPECT_DOUBLE_EQ(Work(f, shbTotalQty), 13);
}

}  // namespace test_CheckAcceptBill
