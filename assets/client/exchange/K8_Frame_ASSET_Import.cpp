/*
 * Imports a folder of DBF files with asset records into the current account set. Choosing a folder
 * runs SetDBPath, which locates the card files and shows their record counts; the import button
 * runs ImportDatas, which wraps Import in a progress display and then restarts the instance.
 * Import works in one transaction and loads departments, then persons, then cards, because each
 * step looks up rows of the earlier ones. Records arrive through the importer's callback, have
 * their codes translated by the Legacy functions and are written by InsertRow. The members
 * folder_, year_, seed_ and columns_ carry the state of a run.
 */
#include "exchange/K8_Frame_ASSET_Import.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "K8_ASSET_Editions.h"
#include "K8_ASSET_ModelRules.h"
#include "K8_TBLB_ASSET.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/data/orgchange.h"
#include "platform/data/seeds.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/progress.h"
#include "platform/sql/sqldb.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8AssetImportFrame);

namespace fs = std::filesystem;
using platform::Variant;

namespace {

constexpr char kDefaultFolder[] = "C:\\GDZC.WIN";
// Digits per department level; InsBaseData strips the bars before passing it to LegacyCodeLevel,
// which accepts digits only.
constexpr char kDeptLevels[] = "2|2|2|2|2|2";

std::string Trim(std::string s) {
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    size_t i = 0;
    while (i < s.size() && blank(s[i])) ++i;
    return s.substr(i);
}

// A field of the current record as trimmed text; "" when missing or unreadable.
std::string Text(const platform::TQELRecordSet& rs, std::string_view name) {
    try {
        return Trim(platform::TK8DBFImporter::FieldText(rs, name));
    } catch (const std::exception&) {
        return {};
    }
}

// Used for progress texts only, so a missing or unreadable field yields an empty text instead of
// stopping the import.
std::string FieldAt(const platform::TQELRecordSet& rs, int index) {
    if (index >= rs.FieldCount() || rs.Eof()) return {};
    try {
        return Trim(rs.Fields(index).AsString());
    } catch (const std::exception&) {
        return {};
    }
}

// A number; fallback when the text is none.
double Number(const platform::TQELRecordSet& rs, std::string_view name, double fallback) {
    const std::string text = Text(rs, name);
    if (text.empty()) return fallback;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text has to be numeric: "12.5" gives 12.5, while "12a" stops at the "a" and gives
    // the fallback.
    return end && *end == 0 ? value : fallback;
}

// A date field: a date, else eight digits yyyymmdd, else today.
platform::TDateTime DateOf(const platform::TQELRecordSet& rs, std::string_view name) {
    Variant value;
    try {
        value = platform::TK8DBFImporter::FieldValue(rs, name);
    } catch (const std::exception&) {
    }
    if (value.Type() == platform::VarType::DateTime) return value.AsDateTime();
    const std::string text = Text(rs, name);
    try {
        // Eight-character texts are held back from the general conversion, so that "20190305" is
        // read as yyyymmdd below and not in some other way.
        if (!text.empty() && text.size() != 8) return Variant(text).AsDateTime();
    } catch (const std::exception&) {
    }
    if (text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        platform::TDateTime dt{};
        // An impossible date such as "20191345" fails here and falls through to today.
        if (platform::TryEncodeDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                                    std::stoi(text.substr(6, 2)), dt))
            return dt;
    }
    return platform::Date();
}

bool SameName(const std::string& a, const std::string& b) {
    return platform::UpperCase(a) == platform::UpperCase(b);
}

}  // namespace

// Cuts the zero padding from a six-digit category code, testing the longest padding first:
// "030000" becomes "03", "031000" becomes "031", "031200" becomes "0312", and "031201" stays
// whole. Codes of another length pass unchanged.
std::string FixGBFL(const std::string& code) {
    if (code.size() != 6) return code;
    if (code.substr(2) == "0000") return code.substr(0, 2);
    if (code.substr(3) == "000") return code.substr(0, 3);
    if (code.substr(4) == "00") return code.substr(0, 4);
    return code;
}

