/*
 * Builds the SQL text of the supplier ledger and of its account variant. Data holds the
 * conditions; SetUIContext fills in the defaults, and each BuildSQL hands over to BuildLedgerSQL,
 * which turns Data into numbered text parts. LedgerText then places those parts in one fixed query
 * that joins bills, payments and opening balances. Call SetUIContext before BuildSQL, since the
 * base currency, and for the supplier ledger the start of use, come from the context.
 */
#include "K8_Util_Payable_DetailsQuery.h"

#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payables_tables.h"
#include "platform/sql/sqllines.h"

namespace payables_client {

K8_REGISTER_CLASSES(TYFDetailsQueryAtom, TYFKMDetailsFilter);

namespace {

std::string Num(int32_t v) { return std::to_string(v); }

// The ledger text; %0 the base currency, %1..%7 the parts. The bills carry
// the sort key 1 and the opening row 0, so that every supplier's group
// starts with its opening row whatever place a database gives empty dates.
// Within a date the payables bills (kind 1) come before the payments (kind
// 2) that pay them, each kind in the order its bills were made, so that the
// running balance never dips below what is owed.
std::string LedgerText(bool accountLedger, int32_t bwb, const std::string (&p)[8]) {
    const std::string b = Num(bwb);
    const std::string where1 = accountLedger ? "  where (1=1) " : "  where 1=1 ";
    const std::string outer = accountLedger ? "Where t1.IsInit<>2 and T1.IsInit=0  " : "Where t1.IsInit<>2 ";
    return platform::SqlLines({
        " Select * From (",
        " Select t1.RwID as BillRwID,t1.BillFlag as BillFlag,e.EnumValue as BillName,AccYear as BillYear,",
        "       AccPeriod as BillMonth,t1.BillDate,t1.BillCode,b.StdName as BMName,a.StdName as ManName,",
        "       d.StdCode as GYSCode,d.StdName as GYSName,t1.Remark,c.StdName as HBName,",
        "        YFOrgn,YFNtrl,SHOrgn,SHNtrl,YEOrgn,YENtrl,1 as SortKey,t1.BillKind",
        " From (",
        "   Select RwID,BillFlag,AccYear,AccPeriod,BillDate,BillCode,Remark,CreditKMID as KMID,ManID,DeptID,CurrencyID,"
        "BillType,GYSID,IsInit,ZtYear,",
        "         (case when CurrencyID=" + b + " then 0.00 else AllYFMoney end) YFOrgn,",
        "         BWBAllYFMoney as YFNtrl,0.00 as SHOrgn,0.00 as SHNtrl,0.00 as YEOrgn,0.00 as YENtrl,1 as BillKind",
        "    from YF_yfk1",
        where1 + p[1],
        "  union all",
        "  select RwID,BillFlag,AccYear,AccPeriod,BillDate,BillCode,Remark,DebitKMID as KMID,ManID,DeptID,CurrencyID,"
        "BillType,GYSID,IsInit,ZtYear,",
        "         0.00 as YFOrgn,0.00 as YFNtrl,(case when CurrencyID=" + b + " then 0.00 else AllFKMoney end) as SHOrgn,",
        "         BWBAllFKMoney as SHNtrl ,0.00 as YEOrgn,0.00 as YENtrl,2 as BillKind",
        "   from YF_fk1",
        where1 + p[2],
        ") t1",
        "Left outer join JC_ZY a on t1.ManID=a.RwID",
        "Left outer join JC_BM b on t1.DeptID=b.RwID",
        "Left outer join JC_HB c on t1.CurrencyID=c.RwID",
        "Left outer join JC_EnumDict e on t1.BillType=e.EnumID",
        "Inner join JC_GYS d on t1.GYSID=d.RwID " + p[3],
        "Inner join JC_KM KM on KM.RwID = t1.KMID " + p[4],
        outer + p[5],
        "Union ",
        "Select 0,0,'',null,null,null,'期初余额','','',Gys.StdCode,Gys.StdName,'','',0,0,0,0,",
        "       Sum(case when YFYE.CurrencyID=" + b +
            " then 0 else YFYE.OrgnQcBalance end) as QCYE1,Sum(YFYE.NtrlQcBalance) as QcYE2,0,0",
        " From JC_GYS Gys",
        " Left join Yf_PayableBalance YFYE on Gys.Rwid = YFYE.UnitID " + p[6] + " ",
        " Where (1=1) " + p[7] + " ",
        " Group by Gys.StdCode,Gys.StdName",
        ") V",
        "Order By GYSCode,SortKey,BillYear,BillMonth,BillDate,BillKind,BillRwID",
    });
}

}  // namespace

TYFDetailsQueryAtom::TYFDetailsQueryAtom() {
    // BuildLedgerSQL tests these IDs with > 0, so -1 and 0 both mean no restriction.
    Data.GysID = Data.CurrencyID = Data.KmID = -1;
    SetCaption("供应商明细账");
}

void TYFDetailsQueryAtom::SetUIContext(platform::TK8UIContext* context) {
    // The range is reset only for a different context, so setting the same one again keeps a range
    // the user has chosen. The comparison has to come before the base call, which receives the new
    // context.
    if (context && context != GetUIContext()) {
        Data.YearFrom = Data.YearTo = context->GetCurrYear();
        Data.PeriodFrom = Data.PeriodTo = context->GetCurrPeriod();
    }
    if (context) Data.CurrencyID = -1;
    TAbsFixFilterBase::SetUIContext(context);
}

std::string TYFDetailsQueryAtom::BuildSQL() {
    // The start of use is the payables module's.
    platform::TK8UIContext& module = UIContext().GetSvcContext(platform::payables_tables::PayablesServiceID);
    // Year and period are packed into one number so that they compare in time order: a start of
    // use in period 4 of 2023 is 202304, and a range from period 1 of 2023 (202301) is moved up to
    // it. The end of the range is left alone.
    const int32_t start = module.GetStartYear() * 100 + module.GetStartPeriod();
    if (Data.YearFrom * 100 + Data.PeriodFrom < start) {
        Data.YearFrom = module.GetStartYear();
        Data.PeriodFrom = module.GetStartPeriod();
    }
    return BuildLedgerSQL(false);
}

// Fills the parts for LedgerText. The account ledger differs in three places: it never adds
// opening bills of later years, it can narrow the opening row by KmID, and it uses LedgerText's
// stricter outer condition.
std::string TYFDetailsQueryAtom::BuildLedgerSQL(bool accountLedger) {
    platform::TK8UIContext& ctx = UIContext();
    const TYFDetailsQuerySetData& d = Data;
    const int32_t s = d.YearFrom * 100 + d.PeriodFrom;
    const int32_t e = d.YearTo * 100 + d.PeriodTo;
    std::string p[8];
    // Payables bills have one audit flag, payments have two, and both of those must be set.
    if (!d.IncludeUnaudited) {
        p[1] = " and IsAudit=1 ";
        p[2] = " and KJIsAudit=1 and CNIsAudit=1 ";
    }
    // The supplier is matched by GysCode alone; GysID is not read here, so a caller has to fill in
    // the code.
    const std::string supplier = platform::QuotedStr(d.GysCode);
    p[3] = " and d.StdCode =" + supplier;
    if (!d.KmCodeFrom.empty()) p[4] = " and KM.StdCode >=" + platform::QuotedStr(d.KmCodeFrom);
    // Appends, because the lower bound may already be in this part.
    if (!d.KmCodeTo.empty()) p[4] += " and KM.StdCode <=" + platform::QuotedStr(d.KmCodeTo);
    const std::string range = " t1.AccYear*100+t1.AccPeriod>=" + Num(s) + " and t1.AccYear*100+t1.AccPeriod<=" + Num(e) + " ";
    // A range inside one year takes only rows with IsInit=0. A range across years also takes
    // opening bills of the years after the first: from 2022 to 2024 it adds those with ZtYear 2023
    // and 2024. The first year's are left out because the opening row covers that year. The outer
    // parentheses keep the "or" from escaping the conditions joined with "and".
    if (accountLedger || d.YearFrom == d.YearTo)
        p[5] = " and (" + range + " and (IsInit=0))";
    else
        p[5] = " and (" + range + " or (IsInit=1 and t1.ZtYear>" + Num(d.YearFrom) + " and t1.ZtYear<=" + Num(d.YearTo) +
               "))";
    if (d.CurrencyID > 0) p[5] += " and t1.CurrencyID=" + Num(d.CurrencyID);
    p[6] = " and Gys.StdCode=" + supplier;
    // The opening balance is read at the first period of the range, so it follows any move that
    // BuildSQL made to YearFrom and PeriodFrom.
    p[7] = " and Gys.StdCode=" + supplier + " and YFYE.AccYear=" + Num(d.YearFrom) + " and YFYE.Period=" + Num(d.PeriodFrom);
    if (d.CurrencyID > 0) p[7] += " and YFYE.CurrencyID =" + Num(d.CurrencyID);
    // Bills are narrowed by the account codes but the opening row by KmID, so the ID and the codes
    // must name the same account for the two to agree.
    if (accountLedger && d.KmID > 0) p[7] += " and YFYE.KMID =" + Num(d.KmID);
    return LedgerText(accountLedger, ctx.GetCurrBWBID(), p);
}

std::string TYFDetailsQueryAtom::YearMonthToStr(int32_t year, int32_t month, bool lastDay) {
    static constexpr int32_t NormalYearMonthDaySetArr[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static constexpr int32_t LeapYearMonthDaySetArr[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table access below, which uses month - 1 as its index.
    if (month < 1 || month > 12) month = 1;
    // Century years are leap years only when divisible by 400: 2000 is, 1900 is not. For 2024,
    // month 2 and lastDay the result is "2024-2-29".
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int32_t day = lastDay ? (leap ? LeapYearMonthDaySetArr : NormalYearMonthDaySetArr)[month - 1] : 1;
    return Num(year) + "-" + Num(month) + "-" + Num(day);
}

TYFKMDetailsFilter::TYFKMDetailsFilter() { SetCaption("科目明细账"); }

// Goes straight to the shared builder, so YearFrom and PeriodFrom are used as they were set.
std::string TYFKMDetailsFilter::BuildSQL() { return BuildLedgerSQL(true); }

}  // namespace payables_client
