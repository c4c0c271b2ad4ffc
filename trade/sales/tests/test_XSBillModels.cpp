// The sales bill models: action lists, submit and its lock, suspend and
// resume, the goods lookup, the reference picks of orders, contracts,
// deliveries and returns with their referenced quantities, the contract's
// save, "计算", and the sales-to-receivables record of a submit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frame_XS_SelCondi.h"
#include "K8JXC_Util_BM_XS.h"
#include "K8JXC_Util_XSCHD.h"
#include "K8JXC_Util_XSDD.h"
#include "K8JXC_Util_XSHT.h"
#include "platform/core/errors.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "salesfixture.h"

namespace test_XSBillModels {

using namespace platform;
using namespace platform::sales_jobs;
using namespace sales_client;
using namespace salestest;
using trade_common_client::TFrmGLBillSelection;

// The visible items: "ID caption image", "-" for a separator.
std::string ActionList(const TBizModel& m) {
    // Only visible items reach the text, so an expected list also proves that the items it lacks
    // are hidden or absent. The separator bar goes in front of each item but the first, which is
    // why the list ends without one.
    std::string out;
    for (const auto& a : m.ActionItems()) {
        if (!a->Visible) continue;
        if (!out.empty()) out += "|";
        out += a->Style == aisSeparator ? std::string("-")
                                        : std::to_string(a->ActionID) + " " + a->Caption + " " +
                                              std::to_string(a->ImageIndex);
    }
    return out;
}

// The pieces join into a full expected list. All but kClose end in a bar, so they can be strung
// together in any order as long as kClose comes last.
const std::string kHead = "1028 保存 13|1029 打印 16|";
const std::string kAdd = "-|1025 增加 45|";
// The two separators in a row are part of the real list: no item stands between the groups that
// follow 删除.
const std::string kEdit = "1026 修改 42|1027 删除 33|-|-|";
const std::string kLines = "1035 增行 66|1036 插行 62|1037 删行 61|-|";
const std::string kNav = "1038 首张 57|1039 上张 56|1040 下张 58|1041 末张 55|1042 定位 -1|1043 刷新 37|";
const std::string kClose = "1044 关闭 52";

// Runs the models against a scripted user and a fake service. Answers and expected dialogs are set
// up before the action, because the dialogs open inside ExecuteAction, and user.Verify() at the
// end of a test settles what was expected.
class XSBillModelsTest : public ::testing::Test, public SalesFixture {
protected:
    // The user's condition: customer 1, then OK.
    void ExpectCondition(int32_t customer = 1, const char* refCode = "") {
        // The callback runs later, when the frame opens, so both arguments are captured by value.
        // refCode is still a pointer and must outlive the helper, as a string literal does.
        user.ExpectModalFrame(TFrmSelCondi::K8ClassID, [customer, refCode](TQELClientBaseFrame& f) {
            auto& c = dynamic_cast<TFrmSelCondi&>(f);
            c.Row().FieldByColumnID(ddhKH).SetAsInteger(customer);
            c.RefCodeEdit.SetText(refCode);
            c.Execute("OKBt");
        });
    }
    // The user ticks the rows (1-based) and presses OK.
    void ExpectSelection(std::vector<int> rows) {
        // The rows are copied into the callback for the same reason: it runs after this helper has
        // returned.
        user.ExpectModalFrame(TFrmGLBillSelection::K8ClassID, [rows](TQELClientBaseFrame& f) {
            auto& d = dynamic_cast<TFrmGLBillSelection&>(f);
            for (int r : rows) d.Select("GvDetail", "1," + std::to_string(r));
            d.Execute("ActOK");
        });
    }
    // Orders 7 ("D007", customer 1) and 8 ("D008"), each with two lines.
    void AnswerOrders() {
        // The two orders belong to different customers, 1 and 2, which lets a test tell whose head
        // values reached the bill.
        sales.Answer<Tk8JXC_XS_CHDJob>(jm_CHD_Query, [](Tk8JXC_XS_CHDJob& job) {
            AddRow(job, tbl_XS_DDH, {{1, Variant(7)}, {6, Variant("XD7")}, {ddhDDCode, Variant("D007")},
                                     {ddhHTCode, Variant("H001")}, {ddhKH, Variant(1)}, {ddhKH + 1, Variant("C01")},
                                     {ddhKH + 2, Variant("华联超市")}, {ddhYWY, Variant(1)}});
            AddRow(job, tbl_XS_DDH, {{1, Variant(8)}, {6, Variant("XD8")}, {ddhDDCode, Variant("D008")},
                                     {ddhKH, Variant(2)}});
        });
        sales.Answer<Tk8JXC_XS_CHDJob>(jm_CHD_Lines, [](Tk8JXC_XS_CHDJob& job) {
            const int base = job.Data.BillID * 10;
            for (int k = 1; k <= 2; ++k)
                AddRow(job, tbl_XS_DDB, {{1, Variant(base + k)}, {lnWP, Variant(9 + k)}, {lnQty, Variant(double(k))},
                                         {lnPrice, Variant(50.0)}, {lnMoney, Variant(50.0 * k)}});
        });
        sales.Answer<Tk8JXC_XS_CHDJob>(jm_CHD_RefLoad, [](Tk8JXC_XS_CHDJob& job) {
            for (auto& e : job.Data.RefInfos) e.OldQty = e.RefID / 10.0;
        });
    }
    // A saved delivery with lines (money, reference) in processing mode.
    std::unique_ptr<TK8JXC_XSCHD> SavedDelivery(std::vector<std::pair<double, int>> lines) {
        // Mode 1 opens the delivery in processing mode, the one whose action list has 提交.
        auto m = Open<TK8JXC_XSCHD>(1);
        EXPECT_TRUE(m->AddBill());
        auto& h = m->Head();
        h.FieldByColumnID(6).SetAsString("T001");
        h.FieldByColumnID(15).SetAsDateTime(EncodeDate(2026, 3, 10));
        h.FieldByColumnID(chdhKH).SetAsInteger(1);
        h.FieldByColumnID(chdhKH + 1).SetAsString("C01");
        h.FieldByColumnID(chdhHTCode).SetAsString("H001");
        h.FieldByColumnID(chdhDDCode).SetAsString("D007");
        // The lines must exist before they are filled, and all are inserted at once. Each gets
        // goods 10 and quantity 2; the amount and the reference come from the caller, where
        // reference 0 means a line taken from no order.
        m->InsertItem(0, -1, int(lines.size()));
        for (size_t i = 0; i < lines.size(); ++i) {
            auto& l = m->BillDataObj().DetailItem(int(i));
            l.FieldByColumnID(lnWP).SetAsInteger(10);
            l.FieldByColumnID(lnQty).SetAsFloat(2);
            l.FieldByColumnID(lnMoney).SetAsFloat(lines[i].first);
            l.FieldByColumnID(lnRef).SetAsInteger(lines[i].second);
        }
        // The save is part of the helper, so the service has already received a RefSave job when
        // it returns if a line has a reference.
        EXPECT_TRUE(m->SaveBill());
        return m;
    }
};

TEST_F(XSBillModelsTest, ActionListsOfEveryBill) {
    const std::string standardEnd = kEdit + kLines + kNav;
    struct Case {
        const char* bill;
        std::string list;
        std::string actual;
    };
    // The expected lists differ where the bills do: the delivery has 提交 in processing mode alone,
    // and the return offers 删行 without 增行 or 插行, since its lines come from a delivery.
    std::vector<Case> cases = {
        {"order", kHead + "6145 提交 35|19475 挂起 36|19476 取消挂起 37|" + kAdd + standardEnd + "-|19472 引用 38|-|" + kClose,
         ActionList(*Open<Tk8JXC_XSDD2>())},
        {"contract",
         kHead + "6145 提交 35|19475 挂起 36|19476 取消挂起 37|" + kAdd + standardEnd + "19472 引用 40|-|1050 附件 20|-|" + kClose,
         ActionList(*Open<Tk8JXC_XSHT2>())},
        {"delivery in processing", kHead + "6145 提交 35|" + kAdd + standardEnd + "-|19472 引用 38|19473 计算 40|-|" + kClose,
         ActionList(*Open<TK8JXC_XSCHD>(1))},
        {"delivery", kHead + kAdd + standardEnd + "-|19472 引用 38|19473 计算 40|-|" + kClose,
         ActionList(*Open<TK8JXC_XSCHD>())},
        {"return", kHead + "6145 提交 35|" + kAdd + kEdit + "1037 删行 61|-|" + kNav + "-|19472 引用 38|-|" + kClose,
         ActionList(*Open<TK8JXC_XSTHD>())},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.list) << c.bill;
    // The internal models: the liquidate item right after "增加".
    for (const std::string& internal : {ActionList(*Open<TK8JXC_BM_XSDD>()), ActionList(*Open<TK8JXC_BM_XSHT>())}) {
        // The position of 增加 serves as an anchor. The five characters after that item must open
        // item 1054, which proves that nothing stands between them.
        const auto add = internal.find("1025 增加 45|");
        ASSERT_NE(add, std::string::npos);
        EXPECT_EQ(internal.substr(add + std::string("1025 增加 45|").size(), 5), "1054 ");
        // Cutting out everything from 增加 up to 修改 removes 增加 and the liquidate item. What remains
        // must be the plain list, without submit, suspend or reference items.
        EXPECT_EQ(internal.substr(0, add) + internal.substr(internal.find("1026 修改")),
                  kHead + "-|" + standardEnd + "-|" + kClose);
    }
}

TEST_F(XSBillModelsTest, SubmitEnablingByFlagAndBillState) {
    struct Case {
        int flag;
        const char* state;
        bool enabled;
    };
    // Submit needs both a flag of 0 and a saved bill. A flag of 1 switches it off even for a saved
    // one, and a bill being edited has to be saved first.
    const Case cases[] = {{0, "new", false}, {0, "editing", false}, {0, "saved", true},
                          {1, "editing", false}, {1, "saved", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " flag " + std::to_string(c.flag));
        auto m = Open<Tk8JXC_XSDD2>();
        ASSERT_TRUE(m->AddBill());
        m->Head().FieldByColumnID(ddhSubmit).SetAsInteger(c.flag);
        // The flag is set before the save, so the saved bill already carries it. The editing case
        // is saved as well and only then put back into editing, which leaves the state as the one
        // difference from the saved case.
        if (std::string(c.state) != "new") {
            ASSERT_TRUE(m->SaveBill());
        }
        if (std::string(c.state) == "editing") m->SetBillState(bsEditing);
        m->UpdateActions();
        EXPECT_EQ(m->FindAction(xsaSubmit)->Enabled, c.enabled);
    }
}

TEST_F(XSBillModelsTest, SubmitAsksSendsTheBillAndLocksIt) {
    auto m = Open<Tk8JXC_XSDD2>();
    ASSERT_TRUE(m->AddBill());
    m->Head().FieldByColumnID(6).SetAsString("XD1");
    m->InsertItem(0, -1, 1);
    m->BillDataObj().DetailItem(0).FieldByColumnID(lnWP).SetAsInteger(10);
    ASSERT_TRUE(m->SaveBill());
    // The service sets the flag in its answer, not the model, so IsSubmitted() below can turn true
    // only if the answered bill was taken over.
    sales.Answer<Tk8JXC_XS_DDJob>(jm_DD_Submit, [](Tk8JXC_XS_DDJob& job) {
        Row(job, 0).FieldByColumnID(ddhSubmit).SetAsInteger(1);
    });
    m->UpdateActions();
    // The first round answers the question with no. The call count of 0 shows that the question
    // comes before the request, and the second round then submits the same untouched bill.
    user.ExpectAsk("单据提交后将不能删除和修改，请确认是否要提交！", false);
    m->ExecuteAction(xsaSubmit);
    EXPECT_EQ(sales.Calls<Tk8JXC_XS_DDJob>(jm_DD_Submit), 0);
    user.ExpectAsk("单据提交后将不能删除和修改，请确认是否要提交！", true);
    m->ExecuteAction(xsaSubmit);
    const auto& sent = sales.LastSent<Tk8JXC_XS_DDJob>(jm_DD_Submit);
    ASSERT_EQ(sent.Count(), 1);
    EXPECT_EQ(TextOf(Row(sent, 0), 6), "XD1");
    EXPECT_EQ(Row(sent, 0).Count(), 1);  // the head with its line
    EXPECT_TRUE(m->IsSubmitted());
    // The answer replaces the bill held by the model; the line must come back with it and appear
    // once.
    EXPECT_EQ(m->BillDataObj().DetailCount(), 1);
    // Each refusal shows its own hint, so the hint is expected right before the call that raises
    // it.
    user.ExpectHint("单据提交后不能修改！");
    EXPECT_FALSE(m->BillCanModify());
    user.ExpectHint("单据提交后不能删除！");
    EXPECT_FALSE(m->BillCanDelete());
    user.Verify();
}

TEST_F(XSBillModelsTest, FailedSubmitKeepsTheBill) {
    auto m = Open<Tk8JXC_XSDD2>();
    ASSERT_TRUE(m->AddBill());
    m->Head().FieldByColumnID(6).SetAsString("XD1");
    ASSERT_TRUE(m->SaveBill());
    // The service refuses after the user has agreed. The exception reaches the caller, and the
    // bill keeps its number and its unsubmitted state, so the user can try again.
    sales.Fail<Tk8JXC_XS_DDJob>(jm_DD_Submit, "订单已被他人提交。");
    m->UpdateActions();
    user.ExpectAsk("单据提交后将不能删除和修改，请确认是否要提交！", true);
    EXPECT_THROW(m->ExecuteAction(xsaSubmit), EQELException);
    EXPECT_FALSE(m->IsSubmitted());
    EXPECT_EQ(TextOf(m->Head(), 6), "XD1");
    user.Verify();
}

TEST_F(XSBillModelsTest, SuspendAndResumeEnablingAndRequests) {
    struct Case {
        int submitted, suspended;
        bool suspend, resume;
    };
    // Both actions need a submitted bill, and then exactly one of them is on: submitted and not
    // suspended gives suspend, submitted and suspended gives resume. Without a submit both stay
    // off, whatever the suspend flag says.
    const Case cases[] = {{0, 0, false, false}, {0, 1, false, false}, {1, 0, true, false}, {1, 1, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.submitted) + "/" + std::to_string(c.suspended));
        auto order = Open<Tk8JXC_XSDD2>();
        auto contract = Open<Tk8JXC_XSHT2>();
        ASSERT_TRUE(order->AddBill());
        ASSERT_TRUE(contract->AddBill());
        order->Head().FieldByColumnID(ddhSubmit).SetAsInteger(c.submitted);
        order->Head().FieldByColumnID(ddhSuspend).SetAsInteger(c.suspended);
        contract->Head().FieldByColumnID(hthSubmit).SetAsInteger(c.submitted);
        contract->Head().FieldByColumnID(hthSuspend).SetAsInteger(c.suspended);
        // The casts to the common base let an order and a contract share one loop, although their
        // flags sit in different columns.
        for (TK8JXCXSBillModel* m : {static_cast<TK8JXCXSBillModel*>(order.get()), static_cast<TK8JXCXSBillModel*>(contract.get())}) {
            m->UpdateActions();
            EXPECT_EQ(m->FindAction(xsaSuspend)->Enabled, c.suspend);
            EXPECT_EQ(m->FindAction(xsaResume)->Enabled, c.resume);
        }
    }
    // Suspending sends the bill with byte 1 and takes the answer over.
    auto m = Open<Tk8JXC_XSHT2>();
    ASSERT_TRUE(m->AddBill());
    m->Head().FieldByColumnID(hthSubmit).SetAsInteger(1);
    // The answer writes the received Flag into the head. A head value of 1 and later 0 therefore
    // proves both that the right direction was sent and that the answer was taken over.
    sales.Answer<Tk8JXC_XS_HTJob>(jm_HT_Suspend, [](Tk8JXC_XS_HTJob& job) {
        Row(job, 0).FieldByColumnID(hthSuspend).SetAsInteger(job.Data.Flag);
    });
    m->UpdateActions();
    EXPECT_TRUE(m->ExecuteAction(xsaSuspend));
    EXPECT_EQ(sales.LastSent<Tk8JXC_XS_HTJob>(jm_HT_Suspend).Data.Flag, 1);
    EXPECT_EQ(IntOf(m->Head(), hthSuspend), 1);
    // The answer has changed the suspend flag, so the enabling is worked out again before resume
    // is run.
    m->UpdateActions();
    EXPECT_TRUE(m->ExecuteAction(xsaResume));
    EXPECT_EQ(sales.LastSent<Tk8JXC_XS_HTJob>(jm_HT_Suspend).Data.Flag, 0);
    EXPECT_EQ(IntOf(m->Head(), hthSuspend), 0);
}

