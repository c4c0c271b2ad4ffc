// Purchase task assignment against a fake purchasing service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Frame_CGRWD.h"
#include "K8JXC_Job_CGPlanProcess.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_CGRW {

using namespace platform;
using namespace platform::purchase_tables;
using namespace purchase_client;
using purchase_jobs::TCGPlanAssignJob;

// The fake service answers the same three lines on each load, without a buyer, whatever was saved
// before. A buyer or decision still visible after a reload was therefore kept by the screen. Two
// ways of editing are used: UserEditCell goes through the grid as a person would, GiveBuyer writes
// to the line behind it.
class CGRWTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    CGRWTest() : service(session.Service(0x12010000)) {
        service.Answer<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_LoadCGDetail, [this](TCGPlanAssignJob& job) {
            ++loads;
            // Answered out of code order.
            const char* codes[] = {"0103", "0101", "0102"};
            for (int i = 0; i < 3; ++i) {
                auto& line = TableLabelByID(tbl_JXC_CGJHDB).CreateEmptyCacheItem(job);
                // Ids and goods follow the order of the answer, the screen sorts by code. Line
                // index 0 is thus 0101 with id 201, index 1 is 0102 with id 202, and index 2 is
                // 0103 with id 200.
                line.FieldByColumnID(1).SetAsInteger(200 + i);
                line.FieldByColumnID(jhbWP).SetAsInteger(10 + i);
                line.FieldByColumnID(jhbWPCode).SetAsString(codes[i]);
                line.FieldByColumnID(jhbRealQty).SetAsFloat(4);
                // Marks 0103, the first line answered and the last one shown.
                line.FieldByColumnID(jhbMark).SetAsInteger(i == 0 ? -1 : 0);
                line.FieldByColumnID(jhbPipeState).SetAsInteger(0);
            }
        });
        service.Answer<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_SaveCGAssign, [](TCGPlanAssignJob&) {});
        service.Answer<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_SaveSomeAssignResult, [](TCGPlanAssignJob&) {});
    }
    // Closes the screens first, while the base fixture and its session are still there.
    ~CGRWTest() override { GetFrameMgr().CloseAll(); }
    TK8JXC_Frame_CGRW& Open() {
        // Showing the screen already loads the lines; unlike the inquiry plan, it needs no buyer
        // for that.
        auto* f = dynamic_cast<TK8JXC_Frame_CGRW*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12020014));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // The index counts lines from 0, while grid rows count from 1: index 0 is row 1. The id and
    // the name are both set, because the name is what the cell and the questions show. The grid is
    // not redrawn; a test that reads the cell has to call ShowLines first.
    static void GiveBuyer(TK8JXC_Frame_CGRW& f, int index, int id, const char* name) {
        auto& line = f.Lines().ItemAs<TK8CacheItem>(index);
        line.FieldByColumnID(jhbBuyer).SetAsInteger(id);
        line.FieldByColumnID(jhbBuyerName).SetAsString(name);
    }
    TFakeService& service;
    int loads = 0;
};

TEST(CGRWDecision, DecisionsToPipeStates) {
    struct Case {
        int32_t decision;
        bool buyer;
        int32_t state;
    };
    // The buyer matters for a confirmed line alone: with one it goes on as 2, without one it stays
    // at 1 like a postponed line. Cancelling gives -1 in both cases.
    const Case cases[] = {{rwdConfirm, true, 2}, {rwdConfirm, false, 1}, {rwdPostpone, true, 1},
                          {rwdPostpone, false, 1}, {rwdCancel, true, -1}, {rwdCancel, false, -1}};
    for (const Case& c : cases) EXPECT_EQ(AssignedPipeState(c.decision, c.buyer), c.state) << c.decision << c.buyer;
}

