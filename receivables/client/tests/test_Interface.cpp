// Bill models of the bill types, the bills' metadata, the voucher provider
// and the options loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Util_Receivables_Interface.h"
#include "RcvFixture.h"
#include "platform/billdesign/billviewset.h"
#include "platform/data/tablelabel.h"

namespace test_Interface {

using namespace receivables_client;
using receivables_testkit::TRcvBillsAnswer;
using receivables_testkit::TRcvFixture;

// A type without a model gives 0 and no error, and that includes 0 and -1, which are no bill types
// of their own. Callers can thus tell by 0 that there is no model.
TEST(RcvBillModels, EachBillTypeHasItsModel) {
    const std::pair<int32_t, uint32_t> cases[] = {
        {36, 0x11830034}, {37, 0x11830038}, {38, 0}, {39, 0x1183003a}, {40, 0},
        {41, 0x1183003c}, {42, 0},          {45, 0}, {0, 0},           {-1, 0},
    };
    for (const auto& [type, model] : cases) EXPECT_EQ(BillModelIDOfBillType(type), model) << type;
    EXPECT_EQ(BillModelIDOfBillType(platform::receivables_jobs::rbtGathering), 0x1183003au);
}

TEST(RcvMetadata, OnlyTheSystemBillsModelsGiveMetadata) {
    TRcvFixture f;
    // Set up before the provider, so that the bills are ready to be answered when it asks for
    // them.
    TRcvBillsAnswer bills;
    TRCVBillMetadataProvider provider;
    provider.CreateSystemBillMetadataList();
    std::vector<std::pair<int32_t, uint32_t>> got;
    for (int i = 0; i < provider.SystemList().Count(); ++i) {
        const auto& meta = provider.SystemList().Items(i);
        // The type is paired with its head table, so a type that is joined to the wrong tables
        // fails as well as a missing one.
        got.emplace_back(meta.BillTypeData.BillType, meta.BillTableData.HeadTableID);
    }
    // The contract, the opening variant and the other model add nothing; the
    // refund is looked up by its own tables.
    const std::vector<std::pair<int32_t, uint32_t>> expected = {{37, 0x10303}, {39, 0x10306}, {41, 0x1030d}};
    EXPECT_EQ(got, expected);
    platform::TBillType refund;
    refund.Data.Number = 41;
    ASSERT_NE(provider.FindBillMetadata(refund), nullptr);
    EXPECT_EQ(provider.FindBillMetadata(refund)->BillTableData.DetailTableID, 0x1030eu);
    platform::TBillType contract;
    contract.Data.Number = 36;
    // Type 36 does have a bill model, yet no metadata: having a model is not enough to be listed
    // by this provider.
    EXPECT_EQ(provider.FindBillMetadata(contract), nullptr);
    platform::TBillType user;
    user.Data.Number = 1001;
    // A bill type defined by the user is looked up with its flag set as well as its number, and is
    // found although it is not among the three system entries.
    user.Data.UserFlag = 1;
    ASSERT_NE(provider.FindBillMetadata(user), nullptr);
    EXPECT_EQ(provider.FindBillMetadata(user)->BillTypeData.BillName, "自定义票据");
    ASSERT_EQ(provider.GetUserBillTypeList().Count(), 1);
    EXPECT_EQ(provider.GetUserBillTypeList().Items(0).Data.Number, 1001);
}

TEST(RcvMetadata, VoucherObjectsAndTheirTables) {
    TRcvFixture f;
    TRcvBillsAnswer bills;
    TRCVCreatePzDataProvider provider(&f.Module());
    const auto& objects = provider.GetCreatePzObjects();
    ASSERT_EQ(objects.Count(), 3);
    const std::pair<int32_t, const char*> order[] = {{37, "应收款单"}, {39, "收款单"}, {41, "退款单"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(objects.Items(i).Data.ObjectID, order[i].first);
        EXPECT_EQ(objects.Items(i).Data.Name, order[i].second);
        // Keeps the voucher objects in step with BillModelIDOfBillType: a model changed in one
        // place only fails here.
        EXPECT_EQ(objects.Items(i).Data.ModelClassID, BillModelIDOfBillType(order[i].first));
    }
    // The order of the packs is part of the contract: the first has role 0 and the table ending in
    // 1, the second has role 1 and the table ending in 2.
    const auto& meta = provider.GetCreatePzMetadata(39);
    ASSERT_EQ(meta.Packs.size(), 2u);
    EXPECT_EQ(meta.Packs[0].Role, 0);
    EXPECT_STREQ(meta.Packs[0].Label->TableName(), "YS_GatheringBill1");
    EXPECT_EQ(meta.Packs[1].Role, 1);
    EXPECT_STREQ(meta.Packs[1].Label->TableName(), "YS_GatheringBill2");
    EXPECT_TRUE(provider.GetCreatePzMetadata(36).Packs.empty());
    // The same ID as the refund's head table in the metadata test above; an object without
    // metadata gives 0.
    EXPECT_EQ(provider.GetTableLabelIDByObjectID(41), 0x1030du);
    EXPECT_EQ(provider.GetTableLabelIDByObjectID(36), 0u);
    EXPECT_EQ(provider.DefineRegister().ProviderClass, int32_t(TRCVCreatePzDataProvider::K8ClassID));
    EXPECT_EQ(CR_CPRegister_Receivables.ConditionFrameID, 0x1182006a);
    EXPECT_EQ(CR_CPRegister_Receivables.MiddlePzFrameID, 0x1182006b);
}

TEST(RcvMetadata, DefaultViewsByVoucherObject) {
    struct Case {
        int32_t Object;
        size_t System, Necessary, Common;
    };
    const Case cases[] = {{37, 2, 2, 20}, {39, 2, 2, 26}, {41, 1, 2, 20}, {36, 0, 0, 0}, {40, 0, 0, 0}};
    // Built without a module, as the default views do not depend on one.
    TRCVCreatePzDataProvider provider;
    for (const Case& c : cases) {
        platform::TDefaultViewRecord view;
        // An entry left from an earlier use must not survive. Objects 36 and 40 show this best:
        // they have no fields of their own, so a view that was not cleared would still count 1
        // instead of 0.
        view.CommonFields.push_back({1, "stale"});
        provider.GetDefaultViewByObjectID(c.Object, view);
        EXPECT_EQ(view.SystemFields.size(), c.System) << c.Object;
        EXPECT_EQ(view.NecessaryFields.size(), c.Necessary) << c.Object;
        EXPECT_EQ(view.CommonFields.size(), c.Common) << c.Object;
    }
}

TEST(RcvOptions, FetchReadsTheStoreEveryTime) {
    TRcvFixture f;
    TRCVSystemInfo& info = FetchSystemInfo(f.Module());
    // The object lives as long as the process, so tests run earlier may have left values in it;
    // the reset makes the outcome independent of their order.
    info.Data = {};  // the process's object, as a fresh client has it
    // Nothing is stored yet, so the defaults come back: no alarm and 30 days of warning.
    EXPECT_FALSE(FetchSystemInfo(f.Module()).Data.OverLimitAlarm);
    EXPECT_EQ(FetchSystemInfo(f.Module()).Data.PreWarningDays, 30);

    TRCVSystemInfo stored;
    stored.Data.OverLimitRestrict = true;
    stored.Data.PreWarningDays = 12;
    auto& store = f.Module().GetAppOptInfoProvider();
    // The item is changed in the store only, and info is left alone, so the new values can reach
    // it only through another fetch.
    auto item = store.GetOrCreateItem(260, "401");
    item.SetObject(stored);
    store.SaveItem(item);
    EXPECT_TRUE(FetchSystemInfo(f.Module()).Data.OverLimitRestrict);
    EXPECT_EQ(&FetchSystemInfo(f.Module()), &info);  // one object for the process
    EXPECT_EQ(info.Data.PreWarningDays, 12);
}

TEST(RcvOptions, AnUnreadableBlobIsToldAndKeepsTheOtherRows) {
    TRcvFixture f;
    // The alarm is off by default, so a failed load that merely kept the old values would be
    // noticed below.
    FetchSystemInfo(f.Module()).Data.OverLimitAlarm = true;  // left over from an earlier load
    auto& store = f.Module().GetAppOptInfoProvider();
    auto columns = store.GetOrCreateItem(260, "ColSelect_Receivable_Audit37");
    columns.Text = "BillCode,KHName";
    store.SaveItem(columns);
    auto bad = store.GetOrCreateItem(260, "401");
    bad.BlobText = "0102";
    store.SaveItem(bad);

    f.User().ExpectHint("应收系统选项无法读取，本次使用默认选项。请在选项中重新保存应收系统选项。");
    const TRCVSystemInfo& info = FetchSystemInfo(f.Module());
    f.User().Verify();
    EXPECT_FALSE(info.Data.OverLimitAlarm);  // the defaults
    // The unreadable item is still there beside the column choice: fetching neither deletes nor
    // rewrites it.
    EXPECT_EQ(store.ItemsOfType(260).size(), 2u);
    EXPECT_EQ(store.FindItem(260, "ColSelect_Receivable_Audit37")->Text, "BillCode,KHName");
}

}  // namespace test_Interface
