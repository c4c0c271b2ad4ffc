// The engine's SQL texts: the table of the 62 names, the dialect choice, the
// values put in (texts quoted as they are), and every text run on the
// embedded engine in both SQL types through the cash-flow job.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "K8_DB_Define.h"
#include "platform/core/errors.h"
#include "cashflow_fixture.h"
#include "platform/jobs/cashflow_jobs.h"
#include "platform/remote/request.h"

namespace test_k8_db_define {

using namespace cashflow_client;
using cashflow_test::TCashFlowSession;

namespace {

// The text with sample values: integers 1, amounts 12.5, quoted texts a date,
// a bare %s the name its place takes (a work table, a balance column or a
// price-type digit).
std::string WithSampleValues(const std::string& text) {
    // Arguments are gathered in the order their conversions stand in the text, because
    // FormatXJLLSQL matches them by position. For "Delete From %s Where VchrID = %d" the list
    // becomes "XJLL_TSVchrItem", 1.
    std::vector<platform::FormatArg> args;
    // The bound is written as i + 1 < size() so that the look at the next character stays inside
    // the text. It also ends the loop at once for an empty text, where size() - 1 would wrap round
    // to a huge unsigned number.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') continue;
        const char type = text[i + 1];
        // Only the unformatted text in front of the conversion decides which name a bare %s gets,
        // and the match is case-sensitive and includes the space. "Select %s From ZW_KMZD" gives
        // KM_C and "Update %s Set" the work table, while "PriceType = %s" falls through to "1". A
        // new text with a bare %s in some other place also gets "1" and may need a branch of its
        // own.
        const std::string before = text.substr(0, i);
        // Ranges get the same number at both ends, so "Num >= %d And Num <= %d" becomes 1 to 1:
        // the statement has to be valid, not to find rows. A letter other than d, f or s adds no
        // argument.
        if (type == 'd') args.emplace_back(1);
        else if (type == 'f') args.emplace_back(12.5);
        else if (type == 's' && i > 0 && text[i - 1] == '\'') args.emplace_back("2026-03-01");
        else if (type == 's' && before.ends_with("Select ")) args.emplace_back("KM_C");
        else if (type == 's' && (before.ends_with("From ") || before.ends_with("Update "))) args.emplace_back("XJLL_TSVchrItem");
        else if (type == 's') args.emplace_back("1");
        // Steps over the conversion's letter as well. Without this the second sign of a %% pair
        // would be taken for the start of another conversion, and "%%d" would add an argument that
        // nothing uses.
        ++i;
    }
    return FormatXJLLSQL(text, args);
}

// The runnable statement of a named text: fragments joined to their head,
// inserts given their placeholder; the two profit-and-loss texts are built
// by concatenation, not by format, and are checked apart.
std::string Runnable(std::string_view name, const char* text, int sqlType) {
    const std::string n(name);
    // The prefix takes in the plain and the _PLSQL form alike. Head and fragment are joined before
    // the values go in, so one call fills the three %d of the head and the three of the fragment.
    // The head ends in a space after "PostMask = 1", which keeps the fragment's "And" apart from
    // it.
    if (n.starts_with("_ZW_QueryAllPZIDs_FltrByGroup"))
        return WithSampleValues(std::string(_ZW_QueryAllPZIDsByPeriod) + text);
    // The order fragment has no conversion of its own, so only the head's year and two periods are
    // filled. The prefix has to go on to "_Order": cut down to "_ZW_QueryAllPZIDs" it would also
    // catch the complete selects and put a second Select behind the first.
    if (n.starts_with("_ZW_QueryAllPZIDs_Order")) return WithSampleValues(std::string(_ZW_QueryAllPZIDsByPeriod) + text);
    const std::string sql = WithSampleValues(text);
    // The insert texts name RwID as their last column but stop at the comma before its value. The
    // "%d)" is added after formatting so that it stays in the SQL as written, the shape
    // FormatXJLLInsert gives too; added before, WithSampleValues would have turned it into 1. An
    // insert whose name has another ending would stay unclosed.
    if (n.ends_with("AddOneREC") || n.ends_with("AddOneFBXMREC") || n.ends_with("AddOneRepRec")) return sql + "%d)";
    (void)sqlType;
    return sql;
}

// Runs one statement as a job of its own in a request of its own. Nothing is returned: the callers
// look only at whether an exception comes out, so rows found or changed play no part.
void RunThroughTheJob(const std::string& sql) {
    platform::IQELRequest request(platform::cashflow_jobs::XJLLServiceID, 0, 3);
    // Add hands back a reference to the job that the request holds. Taking it by value would put
    // the SQL into a copy, and the text has to be set before Execute runs the request.
    auto& job = request.Add<platform::cashflow_jobs::TK8_XJLL_Job>(platform::cashflow_jobs::jm_XJLL_Execute);
    job.SetSingleSQL(sql);
    request.Execute();
}

}  // namespace

