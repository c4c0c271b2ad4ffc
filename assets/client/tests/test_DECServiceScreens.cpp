// The exchange service's screens: its parameters read and saved as one
// typed record (cycles in milliseconds, a cycle beyond 32 bits refused), its
// log filtered and deleted by file identifier, its files by folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "AssetFixture.h"
#include "K8_Job_ASSERT.h"
#include "exchange/K8_DEC_Frame_FileMng.h"
#include "exchange/K8_DEC_Frame_LogDataPack.h"
#include "exchange/K8_DEC_Frame_ParameInfo.h"
#include "exchange/K8_Util_BillAuditProc.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/schemacheck.h"

namespace test_DECServiceScreens {

using namespace assets_client;
using assets_jobs::TK8DECParamServiceActData;

namespace {

namespace fs = std::filesystem;

// Fixture that plays the module service for the screens. Tests fill stored before opening a screen
// to decide what it reads, and look at stored afterwards to see what a save sent.
class DECServiceTest : public ::testing::Test {
protected:
    DECServiceTest() {
        // The module service keeps the parameters it is given.
        f.service.AnswerCall<TK8DECParamServiceActData>([this](TK8DECParamServiceActData& rec) {
            // Counts reads as well as saves, so a test that wants to prove nothing was sent has to
            // take the count after the screen has opened.
            ++calls;
            // Action 0 is a save and replaces the whole record. For other actions only the base
            // part of rec is overwritten, which leaves its Action as the caller set it.
            if (rec.Action == 0)
                stored = rec;
            else
                static_cast<assets_jobs::TK8DECParamServiceData&>(rec) = stored;
        });
    }
    template <class F>
    F& Open(platform::ClassID id) {
        // The cast is to a reference, so an id that yields another frame class throws here instead
        // of handing back a null pointer.
        return dynamic_cast<F&>(*platform::GetFrameMgr().ShowFrame(nullptr, nullptr, id));
    }

