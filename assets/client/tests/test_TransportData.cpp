// Report and receive: the row conditions, a run's reads and writes on the
// two sides with their counts and lines, the restart after the rebuild
// table, a run ended by an unreachable server, and the screen's lists,
// checks and per-user server setting.

#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "K8_Job_TransData.h"
#include "exchange/K8_Frame_DataExpOrImp.h"
#include "exchange/K8_Util_TransDataCtrler.h"
#include "platform/data/platformtables.h"
#include "platform/screens/clientsession.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgframe.h"
#include "platform/testing/testkit.h"

namespace test_TransportData {

using namespace assets_client;
using namespace assets_jobs;

namespace {

// Runs the transport controller between two fake services, the session's own and one on a fake
// remote server, and then drives the screen that starts such runs. An export reads all chosen
// items locally and then writes them remotely; an import swaps the sides. Each run ends in a
// message frame with counts per phase and one line per item, so ExpectOutcome has to come before
// TransDatas. The screen tests share one message object with the frame and check its lists, hints
// and stored server setting.
struct TTransportFixture {
    TTransportFixture() {
        ctrler.Initialize(nullptr, &items);
        items.FilterData.RemoteHost = "127.0.0.1";
        items.FilterData.RemotePort = 9750;
    }
    ~TTransportFixture() { ctrler.Finalize(); }
    // Expects the message frame and keeps what it showed.
    void ExpectOutcome() {
        f.session.User().ExpectModalFrame(platform::TK8ProgressMsgFrame::K8ClassID,
                                          [this](platform::TQELClientBaseFrame& frame) {
                                              auto& m = dynamic_cast<platform::TK8ProgressMsgFrame&>(frame);
                                              shownSummary = m.SummaryLabel.Caption();
                                              shownLines = m.DetailMemo.Lines();
                                              m.OkButton.UserClick();
                                          });
    }
    void AddItem(int32_t table, TTransDataType type, bool orgFlag) {
        items.Add<TK8TransportDataItem>().Data = TTranDataRec{table, type, orgFlag, false, {}};
    }