TEST_F(XSBillModelsTest, GoodsLookupHidesTheGoodsOfTheBill) {
    auto m = Open<TK8JXC_XSCHD>();
    ASSERT_TRUE(m->AddBill());
    m->InsertItem(0, -1, 2);
    // Goods 10 is on the bill and the second line is still empty. The lookup must hide 10 and go
    // on offering 11.
    m->BillDataObj().DetailItem(0).FieldByColumnID(lnWP).SetAsInteger(10);
    TBaseDataVisualAtom atom(tbl_Goods);
    bool accept = true;
    auto* cs = m->GetDetailCtrlColumnSets().FindColumnSet(lnWPCode);
    ASSERT_NE(cs, nullptr);
    m->CCSBeforeQueryRefData(tbl_XS_CHDB, *cs, atom, accept);
    ASSERT_TRUE(atom.HasUserDynamicFilter());
    auto rice = RowOf(tbl_Goods, {{1, Variant(10)}});
    auto milk = RowOf(tbl_Goods, {{1, Variant(11)}});
    EXPECT_FALSE(atom.AcceptRow(*rice));
    EXPECT_TRUE(atom.AcceptRow(*milk));
    // Another column of the lines gets no filter.
    TBaseDataVisualAtom unit(tbl_MeasureUnit);
    // The unit lookup of the same bill must stay unfiltered: the same unit may stand on several
    // lines.
    m->CCSBeforeQueryRefData(tbl_XS_CHDB, *m->GetDetailCtrlColumnSets().FindColumnSet(lnDWCode), unit, accept);
    EXPECT_FALSE(unit.HasUserDynamicFilter());
}

