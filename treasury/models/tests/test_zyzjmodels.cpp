// The own-funds bill models on the bill store of the embedded database,
// with a fake treasury service answering their jobs and the scripted user
// answering their boxes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_ZYZJModel.h"
#include "K8_job_ZYZJ.h"
#include "platform/local/billstoreservice.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"

namespace test_zyzjmodels {

using namespace platform;
using namespace treasury_jobs;
using namespace treasury_models;

namespace {

class THost : public TQELFilterParticipant {};

class OwnFundsTest : public ::testing::Test {
protected:
    OwnFundsTest() {
        Exec("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values "
             "(1, '140001', '主管部门', '|1|', 1)");
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values "
             "(2, '140001001', '一分局', '|1|2|', -2)");
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values "
             "(3, '140001002', '二分局', '|1|3|', -2)");
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values "
             "(4, '150001', '外部门', '|4|', 1)");
        Exec("insert into ZYZJ_NDJZ (RwID, ZtYear, NJZT, DQNDBZ) values (1, 2025, 'N', 'Y')");
        Exec("insert into JC_ZYZJZJXM (RwID, StdCode, StdName, XMLX, ZJND, ZJKMID, ZJKMCode, ZJKMMC, ZJXZID, ZJXZCode, "
             "ZJXZMC) values (7, 'TK20250007', '行业调控项目', 8213, 2025, 5, '2010101', '行政运行', 1, '11', '一般预算')");
        Exec("insert into JC_ZYZJZJXM (RwID, StdCode, StdName, XMLX, ZJND, ZJLXID, ZJLXCode, ZJLXMC) values "
             "(8, 'ZB20250008', '转拨项目', 8214, 2025, 3, '01', '专项')");
        session.Login(EncodeDate(2025, 6, 1), 1);
        session.Local().Install<TK8BillStoreService>();
        service = &session.Service(0x13210001);
        service->Answer<TZBZJSRJob>(jm_ZBZJSR_GetZYZJND, [](TZBZJSRJob& j) { j.Data.ZYZJND = 2025; });
        service->Answer<TZBZJSRJob>(jm_ZBZJSR_GetKBFJE, [this](TZBZJSRJob& j) { j.Data.KBFJE = available; });
        service->Answer<TZBZJSRJob>(jm_ZBZJSR_BeforeOperate, [](TZBZJSRJob& j) { j.Data.IsSucceed = true; });
        host.RegisterObjFilter(nullptr);
    }
    ~OwnFundsTest() override {
        models.clear();
        host.UnregisterObjFilter();
    }
    void Exec(const std::string& sql) { session.Database()->Execute(sql); }
    std::string Stored(const std::string& sql) { return session.Context().OpenValue(sql).AsString(); }

    template <class M>
    M& Open() {
        TBillFormat f;
        f.StdCode = "0" + std::to_string(models.size() + 1);
        f.BillName = M::K8ClassName;
        f.ModelID = M::K8ModelID;
        f.ModelClassID = M::K8ClassID;
        uint32_t master = 0, detail = 0, assist = 0;
        M().DefDefTable(master, detail, assist);
        f.MasterTableID = master;
        f.DetialTableID = detail;
        f.TableRelation = detail ? 1 : 0;
        SaveBillFormat(f);
        models.push_back(CreateBillModel(M::K8ClassID, &host, &f));
        return static_cast<M&>(*models.back());
    }
    static void Set(TK8CacheItem& row, const char* field, const Variant& v) { row.FieldByName(field).SetAsVariant(v); }

    // The row IDs a lookup on the column offers; picks the one given (0: none).
    std::vector<int32_t> Lookup(TK8CtrlColumnSets& sets, const char* column, int32_t pick = 0) {
        TK8CtrlColumnSet* cs = sets.FindColumnSet(column);
        EXPECT_NE(cs, nullptr) << column;
        if (!cs) return {};
        std::vector<TK8CacheItem*> offered;
        auto& rows = session.Context().GetBaseDataProvider(cs->RefTableID()).Rows();
        for (int i = 0; i < rows.Count(); ++i) offered.push_back(&rows.ItemAs<TK8CacheItem>(i));
        std::vector<int32_t> ids;
        sets.QueryRefData(*cs, offered, [&](const std::vector<TK8CacheItem*>& kept) {
            std::vector<TK8CacheItem*> picked;
            for (auto* r : kept) {
                ids.push_back(r->FieldByName("RwID").AsInteger());
                if (ids.back() == pick) picked.push_back(r);
            }
            return picked;
        });
        return ids;
    }

    platform::testing::TTestSession session;
    TFakeService* service = nullptr;
    THost host;
    std::vector<std::unique_ptr<TBizModel>> models;
    double available = 50;
};

