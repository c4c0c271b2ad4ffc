/*
 * Tests reading and writing Excel workbooks with real files in a directory of their own. Helpers
 * build the input byte by byte: storedZip packs XML parts into an .xlsx, compoundFile wraps the
 * stream from xlsWorkbookStream into an .xls, and oneSheetXlsx surrounds one worksheet with the
 * parts it needs. The tests go from cells in memory through round trips, appended sheets and
 * foreign files to damaged or oversized input and export limits. They end with TXlsGrid, which
 * numbers cells from (1, 1) and shows them as text. Many failure tests compare whole messages, so
 * rewording a message breaks them.
 */
#include "test_util.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet/xlsgrid.h"
#include "sheet/workbook_internal.h"

namespace test_workbook {

using namespace platform;
using platform::testing::ErrorOf;
namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// Fixture files written by hand: a zip package with stored entries (for
// .xlsx files as other programs write them, and broken ones) and a compound
// document holding a BIFF8 workbook stream (for .xls).
// ---------------------------------------------------------------------------

void put16(std::string& s, std::uint32_t v) {
    // Low byte first, as both zip and the binary Excel format want it: 0x1234 becomes 34 12. Bits
    // above the lower 16 are dropped, which put32 relies on for neither half, since it splits the
    // value itself.
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::uint32_t v) {
    // The low half goes first, so 0x04034b50 comes out as the bytes 50 4B 03 04, which begin with
    // the letters PK.
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

std::uint32_t crc32(const std::string& data) {
    // The zip checksum, worked out bit by bit without a table: it starts from all ones and is
    // inverted at the end. The reader checks it against each part, so a wrong result here would
    // make all fixture packages look damaged.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : data) {
        crc ^= b;
        // 0 minus the low bit gives all ones or zero, so the polynomial is mixed in just when the
        // bit shifted out is 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct ZipEntry {
    // The path inside the package, with forward slashes and no slash in front, even where a
    // relationship names the same part with one.
    std::string name;
    std::string data;
};

std::string storedZip(const std::vector<ZipEntry>& entries) {
    // Two strings grow side by side: out receives each entry's header and data, central the
    // matching directory record. The directory is appended after the last entry. Data is stored
    // uncompressed, so a test can find a piece of XML in the result and alter it in place.
    std::string out, central;
    for (const auto& e : entries) {
        // Taken before the local header is appended, because the directory record must point to
        // the start of that header.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32(e.data);
        // The run of fields that the local header and the directory record have in common, in the
        // same order. What differs is written around it: the directory record has one more field
        // before and several after.
        auto common = [&](std::string& s) {
            put16(s, 20);     // version needed
            put16(s, 0x800);  // UTF-8 names
            put16(s, 0);      // stored
            put16(s, 0);      // time
            put16(s, 0x21);   // date 1980-01-01
            put32(s, crc);
            // Compressed and uncompressed size are the same number because nothing is compressed.
            put32(s, static_cast<std::uint32_t>(e.data.size()));
            put32(s, static_cast<std::uint32_t>(e.data.size()));
            put16(s, static_cast<std::uint32_t>(e.name.size()));
            put16(s, 0);  // extra
        };
        put32(out, 0x04034b50);
        common(out);
        out += e.name + e.data;
        put32(central, 0x02014b50);
        put16(central, 20);  // made by
        common(central);
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        put32(central, 0);  // external attributes
        put32(central, offset);
        central += e.name;
    }
    const auto cdOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    // The closing record gives the entry count, size and offset of the directory. Readers look for
    // it from the end of the file, so a package cut short cannot be opened.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, cdOffset);
    put16(out, 0);
    return out;
}

std::string utf16le(const std::u16string& s) {
    // Appends neither a length nor a terminating zero; callers write the length themselves. A
    // character beyond the basic plane goes out as its two surrogate units.
    std::string out;
    for (char16_t c : s) put16(out, c);
    return out;
}

// A BIFF8 workbook of one sheet, as the binary Excel format stores it.
struct XlsCell {
    int row, col;
    // The kind chooses the record written and the field used: Sst takes sst as an index into the
    // string table, the other three take number.
    enum { Sst, Number, Rk, Date } kind;
    std::uint32_t sst = 0;
    double number = 0;
};

std::string biffRecord(std::uint16_t id, const std::string& body) {
    // The length field counts the body without the four bytes of id and length. It has 16 bits and
    // nothing here splits long bodies into continuation records, so callers must keep each body
    // short.
    std::string r;
    put16(r, id);
    put16(r, static_cast<std::uint32_t>(body.size()));
    return r + body;
}

std::string bof(std::uint16_t kind) {
    // Opens a substream. The workbook has two, and kind tells them apart: 0x0005 for the globals,
    // 0x0010 for the sheet. Each is closed by the end record.
    std::string b;
    put16(b, 0x0600);
    put16(b, kind);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 6);
    return biffRecord(0x0809, b);
}

std::string xlsWorkbookStream(const std::u16string& sheetName, const std::vector<std::u16string>& strings,
                              const std::vector<XlsCell>& cells, int rows, int cols) {
    // The stream is the globals followed by the one sheet. The globals hold the code page, date
    // system, cell formats, sheet list and strings. The sheet list needs the position of the sheet
    // within the stream, so that record is completed last, when the sizes of the other records are
    // known.
    std::string globals = bof(0x0005);
    std::string b;
    put16(b, 1200);  // code page: UTF-16
    globals += biffRecord(0x0042, b);
    b.clear();
    put16(b, 0);  // dates from 1900
    globals += biffRecord(0x0022, b);
    for (std::uint16_t format : {0, 14}) {  // XF 0: general, XF 1: the built-in date format
        b.clear();
        put16(b, 0);
        put16(b, format);
        put16(b, 0x0001);
        b.append(14, '\0');
        globals += biffRecord(0x00E0, b);
    }
    b.clear();
    // The first count is for uses of strings, the second for distinct strings. The fixture writes
    // the length of the list for both.
    put32(b, static_cast<std::uint32_t>(strings.size()));
    put32(b, static_cast<std::uint32_t>(strings.size()));
    for (const auto& s : strings) {
        // The length counts UTF-16 units, not bytes: 科目 is written as 2 followed by a flag byte
        // and four bytes of text.
        put16(b, static_cast<std::uint32_t>(s.size()));
        b += '\x01';  // UTF-16 characters
        b += utf16le(s);
    }
    const std::string sst = biffRecord(0x00FC, b);
    // The stream must be long enough to live in ordinary sectors.
    const std::string padding = biffRecord(0x00EF, std::string(4200, '\0'));

    std::string boundBody;
    put32(boundBody, 0);  // offset of the sheet, patched below
    boundBody += '\0';    // visible
    boundBody += '\0';    // worksheet
    boundBody += static_cast<char>(sheetName.size());
    boundBody += '\x01';
    boundBody += utf16le(sheetName);
    const std::string eof = biffRecord(0x000A, "");
    // The sheet begins after the globals so far, the sheet list record with its 4-byte header, the
    // strings, the padding and the end record. Whatever is put between the globals and the sheet
    // must be added to this sum, or the reader looks for the sheet in the wrong place.
    const std::size_t sheetOffset = globals.size() + 4 + boundBody.size() + sst.size() + padding.size() + eof.size();
    std::string patched;
    put32(patched, static_cast<std::uint32_t>(sheetOffset));
    // Four bytes replace four bytes, so the size used in the sum above stays right.
    boundBody.replace(0, 4, patched);
    globals += biffRecord(0x0085, boundBody) + sst + padding + eof;

    std::string sheet = bof(0x0010);
    b.clear();
    put32(b, 0);
    // The upper bounds are one past the last row and column, which equals the counts because both
    // start at 0.
    put32(b, static_cast<std::uint32_t>(rows));
    put16(b, 0);
    put16(b, static_cast<std::uint32_t>(cols));
    put16(b, 0);
    sheet += biffRecord(0x0200, b);
    for (const auto& c : cells) {
        b.clear();
        put16(b, static_cast<std::uint32_t>(c.row));
        put16(b, static_cast<std::uint32_t>(c.col));
        // Index of the cell format written in the globals. A Date cell differs from a Number cell
        // in this index alone; both end up in the same kind of record below.
        put16(b, c.kind == XlsCell::Date ? 1 : 0);
        if (c.kind == XlsCell::Sst) {
            put32(b, c.sst);
            sheet += biffRecord(0x00FD, b);
        } else if (c.kind == XlsCell::Rk) {
            // A short integer form: the value sits in the upper 30 bits and bit 1 marks it as
            // whole. -42 becomes -168 when shifted and 0xFFFFFF5A with the mark. The shift is done
            // unsigned because the value may be negative. A fraction would be lost in the cast, so
            // this kind is for whole numbers.
            put32(b, (static_cast<std::uint32_t>(static_cast<std::int32_t>(c.number)) << 2) | 2u);
            sheet += biffRecord(0x027E, b);
        } else {
            char bytes[8];
            // Copies the double as it lies in memory; the format wants the low byte first, so the
            // fixture counts on a little-endian machine.
            std::memcpy(bytes, &c.number, 8);
            b.append(bytes, 8);
            sheet += biffRecord(0x0203, b);
        }
    }
    sheet += eof;
    return globals + sheet;
}

// A compound document (version 3, 512-byte sectors) holding one stream
// named "Workbook": header, one FAT sector, one directory sector, the
// stream's sectors.
std::string compoundFile(const std::string& stream) {
    // Marks in the sector table: kEnd closes a chain of sectors, and also stands for a chain that
    // does not exist, while kFree is an unused sector.
    const std::uint32_t kEnd = 0xFFFFFFFEu, kFree = 0xFFFFFFFFu;
    // Rounded up, so a last sector that is partly filled counts too: 4097 bytes need 9 sectors.
    const std::uint32_t streamSectors = static_cast<std::uint32_t>((stream.size() + 511) / 512);
    std::string h = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    h.append(16, '\0');
    put16(h, 0x003E);
    put16(h, 0x0003);
    put16(h, 0xFFFE);
    put16(h, 9);
    put16(h, 6);
    h.append(6, '\0');
    put32(h, 0);     // directory sectors (version 3)
    put32(h, 1);     // FAT sectors
    // Sectors are counted from the end of the header: 0 is the FAT, 1 the directory, and the
    // stream starts at 2.
    put32(h, 1);     // first directory sector
    put32(h, 0);     // transaction
    // A shorter stream would have to lie in the mini stream, which is not built here. The padding
    // record of 4200 bytes keeps each workbook stream above this size.
    put32(h, 4096);  // mini stream cutoff
    put32(h, kEnd);  // mini FAT
    put32(h, 0);
    put32(h, kEnd);  // DIFAT
    put32(h, 0);
    put32(h, 0);  // the FAT is sector 0
    // The header has room for 109 FAT sector numbers. Filling the unused ones brings it to exactly
    // 512 bytes, where sector 0 must begin.
    for (int i = 1; i < 109; ++i) put32(h, kFree);

    std::string fat;
    put32(fat, 0xFFFFFFFDu);  // sector 0: the FAT
    put32(fat, kEnd);         // sector 1: the directory
    // Stream sector s is file sector 2 + s, so its table entry names 3 + s as the next; the last
    // one closes the chain. One FAT sector holds 128 entries and two are taken, which limits the
    // stream to 126 sectors or 64512 bytes.
    for (std::uint32_t s = 0; s < streamSectors; ++s) put32(fat, s + 1 < streamSectors ? 3 + s : kEnd);
    while (fat.size() < 512) put32(fat, kFree);

    // Builds one directory entry of 128 bytes. The name field is 64 bytes wide and must keep room
    // for a terminating zero, so a name has at most 31 characters.
    auto entry = [](const std::u16string& name, int type, std::uint32_t child, std::uint32_t start, std::uint32_t size) {
        std::string e = utf16le(name);
        e.append(64 - e.size(), '\0');
        // The length is in bytes and includes the terminating zero: Workbook has 8 characters and
        // gives 18.
        put16(e, static_cast<std::uint32_t>((name.size() + 1) * 2));
        e += static_cast<char>(type);
        e += '\x01';  // black
        put32(e, 0xFFFFFFFFu);
        put32(e, 0xFFFFFFFFu);
        put32(e, child);
        e.append(16 + 4 + 16, '\0');  // class, state, times
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        return e;
    };
    // The root's child is entry 1, the stream, which starts at sector 2. The root itself would own
    // the mini stream; without one it gets no start sector and size 0.
    std::string dir = entry(u"Root Entry", 5, 1, kEnd, 0) +
                      entry(u"Workbook", 2, 0xFFFFFFFFu, 2, static_cast<std::uint32_t>(stream.size()));
    // Four entries of 128 bytes fill the directory sector, so two empty ones follow. Their three
    // links to other entries, bytes 68 to 79, must say none, because zero would point to the root.
    std::string unused(128, '\0');
    unused.replace(68, 12, std::string(12, '\xFF'));
    dir += unused + unused;

    std::string body = stream;
    // The last sector is filled with zeros. The true length stands in the directory entry, so
    // readers leave the filling out.
    body.append(streamSectors * 512 - stream.size(), '\0');
    return h + fat + dir + body;
}

// ---------------------------------------------------------------------------

std::string describe(const TSheetCell& c) {
    // Names the kind together with the value, so the text 12 and the number 12, or a date and a
    // plain number with the same value, look different in a failure message.
    if (c.IsText()) return "text \"" + c.Text + "\"";
    if (c.IsNumber()) return (c.Date ? "date " : "number ") + SheetNumberText(c.Number);
    return "empty";
}

// Equality of two sheets, naming the first difference when they differ.
::testing::AssertionResult sameSheet(const TSheetData& actual, const TSheetData& expected) {
    // The verdict comes from == alone; the steps below just look for something to show. Name,
    // captions and size come first because the loop over the cells assumes equal sizes.
    if (actual == expected) return ::testing::AssertionSuccess();
    auto fail = ::testing::AssertionFailure();
    if (actual.Name != expected.Name) return fail << "name " << actual.Name << " vs " << expected.Name;
    if (actual.Captions != expected.Captions) return fail << "captions differ";
    if (actual.RowCount() != expected.RowCount() || actual.ColCount() != expected.ColCount())
        return fail << "size " << actual.RowCount() << "x" << actual.ColCount() << " vs " << expected.RowCount() << "x"
                    << expected.ColCount();
    for (int r = 0; r < actual.RowCount(); ++r)
        for (int c = 0; c < actual.ColCount(); ++c)
            if (!(actual.Cell(c, r) == expected.Cell(c, r)))
                return fail << "cell (" << c << ", " << r << "): " << describe(actual.Cell(c, r)) << " vs "
                            << describe(expected.Cell(c, r));
    // Reached when == finds a difference that none of the steps above looks at; the sheets still
    // count as different.
    return fail;
}

class WorkbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time apart, and let files()
        // state exactly what a test left behind.
        dir_ = fs::temp_directory_path() /
               ("k8wb-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a directory from an interrupted earlier run may still
        // be there.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that is destroyed at the end of this statement, so the file is
        // closed and complete before its path is returned.
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before tests compare
        // them with a list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

// A sheet of texts and numbers with what tends to break: Chinese, numbers
// that need 17 digits, extremes, blanks, control characters, a literal
// escape sequence, characters beyond the basic plane, holes.
TSheetData sampleSheet() {
    TSheetData s("收支明细");
    s.Captions = {"科目", "金额", "说明", "比例"};
    s.SetText(0, 0, "银行存款");
    // The sum is 0.30000000000000004, not 0.3; writing fewer than 17 digits would return a
    // different double.
    s.SetNumber(1, 0, 0.1 + 0.2);
    s.SetText(2, 0, "  前后空格  ");
    s.SetNumber(3, 0, 123456789.12345678);
    s.SetText(0, 1, "应付账款－供应商");
    s.SetNumber(1, 1, -1234567.8901);
    // XML 1.0 cannot hold the character \x01, and a bare \r is turned into a line feed by parsers,
    // so both must be escaped on writing and restored on reading.
    s.SetText(2, 1, "第一行\n第二行\r\n\t制表符\x01");
    s.SetNumber(3, 1, 1e300);
    s.SetText(0, 2, "   ");
    // The smallest positive double; a reader that rounds it to zero fails here.
    s.SetNumber(1, 2, 5e-324);
    // A text that already looks like an escape must itself be escaped, or it would come back as
    // the letter A and an underscore.
    s.SetText(2, 2, "_x0041_ 与 _x005F_");
    s.SetNumber(3, 2, 3.141592653589793);
    s.SetText(0, 4, "😀 表情");  // row 3 stays empty
    s.SetNumber(1, 4, 0);
    s.SetNumber(3, 4, -42);
    s.SetText(2, 5, "<&>\"'");
    return s;
}

// ---------------------------------------------------------------------------

TEST(WorkbookSheetData, CellsAreAddressedByColumnThenRowAndGrowOnWrite) {
    TSheetData s;
    EXPECT_EQ(s.RowCount(), 0);
    s.SetText(2, 1, "x");
    s.SetNumber(0, 3, 2.5);
    // The size follows the farthest writes: row 3 makes four rows and column 2 makes three
    // columns, with the cells between them empty.
    EXPECT_EQ(s.RowCount(), 4);
    EXPECT_EQ(s.ColCount(), 3);
    EXPECT_EQ(s.Cell(2, 1).Text, "x");
    EXPECT_TRUE(s.Cell(1, 2).IsEmpty());
    // Reading outside the sheet, with negative positions too, gives an empty cell, whereas writing
    // to a negative column throws.
    EXPECT_TRUE(s.Cell(7, 9).IsEmpty());
    EXPECT_TRUE(s.Cell(-1, 0).IsEmpty());
    s.SetText(2, 1, "");  // an empty text is no value
    EXPECT_TRUE(s.Cell(2, 1).IsEmpty());
    EXPECT_THROW(s.SetText(-1, 0, "x"), EQELException);

    TSheetData t;  // the same cells written in another order are the same sheet
    // SetSize takes rows first and columns second, the reverse of the calls that address cells.
    // This gives t the four rows and three columns that s grew to.
    t.SetSize(4, 3);
    t.SetNumber(0, 3, 2.5);
    EXPECT_TRUE(sameSheet(s, t));
    t.SetText(1, 1, "y");
    EXPECT_FALSE(s == t);
    // Shrinking to two rows and one column drops the number at column 0, row 3, and reading that
    // place gives an empty cell again.
    t.SetSize(2, 1);
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_TRUE(t.Cell(0, 3).IsEmpty());
}

TEST(WorkbookSheetData, NumbersShowInTheirShortestExactForm) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {12, "12"}, {-0.5, "-0.5"}, {0.1 + 0.2, "0.30000000000000004"}, {1e300, "1e+300"},
        {1234567.8901, "1234567.8901"}, {0.0001, "0.0001"}, {1e-7, "1e-07"}, {0, "0"},
    };
    // The expected texts use as few digits as still lead back to the same double: 0.0001 stays
    // plain, while 1e-7 goes to exponent form with a two-digit exponent, 1e-07.
    for (const auto& c : cases) EXPECT_EQ(TSheetCell::MakeNumber(c.value).DisplayText(), c.text) << c.text;
}

