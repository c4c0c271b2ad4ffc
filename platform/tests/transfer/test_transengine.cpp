// The data-transfer engine: the sheet source, schemes, the text-file
// target, the frame and its setup window.
#include "test_util.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/text.h"
#include "platform/testing/scripteduser.h"
#include "platform/sharedclient.h"
#include "platform/sheet/sheet.h"

namespace test_transengine {

using namespace platform;
using namespace platform::sharedclient;
using platform::testing::ErrorOf;

namespace {

namespace fs = std::filesystem;

// Sample pay data made for the edge cases: the caption 姓名 stands twice, and the right-hand column
// holds 右 in each row, so taking the wrong one shows. The names take 4 and 8 bytes in GBK, and the
// amounts include a whole number and fractions.
TSheetData PayGrid() {
    TSheetData s;
    s.Captions = {"姓名", "账号", "实发合计", "姓名"};
    s.AppendRow({TSheetCell::MakeText("张三"), TSheetCell::MakeText("6222001"), TSheetCell::MakeNumber(3250.5),
                 TSheetCell::MakeText("右")});
    s.AppendRow({TSheetCell::MakeText("李四"), TSheetCell::MakeText("6222002"), TSheetCell::MakeNumber(4100),
                 TSheetCell::MakeText("右")});
    s.AppendRow({TSheetCell::MakeText("欧阳小明"), TSheetCell::MakeText("6222003"), TSheetCell::MakeNumber(0.3),
                 TSheetCell::MakeText("右")});
    return s;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test's own folder.
struct TempDir : platform::testing::TTempDir {
    TempDir() : TTempDir("k8trans-") {}
};

// The saved scheme is compared with this text character by character, so it has to stay in the
// form the frame writes: these settings in this order, with CR LF. A field line gives source
// field, caption, width, alignment and fill. With the delimiter empty the file is fixed-width. The
// fields stand in another order than in the grid.
const char* kScheme =
    "Engine=TextFile\r\n"
    "Delimiter=\r\n"
    "CaptionLine=0\r\n"
    "Encoding=GBK\r\n"
    "Field=账号|账号|10|L|\r\n"
    "Field=姓名|户名|10|L|\r\n"
    "Field=实发合计|金额|12|R|0\r\n";

}  // namespace

TEST(TransEngine, TheSheetSourceOffersEveryColumnAsText) {
    TSheetData grid = PayGrid();
    TSheetSourceEngine engine(grid);
    EXPECT_EQ(engine.EngineType(), tetSource);
    EXPECT_TRUE(engine.Initialize() && engine.Initialized() && engine.Established());
    // This source has nothing to set up, so it offers no configuration object.
    EXPECT_EQ(engine.GetConfigWise(), nullptr);
    ITransPort& port = *engine.GetTransPort();
    EXPECT_EQ(port.FieldCount(), 4);
    EXPECT_EQ(port.DataCount(), 3);
    ITransValue* name = port.FindField("姓名");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetIndex(), 0);  // the left one of two equal captions
    EXPECT_EQ(name->GetDataType(), tdtText);
    // Captions are matched whole and exactly: neither an inserted space nor the beginning of a
    // caption finds the field.
    EXPECT_EQ(port.FindField("姓 名"), nullptr);
    EXPECT_EQ(port.FindField("实发"), nullptr);
    std::vector<std::string> amounts;
    // The usual walk over a port. Numbers come as their shortest text: 4100 without decimals, and
    // 0.3 without the digits of its binary value.
    for (port.MoveFirst(); !port.IsEof(); port.MoveNext()) amounts.push_back(port.Fields(2)->GetString());
    EXPECT_EQ(amounts, (std::vector<std::string>{"3250.5", "4100", "0.3"}));
    // Four fields have the indexes 0 to 3, so 4 is the first one outside, and it raises an error.
    EXPECT_NE(ErrorOf([&] { port.Fields(4); }), "(no error)");