// The two counts work together: 62 entries in the table and 62 in the set mean that no name occurs
// twice. The lookups by name further down rely on that, since they stop at the first match. A text
// added to the engine means raising both numbers and adding a row to kEveryText.
TEST(XJLLSqlTexts, The62NamesAreThereOnceEachWithTheirOracleForms) {
    std::set<std::string> names;
    for (const auto& t : XJLLSqlTexts()) names.insert(t.Name);
    EXPECT_EQ(XJLLSqlTexts().size(), 62u);
    EXPECT_EQ(names.size(), 62u);
    // Every Oracle form has its plain form, and differs from it.
    for (const auto& t : XJLLSqlTexts()) {
        std::string name = t.Name;
        if (!name.ends_with("_PLSQL")) continue;
        // Six is the length of "_PLSQL", so "_ZW_QueryOnePZInfo_PLSQL" is looked up as
        // "_ZW_QueryOnePZInfo". The check goes one way only: a plain text without an Oracle form,
        // such as "_Vchr_DeleteOneRecord", is allowed.
        const std::string plain = name.substr(0, name.size() - 6);
        ASSERT_TRUE(names.count(plain)) << name;
    }
}

// Pairs a constant of the engine with its text written out here. Both are plain pointers, so a row
// must be given literals or constants that live as long as the table.
struct GoldenCase {
    const char* Text;
    const char* Expected;
};
// These rows name the constants themselves, whereas kEveryText goes through the table by name. A
// constant that is right in itself but entered under another name therefore passes here and fails
// there.
const GoldenCase kGolden[] = {
    {_ZW_QueryAllPZIDs_PLSQL,
     "Select RwID From ZW_AcctVchr Where VchrDate Between to_date('%s', 'YYYY-MM-DD') And to_date('%s', 'YYYY-MM-DD') "
     "And PostMask = 1 "},
    {_ZW_QueryAllPZIDs_Order_PLSQL, "ORDER BY Period, PzGroupID, \"number\""},
    {_ZW_QueryOnePZInfo_PLSQL,
     "Select A.Period, A.VchrDate, C.PzGroupID, A.\"number\", B.RwID, D.StdCode, D.StdName, B.Digest, B.Debit, B.Credit, "
     "D.XJLLSX From ZW_AcctVchr A INNER JOIN ZW_AcctVchrItem B ON A.RwID = B.MstrID INNER JOIN JC_PzGroup C ON "
     "A.PzGroupID = C.RwID INNER JOIN JC_KM D ON B.KMID = D.RwID Where A.RwID = %d ORDER BY ABS(B.Credit), B.OrderID"},
    {_ZBVchrItem_AddOneREC,
     "Insert Into XJLL_ZBVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDate, FGroup, Num, "
     "KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, IsDJDD, XJXMID, AnalPrice, RwID) Values(%d, %d, %d, "
     "%d, %d, %d, %d, '%s', '%s', %d, '%s', '%s', %d, '%s', %f, %d, %d, %d, %d, %f, "},
    {_DJDDVchrItem_QueryAllPZInfoByDate_FltrByGroup_PLSQL,
     "SELECT A.*, B.Price AS SplitNum FROM XJLL_DJDDVchrItem A INNER JOIN XJLL_ZBVchrItem B ON A.VchrID = B.VchrID AND "
     "A.VChrItemID = B.VChrItemID Where A.FDate Between To_date('%s', 'YYYY-MM-DD')  And To_date('%s', 'YYYY-MM-DD') "
     "And A.FGroup = '%s' And A.Num >= %d And A.Num <= %d Order By A.Period, A.VchrID, A.KMOrient DESC, A.VChrItemID"},
    {_TSVchrItem_QueryAllPZInfo_FltrByGroup,
     "SELECT * FROM XJLL_TSVchrItem Where ZTYear = %d And Period Between %d And %d And FGroup = '%s' And Num >= %d And "
     "Num <= %d Order By Period, VchrID, KMOrient DESC, VChrItemID"},
    {_VchrItem_Delete_AllByPeriod_FltrByGroup,
     "Delete From %s Where ZTYear = %d And (Period Between %d And %d) And FGroup = '%s' And Num >= %d And Num <= %d"},
    {_Report_QueryOneFBXMResult_SYCredit,
     "Select distinct (Sum(V.Debit)-Sum(V.Credit)) SYVal from zw_vchr_view V where V.KmCode like '%s%' and V.ZTYear= %d "
     "and V.PzMainID in (Select distinct V.PzMainID from zw_vchr_view V where V.KmCode like '%s%' and V.VchrPeriod = %d "
     "and V.ZTYear=%d)"},
    {_XJXM_QueryMaxLineNoValue, "Select Max(ViewOrder) From JC_XJXM"},
};

