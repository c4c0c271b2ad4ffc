// The transfer bill of a matching run: the head from the payment with the
// pair's amount, the base amount by conversion method, the two detail
// rows, and nothing built when a step fails.
#include <gtest/gtest.h>

#include <string>

#include "K8_Util_Payable_CAVBill.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/payables_tables.h"
#include "platform/testing/fixture.h"

namespace test_CAVBill {

using namespace payables_jobs;
namespace pt = platform::payables_tables;
using platform::EncodeDate;

// Each test starts from one payables bill (RwID 11, rate 2, 300), one payment (RwID 21, rate 2.5,
// 80) and a course row that matches 50 of them. The creator turns these three and a currency row
// into a transfer bill. The figures differ from each other, so an amount, rate or account taken
// from the wrong source shows up in the checks.
class PayablesCAVBillTest : public ::testing::Test {
protected:
    PayablesCAVBillTest()
        : payable(platform::TableLabelOfID(pt::tbl_YF_Yfk1), nullptr, nullptr),
          payment(platform::TableLabelOfID(pt::tbl_YF_Fk1), platform::TableLabelOfID(pt::tbl_YF_Fk2), nullptr),
          course(platform::TableLabelOfID(pt::tbl_YF_CAVCourse)->CreateEmptyCacheItem()) {
        // ZSFS picks the conversion: the tests rely on 5 multiplying by the rate and 6 dividing by
        // it. The expected base amounts below depend on these two rows, so they have to change
        // together.
        session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 2, 0);");
        payable.Clear();
        payment.Clear();
        auto* p = payable.GetMasterCacheItem();
        p->FieldByName("RwID").SetAsInteger(11);
        p->FieldByName("BillType").SetAsInteger(56);
        p->FieldByName("BillCode").SetAsString("YF-11");
        // Rate 2 here and 2.5 on the payment tell the two sources apart: 50 / 2 gives the expected
        // 25, while the payment's rate would give 20.
        p->FieldByName("ExchangeRate").SetAsFloat(2);
        p->FieldByName("AllYfMoney").SetAsFloat(300);
        p->FieldByName("BwbAllYfMoney").SetAsFloat(600);
        p->FieldByName("YwDate").SetAsDateTime(EncodeDate(2026, 1, 5));
        p->FieldByName("CreditKmID").SetAsInteger(2202);
        p->FieldByName("CurrencyID").SetAsInteger(2);
        auto* q = payment.GetMasterCacheItem();
        q->FieldByName("RwID").SetAsInteger(21);
        q->FieldByName("BillType").SetAsInteger(58);
        q->FieldByName("BillCode").SetAsString("YUF-21");
        q->FieldByName("GysID").SetAsInteger(7);
        q->FieldByName("DeptID").SetAsInteger(3);
        q->FieldByName("DebitKmID").SetAsInteger(1123);
        q->FieldByName("CurrencyID").SetAsInteger(2);
        q->FieldByName("ExchangeRate").SetAsFloat(2.5);
        q->FieldByName("AllFkMoney").SetAsFloat(80);
        q->FieldByName("BWBAllFkMoney").SetAsFloat(200);
        // The payment gets a code, an operator and an FkMoney so that the blank or zero values
        // expected on the new head prove a reset and not merely an empty source.
        q->FieldByName("FkMoney").SetAsFloat(80);
        q->FieldByName("KJAuditor").SetAsString("会计");
        q->FieldByName("Operator").SetAsString("张三");
        q->FieldByName("YwDate").SetAsDateTime(EncodeDate(2026, 2, 9));
        q->FieldByName("CAVLabel").SetAsInteger(1);
        // The matched amount is below both the payment's 80 and the bill's 300, so 50 in the
        // result can come from the course row alone.
        course->FieldByName("CAVMoney").SetAsFloat(50);
        // The period the new bill is booked in; its end, 31 March, differs from both bills'
        // YwDate.
        creator.Year = 2026;
        creator.Year2 = 2026;
        creator.Period = 3;
        creator.PeriodEnd = EncodeDate(2026, 3, 31);
    }
    // Returns a pointer to the base data row with this id; 1 and 2 are the rows inserted by the
    // constructor.
    platform::TK8CacheItem* Currency(int32_t id) {
        return session.Context().LookUpBaseData(0x10204, 1, id);
    }

    // Declared first, so the session is constructed before the bills and the course row and
    // destroyed after them.
    platform::testing::TTestSession session;
    platform::TBizData payable, payment;
    std::unique_ptr<platform::TK8CacheItem> course;
    TPreCAVPaymentBillCreator creator;
};

