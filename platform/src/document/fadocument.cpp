// The document writer: the in-memory model and its WordprocessingML form.
#include "platform/document/fadocument.h"

#include <zip.h>

#include <algorithm>
#include <sstream>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "platform/core/errors.h"
#include "platform/core/tempfile.h"

namespace platform::sharedclient {

namespace {

constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

[[noreturn]] void fail(const std::string& what) { throw EQELException(what); }

// Codes other than 2 and 3, 0 included, fall back to left.
const char* jcOf(int alignment) {
    switch (alignment) {
    case 2: return "center";
    case 3: return "right";
    default: return "left";
    }
}

// Runs of text with line breaks and tabs.
void appendRuns(pugi::xml_node p, std::string_view text, const TFADocItem* format) {
    pugi::xml_node r = p.append_child("w:r");
    // The properties must precede the text in a run, and their children follow the schema's order:
    // fonts, bold, sizes.
    if (format && (format->Bold || format->Size > 0 || !format->Font.empty())) {
        pugi::xml_node rPr = r.append_child("w:rPr");
        if (!format->Font.empty()) {
            pugi::xml_node f = rPr.append_child("w:rFonts");
            for (const char* a : {"w:ascii", "w:hAnsi", "w:eastAsia"}) f.append_attribute(a) = format->Font.c_str();
        }
        if (format->Bold) rPr.append_child("w:b");
        if (format->Size > 0) {
            // The unit is half a point, so size 12 is written as 24.
            rPr.append_child("w:sz").append_attribute("w:val") = format->Size * 2;
            rPr.append_child("w:szCs").append_attribute("w:val") = format->Size * 2;
        }
    }
    std::string run;
    // Writes out the text gathered so far. It runs before each break or tab to keep the order, and
    // once at the end for the rest: "a", tab, "b" gives w:t, w:tab, w:t. Without "preserve",
    // spaces at the edges could be lost.
    auto flush = [&] {
        if (run.empty()) return;
        pugi::xml_node t = r.append_child("w:t");
        t.append_attribute("xml:space") = "preserve";
        t.text().set(run.c_str());
        run.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            flush();
            r.append_child("w:br");
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\t') {
            flush();
            r.append_child("w:tab");
        } else if (static_cast<unsigned char>(c) >= 0x20 || c < 0) {
            // Bytes from 0x80 up belong to multi-byte UTF-8 characters and are kept.
            run += c;
        }  // other control characters have no place in XML text
    }
    flush();
}

// An empty text still yields a paragraph, which appendTable needs because a table cell must
// contain one. A null format leaves out the run properties.
void appendParagraph(pugi::xml_node parent, std::string_view text, int alignment, const TFADocItem* format) {
    pugi::xml_node p = parent.append_child("w:p");
    p.append_child("w:pPr").append_child("w:jc").append_attribute("w:val") = jcOf(alignment);
    if (!text.empty()) appendRuns(p, text, format);
}

// Writes the table row by row. In each row a merged area becomes one cell widened by w:gridSpan,
// and w:vMerge ties the cells of its rows together.
void appendTable(pugi::xml_node body, const TFADocTable& t) {
    pugi::xml_node tbl = body.append_child("w:tbl");
    pugi::xml_node pr = tbl.append_child("w:tblPr");
    pugi::xml_node w = pr.append_child("w:tblW");
    // With type "pct" the unit is a fiftieth of a percent, so 5000 is the full width.
    w.append_attribute("w:w") = 5000;
    w.append_attribute("w:type") = "pct";
    if (t.Style() != 0) {
        pugi::xml_node borders = pr.append_child("w:tblBorders");
        for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
            pugi::xml_node b = borders.append_child(side);
            b.append_attribute("w:val") = "single";
            // Border widths count in eighths of a point, so 4 is half a point.
            b.append_attribute("w:sz") = 4;
            b.append_attribute("w:space") = 0;
            b.append_attribute("w:color") = "000000";
        }
    }
    pr.append_child("w:tblLayout").append_attribute("w:type") = "fixed";
    pugi::xml_node grid = tbl.append_child("w:tblGrid");
    // In twentieths of a point: four columns get 2250 each, and a cell spanning two of them gets
    // 4500. The constructor refuses fewer than one column, so the division is valid.
    const int width = 9000 / t.ColCount();
    for (int c = 0; c < t.ColCount(); ++c) grid.append_child("w:gridCol").append_attribute("w:w") = width;
    for (int r = 1; r <= t.RowCount(); ++r) {
        pugi::xml_node tr = tbl.append_child("w:tr");
        // The step is at the end of the body: c moves on by the span, so it meets a merged area at
        // its first column.
        for (int c = 1; c <= t.ColCount();) {
            const TFADocMerge* m = t.MergeAt(c, r);
            const int span = m ? m->Col2 - m->Col1 + 1 : 1;
            pugi::xml_node tc = tr.append_child("w:tc");
            pugi::xml_node tcPr = tc.append_child("w:tcPr");
            pugi::xml_node tcW = tcPr.append_child("w:tcW");
            tcW.append_attribute("w:w") = width * span;
            tcW.append_attribute("w:type") = "dxa";
            if (span > 1) tcPr.append_child("w:gridSpan").append_attribute("w:val") = span;
            if (m && m->Row2 > m->Row1) {
                pugi::xml_node v = tcPr.append_child("w:vMerge");
                // A w:vMerge without a value continues the cell above.
                if (r == m->Row1) v.append_attribute("w:val") = "restart";
            }
            const bool first = !m || r == m->Row1;
            // The alignment comes from the last cell of a merged area, the same cell ShownText
            // takes the text from.
            const TFADocCell& anchor = m ? t.Cell(m->Col2, m->Row2) : t.Cell(c, r);
            appendParagraph(tc, first ? t.ShownText(c, r) : std::string(), anchor.Alignment, nullptr);
            c += span;
        }
    }
}

