// Batch processors: the right checked before the work, the supported
// indexes, and the view of the processable bills.

#include <gtest/gtest.h>

#include "K8JXC_Util_BillProcess.h"
#include "tradefixture.h"

namespace test_BillProcess {

using namespace platform;
using namespace trade_common_client;

// A processor of audits under right 4711 that leaves bill 13 unprocessed.
class TAuditProcessor : public TK8JXCBillProcessor {
public:
    int64_t Resource = 4711;
    int Calls = 0;
    int32_t ModelID = 0;
    int64_t GetResourceID() override { return Resource; }
    // Two indexes are accepted so that the tests can try one that is taken (piCreatePZ) and one
    // that is refused (piUnCreatePZ).
    bool SupportsProcess(int32_t index) override { return index == piAudit || index == piCreatePZ; }
    void SetProcessIndex(int32_t index) override { SetSupportedProcessIndex(index); }
    void DoSetModelID(int32_t modelID) override { ModelID = modelID; }

protected:
    void DoProcess(TBillIDPairDArray& bills, std::string& msg, const std::string&) override {
        // Counted before anything else, so a count of 0 proves that the right check stopped the
        // run before the work.
        ++Calls;
        // The list goes both ways: processed bills are erased and what remains counts as
        // unprocessed, so {11, 12, 13} comes back as {13}.
        std::erase_if(bills, [](const TBillIDPair& p) { return p.BillID != 13; });
        if (!bills.empty()) msg = "13号单据未审核";
    }
};

class BillProcessTest : public ::testing::Test, public tradetest::TradeFixture {};

TEST_F(BillProcessTest, TheRightIsCheckedBeforeTheWork) {
    struct Case {
        int64_t resource;
        bool denied;
        int calls;
        size_t left;
        const char* msg;
    };
    // A resource of 0 is refused although right 4711 is allowed, a denied right is refused too,
    // and both leave the three bills untouched; the allowed run leaves bill 13 alone.
    const Case cases[] = {
        {0, false, 0, 3, "没有相关的权限！"},
        {4711, true, 0, 3, "没有相关的权限！"},
        {4711, false, 1, 1, "13号单据未审核"},
    };
    for (const auto& c : cases) {
        auto& rights = session.Context().GetAthrztnProvider();
        // The session serves all three cases, so the right is set anew for each; otherwise the
        // denial of the second case would still hold in the third.
        if (c.denied) rights.Deny(4711); else rights.Allow(4711);
        TAuditProcessor p;
        p.Resource = c.resource;
        TBillIDPairDArray bills{{11, 7}, {12, 7}, {13, 7}};
        std::string msg = "old";
        p.Process(bills, msg, "admin");
        EXPECT_EQ(p.Calls, c.calls);
        EXPECT_EQ(bills.size(), c.left);
        EXPECT_EQ(msg, c.msg);
    }
}

TEST_F(BillProcessTest, TheBaseProcessesNothingAndAnUnsupportedIndexIsRefused) {
    // Right 1 is allowed so that the bare processor gets past the right check and the message
    // comes from the base's own processing.
    session.Context().GetAthrztnProvider().Allow(1);
    struct TBare : TK8JXCBillProcessor {
        int64_t GetResourceID() override { return 1; }
    } bare;
    TBillIDPairDArray bills{{1, 1}};
    std::string msg;
    bare.Process(bills, msg, "admin");
    EXPECT_EQ(msg, "不支持单据处理");
    EXPECT_EQ(bills.size(), 1u);
    EXPECT_EQ(bare.SelectBills()->GetRowCount(), 0);
    EXPECT_TRUE(bare.SelectBills()->GetIsEOF());

    TAuditProcessor p;
    p.SetProcessIndex(piCreatePZ);
    EXPECT_EQ(p.ProcessIndex(), piCreatePZ);
    try {
        p.SetProcessIndex(piUnCreatePZ);
        FAIL();
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "SetProcessIndex(Invalid ProcessIndex)");
    }
    // The refused index must leave the one set before in force.
    EXPECT_EQ(p.ProcessIndex(), piCreatePZ);
}

TEST_F(BillProcessTest, AModelOwnerGivesItsModelNumber) {
    auto m = NewModel();
    TAuditProcessor p;
    p.SetOwner(m.get());
    EXPECT_EQ(p.ModelID, tradetest::kModelNumber);
    TAuditProcessor q;
    q.SetOwner(nullptr);
    EXPECT_EQ(q.ModelID, 0);
}

// A bill's date shows as its day; a time of day other than midnight, and
// texts that only look like dates, stay as they are.
TEST_F(BillProcessTest, TheViewShowsABillsDateAsItsDay) {
    auto rs = session.Context().OpenRecordSet("select 101 as RwID, '2026-03-15 00:00:00' as D, "
                                              "'2026-03-15 08:30:00' as T, '2026-03-15 00:00:00.000' as M, "
                                              "'RK 00:00:00 2026-03' as X");
    // Field 0 is the key, so its caption is passed over and column 0 is D; -1 says that the record
    // set has no bill tag field.
    TK8JXCProcessBills view(rs, 0, -1, {"行号", "单据日期", "时间", "日期", "备注"});
    ASSERT_EQ(view.GetColumnCount(), 4);
    EXPECT_EQ(view.GetColumnText(0), "2026-03-15");
    EXPECT_EQ(view.GetColumnText(1), "2026-03-15 08:30:00");
    EXPECT_EQ(view.GetColumnText(2), "2026-03-15");
    // This text has 19 characters like a full date and time and holds 00:00:00, but not at its
    // end, so neither its length nor the midnight text alone may cause the cut.
    EXPECT_EQ(view.GetColumnText(3), "RK 00:00:00 2026-03");
}

TEST_F(BillProcessTest, TheViewShowsCaptionedFieldsButNeverTheKeys) {
    auto rs = session.Context().OpenRecordSet(
        "select 101 as RwID, 'RK001' as Code, 7 as BillTag, 12.5 as Money, 'x' as Memo union all "
        "select 102, 'RK002', 8, 3, 'y'");
    // The key fields inside the caption range keep out even with captions;
    // the empty caption and the fields past the captions are no columns.
    TK8JXCProcessBills view(rs, 0, 2, {"行号", "单据编号", "格式", ""});
    ASSERT_EQ(view.GetColumnCount(), 1);
    EXPECT_EQ(view.GetColumnCaption(0), "单据编号");
    EXPECT_EQ(view.GetRowCount(), 2);
    std::vector<std::string> seen;
    for (; !view.GetIsEOF(); view.MoveNext())
        seen.push_back(view.GetColumnText(0) + "/" + std::to_string(view.GetBillID()) + "/" +
                       std::to_string(view.GetBillTag()));
    EXPECT_EQ(seen, (std::vector<std::string>{"RK001/101/7", "RK002/102/8"}));

    // More captions than fields: as many columns as fields.
    TK8JXCProcessBills wide(rs, -1, -1, {"a", "b", "c", "d", "e", "f", "g"});
    EXPECT_EQ(wide.GetColumnCount(), 5);
    EXPECT_EQ(wide.GetBillID(), 0);
    for (int bad : {-1, 5}) {
        // The inner handler checks the text and throws again, because EXPECT_THROW sees only what
        // leaves the statement.
        EXPECT_THROW(
            try { wide.GetColumn(bad); } catch (const EQELException& e) {
                EXPECT_STREQ(e.what(), "GetColumn(Index out of bound)");
                throw;
            },
            EQELException);
        EXPECT_THROW(wide.GetColumnCaption(bad), EQELException);
    }
}

}  // namespace test_BillProcess
