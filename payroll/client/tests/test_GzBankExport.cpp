// The bank export: the source engine over a result grid, the scheme list
// and editor, and the export through a stored scheme.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GzFixture.h"
#include "K8_Frame_Gz_BankAsstExportScheme.h"
#include "K8_Frame_Gz_BankExportSchemeEdit.h"
#include "K8_Util_Gz_BankAsstExport.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/gridview.h"
#include "platform/testing/tempdir.h"

namespace test_GzBankExport {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;
namespace sc = platform::sharedclient;

namespace {

// A result grid: row 0 hidden, row 1 the captions, the data rows, the total row last.
void FillGrid(platform::TK8GridView& grid, const std::vector<std::vector<std::string>>& rows) {
    // Grid row 0 and column 0 stay empty, hence one more of each and the shift by one below. The
    // first row sets the width, so rows must not be empty and no later row may be longer.
    grid.SetRowCount(int(rows.size()) + 1);
    grid.SetColCount(int(rows[0].size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) grid.SetCells(int(c) + 1, int(r) + 1, rows[r][c]);
}

// Two fields, account and amount, joined by a comma and without a caption line. The first part of
// a Field is the grid's caption; 姓名 is not named, so it stays out of the file.
constexpr const char* kScheme =
    "Engine=TextFile\nDelimiter=,\nCaptionLine=0\nEncoding=UTF-8\nField=账号|账号|0|L|\nField=实发合计|金额|0|L|\n";

// The payroll service keeps the schemes in Gz_BankExportScheme.
struct TGzBankFixture : TGzFixture {
    platform::TK8GridView grid;
    platform::testing::TTempDir dir{"gzbank"};
    TGzBankFixture() {
        Dm();
        FillGrid(grid, {{"姓名", "账号", "实发合计"},
                        {"张三", "6222001", "3100.00"},
                        {"李四", "6222002", "4500.50"},
                        {"总计[2]", "", "7600.50"}});
        auto& db = *session.Database();
        service.Answer<pj::TGzBankExportSchemeJob>(pj::jm_GzBankScheme_List, [this](pj::TGzBankExportSchemeJob& job) {
            job.AddRecordSet(session.Database()->Query("select * from Gz_BankExportScheme order by RwID"));
        });
        // db refers to the session's database, not to something local to the constructor, so the
        // handlers can still use it when a job arrives later.
        service.Answer<pj::TGzBankExportSchemeJob>(pj::jm_GzBankScheme_Add, [&db](pj::TGzBankExportSchemeJob& job) {
            db.Execute("insert into Gz_BankExportScheme (SchemeName, Remark, Config) values (?, ?, ?)",
                       {job.Data.SchemeName, job.Data.Remark, job.Data.Config});
        });
        // The name is the key of the update and is not changed by it, which fits the editor
        // showing the name read-only when a scheme is modified.
        service.Answer<pj::TGzBankExportSchemeJob>(pj::jm_GzBankScheme_Modify, [&db](pj::TGzBankExportSchemeJob& job) {
            db.Execute("update Gz_BankExportScheme set Remark = ?, Config = ? where SchemeName = ?",
                       {job.Data.Remark, job.Data.Config, job.Data.SchemeName});
        });
        service.Answer<pj::TGzBankExportSchemeJob>(pj::jm_GzBankScheme_Delete, [&db](pj::TGzBankExportSchemeJob& job) {
            db.Execute("delete from Gz_BankExportScheme where SchemeName = ?", {job.Data.SchemeName});
        });
    }
    int OpenList(const std::function<void(TFrmExportScheme&)>& act) {
        TGzBankExportSchemeEditAtom atom;
        atom.Grid = &grid;
        // The expectation comes first because OpenFrame is modal: act runs inside that call, while
        // the list is open, and the call returns the dialog's result. The atom can therefore live
        // on the stack.
        session.User().ExpectModalFrame(TFrmExportScheme::K8ClassID, [&](platform::TQELClientBaseFrame& dlg) {
            act(dynamic_cast<TFrmExportScheme&>(dlg));
        });
        return platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TFrmExportScheme::K8ClassID, &atom);
    }
};

}  // namespace

TEST(GzBankExport, SourceEngineReadsTheGridsRowsButTheLast) {
    platform::TK8GridView grid;
    FillGrid(grid, {{"姓名", "金额", "金额"}, {"张三", "1.50", "7"}, {"李四", "2", "8"}, {"总计", "3.50", "15"}});
    TGzImport source;
    source.SetGridView(&grid);
    EXPECT_EQ(source.Name(), "GzBankAssit");
    EXPECT_EQ(source.EngineType(), 1);
    sc::ITransPort& port = *source.GetTransPort();
    EXPECT_EQ(port.FieldCount(), 3);
    // Four rows were filled; the captions and the last row do not count as data, which leaves two.
    EXPECT_EQ(port.DataCount(), 2);
    // GetIndex gives the grid column, counted from 1, while Fields counts from 0: Fields(0) is the
    // column with index 1.
    EXPECT_EQ(port.FindField("姓名")->GetIndex(), 1);
    EXPECT_EQ(port.FindField("金额")->GetIndex(), 2);  // of two captions the left one
    EXPECT_EQ(port.FindField("实发"), nullptr);
    EXPECT_EQ(port.Fields(0)->GetDataType(), 65);
    std::vector<std::string> read;
    for (port.MoveFirst(); !port.IsEof(); port.MoveNext())
        read.push_back(port.Fields(0)->GetString() + "|" + port.FindField("金额")->GetString());
    EXPECT_EQ(read, (std::vector<std::string>{"张三|1.50", "李四|2"}));

    // The captions and one row: nothing to export.
    platform::TK8GridView small;
    FillGrid(small, {{"姓名"}, {"总计"}});
    // port was taken before this call and is used again after it, so the engine must keep the same
    // port and let it follow the new grid.
    source.SetGridView(&small);
    EXPECT_EQ(port.DataCount(), 0);
    port.MoveFirst();
    EXPECT_TRUE(port.IsEof());
}

TEST(GzBankExport, SchemesAreAddedModifiedAndDeletedByName) {
    TGzBankFixture f;
    f.OpenList([&](TFrmExportScheme& dlg) {
        EXPECT_TRUE(dlg.LstSchemes.Items.empty());
        // A name is required; the design goes through the transfer engine's setup.
        f.session.User().ExpectModalFrame(TK8FrmSchemeEdit::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
            auto& edit = dynamic_cast<TK8FrmSchemeEdit&>(frame);
            f.session.User().ExpectHint("请输入方案名称！");
            edit.Execute("确定(&O)");
            // Confirming without a name leaves the result at mrNone, so the editor stays open and
            // the same frame can be filled in and confirmed again.
            EXPECT_EQ(edit.GetModalResult(), platform::mrNone);
            f.session.User().ExpectModalForm("传输方案设置", [](platform::TForm& form) {
                form.SetValue("MemoScheme", kScheme);
                form.Execute("确定");
            });
            edit.Execute("方案设计向导");
            // The blanks around the name are deliberate: the list and the job sent must hold it
            // trimmed, since later changes and deletions find the scheme by name.
            edit.SetValue("EdtName", " 工商银行 ");
            edit.SetValue("EdtRemark", "每月10日");
            edit.Execute("确定(&O)");
        });
        dlg.Execute("增加");
        ASSERT_EQ(dlg.LstSchemes.Items.size(), 1u);
        EXPECT_EQ(dlg.EdtName.Text(), "工商银行");
        EXPECT_EQ(dlg.EdtRemark.Text(), "每月10日");

        f.session.User().ExpectModalFrame(TK8FrmSchemeEdit::K8ClassID, [](platform::TQELClientBaseFrame& frame) {
            auto& edit = dynamic_cast<TK8FrmSchemeEdit&>(frame);
            EXPECT_TRUE(edit.EdtName.ReadOnly);
            EXPECT_NE(edit.Config().find("Field=账号|账号|0|L|"), std::string::npos);
            edit.SetValue("EdtRemark", "每月15日");
            edit.Execute("确定(&O)");
        });
        dlg.Execute("修改");
        EXPECT_EQ(dlg.EdtRemark.Text(), "每月15日");
        dlg.Execute("删除");
        EXPECT_TRUE(dlg.LstSchemes.Items.empty());
        dlg.Execute("删除");  // an empty name: nothing is sent
        EXPECT_FALSE(dlg.Act_Modify.Enabled());
        dlg.Execute("退出");
    });
    // 删除 was pressed twice, but the second press had no scheme to name, so one job was sent.
    EXPECT_EQ(f.service.Calls<pj::TGzBankExportSchemeJob>(pj::jm_GzBankScheme_Delete), 1);
    EXPECT_EQ(f.service.LastSent<pj::TGzBankExportSchemeJob>(pj::jm_GzBankScheme_Add).Data.SchemeName, "工商银行");
    f.session.User().Verify();
}

