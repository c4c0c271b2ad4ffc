// The project clean-up import: update versus insert, the retirement, quotes,
// unknown subjects, the log, refused lines, one transaction, bad files.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "K8_Frame_YS_XMQLJGImppas.h"
#include "K8_TBLB_JZZF.h"
#include "bmys_exchange_fixture.h"
#include "budget_screen_fixture.h"
#include "platform/core/text.h"
#include "platform/screens/clientsession.h"
#include "platform/testing/schemacheck.h"

namespace test_cleanup_import {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
using namespace bmystest;

namespace {

// Stands between the sections of the import file. It brings its own line end, so the next section
// starts on a fresh line.
const char* const kSep = "======================\r\n";

// A project line of 33 fields.
std::string XMLine(const std::string& code, const std::string& name, const std::string& km,
                   const std::string& year = "2009", const std::string& order = "1") {
    // Fields not set here stay empty but keep their tabs, 32 in all, because the import reads a
    // column by its position.
    std::vector<std::string> f(33);
    f[0] = year, f[1] = code, f[2] = km, f[3] = name, f[4] = "140", f[17] = order, f[29] = "LB1", f[31] = "12.5",
    f[32] = "005";
    std::string line;
    for (size_t i = 0; i < f.size(); ++i) line += (i ? "\t" : "") + f[i];
    return line + "\r\n";
}

// The server instance of the login context.
const char* const kInstance = "{6A1B2C3D-0000-4000-8000-00000000A1B2}";

// The work folder is declared first because the session's settings use its path. It is therefore
// also destroyed last, after the session and the client.
struct CleanupFixture {
    TPrivateWorkFolder work;
    platform::testing::TTestSession session;
    budgettest::TBudgetEnvironment environment;
    platform::TClientSession client;
    TFrm_YS_XMQLJGImp* frame = nullptr;

    CleanupFixture()
        : session(TAppSettings{{"BMYSCoderLibrary", K8_TEST_CODER},
                               {"BMYSFolder", (work.Path() / "bmys").string()},
                               {"ServiceGUID", kInstance}}) {
        auto& db = *session.Database();
        // The tables have to exist before the inserts below. They are built from the product's own
        // table definitions, so the tests run against its column names.
        for (const char* t : {"JC_HZBS", "JC_YSXM", "JC_YSKM", "JC_XMLB", "JC_WBLB", "JC_XMSX", "JC_CGFS", "JC_KPJY",
                              "JC_PSFS", "JC_SBZT", "JC_XMZT", "JC_XMK"})
            db.ExecScript(CreateTableSql(*FindTreasuryTableByName(t)));
        // The three projects cover the three outcomes: XM1 is in the file and gets updated, XMOLD
        // has the same year but is absent from it and gets retired, and XM2008 belongs to another
        // year and must stay untouched.
        db.ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '140005', '第五中学', -2), "
            "(2, '140005001', '一班', -3), (3, '140006', '六中', -2);"
            "insert into JC_YSKM (RwID, StdCode, StdName, PrntCode) values (31, '2050201', '学前教育', '20502');"
            "insert into JC_XMLB (RwID, StdCode, StdName) values (61, 'LB1', '一般项目');"
            "insert into JC_YSXM (RwID, StdCode, StdName, ND, StartFlag) values (500, 'XM1', '旧名', 2009, 1), "
            "(501, 'XMOLD', '已清理', 2009, 1), (502, 'XM2008', '上年', 2008, 1);");
        fs::create_directories(work.Path() / "bmys");
        session.Login(EncodeDate(2009, 3, 1), 1);
        // Budget year and login date are both 2009 to match the file's first line; otherwise the
        // import would be refused.
        environment.Batch.YSND = 2009;
    }
    ~CleanupFixture() { GetFrameMgr().CloseAll(); }