TEST_F(XSBillModelsTest, PickedGoodsTakesItsBaseUnit) {
    auto m = Open<Tk8JXC_XSDD2>();
    ASSERT_TRUE(m->AddBill());
    m->InsertItem(0, -1, 1);
    // The goods identifier is already on the line and the lookup atom has no rows, so the unit can
    // come only from the goods of the line, here 11.
    m->BillDataObj().DetailItem(0).FieldByColumnID(lnWP).SetAsInteger(11);
    TBaseDataVisualAtom atom(tbl_Goods);
    m->CCSAfterQueryRefData(tbl_XS_DDB, *m->GetDetailCtrlColumnSets().FindColumnSet(lnWPCode), atom);
    const auto& line = m->BillDataObj().DetailItem(0);
    EXPECT_EQ(IntOf(line, lnDW), 1);
    EXPECT_EQ(TextOf(line, lnDWCode), "01");
    EXPECT_EQ(TextOf(line, lnDWName), "个");
}

// A line whose goods code was typed: the goods the lookup confirmed fill
// the line's goods identifier, code and name, and its base unit.
TEST_F(XSBillModelsTest, GoodsPickedByCodeFillTheLine) {
    auto m = Open<Tk8JXC_XSDD2>();
    ASSERT_TRUE(m->AddBill());
    m->InsertItem(0, -1, 1);
    auto* code = m->GetDetailCtrlColumnSets().FindColumnSet(lnWPCode);
    // A lookup left without a choice changes nothing.
    TBaseDataVisualAtom cancelled(tbl_Goods);
    // With a cancelled result the typed line keeps goods 0; the callback must look at the result
    // before it takes anything over.
    cancelled.ResultCode = brCancelled;
    m->CCSAfterQueryRefData(tbl_XS_DDB, *code, cancelled);
    EXPECT_EQ(IntOf(m->BillDataObj().DetailItem(0), lnWP), 0);
    TBaseDataVisualAtom atom(tbl_Goods);
    // The confirmed row carries identifier, code and name but no unit. The unit checked at the end
    // is therefore looked up from goods 11 and not copied from this row.
    atom.AddRow(*RowOf(tbl_Goods, {{bcRwID, Variant(11)}, {bcCode, Variant("0102")}, {bcName, Variant("牛奶")}}));
    atom.ResultCode = brConfirmed;
    m->CCSAfterQueryRefData(tbl_XS_DDB, *code, atom);
    const auto& line = m->BillDataObj().DetailItem(0);
    EXPECT_EQ(IntOf(line, lnWP), 11);
    EXPECT_EQ(TextOf(line, lnWPCode), "0102");
    EXPECT_EQ(TextOf(line, lnWPName), "牛奶");
    EXPECT_EQ(TextOf(line, lnDWName), "个");
}

