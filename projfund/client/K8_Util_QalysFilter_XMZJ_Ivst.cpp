/*
 * Turns the filter fields of eight fund queries into T-SQL select texts; nothing is run against
 * the target tables here. Each BuildSQL collects condition fragments from Data, the document
 * numbers and the login organisation, then appends them to a fixed select whose table aliases the
 * fragments name, so aliases and conditions must change together. The statistics share one
 * roll-up: a detail line is joined to every hierarchy node whose code begins its own code, then
 * summed per node. TQalysGXIvst also needs its money sources loaded through SetUIContext before
 * BuildSQL, because they become columns.
 */
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"

#include <fmt/format.h>

#include "K8_Const_XMZJ.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "platform/core/datetime.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

// Files of this type go to the filter as one nested record, through DefineRecordData in the two
// DefineRecord methods below.
K8_RECORDS_DEFINE(TQalysTgtFiles);
K8_REGISTER_CLASSES(TQalysIvstPlan, TQalysProjTgt, TQalysProjTgtStat, TQalysIvstPlanStat, TQalysBudgtPayStat,
                    TQalysGXIvst, TQalysGXIvstFinished, TQalysProjInfos);

namespace {

// The document-number conditions of the target queries; the ministry number
// is the target bill's ZIRFileCode.
std::string TgtFileConditions(const TQalysTgtFiles& files) {
    // Stays empty when no number is typed. Otherwise the text starts with " and ", so the caller
    // must already have a where clause open; both callers append it after "where 1=1".
    std::string cond;
    // Pairs each SQL column with the field that filters it. The table keeps pointers into files
    // rather than copies, so it must not outlive this call.
    const std::pair<const char*, const std::string*> numbers[] = {{" and H.FileCode like ", &files.FileCode},
                                                                  {" and H.ZIRFileCode like ", &files.DNVFileCode},
                                                                  {" and H.FGWFileCode like ", &files.FGWFileCode},
                                                                  {" and H.CZJFileCode like ", &files.CZJFileCode}};
    // An empty number has to be skipped: a contains-match on nothing would still drop the bills
    // whose number is null.
    for (const auto& [expr, value] : numbers)
        if (!value->empty()) cond += expr + TQlysXMSFKBase::LikeContains(*value);
    return cond;
}

// The code, hierarchy and file conditions both target queries share.
std::string TgtConditions(const TQlysXMSFKBase& q) {
    // The fragments name the aliases T (target project), W (project way), KM (budget account), A
    // (building area) and S (money source). A query using them must join all five under these
    // names, as both target queries do. Those are left joins, so a condition on one of them also
    // removes the lines that have no such row, since null matches no pattern.
    const TCondicXMSFKZZ& d = q.Data;
    return TQlysXMSFKBase::LikeCodes("T.StdCode", d.ProjCodes) + TQlysXMSFKBase::LikeIf(" and W.StdCode like ", d.ProjWayCode) +
           TQlysXMSFKBase::LikeIf(" and KM.StdCode like ", d.BudgetKMCode) +
           TQlysXMSFKBase::LikeIf(" and A.StdCode like ", d.BuildAreaCode) +
           TQlysXMSFKBase::LikeCodes("S.StdCode", d.MoneySrcCodes);
}

}  // namespace

// ---- 投资预算台帐

TQalysIvstPlan::TQalysIvstPlan() : TQlysXMSFKBase(IvstPlanCaps[iptNone]) { Base.Grouped = true; }

// Sets the kind and the caption that goes with it. The kind is also the index into IvstPlanCaps,
// so a new kind needs its caption there at the same position.
void TQalysIvstPlan::SetIvstPlanType(TIvstPlayType kind) {
    if (kind == iptNone) {
        SetCaption(IvstPlanCaps[iptNone]);
    } else {
        // A concrete kind marks the object as given and wraps the kind's caption in the statistics
        // title; iptNone takes the plain caption from the table.
        SetGivenObject(true);
        SetCaption(std::string("投资预算统计分析（") + IvstPlanCaps[kind] + "）");
    }
    IvstPlanType = kind;
}

// The source may be another kind of query. Then the cast gives null, only the base part is taken
// over, and FileCode and IvstPlanType keep their present values.
void TQalysIvstPlan::Assign(const platform::TQELBase& source) {
    TQlysXMSFKBase::Assign(source);
    if (const auto* other = dynamic_cast<const TQalysIvstPlan*>(&source)) {
        FileCode = other->FileCode;
        IvstPlanType = other->IvstPlanType;
    }
}

// The base fields go to the filter first, then the two of this class; a new field belongs in
// Assign as well, or a copy would lose it.
void TQalysIvstPlan::DefineRecord(platform::IQELFilter& filter) {
    TQlysXMSFKBase::DefineRecord(filter);
    filter.DefineField(FileCode);
    filter.DefineField(IvstPlanType);
}