TEST_F(WorkbookTest, WrittenSheetReadsBackWithTheSameCells) {
    const TSheetData sheet = sampleSheet();
    const std::string file = path("明细.xlsx");
    WriteWorkbook(file, {sheet});

    EXPECT_EQ(WorkbookSheetNames(file), std::vector<std::string>{"收支明细"});
    // With true the first row of the file becomes the captions and the data starts at row 0.
    // Without it the captions are ordinary cells and each data row lies one lower, so the number
    // at (1, 0) here is found at (1, 1) below.
    const TSheetData back = ReadWorkbookSheet(file, 0, true);
    EXPECT_TRUE(sameSheet(back, sheet));
    EXPECT_EQ(back.Cell(1, 0).Number, 0.1 + 0.2);  // bit for bit
    EXPECT_EQ(back.Cell(3, 0).Number, 123456789.12345678);
    EXPECT_EQ(back.Cell(2, 2).Text, "_x0041_ 与 _x005F_");

    // Without the caption row the captions are the first row of cells.
    const TSheetData plain = ReadWorkbookSheetByName(file, "收支明细");
    EXPECT_TRUE(plain.Captions.empty());
    EXPECT_EQ(plain.Cell(1, 0).Text, "金额");
    EXPECT_EQ(plain.Cell(1, 1).Number, 0.1 + 0.2);
    EXPECT_EQ(files(), std::vector<std::string>{"明细.xlsx"});  // no temporary file left
}

