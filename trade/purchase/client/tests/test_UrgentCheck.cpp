// Urgent acceptance: an urgent order extracted through the selection
// dialog, the received and gift rules of the panel, the checks of a record
// in their order, the money limit question, and the save that sends the
// lines, their acceptance rows, the payables document and the budget
// booking in one request.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frame_CheckAcceptBill.h"
#include "K8JXC_Frame_CheckPrint.h"
#include "K8JXC_Frame_UrgentCheck.h"
#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Job_UrgentProcess.h"
#include "K8JXC_Util_CGUICommon.h"
#include "K8JXC_Util_SHBase.h"
#include "cgbudgetrecorder.h"
#include "cgpicker.h"
#include "platform/analysis/printscheme.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/jobs/urgent_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "tradefixture.h"

namespace test_UrgentCheck {

using namespace platform;
using namespace platform::urgent_tables;
using namespace platform::acceptance_tables;
using namespace purchase_client;
using purchase_jobs::TCG2YFDataJob;
using purchase_jobs::TUrgentCheckJob;

// Answers new check bill codes JJYS0001, JJYS0002, ...
class TBillCodes : public TQELFilterParticipant {
public:
    // Counts the codes handed out. Each test has its own fixture and so starts at JJYS0001; a
    // second code within a test shows as JJYS0002.
    int Given = 0;
    // Registration is tied to the lifetime of the object: requests for codes are answered from
    // here until the destructor takes it out again.
    TBillCodes() { RegisterObjFilter(); }
    ~TBillCodes() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& definer) override {
        definer.Define<TCGGetNewBillCodeFilterAtom>([this](TQELFilterEvent& e, TCGGetNewBillCodeFilterAtom& a) {
            // Other modes, bill kinds and code columns are passed over unhandled. A screen asking
            // with the wrong kind or column therefore gets no JJYS code from here.
            if (e.Mode != 1 || a.BillKind != 3 || a.CodeColumnID != jjbCheckCode) return;
            a.NewCode = "JJYS000" + std::to_string(++Given);
            e.Handled = true;
        });
    }
};

// An order line as the fake service knows it. {101, "JD01", 12, 1, 10, 100, 3} reads as id 101 of
// order JD01, goods 12, quantity 1 at price 10, money limit 100, department 3. The initialisers
// depend on this order of the fields.
struct TUrgentLine {
    int rwid;
    const char* order;
    int goods;
    double qty, price, limit;
    int dept;
};

