// Plan lines at order approval: what SetPiPeState writes per state (remark,
// supplier, quantities, money, approval date) and sends, also through the
// order approval scripts, and the registration as workflow bill -2.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Frame_DDApproveFilterCondi.h"
#include "K8JXC_Job_CGPlanProcess.h"
#include "K8_JXC_Util_BM_DDApprove.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/scriptpack/objectwrapper.h"
#include "platform/workflow/track.h"
#include "cgpicker.h"
#include "tradefixture.h"

namespace test_DDApprove {

using namespace platform;
using namespace platform::purchase_tables;
using namespace platform::workflow;
using namespace purchase_client;
using purchase_jobs::TCGPlanApproveJob;

// Column number of the second quantity. Line() fills it with 1 while jhbRealQty holds 2.5, so
// finding 2.5 here afterwards shows that SetPiPeState wrote it.
constexpr int16_t kUncheckedQty = 0x5A;

// Builds the smallest workflow the tests need: one node, whose ID 1 is the one ModelOf asks
// NodeActor for. BillNo links the definition to the registered bill, and through it to the model
// class.
TWorkflowDef OrderApproval() {
    TWorkflowDef def;
    def.Name = "订单审批";
    def.BillNo = kDDApproveBillNo;
    TTrackNode n;
    n.ID = 1;
    n.Caption = "订单审批";
    def.Nodes = {n};
    return def;
}

class DDApproveTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    DDApproveTest() : service(session.Service(0x12010000)) {
        // The empty answer lets the save succeed without touching the job, so what the tests read
        // back is what the model sent.
        service.Answer<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_SaveApprovedRec, [](TCGPlanApproveJob&) {});
    }
    // A plan line: 2.5 at 3.1 from supplier 7, money and the second quantity stale.
    std::unique_ptr<TK8CacheItem> Line(const std::string& remark) {
        auto row = TableLabelByID(tbl_JXC_CGJHDB).CreateEmptyCacheItem();
        row->FieldByColumnID(1).SetAsInteger(55);
        // State 5 is none of the states the tests set, so a state that was not written cannot pass
        // for a written one.
        row->FieldByColumnID(jhbPipeState).SetAsInteger(5);
        row->FieldByColumnID(jhbApproveRemark).SetAsString(remark);
        row->FieldByColumnID(jhbGYS).SetAsInteger(7);
        row->FieldByColumnID(jhbRealQty).SetAsFloat(2.5);
        row->FieldByColumnID(kUncheckedQty).SetAsFloat(1);
        row->FieldByColumnID(jhbPrice).SetAsFloat(3.1);
        // 99 is deliberately not quantity times price. After SetPiPeState the column has to hold
        // 2.5 * 3.1 = 7.75.
        row->FieldByColumnID(jhbMoney).SetAsFloat(99);
        return row;
    }
    // Puts the row into the bill holder of node 1 and returns the model that the holder made for
    // it. TakeBill comes before Model(). The reference points into the scheduler's objects, so s
    // has to outlive it.
    TK8JXC_DDApprove& ModelOf(TTrackScheduler& s, TK8CacheItem& row) {
        auto& holder = s.NodeActor(1)->GetBillHolder();
        holder.TakeBill(row);
        auto* m = dynamic_cast<TK8JXC_DDApprove*>(holder.Model());
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Counts the save jobs since the fixture was built, not since the last call. A test that saves
    // repeatedly therefore compares with a count taken beforehand.
    int Sent() const { return int(service.Sent<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_SaveApprovedRec).size()); }

    TFakeService& service;
};

TEST_F(DDApproveTest, RegisteredAsBillMinusTwo) {
    const TTrackBillEntry* bill = BillManager().Find(kDDApproveBillNo);
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->ScreenClass, 0x1202001Du);
    EXPECT_EQ(bill->ModelClass, 0x12020041u);
    EXPECT_EQ(bill->Caption, "订单审批");
}