    TSheetData captionsOnly;
    captionsOnly.Captions = {"姓名"};
    TSheetSourceEngine empty(captionsOnly);
    // With no rows, MoveFirst stands at the end at once, so a loop like the one above runs no
    // round.
    empty.GetTransPort()->MoveFirst();
    EXPECT_EQ(empty.GetTransPort()->DataCount(), 0);
    EXPECT_TRUE(empty.GetTransPort()->IsEof());
}

TEST(TransEngine, AStoredSchemeWritesTheGridInItsOrderAndWidths) {
    TempDir dir;
    TSheetData grid = PayGrid();
    // A folder that doesn't exist is no error, and the TextFile engine is found all the same.
    LoadEngineFromDir("/nonexistent");
    ASSERT_NE(FindTransEngine("TextFile"), nullptr);
    TTransFrame frame;
    // The flag true gives the frame ownership of the engine made with new. Tests whose source is a
    // local variable pass false, because the frame must not delete that one.
    frame.SetImportEngine(new TSheetSourceEngine(grid), true);
    std::istringstream conf(kScheme);
    frame.LoadConfFromStream(conf);
    const fs::path file = dir.path / "代发.txt";
    // The file name is a parameter of the run and not a part of the scheme, so it doesn't appear
    // in the text saved below.
    frame.AddParam("文件名=" + file.string());
    EXPECT_EQ(frame.Transport(), 3);
    // Worked out for the first record: the account takes 7 bytes and 3 blanks, the name 4 bytes
    // and 6 blanks, and the amount 3250.5 takes 6 characters with 6 zeros in front to fill its
    // width of 12.
    EXPECT_EQ(fromGbk(ReadFile(file)),
              "6222001   张三      0000003250.5\r\n"
              "6222002   李四      000000004100\r\n"
              "6222003   欧阳小明  0000000000.3\r\n");
    // Widths count bytes of the code page: 欧阳小明 takes 8 of 10.
    const std::string bytes = ReadFile(file);
    // The widths 10, 10 and 12 make 32 bytes, the whole record without its line end. With CR LF a
    // record takes 34.
    EXPECT_EQ(bytes.substr(0, 32), "6222001   " + toGbk("张三") + "      0000003250.5");
    EXPECT_EQ(bytes.size(), 3u * 34);

    std::ostringstream saved;
    frame.SaveConfToStream(saved, false);
    EXPECT_EQ(saved.str(), kScheme);
    // A second frame loads what the first one saved and must save the same text again, so nothing
    // changes on the way through a file.
    TTransFrame again;
    std::istringstream back(saved.str());
    again.LoadConfFromStream(back);
    std::ostringstream savedAgain;
    again.SaveConfToStream(savedAgain, false);
    EXPECT_EQ(savedAgain.str(), kScheme);
}

TEST(TransEngine, DelimitedFilesQuoteWhatWouldBreakThem) {
    TempDir dir;
    TSheetData grid;
    grid.Captions = {"名称", "备注"};
    grid.AppendRow({TSheetCell::MakeText("a,b"), TSheetCell::MakeText("说\"明")});
    LoadEngineFromDir("");
    TTransFrame frame;
    TSheetSourceEngine source(grid);
    frame.SetImportEngine(&source, false);
    // Width 0 sets no limit and adds no padding. The scheme is accepted with LF line ends too.
    frame.SetScheme(TTransScheme::Parse(
        "Engine=TextFile\nDelimiter=,\nCaptionLine=1\nEncoding=UTF-8\nField=名称|名称|0|L|\nField=备注|备注|0|L|\n"));
    frame.AddParam("文件名=" + (dir.path / "x.csv").string());
    frame.Transport();
    // A value with the delimiter or a quote is put in quotes, and a quote inside it is doubled.
    // The UTF-8 file starts directly with the captions, without a byte order mark.
    EXPECT_EQ(ReadFile(dir.path / "x.csv"), "名称,备注\r\n\"a,b\",\"说\"\"明\"\r\n");
}

// Byte by byte, as a bank's reader takes the file: records at CR LF, fields at
// the delimiter's bytes, a quoted field read whole.
std::vector<std::vector<std::string>> ReadDelimited(const std::string& bytes, const std::string& delimiter) {
    // One record with one empty field is there from the start, so back().back() below is valid
    // from the first byte on.
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Taken anew for each byte, since adding a field or a record can move the strings and
        // leave an older reference dangling.
        std::string& field = records.back().back();
        if (quoted) {
            // Two quotes in a row inside a quoted field stand for one. The length test keeps the
            // look ahead inside the data, so a quote as the last byte counts as the closing one.
            if (bytes[i] == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (bytes[i] == '"') {
                quoted = false;
            } else {
                field += bytes[i];
            }
        } else if (bytes[i] == '"' && field.empty()) {
            // A quote opens a quoted field only when it comes first. After other bytes it is an
            // ordinary character.
            quoted = true;
        } else if (bytes.compare(i, 2, "\r\n") == 0) {
            // The new record begins with one empty field, and the LF is skipped. A CR or LF
            // standing alone doesn't end a record here and falls through to the field.
            records.emplace_back(1);
            ++i;
        } else if (bytes.compare(i, delimiter.size(), delimiter) == 0) {
            // The match is on bytes, not characters. The second byte of a GBK character can equal
            // '|', and would end the field here if the writer had left the value unquoted.
            records.back().emplace_back();
            // The loop adds one itself, so only the rest of the delimiter is skipped: for ",," i
            // grows by 1 here and by 1 in the loop.
            i += delimiter.size() - 1;
        } else {
            field += bytes[i];
        }
    }
    // The last CR LF has opened an empty record, which is dropped. A file without that line end
    // would lose its last real record here and fail the comparison.
    records.pop_back();  // after the last CR LF
    return records;
}

// A payee name never splits a record or a field: delimited files quote what
// holds the delimiter (in the file's code page) or a line break, fixed-width
// files refuse a line break.
TEST(TransEngine, AValueNeverSplitsARecordOrAField) {
    LoadEngineFromDir("");
    // Each name is awkward for some scheme below. For example, "a," with the delimiter ",," would
    // give a,,,6222001 when unquoted, and a reader splits that at the first two commas into "a"
    // and ",6222001".
    const std::string names[] = {"一，二", "张\r\n三", "李\n四", "王|五", "a\tb", "秥", "赵,六", "a,", "普通"};
    const struct {
        const char* delimiter;
        const char* encoding;
    } schemes[] = {{"，", "GBK"}, {"，", "UTF-8"}, {"|", "GBK"}, {"TAB", "GBK"}, {",", "GBK"}, {"|", "UTF-8"}, {",,", "UTF-8"}};
    for (const auto& scheme : schemes) {
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(scheme.delimiter) + " " + scheme.encoding + " " + name);
            TempDir dir;
            TSheetData grid;
            grid.Captions = {"姓名", "账号"};
            grid.AppendRow({TSheetCell::MakeText(name), TSheetCell::MakeText("6222001")});
            // A plain second record shows whether anything of the first has spilled over into the
            // next.
            grid.AppendRow({TSheetCell::MakeText("后一条"), TSheetCell::MakeText("6222002")});
            TTransFrame frame;
            TSheetSourceEngine source(grid);
            frame.SetImportEngine(&source, false);
            // The scheme has no CaptionLine setting, and the file then begins with the first
            // record, as the expected value below has it.
            frame.SetScheme(TTransScheme::Parse(std::string("Engine=TextFile\nDelimiter=") + scheme.delimiter +
                                                "\nEncoding=" + scheme.encoding +
                                                "\nField=姓名|户名|0|L|\nField=账号|账号|0|L|\n"));
            frame.AddParam("文件名=" + (dir.path / "pay.txt").string());
            ASSERT_EQ(frame.Transport(), 2);
            const bool gbk = std::string(scheme.encoding) == "GBK";
            // The scheme spells the tab as the word TAB, while the reader needs the character
            // itself.
            const std::string delimiter = std::string(scheme.delimiter) == "TAB" ? "\t" : scheme.delimiter;
            // The delimiter has to be in the file's code page: "，" is two bytes in GBK and three
            // in UTF-8.
            const auto records = ReadDelimited(ReadFile(dir.path / "pay.txt"), gbk ? toGbk(delimiter) : delimiter);
            // The reader returns the raw bytes of the file, so the expected texts are converted in
            // the same way.
            const std::vector<std::vector<std::string>> expected = {{gbk ? toGbk(name) : name, "6222001"},
                                                                    {gbk ? toGbk("后一条") : "后一条", "6222002"}};
            EXPECT_EQ(records, expected);
        }
    }
    // Fixed width: a line break is refused naming the record and field, and no file is written.
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TempDir dir;
        TSheetData grid;
        grid.Captions = {"姓名", "账号"};
        grid.AppendRow({TSheetCell::MakeText("后一条"), TSheetCell::MakeText("6222002")});
        // The name goes into the second record this time, so the message must count records from 1
        // and the first record is a good one.
        grid.AppendRow({TSheetCell::MakeText(name), TSheetCell::MakeText("6222001")});
        TTransFrame frame;
        TSheetSourceEngine source(grid);
        frame.SetImportEngine(&source, false);
        // With no Delimiter line the file is fixed-width. All the names fit into 10 bytes, so only
        // a line break can make the run fail.
        frame.SetScheme(TTransScheme::Parse("Engine=TextFile\nEncoding=GBK\nField=姓名|户名|10|L|\nField=账号|账号|8|L|\n"));
        const fs::path file = dir.path / "pay.txt";
        frame.AddParam("文件名=" + file.string());
        if (name.find_first_of("\r\n") == std::string::npos) {
            EXPECT_EQ(frame.Transport(), 2);
            const std::string text = fromGbk(ReadFile(file));
            // Two records give two line feeds. One more would mean that a name had brought its
            // own.
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
        } else {
            EXPECT_EQ(ErrorOf([&] { frame.Transport(); }),
                      "第2条记录的字段“姓名”的内容“" + name + "”含有换行符，无法写入定长格式的文件。");
            // Although the first record was good, not even a partial file may remain.
            EXPECT_FALSE(fs::exists(file));
        }
    }
}

