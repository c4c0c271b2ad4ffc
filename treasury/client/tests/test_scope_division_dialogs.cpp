// The scope-division dialogs: the choice of fund nature, year and batch (the
// adjustment preselection rule and the adjustment sent as "二下" with its
// count), the reason dialog's two modes, and the not-reported list with its
// refusals.

#include <gtest/gtest.h>

#include "scope_division_fixture.h"

#include "K8_Frame_JZZF_FWHFCondi.h"
#include "K8_Frame_JZZF_FWHFZTQuery.h"

namespace test_scope_division_dialogs {

using namespace fwhftest;

namespace {

constexpr ClassID kChoice = 0x13220032;
constexpr ClassID kReason = 0x13220036;
constexpr ClassID kNotReported = 0x13220033;

// Returns the item texts in list order, so a comparison checks the contents and the order
// together.
std::vector<std::string> Texts(const TComboBox& combo) {
    std::vector<std::string> out;
    for (const auto& item : combo.ItemList()) out.push_back(item.Text);
    return out;
}

// Sets up a batch whose fund year and budget year are both 2026, with 二下 as the current batch. The
// count is the number of adjustments so far, and confirmed tells whether the latest one is
// confirmed; the two together drive the preselection.
struct ChoiceFixture : ScopeDivisionFixture {
    ChoiceFixture(int count, bool confirmed) : ScopeDivisionFixture(2, true, false) {
        model.Batch.ZJND = 2026;
        model.Batch.YSND = 2026;
        model.Batch.YSPCID = 2;
        model.Batch.YSPCName = "二下";
        model.Batch.TZCount = count;
        model.Batch.TZQR = confirmed;
    }
    // Opens the dialog and runs act on it (act must close it).
    int Run(std::function<void(TK8FWHFCondiFrame&)> act) {
        // The handler holds act by reference, which works because ShowModalFrame returns only
        // after the dialog has closed. Verify is left to the caller, unlike in a helper that
        // checks the session itself.
        session.User().ExpectModalFrame(kChoice, [&](TQELClientBaseFrame& f) { act(dynamic_cast<TK8FWHFCondiFrame&>(f)); });
        return GetFrameMgr().ShowModalFrame(nullptr, kChoice);
    }
};

TEST(ScopeDivisionChoice, AdjustmentPreselectionRule) {
    struct Case {
        int count;
        bool confirmed;
        const char* year;
        std::vector<std::string> items;
        const char* selected;
    };
    const std::vector<std::string> two{"01 一下", "02 二下"};
    // An unconfirmed latest adjustment is not preselected; the one before it is. Count 3 gives
    // 第2次调整 while unconfirmed and 第3次调整 once confirmed. Count 1 while unconfirmed has no earlier
    // adjustment, so the choice falls back to the batch 二下, just as it does with count 0.
    const Case cases[] = {
        {0, false, "2026年", two, "02 二下"},
        {3, false, "2026年", {"01 一下", "02 二下", "第1次调整", "第2次调整", "第3次调整"}, "第2次调整"},
        {3, true, "2026年", {"01 一下", "02 二下", "第1次调整", "第2次调整", "第3次调整"}, "第3次调整"},
        {1, false, "2026年", {"01 一下", "02 二下", "第1次调整"}, "02 二下"},
        {1, true, "2026年", {"01 一下", "02 二下", "第1次调整"}, "第1次调整"},
        // The year after the fund year never offers adjustments.
        {3, false, "2027年", two, "02 二下"},
    };
    for (const Case& c : cases) {
        ChoiceFixture f(c.count, c.confirmed);
        f.Run([&](TK8FWHFCondiFrame& dlg) {
            EXPECT_EQ(dlg.Caption(), "范围划分");
            EXPECT_EQ(Texts(dlg.CBND), (std::vector<std::string>{"2026年", "2027年"}));
            // The dialog may already show the wanted year, so it is selected only if it differs.
            // Choosing 2027 has to rebuild the batch list, since the adjustments offered for 2026
            // must be gone.
            if (dlg.CBND.Text() != c.year) dlg.Select("CBND", c.year);
            EXPECT_EQ(Texts(dlg.CBPC), c.items) << c.count << c.year;
            EXPECT_EQ(dlg.CBPC.Text(), c.selected) << c.count << c.confirmed << c.year;
            dlg.Execute("取消");
        });
        f.session.User().Verify();
    }
}

TEST(ScopeDivisionChoice, FundNaturesAreGeneralBudgetAndFundsOnly) {
    ChoiceFixture f(0, false);
    f.Run([](TK8FWHFCondiFrame& dlg) {
        EXPECT_EQ(Texts(dlg.CBZJXZ), (std::vector<std::string>{"11 一般预算", "12 基金预算"}));
        EXPECT_EQ(dlg.CBZJXZ.ItemIndex(), 0);
        dlg.Execute("取消");
    });
    // 取消 must not hand any condition to the model.
    EXPECT_TRUE(f.model.Conditions.empty());
}

TEST(ScopeDivisionChoice, AdjustmentIsSentAsTheFinalBatchWithItsCount) {
    ChoiceFixture f(3, false);
    const int result = f.Run([](TK8FWHFCondiFrame& dlg) {
        dlg.Select("CBZJXZ", "12 基金预算");
        // The count of 3 in the fixture is the number of adjustments available; the condition must
        // carry the number of the chosen one, 2. The batch fields hold those of 二下, because an
        // adjustment has no batch row of its own.
        dlg.Select("CBPC", "第2次调整");
        dlg.Execute("确定");
    });
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(f.model.Conditions.size(), 1u);
    const auto& c = f.model.Conditions[0];
    EXPECT_EQ(c.ZJXZID, 2);
    EXPECT_EQ(c.ZJXZDM, "12");
    EXPECT_EQ(c.ZJXZMC, "基金预算");
    EXPECT_EQ(c.ND, 2026);
    EXPECT_EQ(c.FWHFPCID, 2);
    EXPECT_EQ(c.PCMC, "二下");
    EXPECT_EQ(c.PCDM, "02");
    EXPECT_EQ(c.FWHFTZCount, 2);
}

TEST(ScopeDivisionChoice, PlainBatchAndEmptyBatch) {
    ChoiceFixture f(0, false);
    f.Run([&](TK8FWHFCondiFrame& dlg) {
        // Index -1 clears the preselected batch, which is the way to reach the refusal, as the
        // dialog opens with a batch chosen.
        dlg.CBPC.SetItemIndex(-1);
        f.session.User().ExpectHint("预算批次不能为空");
        dlg.Execute("确定");
        // The refusal is a hint and leaves the dialog open, so the same dialog can be completed
        // below.
        EXPECT_TRUE(dlg.ParentForm()->IsOpen());
        dlg.Select("CBPC", "01 一下");
        dlg.Execute("确定");
    });
    f.session.User().Verify();
    // Exactly one condition shows that the refused attempt sent nothing.
    ASSERT_EQ(f.model.Conditions.size(), 1u);
    EXPECT_EQ(f.model.Conditions[0].FWHFPCID, 1);
    EXPECT_EQ(f.model.Conditions[0].PCMC, "一下");
    EXPECT_EQ(f.model.Conditions[0].PCDM, "01");
    EXPECT_EQ(f.model.Conditions[0].FWHFTZCount, 0);
}

TEST(ScopeDivisionChoice, MissingBatchRowEndsWithTheLookupMessage) {
    ChoiceFixture f(0, false);
    // The row is removed before the dialog opens, because the lookup takes place during opening.
    // The failure keeps the dialog from showing, so no modal frame is expected and the result is
    // 0.
    f.session.Database()->Execute("delete from jc_yspc where StdName = '二下'");
    f.session.User().ExpectError("查找批次[二下]基础数据出现错误");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, kChoice), 0);
    f.session.User().Verify();
}

