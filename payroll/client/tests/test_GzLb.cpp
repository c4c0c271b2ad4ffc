// Wage categories: new codes, the list's add and delete, the editor and
// its maintenance panel, and the selector of the current category.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "K8_Frame_GzLbEdit.h"
#include "K8_Frame_GzLbList.h"
#include "K8_Util_GzCommFunc.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"

namespace test_GzLb {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;

namespace {

// Makes rows that carry just a code, without a database. The caller owns the collection; in the
// test below the temporary lives until the end of the full expression, long enough for NewGzLbCode
// to read it.
std::unique_ptr<platform::TQELCollection> GzLbRowsOfCodes(std::initializer_list<const char*> codes) {
    auto rows = std::make_unique<platform::TQELCollection>();
    for (const char* code : codes)
        platform::TableLabelByID(pj::tbl_Gz_GzLB).CreateEmptyCacheItem(*rows).FieldByColumnID(pj::gzlbStdCode).SetAsString(code);
    return rows;
}

}  // namespace

TEST(GzLb, NewCodesFollowTheHighest) {
    struct Case {
        std::initializer_list<const char*> Codes;
        const char* Next;
    };
    // No rows give the first code. Otherwise the highest number plus one is padded to three
    // digits: 099 with 010 gives 100, whatever the order of the rows, and 1234 grows to 1235
    // without being cut. A code that is no number gives 002, the same as if 001 were taken.
    const Case cases[] = {
        {{}, "001"}, {{"001", "007"}, "008"}, {{"1234"}, "1235"}, {{"abc"}, "002"}, {{"099", "010"}, "100"},
    };
    for (const auto& c : cases) EXPECT_EQ(NewGzLbCode(*GzLbRowsOfCodes(c.Codes)), c.Next) << c.Next;
}

TEST(GzLb, TheCurrentCategoryCannotBeDeletedAnotherOneGoesThroughTheService) {
    TGzFixture f;
    f.Dm();
    // The answer does nothing, so the delete counts as successful while the test's service changes
    // no data.
    f.service.Answer<pj::TGzLbInfoMngJob>(pj::jm_GzLbInfo_Delete, [](pj::TGzLbInfoMngJob&) {});
    f.session.User().ExpectModalFrame(TK8FrmGzlbList::K8ClassID, [&](platform::TQELClientBaseFrame& dlg) {
        auto& list = dynamic_cast<TK8FrmGzlbList&>(dlg);
        EXPECT_EQ(list.GvGzLb.Cells(2, 1), "在职人员");
        list.GvGzLb.FocusCell(1, 1);  // the current category, right after opening
        // The question comes first even for the current category, and the refusal follows only
        // after a yes. Both are queued before the action because they appear while it runs.
        f.session.User().ExpectAsk("您确认要删除吗？", true).ExpectHint("不能删除当前工资类别!");
        dlg.Execute("Act_Delete");
        list.GvGzLb.FocusCell(1, 2);
        f.session.User().ExpectAsk("您确认要删除吗？", true);
        dlg.Execute("Act_Delete");
        // The heading takes one grid row, so two rows mean that a single category remains.
        EXPECT_EQ(list.GvGzLb.RowCount(), 2);  // one category left
        dlg.Execute("Act_Exit");
    });
    platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8FrmGzlbList::K8ClassID);
    f.session.User().Verify();
    // One call for two confirmed deletes shows that the refused one never reached the service.
    ASSERT_EQ(f.service.Calls<pj::TGzLbInfoMngJob>(pj::jm_GzLbInfo_Delete), 1);
    EXPECT_EQ(f.service.LastSent<pj::TGzLbInfoMngJob>(pj::jm_GzLbInfo_Delete).Data.GzLbID, 2);
}

TEST(GzLb, EditorSavesTheRowAndGuardsItsFields) {
    TGzFixture f;
    f.Dm();
    f.service.Answer<pj::TGzLbInfoMngJob>(pj::jm_GzLbInfo_Save, [](pj::TGzLbInfoMngJob&) {});
    // Category 2 pays its second pay-off this month: "一月多发" stays as it is.
    auto row = GetGzLbList()->ItemAs<platform::TK8CacheItem>(1).Clone();
    // The editor works on a clone, which keeps its changes away from the cached category list. The
    // atom holds just a pointer to it, so row must stay alive until the modal call has returned.
    auto& category = dynamic_cast<platform::TK8CacheItem&>(*row);
    TGzLbEditAtom atom;
    atom.GzLbRow = &category;
    f.session.User().ExpectModalFrame(TK8FrmGzLbEdit::K8ClassID, [&](platform::TQELClientBaseFrame& dlg) {
        auto& editor = dynamic_cast<TK8FrmGzLbEdit&>(dlg);
        EXPECT_FALSE(editor.ChkMultiPay.Enabled());
        EXPECT_TRUE(editor.EdtGzYear.ReadOnly);
        // A name of blanks counts as empty. The hint leaves the editor open, which is why the same
        // dialog can be corrected and confirmed again.
        dlg.SetValue("EdtName", "  ");
        f.session.User().ExpectHint("类别名称不能为空，请检查!");
        dlg.Execute("BtnOK");
        dlg.SetValue("EdtName", "临时工");
        dlg.Execute("BtnOK");
    });
    EXPECT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8FrmGzLbEdit::K8ClassID, &atom),
              platform::mrOk);
    f.session.User().Verify();
    const auto& sent = f.service.LastSent<pj::TGzLbInfoMngJob>(pj::jm_GzLbInfo_Save);
    // The job carries the edited category as its only row, with the corrected name and not the
    // blank one.
    ASSERT_EQ(sent.Count(), 1);
    EXPECT_EQ(sent.ItemAs<platform::TK8CacheItem>(0).FieldByColumnID(pj::gzlbStdName).AsString(), "临时工");

    // Any other creation object is refused with its class named.
    TGzSortSetAtom other;
    // The editor is created directly and not through OpenFrame, so the exception from CreateNotify
    // comes straight to the catch below. The message must contain the class name of the atom that
    // was passed in.
    TK8FrmGzLbEdit editor;
    try {
        editor.CreateNotify(&other, 0);
        ADD_FAILURE();
    } catch (const platform::EQELException& e) {
        EXPECT_EQ(e.Message(), "工资类别编辑窗体不支持类型为[TGzSortSetAtom]的创建过滤子");
    }
}

