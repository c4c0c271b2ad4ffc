// The data module's query hooks: the due-contract warning when the module's
// service instance connects (only with the option on, only for this
// instance, nothing opened without rows, a failing query logged), the funds
// overview of a bill's project, and the investment-analysis entries with
// their grouping kind.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "K8_DM_XMZJ.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"
#include "XMZJQueryTables.h"
#include "platform/data/uicontext.h"
#include "platform/data/xmzjctrlitem.h"
#include "platform/remote/sqlcallinfo.h"
#include "platform/screens/navatoms.h"

namespace test_DMQueryHooks {

using namespace projfund_client;

// The data module with the screens it opens recorded, builder fields and all.
class THookDM : public TK8DMXMZJ {
public:
    std::vector<std::string> Opened;
    int OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* msg) override {
        std::string what = "none";
        if (auto* b = dynamic_cast<TQalysDQHT*>(msg))
            what = fmt::format("due {} days {} given {} warning {}", b->Data.DueOnly, b->Data.DueDays,
                               b->Base.GivenObject, b->Base.Warning);
        else if (auto* b = dynamic_cast<TQalysProjInfos*>(msg))
            what = fmt::format("proj {}/{} {}-{} given {}", b->Data.ProjCodes, b->Data.ProjNames, b->Data.StrYear,
                               b->Data.StrMonth, b->Base.GivenObject);
        else if (auto* b = dynamic_cast<TQalysIvstPlan*>(msg))
            what = fmt::format("plan kind {} context {}", int(b->IvstPlanType), b->GetUIContext() != nullptr);
        Opened.push_back(fmt::format("open {} {:#x} {}", openMode, classID, what));
        return 1;
    }
};

class DMQueryHooksTest : public xmzjquerytest::TQueryTest {
protected:
    DMQueryHooksTest() { dm.RegisterObjFilter(); }
    ~DMQueryHooksTest() override { dm.UnregisterObjFilter(); }

    void SetWarning(bool on, int days) {
        platform::TXmZjCtrlItem options(f.session.Context());
        options.Load();
        options.Data.DueWarning = on;
        options.Data.DueDays = days;
        options.Save();
    }
    // The service-changed notification of this instance (or another).
    platform::TQELFilterResult Connect(bool ours = true) {
        platform::TK8SvcChangedNotifyFA atom;
        atom.Data.ServiceGUID = f.session.Context().GetInstanceGUID();
        atom.Data.ServiceNumber = f.session.Context().GetInstanceNumber() + (ours ? 0 : 1);
        return platform::DoFilterObject(atom, 5);
    }
    size_t Sent() { return f.service.SentCalls<platform::TK8SQLRSSmplCallInfo>().size(); }
    int64_t Logged() { return f.Count("select count(*) from Sys_OperationLog where Caption = '到期合同预警'"); }

    THookDM dm;
};

// Off: no query; on: the terms due within the days, opened when there are
// any; another instance, or another mode, is not this module's connection.
TEST_F(DMQueryHooksTest, DueContractWarning) {
    SetWarning(false, 30);
    EXPECT_TRUE(Connect().Result);
    EXPECT_EQ(Sent(), 0u);
    EXPECT_TRUE(dm.Opened.empty());

    SetWarning(true, 30);
    EXPECT_TRUE(Connect().Result);
    ASSERT_EQ(Sent(), 1u);
    const std::string sql = f.service.SentCalls<platform::TK8SQLRSSmplCallInfo>().back().SQL;
    EXPECT_NE(sql.find("DateDiff([day],GetDate(),I.PayDate)<=30 "), std::string::npos) << sql;
    EXPECT_EQ(dm.Opened, std::vector<std::string>{"open 4 0x12590019 due true days 30 given true warning true"});

    // Nothing due within 5 days: nothing opens.
    dm.Opened.clear();
    SetWarning(true, 5);
    Connect();
    EXPECT_EQ(Sent(), 2u);
    EXPECT_TRUE(dm.Opened.empty());

    SetWarning(true, 30);
    EXPECT_FALSE(Connect(false).Result);
    platform::TK8SvcChangedNotifyFA atom;
    atom.Data.ServiceGUID = f.session.Context().GetInstanceGUID();
    atom.Data.ServiceNumber = f.session.Context().GetInstanceNumber();
    EXPECT_FALSE(platform::DoFilterObject(atom, 1).Result);
    EXPECT_EQ(Sent(), 2u);
    EXPECT_TRUE(dm.Opened.empty());
    EXPECT_EQ(Logged(), 0);
}