    // Puts the four sections together: the head with year and unit, the projects, the summary
    // marks and the subordinate units. The defaults fit the seeded data, so a test replaces only
    // the part it wants to go wrong.
    std::string File(const std::string& projects, const std::string& marks = "HZ1\t汇总一\t\t\t2009\t\t\t2050201\t\t5\tLB1\r\n",
                     const std::string& head = "2009\t140005\tx\t第五中学\r\n") {
        // A subordinate unit is looked up by parent code plus own code: 140005 and 001 give
        // 140005001, which is seeded as 一班. The closing line would give 140005009, which is not
        // seeded, yet it must not appear in the difference report.
        return head + kSep + projects + kSep + marks + kSep + "2009\ta\tb\t001\t一班\t140005\r\n" +
               "2009\tx\ty\t009\t末行\t140005\textra\r\n";
    }
    // Opens the import screen on a coded copy of text. Pass gbk = false to keep raw bytes
    // unconverted, and shown when loading itself is expected to raise a hint.
    void Open(const std::string& text, bool gbk = true, const std::string& shown = {}) {
        const auto coded = Coded(BoundCoder(), work.Path() / "qljg.txt", gbk ? toGbk(text) : text);
        // The screen asks for its file while it opens, so the answer must be scripted before
        // OpenFrame.
        session.User().ExpectOpenFile(coded.string());
        if (!shown.empty()) session.User().ExpectHint(shown);
        EXPECT_EQ(GetUIMgr().OpenFrame(nullptr, omNonModal, TFrm_YS_XMQLJGImp::K8ClassID), 1);
        // The newest window is the one just opened. The cast is to a reference, so a frame of
        // another type throws instead of leaving a null pointer.
        frame = &dynamic_cast<TFrm_YS_XMQLJGImp&>(*GetFrameMgr().FrameWindows().back()->HostedFrame());
        // No qljg.txt may be left in the work folder once the screen is open.
        EXPECT_FALSE(fs::exists(work.Path() / "qljg.txt"));
    }
    // Everything is compared as text, so StartFlag reads "True" or "False" while IsImport reads
    // "1".
    std::string Value(const std::string& sql) { return session.Context().OpenValue(sql).AsString(); }
};

