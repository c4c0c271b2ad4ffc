// The stock-in and stock-out processors: indexes, titles, rights by kind,
// the kinds offered, selection and audit through the inventory service, and
// vouchers through the voucher service.

#include <gtest/gtest.h>

#include "K8JXC_Util_KCProcessors.h"
#include "K8_Util_KC_CreatePZ.h"
#include "platform/ledgerops/createpz.h"
#include "tradefixture.h"

namespace test_KCProcessors {

using namespace platform;
using namespace stock_client;
using namespace platform::stock_jobs;
using trade_common_client::TBillIDPair;

// A stock-in bill on the service's tables.
class TStockInBill : public TAllFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TStockInBill, 0x7E710051, 0x1100);
    // Names the tables the bill lives on. The assist table stays 0, and true says that the tables
    // were given.
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        master = tbl_JXC_RKDH, detail = tbl_JXC_RKDB, assist = 0;
        return true;
    }
};

class KCProcessorsTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // Naming a service here also brings it into the session, which matters to the test of the
    // kinds offered for vouchers.
    TFakeService& Stock() { return session.Service(StockServiceID); }
    TFakeService& Vouchers() { return session.Service(VoucherServiceID); }
};

TEST_F(KCProcessorsTest, SupportedIndexesAndTitles) {
    struct Case {
        std::unique_ptr<TK8JXCKCInOutBillProcessor> p;
        const char* title;
        const char* caption;
        int help;
    };
    // The order counts: the checks after the loop pick processors by position, 0 to 3 being
    // stock-in and 4 to 7 stock-out.
    Case cases[] = {
        {std::make_unique<TK8JXCRKDBillProcessor>(), "入库单审核", "审核", 11020100},
        {std::make_unique<TK8JXCRKDBillPrcsrForCreatePZ>(), "单张入库单生成凭证", "单张生成凭证", 11030100},
        {std::make_unique<TK8JXCRKDBillPrcsrForMergeCreatePZ>(), "合并入库单生成凭证", "合并生成凭证", 11030300},
        {std::make_unique<TK8JXCRKDBillPrcsrForUnCreatePZ>(), "入库单取消生成凭证", "取消", 11040100},
        {std::make_unique<TK8JXCCKDBillProcessor>(), "出库单审核", "审核", 11020200},
        {std::make_unique<TK8JXCCKDBillPrcsrForCreatePZ>(), "单张出库单生成凭证", "单张生成凭证", 11030200},
        {std::make_unique<TK8JXCCKDBillPrcsrForMergeCreatePZ>(), "合并出库单生成凭证", "合并生成凭证", 11030400},
        {std::make_unique<TK8JXCCKDBillPrcsrForUnCreatePZ>(), "出库单取消生成凭证", "取消生成的凭证", 11040200},
    };
    for (auto& c : cases) {
        std::string title, caption;
        int image = 0;
        c.p->GetTitles(title, caption, image);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(image, -1);
        EXPECT_EQ(c.p->GetHelpContext(), c.help);
        // All eight accept the same three indexes, whatever their title says. 2 stands for an
        // index that must be refused.
        for (int index : {1, 256, 260}) EXPECT_TRUE(c.p->SupportsProcess(index));
        try {
            c.p->SetProcessIndex(2);
            // Reached only if nothing was thrown. It marks the failure and lets the remaining
            // processors be checked.
            ADD_FAILURE() << c.title;
        } catch (const EQELException& e) {
            EXPECT_STREQ(e.what(), "SetProcessIndex(Invalid ProcessIndex)");
        }
    }
    // The merging processor takes its bills in one call, the single one doesn't.
    EXPECT_TRUE(cases[2].p->OneCall());
    EXPECT_FALSE(cases[1].p->OneCall());
    EXPECT_EQ(cases[0].p->GetCondiFrameClassID(), 0x12120051u);
    EXPECT_EQ(cases[4].p->GetCondiFrameClassID(), 0x12120052u);
    // The condition starts on the first day of the login month and ends on the login date.
    EXPECT_DOUBLE_EQ(cases[0].p->Condi.BillDateFrom, EncodeDate(2026, 3, 1));
    EXPECT_DOUBLE_EQ(cases[0].p->Condi.BillDateTo, EncodeDate(2026, 3, 15));
}

// A processor with no kind set has no right to check, so it refuses and leaves the bill in the
// list. Once a kind is set, the right depends on the index: the audit right at first, the voucher
// right at 256.
TEST_F(KCProcessorsTest, WithoutAKindThereIsNoRight) {
    TK8JXCRKDBillProcessor p;
    TBillIDPairDArray bills{{1, 5}};
    std::string msg;
    p.Process(bills, msg, "admin");
    EXPECT_EQ(msg, "没有相关的权限！");
    EXPECT_EQ(bills.size(), 1u);
    p.DoSetModelID(0x1100);
    EXPECT_EQ(p.GetResourceID(), JXC_KC_FindModelDec(0x1100)->AuditResID);
    p.SetProcessIndex(256);
    EXPECT_EQ(p.GetResourceID(), JXC_KC_FindModelDec(0x1100)->VoucherResID);
}