TEST_F(XSBillModelsTest, DeliveryFromTwoOrdersHoldsBothFirstOrderFirst) {
    AnswerOrders();
    auto m = Open<TK8JXC_XSCHD>(1);
    ASSERT_TRUE(m->AddBill());
    m->UpdateActions();
    // The dialogs are expected in the order in which the pick opens them: the condition first,
    // then the selection with the orders that the query answered.
    ExpectCondition(1, "D00");
    ExpectSelection({1, 2});
    ASSERT_TRUE(m->ExecuteAction(xsaRef));
    const auto& query = sales.LastSent<Tk8JXC_XS_CHDJob>(jm_CHD_Query);
    EXPECT_EQ(query.Data.KHID, 1);
    EXPECT_EQ(query.Data.RefCode, "D00");
    EXPECT_EQ(query.Data.DateTo, session.Context().GetCurrLoginDate());
    EXPECT_EQ(query.Data.DateFrom, EncodeDate(YearOf(Date()), 3, 1));
    auto& data = m->BillDataObj();
    ASSERT_EQ(data.DetailCount(), 4);
    // The references show the order of the lines: both lines of order 7, then both of order 8. The
    // four lines also show that the second order was added to the first and did not replace it.
    const int refs[] = {71, 72, 81, 82};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(IntOf(data.DetailItem(i), lnRef), refs[i]);
        EXPECT_DOUBLE_EQ(FloatOf(data.DetailItem(i), lnRefQty), refs[i] / 10.0);  // loaded after the pick
    }
    // The head follows the first picked order. Customer 1 and D007 come from order 7, although
    // order 8 belongs to customer 2.
    EXPECT_EQ(IntOf(m->Head(), chdhKH), 1);
    EXPECT_EQ(TextOf(m->Head(), chdhKH + 2), "华联超市");
    EXPECT_EQ(TextOf(m->Head(), chdhDDCode), "D007");
    EXPECT_EQ(TextOf(m->Head(), chdhHTCode), "H001");
    user.Verify();
}

TEST_F(XSBillModelsTest, PickAsksOnlyWhenTheFirstLineHoldsAValue) {
    AnswerOrders();
    struct Case {
        const char* bill;
        bool value;       // the first line holds a value
        int answer;       // -1: no question; 0 no; 1 yes
        int linesAfter;
    };
    // A line without values counts as empty: the pick drops it without asking, which gives 2 lines
    // and not 3. With goods on the line the user decides, where no keeps the 1 line and yes leaves
    // the 2 picked ones.
    const Case cases[] = {{"empty", false, -1, 2}, {"all zero", false, -1, 2}, {"line no", true, 0, 1},
                          {"line yes", true, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bill);
        auto m = Open<TK8JXC_XSCHD>();
        ASSERT_TRUE(m->AddBill());
        if (std::string(c.bill) != "empty") m->InsertItem(0, -1, 1);
        if (c.value) m->BillDataObj().DetailItem(0).FieldByColumnID(lnWP).SetAsInteger(11);
        m->UpdateActions();
        ExpectCondition();
        // The question comes up while the selection frame handles OK, so it is expected from
        // inside the callback. An answer of -1 sets no expectation.
        user.ExpectModalFrame(TFrmGLBillSelection::K8ClassID, [this, c](TQELClientBaseFrame& f) {
            auto& d = dynamic_cast<TFrmGLBillSelection&>(f);
            d.Select("GvDetail", "1,1");
            if (c.answer >= 0) user.ExpectAsk("请确认是否清空表体数据后添加引用数据？", c.answer == 1);
            d.Execute("ActOK");
        });
        // The action answers true even when the user refuses to clear the lines; the line count is
        // what tells the cases apart.
        ASSERT_TRUE(m->ExecuteAction(xsaRef));
        EXPECT_EQ(m->BillDataObj().DetailCount(), c.linesAfter);
        user.Verify();
    }
}

