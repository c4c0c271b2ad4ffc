// Department requisitions: the state action by status and approval, the
// actions a status allows, the processors' indexes and selections, and the
// change of date, manual number and remark of a saved requisition.

#include <gtest/gtest.h>

#include "K8JXC_Frame_SLDProcessFilterCondi.h"
#include "K8_BillModel_JXC_SLD.h"
#include "platform/data/platformtables.h"
#include "platform/testing/schemacheck.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_SLDBillModel {

using namespace platform;
using namespace stock_client;
using namespace platform::stock_jobs;

class SLDBillModelTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    SLDBillModelTest() {
        sld.StdCode = "SL";
        sld.BillName = "部门申领单";
        sld.ModelID = 0x1150;
        sld.MasterTableID = tbl_JXC_SLDH;
        sld.DetialTableID = tbl_JXC_SLDB;
        sld.TableRelation = 1;
        SaveBillFormat(sld);
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, StoreKind) values (1, '01', '主仓库', 1, 0)");
    }
    // A stored requisition of the status and approval level, loaded.
    std::unique_ptr<TK8JXCSLDModel> Stored(int32_t status, int32_t level) {
        db->Execute("delete from jxc_sldh");
        db->Execute(Format("insert into jxc_sldh (RwID, BillCode, BillTag, BillDate, StoreID, BMID, BillStatus, "
                           "ApprvLevel, MNum, Remark) values (5, 'SL005', %d, '2026-03-10 00:00:00', 1, 1, %d, %d, "
                           "'M1', '旧备注')",
                           {sld.RwID, status, level}));
        auto m = std::make_unique<TK8JXCSLDModel>();
        m->Initialize(nullptr, &sld);
        EXPECT_TRUE(m->FindBill(5));
        return m;
    }
    TBillFormat sld;
};

TEST_F(SLDBillModelTest, StatusToActionCaptionEnablingAndCanDo) {
    struct Case {
        int32_t status, level;
        const char* caption;
        bool enabled;
        uint32_t canDo;
    };
    const Case cases[] = {
        {0, 0, "审核", true, 7},    {16, 1, "执行", false, 16}, {16, 2, "执行", true, 16},
        {32, 2, "关闭", true, 64},  {48, 2, "打开", true, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status * 10 + c.level);
        auto m = Stored(c.status, c.level);
        m->UpdateActions();
        EXPECT_EQ(m->FindAction(sldaState)->Caption, c.caption);
        EXPECT_EQ(m->FindAction(sldaState)->Enabled, c.enabled);
        EXPECT_EQ(m->KCHelper().GetBillCanDo(), c.canDo);
        EXPECT_EQ(m->FindAction(kcaAudit), nullptr);
    }
    auto none = std::make_unique<TK8JXCSLDModel>();
    none->Initialize(nullptr, &sld);
    none->UpdateActions();
    EXPECT_EQ(none->FindAction(sldaState)->Caption, "无");
    EXPECT_FALSE(none->FindAction(sldaState)->Enabled);
    // A new bill being entered may not be audited yet.
    ASSERT_TRUE(none->AddBill());
    none->UpdateActions();
    EXPECT_EQ(none->FindAction(sldaState)->Caption, "审核");
    EXPECT_FALSE(none->FindAction(sldaState)->Enabled);
}

TEST_F(SLDBillModelTest, TheStateActionRunsItsOperation) {
    std::vector<TK8JXCBMSLDPostInfo> sent;
    session.Service(StockServiceID).AnswerCall<TK8JXCBMSLDPostInfo>([&](TK8JXCBMSLDPostInfo& rec) {
        sent.push_back(rec);
        rec.Msg = "已被他人处理";  // refused: the bill comes back
    });
    auto m = Stored(16, 2);
    user.ExpectAsk("您确定要执行该单据吗?", true);
    EXPECT_THROW(m->ExecuteAction(sldaState), EQELException);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Operation, 1);
    EXPECT_EQ(sent[0].Bills.size(), 1u);
    m = Stored(48, 2);
    user.ExpectAsk("您确定要打开该单据吗?", false);
    m->ExecuteAction(sldaState);
    EXPECT_EQ(sent.size(), 1u);
    user.Verify();
}

TEST_F(SLDBillModelTest, ProcessorsIndexesAndSelections) {
    std::vector<TK8JXCBMSLDBillProcessInfo> asked;
    session.Service(StockServiceID).AnswerCall<TK8JXCBMSLDBillProcessInfo>(
        [&](TK8JXCBMSLDBillProcessInfo& rec) { asked.push_back(rec); });
    TK8JXCSLDBillProcessor p;
    for (int32_t index : {1, 3, 4, 512, 513, 514}) EXPECT_TRUE(p.SupportsProcess(index)) << index;
    EXPECT_THROW(p.SetProcessIndex(256), EQELException);
    p.SetProcessIndex(3);
    for (uint8_t level : {1, 2}) {
        p.Level = level;
        std::string title, caption;
        int image = 0;
        p.GetTitles(title, caption, image);
        EXPECT_EQ(title, Format("申领单%d级审批", {int(level)}));
        EXPECT_EQ(p.GetResourceID(), level == 1 ? 0x6353 : 0x6354);
        p.SelectBills();
    }
    p.Level = 3;
    EXPECT_EQ(p.GetResourceID(), 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].BillState, 16);
    EXPECT_EQ(asked[0].ApprvLevel, 0);
    EXPECT_EQ(asked[1].ApprvLevel, 1);
    TK8JXCSLDBillPrcssrCrtCKDPart second;
    second.SelectBills();
    EXPECT_EQ(asked.back().BillState, 32);
    EXPECT_EQ(asked.back().CrtKind, 2);
    std::string title, caption;
    int image = 0;
    second.GetTitles(title, caption, image);
    EXPECT_EQ(title, "申领单二次生成出库单");
    EXPECT_EQ(second.GetHelpContext(), 11020300);
    // A single bill never generates stock-out bills.
    auto m = Stored(32, 2);
    EXPECT_FALSE(second.BillCanProcess(4, *m));
    EXPECT_TRUE(p.BillCanProcess(513, *m));
    EXPECT_FALSE(p.BillCanProcess(512, *m));
}