// The fixture plays the server for the acceptance screen: it serves the lines in source, accepts
// the parts of a save and hands out bill codes. Tests usually set source first, extract an order
// through the dialog, edit the working row and then look at the lines or at what was sent.
class UrgentCheckTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    UrgentCheckTest() : service(session.Service(0x12010000)) {
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (3, '03', '厨房', 1), (4, '04', '餐厅', 1)");
        // Store 6 belongs to department 3 through BMID, while store 5 belongs to no department.
        // Department 4 has no store of its own, and the "department store" case below needs it to
        // stay that way.
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, BMID, StoreKind) values "
                    "(5, '05', '主仓库', 1, 0, 0), (6, '06', '厨房实地库', 1, 3, 1)");
        // JD01's lines are split by a line of JD02: the dialog offers JD01 twice.
        source = {{101, "JD01", 12, 1, 10, 100, 3}, {102, "JD01", 10, 2, 10, 100, 3}, {201, "JD02", 11, 5, 2, 100, 4},
                  {103, "JD01", 11, 3, 10, 100, 4}, {104, "JD01", 13, 1, 10, 100, 4}};
        // The lambda reads source when the request arrives, not when it is registered, so a test
        // may replace the lines at any time before extracting.
        service.Answer<TUrgentCheckJob>(purchase_jobs::jm_uc_LoadAllOrder, [this](TUrgentCheckJob& job) {
            for (const TUrgentLine& s : source) {
                auto& line = TableLabelByID(tbl_JXC_JJSQDB).CreateEmptyCacheItem(job);
                line.FieldByColumnID(1).SetAsInteger(s.rwid);
                line.FieldByColumnID(jjbOrderCode).SetAsString(s.order);
                line.FieldByColumnID(jjbWP).SetAsInteger(s.goods);
                line.FieldByColumnID(jjbWPCode).SetAsString("01" + std::to_string(s.goods));
                line.FieldByColumnID(jjbWPName).SetAsString("物品" + std::to_string(s.goods));
                line.FieldByColumnID(jjbUnitName).SetAsString("箱");
                line.FieldByColumnID(jjbDW).SetAsInteger(2);
                line.FieldByColumnID(jjbQty).SetAsFloat(s.qty);
                line.FieldByColumnID(jjbPrice).SetAsFloat(s.price);
                // Money and limit are both for the whole line, not per unit: 2 at 10 makes 20, to
                // be held against 100.
                line.FieldByColumnID(jjbMoney).SetAsFloat(s.qty * s.price);
                line.FieldByColumnID(jjbMaxMoney).SetAsFloat(s.limit);
                line.FieldByColumnID(jjbDept).SetAsInteger(s.dept);
                line.FieldByColumnID(jjbDeptName).SetAsString(s.dept == 3 ? "厨房" : "餐厅");
                line.FieldByColumnID(jjbGYS).SetAsInteger(7);
                line.FieldByColumnID(jjbGYSName).SetAsString("粮油公司");
                line.FieldByColumnID(jjbGYSText).SetAsString("粮油公司");
                line.FieldByColumnID(jjbCGY).SetAsInteger(22);
                line.FieldByColumnID(jjbCGYName).SetAsString("采购员乙");
                line.FieldByColumnID(jjbSQDate).SetAsFloat(EncodeDate(2026, 3, 2));
                // Lines arrive in state 5 and go out in state 6 when saved, which lets the tests
                // tell a saved line from an untouched one.
                line.FieldByColumnID(jjbPipeState).SetAsInteger(5);
            }
        });
        // The parts of a save are answered separately, so a test can make one of them fail and
        // leave the others as they are.
        service.Answer<TUrgentCheckJob>(purchase_jobs::jm_uc_SaveCheckedBill, [](TUrgentCheckJob&) {});
        service.Answer<TUrgentCheckJob>(purchase_jobs::jm_uc_RewriteCheckBill, [](TUrgentCheckJob&) {});
        service.Answer<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData, [](TCG2YFDataJob&) {});
    }
    // Frames close in the destructor's body, before the members are destroyed, so codes is still
    // registered while they close.
    ~UrgentCheckTest() override { GetFrameMgr().CloseAll(); }

    TFrmUrgentCheck& Open() {
        auto* f = dynamic_cast<TFrmUrgentCheck*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x1202002A));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Opened with checker 21; the dialog's row is chosen.
    TFrmUrgentCheck& Extracted(int row = 1) {
        auto& f = Open();
        // The checker is entered before extracting because a record without one is refused by the
        // first check.
        f.Title().FieldByColumnID(jjbYHY).SetAsInteger(21);
        f.Title().FieldByColumnID(jjbYHYName).SetAsString("验货员甲");
        // The handler runs while the modal dialog is open, so it has to be arranged before the
        // action that opens it.
        user.ExpectModalFrame(trade_common_client::TFrmGLBillSelection::K8ClassID, [row](TQELClientBaseFrame& d) {
            d.Select("GvDetail", "1," + std::to_string(row));
            d.Execute("ActOK");
        });
        f.ActGetData.Execute();
        // Verified here so that a dialog that did not open shows up at this point, before the test
        // arranges questions of its own.
        user.Verify();
        return f;
    }
    // Reads the working row, the copy being edited. Line(i), used by LineInt, is the record in the
    // list, and the two differ until a confirmation writes the copy back.
    double Work(TFrmUrgentCheck& f, int16_t column) { return f.WorkRow().FieldByColumnID(column).AsFloat(); }
    int32_t LineInt(TFrmUrgentCheck& f, int i, int16_t column) { return f.Line(i)->FieldByColumnID(column).AsInteger(); }
    // The recorded requests are const, but the tests read their fields through a non-const item.
    // Nothing is written through the result.
    static TK8CacheItem& Sent(const TQELCollection& c, int i) {
        return const_cast<TK8CacheItem&>(static_cast<const TK8CacheItem&>(*c.Items(i)));
    }
    // Received quantity typed into the panel, then confirmed.
    void Accept(TFrmUrgentCheck& f, const std::string& received) {
        // Entered as a user would, so the total and the money are worked out again. Setting the
        // field of the working row directly does not do that.
        f.CreRealNum.UserSetValue(received);
        // A record without a purchase type is refused, so one is chosen before confirming.
        f.RBOneTime.SetChecked(true);
        f.ActConfirm.Execute();
    }

    TFakeService& service;
    TBillCodes codes;
    // The lines the service will answer with. A change made after the extraction has no effect on
    // the lines already on the screen.
    std::vector<TUrgentLine> source;
};

TEST_F(UrgentCheckTest, TheDialogOffersAnOrderPerRunAndKeepsTheChosenOrderSortedByGoods) {
    auto& f = Open();
    EXPECT_EQ(f.EdtInputMan.Text(), "admin");
    EXPECT_EQ(f.DpeCheckDate.Date(), EncodeDate(2026, 3, 15));
    // Before an order is extracted there is nothing to confirm or to save.
    EXPECT_FALSE(f.ActConfirm.Enabled());
    EXPECT_FALSE(f.ActSave.Enabled());
    f.Title().FieldByColumnID(jjbYHY).SetAsInteger(21);
    user.ExpectModalFrame(trade_common_client::TFrmGLBillSelection::K8ClassID, [](TQELClientBaseFrame& frame) {
        auto& d = dynamic_cast<trade_common_client::TFrmGLBillSelection&>(frame);
        ASSERT_EQ(d.Rows().Count(), 3);  // JD01, JD02, JD01 again
        // Each run is summed by itself: 1 x 10 + 2 x 10 = 30 for the first, 5 x 2 = 10 for JD02,
        // and 3 x 10 + 1 x 10 = 40 for the second run of JD01.
        const double money[] = {30, 10, 40};
        const char* orders[] = {"JD01", "JD02", "JD01"};
        for (int i = 0; i < 3; ++i) {
            auto& row = static_cast<TK8CacheItem&>(*d.Rows().Items(i));
            EXPECT_EQ(row.FieldByColumnID(jjbOrderCode).AsString(), orders[i]);
            EXPECT_DOUBLE_EQ(row.FieldByColumnID(jjbMoney).AsFloat(), money[i]);
        }
        // Only the first run is chosen, yet the lines of the other JD01 run must come too, since
        // the order is taken by its code.
        d.Select("GvDetail", "1,1");
        d.Execute("ActOK");
    });
    f.ActGetData.Execute();
    user.Verify();
    // A single load serves both the dialog and the lines kept afterwards.
    EXPECT_EQ(service.Calls<TUrgentCheckJob>(purchase_jobs::jm_uc_LoadAllOrder), 1);
    // Every line of JD01, by goods.
    ASSERT_EQ(f.Lines().Count(), 4);
    std::vector<int32_t> goods;
    for (int i = 0; i < 4; ++i) goods.push_back(LineInt(f, i, jjbWP));
    // The service sent JD01 as goods 12, 10, 11, 13, so this order can only come from sorting.
    EXPECT_EQ(goods, (std::vector<int32_t>{10, 11, 12, 13}));
    EXPECT_EQ(f.EdtBillCode.Text(), "JJYS0001");
    EXPECT_EQ(f.GvOrderDetail.Cells(ucWP, 1), "物品10");
    EXPECT_EQ(f.GvOrderDetail.Cells(ucChecked, 1), "否");
    // Row 1 is goods 10 after the sort, the line ordered with quantity 2.
    EXPECT_EQ(f.GvOrderDetail.Cells(ucOrderQty, 1), "2");
    EXPECT_EQ(f.WorkIndex(), 0);
    EXPECT_EQ(f.BueWp.Text(), "0110");
    // The enabled state is brought up to date by Update, so it is called before the state is read.
    f.ActConfirm.Update();
    EXPECT_TRUE(f.ActConfirm.Enabled());
}