// Gives one row per plan line, not per bill: the header columns, H.RwID among them, repeat for
// every line of a bill. The conditions are gathered in cond, which holds the where clause from its
// first word and is appended after the last join.
std::string TQalysIvstPlan::BuildSQL() {
    // Both years are written unconditionally, so here 0 is a real bound and not "no limit" as in
    // TQalysProjTgt. This first condition also supplies the " Where" that lets every later
    // fragment begin with "and".
    std::string cond = fmt::format(" Where H.Year >={} and H.Year <= {}", Data.StrYear, Data.TilYear);
    // Each fragment is applied with the conditions so far as " %0:s  and ...".
    auto apply = [&cond](const std::string& fragment) { cond = " " + cond + fragment; };
    // LikeAny answers an empty text when there is nothing to match; without this test a bare "and"
    // would be left in the statement.
    auto applyLike = [&](const std::string& expr, const std::string& codes) {
        if (const std::string like = LikeAny(expr, codes); !like.empty()) apply("  and " + like);
    };
    // A code range; a picked list matches any of its codes instead.
    const std::vector<std::string> projects = XMZJListItems(Data.ProjCodes);
    // Exactly one project code is the lower end of a range; none or several go to LikeAny. The
    // bounds compare as text: from '01' to '03' takes in '0215', but not '0301', which sorts after
    // '03'.
    if (projects.size() == 1) apply("  and P.StdCode >= " + platform::QuotedStr(projects.front()));
    else applyLike("P.StdCode", Data.ProjCodes);
    // The upper end stands on its own, so it also narrows a picked list or works with no starting
    // code.
    if (!Data.EndProjCode.empty()) apply("  and P.StdCode <= " + platform::QuotedStr(Data.EndProjCode));
    applyLike("P.BuildUnitCode", Data.JSDWCode);
    applyLike("P.ProjTypeCode", Data.XMLXCode);
    applyLike("P.ProjPropCode", Data.XMXZCode);
    applyLike("P.PlanTypeCode", Data.JHLBCode);
    applyLike("P.ProjScaleCode", Data.XMGMCode);
    applyLike("P.ProjUseCode", Data.XMYTCode);
    applyLike("P.ProjWayCode", Data.ProjWayCode);
    applyLike("Src.StdCode", Data.MoneySrcCodes);
    applyLike("P.CfmUnitCode", Data.CfmUnitCode);
    applyLike("P.BuildAreaCode", Data.BuildAreaCode);
    // The two budget-account filters count only under this application flag. Without it, values
    // left in these fields are ignored, though the account columns are still selected.
    if (UIContext().GetAppFlag(projfund_jobs::AppVer_CZJJXM)) {
        applyLike("P.KMCode", Data.BudgetKMCode);
        applyLike("NB.StdCode", Data.NewBudgetKMCode);
    }
    // Zero means no bound on this side. The amount is written with two decimals, so 1000.5 becomes
    // 1000.50, and it is compared with the money of the single line, not with the bill's total.
    if (Data.MoneyFrom != 0) apply(fmt::format("  and I.Money >= {:.2f}", Data.MoneyFrom));
    if (Data.MoneyTo != 0) apply(fmt::format("  and I.Money <= {:.2f}", Data.MoneyTo));
    if (!FileCode.empty()) apply("  and H.FileCode like " + LikeContains(FileCode) + " ");
    // Organisation 0 adds no condition, so the bills of all organisations are listed.
    if (OrgID() != 0) apply(fmt::format(" and H.OrgID = {}", OrgID()));
    // Only the plan lines are inner joined: a bill without lines is absent, while a line without
    // project, target, source or new account stays with nulls. The project attributes come from
    // XMZJProjectAttrSQL used as sub-query P, which must supply RwID and every P column named here
    // or in the conditions.
    return std::string("select \r\n"
                       " H.RwID, H.BillTag, P.StdCode ProjectCode, P.StdName ProjectName, H.FileCode, H.SupFileCode, "
                       "H.AdjustFlag, T.StdCode TgtCode, T.StdName TgtName,\r\n"
                       " Src.StdCode MoneySrcCode, Src.StdName MoneySrcName, H.Year, I.Money, I.APRTMoney, "
                       "I.UnAPRTMoney, 0.00 as APRTRatio,\r\n"
                       " P.BuildUnitCode, P.BuildUnitName, \r\n"
                       " P.ProjTypeCode, P.ProjTypeName, \r\n"
                       " P.ProjPropCode, P.ProjPropName, \r\n"
                       " P.PlanTypeCode, P.PlanTypeName, \r\n"
                       " P.ProjScaleCode, P.ProjScaleName, \r\n"
                       " P.ProjUseCode, P.ProjUseName, \r\n"
                       " P.ProjPivotCode, P.ProjPivotName, \r\n"
                       " P.ProjAreaCode, P.ProjAreaName, \r\n"
                       " P.MngRelatCode, P.MngRelatName, \r\n"
                       " P.BuildStatCode, P.BuildStatName, \r\n"
                       " P.ProjWayCode, P.ProjWayName, \r\n"
                       " P.CfmUnitCode, P.CfmUnitName, \r\n"
                       " P.BuildAreaCode, P.BuildAreaName, \r\n"
                       " P.KMCode BudKMCode, P.KMName BudKMName,\r\n"
                       " NB.StdCode NewBudKMCode, NB.StdName NewBudKMName\r\n"
                       " from JJ_TgtProjIvstPlan_H H \r\n"
                       " inner join JJ_TgtProjIvstPlan_I I on H.RwID=I.MstrID\r\n"
                       " left outer join (") +
           XMZJProjectAttrSQL +
           ") P on I.ProjID = P.RwID\r\n"
           " left outer join JC_TargetProj T on H.TgtProjID = T.RwID\r\n"
           " left outer join JC_FinacSrc Src on H.MoneySrcID = Src.RwID\r\n"
           " left outer join JC_NewBudgetKM NB on I.NewBudKMID = NB.RwID" +
           cond;
}