TEST(CleanupImport, UpdatesInsertsRetiresAndRestarts) {
    CleanupFixture f;
    // XM1 exists and is updated, the other two are inserted. XM2 names an unknown subject, and the
    // apostrophes in O'Neil and XM'3 test the quoting of a value and of a key.
    f.Open(f.File(XMLine("XM1", "O'Neil", "2050201") + XMLine("XM2", "新建", "NOPE", "2009", "2") +
                  XMLine("XM'3", "引号", "2050201")));
    ASSERT_TRUE(f.frame->Loaded());
    // Grid columns count from one, so the name in field 3 is in column 4; row 2 is the second
    // project.
    EXPECT_EQ(f.frame->gridXM.Cells(4, 2), "新建");
    EXPECT_EQ(f.frame->gridSub.Cells(6, 2), "140005");
    f.session.User()
        .ExpectAsk("导入清理结果后，数据表中的清理项目数据将被删除，您确认要继续吗?", true)
        .ExpectHint("数据导入成功，请重新进入系统。");
    f.frame->K8Button1.Click();
    f.session.User().Verify();
    EXPECT_EQ(f.Value("select StdName from JC_YSXM where StdCode = 'XM1'"), "O'Neil");
    // The subject code is replaced by the row id of its JC_YSKM entry, 31, and the parent code
    // 20502 comes from the same entry.
    EXPECT_EQ(f.Value("select KMID from JC_YSXM where StdCode = 'XM1'"), "31");
    EXPECT_EQ(f.Value("select ForeignParentCode from JC_YSXM where StdCode = 'XM1'"), "20502");
    // An unknown subject does not stop the import: the id becomes 0 and the parent code stays
    // empty.
    EXPECT_EQ(f.Value("select KMID from JC_YSXM where StdCode = 'XM2'"), "0");
    EXPECT_EQ(f.Value("select ForeignParentCode from JC_YSXM where StdCode = 'XM2'"), "");
    EXPECT_EQ(f.Value("select PXH from JC_YSXM where StdCode = 'XM2'"), "2");
    EXPECT_EQ(f.Value("select LRR from JC_YSXM where StdCode = 'XM2'"), "岚衡署");
    // Retiring only clears StartFlag; the row itself stays. XM2008 keeps its flag because the
    // statement is limited to the years found in the file.
    EXPECT_EQ(f.Value("select StartFlag from JC_YSXM where StdCode = 'XMOLD'"), "False");
    EXPECT_EQ(f.Value("select StartFlag from JC_YSXM where StdCode = 'XM2008'"), "True");
    // The mark's subject and category codes are resolved in the same way, 2050201 to 31 and LB1 to
    // 61.
    EXPECT_EQ(f.Value("select KMID from JC_HZBS where StdCode = 'HZ1'"), "31");
    EXPECT_EQ(f.Value("select XMLBID from JC_HZBS where StdCode = 'HZ1'"), "61");
    EXPECT_EQ(f.Value("select IsImport from JC_HZBS where StdCode = 'HZ1'"), "1");
    // The log is written in GBK and holds the statements as SQL, so apostrophes appear doubled
    // there but single in the table.
    const std::string log = fromGbk(ReadAll(f.work.Path() / "bmys/ImpSQLLog_XM.txt"));
    EXPECT_NE(log.find("'O''Neil'"), std::string::npos);
    EXPECT_NE(log.find("Where StdCode not in ('XM1','XM2','XM''3')\r\n      and ND in ('2009');"), std::string::npos);
    EXPECT_EQ(f.Value("select StdName from JC_YSXM where StdCode = 'XM''3'"), "引号");
    // The 4 is the length of "end;": the last comment line has to start directly behind the end of
    // the statement block.
    EXPECT_EQ(log.rfind("\r\n--"), log.rfind("end;") + 4);
    // Exactly one restart is expected, for the instance named in the ServiceGUID setting, and the
    // client must also be asked to end, in line with the hint to enter the system again.
    ASSERT_EQ(f.client.RestartedInstances().size(), 1u);
    EXPECT_EQ(f.client.RestartedInstances()[0], StringToGUID(kInstance));
    EXPECT_TRUE(f.client.RestartNeeded());
    EXPECT_TRUE(f.client.EndRequested());
}

TEST(CleanupImport, SubordinateUnitDifferencesAreReportedButDoNotStop) {
    CleanupFixture f;
    std::string text = f.File(XMLine("XM1", "甲", "2050201"));
    // The one matching line becomes two: 001 now has a different name from the seeded 一班, and 002
    // does not exist in the system. That gives one case for each kind of difference.
    text = StringReplace(text, "2009\ta\tb\t001\t一班\t140005", "2009\ta\tb\t001\t二班\t140005\r\n2009\ta\tb\t002\t三班\t140005",
                         rfReplaceAll);
    f.Open(text);
    const std::string log = (f.work.Path() / "bmys/OrgUnitLog.txt").string();
    // The difference hint comes between the question and the success message, so the import goes
    // on after it.
    f.session.User()
        .ExpectAsk("导入清理结果后，数据表中的清理项目数据将被删除，您确认要继续吗?", true)
        .ExpectHint("中间文件中的子单位信息与系统中的单位信息存在差异，请查看差异报告：" + log)
        .ExpectHint("数据导入成功，请重新进入系统。");
    f.frame->K8Button1.Click();
    f.session.User().Verify();
    const std::string notes = fromGbk(ReadAll(log));
    EXPECT_NE(notes.find("代码为：140005001的单位名称存在差异，导入文件中名称为：二班, 系统中名称为：一班"), std::string::npos);
    EXPECT_NE(notes.find("代码为：140005002的单位在系统中不存在，导入文件中名称为：三班"), std::string::npos);
    EXPECT_EQ(notes.find("末行"), std::string::npos);
}

