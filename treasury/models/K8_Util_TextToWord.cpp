/*
 * Turns a bill into one of four printed forms. Each public export hands its title, document name
 * and writer function to Export, which shows the progress form, begins the document, runs the
 * writer, then ends, saves and closes it. The writers take texts from the head row, and three of
 * them also fill table rows from the bill's details. Tables are laid out on a fine grid: cells are
 * addressed by their column and row in the unmerged grid, and a merged area takes its text through
 * its last cell. Missing columns and null fields print as blank or 0 instead of stopping the
 * export.
 */
#include "K8_Util_TextToWord.h"

#include <filesystem>
#include <functional>

#include "K8_Form_TextToWord.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/cacheitem.h"
#include "platform/document/richtext.h"

using namespace platform;
using namespace platform::sharedclient;

namespace treasury_models {

namespace {

const char* const kFont = "宋体";

// ---- field texts

TQELPrmtrObjFld FieldOf(TK8CacheItem& row, const char* name) { return row.FindField(name); }

// A column the row doesn't have and a null value both give an empty string, so the writers can ask
// for a field without checking it first.
std::string Text(TK8CacheItem& row, const char* name) {
    TQELPrmtrObjFld f = FieldOf(row, name);
    return f.Item() && !f.IsNull() ? f.AsString() : std::string();
}

// A memo column: stored rich text as plain text.
std::string Blob(TK8CacheItem& row, const char* name) { return RichTextToPlain(Text(row, name)); }

// An amount: the general conversion (up to 15 significant digits); a count: integer text.
std::string Number(TK8CacheItem& row, const char* name) {
    // Unlike Text, a missing or null number gives "0", so an amount cell of the forms shows 0
    // where the bill holds no value. The writers leave a cell empty by not calling this at all,
    // which they do when there is no detail row.
    TQELPrmtrObjFld f = FieldOf(row, name);
    if (!f.Item() || f.IsNull()) return "0";
    if (f.DataType() == dtInteger) return std::to_string(f.AsInteger());
    return FloatToStr(f.AsFloat());
}

// Zero stands for "no date". The callers compare with 0 and print a blank pattern, so a missing
// column, a null and a stored zero look the same on the form.
TDateTime DateOf(TK8CacheItem& row, const char* name) {
    TQELPrmtrObjFld f = FieldOf(row, name);
    return f.Item() && !f.IsNull() ? f.AsDateTime() : TDateTime(0);
}

// ---- document steps

void Para(IFADocument& doc, const std::string& text, int alignment, int size, bool bold = false) {
    doc.WriteParagraph(text, alignment, size, kFont, bold);
}

// Adds n empty paragraphs as vertical spacing. The counts in the writers are part of the page
// layout, so changing one moves everything that follows it.
void WriteLine(IFADocument& doc, int n) {
    for (int i = 0; i < n; ++i) doc.WriteParagraph("", 1, 0, "", false);
}

// The rectangle c1..c2 x r1..r2 holding text (written at its last cell).
void Block(IFADocTable& t, int c1, int r1, int c2, int r2, const std::string& text, int alignment = 0,
           int option = 0) {
    // The text goes in at (c2, r2) before the merge. For example Block(t, 4, 2, 10, 2, x) writes x
    // at column 10 of row 2 and then joins columns 4 to 10. A block of one cell is written but not
    // merged.
    t.WriteCell(c2, r2, alignment, text);
    if (c1 != c2 || r1 != r2) t.MergeCells(c1, r1, option, r2, c2);
}

// Merges consecutive blocks of the widths in one row, from the right.
void WriteTabLine(IFADocTable& t, int row, int firstCol, const std::vector<int>& widths) {
    // The first columns are worked out before any merge, so the second loop can run backwards.
    // With firstCol 2 and widths 10, 4, 5 the starts are 2, 12 and 16, and the merged ranges are
    // 16-20, 12-15 and 2-11. Callers then write at the last columns 20, 15 and 11, so a changed
    // width needs matching WriteCell columns.
    std::vector<int> starts;
    int c = firstCol;
    for (int w : widths) {
        starts.push_back(c);
        c += w;
    }
    // The test i-- > 0 compares before it decrements, which lets an unsigned index reach 0 and
    // makes an empty list do nothing. A width of 1 is already a single cell and needs no merge.
    for (size_t i = widths.size(); i-- > 0;)
        if (widths[i] > 1) t.MergeCells(starts[i], row, 0, row, starts[i] + widths[i] - 1);
}

// The writers may be called without a form, so a null form just skips the step.
void Progress(TK8TextToWordForm* form, int position) {
    if (form) form->SetProgress(position);
}

// The writers call this first, so a bill without a head fails before anything is written to the
// document. Export calls it inside its try block, which turns the failure into a reason text.
TK8CacheItem& HeadOf(TBizData& bill) {
    TK8CacheItem* head = bill.GetMasterCacheItem();
    if (!head) throw EQELException("单据没有表头。");
    return *head;
}

// Past the last detail the answer is null, and the table loops then leave the cells of that row
// blank. Only the upper end is checked, so callers must pass an index of 0 or more.
TK8CacheItem* DetailOf(TBizData& bill, int index) {
    return index < bill.DetailCount() ? &bill.DetailItem(index) : nullptr;
}

// Both results have the same tab-separated year, month and day pattern. Without a date the numbers
// are replaced by spaces, which leaves room to fill them in by hand.
std::string DateCell(TDateTime date) {
    if (date == 0) return "  \t年  \t月  \t日";
    const DateParts d = DecodeDate(date);
    return platform::Format("%d\t年 %d\t月 %d\t日", {d.Year, d.Month, d.Day});
}

// Runs an export: progress form, document, save under a temporary name
// renamed into place; false with the reason when anything fails.
bool Export(TBizData& bill, const std::string& folder, const char* title, const char* docName,
            const std::function<void(TBizData&, IFADocument&, TK8TextToWordForm*)>& write, std::string* reason,
            std::vector<int>* steps) {
    // The form and the document are declared outside the try block, because the form is still
    // needed after a failure to finish the progress and to close.
    TK8TextToWordForm form;
    form.SetCaption(std::string("正在导出") + title);
    form.Show();
    TFADocument doc;
    bool ok = false;
    bool saved = false;
    std::string path;
    try {
        // The path is built before the document is begun, so a bill without a head row ends here
        // with nothing to clean up.
        path = TextToWordPath(folder, Text(HeadOf(bill), "XMName"), docName);
        doc.NewDocument(0);
        try {
            // A begun document must be ended on both ways out. The inner catch ends it when the
            // writer throws and passes the same exception on, so the outer catch can report its
            // text.
            write(bill, doc, &form);
        } catch (...) {
            doc.EndDocument(0);
            throw;
        }
        doc.EndDocument(0);
        doc.SaveAs(path);
        // Set as soon as SaveAs returns and before Close. If Close fails, the file just saved is
        // removed; if SaveAs itself fails, a file that already had this name is not deleted.
        saved = true;
        doc.Close();
        ok = true;
    } catch (const std::exception& e) {
        if (reason) *reason = platform::Format("导出%s失败：%s", {std::string(title), std::string(e.what())});
        // Nothing of a failed export stays behind (the writer itself
        // writes through a temporary file).
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing, so the
        // original reason is still returned to the caller.
        if (saved) std::filesystem::remove(path, ec);
    }
    form.SetProgress(100);
    // The recorded steps are copied while the form is still open, and after the final 100, which
    // is set on success and on failure alike.
    if (steps) *steps = form.Steps;
    form.Close(true);
    return ok;
}

}  // namespace

// With folder "out", project "A/B" and name "x.doc" the result is "out/A_Bx.doc". Nothing is put
// between project and document name, and the folder is used as given, with its own separators
// untouched.
std::string TextToWordPath(const std::string& folder, const std::string& projectName, const std::string& name) {
    std::string safe = projectName;
    for (char& c : safe)
        if (c == '/' || c == '\\') c = '_';
    return folder + "/" + safe + name;
}

// ---- the declaration ---------------------------------------------------------------------------------------

void WriteSBDocument(TBizData& bill, IFADocument& doc, TK8TextToWordForm* form) {
    TK8CacheItem& h = HeadOf(bill);
    Progress(form, 0);
    Para(doc, "第 1 页", 3, 10);
    WriteLine(doc, 1);
    Para(doc, "项目申报书", 2, 18, true);
    WriteLine(doc, 6);
    // Each pair holds a label pattern and the head column that fills it. The loop below prints
    // them in this order.
    const std::pair<const char*, const char*> cover[] = {{"        项目名称：\t%s", "XMName"},
                                                         {"        项目编码：\t%s", "XMCode"},
                                                         {"        项目单位：\t%s", "DWName"},
                                                         {"        上级单位：\t%s", "SJDWName"},
                                                         {"        中央部门：\t%s", "ZYBMMC"}};
    // The index is needed to tell the last cover line from the others: it is followed by 18 empty
    // lines instead of 3.
    for (size_t i = 0; i < std::size(cover); ++i) {
        Para(doc, platform::Format(cover[i].first, {Text(h, cover[i].second)}), 1, 11);
        WriteLine(doc, i + 1 < std::size(cover) ? 3 : 18);
    }
    Progress(form, 10);

    // The grid has 20 columns and 40 rows, so the blocks below may use columns 1 to 20 and rows 1
    // to 40. They go from the bottom row up and from right to left, and the labels that span
    // several rows come last.
    IFADocTable& t1 = doc.AddTable(20, 40, 2);
    Block(t1, 2, 7, 20, 40, Blob(h, "LYNRtext"));
    Block(t1, 19, 6, 20, 6, "款");
    Block(t1, 4, 6, 18, 6, Text(h, "YSKMKMC"), 3);
    Block(t1, 19, 5, 20, 5, "类");
    Block(t1, 4, 5, 18, 5, Text(h, "YSKMLMC"), 3);
    Block(t1, 4, 4, 20, 4, Text(h, "XMSXMC"));
    Block(t1, 1, 4, 3, 4, "项目属性");
    Block(t1, 4, 3, 20, 3, Text(h, "XMLBMC"));
    Block(t1, 1, 3, 3, 3, "项目类别");
    Block(t1, 14, 2, 20, 2, Text(h, "YZBM"));
    Block(t1, 11, 2, 13, 2, "邮政编码");
    Block(t1, 4, 2, 10, 2, Text(h, "DWDZ"));
    Block(t1, 1, 2, 3, 2, "单位地址");
    Block(t1, 14, 1, 20, 1, Text(h, "LXDH"));
    Block(t1, 11, 1, 13, 1, "联系电话");
    Block(t1, 4, 1, 10, 1, Text(h, "XMFZR"));
    Block(t1, 1, 1, 3, 1, "项目负责人");
    // This label covers rows 5 and 6, beside the two lines ending in "类" and "款", so it has to
    // keep the same rows as those blocks.
    Block(t1, 1, 5, 3, 6, "预算科目", 0, 1);
    Block(t1, 1, 7, 1, 40, "项目申请理由及项目主要内容", 0, 1);
    t1.EndTable();
    Progress(form, 20);

    WriteLine(doc, 2);
    Para(doc, "第 2 页", 3, 11);
    IFADocTable& t2 = doc.AddTable(20, 40, 2);
    Block(t2, 2, 21, 20, 40, Blob(h, "SSTJtext"));
    Block(t2, 1, 21, 1, 40, "项目组实施条件", 0, 1);
    Block(t2, 2, 1, 20, 20, Blob(h, "JHtext"));
    Block(t2, 1, 1, 1, 20, "项目总体目标及分阶段实施计划", 0, 1);
    t2.EndTable();
    Progress(form, 40);

    WriteLine(doc, 3);
    IFADocTable& t3 = doc.AddTable(20, 40, 2);
    Block(t3, 2, 15, 20, 40, Blob(h, "KPQKtext"));
    Block(t3, 1, 15, 1, 40, "项目绩效评价结论", 0, 1);
    Progress(form, 60);
    // Rows 3 to 14 show details 0 to 11, since the index is r - 3. The form has room for twelve
    // lines; rows without a detail are still merged, so the empty grid is printed in full.
    for (int r = 14; r >= 3; --r) {
        TK8CacheItem* d = DetailOf(bill, r - 3);
        WriteTabLine(t3, r, 2, {10, 4, 5});
        t3.WriteCell(20, r, 3, d ? Number(*d, "TheJE") : "");
        t3.WriteCell(15, r, 3, d ? Number(*d, "TheSL") : "");
        t3.WriteCell(11, r, 1, d ? Text(*d, "PMName") : "");
    }
    Progress(form, 70);
    // The heading row uses the same widths as the detail rows, which keeps its three titles above
    // their columns.
    WriteTabLine(t3, 2, 2, {10, 4, 5});
    t3.WriteCell(20, 2, 2, "金额");
    t3.WriteCell(15, 2, 2, "数量");
    t3.WriteCell(11, 2, 2, "品名");
    Block(t3, 2, 1, 20, 1, Text(h, "CGFSMC"));
    Block(t3, 1, 1, 1, 14, "项目采购方式", 0, 1);
    t3.EndTable();
    Progress(form, 90);
}

// ---- the expenditure budget detail --------------------------------------------------------------------------

void WriteMXDocument(TBizData& bill, IFADocument& doc, TK8TextToWordForm* form) {
    TK8CacheItem& h = HeadOf(bill);
    Progress(form, 0);
    Para(doc, "第 1 页", 3, 11);
    WriteLine(doc, 2);
    Para(doc, "项目支出预算明细表", 2, 18, true);
    WriteLine(doc, 2);
    Para(doc, "单位：万元  ", 3, 11);
    WriteLine(doc, 2);
    Progress(form, 10);

    IFADocTable& t = doc.AddTable(20, 22, 2);
    // Rows 10..22: the numbered detail lines 1 to 13.
    for (int r = 22; r >= 10; --r) {
        const int n = r - 9;
        TK8CacheItem* d = DetailOf(bill, n - 1);
        WriteTabLine(t, r, 3, {13, 5});
        t.WriteCell(20, r, 3, d ? Number(*d, "TheJE") : "");
        // The line number is printed even when there is no detail, so an unused line reads "5、"
        // with nothing after it.
        t.WriteCell(15, r, 1, std::to_string(n) + "、" + (d ? Text(*d, "MXZCXM") : std::string()));
    }
    Progress(form, 20);
    WriteTabLine(t, 9, 3, {13, 5});
    t.WriteCell(15, 9, 2, "合计");
    WriteTabLine(t, 8, 3, {13, 5});
    t.WriteCell(20, 8, 2, "金额");
    t.WriteCell(15, 8, 2, "支出明细项目");
    Progress(form, 40);
    // The entries stand in the order of the printed rows, from row 2 down to row 7. Each names the
    // head columns for the requested and the approved amount.
    const struct {
        const char* Label;
        const char* Requested;
        const char* Approved;
    } sources[] = {{"合计", "HJSQS", "YSPFS"},
                   {"财政拨款", "CZBK_SQS", "CZBK_PFS"},
                   {"其中：申请当年财政预算", "CZBK_DNSQS", "CZBK_DNPFS"},
                   {"预算外资金", "YSW_ZJSQS", "YSW_ZJPFS"},
                   {"其他资金", "QTZJ_SQS", "QTZJ_PFS"},
                   {"其中：当年使用以前年度财政拨款结余资金", "QTZJ_CZJYSQS", "QTZJ_CZJYPFS"}};
    // Row r takes entry r - 2, so row 7 reads the sixth entry and row 2 the first. Adding a source
    // means moving this range and the rows of the blocks below as well.
    for (int r = 7; r >= 2; --r) {
        const auto& s = sources[r - 2];
        WriteTabLine(t, r, 3, {8, 5, 5});
        t.WriteCell(20, r, 3, Number(h, s.Approved));
        t.WriteCell(15, r, 3, Number(h, s.Requested));
        t.WriteCell(10, r, 2, s.Label);
    }
    WriteTabLine(t, 1, 3, {8, 5, 5});
    t.WriteCell(20, 1, 2, "预算批复数");
    t.WriteCell(15, 1, 2, "金额");
    t.WriteCell(10, 1, 2, "来源项目");
    Progress(form, 60);
    // The row labels in columns 1 and 2 are merged after the rows beside them. Their limits, rows
    // 1-7 and 8-22, must match the sources part and the detail part above.
    Block(t, 2, 8, 2, 22, "项  目  支  出  明  细  预  算", 0, 1);
    Block(t, 2, 1, 2, 7, "项 目 资 金 来 源", 0, 1);
    Block(t, 1, 1, 1, 22, "项  目  支  出  预  算  及  测  算  依  据", 0, 1);
    t.EndTable();
    Progress(form, 80);

    WriteLine(doc, 12);
    IFADocTable& t2 = doc.AddTable(20, 40, 2);
    Block(t2, 2, 1, 20, 40, Blob(h, "SMtext"));
    Block(t2, 1, 1, 1, 40, "测  算  依  据  及  说  明", 0, 1);
    t2.EndTable();
}

// ---- the feasibility report ----------------------------------------------------------------------------------

void WriteKXXBGDocument(TBizData& bill, IFADocument& doc, TK8TextToWordForm* form) {
    TK8CacheItem& h = HeadOf(bill);
    Progress(form, 0);
    Para(doc, "附件2：", 1, 14);
    Para(doc, "第 1 页", 3, 11);
    Para(doc, "项目可行性报告", 2, 24, true);
    Progress(form, 10);
    // The report body is free text of any length, so it goes in as running text and not into a
    // table cell of fixed size.
    doc.WriteText(Blob(h, "BGtext"));
    Progress(form, 20);
}

// ---- the review report -------------------------------------------------------------------------------------------

void WritePSDocument(TBizData& bill, IFADocument& doc, TK8TextToWordForm* form) {
    TK8CacheItem& h = HeadOf(bill);
    Progress(form, 0);
    Para(doc, "附件3：", 1, 14);
    Para(doc, "第 1 页", 3, 11);
    Para(doc, "项目评审报告", 2, 24, true);
    WriteLine(doc, 6);
    const std::pair<const char*, const char*> cover[] = {{"        项目名称：\t%s", "XMName"},
                                                         {"        项目编码：\t%s", "XMCode"},
                                                         {"        项目单位：\t%s", "XMDWMC"},
                                                         {"        上级单位：\t%s", "SJDWMC"},
                                                         {"        中央部门：\t%s", "ZYBMMC"},
                                                         {"        评审方式：\t%s", "PSFSMC"}};
    for (const auto& c : cover) {
        Para(doc, platform::Format(c.first, {Text(h, c.second)}), 1, 11);
        WriteLine(doc, 3);
    }
    // A missing review date prints as dashes with spaces, so the line keeps its place on the
    // cover.
    const TDateTime psrq = DateOf(h, "PSRQ");
    Para(doc, platform::Format("        评审日期：\t%s", {psrq == 0 ? std::string("  -  -  ") : DateToStr(psrq)}), 1, 11);
    WriteLine(doc, 9);
    Progress(form, 10);

    IFADocTable& t1 = doc.AddTable(20, 40, 2);
    Block(t1, 3, 10, 20, 40, Blob(h, "CFXtext"));
    Block(t1, 1, 10, 2, 40, "  立\r  项\r  依\r  据\r  的\r  充\r  分\r  性", 0, 1);
    Block(t1, 1, 9, 20, 9, "二、\t项目可行性评审");
    Block(t1, 5, 7, 20, 8, Blob(h, "WBXtext"));
    Block(t1, 1, 7, 4, 8, "项目材料及法定手续的完备性", 0, 1);
    Block(t1, 15, 6, 20, 6, DateCell(DateOf(h, "JSSJ")));
    Block(t1, 11, 6, 14, 6, "项目完成时");
    Block(t1, 5, 6, 10, 6, DateCell(DateOf(h, "KSSJ")));
    Block(t1, 1, 6, 4, 6, "项目开始时间");
    const std::pair<const char*, const char*> basics[] = {
        {"项目名称", "XMName"}, {"项目单位", "XMDWMC"}, {"项目类别", "XMLBMC"}, {"项目属性", "XMSXMC"}};
    // Rows 2 to 5 take entries 0 to 3 of the list: the index r - 2 ties the list order to the
    // printed order.
    for (int r = 5; r >= 2; --r) {
        Block(t1, 5, r, 20, r, Text(h, basics[r - 2].second));
        Block(t1, 1, r, 4, r, basics[r - 2].first);
    }
    Block(t1, 1, 1, 20, 1, "一、项目基本情况");
    t1.EndTable();
    WriteLine(doc, 1);
    Progress(form, 20);

    Para(doc, "第 2 页", 3, 11);
    IFADocTable& t2 = doc.AddTable(20, 39, 2);
    Block(t2, 2, 27, 20, 39, Blob(h, "YQXYtext"));
    Block(t2, 1, 27, 1, 39, "预 期 社 会 经 济 效 益", 0, 1);
    Block(t2, 2, 14, 20, 26, Blob(h, "TJtext"));
    Block(t2, 1, 14, 1, 26, "组 织 实 施 能 力 与 条 件", 0, 1);
    Block(t2, 2, 1, 20, 13, Blob(h, "HLXtext"));
    Block(t2, 1, 1, 1, 13, "目 标 设 置 的 合 理 性", 0, 1);
    t2.EndTable();
    WriteLine(doc, 4);
    Progress(form, 35);

    IFADocTable& t3 = doc.AddTable(20, 40, 2);
    Block(t3, 2, 21, 20, 40, Blob(h, "YSZCtext"));
    Block(t3, 1, 21, 1, 40, "预算支出的合理性", 0, 1);
    Block(t3, 2, 2, 20, 20, Blob(h, "CCQKtext"));
    Block(t3, 1, 2, 1, 20, "资金筹措情况", 0, 1);
    Block(t3, 1, 1, 20, 1, "三、项目预算评审");
    t3.EndTable();
    WriteLine(doc, 2);
    Progress(form, 50);

    Para(doc, "第 3 页", 3, 11);
    IFADocTable& t4 = doc.AddTable(20, 40, 2);
    Block(t4, 2, 35, 20, 40, Blob(h, "JYtext"));
    Block(t4, 1, 35, 1, 40, "建议", 0, 1);
    Block(t4, 2, 19, 20, 34, Blob(h, "PSYJtext"));
    Block(t4, 1, 19, 1, 34, "评审意见", 0, 1);
    Block(t4, 1, 18, 20, 18, "五、评审总体结论");
    Block(t4, 2, 2, 20, 17, Blob(h, "FXtext"));
    Block(t4, 1, 2, 1, 17, "风 险 与 不 确 定 因 素", 0, 1);
    Block(t4, 1, 1, 20, 1, "四、项目风险与不确定因素");
    t4.EndTable();
    WriteLine(doc, 3);
    Progress(form, 65);

    IFADocTable& t5 = doc.AddTable(20, 30, 2);
    const TDateTime pssj = DateOf(h, "PSSJ");
    // The blank pattern is the default and is replaced only when the bill has a signing date.
    std::string signDate = "    评审日期：  \t年  \t月  \t日";
    if (pssj != 0) {
        const DateParts d = DecodeDate(pssj);
        signDate = platform::Format("    评审日期： %d\t年 %d\t月 %d\t日", {d.Year, d.Month, d.Day});
    }
    // The leader's signature line and the date share one cell, kept apart by the line breaks
    // inside the text.
    Block(t5, 2, 21, 20, 30, "    评审专家组组长（签字）：" + Text(h, "PSZJZZZ") + "\r\n\r\n\r\n" + signDate, 0, 1);
    Progress(form, 80);
    // Rows 10 to 20 show experts 0 to 10, which gives the list eleven places.
    for (int r = 20; r >= 10; --r) {
        TK8CacheItem* d = DetailOf(bill, r - 10);
        // The widths 2, 3, 6, 5, 3 from column 2 end at columns 3, 6, 12, 17 and 20, the columns
        // written below and in the heading row 9.
        WriteTabLine(t5, r, 2, {2, 3, 6, 5, 3});
        // The number stays blank when the field is missing, null or 0. Number() would print 0 in
        // these cases, so the field is read directly.
        std::string number;
        if (d) {
            TQELPrmtrObjFld f = FieldOf(*d, "TheBH");
            if (f.Item() && !f.IsNull() && f.AsInteger() != 0) number = std::to_string(f.AsInteger());
        }
        t5.WriteCell(20, r, 1, d ? Text(*d, "TheQM") : "");
        t5.WriteCell(17, r, 1, d ? Text(*d, "ZCZW") : "");
        t5.WriteCell(12, r, 1, d ? Text(*d, "TheDW") : "");
        t5.WriteCell(6, r, 1, d ? Text(*d, "TheXM") : "");
        t5.WriteCell(3, r, 2, number);
    }
    WriteTabLine(t5, 9, 2, {2, 3, 6, 5, 3});
    t5.WriteCell(20, 9, 2, "签名");
    t5.WriteCell(17, 9, 2, "职务/职称");
    t5.WriteCell(12, 9, 2, "单位");
    t5.WriteCell(6, 9, 2, "姓名");
    t5.WriteCell(3, 9, 2, "编号");
    Block(t5, 2, 8, 20, 8, "评 审 专 家 组 名 单", 2);
    Block(t5, 1, 8, 1, 30, "评     审    专    家    组    ", 0, 1);
    Block(t5, 2, 1, 20, 7,
          "      评审机构名称：" + Text(h, "PSJGMC") + "\r\n\r\n\r\n" + "      机构负责人(签字)：" + Text(h, "JGFZR") +
              "\r\n\r\n" + "                                           (公章)");
    Block(t5, 1, 1, 1, 7, "评 审 机 构", 0, 1);
    t5.EndTable();
    Progress(form, 90);
}

// ---- the exports -------------------------------------------------------------------------------------------------

bool SBToWord(TBizData& bill, const std::string& folder, std::string* reason, std::vector<int>* steps) {
    // The title appears in the progress caption and the failure text; the second string is the
    // ending of the file name. The other three exports follow the same pattern.
    return Export(bill, folder, "项目申报书", "项目申报书.doc", WriteSBDocument, reason, steps);
}

bool MXToWord(TBizData& bill, const std::string& folder, std::string* reason, std::vector<int>* steps) {
    return Export(bill, folder, "项目支出预算明细表", "项目支出预算明细表.doc", WriteMXDocument, reason, steps);
}

bool KXXBGToWord(TBizData& bill, const std::string& folder, std::string* reason, std::vector<int>* steps) {
    return Export(bill, folder, "项目可行性报告", "项目可行性报告.doc", WriteKXXBGDocument, reason, steps);
}

bool PSToWord(TBizData& bill, const std::string& folder, std::string* reason, std::vector<int>* steps) {
    return Export(bill, folder, "项目评审报告", "项目评审报告.doc", WritePSDocument, reason, steps);
}

}  // namespace treasury_models
