/*
 * Writes the text of the Oracle statements behind four plan reports; what varies comes from the
 * object's Data record and OrgID(). The plan reports share one shape: an inner query brings
 * amounts to a grain where nothing counts twice, and an outer query adds them up and lets rollup
 * append the total rows. The balance report needs a single level only. Fragments are glued
 * together by table alias (a, b, c, d, org, km, xm), so an alias renamed in a join must be renamed
 * in the conditions and sums that use it.
 */
#include "K8_Util_YKJHFilter.h"

#include "platform/core/text.h"

namespace treasury_client {

namespace {

std::string Num(int32_t v) { return std::to_string(v); }
// Writes the year as a string literal, 2024 becoming '2024', whereas Num leaves row ids unquoted.
std::string Year(int32_t v) { return "'" + std::to_string(v) + "'"; }

// The plan lines with their header, indicator, unit and the indicator amount
// of the line's unit, year, indicator, fund nature and payment method. The
// indicator amounts are summed per that key first, so each line meets at
// most one amount.
std::string PlanJoin() {
    // The left joins keep a plan line that has no indicator amount; its ZFJE is then null and nvl
    // counts it as 0. Without the grouping inside d, a line meeting two amount rows would appear
    // twice and its sbje would be doubled. JC_ZJXZ is joined there because the amounts hold a row
    // id (ZJXZID) while plan lines hold the standard code.
    return "  from JZZF_YKJHZY a\n"
           "  left join JZZF_XVYKJH b on b.JHZYBH = a.JHZYBH\n"
           "  left join JC_YSZB c on c.YSZBBH = b.YSZBBH\n"
           "  left join sys_orgunit org on org.orgguid = b.dwbh\n"
           "  left join (select d0.DWBH, d0.ND, d0.YSZBBH, zj.StdCode as ZJXZ_DM, d0.ZFFS_DM, sum(nvl(d0.ZFJE,0)) as ZFJE\n"
           "               from JZZF_ZFZBLJ d0 inner join jc_zjxz zj on zj.RwID = d0.ZJXZID\n"
           "              group by d0.DWBH, d0.ND, d0.YSZBBH, zj.StdCode, d0.ZFFS_DM) d\n"
           "    on d.DWBH = b.DWBH and d.ND = b.ND and d.YSZBBH = b.YSZBBH and d.ZJXZ_DM = b.ZJXZ_DM\n"
           "   and d.ZFFS_DM = b.ZFFS_DM\n";
}

// The indicator amount of a group of lines of one indicator and payment
// method: the amount repeats on every line, so it is divided by the lines.
const char* kIndicatorAmount = "sum(nvl(d.ZFJE,0)) / count(*)";

// Entry m - 1 belongs to month m, so index 10 is November. Each entry is both the alias given in
// the inner query and the column summed in the outer one, and it also names the result column.
// Oracle folds unquoted names to upper case, so the mixed case has no effect inside the statement.
const char* const kMonthSbs[12] = {"YIYUESBS", "eryuesbs", "sanyuesbs", "siyuesbs", "wuyuesbs", "liuyuesbs",
                                   "qiyuesbs", "bayuesbs", "jiuyuesbs", "shiyuesbs", "shiyisbs", "shiersbs"};
const char* const kMonthKzs[12] = {"YIYUEKZS", "eryueKZS", "sanyueKZS", "siyueKZS", "wuyueKZS", "liuyueKZS",
                                   "qiyueKZS", "bayueKZS", "jiuyueKZS", "shiyueKZS", "shiyiKZS", "shierKZS"};
const char* const kMonthKm[12] = {"yiyue", "eryue", "sanyue", "siyue", "wuyue", "liuyue",
                                  "qiue", "bayue", "jiuyue", "shiyue", "shiyiyue", "shieryue"};

// Turns month rows into columns: month 3 with sbje gives "sum(case when b.YF = 3 then
// nvl(b.sbje,0) else 0 end) as sanyuesbs". The else 0 makes a month without lines show 0 instead
// of null.
std::string MonthSum(const char* column, int month, const char* alias) {
    return "sum(case when b.YF = " + std::to_string(month) + " then nvl(b." + column + ",0) else 0 end) as " + alias;
}

// The standard code of a code-table row, as a sub-query.
std::string CodeOf(const char* table, int32_t id) {
    // Needed where the condition carries a row id but the compared column holds a code. If no row
    // has the id, the sub-query yields null and the comparison matches no plan.
    return "(select StdCode from " + std::string(table) + " where RwID = " + Num(id) + ")";
}

// Works in two levels because the indicator amount repeats on each line. With an indicator of 1200
// planned in three months, the inner group sums 3600 and divides by 3 lines, giving 1200 again.
// Only then may the outer query add the indicators that share a subject and project.
std::string PlanInMonths(const TYKJHQueryData& q, int32_t org) {
    std::string inner = "select rtrim(km.StdCode) as KMBM, rtrim(km.StdName) as KMMC, rtrim(xm.StdCode) as XMBM,\n"
                        "       rtrim(xm.StdName) as XMMC, " + std::string(kIndicatorAmount) + " as kzzb,\n"
                        "       sum(nvl(b.sbje,0)) as ljSB, sum(nvl(b.sbje,0)) as hjsbs, sum(nvl(b.KZJE,0)) as hjkzs";
    for (int m = 1; m <= 12; ++m) inner += ",\n       " + MonthSum("sbje", m, kMonthSbs[m - 1]);
    for (int m = 1; m <= 12; ++m) inner += ",\n       " + MonthSum("KZJE", m, kMonthKzs[m - 1]);
    // The condition on org.RWID drops lines whose unit was not found, despite the left join. Lines
    // with neither subject nor project are dropped too, so a row with both codes null can only be
    // the total. YSZBBH and ZFFS_DM must stay in the grouping, or the division by the line count
    // would average different indicators.
    inner += "\n" + PlanJoin() +
             "  left join JC_YSKM km on km.YSKMBH = c.YSKMBH\n"
             "  left join JC_YSXM xm on xm.YSXMBH = c.YSXMBH\n"
             " where org.RWID = " + Num(org) + " and (km.StdCode is not null or xm.StdCode is not null)\n"
             "   and a.JHDH = " + platform::QuotedStr(platform::TrimRight(q.JHDH)) + "\n"
             " group by km.StdCode, km.StdName, xm.StdCode, xm.StdName, c.YSZBBH, b.ZFFS_DM";
    // grouping() is 1 only on the row rollup adds, so a project line without a subject is not
    // mislabelled as 合计, which a plain null test would do.
    std::string sql = "select t.KMBM, decode(grouping(t.KMBM),1,'合计',t.KMMC) as KMMC, t.XMBM, t.XMMC,\n"
                      "       sum(t.kzzb) as kzzb, sum(t.ljSB) as ljSB, sum(t.hjsbs) as hjsbs, sum(t.hjkzs) as hjkzs";
    for (const char* c : kMonthSbs) sql += ", sum(t." + std::string(c) + ") as " + c;
    for (const char* c : kMonthKzs) sql += ", sum(t." + std::string(c) + ") as " + c;
    // The doubled parentheses make the four keys one unit, so rollup adds a single grand total and
    // no subtotals. Oracle sorts nulls last, which puts that row at the end.
    sql += ",\n       sum(t.kzzb) - sum(t.ljSB) as SY\n  from (" + inner +
           ") t\n group by rollup((t.KMBM, t.KMMC, t.XMBM, t.XMMC))\n order by t.KMBM, t.XMBM";
    return sql;
}

// Places two differently grouped sums side by side: one branch fills YSJE and puts 0 in ljSB, the
// other does the reverse, and the outer sum merges them per key. Both branches must list their
// columns in the same order, since union all matches by position.
std::string BudgetAgainstApproved(const TYKJHQueryData& q, int32_t org) {
    std::string where = " where a.nd = " + Year(q.ND) + " and org.RWID = " + Num(org) +
                        " and (km.StdCode is not null or xm.StdCode is not null)";
    if (q.SBLXID != 0) where += "\n   and a.SBLX_DM = " + CodeOf("jc_sblx", q.SBLXID);
    if (q.JHZTID != 0) where += "\n   and a.JHZT_DM = " + CodeOf("jc_jhzt", q.JHZTID);
    if (q.JHLXID != 0) where += "\n   and a.JHLX_DM = " + CodeOf("jc_jhlx", q.JHLXID);
    const std::string joins = PlanJoin() +
                              "  left join JC_YSKM km on km.YSKMBH = c.YSKMBH\n"
                              "  left join JC_YSXM xm on xm.YSXMBH = c.YSXMBH\n"
                              "  left join jc_zclx zc on zc.StdCode = c.zclx_dm\n";
    const std::string keys = "rtrim(km.StdCode) as KMBM, rtrim(km.StdName) as KMMC, rtrim(xm.StdCode) as XMBM, "
                             "rtrim(xm.StdName) as XMMC, rtrim(zc.StdCode) as ZCLXDM, rtrim(zc.StdName) as ZCLXMC";
    const std::string groups = " group by km.StdCode, km.StdName, xm.StdCode, xm.StdName, zc.StdCode, zc.StdName";
    // This branch also groups by indicator and payment method, as the division in kIndicatorAmount
    // requires; the approved branch is a plain sum and needs no finer grain.
    const std::string budget = "select " + keys + ", " + kIndicatorAmount + " as YSJE, 0 as ljSB\n" + joins + where +
                               "\n" + groups + ", c.YSZBBH, b.ZFFS_DM";
    // State '05' restricts only the approved amounts; the budget branch takes plans in any state
    // the filters let through.
    const std::string approved = "select " + keys + ", 0 as YSJE, sum(nvl(b.sbje,0)) as ljSB\n" + joins + where +
                                 "\n   and a.JHZT_DM = '05'\n" + groups;
    // Rollup over two units gives detail rows, a subtotal per ZCLXMC and a grand total. The grand
    // total has both grouping flags set, so ZCLXMC must be tested first; otherwise it would be
    // labelled like a subtotal, with a null name.
    return "select t.KMBM,\n"
           "       decode(grouping(t.ZCLXMC),1,'合计',decode(grouping(t.KMBM),1,t.ZCLXMC,t.KMMC)) as KMMC,\n"
           "       t.XMBM, t.XMMC, t.ZCLXDM, t.ZCLXMC,\n"
           "       sum(t.YSJE) as YSJE, sum(t.ljSB) as ljSB, sum(t.YSJE) - sum(t.ljSB) as SY\n"
           "  from (" + budget + "\n union all\n" + approved + ") t\n"
           " group by rollup(t.ZCLXMC, (t.KMBM, t.KMMC, t.XMBM, t.XMMC, t.ZCLXDM))\n"
           " order by t.ZCLXMC, t.KMBM, t.XMBM";
}

}  // namespace

std::string TYKJHQueryAtom::BuildSQL() {
    return Data.QueryKind == 1 ? BudgetAgainstApproved(Data, OrgID()) : PlanInMonths(Data, OrgID());
}

// Groups by plan number, indicator and payment method first, so the repeated indicator amount
// divides out within one plan, then adds up per plan number.
std::string TYKJHKMQueryAtom::BuildSQL() {
    std::string inner = "select a.JHDH as JHDH, " + std::string(kIndicatorAmount) + " as qnys, sum(nvl(b.sbje,0)) as lj";
    for (int m = 1; m <= 12; ++m) inner += ",\n       " + MonthSum("sbje", m, kMonthKm[m - 1]);
    inner += "\n" + PlanJoin() + " where b.nd = " + Year(Data.ND) + " and org.RWID = " + Num(OrgID());
    // The indicator holds the subject's key YSKMBH, so the chosen subject
    // row is matched by its key (its standard code would match no indicator).
    if (Data.YSKMID != 0)
        inner += "\n   and c.YSKMBH = (select YSKMBH from jc_yskm where RwID = " + Num(Data.YSKMID) + ")";
    if (Data.ZFFSID != 0) inner += "\n   and b.ZFFS_DM = " + CodeOf("jc_zffs", Data.ZFFSID);
    inner += "\n group by a.JHDH, c.YSZBBH, b.ZFFS_DM";
    std::string sql = "select decode(grouping(t.JHDH),1,'合计',t.JHDH) as JHDH, sum(t.qnys) as qnys, sum(t.lj) as lj";
    for (const char* c : kMonthKm) sql += ", sum(t." + std::string(c) + ") as " + c;
    sql += "\n  from (" + inner + ") t\n group by rollup(t.JHDH)\n order by t.JHDH";
    return sql;
}

// Stacks three branches with nine amount columns each: indicator amounts, approvals of the month
// and approvals of earlier months. Each fills its own three columns and puts 0 in the others.
std::string TYKJHEDQueryAtom::BuildSQL() {
    const std::string org = Num(OrgID());
    const std::string keys = "zc.StdName as ZCLX_DM, rtrim(km.StdCode) as KMBM, rtrim(km.StdName) as KMMC, "
                             "rtrim(xm.StdCode) as XMBM, rtrim(xm.StdName) as XMMC";
    const std::string groups = " group by zc.StdName, km.StdCode, km.StdName, xm.StdCode, xm.StdName";
    // Builds three columns for one amount: prefix "ysje" gives ysjezj, ysjesq and ysjehj. The hj
    // sum ignores the payment method, so it also holds amounts whose method is neither of the two
    // named ones.
    auto three = [](const char* amount, const char* prefix) {
        const std::string a(amount), p(prefix);
        return "sum(case when zf.StdName = '财政直接支付' then nvl(" + a + ",0) else 0 end) as " + p + "zj, " +
               "sum(case when zf.StdName = '财政授权支付' then nvl(" + a + ",0) else 0 end) as " + p + "sq, " +
               "sum(nvl(" + a + ",0)) as " + p + "hj";
    };
    const std::string zero = "0 as ysjezj, 0 as ysjesq, 0 as ysjehj";
    const std::string zeroBy = "0 as bypfjezj, 0 as bypfjesq, 0 as bypfjehj";
    const std::string zeroLj = "0 as ljpfjezj, 0 as ljpfjesq, 0 as ljpfjehj";
    const std::string codes = " and (km.StdCode is not null or xm.StdCode is not null)";
    // Reads the indicator table directly instead of PlanJoin, so indicators without a plan still
    // appear, and no division is needed because no plan lines repeat the amount.
    const std::string indicators =
        "select " + keys + ", " + three("a.zfje", "ysje") + ", " + zeroBy + ", " + zeroLj + "\n" +
        "  from JZZF_ZFZBLJ a inner join JC_YSZB b on b.YSZBBH = a.YSZBBH\n"
        "  left join sys_orgunit org on org.orgguid = a.dwbh\n"
        "  left join jc_zffs zf on zf.StdCode = a.ZFFS_DM\n"
        "  left join jc_zclx zc on zc.StdCode = b.zclx_dm\n"
        "  left join jc_yskm km on km.yskmbh = b.yskmbh\n"
        "  left join jc_ysxm xm on xm.ysxmbh = b.ysxmbh\n"
        " where a.ND = " + Year(Data.ND) + " and org.RWID = " + org + codes + "\n" + groups;
    // thisMonth decides which three columns receive b.sbje. It must agree with monthCondition,
    // which alone selects the rows.
    auto approved = [&](const std::string& monthCondition, bool thisMonth) {
        return "select " + keys + ", " + zero + ", " + (thisMonth ? three("b.sbje", "bypfje") : zeroBy) + ", " +
               (thisMonth ? zeroLj : three("b.sbje", "ljpfje")) + "\n" +
               "  from JZZF_YKJHZY a inner join JZZF_XVYKJH b on b.JHZYBH = a.JHZYBH\n"
               "  left join JC_YSZB c on c.YSZBBH = b.YSZBBH\n"
               "  left join sys_orgunit org on org.orgguid = b.dwbh\n"
               "  left join jc_zffs zf on zf.StdCode = b.ZFFS_DM\n"
               "  left join jc_zclx zc on zc.StdCode = c.zclx_dm\n"
               "  left join jc_yskm km on km.yskmbh = c.yskmbh\n"
               "  left join jc_ysxm xm on xm.ysxmbh = c.ysxmbh\n"
               " where a.jhzt_dm = '05' and b.ND = " + Year(Data.ND) + " and " + monthCondition +
               " and org.RWID = " + org + codes + "\n" + groups;
    };
    const std::string month = std::to_string(Data.YF);
    std::string sql = "select t.ZCLX_DM, decode(grouping(t.ZCLX_DM),1,'合计',decode(grouping(t.KMBM),1,t.ZCLX_DM,t.KMMC)) as KMMC,\n"
                      "       t.KMBM, t.XMBM, t.XMMC";
    for (const char* c : {"ysjezj", "ysjesq", "ysjehj", "bypfjezj", "bypfjesq", "bypfjehj", "ljpfjezj", "ljpfjesq",
                          "ljpfjehj"})
        sql += ", sum(t." + std::string(c) + ") as " + c;
    // The remainder takes off earlier months only: with YF 3, an indicator of 1200 and 500
    // approved in January and February leave 700, whatever March holds. With YF 1 the last branch
    // returns no rows and its columns sum to 0.
    sql += ",\n       sum(t.ysjezj) - sum(t.ljpfjezj) as syedzj, sum(t.ysjesq) - sum(t.ljpfjesq) as syedsq,"
           " sum(t.ysjehj) - sum(t.ljpfjehj) as syedhj\n"
           "  from (" + indicators + "\n union all\n" + approved("b.YF = " + month, true) + "\n union all\n" +
           approved("b.YF < " + month, false) + ") t\n"
           " group by rollup(t.ZCLX_DM, (t.KMBM, t.KMMC, t.XMBM, t.XMMC))\n"
           " order by t.ZCLX_DM, t.KMBM, t.XMBM";
    return sql;
}

// Sorts each balance into a cell by searching the type and method names for a word, so longer
// names containing it match as well. A missing name makes the test unknown and the cell gets 0.
std::string TSNJYQueryAtom::BuildSQL() {
    auto cell = [](const char* type, const char* method) {
        return "case when instr(zc.StdName,'" + std::string(type) + "') > 0 and instr(zf.StdName,'" + method +
               "') > 0 then nvl(jy.QVSNJYJE,0) else 0 end";
    };
    const std::string jbzj = cell("基本", "直接"), jbsq = cell("基本", "授权"), xmzj = cell("项目", "直接"),
                      xmsq = cell("项目", "授权");
    // HJ adds the four cells, not the raw column, so it equals their sum; a balance that fits no
    // cell is left out of it.
    std::string sql =
        "select jy.ND as ND, org.StdCode as DWBM, org.StdName as DWMC, zj.StdName as ZJXZMC,\n"
        "       km.StdCode as KMBM, km.StdName as KMMC, xm.StdCode as XMBM, xm.StdName as XMMC,\n"
        "       sum(" + jbzj + " + " + jbsq + " + " + xmzj + " + " + xmsq + ") as HJ,\n"
        "       sum(" + jbzj + ") as JBZJ,\n       sum(" + jbsq + ") as JBSQ,\n       sum(" + xmzj +
        ") as XMZJ,\n       sum(" + xmsq + ") as XMSQ\n" +
        "  from JZZF_QVNZJY jy\n"
        "  left join sys_orgunit org on org.orgguid = jy.dwbh\n"
        "  left join jc_zjxz zj on zj.StdCode = jy.zjxzdm\n"
        "  left join jc_yskm km on km.StdCode = jy.yskmdm\n"
        "  left join jc_zfxm xm on xm.StdCode = jy.ysxmdm\n"
        "  left join jc_zffs zf on zf.StdCode = jy.zffs_dm\n"
        "  left join jc_zclx zc on zc.StdCode = jy.zclxdm\n"
        " where jy.ND = " + Year(Data.ND) + " and org.RWID = " + Num(OrgID());
    if (Data.ZJXZID != 0) sql += "\n   and zj.RwID = " + Num(Data.ZJXZID);
    if (Data.YSKMID != 0) sql += "\n   and km.RwID = " + Num(Data.YSKMID);
    if (Data.ZFXMID != 0) sql += "\n   and xm.RwID = " + Num(Data.ZFXMID);
    // The total row carries no label here: its key columns are null, and it sorts last.
    sql += "\n group by rollup((jy.ND, org.StdCode, org.StdName, zj.StdName, km.StdCode, km.StdName, xm.StdCode, "
           "xm.StdName))\n order by jy.ND, org.StdCode, km.StdCode, xm.StdCode";
    return sql;
}

K8_REGISTER_CLASSES(TYKJHQueryAtom, TYKJHKMQueryAtom, TYKJHEDQueryAtom, TSNJYQueryAtom);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TYKJHQueryData, TYKJHKMQueryData, TYKJHEDQueryData, TSNJYQueryData);

}  // namespace treasury_client