TEST(CleanupImport, RefusedLinesWriteNothing) {
    // Numeric fields such as the year are written into the statement without quotes, so a value
    // that is not a number has to be refused before any SQL is built. The message repeats the line
    // without its line end, hence the size() - 2 below.
    const std::string badYear = XMLine("XM1", "甲", "2050201", "20x9");
    const std::string badOrder = XMLine("XM1", "甲", "2050201", "2009", "1;drop table JC_HZBS");
    struct Case {
        std::string Projects;
        std::string Message;
    } cases[] = {
        {badYear, "ysnf的值[20x9]不是数字，该行数据不能导入：" + badYear.substr(0, badYear.size() - 2)},
        {badOrder, "xmpx的值[1;drop table JC_HZBS]不是数字，该行数据不能导入：" + badOrder.substr(0, badOrder.size() - 2)},
        {"2009\tXM1\t2050201\r\n", "文本格式中列数不正确，请检查!"},
    };
    for (const auto& c : cases) {
        // A new fixture for each case gives a new database, so one case cannot hide what another
        // wrote.
        CleanupFixture f;
        // These lines still load. They are refused only at the import click, after the user has
        // agreed to the question.
        f.Open(f.File(c.Projects));
        f.session.User()
            .ExpectAsk("导入清理结果后，数据表中的清理项目数据将被删除，您确认要继续吗?", true)
            .ExpectHint(c.Message);
        f.frame->K8Button1.Click();
        f.session.User().Verify();
        // The marks section was valid, but one bad project line keeps it from being written too.
        EXPECT_EQ(f.Value("select count(*) from JC_HZBS"), "0");
        EXPECT_EQ(f.Value("select StdName from JC_YSXM where StdCode = 'XM1'"), "旧名");
        EXPECT_TRUE(f.client.RestartedInstances().empty());
    }
}

TEST(CleanupImport, AFailingProjectStatementLeavesTheSummaryMarksUnwritten) {
    CleanupFixture f;
    // XM1 exists, so the import updates it and hits this trigger. The checks on the file all pass,
    // which makes the failure come from the database.
    f.session.Database()->ExecScript(
        "create trigger lock_ysxm before update on JC_YSXM begin select raise(abort, '项目表已锁定'); end;");
    f.Open(f.File(XMLine("XM1", "甲", "2050201")));
    f.session.User().ExpectAsk("导入清理结果后，数据表中的清理项目数据将被删除，您确认要继续吗?", true);
    // the server's error is shown (the scripted user stops at the box it did not expect)
    EXPECT_THROW(f.frame->K8Button1.Click(), EUIScriptFailure);
    EXPECT_NE(f.session.User().Failure().find("项目表已锁定"), std::string::npos);
    f.session.User().Reset();
    // Marks and projects succeed or fail together: the failed project update must leave no mark
    // behind, and the client must not restart.
    EXPECT_EQ(f.Value("select count(*) from JC_HZBS"), "0");
    EXPECT_TRUE(f.client.RestartedInstances().empty());
}

// The three heads differ in what fails: another year, a unit that exists but is not the one logged
// in, and a unit code the system does not have.
TEST(CleanupImport, AFileOfAnotherYearOrUnitIsRefused) {
    struct Case {
        const char* Head;
        const char* Message;
    } cases[] = {{"2008\t140005\tx\ty\r\n", "当前预算年度与要导入的数据文件中的预算年度不一致，不能完成导入！"},
                 {"2009\t140006\tx\ty\r\n", "当前登陆单位与要导入的数据文件中的单位不一致，不能完成导入！"},
                 {"2009\t149999\tx\ty\r\n", "要导入的数据文件中的单位在系统中未找到，不能完成导入！"}};
    for (const auto& c : cases) {
        CleanupFixture f;
        f.Open(f.File(XMLine("XM1", "甲", "2050201"), "", c.Head));
        f.session.User()
            .ExpectAsk("导入清理结果后，数据表中的清理项目数据将被删除，您确认要继续吗?", true)
            .ExpectHint(c.Message);
        f.frame->K8Button1.Click();
        f.session.User().Verify();
        EXPECT_EQ(f.Value("select StdName from JC_YSXM where StdCode = 'XM1'"), "旧名");
    }
}