// The final 0 tells libzip not to free the data, and it is not copied either, so the string must
// live until the archive is closed. Once added, the source belongs to the archive; if adding
// fails, it must be freed here.
void addEntry(zip_t* zip, const char* name, const std::string& data) {
    zip_source_t* src = zip_source_buffer(zip, data.data(), data.size(), 0);
    if (!src || zip_file_add(zip, name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        if (src) zip_source_free(src);
        fail(fmt::format("文档内容“{}”无法写入：{}", name, zip_strerror(zip)));
    }
}

constexpr const char* kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";
// The target must match the entry name under which SaveAs stores the document.
constexpr const char* kRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

}  // namespace

// ---- TFADocTable ---------------------------------------------------------------------

TFADocTable::TFADocTable(int cols, int rows, int style) : cols_(cols), rows_(rows), style_(style) {
    if (cols < 1 || rows < 1 || cols > 63 || rows > 32767)
        fail(fmt::format("表格的列数或行数无效：{}列{}行。", cols, rows));
    cells_.resize(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
}

void TFADocTable::check(int col, int row) const {
    if (col < 1 || col > cols_ || row < 1 || row > rows_)
        fail(fmt::format("单元格（第{}列，第{}行）超出表格范围（{}列{}行）。", col, row, cols_, rows_));
}

// Columns and rows count from 1 and cells lie row by row: in a table of 3 columns, cell (2, 2) is
// at index 1 * 3 + 1 = 4.
const TFADocCell& TFADocTable::Cell(int col, int row) const {
    check(col, row);
    return cells_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col - 1)];
}

void TFADocTable::WriteCell(int col, int row, int alignment, std::string_view text) {
    if (ended_) fail("表格已结束，不能再写入。");
    check(col, row);
    // Reuses the index calculation of Cell. The cast is allowed because cells_ is not const in
    // this method.
    auto& cell = const_cast<TFADocCell&>(Cell(col, row));
    cell.Alignment = alignment;
    cell.Text = std::string(text);
    cell.Written = true;
}

