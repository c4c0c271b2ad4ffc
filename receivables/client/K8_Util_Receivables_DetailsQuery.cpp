/*
 * Turns the ledger conditions in Data into one SQL text. BuildSQL chooses branches by BillType and
 * joins them with union all; each branch is a select over one bill table, followed by its range,
 * audit, account and currency conditions. A union matches columns by position, so the branches
 * must keep the same columns in the same order. Receivables bills and bad-debt recoveries fill the
 * YS columns, receipts, refunds and bad-debt losses the SH columns, and the YE columns are 0 in
 * each branch. The code and name strings in Data do not enter the text.
 */
#include "K8_Util_Receivables_DetailsQuery.h"

#include "platform/data/enumlist.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqllines.h"

namespace receivables_client {

K8_RECORDS_DEFINE(TYSDetailsQuerySetData);
K8_REGISTER_CLASSES(TYSDetailsQueryAtom);

namespace {

constexpr int32_t kReceAccoType = 37;
constexpr int32_t kGatheringType = 39;
constexpr int32_t kRefundType = 41;

std::string Num(int32_t v) { return std::to_string(v); }

}  // namespace

void TYSDetailsQueryAtom::SetUIContext(platform::TK8UIContext* context) {
    // Setting the same context again, or null, keeps the range already chosen. The comparison has
    // to come before the base call, which receives the new context.
    if (context && context != GetUIContext()) {
        Data.StartYear = Data.EndYear = context->GetCurrYear();
        Data.StartPeriod = Data.EndPeriod = context->GetCurrPeriod();
    }
    TAbsFixFilterBase::SetUIContext(context);
}

std::string TYSDetailsQueryAtom::RangeCondition(const std::string& a) const {
    // Year and period become one sortable number: 2023 period 12 gives 202312, which is below
    // 202401 for 2024 period 1. Both ends of the range are included.
    const int32_t s = Data.StartYear * 100 + Data.StartPeriod;
    const int32_t e = Data.EndYear * 100 + Data.EndPeriod;
    // Opening bills are marked by IsInit=1 and ignore the period range; the range in turn leaves
    // them out with IsInit=0.
    if (!Data.IsInitBill) {
        const std::string range = "((" + a + ".AccYear*100+" + a + ".AccPeriod>=" + Num(s) + " and " + a +
                                  ".AccYear*100+" + a + ".AccPeriod<=" + Num(e) + ") and  " + a + ".IsInit=0)";
        if (Data.KHID > 0) return " where " + a + ".KhID=" + Num(Data.KHID) + " and " + range;
        return " where " + range;
    }
    if (Data.KHID > 0) return " where " + a + ".KhID=" + Num(Data.KHID) + " and " + a + ".IsInit=1";
    return " where  " + a + ".IsInit=1";
}

std::string TYSDetailsQueryAtom::BadDebtCondition(const std::string& a) const {
    const int32_t s = Data.StartYear * 100 + Data.StartPeriod;
    const int32_t e = Data.EndYear * 100 + Data.EndPeriod;
    const std::string range = a + ".AccYear*100+" + a + ".AccPeriod>=" + Num(s) + "  and " + a + ".AccYear*100+" + a +
                              ".AccPeriod<=" + Num(e) + " ";
    // This text starts with "and", unlike that of RangeCondition, because the bad-debt branch
    // already has its where clause on RecordType. It tests no IsInit; BuildSQL leaves these
    // branches out for opening bills.
    if (Data.KHID > 0) return " and " + a + ".KhID=" + Num(Data.KHID) + " and " + range;
    return " and " + range;
}

// The audit, account and currency choices of a bill branch.
std::string TYSDetailsQueryAtom::BillChoices(const std::string& a, const std::string& audited,
                                             const std::string& accountColumn) const {
    std::string sql;
    // The audit text comes from the caller because the bill tables differ in their audit flags.
    // Each piece starts with "and", so it can only follow a where clause.
    if (!Data.IncludeNotAudited) sql += "\n" + audited;
    if (Data.KMID > 0) sql += "\n and " + a + "." + accountColumn + "=" + Num(Data.KMID);
    if (Data.HBID > 0) sql += "\n and " + a + ".CurrencyID=" + Num(Data.HBID);
    return sql;
}

// The bill name stands on the line of its quotes: a line break inside the
// literal would reach the grid and the lookup of the bill type by its name.
std::string TYSDetailsQueryAtom::ReceAccoBranch() const {
    // The inner join drops a bill whose customer row does not exist, while the left joins keep
    // bills without staff, department or currency. Currency 1 shows its amount only in YSNtrl:
    // YSMoney 500 gives YSOrgn 0.00 in currency 1 but 500 in currency 2. RangeCondition comes last
    // because it opens the where clause.
    std::string sql = platform::SqlLines({"/*应收款单*/", "Select t.RwID as BillRwID,t.BillFlag as BillFlag,'" +
                                           platform::GetDefaultEnumNameByID(kReceAccoType) + "' as BillName,AccYear as YWYear,ACCPeriod as YWMonth,",
                                       " t.YWDate as YWDate,t.BillCode,b.StdName as BMName,a.StdName as ManName,",
                                       " d.StdCode as KHCode,d.StdName as KHName, t.Remark,", " c.StdName as HBName,",
                                       "( case CurrencyID when 1 then 0.00 else YSMoney end ) as YSOrgn",
                                       ",t.BWBYSMoney as YSNtrl,0.00 as SHOrgn,0.00 as SHNtrl, ", " 0.00 as YEOrgn,0.00 as YENtrl ",
                                       " From YS_ReceAcco1 t", " left outer join JC_ZY a on t.ManID=a.RwID ",
                                       " left outer join JC_BM b ", " on t.DeptID=b.RwID", " left outer join JC_HB c on t.CurrencyID=c.RwID ",
                                       " inner join JC_KH d on t.KHID=d.RwID", RangeCondition("t")});
    return sql + BillChoices("t", " and t.IsAudit=1 ", "DebitKMID");
}

std::string TYSDetailsQueryAtom::GatheringBranch() const {
    // Receipts fill the SH columns and leave YS at 0.00. Without IncludeNotAudited a receipt needs
    // both KJIsAudit and CNIsAudit, and the account condition looks at CreditKMID, not DebitKMID.
    std::string sql = platform::SqlLines({"/*收款单*/", "select t1.RwID as BillRwID,t1.BillFlag as BillFlag,'" +
                                           platform::GetDefaultEnumNameByID(kGatheringType) + "' as BillName,AccYear as YWYear,AccPeriod as YWMonth,",
                                       " t1.SKDate as YWDate,t1.BillCode,b.StdName as BMName,a.StdName as ManName,",
                                       " d.StdCode as KHCode,d.StdName as KHName,t1.Remark,",
                                       " c.StdName as HBName,0.00 as YSOrgn,0.00 as YSNtrl,",
                                       "( case CurrencyID when 1 then 0.00 else AllSKMoney end ) as SHOrgn",
                                       ",t1.BWBAllSKMoney as SHNtrl, ", " 0.00 as YEOrgn,0.00 as YENtrl ",
                                       " From ys_gatheringbill1 t1", " left outer join JC_ZY a on t1.ManID=a.RwID ",
                                       " left outer join JC_BM b on t1.DeptID=b.RwID ", " left outer join JC_HB c on t1.CurrencyID=c.RwID",
                                       " inner join JC_KH d on t1.KHID=d.RwID", RangeCondition("t1")});
    return sql + BillChoices("t1", " and t1.KJIsAudit=1 and t1.CNIsAudit=1 ", "CreditKMID");
}

std::string TYSDetailsQueryAtom::RefundBranch() const {
    // Refunds are negated in the SH columns so that they reduce the receipts when summed: TKMoney
    // 200 in currency 2 becomes -200. Three audit flags must be set here instead of two.
    std::string sql = platform::SqlLines({"/*退款单*/", " select t2.RwID as BillRwID,t2.BillFlag as BillFlag,'" +
                                           platform::GetDefaultEnumNameByID(kRefundType) + "' as BillName,AccYear as YWYear,",
                                       " AccPeriod as YWMonth,", " t2.TKDate as YWDate,t2.BillCode,b.StdName as BMName,a.StdName as ManName,",
                                       " d.StdCode as KHCode,d.StdName as KHName,t2.Remark, ",
                                       " c.StdName as HBName,0.00 as YSOrgn,0.00 as YSNtrl,",
                                       "( case CurrencyID when 1 then 0.00 else TKMoney*(-1) end ) as SHOrgn",
                                       ",t2.BWBTKMoney*(-1) as SHNtrl ", ",0.00 as YEOrgn,0.00 as YENtrl ", " from ys_tk1 t2 ",
                                       " left outer join JC_ZY a on t2.ManID=a.RwID  ", " left outer join JC_BM b on t2.DeptID=b.RwID ",
                                       " left outer join JC_HB c on t2.CurrencyID=c.RwID", " inner join JC_KH d on t2.KHID=d.RwID",
                                       RangeCondition("t2")});
    return sql + BillChoices("t2", " and t2.KJIsAudit=1 and t2.CNIsAudit=1 and t2.ZGIsAudit=1 ", "DebitKMID");
}

std::string TYSDetailsQueryAtom::BadDebtBranch(bool recovery) const {
    // Both kinds come from ys_baddebtprocess and differ by RecordType: 0 fills the SH columns from
    // the total sums, 1 the YS columns from the remaining sums. BillFlag is the constant -1 in
    // both.
    const std::string a = recovery ? "t4" : "t3";
    std::string sql;
    if (!recovery) {
        sql = platform::SqlLines({"/*坏帐发生*/", "select t3.RwID as BillRwID,-1 as ", "BillFlag,'坏账发生' as BillName,AccYear as YWYear,",
                               "AccPeriod as YWMonth,t3.BDDate as YWDate,t3.BillCode,", "b.StdName as BMName,",
                               "a.StdName as ManName,d.StdCode as KHCode,d.StdName as KHName,t3.BDReason ",
                               "as Remark,c.StdName as HBName,0 as YSOrgn,0 as YSNtrl,",
                               " (case HBID when 1 then 0 else TotalSum end ) as SHOrgn", ",t3.BWBTotalSum as SHNtrl,0 as YEOrgn,",
                               "0 as YENtrl ", "from ys_baddebtprocess t3 ", " left outer join JC_ZY a on t3.ZYID=a.RwID",
                               " left outer join JC_BM b on t3.BMID=b.RwID", " left outer join JC_HB c on t3.HBID=c.RwID",
                               " inner join JC_KH d on t3.KHID=d.RwID  ", " where RecordType=0"});
    } else {
        sql = platform::SqlLines({"/*坏帐收回*/", "select t4.RwID as BillRwID,-1 ", "as BillFlag,'坏账收回' as BillName,AccYear as YWYear,",
                               "AccPeriod as YWMonth,t4.BDDate as YWDate,t4.BillCode,", "b.StdName as BMName,",
                               "a.StdName as ManName,d.StdCode as KHCode,d.StdName as KHName,t4.BDReason ",
                               "as Remark,c.StdName as HBName,", " (case HBID when 1 then 0 else RemainSum end) as YSOrgn,",
                               "t4.BwbRemainSum as YSNtrl,0 as SHOrgn,", "0 as SHNtrl,0 as YEOrgn,0 as YENtrl ",
                               "from ys_baddebtprocess t4 ", " left outer join JC_ZY a on t4.ZYID=a.RwID",
                               " left outer join JC_BM b on t4.BMID=b.RwID", " left outer join JC_HB c on t4.HBID=c.RwID",
                               " inner join JC_KH d on t4.KHID=d.RwID  ", " where RecordType=1"});
    }
    // This table names its columns HBID and BillKMID, so BillChoices, which writes CurrencyID,
    // does not fit here.
    if (!Data.IncludeNotAudited) sql += "\n and " + a + ".IsAudit=1 ";
    if (Data.KMID > 0) sql += "\n and " + a + ".BillKMID=" + Num(Data.KMID);
    if (Data.HBID > 0) sql += "\n and " + a + ".HBID=" + Num(Data.HBID);
    sql += "\n" + BadDebtCondition(a);
    return sql;
}

std::string TYSDetailsQueryAtom::BuildSQL() {
    const int32_t t = Data.BillType;
    // A negative type means every kind, not just -1.
    const bool all = t < 0;
    // The default BillType 0 ends here too, so an unset type gives an empty text.
    if (!all && t != kReceAccoType && t != kGatheringType && t != kRefundType && t != YSDetailsBadDebtOccur &&
        t != YSDetailsBadDebtRetract)
        return {};
    if (!all && Data.IsInitBill && (t == YSDetailsBadDebtOccur || t == YSDetailsBadDebtRetract)) return {};
    std::string sql;
    auto add = [&](std::string branch) {
        // The separator goes in front of a branch only when one is already there: all kinds with
        // opening bills gives three branches and two separators. With union all, equal rows from
        // different branches are kept.
        if (!sql.empty()) sql += "\n union all \n";
        sql += branch;
    };
    if (all || t == kReceAccoType) add(ReceAccoBranch());
    if (all || t == kGatheringType) add(GatheringBranch());
    if (all || t == kRefundType) add(RefundBranch());
    if (!Data.IsInitBill) {
        if (all || t == YSDetailsBadDebtOccur) add(BadDebtBranch(false));
        if (all || t == YSDetailsBadDebtRetract) add(BadDebtBranch(true));
    }
    return sql;
}

std::string TYSDetailsQueryAtom::YearMonthToStr(int32_t year, int32_t month, TDateConverParam kind) {
    // This also keeps kDays[month - 1] inside the table.
    if (month < 1 || month > 12) month = 1;
    int32_t day = 1;
    if (kind == TDateConverParam::dcpLastDay) {
        static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // Century years are leap years only when divisible by 400: the last day of February is
        // 2000-2-29 but 1900-2-28.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        day = month == 2 && leap ? 29 : kDays[month - 1];
    }
    return Num(year) + "-" + Num(month) + "-" + Num(day);
}

}  // namespace receivables_client
