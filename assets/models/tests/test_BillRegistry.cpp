// The identity of every model of the card and bill unit against the
// registry's table, and the unit's registration: once per load, undone in
// registration order.

#include <gtest/gtest.h>

#include <algorithm>

#include "AssetBillTestKit.h"
#include "K8_ASSET_ModelUnit.h"
#include "platform/scriptpack/objectwrapper.h"

namespace test_BillRegistry {

using namespace assets_models;

namespace {

// Relation also steers the test. A negative value means the model is created with a bill format
// and must report no tables of its own, so Master and Detail of such a row are never compared.
struct TRegistryRow {
    const char* Class;
    int32_t Model;
    uint32_t ClassID;
    // Signed, so that the sentinel stays below zero and the test for >= 0 can tell it from a
    // resource ID.
    int64_t ConfirmRes;  // -1: from the bill configuration
    const char* Caption;
    // In the rows below, a Detail of 0 goes with Relation 0 and a non-zero Detail with Relation 1.
    uint32_t Master, Detail;
    int Relation;  // -1: tables from the bill format
};

// Model numbers and class IDs both have gaps, and not at the same places: 1817 to 1818 is one
// step, but 0x12640021 to 0x12640023 is two. Neither can be computed from the other. Table pairs
// are no key either, as several models share 70666 and 70667.
const TRegistryRow kRegistry[] = {
    {"TASSERTBsnsModel_Card", 176, 0x12640011, 8725, "固定资产管理－卡片业务模型", 70662, 70663, 1},
    {"TASSERTBsnsModel_CHG", 177, 0x12640012, 8741, "固定资产管理－变动业务模型", 70664, 70665, 1},
    {"TASSERTBsnsModel_DEC", 178, 0x12640013, 8757, "固定资产管理－减少业务模型", 70666, 70667, 1},
    {"TASSERTBsnsModel_DPRCT", 179, 0x12640014, 8773, "固定资产管理－折旧业务模型", 70668, 70669, 1},
    {"TASSERTBsnsModel_SPLIT", 180, 0x12640015, 8789, "固定资产管理－拆分业务模型", 70670, 70671, 1},
    {"TASSERTBsnsModel_LOAD", 181, 0x12640016, 8805, "固定资产管理－工作量业务模型", 70672, 70673, 1},
    {"TASSERTBsnsModel_CHGDvc", 1807, 0x12640017, 8817, "固定资产管理－设备更换模型", 70676, 70677, 1},
    {"TASSERTBsnsModel_Check", 1808, 0x12640018, 8819, "固定资产管理－盘点模型", 70678, 70679, 1},
    {"TASSERTBsnsModel_CheckIn", 1809, 0x12640019, 8821, "固定资产管理－盘盈模型", 70680, 70681, 1},
    {"TASSERTBsnsModel_CheckOut", 1810, 0x1264001a, 8823, "固定资产管理－盘亏模型", 70682, 70683, 1},
    {"TASSERTBsnsModel_Assign", 1811, 0x1264001b, 8825, "固定资产管理－调拨模型", 70666, 70667, 1},
    {"TASSERTBsnsModel_ZGCHG", 1812, 0x1264001c, 8833, "固定资产管理－暂估调整模型", 70664, 70665, 1},
    {"TASSERTBsnsModel_Scrap", 1813, 0x1264001d, 8835, "固定资产管理－报废模型", 70666, 70667, 1},
    {"TASSERTBsnsModel_Attom", 1814, 0x1264001e, 8837, "固定资产管理－转让模型", 70666, 70667, 1},
    {"TASSERTBsnsModel_DelValue", 1815, 0x1264001f, 8839, "固定资产管理－计提减值准备模型", 70664, 70665, 1},
    {"TASSERTBsnsModel_Audit", 1816, 0x12640020, 8841, "固定资产管理－评估模型", 70664, 70665, 1},
    {"TASSERTBsnsModel_WX", 1817, 0x12640021, 8850, "固定资产管理－资产维修模型", 70684, 0, 0},
    {"TASSERTBsnsModel_FZJCZ", 1818, 0x12640023, 8852, "固定资产管理－资产出租", 70685, 0, 0},
    {"TASSERTBsnsModel_FZJJC", 1819, 0x12640024, 8854, "固定资产管理－资产借出", 70685, 0, 0},
    {"TASSERTBsnsModel_FZJTZ", 1820, 0x12640025, 8856, "固定资产管理－资产投资", 70685, 0, 0},
    {"TASSERTBsnsModel_MultiCHG", 1824, 0x12640026, 8743, "固定资产管理－批量变动模型", 70686, 70687, 1},
    {"TASSERTBsnsModel_CZSB", 1825, 0x12640027, 8857, "固定资产管理－资产处置申报", 70688, 70689, 1},
    {"TASSERTBsnsModel_ContractForLend", 1852, 0x12640028, 8806, "固定资产管理－资产出租出借合同", 70685, 70690, 1},
    {"TASSERTBsnsModel_FZJSB", 1853, 0x12640029, 8809, "固定资产管理－非转经申报模型", 70688, 70689, 1},
    {"TASSERTBsnsModel_FZJExecute", 1854, 0x1264002a, 8807, "固定资产管理－非转经执行模型", 70691, 70692, 1},
    {"TASSERTBsnsModel_CZExecute", 1855, 0x1264002b, 8808, "固定资产管理－资产处置执行模型", 70666, 70667, 1},
    {"TASSERTBsnsModel_FZJIncome", 1860, 0x12640030, -1, "固定资产管理－使用收益模型", 70701, 0, 0},
    {"TASSERTBsnsModel_DisposeIncome", 1861, 0x12640031, -1, "固定资产管理－处置收益模型", 70701, 0, 0},
    {"TASSERTBsnsModel_Base", 1864, 0x12640034, -1, "固定资产基本功能模型", 0, 0, -1},
    {"TASSERTOtherCardModel", 1875, 0x1264004c, -1, "固定资产管理－其它类型资产卡片模型", 0, 0, -1},
};

TEST(AssetBillRegistry, EveryModelAnswersItsRow) {
    assets_jobs::testkit::TAssetFixture f;
    for (const TRegistryRow& row : kRegistry) {
        SCOPED_TRACE(row.Class);
        // A failed ASSERT ends the whole test, leaving later rows unchecked, while a failed EXPECT
        // lets the loop go on.
        ASSERT_EQ(platform::ResolveBillModelClass(row.Model, 0, 0), row.ClassID);
        platform::TBillFormat format;
        format.ModelClassID = row.ClassID;
        format.ModelID = row.Model;
        format.MasterTableID = tbl_GD_AssetIncome;
        // Only the two rows with Relation -1 receive the format. It is declared before the model
        // and so outlives it within each pass.
        auto m = platform::CreateBillModel(row.ClassID, nullptr, row.Relation < 0 ? &format : nullptr);
        // The cast gives null both for a missing model and for one of another base class; m keeps
        // the ownership.
        auto* model = dynamic_cast<TASSERTBusinessModel*>(m.get());
        ASSERT_NE(model, nullptr);
        EXPECT_STREQ(model->ClassName(), row.Class);
        EXPECT_EQ(model->ModelId(), row.Model);
        EXPECT_EQ(model->DefineClassID(), row.ClassID);
        EXPECT_EQ(model->ModelDescription(), row.Caption);
        EXPECT_EQ(model->GetDefaultSvcID(), 0x12620010u);
        // The last four rows hold -1 and are compared with entry 5 of the model's own
        // configuration instead of a fixed number.
        if (row.ConfirmRes >= 0) EXPECT_EQ(model->DefineConfirmResID(), row.ConfirmRes);
        else EXPECT_EQ(model->DefineConfirmResID(), model->BillCfg().GetResID(5));
        // No row expects 1 as a table or -2 as a relation, so a method that returns true without
        // writing master, detail or relation is caught.
        uint32_t master = 1, detail = 1, assist = 1;
        int relation = -2;
        const bool own = model->DefDefTable(master, detail, assist);
        const bool ownRelation = model->DefDefTableRelation(relation);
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
    auto batch = platform::CreateBillModel(0x12640026);
    EXPECT_EQ(batch->GetHelpContext(), 9020300);
}

// The unit registers once however often it initialises, and unregisters its
// models in the order of registration (the wrapper right after its model)
// when the last finalization leaves it.
TEST(AssetBillRegistry, UnitRegistersOnceAndUnregistersInOrder) {
    // The unit is shared by the tests of this program. The calls below rely on exactly one open
    // initialization at the start.
    TAssetModelUnit& unit = AssetBillsUnit();
    ASSERT_EQ(unit.Counter(), 1);
    // A copy, so it survives ClearLog below and the iterators into it stay valid.
    const std::vector<std::string> registered = unit.Log();
    // 61 entries: six models, then their six modules as a block, 16 model and module pairs, one
    // wrapper, and eight more pairs.
    ASSERT_EQ(registered.size(), 6u + 6u + 2u * 16u + 1u + 2u * 8u);
    EXPECT_EQ(registered[0], "ModelRegSelf(TASSERTBsnsModel_Card, true)");
    EXPECT_EQ(registered[5], "ModelRegSelf(TASSERTBsnsModel_LOAD, true)");
    EXPECT_EQ(registered[6], "ModuleRegSelf(TASSERTBsnsModel_Card)");
    EXPECT_EQ(registered[12], "ModelRegSelf(TASSERTBsnsModel_CHGDvc, true)");
    EXPECT_EQ(registered[13], "ModuleRegSelf(TASSERTBsnsModel_CHGDvc)");
    // Expected at index 12 + 32 = 44. The module entry of its model stands directly before it, so
    // the model entry is two back.
    const auto wrapper = std::find(registered.begin(), registered.end(),
                                   "RegisterObjectWrapper(TK8ASSERT_CZSBObjWrapper)");
    ASSERT_NE(wrapper, registered.end());
    EXPECT_EQ(*(wrapper - 2), "ModelRegSelf(TASSERTBsnsModel_CZSB, true)");
    EXPECT_EQ(*(wrapper + 1), "ModelRegSelf(TASSERTBsnsModel_ContractForLend, true)");
    EXPECT_EQ(registered.back(), "ModuleRegSelf(TASSERTOtherCardModel)");

    // The counter goes from 1 to 2 and back to 1, so neither call may add to the log.
    unit.Initialize();
    unit.Finalize();
    EXPECT_EQ(unit.Log(), registered);
    EXPECT_TRUE(platform::BillModelRegistry().Find(177).has_value());

    unit.ClearLog();
    // This call takes the counter from 1 to 0 and so triggers the removal.
    unit.Finalize();
    const std::vector<std::string> undone = unit.Log();
    // 31 entries, one for each of the 30 models and one for the wrapper; modules leave no entry of
    // their own here.
    ASSERT_EQ(undone.size(), 6u + 16u + 1u + 8u);
    EXPECT_EQ(undone[0], "ModelRegSelf(TASSERTBsnsModel_Card, false)");
    EXPECT_EQ(undone[5], "ModelRegSelf(TASSERTBsnsModel_LOAD, false)");
    EXPECT_EQ(undone[6], "ModelRegSelf(TASSERTBsnsModel_CHGDvc, false)");
    const auto czsb = std::find(undone.begin(), undone.end(), "ModelRegSelf(TASSERTBsnsModel_CZSB, false)");
    ASSERT_NE(czsb, undone.end());
    EXPECT_EQ(*(czsb + 1), "UnRegisterObjectWrapper(TK8ASSERT_CZSBObjWrapper)");
    EXPECT_EQ(undone.back(), "ModelRegSelf(TASSERTOtherCardModel, false)");
    // 177 comes from the first block and 1875 was registered last, so both ends of the list are
    // probed.
    EXPECT_FALSE(platform::BillModelRegistry().Find(177).has_value());
    EXPECT_FALSE(platform::BillModelRegistry().Find(1875).has_value());
    // A further finalization does nothing; the next load registers again.
    unit.Finalize();
    EXPECT_EQ(unit.Log().size(), undone.size());
    // Brings the counter back to 1 and refills the registry, which tests running afterwards in the
    // same process depend on.
    unit.Initialize();
    EXPECT_TRUE(platform::BillModelRegistry().Find(177).has_value());
    EXPECT_EQ(platform::ResolveBillModelClass(1855, 0, 0), 0x1264002bu);
}

}  // namespace

}  // namespace test_BillRegistry