TEST_F(UrgentCheckTest, ACancelledDialogDropsTheLines) {
    auto& f = Open();
    user.ExpectModalFrame(trade_common_client::TFrmGLBillSelection::K8ClassID,
                          [](TQELClientBaseFrame& d) { d.Execute("ActCancel"); });
    f.ActGetData.Execute();
    user.Verify();
    // The lines were loaded to fill the dialog, so a cancel has to clear them again.
    EXPECT_EQ(f.Lines().Count(), 0);
    // No bill code may be used up for an order that was not chosen.
    EXPECT_EQ(f.EdtBillCode.Text(), "");
}

TEST_F(UrgentCheckTest, AGiftLowersThePriceAndKeepsTheMoney) {
    source = {{102, "JD01", 10, 8, 10, 100, 3}};
    auto& f = Extracted();
    f.CreRealNum.UserSetValue("8");
    EXPECT_DOUBLE_EQ(Work(f, jjbTotalQty), 8);
    EXPECT_DOUBLE_EQ(Work(f, jjbMoney), 80);
    // Two pieces come free on top of the eight paid for. The money stays at 80, so the price
    // becomes 80 / (8 + 2) = 8.
    f.CrePresentNum.UserSetValue("2");
    EXPECT_DOUBLE_EQ(Work(f, jjbTotalQty), 10);
    EXPECT_DOUBLE_EQ(Work(f, jjbPrice), 8);
    EXPECT_DOUBLE_EQ(Work(f, jjbMoney), 80);
    EXPECT_EQ(f.CreUnitPrice.Text(), "8");
    // Received changed again: the money follows total times the new price.
    f.CreRealNum.UserSetValue("10");
    // The gift of 2 still counts: 10 + 2 = 12 in total, and 12 x 8 = 96. The original price of 10
    // does not come back.
    EXPECT_DOUBLE_EQ(Work(f, jjbTotalQty), 12);
    EXPECT_DOUBLE_EQ(Work(f, jjbMoney), 96);
    // Values typed into the panel mark the working row as changed, and this mark is what leads to
    // the question when the row is left.
    EXPECT_TRUE(f.WorkEdited());
}

TEST_F(UrgentCheckTest, AGiftWithoutMoneyLeavesThePrice) {
    source = {{102, "JD01", 10, 8, 10, 100, 3}};
    auto& f = Extracted();
    f.CreRealNum.UserSetValue("0");
    // With nothing received the money is 0, and spreading it over the two gifts would bring the
    // price down to 0. The price of 10 is kept instead.
    f.CrePresentNum.UserSetValue("2");
    EXPECT_DOUBLE_EQ(Work(f, jjbTotalQty), 2);
    EXPECT_DOUBLE_EQ(Work(f, jjbPrice), 10);
    EXPECT_DOUBLE_EQ(Work(f, jjbMoney), 0);
}

TEST_F(UrgentCheckTest, QuantitiesThatAreNoNumbersAreRefusedAndTheRowKeepsItsValues) {
    auto& f = Extracted();
    // A valid quantity goes in first, so the refused inputs have known values to leave alone: 3
    // received, no gift, and 3 x 10 = 30.
    f.CreRealNum.UserSetValue("3");
    // Covers letters, a number written in words and a negative gift. Each is refused with an
    // exception before the row is touched.
    for (auto [edit, text] : std::vector<std::pair<TButtonEdit*, std::string>>{
             {&f.CreRealNum, "abc"}, {&f.CrePresentNum, "两个"}, {&f.CrePresentNum, "-1"}}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(edit->UserSetValue(text), EQELException);
        EXPECT_DOUBLE_EQ(Work(f, jjbRealQty), 3);
        EXPECT_DOUBLE_EQ(Work(f, jjbGiftQty), 0);
        EXPECT_DOUBLE_EQ(Work(f, jjbMoney), 30);
    }
    try {
        // The loop above only proves that something was raised; this call is for the wording of
        // the message.
        f.CreRealNum.UserSetValue("abc");
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "请输入有效的数字!");
    }
    // The comma is read as a thousands separator: the result is 1000, neither an error nor 1.
    f.CreRealNum.UserSetValue("1,000");
    EXPECT_DOUBLE_EQ(Work(f, jjbRealQty), 1000);
}

