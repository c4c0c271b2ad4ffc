// The requisition screens: the requisition lines a stock-out line may draw
// from (preselection, excluded lines, the available quantity read without
// separators) and the requisitions to copy (lines per requisition, the copy
// data handed back, exit leaving the caller alone).

#include <gtest/gtest.h>

#include "K8JXC_Frame_SLDRef.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_SLDRef {

using namespace platform;
using namespace stock_client;
using namespace platform::stock_jobs;

class SLDRefTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    TFakeService& Stock() { return session.Service(StockServiceID); }
    TK8JXCKCBillHelper* Helper() {
        model_ = NewModel();
        helper_ = std::make_unique<TK8JXCKCBillHelper>(model_.get());
        return helper_.get();
    }
    std::unique_ptr<tradetest::TTestJXCModel> model_;
    std::unique_ptr<TK8JXCKCBillHelper> helper_;
};

TEST_F(SLDRefTest, RequisitionLineHandedBack) {
    std::vector<TK8JXCSLDataSelectCondi> asked;
    Stock().AnswerCall<TK8JXCSLDataSelectCondi>([&](TK8JXCSLDataSelectCondi& rec, TQELSimpleCallContext& call) {
        asked.push_back(rec);
        auto& rs = call.AddRecordSet();
        for (auto [name, type] : std::initializer_list<std::pair<const char*, TQELDataType>>{
                 {"RwID", dtInteger}, {"StdCode", dtString}, {"MNum", dtString}, {"Qty", dtFloat},
                 {"Unit", dtString}, {"PH", dtString}, {"Remark", dtString}})
            rs.AddField(name, type);
        if (rec.BillCode == "X") return;
        rs.AppendRow({Variant(71), Variant("SL001"), Variant(""), Variant(1234.5), Variant("个"), Variant(""), Variant("")});
        rs.AppendRow({Variant(72), Variant("SL002"), Variant("M"), Variant(3.0), Variant("个"), Variant(""), Variant("")});
    });
    TK8JXCSLDataInfo info;
    info.Sender = Helper();
    info.ExcludedIDs = {70};
    info.SLDBID = 72;
    info.ModelID = 0x1150;
    user.ExpectModalFrame(0x1212005a, [&](TQELClientBaseFrame& frame) {
        auto& f = dynamic_cast<TK8SLDSelectFrame&>(frame);
        EXPECT_EQ(f.Caption(), "申领项选择");
        EXPECT_EQ(f.gdvwData.Row(), 2);  // the line's own requisition line
        EXPECT_EQ(f.gdvwData.Cell(3, 1).Text, "1,234.50");
        f.edtBillNum.SetText("X");
        char enter = '\r';
        f.edtBillNum.OnKeyPress(f.edtBillNum, enter);
        f.actnSelect.Update();
        EXPECT_FALSE(f.actnSelect.Enabled());  // nothing found
        f.edtBillNum.SetText("");
        f.actnRefresh.Execute();
        f.gdvwData.FocusCell(1, 1);
        f.actnSelect.Execute();
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x1212005a, &info), 1);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].ExcludedIDs, std::vector<int32_t>{70});
    EXPECT_EQ(asked[0].LineID, 72);
    EXPECT_EQ(asked[1].BillCode, "X");
    EXPECT_EQ(info.SLDBID, 71);
    EXPECT_DOUBLE_EQ(info.Qty, 1234.5);
    user.Verify();
}

TEST_F(SLDRefTest, RequisitionCopyData) {
    std::vector<TK8SCRcrd_SLDRefQuery> asked;
    Stock().AnswerCall<TK8SCRcrd_SLDRefQuery>([&](TK8SCRcrd_SLDRefQuery& rec, TQELSimpleCallContext& call) {
        asked.push_back(rec);
        rec.Data = "DATA" + std::to_string(rec.SLDID == 0 ? 900 : rec.SLDID);
        auto& lines = call.AddRecordSet();
        lines.AddField("RwID", dtInteger);
        lines.AddField("WPCN", dtString);
        lines.AddField("rqrQty", dtFloat);
        lines.AppendRow({Variant(1), Variant(rec.SLDID == 901 ? "牛奶" : "大米"), Variant(5.0)});
        if (rec.SLDID != 0) return;
        auto& heads = call.AddRecordSet();
        heads.AddField("RwID", dtInteger);
        heads.AddField("StdCode", dtString);
        heads.AppendRow({Variant(900), Variant("SL900")});
        heads.AppendRow({Variant(901), Variant("SL901")});
    });
    TK8JXCSLDCopyInfo info;
    info.Sender = Helper();
    info.ModelID = 0x1150;
    user.ExpectModalFrame(0x1212005e, [&](TQELClientBaseFrame& frame) {
        auto& f = dynamic_cast<TK8SLDRefFrame&>(frame);
        EXPECT_EQ(f.Caption(), "拷贝申领单");
        EXPECT_EQ(f.gdvwSLDH.Cell(1, 2).Text, "SL901");
        EXPECT_EQ(f.gdvwSLDB.Cell(1, 1).Text, "大米");
        EXPECT_EQ(f.gdvwSLDB.Cell(2, 1).Text, "5.00");
        f.gdvwSLDH.FocusCell(1, 2);
        EXPECT_EQ(f.gdvwSLDB.Cell(1, 1).Text, "牛奶");
        f.actnSelect.Execute();
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x1212005e, &info), 1);
    EXPECT_EQ(info.Data, "DATA901");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].SLDID, 901);
    // Exit: the caller's copy data stays.
    user.ExpectModalFrame(0x1212005e, [&](TQELClientBaseFrame& frame) {
        dynamic_cast<TK8SLDRefFrame&>(frame).actnExit.Execute();
    });
    EXPECT_NE(GetFrameMgr().ShowModalFrame(nullptr, 0x1212005e, &info), 1);
    EXPECT_EQ(info.Data, "DATA901");
    user.Verify();
}

}  // namespace test_SLDRef