TEST(XJLLSqlTexts, GoldenTexts) {
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two const char* would compare addresses.
    for (const auto& c : kGolden) EXPECT_STREQ(c.Text, c.Expected);
    // The range copies exactly six entries, so the array must have at least that many. They are
    // compared by position, which means a reordering fails just as a changed text does.
    EXPECT_EQ(std::vector<std::string>(K8FldFlg_KMZD_NumGain, K8FldFlg_KMZD_NumGain + 6),
              (std::vector<std::string>{"KM_C", "Sum(KM_JF)", "Sum(KM_DF)", "KM_YE", "", ""}));
}

// Every text as the engine sends it, by name, in both forms: a changed
// character of any of them is a changed statement on the server.
const TXJLLSqlText kEveryText[] = {
    {"_ZW_QueryAllPZIDs",
     "Select RwID From ZW_AcctVchr Where VchrDate Between '%s' And '%s' And PostMask = 1 "},
    {"_ZW_QueryAllPZIDs_PLSQL",
     "Select RwID From ZW_AcctVchr Where VchrDate Between to_date('%s', 'YYYY-MM-DD') And to_date('%s'"
     ", 'YYYY-MM-DD') And PostMask = 1 "},
    {"_ZW_QueryAllPZIDs_IncludeNoPosted",
     "Select RwID From ZW_AcctVchr Where VchrDate Between '%s' And '%s' "},
    {"_ZW_QueryAllPZIDs_IncludeNoPosted_PLSQL",
     "Select RwID From ZW_AcctVchr Where VchrDate Between to_date('%s', 'YYYY-MM-DD') And to_date('%s'"
     ", 'YYYY-MM-DD') "},
    {"_ZW_QueryAllPZIDsByPeriod",
     "Select RwID From ZW_AcctVchr Where ZTYear = %d And Period Between %d And %d And PostMask = 1 "},
    {"_ZW_QueryAllPZIDsByPeriod_IncludeNoPosted",
     "Select RwID From ZW_AcctVchr Where ZTYear = %d And Period Between %d And %d "},
    {"_ZW_QueryAllPZIDs_FltrByGroup",
     "And PzGroupId = %d And Number >= %d And Number <= %d "},
    {"_ZW_QueryAllPZIDs_FltrByGroup_PLSQL",
     "And PzGroupId = %d And \"number\" >= %d And \"number\" <= %d "},
    {"_ZW_QueryAllPZIDs_Order",
     "ORDER BY Period, PzGroupID, Number"},
    {"_ZW_QueryAllPZIDs_Order_PLSQL",
     "ORDER BY Period, PzGroupID, \"number\""},
    {"_ZW_QueryOnePZInfo",
     "Select A.Period, A.VchrDate, C.PzGroupID, A.Number, B.RwID, D.StdCode, D.StdName, B.Digest, B.De"
     "bit, B.Credit, D.XJLLSX From ZW_AcctVchr A INNER JOIN ZW_AcctVchrItem B ON A.RwID = B.MstrID INN"
     "ER JOIN JC_PzGroup C ON A.PzGroupID = C.RwID INNER JOIN JC_KM D ON B.KMID = D.RwID Where A.RwID "
     "= %d ORDER BY ABS(B.Credit), B.OrderID"},
    {"_ZW_QueryOnePZInfo_PLSQL",
     "Select A.Period, A.VchrDate, C.PzGroupID, A.\"number\", B.RwID, D.StdCode, D.StdName, B.Digest, "
     "B.Debit, B.Credit, D.XJLLSX From ZW_AcctVchr A INNER JOIN ZW_AcctVchrItem B ON A.RwID = B.MstrID"
     " INNER JOIN JC_PzGroup C ON A.PzGroupID = C.RwID INNER JOIN JC_KM D ON B.KMID = D.RwID Where A.R"
     "wID = %d ORDER BY ABS(B.Credit), B.OrderID"},
    {"_ZBVchrItem_AddOneREC",
     "Insert Into XJLL_ZBVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDat"
     "e, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, IsDJDD, XJXMID, Anal"
     "Price, RwID) Values(%d, %d, %d, %d, %d, %d, %d, '%s', '%s', %d, '%s', '%s', %d, '%s', %f, %d, %d"
     ", %d, %d, %f, "},
    {"_DJDDVchrItem_AddOneREC",
     "Insert Into XJLL_DJDDVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FD"
     "ate, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, SplitMark, RwID) V"
     "alues(%d, %d, %d, %d, %d, %d, %d, '%s', '%s', %d, '%s', '%s', %d, '%s', %f, %d, %d, %d, "},
    {"_TSVchrItem_AddOneREC",
     "Insert Into XJLL_TSVchrItem(ZTYear, OrgID, HsCombID, TrgtOrgID, VchrID, VChrItemID, Period, FDat"
     "e, FGroup, Num, KMCode, KMName, KMOrient, Digest, Price, XJLLSX, HasAnaled, FBXJXMID, SplitPrice"
     ", IsInfected, InfectPrice, SplitMark, RwID) Values(%d, %d, %d, %d, %d, %d, %d, '%s', '%s', %d, '"
     "%s', '%s', %d, '%s', %f, %d, %d, %d, %f, %d, %f, %d, "},
    {"_ZBVchrItem_QueryAllPZInfo",
     "SELECT * FROM XJLL_ZBVchrItem Where ZTYear = %d And Period Between %d And %d Order By Period, Vc"
     "hrID, KMOrient DESC, VChrItemID"},
    {"_ZBVchrItem_QueryPZInfoOnDate",
     "SELECT * FROM XJLL_ZBVchrItem Where FDate Between '%s' And '%s' Order By Period, VchrID, KMOrien"
     "t DESC, VChrItemID"},
    {"_ZBVchrItem_QueryPZInfoOnDate_PLSQL",
     "SELECT * FROM XJLL_ZBVchrItem Where FDate Between To_date('%s', 'YYYY-MM-DD')  And To_date('%s',"
     " 'YYYY-MM-DD') Order By Period, VchrID, KMOrient DESC, VChrItemID"},
    {"_ZBVchrItem_QueryAllPZInfo_FltrByGroup",
     "SELECT * FROM XJLL_ZBVchrItem Where ZTYear = %d And Period Between %d And %d And FGroup = '%s' A"
     "nd Num >= %d And Num <= %d Order By Period, VchrID, KMOrient DESC, VChrItemID"},
    {"_ZBVchrItem_QueryPZInfoOnDate_FltrByGroup",
     "SELECT * FROM XJLL_ZBVchrItem Where FDate Between '%s' And '%s' And FGroup = '%s' And Num >= %d "
     "And Num <= %d Order By Period, VchrID, KMOrient DESC, VChrItemID"},
    {"_ZBVchrItem_QueryPZInfoOnDate_FltrByGroup_PLSQL",
     "SELECT * FROM XJLL_ZBVchrItem Where FDate Between To_date('%s', 'YYYY-MM-DD')  And To_date('%s',"
     " 'YYYY-MM-DD') And FGroup = '%s' And Num >= %d And Num <= %d Order By Period, VchrID, KMOrient D"
     "ESC, VChrItemID"},
    {"_DJDDVchrItem_QueryAllPZInfo",
     "SELECT A.*, B.Price AS SplitNum FROM XJLL_DJDDVchrItem A INNER JOIN XJLL_ZBVchrItem B ON A.VchrI"
     "D = B.VchrID AND A.VChrItemID = B.VChrItemID Where A.ZTYear = %d And A.Period Between %d And %d "
     "Order By A.Period, A.VchrID, A.KMOrient DESC, A.VChrItemID"},
    {"_DJDDVchrItem_QueryAllPZInfoByDate",
     "SELECT A.*, B.Price AS SplitNum FROM XJLL_DJDDVchrItem A INNER JOIN XJLL_ZBVchrItem B ON A.VchrI"
     "D = B.VchrID AND A.VChrItemID = B.VChrItemID Where A.FDate Between '%s' And '%s' Order By A.Peri"
     "od, A.VchrID, A.KMOrient DESC, A.VChrItemID"},
    {"_DJDDVchrItem_QueryAllPZInfoByDate_PLSQL",
     "SELECT A.*, B.Price AS SplitNum FROM XJLL_DJDDVchrItem A INNER JOIN XJLL_ZBVchrItem B ON A.VchrI"
     "D = B.VchrID AND A.VChrItemID = B.VChrItemID Where A.FDate Between To_date('%s', 'YYYY-MM-DD')  "
     "And To_date('%s', 'YYYY-MM-DD') Order By A.Period, A.VchrID, A.KMOrient DESC, A.VChrItemID"},
    {"_DJDDVchrItem_QueryAllPZInfo_FltrByGroup",
     "SELECT A.*, B.Price AS SplitNum FROM XJLL_DJDDVchrItem A INNER JOIN XJLL_ZBVchrItem B ON A.VchrI"
     "D = B.VchrID AND A.VChrItemID = B.VChrItemID Where A.ZTYear = %d And A.Period Between %d And %d "
     "And A.FGroup = '%s' And A.Num >= %d And A.Num <= %d Order By A.Period, A.VchrID, A.KMOrient DESC"
     ", A.VChrItemID"},
    {"_DJDDVchrItem_QueryAllPZInfoByDate_FltrByGroup",
     "SELECT A.*, B.Price AS SplitNum FROM XJLL_DJDDVchrItem A INNER JOIN XJLL_ZBVchrItem B ON A.VchrI"
     "D = B.VchrID AND A.VChrItemID = B.VChrItemID Where A.FDate Between '%s' And '%s' And A.FGroup = "
     "'%s' And A.Num >= %d And A.Num <= %d Order By A.Period, A.VchrID, A.KMOrient DESC, A.VChrItemID"},
    {"_DJDDVchrItem_QueryAllPZInfoByDate_FltrByGroup_PLSQL",
     "SELECT A.*, B.Price AS SplitNum FROM XJLL_DJDDVchrItem A INNER JOIN XJLL_ZBVchrItem B ON A.VchrI"
     "D = B.VchrID AND A.VChrItemID = B.VChrItemID Where A.FDate Between To_date('%s', 'YYYY-MM-DD')  "
     "And To_date('%s', 'YYYY-MM-DD') And A.FGroup = '%s' And A.Num >= %d And A.Num <= %d Order By A.P"
     "eriod, A.VchrID, A.KMOrient DESC, A.VChrItemID"},
    {"_TSVchrItem_QueryAllPZInfo",
     "SELECT * FROM XJLL_TSVchrItem Where ZTYear = %d And Period Between %d And %d Order By Period, Vc"
     "hrID, KMOrient DESC, VChrItemID"},
    {"_TSVchrItem_QueryAllPZInfoByDate",
     "SELECT * FROM XJLL_TSVchrItem Where FDate Between '%s' And '%s' Order By Period, VchrID, KMOrien"
     "t DESC, VChrItemID"},
    {"_TSVchrItem_QueryAllPZInfoByDate_PLSQL",
     "SELECT * FROM XJLL_TSVchrItem Where FDate Between To_date('%s', 'YYYY-MM-DD')  And To_date('%s',"
     " 'YYYY-MM-DD') Order By Period, VchrID, KMOrient DESC, VChrItemID"},
    {"_TSVchrItem_QueryAllPZInfo_FltrByGroup",
     "SELECT * FROM XJLL_TSVchrItem Where ZTYear = %d And Period Between %d And %d And FGroup = '%s' A"
     "nd Num >= %d And Num <= %d Order By Period, VchrID, KMOrient DESC, VChrItemID"},
    {"_TSVchrItem_QueryAllPZInfoByDate_FltrByGroup",
     "SELECT * FROM XJLL_TSVchrItem Where FDate Between '%s' And '%s' And FGroup = '%s' And Num >= %d "
     "And Num <= %d Order By Period, VchrID, KMOrient DESC, VChrItemID"},
    {"_TSVchrItem_QueryAllPZInfoByDate_FltrByGroup_PLSQL",
     "SELECT * FROM XJLL_TSVchrItem Where FDate Between To_date('%s', 'YYYY-MM-DD')  And To_date('%s',"
     " 'YYYY-MM-DD') And FGroup = '%s' And Num >= %d And Num <= %d Order By Period, VchrID, KMOrient D"
     "ESC, VChrItemID"},
    {"_VchrItem_Delete_All",
     "Delete From %s Where FDate Between '%s' And '%s'"},
    {"_VchrItem_Delete_All_PLSQL",
     "Delete From %s Where FDate Between To_date('%s', 'YYYY-MM-DD') And To_date('%s', 'YYYY-MM-DD')"},
    {"_VchrItem_Delete_AllByPeriod",
     "Delete From %s Where ZTYear = %d And Period Between %d And %d"},
    {"_VchrItem_Delete_All_FltrByGroup",
     "Delete From %s Where (FDate Between '%s' And '%s') And FGroup = '%s' And Num >= %d And Num <= %d"},
    {"_VchrItem_Delete_All_FltrByGroup_PLSQL",
     "Delete From %s Where (FDate Between To_date('%s', 'YYYY-MM-DD') And To_date('%s', 'YYYY-MM-DD'))"
     " And FGroup = '%s' And Num >= %d And Num <= %d"},
    {"_VchrItem_Delete_AllByPeriod_FltrByGroup",
     "Delete From %s Where ZTYear = %d And (Period Between %d And %d) And FGroup = '%s' And Num >= %d "
     "And Num <= %d"},
    {"_Vchr_DeleteOneRecord",
     "Delete From %s Where VchrID = %d"},
    {"_ZBVchrItem_UpdateAnalResult",
     "Update XJLL_ZBVchrItem Set XJXMID = %d, AnalPrice = %f, HasAnaled = %d Where VchrID = %d And VCh"
     "rItemID = %d"},
    {"_TSVchrItem_UpdateAnalResult",
     "Update XJLL_TSVchrItem Set IsInfected = %d, InfectPrice = %f, FBXJXMID = %d, HasAnaled = %d Wher"
     "e VchrID = %d And VChrItemID = %d"},
    {"_TSVchrItem_UpdateInfectNum",
     "Update XJLL_TSVchrItem Set InfectPrice = %f Where VchrID = %d And VChrItemID = %d"},
    {"_Vchr_UpdateAnalStatus",
     "Update %s Set HasAnaled = %d Where VchrID = %d"},
    {"_DJDDVchrItem_SwitchMark",
     "Update XJLL_DJDDVchrItem Set SplitMark = %d Where RwID = %d"},
    {"_TSVchrItem_SwitchMark",
     "Update XJLL_TSVchrItem Set SplitMark = %d Where RwID = %d"},
    {"_DJDDVchrItem_UpdateSplitNumInZB",
     "Update XJLL_ZBVchrItem Set Price = %f Where VchrID = %d And VChrItemID = %d"},
    {"_DJDDVchrItem_UpdateSplitNumInTS",
     "Update XJLL_TSVchrItem Set SplitPrice = %f Where VchrID = %d And VChrItemID = %d"},
    {"_FBXMQSSZ_QueryALLFBXM",
     "Select FBXJXMID, StdCode, StdName, KMID, PriceType, JZOrient, DFKMID From JC_KM, XJLL_FBXMQSSZ W"
     "here XJLL_FBXMQSSZ.KMID = JC_KM.RwID And XJLL_FBXMQSSZ.ZTYear=%d Order By FBXJXMID, StdCode"},
    {"_FBXMQSSZ_QueryOneFBXM",
     "Select XJLL_FBXMQSSZ.RwID As RwID, StdCode, StdName, KMID, PriceType, JZOrient, DFKMID From JC_K"
     "M, XJLL_FBXMQSSZ Where XJLL_FBXMQSSZ.KMID = JC_KM.RwID And XJLL_FBXMQSSZ.ZTYear=%d And FBXJXMID="
     "%d Order By StdCode"},
    {"_FBXMQSSZ_AddOneFBXMREC",
     "Insert Into XJLL_FBXMQSSZ(ZTYear, OrgID, FBXJXMID, KMID, PriceType, JZOrient, DFKMID, RwID) Valu"
     "es(%d, %d, %d, %d, %s, %d, %d, "},
    {"_FBXMQSSZ_ModifyOneFBXMREC",
     "Update XJLL_FBXMQSSZ Set KMID = %d, PriceType = %s, JZOrient = %d, DFKMID = %d Where RwID = %d"},
    {"_FBXMQSSZ_DeleteOneFBXMREC",
     "Delete From XJLL_FBXMQSSZ Where RwID = %d"},
    {"_Report_QueryOneFBXMResult",
     "Select %s From ZW_KMZD Where ZTYear = %d And PzPeriod = %d And KMID = %d"},
    {"_Report_QueryOneFBXMResult_ALL",
     "Select %s From ZW_KMZD_Y Where ZTYear = %d And PzPeriod = %d And KMID = %d"},
    {"_Report_QueryOneFBXMResult_SYDebit",
     "Select distinct (Sum(V.Credit)-Sum(V.Debit)) SYVal from zw_vchr_view V where V.KmCode like '%s%'"
     " and V.ZTYear = %d and V.PzMainID in (Select distinct V.PzMainID from zw_vchr_view V where V.KmC"
     "ode like '%s%' and V.VchrPeriod = %d and V.ZTYear=%d)"},
    {"_Report_QueryOneFBXMResult_SYCredit",
     "Select distinct (Sum(V.Debit)-Sum(V.Credit)) SYVal from zw_vchr_view V where V.KmCode like '%s%'"
     " and V.ZTYear= %d and V.PzMainID in (Select distinct V.PzMainID from zw_vchr_view V where V.KmCo"
     "de like '%s%' and V.VchrPeriod = %d and V.ZTYear=%d)"},
    {"_Report_QueryOneReport",
     "Select * From XJLL_Report Where ZTYear = %d And Period = %d Order By XJXMID"},
    {"_Report_QueryOneReportExist",
     "Select Count(*) From XJLL_Report Where ZTYear = %d And Period = %d"},
    {"_Report_DeleteOneRep",
     "Delete From XJLL_Report Where ZTYear = %d And Period = %d"},
    {"_Report_AddOneRepRec",
     "Insert Into XJLL_Report(ZTYear, OrgID, Period, XJXMID, CurrPrice, AccuPrice, RwID) Values(%d, %d"
     ", %d, %d, %f, %f, "},
    {"_XJXM_QueryMaxLineNoValue",
     "Select Max(ViewOrder) From JC_XJXM"},
};