TEST_F(SLDBillModelTest, ChangeOfDateNumberAndRemark) {
    EXPECT_EQ(SLDDateModiSQL(2, EncodeDate(2026, 3, 12), "A'1", "x", 5),
              "update jxc_sldh set\r\nbilldate = " + DateTimeToSqlStr(2, EncodeDate(2026, 3, 12), false) +
                  ",\r\nMNum = 'A''1',\r\nRemark = 'x'\r\nwhere RWID = 5");
    platform::testing::ExpectOnProductSchema(SLDDateModiSQL(2, EncodeDate(2026, 3, 12), "A'1", "x", 5), 2);
    // New and closed bills refuse.
    for (auto [status, msg] : {std::pair{0, "请直接修改单据"}, std::pair{48, "单据已经关闭"}}) {
        auto m = Stored(status, 0);
        try {
            m->ExecuteAction(sldaDateModi);
            ADD_FAILURE() << status;
        } catch (const EQELException& e) {
            EXPECT_EQ(std::string(e.what()), msg);
        }
    }
    // An audited bill: the number typed with a quote is stored as typed.
    auto m = Stored(16, 0);
    user.ExpectModalFrame(cls_SLDDateModiFrame, [&](TQELClientBaseFrame& frame) {
        auto& f = dynamic_cast<TK8SLDDateModiFrame&>(frame);
        EXPECT_EQ(f.edtMNum.Text(), "M1");
        EXPECT_TRUE(f.btnOK.Enabled());
        f.edtMNum.SetText("O'Brien-7");
        f.edtRemark.SetText("改期");
        f.edtBillDate.SetText(DateToStr(EncodeDate(2026, 3, 12)));
        f.btnOKClick();
    });
    m->ExecuteAction(sldaDateModi);
    auto rs = session.Context().OpenRecordSet("select MNum, Remark, BillDate from jxc_sldh where RwID = 5");
    EXPECT_EQ(rs->Fields(0).AsString(), "O'Brien-7");
    EXPECT_EQ(rs->Fields(1).AsString(), "改期");
    EXPECT_EQ(KCTextOf(*m->GetMasterCacheItem(), sldhMNum), "O'Brien-7");
    // Without the right to edit requisitions nothing opens.
    session.Context().GetAthrztnProvider().Deny(JXC_KC_FindModelDec(0x1150)->EditResID);
    auto denied = Stored(16, 0);
    user.ExpectHint("对不起，您没有编辑该类单据的权限");
    denied->ExecuteAction(sldaDateModi);
    user.Verify();
}

TEST_F(SLDBillModelTest, FilterScreenWritesTheConditionOnOK) {
    db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (4, '04', '后勤', 1)");
    session.Context().ResetBaseData(tbl_Store);
    session.Context().ResetBaseData(tbl_Dept);
    TK8JXCSLDBillProcessor p;
    EXPECT_EQ(p.GetCondiFrameClassID(), 0x12120059u);
    auto show = [&](std::function<void(TSLDProcessFilterCondiFrame&)> act) {
        user.ExpectModalFrame(0x12120059, [act](TQELClientBaseFrame& f) {
            act(dynamic_cast<TSLDProcessFilterCondiFrame&>(f));
        });
        return GetFrameMgr().ShowModalFrame(nullptr, 0x12120059, &p);
    };
    EXPECT_EQ(show([](TSLDProcessFilterCondiFrame& f) {
                  EXPECT_EQ(f.Caption(), "过滤条件设置");
                  EXPECT_FALSE(f.BillStatusPanel.Visible());
                  EXPECT_DOUBLE_EQ(f.BillDateToDatePickEdit.Date(), EncodeDate(2026, 3, 15));
                  f.BillCodeFromEdit.UserSetValue("SL001");
                  f.StoreEdit.UserSetValue("01");
                  f.DeptEdit.UserSetValue("04");
                  f.OkButton.UserClick();
              }),
              1);
    EXPECT_EQ(p.Condi.ModelID, 0x1150);
    EXPECT_EQ(p.Condi.BillCodeFrom, "SL001");
    p.CondiFromCacheItem();
    EXPECT_EQ(p.Condi.StoreID, 1);
    EXPECT_EQ(p.Condi.BMID, 4);
    EXPECT_EQ(show([](TSLDProcessFilterCondiFrame& f) {
                  EXPECT_EQ(f.StoreEdit.Text(), "01");
                  f.BillCodeFromEdit.UserSetValue("XX");
                  f.CancelButton.Click();
              }),
              2);
    EXPECT_EQ(p.Condi.BillCodeFrom, "SL001");
    user.Verify();
}

}  // namespace test_SLDBillModel
