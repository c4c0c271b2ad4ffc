// The provision screen and its balance and sales method frames: the mode
// from the console's notice, the account amount by fetch type from the
// ledger, the accrual formula, the percent bounds and a setting saved from
// the screen.
#include <gtest/gtest.h>

#include "K8_Frame_Receivables_BadDebt_JTDetailBase.h"
#include "K8_Frame_Receivables_BadDebt_JTZLAlys.h"
#include "K8_Frame_Receivables_BadDebt_PrepareMain.h"
#include "RcvFixture.h"
#include "platform/data/enumlist.h"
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

    // fn shows message to the user as an error (times times).
    void Refused(const std::string& message, const std::function<void()>& fn, int times = 1) {
        for (int i = 0; i < times; ++i) f.User().ExpectError(message);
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

// ---- the ageing method

class RcvBadDebtZLTest : public RcvBadDebtPrepareTest {
protected:
    RcvBadDebtZLTest() {
        f.session.Database()->Execute("update JC_KM set HBID = 2 where RwID = 11");
        f.session.Context().ResetBaseData(platform::tbl_Account);
        f.rcv.Answer<rj::TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze, [this](rj::TRCVZlAnalyzeJob& j) {
            conditions.push_back(j.Condition.Data().Account);
            j.AddRecordSet(f.session.Database()->Query(answer));
        });
    }
    // An ageing setting with the groups' bounds (and the outer rows).
    void StoreZL(std::vector<int32_t> bounds, int accrued = 0) {
        platform::TK8CacheItem& r = Store(0, 0, bdjtmZL);
        r.Clear();
        r.FieldByColumnID(bdcol::IsJT).SetAsInteger(accrued);
        auto add = [&](int32_t bound, double percent) {
            platform::TK8CacheItem& d = DetailLabel().CreateEmptyCacheItem(r);
            d.FieldByColumnID(33).SetAsInteger(bound);
            d.FieldByColumnID(34).SetAsFloat(percent);
        };
        if (bounds.empty()) return;
        add(TFrmJTZL::kNotDue, 0);
        for (int32_t b : bounds) add(b, 10);
        add(TFrmJTZL::kOpenEnded, 50);
    }
    TFrmJTZL& ZL(TFrmBDPrepareMain& s) {
        auto* m = dynamic_cast<TFrmJTZL*>(s.MethodFrame());
        EXPECT_NE(m, nullptr);
        return *m;
    }

    std::string answer = "select 1000 as YsYe0, 200 as YsYe1, 40 as YsYe2";
    std::vector<int32_t> conditions;
};

TEST_F(RcvBadDebtZLTest, BoundsEditingAsATable) {
    const struct {
        std::vector<int32_t> Stored;
        std::vector<std::pair<int, std::string>> Typed;  // grid row, bound
        int Groups;
        std::vector<std::string> Shown;  // column 2 of rows 1..Groups
    } cases[] = {
        {{}, {{1, "30"}, {2, "20"}}, 1, {"30"}},                     // 20 is not above 30: refused
        {{}, {{1, "30"}, {2, "60"}}, 2, {"30", "60"}},
        {{30, 60, 90}, {{1, "70"}}, 1, {"70"}},                      // not below 60: later groups dropped
        {{30, 60, 90}, {{2, "40"}}, 3, {"30", "40", "90"}},
        {{30, 60, 90}, {{3, "60"}}, 2, {"30", "60"}},                // not above 60: from row 3 on dropped
    };
    for (const auto& c : cases) {
        stored.clear();
        StoreZL(c.Stored);
        TFrmBDPrepareMain* s = Open(1);
        ASSERT_NE(s, nullptr);
        TFrmJTZL& z = ZL(*s);
        s->Execute("修改");
        for (const auto& [row, text] : c.Typed) z.GvZLAlys.UserEditCell(2, row, text);
        EXPECT_EQ(z.GroupCount(), c.Groups) << c.Typed.back().second;
        for (int i = 0; i < c.Groups; ++i) EXPECT_EQ(z.GvZLAlys.Cells(2, i + 1), c.Shown[i]) << i;
        platform::GetFrameMgr().CloseAll();
    }
}

TEST_F(RcvBadDebtZLTest, BadBoundsAndPercentsAreRefused) {
    StoreZL({30});
    TFrmBDPrepareMain* s = Open(1);
    ASSERT_NE(s, nullptr);
    TFrmJTZL& z = ZL(*s);
    s->Execute("修改");
    EXPECT_EQ(z.GvZLAlys.Cells(1, 1), "从1年到30年");
    EXPECT_EQ(z.GvZLAlys.Cells(1, 2), "31年以上");
    for (const char* text : {"abc", "-1", "2147483647", "99999999999"})
        EXPECT_EQ(receivables_testkit::RcvErrorOf([&] { z.GvZLAlys.UserEditCell(2, 1, text); }),
                  "所设置的天数超出系统允许的范围!") << text;
    EXPECT_EQ(receivables_testkit::RcvErrorOf([&] { z.GvZLAlys.UserEditCell(4, 1, "100.5"); }),
              "您所设置的计提百分比必须在0与100之间!");
    EXPECT_EQ(z.GvZLAlys.Cells(2, 1), "30");
    EXPECT_EQ(z.GvZLAlys.Cells(4, 1), "10");
}

