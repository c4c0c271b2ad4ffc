// The origin dialog of a payables bill, the payables options page and the
// data-diagnosis item.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "K8_Frame_Payable_YFBillOriginFind.h"
#include "K8_Frame_SysOption.h"
#include "K8_Job_PayableBill.h"
#include "K8_Util_Payable_Dgns.h"
#include "PybClientFixture.h"
#include "platform/maintenance/diagnose.h"
#include "platform/screens/framemgr.h"

namespace test_Frames {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;
using payables_jobs::TYFBillOriginFindInfo;
using platform::EncodeDate;
using platform::Variant;

// One canned row of the service's answer. The members stand in the same order as the default field
// names of AnswerOrigins, and Code must not be null because a std::string is built from it.
struct TOriginRow {
    int64_t Type;
    const char* Code;
    platform::TDateTime Date;
    double Price;
};

// The origin bills as the payables service answers them; fields names the
// columns of the answer.
void AnswerOrigins(TPybClientFixture& f, std::vector<TOriginRow> rows,
                   std::vector<std::string> fields = {"BillType", "RefCode", "BillDate", "Price"}) {
    // The handler holds its own copies of rows and fields, because it runs only when the dialog
    // makes its call, after the parameters of AnswerOrigins are gone.
    f.pyb.AnswerCall<TYFBillOriginFindInfo>([rows, fields](TYFBillOriginFindInfo&, platform::TQELSimpleCallContext& call) {
        auto& rs = call.AddRecordSet();
        // Types are matched to names by position. A caller's list may therefore only shorten the
        // default one from its end: a fifth name would read past this array, and reordered names
        // would get another column's type.
        const platform::TQELDataType types[] = {platform::dtInteger, platform::dtString, platform::dtDateTime,
                                                platform::dtFloat};
        for (size_t i = 0; i < fields.size(); ++i) rs.AddField(fields[i], types[i]);
        for (const TOriginRow& r : rows) {
            std::vector<Variant> values = {Variant(r.Type), Variant(std::string(r.Code)), Variant(r.Date),
                                           Variant(r.Price)};
            // Cuts the row to the answered columns. With three names the price value is dropped,
            // so the row still fits its record set.
            values.resize(fields.size());
            rs.AppendRow(values);
        }
    });
}

// The grid's data rows as text: "type|code|date|amount" each.
std::vector<std::string> OpenOrigin(TPybClientFixture& f, int32_t billID, int* result = nullptr) {
    std::vector<std::string> rows;
    // The script must be registered before ShowModalFrame, which runs it while the dialog is up.
    // It fills rows by reference, so the list is complete once that call returns.
    f.User().ExpectModalFrame(TYFBillOriginFrame::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
        auto& dialog = dynamic_cast<TYFBillOriginFrame&>(frame);
        EXPECT_EQ(dialog.Caption(), "应付单据来源查询");
        const auto& grid = dialog.DataGridView;
        EXPECT_EQ(grid.Cells(1, 0), "单据类型");
        EXPECT_EQ(grid.Cells(4, 0), "金额");
        EXPECT_EQ(grid.Columns(2).Width, 120);
        EXPECT_EQ(grid.Columns(4).Width, 100);
        // Row 0 holds the headings checked above, so the data starts at row 1. Each later row is
        // collected, blank ones included.
        for (int r = 1; r < grid.RowCount(); ++r)
            rows.push_back(grid.Cells(1, r) + "|" + grid.Cells(2, r) + "|" + grid.Cells(3, r) + "|" + grid.Cells(4, r));
        dialog.OkK8Button.UserClick();
    });
    const int r = platform::GetFrameMgr().ShowModalFrame(nullptr, TYFBillOriginFrame::K8ClassID, nullptr, billID);
    if (result) *result = r;
    return rows;
}

