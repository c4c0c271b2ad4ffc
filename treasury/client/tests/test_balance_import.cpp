// The balance check import: unit-code prefixes and amounts, the preview
// sends nothing, the import sends the three tables, bad folders and
// workbooks are refused with nothing sent.
#include <gtest/gtest.h>

#include "K8_Frame_YS_JYImport.h"
#include "K8_TBLB_JZZF.h"
#include "K8_job_BMJYTranData.h"
#include "bmys_exchange_fixture.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/workbook.h"

namespace test_balance_import {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
using namespace bmystest;

namespace {

// After the prefix 140 each workbook pads short cells its own way. QC fills to three digits (5
// gives 140005) and appends longer cells unchanged. Comp fills one digit to two, four or five
// digits to six, and seven or eight to nine, so 0051 gives 140000051. XM leaves a single digit
// alone, so 5 gives 1405.
TEST(BalanceImportCells, UnitCodePrefixesByCellLength) {
    struct Case {
        TBalanceWorkbook Book;
        const char* Cell;
        const char* Code;
    } cases[] = {
        {TBalanceWorkbook::QC, "5", "140005"},       {TBalanceWorkbook::QC, "05", "140005"},
        {TBalanceWorkbook::QC, "005", "140005"},     {TBalanceWorkbook::QC, "0051", "1400051"},
        {TBalanceWorkbook::Comp, "5", "14005"},      {TBalanceWorkbook::Comp, "05", "14005"},
        {TBalanceWorkbook::Comp, "005", "140005"},   {TBalanceWorkbook::Comp, "0051", "140000051"},
        {TBalanceWorkbook::Comp, "00511", "140000511"}, {TBalanceWorkbook::Comp, "005001", "140005001"},
        {TBalanceWorkbook::Comp, "0050011", "140000050011"}, {TBalanceWorkbook::Comp, "00500111", "140000500111"},
        {TBalanceWorkbook::XM, "5", "1405"},         {TBalanceWorkbook::XM, "0051", "140000051"},
        {TBalanceWorkbook::XM, "00511", "140000511"}, {TBalanceWorkbook::XM, "005001", "140005001"},
    };
    for (const auto& c : cases) EXPECT_EQ(BalanceUnitCode(c.Book, c.Cell), c.Code) << c.Cell;
    // GetMoney drops thousands separators and a leading apostrophe. An empty cell stays empty
    // instead of turning into 0, and the import test below expects such a blank amount to be sent
    // blank.
    EXPECT_EQ(GetMoney("1,234.50"), "1234.50");
    EXPECT_EQ(GetMoney("'1,000,000"), "1000000");
    EXPECT_EQ(GetMoney(""), "");
}

// Declaration order matters: treasury is a reference taken from session, so session has to be
// built first. The destructor body closes the frames while the session and the folder still exist.
struct ImportFixture {
    platform::testing::TTestSession session{ExchangeSettings()};
    TFakeService& treasury;
    TPrivateWorkFolder work;

    // The login year is 2010 while the files carry 2009, so a test that sees 2009 cannot have
    // picked up the login year. JC_HDXM holds only XM9, which leaves the name of XM1 to the
    // project workbook.
    ImportFixture() : treasury(session.Service(JZZFServiceID)) {
        auto& db = *session.Database();
        for (const char* t : {"JY_HDQC", "JC_HDXM"}) db.ExecScript(CreateTableSql(*FindTreasuryTableByName(t)));
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '140', '部门', 1)");
        db.Execute("insert into JC_HDXM (RwID, ND, XMCode, XMName) values (1, 2009, 'XM9', '库里的名称')");
        session.Login(EncodeDate(2010, 3, 1), 1);
    }
    ~ImportFixture() { GetFrameMgr().CloseAll(); }

    // Writes the rows as a real workbook to a temporary file, then stores its bytes coded under
    // the given name. Empty cells are skipped, so a reader meets missing cells and not empty
    // texts.
    void Book(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
        TSheetData sheet("Sheet1");
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].empty()) sheet.SetText(int(c), int(r), rows[r][c]);
        const fs::path plain = work.Path() / (name + ".txt");
        WriteWorkbook((work.Path() / "book.tmp").string(), {sheet});
        Coded(BoundCoder(), plain, ReadAll(work.Path() / "book.tmp"));
        // The preview test compares the folder listing name by name, so the temporary workbook
        // must be gone by then.
        fs::remove(work.Path() / "book.tmp");
    }
    // The outside system's folder: a dBASE file, the year file and three workbooks.
    void Folder(bool withYear = true, bool corruptQC = false) {
        WriteAll(work.Path() / "140bmsbwj.dbf", "dbf");
        if (withYear) Coded(BoundCoder(), work.Path() / "2009140dw_comp.txt", "dw");
        // Coded with the same coder as the good files, so what is wrong is the content and not the
        // coding.
        if (corruptQC)
            Coded(BoundCoder(), work.Path() / "2009140dtjy_qc.txt", "PK\x03\x04 not a workbook");
        else
            Book("2009140dtjy_qc", {{"5", "1", "1,234.50"}, {"05", "2", ""}});
        Book("2009140dtys003s_comp",
             {{"", "1", "005", "2050201", "1", "205", "XM1", "10", "", "20", "", "", "'3"},
              {"", "2", "5", "2050202", "2", "206", "XM9", "1,000.00", "", "", "", "7", ""}});
        Book("2009140xm_comp", {{"2009", "a", "005001", "2050201", "1", "XM1", "校舍维修", "", "x", "5", "", "", ""}});
    }
    TFrm_YS_JYImport* Open(const std::string& shown = {}) {
        // Answers are queued before ShowFrame because the frame asks for the file while it is
        // being shown. A refused folder leaves no window, and the result is then null.
        session.User().ExpectOpenFile((work.Path() / "140bmsbwj.dbf").string());
        if (!shown.empty()) session.User().ExpectHint(shown);
        GetFrameMgr().ShowFrame(nullptr, nullptr, TFrm_YS_JYImport::K8ClassID);
        auto windows = GetFrameMgr().FrameWindows();
        return windows.empty() ? nullptr : dynamic_cast<TFrm_YS_JYImport*>(windows.back()->HostedFrame());
    }
};

