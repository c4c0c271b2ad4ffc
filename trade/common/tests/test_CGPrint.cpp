// Bill templates printed page by page, grid print schemes per screen class,
// the money text and the copy of a grid into print cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_UIComm.h"
#include "platform/analysis/printscheme.h"
#include "platform/remote/request.h"
#include "tradefixture.h"

namespace test_CGPrint {

using namespace platform;
using namespace tradetest;
using trade_common_client::MakePrintGridData;
using trade_common_client::TCGGridPrintInfo;
using trade_common_client::TCGPrint;
using trade_common_client::TK8CGPrinter;

// Covers printing from the helpers up: the money text, the copy of a grid into print cells, grid
// printers with named schemes, and bill templates filled from a head row and its detail rows.
// Schemes and templates share the table Sys_PrintInfo, where a key and the IsTemplate flag tell
// them apart. A grid printer gets its key from SetFrameClassID, loads its scheme in
// CreateGridPrintData and saves when it is destroyed. Scopes therefore decide when a scheme is
// written, and a check on the store has to follow the end of the printer's scope.
constexpr uint32_t kScreen = 0x12020099;

class CGPrintTest : public ::testing::Test, public TradeFixture {
protected:
    // Reads the records of one key through the print service instead of SQL, either grid schemes
    // or, with templ set, bill templates. The data is copied out because the job's items belong to
    // the request, which ends with this method.
    std::vector<TPrintInfoData> Stored(uint32_t key, bool templ = false) {
        auto request = NewRequestFor(kPrintInfoServiceID);
        auto& job = request.Add<TPrintInfoJob>(pimList);
        job.Data.KeyID = int32_t(key);
        job.Data.IsTemplate = templ;
        request.Execute();
        std::vector<TPrintInfoData> out;
        for (int i = 0; i < job.Count(); ++i) out.push_back(job.ItemAs<TPrintInfoItem>(i).Data);
        return out;
    }
    // Counts the records of every key, schemes and templates alike. The table must exist, or the
    // query fails.
    int64_t Records() { return db->QueryValue("select count(*) from Sys_PrintInfo").AsInt64(); }
    TPrintInfoService printInfo_;
    TK8ClientBaseFrame frame;
};

TEST_F(CGPrintTest, ScreenWithoutSchemesListsDefaultAndSavesUnderItWhenFreed) {
    {
        // The inner scope matters: p saves in its destructor, so the record exists only after the
        // closing brace. With nothing stored, the list still offers one name, 默认, and the settings
        // are saved under it as the default scheme.
        TK8CGPrinter p(frame);
        p.SetFrameClassID(kScreen);
        EXPECT_EQ(p.Schemes, (std::vector<std::string>{"默认"}));
        EXPECT_EQ(p.SchemeIndex, 0);
        p.CreateGridPrintData();
        p.PageInfo.SetOrientation(poLandscape);
        p.AddAppendString("{#页码:第n页/共m页}", 10);
    }
    auto stored = Stored(kScreen);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Name, "默认");
    EXPECT_TRUE(stored[0].IsDefault);

    TK8CGPrinter again(frame);  // the next print starts from the saved settings
    again.SetFrameClassID(kScreen);
    again.CreateGridPrintData();
    EXPECT_EQ(again.PageInfo.Orientation(), poLandscape);
    ASSERT_EQ(again.AppendStrings().size(), 1u);
}

TEST_F(CGPrintTest, PrinterWithoutKeySavesNothing) {
    {
        // SetFrameClassID is not called, so the destructor has no key to save under, although the
        // added line gives it something to save.
        TK8CGPrinter p(frame);
        p.AddAppendString("标题", 1);
    }
    // Nothing has been saved, so the table may not exist yet, and the count below needs it. The
    // "if not exists" clause leaves an existing table and its rows alone, so a wrongly saved
    // record would still be counted.
    db->Execute("create table if not exists Sys_PrintInfo (RwID integer primary key autoincrement, KeyID integer, "
                "Name varchar(100), Data text, IsDefault integer, IsTemplate integer)");
    EXPECT_EQ(Records(), 0);
}