// The checks of a record, first failing one first.
TEST_F(UrgentCheckTest, TheRecordIsCheckedInItsOrder) {
    // The cases from "checker before all" to "price" also break a later rule. The message that
    // comes out therefore proves which check runs first, not just that the check exists.
    struct TCase {
        const char* name;
        std::function<void(TFrmUrgentCheck&)> arrange;
        const char* raised;  // nullptr: the check stops at a question answered no
        const char* asked;
    };
    // Writes straight into the working row, past the panel and its calculations. That way a price
    // of -1 can stand next to a money of 500.
    auto set = [](int16_t column, double v) {
        return [column, v](TFrmUrgentCheck& f) { f.WorkRow().FieldByColumnID(column).SetAsFloat(v); };
    };
    auto all = [](std::vector<std::function<void(TFrmUrgentCheck&)>> steps) {
        return [steps](TFrmUrgentCheck& f) {
            for (auto& s : steps) s(f);
        };
    };
    auto noChecker = [](TFrmUrgentCheck& f) { f.Title().FieldByColumnID(jjbYHY).SetAsInteger(0); };
    // A single space, not an empty text, so the check has to count blanks as no code.
    auto noCode = [](TFrmUrgentCheck& f) { f.EdtBillCode.SetText(" "); };
    // Received quantities other than 0 get past the question about zero, so the later checks can
    // be reached.
    auto received = set(jjbRealQty, 2);
    // The numbers sit next to their limits: 100.5 is just over the line's 100 and must be asked
    // about, and department 4 has no store for the last case to find.
    const TCase cases[] = {
        {"checker before all", all({noChecker, set(jjbRealQty, 0), noCode, set(jjbGYS, 0), set(jjbPrice, 0)}), "验货员不能为空!", nullptr},
        {"received 0 asked, no", all({set(jjbRealQty, 0), noCode}), nullptr, "实收数量为零，确认吗?"},
        {"bill code", all({received, noCode, set(jjbGYS, 0)}), "验货单号不能为空!", nullptr},
        {"supplier", all({received, set(jjbGYS, 0), set(jjbCGY, 0)}), "供应商不能为空!", nullptr},
        {"buyer", all({received, set(jjbCGY, 0), set(jjbPrice, 0)}), "采购员不能为空!", nullptr},
        {"price", all({received, set(jjbPrice, -1), set(jjbMoney, 500)}), "物品单价不能小于或等于零!", nullptr},
        {"limit asked, no", all({received, set(jjbMoney, 100.5)}), nullptr, "当前物品总金额 100.50 超过了最大限额 100.00，确定吗?"},
        {"purchase type", all({received, [](TFrmUrgentCheck& f) { f.RBOneTime.SetChecked(false); }}), "SaveCurrCheckRecord", nullptr},
        {"department store", all({received, set(jjbDept, 4), [](TFrmUrgentCheck& f) { f.RBDeptStore.SetChecked(true); }}),
         "FindRelatedDept", nullptr},
    };
    auto& f = Extracted();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one form, so everything they spoil is put back first. The checker and
        // the bill code lie outside the working row, and Assign alone would leave them as the last
        // case had them.
        f.Title().FieldByColumnID(jjbYHY).SetAsInteger(21);
        f.EdtBillCode.SetText("JJYS0001");
        f.WorkRow().Assign(*f.Line(0));
        f.RBOneTime.SetChecked(true);
        c.arrange(f);
        if (c.asked) user.ExpectAsk(c.asked, false);
        if (c.raised) {
            try {
                f.SaveCurrCheckRecord();
                ADD_FAILURE() << "passed";
            } catch (const EQELException& e) {
                EXPECT_EQ(std::string(e.what()), c.raised);
            }
        } else {
            // A question answered no ends the check with false, while a broken rule raises.
            // Callers have to handle both.
            EXPECT_FALSE(f.SaveCurrCheckRecord());
        }
        user.Verify();
        // A refused record must leave no trace: it is not marked as accepted, and the purchase
        // type to carry on stays at -1, as no record has passed yet.
        EXPECT_EQ(f.WorkRow().FieldByColumnID(jjbChecked).AsInteger(), 0);
        EXPECT_EQ(f.LastCGType(), -1);
    }
}

TEST_F(UrgentCheckTest, ARecordPassingItsChecksIsCompleted) {
    auto& f = Extracted();
    f.CreRealNum.UserSetValue("0");
    // Set after the received quantity, because typing 0 there works the money out as 0.
    f.WorkRow().FieldByColumnID(jjbMoney).SetAsFloat(100);  // equal to the limit: no question
    f.RBDeptStore.SetChecked(true);
    user.ExpectAsk("实收数量为零，确认吗?", true);
    EXPECT_TRUE(f.SaveCurrCheckRecord());
    user.Verify();
    TK8CacheItem& w = f.WorkRow();
    // From here on the values were filled in by the check itself: the type from the chosen button,
    // the store from department 3, the code, date and checker from the head of the screen.
    EXPECT_EQ(w.FieldByColumnID(jjbCGType).AsInteger(), cgtDirect);
    EXPECT_EQ(w.FieldByColumnID(jjbStore).AsInteger(), 6);  // the kitchen's store
    EXPECT_EQ(w.FieldByColumnID(jjbCheckCode).AsString(), "JJYS0001");
    EXPECT_EQ(w.FieldByColumnID(jjbCheckDate).AsFloat(), EncodeDate(2026, 3, 15));
    EXPECT_EQ(w.FieldByColumnID(jjbYHY).AsInteger(), 21);
    EXPECT_EQ(w.FieldByColumnID(jjbYHYName).AsString(), "验货员甲");
    EXPECT_EQ(w.FieldByColumnID(jjbCheckMaker).AsString(), "admin");
    EXPECT_EQ(w.FieldByColumnID(jjbYear).AsInteger(), session.Context().GetCurrYear());
    EXPECT_EQ(w.FieldByColumnID(jjbChecked).AsInteger(), 1);
    EXPECT_EQ(f.LastCGType(), cgtDirect);
}

