// The data-synchronisation importer (see K8_Util_SynchronousData.h).
#include <algorithm>
#include <fstream>

#include "platform/data/platformtables.h"
#include "K8_Util_SynchronousData.h"
#include "K8_job_JZZF.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/clientsession.h"
#include "platform/screens/controls.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
namespace fs = std::filesystem;

namespace {
constexpr int kLevelColumn = 9;

// Shows a text and leaves by EAbort, which tells the callers that the person has already been
// informed. The flag chooses between an error box and a plain hint.
[[noreturn]] void ShowAndAbort(const std::string& text, bool error = false) {
    if (error)
        K8MessageBox(text, "错误", mtError, mbOK, mrOk);
    else
        K8MsgHint(text);
    throw EAbort();
}

// A text file's lines (CR LF or LF), as UTF-8 (GBK files converted); false
// when the file cannot be read.
bool ReadLines(const fs::path& file, std::vector<std::string>& lines) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    lines.clear();
    for (size_t p = 0; p < bytes.size();) {
        // The last line needs no LF, and empty lines are kept, so an index into the list plus one
        // is the line's number in the file.
        size_t e = bytes.find('\n', p);
        if (e == std::string::npos) e = bytes.size();
        std::string line = bytes.substr(p, e - p);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            lines.push_back(fromGbk(line));
        } catch (const EConvertError&) {
            // Lines converted before the bad one stay in the list, so its content means nothing
            // after false.
            return false;
        }
        p = e + 1;
    }
    return true;
}

bool SameText(const std::string& a, const std::string& b) { return UpperCase(a) == UpperCase(b); }

std::string Joined(const std::vector<std::string>& list, const char* sep) {
    std::string s;
    for (const auto& x : list) s += (s.empty() ? "" : sep) + x;
    return s;
}
}  // namespace

TSynchronousData::TSynchronousData(TK8UIContext& context)
    : context_(context), folder_(JZZFCfgFolder(context.Settings())) {
    // Needs folder_, which the initialisers have set by now. If a map is refused, the exception
    // leaves the constructor and no object comes into being.
    GetFieldMap();
}

TSynchronousData::~TSynchronousData() = default;

