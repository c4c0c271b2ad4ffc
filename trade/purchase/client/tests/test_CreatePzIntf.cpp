// What purchasing tells voucher creation, the base bill model's tool-bar
// and the stock balance call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Frame_ViewStockYE.h"
#include "K8JXC_Util_BM_BaseD.h"
#include "K8JXC_Util_BudgetFA.h"
#include "K8JXC_Util_CGDefine.h"
#include "K8JXC_Util_CreatePzIntf.h"
#include "platform/billdesign/billactions.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_tables.h"
#include "tradefixture.h"

namespace test_CreatePzIntf {

using namespace platform;
using namespace purchase_client;

// Checks the provider from two sides: created directly with null arguments, and created through
// the registry from the same register record that the purchasing module publishes.
TEST(CgCreatePzProvider, OneBillTypeOnTheVoucherDataTable) {
    TCgCreatePzDataProvider provider(nullptr, nullptr);
    EXPECT_EQ(provider.DefineRegister().Service, 0x12010000u);
    EXPECT_EQ(provider.DefineRegister().ProviderClass, int32_t(TCgCreatePzDataProvider::K8ClassID));
    EXPECT_EQ(CR_CgRegister_JXC_CG.ConditionFrameID, -1);
    EXPECT_EQ(CR_CgRegister_JXC_CG.MiddlePzFrameID, -1);
    // The list belongs to the provider and is filled on request, so a second call must not append
    // the object again; the count is 1 after both rounds.
    for (int round = 0; round < 2; ++round) {  // asked twice: still one object
        const auto& objects = provider.GetCreatePzObjects();
        ASSERT_EQ(objects.Count(), 1);
        EXPECT_EQ(objects.Items(0).Data.ObjectID, 1);
        EXPECT_EQ(objects.Items(0).Data.Name, "采购数据表");
    }
    EXPECT_EQ(provider.CreatePzObjectList().Count(), 1);
    auto& packs = provider.GetCreatePzMetadata(1).Packs;
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].Role, 0);
    EXPECT_EQ(packs[0].Label->TableID(), purchase_tables::tbl_JXC_CG2PZ);
    // Comparing addresses shows that the metadata is kept by the provider and handed out by
    // reference, not rebuilt at each call.
    EXPECT_EQ(&provider.GetCreatePzMetadata(1), &provider.GetCreatePzMetadata(1));  // the same object
    // An unknown object number gives an empty description rather than an error, so callers have to
    // check Packs before reading its first entry.
    EXPECT_TRUE(provider.GetCreatePzMetadata(2).Packs.empty());  // no metadata: no tables
    EXPECT_EQ(provider.GetTableLabelIDByObjectID(1), 0u);
    // Found through the registry by the register it hands out.
    auto created = CreatePzProviderOf(CR_CgRegister_JXC_CG, nullptr);
    EXPECT_NE(dynamic_cast<TCgCreatePzDataProvider*>(created.get()), nullptr);
}

// Number stays 1 in both lookups and only UserFlag changes, so the flag alone decides that the
// second one finds nothing.
TEST(CgCreatePzProvider, UserBillTypesHaveNoMetadata) {
    TCgBillMetadataProvider bills;
    TBillType type;
    type.Data.Number = 1;
    EXPECT_NE(bills.FindBillMetadata(type), nullptr);
    type.Data.UserFlag = 1;
    EXPECT_EQ(bills.FindBillMetadata(type), nullptr);
    EXPECT_EQ(bills.GetUserBillTypeList().Count(), 0);
}

TEST(CgBaseModel, ToolbarOfAPurchasingBill) {
    TK8JXCBM_BaseD model;
    EXPECT_EQ(model.ModelId(), 0x1000);
    EXPECT_EQ(model.ModelDescription(), "进销存采购-单据");
    EXPECT_EQ(model.GetDefaultSvcID(), 0x12010000u);
    int relation = 0;
    EXPECT_TRUE(model.DefDefTableRelation(relation));
    EXPECT_EQ(relation, 1);
    std::vector<std::unique_ptr<TActionCollectionItem>> items;
    // The definer writes into the vector it was given, which is why items is declared before it
    // and read after DefineActionData.
    TActionItemDefiner d(items);
    model.DefineActionData(d);
    std::vector<std::string> got;
    // Each item is flattened to "id caption image", with the shortcut appended when there is one.
    // Item 6147 with image 14 and F9 becomes "6147 物品库存 14 F9", and a separator becomes "-". One
    // comparison thus covers order and content.
    for (const auto& item : items)
        got.push_back(item->Style == aisSeparator ? std::string("-")
                                      : std::to_string(item->ActionID) + " " + item->Caption + " " +
                                            std::to_string(item->ImageIndex) + (item->ShortCut.empty() ? "" : " " + item->ShortCut));
    // The liquidation item the framework registers sits after 增加.
    ASSERT_EQ(got.size(), 24u);
    // The total of 24 is 8 leading items, this one at index 8, and 15 trailing items. Adding a
    // button means changing the total and the list on its side.
    EXPECT_EQ(got[8], "1054 引用 18");  // the framework's liquidation item after 增加
    const std::vector<std::string> head = {"6146 预算 14", "6147 物品库存 14 F9", "6155 补充库存 22", "1028 保存 13",
                                           "1029 打印 16", "6145 确认提交 35", "-", "1025 增加 45"};
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 8), head);
    const std::vector<std::string> tail = {"1026 修改 42", "1027 删除 33", "-", "1035 增行 66", "1036 插行 62",
                                           "1037 删行 61", "-", "1038 首张 57", "1039 上张 56", "1040 下张 58",
                                           "1041 末张 55", "1042 定位 22", "1043 刷新 37", "-", "1044 关闭 52"};
    // Guards the iterator arithmetic below, which would be undefined if the list were shorter than
    // the expected tail.
    ASSERT_GE(got.size(), 8 + tail.size());
    EXPECT_EQ(std::vector<std::string>(got.end() - long(tail.size()), got.end()), tail);
}

class StockYECallTest : public ::testing::Test, public tradetest::TradeFixture {};

TEST_F(StockYECallTest, OpensTheBalanceDialogForTheGoodsAndStore) {
    auto& service = session.Service(0x12010000);
    service.Answer<purchase_jobs::TCGGetStockBalanceJob>(purchase_jobs::jm_gsb_LoadBalance,
                                                        [](purchase_jobs::TCGGetStockBalanceJob& j) { j.Data.Balance = 3; });
    // Runs once with store 0 and once with store 4, so that 0 is seen to be passed on as it is and
    // not replaced.
    for (int store : {0, 4}) {
        // Scripted inside the loop because each ShowStockYE call opens its own dialog. Setting a
        // modal result ends it.
        user.ExpectModalFrame(TFrmViewStockYE::K8ClassID, [](TQELClientBaseFrame& f) { f.SetModalResult(1); });
        // The first value is the goods identifier and the last the store. The two pointers between
        // them are left null, so the call has to work without them.
        ShowStockYE({10, nullptr, nullptr, store});
        const auto& sent = service.LastSent<purchase_jobs::TCGGetStockBalanceJob>(purchase_jobs::jm_gsb_LoadBalance);
        EXPECT_EQ(sent.Data.WPID, 10);
        EXPECT_EQ(sent.Data.StoreID, store);
    }
    user.Verify();
}

}  // namespace test_CreatePzIntf