// Adds up level lengths until they meet the code's length exactly. With "222222", "0102" takes two
// steps and gives 2, while "010" is overshot (2, then 4) and gives -1. An empty code gives 0; a
// code longer than all levels together, or a character that is no digit, gives -1.
int LegacyCodeLevel(const std::string& code, const std::string& levelLengths) {
    size_t sum = 0;
    for (size_t n = 0;; ++n) {
        if (sum == code.size()) return int(n);
        if (n >= levelLengths.size() || sum > code.size()) return -1;
        const char c = levelLengths[n];
        if (c < '0' || c > '9') return -1;
        sum += size_t(c - '0');
    }
}

// Chooses the BillTag from the card's kind and the first two characters of its category code.
// Heads 80 to 82 and 90 to 92 give 530 for each kind, and 85 to 87 do so for equipment only: "86"
// is 530 as equipment but 527 as a vehicle. An empty or non-numeric head leaves two at -1, which
// matches no range.
int LegacyCardType(TLegacyCardKind kind, const std::string& shortCode) {
    const std::string head = shortCode.substr(0, 2);
    const int two = head.size() == 2 && std::isdigit((unsigned char)head[0]) && std::isdigit((unsigned char)head[1])
                        ? std::stoi(head)
                        : -1;
    const bool other = (two >= 80 && two <= 82) || (two >= 90 && two <= 92);
    switch (kind) {
    case lckHouse: return head == "03" ? 660 : other ? 530 : 528;
    case lckVehicle: return other ? 530 : 527;
    case lckEquipment: return other || (two >= 85 && two <= 87) ? 530 : 526;
    case lckLand: return other ? 530 : 529;
    }
    return 530;
}

// Subtracts the digit sum from 416 and keeps the last digit: "000000201900042" sums to 18, 416 -
// 18 = 398, so the result is '8'. Other characters are skipped, and abs keeps the result a digit
// when the sum exceeds 416.
char LegacyCardCheckDigit(const std::string& text) {
    int sum = 0;
    for (char c : text)
        if (c >= '0' && c <= '9') sum += c - '0';
    return char('0' + std::abs(416 - sum) % 10);
}

// Codes outside 1 to 5 share the last value. ImportCard passes 1 for a missing or non-numeric
// field, which gives 50612.
int LegacyUsedWay(int code) {
    switch (code) {
    case 1: return 50612;
    case 2: return 50613;
    case 3: return 1821;
    case 4: return 1822;
    case 5: return 1823;
    default: return 50614;
    }
}

// Code 2 and unknown codes give 1, and so does the 0 that ImportCard passes for a missing field.
int LegacySource(int code) {
    switch (code) {
    case 1: return 3;
    case 3: return 2;
    case 4: return 4;
    case 5: return 5;
    default: return 1;
    }
}

int LegacyFundSource(int code) {
    switch (code) {
    case 1: return 3;
    case 2: return 2;
    case 3: return 4;
    case 4: return 6;
    case 5: return 7;
    case 6: return 5;
    default: return 8;
    }
}

// Indexed by kind in Import and ImportBaseData: 0 goes to JC_BM and 1 to JC_ZY, matching the
// tables array in Import.
const TK8AssetImportFrame::TFileDef TK8AssetImportFrame::kBaseFiles[2] = {
    {"领用单位", {"SBGL.WIN", "DBFS", "S_DW.dbf"}},
    {"领用人  ", {"SBGL.WIN", "DBFS", "S_LYR.dbf"}},
};
// Import casts the index to TLegacyCardKind, so the order has to follow that enumeration.
const TK8AssetImportFrame::TFileDef TK8AssetImportFrame::kCardFiles[4] = {
    {"房屋建筑物  ", {"FWGL.WIN", "DBFS", "F_HOUSE.DBF"}},
    {"交通运输工具", {"QCGL.WIN", "DBFS", "Q_CAR.DBF"}},
    {"设备        ", {"SBGL.WIN", "DBFS", "s_zj.dbf"}},
    {"土地        ", {"TDGL.WIN", "DBFS", "T_LAND.DBF"}},
};