// ---- 指标查询

void TQalysProjTgt::Assign(const platform::TQELBase& source) {
    // Files is taken over only from another TQalysProjTgt; for other sources the document numbers
    // here stay as they were.
    TQlysXMSFKBase::Assign(source);
    if (const auto* other = dynamic_cast<const TQalysProjTgt*>(&source)) Files = other->Files;
}

void TQalysProjTgt::DefineRecord(platform::IQELFilter& filter) {
    TQlysXMSFKBase::DefineRecord(filter);
    filter.DefineRecordData(Files);
}

// Lists the target lines one by one, without summing. Each condition is optional and begins with "
// and ", which the fixed "where 1=1" makes valid even when none or only some are set.
std::string TQalysProjTgt::BuildSQL() {
    std::string cond = TgtConditions(*this);
    // Each year bound is tested separately, so 2020 with an end year of 0 means 2020 and
    // everything later.
    if (Data.StrYear != 0) cond += fmt::format(" and H.Year >= {}", Data.StrYear);
    if (Data.TilYear != 0) cond += fmt::format(" and H.Year <= {}", Data.TilYear);
    cond += TgtFileConditions(Files);
    if (Data.MoneyFrom != 0) cond += fmt::format(" and I.Money >= {:.2f} ", Data.MoneyFrom);
    if (Data.MoneyTo != 0) cond += fmt::format(" and I.Money <= {:.2f} ", Data.MoneyTo);
    cond += OrgIf(" and H.OrgID = ", OrgID());
    return " select H.RwID, H.BillTag,\r\n"
           " T.StdCode ProjCode, T.StdName ProjName,\r\n"
           " W.StdCode WayCode, W.StdName WayName,\r\n"
           " KM.StdCode KMCode, KM.StdName KMName,\r\n"
           " A.StdCode AreaCode, A.StdName AreaName,\r\n"
           " H.Year, H.FileCode, H.ZIRFileCode DNVFileCode, H.FGWFileCode, H.CZJFileCode,\r\n"
           " S.StdCode SrcCode, S.StdName SrcName,\r\n"
           " I.Money\r\n"
           " from JJ_ProjTgt_H H\r\n"
           " inner join JJ_ProjTgt_I I on H.RwID=I.MstrID\r\n"
           " left outer join JC_TargetProj T on I.ITgtProjID=T.RwID\r\n"
           " left outer join JC_ProjWay W on T.WayID=W.RwID\r\n"
           " left outer join JC_BudgetKM KM on T.KMID=KM.RwID\r\n"
           " left outer join JC_FinacSrc S on H.MoneySrcID=S.RwID\r\n"
           " left outer join JC_BuildArea A on T.AreaID=A.RwID\r\n"
           " where 1=1" +
           cond + " order by ProjCode,WayCode";
}

// ---- 指标统计

void TQalysProjTgtStat::Assign(const platform::TQELBase& source) {
    TQlysXMSFKBase::Assign(source);
    if (const auto* other = dynamic_cast<const TQalysProjTgtStat*>(&source)) {
        Files = other->Files;
        StatType = other->StatType;
    }
}

void TQalysProjTgtStat::DefineRecord(platform::IQELFilter& filter) {
    TQlysXMSFKBase::DefineRecord(filter);
    filter.DefineRecordData(Files);
    filter.DefineField(StatType);
}

