/*
 * Holds the SQL templates for the cash flow vouchers and reports, and the code that fills them
 * with values. A template uses %d, %f and %s conversions that are filled by position, so arguments
 * must come in the order of the conversions; the plain and PLSQL texts of a pair keep the same
 * order, and ChooseXJLLSQL picks between them. FormatXJLLSQL is the general route through
 * platform::Format and doubles single quotes inside quoted texts. TXJLLTextShape is the fast route
 * for repeated rows: it splits a template once, then writes plain values directly, and falls back
 * to FormatXJLLSQL for what it cannot write itself. Both routes treat a %s right after a single
 * quote as a string literal and any other %s as raw SQL text.
 */
#include "K8_DB_Define.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/text.h"

namespace cashflow_client {

// Both ends of Between are included. The text ends in a space so that the FltrByGroup fragment,
// which starts with And, and then the Order fragment can be joined on directly.
const char* const _ZW_QueryAllPZIDs =
    "Select RwID From ZW_AcctVchr Where VchrDate Between '%s' And '%s' And PostMask = 1 ";
// The to_date mask fixes the date argument's form as YYYY-MM-DD, whatever date format the database
// session uses. The conversions match the plain text one for one, so the same arguments serve
// both.
const char* const _ZW_QueryAllPZIDs_PLSQL =
    "Select RwID From ZW_AcctVchr Where VchrDate Between to_date('%s', 'YYYY-MM-DD') And to_date('%s', 'YYYY-MM-DD') And PostMask = 1 ";
const char* const _ZW_QueryAllPZIDs_IncludeNoPosted =
    "Select RwID From ZW_AcctVchr Where VchrDate Between '%s' And '%s' ";
const char* const _ZW_QueryAllPZIDs_IncludeNoPosted_PLSQL =
    "Select RwID From ZW_AcctVchr Where VchrDate Between to_date('%s', 'YYYY-MM-DD') And to_date('%s', 'YYYY-MM-DD') ";
const char* const _ZW_QueryAllPZIDsByPeriod =
    "Select RwID From ZW_AcctVchr Where ZTYear = %d And Period Between %d And %d And PostMask = 1 ";
const char* const _ZW_QueryAllPZIDsByPeriod_IncludeNoPosted =
    "Select RwID From ZW_AcctVchr Where ZTYear = %d And Period Between %d And %d ";
// This is a fragment, not a statement: it needs a text that already has a Where clause before it.
// Its three arguments follow those of that text, and the number range includes both ends.
const char* const _ZW_QueryAllPZIDs_FltrByGroup =
    "And PzGroupId = %d And Number >= %d And Number <= %d ";
// NUMBER is a reserved word in Oracle, so the column has to stand in double quotes there. A quoted
// Oracle identifier is case sensitive, so the lower case spelling matters.
const char* const _ZW_QueryAllPZIDs_FltrByGroup_PLSQL =
    "And PzGroupId = %d And \"number\" >= %d And \"number\" <= %d ";
const char* const _ZW_QueryAllPZIDs_Order =
    "ORDER BY Period, PzGroupID, Number";
const char* const _ZW_QueryAllPZIDs_Order_PLSQL =
    "ORDER BY Period, PzGroupID, \"number\"";
// Sorting by ABS(B.Credit) puts lines with zero credit first: a line with debit 100 and credit 0
// comes before one with debit 0 and credit 100. OrderID settles ties. The inner joins drop an item
// whose account or group row is absent.
const char* const _ZW_QueryOnePZInfo =
    "Select A.Period, A.VchrDate, C.PzGroupID, A.Number, B.RwID, D.StdCode, D.StdName, B.Digest, B.Debit, B.Credit, D.XJLLSX From ZW_AcctVchr A INNER JOIN ZW_AcctVchrItem B ON A.RwID = B.MstrID INNER JOIN JC_PzGroup C ON A.PzGroupID = C.RwID INNER JOIN JC_KM D ON B.KMID = D.RwID Where A.RwID = %d ORDER BY ABS(B.Credit), B.OrderID";
const char* const _ZW_QueryOnePZInfo_PLSQL =
    "Select A.Period, A.VchrDate, C.PzGroupID, A.\"number\", B.RwID, D.StdCode, D.StdName, B.Digest, B.Debit, B.Credit, D.XJLLSX From ZW_AcctVchr A INNER JOIN ZW_AcctVchrItem B ON A.RwID = B.MstrID INNER JOIN JC_PzGroup C ON A.PzGroupID = C.RwID INNER JOIN JC_KM D ON B.KMID = D.RwID Where A.RwID = %d ORDER BY ABS(B.Credit), B.OrderID";
// The %s is a comma-separated id list, placed as it stands because no quote precedes it; it must
// not be empty, as In () is not valid standard SQL. The first eleven columns match the
// single-voucher query, and VchrID is added at the end so that a reader can tell the vouchers
// apart. Sorting by A.RwID first keeps the lines of one voucher together.
const char* const _ZW_QueryPZInfoOfList =
    "Select A.Period, A.VchrDate, C.PzGroupID, A.Number, B.RwID, D.StdCode, D.StdName, B.Digest, B.Debit, B.Credit, D.XJLLSX, A.RwID As VchrID From ZW_AcctVchr A INNER JOIN ZW_AcctVchrItem B ON A.RwID = B.MstrID INNER JOIN JC_PzGroup C ON A.PzGroupID = C.RwID INNER JOIN JC_KM D ON B.KMID = D.RwID Where A.RwID In (%s) ORDER BY A.RwID, ABS(B.Credit), B.OrderID";
const char* const _ZW_QueryPZInfoOfList_PLSQL =
    "Select A.Period, A.VchrDate, C.PzGroupID, A.\"number\", B.RwID, D.StdCode, D.StdName, B.Digest, B.Debit, B.Credit, D.XJLLSX, A.RwID As VchrID From ZW_AcctVchr A INNER JOIN ZW_AcctVchrItem B ON A.RwID = B.MstrID INNER JOIN JC_PzGroup C ON A.PzGroupID = C.RwID INNER JOIN JC_KM D ON B.KMID = D.RwID Where A.RwID In (%s) ORDER BY A.RwID, ABS(B.Credit), B.OrderID";
// The text stops after the last value but one: RwID is the 21st column, while only 20 conversions
// are given here. FormatXJLLInsert supplies the closing "%d)" for it, so the column must stay last
// in the list.
const char* const _ZBVchrItem_AddOneREC =
    "Insert Into XJLL_ZBVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, IsDJDD, XJXMID, AnalPrice, RwID) Values(%d, %d, %d, %d, %d, %d, %d, '%s', '%s', %d, '%s', '%s', %d, '%s', %f, %d, %d, %d, %d, %f, ";
// The first 17 columns, ZTYear to HasAnaled, are the same and in the same order in the three
// voucher item inserts; only the columns after them differ. This one too leaves RwID open.
const char* const _DJDDVchrItem_AddOneREC =
    "Insert Into XJLL_DJDDVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, SplitMark, RwID) Values(%d, %d, %d, %d, %d, %d, %d, '%s', '%s', %d, '%s', '%s', %d, '%s', %f, %d, %d, %d, ";
// After the shared columns, amounts and flags alternate here (FBXJXMID, SplitPrice, IsInfected,
// InfectPrice, SplitMark), so the types of the arguments must be kept in step: %d, %f, %d, %f, %d.
// RwID is left open.
const char* const _TSVchrItem_AddOneREC =
    "Insert Into XJLL_TSVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, FBXJXMID, SplitPrice, IsInfected, InfectPrice, SplitMark, RwID) Values(%d, %d, %d, %d, %d, %d, %d, '%s', '%s', %d, '%s', '%s', %d, '%s', %f, %d, %d, %d, %f, %d, %f, %d, ";
// Sorting by Period and VchrID keeps a voucher's lines adjacent, which matters to a reader that
// detects a new voucher by a change of VchrID. Within a voucher, higher KMOrient values come
// first.
const char* const _ZBVchrItem_QueryAllPZInfo =
    "SELECT * FROM XJLL_ZBVchrItem Where ZTYear = %d And Period Between %d And %d Order By Period, VchrID, KMOrient DESC, VChrItemID";
const char* const _ZBVchrItem_QueryPZInfoOnDate =
    "SELECT * FROM XJLL_ZBVchrItem Where FDate Between '%s' And '%s' Order By Period, VchrID, KMOrient DESC, VChrItemID";
const char* const _ZBVchrItem_QueryPZInfoOnDate_PLSQL =
    "SELECT * FROM XJLL_ZBVchrItem Where FDate Between To_date('%s', 'YYYY-MM-DD')  And To_date('%s', 'YYYY-MM-DD') Order By Period, VchrID, KMOrient DESC, VChrItemID";
const char* const _ZBVchrItem_QueryAllPZInfo_FltrByGroup =
    "SELECT * FROM XJLL_ZBVchrItem Where ZTYear = %d And Period Between %d And %d And FGroup = '%s' And Num >= %d And Num <= %d Order By Period, VchrID, KMOrient DESC, VChrItemID";
const char* const _ZBVchrItem_QueryPZInfoOnDate_FltrByGroup =
    "SELECT * FROM XJLL_ZBVchrItem Where FDate Between '%s' And '%s' And FGroup = '%s' And Num >= %d And Num <= %d Order By Period, VchrID, KMOrient DESC, VChrItemID";
const char* const _ZBVchrItem_QueryPZInfoOnDate_FltrByGroup_PLSQL =
    "SELECT * FROM XJLL_ZBVchrItem Where FDate Between To_date('%s', 'YYYY-MM-DD')  And To_date('%s', 'YYYY-MM-DD') And FGroup = '%s' And Num >= %d And Num <= %d Order By Period, VchrID, KMOrient DESC, VChrItemID";
// SplitNum is read from the matching XJLL_ZBVchrItem row, not stored in XJLL_DJDDVchrItem, so a
// change made through _DJDDVchrItem_UpdateSplitNumInZB shows up in the next query. The inner join
// leaves out a line that has no such match on both VchrID and VChrItemID.
const char* const _DJDDVchrItem_QueryAllPZInfo =
    "SELECT A.*, B.Price AS SplitNum FROM XJLL_DJDDVchrItem A INNER JOIN XJLL_ZBVchrItem B ON A.VchrID = B.VchrID AND A.VChrItemID = B.VChrItemID Where A.ZTYear = %d And A.Period Between %d And %d Order By A.Period, A.VchrID, A.KMOrient DESC, A.VChrItemID";
const char* const _DJDDVchrItem_QueryAllPZInfoByDate =
    "SELECT A.*, B.Price AS SplitNum FROM XJLL_DJDDVchrItem A INNER JOIN XJLL_ZBVchrItem B ON A.VchrID = B.VchrID AND A.VChrItemID = B.VChrItemID Where A.FDate Between '%s' And '%s' Order By A.Period, A.VchrID, A.KMOrient DESC, A.VChrItemID";
const char* const _DJDDVchrItem_QueryAllPZInfoByDate_PLSQL =
    "SELECT A.*, B.Price AS SplitNum FROM XJLL_DJDDVchrItem A INNER JOIN XJLL_ZBVchrItem B ON A.VchrID = B.VchrID AND A.VChrItemID = B.VChrItemID Where A.FDate Between To_date('%s', 'YYYY-MM-DD')  And To_date('%s', 'YYYY-MM-DD') Order By A.Period, A.VchrID, A.KMOrient DESC, A.VChrItemID";
const char* const _DJDDVchrItem_QueryAllPZInfo_FltrByGroup =
    "SELECT A.*, B.Price AS SplitNum FROM XJLL_DJDDVchrItem A INNER JOIN XJLL_ZBVchrItem B ON A.VchrID = B.VchrID AND A.VChrItemID = B.VChrItemID Where A.ZTYear = %d And A.Period Between %d And %d And A.FGroup = '%s' And A.Num >= %d And A.Num <= %d Order By A.Period, A.VchrID, A.KMOrient DESC, A.VChrItemID";
const char* const _DJDDVchrItem_QueryAllPZInfoByDate_FltrByGroup =
    "SELECT A.*, B.Price AS SplitNum FROM XJLL_DJDDVchrItem A INNER JOIN XJLL_ZBVchrItem B ON A.VchrID = B.VchrID AND A.VChrItemID = B.VChrItemID Where A.FDate Between '%s' And '%s' And A.FGroup = '%s' And A.Num >= %d And A.Num <= %d Order By A.Period, A.VchrID, A.KMOrient DESC, A.VChrItemID";
const char* const _DJDDVchrItem_QueryAllPZInfoByDate_FltrByGroup_PLSQL =
    "SELECT A.*, B.Price AS SplitNum FROM XJLL_DJDDVchrItem A INNER JOIN XJLL_ZBVchrItem B ON A.VchrID = B.VchrID AND A.VChrItemID = B.VChrItemID Where A.FDate Between To_date('%s', 'YYYY-MM-DD')  And To_date('%s', 'YYYY-MM-DD') And A.FGroup = '%s' And A.Num >= %d And A.Num <= %d Order By A.Period, A.VchrID, A.KMOrient DESC, A.VChrItemID";
const char* const _TSVchrItem_QueryAllPZInfo =
    "SELECT * FROM XJLL_TSVchrItem Where ZTYear = %d And Period Between %d And %d Order By Period, VchrID, KMOrient DESC, VChrItemID";
const char* const _TSVchrItem_QueryAllPZInfoByDate =
    "SELECT * FROM XJLL_TSVchrItem Where FDate Between '%s' And '%s' Order By Period, VchrID, KMOrient DESC, VChrItemID";
const char* const _TSVchrItem_QueryAllPZInfoByDate_PLSQL =
    "SELECT * FROM XJLL_TSVchrItem Where FDate Between To_date('%s', 'YYYY-MM-DD')  And To_date('%s', 'YYYY-MM-DD') Order By Period, VchrID, KMOrient DESC, VChrItemID";
const char* const _TSVchrItem_QueryAllPZInfo_FltrByGroup =
    "SELECT * FROM XJLL_TSVchrItem Where ZTYear = %d And Period Between %d And %d And FGroup = '%s' And Num >= %d And Num <= %d Order By Period, VchrID, KMOrient DESC, VChrItemID";
const char* const _TSVchrItem_QueryAllPZInfoByDate_FltrByGroup =
    "SELECT * FROM XJLL_TSVchrItem Where FDate Between '%s' And '%s' And FGroup = '%s' And Num >= %d And Num <= %d Order By Period, VchrID, KMOrient DESC, VChrItemID";
const char* const _TSVchrItem_QueryAllPZInfoByDate_FltrByGroup_PLSQL =
    "SELECT * FROM XJLL_TSVchrItem Where FDate Between To_date('%s', 'YYYY-MM-DD')  And To_date('%s', 'YYYY-MM-DD') And FGroup = '%s' And Num >= %d And Num <= %d Order By Period, VchrID, KMOrient DESC, VChrItemID";
// The first %s is the table name. It does not follow a quote, so it goes in unchanged; the table
// must have an FDate column. The two dates follow, and rows on either end date are deleted too.
const char* const _VchrItem_Delete_All =
    "Delete From %s Where FDate Between '%s' And '%s'";
const char* const _VchrItem_Delete_All_PLSQL =
    "Delete From %s Where FDate Between To_date('%s', 'YYYY-MM-DD') And To_date('%s', 'YYYY-MM-DD')";
const char* const _VchrItem_Delete_AllByPeriod =
    "Delete From %s Where ZTYear = %d And Period Between %d And %d";
const char* const _VchrItem_Delete_All_FltrByGroup =
    "Delete From %s Where (FDate Between '%s' And '%s') And FGroup = '%s' And Num >= %d And Num <= %d";
const char* const _VchrItem_Delete_All_FltrByGroup_PLSQL =
    "Delete From %s Where (FDate Between To_date('%s', 'YYYY-MM-DD') And To_date('%s', 'YYYY-MM-DD')) And FGroup = '%s' And Num >= %d And Num <= %d";
const char* const _VchrItem_Delete_AllByPeriod_FltrByGroup =
    "Delete From %s Where ZTYear = %d And (Period Between %d And %d) And FGroup = '%s' And Num >= %d And Num <= %d";
// Removes a voucher's lines from the named table only; the same voucher's lines in another table
// need their own call.
const char* const _Vchr_DeleteOneRecord =
    "Delete From %s Where VchrID = %d";
// The new values come first and the key last, so the arguments do not start with the ids. The row
// is found by voucher and item id, not by RwID.
const char* const _ZBVchrItem_UpdateAnalResult =
    "Update XJLL_ZBVchrItem Set XJXMID = %d, AnalPrice = %f, HasAnaled = %d Where VchrID = %d And VChrItemID = %d";
const char* const _TSVchrItem_UpdateAnalResult =
    "Update XJLL_TSVchrItem Set IsInfected = %d, InfectPrice = %f, FBXJXMID = %d, HasAnaled = %d Where VchrID = %d And VChrItemID = %d";
// Changes the amount alone: IsInfected, FBXJXMID and HasAnaled keep what
// _TSVchrItem_UpdateAnalResult last set.
const char* const _TSVchrItem_UpdateInfectNum =
    "Update XJLL_TSVchrItem Set InfectPrice = %f Where VchrID = %d And VChrItemID = %d";
// Filters on VchrID without an item id, so the flag changes on every line of the voucher in the
// named table.
const char* const _Vchr_UpdateAnalStatus =
    "Update %s Set HasAnaled = %d Where VchrID = %d";
// Unlike the result updates, this one selects its row by RwID, so a voucher or item id must not be
// passed in its place.
const char* const _DJDDVchrItem_SwitchMark =
    "Update XJLL_DJDDVchrItem Set SplitMark = %d Where RwID = %d";
const char* const _TSVchrItem_SwitchMark =
    "Update XJLL_TSVchrItem Set SplitMark = %d Where RwID = %d";
// Overwrites Price in the XJLL_ZBVchrItem row, the value the _DJDDVchrItem queries return as
// SplitNum; the XJLL_DJDDVchrItem row keeps its own Price.
const char* const _DJDDVchrItem_UpdateSplitNumInZB =
    "Update XJLL_ZBVchrItem Set Price = %f Where VchrID = %d And VChrItemID = %d";
const char* const _DJDDVchrItem_UpdateSplitNumInTS =
    "Update XJLL_TSVchrItem Set SplitPrice = %f Where VchrID = %d And VChrItemID = %d";
const char* const _FBXMQSSZ_QueryALLFBXM =
    "Select FBXJXMID, StdCode, StdName, KMID, PriceType, JZOrient, DFKMID From JC_KM, XJLL_FBXMQSSZ Where XJLL_FBXMQSSZ.KMID = JC_KM.RwID And XJLL_FBXMQSSZ.ZTYear=%d Order By FBXJXMID, StdCode";
const char* const _FBXMQSSZ_QueryOneFBXM =
    "Select XJLL_FBXMQSSZ.RwID As RwID, StdCode, StdName, KMID, PriceType, JZOrient, DFKMID From JC_KM, XJLL_FBXMQSSZ Where XJLL_FBXMQSSZ.KMID = JC_KM.RwID And XJLL_FBXMQSSZ.ZTYear=%d And FBXJXMID=%d Order By StdCode";
// PriceType is an unquoted %s, so its text becomes part of the SQL as it stands and gets no quote
// doubling; the argument must already be a valid SQL value. RwID is left open, as in the voucher
// inserts.
const char* const _FBXMQSSZ_AddOneFBXMREC =
    "Insert Into XJLL_FBXMQSSZ(ZTYear, OrgID, FBXJXMID, KMID, PriceType, JZOrient, DFKMID, RwID) Values(%d, %d, %d, %d, %s, %d, %d, ";
const char* const _FBXMQSSZ_ModifyOneFBXMREC =
    "Update XJLL_FBXMQSSZ Set KMID = %d, PriceType = %s, JZOrient = %d, DFKMID = %d Where RwID = %d";
const char* const _FBXMQSSZ_DeleteOneFBXMREC =
    "Delete From XJLL_FBXMQSSZ Where RwID = %d";
// The %s is the select expression itself, a column name or an aggregate. With Sum(...) and no
// Group By the query yields one row even when nothing matches, and its value is then null; with a
// bare column it yields a row per match.
const char* const _Report_QueryOneFBXMResult =
    "Select %s From ZW_KMZD Where ZTYear = %d And PzPeriod = %d And KMID = %d";
const char* const _Report_QueryOneFBXMResult_ALL =
    "Select %s From ZW_KMZD_Y Where ZTYear = %d And PzPeriod = %d And KMID = %d";
const char* const _Report_QueryOneFBXMResult_SYDebit =
    "Select distinct (Sum(V.Credit)-Sum(V.Debit)) SYVal from zw_vchr_view V where V.KmCode like '%s%' and V.ZTYear = %d and V.PzMainID in (Select distinct V.PzMainID from zw_vchr_view V where V.KmCode like '%s%' and V.VchrPeriod = %d and V.ZTYear=%d)";
const char* const _Report_QueryOneFBXMResult_SYCredit =
    "Select distinct (Sum(V.Debit)-Sum(V.Credit)) SYVal from zw_vchr_view V where V.KmCode like '%s%' and V.ZTYear= %d and V.PzMainID in (Select distinct V.PzMainID from zw_vchr_view V where V.KmCode like '%s%' and V.VchrPeriod = %d and V.ZTYear=%d)";
const char* const _Report_QueryOneReport =
    "Select * From XJLL_Report Where ZTYear = %d And Period = %d Order By XJXMID";
// Count(*) returns one row even for a missing report, so a caller must test the value and not
// whether a row came back.
const char* const _Report_QueryOneReportExist =
    "Select Count(*) From XJLL_Report Where ZTYear = %d And Period = %d";
const char* const _Report_DeleteOneRep =
    "Delete From XJLL_Report Where ZTYear = %d And Period = %d";
const char* const _Report_AddOneRepRec =
    "Insert Into XJLL_Report(ZTYear, OrgID, Period, XJXMID, CurrPrice, AccuPrice, RwID) Values(%d, %d, %d, %d, %f, %f, ";
// Max over an empty table gives one row holding null, not zero.
const char* const _XJXM_QueryMaxLineNoValue =
    "Select Max(ViewOrder) From JC_XJXM";

// Select expressions indexed from 0 to 5. Entries 1 and 2 are sums and collapse the matching rows
// into one, while entries 0 and 3 are bare columns.
const char* const K8FldFlg_KMZD_NumGain[6] = {"KM_C", "Sum(KM_JF)", "Sum(KM_DF)", "KM_YE", "", ""};

namespace {

// Pairs a name with the very pointer of its constant, so an edit to a template shows here without
// a second change. A renamed constant needs its name string changed by hand.
const TXJLLSqlText kXJLLSqlTexts[] = {
    {"_ZW_QueryAllPZIDs", _ZW_QueryAllPZIDs},
    {"_ZW_QueryAllPZIDs_PLSQL", _ZW_QueryAllPZIDs_PLSQL},
    {"_ZW_QueryAllPZIDs_IncludeNoPosted", _ZW_QueryAllPZIDs_IncludeNoPosted},
    {"_ZW_QueryAllPZIDs_IncludeNoPosted_PLSQL", _ZW_QueryAllPZIDs_IncludeNoPosted_PLSQL},
    {"_ZW_QueryAllPZIDsByPeriod", _ZW_QueryAllPZIDsByPeriod},
    {"_ZW_QueryAllPZIDsByPeriod_IncludeNoPosted", _ZW_QueryAllPZIDsByPeriod_IncludeNoPosted},
    {"_ZW_QueryAllPZIDs_FltrByGroup", _ZW_QueryAllPZIDs_FltrByGroup},
    {"_ZW_QueryAllPZIDs_FltrByGroup_PLSQL", _ZW_QueryAllPZIDs_FltrByGroup_PLSQL},
    {"_ZW_QueryAllPZIDs_Order", _ZW_QueryAllPZIDs_Order},
    {"_ZW_QueryAllPZIDs_Order_PLSQL", _ZW_QueryAllPZIDs_Order_PLSQL},
    {"_ZW_QueryOnePZInfo", _ZW_QueryOnePZInfo},
    {"_ZW_QueryOnePZInfo_PLSQL", _ZW_QueryOnePZInfo_PLSQL},
    {"_ZBVchrItem_AddOneREC", _ZBVchrItem_AddOneREC},
    {"_DJDDVchrItem_AddOneREC", _DJDDVchrItem_AddOneREC},
    {"_TSVchrItem_AddOneREC", _TSVchrItem_AddOneREC},
    {"_ZBVchrItem_QueryAllPZInfo", _ZBVchrItem_QueryAllPZInfo},
    {"_ZBVchrItem_QueryPZInfoOnDate", _ZBVchrItem_QueryPZInfoOnDate},
    {"_ZBVchrItem_QueryPZInfoOnDate_PLSQL", _ZBVchrItem_QueryPZInfoOnDate_PLSQL},
    {"_ZBVchrItem_QueryAllPZInfo_FltrByGroup", _ZBVchrItem_QueryAllPZInfo_FltrByGroup},
    {"_ZBVchrItem_QueryPZInfoOnDate_FltrByGroup", _ZBVchrItem_QueryPZInfoOnDate_FltrByGroup},
    {"_ZBVchrItem_QueryPZInfoOnDate_FltrByGroup_PLSQL", _ZBVchrItem_QueryPZInfoOnDate_FltrByGroup_PLSQL},
    {"_DJDDVchrItem_QueryAllPZInfo", _DJDDVchrItem_QueryAllPZInfo},
    {"_DJDDVchrItem_QueryAllPZInfoByDate", _DJDDVchrItem_QueryAllPZInfoByDate},
    {"_DJDDVchrItem_QueryAllPZInfoByDate_PLSQL", _DJDDVchrItem_QueryAllPZInfoByDate_PLSQL},
    {"_DJDDVchrItem_QueryAllPZInfo_FltrByGroup", _DJDDVchrItem_QueryAllPZInfo_FltrByGroup},
    {"_DJDDVchrItem_QueryAllPZInfoByDate_FltrByGroup", _DJDDVchrItem_QueryAllPZInfoByDate_FltrByGroup},
    {"_DJDDVchrItem_QueryAllPZInfoByDate_FltrByGroup_PLSQL", _DJDDVchrItem_QueryAllPZInfoByDate_FltrByGroup_PLSQL},
    {"_TSVchrItem_QueryAllPZInfo", _TSVchrItem_QueryAllPZInfo},
    {"_TSVchrItem_QueryAllPZInfoByDate", _TSVchrItem_QueryAllPZInfoByDate},
    {"_TSVchrItem_QueryAllPZInfoByDate_PLSQL", _TSVchrItem_QueryAllPZInfoByDate_PLSQL},
    {"_TSVchrItem_QueryAllPZInfo_FltrByGroup", _TSVchrItem_QueryAllPZInfo_FltrByGroup},
    {"_TSVchrItem_QueryAllPZInfoByDate_FltrByGroup", _TSVchrItem_QueryAllPZInfoByDate_FltrByGroup},
    {"_TSVchrItem_QueryAllPZInfoByDate_FltrByGroup_PLSQL", _TSVchrItem_QueryAllPZInfoByDate_FltrByGroup_PLSQL},
    {"_VchrItem_Delete_All", _VchrItem_Delete_All},
    {"_VchrItem_Delete_All_PLSQL", _VchrItem_Delete_All_PLSQL},
    {"_VchrItem_Delete_AllByPeriod", _VchrItem_Delete_AllByPeriod},
    {"_VchrItem_Delete_All_FltrByGroup", _VchrItem_Delete_All_FltrByGroup},
    {"_VchrItem_Delete_All_FltrByGroup_PLSQL", _VchrItem_Delete_All_FltrByGroup_PLSQL},
    {"_VchrItem_Delete_AllByPeriod_FltrByGroup", _VchrItem_Delete_AllByPeriod_FltrByGroup},
    {"_Vchr_DeleteOneRecord", _Vchr_DeleteOneRecord},
    {"_ZBVchrItem_UpdateAnalResult", _ZBVchrItem_UpdateAnalResult},
    {"_TSVchrItem_UpdateAnalResult", _TSVchrItem_UpdateAnalResult},
    {"_TSVchrItem_UpdateInfectNum", _TSVchrItem_UpdateInfectNum},
    {"_Vchr_UpdateAnalStatus", _Vchr_UpdateAnalStatus},
    {"_DJDDVchrItem_SwitchMark", _DJDDVchrItem_SwitchMark},
    {"_TSVchrItem_SwitchMark", _TSVchrItem_SwitchMark},
    {"_DJDDVchrItem_UpdateSplitNumInZB", _DJDDVchrItem_UpdateSplitNumInZB},
    {"_DJDDVchrItem_UpdateSplitNumInTS", _DJDDVchrItem_UpdateSplitNumInTS},
    {"_FBXMQSSZ_QueryALLFBXM", _FBXMQSSZ_QueryALLFBXM},
    {"_FBXMQSSZ_QueryOneFBXM", _FBXMQSSZ_QueryOneFBXM},
    {"_FBXMQSSZ_AddOneFBXMREC", _FBXMQSSZ_AddOneFBXMREC},
    {"_FBXMQSSZ_ModifyOneFBXMREC", _FBXMQSSZ_ModifyOneFBXMREC},
    {"_FBXMQSSZ_DeleteOneFBXMREC", _FBXMQSSZ_DeleteOneFBXMREC},
    {"_Report_QueryOneFBXMResult", _Report_QueryOneFBXMResult},
    {"_Report_QueryOneFBXMResult_ALL", _Report_QueryOneFBXMResult_ALL},
    {"_Report_QueryOneFBXMResult_SYDebit", _Report_QueryOneFBXMResult_SYDebit},
    {"_Report_QueryOneFBXMResult_SYCredit", _Report_QueryOneFBXMResult_SYCredit},
    {"_Report_QueryOneReport", _Report_QueryOneReport},
    {"_Report_QueryOneReportExist", _Report_QueryOneReportExist},
    {"_Report_DeleteOneRep", _Report_DeleteOneRep},
    {"_Report_AddOneRepRec", _Report_AddOneRepRec},
    {"_XJXM_QueryMaxLineNoValue", _XJXM_QueryMaxLineNoValue},
};

// The 0-based indexes of the conversions of a format text that stand right
// after a single quote ('%s').
std::vector<size_t> QuotedConversions(std::string_view text) {
    std::vector<size_t> quoted;
    // Counts conversions whether quoted or not, so that the result matches positions in the
    // argument list. For "FGroup = '%s' And Num >= %d And FDate = '%s'" the answer is 0 and 2.
    size_t index = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // A doubled percent is a literal sign that takes no argument; counting it would shift the
        // later indexes by one.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        if (i > 0 && text[i - 1] == '\'') quoted.push_back(index);
        ++index;
        // Skip to the conversion's type letter.
        while (i + 1 < text.size() && !std::isalpha(static_cast<unsigned char>(text[i + 1]))) ++i;
        // Stops on the type letter, and the loop's own step then moves past it. In "%8.2f" the
        // characters 8, the point and 2 are skipped first, so f is not read as ordinary text.
        ++i;
    }
    return quoted;
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run of the program.
std::span<const TXJLLSqlText> XJLLSqlTexts() { return kXJLLSqlTexts; }

// Type 1 takes the PL/SQL text if there is one. A statement without a dialect twin can pass null
// for plsql and gets the plain text for every type.
const char* ChooseXJLLSQL(int sqlType, const char* plain, const char* plsql) {
    return (sqlType == 1 && plsql) ? plsql : plain;
}

// Doubles quotes only in text arguments that stand inside a string literal, so that O'Neil cannot
// end the literal early. Table names, id lists and other unquoted texts pass through as they are.
std::string FormatXJLLSQL(std::string_view text, std::span<const platform::FormatArg> args) {
    // Only a quoted text holding a quote itself changes: the arguments are
    // copied when one does.
    std::vector<platform::FormatArg> values;
    for (size_t index : QuotedConversions(text)) {
        // An index past the arguments is skipped here, which leaves a missing argument to
        // platform::Format.
        if (index >= args.size() || args[index].kind() != platform::FormatArg::Kind::Text ||
            args[index].asText().find('\'') == std::string::npos)
            continue;
        // The copy is made once, at the first argument that changes. Later changes go into the
        // same copy and so keep the earlier ones.
        if (values.empty()) values.assign(args.begin(), args.end());
        // QuotedStr adds outer quotes that the template already has, so the first and last
        // characters are cut off: O'Neil becomes 'O''Neil' with 9 characters, and the 7 in the
        // middle are kept.
        const std::string quoted = platform::QuotedStr(values[index].asText());
        values[index] = platform::FormatArg(std::string_view(quoted).substr(1, quoted.size() - 2));
    }
    // An empty copy means that nothing changed, and the caller's arguments are used directly.
    return platform::Format(text, values.empty() ? args : std::span<const platform::FormatArg>(values));
}

platform::FormatArg TXJLLValue::ToFormatArg() const {
    switch (kind_) {
    case Kind::Int: return platform::FormatArg(static_cast<long long>(i_));
    case Kind::Float: return platform::FormatArg(f_);
    case Kind::Text: break;
    }
    return platform::FormatArg(s_);
}

namespace {

// What a plain conversion does not write itself.
constexpr size_t kNotPlain = size_t(-1);

// An amount that is a whole number of cents, as %f shows it: the double
// nearest to n / 100 shows n / 100 (fewer than 15 digits), so its two
// decimals need no rounding.
bool IsWholeCents(double v) { return std::fabs(v) < 1e12 && std::nearbyint(v * 100) / 100 == v; }

// The most one value of a plain conversion (type 'd', 'f' or 's'; quoted:
// the '%s' stands after a single quote) takes written; kNotPlain for a value
// of another kind or an amount that is not a whole number of cents.
size_t PlainValueBound(char type, bool quoted, const TXJLLValue& value) {
    switch (value.kind()) {
    // The longest 64-bit integer, -9223372036854775808, has 20 characters.
    case TXJLLValue::Kind::Int: return type == 'd' ? 20 : kNotPlain;
    // Below 1e12 an amount needs at most a sign, 12 digits, the point and 2 decimals, 16
    // characters, so 17 is enough. NaN and infinity fail the range test in IsWholeCents. 1.005
    // fails the other test, since its nearest cent value is 1.
    case TXJLLValue::Kind::Float: return type == 'f' && IsWholeCents(value.asFloat()) ? 17 : kNotPlain;
    // In the worst case every character is a quote and gets doubled. The bound need not be exact,
    // since the writers cut the string to the length really used.
    case TXJLLValue::Kind::Text: return type == 's' ? value.asText().size() * (quoted ? 2 : 1) : kNotPlain;
    }
    return kNotPlain;
}

// Writes a value PlainValueBound has room for at p; answers the end.
char* WritePlainValue(char* p, bool quoted, const TXJLLValue& value) {
    switch (value.kind()) {
    case TXJLLValue::Kind::Int: return std::to_chars(p, p + 20, value.asInt()).ptr;
    case TXJLLValue::Kind::Float: {
        // Rounding is needed before the cast: 0.29 * 100 is slightly below 29 in binary, and a
        // bare cast would give 28.
        const int64_t n = static_cast<int64_t>(std::nearbyint(value.asFloat() * 100));
        const uint64_t magnitude = n < 0 ? uint64_t(-n) : uint64_t(n);
        // The sign is written apart from the digits because the whole part can be zero: -0.05
        // gives n = -5 and magnitude 5, then "-", "0", "." and "05". Dividing n itself by 100
        // would give 0 and lose the minus.
        if (n < 0) *p++ = '-';
        p = std::to_chars(p, p + 16, magnitude / 100).ptr;
        *p++ = '.';
        *p++ = char('0' + magnitude % 100 / 10);
        *p++ = char('0' + magnitude % 10);
        return p;
    }
    case TXJLLValue::Kind::Text: break;
    }
    const std::string_view s = value.asText();
    // Copies up to and including the next quote, then adds a second one: it's is written as it',
    // then ', then s. An unquoted text goes out in a single copy, and an empty one writes nothing.
    for (size_t from = 0; from < s.size();) {
        const size_t quote = quoted ? s.find('\'', from) : std::string_view::npos;
        const size_t end = quote == std::string_view::npos ? s.size() : quote + 1;
        std::memcpy(p, s.data() + from, end - from);
        p += end - from;
        if (quote != std::string_view::npos) *p++ = '\'';
        from = end;
    }
    return p;
}

// Room for what the values usually take (and the "%d)" an insert's text gets
// after them): a long list keeps every text, so none is made much larger
// than it is.
size_t XJLLValuesRoom(size_t textSize, std::span<const TXJLLValue> values) {
    // An estimate for reserve, not a limit: the string still grows if the values take more. An
    // integer counts as 11 characters, the length of -2147483648, and a text gets 2 spare for
    // doubled quotes.
    size_t room = textSize + 3;
    for (const TXJLLValue& value : values)
        room += value.kind() == TXJLLValue::Kind::Text ? value.asText().size() + 2
                : value.kind() == TXJLLValue::Kind::Int ? 11
                                                        : 16;
    return room;
}

// Writes one value of a plain conversion; false when the value is missing
// or of another kind, left to the run-time's reading.
bool AppendXJLLValue(std::string& out, char type, bool quoted, const TXJLLValue* value) {
    if (!value) return false;
    const size_t bound = PlainValueBound(type, quoted, *value);
    if (bound == kNotPlain) {
        // An integer, or an amount that is not whole cents, can still be written under %f by
        // formatting just this value. Any other mismatch returns false, and the caller then redoes
        // the whole text.
        if (type != 'f' || value->kind() == TXJLLValue::Kind::Text) return false;
        out += platform::Format("%f", {value->ToFormatArg()});
        return true;
    }
    const size_t size = out.size();
    // Grows to the upper bound, writes in place, then cuts back to the real end. The data pointer
    // is taken after the growth because resize may move the buffer.
    out.resize(size + bound);
    out.resize(size_t(WritePlainValue(out.data() + size, quoted, *value) - out.data()));
    return true;
}

// The run-time's reading of the text with the values.
void FormatXJLLByRunTime(std::string& out, std::string_view text, std::span<const TXJLLValue> values) {
    std::vector<platform::FormatArg> args;
    args.reserve(values.size());
    for (const TXJLLValue& v : values) args.push_back(v.ToFormatArg());
    // Replaces the whole of out, so a row that was already partly written is discarded and not
    // continued. It needs the original template, since the split pieces no longer hold full
    // conversions.
    out = FormatXJLLSQL(text, args);
}

}  // namespace

// Splits the template anew on each call. For many rows of one template, keep a TXJLLTextShape and
// call its Write.
void FormatXJLLValues(std::string& out, std::string_view text, std::span<const TXJLLValue> values) {
    TXJLLTextShape(text).Write(out, values);
}

std::string FormatXJLLRow(std::string_view text, std::initializer_list<TXJLLValue> values) {
    std::string out;
    FormatXJLLValues(out, text, std::span<const TXJLLValue>(values.begin(), values.size()));
    return out;
}

// Cuts the template into pieces, each a run of literal text and the type of the conversion that
// ends it; a final piece of type '\0' holds the tail. "Num = %d And FGroup = '%s'" gives "Num = "
// with d, " And FGroup = '" with s and quoted, then "'". Pieces refer to plain_ by offset, since
// plain_ may move as it grows.
TXJLLTextShape::TXJLLTextShape(std::string_view text) : text_(text) {
    size_t from = 0;  // where the current plain piece starts in plain_
    for (size_t i = 0; i < text.size();) {
        const size_t at = text.find('%', i);
        if (at == std::string_view::npos) {
            plain_.append(text.substr(i));
            break;
        }
        plain_.append(text.substr(i, at - i));
        const char type = at + 1 < text.size() ? text[at + 1] : '\0';
        // Takes a conversion to be two characters long. For "%5d" the type is read as 5 and the d
        // lands in plain_, but that leftover does not reach the result: no value is plain for type
        // 5, so Write goes to the run-time's reading of the original text.
        i = at + 2;
        if (type == '%') {
            // Becomes a single percent sign and the current piece runs on, because no value
            // belongs here.
            plain_ += '%';
            continue;
        }
        if (type != 'd' && type != 'f' && type != 's') simple_ = false;
        pieces_.push_back({from, plain_.size() - from, type, at > 0 && text[at - 1] == '\''});
        from = plain_.size();
        ++conversions_;
    }
    // Added even when the tail is empty, so there is one piece more than there are conversions.
    // Both loops in Write rely on this.
    pieces_.push_back({from, plain_.size() - from, '\0', false});
}

void TXJLLTextShape::Write(std::string& out, std::span<const TXJLLValue> values) const {
    // The most the row takes: written at once where every value is plain,
    // else value by value.
    size_t bound = plain_.size() + 3;
    // Measures the values first and writes only on reaching the last conversion with every value
    // plain. With too few values, or with no conversions at all, the loop ends without writing and
    // the slower path below takes over. Values beyond the last conversion are ignored.
    for (size_t i = 0; simple_ && i < values.size() && i < conversions_; ++i) {
        const size_t room = PlainValueBound(pieces_[i].Type, pieces_[i].Quoted, values[i]);
        if (room == kNotPlain) break;
        bound += room;
        if (i + 1 == conversions_) {
            // Emptying first means that a reallocation in resize has no old contents to copy.
            out.clear();
            out.resize(bound);
            char* p = out.data();
            const TXJLLValue* value = values.data();
            for (const TPiece& piece : pieces_) {
                std::memcpy(p, plain_.data() + piece.From, piece.Size);
                p += piece.Size;
                // The tail piece has no conversion and so must not consume a value; value would
                // otherwise be read past the last one used.
                if (piece.Type != '\0') p = WritePlainValue(p, piece.Quoted, *value++);
            }
            out.resize(size_t(p - out.data()));
            return;
        }
    }
    // Value by value; widths, precisions, argument indexes, other types, a
    // value missing or of another kind: the run-time's reading.
    out.clear();
    out.reserve(XJLLValuesRoom(plain_.size(), values));
    for (size_t i = 0; i < pieces_.size(); ++i) {
        out.append(plain_, pieces_[i].From, pieces_[i].Size);
        if (i + 1 == pieces_.size()) break;  // the text after the last conversion
        // A missing value is passed as null, which makes AppendXJLLValue refuse it. The run-time's
        // reading then restarts from the full template and all the values.
        if (!AppendXJLLValue(out, pieces_[i].Type, pieces_[i].Quoted, i < values.size() ? &values[i] : nullptr)) {
            FormatXJLLByRunTime(out, text_, values);
            return;
        }
    }
}

std::string TXJLLTextShape::Row(std::initializer_list<TXJLLValue> values) const {
    std::string out;
    Write(out, std::span<const TXJLLValue>(values.begin(), values.size()));
    return out;
}

// The "%d)" is added after the formatting, so it stays in the result as an open conversion for
// RwID, the last column. The statement is not complete until that id is put in.
std::string FormatXJLLInsert(std::string_view text, std::initializer_list<platform::FormatArg> args) {
    return FormatXJLLSQL(text, args) + "%d)";
}

}  // namespace cashflow_client
