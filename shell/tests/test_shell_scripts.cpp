// What the shell does with bad scripts and database files: every failure
// stops a script at its line, with the plain message; extra words, folders,
// unreadable and non-UTF-8 scripts are refused; database files that do not
// exist, are no database, belong to another program or cannot be written.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "K8Shell.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/platscreens.h"
#include "platform/sql/sqldb.h"

namespace test_shell_scripts {

using namespace k8shell;
using namespace platform;
namespace fs = std::filesystem;

namespace {

// A dialog with a date, a name, an action that fails and a modal child.
class TShellTestFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TShellTestFrame, 0x7F1E0001);
    TPanel plClient{this, "plClient"};
    TEdit edName{&plClient, "edName"};
    TDateEdit edDate{&plClient, "edDate"};
    TActionList ActionList1{this, "ActionList1"};
    TAction ActFail{&ActionList1, "ActFail", "失败"};
    TAction ActClose{&ActionList1, "ActClose", "退出"};
    TShellTestFrame() {
        SetCaption("测试");
        // The text raised here has to reach the failure line of the script word for word; the
        // cases below compare it.
        ActFail.OnExecute = [](TComponent&) { RaiseMsgToUI("保存失败：名称重复。"); };
        // Closing the window is what ends a modal run, so a script that opens this frame with
        // modal needs 退出 before its later lines count as outside the window.
        ActClose.OnExecute = [this](TComponent&) { CloseParentForm(); };
    }
};

}  // namespace

K8_REGISTER_FRAMES(TShellTestFrame);

namespace {

class ShellScripts : public ::testing::Test {
protected:
    std::ostringstream out;
    TK8Shell shell{out};
    void SetUp() override {
        shell.OpenDatabase(":memory:");
        shell.Login("2026-03-31", "");
    }
    void TearDown() override {
        CloseAll();
        SetCurrentUIContext(nullptr);
    }
    // Static and separate from TearDown because the table test also calls it between cases, where
    // a stopped script has left its window open. Messages are processed after the closes so that
    // pending work is done before the next case starts.
    static void CloseAll() {
        for (auto* f : OpenForms()) f->Close(true);
        ProcessMessages();
    }
    int Run(const std::string& text) {
        std::istringstream in(text);
        // The name passed here is the one the shell puts in front of the line number in a failure.
        // The result is 0 for a script that ran through and 1 for one that stopped.
        return shell.Run(in, false, "t.k8s");
    }
};

}  // namespace

TEST_F(ShellScripts, EveryKindOfFailureStopsTheScriptAtItsLine) {
    struct Case {
        const char* what;
        const char* script;
        const char* failure;  // after "t.k8s 第"
    } cases[] = {
        {"set error", "open 0x7F1E0001\nset edDate 2026-13-45\necho after\n", "2 行失败："},
        {"select error", "open 0x7F1E0001\nselect edName x\necho after\n", "2 行失败："},
        {"unknown control", "open 0x7F1E0001\nset nothing 1\necho after\n", "2 行失败："},
        {"failing action", "open 0x7F1E0001\nexec 失败\necho after\n", "2 行失败：保存失败：名称重复。"},
        {"error in a modal window", "open 0x7F1E0001 modal\nset edDate 2026-13-45\nexec 退出\necho after\n",
         "2 行失败："},
        {"failing action in a modal window", "open 0x7F1E0001 modal\nprint\nexec 失败\nexec 退出\necho after\n",
         "3 行失败：保存失败：名称重复。"},
        {"extra words", "status @0x11c10010 now\necho after\n", "1 行失败：命令 status 多了参数 \"now\"；用法：status"},
        {"extra words to print", "open 0x7F1E0001\nprint all\necho after\n", "2 行失败：命令 print 多了参数 \"all\""},
        {"open with a wrong mode", "open 0x7F1E0001 modeless\necho after\n", "1 行失败：命令 open 的第二个参数只能是 modal"},
        {"open with a code but no number", "open 0x7F1E0001 code\necho after\n",
         "1 行失败：命令 open 的第二个参数只能是 modal 或 code <数>，不是 \"code\""},
        {"options when no module offers a page", "options\necho after\n", "1 行失败：已装入的模块没有选项页。"},
        {"options by a caption nobody offers", "options 应收系统选项\necho after\n",
         "1 行失败：没有名为“应收系统选项”的选项页。"},
        {"options with a page nobody registered", "options 0x7F1E0001 0x7F1E0FFF\necho after\n",
         "1 行失败：选项页 0x7f1e0fff 没有注册。"},
        {"endless fixture", "service /dev/zero\necho after\n", "1 行失败：夹具文件 /dev/zero 超过 64 MB，未读取。"},
        {"empty fixture", "service /dev/null\necho after\n", "1 行失败：夹具文件 /dev/null 第 1 行不是有效的 JSON"},
    };
    for (const auto& c : cases) {
        // The stream is shared by all cases; text left from an earlier one could satisfy or spoil
        // the searches below.
        out.str("");
        EXPECT_EQ(Run(c.script), 1) << c.what;
        EXPECT_NE(out.str().find(std::string("t.k8s 第") + c.failure), std::string::npos) << c.what << "\n" << out.str();
        EXPECT_EQ(out.str().find("after"), std::string::npos) << c.what;
        CloseAll();
    }
}