TEST(BalanceImport, PreviewShowsTheComparisonAndSendsNothing) {
    ImportFixture f;
    f.Folder();
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    f.session.User().Verify();
    EXPECT_EQ(frame->BalanceYear(), 2009);
    // Opening leaves three .xls files beside the coded ones; their names start with 2007 although
    // the balance year is 2009.
    EXPECT_EQ(Names(f.work.Path()),
              (std::vector<std::string>{"140bmsbwj.dbf", "2007140dtjy_qc.xls", "2007140dtys003s_comp.xls", "2007140xm.xls",
                                        "2009140dtjy_qc.tx_", "2009140dtys003s_comp.tx_", "2009140dw_comp.tx_",
                                        "2009140xm_comp.tx_"}));
    const auto& g = frame->XmGridV;
    ASSERT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Cells(1, 2), "行政单位");
    EXPECT_EQ(g.Cells(2, 2), "140005");
    EXPECT_EQ(g.Cells(7, 2), "校舍维修");
    EXPECT_EQ(g.Cells(10, 2), "0.00");
    EXPECT_EQ(g.Cells(11, 2), "3");
    EXPECT_EQ(g.Cells(1, 3), "事业单位");
    EXPECT_EQ(g.Cells(2, 3), "14005");
    // XM9 is not in the project workbook, so its name comes from JC_HDXM, while XM1 in the row
    // above got its name from the workbook.
    EXPECT_EQ(g.Cells(7, 3), "库里的名称");
    EXPECT_EQ(g.Cells(8, 3), "1000.00");
    EXPECT_EQ(f.treasury.Calls<TYSJYINJob>(), 0);
}

TEST(BalanceImport, ImportSendsTheThreeTablesOfTheYear) {
    ImportFixture f;
    f.Folder();
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    f.session.User().ExpectHint("导入部门预算结余数据成功！");
    frame->BuIn.Click();
    f.session.User().Verify();
    const auto sent = f.treasury.Sent<TYSJYINJob>(jm_YS_YSJYImport);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]->Data.TableName, "xm_comp");
    EXPECT_EQ(sent[0]->Data.Arrx[0][2], "140005001");
    EXPECT_EQ(sent[1]->Data.TableName, "dtjy_qc");
    // Cells 5 and 05 both end as 140005, and the second column is filled to two digits, so 1
    // becomes 01.
    EXPECT_EQ(sent[1]->Data.Arrx, (TBalanceRows{{"140005", "01", "1234.50"}, {"140005", "02", ""}}));
    EXPECT_EQ(sent[2]->Data.TableName, "dtys003s_comp");
    EXPECT_EQ(sent[2]->Data.Arrx[0].size(), 11u);
    for (const auto& s : sent) EXPECT_EQ(s->Data.ND, 2009);
    // A successful import closes the window, so frame must not be used after the click.
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
    for (const auto& n : Names(f.work.Path())) EXPECT_EQ(n.find(".xls"), std::string::npos) << n;
}

TEST(BalanceImport, AskedAgainForAYearAlreadyImported) {
    ImportFixture f;
    // One stored row of 2009 is enough to bring up the question; answering no ends the import
    // before any job.
    f.session.Database()->Execute("insert into JY_HDQC (RwID, JYND, OrgCode) values (1, 2009, '140005')");
    f.Folder();
    auto* frame = f.Open();
    f.session.User().ExpectAsk("2009年预算结余数据已经导入,是否重新导入？", false);
    frame->BuIn.Click();
    f.session.User().Verify();
    EXPECT_EQ(f.treasury.Calls<TYSJYINJob>(), 0);
}

TEST(BalanceImport, AFolderWithoutTheYearFileIsRefused) {
    ImportFixture f;
    f.Folder(false);
    EXPECT_EQ(f.Open("所选目录中没有dw_comp文件，不能确定结余年度，请检查导入文件！"), nullptr);
    f.session.User().Verify();
    EXPECT_EQ(f.treasury.Calls<TYSJYINJob>(), 0);
}

TEST(BalanceImport, ACorruptWorkbookStopsTheImportWithNothingSent) {
    ImportFixture f;
    f.Folder(true, true);
    auto* frame = f.Open();
    ASSERT_NE(frame, nullptr);
    // The frame opens in spite of the bad workbook; reading it fails only on the click. No answer
    // was queued for the error box, hence the script failure.
    EXPECT_THROW(frame->BuIn.Click(), EUIScriptFailure);  // the box names the workbook
    EXPECT_NE(f.session.User().Failure().find("导入数据失败：文件2007140dtjy_qc.xls读取失败："), std::string::npos)
        << f.session.User().Failure();
    f.session.User().Reset();
    EXPECT_EQ(f.treasury.Calls<TYSJYINJob>(), 0);
    // The .xls files remain after a failure, whereas a successful import removes them.
    EXPECT_TRUE(fs::exists(f.work.Path() / "2007140dtjy_qc.xls"));
}

}  // namespace

}  // namespace test_balance_import