// A failing warning query shows nothing and opens nothing; the log keeps
// the reason, so a missing warning is told from no contract due.
TEST_F(DMQueryHooksTest, FailingWarningIsLogged) {
    SetWarning(true, 30);
    f.session.Context().ExecuteSQL("drop table JJ_PactRoll");
    EXPECT_TRUE(Connect().Result);
    EXPECT_EQ(Sent(), 1u);
    EXPECT_TRUE(dm.Opened.empty());
    EXPECT_TRUE(f.session.User().Messages().empty());
    ASSERT_EQ(Logged(), 1);
    EXPECT_NE(f.Text("select LogText from Sys_OperationLog where Caption = '到期合同预警'").find("JJ_PactRoll"),
              std::string::npos);
    // A service that fails the call outright: logged the same way.
    f.service.AnswerCall<platform::TK8SQLRSSmplCallInfo>(
        [](platform::TK8SQLRSSmplCallInfo&) -> void { throw platform::EQELException("服务不可用"); });
    Connect();
    EXPECT_TRUE(dm.Opened.empty());
    EXPECT_EQ(Logged(), 2);
}

// The overview of a bill's project: the filter's code and text, the login
// date's year and month, given; only in mode 1.
TEST_F(DMQueryHooksTest, ProjectOverview) {
    projfund_jobs::TXMZJProjInfosFilter filter;
    filter.Data.ProjectCode = "01";
    filter.Data.ProjectText = "主楼工程";
    platform::DoFilterObject(filter, 0);
    EXPECT_TRUE(dm.Opened.empty());
    platform::DoFilterObject(filter, 1);
    EXPECT_EQ(dm.Opened, std::vector<std::string>{"open 4 0x12590049 proj 01/主楼工程 2026-1 given true"});
}

// The eleven investment-analysis entries open the investment plans grouped
// by their kind; the entry of kind 10 has the right 0x7411.
TEST_F(DMQueryHooksTest, InvestmentAnalysisEntries) {
    std::vector<std::string> opened;
    int32_t kind10Right = 0;
    for (const auto& entry : platform::CollectNavigation()) {
        if (entry.Info.Group != "投资分析" || entry.Info.FrameClassID != 0x1259002F) continue;
        dm.Opened.clear();
        platform::NavigateTo(entry);
        ASSERT_EQ(dm.Opened.size(), 1u) << entry.Info.Caption;
        opened.push_back(entry.Info.Caption + " " + dm.Opened.front());
        if (entry.Info.Param == 10) kind10Right = entry.Info.RightID;
    }
    ASSERT_EQ(opened.size(), 11u);
    EXPECT_EQ(opened.front(), "投资预算台帐 open 4 0x1259002f plan kind 0 context true");
    for (size_t k = 0; k < opened.size(); ++k)
        EXPECT_NE(opened[k].find(fmt::format("plan kind {} ", k)), std::string::npos) << opened[k];
    EXPECT_EQ(kind10Right, 0x7411);
    // An entry whose parameter is -1 just opens the screen.
    platform::TQELUINvgtNotifyFilterAtom atom;
    atom.Owner = &dm;
    atom.RightID = 0x7403;
    atom.ClassID = 0x1259002F;
    atom.OpenMode = 4;
    atom.Param = -1;
    dm.Opened.clear();
    dm.NvgtExecute(atom);
    EXPECT_EQ(dm.Opened, std::vector<std::string>{"open 4 0x1259002f none"});
}

}  // namespace test_DMQueryHooks
