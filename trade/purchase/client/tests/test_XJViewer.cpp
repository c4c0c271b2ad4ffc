// The inquiry history dialog against a fake purchasing service and a
// scripted opener: the load, the grid, picking a participating supplier,
// the refusal of one that does not take part and the plain viewer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "K8JXC_Frame_XJViewer.h"
#include "K8JXC_Job_XJProcess.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_XJViewer {

using namespace platform;
using namespace platform::purchase_inquiry;
using namespace purchase_client;
using purchase_jobs::TXJBillApproveJob;

// Stands in for the screen that opens the dialog. It passes itself to ShowModalFrame, and the
// dialog reads the goods and the selection right from it and hands the pick back to it. It
// registers for its whole lifetime, so a test can open the dialog repeatedly.
class TOpener : public TQELFilterParticipant, public IXJViewerIntf {
public:
    TOpener() { RegisterObjFilter(); }
    ~TOpener() override { UnregisterObjFilter(); }
    int32_t Goods = 10;
    bool CanSelect = true;
    std::vector<std::string> Picked;
    int32_t GetDisplayWpID() override { return Goods; }
    bool GetCanSelect() override { return CanSelect; }
    void FeedBackSelectedItem(TK8CacheItem& item) override { Picked.push_back(item.FieldByColumnID(xjtGYSName).AsString()); }
    // Returns the modal result. The code reaches the dialog as its opening parameter: 0 leaves the
    // load flag off, 1 turns it on.
    int Open(int code = 0) { return GetFrameMgr().ShowModalFrame(this, cls_XJViewer, nullptr, code); }
};

struct Quote {
    const char* supplier;
    double price;
    int join;
};

class XJViewerTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    XJViewerTest() : service(session.Service(0x12010000)) {
        // The handler reads quotes when the request arrives, not when it is registered, so a test
        // may change the list up to the moment it opens the dialog.
        service.Answer<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadGHSData, [this](TXJBillApproveJob& job) {
            if (job.Data.WPID == 0) return;
            int id = 0;
            for (const Quote& q : quotes) {
                auto& line = TableLabelByID(tbl_JXC_XJDT).CreateEmptyCacheItem(job);
                // Lines are numbered from 1 in the order of quotes.
                line.FieldByColumnID(1).SetAsInteger(++id);
                line.FieldByColumnID(xjtWPName).SetAsString("大米");
                line.FieldByColumnID(xjtModel).SetAsString("50kg");
                line.FieldByColumnID(xjtUnitName).SetAsString("袋");
                line.FieldByColumnID(xjtGYSName).SetAsString(q.supplier);
                line.FieldByColumnID(xjtPrice).SetAsFloat(q.price);
                line.FieldByColumnID(xjtJoin).SetAsInteger(q.join);
            }
        });
    }
    // Must be called before Open, because the modal call runs the action while it is showing the
    // dialog. The reference cast throws if another frame class turns up.
    void OnDialog(std::function<void(TFrmXJViewer&)> act) {
        user.ExpectModalFrame(cls_XJViewer, [act](TQELClientBaseFrame& f) { act(dynamic_cast<TFrmXJViewer&>(f)); });
    }
    TFakeService& service;
    TOpener opener;
    // One supplier takes part and one does not, so row 1 can be picked and row 2 is refused. The
    // prices exercise rounding and a value above one thousand.
    std::vector<Quote> quotes = {{"甲公司", 12.34567, 1}, {"乙公司", 1234.5, 0}};
};

TEST_F(XJViewerTest, TheLinesOfTheGoodsAreShownAndAParticipatingSupplierIsHandedBack) {
    OnDialog([](TFrmXJViewer& d) {
        EXPECT_EQ(d.Caption(), "询价历史");
        // The title row plus two quotes.
        EXPECT_EQ(d.GvXJViewer.RowCount(), 3);
        EXPECT_EQ(d.GvXJViewer.Cells(xjvNo, 0), "编号");
        EXPECT_EQ(d.GvXJViewer.Cells(xjvJoin, 0), "是否参选");
        EXPECT_EQ(d.GvXJViewer.Cells(xjvWP, 1), "大米");
        EXPECT_EQ(d.GvXJViewer.Cells(xjvUnit, 1), "袋");
        // 12.34567 is rounded to four decimals, while 1234.5 below is not padded with zeros.
        EXPECT_EQ(d.GvXJViewer.Cells(xjvPrice, 1), "12.3457");
        EXPECT_EQ(d.GvXJViewer.Cells(xjvPrice, 2), "1234.5");  // no thousands separator
        EXPECT_EQ(d.GvXJViewer.Cells(xjvJoin, 1), "是");
        EXPECT_EQ(d.GvXJViewer.Cells(xjvJoin, 2), "否");
        EXPECT_TRUE(d.BtnCancel.Visible());
        EXPECT_EQ(d.GvXJViewer.Row(), 1);
        // The supplier that does not take part is refused and the dialog stays.
        d.GvXJViewer.FocusCell(xjvGYS, 2);
        // The handler is called directly so that the refusal reaches the test as an exception. The
        // modal result must still be mrNone, or the dialog would close.
        EXPECT_THROW(d.ActOKExecute(), EQELException);
        EXPECT_EQ(d.GetModalResult(), mrNone);
        d.GvXJViewer.FocusCell(xjvGYS, 1);
        // Double-clicking a participating supplier accepts it like OK, which ends the modal call
        // with mrOk.
        d.GvXJViewer.UserDblClick();
    });
    EXPECT_EQ(opener.Open(), mrOk);
    user.Verify();
    EXPECT_EQ(opener.Picked, (std::vector<std::string>{"甲公司"}));
    const auto& sent = service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadGHSData);
    EXPECT_EQ(sent.Data.WPID, 10);
    EXPECT_EQ(sent.Data.Level, -1);
    EXPECT_EQ(sent.Data.DecideNode, 0);
    EXPECT_EQ(sent.Data.LoginDate, EncodeDate(2026, 3, 15));
    EXPECT_FALSE(sent.Data.LoadFlag);
}