TEST_F(DDApproveTest, SetPiPeStateWritesAndSendsTheLine) {
    // Has to equal the login date of the fixture's session, because the approval date is compared
    // with it and not with the clock.
    const TDateTime login = EncodeDate(2026, 3, 15);
    // One state with what the line should hold afterwards. A supplier of 0 means it was cleared,
    // and dated says whether the approval date was filled.
    struct Case {
        int state;
        std::string remarkBefore, remarkAfter;
        int supplier;
        bool dated;
    };
    // State -1 appends its text after a blank, even to an empty remark; 0 replaces the remark, so
    // "急用" is lost; 2 clears the supplier; 6 sets the approval date. State 9 stands for a value
    // without a rule of its own: it is stored and sent like the others.
    const Case cases[] = {
        {-1, "", " 被admin在订单审批环节取消", 7, false},
        {-1, "急用", "急用 被admin在订单审批环节取消", 7, false},
        {0, "急用", " 重新分配采购员", 7, false},
        {2, "急用", "急用", 0, false},  // the price stays
        {6, "急用", "急用", 7, true},
        {9, "急用", "急用", 7, false},  // written as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Scheduler, line and model are made anew for each case, because a remark or supplier
        // changed by one state would spoil the next. The fake service is shared, hence the count
        // before the call.
        TTrackScheduler s(OrderApproval());
        auto row = Line(c.remarkBefore);
        auto& m = ModelOf(s, *row);
        const int before = Sent();
        m.SetPiPeState(c.state);
        // The bill state is 2 after each of the cases, so it does not follow the pipe state.
        EXPECT_EQ(m.GetBillState(), 2);
        ASSERT_EQ(Sent(), before + 1);
        auto& job = const_cast<TCGPlanApproveJob&>(
            service.LastSent<TCGPlanApproveJob>(purchase_jobs::jm_cgpa_SaveApprovedRec));
        ASSERT_EQ(job.Count(), 1);
        // The same checks run on the model's own row and on the row in the job, so a value written
        // to only one of them is noticed. Both list entries must have one pointer type, which is
        // why the job is taken as non-const above.
        for (TK8CacheItem* item : {m.GetMasterCacheItem(), &job.ItemAs<TK8CacheItem>(0)}) {
            TK8CacheItem& r = *item;
            EXPECT_EQ(r.FieldByColumnID(1).AsInteger(), 55);
            EXPECT_EQ(r.FieldByColumnID(jhbPipeState).AsInteger(), c.state);
            EXPECT_EQ(r.FieldByColumnID(jhbApproveRemark).AsString(), c.remarkAfter);
            EXPECT_EQ(r.FieldByColumnID(jhbGYS).AsInteger(), c.supplier);
            EXPECT_DOUBLE_EQ(r.FieldByColumnID(jhbPrice).AsFloat(), 3.1);
            EXPECT_DOUBLE_EQ(r.FieldByColumnID(kUncheckedQty).AsFloat(), 2.5);
            EXPECT_DOUBLE_EQ(r.FieldByColumnID(jhbMoney).AsFloat(), 2.5 * 3.1);
            EXPECT_EQ(r.FieldByColumnID(jhbDDApproveDate).AsDateTime(), c.dated ? login : TDateTime(0));
        }
    }
}

TEST_F(DDApproveTest, ScriptsSetThePipeStateThroughTheConstants) {
    TTrackScheduler s(OrderApproval());
    auto row = Line("");
    auto& m = ModelOf(s, *row);
    scriptpack::TScriptHost host;
    const struct {
        const char* name;
        int value;
    } constants[] = {
        {"PipeSate_Cancel", -1}, {"PipeSate_PipeIn", 0}, {"PipeSate_Assigned", 2}, {"PipeSate_DDApprove", 6}};
    // Constants are looked up on the model, as a script sees them. Their numbers are the states
    // SetPiPeState works with, so a changed value would alter what existing scripts do.
    for (const auto& c : constants) EXPECT_EQ(host.Constant(&m, c.name).value().AsInteger(), c.value) << c.name;
    host.Call(&m, "SetPipeState", {host.Constant(&m, "PipeSate_DDApprove").value()});
    EXPECT_EQ(m.GetMasterCacheItem()->FieldByColumnID(jhbPipeState).AsInteger(), 6);
    // The lower-case name and a plain number reach the same method. The line started with an empty
    // remark, so the text checked next can come only from state 0.
    host.Call(&m, "setpipestate", {Variant(0)});
    EXPECT_EQ(m.GetMasterCacheItem()->FieldByColumnID(jhbApproveRemark).AsString(), " 重新分配采购员");
    // Two script calls, two jobs: each change of state is saved at once and not collected.
    EXPECT_EQ(Sent(), 2);
}

class DDApproveFilterTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    DDApproveFilterTest() {
        // Three employees with the duties 405, 406 and 505. The buyer lookup offers the first and
        // the last; number 2 appears only when Ctrl was held.
        db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (1, '01', '张三', -1, 405), "
                    "(2, '02', '李四', -1, 406), (3, '03', '王五', -1, 505)");
        atom.WPLB = {9, "01", "食品"};
        atom.Dept = {4, "04", "厨房"};
        atom.Store = {5, "05", "主库"};
        atom.Buyer = {1, "01", "张三"};
    }
    // Opens the window on the atom, acts on it, then presses button.
    int Run(const char* button, std::function<void(TK8DDApproveFilterCondi&)> act) {
        // The expectation has to stand before ShowModalFrame, since the handler runs while that
        // call is still waiting. It acts on the window first and presses the button last; the
        // button's result, 1 for OK and 2 for Cancel, is what Run returns.
        user.ExpectModalFrame(TK8DDApproveFilterCondi::K8ClassID, [act, button](TQELClientBaseFrame& d) {
            act(dynamic_cast<TK8DDApproveFilterCondi&>(d));
            d.Execute(button);
        });
        const int result = GetFrameMgr().ShowModalFrame(nullptr, TK8DDApproveFilterCondi::K8ClassID, &atom);
        user.Verify();
        return result;
    }

    TJXCCGDDApproveCondiAtom atom;
};

