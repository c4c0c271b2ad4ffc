// The data-transfer engine: the sheet source, schemes, the text-file
// target and the transfer frame.
#include "platform/transfer/transengine.h"

#include <istream>
#include <iterator>
#include <mutex>
#include <ostream>
#include <sstream>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/sheet.h"

namespace platform::sharedclient {

// ---- the sheet source ---------------------------------------------------------------

class TSheetSourceEngine::Reader final : public TCollectObject {
public:
    // Stands for one column and keeps no value: each typed getter except GetDateTime goes back to
    // GetString, which reads the engine's current row at that moment. A pointer to a reader
    // therefore stays usable while the port moves from record to record.
    Reader(const TSheetSourceEngine& engine, int col, std::string name) : engine_(engine), col_(col), name_(std::move(name)) {}
    std::string GetFieldName() const override { return name_; }
    void SetFieldName(const std::string& name) override { name_ = name; }
    int32_t GetDataType() const override { return tdtText; }
    int32_t GetIndex() const override { return col_; }
    bool IsEmpty() const override { return GetString().empty(); }
    bool GetBoolean() const override { return SameText(Trim(GetString()), "true") || Trim(GetString()) == "1"; }
    // The narrower integer getters cut the 64-bit value without a range check: 300 read as a byte
    // gives 44.
    uint8_t GetByte() const override { return static_cast<uint8_t>(GetInt64()); }
    uint16_t GetWord() const override { return static_cast<uint16_t>(GetInt64()); }
    uint32_t GetLongWord() const override { return static_cast<uint32_t>(GetInt64()); }
    int8_t GetShortInt() const override { return static_cast<int8_t>(GetInt64()); }
    int16_t GetSmallInt() const override { return static_cast<int16_t>(GetInt64()); }
    int32_t GetLongInt() const override { return static_cast<int32_t>(GetInt64()); }
    // Goes through GetDouble, so decimals are accepted and cut towards zero: "12.7" gives 12.
    int64_t GetInt64() const override { return static_cast<int64_t>(GetDouble()); }
    float GetSingle() const override { return static_cast<float>(GetDouble()); }
    // Text that is not a number counts as 0 and raises no error.
    double GetDouble() const override { return StrToFloatDef(Trim(GetString()), 0); }
    long double GetExtended() const override { return GetDouble(); }
    TGUID GetGUID() const override {
        TGUID g;
        return TryStringToGUID(Trim(GetString()), g) ? g : TGUID{};
    }
    double GetDateTime() const override { return 0; }
    std::string GetString() const override { return engine_.sheet_.CellText(col_, engine_.row_); }
    std::string GetWideString() const override { return GetString(); }
    // Appends to out, keeping what is already there, and returns the number of bytes added.
    int64_t GetBinary(std::string& out) const override {
        const std::string s = GetString();
        out += s;
        return static_cast<int64_t>(s.size());
    }

private:
    const TSheetSourceEngine& engine_;
    int col_;
    std::string name_;
};

TSheetSourceEngine::TSheetSourceEngine(const TSheetData& sheet) : sheet_(sheet) {
    // Readers are made in column order, so an index given to Fields is also the sheet column. Each
    // holds a reference to this engine and must not be used after it is gone.
    for (int c = 0; c < static_cast<int>(sheet.Captions.size()); ++c)
        readers_.push_back(std::make_unique<Reader>(*this, c, sheet.Captions[static_cast<size_t>(c)]));
}

TSheetSourceEngine::~TSheetSourceEngine() = default;

int TSheetSourceEngine::FieldCount() const { return static_cast<int>(readers_.size()); }

// Captions must match exactly, including case, and the leftmost of equal ones is returned. An
// unknown name gives nullptr, unlike Fields, which throws for a bad index.
ITransValue* TSheetSourceEngine::FindField(const std::string& name) {
    for (auto& r : readers_)
        if (r->GetFieldName() == name) return r.get();
    return nullptr;
}

ITransValue* TSheetSourceEngine::Fields(int index) {
    if (index < 0 || index >= FieldCount())
        throw EQELException(fmt::format("字段序号{}超出范围（共{}个字段）。", index, FieldCount()));
    return readers_[static_cast<size_t>(index)].get();
}

int TSheetSourceEngine::DataCount() const { return sheet_.RowCount(); }
// Also true at once for a sheet without rows, so a loop that tests it first handles no record.
bool TSheetSourceEngine::IsEof() const { return row_ >= sheet_.RowCount(); }

// ---- schemes -------------------------------------------------------------------------

namespace {

[[noreturn]] void badScheme(int line, const std::string& why) {
    throw EQELException(fmt::format("传输方案第{}行有误：{}", line, why));
}

// Allows 0 to 4096; 0 means that fitted neither pads the field nor limits its length.
int parseWidth(const std::string& text, int line) {
    int w = 0;
    if (!TryStrToInt(Trim(text), w) || w < 0 || w > 4096) badScheme(line, fmt::format("宽度“{}”无效", text));
    return w;
}

}  // namespace

// Reads one "key=value" per line, keys in any case and any order. A repeated setting replaces the
// earlier one, while Field lines add up, and their order is the order of the columns in the file.
// The first bad line ends the parse with an exception that gives its number, counted from 1.
TTransScheme TTransScheme::Parse(std::string_view text) {
    TTransScheme s;
    // Cleared so that a missing Engine line is noticed below; the other settings keep their
    // defaults when absent.
    s.Engine.clear();
    int lineNo = 0;
    std::istringstream in{std::string(text)};
    for (std::string raw; std::getline(in, raw);) {
        ++lineNo;
        // getline splits at LF, which leaves the CR of the CR LF endings that ToText writes.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (Trim(raw).empty()) continue;
        // Splits at the first "=", so a value may contain more of them. Only the key is trimmed
        // here, because spaces can matter in a delimiter or a caption.
        const auto eq = raw.find('=');
        if (eq == std::string::npos) badScheme(lineNo, "缺少“=”");
        const std::string key = Trim(raw.substr(0, eq));
        const std::string value = raw.substr(eq + 1);
        if (SameText(key, "Engine")) {
            s.Engine = Trim(value);
        } else if (SameText(key, "Delimiter")) {
            // Not trimmed, so a single space is a valid delimiter. An empty one selects the
            // fixed-width layout in fitted.
            s.Delimiter = SameText(value, "TAB") ? "\t" : value;
            // A quote or line break in the delimiter would let a value's own quotes end the field.
            if (s.Delimiter.find_first_of("\"\r\n") != std::string::npos) badScheme(lineNo, "分隔符不能含有引号或换行符");
        } else if (SameText(key, "CaptionLine")) {
            const std::string v = Trim(value);
            if (v != "0" && v != "1") badScheme(lineNo, "CaptionLine 应为 0 或 1");
            s.CaptionLine = v == "1";
        } else if (SameText(key, "Encoding")) {
            s.Encoding = Trim(value);
            if (!SameText(s.Encoding, "GBK") && !SameText(s.Encoding, "UTF-8"))
                badScheme(lineNo, fmt::format("不支持的编码“{}”", s.Encoding));
        } else if (SameText(key, "Field")) {
            const auto parts = SplitString(value, '|');
            if (parts.size() != 5) badScheme(lineNo, "字段应为“源字段|标题|宽度|对齐|填充”");
            TTransSchemeField f;
            f.Source = parts[0];
            f.Caption = parts[1];
            f.Width = parseWidth(parts[2], lineNo);
            const std::string align = UpperCase(Trim(parts[3]));
            if (align != "L" && align != "R") badScheme(lineNo, "对齐应为 L 或 R");
            f.Align = align[0];
            // One printable ASCII character: a line break or a byte of a wider character would break the line.
            if (parts[4].size() > 1 || (parts[4].size() == 1 && (uint8_t(parts[4][0]) < 0x20 || uint8_t(parts[4][0]) > 0x7e)))
                badScheme(lineNo, "填充应为一个字符");
            // An empty last part stands for a space, which is also how ToText writes it.
            f.Pad = parts[4].empty() ? ' ' : parts[4][0];
            if (f.Source.empty()) badScheme(lineNo, "缺少源字段");
            s.Fields.push_back(std::move(f));
        } else {
            badScheme(lineNo, fmt::format("未知的设置“{}”", key));
        }
    }
    // These two checks need the whole text, so the number reported is that of the last line.
    if (s.Engine.empty()) badScheme(lineNo, "缺少 Engine");
    if (s.Fields.empty()) badScheme(lineNo, "没有字段");
    return s;
}

// Writes the form that Parse reads. A tab goes out as TAB and a space used for padding as an empty
// part, and Parse turns both back.
std::string TTransScheme::ToText() const {
    std::string out = fmt::format("Engine={}\r\nDelimiter={}\r\nCaptionLine={}\r\nEncoding={}\r\n", Engine,
                                  Delimiter == "\t" ? "TAB" : Delimiter, CaptionLine ? 1 : 0, Encoding);
    for (const auto& f : Fields)
        out += fmt::format("Field={}|{}|{}|{}|{}\r\n", f.Source, f.Caption, f.Width, f.Align,
                           f.Pad == ' ' ? std::string() : std::string(1, f.Pad));
    return out;
}

// ---- the text-file target -------------------------------------------------------------

namespace {

// The catalogue holds this type so that a scheme can find it by name. It is a target only and has
// no port to read from; the static Write does the work.
class TTextFileEngine final : public TReadyTransEngine {
public:
    std::string Name() const override { return "TextFile"; }
    int32_t EngineType() const override { return tetTarget; }
    ITransPort* GetTransPort() override { return nullptr; }