TEST_F(KCProcessorsTest, TheKindsOfferedForAuditAndForVouchers) {
    TK8JXCRKDBillProcessor p;
    std::vector<TListItemData> list;
    // Returns the position of the wanted kind in the list. The list is filled anew on each call
    // and not appended to, which is why it still has 15 entries later on.
    EXPECT_EQ(p.FillBillModelDescs(list, 0x1101), 1);
    EXPECT_EQ(list.size(), 15u);
    EXPECT_EQ(list[0].Text, "库存-采购入库单");
    EXPECT_EQ(std::any_cast<int32_t>(list[1].Object), 0x1101);
    EXPECT_EQ(p.FillBillModelDescs(list, 0x1110), 0);  // a stock-out kind is not listed: the first
    // Here a kind that isn't found gives -1, unlike the fallback to the first entry above.
    EXPECT_EQ(p.AddModelDescs(list, 0x1153, true, 0x1153), -1);

    // Vouchers: the purchase kinds only while the module runs on its own.
    p.SetProcessIndex(256);
    // Called for its effect alone: the inventory service is now in the session, with no other
    // module beside it as yet.
    Stock();
    EXPECT_EQ(p.FillBillModelDescs(list, 0x1100), 0);
    EXPECT_EQ(list.size(), 15u);
    // A second module ends the stand-alone state. Three kinds drop out, 15 - 3 = 12, and 0x1101,
    // until now second, moves to the front.
    session.Service(0x12010000);
    EXPECT_FALSE(p.GetSingleUseKC());
    p.FillBillModelDescs(list, 0x1100);
    EXPECT_EQ(list.size(), 12u);
    EXPECT_EQ(list[0].Text, "库存-领用退库入库单");
}

TEST_F(KCProcessorsTest, SelectionGoesToTheServiceWithTheCondition) {
    TK8JXCRKDBillProcessInfo sent;
    Stock().AnswerCall<TK8JXCRKDBillProcessInfo>([&](TK8JXCRKDBillProcessInfo& rec, TQELSimpleCallContext& call) {
        // Copied before the answer is filled in, so sent shows the request as the processor built
        // it.
        sent = rec;
        // The indexes say which column of the rows holds the bill ID and which the tag: 0 gives
        // 101 and 2 gives 5. Of the three columns only the captioned one is visible in the view,
        // hence the column count of 1.
        rec.BillIDIndex = 0;
        rec.BillTagIndex = 2;
        rec.Captions = {"", "单据编号", ""};
        auto& rows = call.AddRecordSet();
        rows.AddField("RwID", dtInteger);
        rows.AddField("BillCode", dtString);
        rows.AddField("BillTag", dtInteger);
        rows.AppendRow({Variant(101), Variant("RK001"), Variant(5)});
    });
    TK8JXCRKDBillPrcsrForUnCreatePZ p;
    // Store and supplier are set in the filter buffer and must arrive in the condition of the
    // request.
    p.FilterBuffer().FieldByName("StoreID").SetAsInteger(7);
    p.FilterBuffer().FieldByName("GYSID").SetAsInteger(3);
    auto view = p.SelectBills();
    // Cancelling vouchers asks for bills of state 16 with PZState 2. The processor sets both by
    // itself, the test gives it neither.
    EXPECT_EQ(sent.BillState, 16);
    EXPECT_EQ(sent.PZState, 2);
    EXPECT_EQ(sent.OrgID, 1);
    EXPECT_EQ(sent.Condi.StoreID, 7);
    EXPECT_EQ(sent.Condi.GYSID, 3);
    ASSERT_EQ(view->GetColumnCount(), 1);
    EXPECT_EQ(view->GetColumnCaption(0), "单据编号");
    EXPECT_EQ(view->GetBillID(), 101);
    EXPECT_EQ(view->GetBillTag(), 5);
}

// The bills left in the record are the ones that were not audited, and Process hands them back in
// the caller's list. Of 101 and 102 only 102 remains, with the message of the service.
TEST_F(KCProcessorsTest, TheAuditRecordBringsBackTheUnauditedBills) {
    TK8JXCCRKDPostInfo sent;
    Stock().AnswerCall<TK8JXCCRKDPostInfo>([&](TK8JXCCRKDPostInfo& rec, TQELSimpleCallContext& call) {
        sent = rec;
        EXPECT_EQ(call.Mode(), 7);
        // Runs after the copy above, so sent still has both bills.
        std::erase_if(rec.Bills, [](const TBillIDPair& b) { return b.BillID != 102; });
        rec.Msg = "RK002：库存不足";
    });
    // Stock-in and stock-out use the same record and are told apart by Direction, 1 and 0.
    for (bool stockIn : {true, false}) {
        std::unique_ptr<TK8JXCKCInOutBillProcessor> p;
        if (stockIn) p = std::make_unique<TK8JXCRKDBillProcessor>(); else p = std::make_unique<TK8JXCCKDBillProcessor>();
        p->DoSetModelID(stockIn ? 0x1100 : 0x1110);
        TBillIDPairDArray bills{{101, 5}, {102, 5}};
        std::string msg;
        p->Process(bills, msg, "admin");
        EXPECT_EQ(bills, (TBillIDPairDArray{{102, 5}}));
        EXPECT_EQ(msg, "RK002：库存不足");
        EXPECT_EQ(sent.UserName, "admin");
        EXPECT_EQ(sent.Flag, 1);
        EXPECT_EQ(sent.Direction, stockIn ? 1 : 0);
        EXPECT_EQ(sent.Bills.size(), 2u);
    }
}

