// Data synchronisation: the field maps, the first-pass check, typed row
// values, the upload per table, the organisation table's restart request,
// failures that keep the data file, and the upload export of the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "K8_Frame_HDSBActOptions.h"
#include "K8_Frame_JZZF_SynData.h"
#include "K8_TBLB_JZZF.h"
#include "K8_Util_SynchronousData.h"
#include "K8_job_DataExport.h"
#include "K8_job_JZZF.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/clientsession.h"
#include "platform/screens/controls.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/testing/fixture.h"

namespace test_plan_sync {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the \r\n pairs exactly as given on every platform. The stream is a temporary,
// so the file is flushed and closed when the statement ends and can be read at once. An existing
// file is replaced, which the tests use to swap in another Map.txt.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The service instance the session is connected to.
const char* const kSyncInstance = "{5B0C1D2E-0000-4000-8000-0000000051C0}";

// The member order matters: the session's settings take the path of cfg, and service refers into
// session, so both folders and the session must be constructed first. Destruction runs backwards,
// so the folders outlast the session.
struct SyncFixture {
    TPrivateWorkFolder cfg;
    TPrivateWorkFolder files;
    platform::testing::TTestSession session;
    TFakeService& service;
    TClientSession client;
    TProgressBar bar;

    // The instance becomes the ServiceGUID setting of the session. One test passes text that is no
    // GUID to see what the restart does with it.
    explicit SyncFixture(const std::string& instance = kSyncInstance)
        : session(TAppSettings{{"JZZFcfg", cfg.Path().string()}, {"ServiceGUID", instance}}),
          service(session.Service(JZZFServiceID)) {
        for (const char* t : {"JC_ZCLX", "JZZF_XVYKJH"})
            session.Database()->ExecScript(CreateTableSql(*FindTreasuryTableByName(t)));
        session.Database()->Execute(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (1, '001', '财政局', 1)");
        session.Login(EncodeDate(2026, 3, 1), 1);
        // Each line pairs a table of the database with its name in the data file, and every part
        // must be closed by a $. With this map, a block headed #MX# goes to JZZF_XVYKJH.
        WriteText(cfg.Path() / "Map.txt", "JC_ZCLX$ZCLX$\r\nJZZF_XVYKJH$MX$\r\nSys_OrgUnit$ORG$\r\n");
        // One file per mapped table pairs its columns with the header names of the data file. The
        // number of lines is the field count the data must state: four here, so the block has to
        // begin with $4.
        WriteText(cfg.Path() / "JC_ZCLX.txt", "StdCode$DM$\r\nStdName$MC$\r\nStartFlag$QY$\r\nZTYear$ND$\r\n");
        WriteText(cfg.Path() / "JZZF_XVYKJH.txt", "LSBH$BH$\r\nYF$YF$\r\nSBJE$JE$\r\n");
        WriteText(cfg.Path() / "Sys_OrgUnit.txt", "StdCode$DM$\r\nStdName$MC$\r\n");
        // The empty handler lets uploads succeed. Tests that need a failure or stored rows
        // register their own answer for the same method.
        service.Answer<TSynDataJob>(jm_SynData, [](TSynDataJob&) {});
    }
    // The data file scrambled as the other system sends it.
    std::string DataFile(const std::string& text) {
        // The text goes from UTF-8 to GBK, into plain.txt, and from there into the scrambled
        // data.cps. Both names are fixed, so a second call on the same fixture overwrites the
        // first file, and the returned path is good while the fixture lives.
        const fs::path plain = files.Path() / "plain.txt";
        WriteText(plain, toGbk(text));
        const std::string cps = (files.Path() / "data.cps").string();
        TFileEncrypt().encryptFile(plain.string(), cps);
        return cps;
    }
    void Run(const std::string& text, bool checkOnly = false) {
        // The importer reads the map files in its constructor, so a test must change them before
        // it calls Run. It is built anew each time and borrows the fixture's progress bar, which
        // outlives it.
        TSynchronousData importer(session.Context());
        importer.CheckOnly = checkOnly;
        importer.ProgressBar = &bar;
        importer.GetOtherData(DataFile(text));
    }
};

// The layout of one table: its name between # signs, a line with the field count first, a header
// after &, the rows, and a closing *. Each value ends with @. The last column, key, is not counted
// among the four fields and is not in the field map; its values come back in the job's DataLines.
const char* const kZclx =
    "#ZCLX#\r\n$4@0@1@\r\n&dm@MC@qy@nd@key@\r\n11@基本支出@Y@2026@K11@\r\n12@项目支出@N@2026@K12@\r\n"
    "13@其他@1@2026@K13@\r\n*\r\n";

TEST(SyncImport, DecomposeDropsWhatFollowsTheLastSeparator) {
    std::vector<std::string> list;
    TSynchronousData::DecomposeStr("a$b$c", '$', list);
    // The c has no $ after it and is lost. This is the rule that makes an unclosed map line lose
    // its last part.
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
    // The list still holds a and b from the first call. Exactly two empty strings afterwards show
    // that the call clears it and that empty parts are kept.
    TSynchronousData::DecomposeStr("$$", '$', list);
    EXPECT_EQ(list, (std::vector<std::string>{"", ""}));
}

// The first-pass refusals of the data file.
TEST(SyncImport, CheckCases) {
    // An empty map keeps the fixture's Map.txt. Each case runs with CheckOnly set, so the message
    // is the whole result.
    struct Case { const char* name; std::string map; std::string data; const char* message; };
    // With four mapped fields the data must state 4 and its header must hold five names, the fifth
    // being key. So $3 fails at the count, a header of four names fails next, and year in place of
    // nd fails at the name, while dm for DM is accepted.
    const Case cases[] = {
        {"map line without its last $ names no table", "JC_ZCLX$ZCLX\r\n", kZclx,
         "ZCLX表没有找到YV中对应的表，不能完成导入，请与技术人员联系。"},
        {"field count", "", "#ZCLX#\r\n$3@0@1@\r\n", "JC_ZCLX表中的字段数量不对，不能完成导入，请与技术人员联系。"},
        {"header count", "", "#ZCLX#\r\n$4@0@1@\r\n&dm@MC@qy@nd@\r\n",
         "文本文件中表ZCLX字段数量不对，不能完成导入，请与技术人员联系。"},
        {"header name", "", "#ZCLX#\r\n$4@0@1@\r\n&dm@MC@qy@year@key@\r\n",
         "JC_ZCLX表中字段和文本文件中的表的字段不对应，不能完成导入，请与技术人员联系。"},
        {"header differing in case passes", "", kZclx, "数据正确！"},
        {"no rows follow", "", "#ZCLX#\r\n$4@0@0@\r\n&dm@MC@qy@nd@key@\r\n*\r\n", "数据正确！"},
    };
    for (const auto& c : cases) {
        SyncFixture f;
        if (!c.map.empty()) WriteText(f.cfg.Path() / "Map.txt", c.map);
        f.session.User().ExpectHint(c.message);
        // A refusal leaves by EAbort and a pass returns normally. Both are let through here
        // because the expected hint already tells them apart.
        try {
            f.Run(c.data, true);
        } catch (const EAbort&) {
        }
        f.session.User().Verify();
        // Neither outcome may upload, since the check comes before the first job and CheckOnly
        // stops after it.
        EXPECT_EQ(f.service.Calls<TSynDataJob>(), 0) << c.name;
    }
}

TEST(SyncImport, MissingMapsAreErrors) {
    SyncFixture f;
    // With Map.txt still in place, the missing field file is reported under its table's name.
    fs::remove(f.cfg.Path() / "JC_ZCLX.txt");
    f.session.User().ExpectError("JC_ZCLX表字段信息不存在！");
    EXPECT_THROW(TSynchronousData(f.session.Context()), EAbort);
    f.session.User().Verify();
    // By now both files are gone, and the message is about the map. It is therefore looked up
    // before any field file.
    fs::remove(f.cfg.Path() / "Map.txt");
    f.session.User().ExpectError("映射关系文件不存在！");
    EXPECT_THROW(TSynchronousData(f.session.Context()), EAbort);
    f.session.User().Verify();
}

// Three rows cover the values a flag column can arrive with: Y is true, N is false, and anything
// else, here 1, leaves the field null.
TEST(SyncImport, BooleanValues) {
    SyncFixture f;
    f.session.User().ExpectHint("数据导入成功！");
    f.Run(kZclx);
    f.session.User().Verify();
    const auto& job = f.service.LastSent<TSynDataJob>(jm_SynData);
    EXPECT_EQ(job.Data.TableName, "JC_ZCLX");
    EXPECT_EQ(job.Data.ColLine, "StdCode");
    // The key column of the rows, one per line in row order, with a line feed after the last one
    // too.
    EXPECT_EQ(job.Data.DataLines, "K11\nK12\nK13\n");
    ASSERT_EQ(job.Count(), 3);
    auto row = [&](int i) -> TK8CacheItem& { return job.ItemAs<TK8CacheItem>(i); };
    EXPECT_TRUE(row(0).FieldByName("StartFlag").AsBoolean());
    EXPECT_FALSE(row(1).FieldByName("StartFlag").AsBoolean());
    // False and null are told apart, because AsBoolean alone could not show whether N had been
    // stored at all.
    EXPECT_FALSE(row(1).FieldByName("StartFlag").IsNull());
    EXPECT_TRUE(row(2).FieldByName("StartFlag").IsNull());  // "1" leaves it
    EXPECT_EQ(row(0).FieldByName("ZTYear").AsInteger(), 2026);
    EXPECT_EQ(row(1).FieldByName("StdName").AsString(), "项目支出");
    // The data file brings no RwID, so the importer has to give each row its own number; two equal
    // ones would collide when stored.
    EXPECT_NE(row(0).FieldByName("RwID").AsInteger(), row(1).FieldByName("RwID").AsInteger());
}

TEST(SyncImport, TwoTablesEndingWithTheOrganisationTable) {
    SyncFixture f;
    // These three methods are used after the organisation table alone. The fixture answers just
    // the upload, so they need answers here.
    f.service.Answer<TSynDataJob>(jm_ReCalcOrgData, [](TSynDataJob&) {});
    f.service.Answer<TSynDataJob>(jm_DelBadOrg, [](TSynDataJob&) {});
    f.service.Answer<TSynDataJob>(jm_ImpOrgToOHc, [](TSynDataJob&) {});
    f.session.User().ExpectHint("数据导入成功，请重新进入系统。");
    // Two blocks in one file, each with its own header and closing *. The map turns BH, YF and JE
    // into LSBH, YF and SBJE, and the organisation block has two fields besides its key.
    f.Run("#MX#\r\n$3@0@1@\r\n&BH@YF@JE@key@\r\nL1@10@12.3456@M1@\r\nL2@2@-5@M2@\r\n*\r\n"
          "#ORG#\r\n$2@0@1@\r\n&DM@MC@key@\r\n009@新单位@O9@\r\n*\r\n");
    f.session.User().Verify();
    const auto sent = f.service.Sent<TSynDataJob>(jm_SynData);
    // One upload job per table, in the order of the data file.
    ASSERT_EQ(sent.size(), 2u);
    const auto& lines = *sent[0];
    EXPECT_EQ(lines.Data.TableName, "JZZF_XVYKJH");
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.ItemAs<TK8CacheItem>(0).FieldByName("YF").AsInteger(), 10);
    // All four decimals must survive the way from text to the currency field; rounding to two
    // would give 12.35.
    EXPECT_EQ(lines.ItemAs<TK8CacheItem>(0).FieldByName("SBJE").AsCurrency(), Currency::FromDouble(12.3456));
    EXPECT_EQ(lines.ItemAs<TK8CacheItem>(1).FieldByName("SBJE").AsFloat(), -5);
    const auto& org = *sent[1];
    EXPECT_EQ(org.Data.TableName, "Sys_OrgUnit");
    EXPECT_EQ(org.Data.TableID, 0x10227);
    // LEVEL is not in the field map, so the importer sets this -1 itself for the organisation
    // table.
    EXPECT_EQ(org.ItemAs<TK8CacheItem>(0).FieldByName("LEVEL").AsInteger(), -1);
    // Each follow-up step runs once for the whole file, not once per table or row.
    EXPECT_EQ(f.service.Calls<TSynDataJob>(jm_ReCalcOrgData), 1);
    EXPECT_EQ(f.service.Calls<TSynDataJob>(jm_DelBadOrg), 1);
    EXPECT_EQ(f.service.Calls<TSynDataJob>(jm_ImpOrgToOHc), 1);
    // The client session records which instance was restarted. It must be the one from the
    // settings, after which the client is asked to end so that the user enters the system anew.
    ASSERT_EQ(f.client.RestartedInstances().size(), 1u);
    EXPECT_EQ(f.client.RestartedInstances()[0], StringToGUID(kSyncInstance));
    EXPECT_TRUE(f.client.EndRequested());
}

TEST(SyncImport, TheOrganisationTableRestartsTheSessionsOwnInstance) {
    const struct {
        const char* name;
        std::string instance;
        const char* hint;
        bool restarted;
    } cases[] = {
        {"the connection's instance", kSyncInstance, "数据导入成功，请重新进入系统。", true},
        {"an instance setting that is no GUID", "5B0C1D2E", "数据导入成功，重启服务失败！", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SyncFixture f(c.instance);
        // The follow-up jobs are answered in both cases, so the outcome depends on the instance
        // setting alone.
        for (int method : {jm_ReCalcOrgData, jm_DelBadOrg, jm_ImpOrgToOHc})
            f.service.Answer<TSynDataJob>(method, [](TSynDataJob&) {});
        f.session.User().ExpectHint(c.hint);
        f.Run("#ORG#\r\n$2@0@1@\r\n&DM@MC@key@\r\n009@新单位@O9@\r\n*\r\n");
        f.session.User().Verify();
        if (c.restarted) {
            ASSERT_EQ(f.client.RestartedInstances().size(), 1u);
            EXPECT_EQ(f.client.RestartedInstances()[0], StringToGUID(c.instance));
        } else {
            EXPECT_TRUE(f.client.RestartedInstances().empty());
        }
        EXPECT_EQ(f.client.EndRequested(), c.restarted);
    }
}

TEST(SyncImport, ServiceFailureKeepsTheDataFileAndNamesTheTablesDone) {
    SyncFixture f;
    int calls = 0;
    // The counter lets the first table through and fails the second, which is what makes the
    // message name one table as failed and another as done.
    f.service.Answer<TSynDataJob>(jm_SynData, [&](TSynDataJob& job) {
        if (++calls == 2) throw EQELException("表空间不足");
        (void)job;
    });
    const fs::path err = f.cfg.Path() / "ErrData.txt";
    // The hint is built from parts separated by \r: the path of the kept file, the failed table
    // with the service's own text, then the tables already imported. Those are not taken back.
    f.session.User().ExpectHint("数据导入发生错误，请查看文件：\r" + err.string() +
                                "\rJZZF_XVYKJH表导入失败：表空间不足\r已导入的表：JC_ZCLX");
    // The second block is well formed and passes the first check, so the failure comes from the
    // upload itself.
    EXPECT_THROW(f.Run(std::string(kZclx) + "#MX#\r\n$3@0@1@\r\n&BH@YF@JE@key@\r\nL1@1@1@M1@\r\n*\r\n"), EAbort);
    f.session.User().Verify();
    ASSERT_TRUE(fs::exists(err));
    std::ifstream in(err, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The kept file begins with the plain block name, so it holds the unscrambled text and can be
    // read with an editor. These six characters are ASCII and have the same bytes in GBK.
    EXPECT_EQ(text.substr(0, 6), "#ZCLX#");
}

// Row L1 is good and row L2 is not, yet neither is sent: the rows of a table are converted in full
// before its job goes out.
TEST(SyncImport, ValueOfTheWrongTypeStopsBeforeTheTableIsSent) {
    SyncFixture f;
    const fs::path err = f.cfg.Path() / "ErrData.txt";
    f.session.User().ExpectHint("数据导入发生错误，请查看文件：\r" + err.string() +
                                "\r第5行字段YF的值“十月”不能转换为该字段的类型，JZZF_XVYKJH表没有导入。\r没有表已导入。");
    EXPECT_THROW(f.Run("#MX#\r\n$3@0@1@\r\n&BH@YF@JE@key@\r\nL1@1@1@M1@\r\nL2@十月@1@M2@\r\n*\r\n"), EAbort);
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TSynDataJob>(), 0);
}

// ---- the screen's export

TEST(SyncScreen, ExportSavesTheUploadWhenTheServerCannotBeReached) {
    // The chosen name and the chosen filter disagree on purpose. Filter 1 turns up.xml into up.cps
    // and filter 2 turns up.cps into up.xml, so the filter decides the extension and the name as
    // typed must not appear.
    struct Case { int filter; const char* chosen; const char* made; const char* absent; };
    const Case cases[] = {{1, "up.xml", "up.cps", "up.xml"}, {2, "up.cps", "up.xml", "up.cps"}};
    for (const auto& c : cases) {
        SyncFixture f;
        // The 03 returned here comes back as JHWZ_DM in the export condition checked below.
        f.service.AnswerCall<TK8JHWZ>([](TK8JHWZ& r) { r.JHWZ = "03"; });
        // The error type makes the screen offer a local file, and ExportData is what there is to
        // save.
        f.service.Answer<TDataExportJob>(jm_DataExport_Export, [](TDataExportJob& job) {
            job.Data.ErrType = eetNoURLPath;
            job.Data.ExportData = "<上报/>";
        });
        const std::string chosen = (f.files.Path() / c.chosen).string();
        // The dialog's steps and the answers to what it asks are queued together, because
        // ShowModalFrame returns only after the dialog is closed. 取消 must come last, as it is what
        // closes it.
        f.session.User()
            .ExpectModalFrame(TFrm_JZZF_SynData::K8ClassID,
                              [](TQELClientBaseFrame& d) {
                                  d.Execute("数据导出");
                                  d.Execute("执行");
                                  d.Execute("取消");
                              })
            .ExpectAsk("服务器忙或无法进行网络连接，是否保存为本地文件", true)
            .ExpectSaveFile(chosen, c.filter)
            .ExpectHint("数据文件保存成功");
        GetFrameMgr().ShowModalFrame(nullptr, TFrm_JZZF_SynData::K8ClassID, nullptr);
        f.session.User().Verify();
        // The year is that of the login date, 1 March 2026, and the rest limits the export to
        // summary plans not yet reported upwards.
        EXPECT_EQ(f.service.LastSent<TDataExportJob>(jm_DataExport_Export).Data.Condition,
                  " ND=2026 and JHZT_DM='04' and JHWZ_DM='03' and HZJH_BZ='Y' and YSB_BZ='N'");
        EXPECT_TRUE(fs::exists(f.files.Path() / c.made)) << c.chosen;
        EXPECT_FALSE(fs::exists(f.files.Path() / c.absent)) << c.chosen;
    }
}

TEST(SyncScreen, CheckRunsFromTheScreen) {
    SyncFixture f;
    const std::string file = f.DataFile(kZclx);
    // Without pressing 数据导出 first, 执行 asks for a data file and only checks it, which is why the
    // hint is the one of a passed check and no upload is counted.
    f.session.User()
        .ExpectModalFrame(TFrm_JZZF_SynData::K8ClassID,
                          [](TQELClientBaseFrame& d) {
                              d.Execute("执行");
                              d.Execute("取消");
                          })
        .ExpectOpenFile(file)
        .ExpectHint("数据正确！");
    GetFrameMgr().ShowModalFrame(nullptr, TFrm_JZZF_SynData::K8ClassID, nullptr);
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TSynDataJob>(), 0);
}

}  // namespace

