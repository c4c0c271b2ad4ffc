// The voucher side of the asset module: bill types of model classes, the
// bill metadata from the stored formats, voucher objects and their tables,
// the voucher-template console's things; the small UI questions.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>

#include "AssetFixture.h"
#include "K8_DM_ASSERT.h"
#include "K8_Util_ASSERT_Interface.h"
#include "K8_Util_ASSERT_UI.h"
#include "K8_Util_ASSERTModel.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/data/enumlist.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/testkit.h"

namespace test_Interface {

using namespace assets_client;

namespace {

TEST(AssetVoucher, BillTypeOfModelClass) {
    // The six classes in a row map to 176 through 181, so 0x12640013 gives 176 + 2 = 178. The
    // classes just below and just above the range, and 0, give -1.
    const std::pair<uint32_t, int32_t> cases[] = {{0x12640011, 176}, {0x12640012, 177}, {0x12640013, 178},
                                                  {0x12640014, 179}, {0x12640015, 180}, {0x12640016, 181},
                                                  {0x12640017, -1},  {0x12640010, -1},  {0, -1}};
    for (auto [cls, type] : cases) EXPECT_EQ(BillTypeOfModelClass(cls), type) << std::hex << cls;
}

// A model of the module's service that is none of the six card-family models.
class TIncomeTestModel : public assets_models::TASSERTBusinessModel {
public:
    // The class number lies outside 0x12640011 to 0x12640016, the range that maps to the bill
    // types 176 to 181.
    K8_BILLMODEL(TIncomeTestModel, 0x1263FE71, 9971);
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        // Only a master table is named; the zeros mark the detail and assist tables as absent.
        master = assets_jobs::tbl_GD_AssetCard_H, detail = 0, assist = 0;
        return true;
    }
};
K8_REGISTER_MODELS(TIncomeTestModel);

// Stores two user-defined formats before each test: one open for input and a copy that is not.
// Tests read dec.RwID after the save to find the first one again.
class AssetVoucherTest : public ::testing::Test {
protected:
    AssetVoucherTest() {
        dec.StdCode = "02";
        dec.BillName = "资产减少单";  // a bill the users defined for the module
        // Class 0x12640013 and model 178 belong together, as in the table of bill types above.
        dec.ModelClassID = 0x12640013;
        dec.ModelID = 178;
        dec.SvcID = assets_jobs::AssetServiceID;
        dec.MasterTableID = assets_jobs::tbl_GD_AssetDec_H;
        dec.DetialTableID = assets_jobs::tbl_GD_AssetDec_I;
        dec.TableRelation = 1;
        platform::SaveBillFormat(dec);
        platform::TBillFormat hidden = dec;  // not for input: not listed
        // The copy was made after dec was saved and carries its number. Resetting it to 0 makes
        // this a new format; otherwise the save would concern the record of dec.
        hidden.RwID = 0;
        hidden.StdCode = "03";
        hidden.CanInput = false;
        platform::SaveBillFormat(hidden);
    }
    assets_jobs::testkit::TAssetFixture f;
    platform::TBillFormat dec;
};

// Without a TBillReferenceHandler in existence both lists stay empty and a lookup gives null, even
// though the formats are stored.
TEST_F(AssetVoucherTest, NoDesignerNoMetadata) {
    TASSERTBillMetadataProvider bills;
    bills.CreateSystemBillMetadataList();
    bills.CreateUserBillMetadataList();
    EXPECT_EQ(bills.SystemList().Count(), 0);
    EXPECT_EQ(bills.UserList().Count(), 0);
    EXPECT_EQ(bills.FindBillMetadata(176), nullptr);
}

TEST_F(AssetVoucherTest, MetadataAndVoucherObjects) {
    // Nothing below mentions this object, but it has to exist while the lists are built: the test
    // above gets empty lists without it.
    platform::TBillReferenceHandler designer;
    TASSERTBillMetadataProvider bills;
    bills.CreateSystemBillMetadataList();
    // Keyed by bill type, so the many models of type -1 share one entry. The count of 1 checked
    // below means that the type occurs, not that a single model has it.
    std::map<int32_t, const platform::TBillMetaData*> system;
    for (int i = 0; i < bills.SystemList().Count(); ++i)
        system[bills.SystemList().Items(i).BillTypeData.BillType] = &bills.SystemList().Items(i);
    // The base and the forty-five models of the package are listed; a model
    // class outside the six first bill types is type -1.
    EXPECT_EQ(bills.SystemList().Count(), 46);
    ASSERT_EQ(system.count(-1), 1u);
    platform::TBillMetaData* depreciation = bills.FindBillMetadata(179);
    ASSERT_NE(depreciation, nullptr);
    EXPECT_EQ(depreciation->BillTableData.HeadTableID, 0x1140cu);
    EXPECT_EQ(depreciation->BillTableData.DetailTableID, 0x1140du);

    // The bills the users defined, under their own number and name; the user
    // type list stays empty, so these never become voucher objects.
    bills.CreateUserBillMetadataList();
    ASSERT_EQ(bills.UserList().Count(), 1);
    EXPECT_EQ(bills.UserList().Items(0).BillTypeData.BillType, dec.RwID);
    EXPECT_EQ(bills.UserList().Items(0).BillTypeData.BillName, "资产减少单");
    EXPECT_EQ(bills.UserList().Items(0).BillTableData.DetailTableID, assets_jobs::tbl_GD_AssetDec_I);
    EXPECT_EQ(bills.GetUserBillTypeList().Count(), 0);
    // The lookup does not cover the bills defined by users: this number is in UserList and still
    // gives null.
    EXPECT_EQ(bills.FindBillMetadata(dec.RwID), nullptr);

    TASSERTCreatePzDataProvider provider;
    // The context is set before the objects and their metadata are asked for.
    provider.Context = &f.session.Context();
    const auto& objects = provider.CreatePzObjectList();
    // The objects come in order of bill type, from 176 at index 0 to 181 at index 5, so index 3 is
    // 179.
    ASSERT_EQ(objects.Count(), 6);
    EXPECT_EQ(objects.Items(0).Data.ObjectID, 176);
    EXPECT_EQ(objects.Items(0).Data.Name, "资产卡片单");
    EXPECT_EQ(objects.Items(3).Data.Name, "资产折旧单");
    EXPECT_EQ(objects.Items(5).Data.Name, "工作量单");

    // The head table comes first, with role 0, and the item table second.
    auto& meta = provider.GetCreatePzMetadata(176);
    ASSERT_EQ(meta.Packs.size(), 2u);
    EXPECT_EQ(meta.Packs[0].Role, 0);
    EXPECT_EQ(meta.Packs[0].Label->TableID(), assets_jobs::tbl_GD_AssetCard_H);
    EXPECT_EQ(meta.Packs[1].Label->TableID(), assets_jobs::tbl_GD_AssetCard_I);
    // Checked with ASSERT because indexing an empty vector on the next line would be undefined.
    ASSERT_FALSE(provider.GetCreatePzMetadata(178).Packs.empty());
    EXPECT_EQ(provider.GetCreatePzMetadata(178).Packs[0].Label->TableID(), assets_jobs::tbl_GD_AssetDec_H);
    ASSERT_FALSE(provider.GetCreatePzMetadata(180).Packs.empty());
    EXPECT_EQ(provider.GetCreatePzMetadata(180).Packs[0].Label->TableID(), 0x1140eu);
    EXPECT_EQ(provider.GetTableLabelIDByObjectID(176), assets_jobs::tbl_GD_AssetCard_H);
    EXPECT_EQ(provider.GetTableLabelIDByObjectID(181), 0x11410u);
    // The registration record alone must be enough to create the provider again, which the last
    // expectation tries.
    const auto reg = provider.DefineRegister();
    EXPECT_EQ(reg.Service, assets_jobs::AssetServiceID);
    EXPECT_EQ(reg.ProviderClass, int32_t(0x12630080));
    EXPECT_EQ(reg.HelpContext, -1);
    EXPECT_NE(platform::CreatePzProviderOf(reg, &f.session.Context()), nullptr);
}

TEST_F(AssetVoucherTest, TemplateConsoleThings) {
    auto& vouchers = f.session.Service(0x12510001);
    // The voucher service is given its answer beforehand: one group with ID 5, which must turn up
    // in the list as a thing of its own.
    vouchers.Answer<platform::TKmGroupJob>(platform::kgmList, [](platform::TKmGroupJob& job) {
        auto& g = job.Add<platform::TKmGroup>();
        g.Data.ID = 5;
        g.Data.Name = "资产科目组";
    });
    TBaseSetupManager manager;
    // The list starts with one blank record. The check on the first entry shows that it does not
    // remain in front of the real things.
    std::vector<platform::TThingRecord> list{{}};
    manager.CreateThingList(list);
    std::vector<std::string> things;
    // Each thing is flattened to caption, manager, object, service, level and runnable, so a
    // mismatch prints readably. The service number 308412432 is 0x12620010 in decimal.
    for (const auto& t : list)
        things.push_back(fmt::format("{} {} {} {} {}/{}", t.Caption, t.ManagerID, t.ObjectID, t.Service, t.Level,
                                     t.Runnable));
    // At least seven entries are required here because the tail is cut with end() - 7, which would
    // be undefined on a shorter list.
    ASSERT_GE(things.size(), 7u);
    EXPECT_EQ(things.front(), "科目属性 2049 0 0 0/1");
    EXPECT_NE(std::find(things.begin(), things.end(), "资产科目组 2052 5 0 1/1"), things.end());
    const std::vector<std::string> tail(things.end() - 7, things.end());
    // The heading has level 0 and cannot be run; the six bill types under it have level 1 and can,
    // with their bill type as object number.
    EXPECT_EQ(tail, (std::vector<std::string>{"凭证模板 2053 0 0 0/0", "资产卡片单 2053 176 308412432 1/1",
                                              "资产变动单 2053 177 308412432 1/1", "资产减少单 2053 178 308412432 1/1",
                                              "资产折旧单 2053 179 308412432 1/1", "卡片拆分单 2053 180 308412432 1/1",
                                              "工作量单 2053 181 308412432 1/1"}));
    EXPECT_EQ(list.back().Register.ProviderClass, int32_t(TASSERTCreatePzDataProvider::K8ClassID));

    // The menu's 凭证模板 opens the console once and keeps the manager
    // (counted among no windows an earlier test left open).
    platform::GetFrameMgr().CloseAll();
    TK8DMASSERT dm;
    dm.RegisterObjFilter();
    dm.LoginPzTemplate();
    // The second call must come back to the console already open, so the count below stays at 1.
    dm.LoginPzTemplate();
    int consoles = 0;
    for (auto* form : platform::GetFrameMgr().FrameWindows()) (void)form, ++consoles;
    EXPECT_EQ(consoles, 1);
    // Closes the console while dm and the session it was opened under still exist.
    platform::GetFrameMgr().CloseAll();
}

TEST_F(AssetVoucherTest, TableUnderRowRights) {
    auto& ctx = f.session.Context();
    // A table with no entry in jc_tabledict counts as not under row rights. The same table is
    // asked again after the insert, so an answer kept from this first call would fail the test.
    EXPECT_FALSE(CheckTBInAuthor(ctx, 66050));
    f.session.Database()->Execute("insert into jc_tabledict (categoryid, IsAuth) values (66050, 1), (70656, 0)");
    EXPECT_TRUE(CheckTBInAuthor(ctx, 66050));
    // An entry alone is not enough; IsAuth has to be set.
    EXPECT_FALSE(CheckTBInAuthor(ctx, 70656));
    EXPECT_FALSE(NeedFilterCardBeforeSelCards(ctx));
}

}  // namespace

namespace {

// Four formats are stored by now: the fixture's card format, the two of model 178 and the house
// card. Only the two card formats may come back.
TEST_F(AssetVoucherTest, CardTypesAreTheCardFormats) {
    platform::TBillFormat house;
    house.StdCode = "04";
    house.BillName = "房屋卡片";
    house.ModelClassID = 0x12640011;
    house.ModelID = 176;
    house.MasterTableID = assets_jobs::tbl_GD_AssetCard_H;
    platform::SaveBillFormat(house);
    std::vector<std::pair<std::string, std::unique_ptr<TEnumItem>>> types;
    GetCardTypes(f.session.Context(), types);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].first, "通用设备卡片");
    EXPECT_EQ(types[0].second->ID, f.cardFormat.RwID);
    // Code is the record number written as text, not StdCode, which for the house format would be
    // 04.
    EXPECT_EQ(types[0].second->Code, std::to_string(f.cardFormat.RwID));
    EXPECT_EQ(types[1].first, "房屋卡片");
    EXPECT_EQ(types[1].second->Level, 0);
}

}  // namespace

}  // namespace test_Interface