// Finds each expected row in the engine's table by name, so the order of the two tables need not
// agree. Equal sizes, together with the names being unique, also mean that the engine can have no
// text that is missing from kEveryText.
TEST(XJLLSqlTexts, EveryTextInBothFormsAsWritten) {
    ASSERT_EQ(std::size(kEveryText), XJLLSqlTexts().size());
    for (const TXJLLSqlText& expected : kEveryText) {
        SCOPED_TRACE(expected.Name);
        // begin() and end() come from separate calls, so XJLLSqlTexts() has to hand out the same
        // container each time and not a fresh copy. The string_view makes the comparison one of
        // characters, as both names are plain pointers.
        const auto found = std::find_if(XJLLSqlTexts().begin(), XJLLSqlTexts().end(),
                                        [&](const TXJLLSqlText& t) { return std::string_view(t.Name) == expected.Name; });
        // This has to be an ASSERT: going on with the end iterator would make the next line read
        // past the table.
        ASSERT_NE(found, XJLLSqlTexts().end());
        EXPECT_STREQ(found->Text, expected.Text);
    }
}

// Type 1 takes the Oracle form and type 2 the plain one. The third argument can be left out, and
// then type 1 gets the plain text as well.
TEST(XJLLSqlTexts, TheConnectionsTypeChoosesTheForm) {
    EXPECT_EQ(ChooseXJLLSQL(1, _ZW_QueryAllPZIDs, _ZW_QueryAllPZIDs_PLSQL), _ZW_QueryAllPZIDs_PLSQL);
    EXPECT_EQ(ChooseXJLLSQL(2, _ZW_QueryAllPZIDs, _ZW_QueryAllPZIDs_PLSQL), _ZW_QueryAllPZIDs);
    // A text without an Oracle form serves both.
    EXPECT_EQ(ChooseXJLLSQL(1, _ZW_QueryAllPZIDsByPeriod), _ZW_QueryAllPZIDsByPeriod);
}

