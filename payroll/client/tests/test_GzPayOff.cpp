// The pay-off screen and its wizard: opening with and without a pay-off,
// the pay-off numbers, the confirmation, typing, quick assignment and
// evaluation, calculation, copying and the question on leaving.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

#include "GzFixture.h"
#include "K8_Frame_GzPayOff.h"
#include "K8_Frame_GzQuickEvaluate.h"
#include "K8_Frame_GzSelCondiSet.h"
#include "K8_Frame_PayOffWizard.h"
#include "K8_Util_GzCommFunc.h"
#include "platform/data/optstore.h"
#include "platform/rightskit/authcert.h"
#include "platform/screens/framemgr.h"

namespace test_GzPayOff {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;
namespace rk = platform::rightskit;

namespace {

// Category 1 (在职人员, 2026/3, once a month) with its pay-off 1 of March
// for 张三 and 李四, and pay-off 1 of February; the user holds the rights on
// 基本工资 and 奖金. A fake payroll service makes new pay-offs (the rows of
// the category's employees, the category's number, the record) and
// calculates; loads, saves and copies run on the database.
const char* const kLockedHint = "您没有工资项目[代扣税]的权限，这些项目的数据不能查看和录入。";

// Tests that need another state change the database after construction but before Open, since the
// screen loads its rows while opening.
struct TGzPayOffFixture : TGzFixture {
    // Kept as a member so that the fixture holds a reference to the granted rights for the whole
    // test.
    std::shared_ptr<rk::TAuthCert> cert;

    // serialNo is the category's current pay-off number. With 0 the screen finds no pay-off and
    // brings up the wizard, although the March rows are inserted all the same.
    explicit TGzPayOffFixture(int serialNo = 1) {
        auto& db = *session.Database();
        db.Execute("update Gz_GzLB set GzSerialNo = ? where RwID = 1", {serialNo});
        // Rows 11 and 12 are March, 13 and 14 February, for employees 1 and 2; the tests check
        // saved amounts by these identifiers. Category 1 has a record for February only, so
        // February is the one source its wizard can offer.
        db.ExecScript(
            "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo, F1, F2, F3) values "
            "(11, 1, 1, 2026, 3, 1, 3333.33, 100, 10), (12, 1, 2, 2026, 3, 1, 4000, 200, 20), "
            "(13, 1, 1, 2026, 2, 1, 2900, 50, 5), (14, 1, 2, 2026, 2, 1, 3900, 60, 6);"
            "insert into Gz_PayOffRec (GzLbID, GzYear, GzPeriod, GzSerialNo, IsSinglePay) values "
            "(1, 2026, 2, 1, 1), (2, 2026, 1, 1, 0), (2, 2026, 2, 1, 0), (2, 2026, 2, 2, 0);");
        // Item 代扣税 (column F3) is not covered by these rights, which is what makes it locked in
        // the tests.
        cert = GrantWageItems({1, 2, 6});
        // Does in the database what the tests need of a new pay-off, in the order number, rows,
        // record. The screen reads these back afterwards, for example to fill SerialNoCmb.
        service.Answer<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_New, [this](pj::TGzPayOffMngJob& job) {
            auto& d = job.Data;
            auto& sql = *session.Database();
            sql.Execute("update Gz_GzLB set GzSerialNo = ? where RwID = ?", {d.GzSerialNo, d.GzLbID});
            // Takes the employees who belong to the category at this moment and names no amount
            // column, so the new rows carry no wages from an earlier pay-off.
            sql.Execute("insert into Gz_SalaryDetail (GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo) "
                        "select GzLbID, RwID, ?, ?, ? from Gz_EmployeeInfo where GzLbID = ?",
                        {d.GzYear, d.GzPeriod, d.GzSerialNo, d.GzLbID});
            sql.Execute("insert into Gz_PayOffRec (GzLbID, GzYear, GzPeriod, GzSerialNo, FaName) values (?, ?, ?, ?, ?)",
                        {d.GzLbID, d.GzYear, d.GzPeriod, d.GzSerialNo, d.CopySchemeName});
        });
        // Calculates nothing: tests can check that the job was sent and what it carried, but not
        // any resulting amounts.
        service.Answer<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Calculate, [](pj::TGzPayOffMngJob&) {});
        // Newest first; the wizard's source list is expected in this same order, as 2026年2期2次,
        // 2026年2期1次, 2026年1期1次.
        service.Answer<pj::TGetPayOffRecInfoJob>(pj::jm_GetPayOffRec_List, [this](pj::TGetPayOffRecInfoJob& job) {
            job.AddRecordSet(session.Database()->Query(
                "select * from Gz_PayOffRec where GzLbID = ? order by GzYear desc, GzPeriod desc, GzSerialNo desc",
                {job.Data.GzLbID}));
        });
        Dm();
    }

