// Card-tab definitions and user bill messages: the stored trees round trip
// in their order, unknown types are added, damaged stored text is refused
// clearly, column choices are kept per user and bill format.

#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "K8_Util_ASSERT_Tabs.h"
#include "K8_Util_ASSERT_UserBillMsg.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"

namespace test_Tabs {

using namespace assets_client;

namespace {

// Stores two kinds of per-application trees, card-tab definitions and user column choices, and
// reads them back through new operator objects. The data goes from tree to text in the option
// store of the session's context, so each reload sees only what was saved. The damage tests write
// bad text straight into that store under the keys the operators use, and expect an exception
// instead of an empty tree.
TEST(CardTabs, RoundTripInStoredOrder) {
    assets_jobs::testkit::TAssetFixture f;
    auto& session = f.session;
    auto& ctx = session.Context();
    {
        TK8TabOperator op(&ctx);
        op.Load();
        EXPECT_EQ(op.GetCount(), 0);  // nothing stored yet
        // Loading alone must not create the store item; it appears only with a save.
        EXPECT_FALSE(ctx.GetAppOptInfoProvider().FindItem(4097, "GD_CardTabs"));
        TK8Tabs* house = op.TabTypes().GetTabTypeByID(7);
        house->Data.IsReg = true;
        house->Data.PName = "资产管理";
        house->Data.PGNName = "房屋";
        house->Data.PIndex = 12;
        house->Data.PGroup = 2;
        // AddTab returns the index that GetTabs takes. A new tab already has version "1.0" and
        // bill format 0 before anything is set.
        TK8Tab& card = house->GetTabs(house->AddTab());
        EXPECT_EQ(card.Data.Version, "1.0");
        EXPECT_EQ(card.Data.BillFormatID, 0);
        card.Data.Title = "卡片";
        card.Data.BillFormatID = 31;
        card.Data.ModelID = 176;
        card.Data.ModelClassID = 0x12640011;
        card.Data.MasterTableID = 0x11406;
        card.Data.IsDetail = true;
        house->GetTabs(house->AddTab()).Data.Title = "变动";
        // The lookup itself adds type 3, although the result is ignored. That is why the reloaded
        // tree counts 2, with type 7 first and type 3 second.
        op.TabTypes().GetTabTypeByID(3);
        EXPECT_EQ(op.TabTypes().GetTabTypeByID(7), house);  // found, not added again
        op.Save();
    }
    // A second operator on the same context has no tree of its own yet, so what it holds after
    // Load came from the store.
    TK8TabOperator again(&ctx);
    again.Load();
    ASSERT_EQ(again.GetCount(), 2);
    EXPECT_EQ(again.TabTypes().GetTabTypes(1).Data.TypeID, 3);
    const TK8Tabs& house = again.TabTypes().GetTabTypes(0);
    EXPECT_TRUE(house.Data.IsReg);
    EXPECT_EQ(house.Data.PGNName, "房屋");
    EXPECT_EQ(house.Data.PIndex, 12);
    ASSERT_EQ(house.Count(), 2);
    EXPECT_EQ(house.GetTabs(0).Data.Title, "卡片");
    EXPECT_EQ(house.GetTabs(0).Data.MasterTableID, 0x11406);
    EXPECT_TRUE(house.GetTabs(0).Data.IsDetail);
    EXPECT_EQ(house.GetTabs(1).Data.Title, "变动");
    // Only the title was set on this tab, so the version shows that default values survive storing
    // too.
    EXPECT_EQ(house.GetTabs(1).Data.Version, "1.0");

    // An unknown type gets an empty set that belongs to the tree from then on.
    TK8Tabs* fresh = again.TabTypes().GetTabTypeByID(99);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Count(), 0);
    EXPECT_EQ(again.GetCount(), 3);

