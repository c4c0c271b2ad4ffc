// The payroll voucher screen: the template tree and the two line grids as
// opened, the amounts of the chosen period, adding a template through the
// line editor with the save's refusals, changing and cancelling, deleting a
// line and a template, and the voucher handed to the ledger.
#include <gtest/gtest.h>

#include "GzPzFixture.h"
#include "K8_Frame_GatheredItem.h"
#include "K8_Frame_GzCreatePz.h"
#include "K8_Frame_GzCreatePzItem.h"
#include "platform/ledgerops/gl.h"
#include "platform/ledgerops/ledgertables.h"
#include "platform/screens/framemgr.h"

namespace test_GzCreatePzFrame {

using namespace payroll_client;
namespace pj = platform::payroll_jobs;
using platform::TK8CacheItem;
using platform::TK8GridView;

namespace {

struct TPzScreenFixture : testkit::TGzPzFixture {
    TPzScreenFixture() {
        session.Database()->ExecScript(
            "insert into JC_KM (RwID, StdCode, StdName, FZHS) values (1, '5001', '工资', 'XM;BM'),"
            "  (2, '2211', '应付工资', '');"
            "insert into JC_XM (RwID, StdCode, StdName) values (7, 'P01', '项目一');");
        // A line's amount: 100.5 a period, plus a crumb the three-decimal rounding drops.
        service.Answer<pj::TGzGetPzItemQuantityJob>(pj::jm_GzGetPzItemQuantity, [this](pj::TGzGetPzItemQuantityJob& job) {
            auto& rs = job.AddRecordSet();
            rs.AddField("Amount", platform::dtFloat);
            rs.AppendRow({platform::Variant(zero ? 0.0 : job.Data.GzPeriod * 100.5 + 0.0004)});
        });
        Dm();
    }
    TGzCreatePzFrame& Open() {
        platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, TGzCreatePzFrame::K8ClassID);
        auto* form = platform::ActiveForm();
        auto* frame = form ? dynamic_cast<TGzCreatePzFrame*>(form->HostedFrame()) : nullptr;
        if (!frame) throw std::runtime_error("the voucher screen did not open");
        return *frame;
    }
    // The line editor answered by act.
    void ExpectLineEditor(const std::function<void(TCreatePzItemFrame&)>& act) {
        session.User().ExpectModalFrame(TCreatePzItemFrame::K8ClassID, [act](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<TCreatePzItemFrame&>(frame));
        });
    }
    // A new line in the editor: summary, account, the first summary item.
    void FillLine(TCreatePzItemFrame& dlg, const char* summary, const char* account) {
        dlg.SetValue("EdtSummary", summary);
        dlg.SetValue("EdtAccount", account);
        session.User().ExpectModalFrame(TGatheredItemFrame::K8ClassID,
                                        [](platform::TQELClientBaseFrame& item) { item.Execute("确定(&O)"); });
        dlg.Execute("EdtItem");
    }
    bool zero = false;
};

// The texts of a grid's column from the first line row to the blank last row.
std::vector<std::string> Column(const TK8GridView& grid, int col) {
    std::vector<std::string> out;
    for (int row = GzPzFirstLineRow; row < grid.RowCount() - 1; ++row) out.push_back(grid.Cells(col, row));
    return out;
}

std::vector<std::string> Children(const platform::TTreeView& tree) {
    std::vector<std::string> out;
    const platform::TTreeNode* root = tree.GetFirstNode();
    for (int i = 0; root && i < root->Count(); ++i) out.push_back(root->Item(i)->Text);
    return out;
}

}  // namespace