// ---- transfer income ---------------------------------------------------------------------------

struct LowerCase {
    double NewAmount;
    bool Saves;
};

TEST_F(OwnFundsTest, LoweringATransferIncomeMayNotLeaveTheAvailableAmountNegative) {
    Exec("insert into ZYZJ_ZBZJSR (RwID, ZTYear, ZJXMID, ZJXMMC, SRJE, QCBZ) values (1, 2025, 8, '转拨项目', 100, 'N')");
    for (const LowerCase c : {LowerCase{40, false}, LowerCase{60, true}}) {
        SCOPED_TRACE(c.NewAmount);
        auto& m = Open<TZBSRModel>();
        ASSERT_TRUE(m.Load(1));
        EXPECT_EQ(m.Available(), Currency::FromInt(50));
        ASSERT_TRUE(m.Edit());
        m.SetHead("SRJE", Variant(c.NewAmount));
        if (!c.Saves) session.User().ExpectHint("修改后可拨付金额为负数,不能修改!");
        EXPECT_EQ(m.Save(), c.Saves);
        session.User().Verify();
    }
    const auto& sent = service->LastSent<TZBZJSRJob>(jm_ZBZJSR_BeforeOperate);
    EXPECT_EQ(sent.Data.OpKind, 1);
    EXPECT_EQ(sent.Data.BillRwID, 1);
    EXPECT_DOUBLE_EQ(sent.Data.SRJE, 60);
    EXPECT_EQ(service->Calls<TZBZJSRJob>(jm_ZBZJSR_BeforeOperate), 1);
}

TEST_F(OwnFundsTest, DeletingATransferIncomeUpToTheAvailableAmount) {
    for (const auto& [amount, deletes] : {std::pair{50.01, false}, std::pair{50.0, true}}) {
        SCOPED_TRACE(amount);
        Exec("insert or replace into ZYZJ_ZBZJSR (RwID, ZTYear, ZJXMID, SRJE, QCBZ) values (1, 2025, 8, " +
             std::to_string(amount) + ", 'N')");
        auto& m = Open<TZBSRModel>();
        ASSERT_TRUE(m.Load(1));
        if (!deletes) session.User().ExpectHint("删除后可拨付金额为负数,不能删除!");
        EXPECT_EQ(m.Deleted(), deletes);
        session.User().Verify();
    }
    EXPECT_EQ(Stored("select count(*) from ZYZJ_ZBZJSR"), "0");
    EXPECT_EQ(service->LastSent<TZBZJSRJob>(jm_ZBZJSR_BeforeOperate).Data.OpKind, 2);
}

TEST_F(OwnFundsTest, AnOpeningIncomeAndAClosedYearCannotBeDeleted) {
    Exec("insert into ZYZJ_ZBZJSR (RwID, ZTYear, ZJXMID, SRJE, QCBZ) values (1, 2025, 8, 10, 'Y')");
    Exec("insert into ZYZJ_ZBZJSR (RwID, ZTYear, ZJXMID, SRJE, QCBZ) values (2, 2024, 8, 10, 'N')");
    auto& m = Open<TZBSRModel>();
    ASSERT_TRUE(m.Load(1));
    EXPECT_EQ(m.HeadText("TZHJE"), "10");
    session.User().ExpectHint("期初收入表不能删除!");
    EXPECT_FALSE(m.Deleted());
    ASSERT_TRUE(m.Load(2));
    session.User().ExpectHint("转拨资金收入表已年结,不能删除!").ExpectHint("转拨资金收入表已年结,不能修改!");
    EXPECT_FALSE(m.Deleted());
    EXPECT_FALSE(m.Edit());
    session.User().Verify();
}

// ---- projects ----------------------------------------------------------------------------------------

