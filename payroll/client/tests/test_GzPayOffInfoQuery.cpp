// The pay-off table screen: the records offered, the pay-off shown, the
// payslips through their own column scheme, and a category without pay-offs.
#include <gtest/gtest.h>

#include "platform/sheet/workbook.h"

#include "GzFixture.h"
#include "K8_Frame_GzPayOffInfoQuery.h"
#include "K8_Frame_GzSelCondiSet.h"
#include "platform/analysis/printscheme.h"
#include "platform/core/text.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/tempdir.h"

#include <fstream>
#include <sstream>

namespace test_GzPayOffInfoQuery {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;

namespace {

// Seeds pay-offs and answers the screen's list job from the session's own database, so the form
// opened by Open runs on real rows and real SQL. The rows cover the cases the tests tell apart: a
// later period, a single pay-off, number 0 and an earlier year.
struct TGzPfInfoFixture : TGzFixture {
    platform::TPrintInfoService printInfo;  // the payslip printer's scheme
    explicit TGzPfInfoFixture(bool withRecords = true) {
        auto& db = *session.Database();
        // Without these rows the list query has nothing to return, which is the case that makes
        // the screen refuse to open.
        if (withRecords)
            db.ExecScript(
                "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, BMID, GzYear, GzPeriod, GzSerialNo, F1, F2) values "
                "(1, 1, 1, 1, 2026, 3, 1, 3000, 100), (2, 1, 2, 3, 2026, 3, 1, 4000, 200), "
                "(3, 1, 1, 1, 2026, 2, 1, 2900, 50);"
                "insert into Gz_PayOffRec (GzLbID, GzYear, GzPeriod, GzSerialNo, IsSinglePay) values "
                "(1, 2026, 4, 1, 0), (1, 2026, 3, 1, 1), (1, 2026, 2, 2, 0), (1, 2026, 2, 0, 0), (1, 2025, 12, 1, 0);");
        // GzYear is bound twice, once for each of its placeholders: 0 switches the year filter
        // off, 2025 keeps that year's records. The descending order puts the newest pay-off first,
        // and the combo tests rely on that order.
        service.Answer<pj::TGetPayOffRecInfoJob>(pj::jm_GetPayOffRec_List, [this](pj::TGetPayOffRecInfoJob& job) {
            job.AddRecordSet(session.Database()->Query(
                "select * from Gz_PayOffRec where GzLbID = ? and (? = 0 or GzYear = ?) "
                "order by GzYear desc, GzPeriod desc, GzSerialNo desc",
                {job.Data.GzLbID, job.Data.GzYear, job.Data.GzYear}));
        });
        Dm();
    }
    // Opens the screen non-modally, so control comes back to the test, and then finds it through
    // the active form. The result is nullptr when no form is active or when it hosts another kind
    // of frame, so callers check it before use.
    TK8FrmPfInfo* Open() {
        platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, TK8FrmPfInfo::K8ClassID);
        auto* form = platform::ActiveForm();
        return form ? dynamic_cast<TK8FrmPfInfo*>(form->HostedFrame()) : nullptr;
    }
};

// Keeps the order of the combo, so comparing the result checks the sorting as well as the entries.
std::vector<std::string> Items(const platform::TComboBox& combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo.Count(); ++i) items.push_back(combo.Items(i).Text);
    return items;
}

}  // namespace

TEST(GzPayOffInfoQuery, OffersTheRecordsUpToTheCurrentPeriodAndShowsTheChosenOne) {
    TGzPfInfoFixture f;
    TK8FrmPfInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // Four of the five records belong to 2026, yet the year is listed once.
    EXPECT_EQ(Items(frame->CmbYear), (std::vector<std::string>{"2026", "2025"}));
    // Period 4 is after the current period, pay-off number 0 is never offered; a single pay-off has no number.
    EXPECT_EQ(Items(frame->CmbPayOffRec), (std::vector<std::string>{"2026年3期", "2026年2期2次"}));
    EXPECT_EQ(frame->GetFaName(""), "工资发放表1");
    // The entry "2026年3期" shows no number because IsSinglePay is 1, but the query still has to
    // carry the record's GzSerialNo.
    EXPECT_EQ(frame->PayOffQuery().GzSerialNo, 1);
    // Cells takes column, then row. Row 2 is the first data row, so the two March employees stand
    // in rows 2 and 3.
    EXPECT_EQ(frame->GvResult.Cells(3, 2), "张三");
    EXPECT_EQ(frame->GvResult.Cells(3, 3), "李四");
    // The choice is made by the shown text, and the record behind it must supply both keys: period
    // 2 and number 2. No salary row is seeded for that number, so the query is checked and not the
    // grid.
    frame->Select("CmbPayOffRec", "2026年2期2次");
    EXPECT_EQ(frame->PayOffQuery().GzPeriod, 2);
    EXPECT_EQ(frame->PayOffQuery().GzSerialNo, 2);
    // Changing the year refills the pay-off list and moves the query along without a further
    // choice. Period 12 is offered although it is greater than the current period 3, because its
    // year is earlier.
    frame->Select("CmbYear", "2025");
    EXPECT_EQ(Items(frame->CmbPayOffRec), (std::vector<std::string>{"2025年12期1次"}));
    EXPECT_EQ(frame->PayOffQuery().GzYear, 2025);
    platform::ActiveForm()->Close(true);
}

