// The collect queries: the collect settings (amounts summed except the tax
// rate, fixed columns kept), the department condition (levels, detail
// departments, this category's schemes deleted only), the month and tax
// screens, and the department summary that closes when its condition is
// cancelled.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "K8_Frame_GzBmCollectQC.h"
#include "K8_Frame_GzCollectQueries.h"
#include "K8_Frame_GzCollectQuerySet.h"
#include "K8_Frame_GzPersonalIncomeTax.h"
#include "K8_Frame_GzQueryFaSel.h"
#include "platform/data/optstore.h"
#include "platform/screens/framemgr.h"

namespace test_GzCollectQueries {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;

namespace {

// Gives the captions in list order, so a test can compare the rows and their sequence at once;
// with checkedOnly set, unticked rows are left out.
std::vector<std::string> Texts(const platform::TListBox& list, bool checkedOnly = false) {
    std::vector<std::string> out;
    for (const auto& item : list.Items)
        if (!checkedOnly || item.Checked) out.push_back(item.Text);
    return out;
}

// A scheme of the tax view: two grouped texts, the rate grouped, two sums.
void TaxScheme(TQueryFaSet& scheme) {
    auto& fields = scheme.SelFields();
    // The State a field carries decides where the settings dialog shows it: grouped fields land in
    // LstGroup, ssGathered ones ticked in LstSum, ssNone ones unticked in LstSum.
    fields.NewSelField(GzLabelEmployeeInfo, "EmployeeName", true, true, 10, "员工姓名").Sel.State = ssGrouped;
    // TaxRate has the same type number 8 as the amounts below, so the type alone cannot send a
    // field to the sum list; the rate has to stay a group column.
    fields.NewSelField(GzLabelSalaryDetail, "TaxRate", true, true, 8, "税率(%)").Sel.State = ssGrouped;
    fields.NewSelField(GzLabelSalaryDetail, "Tax", true, true, 8, "应交税金").Sel.State = ssGathered;
    // Starts as ssNone, so it is offered for summing but unticked, and it drops out of the scheme
    // if nobody ticks it before OK.
    fields.NewSelField(GzLabelSalaryDetail, "DkMoney", true, true, 8, "费用总额").Sel.State = ssNone;
}

// Opens the collect settings on a scheme, lets act play the user, and returns the modal result.
// The atom carries pointers, so the dialog works on the caller's scheme itself; offered may be
// null when there are no further fields to propose.
int OpenSettings(TGzFixture& f, TQueryFaSet& scheme, TFieldCollection* offered,
                 const std::function<void(TK8FrmGzCollectQuerySet&)>& act) {
    TGzSelCondiSetAtom atom;
    atom.Scheme = &scheme;
    atom.Fields = offered;
    // Registered before OpenFrame, because the modal call returns only after the dialog is
    // answered. Capturing act by reference is enough for the same reason.
    f.session.User().ExpectModalFrame(TK8FrmGzCollectQuerySet::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
        // A cast to a reference throws std::bad_cast if some other frame was opened, so act cannot
        // run on the wrong dialog.
        act(dynamic_cast<TK8FrmGzCollectQuerySet&>(frame));
    });
    return platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8FrmGzCollectQuerySet::K8ClassID, &atom);
}

}  // namespace

TEST(GzCollectQuerySet, TaxRateStaysAGroupColumnAndAmountsAreSummed) {
    TGzFixture f;
    f.Dm();
    TQueryFaSet scheme;
    TaxScheme(scheme);
    TFieldCollection offered;
    // This field is only offered and is not yet in the scheme. It shows up as the last row of
    // LstSum, behind the scheme's own two amounts.
    auto& extra = offered.Add<TFieldItem>();
    extra.Data.FieldName = "F1";
    extra.Data.Caption = "基本工资";
    extra.Data.DataType = 8;
    extra.Data.UserVisible = true;
    EXPECT_EQ(OpenSettings(f, scheme, &offered,
                           [](TK8FrmGzCollectQuerySet& dlg) {
                               EXPECT_EQ(Texts(dlg.LstGroup), (std::vector<std::string>{"员工姓名", "税率(%)"}));
                               EXPECT_EQ(Texts(dlg.LstSum), (std::vector<std::string>{"应交税金", "费用总额", "基本工资"}));
                               EXPECT_EQ(Texts(dlg.LstSum, true), (std::vector<std::string>{"应交税金"}));
                               // Row 2 is the offered field, so after OK it joins the scheme as
                               // ssGathered, while row 1 (费用总额) stays unticked and is removed.
                               dlg.LstSum.Items[2].Checked = true;  // 基本工资
                               dlg.Execute("确定");
                           }),
              platform::mrOk);
    std::vector<std::pair<std::string, int>> result;
    for (int i = 0; i < scheme.SelFields().Count(); ++i) {
        const auto& field = scheme.SelFields().GetSelField(i);
        result.emplace_back(field.Data.FieldName, int(field.Sel.State));
    }
    // Four fields go in (three chosen, one ssNone) plus one offered, and four come out: the
    // grouped columns first, then the sums. DkMoney is missing because its row was not ticked.
    EXPECT_EQ(result, (std::vector<std::pair<std::string, int>>{
                          {"EmployeeName", ssGrouped}, {"TaxRate", ssGrouped}, {"Tax", ssGathered}, {"F1", ssGathered}}));
    f.session.User().Verify();
}

