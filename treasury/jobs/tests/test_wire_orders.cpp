// Hand-written wire orders: the payment-project job sends codes before
// names, the budget organisation query sends its last two flags swapped,
// the payment organisation query its flags in field order. Each job is
// written, its inherited job part read by the base, and the rest read by
// hand in the documented order.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "K8_job_ZFXM.h"
#include "K8_job_ZJZFSQ.h"

namespace treasury_jobs::test_wire_orders {
namespace {

// Writes job's own stream and positions a reader after its inherited job part.
class OwnStream {
public:
    template <class Job>
    explicit OwnStream(Job& job) {
        {
            platform::TQELWriter writer(bytes_);
            platform::TQELArchive out(writer, 0);
            job.SaveOrLoad(out);
        }
        reader_ = std::make_unique<platform::TQELReader>(bytes_);
        platform::TQELArchive in(*reader_, 0);
        Job probe;
        probe.platform::TQELJob::SaveOrLoad(in);  // method, state, message, items
    }
    platform::TQELReader& R() { return *reader_; }

private:
    platform::TQELBlob bytes_;
    std::unique_ptr<platform::TQELReader> reader_;
};

TEST(WireOrder, PaymentProjectJobSendsCodesBeforeNames) {
    TZFXMJob job;
    job.SetMethod(jm_ZFXM_New);
    job.Add<TZFXMJobItem>().Data.XMBM = "140001";
    job.SetND(2024);
    job.SetIsDB(true);
    job.SetDBDW(7);
    job.SetDWBH("140002");
    job.SetDWID(8);
    job.SetJHXZ("01");
    job.SetJHXZName("正计划");
    job.SetJHLX("125");
    job.SetJHLXName("基本支出");
    job.SetSBLX("2");
    job.SetSBLXName("追加");
    job.SetJHZYBH("P9");
    job.SetIsSucceed(true);
    job.SetErrMsg("e");
    job.ZJXZ = "12";
    job.ZFText1 = "z";
    job.DWBHList = "'140002','140003'";

    OwnStream s(job);
    auto& r = s.R();
    EXPECT_EQ(r.ReadInteger(), 2024);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadInteger(), 7);
    EXPECT_EQ(r.ReadString(), "140002");
    EXPECT_EQ(r.ReadInteger(), 8);
    EXPECT_EQ(r.ReadString(), "01");      // JHXZ
    EXPECT_EQ(r.ReadString(), "125");     // JHLX
    EXPECT_EQ(r.ReadString(), "2");       // SBLX
    EXPECT_EQ(r.ReadString(), "正计划");  // JHXZName
    EXPECT_EQ(r.ReadString(), "基本支出");
    EXPECT_EQ(r.ReadString(), "追加");
    EXPECT_EQ(r.ReadString(), "P9");
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadString(), "e");
    EXPECT_EQ(r.ReadString(), "12");
    EXPECT_EQ(r.ReadString(), "z");
    EXPECT_EQ(r.ReadString(), "'140002','140003'");
    EXPECT_TRUE(r.AtEnd());

    // Read back, every field is where it was, the three texts without setters included.
    TZFXMJob back;
    platform::LoadObjectFromBlob(platform::SaveObjectToBlob(job), back);
    EXPECT_EQ(back.JHXZ, "01");
    EXPECT_EQ(back.JHXZName, "正计划");
    EXPECT_EQ(back.SBLXName, "追加");
    EXPECT_EQ(back.ZJXZ, "12");
    EXPECT_EQ(back.ZFText1, "z");
    EXPECT_EQ(back.DWBHList, "'140002','140003'");
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.GetItem(0).Data.XMBM, "140001");
}

TEST(WireOrder, BudgetOrganisationQuerySendsItsLastTwoFlagsSwapped) {
    K8_job_ZFXM::TOrgQueryJob job;
    job.SetOrgParent(11);
    job.SetYSYear(2024);
    job.SetYsPcID(3);
    job.IsLR = true;
    job.QueryFlag4 = true;   // flag 4 set, flag 5 clear: the swap shows
    job.QueryFlag5 = false;

    OwnStream s(job);
    auto& r = s.R();
    EXPECT_EQ(r.ReadInteger(), 11);
    EXPECT_EQ(r.ReadInteger(), 2024);
    EXPECT_EQ(r.ReadInteger(), 3);
    EXPECT_FALSE(r.ReadBoolean());  // QueryFlag1
    EXPECT_TRUE(r.ReadBoolean());   // IsLR
    EXPECT_FALSE(r.ReadBoolean());  // IsBJ
    EXPECT_FALSE(r.ReadBoolean());  // QueryFlag5
    EXPECT_TRUE(r.ReadBoolean());   // QueryFlag4
    EXPECT_TRUE(r.AtEnd());

    K8_job_ZFXM::TOrgQueryJob back;
    platform::LoadObjectFromBlob(platform::SaveObjectToBlob(job), back);
    EXPECT_FALSE(back.QueryFlag1);
    EXPECT_TRUE(back.IsLR);
    EXPECT_FALSE(back.IsBJ);
    EXPECT_TRUE(back.QueryFlag4);
    EXPECT_FALSE(back.QueryFlag5);
    EXPECT_EQ(back.YsPcID, 3);
}

TEST(WireOrder, PaymentOrganisationQuerySendsItsFlagsInFieldOrder) {
    K8_job_ZJZFSQ::TOrgQueryJob job;
    job.SetOrgParent(21);
    job.QueryFlag2 = true;

    OwnStream s(job);
    auto& r = s.R();
    EXPECT_EQ(r.ReadInteger(), 21);
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_TRUE(r.AtEnd());
}

TEST(WireOrder, HandWrittenJobsCopyAndClearTheirFields) {
    TZFXMJob a;
    a.SetJHZYBH("P1");
    a.DWBHList = "'1'";
    a.SetIsSucceed(true);
    TZFXMJob b;
    b.Assign(a);
    EXPECT_EQ(b.JHZYBH, "P1");
    EXPECT_EQ(b.DWBHList, "'1'");
    EXPECT_TRUE(b.IsSucceed);
    b.ClearData();
    EXPECT_EQ(b.JHZYBH, "");
    EXPECT_EQ(b.DWBHList, "");
    EXPECT_FALSE(b.IsSucceed);

    K8_job_ZFXM::TOrgQueryJob q;
    q.QueryFlag5 = true;
    K8_job_ZFXM::TOrgQueryJob q2;
    q2.Assign(q);
    EXPECT_TRUE(q2.QueryFlag5);
    q2.Assign(a);  // another class: nothing of the query's own part
    EXPECT_TRUE(q2.QueryFlag5);
}

}  // namespace
}  // namespace treasury_jobs