TEST_F(WorkbookTest, LargeSheetsAreWrittenAndReadQuickly) {
    TSheetData big("大表");
    const int rows = 100000;
    big.SetSize(rows, 6);
    for (int r = 0; r < rows; ++r) {
        big.SetNumber(0, r, r);
        // The remainder leaves 977 different texts repeated over 100000 rows, while the remarks in
        // column 4 differ from row to row, so both repeated and distinct strings are put under
        // load.
        big.SetText(1, r, "单位" + std::to_string(r % 977));
        big.SetNumber(2, r, r * 0.01 + 0.1);  // many need 17 digits
        // Column 3 stays empty and column 4 is filled in every third row, so gaps are part of the
        // load.
        if (r % 3 == 0) big.SetText(4, r, "备注" + std::to_string(r));
        big.SetNumber(5, r, -r / 7.0);
    }
    // Processor time, not wall time: the figure must not depend on what
    // else the machine runs at the same moment.
    const std::clock_t start = std::clock();
    WriteWorkbook(path("big.xlsx"), {big});
    const TSheetData back = ReadWorkbookSheet(path("big.xlsx"), 0);
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    EXPECT_TRUE(sameSheet(back, big));
    // A wide bound that is meant to catch time growing out of proportion to the sheet, not small
    // changes in speed.
    EXPECT_LT(seconds, 20.0);
}

