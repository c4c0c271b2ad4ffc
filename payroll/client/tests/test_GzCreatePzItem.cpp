// The voucher template line editor: the checks in their order, the rate of
// 0 taken as 1, the account's tags enabling the dimensions, the amount the
// service answers written back unrounded, and a failing amount request.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "K8_Frame_GzCreatePzItem.h"
#include "platform/screens/framemgr.h"

namespace test_GzCreatePzItem {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;

namespace {

// Runs the line editor as a modal dialog against a scripted service and a small database. A test
// fills an atom with Line, adjusts it, and passes it to Edit with a callback that plays the user.
// When Edit returns, the dialog is closed, and the test compares the atom, the modal result and
// the request kept in sent. The fixture's service answer is installed in the constructor, so a
// test that wants a failure replaces it before calling Edit.
struct TPzItemFixture : TGzFixture {
    TPzItemFixture() {
        // Account 5001 carries the tags XM and BM and account 2211 carries none; the tests on
        // enabling and clearing dimensions depend on this difference.
        session.Database()->ExecScript(
            "insert into JC_KM (RwID, StdCode, StdName, FZHS) values (1, '5001', '工资', 'XM;BM'), (2, '2211', '应付工资', '');"
            "insert into JC_XM (RwID, StdCode, StdName) values (7, 'P01', '项目一');");
        service.Answer<pj::TGzGetPzItemQuantityJob>(pj::jm_GzGetPzItemQuantity, [this](pj::TGzGetPzItemQuantityJob& job) {
            // Copied here because the job belongs to the call, while the tests check the request
            // after the dialog has closed.
            sent = job.Data;
            auto& rs = job.AddRecordSet();
            rs.AddField("Amount", platform::dtFloat);
            // Four decimals, so that rounding to two or three places on the way into the atom
            // would show.
            rs.AppendRow({platform::Variant(1234.5678)});
        });
        Dm();
    }
    // The callback is registered before OpenFrame because the modal call returns only once the
    // dialog is closed; act must therefore end with OK or Cancel. Capturing by reference works for
    // the same reason: the callback runs while this call is still active. Verify then fails the
    // test if an expected dialog or message never came.
    int Edit(TGzCreatePzItemAtom& atom, const std::function<void(TCreatePzItemFrame&)>& act) {
        session.User().ExpectModalFrame(TCreatePzItemFrame::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<TCreatePzItemFrame&>(frame));
        });
        const int result = platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TCreatePzItemFrame::K8ClassID, &atom);
        session.User().Verify();
        return result;
    }
    // A line of category 1, 2026 period 3, with its summary item and account.
    static void Line(TGzCreatePzItemAtom& atom) {
        atom.Data.GzLbID = 1;
        atom.Data.GzYear = 2026;
        atom.Data.GzPeriod = 3;
        atom.Data.Summary = "计提工资";
        atom.Data.AccountID = 1;
        atom.Data.AccountCode = "5001";
        atom.Data.AccountName = "工资";
        atom.Data.ItemCaption = "基本工资";
        atom.Data.ItemExpression = "P.F1";
        atom.Data.RangeCondition = "E.BMID = 2";
        // Left at 0 on purpose: the editor is expected to show it as 1.
        atom.Data.Rate = 0;
    }
    pj::TGzGetPzItemQuantityJobData sent;
};

}  // namespace