// The text "a$b$c" gives a and b, "a$$" gives a and an empty token, and a text without the
// separator gives an empty list.
void TSynchronousData::DecomposeStr(const std::string& text, char sep, std::vector<std::string>& list) {
    list.clear();
    std::string token;
    for (char c : text) {
        if (c == sep) {
            list.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
}

void TSynchronousData::GetFieldMap() {
    const fs::path map = folder_ / "Map.txt";
    std::error_code ec;
    if (!fs::is_regular_file(map, ec)) ShowAndAbort("映射关系文件不存在！", true);
    std::vector<std::string> lines;
    if (!ReadLines(map, lines)) ShowAndAbort("载入映射关系文件错误！", true);
    // An earlier map is given up only once Map.txt has been read. The tables are listed first, and
    // the second loop then loads the field file of each.
    tables_.clear();
    std::vector<std::string> tokens;
    for (const auto& line : lines) {
        DecomposeStr(line, '$', tokens);
        // A line without any "$" has no token, so blank lines and loose remarks are passed over.
        if (tokens.empty()) continue;
        TTBInfo info;
        info.TableName = Trim(tokens[0]);
        if (tokens.size() > 1) info.OtTableName = Trim(tokens[1]);
        tables_.push_back(std::move(info));
    }
    for (auto& t : tables_) {
        const fs::path file = folder_ / (t.TableName + ".txt");
        if (!fs::is_regular_file(file, ec)) ShowAndAbort(t.TableName + "表字段信息不存在！", true);
        std::vector<std::string> fieldLines;
        if (!ReadLines(file, fieldLines)) ShowAndAbort("载入" + t.TableName + "表字段信息出错！", true);
        for (const auto& line : fieldLines) {
            DecomposeStr(line, '$', tokens);
            if (tokens.empty()) continue;
            t.Fields.push_back(Trim(tokens[0]));
            // A missing other name is entered as an empty text to keep both lists the same length;
            // CheckFileIsRight reads OtFields by an index that runs over Fields.
            t.OtFields.push_back(tokens.size() > 1 ? Trim(tokens[1]) : std::string());
        }
        if (!t.Fields.empty()) t.KeyField = t.Fields.front();
    }
}

// The first table with a matching name wins, and an entry without another system's name is never
// matched. When nothing matches, only the table name and count are reset while both lists keep
// their former content, so callers must test tableName.
void TSynchronousData::GetYVTableName(const std::string& otTableName, std::string& tableName, int& fieldCount,
                                      std::vector<std::string>& fields, std::vector<std::string>& otFields) const {
    tableName.clear();
    fieldCount = 0;
    const std::string name = Trim(otTableName);
    for (const auto& t : tables_)
        if (!t.OtTableName.empty() && SameText(t.OtTableName, name)) {
            tableName = t.TableName;
            fieldCount = int(t.Fields.size());
            fields = t.Fields;
            otFields = t.OtFields;
            return;
        }
}

const TQELTableLabel* TSynchronousData::FindTBLByOtTableName(const std::string& tableName) {
    // The organisation table belongs to the platform and is fetched by its identifier, not
    // searched among the treasury service's labels.
    if (SameText(tableName, "Sys_OrgUnit")) return TableLabelOfID(platform::tbl_OrgUnit);
    for (const auto* label : TableLabelsOfService(JZZFServiceID))
        if (SameText(label->TableName(), tableName)) return label;
    return nullptr;
}

// Walks the lines with the table of the last "#" line as its state, against which the following
// "$" and "&" lines are compared. Row lines are not examined, so a value that does not convert
// first shows up in ImportLines.
void TSynchronousData::CheckFileIsRight(const std::string& dataFile, std::vector<std::string>& lines) {
    std::error_code ec;
    if (!fs::is_regular_file(dataFile, ec)) ShowAndAbort("文本文件不存在！");
    if (!ReadLines(dataFile, lines)) ShowAndAbort("载入文本文件出错！");
    std::string table, ot;
    int count = 0;
    std::vector<std::string> fields, otFields, tokens;
    for (const auto& line : lines) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) continue;
        const char kind = trimmed[0];
        const std::string rest = line.empty() ? std::string() : line.substr(1);
        if (kind == '#') {
            DecomposeStr(rest, '#', tokens);
            ot = tokens.empty() ? std::string() : tokens[0];
            GetYVTableName(ot, table, count, fields, otFields);
            if (table.empty()) ShowAndAbort(ot + "表没有找到YV中对应的表，不能完成导入，请与技术人员联系。");
        } else if (kind == '$') {
            DecomposeStr(rest, '@', tokens);
            // The start value -1 can never equal a field count, and a text that is no number is
            // refused before the comparison.
            int n = -1;
            if (tokens.empty() || !TryStrToInt(Trim(tokens[0]), n) || n != count)
                ShowAndAbort(table + "表中的字段数量不对，不能完成导入，请与技术人员联系。");
        } else if (kind == '&') {
            DecomposeStr(rest, '@', tokens);
            // The names are followed by one more token for the key: with two mapped fields,
            // "&f1@f2@key@" must give three.
            if (int(tokens.size()) != count + 1)
                ShowAndAbort("文本文件中表" + ot + "字段数量不对，不能完成导入，请与技术人员联系。");
            // The order must agree too, because ImportLines assigns the row values to the treasury
            // fields by position.
            for (int i = 0; i < count; ++i)
                if (!SameText(Trim(tokens[i]), otFields[i]))
                    ShowAndAbort(table + "表中字段和文本文件中的表的字段不对应，不能完成导入，请与技术人员联系。");
        }
    }
}