TEST(ScopeDivisionReason, BrowseShowsTheStoredReasonEditTakesTheTypedOne) {
    ScopeDivisionFixture f(2, true, false);
    TFWHFBHYYFilter edit;
    // Edit mode has to be asked for; the browse filter further down leaves ShowType at its
    // default.
    edit.ShowType = TFWHFBHYYShowType::fbstEdit;
    f.session.User().ExpectModalFrame(kReason, [](TQELClientBaseFrame& dlg) {
        EXPECT_EQ(dlg.FindControl("K8Memo1")->ValueText(), "");
        EXPECT_TRUE(dlg.FindControl("K8Button_Ok")->Visible());
        dlg.SetValue("K8Memo1", "基本支出超范围");
        dlg.Execute("确定");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, kReason, &edit), mrOk);
    EXPECT_EQ(edit.BHYY, "基本支出超范围");

    TFWHFBHYYFilter browse;
    browse.BHYY = "已驳回";
    f.session.User().ExpectModalFrame(kReason, [](TQELClientBaseFrame& dlg) {
        // The prefix belongs to the display only: the check after closing finds BHYY in the filter
        // unchanged.
        EXPECT_EQ(dlg.FindControl("K8Memo1")->ValueText(), "驳回原因：已驳回");
        EXPECT_EQ(dlg.FindControl("K8Button_Cancel")->Caption(), "关闭");
        dlg.Execute("关闭");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, kReason, &browse), mrCancel);
    EXPECT_EQ(browse.BHYY, "已驳回");

    // A filter of another class is refused while the dialog is being created, which gives the
    // error and a result of 0.
    TFWHFZTQueryFilter wrong;
    f.session.User().ExpectError("TK8FrmFWHFBHYY.CreateNotify 参数错误!");
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, kReason, &wrong), 0);
    f.session.User().Verify();
}