TK8AssetImportFrame::TK8AssetImportFrame() {
    InfoMemo.ReadOnly = true;
    PathEdit.OnChange = [this](platform::TComponent&) { SetDBPath(PathEdit.Text()); };
    PathEdit.OnButtonClick = [this](platform::TComponent&) {
        std::string folder = folder_.empty() ? std::string(kDefaultFolder) : folder_;
        if (platform::SelectDirectory("选择原始资产所在目录", kDefaultFolder, folder)) {
            PathEdit.SetText(folder);
            SetDBPath(folder);
        }
    };
    // A summary account set is refused before anything is touched. The form closes with mrOk only
    // when ImportDatas returns true; without a chosen folder it stays open.
    ButtonImport.OnClick = [this](platform::TComponent&) {
        if (assets_jobs::VerCfgIsXZSY() && assets_models::CurrentAccountSetKind() == assets_models::AccountSetKindSummary)
            platform::RaiseMsgToUI("汇总帐套不允许导入数据！！！");
        if (ImportDatas()) {
            SetModalResult(platform::mrOk);
            CloseParentForm();
        }
    };
    ButtonCancel.OnClick = [this](platform::TComponent&) { CloseParentForm(); };
}

void TK8AssetImportFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("栖梧学院数据导入");
}

// Walks the path one part at a time and, where the exact name does not exist, takes the first
// entry equal to it ignoring case. This finds "S_ZJ.DBF" for "s_zj.dbf" on a case-sensitive file
// system. Returns an empty path when no folder is set, a part is missing or the end is not a
// regular file.
fs::path TK8AssetImportFrame::FindFile(const TFileDef& def) const {
    if (folder_.empty()) return {};
    fs::path at = folder_;
    std::error_code ec;
    for (const char* part : def.Path) {
        fs::path next = at / part;
        if (!fs::exists(next, ec)) {
            next.clear();
            for (const auto& entry : fs::directory_iterator(at, ec))
                if (SameName(entry.path().filename().string(), part)) {
                    next = entry.path();
                    break;
                }
            if (next.empty()) return {};
        }
        at = next;
    }
    return fs::is_regular_file(at, ec) ? at : fs::path();
}

void TK8AssetImportFrame::SetDBPath(const std::string& folder) {
    std::error_code ec;
    // Text being typed reaches this through OnChange, so a path that is not yet a folder is
    // ignored and the last valid folder_ stays in force.
    if (folder.empty() || !fs::is_directory(folder, ec)) return;
    folder_ = folder;
    // The comparison ends the recursion through PathEdit.OnChange, which calls this method again.
    if (PathEdit.Text() != folder) PathEdit.SetText(folder);
    std::vector<std::string> lines;
    int64_t total = 0;
    for (const TFileDef& def : kCardFiles) {
        const fs::path file = FindFile(def);
        if (file.empty()) continue;
        platform::TK8DBFImporter importer;
        importer.SetDBFFile(file);
        const auto rs = importer.OpenRecordSet("select Count(*) from " + importer.TableName());
        const std::string count = rs->Fields(0).AsString();
        total += std::atoll(count.c_str());
        lines.push_back(fmt::format("{}：（{}）笔资产", def.Caption, count));
    }
    lines.push_back("");
    lines.push_back(fmt::format("        共计：（{}）笔资产", total));
    InfoMemo.SetLines(lines);
}

