// The opening balances answered on the embedded database where the module
// service has no answer of its own: the project tree with each project's
// bank-roll row of the year, and a save that writes them back, once a
// project and year.

#include <gtest/gtest.h>

#include <memory>

#include "K8_Job_XMZJBill.h"
#include "XMZJFixture.h"
#include "platform/remote/request.h"

namespace test_InitAnswer {

using namespace projfund_jobs;

class InitAnswerTest : public ::testing::Test {
protected:
    InitAnswerTest() {
        f.session.Database()->ExecScript(
            "update JC_Project set PrntCode = '|1|' where RwID = 1;"
            "update JC_Project set PrntCode = '|1|2|' where RwID = 2;"
            "update JC_Project set PrntCode = '|3|' where RwID = 3;"
            "insert into JJ_BankRoll (RwID, ZtYear, ProjectID, ProjectCode, ProjectName, XM_NCYE) values"
            " (7, 2025, 3, '02', '附属工程', 55)");
    }

    // The tree of the year as "code(opening balance)", children in brackets.
    std::string Load(int32_t year) {
        job_ = std::make_unique<TK8XMZJInitJob>();
        job_->Data.Year = year;
        Send(jm_it_GetDBDatas);
        std::string text;
        for (int i = 0; i < job_->Count(); ++i) text += Show(job_->GetItems(i));
        return text;
    }
    static std::string Show(TK8XMZJInitPjt& p) {
        std::string text = p.StdCode() + "(" + std::to_string(int(p.GetAmount(iaInitBalance))) + ")";
        if (p.Count() > 0) {
            text += "[";
            for (int i = 0; i < p.Count(); ++i) text += Show(p.GetItems(i));
            text += "]";
        }
        return text;
    }
    void Send(TJobMethodXMZJInit method) {
        platform::IQELRequest request(XMZJServiceID);
        job_->ResetJobStatue();
        request.AddJobObject(*job_);
        job_->SetMethod(method);
        request.Execute();
        request.Detach(*job_);
    }

    projfund_jobs::testkit::TXMZJFixture f;
    std::unique_ptr<TK8XMZJInitJob> job_;
};

TEST_F(InitAnswerTest, TheTreeOfTheYearIsSavedOnceAProjectAndReadBack) {
    EXPECT_EQ(Load(2026), "01(0)[0105(0)]02(0)");
    EXPECT_EQ(Load(2025), "01(0)[0105(0)]02(55)") << "the bank roll of the year asked";

    Load(2026);
    TK8XMZJInitPjt* ground = job_->FindProject(2);
    ASSERT_NE(ground, nullptr);
    ground->SetAmount(iaInitBalance, 100.5);
    ground->SetAmount(iaSumRcv, 100.5);
    job_->ChangeInitPjt(ground);
    Send(jm_it_AlterDBDatas);
    EXPECT_EQ(f.Count("select count(*) from JJ_BankRoll where ZtYear = 2026"), 3);
    EXPECT_EQ(f.Text("select XM_NCYE || '|' || XM_JF || '|' || XM_YE || '|' || ProjectCode from JJ_BankRoll"
                     " where ZtYear = 2026 and ProjectID = 2"),
              "100.5|100.5|100.5|0105");
    // saved again: still one row a project and year; the other year kept
    Send(jm_it_AlterDBDatas);
    EXPECT_EQ(f.Count("select count(*) from JJ_BankRoll where ZtYear = 2026"), 3);
    EXPECT_EQ(f.Count("select count(*) from JJ_BankRoll where ZtYear = 2025"), 1);
    EXPECT_EQ(Load(2026), "01(0)[0105(100)]02(0)");
}

}  // namespace test_InitAnswer
