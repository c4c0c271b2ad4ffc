// Payables bills and other payables bills: the head on save, the other
// payables bill's balance and auxiliary-accounting checks, hanging to
// account, the refusals of audited, posted and reversed bills, red
// reversal and the opening bill's editable rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_PayableInvoiceBusinessModel.h"
#include "PybModelFixture.h"

namespace test_PayableInvoiceBusinessModel {

using namespace payables_models;
using payables_jobs::THangToAccountJob;
using payables_testkit::TPybModelFixture;
using platform::EncodeDate;

// A new payables bill of the amount dated 10 February 2025.
std::unique_ptr<TPayableInvoiceBusinessModel> NewBill(TPybModelFixture& f, double amount) {
    auto model = f.Open<TPayableInvoiceBusinessModel>();
    // The helper returns a pointer, so it can only use the non-fatal EXPECT.
    EXPECT_TRUE(model->AddBill());
    auto& h = model->GetMasterCtrlColumnSets();
    // A new bill starts with the login date, 15 June 2025. Both dates are replaced here, so the
    // tests built on this helper can tell a period taken from the business date (2) from the
    // login's (6).
    h.FieldByColumnID(ycBillDate).SetAsDateTime(EncodeDate(2025, 2, 10));
    h.FieldByColumnID(ycYwDate).SetAsDateTime(EncodeDate(2025, 2, 10));
    h.FieldByColumnID(ycMoney).SetAsFloat(amount);
    // The local amount is written along with the amount, as with a rate of 1, so the helper does
    // not rely on one following the other.
    h.FieldByColumnID(ycLocalMoney).SetAsFloat(amount);
    model->RefreshCtrlColumnSets();
    return model;
}

TEST(PybPayableSave, TheHeadTakesYearPeriodAndBalances) {
    TPybModelFixture f;
    auto model = NewBill(f, 1200.5);
    ASSERT_TRUE(model->SaveBill());
    auto& head = model->Head();
    EXPECT_EQ(head.FieldByColumnID(ycAccYear).AsInteger(), 2025);
    // The period is the month of the business date, 10 February, and not the month of the login.
    EXPECT_EQ(head.FieldByColumnID(ycAccPeriod).AsInteger(), 2);
    // Nothing has been paid on a new bill, so both balances start at its full amount.
    EXPECT_DOUBLE_EQ(head.FieldByColumnID(ycSecondBalance).AsFloat(), 1200.5);
    EXPECT_DOUBLE_EQ(head.FieldByColumnID(ycBalance).AsFloat(), 1200.5);
    // The stored row is checked too, not just the head in memory. 1200.5 has an exact binary form,
    // so the comparison with = in SQL holds.
    EXPECT_EQ(f.Count("select count(*) from YF_Yfk1 where YFYE = 1200.5 and VirYfYe = 1200.5"), 1);
}

TEST(PybPayableSave, AHistoricalYearIsRefusedAndWritesNothing) {
    TPybModelFixture f;
    auto model = NewBill(f, 100);
    // The module is moved to 2024 only after the bill was begun, while the login stays in 2025.
    // The refusal thus comes from SaveBill and not from AddBill.
    f.Module().SetNewPeriod(2024, 12);
    // An expected hint has to be scripted before the call that raises it. Verify then settles it
    // before the next step.
    f.User().ExpectHint("历史年度登录不能进行单据录入或修改操作！");
    EXPECT_FALSE(model->SaveBill());
    f.User().Verify();
    EXPECT_EQ(f.Count("select count(*) from YF_Yfk1"), 0);
}

TEST(PybPayableRows, TheFirstPlanRowFollowsAmountAndDate) {
    TPybModelFixture f;
    auto model = NewBill(f, 0);
    auto& h = model->GetMasterCtrlColumnSets();
    // The value is set through the column set and not through the field, as in NewBill, because
    // this is the path on which the first plan row follows the head.
    h.FindColumnSet(ycMoney)->SetValue(platform::Variant(300.0));
    // The count is asserted before DetailItem(0) is used. One row must be there although the test
    // inserted none.
    ASSERT_EQ(model->GetBillDetailCount(), 1);
    auto& plan = model->BillDataObj().DetailItem(0);
    EXPECT_EQ(plan.FieldByColumnID(ypDate).AsDateTime(), EncodeDate(2025, 2, 10));
    EXPECT_DOUBLE_EQ(plan.FieldByColumnID(ypMoney).AsFloat(), 300.0);
    h.FindColumnSet(ycYwDate)->SetValue(platform::Variant::FromDateTime(EncodeDate(2025, 3, 1)));
    // The row is fetched again instead of using the reference taken above, so the check does not
    // depend on that reference surviving the change of date.
    EXPECT_EQ(model->BillDataObj().DetailItem(0).FieldByColumnID(ypDate).AsDateTime(), EncodeDate(2025, 3, 1));
}

// Stored bills in the states of the table: flag, audited, voucher made.
TEST(PybPayableRefusals, ModifyAndDeleteNameTheFirstReason) {
    struct Case {
        int Flag;
        bool Audited, Voucher;
        const char* Modify;  // "" allowed
        const char* Delete;
        const char* OtherModify;  // the other payables bill: "-" refused silently
        const char* OtherDelete;
    };
    // The rows fix the order of the reasons. For the payables bill it is reversed, then audited,
    // then voucher made: with all three set the hint names the reversal. The other payables bill
    // passes over the flag, so the same row is refused for its audit, and a row with flag 2 alone
    // may be changed and deleted.
    const Case cases[] = {
        {0, false, false, "", "", "", ""},
        {2, true, true, "单据已经被红冲,不能修改.", "单据已经被红冲,不能删除.", "-", "单据已经审核,不能删除."},
        {0, true, true, "单据已经审核,不能修改.", "单据已经审核,不能删除.", "-", "单据已经审核,不能删除."},
        {0, false, true, "单据已经生成凭证,不能修改.", "单据已经生成凭证,不能删除.", "-", "单据已经生成凭证,不能删除."},
        {2, false, false, "单据已经被红冲,不能修改.", "单据已经被红冲,不能删除.", "", ""},
    };
    for (const Case& c : cases) {
        TPybModelFixture f;
        f.session.Database()->ExecScript(
            "insert into YF_Yfk1 (RwID, RwVrsn, ZtYear, BillCode, BillType, RedBlueBillFlag, IsAudit, IsCreatePz) values"
            " (7, 1, 2025, 'YF-7', 56, " + std::to_string(c.Flag) + ", " + std::to_string(int(c.Audited)) + ", " +
            std::to_string(int(c.Voucher)) + ")");
        auto bill = f.Open<TPayableInvoiceBusinessModel>();
        // Both models load the same row 7, so a difference in their answers comes from the class
        // alone.
        auto other = f.Open<TPayableOtherInvoiceBusinessModel>();
        ASSERT_TRUE(bill->FindBill(7));
        ASSERT_TRUE(other->FindBill(7));
        // An empty text means allowed, "-" means refused without a hint, and any other text means
        // refused with that hint. Only the last kind is scripted, and Verify after each check ties
        // the hint to the call that raised it.
        auto check = [&](TPayableBillModelBase& model, bool modify, const std::string& expected) {
            if (!expected.empty() && expected != "-") f.User().ExpectHint(expected);
            EXPECT_EQ(modify ? model.BillCanModify() : model.BillCanDelete(), expected.empty()) << expected;
            f.User().Verify();
        };
        check(*bill, true, c.Modify);
        check(*bill, false, c.Delete);
        check(*other, true, c.OtherModify);
        check(*other, false, c.OtherDelete);
    }
}

TEST(PybPayableRed, TheReversalNeedsAVoucherAndAnUnreversedBill) {
    struct Case {
        int Flag;
        bool Voucher;
        const char* Message;
        bool Can;
    };
    // The voucher and the flag are both needed: flag 0 with a voucher can be reversed. Flag 2 is
    // refused with its own hint even though a voucher exists. Flag 1, which a reversal puts on the
    // red bill it makes, is refused without a hint.
    const Case cases[] = {{0, true, "", true},
                          {0, false, "单据未生成凭证,不符合红冲条件.", false},
                          {2, true, "单据已经被红冲.", false},
                          {1, true, "", false}};
    for (const Case& c : cases) {
        TPybModelFixture f;
        f.session.Database()->ExecScript(
            "insert into YF_Yfk1 (RwID, RwVrsn, ZtYear, BillCode, BillType, RedBlueBillFlag, IsCreatePz) values (7, 1, 2025, 'YF-7', 56, " +
            std::to_string(c.Flag) + ", " + std::to_string(int(c.Voucher)) + ")");
        auto model = f.Open<TPayableInvoiceBusinessModel>();
        ASSERT_TRUE(model->FindBill(7));
        // The test looks at the first character, so an empty message scripts no hint, both for the
        // case that is allowed and for the silent refusal.
        if (*c.Message) f.User().ExpectHint(c.Message);
        EXPECT_EQ(model->CheckIsCanRed(), c.Can) << c.Flag;
        f.User().Verify();
    }
}

TEST(PybPayableHang, CaptionAndMethodFollowTheHangStatus) {
    TPybModelFixture f;
    f.session.Database()->ExecScript(
        "insert into YF_Yfk1 (RwID, RwVrsn, ZtYear, BillCode, BillType, HangAccountStatus) values (12, 1, 2025, 'YF-12', 56, 0)");
    auto model = f.Open<TPayableInvoiceBusinessModel>();
    std::vector<std::pair<int, std::string>> sent;
    // The fake service records the call and also changes the stored status, as the caption is
    // expected to follow it. The test never loads the bill again itself, so the new caption shows
    // that the model picks the status up after the action.
    auto answer = [&](THangToAccountJob& job) {
        sent.push_back({int(job.Method()), job.BillRwIDs});
        f.session.Database()->ExecScript(std::string("update YF_Yfk1 set HangAccountStatus = ") +
                                         (job.Method() == payables_jobs::jmhHang ? "1" : "0"));
    };
    // One lambda answers both methods and tells them apart by the job's Method. The status becomes
    // 1 after hanging and 0 after unhanging.
    f.pyb.Answer<THangToAccountJob>(payables_jobs::jmhHang, answer);
    f.pyb.Answer<THangToAccountJob>(payables_jobs::jmhUnHang, answer);
    ASSERT_TRUE(model->FindBill(12));
    model->UpdateActions();
    EXPECT_TRUE(model->FindAction(paHangAccount)->Enabled);
    EXPECT_EQ(model->FindAction(paHangAccount)->Caption, "挂账");
    ASSERT_TRUE(model->ExecuteAction(paHangAccount));
    model->UpdateActions();
    EXPECT_EQ(model->FindAction(paHangAccount)->Caption, "取消挂账");
    ASSERT_TRUE(model->ExecuteAction(paHangAccount));
    // The same action is executed twice and sends method 0 first and method 1 second, each time
    // with the row ID as text. The choice rests on the bill's status at that moment.
    const std::vector<std::pair<int, std::string>> expected = {{0, "12"}, {1, "12"}};
    EXPECT_EQ(sent, expected);

    // A new bill cannot be hung.
    ASSERT_TRUE(model->AddBill());
    // The actions are brought up to date again because Enabled still shows the state of the bill
    // that was loaded before.
    model->UpdateActions();
    EXPECT_FALSE(model->FindAction(paHangAccount)->Enabled);
}

TEST(PybPayableRed, TheRedBillReversesTheVouchedBill) {
    TPybModelFixture f;
    // The row has a voucher and flag 0, the one combination that can be reversed. It is audited
    // and lies in period 1, so the checks below can tell what the red bill copies from what it
    // sets anew.
    f.session.Database()->ExecScript(
        "insert into YF_Yfk1 (RwID, RwVrsn, ZtYear, BillCode, BillType, BillDate, YwDate, AllYfMoney, YFYE, RedBlueBillFlag,"
        " IsCreatePz, IsAudit, Auditor, Operator, AccYear, AccPeriod) values"
        " (7, 1, 2025, 'YF-7', 56, 45658, 45658, 100, 100, 0, 1, 1, '张三', '张三', 2025, 1)");  // 2 January 2025
    auto model = f.Open<TPayableInvoiceBusinessModel>();
    ASSERT_TRUE(model->FindBill(7));
    model->UpdateActions();
    ASSERT_TRUE(model->FindAction(paRedPayable)->Enabled);
    ASSERT_TRUE(model->ExecuteAction(paRedPayable));
    // After the action the model holds the red bill, so the head is taken only now. Its link to
    // row 7 and its flag of 1 mark it as the reversal.
    auto& red = model->Head();
    EXPECT_EQ(red.FieldByColumnID(ycYear).AsInteger(), 2025);
    EXPECT_EQ(red.FieldByColumnID(ycBlueBillRwID).AsInteger(), 7);
    EXPECT_EQ(red.FieldByColumnID(ycRedBlueFlag).AsInteger(), 1);
    EXPECT_FALSE(red.FieldByColumnID(ycIsAudit).AsBoolean());
    // A cleared auditor may be null or an empty text, and both are accepted. The audit and voucher
    // marks of the original bill must not pass to the red one.
    EXPECT_TRUE(red.FieldByColumnID(ycAuditor).IsNull() || red.FieldByColumnID(ycAuditor).AsString().empty());
    EXPECT_FALSE(red.FieldByColumnID(ycIsCreatePz).AsBoolean());
    // The first day of the module's current period (June 2025), made from the numbers.
    EXPECT_EQ(red.FieldByColumnID(ycBillDate).AsDateTime(), EncodeDate(2025, 6, 1));
    EXPECT_EQ(red.FieldByColumnID(ycYwDate).AsDateTime(), EncodeDate(2025, 6, 1));
    EXPECT_EQ(red.FieldByColumnID(ycAccYear).AsInteger(), 2025);
    // The period belongs to the new business date: 1 June gives 6, where the original bill had 1.
    EXPECT_EQ(red.FieldByColumnID(ycAccPeriod).AsInteger(), 6);
    // The operator is the user who is logged in, not the one stored in the original bill.
    EXPECT_EQ(red.FieldByColumnID(ycOperator).AsString(), "admin");
    EXPECT_EQ(red.FieldByColumnID(ycRemark).AsString(), "红冲第\"YF-7\"号单据");
    // The amount changes its sign, 100 becoming -100, so the two bills together come to zero.
    EXPECT_DOUBLE_EQ(red.FieldByColumnID(ycMoney).AsFloat(), -100);
    EXPECT_TRUE(model->CheckIsRed());
}

// The model opened read-only by a reference.
class TReadOnlyPayable : public TPayableInvoiceBusinessModel {
public:
    using TPayableInvoiceBusinessModel::ChangeState;
    using TPayableInvoiceBusinessModel::FindHandler;
};

TEST(PybPayableActions, AReadOnlyModelDisablesThePayablesActions) {
    TPybModelFixture f;
    // The payables list is one action longer with the purchasing service. The fake is set up
    // before the model is opened, since the loops below use the found actions without a null
    // check.
    platform::TFakeService purchase(PurchaseServiceID);
    // The voucher is needed for the reversal to be enabled. Otherwise that action would be off
    // from the start and its later check would prove nothing.
    f.session.Database()->ExecScript(
        "insert into YF_Yfk1 (RwID, RwVrsn, ZtYear, BillCode, BillType, IsCreatePz) values (7, 1, 2025, 'YF-7', 56, 1)");
    auto model = f.Open<TReadOnlyPayable>();
    ASSERT_TRUE(model->FindBill(7));
    model->UpdateActions();
    // This is the starting point for the later loops: all three actions are enabled for this bill,
    // so only the read-only state can account for their being disabled.
    for (int id : {paRedPayable, paBillOrigin, paHangAccount})
        EXPECT_TRUE(model->FindAction(id)->Enabled) << id;
    model->ChangeState(platform::bmsReadOnly);
    model->UpdateActions();
    for (int id : {paRedPayable, paBillOrigin, paHangAccount})
        EXPECT_FALSE(model->FindAction(id)->Enabled) << id;
    // Nor does a handler run when called while read-only.
    platform::TQELUIActionInfo info;
    (*model->FindHandler(paHangAccount))(*model, info, 2);
    // The handler was called directly, past the disabled action. No job reached the service, so
    // the handler itself has to check the state.
    EXPECT_EQ(f.pyb.Calls<THangToAccountJob>(), 0);
    EXPECT_EQ(model->LoadedRowID(), 7);
    // 刷新 (the bill loaded again) keeps the window read-only.
    ASSERT_TRUE(model->FindBill(7));
    EXPECT_EQ(model->GetState(), platform::bmsReadOnly);
    model->UpdateActions();
    for (int id : {paRedPayable, paBillOrigin, paHangAccount})
        EXPECT_FALSE(model->FindAction(id)->Enabled) << id;
}

// The other payables bill is made from other bills only: its window offers
// 增加 greyed, and no bill starts when it is asked for all the same.
TEST(PybPayableActions, TheOtherPayablesBillOffersNoAdd) {
    TPybModelFixture f;
    auto other = f.Open<TPayableOtherInvoiceBusinessModel>();
    other->UpdateActions();
    // The action must still be in the list: it is greyed and not left out. The ASSERT also
    // protects the next line from a null pointer.
    ASSERT_NE(other->FindAction(platform::baAdd), nullptr);
    EXPECT_FALSE(other->FindAction(platform::baAdd)->Enabled);
    // AddBill is refused as well, so greying the action is not the only barrier. No hint is
    // scripted, as the refusal is silent.
    EXPECT_FALSE(other->AddBill());
    EXPECT_FALSE(other->IsEditing());
    // The ordinary payables model is the counterpart: with the same session its add action is
    // enabled, so the refusal belongs to the other class.
    auto payable = f.Open<TPayableInvoiceBusinessModel>();
    payable->UpdateActions();
    EXPECT_TRUE(payable->FindAction(platform::baAdd)->Enabled);
}

// A bill number is used once a year by the bills of one type: another
// year's, or the bill's own number saved again, is no conflict; a second
// bill of the year is refused naming the number, and nothing of it stays.
TEST(PybPayableSave, ABillNumberIsUsedOnceAYear) {
    TPybModelFixture f;
    // This bill has the same number and type in 2024. The first bill can be saved with it in 2025
    // only if the year is part of the comparison.
    f.session.Database()->ExecScript(
        "insert into YF_Yfk1 (RwID, RwVrsn, ZtYear, BillCode, BillType) values (70, 1, 2024, 'YF001', 56)");
    auto first = NewBill(f, 100);
    first->GetMasterCtrlColumnSets().FieldByColumnID(ycBillCode).SetAsString("YF001");
    ASSERT_TRUE(first->SaveBill());
    // The bill is taken back into editing and saved with its number unchanged. The search for
    // duplicates has to leave out the bill's own row, or no numbered bill could be saved twice.
    ASSERT_TRUE(first->ModBill());
    first->GetMasterCtrlColumnSets().FieldByColumnID(ycMoney).SetAsFloat(150);
    EXPECT_TRUE(first->SaveBill());
    auto second = NewBill(f, 200);
    second->GetMasterCtrlColumnSets().FieldByColumnID(ycBillCode).SetAsString("YF001");
    // The hint is built from the number, the year and the model's description, so a change to the
    // description changes this text too.
    f.User().ExpectHint("单据编号“YF001”在 2025 年度的应付-应付款业务模型中已经使用，不能重复，请换一个编号。");
    EXPECT_FALSE(second->SaveBill());
    f.User().Verify();
    EXPECT_EQ(f.Count("select count(*) from YF_Yfk1 where BillCode = 'YF001' and ZtYear = 2025"), 1);
    // The refused bill is the only one with the amount 200, so a count of 0 shows that no part of
    // its head was left behind.
    EXPECT_EQ(f.Count("select count(*) from YF_Yfk1 where AllYfMoney = 200"), 0);
    // The refused bill is still being edited. A new number is enough to save it, without starting
    // it again.
    second->GetMasterCtrlColumnSets().FieldByColumnID(ycBillCode).SetAsString("YF002");
    EXPECT_TRUE(second->SaveBill());
    // The two bills of 2025 are counted, YF001 and YF002. The row of 2024 is not among them.
    EXPECT_EQ(f.Count("select count(*) from YF_Yfk1 where ZtYear = 2025"), 2);
}

// A bill saved without a number takes the next one of its format's rule
// (the format's number, the login's year and month, a sequence), passing
// over a number a person already typed into another bill; a typed number
// stays as typed, and a numbered bill saved again keeps its number.
TEST(PybPayableSave, ABillSavedWithoutANumberIsNumbered) {
    TPybModelFixture f;
    auto first = NewBill(f, 100);
    ASSERT_TRUE(first->SaveBill());
    // The year and month come from the login, June 2025, although NewBill dates the bill in
    // February 2025. The sequence follows with four digits.
    const std::string prefix = first->GetCode() + "202506";
    EXPECT_EQ(first->Head().FieldByColumnID(ycBillCode).AsString(), prefix + "0001");
    EXPECT_EQ(f.Count("select count(*) from YF_Yfk1 where BillCode = '" + prefix + "0001'"), 1);

    auto typed = NewBill(f, 200);
    // The typed number is the one the sequence would give next. It is taken as it stands, and the
    // third bill therefore has to go on to 0003.
    typed->GetMasterCtrlColumnSets().FieldByColumnID(ycBillCode).SetAsString(prefix + "0002");
    ASSERT_TRUE(typed->SaveBill());
    EXPECT_EQ(typed->Head().FieldByColumnID(ycBillCode).AsString(), prefix + "0002");

    auto third = NewBill(f, 300);
    ASSERT_TRUE(third->SaveBill());
    EXPECT_EQ(third->Head().FieldByColumnID(ycBillCode).AsString(), prefix + "0003");

    // Saving again must not draw a new number. With the amount changed the first bill still ends
    // in 0001.
    ASSERT_TRUE(first->ModBill());
    first->GetMasterCtrlColumnSets().FieldByColumnID(ycMoney).SetAsFloat(150);
    ASSERT_TRUE(first->SaveBill());
    EXPECT_EQ(first->Head().FieldByColumnID(ycBillCode).AsString(), prefix + "0001");
    // Three bills and three different numbers: the typed one was not given out a second time, and
    // the second save of the first bill added none.
    EXPECT_EQ(f.Count("select count(distinct BillCode) from YF_Yfk1"), 3);
    // The coalesce counts a null number together with an empty one, so neither form of a missing
    // number slips through.
    EXPECT_EQ(f.Count("select count(*) from YF_Yfk1 where coalesce(BillCode, '') = ''"), 0);
}

TEST(PybPayableActions, TheOriginIsOfferedForAStoredBillOnly) {
    TPybModelFixture f;
    platform::TFakeService purchase(PurchaseServiceID);
    auto model = f.Open<TPayableInvoiceBusinessModel>();
    // The bill is new and has no stored row yet. The origin and the reversal both start from a
    // stored bill, so both must be disabled.
    ASSERT_TRUE(model->AddBill());
    model->UpdateActions();
    ASSERT_NE(model->FindAction(paBillOrigin), nullptr);
    EXPECT_FALSE(model->FindAction(paBillOrigin)->Enabled);
    EXPECT_FALSE(model->FindAction(paRedPayable)->Enabled);
}

// An other payables bill with the head amount and rows (account, direction, amount).
struct TOtherRow {
    // The cases fill these members by position, so their order matters. {2, 0, 0, 5, 0} is account
    // 2 with project 5 and no department, and what is left out keeps its default of 0 or an empty
    // text.
    int32_t Account;
    int32_t Direction;
    double Money;
    int32_t Project = 0, Dept = 0, SettleMode = 0;
    const char* NoteNo = "";
    int32_t Supplier = 0, Customer = 0, Person = 0;
};

// The other payables bill is made by the finance engine, not entered: the
// tests enter one all the same.
class TOtherForTest : public TPayableOtherInvoiceBusinessModel {
public:
    // The add is refused in the real class. Only this step is lifted, so the other rules of the
    // class stay in force for the tests.
    bool BeforeAdd() override { return true; }
};

std::unique_ptr<TPayableOtherInvoiceBusinessModel> OtherBill(TPybModelFixture& f, double head,
                                                               const std::vector<TOtherRow>& rows) {
    // The object is held by its base type, and AddBill still reaches the override because
    // BeforeAdd is virtual.
    std::unique_ptr<TPayableOtherInvoiceBusinessModel> model = f.Open<TOtherForTest>();
    EXPECT_TRUE(model->AddBill());
    auto& h = model->GetMasterCtrlColumnSets();
    h.FieldByColumnID(ycYwDate).SetAsDateTime(EncodeDate(2025, 4, 3));
    h.FieldByColumnID(ycMoney).SetAsFloat(head);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The row has to be inserted before DetailItem can return it. The reference is taken anew
        // in each round, so no reference is used after a later insertion.
        model->InsertItem(0, int(i));
        auto& row = model->BillDataObj().DetailItem(int(i));
        const TOtherRow& r = rows[i];
        row.FieldByColumnID(yaAccount).SetAsInteger(r.Account);
        row.FieldByColumnID(yaDirection).SetAsInteger(r.Direction);
        row.FieldByColumnID(yaMoney).SetAsFloat(r.Money);
        row.FieldByColumnID(yaProject).SetAsInteger(r.Project);
        row.FieldByColumnID(yaDept).SetAsInteger(r.Dept);
        row.FieldByColumnID(yaSettleMode).SetAsInteger(r.SettleMode);
        row.FieldByColumnID(yaNoteNo).SetAsString(r.NoteNo);
        row.FieldByColumnID(yaSupplier).SetAsInteger(r.Supplier);
        row.FieldByColumnID(yaCustomer).SetAsInteger(r.Customer);
        row.FieldByColumnID(yaPerson).SetAsInteger(r.Person);
    }
    return model;
}

