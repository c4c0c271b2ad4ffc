// libFuzzer target for bank export schemes and the text files they write:
// the input is a scheme and two payee names, split at NUL bytes. Any scheme
// is read or refused with EQELException; one read is written back as the
// same text. A payee name never splits a record or a field: the file holds
// one record a row (and the caption line), each of the scheme's fields,
// read byte by byte the way a bank's reader takes it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/sheet/sheet.h"
#include "platform/transfer/transengine.h"

namespace {

using namespace platform;
using namespace platform::sharedclient;

// Records at CR LF, fields at the delimiter's bytes, a quoted field read whole.
std::vector<size_t> FieldsPerRecord(const std::string& bytes, const std::string& delimiter) {
    std::vector<size_t> records;
    size_t fields = 1;
    bool quoted = false, fieldStart = true;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (quoted) {
            if (bytes[i] == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') ++i;
            else if (bytes[i] == '"') quoted = false;
            continue;
        }
        if (bytes[i] == '"' && fieldStart && !delimiter.empty()) {
            quoted = true;
            fieldStart = false;
        } else if (bytes.compare(i, 2, "\r\n") == 0) {
            records.push_back(fields);
            fields = 1;
            fieldStart = true;
            ++i;
        } else if (!delimiter.empty() && bytes.compare(i, delimiter.size(), delimiter) == 0) {
            ++fields;
            fieldStart = true;
            i += delimiter.size() - 1;
        } else {
            fieldStart = false;
        }
    }
    if (quoted || fields != 1) std::abort();  // the file ends with a whole record
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    std::string parts[3];
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t end = i < 2 ? input.find('\0', at) : std::string::npos;
        parts[i] = input.substr(std::min(at, input.size()), end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? input.size() : end + 1;
    }
    TTransScheme scheme;
    try {
        scheme = TTransScheme::Parse(parts[0]);
    } catch (const EQELException&) {
        return 0;
    }
    if (TTransScheme::Parse(scheme.ToText()).ToText() != scheme.ToText()) std::abort();

    LoadEngineFromDir("");
    TSheetData grid;
    grid.Captions = {"姓名", "账号"};
    grid.AppendRow({TSheetCell::MakeText(parts[1]), TSheetCell::MakeText("6222001")});
    grid.AppendRow({TSheetCell::MakeText(parts[2]), TSheetCell::MakeText("6222002")});
    TTransFrame frame;
    TSheetSourceEngine source(grid);
    frame.SetImportEngine(&source, false);
    frame.SetScheme(scheme);
    std::remove(k8fuzz::ScratchFile("bankfile.txt").c_str());
    frame.AddParam("文件名=" + k8fuzz::ScratchFile("bankfile.txt"));
    try {
        if (frame.Transport() != 2) std::abort();
    } catch (const EQELException&) {
        return 0;
    }
    std::ifstream in(k8fuzz::ScratchFile("bankfile.txt"), std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string delimiter = scheme.Delimiter;
    if (!delimiter.empty() && SameText(scheme.Encoding, "GBK")) delimiter = toGbk(delimiter);
    const auto records = FieldsPerRecord(file, delimiter);
    if (records.size() != (scheme.CaptionLine ? 3u : 2u)) std::abort();
    if (!delimiter.empty())
        for (size_t fields : records)
            if (fields != scheme.Fields.size()) std::abort();
    return 0;
}
