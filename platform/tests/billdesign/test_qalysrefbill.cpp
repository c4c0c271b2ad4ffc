// Drill-down from a query result to its bill: the query screen's request
// for the bill of a row opens that bill in a bill view window.
#include <gtest/gtest.h>

#include "billfixture.h"
#include "platform/billdesign/billview.h"
#include "platform/analysis/fixqalys.h"
#include "platform/billdesign/qalysrefbill.h"
#include "platform/screens/framemgr.h"

namespace test_qalysrefbill {

using namespace platform;
using namespace billtest;

namespace {

// The test fixture writes this class's identifier into the stored bill format, which ties the
// sample bills to this model.
class TRefBillModel : public TBillBusinessModel {
public:
    K8_BILLMODEL(TRefBillModel, 0x7E620402, 9402);
};

// Bills of the sample tables, one row each, with the bill behind it.
class TBillListQuery : public TAbsFixFilterBase {
public:
    K8_CLASS(TBillListQuery, 0x7E620411);
    TBillListQuery() { SetCaption("单据列表"); }
    std::string BuildSQL() override { return "select RwID, BillTag, SQDBH from BD_Head order by RwID"; }
};

class TBillListFrame : public TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TBillListFrame, 0x7E620410);
    std::unique_ptr<TAbsFixFilterBase> DefineAbsFixFilterClass() override { return std::make_unique<TBillListQuery>(); }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(TQELQueryDef& q) override {
        q.CreateColumn("单据ID", "RwID", qctInteger).SetIsInner(true);
        q.CreateColumn("格式", "BillTag", qctInteger).SetIsInner(true);
        q.CreateColumn("申请单编号", "SQDBH", qctString);
    }
};

}  // namespace

K8_REGISTER_BILLMODELS(TRefBillModel);
K8_REGISTER_CLASSES(TBillListQuery);
K8_REGISTER_FRAMES(TBillListFrame);

namespace {

// The constructor saves the format before any test stores a bill that uses it. The frame manager
// is reached through a global accessor and outlives each test, so the destructor closes every
// window; otherwise a later test would start with windows left open.
class QalysRefBillTest : public ::testing::Test, public BillFixture {
protected:
    QalysRefBillTest() {
        format.ModelClassID = TRefBillModel::K8ClassID;
        SaveBillFormat(format);
    }
    ~QalysRefBillTest() override { GetFrameMgr().CloseAll(); }
    // Takes the newest entry of FrameWindows() as the frame just shown. The cast is to a
    // reference, so a frame of another class raises std::bad_cast here instead of giving a null
    // pointer.
    TBillListFrame& Open() {
        GetFrameMgr().ShowFrame(nullptr, nullptr, TBillListFrame::K8ClassID);
        return dynamic_cast<TBillListFrame&>(*GetFrameMgr().FrameWindows().back()->HostedFrame());
    }
    // The grid row showing the bill of that SQDBH.
    static int RowOf(TBillListFrame& f, const std::string& sqdbh) {
        // The search starts past the heading rows. When no row matches, the result is -1, which is
        // why callers assert a positive row before they focus it.
        for (int r = f.GetHeadRowCount() + 1; r < f.GetGridView().RowCount(); ++r)
            if (f.GetGridView().Cells(f.ColByColumnName("SQDBH"), r) == sqdbh) return r;
        return -1;
    }
    TQELSqlQueryService queries;
    // No test passes this handler to the list frame or calls it to open a bill; it only has to
    // exist while the double click happens. Each test gets its own fixture object and so a handler
    // that has opened nothing yet.
    TQalysRefBillHandler drillDown;
};

TEST_F(QalysRefBillTest, ADoubleClickOnARowOpensItsBill) {
    StoreBill("A-01", {{"A-01", 2026, 1, "x", 1}});
    // Two detail rows still make one bill with one id. It is stored second, so a drill-down that
    // took the first row would open A-01 and fail the checks below.
    const int32_t b = StoreBill("B-02", {{"B-02", 2026, 1, "y", 2}, {"B-02", 2026, 1, "z", 3}});
    TBillListFrame& list = Open();
    const int row = RowOf(list, "B-02");
    ASSERT_GT(row, 0);
    // GridViewDblClick() takes no row, so the focused cell must be set first to say which bill is
    // meant.
    ASSERT_TRUE(list.GetGridView().FocusCell(list.ColByColumnName("SQDBH"), row));

    list.GridViewDblClick();

    TBillViewFrame* bill = drillDown.LastOpened();
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(GetFrameMgr().FrameWindows().back()->HostedFrame(), bill);
    EXPECT_EQ(bill->Model()->LoadedRowID(), b);
    EXPECT_EQ(bill->View()->BillIDs, std::vector<int32_t>{b});
    EXPECT_NE(bill->View()->DumpBill().find("B-02"), std::string::npos) << bill->View()->DumpBill();
}

TEST_F(QalysRefBillTest, ABillDeletedAfterTheQueryOpensNoEmptyWindow) {
    const int32_t a = StoreBill("A-01", {{"A-01", 2026, 1, "x", 1}});
    TBillListFrame& list = Open();
    // Counted after the list is open, so a difference at the end can only come from a bill window.
    const size_t windows = GetFrameMgr().FrameWindows().size();

    // The bill is deleted after the query ran: the drill-down says so.
    const int row = RowOf(list, "A-01");
    ASSERT_GT(row, 0);
    // The query is not run again, so the grid still shows the row and its index stays valid
    // although the bill's head is gone.
    db->Execute("delete from BD_Head where RwID = ?", {Variant(a)});
    list.GetGridView().FocusCell(list.ColByColumnName("SQDBH"), row);
    // The inner catch checks the text, which must name the missing id, and throws again so that
    // the outer macro still sees the exception type.
    EXPECT_THROW(
        {
            try {
                list.GridViewDblClick();
            } catch (const EQELException& e) {
                EXPECT_EQ(std::string(e.what()), "单据 " + std::to_string(a) + " 不存在。");
                throw;
            }
        },
        EQELException);
    EXPECT_EQ(GetFrameMgr().FrameWindows().size(), windows);
    EXPECT_EQ(drillDown.LastOpened(), nullptr);
}

}  // namespace

}  // namespace test_qalysrefbill