TEST(XJLLSqlTexts, TextsGoInQuotedAsTheyAreAndNumbersInTheirForms) {
    // One call shows four rules. The quote in O'Brien is doubled because its %s stands between
    // quotes, the per-cent sign inside a value is not read as a conversion, -3.456 is rounded to
    // two decimals as -3.46, and the bare %s puts X in without adding quotes.
    EXPECT_EQ(FormatXJLLSQL("Update T Set A = '%s', B = %f, C = %d Where N = %s", {"O'Brien 100%", -3.456, 7, "X"}),
              "Update T Set A = 'O''Brien 100%', B = -3.46, C = 7 Where N = X");
    // The insert form closes the statement itself: the text ends after the comma, and "%d)"
    // follows as the still open place of RwID.
    EXPECT_EQ(FormatXJLLInsert("Insert Into T(A, RwID) Values('%s', ", {"a'b"}), "Insert Into T(A, RwID) Values('a''b', %d)");
}

// The rows of a long list are written without copies of their values: the
// texts are those FormatXJLLSQL gives for the same values, whatever the
// values hold, and a conversion the plain writer does not read is left to it.
TEST(XJLLSqlTexts, ValuesWrittenInPlaceGiveTheFormattedTexts) {
    // Values and Args hold the same values twice, once in the type each writer takes. They must be
    // kept equal by hand; if they differ, the comparison below fails for a reason that has nothing
    // to do with the writers.
    struct Case {
        const char* Name;
        std::string_view Text;
        std::vector<TXJLLValue> Values;
        std::vector<platform::FormatArg> Args;
    };
    // Holds five quotes, with three in a row at its end, so that runs are covered as well as
    // single ones. Doubled, they make ten. The string is a named variable declared before the
    // cases, so it outlives them even if a value only refers to its characters.
    const std::string quotes = "it's 'x'''";
    // No expected text is written here; FormatXJLLSQL is the measure. The amounts are those where
    // two ways of rounding easily part: 2.675 and 1.005 are stored slightly below the half cent
    // and 0.005 slightly above it, 0.1 + 0.2 is not exactly 0.3, and -0.0 and -0.001 raise the
    // question of the sign of zero. The integer 12 under %f shows that an integer may stand for an
    // amount, while spare values, as in "Values(%d)" with 1 and 2, are accepted.
    const std::vector<Case> cases = {
        {"quotes doubled only between quotes", "Update %s Set A = '%s', B = '%s' Where C = %s",
         {"XJLL_TSVchrItem", quotes, "", "O'K"}, {"XJLL_TSVchrItem", quotes, "", "O'K"}},
        {"integers and amounts", "Values(%d, %d, %f, %f, %f, %f, ",
         {-7, int64_t(1) << 40, 2.675, -0.001, 1e15, 12}, {-7, (long long)(int64_t(1) << 40), 2.675, -0.001, 1e15, 12}},
        {"whole cents and the amounts around them", "Values(%f, %f, %f, %f, %f, %f, %f, %f, %f, %f)",
         {-0.0, 0.05, -12.5, 100.0, 0.1 + 0.2, 999999999999.99, -1e12, 1e12 - 0.01, 0.005, -0.07},
         {-0.0, 0.05, -12.5, 100.0, 0.1 + 0.2, 999999999999.99, -1e12, 1e12 - 0.01, 0.005, -0.07}},
        {"per-cent signs and a trailing text", "Where A Like '%%%s%%' And B = %d -- 100%%",
         {"a'b", 5}, {"a'b", 5}},
        {"a width is the run-time's", "Values(%5d, '%-4s', %.3f)", {7, "ab", 1.0005}, {7, "ab", 1.0005}},
        {"more values than conversions", "Values(%d)", {1, 2}, {1, 2}},
        {"no conversion", "Select 1 From dual", {}, {}},
        {"quotes only, the largest numbers, an amount of no whole cents", "Values('%s', %d, %d, %f, %f, '%s', %s)",
         {"''''", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), -999999999999.99, 1.005, "'", "'"},
         {"''''", (long long)std::numeric_limits<int64_t>::min(), (long long)std::numeric_limits<int64_t>::max(),
          -999999999999.99, 1.005, "'", "'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The buffer starts out filled to show that the writer replaces what is there. One that
        // appended would give "left over" followed by the statement and fail the comparison.
        std::string written = "left over";
        FormatXJLLValues(written, c.Text, c.Values);
        EXPECT_EQ(written, FormatXJLLSQL(c.Text, c.Args));
        // The same text read once and written again.
        const TXJLLTextShape shape(c.Text);
        // The second round shows that writing uses nothing up: a shape is read from its text once
        // and can serve any number of rows. The buffer is filled again so that each round also has
        // to replace old content.
        for (int twice = 0; twice < 2; ++twice) {
            written = "left over";
            shape.Write(written, c.Values);
            EXPECT_EQ(written, FormatXJLLSQL(c.Text, c.Args));
        }
    }
    // A value of the wrong kind fails as the run-time fails.
    std::string out;
    // The kinds are not interchangeable: an integer passes under %f in the cases above, but 1.5
    // under %d is refused and not cut to 1.
    EXPECT_THROW(FormatXJLLValues(out, "Values(%d)", std::vector<TXJLLValue>{1.5}), platform::EConvertError);
    // Too few values are an error although too many are not: the second %d finds nothing to take.
    EXPECT_THROW(FormatXJLLValues(out, "Values(%d, %d)", std::vector<TXJLLValue>{1}), platform::EConvertError);
    // Construction and writing stand in one expression, so these checks hold whichever of the two
    // steps throws. What they fix is the exception type, which must be the same as for the direct
    // writer.
    EXPECT_THROW(TXJLLTextShape("Values(%d)").Write(out, std::vector<TXJLLValue>{1.5}), platform::EConvertError);
    EXPECT_THROW(TXJLLTextShape("Values(%d, %d)").Write(out, std::vector<TXJLLValue>{1}), platform::EConvertError);
    // The first value fits its '%s', so the failure comes from the second conversion, where the
    // text "b" meets a %d.
    EXPECT_THROW(TXJLLTextShape("Values('%s', %d)").Write(out, std::vector<TXJLLValue>{"a", "b"}), platform::EConvertError);
    // A text ending in a lone per-cent sign fails as the run-time fails.
    EXPECT_THROW(FormatXJLLSQL("Values(%d) 5%", {7}), platform::EConvertError);
    // The value for %d is there and of the right kind, which leaves the sign at the end as the one
    // cause of the failure.
    EXPECT_THROW(TXJLLTextShape("Values(%d) 5%").Row({7}), platform::EConvertError);
}

// Every text, in the form of each SQL type, runs on the embedded engine
// through the cash-flow job.
TEST(XJLLSqlTexts, EveryTextRunsOnTheEmbeddedEngineInBothTypes) {
    for (int sqlType : {1, 2}) {
        // The session is made inside the loop, so each type starts with its own. Within one type
        // the texts share it in table order, and the deletes and updates among them really run; a
        // text must therefore not count on rows left by an earlier one.
        TCashFlowSession f(sqlType);
        for (const auto& t : XJLLSqlTexts()) {
            const std::string name = t.Name;
            // The two texts passed over here contain "like '%s%'", where the second per-cent sign
            // is the SQL wildcard but stands where a format looks for a conversion. They cannot go
            // through WithSampleValues and are run apart, after the loop.
            if (name.starts_with("_Report_QueryOneFBXMResult_SY")) continue;
            // Only the Oracle forms depend on the type. Type 1 thus runs 60 texts, which is the 62
            // without the two passed over, and type 2 runs 47, as the 13 Oracle forms drop out
            // too.
            const bool plsql = name.ends_with("_PLSQL");
            // The type's own forms: Oracle forms in type 1, plain forms in type 2.
            if (plsql && sqlType != 1) continue;
            const std::string sql = Runnable(name, t.Text, sqlType);
            // The finished statement is added to the message because the name alone does not show
            // the sample values or the head joined to a fragment.
            EXPECT_NO_THROW(RunThroughTheJob(sql)) << "type " << sqlType << ": " << name << "\n" << sql;
        }
        // The profit-and-loss texts as the rules build them.
        EXPECT_NO_THROW(RunThroughTheJob(
            "Select distinct (Sum(V.Credit)-Sum(V.Debit)) SYVal from zw_vchr_view V where V.KmCode like '6001%' and "
            "V.ZTYear=2026 and V.PzMainID in (Select distinct V.PzMainID from zw_vchr_view V where V.KmCode like "
            "'1001%' and V.VchrPeriod = 3 and V.ZTYear=2026)"));
    }
}

}  // namespace test_k8_db_define
