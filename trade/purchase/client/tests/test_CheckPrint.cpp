// The acceptance receipt: its rounding and total, in figures and in words,
// and the receipt screen against a fake purchasing service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frame_CheckPrint.h"
#include "K8JXC_Job_CGFP.h"
#include "platform/analysis/printscheme.h"
#include "platform/core/format.h"
#include "platform/core/moneywords.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "cgpicker.h"
#include "tradefixture.h"

namespace test_CheckPrint {

using namespace platform;
using namespace platform::acceptance_tables;
using namespace purchase_client;
using purchase_jobs::TLoadYSDDataJob;
using trade_common_client::TFrmGLBillSelection;

// The rule is to scale, add 0.5 and cut off the fraction, so negative values do not mirror
// positive ones: -1.236 becomes -123.6 + 0.5 = -123.1, cut to -123, hence -1.23 and not -1.24.
// With zero digits asked for, 2.26 still keeps one decimal.
TEST(CheckPrint, RealRoundHalfUpTruncatingTowardZero) {
    const struct {
        int n;
        double x, expected;
    } cases[] = {
        {2, 10.126, 10.13}, {2, 5.004, 5.0}, {2, 0.125, 0.13}, {3, 2.0625, 2.063},
        {0, 2.26, 2.3},  // below 1: one decimal
        {2, -1.234, -1.22},  // x·F + 0.5 = -122.9 cut toward zero
        {2, -1.236, -1.23},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RealRound(c.n, c.x), c.expected) << c.n << " " << c.x;
}

TEST(CheckPrint, TheTotalAddsTheRoundedAmounts) {
    // The amounts become 10.13 and 5.00 before they are added. Rounding the raw sum once would
    // also give 15.13 here; the three-halves check at the end separates the two orders, since a
    // raw sum of 0.015 rounded once cannot reach 0.03.
    const double total = CheckPrintTotal({10.126, 5.004});
    EXPECT_DOUBLE_EQ(total, 15.13);
    EXPECT_EQ(platform::FormatFloat("0.00", total), "15.13");
    EXPECT_EQ(platform::FloatToChineseMoneyStr(total), "壹拾伍元壹角叁分");
    EXPECT_DOUBLE_EQ(CheckPrintTotal({}), 0);
    // Three halves of a cent each round up before they are added.
    EXPECT_DOUBLE_EQ(CheckPrintTotal({0.005, 0.005, 0.005}), 0.03);
}

// The id does more than number the row: Line also uses it as the day in March 2026, so it must be
// from 1 to 31, and id 9 switches the line to the second supplier.
struct LineData {
    int32_t id;
    const char* code;
    double money;
};

// Wires a fake purchasing service into the session of TradeFixture. The service reference is
// initialised from that session, which works because base classes are constructed before members.
class CheckPrintTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    CheckPrintTest() : service(session.Service(0x12010000)) {
        // The fake looks at QueryKind alone and ignores supplier, store and kind filters. Tests
        // that care about the filters therefore inspect the jobs that were sent, not the rows that
        // came back.
        service.Answer<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData, [](TLoadYSDDataJob& job) {
            // Selection list: two rows of YS01, one of YS02; chosen bills: their rows out of ID order.
            const std::vector<LineData> rows =
                job.Data.QueryKind == 2 ? std::vector<LineData>{{5, "YS01", 1}, {6, "YS01", 2}, {7, "YS02", 3}}
                                        : std::vector<LineData>{{9, "YS02", 2.5}, {4, "YS01", 10.126}, {8, "YS01", 5.004}};
            // The job itself serves as the collection that receives the lines.
            for (const auto& r : rows) Line(job, r);
        });
    }
    // Open frames are closed in the destructor body, while the service, the print information and
    // the session of the base class still exist.
    ~CheckPrintTest() override { GetFrameMgr().CloseAll(); }

    // Static so that the answer handler, a lambda that captures nothing, can call it. The returned
    // reference lets a test alter a line after it is created, as the quick print test does to
    // clear a price.
    static TK8CacheItem& Line(TQELCollection& owner, const LineData& r) {
        auto& line = TableLabelByID(tbl_JXC_SHDB).CreateEmptyCacheItem(owner);
        line.FieldByColumnID(1).SetAsInteger(r.id);
        line.FieldByColumnID(shbBillCode).SetAsString(r.code);
        line.FieldByColumnID(shbWPCode).SetAsString("0101");
        line.FieldByColumnID(shbWPName).SetAsString("大米");
        line.FieldByColumnID(shbPrice).SetAsFloat(3.5);
        line.FieldByColumnID(shbMoney).SetAsFloat(r.money);
        line.FieldByColumnID(shbGYSCode).SetAsString(r.id == 9 ? "04" : "03");
        line.FieldByColumnID(shbGYSName).SetAsString(r.id == 9 ? "乙公司" : "甲公司");
        line.FieldByColumnID(shbDate).SetAsDateTime(EncodeDate(2026, 3, r.id));
        return line;
    }
    // A non-null object is a bill to show at once. The code presets the bill type: 0 gives the
    // ordinary acceptance, 1 the no-order kind and 2 leaves it unselected. EXPECT is used because
    // ASSERT cannot appear in a function that returns a value.
    TFrmCheckPrint& Open(TQELBase* object, int code) {
        auto* f = dynamic_cast<TFrmCheckPrint*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x1202002f, object, code));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // The header lines of the last print.
    std::vector<std::string> PrintedLines() const {
        // Reads the latest print job, so a print or preview must have run before this is called.
        std::vector<std::string> lines;
        for (const auto& line : session.Printed().Jobs().back().Lines) lines.push_back(line.Text);
        return lines;
    }
    // Whether the last print holds a cell with that text.
    bool PrintedCell(const std::string& text) const {
        // Needs an earlier print as well. Note that CellText takes the column first, then the row.
        const auto& cells = session.Printed().Jobs().back().Cells;
        for (int r = 0; r < cells.RowCount(); ++r)
            for (int c = 0; c < cells.ColCount(); ++c)
                if (cells.CellText(c, r) == text) return true;
        return false;
    }
    // Must be called before ActChoose, because the selection dialog opens while that action runs.
    // The fake's list has three rows, 5 and 6 for YS01 and 7 for YS02, which the dialog merges
    // into two.
    void PickBothBills() {
        user.ExpectModalFrame(TFrmGLBillSelection::K8ClassID, [](TQELClientBaseFrame& d) {
            auto& dialog = dynamic_cast<TFrmGLBillSelection&>(d);
            EXPECT_EQ(dialog.Rows().Count(), 2);  // one row per bill code
            d.Execute("BtnSelAll");
            d.Execute("ActOK");
        });
    }
    TFakeService& service;
    TPrintInfoService printInfo;
};

