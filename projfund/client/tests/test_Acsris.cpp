// Attachments of project-funds rows: the list, its statements as one text
// in one call (all or nothing), files in and out, opening, and the screen.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "K8_DM_XMZJ.h"
#include "platform/testing/tempdir.h"
#include "K8_Frame_XMZL_Acsris.h"
#include "K8_Util_XMZJ_UI.h"
#include "XMZJFixture.h"
#include "platform/remote/sqlcallinfo.h"
#include "platform/screens/clientsession.h"
#include "platform/screens/framemgr.h"

namespace test_Acsris {

using namespace projfund_client;
namespace fs = std::filesystem;

// A private folder for the test's files and the client data folder.
struct TAcsrisFolder : platform::testing::TTempDir {
    TAcsrisFolder() : TTempDir("xmzj_acsris_") {}
    const fs::path& Path = path;
    std::string File(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path / name, std::ios::binary) << bytes;
        return (Path / name).string();
    }
};

class AcsrisTest : public ::testing::Test {
protected:
    AcsrisTest() : f({{"ClientDataFolder", (folder.Path / "client").string()}}) {
        list.SetTableID(int32_t(projfund_jobs::tbl_JC_Project));
        list.SetTableName("JC_Project");
        list.SetTableRwID(1);
    }
    std::vector<std::string> Stored() {
        std::vector<std::string> out;
        auto rs = f.session.Context().OpenRecordSet(
            "select RwID, TableRwID, ReMark, StdName, hex(ACData), ACData is null from JJ_ProjAcsris order by RwID");
        for (rs->First(); !rs->Eof(); rs->Next())
            out.push_back(fmt::format("{} {} {} {} [{}]{}", rs->Fields(0).AsInteger(), rs->Fields(1).AsInteger(),
                                      rs->Fields(2).AsString(), rs->Fields(3).AsString(), rs->Fields(4).AsString(),
                                      rs->Fields(5).AsInteger() ? " null" : ""));
        return out;
    }
    int SqlCalls() { return f.service.CallCount<platform::TK8SQLRSSmplCallInfo>(); }

    TAcsrisFolder folder;
    projfund_jobs::testkit::TXMZJFixture f;
    TK8XMZJAcsrisUtil list{nullptr, &f.session.Context()};
};

TEST_F(AcsrisTest, MissingContextIsRefused) {
    EXPECT_THROW(TK8XMZJAcsrisUtil(nullptr, nullptr), platform::EQELException);
}

TEST_F(AcsrisTest, FlagsOfNewModifiedAndDeletedItems) {
    auto& item = list.NewAcsris();
    EXPECT_EQ(item.EditFlags, aefNew);
    list.ClearEditFlags();
    item.SetACReMark("");  // unchanged: no flag
    EXPECT_EQ(item.EditFlags, 0);
    item.SetACReMark("合同");
    EXPECT_EQ(item.EditFlags, aefMod);
    EXPECT_TRUE(list.Has(aefMod));
    list.SetDeleteFlags();
    EXPECT_TRUE(item.Has(aefDel));
}

// New then deleted before OK: nothing is written, nothing is sent.
TEST_F(AcsrisTest, NewThenDeletedWritesNothing) {
    auto& item = list.NewAcsris();
    ASSERT_TRUE(list.LoadFromFile(item, folder.File("a.txt", "abc")));
    item.SetDeleteFlags();
    EXPECT_EQ(list.BuildSQL(item), "");
    const int before = SqlCalls();
    list.SaveAllAcsris();
    EXPECT_EQ(SqlCalls(), before);
    EXPECT_TRUE(Stored().empty());
}

// A 0-byte file is stored as an empty value and comes back as an empty file.
TEST_F(AcsrisTest, EmptyFileRoundTrip) {
    auto& item = list.NewAcsris();
    item.SetACReMark("空文件");
    item.SetACFileName("empty.bin");
    ASSERT_TRUE(list.LoadFromFile(item, folder.File("empty.bin", "")));
    list.SaveAllAcsris();
    EXPECT_EQ(Stored(), std::vector<std::string>{"1 1 空文件 empty.bin []"});
    ASSERT_EQ(list.Count(), 1);
    const std::string out = (folder.Path / "out.bin").string();
    list.SaveAsFile(list.GetItems(0), out);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(fs::file_size(out), 0u);
}

// Binary content, a quote in the description and in the file name: stored
// as typed; a rename afterwards keeps the content it never fetched.
TEST_F(AcsrisTest, RenameKeepsTheContentAndQuotesAreStoredAsTyped) {
    auto& item = list.NewAcsris();
    ASSERT_TRUE(list.LoadFromFile(item, folder.File("o'neil.dat", std::string("\x00\x01\xFF'", 4))));
    item.SetACReMark("O'Neil 的合同");
    item.SetACFileName("o'neil.dat");
    list.SaveAllAcsris();
    EXPECT_EQ(Stored(), std::vector<std::string>{"1 1 O'Neil 的合同 o'neil.dat [0001FF27]"});
    TK8XMZJAcsrisUtil again(nullptr, &f.session.Context());
    again.SetTableID(int32_t(projfund_jobs::tbl_JC_Project));
    again.SetTableRwID(1);
    again.LoadAllAcsris();
    ASSERT_EQ(again.Count(), 1);
    again.GetItems(0).SetACReMark("改名");
    EXPECT_EQ(again.BuildSQL(again.GetItems(0)).find("ACData"), std::string::npos);
    again.SaveAllAcsris();
    EXPECT_EQ(Stored(), std::vector<std::string>{"1 1 改名 o'neil.dat [0001FF27]"});
}