// A new category starts in the year and period of the login date, not the
// machine's.
TEST(GzLb, ANewCategoryStartsInTheLoginsYearAndPeriod) {
    TGzFixture f;
    f.Dm();
    // A login date far from the 2026 pay-offs of the test data makes the source of the preset
    // values plain: 2019 and 11 can come from neither the existing categories nor today's date.
    f.session.Login(platform::EncodeDate(2019, 11, 15));
    f.session.User().ExpectModalFrame(TK8FrmGzLbEdit::K8ClassID, [&](platform::TQELClientBaseFrame& dlg) {
        auto& editor = dynamic_cast<TK8FrmGzLbEdit&>(dlg);
        EXPECT_EQ(editor.EdtStartYear.Value(), 2019);
        EXPECT_EQ(editor.EdtStartPeriod.Value(), 11);
        EXPECT_EQ(editor.EdtGzYear.Value(), 2019);
        EXPECT_EQ(editor.EdtGzPeriod.Value(), 11);
        // Every field is named by the words beside it.
        const std::pair<const char*, platform::TControl*> named[] = {
            {"类别名称", &editor.EdtName},       {"启用年度", &editor.EdtStartYear}, {"启用期间", &editor.EdtStartPeriod},
            {"当前年度", &editor.EdtGzYear},     {"当前期间", &editor.EdtGzPeriod},  {"每年期间数", &editor.EdtPeriodCount},
            {"备注", &editor.EdtRemark}};
        // Compares pointers, so a caption has to lead to exactly its own field and not just to a
        // control of the same kind.
        for (const auto& [caption, field] : named) EXPECT_EQ(dlg.FindControl(caption), field) << caption;
        // Leaves without saving, so the test needs no answer from the service.
        dlg.Execute("BtnCancel");
    });
    // AddGzLb is called on a list that is set up with InitFrame but not shown. It opens the editor
    // modally, which runs the handler above, so the handler has to be registered first.
    TK8FrmGzlbList list;
    list.InitFrame();
    list.AddGzLb();
    f.session.User().Verify();
}

TEST(GzLb, MaintenanceDeletesOnlyWhatItsConditionNamesAfterTheQuestion) {
    TGzFixture f;
    f.Dm();
    auto& store = f.session.Context().GetAppOptInfoProvider();
    // The condition used below, like '%1', matches A1 and B1 but not C2, so a correct delete
    // removes two of the three.
    for (const char* key : {"A1", "B1", "C2"}) {
        auto item = store.GetOrCreateItem(574, key);
        store.SaveItem(item);
    }
    TK8FrmGzLbEdit editor;
    // This text and the next one start with a valid condition and then go on, with a second
    // statement or with a comment mark. Both are refused with the hint alone; no question is asked
    // and all three items stay.
    editor.EdtMaintain.SetText("StdCode like '%1'; delete from Gz_GzLB");
    f.session.User().ExpectHint("执行出错！");
    editor.ExecDeleteOptions();
    editor.EdtMaintain.SetText("StdCode like '%1' -- all");
    f.session.User().ExpectHint("执行出错！");
    editor.ExecDeleteOptions();
    EXPECT_EQ(store.ItemsOfType(574).size(), 3u);

    editor.EdtMaintain.SetText("StdCode like '%1'");
    // The number of matching items is already in the question, so it is found before anything is
    // deleted. Answering no leaves the store as it was; the same call answered with yes leaves
    // only C2.
    f.session.User().ExpectAsk("将删除 2 条工资列选方案，是否继续？", false);
    editor.ExecDeleteOptions();
    EXPECT_EQ(store.ItemsOfType(574).size(), 3u);
    f.session.User().ExpectAsk("将删除 2 条工资列选方案，是否继续？", true);
    editor.ExecDeleteOptions();
    EXPECT_EQ(store.ItemsOfType(574).size(), 1u);
    f.session.User().Verify();
}

TEST(GzLb, SelectorMakesTheChosenCategoryCurrent) {
    TGzFixture f;
    f.Dm();
    f.session.User().ExpectModalFrame(TK8FrmGzLbSelect::K8ClassID, [](platform::TQELClientBaseFrame& dlg) {
        auto& selector = dynamic_cast<TK8FrmGzLbSelect&>(dlg);
        EXPECT_EQ(selector.LblCurrent.Caption(), "当前工资类别：在职人员");
        // The current category is focused on opening. In this grid 在职人员 stands in row 2, one lower
        // than in the list dialog, so 临时人员 is in row 3.
        EXPECT_EQ(selector.GvGzLb.Row(), 2);
        selector.GvGzLb.FocusCell(2, 3);
        dlg.Execute("BtnOK");
    });
    EXPECT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8FrmGzLbSelect::K8ClassID), platform::mrOk);
    f.session.User().Verify();
    // Read after the dialog has closed: 确定 changes the current category for the client as a whole,
    // not just inside the dialog.
    EXPECT_EQ(GetCurrGzLb()->FieldByColumnID(pj::gzlbStdName).AsString(), "临时人员");
}

}  // namespace test_GzLb
