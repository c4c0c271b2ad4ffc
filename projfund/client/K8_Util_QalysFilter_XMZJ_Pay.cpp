/*
 * Builds the SQL text of the project-fund queries: receipts by money source, the payment and
 * receipt ledger, project details, balances with counterpart units, payment requests, purchase
 * lines, money-source movements and prepayment offsets. Each BuildSQL reads the filter's Data,
 * collects conditions that bring their own leading "and", and returns one statement; nothing is
 * executed here. An OrgID of 0 means no restriction by organisation. Conditions name table aliases
 * of the statement they are appended to, so an alias and its conditions have to change together.
 * Only the ledger filter adds state of its own beside Data, which it copies and declares through
 * Assign and DefineRecord.
 */
#include "K8_Util_QalysFilter_XMZJ_Pay.h"

#include <fmt/format.h>

#include "platform/core/registry.h"
#include "platform/core/text.h"

namespace projfund_client {

K8_REGISTER_CLASSES(TQalysXMSFKMCZ, TQalysZJGCTZ, TQalysZJGCDetail, TQalysJJWLK, TQalysXMQK, TQalysStockWLK,
                    TQalysMoneySrc, TQalysOffset);

// ---- 项目收款统计

std::string TQalysXMSFKMCZ::BuildSQL() {
    // The conditions are joined straight behind "where 1=1", so the statement stays valid when no
    // filter is set and every piece must start with its own connective.
    std::string cond = LikeCodes("P.StdCode", Data.ProjCodes);
    cond += LikeCodes("FCPrnt.StdCode", Data.MoneySrcCodes);
    // Level 0 means no limit. The sign of the stored level is ignored, so with CodeLevel 2 both 2
    // and -2 pass and 3 does not. Amounts of deeper sources are not lost, because they are also
    // summed into the ancestor rows that remain.
    if (Data.CodeLevel != 0) cond += fmt::format(" and abs(FCPrnt.Level) <= {}", Data.CodeLevel);
    if (OrgID() != 0) cond += fmt::format(" and SR.OrgID = {}", OrgID());
    // The join on a code prefix rolls amounts up the source tree: a roll booked on 0102 matches
    // FCPrnt rows 01 and 0102 and is added to both. The result rows therefore overlap and must not
    // be added together for a grand total. The name is indented two blanks per level below the
    // first, so level 3 gets (3-1)*2 = 4 blanks; the same expression has to stand in the group by.
    // Rolls without a known source drop out at the inner join.
    return " select P.RwID ProjID, P.StdCode ProjCode, P.StdName ProjName,\r\n"
           " FCPrnt.StdCode FCCode, space((abs(FCPrnt.level)-1)*2)+FCPrnt.StdName FCName,\r\n"
           " sum(SR.PlanMoney) PlanMoney, sum(SR.RcvMoney) RcvMoney, sum(SR.PayMoney) PayMoney, sum(SR.UnPayMoney) "
           "UnPayMoney\r\n"
           " from JJ_SourceRoll SR\r\n"
           " left outer join JC_Project P on SR.ProjID=P.RwID\r\n"
           " left outer join JC_FinacSrc FC on SR.SrcID=FC.RwID\r\n"
           " inner join JC_FinacSrc FCPrnt on FC.StdCode like FCPrnt.StdCode+'%'\r\n"
           " where 1=1 " +
           cond +
           "\r\n"
           " group by P.RwID, P.StdCode, P.StdName, FCPrnt.StdCode, space((abs(FCPrnt.level)-1)*2)+FCPrnt.StdName";
}

// ---- 在建工程台帐

TQalysZJGCTZ::TQalysZJGCTZ() : TQlysXMSFKBase("在建工程台帐") { Data.SFKType = sfktFK; }

// The flag is taken over only from another filter of this class; with a different source type the
// cast gives null and the flag keeps its present value.
void TQalysZJGCTZ::Assign(const platform::TQELBase& source) {
    TQlysXMSFKBase::Assign(source);
    if (const auto* other = dynamic_cast<const TQalysZJGCTZ*>(&source)) IcldPrePay = other->IcldPrePay;
}

// IcldPrePay lies outside Data, so it has to be declared here in addition to what the base
// defines. A further field of this kind needs a line here and one in Assign.
void TQalysZJGCTZ::DefineRecord(platform::IQELFilter& filter) {
    TQlysXMSFKBase::DefineRecord(filter);
    filter.DefineField(IcldPrePay);
}

std::string TQalysZJGCTZ::BuildSQL() {
    // Both halves of the ledger must list the same columns in the same order, because union
    // matches them by position. The payment half fills GYSMC and FKJE and puts an empty text and a
    // zero in KHMC and SKJE; the casts give these placeholders a fixed type. SFKType tells the
    // rows apart: 2 for payments, 1 for receipts.
    const std::string payHead =
        " Select H.RwID, BillTag, H.OrgID, H.ConfirmFlag, H.SGCode, P.StdCode as XMID, P.StdName XMMC, H.ZtYear as ND, "
        "H.BillCode as BillCode, H.BillDate as BillDate,\r\n"
        " case when H.IsPrePay=1 then '预付款' else CI.StdName end as Memo, H.Remark as Summary, cast(''as "
        "varchar(100))as KHMC,cast(0 as decimal(19,6)) as SKJE,\r\n"
        " U.StdName as GYSMC,H.PayMoney as FKJE, 2 as SFKType, H.MstrID MstrPactID, TT.StdCode BillTypeID, TT.StdName "
        "BillType\r\n"
        " From JJ_Pay_H H\r\n"
        " left outer join JC_Project P on H.ProjID=P.RwID\r\n"
        " left outer join JC_WLUnit U on H.UnitID=U.RwID \r\n"
        " left outer join JC_ContractItem CI on H.ItemID=CI.RwID\r\n"
        " left outer join JC_TicketType TT on H.BillTypeID=TT.RwID\r\n"
        " where 1=1";
    // The condition can be appended directly because payHead ends in "where 1=1". Rows whose
    // IsPrePay is null also fail the <> comparison and are left out with the prepayments.
    const std::string payPart = IcldPrePay ? payHead : payHead + " and H.IsPrePay<>1";
    // A receipt yields one row per item line, since the money and its source stand on the item; a
    // receipt without items still yields one row, with a null amount. MstrPactID is a constant 0
    // here because this half reads no contract.
    const std::string rcvPart =
        " Select H.RwID, BillTag, H.OrgID, H.ConfirmFlag, H.SGCode, P.StdCode as XMID, P.StdName XMMC, H.Ztyear as "
        "ND,BillCode as BillCode,BillDate as BillDate,\r\n"
        " SRC.StdName as Memo, '' as Summary, MR.StdName as KHMC,I.Money as SKJE,\r\n"
        " cast('' as varchar(100)) as GYSMC,cast(0 as decimal(19,6))as FKJE, 1 as SFKType, 0 as MstrPactID, "
        "TT.StdCode BillTypeID, TT.StdName BillType\r\n"
        " From JJ_ProjRcv_H H\r\n"
        " left outer join JJ_ProjRcv_I I on H.RwID=I.MstrID\r\n"
        " left outer join JC_MngRelat MR on H.KHID=MR.RwID\r\n"
        " left outer join JC_FinacSrc SRC on I.MoneySrcID = SRC.RwID\r\n"
        " left outer join JC_Project P on H.ProjectID=P.RwID\r\n"
        " left outer join JC_TicketType TT on H.BillTypeID=TT.RwID\r\n";
    // These conditions use only output columns of the halves, through the alias GCTZ, so the same
    // text fits receipts and payments alike. A column renamed in one half must be renamed in the
    // other and here.
    std::string cond = LikeCodes("GCTZ.XMID", Data.ProjCodes, " And ");
    cond += LikeIf(" And GCTZ.SGCode like ", Data.TicketNo);
    cond += LikeIf(" And GCTZ.BillTypeID like ", Data.BillTypeCode);
    // Receipts carry MstrPactID 0, so asking for contract 5 leaves only payments, even when both
    // kinds are selected.
    if (Data.MstrPactID != 0) cond += fmt::format(" And GCTZ.MstrPactID={}", Data.MstrPactID);
    // With a given object the period is ignored and only confirmed bills count. Otherwise the
    // period applies, both ends included, and unconfirmed bills appear as well.
    if (GivenObject())
        cond += " and GCTZ.ConfirmFlag=1";
    else
        cond += fmt::format(" And GCTZ.BillDate >= '{}' And GCTZ.BillDate <='{}' ", DateText(Data.StrDate),
                            DateText(Data.TilDate));
    if (OrgID() != 0) cond += fmt::format(" and GCTZ.OrgID = {}", OrgID());
    // The lambda holds cond by reference, so cond must be complete before the first call. Wrapping
    // each half as a subquery is what makes aliases such as XMID usable in a where clause.
    auto wrap = [&](const std::string& part) { return " select * from (" + part + ") GCTZ where 1=1 " + cond; };
    // The default branch serves sfktFK, the type set by the constructor, and any value other than
    // the two named.
    switch (Data.SFKType) {
    case sfktAll: return wrap(rcvPart) + " union " + wrap(payPart);
    case sfktSK: return wrap(rcvPart);
    default: return wrap(payPart);
    }
}

// ---- 在建工程详情

const char* const XMZJProjectAttrSQL =
    " select JC_Project.*,\r\n"
    " JC_BuildUnit.StdCode BuildUnitCode, JC_BuildUnit.StdName BuildUnitName, \r\n"
    " JC_ProjectType.StdCode ProjTypeCode, JC_ProjectType.StdName ProjTypeName, \r\n"
    " JC_ProjectProp.StdCode ProjPropCode, JC_ProjectProp.StdName ProjPropName, \r\n"
    " JC_PlanType.StdCode PlanTypeCode, JC_PlanType.StdName PlanTypeName, \r\n"
    " JC_ProjectScale.StdCode ProjScaleCode, JC_ProjectScale.StdName ProjScaleName, \r\n"
    " JC_ProjectUse.StdCode ProjUseCode, JC_ProjectUse.StdName ProjUseName, \r\n"
    " JC_ProjectPivot.StdCode ProjPivotCode, JC_ProjectPivot.StdName ProjPivotName, \r\n"
    " JC_ProjSpanArea.StdCode ProjAreaCode, JC_ProjSpanArea.StdName ProjAreaName, \r\n"
    " JC_MngRelat.StdCode MngRelatCode, JC_MngRelat.StdName MngRelatName, \r\n"
    " JC_BuildState.StdCode BuildStatCode, JC_BuildState.StdName BuildStatName, \r\n"
    " JC_ProjWay.StdCode ProjWayCode, JC_ProjWay.StdName ProjWayName, JC_ProjWay.Level HYLevel, \r\n"
    " JC_ConfirmUnit.StdCode CfmUnitCode, JC_ConfirmUnit.StdName CfmUnitName, \r\n"
    " JC_BuildArea.StdCode BuildAreaCode, JC_BuildArea.StdName BuildAreaName, \r\n"
    " JC_BudgetKM.StdCode KMCode, JC_BudgetKM.StdName KMName \r\n"
    " from  JC_Project \r\n"
    " left outer join JC_BuildUnit on JC_Project.BuildUnitID =JC_BuildUnit.RwID\r\n"
    " left outer join JC_ProjectType on JC_Project.ProjTypeID =JC_ProjectType.RwID\r\n"
    " left outer join JC_ProjectProp on JC_Project.ProjPropID =JC_ProjectProp.RwID\r\n"
    " left outer join JC_PlanType on JC_Project.PlanTypeID =JC_PlanType.RwID\r\n"
    " left outer join JC_ProjectSCale on JC_Project.ProjScaleID =JC_ProjectSCale.RwID\r\n"
    " left outer join JC_ProjectUse on JC_Project.ProjUseID =JC_ProjectUse.RwID\r\n"
    " left outer join JC_ProjectPivot on JC_Project.ProjPivotID =JC_ProjectPivot.RwID\r\n"
    " left outer join JC_ProjSpanArea on JC_Project.ProjAreaID =JC_ProjSpanArea.RwID\r\n"
    " left outer join JC_MngRelat on JC_Project.MngRelatID =JC_MngRelat.RwID\r\n"
    " left outer join JC_BuildState on JC_Project.BuildStatID =JC_BuildState.RwID\r\n"
    " left outer join JC_ProjWay on JC_Project.ProjWayID =JC_ProjWay.RwID\r\n"
    " left outer join JC_ConfirmUnit on JC_Project.CfmUnitID =JC_ConfirmUnit.RwID\r\n"
    " left outer join JC_BuildArea on JC_Project.BuildAreaID =JC_BuildArea.RwID left outer join JC_BudgetKM on "
    "JC_Project.KMID =JC_BudgetKM.RwID";


std::string TQalysZJGCDetail::BuildSQL() {
    // The conditions address the joined tables by their full names, since XMZJProjectAttrSQL gives
    // them no aliases.
    std::string cond = LikeCodes("JC_Project.StdCode", Data.ProjCodes, " And ", " ");
    // Each pair couples a condition head with a pointer to its value in Data, so nothing is
    // copied. A new attribute filter needs a pair here and a join of its table in
    // XMZJProjectAttrSQL. The joins are outer ones, so a project lacking an attribute is listed
    // until that attribute is filtered on; then its null code fails the like.
    const std::pair<const char*, const std::string*> likes[] = {
        {" And JC_BuildUnit.StdCode like ", &Data.JSDWCode},    {" And JC_ProjectType.StdCode like ", &Data.XMLXCode},
        {" And JC_ProjectProp.StdCode like ", &Data.XMXZCode},  {" And JC_PlanType.StdCode like ", &Data.JHLBCode},
        {" And JC_ProjectSCale.StdCode like ", &Data.XMGMCode}, {" And JC_ProjectUse.StdCode like ", &Data.XMYTCode},
        {" And JC_ProjWay.StdCode like ", &Data.ProjWayCode},   {" And JC_ConfirmUnit.StdCode like ", &Data.CfmUnitCode},
        {" And JC_BuildArea.StdCode like ", &Data.BuildAreaCode}, {" And JC_BuildState.StdCode like ", &Data.JSZTCode},
    };
    for (const auto& [expr, value] : likes) cond += LikeIf(expr, *value, " ");
    if (OrgID() != 0) cond += fmt::format(" and JC_Project.OrgID = {}", OrgID());
    // XMZJProjectAttrSQL ends after its last join, so the where clause has to be opened here.
    return std::string(XMZJProjectAttrSQL) + " Where  1=1 " +
           cond + " Order By JC_Project.StartDate,JC_Project.EndDate,JC_Project.StdCode ";
}

// ---- 基建往来款

std::string TQalysJJWLK::BuildSQL() {
    // The project and unit conditions serve both halves, which both use the aliases P and U. The
    // copy must be taken before the organisation is added, because that test differs: the contract
    // half checks the roll R, the payment half checks the payment H. H is the contract in the
    // first half and the payment in the second.
    std::string a = LikeCodes("P.StdCode", Data.ProjCodes) + LikeIf(" and U.StdCode like ", Data.WLDWCode);
    std::string b = a;
    if (OrgID() != 0) {
        a += fmt::format(" and R.OrgID = {}", OrgID());
        b += fmt::format(" and H.OrgID = {}", OrgID());
    }
    // Contract rolls and payments are summed separately, each half putting 0.00 in the other's
    // columns, and the outer sum merges them per project and unit. A total of 100 with payments of
    // 30 comes in as (100, 0) and (0, 30) and gives UnPayMoney 70; payments of 30 without a
    // contract give -30. Joining the two tables directly would repeat amounts. The isnull calls
    // keep a group of null amounts at 0, so the subtraction does not turn null. Only confirmed
    // payments with IsPrePay and IsRepPay 0 count as paid.
    return " select ProjCode,ProjName,UnitCode,UnitName,\r\n"
           "        sum(TotalMoney) TotalMoney,sum(PayMoney) PayMoney,\r\n"
           "        sum(TotalMoney)-sum(PayMoney) UnPayMoney,sum(PreMoney) PreMoney,\r\n"
           "        sum(PrePayMoney) PrePayMoney,sum(PreUnPayMoney) PreUnPayMoney,\r\n"
           "        sum(OffsetMoney) OffsetMoney,sum(UnOffsetMoney) UnOffsetMoney\r\n"
           " from  (\r\n"
           "        select P.StdCOde ProjCode,P.StdName ProjName,\r\n"
           "               U.StdCode UnitCode,U.StdName UnitName,\r\n"
           "               sum(isnull(R.TotalMoney,0)) TotalMoney,0.00 PayMoney,\r\n"
           "               sum(isnull(R.PreMoney,0)) PreMoney, sum(isnull(R.PrePayMoney,0)) PrePayMoney,\r\n"
           "               sum(isnull(R.PreUnPayMoney,0)) PreUnPayMoney,\r\n"
           "               sum(isnull(R.OffsetMoney,0)) OffsetMoney,sum(isnull(R.UnOffsetMoney,0)) UnOffsetMoney\r\n"
           "        from   JJ_ContractRoll_H R\r\n"
           "               inner join JJ_Contract_H H on R.MstrID = H.RwID\r\n"
           "               left outer join JC_Project P on H.ProjID = P.RwID\r\n"
           "               left outer join JC_WLUnit U on H.UnitID = U.RwID \r\n"
           "        where  1=1 " +
           a +
           "\r\n"
           "        group by P.StdCode,P.StdName,U.StdCode,U.StdName\r\n"
           "        union all\r\n"
           "        select P.StdCOde ProjCode,P.StdName ProjName,\r\n"
           "               U.StdCode UnitCode,U.StdName UnitName,\r\n"
           "               0.00 TotalMoney,sum(isnull(H.PayMoney,0)) PayMoney,\r\n"
           "               0.00 PreMoney,0.00 PrePayMoney,0.00 PreUnPayMoney,\r\n"
           "               0.00 OffsetMoney,0.00 UnOffsetMoney\r\n"
           "        from   JJ_Pay_H H\r\n"
           "               left outer join JC_Project P on H.ProjID = P.RwID\r\n"
           "               left outer join JC_WLUnit U on H.UnitID = U.RwID \r\n"
           "        where  H.IsPrePay = 0 and H.IsRepPay = 0 and H.ConfirmFlag = 1 " +
           b +
           "\r\n"
           "        group by P.StdCode,P.StdName,U.StdCode,U.StdName\r\n"
           "       ) tmp\r\n"
           " where 1=1 \r\n"
           " group by ProjCode,ProjName,UnitCode,UnitName";
}

// ---- 项目请款

std::string TQalysXMQK::BuildSQL() {
    // The period applies in every case, with both end dates included.
    std::string cond = fmt::format(" and H.BillDate>='{}' and H.BillDate <= '{}'", DateText(Data.StrDate),
                                   DateText(Data.TilDate));
    cond += LikeCodes("PJ.StdCode", Data.ProjCodes);
    cond += LikeIf(" and GYS.StdCode like ", Data.WLDWCode);
    cond += LikeIf(" and BM.StdCode like ", Data.DeptCode);
    cond += LikeIf(" and ZY.StdCode like ", Data.EmpCode);
    // LikeContains supplies only the pattern behind "like", so the empty case has to be tested
    // here. Once a mark is given, requests without a contract drop out, as their HT.StdCode is
    // null.
    if (!Data.PactMark.empty()) cond += " and HT.StdCode like " + LikeContains(Data.PactMark);
    if (OrgID() != 0) cond += fmt::format(" and H.OrgID = {}", OrgID());
    // The item text stored on the request takes precedence over the contract item. nullif turns an
    // empty text into null so that coalesce moves on: ItemCode '' shows CI.StdCode. Code and name
    // fall back independently of each other.
    return " select H.RwID, H.BillTag, H.BillCode, H.BillDate,\r\n"
           " PJ.StdCode XMCode, PJ.StdName XMMC,\r\n"
           " GYS.StdCode GYSCode, GYS.StdName GYSName,\r\n"
           " HT.StdCode HTCode, HT.StdName HTMC,\r\n"
           " coalesce(nullif(H.ItemCode, ''), CI.StdCode) CICode, coalesce(nullif(H.ItemName, ''), CI.StdName) CIName,\r\n"
           " BM.StdCode BMCode, BM.StdName BMMC,\r\n"
           " ZY.StdCode RYCode, ZY.StdName RYMC,\r\n"
           " H.IsPrePay, H.ApplyMoney, H.OffsetMoney, H.ApplyActMoney,\r\n"
           " H.PayMoney, H.UnPayMoney, H.OffsetPay, H.OffsetUnPay,\r\n"
           " H.OffRepMoney,H.OffRepPay,H.OffRepUnPay\r\n"
           " from\t JJ_PayApply_H H\r\n"
           " left outer join JC_Project PJ on H.ProjID=PJ.RwID\r\n"
           " left outer join JC_WLUnit GYS on H.UnitID = GYS.RwID\r\n"
           " left outer join JJ_Contract_H HT on H.MstrID=HT.RwID\r\n"
           " left outer join JC_ContractItem CI on H.ItemID=CI.RwID\r\n"
           " left outer join JC_BM BM on H.BMID=BM.RwID\r\n"
           " left outer join JC_ZY ZY on H.RYID=ZY.RwID\r\n"
           " where 1=1" +
           cond;
}

// ---- 采购往来款

std::string TQalysStockWLK::BuildSQL() {
    // The database decides the empty case: without a unit the test reads ''='' and lets all units
    // through, while with 01 it reads '01'='' and the like decides. The brackets keep this "or"
    // apart from the "and" conditions that follow. The tables are joined in the where clause, so a
    // line without a matching material or unit is not listed.
    const std::string unit = platform::QuotedStr(Data.WLDWCode);
    std::string sql =
        " select H.RwID, H.BillTag, \tWLDW.StdCode WLDWCode, WLDW.StdName WLDWName,\tH.BillCode, H.BillDate, I.RwID as "
        "PactItemID, H.PactMark, H.PactName, \tWP.StdCode WPCode, WP.StdName WPName, I.QTY, I.Price, \tI.Money, "
        "I.PayMoney, I.UnPayMoney from\tJJ_PayPact_H H, JJ_StockPact_I I, JC_WP WP, JC_WLUnit WLDW where\tH.RwID = "
        "I.MstrID\tand H.RcvUnitID = WLDW.RwID\tand I.WPID=WP.RwID and (" +
        unit + "='' or WLDW.StdCode like " + LikePrefix(Data.WLDWCode) +
        fmt::format(") and H.BillDate>='{}' and H.BillDate <= '{}'", DateText(Data.StrDate), DateText(Data.TilDate));
    // A bound of 0 means no bound. The range is checked against the amount of the single line, not
    // the bill total, and the bound is rounded to two decimals first, so 99.999 becomes 100.00.
    if (Data.MoneyFrom != 0) sql += fmt::format(" and I.Money>={:.2f}", Data.MoneyFrom);
    if (Data.MoneyTo != 0) sql += fmt::format(" and I.Money<={:.2f}", Data.MoneyTo);
    if (OrgID() != 0) sql += fmt::format(" and H.OrgID = {}", OrgID());
    return sql;
}

// ---- 资金来源结余

std::string TQalysMoneySrc::BuildSQL() {
    // Here the condition text brings its own "where", because the statement ends with the on
    // clause of the outer join. Sources without movements are listed while only source filters are
    // set; a filter on a RcvOrPay column removes them, since that column is null. For the same
    // reason ProjCodes leaves only receipts, and EndProjCode or WLDWCode only payments.
    std::string cond = " where 1=1 ";
    cond += LikeCodes("RcvOrPay.RcvProjCode", Data.ProjCodes);
    cond += LikeCodes("RcvOrPay.PayProjCode", Data.EndProjCode);
    cond += LikeCodes("Src.StdCode", Data.MoneySrcCodes);
    cond += LikeIf(" and RcvOrPay.WLUnitCode like ", Data.WLDWCode);
    // The organisation is that of the money source, not of the receipt or payment bill.
    if (OrgID() != 0) cond += fmt::format(" and SRC.OrgID = {}", OrgID());
    // Each receipt or payment item becomes a row of its own, with nulls in the columns of the
    // other kind; the two lists must stay in step, as union matches by position. Balance is a null
    // column: the statement supplies its place in the result but computes no value.
    return " select \r\n"
           " \tSrc.StdCode SrcCode, Src.StdName SrcName,\r\n"
           " \tRcvOrPay.RcvProjCode, RcvOrPay.RcvProjName, RcvOrPay.BKUnitCode, RcvOrPay.BKUnitName,\r\n"
           " \tRcvOrPay.RcvMoney,\r\n"
           " \tRcvOrPay.PayProjCode, RcvOrPay.PayProjName, RcvOrPay.WLUnitCode, RcvOrPay.WLUnitName,\r\n"
           " \tRcvOrPay.PayMoney,\r\n"
           "   null as Balance\r\n"
           " from JC_FinacSrc Src\r\n"
           " left outer join\r\n"
           " (\r\n"
           " \tselect\r\n"
           " \t\tI.MoneySrcID,\r\n"
           " \t\tBK.StdCode BKUnitCode, BK.StdName BKUnitName, I.IProjectID RcvProjectID, Proj.StdCode RcvProjCode, "
           "Proj.StdName RcvProjName, I.Money RcvMoney,\r\n"
           " \t\tnull as WLUnitCode, null as WLUnitName, null as PayProjectID, null as PayProjCode, null as "
           "PayProjName, null as PayMoney\r\n"
           " \tfrom JJ_ProjRcv_H H\r\n"
           " \tinner join  JJ_ProjRcv_I I on H.RwID = I.MstrID\r\n"
           " \tinner join JC_Project Proj on Proj.RwID = I.IProjectID\r\n"
           " \tleft outer join JC_MngRelat BK on BK.RwID = H.KHID\r\n"
           " \tunion\r\n"
           " \tselect\r\n"
           " \t\tI.MoneySrcID,\r\n"
           " \t\tnull as BKUnitCode, null as BKUnitName, null as RcvProjectID, null as RcvProjCode, null as "
           "RcvProjName, null as RcvMoney,\r\n"
           " \t\tWL.StdCode WLUnitCode, WL.StdName WLUnitName, I.IProjectID as PayProjectID, Proj.StdCode "
           "PayProjCode, Proj.StdName PayProjName, I.Money as PayMoney\r\n"
           " \tfrom jj_ProjPay_H H\r\n"
           " \tinner join JJ_ProjPay_I I on H.RwID = I.MstrID\r\n"
           " \tinner join JC_Project Proj on Proj.RwID = I.IProjectID\r\n"
           " \tleft outer join JC_WLUnit WL on WL.RwID = H.RcvUnitID\r\n"
           " ) RcvOrPay on Src.RwID=RcvOrPay.MoneySrcID" +
           cond;
}

// ---- 付款抵扣查询

std::string TQalysOffset::BuildSQL() {
    std::string cond = LikeCodes("P.StdCode", Data.ProjCodes);
    cond += LikeIf(" and U.StdCode like ", Data.WLDWCode);
    if (!Data.PactMark.empty()) cond += " and H.StdCode like " + LikeContains(Data.PactMark);
    if (OrgID() != 0) cond += fmt::format(" and R.OrgID = {}", OrgID());
    // Only contract rolls with a prepayment or an OffRepMoney above zero are listed; null amounts
    // fail both tests. The brackets are needed because cond follows with "and": without them a
    // roll with PreMoney 50 would pass whatever project or unit was asked for.
    return " select H.StdCode HTBH, H.StdName HTMC,\r\n"
           " P.StdCode XMBH, P.StdName XMMC,\r\n"
           " U.StdCode DWBH, U.StdName DWMC,\r\n"
           " R.PreMoney, R.PrePayMoney, R.PreUnPayMoney, R.OffsetMoney,\r\n"
           " R.UnOffsetMoney,R.OffRepMoney\r\n"
           " from JJ_ContractRoll_H R\r\n"
           " inner join JJ_Contract_H H on R.MstrID=H.RwID\r\n"
           " left outer join JC_Project P on H.ProjID=P.RwID\r\n"
           " left outer join JC_WLunit U on H.UnitID=U.RwID\r\n"
           " where (R.PreMoney > 0 or R.OffRepMoney > 0)" +
           cond;
}

}  // namespace projfund_client
