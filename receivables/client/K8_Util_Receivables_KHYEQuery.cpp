/*
 * Builds the SQL of the customer balance table from the conditions held in Data. BuildSQL asks for
 * the SQL Server text and hands it to ForDialect, which rewrites it through ToOracle unless the
 * context's SQL type is 2. The text sums the bills when unaudited ones count; otherwise it reads
 * the stored balances for all currencies, for the base currency or for one foreign currency. In
 * each case derived tables are inner joined on KHCode, because opening, movement and closing
 * figures come from different periods. Set the context first and the conditions afterwards, since
 * a new context overwrites the period range.
 */
#include "K8_Util_Receivables_KHYEQuery.h"

#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace receivables_client {

K8_RECORDS_DEFINE(TKHYEQueryFilterData);
K8_REGISTER_CLASSES(TKHYEQueryFilter);

namespace {

std::string KHYENum(int32_t v) { return std::to_string(v); }

// "isnull(x,0) as x," for every field.
std::string IsNulls(std::initializer_list<const char*> fields) {
    std::string out;
    // Each field leaves a trailing comma, so the caller must put another column after the result.
    // The fields A and B give "isnull(A,0) as A,isnull(B,0) as B,".
    for (const char* f : fields) out += std::string("isnull(") + f + ",0) as " + f + ",";
    return out;
}

// The SQL Server text in the dialect of SQL type 1: nvl for isnull, the
// quoted level column, and no comment lines.
std::string ToOracle(const std::string& text) {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The line keeps its newline, so words of neighbouring lines stay apart when joined again.
        // A last line without a newline is taken to the end and moves pos to text.size(), which
        // ends the loop.
        const std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos + 1);
        pos = end == std::string::npos ? text.size() : end + 1;
        // Only a line that begins with the two dashes is dropped. The text builders must therefore
        // put an SQL comment at the very start of a line of its own.
        if (line.rfind("--", 0) == 0) continue;
        out += line;
    }
    // The replacement is given no flag to ignore case, so each spelling used in the texts is
    // listed. A new one, such as ISNULL( in capitals, would pass unchanged.
    for (const char* from : {"IsNull(", "isnull(", "IsNull (", "isnull ("}) out = platform::StringReplace(out, from, "nvl(", platform::rfReplaceAll);
    // LEVEL is a reserved word in Oracle and needs the quotes. The search is for T2.Level exactly,
    // so the customer table must keep the alias T2 in every text.
    return platform::StringReplace(out, "T2.Level", "T2.\"LEVEL\"", platform::rfReplaceAll);
}

}  // namespace

void TKHYEQueryFilter::SetUIContext(platform::TK8UIContext* context) {
    // Setting the same context again keeps a range chosen in the meantime, and a null context
    // leaves it alone too. The comparison has to come before the base call, which is handed the
    // new context.
    if (context && context != GetUIContext()) {
        Data.StartYear = Data.EndYear = context->GetCurrYear();
        Data.StartPeriod = Data.EndPeriod = context->GetCurrPeriod();
    }
    TAbsFixFilterBase::SetUIContext(context);
}

// Each bound is added only when its code is filled, so two empty codes give an empty string. With
// A01 and B99 on T2.StdCode the result is " and T2.StdCode>='A01' and T2.StdCode<='B99'". With the
// upper bound alone, and2 opens the condition, so it must hold the word "and" with its blanks.
std::string TKHYEQueryFilter::CodeRange(const std::string& column, const char* and2) const {
    std::string out;
    if (!Data.KHBeginCode.empty()) out += " and " + column + ">=" + platform::QuotedStr(Data.KHBeginCode);
    if (!Data.KHEndCode.empty()) out += and2 + column + "<=" + platform::QuotedStr(Data.KHEndCode);
    return out;
}

std::string TKHYEQueryFilter::ForDialect(std::string text) const {
    return UIContext().GetSqlType() == 2 ? text : ToOracle(text);
}

std::string TKHYEQueryFilter::BuildSQL() { return ForDialect(BuildSqlServerText()); }