void TSynchronousData::SetValueToVisitor(const std::vector<std::string>& fields, const std::vector<std::string>& values,
                                         TK8CacheItem& row) {
    // Pairs fields and values by index and ends with the shorter list. A row of two mapped fields
    // has three tokens, and the third, the key, is therefore not stored in the row.
    for (size_t i = 0; i < fields.size() && i < values.size(); ++i) {
        TQELPrmtrObjFld f = row.FindField(fields[i]);
        if (!f.Item()) throw EConvertError("表中没有字段" + fields[i]);
        const std::string& v = values[i];
        // Builds the error without throwing it, so that the failing conversions below share one
        // text naming the field and its value.
        auto bad = [&]() -> EConvertError {
            return EConvertError("字段" + fields[i] + "的值“" + v + "”不能转换为该字段的类型");
        };
        switch (f.DataType()) {
            case dtBoolean:
                // Any text other than N or Y leaves the field as it was and raises nothing.
                if (v == "N")
                    f.SetAsBoolean(false);
                else if (v == "Y")
                    f.SetAsBoolean(true);
                break;
            case dtSmallInt:
            case dtInteger: {
                int n = 0;
                if (!TryStrToInt(Trim(v), n)) throw bad();
                f.SetAsInteger(n);
                break;
            }
            case dtLargeInt: {
                int64_t n = 0;
                if (!TryStrToInt64(Trim(v), n)) throw bad();
                f.SetAsInt64(n);
                break;
            }
            case dtDateTime: {
                TDateTime d = 0;
                if (!TryStrToDateTime(Trim(v), d)) throw bad();
                f.SetAsDateTime(d);
                break;
            }
            case dtFloat:
            case dtCurrency: {
                double d = 0;
                if (!TryStrToFloat(Trim(v), d)) throw bad();
                f.SetAsCurrency(Currency::FromDouble(d));
                break;
            }
            case dtGuidText: {
                TGUID g;
                if (!TryStringToGUID(Trim(v), g)) throw bad();
                f.SetAsGUID(g);
                break;
            }
            // Texts of the remaining types are taken over untrimmed.
            default: f.SetAsString(v); break;
        }
    }
    // Comes after the loop, so a row that has this column gets -1 whatever the file supplied for
    // it.
    if (row.IndexOfColumnID(kLevelColumn) >= 0) row.FieldByColumnID(kLevelColumn).SetAsInteger(-1);
}

void TSynchronousData::UpdateYVTable(const std::string& tableName) {
    if (SameText(tableName, "JZZF_CZDZSJ")) {
        // Fills only codes that are still null, so rows completed earlier keep theirs. The
        // subquery must find at most one subject per yskmbh, as Oracle refuses the statement
        // otherwise; with no match the code stays null.
        context_.ExecuteSQL(
            " begin  Update jzzf_czdzsj a set YSKmcode=(select StdCode from jc_yskm b where b.yskmbh=a.yskmbh) Where "
            "a.yskmcode is null; end;");
    } else if (SameText(tableName, "JZZF_QVNZJY")) {
        // Cuts YSZBBH by position: in a text of 23 characters, 5 and 6 give ZCLXDM, 7 to 13 YSKMDM
        // and 14 to 23 YSXMDM; the first four are not used.
        context_.ExecuteSQL(
            "begin Update jzzf_qvnzjy Set ZCLXDM=substr(YSZBBH,5,2),YSKMDM=substr(YSZBBH,7,7),"
            "YSXMDM=substr(YSZBBH,14,10) Where ZCLXDM is null; end;");
        // Must follow the statement above, whose two codes it looks up. It runs over all rows of
        // the table, taking the highest RwID where a code occurs more than once in the year and
        // null where it is not found.
        context_.ExecuteSQL(
            "begin Update jzzf_qvnzjy a Set YSKMID=(select max(km.RwID) from jc_yskm km where km.StdCode=a.YSKMDM "
            "and km.ZTYear=a.ND), YSXMID=(select max(xm.RwID) from jc_ysxm xm where xm.StdCode=a.YSXMDM and "
            "xm.ZTYear=a.ND); end;");
    }
}

// Runs once per import, after the last table has been sent, and only if the organisation table was
// among them. Both jobs travel in one request.
void TSynchronousData::DealOrgInfo() {
    IQELRequest request(JZZFServiceID);
    request.Add<TSynDataJob>(jm_DelBadOrg);
    request.Add<TSynDataJob>(jm_ImpOrgToOHc);
    request.Execute();
}