TEST(CleanupImport, BadFilesLoadNothing) {
    // The first text has no separators. The second contains a zero byte, so its length of 5 is
    // given explicitly; without it the string would end at that byte.
    for (const std::string& text : {std::string("2009\t140005\r\nXM1\tx\r\n"), std::string("\x01\xff\xfe\x00\x80", 5)}) {
        CleanupFixture f;
        f.Open(text, false, "数据文件格式不正确，请检查文件格式！");
        f.session.User().Verify();
        EXPECT_FALSE(f.frame->Loaded());
        EXPECT_FALSE(fs::exists(f.work.Path() / "qljg.txt"));
        // The question is still asked when nothing was loaded; the refusal follows only after a
        // yes.
        f.session.User()
            .ExpectAsk("导入清理结果后，数据表中的清理项目数据将被删除，您确认要继续吗?", true)
            .ExpectHint("没有载入数据，不能完成导入");
        f.frame->K8Button1.Click();
        f.session.User().Verify();
    }
}

}  // namespace

namespace {

TEST(CleanupImport, StatementsAreWrittenLineByLineAsTheServerExpects) {
    // A loaded screen over the seeded tables is needed because the builders look up the ids 31 and
    // 61 there.
    CleanupFixture f;
    f.Open(f.File(XMLine("XM1", "甲", "2050201")));
    const std::vector<std::string> mark = {"HZ'1", "汇总一", "", "", "2009", "", "", "2050201", "", "5", "LB1"};
    // The second argument chooses update (true) or insert (false). Lines end in a bare \r, and
    // empty fields such as 2 and 3 do not show up in the statement. The text is compared in full,
    // so any change of order or spacing fails here.
    EXPECT_EQ(f.frame->BuildHZMarkImpSQL(mark, true),
              "Update JC_HZBS set \rStdName='汇总一',\r\"LEVEL\"=-1,\rZTYear=2009,\rKMID=31,\rXMLBID=61,\rJYS=5,\r"
              "IsImport= 1  where StdCode= 'HZ''1';");
    const std::string insert = f.frame->BuildHZMarkImpSQL(mark, false);
    EXPECT_EQ(insert.rfind("Insert into JC_HZBS( \rRwID,\rStdCode,\rStdName,\r\"LEVEL\",\rZTYear,\rKMID,\rXMLBID,\rJYS,\r"
                           "IsImport\r ) Values( \r",
                           0),
              0u);
    // The search starts at the comma after the first value, because RwID is a new id that the test
    // does not fix.
    EXPECT_NE(insert.find(",\r'HZ''1',\r'汇总一',\r-1,\r2009,\r31,\r61,\r5,\r1);"), std::string::npos);
    platform::testing::ExpectOnProductSchema(f.frame->BuildHZMarkImpSQL(mark, true));
    platform::testing::ExpectOnProductSchema(insert);

    std::vector<std::string> project(33);
    project[0] = "2009", project[1] = "XM1", project[2] = "2050201", project[3] = "甲";
    const std::string update = f.frame->BuildXMImpSQL(project, true);
    EXPECT_EQ(update.rfind("Update JC_YSXM set \rStdName='甲',\r\"LEVEL\"=-1,\rND=2009,\rKMID=31,\r", 0), 0u);
    // The update writes BillTag in quotes and the insert below writes it without; both forms are
    // pinned as they are.
    EXPECT_NE(update.find("\rBillTag= '14010',\rBillDate=sysdate,\rLRR='岚衡署'\r where StdCode= 'XM1';"),
              std::string::npos);
    const std::string insertXM = f.frame->BuildXMImpSQL(project, false);
    EXPECT_NE(insertXM.find("\rBillTag,\rBillDate,\rLRR\r ) Values( \r"), std::string::npos);
    EXPECT_NE(insertXM.find(",\r14010,\rsysdate,\r'岚衡署'\r);"), std::string::npos);
}

}  // namespace

}  // namespace test_cleanup_import