TEST(PybOrigin, TheGridShowsTheOriginBillsByType) {
    TPybClientFixture f;
    // Type 7 has no name, so its text is empty but its row stays. The price -15.125 is exact in
    // binary and a true tie; "-15.13" shows that halves are rounded away from zero.
    AnswerOrigins(f, {{1, "YS-1", EncodeDate(2025, 5, 2), 1200.5},
                      {3, "JJ-2", EncodeDate(2025, 5, 3), 80},
                      {4, "TH-3", EncodeDate(2025, 5, 4), -15.125},
                      {7, "QT-4", EncodeDate(2025, 5, 5), 1}});
    int result = 0;
    const auto rows = OpenOrigin(f, 42, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(rows, (std::vector<std::string>{"验收单|YS-1|2025-05-02|1200.50", "紧急验收单|JJ-2|2025-05-03|80.00",
                                              "退货单|TH-3|2025-05-04|-15.13", "|QT-4|2025-05-05|1.00"}));
    // One opening makes one call, and the bill ID passed as the last argument of ShowModalFrame
    // arrives in it as BillRwID.
    ASSERT_EQ(f.pyb.CallCount<TYFBillOriginFindInfo>(), 1);
    EXPECT_EQ(f.pyb.LastCall<TYFBillOriginFindInfo>().RecordType(), "TYFBillOriginFindInfo");
    EXPECT_EQ(f.pyb.SentCalls<TYFBillOriginFindInfo>().front().BillRwID, 42);
    EXPECT_EQ(f.pyb.SentCalls<TYFBillOriginFindInfo>().front().Text, "");
}

TEST(PybOrigin, ABillWithoutOriginShowsOneEmptyRow) {
    TPybClientFixture f;
    AnswerOrigins(f, {});
    // An empty answer still leaves one blank data row in the grid, so the result is one string of
    // three separators and not an empty vector.
    EXPECT_EQ(OpenOrigin(f, 42), (std::vector<std::string>{"|||"}));
}

TEST(PybOrigin, AnAnswerWithoutTheOriginColumnsIsToldAndOpensNothing) {
    TPybClientFixture f;
    // The row is cut to three values along with the names, so the answer is consistent in itself
    // and lacks nothing but the price column.
    AnswerOrigins(f, {{1, "YS-1", EncodeDate(2025, 5, 2), 10}}, {"BillType", "RefCode", "BillDate"});
    f.User().ExpectError("应付单据来源查询的结果缺少字段“Price”。");
    // No dialog script is registered here, since the missing column has to be noticed before the
    // dialog comes up. The result is 0, unlike the 1 that OK gives.
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, TYFBillOriginFrame::K8ClassID, nullptr, 42), 0);
    f.User().Verify();
}

// ---- the options page

class PybOptionsPageTest : public ::testing::Test {
protected:
    // Opens the options dialog with the page, lets act change it and presses OK.
    void Edit(const std::function<void(TAPSysOptionFrame&)>& act) {
        f.User().ExpectModalFrame(platform::TFrmSysOptions::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
            auto& dialog = dynamic_cast<platform::TFrmSysOptions&>(frame);
            // The dialog is opened with this one page, so it is at index 0. The pointer cast gives
            // null for another type, and the assertion then leaves the lambda before act uses the
            // page.
            auto* page = dynamic_cast<TAPSysOptionFrame*>(dialog.OptionPages().at(0));
            ASSERT_NE(page, nullptr);
            act(*page);
            dialog.btnOk.UserClick();
        });
        platform::ShowSysOptionsDialog({TAPSysOptionFrame::K8ClassID});
    }
    auto& Store() { return f.Module().GetAppOptInfoProvider(); }
    // Loads the stored blob into a fresh object, so the checks see what was saved and not what the
    // page holds. FindItem's result is dereferenced directly, so the item must already exist.
    std::unique_ptr<payables_jobs::TPayableSystemInfo> Stored() {
        auto info = std::make_unique<payables_jobs::TPayableSystemInfo>();
        Store().FindItem(275, "801")->LoadObject(*info);
        return info;
    }
    // GoogleTest builds a new fixture object for each test, so items saved by one test's page are
    // not carried over through this member.
    TPybClientFixture f;
};