TEST_F(WorkbookTest, SaveToXlsAddsASheetToAnExistingWorkbook) {
    const std::string file = path("export.xls");  // the export dialogs suggest .xls names
    TSheetData first = sampleSheet();
    TSheetData second("ignored");
    second.SetText(0, 0, "第二页");
    second.SetNumber(1, 0, 2.5);

    // The file does not exist yet, so this first call creates it; the later ones read it and write
    // it again with one more sheet.
    EXPECT_EQ(SaveToXls(first, file, "收入"), "收入");
    EXPECT_EQ(SaveToXls(second, file, "支出"), "支出");
    EXPECT_EQ(SaveToXls(second, file, "收入"), "收入(2)");   // names stay unique
    EXPECT_EQ(SaveToXls(second, file), "ignored");            // the sheet's own name
    EXPECT_EQ(WorkbookSheetNames(file), (std::vector<std::string>{"收入", "支出", "收入(2)", "ignored"}));

    // The first sheet was read and written again three times: same values.
    TSheetData expected = first;
    // The name passed to the call replaces the sheet's own name, so the sheet read back differs
    // from first in that field.
    expected.Name = "收入";
    EXPECT_TRUE(sameSheet(ReadWorkbookSheet(file, 0, true), expected));
    EXPECT_EQ(ReadWorkbookSheetByName(file, "收入(2)").Cell(1, 0).Number, 2.5);
    EXPECT_EQ(files(), std::vector<std::string>{"export.xls"});
}

// Each character Excel forbids, and a quote at either end, turns into one underscore. The limit is
// 31 characters, not bytes, so the Chinese name of 33 loses its last two. A suffix has to fit
// within the limit: 31 letters are cut to 28 to make room for (2).
TEST_F(WorkbookTest, SheetNamesAreMadeValidForExcel) {
    // Without a wanted name the number starts at one more than the count of taken names: two names
    // give Sheet3, and with sheet2 taken the try moves on from 2 to 3. Taken names are compared
    // ignoring case.
    struct Case {
        std::string wanted;
        std::vector<std::string> taken;
        std::string name;
    } cases[] = {
        {"2024/01 [汇总]:*?\\", {}, "2024_01 _汇总_____"},
        {"", {"a", "b"}, "Sheet3"},
        {"", {"sheet2"}, "Sheet3"},
        {"Data", {"DATA"}, "Data(2)"},
        {"Data", {"Data", "data(2)"}, "Data(3)"},
        {"'引号'", {}, "_引号_"},
        {std::string(40, 'x'), {}, std::string(31, 'x')},
        {std::string(31, 'x'), {std::string(31, 'x')}, std::string(28, 'x') + "(2)"},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三", {}, "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidSheetName(c.wanted, c.taken), c.name) << c.wanted;
}

TEST_F(WorkbookTest, ForeignXlsxFilesAreRead) {
    // As other programs write them: prefixed elements, an absolute sheet
    // path, rich and phonetic runs, inline strings, Booleans, errors,
    // formula strings, ISO dates, cells without references, sparse rows.
    const std::string rels =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="/x/book.xml"/></Relationships>)";
    // The elements carry the prefix x:, so the reader has to go by the namespace and the local
    // name; looking for a bare sheet element would find nothing.
    const std::string book =
        R"(<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<x:sheets><x:sheet name="封面" sheetId="1" r:id="rA"/><x:sheet name="Data" sheetId="2" r:id="rB"/></x:sheets></x:workbook>)";
    // Targets are relative to the folder of the workbook part, so sheets/one.xml means
    // x/sheets/one.xml, while a leading slash starts from the package root. The external hyperlink
    // names no part and must not be looked up in the package.
    const std::string bookRels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rA" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="sheets/one.xml"/>)"
        R"(<Relationship Id="rB" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/x/sheets/two.xml"/>)"
        R"(<Relationship Id="rS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>)"
        R"(<Relationship Id="rL" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="http://example.com/" TargetMode="External"/>)"
        R"(</Relationships>)";
    // Item 1 consists of two formatted runs that join to one text; its phonetic run is a reading
    // aid and must not be added. Item 2 is just two blanks, which have to survive.
    const std::string strings =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">)"
        R"(<si><t>现金</t></si><si><r><rPr><b/></rPr><t xml:space="preserve">应收 </t></r><r><t>账款</t></r><rPh sb="0" eb="1"><t>オウ</t></rPh></si>)"
        R"(<si><t xml:space="preserve">  </t></si></sst>)";
    const std::string one = R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)";
    // A cell without a reference follows its predecessor, so the second one is B1, and a row
    // without a number follows row 3 as row 4. AB12 is column 28 (26 + 2) and sets the size of the
    // sheet to 12 rows by 28 columns.
    const std::string two =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c t="s"><v>1</v></c><c r="D1"><v>1.5E+2</v></c></row>)"
        R"(<row r="3"><c r="A3" t="inlineStr"><is><t>行内_x000D_文本</t></is></c><c r="B3" t="b"><v>1</v></c>)"
        R"(<c r="C3" t="e"><v>#DIV/0!</v></c><c r="D3" t="str"><f>A1&amp;"x"</f><v>现金x</v></c></row>)"
        R"(<row><c r="A4" t="s"><v>2</v></c><c r="B4" s="3"/><c r="C4" t="d"><v>2024-01-31T12:00:00</v></c></row>)"
        R"(<row r="12"><c r="AB12"><v>-7</v></c></row>)"
        R"(</sheetData></worksheet>)";
    const std::string file = write("foreign.xlsx", storedZip({{"_rels/.rels", rels},
                                                              {"x/book.xml", book},
                                                              {"x/_rels/book.xml.rels", bookRels},
                                                              {"x/strings.xml", strings},
                                                              {"x/sheets/one.xml", one},
                                                              {"x/sheets/two.xml", two}}));

    EXPECT_EQ(WorkbookSheetNames(file), (std::vector<std::string>{"封面", "Data"}));
    // A sheet without any cells gives just its name, with no rows, columns or captions.
    EXPECT_TRUE(sameSheet(ReadWorkbookSheet(file, 0), TSheetData("封面")));

    const TSheetData s = ReadWorkbookSheetByName(file, "data");  // names match ignoring case
    EXPECT_EQ(s.Name, "Data");
    EXPECT_EQ(s.RowCount(), 12);
    EXPECT_EQ(s.ColCount(), 28);
    // Comparing through describe makes a failure show kind and value of both cells.
    EXPECT_EQ(describe(s.Cell(0, 0)), describe(TSheetCell::MakeText("现金")));
    EXPECT_EQ(describe(s.Cell(1, 0)), describe(TSheetCell::MakeText("应收 账款")));
    EXPECT_EQ(describe(s.Cell(3, 0)), describe(TSheetCell::MakeNumber(150)));
    EXPECT_TRUE(s.Cell(0, 1).IsEmpty());
    EXPECT_EQ(describe(s.Cell(0, 2)), describe(TSheetCell::MakeText("行内\r文本")));
    // Booleans and error values have no cell kind of their own and arrive as texts: 1 becomes
    // TRUE, and an error keeps its code.
    EXPECT_EQ(describe(s.Cell(1, 2)), describe(TSheetCell::MakeText("TRUE")));
    EXPECT_EQ(describe(s.Cell(2, 2)), describe(TSheetCell::MakeText("#DIV/0!")));
    EXPECT_EQ(describe(s.Cell(3, 2)), describe(TSheetCell::MakeText("现金x")));
    EXPECT_EQ(describe(s.Cell(0, 3)), describe(TSheetCell::MakeText("  ")));
    // B4 has a style but no value, so it counts as empty.
    EXPECT_TRUE(s.Cell(1, 3).IsEmpty());
    EXPECT_EQ(describe(s.Cell(2, 3)), describe(TSheetCell::MakeDate(EncodeDateTime(2024, 1, 31, 12, 0, 0, 0))));
    EXPECT_EQ(describe(s.Cell(27, 11)), describe(TSheetCell::MakeNumber(-7)));

    // The index starts at 0 but the message counts from 1: index 2 is reported as the third sheet.
    EXPECT_EQ(ErrorOf([&] { ReadWorkbookSheet(file, 2); }), "Excel文件“" + file + "”中没有第3个工作表。");
    EXPECT_EQ(ErrorOf([&] { ReadWorkbookSheetByName(file, "Sheet1"); }), "Excel文件“" + file + "”中没有工作表“Sheet1”。");
}

