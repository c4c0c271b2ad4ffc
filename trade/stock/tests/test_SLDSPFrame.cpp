// The requisition approval screen: the list per level and department, the
// quantity modes and actions, what a posted approval sends, the removal of
// a posted bill, moving away from a modified bill and approving all.

#include <gtest/gtest.h>

#include "K8JXC_Frame_SLDSP.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_SLDSPFrame {

using namespace platform;
using namespace stock_client;
using namespace platform::stock_jobs;

// A line of the fake service: line, goods, requested, approved, price, opinion.
struct TLine {
    int32_t id;
    const char* wp;
    double rqr, qty, price;
    const char* opinion;
};
struct TBill {
    int32_t id;
    const char* code;
    std::vector<TLine> lines;
};

class SLDSPFrameTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    SLDSPFrameTest() {
        bills = {{501, "SL001", {{1, "大米", 10, 0, 2, ""}, {2, "牛奶", 4, 0, 3, ""}, {3, "面粉", 6, 0, 1.5, ""}}},
                 {502, "SL002", {{4, "盐", 2, 0, 1, ""}}},
                 {503, "SL003", {{5, "糖", 8, 0, 4, ""}}}};
        session.Service(StockServiceID)
            .AnswerCall<TK8SCRcrd_SLDSPQuery>([this](TK8SCRcrd_SLDSPQuery& q, TQELSimpleCallContext& call) {
                queries.push_back(q);
                auto lines = [&](const TBill* bill) {
                    auto& rs = call.AddRecordSet();
                    for (const char* f : {"RwID"}) rs.AddField(f, dtInteger);
                    for (const char* f : {"WPCN", "Unit", "BGWPDLCN", "Remark", "ApprvRmrk", "PH"})
                        rs.AddField(f, dtString);
                    for (const char* f : {"rqrQty", "Qty", "Price", "LeftMoney"}) rs.AddField(f, dtFloat);
                    if (!bill) return;
                    for (const auto& l : bill->lines)
                        rs.AppendRow({Variant(l.id), Variant(l.wp), Variant("个"), Variant("食品"), Variant(""),
                                      Variant(l.opinion), Variant(""), Variant(l.rqr), Variant(l.qty),
                                      Variant(l.price), Variant(1000.0)});
                };
                if (q.BillID != 0) {
                    for (const auto& b : bills)
                        if (b.id == q.BillID) lines(&b);
                    return;
                }
                q.DeptIDs = depts;
                q.DeptNames.clear();
                for (int32_t d : depts) q.DeptNames.push_back(d == 1 ? "办公室" : "财务科");
                lines(bills.empty() ? nullptr : &bills.front());
                auto& rs = call.AddRecordSet();
                rs.AddField("RwID", dtInteger);
                rs.AddField("BillTag", dtInteger);
                for (const char* f : {"StdCode", "BMCN", "StoreCN", "Remark", "ApprvRmrk"}) rs.AddField(f, dtString);
                rs.AddField("BillDate", dtFloat);
                rs.AddField("LeftMoney", dtFloat);
                for (const auto& b : bills)
                    rs.AppendRow({Variant(b.id), Variant(9), Variant(b.code), Variant("办公室"), Variant("主仓库"),
                                  Variant(""), Variant(""), Variant(double(EncodeDate(2026, 3, 2))),
                                  Variant(12345.5)});
            });
        session.Service(StockServiceID).AnswerCall<TK8SCRcrd_SLDAAP>([this](TK8SCRcrd_SLDAAP& rec) {
            posted.push_back(rec);
            std::erase_if(bills, [&](const TBill& b) { return b.id == rec.BillID; });
        });
    }
    ~SLDSPFrameTest() override { GetFrameMgr().CloseAll(); }
    TK8SLDSPFrame& Open(ClassID cls) {
        auto* frame = dynamic_cast<TK8SLDSPFrame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, cls));
        EXPECT_NE(frame, nullptr);
        return *frame;
    }
    std::vector<TBill> bills;
    std::vector<int32_t> depts{1};
    std::vector<TK8SCRcrd_SLDSPQuery> queries;
    std::vector<TK8SCRcrd_SLDAAP> posted;
};

