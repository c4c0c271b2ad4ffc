// Merging and transferring the payables middle vouchers: nothing chosen,
// the order of transfers and label updates per merged head, the period-end
// voucher date, the seven-field text and a failing label update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_Payable_MiddlePzCtrls.h"
#include "PybClientFixture.h"
#include "platform/core/currency.h"
#include "platform/core/datetime.h"
#include "platform/testing/testkit.h"

namespace test_MiddlePz {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;
using payables_jobs::TMergeMiddlePzJob;
using platform::TMiddlePz;
using platform::TMiddlePzJob;
namespace pj = payables_jobs;

// Scripts both services and lets each handler append one line to log, so a test can compare the
// order of a whole run as a list of texts.
class PybMiddlePzTest : public ::testing::Test {
protected:
    PybMiddlePzTest() {
        // The scripted heads below refer to this voucher word through PzWordId 3, so the row is
        // inserted before a merge can run.
        f.session.Database()->Execute(
            "insert into JC_PzGroup (RwID, PzGroupID, PzGroupName, ViewOrder) values (3, '记', '记账凭证', 1)");
        f.Module().SetSvcNewStatus(true);
        f.pyb.Answer<TMergeMiddlePzJob>(pj::jmmmpjMergeHead, [this](TMergeMiddlePzJob& job) {
            log.push_back("heads " + Ids(job));
            // The two heads differ only in period and date, which gives MergeTransfer two groups
            // to work through. Their dates lie on the 3rd, so a month-end date in the log cannot
            // be copied from them.
            for (int period : {5, 6}) {
                auto& h = job.Add<TMiddlePz>();
                h.Data.ModuleID = 0x11c10010;
                h.Data.SourceTypeId = 56;
                h.Data.ZtYear = h.Data.AccYear = 2025;
                h.Data.AccPeriod = period;
                h.Data.CreateMode = 0;
                h.Data.PzWordId = 3;
                h.Data.PzDate = platform::EncodeDate(2025, period, 3);
            }
        });
        f.pyb.Answer<TMergeMiddlePzJob>(pj::jmmmpjMergeBody, [this](TMergeMiddlePzJob& job) {
            log.push_back("body " + job.ConditionText);
            // Each group gets two lines of 80 with opposite directions, which is why a transferred
            // voucher is logged with 2 lines.
            for (int direction : {1, -1}) {
                auto& line = job.Add<platform::CreatePzDetail>();
                line.Data = {direction > 0 ? "采购付款" : "应付", direction > 0 ? 101 : 102, direction, 1,
                             platform::StrToCurr("80"), platform::StrToCurr("80")};
            }
        });
        f.pyb.Answer<TMergeMiddlePzJob>(pj::jmmmpjUpdateLabel, [this](TMergeMiddlePzJob& job) {
            log.push_back("label " + std::to_string(job.Label) + " " + Ids(job));
        });
        f.finance.Answer<TMiddlePzJob>(platform::mpmTransfer, [this](TMiddlePzJob& job) {
            const auto& pz = job.ItemAs<TMiddlePz>(0);
            // The suffix " flag" appears only when the job's flag is set. The expected logs have
            // no suffix, so they also prove that the flag stays off.
            log.push_back("transfer " + std::to_string(pz.Data.PzID) + " " + platform::DateToStr(pz.Data.PzDate) + " " +
                          std::to_string(pz.Count()) + (job.Data.Flag ? " flag" : ""));
        });
    }
    static std::string Ids(const TMergeMiddlePzJob& job) {
        std::string s;
        for (int32_t id : job.MiddlePzIDs) s += (s.empty() ? "" : ",") + std::to_string(id);
        return s;
    }
    void Choose(TPybMiddlePzManager& m, std::vector<int32_t> ids) {
        // Owns the vouchers only until Choose returns, so FillBillList must take what it needs
        // during the call. Because each voucher is allocated separately, the raw pointers in
        // chosen stay valid while this vector grows.
        std::vector<std::unique_ptr<TMiddlePz>> kept;
        std::vector<const TMiddlePz*> chosen;
        for (int32_t id : ids) {
            kept.push_back(std::make_unique<TMiddlePz>());
            kept.back()->Data.RwID = id;
            chosen.push_back(kept.back().get());
        }
        m.FillBillList(chosen);
    }

