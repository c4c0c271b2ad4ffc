// The document writer: model, merges, the saved package; rich text.
#include "test_util.h"
#include <gtest/gtest.h>

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "platform/core/text.h"
#include "platform/sharedclient.h"

namespace test_fadocument {

using namespace platform;
using namespace platform::sharedclient;
using platform::testing::ErrorOf;

namespace {

namespace fs = std::filesystem;

// Each object gets a folder of its own: the process id separates test programs running side by
// side, and the object's address separates objects alive at the same time in one process. The
// folder goes with everything in it when the object does, so files written there by a test, or by
// a program it starts, need no clean-up.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("k8doc-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

std::string ReadEntry(const std::string& file, const char* name) { return platform::testing::ReadZipEntry(file, name); }

// The item block of the declaration (table 3 of the export): the label
// over rows 1-14 in column 1, the purchase way in row 1, headings in row 2
// and one line per detail row in rows 3-14, blocks 2-11, 12-15, 16-20,
// merged from the right and the rows from the bottom up, texts at the
// blocks' last column and row.
void WriteItemBlock(IFADocTable& t, const std::vector<std::array<std::string, 3>>& rows) {
    for (int r = 14; r >= 2; --r) {
        // Row 2 takes the headings, and a later row r takes entry r - 3. With three entries, row 5
        // shows entry 2, while row 6 would need entry 3, which does not exist, so it gets three
        // empty texts instead of a read past the end.
        const std::array<std::string, 3> texts = r == 2 ? std::array<std::string, 3>{"品名", "数量", "金额"}
                                                 : r - 3 < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(r - 3)]
                                                                                          : std::array<std::string, 3>{};
        const int align = r == 2 ? 2 : 0;
        // The arguments are first column, first row, option, last row, last column: the second
        // pair has the row in front. WriteCell takes the column first, then the row.
        t.MergeCells(16, r, 0, r, 20);
        t.WriteCell(20, r, r == 2 ? 2 : 3, texts[2]);
        t.MergeCells(12, r, 0, r, 15);
        t.WriteCell(15, r, r == 2 ? 2 : 3, texts[1]);
        // This block's text goes in before its merge, the other two blocks' texts after theirs.
        // Both orders must end with the text shown at the block's first column.
        t.WriteCell(11, r, r == 2 ? align : 1, texts[0]);
        t.MergeCells(2, r, 0, r, 11);
    }
    t.MergeCells(2, 1, 0, 1, 20);
    t.WriteCell(20, 1, 0, "公开招标");
    t.WriteCell(1, 14, 0, "项目采购方式");  // text before the merge
    t.MergeCells(1, 1, 1, 14, 1);
    t.WriteCell(1, 40, 0, "项目绩效评价结论");
    t.MergeCells(1, 15, 1, 40, 1);
    t.MergeCells(2, 15, 0, 40, 20);
    t.WriteCell(20, 40, 0, "结论\r\n第二行");  // text after the merge
}

}  // namespace

TEST(FADocument, TheDeclarationItemBlockKeepsItsMergesAndAnchorTexts) {
    TFADocument doc;
    doc.NewDocument(0);
    doc.WriteParagraph("项目申报书", 2, 18, "宋体", true);
    doc.WriteParagraph("", 1, 0, "", false);
    auto& t = doc.AddTable(20, 40, 2);
    WriteItemBlock(t, {{"电脑", "3", "15000"}, {"打印机", "1", "2000"}, {"桌椅", "10", "8000"}});
    t.EndTable();
    doc.EndDocument(0);

    const TFADocTable& table = *doc.Tables().at(0);
    // Rows 3-14: 12 item rows, three blocks each.
    int itemRows = 0;
    for (int r = 3; r <= 14; ++r) {
        const TFADocMerge* a = table.MergeAt(2, r);
        const TFADocMerge* b = table.MergeAt(12, r);
        const TFADocMerge* c = table.MergeAt(16, r);
        // Stops the test when a merge is missing, because the three pointers are dereferenced
        // next.
        ASSERT_TRUE(a && b && c) << r;
        EXPECT_EQ((std::array<int, 6>{a->Col1, a->Col2, b->Col1, b->Col2, c->Col1, c->Col2}),
                  (std::array<int, 6>{2, 11, 12, 15, 16, 20}));
        ++itemRows;
    }
    EXPECT_EQ(itemRows, 12);
    // Written at column 11, the block's last, and read at column 2, its first: a merged block
    // shows its text at its top left cell.
    EXPECT_EQ(table.ShownText(2, 3), "电脑");
    EXPECT_EQ(table.ShownText(12, 4), "1");
    EXPECT_EQ(table.ShownText(16, 5), "8000");
    EXPECT_EQ(table.ShownText(2, 6), "");  // rows 6-14 stay empty with 3 detail rows
    EXPECT_EQ(table.ShownText(2, 2), "品名");
    EXPECT_EQ(table.ShownText(1, 1), "项目采购方式");
    // Row 7 is neither the first nor the last row of the label's merge (rows 1-14), so MergeAt has
    // to answer for cells inside a merge too.
    EXPECT_EQ(table.MergeAt(1, 7)->Option, 1);
    EXPECT_EQ(table.ShownText(1, 15), "项目绩效评价结论");
    EXPECT_EQ(table.ShownText(2, 15), "结论\r\n第二行");
    // A cell inside the big block but away from its top left corner shows nothing, although the
    // block has a text.
    EXPECT_EQ(table.ShownText(5, 20), "");
    // Rows 2-14 are 13 rows of three merges, 39 in all. The other four are the purchase way, the
    // two labels in column 1 and the conclusion block, which makes 43.
    EXPECT_EQ(table.Merges().size(), 3u * 13 + 4);
}

