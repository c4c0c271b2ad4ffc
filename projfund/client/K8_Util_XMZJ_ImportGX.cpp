/*
 * Imports projects with their yearly investment plans, or contractor units, from a DBF file into
 * the project-funds tables. The importer calls a handler at the start, for each record and at the
 * end; the handler skips unsuitable records and writes the rest through T-SQL texts sent to the
 * service. Code and project rows are inserted only when their code is absent and then selected, so
 * existing rows are reused unchanged. A project's code rows come first, then the project, then its
 * plan lines, since each step needs the identifiers of the one before.
 */
#include "K8_Util_XMZJ_ImportGX.h"

#include "K8_Const_XMZJ.h"

#include <fmt/format.h>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/remote/sqlcallinfo.h"
#include "platform/screens/progress.h"
#include "platform/sql/sqldb.h"

namespace projfund_client {

using platform::QuotedStr;
using platform::TK8DBFImporter;
using platform::Trim;

namespace {

constexpr int32_t kWLUnitTable = 70434;

// The plan kinds a project row must have to be imported.
constexpr const char* kPlanKinds[] = {"01计划本年竣工", "02下年续建计划", "03下年新建计划"};

std::string Field(const platform::TQELRecordSet& rs, std::string_view name) {
    return TK8DBFImporter::FieldText(rs, name);
}
std::string Trimmed(const platform::TQELRecordSet& rs, std::string_view name) { return Trim(Field(rs, name)); }

// A number of the file (0 when the text is no number).
double Number(const platform::TQELRecordSet& rs, std::string_view name) {
    return platform::StrToFloatDef(Trimmed(rs, name), 0);
}
// An amount of the file, in units of 10,000, as yuan.
double Amount(const platform::TQELRecordSet& rs, int x) { return Number(rs, "x" + std::to_string(x)) * 10000; }

// Always two decimals and no grouping, so the text can stand unquoted in SQL: 35000 becomes
// 35000.00.
std::string Money(double value) { return fmt::format("{:.2f}", value); }

// Length in characters of a UTF-8 text's first n characters, in bytes.
size_t BytesOfChars(std::string_view text, size_t n) {
    // Each round takes one lead byte and then its continuation bytes (10xxxxxx), so a character is
    // never split. For n = 2, "01计划" gives 2 and "计划" gives 6; a shorter text gives its full size.
    size_t pos = 0;
    for (size_t i = 0; i < n && pos < text.size(); ++i) {
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
    }
    return pos;
}

std::string ZeroDateText() { return platform::DateTimeToStr(0); }

// The columns every code row gets, and their values before the code and name.
constexpr const char* kCodeColumns =
    "RwID, RwVrsn, OrgID, ZtYear, ObjID, Level, StdCode, StdName, ShrtName, PrntCode, StartFlag, Remark";

// The next row identifier and row version of a table, as one row M (ID, Vrsn).
std::string NextIDs(const char* table) {
    // max over an empty table is null, so isnull makes the first identifier and version 1. The
    // derived table has exactly one row, so an insert selecting from it adds one row, or none when
    // its where clause fails. The values are worked out when the batch runs, not when the text is
    // built.
    return fmt::format("(select isnull((select max(RwID) from {0}), 0) + 1 as ID, "
                       "isnull((select max(RwVrsn) from {0}), 0) + 1 as Vrsn) M",
                       table);
}

}  // namespace

std::string GXWLUnitCode(std::string_view dh) {
    std::string code = Trim(dh);
    // A code with "000" after its first character is cut to that character: "1000" becomes "001",
    // while "1234" becomes "001234". The length test also keeps compare from starting beyond the
    // end of an empty text.
    if (code.size() >= 4 && code.compare(1, 3, "000") == 0) code = code.substr(0, 1);
    return "00" + code;
}

std::pair<std::string, std::string> GXCodeAndName(std::string_view value) {
    const std::string text = Trim(value);
    // "01计划" splits into "01" and "计划". A text of two characters or fewer is all code and leaves
    // the name empty.
    const size_t cut = BytesOfChars(text, 2);
    return {text.substr(0, cut), text.substr(cut)};
}

std::string GXDateText(std::string_view value) {
    try {
        std::string text = Trim(value);
        platform::TDateTime date = 0;
        // Eight characters are taken as year, month and day without separators. The dash at 6 goes
        // in before the one at 4, because the reverse order would shift the later position:
        // "20230415", "202304-15", "2023-04-15".
        if (text.size() == 8) {
            text.insert(6, "-");
            text.insert(4, "-");
            if (!platform::TryStrToDateTime(text, date)) date = 0;
            return platform::DateTimeToStr(date);
        }
        // Other lengths are parsed as they stand, then formatted and parsed once more, so the
        // result is a date that survives the platform's own text form.
        const std::string once = platform::DateTimeToStr(platform::StrToDateTime(text));
        if (!platform::TryStrToDateTime(once, date)) date = 0;
        return platform::DateTimeToStr(date);
    } catch (const std::exception&) {
        // An unreadable date becomes the text of date 0 instead of stopping the import, so the SQL
        // casts get a date text, not an empty one.
        return ZeroDateText();
    }
}

// Year, user and login date are read once here, so all rows of an import carry the same values
// even if the context changes meanwhile. The year is that of the login date, not one from the
// file.
TXMZJGXImport::TXMZJGXImport(platform::TK8UIContext& context)
    : context_(context),
      year_(int16_t(platform::YearOf(context.GetCurrLoginDate()))),
      user_(context.GetCurrUser()),
      loginDate_(platform::DateTimeToStr(context.GetCurrLoginDate())) {}

void TXMZJGXImport::Run(const std::filesystem::path& file, TKind kind) {
    TK8DBFImporter importer;
    importer.SetDBFFile(file);
    if (kind == ikProjects)
        importer.OnImport = [this](const platform::IQELRecordSet& rs, platform::TDBImportTimeType time) {
            OnImportProject(rs, time);
        };
    else
        importer.OnImport = [this](const platform::IQELRecordSet& rs, platform::TDBImportTimeType time) {
            OnImportWLUnit(rs, time);
        };
    platform::TSqlDatabase::Transaction transaction(context_.Database());
    try {
        importer.Execute();
    } catch (...) {
        // An exception skips the end event that normally closes the progress window. The window
        // may not be open yet, since the project import deletes the old plans before showing it.
        if (platform::ProgressShowing()) platform::K8Progress("", platform::ppaClose);
        throw;  // the transaction rolls back
    }
    transaction.Commit();
}

// Returns the first column of the first row, or 0 when no result was asked for, no row came back
// or the value is null. A message from the service is thrown as an exception, which ends the whole
// import.
int32_t TXMZJGXImport::Batch(const std::string& sql, bool result) {
    platform::TK8SQLRSSmplCallInfo call;
    call.SQL = sql;
    call.NeedRecordSet = result;
    auto sets = platform::SimpleCall(call, 0, projfund_jobs::XMZJServiceID, {}, {0, 1, 3});
    if (!call.Msg.empty()) throw platform::EQELException(call.Msg);
    if (!result || sets.empty() || !sets.front()) return 0;
    platform::TQELRecordSet& rs = *sets.front();
    rs.First();
    if (rs.Eof() || rs.FieldCount() == 0 || rs.Fields(0).IsNull()) return 0;
    return int32_t(rs.Fields(0).AsInt64());
}

int32_t TXMZJGXImport::LookUpOrCreateCode(const char* table, const std::string& code, const std::string& name) {
    const std::string c = QuotedStr(code);
    // The final select finds the row whether it was just inserted or already there; a row already
    // there keeps its old name. A new row is its own root: with identifier 12 its PrntCode is
    // '|12|'. The negative Level marks a row without children, as the unit import shows when it
    // turns a parent's Level positive.
    return Batch(fmt::format(" insert into {0} ({1})\r\n"
                             " select M.ID, M.Vrsn, 0, {2}, M.ID, -1, {3}, {4}, '', '|' + cast(M.ID as varchar(20)) + '|', 1, ''\r\n"
                             " from {5}\r\n"
                             " where not exists (select 1 from {0} where StdCode = {3});\r\n"
                             " select RwID from {0} where StdCode = {3}",
                             table, kCodeColumns, year_, c, QuotedStr(name), NextIDs(table)),
                 true);
}

int32_t TXMZJGXImport::LookUpOrCreateProject(const platform::TQELRecordSet& rs, int32_t buildUnit, int32_t planType,
                                             int32_t projProp, int32_t projUse) {
    // x1 to x8 are also the TNCMoney values of the eight plan lines, so TotalMoney of a new
    // project equals their sum. With x1 = 120, x2 = 30 and the rest 0 it is 1500000.00.
    double total = 0;
    for (int i = 1; i <= 8; ++i) total += Amount(rs, i);
    const std::string code = QuotedStr(Trimmed(rs, "XMBH"));
    const auto text = [&](const char* field) { return QuotedStr(Field(rs, field)); };
    const auto date = [](const std::string& value) { return "cast(" + QuotedStr(GXDateText(value)) + " as datetime)"; };
    // Values match columns by position only, so a new column needs its value at the same place.
    // The property goes before the plan type here, the reverse of the parameter order. The start
    // and end fields hold just a year, so "2023" is completed to "2023-01-01". A project that
    // already exists is not updated; only its identifier is returned.
    return Batch(
        fmt::format(
            " insert into JC_Project ({0}, SGCode, BuildUnitID, ProjPropID, PlanTypeID, ProjUseID, ProjTypeID, ProjScaleID,"
            " ProjPivotID, ProjAreaID, MngRelatID, BuildStatID, AccountID, BidFlag, BidMoney, ProjWayID, BuildAreaID,"
            " CfmUnitID, WLUnitID, BuildCtnt, CfrmMark, BDETMTMark, BidNO, BuildAddress, JurdclPerson, UnitPerson,"
            " CWPerson, StructType, DesignUnit, CstUnit, JLUnit, StartDate, EndDate, ActStartDate, TotalMoney, PactArea,"
            " FloorCount)\r\n"
            " select M.ID, M.Vrsn, 0, {1}, M.ID, -1, {2}, {3}, '', '|' + cast(M.ID as varchar(20)) + '|', 1, '',"
            " '', {4}, {5}, {6}, {7}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', '',"
            " {8}, {9}, {10}, {11}, {12}, {13}, {14}, {15}, {16}, {17}, {18}, {19}, {20}, {21}\r\n"
            " from {22}\r\n"
            " where not exists (select 1 from JC_Project where StdCode = {2});\r\n"
            " select RwID from JC_Project where StdCode = {2}",
            kCodeColumns, year_, code, QuotedStr(Trimmed(rs, "XMMC")), buildUnit, projProp, planType, projUse,
            text("JSDD"), text("XMFZ"), text("XMJL"), text("ZONJ"), text("JGXS"), text("SJDW"), text("SGDW"),
            text("JLDW"), date(Field(rs, "QSND") + "-01-01"), date(Field(rs, "ZZND") + "-01-01"),
            date(Field(rs, "SJKG")), Money(total), fmt::format("{}", Number(rs, "ZBMJ")),
            platform::StrToIntDef(Trimmed(rs, "CSHU"), 0), NextIDs("JC_Project")),
        true);
}

// Adds one money-source line to the project's plan of the year. The first call for a project
// creates the head with zero totals; later calls find it through the same condition and min(RwID).
// Each call then adds its amounts to the head, so the totals stay the sums of the lines: nc of
// 100000 and then 50000 leaves NCTotalMoney at 150000. Because totals accumulate, the year's old
// plans must be gone before the first record, which the start event sees to. Lines with zero
// amounts are written too.
void TXMZJGXImport::WritePlanLine(int32_t project, int source, double nc, double chg, double tnc, double tchg) {
    const std::string head = fmt::format("ProjectID = {} and ZTYear = {}", project, year_);
    const std::string date = "cast(" + QuotedStr(loginDate_) + " as datetime)";
    const std::string user = QuotedStr(user_);
    Batch(fmt::format(
              " insert into JJ_ProjIvstPlan_H (RwID, RwVrsn, BillTag, ModelID, BillCode, BillDate, ConfirmDate, SGCode,"
              " Remark, ConfirmFlag, Confirmer, Operator, OrgID, ZTYear, ProjectID, FileCode, SupFileCode, CHGTotalMoney,"
              " NCTotalMoney, TNCTotalMoney, TCHGTotalMoney)\r\n"
              " select M.ID, M.Vrsn, 246, 287, cast(M.ID as varchar(20)), {0}, {0}, '', '', 1, {1}, {1}, 0, {2}, {3}, '',"
              " '', 0, 0, 0, 0\r\n"
              " from {4}\r\n"
              " where not exists (select 1 from JJ_ProjIvstPlan_H where {5});\r\n"
              " insert into JJ_ProjIvstPlan_I (RwID, MstrID, IProjectID, MoneySrcID, PlanYear, Money, APRTMoney,"
              " UnAPRTMoney, HBID, RwVrsn, OrgID, Remark, ZtYear, CHGMoney, TNCMoney, TCHGMoney)\r\n"
              " select isnull((select max(RwID) from JJ_ProjIvstPlan_I), 0) + 1,"
              " (select min(RwID) from JJ_ProjIvstPlan_H where {5}), {3}, {6}, {2}, {7}, 0, 0, 0, 0, 0, '', {2}, {8}, {9},"
              " {10};\r\n"
              " update JJ_ProjIvstPlan_H set NCTotalMoney = NCTotalMoney + {7}, CHGTotalMoney = CHGTotalMoney + {8},"
              " TNCTotalMoney = TNCTotalMoney + {9}, TCHGTotalMoney = TCHGTotalMoney + {10}\r\n"
              " where RwID = (select min(RwID) from JJ_ProjIvstPlan_H where {5})",
              date, user, year_, project, NextIDs("JJ_ProjIvstPlan_H"), head, source, Money(nc), Money(chg), Money(tnc),
              Money(tchg)),
          false);
}

void TXMZJGXImport::OnImportProject(const platform::IQELRecordSet& recordSet, platform::TDBImportTimeType time) {
    switch (time) {
    case platform::dbitStart:
        // The lines go first because they are found through their heads; deleting the heads first
        // would leave them orphaned. This removes the year's plans of all projects, including
        // those absent from the file.
        Batch(fmt::format(" delete from JJ_ProjIvstPlan_I where MstrID in (select RwID from JJ_ProjIvstPlan_H where "
                          "ZTYear={0}) delete from JJ_ProjIvstPlan_H where ZTYear={0}",
                          year_),
              false);
        platform::K8Progress("开始导入...", platform::ppaBegin);
        return;
    case platform::dbitEnd:
        platform::K8Progress("完成导入...", platform::ppaClose);
        return;
    case platform::dbitRecord: break;
    }
    const platform::TQELRecordSet& rs = *recordSet;
    const std::string name = Trimmed(rs, "XMMC");
    if (name.empty() || Trimmed(rs, "XMBH").empty()) return;
    const std::string kind = Trimmed(rs, "LRJH");
    // The whole text must equal one of the plan kinds; "01" alone is not enough. Records are
    // rejected before any lookup, so a skipped one leaves no new code rows behind.
    bool planned = false;
    for (const char* k : kPlanKinds) planned = planned || platform::SameText(kind, k);
    if (!planned) return;

    platform::K8Progress(fmt::format("正在导入项目[{}]数据...", name), platform::ppaStep);
    const int32_t buildUnit = LookUpOrCreateCode("JC_BuildUnit", Field(rs, "XXDM"), Field(rs, "XXMC"));
    // The field holds code and name in one text, as do the two below, while the building unit has
    // a separate field for each.
    const auto [planCode, planName] = GXCodeAndName(Field(rs, "JHLX"));
    const int32_t planType = LookUpOrCreateCode("JC_PlanType", planCode, planName);
    const auto [propCode, propName] = GXCodeAndName(Field(rs, "JSXZ"));
    const int32_t projProp = LookUpOrCreateCode("JC_ProjectProp", propCode, propName);
    const auto [useCode, useName] = GXCodeAndName(Field(rs, "XMLX"));
    const int32_t projUse = LookUpOrCreateCode("JC_ProjectUse", useCode, useName);

    const int32_t project = LookUpOrCreateProject(rs, buildUnit, planType, projProp, projUse);
    // Without a project identifier, plan lines would have nothing to belong to.
    if (project <= 0) return;
    // i is both the money source and the offset into four blocks of columns: i = 1 reads x49, x57,
    // x1 and x9, and i = 8 reads x56, x64, x8 and x16.
    for (int i = 1; i <= 8; ++i)
        WritePlanLine(project, i, Amount(rs, 48 + i), Amount(rs, 56 + i), Amount(rs, i), Amount(rs, 8 + i));
}

void TXMZJGXImport::OnImportWLUnit(const platform::IQELRecordSet& recordSet, platform::TDBImportTimeType time) {
    switch (time) {
    case platform::dbitStart:
        platform::K8Progress("开始导入乙方单位...", platform::ppaBegin);
        // Runs once per import, before the first unit is written, and applies even if no record is
        // then accepted.
        Batch(fmt::format(" update JC_CodeJCSet set JCRelation='3|3|3|3|3|3' where TableID={0:d}", kWLUnitTable), false);
        return;
    case platform::dbitEnd:
        platform::K8Progress("完成导入乙方单位...", platform::ppaClose);
        return;
    case platform::dbitRecord: break;
    }
    const platform::TQELRecordSet& rs = *recordSet;
    const std::string dh = Trimmed(rs, "DH"), name = Trimmed(rs, "DW");
    if (dh.empty() || name.empty()) return;
    platform::K8Progress(fmt::format("正在导入乙方单位[{}]...", name), platform::ppaStep);
    const std::string code = QuotedStr(GXWLUnitCode(dh));
    // The parent: the unit with the greatest code among the proper prefixes of the new code.
    const std::string parent = fmt::format(
        "(select top 1 RwID from JC_WLUnit where len(StdCode) < len({0}) and substring({0}, 1, len(StdCode)) = StdCode"
        " order by StdCode desc)",
        code);
    // The longest existing proper prefix becomes the parent: for '00123' with '001' and '0012'
    // present, it is '0012'. Parents must therefore come earlier in the file than their children,
    // as existing units are not moved later. The left join keeps the new row when there is no
    // parent. A parent path '|5|' and new identifier 9 give '|5|9|'. The update then turns the
    // parent's negative Level positive, since it now has a child; it has to follow the insert
    // because it checks for that child.
    Batch(fmt::format(
              " insert into JC_WLUnit ({0})\r\n"
              " select M.ID, M.Vrsn, 0, {1}, M.ID, case when P.RwID is null then -1 else -2 end, {2}, {3}, '',"
              " case when P.RwID is null then '|' + cast(M.ID as varchar(20)) + '|'"
              " else substring(P.PrntCode, 1, len(P.PrntCode) - 1) + '|' + cast(M.ID as varchar(20)) + '|' end, 1, ''\r\n"
              " from {4} left outer join JC_WLUnit P on P.RwID = {5}\r\n"
              " where not exists (select 1 from JC_WLUnit where StdCode = {2});\r\n"
              " update JC_WLUnit set Level = abs(Level) where RwID = {5} and Level < 0\r\n"
              " and exists (select 1 from JC_WLUnit C where C.StdCode = {2} and C.Level = -2);\r\n"
              " select RwID from JC_WLUnit where StdCode = {2}",
              kCodeColumns, year_, code, QuotedStr(name), NextIDs("JC_WLUnit"), parent),
          true);
}

}  // namespace projfund_client