TEST(PybOtherPayable, BalanceInTenThousandths) {
    struct Case {
        double Head;
        std::vector<TOtherRow> Rows;
        const char* Message;
        bool Saved;
    };
    // The head and the rows of direction 0 stand on one side, the rows of direction 501 on the
    // other. In the first case this is 100 + 0 against 100. In ten-thousandths 0.1 + 0.2 is 1000 +
    // 2000 = 3000, equal to the head's 3000, while 100.0001 is 1000001 against 1000000 and is
    // refused.
    const std::vector<Case> cases = {
        {100, {{1, 501, 100}, {1, 0, 0}}, "", true},
        {100, {{1, 501, 60}, {1, 0, 40}}, "借贷方金额不平!", false},  // A = 140, B = 60
        {0.3, {{1, 501, 0.1}, {1, 501, 0.2}}, "", true},             // no binary drift
        {100, {{1, 501, 100.0001}}, "借贷方金额不平!", false},
        {100, {}, "", false},                                        // no rows: refused silently
    };
    for (const Case& c : cases) {
        TPybModelFixture f;
        auto model = OtherBill(f, c.Head, c.Rows);
        if (*c.Message) f.User().ExpectHint(c.Message);
        // BeforeSave is called directly, so the rules and the values it sets are tested without
        // writing the bill.
        EXPECT_EQ(model->BeforeSave(), c.Saved) << c.Head << " " << c.Rows.size();
        f.User().Verify();
        // The loop runs for refused bills too: the rows have their year even when the balance
        // fails. With no rows there is nothing to check.
        for (int i = 0; i < model->GetBillDetailCount(); ++i)
            EXPECT_EQ(model->BillDataObj().DetailItem(i).FieldByColumnID(yaYear).AsInteger(), 2025);
        // The period and the balance are checked only for an accepted bill. April gives 4, and the
        // balance starts at the head amount.
        if (c.Saved) {
            EXPECT_EQ(model->Head().FieldByColumnID(ycAccPeriod).AsInteger(), 4);
            EXPECT_DOUBLE_EQ(model->Head().FieldByColumnID(ycBalance).AsFloat(), c.Head);
        }
    }
}