// The lines carry empty bill codes and dates of 1 and 2 March, so the YS09 and the 12 March found
// on the receipt can only have come from the head.
TEST_F(CheckPrintTest, QuickPrintShowsTheBillAndPrintsThroughTheReportPrinter) {
    auto head = TableLabelByID(tbl_JXC_SHDH).CreateEmptyCacheItem();
    head->FieldByColumnID(6).SetAsString("YS09");
    head->FieldByColumnID(shhGYS).SetAsInteger(3);
    head->FieldByColumnID(shhGYSCode).SetAsString("03");
    head->FieldByColumnID(shhGYSName).SetAsString("甲公司");
    head->FieldByColumnID(shhDate).SetAsDateTime(EncodeDate(2026, 3, 12));
    Line(*head, {1, "", 10.126});
    Line(*head, {2, "", 5.004}).FieldByColumnID(shbPrice).Clear();
    auto& f = Open(head.get(), 0);
    EXPECT_TRUE(f.Preloaded());
    EXPECT_EQ(f.CbbBillType.Text(), "验收单");
    ASSERT_EQ(f.LoadedRows().Count(), 2);
    // Data starts at grid row 1. Amounts are shown rounded without trailing zeros, so 5.004
    // appears as 5, while prices are padded on the left and keep two decimals.
    EXPECT_EQ(f.GvCheckList.Cells(cpMoney, 1), "10.13");
    EXPECT_EQ(f.GvCheckList.Cells(cpMoney, 2), "5");
    EXPECT_EQ(f.GvCheckList.Cells(cpPrice, 1), "    3.50");
    EXPECT_EQ(f.GvCheckList.Cells(cpPrice, 2), "");  // an empty price stays empty
    EXPECT_EQ(f.lcTotal.Text(), "15.13");
    EXPECT_EQ(f.lePrinttitle.Text(), "本单位");
    EXPECT_EQ(f.DpeStartDate.Date(), EncodeDate(2026, 3, 1));
    f.Execute("ActPrint");
    // A screen opened with a bill prints by this route, and the end of the test shows that it
    // keeps doing so after an extraction. A screen opened without one uses prQPrint instead.
    EXPECT_EQ(f.LastPrintRoute(), TFrmCheckPrint::prPrint);
    const auto lines = PrintedLines();
    // Guards the fixed indexes below, which go up to 11.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "订单验收回执");
    EXPECT_EQ(lines[1], "单位: 本单位");
    EXPECT_EQ(lines[2], "回执日期: " + DateToStr(EncodeDate(2026, 3, 12)));
    EXPECT_EQ(lines[3], "供应商：甲公司(03)");
    EXPECT_EQ(lines[4], "验收单号：YS09");
    EXPECT_EQ(lines[5], "制单人：admin");
    EXPECT_EQ(lines[7], "合计金额: ￥15.13");
    EXPECT_EQ(lines[8], "合计金额大写:壹拾伍元壹角叁分");
    EXPECT_EQ(lines[11], "验收:__________  库房(部门):___________  供应商:___________");
    EXPECT_TRUE(PrintedCell("10.13"));
    // Other bills extracted on the same screen still print through Print.
    f.FilterRow().FieldByColumnID(shbGYS).SetAsInteger(3);
    // The supplier has just been set because ActChoose refuses to run without one.
    PickBothBills();
    f.Execute("ActChoose");
    f.Execute("ActPrint");
    EXPECT_EQ(f.LastPrintRoute(), TFrmCheckPrint::prPrint);
    user.Verify();
}