// Sums target money per node of the hierarchy StatType chooses. The join on "like tpStat.StdCode +
// '%'" repeats a line for each node above it and for its own: 100 on code 0101 counts under 01 and
// under 0101. Rows of different levels therefore must not be added together. The inner join drops
// lines without a code in that hierarchy.
std::string TQalysProjTgtStat::BuildSQL() {
    // These conditions act on the detail lines inside the sub-query, before summing, and may name
    // any hierarchy, not just the one the result is grouped by.
    const std::string cond = fmt::format(" and H.Year >={} and H.Year <= {}", Data.StrYear, Data.TilYear) +
                             TgtConditions(*this) + TgtFileConditions(Files) +
                             OrgIf(" and H.OrgID = ", OrgID());
    // The hierarchy's code prefix: every row when none is given.
    auto prefix = [](const std::string& codes) {
        // The outer where clause ends in "and", so something must follow it; a pattern matching
        // every code serves when no code is given. With 0101 given, this test on PrntCode also
        // hides node 01, whose sum would cover only the filtered part of its subtree.
        const std::string like = LikeAny("PrntCode", codes);
        return like.empty() ? std::string("PrntCode like '%'") : like;
    };
    // Shared by both forms of the statement. The aliases serve three users at once: the conditions
    // above, the selected columns and the join to tpStat.
    const std::string joins =
        "   from JJ_ProjTgt_H H\r\n"
        "   inner join JJ_ProjTgt_I I on H.RwID=I.MstrID\r\n"
        "   left outer join JC_TargetProj T on I.ITgtProjID=T.RwID\r\n"
        "   left outer join JC_ProjWay W on T.WayID=W.RwID\r\n"
        "   left outer join JC_BudgetKM KM on T.KMID=KM.RwID\r\n"
        "   left outer join JC_BuildArea A on T.AreaID=A.RwID\r\n"
        "   left outer join JC_FinacSrc S on H.MoneySrcID=S.RwID\r\n";
    // The project form also groups by document number and money source, so a project has one row
    // for each combination: two documents with the same source give two rows under one code. The
    // level is tested through abs, as it may be negative, and sets the indent: level 3 gives
    // (3-1)*2 = 4 spaces. Ordering by code puts a parent directly before its children.
    if (StatType == stProject)
        return " select PrntLvl Level,\r\n"
               " PrntCode Code,\r\n"
               " space((abs(PrntLvl)-1)*2) + PrntName Name,\r\n"
               " isnull(sum(SubMoney),0) SumMoney,\r\n"
               " FileCode, SrcCode, SrcName\r\n"
               " from (\r\n"
               "   select tpStat.StdCode PrntCode, tpStat.StdName PrntName, tpStat.Level PrntLvl,\r\n"
               "     H.FileCode FileCode,\r\n"
               "     T.StdCode ProjCode, W.StdCode WayCode,\r\n"
               "     S.StdCode SrcCode, S.StdName SrcName, I.Money SubMoney\r\n" +
               joins +
               "   inner join JC_TargetProj tpStat on T.StdCode like tpStat.StdCode + '%'\r\n"
               "   where 1=1\r\n"
               "   " +
               cond + fmt::format("\r\n ) tmp\r\n where abs(PrntLvl) <= {}\r\n and ", Data.CodeLevel) +
               prefix(Data.ProjCodes) +
               "\r\n group by PrntCode, PrntName, PrntLvl, FileCode, SrcCode, SrcName\r\n"
               " order by PrntCode";
    // Table, alias and code filter are chosen by three parallel tests that must agree for each
    // kind; any kind not named falls through to the project way. A new kind has to be added to all
    // three.
    const char* table = StatType == stMoneySrc ? "JC_FinacSrc" : StatType == stBudgetKM ? "JC_BudgetKM" : "JC_ProjWay";
    // The budget account is KM in this statement but B in StatSQL, because the joins differ; the
    // names cannot be swapped between the two.
    const char* alias = StatType == stMoneySrc ? "S" : StatType == stBudgetKM ? "KM" : "W";
    const std::string& codes = StatType == stMoneySrc   ? Data.MoneySrcCodes
                               : StatType == stBudgetKM ? Data.BudgetKMCode
                                                        : Data.ProjWayCode;
    // Unlike the project form, this one gives a single row per node, since document and source are
    // not in the group by.
    return " select PrntLvl Level,\r\n"
           " PrntCode Code,\r\n"
           " space((abs(PrntLvl)-1)*2) + PrntName Name,\r\n"
           " isnull(sum(SubMoney),0) SumMoney\r\n"
           " from (\r\n"
           "   select tpStat.StdCode PrntCode, tpStat.StdName PrntName, tpStat.Level PrntLvl,\r\n"
           "     T.StdCode ProjCode, W.StdCode WayCode,\r\n"
           "     S.StdCode SrcCode, I.Money SubMoney\r\n" +
           joins + fmt::format("   inner join {} tpStat on {}.StdCode like tpStat.StdCode + '%'\r\n", table, alias) +
           "   where 1=1\r\n"
           "   " +
           cond + fmt::format("\r\n ) tmp\r\n where abs(PrntLvl) <= {}\r\n and ", Data.CodeLevel) + prefix(codes) +
           "\r\n group by PrntCode, PrntName, PrntLvl\r\n"
           " order by PrntCode";
}

// ---- 投资统计, 拨付统计