    // In 在职人员 代扣税 is not the user's: the screen says so once it shows the rows.
    TK8FrmGzPayOff& Open(bool taxLocked = true) {
        // The hint appears during OpenFrame, so it must be expected beforehand. Pass false where
        // it does not come, as for category 2.
        if (taxLocked) session.User().ExpectHint(kLockedHint);
        platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, TK8FrmGzPayOff::K8ClassID);
        // The cast yields null when another frame is hosted; throwing then gives a readable
        // failure instead of a null reference.
        auto* frame = dynamic_cast<TK8FrmGzPayOff*>(platform::ActiveForm()->HostedFrame());
        if (!frame) throw platform::EQELException("工资发放界面没有打开。");
        return *frame;
    }
    // The wizard answered with OK and, when given, the data source entry.
    void ExpectWizard(const std::string& source = "") {
        // source is captured by value because the callback runs later, after this method has
        // returned and its parameter is gone. An empty source selects the blank entry, meaning no
        // copy.
        session.User().ExpectModalFrame(TK8FrmPfWizard::K8ClassID, [source](platform::TQELClientBaseFrame& dlg) {
            dlg.Select("CmbCopy", source);
            dlg.Execute("BtnOK");
        });
    }
    // Reads the stored amount straight from the database, so a check with it proves a save and not
    // just what the grid shows.
    double Amount(int rwid, const char* column) const {
        return session.Database()
            ->QueryValue(std::string("select ") + column + " from Gz_SalaryDetail where RwID = ?", {rwid})
            .AsDouble();
    }
    platform::TQELAppOptInfoProvider& Options() {
        return static_cast<platform::TQELAppOptInfoProvider&>(session.Context().GetAppOptInfoProvider());
    }
};

// Grid column of a field by its name, or -1 when the query has no such field. Tests use it because
// the column places depend on the selected fields.
int Col(const TK8FrmGzPayOff& frame, const char* name) {
    auto* field = static_cast<TSelFieldItem*>(frame.Query().GetSelFields().FieldByName(name));
    return field ? field->Sel.GridColumn : -1;
}

std::vector<std::string> Items(const platform::TComboBox& combo) {
    std::vector<std::string> items;
    for (const auto& item : combo.ItemList()) items.push_back(item.Text);
    return items;
}

// The grid row of the employee.
int RowOf(const TK8FrmGzPayOff& frame, const char* name) {
    // Skips the heading rows and answers -1 when the name is not in the grid.
    for (int r = GzFirstDataRow; r < frame.GvResult.RowCount(); ++r)
        if (frame.GvResult.Cells(Col(frame, "EmployeeName"), r) == name) return r;
    return -1;
}

// Update() comes first so that the answer reflects the screen's state now and not that of an
// earlier update.
bool Enabled(platform::TAction& action) {
    action.Update();
    return action.Enabled();
}

}  // namespace

// Opens the screen twice on a category without a pay-off: a cancelled wizard must leave no window
// and no job, an accepted one must make pay-off 1 and show its rows.
TEST(GzPayOff, WithoutAPayOffTheWizardComesFirst) {
    TGzPayOffFixture f(0);
    // Cancelled: the screen closes and nothing is made.
    f.session.User().ExpectModalFrame(TK8FrmPfWizard::K8ClassID,
                                      [](platform::TQELClientBaseFrame& dlg) { dlg.Execute("BtnClose"); });
    platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, TK8FrmGzPayOff::K8ClassID);
    EXPECT_EQ(platform::ActiveForm(), nullptr);
    EXPECT_EQ(f.service.Calls<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_New), 0);

    // The first time the category gets its default scheme; no source, no question.
    f.session.User().ExpectModalFrame(TK8FrmPfWizard::K8ClassID, [](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TK8FrmPfWizard&>(frame);
        EXPECT_EQ(Items(dlg.CmbFa), (std::vector<std::string>{"默认发放方案"}));
        EXPECT_EQ(Items(dlg.CmbCopy), (std::vector<std::string>{"", "2026年2期"}));
        EXPECT_EQ(dlg.CmbCopy.ItemIndex(), 0);
        dlg.Execute("BtnOK");
    });
    // The wizard is answered inside this call; the screen is returned only after the pay-off has
    // been made.
    TK8FrmGzPayOff& frame = f.Open();
    const auto& made = f.service.LastSent<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_New).Data;
    EXPECT_EQ(made.GzSerialNo, 1);
    EXPECT_EQ(made.GzPeriod, 3);
    // The scheme's stored name is its caption followed by the category's number, here 1; category
    // 2 gets 默认发放方案2 in the next test.
    EXPECT_EQ(made.CopySchemeName, "默认发放方案1");
    // Year 0 together with an empty SQL text means that no source was chosen, and so the copy
    // question is not asked either.
    EXPECT_EQ(made.SrcYear, 0);
    EXPECT_EQ(made.CopySql, "");
    auto scheme = f.Options().FindItem(GzPayOffSchemeInfoType, "默认发放方案1");
    ASSERT_TRUE(scheme);
    EXPECT_EQ(scheme->IntValue, 1);
    EXPECT_EQ(Items(frame.SerialNoCmb), (std::vector<std::string>{"1"}));
    EXPECT_EQ(frame.DataQuery().GzSerialNo, 1);
    EXPECT_EQ(frame.GvResult.Cells(Col(frame, "EmployeeName"), 2), "张三");
    EXPECT_FALSE(frame.Act_NewPayOff.Visible());  // 在职人员 pays once a month
    f.session.User().Verify();
    platform::ActiveForm()->Close(true);
}