    assets_jobs::testkit::TAssetFixture f;
    platform::TFakeService& local = f.session.Service(TransportServiceID);
    platform::TFakeRemoteServer remote{"127.0.0.1", 9750};
    platform::TClientSession client;
    TK8TransportDataCollection items;
    TK8TransportDataCtrler ctrler;
    std::string shownSummary;
    std::vector<std::string> shownLines;
};

// Two card rows for a read answer.
void AnswerTwoCards(TK8TransportDataJob& job) {
    for (int i = 1; i <= 2; ++i) {
        auto row = platform::TableLabelByID(tbl_GD_AssetCard_H).CreateEmptyCacheItem();
        row->FieldByColumnID(1).SetAsInteger(i);
        job.Add(std::move(row));
    }
}

}  // namespace

// Each condition starts and ends with a space, so joining the unit and year parts leaves two
// spaces between them. The unit 1 and year 2026 come from the fixture's session. For
// tdtInfBusiData the unit part selects the units whose code begins with the own unit's code,
// without unit 1 itself; with the unit flag off the type makes no difference.
TEST(TransportTailSQL, ConditionPerFlagsAndType) {
    assets_jobs::testkit::TAssetFixture f;
    TK8TransportDataCtrler c;
    c.Initialize(nullptr);
    struct Case {
        bool org, year;
        TTransDataType type;
        const char* sql;
    } const cases[] = {
        {false, false, tdtBusiData, ""},
        {true, false, tdtBusiData, " and OrgID = 1 "},
        {true, false, tdtBaseData, " and OrgID = 1 "},
        {false, true, tdtBusiData, " and ZtYear = 2026 "},
        {true, true, tdtBusiData, " and OrgID = 1  and ZtYear = 2026 "},
        {true, false, tdtInfBusiData,
         " and OrgID in (  select RwID from Sys_OrgUnit  where StdCode like (select StdCode from Sys_OrgUnit where "
         "RwID = 1)+'%'  and RwID <> 1) "},
        {false, false, tdtInfBusiData, ""},
    };
    for (const Case& k : cases) EXPECT_EQ(c.BuildTailSQL(k.org, k.year, k.type), k.sql) << int(k.type);
    // 0x400 gets its caption through the controller, and the restart test expects the same text in
    // its line.
    EXPECT_EQ(c.TableCaption(0x400), "数据重构信息表");
    c.Finalize();
}

// Reads: the cards, the empty table 0x11408 and the report succeed while 0x11407 fails, so 3 and
// 1. Writes: the cards succeed and the report is refused, so 1 and 1. The empty table counts as
// read but not as written.
TEST(TransportRun, ReportReadsHereWritesThereAndCountsEachSide) {
    TTransportFixture t;
    t.AddItem(tbl_GD_AssetCard_H, tdtBusiData, true);
    t.AddItem(0x11407, tdtBusiData, true);
    t.AddItem(0x11408, tdtBusiData, true);
    t.AddItem(0, tdtReportData, false);
    t.AddItem(0x10202, tdtBaseData, true);  // not chosen
    // This set only filters. The lines below follow the order in which the items were added, with
    // the report last, although its type is named first here.
    t.items.ChosenTypes = {tdtReportData, tdtBusiData};
    // Table 0x11408 matches neither branch, so its job returns with no rows and no failure.
    t.local.Answer<TK8TransportDataJob>(jm_td_GetAllData, [](TK8TransportDataJob& job) {
        if (job.Data.TableID == int32_t(tbl_GD_AssetCard_H)) AnswerTwoCards(job);
        if (job.Data.TableID == 0x11407) {
            job.Data.Failed = true;
            job.Data.FailMsg = "表不存在";
        }
    });
    t.local.Answer<TK8TransportDataJob>(jm_td_GetReportData, [](TK8TransportDataJob& job) { job.Data.Data = "RPT"; });
    auto& up = t.remote.Service(TransportServiceID);
    // An empty handler leaves Failed unset, which the run counts as a success.
    up.Answer<TK8TransportDataJob>(jm_td_UpdateAllData, [](TK8TransportDataJob&) {});
    up.Answer<TK8TransportDataJob>(jm_td_UpdateReportData, [](TK8TransportDataJob& job) {
        job.Data.Failed = true;
        job.Data.FailMsg = "拒绝";
    });
    t.ExpectOutcome();
    t.ctrler.TransDatas(tptExport);
    t.f.session.User().Verify();

    EXPECT_EQ(t.shownSummary, "数据读取：3个成功，1个失败；数据上报：1个成功，1个失败");
    const std::string cards = platform::TableLabelByID(tbl_GD_AssetCard_H).Caption();
    EXPECT_EQ(t.shownLines[0], "  成功读取数据表【" + cards + "】");
    // rfind with position 0 tests for a prefix. The table's caption, which follows it, is left
    // open.
    EXPECT_EQ(t.shownLines[1].rfind("  读取数据表【", 0), 0u);
    EXPECT_NE(t.shownLines[1].find("失败，详细信息：表不存在"), std::string::npos);
    EXPECT_NE(t.shownLines[2].find("中没有可上报的数据"), std::string::npos);  // no rows: nothing written
    EXPECT_EQ(t.shownLines[3], "  成功读取【报表数据】");
    EXPECT_EQ(t.shownLines[4], "  成功上报数据表【" + cards + "】");
    EXPECT_EQ(t.shownLines[5], "  上报【报表数据】有误，详细信息：拒绝");
    ASSERT_EQ(t.shownLines.size(), 6u);

    // Read with the unit condition here, written there with its rows.
    EXPECT_EQ(t.local.LastSent<TK8TransportDataJob>(jm_td_GetAllData).Data.Text20, " and OrgID = 1 ");
    // An export must not write on its own side; the single write below went to the remote service.
    EXPECT_EQ(t.local.Calls<TK8TransportDataJob>(jm_td_UpdateAllData), 0);
    // One write for three tables: the failed one and the empty one never reach the remote server.
    ASSERT_EQ(up.Calls<TK8TransportDataJob>(jm_td_UpdateAllData), 1);
    const auto& written = up.LastSent<TK8TransportDataJob>(jm_td_UpdateAllData);
    EXPECT_EQ(written.Data.TableID, int32_t(tbl_GD_AssetCard_H));
    EXPECT_EQ(written.Count(), 2);
    EXPECT_EQ(written.Data.Text24, " and OrgID = 1 ");
    EXPECT_EQ(up.LastSent<TK8TransportDataJob>(jm_td_UpdateReportData).Data.Data, "RPT");
    const auto& read = t.local.LastSent<TK8TransportDataJob>(jm_td_GetReportData).Data;
    EXPECT_EQ(read.OrgID, 1);
    EXPECT_EQ(read.Year, 2026);
    // The export did not include the rebuild table, so no instance may be restarted.
    EXPECT_TRUE(t.client.RestartedInstances().empty());
}

// The only item has a type that was not chosen. The run still shows its message frame, with zeros
// for both phases, and sends nothing to the local service.
TEST(TransportRun, NothingChosenReportsNoneOnBothSides) {
    TTransportFixture t;
    t.AddItem(tbl_GD_AssetCard_H, tdtBusiData, true);
    t.items.ChosenTypes = {tdtOrg};
    t.ExpectOutcome();
    t.ctrler.TransDatas(tptExport);
    t.f.session.User().Verify();
    EXPECT_EQ(t.shownSummary, "数据读取：0个成功，0个失败；数据上报：0个成功，0个失败");
    EXPECT_EQ(t.local.Calls<TK8TransportDataJob>(), 0);
}

// Here the read goes to the remote service and the write to the local one. Receiving table 0x400
// must restart the instance of the current session, once.
TEST(TransportRun, ReceivingTheRebuildTableRestartsTheInstance) {
    TTransportFixture t;
    t.AddItem(0x400, tdtBusiPara, false);
    t.items.ChosenTypes = {tdtBusiPara};
    t.remote.Service(TransportServiceID)
        .Answer<TK8TransportDataJob>(jm_td_GetAllData, [](TK8TransportDataJob& job) { AnswerTwoCards(job); });
    t.local.Answer<TK8TransportDataJob>(jm_td_UpdateAllData, [](TK8TransportDataJob&) {});
    t.ExpectOutcome();
    t.ctrler.TransDatas(tptImport);
    t.f.session.User().Verify();
    EXPECT_EQ(t.shownLines.back(), "  成功接收数据表【数据重构信息表】");
    ASSERT_EQ(t.client.RestartedInstances().size(), 1u);
    EXPECT_EQ(t.client.RestartedInstances()[0], t.f.session.Context().GetInstanceGUID());
}

// All reads come before the first write, so the read is done and counted before the connection
// fails.
TEST(TransportRun, AnUnreachableServerEndsTheRunAfterShowingWhatWasDone) {
    TTransportFixture t;
    t.items.FilterData.RemoteHost = "127.0.0.2";  // no server there
    t.AddItem(tbl_GD_AssetCard_H, tdtBusiData, true);
    t.items.ChosenTypes = {tdtBusiData};
    t.local.Answer<TK8TransportDataJob>(jm_td_GetAllData, [](TK8TransportDataJob& job) { AnswerTwoCards(job); });
    t.ExpectOutcome();
    // Both are expected from one call: the message frame is shown first, and then the exception
    // leaves TransDatas.
    EXPECT_THROW(t.ctrler.TransDatas(tptExport), platform::EQELException);
    t.f.session.User().Verify();
    // The summary has no part for the write phase, unlike a run in which nothing was chosen, which
    // shows zeros for it.
    EXPECT_EQ(t.shownSummary, "数据读取：1个成功，0个失败");
    // The closing progress text is sent on this path as well, although the run ends in an
    // exception.
    EXPECT_EQ(t.f.session.User().Progresses().back(), "数据上报已完成。");
}

// ---- the screen ----------------------------------------------------------------------

namespace {

// "[x] caption" per item, one a line.
std::string Ticks(const platform::TCheckListBox& list) {
    std::string out;
    for (int i = 0; i < int(list.Items.size()); ++i)
        out += (i ? "\n" : "") + std::string(list.Checked(i) ? "[x] " : "[ ] ") + list.Items[size_t(i)].Text;
    return out;
}

struct TScreenFixture {
    // The report items are given as business, report and base data, a different order from the one
    // the screen shows, so the list test can tell the two apart. The default types are set before
    // the frame opens.
    TScreenFixture() {
        TTranDataArray report{{int32_t(tbl_GD_AssetCard_H), tdtBusiData, true, false, {}},
                              {0, tdtReportData, false, false, {}},
                              {0x10202, tdtBaseData, true, false, {}}};
        TTranDataArray receive{{0x10227, tdtOrg, false, false, {}}, {0, tdtInfRptData, false, false, {}}};
        msg = std::make_unique<TK8TransportDataFilter>(report, receive);
        msg->ReportItems.DefaultTypes = {tdtReportData, tdtBusiData};
        msg->ReceiveItems.DefaultTypes = {tdtInfRptData};
    }
    // The frame gets a plain pointer to the message, which the fixture keeps. Opening again
    // therefore passes the same object.
    TK8DataExpOrImpFrame& Open() {
        return dynamic_cast<TK8DataExpOrImpFrame&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8DataExpOrImpFrame::K8ClassID, msg.get()));
    }
    assets_jobs::testkit::TAssetFixture f;
    std::unique_ptr<TK8TransportDataFilter> msg;
};

}  // namespace