// Follows a successful run with the dividing currency through the head first and then the two
// detail rows.
TEST_F(PayablesCAVBillTest, TheTransferBillTakesThePaymentsHeadAndTheMatchedAmount) {
    TPreCAVPaymentDestination out;
    ASSERT_TRUE(creator.CreateBill({&payable, &payment, course.get()}, Currency(2), out));
    ASSERT_NE(out.Bill, nullptr);
    // The result points at the caller's course row itself, not at a copy, so the row has to
    // outlive its use through out.
    EXPECT_EQ(out.Course, course.get());
    platform::TK8CacheItem& h = *out.Bill->GetMasterCacheItem();
    EXPECT_EQ(h.FieldByName("BillType").AsInteger(), 504);
    EXPECT_EQ(h.FieldByName("Remark").AsString(), "系统自动生成单据.");
    // The payment's own RwID 21 must not come along with the copied head.
    EXPECT_EQ(h.FieldByName("RwID").AsInteger(), -1);
    // The bound lies 36500 days, about a century, before 2026. The check therefore needs no
    // knowledge of the current time, but a date left at zero fails it.
    EXPECT_GT(h.FieldByName("CreateDateTime").AsDateTime(), EncodeDate(2026, 1, 1) - 36500);
    EXPECT_DOUBLE_EQ(h.FieldByName("ExchangeRate").AsFloat(), 2);  // the payables bill's rate
    EXPECT_DOUBLE_EQ(h.FieldByName("AllFkMoney").AsFloat(), 50);
    EXPECT_DOUBLE_EQ(h.FieldByName("BWBAllFkMoney").AsFloat(), 25);  // mode 6 divides
    // FkYe repeats the matched amount and VirFkYe the converted one, so both have to follow when
    // the conversion changes.
    EXPECT_DOUBLE_EQ(h.FieldByName("FkYe").AsFloat(), 50);
    EXPECT_DOUBLE_EQ(h.FieldByName("VirFkYe").AsFloat(), 25);
    EXPECT_EQ(h.FieldByName("ZtYear").AsInteger(), 2026);
    EXPECT_EQ(h.FieldByName("AccPeriod").AsInteger(), 3);
    EXPECT_EQ(h.FieldByName("BillDate").AsDateTime(), EncodeDate(2026, 3, 31));
    // Supplier and department stay; the accounts come from both bills.
    EXPECT_EQ(h.FieldByName("GysID").AsInteger(), 7);
    EXPECT_EQ(h.FieldByName("DeptID").AsInteger(), 3);
    // The accounts cross over: the payment's DebitKmID 1123 becomes FkKmID, and the payables
    // bill's CreditKmID 2202 becomes DebitKmID.
    EXPECT_EQ(h.FieldByName("FkKmID").AsInteger(), 1123);
    EXPECT_EQ(h.FieldByName("DebitKmID").AsInteger(), 2202);
    EXPECT_TRUE(h.FieldByName("KJIsAudit").AsBoolean());
    EXPECT_TRUE(h.FieldByName("CNIsAudit").AsBoolean());
    EXPECT_FALSE(h.FieldByName("IsCreatePz").AsBoolean());
    EXPECT_EQ(h.FieldByName("CreateMode").AsInteger(), 1);
    // The payment carries 1 here, so 2 is set by the creator and not copied.
    EXPECT_EQ(h.FieldByName("CAVLabel").AsInteger(), 2);
    EXPECT_EQ(h.FieldByName("BillCode").AsString(), "");
    EXPECT_EQ(h.FieldByName("Operator").AsString(), "");
    EXPECT_DOUBLE_EQ(h.FieldByName("FkMoney").AsFloat(), 0);

    // Stops the test on a wrong count, because the loop below reads rows 0 and 1.
    ASSERT_EQ(out.Bill->DetailCount(), 2);
    struct Row {
        int32_t ID, Type;
        std::string Code;
        double Money, Bwb;
        platform::TDateTime Date;
    };
    // Order matters: the payment's row comes first, the payables bill's second.
    const Row rows[] = {{21, 58, "YUF-21", 80, 200, EncodeDate(2026, 2, 9)}, {11, 56, "YF-11", 300, 600, EncodeDate(2026, 1, 5)}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        platform::TK8CacheItem& d = out.Bill->DetailItem(i);
        EXPECT_EQ(d.FieldByName("RwID").AsInteger(), -1);
        EXPECT_EQ(d.FieldByName("MstrID").AsInteger(), 0);
        EXPECT_EQ(d.FieldByName("YfRwID").AsInteger(), rows[i].ID);
        EXPECT_EQ(d.FieldByName("SrcBillType").AsInteger(), rows[i].Type);
        EXPECT_EQ(d.FieldByName("SrcBillCode").AsString(), rows[i].Code);
        EXPECT_DOUBLE_EQ(d.FieldByName("SrcMoney").AsFloat(), rows[i].Money);
        // The base amounts are the ones stored on the source bills. Converting 300 at rate 2 with
        // the dividing currency would give 150, not 600.
        EXPECT_DOUBLE_EQ(d.FieldByName("SrcBwbMoney").AsFloat(), rows[i].Bwb);
        EXPECT_EQ(d.FieldByName("SrcDate").AsDateTime(), rows[i].Date);
        // Both rows carry the same matched 50, whatever the total of their source bill.
        EXPECT_DOUBLE_EQ(d.FieldByName("ZFKMoney").AsFloat(), 50);
    }
    // The payment's own head is left as it was.
    EXPECT_EQ(payment.GetMasterCacheItem()->FieldByName("BillType").AsInteger(), 58);
}