// Commands given as a list have no script name or line, so the failure quotes the command itself.
// The list stops at the first failure just as a script does.
TEST_F(ShellScripts, CommandsShowThePlainMessage) {
    EXPECT_EQ(shell.RunCommands({"open 0x7F1E0001", "exec 失败", "echo after"}), 1);
    EXPECT_NE(out.str().find("命令 \"exec 失败\" 失败：保存失败：名称重复。"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("未安装用户交互"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("after"), std::string::npos);
}

TEST_F(ShellScripts, GoodScriptsStillRun) {
    // The counterpart to the failing modal cases: 退出 closes the window, the script goes on after
    // it, and "expect done" finds what the echo printed.
    EXPECT_EQ(Run("open 0x7F1E0001 modal\nset edName 张三\nexec 退出\necho done\nexpect done\n"), 0) << out.str();
}

// ---------------------------------------------------------------- script files

namespace {

class TempFolder {
public:
    TempFolder() {
        static int n = 0;
        // The process id keeps test programs running side by side apart, and the counter keeps
        // folders within one process apart: the first ends in -0, the next in -1.
        dir_ = fs::temp_directory_path() / ("k8shell-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::create_directories(dir_);
    }
    // Two tests mount a small file system on this folder. It has to be detached first, since a
    // mount point cannot be removed; where nothing is mounted the call fails and the result is
    // ignored. The detach is lazy, so a file still open does not block it.
    ~TempFolder() {
        ::umount2(dir_.c_str(), MNT_DETACH);
        // With an error code remove_all reports a failure here instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps the bytes as given, including invalid UTF-8. The stream is a temporary
        // that closes at the end of the statement, so the file is complete when its path is
        // returned.
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    const fs::path& Dir() const { return dir_; }

private:
    fs::path dir_;
};

// Turns the expected exception into its message so that a test can compare the whole text. When
// nothing is thrown the comparison fails showing "(no error)"; an exception of another type passes
// through.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const EQELException& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(ShellScriptFiles, TempFolderIsPrivateMadeOnUseAndRemovedWithItsFiles) {
    std::string path;
    {
        TScriptTempFolder folder;
        EXPECT_EQ(ExpandScriptFolders("status\n", folder), "status\n");
        EXPECT_FALSE(folder.Made()) << "a script that does not name the folder gets none";
        // Both places get the same folder, and Path() afterwards returns that folder again rather
        // than a new one.
        const std::string text = ExpandScriptFolders("freshdir ${K8_TEMP}/out\n${K8_TEMP}/a.xls\n", folder);
        path = folder.Path();
        EXPECT_EQ(text, "freshdir " + path + "/out\n" + path + "/a.xls\n");
        // Masked to the permission bits, the mode has to be exactly 0700: full access for the
        // owner and none for group or others.
        EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        // A file inside shows that removal takes the contents along, as an ordinary directory
        // removal fails on a folder that is not empty.
        std::ofstream(path + "/a.xls") << "x";
        TScriptTempFolder other;
        EXPECT_NE(other.Path(), path) << "every shell has a folder of its own";
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ShellScriptFiles, ReadAsUtf8OrRefused) {
    TempFolder dir;
    // A hex escape takes in every hex digit that follows. "status" is fine after \xBF, but text
    // starting with a letter from a to f, such as "echo", would need a separate literal.
    const std::string bom = dir.Write("bom.k8s", "\xEF\xBB\xBFstatus\n");
    EXPECT_EQ(ReadScript(bom), "status\n");
    // Two byte order marks in a row are both dropped; one left over would become part of the first
    // command word.
    EXPECT_EQ(ReadScript(dir.Write("bom2.k8s", "\xEF\xBB\xBF\xEF\xBB\xBFstatus\n")), "status\n");
    EXPECT_EQ(ReadScript(dir.Write("plain.k8s", "echo 中文\n")), "echo 中文\n");
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.Dir().string(), "脚本“" + dir.Dir().string() + "”是一个文件夹，不是脚本文件。"},
        {dir.Path("missing.k8s"), "无法读取脚本“" + dir.Path("missing.k8s") + "”：文件或文件夹不存在。"},
        {dir.Write("gbk.k8s", "echo ok\necho \xD6\xD0\xCE\xC4\n"),
         "脚本“" + dir.Path("gbk.k8s") + "”第 2 行不是 UTF-8 文本（脚本须以 UTF-8 保存），未执行。"},
        {dir.Write("cut.k8s", "echo \xE4\xB8"), "脚本“" + dir.Path("cut.k8s") + "”第 1 行不是 UTF-8 文本（脚本须以 UTF-8 保存），未执行。"},
        {"/dev/zero", "脚本“/dev/zero”超过 16 MB，未执行。"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { ReadScript(c.path); }), c.message) << c.path;
}

// ---------------------------------------------------------------- database files

namespace {

// The bytes 18 and 19 of a SQLite file: 2 when it is in WAL mode.
int JournalVersion(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // Zeroed so that a missing or shorter file yields 0, which matches neither the 1 of a rollback
    // journal nor the 2 of WAL.
    char header[20] = {};
    in.read(header, sizeof header);
    return header[18];
}

std::string Contents(const std::string& file) {
    // Binary and unfiltered, so that comparing two results compares the files byte for byte. A
    // file that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(ShellDatabase, NewForeignAndNonDatabaseFiles) {
    TempFolder dir;
    std::ostringstream out;
    TK8Shell shell(out);

    const std::string fresh = dir.Path("new.db");
    shell.OpenDatabase(fresh);
    EXPECT_NE(out.str().find("数据库文件“" + fresh + "”不存在，已新建数据库。"), std::string::npos) << out.str();
    // The context set by opening is dropped before the same file is opened again, so the second
    // open starts as a new session would.
    SetCurrentUIContext(nullptr);
    out.str("");
    shell.OpenDatabase(fresh);  // now it is there: nothing to say
    EXPECT_EQ(out.str(), "");
    SetCurrentUIContext(nullptr);

    // Another program's database: refused, and it stays as it was.
    const std::string foreign = dir.Path("other.db");
    {
        TSqlOpenOptions bare;
        // Without the contributors the platform's tables are not created, which is what makes this
        // file look like another program's.
        bare.RunSchemaContributors = false;
        auto db = TSqlDatabase::Open(foreign, bare);
        // Fixes the journal mode so that the header starts at 1; a later 2 would then show that
        // the refused open had switched the file to WAL.
        db->QueryValue("PRAGMA journal_mode=DELETE");
        db->Execute("create table notes (id integer, body text)");
        db->Execute("insert into notes values (1, 'x')");
    }
    // Checked with ASSERT because the comparison below means little if the file was in WAL mode
    // from the start. The block above has closed the database, so the file on disk is complete.
    ASSERT_EQ(JournalVersion(foreign), 1);
    const std::string before = Contents(foreign);
    EXPECT_EQ(ErrorOf([&] { shell.OpenDatabase(foreign); }),
              "数据库文件“" + foreign + "”不是本系统的数据库（其中有 1 个表，没有本系统的表），未打开。");
    // EXPECT_TRUE on the comparison keeps a failure from printing two whole binary files.
    EXPECT_TRUE(Contents(foreign) == before) << "the foreign file was changed";
    EXPECT_FALSE(fs::exists(foreign + "-wal"));

    const std::string text = dir.Write("notes.txt", "科目,金额\n");
    EXPECT_EQ(ErrorOf([&] { shell.OpenDatabase(text); }), "文件“" + text + "”不是数据库文件，未打开。");
    EXPECT_EQ(Contents(text), "科目,金额\n");
    EXPECT_EQ(ErrorOf([&] { shell.OpenDatabase(dir.Dir().string()); }),
              "数据库“" + dir.Dir().string() + "”是一个文件夹，不是数据库文件。");

    // An empty file becomes a database.
    const std::string empty = dir.Write("empty.db", "");
    shell.OpenDatabase(empty);
    // The file had no bytes at all, so the 2 shows that opening wrote a database header and chose
    // WAL.
    EXPECT_EQ(JournalVersion(empty), 2);
    SetCurrentUIContext(nullptr);
}

// A SQLite file is this system's only when it holds the platform's
// catalogue; anything else with objects in it is refused and left exactly
// as it was (no tables added, no WAL journal), while a file without objects
// is a fresh database.
TEST(ShellDatabase, OnlyAFileWithTheSystemsCatalogueIsOpened) {
    TempFolder dir;
    std::ostringstream out;
    TK8Shell shell(out);
    std::string orgUnitSql;
    // The real definition of Sys_OrgUnit is taken from the platform's own table list, so the last
    // case holds a genuine platform table and is refused only for what else is lacking.
    for (const TQELTableDef& def : PlatformTables())
        if (std::string(def.Table->TableName) == "Sys_OrgUnit") orgUnitSql = CreateTableSql(def);
    // An empty string would leave index.db without the platform table and the case would test
    // something else.
    ASSERT_FALSE(orgUnitSql.empty());
    // The cases climb towards a real catalogue: no table at all, a table that merely has the right
    // name, then one with the right definition. As soon as Sys_OrgUnit is present the message
    // changes from having no table of the system to naming JC_EnumDict as missing. The counts
    // cover all objects by kind, so index.db reports 2 tables and 1 index.
    struct Case {
        const char* name;
        std::string sql;
        const char* says;
    } cases[] = {
        {"view.db", "create view v as select 1 as a", "（其中有 1 个视图，没有本系统的表）"},
        {"orgunit.db", "create table Sys_OrgUnit (RwID integer, StdCode text); create table notes (id integer)",
         "（其中有 2 个表，缺少本系统的表 JC_EnumDict）"},
        {"index.db", orgUnitSql + "; create table notes (id integer); create index notes_id on notes (id)",
         "（其中有 2 个表、1 个索引，缺少本系统的表 JC_EnumDict）"},
    };
    for (const auto& c : cases) {
        const std::string file = dir.Path(c.name);
        {
            TSqlOpenOptions bare;
            bare.RunSchemaContributors = false;
            auto db = TSqlDatabase::Open(file, bare);
            db->QueryValue("PRAGMA journal_mode=DELETE");
            // ExecScript is used because two of the cases hold several statements separated by
            // semicolons.
            db->ExecScript(c.sql);
        }
        const std::string before = Contents(file);
        EXPECT_EQ(ErrorOf([&] { shell.OpenDatabase(file); }),
                  "数据库文件“" + file + "”不是本系统的数据库" + c.says + "，未打开。");
        EXPECT_TRUE(Contents(file) == before) << c.name << " was changed";
        EXPECT_EQ(JournalVersion(file), 1) << c.name;
        EXPECT_FALSE(fs::exists(file + "-wal")) << c.name;
    }
    // A SQLite file without objects becomes a database of the system.
    const std::string bare = dir.Path("bare.db");
    {
        TSqlOpenOptions plain;
        plain.RunSchemaContributors = false;
        auto db = TSqlDatabase::Open(bare, plain);
        db->QueryValue("PRAGMA journal_mode=DELETE");
        // Setting a header value forces SQLite to write the first page without creating an object,
        // so the file is not empty yet holds no table, view or index.
        db->QueryValue("PRAGMA user_version=7");
    }
    // The SQLite signature is 16 bytes including the closing zero. The length must be given, or
    // the string would stop at 15. This also proves that the file differs from the empty one in
    // the test above.
    ASSERT_EQ(Contents(bare).substr(0, 16), std::string("SQLite format 3\0", 16));
    shell.OpenDatabase(bare);
    EXPECT_EQ(JournalVersion(bare), 2);
    SetCurrentUIContext(nullptr);
    // And a database the system made opens again.
    shell.OpenDatabase(bare);
    SetCurrentUIContext(nullptr);
}

TEST(ShellDatabase, AFolderThatCannotHoldTheDatabaseIsNamedWithTheReason) {
    TempFolder dir;
    std::ostringstream out;
    TK8Shell shell(out);
    const std::string missing = dir.Path("none/k8.db");
    EXPECT_EQ(ErrorOf([&] { shell.OpenDatabase(missing); }),
              "无法建立数据库文件“" + missing + "”：文件夹“" + dir.Path("none") + "”不存在。");
    // An ordinary file stands where the path needs a folder, which must give a different reason
    // from a folder that does not exist.
    const std::string file = dir.Write("plain", "x");
    const std::string under = file + "/k8.db";
    EXPECT_NE(ErrorOf([&] { shell.OpenDatabase(under); }).find("文件夹“" + file + "”不是文件夹"), std::string::npos);
    // The refused open must not have created the missing folder on the way.
    EXPECT_FALSE(fs::exists(dir.Path("none")));
    // Mounting needs privileges, and a user who has them is usually not held back by permission
    // bits, so a read-only file system is used instead of a changed mode. Without the right to
    // mount the test is skipped here, after the checks above have run. The mount hides the files
    // written before; the destructor of dir detaches it.
    if (::mount("tmpfs", dir.Dir().c_str(), "tmpfs", MS_RDONLY, "size=1m") != 0)
        GTEST_SKIP() << "no permission to mount a small file system";
    const std::string readOnly = dir.Path("k8.db");
    EXPECT_EQ(ErrorOf([&] { shell.OpenDatabase(readOnly); }),
              "无法建立数据库文件“" + readOnly + "”：文件夹“" + dir.Dir().string() + "”不能写入（文件系统是只读的）。");
}

TEST(ShellDatabase, ReadOnlyFolderOpensReadOnlyWithANotice) {
    TempFolder dir;
    if (::mount("tmpfs", dir.Dir().c_str(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "no permission to mount a small file system";
    const std::string file = dir.Path("k8.db");
    {
        // Default options create the platform's tables, so the later open recognises the file as
        // its own. The block closes the database before the remount, which the kernel refuses
        // while a file is open for writing.
        auto db = TSqlDatabase::Open(file);  // every table, closed again at once
        db->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid, OrgParent) "
                    "values (1, '001', '本单位', '|1|', 1, 'g', 'g')");
    }
    // A remount changes the flags and keeps the contents, so the database made above is now on a
    // read-only file system. ASSERT, because the rest would otherwise test a writable folder.
    ASSERT_EQ(::mount("tmpfs", dir.Dir().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    std::ostringstream out;
    // Declared after dir, so the shell is destroyed before the folder is unmounted and removed.
    TK8Shell shell(out);
    shell.OpenDatabase(file);
    EXPECT_NE(out.str().find("以只读方式打开"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("文件系统是只读的"), std::string::npos) << out.str();
    shell.Login("2026-03-31", "");
    shell.Execute("sql select StdName from Sys_OrgUnit");
    EXPECT_NE(out.str().find("本单位"), std::string::npos) << out.str();
    // Reading works above, while a write has to fail with an error rather than be dropped
    // silently.
    EXPECT_THROW(shell.Execute("sql update Sys_OrgUnit set StdName = 'x'"), EQELException);
    SetCurrentUIContext(nullptr);
}

}  // namespace test_shell_scripts