TEST_F(UrgentCheckTest, ConfirmingMarksTheLineAndCarriesThePurchaseTypeToTheNext) {
    auto& f = Extracted();
    f.CreRealNum.UserSetValue("2");
    f.RBDeptStore.SetChecked(true);
    f.ActConfirm.Execute();
    // Confirming writes the working row back, so the mark and the store now show on the line in
    // the list as well.
    EXPECT_EQ(LineInt(f, 0, jjbChecked), 1);
    EXPECT_EQ(LineInt(f, 0, jjbStore), 6);
    EXPECT_EQ(f.GvOrderDetail.Cells(ucChecked, 1), "是");
    EXPECT_EQ(f.GvOrderDetail.Cells(ucCheckQty, 1), "2");
    // The cursor moves on by itself: index 1 of the lines is row 2 of the grid.
    EXPECT_EQ(f.WorkIndex(), 1);
    EXPECT_EQ(f.GvOrderDetail.Row(), 2);
    // The next line takes over the type of the last accepted one, so a user need not choose it
    // again for each line. The buttons have to follow the field.
    EXPECT_EQ(f.WorkRow().FieldByColumnID(jjbCGType).AsInteger(), cgtDirect);
    EXPECT_TRUE(f.RBDeptStore.Checked());
    EXPECT_FALSE(f.RBOneTime.Checked());
    // Past the last line the cursor goes back to the first.
    f.GvOrderDetail.UserSelect("1,4");
    EXPECT_EQ(f.WorkIndex(), 3);
    // This confirms index 3, the last of four lines, and the move onwards wraps round to index 0.
    Accept(f, "1");
    EXPECT_EQ(f.WorkIndex(), 0);
}

TEST_F(UrgentCheckTest, LeavingAChangedRecordAsks) {
    auto& f = Extracted();
    f.CreRealNum.UserSetValue("2");
    // Cancel means staying: the grid goes back to row 1 and the edited quantity of 2 is kept.
    user.ExpectQuery("当前验收记录已更改，是否确定", mrCancel);
    f.GvOrderDetail.UserSelect("1,2");
    user.Verify();
    EXPECT_EQ(f.GvOrderDetail.Row(), 1);
    EXPECT_DOUBLE_EQ(Work(f, jjbRealQty), 2);
    // No: the changes are dropped.
    user.ExpectQuery("当前验收记录已更改，是否确定", mrNo);
    f.GvOrderDetail.UserSelect("1,2");
    user.Verify();
    EXPECT_EQ(f.WorkIndex(), 1);
    // Edits live in the working row until they are confirmed, so dropping them leaves the line as
    // it was loaded, with nothing received.
    EXPECT_EQ(LineInt(f, 0, jjbChecked), 0);
    EXPECT_DOUBLE_EQ(f.Line(0)->FieldByColumnID(jjbRealQty).AsFloat(), 0);
    // Yes: the record is checked and kept with its line.
    f.CreRealNum.UserSetValue("3");
    // Typing 3 at price 10 gives only 30. The money is raised to 300 by hand to bring up the limit
    // question of 100.
    f.WorkRow().FieldByColumnID(jjbMoney).SetAsFloat(300);
    user.ExpectQuery("当前验收记录已更改，是否确定", mrYes);
    // Two questions follow each other: yes to keeping the record starts its checks, and these then
    // ask about the limit. No to the second one also cancels the move.
    user.ExpectAsk("当前物品总金额 300.00 超过了最大限额 100.00，确定吗?", false);
    f.GvOrderDetail.UserSelect("1,3");
    user.Verify();
    EXPECT_EQ(f.WorkIndex(), 1);  // the check failed: the cursor stays
    // The record is still marked as changed after the failed try, so the same two questions come
    // again.
    user.ExpectQuery("当前验收记录已更改，是否确定", mrYes);
    user.ExpectAsk("当前物品总金额 300.00 超过了最大限额 100.00，确定吗?", true);
    f.GvOrderDetail.UserSelect("1,3");
    user.Verify();
    EXPECT_EQ(f.WorkIndex(), 2);
    EXPECT_EQ(LineInt(f, 1, jjbChecked), 1);
    EXPECT_DOUBLE_EQ(f.Line(1)->FieldByColumnID(jjbRealQty).AsFloat(), 3);
}

// Three at 0.10 against a limit of 0.30 reaches the limit without passing it: no question.
TEST_F(UrgentCheckTest, MoneyThatReachesTheLimitInCentsIsNotAsked) {
    // In binary floating point 3 x 0.1 is slightly more than 0.3, so a bare comparison would ask.
    // Compared in cents, 30 against 30 does not pass the limit.
    source = {{102, "JD01", 10, 3, 0.1, 0.3, 3}};
    auto& f = Extracted();
    f.CreRealNum.UserSetValue("3");
    f.RBOneTime.SetChecked(true);
    f.ActConfirm.Execute();
    user.Verify();
    EXPECT_EQ(LineInt(f, 0, jjbChecked), 1);
}