TEST(PybOtherPayable, AuxiliaryTagsOfTheRowsAccount) {
    // Accounts: 1 no tags, 2 "XM;BM", 3 kind 13, 4 "WLGY, WLKH ;WLGR"; 9 absent.
    struct Case {
        TOtherRow Row;
        const char* Message;  // "" valid
    };
    // An account that does not exist and account 0 give the same hint. Kind 13 needs both the
    // settlement mode and the note number, and a note of blanks counts as empty. The tags of
    // account 4 are found despite their mixed commas, semicolons and blanks. With only the
    // supplier given, the customer is named before the person, so the first gap ends the check.
    const Case cases[] = {
        {{1, 0, 0}, ""},
        {{9, 0, 0}, "表体科目不能为空！"},
        {{0, 0, 0}, "表体科目不能为空！"},
        {{2, 0, 0, 5, 0}, "提示信息:第1行部门不能为空."},
        {{2, 0, 0, 0, 6}, "提示信息:第1行项目不能为空."},
        {{2, 0, 0, 5, 6}, ""},
        {{3, 0, 0, 0, 0, 1, ""}, "提示信息:第1行结算方式和票据号不能为空."},
        {{3, 0, 0, 0, 0, 0, "N1"}, "提示信息:第1行结算方式和票据号不能为空."},
        {{3, 0, 0, 0, 0, 1, "  "}, "提示信息:第1行结算方式和票据号不能为空."},
        {{3, 0, 0, 0, 0, 1, "N1"}, ""},
        {{4, 0, 0, 0, 0, 0, "", 1, 0, 0}, "提示信息:第1行客户不能为空."},
        {{4, 0, 0, 0, 0, 0, "", 1, 2, 0}, "提示信息:第1行职员不能为空."},
        {{4, 0, 0, 0, 0, 0, "", 0, 2, 3}, "提示信息:第1行供应商不能为空."},
        {{4, 0, 0, 0, 0, 0, "", 1, 2, 3}, ""},
    };
    for (const Case& c : cases) {
        TPybModelFixture f;
        auto model = OtherBill(f, 0, {c.Row});
        if (*c.Message) f.User().ExpectHint(c.Message);
        // The first argument is the row number printed in the hint and counts from 1, while
        // DetailItem counts from 0.
        EXPECT_EQ(model->IsValidFzHsData(1, model->BillDataObj().DetailItem(0)), !*c.Message) << c.Message;
        f.User().Verify();
    }
    // The save checks every row, numbered from 1, after the balance.
    TPybModelFixture f;
    // All amounts are 0, so the balance holds and the save gets as far as the tags. The first row
    // is valid and the second has project 5 without a department, hence the 2 in the hint.
    auto model = OtherBill(f, 0, {{1, 0, 0}, {2, 0, 0, 5, 0}});
    f.User().ExpectHint("提示信息:第2行部门不能为空.");
    EXPECT_FALSE(model->BeforeSave());
    f.User().Verify();
}

