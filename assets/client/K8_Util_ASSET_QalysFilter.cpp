/*
 * Builds the SQL text for the asset queries; the one call made from here asks the asset service
 * for the full card select. Each query turns its filter fields into " and ..." conditions and sets
 * them into a fixed select, with the common filter in Data and the query's own in Own. The UI
 * context must be set first, because it supplies default periods, the unit and the SQL dialect.
 * Text that goes through Format writes a literal percent sign as %%, while conditions that already
 * hold a single one are passed in as arguments or joined on afterwards.
 */
#include "K8_Util_ASSET_QalysFilter.h"

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"

namespace assets_client {

using platform::Format;
using platform::QuotedStr;

// The captions of the card groupings. This array and the two below run in parallel and are indexed
// by the same grouping number, so an entry is added or moved in all three at once, in step with
// the tct constants that BuildCatalogSQL switches on. Index 2, for example, pairs 按使用部门 with JC_BM
// and BMCode.
const std::array<const char*, TreeCardTypeCount> TreeCardTypes = {"按资产目录", "按资产类别", "按使用部门", "按存放地点",
                                                                   "按资产来源"};
// The dictionary table that supplies the groups, used as the group table of the gather analysis
// and as the source of the catalogue tree.
const std::array<const char*, TreeCardTypeCount> TreeCardTblbs = {"JC_AssetCatalog", "JC_AssetType", "JC_BM",
                                                                   "JC_AssetPlace", "JC_AssetSrc"};
// The code column by which a card falls into a group. These are aliases given by the selects in
// this file, not columns of the card table, so renaming an alias there means renaming it here.
const std::array<const char*, TreeCardTypeCount> TreeCardTailCols = {"CatalogCode", "TypeCode", "BMCode", "PlaceCode",
                                                                      "SrcCode"};

namespace {

// A grouping out of range counts as the first.
int TreeIndex(int32_t type) { return type >= 0 && type < TreeCardTypeCount ? type : 0; }

// " and <column> like '<code>%'" with the code quoted.
std::string LikePrefix(const char* column, const std::string& code) {
    // Matches a code together with all codes that begin with it: 01 gives like '01%', which takes
    // 01, 0101 and 0102. The percent sign sits inside an argument, so this Format call leaves it
    // alone, and the result must not be used as a format string later.
    return Format(" and %s like %s", {column, QuotedStr(code + "%")});
}

}  // namespace

// ---- the base --------------------------------------------------------------------------

void TQalysASSERT_Base::SetUIContext(platform::TK8UIContext* context) {
    // Acts only when the context really changes, and fills only fields that are still 0, so values
    // chosen beforehand survive. The comparison needs the old context, which is why the base class
    // is called last.
    if (context && context != GetUIContext()) {
        if (Data.SYear == 0) Data.SYear = context->GetCurrYear();
        if (Data.EYear == 0) Data.EYear = context->GetCurrYear();
        if (Data.SPeriod == 0) Data.SPeriod = context->GetCurrPeriod();
        if (Data.EPeriod == 0) Data.EPeriod = context->GetCurrPeriod();
        // Without a login the unit stays 0, which the queries below read as no restriction by
        // unit.
        if (OrgID() == 0 && context->IsLoggedIn()) SetOrgID(context->GetOrgRwID());
    }
    TAbsFixFilterBase::SetUIContext(context);
}

int TQalysASSERT_Base::SqlType() const { return UIContext().GetSqlType(); }

std::string TQalysASSERT_Base::PeriodTerm(const char* a) const {
    // Year and period are folded into one number so that a range can cross a year end. From period
    // 11 of 2023 to period 2 of 2024 the bounds are 202311 and 202402: 202312 lies inside, 202403
    // does not. Both ends are included. The parameter is the table alias, and the text starts with
    // " and", so it needs a condition in front of it.
    return Format(" and (%0:s.ZTYear*100+%0:s.Period >=%1:d) and (%0:s.ZTYear*100+%0:s.Period <=%2:d)",
                  {a, Data.SYear * 100 + Data.SPeriod, Data.EYear * 100 + Data.EPeriod});
}

// ---- asset query ---------------------------------------------------------------------------

void TQalysASSERT_Card::SetUIContext(platform::TK8UIContext* context) {
    // Taken before the base call, because afterwards the new context is already in place and the
    // comparison would find no change.
    const bool changed = context && context != GetUIContext();
    TQalysASSERT_Base::SetUIContext(context);
    if (changed) {
        // The books start at the installation's first year and period.
        Data.SYear = int32_t(context->Settings().GetInt("AssetBooksFirstYear", context->GetCurrYear()));
        // Unlike the base class, this replaces the start year and period even when they were set.
        // A caller who wants another start must set it after the context. Without a stored setting
        // the range begins at period 1 of the current year.
        Data.SPeriod = int32_t(context->Settings().GetInt("AssetBooksFirstPeriod", 1));
    }
}

std::string TQalysASSERT_Card::BuildSQL() {
    const auto& d = Data;
    // Collects the conditions. A blank code or a 0 adds nothing, so an empty filter is limited
    // only by period, use state and, where set, the unit.
    std::string c = PeriodTerm("H");
    if (!d.IcldDECed) c += Format(" and H.UseState<>%d ", {UseStateDecreased});
    if (d.SCardID > 0) c += Format(" and H.RwID>=%d", {d.SCardID});
    if (d.ECardID > 0) c += Format(" and H.RwID<=%d", {d.ECardID});
    if (!d.AssertCode.empty()) c += LikePrefix("H.Operator", d.AssertCode);
    // Type, catalogue and department are ranges compared as text, with either end optional, while
    // place and source below match by prefix. In a text range the upper end 02 does not take in
    // 0201, because the longer code sorts after it.
    if (!d.TypeCode.empty()) c += " and T.StdCode >= " + QuotedStr(d.TypeCode);
    if (!d.TypeToCode.empty()) c += " and T.StdCode <= " + QuotedStr(d.TypeToCode);
    if (!d.StrCatalogCode.empty()) c += " and C.StdCode >= " + QuotedStr(d.StrCatalogCode);
    if (!d.TilCatalogCode.empty()) c += " and C.StdCode <= " + QuotedStr(d.TilCatalogCode);
    if (!d.BMCode.empty()) c += " and B.StdCode >= " + QuotedStr(d.BMCode);
    if (!d.BMToCode.empty()) c += " and B.StdCode <= " + QuotedStr(d.BMToCode);
    if (!d.PlaceCode.empty()) c += LikePrefix("P.StdCode", d.PlaceCode);
    if (!d.SrcCode.empty()) c += LikePrefix("S.StdCode", d.SrcCode);
    if (d.DPRCTWayID > 0) c += Format(" and H.DPRCTWayID = %d", {d.DPRCTWayID});
    if (d.DPRCTState > 0) c += Format(" and H.DPRCTState = %d", {d.DPRCTState});
    if (d.UseState > 0) c += Format(" and H.UseState = %d", {d.UseState});
    if (OrgID() != 0) c += Format(" and H.OrgID = %d", {OrgID()});
    const bool ora = IsOracle();
    // Oracle joins strings with ||, SQL Server with +. The caption is the type code, four blanks
    // and the type name.
    const std::string mstr = ora ? "TP.StdCode||'    '||TP.StdName" : "TP.StdCode+'    '+TP.StdName";
    // Part of the condition that finds the parent type at the requested level. A card of type
    // 010203 matches the types 01, 0102 and 010203 by prefix, and the level test keeps the one at
    // TypeLevel. The doubled percent sign becomes a single one when the text passes through Format
    // below.
    const std::string join = ora ? "TP.StdCode ||'%%'" : "TP.StdCode +'%%'";
    // UsedMonth1: the months from the use date to the current period.
    const std::string text =
        " select H.RwID, H.BillTag, H.BillCode, H.StdName, H.TypeID, T.StdCode TypeCode, T.StdName TypeName, "
        "H.CatalogID, C.StdCode CatalogCode, C.StdName CatalogName, H.SrcID, S.StdCode SrcCode, S.StdName SrcName, "
        "H.BillDate, H.BuildDate, H.UseDate, H.PlaceID, P.StdCode PlaceCode, P.StdName PlaceName, H.BMID, "
        "B.StdCode BMCode, B.StdName BMName, H.Spec, H.QTYUnit, H.QTY, H.Price, H.DPRCTWayID, E.EnumValue "
        "DPRCTWayName, H.OrgnValue, H.DeValue, H.ExptMonth, H.UsedMonth, H.RMValueRate, H.RMValue, H.DPRCTRate, "
        "case when H.DPRCTState=182 then H.DPRCTValue else 0 end DPRCTValue, H.DPRCTTotal, H.CurrValue, "
        "H.ExptLoad, H.CmpltLoad, H.LoadUnit, H.UseState, U.EnumValue UseStateName, H.DPRCTState, DS.EnumValue "
        "DPRCTStateName, H.Period, H.ZTYear, H.OrgID, " +
        mstr +
        " MstrTypeName, H.Remark, %2:d - (Year(H.UseDate) * 12 + Month(H.UseDate)) UsedMonth1  from "
        "GD_AssetCard_H H  left outer join JC_AssetType T on T.RwID=H.TypeID  left outer join JC_AssetCatalog C "
        "on C.RwID=H.CatalogID  left outer join JC_AssetSrc S on S.RwID = H.SrcID  left outer join JC_AssetPlace "
        "P on P.RwID= H.PlaceID  left outer join JC_BM B on B.RwID = H.BMID  left outer join JC_EnumDict E on "
        "H.DPRCTWayID = E.EnumID and E.EnumFamily=38  left outer join JC_EnumDict U on H.UseState = U.EnumID and U.EnumFamily=35  left outer join "
        "JC_EnumDict DS on H.DPRCTState = DS.EnumID and DS.EnumFamily=34  left outer join JC_AssetType TP on T.StdCode like " +
        join + " and abs(TP.\"LEVEL\")=%1:d where 1=1 %0:s ";
    const auto& ctx = UIContext();
    // The third argument counts months since year 0 for the current period. With period 5 of 2024
    // it is 24293, and a card in use since November 2023 gives 24287, so UsedMonth1 is 6. The
    // conditions go in as an argument, which keeps the percent signs of their like patterns
    // intact.
    return Format(text, {c, d.TypeLevel, ctx.GetCurrYear() * 12 + ctx.GetCurrPeriod()});
}

// ---- depreciation query ---------------------------------------------------------------------

std::string TQalysASSERT_DPRCT::BuildSQL() {
    // Turns the detail rows of one year into one line per card with twelve month columns and a
    // year total. Only the start year of the period range is used. Because the year is tested on
    // the detail table, a card without detail rows in that year does not appear.
    const auto& d = Data;
    std::string c;
    if (d.SCardID > 0) c += Format(" and H.RwID>=%d", {d.SCardID});
    if (d.ECardID > 0) c += Format(" and H.RwID<=%d", {d.ECardID});
    if (!d.TypeCode.empty()) c += " and T.StdCode>=" + QuotedStr(d.TypeCode);
    if (!d.TypeToCode.empty()) c += " and T.StdCode<=" + QuotedStr(d.TypeToCode);
    if (OrgID() != 0) c += Format(" and H.OrgID = %d", {OrgID()});
    const bool ora = IsOracle();
    const std::string mstr = ora ? "TP.StdCode||'    '||TP.StdName" : "TP.StdCode+'    '+TP.StdName";
    std::string text = " select H.RwID, H.BillCode, H.StdName, " + mstr + " MstrTypeName, ";
    // Each column sums only the rows of its own period; a period without rows stays null instead
    // of showing 0. The fragments are formatted here one by one, so their %0:d is already replaced
    // when the whole text is formatted at the end.
    for (int p = 1; p <= 12; ++p)
        text += Format("sum(case when P.Period=%0:d then P.CurrDPRCT else null end) as DPRCT%0:d, ", {p});
    text +=
        "sum(P.CurrDPRCT) DPRCTYear from GD_AssetCard_H H left outer join GD_AssetDtl P on H.RwID=P.AssetID left "
        "outer join JC_AssetType T on H.TypeID=T.RwID left outer join JC_AssetType TP on T.StdCode like " +
        std::string(ora ? "TP.StdCode ||'%%'" : "TP.StdCode +'%%'") +
        " and abs(TP.\"LEVEL\")=%2:d where P.ZTYear=%0:d %1:s group by H.RwID, H.BillCode, H.StdName, " + mstr +
        " order by H.RwID";
    // The caption expression stands in both the select list and the group by, which SQL demands
    // for a column that is not aggregated, so the two must change together.
    return Format(text, {d.SYear, c, d.TypeLevel});
}

// ---- asset detail query ------------------------------------------------------------------------

std::string TQalysASSERT_Dtl::BuildSQL() {
    const auto& d = Data;
    // The alias H stands for the detail table here, so the result has a line per card and period
    // in the range rather than one per card.
    std::string c = PeriodTerm("H");
    c += Format(" and H.UseState<>%d ", {UseStateDecreased});
    // Here the start card means exactly this card; the end card is not read.
    if (d.SCardID > 0) c += Format(" and H.AssetID=%d", {d.SCardID});
    if (!d.TypeCode.empty()) c += LikePrefix("T.StdCode", d.TypeCode);
    if (!d.BMCode.empty()) c += LikePrefix("B.StdCode", d.BMCode);
    if (!d.PlaceCode.empty()) c += LikePrefix("P.StdCode", d.PlaceCode);
    if (!d.SrcCode.empty()) c += LikePrefix("S.StdCode", d.SrcCode);
    // The catalogue a gather analysis drills down by.
    if (!d.StrCatalogCode.empty()) c += LikePrefix("C.StdCode", d.StrCatalogCode);
    if (d.DPRCTWayID > 0) c += Format(" and H.DPRCTWayID = %d", {d.DPRCTWayID});
    if (d.DPRCTState > 0) c += Format(" and H.DPRCTState = %d", {d.DPRCTState});
    if (d.UseState > 0) c += Format(" and H.UseState = %d", {d.UseState});
    if (OrgID() != 0) c += Format(" and H.OrgID = %d", {OrgID()});
    // Builds a column that shows 0 in the period in which a confirmed decrease bill took the card
    // out, and the stored value otherwise. DI.CardID is null exactly when the join found no such
    // bill for that card and period.
    auto value = [](const char* col) {
        return std::string(" case when DI.CardID is null then H.") + col + " else 0 end " + col + ", ";
    };
    std::string s = " select H.AssetID, I.BillCode, I.StdName, I.TypeID, T.StdCode TypeCode, T.StdName TypeName, "
                    "I.SrcID, S.StdCode SrcCode, S.StdName SrcName, H.PlaceID, P.StdCode PlaceCode, P.StdName "
                    "PlaceName, H.BMID, B.StdCode BMCode, B.StdName BMName, H.DPRCTWayID, E.EnumValue "
                    "DPRCTWayName, \r\n";
    // Rates and the current depreciation are listed as stored. The other amounts go through the
    // helper above, and the state caption changes to 本期减少 in the same case, so amounts and caption
    // agree.
    s += value("OrgnValue") + value("DeValue") + value("ExptMonth") + value("UsedMonth") + "H.RMValueRate, " +
         value("RMValue") + "H.DPRCTRate, " + value("DPRCTValue") + "H.CurrDPRCT, " + value("DPRCTTotal") +
         value("CurrValue") + value("ExptLoad") + value("CmpltLoad") + value("UseState") +
         " case when DI.CardID is null then U.EnumValue else '本期减少' end UseStateName, H.DPRCTState, "
         "DS.EnumValue DPRCTStateName, H.Period, H.ZTYear, H.OrgID\r\n";
    // The derived table DI holds card, year and period of each decrease line. All three are
    // compared, so a decrease affects only the row of its own period. The dictionary joins are
    // outer joins, so a row with an unknown type, place or department is still listed.
    s += " from GD_AssetDtl H\r\n"
         " inner join GD_AssetCard_H I on H.AssetID = I.RwID\r\n"
         " left outer join (select I.CardID, H.ZTYear, H.Period from GD_AssetDec_H H inner join GD_AssetDec_I I on "
         "H.RwID=I.MstrID where ConfirmFlag=1) DI on H.AssetID=DI.CardID and H.ZTYear=DI.ZTYear and "
         "H.Period=DI.Period\r\n"
         " left outer join JC_AssetType T on I.TypeID = T.RwID\r\n"
         " left outer join JC_AssetSrc S on I.SrcID = S.RwID\r\n"
         " left outer join JC_AssetPlace P on H.PlaceID = P.RwID\r\n"
         " left outer join JC_BM B on H.BMID = B.RwID\r\n"
         " left outer join JC_EnumDict E on H.DPRCTWayID = E.EnumID and E.EnumFamily=38\r\n"
         " left outer join JC_EnumDict U on H.UseState = U.EnumID and U.EnumFamily=35\r\n"
         " left outer join JC_EnumDict DS on H.DPRCTState = DS.EnumID and DS.EnumFamily=34\r\n";
    // Joined only when the catalogue filter is set, because only that condition uses the alias C.
    // The test must stay the same as the one that adds the condition, or the SQL would name an
    // alias that does not exist.
    if (!d.StrCatalogCode.empty()) s += " left outer join JC_AssetCatalog C on I.CatalogID = C.RwID\r\n";
    s += " where 1=1" + c;
    // Returned without a pass through Format, so the single percent signs in the conditions are
    // right as they stand.
    return s;
}

// ---- bill queries -------------------------------------------------------------------------------

std::string TQalysASSERT_DPRCTDtl::BuildSQL() {
    // The period, kind and unit are tested on the bill head, the card range on the bill lines, so
    // a bill that covers many cards can come back with only some of its lines.
    std::string c = PeriodTerm("H");
    if (Data.SCardID > 0) c += Format(" and I.CardID>=%d", {Data.SCardID});
    if (Data.ECardID > 0) c += Format(" and I.CardID<=%d", {Data.ECardID});
    if (Own.DPRCTType > 0) c += Format(" and H.DPRCTType = %d", {Own.DPRCTType});
    if (OrgID() != 0) c += Format(" and H.OrgID = %d", {OrgID()});
    // The kind by its caption from its own dictionary family (a kind the
    // dictionary lacks still lists its lines); the card's accumulated
    // depreciation beside each line.
    return " select H.RwID, H.BillTag, H.BillDate, H.DPRCTType, E.EnumValue DPRCTWayName, H.Period, H.ZTYear, "
           "H.ConfirmFlag, I.CardID, I.AssetCode, I.AssetName, I.OrgnDPRCTValue, I.CurrDPRCTValue, C.DPRCTTotal, "
           "I.Remark from GD_AssetDPRCT_H H inner join GD_AssetDPRCT_I I on H.RwID = I.MstrID left outer join "
           "JC_EnumDict E on H.DPRCTType = E.EnumID and E.EnumFamily=36 left outer join GD_AssetCard_H C on "
           "C.RwID = I.CardID where 1=1 " +
           c + " ";
}

std::string TQalysASSERT_CHG::BuildSQL() {
    // A change bill belongs to one card, so the card range is tested on the head, while the item
    // code is tested on the change item dictionary. The tables are joined by equality, so a line
    // whose change item is missing from the dictionary is not listed.
    std::string c = PeriodTerm("H");
    if (Data.SCardID > 0) c += Format(" and H.CardID>=%d", {Data.SCardID});
    if (Data.ECardID > 0) c += Format(" and H.CardID<=%d", {Data.ECardID});
    if (!Own.CHGItmCode.empty()) c += " and C.StdCode Like " + QuotedStr(Own.CHGItmCode + "%");
    if (OrgID() != 0) c += Format(" and H.OrgID = %d", {OrgID()});
    return " select H.RwID, H.BillTag, H.BillDate, H.CardID, H.AssetCode, H.AssetName, H.Period, H.ZTYear, "
           "H.ConfirmFlag, I.CHGItmID, C.StdCode CHGItemCode, C.StdName CHGItmName, I.BeforeValue, I.AfterValue from "
           "GD_AssetCHG_H H, GD_AssetCHG_I I, JC_AssetCHGItm C where H.RwID = I.MstrID and I.CHGItmID = C.RwID " +
           c + " ";
}

std::string TQalysASSERT_DEC::BuildSQL() {
    // The card range works on the bill lines. Asset type and depreciation state are not stored
    // there and are tested through the joined card, so setting either filter also drops lines
    // whose card is not found. The fixed condition on SrcBillID keeps only bills whose source bill
    // is null or 0.
    std::string c = PeriodTerm("H");
    if (Data.SCardID > 0) c += Format(" and I.CardID>=%d", {Data.SCardID});
    if (Data.ECardID > 0) c += Format(" and I.CardID<=%d", {Data.ECardID});
    if (!Own.DeTypeCode.empty()) c += " and D.StdCode Like " + QuotedStr(Own.DeTypeCode + "%");
    if (!Data.TypeCode.empty()) c += " and AT.StdCode Like " + QuotedStr(Data.TypeCode + "%");
    if (Data.DPRCTState != 0) c += Format(" and CH.DPRCTState=%d", {Data.DPRCTState});
    if (OrgID() != 0) c += Format(" and H.OrgID = %d", {OrgID()});
    return " select H.RwID, H.BillTag, H.BillDate, H.Period, H.ZTYear, H.ConfirmFlag, I.CardID, I.AssetCode, "
           "I.AssetName, I.DeTypeID, D.StdCode DeTypeCode, D.StdName DeTypeName, I.OrgnValue, I.RMValue, I.DeValue, "
           "I.DPRCTTotal, I.CurrValue, I.GainValue from GD_AssetDEC_H H  inner join GD_AssetDEC_I I on H.RwID = "
           "I.MstrID left outer join JC_AssetDeType D on I.DeTypeID =  D.RwID left outer join GD_AssetCard_H CH on "
           "I.CardID=CH.RwID left outer join JC_AssetType AT on CH.TypeID=AT.RwID where 1=1 and "
           "isnull(H.SrcBillID,0)=0  " +
           c + " ";
}

std::string TQalysASSERT_LOAD::BuildSQL() {
    // Several cards can share one load bill, so the card range applies to the lines and the period
    // and unit to the head.
    std::string c = PeriodTerm("H");
    if (Data.SCardID > 0) c += Format(" and I.CardID>=%d", {Data.SCardID});
    if (Data.ECardID > 0) c += Format(" and I.CardID<=%d", {Data.ECardID});
    if (OrgID() != 0) c += Format(" and H.OrgID = %d", {OrgID()});
    return " select H.RwID, H.BillTag, H.BillDate, H.Period, H.ZTYear, H.ConfirmFlag, I.CardID, I.AssetCode, "
           "I.AssetName, I.ExptLoad, I.CmpltLoad, I.LoadUnit, I.CurrLoad  from GD_AssetLoad_H H, GD_AssetLoad_I I "
           "where H.RwID = I.MstrID " +
           c + " ";
}

std::string TQalysASSERT_SPLIT::BuildSQL() {
    // The card stands on the head here. The split kind is joined by equality, so, unlike in the
    // depreciation bill query, a bill whose kind the dictionary lacks is not listed.
    std::string c = PeriodTerm("H");
    if (Data.SCardID > 0) c += Format(" and H.CardID>=%d", {Data.SCardID});
    if (Data.ECardID > 0) c += Format(" and H.CardID<=%d", {Data.ECardID});
    if (Own.SplitType > 0) c += Format(" and H.SplitType = %d", {Own.SplitType});
    if (OrgID() != 0) c += Format(" and H.OrgID = %d", {OrgID()});
    return " select H.RwID, H.BillTag, H.BillDate, H.Period, H.ZTYear, H.ConfirmFlag, H.CardID, H.AssetCode, "
           "H.AssetName, H.OrgnValue, H.RMValue, H.DeValue, H.DPRCTTotal, H.CurrValue, H.DPRCTValue, H.SplitType, "
           "E.EnumValue SplitTypeName, H.SplitQTY from GD_AssetSPLIT_H H, JC_EnumDict E where H.SplitType = E.EnumID "
           "and E.EnumFamily=37 " +
           c + " ";
}

// ---- occupation analyses --------------------------------------------------------------------------

std::string TQalysASSERT_UsedBase::BuildSQL() {
    // The three fragments of a kind belong together: the columns selected, the dictionary they
    // come from and the group by that repeats them. The group by also lists the two totals,
    // because the shares use them outside an aggregate. A new kind needs its own case, since the
    // pointers start as null and are joined into strings below.
    const char* first = nullptr;
    const char* join = nullptr;
    const char* group = nullptr;
    switch (Kind()) {
        case ukBM:
            first = " select A.BMID, B.StdCode BMCode, B.StdName BMName,";
            join = "left outer join JC_BM B on A.BMID = B.RwID";
            group = "group by A.BMID, B.StdCode , B.StdName,T.TOrgnValue,T.TCurrValue";
            break;
        case ukType:
            first = " select C.TypeID, B.StdCode TypeCode, B.StdName TypeName,";
            join = "left outer join JC_AssetType B on C.TypeID = B.RwID";
            group = "group by C.TypeID, B.StdCode , B.StdName,T.TOrgnValue,T.TCurrValue";
            break;
        case ukSrc:
            first = " select C.SrcID, B.StdCode SrcCode, B.StdName SrcName,";
            join = "left outer join JC_AssetSrc B on C.SrcID = B.RwID";
            group = "group by C.SrcID, B.StdCode , B.StdName,T.TOrgnValue,T.TCurrValue";
            break;
        // Use states have no table of their own; their captions come from the enumeration
        // dictionary, so this kind lists the state number and a caption but no code.
        case ukUseState:
            first = " select A.UseState, B.EnumValue UseStateName,";
            join = "left outer join JC_EnumDict B on A.UseState = B.EnumID and B.EnumFamily=35";
            group = "group by A.UseState, B.EnumValue,T.TOrgnValue,T.TCurrValue";
            break;
    }
    // The shares divide by the total of the same units as the rows they
    // divide (every unit for OrgID 0).
    const std::string text =
        std::string(first) +
        " sum(A.OrgnValue) OrgnValue, Round(sum(A.OrgnValue)/case when T.TOrgnValue=0 then 1 else T.TOrgnValue "
        "end,2)*100 OrgnRate, sum(case when A.UsedMonth>=A.ExptMonth then A.OrgnValue else 0 end) OOrgnValue,  "
        "sum(case when A.ZTYear*100+A.Period = C.ZTYear*100+C.Period then A.OrgnValue else 0 end) NOrgnValue,  "
        "sum(A.CurrValue) CurrValue, Round(sum(A.CurrValue)/case when T.TCurrValue=0 then 1 else T.TCurrValue "
        "end,2)*100 CurrRate, sum(case when A.UsedMonth>=A.ExptMonth then A.CurrValue else 0 end) OCurrValue, "
        "sum(case when A.ZTYear*100+A.Period = C.ZTYear*100+C.Period then A.CurrValue else 0 end) NCurrValue  from "
        "GD_AssetDtl A inner join GD_AssetCard_H C on A.AssetID = C.RwID " +
        join +
        " inner join (select ZTYear, Period, sum(OrgnValue) TOrgnValue, sum(CurrValue) TCurrValue from GD_AssetDtl "
        "where UseState <>%0:d and (%3:d=0 or OrgID=%3:d) group by ZTYear, Period ) T on A.ZTYear=T.ZTYear and "
        "A.Period = T.Period where A.UseState <>%0:d and (%3:d=0 or A.OrgID=%3:d) and A.ZTyear=%1:d and "
        "A.Period=%2:d " +
        group;
    // Only the start year and period are used, so the analysis shows a single period. A share is
    // rounded to two places before it is multiplied by 100, which gives whole percentages: one
    // third becomes 33. A total of 0 is replaced by 1 to avoid a division by zero. The O columns
    // sum assets whose used months have reached the expected months, the N columns those whose
    // card carries the same period as the detail row.
    return Format(text, {UseStateDecreased, Data.SYear, Data.SPeriod, OrgID()});
}

// ---- maintenance and non-operating use ------------------------------------------------------------

std::string TQalysASSERT_WX::BuildSQL() {
    // Stands directly after "where", so it must not start with " and"; that is why PeriodTerm is
    // not used. This term is always present, so the conditions added below have something to
    // follow.
    std::string c = Format(" (t1.ZTYear*100+t1.Period >=%d) and (t1.ZTYear*100+t1.Period <=%d)",
                           {Data.SYear * 100 + Data.SPeriod, Data.EYear * 100 + Data.EPeriod});
    if (Data.SCardID > 0) c += Format(" and t1.CardID>=%d", {Data.SCardID});
    if (Data.ECardID > 0) c += Format(" and t1.CardID<=%d", {Data.ECardID});
    if (!Data.TypeCode.empty()) c += " and t_r1_1.StdCode like " + QuotedStr(Data.TypeCode + "%");
    // Each bound of the rate works alone, and 0 means no bound.
    if (Own.SWXRate > 0) c += Format(" and t1.WXRate >= %f ", {Own.SWXRate});
    if (Own.EWXRate > 0) c += Format(" and t1.WXRate <= %f ", {Own.EWXRate});
    if (OrgID() != 0) c += Format(" and t1.OrgID = %d", {OrgID()});
    // Card and type are outer joins, so a maintenance bill stays listed when its card is not
    // found, with empty card columns. Once a type filter is set, such bills drop out, because the
    // filter tests the joined type.
    return " select  t1.RwID,t1.BillTag,t1.ModelID,t1.BillCode,t1.BillDate,t1.CardID,  t_r1.BillCode "
           "AssetCode,t_r1.StdName AssetName,t_r1.TypeID TypeID,  t_r1_1.StdCode TypeCode,t_r1_1.StdName "
           "TypeName,t1.OrgnValue,t1.DPRCTRate,  t1.DPRCTValue,t1.WXOrgnValue,t1.WXDPRCTRate,t1.WXDPRCTValue,  "
           "t1.WXReason,t1.WXContent,t1.StartDay,t1.EndDay,t1.WXRate,t1.Remark,  "
           "t1.IsCreatePZ,t1.PzCreater,t1.PzCreateDate,t1.IsTransferPz,t1.RwVrsn,  "
           "t1.OrgID,t1.ZtYear,t1.Operater,t1.Confirmer,t1.ConfirmFlag,t1.ConfirmDate,t1.Period  from  GD_AssetWX t1 "
           " left join GD_AssetCard_H t_r1 on t_r1.RwID = t1.CardID  left join JC_AssetType t_r1_1 on t_r1_1.RwID = "
           "t_r1.TypeID where " +
           c;
}

std::string TQalysASSERT_FZJ::BuildSQL() {
    // As in the maintenance query, the period opens the where clause and carries no leading "
    // and". The card range is not read here.
    std::string c = Format(" (t1.ZTYear*100+t1.Period >=%d) and (t1.ZTYear*100+t1.Period <=%d)",
                           {Data.SYear * 100 + Data.SPeriod, Data.EYear * 100 + Data.EPeriod});
    if (!Data.TypeCode.empty()) c += " and t_r1_1.StdCode like " + QuotedStr(Data.TypeCode + "%");
    if (Own.DealMethod > 0) c += Format(" and t1.DealMethodCode = %d", {Own.DealMethod});
    // Compared for equality; unlike the type code above, this code does not match by prefix.
    if (!Own.FZJCode.empty()) c += " and t1.FZJCode = " + QuotedStr(Own.FZJCode);
    if (OrgID() != 0) c += Format(" and t1.OrgID = %d", {OrgID()});
    return " select t1.RwID,t1.BillTag,t1.ModelID,t1.BillCode,t1.BillDate,t1.CardID,  t_r1.BillCode "
           "AssetCode,t_r1.StdName AssetName,t_r1.TypeID TypeID,  t_r1_1.StdCode TypeCode,t_r1_1.StdName "
           "TypeName,t1.FZJCode,t1.OrgnValue,  t1.AssetEvalValue,t1.DealMethodCode,_r2.EnumValue DealMethodName,  "
           "t1.ContractCode,t1.StartDate,t1.EndDate,t1.OpePeriod,t1.OpeUnit,  "
           "t1.PayCost,t1.StockScale,t1.PeriodRate,t1.Remark,t1.Memo,t1.IsCreatePZ,  "
           "t1.PzCreater,t1.PzCreateDate,t1.IsTransferPz,t1.RwVrsn,t1.OrgID,t1.ZtYear,  "
           "t1.Operater,t1.Confirmer,t1.ConfirmFlag,t1.ConfirmDate,t1.Period  from  [GD_AssetFZJ] t1  left join "
           "[GD_AssetCard_H] t_r1 on t_r1.RwID = t1.CardID  left join [JC_EnumDict] _r2 on _r2.EnumID = "
           "t1.DealMethodCode and _r2.EnumFamily=42  left join [JC_AssetType] t_r1_1 on t_r1_1.RwID = t_r1.TypeID where " +
           c;
}

// ---- gather analysis --------------------------------------------------------------------------------

std::string TQalysASSERT_GatherAlys::BuildSQL() {
    const bool ora = IsOracle();
    // These conditions test the joined detail rows in the where clause, so a group without any
    // detail in the period is left out although it is joined by an outer join. The group level is
    // an upper limit: with 2, the groups of levels 1 and 2 are listed.
    std::string c = Format(ora ? " and Dtl.ZTYear = %0:d and Dtl.Period=%1:d and abs(GRP.\"LEVEL\")<=%2:d"
                               : " and Dtl.ZTYear = %0:d and Dtl.Period=%1:d and abs(GRP.Level)<=%2:d",
                           {Data.SYear, Data.SPeriod, Own.GroupLevel});
    if (!Data.StrCatalogCode.empty()) c += LikePrefix("Dtl.CatalogCode", Data.StrCatalogCode);
    if (!Data.TypeCode.empty()) c += LikePrefix("Dtl.TypeCode", Data.TypeCode);
    if (!Data.BMCode.empty()) c += LikePrefix("Dtl.BMCode", Data.BMCode);
    if (!Data.PlaceCode.empty()) c += LikePrefix("Dtl.PlaceCode", Data.PlaceCode);
    if (!Data.SrcCode.empty()) c += LikePrefix("Dtl.SrcCode", Data.SrcCode);
    if (OrgID() > 0) c += Format(" and Dtl.OrgID = %d", {OrgID()});
    // The function that replaces null by 0 in each dialect; without it, blank amounts would reach
    // the sums as nulls.
    const std::string nul = ora ? "nvl" : "isnull";
    // Indents the group name by two blanks per level below the first, so level 3 gets four. The
    // Oracle form cuts the blanks from a literal of 40, which is enough for 21 levels.
    const std::string name = ora ? "substr('" + std::string(40, ' ') + "', 1, (Abs(GRP.\"LEVEL\")-1)*2)||GRP.StdName"
                                 : "space((Abs(GRP.Level)-1)*2)+GRP.StdName";
    const char* nl = "\r\n";
    // The whole text is one format string filled at the end: %0:s is the group table, %1:s the
    // code column and %2:s the conditions. A literal percent sign in it must therefore be doubled.
    std::string s;
    auto line = [&](const std::string& l) { s += l + nl; };
    line("select GRP.StdCode, " + name + " StdName, sum(Dtl.OrgnValue) OrgnValue,");
    line("sum(Dtl.DeValue) DeValue, sum(Dtl.RMValue) RMValue, sum(Dtl.DPRCTValue) DPRCTValue,");
    line(ora ? "sum(Dtl.CurrDPRCT) CurrDPRCT, sum(Dtl.DPRCTTotal) DPRCTTotal, sum(Dtl.CurrValue) CurrValue"
             : "sum(Dtl.CurrDPRCT) CurrDPRCT, sum(DPRCTTotal) DPRCTTotal, sum(CurrValue) CurrValue");
    line("from %0:s GRP");
    line("left outer join");
    line("(");
    line("select");
    line("D.AssetID, D.ZTYear, D.Period, D.OrgID,");
    line("B.StdCode BMCode, B.StdName BMName,");
    line("T.StdCode TypeCode, T.StdName TypeName,");
    line("C.StdCode CatalogCode, C.StdName CatalogName,");
    line("P.StdCode PlaceCode, P.StdName PlaceName,");
    line("S.StdCode SrcCode, S.StdName SrcName,");
    // Stock amounts count as 0 in the period in which a confirmed decrease bill took the card out.
    for (const char* col : {"OrgnValue", "DeValue", "RMValue"})
        line(std::string("case when DI.CardID is null then ") + nul + "(D." + col + ",0) else 0 end " + col + ",");
    // The two depreciation amounts of the period are summed even for a card decreased in it, so
    // only the accumulated and net values below carry the same case as the amounts above.
    line(nul + "(D.DPRCTValue,0) DPRCTValue,");
    line(nul + "(D.CurrDPRCT,0) CurrDPRCT,");
    line("case when DI.CardID is null then " + nul + "(D.DPRCTTotal,0) else 0 end DPRCTTotal,");
    line("case when DI.CardID is null then " + nul + "(D.CurrValue,0) else 0 end CurrValue");
    line("from GD_AssetDtl D");
    line("inner join GD_AssetCard_H H on D.AssetID=H.RwID");
    // Finds the decrease by card, year and period together, so the detail rows of earlier periods
    // keep their amounts.
    line("left outer join (select I.CardID, H.ZTYear, H.Period from GD_AssetDec_H H inner join GD_AssetDec_I I on "
         "H.RwID=I.MstrID where ConfirmFlag=1) DI on D.AssetID=DI.CardID and D.ZTYear=DI.ZTYear and "
         "D.Period=DI.Period");
    line("left outer join JC_BM B on D.BMID=B.RwID");
    line("left outer join JC_AssetType T on H.TypeID=T.RwID");
    line("left outer join JC_AssetCatalog C on H.CatalogID=C.RwID");
    line("left outer join JC_AssetPlace P on D.PlaceID=P.RwID");
    line("left outer join JC_AssetSrc S on H.SrcID=S.RwID");
    line("where D.UseState<>189");
    // Joining by prefix makes each group hold everything below it: details coded 0101 and 0102
    // count in their own groups and again in 01. Adding up the lines of several levels therefore
    // counts the same asset more than once.
    line(ora ? ") Dtl on Dtl.%1:s like GRP.StdCode||'%%'" : ") Dtl on Dtl.%1:s like GRP.StdCode+'%%'");
    line("where 1=1 %2:s");
    // The indented name is repeated exactly as in the select list, because the dialects require it
    // in the group by.
    line("group by GRP.StdCode, " + name);
    s += "order by GRP.StdCode";
    const int g = TreeIndex(Own.GatherType);
    // A grouping out of range falls back to the first, so the two array lookups stay in bounds.
    // Table and column are taken with the same index, which keeps the group codes and the detail
    // codes from the same dictionary.
    return Format(s, {TreeCardTblbs[size_t(g)], TreeCardTailCols[size_t(g)], c});
}

// ---- edition card query --------------------------------------------------------------------------------

std::string TQalysASSERT_WUFCardQAlys::BuildSQL() {
    const bool ora = IsOracle();
    std::string c;
    const auto& ctx = UIContext();
    // Takes the unit from the login, not from the filter's own OrgID. Without a login no unit
    // condition is added.
    const int32_t org = ctx.IsLoggedIn() ? ctx.GetOrgRwID() : 0;
    // Matches the login unit and every unit whose code begins with its code, so a parent unit also
    // sees the cards of the units below it.
    if (org > 0)
        c += Format(ora ? " and H.OrgID in (select O1.RwID from Sys_OrgUnit O1  left outer join Sys_OrgUnit O2 on "
                          "O1.StdCode like O2.StdCode||'%%' where O2.RwID = %d)"
                        : " and H.OrgID in (select O1.RwID from Sys_OrgUnit O1  left outer join Sys_OrgUnit O2 on "
                          "O1.StdCode like O2.StdCode+'%%' where O2.RwID = %d)",
                    {org});
    if (Own.BillTag != 0) c += Format(" and H.BillTag = %d ", {Own.BillTag});
    // The department is given by ID, and its code is looked up inside the SQL, so the cards of
    // departments below it are included. Format has already reduced the doubled percent sign here,
    // which is right because the final text is only joined together.
    if (Own.BMID != 0)
        c += Format(ora ? " and B.StdCode like (select StdCode from JC_BM where RwID = %d)||'%%' "
                        : " and B.StdCode like (select StdCode from JC_BM where RwID = %d)+'%%' ",
                    {Own.BMID});
    // The place name is read from the card's own column cfdd, while the place code comes from the
    // place dictionary, so the two can differ. The dictionaries are outer joins, so a card with a
    // missing entry is still listed.
    return " select H.RwID, H.BillTag, H.BillCode, H.BillDate, H.StdName,\r\n"
           " H.CatalogID, C.StdCode CatalogCode, C.StdName CatalogName,\r\n"
           " H.GBID, GB.StdCode GBCode, GB.StdName GBName,\r\n"
           " H.BuildDate, H.SrcID, S.StdCode SrcCode, S.StdName SrcName,\r\n"
           " H.PlaceID, P.StdCode PlaceCode, H.cfdd PlaceName, H.BMID, B.StdCode BMCode, B.StdName BMName, "
           "H.ZhiYuanID ZYID, ZY.StdCode ZYCode, ZY.StdName ZYName,\r\n"
           " JZLX.StdCode JZLXCode, JZLX.StdName JZLXName,\r\n"
           " H.OrgnValue,\r\n"
           " H.UseState, U.EnumValue UseStateName, H.DPRCTState, DS.EnumValue DPRCTStateName,\r\n"
           " H.Remark, H.OrgID from GD_AssetCard_H H\r\n"
           "  left outer join JC_AssetCatalog C on C.RwID=H.CatalogID\r\n"
           "  left outer join JC_GBM1048584 GB on GB.RwID = H.GBID\r\n"
           "  left outer join JC_AssetSrc S on S.RwID = H.SrcID\r\n"
           "  left outer join JC_AssetPlace P on P.RwID= H.PlaceID\r\n"
           "  left outer join JC_BM B on B.RwID = H.BMID\r\n"
           "  left outer join JC_ZY ZY on ZY.RwID = H.ZhiYuanID\r\n"
           "  left outer join JC_EnumDict U on H.UseState = U.EnumID and U.EnumFamily=35\r\n"
           "  left outer join JC_EnumDict DS on H.DPRCTState = DS.EnumID and DS.EnumFamily=34\r\n"
           "  left outer join BaseData1048590 JZLX on H.JiaZhiID = JZLX.RwID\r\n"
           " where 1=1 " +
           c;
}

// ---- layered card query -----------------------------------------------------------------------------------

namespace {

// The card columns of the layered query and the forecast (ends before " from").
const char* const kCardColumns =
    " select H.RwID, H.BillTag, H.BillCode, H.StdName, H.TypeID, T.StdCode TypeCode, T.StdName TypeName, "
    "H.CatalogID, C.StdCode CatalogCode, C.StdName CatalogName,  H.SrcID, S.StdCode SrcCode, S.StdName SrcName, "
    "H.BillDate, H.BuildDate, H.UseDate,  H.PlaceID, P.StdCode PlaceCode, P.StdName PlaceName, H.BMID, B.StdCode "
    "BMCode, B.StdName BMName,  H.Spec, H.QTYUnit, H.QTY, H.Price, H.DPRCTWayID, E.EnumValue DPRCTWayName, "
    "H.OrgnValue, H.DeValue, H.ExptMonth,  H.UsedMonth, H.RMValueRate, H.RMValue, H.DPRCTRate, H.DPRCTValue, "
    "H.DPRCTTotal, H.CurrValue, H.ExptLoad, H.CmpltLoad,  H.LoadUnit, H.UseState, U.EnumValue UseStateName, "
    "H.DPRCTState, DS.EnumValue DPRCTStateName, H.Period, H.ZTYear,  H.OrgID";
// Kept apart from the column list so that the forecast can put its own columns between the two.
// The aliases T, C, S, P, B, E, U and DS must match those used in kCardColumns. Outer joins keep a
// card whose dictionary entries are missing.
const char* const kCardJoins =
    " from GD_AssetCard_H H  left outer join JC_AssetType T on T.RwID=H.TypeID  left outer join JC_AssetCatalog C "
    "on C.RwID=H.CatalogID  left outer join JC_AssetSrc S on S.RwID = H.SrcID  left outer join JC_AssetPlace P on "
    "P.RwID= H.PlaceID  left outer join JC_BM B on B.RwID = H.BMID  left outer join JC_EnumDict E on H.DPRCTWayID "
    "= E.EnumID and E.EnumFamily=38  left outer join JC_EnumDict U on H.UseState = U.EnumID and U.EnumFamily=35  left outer join JC_EnumDict DS on "
    "H.DPRCTState = DS.EnumID and DS.EnumFamily=34";

}  // namespace

std::string TQalysASSERT_TreeCard::BuildCardSQL() const {
    // Unit 0 switches the unit test off inside the SQL itself. The text carries no order by
    // because it is used as an inner select below. It depends on nothing but the unit, and the
    // forecast answer relies on that when it calls it on a fresh object.
    return Format(std::string(kCardColumns) + kCardJoins + " where H.UseState<>189 and (%0:d=0 or H.OrgID=%0:d)",
                  {OrgID()});
}

std::string TQalysASSERT_TreeCard::BuildCatalogSQL() const {
    // Only the filter that belongs to the chosen grouping limits the tree; the others limit the
    // cards in BuildSingleSQL.
    const int t = TreeIndex(Own.TreeCardType);
    std::string c;
    switch (t) {
        case tctCatalog:
            // The catalogue is a range with optional ends, unlike the other groupings, which match
            // by prefix.
            if (!Data.StrCatalogCode.empty()) c += " and StdCode >= " + QuotedStr(Data.StrCatalogCode);
            if (!Data.TilCatalogCode.empty()) c += " and StdCode <= " + QuotedStr(Data.TilCatalogCode);
            break;
        case tctType:
            if (!Data.TypeCode.empty()) c += LikePrefix("StdCode", Data.TypeCode);
            break;
        case tctBM:
            if (!Data.BMCode.empty()) c += LikePrefix("StdCode", Data.BMCode);
            break;
        case tctPlace:
            if (!Data.PlaceCode.empty()) c += LikePrefix("StdCode", Data.PlaceCode);
            break;
        case tctSrc:
            if (!Data.SrcCode.empty()) c += LikePrefix("StdCode", Data.SrcCode);
            break;
    }
    // Sorted by parent code, so the nodes under one parent come together.
    return Format("select * from %s where 1=1 %s Order By prntcode", {TreeCardTblbs[size_t(t)], c});
}

std::string TQalysASSERT_TreeCard::BuildSingleSQL(const std::string& nodeCode) const {
    const auto& d = Data;
    // The conditions stand outside the inner select, so they must use its column aliases, such as
    // TypeCode or BMCode, and not the table aliases. All filters apply here, whatever the
    // grouping.
    std::string c;
    if (!d.StrCatalogCode.empty()) c += " and CatalogCode >= " + QuotedStr(d.StrCatalogCode);
    if (!d.TilCatalogCode.empty()) c += " and CatalogCode <= " + QuotedStr(d.TilCatalogCode);
    if (d.SCardID > 0) c += Format(" and RwID>=%d", {d.SCardID});
    if (d.ECardID > 0) c += Format(" and RwID<=%d", {d.ECardID});
    if (!d.TypeCode.empty()) c += LikePrefix("TypeCode", d.TypeCode);
    if (!d.BMCode.empty()) c += LikePrefix("BMCode", d.BMCode);
    if (!d.PlaceCode.empty()) c += LikePrefix("PlaceCode", d.PlaceCode);
    if (!d.SrcCode.empty()) c += LikePrefix("SrcCode", d.SrcCode);
    if (d.DPRCTWayID > 0) c += Format(" and DPRCTWayID = %d", {d.DPRCTWayID});
    if (d.DPRCTState > 0) c += Format(" and DPRCTState = %d", {d.DPRCTState});
    if (d.UseState > 0) c += Format(" and UseState = %d", {d.UseState});
    if (OrgID() > 0) c += Format(" and OrgID = %d", {OrgID()});
    // Limits the cards to the node and everything below it. With the department grouping, node 03
    // gives BMCode like '03%'. An empty node code adds no limit and lists all cards of the filter.
    if (!nodeCode.empty()) c += LikePrefix(TreeCardTailCols[size_t(TreeIndex(Own.TreeCardType))], nodeCode);
    return Format("select * from (%s) AssetCardTmp where 1=1 %s", {BuildCardSQL(), c});
}

std::string TQalysASSERT_TreeCard::BuildSQL() {
    // The condition 1 = 0 delivers the columns without rows; the rows are fetched node by node
    // with BuildSingleSQL.
    return Format("select * from (%s) AssetCardTmp where 1 = 0", {BuildCardSQL()});
}

// ---- depreciation forecast ------------------------------------------------------------------------------

int32_t TQalysASSERT_ForceCast::ForecastMonths() const {
    // Two years give 24 months. Any kind other than year or month gives 0, and the script then
    // projects nothing.
    if (Own.ForeCastType == assets_jobs::fctYear) return Own.ForeCastCount * 12;
    if (Own.ForeCastType == assets_jobs::fctMonth) return Own.ForeCastCount;
    return 0;
}

std::string TQalysASSERT_ForceCast::BuildSQLFor(int sqlType) {
    const bool kvd = UIContext().GetAppFlag("AppVer_ZCGL_KVD");
    // Type 1 is the plain card select with the forecast columns fixed at their starting values;
    // nothing is projected in it. As a side effect it copies the filter's unit into Own.
    if (sqlType == 1) {
        Own.OrgID = OrgID();
        std::string s = std::string(kCardColumns) +
                        ",  0 as FCMonth, cast(0 as decimal(19,6)) as FCDPRCTValue, 0 as FCOld, cast(0 as "
                        "decimal(19,6)) as FCOldAssetValue,\r\n \t1 as FCCount, cast(0 as decimal(19,10)) as "
                        "FCOldRatio, GetDate() as FCDate\r\n" +
                        kCardJoins + " where 1=1";
        if (kvd) s += Format(" and not Billtag in (%0:d,%1:d) and H.OrgID = %2:d", {1369, 1363, OrgID()});
        return s;
    }
    // Works on a copy of the shared column list. The text replaced below must appear in
    // kCardColumns exactly as written, and 21 is its length; if the list is reworded, find no
    // longer hits and replace throws. With the flag set, the code column comes out as BillStdCode.
    std::string cols = kCardColumns;
    // SQL Server's inner select carries two blanks after BillCode.
    cols.replace(cols.find("H.BillCode, H.StdName"), 21,
                 kvd ? "H.BillStdCode,  H.StdName" : "H.BillCode,  H.StdName");
    std::string inner = cols + kCardJoins + " where H.UseState<>189 and (%0:d=0 or H.OrgID=%0:d)";
    // Filled in before it is appended, because its placeholders have the same numbers as the unit
    // placeholder in the text before it.
    if (kvd) inner += Format(" and not Billtag in (%0:d,%1:d)", {1369, 1363});
    // Resolved now, so that the finished select can go into the script below as a single argument.
    inner = Format(inner, {OrgID()});
    const char* nl = "\r\n";
    std::string s;
    // Step one copies the cards into a temporary table and gives each the full number of months
    // asked. The steps after it build on each other and must keep their order.
    s += std::string(" select *, %1:d as FCMonth, cast(0 as decimal(19,6)) as FCDPRCTValue, 0 as FCOld, cast(0 as "
                     "decimal(19,6)) as FCOldAssetValue,") +
         nl + " \t1 as FCCount, cast(0 as decimal(19,10)) as FCOldRatio, GetDate() as FCDate" + nl +
         " into #GD_AssetCard_H from (%0:s) AssetCardTmp" + nl;
    // Step two cuts the months to what the net value above the residual value allows. With 36
    // months asked, 100 a month and 1200 left, FCMonth becomes 12. A monthly value of 0 is caught
    // first and avoids the division.
    s += std::string(" update #GD_AssetCard_H set") + nl +
         " \tFCMonth = case when DPRCTValue = 0 then 0 when isnull(FCMonth,0)<= (CurrValue-RMValue)/DPRCTValue then "
         "isnull(FCMonth,0) else (CurrValue-RMValue)/DPRCTValue end" +
         nl + " where DPRCTState = 182" + nl;
    // Step three needs the months already cut. Within one update SQL reads the old values on every
    // right-hand side, so the three amounts all come from the same starting figures.
    s += std::string(" update #GD_AssetCard_H set") + nl +
         " \tDPRCTTotal = DPRCTTotal + DPRCTValue*FCMonth, CurrValue = CurrValue-DPRCTValue*FCMonth, "
         "FCDPRCTValue=DPRCTValue*FCMonth" +
         nl + " where DPRCTState = 182" + nl;
    // Step four tests the net value that step three has reduced. It also moves the card out of
    // state 182, which the updates above select by, so it cannot come before them.
    s += std::string(" update #GD_AssetCard_H set") + nl + " \tFCOld = 1, FCOldAssetValue = OrgnValue, DPRCTState=184" +
         nl + " where (DPRCTState = 182) and (CurrValue<=RMValue)" + nl;
    // Divides by the original value of all cards in the temporary table. Cards in state 183 still
    // count in that sum, because only the final select leaves them out.
    s += std::string(" update #GD_AssetCard_H set") + nl +
         " \tFCOldRatio = isnull(FCOldAssetValue,0)*100/(select sum(isnull(OrgnValue,0)) from #GD_AssetCard_H)" + nl;
    s += " select * from #GD_AssetCard_H where DPRCTState <> 183";
    return Format(s, {inner, ForecastMonths()});
}

// ---- card history --------------------------------------------------------------------------------------------

void TQalysASSERT_CardHistory::SetUIContext(platform::TK8UIContext* context) {
    // A new context resets the query date to its login date, even when a date was set before. This
    // happens before the base call, which replaces the context the comparison needs.
    if (context && context != GetUIContext()) Own.QueryDate = context->GetCurrLoginDate();
    TQalysASSERT_Base::SetUIContext(context);
}

std::string CardTableAllSQL() {
    // Asks the asset service for the select that lists all columns of the card table, and reads
    // the text back from the record passed in. BuildSQLFor catches an exception from this call and
    // uses a fallback; the asset configuration query lets it pass on to its caller.
    assets_jobs::TK8ASSETTblbALLSQLSPCData rec;
    rec.TableID = int32_t(assets_jobs::tbl_GD_AssetCard_H);
    platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID);
    return rec.AllSQL;
}