// Each case supplies what the one before lacked, so the next check is the first to fail. All four
// leave the rate unusable, yet only the last, with summary, account and item present, reports it.
TEST(GzCreatePzItem, ChecksComeInTheirOrderAndNothingIsAskedMeanwhile) {
    struct Case {
        const char* Summary;
        const char* Account;  // typed code, "" to clear
        bool Item;
        const char* Rate;
        const char* Message;
    };
    // 0.00004 is not zero, but the editor is expected to treat it as a missing rate.
    const Case cases[] = {
        {"", "", false, "0", "请填入摘要！"},
        {"计提", "", false, "0", "请设置科目！"},
        {"计提", "5001", false, "0", "请设置汇总项目！"},
        {"计提", "5001", true, "0.00004", "请填入乘以比率！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        TPzItemFixture f;
        TGzCreatePzItemAtom atom;
        TPzItemFixture::Line(atom);
        // Only the caption is cleared and ItemExpression keeps P.F1, so the missing item is
        // recognised by its caption.
        if (!c.Item) atom.Data.ItemCaption.clear();
        f.Edit(atom, [&](TCreatePzItemFrame& dlg) {
            dlg.SetValue("EdtSummary", c.Summary);
            dlg.SetValue("EdtAccount", c.Account);
            dlg.SetValue("EdtRate", c.Rate);
            f.session.User().ExpectHint(c.Message);
            dlg.Execute("确定(&O)");
            EXPECT_EQ(dlg.GetModalResult(), 0) << "stays open";
            // The refused OK left the dialog open; without this Cancel the modal call would not
            // end properly.
            dlg.Execute("取消(&C)");
        });
        EXPECT_EQ(f.service.Calls<pj::TGzGetPzItemQuantityJob>(), 0);
    }
}

TEST(GzCreatePzItem, OkWritesTheLineWithTheUnroundedAmount) {
    TPzItemFixture f;
    TGzCreatePzItemAtom atom;
        TPzItemFixture::Line(atom);
    // Only the identifier is given. The editor looks up the code and name, shows them as "P01
    // 项目一", and OK writes the code back to the atom.
    atom.Dims[pdProject].ID = 7;
    EXPECT_EQ(f.Edit(atom,
                     [](TCreatePzItemFrame& dlg) {
                         EXPECT_EQ(dlg.EdtRate.Value(), 1) << "a rate of 0 is 1";
                         EXPECT_TRUE(dlg.EdtProject.Enabled());
                         EXPECT_EQ(dlg.EdtProject.Text(), "P01 项目一");
                         EXPECT_FALSE(dlg.EdtDept.Enabled()) << "only the dimensions the line holds";
                         // Typing the code, even the one already there, applies the account's
                         // tags; on opening, the dimensions followed what the line held.
                         dlg.SetValue("EdtAccount", "5001");  // its tags: project and department
                         EXPECT_TRUE(dlg.EdtDept.Enabled());
                         EXPECT_FALSE(dlg.EdtCustomer.Enabled());
                         EXPECT_EQ(dlg.EdtProject.Text(), "P01 项目一") << "a tagged dimension keeps its value";
                         dlg.SetValue("EdtDept", "02");
                         dlg.Select("CmbDate", "期间最后一天");
                         dlg.Execute("确定(&O)");
                     }),
              platform::mrOk);
    EXPECT_EQ(f.sent.GzLbID, 1);
    EXPECT_EQ(f.sent.GzYear, 2026);
    EXPECT_EQ(f.sent.GzPeriod, 3);
    // The line's RangeCondition travels as Condition and its ItemExpression as SumItem.
    EXPECT_EQ(f.sent.Condition, "E.BMID = 2");
    EXPECT_EQ(f.sent.SumItem, "P.F1");
    EXPECT_DOUBLE_EQ(atom.Data.Amount, 1234.5678);
    EXPECT_EQ(atom.Data.Rate, 1);
    EXPECT_EQ(atom.Data.DateRule, 2);
    EXPECT_EQ(atom.Dims[pdProject].Code, "P01");
    EXPECT_EQ(atom.Dims[pdDept].ID, 3);
    EXPECT_EQ(atom.Dims[pdDept].Name, "财务处");
}

TEST(GzCreatePzItem, AnAccountWithoutTheProjectTagClearsTheProject) {
    TPzItemFixture f;
    TGzCreatePzItemAtom atom;
        TPzItemFixture::Line(atom);
    // Set so that there is a project to clear when the account changes to 2211.
    atom.Dims[pdProject].ID = 7;
    f.Edit(atom, [](TCreatePzItemFrame& dlg) {
        dlg.SetValue("EdtAccount", "2211");
        EXPECT_EQ(dlg.EdtAccount.Text(), "2211 应付工资");
        EXPECT_FALSE(dlg.EdtProject.Enabled());
        EXPECT_EQ(dlg.EdtProject.Text(), "");
        EXPECT_FALSE(dlg.EdtDept.Enabled());
        dlg.Execute("确定(&O)");
    });
    EXPECT_EQ(atom.Data.AccountID, 2);
    EXPECT_EQ(atom.Data.AccountName, "应付工资");
}

TEST(GzCreatePzItem, AFailingAmountRequestKeepsTheDialogOpen) {
    TPzItemFixture f;
    // Line gives a complete entry, so the refusal can come only from the amount request. The user
    // sees the editor's general hint, not the service's own text.
    f.service.Fail<pj::TGzGetPzItemQuantityJob>(pj::jm_GzGetPzItemQuantity, "条件有误");
    TGzCreatePzItemAtom atom;
        TPzItemFixture::Line(atom);
    EXPECT_EQ(f.Edit(atom,
                     [&f](TCreatePzItemFrame& dlg) {
                         f.session.User().ExpectHint("设置出错，请重新设置！");
                         dlg.Execute("确定(&O)");
                         EXPECT_EQ(dlg.GetModalResult(), 0);
                         dlg.Execute("取消(&C)");
                     }),
              platform::mrCancel);
    EXPECT_EQ(atom.Data.Amount, 0);
}

}  // namespace test_GzCreatePzItem