namespace {

// The balance table's derived columns are filled from the indicator number
// and the subject and project rows of the year after its upload.
TEST(SyncImport, BalanceTableGetsItsDerivedColumns) {
    // Three fields arrive and five derived ones are expected, so all the values read at the end
    // must come from the importer's work after the upload.
    SyncFixture f;
    auto& db = *f.session.Database();
    for (const char* t : {"JZZF_QVNZJY", "JC_YSKM", "JC_YSXM"})
        db.ExecScript(CreateTableSql(*FindTreasuryTableByName(t)));
    // The subject and the project carry the year 2026, the same as the uploaded row's ND. Their
    // RwIDs 5 and 6 differ, so a mix-up of the two lookups would show.
    db.Execute("insert into JC_YSKM (RwID, YSKMBH, StdCode, StdName, ZTYear) values (5, 'K5', '2010101', '行政运行', 2026)");
    db.Execute("insert into JC_YSXM (RwID, YSXMBH, StdCode, StdName, ZTYear) values (6, 'X6', '0000000001', '办公', 2026)");
    // The map is replaced by one that knows this table alone, which spares the test the other
    // tables.
    WriteText(f.cfg.Path() / "Map.txt", "JZZF_QVNZJY$JY$\r\n");
    WriteText(f.cfg.Path() / "JZZF_QVNZJY.txt", "JYBH$BH$\r\nND$ND$\r\nYSZBBH$ZB$\r\n");
    // The service stores the rows it receives.
    f.service.Answer<TSynDataJob>(jm_SynData, [&](TSynDataJob& job) {
        const auto& label = *TableLabelOfName("JZZF_QVNZJY");
        for (int i = 0; i < job.Count(); ++i) label.InsertCacheItem(db, job.ItemAs<TK8CacheItem>(i));
    });
    f.session.User().ExpectHint("数据导入成功！");
    // After the first four characters, ZB00, the indicator number splits into 11, then 2010101,
    // then 0000000001: a code of two characters, the subject of seven and the project of ten.
    f.Run("#JY#\r\n$3@0@1@\r\n&BH@ND@ZB@key@\r\nB1@2026@ZB001120101010000000001@B1@\r\n*\r\n");
    f.session.User().Verify();
    auto rs = f.session.Context().OpenRecordSet("select ZCLXDM, YSKMDM, YSXMDM, YSKMID, YSXMID from JZZF_QVNZJY");
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->FieldByName("ZCLXDM").AsString(), "11");
    EXPECT_EQ(rs->FieldByName("YSKMDM").AsString(), "2010101");
    EXPECT_EQ(rs->FieldByName("YSXMDM").AsString(), "0000000001");
    // The ids are found through the codes cut from the number: 2010101 leads to subject row 5 and
    // 0000000001 to project row 6.
    EXPECT_EQ(rs->FieldByName("YSKMID").AsInteger(), 5);
    EXPECT_EQ(rs->FieldByName("YSXMID").AsInteger(), 6);
}

}  // namespace

}  // namespace test_plan_sync