// Returns false only when no folder is chosen; a failed import closes the progress display and
// passes the exception on.
bool TK8AssetImportFrame::ImportDatas() {
    if (folder_.empty()) return false;
    auto& context = GetK8Context();
    K8Progress("开始导入...", platform::ppaOpen);
    try {
        Import();
    } catch (...) {
        K8Progress("", platform::ppaClose);
        throw;
    }
    K8Progress("", platform::ppaClose);
    const Variant name =
        context.OpenValue("select ZtUnitName from Sys_Accounts where ZtOrgid = ?", {Variant(context.GetOrgRwID())});
    const std::string setName = name.IsNull() ? context.GetOrgName() : name.AsString();
    bool restarted = true;
    try {
        // The data is already committed here, so a failed restart only changes the closing message
        // and does not count as a failed import.
        platform::RestartInstByID(context.GetInstanceGUID());
    } catch (const std::exception&) {
        restarted = false;
    }
    platform::ShowMessage("导入完成，账套[" + setName + (restarted ? "]已经重新启动。" : "]重新启动失败。"));
    return true;
}

// Runs the whole replacement in one transaction; an exception from any file skips Commit. Missing
// files are passed over, and a missing base file also leaves its table as it is. The unit's cards,
// however, are deleted even when no card file is found.
void TK8AssetImportFrame::Import() {
    auto& context = GetK8Context();
    year_ = platform::YearOf(platform::Date());
    // The column lists are read anew for each run, so a table altered in the meantime is seen.
    columns_.clear();
    platform::TSqlDatabase::Transaction transaction(context.Database());
    const char* tables[2] = {"JC_BM", "JC_ZY"};
    for (int kind = 0; kind < 2; ++kind) {
        const fs::path file = FindFile(kBaseFiles[kind]);
        if (file.empty()) continue;
        context.ExecuteSQL(fmt::format("delete from {} where OrgID = ?", tables[kind]), {Variant(context.GetOrgRwID())});
        ImportBaseData(kind, file);
        // Has to finish for JC_BM before the persons are read, since SetPersonDept copies the
        // department's PrntCode into the person's row.
        RebuildBaseDataPrntCode(tables[kind]);
    }
    context.ExecuteSQL("delete from GD_AssetCard_H where OrgID = ?", {Variant(context.GetOrgRwID())});
    // Taken after the delete, so the unit's removed cards no longer count among the identifiers in
    // use.
    seed_ = CardSeed();
    for (int kind = 0; kind < 4; ++kind) {
        const fs::path file = FindFile(kCardFiles[kind]);
        if (!file.empty()) ImportCards(TLegacyCardKind(kind), file);
    }
    transaction.Commit();
    context.ResetBaseData(assets_jobs::tbl_JC_BM);
}

void TK8AssetImportFrame::ImportBaseData(int kind, const fs::path& file) {
    const std::string caption = kBaseFiles[kind].Caption;
    platform::TK8DBFImporter importer;
    importer.SetDBFFile(file);
    importer.OnImport = [&](const platform::IQELRecordSet& rs, platform::TDBImportTimeType time) {
        if (time == platform::dbitStart) {
            K8Progress(fmt::format("开始导入{}...", caption), platform::ppaStep);
            return;
        }
        if (time == platform::dbitEnd) {
            K8Progress(fmt::format("完成导入{}...", caption), platform::ppaStep);
            return;
        }
        K8Progress(fmt::format("正在导入{}[{}]...", caption, FieldAt(*rs, 1)), platform::ppaStep);
        if (kind == 0) {
            const std::string code = Text(*rs, "单位编号");
            // The record with code "00" is not imported as a department.
            if (code != "00") InsBaseData("JC_BM", code, kDeptLevels, Text(*rs, "单位名称"));
        } else {
            const std::string name = Text(*rs, "领用人");
            // A name already in JC_ZY is skipped, so of several records with one name the first
            // decides the department.
            if (GetK8Context().OpenValue("select count(*) from JC_ZY where StdName = ?", {Variant(name)}).AsInteger() == 0)
                SetPersonDept(InsBaseData("JC_ZY", "", "", name), Text(*rs, "领用单位号"));
        }
    };
    importer.Execute();
}

