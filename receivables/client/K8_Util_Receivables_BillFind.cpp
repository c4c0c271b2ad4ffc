/*
 * Builds the select over YS_Note from the filter's data, adding a condition for each code bound or
 * note kind that is set; the joins are outer, so a note without a dictionary row for its kind or
 * state still appears.
 */
#include "K8_Util_Receivables_BillFind.h"

#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace receivables_client {

K8_RECORDS_DEFINE(TBillFindFilterData);
K8_REGISTER_CLASSES(TBillFindFilter);

std::string TBillFindFilter::BuildSQL() {
    const TBillFindFilterData& d = Data;
    std::string sql =
        "select T1.Rwid, T1.NoteCode,T2. EnumValue as NoteStyleMC,\r\n T3.EnumValue as NoteStateMC, T1.RZDate,T1.CPDate,\r\n"
        " T1.DQDate,T1.Usance,T1.NoteMoney,T1.InterestRate,T1.Payer\r\n from YS_Note T1 \r\n left outer join JC_EnumDict T2 on "
        "T1.NoteStyle = T2.EnumID\r\n left outer join JC_EnumDict T3 on T1.NoteState = T3.EnumID\r\n where 1=1 ";
    // The entry month as year * 100 + month; SQL type 1 has its own names
    // for the year and month of a date.
    const bool sqlServer = UIContext().GetSqlType() == 2;
    // Year and month as one number keep their order across a year end: 2023/11 to 2024/2 becomes
    // 202311 to 202402.
    const std::string month = sqlServer ? "(Year(T1.RZDate)*100+Month(T1.RZDate))" : "(year(T1.RZDate)*100+month(T1.RZDate))";
    sql += " and " + month + ">=" + std::to_string(d.StartYear * 100 + d.StartMonth) + " and " + month +
           "<=" + std::to_string(d.EndYear * 100 + d.EndMonth);
    // A bound of blanks only leaves that end open.
    if (!platform::Trim(d.CodeFrom).empty()) sql += " and NoteCode>=" + platform::QuotedStr(d.CodeFrom);
    if (!platform::Trim(d.CodeTo).empty()) sql += " and NoteCode<=" + platform::QuotedStr(d.CodeTo);
    if (d.NoteStyle != 0) sql += " and NoteStyle=" + std::to_string(d.NoteStyle);
    return sql;
}

}  // namespace receivables_client