TEST(TransEngine, FaultsAreReportedAndLeaveNoFile) {
    TempDir dir;
    TSheetData grid = PayGrid();
    LoadEngineFromDir("");
    const fs::path file = dir.path / "out.txt";
    // Each run has a frame and a source of its own, so no scheme or parameter carries over.
    // ErrorOf covers only Transport: the schemes given to run must parse, and the faults tested
    // here come up during the transfer.
    auto run = [&](const std::string& scheme, bool withFile = true) {
        TTransFrame frame;
        TSheetSourceEngine source(grid);
        frame.SetImportEngine(&source, false);
        frame.SetScheme(TTransScheme::Parse(scheme));
        if (withFile) frame.AddParam("文件名=" + file.string());
        return ErrorOf([&] { frame.Transport(); });
    };
    EXPECT_EQ(run("Engine=TextFile\nField=部门|部门|0|L|\n"), "数据源中没有字段“部门”。");
    // 张三 and 李四 fit into 6 bytes in GBK and in UTF-8 alike, while 欧阳小明 doesn't, so the third
    // record is the one named.
    EXPECT_EQ(run("Engine=TextFile\nField=姓名|户名|6|L|\n"), "第3条记录的字段“姓名”的内容“欧阳小明”超过宽度6。");
    // An unknown engine name gets through parsing and is refused only when the transfer starts.
    EXPECT_EQ(run("Engine=Dbf\nField=姓名|户名|6|L|\n"), "传输引擎“Dbf”未加载。");
    EXPECT_EQ(run("Engine=TextFile\nField=姓名|户名|0|L|\n", false), "传输参数中没有文件名。");
    EXPECT_FALSE(fs::exists(file));
    // An empty folder also rules out a leftover under some other name, which the check on out.txt
    // alone would miss.
    EXPECT_TRUE(fs::is_empty(dir.path));

    const struct { const char* text; const char* error; } bad[] = {
        {"Engine=TextFile\n", "传输方案第1行有误：没有字段"},
        {"Field=a|b|1|L|\n", "传输方案第1行有误：缺少 Engine"},
        {"Engine=TextFile\nField=a|b|x|L|\n", "传输方案第2行有误：宽度“x”无效"},
        {"Engine=TextFile\nField=a|b|1|C|\n", "传输方案第2行有误：对齐应为 L 或 R"},
        {"Engine=TextFile\nField=a|b|1\n", "传输方案第2行有误：字段应为“源字段|标题|宽度|对齐|填充”"},
        {"Engine=TextFile\nColour=red\n", "传输方案第2行有误：未知的设置“Colour”"},
        {"Engine=TextFile\nEncoding=Big5\n", "传输方案第2行有误：不支持的编码“Big5”"},
        {"just text", "传输方案第1行有误：缺少“=”"},
        {"Engine=TextFile\nDelimiter=\"\nField=a|b|1|L|\n", "传输方案第2行有误：分隔符不能含有引号或换行符"},
        {"Engine=TextFile\nDelimiter=,\"\nField=a|b|1|L|\n", "传输方案第2行有误：分隔符不能含有引号或换行符"},
        {"Engine=TextFile\nDelimiter=,\r\r\nField=a|b|1|L|\n", "传输方案第2行有误：分隔符不能含有引号或换行符"},
        {"Engine=TextFile\nField=a|b|1|L|\r\r\n", "传输方案第2行有误：填充应为一个字符"},
        {"Engine=TextFile\nField=a|b|1|L|\t\n", "传输方案第2行有误：填充应为一个字符"},
        {"Engine=TextFile\nField=a|b|1|L|\xa3\n", "传输方案第2行有误：填充应为一个字符"},
    };
    for (const auto& b : bad) EXPECT_EQ(ErrorOf([&] { TTransScheme::Parse(b.text); }), b.error) << b.text;
}