TEST_F(UrgentCheckTest, OverTheLimitAnsweredNoNothingIsAcceptedOrSent) {
    // Eight at 10 make 80 against a limit of 50, so the confirmation has to ask.
    source = {{102, "JD01", 10, 8, 10, 50, 3}};
    auto& f = Extracted();
    f.CreRealNum.UserSetValue("8");
    f.RBOneTime.SetChecked(true);
    user.ExpectAsk("当前物品总金额 80.00 超过了最大限额 50.00，确定吗?", false);
    // The answer no is no error: the action returns quietly and the line remains unaccepted.
    f.ActConfirm.Execute();
    user.Verify();
    EXPECT_EQ(LineInt(f, 0, jjbChecked), 0);
    EXPECT_EQ(f.GvOrderDetail.Cells(ucChecked, 1), "否");
    // Saving first asks about the lines still open and then refuses, because not one line is
    // accepted. Yes to the question does not get round that rule.
    user.ExpectAsk("还有物品未验收，确认要保存吗?", true);
    try {
        f.ActSave.Execute();
        ADD_FAILURE() << "saved";
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "请至少确认一条验收记录后再保存!");
    }
    user.Verify();
    // Neither the lines nor the payables may go out when the save is refused.
    EXPECT_EQ(service.Calls<TUrgentCheckJob>(purchase_jobs::jm_uc_SaveCheckedBill), 0);
    EXPECT_EQ(service.Calls<TCG2YFDataJob>(), 0);
    EXPECT_EQ(f.Lines().Count(), 1);
}