// Works on category 2, which has two pay-offs in its current period: switching between them, then
// making a third from the second, then refusing a fourth.
TEST(GzPayOff, PayOffNumbersOfThePeriodAndTheNextPayOff) {
    TGzPayOffFixture f;
    auto& db = *f.session.Database();
    // 李四 is moved to category 2 before the screen opens. His amounts differ per pay-off, 150 in
    // the first and 180 in the second, so the grid tells which one is shown.
    db.ExecScript(
        "update Gz_EmployeeInfo set GzLbID = 2 where RwID = 2;"
        "insert into Gz_SalaryDetail (RwID, GzLbID, EmployeeID, GzYear, GzPeriod, GzSerialNo, F1) values "
        "(21, 2, 2, 2026, 2, 1, 150), (22, 2, 2, 2026, 2, 2, 180)");
    // Makes category 2 the current one; this must happen before Open, which shows the current
    // category.
    TGzSetCurrGzLbAtom choose;
    choose.Data.GzLbID = 2;
    platform::DoFilterObject(choose, 0);
    TK8FrmGzPayOff& frame = f.Open(false);
    EXPECT_TRUE(frame.Act_NewPayOff.Visible());
    EXPECT_EQ(Items(frame.SerialNoCmb), (std::vector<std::string>{"2", "1"}));
    const int daily = Col(frame, "F1");
    EXPECT_EQ(frame.GvResult.Cells(daily, 2), "180.00");
    // A typed amount is offered for saving before another pay-off is shown.
    frame.GvResult.UserEditCell(daily, 2, "190");
    f.session.User().ExpectAsk("是否保存当前信息?", true);
    frame.Select("SerialNoCmb", "1");
    EXPECT_EQ(frame.GvResult.Cells(daily, 2), "150.00");
    // The typed 190 went to row 22, the pay-off being left, and not to row 21, which is shown now.
    // The save therefore has to run before the number changes.
    EXPECT_DOUBLE_EQ(f.Amount(22, "F1"), 190);

    // The wizard preselects the category's current pay-off as the source; the copy is asked first.
    f.session.User().ExpectModalFrame(TK8FrmPfWizard::K8ClassID, [](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TK8FrmPfWizard&>(frame);
        EXPECT_EQ(Items(dlg.CmbCopy), (std::vector<std::string>{"", "2026年2期2次", "2026年2期1次", "2026年1期1次"}));
        EXPECT_EQ(dlg.CmbCopy.Text(), "2026年2期2次");
        dlg.Execute("BtnOK");
    });
    f.session.User().ExpectAsk("数据拷贝将对数据库中的数据进行修改，您确认吗？", true);
    frame.Execute("新发");
    const auto& made = f.service.LastSent<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_New).Data;
    // The screen stands on pay-off 1, yet the new number is 3 and the source is 2: both follow the
    // category's current pay-off and not the one on view.
    EXPECT_EQ(made.GzSerialNo, 3);
    EXPECT_EQ(made.SrcSerialNo, 2);
    EXPECT_EQ(made.CopySchemeName, "默认发放方案2");
    EXPECT_NE(made.CopySql.find("p2.gzserialno=2"), std::string::npos);
    EXPECT_EQ(Items(frame.SerialNoCmb), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(frame.DataQuery().GzSerialNo, 3);

    // The question answered No: nothing is made.
    f.session.User().ExpectModalFrame(TK8FrmPfWizard::K8ClassID,
                                      [](platform::TQELClientBaseFrame& dlg) { dlg.Execute("BtnOK"); });
    f.session.User().ExpectAsk("数据拷贝将对数据库中的数据进行修改，您确认吗？", false);
    frame.Execute("新发");
    // The one call is the accepted pay-off from before; refusing the copy stops the whole pay-off,
    // not just the copying.
    EXPECT_EQ(f.service.Calls<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_New), 1);
    f.session.User().Verify();
    platform::ActiveForm()->Close(true);
}

// A wage item the user holds no right on is named once, not at every reload.
TEST(GzPayOff, TheWageItemsWithoutTheUsersRightAreNamedOnce) {
    TGzPayOffFixture f;
    TK8FrmGzPayOff& frame = f.Open();
    // Selecting a department loads the rows again, which is the moment a repeated hint would
    // appear.
    frame.Select("TvBmInfo", "所有部门");
    f.session.User().Verify();
    const auto& history = f.session.User().History();
    // Counts in the full history, so a second hint is noticed whether or not it was expected.
    EXPECT_EQ(std::count(history.begin(), history.end(), std::string("K8MsgHint: ") + kLockedHint), 1);
    EXPECT_EQ(frame.DataQuery().LockedItems(), std::vector<std::string>{"代扣税"});
    platform::ActiveForm()->Close(true);
}

