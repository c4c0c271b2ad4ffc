/*
 * Turns the conditions in Data into the SQL text of the budget queries; no query is run here. The
 * context comes first through SetUIContext, because it supplies the default years, the budget kind
 * and the edition; the picks then go into Data, and BuildSQL puts the statement together. The two
 * progress queries share one outer statement and differ in the inner pair of sums they hand it,
 * while the estimate and budget lists switch statements with the edition. Conditions are built as
 * finished fragments that name table aliases, so an alias can't be renamed in a statement without
 * changing its conditions too.
 */
#include "K8_Util_QalysFilter_XMZJ_Budget.h"

#include <fmt/format.h>

#include "K8_Const_XMZJ.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/data/xmzjctrlitem.h"

namespace projfund_client {

K8_REGISTER_CLASSES(TQalysCYSXM, TQalysYSBFJD, TQalysYSZJSKJD, TQalysGS, TQalysYS, TQalysYSFinished, TQalysBudgtPay);

// The name goes into statements that are otherwise the same for both kinds, so the two tables must
// both offer the columns read through alias I: MstrID, IProjectID, BudgetMode, Money and
// MoneySrcID.
const char* XMZJBudgetDetailTable(bool bySrc) { return bySrc ? "JJ_ProjBudget_I_Src" : "JJ_ProjBudget_I"; }

// The line's mode and amount are named with the line's alias: estimate heads
// have a mode column of their own, and an unqualified name is refused as
// ambiguous.
const char* const XMZJPlanJoinSQL =
    "                      --总概算数\r\n"
    " left outer join (\r\n"
    " \tselect H.ProjectID ProjID, sum(isnull(case when I.PPModeCode=159 then -I.Money else I.Money end,0)) "
    "PlanMoney\r\n"
    " \tfrom JJ_ProjPlan_H H inner join JJ_ProjPlan_I I on H.RwID=I.MstrID\r\n"
    "   where H.ConfirmFlag = 1\r\n"
    " \tgroup by H.ProjectID\r\n"
    " ) PPlan on P.RwID = PPlan.ProjID\r\n";

namespace {

// Asked of the context at each call, so a builder given another context writes the statement of
// that context's edition.
bool EditionA(const TQlysXMSFKBase& q) { return q.UIContext().GetAppFlag(projfund_jobs::AppVer_XMZJA); }

// The progress queries: the inner pair of budgets and appropriations (or
// receipts) per project and year, added up over each project's subtree.
std::string ProgressSQL(const TQlysXMSFKBase& q, const std::string& inner) {
    // The prefix join lets a project collect its own rows and those below it: with 100 on 0101 and
    // 50 on 0102 in one year, project 01 shows 150. The inner text must define XM, XMYS and XMSK
    // and end where a closing parenthesis can follow. Both year bounds apply even when they are 0,
    // and the organisation tested is that of the collecting project. The inner text and the
    // project condition are joined outside fmt::format, so a brace in typed text isn't taken for a
    // placeholder.
    return " select XM.StdCode, XM.StdName, BFQK.ZTYear, sum(BFQK.YSJE) YSJE, sum(BFQK.SKJE) SKJE, sum(BFQK.WBJE) "
           "WBJE from ( \tselect XM.StdCode, XM.StdName, XMYS.ZTYear, XMYS.YSJE, XMSK.SKJE, (XMYS.YSJE - XMSK.SKJE) as "
           "WBJE \tfrom " +
           inner + " ) BFQK, JC_Project XM where BFQK.StdCode like XM.StdCode+'%' and " +
           TQlysXMSFKBase::LikeOrAll("XM.StdCode", q.Data.ProjCodes) +
           fmt::format(" and (BFQK.ZTYear >= {0} and BFQK.ZTYear<={1}) and (XM.OrgID={2} or {2}=0) group by "
                       "XM.StdCode, XM.StdName, BFQK.ZTYear",
                       q.Data.StrYear, q.Data.TilYear, q.OrgID());
}

}  // namespace

// ---- 预算执行情况

void TQalysCYSXM::Assign(const platform::TQELBase& source) {
    // A source of another builder type has no BudgetYear; the cast then gives null and this
    // object's year stays as it was.
    TQlysXMSFKBase::Assign(source);
    if (const auto* other = dynamic_cast<const TQalysCYSXM*>(&source)) BudgetYear = other->BudgetYear;
}

// BudgetYear lies outside Data, so it has to be named here and in Assign; a further field of this
// class needs both as well.
void TQalysCYSXM::DefineRecord(platform::IQELFilter& filter) {
    TQlysXMSFKBase::DefineRecord(filter);
    filter.DefineField(BudgetYear);
}

void TQalysCYSXM::SetUIContext(platform::TK8UIContext* context) {
    // Compared before the base call, which takes over the new context; afterwards the two pointers
    // would be equal and the year would stay unset. Setting the same context again keeps a year
    // chosen in the meantime.
    if (context && context != GetUIContext()) BudgetYear = context->GetCurrYear();
    TQlysXMSFKBase::SetUIContext(context);
}

std::string TQalysCYSXM::BuildSQL() {
    // Budget and bank roll are each summed per project before they meet, and both are inner joins,
    // so a project needs a budget and bank movements in BudgetYear to appear. With a budget of
    // 100, receipts of 80 and payments of 120, BNWBYSJE is 20 (budget not yet received), BNCYSJE
    // is 20 (paid beyond the budget) and CYSBL is 20 percent. Organisation 0 passes every project.
    return fmt::format(
        "Select JC_Project.StdCode as XMID,JC_Project.StdName as XMMC,XMYE.ZtYear as ND,NDYS.YSJE as "
        "BNYSJE,XMYE.LJSK as BNLJSK,XMYE.LJFK as BNLJFK,(case when XMYE.LJSK < NDYS.YSJE then (NDYS.YSJE - XMYE.LJSK) "
        "else 0 end) as BNWBYSJE, (case when XMYE.LJFK > NDYS.YSJE then (XMYE.LJFK - NDYS.YSJE) else 0 end) as "
        "BNCYSJE, (case when XMYE.LJFK > NDYS.YSJE then Round(((XMYE.LJFK - NDYS.YSJE) / NDYS.YSJE)*100,2) else 0 "
        "end) as CYSBL From JC_Project,(Select I.IProjectID,H.ZtYear,Sum(I.Money)as YSJE From JJ_ProjBudget_H H, {2} "
        "I Where H.RwID=I.MstrID and H.ZtYear = {0} Group By I.IProjectID,H.ZtYear)NDYS,(Select "
        "ProjectID,ZtYear,Sum(XM_JF)as LJSK,Sum(XM_DF)as LJFK From JJ_BankRoll Where ZtYear={1} Group By "
        "ProjectID,Ztyear)XMYE  Where JC_Project.RwID = NDYS.IProjectID  And JC_Project.RwID = XMYE.ProjectID  and "
        "({3}=0 or JC_Project.OrgID={3})",
        BudgetYear, BudgetYear, XMZJBudgetDetailTable(Data.BudgetBySrc), OrgID());
}

// ---- 预算资金拨付进度, 预算资金收款进度

std::string TQalysYSBFJD::BuildSQL() {
    // Each side is grouped by year and project before the join; joining the lines directly would
    // count every budget line once per appropriation line. Budget lines of 100 and of 30 in mode
    // 159 give a YSJE of 70. A year with only one of the two sides yields no row.
    return ProgressSQL(
        *this, fmt::format("\t\t(select H.ZTYear, H.ProjectID, sum(case when I.BudgetMode = 159 then I.Money*-1 else "
                           "I.Money end) as YSJE from JJ_ProjBudget_H H, {} I where H.RwID=I.MstrID group by H.ZTYear, "
                           "H.ProjectID) XMYS, \t\t(select H.ZTYear, H.ProjectID, sum(I.Money) SKJE from "
                           "JJ_ProjBdgtPay_H H, JJ_ProjBdgtPay_I I where H.RwID=I.MstrID group by H.ZTYear, "
                           "H.ProjectID) XMSK, \t\tJC_Project XM \twhere \t\tXM.RwID = XMYS.ProjectID \t\tand XM.RwID "
                           "= XMSK.ProjectID \t\tand XMYS.ZTYear = XMSK.ZTYear",
                           XMZJBudgetDetailTable(Data.BudgetBySrc)));
}

// Here the project is taken from the line (IProjectID) and not from the bill head as in
// TQalysYSBFJD, so lines of one bill can count towards different projects.
std::string TQalysYSZJSKJD::BuildSQL() {
    return ProgressSQL(
        *this, fmt::format("\t\t(select H.ZTYear, I.IProjectID, sum(case when I.BudgetMode = 159 then I.Money*-1 "
                           "else I.Money end) as YSJE from JJ_ProjBudget_H H,{} I where H.RwID=I.MstrID group by "
                           "H.ZTYear, I.IProjectID) XMYS, \t\t(select H.ZTYear, I.IProjectID, sum(I.Money) SKJE from "
                           "JJ_ProjRcv_H H, JJ_ProjRcv_I I where H.RwID=I.MstrID group by H.ZTYear, I.IProjectID) "
                           "XMSK, \t\tJC_Project XM \twhere \t\tXM.RwID = XMYS.IProjectID \t\tand XM.RwID = "
                           "XMSK.IProjectID \t\tand XMYS.ZTYear = XMSK.ZTYear",
                           XMZJBudgetDetailTable(Data.BudgetBySrc)));
}

// ---- 概算查询 / 总投资查询

void TQalysGS::SetUIContext(platform::TK8UIContext* context) {
    // The caption is set after the base call and follows the same edition flag that BuildSQL
    // tests, so title and statement agree. A null context leaves the caption alone.
    TQlysXMSFKBase::SetUIContext(context);
    if (context) SetCaption(context->GetAppFlag(projfund_jobs::AppVer_XMZJA) ? "总投资查询" : "概算查询");
}

std::string TQalysGS::BuildSQL() {
    // The condition is appended to either statement below, so both must keep the aliases P and H.
    std::string cond = LikeCodes("P.StdCode", Data.ProjCodes);
    if (OrgID() != 0) cond += fmt::format(" and H.OrgID = {}", OrgID());
    // Edition A lists one row per bill, with the amount and its sign taken from the head. PTCode
    // and PTName are returned blank so that both editions answer with the same columns.
    if (EditionA(*this))
        return " select H.RwID, H.BillTag, P.StdCode ProjCode, P.StdName ProjName, '' PTCode, '' PTName, E.EnumValue "
               "ModeName, (case when H.PPModeCode=159 then -H.TotalMoney else H.TotalMoney end) Money, H.Remark from "
               "JJ_ProjPlan_H H inner join JC_Project P on H.ProjectID=P.RwID left outer join JC_EnumDict E on "
               "H.PPModeCode = E.EnumID where 1=1 " +
               cond;
    // One row per estimate line, signed by the line's own mode. The outer joins keep lines whose
    // content or mode has no dictionary entry. Unconfirmed bills are listed too, whereas
    // XMZJPlanJoinSQL adds up confirmed ones only.
    return " select H.RwID, H.BillTag, P.StdCode ProjCode, P.StdName ProjName, PT.StdCode PTCode, PT.StdName PTName, "
           "E.EnumValue ModeName, (case when I.PPModeCode=159 then -I.Money else I.Money end) Money, H.Remark from "
           "JJ_ProjPlan_H H inner join JJ_ProjPlan_I I on H.RwID=I.MstrID inner join JC_Project P on "
           "H.ProjectID=P.RwID left outer join JC_PayContent PT on I.MoneySrcID=PT.RwID left outer join JC_EnumDict E "
           "on I.PPModeCode = E.EnumID where 1=1 " +
           cond;
}

// ---- 预算查询

void TQalysYS::SetUIContext(platform::TK8UIContext* context) {
    if (context) {
        platform::TXmZjCtrlItem options(*context);
        options.Load();
        // Kind 1 means budgets by use; any other value selects the by-source table. A BudgetBySrc
        // set by hand before this call is overwritten.
        Data.BudgetBySrc = options.Data.BudgetKind != 1;
    }
    TQlysXMSFKBase::SetUIContext(context);
}

std::string TQalysYS::BuildSQL() {
    std::string cond = LikeCodes("P.StdCode", Data.ProjCodes);
    if (OrgID() != 0) cond += fmt::format(" and H.OrgID = {}", OrgID());
    // The bill list of edition A reads the heads alone, so the budget kind has no influence on it.
    if (EditionA(*this))
        return " select H.RwID, H.BillTag, P.StdCode ProjCode, P.StdName ProjName, H.JZFlag,'' PTCode, '' PTName, "
               "E.EnumValue ModeName, (case when H.BudgetMode=159 then -H.TotalMoney else H.TotalMoney end) Money, "
               "H.Remark from JJ_ProjBudget_H H inner join JC_Project P on H.ProjectID=P.RwID left outer join "
               "JC_EnumDict E on H.BudgetMode = E.EnumID where 1=1 " +
               cond;
    // The detail table and the dictionary behind PT must change together: MoneySrcID points into
    // JC_FinacSrc for budgets by source and into JC_PayContent for budgets by use, and the wrong
    // pairing would show unrelated names. The condition is added after formatting because typed
    // text may contain braces.
    return fmt::format(" select H.RwID, H.BillTag, P.StdCode ProjCode, P.StdName ProjName, PT.StdCode PTCode, "
                       "PT.StdName PTName, E.EnumValue ModeName, (case when I.BudgetMode=159 then -I.Money else "
                       "I.Money end) Money, H.Remark  from JJ_ProjBudget_H H inner join {0} I on H.RwID=I.MstrID "
                       "inner join JC_Project P on H.ProjectID=P.RwID left outer join {1}  PT on "
                       "I.MoneySrcID=PT.RwID left outer join JC_EnumDict E on I.BudgetMode = E.EnumID where 1=1 ",
                       XMZJBudgetDetailTable(Data.BudgetBySrc), Data.BudgetBySrc ? "JC_FinacSrc" : "JC_PayContent") +
           cond;
}

// ---- 预算完成情况 (the budget lines' mode and amount named with their alias too)

std::string TQalysYSFinished::BuildSQL() {
    // The year bounds test the payment year, so setting either one drops projects without
    // payments; 0 leaves that side open.
    std::string cond = " where 1=1 " + LikeCodes("P.StdCode", Data.ProjCodes);
    if (Data.StrYear != 0) cond += fmt::format(" and PPay.ZTYear >= {} ", Data.StrYear);
    if (Data.TilYear != 0) cond += fmt::format(" and PPay.ZTYear <= {} ", Data.TilYear);
    if (OrgID() != 0) cond += fmt::format(" and P.OrgID = {}", OrgID());
    // Payments set the years: the budget is joined on PPay.ZTYear, so its join must come after
    // PPay, and a budget year without payments gets no row. PlanMoney covers the whole project and
    // repeats in each of its years. A budget of 100 with 60 paid leaves a BdgtYE of 40; with no
    // budget it is -60. The line breaks after the "--" remarks are needed, or the rest of the text
    // would become part of the remark.
    return std::string(" select P.RwID ProjID, P.StdCode ProjCode, P.StdName ProjName, PPay.ZTYear,\r\n"
                       "   P.TotalMoney, PPlan.PlanMoney, PBdgt.BdgtMoney, PPay.PayMoney, "
                       "isnull(PBdgt.BdgtMoney,0)-isnull(PPay.PayMoney,0) as BdgtYE\r\n"
                       " from JC_Project P\r\n") +
           XMZJPlanJoinSQL +
           "                      --付款总额\r\n"
           " left outer join (\r\n"
           " \tselect H.ProjectID ProjID, H.ZTYear, sum(isnull(I.Money,0)) PayMoney\r\n"
           " \tfrom JJ_ProjPay_H H inner join JJ_ProjPay_I I on H.RwID=I.MstrID\r\n"
           " \tgroup by H.ProjectID, H.ZTYear\r\n"
           " ) PPay on P.RwID = PPay.ProjID\r\n"
           "                      --年度预算数\r\n"
           " left outer join (\r\n"
           " \tselect H.ProjectID ProjID, H.ZTYear, sum(isnull(case when I.BudgetMode=159 then -I.Money else I.Money "
           "end,0)) BdgtMoney\r\n"
           " \tfrom JJ_ProjBudget_H H inner join JJ_ProjBudget_I I on H.RwID=I.MstrID\r\n"
           "   where H.ConfirmFlag = 1\r\n"
           " \tgroup by H.ProjectID, H.ZTYear\r\n"
           " )PBdgt on P.RwID = PBdgt.ProjID and PBdgt.ZTYear=PPay.ZTYear" +
           cond;
}

// ---- 资金拨付明细

void TQalysBudgtPay::Assign(const platform::TQELBase& source) {
    // The two document numbers exist only in this class, so a source of another type leaves them
    // unchanged.
    TQlysXMSFKBase::Assign(source);
    if (const auto* other = dynamic_cast<const TQalysBudgtPay*>(&source)) {
        PlanFileCode = other->PlanFileCode;
        TgtFileCode = other->TgtFileCode;
    }
}

// Both document numbers sit beside Data and must be defined one by one after the shared fields.
void TQalysBudgtPay::DefineRecord(platform::IQELFilter& filter) {
    TQlysXMSFKBase::DefineRecord(filter);
    filter.DefineField(PlanFileCode);
    filter.DefineField(TgtFileCode);
}

std::string TQalysBudgtPay::BuildSQL() {
    std::string cond =
        fmt::format(" where H.BillDate>='{}' and H.BillDate <= '{}'", DateText(Data.StrDate), DateText(Data.TilDate));
    // Each fragment is applied with the conditions so far as " %0:s ...".
    auto apply = [&cond](const std::string& fragment) { cond = " " + cond + fragment; };
    // LikeAny gives "" when no code is set; without the test a bare " and " would break the
    // statement.
    auto applyLike = [&](const std::string& expr, const std::string& codes) {
        if (const std::string like = LikeAny(expr, codes); !like.empty()) apply(" and " + like);
    };
    // This branch takes projects by code prefix and accepts confirmed bills only; the other one
    // takes a code range and leaves the confirm flag untested.
    if (GivenObject()) {
        apply(fmt::format(" and H.Year >= {} and H.Year <= {}", Data.StrYear, Data.TilYear));
        applyLike("P.StdCode", Data.ProjCodes);
        apply(" and H.ConfirmFlag = 1");
    } else {
        // A code range; a picked list matches any of its codes instead.
        const std::vector<std::string> projects = XMZJListItems(Data.ProjCodes);
        // One item is the lower end of the range: 0102 with an EndProjCode of 0105 finds 0102 to
        // 0105, but not 010501, which sorts after 0105. Without an end code the range is open
        // upwards. No item at all adds no condition.
        if (projects.size() == 1) apply(" and P.StdCode >= " + platform::QuotedStr(projects.front()));
        else applyLike("P.StdCode", Data.ProjCodes);
        if (!Data.EndProjCode.empty()) apply(" and P.StdCode <= " + platform::QuotedStr(Data.EndProjCode));
    }
    applyLike("Src.StdCode", Data.MoneySrcCodes);
    applyLike("W.StdCode", Data.ProjWayCode);
    applyLike("U.StdCode", Data.JSDWCode);
    if (!PlanFileCode.empty()) apply(" and H.PlanFileCode like " + LikeContains(PlanFileCode));
    if (!TgtFileCode.empty()) apply(" and H.TgtFileCode like " + LikeContains(TgtFileCode));
    if (OrgID() != 0) apply(fmt::format(" and H.OrgID = {}", OrgID()));
    // Without this flag the budget subject codes in Data have no effect, although the statement
    // returns the subject columns either way.
    if (UIContext().GetAppFlag(projfund_jobs::AppVer_CZJJXM)) {
        applyLike("B.StdCode", Data.BudgetKMCode);
        applyLike("NB.StdCode", Data.NewBudgetKMCode);
    }
    // One row per appropriation line. The outer joins keep lines that lack a project, unit or
    // source, until a condition on that table is set, since a null code matches no LIKE.
    // JC_ProjWay is joined for its condition alone.
    return "select \r\n"
           " H.RwID, H.BillTag, H.BillDate, H.PlanFileCode, H.TgtFileCode, P.StdCode ProjectCode, P.StdName "
           "ProjectName,\r\n"
           " U.StdCode BuildUnitCode, U.StdName BuildUnitName,\r\n"
           " Src.StdCode MoneySrcCode, Src.StdName MoneySrcName,\r\n"
           " B.StdCode BudKMCode, B.StdName BudKMName,\r\n"
           " NB.StdCode NewBudKMCode, NB.StdName NewBudKMName, I.Money,\r\n"
           " I.BuildState, I.BaseInfo\r\n"
           " from JJ_ProjBdgtPay_H H\r\n"
           " inner join JJ_ProjBdgtPay_I I on H.RwID=I.MstrID\r\n"
           " left outer join JC_Project P on I.ProjID = P.RwID\r\n"
           " left outer join JC_ProjWay W on P.ProjWayID=W.RwID\r\n"
           " left outer join JC_BuildUnit U on I.UtilID = U.RwID\r\n"
           " left outer join JC_FinacSrc Src on H.MoneySrcID = Src.RwID\r\n"
           " left outer join JC_BudgetKM B on P.KMID = B.RwID\r\n"
           " left outer join JC_NewBudgetKM NB on I.NewBudKMID = NB.RwID" +
           cond;
}

}  // namespace projfund_client