TEST_F(UrgentCheckTest, SavingSendsLinesAcceptanceRowsPayablesAndBudgetInOneRequest) {
    // The goods are already in ascending order, so each line keeps its place after the sort. The
    // quantities accepted below give 10, 20 and 30, amounts that cannot be mixed up.
    source = {{101, "JD01", 10, 1, 10, 100, 3}, {102, "JD01", 11, 2, 10, 100, 4},
              {103, "JD01", 12, 3, 10, 100, 4}, {104, "JD01", 13, 1, 7, 100, 4}};
    // Has to exist before the save, since it records the budget bookings made during it.
    cgtest::TBudgetRecorder budget;
    auto& f = Extracted();
    f.CreCarriage.SetText("5");
    // The memo is typed while the first line is open, so it belongs to that record and is looked
    // for in row 0 further down.
    f.EdtMemo.UserSetValue("外包装破损");
    // Every call confirms the current line and moves to the next, so the three calls accept
    // indexes 0, 1 and 2.
    Accept(f, "1");
    Accept(f, "2");
    Accept(f, "3");
    EXPECT_EQ(f.WorkIndex(), 3);
    // Saving with the fourth line open: asked, then it stays behind.
    user.ExpectAsk("还有物品未验收，确认要保存吗?", true);
    f.ActSave.Execute();
    user.Verify();

    const auto& lines = service.LastSent<TUrgentCheckJob>(purchase_jobs::jm_uc_SaveCheckedBill);
    // Only the accepted lines are sent; goods 13 is not among them.
    ASSERT_EQ(lines.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Sent(lines, i).FieldByColumnID(jjbPipeState).AsInteger(), 6);
        EXPECT_EQ(Sent(lines, i).FieldByColumnID(jjbChecked).AsInteger(), 1);
    }
    // The carriage of 5 is put on the first line alone. On every line it would be counted three
    // times.
    EXPECT_DOUBLE_EQ(Sent(lines, 0).FieldByColumnID(jjbAddMoney).AsFloat(), 5);
    EXPECT_DOUBLE_EQ(Sent(lines, 1).FieldByColumnID(jjbAddMoney).AsFloat(), 0);

    const auto& rows = service.LastSent<TUrgentCheckJob>(purchase_jobs::jm_uc_RewriteCheckBill);
    ASSERT_EQ(rows.Count(), 3);
    // The second row is checked in full because it has neither carriage nor memo: goods 11, 2 at
    // 10, money 20.
    TK8CacheItem& row = Sent(rows, 1);
    // The bill code of the acceptance row is the check code with "YSD-" in front; the plain code
    // is kept in a column of its own.
    EXPECT_EQ(row.FieldByColumnID(shbBillCode).AsString(), "YSD-JJYS0001");
    EXPECT_EQ(row.FieldByColumnID(shbCheckCode).AsString(), "JJYS0001");
    EXPECT_EQ(row.FieldByColumnID(shbWP).AsInteger(), 11);
    EXPECT_DOUBLE_EQ(row.FieldByColumnID(shbOrderQty).AsFloat(), 2);
    EXPECT_DOUBLE_EQ(row.FieldByColumnID(shbCheckQty).AsFloat(), 2);
    EXPECT_DOUBLE_EQ(row.FieldByColumnID(shbTotalQty).AsFloat(), 2);
    EXPECT_DOUBLE_EQ(row.FieldByColumnID(shbPrice).AsFloat(), 10);
    EXPECT_DOUBLE_EQ(row.FieldByColumnID(shbMoney).AsFloat(), 20);
    EXPECT_DOUBLE_EQ(row.FieldByColumnID(shbRate).AsFloat(), 1);
    EXPECT_EQ(row.FieldByColumnID(shbDW).AsInteger(), 2);
    EXPECT_EQ(row.FieldByColumnID(shbOrderDW).AsInteger(), 2);
    EXPECT_EQ(row.FieldByColumnID(shbDate).AsFloat(), EncodeDate(2026, 3, 15));
    EXPECT_EQ(row.FieldByColumnID(shbGYS).AsInteger(), 7);
    EXPECT_EQ(row.FieldByColumnID(shbDept).AsInteger(), 4);
    EXPECT_EQ(row.FieldByColumnID(shbYHY).AsInteger(), 21);
    EXPECT_EQ(row.FieldByColumnID(shbCGType).AsInteger(), cgtOneOff);
    EXPECT_EQ(row.FieldByColumnID(shbKind).AsInteger(), 1);
    // The acceptance row has a state of its own, 5, while the order line sent along with it goes
    // to 6.
    EXPECT_EQ(row.FieldByColumnID(shbPipeState).AsInteger(), 5);
    EXPECT_EQ(row.FieldByColumnID(shbMaker).AsString(), "admin");
    EXPECT_EQ(Sent(rows, 0).FieldByColumnID(shbMemo).AsString(), "外包装破损");

    // One payables document of 10 + 20 + 30.
    const auto& yf = service.LastSent<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData);
    ASSERT_EQ(yf.Count(), 1);
    TK8CacheItem& doc = Sent(yf, 0);
    // The carriage is not part of the payables: the document says 60, not 65.
    EXPECT_DOUBLE_EQ(doc.FieldByColumnID(ysMoney).AsFloat(), 60);
    EXPECT_EQ(doc.FieldByColumnID(ysBillCode).AsString(), "JJYS0001");
    EXPECT_EQ(doc.FieldByColumnID(ysGYS).AsInteger(), 7);
    EXPECT_EQ(doc.FieldByColumnID(ysGYSName).AsString(), "粮油公司");
    EXPECT_EQ(doc.FieldByColumnID(ysCGY).AsInteger(), 22);
    EXPECT_EQ(doc.FieldByColumnID(ysBillKind).AsInteger(), 3);
    // Payables carry the date of the urgent request, 2 March, whereas the acceptance rows carry
    // the check date, 15 March.
    EXPECT_EQ(doc.FieldByColumnID(ysDate).AsFloat(), EncodeDate(2026, 3, 2));
    // The single document holds one entry per accepted line, and their amounts add up to its
    // total.
    ASSERT_EQ(doc.Count(), 3);
    const double amounts[] = {10, 20, 30};
    for (int i = 0; i < 3; ++i) {
        auto& line = static_cast<TK8CacheItem&>(*doc.Items(i));
        EXPECT_DOUBLE_EQ(line.FieldByColumnID(ysbMoney).AsFloat(), amounts[i]);
        EXPECT_EQ(line.FieldByColumnID(ysbTargetKind).AsInteger(), 150);
        EXPECT_EQ(line.FieldByColumnID(ysbBillKind).AsInteger(), 3);
        EXPECT_EQ(line.FieldByColumnID(ysbDate).AsFloat(), EncodeDate(2026, 3, 2));
    }
    EXPECT_EQ(static_cast<TK8CacheItem&>(*doc.Items(0)).FieldByColumnID(ysbDept).AsInteger(), 3);

    // The budget: money plus the additional amount, booked in the request.
    EXPECT_EQ(budget.Bookings, 1);
    // The booking has to travel with the save request, so that it does not stand alone if the save
    // fails.
    EXPECT_TRUE(budget.WithRequest);
    ASSERT_EQ(budget.Items.size(), 3u);
    EXPECT_EQ(budget.Items[0].DeptID, 3);
    EXPECT_EQ(budget.Items[0].WPID, 10);
    // The first line counts 10 + 5 = 15 against the budget, unlike in the payables. The third has
    // no carriage and stays at 30.
    EXPECT_DOUBLE_EQ(budget.Items[0].Amount, 15);
    EXPECT_DOUBLE_EQ(budget.Items[2].Amount, 30);

    // The line not accepted stays, under a new check bill code.
    ASSERT_EQ(f.Lines().Count(), 1);
    EXPECT_EQ(LineInt(f, 0, jjbWP), 13);
    EXPECT_EQ(f.WorkIndex(), 0);
    // The first code went out with the saved lines, so the remaining line must not use it again.
    EXPECT_EQ(f.EdtBillCode.Text(), "JJYS0002");
    // Row 0 comes before the lines, so one remaining line makes two rows.
    EXPECT_EQ(f.GvOrderDetail.RowCount(), 2);
}

TEST_F(UrgentCheckTest, AFailingJobLeavesEveryLineOnTheScreen) {
    // Only the part with the lines fails; the answers for the acceptance rows and the payables
    // stay as the fixture set them.
    service.Fail<TUrgentCheckJob>(purchase_jobs::jm_uc_SaveCheckedBill, "验收服务不可用");
    cgtest::TBudgetRecorder budget;
    auto& f = Extracted();
    // All four lines are accepted, so the question about open lines does not come up before the
    // save.
    for (int i = 0; i < 4; ++i) Accept(f, "1");
    EXPECT_THROW(f.ActSave.Execute(), EQELException);
    ASSERT_EQ(f.Lines().Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(LineInt(f, i, jjbChecked), 1);
        // Saved lines are sent with state 6, but after a failure the lines on the screen must
        // still have 5, or a second save would start from a state never stored.
        EXPECT_EQ(LineInt(f, i, jjbPipeState), 5);
    }
    // The bill code stays and the save remains enabled, so the user can try again with the same
    // record.
    EXPECT_EQ(f.EdtBillCode.Text(), "JJYS0001");
    EXPECT_TRUE(f.ActSave.Enabled());
}