    assets_jobs::testkit::TAssetFixture f;
    assets_jobs::TK8DECParamServiceData stored;
    int calls = 0;
};

TEST(DECCycle, MilliSecondsAndBack) {
    uint32_t ms = 0;
    // One day, hour, minute and second are 86400 + 3600 + 60 + 1 = 90061 seconds, so a mixed-up
    // unit would change the result.
    ASSERT_TRUE(DECCycleMilliSeconds({1, 1, 1, 1}, ms));
    EXPECT_EQ(ms, 90061000u);
    EXPECT_EQ(assets_jobs::MilliSecondToTimeRec(90061000), (assets_jobs::TTimeRec{1, 1, 1, 1}));
    // The longest cycle in whole seconds that fits: 49 days, 17 hours, 2 minutes and 47 seconds
    // are 4294967 seconds. One second more gives 4294968000 ms, which would wrap to 704 in 32
    // bits.
    ASSERT_TRUE(DECCycleMilliSeconds({49, 17, 2, 47}, ms));
    EXPECT_EQ(ms, 4294967000u);
    EXPECT_FALSE(DECCycleMilliSeconds({49, 17, 2, 48}, ms));  // past 4 294 967 295
    // 8640000000000 ms would wrap to 2820767744 and look like a valid cycle, so the limit has to
    // be checked on a wider type.
    EXPECT_FALSE(DECCycleMilliSeconds({100000, 0, 0, 0}, ms));
}

TEST_F(DECServiceTest, TheStoredParametersAreShownAndSaved) {
    stored.RemoteSvrOn = true;
    stored.RequestCycle = 90061000;
    // As a signed number this is -296. The screen has to convert it back to unsigned before
    // splitting it into days and seconds, or the 49 and 47 below would not appear.
    stored.SendPollCycle = int32_t(4294967000u);  // held in 32 bits, read as unsigned
    stored.RemoteSvr.Password = "geheim";
    auto& s = Open<TK8DECParamFrame>(0x12630064);
    EXPECT_EQ(s.Caption(), "数据交换中心参数配置");
    EXPECT_EQ(s.RequestCycle.Day.Value(), 1);
    EXPECT_EQ(s.RequestCycle.Second.Value(), 1);
    EXPECT_EQ(s.SendCycle.Day.Value(), 49);
    EXPECT_EQ(s.SendCycle.Second.Value(), 47);
    // The test stores no host, so this is the default.
    EXPECT_EQ(s.K8Edit_HostName.Text(), "127.0.0.1");
    EXPECT_EQ(s.K8Edit_Password.ValueText(), "******");
    EXPECT_TRUE(s.K8Edit_HostName.Enabled());
    EXPECT_FALSE(s.K8Edit_LocalPort.Enabled());
    // Filling the controls from the stored record must not count as a change by the user.
    EXPECT_FALSE(s.Modified());

    // Text that is no number is not refused; the save below turns it into port 0.
    s.K8Edit_HostPort.UserSetValue("abc");
    s.LocalOn.UserClick();
    EXPECT_TRUE(s.K8Edit_LocalPort.Enabled());
    f.session.User().ExpectHint("保存成功！");
    s.SaveButton.UserClick();
    f.session.User().Verify();
    EXPECT_EQ(stored.RemoteSvr.Port, 0);
    EXPECT_TRUE(stored.LocalListenOn);
    // The save replaced stored as a whole, so these cycles have travelled through the day to
    // second edits and back without loss.
    EXPECT_EQ(stored.RequestCycle, 90061000);
    EXPECT_EQ(uint32_t(stored.SendPollCycle), 4294967000u);
    EXPECT_FALSE(s.Modified());
}

TEST_F(DECServiceTest, ACycleBeyond32BitsIsRefusedNamingItsPage) {
    auto& s = Open<TK8DECParamFrame>(0x12630064);
    // Taken after opening, because reading the parameters is a call too.
    const int before = calls;
    // 50 days are 4320000000 ms, above the limit of 4294967295. The warning names the page, since
    // the faulty edit need not be on the one being shown.
    s.RecvCycle.Day.UserSetValue("50");
    f.session.User().ExpectWarning(
        "保存失败，原因如下：\r\n“文件目录配置”中的接收目录轮询周期超过了4294967295毫秒（49天17小时2分47秒），不能保存。");
    s.SaveButton.UserClick();
    f.session.User().Verify();
    EXPECT_EQ(calls, before);  // nothing sent
    // The refused entry stays pending, so the user can correct it and save again.
    EXPECT_TRUE(s.Modified());
}

TEST_F(DECServiceTest, LeavingAModifiedPageAsks) {
    auto& s = Open<TK8DECParamFrame>(0x12630064);
    s.K8Edit_UserName.UserSetValue("dec");
    // Answering no does not discard the edit; it cancels the change of page.
    f.session.User().ExpectAsk("当前的配置信息已经发生修改，需要保存吗？", false);
    s.PageTree.UserSelect("本地服务器配置");
    f.session.User().Verify();
    EXPECT_EQ(s.PageTree.Selected()->Text, "远程服务器配置");  // the page and the changes stay
    EXPECT_EQ(s.K8Edit_UserName.Text(), "dec");
    // Answering yes saves first and then goes to the chosen page, as the stored user name shows.
    f.session.User().ExpectAsk("当前的配置信息已经发生修改，需要保存吗？", true);
    s.PageTree.UserSelect("文件目录配置");
    f.session.User().Verify();
    EXPECT_TRUE(s.FolderPanel.Visible());
    EXPECT_EQ(stored.RemoteSvr.UserName, "dec");
    f.session.User().ExpectFolderCancel();
    // Gives the folder a value, so that the empty text after the cancelled dialog is a visible
    // effect.
    s.SendFolder.SetText("/srv/dec/send");
    s.SendBrowse.UserClick();
    f.session.User().Verify();
    EXPECT_EQ(s.SendFolder.Text(), "");  // cancelling empties the folder
}

TEST_F(DECServiceTest, TheConnectionTestAsksTheModuleService) {
    auto& s = Open<TK8DECParamFrame>(0x12630064);
    s.K8Edit_HostName.SetText("10.0.0.8");
    s.K8Edit_HostPort.SetText("9775");
    // The fake answer reports a failed connection, which the screen has to turn into the hint
    // expected next.
    f.service.Answer<TK8DECUIJob>(dum_CheckConnect, [](TK8DECUIJob& job) { job.Data.Connected = false; });
    f.session.User().ExpectHint("远程连接失败！");
    s.TestButton.UserClick();
    f.session.User().Verify();
    // The job carries the host and port as typed, although nothing has been saved. The host also
    // serves as the caption.
    const auto& sent = f.service.LastSent<TK8DECUIJob>(dum_CheckConnect).Data;
    EXPECT_TRUE(sent.UseGivenServer);
    EXPECT_EQ(sent.Server.Host, "10.0.0.8");
    EXPECT_EQ(sent.Server.Caption, "10.0.0.8");
    EXPECT_EQ(sent.Server.Port, 9775);
}

// ---- the log

TEST(DECLogQuery, FiltersAreQuoted) {
    // The same day serves as start and end; both bounds are inclusive, so the range covers that
    // one day.
    const platform::TDateTime d = platform::EncodeDate(2026, 3, 31);
    // An empty address and the state "全部" add no condition; an empty state, used further down,
    // does the same.
    EXPECT_EQ(TK8Frame_DECLog_DataPack::QuerySql("", "全部", d, d),
              "select * from DEC_LogData where 1=1  and LogDate >= '2026-03-31' and LogDate <= '2026-03-31' ");
    // The blanks around the address are trimmed, and the state is matched as a part of the text.
    EXPECT_EQ(TK8Frame_DECLog_DataPack::QuerySql(" 10.0.0.8 ", "处理失败", d, d),
              "select * from DEC_LogData where 1=1  and SvrIP = '10.0.0.8' and ExcState like '%处理失败%' and LogDate "
              ">= '2026-03-31' and LogDate <= '2026-03-31' ");
    // Each quote in the input is doubled, so the whole input stays one string literal and cannot
    // add a condition.
    EXPECT_EQ(TK8Frame_DECLog_DataPack::QuerySql("x' or '1'='1", "", d, d),
              "select * from DEC_LogData where 1=1  and SvrIP = 'x'' or ''1''=''1' and LogDate >= '2026-03-31' and "
              "LogDate <= '2026-03-31' ");
    // Checks the statement both without and with the address condition against the product's
    // tables.
    for (const char* ip : {"", "10.0.0.8"})
        platform::testing::ExpectOnProductSchema(TK8Frame_DECLog_DataPack::QuerySql(ip, "处理失败", d, d));
}

TEST_F(DECServiceTest, DeletingAllKeepsTheRowsWithoutAFileIdentifier) {
    // Each row has its part: F1 is plain, b.xml has no identifier, the third identifier is F'3
    // with a quote in it, and d.xml lies a day before the date the screen opens with.
    f.session.Context().ExecuteSQL(
        "insert into DEC_LogData (RwID, FileName, ExcState, SvrIP, Logdate, FileID) values "
        "(1, 'a.xml', '处理成功', '10.0.0.8', '2026-03-31', 'F1'), (2, 'b.xml', '处理失败', '10.0.0.8', '2026-03-31', ''), "
        "(3, 'c.xml', '处理失败', '10.0.0.9', '2026-03-31', 'F''3'), (4, 'd.xml', '处理成功', '10.0.0.8', '2026-03-30', 'F4')");
    auto& s = Open<TK8Frame_DECLog_DataPack>(0x12630065);
    EXPECT_EQ(s.K8DateStart.Date(), platform::EncodeDate(2026, 3, 31));
    EXPECT_EQ(s.K8CBExcState.Text(), "全部");
    // With the hidden row at 0 and the headers at 1, the first log row is 2 and c.xml, the third,
    // is at 4.
    EXPECT_EQ(s.K8GV_LogDataPack.RowCount(), 6);  // hidden row, headers, three rows, the empty row
    EXPECT_EQ(s.K8GV_LogDataPack.Cells(2, 4), "c.xml");
    s.K8CBExcState.UserSelect("处理失败");
    s.QueryButton.UserClick();
    // Two failed rows are left, plus the three rows that are always there.
    EXPECT_EQ(s.K8GV_LogDataPack.RowCount(), 5);
    // Back to all states, because deleting all works on the rows that are listed.
    s.K8CBExcState.UserSelect("全部");
    s.QueryButton.UserClick();

    f.session.User().ExpectAsk("确定删除全部的任务吗？", true);
    s.DeleteAllAction.Execute();
    f.session.User().Verify();
    // The count is right only if F'3 is quoted correctly in the delete statement as well.
    EXPECT_EQ(f.Count("select count(*) from DEC_LogData"), 2);  // b.xml (no identifier) and the other day's
    EXPECT_EQ(s.K8GV_LogDataPack.RowCount(), 4);
    EXPECT_EQ(s.K8GV_LogDataPack.Cells(2, 2), "b.xml");
    s.K8GV_LogDataPack.FocusCell(2, 2);
    s.DeleteAction.Execute();  // no identifier: nothing asked
    // No row has this address, so the list becomes empty and only the three fixed rows remain.
    s.K8EditSvrIP.SetText("none");
    s.QueryButton.UserClick();
    EXPECT_EQ(s.K8GV_LogDataPack.RowCount(), 3);
    s.DeleteAllAction.Execute();  // an empty list asks nothing
}

// The grid's pop-up menu offers "删除" only on a listed row with a file identifier, and deletes that row.
TEST_F(DECServiceTest, ThePopupMenuDeletesOnlyAListedRow) {
    f.session.Context().ExecuteSQL("insert into DEC_LogData (RwID, FileName, Logdate, FileID) values "
                                   "(1, 'a.xml', '2026-03-31', 'F1'), (2, 'b.xml', '2026-03-31', '')");
    auto& s = Open<TK8Frame_DECLog_DataPack>(0x12630065);
    auto& g = s.K8GV_LogDataPack;
    ASSERT_EQ(g.RowCount(), 5);
    struct Case {
        int row;
        bool offered;
    };
    const Case cases[] = {{4, false} /* the empty row after the list */, {3, false} /* no identifier */};
    for (const Case& c : cases) {
        // The focus is set first, because the menu decides by the focused row whether to offer the
        // item.
        g.FocusCell(2, c.row);
        // An item that is not offered makes PopupItem throw.
        EXPECT_THROW(platform::PopupItem(g, "删除"), platform::EQELException) << c.row;
        EXPECT_FALSE(s.DeleteItem.Enabled()) << c.row;
    }
    // Row 2 is a.xml, the one row with an identifier. Once it is gone, b.xml moves up into its
    // place.
    g.FocusCell(2, 2);
    f.session.User().ExpectAsk("确定要删除这一行吗？", true);
    platform::PopupItem(g, "删除");
    f.session.User().Verify();
    EXPECT_EQ(f.Count("select count(*) from DEC_LogData where FileID = 'F1'"), 0);
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Cells(2, 2), "b.xml");
}

TEST_F(DECServiceTest, DeletingOneRowByItsFileIdentifier) {
    f.session.Context().ExecuteSQL("insert into DEC_LogData (RwID, FileName, Logdate, FileID) values "
                                   "(1, 'a.xml', '2026-03-31', 'F1'), (2, 'b.xml', '2026-03-31', 'F2')");
    auto& s = Open<TK8Frame_DECLog_DataPack>(0x12630065);
    // The arguments are column, then row; row 3 is the second log row, b.xml.
    s.K8GV_LogDataPack.FocusCell(2, 3);
    f.session.User().ExpectAsk("确定要删除这一行吗？", true);
    s.DeleteAction.Execute();
    f.session.User().Verify();
    EXPECT_EQ(f.Count("select count(*) from DEC_LogData where FileID = 'F2'"), 0);
    EXPECT_EQ(f.Count("select count(*) from DEC_LogData"), 1);
    EXPECT_EQ(s.K8GV_LogDataPack.RowCount(), 4);
    // The process id keeps test runs going on at the same time from sharing the file.
    const fs::path xlsx = fs::temp_directory_path() / ("k8declog-" + std::to_string(::getpid()) + ".xlsx");
    f.session.User().ExpectSaveFile(xlsx.string()).ExpectHint("导出日志文件完毕!");
    s.ExportAction.Execute();
    f.session.User().Verify();
    EXPECT_TRUE(fs::exists(xlsx));
    fs::remove(xlsx);
}

// ---- the files

class DECFileMngTest : public DECServiceTest {
protected:
    // The base constructor has already installed the answer that hands out stored, so filling its
    // folders here is enough. dir is ready too, as its initializer runs before this body.
    DECFileMngTest() {
        fs::create_directories(dir / "send");
        fs::create_directories(dir / "recv");
        std::ofstream(dir / "send" / "Send_Param_1.xml") << "<root/>";
        std::ofstream(dir / "send" / "Send_Param_2.xml") << "<root/>";
        std::ofstream(dir / "recv" / "Recv_1.xml") << "<root/>";
        stored.SendFolder = (dir / "send").string();
        // Differs from the send folder only by the closing slash, to see that both end up as one
        // node.
        stored.TempFolder = (dir / "send").string() + "/";  // the same folder again
        stored.RecvFolder = (dir / "recv").string();
    }
    ~DECFileMngTest() override { fs::remove_all(dir); }
    fs::path dir = fs::temp_directory_path() / ("k8decmng-" + std::to_string(::getpid()));
};

TEST_F(DECFileMngTest, OneFolderNodeForTwoEqualPaths) {
    auto& s = Open<TK8Frame_DECFileMng>(0x12630066);
    ASSERT_EQ(s.K8TV_Dirs.RootCount(), 1);
    EXPECT_EQ(s.K8TV_Dirs.Root(0)->Text, "全部文件");
    // Three configured folders give two nodes, and the node text carries the closing slash.
    EXPECT_EQ(s.K8TV_Dirs.Root(0)->Count(), 2);
    EXPECT_EQ(s.K8TV_Dirs.Root(0)->Item(0)->Text, (dir / "send").string() + "/");
    // This grid has no hidden row, so its files start at row 1.
    EXPECT_EQ(s.K8GV_FileInfo.RowCount(), 5);  // headers, three files, the empty row
    EXPECT_EQ(s.K8GV_FileInfo.Cells(4, 1), "未处理");
    // Selects the receive folder, which holds a single file: headers, one file and the empty row
    // make three.
    s.K8TV_Dirs.UserSelect("#2");
    EXPECT_EQ(s.K8GV_FileInfo.RowCount(), 3);
    EXPECT_EQ(s.K8GV_FileInfo.Cells(2, 1), "Recv_1.xml");
}

TEST_F(DECFileMngTest, ImportOnlyIntoAFolderNode) {
    auto& s = Open<TK8Frame_DECFileMng>(0x12630066);
    // No folder has been picked since the screen opened, so there is no target and no file dialog
    // comes up.
    f.session.User().ExpectWarning("请选择要导入文件所属于的文件夹！");
    s.ImportAction.Execute();
    f.session.User().Verify();
    // Written beside the two listed folders, so that it shows up in the grid only through the
    // import.
    std::ofstream(dir / "new.xml") << "<root/>";
    s.K8TV_Dirs.UserSelect("#2");
    const std::string recv = (dir / "recv").string() + "/";
    f.session.User().ExpectOpenFile((dir / "new.xml").string()).ExpectHint("成功导入文件到文件夹【" + recv + "】！");
    s.ImportAction.Execute();
    f.session.User().Verify();
    EXPECT_TRUE(fs::exists(dir / "recv" / "new.xml"));
    EXPECT_EQ(s.K8GV_FileInfo.RowCount(), 4);
}

TEST_F(DECFileMngTest, ExportStopsAtTheFirstCancelAndDeleteAsksOnce) {
    auto& s = Open<TK8Frame_DECFileMng>(0x12630066);
    s.SelAllAction.Execute();
    const fs::path out = dir / "out.xml";
    // Three files are selected but only two dialogs are queued: the first is answered, the second
    // cancelled, and the third file is not asked for. The success hint still appears.
    f.session.User().ExpectSaveFile(out.string()).ExpectFileDialogCancel(true).ExpectHint("成功导出文件！");
    s.ExportAction.Execute();
    f.session.User().Verify();
    EXPECT_TRUE(fs::exists(out));  // the last row's file only
    // Every file was selected, so inverting clears the selection. Without this the deletion could
    // reach more than the file clicked next.
    s.InvertAction.Execute();
    s.K8GV_FileInfo.UserSelect("1,1");
    EXPECT_EQ(s.CurrentFile()->FileName(), "Send_Param_1.xml");
    f.session.User().ExpectAsk("确定是否删除文件？", true);
    s.DeleteAction.Execute();
    f.session.User().Verify();
    EXPECT_FALSE(fs::exists(dir / "send" / "Send_Param_1.xml"));
    EXPECT_TRUE(fs::exists(dir / "send" / "Send_Param_2.xml"));
    // The headers, two remaining files and the empty row. The exported out.xml does not count, as
    // it lies outside the listed folders.
    EXPECT_EQ(s.K8GV_FileInfo.RowCount(), 4);
}

}  // namespace

}  // namespace test_DECServiceScreens