TEST_F(CGPrintTest, CurrentSchemeIsTheLastDefaultAndNoneWithoutDefault) {
    struct Case {
        std::vector<std::pair<const char*, int>> rows;  // name, default flag
        int index;
        std::string loaded;  // the scheme the printer loads
    };
    // The flags decide the index: 0,1,0 gives 1; 1,1 also gives 1, because the later default wins;
    // 0,0 gives -1. In the last case the printer falls back to the name 默认, although no stored
    // scheme has it.
    const Case cases[] = {
        {{{"甲", 0}, {"乙", 1}, {"丙", 0}}, 1, "乙"},
        {{{"甲", 1}, {"乙", 1}}, 1, "乙"},
        {{{"甲", 0}, {"乙", 0}}, -1, "默认"},
    };
    uint32_t key = kScreen;
    for (const Case& c : cases) {
        // A new key for each case keeps the rows of earlier cases out of the scheme list, together
        // with whatever their printers saved on destruction.
        ++key;
        {
            TK8CGPrinter seed(frame);  // creates the store
        }
        db->Execute("create table if not exists Sys_PrintInfo (RwID integer primary key autoincrement, KeyID "
                    "integer, Name varchar(100), Data text, IsDefault integer, IsTemplate integer)");
        for (auto [name, def] : c.rows) {
            TCWPrinter settings;
            // Each scheme holds one line whose text is its own name, so the text found after
            // loading tells which scheme was really read.
            settings.AddAppendString(name, 1);
            db->Execute("insert into Sys_PrintInfo (KeyID, Name, Data, IsDefault, IsTemplate) values (?, ?, ?, ?, 0)",
                        {Variant(int32_t(key)), Variant(std::string(name)), Variant(settings.SaveSettings()),
                         Variant(int32_t(def))});
        }
        TK8CGPrinter p(frame);
        p.SetFrameClassID(key);
        EXPECT_EQ(int(p.Schemes.size()), int(c.rows.size()));
        EXPECT_EQ(p.SchemeIndex, c.index);
        p.CreateGridPrintData();
        EXPECT_EQ(p.CurrentSchemeName(), c.loaded);
        if (c.index >= 0) {
            ASSERT_EQ(p.AppendStrings().size(), 1u);
            EXPECT_EQ(p.AppendStrings()[0].Text, c.loaded);
        } else {
            EXPECT_TRUE(p.AppendStrings().empty());
        }
    }
}

TEST_F(CGPrintTest, DamagedSchemeClearsThePrinter) {
    db->Execute("create table if not exists Sys_PrintInfo (RwID integer primary key autoincrement, KeyID integer, "
                "Name varchar(100), Data text, IsDefault integer, IsTemplate integer)");
    // "xx" is not a valid settings text. The record is the default scheme, so CreateGridPrintData
    // is bound to try it.
    db->Execute("insert into Sys_PrintInfo (KeyID, Name, Data, IsDefault, IsTemplate) values (?, '默认', 'xx', 1, 0)",
                {Variant(int32_t(kScreen))});
    TK8CGPrinter p(frame);
    p.SetFrameClassID(kScreen);
    // The line and the FixedCols value are set before loading to show that a failed load resets
    // the printer and does not keep the earlier settings.
    p.AddAppendString("留下的", 1);
    p.FixedCols = 2;
    p.CreateGridPrintData();
    EXPECT_TRUE(p.AppendStrings().empty());
    EXPECT_EQ(p.FixedCols, 0);
}

// The page and date lines: present or absent, each replaced by an empty or
// a non-empty text.
TEST(CGPrinterConstLines, ReplaceConstSymbolTable) {
    struct Case {
        bool pageLine, dateLine;
        const char* page;
        const char* date;
        std::vector<std::string> texts;  // lines after the replacement
        std::vector<std::string> names;
    };
    // An existing line takes the new text and keeps its name, and an empty text removes it. A
    // missing line is added at the end only when its text is not empty, page before date, and gets
    // the name PrintPageNumber or PrintDate. In the last case the date line is removed and a page
    // line added, which leaves the title and the page line.
    const Case cases[] = {
        {true, true, "", "", {"标题"}, {""}},
        {true, true, "{#页码:第n页}", "{#日期:yyyy-mm-dd}", {"标题", "{#日期:yyyy-mm-dd}", "{#页码:第n页}"}, {"", "", ""}},
        {true, true, "{#页码:第n页}", "", {"标题", "{#页码:第n页}"}, {"", ""}},
        {false, false, "", "", {"标题"}, {""}},
        {false, false, "{#页码:第n页}", "{#日期:yyyy}", {"标题", "{#页码:第n页}", "{#日期:yyyy}"},
         {"", "PrintPageNumber", "PrintDate"}},
        {false, true, "{#页码:n}", "", {"标题", "{#页码:n}"}, {"", "PrintPageNumber"}},
    };
    for (const Case& c : cases) {
        TCWPrinter p;
        p.AddAppendString("标题", 1);
        // The date line goes in before the page line, which is why the second case expects the
        // date first, while newly added lines come in the other order.
        if (c.dateLine) p.AddAppendString("{#日期:dd}", 5);
        if (c.pageLine) p.AddAppendString("{#页码:第n页/共m页}", 10);
        std::string page, date;
        int datePos = 0, pagePos = 0;
        // Has to run before the replacement, as it must report the lines just added: an empty text
        // means that the line is absent. The positions it returns are not compared here.
        p.FindConstSymbol(page, date, datePos, pagePos);
        EXPECT_EQ(page.empty(), !c.pageLine);
        EXPECT_EQ(date.empty(), !c.dateLine);
        p.ReplaceConstSymbol(c.page, c.date, 6, 9);
        std::vector<std::string> texts, names;
        for (const auto& l : p.AppendStrings()) {
            texts.push_back(l.Text);
            names.push_back(l.Name);
        }
        EXPECT_EQ(texts, c.texts) << c.page << "|" << c.date;
        EXPECT_EQ(names, c.names) << c.page << "|" << c.date;
    }
}

