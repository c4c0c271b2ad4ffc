// The batch processing frame: listing, batches of ten or one call, the
// progress bar, rows removed or kept, messages raised once, the money total
// of voucher runs, and the frame per processor.

#include <gtest/gtest.h>

#include <set>

#include "K8JXC_Frame_BillProcess.h"
#include "platform/analysis/gridtools.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_BillProcessFrame {

using namespace platform;
using namespace trade_common_client;

// What the test processors did, shared by the instances the frame makes.
struct TProcessLog {
    std::vector<size_t> Slices;
    std::set<int32_t> Refuse;     // bills left unaudited ("未审核")
    bool FailAll = false;         // the whole call fails
};
TProcessLog& Log() {
    static TProcessLog log;
    return log;
}

// Audits stock-in bills in JXC_RKDH: status 16 for the bills it takes.
class TTestAuditProcessor : public TK8JXCBillProcessor {
public:
    K8_CLASS(TTestAuditProcessor, 0x7E710011);
    // The virtual call in the constructor reaches this class's own SetProcessIndex, so a derived
    // processor starts at piAudit until its own constructor sets another index.
    TTestAuditProcessor() { SetProcessIndex(piAudit); }
    int64_t GetResourceID() override { return 1; }
    bool SupportsProcess(int32_t index) override { return index == piAudit || index == piCreatePZ; }
    void SetProcessIndex(int32_t index) override { SetSupportedProcessIndex(index); }
    void GetTitles(std::string& title, std::string& caption, int& image) override {
        title = "入库单审核";
        caption = "审核";
        image = 7;
    }
    IK8JXCProcessBillsRef SelectBills() override {
        auto rs = CurrentUIContext().OpenRecordSet(
            "select RwID, BillCode, BillTag, Remark from JXC_RKDH where BillStatus = 0 order by RwID");
        // RwID and BillTag are the key fields 0 and 2, so their captions are empty and two columns
        // remain.
        return std::make_shared<TK8JXCProcessBills>(rs, 0, 2, std::vector<std::string>{"", "单据编号", "", "备注"});
    }

protected:
    void DoProcess(TBillIDPairDArray& bills, std::string& msg, const std::string&) override {
        Log().Slices.push_back(bills.size());
        if (Log().FailAll) {
            msg = "库存服务没有响应";
            return;
        }
        TBillIDPairDArray left;
        for (const auto& b : bills) {
            if (Log().Refuse.count(b.BillID)) {
                left.push_back(b);
                continue;
            }
            CurrentUIContext().ExecuteSQL("update JXC_RKDH set BillStatus = 16 where RwID = ?", {b.BillID});
        }
        if (!left.empty()) msg = "有单据未审核";
        // The caller learns from this list which bills to keep: if 111 and 112 are refused, both
        // come back, while a fully accepted slice comes back empty.
        bills = left;
    }
};

// The same with every bill in one call.
class TTestOneCallProcessor : public TTestAuditProcessor {
public:
    K8_CLASS(TTestOneCallProcessor, 0x7E710012);
    TTestOneCallProcessor() { SetOneCall(true); }
};

// Under a class identifier of the voucher processors that run without a bar.
class TTestQuietProcessor : public TTestAuditProcessor {
public:
    K8_CLASS(TTestQuietProcessor, 0x1212002e);
};

// Voucher work (index 256) on stock-out bills: the total counts JXC_CKDB.
class TTestVoucherProcessor : public TTestAuditProcessor {
public:
    K8_CLASS(TTestVoucherProcessor, 0x7E710013);
    TTestVoucherProcessor() { SetProcessIndex(piCreatePZ); }
};

// A processor with a condition dialog.
class TTestCondiProcessor : public TTestAuditProcessor {
public:
    K8_CLASS(TTestCondiProcessor, 0x7E710014);
    // Must equal the identifier of TTestCondiFrame below, by which the dialog is found.
    platform::ClassID GetCondiFrameClassID() override { return 0x7E710020; }
};
class TTestCondiFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TTestCondiFrame, 0x7E710020);
};

// Without a right resource.
class TTestNoRightProcessor : public TTestAuditProcessor {
public:
    K8_CLASS(TTestNoRightProcessor, 0x7E710015);
    int64_t GetResourceID() override { return 0; }
};