TEST(GzCreatePzFrame, OpensWithTheFirstTemplateAndTheAmountsOfTheCurrentPeriod) {
    TPzScreenFixture f;
    TGzCreatePzFrame& s = f.Open();
    EXPECT_EQ(Children(s.TvTemplates), (std::vector<std::string>{"计提工资", "ABC"}));
    EXPECT_EQ(s.TvTemplates.Selected()->Text, "计提工资");
    EXPECT_EQ(s.EdtName.Text(), "计提工资");
    EXPECT_EQ(s.CmbGroup.Text(), "记");
    EXPECT_EQ(s.State(), FBrowse);
    EXPECT_FALSE(s.EdtName.Enabled());
    EXPECT_FALSE(s.Act_Save.Enabled());
    EXPECT_FALSE(s.Act_AddLine.Enabled());
    EXPECT_TRUE(s.Act_CreatePz.Enabled());
    // Header row 1, one line, the blank last row; the hidden columns.
    ASSERT_EQ(s.GvDebit.RowCount(), 4);
    EXPECT_FALSE(s.GvDebit.RowVisible(0));
    EXPECT_EQ(s.GvDebit.Cells(pcSummary, GzPzHeadRow), "摘  要");
    EXPECT_EQ(s.GvDebit.Cells(pcBizDate, GzPzHeadRow), "业务日期");
    for (int col : {0, int(pcRangeCondition), int(pcItemExpression), int(pcSpare)})
        EXPECT_FALSE(s.GvDebit.Columns(col).Visible) << col;
    EXPECT_EQ(s.GvDebit.Columns(pcNo).Width, 30);
    EXPECT_EQ(Column(s.GvDebit, pcNo), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Column(s.GvDebit, pcSummary), (std::vector<std::string>{"工资"}));
    EXPECT_EQ(Column(s.GvCredit, pcKmCode), (std::vector<std::string>{"2211"}));
    EXPECT_EQ(Column(s.GvDebit, pcHsText), (std::vector<std::string>{"项目一"}));
    EXPECT_EQ(Column(s.GvDebit, pcRate), (std::vector<std::string>{"1.000"}));
    EXPECT_EQ(Column(s.GvDebit, pcDateCaption), (std::vector<std::string>{"期间最后一天"}));
    // Periods 1 to 3, the last chosen: one amount request per line, three decimals.
    EXPECT_EQ(s.CmbPeriod.Count(), 3);
    EXPECT_EQ(s.CmbPeriod.Text(), "3");
    EXPECT_EQ(f.service.Calls<pj::TGzGetPzItemQuantityJob>(), 2);
    EXPECT_EQ(Column(s.GvDebit, pcAmount), (std::vector<std::string>{"301.5"}));
    EXPECT_EQ(Column(s.GvDebit, pcBizDate), (std::vector<std::string>{"2026-03-31"}));
    EXPECT_EQ(Column(s.GvCredit, pcBizDate), (std::vector<std::string>{"2026-03-31"}));  // the login date

    // Another period recomputes without leaving browse.
    s.Select("CmbPeriod", "2");
    EXPECT_EQ(f.service.Calls<pj::TGzGetPzItemQuantityJob>(), 4);
    EXPECT_EQ(f.service.LastSent<pj::TGzGetPzItemQuantityJob>(pj::jm_GzGetPzItemQuantity).Data.GzPeriod, 2);
    EXPECT_EQ(Column(s.GvDebit, pcAmount), (std::vector<std::string>{"201"}));
    EXPECT_EQ(Column(s.GvDebit, pcBizDate), (std::vector<std::string>{"2026-02-28"}));
    EXPECT_EQ(s.State(), FBrowse);

    // Another template: its (no) lines, the name.
    s.Select("TvTemplates", "所有凭证/ABC");
    EXPECT_EQ(s.EdtName.Text(), "ABC");
    EXPECT_EQ(s.GvDebit.RowCount(), 3);
    EXPECT_EQ(s.GvCredit.RowCount(), 3);
    platform::ActiveForm()->Close(true);
}

TEST(GzCreatePzFrame, ACategoryWithoutTemplatesShowsOnlyTheRoot) {
    TPzScreenFixture f;
    f.session.Database()->ExecScript("delete from Gz_CreatePzMain where GzLbID = 1");
    TGzCreatePzFrame& s = f.Open();
    EXPECT_EQ(s.TvTemplates.Count(), 1);
    EXPECT_EQ(s.TvTemplates.Selected()->Text, "所有凭证");
    EXPECT_EQ(s.GvDebit.RowCount(), 3);
    EXPECT_EQ(f.service.Calls<pj::TGzCreatePzItemJob>(), 0);
    EXPECT_EQ(f.service.Calls<pj::TGzCreatePzGetHsCombsJob>(), 0);
    EXPECT_FALSE(s.Act_Modify.Enabled());
    EXPECT_FALSE(s.Act_CreatePz.Enabled());
    platform::ActiveForm()->Close(true);
}