TEST(FADocument, SavesAWordProcessingPackageUnderTheGivenName) {
    TempDir dir;
    TFADocument doc;
    doc.NewDocument(0);
    doc.WriteParagraph("第 1 页", 3, 10, "宋体", false);
    // The angle brackets and the ampersand must be escaped in the saved XML. Written raw, they
    // would read as an unclosed tag, and loading the document part below would fail.
    doc.WriteParagraph("        项目名称：\t办公楼<维修>&改造", 1, 11, "宋体", false);
    auto& t = doc.AddTable(20, 40, 2);
    WriteItemBlock(t, {{"电脑", "3", "15000"}});
    t.EndTable();
    doc.WriteText("第一段\r\n第二段");
    doc.EndDocument(0);
    const std::string path = dir.path.string() + "/" + "办公楼维修" + "项目申报书.doc";
    doc.SaveAs(path);
    doc.Close();
    ASSERT_TRUE(fs::exists(path));
    // Has to be counted before the LibreOffice step at the end, which puts more entries into the
    // same folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);  // no temporary left

    EXPECT_NE(ReadEntry(path, "[Content_Types].xml").find("wordprocessingml.document.main+xml"), std::string::npos);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(ReadEntry(path, "word/document.xml").c_str()));
    const auto body = xml.child("w:document").child("w:body");
    EXPECT_NE(std::string(body.first_child().select_node(".//w:t").node().text().get()).find("第 1 页"),
              std::string::npos);
    // Alignment 3 of the first paragraph is saved as "right".
    EXPECT_STREQ(body.first_child().child("w:pPr").child("w:jc").attribute("w:val").value(), "right");
    const auto tbl = body.child("w:tbl");
    int rows = 0;
    for (auto tr : tbl.children("w:tr")) {
        ++rows;
        // A cell without gridSpan covers one column. Row 3 adds up as 1 for the label, then 10, 4
        // and 5 for its blocks, which is 20; a row with another sum would not fit the table's
        // grid.
        int span = 0;
        for (auto tc : tr.children("w:tc")) {
            const auto gs = tc.child("w:tcPr").child("w:gridSpan");
            span += gs ? gs.attribute("w:val").as_int() : 1;
        }
        EXPECT_EQ(span, 20) << "row " << rows;
    }
    EXPECT_EQ(rows, 40);
    // Row 3: column 1 continues the label's vertical merge, then 电脑 in a cell spanning 10 columns.
    const auto row3 = tbl.find_child([n = 0](pugi::xml_node x) mutable { return std::string(x.name()) == "w:tr" && ++n == 3; });
    auto cells = row3.children("w:tc").begin();
    EXPECT_TRUE(cells->child("w:tcPr").child("w:vMerge"));
    // In WordprocessingML a vMerge without a value continues the merge from the row above; the row
    // that starts one carries "restart".
    EXPECT_FALSE(cells->child("w:tcPr").child("w:vMerge").attribute("w:val"));
    ++cells;
    EXPECT_EQ(cells->child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(), 10);
    EXPECT_STREQ(cells->select_node(".//w:t").node().text().get(), "电脑");

    // Opens in LibreOffice when it is installed.
    if (std::system("command -v libreoffice >/dev/null 2>&1") == 0) {
        // HOME points into the temporary folder so that the profile LibreOffice creates is removed
        // with it. The cd matters as well: without an output folder given, the PDF is written to
        // the current one.
        const std::string cmd = "cd '" + dir.path.string() + "' && HOME='" + dir.path.string() +
                                "' libreoffice --headless --convert-to pdf '" + path + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        EXPECT_TRUE(fs::exists(dir.path / "办公楼维修项目申报书.pdf"));
    }
}

