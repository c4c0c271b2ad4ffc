/*
 * Builds the query for payables bills and the amounts due on them. One subquery of open bills is
 * used three times: as the full list, and joined to itself by RwID for the amount due by the
 * cut-off date and the amount falling due in the period. SetUIContext supplies the period, year
 * and dates that BuildSQL writes into the text.
 */
#include "K8_Util_Payable_DueQuery.h"

#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqlcompat.h"

namespace payables_client {

K8_RECORDS_DEFINE(TPybPayableCollectionFilterData);
K8_REGISTER_CLASSES(TPybPayableCollectionFilter);

void TPybPayableCollectionFilter::SetUIContext(platform::TK8UIContext* context) {
    if (context) {
        Data.Period = context->GetCurrPeriod();
        Data.Year = context->GetCurrYear();
        // A cut-off date already set is kept together with its begin date, while period and year
        // still follow the context.
        if (Data.UptoDate <= 0) {
            const auto [first, last] = context->DateRangeOfPeriod(Data.Year, Data.Period);
            Data.UptoDate = last;
            Data.BqBeginDate = first;
        }
    }
    TAbsFixFilterBase::SetUIContext(context);
}

std::string TPybPayableCollectionFilter::ClosingCondition() const {
    std::string where;
    if (!Data.ShowZeroDue) where = "Where V1.YfMoney<>0";
    // Replaces the first condition rather than joining it. Nothing is lost, because a bill that
    // meets the period test also meets the wider due test. A bill without a match has a null
    // amount, which <>0 rejects as well.
    if (!Data.ShowZeroBqDue) where = "Where V2.BqYfMoney<>0";
    return where;
}

// Each fragment with a leading blank, so that they join into valid SQL.
std::string TPybPayableCollectionFilter::ExtraCondition() const {
    std::string extra;
    if (Data.KmID > 0) extra += " And a.CreditKmId=" + std::to_string(Data.KmID);
    if (!Data.GysFromCode.empty()) extra += " And b.StdCode>=" + platform::QuotedStr(Data.GysFromCode);
    if (!Data.GysToCode.empty()) extra += " And b.StdCode<=" + platform::QuotedStr(Data.GysToCode);
    // Only the outer blanks go; BuildSQL puts its own blank before this text.
    return platform::Trim(extra);
}

std::string TPybPayableCollectionFilter::BuildSQL() {
    const int sqlType = UIContext().GetSqlType();
    const bool oracle = sqlType == 1;
    const std::string nvl = oracle ? "nvl" : "IsNull";
    const std::string period = oracle ? std::to_string(Data.Period) : "@AccPeriod";
    const std::string year = oracle ? std::to_string(Data.Year) : "@ZtYear";
    const std::string upto = oracle ? platform::DateTimeToSqlStr(sqlType, Data.UptoDate) : "@UptoDate";
    const std::string begin = oracle ? platform::DateTimeToSqlStr(sqlType, Data.BqBeginDate) : "@BqBeginDate";
    const std::string bills =
        "(select a.RwID,a.BillFlag,a.BillCode,a.BillDate,a.YwDate,a.GysID,a.ZtYear,a.AccYear,a.AccPeriod,b.StdCode,"
        "b.StdName,b.ZQUnit,b.ZQTime,a.AllYfMoney,a.YfYe,a.AllYfMoney-a.YfYe as HaveYfMoney\n"
        "   from YF_Yfk1 a inner join JC_GYS b on a.GysID=b.RwID\n"
        "   where a.IsAudit=1 and a.ZtYear=" + year + " and a.YfYe<>0 " + ExtraCondition() + ")";
    const std::string dueDate = "V0.YwDate+" + nvl + "(V0.ZQTime,0)";
    // Months from the bill's period to the current one when the bill is from an earlier year. A
    // bill of period 11 in 2023, seen from period 3 of 2024, gives 0*12+1+3 = 4, so a term of 4
    // months falls due now and a term of 3 was due before.
    const std::string otherYear = "(" + year + "-V0.AccYear-1)*12+(12-V0.AccPeriod)+" + period;
    // Due up to the cut-off: day terms compare dates, month terms compare periods. Within one
    // year, a bill of period 2 with a term of 1 is due from period 3 on.
    const std::string due =
        "((V0.ZQUnit=0 and " + dueDate + "<=" + upto + ")\n"
        "    or (V0.ZQUnit=1 and ((V0.ZtYear=V0.AccYear and V0.ZQTime+V0.AccPeriod<=" + period +
        ") or (V0.ZtYear<>V0.AccYear and " + otherYear + ">=V0.ZQTime)))\n"
        "    or (V0.ZQUnit is null))";
    // The same tests narrowed to the period: day terms get a lower bound and month terms need
    // equality. Keep both texts in step, since ClosingCondition relies on this set lying inside
    // the due set.
    const std::string bqDue =
        "((V0.ZQUnit=0 and " + dueDate + ">=" + begin + " and " + dueDate + "<=" + upto + ")\n"
        "    or (V0.ZQUnit=1 and ((V0.ZtYear=V0.AccYear and V0.ZQTime+V0.AccPeriod=" + period +
        ") or (V0.ZtYear<>V0.AccYear and " + otherYear + "=V0.ZQTime)))\n"
        "    or (V0.ZQUnit is null))";
    std::string sql;
    // The variables must be declared ahead of the select that uses them, in the same batch.
    if (!oracle) {
        sql = "declare @AccPeriod int,@ZtYear int,@UptoDate datetime,@BqBeginDate datetime\n"
              "select @AccPeriod=" + std::to_string(Data.Period) + ",@ZtYear=" + std::to_string(Data.Year) +
              ",@UptoDate=" + platform::DateTimeToSqlStr(sqlType, Data.UptoDate) +
              ",@BqBeginDate=" + platform::DateTimeToSqlStr(sqlType, Data.BqBeginDate) + "\n";
    }
    sql += "select V.RwID as RwID,V.BillFlag as BillTag,V.BillCode,V.BillDate,V.YwDate,V.StdCode,V.StdName as SYSName,"
           "V.AllYfMoney,V.HaveYfMoney,V.YfYe," + nvl + "(V1.YfMoney,0) as YfMoney," + nvl +
           "(V2.BqYfMoney,0) as BqYfMoney\n"
           " from " + bills + " V\n"
           " left join (select V0.RwID,V0.YfYe as YfMoney from " + bills + " V0\n"
           "  where " + due + ") V1 on V.RwID=V1.RwID\n"
           " left join (select V0.RwID,V0.YfYe as BqYfMoney from " + bills + " V0\n"
           "  where " + bqDue + ") V2 on V.RwID=V2.RwID\n";
    const std::string closing = ClosingCondition();
    if (!closing.empty()) sql += closing + "\n";
    sql += "Order By V.StdCode,V.YwDate,V.BillCode";
    return sql;
}

}  // namespace payables_client