TEST_F(OwnFundsTest, ProjectCodesAreKindYearAndPaddedRowID) {
    EXPECT_EQ(TZYZJXMModel::ProjectCode(8214, 2025, 7), "ZB20250007");
    EXPECT_EQ(TZYZJXMModel::ProjectCode(8213, 2025, 7), "TK20250007");
    EXPECT_EQ(TZYZJXMModel::ProjectCode(8213, 2025, 123456), "TK2025123456");
    auto& m = Open<TZYZJXMModel>();
    ASSERT_TRUE(m.Add());
    EXPECT_EQ(m.HeadInt("ZJND"), 2025);
    m.SetHead("StdName", Variant("新项目"));
    m.SetHead("XMLX", Variant(int32_t(8213)));
    ASSERT_TRUE(m.Save());
    const std::string id = std::to_string(m.HeadInt("RwID"));
    EXPECT_EQ(Stored("select StdCode || PrntCode || FrgnPrntCode || \"LEVEL\" from JC_ZYZJZJXM where RwID = " + id),
              TZYZJXMModel::ProjectCode(8213, 2025, m.HeadInt("RwID")) + "|" + id + "||" + id + "|-1");
}

TEST_F(OwnFundsTest, AProjectInUseCannotBeDeleted) {
    Exec("insert into ZYZJ_HYTKZJYE (RwID, ND, OrgID, XMID, KSQJE) values (1, 2025, 2, 7, 5)");
    auto& m = Open<TZYZJXMModel>();
    ASSERT_TRUE(m.Load(7));
    session.User().ExpectHint("该项目已经被使用,不能删除!");
    EXPECT_FALSE(m.Deleted());
    session.User().Verify();
}

TEST_F(OwnFundsTest, WithoutACurrentYearEveryBillIsClosed) {
    Exec("delete from ZYZJ_NDJZ");
    Exec("insert into ZYZJ_HYTKZJZBLR_Main (RwID, ZTYear, ZJXMID, ZBZJE, QRBZ) values (1, 2025, 7, 100, 'N')");
    auto& m = Open<THYTKZJZBLRModel>();
    EXPECT_EQ(m.ZYZJND(), -9999);
    ASSERT_TRUE(m.Load(1));
    session.User().ExpectHint("行业调控资金指标录入表已年结,不能修改!");
    EXPECT_FALSE(m.Edit());
    session.User().Verify();
}

TEST_F(OwnFundsTest, ATransferIncomePicksOnlyTransferProjectsOfTheYear) {
    service->Answer<TZBZJSRJob>(jm_ZBZJSR_IsQC, [](TZBZJSRJob& j) { j.Data.IsQC = false; });
    service->Answer<TZBZJSRJob>(jm_ZBZJSR_GetTZQJE, [](TZBZJSRJob& j) { j.Data.TZQJE = 30; });
    auto& m = Open<TZBSRModel>();
    ASSERT_TRUE(m.Add());
    EXPECT_EQ(m.HeadText("XTSCBZ"), "N");
    EXPECT_EQ(Lookup(m.GetMasterCtrlColumnSets(), "ZJXMMC", 8), std::vector<int32_t>{8});
    EXPECT_EQ(m.HeadText("ZJLXMC"), "专项");
    EXPECT_EQ(m.HeadText("QCBZ") + m.HeadText("TZQJE"), "N30");
    EXPECT_EQ(service->LastSent<TZBZJSRJob>(jm_ZBZJSR_GetTZQJE).Data.BillRwID, -1);
    m.SetHead("SRJE", Variant(20.0));
    ASSERT_TRUE(m.Save());
    EXPECT_EQ(service->LastSent<TZBZJSRJob>(jm_ZBZJSR_BeforeOperate).Data.OpKind, 0);
    // A saved income's project cannot change.
    ASSERT_TRUE(m.Edit());
    EXPECT_TRUE(m.GetMasterCtrlColumnSets().FindColumnSet("ZJXMMC")->ReadOnly());
}

// ---- indicator entry ---------------------------------------------------------------------------------