    // Assigning a tab copies its record; tree nodes copy nothing.
    TK8Tab copy;
    copy.Assign(house.GetTabs(0));
    EXPECT_EQ(copy.Data.BillFormatID, 31);
    TK8Tabs other;
    other.Assign(house);
    // The source has type 7, yet the target keeps 0: assigning a TK8Tabs takes over neither its
    // record nor an error.
    EXPECT_EQ(other.Data.TypeID, 0);
}

TEST(CardTabs, DamagedStoredTextAndNoContext) {
    assets_jobs::testkit::TAssetFixture f;
    auto& session = f.session;
    auto& store = session.Context().GetAppOptInfoProvider();
    // The same id and name the round trip test looks up, so Load meets this text.
    auto item = store.GetOrCreateItem(4097, "GD_CardTabs");
    item.BlobText = "00FF17";
    store.SaveItem(item);
    TK8TabOperator op(&session.Context());
    try {
        op.Load();
        // Reached only if Load accepts the damaged text; without it the test would pass with no
        // exception.
        ADD_FAILURE();
    } catch (const platform::EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("卡片页签定义已损坏"), std::string::npos) << e.what();
    }
    // A missing context is refused in the constructor, before any load.
    EXPECT_THROW(TK8TabOperator(nullptr), platform::EQELException);
}

// Choices are keyed by user name and then by format. "Zhang" and "zhang" count as two users, and a
// second write for the same pair replaces the first.
TEST(UserBillMsgs, ColumnChoicePerUserAndFormat) {
    assets_jobs::testkit::TAssetFixture f;
    auto& session = f.session;
    session.Login(platform::EncodeDate(2026, 3, 31), 1, "Zhang");
    auto& ctx = session.Context();
    EXPECT_EQ(ReadUserFieldList(ctx, 31), "");
    WriteUserFieldList(ctx, 31, "BillCode=单据编号\r\nStdName=名称");
    WriteUserFieldList(ctx, 32, "StdName=名称");
    session.Login(platform::EncodeDate(2026, 3, 31), 1, "zhang");  // another user: case counts
    EXPECT_EQ(ReadUserFieldList(ctx, 31), "");
    WriteUserFieldList(ctx, 31, "QTY=数量");
    session.Login(platform::EncodeDate(2026, 3, 31), 1, "Zhang");
    EXPECT_EQ(ReadUserFieldList(ctx, 31), "BillCode=单据编号\r\nStdName=名称");
    WriteUserFieldList(ctx, 31, "OrgnValue=原值");
    EXPECT_EQ(ReadUserFieldList(ctx, 31), "OrgnValue=原值");

    TK8UserBillMsgOpt opt(&ctx);
    // Three logins but two distinct names, hence two user entries, in the order of their first
    // write.
    ASSERT_EQ(opt.GetCount(), 2);
    EXPECT_EQ(opt.Msgs().GetMsgItem(0).Data.UserName, "Zhang");
    // Formats 31 and 32. The later write to 31 changed its entry and did not add a third.
    EXPECT_EQ(opt.Msgs().GetMsgItem(0).Count(), 2);
    EXPECT_EQ(opt.Msgs().GetMsgByGuidItem("zhang")->GetMsgByRwID(31)->Data.FieldList, "QTY=数量");
    // This lookup returns null for an unknown name and adds nothing, unlike GetTabTypeByID.
    EXPECT_EQ(opt.Msgs().GetMsgByGuidItem("ZHANG"), nullptr);
}

TEST(UserBillMsgs, DamagedStoredTextIsNotOverwritten) {
    assets_jobs::testkit::TAssetFixture f;
    auto& session = f.session;
    auto& store = session.Context().GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(4098, "GD_UserBillMsg");
    item.BlobText = "0102";
    store.SaveItem(item);
    EXPECT_THROW(ReadUserFieldList(session.Context(), 31), platform::EQELException);
    // The read throws before anything is saved, so the stored text stays exactly as it was.
    EXPECT_EQ(store.FindItem(4098, "GD_UserBillMsg")->BlobText, "0102");
}

}  // namespace

}  // namespace test_Tabs