TEST(GzCreatePzFrame, AddingATemplateThroughTheLineEditorWithTheSaveRefusals) {
    TPzScreenFixture f;
    TGzCreatePzFrame& s = f.Open();
    s.Execute("增加");
    EXPECT_EQ(s.State(), FAdd);
    EXPECT_EQ(s.EdtName.Text(), "");
    EXPECT_TRUE(s.EdtName.Enabled());
    EXPECT_FALSE(s.Act_CreatePz.Enabled());
    EXPECT_EQ(s.GvDebit.RowCount(), 3);

    // A debit line with a project; the editor starts at the category's current period.
    f.ExpectLineEditor([&f](TCreatePzItemFrame& dlg) {
        f.FillLine(dlg, "计提", "5001");
        dlg.SetValue("EdtProject", "P01");
        dlg.Select("CmbDate", "期间第一天");
        dlg.Execute("确定(&O)");
    });
    s.Execute("增行");
    f.session.User().Verify();
    EXPECT_EQ(f.service.LastSent<pj::TGzGetPzItemQuantityJob>(pj::jm_GzGetPzItemQuantity).Data.GzPeriod, 3);
    ASSERT_EQ(s.GvDebit.RowCount(), 4);
    EXPECT_EQ(Column(s.GvDebit, pcNo), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Column(s.GvDebit, pcKmName), (std::vector<std::string>{"工资"}));
    EXPECT_EQ(Column(s.GvDebit, pcItemCaption), (std::vector<std::string>{"基本工资"}));
    EXPECT_EQ(Column(s.GvDebit, pcAmount), (std::vector<std::string>{"301.50"}));  // two decimals when edited
    EXPECT_EQ(Column(s.GvDebit, pcHsText), (std::vector<std::string>{"项目一"}));
    EXPECT_EQ(s.GvDebit.Cell(pcRate, GzPzFirstLineRow).Tag, GzPzDimsChosenMark);
    EXPECT_EQ(Column(s.GvDebit, pcBizDate), (std::vector<std::string>{"2026-03-01"}));

    // The refusals in their order; the line stays and nothing is sent.
    struct Case {
        const char* Name;
        const char* Refusal;
    };
    for (const Case& c : {Case{" ", "请输入凭证名称！"}, Case{" 计提工资 ", "已经存在这样的凭证，请重新输入凭证名称！"},
                          Case{"新凭证", "请填入贷方分录！"}}) {
        s.SetValue("EdtName", c.Name);
        f.session.User().ExpectHint(c.Refusal);
        s.Execute("保存");
        f.session.User().Verify();
    }
    EXPECT_EQ(f.service.Calls<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_Add), 0);
    EXPECT_EQ(s.GvDebit.RowCount(), 4);

    // A credit line on the credit side; "计算" keeps a new template new.
    s.Execute("RbCredit");
    f.ExpectLineEditor([&f](TCreatePzItemFrame& dlg) {
        f.FillLine(dlg, "应付", "2211");
        dlg.Execute("确定(&O)");
    });
    s.Execute("增行");
    EXPECT_EQ(Column(s.GvCredit, pcKmCode), (std::vector<std::string>{"2211"}));
    s.Execute("计算");
    EXPECT_EQ(s.State(), FAdd);
    EXPECT_EQ(Column(s.GvCredit, pcAmount), (std::vector<std::string>{"301.5"}));

    s.SetValue("EdtName", " 新凭证 ");
    s.Execute("保存");
    const auto& job = f.service.LastSent<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_Add);
    EXPECT_EQ(job.Data.TempName, "新凭证");
    EXPECT_EQ(job.Data.PzGroupID, 4);
    ASSERT_EQ(job.Count(), 2);
    auto& debit = const_cast<pj::TGzCreatePzJob&>(job).ItemAs<TK8CacheItem>(0);
    EXPECT_EQ(debit.FieldByColumnID(pj::gzpiSide).AsInteger(), psDebit);
    EXPECT_EQ(debit.FieldByColumnID(pj::gzpiKMID).AsInteger(), 1);
    EXPECT_DOUBLE_EQ(debit.FieldByColumnID(pj::gzpiAmount).AsFloat(), 301.5);
    EXPECT_EQ(debit.FieldByColumnID(pj::gzpiItemExpression).AsString(), "P.F1");
    EXPECT_EQ(debit.FieldByColumnID(pj::gzpiDateRule).AsInteger(), drPeriodFirstDay);
    EXPECT_EQ(debit.ItemAs<TK8CacheItem>(0).FieldByColumnID(platform::hcMode).AsString(), "10");
    EXPECT_EQ(debit.ItemAs<TK8CacheItem>(0).FieldByColumnID(platform::hcXMID).AsInteger(), 7);
    auto& credit = const_cast<pj::TGzCreatePzJob&>(job).ItemAs<TK8CacheItem>(1);
    EXPECT_EQ(credit.FieldByColumnID(pj::gzpiSide).AsInteger(), psCredit);
    EXPECT_EQ(credit.ItemAs<TK8CacheItem>(0).FieldByColumnID(platform::hcMode).AsString(), "11");
    EXPECT_EQ(credit.ItemAs<TK8CacheItem>(0).FieldByColumnID(platform::hcRwID).AsInteger(), 0);
    // Loaded again, the first template selected, browse.
    EXPECT_EQ(f.service.Calls<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_List), 2);
    EXPECT_EQ(s.TvTemplates.Selected()->Text, "计提工资");
    EXPECT_EQ(s.State(), FBrowse);
    platform::ActiveForm()->Close(true);
}

