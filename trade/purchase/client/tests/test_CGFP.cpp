// Purchase invoices: choosing acceptance lines of the supplier replaces
// the lines and offers only what is not on the invoice yet; the save asks,
// dates the invoice with the workstation's day and marks the acceptance
// lines in the same request.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Job_CGFP.h"
#include "K8JXC_Util_BM_CGFP.h"
#include "platform/jobs/acceptance_tables.h"
#include "tradefixture.h"

namespace test_CGFP {

using namespace platform;
using namespace platform::acceptance_tables;
using namespace purchase_client;
using purchase_jobs::TLoadYSDDataJob;
using trade_common_client::TFrmGLBillSelection;

// The constructor saves the invoice format and scripts the purchasing service, so a test body
// needs just three steps: NewInvoice, Choose, then a look at Lines or at the request sent. A
// scripted answer holds until a test replaces it, as the last test does for the mark request.
class CGFPTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    CGFPTest() : service(session.Service(0x12010000)) {
        format.StdCode = "1006";
        format.BillName = "采购发票";
        format.ModelID = 0x1006;
        format.MasterTableID = tbl_JXC_CGFPH;
        format.DetialTableID = tbl_JXC_CGFPB;
        format.TableRelation = 1;
        SaveBillFormat(format);
        // Three acceptance lines of supplier 7 open for invoicing.
        service.Answer<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData, [](TLoadYSDDataJob& job) {
            // A failed ASSERT leaves this lambda, not the test: the answer stays empty and the
            // count of offered rows fails afterwards as well.
            ASSERT_EQ(job.Data.GYSID, 7);
            ASSERT_EQ(job.Data.QueryKind, 0);
            for (int id : {31, 32, 33}) {
                auto& row = TableLabelByID(tbl_JXC_SHDB).CreateEmptyCacheItem(job);
                row.FieldByColumnID(1).SetAsInteger(id);
                row.FieldByColumnID(shbWP).SetAsInteger(id == 32 ? 11 : 10);
                row.FieldByColumnID(shbWPCode).SetAsString(id == 32 ? "0102" : "0101");
                row.FieldByColumnID(shbWPName).SetAsString(id == 32 ? "牛奶" : "大米");
                row.FieldByColumnID(shbWPModel).SetAsString("袋装");
                row.FieldByColumnID(shbDW).SetAsInteger(1);
                row.FieldByColumnID(shbDWCode).SetAsString("01");
                row.FieldByColumnID(shbDWName).SetAsString("个");
                // The quantity follows from the id, so the lines can be told apart: 31, 32 and 33
                // give 1, 2 and 3, and at 2.5 each the amounts 2.5, 5 and 7.5.
                row.FieldByColumnID(shbTotalQty).SetAsFloat(id - 30);
                row.FieldByColumnID(shbPrice).SetAsFloat(2.5);
                row.FieldByColumnID(shbMoney).SetAsFloat((id - 30) * 2.5);
            }
        });
        service.Answer<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_UpdateYSDData, [](TLoadYSDDataJob&) {});
    }
    std::unique_ptr<TK8JXCBM_CGFP> NewInvoice() {
        auto m = std::make_unique<TK8JXCBM_CGFP>();
        m->Initialize(nullptr, &format);
        // EXPECT, because ASSERT needs a function returning void and this one returns the invoice.
        EXPECT_TRUE(m->AddBill());
        m->GetMasterCacheItem()->FieldByColumnID(6).SetAsString("FP01");
        // Must be the supplier that Choose passes on; the scripted load checks for 7.
        m->GetMasterCacheItem()->FieldByColumnID(fphGYS).SetAsInteger(7);
        return m;
    }
    // Picks the supplier; the dialog ticks the grid rows given (1-based).
    void Choose(TK8JXCBM_CGFP& m, std::vector<int> rows, int offered) {
        // Queued before the call below, since the dialog opens and is answered while
        // GetYSDDataByGHSID is still running.
        user.ExpectModalFrame(TFrmGLBillSelection::K8ClassID, [rows, offered](TQELClientBaseFrame& f) {
            auto& d = dynamic_cast<TFrmGLBillSelection&>(f);
            // The grid counts its header as a row: three offered lines make 4.
            EXPECT_EQ(d.GvDetail.RowCount(), offered + 1);
            for (int r : rows) d.Select("GvDetail", "1," + std::to_string(r));
            d.Execute("ActOK");
        });
        m.GetYSDDataByGHSID(7);
        user.Verify();
    }
    // Gives the acceptance line ids in the order of the invoice lines, so comparing the vector
    // checks the order too.
    std::vector<int> Lines(TK8JXCBM_CGFP& m) {
        std::vector<int> out;
        for (int i = 0; i < m.GetBillDetailCount(); ++i)
            out.push_back(m.BillDataObj().DetailItem(i).FieldByColumnID(fpbSHRow).AsInteger());
        return out;
    }
    TFakeService& service;
};