TEST_F(SLDSPFrameTest, ListsTheBillsOfTheLevelWithTheFirstBillsLines) {
    auto& f = Open(0x1212005c);
    EXPECT_EQ(f.Caption(), "申领1级审批");
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].Level, 1);
    EXPECT_EQ(queries[0].BillID, 0);
    EXPECT_TRUE(queries[0].DeptIDs.empty());
    EXPECT_EQ(f.grdBills.RowCount(), 4);
    EXPECT_EQ(f.grdBills.Cells(sbcCode, 2), "SL002");
    EXPECT_EQ(f.grdBills.Cells(sbcDate, 1), "2026-03-02");
    EXPECT_EQ(f.grdBills.Cells(sbcLeftMoney, 1), "12,345.50");
    EXPECT_EQ(f.grdItems.RowCount(), 5);  // header, three lines, footer
    EXPECT_EQ(f.grdItems.Cells(sicRqrQty, 0), "申领数量");
    EXPECT_EQ(f.grdItems.Cells(sicRqrQty, 1), "10.000");
    EXPECT_EQ(f.CurrBillID(), 501);
    EXPECT_EQ(f.CurrLineID(), 1);
    EXPECT_EQ(f.lbWPRqrQty.Caption(), "大米\n申领数量:10.000 个");
    EXPECT_EQ(f.BillMode(), sldqmZeroQty);
    EXPECT_TRUE(f.actnBillPass.Enabled());
    EXPECT_FALSE(f.actnBillDeny.Enabled());
    EXPECT_TRUE(f.actnBillPost.Enabled());
    ASSERT_EQ(f.cbbxDepts.Count(), 2);
    EXPECT_EQ(f.cbbxDepts.Items(0).Text, "<全部>");
    EXPECT_EQ(f.cbbxDepts.Text(), "<全部>");
    // Level 2 says "预批".
    auto& g = Open(0x1212005d);
    EXPECT_EQ(g.Caption(), "申领2级审批");
    EXPECT_EQ(g.grdItems.Cells(sicRqrQty, 0), "预批数量");
    EXPECT_EQ(g.lbWPRqrQty.Caption(), "大米\n预批数量:10.000 个");
}

TEST_F(SLDSPFrameTest, DepartmentBoxQueriesOnlyForAnotherDepartment) {
    auto& f = Open(0x1212005c);
    ASSERT_EQ(queries.size(), 1u);
    f.cbbxDepts.UserSelect("办公室");
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[1].DeptIDs, std::vector<int32_t>{1});
    EXPECT_EQ(f.DeptKey(), 1);
    EXPECT_EQ(f.cbbxDepts.Text(), "办公室");
    // "<全部>" with one department is that department again: no query.
    f.cbbxDepts.UserSelect("<全部>");
    EXPECT_EQ(queries.size(), 2u);
    // With two departments "<全部>" asks for both.
    depts = {1, 2};
    f.actnQuery.Execute();
    ASSERT_EQ(queries.size(), 3u);
    EXPECT_EQ(f.cbbxDepts.Count(), 3);
    f.cbbxDepts.UserSelect("财务科");
    f.cbbxDepts.UserSelect("<全部>");
    ASSERT_EQ(queries.size(), 5u);
    EXPECT_EQ(queries[4].DeptIDs, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(f.DeptKey(), 0);
}

TEST_F(SLDSPFrameTest, BillWithEveryQuantityZeroSendsOnlyLinesWithOpinions) {
    auto& f = Open(0x1212005c);
    f.actnBillDeny.Update();
    f.actnBillPass.Execute();
    EXPECT_EQ(f.BillMode(), sldqmFullQty);
    f.actnBillDeny.Execute();
    EXPECT_EQ(f.BillMode(), sldqmZeroQty);
    EXPECT_EQ(f.grdItems.Cells(sicQty, 2), "0.00");
    EXPECT_EQ(f.grdItems.Cells(sicValue, 4), "0.00");
    f.grdItems.UserSelect("1,2");
    f.edtItemApprvMask.UserSetValue("库存\r\n充足");
    EXPECT_EQ(f.grdItems.Cells(sicOpinion, 2), "库存  充足");
    f.edtBillApprvMask.UserSetValue("暂缓");
    user.ExpectAsk("审批申领单:SL001\r\n审批结果: 不批准该申领单\r\n您确实要提交审批结果吗？", true);
    f.actnBillPost.Execute();
    ASSERT_EQ(posted.size(), 1u);
    const auto& p = posted[0];
    EXPECT_EQ(p.BillID, 501);
    EXPECT_EQ(p.Level, 1);
    EXPECT_EQ(p.NotApproved, 1);
    EXPECT_EQ(p.TopLevel, 0);
    EXPECT_EQ(p.BillOpinion, "暂缓");
    ASSERT_EQ(p.Items.size(), 1u);
    EXPECT_EQ(p.Items[0].LineID, 2);
    EXPECT_EQ(p.Items[0].Opinion, "库存  充足");
    EXPECT_DOUBLE_EQ(p.Items[0].Qty, 0);
    // The bill left the list; the next one is current.
    EXPECT_EQ(f.grdBills.RowCount(), 3);
    EXPECT_EQ(f.grdBills.Cells(sbcCode, 1), "SL002");
    EXPECT_EQ(f.CurrBillID(), 502);
    EXPECT_EQ(f.grdItems.Cells(sicWP, 1), "盐");
    user.Verify();
}

