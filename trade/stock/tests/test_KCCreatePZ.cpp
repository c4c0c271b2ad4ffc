// What the inventory module tells voucher creation: the bill kinds offered
// (descriptor flags, the registered class, its tables), their metadata and
// voucher tables, the provider's registration, and the voucher-template
// console with the templates the voucher service keeps.

#include <gtest/gtest.h>

#include "K8_BillModel_JXC_KC.h"
#include "K8_Util_KC_CreatePZ.h"
#include "K8_Util_KC_CreatePzOrganize.h"
#include "platform/ledgerops/audit.h"
#include "platform/ledgerops/createpz.h"
#include "tradefixture.h"

namespace test_KCCreatePZ {

using namespace platform;
using namespace stock_client;
using namespace platform::stock_jobs;

// Inventory kinds on the stock-in tables, registered for the test under
// the class identifiers of descriptor rows that no unit of the module
// registers; the consignment stock-in bill is the module's own.
template <int32_t Number, bool Detail>
class TKCKind : public TK8JXCKCBillModel {
public:
    // The class identifier comes from the last hex digit of Number: 0x1107 gives 0x7E710077 and
    // 0x1116 gives 0x7E710076. Two kinds whose numbers end in the same digit would share an
    // identifier, and a number ending in F would collide with TPlainKind's 0x7E71007F.
    K8_BILLMODEL(TKCKind, 0x7E710070 + Number % 16, Number);
    std::string ModelDescription() const override { return "测试单据" + std::to_string(Number); }
    // Detail decides only the second table. With false the detail identifier is 0 while the result
    // is still true, so the kind counts as having tables but has no lines.
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        master = tbl_JXC_RKDH, detail = Detail ? tbl_JXC_RKDB : 0, assist = 0;
        return true;
    }
};
using THeadOnly = TKCKind<0x1107, false>;      // row "库存-报益入库单" (0x12120017)
using TDirectReturn = TKCKind<0x1116, true>;   // row "库存-直购退货单" (0x12120028), single use only
// Not an inventory bill model: row "库存-其他入库单" (0x12120015).
class TPlainKind : public TAllFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TPlainKind, 0x7E71007F, 0x110a);
    // Both tables are present here, so the base class is what sets this kind apart from an
    // acceptable one. Removing the detail table would let the exclusion test pass for the wrong
    // reason.
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        master = tbl_JXC_RKDH, detail = tbl_JXC_RKDB, assist = 0;
        return true;
    }
};

class KCCreatePZTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // Registration happens in the constructor so that the three classes are in the registry before
    // a test body builds a provider or console.
    KCCreatePZTest() {
        auto add = [this](uint32_t key, RegistryEntry entry) {
            // A key that is already registered keeps its entry and gets no registrar here. The key
            // passed to add must therefore equal the one inside its entry, since only the former
            // is checked.
            if (!ModelRegistry().Contains(key)) units_.push_back(std::make_unique<ClassRegistrar>(ModelRegistry(), std::initializer_list<RegistryEntry>{entry}));
        };
        add(0x12120017, ClassRegistry<TQELBaseModel>::EntryOf<THeadOnly>(0x12120017));
        add(0x12120028, ClassRegistry<TQELBaseModel>::EntryOf<TDirectReturn>(0x12120028));
        add(0x12120015, ClassRegistry<TQELBaseModel>::EntryOf<TPlainKind>(0x12120015));
    }
    // Returns the numbers in list order without sorting; the console test compares this order with
    // the order of its template questions.
    std::vector<int32_t> Kinds(TKcCreatePzDataProvider& p) {
        std::vector<int32_t> out;
        auto& types = p.GetBillTypeList();
        for (int i = 0; i < types.Count(); ++i) out.push_back(types.Items(i).Data.Number);
        return out;
    }
    static bool Has(const std::vector<int32_t>& v, int32_t n) { return std::find(v.begin(), v.end(), n) != v.end(); }

    // Owns the registrars made by the constructor for the lifetime of the fixture. It stays empty
    // if all the keys were registered beforehand.
    std::vector<std::unique_ptr<ClassRegistrar>> units_;
};