TEST_F(WorkbookTest, UnreadableFilesAreRejectedWithAClearMessage) {
    const std::string rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
    const std::string book =
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rS"/></sheets></workbook>)";
    const std::string bookRels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)";
    // Wraps a worksheet into an otherwise correct package, so that a case fails because of the
    // sheet and nothing else.
    auto workbookWith = [&](const std::string& sheetXml) {
        return storedZip({{"_rels/.rels", rels},
                          {"xl/workbook.xml", book},
                          {"xl/_rels/workbook.xml.rels", bookRels},
                          {"xl/worksheets/sheet1.xml", sheetXml}});
    };
    auto sheetWith = [](const std::string& cells) {
        return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)" + cells +
               "</row></sheetData></worksheet>";
    };
    std::string badCrc = workbookWith(sheetWith(R"(<c r="A1"><v>1</v></c>)"));
    // The 3 skips the opening tag and lands on the digit. This works because the package is stored
    // uncompressed and its checksum was already computed for the digit 1.
    badCrc[badCrc.find("<v>1</v>") + 3] = '2';  // the stored data no longer matches its checksum

    // The cases go from the outside in: no package, a broken package, a broken part, a broken
    // cell. The truncated one loses the directory at its end; nosheet lacks the relationships that
    // lead to the worksheet; XFE is one column past XFD, the last; badsst points into a string
    // table that does not exist; fake.xls has the right signature and then just filler.
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;  // after the file name
    } cases[] = {
        {"empty.xlsx", "", "”不是Excel工作簿。"},
        {"text.xlsx", "科目,金额\n现金,1\n", "”不是Excel工作簿。"},
        {"truncated.xlsx", workbookWith(sheetWith("")).substr(0, 200), "”已损坏，无法读取：压缩包无法打开"},
        {"other.zip", storedZip({{"readme.txt", "hello"}}), "”不是Excel工作簿。"},
        {"crc.xlsx", badCrc, "”已损坏，无法读取：部件“xl/worksheets/sheet1.xml”无法读取"},
        {"noxml.xlsx", workbookWith("<worksheet><sheetData>"), "”已损坏，无法读取：部件“xl/worksheets/sheet1.xml”不是有效的XML"},
        {"nosheet.xlsx", storedZip({{"_rels/.rels", rels}, {"xl/workbook.xml", book}}), "”已损坏，无法读取：工作表“S”的定义不完整。"},
        {"badref.xlsx", workbookWith(sheetWith(R"(<c r="A0"><v>1</v></c>)")), "”已损坏，无法读取：工作表“S”的单元格位置“A0”无效。"},
        {"farref.xlsx", workbookWith(sheetWith(R"(<c r="XFE1"><v>1</v></c>)")), "”已损坏，无法读取：工作表“S”的单元格位置“XFE1”无效。"},
        {"badnum.xlsx", workbookWith(sheetWith(R"(<c r="B1"><v>1,5</v></c>)")), "”已损坏，无法读取：工作表“S”单元格B1的值“1,5”无效。"},
        {"badsst.xlsx", workbookWith(sheetWith(R"(<c r="C1" t="s"><v>0</v></c>)")), "”已损坏，无法读取：工作表“S”单元格C1的值“0”无效。"},
        {"badbool.xlsx", workbookWith(sheetWith(R"(<c r="A1" t="b"><v>yes</v></c>)")), "”已损坏，无法读取：工作表“S”单元格A1的值“yes”无效。"},
        {"fake.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, 'x'), "”已损坏，无法读取：不是可读的Excel 97-2003工作簿"},
    };
    for (const auto& c : cases) {
        const std::string file = write(c.name, c.bytes);
        const std::string error = ErrorOf([&] { ReadWorkbookSheet(file, 0); });
        // Searches instead of comparing in full, because what stands before the file name differs
        // between the kinds of error.
        EXPECT_NE(error.find("“" + file + c.message), std::string::npos) << c.name << ": " << error;
    }
    // A missing file and an existing path that is no workbook, here a directory, must give
    // different messages.
    EXPECT_EQ(ErrorOf([&] { ReadWorkbook(path("missing.xlsx")); }), "文件“" + path("missing.xlsx") + "”不存在。");
    EXPECT_EQ(ErrorOf([&] { WorkbookSheetNames(dir_.string()); }), "文件“" + dir_.string() + "”不是Excel工作簿。");
}

