// Export of summary plans to the finance office and import of its answer
// files, with the fake treasury service and the scripted user.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "K8_Frame_YKJHExport.h"
#include "K8_Util_SynchronousData.h"
#include "plan_screen_fixture.h"
#include "platform/core/errors.h"
#include "platform/testing/schemacheck.h"

namespace test_plan_finance_files {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
using plantest::PlanScreenFixture;
namespace fs = std::filesystem;

namespace {

// The top unit G1 (level 1) with summary plans HZ1 (no unit plans) and HZ2
// (unit plans D1 of the top unit and D2 of the unit G2 below it).
struct FinanceFixture : PlanScreenFixture {
    // Exported files and hand-made answer files both live in this folder, so the existence checks
    // and the scripted file and folder choices must all build their paths from it.
    TPrivateWorkFolder folder;
    FinanceFixture() : PlanScreenFixture(1) {
        auto& db = *session.Database();
        // These tables have to exist before the inserts below. Sys_OrgUnit, jc_xtpz and
        // JZZF_YKJHZY are used without being created here, so PlanScreenFixture must have set them
        // up already.
        for (const char* t : {"JZZF_XVYKJH", "JC_JHLX", "JC_YSZB", "JC_YSKM", "JC_YSXM", "JC_JHZT"})
            db.ExecScript(CreateTableSql(*FindTreasuryTableByName(t)));
        db.Execute("insert into jc_xtpz (RwID, StdCode, StdName, PZCS, QY_BZ) values (9, 'JJORGLEVEL', '基金起始级次', '2', 'Y')");
        // An update on a missing row changes nothing, so this relies on units 1 and 2 being
        // present already. The QinglanCode values come back in the exported lines as Q1 and Q2.
        db.Execute("update Sys_OrgUnit set OrgGuid = 'G1', QinglanCode = 'Q1' where RwID = 1");
        db.Execute("update Sys_OrgUnit set OrgGuid = 'G2', QinglanCode = 'Q2' where RwID = 2");
        db.Execute("insert into JC_JHLX (RwID, StdCode, StdName) values (1, '101', '2026年上半年基本支出')");
        platform::testing::InstallShippedRows(db, K8_TESTS_DIR "/../setup/treasury.setup.json", {"JC_JHZT"});
        db.Execute("insert into JC_YSKM (RwID, YSKMBH, StdCode, StdName) values (1, 'K1', '2010101', '行政运行')");
        db.Execute("insert into JC_YSXM (RwID, YSXMBH, StdCode, StdName) values (1, 'X1', 'XM01', '办公')");
        // ZB1 ties a plan line to subject K1 and project X1. Through it the exported lines get the
        // codes 2010101 and XM01, which the plan lines themselves do not hold.
        db.Execute("insert into JC_YSZB (RwID, YSZBBH, YSKMBH, YSXMBH, ZCLX_DM) values (1, 'ZB1', 'K1', 'X1', '11')");
        // No plan names Z1 as its summary, so exporting HZ1 finds no unit plan and fails. Z2 is
        // named by M1 and M2, so HZ2 can be exported.
        Plan(1, "Z1", "HZ1", "G1", "", "04");
        Plan(2, "Z2", "HZ2", "G1", "", "04");
        Plan(3, "M1", "D1", "G1", "Z2", "02");
        Plan(4, "M2", "D2", "G2", "Z2", "03");
        // These two lines are the whole content expected in HZ2.da_: the 100 of L1 and the 40 of
        // L2 each appear twice in their exported line.
        Line(1, "M1", "L1", 100, "N");
        Line(2, "M2", "L2", 40, "Y");
    }
    // The summary argument is the key of the summary plan (Z2), not its number (HZ2); an empty
    // text means the plan belongs to none. Text arguments must not be null, because each is turned
    // into a std::string.
    void Plan(int id, const char* key, const char* number, const char* unit, const char* summary, const char* state) {
        session.Database()->Execute(
            "insert into JZZF_YKJHZY (RwID, JHZYBH, JHDH, JHMC, ND, DWBH, ZJHZBH, JHZT_DM, ZJXZ_DM, SBLX_DM, YSLX_DM, "
            "JHLX_DM) values (?, ?, ?, ?, '2026', ?, ?, ?, '11', '01', '01', '101')",
            {id, std::string(key), std::string(number), std::string("计划") + number, std::string(unit),
             std::string(summary), std::string(state)});
    }
    // The plan argument is again the key, such as M1. Each line points at budget ZB1, so that row
    // must be inserted before an export can find subject and project.
    void Line(int id, const char* plan, const char* lsbh, double amount, const char* sjzt) {
        session.Database()->Execute(
            "insert into JZZF_XVYKJH (RwID, JHZYBH, LSBH, ND, YF, YSZBBH, ZJXZ_DM, ZFFS_DM, SQFL_DM, YSLX_DM, SBJE, "
            "LRSJ, SJZT_BZ) values (?, ?, ?, '2026', 1, 'ZB1', '11', '10', '1', '01', ?, '2026-01-05', ?)",
            {id, std::string(plan), std::string(lsbh), amount, std::string(sjzt)});
    }
    // Joins plan state and position into one text, so a single comparison checks both: "04/" is
    // state 04 without a position, "04/06" the same plan after its export. The nvl keeps a null
    // position from making the whole text null.
    std::string State(const char* number) {
        return session.Database()
            ->QueryValue("select JHZT_DM || '/' || nvl(JHWZ_DM,'') from JZZF_YKJHZY where JHDH = ?", {std::string(number)})
            .AsString();
    }
    // The script for the user must be queued before this call, because the modal frame runs its
    // handler inside it and returns when the frame is closed. Fund nature 11 matches the plans
    // inserted above.
    int OpenExport(int page) {
        TZJXZCondiFilter filter;
        filter.ZJXZID = page;
        filter.ZJXZDM = "11";
        return GetFrameMgr().ShowModalFrame(nullptr, YKJHExportFrameID, &filter);
    }
};

// Splits each line into the fixed number of fields and joins it again, so a test compares whole
// lines as text while the reader still checks the field count.
std::vector<std::string> DaLines(const fs::path& file) {
    std::vector<std::string> out;
    for (const auto& r : ReadDaFile(file, YKJHFileFieldCount)) out.push_back(JoinDaLine(r));
    return out;
}

TEST(PlanFinanceExport, FailingPlanGetsItsLineAndOnlyTheWrittenPlanIsMarked) {
    FinanceFixture f;
    const std::string dir = f.folder.Path().string();
    // The frame handler runs first; the folder choice and the hint are then used up by the export
    // command that it executes.
    f.session.User()
        .ExpectModalFrame(YKJHExportFrameID,
                          [](TQELClientBaseFrame& d) {
                              auto& list = dynamic_cast<TListView&>(*d.FindControl("LvList"));
                              // The list holds the two summary plans and leaves out unit plans D1
                              // and D2. A failed ASSERT here leaves the handler, not the test.
                              ASSERT_EQ(list.Items.size(), 2u);
                              list.UserCheck("0");  // items by number from 0
                              list.UserCheck("1");
                              d.Execute("导出...");
                              // After a partly failed export the frame stays open, so the handler
                              // has to close it; the result is then something other than mrOk.
                              d.CloseParentForm(true);
                          })
        .ExpectFolder(dir)
        .ExpectHint("单号[HZ1]通过汇总单号，获取基层明细单号时出现错误，导出失败!\r\n");
    const int result = f.OpenExport(1);
    f.session.User().Verify();
    EXPECT_NE(result, mrOk);
    EXPECT_FALSE(fs::exists(f.folder.Path() / "HZ1.da_"));
    ASSERT_TRUE(fs::exists(f.folder.Path() / "HZ2.da_"));
    EXPECT_FALSE(fs::exists(f.folder.Path() / "HZ2.txt"));
    // The failed plan keeps its empty position and can be told apart from HZ2, which was written
    // and moved to position 06. D1 shows that the mark stays on the summary plan and does not
    // spread to its unit plans.
    EXPECT_EQ(f.State("HZ1"), "04/");
    EXPECT_EQ(f.State("HZ2"), "04/06");
    EXPECT_EQ(f.State("D1"), "02/");
    // The top unit's line carries its plan number, the lower unit's line the
    // serial number of the matching line of the top unit's plan.
    EXPECT_EQ(DaLines(f.folder.Path() / "HZ2.da_"),
              (std::vector<std::string>{
                  "2026@L1@1@D1@@0@001@Q1@01@11@11@10@2010101@XM01@@@@100@100@2026-01-05@@@1@@0@@@@@@1@1@0",
                  "2026@L2@1@L1@@0@001001@Q2@01@11@11@10@2010101@XM01@@@@40@40@2026-01-05@@@1@@1@@@@@@2@1@0",
              }));
}

// Answering no to the overwrite is not a failure: the old file stays, the export still reports
// completion, and HZ2 is still marked.
TEST(PlanFinanceExport, DecliningTheOverwriteKeepsTheFileAndMarks) {
    FinanceFixture f;
    const auto existing = f.folder.Path() / "HZ2.da_";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the export looks for the file.
    std::ofstream(existing) << "old";
    f.session.User()
        .ExpectModalFrame(YKJHExportFrameID,
                          [](TQELClientBaseFrame& d) {
                              dynamic_cast<TListView&>(*d.FindControl("LvList")).UserCheck("1");
                              // Nothing closes the frame after this command: with no failing plan
                              // it closes itself and returns mrOk.
                              d.Execute("导出...");
                          })
        .ExpectFolder(f.folder.Path().string())
        .ExpectAsk("HZ2.da_文件已经存在,是否覆盖？", false)
        .ExpectHint("导出完成!");
    const int result = f.OpenExport(1);
    f.session.User().Verify();
    EXPECT_EQ(result, mrOk);
    std::ifstream in(existing);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
    EXPECT_EQ(f.State("HZ2"), "04/06");
}

// Both refusals come while the frame is opening, so a message is scripted and no modal frame
// handler.
TEST(PlanFinanceExport, ListingRefusals) {
    {
        FinanceFixture f;
        f.session.User().ExpectMessage("已批复的用款计划无法导出财政。");
        TZJXZCondiFilter filter;
        filter.ZJXZID = 2;
        filter.ZJXZDM = "11";
        EXPECT_NE(GetFrameMgr().ShowModalFrame(nullptr, YKJHExportFrameID, &filter), mrOk);
        f.session.User().Verify();
    }
    {
        FinanceFixture f;  // page 0 lists states 01 and 03 of the top unit: none here
        f.session.User().ExpectMessage("没有可进行导出的用款计划单!");
        TZJXZCondiFilter filter;
        filter.ZJXZDM = "11";
        EXPECT_NE(GetFrameMgr().ShowModalFrame(nullptr, YKJHExportFrameID, &filter), mrOk);
        f.session.User().Verify();
    }
}

// ---- import

struct ImportCase {
    const char* name;
    // Each inner vector is one line of the file, already split into fields.
    std::vector<std::vector<std::string>> rows;
    const char* extension;
    const char* message;  // the refusal, or nullptr when the file goes to the service
    // The BoHuiFlag expected in both service calls; it is not looked at when a refusal message is
    // given.
    bool rejection;
};

// Builds a line with just the fields the import checks: plan number at index 3, unit code at 6,
// fund nature at 9. The fields argument must be at least 4, because indexes 0, 1 and 3 are written
// without a check.
std::vector<std::string> FileLine(const std::string& unitCode, const std::string& sumNo, int fields = 33,
                                  const std::string& nature = "11") {
    std::vector<std::string> r(size_t(fields), "");
    r[0] = "2026";
    r[1] = "L9";
    r[3] = sumNo;
    if (fields > 9) r[9] = nature;
    if (fields > 6) r[6] = unitCode;
    return r;
}

TEST(PlanFinanceImport, FilesAsATable) {
    // Two lines of unit 001 count as a rejection, while one line of the lower unit 001001 is
    // enough to make it an ordinary answer. The 34-field case puts the bad line second, so
    // checking the first line alone would not pass.
    const ImportCase cases[] = {
        {"two top-unit lines", {FileLine("001", "HZ2"), FileLine("001", "HZ2")}, ".da_", nullptr, true},
        {"one lower unit", {FileLine("001", "HZ2"), FileLine("001001", "HZ2")}, ".da_", nullptr, false},
        {"32 fields", {FileLine("001", "HZ2", 32)}, ".da_", "文件格式不正确！", false},
        {"34 fields", {FileLine("001", "HZ2"), FileLine("001", "HZ2", 34)}, ".da_", "文件格式不正确！", false},
        {"other fund nature", {FileLine("001", "HZ2", 33, "12")}, ".da_", "文件跟当前单据的资金性质不一致！", false},
        {"text extension", {FileLine("001", "HZ2")}, ".txt", "文件格式不正确！", false},
        {"number with a quote", {FileLine("001", "HZ2' or '1'='1")}, ".da_",
         "文件中的汇总计划单号[HZ2' or '1'='1]不正确！", false},
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps the call counts below free of calls from earlier
        // cases.
        FinanceFixture f;
        // Two services take part: the check job goes to f.service, and the import data goes to
        // this default one.
        auto& defaultService = f.session.Service(0);
        defaultService.AnswerCall<TYKJHImJobData>([](TYKJHImJobData& r) { r.Msg = ""; });
        f.service.Answer<TYKJHImportJob>(jm_ZJZF_YKJHImport, [](TYKJHImportJob& job) { job.Data.IsSucceed = true; });
        ASSERT_TRUE(WriteDaFile(f.folder.Path(), "answer", c.rows));
        fs::path file = f.folder.Path() / "answer.da_";
        // WriteDaFile adds .da_ itself, so any other extension has to be made by renaming.
        if (std::string(c.extension) != ".da_") {
            const fs::path other = f.folder.Path() / (std::string("answer") + c.extension);
            fs::rename(file, other);
            file = other;
        }
        f.session.User().ExpectOpenFile(file.string()).ExpectHint(c.message ? c.message : "导入完成!");
        TZJXZCondiFilter filter;
        filter.ZJXZID = 1;
        filter.ZJXZDM = "11";
        // The frame returns mrOk for refused files too, so the hint and the recorded calls tell
        // the outcomes apart.
        EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, YKJHImportFrameID, &filter), mrOk) << c.name;
        f.session.User().Verify();
        const auto calls = defaultService.SentCalls<TYKJHImJobData>();
        if (c.message) {
            EXPECT_TRUE(calls.empty()) << c.name;
            EXPECT_EQ(f.service.Calls<TYKJHImportJob>(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << c.name;
        EXPECT_EQ(calls[0].BoHuiFlag, c.rejection) << c.name;
        // The list has one quoted entry per file line and repeats are kept: two lines of HZ2 give
        // HZ2 twice.
        EXPECT_EQ(calls[0].ZGTempDH, " 'HZ2',  'HZ2' ") << c.name;
        EXPECT_EQ(calls[0].OrgLevel11, 0);
        EXPECT_EQ(calls[0].Arrx.size(), 2u);
        const auto& check = f.service.LastSent<TYKJHImportJob>(jm_ZJZF_YKJHImport).Data;
        EXPECT_EQ(check.BoHuiFlag, c.rejection) << c.name;
        EXPECT_EQ(check.OrgLevel11, 3) << c.name;
    }
}

TEST(PlanFinanceImport, AlreadyImportedFileAsksAndCheckFailureStops) {
    FinanceFixture f;
    auto& defaultService = f.session.Service(0);
    // Every plan of HZ2 is approved already: the file was taken in.
    f.session.Database()->Execute("update JZZF_YKJHZY set JHZT_DM = '05' where ZJHZBH = 'Z2'");
    ASSERT_TRUE(WriteDaFile(f.folder.Path(), "answer", {FileLine("001001", "HZ2")}));
    const std::string file = (f.folder.Path() / "answer.da_").string();
    f.session.User().ExpectOpenFile(file).ExpectAsk("该文件已经导入,是否覆盖？", false);
    TZJXZCondiFilter filter;
    filter.ZJXZDM = "11";
    // Declining ends the import before the check job is sent, as the zero count below shows.
    GetFrameMgr().ShowModalFrame(nullptr, YKJHImportFrameID, &filter);
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<TYKJHImportJob>(), 0);
    // The service's own error text is not shown; the user reads the fixed hint about differing
    // content instead.
    f.service.Fail<TYKJHImportJob>(jm_ZJZF_YKJHImport, "服务忙");
    f.session.User()
        .ExpectOpenFile(file)
        .ExpectAsk("该文件已经导入,是否覆盖？", true)
        .ExpectHint("文件内容与系统数据不一致!");
    GetFrameMgr().ShowModalFrame(nullptr, YKJHImportFrameID, &filter);
    f.session.User().Verify();
    // The check comes before the import, so neither the declined run nor the failed one may have
    // sent import data.
    EXPECT_TRUE(defaultService.SentCalls<TYKJHImJobData>().empty());
}

}  // namespace

}  // namespace test_plan_finance_files