class IndicatorTest : public OwnFundsTest {
protected:
    THYTKZJZBLRModel& NewBill(double first, double second) {
        auto& m = Open<THYTKZJZBLRModel>();
        EXPECT_TRUE(m.Add());
        EXPECT_EQ(Lookup(m.GetMasterCtrlColumnSets(), "ZJXMMC", 7), std::vector<int32_t>{7});
        EXPECT_EQ(m.HeadText("ZJXMCode"), "TK20250007");
        EXPECT_EQ(m.HeadText("ZJKMMC"), "行政运行");
        EXPECT_EQ(m.HeadText("ZJXZCode"), "11");
        m.SetHead("ZBZJE", Variant(100.0));
        EXPECT_TRUE(m.InsertItem(0, 0, 2));
        auto& lines = m.GetDetailCtrlColumnSets();
        lines.LocateIndex(0);
        EXPECT_EQ(Lookup(lines, "OrgName", 2), (std::vector<int32_t>{2, 3}));
        lines.LocateIndex(1);
        EXPECT_EQ(Lookup(lines, "OrgName", 3), std::vector<int32_t>{3});  // the first line's unit is not offered
        Set(m.Line(0), "ZBJE", Variant(first));
        Set(m.Line(1), "ZBJE", Variant(second));
        return m;
    }
};

TEST_F(IndicatorTest, LinesSummingToTheTotalConfirmInOneGo) {
    service->Answer<THYTKZJZBLRJob>(jm_HYTKZJZBLR_ZBQR, [](THYTKZJZBLRJob& j) { j.Data.IsSucceed = true; });
    auto& m = NewBill(60, 40);
    ASSERT_TRUE(m.Save());
    m.UpdateActions();
    ASSERT_NE(m.FindAction(kZYZJActionID), nullptr);
    EXPECT_EQ(m.FindAction(kZYZJActionID)->Caption, "确认");
    EXPECT_EQ(m.FindAction(kZYZJActionID)->Category, "自定义");
    EXPECT_TRUE(m.FindAction(kZYZJActionID)->Enabled);
    session.User().ExpectAsk("将要进行确认,是否继续?", true).ExpectHint("确认成功!");
    EXPECT_TRUE(m.ExecuteAction(kZYZJActionID));
    session.User().Verify();
    const auto sent = service->Sent<THYTKZJZBLRJob>(jm_HYTKZJZBLR_ZBQR);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->Data.OrgID, 2);
    EXPECT_DOUBLE_EQ(sent[0]->Data.ZBJE, 60);
    EXPECT_EQ(sent[1]->Data.OrgID, 3);
    EXPECT_EQ(sent[1]->Data.XMID, 7);
    EXPECT_EQ(sent[1]->Data.ZYZJND, 2025);
    EXPECT_EQ(sent[1]->Data.BillRwID, m.HeadInt("RwID"));
    EXPECT_EQ(m.DoneFlag(), "Y");
    m.UpdateActions();
    EXPECT_FALSE(m.FindAction(kZYZJActionID)->Enabled);
    session.User().ExpectHint("行业调控资金指标录入表已确认,不能修改!");
    EXPECT_FALSE(m.Edit());
    session.User().Verify();
}

TEST_F(IndicatorTest, OneCentBelowTheTotalSavesButDoesNotConfirm) {
    auto& m = NewBill(60, 39.99);
    ASSERT_TRUE(m.Save());
    session.User().ExpectHint("各单位金额合计不等于总金额,不能确认!");
    m.UpdateActions();
    EXPECT_TRUE(m.ExecuteAction(kZYZJActionID));
    session.User().Verify();
    EXPECT_EQ(service->Calls<THYTKZJZBLRJob>(), 0);
    EXPECT_EQ(m.HeadText("QRBZ"), "N");
}

TEST_F(IndicatorTest, MoreThanTheTotalDoesNotSave) {
    auto& m = NewBill(60, 40.01);
    session.User().ExpectHint("各单位金额合计超过总金额,不能保存!");
    EXPECT_FALSE(m.Save());
    session.User().Verify();
}