namespace {

// Replaces every occurrence of what (any case) by with.
std::string ReplaceAnyCase(std::string text, const std::string& what, const std::string& with) {
    // Searches in upper-case copies but replaces in the original, so the rest of the text keeps
    // its case. This needs an upper-case form of the same length, so that positions agree. The
    // text searched for must not be empty, or the loop would not end.
    const std::string up = platform::UpperCase(what);
    size_t pos = 0;
    while (true) {
        // Built anew in each round, because a replacement of another length shifts all later
        // positions.
        const std::string hay = platform::UpperCase(text);
        pos = hay.find(up, pos);
        if (pos == std::string::npos) break;
        text.replace(pos, what.size(), with);
        // Continues behind the inserted text, so a replacement that contained the search text
        // would not be replaced again.
        pos += with.size();
    }
    return text;
}

}  // namespace

std::string TQalysASSERT_CardHistory::BuildSQLFor(int sqlType) {
    // Type 1 asks for the columns only: the select of the service with a condition that no row
    // meets. The text is also kept in SourceSQL.
    if (sqlType == 1) {
        try {
            SourceSQL = CardTableAllSQL();
            return SourceSQL + " where 1=0 ";
        } catch (const std::exception&) {
            // Clears what an earlier successful call may have left, so SourceSQL does not pass for
            // the current text.
            SourceSQL.clear();
            return "select * from GD_AssetCard_H";
        }
    }
    // Only types 1 and 2 have a text; any other gives an empty string.
    if (sqlType != 2) return {};
    auto& ctx = UIContext();
    std::string source;
    try {
        // Put in brackets because the script reads from it as a derived table under the name
        // temptable. When the call fails, the temporary table itself takes that place.
        source = " (" + CardTableAllSQL() + ")";
    } catch (const std::exception&) {
        source = " #Card ";
    }
    // Points the select at the temporary copy that the script restores; otherwise it would show
    // the cards as they are today. The name is matched in any case because the text comes from the
    // service.
    source = ReplaceAnyCase(source, "GD_AssetCard_H", "#Card");
    const std::string date = platform::FormatDateTime("yyyy-mm-dd", Own.QueryDate);
    // These conditions are applied in the final select, after the cards have been restored, so
    // they test the values of the query date.
    std::string cond = "\r\n and BillDate<=" + QuotedStr(date);
    if (Own.BillTag != 0) cond += "\r\n and BillTag=" + std::to_string(Own.BillTag);
    if (!Own.CardCode.empty())
        cond += (ctx.GetAppFlag("AppVer_ZCGL_KVD") ? "\r\n and BillStdCode like " : "\r\n and BillCode like ") +
                QuotedStr(Own.CardCode + "%");
    if (OrgID() > 0) cond += "\r\n and OrgID in (" + std::to_string(OrgID()) + ")";
    // Copies the unit's cards into #Card and undoes their changes there; the card table itself is
    // not altered. An outer cursor walks the cards, an inner one the change bills after the date,
    // newest first, so the oldest earlier value is written last and stands. A blank number is
    // taken as 0. The column name goes into the dynamic update through quotename, the value as a
    // parameter. The script returns two results: the restored cards, then the list of cards,
    // columns and messages that failed.
    const char* lines[] = {
        " declare @CardID int",
        " declare @CHGCode varchar(60)",
        " declare @BeforeValue varchar(500)",
        " declare @AfterValue varchar(500)",
        " declare @UpdateSQL nvarchar(4000)",
        " declare @sColDataType int",
        " select * into #Card from GD_AssetCard_H where OrgID in (%3:s)",
        " create table #HistErr (CardID int, ColName varchar(60), Msg nvarchar(100))",
        " declare Cursor_Card cursor for select RwID from #Card",
        " open Cursor_Card",
        " fetch next from Cursor_Card into @CardID",
        " while @@FETCH_STATUS = 0",
        " begin",
        "   declare Cursor_CHG cursor for",
        "   select CI.StdCode CHGCode, I.BeforeValue1, I.AfterValue1, CI.ColDataType",
        "   from GD_AssetCHG_H H",
        "   inner join GD_AssetCHG_I I on H.RwID=I.MstrID",
        "   inner join JC_AssetCHGItm CI on I.CHGItmID=CI.RwID",
        // Only confirmed change bills changed the card.
        "   where H.CardID=@CardID and H.BillDate>'%0:s' and H.ConfirmFlag=1",
        "   order by H.BillDate desc, H.RwID desc",
        "   open Cursor_CHG",
        "   fetch next from Cursor_CHG into @CHGCode, @BeforeValue, @AfterValue, @sColDataType",
        "   while @@FETCH_STATUS = 0",
        "   begin",
        // The column must be one of the card table's; the value goes in as a
        // parameter of its type, and a value that does not fit is reported
        // with the card and the column (that card is left out).
        "     if not (@CHGCode in (%4:s))",
        "       insert into #HistErr (CardID, ColName, Msg) values (@CardID, @CHGCode, '不是卡片的列')",
        "     else if (@sColDataType in (3,4,5,7,8))",
        "     begin",
        "       if LTRIM(@BeforeValue) = '' set @BeforeValue = '0'",
        "       if try_convert(decimal(19,6), @BeforeValue) is null",
        "         insert into #HistErr (CardID, ColName, Msg) values (@CardID, @CHGCode, '不是数字')",
        "       else",
        "       begin",
        ("         set @UpdateSQL = N'update #Card set ' + quotename(@CHGCode) + N' = try_convert(decimal(19,6), @v) "
         "where RwID = @id'"),
        "         exec sp_executesql @UpdateSQL, N'@v varchar(500), @id int', @BeforeValue, @CardID",
        "       end",
        "     end",
        "     else",
        "     begin",
        "       set @UpdateSQL = N'update #Card set ' + quotename(@CHGCode) + N' = @v where RwID = @id'",
        "       exec sp_executesql @UpdateSQL, N'@v varchar(500), @id int', @BeforeValue, @CardID",
        "     end",
        "     fetch next from Cursor_CHG into @CHGCode, @BeforeValue, @AfterValue, @sColDataType",
        "   end",
        "   close Cursor_CHG",
        "   deallocate Cursor_CHG",
        "   fetch next from Cursor_Card into @CardID",
        " end",
        " close Cursor_Card",
        " deallocate Cursor_Card",
        " select * from %1:s temptable where 1=1 %2:s  and not (RwID in ( ",
        "   select I.CardID from GD_AssetDec_H H",
        "   inner join GD_AssetDec_I I on H.RwID=I.MstrID",
        "   where H.BillDate<='%0:s'",
        "   union ",
        "   select I.CardID from GD_AssetDispose_H H",
        "   inner join GD_AssetDispose_I I on H.RwID=I.MstrID",
        "   where H.BillDate<='%0:s'",
        " ))",
        "   and not (RwID in (select CardID from #HistErr))",
        " select E.CardID, E.ColName, E.Msg from #HistErr E",
    };
    std::string script;
    for (const char* l : lines) {
        // Puts the line break only between lines, so the script neither starts nor ends with one.
        if (!script.empty()) script += "\r\n";
        script += l;
    }
    // The card table's column names, from its label.
    std::string columns;
    // Becomes a quoted list such as 'RwID','BillCode', against which the script checks each change
    // code before it builds an update from it.
    if (const auto* label = ctx.TableLabelOfID(assets_jobs::tbl_GD_AssetCard_H))
        for (int i = 0; i < label->ColumnCount(); ++i)
            columns += (columns.empty() ? "" : ",") + QuotedStr(label->Columns(i).Name());
    // Keeps the list from being empty, since in () is not valid SQL.
    if (columns.empty()) columns = "''";
    // The order of the arguments follows the numbers in the script: date, card source, conditions,
    // login unit, column names. The login unit decides which cards are copied at all; a unit in
    // the conditions can only narrow that set.
    return Format(script, {date, source, cond, std::to_string(ctx.GetOrgRwID()), columns});
}