TEST(TransportScreen, ListsShowThePresentTypesInOrderWithTheDefaultsTicked) {
    TScreenFixture s;
    auto& frame = s.Open();
    // Base, report, business: sorted by type and not in the order of the items.
    EXPECT_EQ(Ticks(frame.CLB_Export), "[ ] 基础数据\n[x] 报表数据\n[x] 业务数据");
    EXPECT_EQ(Ticks(frame.CLB_Import), "[ ] 组织机构\n[x] 下级报表数据");
    frame.InvertAction.Execute();
    EXPECT_EQ(Ticks(frame.CLB_Export), "[x] 基础数据\n[ ] 报表数据\n[ ] 业务数据");
    // Goes back to DefaultTypes and does not depend on what was ticked before.
    frame.DefaultAction.Execute();
    EXPECT_EQ(Ticks(frame.CLB_Export), "[ ] 基础数据\n[x] 报表数据\n[x] 业务数据");
    frame.Pages.UserSelect("远程服务器配置");
    EXPECT_EQ(frame.Pages.ActivePage(), &frame.ServerPage);
    // Execute returns false when the action is disabled and did not run.
    EXPECT_FALSE(frame.SelAllAction.Execute());  // disabled on the server page
}

// The order of the checks shows in the two hints. On the first click the default types are ticked,
// so the missing server is reported and its page opened. On the second the host is still empty,
// yet the hint is about the types, so the types are checked first.
TEST(TransportScreen, FirstRunWithoutSettingAsksForTheServer) {
    TScreenFixture s;
    auto& frame = s.Open();
    EXPECT_EQ(frame.K8CE_SvrPort.Value(), 9750);
    EXPECT_EQ(frame.K8E_SvrHost.Text(), "");
    s.f.session.User().ExpectHint("服务器地址或端口无效，请重新设置！");
    frame.ExportButton.UserClick();
    s.f.session.User().Verify();
    EXPECT_EQ(frame.Pages.ActivePage(), &frame.ServerPage);

    frame.Pages.UserSelect("数据上报");
    frame.ClearAllAction.Execute();
    s.f.session.User().ExpectHint("无法上报，至少选择一种数据类型！");
    frame.ExportButton.UserClick();
    s.f.session.User().Verify();
}