TEST_F(IndicatorTest, AFailingLineLeavesTheFlagUnsetAndIsNamed) {
    service->Answer<THYTKZJZBLRJob>(jm_HYTKZJZBLR_ZBQR,
                                    [](THYTKZJZBLRJob& j) { j.Data.IsSucceed = j.Data.OrgID != 3; });
    auto& m = NewBill(60, 40);
    ASSERT_TRUE(m.Save());
    m.UpdateActions();
    session.User().ExpectAsk("将要进行确认,是否继续?", true).ExpectHint("第2行确认失败!");
    m.ExecuteAction(kZYZJActionID);
    session.User().Verify();
    EXPECT_EQ(m.HeadText("QRBZ"), "N");
    EXPECT_EQ(m.DoneFlag(), "N");
    EXPECT_EQ(service->Calls<THYTKZJZBLRJob>(), 2);  // all lines went in the one request
}

TEST_F(IndicatorTest, TheLastLineCannotBeDeleted) {
    auto& m = NewBill(60, 40);
    EXPECT_TRUE(m.DeleteItem(0, 1));
    EXPECT_FALSE(m.DeleteItem(0, 0));
    EXPECT_EQ(m.LineCount(), 1);
}

// ---- allocation --------------------------------------------------------------------------------------

TEST_F(OwnFundsTest, AllocationLinesOverTheirAvailableAmountNameTheLine) {
    service->Answer<THYTKZJBFJob>(jm_HYTKZJBF_IsTKWBK, [](THYTKZJBFJob& j) { j.Data.IsTKWBK = false; });
    Exec("insert into ZYZJ_HYTKZJSQ (RwID, ZTYear, ZJXMID, OrgID, BillState, YHID) values (1, 2025, 7, 2, 1, 4)");
    Exec("insert into ZYZJ_HYTKZJSQ (RwID, ZTYear, ZJXMID, OrgID, BillState, YHID) values (2, 2025, 7, 3, 1, 4)");
    Exec("insert into JC_ZYZJYHZH (RwID, StdCode, StdName, KHYH, KHZH, OrgID) values (4, '01', '二分局收款户', "
         "'建设银行', '6222', 1)");
    Exec("insert into ZYZJ_HYTKZJYE (RwID, ND, OrgID, XMID, XMZJE, YQKWBFJE, YBFJE, KSQJE, KBFJE) values "
         "(1, 2025, 3, 7, 100, 12, 20, 0, 80)");
    auto& m = Open<THYTKZJBFModel>();
    ASSERT_TRUE(m.Add());
    EXPECT_EQ(Lookup(m.GetMasterCtrlColumnSets(), "ZJXMMC", 7), std::vector<int32_t>{7});
    ASSERT_TRUE(m.InsertItem(0, 0, 2));
    auto& lines = m.GetDetailCtrlColumnSets();
    lines.LocateIndex(0);
    EXPECT_EQ(Lookup(lines, "OrgName", 3), (std::vector<int32_t>{2, 3}));
    lines.LocateIndex(1);
    EXPECT_EQ(Lookup(lines, "OrgName", 2), std::vector<int32_t>{2});
    EXPECT_EQ(m.Line(0).FieldByName("OrgCode").AsString(), "140001002");
    // The picked unit's requested application fills the payee, account and amounts.
    EXPECT_EQ(m.Line(0).FieldByName("SKRQC").AsString(), "二分局收款户");
    EXPECT_EQ(m.Line(0).FieldByName("YHMC").AsString(), "建设银行");
    EXPECT_EQ(m.Line(0).FieldByName("YHZH").AsString(), "6222");
    EXPECT_EQ(m.Line(0).FieldByName("YHID").AsInteger(), 4);
    EXPECT_EQ(m.Line(0).FieldByName("SQJE").AsString(), "12");
    EXPECT_EQ(m.Line(0).FieldByName("KBFJE").AsString(), "80");
    Set(m.Line(0), "KBFJE", Variant(10.0));
    Set(m.Line(0), "BFJE", Variant(10.01));
    Set(m.Line(1), "KBFJE", Variant(10.0));
    Set(m.Line(1), "BFJE", Variant(10.0));
    session.User().ExpectHint("第1行,付款金额超过可拨金额,不能保存!");
    EXPECT_FALSE(m.Save());
    session.User().Verify();
    Set(m.Line(0), "BFJE", Variant(10.0));
    EXPECT_TRUE(m.Save());
}