// ---- asset configuration -------------------------------------------------------------------------------------

std::string TQalysASSERT_AssertConfig::BuildSQL() {
    const std::string all = CardTableAllSQL();
    // Tests the state kept on the configuration line, not on the card.
    std::string c = Format(" and T.CardStateCode <> %d", {1801});
    // Card ID, code and name describe the parent card H, while the result lists its child cards.
    // The code matches by prefix, the name anywhere in the text.
    if (Data.SCardID > 0) c += Format(" and H.RwID = %d", {Data.SCardID});
    if (!Data.AssertCode.empty()) c += LikePrefix("H.BillCode", Data.AssertCode);
    if (!Data.AssertName.empty()) c += " and H.StdName like " + QuotedStr("%" + Data.AssertName + "%");
    // The inner select yields the IDs of child cards that stand both on a line of the parent card
    // and in the configuration table. The outer one fetches their full columns, so the select from
    // the service must supply RwID. That select goes in as an argument, so percent signs in it are
    // left alone.
    return Format(
        " select * from (%s) temp\r\n where RwID in\r\n (\r\n   select I.ChildCardID\r\n   from GD_AssetCard_H H\r\n"
        "   inner join GD_AssetCard_I I on H.RwID=I.MstrID\r\n   inner join GD_AssertConfig_I T on I.ChildCardID = "
        "T.ChildCardID\r\n   where 1=1 %s\r\n )",
        {all, c});
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TASSERT_BaseData, TDPRCTDtlData, TASSERT_CHGData, TASSERT_DECData, TSplitData, TWXData,
                  TFZJData, TGatherAlysData, TWUFCardQAlysData, TTreeCardData, TCardHistoryData);

}  // namespace assets_client