std::string TQalysProjTgtStat::StatSQL(const std::string& cond, const char* innerSelect, const char* from) const {
    // Finishes a statement the caller has begun. innerSelect must open the sub-query with "from ("
    // and supply PrntCode, PrntName and PrntLvl; from must bring in the aliases P, S, B and W.
    // This method adds the join to the hierarchy, the conditions, the closing ") tmp", the level
    // limit, the grouping and the order. Projects roll up over JC_Project here, not over
    // JC_TargetProj as in the target statistics.
    const char* table = StatType == stProject    ? "JC_Project"
                        : StatType == stMoneySrc ? "JC_FinacSrc"
                        : StatType == stBudgetKM ? "JC_BudgetKM"
                                                 : "JC_ProjWay";
    const char* alias = StatType == stProject ? "P" : StatType == stMoneySrc ? "S" : StatType == stBudgetKM ? "B" : "W";
    const std::string& codes = StatType == stProject    ? Data.ProjCodes
                               : StatType == stMoneySrc ? Data.MoneySrcCodes
                               : StatType == stBudgetKM ? Data.BudgetKMCode
                                                        : Data.ProjWayCode;
    // Limits the nodes shown, while cond limits the lines summed. When empty, a pattern matching
    // every code takes its place below, because the text before it ends in "and".
    const std::string like = LikeAny("PrntCode", codes);
    return std::string(innerSelect) + from +
           fmt::format("   inner join {} tpStat on {}.StdCode like tpStat.StdCode + '%'\r\n", table, alias) +
           "   where 1=1\r\n"
           "   " +
           cond + fmt::format("\r\n ) tmp\r\n where abs(PrntLvl) <= {}\r\n and ", Data.CodeLevel) +
           (like.empty() ? std::string("PrntCode like '%'") : like) +
           "\r\n group by PrntCode, PrntName, PrntLvl\r\n"
           " order by PrntCode";
}

namespace {

// The investment-plan lines, their projects, hierarchies and money source.
constexpr char kIvstLinesFrom[] =
    "   left outer join JC_Project P on I.ProjID=P.RwID\r\n"
    "   left outer join JC_ProjWay W on P.ProjWayID=W.RwID\r\n"
    "   left outer join JC_FinacSrc S on H.MoneySrcID=S.RwID\r\n"
    "   left outer join JC_BudgetKM B on P.KMID=B.RwID\r\n"
    "   left outer join JC_NewBudgetKM NB on I.NewBudKMID=NB.RwID\r\n";

}  // namespace

// Rolls up the plan lines with their amount and its APRTMoney and UnAPRTMoney parts. All three are
// summed from the same line, so they cover the same set of lines in every row.
std::string TQalysIvstPlanStat::BuildSQL() {
    std::string cond = fmt::format(" and H.Year >={} and H.Year <= {}", Data.StrYear, Data.TilYear);
    cond += LikeCodes("P.StdCode", Data.ProjCodes) + LikeIf(" and W.StdCode like ", Data.ProjWayCode) +
            LikeCodes("S.StdCode", Data.MoneySrcCodes);
    // Only FileCode of the document numbers is used here; the other three in Files have no effect
    // on this query.
    if (!Files.FileCode.empty()) cond += " and H.FileCode like " + LikeContains(Files.FileCode);
    cond += LikeIf(" and NB.StdCode like ", Data.NewBudgetKMCode) + LikeIf(" and B.StdCode like ", Data.BudgetKMCode);
    cond += OrgIf(" and H.OrgID = ", OrgID());
    return StatSQL(cond,
                          " select PrntLvl Level,\r\n"
                          " PrntCode Code,\r\n"
                          " space((abs(PrntLvl)-1)*2) + PrntName Name,\r\n"
                          " isnull(sum(SubMoney),0) SumMoney,\r\n"
                          " isnull(sum(APRTMoney),0) YBMoney,\r\n"
                          " isnull(sum(UnAPRTMoney),0) WBMoney,\r\n"
                          " 0.00 as APRTRatio\r\n"
                          " from (\r\n"
                          "   select tpStat.StdCode PrntCode, tpStat.StdName PrntName, tpStat.Level PrntLvl,\r\n"
                          "     P.StdCode ProjCode, W.StdCode WayCode,\r\n"
                          "     S.StdCode SrcCode, I.Money SubMoney, I.APRTMoney, I.UnAPRTMoney\r\n"
                          "   from JJ_TgtProjIvstPlan_H H\r\n"
                          "   inner join JJ_TgtProjIvstPlan_I I on H.RwID=I.MstrID\r\n",
                          kIvstLinesFrom);
}