TEST(TransEngine, TheSetupWindowTakesAConfirmedSchemeOnly) {
    TScriptedUser user;
    TTransFrame frame;
    frame.SetScheme(TTransScheme::Parse(kScheme));
    // Written in the form ToText gives, with CR LF and all the settings, because it is compared
    // with that text as it stands.
    const std::string changed = "Engine=TextFile\r\nDelimiter=TAB\r\nCaptionLine=1\r\nEncoding=GBK\r\nField=姓名|户名|0|L|\r\n";
    // The answer is set up before the call, since TransFrameSetup shows the window and returns
    // only after it is closed. The callback plays the user meanwhile.
    user.ExpectModalForm("传输方案设置", [&](TForm& f) {
        f.SetValue("MemoScheme", changed);
        f.Execute("确定");
    });
    EXPECT_TRUE(TransFrameSetup(frame));
    EXPECT_EQ(frame.Scheme().ToText(), changed);

    user.ExpectModalForm("传输方案设置", [&](TForm& f) {
        f.SetValue("MemoScheme", "Engine=TextFile\r\n");
        f.Execute("确定");
    });
    // Confirming a scheme that doesn't parse shows the parser's message as a hint, and the setup
    // returns false, just as it does for a cancel.
    user.ExpectHint("传输方案第1行有误：没有字段");
    EXPECT_FALSE(TransFrameSetup(frame));
    user.ExpectModalForm("传输方案设置", [&](TForm& f) { f.Execute("取消"); });
    EXPECT_FALSE(TransFrameSetup(frame));
    // After a faulty scheme and a cancel, the frame still has the scheme that was confirmed first.
    EXPECT_EQ(frame.Scheme().ToText(), changed);
    user.Verify();
}

}  // namespace test_transengine