// A workbook of one sheet "S" holding the given worksheet XML.
// One sheet "S"; with a shared-string table and a style part when given.
std::string oneSheetXlsx(const std::string& sheetXml, const std::string& sharedStrings = "",
                         const std::string& styles = "") {
    // The element is left open here so that the relationships for strings and styles can follow;
    // the closing tag is added when the part is stored.
    std::string bookRels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)";
    std::vector<ZipEntry> entries = {
        {"_rels/.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rS"/></sheets></workbook>)"},
        {"xl/worksheets/sheet1.xml", sheetXml}};
    // An empty argument leaves out both the part and its relationship, so the reader meets a
    // package without a string table, not one with an empty table.
    if (!sharedStrings.empty()) {
        bookRels += R"(<Relationship Id="rT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
        entries.push_back({"xl/sharedStrings.xml", sharedStrings});
    }
    if (!styles.empty()) {
        bookRels += R"(<Relationship Id="rY" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
        entries.push_back({"xl/styles.xml", styles});
    }
    entries.push_back({"xl/_rels/workbook.xml.rels", bookRels + "</Relationships>"});
    return storedZip(entries);
}

std::string worksheet(const std::string& rows) {
    return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + rows +
           "</sheetData></worksheet>";
}

// One cell in the last column of each row once cost a row of 16384 cells.
TEST_F(WorkbookTest, CellsFarToTheRightCostNoMoreThanOthers) {
    std::string rows;
    // XFD is the last of 16384 columns. Stored as full rows, 3000 such rows would take about 49
    // million cells for 3000 values.
    const int count = 3000;
    for (int r = 1; r <= count; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"XFD" + std::to_string(r) + "\"><v>" + std::to_string(r) +
                "</v></c></row>";
    const std::string file = write("wide.xlsx", oneSheetXlsx(worksheet(rows)));
    const std::clock_t start = std::clock();  // processor time, as above
    const TSheetData sheet = ReadWorkbookSheet(file, 0);
    EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 5.0);
    EXPECT_EQ(sheet.RowCount(), count);
    EXPECT_EQ(sheet.ColCount(), kXlsMaxCols);
    // Counts the stored values, not rows times columns, and so shows that the gaps take no cells.
    EXPECT_EQ(sheet.ValueCount(), std::size_t(count));
    EXPECT_EQ(sheet.Cell(kXlsMaxCols - 1, count - 1).Number, count);
    EXPECT_TRUE(sheet.Cell(0, 0).IsEmpty());
}

TEST_F(WorkbookTest, WorkbooksBeyondTheReadLimitsAreRefused) {
    // A reference to settings shared by the whole process. They are lowered so that small files
    // reach them, and put back before the results are compared, or the tests that follow would run
    // with the low values.
    auto& limits = workbook_detail::ReadLimits();
    const auto saved = limits;
    limits.PartBytes = 4096;
    limits.SheetCells = 50;
    std::string many;
    // One cell more than the limit of 50. The whole part stays far below 4096 bytes, so the cell
    // limit is the one that applies.
    for (int c = 0; c < 51; ++c) many += "<c><v>1</v></c>";
    const std::string cellsFile = write("cells.xlsx", oneSheetXlsx(worksheet("<row>" + many + "</row>")));
    // Blanks alone push the part over 4096 bytes. Size counts before content, so a worksheet
    // without any cells is refused as well.
    const std::string bigFile = write("part.xlsx", oneSheetXlsx(worksheet(std::string(5000, ' '))));
    const std::string cellsError = ErrorOf([&] { ReadWorkbookSheet(cellsFile, 0); });
    const std::string partError = ErrorOf([&] { ReadWorkbookSheet(bigFile, 0); });
    limits = saved;
    EXPECT_EQ(cellsError, "Excel文件“" + cellsFile + "”太大，无法读取：工作表“S”的单元格超过50个。");
    EXPECT_EQ(partError, "Excel文件“" + bigFile + "”太大，无法读取：部件“xl/worksheets/sheet1.xml”解压后超过4096 字节。");
}

TEST_F(WorkbookTest, SharedStringTablesBeyondTheReadLimitsAreRefused) {
    auto& limits = workbook_detail::ReadLimits();
    const auto saved = limits;
    limits.SharedStrings = 3;
    limits.TextBytes = 100;
    auto sst = [](const std::string& items) {
        return R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + items + "</sst>";
    };
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // Uses string 0 twice. This matters for the last case: 60 bytes fit the limit of 100 in the
    // table, but the sheet would hold 120.
    const std::string useFirst = worksheet(R"(<row><c t="s"><v>0</v></c><c t="s"><v>0</v></c></row>)");
    struct Case {
        const char* name;
        std::string strings;
        const char* detail;  // "" when read
    };
    // Three items are just allowed and four are not. Runs count like items, so a single item with
    // 100000 runs is refused too. The text limit applies to the table and, separately, to the
    // texts the sheet takes from it.
    const Case cases[] = {
        {"three.xlsx", sst(repeat("<si><t>a</t></si>", 3)), ""},
        {"four.xlsx", sst(repeat("<si><t>a</t></si>", 4)), "共享字符串超过3个"},
        {"empty-items.xlsx", sst(repeat("<si/>", 100000)), "共享字符串超过3个"},  // refused before parsing
        {"runs.xlsx", sst("<si>" + repeat("<r/>", 100000) + "</si>"), "共享字符串超过3个"},
        {"long.xlsx", sst("<si><t>" + std::string(101, 'x') + "</t></si>"), "共享字符串的文字超过100 字节"},
        {"reused.xlsx", sst("<si><t>" + std::string(60, 'x') + "</t></si>"), "工作表“S”的文字超过100 字节"},
    };
    std::vector<std::string> errors;
    for (const auto& c : cases) {
        const std::string file = write(c.name, oneSheetXlsx(useFirst, c.strings));
        // Errors are collected while the limits are low and compared after they have been
        // restored.
        errors.push_back(ErrorOf([&] { ReadWorkbookSheet(file, 0); }));
    }
    limits = saved;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // An empty detail stands for a file that must be read without an error.
        const std::string expected = *cases[i].detail ? "Excel文件“" + path(cases[i].name) + "”太大，无法读取：" +
                                                             cases[i].detail + "。"
                                                       : "(no error)";
        EXPECT_EQ(errors[i], expected) << cases[i].name;
    }
}

TEST_F(WorkbookTest, AppendingToAFileThatIsNoWorkbookLeavesItAlone) {
    const std::string file = write("notes.xls", "这不是工作簿");
    TSheetData s;
    s.SetText(0, 0, "x");
    EXPECT_EQ(ErrorOf([&] { SaveToXls(s, file, "S"); }), "文件“" + file + "”不是Excel工作簿。");
    // The existing file has to be recognised before anything is written: its bytes are unchanged
    // and no temporary file remains.
    EXPECT_EQ(read(file), "这不是工作簿");
    EXPECT_EQ(files(), std::vector<std::string>{"notes.xls"});
}