// Starts from the payment bills but sums the money of the plan lines they refer to, through
// I.IvstPlanID. A payment line without a plan line adds nothing, and isnull turns a sum with no
// amounts at all into 0.
std::string TQalysBudgtPayStat::BuildSQL() {
    std::string cond = fmt::format(" and H.Year >={} and H.Year <= {}", Data.StrYear, Data.TilYear);
    cond += LikeCodes("P.StdCode", Data.ProjCodes) + LikeIf(" and W.StdCode like ", Data.ProjWayCode) +
            LikeCodes("S.StdCode", Data.MoneySrcCodes);
    // Matches the plan's document number as kept on the payment bill, not a number of the payment
    // bill itself.
    if (!Files.FileCode.empty()) cond += " and H.PlanFileCode like " + LikeContains(Files.FileCode);
    cond += OrgIf(" and H.OrgID = ", OrgID());
    // Here both account filters depend on the application flag, whereas the plan statistics above
    // apply them regardless.
    if (UIContext().GetAppFlag(projfund_jobs::AppVer_CZJJXM))
        cond += LikeIf(" and NB.StdCode like ", Data.NewBudgetKMCode) + LikeIf(" and B.StdCode like ", Data.BudgetKMCode);
    // Several payment lines can lead to one plan line, and distinct folds the equal rows this
    // gives: a plan line of 100 reached from two payment lines of the same project and source adds
    // 100 to a node, not 200.
    return StatSQL(cond,
                   " select PrntLvl Level,\r\n"
                   " PrntCode Code,\r\n"
                   " space((abs(PrntLvl)-1)*2) + PrntName Name,\r\n"
                   " isnull(sum(SubMoney),0) SumMoney,\r\n"
                   " isnull(sum(APRTMoney),0) YBMoney,\r\n"
                   " isnull(sum(UnAPRTMoney),0) WBMoney\r\n"
                   " from (\r\n"
                   "   select distinct tpStat.StdCode PrntCode, tpStat.StdName PrntName, tpStat.Level PrntLvl,\r\n"
                   "     P.StdCode ProjCode, W.StdCode WayCode,\r\n"
                   "     S.StdCode SrcCode, TI.Money SubMoney, TI.APRTMoney, TI.UnAPRTMoney\r\n"
                   "   from JJ_ProjBdgtPay_H H\r\n"
                   "   inner join JJ_ProjBdgtPay_I I on H.RwID=I.MstrID\r\n"
                   "   left outer join JJ_TgtProjIvstPlan_I TI on TI.RwID=I.IvstPlanID\r\n",
                   kIvstLinesFrom);
}

// ---- " 投资计划查询 "

void TQalysGXIvst::Assign(const platform::TQELBase& source) {
    TQlysXMSFKBase::Assign(source);
    if (const auto* other = dynamic_cast<const TQalysGXIvst*>(&source)) {
        IvstType = other->IvstType;
        ShowSrcItems = other->ShowSrcItems;
        // The money sources are copied item by item into new entries, in the same order, so the
        // copy builds the same columns without asking the database.
        items_.Clear();
        for (int i = 0; i < other->SRCItemCount(); ++i) items_.Add<TQalysPayTypeItem>().Data = other->GetSRCItems(i).Data;
    }
}

void TQalysGXIvst::DefineRecord(platform::IQELFilter& filter) {
    TQlysXMSFKBase::DefineRecord(filter);
    // The money sources are not handed to the filter; a restored query gets them when SetUIContext
    // is called with a context.
    filter.DefineField(IvstType);
    filter.DefineField(ShowSrcItems);
}

void TQalysGXIvst::SetUIContext(platform::TK8UIContext* context) {
    // The comparison must come before the base call, which would otherwise already have replaced
    // the old context. For the same reason the fetch is given the new context directly. Setting
    // the same context again, or null, loads nothing.
    if (context && context != GetUIContext()) FetchSRCItems(*context);
    TQlysXMSFKBase::SetUIContext(context);
}

void TQalysGXIvst::FetchSRCItems(platform::TK8UIContext& context) {
    // The order by decides the sequence of the column pairs in BuildSQL.
    XMZJFetchItems(context, "select * from JC_FinacSrc where Level<0 order by StdCode", items_);
}

// Turns the lines of each plan bill into columns: one row per bill, with a pair of sums per money
// source. IvstType picks the measured pair, TNCMoney and TCHGMoney for the total investment,
// otherwise Money and CHGMoney.
std::string TQalysGXIvst::BuildSQL() {
    const bool total = IvstType == itTotalIvst;
    const char* nc = total ? "TNCMoney" : "Money";
    const char* tz = total ? "TCHGMoney" : "CHGMoney";
    // The text begins with a comma because it continues the fixed column list. The totals run over
    // all lines of the bill, so they include sources that have no column pair of their own.
    std::string columns = fmt::format(", sum(I.{}) TotalNC, sum(I.{}) TotalTZ ", nc, tz);
    // The row id of the source becomes part of the column names: id 7 gives NC7 and TZ7, each
    // adding only the lines whose MoneySrcID is 7. A reader of the result must form the names from
    // the same ids.
    for (int i = 0; i < SRCItemCount(); ++i)
        columns += fmt::format(" ,sum(case when I.MoneySrcID={0} then I.{1} else 0 end) NC{0} ,sum(case when "
                               "I.MoneySrcID={0} then I.{2} else 0 end) TZ{0}\r\n",
                               GetSRCItems(i).Data.RwID, nc, tz);
    std::string cond = LikeCodes("P.StdCode", Data.ProjCodes, " and ", "", " Like ");
    // The year counts only under this application flag and when it is not 0; it is then an exact
    // match, not the start of a range.
    if (UIContext().GetAppFlag(projfund_jobs::AppVer_GXJJXM) && Data.StrYear != 0)
        cond += fmt::format(" and H.ZTYear={}", Data.StrYear);
    cond += OrgIf(" and H.OrgID = ", OrgID());
    // Inner joins leave out bills without lines or without a project. Grouping by H.RwID keeps two
    // bills of the same project and year as separate rows.
    return " select H.RwID, H.BillTag, H.ZTYear,\r\n"
           "  P.StdCode ProjCode, P.StdName ProjName\r\n"
           "  " +
           columns +
           " from JJ_ProjIvstPlan_H H\r\n"
           "  inner join JJ_ProjIvstPlan_I I on H.RwID = I.MstrID\r\n"
           "  inner join JC_Project P on H.ProjectID = P.RwID\r\n"
           " where 1=1 " +
           cond + " group by H.RwID, H.BillTag, H.ZTYear, P.StdCode, P.StdName";
}