// Mind the argument order: row2 comes before col2. An old area inside the new one is absorbed, one
// apart from it stays, and a partial overlap fails. With columns 1 to 2 of row 1 merged, merging
// columns 1 to 3 replaces that area, while merging 2 to 3 is refused.
void TFADocTable::MergeCells(int col1, int row1, int option, int row2, int col2) {
    if (ended_) fail("表格已结束，不能再合并单元格。");
    check(col1, row1);
    check(col2, row2);
    if (col2 < col1 || row2 < row1)
        fail(fmt::format("合并区域无效：第{}至{}列，第{}至{}行。", col1, col2, row1, row2));
    TFADocMerge m{col1, row1, col2, row2, option};
    std::vector<TFADocMerge> kept;
    for (const auto& old : merges_) {
        // Both areas are rectangles, so testing two opposite corners is enough.
        const bool inside = m.Contains(old.Col1, old.Row1) && m.Contains(old.Col2, old.Row2);
        const bool apart = old.Col2 < col1 || old.Col1 > col2 || old.Row2 < row1 || old.Row1 > row2;
        if (inside) continue;
        if (!apart)
            fail(fmt::format("合并区域（第{}至{}列，第{}至{}行）与已合并的区域交叉。", col1, col2, row1, row2));
        kept.push_back(old);
    }
    // A single cell is not recorded as a merge. The new list replaces merges_ at the very end, so
    // a refused merge leaves the table as it was.
    if (col1 != col2 || row1 != row2) kept.push_back(m);
    merges_ = std::move(kept);
}

// MergeCells keeps the areas from overlapping, so the first match is the sole one.
const TFADocMerge* TFADocTable::MergeAt(int col, int row) const {
    for (const auto& m : merges_)
        if (m.Contains(col, row)) return &m;
    return nullptr;
}

// A merged area shows the text of its last cell at its first cell, and its other cells show
// nothing. With columns 1 to 3 of row 1 merged, text written to (3, 1) appears at (1, 1).
std::string TFADocTable::ShownText(int col, int row) const {
    const TFADocMerge* m = MergeAt(col, row);
    if (!m) return Cell(col, row).Text;
    if (col != m->Col1 || row != m->Row1) return "";
    return Cell(m->Col2, m->Row2).Text;
}

// ---- TFADocument ---------------------------------------------------------------------

void TFADocument::checkOpen() const {
    // Writing is allowed between NewDocument and EndDocument.
    if (!started_) fail("文档尚未创建。");
    if (finished_) fail("文档已结束，不能再写入。");
}

// Also discards an earlier document, finished or not, along with its tables.
void TFADocument::NewDocument(int) {
    items_.clear();
    started_ = true;
    finished_ = false;
}

void TFADocument::EndDocument(int) {
    for (auto& item : items_)
        if (item.TableData) item.TableData->EndTable();
    // Without a preceding NewDocument this stays false, so SaveAs still refuses.
    finished_ = started_;
}

void TFADocument::WriteParagraph(std::string_view text, int alignment, int size, std::string_view font, bool bold) {
    checkOpen();
    TFADocItem item;
    item.ItemKind = TFADocItem::Paragraph;
    item.Text = std::string(text);
    item.Alignment = alignment;
    item.Size = size;
    item.Font = std::string(font);
    item.Bold = bold;
    items_.push_back(std::move(item));
}

void TFADocument::WriteText(std::string_view text) {
    checkOpen();
    TFADocItem item;
    item.ItemKind = TFADocItem::PlainText;
    item.Text = std::string(text);
    items_.push_back(std::move(item));
}

IFADocTable& TFADocument::AddTable(int cols, int rows, int style) {
    checkOpen();
    TFADocItem item;
    item.ItemKind = TFADocItem::Table;
    // The table lives behind a shared pointer, so the returned reference stays valid while items_
    // grows. NewDocument and Close end its life.
    item.TableData = std::make_shared<TFADocTable>(cols, rows, style);
    items_.push_back(item);
    return *item.TableData;
}