TEST_F(CheckPrintTest, ExtractionLoadsTheChosenBillsSortedByRow) {
    auto& f = Open(nullptr, 2);  // the no-order acceptance screen: no kind
    EXPECT_FALSE(f.Preloaded());
    // With no type selected the index is -1, and the same -1 goes out as AcceptKind in the list
    // query.
    EXPECT_EQ(f.CbbBillType.ItemIndex(), -1);
    EXPECT_FALSE(f.ActPrint.Enabled());
    // The expected error is registered before the action that raises it. The call count then shows
    // that the missing supplier stops the extraction before any query is sent.
    user.ExpectError("您必须先选择一个供应商!");
    f.Execute("ActChoose");
    EXPECT_EQ(service.Calls<TLoadYSDDataJob>(), 0);
    f.FilterRow().FieldByColumnID(shbGYS).SetAsInteger(3);
    f.FilterRow().FieldByColumnID(shbYHY).SetAsInteger(6);
    f.FilterRow().FieldByColumnID(shbStore).SetAsInteger(2);
    PickBothBills();
    f.Execute("ActChoose");
    const auto sent = service.Sent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData);
    // One extraction sends two queries: kind 2 fetches the list for the dialog, and kind 3 fetches
    // the rows of the bills picked there.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->Data.QueryKind, 2);
    EXPECT_EQ(sent[0]->Data.InspectorID, 6);
    EXPECT_EQ(sent[0]->Data.AcceptKind, -1);
    EXPECT_EQ(sent[1]->Data.QueryKind, 3);
    // The picked codes travel as one quoted, comma-separated string. The inspector filter of 6
    // narrows the list query and is reset to 0 here, whereas supplier and store are sent again.
    EXPECT_EQ(sent[1]->Data.BillCode, "'YS01','YS02'");
    EXPECT_EQ(sent[1]->Data.InspectorID, 0);
    EXPECT_EQ(sent[1]->Data.GYSID, 3);
    EXPECT_EQ(sent[1]->Data.StoreID, 2);
    ASSERT_EQ(f.LoadedRows().Count(), 3);
    // The fake answers with ids 9, 4, 8, and the screen holds them as 4, 8, 9. The order matters
    // for the header too, which takes its supplier and bill number from the first row.
    EXPECT_EQ(f.LoadedRows().ItemAs<TK8CacheItem>(0).FieldByColumnID(1).AsInteger(), 4);
    EXPECT_EQ(f.LoadedRows().ItemAs<TK8CacheItem>(2).FieldByColumnID(1).AsInteger(), 9);
    EXPECT_EQ(f.lcTotal.Text(), "17.63");  // 10.13 + 5 + 2.5
    f.Execute("ActPrint");
    EXPECT_EQ(f.LastPrintRoute(), TFrmCheckPrint::prQPrint);
    const auto lines = PrintedLines();
    EXPECT_EQ(lines[0], "订单验收回执");
    EXPECT_EQ(lines[3], "供应商：甲公司(03)");  // the first row's supplier only
    EXPECT_EQ(lines[4], "验收单号：YS01");
    EXPECT_EQ(lines[7], "合计金额: ￥17.63");
    f.Execute("ActPreview");
    EXPECT_EQ(session.Printed().Jobs().back().Mode, TPrintMode::Preview);
    user.Verify();
}