// Follows a confirmation through its life: refused without the right, set, locking the screen,
// taken back, and found already set at opening.
TEST(GzPayOff, ConfirmationLocksThePeriodAndNeedsTheRight) {
    TGzPayOffFixture f;
    // The parts of the key are kept apart: 2008/11/2 and 2008/1/12 no longer meet.
    EXPECT_EQ(TK8FrmGzPayOff::AuditorKey(2008, 11, 2), "GZAuditor2008/11/2");
    // Joined without separators, both would end in 2008112, and confirming one pay-off would have
    // locked the other.
    EXPECT_NE(TK8FrmGzPayOff::AuditorKey(2008, 11, 2), TK8FrmGzPayOff::AuditorKey(2008, 1, 12));
    EXPECT_EQ(TK8FrmGzPayOff::OldAuditorKey(2008, 5, 12), "GZAuditor2008512");

    TK8FrmGzPayOff& frame = f.Open();
    // Looks the entry up anew at each call, so every check sees what is stored at that point. The
    // key is year, period and pay-off number.
    auto stored = [&] { return f.Options().FindItem(GzAuditorInfoType, "GZAuditor2026/3/1"); };
    ASSERT_TRUE(stored());  // made at opening, not confirmed
    EXPECT_EQ(stored()->IntValue, 0);
    EXPECT_TRUE(Enabled(frame.Act_Cal));
    EXPECT_FALSE(Enabled(frame.Act_Save));  // nothing changed yet

    f.session.Context().GetAthrztnProvider().Deny(GzAuditorResourceID);
    f.session.User().ExpectHint("您没有此功能的权限！");
    frame.Execute("Act_GzAuditor");
    EXPECT_EQ(stored()->IntValue, 0);

    f.session.Context().GetAthrztnProvider().Allow(GzAuditorResourceID);
    // Leaves an unsaved amount on the screen on purpose, so that the checks below can show that a
    // confirmed pay-off neither asks about it nor saves it.
    frame.GvResult.UserEditCell(Col(frame, "F1"), 2, "3500");
    frame.Execute("确认");
    EXPECT_EQ(stored()->IntValue, 1);
    EXPECT_EQ(frame.Act_GzAuditor.Caption(), "取消确认");
    // Everything that would write into the pay-offs is off while the period is confirmed; the grid
    // cell is checked separately below.
    for (platform::TAction* action : {&frame.Act_Save, &frame.Act_Cal, &frame.Act_NewPayOff, &frame.Act_CopyPayoff})
        EXPECT_FALSE(Enabled(*action)) << action->Caption();
    EXPECT_FALSE(frame.GvResult.CanEdit(Col(frame, "F1"), 2));
    // Leaving a confirmed period saves nothing into it.
    frame.Select("TvBmInfo", "所有部门");
    EXPECT_EQ(f.service.Calls<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save), 0);

    // The action is found by its caption, which changed with the confirmation, so the same action
    // now goes by this name.
    frame.Execute("取消确认");
    EXPECT_EQ(stored()->IntValue, 0);
    EXPECT_TRUE(Enabled(frame.Act_Cal));
    EXPECT_TRUE(frame.GvResult.CanEdit(Col(frame, "F1"), 2));
    f.session.User().Verify();
    platform::ActiveForm()->Close(true);

    // A confirmation made elsewhere counts when the screen opens.
    auto item = stored();
    // Written straight to the option store with the screen closed, so the screen can learn of it
    // only by reading the store as it opens.
    item->IntValue = 1;
    f.Options().SaveItem(*item);
    TK8FrmGzPayOff& again = f.Open();
    EXPECT_TRUE(again.Confirmed());
    EXPECT_FALSE(again.GvResult.CanEdit(Col(again, "F1"), 2));
    platform::ActiveForm()->Close(true);
}

// The former key of 2026/3/1 has no separators and reads 202631. Opening must honour it and store
// the confirmation under the new key, or a pay-off confirmed earlier would become editable.
TEST(GzPayOff, AConfirmationUnderTheFormerKeyIsTakenOver) {
    TGzPayOffFixture f;
    auto old = f.Options().GetOrCreateItem(GzAuditorInfoType, "GZAuditor202631");
    old.IntValue = 1;
    f.Options().SaveItem(old);
    TK8FrmGzPayOff& frame = f.Open();
    EXPECT_TRUE(frame.Confirmed());
    EXPECT_EQ(f.Options().FindItem(GzAuditorInfoType, "GZAuditor2026/3/1")->IntValue, 1);
    platform::ActiveForm()->Close(true);
}