TEST_F(CGRWTest, LinesSortedByCodeAndTheSaveSendsTheStates) {
    auto& f = Open();
    ASSERT_EQ(f.Lines().Count(), 3);
    // The code is preceded by two blanks, or by the star if the line is marked, so the comparison
    // has to include them.
    EXPECT_EQ(f.K8GridView.Cells(rwWPCode, 1), "  0101");
    EXPECT_EQ(f.K8GridView.Cells(rwWPCode, 3), "★0103");  // the marked line
    EXPECT_EQ(f.K8GridView.Cells(rwDecision, 1), "确认采购");
    EXPECT_TRUE(f.Modified());
    GiveBuyer(f, 0, 7, "王采购");
    f.K8GridView.UserEditCell(rwDecision, 3, "取消采购");
    f.K8GridView.UserEditCell(rwDecision, 2, "确认采购");  // no buyer: postponed
    user.ExpectAsk("请确认是否要保存任务分配结果？", true);
    f.SaveAction.Execute();
    user.Verify();
    const auto& sent = service.LastSent<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_SaveCGAssign);
    ASSERT_EQ(sent.Count(), 3);
    std::vector<int> states;
    for (int i = 0; i < 3; ++i) states.push_back(const_cast<TCGPlanAssignJob&>(sent).ItemAs<TK8CacheItem>(i).FieldByColumnID(jhbPipeState).AsInteger());
    // In code order: 0101 has a buyer and gives 2, 0102 is confirmed without one and gives 1, 0103
    // is cancelled and gives -1. The full save sends the postponed line too.
    EXPECT_EQ(states, (std::vector<int>{2, 1, -1}));
    auto& cancelled = const_cast<TCGPlanAssignJob&>(sent).ItemAs<TK8CacheItem>(2);
    // A cancelled line records who cancelled it and at which step; the expected text begins with a
    // blank.
    EXPECT_EQ(cancelled.FieldByColumnID(jhbApproveRemark).AsString(), " 被admin在任务分配环节取消");
    EXPECT_EQ(cancelled.FieldByColumnID(jhbExecutor).AsString(), "admin");
    EXPECT_EQ(cancelled.FieldByColumnID(jhbAssignDate).AsFloat(), EncodeDate(2026, 3, 15));
    // The box for going on to the order notice was not ticked.
    EXPECT_FALSE(sent.Data.GoOnToOrder);
    EXPECT_EQ(loads, 2);  // loaded again
}

TEST_F(CGRWTest, SingleSaveOfAPostponedLineSendsNothing) {
    auto& f = Open();
    f.K8GridView.FocusCell(rwDecision, 2);
    user.ExpectAsk("请确认是否要保存任务分配结果？", true);
    f.SaveOneAction.Execute();
    user.Verify();
    // The line is confirmed but has no buyer, so it counts as postponed. The request still goes
    // out, with no line in it; the full save would have sent the line with state 1.
    EXPECT_EQ(service.LastSent<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_SaveCGAssign).Count(), 0);
    // Done after the first save, because that save reloads the lines and would discard a buyer
    // given earlier.
    GiveBuyer(f, 1, 7, "王采购");
    f.K8GridView.FocusCell(rwDecision, 2);
    user.ExpectAsk("请确认是否要保存任务分配结果？", true);
    f.SaveOneAction.Execute();
    const auto& sent = service.LastSent<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_SaveCGAssign);
    ASSERT_EQ(sent.Count(), 1);
    // Row 2 is 0102, answered last, hence 202.
    EXPECT_EQ(const_cast<TCGPlanAssignJob&>(sent).ItemAs<TK8CacheItem>(0).FieldByColumnID(1).AsInteger(), 202);
    EXPECT_EQ(f.Lines().Count(), 3);  // back with the reload
}