// A second template saved new among the others stays chosen, whether the
// service answers the new template's identifier or leaves it to the list.
TEST(GzCreatePzFrame, ASavedNewTemplateStaysChosenAmongTheOthers) {
    for (const bool answersID : {true, false}) {
        SCOPED_TRACE(answersID ? "the service answers the identifier" : "found by its name");
        TPzScreenFixture f;
        f.service.Answer<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_Add, [&f, answersID](pj::TGzCreatePzJob& job) {
            f.session.Database()->Execute(
                "insert into Gz_CreatePzMain (RwID, GzLbID, GzYear, PzGroupID, TempName, PzGroupWord) "
                "values (10, ?, ?, ?, ?, '记')",
                {job.Data.GzLbID, job.Data.GzYear, job.Data.PzGroupID, job.Data.TempName});
            if (answersID) job.Data.PzTempID = 10;
        });
        TGzCreatePzFrame& s = f.Open();
        s.Execute("增加");
        s.SetValue("EdtName", "发放工资");
        f.ExpectLineEditor([&f](TCreatePzItemFrame& dlg) {
            f.FillLine(dlg, "发放", "2211");
            dlg.Execute("确定(&O)");
        });
        s.Execute("增行");
        s.Execute("RbCredit");
        f.ExpectLineEditor([&f](TCreatePzItemFrame& dlg) {
            f.FillLine(dlg, "发放", "5001");
            dlg.Execute("确定(&O)");
        });
        s.Execute("增行");
        s.Execute("保存");
        f.session.User().Verify();
        EXPECT_EQ(Children(s.TvTemplates), (std::vector<std::string>{"计提工资", "ABC", "发放工资"}));
        EXPECT_EQ(s.TvTemplates.Selected()->Text, "发放工资");
        EXPECT_EQ(s.SelectedTemplate(), 10);
        EXPECT_EQ(s.EdtName.Text(), "发放工资");
        EXPECT_EQ(s.State(), FBrowse);
        EXPECT_TRUE(s.Act_CreatePz.Enabled());
        platform::ActiveForm()->Close(true);
    }
}

