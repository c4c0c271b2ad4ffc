// The provision screen and its balance and sales method frames: the mode
// from the console's notice, the account amount by fetch type from the
// ledger, the accrual formula, the percent bounds and a setting saved from
// the screen.
#include <gtest/gtest.h>

#include "K8_Frame_Receivables_BadDebt_JTDetailBase.h"
#include "K8_Frame_Receivables_BadDebt_PrepareMain.h"
#include "RcvFixture.h"
#include "platform/data/platformtables.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/navatoms.h"

namespace test_BadDebtPrepare {

using namespace receivables_client;
namespace rj = platform::receivables_jobs;

class RcvBadDebtPrepareTest : public ::testing::Test {
protected:
    RcvBadDebtPrepareTest() {
        receivables_testkit::PrepareBadDebtData(f);
        f.session.Database()->ExecScript(
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL) values (6, '5502', '管理费用', -1), "
            "(7, '5101', '主营业务收入', -1);");
        f.session.Context().ResetBaseData(platform::tbl_Account);
        period = f.Module().GetCurrPeriod();
        f.rcv.Answer<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Load, [this](rj::TYSBadDebtJTMainJob& j) {
            for (const auto& row : stored) {
                auto copy = Label().CreateEmptyCacheItem();
                copy->AssignSelfAndSub(*row);
                j.Add(std::move(copy));
            }
        });
        f.rcv.Answer<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Save, [this](rj::TYSBadDebtJTMainJob& j) {
            for (int i = 0; i < j.Count(); ++i) {
                auto& row = j.ItemAs<platform::TK8CacheItem>(i);
                if (row.FieldByColumnID(1).AsInteger() < 0) row.FieldByColumnID(1).SetAsInteger(100);
                saved.push_back(Label().CreateEmptyCacheItem());
                saved.back()->AssignSelfAndSub(row);
            }
        });
    }
    ~RcvBadDebtPrepareTest() override { platform::GetFrameMgr().CloseAll(); }

    const platform::TQELDBTableLabel& Label() {
        return *f.Module().TableLabelOfID(rj::tbl_YS_BadDebtBalanceMain, true);
    }
    const platform::TQELDBTableLabel& DetailLabel() {
        return *f.Module().TableLabelOfID(rj::tbl_YS_BadDebtBalanceDetail, true);
    }
    // A stored balance-method setting of account 11 with one detail row.
    platform::TK8CacheItem& Store(int fetch, double percent, int method = bdjtmYE) {
        stored.push_back(Label().CreateEmptyCacheItem());
        platform::TK8CacheItem& r = *stored.back();
        r.FieldByColumnID(bdcol::RwID).SetAsInteger(1);
        r.FieldByColumnID(bdcol::Year).SetAsInteger(2026);
        r.FieldByColumnID(bdcol::JTKM).SetAsInteger(11);
        r.FieldByColumnID(bdcol::ZBKM).SetAsInteger(5);
        r.FieldByColumnID(bdcol::FYKM).SetAsInteger(6);
        r.FieldByColumnID(bdcol::Method).SetAsInteger(method);
        r.FieldByColumnID(bdcol::SQYE).SetAsFloat(30);
        r.FieldByColumnID(bdcol::Losses).SetAsFloat(20);
        r.FieldByColumnID(bdcol::Recoveries).SetAsFloat(5);
        platform::TK8CacheItem& d = DetailLabel().CreateEmptyCacheItem(r);
        d.FieldByColumnID(32).SetAsInteger(fetch);
        d.FieldByColumnID(34).SetAsFloat(percent);
        d.FieldByColumnID(37).SetAsInteger(method == bdjtmXH ? 7 : 11);
        return r;
    }
    void Ledger(int32_t km) {
        f.session.Database()->Execute(
            "insert into ZW_KMZD (RwID, ZTYear, PzPeriod, KMID, KM_C, KM_JF, KM_DF, KM_YE, KM_NC, KM_LJJF, KM_LJDF) "
            "values (1, 2026, " + std::to_string(period) + ", " + std::to_string(km) +
            ", 1, 1000, 2000, 3000, 0, 4000, 5000)");
    }
    TFrmBDPrepareMain* Open(uint32_t mode) {
        platform::TQELUINvgtNotifyFilterAtom nav;
        nav.Group = "坏账处理";
        nav.Entry.ModelClassID = mode;
        return dynamic_cast<TFrmBDPrepareMain*>(
            platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TFrmBDPrepareMain::K8ClassID, &nav));
    }
    TFrmJTPercentBase& Method(TFrmBDPrepareMain& s) {
        auto* m = dynamic_cast<TFrmJTPercentBase*>(s.MethodFrame());
        EXPECT_NE(m, nullptr);
        return *m;
    }

    // fn shows message to the user as an error.
    void Refused(const std::string& message, const std::function<void()>& fn) {
        f.User().ExpectError(message);
        fn();
        f.User().Verify();
    }

    receivables_testkit::TRcvFixture f;
    platform::TBaseDataPicker picker;
    std::vector<std::unique_ptr<platform::TK8CacheItem>> stored, saved;
    int period = 0;
};