// A bill template of two pages: the head row's fields in the texts, the
// detail rows in the grid.
class BillTemplateTest : public CGPrintTest {
protected:
    // Stores a template with two layout pages: title and grid, then the title alone. In the grid,
    // row 0 holds captions and row 1 the field names in braces, which the print repeats for each
    // detail row.
    void StoreTemplate() {
        TKWReportPrinter t;
        TPrintElement title;
        title.Text = "单据 {BillCode}";
        TPrintElement grid;
        grid.Kind = TPrintElementKind::Grid;
        grid.Cells.SetText(0, 0, "物品");
        grid.Cells.SetText(1, 0, "数量");
        grid.Cells.SetText(0, 1, "{WPName}");
        grid.Cells.SetText(1, 1, "{Qty}");
        t.Layout = {{title, grid}, {title}};
        auto request = NewRequestFor(kPrintInfoServiceID);
        // The final true marks the record as a template; a grid scheme has false there.
        request.Add<TPrintInfoJob>(pimSave).Data = {77, "订单", t.SaveToText(), false, true};
        request.Execute();
    }
    // The head owns its lines, which are handed over through release() and Add. The caller must
    // keep the returned pointer alive while it prints, because the master visitor is created from
    // the raw pointer.
    std::unique_ptr<TK8CacheItem> Bill() {
        auto head = TableLabelOfID(tblHead)->CreateEmptyCacheItem();
        head->FieldByColumnID(6).SetAsString("CG-001");
        for (auto [name, qty] : {std::pair{"大米", 2.0}, std::pair{"牛奶", 5.0}}) {
            auto line = TableLabelOfID(tblItem)->CreateEmptyCacheItem();
            line->FieldByColumnID(colWPName).SetAsString(name);
            line->FieldByColumnID(colQty).SetAsFloat(qty);
            head->Add(std::unique_ptr<TQELBase>(line.release()));
        }
        return head;
    }
};

TEST_F(BillTemplateTest, CancelAtTheSecondPageBoxPrintsPageOneOnly) {
    StoreTemplate();
    auto head = Bill();
    auto master = TableLabelOfID(tblHead)->CreateCacheItemVisitor(head.get());
    // Unlike master, this visitor is created without an item; the detail rows are the lines added
    // to the head.
    auto detail = TableLabelOfID(tblItem)->CreateCacheItemVisitor();
    user.ExpectModalForm("打印设置", [](TForm& f) { f.Execute("确定"); });
    user.ExpectMessage("共有2张，准备打印第1张，放好纸后请确认。", mrOk);
    // Cancelling here stops before page two but does not take back page one, so one job remains.
    user.ExpectMessage("共有2张，准备打印第2张，放好纸后请确认。", mrCancel);
    TCGPrint(frame, 77, "订单").MakeTPrint(master, detail);
    user.Verify();
    ASSERT_EQ(session.Printed().Jobs().size(), 1u);
    const TPrintPage& page = session.Printed().Jobs()[0].Pages.at(0);
    EXPECT_EQ(page.LayoutIndex, 0);
    ASSERT_EQ(page.Elements.size(), 2u);
    EXPECT_EQ(page.Elements[0].Text, "单据 CG-001");
    const TSheetData& cells = page.Elements[1].Cells;
    // One caption row and two detail rows make 3. Cell (1, 2) is the quantity of the second line,
    // 5.0, printed as "5" without decimals.
    ASSERT_EQ(cells.RowCount(), 3);
    EXPECT_EQ(cells.CellText(0, 1), "大米");
    EXPECT_EQ(cells.CellText(1, 2), "5");
    EXPECT_FALSE(page.Elements[1].FrameBorder);
    EXPECT_EQ(page.Elements[1].EdgeOption, 1);
}

