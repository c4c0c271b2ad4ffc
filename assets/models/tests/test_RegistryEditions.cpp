// The models of the edition, procedure, configuration and organisation
// units against the registry's table, their units' registration, and the
// whole registry: every model number resolves to its class.

#include <gtest/gtest.h>

#include "AssetBillTestKit.h"
#include "K8_Util_ASSERTModel_AssertCFGBill.h"
#include "K8_Util_ASSERTModel_DNVBills.h"
#include "K8_Util_ASSERTModel_OrgUnit.h"
#include "K8_Util_ASSERTModel_XZSYBills.h"

namespace test_RegistryEditions {

using namespace assets_models;

namespace {

// Expected identity of one model class. Relation also chooses which checks run: a negative value
// means the model must refuse to name its own tables, and Master and Detail are then not compared.
// A zero Detail alone does not mean that, since the organisation model has its own master table,
// relation 0 and no detail.
struct TRegistryRow {
    const char* Class;
    int32_t Model;
    uint32_t ClassID;
    const char* Caption;
    uint32_t Master, Detail;
    int Relation;  // -1: tables from the bill format
};

// Class IDs cannot be computed from model numbers: 1871 has 0x12640039 but 1872 has 0x12640040,
// and 1876 and 1877 hold 4e and 4d in reverse order. Captions are compared exactly, including the
// plain hyphen in the 1869 row where the others use the full-width dash.
const TRegistryRow kRegistry[] = {
    {"TASSERTBsnsModel_ToMNG", 1856, 0x1264002c, "固定资产－资产非转经处理", 70693, 70694, 1},
    {"TASSERTBsnsModel_Dispose", 1857, 0x1264002d, "固定资产－资产处置", 70695, 70696, 1},
    {"TASSERTBsnsModel_ToUnMNG", 1858, 0x1264002e, "固定资产－资产经转非处理", 70697, 70698, 1},
    {"TASSERTBsnsModel_Used", 1859, 0x1264002f, "固定资产－资产领用处理", 70699, 70700, 1},
    {"TASSERTHandInIncomeModel", 1862, 0x12640032, "固定资产－资产收益上缴", 70703, 70704, 1},
    {"TASSERTBsnsModel_AssertCFG", 1863, 0x12640033, "固定资产管理－资产配置模型", 70705, 70706, 1},
    {"TASSERTBsnsModel_OrgUnit", 1866, 0x12640036, "固定资产管理－组织机构模型", 66087, 0, 0},
    {"TASSERTOrgCoverModel", 1869, 0x12640037, "固定资产-单位人员情况表模型", 0, 0, -1},
    {"TASSERTDNVUseModel", 1870, 0x12640038, "固定资产－岚衡署资产使用模型", 0, 0, -1},
    {"TASSERTDNVDisposeModel", 1871, 0x12640039, "固定资产－岚衡署资产处置模型", 0, 0, -1},
    {"TASSERTDNVIncomeMngModel", 1872, 0x12640040, "固定资产－岚衡署资产收益管理模型", 0, 0, -1},
    {"TASSERTDNVHandInIncomeModel", 1873, 0x1264004a, "固定资产－岚衡署资产收益上缴模型", 0, 0, -1},
    {"TASSERTPurDNVAuditModel", 1874, 0x1264004b, "固定资产－岚衡署资产审批模型", 0, 0, -1},
    {"TASSERTDNVUseAuditModel", 1876, 0x1264004e, "固定资产－岚衡署资产使用审批模型", 0, 0, -1},
    {"TASSERTDNVDipAuditModel", 1877, 0x1264004d, "固定资产－岚衡署资产处置审批模型", 0, 0, -1},
};

TEST(AssetRegistryEditions, EveryModelAnswersItsRow) {
    assets_jobs::testkit::TAssetFixture f;
    for (const TRegistryRow& row : kRegistry) {
        SCOPED_TRACE(row.Class);
        // A failed ASSERT leaves the whole test, so the rows after it stay unchecked. The steps
        // below need a class ID that resolves.
        ASSERT_EQ(platform::ResolveBillModelClass(row.Model, 0, 0), row.ClassID);
        platform::TBillFormat format;
        format.ModelClassID = row.ClassID;
        format.ModelID = row.Model;
        format.MasterTableID = tbl_GD_AssetIncome;
        // Only rows with relation -1 receive the format. The others get null and must know their
        // tables without it.
        auto m = platform::CreateBillModel(row.ClassID, nullptr, row.Relation < 0 ? &format : nullptr);
        // The raw pointer borrows from m, which owns the model until the end of this pass.
        auto* model = dynamic_cast<TASSERTBusinessModel*>(m.get());
        ASSERT_NE(model, nullptr);
        EXPECT_STREQ(model->ClassName(), row.Class);
        EXPECT_EQ(model->ModelId(), row.Model);
        EXPECT_EQ(model->DefineClassID(), row.ClassID);
        EXPECT_EQ(model->ModelDescription(), row.Caption);
        EXPECT_EQ(model->GetDefaultSvcID(), 0x12620010u);
        // Both sides come from the same model, so this proves that the two agree and not that the
        // resource has a particular number.
        EXPECT_EQ(model->DefineConfirmResID(), model->BillCfg().GetResID(5));
        // No row expects 1 as a table or -2 as a relation, so an output the model leaves unwritten
        // fails the comparison. This matters for the organisation model, whose detail and relation
        // must really be set to 0.
        uint32_t master = 1, detail = 1, assist = 1;
        int relation = -2;
        const bool own = model->DefDefTable(master, detail, assist);
        const bool ownRelation = model->DefDefTableRelation(relation);
        // Here the return values alone count. Both must be false even though the format names a
        // master table.
        if (row.Relation < 0) {
            EXPECT_FALSE(own);
            EXPECT_FALSE(ownRelation);
        } else {
            EXPECT_TRUE(own);
            EXPECT_EQ(master, row.Master);
            EXPECT_EQ(detail, row.Detail);
            EXPECT_EQ(relation, row.Relation);
        }
    }
    // The abstract classes answer the base's identity.
    EXPECT_EQ(TASSERTMNGModel::K8ClassID, 0x12640010u);
    // Zero is no model number in the table above, so these classes do not compete for a real one.
    EXPECT_EQ(TASSERTMNGModel::K8ModelID, 0);
    EXPECT_EQ(TASSERTDNVAuditModel::K8ModelID, 0);
}

// Each unit registers its models pair by pair in its order, once, and
// unregisters them in the same order.
TEST(AssetRegistryEditions, UnitsRegisterInTheirOrder) {
    // The unit is held by reference, so the test works on the registered unit itself and has to
    // leave it as it found it.
    struct Unit {
        TAssetModelUnit& unit;
        std::vector<std::string> models;
    };
    // The four lists together name the fifteen classes of kRegistry. The order inside each list is
    // part of the expectation, because the logs are compared entry by entry.
    Unit units[] = {
        {AssetXZSYBillsUnit(),
         {"TASSERTBsnsModel_ToMNG", "TASSERTBsnsModel_Dispose", "TASSERTBsnsModel_ToUnMNG", "TASSERTBsnsModel_Used",
          "TASSERTHandInIncomeModel", "TASSERTOrgCoverModel"}},
        {AssetDNVBillsUnit(),
         {"TASSERTDNVUseModel", "TASSERTDNVDisposeModel", "TASSERTDNVIncomeMngModel", "TASSERTDNVHandInIncomeModel",
          "TASSERTPurDNVAuditModel", "TASSERTDNVUseAuditModel", "TASSERTDNVDipAuditModel"}},
        {AssetCFGBillUnit(), {"TASSERTBsnsModel_AssertCFG"}},
        {AssetOrgUnitUnit(), {"TASSERTBsnsModel_OrgUnit"}},
    };
    for (Unit& u : units) {
        SCOPED_TRACE(u.unit.Name());
        // The unit must already be initialised exactly once. With a higher count, the single
        // Finalize below would not be the last one and would undo nothing.
        ASSERT_EQ(u.unit.Counter(), 1);
        std::vector<std::string> registered, undone;
        for (const std::string& c : u.models) {
            // Each class gives two entries on registering but one on undoing, so the first unit's
            // six classes make twelve and six.
            registered.push_back("ModelRegSelf(" + c + ", true)");
            registered.push_back("ModuleRegSelf(" + c + ")");
            undone.push_back("ModelRegSelf(" + c + ", false)");
        }
        EXPECT_EQ(u.unit.Log(), registered);
        // A nested pair raises the count from 1 to 2 and lowers it again, so neither call may
        // register or undo anything.
        u.unit.Initialize();
        u.unit.Finalize();
        EXPECT_EQ(u.unit.Log(), registered);
        // Clearing first leaves only the undo entries in the log for the next comparison.
        u.unit.ClearLog();
        u.unit.Finalize();
        EXPECT_EQ(u.unit.Log(), undone);
        u.unit.ClearLog();
        // Registers the models again for the other tests in the same process. The checks since the
        // count are EXPECT, so a failure there cannot skip this step.
        u.unit.Initialize();
        EXPECT_EQ(u.unit.Log(), registered);
    }
}

// The whole registry: every model number of the package resolves to its class.
TEST(AssetRegistryEditions, WholeRegistry) {
    // The loop walks this list and not the registry, so a newly added model is covered only once
    // its pair stands here. The class IDs have gaps, such as 0x12640022 between models 1817 and
    // 1818.
    const std::pair<int32_t, uint32_t> all[] = {
        {176, 0x12640011}, {177, 0x12640012}, {178, 0x12640013}, {179, 0x12640014}, {180, 0x12640015},
        {181, 0x12640016}, {1807, 0x12640017}, {1808, 0x12640018}, {1809, 0x12640019}, {1810, 0x1264001a},
        {1811, 0x1264001b}, {1812, 0x1264001c}, {1813, 0x1264001d}, {1814, 0x1264001e}, {1815, 0x1264001f},
        {1816, 0x12640020}, {1817, 0x12640021}, {1818, 0x12640023}, {1819, 0x12640024}, {1820, 0x12640025},
        {1824, 0x12640026}, {1825, 0x12640027}, {1852, 0x12640028}, {1853, 0x12640029}, {1854, 0x1264002a},
        {1855, 0x1264002b}, {1856, 0x1264002c}, {1857, 0x1264002d}, {1858, 0x1264002e}, {1859, 0x1264002f},
        {1860, 0x12640030}, {1861, 0x12640031}, {1862, 0x12640032}, {1863, 0x12640033}, {1864, 0x12640034},
        {1866, 0x12640036}, {1869, 0x12640037}, {1870, 0x12640038}, {1871, 0x12640039}, {1872, 0x12640040},
        {1873, 0x1264004a}, {1874, 0x1264004b}, {1875, 0x1264004c}, {1876, 0x1264004e}, {1877, 0x1264004d},
    };
    for (auto [model, classID] : all) {
        SCOPED_TRACE(model);
        // Find shows that the number has an entry, the next line what it leads to. Both are
        // EXPECT, so one bad pair does not hide the rest.
        EXPECT_TRUE(platform::BillModelRegistry().Find(model).has_value());
        EXPECT_EQ(platform::ResolveBillModelClass(model, 0, 0), classID);
    }
}

}  // namespace

}  // namespace test_RegistryEditions
