// The line selection dialogs of return bills: the line's current choice
// preselected, the other lines' choices sent as excluded, Enter asking
// again for the bill number typed, the chosen line handed back with
// numbers read without separators and empty dates as 0; an empty answer
// or "退出(&X)" leaves the caller's record alone.

#include <gtest/gtest.h>

#include "K8JXC_Frame_KCLineSelect.h"
#include "K8_BillModel_JXC_KC.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_LineSelect {

using namespace platform;
using namespace stock_client;
using namespace platform::stock_jobs;

// Answers a line query: two lines, the second without batch link or dates;
// none for the bill number "X".
template <class Condi>
void AnswerLines(TFakeService& service, std::vector<Condi>& asked, bool withLink = true) {
    service.AnswerCall<Condi>([&asked, withLink](Condi& rec, TQELSimpleCallContext& call) {
        asked.push_back(rec);
        auto& rs = call.AddRecordSet();
        std::vector<std::pair<const char*, TQELDataType>> fields = {
            {"BillID", dtInteger}, {"RwID", dtInteger}, {"StdCode", dtString}, {"PH", dtString}, {"PD", dtFloat},
            {"ED", dtFloat},       {"Unit", dtString},  {"Price", dtFloat},    {"Qty", dtFloat},  {"Remark", dtString}};
        if (withLink) fields.insert(fields.begin() + 2, {"SynRKDBID", dtInteger});
        for (auto [name, type] : fields) rs.AddField(name, type);
        if (rec.BillCode == "X") return;
        auto row = [&](int bill, int line, int link, const char* code, const char* ph, double pd, double price,
                       double qty) {
            std::vector<Variant> v = {Variant(bill), Variant(line), Variant(code), Variant(ph), Variant(pd),
                                      Variant(0.0),  Variant("个"), Variant(price), Variant(qty), Variant("")};
            if (withLink) v.insert(v.begin() + 2, Variant(link));
            rs.AppendRow(v);
        };
        row(11, 301, 41, "RK001", "P1", double(EncodeDate(2026, 3, 1)), 1234.5, 2500);
        row(12, 302, 0, "RK002", "", 0, 3, 4);
    });
}

class LineSelectTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    TFakeService& Stock() { return session.Service(StockServiceID); }
    TK8JXCKCBillHelper* Helper() {
        if (!model_) model_ = NewModel();
        helper_ = std::make_unique<TK8JXCKCBillHelper>(model_.get());
        return helper_.get();
    }
    std::unique_ptr<tradetest::TTestJXCModel> model_;
    std::unique_ptr<TK8JXCKCBillHelper> helper_;
};

TEST_F(LineSelectTest, StockInLinesHandedBack) {
    std::vector<TK8JXCRKDataSelectCondi> asked;
    AnswerLines(Stock(), asked);
    TK8JXCRKDDataInfo info;
    info.Sender = Helper();
    info.ExcludedIDs = {305, 306};
    info.GYSID = 7;
    info.StoreID = 1;
    info.RKDBID = 302;
    info.WPID = 10;
    info.PH = "P0";
    user.ExpectModalFrame(cls_RKDSelectFrame, [&](TQELClientBaseFrame& frame) {
        auto& f = dynamic_cast<TK8RKDSelectFrame&>(frame);
        EXPECT_EQ(f.Caption(), "入库单选择");
        EXPECT_EQ(f.gdvwData.Cell(1, 0).Text, "入库单号");
        ASSERT_EQ(f.gdvwData.RowCount(), 3);
        EXPECT_EQ(f.gdvwData.Row(), 2);  // the line's own choice
        EXPECT_EQ(f.gdvwData.Cell(3, 1).Text, "2,500.00");
        EXPECT_EQ(f.gdvwData.Cell(6, 2).Text, "");
        // Enter asks again for the number typed: nothing found.
        f.edtBillNum.SetText("X");
        char enter = '\r';
        f.edtBillNum.OnKeyPress(f.edtBillNum, enter);
        EXPECT_EQ(enter, 0);
        EXPECT_EQ(f.gdvwData.RowCount(), 2);
        f.actnSelect.Update();
        EXPECT_FALSE(f.actnSelect.Enabled());
        f.actnSelect.Execute();  // nothing to hand back: the dialog stays
        f.edtBillNum.SetText("");
        f.actnRefresh.Execute();
        EXPECT_TRUE(f.gdvwData.FocusCell(1, 1));
        f.actnSelect.Execute();
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, cls_RKDSelectFrame, &info), 1);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].ExcludedIDs, (std::vector<int32_t>{305, 306}));
    EXPECT_EQ(asked[0].LineID, 302);
    EXPECT_EQ(asked[0].GYSID, 7);
    EXPECT_EQ(asked[0].PH, "P0");
    EXPECT_EQ(asked[1].BillCode, "X");
    EXPECT_EQ(info.RKDBID, 301);
    EXPECT_EQ(info.PCID, 41);
    EXPECT_DOUBLE_EQ(info.Price, 1234.5);
    EXPECT_DOUBLE_EQ(info.Qty, 2500);
    EXPECT_EQ(info.PH, "P1");
    EXPECT_DOUBLE_EQ(info.SCRQ, EncodeDate(2026, 3, 1));
    EXPECT_DOUBLE_EQ(info.SXRQ, 0);
    user.Verify();
}

TEST_F(LineSelectTest, StockOutLinesWithoutLinkAndExit) {
    std::vector<TK8JXCCKDataSelectCondi> asked;
    AnswerLines(Stock(), asked, false);
    TK8JXCCKDDataInfo info;
    info.Sender = Helper();
    info.BMID = 3;
    info.ModelID = 0x1110;
    user.ExpectModalFrame(cls_CKDSelectFrame, [&](TQELClientBaseFrame& frame) {
        auto& f = dynamic_cast<TK8CKDSelectFrame&>(frame);
        EXPECT_EQ(f.Caption(), "出库单选择");
        EXPECT_EQ(f.gdvwData.Row(), 1);
        TK8JXCCKDData seen;
        ASSERT_TRUE(f.GetCKDataInfo(2, seen));
        EXPECT_EQ(seen.PCID, 0);  // no batch link in the answer
        EXPECT_DOUBLE_EQ(seen.SCRQ, 0);
        EXPECT_FALSE(f.GetCKDataInfo(0, seen));
        f.actnExit.Execute();
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, cls_CKDSelectFrame, &info), 2);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].BMID, 3);
    EXPECT_EQ(asked[0].ModelID, 0x1110);
    EXPECT_EQ(info.CKDBID, 0);  // untouched
    // Opened by anything but a line helper: nothing asked, nothing to choose.
    TK8JXCCKDDataInfo stranger;
    user.ExpectModalFrame(cls_CKDSelectFrame, [&](TQELClientBaseFrame& frame) {
        auto& f = dynamic_cast<TK8CKDSelectFrame&>(frame);
        f.actnRefresh.Update();
        EXPECT_FALSE(f.actnRefresh.Enabled());
        f.CloseParentForm();
    });
    GetFrameMgr().ShowModalFrame(nullptr, cls_CKDSelectFrame, &stranger);
    EXPECT_EQ(asked.size(), 1u);
    user.Verify();
}

}  // namespace test_LineSelect