// One out is reused through the whole test, so each call also shows what happens to the result of
// the call before it.
TEST_F(PayablesCAVBillTest, TheBaseAmountFollowsTheConversionMethodAndAFailureBuildsNothing) {
    TPreCAVPaymentDestination out;
    ASSERT_TRUE(creator.CreateBill({&payable, &payment, course.get()}, Currency(1), out));  // mode 5 multiplies
    EXPECT_DOUBLE_EQ(out.Bill->GetMasterCacheItem()->FieldByName("BWBAllFkMoney").AsFloat(), 100);

    // Without a currency row, without a course, or with a zero rate to divide by: no bill, no raise.
    EXPECT_FALSE(creator.CreateBill({&payable, &payment, course.get()}, nullptr, out));
    // out still held the bill of the successful call above, so a failing call has to drop the
    // earlier bill as well as build none.
    EXPECT_EQ(out.Bill, nullptr);
    EXPECT_FALSE(creator.CreateBill({&payable, &payment, nullptr}, Currency(2), out));
    EXPECT_EQ(out.Bill, nullptr);
    // From here the rate is zero for the rest of the test: dividing 50 by it is refused, while
    // multiplying is accepted and gives 0.
    payable.GetMasterCacheItem()->FieldByName("ExchangeRate").SetAsFloat(0);
    EXPECT_FALSE(creator.CreateBill({&payable, &payment, course.get()}, Currency(2), out));
    EXPECT_EQ(out.Bill, nullptr);
    EXPECT_TRUE(creator.CreateBill({&payable, &payment, course.get()}, Currency(1), out));
    EXPECT_DOUBLE_EQ(out.Bill->GetMasterCacheItem()->FieldByName("BWBAllFkMoney").AsFloat(), 0);
}

// The base amount is rounded to two decimals, for negative amounts too: -100 / 3 becomes -33.33.
TEST_F(PayablesCAVBillTest, BaseAmountsAreMoneyInCentsAtEveryRate) {
    // Amounts are kept as text and parsed to currency, so no expected value passes through a
    // double first.
    struct Case {
        int32_t Currency;  // 1 multiplies, 2 divides
        double Rate;
        const char* Amount;
        const char* Base;
    };
    const Case cases[] = {
        {2, 6.8, "100", "14.71"},     // a rate that divides: 14.705882..., not 14.7059
        {2, 3, "0.1", "0.03"},
        {2, 3, "-100", "-33.33"},
        {1, 1.23456, "100", "123.46"},
        {1, 0.1, "0.3", "0.03"},      // 0.3 x 0.1 as a double is 0.030000000000000002
        {2, 0.7, "0.07", "0.1"},      // 0.07 / 0.7 as a double is 0.10000000000000002
    };
    for (const Case& c : cases) {
        // Overwrites the fixture's rate and amount; the currency row's own HL stays at 2, which
        // shows that the bill's rate is the one used.
        payable.GetMasterCacheItem()->FieldByName("ExchangeRate").SetAsFloat(c.Rate);
        course->FieldByName("CAVMoney").SetAsCurrency(platform::StrToCurr(c.Amount));
        // A fresh result for each case, so that no bill from the previous case can satisfy the
        // checks.
        TPreCAVPaymentDestination out;
        ASSERT_TRUE(creator.CreateBill({&payable, &payment, course.get()}, Currency(c.Currency), out)) << c.Amount;
        platform::TK8CacheItem& head = *out.Bill->GetMasterCacheItem();
        // Compared as currency and not with a double tolerance, which would let a stray digit such
        // as 0.030000000000000002 pass.
        EXPECT_EQ(head.FieldByName("BWBAllFkMoney").AsCurrency(), platform::StrToCurr(c.Base)) << c.Amount << " @ " << c.Rate;
        EXPECT_EQ(head.FieldByName("VirFkYe").AsCurrency(), platform::StrToCurr(c.Base));
        EXPECT_EQ(head.FieldByName("AllFkMoney").AsCurrency(), platform::StrToCurr(c.Amount));
    }
}

}  // namespace test_CAVBill