TEST(GzCreatePzFrame, ModifyEditsALineInPlaceDeletesALineAndCancelShowsTheStoredLines) {
    TPzScreenFixture f;
    TGzCreatePzFrame& s = f.Open();
    // In browse a double-click opens nothing.
    s.Select("GvDebit", "2,2");
    s.DoubleClick("GvDebit");
    s.Execute("修改");
    EXPECT_EQ(s.State(), FModify);
    // The blank last row opens nothing either.
    s.Select("GvDebit", "2,3");
    s.DoubleClick("GvDebit");
    f.session.User().Verify();

    s.Select("CmbPeriod", "2");
    s.Select("GvDebit", "2,2");
    f.ExpectLineEditor([](TCreatePzItemFrame& dlg) {
        // The line's values, its combination's project, the chosen period.
        EXPECT_EQ(dlg.EdtSummary.Text(), "工资");
        EXPECT_EQ(dlg.EdtAccount.Text(), "5001 工资");
        EXPECT_EQ(dlg.EdtProject.Text(), "P01 项目一");
        EXPECT_EQ(dlg.CmbDate.Text(), "期间最后一天");
        dlg.SetValue("EdtSummary", "工资二");
        dlg.Execute("确定(&O)");
    });
    s.DoubleClick("GvDebit");
    f.session.User().Verify();
    EXPECT_EQ(f.service.LastSent<pj::TGzGetPzItemQuantityJob>(pj::jm_GzGetPzItemQuantity).Data.GzPeriod, 2);
    ASSERT_EQ(s.GvDebit.RowCount(), 4);
    EXPECT_EQ(Column(s.GvDebit, pcSummary), (std::vector<std::string>{"工资二"}));
    EXPECT_EQ(Column(s.GvDebit, pcAmount), (std::vector<std::string>{"201.00"}));
    EXPECT_EQ(Column(s.GvDebit, pcBizDate), (std::vector<std::string>{"2026-02-28"}));

    // 删行 on the credit side, chosen by a click into its grid.
    s.Select("GvCredit", "2,2");
    EXPECT_EQ(s.ChosenSide(), psCredit);
    s.Execute("删行");
    EXPECT_EQ(s.GvCredit.RowCount(), 3);
    f.session.User().ExpectHint("请填入贷方分录！");
    s.Execute("保存");
    f.session.User().Verify();
    EXPECT_EQ(f.service.Calls<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_Modify), 0);

    s.Execute("取消");
    EXPECT_EQ(s.State(), FBrowse);
    EXPECT_EQ(Column(s.GvDebit, pcSummary), (std::vector<std::string>{"工资"}));
    EXPECT_EQ(Column(s.GvCredit, pcSummary), (std::vector<std::string>{"应付"}));

    // A change saved: the modify job with the template, the tree on it.
    s.Select("TvTemplates", "所有凭证/计提工资");
    s.Execute("修改");
    s.Execute("保存");
    const auto& job = f.service.LastSent<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_Modify);
    EXPECT_EQ(job.Data.PzTempID, 1);
    EXPECT_EQ(job.Count(), 2);
    EXPECT_EQ(s.TvTemplates.Selected()->Text, "计提工资");
    EXPECT_EQ(s.State(), FBrowse);
    platform::ActiveForm()->Close(true);
}

TEST(GzCreatePzFrame, DeletingATemplateAsksFirst) {
    TPzScreenFixture f;
    TGzCreatePzFrame& s = f.Open();
    s.Select("TvTemplates", "所有凭证/ABC");
    f.session.User().ExpectAsk("您确实要删除凭证模板[ABC]吗？", false);
    s.Execute("删除");
    EXPECT_EQ(f.service.Calls<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_Delete), 0);
    f.session.User().ExpectAsk("您确实要删除凭证模板[ABC]吗？", true);
    s.Execute("删除");
    f.session.User().Verify();
    const auto& job = f.service.LastSent<pj::TGzCreatePzJob>(pj::jm_GzCreatePz_Delete);
    EXPECT_EQ(job.Data.PzTempID, 2);
    EXPECT_EQ(job.Data.TempName, "ABC");
    EXPECT_EQ(s.TvTemplates.Selected()->Text, "计提工资");
    platform::ActiveForm()->Close(true);
}