TEST(PybOpeningPayable, TheEditableRule) {
    struct Case {
        const char* PeriodSet;  // "" no row
        int PreviousOrdinary;    // ordinary bills of 2024
        bool Editable;
    };
    // A start year equal to the current year allows editing and an earlier one does not. With a
    // start year of 0, or no row, the answer depends on the ordinary bills of the previous year:
    // one bill of 2024 is enough to forbid it.
    const Case cases[] = {
        {"(297861136, 2025, 1, 2025, 1)", 0, true},
        {"(297861136, 2025, 1, 2024, 1)", 0, false},
        {"(297861136, 2025, 1, 0, 0)", 0, true},
        {"(297861136, 2025, 1, 0, 0)", 1, false},
        {"(297861136, 2024, 1, 2024, 1)", 0, false},  // the period set is in another year
        // no row (a fresh database): the login's year, not in use yet
        {"", 0, true},
        {"", 1, false},
    };
    for (const Case& c : cases) {
        TPybModelFixture f;
        if (*c.PeriodSet)
            f.session.Database()->ExecScript(
                std::string("insert into JC_PeriodSet (ServiceID, ztYear, CurrPeriod, StartYear, StartPeriod) values ") +
                c.PeriodSet);
        // Neither of these rows may count: one is an opening bill of 2024, the other an ordinary
        // bill of 2023. The cases with no start year and no further bill stay editable in spite of
        // them.
        f.session.Database()->ExecScript(
            "insert into YF_Yfk1 (RwID, RwVrsn, ZtYear, BillType, IsInit) values (1, 1, 2024, 56, 1), (2, 1, 2023, 56, 0)");
        if (c.PreviousOrdinary)
            f.session.Database()->ExecScript(
                "insert into YF_Yfk1 (RwID, RwVrsn, ZtYear, BillType, IsInit) values (3, 1, 2024, 56, 0)");
        auto model = f.Open<TPayableInitInvoiceBusinessModel>();
        EXPECT_EQ(model->Editable(), c.Editable) << c.PeriodSet << " " << c.PreviousOrdinary;
        // The check for changing and the start of a new bill must give the same answer as the rule
        // itself, so the three cannot drift apart.
        EXPECT_EQ(model->CheckIsCanModify(), c.Editable);
        EXPECT_EQ(model->BeforeAdd(), c.Editable);  // not started: no message either way
        f.User().Verify();
    }
}

