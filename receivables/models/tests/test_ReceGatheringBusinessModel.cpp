// Receipts, opening receipts and advance receipts: conversion and totals,
// the refusals of bad input, discount terms, the detail columns that need a
// settled bill, rounding of the advance receipt.
#include <gtest/gtest.h>

#include <string>

#include "K8_Util_ReceGatheringBusinessModel.h"
#include "K8_Util_RecePreGatherBusinessModel.h"
#include "RcvModelFixture.h"
#include "platform/data/tablelabel.h"
#include "platform/sql/recordset.h"

namespace test_ReceGatheringBusinessModel {

using namespace receivables_models;
using platform::EncodeDate;
using platform::Variant;
using platform::receivables_jobs::TReceivablesBillHandleJob;
using receivables_testkit::TRcvModelFixture;

// A new receipt of customer 1 in the currency at the rate.
std::unique_ptr<TReceGatheringBusinessModel> NewReceipt(TRcvModelFixture& f, int currency, double rate,
                                                        double money) {
    // Most values are written straight into the fields. Where a test expects a change to spread to
    // other fields, it sets the value through FindColumnSet(...)->SetValue instead.
    auto model = f.Open<TReceGatheringBusinessModel>();
    EXPECT_TRUE(model->AddBill());
    auto& h = model->GetMasterCtrlColumnSets();
    h.FieldByColumnID(15).SetAsDateTime(EncodeDate(2026, 3, 10));
    h.FieldByColumnID(61).SetAsDateTime(EncodeDate(2026, 3, 10));
    h.FieldByColumnID(56).SetAsInteger(1);
    // A currency or rate of 0 means "keep what AddBill filled in", not an emptied field. A test
    // that needs the field empty must write the 0 itself after this call.
    if (currency) h.FieldByColumnID(57).SetAsInteger(currency);
    if (rate) h.FieldByColumnID(38).SetAsFloat(rate);
    h.FieldByColumnID(42).SetAsFloat(money);
    // Discount and fee start at an explicit 0; the conversion cases overwrite both before they
    // save.
    h.FieldByColumnID(41).SetAsFloat(0);
    h.FieldByColumnID(94).SetAsFloat(0);
    model->RefreshCtrlColumnSets();
    return model;
}

// Appends a detail row in which the receipt settles the given amount of a bill. Bill 0 gives a row
// without a settled bill.
void AddSettledRow(TReceGatheringBusinessModel& model, int32_t bill, double settled) {
    model.InsertItem(0, -1);
    // The new row is taken as the last one, so rows stand in the order of the calls and the tests
    // can address them as 0, 1, 2.
    auto& row = model.BillDataObj().DetailItem(model.BillDataObj().DetailCount() - 1);
    row.FieldByColumnID(38).SetAsInteger(bill);
    // The head's amount follows column 34 of the rows, so a test that saves and expects its money
    // unchanged must settle the same sum: a row of 100 against a receipt of 100.
    row.FieldByColumnID(33).SetAsFloat(settled);
    row.FieldByColumnID(34).SetAsFloat(settled);  // received as 引用 fills it
}

// The total is money plus discount plus fee, and the balance is the total less what the rows
// settle. With 100, 10 and 4 at a dividing rate of 2, the total is 114, its local value 114 / 2 =
// 57, and the local amount of the money alone 100 / 2 = 50.
TEST(RcvReceiptSave, ConversionTotalsAndBalance) {
    struct Case {
        int Currency;
        double Rate, Money, Discount, Fee;
        // Adds one row that settles 100 of bill 7, so it goes with Money 100: the balance then
        // falls from 100 to 0.
        bool Rows;
        double Local, LocalTotal, Total, Balance;
    };
    // The last case shows that the local amount comes from the unrounded money: 0.00005 x 3 =
    // 0.00015 gives 0.0002, while the total 0.00005 itself goes to 0.0000. Rounding the money
    // first would give a local amount of 0.
    const Case cases[] = {
        {1, 6.8, 100, 0, 0, false, 680, 680, 100, 100},
        {2, 2, 100, 0, 0, false, 50, 50, 100, 100},
        {2, 2, 100, 10, 4, false, 50, 57, 114, 114},
        {1, 1, 100, 0, 0, true, 100, 100, 100, 0},
        {1, 1, 12.34567, 0, 0, false, 12.3457, 12.3457, 12.3457, 12.3457},
        {1, 3, 0.00005, 0, 0, false, 0.0002, 0.0002, 0.0000, 0.0000},  // 0.00015 rounds to even
    };
    for (const Case& c : cases) {
        TRcvModelFixture f;
        auto model = NewReceipt(f, c.Currency, c.Rate, c.Money);
        model->GetMasterCtrlColumnSets().FieldByColumnID(41).SetAsFloat(c.Discount);
        model->GetMasterCtrlColumnSets().FieldByColumnID(94).SetAsFloat(c.Fee);
        if (c.Rows) AddSettledRow(*model, 7, 100);
        // The derived columns are read only after the save, because saving is what fills them.
        ASSERT_TRUE(model->SaveBill()) << c.Money;
        auto& h = model->Head();
        EXPECT_DOUBLE_EQ(h.FieldByColumnID(77).AsFloat(), c.Local) << c.Money;
        EXPECT_DOUBLE_EQ(h.FieldByColumnID(97).AsFloat(), c.LocalTotal) << c.Money;
        EXPECT_DOUBLE_EQ(h.FieldByColumnID(96).AsFloat(), c.Total) << c.Money;
        // Column 78 repeats the total of column 96; column 80 is the part of it that the rows
        // leave unsettled.
        EXPECT_DOUBLE_EQ(h.FieldByColumnID(78).AsFloat(), c.Total) << c.Money;
        EXPECT_DOUBLE_EQ(h.FieldByColumnID(80).AsFloat(), c.Balance) << c.Money;
        // Column 100 records whether the receipt has rows, and column 111 is the period of 10
        // March. The conversion mode is the currency's ZSFS value from the fixture: 5 multiplies,
        // 6 divides.
        EXPECT_EQ(h.FieldByColumnID(100).AsBoolean(), c.Rows);
        EXPECT_EQ(h.FieldByColumnID(111).AsInteger(), 3);
        EXPECT_EQ(model->ConvertMode(), c.Currency == 2 ? 6 : 5);
    }
}

// A new receipt is dated and received on the login date, so that, saved as
// it comes, it falls in the login's period (not in December, the period of
// day 0).
// A receipt with lines receives what its lines receive: the head's 收款金额
// (and its total) follows a deleted line and a line's amount typed by hand,
// and a head amount typed against the lines is put right on save.
TEST(RcvReceiptSave, TheHeadReceivesWhatItsLinesReceive) {
    TRcvModelFixture f;
    auto model = NewReceipt(f, 1, 1, 16000.5);
    AddSettledRow(*model, 7, 8000.25);
    AddSettledRow(*model, 9, 8000.25);
    // Deleting the first row leaves only the 8000.25 of bill 9, and the head drops from 16000.5 at
    // once, without a save.
    ASSERT_TRUE(model->DeleteItem(0, 1));
    EXPECT_DOUBLE_EQ(model->Head().FieldByColumnID(42).AsFloat(), 8000.25);
    auto& lines = model->GetDetailCtrlColumnSets();
    // The detail column sets must stand on the remaining row before a value is typed, since
    // SetValue acts on the current row.
    lines.LocateIndex(0);
    lines.FindColumnSet(34)->SetValue(Variant(3000.0));
    EXPECT_DOUBLE_EQ(model->Head().FieldByColumnID(42).AsFloat(), 3000);
    // The total follows in the same step: 3000 with no discount and no fee.
    EXPECT_DOUBLE_EQ(model->Head().FieldByColumnID(96).AsFloat(), 3000);
    // The rows win over the head: they still receive 3000, so the save replaces the 16000.5. At
    // rate 1 the local columns 77 and 97 come to 3000 as well.
    model->GetMasterCtrlColumnSets().FieldByColumnID(42).SetAsFloat(16000.5);
    ASSERT_TRUE(model->SaveBill());
    for (int16_t column : {42, 77, 96, 97})
        EXPECT_DOUBLE_EQ(model->Head().FieldByColumnID(column).AsFloat(), 3000) << column;
}

TEST(RcvReceiptSave, ANewReceiptIsDatedAndReceivedOnTheLoginDate) {
    TRcvModelFixture f;
    // The date is read from the session, so the check holds for whatever day the fixture logs in
    // on; only the period at the end depends on March.
    const platform::TDateTime login = f.session.Context().GetCurrLoginDate();
    auto model = f.Open<TReceGatheringBusinessModel>();
    ASSERT_TRUE(model->AddBill());
    auto& h = model->Head();
    EXPECT_EQ(h.FieldByColumnID(15).AsDateTime(), login);
    EXPECT_EQ(h.FieldByColumnID(61).AsDateTime(), login);
    // Columns 15 and 61 are deliberately not written here: the period of the saved receipt has to
    // come from the dates AddBill gave it.
    h.FieldByColumnID(56).SetAsInteger(1);
    h.FieldByColumnID(57).SetAsInteger(1);
    h.FieldByColumnID(38).SetAsFloat(1);
    h.FieldByColumnID(42).SetAsFloat(300);
    model->RefreshCtrlColumnSets();
    ASSERT_TRUE(model->SaveBill());
    EXPECT_EQ(model->Head().FieldByColumnID(111).AsInteger(), 3);  // logged in on 15 March 2026
}

// Each case breaks one rule. The save must show that rule's message, leave the derived amounts
// unwritten and keep the receipt in editing so the person can correct it.
TEST(RcvReceiptSave, BadInputIsRefusedAndChangesNothing) {
    struct Case {
        int Currency;
        double Rate;
        int32_t SecondAccount;
        const char* Message;
        int16_t Focused;  // 0: none
    };
    // Currency 3 exists but has conversion method 0, which neither multiplies nor divides. Account
    // 5 is kept in currency 1 and account 11 in currency 2. A SecondAccount of 0 is left out of
    // the currency comparison, so the first three cases fail on their own fault. The missing
    // currency focuses column 37, although its ID is written to column 57.
    const Case cases[] = {
        {0, 1, 0, "请选择币别！", 37},
        {3, 1, 0, "无法定位币别的折算方式！", 0},
        {1, 0, 0, "请输入汇率！", 38},
        {1, 1, 11, "科目的币别必须相同!", 0},
    };
    // One fixture serves all cases, so the count at the end covers every refused save together.
    TRcvModelFixture f;
    for (const Case& c : cases) {
        auto model = NewReceipt(f, c.Currency, c.Rate, 100);
        // A new receipt starts in the home currency at rate 1: the person empties what the case leaves out.
        model->GetMasterCtrlColumnSets().FieldByColumnID(57).SetAsInteger(c.Currency);
        model->GetMasterCtrlColumnSets().FieldByColumnID(38).SetAsFloat(c.Rate);
        model->GetMasterCtrlColumnSets().FieldByColumnID(59).SetAsInteger(5);
        model->GetMasterCtrlColumnSets().FieldByColumnID(101).SetAsInteger(c.SecondAccount);
        // The hint is announced before the call that raises it; Verify afterwards checks that it
        // was really shown.
        f.User().ExpectHint(c.Message);
        EXPECT_FALSE(model->SaveBill()) << c.Message;
        f.User().Verify();
        // Null, not 0, is the proof here: a refusal that came after the conversion would have left
        // a number in these columns.
        EXPECT_TRUE(model->Head().FieldByColumnID(77).IsNull()) << c.Message;
        EXPECT_TRUE(model->Head().FieldByColumnID(96).IsNull()) << c.Message;
        EXPECT_TRUE(model->IsEditing());
        if (c.Focused) {
            EXPECT_TRUE(model->GetMasterCtrlColumnSets().FindColumnSet(c.Focused)->Active) << c.Message;
        }
    }
    EXPECT_EQ(f.Count("select count(*) from YS_GatheringBill1"), 0);
}

// A term holds through its last day, counted from its block's base date, and a bill may have
// several blocks.
TEST(RcvDiscounts, FindDisRateByDaysSinceTheBaseDate) {
    TDiscounts terms;
    auto& first = terms.Add<TDiscount>();
    first.BillID = 7;
    first.BaseDate = EncodeDate(2026, 5, 1);
    first.Add<TDiscountItem>().Rate = 2;
    first.GetDisItems(0).DaysLimit = 10;
    first.Add<TDiscountItem>().Rate = 1;
    first.GetDisItems(1).DaysLimit = 20;
    auto& later = terms.Add<TDiscount>();  // a second block of the same bill
    later.BillID = 7;
    later.BaseDate = EncodeDate(2026, 5, 25);
    later.Add<TDiscountItem>().Rate = 0.5;
    later.GetDisItems(0).DaysLimit = 10;
    struct Case {
        int32_t Bill;
        platform::TDateTime Date;
        double Rate;
    };
    // The 10 days from 1 May end on 11 May: that day still gives 2, half a day later gives 1,
    // which holds to 21 May. On 30 May the first block has run out and the block based on 25 May
    // gives 0.5 until 4 June. After that, or for a bill without a block, the rate is 0.
    const Case cases[] = {
        {7, EncodeDate(2026, 5, 8), 2},      {7, EncodeDate(2026, 5, 11), 2},
        {7, EncodeDate(2026, 5, 11) + 0.5, 1}, {7, EncodeDate(2026, 5, 15), 1},
        {7, EncodeDate(2026, 5, 30), 0.5},   {7, EncodeDate(2026, 6, 30), 0},
        {8, EncodeDate(2026, 5, 8), 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(terms.FindDisRate(c.Bill, c.Date), c.Rate) << c.Date;
    // The outer collection holds blocks of terms, so a single item is refused as a member.
    EXPECT_FALSE(terms.ValidateItem(TDiscountItem()));
}

// The terms as the receivables service answers them.
void AnswerTerms(TRcvModelFixture& f, int fields) {
    f.rcv.Answer<TReceivablesBillHandleJob>(0, [fields](TReceivablesBillHandleJob& job) {
        auto& rs = job.AddRecordSet();
        rs.AddField("BillRwID", platform::dtInteger);
        rs.AddField("BaseDate", platform::dtDateTime);
        // With fewer than 4 fields the answer has only the bill and base date columns and no rows,
        // a shape from which no terms can be read.
        if (fields < 4) return;
        rs.AddField("Rate", platform::dtFloat);
        rs.AddField("Days", platform::dtInteger);
        // Rows with the same bill and base date form one block, so these three rows become two
        // blocks: bill 7 with two items and bill 9 with one.
        rs.AppendRow({Variant(int64_t(7)), Variant(EncodeDate(2026, 3, 1)), Variant(2.0), Variant(int64_t(10))});
        rs.AppendRow({Variant(int64_t(7)), Variant(EncodeDate(2026, 3, 1)), Variant(1.0), Variant(int64_t(20))});
        rs.AppendRow({Variant(int64_t(9)), Variant(EncodeDate(2026, 3, 5)), Variant(3.0), Variant(int64_t(10))});
    });
}

TEST(RcvDiscounts, TermsFetchedForTheSettledBillsGiveEachRowsDiscount) {
    TRcvModelFixture f;
    AnswerTerms(f, 4);
    auto model = NewReceipt(f, 1, 1, 3000);
    AddSettledRow(*model, 7, 1000);
    AddSettledRow(*model, 0, 500);  // no bill: not asked for, no discount
    AddSettledRow(*model, 9, 2000);
    model->GetDiscounts();
    EXPECT_EQ(f.rcv.LastSent<TReceivablesBillHandleJob>(0).Data.BillIDs, (std::vector<int32_t>{7, 9}));
    ASSERT_NE(model->Discounts(), nullptr);
    EXPECT_EQ(model->Discounts()->Count(), 2);
    EXPECT_EQ(model->Discounts()->GetDiscounts(0).Count(), 2);

    // Fetches the field anew on each call, so one helper serves both before and after the date
    // changes.
    auto discountOf = [&](int row) { return model->BillDataObj().DetailItem(row).FieldByColumnID(35); };
    // On 8 March bill 7 is 7 days past its base date and gets 2% of 1000 = 20; bill 9 is 3 days
    // past and gets 3% of 2000 = 60.
    model->CalculateDiscount(EncodeDate(2026, 3, 8));
    EXPECT_DOUBLE_EQ(discountOf(0).AsFloat(), 20);
    EXPECT_DOUBLE_EQ(discountOf(1).AsFloat(), 0);
    EXPECT_DOUBLE_EQ(discountOf(2).AsFloat(), 60);
    // The bill date moves: the discounts follow.
    model->GetMasterCtrlColumnSets().FindColumnSet(15)->SetValue(Variant(EncodeDate(2026, 3, 18)));
    // On 18 March bill 7 is 17 days past, beyond the 10-day term but within the 20-day one: 1% of
    // 1000 = 10. Bill 9's only term ended on 15 March, so its earlier 60 must be reset to 0.
    EXPECT_DOUBLE_EQ(discountOf(0).AsFloat(), 10);
    EXPECT_DOUBLE_EQ(discountOf(2).AsFloat(), 0);
}

TEST(RcvDiscounts, AnAnswerWithoutTheTermsKeepsTheOldOnes) {
    TRcvModelFixture f;
    AnswerTerms(f, 4);
    auto model = NewReceipt(f, 1, 1, 1000);
    AddSettledRow(*model, 7, 1000);
    model->GetDiscounts();
    // Keeps the address of the terms, so the check below can tell the same object from a newly
    // built one.
    const TDiscounts* before = model->Discounts();
    AnswerTerms(f, 2);
    f.User().ExpectHint("无法读取应收单的现金折扣条件，折扣没有重新计算！");
    model->GetDiscounts();
    f.User().Verify();
    EXPECT_EQ(model->Discounts(), before);
    // The kept terms must still work: 2% of 1000 = 20.
    model->CalculateDiscount(EncodeDate(2026, 3, 8));
    EXPECT_DOUBLE_EQ(model->BillDataObj().DetailItem(0).FieldByColumnID(35).AsFloat(), 20);
}

TEST(RcvReceiptRows, ColumnsNeedASettledBill) {
    struct Case {
        int32_t Bill;
        bool DiscountEdit;
        bool R34, R35, R36, R37;
    };
    // A row without a bill locks all four columns. With a bill, 34 to 36 open, and 37 opens only
    // when the row's flag in column 36 is set.
    const Case cases[] = {
        {0, true, true, true, true, true},
        {7, false, false, false, false, true},
        {7, true, false, false, false, false},
    };
    TRcvModelFixture f;
    auto model = NewReceipt(f, 1, 1, 100);
    for (const Case& c : cases) {
        // Each pass adds another row to the same receipt, so the index is taken from the count and
        // not fixed at 0.
        AddSettledRow(*model, c.Bill, 10);
        const int row = model->BillDataObj().DetailCount() - 1;
        model->BillDataObj().DetailItem(row).FieldByColumnID(36).SetAsBoolean(c.DiscountEdit);
        auto& d = model->GetDetailCtrlColumnSets();
        bool refuse = false;
        // Calls the handler directly, as if the grid were moving to this row; the read-only states
        // belong to the row being entered and are set anew for each one.
        model->CCSDataIndexChangingEvent(0x10307, d, row, 0, refuse);
        EXPECT_EQ(d.FindColumnSet(34)->ReadOnly(), c.R34) << c.Bill << c.DiscountEdit;
        EXPECT_EQ(d.FindColumnSet(35)->ReadOnly(), c.R35) << c.Bill << c.DiscountEdit;
        EXPECT_EQ(d.FindColumnSet(36)->ReadOnly(), c.R36) << c.Bill << c.DiscountEdit;
        EXPECT_EQ(d.FindColumnSet(37)->ReadOnly(), c.R37) << c.Bill << c.DiscountEdit;
    }
}

TEST(RcvReceiptRows, AReceiptWithRowsLocksItsHeadAccountsOnEdit) {
    TRcvModelFixture f;
    AnswerTerms(f, 4);  // asked for as the edit begins
    auto model = NewReceipt(f, 1, 1, 100);
    AddSettledRow(*model, 7, 100);
    ASSERT_TRUE(model->SaveBill());
    ASSERT_TRUE(model->ModBill());
    // Both bits of 0x801 have to be set in each of the three account columns; one alone does not
    // satisfy the check.
    for (int16_t column : {34, 39, 102})
        EXPECT_EQ(model->GetMasterCtrlColumnSets().FindColumnSet(column)->Options() & 0x801, 0x801u) << column;
    // Another receipt kind empties the rows.
    model->GetMasterCtrlColumnSets().FindColumnSet(51)->SetValue(Variant(int64_t(2)));
    // The row settled under the former kind must not stay in a receipt of another kind.
    EXPECT_EQ(model->BillDataObj().DetailCount(), 0);
}

TEST(RcvReceiptRed, TheRedReceiptsHead) {
    TRcvModelFixture f;
    auto model = NewReceipt(f, 1, 1, 300);
    ASSERT_TRUE(model->SaveBill());
    // The blue receipt's row ID is kept now, because after the reversal the head belongs to the
    // red one.
    const int32_t blue = model->BillRowID();
    f.session.Database()->ExecScript(
        "update YS_GatheringBill1 set KJIsAudit = 1, CNIsAudit = 1, KJAuditMan = '张三', CNAuditMan = '王五'");
    // The audit was written straight to the database, so the receipt has to be loaded again, and
    // the actions updated, before the red action can become enabled.
    ASSERT_TRUE(model->FindBill(blue));
    model->UpdateActions();
    ASSERT_TRUE(model->FindAction(2060)->Enabled);
    ASSERT_TRUE(model->ExecuteAction(2060));
    auto& red = model->Head();
    EXPECT_EQ(red.FieldByColumnID(33).AsInteger(), blue);
    EXPECT_EQ(red.FieldByColumnID(32).AsInteger(), 1);
    // The red receipt starts unaudited: neither the two audit flags nor the two auditors' names
    // are carried over from the blue one.
    EXPECT_FALSE(red.FieldByColumnID(43).AsBoolean());
    EXPECT_FALSE(red.FieldByColumnID(74).AsBoolean());
    EXPECT_TRUE(red.FieldByColumnID(44).IsNull());
    EXPECT_TRUE(red.FieldByColumnID(75).IsNull());
    // The maker is the user logged in, and the total of 300 turns into -300.
    EXPECT_EQ(red.FieldByColumnID(45).AsString(), "admin");
    EXPECT_DOUBLE_EQ(red.FieldByColumnID(96).AsFloat(), -300);
}

TEST(RcvOpeningReceipts, RefusedInUseAndDatedByTheirOpeningDate) {
    TRcvModelFixture f;
    auto model = f.Open<TReceInitGatheringBusinessModel>();
    // The texts stand in the order of the four calls below: add, check, modify, delete. The
    // fixture starts the module for use, so every one of them is refused.
    for (const char* text : {"应收系统已经启用，不允许录入期初单据！", "应收系统已经启用，不允许录入期初单据！",
                             "应收系统已经启用，此期初单据不允许修改！", "应收系统已经启用，此期初单据不允许删除！"})
        f.User().ExpectHint(text);
    EXPECT_FALSE(model->BeforeAdd());
    EXPECT_FALSE(model->CheckBill());
    EXPECT_FALSE(model->BillCanModify());
    EXPECT_FALSE(model->BillCanDelete());
    f.User().Verify();

    // The same model accepts the bill once the module is no longer in use; the state is asked for
    // at each call, not remembered from opening.
    f.SetStarted(false);
    ASSERT_TRUE(model->AddBill());
    auto& h = model->GetMasterCtrlColumnSets();
    h.FieldByColumnID(57).SetAsInteger(1);
    h.FieldByColumnID(38).SetAsFloat(1);
    h.FieldByColumnID(42).SetAsFloat(40);
    h.FieldByColumnID(82).SetAsDateTime(EncodeDate(2025, 12, 31));
    ASSERT_TRUE(model->SaveBill());
    EXPECT_TRUE(model->Head().FieldByColumnID(98).AsBoolean());
    // Year and period come from the opening date in column 82, 31 December 2025, and not from the
    // login in March 2026.
    EXPECT_EQ(model->Head().FieldByColumnID(112).AsInteger(), 2025);
    EXPECT_EQ(model->Head().FieldByColumnID(111).AsInteger(), 12);
    EXPECT_FALSE(model->CheckIsRedColumn(0x10316, 42));  // an opening receipt has no red columns
}

TEST(RcvAdvanceReceipts, AmountsRoundedToFourDecimals) {
    TRcvModelFixture f;
    auto model = f.Open<TReceivablePreGatherBillModal>();
    ASSERT_TRUE(model->AddBill());
    auto& h = model->GetMasterCtrlColumnSets();
    h.FieldByColumnID(43).SetAsFloat(12.34567);
    h.FieldByColumnID(78).SetAsFloat(83.94785);  // 83.94785 -> 83.9478 (tie to even) or 83.9479 (above)
    h.FieldByColumnID(83).SetAsDateTime(EncodeDate(2026, 2, 14));
    ASSERT_TRUE(model->SaveBill());
    auto& head = model->Head();
    EXPECT_DOUBLE_EQ(head.FieldByColumnID(79).AsFloat(), 12.3457);
    EXPECT_DOUBLE_EQ(head.FieldByColumnID(81).AsFloat(), 12.3457);
    // 83.94785 has no exact binary form, so whether it counts as a tie is left to the platform's
    // own Currency conversion instead of a number written here.
    EXPECT_DOUBLE_EQ(head.FieldByColumnID(80).AsFloat(), platform::Currency::FromDouble(83.94785).ToDouble());
    EXPECT_DOUBLE_EQ(head.FieldByColumnID(82).AsFloat(), head.FieldByColumnID(80).AsFloat());
    // Period and year of column 83, 14 February 2026.
    EXPECT_EQ(head.FieldByColumnID(101).AsInteger(), 2);
    EXPECT_EQ(head.FieldByColumnID(102).AsInteger(), 2026);
    EXPECT_EQ(head.FieldByColumnID(99).AsInteger(), 2026);
    // The rounded amount is also what reaches the table, not only what the head shows.
    EXPECT_EQ(f.Count("select count(*) from YS_PreGatheringBill where YSKMoneyR = 12.3457"), 1);

    // Reversal is not offered; the audit steps are.
    head.FieldByColumnID(44).SetAsBoolean(true);
    model->UpdateActions();
    // The action stays disabled although CheckIsCanRed answers true just below, so the two must
    // not be taken for one another.
    EXPECT_FALSE(model->FindAction(2060)->Enabled);
    EXPECT_TRUE(model->CheckIsCanRed());
    EXPECT_TRUE(model->CheckIsAudit(true));
    // With column 47 set, the audit may no longer be cancelled.
    head.FieldByColumnID(47).SetAsBoolean(true);
    EXPECT_FALSE(model->CheckIsCanCancelAudit());
}

TEST(RcvAdvanceReceipts, OwnActionList) {
    TRcvModelFixture f;
    auto model = f.Open<TReceivablePreGatherBillModal>();
    // The list is flattened into one string so that order and separators are checked along with
    // the action numbers.
    std::string ids;
    for (const auto& item : model->ActionItems()) {
        if (!ids.empty()) ids += " ";
        ids += item->Style == platform::aisSeparator ? std::string("|") : std::to_string(item->ActionID);
    }
    // The drop-down 0 stands before its two steps, the accountant's 2055 and the cashier's 2056;
    // there is no supervisor's step. The red action 2060 is listed even though it stays disabled
    // for an advance receipt.
    EXPECT_EQ(ids, "1028 1029 1052 1053 0 2055 2056 | 1025 1054 1026 1027 2060 | | 1038 1039 1040 1041 1042 1043 | 1044");
}

}  // namespace test_ReceGatheringBusinessModel