// Holds a complete query for the batch 二下 of 2008, passed to the dialog by address, so a test can
// alter it before calling Run.
struct NotReportedFixture : ScopeDivisionFixture {
    NotReportedFixture() : ScopeDivisionFixture(2, true, false) {
        query.Data.OrgID = 1;
        query.Data.ND = 2008;
        query.Data.FWHFPCID = 2;
        query.Data.PCMC = "二下";
        query.Data.PCDM = "02";
        query.Data.FWHFTZCount = 2;
        query.Data.ZJXZID = 1;
        query.Data.Title = "未上报查询";
    }
    int Run(std::function<void(TK8FWHFZTFrame&)> act) {
        // A null act means that the dialog must not open, so no modal frame is registered and the
        // caller sets up the expected error instead.
        if (act)
            session.User().ExpectModalFrame(kNotReported, [&](TQELClientBaseFrame& f) {
                act(dynamic_cast<TK8FWHFZTFrame&>(f));
                // Closes the dialog after act, so the act given here just checks and need not end
                // it.
                f.ParentForm()->UserClose();
            });
        return GetFrameMgr().ShowModalFrame(nullptr, kNotReported, &query);
    }
    TFWHFZTQueryFilter query;
};

TEST(ScopeDivisionNotReported, ListsTheSubordinatesNotReportedWithContacts) {
    NotReportedFixture f;
    // Five units lead to three rows. The unit with id 1 is the asking organisation itself and is
    // left out, and 001002 with state 11 counts as reported. States 01, 02 and 99 remain, which
    // with the caption row makes a RowCount of 4.
    f.units = {{1, "001", "本单位", "03", ""},
               {2, "001001", "单位一", "01", ""},
               {3, "001002", "单位二", "11", ""},
               {4, "001003", "单位三", "02", "重报"},
               {5, "001004", "单位四", "99", ""}};
    f.Run([](TK8FWHFZTFrame& dlg) {
        const TK8GridView& g = dlg.Grid();
        EXPECT_EQ(g.Cells(1, 0), "单位代码");
        EXPECT_EQ(g.Cells(9, 0), "操作时间");
        ASSERT_EQ(g.RowCount(), 4);
        EXPECT_EQ(g.Cells(1, 1), "001001");
        EXPECT_EQ(g.Cells(3, 1), "未上报");
        EXPECT_EQ(g.Cells(5, 1), "张一");
        EXPECT_EQ(g.Cells(8, 1), "6001");
        EXPECT_EQ(g.Cells(9, 1), "");
        EXPECT_EQ(g.Cells(1, 2), "001003");
        EXPECT_EQ(g.Cells(4, 2), "重报");
        EXPECT_EQ(g.Cells(5, 2), "");  // no organisation row
        EXPECT_EQ(g.Cells(9, 2), "2008-05-03");
        EXPECT_EQ(g.Cells(3, 3), "未编制");
    });
    f.session.User().Verify();
    // Looks at the request as the service received it, to show that organisation and batch come
    // from the query.
    const auto& sent = f.service.LastSent<TFWHFJob>(jm_FWHF_SXOrgZT);
    EXPECT_EQ(sent.Data.LoginOrgID, 1);
    EXPECT_EQ(sent.Data.FWHFPCID, 2);
    EXPECT_EQ(sent.Data.PCMC, "二下");
}

TEST(ScopeDivisionNotReported, AllReportedOrFailedJobDoesNotOpen) {
    {
        NotReportedFixture f;
        // The asking unit has state 01, which the list above shows as 未上报 for a subordinate. Here
        // it must not matter: the two subordinates have 11 and 12, so everything counts as
        // reported.
        f.units = {{1, "001", "本单位", "01", ""}, {2, "001001", "单位一", "11", ""}, {3, "001002", "单位二", "12", ""}};
        f.session.User().ExpectError("直接下级单位已经全部上报。");
        EXPECT_EQ(f.Run(nullptr), 0);
        f.session.User().Verify();
    }
    {
        // A failed request shows the service's message, not "all reported".
        NotReportedFixture f;
        f.service.Answer<TFWHFJob>(jm_FWHF_SXOrgZT, [](TFWHFJob& job) { job.Data.ErrMsg = "数据库连接中断"; });
        // The text is the dialog's own prefix, a line break and the message from the job.
        f.session.User().ExpectError("获取下级单位范围划分上报状态时出现错误,错误原因：\r\n数据库连接中断");
        EXPECT_EQ(f.Run(nullptr), 0);
        f.session.User().Verify();
    }
}

}  // namespace

}  // namespace test_scope_division_dialogs