// ---- "  投资完成情况  "

std::string TQalysGXIvstFinished::BuildSQL() {
    // The confirmed payments of each year per project: money plus offsets,
    // without the lines that another line offsets.
    const std::string payments =
        "\t\t(select H.ZTYear, H.ProjectID ProjID, sum(isnull(I.Money,0)+isnull(I.OffsetMoney,0)) PayMoney\r\n"
        " \t\tfrom JJ_ProjPay_H H inner join JJ_ProjPay_I I on H.RwID = I.MstrID\r\n"
        " \t\twhere H.ConfirmFlag=1\r\n"
        "       and not(I.PayTypeID in (select OffsetID from JJ_ProjPay_I where  not (OffsetID is null or "
        "OffsetID=0)))\r\n"
        " \t\tgroup by H.ZTYear, H.ProjectID\r\n"
        " \t\t)";
    std::string cond = LikeCodes("P.StdCode", Data.ProjCodes, " and ", "", " Like ");
    // The year may come from either side, since a row can have only a plan or only payments;
    // testing one side alone would lose the rows of the other.
    if (Data.StrYear != 0) cond += fmt::format(" and (ivst.ZTYear={0} or Pay.ZTYear={0})", Data.StrYear);
    cond += OrgIf(" and P.OrgID = ", OrgID());
    // Plans and payments join the project without the year, so two plan years and two payment
    // years give four pairs; the where clause keeps the pairs of equal years and the rows with one
    // side null. The running total pairs the payments with themselves: 100 in 2019 and 50 in 2020
    // give 50 and 150 for 2020. The ratios divide by the changed plan money if it is not 0, else
    // by the original, else answer 0: 50 paid against 200 changed to 250 is 20.
    return "select P.StdCode ProjCode, P.StdName ProjName,\r\n"
           " case when Ivst.ZTYear is null then Pay.ZTYear else Ivst.ZTYear end ZTYear,\r\n"
           " Ivst.TNCIvstMoney, Ivst.TCHGIvstMoney, Ivst.NCIvstMoney, Ivst.CHGIvstMoney, Pay.PayMoney, "
           "Pay.LJPayMoney,\r\n"
           " (case when Ivst.TCHGIvstMoney<>0 then Pay.LJPayMoney/Ivst.TCHGIvstMoney when Ivst.TNCIvstMoney<>0 then "
           "Pay.LJPayMoney/Ivst.TNCIvstMoney else 0 end)*100 LJRatio,\r\n"
           " (case when Ivst.CHGIvstMoney<>0 then Pay.PayMoney/Ivst.CHGIvstMoney when Ivst.NCIvstMoney<>0 then "
           "Pay.PayMoney/Ivst.NCIvstMoney else 0 end)*100 Ratio\r\n"
           " from JC_Project P\r\n"
           " left outer join (\r\n"
           " \t select H.ZTYear, H.ProjectID ProjID,\r\n"
           "      sum(H.TNCTotalMoney) TNCIvstMoney, sum(H.TCHGTotalMoney) TCHGIvstMoney,\r\n"
           "      sum(H.NCTotalMoney) NCIvstMoney, sum(H.CHGTotalMoney) CHGIvstMoney\r\n"
           " \t from JJ_ProjIvstPlan_H H\r\n"
           " \t where H.ConfirmFlag=1\r\n"
           " \t group by H.ZTYear, H.ProjectID\r\n"
           " ) Ivst on P.RwID = Ivst.ProjID\r\n"
           "\r\n"
           " left outer join(\r\n"
           " \tselect a.ZTYear, a.ProjID,\r\n"
           " \t\tsum(case when a.ZTYear=b.ZTYear then a.PayMoney else 0 end) PayMoney,\r\n"
           " \t\tsum(case when a.ZTYear>=b.ZTYear then b.PayMoney else 0 end) LJPayMoney\r\n"
           " \tfrom\r\n"
           " " +
           payments +
           " a\r\n"
           " \tcross join\r\n"
           " " +
           payments +
           " b\r\n"
           " \twhere a.ProjID = b.ProjID\r\n"
           " \tGroup by a.ztyear, a.ProjID\r\n"
           " ) Pay on P.RwID = Pay.ProjID\r\n"
           " where    ( Ivst.ZTYear = Pay.ZTYear\r\n"
           "     or (Ivst.ZTYear is null and not Pay.ZTYear is null)\r\n"
           "     or (not Ivst.ZTYear is null and Pay.ZTYear is null)\r\n"
           "   )" +
           cond;
}

// ---- " 项目资金概况 "