TEST_F(CheckPrintTest, TheNoOrderKindTitlesTheReceipt) {
    auto& f = Open(nullptr, 1);
    EXPECT_EQ(f.CbbBillType.Text(), "无订单收货");
    f.FilterRow().FieldByColumnID(shbGYS).SetAsInteger(3);
    PickBothBills();
    f.Execute("ActChoose");
    // The last job sent is the one for the chosen bills, so this shows that the kind, 2 for
    // no-order receipts, is passed with that query as well.
    EXPECT_EQ(service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData).Data.AcceptKind, 2);
    f.Execute("ActPreview");
    EXPECT_EQ(PrintedLines()[0], "无订单验收回执");
    user.Verify();
}

TEST_F(CheckPrintTest, FilterLookups) {
    // The three employees differ in DutyID, and just the one with 406 is offered by a plain click.
    // The lookup data is inserted before the screen is opened.
    db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (1, '01', '张三', -1, 405), "
                "(2, '02', '李四', -1, 406), (3, '03', '王五', -1, 505)");
    db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (3, '03', '采购部', 1)");
    db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, StoreKind) values (1, '01', '主仓库', 1, 0), "
                "(2, '02', '车间库', 1, 1)");
    auto& f = Open(nullptr, 0);
    cgtest::TRecordingPicker picker;
    f.BueYHY.ButtonClick();
    EXPECT_EQ(picker.Offered, (std::vector<int32_t>{2}));
    EXPECT_EQ(f.FilterRow().FieldByColumnID(shbYHY).AsInteger(), 2);
    // Ctrl+A on the edit widens the next lookup to all employees. The flag lasts for one click:
    // the click clears it, and the following one offers employee 2 alone again.
    f.PressKey("BueYHY", 'A', ssCtrl);
    EXPECT_TRUE(f.CtrlFlag());
    f.BueYHY.ButtonClick();
    EXPECT_EQ(picker.Offered, (std::vector<int32_t>{1, 2, 3}));  // every employee once
    EXPECT_FALSE(f.CtrlFlag());
    f.BueYHY.ButtonClick();
    EXPECT_EQ(picker.Offered, (std::vector<int32_t>{2}));
    // Stores of kind 0 only; a department clears the store and a store the department.
    f.StoreBEdt.ButtonClick();
    // Store 2 has StoreKind 1 and is left out.
    EXPECT_EQ(picker.Offered, (std::vector<int32_t>{1}));
    EXPECT_EQ(f.FilterRow().FieldByColumnID(shbStore).AsInteger(), 1);
    // Department and store exclude each other, and the one given up must lose its id, its name and
    // its edit text together, or the screen would show a filter that is no longer applied.
    f.BMBEdt.ButtonClick();
    EXPECT_EQ(f.FilterRow().FieldByColumnID(shbDept).AsInteger(), 3);
    EXPECT_EQ(f.FilterRow().FieldByColumnID(shbStore).AsInteger(), 0);
    EXPECT_EQ(f.FilterRow().FieldByColumnID(shbStoreName).AsString(), "");
    EXPECT_EQ(f.StoreBEdt.Text(), "");
    // The same exclusion in the other direction: picking store 1 sets department 3 back to 0.
    f.StoreBEdt.ButtonClick();
    EXPECT_EQ(f.FilterRow().FieldByColumnID(shbStore).AsInteger(), 1);
    EXPECT_EQ(f.FilterRow().FieldByColumnID(shbDept).AsInteger(), 0);
    EXPECT_EQ(f.BMBEdt.Text(), "");
}

}  // namespace test_CheckPrint