TEST_F(KCCreatePZTest, KindsOfferedAreRegisteredInventoryModelsWithTheirTables) {
    // Used on its own (no purchasing service).
    session.Service(StockServiceID);
    TKcCreatePzDataProvider alone(&session.Context());
    const auto kinds = Kinds(alone);
    EXPECT_TRUE(Has(kinds, 0x1151));
    EXPECT_TRUE(Has(kinds, 0x1116));
    EXPECT_FALSE(Has(kinds, 0x1107));  // no detail table
    EXPECT_FALSE(Has(kinds, 0x110a));  // not an inventory bill model
    EXPECT_FALSE(Has(kinds, 0x1150));  // not listed for vouchers
    auto& consign = alone.GetBillTypeList().GetBillTypeByID(0x1151);
    EXPECT_EQ(consign.Data.Name, "库存-销售代销入库单");
    EXPECT_EQ(consign.Data.ModelClassID, 0x12120072u);
    // With purchasing, the single-use kinds are neither offered nor in the console.
    session.Service(0x12010000);
    // A second provider is built once the service 0x12010000 has been added to the session, so its
    // list is formed with purchasing present. The consignment kind 0x1151 must survive the change
    // while 0x1116 drops out.
    TKcCreatePzDataProvider shared(&session.Context());
    EXPECT_FALSE(Has(Kinds(shared), 0x1116));
    EXPECT_TRUE(Has(Kinds(shared), 0x1151));
    TKCBaseSetupManager console;
    std::vector<TThingRecord> things;
    // The empty handler answers each template question with no templates, so building the console
    // list needs no template data and the loop below looks at kinds alone.
    session.Service(VoucherServiceID).Answer<TPzTemplateJob>(ptmList, [](TPzTemplateJob&) {});
    console.CreateThingList(things);
    for (const auto& t : things) EXPECT_NE(t.BillType, 0x1116);
}

TEST_F(KCCreatePZTest, MetadataAndVoucherTablesOfAKind) {
    TKcCreatePzDataProvider p(&session.Context());
    auto& meta = p.GetBillMetadata(0x1151);
    EXPECT_EQ(meta.BillTypeData.BillType, 0x1151);
    EXPECT_EQ(meta.BillTypeData.BillName, "库存-销售代销入库单");
    // Structure 1 stands for a head with one detail table; the three-table case at the end of this
    // test expects 2.
    EXPECT_EQ(meta.BillTableData.Structure, 1);
    EXPECT_EQ(meta.BillTableData.HeadTableID, tbl_JXC_RKDH);
    EXPECT_EQ(meta.BillTableData.HeadTableName, "JXC_RKDH");
    EXPECT_EQ(meta.BillTableData.DetailTableName, "JXC_RKDB");
    EXPECT_EQ(meta.BillTableData.DetailCaption, "入库单明细");
    EXPECT_EQ(meta.BillTableData.MasterKeyColumns, "RwID,BillCode,,RwVrsn");  // the head has no column 14
    EXPECT_NE(p.GetBillMetadata().FindBillMetadata(0x1151), nullptr);
    const auto& packs = p.GetCreatePzMetadata(0x1151).Packs;
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].Role, 0);
    EXPECT_EQ(packs[0].Label->TableID(), tbl_JXC_RKDH);
    EXPECT_EQ(packs[1].Role, 1);
    EXPECT_EQ(packs[1].Label->TableID(), tbl_JXC_RKDB);
    EXPECT_EQ(p.GetTableLabelIDByObjectID(0x1151), tbl_JXC_RKDH);
    const auto& objects = p.CreatePzObjectList();
    bool listed = false;
    for (int i = 0; i < objects.Count(); ++i) listed = listed || objects.Items(i).Data.ObjectID == 0x1151;
    EXPECT_TRUE(listed);
    TDefaultViewRecord view;
    // One field is put in beforehand so that the empty result proves the call clears the list.
    // Starting from an empty view, a call that did nothing would pass too.
    view.CommonFields.resize(1);
    p.GetDefaultViewByObjectID(0x1151, view);
    EXPECT_TRUE(view.CommonFields.empty());
    // Unknown identifiers and missing tables.
    const struct {
        // The calls are stored as functions so that they run inside the try block below and not
        // while the array is being built.
        std::function<void()> run;
        const char* text;
    } refusals[] = {
        {[&] { p.GetBillTypeList().GetBillTypeByID(0x9999); }, "GetBillTypeByID(ID Invalid)"},
        {[&] { p.GetCreatePzMetadata(0x9999); }, "GetCreatePzObjectByID(ID Invalid)"},
        {[&] { TK8KCBillType t; }, "TblbMaster"},
        {[&] { TK8KCCreatePzObject o({session.Context().TableLabelOfID(tbl_JXC_RKDH), nullptr, nullptr}); }, "TblbDetail"},
    };
    // Each entry must throw EQELException with exactly the given text. A call that returns
    // normally reaches ADD_FAILURE, which records the text and lets the remaining entries run.
    for (const auto& r : refusals) {
        try {
            r.run();
            ADD_FAILURE() << r.text;
        } catch (const EQELException& e) {
            EXPECT_EQ(std::string(e.what()), r.text);
        }
    }
    // A third table: structure 2 and three packs.
    TK8KCBillTypeList types;
    const auto* head = session.Context().TableLabelOfID(tbl_JXC_CKDH);
    const auto* line = session.Context().TableLabelOfID(tbl_JXC_CKDB);
    // The same detail label fills the second and third places. It still counts twice, giving
    // structure 2 and three packs.
    auto& three = types.AddBillType({head, line, line}, 0x1110, "三表");
    EXPECT_EQ(three.GetBillMetadata().BillTableData.Structure, 2);
    TK8KCCreatePzObjectList objectsOfThree;
    const auto& threePacks = objectsOfThree.AddObjByBillType(three).GetCreatePzMetaData().Packs;
    ASSERT_EQ(threePacks.size(), 3u);
    // The third pack has the same role as the second, so a role tells head from detail but does
    // not identify a single pack.
    EXPECT_EQ(threePacks[2].Role, 1);
}