// Returns the RwID of the row with this code, or with this name when the code is empty, and
// inserts the row only if none is found; an existing row is not updated. Returns 0 when both are
// empty, which callers take as no row. New identifiers are one above the table's highest.
int32_t TK8AssetImportFrame::InsBaseData(const std::string& table, std::string code, const std::string& levels,
                                         const std::string& name) {
    if (code.empty() && name.empty()) return 0;
    auto& context = GetK8Context();
    std::string digits = levels;
    digits.erase(std::remove(digits.begin(), digits.end(), '|'), digits.end());
    // Computed before a code is made up below, so a person inserted without a code gets level 0.
    const int level = LegacyCodeLevel(code, digits);
    const bool byCode = !code.empty();
    const Variant found = context.OpenValue(
        fmt::format("select max(RwID) from {} where {} = ?", table, byCode ? "StdCode" : "StdName"),
        {Variant(byCode ? code : name)});
    if (!found.IsNull() && found.AsInteger() != 0) return found.AsInteger();
    const int32_t rwID = context.OpenValue(fmt::format("select coalesce(max(RwID), 0) + 1 from {}", table)).AsInteger();
    const int32_t version =
        context.OpenValue(fmt::format("select coalesce(max(RwVrsn), 0) + 1 from {}", table)).AsInteger();
    // A row without a code is numbered by its identifier, padded to three digits: RwID 7 gives
    // "007", 1234 stays "1234".
    if (code.empty()) code = fmt::format("{:03d}", rwID);
    InsertRow(table, {{"RwID", rwID},
                      {"RwVrsn", version},
                      {"OrgID", 0},
                      {"ZtYear", year_},
                      {"ObjID", rwID},
                      {"Level", level},
                      {"StdCode", code},
                      {"StdName", name},
                      {"PrntCode", "|" + std::to_string(rwID) + "|"}});
    return rwID;
}

// Links the person to the department with this code, taking the lowest RwID among duplicates. An
// unknown code sets both columns to null. Person 0, the answer of InsBaseData for an empty name,
// is ignored.
void TK8AssetImportFrame::SetPersonDept(int32_t person, const std::string& deptCode) {
    if (person == 0) return;
    GetK8Context().ExecuteSQL(
        "update JC_ZY set BMID = (select min(RwID) from JC_BM where StdCode = ?1), "
        "FrgnPrntCode = (select PrntCode from JC_BM where RwID = (select min(RwID) from JC_BM where StdCode = ?1)) "
        "where RwID = ?2",
        {Variant(deptCode), Variant(person)});
}

// Finds the person by name alone and adds one that the person file did not hold. The card's
// department is used only when the person has none yet; an existing link is kept.
int32_t TK8AssetImportFrame::PersonRwID(const std::string& deptCode, const std::string& person) {
    const int32_t rwID = InsBaseData("JC_ZY", "", "", person);
    if (rwID == 0) return 0;
    const Variant dept =
        GetK8Context().OpenValue("select coalesce(BMID, 0) from JC_ZY where RwID = ?", {Variant(rwID)});
    if (dept.IsNull() || dept.AsInteger() <= 0) SetPersonDept(rwID, deptCode);
    return rwID;
}