TEST_F(SLDSPFrameTest, BillApprovedInFullWithoutOpinionsSendsNoLines) {
    auto& f = Open(0x1212005d);
    f.actnBillPass.Execute();
    EXPECT_EQ(f.grdItems.Cells(sicQty, 1), "10.000");
    EXPECT_EQ(f.grdItems.Cells(sicValue, 1), "20.00");
    EXPECT_EQ(f.grdItems.Cells(sicValue, 4), "41.00");  // 20 + 12 + 9
    user.ExpectAsk("审批申领单:SL001\r\n审批结果: 全额批准该申领单\r\n您确实要提交审批结果吗？", true);
    f.actnBillPost.Execute();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].NotApproved, 0);
    EXPECT_EQ(posted[0].TopLevel, 1);
    EXPECT_TRUE(posted[0].Items.empty());
    user.Verify();
}

TEST_F(SLDSPFrameTest, LinesAboveTheRequestAreLoweredAndPartialLinesSent) {
    auto& f = Open(0x1212005c);
    // The editor keeps to the requested quantity.
    f.edtQty.UserSetValue("12");
    EXPECT_DOUBLE_EQ(f.edtQty.Value(), 10);
    EXPECT_EQ(f.grdItems.Cells(sicQty, 1), "10.00");
    EXPECT_EQ(f.ItemMode(), sldqmFullQty);
    // Text is refused and the line keeps its value.
    EXPECT_THROW(f.edtQty.UserSetValue("abc"), EQELException);
    EXPECT_EQ(f.grdItems.Cells(sicQty, 1), "10.00");
    // A cell above the request (written by other means) is lowered when posted.
    f.grdItems.SetCells(sicQty, 2, "9.000");
    f.grdItems.UserSelect("1,3");
    f.edtQty.UserSetValue("2.5");
    EXPECT_EQ(f.BillMode(), sldqmPartQty);
    EXPECT_EQ(f.grdItems.Cells(sicValue, 3), "3.75");
    user.ExpectAsk("审批申领单:SL001\r\n审批结果: 部分批准该申领单中申领项\r\n您确实要提交审批结果吗？", true);
    f.actnBillPost.Execute();
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(posted[0].Items.size(), 1u);  // line 1 and 2 in full, no opinion
    EXPECT_EQ(posted[0].Items[0].LineID, 3);
    EXPECT_DOUBLE_EQ(posted[0].Items[0].Qty, 2.5);
    EXPECT_EQ(posted[0].NotApproved, 0);
    user.Verify();
}

TEST_F(SLDSPFrameTest, LinePassAndDenyMoveToTheNextLine) {
    auto& f = Open(0x1212005c);
    f.actnItemPass.Execute();
    EXPECT_EQ(f.grdItems.Cells(sicQty, 1), "10.000");
    EXPECT_EQ(f.CurrLineID(), 2);  // moved on
    f.actnItemPass.Execute();
    f.actnItemPass.Execute();
    EXPECT_EQ(f.CurrLineID(), 1);  // after the last line: row 1
    EXPECT_EQ(f.BillMode(), sldqmFullQty);
    EXPECT_TRUE(f.actnItemDeny.Enabled());
    EXPECT_FALSE(f.actnItemPass.Enabled());
    f.ckbxMoveNext.UserClick();
    f.actnItemDeny.Execute();
    EXPECT_EQ(f.CurrLineID(), 1);
    EXPECT_EQ(f.ItemMode(), sldqmZeroQty);
    EXPECT_EQ(f.BillMode(), sldqmPartQty);
    EXPECT_DOUBLE_EQ(f.edtQty.Value(), 0);
}

