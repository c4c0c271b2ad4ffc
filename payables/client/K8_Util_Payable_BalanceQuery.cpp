/*
 * Builds the SQL of two balance tables over Yf_PayableBalance, one for suppliers by currency and
 * one for a payables account. BuildSQL writes the shared statement and calls the virtual
 * BalanceCondition for the part that differs, so the account table overrides just that. The period
 * range comes from the context through SetUIContext until the user changes it, and must be filled
 * in before BuildSQL runs.
 */
#include "K8_Util_Payable_BalanceQuery.h"

#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace payables_client {

K8_RECORDS_DEFINE(TGYSYEQueryFilterData);
K8_REGISTER_CLASSES(TGYSYEQueryFilter, TYFKmYEQueryFilter);

namespace {

std::string BalNum(int32_t v) { return std::to_string(v); }

}  // namespace

TGYSYEQueryFilter::TGYSYEQueryFilter() {
    SetCaption("供应商余额表");
    Base.Grouped = true;  // the result screen's DefineQuery clears it
}

void TGYSYEQueryFilter::SetUIContext(platform::TK8UIContext* context) {
    // The comparison is made before the base call, while the old context can still be read.
    // Setting the same context again therefore keeps the user's period range.
    if (context && context != GetUIContext()) {
        Data.StartYear = Data.EndYear = context->GetCurrYear();
        Data.StartPeriod = Data.EndPeriod = context->GetCurrPeriod();
    }
    if (context) Data.CurrencyID = -1;
    TAbsFixFilterBase::SetUIContext(context);
}

std::string TGYSYEQueryFilter::BalanceCondition() const {
    std::string p0 = "(DataType=0)";
    if (Data.CurrencyID > 0) p0 += " and CurrencyID=" + BalNum(Data.CurrencyID);
    return p0;
}

// One text for both database kinds, written with IsNull and T.Level; a
// connection of SQL type 1 gets nvl and the quoted "LEVEL" instead.
std::string TGYSYEQueryFilter::BuildSQL() {
    const platform::TK8UIContext& ctx = UIContext();
    const bool oracle = ctx.GetSqlType() == 1;
    const std::string isnull = oracle ? "nvl" : "IsNull";
    const std::string level = oracle ? "a.\"LEVEL\"" : "a.Level";
    const std::string b = BalNum(ctx.GetCurrBWBID());
    // Year and period become one sortable number: 2023 period 12 gives 202312 and 2024 period 1
    // gives 202401, so a range may cross the year end. Opening balances use the start alone,
    // closing balances the end alone, and movements the whole range.
    const int32_t s = Data.StartYear * 100 + Data.StartPeriod;
    const int32_t e = Data.EndYear * 100 + Data.EndPeriod;
    const std::string p0 = BalanceCondition();
    const std::string p1 = " and (AccYear*100+Period)=" + BalNum(s);
    const std::string p2 = " and (AccYear*100+Period)>=" + BalNum(s) + " and (AccYear*100+Period)<=" + BalNum(e);
    const std::string p3 = " and (AccYear*100+Period)= " + BalNum(e);
    std::string p4;
    if (!Data.FirstGysCode.empty()) p4 = " and a.StdCode>=" + platform::QuotedStr(Data.FirstGysCode);
    if (!Data.LastGysCode.empty()) p4 += " and a.StdCode<=" + platform::QuotedStr(Data.LastGysCode);
    // The conditions are joined by or without outer brackets, which works because (1=1) is the
    // only term before them. Another filter added there would need brackets around these three.
    const std::string p5 = Data.HideZero ? " and (ntrlbqdebit)<>0 or (ntrlbqcredit)<>0 or (ntrlbqBalance)<>0" : "";
    const std::string from = "       from  Yf_PayableBalance T1\n       Inner join JC_GYS T2 on T1.UnitID = T2.RwID \n";
    std::string sql = "Select * From (\n Select a.StdCode as GYSCode, a.StdName as GYSName,\n";
    sql += " " + isnull + "(T1.OrgnqcBalance,0) OrgnqcBalance," + isnull + "(T1.NtrlqcBalance,0) NtrlqcBalance,\n";
    sql += " " + isnull + "(T2.OrgnbqDebit,0) OrgnbqDebit," + isnull + "(T2.ntrlbqdebit,0) ntrlbqdebit,\n";
    sql += " " + isnull + "(t2.Orgnbqcredit,0) Orgnbqcredit," + isnull + "(t2.ntrlbqcredit,0) ntrlbqcredit," + isnull +
           "(T3.OrgnbqBalance,0) OrgnbqBalance," + isnull + "(T3.ntrlbqBalance,0) ntrlbqBalance\n";
    sql += " From JC_GYS a \n";
    // The case has no else, so a supplier with base currency rows alone sums to null here and the
    // outer null function makes it 0. The left joins keep suppliers without balance rows, also as
    // 0.
    sql += " Left join ( \n       select  UnitID,sum(case when CurrencyID <> " + b +
           " then OrgnQcBalance end) as OrgnqcBalance,sum(NtrlqcBalance) as NtrlqcBalance\n" + from + "       where " +
           p0 + " " + p1 + "\n       group by UnitID) T1 \n On a.RwID=T1.UnitID\n";
    sql += " Left join ( \n       select UnitID ,sum(case when CurrencyID <> " + b +
           " then OrgnbqDebit end) as OrgnbqDebit ,sum(ntrlbqdebit) as ntrlbqdebit,\n              sum(case when "
           "CurrencyID <> " + b + " then Orgnbqcredit end) as Orgnbqcredit,sum(ntrlbqcredit) as ntrlbqcredit\n" +
           from + "       where " + p0 + " " + p2 + "\n       group by UnitID) T2\n On a.RwID=T2.UnitID\n";
    sql += " Left join ( \n       select  UnitID,sum(case when CurrencyID <> " + b +
           " then OrgnbqBalance end) as OrgnbqBalance ,sum(ntrlbqBalance) as ntrlbqBalance\n" + from + "       where " +
           p0 + " " + p3 + "\n       group by UnitID)T3 \n On  a.RwID=T3.UnitID\n";
    sql += " Where " + level + " <0 " + p4 + "\n)V \nWhere (1=1)  " + p5 + "\nOrder by GYSCode";
    return sql;
}

TYFKmYEQueryFilter::TYFKmYEQueryFilter() { SetCaption("科目余额表"); }

// Replaces the inherited condition completely, so DataType and CurrencyID do not restrict this
// table. Without an account, (1=1) keeps the where clause valid.
std::string TYFKmYEQueryFilter::BalanceCondition() const {
    std::string p0 = "(1=1)";
    if (Data.KmID > 0) p0 += " and KMID=" + BalNum(Data.KmID);
    return p0;
}

}  // namespace payables_client