TEST_F(XSBillModelsTest, ConditionWithoutCustomerStaysOpen) {
    // The query has an answer ready, so the count of 0 below means that none was sent, not that
    // one failed.
    sales.Answer<Tk8JXC_XS_CHDJob>(jm_CHD_Query, [](Tk8JXC_XS_CHDJob&) {});
    auto m = Open<TK8JXC_XSCHD>();
    ASSERT_TRUE(m->AddBill());
    m->UpdateActions();
    user.ExpectModalFrame(TFrmSelCondi::K8ClassID, [this](TQELClientBaseFrame& f) {
        auto& c = dynamic_cast<TFrmSelCondi&>(f);
        EXPECT_EQ(c.Caption(), "单据过滤条件");
        // A delivery refers to orders, so the condition frame labels its number field 订单号.
        EXPECT_EQ(c.RefCodeLb.Caption(), "订单号");
        user.ExpectHint("请选择客户！");
        c.Execute("OKBt");
        // A modal result of 0 means that the frame is still open after the refused OK. Cancel then
        // ends it, and the pick stops before its query.
        EXPECT_EQ(c.GetModalResult(), 0);
        c.Execute("CancelBt");
    });
    m->ExecuteAction(xsaRef);
    EXPECT_EQ(sales.Calls<Tk8JXC_XS_CHDJob>(jm_CHD_Query), 0);
    user.Verify();
}

TEST_F(XSBillModelsTest, AnswerWithoutTheLineFieldsLeavesTheBill) {
    sales.Answer<Tk8JXC_XS_CHDJob>(jm_CHD_Query, [](Tk8JXC_XS_CHDJob& job) {
        AddRow(job, tbl_XS_DDH, {{1, Variant(7)}, {ddhKH, Variant(1)}});
    });
    // The lines come back as rows of another table.
    sales.Answer<Tk8JXC_XS_CHDJob>(jm_CHD_Lines, [](Tk8JXC_XS_CHDJob& job) {
        // Unit rows lack the columns of an order line, so the pick has to notice this before it
        // copies anything.
        AddRow(job, tbl_MeasureUnit, {{1, Variant(1)}});
    });
    auto m = Open<TK8JXC_XSCHD>();
    ASSERT_TRUE(m->AddBill());
    m->InsertItem(0, -1, 1);
    m->BillDataObj().DetailItem(0).FieldByColumnID(lnWP).SetAsInteger(11);
    m->UpdateActions();
    ExpectCondition();
    user.ExpectModalFrame(TFrmGLBillSelection::K8ClassID, [this](TQELClientBaseFrame& f) {
        auto& d = dynamic_cast<TFrmGLBillSelection&>(f);
        d.Select("GvDetail", "1,1");
        user.ExpectAsk("请确认是否清空表体数据后添加引用数据？", true);
        // The user has already agreed to clear the lines when the error appears. The check must
        // still come before the clearing, or the old line would be lost with nothing to take its
        // place.
        user.ExpectError("销售服务返回的数据缺少字段 33（计量单位），未能引用。");
        d.Execute("ActOK");
    });
    m->ExecuteAction(xsaRef);
    ASSERT_EQ(m->BillDataObj().DetailCount(), 1);
    // Goods 11 is the line from before the pick. The head stays clean too: its customer is 0,
    // although the order row offered customer 1.
    EXPECT_EQ(IntOf(m->BillDataObj().DetailItem(0), lnWP), 11);
    EXPECT_EQ(IntOf(m->Head(), chdhKH), 0);
    user.Verify();
}

TEST_F(XSBillModelsTest, ReferenceEntriesSentOnSave) {
    // Sets up the RefLoad answer as well, which the reload further down needs for its 7.1.
    AnswerOrders();
    // A new bill: (reference, 0, quantity).
    auto m = SavedDelivery({{100, 71}, {50, 0}});
    const auto& first = sales.LastSent<Tk8JXC_XS_CHDJob>(jm_CHD_RefSave);
    EXPECT_EQ(first.Data.BillState, bsNew);
    ASSERT_EQ(first.Data.RefInfos.size(), 1u);  // the line without reference takes no part
    EXPECT_EQ(first.Data.RefInfos[0].RefID, 71);
    EXPECT_EQ(first.Data.RefInfos[0].OldQty, 0);
    EXPECT_EQ(first.Data.RefInfos[0].NewQty, 2);
    // Loaded again, edited: the loaded quantity as the old one; a line added meanwhile sends 0.
    const int32_t id = m->LoadedRowID();
    // A second model loads the bill afresh, so its quantities come from the saved bill and the
    // service, not from what the first model still holds.
    auto edit = Open<TK8JXC_XSCHD>(1);
    ASSERT_TRUE(edit->FindBill(id));
    EXPECT_DOUBLE_EQ(FloatOf(edit->BillDataObj().DetailItem(0), lnRefQty), 7.1);
    ASSERT_TRUE(edit->ModBill());
    edit->BillDataObj().DetailItem(0).FieldByColumnID(lnQty).SetAsFloat(5);
    // The new line goes to the end: the bill has two saved lines, so it gets index 2.
    edit->InsertItem(0, -1, 1);
    auto& added = edit->BillDataObj().DetailItem(2);
    added.FieldByColumnID(lnRef).SetAsInteger(72);
    added.FieldByColumnID(lnQty).SetAsFloat(3);
    ASSERT_TRUE(edit->SaveBill());
    const auto& second = sales.LastSent<Tk8JXC_XS_CHDJob>(jm_CHD_RefSave);
    EXPECT_EQ(second.Data.BillState, bsEditing);
    // Three lines give two entries, since the line with reference 0 is still left out after the
    // reload.
    ASSERT_EQ(second.Data.RefInfos.size(), 2u);
    EXPECT_EQ(second.Data.RefInfos[0].RefID, 71);
    // The old quantity is the 2 that the line was saved with, not the 7.1 in lnRefQty, which
    // belongs to the order line. The service can work out the change from the pair, here from 2 to
    // 5.
    EXPECT_EQ(second.Data.RefInfos[0].OldQty, 2);
    EXPECT_EQ(second.Data.RefInfos[0].NewQty, 5);
    EXPECT_EQ(second.Data.RefInfos[1].RefID, 72);
    EXPECT_EQ(second.Data.RefInfos[1].OldQty, 0);
    EXPECT_EQ(second.Data.RefInfos[1].NewQty, 3);
}