TEST_F(RcvBadDebtPrepareTest, TheConsolesEntryChoosesTheMode) {
    TFrmBDPrepareMain* settings = Open(1);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->Caption(), "坏账初始设置");
    EXPECT_EQ(settings->Model()->ScreenMode, 0);
    settings->UpdateActions();
    EXPECT_TRUE(settings->ActAddNew.Visible());
    EXPECT_FALSE(settings->ActSingleJT.Visible());
    TFrmBDPrepareMain* accrual = Open(2);
    ASSERT_NE(accrual, nullptr);
    EXPECT_EQ(accrual->Caption(), "坏账计提");
    accrual->UpdateActions();
    EXPECT_FALSE(accrual->ActAddNew.Visible());
    EXPECT_TRUE(accrual->ActSingleJT.Visible());
    // An empty year: the balance frame on the placeholder row.
    EXPECT_NE(dynamic_cast<TFrmJTYE*>(accrual->MethodFrame()), nullptr);
    Refused("BadDebtJTState", [&] { EXPECT_EQ(Open(3), nullptr); });
}

// The account amount by fetch type against one ledger row, and the actual
// accrual = required + losses - previous - recoveries (20 - 30 - 5).
TEST_F(RcvBadDebtPrepareTest, TheBalanceMethodTakesTheAmountOfItsFetchType) {
    Ledger(11);
    const struct {
        int Fetch;
        double Base;
    } cases[] = {{bddftDebitOccur, 1000}, {bddftCreditOccur, 2000}, {bddftDebitAccumulate, 4000},
                 {bddftCreditAccumulate, 5000}, {bddftFinalYE, 3000}};
    for (const auto& c : cases) {
        stored.clear();
        Store(c.Fetch, 10);
        TFrmBDPrepareMain* s = Open(2);
        ASSERT_NE(s, nullptr);
        TFrmJTPercentBase& m = Method(*s);
        EXPECT_EQ(m.CbbGetWay.ItemIndex(), c.Fetch);
        EXPECT_DOUBLE_EQ(m.CreKMYE.Value(), c.Base) << c.Fetch;
        EXPECT_DOUBLE_EQ(m.CrePlanJT.Value(), c.Base * 0.1) << c.Fetch;
        EXPECT_DOUBLE_EQ(m.CreExactJT.Value(), c.Base * 0.1 + 20 - 30 - 5) << c.Fetch;
        EXPECT_TRUE(m.CrePlanJT.Visible());
        EXPECT_DOUBLE_EQ(s->Model()->EditCopy().FieldByColumnID(bdcol::Actual).AsFloat(), c.Base * 0.1 - 15);
        platform::GetFrameMgr().CloseAll();
    }
}

TEST_F(RcvBadDebtPrepareTest, NoLedgerRowGivesNothingToProvide) {
    Store(bddftFinalYE, 10);
    TFrmBDPrepareMain* s = Open(2);
    ASSERT_NE(s, nullptr);
    TFrmJTPercentBase& m = Method(*s);
    EXPECT_EQ(m.CreKMYE.Value(), 0);
    EXPECT_EQ(m.CrePlanJT.Value(), 0);
    EXPECT_DOUBLE_EQ(m.CreExactJT.Value(), -15);
    // Changing the fetch type fetches again; a typed account amount computes.
    Ledger(11);
    s->Execute("修改");
    m.CbbGetWay.UserSetValue("借方累计");
    EXPECT_EQ(m.CreKMYE.Value(), 4000);
    m.CreKMYE.UserSetValue("1234.56");
    EXPECT_DOUBLE_EQ(m.CrePlanJT.Value(), 123.456);
}