    TPybClientFixture f;
    std::vector<std::string> log;
};

TEST_F(PybMiddlePzTest, NothingChosenDoesNothing) {
    TPybMiddlePzManager m;
    int reloads = 0;
    m.OnReload = [&] { ++reloads; };
    // With an empty choice the run ends before the first service call, and it does not ask for a
    // reload either.
    EXPECT_EQ(m.MergeTransfer(), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(reloads, 0);
}

TEST_F(PybMiddlePzTest, EachMergedHeadIsTransferredThenLabelledOnThePeriodsLastDay) {
    TPybMiddlePzManager m;
    int reloads = 0;
    m.OnReload = [&] { ++reloads; };
    Choose(m, {7, 9, 12});
    // The result counts the merged heads that were transferred, here 2, and not the 3 chosen
    // vouchers.
    EXPECT_EQ(m.MergeTransfer(), 2);
    // The ledger IDs are given by the database, so the first is read back after the run. The
    // second is expected to follow it directly.
    const int first = f.session.Database()->QueryValue("select min(RwID) from ZW_AcctVchr").AsInteger();
    ASSERT_GT(first, 0);
    const std::string a = std::to_string(first), b = std::to_string(first + 1);
    // The module ID is written in decimal: 0x11c10010 is 4545 * 65536 + 16 = 297861136.
    const std::string text = "ModuleID=297861136 And SourceTypeId=56 And ZtYear=2025 And AccYear=2025 And AccPeriod=";
    // The heads are merged once, then each group runs body, transfer and label before the next
    // begins. Both labels carry all chosen IDs. Both transfers are dated 2025-06-30 although the
    // first head is in period 5, so the date does not follow the head's own period.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "heads 7,9,12",
                       "body " + text + "5 And CreateMode=0 And PzWordId=3",
                       "transfer " + a + " 2025-06-30 2",
                       "label " + a + " 7,9,12",
                       "body " + text + "6 And CreateMode=0 And PzWordId=3",
                       "transfer " + b + " 2025-06-30 2",
                       "label " + b + " 7,9,12",
                   }));
    // Each ledger voucher carries its group's lines, in the answered order.
    EXPECT_EQ(f.session.Database()->QueryValue("select count(*) from ZW_AcctVchr").AsInteger(), 2);
    // Two vouchers with 80 on the debit side each make 160.
    EXPECT_EQ(f.session.Database()->QueryValue("select sum(Debit) from ZW_AcctVchrItem").AsCurrency(),
              platform::StrToCurr("160"));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(m.BillList().Count(), 0);
}

TEST_F(PybMiddlePzTest, AFailingLabelUpdateStopsWithTheGroupNamedAsTransferred) {
    // Replaces only the label answer of the fixture, so heads, body and transfer still succeed and
    // the failure comes after the voucher has reached the ledger.
    f.pyb.Fail<TMergeMiddlePzJob>(pj::jmmmpjUpdateLabel, "服务不可用");
    TPybMiddlePzManager m;
    int reloads = 0;
    m.OnReload = [&] { ++reloads; };
    Choose(m, {7});
    std::string error;
    // Caught by hand because the text is examined below. If nothing is thrown, error stays empty
    // and the searches fail the test.
    try {
        m.MergeTransfer();
    } catch (const std::exception& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("AccPeriod=5 And CreateMode=0 And PzWordId=3"), std::string::npos) << error;
    EXPECT_NE(error.find("已传递为总账凭证"), std::string::npos) << error;
    EXPECT_NE(error.find("服务不可用"), std::string::npos) << error;
    // The run stopped at the first group: one transfer, no second body.
    EXPECT_EQ(f.finance.Calls<TMiddlePzJob>(platform::mpmTransfer), 1);
    EXPECT_EQ(f.pyb.Calls<TMergeMiddlePzJob>(pj::jmmmpjMergeBody), 1);
    EXPECT_EQ(reloads, 0);
    // The choice is cleared although no reload ran. A repeated MergeTransfer on this manager would
    // find nothing chosen and could not transfer the same vouchers twice.
    EXPECT_EQ(m.BillList().Count(), 0);
}

TEST(PybMiddlePzText, SevenFieldsInOrder) {
    // Seven different values, so that two swapped fields would show in the text.
    platform::TMiddlePzData h;
    h.ModuleID = 1;
    h.SourceTypeId = 2;
    h.ZtYear = 3;
    h.AccYear = 4;
    h.AccPeriod = 5;
    h.CreateMode = 6;
    h.PzWordId = 7;
    EXPECT_EQ(MergeConditionText(h),
              "ModuleID=1 And SourceTypeId=2 And ZtYear=3 And AccYear=4 And AccPeriod=5 And CreateMode=6 And PzWordId=7");
}

}  // namespace test_MiddlePz
