/*
 * Turns one chosen file into year-end balance rows and hands them to the server. The file is
 * unscrambled to text, its lines are decoded and split into Rows, and Import then asks, checks and
 * makes the final call. Steps build on what earlier ones left in TNZJYImportRoutine, so ParseLines
 * has to succeed before Import, which reads Rows and Year. The rows travel with CheckData's job,
 * while the final call is given only the year.
 */
#include "K8_Frame_NZJYImport.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "K8_Util_SynchronousData.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

namespace fs = std::filesystem;
using namespace platform;
using namespace treasury_jobs;

namespace {

constexpr const char* kBadFormat = "文件格式不正确！";

// Where char is signed, bytes from 0x80 up are negative; without the cast they would count as
// blanks and split Chinese text. NUL is left out because it ends the line.
bool Blank(char c) { return c != 0 && static_cast<unsigned char>(c) <= ' '; }

}  // namespace

// Expects decoded UTF-8. In GBK the second byte of a character can be 0x40, the same as "@", so
// splitting before decoding could cut a character in two.
std::vector<std::string> SplitNZJYLine(std::string_view line) {
    std::vector<std::string> fields;
    size_t p = 0;
    const size_t n = line.size();
    while (p < n && Blank(line[p])) ++p;
    while (p < n && line[p] != 0) {
        std::string field;
        if (line[p] == '"') {
            ++p;
            // Blanks and "@" are kept inside quotes, and "b""c" yields b"c. A quote that is not
            // closed takes the rest of the line.
            while (p < n) {
                if (line[p] == '"') {
                    if (p + 1 < n && line[p + 1] == '"') {
                        field += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += line[p++];
            }
        } else {
            // The field may be empty: a@@b gives a, an empty field and b.
            const size_t start = p;
            while (p < n && !Blank(line[p]) && line[p] != 0 && line[p] != '@') ++p;
            field.assign(line.substr(start, p - start));
        }
        fields.push_back(std::move(field));
        while (p < n && Blank(line[p])) ++p;
        if (p < n && line[p] == '@') {
            // Only an "@" that is the very last character adds the empty field: "a@" gives two
            // fields, but "a@ " with a blank after it gives one.
            if (p + 1 == n) fields.emplace_back();
            do ++p;
            while (p < n && Blank(line[p]));
        }
    }
    return fields;
}

std::string NZJYOrgCode(TK8UIContext& context, const std::string& field) {
    if (field == "140002021001") return "140002010";
    if (field == "140003021001") return "140003008";
    if (field == "140024001") return "140030005";
    // A twelve-character code is looked up by its first nine. A code shorter than three characters
    // is looked up as an empty string.
    const size_t length = Trim(field).size();
    const std::string shorter = field.substr(0, length >= 3 ? length - 3 : 0);
    auto rs = context.OpenRecordSet("select \"LEVEL\" from sys_orgunit where stdcode=? ", {Variant(shorter)});
    if (!rs->Eof() && rs->Fields(0).AsInteger() < -1) return shorter;
    return field;
}

bool TNZJYImportRoutine::decryptToTemp(const std::string& file, const std::string& folder) {
    // The error_code form gives false instead of throwing when the path cannot be examined.
    // Upper-casing lets ".da_" and ".DA_" both pass.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || UpperCase(fs::path(file).extension().string()) != ".DA_") {
        K8MsgHint(kBadFormat);
        return false;
    }
    if (!TFileEncrypt().decryptFile(file, (fs::path(folder) / "Temp.txt").string())) {
        K8MsgHint(kBadFormat);
        return false;
    }
    return true;
}

bool TNZJYImportRoutine::LoadLines(const std::string& textFile, std::vector<std::string>& lines) {
    lines.clear();
    std::ifstream in(textFile, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t p = 0; p < bytes.size();) {
        // Line ends can be searched in the raw bytes because CR and LF do not occur inside a GBK
        // character.
        size_t e = bytes.find_first_of("\r\n", p);
        if (e == std::string::npos) e = bytes.size();
        try {
            // One line that cannot be decoded drops the whole file, so a caller does not get part
            // of it.
            lines.push_back(fromGbk(std::string_view(bytes).substr(p, e - p)));
        } catch (const std::exception&) {
            lines.clear();
            return false;
        }
        // CR LF counts as one line end: "a\r\nb\r\n" gives two lines, with no empty one after the
        // last break. An empty line in the middle is kept, and TransactData then rejects it.
        if (e < bytes.size() && bytes[e] == '\r' && e + 1 < bytes.size() && bytes[e + 1] == '\n') ++e;
        p = e + 1;
    }
    return true;
}

void TNZJYImportRoutine::DeleteFiles(const std::string& folder) {
    std::error_code ec;
    fs::remove(fs::path(folder) / "Temp.txt", ec);
}

bool TNZJYImportRoutine::TransactData(int index, const std::string& line) {
    std::vector<std::string> fields = SplitNZJYLine(line);
    // The count must match exactly: a blank inside an unquoted field makes 31 fields of 30, and
    // ParseLines then refuses the file.
    if (int(fields.size()) != NZJYFileFieldCount) return false;
    fields[1] = NZJYOrgCode(context_, fields[1]);
    Rows[size_t(index)] = std::move(fields);
    return true;
}

bool TNZJYImportRoutine::ParseLines(const std::vector<std::string>& lines) {
    // Sized beforehand because TransactData stores by index and does not append.
    Rows.assign(lines.size(), {});
    Year.clear();
    FirstField.clear();
    if (lines.empty()) {
        K8MsgHint(kBadFormat);
        return false;
    }
    for (size_t i = 0; i < lines.size(); ++i)
        if (!TransactData(int(i), lines[i])) {
            Rows.clear();
            K8MsgHint(kBadFormat);
            return false;
        }
    // Set after the loop, so a rejected file leaves both values empty.
    Year = lines.front().substr(0, 4);
    FirstField = Rows.front().front();
    return true;
}

// An empty Msg passes. A Msg without IsAsk is a refusal; with IsAsk the user's answer decides. A
// failed request counts as a refusal.
bool TNZJYImportRoutine::CheckData(std::string& message) {
    message.clear();
    try {
        auto request = NewJZZFRequest();
        auto& job = request.Add<TNZJYImportJob>(jm_ZJZF_NZJYImport);
        job.Data.ND = FirstField;
        job.AssignArrx(Rows);
        request.Execute();
        message = job.Data.Msg;
        if (message.empty()) return true;
        if (!job.Data.IsAsk) {
            K8MsgHint(message);
            return false;
        }
        return K8MsgAsk(message);
    } catch (const EQELException&) {
        message = "导入失败!";
        K8MsgHint(message);
        return false;
    }
}

bool TNZJYImportRoutine::Import() {
    FinalCallMade = false;
    // Starts true, so an empty Rows is refused here too and Rows.front() is not reached later.
    // Codes are compared after NZJYOrgCode: A, A is refused, while A, A, B goes on.
    bool oneUnit = true;
    for (const auto& row : Rows) oneUnit = oneUnit && row[1] == Rows.front()[1];
    if (oneUnit) {
        K8MsgHint("请选择基层单位数据!");
        return false;
    }
    auto existing = context_.OpenRecordSet("select * from JZZF_CZNZJY where nd = ? ", {Variant(Year)});
    if (!existing->Eof() && !K8MsgAsk(Format("%s年财政结余数据已经导入,是否重新导入？", {Year}))) return false;
    std::string message;
    if (!CheckData(message)) return false;
    TNZJYJobData record;
    record.ND = Year;
    // Set before the call, so it also tells of an attempt that failed.
    FinalCallMade = true;
    try {
        SimpleCall(record, 0, 0, TGUID{}, {0, 1, 3});
    } catch (const EQELException& e) {
        // An exception is turned into Msg, so that it and an error in the reply end in the same
        // message below.
        record.Msg = e.what();
    }
    if (!record.Msg.empty()) {
        K8MsgHint("执行插入语句出错，请联系技术人员!");
        return false;
    }
    K8MsgHint("导入完成!");
    return true;
}

// ---- the screen that imports at once

TK8NZJYImport::TK8NZJYImport() {
    BuIn.OnClick = [this](TComponent&) { BuInClick(); };
}

void TK8NZJYImport::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    NZJYImport();
    // Set whatever NZJYImport returned, so mrOk does not tell the caller that data was imported.
    SetModalResult(mrOk);
}