// The frame gets just a class identifier and makes the processor from it, so a class must be
// registered before a test can open it.
K8_REGISTER_MODELS(TTestNoRightProcessor, TTestAuditProcessor, TTestOneCallProcessor, TTestQuietProcessor, TTestVoucherProcessor,
                   TTestCondiProcessor);
K8_REGISTER_FRAMES(TTestCondiFrame);

class BillProcessFrameTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // The log is a static that outlives a test; without the reset, the refusals and slices of one
    // test would reach the next.
    BillProcessFrameTest() { Log() = {}; }
    // The body of this destructor runs before TradeFixture is torn down, so the frames close while
    // the session and the database still exist.
    ~BillProcessFrameTest() override { GetFrameMgr().CloseAll(); }
    // Bills get the IDs 101 to 100 + n, the codes RK001 onwards and tag 5; the status is left to
    // the table's default, which must be 0 for them to be listed.
    void SeedBills(int n) {
        for (int i = 1; i <= n; ++i)
            db->Execute(fmt::format("insert into JXC_RKDH (RwID, BillCode, BillTag, Remark) values ({}, 'RK{:03}', 5, '')",
                                    100 + i, i));
    }
    TBillProcessFrame& Open(ClassID processor) {
        auto* frame = dynamic_cast<TBillProcessFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x11f2001f, nullptr,
                                                                               int(processor)));
        EXPECT_NE(frame, nullptr);
        return *frame;
    }
    // The header row is taken off; an empty list still counts 1, since one body row stays.
    static int BodyRows(TBillProcessFrame& f) { return f.fAuditDataGridView.RowCount() - 1; }
    static void TickAll(TBillProcessFrame& f) { f.SelAllAction.Execute(); }
    int64_t Audited() { return db->QueryValue("select count(*) from JXC_RKDH where BillStatus = 16").AsInt64(); }
};

TEST_F(BillProcessFrameTest, TheFrameTakesTheProcessorsTitlesAndListsItsBills) {
    SeedBills(3);
    auto& f = Open(TTestAuditProcessor::K8ClassID);
    EXPECT_EQ(f.Caption(), "入库单审核");
    EXPECT_EQ(f.ProcessAction.Caption(), "审核");
    EXPECT_EQ(f.ProcessAction.ImageIndex(), 7);
    auto& g = f.fAuditDataGridView;
    // Two leading columns come before the two of the view; in each bill's row their cells carry
    // the bill ID and the bill tag in Tag.
    ASSERT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.Cells(1, 0), "选择");
    EXPECT_EQ(g.Cells(2, 0), "单据编号");
    EXPECT_EQ(g.Cells(3, 0), "备注");
    EXPECT_EQ(BodyRows(f), 3);
    EXPECT_EQ(g.Cells(2, 3), "RK003");
    EXPECT_EQ(g.Cell(0, 3).Tag, 103);
    EXPECT_EQ(g.Cell(1, 3).Tag, 5);
    EXPECT_FALSE(f.BottomPanel.Visible());
    // A click on the tick cell ticks the bill.
    g.UserSelect("1,2");
    EXPECT_EQ(f.SelectedBills(), (TBillIDPairDArray{{102, 5}}));
}

struct BatchCase {
    ClassID processor;
    int bills;
    std::vector<size_t> slices;
    int progressMax;  // 0: no bar
};

TEST_F(BillProcessFrameTest, TickedBillsGoInBatchesOfTenWithProgress) {
    // A bar appears with more than one slice and its maximum is the slices plus one: 25 bills make
    // 10, 10 and 5, so 4. One call for all, or the quiet class identifier, gives no bar.
    const BatchCase cases[] = {
        {TTestAuditProcessor::K8ClassID, 10, {10}, 0},
        {TTestAuditProcessor::K8ClassID, 11, {10, 1}, 3},
        {TTestAuditProcessor::K8ClassID, 25, {10, 10, 5}, 4},
        {TTestOneCallProcessor::K8ClassID, 25, {25}, 0},
        {TTestQuietProcessor::K8ClassID, 25, {10, 10, 5}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bills);
        // SeedBills starts at ID 101 again, so the rows of the case before must go.
        db->Execute("delete from JXC_RKDH");
        Log() = {};
        SeedBills(c.bills);
        auto& f = Open(c.processor);
        TickAll(f);
        const int before = user.ProcessMessagesCalls();
        f.ProcessAction.Execute();
        EXPECT_EQ(Log().Slices, c.slices);
        EXPECT_EQ(f.LastProgressMax(), c.progressMax);
        EXPECT_EQ(f.LastProgressPosition(), c.progressMax);
        // Between batches the interface gets its turn: once per batch and once more.
        EXPECT_EQ(user.ProcessMessagesCalls() - before, c.slices.size() > 1 ? int(c.slices.size()) + 1 : 0);
        EXPECT_EQ(Audited(), c.bills);
        EXPECT_EQ(BodyRows(f), 1);  // one empty body row stays
        EXPECT_EQ(f.fAuditDataGridView.Cell(0, 1).Tag, 0);
        EXPECT_TRUE(f.SelectedBills().empty());
        // A frame belongs to its processor, and three of the cases share one; closing makes each
        // case start with a fresh frame and list.
        GetFrameMgr().CloseAll();
    }
}