// The periods come from the arguments and not from Data, but the customer code bounds are still
// taken from Data.
std::string TKHYEQueryFilter::IncludeNotAuditKHYESQL(int32_t sy, int32_t sp, int32_t ey, int32_t ep) {
    return ForDialect(NotAuditedSqlServerText(sy, sp, ey, ep));
}

std::string TKHYEQueryFilter::BuildSqlServerText() {
    const TKHYEQueryFilterData& d = Data;
    // This choice comes first: the bill-based text is returned before HBID or KMID is looked at.
    if (d.IncludeNotAudited) return NotAuditedSqlServerText(d.StartYear, d.StartPeriod, d.EndYear, d.EndPeriod);
    // Year and period become one number that sorts across years: 2023 period 12 is 202312 and 2024
    // period 1 is 202401, so a range may span a year end.
    const std::string S = KHYENum(d.StartYear * 100 + d.StartPeriod);
    const std::string E = KHYENum(d.EndYear * 100 + d.EndPeriod);
    const std::string R = CodeRange("T2.StdCode", " and ");
    // O picks the start period for the opening figures, G the whole range for the movements and Z
    // the end period for the closing and Lj figures. For periods 1 to 3 of 2024 that is 202401,
    // then 202401 to 202403, then 202403.
    const std::string O = " and (AccYear*100+Period)=" + S;
    const std::string G = " and (AccYear*100+Period)>=" + S + " and (AccYear*100+Period)<=" + E;
    const std::string Z = " and (AccYear*100+Period)= " + E;

    if (d.HBID < 0) {
        // The conditions stand in the on clause of a right join, so each customer with Level<0
        // stays in the result even without a balance row. All six derived tables thus hold the
        // same customers, and the inner joins between them lose none. Moving a condition into the
        // where clause would drop customers without movements.
        auto table = [](const char* alias, const char* currency, const std::string& cond, const char* sums) {
            return std::string("(select UnitID ,StdCode as KHCode,StdName as KHName,") + sums +
                   " from YS_ReceivablesBalance T1 \n right join JC_KH T2 on T1.UnitID=T2.Rwid  and " + currency + cond +
                   "\n where T2.Level<0 group by UnitID,StdCode,StdName) " + alias;
        };
        // Sums over no rows are null, so each column is wrapped in isnull, and so are both parts
        // of the HJ totals, because null plus a number is null. A total adds the foreign currency
        // part (OrgnNtrl...) to the base currency part (Ntrl...): 700 and 300 give 1000.
        std::string sql =
            "select IsNull(OrgnNCBalance,0) as OrgnNCBalance," +
            IsNulls({"OrgnQCBalance", "OrgnBqDebit", "OrgnBqCredit", "OrgnBqBalance", "OrgnLjDebit", "OrgnLjCredit",
                     "NtrlNCBalance", "NtrlQCBalance", "NtrlBqDebit", "NtrlBqCredit", "NtrlBqBalance", "NtrlLjDebit",
                     "NtrlLjCredit", "OrgnNtrlNCBalance", "OrgnNtrlQCBalance", "OrgnNtrlBqBalance", "OrgnNtrlLjDebit",
                     "OrgnNtrlLjCredit", "OrgnNtrlBqDebit", "OrgnNtrlBqCredit"}) +
            "\n (isnull(OrgnNtrlQCBalance,0) + isnull(NtrlQCBalance,0)) as OrgQCHJ,"
            "\n (isnull(OrgnNtrlBqDebit,0) + isnull(NtrlBqDebit,0))as OrgBqDebitHJ,"
            "\n (isnull(OrgnNtrlBqCredit,0)+isnull(NtrlBqCredit,0)) as OrgBqCreditHJ,"
            "\n (isnull(OrgnNtrlBqBalance,0)+isnull(NtrlBqBalance,0)) as OrgnNtrlBqBalanceHJ,"
            "\n AA.KHCode,AA.KHName \n from \n";
        // AA, BB and CC cover CurrencyID<>1 and rename the Ntrl sums to OrgnNtrl. DD, EE and FF
        // cover CurrencyID=1 and keep the Ntrl names, so the two sets don't clash in the outer
        // select.
        sql += table("AA", "CurrencyID<>1", R + O,
                     "sum(OrgnNCBalance) as OrgnNCBalance,sum(OrgnQCBalance) as OrgnQCBalance,"
                     "sum(NtrlNCBalance) as OrgnNtrlNCBalance,sum(NtrlQCBalance) as OrgnNtrlQCBalance");
        sql += "\n Inner join \n" +
               table("BB", "CurrencyID<>1", R + Z,
                     "sum(OrgnBqBalance) as OrgnBqBalance,sum(OrgnLjDebit) as OrgnLjDebit,sum(OrgnLjCredit) as OrgnLjCredit,"
                     "sum(NtrlBqBalance) as  OrgnNtrlBqBalance,sum(NtrlLjDebit) as OrgnNtrlLjDebit,"
                     "sum(NtrlLjCredit) as OrgnNtrlLjCredit") +
               " on AA.KHCode=BB.KHCode";
        sql += "\n Inner join \n" +
               table("CC", "CurrencyID<>1", R + G,
                     "sum(OrgnBqDebit) as OrgnBqDebit,sum(OrgnBqCredit) as OrgnBqCredit,"
                     "sum(NtrlBqDebit) as OrgnNtrlBqDebit,sum(NtrlBqCredit) as OrgnNtrlBqCredit") +
               " on AA.KHCode=CC.KHCode";
        sql += "\n Inner join \n" +
               table("DD", "CurrencyID=1", R + O, "sum(NtrlNCBalance) as NtrlNCBalance,sum(NtrlQCBalance) as NtrlQCBalance") +
               " on AA.KHCode=DD.KHCode";
        sql += "\n Inner join \n" +
               table("EE", "CurrencyID=1", R + Z,
                     "sum(NtrlBqBalance) as NtrlBqBalance,sum(NtrlLjDebit) as NtrlLjDebit,sum(NtrlLjCredit) as NtrlLjCredit") +
               " on AA.KHCode=EE.KHCode";
        sql += "\n Inner join \n" +
               table("FF", "CurrencyID=1", R + G, "sum(NtrlBqDebit) as NtrlBqDebit,sum(NtrlBqCredit) as NtrlBqCredit") +
               " on AA.KHCode=FF.KHCode";
        // R in the on clauses only blanks the sums of customers outside the code range; this outer
        // condition is what removes their rows. The 1=1 lets CodeRange start with "and" or add
        // nothing.
        sql += "\n where 1=1 " + CodeRange("AA.KHCode", " and  ") + " order by AA.KHcode";
        return sql;
    }

    // With an account chosen, KMID joins both the select list and the group by of the derived
    // tables, which SQL requires to agree.
    const std::string X = d.KMID > 0 ? ",KMID" : "";
    std::string D = d.HBID == 1 ? "" : " and CurrencyID=" + KHYENum(d.HBID);
    // Without an account D already holds the range G. Adding O or Z still picks a single period,
    // since the start and the end both lie inside a range given in order.
    D += d.KMID > 0 ? " and KMID=" + KHYENum(d.KMID) + R : R + G;
    // The base currency needs only the Ntrl sums. A foreign currency takes the Orgn sums as well
    // and renames its Ntrl sums to OrgnNtrl, which the outer select has to undo.
    const char* const sumsO = d.HBID == 1
                                  ? "sum(NtrlNCBalance) as NtrlNCBalance,sum(NtrlQCBalance) as NtrlQCBalance"
                                  : "sum(OrgnNCBalance) as OrgnNCBalance,sum(OrgnQCBalance) as OrgnQCBalance,"
                                    "sum(NtrlNCBalance) as OrgnNtrlNCBalance,sum(NtrlQCBalance) as OrgnNtrlQCBalance";
    const char* const sumsZ =
        d.HBID == 1 ? "sum(NtrlBqBalance) as NtrlBqBalance,sum(NtrlLjDebit) as NtrlLjDebit,sum(NtrlLjCredit) as NtrlLjCredit"
                    : "sum(OrgnBqBalance) as OrgnBqBalance,sum(OrgnLjDebit) as OrgnLjDebit,sum(OrgnLjCredit) as OrgnLjCredit,"
                      "sum(NtrlBqBalance) as  OrgnNtrlBqBalance,sum(NtrlLjDebit) as OrgnNtrlLjDebit,"
                      "sum(NtrlLjCredit) as OrgnNtrlLjCredit";
    const char* const sumsG = d.HBID == 1 ? "sum(NtrlBqDebit) as NtrlBqDebit,sum(NtrlBqCredit) as NtrlBqCredit"
                                          : "sum(OrgnBqDebit) as OrgnBqDebit,sum(OrgnBqCredit) as OrgnBqCredit,"
                                            "sum(NtrlBqDebit) as OrgnNtrlBqDebit,sum(NtrlBqCredit) as OrgnNtrlBqCredit";
    std::string sql;
    if (d.HBID == 1) {
        // Here the conditions stand in the where clause, so a customer without a matching balance
        // row is left out, unlike in the text for all currencies.
        auto table = [&](const char* alias, const std::string& cond, const char* sums) {
            return std::string("(select UnitID, T2.StdCode as KHCode, T2.StdName as KHName, T3.StdName as HBName, ") + sums +
                   ", CurrencyID" + X + " from " + " YS_ReceivablesBalance T1 left join JC_KH T2 on T1.UnitID=T2.Rwid left join" +
                   " JC_HB T3 on T1.CurrencyID=T3.Rwid  where CurrencyID=1 " + cond + " and T2.Level<0 group by UnitID, " +
                   " T2.StdCode,T2.StdName,T3.StdName, CurrencyID" + X + ") " + alias;
        };
        sql = "select " +
              IsNulls({"NtrlNCBalance", "NtrlQCBalance", "NtrlBqDebit", "NtrlBqCredit", "NtrlBqBalance", "NtrlLjDebit",
                       "NtrlLjCredit"}) +
              " AA.KHCode,AA.KHName,AA.HBName \n from \n" + table("AA", D + O, sumsO) + "\n inner join \n" +
              table("BB", D + Z, sumsZ) + " on  AA.KHCode=BB.KHCode \n inner join \n" + table("CC", D + G, sumsG) +
              " on  AA.KHCode=CC.KHCode";
        return sql;
    }
    auto table = [&](const char* alias, const std::string& cond, const char* sums) {
        return std::string("(select UnitID ,T2.StdCode as KHCode,T2.StdName as KHName,") + " T3.StdName as HBName, CurrencyID " +
               X + "," + sums + " from YS_ReceivablesBalance T1 right join JC_KH T2 " +
               " on T1.UnitID=T2.Rwid  left join JC_HB T3 on T1.CurrencyID=T3.Rwid " + " where  1=1  " + cond +
               "  and T2.Level<0 " + " group by  UnitID,T2.StdCode," + " T2.StdName,T3.StdName, CurrencyID " + X + ") " + alias;
    };
    // The OrgnNtrl names are turned back into Ntrl names, so a reader of the result finds those
    // columns under the same names for the base currency and for a foreign one.
    sql = "select IsNull(OrgnNCBalance,0) as OrgnNCBalance," +
          IsNulls({"OrgnQCBalance", "OrgnBqDebit", "OrgnBqCredit", "OrgnBqBalance", "OrgnLjDebit", "OrgnLjCredit"}) +
          "\n isnull(OrgnNtrlNCBalance,0) as NtrlNCBalance,"
          "\n isnull(OrgnNtrlQCBalance,0) as NtrlQCBalance,"
          "\n isnull(OrgnNtrlBqBalance,0) as NtrlBqBalance,"
          "\n isnull(OrgnNtrlLjDebit,0) as NtrlLjDebit,"
          "\n isnull(OrgnNtrlLjCredit,0) as NtrlLjCredit,"
          "\n isnull(OrgnNtrlBqDebit,0) as NtrlBqDebit,"
          "\n isnull(OrgnNtrlBqCredit,0) as NtrlBqCredit,"
          "\n AA.KHCode,AA.KHName,AA.HBName \n from \n" +
          table("AA", D + O, sumsO) + "\n inner join \n" + table("BB", D + Z, sumsZ) +
          " on  AA.KHCode=BB.KHCode \n inner join \n" + table("CC", D + G, sumsG) + " on  AA.KHCode=CC.KHCode";
    return sql;
}

