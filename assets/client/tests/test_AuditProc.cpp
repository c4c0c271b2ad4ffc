// The approval procedure: what goes into the approval packages and which
// stages are asked for, the approval file, the state written to
// GD_BillAudit_H (only after success), the reachability questions.

#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "AssetFixture.h"
#include "K8_DM_ASSERT.h"
#include "exchange/K8_Util_BillAuditProc.h"
#include "platform/core/errors.h"
#include "platform/datapack/dpkengine.h"
#include "platform/datapack/remoteinfo.h"
#include "platform/testing/testkit.h"
#include "platform/testing/tempdir.h"

namespace test_AuditProc {

using namespace assets_client;
using namespace assets_jobs;

namespace {

const platform::TGUID G1 = platform::StringToGUID("{00000000-0000-0000-0000-000000000101}");
const platform::TGUID G2 = platform::StringToGUID("{00000000-0000-0000-0000-000000000102}");

class AuditProcTest : public ::testing::Test {
protected:
    AuditProcTest() {
        // GUIDs in the connection's own form.
        auto& ctx = f.session.Context();
        int id = 0;
        for (const char* g : {"{00000000-0000-0000-0000-000000000101}", "{00000000-0000-0000-0000-000000000102}",
                              "{00000000-0000-0000-0000-000000000103}"})
            ctx.ExecuteSQL(fmt::format("insert into GD_BillAudit_H (RwID, Ident, BillGUID, BillTag, AuditState, "
                                       "CtrlState, OrgID) values ({}, 'x', {}, 176, 0, 3, 1)",
                                       ++id, ctx.GUIDToSqlStr(platform::StringToGUID(g))));
    }
    ~AuditProcTest() override {
        for (int stage : {1, 6, 8}) platform::InstallDpkStageService(stage, {});
        platform::InstallAccessibleInstQuery({});
    }
    std::string States() {
        std::string out;
        auto rs = f.session.Context().OpenRecordSet("select AuditState, CtrlState from GD_BillAudit_H order by RwID");
        for (; !rs->Eof(); rs->Next()) out += rs->Fields(0).AsString() + "/" + rs->Fields(1).AsString() + " ";
        return out;
    }
    // Records the packages handed to a stage that leaves the client.
    void Record(int stage, bool take = true) {
        platform::InstallDpkStageService(stage, [this, take](platform::TQELDataPackage& p, platform::TDpkStageContext& c) {
            auto* audit = dynamic_cast<TK8AuditDataPackage*>(&p);
            if (!audit && p.Count() > 0) audit = dynamic_cast<TK8AuditDataPackage*>(p.Items(0));
            Seen.push_back(fmt::format("stage {} root {} stage {} caption {} mode {} type {} guids {} filing {} back {} "
                                       "sour {} dest {}",
                                       c.Stage, audit != &p, p.GetStage(), p.GetCaption(), int(audit->Data.ProcMode),
                                       audit->Data.BillType, audit->Data.BillGUIDs.size(), audit->Data.IsFiling,
                                       audit->SetIsTakeOrgBack(), audit->SourOrgCacheItem().FieldByName("StdCode").AsString(),
                                       audit->HasDestOrg()));
            if (!take) p.SetResultMsg("上级单位拒收：审批流未配置");
            return take;
        });
    }