TEST_F(BillProcessFrameTest, BillsReturnedUnprocessedStayWithTheMessage) {
    SeedBills(3);
    // All three bills are in one slice, and the message of a single slice comes as a hint; the
    // next test shows a run of two slices raising an exception instead.
    Log().Refuse = {101, 102, 103};
    auto& f = Open(TTestAuditProcessor::K8ClassID);
    TickAll(f);
    user.ExpectHint("有单据未审核");
    f.ProcessAction.Execute();
    user.Verify();
    EXPECT_EQ(BodyRows(f), 3);
    // Nothing ticked: nothing runs.
    f.NoSelAction.Execute();
    f.ProcessAction.Execute();
    EXPECT_EQ(Log().Slices.size(), 1u);
}

TEST_F(BillProcessFrameTest, AFailingSliceKeepsItsBillsTickedAndTellsOnce) {
    SeedBills(12);
    // Twelve bills go as 101 to 110 and 111 to 112, so the refusals hit the second slice while the
    // first is audited in full.
    Log().Refuse = {111, 112};
    auto& f = Open(TTestAuditProcessor::K8ClassID);
    TickAll(f);
    try {
        f.ProcessAction.Execute();
        FAIL() << "no message";
    } catch (const EQELException& e) {
        // Messages are gathered over the slices, each with a line break in front, and raised after
        // the last one.
        EXPECT_STREQ(e.what(), "\n\r有单据未审核");
    }
    EXPECT_EQ(Audited(), 10);
    ASSERT_EQ(BodyRows(f), 2);
    EXPECT_EQ(f.SelectedBills(), (TBillIDPairDArray{{111, 5}, {112, 5}}));
}

TEST_F(BillProcessFrameTest, ProcessedRowsGoBeforeTheListIsRead) {
    struct Case {
        int bills;
        std::set<int32_t> refuse;
        std::vector<int32_t> rowsLeft;  // bill IDs of the body rows before the new list
    };
    // With 13 bills the first slice leaves 102 and 104 and the second leaves 113, so rows must go
    // from the middle of the grid without shifting the others' IDs.
    const Case cases[] = {
        {13, {102, 104, 113}, {102, 104, 113}},
        {11, {}, {0}},            // the last body row is emptied, not deleted
        {11, {101}, {101}},
        {12, {112}, {112}},
    };
    for (const auto& c : cases) {
        db->Execute("delete from JXC_RKDH");
        Log() = {};
        Log().Refuse = c.refuse;
        SeedBills(c.bills);
        auto& f = Open(TTestAuditProcessor::K8ClassID);
        TickAll(f);
        std::vector<int32_t> seen;
        // The handler runs once per slice and once more, and each turn overwrites seen, so what
        // remains is the grid after the last slice's rows were removed and before the list is read
        // again.
        user.OnProcessMessages([&](int) {
            seen.clear();
            for (int r = 1; r < f.fAuditDataGridView.RowCount(); ++r) seen.push_back(f.fAuditDataGridView.Cell(0, r).Tag);
        });
        try {
            f.ProcessAction.Execute();
        } catch (const EQELException&) {
        }
        // The handler holds references to seen and f, so it is taken off before either goes.
        user.OnProcessMessages(nullptr);
        EXPECT_EQ(seen, c.rowsLeft) << c.bills;
        GetFrameMgr().CloseAll();
    }
}