TEST_F(CGRWTest, FiltersCopyPasteAndTheCloseQuestion) {
    auto& f = Open();
    // Going on to the order needs a supplier, so the box can be used only while the filter shows
    // lines that have one.
    EXPECT_FALSE(f.CBGotoDDNotify.Enabled());
    f.RBHasGYS.UserClick();
    EXPECT_TRUE(f.CBGotoDDNotify.Enabled());
    // The filter goes to the service as a number, 2 for lines with a supplier and 1 for lines
    // without, and each click loads again.
    EXPECT_EQ(service.LastSent<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_LoadCGDetail).Data.SupplierFilter, 2);
    f.CBGotoDDNotify.SetChecked(true);
    f.RBNoGYS.UserClick();
    EXPECT_FALSE(f.CBGotoDDNotify.Enabled());
    // Leaving the filter also takes the tick away; otherwise a disabled box would still send its
    // setting with the next save.
    EXPECT_FALSE(f.CBGotoDDNotify.Checked());
    EXPECT_EQ(service.LastSent<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_LoadCGDetail).Data.SupplierFilter, 1);
    // Paste before any copy does nothing.
    f.K8GridView.FocusCell(rwBuyer, 2);
    f.PasteCGY.Execute();
    EXPECT_EQ(f.Lines().ItemAs<TK8CacheItem>(1).FieldByColumnID(jhbBuyer).AsInteger(), 0);
    GiveBuyer(f, 0, 7, "王采购");
    // GiveBuyer went past the grid, so the cell shows the name only after this.
    f.ShowLines();
    EXPECT_EQ(f.K8GridView.Cells(rwBuyer, 1), "王采购");
    f.K8GridView.FocusCell(rwBuyer, 1);
    f.CopyCGY.Execute();
    f.K8GridView.FocusCell(rwBuyer, 3);
    f.PasteCGY.Execute();
    // The paste takes over the id as well as the name; with the name alone the line would still
    // count as having no buyer.
    EXPECT_EQ(f.Lines().ItemAs<TK8CacheItem>(2).FieldByColumnID(jhbBuyer).AsInteger(), 7);
    EXPECT_EQ(f.K8GridView.Cells(rwBuyer, 3), "王采购");
    // Closing modified: cancel stays, yes saves without the question and closes.
    bool canClose = true;
    // No save question is queued for the "yes" further down: the answer to the close question is
    // enough.
    user.ExpectQuery("有数据修改，是否保存修改数据？", mrCancel);
    f.FrameCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    canClose = true;
    user.ExpectQuery("有数据修改，是否保存修改数据？", mrYes);
    f.FrameCloseQuery(canClose);
    user.Verify();
    EXPECT_EQ(service.Calls<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_SaveCGAssign), 1);
    // The reload after the save sets the flag again (lines are waiting), so the screen stays.
    EXPECT_FALSE(canClose);
}

TEST_F(CGRWTest, RequisitionLinesOfAGoodsTakeThePlanLinesDecision) {
    auto& f = Open();
    f.K8GridView.FocusCell(rwDecision, 1);
    // Owns the two lines the list points to; keep it alive until the last use of the list.
    TQELCollection chosen;
    for (const char* key : {"R1", "R2"})
        TableLabelByID(tbl_JXC_SQDB).CreateEmptyCacheItem(chosen).FieldByColumnID(sqbPubRelation).SetAsString(key);
    trade_common_client::TQELList list = {&chosen.ItemAs<TK8CacheItem>(0), &chosen.ItemAs<TK8CacheItem>(1)};
    f.FeedBackSelectedList(list);  // confirmed without a buyer: nothing
    EXPECT_EQ(service.Calls<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_SaveSomeAssignResult), 0);
    GiveBuyer(f, 0, 7, "王采购");
    // The name in the question is the one GiveBuyer stored on the focused plan line.
    user.ExpectAsk("请确认是否将这[2]项数据分配给“王采购”？", true);
    f.FeedBackSelectedList(list);
    user.Verify();
    const auto& sent = service.LastSent<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_SaveSomeAssignResult);
    ASSERT_EQ(sent.Count(), 2);
    auto& second = const_cast<TCGPlanAssignJob&>(sent).ItemAs<TK8CacheItem>(1);
    // Each picked line keeps its own key, while buyer and state are copied from the plan line.
    EXPECT_EQ(second.FieldByColumnID(jhbPubRelation).AsString(), "R2");
    EXPECT_EQ(second.FieldByColumnID(jhbBuyer).AsInteger(), 7);
    EXPECT_EQ(second.FieldByColumnID(jhbPipeState).AsInteger(), 2);
    // Row 2 has no buyer, and cancelling does not need one: the question names none and both lines
    // go with -1.
    f.K8GridView.UserEditCell(rwDecision, 2, "取消采购");
    f.K8GridView.FocusCell(rwDecision, 2);
    user.ExpectAsk("请确认是否将这[2]项数据取消采购？", true);
    f.FeedBackSelectedList(list);
    EXPECT_EQ(const_cast<TCGPlanAssignJob&>(service.LastSent<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_SaveSomeAssignResult))
                  .ItemAs<TK8CacheItem>(0).FieldByColumnID(jhbPipeState).AsInteger(), -1);
    // A date of 0 means no date and shows as empty; the next check shows that a real date passes
    // unchanged.
    EXPECT_EQ(f.GetFormatedString(DateToStr(0), sqbPlanDate), "");
    EXPECT_EQ(f.GetFormatedString("2026-03-15", sqbPlanDate), "2026-03-15");
}