TEST(TransportScreen, TheServerSettingIsEachUsersOwn) {
    TScreenFixture s;
    {
        auto& frame = s.Open();
        frame.K8E_SvrHost.UserSetValue("127.0.0.1");
        frame.K8CE_SvrPort.UserSetValue("9751");
        frame.SaveButton.UserClick();
        // One save fills the server fields of both item collections, so reporting and receiving
        // use the same server.
        EXPECT_EQ(s.msg->ReportItems.FilterData.RemotePort, 9751);
        EXPECT_EQ(s.msg->ReceiveItems.FilterData.RemoteHost, "127.0.0.1");
        // The frame is closed so that the next Open has to load the setting again.
        frame.CloseParentForm();
    }
    auto& again = s.Open();
    EXPECT_EQ(again.K8E_SvrHost.Text(), "127.0.0.1");
    EXPECT_EQ(again.K8CE_SvrPort.Value(), 9751);
    again.CloseParentForm();
    s.f.session.Login(platform::EncodeDate(2026, 3, 31), 1, "other");
    // The message object is the one the first user's save filled in, yet host and port are back at
    // their defaults: the screen goes by the setting stored for the current user.
    auto& other = s.Open();
    EXPECT_EQ(other.K8E_SvrHost.Text(), "");
    EXPECT_EQ(other.K8CE_SvrPort.Value(), 9750);
}

}  // namespace test_TransportData