void TK8NZJYImport::BuInClick() { NZJYImport(); }

bool TK8NZJYImport::NZJYImport() {
    TOpenDialog dialog;
    dialog.Filter = "da_文件|*.da_";
    dialog.DefaultExt = "da_";
    if (!dialog.Execute()) return false;
    TNZJYImportRoutine routine(GetK8Context());
    std::vector<std::string> lines;
    try {
        TPrivateWorkFolder work;
        const std::string folder = work.Path().string();
        if (!routine.decryptToTemp(dialog.FileName, folder)) return false;
        // LoadLines has closed its stream on return, so the plain text can be deleted before any
        // parsing starts.
        const bool read = TNZJYImportRoutine::LoadLines((work.Path() / "Temp.txt").string(), lines);
        TNZJYImportRoutine::DeleteFiles(folder);
        // A failed read continues with no lines, and ParseLines then shows the format message for
        // it.
        if (!read) lines.clear();
    } catch (const EAbort&) {
        return false;
    }
    if (!routine.ParseLines(lines)) return false;
    if (!routine.Import()) return false;
    GetK8Context().LogMsg("年终结余导入",
                          "【鸿川总局】年终结余导入【" + fs::path(dialog.FileName).filename().string() + "】成功。");
    return true;
}

K8_REGISTER_FRAMES(TK8NZJYImport);

}  // namespace treasury_client