void TSynchronousData::RestartSys() {
    try {
        // The restart is requested before success is announced, so a refusal leads to the other
        // message below.
        RequestServiceRestart(context_.GetInstanceGUID());  // the current service instance
        K8MsgHint("数据导入成功，请重新进入系统。");
        NotifyClientNeedsRestart("数据导入成功，请重新进入系统。");
        RequestClientEnd(0);
    } catch (const EQELException&) {
        // The data are already in at this point, so an error while showing the hint is dropped and
        // does not reach the caller as a failed import.
        try {
            K8MsgHint("数据导入成功，重启服务失败！");
        } catch (const EQELException&) {
        }
    }
}

// Ends an import that broke off. The plain file has to be copied before the exception leaves,
// because unwinding GetOtherData removes the private folder it lies in.
void TSynchronousData::Fail(const std::string& detail, const fs::path& dataFile) {
    const fs::path err = folder_ / "ErrData.txt";
    std::error_code ec;
    fs::remove(err, ec);
    // The error code keeps a failed copy from hiding the import error that is about to be shown.
    fs::copy_file(dataFile, err, fs::copy_options::overwrite_existing, ec);
    std::string text = "数据导入发生错误，请查看文件：\r" + err.string();
    if (!detail.empty()) text += "\r" + detail;
    // Tables go to the service one request at a time and are not taken back here, so the person
    // has to learn which ones are already in.
    text += imported_.empty() ? "\r没有表已导入。" : "\r已导入的表：" + Joined(imported_, "、");
    ShowAndAbort(text);
}

void TSynchronousData::GetOtherData(const std::string& fileName) {
    imported_.clear();
    // Declared first so that the plain file outlives the check, the import and the copy made by
    // Fail.
    TPrivateWorkFolder work;
    const fs::path data = work.Path() / "Data.txt";
    encrypt_.decryptFile(fileName, data.string());
    std::vector<std::string> lines;
    CheckFileIsRight(data.string(), lines);
    // A pure check ends here and therefore needs no progress bar.
    if (CheckOnly) {
        K8MsgHint("数据正确！");
        return;
    }
    if (!ProgressBar) ShowAndAbort("没有为数据导入功能类指定进度条！");
    ProgressBar->Max = int(lines.size());
    ProgressBar->SetPosition(0);
    ProgressBar->SetVisible(true);
    bool org = false;
    try {
        ImportLines(lines, data);
        org = std::find_if(imported_.begin(), imported_.end(),
                           [](const std::string& t) { return SameText(t, "Sys_OrgUnit"); }) != imported_.end();
    } catch (const EAbort&) {
        ProgressBar->SetVisible(false);
        throw;
    } catch (const std::exception& e) {
        ProgressBar->SetVisible(false);
        Fail(e.what(), data);
    }
    ProgressBar->SetPosition(ProgressBar->Max);
    ProgressBar->SetVisible(false);
    // Outside the try block, so trouble while restarting is not reported as an import error with
    // an ErrData.txt.
    if (org) {
        DealOrgInfo();
        RestartSys();
    } else {
        K8MsgHint("数据导入成功！");
    }
}