TEST_F(KCCreatePZTest, TheProviderIsRegisteredWithTheVoucherEngine) {
    const TCreatePzRegister reg = KCCreatePzRegister();
    EXPECT_EQ(reg.Service, StockServiceID);
    EXPECT_EQ(std::vector<int32_t>({reg.BillQueryConditionClass, reg.ConditionFrameID, reg.ViewDataClass,
                                    reg.MiddlePzConditionClass, reg.MiddlePzFrameID, reg.Word8, reg.Word9, reg.Word10,
                                    reg.HelpContext}),
              std::vector<int32_t>({0, -1, 0, 0, -1, 0, 0, 0, 0}));
    auto provider = CreatePzProviderOf(reg, &session.Context());
    // The cast checks the concrete class created from the registration. It is an ASSERT because
    // the next line dereferences the provider.
    ASSERT_NE(dynamic_cast<TKcCreatePzDataProvider*>(provider.get()), nullptr);
    EXPECT_EQ(provider->DefineRegister().ProviderClass, reg.ProviderClass);
}

TEST_F(KCCreatePZTest, TheConsoleListsKindsAndTheirTemplates) {
    std::vector<int32_t> asked;
    session.Service(VoucherServiceID).Answer<TPzTemplateJob>(ptmList, [&](TPzTemplateJob& job) {
        EXPECT_EQ(job.Data.Service, StockServiceID);
        EXPECT_EQ(job.Data.Value, -1);
        asked.push_back(job.Data.ObjectID);
        // Only 0x1151 gets templates, in the order 7 then 9. Other kinds are answered with none,
        // yet their questions are still recorded in asked.
        if (job.Data.ObjectID == 0x1151) {
            job.Add<TPzTemplate>().Data = {0x1151, 7, "代销入库凭证"};
            job.Add<TPzTemplate>().Data = {0x1151, 9, "代销冲销凭证"};
        }
    });
    TKCBaseSetupManager console;
    EXPECT_EQ(console.ConsoleFrameID, 0x11220067u);
    std::vector<TThingRecord> things;
    console.CreateThingList(things);
    ASSERT_FALSE(things.empty());
    EXPECT_EQ(things[0].Caption, "凭证模板");
    EXPECT_EQ(things[0].ManagerID, 2053);
    EXPECT_EQ(things[0].Level, 0);
    size_t node = 0;
    while (node < things.size() && things[node].BillType != 0x1151) ++node;
    // Guards the reads up to node + 2 and also catches a failed search: if 0x1151 is absent, node
    // equals things.size() and the comparison fails.
    ASSERT_LT(node + 2, things.size());
    EXPECT_EQ(things[node].Caption, "库存-销售代销入库单");
    EXPECT_EQ(things[node].Service, StockServiceID);
    EXPECT_EQ(things[node].TemplateID, -1);
    EXPECT_EQ(things[node].Level, 1);
    EXPECT_EQ(things[node].Runnable, 0);
    EXPECT_EQ(things[node].ManagerID, 2053);
    EXPECT_EQ(things[node].Register.ProviderClass, int32_t(TKcCreatePzDataProvider::K8ClassID));
    EXPECT_EQ(things[node + 1].Caption, "代销入库凭证");
    EXPECT_EQ(things[node + 1].TemplateID, 7);
    EXPECT_EQ(things[node + 1].Level, 2);
    EXPECT_EQ(things[node + 1].Runnable, 1);
    EXPECT_EQ(things[node + 2].TemplateID, 9);
    // One template question per kind, in kind order.
    TKcCreatePzDataProvider p(&session.Context());
    std::vector<int32_t> kinds = Kinds(p);
    // Comparing whole vectors checks count and order together, so a kind asked twice, skipped or
    // asked out of turn fails.
    EXPECT_EQ(asked, kinds);
}

TEST_F(KCCreatePZTest, AMergedCancelRemovesBillByBill) {
    std::vector<int> methods;
    int32_t next = 1;
    // The handler keeps references to methods and next, so both must outlive the JXC_UI_CreatePZ
    // call. The method is noted before the job is answered.
    session.Service(VoucherServiceID).AnswerAll<TCreatePzJob>([&](TCreatePzJob& job) {
        methods.push_back(job.Method());
        AnswerCreatePzJob(job, next);
    });
    JXC_UI_CreatePZ(nullptr, 0x1100, {{101, 5}}, true, false, "admin");
    // One bill, 101, is passed in, so exactly one cpmUnCreate is expected. A repeated call or a
    // job with another method would lengthen the vector and fail.
    EXPECT_EQ(methods, std::vector<int>{cpmUnCreate});
}

}  // namespace test_KCCreatePZ