// Takes typed amounts through refusal, marking, saving and the move to the next cell.
TEST(GzPayOff, TypedAmountsAreCheckedMarkedAndSaved) {
    TGzPayOffFixture f;
    TK8FrmGzPayOff& frame = f.Open();
    const int basic = Col(frame, "F1");
    // No number: refused, the grid keeps the old value, nothing changed.
    for (const char* typed : {"12a", "abc"}) {
        // The refusal is an exception out of the edit. The checks after it make sure that the old
        // value stays and that the screen does not count as changed.
        EXPECT_THROW(frame.GvResult.UserEditCell(basic, 2, typed), platform::EQELException) << typed;
        EXPECT_EQ(frame.GvResult.Cells(basic, 2), "3333.33");
        EXPECT_FALSE(frame.DataChanged());
    }

    frame.GvResult.UserEditCell(basic, 3, "4100.5");
    EXPECT_TRUE(frame.DataChanged());
    EXPECT_EQ(frame.GvResult.Cell(basic, 3).Tag, GzEditedCellTag);
    EXPECT_EQ(frame.GvResult.Row(), 3);  // the last row: the entry stays (down by default)
    frame.Execute("Ctrl+S");
    const auto& saved = f.service.LastSent<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save);
    // The update names just the changed column, and its record set holds just the changed row: one
    // cell edited gives F1 and one record.
    EXPECT_EQ(saved.Data.SqlText, " update Gz_SalaryDetail set F1=:F1 where Rwid=:Rwid;\r\n");
    ASSERT_EQ(saved.RecordSetCount(), 1);
    EXPECT_EQ(saved.RecordSets(0)->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(f.Amount(12, "F1"), 4100.5);
    EXPECT_FALSE(frame.DataChanged());
    EXPECT_FALSE(Enabled(frame.Act_Save));
    EXPECT_EQ(f.session.Database()->QueryValue("select count(*) from Sys_OperationLog where Caption = '工资发放保存'")
                  .AsInteger(),
              1);

    // Entry direction: to the right after an entry.
    frame.Execute("Ctrl+Right");
    EXPECT_EQ(frame.CmbDirection.Text(), "向右");
    frame.GvResult.UserEditCell(basic, 2, "3400");
    // With the direction set to the right, the column grows by one and the row stays; by default
    // the entry moves down instead.
    EXPECT_EQ(frame.GvResult.Col(), basic + 1);
    EXPECT_EQ(frame.GvResult.Row(), 2);
    platform::ActiveForm()->Close(true);
}

// An amount typed as the grid shows amounts, with thousands separators, is taken.
TEST(GzPayOff, AnAmountWithThousandsSeparatorsIsTaken) {
    TGzPayOffFixture f;
    TK8FrmGzPayOff& frame = f.Open();
    const int basic = Col(frame, "F1");
    frame.GvResult.UserEditCell(basic, 2, "6,850.00");
    // The separator is dropped from the cell while the two decimals stay as typed.
    EXPECT_EQ(frame.GvResult.Cells(basic, 2), "6850.00");
    EXPECT_TRUE(frame.DataChanged());
    frame.Execute("Ctrl+S");
    EXPECT_DOUBLE_EQ(f.Amount(11, "F1"), 6850);
    platform::ActiveForm()->Close(true);
}

// A number that no amount can hold is refused at entry, as a text that is no number.
TEST(GzPayOff, TypedNumbersBeyondMoneyAreRefused) {
    TGzPayOffFixture f;
    TK8FrmGzPayOff& frame = f.Open();
    const int basic = Col(frame, "F1");
    // The first two are valid numbers of a size no amount can take; 1e400 does not even fit a
    // double. All must be refused before they reach the cell, since a later failure would hit the
    // save.
    for (const char* typed : {"1e20", "-9.3e14", "1e400"}) {
        EXPECT_THROW(frame.GvResult.UserEditCell(basic, 2, typed), platform::EQELException) << typed;
        EXPECT_EQ(frame.GvResult.Cells(basic, 2), "3333.33") << typed;
        EXPECT_FALSE(frame.DataChanged()) << typed;
    }
    // The limit lies above this value, about 9.2e14; in the negative direction -9.3e14 is already
    // refused above.
    frame.GvResult.UserEditCell(basic, 2, "919999999999999");
    EXPECT_EQ(frame.GvResult.Cells(basic, 2), "919999999999999");
    EXPECT_TRUE(frame.DataChanged());
    platform::ActiveForm()->Close(true);
}

// The value box of the quick assignment is named by a person as its label
// says, beside the button that writes it.
TEST(GzPayOff, TheQuickAssignmentAmountIsNamedByItsLabel) {
    TGzPayOffFixture f;
    TK8FrmGzPayOff& frame = f.Open();
    EXPECT_EQ(platform::screens::ControlTitle(frame.EdtValue), "快速赋值金额");
    const int basic = Col(frame, "F1");
    // The selection is given as column, row, column, row; this one is the single cell in the first
    // data row.
    frame.GvResult.SetSelection({basic, 2, basic, 2});
    frame.SetValue("快速赋值金额", "750");
    EXPECT_DOUBLE_EQ(frame.EdtValue.Value(), 750);
    frame.Execute("快速赋值");
    // The cell gets the plain number 750, whereas amounts loaded from the database are shown with
    // two decimals, like 180.00.
    EXPECT_EQ(frame.GvResult.Cells(basic, 2), "750");
    platform::ActiveForm()->Close(true);
}