TEST_F(CGRWTest, NothingToSaveWarns) {
    // Replaces the fixture's answer with an empty one. This has to come before Open, which loads
    // the lines.
    service.Answer<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_LoadCGDetail, [](TCGPlanAssignJob&) {});
    auto& f = Open();
    EXPECT_FALSE(f.Modified());
    // The question comes first and the warning after it: whether there is anything to save is
    // checked once the user has agreed.
    user.ExpectAsk("请确认是否要保存任务分配结果？", true).ExpectWarning("没有需要保存的数据。");
    f.SaveAction.Execute();
    user.Verify();
    EXPECT_EQ(service.Calls<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_SaveCGAssign), 0);
}

// Answers the staff pick with the first offered row the filters keep.
class TStaffPicker : public TQELFilterParticipant {
public:
    // Ids of the staff the last lookup would have shown, in the order of the staff table.
    std::vector<int32_t> Offered;
    // Registered for as long as the object lives, so a lookup is answered without a window while
    // the picker is in scope. The destructor has to take it out again, or the filter would be left
    // with a dead object.
    TStaffPicker() { RegisterObjFilter(); }
    ~TStaffPicker() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        d.Define<TBaseDataVisualAtom>([this](TQELFilterEvent& e, TBaseDataVisualAtom& a) {
            // Emptied for each lookup, so a second lookup is not added to the first.
            Offered.clear();
            TK8CacheItem* first = nullptr;
            auto& staff = FindCurrentUIContext()->GetBaseDataProvider(tbl_Staff);
            for (int i = 0; i < staff.Count(); ++i)
                if (a.AcceptFixedFilters(staff.Items(i))) {
                    Offered.push_back(staff.Items(i).FieldByColumnID(1).AsInteger());
                    if (!first) first = &staff.Items(i);
                }
            // If the filters keep nobody, the result code and the rows stay as they were and
            // nothing is picked.
            if (first) {
                a.ResultCode = brConfirmed;
                a.AddRow(*first);
            }
            // Set even if nobody was found, so the event counts as answered either way.
            e.Handled = true;
        });
    }
};

TEST_F(CGRWTest, TheBuyerLookupOffersBuyersUnlessCtrlIsHeld) {
    // Three people with different duties: 405 and 505 count as buyers, 406 does not. Person 1
    // comes first in the table, so a missing filter would show both in the list offered and in the
    // buyer taken.
    db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (1, '01', '张三', -1, 406), "
                "(2, '02', '李四', -1, 405), (3, '03', '王五', -1, 505)");
    auto& f = Open();
    TStaffPicker picker;
    f.K8GridView.FocusCell(rwBuyer, 1);
    f.LookupBuyer();
    EXPECT_EQ(picker.Offered, (std::vector<int32_t>{2, 3}));
    // The picker confirms the first row kept, which is person 2 because person 1 was filtered out.
    EXPECT_EQ(f.Lines().ItemAs<TK8CacheItem>(0).FieldByColumnID(jhbBuyer).AsInteger(), 2);
    EXPECT_EQ(f.K8GridView.Cells(rwBuyer, 1), "李四");
    f.CtrlDown = true;
    f.LookupBuyer();
    // With Ctrl held the filter on duties is lifted and person 1 is offered too.
    EXPECT_EQ(picker.Offered, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(f.CtrlDown);  // cleared after every lookup
}