    assets_jobs::testkit::TAssetFixture f;
    std::vector<std::string> Seen;
};

TEST_F(AuditProcTest, ResultFetchOnline) {
    Record(8);
    TAuditProc proc(f.session.Context());
    EXPECT_EQ(proc.OrgUnit().FieldByName("StdName").AsString(), "本单位");
    EXPECT_TRUE(proc.DoAuditExamine(176, {G1, G2}));
    EXPECT_EQ(Seen, std::vector<std::string>{"stage 8 root false stage 8 caption  mode 5 type 176 guids 2 filing false "
                                             "back false sour 001 dest false"});
    EXPECT_EQ(States(), "0/3 0/3 0/3 ");
}

TEST_F(AuditProcTest, SubmitMarksTheBillsOnlyOnSuccess) {
    TAuditProc proc(f.session.Context());
    EXPECT_TRUE(proc.DoSubmit(176, {G1, G2}, false));  // collected on the client
    EXPECT_EQ(States(), "1/0 1/0 0/3 ");
    EXPECT_TRUE(proc.DoSubmit(176, {G2}, true));
    EXPECT_EQ(States(), "1/0 2/0 0/3 ");

    Record(6, false);
    platform::testing::TTempDir dir("s38_refused_");
    try {
        proc.DoSaveAuditDataToFile(176, {G1, G2}, (dir.path / "refused.AUD").string(), false);
        ADD_FAILURE();
    } catch (const platform::EQELException& e) {
        EXPECT_STREQ(e.what(), "上级单位拒收：审批流未配置");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path / "refused.AUD"));
    EXPECT_EQ(States(), "1/0 2/0 0/3 ");
}

TEST_F(AuditProcTest, ApprovalFile) {
    Record(6);
    TAuditProc proc(f.session.Context());
    EXPECT_FALSE(proc.DoSaveAuditDataToFile(176, {G1}, "", false));
    EXPECT_TRUE(Seen.empty());
    platform::testing::TTempDir dir("s38_audit_");
    const auto path = dir.path / "audit.AUD";
    EXPECT_TRUE(proc.DoSaveAuditDataToFile(176, {G1, G2}, path.string(), true));
    EXPECT_EQ(Seen, std::vector<std::string>{"stage 6 root true stage 6 caption 导出审批包 mode 0 type 176 guids 2 "
                                             "filing true back false sour 001 dest true"});
    EXPECT_EQ(States(), "2/0 2/0 0/3 ");

    platform::TDpkFile file;
    file.FileName = path.string();
    file.UnpackFile();
    platform::TK8RootDataPackage root;
    file.LoadContent(root);
    EXPECT_EQ(root.GetStage(), 3);
    EXPECT_EQ(root.GetCaption(), "导出审批包");
    ASSERT_EQ(root.Count(), 1);
    auto& audit = dynamic_cast<TK8AuditDataPackage&>(*root.Items(0));
    EXPECT_EQ(audit.Data.BillGUIDs, (std::vector<platform::TGUID>{G1, G2}));
    EXPECT_TRUE(audit.Data.IsFiling);
}

TEST_F(AuditProcTest, OfflineStore) {
    TAuditProc proc(f.session.Context());
    EXPECT_TRUE(proc.DoSaveAuditData(176, {G2}, false));
    EXPECT_EQ(States(), "0/3 1/0 0/3 ");
    proc.UpdateAuditInfo(4, 1, {});  // nothing to write
    EXPECT_EQ(States(), "0/3 1/0 0/3 ");
}

TEST_F(AuditProcTest, ExchangeServiceReachable) {
    TAuditProc proc(f.session.Context());
    f.service.Answer<TK8DECUIJob>(dum_CheckConnect, [](TK8DECUIJob& job) { job.Data.Connected = true; });
    EXPECT_TRUE(proc.CheckConnectSvc());
    EXPECT_FALSE(f.service.LastSent<TK8DECUIJob>(dum_CheckConnect).Data.UseGivenServer);
    f.service.Fail<TK8DECUIJob>(dum_CheckConnect, "数据交换服务未启动");
    EXPECT_FALSE(proc.CheckConnectSvc());
}

TEST_F(AuditProcTest, RemoteServerReachable) {
    TAuditProc proc(f.session.Context());
    platform::TK8DataPackageRemoteInfo server;
    server.Data.Host = "127.0.0.1";
    server.Data.Port = 9750;
    server.Data.UserName = "up";
    server.Data.Password = "secret";
    EXPECT_FALSE(proc.CheckConnectSvc(server));  // no connection layer
    std::string asked;
    int answer = 1;
    platform::InstallAccessibleInstQuery([&](const std::string& a, const std::string& u, const std::string& p, int port) {
        asked = fmt::format("{} {} {} {}", a, u, p, port);
        if (answer < 0) throw platform::EQELException("连接被拒绝");
        return answer;
    });
    EXPECT_TRUE(proc.CheckConnectSvc(server));
    EXPECT_EQ(asked, "127.0.0.1 up secret 9750");
    answer = 0;
    EXPECT_FALSE(proc.CheckConnectSvc(server));
    answer = -1;
    EXPECT_FALSE(proc.CheckConnectSvc(server));
    server.Data.Host = "no-such-host.invalid";
    EXPECT_FALSE(proc.CheckConnectSvc(server));
}

TEST_F(AuditProcTest, ApprovalFramesNotBuiltAnswerByClassIdentifier) {
    TK8DMASSERT dm;
    dm.RegisterObjFilter();
    for (const auto& entry : platform::CollectNavigation())
        if (entry.Info.Caption == "离线审批") {
            try {
                platform::NavigateTo(entry);
                ADD_FAILURE();
            } catch (const platform::EQELException& e) {
                EXPECT_NE(std::string(e.what()).find("1263004A"), std::string::npos) << e.what();
            }
        }
}

}  // namespace

}  // namespace test_AuditProc