    static int Write(ITransPort& port, const TTransScheme& scheme, const std::string& path);
};

// Only GBK is converted; the other encoding that Parse accepts, UTF-8, is the form the text
// already has.
std::string encode(const TTransScheme& s, const std::string& text) {
    if (!SameText(s.Encoding, "GBK")) return text;
    try {
        return toGbk(text);
    } catch (const EConvertError&) {
        throw EQELException(fmt::format("“{}”含有中文代码页中没有的字符，无法写入文件。", text));
    }
}

// Gives one field as the bytes that go into the file. With a delimiter the value is quoted where
// needed, and width, alignment and padding are not applied; without one the value is padded to its
// width. The record number serves only the error messages, and captions pass through here as
// record 0.
std::string fitted(const TTransScheme& s, const TTransSchemeField& f, const std::string& text, int record) {
    std::string bytes = encode(s, text);
    if (!s.Delimiter.empty()) {
        // Looked for in the file's code page (a GBK value holds the GBK delimiter),
        // also where the value's ends and the delimiters around it overlap.
        const std::string delimiter = encode(s, s.Delimiter);
        const std::string between = delimiter + bytes + delimiter;
        // The search starts at 1 to pass over the leading delimiter and should first hit the
        // trailing one. With delimiter "||" and value "a|" the joined text is "||a|||": the
        // trailing delimiter starts at 4 but the search stops at 3, so the value is quoted.
        // Searching the encoded bytes for quotes and line breaks works because the second byte of
        // a GBK character is never below 0x40.
        if (between.find(delimiter, 1) != delimiter.size() + bytes.size() ||
            bytes.find_first_of("\"\r\n") != std::string::npos)
            bytes = "\"" + StringReplace(bytes, "\"", "\"\"", rfReplaceAll) + "\"";
        return bytes;
    }
    // A fixed-width line has no quotes: a line break would start another record.
    if (bytes.find_first_of("\r\n") != std::string::npos)
        throw EQELException(fmt::format("第{}条记录的字段“{}”的内容“{}”含有换行符，无法写入定长格式的文件。", record,
                                        f.Source, text));
    if (f.Width == 0) return bytes;
    // The width counts bytes in the file's encoding, not characters: 中文 takes 4 in GBK and 6 in
    // UTF-8.
    const auto width = static_cast<std::size_t>(f.Width);
    // A value that is too long stops the transfer; cutting it could lose data or split a
    // character.
    if (bytes.size() > width)
        throw EQELException(fmt::format("第{}条记录的字段“{}”的内容“{}”超过宽度{}。", record, f.Source, text, f.Width));
    const std::string pad(width - bytes.size(), f.Pad);
    // With width 5 and pad 0, the value 42 becomes 00042 for R and 42000 for L.
    return f.Align == 'R' ? pad + bytes : bytes + pad;
}

// Writes the captions, if wanted, and each record of the port, and returns the number of records
// without the caption line. All lines are collected in memory first, so an error in any value
// leaves an existing file untouched.
int TTextFileEngine::Write(ITransPort& port, const TTransScheme& scheme, const std::string& path) {
    std::vector<ITransValue*> fields;
    // The fields are looked up once, before any record is read, so a missing one is reported at
    // the start.
    for (const auto& f : scheme.Fields) {
        ITransValue* v = port.FindField(f.Source);
        if (!v) throw EQELException(fmt::format("数据源中没有字段“{}”。", f.Source));
        fields.push_back(v);
    }
    std::string out;
    // textOf supplies the text for a field index, which lets captions and records share the same
    // layout code.
    auto line = [&](auto textOf, int record) {
        for (std::size_t i = 0; i < scheme.Fields.size(); ++i) {
            if (i > 0 && !scheme.Delimiter.empty()) out += encode(scheme, scheme.Delimiter);
            out += fitted(scheme, scheme.Fields[i], textOf(i), record);
        }
        out += "\r\n";
    };
    if (scheme.CaptionLine) line([&](std::size_t i) { return scheme.Fields[i].Caption; }, 0);
    int records = 0;
    // The pointers in fields stay the same; moving the port changes what they return.
    for (port.MoveFirst(); !port.IsEof(); port.MoveNext()) {
        ++records;
        line([&](std::size_t i) { return fields[i]->GetString(); }, records);
    }
    WriteFileReplacing(path, out);
    return records;
}

// Owns the engines until the program ends. Entries are added but never removed, so a pointer from
// FindTransEngine stays valid after the lock is released.
struct Catalogue {
    std::mutex Lock;
    std::vector<std::unique_ptr<ITransEngine>> Engines;
};

Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

}  // namespace

// Ignores case. Before LoadEngineFromDir has run the catalogue is empty and the result is nullptr.
ITransEngine* FindTransEngine(std::string_view name) {
    auto& c = catalogue();
    std::lock_guard g(c.Lock);
    for (auto& e : c.Engines)
        if (SameText(e->Name(), name)) return e.get();
    return nullptr;
}

// Must run before a transfer. The first call adds the TextFile engine, later calls find it there,
// and each returns 1.
int LoadEngineFromDir(const std::string&) {
    auto& c = catalogue();
    std::lock_guard g(c.Lock);
    bool has = false;
    for (auto& e : c.Engines) has = has || e->Name() == "TextFile";
    if (!has) c.Engines.push_back(std::make_unique<TTextFileEngine>());
    return static_cast<int>(c.Engines.size());
}

// ---- the transfer frame --------------------------------------------------------------

TTransFrame::TTransFrame() { scheme_.Engine = "TextFile"; }

TTransFrame::~TTransFrame() {
    // An engine that is not owned belongs to the caller and must live as long as the frame uses
    // it.
    if (owned_) delete import_;
}

void TTransFrame::SetImportEngine(ITransEngine* engine, bool owned) {
    // Setting the same engine again only changes who owns it; deleting it here would leave import_
    // pointing at freed memory.
    if (owned_ && import_ != engine) delete import_;
    import_ = engine;
    owned_ = owned;
}

void TTransFrame::LoadConfFromStream(std::istream& in) {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Parse throws before the assignment, so a faulty configuration leaves the current scheme in
    // place.
    scheme_ = TTransScheme::Parse(text);
}

void TTransFrame::SaveConfToStream(std::ostream& out, bool) const { out << scheme_.ToText(); }

// Entries have the form "name=value" and split at the first "=", so a path may contain one. Names
// match exactly and the first match wins; a missing name and an empty value both give "".
std::string TTransFrame::ParamValue(std::string_view name) const {
    for (const auto& p : params_) {
        const auto eq = p.find('=');
        if (eq != std::string::npos && p.compare(0, eq, name) == 0) return p.substr(eq + 1);
    }
    return "";
}

// Needs a source engine, a loaded target and a file name, and checks all three before the source
// is initialised, so a wrong setup does not start the source. Returns the number of records
// written.
int TTransFrame::Transport() {
    if (!import_) throw EQELException("传输没有数据源。");
    // Looked up to make sure the scheme names a loaded engine; Write below does the output.
    ITransEngine* target = FindTransEngine(scheme_.Engine);
    if (!target) throw EQELException(fmt::format("传输引擎“{}”未加载。", scheme_.Engine));
    const std::string path = ParamValue("文件名");
    if (Trim(path).empty()) throw EQELException("传输参数中没有文件名。");
    // A source that the caller has already initialised is used as it stands.
    if (!import_->Initialized() && !import_->Initialize()) throw EQELException("数据源无法初始化。");
    ITransPort* port = import_->GetTransPort();
    if (!port) throw EQELException("数据源没有数据端口。");
    const int records = TTextFileEngine::Write(*port, scheme_, path);
    import_->Finalize();
    return records;
}

// Lets the user edit the scheme as text, in the form ToText writes. True means that a new scheme
// was set; after a cancel or a text that Parse rejects, the frame keeps the one it had.
bool TransFrameSetup(TTransFrame& frame) {
    TForm form(nullptr, "TransFrameSetup", "传输方案设置");
    form.BorderStyle = TForm::bsDialog;
    auto& memo = form.Create<TMemo>("MemoScheme");
    memo.SetText(frame.Scheme().ToText());
    auto& ok = form.Create<TButton>("BtnOK", "确定");
    ok.ModalResult = 1;
    ok.Default = true;
    auto& cancel = form.Create<TButton>("BtnCancel", "取消");
    cancel.ModalResult = 2;
    cancel.Cancel = true;
    // Only the OK button gives 1, so every other way of closing the form changes nothing.
    if (form.ShowModal() != 1) return false;
    try {
        // The text is parsed completely before SetScheme is called, so the frame never gets part
        // of a scheme.
        frame.SetScheme(TTransScheme::Parse(memo.Text()));
    } catch (const EQELException& e) {
        K8MsgHint(e.what());
        return false;
    }
    return true;
}

}  // namespace platform::sharedclient
