// The urgent order against a fake purchasing service: requisitions offered
// by runs of their lines, the lines of the chosen one kept, the per-line
// checks in their order, one order number for every line, and every line
// kept on the screen when the save fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frame_JJDDD.h"
#include "K8JXC_Job_UrgentProcess.h"
#include "K8JXC_Util_CGUICommon.h"
#include "cgpicker.h"
#include "platform/analysis/printscheme.h"
#include "platform/core/datetime.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/urgent_tables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_UrgentOrder {

using namespace platform;
using namespace platform::urgent_tables;
using namespace purchase_client;
using purchase_jobs::TUrgentOrderJob;

// Answers urgent order numbers JD0001, JD0002, ...; blank when told.
class TOrderCodes : public TQELFilterParticipant {
public:
    // Counts the numbers handed out so far. A blank answer does not advance it, so after JD0001
    // and any blank answers the next number is JD0002.
    int Given = 0;
    bool Blank = false;
    // Registration lasts exactly as long as the object, so number requests are not routed to a
    // filter that has gone.
    TOrderCodes() { RegisterObjFilter(); }
    ~TOrderCodes() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& definer) override {
        definer.Define<TCGGetNewBillCodeFilterAtom>([this](TQELFilterEvent& e, TCGGetNewBillCodeFilterAtom& a) {
            // A request in another mode, for another bill kind or for another column is left
            // without setting Handled, so this filter does not claim it.
            if (e.Mode != 1 || a.BillKind != 5 || a.CodeColumnID != jjbOrderCode) return;
            a.NewCode = Blank ? "" : "JD000" + std::to_string(++Given);
            // Set for the blank answer too: blank is then the answer given, which lets a test
            // reach the check for a missing order number.
            e.Handled = true;
        });
    }
};

// One line of the fake service's answer. The rwid goes into column 1, the ID the tests compare;
// limit is the line's maximum money, which the selection dialog adds up over a run.
struct TLine {
    int rwid;
    const char* sq;
    const char* name;
    double qty, limit;
};

class UrgentOrderTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // The session comes from the TradeFixture base, which is built before the members, so the
    // reference can be bound here.
    UrgentOrderTest() : service(session.Service(0x12010000)) {
        db->Execute("insert into JC_GYS (RwID, StdCode, StdName, Level) values (7, '07', '粮油公司', 1)");
        // Duty separates the buyers: 21 alone has 405, so a filtered picker offers one person and
        // an unfiltered one three.
        db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (21, '21', '采购员甲', 1, 405), "
                    "(22, '22', '采购员乙', 1, 505), (23, '23', '验货员丙', 1, 406)");
        // JJ1 in two runs: its third line comes after JJ2's.
        answer = {{1, "JJ1", "大米", 10, 100}, {2, "JJ1", "牛奶", 4, 50}, {3, "JJ2", "面粉", 2, 30},
                  {4, "JJ1", "白糖", 1, 20}};
        // The handler reads answer when the job arrives, and returns the lines of both
        // requisitions each time. Narrowing them to the chosen one is therefore the work of the
        // screen, not of the service.
        service.Answer<TUrgentOrderJob>(purchase_jobs::jm_uo_LoadApprovedBill, [this](TUrgentOrderJob& job) {
            for (const TLine& l : answer) {
                auto& line = TableLabelByID(tbl_JXC_JJSQDB).CreateEmptyCacheItem(job);
                line.FieldByColumnID(1).SetAsInteger(l.rwid);
                line.FieldByColumnID(jjbSQCode).SetAsString(l.sq);
                line.FieldByColumnID(jjbWPCode).SetAsString("01" + std::to_string(l.rwid));
                line.FieldByColumnID(jjbWPName).SetAsString(l.name);
                line.FieldByColumnID(jjbQty).SetAsFloat(l.qty);
                line.FieldByColumnID(jjbMaxMoney).SetAsFloat(l.limit);
                // Lines arrive in state 3 and a line accepted for the order is set to 5, so the
                // state shows how far a save got.
                line.FieldByColumnID(jjbPipeState).SetAsInteger(3);
            }
        });
        // An empty handler lets the save succeed without changing the job; the tests then read the
        // job that was sent.
        service.Answer<TUrgentOrderJob>(purchase_jobs::jm_uo_SaveOrder, [](TUrgentOrderJob&) {});
    }
    // Runs before the members and bases are destroyed, so the screens close while the session, the
    // service and the number filter still exist.
    ~UrgentOrderTest() override { GetFrameMgr().CloseAll(); }

    // Opening draws an order number from codes, so a test that opens the screen repeatedly gets a
    // different number each time.
    TK8JXC_Frame_JJDD& Open() {
        auto* f = dynamic_cast<TK8JXC_Frame_JJDD*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x1202002D));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Extracts the requisition of dialog row `row`; the dialog's rows as
    // "code limit" are kept in offered.
    void Extract(TK8JXC_Frame_JJDD& f, int row) {
        // Must be set up before the action runs, because the dialog is modal: the callback works
        // it from inside Execute, and Execute returns after ActOK.
        user.ExpectModalFrame(trade_common_client::TFrmGLBillSelection::K8ClassID, [this, row](TQELClientBaseFrame& d) {
            auto& dialog = dynamic_cast<trade_common_client::TFrmGLBillSelection&>(d);
            offered.clear();
            for (int i = 0; i < dialog.Rows().Count(); ++i) {
                // Rows() is a const collection while ItemAs is used on a non-const one; the cast
                // serves reading alone.
                auto& r = const_cast<TQELCollection&>(dialog.Rows()).ItemAs<TK8CacheItem>(i);
                offered.push_back(r.FieldByColumnID(jjbSQCode).AsString() + " " +
                                  FloatToStr(r.FieldByColumnID(jjbMaxMoney).AsFloat()));
            }
            // The text is "column,row" and rows count from 1 below the header, so row 3 is
            // offered[2].
            d.Select("GvDetail", "1," + std::to_string(row));
            d.Execute("ActOK");
        });
        EXPECT_TRUE(f.GetAction.Execute());
        user.Verify();
    }
    std::vector<int32_t> ShownIDs(TK8JXC_Frame_JJDD& f) {
        std::vector<int32_t> ids;
        for (int i = 0; i < f.Lines().Count(); ++i) ids.push_back(f.Lines().ItemAs<TK8CacheItem>(i).FieldByColumnID(1).AsInteger());
        return ids;
    }
    // Lines count from 0 and grid rows from 1, so line i stands in row i + 1. Writing a field
    // through this reference goes past the grid and its edit checks.
    TK8CacheItem& Line(TK8JXC_Frame_JJDD& f, int i) { return f.Lines().ItemAs<TK8CacheItem>(i); }
    // Gives line i a supplier, a buyer and a price as a person would.
    void Complete(TK8JXC_Frame_JJDD& f, int i, double price) {
        // Has to be alive while the two lookups run, since it answers the pickers they open.
        cgtest::TRecordingPicker picker;
        // The lookups take no line argument; they work on the focused row, so the focus has to be
        // moved first.
        f.K8GridView.FocusCell(jdGYS, i + 1);
        f.LookupSupplier();
        f.K8GridView.FocusCell(jdCGY, i + 1);
        f.LookupBuyer();
        f.K8GridView.FocusCell(jdPrice, i + 1);
        // Typed through the grid rather than set on the row, so that the line's money is worked
        // out as well.
        f.K8GridView.UserEditCell(jdPrice, i + 1, FloatToStr(price));
    }

    TFakeService& service;
    TOrderCodes codes;
    // What the service returns for approved lines; filled by the constructor and read at every
    // load.
    std::vector<TLine> answer;
    // Rows of the latest selection dialog, overwritten by the next Extract.
    std::vector<std::string> offered;
};