TEST(PybOpeningPayable, StartedModuleAndTheBusinessDateBoundary) {
    TPybModelFixture f;
    f.session.Database()->ExecScript(
        "insert into JC_PeriodSet (ServiceID, ztYear, CurrPeriod, StartYear, StartPeriod) values (297861136, 2025, 3, 2025, 3)");
    auto model = f.Open<TPayableInitInvoiceBusinessModel>();
    ASSERT_TRUE(model->Editable());
    ASSERT_TRUE(model->AddBill());
    auto& h = model->GetMasterCtrlColumnSets();
    // Start of use 2025 period 3: the business date must be before 1 March 2025.
    h.FieldByColumnID(ycYwDate).SetAsDateTime(EncodeDate(2025, 3, 1));
    f.User().ExpectHint("业务日期必须小于帐套启用日期.");
    EXPECT_FALSE(model->BeforeSave());
    f.User().Verify();
    // The limit is strict: 1 March is refused and the day before is accepted. The same bill is
    // used again, so a refusal leaves it ready to be corrected.
    h.FieldByColumnID(ycYwDate).SetAsDateTime(EncodeDate(2025, 2, 28));
    EXPECT_TRUE(model->BeforeSave());
    // The opening mark and the year and period are read after BeforeSave accepted the bill. The
    // period is the month of the business date, 2, and not the starting period 3.
    EXPECT_TRUE(model->Head().FieldByColumnID(ycInit).AsBoolean());
    EXPECT_EQ(model->Head().FieldByColumnID(ycAccYear).AsInteger(), 2025);
    EXPECT_EQ(model->Head().FieldByColumnID(ycAccPeriod).AsInteger(), 2);

    // From here on the module counts as started, and the bill that was just accepted is refused
    // everywhere. Adding and checking share one hint, while changing and deleting have their own.
    // A hint is scripted before each call, so each refusal has to raise one.
    f.Module().SetSvcNewStatus(true);
    f.User().ExpectHint("应付系统已经启用，不允许录入期初单据！");
    EXPECT_FALSE(model->BeforeAdd());
    f.User().ExpectHint("应付系统已经启用，不允许录入期初单据！");
    EXPECT_FALSE(model->CheckBill());
    f.User().ExpectHint("应付系统已经启用，不允许修改期初单据！");
    EXPECT_FALSE(model->BillCanModify());
    f.User().ExpectHint("应付系统已经启用，不允许删除期初单据！");
    EXPECT_FALSE(model->BillCanDelete());
    f.User().Verify();
}