TEST_F(XJViewerTest, OpeningParameterSetsTheLoadFlag) {
    OnDialog([](TFrmXJViewer& d) {
        EXPECT_TRUE(d.LoadFlag());
        d.BtnCancel.UserClick();
    });
    EXPECT_EQ(opener.Open(1), mrCancel);
    user.Verify();
    EXPECT_TRUE(service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadGHSData).Data.LoadFlag);
    EXPECT_TRUE(opener.Picked.empty());
}

TEST_F(XJViewerTest, WithoutLinesOneEmptyRowAndOKOnlyForAPlainViewer) {
    opener.Goods = 0;  // the service answers no lines for goods 0
    OnDialog([](TFrmXJViewer& d) {
        // The title row and one blank row remain even when no lines were loaded.
        EXPECT_EQ(d.GvXJViewer.RowCount(), 2);
        EXPECT_EQ(d.GvXJViewer.Cells(xjvWP, 1), "");
        // The enabled state is worked out in the update handler, so it is run by hand before the
        // check.
        d.ActOKUpdate();
        EXPECT_FALSE(d.ActOK.Enabled());
        // Double-click without lines does nothing.
        d.GvXJViewer.UserDblClick();
        EXPECT_EQ(d.GetModalResult(), mrNone);
        d.BtnCancel.UserClick();
    });
    EXPECT_EQ(opener.Open(), mrCancel);
    user.Verify();
    EXPECT_EQ(service.LastSent<TXJBillApproveJob>(purchase_jobs::jm_xjba_LoadGHSData).Data.WPID, 0);

    // Goods is still 0 here, so only the selection right differs from the first opening: OK is now
    // enabled without lines and Cancel is hidden.
    opener.CanSelect = false;
    OnDialog([](TFrmXJViewer& d) {
        EXPECT_FALSE(d.BtnCancel.Visible());
        d.ActOKUpdate();
        EXPECT_TRUE(d.ActOK.Enabled());
        d.ActOK.Execute();
    });
    EXPECT_EQ(opener.Open(), mrOk);
    user.Verify();
    EXPECT_TRUE(opener.Picked.empty());
}

TEST_F(XJViewerTest, ThePlainViewerHandsNothingBackAndTheRowNumberColumnDoesNotPick) {
    OnDialog([](TFrmXJViewer& d) {
        // Row 1 holds a supplier that could be picked, so only the column can be what stops this
        // double-click.
        d.GvXJViewer.FocusCell(xjvNo, 1);
        d.GvXJViewer.UserDblClick();
        EXPECT_EQ(d.GetModalResult(), mrNone);
        uint16_t enter = 13;
        d.GvXJViewer.FocusCell(xjvGYS, 1);
        // Enter on a supplier cell picks the row just as a double-click does.
        d.GvXJViewer.OnKeyDown(d.GvXJViewer, enter, 0);
    });
    EXPECT_EQ(opener.Open(), mrOk);
    EXPECT_EQ(opener.Picked, (std::vector<std::string>{"甲公司"}));
    opener.CanSelect = false;
    OnDialog([](TFrmXJViewer& d) {
        // Row 2 would be refused when selecting; a plain viewer closes with mrOk regardless.
        d.GvXJViewer.FocusCell(xjvGYS, 2);
        d.ActOK.Execute();
    });
    EXPECT_EQ(opener.Open(), mrOk);
    // Picked accumulates over both openings, so a size of 1 means the second added nothing.
    EXPECT_EQ(opener.Picked.size(), 1u);
    user.Verify();
}

TEST_F(XJViewerTest, WithoutOpenerTheDialogDoesNotOpen) {
    // A registered participant that lacks the viewer interface. It does not unregister itself as
    // TOpener does, so the test must do so before it goes out of scope.
    TQELFilterParticipant plain;
    plain.RegisterObjFilter();
    user.ExpectError("IXJViewerIntf not supported");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(&plain, cls_XJViewer), 0);
    user.Verify();
    plain.UnregisterObjFilter();
}

}  // namespace test_XJViewer
