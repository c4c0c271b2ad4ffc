// The reconciliation screen: first opening without stored accounts, one
// account chosen and computed through the SQL call, OK stores the accounts
// and Cancel keeps the stored choice.

#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "K8_Frame_ASSERT_ChkBlnc.h"
#include "platform/local/basedatapicker.h"
#include "platform/remote/sqlcallinfo.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/testkit.h"

namespace test_ChkBlnc {

using namespace assets_client;

namespace {

// Fixture that opens the screen against a fake SQL service. The answer is installed in the
// constructor, before a test can open the screen, so the first computation already finds it.
class ChkBlncTest : public ::testing::Test {
protected:
    ChkBlncTest() : sqlService(f.session.Service(0)) {
        // Row 11 belongs to account 1601; the test later looks for that number in the SQL sent.
        f.session.Database()->Execute("insert into JC_KM (RwID, StdCode, StdName) values (11, '1601', '固定资产'), "
                                      "(12, '1602', '累计折旧')");
        sqlService.AnswerCall<platform::TK8SQLRSSmplCallInfo>(
            [this](platform::TK8SQLRSSmplCallInfo& call, platform::TQELSimpleCallContext& ctx) {
                // Keeps each statement in order, so a test can tell both whether and how often the
                // screen computed.
                Sent.push_back(call.SQL);
                EXPECT_TRUE(call.NeedRecordSet);
                auto& rs = ctx.AddRecordSet();
                rs.AddField("ASSETValue", platform::dtFloat);
                rs.AddField("GLValue", platform::dtFloat);
                // The extra 0.004 is deliberate: the test expects exactly 1260000.0, which holds
                // only if the amount is rounded on its way to the balance.
                rs.AppendRow({platform::Variant(1260000.004), platform::Variant(1250000.0)});
            });
    }
    // Opens the screen modally; act works on it. Answers the modal result.
    int Open(std::function<void(TASSERTChkBlncFrame&)> act) {
        // The handler is queued first because the modal call below returns only once the screen is
        // closed. So act has to end with a click on OK or Cancel.
        f.session.User().ExpectModalFrame(0x12630028, [act](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<TASSERTChkBlncFrame&>(frame));
        });
        return platform::GetFrameMgr().ShowModalFrame(nullptr, 0x12630028);
    }

    // Must stay declared before sqlService, whose initializer takes the reference from this
    // session.
    assets_jobs::testkit::TAssetFixture f;
    platform::TFakeService& sqlService;
    platform::TBaseDataPicker picker;
    std::vector<std::string> Sent;
};

TEST_F(ChkBlncTest, OneAccountComputedAndStored) {
    EXPECT_EQ(Open([this](TASSERTChkBlncFrame& dlg) {
                  EXPECT_EQ(dlg.Caption(), "固定资产对帐检查");
                  EXPECT_EQ(dlg.GetHelpContext(), 9020900);
                  // A failed ASSERT inside the lambda leaves only the lambda, not the test.
                  ASSERT_EQ(dlg.KMEdits.size(), 2u);
                  EXPECT_EQ(dlg.KMEdits[0]->Text(), "");
                  EXPECT_TRUE(Sent.empty());  // no account: nothing computed
                  EXPECT_NE(dlg.ResultMemo.Text().find("固定资产"), std::string::npos);
                  // The pick is queued before the click that consumes it.
                  picker.QueuePick({"1601"});
                  dlg.KMButtons[0]->UserClick();
                  EXPECT_EQ(dlg.KMEdits[0]->Text(), "1601-固定资产");
                  ASSERT_EQ(Sent.size(), 1u);  // only the first item
                  EXPECT_NE(Sent[0].find("11"), std::string::npos);
                  EXPECT_DOUBLE_EQ(dlg.Balance().GetItems(0).Data.AssetValue, 1260000.0);
                  EXPECT_DOUBLE_EQ(dlg.Balance().GetItems(0).Data.GLValue, 1250000.0);
                  EXPECT_DOUBLE_EQ(dlg.Balance().GetItems(1).Data.AssetValue, 0);
                  dlg.OkButton.UserClick();
              }),
              1);
    // Cancel after choosing another account keeps the stored choice.
    EXPECT_EQ(Open([this](TASSERTChkBlncFrame& dlg) {
                  EXPECT_EQ(dlg.KMEdits[0]->Text(), "1601-固定资产");
                  picker.QueuePick({"1602"});
                  dlg.KMButtons[0]->UserClick();
                  EXPECT_EQ(dlg.KMEdits[0]->Text(), "1602-累计折旧");
                  dlg.CancelButton.UserClick();
              }),
              2);
    // A third opening is needed to see what the cancelled one left behind: 1601 is back, not 1602.
    EXPECT_EQ(Open([](TASSERTChkBlncFrame& dlg) {
                  EXPECT_EQ(dlg.KMEdits[0]->Text(), "1601-固定资产");
                  dlg.CancelButton.UserClick();
              }),
              2);
}

}  // namespace

}  // namespace test_ChkBlnc