TEST_F(PybOptionsPageTest, TheFirstSaveCreatesTheItemAndTheRuleIsShownAgain) {
    Edit([](TAPSysOptionFrame& page) {
        EXPECT_EQ(page.Caption(), "应付系统选项");
        EXPECT_TRUE(page.cbMonthEndCheck.Checked());
        EXPECT_FALSE(page.cbApportion.Visible());
        EXPECT_EQ(page.cbApportion.ItemIndex(), 0);
        EXPECT_EQ(page.cbApportion.Count(), 2);
    });
    EXPECT_FALSE(Store().FindItem(275, "801").has_value());  // nothing changed: nothing written

    // The box starts checked, so one click stores false. The rule was not touched and is stored
    // with its default, first-in-first-out.
    Edit([](TAPSysOptionFrame& page) { page.cbMonthEndCheck.UserClick(); });
    ASSERT_TRUE(Store().FindItem(275, "801").has_value());
    EXPECT_FALSE(Stored()->MonthEndCheckPz());
    EXPECT_EQ(Stored()->ApportionRule(), payables_jobs::pparFIFO);

    Edit([](TAPSysOptionFrame& page) {
        EXPECT_FALSE(page.cbMonthEndCheck.Checked());
        // The index is set from code and not by a simulated user, so the test reports the change
        // itself through DataChanged before OK. Index 1 is stored as last-in-first-out.
        page.cbApportion.SetItemIndex(1);
        page.DataChanged();
    });
    EXPECT_EQ(Stored()->ApportionRule(), payables_jobs::pparLIFO);
    Edit([](TAPSysOptionFrame& page) { EXPECT_EQ(page.cbApportion.ItemIndex(), 1); });
    // Two saves have run by now, and the second must update the item of the first instead of
    // adding another.
    EXPECT_EQ(Store().ItemsOfType(275).size(), 1u);
}

TEST_F(PybOptionsPageTest, AnEmptyBlobOpensWithTheDefaults) {
    // This item has a text but no object, a different state from a missing item. The page must
    // show the same defaults for both.
    auto empty = Store().GetOrCreateItem(275, "801");
    empty.Text = "kept";
    Store().SaveItem(empty);
    Edit([](TAPSysOptionFrame& page) {
        EXPECT_TRUE(page.cbMonthEndCheck.Checked());
        EXPECT_EQ(page.cbApportion.ItemIndex(), 0);
    });
    // Pressing OK on untouched defaults must not write them into the item.
    EXPECT_FALSE(Store().FindItem(275, "801")->HasObject());
}

TEST_F(PybOptionsPageTest, AnUnreadableBlobIsToldAndReplacedByTheNextSave) {
    auto bad = Store().GetOrCreateItem(275, "801");
    bad.BlobText = "FFFF";
    Store().SaveItem(bad);
    f.User().ExpectHint("应付系统选项无法读取，本次使用默认选项。请在选项中重新保存应付系统选项。");
    Edit([](TAPSysOptionFrame& page) {
        EXPECT_TRUE(page.cbMonthEndCheck.Checked());
        EXPECT_EQ(page.cbApportion.ItemIndex(), 0);
    });
    f.User().Verify();
    EXPECT_EQ(Store().FindItem(275, "801")->BlobText, "FFFF");  // opening changed nothing
    // The blob is still unreadable, so the second opening gives the hint again and needs its own
    // expectation.
    f.User().ExpectHint("应付系统选项无法读取，本次使用默认选项。请在选项中重新保存应付系统选项。");
    Edit([](TAPSysOptionFrame& page) { page.cbMonthEndCheck.UserClick(); });
    f.User().Verify();
    EXPECT_FALSE(Stored()->MonthEndCheckPz());
    EXPECT_EQ(Store().ItemsOfType(275).size(), 1u);
}

TEST(PybDiagnose, TheOtherPayablesVoucherWordItemIsListed) {
    const platform::TDiagnoseBaseItem* found = nullptr;
    // The test creates no item itself and relies on the global list already holding it. The loop
    // runs to the end, so the last item with this ID would be the one checked.
    for (const platform::TDiagnoseBaseItem* item : platform::DiagnoseItems())
        if (item->DgnsID() == 7057) found = item;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->DgnsCaption(), "应付款单（其他）中凭证字为空数据检测与修复");
    EXPECT_EQ(found->DgnsDescription(), "检测应付款单（其他）中中凭证字为空的历史数据，并且修改。");
    EXPECT_EQ(found->DgnsOnwerSvcID(), 0x11c10010u);
    EXPECT_TRUE(found->DgnsSupRepair());
}

}  // namespace test_Frames