TEST_F(CGFPTest, ChoosingReplacesTheLinesAndOffersOnlyWhatIsNotOnTheInvoice) {
    auto m = NewInvoice();
    // The dialog lists the rows from the last to the first: 33, 32, 31.
    Choose(*m, {1, 3}, 3);
    EXPECT_EQ(Lines(*m), (std::vector<int>{33, 31}));
    auto& line = m->BillDataObj().DetailItem(0);
    EXPECT_EQ(line.FieldByColumnID(fpbWPName).AsString(), "大米");
    EXPECT_EQ(line.FieldByColumnID(fpbWPModel).AsString(), "袋装");
    EXPECT_EQ(line.FieldByColumnID(fpbDWName).AsString(), "个");
    EXPECT_DOUBLE_EQ(line.FieldByColumnID(fpbQty).AsFloat(), 3);
    EXPECT_DOUBLE_EQ(line.FieldByColumnID(fpbMoney).AsFloat(), 7.5);
    // Again: only 32 is offered, and the choice replaces both lines.
    Choose(*m, {1}, 1);
    // With 33 and 31 on the invoice, 3 - 2 = 1 line was left to offer. Taking it drops the other
    // two, which would be on offer again next time.
    EXPECT_EQ(Lines(*m), (std::vector<int>{32}));
    EXPECT_EQ(m->SourceRows().Count(), 0);
}

TEST_F(CGFPTest, SavingAsksDatesTheInvoiceAndMarksItsAcceptanceLinesInTheSameRequest) {
    auto m = NewInvoice();
    // A fixed day set beforehand, to be overwritten by the save.
    m->GetMasterCacheItem()->FieldByColumnID(fphDate).SetAsFloat(EncodeDate(2026, 3, 15));
    Choose(*m, {1, 2}, 3);
    user.ExpectAsk("请确认是否要保存采购发票数据？\r\n注：保存后数据将不能修改或删除。", false);
    // Answering no ends the save before anything is sent: the bill keeps its state and no mark
    // request goes out.
    EXPECT_FALSE(m->SaveBill());
    EXPECT_EQ(m->GetBillState(), 1);
    EXPECT_EQ(service.Calls<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_UpdateYSDData), 0);
    user.ExpectAsk("请确认是否要保存采购发票数据？\r\n注：保存后数据将不能修改或删除。", true);
    EXPECT_TRUE(m->SaveBill());
    user.Verify();
    const auto& marks = service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_UpdateYSDData);
    EXPECT_EQ(marks.Data.RwIDs, (std::vector<int32_t>{33, 32}));
    // Runs parallel to RwIDs, one entry per line. The marks carry 0, not the invoiced quantities 3
    // and 2.
    EXPECT_EQ(marks.Data.Qtys, (std::vector<double>{0, 0}));
    // The whole part of a date value is the day, so floor drops the time.
    EXPECT_DOUBLE_EQ(m->GetMasterCacheItem()->FieldByColumnID(fphDate).AsFloat(), std::floor(Now()));
    EXPECT_EQ(session.Context().OpenValue("select count(*) from jxc_cgfpb").AsInteger(), 2);
}

TEST_F(CGFPTest, AFailedMarkLeavesNoInvoice) {
    auto m = NewInvoice();
    Choose(*m, {1}, 3);
    service.Fail<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_UpdateYSDData, "验收单已开票");
    user.ExpectAsk("请确认是否要保存采购发票数据？\r\n注：保存后数据将不能修改或删除。", true);
    // Starts as true, so the test passes only if SaveBill returns false or throws; either way of
    // reporting the failure is accepted.
    bool saved = true;
    try {
        saved = m->SaveBill();
    } catch (const EQELException&) {
        saved = false;
    }
    EXPECT_FALSE(saved);
    // The invoice head must not survive a refused mark, or the invoice would exist while its
    // acceptance lines were still open.
    EXPECT_EQ(session.Context().OpenValue("select count(*) from jxc_cgfph").AsInteger(), 0);
}

}  // namespace test_CGFP
