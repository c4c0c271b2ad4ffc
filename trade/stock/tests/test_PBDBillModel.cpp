// Semi-finished product ratios: required fields in order, semi-finished
// stores only, a repeated raw material stopped, and no append action.

#include <gtest/gtest.h>

#include "K8_BillModel_JXC_PBD.h"
#include "platform/billdesign/billdata.h"
#include "platform/data/platformtables.h"
#include "tradefixture.h"

namespace test_PBDBillModel {

using namespace platform;
using namespace stock_client;
using namespace platform::stock_jobs;

// Enters ratio bills the way a user would and checks where SaveBill stops. The constructor saves
// the bill format that ties the head table to the line table and seeds four stores; NewBill opens
// a bill on that format, and AddLine appends lines to it. Messages must be announced to the user
// fixture before the call that raises them, and Verify checks them at the end.
class PBDBillModelTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    PBDBillModelTest() {
        fmt.StdCode = "PB";
        fmt.BillName = "半成品配比单";
        fmt.ModelID = 0x1153;
        fmt.MasterTableID = tbl_JXC_PBDH;
        fmt.DetialTableID = tbl_JXC_PBDB;
        fmt.TableRelation = 1;
        SaveBillFormat(fmt);
        // Only stores 2 and 4 have StoreKind 2, the kind the store lookup is expected to keep.
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, StoreKind) values "
                    "(1, '01', '主仓库', 1, 0), (2, '02', '半成品库', 1, 2), (3, '03', '分仓库', 1, 1), "
                    "(4, '04', '半成品二库', 1, 2)");
        session.Context().ResetBaseData(tbl_Store);
    }
    std::unique_ptr<TK8JXCPBDModel> NewBill() {
        auto m = std::make_unique<TK8JXCPBDModel>();
        m->Initialize(nullptr, &fmt);
        EXPECT_TRUE(m->AddBill());
        auto& h = m->GetMasterCtrlColumnSets();
        h.FieldByColumnID(6).SetAsString("PB001");
        return m;
    }
    // A line with raw material, yield rate and ratio amount (0: left empty).
    static void AddLine(TK8JXCPBDModel& m, int32_t wp, double ccl, double pbe) {
        // A fatal assertion leaves only this helper, not the test that called it. It also needs a
        // void function, which is why NewBill uses EXPECT_TRUE instead.
        ASSERT_TRUE(m.InsertItem(0, -1, 1));
        auto& d = m.GetDetailCtrlColumnSets();
        if (wp) {
            d.FieldByColumnID(pbdbWP).SetAsInteger(wp);
            // The name sits two columns after the goods id and is set by hand. Any goods but 10
            // gets 牛奶, so a test that adds goods 12 has to correct the name itself.
            d.FieldByColumnID(int16_t(pbdbWP + 2)).SetAsString(wp == 10 ? "大米" : "牛奶");
        }
        // A 0 is not written at all, so the field stays empty and the required check can catch it.
        if (ccl) d.FieldByColumnID(pbdbCCL).SetAsFloat(ccl);
        if (pbe) d.FieldByColumnID(pbdbPBE).SetAsFloat(pbe);
    }
    TBillFormat fmt;
};