TEST(GzCollectQuerySet, FixedColumnsStayWhateverIsChecked) {
    TGzFixture f;
    f.Dm();
    TQueryFaSet scheme;
    for (auto [name, caption] : {std::pair{"StdCode", "部门代码"}, std::pair{"StdName", "部门名称"}}) {
        auto& field = scheme.SelFields().NewSelField(66050, name, true, true, 10, caption);
        field.Sel.State = ssGrouped;
        // Fixed is what protects the column here: being grouped alone would not help once the
        // group list is cleared.
        field.Sel.Fixed = true;
    }
    scheme.SelFields().NewSelField(GzLabelSalaryDetail, "SumOfRealPayOff", true, true, 8, "实发合计").Sel.State = ssGathered;
    OpenSettings(f, scheme, nullptr, [](TK8FrmGzCollectQuerySet& dlg) {
        // Both lists are emptied before OK, the hardest case for the fixed columns: nothing is
        // left ticked by choice.
        dlg.Execute("BtnGroupNone");
        dlg.Execute("BtnSumNone");
        dlg.Execute("确定");
    });
    // Only the two fixed columns survive, in their old order; the sum SumOfRealPayOff is not fixed
    // and goes with its tick.
    ASSERT_EQ(scheme.SelFields().Count(), 2);
    EXPECT_EQ(scheme.SelFields().GetSelField(0).Data.FieldName, "StdCode");
    EXPECT_EQ(scheme.SelFields().GetSelField(1).Data.FieldName, "StdName");
    EXPECT_TRUE(scheme.SelFields().GetSelField(1).Sel.Fixed);
    // Cancel leaves the scheme as it is.
    OpenSettings(f, scheme, nullptr, [](TK8FrmGzCollectQuerySet& dlg) { dlg.Execute("取消"); });
    EXPECT_EQ(scheme.SelFields().Count(), 2);
    f.session.User().Verify();
}

TEST(GzBmCollectQC, LevelsDetailDepartmentsAndTheRange) {
    TGzFixture f;
    f.Dm();
    TGzBmCollectCondi condi;
    condi.StartYear = condi.EndYear = 2026;
    condi.StartPeriod = 1;
    condi.EndPeriod = 3;
    TGzBmCollectCondiAtom atom;
    // The atom points at condi, so the values accepted in the dialog can be read from condi after
    // OpenFrame returns.
    atom.Condi = &condi;
    f.session.User().ExpectModalFrame(TK8FrmBmCollectQC::K8ClassID, [&f](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TK8FrmBmCollectQC&>(frame);
        EXPECT_EQ(dlg.SpnStartYear.MinValue, 2025);
        EXPECT_EQ(dlg.SpnStartYear.MaxValue, 2026);
        // A negative level is refused as typed, never moved to 0 unasked.
        f.session.User().ExpectError("控件“SpnLevel”只能是 0 到 10 之间的数，输入的是 -1。");
        dlg.SetValue("SpnLevel", "-1");
        dlg.SetValue("SpnLevel", "0");
        EXPECT_EQ(dlg.SpnLevel.Value(), 0) << "level 0 is all levels";
        // Detail departments and levels exclude each other: choosing this option disables the
        // level box, and the condition below comes back with level 0.
        dlg.SetValue("RbDetail", "1");
        EXPECT_FALSE(dlg.SpnLevel.Enabled());
        // Only codes are typed; the edit looks up the department and shows code and name together,
        // "02" becoming "02 财务处".
        dlg.SetValue("EdtStartBm", "01");
        dlg.SetValue("EdtEndBm", "02");
        EXPECT_EQ(dlg.EdtEndBm.Text(), "02 财务处");
        dlg.Execute("确定");
    });
    EXPECT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8FrmBmCollectQC::K8ClassID, &atom),
              platform::mrOk);
    EXPECT_EQ(condi.BmLevel, 0);
    EXPECT_TRUE(condi.DetailOnly);
    // The looked-up department is handed back in parts: identifier, code and name, not the
    // combined text shown in the edit.
    EXPECT_EQ(condi.StartBmID, 1);
    EXPECT_EQ(condi.EndBmCode, "02");
    EXPECT_EQ(condi.EndBmName, "财务处");
    // No level or department is set here. The text then still states a level, 1, and mentions no
    // department range.
    TGzBmCollectCondi shown;
    shown.StartYear = shown.EndYear = 2024;
    shown.StartPeriod = 1;
    shown.EndPeriod = 6;
    EXPECT_EQ(TK8FrmBmCollectQr::ConditionText(shown), "2024年第1期 至 2024年第6期 部门级次：1");
    f.session.User().Verify();
}