TEST_F(RcvBadDebtZLTest, AccrualConvertsForDisplayAndRefusesLongPercents) {
    // The currency conversion methods (5 multiply, 6 divide) are the
    // product's items of enumeration family 3.
    StoreZL({30, 60});
    TFrmBDPrepareMain* s = Open(2);
    ASSERT_NE(s, nullptr);
    TFrmJTZL& z = ZL(*s);
    ASSERT_FALSE(conditions.empty());
    for (int32_t account : conditions) EXPECT_EQ(account, 11);
    EXPECT_EQ(z.LabelHBName.Caption(), "美元");
    EXPECT_EQ(z.CreCurrHL.Value(), 2);
    // Method 6 divides by the rate for display; the required amount is
    // computed from the base in the account's currency.
    EXPECT_EQ(z.GvZLAlys.Cells(3, 2), "500.00");
    EXPECT_EQ(z.GvZLAlys.Cells(5, 2), "100.00");
    EXPECT_EQ(z.GvZLAlys.Cells(5, 4), "20.00");  // 40 at 50 percent
    EXPECT_EQ(z.GvZLAlys.Cells(1, 5), "合计");
    EXPECT_EQ(z.GvZLAlys.Cells(5, 5), "140.00");
    s->Execute("修改");
    EXPECT_EQ(receivables_testkit::RcvErrorOf([&] { z.GvZLAlys.UserEditCell(4, 2, "12.5"); }),
              "您输入的数字超过系统允许的长度，请重新输入!");
    EXPECT_EQ(receivables_testkit::RcvErrorOf([&] { z.GvZLAlys.UserEditCell(3, 2, "abc"); }),
              "'abc' 不是有效的浮点数值");
    EXPECT_EQ(z.GvZLAlys.Cells(3, 2), "500.00");
    EXPECT_EQ(z.GvZLAlys.Cells(4, 2), "10");
    z.GvZLAlys.UserEditCell(4, 2, "20");
    EXPECT_EQ(z.GvZLAlys.Cells(5, 2), "200.00");
    EXPECT_EQ(z.GvZLAlys.Cells(5, 5), "240.00");
}

TEST_F(RcvBadDebtZLTest, AnAnswerWithoutTheGroupFieldsChangesNothing) {
    StoreZL({30, 60});
    answer = "select 1000 as YsYe0, 200 as YsYe1";
    // Opening shows the setting twice (loading, then selecting the first row).
    TFrmBDPrepareMain* s = nullptr;
    Refused("账龄分析的结果中没有字段YsYe2!", [&] { s = Open(2); }, 2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->MethodFrame(), nullptr);
    // The setting is as stored: the outer rows are still there.
    EXPECT_EQ(s->Model()->EditCopy().Count(), 4);
    EXPECT_EQ(s->Model()->EditCopy().FieldByColumnID(bdcol::Required).AsFloat(), 0);
}

TEST_F(RcvBadDebtZLTest, WithoutGroupsNoSaveAndNoAccrual) {
    StoreZL({});
    Refused("您尚未确定账龄分组规则，请在\"坏账设置\"中填写!", [&] { Open(2); }, 2);
    platform::GetFrameMgr().CloseAll();
    TFrmBDPrepareMain* s = Open(1);
    ASSERT_NE(s, nullptr);
    s->Execute("修改");
    Refused("请至少设置一个账龄时间段!", [&] { s->Execute("保存设置"); });
    EXPECT_TRUE(saved.empty());
    ZL(*s).GvZLAlys.UserEditCell(2, 1, "90");
    s->Execute("保存设置");
    ASSERT_EQ(saved.size(), 1u);
    platform::TK8CacheItem& row = *saved[0];
    ASSERT_EQ(row.Count(), 3);
    EXPECT_EQ(row.ItemAs<platform::TK8CacheItem>(0).FieldByColumnID(33).AsInteger(), TFrmJTZL::kNotDue);
    EXPECT_EQ(row.ItemAs<platform::TK8CacheItem>(1).FieldByColumnID(33).AsInteger(), 90);
    EXPECT_EQ(row.ItemAs<platform::TK8CacheItem>(2).FieldByColumnID(33).AsInteger(), TFrmJTZL::kOpenEnded);
}

}  // namespace test_BadDebtPrepare