// 计算 with new amounts takes the template into a change: 生成凭证 waits and
// says for what, and 取消 or 保存 gives it back on the same screen.
TEST(GzCreatePzFrame, AfterCalcTheVoucherWaitsForSaveOrCancelAndSaysSo) {
    TPzScreenFixture f;
    TGzCreatePzFrame& s = f.Open();
    for (const char* back : {"取消", "保存"}) {
        SCOPED_TRACE(back);
        s.Execute("计算");
        s.Act_CreatePz.Update();
        EXPECT_FALSE(s.Act_CreatePz.Enabled());
        EXPECT_EQ(s.Act_CreatePz.Hint(), "计算后模板正在编辑：先“保存”或“取消”，再生成凭证");
        s.Execute(back);
        EXPECT_EQ(s.State(), FBrowse);
        s.Act_CreatePz.Update();
        EXPECT_TRUE(s.Act_CreatePz.Enabled());
        EXPECT_EQ(s.Act_CreatePz.Hint(), "");
        EXPECT_EQ(s.TvTemplates.Selected()->Text, "计提工资");
    }
    // The root chosen: which template to take.
    s.Select("TvTemplates", "所有凭证");
    s.Act_CreatePz.Update();
    EXPECT_FALSE(s.Act_CreatePz.Enabled());
    EXPECT_EQ(s.Act_CreatePz.Hint(), "先在“所有凭证”下选择一个凭证模板");
    platform::ActiveForm()->Close(true);
}

// 计算 giving the stored amounts leaves a saved template as it is: the voucher
// is made at once. During a change it stays a change, said as one.
// A change begun by 修改 stays one through 计算, with the plain hint.
TEST(GzCreatePzFrame, CalcDuringAChangeKeepsThePlainHint) {
    TPzScreenFixture f;
    TGzCreatePzFrame& s = f.Open();
    s.Execute("修改");
    s.Execute("计算");
    EXPECT_EQ(s.State(), FModify);
    s.Act_CreatePz.Update();
    EXPECT_EQ(s.Act_CreatePz.Hint(), "模板正在编辑：先“保存”或“取消”，再生成凭证");
    platform::ActiveForm()->Close(true);
}

TEST(GzCreatePzFrame, TheVoucherOfTheShownAmountsGoesToTheLedger) {
    TPzScreenFixture f;
    auto& db = *f.session.Database();
    platform::SaveAccountSet(db, {2026, 3, 1, "本单位"});
    platform::TLedgerVoucherEditor editor(db);
    editor.RegisterObjFilter();
    f.zero = true;
    TGzCreatePzFrame& s = f.Open();
    f.session.User().ExpectError("凭证的所有分录都为0不能生成凭证.");
    s.Execute("生成凭证");
    f.session.User().Verify();
    EXPECT_EQ(db.QueryValue("select count(*) from ZW_AcctVchr").AsInteger(), 0);

    f.zero = false;
    s.Select("CmbPeriod", "1");
    // The ledger is at period 3; the voucher it took is shown entry by entry.
    f.session.User().ExpectWarning("期间不相同").ExpectHint(
        "已生成凭证 记-1。\n借 5001 工资 100.50 摘要“工资”\n贷 2211 应付工资 100.50 摘要“应付”");
    s.Execute("生成凭证");
    f.session.User().Verify();
    EXPECT_EQ(db.QueryValue("select count(*) from ZW_AcctVchrItem where Debit = 100.5 and HsCombID = 9").AsInteger(), 1);
    EXPECT_EQ(db.QueryValue("select count(*) from ZW_AcctVchrItem where Credit = 100.5").AsInteger(), 1);
    EXPECT_EQ(db.QueryValue("select LogText from Sys_OperationLog where Caption = '生成凭证'").AsString(), "记-1");
    platform::ActiveForm()->Close(true);
}

}  // namespace test_GzCreatePzFrame