// Assigns 500 over a block that also covers the name column and the locked tax column; both must
// be passed over without stopping the rest.
TEST(GzPayOff, QuickAssignmentWritesEditableAmountsOnly) {
    TGzPayOffFixture f;
    TK8FrmGzPayOff& frame = f.Open();
    const int name = Col(frame, "EmployeeName"), basic = Col(frame, "F1"), tax = Col(frame, "F3");
    // The block from name to tax reaches the amounts between them only if the columns stand in
    // this order, so the test stops here if they do not.
    ASSERT_LT(name, basic);
    ASSERT_GT(tax, basic);
    frame.GvResult.SetSelection({name, 2, tax, 3});
    frame.SetValue("EdtValue", "500");
    frame.Execute("BtnSetValue");
    EXPECT_EQ(frame.GvResult.Cells(name, 2), "张三");
    EXPECT_EQ(frame.GvResult.Cells(basic, 2), "500");
    EXPECT_EQ(frame.GvResult.Cells(Col(frame, "F2"), 3), "500");
    EXPECT_EQ(frame.GvResult.Cells(tax, 3), "");  // locked, and not the user's to see
    EXPECT_TRUE(frame.DataChanged());
    frame.Execute("Act_Save");
    const auto& saved = f.service.LastSent<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save);
    // Both assigned columns are in the update and F3 is not, so the locked amount cannot be
    // overwritten with the empty text its cell shows.
    EXPECT_EQ(saved.Data.SqlText, " update Gz_SalaryDetail set F1=:F1,F2=:F2 where Rwid=:Rwid;\r\n");
    ASSERT_EQ(saved.RecordSetCount(), 1);
    EXPECT_EQ(saved.RecordSets(0)->RecordCount(), 2);
    EXPECT_DOUBLE_EQ(f.Amount(11, "F2"), 500);
    EXPECT_DOUBLE_EQ(f.Amount(12, "F1"), 500);
    // The tax of 10 from the fixture is still stored, though the grid shows that cell as empty.
    EXPECT_DOUBLE_EQ(f.Amount(11, "F3"), 10);
    platform::ActiveForm()->Close(true);
}

TEST(GzPayOff, QuickEvaluationWritesATenthOfAnotherColumn) {
    TGzPayOffFixture f;
    TK8FrmGzPayOff& frame = f.Open();
    const int bonus = Col(frame, "F2");
    // Runs one evaluation on the focused column. The dialog is expected first and the hint after
    // it, because a refusal is reported once the expression has been given.
    auto evaluate = [&](const std::string& expression, const char* message = nullptr) {
        f.session.User().ExpectModalFrame(TK8QuickEvaluateFrm::K8ClassID, [expression](platform::TQELClientBaseFrame& dlg) {
            dlg.SetValue("MemExpr", expression);
            dlg.Execute("BtnOK");
        });
        if (message) f.session.User().ExpectHint(message);
        frame.Execute("按条件赋值");
    };
    frame.GvResult.FocusCell(bonus, 2);
    evaluate("GzValues(\"基本工资\")*0.1");
    // 3333.33 read with two decimals, a tenth shown in cents as it is saved.
    EXPECT_EQ(frame.GvResult.Cells(bonus, 2), "333.33");
    // Row 3 was not focused, yet it is filled as well: the focus picks the column and each row is
    // evaluated with its own 基本工资, here 4000 * 0.1.
    EXPECT_EQ(frame.GvResult.Cells(bonus, 3), "400");
    EXPECT_EQ(frame.GvResult.Cell(bonus, 3).Tag, GzEditedCellTag);
    frame.Execute("Act_Save");
    EXPECT_DOUBLE_EQ(f.Amount(11, "F2"), 333.33);
    EXPECT_DOUBLE_EQ(f.Amount(12, "F2"), 400);

    struct Case {
        const char* expression;
        int col;
        const char* message;
    };
    // The first three fail on the expression: empty, cut off after the operator, and naming 实发,
    // which is not accepted. The last two use the valid expression 1, so the column alone, a name
    // or a locked item, causes the refusal.
    const Case cases[] = {
        {"", bonus, "表达式无效，请重新输入！"},
        {"GzValues(\"基本工资\")*", bonus, "表达式错误，请重新输入！"},
        {"GzValues(\"实发\")", bonus, "表达式错误，请重新输入！"},
        {"1", Col(frame, "EmployeeName"), "此列不能直接赋值，请重新选择列！"},
        {"1", Col(frame, "F3"), "此列不能直接赋值，请重新选择列！"},
    };
    for (const Case& c : cases) {
        frame.GvResult.FocusCell(c.col, 2);
        evaluate(c.expression, c.message);
        // Verified inside the loop so that a hint that did not come is reported for its own case.
        f.session.User().Verify();
    }
    // None of the refused evaluations touched the amount written at the start.
    EXPECT_EQ(frame.GvResult.Cells(bonus, 2), "333.33");
    platform::ActiveForm()->Close(true);
}