TEST_F(DDApproveFilterTest, TheAtomIsShownAndTakesThePicksOnlyOnOK) {
    cgtest::TRecordingPicker picker(true);
    // Used for both runs with the same expected texts. The second run therefore also shows that
    // the cancelled picks did not reach the atom: the window opens with "食品" and "张三" again.
    const auto pick = [](TK8DDApproveFilterCondi& d) {
        EXPECT_EQ(d.Caption(), "过滤条件窗口");
        EXPECT_EQ(d.WPTypeBEdt.Text(), "食品");
        EXPECT_EQ(d.BMBEdt.Text(), "厨房");
        EXPECT_EQ(d.StoreBEdt.Text(), "主库");
        EXPECT_EQ(d.CGYBEdt.Text(), "张三");
        d.WPTypeBEdt.ButtonClick();
        d.CGYBEdt.ButtonClick();
        EXPECT_EQ(d.CGYBEdt.Text(), "王五");
    };
    EXPECT_EQ(Run("CancelBt", pick), 2);
    EXPECT_EQ(atom.WPLB.RwID, 9);
    EXPECT_EQ(atom.Buyer.Name, "张三");
    EXPECT_EQ(Run("OKBt", pick), 1);
    EXPECT_EQ(atom.WPLB.RwID, 11);
    EXPECT_EQ(atom.WPLB.Code, "0102");
    EXPECT_EQ(atom.Buyer.RwID, 3);
    EXPECT_EQ(atom.Buyer.Code, "03");
    EXPECT_EQ(atom.Buyer.Name, "王五");
    EXPECT_EQ(atom.Dept.Name, "厨房");  // untouched selections go back as they came
    EXPECT_EQ(atom.Store.RwID, 5);
}

TEST_F(DDApproveFilterTest, BuyersAreOfferedByDutyUnlessCtrlWasHeld) {
    cgtest::TRecordingPicker picker(true);
    EXPECT_EQ(Run("OKBt",
                  [&picker](TK8DDApproveFilterCondi& d) {
                      d.CGYBEdt.ButtonClick();
                      // Duties 405 and 505 pass the filter, 406 does not, which leaves employees 1
                      // and 3.
                      EXPECT_EQ(picker.Offered, (std::vector<int32_t>{1, 3}));
                      d.PressKey("CGYBEdt", 'A', ssCtrl);
                      d.CGYBEdt.ButtonClick();
                      EXPECT_EQ(picker.Offered, (std::vector<int32_t>{1, 2, 3}));
                      d.CGYBEdt.ButtonClick();  // Ctrl counts for one lookup
                      EXPECT_EQ(picker.Offered, (std::vector<int32_t>{1, 3}));
                      d.PressKey("CGYBEdt", 'A', ssCtrl);
                      d.CGYBEdt.ButtonClick();
                  }),
              1);
    EXPECT_EQ(atom.Buyer.RwID, 3);
}

// With nobody holding a buyer's duty the lookup offers no empty list: it
// says where a person adds a buyer. Ctrl held still lists every employee.
TEST_F(DDApproveFilterTest, WithoutABuyerTheLookupSaysWhereToAddOne) {
    // Leaves only employee 2 with duty 406, so the filtered list is empty while the full list
    // still has one entry.
    db->Execute("delete from JC_ZY where DutyID in (405, 505)");
    cgtest::TRecordingPicker picker(true);
    // The -1 is a mark: if it is still there after the click, no list was offered. An empty vector
    // could not tell that from an empty list being shown.
    picker.Offered = {-1};
    EXPECT_EQ(Run("OKBt",
                  [this, &picker](TK8DDApproveFilterCondi& d) {
                      user.ExpectHint("还没有职务为“采购员”的职员：请先在“采购管理/职员”中增加职员，职务选“采购员”（按住 "
                                      "Ctrl 打开选择时列出全部职员）。");
                      d.CGYBEdt.ButtonClick();
                      EXPECT_EQ(picker.Offered, (std::vector<int32_t>{-1}));  // no list shown
                      d.PressKey("CGYBEdt", 'A', ssCtrl);
                      d.CGYBEdt.ButtonClick();
                      EXPECT_EQ(picker.Offered, (std::vector<int32_t>{2}));
                  }),
              1);
    EXPECT_EQ(atom.Buyer.RwID, 2);
}

}  // namespace test_DDApprove