TEST_F(UrgentCheckTest, ExtractingAgainAndClosingAskWhileLinesRemain) {
    auto& f = Extracted();
    user.ExpectAsk("还有验收记录未保存，确定要重新选择申购单吗?", false);
    f.ActGetData.Execute();
    user.Verify();
    // The answer no keeps the lines: extracting again would have replaced them.
    EXPECT_EQ(f.Lines().Count(), 4);
    bool canClose = true;
    user.ExpectAsk("还有订单待处理，您确定要退出吗?", false);
    f.FrameCloseQuery(canClose);
    user.Verify();
    EXPECT_FALSE(canClose);
}

TEST_F(UrgentCheckTest, TheCheckerLookupOffersCheckersUnlessCtrlIsHeld) {
    // Three employees with different duties. Only employee 2, with duty 406, counts as a checker
    // in the expectations below.
    db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (1, '01', '张三', -1, 405), "
                "(2, '02', '李四', -1, 406), (3, '03', '王五', -1, 505)");
    auto& f = Open();
    // Stands in for the selection window and records the ids offered, so the filter can be checked
    // without opening it.
    cgtest::TRecordingPicker picker;
    f.BueCheckMan.ButtonClick();
    EXPECT_EQ(picker.Offered, (std::vector<int32_t>{2}));
    EXPECT_EQ(f.Title().FieldByColumnID(jjbYHY).AsInteger(), 2);
    EXPECT_EQ(f.Title().FieldByColumnID(jjbYHYName).AsString(), "李四");
    // Ctrl is seen through a key press in the field, and the next click then offers all three
    // employees.
    f.PressKey("BueCheckMan", 'A', ssCtrl);
    f.BueCheckMan.ButtonClick();
    EXPECT_EQ(picker.Offered, (std::vector<int32_t>{1, 2, 3}));
    // Ctrl works for one click only: with no new key press the list is filtered again.
    f.BueCheckMan.ButtonClick();
    EXPECT_EQ(picker.Offered, (std::vector<int32_t>{2}));
    // A code of no employee is refused; the checker stays.
    user.ExpectHint("职员中没有编码为“99”的项目。");
    f.BueCheckMan.UserSetValue("99");
    user.Verify();
    // The unknown code ends in a hint, not an exception, and must not clear the checker already
    // entered.
    EXPECT_EQ(f.Title().FieldByColumnID(jjbYHY).AsInteger(), 2);
}

TEST_F(UrgentCheckTest, PrintingBeforeAcceptanceLeavesOutTheLimitAndTheMark) {
    TPrintInfoService printInfo;  // the print schemes of the screen
    auto& f = Extracted();
    EXPECT_TRUE(f.ActForwardPreview.Execute());
    ASSERT_EQ(session.Printed().Jobs().size(), 1u);
    const TPrintJob& job = session.Printed().Jobs()[0];
    EXPECT_EQ(job.Mode, TPrintMode::Preview);
    std::vector<std::pair<std::string, int>> lines;
    // Text and placement are compared together, so a heading printed in the wrong place fails as
    // well.
    for (const TPrintTextLine& l : job.Lines) lines.emplace_back(l.Text, l.Placement);
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, int>>{{"紧急验货单", 1},
                                                               {"供应商:  ", 3},
                                                               {"验货日期:  2026-03-15", 4},
                                                               {"验货员:  验货员甲", 5},
                                                               {"{#页码:第n页/共m页}", 10}}));
    // The cells are put into one flat list, so the checks below ask whether a text is printed at
    // all, wherever its column stands.
    std::vector<std::string> cells;
    for (int r = 0; r < job.Cells.RowCount(); ++r)
        for (int c = 0; c < job.Cells.ColCount(); ++c) cells.push_back(job.Cells.CellText(c, r));
    auto has = [&cells](const std::string& text) { return std::find(cells.begin(), cells.end(), text) != cells.end(); };
    EXPECT_TRUE(has("物品13"));  // the last line too
    EXPECT_TRUE(has("订单数量"));
    EXPECT_FALSE(has("最大限额"));
    EXPECT_FALSE(has("已验收"));
    // None of the lines is accepted yet, so a printed mark column would have put this word in each
    // row.
    EXPECT_FALSE(has("否"));
    EXPECT_TRUE(f.ActForwardPrint.Execute());
    ASSERT_EQ(session.Printed().Jobs().size(), 2u);
    // The same data goes to the printer as a second job; the preview before it remains in the
    // list.
    EXPECT_EQ(session.Printed().Jobs()[1].Mode, TPrintMode::Print);
}

TEST_F(UrgentCheckTest, TheReceiptOpensOnItsSecondKind) {
    auto& f = Open();
    user.ExpectModalFrame(cls_FrmCheckPrint, [](TQELClientBaseFrame& frame) {
        // Items count from 0, so index 1 is the second kind.
        EXPECT_EQ(dynamic_cast<TFrmCheckPrint&>(frame).CbbBillType.ItemIndex(), 1);
        // The frame is modal, so the handler closes it to let the print action return.
        frame.Execute("ActClose");
    });
    f.ActBackwardPrint.Execute();
    user.Verify();
}

TEST_F(UrgentCheckTest, TheAcceptedMarkShowsOnlyItsTwoValues) {
    EXPECT_EQ(HasCheckedText(0), "否");
    EXPECT_EQ(HasCheckedText(1), "是");
    // Any other value raises, so a damaged mark is not shown as a plain yes or no.
    EXPECT_THROW(HasCheckedText(2), EQELException);
}

}  // namespace test_UrgentCheck