TEST_F(SLDSPFrameTest, PostingTheOnlyBillLeavesOneEmptyRow) {
    bills.resize(1);
    auto& f = Open(0x1212005c);
    f.actnBillPass.Execute();
    user.ExpectAsk("审批申领单:SL001\r\n审批结果: 全额批准该申领单\r\n您确实要提交审批结果吗？", true);
    f.actnBillPost.Execute();
    EXPECT_EQ(f.grdBills.RowCount(), 2);
    EXPECT_EQ(f.grdBills.Cells(sbcCode, 1), "");
    EXPECT_EQ(f.grdItems.RowCount(), 2);
    EXPECT_EQ(f.CurrBillID(), 0);
    EXPECT_EQ(f.BillMode(), sldqmNone);
    EXPECT_FALSE(f.actnBillPost.Enabled());
    EXPECT_EQ(f.lbWPRqrQty.Caption(), "物品申领数量:");
    // Answered no: nothing posted.
    user.Verify();
}

TEST_F(SLDSPFrameTest, MovingAwayFromAModifiedBillAsks) {
    auto& f = Open(0x1212005c);
    const std::string question =
        "该申领单审批结构未提交\r\n审批申领单:SL001\r\n审批结果: 全额批准该申领单\r\n是否提交？";
    f.actnBillPass.Execute();
    user.ExpectQuery(question, mrCancel);
    f.grdBills.UserSelect("1,3");
    EXPECT_EQ(f.CurrBillID(), 501);
    EXPECT_EQ(f.grdBills.Row(), 1);
    // Yes posts the bill; the selection goes to the chosen bill (one up).
    user.ExpectQuery(question, mrYes);
    f.grdBills.UserSelect("1,3");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].BillID, 501);
    EXPECT_EQ(f.grdBills.Row(), 2);
    EXPECT_EQ(f.CurrBillID(), 503);
    // No drops the edits and moves.
    f.actnBillPass.Execute();
    user.ExpectQuery("该申领单审批结构未提交\r\n审批申领单:SL003\r\n审批结果: 全额批准该申领单\r\n是否提交？", mrNo);
    f.grdBills.UserSelect("1,1");
    EXPECT_EQ(f.CurrBillID(), 502);
    EXPECT_FALSE(f.Modified());
    EXPECT_EQ(posted.size(), 1u);
    user.Verify();
}

TEST_F(SLDSPFrameTest, ApprovingAllRunsTheApprovalProcessorAndListsAgain) {
    std::vector<TK8JXCBMSLDPostInfo> sent;
    session.Service(StockServiceID).AnswerCall<TK8JXCBMSLDPostInfo>([&](TK8JXCBMSLDPostInfo& rec) {
        sent.push_back(rec);
        rec.Msg = "SL002 超出剩余预算";
        rec.Bills = {{502, 9}};
        bills.erase(bills.begin());
        bills.pop_back();
    });
    auto& f = Open(0x1212005d);
    user.ExpectAsk("您确定审批通过以下全部申领单，并提交审批结果吗？", false);
    f.actnPostAll.Execute();
    EXPECT_TRUE(sent.empty());
    user.ExpectAsk("您确定审批通过以下全部申领单，并提交审批结果吗？", true);
    try {
        f.actnPostAll.Execute();
        ADD_FAILURE();
    } catch (const EQELException& e) {
        EXPECT_EQ(std::string(e.what()), "SL002 超出剩余预算");
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Operation, 5);
    EXPECT_EQ(sent[0].Level, 2);
    EXPECT_EQ(sent[0].Bills, (trade_common_jobs::TBillIDPairDArray{{501, 9}, {502, 9}, {503, 9}}));
    // Listed again before the message.
    EXPECT_EQ(f.grdBills.RowCount(), 2);
    EXPECT_EQ(f.grdBills.Cells(sbcCode, 1), "SL002");
    user.Verify();
}

}  // namespace test_SLDSPFrame