TEST_F(OwnFundsTest, AllocationStopsAtTheFailingLine) {
    service->Fail<THYTKZJBFJob>(jm_HYTKZJBF_TKBK, "余额不足。");
    Exec("insert into ZYZJ_HYTKZJBF_Main (RwID, ZTYear, ZJXMID, BFBZ) values (1, 2025, 7, 'N')");
    Exec("insert into ZYZJ_HYTKZJBF_Sub (RwID, MasterID, OrgID, BFJE) values (1, 1, 2, 5)");
    Exec("insert into ZYZJ_HYTKZJBF_Sub (RwID, MasterID, OrgID, BFJE) values (2, 1, 3, 5)");
    auto& m = Open<THYTKZJBFModel>();
    ASSERT_TRUE(m.Load(1));
    m.UpdateActions();
    session.User().ExpectAsk("将要进行拨款,是否继续?", true).ExpectHint("第1行拨款失败!余额不足。");
    EXPECT_TRUE(m.ExecuteAction(kZYZJActionID));
    session.User().Verify();
    EXPECT_EQ(m.HeadText("BFBZ"), "N");
}

// ---- application -------------------------------------------------------------------------------------

TEST_F(OwnFundsTest, AUnitAppliesForItsOwnProjectsOnly) {
    session.Context().Login(EncodeDate(2025, 6, 1), 2);
    service->Answer<THYTKZJSQJob>(jm_HYTKZJSQ_IsWQK, [](THYTKZJSQJob& j) { j.Data.IsWQK = false; });
    Exec("insert into ZYZJ_HYTKZJYE (RwID, ND, OrgID, XMID, XMZJE, YQKWBFJE, YBFJE, KSQJE) values "
         "(1, 2025, 2, 7, 100, 10, 20, 70)");
    auto& m = Open<THYTKZJSQModel>();
    EXPECT_EQ(m.GetBrowseFilter("A"), "(A.OrgID = 2)");
    ASSERT_TRUE(m.Add());
    EXPECT_EQ(m.HeadText("ZTMC"), "未请款");
    EXPECT_EQ(m.HeadText("OrgName"), "一分局");
    EXPECT_EQ(Lookup(m.GetMasterCtrlColumnSets(), "ZJXMMC", 7), std::vector<int32_t>{7});
    EXPECT_EQ(m.HeadText("KSQJE"), "70");
    EXPECT_EQ(m.HeadText("YQKJE"), "30");
    m.SetHead("SQJE", Variant(70.01));
    session.User().ExpectHint("申请金额大于可申请金额,不能保存!");
    EXPECT_FALSE(m.Save());
    session.User().Verify();
    m.SetHead("SQJE", Variant(70.0));
    EXPECT_TRUE(m.Save());
}

// ---- transfer allocation and the application's request -------------------------------------------

TEST_F(OwnFundsTest, TransferAllocationNeedsTheAvailableAmount) {
    double allocatable = 50;
    service->Answer<TZBZJBKJob>(jm_ZBZJBK_GetBKZYZJND, [](TZBZJBKJob& j) { j.Data.ZYZJND = 2025; });
    service->Answer<TZBZJBKJob>(jm_ZBZJBK_GetBKKBFJE, [&](TZBZJBKJob& j) { j.Data.KBFJE = allocatable; });
    service->Answer<TZBZJBKJob>(jm_ZBZJBK_ZBBK, [](TZBZJBKJob& j) { j.Data.IsSucceed = true; });
    Exec("insert into ZYZJ_ZBZJBK_Main (RwID, ZTYear, ZJXMID, ZJXMMC, BKBZ) values (1, 2025, 8, '转拨项目', 'N')");
    Exec("insert into ZYZJ_ZBZJBK_Sub (RwID, MasterID, BKJE) values (1, 1, 30)");
    Exec("insert into ZYZJ_ZBZJBK_Sub (RwID, MasterID, BKJE) values (2, 1, 30)");
    auto& m = Open<TZBBKModel>();
    ASSERT_TRUE(m.Load(1));
    EXPECT_EQ(m.HeadCurr("KBFJE"), Currency::FromInt(50));
    m.UpdateActions();
    ASSERT_NE(m.FindAction(kZYZJActionID), nullptr);
    EXPECT_EQ(m.FindAction(kZYZJActionID)->Caption, "拨款");
    session.User().ExpectHint("拨款金额超过可拨付金额,不能拨款!");
    m.ExecuteAction(kZYZJActionID);
    allocatable = 60;
    session.User().ExpectAsk("将要进行拨款,是否继续?", true).ExpectHint("拨款成功!");
    m.ExecuteAction(kZYZJActionID);
    session.User().Verify();
    const auto& sent = service->LastSent<TZBZJBKJob>(jm_ZBZJBK_ZBBK);
    EXPECT_DOUBLE_EQ(sent.Data.BKJE, 60);
    EXPECT_EQ(sent.Data.BillRwID, 1);
    EXPECT_EQ(m.HeadText("BKBZ"), "Y");
    session.User().ExpectHint("拨款表已拨款,不能删除!");
    EXPECT_FALSE(m.Deleted());
    session.User().Verify();
}