// Gathers the rows of the current table in held and sends them at its "*" line. Rows still held
// when a new "#" line or the end of the lines arrives are discarded. The checks of
// CheckFileIsRight must have passed, since names and counts are not compared again.
void TSynchronousData::ImportLines(const std::vector<std::string>& lines, const fs::path& dataFile) {
    std::string table;
    int count = 0;
    int flag = 0;
    std::vector<std::string> fields, otFields, tokens;
    const TQELTableLabel* label = nullptr;
    TQELCollection held;
    std::string keys;
    int32_t nextID = 0, idsLeft = 0;
    for (size_t index = 0; index < lines.size(); ++index) {
        ProgressBar->SetPosition(int(index));
        ProcessMessages();
        const std::string& line = lines[index];
        const std::string trimmed = Trim(line);
        if (trimmed.empty()) continue;
        const char kind = trimmed[0];
        const std::string rest = line.substr(1);
        if (kind == '#') {
            DecomposeStr(rest, '#', tokens);
            GetYVTableName(tokens.empty() ? std::string() : tokens[0], table, count, fields, otFields);
            label = FindTBLByOtTableName(table);
            if (!label) Fail(table + "表在系统中不存在。", dataFile);
            held.Clear();
            keys.clear();
            // Identifiers left from the previous table must not be given to rows of this one.
            idsLeft = 0;
        } else if (kind == '$') {
            DecomposeStr(rest, '@', tokens);
            // A missing or unreadable flag counts as 0.
            flag = tokens.size() > 2 ? StrToIntDef(Trim(tokens[2]), 0) : 0;
        } else if (kind == '&') {
            if (flag != 1) return;
        } else if (kind == '*') {
            if (!label) continue;
            try {
                IQELRequest request(JZZFServiceID);
                auto& job = request.Add<TSynDataJob>(jm_SynData);
                job.Data.TableName = table;
                job.Data.ColLine = fields.empty() ? std::string() : fields.front();
                job.Data.TableID = int32_t(label->TableID());
                job.Data.DataLines = keys;
                // The rows are moved into the job and held gives them up, so they cannot be sent a
                // second time.
                for (auto& row : held.ReleaseAll()) job.Add(std::move(row));
                request.Execute();
                if (SameText(table, "Sys_OrgUnit")) {
                    // The recalculation is a request of its own, sent after the rows' request has
                    // returned, so that it finds the new organisation rows.
                    IQELRequest recalc(JZZFServiceID);
                    recalc.Add<TSynDataJob>(jm_ReCalcOrgData);
                    recalc.Execute();
                }
            } catch (const EQELException& e) {
                Fail(table + "表导入失败：" + e.what(), dataFile);
            }
            // Entered before the derived columns are filled: if UpdateYVTable fails, the error
            // message still lists the table, whose rows have been sent.
            imported_.push_back(table);
            UpdateYVTable(table);
            keys.clear();
        } else {
            if (flag != 1) return;
            if (!label) continue;
            // A row has no marker character, so the whole line is split.
            DecomposeStr(line, '@', tokens);
            auto& row = label->CreateEmptyCacheItem(held);
            try {
                SetValueToVisitor(fields, tokens, row);
            } catch (const EConvertError& e) {
                // Nothing of the table has been sent yet, as that waits for the "*" line; one bad
                // value thus keeps out all the rows gathered with it.
                Fail("第" + std::to_string(index + 1) + "行" + e.what() + "，" + table + "表没有导入。", dataFile);
            }
            // Labels of another kind offer no row numbers here, and their rows keep what the file
            // or the empty item gave them.
            if (auto* dbLabel = dynamic_cast<const TQELDBTableLabel*>(label)) {
                // Identifiers are taken for the table's rows at once.
                if (idsLeft == 0) {
                    // Counts from the current row to the next marker line, skipping blank lines
                    // just as the outer loop does; the two must agree or the block would not fit
                    // the rows. Three rows before "*" take a block of three: if it starts at 101,
                    // they get 101, 102 and 103, and idsLeft is back at 0.
                    int rows = 0;
                    for (size_t j = index; j < lines.size(); ++j) {
                        const std::string t = Trim(lines[j]);
                        if (t.empty()) continue;
                        if (t[0] == '*' || t[0] == '#' || t[0] == '$' || t[0] == '&') break;
                        ++rows;
                    }
                    nextID = dbLabel->NewRowID(context_.Database(), rows);
                    idsLeft = rows;
                }
                // Set after the file's values, so the new identifier replaces anything the file
                // put into column 1.
                row.FieldByColumnID(1).SetAsInteger(nextID++);
                --idsLeft;
            }
            // The last token is the row's key: for "5@abc@K7@" the text gains K7 and an LF. Keys
            // are added in the order of the rows and go out with them as DataLines.
            if (!tokens.empty()) keys += tokens.back() + "\n";
        }
    }
}

}  // namespace treasury_client