std::string TQalysProjInfos::BuildSQL() {
    // Receipts or payments of every project's subtree, under a date condition.
    auto sums = [](const char* money, const char* head, const char* line, const char* project,
                   const std::string& when, const char* alias) {
        // A is the project on the bill and P each project whose code begins A's, so a parent
        // includes its descendants. Grouping by code gives one row per project, which keeps the
        // six left joins from multiplying one another. The last argument names the sum after the
        // money column: Money becomes RcvMoney, PayMoney stays, and the outer select relies on
        // these names.
        return fmt::format(" left outer join\r\n"
                           " (\r\n"
                           " \tselect P.StdCode, sum(isnull(I.{0},0)) {6}\r\n"
                           " \tfrom {1} H\r\n"
                           " \tinner join {2} I on H.RwID=I.MstrID\r\n"
                           " \tinner join JC_Project A on H.{3}=A.RwID\r\n"
                           " \tinner join JC_Project P on  A.StdCode like P.StdCode +'%'\r\n"
                           " \twhere {4}\r\n"
                           " \tGroup by P.StdCode\r\n"
                           " ) {5} on ProjBase.StdCode = {5}.StdCode\r\n",
                           money, head, line, project, when, alias,
                           std::string_view(money) == "Money" ? "RcvMoney" : "PayMoney");
    };
    const int year = Data.StrYear, month = Data.StrMonth;
    platform::TDateTime last = 0;
    // The date is encoded only for a positive year and a month from 1 to 12; otherwise last
    // remains 0.
    if (year > 0 && month >= 1 && month <= 12) last = platform::EndOfTheMonth(platform::EncodeDate(year, month, 1));
    // BillDate carries no alias, so of the tables joined in sums only one may have a column of
    // that name, or the statement is ambiguous.
    const std::string inMonth = fmt::format("Year(BillDate)={} and Month(BillDate)={}", year, month);
    // From January to the chosen month of the same year: for 2024 and 3, bills of January to March
    // 2024. The condition after it has no lower limit and so includes earlier years.
    const std::string toMonth = fmt::format("Year(BillDate)={} and Month(BillDate)<={}", year, month);
    const std::string toEnd = fmt::format("BillDate<='{}'", DateText(last));
    const std::string cond = LikeCodes("ProjBase.StdCode", Data.ProjCodes) + OrgIf(" and ProjBase.OrgID = ", OrgID());
    // The balance uses the receipts and payments summed from the bills up to the end date, so it
    // agrees with TotalRcv and TotalPay in the same row. TotalGS and TotalYS are summed over each
    // project's subtree in ProjBase.
    return std::string(" select ProjBase.StdCode ProjCode, ProjBase.StdName ProjName, ProjBase.Level,\r\n"
                       " ProjBase.TotalGS, ProjBase.TotalYS,\r\n"
                       " RcvMonth.RcvMoney RcvMonth, RcvYear.RcvMoney RcvYear, RcvAll.RcvMoney TotalRcv,\r\n"
                       " PayMonth.PayMoney PayMonth, PayYear.PayMoney PayYear, PayAll.PayMoney TotalPay,\r\n"
                       // A project with receipts and no payments (or the other way) has a balance too.
                       " isnull(RcvAll.RcvMoney,0)-isnull(PayAll.PayMoney,0) TotalYE\r\n"
                       "  from\r\n"
                       " (\r\n"
                       " \tselect P.OrgID, P.Level, P.StdCode, P.StdName, sum(isnull(A.TotalGS,0)) TotalGS, "
                       "sum(isnull(A.TotalBudget,0)) TotalYS,\r\n"
                       " \t\tsum(isnull(A.TotalRcv,0)) TotalRcv, sum(isnull(A.TotalPay,0)) TotalPay,\r\n"
                       " \t\tsum(isnull(A.TotalRcv,0)-isnull(A.TotalPay,0)) TotalYE\r\n"
                       " \tfrom JC_Project A\r\n"
                       " \tinner join JC_Project P on A.StdCode like P.StdCode +'%'\r\n"
                       " \tgroup by P.OrgID, P.Level, P.StdCode, P.StdName\r\n"
                       " ) ProjBase\r\n") +
           sums("Money", "JJ_ProjRcv_H", "JJ_ProjRcv_I", "ProjectID", inMonth, "RcvMonth") +
           sums("Money", "JJ_ProjRcv_H", "JJ_ProjRcv_I", "ProjectID", toMonth, "RcvYear") +
           sums("Money", "JJ_ProjRcv_H", "JJ_ProjRcv_I", "ProjectID", toEnd, "RcvAll") +
           sums("PayMoney", "JJ_Pay_H", "JJ_Pay_I", "ProjID", inMonth, "PayMonth") +
           sums("PayMoney", "JJ_Pay_H", "JJ_Pay_I", "ProjID", toMonth, "PayYear") +
           sums("PayMoney", "JJ_Pay_H", "JJ_Pay_I", "ProjID", toEnd, "PayAll") + " where 1=1 " + cond;
}

}  // namespace projfund_client