// A new opening bill is dated, and of business on, the day before the
// start of use (before 1 January of the current year when the module has
// none), so that it saves as it comes.
TEST(PybOpeningPayable, ANewOpeningBillIsDatedTheDayBeforeTheStart) {
    const struct {
        const char* PeriodSet;
        int Year, Month, Day;
    } cases[] = {
        {"(297861136, 2025, 3, 2025, 3)", 2025, 2, 28},
        {"(297861136, 2025, 1, 0, 0)", 2024, 12, 31},
        {"", 2024, 12, 31},  // no row: not in use yet
    };
    for (const auto& c : cases) {
        // The checks below carry no message of their own, so the trace names the case in which one
        // fails.
        SCOPED_TRACE(c.PeriodSet);
        TPybModelFixture f;
        if (*c.PeriodSet)
            f.session.Database()->ExecScript(
                std::string("insert into JC_PeriodSet (ServiceID, ztYear, CurrPeriod, StartYear, StartPeriod) values ") +
                c.PeriodSet);
        auto model = f.Open<TPayableInitInvoiceBusinessModel>();
        // All three period sets satisfy the editable rule. Otherwise the add would be refused
        // before any date was set.
        ASSERT_TRUE(model->AddBill());
        auto& h = model->GetMasterCtrlColumnSets();
        // Starting in period 3 of 2025 the limit is 1 March, so the bill gets 28 February. With
        // start year 0 or no row the limit is 1 January 2025, which gives 31 December 2024.
        EXPECT_EQ(h.FieldByColumnID(ycYwDate).AsDateTime(), EncodeDate(c.Year, c.Month, c.Day));
        EXPECT_EQ(h.FieldByColumnID(ycBillDate).AsDateTime(), EncodeDate(c.Year, c.Month, c.Day));
        EXPECT_TRUE(model->BeforeSave());
        f.User().Verify();
        // The accounting year follows the business date and may lie before the login's year: 31
        // December 2024 gives 2024.
        EXPECT_EQ(model->Head().FieldByColumnID(ycAccYear).AsInteger(), c.Year);
    }
}

