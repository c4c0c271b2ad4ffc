// Receivables bills: the credit check, the receipt-plan row, the head on
// save, red bills and the opening variants.
#include <gtest/gtest.h>

#include <string>

#include "K8_Util_ReceInvoiceBusinessModel.h"
#include "RcvModelFixture.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/msgbox.h"

namespace test_ReceInvoiceBusinessModel {

using namespace receivables_models;
using platform::EncodeDate;
using platform::Variant;
using platform::receivables_jobs::TBillAuditJob;
using platform::receivables_jobs::TYSDetailsQueryJob;
using receivables_testkit::RcvErrorOf;
using receivables_testkit::TRcvModelFixture;

// The customer's balance as the receivables service answers it.
void AnswerBalance(TRcvModelFixture& f, double balance) {
    f.rcv.Answer<TYSDetailsQueryJob>(0, [balance](TYSDetailsQueryJob& job) {
        // The row is built from the balance table's own label, because the credit check accepts
        // only a row of that table as a balance. The job then takes the row over.
        auto row = platform::TableLabelByID(0x10308).CreateEmptyCacheItem();
        row->FieldByColumnID(46).SetAsFloat(balance);
        job.Add(std::move(row));
    });
}

// A new receivables bill of customer 1 dated 1 March with the local amount.
std::unique_ptr<TReceAffirmBusinessModel> NewBill(TRcvModelFixture& f, double amount) {
    // The bill is filled but not saved, so each test can change single fields before it checks or
    // saves.
    auto model = f.Open<TReceAffirmBusinessModel>();
    EXPECT_TRUE(model->AddBill());
    auto& h = model->GetMasterCtrlColumnSets();
    h.FieldByColumnID(15).SetAsDateTime(EncodeDate(2026, 3, 1));
    h.FieldByColumnID(74).SetAsDateTime(EncodeDate(2026, 3, 1));
    // Messages quote the name in column 34, while the customer's credit facts are found by the ID
    // in column 56. A test that changes the customer has to set both.
    h.FieldByColumnID(34).SetAsString("甲公司");
    h.FieldByColumnID(56).SetAsInteger(1);
    // Amount and local amount are written separately and equal, which fits the home currency at
    // rate 1.
    h.FieldByColumnID(44).SetAsFloat(amount);
    h.FieldByColumnID(71).SetAsFloat(amount);
    h.FieldByColumnID(37).SetAsInteger(1);
    model->RefreshCtrlColumnSets();
    return model;
}

// The balance plus the bill's amount is held against the limit, and only a sum above it counts:
// 9000 + 1500 = 10500 is 500 over, while 8500 + 1500 = 10000 still passes.
TEST(RcvCredit, TheLimitAgainstBalanceAndAmount) {
    struct Case {
        double Limit, Balance, Amount;
        bool Restrict, Alarm;
        bool AnswerYes;
        const char* Message;   // hint, "" for none
        const char* Question;  // question, "" for none
        bool Result;
    };
    // The hint and the question share this text and differ only in their ending. The 10000 is the
    // limit the fixture gives customer 1.
    const std::string over = "应收金额超出客户(甲公司)的信用额度(10000)，超出500";
    // A restriction refuses outright, an alarm leaves the decision to the person; with both on, no
    // question is asked.
    const Case cases[] = {
        {10000, 9000, 1500, true, false, false, "！", "", false},
        {10000, 9000, 1500, false, true, true, "", "，继续吗？", true},
        {10000, 9000, 1500, false, true, false, "", "，继续吗？", false},
        {10000, 9000, 1500, true, true, false, "！", "", false},  // restriction wins
        {10000, 8000, 1500, true, false, false, "", "", true},
        {10000, 8500, 1500, true, false, false, "", "", true},    // exactly at the limit
    };
    for (const Case& c : cases) {
        TRcvModelFixture f;
        f.SetOptions([&](auto& o) {
            o.OverLimitRestrict = c.Restrict;
            o.OverLimitAlarm = c.Alarm;
        });
        AnswerBalance(f, c.Balance);
        auto model = NewBill(f, c.Amount);
        // At most one of the two is announced per case; the cases within the limit announce
        // neither.
        if (*c.Message) f.User().ExpectHint(over + c.Message);
        if (*c.Question) f.User().ExpectAsk(over + c.Question, c.AnswerYes);
        EXPECT_EQ(model->CheckCredit(), c.Result) << c.Balance << c.Restrict << c.Alarm;
        f.User().Verify();
        // The balance is asked for the customer and for the bill's year and period: 1 March 2026
        // gives 2026 and 3.
        const auto& sent = f.rcv.LastSent<TYSDetailsQueryJob>(0);
        EXPECT_EQ(sent.Data.KHID, 1);
        EXPECT_EQ(sent.Data.Year, 2026);
        EXPECT_EQ(sent.Data.Period, 3);
    }
}

// The service is asked only when an option that needs the balance is on and the customer has a
// limit. Three settings leave one of these out.
TEST(RcvCredit, NoLimitOrNoLimitOptionSendsNoRequest) {
    TRcvModelFixture f;
    f.SetOptions([](auto& o) {
        o.OverLimitRestrict = true;
        o.OverdueRestrict = true;
    });
    f.session.Database()->ExecScript("update JC_KH set CreditLimit = 0, CreditDays = 0 where RwID = 1");
    // The customer's base data has to be reset after the direct update, so that the check works
    // with the new limit.
    f.session.Context().ResetBaseData(0x10206);
    // An amount of 1e9 would break any limit that was looked at, so a pass shows that none was.
    EXPECT_TRUE(NewBill(f, 1e9)->CheckCredit());
    EXPECT_EQ(f.rcv.Calls<TYSDetailsQueryJob>(), 0);

    f.session.Database()->ExecScript("update JC_KH set CreditLimit = 10000 where RwID = 1");
    f.session.Context().ResetBaseData(0x10206);
    // SetOptions starts from the default options on every call, so the restrictions set above are
    // off again and only the overdue alarm is on. That one looks at dates and needs no balance;
    // with credit days of 0 it has nothing to compare either.
    f.SetOptions([](auto& o) { o.OverdueAlarm = true; });
    EXPECT_TRUE(NewBill(f, 1e9)->CheckCredit());
    EXPECT_EQ(f.rcv.Calls<TYSDetailsQueryJob>(), 0);

    f.SetOptions([](auto&) {});  // every option off
    EXPECT_TRUE(NewBill(f, 1e9)->CheckCredit());
    EXPECT_EQ(f.rcv.Calls<TYSDetailsQueryJob>(), 0);
}

// When the credit check cannot find what it must compare, it refuses. An answer with no items at
// all is the exception and passes.
TEST(RcvCredit, AMissingCustomerOrAnUnreadableBalanceRefusesTheSave) {
    TRcvModelFixture f;
    f.SetOptions([](auto& o) { o.OverLimitAlarm = true; });
    auto model = NewBill(f, 100);
    // No customer has the ID 77; the message then names the customer by the text in column 34.
    model->GetMasterCtrlColumnSets().FieldByColumnID(56).SetAsInteger(77);
    model->GetMasterCtrlColumnSets().FieldByColumnID(34).SetAsString("丙公司");
    f.User().ExpectHint("无法定位客户[丙公司]基础数据！");
    EXPECT_FALSE(model->CheckCredit());
    f.User().Verify();

    // An answer whose item is no balance row, or carries no balance.
    for (bool balanceRow : {false, true}) {
        f.rcv.Answer<TYSDetailsQueryJob>(0, [balanceRow](TYSDetailsQueryJob& job) {
            // One pass answers with a row of another table, the other with a balance row whose
            // column 46 is empty. Neither may be read as a balance of 0, which would let the bill
            // through.
            job.Add(platform::TableLabelByID(balanceRow ? 0x10308 : 0x10303).CreateEmptyCacheItem());
        });
        auto bill = NewBill(f, 100);
        f.User().ExpectHint("无法读取客户(甲公司)的应收余额，不能检查信用额度！");
        EXPECT_FALSE(bill->CheckCredit());
        f.User().Verify();
    }
    // No answer items: nothing to compare with.
    f.SetOptions([](auto& o) { o.OverLimitRestrict = true; });
    // The contrast to the case above: an empty list passes even under the restriction and with an
    // amount far over the limit of 10000.
    f.rcv.Answer<TYSDetailsQueryJob>(0, [](TYSDetailsQueryJob&) {});
    EXPECT_TRUE(NewBill(f, 1e6)->CheckCredit());
}

// The last allowed day is the bill date plus the customer's credit days: 1 March + 30 = 31 March.
// A plan row for 5 April is 5 days over.
TEST(RcvCredit, ThePlannedDatesAgainstTheCreditPeriod) {
    struct Case {
        platform::TDateTime PlanDate;
        bool Restrict;
        const char* Message;
        bool Result;
    };
    // The message counts plan rows from 1, so the row at index 1 is named as row 2.
    const std::string row2 = "收款计划第2行的计划收款日期超过客户(甲公司)的信用期(30天)，超出5天";
    // Times of day must not shift the result: 5 April at 0.95 of the day is still 5 days over and
    // not 6, and 31 March at 0.99 is still within the period.
    const Case cases[] = {
        {EncodeDate(2026, 4, 5), true, "！", false},
        {EncodeDate(2026, 4, 5) + 0.95, true, "！", false},  // the time part is dropped
        {EncodeDate(2026, 3, 31), true, "", true},
        {EncodeDate(2026, 3, 31) + 0.99, true, "", true},
        {EncodeDate(2026, 4, 5), false, "，继续吗？", true},
    };
    for (const Case& c : cases) {
        TRcvModelFixture f;
        f.SetOptions([&](auto& o) {
            // Exactly one of the two options is on: the restriction ends in a hint, the alarm in a
            // question, which is answered with yes.
            o.OverdueRestrict = c.Restrict;
            o.OverdueAlarm = !c.Restrict;
        });
        auto model = NewBill(f, 100);
        model->InsertItem(0, 0, 2);
        // The first row lies within the credit period, so the message has to pass over it and name
        // the second.
        model->BillDataObj().DetailItem(0).FieldByColumnID(32).SetAsDateTime(EncodeDate(2026, 3, 20));
        model->BillDataObj().DetailItem(1).FieldByColumnID(32).SetAsDateTime(c.PlanDate);
        if (*c.Message && c.Restrict) f.User().ExpectHint(row2 + c.Message);
        if (*c.Message && !c.Restrict) f.User().ExpectAsk(row2 + c.Message, true);
        EXPECT_EQ(model->CheckCredit(), c.Result) << c.PlanDate;
        f.User().Verify();
    }
}

TEST(RcvReceiptPlan, TheFirstRowFollowsTheHead) {
    TRcvModelFixture f;
    auto model = f.Open<TReceAffirmBusinessModel>();
    ASSERT_TRUE(model->AddBill());
    auto& h = model->GetMasterCtrlColumnSets();
    h.FieldByColumnID(15).SetAsDateTime(EncodeDate(2026, 3, 1));
    // The amount goes in through the column set, which is what makes the model add the first plan
    // row.
    h.FindColumnSet(44)->SetValue(Variant(250.0));
    ASSERT_EQ(model->BillDataObj().DetailCount(), 1);
    auto& plan = model->BillDataObj().DetailItem(0);
    EXPECT_EQ(plan.FieldByColumnID(32).AsDateTime(), EncodeDate(2026, 3, 1));  // no customer yet
    EXPECT_DOUBLE_EQ(plan.FieldByColumnID(33).AsFloat(), 250.0);

    // Stands for a date the person typed. The next change of the amount may update the money of
    // the row, but not this date.
    plan.FieldByColumnID(32).SetAsDateTime(EncodeDate(2026, 3, 9));
    h.FindColumnSet(44)->SetValue(Variant(300.0));
    EXPECT_EQ(plan.FieldByColumnID(32).AsDateTime(), EncodeDate(2026, 3, 9));  // a date set stays
    h.FindColumnSet(56)->SetValue(Variant(int64_t(1)));                         // the customer moves it
    // Choosing the customer replaces even the typed date: 1 March + 30 credit days = 31 March. The
    // amount stays at the 300 set before.
    EXPECT_EQ(plan.FieldByColumnID(32).AsDateTime(), EncodeDate(2026, 3, 31));
    EXPECT_DOUBLE_EQ(plan.FieldByColumnID(33).AsFloat(), 300.0);

    // With a second row the plan is the person's own split, so a new head amount no longer
    // overwrites the first row.
    model->InsertItem(0, 1);
    h.FindColumnSet(44)->SetValue(Variant(999.0));  // two rows: none changes
    EXPECT_DOUBLE_EQ(model->BillDataObj().DetailItem(0).FieldByColumnID(33).AsFloat(), 300.0);
}

TEST(RcvReceivablesSave, TheHeadTakesYearPeriodAndBalances) {
    TRcvModelFixture f;
    auto model = NewBill(f, 1200);
    // The local amount is made to differ from the amount, so the checks below can tell which of
    // the two each balance column was filled from.
    model->GetMasterCtrlColumnSets().FieldByColumnID(71).SetAsFloat(1200.5);
    // The bill date stays 1 March and only the business date moves to February, which shows that
    // the period 2 in column 101 comes from column 74.
    model->GetMasterCtrlColumnSets().FieldByColumnID(74).SetAsDateTime(EncodeDate(2026, 2, 10));
    ASSERT_TRUE(model->SaveBill());
    auto& head = model->Head();
    EXPECT_EQ(head.FieldByColumnID(4).AsInteger(), 2026);
    EXPECT_EQ(head.FieldByColumnID(102).AsInteger(), 2026);
    EXPECT_EQ(head.FieldByColumnID(101).AsInteger(), 2);
    // Columns 45 and 72 take the amount of 1200, columns 46 and 73 the local amount of 1200.5.
    EXPECT_DOUBLE_EQ(head.FieldByColumnID(45).AsFloat(), 1200);
    EXPECT_DOUBLE_EQ(head.FieldByColumnID(72).AsFloat(), 1200);
    EXPECT_DOUBLE_EQ(head.FieldByColumnID(46).AsFloat(), 1200.5);
    EXPECT_DOUBLE_EQ(head.FieldByColumnID(73).AsFloat(), 1200.5);
    EXPECT_EQ(f.Count("select count(*) from YS_ReceAcco1 where VirYSYE = 1200"), 1);
}

// A receivables bill saved without a number takes the next one of its
// format's rule; a number another bill of the year already uses is refused
// naming it and nothing of the bill stays; another year's bill of the same
// number is no conflict.
TEST(RcvReceivablesSave, BillsAreNumberedAndANumberIsUsedOnceAYear) {
    TRcvModelFixture f;
    // A bill of 2025 is put straight into the table, so that its number is taken in another year
    // than the one the new bills are saved in.
    f.session.Database()->ExecScript(
        "insert into YS_ReceAcco1 (RwID, RwVrsn, ZTYear, BillCode) values (70, 1, 2025, 'YS-1')");
    auto first = NewBill(f, 100);
    ASSERT_TRUE(first->SaveBill());
    const std::string number = first->Head().FieldByColumnID(5).AsString();
    // The number is the format's code, the year and month of the bill and a four-digit counter:
    // 202603 and 0001 for the first bill of March 2026.
    EXPECT_EQ(number, first->GetCode() + "2026030001");

    auto lastYears = NewBill(f, 200);
    lastYears->GetMasterCtrlColumnSets().FieldByColumnID(5).SetAsString("YS-1");
    EXPECT_TRUE(lastYears->SaveBill());

    // The amount of 300 occurs in no other bill here, so it serves below to find anything the
    // refused save might have left in the table.
    auto twice = NewBill(f, 300);
    twice->GetMasterCtrlColumnSets().FieldByColumnID(5).SetAsString(number);
    f.User().ExpectHint("单据编号“" + number + "”在 2026 年度的" + first->Format().BillName +
                        "中已经使用，不能重复，请换一个编号。");
    EXPECT_FALSE(twice->SaveBill());
    f.User().Verify();
    EXPECT_EQ(f.Count("select count(*) from YS_ReceAcco1 where YSMoney = 300"), 0);
    // The first bill keeps its number, and still only one row carries it.
    EXPECT_EQ(f.Count("select count(*) from YS_ReceAcco1 where BillCode = '" + number + "'"), 1);
}

TEST(RcvReceivablesSave, ARefusedCreditCheckOrAHistoricalYearWritesNothing) {
    TRcvModelFixture f;
    f.SetOptions([](auto& o) { o.OverLimitRestrict = true; });
    // 9000 + 1500 is 500 above the limit of 10000, and under the restriction the save itself has
    // to stop.
    AnswerBalance(f, 9000);
    auto model = NewBill(f, 1500);
    f.User().ExpectHint("应收金额超出客户(甲公司)的信用额度(10000)，超出500！");
    EXPECT_FALSE(model->SaveBill());
    f.User().Verify();
    EXPECT_EQ(f.Count("select count(*) from YS_ReceAcco1"), 0);
    // The bill stays open for correction, and the same bill goes into the second refusal below.
    EXPECT_TRUE(model->IsEditing());

    // Moves the module's period to December 2025 while the session stays logged in on March 2026.
    f.Module().SetNewPeriod(2025, 12);
    f.User().ExpectHint("历史年度不能进行单据录入！");
    // This refusal shows its message and then ends with EAbort, whereas a failed credit check
    // makes SaveBill answer false. Callers have to be ready for both.
    EXPECT_THROW(model->SaveBill(), platform::EAbort);
    f.User().Verify();
    EXPECT_EQ(f.Count("select count(*) from YS_ReceAcco1"), 0);
}

TEST(RcvRedReversal, AnAuditedUnsettledBillGivesARedBill) {
    TRcvModelFixture f;
    auto model = NewBill(f, 800);
    ASSERT_TRUE(model->SaveBill());
    const int32_t blue = model->BillRowID();
    // The audit is set directly in the table, so FindBill has to load the bill again before the
    // red action can see it as audited.
    f.session.Database()->ExecScript("update YS_ReceAcco1 set IsAudit = 1, AuditMan = '张三'");
    ASSERT_TRUE(model->FindBill(blue));
    model->UpdateActions();
    EXPECT_TRUE(model->FindAction(2049)->Enabled);

    // Another user logs in before the reversal, so the maker checked below can only be the one who
    // reversed, not the maker of the blue bill.
    f.session.Context().Login(EncodeDate(2026, 3, 15), 1, "李四");
    ASSERT_TRUE(model->ExecuteAction(2049));
    auto& red = model->Head();
    // The red bill points to its source in column 33 and carries the red flag in column 32; the
    // audit and its auditor are not taken over.
    EXPECT_EQ(red.FieldByColumnID(33).AsInteger(), blue);
    EXPECT_EQ(red.FieldByColumnID(32).AsInteger(), 1);
    EXPECT_FALSE(red.FieldByColumnID(47).AsBoolean());
    EXPECT_TRUE(red.FieldByColumnID(48).IsNull());
    EXPECT_EQ(red.FieldByColumnID(49).AsString(), "李四");
    // The open amount is turned round together with the amount, so the red bill starts with all of
    // its -800 unsettled.
    EXPECT_DOUBLE_EQ(red.FieldByColumnID(44).AsFloat(), -800);
    EXPECT_DOUBLE_EQ(red.FieldByColumnID(72).AsFloat(), -800);
    EXPECT_EQ(red.FieldByColumnID(101).AsInteger(), 3);
    EXPECT_TRUE(model->CheckIsRed());
}

TEST(RcvRedReversal, ASettledBillIsNeitherReversedNorUnaudited) {
    struct Case {
        double Open;
        bool Locked;
        int CAV;
        bool CanRed, CanCancel;
    };
    // An open amount of 500 out of 800 means part is settled, which blocks both the reversal and
    // the cancellation. The lock in column 50 or a value in column 103 blocks only the
    // cancellation and leaves the reversal allowed.
    const Case cases[] = {
        {800, false, 0, true, true}, {500, false, 0, false, false}, {800, true, 0, true, false},
        {800, false, 1, true, false},
    };
    TRcvModelFixture f;
    for (const Case& c : cases) {
        auto model = NewBill(f, 800);
        auto& h = model->GetMasterCtrlColumnSets();
        // The fields are set on an unsaved bill: both checks read the head as it stands in the
        // window.
        h.FieldByColumnID(72).SetAsFloat(c.Open);
        h.FieldByColumnID(50).SetAsBoolean(c.Locked);
        h.FieldByColumnID(103).SetAsInteger(c.CAV);
        EXPECT_EQ(model->CheckIsCanRed(), c.CanRed) << c.Open;
        EXPECT_EQ(model->CheckIsCanCancelAudit(), c.CanCancel) << c.Open << c.Locked << c.CAV;
    }
    // A bare model without a format is enough, because the choice of red columns depends only on
    // the table and column numbers.
    TReceAffirmBusinessModel m;
    EXPECT_TRUE(m.CheckIsRedColumn(0x10303, 44));
    EXPECT_TRUE(m.CheckIsRedColumn(0x10303, 89));
    EXPECT_FALSE(m.CheckIsRedColumn(0x10303, 73));
    // In the plan rows the amount in column 33 changes its sign, while the date in column 32 stays
    // as it is.
    EXPECT_TRUE(m.CheckIsRedColumn(0x10305, 33));
    EXPECT_FALSE(m.CheckIsRedColumn(0x10305, 32));
}

TEST(RcvOpeningBills, RefusedOnceTheModuleIsInUse) {
    TRcvModelFixture f;
    auto model = f.Open<TReceInitAffirmBusinessModel>();
    f.User().ExpectHint("应收系统已经启用，不允许录入期初单据！");
    // The refusal has to stop AddBill as a whole, not only the BeforeAdd step in it.
    EXPECT_FALSE(model->AddBill());
    f.User().ExpectHint("应收系统已经启用，不允许录入期初单据！");
    EXPECT_FALSE(model->CheckBill());
    f.User().ExpectHint("应收系统已经启用，此期初单据不允许修改！");
    EXPECT_FALSE(model->BillCanModify());
    f.User().ExpectHint("应收系统已经启用，此期初单据不允许删除！");
    EXPECT_FALSE(model->BillCanDelete());
    f.User().Verify();
    bool flag = false;
    std::string filter;
    // The condition comes back as the return value, with its leading blank, and the flag tells
    // that it is to be applied.
    EXPECT_EQ(model->GetBrowseBillFilter("A", flag, filter), " IsInit=1");
    EXPECT_TRUE(flag);

    auto other = f.Open<TReceInitOtherBusinessModel>();
    EXPECT_TRUE(other->BeforeAdd());  // the other opening bill has no add refusal
}

TEST(RcvOpeningBills, BeforeTheStartOfUseTheyTakeTheBusinessDatesMonth) {
    TRcvModelFixture f;
    // The module has to be taken out of use before AddBill, which would otherwise be refused.
    f.SetStarted(false);
    auto model = f.Open<TReceInitAffirmBusinessModel>();
    ASSERT_TRUE(model->AddBill());
    auto& h = model->GetMasterCtrlColumnSets();
    h.FieldByColumnID(15).SetAsDateTime(EncodeDate(2025, 11, 20));
    h.FieldByColumnID(74).SetAsDateTime(EncodeDate(2025, 11, 20));
    h.FieldByColumnID(44).SetAsFloat(10);
    ASSERT_TRUE(model->SaveBill());
    EXPECT_TRUE(model->Head().FieldByColumnID(90).AsBoolean());
    // Only columns 102 and 101 follow the business date, to November 2025. The year in column 4
    // stays 2026, so the two years of an opening bill may differ.
    EXPECT_EQ(model->Head().FieldByColumnID(4).AsInteger(), 2026);
    EXPECT_EQ(model->Head().FieldByColumnID(102).AsInteger(), 2025);
    EXPECT_EQ(model->Head().FieldByColumnID(101).AsInteger(), 11);
}

TEST(RcvReceivablesModels, RegisteredAndDescribed) {
    struct Case {
        uint32_t ID;
        int32_t Number;
        bool Registered;
    };
    // A model that is not registered can still be opened by the fixture, which constructs the
    // class itself and does not ask the registry.
    const Case cases[] = {{0x11830038, 37, true}, {0x1183003e, 37, true}, {0x11830039, 38, false},
                          {0x1183003f, 38, false}, {0x11830035, 1028, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ModelRegistry().Contains(c.ID), c.Registered) << std::hex << c.ID;
    }
    EXPECT_EQ(TReceOtherBusinessModel().ModelId(), 38);
    EXPECT_EQ(TReceInitOtherBusinessModel().ModelDescription(), "应收－期初其他应收款业务模型");
}

// A person types the amount only: the new bill is dated by the login, the
// local amount follows amount x rate, and the saved bill lies in the
// login's month with its amount, as the detail ledger reads it.
TEST(RcvReceivablesEntry, DatedByTheLoginWithTheLocalAmountOfTheAmountTyped) {
    TRcvModelFixture f;
    auto model = f.Open<TReceAffirmBusinessModel>();
    ASSERT_TRUE(model->AddBill());
    auto& h = model->GetMasterCtrlColumnSets();
    EXPECT_EQ(h.FieldByColumnID(15).AsDateTime(), EncodeDate(2026, 3, 15));
    EXPECT_EQ(h.FieldByColumnID(74).AsDateTime(), EncodeDate(2026, 3, 15));
    h.FieldByColumnID(56).SetAsInteger(1);
    // SetValueText enters the amount as typed text through the column set, so the change handler
    // runs and fills the local amount: 12000.50 x 1 = 12000.5.
    ASSERT_TRUE(h.FindColumnSet(44)->SetValueText("12000.50"));
    EXPECT_DOUBLE_EQ(h.FieldByColumnID(71).AsFloat(), 12000.5);
    ASSERT_TRUE(h.FindColumnSet(38)->SetValueText("2"));  // a foreign currency at 2
    // A new rate recomputes the local amount from the amount already there: 12000.5 x 2 = 24001.
    EXPECT_DOUBLE_EQ(h.FieldByColumnID(71).AsFloat(), 24001);
    // The rate goes back to 1 so that both amounts are saved as 12000.5, the figures the query
    // below looks for.
    ASSERT_TRUE(h.FindColumnSet(38)->SetValueText("1"));
    ASSERT_TRUE(model->SaveBill());
    EXPECT_EQ(f.Count("select count(*) from YS_ReceAcco1 where AccYear = 2026 and AccPeriod = 3 and "
                      "BWBYSMoney = 12000.5 and YSMoney = 12000.5"),
              1);
}

// The customer, department, salesman, currency and accounts of the head
// look up their base data; the customer's ID and name are one reference.
TEST(RcvReceivablesEntry, TheHeadsReferenceFieldsLookUpTheirBaseData) {
    TRcvModelFixture f;
    // No bill is added: the references are already in place once the model is opened with its
    // format.
    auto model = f.Open<TReceAffirmBusinessModel>();
    auto& h = model->GetMasterCtrlColumnSets();
    // Columns 56 and 34 both look into the customer table, one for the ID in its column 1 and the
    // other for the name in its column 8. The four account columns share table 0x10205.
    const struct {
        int16_t Column;
        uint32_t Table;
        int16_t RefColumn;
    } cases[] = {{56, 0x10206, 1}, {34, 0x10206, 8}, {35, 0x10202, 1}, {36, 0x10203, 1},
                 {37, 0x10204, 1}, {80, 0x10205, 1}, {92, 0x10205, 1}, {95, 0x10205, 1}, {98, 0x10205, 1}};
    for (const auto& c : cases) {
        const platform::TK8CtrlColumnSet* cs = h.FindColumnSet(c.Column);
        // A missing column set has to end the test here, since the next lines read through the
        // pointer.
        ASSERT_NE(cs, nullptr) << c.Column;
        EXPECT_EQ(cs->RefTableID(), c.Table) << c.Column;
        EXPECT_EQ(cs->RefColumnID(), c.RefColumn) << c.Column;
    }
    // ID and name share a link group because they come from one customer; an account has its own
    // group, so choosing one does not touch the other.
    EXPECT_EQ(h.FindColumnSet(56)->LinkGroup(), h.FindColumnSet(34)->LinkGroup());
    EXPECT_NE(h.FindColumnSet(56)->LinkGroup(), h.FindColumnSet(80)->LinkGroup());
}

}  // namespace test_ReceInvoiceBusinessModel