TEST(GzBankExport, ExportWritesTheBankFileThroughTheScheme) {
    TGzBankFixture f;
    // The good scheme is inserted first and the list is ordered by RwID, so the first export below
    // uses it without selecting anything. The second has a Field without its bars, which makes it
    // unreadable as a scheme.
    f.session.Database()->Execute("insert into Gz_BankExportScheme (SchemeName, Remark, Config) values (?, '', ?), "
                                  "('坏方案', '', 'Field=缺少竖线')",
                                  {std::string("工商银行"), std::string(kScheme)});
    const std::string file = (f.dir.path / "工行.txt").string();
    int result = f.OpenList([&](TFrmExportScheme& dlg) {
        f.session.User().ExpectSaveFile(file);
        dlg.Execute("导出");
    });
    EXPECT_EQ(result, platform::mrOk);
    // Opened as binary so that the line ends are compared as written, \r\n, and not translated on
    // reading.
    std::ifstream in(file, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), "6222001,3100.00\r\n6222002,4500.50\r\n");  // no total row

    result = f.OpenList([&](TFrmExportScheme& dlg) {
        dlg.Select("LstSchemes", "坏方案");
        // The file name is asked for before the scheme is found to be bad, so both expectations
        // are set.
        f.session.User().ExpectSaveFile((f.dir.path / "坏.txt").string()).ExpectHint("方案错误，请重新设计！");
        dlg.Execute("导出");
    });
    // The dialog closes with mrOk even though the export failed; the hint and the absent file are
    // what tell the two cases apart.
    EXPECT_EQ(result, platform::mrOk);
    EXPECT_FALSE(std::filesystem::exists(f.dir.path / "坏.txt"));
    f.session.User().Verify();
}

}  // namespace test_GzBankExport