// "工资部门汇总表1" goes; "工资部门汇总表11" (category 11) and other query types stay.
TEST(GzBmCollectQC, DeletingSchemesTakesOnlyThisCategorys) {
    TGzFixture f;
    f.Dm();
    auto& store = f.session.Context().GetAppOptInfoProvider();
    // The second key begins with the whole first key, so matching by prefix would delete it too.
    // The third has the same key under type 565, so the type must match as well.
    for (auto [type, key] : {std::pair{573, "工资部门汇总表1"}, std::pair{573, "工资部门汇总表11"}, std::pair{565, "工资部门汇总表1"}}) {
        auto item = store.GetOrCreateItem(type, key);
        store.SaveItem(item);
    }
    // Deleting takes effect at once: the dialog is cancelled right after it, and the scheme is
    // still gone.
    f.session.User().ExpectModalFrame(TK8FrmBmCollectQC::K8ClassID, [](platform::TQELClientBaseFrame& dlg) {
        dlg.Execute("删除部门汇总表列选方案");
        dlg.Execute("取消");
    });
    TGzBmCollectCondi condi;
    TGzBmCollectCondiAtom atom;
    atom.Condi = &condi;
    platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8FrmBmCollectQC::K8ClassID, &atom);
    EXPECT_FALSE(store.FindItem(573, "工资部门汇总表1"));
    EXPECT_TRUE(store.FindItem(573, "工资部门汇总表11"));
    EXPECT_TRUE(store.FindItem(565, "工资部门汇总表1"));
    f.session.User().Verify();
}

TEST(GzBmCollectQr, CancellingTheConditionClosesTheScreen) {
    TGzFixture f;
    f.Dm();
    // The summary asks for its condition while it is being opened, so the answer must be in place
    // before OpenFrame.
    f.session.User().ExpectModalFrame(TK8FrmBmCollectQC::K8ClassID,
                                      [](platform::TQELClientBaseFrame& dlg) { dlg.Execute("取消"); });
    platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, TK8FrmBmCollectQr::K8ClassID);
    // The screen was opened non-modal and would otherwise remain as the active form; null shows it
    // closed itself.
    EXPECT_EQ(platform::ActiveForm(), nullptr);
    f.session.User().Verify();
}

TEST(GzTaxQr, TheMonthListsDriveTheQueryAndIncomeTaxOpensTheDeclaration) {
    TGzFixture f;
    f.Dm();
    std::vector<std::string> texts;
    // Stands in for the query service: it keeps the SQL of each open and answers with the tax
    // columns but no rows, enough for the screen to build its grid.
    f.service.Answer<pj::TGzQueryJob>(pj::jm_GzQuery_Open, [&texts](pj::TGzQueryJob& job) {
        texts.push_back(job.Data.SqlText);
        platform::TQELRecordSet& rs = job.AddRecordSet();
        for (const char* name : {"EmployeeName", "IDCardNum", "XmTitle", "PfPeriod"}) rs.AddField(name, platform::dtString, 60);
        for (const char* name : {"sumofShouldpayoff", "DkMoney", "ShouldTaxIncome", "TaxRate", "Tax"})
            rs.AddField(name, platform::dtFloat);
    });
    // The screen first asks for a query scheme; confirming that dialog lets the query run.
    f.session.User().ExpectModalFrame(TK8FrmQueryFaSel::K8ClassID, [](platform::TQELClientBaseFrame& dlg) {
        dlg.Execute("确定");
    });
    platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, TK8FrmTaxQr::K8ClassID);
    // A pointer cast gives null for another frame, which the assertion below turns into a plain
    // test failure.
    auto* frame = dynamic_cast<TK8FrmTaxQr*>(platform::ActiveForm()->HostedFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->PnlLeft.Visible()) << "the department tree";
    EXPECT_EQ(frame->BtnIncomeTax.Caption(), "个人所得税导出");
    // Stops the test here if no query was sent, because back() on an empty vector is undefined.
    ASSERT_FALSE(texts.empty());
    // The whole text is compared, double blanks included. Period 3 is the month the screen starts
    // with.
    EXPECT_EQ(texts.back(), " select * from gz_taxInfoView  where Gzlbid=1 and GzYear=2026  and GzPeriod=3 ");
    // Choosing a month sends a new query without any further button, so the newest text already
    // has GzPeriod=2 while category and year stay.
    frame->Select("CmbMonth", "2");
    EXPECT_EQ(texts.back(), " select * from gz_taxInfoView  where Gzlbid=1 and GzYear=2026  and GzPeriod=2 ");
    f.session.User().ExpectModalFrame(TFrmPersonalIncomeTax::K8ClassID,
                                      [](platform::TQELClientBaseFrame& dlg) { dlg.Execute("取消(&C)"); });
    frame->Execute("个人所得税");
    f.session.User().Verify();
    // A non-modal form outlives the test body's last step, so it is closed while the fixture and
    // texts it reports to still exist.
    platform::ActiveForm()->Close(true);
}

}  // namespace test_GzCollectQueries