// Rows are found by table ID when it is not 0, else by name, and by the row.
TEST_F(AcsrisTest, ListSelectsByTableIDOrName) {
    f.session.Context().ExecuteSQL(
        "insert into JJ_ProjAcsris (RwID, TableID, TableName, TableRwID, ReMark, StdName) values "
        "(1, 70414, '', 1, 'by id', 'a'), (2, 0, 'JC_Project', 1, 'by name', 'b'), (3, 70414, 'JC_Project', 2, 'other', 'c')");
    auto remarks = [](TK8XMZJAcsrisUtil& l) {
        std::vector<std::string> out;
        for (int i = 0; i < l.Count(); ++i) out.push_back(l.GetItems(i).Data.ReMark);
        return out;
    };
    list.LoadAllAcsris();
    EXPECT_EQ(remarks(list), (std::vector<std::string>{"by id", "by name"}));
    list.SetTableID(0);
    list.LoadAllAcsris();
    EXPECT_EQ(remarks(list), std::vector<std::string>{"by name"});
    list.SetTableName("");
    list.LoadAllAcsris();
    EXPECT_TRUE(remarks(list).empty());
}

// A failing statement leaves no row of that OK, and OK again writes each once.
TEST_F(AcsrisTest, FailingStatementLeavesNoRowOfThatOK) {
    f.session.Database()->Execute(
        "create trigger xmzj_refuse before insert on JJ_ProjAcsris when new.ReMark = '坏' "
        "begin select raise(abort, '拒绝写入'); end");
    auto& good = list.NewAcsris();
    good.SetACReMark("好");
    ASSERT_TRUE(list.LoadFromFile(good, folder.File("g.txt", "g")));
    auto& bad = list.NewAcsris();
    bad.SetACReMark("坏");
    ASSERT_TRUE(list.LoadFromFile(bad, folder.File("b.txt", "b")));
    EXPECT_THROW(list.SaveAllAcsris(), platform::EQELException);
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(list.Count(), 2);
    bad.SetACReMark("也好");
    list.SaveAllAcsris();
    EXPECT_EQ(Stored(), (std::vector<std::string>{"1 1 好  [67]", "2 1 也好  [62]"}));
}

// A file that cannot be read is reported and changes nothing.
TEST_F(AcsrisTest, UnreadableFileIsReported) {
    auto& item = list.NewAcsris();
    item.SetACReMark("说明");
    list.ClearEditFlags();
    const std::string missing = (folder.Path / "none.txt").string();
    f.session.User().ExpectHint("无法读取附件文件“" + missing + "”：文件或文件夹不存在。");
    EXPECT_FALSE(list.LoadFromFile(item, missing));
    f.session.User().Verify();
    EXPECT_EQ(item.EditFlags, 0);
    EXPECT_EQ(item.Data.ACData, "");
}

// Opening writes the content under its name in a private folder below the
// client's temporary folder and asks the desktop to open it.
TEST_F(AcsrisTest, OpeningAsksTheDesktop) {
    platform::TClientSession session;
    auto& item = list.NewAcsris();
    ASSERT_TRUE(list.LoadFromFile(item, folder.File("plan.txt", "计划")));
    item.SetACFileName("../plan.txt");
    list.OpenAcsris(item);
    ASSERT_EQ(session.OpenedDocuments().size(), 1u);
    const fs::path opened = session.OpenedDocuments()[0];
    EXPECT_EQ(opened.filename(), "plan.txt");
    EXPECT_EQ(opened.parent_path().parent_path(), folder.Path / "client" / "temp");
    std::ifstream in(opened, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "计划");
}

// The screen through the data module: add a file, OK; reopen, rename, OK.
TEST_F(AcsrisTest, ScreenAddsAndRenames) {
    TK8DMXMZJ dm;
    dm.RegisterObjFilter();
    const std::string file = folder.File("预算说明.txt", "hello");
    f.session.User().ExpectModalFrame(XMZJAcsrisFrameID, [&](platform::TQELClientBaseFrame& base) {
        auto& frame = dynamic_cast<TXMZLAcsrisFrame&>(base);
        EXPECT_EQ(frame.Caption(), "附件设置");
        frame.NewButton.UserClick();
        EXPECT_EQ(frame.List.CellText(0, 0), "预算说明");
        EXPECT_EQ(frame.List.CellText(0, 1), "预算说明.txt");
        frame.OKButton.UserClick();
    });
    f.session.User().ExpectOpenFile(file);
    projfund_jobs::TXMZJAcsrisFilter filter;
    filter.Data.TableID = int32_t(projfund_jobs::tbl_JC_Project);
    filter.Data.TableName = "JC_Project";
    dm.DoFilterObject(filter, 1);
    EXPECT_EQ(Stored(), std::vector<std::string>{"1 0 预算说明 预算说明.txt [68656C6C6F]"});
    f.session.User().ExpectModalFrame(XMZJAcsrisFrameID, [&](platform::TQELClientBaseFrame& base) {
        auto& frame = dynamic_cast<TXMZLAcsrisFrame&>(base);
        frame.List.UserSelect("预算说明");
        frame.List.UserSetValue("新说明");
        frame.OKButton.UserClick();
    });
    dm.DoFilterObject(filter, 1);
    EXPECT_EQ(Stored(), std::vector<std::string>{"1 0 新说明 预算说明.txt [68656C6C6F]"});
    f.session.User().Verify();
}

}  // namespace test_Acsris
