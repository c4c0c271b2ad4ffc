/*
 * Turns one matched pair into a complete transfer bill in memory. CreateBill checks its sources,
 * copies the payment's head, overwrites what must differ, then has AddDetailRow record each side
 * of the pair. The bill is worked on in a local pointer and reaches the destination only when
 * finished, so a caller sees a whole bill or none. Problems are thrown inside and become a false
 * result at the end.
 */
#include "K8_Util_Payable_CAVBill.h"

#include <exception>

#include "K8_Util_Payable_BaseData.h"
#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/payables_tables.h"
#include "platform/ledgerops/cavrules.h"

namespace payables_jobs {

namespace pt = platform::payables_tables;

namespace {

// Throws rather than returning null, so callers can use the reference at once. Both callers run
// inside CreateBill's try block, where a missing table ends as a false result.
const platform::TQELDBTableLabel& Label(uint32_t table) {
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(table);
    if (!label) throw platform::EQELException("付款单的表没有注册。");
    return *label;
}

// A detail row for one bill of the pair: its row ID, type, code, amount
// pair and date, and the matched amount.
void AddDetailRow(platform::TBizData& bill, platform::TK8CacheItem& source, const char* money,
                  const char* bwbMoney, const char* date, platform::Currency amount) {
    const platform::TQELDBTableLabel& label = Label(pt::tbl_YF_Fk2);
    platform::TK8CacheItem& row = label.CreateEmptyCacheItem(*bill.GetDetailCacheItems());
    row.FieldByName("RwID").SetAsInteger(-1);
    row.FieldByName("MstrID").SetAsInteger(0);
    // Holds the source head's row ID for either side, the payment's too; SrcBillType tells which
    // kind of bill the ID belongs to.
    row.FieldByName("YfRwID").SetAsInteger(source.FieldByName("RwID").AsInteger());
    row.FieldByName("SrcBillType").SetAsInteger(source.FieldByName("BillType").AsInteger());
    row.FieldByName("SrcBillCode").SetAsString(source.FieldByName("BillCode").AsString());
    // SrcMoney is the source bill's full amount, while ZFKMoney below is the part matched now: a
    // 1000 bill matched for 300 gives 1000 and 300.
    row.FieldByName("SrcMoney").SetAsCurrency(source.FieldByName(money).AsCurrency());
    row.FieldByName("SrcBwbMoney").SetAsCurrency(source.FieldByName(bwbMoney).AsCurrency());
    row.FieldByName("SrcDate").SetAsVariant(source.FieldByName(date).AsVariant());
    row.FieldByName("ZFKMoney").SetAsCurrency(amount);
}

}  // namespace

bool TPreCAVPaymentBillCreator::CreateBill(const TPreCAVPaymentSourceData& source, platform::TK8CacheItem* currency,
                                           TPreCAVPaymentDestination& destination) const noexcept {
    // Drops a bill left from an earlier call before anything can fail. The course row is passed on
    // even when the result is false.
    destination.Bill.reset();
    destination.Course = source.Course;
    try {
        if (!source.PayableBill || !source.PaymentBill || !source.Course || !currency)
            throw platform::EQELException("核销结转单据的来源不全。");
        platform::TK8CacheItem* payable = source.PayableBill->GetMasterCacheItem();
        platform::TK8CacheItem* payment = source.PaymentBill->GetMasterCacheItem();
        if (!payable || !payment) throw platform::EQELException("核销结转单据的来源不全。");

        auto bill = std::make_unique<platform::TBizData>(&Label(pt::tbl_YF_Fk1), &Label(pt::tbl_YF_Fk2), nullptr);
        auto head = Label(pt::tbl_YF_Fk1).CreateEmptyCacheItem();
        // Must come before the field settings below, which replace copied values. Columns not set
        // there, such as YwDate, keep the payment's value.
        head->Assign(*payment);
        auto field = [&head](const char* name) { return head->FieldByName(name); };

        const platform::Currency amount = source.Course->FieldByName("CAVMoney").AsCurrency();
        // The rate comes from the payables bill, not the payment, and is also written to the new
        // head so that amount and base amount agree.
        const double rate = payable->FieldByName("ExchangeRate").AsFloat();
        // For amount 100 and rate 8, a ZSFS of 5 gives 800 and any other value gives 12.5.
        const platform::Currency base =
            platform::CAVBaseMoney(amount, rate, currency->FieldByName("ZSFS").AsInteger());

        field("BillType").SetAsInteger(pbtPrePayWithPayableBill);
        field("Remark").SetAsString("系统自动生成单据.");
        // Replaces the row ID copied from the payment, so the new bill does not pass for that
        // payment.
        field("RwID").SetAsInteger(-1);
        field("CreateDateTime").SetAsDateTime(platform::Now());
        field("ExchangeRate").SetAsFloat(rate);
        field("AllFkMoney").SetAsCurrency(amount);
        field("BWBAllFkMoney").SetAsCurrency(base);
        field("FkYe").SetAsCurrency(amount);
        field("VirFkYe").SetAsCurrency(base);
        field("ZtYear").SetAsInteger(Year);
        field("AccYear").SetAsInteger(Year2);
        field("AccPeriod").SetAsInteger(Period);
        field("BillDate").SetAsDateTime(PeriodEnd);
        // The prepayment's account becomes the bill's settlement account;
        // the payables bill gives the payables account and the currency.
        field("FkKmID").SetAsInteger(payment->FieldByName("DebitKmID").AsInteger());
        // FkKmID and DebitKmID are the account columns of the _Yuf and _YF posting dimensions, so
        // exchanging them would swap the accounts of the two postings.
        field("DebitKmID").SetAsInteger(payable->FieldByName("CreditKmID").AsInteger());
        field("CurrencyID").SetAsInteger(payable->FieldByName("CurrencyID").AsInteger());
        // Audited by accountant and cashier, no voucher, a blue bill.
        field("KJIsAudit").SetAsBoolean(true);
        field("CNIsAudit").SetAsBoolean(true);
        field("IsCreatePz").SetAsBoolean(false);
        field("RedBlueBillFlag").SetAsInteger(0);
        // Made by the system and fully matched.
        field("CreateMode").SetAsInteger(1);
        field("CAVLabel").SetAsInteger(2);
        field("BlueBillRwID").SetAsInteger(0);
        field("IsInit").SetAsBoolean(false);
        field("UndoCAV").SetAsInteger(0);
        field("IsHasBody").SetAsBoolean(true);
        // Clears texts that arrived with the copied head and belong to the payment.
        for (const char* text : {"BillCode", "Operator", "ZGAuditor"}) field(text).SetAsString("");
        field("RwVrsn").SetAsInteger(0);
        for (const char* money : {"FkMoney", "BwbFkMoney", "PreFkMoney", "BwbPreFkMoney", "DisMoney", "BwbDisMoney"})
            field(money).SetAsFloat(0);
        // The head pointer is empty after this move, and the field helper reads through it, so set
        // every head field above this line.
        bill->SetHead(std::move(head));

        // Both rows read the original heads, not the new one, and carry the same matched amount.
        AddDetailRow(*bill, *payment, "AllFkMoney", "BWBAllFkMoney", "YwDate", amount);
        AddDetailRow(*bill, *payable, "AllYfMoney", "BwbAllYfMoney", "YwDate", amount);
        destination.Bill = std::move(bill);
        return true;
    } catch (const std::exception&) {
        destination.Bill.reset();
        return false;
    }
}

}  // namespace payables_jobs