TEST_F(BillProcessFrameTest, WithoutTheRightNothingIsRemoved) {
    SeedBills(12);
    auto& f = Open(TTestNoRightProcessor::K8ClassID);
    TickAll(f);
    try {
        f.ProcessAction.Execute();
        FAIL() << "no message";
    } catch (const EQELException& e) {
        // Twelve bills make two slices and the right is checked for each, so the text stands
        // twice.
        EXPECT_STREQ(e.what(), "\n\r没有相关的权限！\n\r没有相关的权限！");
    }
    EXPECT_TRUE(Log().Slices.empty());
    EXPECT_EQ(BodyRows(f), 12);
}

TEST_F(BillProcessFrameTest, TheMoneyTotalFollowsTheTicksOnlyForVouchers) {
    SeedBills(2);
    // Bill 101 totals 10.5 + 2 = 12.50 and bill 102 totals 7.25, together 19.75; MstrID ties the
    // lines to their bill.
    db->Execute("insert into JXC_CKDB (RwID, MstrID, Money) values (1, 101, 10.5), (2, 101, 2), (3, 102, 7.25)");
    auto& v = Open(TTestVoucherProcessor::K8ClassID);
    EXPECT_TRUE(v.BottomPanel.Visible());
    v.fAuditDataGridView.UserSelect("1,1");
    EXPECT_EQ(v.LCEdtTotalMoney.Text(), "12.50");
    v.fAuditDataGridView.UserSelect("1,2");
    EXPECT_EQ(v.LCEdtTotalMoney.Text(), "19.75");
    v.fAuditDataGridView.UserSelect("1,1");
    EXPECT_EQ(v.LCEdtTotalMoney.Text(), "7.25");
    v.SelAllAction.Execute();
    EXPECT_EQ(v.LCEdtTotalMoney.Text(), "19.75");
    v.NoSelAction.Execute();
    EXPECT_EQ(v.LCEdtTotalMoney.Text(), "0.00");

    auto& a = Open(TTestAuditProcessor::K8ClassID);
    a.fAuditDataGridView.UserSelect("1,1");
    EXPECT_DOUBLE_EQ(a.TotalMoney(), 0);
    EXPECT_FALSE(a.BottomPanel.Visible());
}

TEST_F(BillProcessFrameTest, TheConditionDialogDecidesWhetherBillsAreListed) {
    SeedBills(2);
    // The expectation is set before Open because opening the frame already shows the dialog;
    // result 2 lists nothing, so the body row keeps ID 0, and result 1 lists both bills.
    user.ExpectModalFrame(0x7E710020, [](TQELClientBaseFrame& dlg) { dlg.SetModalResult(2); });
    auto& f = Open(TTestCondiProcessor::K8ClassID);
    EXPECT_EQ(f.fAuditDataGridView.Cell(0, 1).Tag, 0);
    user.ExpectModalFrame(0x7E710020, [](TQELClientBaseFrame& dlg) { dlg.SetModalResult(1); });
    f.FindAction.Execute();
    EXPECT_EQ(BodyRows(f), 2);
    user.Verify();
}

TEST_F(BillProcessFrameTest, OneFramePerProcessorAndItsLayoutKept) {
    SeedBills(1);
    auto& f = Open(TTestAuditProcessor::K8ClassID);
    EXPECT_TRUE(f.NvgtTestIsSameFrame(int(TTestAuditProcessor::K8ClassID)));
    EXPECT_FALSE(f.NvgtTestIsSameFrame(int(TTestOneCallProcessor::K8ClassID)));
    // The width is stored when the frame closes, under a key that contains the processor's class
    // identifier, so the layouts of different processors stay apart.
    f.fAuditDataGridView.Columns(2).Width = 140;
    GetFrameMgr().CloseAll();
    EXPECT_TRUE(session.Context().GetAppOptInfoProvider().FindItem(kGridInfoType, "JXCBP_0x7E710011").has_value());
    auto& again = Open(TTestAuditProcessor::K8ClassID);
    EXPECT_EQ(again.fAuditDataGridView.Columns(2).Width, 140);
}

TEST_F(BillProcessFrameTest, AnUnregisteredProcessorOpensNothing) {
    // No class is registered under 0x7E71FFFF, so the processor cannot be made; the user gets this
    // message, ShowFrame returns null and no window is left behind.
    user.ExpectMessage("TBillProcessFrame.CreateBillProcessor 对象不存在。");
    EXPECT_EQ(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x11f2001f, nullptr, 0x7E71FFFF), nullptr);
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
    user.Verify();
}

}  // namespace test_BillProcessFrame