TEST_F(RcvBadDebtPrepareTest, PercentBoundsOfTheSave) {
    const struct {
        double Percent;
        const char* Error;
    } cases[] = {{0, ""}, {100, ""}, {100.01, "计提百分比必须大于等于0且小于等于100!"},
                 {-1, "计提百分比必须大于等于0且小于等于100!"}};
    for (const auto& c : cases) {
        stored.clear();
        saved.clear();
        Store(bddftFinalYE, 10);
        TFrmBDPrepareMain* s = Open(1);
        ASSERT_NE(s, nullptr);
        TFrmJTPercentBase& m = Method(*s);
        s->Execute("修改");
        m.CreJTPercent.UserSetValue(std::to_string(c.Percent));
        if (*c.Error) {
            Refused(c.Error, [&] { s->Execute("保存设置"); });
            EXPECT_TRUE(saved.empty());
            EXPECT_EQ(s->EditState(), bdbfaModify);
        } else {
            s->Execute("保存设置");
            ASSERT_EQ(saved.size(), 1u) << c.Percent;
            EXPECT_DOUBLE_EQ(saved[0]->ItemAs<platform::TK8CacheItem>(0).FieldByColumnID(34).AsFloat(), c.Percent);
            EXPECT_EQ(saved[0]->FieldByColumnID(bdcol::Required).AsFloat(), 0);
        }
        platform::GetFrameMgr().CloseAll();
    }
}

TEST_F(RcvBadDebtPrepareTest, ASettingAddedOnTheScreenIsSavedWithItsAccounts) {
    TFrmBDPrepareMain* s = Open(1);
    ASSERT_NE(s, nullptr);
    s->Execute("增加");
    EXPECT_EQ(s->EditState(), bdbfaAddNew);
    EXPECT_TRUE(s->PnlTop.Enabled());
    Refused("请选择一个坏账计提科目!", [&] { s->Execute("保存设置"); });
    s->BueJTKM.UserSetValue("1122");
    Refused("请选择一个坏账准备科目!", [&] { s->Execute("保存设置"); });
    s->BuePrepareKM.UserSetValue("1231");
    Refused("请选择一个费用科目!", [&] { s->Execute("保存设置"); });
    s->BueFYKm.UserSetValue("5502");
    // The balance method's source account follows the accrual account.
    EXPECT_EQ(Method(*s).BueSrcKM.Text(), "1122 应收账款");
    Method(*s).CreJTPercent.UserSetValue("5");
    s->Execute("保存设置");
    ASSERT_EQ(saved.size(), 1u);
    platform::TK8CacheItem& row = *saved[0];
    EXPECT_EQ(row.FieldByColumnID(bdcol::JTKM).AsInteger(), 11);
    EXPECT_EQ(row.FieldByColumnID(bdcol::ZBKM).AsInteger(), 5);
    EXPECT_EQ(row.FieldByColumnID(bdcol::FYKM).AsInteger(), 6);
    ASSERT_EQ(row.Count(), 1);
    EXPECT_EQ(row.ItemAs<platform::TK8CacheItem>(0).FieldByColumnID(37).AsInteger(), 11);
    EXPECT_EQ(row.ItemAs<platform::TK8CacheItem>(0).FieldByColumnID(34).AsFloat(), 5);
    EXPECT_EQ(s->EditState(), bdbfaDisable);
    EXPECT_EQ(s->GvJTDetails.Cells(1, 2), "1122");
}

TEST_F(RcvBadDebtPrepareTest, TheSalesMethodKeepsItsOwnSourceAccount) {
    Ledger(7);
    Store(bddftCreditOccur, 2, bdjtmXH);
    TFrmBDPrepareMain* s = Open(2);
    ASSERT_NE(s, nullptr);
    auto* m = dynamic_cast<TFrmJTXH*>(s->MethodFrame());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->BueSrcKM.Text(), "");  // the stored row names no code
    EXPECT_EQ(m->CreKMYE.Value(), 2000);
    EXPECT_DOUBLE_EQ(m->CrePlanJT.Value(), 40);
    EXPECT_TRUE(m->CreJTPercent.ReadOnly);
    EXPECT_FALSE(m->CreKMYE.ReadOnly);
}

}  // namespace test_BadDebtPrepare