TEST_F(BillTemplateTest, SetupCancelledPrintsNothing) {
    StoreTemplate();
    auto head = Bill();
    auto master = TableLabelOfID(tblHead)->CreateCacheItemVisitor(head.get());
    auto detail = TableLabelOfID(tblItem)->CreateCacheItemVisitor();
    // No page box is expected after this one, because a cancelled setup ends the print before the
    // first page.
    user.ExpectModalForm("打印设置", [](TForm& f) { f.Execute("取消"); });
    TCGPrint(frame, 77, "订单").MakeTPrint(master, detail);
    user.Verify();
    EXPECT_TRUE(session.Printed().Jobs().empty());
}

TEST_F(BillTemplateTest, DesignerSaveStoresTheTemplate) {
    user.ExpectModalForm("报表设计", [](TForm& f) {
        TKWReportPrinter& p = DesignerPrinter(f);
        // The mask looks at the low five option bits only, all of which must be set; higher bits
        // are ignored.
        EXPECT_EQ(p.DesignerOptions & 0x1F, 0x1Fu);
        TPrintElement e;
        e.Text = "新模板";
        p.Layout = {{e}};
        f.Execute("保存");
        f.Execute("关闭");
    });
    TCGPrint(frame, 78, "收货单").ShowPrintDesigner();
    user.Verify();
    auto stored = Stored(78, true);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Name, "收货单");
    TKWReportPrinter back;
    // A new TCGPrint and an empty printer are used, so the layout found can only come from the
    // store and not from the designer's memory.
    TCGPrint(frame, 78, "收货单").LoadPrnTemplate(back);
    ASSERT_EQ(back.PageCount(), 1);
    EXPECT_EQ(back.Layout[0][0].Text, "新模板");
}

TEST(CGMoneyText, ThousandsSeparatorsAndTwoDecimals) {
    EXPECT_EQ(trade_common_client::GetFormatedMoneyStr(Currency::FromDouble(1234567.5)), "1,234,567.50");
    EXPECT_EQ(trade_common_client::GetFormatedMoneyStr(Currency::FromDouble(-1000)), "-1,000.00");
    EXPECT_EQ(trade_common_client::GetFormatedMoneyStr(Currency()), "0.00");
}

TEST(CGMakePrintGridData, WithAndWithoutHead) {
    TForm form(nullptr, "f", "f");
    TK8GridView grid(&form, "g");
    grid.SetColCount(3);
    grid.SetRowCount(4);
    const char* cells[4][3] = {{"序号", "代码", "名称"}, {"1", "01", "甲"}, {"2", "02", "乙"}, {"", "", ""}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) grid.SetCells(c, r, cells[r][c]);

    TSheetData with;
    TCGGridPrintInfo info;
    // With the head, grid row 1 lands in sheet row 2, below an empty row and the captions. Thus 乙,
    // at column 2 of grid row 2, is found at (2, 3).
    MakePrintGridData(grid, with, true, &info);
    ASSERT_EQ(with.RowCount(), 4);  // empty, captions, two body rows (the empty last row dropped)
    EXPECT_EQ(with.CellText(0, 1), "序号");
    EXPECT_EQ(with.CellText(2, 1), "名称");
    EXPECT_EQ(with.CellText(1, 2), "01");
    EXPECT_EQ(with.CellText(0, 2), "");  // column 0 of the body is not copied
    EXPECT_EQ(with.CellText(2, 3), "乙");
    EXPECT_EQ(info.LastRow, 4);

    TSheetData without;
    // Without the head the captions are left out but the empty row 0 stays, so body rows keep
    // their grid numbers and 乙 is at (2, 2).
    MakePrintGridData(grid, without, false);
    ASSERT_EQ(without.RowCount(), 3);
    EXPECT_EQ(without.CellText(1, 0), "");
    EXPECT_EQ(without.CellText(1, 1), "01");
    EXPECT_EQ(without.CellText(2, 2), "乙");
}

}  // namespace test_CGPrint