TEST_F(XSBillModelsTest, DeleteReleasesTheQuantitiesOrIsRefused) {
    auto m = SavedDelivery({{100, 71}});
    // When the service refuses the release, BeforeDelete answers false and does not throw, so the
    // delete stops there.
    sales.Fail<Tk8JXC_XS_CHDJob>(jm_CHD_RefDelete, "订单已关闭。");
    EXPECT_FALSE(m->BillCanDelete() && m->BeforeDelete());
    // The answer takes the place of the failure, and the same saved bill can now be deleted.
    sales.Answer<Tk8JXC_XS_CHDJob>(jm_CHD_RefDelete, [](Tk8JXC_XS_CHDJob&) {});
    EXPECT_TRUE(m->BeforeDelete());
    const auto& sent = sales.LastSent<Tk8JXC_XS_CHDJob>(jm_CHD_RefDelete);
    ASSERT_EQ(sent.Data.RefInfos.size(), 1u);
    // A delete sends the line's quantity of 2 in NewQty, the same field a save uses for the
    // current quantity.
    EXPECT_EQ(sent.Data.RefInfos[0].NewQty, 2);
}

TEST_F(XSBillModelsTest, OrderLinePriceIsTheNetPriceElseTheListPrice) {
    sales.Answer<Tk8JXC_XS_DDJob>(jm_DD_Query, [](Tk8JXC_XS_DDJob& job) {
        AddRow(job, tbl_XS_HTH, {{1, Variant(3)}, {hthHTCode, Variant("H003")}, {hthKH, Variant(2)}});
    });
    sales.Answer<Tk8JXC_XS_DDJob>(jm_DD_Lines, [](Tk8JXC_XS_DDJob& job) {
        // The first line has a real net price, 45, which wins over the list price of 50. The
        // second has 0.00005, which counts as no net price, so its list price of 60 is used.
        AddRow(job, tbl_XS_HTB, {{1, Variant(31)}, {lnWP, Variant(10)}, {htbPrice, Variant(50.0)},
                                 {htbNetPrice, Variant(45.0)}});
        AddRow(job, tbl_XS_HTB, {{1, Variant(32)}, {lnWP, Variant(11)}, {htbPrice, Variant(60.0)},
                                 {htbNetPrice, Variant(0.00005)}});
    });
    auto m = Open<Tk8JXC_XSDD2>();
    ASSERT_TRUE(m->AddBill());
    m->UpdateActions();
    ExpectCondition(2, "H00");
    ExpectSelection({1});
    ASSERT_TRUE(m->ExecuteAction(xsaRef));
    EXPECT_EQ(sales.LastSent<Tk8JXC_XS_DDJob>(jm_DD_Query).Data.RefCode, "H00");
    // The lines are asked for by the identifier of the ticked contract, which then also goes into
    // the head as ddhHTID.
    EXPECT_EQ(sales.LastSent<Tk8JXC_XS_DDJob>(jm_DD_Lines).Data.BillID, 3);
    auto& data = m->BillDataObj();
    ASSERT_EQ(data.DetailCount(), 2);
    EXPECT_DOUBLE_EQ(FloatOf(data.DetailItem(0), lnPrice), 45);
    EXPECT_DOUBLE_EQ(FloatOf(data.DetailItem(1), lnPrice), 60);
    EXPECT_EQ(IntOf(data.DetailItem(1), lnRef), 32);
    EXPECT_EQ(IntOf(m->Head(), ddhHTID), 3);
    EXPECT_EQ(TextOf(m->Head(), ddhHTCode), "H003");
    user.Verify();
}

TEST_F(XSBillModelsTest, ContractPricePickNetPrice) {
    sales.Answer<Tk8JXC_XS_HTJob>(jm_HT_Prices, [](Tk8JXC_XS_HTJob& job) {
        // Price 50 at a discount of 90 percent must give a net price of 45 on the contract line.
        AddRow(job, tbl_XS_BJDB, {{1, Variant(5)}, {lnWP, Variant(10)}, {lnWPName, Variant("大米")},
                                  {bjdbPrice, Variant(50.0)}, {bjdbDiscount, Variant(90.0)}});
    });
    auto m = Open<Tk8JXC_XSHT2>();
    ASSERT_TRUE(m->AddBill());
    m->UpdateActions();
    EXPECT_FALSE(m->FindAction(xsaRef)->Enabled);  // no customer and salesman yet
    m->Head().FieldByColumnID(hthKH).SetAsInteger(1);
    m->Head().FieldByColumnID(hthYWY).SetAsInteger(1);
    m->UpdateActions();
    // No condition frame is expected: the contract takes its query values from its own head, so
    // the selection is the first dialog to open.
    ExpectSelection({1});
    ASSERT_TRUE(m->ExecuteAction(xsaRef));
    const auto& sent = sales.LastSent<Tk8JXC_XS_HTJob>(jm_HT_Prices);
    EXPECT_EQ(sent.Data.ID1, 1);
    EXPECT_EQ(sent.Data.ID2, 1);
    EXPECT_EQ(sent.Data.LoginDate, session.Context().GetCurrLoginDate());
    ASSERT_EQ(m->BillDataObj().DetailCount(), 1);
    const auto& line = m->BillDataObj().DetailItem(0);
    EXPECT_DOUBLE_EQ(FloatOf(line, htbNetPrice), 45);
    EXPECT_DOUBLE_EQ(FloatOf(line, htbDiscount), 90);
    EXPECT_EQ(TextOf(line, lnWPName), "大米");
    user.Verify();
}