// The buyer typed into the cell by code or name, as the lookup offers them;
// someone who is no buyer is refused and the line keeps its buyer; an empty
// cell takes the buyer away.
TEST_F(CGRWTest, ABuyerTypedByCodeOrNameIsTakenAndAnotherRefused) {
    db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (1, '01', '张三', -1, 406), "
                "(2, '02', '李四', -1, 405), (3, '03', '王五', -1, 505)");
    auto& f = Open();
    // Fetches the line anew on each call, so it reads the present buyer and holds no reference
    // across an edit.
    auto buyer = [&f] { return f.Lines().ItemAs<TK8CacheItem>(0).FieldByColumnID(jhbBuyer).AsInteger(); };
    f.K8GridView.UserEditCell(rwBuyer, 1, "02");
    EXPECT_EQ(buyer(), 2);
    EXPECT_EQ(f.K8GridView.Cells(rwBuyer, 1), "李四");
    f.K8GridView.UserEditCell(rwBuyer, 1, "王五");
    EXPECT_EQ(buyer(), 3);
    EXPECT_EQ(f.K8GridView.Cells(rwBuyer, 1), "王五");
    try {
        f.K8GridView.UserEditCell(rwBuyer, 1, "张三");
        // Reached only if the edit did not throw. It is needed because a try block without an
        // exception would otherwise pass silently.
        ADD_FAILURE() << "a clerk who is no buyer was taken";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "没有代码或名称为“张三”的采购员：采购员是职务为采购员或采购兼验货、库管的职员。");
    }
    EXPECT_EQ(buyer(), 3);
    // The refused text must not stay in the cell, or the screen would show a buyer the line does
    // not have.
    EXPECT_EQ(f.K8GridView.Cells(rwBuyer, 1), "王五");
    f.K8GridView.UserEditCell(rwBuyer, 1, "");
    EXPECT_EQ(buyer(), 0);
}

// What a person set on a line stays when a filter reloads the lines (the
// 只显示有供应商 a person must choose before 转到订单通知): the save sends
// the buyer typed before the reload; a save forgets it.
TEST_F(CGRWTest, ABuyerSetBeforeAFilterReloadIsSaved) {
    db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (2, '02', '李四', -1, 405)");
    auto& f = Open();
    f.K8GridView.UserEditCell(rwBuyer, 1, "李四");
    f.K8GridView.UserEditCell(rwDecision, 2, "暂缓采购");
    // Counted from here so that the check below proves exactly one reload: the click on the filter
    // loads, ticking the box does not.
    const int before = loads;
    f.RBHasGYS.UserClick();
    f.CBGotoDDNotify.SetChecked(true);
    EXPECT_EQ(loads, before + 1);
    // The service answered this line without a buyer, so the name can only come from what the
    // screen remembered.
    EXPECT_EQ(f.K8GridView.Cells(rwBuyer, 1), "李四");
    EXPECT_EQ(f.K8GridView.Cells(rwDecision, 2), "暂缓采购");
    user.ExpectAsk("请确认是否要保存任务分配结果？", true);
    f.SaveAction.Execute();
    user.Verify();
    const auto& sent = service.LastSent<TCGPlanAssignJob>(purchase_jobs::jm_cgpa_SaveCGAssign);
    ASSERT_EQ(sent.Count(), 3);
    // Reads a sent line by index; the cast is there because ItemAs is not const.
    auto line = [&sent](int i) -> TK8CacheItem& { return const_cast<TCGPlanAssignJob&>(sent).ItemAs<TK8CacheItem>(i); };
    EXPECT_EQ(line(0).FieldByColumnID(jhbBuyer).AsInteger(), 2);
    EXPECT_EQ(line(0).FieldByColumnID(jhbBuyerName).AsString(), "李四");
    // The remembered buyer has to count for the state too: confirmed with a buyer gives 2. The
    // postponed line below gives 1.
    EXPECT_EQ(line(0).FieldByColumnID(jhbPipeState).AsInteger(), 2);
    EXPECT_EQ(line(1).FieldByColumnID(jhbPipeState).AsInteger(), 1);
    EXPECT_TRUE(sent.Data.GoOnToOrder);
    // Saved: the reload shows the lines as the service answers them.
    EXPECT_EQ(f.K8GridView.Cells(rwBuyer, 1), "");
    EXPECT_EQ(f.K8GridView.Cells(rwDecision, 2), "确认采购");
}

}  // namespace test_CGRW
