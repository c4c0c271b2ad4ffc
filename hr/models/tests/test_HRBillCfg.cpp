// The personnel bill-configuration dialog opened by the basic-information
// model: only the script page shows, OK copies the dialog's copy back (the
// change items emptied) and the model stores it, Cancel changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "K8_Frame_HR_BillCfg.h"
#include "K8_Model_EmpInfo.h"
#include "platform/billdesign/billcfgpages.h"
#include "platform/local/billstoreservice.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace test_HRBillCfg {

using namespace hr_models;

namespace {

struct BillCfgFixture {
    // Leaves a model whose bill is active and whose configuration exists in memory alone. Nothing
    // here stores that configuration, and the Cancel test depends on it.
    BillCfgFixture() {
        session.Context().Database().Execute(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
        session.Login(platform::EncodeDate(2024, 3, 1), 1);
        session.Local().Install<platform::TK8BillStoreService>();
        format.StdCode = "71680";
        format.BillName = "人事基本信息";
        format.ModelID = TEmpInfoModel::K8ModelID;
        format.MasterTableID = platform::hr_jobs::tbl_Hr_EmpBaseInfo;
        // The format is saved before the model is created from it. The fixture never sets
        // format.RwID itself, yet the tests use it later as the key under which the configuration
        // is looked up.
        platform::SaveBillFormat(format);
        auto m = platform::CreateBillModel(TEmpInfoModel::K8ClassID, nullptr, &format);
        // The created model arrives under a more general pointer type. release() hands over
        // ownership and the static_cast is unchecked, so the class identifier passed above must
        // stay that of TEmpInfoModel.
        model.reset(static_cast<TEmpInfoModel*>(m.release()));
        // The model learns that its bill is active through filter dispatch, the same road
        // Configure takes later, with its own format identifier as BizType.
        TEmplInfoBillNotifyFilter active(eibniBillActive);
        active.Data.BizType = model->GetFormatID();
        platform::DoFilterObject(active, active.DispatchMode);
        // A configuration as a user left it earlier.
        auto& d = model->BillCfg().Data;
        // The values differ from one another so that the dialog test can tell which part fills
        // which control. The one change item and the one declaration item matter most: OK drops
        // the first and keeps the second.
        d.BeforeSaveSQL = "{select '编号不能为空' from Hr_EmpBaseInfo where BillCode = ''}";
        d.CfmExSQL = "{update Hr_EmpBaseInfo set Age = 0 where 1 = 0}";
        d.SelMode = 2;
        d.GeneralQuery = true;
        d.CHGItems.push_back({1, "XM", "项目", 0});
        d.DeclItems.push_back({6, "BillCode", "单据号", platform::BillCfgDeclHeadTable});
    }
    // Opens the dialog through the model; act works on it and closes it.
    void Configure(std::function<void(TK8_Frame_HRBillCfg&)> act) {
        // The expectation has to stand before the operation is dispatched, because the dialog
        // opens and act runs inside DoFilterObject. act must close the dialog itself with OK or
        // Cancel.
        session.User().ExpectModalFrame(TK8_Frame_HRBillCfg::K8ClassID, [act](platform::TQELClientBaseFrame& frame) {
            // A cast to a reference throws std::bad_cast if the model opened some other frame, so
            // act never works on the wrong dialog.
            act(dynamic_cast<TK8_Frame_HRBillCfg&>(frame));
        });
        TEmplInfoBillOpNotifyFilter op;
        op.Data.OpType = eibotBillCfg;
        platform::DoFilterObject(op, op.DispatchMode);
        // Checks the expectation set above, which catches a model that opened no dialog at all;
        // without it act would simply not run and its checks would be skipped unnoticed.
        session.User().Verify();
    }
    platform::testing::TTestSession session;
    platform::TFakeService service{platform::hr_jobs::HrServiceID};
    platform::TBillFormat format;
    std::unique_ptr<TEmpInfoModel> model;
};

}  // namespace

TEST(HRBillCfgFrame, OnlyTheScriptPageShowsWithEveryPartFilled) {
    BillCfgFixture f;
    f.Configure([](TK8_Frame_HRBillCfg& dlg) {
        EXPECT_EQ(dlg.Caption(), "单据配置");
        EXPECT_EQ(dlg.Pages.ActivePage(), &dlg.ScriptTab);
        // ScriptTab is in the list too: it is the active page although its tab is hidden, so the
        // user sees that page with no tabs to switch by.
        for (auto* tab : {&dlg.CardSelTab, &dlg.CHGItemTab, &dlg.CZSBTab, &dlg.ScriptTab, &dlg.LedgerTab, &dlg.OtherTab})
            EXPECT_FALSE(tab->TabVisible);
        EXPECT_EQ(dlg.ConfirmMemo.Caption(), "保存后扩展脚本：");
        EXPECT_EQ(dlg.ConfirmMemo.Text(), "{update Hr_EmpBaseInfo set Age = 0 where 1 = 0}");
        EXPECT_EQ(dlg.BeforeSaveMemo.Text(), "{select '编号不能为空' from Hr_EmpBaseInfo where BillCode = ''}");
        EXPECT_EQ(dlg.MapGrid.Cells(1, 0), "目标表");
        // The fixture's SelMode of 2 shows as a ticked box for multiple selection.
        EXPECT_TRUE(dlg.MultiSelCheck.Checked());
        EXPECT_TRUE(dlg.GeneralQueryCheck.Checked());
        // The declaration tables belong to the asset module, not loaded here.
        EXPECT_TRUE(dlg.CZSBList.Items.empty());
        // The configuration does hold a change item, but the list is not filled from it. That goes
        // with OK emptying CHGItems in the next test.
        EXPECT_TRUE(dlg.CHGList.Items.empty());
        dlg.CancelAction.Execute();
    });
}

TEST(HRBillCfgFrame, EditingTheAfterSaveScriptAloneChangesOnlyItAndEmptiesTheChangeItems) {
    BillCfgFixture f;
    platform::TK8BillCfg before;
    // A copy is needed here: BillCfg() gives access to the model's own object, which the dialog's
    // OK changes.
    before.Assign(f.model->BillCfg());
    f.Configure([](TK8_Frame_HRBillCfg& dlg) {
        dlg.ConfirmMemo.SetValueText("{update Hr_EmpBaseInfo set Age = Age + 1 where 1 = 0}");
        dlg.OkAction.Execute();
        EXPECT_EQ(dlg.GetModalResult(), platform::mrOk);
    });
    platform::TK8BillCfg expected;
    // The expected record is the old one with exactly two differences, the new script and the
    // emptied change items. Comparing whole records then fails on any other field the dialog might
    // alter on the way.
    expected.Assign(before);
    expected.Data.CfmExSQL = "{update Hr_EmpBaseInfo set Age = Age + 1 where 1 = 0}";
    expected.Data.CHGItems.clear();
    EXPECT_EQ(f.model->BillCfg().Data.CfmExSQL, expected.Data.CfmExSQL);
    EXPECT_TRUE(f.model->BillCfg().Data.CHGItems.empty());
    EXPECT_EQ(f.model->BillCfg().Data.DeclItems.size(), 1u) << "items of tables not offered are kept";
    EXPECT_TRUE(platform::RecordEquals(f.model->BillCfg().Data, expected.Data)) << "nothing else changed";
    platform::TK8BillCfg stored;
    // Reading into a fresh object by the format's RwID shows that OK reached the store and not
    // just the model in memory.
    ASSERT_TRUE(TEmpInfoBaseModel::LoadBillCfg(stored, f.format.RwID).IsStored());
    EXPECT_EQ(stored.Data.CfmExSQL, expected.Data.CfmExSQL);
}

TEST(HRBillCfgFrame, CancelLeavesTheModelsConfigurationUntouched) {
    BillCfgFixture f;
    platform::TK8BillCfg before;
    before.Assign(f.model->BillCfg());
    f.Configure([](TK8_Frame_HRBillCfg& dlg) {
        // A changed script, an emptied script and a toggled box are all pending when Cancel runs,
        // and none of them may reach the model.
        dlg.ConfirmMemo.SetValueText("{delete from Hr_EmpBaseInfo}");
        dlg.BeforeSaveMemo.SetValueText("");
        dlg.MultiSelCheck.UserClick();
        dlg.CancelAction.Execute();
    });
    EXPECT_TRUE(platform::RecordEquals(f.model->BillCfg().Data, before.Data));
    platform::TK8BillCfg stored;
    // The fixture's configuration was never stored, so finding nothing under this key proves that
    // Cancel wrote nothing, not even the old values.
    EXPECT_FALSE(TEmpInfoBaseModel::LoadBillCfg(stored, f.format.RwID).IsStored());
}

}  // namespace test_HRBillCfg
