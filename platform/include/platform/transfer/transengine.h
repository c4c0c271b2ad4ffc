// The data-transfer engine: source engines hand records through a data
// port, a transfer frame writes them with a target engine as a scheme
// (configuration) describes.
//
// Catalogue values: engine type 1 is a source engine (it offers records),
// 2 a target engine (it writes them); data type 65 is text.
//
// The one target engine is "TextFile": a text file, delimited or of fixed
// widths, with an optional caption line, in the Chinese code page (GBK) or
// UTF-8, lines ended by CR LF. Its scheme is key=value text:
//
//     Engine=TextFile
//     Delimiter=,            (TAB for a tab; empty: fixed widths)
//     CaptionLine=1          (1: the first line holds the captions)
//     Encoding=GBK           (GBK or UTF-8)
//     Field=姓名|户名|10|L|   (source field|caption|width|L or R|padding character)
//     Field=实发合计|金额|12|R|0
//
// Fields are written in the order of their lines. A width of 0 writes the
// text as it is; otherwise the text is padded to the width, counted in
// bytes of the file's encoding, and a longer text is an error (a bank file
// must not lose digits). Delimited fields holding the delimiter, a quote or
// a line break are quoted.
//
//     LoadEngineFromDir(programFolder);
//     TTransFrame frame;
//     frame.SetImportEngine(&source, false);
//     frame.LoadConfFromStream(schemeStream);
//     frame.AddParam("文件名=" + path);
//     frame.Transport();                        // raises EQELException on any fault
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/guid.h"

namespace platform {
class TSheetData;
}

namespace platform::sharedclient {

inline constexpr int32_t tetSource = 1;
inline constexpr int32_t tetTarget = 2;
inline constexpr int32_t tdtText = 65;

// A field of a data port, and its value at the port's current record.
class ITransField {
public:
    virtual ~ITransField() = default;
    virtual std::string GetFieldName() const = 0;
    virtual void SetFieldName(const std::string& name) = 0;
    virtual int32_t GetDataType() const = 0;
    virtual int32_t GetIndex() const = 0;
};

class ITransValue : public ITransField {
public:
    virtual bool IsEmpty() const = 0;
    virtual bool GetBoolean() const = 0;
    virtual uint8_t GetByte() const = 0;
    virtual uint16_t GetWord() const = 0;
    virtual uint32_t GetLongWord() const = 0;
    virtual int8_t GetShortInt() const = 0;
    virtual int16_t GetSmallInt() const = 0;
    virtual int32_t GetLongInt() const = 0;
    virtual int64_t GetInt64() const = 0;
    virtual float GetSingle() const = 0;
    virtual double GetDouble() const = 0;
    virtual long double GetExtended() const = 0;
    virtual TGUID GetGUID() const = 0;
    virtual double GetDateTime() const = 0;
    virtual std::string GetString() const = 0;
    virtual std::string GetWideString() const = 0;
    // Appends the value's bytes to out; answers their count.
    virtual int64_t GetBinary(std::string& out) const = 0;
};

// The base of field readers (an item of the engine's collections).
class TCollectObject : public ITransValue {};

class ITransPort {
public:
    virtual ~ITransPort() = default;
    virtual int FieldCount() const = 0;
    // nullptr when no field has the name.
    virtual ITransValue* FindField(const std::string& name) = 0;
    virtual ITransValue* Fields(int index) = 0;  // 0-based
    virtual int DataCount() const = 0;
    virtual void MoveFirst() = 0;
    virtual void MoveNext() = 0;
    virtual bool IsEof() const = 0;
};

class ITransEngine {
public:
    virtual ~ITransEngine() = default;
    virtual std::string Name() const = 0;
    virtual int32_t EngineType() const = 0;
    virtual ITransPort* GetTransPort() = 0;
    virtual void SetTransLogs(std::vector<std::string>* logs) = 0;
    virtual bool Initialize() = 0;
    virtual bool Initialized() const = 0;
    virtual void Finalize() = 0;
    // The engine's own configuration wizard; nullptr when it has none.
    virtual void* GetConfigWise() = 0;
    virtual std::string GetOptions() const = 0;
    virtual void SetOptions(const std::string& options) = 0;
    virtual bool Established() const = 0;
};

// An engine that needs no set-up, options, wizard or log: always ready.
class TReadyTransEngine : public ITransEngine {
public:
    void SetTransLogs(std::vector<std::string>*) override {}
    bool Initialize() override { return true; }
    bool Initialized() const override { return true; }
    void Finalize() override {}
    void* GetConfigWise() override { return nullptr; }
    std::string GetOptions() const override { return ""; }
    void SetOptions(const std::string&) override {}
    bool Established() const override { return true; }
};

// A source engine over a sheet whose captions name the fields: every field
// is text (data type 65), read as the sheet shows it. Two columns of one
// caption: FindField answers the left one.
class TSheetSourceEngine final : public TReadyTransEngine, private ITransPort {
public:
    explicit TSheetSourceEngine(const TSheetData& sheet);
    ~TSheetSourceEngine() override;

