/*
 * Builds the SELECT text of four scope-division and indicator reports; nothing here runs a query.
 * Each BuildSQL turns its Data and context into a condition, wraps it round a row source made by
 * DerivedColumns, and passes the rows to RankedReport or DetailReport. The pieces are joined as
 * plain text, so they depend on shared table aliases (lj, org, km, xm, pc, zjxz) and on column
 * names that stay the same from one nesting level to the next. A renamed alias or column has to
 * change in every piece that mentions it.
 */
#include "K8_Util_JZZFFilterFWHF.h"
#include "platform/data/platformtables.h"

#include <fmt/format.h>

#include "K8_Util_JZZFCtrl.h"
#include "K8_job_ZFXM.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"

using platform::QuotedStr;

namespace treasury_client {

namespace {


// A unit qualifies for a fund nature when it is at the nature's starting
// level, or a detail unit (negative level) not deeper than it.
std::string LevelRule(int level, const std::string& fundNatureID) {
    // With level 3 this admits levels 3, -1, -2 and -3, but not 1, 2 or 4. The nature is spliced
    // in as SQL, so it may be a number or a bracketed subselect.
    return fmt::format("((org.\"LEVEL\" = {0} or (org.\"LEVEL\" < 0 and abs(org.\"LEVEL\") <= {0})) and lj.zjxzid = {1})",
                       level, fundNatureID);
}

// Each nature is paired with its own starting level, so a unit may qualify for one and not the
// other. The outer brackets keep the "or" from swallowing conditions that callers attach with
// "and".
std::string BothNaturesRule(platform::TK8UIContext& ctx) {
    return "(" +
           LevelRule(treasury_models::GetFWHFOrgLevel(ctx, "11"), "(select min(rwid) from jc_zjxz where stdcode = '11')") +
           " or " +
           LevelRule(treasury_models::GetFWHFOrgLevel(ctx, "12"), "(select min(rwid) from jc_zjxz where stdcode = '12')") +
           ")";
}

// The code decides the level and the ID decides the rows, so both must describe the same nature.
// With an ID of 0 or less the code is ignored.
std::string NatureRule(platform::TK8UIContext& ctx, int32_t fundNatureID, const std::string& fundNatureCode) {
    if (fundNatureID > 0)
        return LevelRule(treasury_models::GetFWHFOrgLevel(ctx, fundNatureCode), std::to_string(fundNatureID));
    return BothNaturesRule(ctx);
}

// The code of the organisation the report is about; "*" (no unit) when
// the organisation table does not know it.
std::string ReportUnitCode(platform::TAbsFixFilterBase& atom) {
    platform::TK8CacheItem* org =
        atom.UIContext().LookUpBaseData(platform::tbl_OrgUnit, 1, platform::Variant(int32_t(atom.OrgID())));
    // UnitsUnder turns "*" into like '*%'. The asterisk is an ordinary character in LIKE, so an
    // unknown organisation does not widen the report to all units.
    return org ? org->FieldByName("StdCode").AsString() : std::string("*");
}

// One amount row per payment part of a scope-division row whose division is
// reported ('11' or '12'); amounts in 元.
std::string AmountRows() {
    // Testing the header with exists, not a join, keeps a detail row single even if several
    // headers match it. Both halves of the union share this text and so see the same rows.
    const std::string reported =
        " from jzzf_fwhfmx m where exists (select 1 from jzzf_fwhfzy zy inner join jc_fwhfsbzt zt on zt.rwid = "
        "zy.sbztid where zy.fwhfpcid = m.fwhfpcid and zy.nd = m.nd and zy.fwhftzcount = m.fwhftzcount and zy.dwid = "
        "m.dwid and zy.zjxzid = m.zjxzid and zt.stdcode in ('11','12'))";
    // A detail row with zjzcje 1.5 and sqzcje 0 gives a '10' row of 15000 and a '30' row of 0;
    // DivisionRows drops the '30' row. The second half has no project, hence its null xmbh. "union
    // all" matters because equal rows are separate amounts that must both be summed.
    return "select m.nd, m.fwhfpcid, m.fwhftzcount, m.dwid, m.zjxzid, m.kmid, m.zclx_dm, m.xmbh, case when "
           "nvl(m.zjzcje,0) = 0 then '30' else '10' end as zffs_dm, nvl(m.zjzcje,0) * 10000 as je" +
           reported +
           " union all select m.nd, m.fwhfpcid, m.fwhftzcount, m.dwid, m.zjxzid, m.kmid, m.zclx_dm, null as xmbh, "
           "case when nvl(m.sqzcje,0) = 0 then '30' else '20' end as zffs_dm, nvl(m.sqzcje,0) * 10000 as je" +
           reported;
}

// The derived columns of amount rows: unit level and names, subject parts,
// the project of direct rows, the four amounts by expenditure type and
// payment method.
std::string DerivedColumns(const std::string& zclx, const std::string& zffs, const std::string& amount) {
    // Puts the amount in its column only when type and method both match, and 0 otherwise. The
    // four pairs exclude each other, so adding the four columns never counts an amount twice.
    auto part = [&](const char* type, const char* method, const char* name) {
        return fmt::format("case when {} = '{}' and {} = '{}' then {} else 0 end as {}", zclx, type, zffs, method,
                           amount, name);
    };
    // A unit whose name contains 本级 is moved up one level, for example from 3 to 2, so that
    // RankedReport can merge it with its parent. A subject code 2010301 splits into 201, 03 and
    // 01. A direct row without a project gets code '0', while rows of other methods get null.
    return "select zjxz.stdname as zjxzname, zjxz.stdcode as zjxzcode, pc.stdname as pcname, case when "
           "instr(org.stdname, '本级') > 0 then abs(org.\"LEVEL\") - 1 else abs(org.\"LEVEL\") end as dwjc, "
           "org.stdcode as orgcode, org.stdname as orgname, km.stdname as kmname, km.stdcode as kmcode, "
           "substr(km.stdcode,1,3) as km_l, substr(km.stdcode,4,2) as km_k, substr(km.stdcode,6,2) as km_x, "
           "case when " + zffs + " = '10' then nvl(xm.stdname,'') end as xmname, case when " + zffs +
           " = '10' then nvl(xm.stdcode,'0') end as xmcode, " + part("11", "10", "jbzjzcje") + ", " +
           part("11", "20", "jbsqzcje") + ", " + part("12", "10", "xmzjzcje") + ", " + part("12", "20", "xmsqzcje");
}

// Amount rows of the scope division with their derived columns, under the condition.
std::string DivisionRows(const std::string& condition) {
    // The condition is appended to an existing where clause, so it must begin with " and ". Rows
    // without a matching unit or subject disappear through the inner joins; a missing project,
    // batch or nature only leaves its columns empty.
    return DerivedColumns("lj.zclx_dm", "lj.zffs_dm", "lj.je") + " from (" + AmountRows() +
           ") lj inner join sys_orgunit org on org.rwid = lj.dwid inner join jc_yskm km on km.rwid = lj.kmid left "
           "join jc_zfxm xm on xm.xmbh = lj.xmbh left join jc_yspc pc on pc.rwid = lj.fwhfpcid left join jc_zjxz zjxz "
           "on zjxz.rwid = lj.zjxzid where lj.zffs_dm <> '30' and lj.je <> 0" + condition;
}

// The sums keep the names of their inputs, which lets the same text be applied again at each
// nesting level.
const char* kSums =
    "sum(jbzjzcje) as jbzjzcje, sum(jbsqzcje) as jbsqzcje, sum(xmzjzcje) as xmzjzcje, sum(xmsqzcje) as xmsqzcje";

// The ranked report around the rows: a unit's own-level row joins the unit,
// sums per unit, subject and project, a subtotal per unit level and a grand
// total, the rank of the units and the row number within a unit.
std::string RankedReport(const std::string& rows, const std::string& unitCode) {
    // Code 101001 becomes 101 and loses 本级 from its name, while a bare 001 is too short to be cut.
    // Together with the level lowered in DerivedColumns this gives both rows the same grouping
    // key.
    const std::string merged =
        "select zjxzname, zjxzcode, pcname, dwjc, case when length(orgcode) > 3 and substr(orgcode, length(orgcode) - "
        "2, 3) = '001' then substr(orgcode, 1, length(orgcode) - 3) else orgcode end as orgcode, replace(orgname, "
        "'本级', '') as orgname, km_l, km_k, km_x, kmname, xmcode, xmname, jbzjzcje, jbsqzcje, xmzjzcje, xmsqzcje "
        "from (" + rows + ") d";
    // The name is aggregated, not grouped, because merged rows may still carry different names and
    // would otherwise split the unit again.
    const std::string summed = "select zjxzname, zjxzcode, pcname, dwjc, orgcode, max(orgname) as orgname, km_l, "
                               "km_k, km_x, kmname, xmcode, xmname, " + std::string(kSums) + " from (" + merged +
                               ") u group by zjxzname, zjxzcode, pcname, dwjc, orgcode, km_l, km_k, km_x, kmname, "
                               "xmcode, xmname";
    // The inner brackets make all those columns one rollup step, so only detail rows, one subtotal
    // per level and the grand total arise. gu is 1 on both kinds of total, gl only on the grand
    // total.
    const std::string rolled =
        "select zjxzname, zjxzcode, pcname, dwjc, orgcode, max(orgname) as orgname, km_l, km_k, km_x, kmname, xmcode, "
        "xmname, " + std::string(kSums) + ", grouping(dwjc) as gl, grouping(orgcode) as gu from (" + summed +
        ") s group by rollup(dwjc, (zjxzname, zjxzcode, pcname, orgcode, km_l, km_k, km_x, kmname, xmcode, xmname))";
    // Two units with 3 and 2 rows get rn 1, 2, 3, 1, 2 and rk 1, 1, 1, 2, 2. Partitioning by gu
    // keeps the totals from taking up rank numbers.
    const std::string ranked =
        "select r.*, row_number() over (partition by r.gu, r.dwjc, r.orgcode order by r.km_l, r.km_k, r.km_x, "
        "r.xmcode) as rn, dense_rank() over (partition by r.gu order by r.dwjc, r.orgcode) as rk from (" + rolled + ") r";
    // Nulls from the rollup become 0, so the grand total sorts first and each level's subtotal,
    // with unit code '0', comes before its units. gl must be tested before gu, since the grand
    // total has both set. Rank and unit name appear only on a unit's first row.
    return "select zjxzname, zjxzcode, pcname, case when gu = 0 and rn = 1 then rk end as seq, case when gu = 1 then "
           "0 else rn end as top, nvl(dwjc, 0) as dwjc, nvl(orgcode, '0') as orgcode, nvl(km_l, '0') as kmcode_l, "
           "nvl(km_k, '0') as kmcode_k, nvl(km_x, '0') as kmcode_x, case when gl = 1 then (select max(stdname) from "
           "sys_orgunit where stdcode = " + QuotedStr(unitCode) + ") || '合计' when gu = 1 and dwjc = 1 then (select "
           "max(stdname) from sys_orgunit where \"LEVEL\" = 1) || '本级合计' when gu = 1 then decode(dwjc, 2, '二', "
           "3, '三', '四') || '级单位合计' when rn = 1 then orgname else '' end as orgname, kmname, trim(xmcode) || ' "
           "' || trim(xmname) as xm, jbzjzcje + jbsqzcje + xmzjzcje + xmsqzcje as ysje, jbzjzcje, jbsqzcje, "
           "xmzjzcje, xmsqzcje from (" + ranked + ") t order by dwjc, orgcode, top";
}

// Sums per batch, unit, subject, project and fund nature of the detail queries.
std::string DetailReport(const std::string& rows, const std::string& order) {
    // The order text may name only columns selected here, since it is appended unchanged after the
    // grouping.
    return "select pcname, zjxzcode, zjxzname, dwjc, orgcode, orgname, kmname, kmcode, xmname, xmcode, " +
           std::string(kSums) + ", sum(jbzjzcje + jbsqzcje + xmzjzcje + xmsqzcje) as ysje from (" + rows +
           ") d group by pcname, dwjc, orgcode, orgname, kmname, kmcode, xmname, xmcode, zjxzcode, zjxzname order by " +
           order;
}

std::string UnitsUnder(const std::string& code) { return " and org.stdcode like " + QuotedStr(code + "%"); }

}  // namespace

std::string TFWHFJYBQueryAtom::BuildSQL() {
    platform::TK8UIContext& ctx = UIContext();
    const std::string unit = ReportUnitCode(*this);
    // The "<=" accumulates adjustments: with FWHFTZCount 2, the plain batch 0 and adjustments 1
    // and 2 are summed together.
    const std::string condition = fmt::format(" and lj.nd = {} and lj.fwhfpcid = {} and lj.fwhftzcount <= {}", Data.ND,
                                              Data.FWHFPCID, Data.FWHFTZCount) +
                                  " and " + NatureRule(ctx, Data.ZJXZID, Data.ZJXZDM) + UnitsUnder(unit);
    return RankedReport(DivisionRows(condition), unit);
}

std::string TFWHFZBQryAtom::BuildSQL() {
    platform::TK8UIContext& ctx = UIContext();
    const std::string unit = ReportUnitCode(*this);
    // The payment table takes the alias lj and the unit table org because NatureRule and
    // UnitsUnder refer to them. Amounts are used as stored, without the factor that AmountRows
    // applies.
    const std::string rows =
        DerivedColumns("zb.zclx_dm", "lj.zffs_dm", "lj.zfje") +
        " from jzzf_zfzblj lj inner join jc_yszb zb on zb.yszbbh = lj.yszbbh inner join jc_yskm km on km.yskmbh = "
        "zb.yskmbh left join jc_zfxm xm on zb.ysxmbh = xm.xmbh inner join sys_orgunit org on org.orgguid = lj.dwbh "
        "left join jc_yspc pc on pc.rwid = lj.pcid left join jc_zjxz zjxz on zjxz.rwid = lj.zjxzid where lj.nd = " +
        std::to_string(Data.ND) + " and lj.zfje <> 0 and " + NatureRule(ctx, Data.ZJXZID, Data.ZJXZDM) +
        UnitsUnder(unit);
    return RankedReport(rows, unit);
}

std::string TFWHFMXQryAtom::BuildSQL() {
    platform::TK8UIContext& ctx = UIContext();
    // Unlike the proposal table, this matches exactly one adjustment number.
    std::string condition = fmt::format(" and lj.nd = {} and lj.fwhfpcid = {} and lj.fwhftzcount = {}", Data.ND,
                                        Data.FWHFPCID, Data.FWHFTZCount) +
                            " and " + BothNaturesRule(ctx) +
                            fmt::format(" and org.stdcode like (select stdcode from sys_orgunit where rwid = {}) || '%'",
                                        OrgID());
    // An empty list adds no condition, because "in ( )" would be invalid SQL. IDs 5 and 8 give
    // "5,8".
    if (!Data.KMIDList.empty()) {
        std::string ids;
        for (int32_t id : Data.KMIDList) ids += (ids.empty() ? "" : ",") + std::to_string(id);
        condition += " and lj.kmid in ( " + ids + ")";
    }
    // Narrows the rows further; the level rule of both natures above still applies.
    if (Data.ZJXZID > 0) condition += " and lj.zjxzid = " + std::to_string(Data.ZJXZID);
    return DetailReport(DivisionRows(condition), "orgcode, kmcode, xmcode, jbsqzcje, xmsqzcje");
}

void TFWHFZBMXQryAtom::Assign(const platform::TQELBase& source) {
    TAbsFixFilterBase::Assign(source);
    // The record is copied only from another TFWHFZBMXQryAtom; any other source leaves Data as it
    // was.
    if (auto* s = dynamic_cast<const TFWHFZBMXQryAtom*>(&source)) Data = s->Data;
}

std::string TFWHFZBMXQryAtom::BuildSQL() {
    platform::TK8UIContext& ctx = UIContext();
    std::string special;
    bool isSpecial = false;
    for (const auto& s : treasury_jobs::SpecialKMConvs) {
        special += (special.empty() ? "" : ",") + QuotedStr(s.ZFXMCode);
        if (Data.XMBM == s.ZFXMCode) isSpecial = true;
    }
    // Rows without a project stand for an empty or special project code.
    const bool withoutProject = Data.XMBM.empty() || isSpecial;
    const std::string project = fmt::format(
        "lj.xmbh = (select min(xmbh) from jc_zfxm where stdcode = {} and nd = {})", QuotedStr(Data.XMBM), Data.ND);
    // An empty or special code accepts direct rows that have no project as well as those of the
    // project itself; any other code accepts only its own. The nvl is needed because the length of
    // a null xmbh is null.
    const std::string direct = withoutProject ? "(nvl(length(lj.xmbh), 0) = 0 or " + project + ")" : project;
    // Authorized rows carry a null xmbh from AmountRows and could never match a project, so they
    // are taken or left out as a whole.
    const std::string authorized = withoutProject ? "1 = 1" : "1 = 0";
    // No adjustment number is tested, so rows of every adjustment of the batch are included.
    const std::string condition =
        fmt::format(" and lj.nd = {} and lj.kmid = (select min(rwid) from jc_yskm where stdcode = {})", Data.ND,
                    QuotedStr(Data.KMBM)) +
        " and " + BothNaturesRule(ctx) + " and org.stdcode = " + QuotedStr(Data.OrgCode) +
        " and lj.zjxzid = (select min(rwid) from jc_zjxz where stdcode = " + QuotedStr(Data.ZJXZDM) +
        ") and pc.stdname = " + QuotedStr(Data.PCMC) + " and ((lj.zffs_dm = '10' and " + direct +
        ") or (lj.zffs_dm = '20' and " + authorized + "))";
    std::string rows = DivisionRows(condition);
    // The batch column names the adjustment of adjusted rows.
    const std::string batch = "pc.stdname as pcname";
    // The searched text must stay identical to the one in DerivedColumns: if find fails, replace
    // throws std::out_of_range. Keeping the alias pcname makes DetailReport group by adjustment,
    // so adjustment 2 appears as 第2次调整 on rows of its own.
    rows.replace(rows.find(batch), batch.size(),
                 "case when lj.fwhftzcount > 0 then '第' || lj.fwhftzcount || '次调整' else pc.stdname end as pcname");
    return DetailReport(rows, "pcname, orgcode, kmcode, xmcode, jbsqzcje, xmsqzcje");
}

// TFWHFZBMXQryAtom declares no K8_CLASS identifier and is therefore not listed.
K8_REGISTER_CLASSES(TFWHFJYBQueryAtom, TFWHFMXQryAtom, TFWHFZBQryAtom);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TFWHFJYBData, TFWHFMXQryData, TFWHFZBQryData);

}  // namespace treasury_client