TEST(GzPayOffInfoQuery, PayslipsUseTheirOwnColumnSchemeAndTheScreenKeepsItsOwn) {
    TGzPfInfoFixture f;
    TK8FrmPfInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // Taken before the payslips bring in their own columns, to be compared once the preview is
    // over.
    const int columns = frame->GvResult.ColCount();
    // Two columns a row split the three fields chosen below into two segments: two fields in the
    // first, one in the second.
    frame->WagePrinter()->Settings.WageColCount = 2;
    frame->WagePrinter()->Settings.ShowPageNumber = true;
    // Cancel: nothing printed.
    f.session.User().ExpectModalFrame(TK8FrmSelCondi::K8ClassID,
                                      [](platform::TQELClientBaseFrame& dlg) { dlg.Execute("取消"); });
    // The modal dialog is answered inside this call, so its script has to be registered
    // beforehand.
    frame->Execute("Act_WagePreview");
    EXPECT_TRUE(f.session.Printed().Jobs().empty());
    EXPECT_EQ(frame->PayOffQuery().Data.FaName, "工资发放表1");  // closing stores the screen's own columns
    // The name, the basic wage and the bonus on the payslips, two columns a row.
    f.session.User().ExpectModalFrame(TK8FrmSelCondi::K8ClassID, [](platform::TQELClientBaseFrame& dlg) {
        // Starts from an empty choice, so the payslip holds just the three fields added below, in
        // the order they are added.
        dlg.Execute("BtnRemoveAll");
        dlg.Select("LstLeft", "员工姓名");
        dlg.Execute("BtnAdd");
        dlg.Select("LstLeft", "基本工资");
        dlg.Execute("BtnAdd");
        dlg.Select("LstLeft", "奖金");
        dlg.Execute("BtnAdd");
        dlg.Execute("BtnOK");
    });
    frame->Execute("Act_WagePreview");
    f.session.User().Verify();
    // The cancelled preview left no job, so the single one here comes from the confirmed dialog.
    ASSERT_EQ(f.session.Printed().Jobs().size(), 1u);
    const auto& job = f.session.Printed().Jobs().back();
    const auto& w = frame->WagePrinter()->WageGrid();
    // Each segment takes a caption row and a value row: 2 payslips * 2 segments * 2 rows, plus row
    // 0 above them, gives 9. The first payslip fills rows 1 to 4 and the second rows 5 to 8.
    ASSERT_EQ(w.RowCount(), 2 * 2 * 2 + 1);  // two payslips of two segments
    EXPECT_EQ(w.Cells(1, 1), "员工姓名");
    EXPECT_EQ(w.Cells(2, 1), "基本工资");
    EXPECT_EQ(w.Cells(1, 2), "张三");
    EXPECT_EQ(w.Cells(2, 2), "3000.00");
    // The third field wraps into the second segment, so its caption is back in column 1, with the
    // value in the row below.
    EXPECT_EQ(w.Cells(1, 3), "奖金");
    EXPECT_EQ(w.Cells(1, 4), "100.00");
    // Row 6 is the first value row of the second payslip, and column 2 is the basic wage.
    EXPECT_EQ(w.Cells(2, 6), "4000.00");
    // Row 4 is the last row of the first payslip, so the break falls between two payslips and not
    // between the segments of one.
    EXPECT_EQ(job.PageBreaks, (std::vector<int>{4}));
    ASSERT_EQ(job.Lines.size(), 1u);
    EXPECT_EQ(job.Lines[0].Placement, 7);
    // The screen is back on its own columns.
    EXPECT_EQ(frame->GvResult.ColCount(), columns);
    platform::ActiveForm()->Close(true);
}

TEST(GzPayOffInfoQuery, ACategoryWithoutPayOffsIsToldAndTheScreenCloses) {
    TGzPfInfoFixture f(false);
    // The hint comes up while the screen is opening, so it has to be expected before Open.
    f.session.User().ExpectHint("当前工资类别下未发放过工资,无法查看工资发放表");
    TK8FrmPfInfo* frame = f.Open();
    f.session.User().Verify();
    EXPECT_EQ(frame, nullptr);

}

