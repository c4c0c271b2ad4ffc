// Prepayments, payments, their opening variants and the prepay-with-payable
// bill: conversion and totals, the refusals of bad input, the audit steps,
// discount terms, red payments, the opening-date rule and the undo of the
// matching when a transfer bill is deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "K8_Job_PayableBill.h"
#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_PayableInvoiceBusinessModel.h"
#include "K8_Util_PayablePaymentBusinessModel.h"
#include "PybModelFixture.h"
#include "platform/ledgerops/audit.h"

namespace test_PayablePaymentBusinessModel {

using namespace payables_models;
using payables_testkit::TPybModelFixture;
using platform::EncodeDate;
using platform::Variant;

// A new bill of the model on account 1 dated 10 June 2025 in the currency at
// the rate (0: left empty) with the prepaid amount, the payment and the discount.
template <class M>
std::unique_ptr<M> NewBill(TPybModelFixture& f, int currency, double rate, double prepaid, double paid = 0,
                           double discount = 0) {
    // Zero is the signal for "do not write" in currency and rate, so such a bill keeps whatever
    // AddBill put there. A test that needs these fields truly empty has to write the zero itself
    // afterwards, as BadInputIsRefusedAndWritesNothing does.
    auto model = f.Open<M>();
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function returning
    // a pointer cannot compile.
    EXPECT_TRUE(model->AddBill());
    auto& h = model->GetMasterCtrlColumnSets();
    h.FieldByColumnID(fcBillDate).SetAsDateTime(EncodeDate(2025, 6, 10));
    h.FieldByColumnID(fcYwDate).SetAsDateTime(EncodeDate(2025, 6, 10));
    h.FieldByColumnID(fcAccount).SetAsInteger(1);
    if (currency) h.FieldByColumnID(fcCurrency).SetAsInteger(currency);
    if (rate) h.FieldByColumnID(fcRate).SetAsFloat(rate);
    h.FieldByColumnID(fcPreMoney).SetAsFloat(prepaid);
    h.FieldByColumnID(fcMoney).SetAsFloat(paid);
    h.FieldByColumnID(fcDiscount).SetAsFloat(discount);
    model->RefreshCtrlColumnSets();
    return model;
}

// A detail row settling the bill: settled amount, then paid, discount,
// rounding off and matched amounts.
platform::TK8CacheItem& AddRow(TPayableBusinessModel& model, int32_t bill, double settled,
                               std::initializer_list<double> amounts = {}) {
    // The new row is looked up as the last detail row, so it has to be read right after the
    // insert, before anything else changes the count.
    model.InsertItem(0, -1);
    auto& row = model.BillDataObj().DetailItem(model.GetBillDetailCount() - 1);
    row.FieldByColumnID(fdBill).SetAsInteger(bill);
    row.FieldByColumnID(fdSettled).SetAsFloat(settled);
    // The order here fixes the meaning of the amounts list: {100, 2, 0.5, 102.5} is paid 100,
    // discount 2, rounding off 0.5 and matched 102.5. A shorter list leaves the later columns
    // untouched; the list may hold at most four amounts, as the index is not checked.
    const int16_t columns[] = {fdPaid, fdDiscount, fdMlMoney, fdMatched};
    int i = 0;
    for (double amount : amounts) row.FieldByColumnID(columns[i++]).SetAsFloat(amount);
    return row;
}

// Serves head and detail rows alike, since both are cache items addressed by column number.
double Col(platform::TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsFloat(); }

// Saves one prepayment for each case and compares the head with amounts worked out by hand, so
// that both conversion methods, the sum of the three amounts and the rounding are covered.
TEST(PybPaymentSave, PrepaymentConversionAndTotals) {
    struct Case {
        int Currency;
        double Rate, Prepaid, Paid, Discount;
        double LocalPre, LocalPaid, LocalDiscount, Total, LocalTotal;
    };
    // Currency 1 multiplies by the rate: 1000 * 7 = 7000. Currency 2 divides: 100 / 2 = 50, 10 / 2
    // = 5 and 4 / 2 = 2, with total 100 + 10 + 4 = 114 and local total 57. The third case is about
    // four decimals: 12.34567 gives the total 12.3457, and 12.34567 * 0.5 = 6.172835 gives 6.1728.
    const Case cases[] = {
        {1, 7, 1000, 0, 0, 7000, 0, 0, 1000, 7000},
        {2, 2, 100, 10, 4, 50, 5, 2, 114, 57},
        {1, 0.5, 12.34567, 0, 0, 6.1728, 0, 0, 12.3457, 6.1728},
    };
    for (const Case& c : cases) {
        TPybModelFixture f;
        auto model = NewBill<TAPPrepaymentBusinessModel>(f, c.Currency, c.Rate, c.Prepaid, c.Paid, c.Discount);
        ASSERT_TRUE(model->SaveBill()) << c.Prepaid;
        auto& h = model->Head();
        EXPECT_DOUBLE_EQ(Col(h, fcLocalPreMoney), c.LocalPre) << c.Prepaid;
        EXPECT_DOUBLE_EQ(Col(h, fcLocalMoney), c.LocalPaid) << c.Prepaid;
        EXPECT_DOUBLE_EQ(Col(h, fcLocalDiscount), c.LocalDiscount) << c.Prepaid;
        // On a saved prepayment nothing has been used yet, so both balances start at the full
        // total.
        for (int16_t column : {fcTotal, fcBalance, fcSecondBalance})
            EXPECT_DOUBLE_EQ(Col(h, column), c.Total) << c.Prepaid << " column " << column;
        EXPECT_DOUBLE_EQ(Col(h, fcLocalTotal), c.LocalTotal) << c.Prepaid;
        // Year and period come out as those of the 10 June 2025 that NewBill writes.
        EXPECT_EQ(h.FieldByColumnID(fcAccYear).AsInteger(), 2025);
        EXPECT_EQ(h.FieldByColumnID(fcAccPeriod).AsInteger(), 6);
        // Mode 6 goes with the dividing currency 2 and mode 5 with the multiplying currency 1.
        EXPECT_EQ(model->ConvertMode(), c.Currency == 2 ? 6 : 5);
        // std::to_string writes six decimals, which is enough because the expected totals have no
        // more than four; 12.3457 becomes 12.345700 and still equals the stored value.
        EXPECT_EQ(f.Count("select count(*) from YF_Fk1 where AllFkMoney = " + std::to_string(c.Total)), 1);
    }
}

// Rows change two things on a payment: their own amounts are converted at the head's rate, and the
// second balance is zero while the ordinary balance stays at the total.
TEST(PybPaymentSave, APaymentWithRowsConvertsTheRowsAndHasNoSecondBalance) {
    TPybModelFixture f;
    auto model = NewBill<TAPPaymentBusinessModel>(f, 1, 7, 0, 100);
    AddRow(*model, 12, 1000, {100, 2, 0.5, 102.5});
    auto& empty = AddRow(*model, 15, 500);  // every amount zero: left as it is
    // The 9 is a marker. Had the save converted this row as well, its zero paid amount would have
    // replaced the 9 with 0.
    empty.FieldByColumnID(fdLocalPaid).SetAsFloat(9);
    ASSERT_TRUE(model->SaveBill());
    auto& h = model->Head();
    EXPECT_DOUBLE_EQ(Col(h, fcLocalMoney), 700);
    EXPECT_DOUBLE_EQ(Col(h, fcTotal), 100);
    EXPECT_DOUBLE_EQ(Col(h, fcBalance), 100);
    // Contrast with APaymentWithoutRowsKeepsItsSecondBalance, where the same field holds the full
    // total.
    EXPECT_DOUBLE_EQ(Col(h, fcSecondBalance), 0);
    EXPECT_TRUE(h.FieldByColumnID(fcHasDetail).AsBoolean());
    auto& row = model->BillDataObj().DetailItem(0);
    // Columns 41 to 44 are the local counterparts of the four amounts given to AddRow, each times
    // 7: 100 gives 700, 2 gives 14, 0.5 gives 3.5 and 102.5 gives 717.5.
    EXPECT_DOUBLE_EQ(Col(row, 41), 700);
    EXPECT_DOUBLE_EQ(Col(row, 42), 14);
    EXPECT_DOUBLE_EQ(Col(row, 43), 3.5);
    EXPECT_DOUBLE_EQ(Col(row, 44), 717.5);
    EXPECT_DOUBLE_EQ(Col(model->BillDataObj().DetailItem(1), 41), 9);
    // Reads the tables directly, because the checks above see only the model's cache and would
    // pass even if the converted values had not been written.
    EXPECT_EQ(f.Count("select count(*) from YF_Fk2 where BwbFkMoney = 700 and BwbHxMoney = 717.5"), 1);
    EXPECT_EQ(f.Count("select count(*) from YF_Fk1 where VirFkYe = 0 and FkYe = 100 and IsHasBody = 1"), 1);
}

// A payment with lines pays what its lines pay: the head's 付款金额 follows
// a deleted line and a line's amount typed by hand, and a head amount typed
// against the lines is put right when the bill is saved.
TEST(PybPaymentSave, TheHeadPaysWhatItsLinesPay) {
    TPybModelFixture f;
    auto model = NewBill<TAPPaymentBusinessModel>(f, 1, 1, 0, 16000.5);
    AddRow(*model, 12, 8000.25, {8000.25});
    AddRow(*model, 15, 8000.25, {8000.25});
    // Removes the second of two equal lines, so the head must fall from 16000.5 to the 8000.25 of
    // the line that is left, before any save.
    ASSERT_TRUE(model->DeleteItem(0, 1));
    EXPECT_DOUBLE_EQ(Col(model->Head(), fcMoney), 8000.25);
    auto& lines = model->GetDetailCtrlColumnSets();
    // The column sets work on one current line, so the remaining line has to be made current
    // before its amount is typed.
    lines.LocateIndex(0);
    // SetValue on the column set stands for typing by hand, and the head is expected to follow at
    // once.
    lines.FindColumnSet(fdPaid)->SetValue(Variant(3000.0));
    EXPECT_DOUBLE_EQ(Col(model->Head(), fcMoney), 3000);
    // Sets the head against its one line of 3000. The save has to bring back the sum of the lines
    // instead of keeping 16000.5.
    model->GetMasterCtrlColumnSets().FieldByColumnID(fcMoney).SetAsFloat(16000.5);
    ASSERT_TRUE(model->SaveBill());
    auto& h = model->Head();
    // The rate is 1, so the local amounts equal the original ones and one expected value serves
    // the whole list.
    for (int16_t column : {fcMoney, fcLocalMoney, fcTotal, fcBalance, fcLocalTotal})
        EXPECT_DOUBLE_EQ(Col(h, column), 3000) << column;
    EXPECT_EQ(f.Count("select count(*) from YF_Fk1 where AllFkMoney = 3000 and FkYe = 3000"), 1);
    // The deleted line must not reach the table.
    EXPECT_EQ(f.Count("select count(*) from YF_Fk2"), 1);
}

// The counterpart of the payment with rows: with nothing matched on the bill itself, the second
// balance stays at the full 300. Currency 2 divides, so 300 / 2 = 150 is the local amount.
TEST(PybPaymentSave, APaymentWithoutRowsKeepsItsSecondBalance) {
    TPybModelFixture g;
    auto plain = NewBill<TAPPaymentBusinessModel>(g, 2, 2, 0, 300);
    ASSERT_TRUE(plain->SaveBill());
    EXPECT_DOUBLE_EQ(Col(plain->Head(), fcSecondBalance), 300);
    EXPECT_DOUBLE_EQ(Col(plain->Head(), fcLocalMoney), 150);
    EXPECT_FALSE(plain->Head().FieldByColumnID(fcHasDetail).AsBoolean());
}

// Runs each case once as a prepayment and once as a payment. A refusal must show exactly one
// message, leave both tables empty and leave the conversion method as listed.
TEST(PybPaymentSave, BadInputIsRefusedAndWritesNothing) {
    struct Case {
        int Account, Currency;
        double Rate;
        const char* Message;
        int Mode;  // the conversion method held after the refusal
    };
    // The last figure shows how far the checks got. Without an account the save stops before a
    // conversion method is held, so it is -1 although currency 1 is valid; a missing rate is
    // noticed after the method was found, so it is 5.
    const Case cases[] = {
        {0, 1, 1, "请选择预付科目！", -1},
        {1, 0, 1, "请选择币别！", -1},
        {1, 3, 1, "无法定位币别的折算方式！", -1},  // a currency with no conversion method
        {1, 99, 1, "无法定位币别的折算方式！", -1},  // no such currency
        {1, 1, 0, "请输入汇率！", 5},
    };
    for (const Case& c : cases) {
        for (bool payment : {false, true}) {
            TPybModelFixture f;
            // The payment model derives from the prepayment model, so one pointer type can hold
            // either and the checks below need no second copy.
            std::unique_ptr<TAPPrepaymentBusinessModel> model;
            // A payment carries its 500 in the paid amount, a prepayment in the prepaid amount.
            if (payment) model = NewBill<TAPPaymentBusinessModel>(f, c.Currency, c.Rate, 0, 500);
            else model = NewBill<TAPPrepaymentBusinessModel>(f, c.Currency, c.Rate, 500);
            // NewBill has put account 1 on the bill, so the case's own value, possibly 0, has to
            // be written over it.
            model->GetMasterCtrlColumnSets().FieldByColumnID(fcAccount).SetAsInteger(c.Account);
            // A new bill starts in the home currency at rate 1: the person empties what the case leaves out.
            model->GetMasterCtrlColumnSets().FieldByColumnID(fcCurrency).SetAsInteger(c.Currency);
            model->GetMasterCtrlColumnSets().FieldByColumnID(fcRate).SetAsFloat(c.Rate);
            // Gives the payment a line, so that the empty YF_Fk2 checked below says something:
            // there was a line that could have been written.
            if (payment) AddRow(*model, 12, 500, {500});
            // A missing account is named as the bill shows it, with the accounts it offers.
            const std::string message =
                c.Account ? std::string(c.Message)
                          : std::string(c.Message) + "\r\n即单据上的“应付科目”：基础数据“会计科目”中科目用途为“" +
                                (payment ? "应付科目" : "预付科目") + "”的科目。";
            // The expected hint has to be registered before the save, since the message is raised
            // inside it.
            f.User().ExpectHint(message);
            EXPECT_FALSE(model->SaveBill()) << c.Message;
            f.User().Verify();
            EXPECT_EQ(f.Count("select count(*) from YF_Fk1"), 0) << c.Message;
            EXPECT_EQ(f.Count("select count(*) from YF_Fk2"), 0) << c.Message;
            EXPECT_EQ(model->ConvertMode(), c.Mode) << c.Message;
        }
    }
}

// Both a payment and a transfer bill must be refused at saving, even though they were begun while
// adding was still possible.
TEST(PybPaymentSave, AHistoricalYearRefusesPaymentsAndTransferBills) {
    TPybModelFixture f;
    auto payment = NewBill<TAPPaymentBusinessModel>(f, 1, 1, 0, 100);
    auto transfer = f.Open<TPayableWithPrePayBusinessModel>();
    ASSERT_TRUE(transfer->AddBill());
    // Moved only after both bills were added, so the refusal under test is that of SaveBill and
    // not of AddBill.
    f.Module().SetNewPeriod(2024, 12);
    f.User().ExpectHint("历史年度登录不能进行单据录入或修改操作！");
    EXPECT_FALSE(payment->SaveBill());
    // Each refused save shows its own hint, so the expectation is registered once per save.
    f.User().ExpectHint("历史年度登录不能进行单据录入或修改操作！");
    EXPECT_FALSE(transfer->SaveBill());
    f.User().Verify();
    EXPECT_EQ(f.Count("select count(*) from YF_Fk1"), 0);
}

// A new payment or prepayment is dated by the login and booked in its
// year and period; one whose 业务日期 was emptied takes its 单据日期, never
// the year 1899.
TEST(PybPaymentSave, ANewPaymentIsDatedAndBookedByTheLogin) {
    // One fixture serves both passes, which is why the loop clears the table at its end.
    TPybModelFixture f;
    for (bool prepayment : {false, true}) {
        SCOPED_TRACE(prepayment);
        std::unique_ptr<TAPPrepaymentBusinessModel> model;
        if (prepayment) model = f.Open<TAPPrepaymentBusinessModel>();
        else model = f.Open<TAPPaymentBusinessModel>();
        ASSERT_TRUE(model->AddBill());
        auto& h = model->GetMasterCtrlColumnSets();
        EXPECT_EQ(h.FieldByColumnID(fcBillDate).AsDateTime(), EncodeDate(2025, 6, 15));
        EXPECT_EQ(h.FieldByColumnID(fcYwDate).AsDateTime(), EncodeDate(2025, 6, 15));
        EXPECT_EQ(h.FieldByColumnID(fcAccYear).AsInteger(), 2025);
        // Filling in the defaults must not count as an edit; otherwise an untouched new bill would
        // already report changes.
        EXPECT_FALSE(model->DataIsChanged());
        h.FieldByColumnID(fcAccount).SetAsInteger(1);
        h.FieldByColumnID(fcCurrency).SetAsInteger(1);
        h.FieldByColumnID(fcRate).SetAsFloat(1);
        h.FieldByColumnID(fcMoney).SetAsFloat(100);
        // Empties the business date only. The bill date is still 15 June 2025, and that is the
        // value expected in its place after the save.
        h.FieldByColumnID(fcYwDate).Clear();
        ASSERT_TRUE(model->SaveBill());
        // Table and column names are taken from the model's own labels, so the query follows the
        // column numbers used elsewhere in the test.
        const std::string table = model->BillDataObj().MasterLabel()->TableName();
        auto column = [&](int16_t c) {
            return std::string(model->GetMasterCacheItem()->FieldByColumnID(c).FieldName());
        };
        // Count is used here to read a single value, the stored year, rather than to count. That
        // works only while the table holds one row.
        EXPECT_EQ(f.Count("select " + column(fcAccYear) + " from " + table), 2025);
        EXPECT_EQ(model->GetMasterCacheItem()->FieldByColumnID(fcYwDate).AsDateTime(), EncodeDate(2025, 6, 15));
        // Both models save to the same head table. Without this the second pass would find two
        // rows and could read the year of the first bill.
        f.session.Database()->Execute("delete from " + table);
    }
}

// On a prepayment the head drives the first row: typing the prepaid amount creates it with that
// amount and the business date, and a later change of the business date is carried over to it.
TEST(PybPaymentRows, ThePrepaidAmountAndDateFillTheFirstRow) {
    TPybModelFixture f;
    auto model = NewBill<TAPPrepaymentBusinessModel>(f, 1, 1, 0);
    auto& h = model->GetMasterCtrlColumnSets();
    h.FindColumnSet(fcPreMoney)->SetValue(Variant(800.0));
    ASSERT_EQ(model->GetBillDetailCount(), 1);
    EXPECT_DOUBLE_EQ(Col(model->BillDataObj().DetailItem(0), fdPaid), 800);
    EXPECT_EQ(model->BillDataObj().DetailItem(0).FieldByColumnID(fdDate).AsDateTime(), EncodeDate(2025, 6, 10));
    // Only the business date moves to 20 June while the bill date stays on the 10th, so the row's
    // new date shows which of the two it follows.
    h.FindColumnSet(fcYwDate)->SetValue(Variant::FromDateTime(EncodeDate(2025, 6, 20)));
    EXPECT_EQ(model->BillDataObj().DetailItem(0).FieldByColumnID(fdDate).AsDateTime(), EncodeDate(2025, 6, 20));

    // A payment's amounts leave its rows alone.
    auto payment = NewBill<TAPPaymentBusinessModel>(f, 1, 1, 0);
    payment->GetMasterCtrlColumnSets().FindColumnSet(fcPreMoney)->SetValue(Variant(800.0));
    EXPECT_EQ(payment->GetBillDetailCount(), 0);
}

// Checks which amount columns can be edited on a row, depending on its settled bill and its fdMl
// flag.
TEST(PybPaymentRows, ColumnsNeedASettledBill) {
    struct Case {
        int32_t Bill;
        bool Ml;
        bool R36, R37, R38, R39;
    };
    // Without a bill the four columns are locked even though the flag is set, so the bill is the
    // stronger condition. With bill 7, columns 36 to 38 open in both cases, and 39 opens only when
    // the flag is set too.
    const Case cases[] = {
        {0, true, true, true, true, true},
        {7, false, false, false, false, true},
        {7, true, false, false, false, false},
    };
    TPybModelFixture f;
    auto model = NewBill<TAPPaymentBusinessModel>(f, 1, 1, 0, 100);
    for (const Case& c : cases) {
        // The model is shared by the cases, so each one appends a row and then works on the last.
        AddRow(*model, c.Bill, 10).FieldByColumnID(fdMl).SetAsBoolean(c.Ml);
        const int row = model->GetBillDetailCount() - 1;
        auto& d = model->GetDetailCtrlColumnSets();
        bool refuse = false;
        // The lock is worked out when the current row changes, so the event is called directly
        // with the new row's index in place of a grid.
        model->CCSDataIndexChangingEvent(platform::payables_tables::tbl_YF_Fk2, d, row, 0, refuse);
        EXPECT_EQ(d.FindColumnSet(36)->ReadOnly(), c.R36) << c.Bill << c.Ml;
        EXPECT_EQ(d.FindColumnSet(37)->ReadOnly(), c.R37) << c.Bill << c.Ml;
        EXPECT_EQ(d.FindColumnSet(38)->ReadOnly(), c.R38) << c.Bill << c.Ml;
        EXPECT_EQ(d.FindColumnSet(39)->ReadOnly(), c.R39) << c.Bill << c.Ml;
    }
}

// ---- discount terms

void AnswerTerms(TPybModelFixture& f, int fields) {
    // Prepares the answer to the request for discount terms. The lambda runs later, when a model
    // sends the job, so it holds its own copy of fields and not a reference to a parameter that is
    // gone by then.
    f.pyb.Answer<payables_jobs::TDiscountRateFindJob>(
        payables_jobs::jm_drf_FindByYfRwIDs, [fields](payables_jobs::TDiscountRateFindJob& job) {
            auto& rs = job.AddRecordSet();
            rs.AddField("YfRwID", platform::dtInteger);
            rs.AddField("BaseDate", platform::dtDateTime);
            // With fewer than four fields the answer has neither rate nor days and no rows, which
            // is how the tests imitate an answer without terms.
            if (fields < 4) return;
            rs.AddField("Rate", platform::dtFloat);
            rs.AddField("Days", platform::dtInteger);
            // Bill 12 has two steps counted from 1 June: 2 percent within 10 days, then 1 percent
            // within 20. Bill 15 has one, 3 percent within 10 days of 5 June.
            rs.AppendRow({Variant(int64_t(12)), Variant(EncodeDate(2025, 6, 1)), Variant(2.0), Variant(int64_t(10))});
            rs.AppendRow({Variant(int64_t(12)), Variant(EncodeDate(2025, 6, 1)), Variant(1.0), Variant(int64_t(20))});
            rs.AppendRow({Variant(int64_t(15)), Variant(EncodeDate(2025, 6, 5)), Variant(3.0), Variant(int64_t(10))});
        });
}

// Follows the terms from the request through the calculation to a moved bill date, and then checks
// that an unusable answer does no harm to the terms already held.
TEST(PybPaymentDiscounts, TheRequestNamesTheSettledBillsAndTheTermsGiveTheDiscounts) {
    TPybModelFixture f;
    AnswerTerms(f, 4);
    auto model = NewBill<TAPPaymentBusinessModel>(f, 1, 1, 0, 3000);
    // A row without a settled bill: it must be left out of the request and get no discount.
    AddRow(*model, 0, 500);
    AddRow(*model, 12, 1000);
    AddRow(*model, 15, 2000);
    model->GetDiscounts();
    EXPECT_EQ(f.pyb.LastSent<payables_jobs::TDiscountRateFindJob>(payables_jobs::jm_drf_FindByYfRwIDs).YfRwIDs,
              "12,15");
    ASSERT_NE(model->Discounts(), nullptr);
    // Counts bills and not terms: three rows were answered, two of them for bill 12.
    EXPECT_EQ(model->Discounts()->Count(), 2);

    auto discountOf = [&](int row) { return Col(model->BillDataObj().DetailItem(row), fdDiscount); };
    // On 8 June bill 12 is at day 7, so 2 percent of 1000 is 20; bill 15 is at day 3, so 3 percent
    // of 2000 is 60.
    model->CalculateDiscount(EncodeDate(2025, 6, 8));
    EXPECT_DOUBLE_EQ(discountOf(0), 0);
    EXPECT_DOUBLE_EQ(discountOf(1), 20);
    EXPECT_DOUBLE_EQ(discountOf(2), 60);
    // The bill date moves: the discounts follow.
    model->GetMasterCtrlColumnSets().FindColumnSet(fcBillDate)->SetValue(Variant::FromDateTime(EncodeDate(2025, 6, 18)));
    // On 18 June bill 12 is at day 17 and falls to the 1 percent step, 10 on 1000. Bill 15 is at
    // day 13, past its only step, and its earlier 60 must go back to 0.
    EXPECT_DOUBLE_EQ(discountOf(1), 10);
    EXPECT_DOUBLE_EQ(discountOf(2), 0);

    // An answer without the terms keeps the ones fetched before.
    const TDiscounts* before = model->Discounts();
    AnswerTerms(f, 2);
    f.User().ExpectHint("无法读取应付单的现金折扣条件，折扣没有重新计算！");
    model->GetDiscounts();
    f.User().Verify();
    // Compares the pointers, not the contents: the earlier object itself has to stay in place.
    EXPECT_EQ(model->Discounts(), before);
}

TEST(PybPaymentDiscounts, TheTermsAreFetchedWhenTheEditBeginsAndTheRowsLockTheHeadAccounts) {
    TPybModelFixture f;
    AnswerTerms(f, 4);
    auto model = NewBill<TAPPaymentBusinessModel>(f, 1, 1, 0, 1000);
    AddRow(*model, 12, 1000, {1000});
    ASSERT_TRUE(model->SaveBill());
    // Taken just before the edit, so that requests sent while the bill was built and saved do not
    // matter and the check below sees exactly one more.
    const int before = f.pyb.Calls<payables_jobs::TDiscountRateFindJob>();
    ASSERT_TRUE(model->ModBill());
    EXPECT_EQ(f.pyb.Calls<payables_jobs::TDiscountRateFindJob>(), before + 1);
    // Both bits of 0x801 must be set on each of the two columns; other options are masked out and
    // may differ.
    for (int16_t column : {fcSupplierCode, fcAccountCode})
        EXPECT_EQ(model->GetMasterCtrlColumnSets().FindColumnSet(column)->Options() & 0x801, 0x801u) << column;
}

// ---- audit and red payments

// A stored bill of the type with the audit flags, voucher flag and balances.
void StoreBill(TPybModelFixture& f, int type, bool kj, bool cn, bool voucher, int flag = 0, bool hasBody = false,
               double total = 100, double second = 100) {
    // Writes the row straight into the table, so a test can start from a state, such as audited or
    // reversed, without passing through the steps that lead to it. The total fills both the amount
    // and the ordinary balance; second fills only VirFkYe. The bill has the fixed key 7, so one
    // fixture can hold one such bill.
    f.session.Database()->ExecScript(
        "insert into YF_Fk1 (RwID, RwVrsn, ZtYear, BillCode, BillType, KJIsAudit, CNIsAudit, IsCreatePz,"
        " RedBlueBillFlag, IsHasBody, AllFkMoney, VirFkYe, FkYe, BillDate, YwDate) values (7, 2, 2025, 'FK-7', " +
        std::to_string(type) + ", " + std::to_string(int(kj)) + ", " + std::to_string(int(cn)) + ", " +
        std::to_string(int(voucher)) + ", " + std::to_string(flag) + ", " + std::to_string(int(hasBody)) + ", " +
        std::to_string(total) + ", " + std::to_string(second) + ", " + std::to_string(total) +
        ", '2025-05-20', '2025-05-20')");
}

// Stores a bill with given audit flags, runs one action and looks at the request that was sent.
TEST(PybPaymentAudit, EachStepSendsItsAuditType) {
    struct Case {
        bool Payment;
        int Action;
        int32_t Type;
        int Direction;  // 0 audit, 1 undo
        bool Kj, Cn;
    };
    // The high half of the audit type is the bill type, 0x39 = 57 and 0x3a = 58; the low half is 1
    // for the cashier and 2 for the accountant. The direction follows the step's own stored flag,
    // Cn for the cashier and Kj for the accountant: a step already set is undone, whatever the
    // other flag says.
    const Case cases[] = {
        {false, paPrepayCashier, 0x3a0001, 0, false, false},
        {false, paPrepayAccountant, 0x3a0002, 0, false, false},
        {false, paPrepayAccountant, 0x3a0002, 1, true, false},
        {true, paPaymentCashier, 0x390001, 0, true, false},
        {true, paPaymentAccountant, 0x390002, 0, false, true},
        {true, paPaymentCashier, 0x390001, 1, true, true},
    };
    for (const Case& c : cases) {
        TPybModelFixture f;
        StoreBill(f, c.Payment ? 57 : 58, c.Kj, c.Cn, false);
        std::unique_ptr<TAPPrepaymentBusinessModel> model;
        if (c.Payment) model = f.Open<TAPPaymentBusinessModel>();
        else model = f.Open<TAPPrepaymentBusinessModel>();
        ASSERT_TRUE(model->FindBill(7));
        // Neither starting value is expected by a case, so an action that sends nothing fails the
        // checks below.
        platform::TAuditType sent = 0;
        int direction = -1;
        f.pyb.Answer<platform::TAuditBillJob>(platform::abmAudit, [&](platform::TAuditBillJob& job) {
            const auto& symbol = job.ItemAs<platform::TBillSymbolForAudit>(0);
            sent = symbol.AuditType;
            direction = symbol.Operation.Direction;
            EXPECT_EQ(symbol.Data.BillType, c.Payment ? 57 : 58);
            EXPECT_EQ(symbol.Data.RowID, 7);
        });
        EXPECT_TRUE(model->ExecuteAction(c.Action)) << c.Action;
        EXPECT_EQ(sent, c.Type) << c.Action;
        EXPECT_EQ(direction, c.Direction) << c.Action;
        EXPECT_EQ(platform::GetBillTypeOfAuditType(sent), c.Payment ? 57 : 58);
        // The prepared answer changes no flags, so these still describe the stored bill: false
        // asks whether at least one step is audited, true whether both are.
        EXPECT_EQ(model->CheckIsAudit(false), c.Kj || c.Cn);
        EXPECT_EQ(model->CheckIsAudit(true), c.Kj && c.Cn);
    }
}

// An undo is allowed when the second balance still equals the total of 100. A payment with rows is
// exempt, because its second balance is zero by design; a prepayment with rows is not, as the
// third case shows.
TEST(PybPaymentAudit, UndoNeedsTheSecondBalanceUnlessThePaymentHasRows) {
    struct Case {
        bool Payment, HasBody;
        double Second;
        bool Can;
    };
    const Case cases[] = {{false, false, 100, true}, {false, false, 40, false}, {false, true, 40, false},
                          {true, true, 40, true},    {true, false, 40, false}, {true, false, 100, true}};
    for (const Case& c : cases) {
        TPybModelFixture f;
        // Audited and without a voucher in each case, so that only the balance and the rows can
        // decide the result.
        StoreBill(f, c.Payment ? 57 : 58, true, false, false, 0, c.HasBody, 100, c.Second);
        std::unique_ptr<TAPPrepaymentBusinessModel> model;
        if (c.Payment) model = f.Open<TAPPaymentBusinessModel>();
        else model = f.Open<TAPPrepaymentBusinessModel>();
        ASSERT_TRUE(model->FindBill(7));
        EXPECT_EQ(model->CheckIsCanCancelAudit(), c.Can) << c.Payment << c.HasBody << c.Second;
    }
}

// Reversing bill 7 has to produce a new head that points back to it but carries none of its audit
// marks.
TEST(PybPaymentRed, TheRedPaymentsHead) {
    TPybModelFixture f;
    StoreBill(f, 57, true, true, true);
    // Fills in the auditors and the third audit flag as well; if they were empty from the start,
    // their clearing could not be noticed.
    f.session.Database()->ExecScript(
        "update YF_Fk1 set KJAuditor = 'kj', CNAuditor = 'cn', ZGIsAudit = 1, ZGAuditor = 'zg' where RwID = 7");
    auto model = f.Open<TAPPaymentBusinessModel>();
    ASSERT_TRUE(model->FindBill(7));
    ASSERT_TRUE(model->CheckIsCanRed());
    ASSERT_TRUE(model->ExecuteAction(paRedPayment));
    auto& h = model->Head();
    // The new bill is marked 1; the bill it reverses is the one marked 2, as in
    // RefusalsOfReversedBills.
    EXPECT_EQ(h.FieldByColumnID(fcRedBlueFlag).AsInteger(), 1);
    EXPECT_EQ(h.FieldByColumnID(fcBlueBillRwID).AsInteger(), 7);
    // The stored bill is dated 20 May and the login 15 June, so 1 June is neither of them: it is
    // the first day of the current period, and the booking period follows it.
    EXPECT_EQ(h.FieldByColumnID(fcBillDate).AsDateTime(), EncodeDate(2025, 6, 1));
    EXPECT_EQ(h.FieldByColumnID(fcYwDate).AsDateTime(), EncodeDate(2025, 6, 1));
    EXPECT_EQ(h.FieldByColumnID(fcAccYear).AsInteger(), 2025);
    EXPECT_EQ(h.FieldByColumnID(fcAccPeriod).AsInteger(), 6);
    EXPECT_EQ(h.FieldByColumnID(fcRemark).AsString(), "红冲第\"FK-7\"号单据");
    for (int16_t column : {fcKJIsAudit, fcCNIsAudit, fcZGIsAudit})
        EXPECT_FALSE(h.FieldByColumnID(column).AsBoolean()) << column;
    for (int16_t column : {fcKJAuditor, fcCNAuditor, fcZGAuditor})
        EXPECT_EQ(h.FieldByColumnID(column).AsString(), "") << column;
    EXPECT_EQ(h.FieldByColumnID(fcOperator).AsString(), "admin");
}

TEST(PybPaymentRed, RefusalsOfReversedBills) {
    TPybModelFixture f;
    // Flag 2 marks a bill that has already been reversed. It blocks a second reversal, editing and
    // deletion, each with its own message.
    StoreBill(f, 58, true, true, true, 2);
    auto model = f.Open<TAPPrepaymentBusinessModel>();
    ASSERT_TRUE(model->FindBill(7));
    f.User().ExpectHint("单据已经被红冲.");
    EXPECT_FALSE(model->CheckIsCanRed());
    f.User().ExpectHint("单据已经被红冲,不能修改.");
    EXPECT_FALSE(model->BillCanModify());
    f.User().ExpectHint("单据已经被红冲,不能删除.");
    EXPECT_FALSE(model->BillCanDelete());
    f.User().Verify();
    EXPECT_TRUE(model->CheckIsRedColumn(platform::payables_tables::tbl_YF_Fk1, 44));
    EXPECT_FALSE(model->CheckIsRedColumn(platform::payables_tables::tbl_YF_Fk2, 36));
    // A model that was never opened and holds no bill is enough here, since the answer depends
    // only on the kind of model, the table and the column. Detail column 36 counts for a payment
    // but not for a prepayment.
    EXPECT_TRUE(TAPPaymentBusinessModel().CheckIsRedColumn(platform::payables_tables::tbl_YF_Fk2, 36));
}

// ---- opening bills

TEST(PybOpeningPayment, TheDateMustLieBeforeTheCurrentPeriod) {
    // The opening payment derives from the opening prepayment, so both go through the same checks
    // by one pointer.
    for (bool payment : {false, true}) {
        TPybModelFixture f;
        std::unique_ptr<TAPPrepaymentInitBusinessModel> model;
        if (payment) model = NewBill<TAPPaymentInitBusinessModel>(f, 1, 1, 100);
        else model = NewBill<TAPPrepaymentInitBusinessModel>(f, 1, 1, 100);
        auto& h = model->GetMasterCtrlColumnSets();
        h.FieldByColumnID(fcBillDate).SetAsDateTime(EncodeDate(2025, 6, 1));  // the current period is June
        f.User().ExpectHint("单据日期必须小于当前会计期.");
        EXPECT_FALSE(model->SaveBill());
        f.User().Verify();
        EXPECT_EQ(f.Count("select count(*) from YF_Fk1"), 0);
        // 31 May is the last day accepted and 1 June the first refused, so the two dates pin the
        // limit exactly. The same model is saved again, which also shows that a refusal leaves the
        // bill open for correction.
        h.FieldByColumnID(fcBillDate).SetAsDateTime(EncodeDate(2025, 5, 31));
        ASSERT_TRUE(model->SaveBill());
        EXPECT_EQ(f.Count("select count(*) from YF_Fk1 where IsInit = 1"), 1);

        // Switched on only now, because the opening bill above could not have been saved
        // afterwards. From here adding, checking, changing and deleting must be refused, the first
        // two with the same message.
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
}

// ---- prepay-with-payable bills

void StoreTransfer(TPybModelFixture& f, int undo) {
    // A transfer bill with two matched rows, 80 against prepayment 12 (source type 58) and 80.5
    // against payable 15 (source type 56). The different amounts make a mix-up of the rows
    // visible.
    f.session.Database()->ExecScript(
        "insert into YF_Fk1 (RwID, RwVrsn, ZtYear, BillCode, BillType, UndoCAV) values (30, 1, 2025, 'YC-30', 504, " +
        std::to_string(undo) +
        ");"
        "insert into YF_Fk2 (RwID, MstrID, RwVrsn, YfRwID, SrcBillType, ZFKMoney) values"
        " (1, 30, 1, 12, 58, 80), (2, 30, 1, 15, 56, 80.5)");
}

// Only the value 1 in UndoCAV asks for the undo. The case 2 is there to show that the test is for
// exactly 1 and not for anything other than zero.
TEST(PybTransferBill, DeletionUndoesTheMatchingOnlyWhenAsked) {
    for (int undo : {0, 1, 2}) {
        TPybModelFixture f;
        StoreTransfer(f, undo);
        std::vector<std::tuple<platform::ClassID, int32_t, int32_t, double>> rows;
        f.pyb.Answer<payables_jobs::TCAVResultJob>(payables_jobs::jmcrDeletePre, [&](payables_jobs::TCAVResultJob& job) {
            for (int i = 0; i < job.Count(); ++i) {
                // The cast to a reference throws if an item is of another type, so a wrong item
                // cannot slip by as a null pointer.
                auto& row = dynamic_cast<platform::TK8CacheItem&>(*job.Items(i));
                // The amount sits in a differently named column in each of the two tables, so the
                // row's own table decides which name to read.
                const bool payable = row.TableLabel().TableID() == platform::payables_tables::tbl_YF_Yfk1;
                rows.emplace_back(row.DefineClassID(), row.FieldByName("RwID").AsInteger(),
                                  row.FieldByName("BillType").AsInteger(),
                                  row.FieldByName(payable ? "VirYfYe" : "VirFkYe").AsFloat());
            }
        });
        auto model = f.Open<TPayableWithPrePayBusinessModel>();
        ASSERT_TRUE(model->FindBill(30));
        ASSERT_TRUE(model->DelBill()) << undo;
        EXPECT_EQ(f.Count("select count(*) from YF_Fk1"), 0);
        // The bill itself is gone in each case; the cases differ only in whether the undo request
        // was sent.
        if (undo != 1) {
            EXPECT_EQ(f.pyb.Calls<payables_jobs::TCAVResultJob>(), 0) << undo;
            continue;
        }
        ASSERT_EQ(rows.size(), 2u);
        // The request has one item per detail row, in row order, with the matched amount in the
        // balance column. The class tells a prepayment from a payable.
        EXPECT_EQ(rows[0], std::make_tuple(platform::ClassID(0x11c01006), 12, 58, 80.0));
        EXPECT_EQ(rows[1], std::make_tuple(platform::ClassID(0x11c01002), 15, 56, 80.5));
    }
}

// The undo has to succeed before anything is deleted. If it fails, its message reaches the user,
// and the head and both rows must still be there.
TEST(PybTransferBill, AFailingUndoShowsItsMessageAndKeepsTheBill) {
    TPybModelFixture f;
    StoreTransfer(f, 1);
    f.pyb.Fail<payables_jobs::TCAVResultJob>(payables_jobs::jmcrDeletePre, "核销记录已经改变。");
    auto model = f.Open<TPayableWithPrePayBusinessModel>();
    ASSERT_TRUE(model->FindBill(30));
    f.User().ExpectHint("核销记录已经改变。");
    EXPECT_FALSE(model->DelBill());
    f.User().Verify();
    EXPECT_EQ(f.Count("select count(*) from YF_Fk1 where RwID = 30"), 1);
    EXPECT_EQ(f.Count("select count(*) from YF_Fk2 where MstrID = 30"), 2);
}

TEST(PybTransferBill, AuditTypeYearAndTheUndoOfItsAudit) {
    TPybModelFixture f;
    StoreTransfer(f, 0);
    auto model = f.Open<TPayableWithPrePayBusinessModel>();
    ASSERT_TRUE(model->FindBill(30));
    platform::TAuditType sent = 0;
    int red = -1;
    f.pyb.Answer<platform::TAuditBillJob>(platform::abmAudit, [&](platform::TAuditBillJob& job) {
        sent = job.ItemAs<platform::TBillSymbolForAudit>(0).AuditType;
        red = job.ItemAs<platform::TBillSymbolForAudit>(0).Data.RedBlue;
    });
    EXPECT_TRUE(model->AuditBill(true));
    // 0x1f8 is 504, the bill type, in the high half. The low half is 0, since this bill has one
    // audit and not the separate cashier and accountant steps.
    EXPECT_EQ(sent, 0x1f80000);
    EXPECT_EQ(red, 0);
    EXPECT_EQ(platform::GetBillTypeOfAuditType(sent), 504);

    struct Case {
        bool Kj, Voucher, Can;
    };
    // An undo needs the audit flag set and no voucher yet. The full audit check follows the
    // accountant flag alone, unlike on payments, where both flags are required.
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        f.session.Database()->ExecScript("update YF_Fk1 set KJIsAudit = " + std::to_string(int(c.Kj)) +
                                         ", IsCreatePz = " + std::to_string(int(c.Voucher)) + " where RwID = 30");
        // The flags were changed in the table behind the model's back, so the bill has to be
        // loaded again before it is asked.
        ASSERT_TRUE(model->FindBill(30));
        EXPECT_EQ(model->CheckIsCanCancelAudit(), c.Can) << c.Kj << c.Voucher;
        EXPECT_EQ(model->CheckIsAudit(true), c.Kj);
    }

    ASSERT_TRUE(model->ModBill());
    model->GetMasterCtrlColumnSets().FieldByColumnID(fcYwDate).SetAsDateTime(EncodeDate(2023, 3, 9));
    ASSERT_TRUE(model->SaveBill());
    // The business date in March 2023 gives only the period, 3. Both year fields stay at 2025 and
    // do not follow the date.
    EXPECT_EQ(model->Head().FieldByColumnID(fcYear).AsInteger(), 2025);
    EXPECT_EQ(model->Head().FieldByColumnID(fcAccYear).AsInteger(), 2025);
    EXPECT_EQ(model->Head().FieldByColumnID(fcAccPeriod).AsInteger(), 3);
}

// A new bill of every kind is of its model's bill type and of the login's
// year, and dated on the login date: the audit console lists a module's
// bills by type and year, and the period follows the date.
TEST(PybNewBill, ANewBillIsOfItsTypeTheLoginsYearAndDate) {
    // The model is taken by value, so each opened one is destroyed when its check ends. The ASSERT
    // leaves only the lambda, so the remaining kinds are still checked after a failure, and the
    // trace names the type that failed.
    auto check = [](auto model, int32_t type) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(model->AddBill());
        auto& h = model->Head();
        EXPECT_EQ(h.FieldByName("BillType").AsInteger(), type);
        EXPECT_EQ(h.FieldByName("ZtYear").AsInteger(), 2025);
        EXPECT_EQ(h.FieldByName("BillDate").AsDateTime(), EncodeDate(2025, 6, 15));
        EXPECT_EQ(h.FieldByName("YwDate").AsDateTime(), EncodeDate(2025, 6, 15));
    };
    TPybModelFixture f;
    check(f.Open<TPayableInvoiceBusinessModel>(), 56);
    check(f.Open<TAPPaymentBusinessModel>(), 57);
    check(f.Open<TAPPrepaymentBusinessModel>(), 58);
}