TEST_F(XSBillModelsTest, ContractSaveTotalsAndDatesTheTerms) {
    auto m = Open<Tk8JXC_XSHT2>();
    ASSERT_TRUE(m->AddBill());
    m->Head().FieldByColumnID(hthValue1).SetAsDateTime(EncodeDate(2026, 1, 1));
    m->InsertItem(0, -1, 2);
    m->BillDataObj().DetailItem(0).FieldByColumnID(htbMoney).SetAsFloat(100);
    m->BillDataObj().DetailItem(1).FieldByColumnID(htbMoney).SetAsFloat(23.5);
    auto& terms = m->BillDataObj().GetAssistCacheItems();
    // The first term has a text and no date, the second a date of its own. The save may fill the
    // first with the login date but must leave the second alone.
    AddRow(terms, tbl_XS_HTC, {{thirdText, Variant("首付")}});
    AddRow(terms, tbl_XS_HTC, {{thirdDate, Variant(EncodeDate(2026, 5, 1))}});
    // BeforeSave is called directly, so the checks see what it did to the bill in memory without a
    // store and a reload.
    EXPECT_TRUE(m->BeforeSave());
    EXPECT_DOUBLE_EQ(FloatOf(m->Head(), hthMoney), 123.5);
    EXPECT_EQ(FloatOf(Row(terms, 0), thirdDate), session.Context().GetCurrLoginDate());
    EXPECT_EQ(FloatOf(Row(terms, 1), thirdDate), EncodeDate(2026, 5, 1));
    // The second line is checked, which shows that the head's value travels past the first one.
    EXPECT_EQ(FloatOf(m->BillDataObj().DetailItem(1), htbValue1), EncodeDate(2026, 1, 1));
    // The internal contract copies the values only.
    auto internal = Open<TK8JXC_BM_XSHT>();
    ASSERT_TRUE(internal->AddBill());
    internal->Head().FieldByColumnID(hthValue1).SetAsDateTime(EncodeDate(2026, 1, 1));
    internal->InsertItem(0, -1, 1);
    // The line has an amount, so the head's total of 0 below shows that the internal contract adds
    // nothing up.
    internal->BillDataObj().DetailItem(0).FieldByColumnID(htbMoney).SetAsFloat(100);
    EXPECT_TRUE(internal->BeforeSave());
    EXPECT_EQ(FloatOf(internal->Head(), hthMoney), 0);
    EXPECT_EQ(FloatOf(internal->BillDataObj().DetailItem(0), htbValue1), EncodeDate(2026, 1, 1));
}

TEST_F(XSBillModelsTest, CalcByTheRateText) {
    auto m = SavedDelivery({{100, 0}, {50, 0}});
    ASSERT_TRUE(m->ModBill());
    m->BillDataObj().DetailItem(0).FieldByColumnID(lnBase).SetAsFloat(50);
    m->BillDataObj().DetailItem(1).FieldByColumnID(lnBase).SetAsFloat(20);
    // The rate text stands in the column after chdhRate. A rate of 8 means eight tenths: base 50
    // gives 40 and base 20 gives 16.
    m->Head().FieldByColumnID(chdhRate).SetAsInteger(1);
    m->Head().FieldByColumnID(chdhRate + 1).SetAsString("8");
    m->UpdateActions();
    ASSERT_TRUE(m->ExecuteAction(xsaCalc));
    EXPECT_DOUBLE_EQ(FloatOf(m->BillDataObj().DetailItem(0), lnCalc), 40);
    EXPECT_DOUBLE_EQ(FloatOf(m->BillDataObj().DetailItem(1), lnCalc), 16);
    // A text that is no number: the conversion error, no line changed.
    m->Head().FieldByColumnID(chdhRate + 1).SetAsString("八");
    // The text is converted before a line is touched, so the error leaves the 40 of the earlier
    // calculation in place.
    EXPECT_THROW(m->ExecuteAction(xsaCalc), EConvertError);
    EXPECT_DOUBLE_EQ(FloatOf(m->BillDataObj().DetailItem(0), lnCalc), 40);
}

TEST_F(XSBillModelsTest, DeliverySubmitRecordLeavesNegativeLinesOut) {
    auto m = SavedDelivery({{100, 0}, {-30, 0}, {20, 0}});
    m->UpdateActions();
    user.ExpectAsk("单据提交后将不能删除和修改，请确认是否要提交！", true);
    ASSERT_TRUE(m->ExecuteAction(xsaSubmit));
    const auto& bill = sales.LastSent<Tk8JXC_XS_CHDJob>(jm_CHD_Submit);
    EXPECT_EQ(bill.Data.UserName, "admin");
    // The bill and the receivables record treat the lines differently: the bill job holds all 3,
    // the record 2.
    EXPECT_EQ(Row(bill, 0).Count(), 3);  // the bill goes whole
    const auto& ys = sales.LastSent<Tk8JXC_XS_XS2ysJob>(jm_XS2YS_Save);
    ASSERT_EQ(ys.Count(), 1);
    const auto& head = Row(ys, 0);
    // The total is 100 + 20, without the -30. The record's second line is the bill's third, so the
    // remaining lines close up.
    EXPECT_DOUBLE_EQ(FloatOf(head, ysMoney), 120);
    EXPECT_EQ(TextOf(head, ysRefCode), "T001");
    EXPECT_EQ(TextOf(head, ysHTCode), "H001");
    EXPECT_EQ(TextOf(head, ysDDCode), "D007");
    EXPECT_EQ(IntOf(head, ysKH), 1);
    EXPECT_EQ(TextOf(head, ysKHCode), "C01");
    ASSERT_EQ(head.Count(), 2);
    EXPECT_DOUBLE_EQ(FloatOf(Row(head, 1), ysbMoney), 20);
    user.Verify();
    // Every line negative: no head.
    auto negative = SavedDelivery({{-5, 0}});
    negative->UpdateActions();
    user.ExpectAsk("单据提交后将不能删除和修改，请确认是否要提交！", true);
    ASSERT_TRUE(negative->ExecuteAction(xsaSubmit));
    // The job is sent even when no line qualifies, but without a head. The earlier submit sent one
    // head, so a count of 0 belongs to this submit.
    EXPECT_EQ(sales.LastSent<Tk8JXC_XS_XS2ysJob>(jm_XS2YS_Save).Count(), 0);
    user.Verify();
}