// An opening bill entered whatever the editable rule says.
class TInitForTest : public TPayableInitInvoiceBusinessModel {
public:
    // The editable rule is false for a module started in an earlier year, and a new bill would be
    // refused. This lifts that step only, so the date limit in BeforeSave can be tested.
    bool BeforeAdd() override { return true; }
};

TEST(PybOpeningPayable, BeforeTheCurrentYearWhenStartedEarlier) {
    TPybModelFixture f;
    f.session.Database()->ExecScript(
        "insert into JC_PeriodSet (ServiceID, ztYear, CurrPeriod, StartYear, StartPeriod) values (297861136, 2025, 3, 2024, 7)");
    auto model = f.Open<TInitForTest>();
    EXPECT_FALSE(model->Editable());  // started in 2024, not in the current year
    int year = 0, period = 0;
    // The year and period are those of the date itself, also for a leap day: 29 February 2024
    // gives 2024 and 2.
    model->GetAccYearAndPeriodByDate(EncodeDate(2024, 2, 29), year, period);
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(period, 2);
    // Started before the current year: the date must lie before 1 January 2025.
    ASSERT_TRUE(model->AddBill());
    auto& h = model->GetMasterCtrlColumnSets();
    h.FieldByColumnID(ycYwDate).SetAsDateTime(EncodeDate(2025, 1, 1));
    f.User().ExpectHint("业务日期必须小于帐套启用日期.");
    EXPECT_FALSE(model->BeforeSave());
    f.User().Verify();
    // Use started in July 2024, yet 31 December 2024 is accepted. The limit is therefore the first
    // day of the current year and not the first day of use.
    h.FieldByColumnID(ycYwDate).SetAsDateTime(EncodeDate(2024, 12, 31));
    EXPECT_TRUE(model->BeforeSave());
    EXPECT_EQ(model->Head().FieldByColumnID(ycAccYear).AsInteger(), 2024);
    EXPECT_EQ(model->Head().FieldByColumnID(ycAccPeriod).AsInteger(), 12);
}