// What an evaluation writes into a money column is what the save stores:
// the value in cents, half away from zero on its four-decimal digits.
TEST(GzPayOff, QuickEvaluationShowsTheAmountTheSaveStores) {
    struct Case {
        const char* expression;
        const char* shown;
        double saved;
    };
    // 2.00495 shows the two steps: four decimals give 2.0050, and cents then give 2.01. Rounding
    // straight to cents would give 2.00. -1.005 becomes -1.01, away from zero.
    const Case cases[] = {
        {"12.578", "12.58", 12.58},
        {"12.574", "12.57", 12.57},
        {"-1.005", "-1.01", -1.01},
        {"2.00495", "2.01", 2.01},  // 2.005 in four decimals, then cents
        {"7", "7", 7},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh fixture, so an amount saved by the case before cannot make the
        // next one pass.
        TGzPayOffFixture f;
        TK8FrmGzPayOff& frame = f.Open();
        const int bonus = Col(frame, "F2");
        frame.GvResult.FocusCell(bonus, 2);
        f.session.User().ExpectModalFrame(TK8QuickEvaluateFrm::K8ClassID, [&c](platform::TQELClientBaseFrame& dlg) {
            dlg.SetValue("MemExpr", c.expression);
            dlg.Execute("BtnOK");
        });
        frame.Execute("按条件赋值");
        EXPECT_EQ(frame.GvResult.Cells(bonus, 2), c.shown) << c.expression;
        EXPECT_EQ(frame.GvResult.Cells(bonus, 3), c.shown) << c.expression;
        frame.Execute("Act_Save");
        // The grid text and the stored number are checked against the same case, so a save that
        // rounded in another way than the display would fail here.
        EXPECT_DOUBLE_EQ(f.Amount(11, "F2"), c.saved) << c.expression;
        EXPECT_DOUBLE_EQ(f.Amount(12, "F2"), c.saved) << c.expression;
        platform::ActiveForm()->Close(true);
    }
}

TEST(GzPayOff, QuickEvaluationWithoutRowsOnlyMarksTheScreenChanged) {
    TGzPayOffFixture f;
    // Removes the March rows before the screen opens, so that the grid has no employee to
    // evaluate.
    f.session.Database()->Execute("delete from Gz_SalaryDetail where GzPeriod = 3");
    TK8FrmGzPayOff& frame = f.Open();
    frame.GvResult.FocusCell(Col(frame, "F2"), 2);
    f.session.User().ExpectModalFrame(TK8QuickEvaluateFrm::K8ClassID, [](platform::TQELClientBaseFrame& dlg) {
        dlg.SetValue("MemExpr", "100");
        dlg.Execute("BtnOK");
    });
    frame.Execute("按条件赋值");
    EXPECT_EQ(frame.GvResult.Cells(Col(frame, "F2"), 2), "");
    // Nothing was written, but the screen still counts as changed after an accepted evaluation.
    EXPECT_TRUE(frame.DataChanged());
    f.session.User().Verify();
    platform::ActiveForm()->Close(true);
}

// Calculation works on the stored rows, so unsaved entries must be saved before it. The copy part
// runs once without and once with a source.
TEST(GzPayOff, CalculationSavesFirstAndCopyGoesEvenWithoutASource) {
    TGzPayOffFixture f;
    TK8FrmGzPayOff& frame = f.Open();
    f.session.User().ExpectAsk("计算将直接针对数据库操作,确实要计算吗?", false);
    frame.Execute("计算");
    EXPECT_EQ(f.service.Calls<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Calculate), 0);

    frame.GvResult.UserEditCell(Col(frame, "F1"), 2, "3600");
    // The question and the final hint are expected together, in the order they appear. No save
    // question is listed: the save before a calculation happens without asking.
    f.session.User().ExpectAsk("计算将直接针对数据库操作,确实要计算吗?", true).ExpectHint("计算完毕");
    frame.Execute("计算");
    // The typed 3600 gave exactly one save; the refused calculation before it had caused none.
    EXPECT_EQ(f.service.Calls<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Save), 1);
    const auto& calc = f.service.LastSent<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Calculate).Data;
    EXPECT_EQ(calc.GzSerialNo, 1);
    EXPECT_FALSE(frame.DataChanged());

    // Copy with no earlier pay-off chosen: no question, the job goes with an empty text.
    f.ExpectWizard();
    frame.Execute("拷贝数据");
    EXPECT_EQ(f.service.LastSent<pj::TGzPayOffMngJob>(pj::jm_GzPayOff_Copy).Data.CopySql, "");
    // From February's pay-off into the current one, after the question (the
    // SQL Server text: the embedded engine runs it).
    f.session.Context().Connection().SetSQLType(2);
    f.ExpectWizard("2026年2期");
    f.session.User().ExpectAsk("数据拷贝将对数据库中的数据进行修改，您确认吗？", true);
    frame.Execute("拷贝数据");
    // Row 11 takes the 2900 of row 13, the same employee's February amount, and loses the 3600
    // saved above.
    EXPECT_DOUBLE_EQ(f.Amount(11, "F1"), 2900);
    // The grid shows the copied amount without being reopened, so the rows were loaded again after
    // the copy.
    EXPECT_EQ(frame.GvResult.Cells(Col(frame, "F1"), 2), "2900.00");
    f.session.User().Verify();
    platform::ActiveForm()->Close(true);
}

