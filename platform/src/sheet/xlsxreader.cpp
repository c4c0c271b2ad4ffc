// Reading .xlsx workbooks: the zip package through libzip, its XML parts
// through pugixml.
//
// The workbook part is found through the package relationships, the sheets
// through the workbook's relationships, so files of any producer are read,
// also those whose elements carry a namespace prefix. Cell values follow the
// cell type: shared strings ("s"), inline strings, formula strings ("str"),
// Booleans ("b"), errors ("e"), ISO dates ("d") and numbers (no type or
// "n"). Texts decode the "_xHHHH_" escapes Excel uses for control
// characters.
#include "workbook_internal.h"

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/sheet/workbook.h"

#include <cstring>
#include <fmt/format.h>
#include <map>
#include <pugixml.hpp>
#include <zip.h>

namespace platform::workbook_detail {

namespace {

// By default pugixml drops text nodes made of white space alone. With parse_ws_pcdata a string
// item such as "<t> </t>" keeps its single space.
constexpr unsigned kXmlFlags = pugi::parse_default | pugi::parse_ws_pcdata;

std::string zipErrorText(int code) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    // The message belongs to the error object, so it is copied before zip_error_fini releases it.
    std::string text = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return text;
}

// Owns the open archive for its whole life and unpacks parts on request. Copying is disabled
// because two owners would discard the same handle twice.
class ZipReader {
public:
    explicit ZipReader(const std::string& file) : file_(file) {
        int err = 0;
        zip_ = zip_open(file.c_str(), ZIP_RDONLY, &err);
        if (!zip_) RaiseCorrupt(file, "压缩包无法打开（" + zipErrorText(err) + "）");
    }
    ~ZipReader() { zip_discard(zip_); }
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool Has(const std::string& name) const { return locate(name) >= 0; }

    // Returns the unpacked bytes of a part, at most PartBytes of them. A missing, unreadable or
    // oversized part raises, so callers for whom a part is optional ask Has first.
    std::string Read(const std::string& name) const {
        const zip_int64_t index = locate(name);
        if (index < 0) RaiseCorrupt(file_, "缺少部件“" + name + "”");
        const std::size_t cap = ReadLimits().PartBytes;
        auto tooLarge = [&] {
            RaiseTooLarge(file_, fmt::format("部件“{}”解压后超过{}", name, ByteSizeText(cap)));
        };
        zip_stat_t st;
        zip_stat_init(&st);
        // The size declared in the archive is compared first, which rejects a large part before
        // anything is unpacked. It is merely a claim, so the loop below counts the real bytes as
        // well.
        if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
            st.size > cap)
            tooLarge();
        zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
        if (!f) RaiseCorrupt(file_, "部件“" + name + "”无法打开（" + zip_strerror(zip_) + "）");
        std::string data;
        char buf[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(f, buf, sizeof buf);
            if (n < 0) {
                const std::string why = zip_file_strerror(f);
                zip_fclose(f);
                RaiseCorrupt(file_, "部件“" + name + "”无法读取（" + why + "）");
            }
            if (n == 0) break;
            // Compared before appending, so the buffer does not grow past the cap. The entry is
            // closed first because tooLarge leaves by raising.
            if (data.size() + static_cast<std::size_t>(n) > cap) {  // the entry claims less than it holds
                zip_fclose(f);
                tooLarge();
            }
            data.append(buf, static_cast<std::size_t>(n));
        }
        zip_fclose(f);
        return data;
    }

private:
    zip_int64_t locate(const std::string& name) const {
        // An exact match wins; the search that ignores case is the fallback for packages whose
        // relationships spell a part name differently from the zip entry. A negative result means
        // neither found it.
        zip_int64_t index = zip_name_locate(zip_, name.c_str(), 0);
        if (index < 0) index = zip_name_locate(zip_, name.c_str(), ZIP_FL_NOCASE);
        return index;
    }

    std::string file_;
    zip_t* zip_ = nullptr;
};

// Element names compared without their namespace prefix.
const char* localName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool isElement(const pugi::xml_node& n, const char* local) {
    return n.type() == pugi::node_element && std::strcmp(localName(n.name()), local) == 0;
}