TEST_F(XSBillModelsTest, ReturnPickAndSubmitNegateTheAmounts) {
    sales.Answer<Tk8JXC_XS_THDJob>(jm_THD_Query, [](Tk8JXC_XS_THDJob& job) {
        AddRow(job, tbl_XS_CHDH, {{1, Variant(4)}, {6, Variant("T004")}, {chdhKH, Variant(2)},
                                  {chdhKH + 2, Variant("万达商场")}});
    });
    sales.Answer<Tk8JXC_XS_THDJob>(jm_THD_Lines, [](Tk8JXC_XS_THDJob& job) {
        // Quantity 3 at price 40 gives the amount of 120 that the submit must later turn around.
        AddRow(job, tbl_XS_CHDB, {{1, Variant(41)}, {lnWP, Variant(10)}, {lnQty, Variant(3.0)},
                                  {lnPrice, Variant(40.0)}, {lnMoney, Variant(120.0)}});
    });
    auto m = Open<TK8JXC_XSTHD>();
    ASSERT_TRUE(m->AddBill());
    m->UpdateActions();
    ExpectCondition(2);
    ExpectSelection({1});
    ASSERT_TRUE(m->ExecuteAction(xsaRef));
    EXPECT_EQ(sales.LastSent<Tk8JXC_XS_THDJob>(jm_THD_Query).Data.RefCode, "");
    ASSERT_EQ(m->BillDataObj().DetailCount(), 1);
    const auto& line = m->BillDataObj().DetailItem(0);
    // The picked quantity fills both quantity columns, and the line keeps the delivery line's
    // identifier, 41, as its reference.
    EXPECT_DOUBLE_EQ(FloatOf(line, thdbQty), 3);
    EXPECT_DOUBLE_EQ(FloatOf(line, thdbQty2), 3);
    EXPECT_EQ(IntOf(line, thdbRef), 41);
    EXPECT_EQ(IntOf(m->Head(), thdhCHDID), 4);
    m->Head().FieldByColumnID(6).SetAsString("R001");
    ASSERT_TRUE(m->SaveBill());
    m->UpdateActions();
    user.ExpectAsk("单据提交后将不能删除和修改，请确认是否要提交！", true);
    ASSERT_TRUE(m->ExecuteAction(xsaSubmit));
    const auto& returned = sales.LastSent<Tk8JXC_XS_THDJob>(jm_THD_Returned);
    ASSERT_EQ(returned.Data.RefInfos.size(), 1u);
    EXPECT_EQ(returned.Data.RefInfos[0].RefID, 41);
    EXPECT_EQ(returned.Data.RefInfos[0].NewQty, 3);
    const auto& ys = sales.LastSent<Tk8JXC_XS_XS2ysJob>(jm_XS2YS_Save);
    ASSERT_EQ(ys.Count(), 1);
    // Head and line of the receivables record both carry -120, so a return lowers what the
    // customer owes.
    EXPECT_DOUBLE_EQ(FloatOf(Row(ys, 0), ysMoney), -120);
    EXPECT_DOUBLE_EQ(FloatOf(Row(Row(ys, 0), 0), ysbMoney), -120);
    EXPECT_EQ(TextOf(Row(ys, 0), ysHTCode), "");
    user.Verify();
}

TEST_F(XSBillModelsTest, GoodsQuantitiesOfTheStoreReplaceTheLines) {
    sales.Answer<Tk8JXC_XS_CHDJob>(jm_CHD_Goods, [](Tk8JXC_XS_CHDJob& job) {
        AddRow(job, tbl_XS_CHDB, {{lnWP, Variant(10)}, {lnWPCode, Variant("0101")}, {lnQty, Variant(12.0)}});
        AddRow(job, tbl_XS_CHDB, {{lnWP, Variant(11)}, {lnWPCode, Variant("0102")}, {lnQty, Variant(3.0)}});
    });
    auto m = Open<TK8JXC_XSCHD>();
    ASSERT_TRUE(m->AddBill());
    // An empty line is there before the load. Two lines afterwards, and not three, show that the
    // store's goods replace it.
    m->InsertItem(0, -1, 1);
    TQELUIActionInfo info;
    // The handler is called directly with the mode: 1 only sets Enabled, 2 sends the request. A
    // store must be chosen in the head, since the query is made for one store.
    m->ActionLoadGoods(info, 1);
    EXPECT_FALSE(info.Enabled);  // no store yet
    m->Head().FieldByColumnID(chdhStore).SetAsInteger(1);
    m->ActionLoadGoods(info, 1);
    EXPECT_TRUE(info.Enabled);
    m->ActionLoadGoods(info, 2);
    EXPECT_EQ(sales.LastSent<Tk8JXC_XS_CHDJob>(jm_CHD_Goods).Data.StoreID, 1);
    ASSERT_EQ(m->BillDataObj().DetailCount(), 2);
    EXPECT_EQ(TextOf(m->BillDataObj().DetailItem(1), lnWPCode), "0102");
    EXPECT_DOUBLE_EQ(FloatOf(m->BillDataObj().DetailItem(1), lnQty), 3);
    // A saved bill is no longer being added.
    auto saved = SavedDelivery({{10, 0}});
    saved->Head().FieldByColumnID(chdhStore).SetAsInteger(1);
    saved->ActionLoadGoods(info, 1);
    EXPECT_FALSE(info.Enabled);
}

// An order's and a delivery's line amount is quantity times price as they
// are typed; the head's amount is the sum of the lines', also after a line
// goes.
TEST_F(XSBillModelsTest, LineAmountsAreQuantityTimesPriceAndTheHeadTheirSum) {
    // An ASSERT that fails leaves only this lambda, so the second model is still checked. The
    // head's amount column differs between the bills and is passed in.
    auto check = [](TK8JXCXSBillModel& m, int16_t headMoney) {
        ASSERT_TRUE(m.AddBill());
        ASSERT_TRUE(m.InsertItem(0, -1, 2));
        auto& d = m.GetDetailCtrlColumnSets();
        const char* typed[2][2] = {{"2", "3.5"}, {"3", "10"}};
        for (int i = 0; i < 2; ++i) {
            // The column sets work on one current line, so the line is located before its values
            // are typed. Entering text takes the user's path, on which the amounts are
            // recalculated.
            d.LocateIndex(i);
            ASSERT_TRUE(d.FindColumnSet(lnQty)->SetValueText(typed[i][0]));
            ASSERT_TRUE(d.FindColumnSet(lnPrice)->SetValueText(typed[i][1]));
        }
        // The first line gives 2 * 3.5 = 7 and the second 3 * 10 = 30, together 37 in the head.
        // Deleting the first must bring the head down to 30.
        EXPECT_DOUBLE_EQ(FloatOf(m.BillDataObj().DetailItem(0), lnMoney), 7);
        EXPECT_DOUBLE_EQ(FloatOf(m.BillDataObj().DetailItem(1), lnMoney), 30);
        EXPECT_DOUBLE_EQ(FloatOf(m.Head(), headMoney), 37);
        ASSERT_TRUE(m.DeleteItem(0, 0, 1));
        EXPECT_DOUBLE_EQ(FloatOf(m.Head(), headMoney), 30);
    };
    // The opened model is a temporary that lives until the call has ended, long enough for the
    // reference the lambda takes.
    check(*Open<Tk8JXC_XSDD2>(), ddhMoney);
    check(*Open<TK8JXC_XSCHD>(), chdhMoney);
}

}  // namespace test_XSBillModels