// Tries three ways of leaving changed rows: another department with Yes, another with No, and
// closing the screen.
TEST(GzPayOff, ChangesAreOfferedForSavingBeforeTheRowsChange) {
    TGzPayOffFixture f;
    TK8FrmGzPayOff& frame = f.Open();
    frame.GvResult.UserEditCell(Col(frame, "F1"), 2, "3700");
    f.session.User().ExpectAsk("是否保存当前信息?", true);
    frame.Select("TvBmInfo", "所有部门/02  财务处");
    EXPECT_DOUBLE_EQ(f.Amount(11, "F1"), 3700);
    EXPECT_FALSE(frame.DataChanged());

    frame.Select("TvBmInfo", "所有部门");
    frame.GvResult.UserEditCell(Col(frame, "F1"), 2, "3800");
    f.session.User().ExpectAsk("是否保存当前信息?", false);
    frame.Select("TvBmInfo", "所有部门/01  办公室");
    // The refused 3800 is dropped, and the 3700 saved in the step before is still stored.
    EXPECT_DOUBLE_EQ(f.Amount(11, "F1"), 3700);

    // 退出 with a change asks too.
    frame.Select("TvBmInfo", "所有部门");
    // The row is looked up by name, so the check of row 12 does not depend on the order in which
    // the employees are listed.
    frame.GvResult.UserEditCell(Col(frame, "F1"), RowOf(frame, "李四"), "4200");
    // The window is freed as it closes: it is counted, not asked.
    const size_t openBefore = platform::OpenForms().size();
    f.session.User().ExpectAsk("是否保存当前信息?", true);
    frame.Execute("退出");
    EXPECT_EQ(platform::OpenForms().size(), openBefore - 1);
    EXPECT_DOUBLE_EQ(f.Amount(12, "F1"), 4200);
    f.session.User().Verify();
}

TEST(GzPayOff, WizardWithoutItsAtomStopsAndListsRecordsByTheirFlag) {
    TGzPayOffFixture f;
    f.session.User().ExpectModalFrame(TK8FrmPfWizard::K8ClassID, [](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TK8FrmPfWizard&>(frame);
        EXPECT_EQ(dlg.Caption(), "发放向导");
        // February's record has IsSinglePay 1 and is listed without a pay-off number. Those of
        // category 2 have 0 and read like 2026年2期2次.
        EXPECT_EQ(Items(dlg.CmbCopy), (std::vector<std::string>{"", "2026年2期"}));
        // Without an atom there is nowhere to put the choices, so FillValueBack must throw; simply
        // returning counts as a failure. Catching it here keeps the dialog open to be closed
        // normally.
        try {
            dlg.FillValueBack();
            ADD_FAILURE();
        } catch (const platform::EQELException& e) {
            EXPECT_NE(e.Message().find("工资发放向导过滤子"), std::string::npos);
        }
        dlg.Execute("BtnClose");
    });
    EXPECT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8FrmPfWizard::K8ClassID),
              platform::mrCancel);
    f.session.User().Verify();
}

// A scheme set up from within the wizard must show in its list, be selectable at once, and reach
// the caller through the atom.
TEST(GzPayOff, WizardSchemeSetUpIsStoredUnderItsCaptionForTheCategory) {
    TGzPayOffFixture f;
    // Receives the wizard's choices. It is passed by address to OpenFrame and so has to outlive
    // the modal frame.
    TGzPayOffWizardAtom atom;
    f.session.User().ExpectModalFrame(TK8FrmPfWizard::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TK8FrmPfWizard&>(frame);
        // Registered inside the outer callback, because this second dialog opens on top of the
        // wizard when 设置 is pressed.
        f.session.User().ExpectModalFrame(TK8FrmSelCondi::K8ClassID, [](platform::TQELClientBaseFrame& condi) {
            condi.SetValue("EdtFaName", "只发奖金");
            condi.Execute("BtnOK");
        });
        dlg.Execute("设置");
        EXPECT_EQ(Items(dlg.CmbFa), (std::vector<std::string>{"只发奖金", "默认发放方案"}));
        dlg.Select("CmbFa", "只发奖金");
        dlg.Execute("BtnOK");
    });
    ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omModal, TK8FrmPfWizard::K8ClassID, &atom),
              platform::mrOk);
    // The atom carries the stored name, caption plus category number, while the list in the wizard
    // shows the caption alone.
    EXPECT_EQ(atom.Data.CopyFaName, "只发奖金1");
    EXPECT_TRUE(atom.Data.Chosen);
    // No source was picked in CmbCopy, so the year stays 0.
    EXPECT_EQ(atom.Data.SrcYear, 0);
    auto item = f.Options().FindItem(GzPayOffSchemeInfoType, "只发奖金1");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->IntValue, 1);
    EXPECT_EQ(item->Caption, "只发奖金");
    f.session.User().Verify();
}

}  // namespace test_GzPayOff