// Rebuilds the tree from the codes: a row's ancestors are the rows whose code is a proper prefix
// of its own. With row 5 coded "01" and row 8 coded "0102", row 8 gets "|5|8|" and row 5 "|5|".
// The sign of LEVEL marks leaves, so row 5 gets 1 and row 8 gets -2. It covers the whole table,
// and its cost grows with the square of the row count.
void TK8AssetImportFrame::RebuildBaseDataPrntCode(const std::string& table) {
    auto& context = GetK8Context();
    std::vector<std::pair<int32_t, std::string>> rows;
    // Ordering by code puts shorter prefixes first, which gives PrntCode its order from root to
    // row.
    for (auto rs = context.OpenRecordSet(fmt::format("select RwID, StdCode from {} order by StdCode, RwID", table));
         !rs->Eof(); rs->Next())
        rows.emplace_back(rs->Fields(0).AsInteger(), rs->Fields(1).AsString());
    const auto startsWith = [](const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; };
    for (const auto& [rwID, code] : rows) {
        std::string prntCode = "|";
        bool hasChild = false;
        for (const auto& [other, otherCode] : rows) {
            // Rows with an equal code, the row itself included, are neither parent nor child of
            // each other.
            if (otherCode == code) continue;
            if (startsWith(code, otherCode)) prntCode += std::to_string(other) + "|";
            if (startsWith(otherCode, code)) hasChild = true;
        }
        prntCode += std::to_string(rwID) + "|";
        context.ExecuteSQL(fmt::format("update {} set PrntCode = ?, \"LEVEL\" = {}abs(\"LEVEL\") where RwID = ?", table,
                                       hasChild ? "" : "-"),
                           {Variant(prntCode), Variant(rwID)});
    }
}

// Returns the last identifier regarded as used; ImportCard increments before use. Without a stored
// seed the start is derived from the unit's own identifier.
int64_t TK8AssetImportFrame::CardSeed() {
    auto& context = GetK8Context();
    const int32_t org = context.GetOrgRwID();
    const std::optional<int64_t> stored = platform::ReadSeed(context.Database(), 1);
    int64_t seed = platform::GetRwIDSeedOfOrgRwID(org, 0x80000);
    if (stored)
        seed = std::max(*stored, context.OpenValue("select isnull(max(RwID),0) from GD_AssetCard_H where OrgID = ?",
                                                   {Variant(org)})
                                     .AsInt64());
    // Cards of other units may hold identifiers at or above the seed (written
    // by the row counter): the seed starts above every identifier in use, so
    // that no card identifier is handed out twice.
    const int64_t top = context.OpenValue("select isnull(max(RwID),0) from GD_AssetCard_H").AsInt64();
    return std::max(seed, top);
}

// Returns 0 when no row has the code, and the card then stores 0 as its reference; the lowest RwID
// wins among duplicates.
int32_t TK8AssetImportFrame::RwIDByCode(const std::string& table, const std::string& code) {
    const Variant v =
        GetK8Context().OpenValue(fmt::format("select min(RwID) from {} where StdCode = ?", table), {Variant(code)});
    return v.IsNull() ? 0 : v.AsInteger();
}

// Reads the upper-cased column names through a query that returns no rows and caches them per
// table. The reference points into columns_ and ends when Import clears it.
const std::vector<std::string>& TK8AssetImportFrame::TableColumns(const std::string& table) {
    for (const auto& [name, columns] : columns_)
        if (name == table) return columns;
    std::vector<std::string> columns;
    auto rs = GetK8Context().OpenRecordSet(fmt::format("select * from {} where 1 = 0", table));
    for (int i = 0; i < rs->FieldCount(); ++i) columns.push_back(platform::UpperCase(rs->FieldName(i)));
    columns_.emplace_back(table, std::move(columns));
    return columns_.back().second;
}

// Leaves out values whose column the table does not have, without any message, so a misspelled
// column name shows up only as missing data. Values travel as parameters, while table and column
// names go into the statement text and therefore have to be fixed names from the code.
void TK8AssetImportFrame::InsertRow(const std::string& table,
                                    const std::vector<std::pair<std::string, Variant>>& row) {
    const auto& columns = TableColumns(table);
    std::string names, marks;
    platform::TSqlParams params;
    for (const auto& [name, value] : row) {
        if (std::find(columns.begin(), columns.end(), platform::UpperCase(name)) == columns.end()) continue;
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += name == "Level" ? "\"LEVEL\"" : name;
        marks += "?";
        params.push_back(value);
    }
    GetK8Context().ExecuteSQL(fmt::format(" Insert Into {}\r\n ({}) \r\nValues\r\n ({})", table, names, marks),
                                        params);
}