// A person types the amount only: the new bill is dated by the login and
// its local amount follows amount x rate.
TEST(PybPayableEntry, DatedByTheLoginWithTheLocalAmountOfTheAmountTyped) {
    TPybModelFixture f;
    auto model = f.Open<TPayableInvoiceBusinessModel>();
    ASSERT_TRUE(model->AddBill());
    auto& h = model->GetMasterCtrlColumnSets();
    // The date is read from the session and not repeated here, so the test still holds when the
    // fixture's default login changes.
    const platform::TDateTime login = f.session.Context().GetCurrLoginDate();
    EXPECT_EQ(h.FieldByColumnID(ycBillDate).AsDateTime(), login);
    EXPECT_EQ(h.FieldByColumnID(ycYwDate).AsDateTime(), login);
    // The text is set through the column set, the way typed input arrives, and the local amount
    // follows. The rate is still 1 at this point, so both amounts are 800.25.
    ASSERT_TRUE(h.FindColumnSet(ycMoney)->SetValueText("800.25"));
    EXPECT_DOUBLE_EQ(h.FieldByColumnID(ycLocalMoney).AsFloat(), 800.25);
    ASSERT_TRUE(h.FindColumnSet(ycRate)->SetValueText("2"));
    // A change of the rate alone also recomputes the local amount: 800.25 x 2 = 1600.5.
    EXPECT_DOUBLE_EQ(h.FieldByColumnID(ycLocalMoney).AsFloat(), 1600.5);
}

// The supplier's ID, code and name are one reference (so are each
// account's); department, salesman and currency look up their base data.
TEST(PybPayableEntry, TheHeadsReferenceFieldsLookUpTheirBaseData) {
    TPybModelFixture f;
    auto model = f.Open<TPayableInvoiceBusinessModel>();
    auto& h = model->GetMasterCtrlColumnSets();
    const struct {
        int16_t Column;
        uint32_t Table;
        // The three columns of a reference look into the same table at different columns: 32, 33
        // and 34 take columns 1, 6 and 8 of 0x10217, and 55, 56 and 57 take the same three of
        // 0x10205.
        int16_t RefColumn;
    } cases[] = {{32, 0x10217, 1}, {33, 0x10217, 6}, {34, 0x10217, 8}, {35, 0x10202, 1}, {38, 0x10203, 1},
                 {41, 0x10204, 1}, {55, 0x10205, 1}, {56, 0x10205, 6}, {57, 0x10205, 8}};
    for (const auto& c : cases) {
        const platform::TK8CtrlColumnSet* cs = h.FindColumnSet(c.Column);
        ASSERT_NE(cs, nullptr) << c.Column;
        EXPECT_EQ(cs->RefTableID(), c.Table) << c.Column;
        EXPECT_EQ(cs->RefColumnID(), c.RefColumn) << c.Column;
    }
    // Columns of one reference share a link group. Column 61 belongs to another account and must
    // have a different group although both are accounts, or the choice of one would be tied to the
    // other.
    EXPECT_EQ(h.FindColumnSet(32)->LinkGroup(), h.FindColumnSet(34)->LinkGroup());
    EXPECT_EQ(h.FindColumnSet(55)->LinkGroup(), h.FindColumnSet(57)->LinkGroup());
    EXPECT_NE(h.FindColumnSet(55)->LinkGroup(), h.FindColumnSet(61)->LinkGroup());
}

}  // namespace test_PayableInvoiceBusinessModel