TEST_F(OwnFundsTest, AnApplicationIsRequestedOnceNothingRequestedWaits) {
    bool waiting = true;
    service->Answer<THYTKZJSQJob>(jm_HYTKZJSQ_IsWBF, [&](THYTKZJSQJob& j) { j.Data.IsWBF = waiting; });
    service->Answer<THYTKZJSQJob>(jm_HYTKZJSQ_SQQK, [](THYTKZJSQJob& j) { j.Data.IsSucceed = true; });
    Exec("insert into ZYZJ_HYTKZJSQ (RwID, ZTYear, ZJXMID, ZJXMMC, OrgID, SQJE, QKBZ, BillState, ZTMC) values "
         "(1, 2025, 7, '行业调控项目', 1, 25, 'N', 0, '未请款')");
    auto& m = Open<THYTKZJSQModel>();
    ASSERT_TRUE(m.Load(1));
    m.UpdateActions();
    session.User().ExpectHint("项目\"行业调控项目\"存在有已请款未拨款的行业调控资金申请表,不能请款!");
    m.ExecuteAction(kZYZJActionID);
    waiting = false;
    session.User().ExpectAsk("将要进行请款,是否继续?", true).ExpectHint("请款成功!");
    m.ExecuteAction(kZYZJActionID);
    session.User().Verify();
    EXPECT_DOUBLE_EQ(service->LastSent<THYTKZJSQJob>(jm_HYTKZJSQ_SQQK).Data.SQJE, 25);
    EXPECT_EQ(m.HeadText("ZTMC"), "已请款");
    m.UpdateActions();
    EXPECT_FALSE(m.FindAction(kZYZJActionID)->Enabled);
}

TEST_F(OwnFundsTest, AnOpeningRegulationIncomeHasNoAmountBeforeAdjustment) {
    service->Answer<THYTKZJSRJob>(jm_HYTKZJSR_GetZYZJND, [](THYTKZJSRJob& j) { j.Data.ZYZJND = 2025; });
    service->Answer<THYTKZJSRJob>(jm_HYTKZJSR_IsQC, [](THYTKZJSRJob& j) { j.Data.IsQC = j.Data.SRLXID == 1; });
    service->Answer<THYTKZJSRJob>(jm_HYTKZJSR_GetTZQJE, [](THYTKZJSRJob& j) { j.Data.TZQJE = 80; });
    Exec("insert into JC_ZYZJSRLX (RwID, StdCode, StdName) values (1, '01', '期初')");
    Exec("insert into JC_ZYZJSRLX (RwID, StdCode, StdName) values (2, '02', '追加')");
    auto& m = Open<THYTKZJSRModel>();
    ASSERT_TRUE(m.Add());
    EXPECT_EQ(m.HeadInt("ZTYear"), 2025);
    Lookup(m.GetMasterCtrlColumnSets(), "SRLXMC", 1);
    EXPECT_EQ(m.HeadText("QCBZ") + m.HeadText("TZQJE"), "Y0");
    Lookup(m.GetMasterCtrlColumnSets(), "SRLXMC", 2);
    EXPECT_EQ(m.HeadText("QCBZ") + m.HeadText("TZQJE"), "N80");
    EXPECT_EQ(m.HeadInt("SRLXID"), 2);
    EXPECT_EQ(service->LastSent<THYTKZJSRJob>(jm_HYTKZJSR_GetTZQJE).Data.BillRwID, -1);
}

}  // namespace

}  // namespace test_zyzjmodels