// Joins the unit code, filled up with zeros on the right to six characters, the year, a five-digit
// number and the check digit. Unit "1201" with 41 cards in 2019 gives "120100", "2019" and
// "00042"; the digits sum to 22, 416 - 22 = 394, so the code ends in 4: "1201002019000424". The
// count covers the year's cards of all units.
std::string TK8AssetImportFrame::GetCardCode(int year) {
    auto& context = GetK8Context();
    const Variant org = context.OpenValue("select StdCode from Sys_OrgUnit where RwID = ?", {Variant(context.GetOrgRwID())});
    std::string code = org.IsNull() ? std::string() : org.AsString();
    if (code.size() < 6) code.append(6 - code.size(), '0');
    const int64_t count =
        context.OpenValue("select count(*) from GD_AssetCard_H where ZTYear = ?", {Variant(year)}).AsInt64();
    code += fmt::format("{}{:05d}", year, count + 1);
    return code + LegacyCardCheckDigit(code);
}

void TK8AssetImportFrame::ImportCards(TLegacyCardKind kind, const fs::path& file) {
    const std::string caption = kCardFiles[kind].Caption;
    // Numbers the records within one file; ImportCard stores it as PipeNo, so the numbering starts
    // again at 1 for each kind.
    int counter = 0;
    platform::TK8DBFImporter importer;
    importer.SetDBFFile(file);
    importer.OnImport = [&](const platform::IQELRecordSet& rs, platform::TDBImportTimeType time) {
        if (time == platform::dbitStart) {
            K8Progress(fmt::format("开始导入[{}]...", caption), platform::ppaStep);
            counter = 0;
            return;
        }
        if (time == platform::dbitEnd) {
            K8Progress(fmt::format("完成导入[{}]...", caption), platform::ppaStep);
            return;
        }
        K8Progress(fmt::format("正在导入[{}]资产：{}...", caption, FieldAt(*rs, 3)), platform::ppaStep);
        ImportCard(kind, *rs, ++counter);
    };
    importer.Execute();
}