TEST(FADocument, AnUnwritableFolderFailsWithoutAFileAndTheWriterStillFinishes) {
    TempDir dir;
    TFADocument doc;
    doc.NewDocument(0);
    doc.WriteParagraph("项目评审报告", 2, 24, "宋体", true);
    auto& t = doc.AddTable(3, 3, 2);
    EXPECT_EQ(ErrorOf([&] { t.WriteCell(4, 1, 0, "x"); }), "单元格（第4列，第1行）超出表格范围（3列3行）。");
    EXPECT_EQ(ErrorOf([&] { doc.SaveAs(dir.path.string() + "/x.doc"); }), "文档尚未结束，不能保存。");
    // The table was left open on purpose: finishing the document must end it too, which the check
    // on Ended() shows.
    doc.EndDocument(0);  // after an error too
    EXPECT_TRUE(doc.Finished());
    EXPECT_TRUE(doc.Tables()[0]->Ended());
    const std::string missing = dir.path.string() + "/无此目录/项目评审报告.doc";
    // ErrorOf gives "(no error)" when nothing was thrown, so this accepts whichever message the
    // failed save brings.
    EXPECT_NE(ErrorOf([&] { doc.SaveAs(missing); }), "(no error)");
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(ErrorOf([&] { doc.WriteParagraph("x", 1, 11, "宋体", false); }), "文档已结束，不能再写入。");
}

TEST(FADocument, MergesAbsorbWhatTheyCoverAndRefuseToCutEarlierOnes) {
    TFADocTable t(6, 6, 2);
    t.MergeCells(2, 2, 0, 2, 3);
    t.MergeCells(2, 3, 0, 3, 3);
    // Both earlier merges lie wholly inside columns 2-3 and rows 2-3, so they are replaced by this
    // one, with its option 1.
    t.MergeCells(2, 2, 1, 3, 3);  // covers both
    ASSERT_EQ(t.Merges().size(), 1u);
    EXPECT_EQ(t.Merges()[0].Option, 1);
    // Shares cell (3, 3) with the existing merge without containing all of it, so it is refused
    // and the earlier merge stays.
    EXPECT_EQ(ErrorOf([&] { t.MergeCells(3, 3, 0, 4, 4); }), "合并区域（第3至4列，第3至4行）与已合并的区域交叉。");
    // The last row, 3, comes before the first row, 4. The limits are refused, not swapped.
    EXPECT_EQ(ErrorOf([&] { t.MergeCells(4, 4, 0, 3, 4); }), "合并区域无效：第4至4列，第4至3行。");
    t.MergeCells(5, 5, 0, 5, 5);  // one cell: nothing to merge
    EXPECT_EQ(t.Merges().size(), 1u);
}

struct RtfCase {
    std::string rtf;
    const char* plain;
};

TEST(RichText, ConvertsStoredRichTextToThePlainTextTheControlShows) {
    const RtfCase cases[] = {
        {"{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
         "{\\colortbl ;\\red0\\green0\\blue0;}{\\*\\generator Riched20 5.50;}"
         "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs18 \\'b0\\'ec\\'b9\\'ab\\'c2\\'a5\\par\r\n"
         "\\'b5\\'da\\'b6\\'fe\\'d0\\'d0 line\\tab end\\par\r\n}",
         "办公楼\r\n第二行 line\tend"},
        {"{\\rtf1\\uc1 \\u21150?\\u20844?\\u27004?\\par}", "办公楼"},
        {"{\\rtf1\\uc2 A\\u-28800??B}", "A\xe8\xbe\x80" "B"},  // a negative code: U+8F80
        {"{\\rtf1 a\\{b\\}c\\\\d\\line e}", "a{b}c\\d\r\ne"},
        {"{\\rtf1 {\\*\\unknown hidden}shown{\\pict 0102ff}\\par\\par}", "shown\r\n"},
        {"plain text, not rtf", "plain text, not rtf"},
        {"{\\rtf1 cut \\'b0", "cut "},       // a broken end gives what can be read
        {"{\\rtf1 {{{{ deep", " deep"},
        {"{\\rtf1 \\'ff\\'ffX}", "X"},       // bytes outside the code page are dropped
    };
    for (const auto& c : cases) EXPECT_EQ(RichTextToPlain(c.rtf), c.plain) << c.rtf;
}

}  // namespace test_fadocument
