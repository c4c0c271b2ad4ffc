// The document writer: paragraphs and tables with merged cells, saved as a
// word-processor document (Office Open XML, WordprocessingML), whatever the
// file name's extension says; both common word processors open such a file
// by its content.
//
//     TFADocument doc;
//     doc.NewDocument(0);
//     doc.WriteParagraph("项目申报书", 2, 18, "宋体", true);
//     IFADocTable& t = doc.AddTable(20, 40, 2);
//     t.WriteCell(3, 1, 0, "项目负责人");      // text of the block 1..3 of row 1
//     t.MergeCells(1, 1, 0, 1, 3);
//     t.EndTable();
//     doc.EndDocument(0);
//     doc.SaveAs(folder + "/" + name + "项目申报书.doc");
//     doc.Close();
//
// Columns and rows count from 1. Alignment codes: 0 default (left), 1 left,
// 2 centred, 3 right. MergeCells(c1, r1, option, r2, c2) joins the
// rectangle c1..c2 x r1..r2 (option 0 or 1, kept as given); the text of a
// merged rectangle is the text written at its last column and last row,
// before or after the merge. A merge that covers earlier merges absorbs
// them; one that cuts an earlier merge raises EQELException. Texts break
// lines at "\r\n", "\r" or "\n" and keep tabs.
//
// The model is kept in memory (Items(), the tables' cells and merges) and
// written by SaveAs through a temporary file renamed into place; an
// unfinished document (NewDocument without EndDocument) cannot be saved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sharedclient {

struct TFADocCell {
    int Alignment = 0;
    std::string Text;
    bool Written = false;
};

struct TFADocMerge {
    int Col1 = 0, Row1 = 0, Col2 = 0, Row2 = 0;
    int Option = 0;
    bool Contains(int col, int row) const { return col >= Col1 && col <= Col2 && row >= Row1 && row <= Row2; }
};

class IFADocTable {
public:
    virtual ~IFADocTable() = default;
    virtual void WriteCell(int col, int row, int alignment, std::string_view text) = 0;
    virtual void MergeCells(int col1, int row1, int option, int row2, int col2) = 0;
    virtual void EndTable() = 0;
};

class TFADocTable final : public IFADocTable {
public:
    TFADocTable(int cols, int rows, int style);

    void WriteCell(int col, int row, int alignment, std::string_view text) override;
    void MergeCells(int col1, int row1, int option, int row2, int col2) override;
    void EndTable() override { ended_ = true; }

    int ColCount() const { return cols_; }
    int RowCount() const { return rows_; }
    int Style() const { return style_; }
    bool Ended() const { return ended_; }
    const TFADocCell& Cell(int col, int row) const;
    const std::vector<TFADocMerge>& Merges() const { return merges_; }
    // The merge holding the cell; nullptr when the cell stands alone.
    const TFADocMerge* MergeAt(int col, int row) const;
    // What the cell shows: the text at the last column and row of its merge
    // for the merge's first cell, "" for the merge's other cells, its own
    // text when it stands alone.
    std::string ShownText(int col, int row) const;

private:
    void check(int col, int row) const;
    int cols_, rows_, style_;
    bool ended_ = false;
    std::vector<TFADocCell> cells_;
    std::vector<TFADocMerge> merges_;
};

struct TFADocItem {
    enum Kind : uint8_t { Paragraph, PlainText, Table } ItemKind = Paragraph;
    std::string Text;
    int Alignment = 0;
    int Size = 0;
    std::string Font;
    bool Bold = false;
    std::shared_ptr<TFADocTable> TableData;
};

class IFADocument {
public:
    virtual ~IFADocument() = default;
    virtual void NewDocument(int option) = 0;
    virtual void EndDocument(int option) = 0;
    virtual void WriteParagraph(std::string_view text, int alignment, int size, std::string_view font, bool bold) = 0;
    virtual void WriteText(std::string_view text) = 0;
    virtual IFADocTable& AddTable(int cols, int rows, int style) = 0;
    virtual void SaveAs(const std::string& path) = 0;
    virtual void Close() = 0;
};

class TFADocument final : public IFADocument {
public:
    void NewDocument(int option) override;
    // Ends the document; also after an error (ends an open table too).
    void EndDocument(int option) override;
    void WriteParagraph(std::string_view text, int alignment, int size, std::string_view font, bool bold) override;
    void WriteText(std::string_view text) override;
    IFADocTable& AddTable(int cols, int rows, int style) override;
    // Raises EQELException when the document is not finished or the file
    // cannot be written.
    void SaveAs(const std::string& path) override;
    void Close() override;

    bool Started() const { return started_; }
    bool Finished() const { return finished_; }
    const std::vector<TFADocItem>& Items() const { return items_; }
    // The tables in document order.
    std::vector<const TFADocTable*> Tables() const;
    // The WordprocessingML body (word/document.xml) of the model.
    std::string DocumentXml() const;

private:
    void checkOpen() const;
    bool started_ = false;
    bool finished_ = false;
    std::vector<TFADocItem> items_;
};

}  // namespace platform::sharedclient