TEST_F(KCProcessorsTest, VouchersSingleMergedAndCancelled) {
    std::vector<std::pair<int, size_t>> calls;  // method, bills
    int32_t next = 900;
    // Notes the method and the number of bills of each job, then has the job answered as done.
    Vouchers().AnswerAll<TCreatePzJob>([&](TCreatePzJob& job) {
        calls.emplace_back(job.Method(), size_t(job.Count()));
        EXPECT_EQ(job.Data.Thing.Service, StockServiceID);
        EXPECT_EQ(job.Data.Thing.BillType, 0x1100);
        AnswerCreatePzJob(job, next);
    });
    TBillIDPairDArray bills{{101, 5}, {102, 5}};
    std::string msg;
    TK8JXCRKDBillPrcsrForMergeCreatePZ merged;
    merged.DoSetModelID(0x1100);
    // Process removes the finished bills from the list it is given, so each processor works on a
    // copy and bills stays whole for the next.
    auto left = bills;
    merged.Process(left, msg, "admin");
    EXPECT_TRUE(left.empty());
    TK8JXCRKDBillPrcsrForCreatePZ single;
    single.DoSetModelID(0x1100);
    left = bills;
    single.Process(left, msg, "admin");
    TK8JXCRKDBillPrcsrForUnCreatePZ cancel;
    cancel.DoSetModelID(0x1100);
    left = bills;
    cancel.Process(left, msg, "admin");
    // Each processor makes one job holding both bills, the single one too. What differs is the
    // method.
    EXPECT_EQ(calls, (std::vector<std::pair<int, size_t>>{{cpmCreateMerged, 2}, {cpmCreate, 2}, {cpmUnCreate, 2}}));
    // No bills: no voucher call.
    JXC_UI_CreatePZ(nullptr, 0x1100, {}, true, true, "admin");
    EXPECT_EQ(calls.size(), 3u);
}

// The failure doesn't leave Process as an exception. All three bills stay in the list, and the
// service's text appears somewhere in the message, which may say more around it.
TEST_F(KCProcessorsTest, AVoucherFailureLeavesEveryBillUnprocessed) {
    Vouchers().Fail<TCreatePzJob>(cpmCreateMerged, "凭证模板不存在");
    TK8JXCRKDBillPrcsrForMergeCreatePZ merged;
    merged.DoSetModelID(0x1100);
    TBillIDPairDArray bills{{101, 5}, {102, 5}, {103, 5}};
    std::string msg;
    merged.Process(bills, msg, "admin");
    EXPECT_EQ(bills.size(), 3u);
    EXPECT_NE(msg.find("凭证模板不存在"), std::string::npos);
}

// The fields are set directly on the loaded head to walk one bill through its states: unsaved,
// saved, status 16, and with a voucher.
TEST_F(KCProcessorsTest, AnOpenBillIsProcessedOnlyInItsState) {
    TBillFormat format;
    format.ModelID = 0x1100;
    format.MasterTableID = tbl_JXC_RKDH;
    format.DetialTableID = tbl_JXC_RKDB;
    format.TableRelation = 1;
    TStockInBill bill;
    bill.Initialize(nullptr, &format);
    // A reference into the bill, so each value set through it counts for the very next
    // BillCanProcess.
    auto& head = *bill.GetMasterCacheItem();
    TK8JXCRKDBillProcessor p;
    EXPECT_FALSE(p.BillCanProcess(1, bill));  // not saved: row ID 0
    head.FieldByName("RwID").SetAsInteger(101);
    EXPECT_TRUE(p.BillCanProcess(1, bill));
    // An unsupported index is answered with false here, whereas SetProcessIndex throws on it.
    EXPECT_FALSE(p.BillCanProcess(2, bill));
    head.FieldByName("BillStatus").SetAsInteger(16);
    EXPECT_FALSE(p.BillCanProcess(1, bill));
    // With status 16 the audit is over and a voucher can be made. Cancelling has to wait until
    // PZID is set, as it is below.
    EXPECT_TRUE(p.BillCanProcess(256, bill));
    EXPECT_FALSE(p.BillCanProcess(260, bill));
    head.FieldByName("PZID").SetAsInteger(900);
    EXPECT_TRUE(p.BillCanProcess(260, bill));
}

}  // namespace test_KCProcessors