void TK8AssetImportFrame::ImportCard(TLegacyCardKind kind, const platform::TQELRecordSet& rs, int sequence) {
    auto& context = GetK8Context();
    // The seed is 64 bits wide but RwID only 32, so the limit is tested before the increment to
    // keep the cast below from overflowing.
    if (seed_ >= std::numeric_limits<int32_t>::max()) platform::RaiseMsgToUI("资产卡片的行ID已用完。");
    const int32_t rwID = int32_t(++seed_);
    const bool house = kind == lckHouse, vehicle = kind == lckVehicle, equipment = kind == lckEquipment,
               land = kind == lckLand;
    const std::string catalog = FixGBFL(Text(rs, "国标分类号"));
    // Falls back to today when unreadable, and then also decides Period, ZTYear and the year
    // inside the card code.
    const platform::TDateTime date = DateOf(rs, "入库时间");
    const int year = platform::YearOf(date);
    const std::string guid = platform::GUIDToString(platform::CreateGUID());
    std::vector<std::pair<std::string, Variant>> row = {
        {"RwID", rwID},
        {"PrntCode", "|" + std::to_string(rwID) + "|"},
        {"OrgID", context.GetOrgRwID()},
        {"DPRCTWayID", 195},
        {"QTY", 1.0},
        {"ObjID", rwID},
        {"Level", -1},
        {"ModelID", 176},
        {"UseState", 185},
        {"AssertAttrID", 183},
        {"PipeNo", sequence},
        {"InitFlag", 1},
        {"G_id", guid},
        {"BillGUID", guid},
        {"CatalogID", RwIDByCode("JC_AssetCatalog", catalog)},
        {"BillTag", LegacyCardType(kind, catalog)},
        {"BillDate", Variant::FromDateTime(date)},
        {"StartDate", Variant::FromDateTime(date)},
        {"AddDate", Variant::FromDateTime(date)},
        {"Period", platform::MonthOf(date)},
        {"ZTYear", year},
        {"Price", Number(rs, "单价", 0)},
        {"OrgnValue", Number(rs, "单价", 0)},
    };
    const auto add = [&](const char* column, Variant value) { row.emplace_back(column, std::move(value)); };
    const char* codeField = house ? "房屋编号" : vehicle ? "汽车编号" : equipment ? "仪器编号" : "土地编号";
    add("YuanZiChanDaiMa", Text(rs, codeField));
    if (!vehicle) add("StdName", Text(rs, house ? "房屋名称" : equipment ? "仪器名称" : "土地名称"));
    const char* sourceField = house ? "房屋来源" : vehicle ? "汽车来源" : equipment ? "设备来源" : "土地来源";
    add("SrcID", LegacySource(int(Number(rs, sourceField, 0))));
    if (vehicle || equipment) {
        const std::string dept = Text(rs, "领用单位号");
        add("Spec", Text(rs, "型号"));
        add("BMID", RwIDByCode("JC_BM", dept));
        // May insert a person into JC_ZY, so importing cards can also extend the base data.
        add("ZhiYuanID", PersonRwID(dept, Text(rs, "领用人")));
        add("CFDD", Text(rs, "存放地点"));
        add("GBID", RwIDByCode("JC_GBM1048584", Text(rs, "国别码")));
        add("Manufactory", Text(rs, "厂家"));
        add("ChuChangRiQi", Variant::FromDateTime(date));
    }
    if (house || land) {
        const std::string place = Text(rs, house ? "地址" : "土地座落");
        add("PlaceID", RwIDByCode("JC_AssetPlace", place));
        add("ZuoLuoWeiZhi", place);
    }
    if (land) {
        add("BMID", RwIDByCode("JC_BM", Text(rs, "土地使用者")));
        add("TuDiMianJi", Number(rs, "使用总面积", 0));
        add("TuDiZhengHao", Text(rs, "土地证号"));
        add("DiHao", Text(rs, "地号"));
    }
    if (vehicle) {
        add("ChePaiHao", Text(rs, "车牌号"));
        add("FaDongJiHao", Text(rs, "发动机号"));
        add("PQL", Text(rs, "排气量"));
    }
    if (equipment) {
        add("ChuChangJiQiHao", Text(rs, "出厂号"));
        add("PinPai", Text(rs, "品牌"));
    }
    if (house) {
        // The stored structure is one above the source code: 3 becomes 4, and a missing field,
        // read as 1, becomes 2.
        add("JianZhuJieGouId", int(Number(rs, "建筑结构", 1)) + 1);
        add("JianXZhuMianJi", Number(rs, "建筑面积", 0));
        add("ShiYongMianJi", Number(rs, "使用面积", 0));
        add("DiXiaMianJi", Number(rs, "房基占地面", 0));
        add("FangWuChanQuanZhengHao", Text(rs, "产权证号"));
        add("ChanQuanBm", int(Number(rs, "产别", 1)));
    }
    if (!land) {
        add("UsedWay", LegacyUsedWay(int(Number(rs, "使用方向", 1))));
        add("JingFeiLaiYuanID", LegacyFundSource(int(Number(rs, "经费科目", 1))));
    }
    // Has to come before the insert, because the number is the count of cards already stored plus
    // one; each inserted card moves it on for the next card of that year.
    add("BillCode", GetCardCode(year));
    InsertRow("GD_AssetCard_H", row);
}

}  // namespace assets_client