// Gives the first match, or a null node when there is none. A null node has no children or
// attributes in pugixml, so lookups can be chained: a missing "sheetData" simply gives a loop
// without rows.
pugi::xml_node childElement(const pugi::xml_node& parent, const char* local) {
    for (auto n : parent.children())
        if (isElement(n, local)) return n;
    return {};
}

// An attribute by local name ("r:id" matches "id" only with a prefix, so
// that a plain "id" is not taken for the relationship id).
pugi::xml_attribute prefixedAttribute(const pugi::xml_node& n, const char* local) {
    for (auto a : n.attributes()) {
        const char* colon = std::strrchr(a.name(), ':');
        if (colon && std::strcmp(colon + 1, local) == 0) return a;
    }
    return {};
}

// Every character datum directly inside the element.
std::string elementText(const pugi::xml_node& n) {
    std::string text;
    for (auto c : n.children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of an "_xHHHH_" escape at pos, or -1.
long escapeAt(const std::string& s, std::size_t pos) {
    // An escape takes exactly seven characters: "_x000D_" has the underscores at offsets 0 and 6,
    // the "x" at 1 and the digits at 2 to 5, and gives 13. The length test comes first, so a
    // position at or near the end of the text gives -1 without reading past it.
    if (pos + 7 > s.size() || s[pos] != '_' || s[pos + 1] != 'x' || s[pos + 6] != '_') return -1;
    long v = 0;
    for (std::size_t k = pos + 2; k < pos + 6; ++k) {
        const int h = hexValue(s[k]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

void appendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes "_xHHHH_" (UTF-16 code units, surrogate pairs joined).
std::string decodeEscapes(const std::string& s) {
    if (s.find("_x") == std::string::npos) return s;
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const long unit = escapeAt(s, i);
        if (unit < 0) {
            out += s[i++];
            continue;
        }
        i += 7;
        unsigned long cp = static_cast<unsigned long>(unit);
        // A high surrogate needs a low one in the escape right after it. "_xD83D__xDE00_" gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Without a partner it becomes U+FFFD, and the
        // text after it is left for the next round, because a lone surrogate has no valid UTF-8
        // form.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const long low = escapeAt(s, i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((static_cast<unsigned long>(unit) - 0xD800) << 10) + (static_cast<unsigned long>(low) - 0xDC00);
                i += 7;
            } else {
                cp = 0xFFFD;
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            // A low surrogate reached here had no high one before it.
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    return out;
}

// The text of a shared-string item or inline string: its plain text, or its
// runs joined; phonetic runs are no part of the value.
std::string richText(const pugi::xml_node& item) {
    // Runs are joined before decoding, so an escape or a surrogate pair divided between two runs
    // is still recognised. Children other than "t" and "r" are passed over.
    std::string text;
    for (auto n : item.children()) {
        if (isElement(n, "t")) text += elementText(n);
        else if (isElement(n, "r")) text += elementText(childElement(n, "t"));
    }
    return decodeEscapes(text);
}

struct Relationship {
    // A URI whose last segment names the kind; callers compare that ending.
    std::string type;
    std::string target;  // part name, resolved against the source part
};

// "xl/workbook.xml" + "worksheets/sheet1.xml" -> "xl/worksheets/sheet1.xml";
// absolute targets start at the package root; ".." steps up.
std::string resolvePart(const std::string& sourcePart, const std::string& target) {
    // A relative target starts in the folder of the source part. With "xl/workbook.xml", the
    // target "../docs/a.xml" makes "xl/../docs/a.xml", which reduces to "docs/a.xml". The package
    // itself, source "", has no folder, so its targets start at the root.
    std::string path;
    if (!target.empty() && target[0] == '/') {
        path = target.substr(1);
    } else {
        const auto slash = sourcePart.rfind('/');
        path = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string seg = path.substr(start, end - start);
        if (seg == "..") {
            // Steps above the package root are dropped, so the result stays a name inside the
            // package.
            if (!parts.empty()) parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// Relationship types are matched by their ending because the transitional and strict forms of the
// format use different URI prefixes for the same kind.
bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The built-in number formats that show a date or time: 14-22 and 45-47
// everywhere, 27-36 and 50-58 in the Chinese, Japanese and Korean locales.
bool IsBuiltInDateFormat(long id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A format code shows a date or time when its first section holds one of the
// letters y m d h s outside quoted texts, escaped characters, fill and
// padding characters and bracketed colours or locales ("[h]" elapsed hours
// count as time).
// The code of a built-in number format ("" for General and the ones
// Excel leaves to the locale).
std::string BuiltInFormatCode(long id) {
    // Whether a style is a date is decided separately: id 15 has no code here and gives "", yet
    // IsBuiltInDateFormat accepts it and its cells read as dates.
    switch (id) {
        case 1: return "0";
        case 2: return "0.00";
        case 3: return "#,##0";
        case 4: return "#,##0.00";
        case 9: return "0%";
        case 10: return "0.00%";
        case 11: return "0.00E+00";
        case 14: return "yyyy-mm-dd";
        case 22: return "yyyy-mm-dd hh:mm";
        case 49: return "@";
        default: return "";
    }
}

bool IsDateFormatCode(std::string_view code) {
    // "0.00;[Red]-0.00" ends at the semicolon and is no date. In "[$-409]yyyy" the bracket is
    // skipped and the first "y" decides. An unclosed quote or bracket ends the scan with false.
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char ch = code[i];
        if (ch == ';') break;
        if (ch == '"') {
            const auto close = code.find('"', i + 1);
            if (close == std::string_view::npos) break;
            i = close;
        } else if (ch == '\\' || ch == '_' || ch == '*') {
            // The character after a backslash, "_" or "*" is a literal, a width or a filler, so a
            // "d" or "s" there must not count.
            ++i;
        } else if (ch == '[') {
            const auto close = code.find(']', i + 1);
            if (close == std::string_view::npos) break;
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            // Brackets count as elapsed time when they hold nothing but h, m or s, as in "[h]:mm"
            // or "[ss]". "[Red]" contains a "d" but also other letters, so it is skipped.
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos) return true;
            i = close;
        } else if (std::strchr("yYmMdDhHsS", ch) && ch != '\0') {
            // The test for '\0' is needed because strchr also finds the terminator of its search
            // string.
            return true;
        }
    }
    return false;
}

// The constructor reads the workbook part and its relationships, which fixes the sheet names and
// where each part lies. Worksheets are parsed anew on each request, while shared strings and
// styles are loaded at first use and kept for later sheets.
class XlsxSource final : public TWorkbookSource {
public:
    explicit XlsxSource(const std::string& file) : file_(file), zip_(file) {
        // The steps depend on each other: the package relationships give the workbook part, whose
        // own relationships then turn the sheet ids into part names. A root element other than
        // "workbook" means that the package holds some other kind of document.
        const std::string workbookPart = findWorkbookPart();
        pugi::xml_document doc;
        std::string xml = zip_.Read(workbookPart);
        parse(doc, xml, workbookPart);
        const auto root = doc.document_element();
        if (!isElement(root, "workbook")) RaiseNotWorkbook(file_);
        const auto rels = readRelationships(workbookPart);
        for (const auto& [id, rel] : rels) {
            if (endsWith(rel.type, "/sharedStrings")) sharedStringsPart_ = rel.target;
            if (endsWith(rel.type, "/styles")) stylesPart_ = rel.target;
        }
        for (auto sheet : childElement(root, "sheets").children()) {
            if (!isElement(sheet, "sheet")) continue;
            const std::string name = sheet.attribute("name").value();
            // The sheet element points to its part through the prefixed id, not through its
            // position or sheet number. An id without an entry raises, so each name in names_ has
            // its part at the same index in parts_.
            const auto rel = rels.find(prefixedAttribute(sheet, "id").value());
            if (name.empty() || rel == rels.end()) RaiseCorrupt(file_, "工作表“" + name + "”的定义不完整");
            names_.push_back(name);
            parts_.push_back(rel->second.target);
        }
        if (names_.empty()) RaiseCorrupt(file_, "工作簿中没有工作表");
    }

    const std::vector<std::string>& SheetNames() const override { return names_; }

    // Maps cell references, as spelled in the file, to number format codes. Cells without a
    // reference or style, with a style index out of range or with an empty code are left out, so a
    // missing key means that no code is known.
    std::map<std::string, std::string> NumberFormats(int index) override {
        const std::string& part = parts_[static_cast<std::size_t>(index)];
        pugi::xml_document doc;
        std::string xml = zip_.Read(part);
        parse(doc, xml, part);
        const auto& formats = styleFormats();
        std::map<std::string, std::string> out;
        for (auto row : childElement(doc.document_element(), "sheetData").children()) {
            if (!isElement(row, "row")) continue;
            for (auto c : row.children()) {
                if (!isElement(c, "c") || !c.attribute("r") || !c.attribute("s")) continue;
                const long long style = c.attribute("s").as_llong(-1);
                if (style < 0 || style >= static_cast<long long>(formats.size())) continue;
                const std::string& code = formats[static_cast<std::size_t>(style)];
                if (!code.empty()) out[c.attribute("r").value()] = code;
            }
        }
        return out;
    }

    // The index is zero-based and must lie within SheetNames(). Rows and columns are zero-based
    // too, while the file counts rows from 1.
    TSheetData ReadSheet(int index) override {
        TSheetData data(names_[static_cast<std::size_t>(index)]);
        const std::string& part = parts_[static_cast<std::size_t>(index)];
        pugi::xml_document doc;
        std::string xml = zip_.Read(part);
        parse(doc, xml, part);
        const auto sheetData = childElement(doc.document_element(), "sheetData");  // none in a chart sheet
        int nextRow = 0;
        std::size_t textBytes = 0;
        for (auto row : sheetData.children()) {
            if (!isElement(row, "row")) continue;
            // The row number is optional in the file; a row without one follows the row before it.
            // A number that is not numeric reads as 0, becomes -1 and is rejected by the range
            // test.
            int r = nextRow;
            if (auto a = row.attribute("r")) {
                r = a.as_int(0) - 1;
                if (r < 0 || r >= kXlsMaxRows) RaiseCorrupt(file_, fmt::format("工作表“{}”的行号“{}”无效", data.Name, a.value()));
            }
            nextRow = r + 1;
            int nextCol = 0;
            for (auto c : row.children()) {
                if (!isElement(c, "c")) continue;
                // A cell reference is optional as well and, where present, decides both column and
                // row. After "B2", a cell without a reference lands in column C, as nextCol
                // continues from the last position used.
                int col = nextCol, cellRow = r;
                if (auto a = c.attribute("r"); a && !ParseCellRef(a.value(), kSheetOrigin, col, cellRow))
                    RaiseCorrupt(file_, fmt::format("工作表“{}”的单元格位置“{}”无效", data.Name, a.value()));
                nextCol = col + 1;
                TSheetCell cell = cellValue(c, data.Name, col, cellRow);
                // Measured before the cell is moved away. A shared string counts once for each
                // cell that uses it, because each cell holds its own text: 1000 bytes used in 1000
                // cells count as 1,000,000, however small the file is.
                textBytes += cell.Text.size();
                data.SetCell(col, cellRow, std::move(cell));
                if (data.ValueCount() > ReadLimits().SheetCells)
                    RaiseTooLarge(file_, fmt::format("工作表“{}”的单元格超过{}个", data.Name, ReadLimits().SheetCells));
                if (textBytes > ReadLimits().TextBytes)
                    RaiseTooLarge(file_, fmt::format("工作表“{}”的文字超过{}", data.Name, ByteSizeText(ReadLimits().TextBytes)));
            }
        }
        return data;
    }

private:
    void parse(pugi::xml_document& doc, std::string& xml, const std::string& part) const {
        // Parsing in place makes the nodes point into xml and changes its bytes. The string must
        // therefore stay alive and untouched for as long as the document is read, which is why
        // callers keep both side by side.
        const auto res = doc.load_buffer_inplace(xml.data(), xml.size(), kXmlFlags);
        if (!res) RaiseCorrupt(file_, fmt::format("部件“{}”不是有效的XML（{}，位置{}）", part, res.description(), res.offset));
    }

    std::string findWorkbookPart() const {
        // A package without usable relationships is still accepted when the workbook lies at its
        // customary place.
        if (zip_.Has("_rels/.rels"))
            for (const auto& [id, rel] : readRelationships(""))
                if (endsWith(rel.type, "/officeDocument")) return rel.target;
        if (zip_.Has("xl/workbook.xml")) return "xl/workbook.xml";
        RaiseNotWorkbook(file_);
    }

    // The relationships of a part ("" = the package), by id.
    std::map<std::string, Relationship> readRelationships(const std::string& part) const {
        // The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels"; for the
        // package, with an empty part name, this gives "_rels/.rels". A part without such a file
        // has no relationships, which is no error.
        const auto slash = part.rfind('/');
        const std::string relsPart = slash == std::string::npos
                                         ? "_rels/" + part + ".rels"
                                         : part.substr(0, slash) + "/_rels/" + part.substr(slash + 1) + ".rels";
        std::map<std::string, Relationship> rels;
        if (!zip_.Has(relsPart)) return rels;
        pugi::xml_document doc;
        std::string xml = zip_.Read(relsPart);
        parse(doc, xml, relsPart);
        for (auto n : doc.document_element().children()) {
            // External targets lie outside the package, so they cannot be resolved to a part name
            // and are left out.
            if (!isElement(n, "Relationship") || std::strcmp(n.attribute("TargetMode").value(), "External") == 0) continue;
            rels[n.attribute("Id").value()] = {n.attribute("Type").value(), resolvePart(part, n.attribute("Target").value())};
        }
        return rels;
    }

    const std::vector<std::string>& sharedStrings() {
        if (!sharedLoaded_) {
            // Set before the search, so a workbook without this part is not searched again for
            // each cell. The list then stays empty, and a cell that refers to it is reported as
            // invalid.
            sharedLoaded_ = true;
            if (!sharedStringsPart_.empty() && zip_.Has(sharedStringsPart_)) {
                // A plain item is two elements, "si" and "t", so the bound leaves room for
                // formatted runs: with a limit of 1000 strings it is 4016 elements. The exact
                // count of items follows in the loop.
                const auto& limits = ReadLimits();
                std::string xml = zip_.Read(sharedStringsPart_);
                // Counted before parsing: a parsed element costs far more than its bytes.
                if (elementCount(xml) > 4 * limits.SharedStrings + 16)
                    RaiseTooLarge(file_, fmt::format("共享字符串超过{}个", limits.SharedStrings));
                pugi::xml_document doc;
                parse(doc, xml, sharedStringsPart_);
                std::size_t bytes = 0;
                for (auto si : doc.document_element().children()) {
                    if (!isElement(si, "si")) continue;
                    // Compared before adding, so exactly the permitted number of strings is
                    // accepted and the next one raises.
                    if (shared_.size() == limits.SharedStrings)
                        RaiseTooLarge(file_, fmt::format("共享字符串超过{}个", limits.SharedStrings));
                    shared_.push_back(richText(si));
                    bytes += shared_.back().size();
                    if (bytes > limits.TextBytes)
                        RaiseTooLarge(file_, fmt::format("共享字符串的文字超过{}", ByteSizeText(limits.TextBytes)));
                }
            }
        }
        return shared_;
    }

    // Elements of an XML text: the "<" that open one (not a closing tag, a
    // comment, a declaration or a processing instruction).
    static std::size_t elementCount(const std::string& xml) {
        // "<a><b/></a>" gives 2. A "<" inside a comment or CDATA may be counted too, so the result
        // can be above the true number of elements but not below it, which suits an upper limit.
        std::size_t n = 0;
        for (std::size_t i = xml.find('<'); i != std::string::npos && i + 1 < xml.size(); i = xml.find('<', i + 1)) {
            const char next = xml[i + 1];
            if (next != '/' && next != '!' && next != '?') ++n;
        }
        return n;
    }

    // Which cell styles (indexes into cellXfs) show their number as a date or time.
    const std::vector<bool>& dateStyles() {
        loadStyles();
        return dateStyles_;
    }

    // The number format code of each cell style ("" for General).
    const std::vector<std::string>& styleFormats() {
        loadStyles();
        return styleFormats_;
    }

    void loadStyles() {
        // Fills dateStyles_ and styleFormats_ together, one entry in each for every "xf", so that
        // a cell's "s" value indexes both. Without a styles part both stay empty, and numbers are
        // then read as plain numbers.
        if (stylesLoaded_) return;
        stylesLoaded_ = true;
        if (stylesPart_.empty() || !zip_.Has(stylesPart_)) return;
        pugi::xml_document doc;
        std::string xml = zip_.Read(stylesPart_);
        parse(doc, xml, stylesPart_);
        // Formats defined in the file are gathered first because they take precedence over the
        // built-in ids. An "xf" with id 164 and the code "yyyy/m/d" is a date by its code; with id
        // 14 and no definition it is a date by its id.
        std::map<long, std::string> custom;
        for (auto f : childElement(doc.document_element(), "numFmts").children())
            if (isElement(f, "numFmt")) custom[f.attribute("numFmtId").as_llong(-1)] = f.attribute("formatCode").value();
        for (auto xf : childElement(doc.document_element(), "cellXfs").children()) {
            if (!isElement(xf, "xf")) continue;
            const long id = xf.attribute("numFmtId").as_llong(0);
            const auto code = custom.find(id);
            dateStyles_.push_back(code != custom.end() ? IsDateFormatCode(code->second) : IsBuiltInDateFormat(id));
            styleFormats_.push_back(code != custom.end() ? code->second : BuiltInFormatCode(id));
        }
    }

    // A cell without a style, or with an index outside the table, counts as an ordinary number.
    bool isDateStyle(const pugi::xml_node& c) {
        const auto s = c.attribute("s");
        if (!s) return false;
        const long long index = s.as_llong(-1);
        const auto& styles = dateStyles();
        return index >= 0 && index < static_cast<long long>(styles.size()) && styles[static_cast<std::size_t>(index)];
    }

    TSheetCell cellValue(const pugi::xml_node& c, const std::string& sheet, int col, int row) {
        const std::string type = c.attribute("t").value();
        // Handled before the search for "v", because an inline string keeps its text in "is" and
        // would otherwise pass for an empty cell.
        if (type == "inlineStr") return TSheetCell::MakeText(richText(childElement(c, "is")));
        const auto v = childElement(c, "v");
        // A cell may carry formatting alone; without a value it is empty, whatever its type. For a
        // formula this value is the stored result, and the formula itself is not evaluated.
        if (!v) return {};
        const std::string value = elementText(v);
        // Declared to return a cell so that each branch can write "return bad()", although it
        // leaves by raising.
        auto bad = [&]() -> TSheetCell {
            RaiseCorrupt(file_, fmt::format("工作表“{}”单元格{}的值“{}”无效", sheet, CellRef(col, row, kSheetOrigin), value));
        };
        if (type.empty() || type == "n") {
            double number = 0;
            if (!ParseXlsNumber(value, number)) return bad();
            // The style alone separates dates from numbers: 45322 under a date style is
            // 2024-01-31, under another style just 45322.
            return isDateStyle(c) ? TSheetCell::MakeDate(number) : TSheetCell::MakeNumber(number);
        }
        if (type == "s") {
            const auto& strings = sharedStrings();
            char* end = nullptr;
            const unsigned long long index = std::strtoull(value.c_str(), &end, 10);
            // The whole text must be an index within the table. "12x" stops before the end, and
            // "-1" wraps round to a huge unsigned value, so both are rejected.
            if (value.empty() || *end != '\0' || index >= strings.size()) return bad();
            return TSheetCell::MakeText(strings[index]);
        }
        if (type == "str" || type == "e") return TSheetCell::MakeText(decodeEscapes(value));
        if (type == "b") {
            // Booleans become the words Excel displays, as a cell holds an empty value, a number
            // or a text.
            if (value == "1") return TSheetCell::MakeText("TRUE");
            if (value == "0") return TSheetCell::MakeText("FALSE");
            return bad();
        }
        if (type == "d") {
            TDateTime dt = 0;
            if (TryStrToDateTime(value, dt)) return TSheetCell::MakeDate(dt);
            // An ISO date that cannot be parsed stays as its text and does not reject the
            // workbook.
            return TSheetCell::MakeText(value);
        }
        return bad();
    }

    std::string file_;
    ZipReader zip_;
    std::vector<std::string> names_;
    // Part names in the order of names_; the same index serves both.
    std::vector<std::string> parts_;
    std::string sharedStringsPart_;
    std::vector<std::string> shared_;
    bool sharedLoaded_ = false;
    std::string stylesPart_;
    std::vector<bool> dateStyles_;
    std::vector<std::string> styleFormats_;
    bool stylesLoaded_ = false;
};

}  // namespace

// The constructor raises for a file that is no readable workbook, so a returned source has at
// least one sheet.
std::unique_ptr<TWorkbookSource> OpenXlsx(const std::string& file) { return std::make_unique<XlsxSource>(file); }

}  // namespace platform::workbook_detail