    std::string Name() const override { return "SheetSource"; }
    int32_t EngineType() const override { return tetSource; }
    ITransPort* GetTransPort() override { return this; }

private:
    int FieldCount() const override;
    ITransValue* FindField(const std::string& name) override;
    ITransValue* Fields(int index) override;
    int DataCount() const override;
    void MoveFirst() override { row_ = 0; }
    void MoveNext() override { ++row_; }
    bool IsEof() const override;

    class Reader;
    const TSheetData& sheet_;
    std::vector<std::unique_ptr<Reader>> readers_;
    int row_ = 0;
};

// ---- schemes -------------------------------------------------------------------------

struct TTransSchemeField {
    std::string Source;   // field name of the source port
    std::string Caption;  // caption line text
    int Width = 0;        // 0: as it is
    char Align = 'L';     // 'L' or 'R'
    char Pad = ' ';
};

struct TTransScheme {
    std::string Engine = "TextFile";
    std::string Delimiter;  // empty: fixed widths
    bool CaptionLine = false;
    std::string Encoding = "GBK";
    std::vector<TTransSchemeField> Fields;

    // Reads the key=value text; raises EQELException naming the line.
    static TTransScheme Parse(std::string_view text);
    // The canonical text (Parse(ToText()) gives the same scheme).
    std::string ToText() const;
};

// The engines LoadEngineFromDir made available, by name.
ITransEngine* FindTransEngine(std::string_view name);
// Makes the engines available: the built-in target engines (the folder is
// where engines of other makers would lie; none are loaded from it).
// Answers the number of engines available.
int LoadEngineFromDir(const std::string& folder);

class TTransFrame {
public:
    TTransFrame();
    ~TTransFrame();
    TTransFrame(const TTransFrame&) = delete;
    TTransFrame& operator=(const TTransFrame&) = delete;

    // owned: the frame frees the engine.
    void SetImportEngine(ITransEngine* engine, bool owned);
    ITransEngine* ImportEngine() const { return import_; }

    // Reads a scheme (raises EQELException on bad text, leaving the
    // configuration as it was); writes the configuration as it was loaded
    // or set up.
    void LoadConfFromStream(std::istream& in);
    void SaveConfToStream(std::ostream& out, bool withEngines) const;
    const TTransScheme& Scheme() const { return scheme_; }
    void SetScheme(TTransScheme scheme) { scheme_ = std::move(scheme); }

    // Parameter lines "name=value" ("文件名=<path>").
    void AddParam(const std::string& line) { params_.push_back(line); }
    std::vector<std::string>& Params() { return params_; }
    std::string ParamValue(std::string_view name) const;

    // Writes the source's records through the scheme's engine; raises
    // EQELException (naming the fault) and leaves no file on failure.
    // Answers the number of records written.
    int Transport();

private:
    ITransEngine* import_ = nullptr;
    bool owned_ = false;
    TTransScheme scheme_;
    std::vector<std::string> params_;
};

// The setup window "传输方案设置": the scheme text in the memo "MemoScheme",
// "确定" and "取消". On OK the text becomes the frame's scheme; a text that
// does not read is shown and the frame keeps its scheme. Answers whether a
// new scheme was taken.
bool TransFrameSetup(TTransFrame& frame);

}  // namespace platform::sharedclient