TEST_F(PBDBillModelTest, RequiredFieldsStopTheSaveInOrder) {
    auto m = NewBill();
    user.ExpectHint("半成品仓库字段不可为空！");
    EXPECT_FALSE(m->SaveBill());
    auto& h = m->GetMasterCtrlColumnSets();
    h.FindColumnSet(pbdhStore)->SetValue(Variant(2));
    user.ExpectHint("半成品名称字段不可为空！");
    EXPECT_FALSE(m->SaveBill());
    h.FindColumnSet(pbdhProduct)->SetValue(Variant(11));
    h.FieldByColumnID(int16_t(pbdhProduct + 2)).SetAsString("牛奶");
    user.ExpectWarning("半成品配比单表体不能为空！");
    EXPECT_FALSE(m->SaveBill());
    AddLine(*m, 10, 0.9, 5);
    AddLine(*m, 11, 0, 3);
    AddLine(*m, 12, 0.5, 1);
    // Moves off the last line to the first, so that index 1 below can only come from the save
    // stopping at the failing line.
    m->GetDetailCtrlColumnSets().LocateIndex(0);
    user.ExpectHint("出成率字段不可为空！");
    EXPECT_FALSE(m->SaveBill());
    EXPECT_EQ(m->GetDetailCtrlColumnSets().CurrentIndex(), 1);  // the failing line
    // Writes to the line the failed save left current, index 1, which is the one without a yield
    // rate.
    m->GetDetailCtrlColumnSets().FieldByColumnID(pbdbCCL).SetAsFloat(0.8);
    m->GetDetailCtrlColumnSets().LocateIndex(2);
    m->GetDetailCtrlColumnSets().FieldByColumnID(int16_t(pbdbWP + 2)).SetAsString("面粉");
    EXPECT_TRUE(m->SaveBill());
    EXPECT_EQ(db->QueryValue("select count(*) from jxc_pbdb").AsInt64(), 3);
    user.Verify();
}

TEST_F(PBDBillModelTest, RepeatedRawMaterialIsStopped) {
    auto m = NewBill();
    auto& h = m->GetMasterCtrlColumnSets();
    h.FindColumnSet(pbdhStore)->SetValue(Variant(2));
    h.FindColumnSet(pbdhProduct)->SetValue(Variant(11));
    h.FieldByColumnID(int16_t(pbdhProduct + 2)).SetAsString("牛奶");
    AddLine(*m, 10, 0.9, 5);
    AddLine(*m, 10, 0.8, 2);
    user.ExpectWarn("第2行物品\"0101 大米\",在第1行已存在！\r\n是否忽略该警告？", false);
    EXPECT_FALSE(m->SaveBill());
    EXPECT_EQ(m->GetDetailCtrlColumnSets().CurrentIndex(), 1);
    user.Verify();
}

TEST_F(PBDBillModelTest, StoreLookupOffersSemiFinishedStoresOnly) {
    auto m = NewBill();
    auto& sets = m->GetMasterCtrlColumnSets();
    auto& provider = session.Context().GetBaseDataProvider(tbl_Store);
    std::vector<TK8CacheItem*> rows;
    for (int id = 1; id <= 4; ++id)
        if (auto* r = provider.FindByRwID(id)) rows.push_back(r);
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> seen;
    // The callback receives the rows left after the model's filter. It returns an empty list, so
    // nothing is chosen and the head stays as it was.
    sets.QueryRefData(*sets.FindColumnSet(int16_t(pbdhStore + 1)), rows, [&](const std::vector<TK8CacheItem*>& kept) {
        for (auto* r : kept) seen.push_back(r->FieldByColumnID(6).AsString());
        return std::vector<TK8CacheItem*>{};
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"02", "04"}));
}

TEST_F(PBDBillModelTest, ActionsOfferNoAppendAndNoCompletion) {
    auto m = NewBill();
    EXPECT_EQ(m->FindAction(baAddRow), nullptr);
    EXPECT_EQ(m->FindAction(baAudit), nullptr);
    // Stops the test here if the action is missing, because the next line dereferences it.
    ASSERT_NE(m->FindAction(baInsertRow), nullptr);
    EXPECT_EQ(m->FindAction(baInsertRow)->Caption, "插行");
    ASSERT_NE(m->FindAction(baDeleteRow), nullptr);
    EXPECT_EQ(m->FindAction(baSave)->Caption, "保存");
    EXPECT_EQ(m->ModelId(), 0x1153);
    // The description is the prefix 库存- followed by the bill name from the format.
    EXPECT_EQ(m->ModelDescription(), "库存-半成品配比单");
}

}  // namespace test_PBDBillModel
