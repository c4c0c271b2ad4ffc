/*
 * Stores named print schemes in a database table and lets a grid printer save and restore its
 * settings through them. The service side answers list, load and save jobs; BindPrintScheme gives
 * a printer two handlers that send such jobs. The printer packs its settings into a marked binary
 * string, passes it to the save handler under the current scheme name, and unpacks what the load
 * handler returns. The remaining methods read and rewrite the date and page-number lines among the
 * printer's text lines.
 */
#include "platform/analysis/printscheme.h"

#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"

namespace platform {

K8_REGISTER_CLASSES(TPrintInfoItem, TPrintInfoJob);

// ---- the print-information service ------------------------------------------------------------

TPrintInfoService::TPrintInfoService() : registration_(kPrintInfoServiceID, *this) {}

void TPrintInfoService::ExecuteJob(TQELJob& job, const TQELRequestInfo&) {
    if (!AnswerPrintInfoJob(job))
        throw EQELException("打印信息服务不能执行作业" + ClassIDToStr(job.DefineClassID()) + "。");
}

// Returns false only for a job of another type, which ExecuteJob turns into an exception. Errors
// in a print job itself, such as an unknown method, are thrown from here.
bool AnswerPrintInfoJob(TQELJob& job) {
    auto* info = dynamic_cast<TPrintInfoJob*>(&job);
    if (!info) return false;
    TSqlDatabase& db = CurrentUIContext().Database();
    // Runs before every job, so even a first list or load on a new database finds a table and
    // simply gets no rows.
    db.Execute("create table if not exists Sys_PrintInfo (RwID integer primary key autoincrement, KeyID integer, "
               "Name varchar(100), Data text, IsDefault integer, IsTemplate integer)");
    TPrintInfoData& d = info->Data;
    // Key and kind together separate the sets of schemes: templates and ordinary schemes of one
    // KeyID may share names and have separate defaults.
    const Variant key(d.KeyID), kind(int32_t(d.IsTemplate ? 1 : 0)), name(d.Name);
    switch (info->Method()) {
        case pimList: {
            info->Clear();
            // Ordering by RwID lists schemes in the order they were first saved; saving one again
            // updates its row and so keeps its place.
            IQELRecordSet rs = CurrentUIContext().OpenRecordSet(
                "select Name, Data, IsDefault from Sys_PrintInfo where KeyID = ? and IsTemplate = ? order by RwID",
                {key, kind});
            for (rs->First(); !rs->Eof(); rs->Next()) {
                auto& item = info->Add<TPrintInfoItem>();
                item.Data.KeyID = d.KeyID;
                item.Data.IsTemplate = d.IsTemplate;
                item.Data.Name = rs->Fields(0).AsString();
                item.Data.Data = rs->Fields(1).AsString();
                item.Data.IsDefault = rs->Fields(2).AsInteger() != 0;
            }
            break;
        }
        case pimLoad: {
            IQELRecordSet rs = CurrentUIContext().OpenRecordSet(
                "select Data, IsDefault from Sys_PrintInfo where KeyID = ? and IsTemplate = ? and Name = ?",
                {key, kind, name});
            rs->First();
            // No matching row is not an error: the job comes back with empty Data, IsDefault false
            // and no item. LoadCurrentScheme takes the empty text as nothing stored.
            d.Data = rs->Eof() ? std::string() : rs->Fields(0).AsString();
            d.IsDefault = !rs->Eof() && rs->Fields(1).AsInteger() != 0;
            // A stored record is answered as the job's one item too (callers
            // that read the first returned item find it there).
            info->Clear();
            if (!rs->Eof()) info->Add<TPrintInfoItem>().Data = d;
            break;
        }
        case pimSave: {
            TSqlDatabase::Transaction tx(db);
            // A new default first clears the flag on the other schemes of this key and kind, so
            // that two do not remain marked. The commit comes after the write, which keeps both
            // changes together.
            if (d.IsDefault)
                db.Execute("update Sys_PrintInfo set IsDefault = 0 where KeyID = ? and IsTemplate = ?", {key, kind});
            // The lookup by key, kind and name decides between insert and update, so saving under
            // an existing name replaces its data instead of adding a second row.
            Variant id = db.QueryValue("select RwID from Sys_PrintInfo where KeyID = ? and IsTemplate = ? and Name = ?",
                                       {key, kind, name});
            if (id.IsNull())
                db.Execute("insert into Sys_PrintInfo (KeyID, Name, Data, IsDefault, IsTemplate) values (?, ?, ?, ?, ?)",
                           {key, name, Variant(d.Data), Variant(int32_t(d.IsDefault)), kind});
            else
                db.Execute("update Sys_PrintInfo set Data = ?, IsDefault = ? where RwID = ?",
                           {Variant(d.Data), Variant(int32_t(d.IsDefault)), id});
            tx.Commit();
            break;
        }
        default: throw EQELException("打印信息服务没有方法" + std::to_string(info->Method()) + "。");
    }
    return true;
}

void TPrintInfoService::ExecuteSimpleCall(TQELSimpleCallContext& call) {
    throw EQELException("打印信息服务不接受调用" + call.RecordType() + "。");
}

void BindPrintScheme(TCWPrinter& printer, int32_t key) {
    // A printer without schemes gets one, selected, so that there is a name to load and save
    // under.
    if (printer.Schemes.empty()) {
        printer.Schemes = {"默认"};
        printer.SchemeIndex = 0;
    }
    // The key is captured by value because the handler runs long after this call has returned. The
    // printer is not captured; it comes in as a parameter.
    printer.OnLoadScheme = [key](TCWPrinter&, const std::string& name, std::string& data) {
        IQELRequest request(kPrintInfoServiceID, 0, 3);
        auto& job = request.Add<TPrintInfoJob>(pimLoad);
        job.Options = 0x46;
        job.Data.KeyID = key;
        job.Data.Name = name;
        request.Execute();
        // The answer is read from the same job object that carried the question, so this must
        // follow Execute.
        data = job.Data.Data;
    };
    printer.OnSaveScheme = [key](TCWPrinter& p, const std::string& name, const std::string& data) {
        IQELRequest request(kPrintInfoServiceID, 0, 3);
        auto& job = request.Add<TPrintInfoJob>(pimSave);
        job.Options = 0x4E;
        job.Data = {key, name, data, p.SchemeIndex >= 0 || p.Schemes.size() == 1, false};
        request.Execute();
    };
}

// ---- the grid report printer -------------------------------------------------------------------

namespace {
const char* const kDefaultScheme = "默认";
constexpr uint32_t kSettingsMark = 0x53503843;  // "C8PS"
}  // namespace

// An index outside the list, -1 included, gives the default name, so loading and saving always
// have a scheme name to use.
std::string TCWPrinter::CurrentSchemeName() const {
    if (SchemeIndex < 0 || SchemeIndex >= int(Schemes.size())) return kDefaultScheme;
    return Schemes[size_t(SchemeIndex)];
}

// Returns true only when settings were applied. With no handler or empty data the present settings
// stay; if the handler or the parsing throws, they are reset to the defaults and the exception
// goes no further.
bool TCWPrinter::LoadCurrentScheme() {
    if (!OnLoadScheme) return false;
    std::string data;
    try {
        OnLoadScheme(*this, CurrentSchemeName(), data);
        if (data.empty()) return false;
        LoadSettings(data);
        return true;
    } catch (const std::exception&) {
        ClearSettings();
        return false;
    }
}

void TCWPrinter::SaveCurrentScheme() {
    if (OnSaveScheme) OnSaveScheme(*this, CurrentSchemeName(), SaveSettings());
}

// The order of writes is the format that LoadSettings expects. Of PageInfo only the orientation is
// stored, and PageBreaks are not stored at all.
std::string TCWPrinter::SaveSettings() const {
    TQELBlob blob;
    TQELWriter w(blob);
    w.WriteCardinal(kSettingsMark);
    w.WriteInteger(PageInfo.Orientation());
    w.WriteInteger(FixedCols);
    w.WriteBoolean(RepeatFixedCols);
    w.WriteCardinal(Options);
    w.WriteBoolean(FillNull());
    w.WriteInteger(int32_t(PrintCols.size()));
    for (int c : PrintCols) w.WriteInteger(c);
    w.WriteInteger(int32_t(AppendStrings().size()));
    for (const TPrintTextLine& l : AppendStrings()) {
        w.WriteString(l.Text);
        w.WriteInteger(l.Placement);
        w.WriteInteger(l.FontSize);
        w.WriteInteger(l.Style);
        w.WriteString(l.FontName);
        w.WriteString(l.Name);
    }
    return blob;
}

// Everything is read into locals before the printer is changed, so data that is invalid or ends
// too early throws with the old settings still in place.
void TCWPrinter::LoadSettings(const std::string& data) {
    TQELReader r(data);
    if (r.ReadCardinal() != kSettingsMark) throw EStreamError("打印方案的数据无效。");
    const int orientation = r.ReadInteger(), fixedCols = r.ReadInteger();
    const bool repeat = r.ReadBoolean();
    const uint32_t options = r.ReadCardinal();
    const bool fillNull = r.ReadBoolean();
    const int nCols = r.ReadInteger();
    if (nCols < 0 || nCols > 16384) throw EStreamError("打印方案的数据无效。");
    std::vector<int> cols;
    for (int i = 0; i < nCols; ++i) cols.push_back(r.ReadInteger());
    const int nLines = r.ReadInteger();
    // The limit is checked before the vector is sized, so a damaged count cannot cause a huge
    // allocation.
    if (nLines < 0 || nLines > 10000) throw EStreamError("打印方案的数据无效。");
    std::vector<TPrintTextLine> lines(static_cast<size_t>(nLines));
    for (TPrintTextLine& l : lines) {
        l.Text = r.ReadString();
        l.Placement = r.ReadInteger();
        l.FontSize = r.ReadInteger();
        l.Style = r.ReadInteger();
        l.FontName = r.ReadString();
        l.Name = r.ReadString();
    }
    // Any stored value other than poLandscape becomes portrait, so an unknown number cannot reach
    // PageInfo.
    PageInfo.SetOrientation(orientation == poLandscape ? poLandscape : poPortrait);
    FixedCols = fixedCols;
    RepeatFixedCols = repeat;
    Options = options;
    SetFillNull(fillNull);
    PrintCols = std::move(cols);
    ClearAppendStrings();
    // Adding by text creates the line, and the assignment then fills in placement, font, style and
    // name as well.
    for (const TPrintTextLine& l : lines) AddAppendString(l.Text) = l;
}

// These are the values a printer falls back to after a failed load. Note that repeating fixed
// columns and filling nulls are on, not off.
void TCWPrinter::ClearSettings() {
    PageInfo.SetOrientation(poPortrait);
    FixedCols = 0;
    RepeatFixedCols = true;
    Options = 0;
    SetFillNull(true);
    PrintCols.clear();
    PageBreaks.clear();
    ClearAppendStrings();
}

// The texts are emptied first, but datePos and pagePos are written only when a line is found, so
// the caller must set them beforehand. If several lines match, the last one wins; a line with both
// marks counts as the date.
void TCWPrinter::FindConstSymbol(std::string& pageText, std::string& dateText, int& datePos, int& pagePos) const {
    pageText.clear();
    dateText.clear();
    for (const TPrintTextLine& l : AppendStrings()) {
        if (l.Text.find("#日期") != std::string::npos) {
            dateText = l.Text;
            datePos = l.Placement;
        } else if (l.Text.find("#页码") != std::string::npos) {
            pageText = l.Text;
            pagePos = l.Placement;
        }
    }
}

void TCWPrinter::ReplaceConstSymbol(const std::string& pageText, const std::string& dateText, int datePos, int pagePos) {
    // Works on a copy, because the printer's own list is cleared and rebuilt at the end.
    std::vector<TPrintTextLine> lines(AppendStrings().begin(), AppendStrings().end());
    bool dateFound = false, pageFound = false;
    for (size_t i = lines.size(); i-- > 0;) {
        if (!dateFound && lines[i].Text.find("#日期") != std::string::npos) {
            dateFound = true;
            // An empty text means that the line is to disappear. Otherwise only its text changes;
            // its font and placement stay.
            if (dateText.empty()) lines.erase(lines.begin() + long(i));
            else lines[i].Text = dateText;
        } else if (!pageFound && lines[i].Text.find("#页码") != std::string::npos) {
            pageFound = true;
            if (pageText.empty()) lines.erase(lines.begin() + long(i));
            else lines[i].Text = pageText;
        }
    }
    // No page line existed, so one is added. Only such a new line uses pagePos, and the date line
    // below treats datePos the same way.
    if (!pageFound && !pageText.empty()) {
        TPrintTextLine l;
        l.Text = pageText;
        l.Placement = pagePos;
        l.Name = "PrintPageNumber";
        lines.push_back(l);
    }
    if (!dateFound && !dateText.empty()) {
        TPrintTextLine l;
        l.Text = dateText;
        l.Placement = datePos;
        l.Name = "PrintDate";
        lines.push_back(l);
    }
    ClearAppendStrings();
    for (const TPrintTextLine& l : lines) AddAppendString(l.Text) = l;
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TPrintInfoData);

}  // namespace platform