// Each model has to be found by its class and by its bill number, and the object created has to
// report that same number and description.
TEST(PybPaymentModels, RegisteredByClassAndNumber) {
    struct Case {
        platform::ClassID ID;
        int32_t Number;
        std::string Description;
    };
    const Case cases[] = {
        {0x11c30016, 58, "应付-预付款业务模型"},     {0x11c30013, 57, "应付-付款业务模型"},
        {0x11c30017, 58, "应付-期初预付款业务模型"}, {0x11c30014, 57, "应付-期初付款业务模型"},
        {0x11c30019, 504, "应付-预付冲应付款单"},    {0x11c30015, 1038, "应付-退款业务模型"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::ModelRegistry().Contains(c.ID)) << c.Description;
        // Numbers are not unique: 57 and 58 each belong to an ordinary and an opening model. The
        // lookup therefore returns a list, and the class is searched for in it.
        const auto classes = platform::BillModelRegistry().FindAll(c.Number);
        EXPECT_TRUE(std::any_of(classes.begin(), classes.end(), [&](const auto& e) { return e.ID == c.ID; }))
            << c.Description;
        auto model = platform::ModelRegistry().Create(c.ID);
        // The cast only looks at the object; model keeps ownership and has to outlive the pointer.
        auto* bill = dynamic_cast<TPayableBusinessModel*>(model.get());
        ASSERT_NE(bill, nullptr);
        EXPECT_EQ(bill->ModelId(), c.Number);
        EXPECT_EQ(bill->ModelDescription(), c.Description);
    }
    EXPECT_EQ(TAPPaymentBusinessModel().GetHelpContext(), 6020300);
}

}  // namespace test_PayablePaymentBusinessModel