TEST(GzPayOffInfoQuery, TextExportCaptionsTheColumnsWithTheirFieldAliases) {
    TGzPfInfoFixture f;
    platform::testing::TTempDir dir("gz_pfinfo_text");
    TK8FrmPfInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    const std::string file = (dir.path / "pay.txt").string();
    f.session.User().ExpectSaveFile(file);
    frame->Execute("导出文本");
    f.session.User().Verify();
    // Binary mode keeps the GBK bytes and the "\r\n" line ends as written; the search for the end
    // of the first line depends on it.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = platform::fromGbk(bytes.str());
    // The hidden first row stays out; the caption row names the fields, the row numbers keep "行号".
    const auto firstLineEnd = text.find("\r\n");
    // Stops the test here, since substr with npos would take the whole text for the caption line.
    ASSERT_NE(firstLineEnd, std::string::npos);
    const std::string captions = text.substr(0, firstLineEnd);
    // rfind from position 0 can match just at the start, so this asks whether the line begins with
    // the text.
    EXPECT_EQ(captions.rfind("行号\t", 0), 0u) << captions;
    EXPECT_NE(captions.find("EmployeeName"), std::string::npos) << captions;
    // The tabs on both sides make F1 match as a whole column and not as the beginning of a longer
    // name such as F10.
    EXPECT_NE(captions.find("\tF1\t"), std::string::npos) << captions;
    EXPECT_EQ(captions.find("员工姓名"), std::string::npos) << captions;
    EXPECT_NE(text.find("1\t"), std::string::npos);
    EXPECT_NE(text.find("张三"), std::string::npos);
    platform::ActiveForm()->Close(true);
}

// The workbook holds what the screen shows: "行号" in column A, no hidden
// column before it, and the amounts as numbers.
TEST(GzPayOffInfoQuery, ExportWritesTheShownColumnsWithNumbersAsNumbers) {
    TGzPfInfoFixture f;
    platform::testing::TTempDir dir("gz_pfinfo_xls");
    TK8FrmPfInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    const std::string file = (dir.path / "pay.xlsx").string();
    f.session.User().ExpectSaveFile(file);
    frame->Execute("导出");
    f.session.User().Verify();
    const platform::TSheetData sheet = platform::ReadWorkbookSheet(file, 0);
    EXPECT_EQ(sheet.CellText(0, 0), "行号");
    // One caption row and at least one data row are needed before the cells of row 1 are read.
    ASSERT_GE(sheet.RowCount(), 2);
    EXPECT_TRUE(sheet.Cell(0, 1).IsNumber());
    int numbers = 0;
    // Counting starts at column 1, because the row number in column 0 is numeric too and would
    // satisfy the check without a single amount.
    for (int col = 1; col < sheet.ColCount(); ++col) numbers += sheet.Cell(col, 1).IsNumber() ? 1 : 0;
    EXPECT_GT(numbers, 0) << "the amounts of the first data row";
    platform::ActiveForm()->Close(true);
}

TEST(GzPayOffInfoQuery, TableFontIsChosenForTheGridAndThePayslipsTakeIt) {
    TGzPfInfoFixture f;
    TK8FrmPfInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    f.session.User().ExpectModalForm("字体", [](platform::TForm& form) {
        form.SetValue("CmbName", "黑体");
        form.SetValue("EdtSize", "14");
        form.Execute("确定");
    });
    frame->Execute("表格字体");
    f.session.User().Verify();
    EXPECT_EQ(frame->GvResult.Font.Name, "黑体");
    EXPECT_EQ(frame->GvResult.Font.Size, 14);
    // Hands the grid to the printer directly, which avoids the column dialog that Act_WagePreview
    // opens. The font just chosen reaches the payslips through this grid.
    frame->WagePrinter()->SetCurrGrid(&frame->GvResult);
    frame->WagePrinter()->WagePrintView(true);
    EXPECT_EQ(frame->WagePrinter()->WageGrid().Font.Name, "黑体");
    platform::ActiveForm()->Close(true);
}

TEST(GzPayOffInfoQuery, PayslipSettingsAreKeptInThePrintSchemeOfTheScreen) {
    TGzPfInfoFixture f;
    {
        // The inner scope ends this frame pointer with its form, so the second half can work only
        // with a newly opened screen.
        TK8FrmPfInfo* frame = f.Open();
        ASSERT_NE(frame, nullptr);
        // A reference, so the assignments change the printer's own settings and not a copy.
        auto& s = frame->WagePrinter()->Settings;
        s.WageColCount = 6;
        s.RowHeight = 12;
        s.ThousandsSeparator = true;
        frame->WagePrinter()->SettingsChanged();  // as the set-up page does on OK
        platform::ActiveForm()->Close(true);
    }
    // Exactly one row under the screen's key shows that the settings were stored, and stored once.
    EXPECT_EQ(f.session.Database()->QueryValue("select count(*) from Sys_PrintInfo where KeyID = ?", {0x12420037})
                  .AsInteger(),
              1);
    TK8FrmPfInfo* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    const auto& s = frame->WagePrinter()->Settings;
    EXPECT_EQ(s.WageColCount, 6);
    EXPECT_EQ(s.RowHeight, 12);
    EXPECT_TRUE(s.ThousandsSeparator);
    // This setting was left alone above, so reading the scheme back must not switch it on.
    EXPECT_FALSE(s.ShowPrintDate);
    platform::ActiveForm()->Close(true);
}

}  // namespace test_GzPayOffInfoQuery