TEST_F(UrgentOrderTest, OpeningTakesAnOrderNumberTheMakerAndTodaysDate) {
    auto& f = Open();
    EXPECT_EQ(f.edtStdCode.Text(), "JD0001");
    EXPECT_EQ(f.edtZDR.Text(), "admin");
    EXPECT_TRUE(f.edtZDR.ReadOnly);
    EXPECT_DOUBLE_EQ(f.dtpZDRQ.Date(), Date());
    EXPECT_EQ(f.K8GridView.Cells(jdGYS, 0), "供应商");
    EXPECT_EQ(f.K8GridView.Cells(jdCGY, 0), "采购员");
    EXPECT_EQ(f.LayoutKey(), "JXCCG紧急采购订单通知");
    EXPECT_FALSE(f.GetCanMutilSelect());
    EXPECT_EQ(f.GetDataTableID(), 0x10F10u);
}

TEST_F(UrgentOrderTest, RequisitionsAreOfferedByRunsAndTheChosenOnesLinesAreKept) {
    auto& f = Open();
    // Rows 1 and 2 are JJ1 and total 100 + 50 = 150, row 3 is JJ2 with 30, row 4 is JJ1 again with
    // 20. The third dialog row is thus the run of 20.
    Extract(f, 3);  // the second run of JJ1
    // A requisition whose lines are not consecutive comes twice, each row
    // with its own run's total.
    EXPECT_EQ(offered, (std::vector<std::string>{"JJ1 150", "JJ2 30", "JJ1 20"}));
    EXPECT_EQ(ShownIDs(f), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(f.K8GridView.Cells(jdWPName, 3), "白糖");
    EXPECT_EQ(f.K8GridView.RowCount(), 5);  // header, three lines, the working row
    EXPECT_EQ(f.K8GridView.Row(), 1);
    Extract(f, 2);
    // A new extraction replaces the lines on the screen instead of adding to them.
    EXPECT_EQ(ShownIDs(f), (std::vector<int32_t>{3}));
    // Cancelling the dialog drops the lines.
    user.ExpectModalFrame(trade_common_client::TFrmGLBillSelection::K8ClassID,
                          [](TQELClientBaseFrame& d) { d.Execute("ActCancel"); });
    f.GetAction.Execute();
    user.Verify();
    EXPECT_TRUE(f.Lines().IsEmpty());
}

TEST_F(UrgentOrderTest, PriceGivesTheMoneyAndTextIsRefused) {
    auto& f = Open();
    Extract(f, 1);
    f.K8GridView.FocusCell(jdPrice, 1);
    f.K8GridView.UserEditCell(jdPrice, 1, "2.5");
    // Quantity 10 times price 2.5.
    EXPECT_DOUBLE_EQ(Line(f, 0).FieldByColumnID(jjbMoney).AsFloat(), 25);
    EXPECT_EQ(f.K8GridView.Cells(jdMoney, 1), "25");
    // Text, a negative number, the first value above the 32-bit signed range and seven decimals.
    // After a refusal both the cell and the stored price must still be 2.5.
    for (const char* bad : {"abc", "-1", "2147483648", "1.1234567"}) {
        SCOPED_TRACE(bad);
        f.K8GridView.UserEditCell(jdPrice, 1, bad);
        EXPECT_EQ(f.K8GridView.Cells(jdPrice, 1), "2.5");
        EXPECT_DOUBLE_EQ(Line(f, 0).FieldByColumnID(jjbPrice).AsFloat(), 2.5);
    }
    f.K8GridView.UserEditCell(jdPrice, 1, "0.123456");  // six decimals are taken
    EXPECT_DOUBLE_EQ(Line(f, 0).FieldByColumnID(jjbPrice).AsFloat(), 0.123456);
    // Suppliers and buyers are not typed.
    f.K8GridView.UserEditCell(jdGYS, 1, "粮油公司");
    // The typed text is exactly the name of supplier 7, yet the ID stays 0: a supplier gets in
    // through the lookup.
    EXPECT_EQ(Line(f, 0).FieldByColumnID(jjbGYS).AsInteger(), 0);
}

TEST_F(UrgentOrderTest, BuyerPickerOffersDuty405UnlessCtrlWasHeld) {
    auto& f = Open();
    Extract(f, 1);
    cgtest::TRecordingPicker picker;
    // Grid row 2 is the second line, read below as Line(f, 1).
    f.K8GridView.FocusCell(jdCGY, 2);
    f.LookupBuyer();
    EXPECT_EQ(picker.Offered, (std::vector<int32_t>{21}));
    EXPECT_EQ(Line(f, 1).FieldByColumnID(jjbCGYName).AsString(), "采购员甲");
    EXPECT_EQ(f.K8GridView.Cells(jdCGY, 2), "采购员甲");
    // Holds for one lookup: the picker then offers all three buyers, and the flag is down again
    // afterwards.
    f.CtrlDown = true;
    f.LookupBuyer();
    EXPECT_EQ(picker.Offered.size(), 3u);
    EXPECT_FALSE(f.CtrlDown);
    f.K8GridView.FocusCell(jdGYS, 2);
    f.LookupSupplier();
    EXPECT_EQ(Line(f, 1).FieldByColumnID(jjbGYS).AsInteger(), 7);
    EXPECT_EQ(f.K8GridView.Cells(jdGYS, 2), "粮油公司");
}

// Each case fails one check on the second line (the first line complete):
// the message names the first check that line fails.
TEST_F(UrgentOrderTest, PerLineChecksInOrderStopTheSaveAtTheFirstFailingLine) {
    // The three flags say which fields of the second line get filled; message is the warning
    // expected for what remains missing.
    struct Case {
        const char* what;
        bool supplier, buyer, price;
        const char* message;
    };
    // The order is supplier, buyer, price. With supplier and price both missing the supplier is
    // named, and with buyer and price missing the buyer.
    const Case cases[] = {
        {"nothing", false, false, false, "请为牛奶选择供应商。"},
        {"no supplier", false, true, true, "请为牛奶选择供应商。"},
        {"no supplier, no price", false, true, false, "请为牛奶选择供应商。"},
        {"no buyer", true, false, true, "请为牛奶选择采购员。"},
        {"no buyer, no price", true, false, false, "请为牛奶选择采购员。"},
        {"no price", true, true, false, "请为牛奶输入单价。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& f = Open();
        Extract(f, 1);
        // The lines on either side are complete, so the second line alone can stop the save.
        Complete(f, 0, 5);
        Complete(f, 2, 2);  // the line after the failing one is complete too
        auto& line = Line(f, 1);
        // The IDs are set straight on the row without names. That is enough for the checks: with
        // supplier 7 and buyer 21 set this way the message moves on to the price.
        if (c.supplier) line.FieldByColumnID(jjbGYS).SetAsInteger(7);
        if (c.buyer) line.FieldByColumnID(jjbCGY).SetAsInteger(21);
        if (c.price) line.FieldByColumnID(jjbPrice).SetAsFloat(3);
        // Question and warning are expected in this order; the checks begin after the yes.
        user.ExpectAsk("请确认是否要保存通知结果？", true).ExpectWarning(c.message);
        f.SaveAction.Execute();
        user.Verify();
        EXPECT_TRUE(service.Sent<TUrgentOrderJob>(purchase_jobs::jm_uo_SaveOrder).empty());
        EXPECT_EQ(f.Lines().Count(), 3);
        // The line before already carries the order in memory; the one after does not.
        EXPECT_EQ(Line(f, 0).FieldByColumnID(jjbOrderCode).AsString(), f.edtStdCode.Text());
        // Checking and stamping happen in one pass over the lines. The first line is already in
        // state 5 when the second fails, the third is still in state 3, and nothing has been sent.
        EXPECT_EQ(Line(f, 0).FieldByColumnID(jjbPipeState).AsInteger(), 5);
        EXPECT_EQ(Line(f, 2).FieldByColumnID(jjbOrderCode).AsString(), "");
        EXPECT_EQ(Line(f, 2).FieldByColumnID(jjbPipeState).AsInteger(), 3);
        // The count is of the lines on the screen, so it includes the first one although that is
        // already stamped.
        user.ExpectAsk("有3个物品没有通知，请确认是否关闭订单通知？", true);
        bool canClose = true;
        f.FrameCloseQuery(canClose);
        EXPECT_TRUE(canClose);
        user.Verify();
        // Ends this case's screen, so the next case starts on a new one with freshly loaded lines.
        GetFrameMgr().CloseAll();
    }
}

TEST_F(UrgentOrderTest, TheLinesAreCheckedOneAfterTheOther) {
    // The first line lacks only its price, the second everything: the
    // first line's price is reported, not the second's supplier.
    auto& f = Open();
    Extract(f, 1);
    Complete(f, 0, 5);
    // Zero counts as no price. The supplier and buyer picked by Complete stay, leaving the price
    // as the one gap.
    Line(f, 0).FieldByColumnID(jjbPrice).SetAsFloat(0);
    user.ExpectAsk("请确认是否要保存通知结果？", true).ExpectWarning("请为大米输入单价。");
    f.SaveAction.Execute();
    user.Verify();
    // Asked directly, the second line has a fault of its own, so the warning above really depends
    // on the order of the lines.
    EXPECT_EQ(UrgentOrderLineFault(Line(f, 1)), "请为牛奶选择供应商。");
    EXPECT_EQ(Line(f, 0).FieldByColumnID(jjbOrderCode).AsString(), "");
}

TEST_F(UrgentOrderTest, HeadChecksComeBeforeTheLines) {
    auto& f = Open();
    user.ExpectAsk("请确认是否要保存通知结果？", false);
    f.SaveAction.Execute();  // no: nothing checked
    user.ExpectAsk("请确认是否要保存通知结果？", true).ExpectWarning("没有需要通知的订单数据。");
    f.SaveAction.Execute();
    user.Verify();
    Extract(f, 1);
    // An empty order number takes a new one; still empty, it is asked for.
    f.edtStdCode.SetText("");
    // With blank answers the replacement number is empty as well, and the save must stop and ask
    // for one.
    codes.Blank = true;
    user.ExpectAsk("请确认是否要保存通知结果？", true).ExpectWarning("请输入订单号。");
    f.SaveAction.Execute();
    user.Verify();
    codes.Blank = false;
    // A maker consisting of a space counts as missing.
    f.edtZDR.SetText(" ");
    user.ExpectAsk("请确认是否要保存通知结果？", true).ExpectWarning("请输入制单人。");
    f.SaveAction.Execute();
    user.Verify();
    // The empty number was replaced before the maker was checked, and it stays although that save
    // was stopped. Opening took JD0001 and the blank answers did not count, hence JD0002.
    EXPECT_EQ(f.edtStdCode.Text(), "JD0002");
    EXPECT_EQ(Line(f, 0).FieldByColumnID(jjbOrderCode).AsString(), "");  // no line was checked
    EXPECT_TRUE(service.Sent<TUrgentOrderJob>(purchase_jobs::jm_uo_SaveOrder).empty());
}

TEST_F(UrgentOrderTest, EveryLineGoesUnderOneOrderNumberThenANewNumberIsTaken) {
    auto& f = Open();
    Extract(f, 1);
    // Prices 1.5, 2.5 and 3.5 differ, so a mix-up between the lines would show.
    for (int i = 0; i < 3; ++i) Complete(f, i, 1.5 + i);
    // A date set by hand proves that the order date is taken from the field and not from the
    // clock.
    f.dtpZDRQ.SetDate(EncodeDate(2026, 3, 15));
    user.ExpectAsk("请确认是否要保存通知结果？", true);
    f.SaveAction.Execute();
    user.Verify();
    const auto& sent = service.LastSent<TUrgentOrderJob>(purchase_jobs::jm_uo_SaveOrder);
    // An ASSERT, because the loop below indexes three items.
    ASSERT_EQ(sent.Count(), 3);
    const int32_t ids[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto& line = const_cast<TUrgentOrderJob&>(sent).ItemAs<TK8CacheItem>(i);
        EXPECT_EQ(line.FieldByColumnID(1).AsInteger(), ids[i]);
        EXPECT_EQ(line.FieldByColumnID(jjbOrderCode).AsString(), "JD0001");
        EXPECT_EQ(line.FieldByColumnID(jjbOrderMaker).AsString(), "admin");
        EXPECT_DOUBLE_EQ(line.FieldByColumnID(jjbOrderDate).AsFloat(), EncodeDate(2026, 3, 15));
        EXPECT_EQ(line.FieldByColumnID(jjbPipeState).AsInteger(), 5);
        EXPECT_EQ(line.FieldByColumnID(jjbGYS).AsInteger(), 7);
        EXPECT_EQ(line.FieldByColumnID(jjbCGY).AsInteger(), 21);
        EXPECT_DOUBLE_EQ(line.FieldByColumnID(jjbPrice).AsFloat(), 1.5 + i);
    }
    // Quantity 10 at price 1.5.
    EXPECT_DOUBLE_EQ(const_cast<TUrgentOrderJob&>(sent).ItemAs<TK8CacheItem>(0).FieldByColumnID(jjbMoney).AsFloat(), 15);
    EXPECT_TRUE(f.Lines().IsEmpty());
    // The number is spent once the save succeeds, and the emptied screen takes the next one.
    EXPECT_EQ(f.edtStdCode.Text(), "JD0002");
    bool canClose = true;
    f.FrameCloseQuery(canClose);  // nothing left: no question
    EXPECT_TRUE(canClose);
}

TEST_F(UrgentOrderTest, AFailingSaveLeavesEveryLineOnTheScreen) {
    auto& f = Open();
    Extract(f, 1);
    for (int i = 0; i < 3; ++i) Complete(f, i, 2);
    // Takes the place of the successful answer set up by the constructor.
    service.Fail<TUrgentOrderJob>(purchase_jobs::jm_uo_SaveOrder, "订单保存失败。");
    user.ExpectAsk("请确认是否要保存通知结果？", true);
    try {
        f.SaveAction.Execute();
        // Reached when Execute returns without throwing. It records the failure and lets the
        // remaining checks run.
        ADD_FAILURE() << "saved";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "订单保存失败。");
    }
    user.Verify();
    EXPECT_EQ(ShownIDs(f), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(f.K8GridView.Cells(jdWPName, 2), "牛奶");
    EXPECT_EQ(f.edtStdCode.Text(), "JD0001");  // the number is kept for the retry
    user.ExpectAsk("有3个物品没有通知，请确认是否关闭订单通知？", false);
    // Starts as true, so a false afterwards can come from the refused question alone.
    bool canClose = true;
    f.FrameCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    user.Verify();
}

TEST_F(UrgentOrderTest, PrintCarriesTheTitleNumberDateAndMaker) {
    // Declared before the screen opens and alive until after the print action has run.
    TPrintInfoService printInfo;  // the print schemes of the screen
    auto& f = Open();
    Extract(f, 2);
    f.dtpZDRQ.SetDate(EncodeDate(2026, 3, 15));
    f.PrintAction.Execute();
    ASSERT_EQ(session.Printed().Jobs().size(), 1u);
    const TPrintJob& job = session.Printed().Jobs()[0];
    // Text and placement are compared as one whole list, so an extra, missing or reordered heading
    // line fails too.
    std::vector<std::pair<std::string, int>> lines;
    for (const TPrintTextLine& l : job.Lines) lines.emplace_back(l.Text, l.Placement);
    const std::vector<std::pair<std::string, int>> want = {{"紧急采购订单通知", 1},
                                                           {"订单号  JD0001", 3},
                                                           {"制单日期  " + DateToStr(EncodeDate(2026, 3, 15)), 5},
                                                           {"制单人  admin", 6},
                                                           {"{#页码:第n页/共m页}", 10}};
    EXPECT_EQ(lines, want);
}

}  // namespace test_UrgentOrder