// Takes only the opening and Lj figures of the start period from the balance table and sums the
// movements from the bills. No condition tests whether a bill is audited, so both kinds count.
std::string TKHYEQueryFilter::NotAuditedSqlServerText(int32_t sy, int32_t sp, int32_t ey, int32_t ep) {
    const std::string S = KHYENum(sy * 100 + sp);
    const std::string E = KHYENum(ey * 100 + ep);
    const std::string O1 = "(AccYear*100+Period)=" + S;
    const std::string G1 = " (AccYear*100+AccPeriod)>=" + S + " and (AccYear*100+AccPeriod)<=" + E;
    // A derived table over one source, every detail customer kept.
    auto table = [](const char* comment, const char* alias, const std::string& select, const char* source,
                    const char* key, const char* currency, const std::string& cond) {
        // The select argument must end with a comma, because the key column follows it directly.
        // The key is a parameter because the balance table links customers by UnitID and the bill
        // tables by KHID. The comment text ends with a newline; without it the SQL after it would
        // be commented out.
        return std::string("--") + comment + "\n(select " + select + key + " as UnitID,T2.StdCode as KHCode,T2.StdName as KHName" +
               " from " + source + " T1 right join JC_KH T2 on T1." + key + "=T2.Rwid and " + currency + cond +
               "\n where T2.Level<0 group by " + key + ",T2.StdCode,T2.StdName) " + alias;
    };
    // Bills hold their period in AccPeriod, the balance table in Period, hence separate
    // conditions. IsInit=0 leaves the initial bills out of the movements.
    const std::string bills = " and  (" + G1 + "  and IsInit=0) ";
    // The closing balance is worked out as QC+YS-SK+TK: an opening 100 with YS 50, SK 30 and TK 10
    // gives 130, with 60 as debit and 30 as credit. The columns need no isnull here because the
    // derived tables already turn empty sums into 0.
    std::string sql =
        "select OrgnNCBalance,OrgnQCBalance,(OrgnYS+OrgnTK) as OrgnBqDebit,OrgnSK as OrgnBqCredit,"
        "(OrgnQCBalance+OrgnYS-OrgnSK+OrgnTK) as OrgnBqBalance,(OrgnLjDebit+OrgnYS+OrgnTK) as OrgnLjDebit,"
        "(OrgnLjCredit+OrgnSK) as OrgnLjCredit,"
        "\n NtrlNCBalance,NtrlQCBalance,(NtrlYS+NtrlTK) as NtrlBqDebit,NtrlSK as NtrlBqCredit,"
        "(NtrlQCBalance+NtrlYS-NtrlSK+NtrlTK) as NtrlBqBalance,(NtrlLjDebit+NtrlYS+NtrlTK) as NtrlLjDebit,"
        "(NtrlLjCredit+NtrlSK) as NtrlLjCredit,"
        "\n OrgnNtrlNCBalance,OrgnNtrlQCBalance,(OrgnNtrlQCBalance+OrgnNtrlYS-OrgnNtrlSK+OrgnNtrlTK) as OrgnNtrlBqBalance,"
        "(OrgnNtrlLjDebit+OrgnNtrlYS+OrgnNtrlTK) as OrgnNtrlLjDebit,(OrgnNtrlLjCredit+OrgnNtrlSK) as OrgnNtrlLjCredit,"
        "(OrgnNtrlYS+OrgnNtrlTK) as OrgnNtrlBqDebit,OrgnNtrlSK as OrgnNtrlBqCredit,"
        "\n (OrgnNtrlQCBalance+NtrlQCBalance) as OrgQCHJ,(OrgnNtrlYS+OrgnNtrlTK+NtrlYS+NtrlTK) as OrgBqDebitHJ,"
        "(OrgnNtrlSK+NtrlSK) as OrgBqCreditHJ,"
        "\n (OrgnNtrlQCBalance+OrgnNtrlYS-OrgnNtrlSK+OrgnNtrlTK+NtrlQCBalance+NtrlYS-NtrlSK+NtrlTK) as OrgnNtrlBqBalanceHJ,"
        "\n AA.KHCode,AA.KHName \n from \n";
    sql += table("外币余额", "AA",
                 "isnull(sum(OrgnNCBalance),0) as OrgnNCBalance,isnull(sum(OrgnQCBalance),0) as OrgnQCBalance,"
                 "isnull(sum(NtrlNCBalance),0) as OrgnNtrlNCBalance,isnull(sum(NtrlQCBalance),0) as OrgnNtrlQCBalance,"
                 "isnull(sum(OrgnBqBalance),0) as OrgnBqBalance,isnull(sum(OrgnLjDebit),0) as OrgnLjDebit,"
                 "isnull(sum(OrgnLjCredit),0) as OrgnLjCredit,isnull(sum(NtrlLjDebit),0) as OrgnNtrlLjDebit,"
                 "isnull(sum(NtrlLjCredit),0) as OrgnNtrlLjCredit,",
                 "YS_ReceivablesBalance", "UnitID", "CurrencyID<>1", " and  " + O1 + " ");
    // One derived table joined to AA. Balance chooses between the start period condition of the
    // balance table and the range condition of the bills.
    struct Join {
        const char* Comment;
        const char* Alias;
        const char* Select;
        const char* Source;
        const char* Key;
        const char* Currency;
        bool Balance;
    };
    const Join joins[] = {
        {"外币应收", "BB", "isnull(Sum(YSMoney),0) as OrgnYS,isnull(Sum(BWBYsMoney),0) as OrgnNtrlYS,", "YS_ReceAcco1", "KHID",
         "CurrencyID<>1", false},
        {"外币收款", "CC", "isnull(Sum(ALLSKMoney),0) as OrgnSK,isnull(Sum(BWBALLSKMoney),0) as OrgnNtrlSK,",
         "YS_GatheringBill1", "KHID", "CurrencyID<>1", false},
        {"外币退款", "DD", "isnull(sum(TKMoney), 0) as OrgnTK,isnull(sum(BWBTKMoney),0) as OrgnNtrlTK,", "YS_TK1", "KHID",
         "CurrencyID<>1", false},
        {"本位币余额", "EE",
         "isnull(sum(NtrlNCBalance),0) as NtrlNCBalance,isnull(sum(NtrlQCBalance),0) as NtrlQCBalance,"
         "isnull(sum(NtrlBqBalance),0) as NtrlBqBalance,isnull(sum(NtrlLjDebit),0) as NtrlLjDebit,"
         "isnull(sum(NtrlLjCredit),0) as NtrlLjCredit,",
         "YS_ReceivablesBalance", "UnitID", "CurrencyID=1", true},
        {"本位币应收", "FF", "isnull(Sum(YSMoney),0) as NtrlYS,", "YS_ReceAcco1", "KHID", "CurrencyID=1", false},
        {"本位币收款", "GG", "isnull(Sum(ALLSKMoney),0) as NtrlSK,", "YS_GatheringBill1", "KHID", "CurrencyID=1", false},
        {"本位币退款", "HH", "isnull(sum(TKMoney), 0) as NtrlTK,", "YS_TK1", "KHID", "CurrencyID=1", false},
    };
    // Each table is joined to AA by customer code. The aliases must stay unique and the column
    // names distinct, as the outer select names the columns without an alias.
    for (const Join& j : joins)
        sql += "\n inner join \n" +
               table(j.Comment, j.Alias, j.Select, j.Source, j.Key, j.Currency, j.Balance ? " and  " + O1 + " " : bills) +
               " on AA.KHCode=" + j.Alias + ".KHCode";
    sql += "\n where 1=1 " + CodeRange("AA.KHCode", " and  ") + " order by AA.KHcode";
    return sql;
}

}  // namespace receivables_client