std::vector<const TFADocTable*> TFADocument::Tables() const {
    std::vector<const TFADocTable*> tables;
    for (const auto& item : items_)
        if (item.TableData) tables.push_back(item.TableData.get());
    return tables;
}

std::string TFADocument::DocumentXml() const {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node root = doc.append_child("w:document");
    root.append_attribute("xmlns:w") = kW;
    pugi::xml_node body = root.append_child("w:body");
    for (const auto& item : items_) {
        switch (item.ItemKind) {
        case TFADocItem::Paragraph: appendParagraph(body, item.Text, item.Alignment, &item); break;
        case TFADocItem::PlainText: {
            // One paragraph per line of the text.
            std::string line;
            // The loop goes one step past the end, where an assumed line feed closes the last
            // line.
            for (std::size_t i = 0; i <= item.Text.size(); ++i) {
                const char c = i < item.Text.size() ? item.Text[i] : '\n';
                if (c == '\r' || c == '\n') {
                    // A text ending in a line break gets no extra empty paragraph: "a" plus a line
                    // feed gives one. An empty text stops at i = 0 and still gives one empty
                    // paragraph.
                    if (i == item.Text.size() && line.empty() && i > 0) break;
                    appendParagraph(body, line, 0, nullptr);
                    line.clear();
                    if (c == '\r' && i + 1 < item.Text.size() && item.Text[i + 1] == '\n') ++i;
                } else {
                    line += c;
                }
            }
            break;
        }
        case TFADocItem::Table:
            appendTable(body, *item.TableData);
            // Without it, Word would join two tables that follow each other.
            body.append_child("w:p");  // a table is followed by a paragraph
            break;
        }
    }
    // The section properties must be the last child of the body.
    pugi::xml_node sect = body.append_child("w:sectPr");
    pugi::xml_node pg = sect.append_child("w:pgSz");
    // Sizes are in twentieths of a point: an A4 page with margins of one inch leaves 11906 - 2 *
    // 1440 = 9026 across, just enough for the 9000 that appendTable divides.
    pg.append_attribute("w:w") = 11906;
    pg.append_attribute("w:h") = 16838;
    pugi::xml_node mar = sect.append_child("w:pgMar");
    for (const char* a : {"w:top", "w:bottom"}) mar.append_attribute(a) = 1440;
    for (const char* a : {"w:left", "w:right"}) mar.append_attribute(a) = 1440;
    std::ostringstream out;
    // The raw format adds no indentation or line breaks between the elements.
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

void TFADocument::SaveAs(const std::string& path) {
    if (!finished_) fail("文档尚未结束，不能保存。");
    // The archive reads these buffers when it is closed: they live till then.
    const std::string xml = DocumentXml();
    const std::string contentTypes = kContentTypes;
    const std::string rels = kRels;
    // The archive is built at the target's own path, and Commit is reached after zip_close has
    // succeeded, so a failure on the way leaves it uncommitted.
    TTempFile target(path);
    int err = 0;
    zip_t* zip = zip_open(target.Path().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!zip) fail(fmt::format("文件“{}”无法创建。", path));
    try {
        addEntry(zip, "[Content_Types].xml", contentTypes);
        addEntry(zip, "_rels/.rels", rels);
        addEntry(zip, "word/document.xml", xml);
    } catch (...) {
        // Gives up the archive without writing it, then passes the original exception on.
        zip_discard(zip);
        throw;
    }
    if (zip_close(zip) != 0) {
        // The message is copied first, because zip_discard releases the archive it belongs to. A
        // failed zip_close leaves the archive open, so it has to be discarded.
        const std::string why = zip_strerror(zip);
        zip_discard(zip);
        fail(fmt::format("文件“{}”无法写入：{}", path, why));
    }
    target.Commit();
}

// Returns to the state before NewDocument, in which both writing and saving are refused.
void TFADocument::Close() {
    items_.clear();
    started_ = false;
    finished_ = false;
}

}  // namespace platform::sharedclient
