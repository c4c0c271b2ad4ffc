/*
 * Turns the filter values of the contract, audit and progress-payment queries into SQL text. A
 * BuildSQL here starts from a fixed select and adds conditions on the aliases of its joins, so the
 * wording of a condition and the join it relies on must change together. Assign and DefineRecord
 * carry the values of the classes that add some of their own. The contract analysis also depends
 * on a list of payment types, which has to be fetched through SetUIContext or copied by Assign
 * before BuildSQL, as its columns or rows are generated from that list.
 */
#include "K8_Util_QalysFilter_XMZJ_Pact.h"

#include "K8_Util_QalysFilter_XMZJ_Budget.h"

#include <fmt/format.h>

#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/sql/recordset.h"

namespace projfund_client {

K8_RECORDS_DEFINE(TCondicDQHT, TCondicHTMX, TQalysPTData);
K8_REGISTER_CLASSES(TQalysDQHT, TQalysHTMX, TQalysPact, TQalysPayTypeItem, TQalysPactPreView, TQalysProjAudit,
                    TQalysPactOrginal, TQalysPactAudit, TQalysPactFinished, TQalysPayAudit, TQalysPayAudit_YXR,
                    TQalysProjPlanFund);

namespace {

using B = TQlysXMSFKBase;

// The joins of the contract analysis table, after its select list.
constexpr char kPreViewFrom[] =
    " from JJ_ContractRoll_H R\r\n"
    " left outer join JJ_ContractRoll_I RI on R.MstrID = RI.MstrID\r\n"
    " inner join JJ_Contract_H H on R.MstrID = H.RwID\r\n"
    " left outer join JC_Project P on H.ProjID=P.RwID\r\n"
    " left outer join JC_WLUnit DW on H.UnitID = DW.RwID\r\n"
    " left outer join JC_PactType PTT on H.PactTypeID = PTT.RwID\r\n"
    " where 1=1 ";

}  // namespace

// ---- " 合同查询（按付款类型） "

void TQalysDQHT::Assign(const platform::TQELBase& source) {
    // The base part is copied whatever the source is. Data follows only if the source is a
    // TQalysDQHT too; for another filter type the cast gives null and Data keeps its present
    // values.
    TAbsFixFilterBase::Assign(source);
    if (const auto* other = dynamic_cast<const TQalysDQHT*>(&source)) Data = other->Data;
}

// Hands over the base's fields first and then Data as one record, so a value added to TCondicDQHT
// needs no change here.
void TQalysDQHT::DefineRecord(platform::IQELFilter& filter) {
    TAbsFixFilterBase::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

// Gives one row per contract and payment type. JJ_PayPact_I is joined on both the contract and the
// type; joined on the contract alone, it would repeat each roll line for every item of the
// contract. Ratio is the paid percentage: 50 paid of 200 gives 25, and a null or zero total gives
// 0 instead of a division by zero. DQTS counts the days from today to the pay date: 5 if due in
// five days, -2 if two days late.
std::string TQalysDQHT::BuildSQL() {
    std::string sql =
        " select \tH.RwID, H.BillTag, H.PactMark as HTBH, H.PactName as HTMC, PJ.StdCode XMID, PJ.StdName XMMC,  "
        "GYS.StdCode SKDWID, GYS.StdName SKDWMC, PT.StdCode FKLXID, PT.StdName FKLXMC, I.PayDate as FKRQ, R.SubMoney, "
        "R.AuditMoney, R.TotalMoney, R.Money JE, R.PayMoney YFJE, R.UnPayMoney WFJE, R.OffsetMoney DKJE, case when "
        "isnull(R.TotalMoney,0) =0 then 0 else Round(R.PayMoney*100 / R.TotalMoney,2) end Ratio, "
        "DateDiff([day],GetDate(),I.PayDate) as DQTS from\tJJ_PactRoll R  inner join JJ_PayPact_H H on R.PactID=H.RwID "
        " left outer join JJ_PayPact_I I on (H.RwID=I.MstrID and R.FKLXID=I.PayTypeID)  left outer join JC_Project PJ "
        "on H.ProjectID=PJ.RwID  left outer join JC_WLUnit GYS on H.RcvUnitID = GYS.RwID  left outer join "
        "JC_ContractItem PT on R.FKLXID=PT.RwID where R.Money<>R.OffsetMoney ";
    // The range tests the contract item's Money, while the column JE shows the roll's. A line
    // without a matching item has null there, so it drops out once a limit is applied.
    sql += B::AmountIf(" and I.Money>=", Data.MoneyFrom);
    sql += B::AmountIf(" and I.Money<=", Data.MoneyTo);
    sql += B::LikeIf(" and H.PactMark like ", Data.PactMark);
    sql += B::LikeIf(" and PT.StdCode Like ", Data.PayTypeCode);
    sql += B::LikeIf(" and GYS.StdCode Like ", Data.UnitCode);
    sql += B::OrgIf(" and R.OrgID = ", OrgID());
    // DueDays is only an upper limit: with 7, a line due in 3 days and one 10 days late (-10) both
    // pass, while one due in 8 days does not. Lines without a pay date fail the comparison. Both
    // branches carry the project condition, so a line without a project is left out either way,
    // because a null StdCode matches no pattern.
    if (Data.DueOnly)
        sql += fmt::format(" And I.UnPayMoney <> 0  And PJ.StdCode Like {}  And DateDiff([day],GetDate(),I.PayDate)<={} ",
                           B::LikePrefix(Data.ProjCode), Data.DueDays);
    else
        sql += " And PJ.StdCode Like " + B::LikePrefix(Data.ProjCode) + " ";
    return sql;
}

// ---- 合同明细查询

void TQalysHTMX::Assign(const platform::TQELBase& source) {
    // As in TQalysDQHT, a source of another type passes on its base part only.
    TAbsFixFilterBase::Assign(source);
    if (const auto* other = dynamic_cast<const TQalysHTMX*>(&source)) Data = other->Data;
}

void TQalysHTMX::DefineRecord(platform::IQELFilter& filter) {
    TAbsFixFilterBase::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

// Lists main and supplementary contracts together. A main contract shows its own mark and name; a
// supplementary one shows those of the contract its MstrPactID points to, joined as INCH. With a
// third ModelID the type, mark and name come out null, as the cases have no else. The text stops
// at a bare "where", so the next piece added must be a complete condition without a leading "and".
std::string TQalysHTMX::BuildSQL() {
    std::string sql = fmt::format(
        " select \tH.RwID, H.BillTag, case when H.ModelID={0} then '主合同' when H.ModelID={1} then '补充合同' end as "
        "PactType, H.BillCode DJBH, case when H.ModelID={0} then H.PactMark when H.ModelID={1} then INCH.PactMark  end "
        " as HTBH , case when H.ModelID={0} then H.PactName when H.ModelID={1} then INCH.PactName  end  as HTMC, "
        "HTLX.StdCode LXID,HTLX.StdName LXMC, PJ.StdCode XMID, PJ.StdName XMMC, GYS.StdCode YFDWID, GYS.StdName "
        "YFDWMC, H.TotalMoney, H.AuditMoney from\tJJ_PayPact_H H  left outer join JJ_PayPact_H INCH on H.MstrPactID = "
        "INCH.RwID  left outer join JC_Project PJ on H.ProjectID=PJ.RwID  left outer join JC_WLUnit GYS on "
        "H.RcvUnitID = GYS.RwID  left outer join JC_PactType HTLX on H.PactTypeID=HTLX.RwID where  ",
        XMZJMainContractModel, XMZJSupplyContractModel);
    // These two conditions are always written, since the "where" above has no 1=1 to lean on. The
    // conditions after them can then start with "and" or be absent.
    sql += B::LikeOrAll("PJ.StdCode", Data.ProjCode) + " And " + B::LikeOrAll("GYS.StdCode", Data.UnitCode);
    sql += B::AmountIf(" and H.TotalMoney>=", Data.MoneyFrom);
    sql += B::AmountIf(" and H.TotalMoney<=", Data.MoneyTo);
    sql += B::OrgIf(" and H.OrgID = ", OrgID());
    // Only 0 and 1 restrict the list; another value of AuditState shows contracts whatever their
    // AuditFlag.
    if (Data.AuditState == 0) B::Glue(sql, "And H.AuditFlag = 0 ");
    else if (Data.AuditState == 1) B::Glue(sql, "And H.AuditFlag = 1 ");
    return sql;
}

// ---- 合同查询

std::string TQalysPact::BuildSQL() {
    // ActPayMoney adds payments and advances and takes off the part of the advances already
    // offset, so that part is not counted twice: 300 paid, 100 advanced and 40 offset give 360.
    std::string sql =
        " select  H.RwID, H.StdCode as HTBH, H.StdName as HTMC, PTT.StdName as HTLXMC, R.IsAudit, PJ.StdCode XMID, "
        "PJ.StdName XMMC,  GYS.StdCode SKDWID, GYS.StdName SKDWMC, R.TotalMoney, R.PayMoney, R.UnPayMoney, "
        "R.PreMoney, R.PrePayMoney, R.PreUnPayMoney, R.PayMoney+R.PrePayMoney-R.OffsetMoney ActPayMoney, "
        "R.OffsetMoney, R.UnOffsetMoney,R.OffRepMoney from\tJJ_ContractRoll_H R  inner join JJ_Contract_H H on "
        "R.MstrID=H.RwID  left outer join JC_Project PJ on H.ProjID=PJ.RwID  left outer join JC_WLUnit GYS on "
        "H.UnitID = GYS.RwID  left outer join JC_PactType PTT on H.PactTypeID = PTT.RwID where 1=1 ";
    sql += LikeCodes("PJ.StdCode", Data.ProjCodes, "And ", " ", " Like ");
    sql += B::LikeIf("And GYS.StdCode Like ", Data.WLDWCode, " ");
    sql += B::LikeIf("And PTT.StdCode Like ", Data.HTLXCode, " ");
    sql += B::AmountIf(" and R.TotalMoney>=", Data.MoneyFrom);
    sql += B::AmountIf(" and R.TotalMoney<=", Data.MoneyTo);
    sql += B::LikeIf(" and H.StdCode like ", Data.PactMark);
    sql += B::OrgIf(" and R.OrgID = ", OrgID());
    return sql;
}

// ---- 合同分析一览表

void TQalysPayTypeItem::FetchFromRS(const platform::TQELRecordSet& rs) {
    Data.RwID = rs.FieldByName("RwID").AsInteger();
    Data.StdCode = rs.FieldByName("StdCode").AsString();
    Data.StdName = rs.FieldByName("StdName").AsString();
}

// Copies the payment types along with the values, so the copy can build the same columns without
// fetching them again from a context.
void TQalysPactPreView::Assign(const platform::TQELBase& source) {
    TQlysXMSFKBase::Assign(source);
    if (const auto* other = dynamic_cast<const TQalysPactPreView*>(&source)) {
        IcldPaidOff = other->IcldPaidOff;
        // The old list is emptied first; otherwise the copied types would be added behind it, and
        // BuildSQL would produce the same column names twice.
        items_.Clear();
        for (int i = 0; i < other->PTItemCount(); ++i) items_.Add<TQalysPayTypeItem>().Data = other->GetPTItems(i).Data;
    }
}

// The payment types are not defined as a field, because they come from the database through the
// context and are not a choice of the user.
void TQalysPactPreView::DefineRecord(platform::IQELFilter& filter) {
    TQlysXMSFKBase::DefineRecord(filter);
    filter.DefineField(IcldPaidOff);
}

void TQalysPactPreView::SetUIContext(platform::TK8UIContext* context) {
    // The comparison needs the former context, so it comes before the base call. The fetch is
    // given the new context directly for the same reason. Setting the same context again does not
    // repeat the query, and a null context leaves the list as it is.
    if (context && context != GetUIContext()) FetchPTItems(*context);
    TQlysXMSFKBase::SetUIContext(context);
}

// Replaces the contents of the list with the rows of the select, in the order the select delivers
// them. An empty result leaves an empty list.
void XMZJFetchItems(platform::TK8UIContext& context, const char* sql,
                    platform::TQELCollectionOf<TQalysPayTypeItem>& items) {
    items.Clear();
    auto rs = context.OpenRecordSet(sql);
    for (rs->First(); !rs->Eof(); rs->Next()) items.Add<TQalysPayTypeItem>().FetchFromRS(*rs);
}

void TQalysPactPreView::FetchPTItems(platform::TK8UIContext& context) {
    // The order by StdCode decides the order in which BuildSQL generates the columns of the
    // payment types.
    XMZJFetchItems(context, "select * from JC_ContractItem where Level<0 order by StdCode", items_);
}

// Builds one of two layouts. Without ItemHorz there is one row per contract, with three extra
// columns for each payment type. With ItemHorz the contract row is followed by one row per type.
// If no types have been fetched, only the contract rows remain in both layouts.
std::string TQalysPactPreView::BuildSQL() {
    // This condition is used again in every union part below, so it may only refer to aliases
    // joined in kPreViewFrom. A condition missing from one part would show type rows of contracts
    // that are themselves filtered out.
    std::string cond = IcldPaidOff ? "" : " and R.UnPayMoney > 0";
    cond += LikeCodes("P.StdCode", Data.ProjCodes);
    cond += B::LikeIf(" and DW.StdCode like ", Data.WLDWCode);
    cond += B::LikeIf("And PTT.StdCode Like ", Data.HTLXCode, " ");
    if (!Data.PactMark.empty()) cond += " and H.StdCode like " + LikeContains(Data.PactMark);
    cond += B::OrgIf(" and R.OrgID = ", OrgID());
    std::string columns;
    // Turns item rows into columns named after the type's RwID. For types 3 and 5, a contract with
    // 100 on type 3 and 40 on type 5 gets FKLX3Money = 100 and FKLX5Money = 40; a type the
    // contract lacks gives 0.
    if (!Data.ItemHorz)
        for (int i = 0; i < PTItemCount(); ++i)
            columns += fmt::format(
                " ,sum(case when RI.ItemID={0} then RI.ItemMoney else 0 end) as FKLX{0}Money\r\n"
                " ,sum(case when RI.ItemID={0} then RI.PayMoney else 0 end) as FKLX{0}PayMoney\r\n"
                " ,sum(case when RI.ItemID={0} then RI.UnPayMoney else 0 end) as FKLX{0}UnPayMoney\r\n",
                GetPTItems(i).Data.RwID);
    // The join to the roll items repeats a contract's line once per item. The R amounts are
    // therefore grouped by and not summed: a total of 500 with two items would otherwise show as
    // 1000. A new R column must go into both the select list and the group by.
    std::string sql =
        fmt::format(" select H.RwID, H.BillTag, P.StdCode as ProjCode, P.StdName as ProjName, DW.StdCode as DWCode, "
                    "DW.StdName as DWName, H.StdCode PactMark, H.StdName PactName, PTT.StdName PactType,\r\n case "
                    "when exists(select S.RwID from JJ_ProjAcsris S where S.TableID={} and S.TableRwID=H.RwID) then "
                    "'有' else '无' end as Acsris,\r\n R.TotalMoney, R.PayMoney, R.UnPayMoney, R.PreMoney, "
                    "R.PrePayMoney, R.PreUnPayMoney, R.OffsetMoney, R.UnOffsetMoney, R.OffRepMoney, 0 Sort\r\n ",
                    XMZJContractTableID) +
        columns + "\r\n" + kPreViewFrom + cond +
        "\r\n group by H.RwID, H.BillTag, P.StdCode, P.StdName, DW.StdCode, DW.StdName, H.StdCode , H.StdName, "
        "PTT.StdName, R.TotalMoney, R.PayMoney, R.UnPayMoney,\r\n  R.PreMoney, R.PrePayMoney, R.PreUnPayMoney, "
        "R.OffsetMoney, R.UnOffsetMoney, R.OffRepMoney\r\n";
    if (!Data.ItemHorz) return sql;
    // Adds one row per contract and type, even where the contract lacks the type, which then shows
    // zeros. The union requires the same number of columns in the same order as the first select,
    // hence the empty texts and nulls; a column added above needs a counterpart here.
    for (int i = 0; i < PTItemCount(); ++i) {
        const TQalysPTData& item = GetPTItems(i).Data;
        // The type's name takes the place of the unit name. It is data put into the text, so it
        // has to be quoted.
        sql += " union\r\n select H.RwID, H.BillTag, '' ProjCode, '' ProjName, '' DWCode, " +
               platform::QuotedStr(item.StdName) + " DWName, '' PactMark, '' PactName, '' PactType, '' Acsris\r\n " +
               fmt::format(" ,sum(case when RI.ItemID={0} then RI.ItemMoney else 0 end) as TotalMoney\r\n"
                           " ,sum(case when RI.ItemID={0} then RI.PayMoney else 0 end) as PayMoney\r\n"
                           " ,sum(case when RI.ItemID={0} then RI.UnPayMoney else 0 end) as UnPayMoney\r\n",
                           item.RwID) +
               fmt::format(",\r\n null PreMoney, null PrePayMoney, null PreUnPayMoney, null OffsetMoney, null "
                           "UnOffsetMoney, null OffRepMoney, {} Sort\r\n",
                           item.RwID) +
               kPreViewFrom + cond + "\r\n group by H.RwID, H.BillTag\r\n";
    }
    // RwID keeps the rows of a contract together, and Sort puts the contract row (0) before its
    // type rows, which carry the type's RwID. Contract 7 with types 3 and 5 gives (7,0), (7,3),
    // (7,5).
    return " select * from (" + sql + ") tmp order by RwID, Sort";
}

// ---- 项目评审查询

std::string TQalysProjAudit::BuildSQL() {
    return " select H.RwID, H.BillTag, H.AuditOrg, H.SyndicName, H.AuditStrDate, H.AuditTilDate, P.StdCode ProjCode, "
           "P.StdName ProjName, P.BuildAddress, H.ProjDepart, H.PlanMark, S.StdCode MoneySrcCode, S.StdName "
           "MoneySrcName, I.Money, D.EnumValue AuditTypeName, H.RepMoney, H.AuditMoney, H.DecMoney, H.DecRatio, "
           "H.Audit, H.ProjProblem, H.ProjSuggest from JJ_ProjAudit_H H left outer join JJ_ProjAudit_I I on H.RwID = "
           "I.MstrID left outer join JC_EnumDict D on H.AuditTypeCode = D.EnumID inner join JC_Project P on "
           "H.ProjectID = P.RwID left outer join JC_FinacSrc S on I.MoneySrcID = S.RwID where 1=1" +
           LikeCodes("P.StdCode", Data.ProjCodes) + B::OrgIf(" and H.OrgID = ", OrgID());
}

// ---- " 原始合同查询 "

std::string TQalysPactOrginal::BuildSQL() {
    std::string cond;
    // The period applies only if the query was not opened for a given object, so such a query
    // finds contracts of whatever date.
    if (!GivenObject())
        cond += fmt::format(" and H.BillDate >= cast('{}' as datetime) and H.BillDate<=cast('{}' as datetime) ",
                            DateText(Data.StrDate), DateText(Data.TilDate));
    cond += B::AmountIf(" and H.TotalMoney>=", Data.MoneyFrom);
    cond += B::AmountIf(" and H.TotalMoney<=", Data.MoneyTo);
    std::string sql = " select \tH.RwID, H.BillTag, H.BillDate,\r\n"
                      " INCH.StdCode+'-'+INCH.StdName MstrHT, H.StdCode HTBH, H.StdName HTMC, PTT.StdName HTLXMC, "
                      "H.IsSupply,\r\n"
                      " PJ.StdCode XMID, PJ.StdName XMMC,  GYS.StdCode SKDWID, GYS.StdName SKDWName,\r\n"
                      " H.TotalMoney, H.PreMoney, H.Remark\r\n"
                      " from\tJJ_Contract_H H\r\n"
                      " left outer join JJ_Contract_H INCH on H.MstrID = INCH.RwID\r\n"
                      " left outer join JC_Project PJ on H.ProjID=PJ.RwID\r\n"
                      " left outer join JC_WLUnit GYS on H.UnitID = GYS.RwID\r\n"
                      " left outer join JC_PactType PTT on H.PactTypeID = PTT.RwID\r\n"
                      " where 1=1" +
                      cond;
    B::Glue(sql, LikeCodes("PJ.StdCode", Data.ProjCodes, "And ", " ", " Like "));
    B::Glue(sql, B::LikeIf("And GYS.StdCode Like ", Data.WLDWCode, " "));
    B::Glue(sql, B::LikeIf("And PTT.StdCode Like ", Data.HTLXCode, " "));
    // Limits the list to contracts whose MstrID is this contract; zero or less means no such
    // limit.
    if (Data.MstrPactID > 0) B::Glue(sql, fmt::format("And H.MstrID={}", Data.MstrPactID));
    // The mark is compared with the code of the main contract joined as INCH, not with the
    // contract's own. A contract without a main one has null there and cannot match.
    sql += B::LikeIf(" and INCH.StdCode like ", Data.PactMark);
    sql += B::OrgIf(" and H.OrgID = ", OrgID());
    return sql;
}

// ---- 合同评审查询

std::string TQalysPactAudit::BuildSQL() {
    std::string sql =
        " select PA.RwID, PA.BillTag,   PA.PactID,  PP.StdCode PactMark, PP.StdName PactName,\t\tP.RwID ProjID, "
        "P.StdCode ProjCode, P.StdName ProjName, \tU.RwID UnitID, U.StdCode UnitCode, U.StdName UnitName, "
        "\tPA.RepMoney, PA.AuditMoney, PA.ReduceMoney, PA.ReduceRatio, PA.Remark from JJ_PactAudit_H PA inner join "
        "JJ_Contract_H PP on PA.PactID=PP.RwID inner join JC_Project P on PP.ProjID=P.RwID left outer Join JC_WLUnit "
        "U on PP.UnitID = U.RwID Where 1=1";
    sql += LikeCodes("P.StdCode", Data.ProjCodes, " and ", "", " Like ");
    sql += B::LikeIf(" and U.StdCode Like ", Data.WLDWCode);
    if (!Data.PactMark.empty()) sql += " and PP.StdCode Like " + LikeContains(Data.PactMark);
    sql += B::OrgIf(" and PA.OrgID = ", OrgID());
    return sql;
}

// ---- 项目合同完成情况

std::string TQalysPactFinished::BuildSQL() {
    // Holds its own "where" because it has to follow the last join. The organisation is tested on
    // the project, the only table not summed up in a subquery.
    std::string cond = " where 1=1 " + LikeCodes("P.StdCode", Data.ProjCodes) + B::OrgIf(" and P.OrgID = ", OrgID());
    // The alias PPlan in this select list has to be supplied by XMZJPlanJoinSQL, which is placed
    // between the project table and the contract totals.
    return std::string("select P.RwID ProjID, P.StdCode ProjCode, P.StdName ProjName,\r\n"
                       " P.TotalMoney, PPlan.PlanMoney, PPact.PactMoney, PPact.PayMoney, PPact.UnPayMoney\r\n"
                       " from JC_Project P\r\n") +
           XMZJPlanJoinSQL +
           " left outer join (\r\n"
           " \tselect H.ProjectID ProjID, sum(isnull(PR.Money,0)) PactMoney, sum(isnull(PR.PayMoney,0)) PayMoney, "
           "sum(isnull(PR.UnPayMoney,0)) UnPayMoney\r\n"
           " \tfrom JJ_PactRoll PR inner join JJ_PayPact_H H on PR.PactID=H.RwID\r\n"
           " \tgroup by H.ProjectID\r\n"
           " )PPact on P.RwID = PPact.ProjID" +
           cond;
}

// ---- 工程进度款审批查询

std::string TQalysPayAudit::BuildSQL() {
    return " select PA.RwID, PA.BillTag, PA.BillDate, PA.BillCode,\t\tP.RwID ProjID, P.StdCode ProjCode, P.StdName "
           "ProjName, \tU.RwID UnitID, U.StdCode UnitCode, U.StdName UnitName, \tPA.PreLJMoney, PA.CurMoney, "
           "PA.LJMoney from JJ_PayAudit_H PA inner join JC_Project P on PA.ProjectID=P.RwID left outer Join JC_WLUnit "
           "U on PA.CstUnitID = U.RwID Where 1=1" +
           LikeCodes("P.StdCode", Data.ProjCodes, " and ", "", " Like ") +
           B::LikeIf(" and U.StdCode Like ", Data.WLDWCode) + B::OrgIf(" and PA.OrgID = ", OrgID());
}

// Differs from TQalysPayAudit by joining the contract, which brings in its mark and name and
// allows a condition on the mark. As this is an inner join, approvals without a contract do not
// appear.
std::string TQalysPayAudit_YXR::BuildSQL() {
    return " select PA.RwID, PA.BillTag, PA.BillDate, PA.BillCode,\t\tP.RwID ProjID, P.StdCode ProjCode, P.StdName "
           "ProjName,   PA.PactID, PH.PactMark as PactCode, PH.PactName, PA.Context, \tU.RwID UnitID, U.StdCode "
           "UnitCode, U.StdName UnitName, \tPA.PactMoney, PA.CurMoney, PA.LJMoney from JJ_PayAudit_H PA inner join "
           "JJ_PayPact_H PH on PA.PactID=PH.RwID inner join JC_Project P on PA.ProjectID=P.RwID left outer Join "
           "JC_WLUnit U on PA.CstUnitID = U.RwID Where 1=1" +
           LikeCodes("P.StdCode", Data.ProjCodes, " and ", "", " Like ") + B::LikeIf(" and U.StdCode Like ", Data.WLDWCode) +
           B::LikeIf(" and PH.PactMark Like ", Data.PactMark) + B::OrgIf(" and PA.OrgID = ", OrgID());
}

// ---- 工程进度款查询

std::string TQalysProjPlanFund::BuildSQL() {
    // Goes into all four parts, so each of them has to name the project P and the unit U.
    const std::string a = LikeCodes("P.StdCode", Data.ProjCodes, " and ", " ") +
                          B::LikeIf(" and U.StdCode like ", Data.WLDWCode, " ");
    // The dates go into this copy only. They narrow PlanMoney, while the totals stay independent
    // of the period.
    std::string d = a;
    // A date of 0 leaves its end of the period open; a date that is set belongs to the period
    // itself.
    if (Data.StrDate != 0) d += fmt::format(" and H.BillDate >= '{}' ", DateText(Data.StrDate));
    if (Data.TilDate != 0) d += fmt::format(" and H.BillDate <= '{}' ", DateText(Data.TilDate));
    // Sums the confirmed payments into PlanMoney or, for the second use, into TotalPlanMoney. With
    // 300 paid in all and 120 of it in the period, the two parts give 120 and 300 in separate
    // columns. Advance and Rep payments are excluded, because the outer totals take their amounts
    // from the two rolls and would count them twice.
    auto payPart = [](bool period, const std::string& c) {
        return std::string("        select P.StdCode ProjCode,P.StdName ProjName,U.StdCode UnitCode,U.StdName "
                           "UnitName,\r\n") +
               (period ? "               0.00 TotalMoney,isnull(sum(H.PayMoney),0) PlanMoney,\r\n"
                         "               0.00 TotalPlanMoney,0.00 PreMoney,\r\n"
                       : "               0.00 TotalMoney,0.00 PlanMoney,\r\n"
                         "               isnull(sum(H.PayMoney),0) TotalPlanMoney,0.00 PreMoney,\r\n") +
               "               0.00 PrePayMoney,0.00 PreUnPayMoney,\r\n"
               "               0.00 RepMoney,0.00 RepPayMoney,0.00 RepUnPayMoney\r\n"
               "        from   JJ_Pay_H H\r\n"
               "               left outer join JC_Project P on P.RwID = H.ProjID\r\n"
               "               left outer join JC_WLUnit U on U.RwID = H.UnitID\r\n"
               "        where H.IsPrePay = 0 and H.IsRepPay = 0 and H.ConfirmFlag = 1 " +
               c +
               "\r\n"
               "        group by P.StdCode,P.StdName,U.StdCode,U.StdName\r\n";
    };
    // TotalMoney is the contract total times 0.8. A contract of 1000 gives 800; with 300 paid, 100
    // of advances not yet offset and 50 in RepUnPayMoney, TotalPayMoney is 300+100+50 = 450 and
    // UnPayMoney is 800-450 = 350. PlanMoney enters neither sum, since its payments are already
    // part of TotalPlanMoney.
    return " select ProjCode,ProjName,UnitCode,UnitName,\r\n"
           "        sum(TotalMoney) TotalMoney,sum(PlanMoney) PlanMoney,\r\n"
           "        sum(TotalPlanMoney) TotalPlanMoney,sum(PreMoney) PreMoney,\r\n"
           "        sum(PrePayMoney) PrePayMoney,sum(PreUnPayMoney) PreUnPayMoney,\r\n"
           "        sum(RepMoney) RepMoney,sum(RepPayMoney) RepPayMoney,\r\n"
           "        sum(RepUnPayMoney) RepUnPayMoney,\r\n"
           "        sum(TotalPlanMoney+PreUnPayMoney+RepUnPayMoney) TotalPayMoney,\r\n"
           "        sum(TotalMoney-TotalPlanMoney-PreUnPayMoney-RepUnPayMoney) UnPayMoney\r\n"
           " from  (\r\n"
           "        select P.StdCode ProjCode,P.StdName ProjName,U.StdCode UnitCode,U.StdName UnitName,\r\n"
           "               isnull(sum(H.TotalMoney),0)*0.8 TotalMoney,0.00 PlanMoney,\r\n"
           "               0.00 TotalPlanMoney,isnull(sum(H.PreMoney),0) PreMoney,\r\n"
           "               isnull(sum(H.OffsetMoney),0) PrePayMoney,isnull(sum(H.UnOffsetMoney),0) PreUnPayMoney,\r\n"
           "               0.00 RepMoney,0.00 RepPayMoney,0.00 RepUnPayMoney\r\n"
           "        from   JJ_ContractRoll_H H\r\n"
           "               left outer join JJ_Contract_H C on C.RwID = H.MstrID\r\n"
           "               left outer join JC_Project P on P.RwID = C.ProjID\r\n"
           "               left outer join JC_WLUnit U on U.RwID = C.UnitID\r\n"
           "        where 1=1 " +
           a +
           "\r\n"
           "        group by P.StdCode,P.StdName,U.StdCode,U.StdName\r\n"
           "        union all\r\n" +
           payPart(true, d) + "        union all\r\n" + payPart(false, a) +
           "        union all\r\n"
           "        select P.StdCode ProjCode,P.StdName ProjName,U.StdCode UnitCode,U.StdName UnitName,\r\n"
           "               0.00 TotalMoney,0.00 PlanMoney,\r\n"
           "               0.00 TotalPlanMoney,0.00 PreMoney,\r\n"
           "               0.00 PrePayMoney,0.00 PreUnPayMoney,\r\n"
           "               isnull(sum(R.TotalMoney),0) RepMoney,isnull(sum(R.PayMoney),0) RepPayMoney,\r\n"
           "               isnull(sum(R.UnPayMoney),0) RepUnPayMoney\r\n"
           "        from   JJ_RepPayRoll R\r\n"
           "               left outer join JC_Project P on P.RwID = R.ProjID\r\n"
           "               left outer join JC_WLUnit U on U.RwID = R.UnitID\r\n"
           "        where  1=1 " +
           a +
           "\r\n"
           "        group by P.StdCode,P.StdName,U.StdCode,U.StdName\r\n"
           "       ) tmp\r\n"
           " where 1=1 \r\n"
           " group by ProjCode,ProjName,UnitCode,UnitName";
}

}  // namespace projfund_client