TEST_F(WorkbookTest, ExportsTheFormatCannotHoldFailBeforeWriting) {
    const std::string file = path("out.xlsx");
    WriteWorkbook(file, {sampleSheet()});
    // Keeps the good workbook's bytes, to show at the end that none of the failed exports touched
    // it.
    const std::string before = read(file);

    // Each case starts from a sheet with one caption. The caption takes Excel's first row, so data
    // row 2 in column 1 is reported as B4, and a fault in a caption as B1.
    auto sheetWith = [](auto fill) {
        TSheetData s("S");
        s.Captions = {"A"};
        fill(s);
        return s;
    };
    // The size cases go one past the limit: writing at index 16384 makes 16385 columns, and
    // 1048576 data rows plus the caption row make 1048577. The text with a zero byte is built with
    // its length, or it would end at nul.
    struct Case {
        TSheetData sheet;
        std::string message;
    } cases[] = {
        {sheetWith([](TSheetData& s) { s.SetText(1, 2, std::string(32768, 'a')); }),
         "工作表“S”单元格B4的文本超过32767个字符，无法导出。"},
        {sheetWith([](TSheetData& s) { s.SetText(0, 0, "bad \xC3("); }), "工作表“S”单元格A2的文本含有无效字符，无法导出。"},
        {sheetWith([](TSheetData& s) { s.SetText(0, 0, std::string("nul\0x", 5)); }), "工作表“S”单元格A2的文本含有无效字符，无法导出。"},
        {sheetWith([](TSheetData& s) { s.Captions = {"ok", "\xFF"}; }), "工作表“S”单元格B1的文本含有无效字符，无法导出。"},
        {sheetWith([](TSheetData& s) { s.SetNumber(2, 0, std::nan("")); }), "工作表“S”单元格C2的数值无效，无法导出。"},
        {sheetWith([](TSheetData& s) { s.SetNumber(kXlsMaxCols, 0, 1); }), "工作表“S”有16385列，超过了Excel的16384列，无法导出。"},
        {sheetWith([](TSheetData& s) { s.SetSize(kXlsMaxRows, 1); }), "工作表“S”有1048577行，超过了Excel的1048576行，无法导出。"},
    };
    for (const auto& c : cases) {
        // Both ways of writing must check the sheet first: the plain one that replaces the file
        // and the one that adds to an existing workbook.
        EXPECT_EQ(ErrorOf([&] { WriteWorkbook(file, {c.sheet}); }), c.message);
        EXPECT_EQ(ErrorOf([&] { SaveToXls(c.sheet, file, "S"); }), c.message);
    }
    // A text of exactly the limit is fine.
    TSheetData limit("L");
    limit.SetText(0, 0, std::string(kXlsMaxTextLength, 'a'));
    EXPECT_NO_THROW(WriteWorkbook(path("limit.xlsx"), {limit}));
    EXPECT_TRUE(sameSheet(ReadWorkbookSheet(path("limit.xlsx"), 0), limit));

    EXPECT_EQ(read(file), before);
    EXPECT_EQ(files(), (std::vector<std::string>{"limit.xlsx", "out.xlsx"}));
}

TEST_F(WorkbookTest, WritingWhereNoFileCanBeCreatedFails) {
    // The folder is never created; writing must report this instead of creating it.
    const std::string file = path("missing-folder/out.xlsx");
    EXPECT_EQ(ErrorOf([&] { WriteWorkbook(file, {sampleSheet()}); }),
              "无法写入Excel文件“" + file + "”：文件无法创建（目录不存在或没有写入权限）。");
}

TEST_F(WorkbookTest, XlsWorkbooksAreReadAndCanReceiveASheet) {
    const std::vector<std::u16string> strings = {u"科目", u"金额", u"银行存款", u"应付账款"};
    // Row comes first here, unlike in TSheetData, where the column does. The third value is the
    // string index, the fourth the number.
    const std::vector<XlsCell> cells = {
        {0, 0, XlsCell::Sst, 0},
        {0, 1, XlsCell::Sst, 1},
        {1, 0, XlsCell::Sst, 2},
        {1, 1, XlsCell::Number, 0, 0.1 + 0.2},
        {2, 0, XlsCell::Sst, 3},
        {2, 1, XlsCell::Rk, 0, -42},
        {4, 2, XlsCell::Date, 0, 45322},  // row 3 empty; a date cell
    };
    const std::string file = write("old.xls", compoundFile(xlsWorkbookStream(u"工资表", strings, cells, 5, 3)));

    EXPECT_EQ(WorkbookSheetNames(file), std::vector<std::string>{"工资表"});
    TSheetData expected("工资表");
    // The third column has a cell further down but none in the first row, so its caption is empty.
    expected.Captions = {"科目", "金额", ""};
    expected.SetText(0, 0, "银行存款");
    expected.SetNumber(1, 0, 0.1 + 0.2);
    expected.SetText(0, 1, "应付账款");
    expected.SetNumber(1, 1, -42);
    // The file has this cell in row 4; with the first row taken as captions it becomes data row 3,
    // and the empty row above it is kept.
    expected.SetCell(2, 3, TSheetCell::MakeDate(45322));  // 2024-01-31 as its serial day, known as a date
    EXPECT_TRUE(sameSheet(ReadWorkbookSheet(file, 0, true), expected));

    // Exporting into the old file keeps its sheet and writes a new workbook.
    TSheetData added("新表");
    added.SetText(0, 0, "新增");
    EXPECT_EQ(SaveToXls(added, file, "新表"), "新表");
    EXPECT_EQ(WorkbookSheetNames(file), (std::vector<std::string>{"工资表", "新表"}));
    EXPECT_TRUE(sameSheet(ReadWorkbookSheet(file, 0, true), expected));
    // The name still ends in .xls, but the content is now a zip package. The reader therefore has
    // to go by the first bytes and not by the extension.
    EXPECT_EQ(read(file).substr(0, 2), "PK");
}

// ---------------------------------------------------------------------------
// The import screens' reader: cells from (1, 1) as shown
// ---------------------------------------------------------------------------

TEST_F(WorkbookTest, GridReaderShowsAWrittenWorkbooksCellsFromOneOne) {
    TSheetData first("封面");
    first.SetText(0, 0, "说明");
    TSheetData data("明细");
    data.SetText(0, 0, "资产名称");
    // The sheet counts from 0 and the grid reader from 1, so column 2, row 6 here is read as (3,
    // 7) below.
    data.SetNumber(2, 6, 0.1 + 0.2);
    data.SetCell(1, 6, TSheetCell::MakeDate(EncodeDate(2024, 7, 2)));
    data.SetCell(3, 6, TSheetCell::MakeDate(EncodeDateTime(2024, 7, 2, 8, 30, 0, 0)));
    data.SetNumber(4, 6, 1234.5);
    const std::string file = path("cards.xlsx");
    WriteWorkbook(file, {first, data});

    TXlsGrid xls;
    xls.Open(file);
    EXPECT_EQ(xls.SheetCount(), 2);
    EXPECT_EQ(xls.SheetNames(), (std::vector<std::string>{"封面", "明细"}));
    EXPECT_EQ(xls.RowCount(), 0);  // no sheet yet
    // Sheets are counted from 1 here, while ReadWorkbookSheet counts from 0.
    xls.OpenSheet(2);
    EXPECT_EQ(xls.SheetName(), "明细");
    EXPECT_EQ(xls.RowCount(), 7);
    EXPECT_EQ(xls.ColCount(), 5);
    struct Case {
        int col, row;
        const char* text;
    };
    // A date without a time of day shows just the day; 08:30 adds the time. Position 0 and
    // positions past the end give an empty text instead of an error.
    const Case cases[] = {
        {1, 1, "资产名称"}, {3, 7, "0.30000000000000004"}, {2, 7, "2024-07-02"}, {4, 7, "2024-07-02 08:30:00"},
        {5, 7, "1234.5"},   {1, 7, ""},                    {0, 0, ""},           {9, 99, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(xls.Cells(c.col, c.row), c.text) << c.col << "," << c.row;
    EXPECT_TRUE(xls.Cell(2, 7).Date);
    xls.OpenSheet("封面");
    EXPECT_EQ(xls.Cells(1, 1), "说明");
    xls.Close();
    EXPECT_FALSE(xls.Active());
    EXPECT_EQ(ErrorOf([&] { xls.OpenSheet(1); }), "没有打开的Excel工作簿。");
}

TEST_F(WorkbookTest, GridReaderKnowsDateCellsByTheirFormat) {
    // .xlsx: built-in and custom formats of the cell's style; colours,
    // texts and escapes in a code are no date letters.
    const std::string styles =
        R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="4">)"
        R"(<numFmt numFmtId="176" formatCode="yyyy/m/d;@"/><numFmt numFmtId="177" formatCode="[Red]0.00;[Blue]-0.00"/>)"
        R"(<numFmt numFmtId="178" formatCode="[h]:mm:ss"/><numFmt numFmtId="179" formatCode="0.0&quot;d&quot;\h"/></numFmts>)"
        R"(<cellXfs count="7"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="176"/><xf numFmtId="4"/>)"
        R"(<xf numFmtId="177"/><xf numFmtId="178"/><xf numFmtId="179"/><xf numFmtId="31"/></cellXfs></styleSheet>)";
    std::string cells;
    // Each cell takes the style with its own number, so the expected list reads in the order of
    // the styles. Style 5 is a duration format and gets 0.5, half a day, which shows as 12:00:00.
    for (int style = 0; style <= 7; ++style)
        cells += "<c s=\"" + std::to_string(style) + "\"><v>" + (style == 5 ? "0.5" : "45322") + "</v></c>";
    // A style number outside the table leaves a plain number, and a cell typed as a date needs no
    // style to be one.
    cells += R"(<c s="99"><v>45322</v></c><c t="d"><v>2024-01-31</v></c>)";
    const std::string xlsx = write("styles.xlsx", oneSheetXlsx(worksheet("<row>" + cells + "</row>"), "", styles));
    // .xls: freexl's date cell
    const std::string xls = write("old.xls", compoundFile(xlsWorkbookStream(
                                                  u"S", {u"日期"}, {{0, 0, XlsCell::Sst, 0}, {1, 0, XlsCell::Date, 0, 45322}}, 2, 1)));

    TXlsGrid grid;
    grid.Open(xlsx);
    grid.OpenSheet(1);
    std::vector<std::string> shown;
    for (int c = 1; c <= grid.ColCount(); ++c) shown.push_back(grid.Cells(c, 1));
    // The letters that must not count as date letters are the d in [Red], the quoted d and the
    // escaped h. In those styles 45322 stays a number, while built-in formats 14 and 31 and the
    // custom yyyy/m/d turn it into a day.
    EXPECT_EQ(shown, (std::vector<std::string>{"45322", "2024-01-31", "2024-01-31", "45322", "45322", "12:00:00",
                                               "45322", "2024-01-31", "45322", "2024-01-31"}));
    // The same object opens a second workbook without being closed first, and then finds sheet S
    // by the lower-case name.
    grid.Open(xls);
    grid.OpenSheet("s");
    EXPECT_EQ(grid.Cells(1, 1), "日期");
    EXPECT_EQ(grid.Cells(1, 2), "2024-01-31");
}

// The formats a workbook gives its numbers read back by cell: a column's
// written format, built-in and custom formats of a foreign file; General
// cells and texts are left out.
TEST_F(WorkbookTest, NumberFormatsReadBackByCell) {
    TSheetData sheet("金额");
    sheet.Captions = {"科目", "金额"};
    // One format for each column; the empty one leaves the column in the General format.
    sheet.ColFormats = {"", "#,##0.00"};
    sheet.SetText(0, 0, "人大事务");
    sheet.SetNumber(1, 0, 2000.5);
    const std::string written = path("格式.xlsx");
    WriteWorkbook(written, {sheet});
    const auto formats = WorkbookNumberFormats(written, 0);
    // The result is keyed by Excel's cell references. The captions take row 1, so the first data
    // row is A2 and B2; A2 holds a text and has no entry.
    EXPECT_EQ(formats.count("A2"), 0u);
    ASSERT_EQ(formats.count("B2"), 1u);
    EXPECT_EQ(formats.at("B2"), "#,##0.00");

    // Format 4 is used without being defined here: its code is built into Excel, and the reader
    // has to know it. Format 176 is defined in the file.
    const std::string styles =
        R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1">)"
        R"(<numFmt numFmtId="176" formatCode="0.000"/></numFmts>)"
        R"(<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="4"/><xf numFmtId="176"/></cellXfs></styleSheet>)";
    const std::string foreign = write(
        "foreign.xlsx", oneSheetXlsx(worksheet(R"(<row r="1"><c r="A1" s="0"><v>1</v></c><c r="B1" s="1"><v>2</v></c>)"
                                               R"(<c r="C1" s="2"><v>3</v></c><c r="D1" s="7"><v>4</v></c></row>)"),
                                     "", styles));
    // A1 is General, and D1 names style 7 of a table with three, so neither has an entry.
    EXPECT_EQ(WorkbookNumberFormats(foreign, 0),
              (std::map<std::string, std::string>{{"B1", "#,##0.00"}, {"C1", "0.000"}}));
    EXPECT_THROW(WorkbookNumberFormats(foreign, 1), EQELException);
}

TEST_F(WorkbookTest, GridReaderOnAnEmptySheetAndOnFilesThatAreNoWorkbook) {
    WriteWorkbook(path("empty.xlsx"), {TSheetData("空表")});
    TXlsGrid grid;
    grid.Open(path("empty.xlsx"));
    grid.OpenSheet(1);
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.ColCount(), 0);
    // An empty sheet has no cell even at (1, 1), and asking for one gives an empty text.
    EXPECT_EQ(grid.Cells(1, 1), "");
    EXPECT_EQ(ErrorOf([&] { grid.OpenSheet(2); }), "Excel文件“" + path("empty.xlsx") + "”中没有第2个工作表。");

    const std::string notes = write("notes.xls", "这不是工作簿");
    EXPECT_EQ(ErrorOf([&] { grid.Open(notes); }), "文件“" + notes + "”不是Excel工作簿。");
    // A failed Open must not leave the earlier workbook active, or a caller would go on reading
    // cells of the wrong file.
    EXPECT_FALSE(grid.Active());  // the workbook open before is closed
    EXPECT_EQ(ErrorOf([&] { grid.Open(path("missing.xlsx")); }), "文件“" + path("missing.xlsx") + "”不存在。");
}

}  // namespace

}  // namespace test_workbook
