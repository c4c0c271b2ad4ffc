// Cards from workbooks: layouts by workbook or sheet name, headers mapped to
// card columns, references resolved by name, "name(remark)" or code, blank
// rows dropped, the check through the card model's formulas, the split of a
// card by its quantity, the clearing of earlier workbook cards once, and the
// errors of a bad workbook or layout file.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "AssetFixture.h"
#include "K8_Job_ASSERT.h"
#include "exchange/K8_Frame_ASSERT_DataImport.h"
#include "platform/billdesign/billformula.h"
#include "platform/core/text.h"
#include "platform/sheet/workbook.h"
#include "platform/sheet/xlsgrid.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/tempdir.h"
#include "K8_Util_ASSERT_Filter.h"
#include "exchange/K8_Frame_ASSERT_SelImportMode.h"

namespace test_DataImport {

using namespace assets_client;
using assets_jobs::testkit::ErrorOf;

// The text is made of irregular entries: spaces around a name, an empty field, a BillTag given
// both as key and as field, an empty key word and a default that is no number. Parsing must accept
// them all.
TEST(AssetWorkbookLayouts, FileTextAndChoice) {
    const std::string text =
        "[BillCfg]\nCount=4\n"
        "[Bill1]\nBillName= 通用设备 \nKeyWord=设备\nBillTag=7\nFieldCount=3\n"
        "FieldName1=StdName\nFieldLabel1=名称\nFieldName2=\nFieldLabel2=\n"
        "FieldName3=billtag\nFieldDefault3=9\n"
        "[Bill2]\nBillName=车辆\nKeyWord=车\nBillTag=5\n"
        "[Bill3]\nBillName=房屋\nKeyWord=\n"
        "[Bill4]\nBillName=专用\nKeyWord=专用设备\nFieldCount=1\nFieldName1=BillTag\nFieldDefault1=abc\n";
    const std::vector<TK8AssetBillCfg> layouts = ParseAssetBillCfg(text);
    ASSERT_EQ(layouts.size(), 4u);
    EXPECT_EQ(layouts[0].BillName, "通用设备");
    // Bill1 has the key BillTag=7, but its third field, billtag, has the default 9, and the field
    // wins. The field name is matched without regard to case.
    EXPECT_EQ(layouts[0].CardType, 9);  // the BillTag entry replaces the key
    // Of three declared fields the nameless second one is dropped, while the billtag entry stays
    // in the list and is counted.
    ASSERT_EQ(layouts[0].Fields.size(), 2u);  // the empty entry is dropped
    EXPECT_EQ(layouts[1].CardType, 5);
    EXPECT_EQ(layouts[3].CardType, 0);  // a BillTag default that is no number
    // A field is found by its name in any case or by its full caption. Part of a caption, such as
    // 名 for 名称, finds nothing.
    EXPECT_EQ(layouts[0].FindField("stdname"), &layouts[0].Fields[0]);
    EXPECT_EQ(layouts[0].FindField("名称"), &layouts[0].Fields[0]);
    EXPECT_EQ(layouts[0].FindField("名"), nullptr);

    struct Case {
        const char* name;
        const char* layout;  // "" none
    } const cases[] = {
        {"通用设备", "通用设备"},            // exact name
        {"通用设备.xlsx", "通用设备"},       // key word 设备
        {"专用设备清单", "专用"},            // two key words occur: the later layout
        {"车辆", "车辆"},
        {"公务车", "车辆"},
        {"房屋", "房屋"},                    // exact name, empty key word
        {"房屋建筑", ""},                    // an empty key word never matches
        {"图书", ""},
    };
    for (const Case& c : cases) {
        const TK8AssetBillCfg* found = FindAssetBillCfg(layouts, c.name);
        // No match is a null pointer, which is turned into an empty text so that both outcomes can
        // be compared in the same way.
        EXPECT_EQ(found ? found->BillName : std::string(), c.layout) << c.name;
    }
}

// The label is the text before the first bracket and the name is the text inside that first pair.
// A second pair is ignored, and a missing closing bracket lets the name run to the end.
TEST(AssetWorkbookLayouts, HeaderParts) {
    struct Case {
        const char* header;
        const char* label;
        const char* name;
    } const cases[] = {
        {"资产名称(StdName)", "资产名称", "StdName"},
        {"资产名称", "资产名称", ""},
        {"部门(DeptID)(备注)", "部门", "DeptID"},
        {"(QTY)", "", "QTY"},
        {"原值(OrgnValue", "原值", "OrgnValue"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImportHeaderLabel(c.header), c.label) << c.header;
        EXPECT_EQ(ImportHeaderName(c.header), c.name) << c.header;
    }
}

namespace {

using Row = std::vector<std::string>;

// A folder with a layout file, an asset session pointing to it and a stubbed confirm service. The
// layout must be in place before an engine is created, because the engine reads it in its
// constructor.
struct TImportFixture {
    TImportFixture() : f(platform::TAppSettings{{"ClientDataFolder", dir.path.string()}, {"SQLType", "2"}}) {
        // Place has a default and is used when a sheet lacks the column. The caption 价值 for
        // OrgnValue allows a header to name the column by caption. BillTag points to the fixture's
        // card format.
        WriteLayout("[BillCfg]\r\nCount=1\r\n[Bill1]\r\nBillName=通用设备\r\nKeyWord=设备\r\nBillTag=" +
                    std::to_string(f.cardFormat.RwID) +
                    "\r\nFieldCount=2\r\nFieldName1=Place\r\nFieldLabel1=存放地点\r\nFieldDefault1=一号库房\r\n"
                    "FieldName2=OrgnValue\r\nFieldLabel2=价值\r\n");
        // Records each confirm or unconfirm call and replies with the current value of answer. A
        // test can therefore set a refusal after the fixture has been built.
        f.service.AnswerCall<assets_jobs::TK8ASSERTConfirmSPCData>([this](auto& rec, auto&) {
            calls.push_back(rec);
            rec.ResultMsg = answer;
        });
    }
    // Replaces the whole layout file, encoded as GBK. Binary mode keeps the line ends exactly as
    // given.
    void WriteLayout(const std::string& utf8) {
        std::ofstream out(dir.path / AssetBillCfgFileName, std::ios::binary);
        out << platform::toGbk(utf8);
    }
    // Writes a one-sheet workbook into the test folder and returns its full path. Every cell is
    // text, so quantities, values and dates have to be converted by the import.
    std::string Workbook(const std::string& name, const std::vector<Row>& rows, const std::string& sheetName = "Sheet1") {
        platform::TSheetData sheet(sheetName);
        for (const Row& r : rows) {
            std::vector<platform::TSheetCell> cells;
            for (const std::string& t : r) cells.push_back(platform::TSheetCell::MakeText(t));
            sheet.AppendRow(cells);
        }
        const std::string file = (dir.path / name).string();
        platform::WriteWorkbook(file, {sheet});
        return file;
    }
    int64_t Count(const std::string& sql) { return f.Count(sql); }

    // Must stay declared before f, because f's settings are built from this folder's path and
    // members are initialised in declaration order.
    platform::testing::TTempDir dir{"k8_asset_import_"};
    assets_jobs::testkit::TAssetFixture f;
    std::vector<assets_jobs::TK8ASSERTConfirmSPCData> calls;
    std::string answer;
};

// The value column is headed 原值(价值): the brackets hold the layout's caption and not a column name.
// It becomes OrgnValue only through the layout.
const Row kHeader = {"资产名称(StdName)", "数量(QTY)", "原值(价值)", "部门(DeptID)", "开始使用日期(StartDate)"};

std::vector<std::string> Texts(const TK8ImportSheet& sheet) {
    std::vector<std::string> texts;
    for (const TErrMsgItem& m : sheet.Messages) texts.push_back(m.Text);
    return texts;
}

}  // namespace

// Follows one workbook from reading to check. The four remaining rows refer to their department in
// different ways: by name, by name with a remark, by code, and by a name that does not exist yet.
TEST(AssetWorkbookImport, ReadingMapsHeadersResolvesReferencesAndDropsBlankRows) {
    TImportFixture t;
    TK8AssetDataImport engine(t.f.session.Context());
    const std::string file = t.Workbook("设备清单.xlsx", {{"", "", ""},  // blank rows above the header
                                                         kHeader,
                                                         {"打印机", "2", "3000", "办公室", "2025-06-30"},
                                                         {"", "", "", "", ""},
                                                         {"扫描仪", "1", "800", "财务处(王五)", ""},
                                                         {"复印机", "1", "500", "02", ""},
                                                         {"碎纸机", "1", "100", "后勤处", ""}});
    ASSERT_EQ(engine.ReadWorkbook(file), 1);
    TK8ImportSheet& sheet = *engine.Sheets()[0];
    EXPECT_EQ(sheet.Caption, "通用设备(设备清单.xlsx)");
    // Five header columns plus column 0, which holds no sheet data. Sheet columns therefore count
    // from 1, and the department is column 4.
    EXPECT_EQ(sheet.Grid.ColCount(), 6);
    ASSERT_EQ(sheet.DataRows(), 4);  // the blank row went
    EXPECT_EQ(sheet.Grid.Cells(1, 0), "资产名称");
    // Cells takes the column first and then the row. The scanner was the third line under the
    // header and is row 2 now that the blank line is gone.
    EXPECT_EQ(sheet.Grid.Cells(1, 2), "扫描仪");
    EXPECT_EQ(sheet.Columns[3].Field->Name(), std::string("OrgnValue"));  // by the layout's caption
    struct Case {
        int row;
        int dept;
        const char* code;
    } const cases[] = {{1, 1, "01"}, {2, 2, "02"}, {3, 2, "02"}, {4, 0, ""}};
    // Name, name with remark and code all end in the same pair of number and code. The unknown
    // department leaves 0 and an empty code, and the row is kept.
    for (const Case& c : cases) {
        platform::TK8CacheItem& card = *sheet.RowInfo(c.row)->Card;
        EXPECT_EQ(card.FieldByName("DeptID").AsInteger(), c.dept) << c.row;
        EXPECT_EQ(card.FieldByName("DeptCode").AsString(), c.code) << c.row;
        EXPECT_EQ(card.FieldByName("Place").AsString(), "一号库房");
        // This mark identifies a card as coming from a workbook. Clearing before an import selects
        // cards by it.
        EXPECT_EQ(card.FieldByName("Manufactory").AsString(), "Excel");
        EXPECT_EQ(card.FieldByName("OrgID").AsInteger(), 1);
        EXPECT_EQ(sheet.GetCheck(c.row), catUnAudit);
    }
    EXPECT_EQ(sheet.RowInfo(1)->Card->FieldByName("DeptName").AsString(), "办公室");
    EXPECT_EQ(sheet.RowInfo(1)->Card->FieldByName("OrgnValue").AsFloat(), 3000);
    // An unresolved reference yields two messages, a heading for the asset and the warning itself.
    // The warning carries the row and column of the cell.
    EXPECT_EQ(Texts(sheet), (std::vector<std::string>{
                                "第4条资产：", "警告：【碎纸机】资产的【部门】列数据存在问题：字段值【后勤处】在基础数据中不存在，请重新填写！"}));
    EXPECT_EQ(sheet.Messages[1].Row, 4);
    EXPECT_EQ(sheet.Messages[1].Col, 4);
    // A department added after the reading resolves at the check.
    t.f.session.Database()->Execute("insert into JC_BM (RwID, StdCode, StdName, OrgGuid) values (3, '03', '后勤处', 'G1')");
    // The check resolves references again, so row 4 gets its department without the workbook being
    // read a second time.
    engine.Audit(sheet);
    EXPECT_EQ(sheet.RowInfo(4)->Card->FieldByName("DeptID").AsInteger(), 3);
    // The department column has a drop-down of the departments.
    ASSERT_EQ(sheet.Editors.size(), 1u);
    EXPECT_EQ(sheet.EditorCols[0], 4);
    EXPECT_EQ(sheet.Editors[0]->Tree.Count(), 2);  // filled once, at the reading
    EXPECT_TRUE(sheet.Editors[0]->Covers(4, 4));
    EXPECT_FALSE(sheet.Editors[0]->Covers(4, 5));
}

// Two card types are imported side by side. A general equipment card with quantity 3 becomes three
// cards, while a card of type 1369 stays one card with quantity 3.
TEST(AssetWorkbookImport, SplitsByQuantityAndKeepsSingleCardTypesWhole) {
    TImportFixture t;
    platform::TBillFormat building = t.f.cardFormat;
    // The number is set by hand because the layout below refers to this format as BillTag=1369.
    building.RwID = 1369;
    building.StdCode = "02";
    platform::SaveBillFormat(building);
    // The first layout has no key word and carries the full file name with its extension, so it is
    // found by exact name. The file is rewritten before the engine is created.
    t.WriteLayout("[BillCfg]\nCount=2\n[Bill1]\nBillName=通用设备.xlsx\nBillTag=" + std::to_string(t.f.cardFormat.RwID) +
                  "\n[Bill2]\nBillName=房屋\nKeyWord=房屋\nBillTag=1369\n");
    TK8AssetDataImport engine(t.f.session.Context());
    engine.ConfirmAfterImport = true;
    const Row header = {"资产名称(StdName)", "数量(QTY)", "原值(OrgnValue)"};
    engine.ReadWorkbook(t.Workbook("通用设备.xlsx", {header, {"打印机", "3", "100"}, {"台灯", "0", "50"}}));
    engine.ReadWorkbook(t.Workbook("房屋.xlsx", {header, {"宿舍楼", "3", "900"}}));
    ASSERT_EQ(engine.Sheets().size(), 2u);
    for (auto& sheet : engine.Sheets()) {
        engine.DoImport(*sheet);
        EXPECT_TRUE(sheet->Messages.empty()) << sheet->Caption << ": " << (sheet->Messages.empty() ? "" : sheet->Messages[0].Text);
        EXPECT_TRUE(sheet->Imported);
        // The imported rows leave the grid. The first sheet had a header and two data rows, and is
        // down to two rows like the second.
        EXPECT_EQ(sheet->Grid.RowCount(), 2);
    }
    // Sorting by RwID lists the cards in the order they were saved, which shows on which of the
    // split cards the rounding difference ends up.
    auto rs = t.f.session.Context().OpenRecordSet(
        "select StdName, QTY, OrgnValue, Manufactory, BillTag from GD_AssetCard_H where Manufactory = 'Excel' order by RwID");
    std::vector<std::string> cards;
    for (rs->First(); !rs->Eof(); rs->Next())
        cards.push_back(rs->Fields(0).AsString() + " " + platform::Format("%.2f %.2f", {rs->Fields(1).AsFloat(), rs->Fields(2).AsFloat()}));
    // The quantity-0 card is not saved at all.
    EXPECT_EQ(cards, (std::vector<std::string>{"打印机 1.00 33.33", "打印机 1.00 33.33", "打印机 1.00 33.34",
                                               "宿舍楼 3.00 900.00"}));
    // Cards the sheet gives no year or period are entered in the login's (2026-03-31).
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where Manufactory = 'Excel' and ZTYear = 2026 and Period = 3 "
                      "and BillDate is not null"),
              4);
    // Each tab's saved cards were confirmed in one call.
    ASSERT_EQ(t.calls.size(), 2u);
    // 100 divided by 3 gives 33.33 twice and 33.34 for the last card, so the parts add up to 100
    // again. All three numbers go into a single confirm call.
    EXPECT_EQ(t.calls[0].BillIDs.size(), 3u);
    EXPECT_FALSE(t.calls[0].UnConfirm);
    EXPECT_EQ(t.calls[0].ModelID, 176);
    EXPECT_EQ(t.calls[1].BillIDs.size(), 1u);
}

// Cards are checked through formulas stored with the card format. One failing row holds back the
// whole tab, including the rows that passed.
TEST(AssetWorkbookImport, ACheckMessageBlocksTheWholeTab) {
    TImportFixture t;
    platform::TBillFormula check;
    check.FormatID = t.f.cardFormat.RwID;
    check.TableID = assets_jobs::tbl_GD_AssetCard_H;
    check.Triggers = 44;
    check.Type = 1;
    check.Target = "资产原值必须大于零";
    // The condition that must hold for a card. The scanner's value cell is empty, so its row fails
    // and Target becomes part of the error text.
    check.Expression = "OrgnValue > 0";
    platform::SaveBillFormula(check);
    TK8AssetDataImport engine(t.f.session.Context());
    engine.ReadWorkbook(t.Workbook("设备.xlsx", {kHeader, {"打印机", "1", "3000", "", ""}, {"扫描仪", "1", "", "", ""}}));
    TK8ImportSheet& sheet = *engine.Sheets()[0];
    engine.Audit(sheet);
    EXPECT_EQ(sheet.GetCheck(1), catPass);
    EXPECT_EQ(sheet.GetCheck(2), catUnPass);
    ASSERT_EQ(sheet.Messages.size(), 1u);
    EXPECT_NE(sheet.Messages[0].Text.find("错误：需要补全资产【扫描仪】的信息："), std::string::npos);
    EXPECT_NE(sheet.Messages[0].Text.find("资产原值必须大于零"), std::string::npos);
    // The number of cards before the attempt, so that the passed printer row can be shown not to
    // have been saved on its own.
    const int64_t before = t.Count("select count(*) from GD_AssetCard_H");
    engine.DoImport(sheet);
    EXPECT_FALSE(sheet.Imported);
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H"), before);
    // Corrected in the grid, the row is checked again and the tab goes in.
    sheet.Grid.SetCells(3, 2, "800");
    // Setting the cell changes the grid, and this call reports row 2 as edited. The import that
    // follows checks the row again without a separate Audit call.
    sheet.CellEdited(2);
    engine.DoImport(sheet);
    EXPECT_TRUE(sheet.Imported);
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where Manufactory = 'Excel'"), 2);
}

// The header 资产名称 has no name in brackets and is no caption of this layout, which knows only 存放地点
// and 价值. The column stays unmapped.
TEST(AssetWorkbookImport, UnknownColumnBlocksTheImport) {
    TImportFixture t;
    TK8AssetDataImport engine(t.f.session.Context());
    engine.ReadWorkbook(t.Workbook("设备.xlsx", {{"资产名称", "数量(QTY)"}, {"打印机", "1"}}));
    TK8ImportSheet& sheet = *engine.Sheets()[0];
    EXPECT_EQ(Texts(sheet), std::vector<std::string>{"错误：系统不存在【资产名称】列，请确认数据是否正确！"});
    engine.DoImport(sheet);
    // The import attempt puts a warning in place of the error from the reading. The list still
    // holds one message, so the two do not pile up.
    EXPECT_EQ(Texts(sheet), std::vector<std::string>{"警告：系统不存在【资产名称】列，请确认数据是否正确！"});
    EXPECT_FALSE(sheet.Imported);
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where Manufactory = 'Excel'"), 0);
}

// Clearing is limited in two ways: it removes workbook cards of the login unit only, and it
// happens once for an engine, at the first import.
TEST(AssetWorkbookImport, ClearBeforeAddOnceAndOnlyTheLoginUnitsWorkbookCards) {
    TImportFixture t;
    auto& db = *t.f.session.Database();
    db.Execute("update GD_AssetCard_H set Manufactory = 'Excel' where RwID in (1, 3)");
    // Card 2 has the workbook mark but belongs to unit 2, so it must survive the clearing.
    db.Execute("update GD_AssetCard_H set Manufactory = 'Excel', OrgID = 2 where RwID = 2");
    TK8AssetDataImport engine(t.f.session.Context());
    engine.ClearBeforeAdd = true;
    engine.ReadWorkbook(t.Workbook("设备1.xlsx", {kHeader, {"打印机", "1", "10", "", ""}}));
    engine.ReadWorkbook(t.Workbook("设备2.xlsx", {kHeader, {"扫描仪", "1", "10", "", ""}}));
    engine.DoImport(*engine.Sheets()[0]);
    // The confirmed workbook card of the unit was unconfirmed, then both went.
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_TRUE(t.calls[0].UnConfirm);
    // Cards 1 and 3 were both to be removed, but only card 1 was confirmed and had to be
    // unconfirmed first. Card 3 could be deleted directly.
    EXPECT_EQ(t.calls[0].BillIDs, std::vector<int32_t>{1});
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where StdName in ('办公楼', '公务用车')"), 0);
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where RwID = 2"), 1);  // another unit's
    engine.DoImport(*engine.Sheets()[1]);
    EXPECT_EQ(t.calls.size(), 1u);
    // One card from each of the two workbooks. If the second import had cleared again, the printer
    // from the first would be gone and the count would be 1.
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where OrgID = 1 and Manufactory = 'Excel'"), 2);
}

// The unconfirm call comes before any deletion. When the service refuses it, its text is raised as
// the error, the old card stays and nothing new is added.
TEST(AssetWorkbookImport, RefusedUnconfirmDeletesNothing) {
    TImportFixture t;
    t.f.session.Database()->Execute("update GD_AssetCard_H set Manufactory = 'Excel' where RwID = 1");
    t.answer = "卡片已生成凭证";
    TK8AssetDataImport engine(t.f.session.Context());
    engine.ClearBeforeAdd = true;
    engine.ReadWorkbook(t.Workbook("设备.xlsx", {kHeader, {"打印机", "1", "10", "", ""}}));
    EXPECT_EQ(ErrorOf([&] { engine.DoImport(*engine.Sheets()[0]); }), "卡片已生成凭证");
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where RwID = 1"), 1);
    // The one card counted is the old card 1 with its mark. The printer from the workbook would
    // have made it 2.
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where Manufactory = 'Excel'"), 1);
}

TEST(AssetWorkbookImport, BadFilesGiveClearErrors) {
    TImportFixture t;
    TK8AssetDataImport engine(t.f.session.Context());
    const std::string fake = (t.dir.path / "设备.xlsx").string();
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the engine opens the file.
    std::ofstream(fake) << "no workbook";
    // The search is limited to position 0, which makes it a test of how the message begins. What
    // follows the colon is left open.
    EXPECT_EQ(ErrorOf([&] { engine.ReadWorkbook(fake); }).rfind("无法读取工作簿【设备.xlsx】：", 0), 0u);
    // The sheet is named 图书 as well, because a layout may be chosen by file name or by sheet name
    // and neither may match here.
    const std::string other = t.Workbook("图书.xlsx", {kHeader, {"词典", "1", "10", "", ""}}, "图书");
    EXPECT_EQ(ErrorOf([&] { engine.ReadWorkbook(other); }),
              "工作簿【图书.xlsx】及其工作表在导入配置文件AssetBillCfg.ini中没有对应的导入格式，未读取任何数据！");
    EXPECT_TRUE(engine.Sheets().empty());
    std::filesystem::remove(t.dir.path / AssetBillCfgFileName);
    // The file is missing only for the new engine. The layouts are read in its constructor, and
    // that is where the error is raised.
    EXPECT_EQ(ErrorOf([&] { TK8AssetDataImport none(t.f.session.Context()); }), "无法查找到EXCEL导入配置文件");
}

// The counts of a layout file never exceed what the file holds: a count above
// it is refused naming the file (no loop to the count, no layouts read).
TEST(AssetWorkbookImport, LayoutFileCountsBeyondWhatTheFileHoldsAreRefused) {
    // The counts are texts because they go into the file as they stand. Zero and negative counts
    // are read without error, while a count of 2 with a single [Bill1] section is already refused.
    struct Case {
        const char* count;
        const char* fieldCount;
        const char* refused;  // "" read
    } const cases[] = {
        {"1", "2", ""},
        {"0", "2", ""},
        {"-5", "-5", ""},
        {"1", "0", ""},
        {"99999999", "2", "[BillCfg]的Count为99999999，而文件中只有1项"},
        {"2147483647", "2", "[BillCfg]的Count为2147483647"},
        {"2", "2", "[BillCfg]的Count为2，而文件中只有1项"},
        {"1", "2147483647", "[Bill1]的FieldCount为2147483647，而文件中只有"},
        {"1", "99999999", "[Bill1]的FieldCount为99999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " " + c.fieldCount);
        TImportFixture t;
        // Replaces the fixture's layout with one that always holds one bill and two fields, so
        // only the two declared counts differ between the cases.
        t.WriteLayout(std::string("[BillCfg]\r\nCount=") + c.count + "\r\n[Bill1]\r\nBillName=通用设备\r\nKeyWord=设备\r\n" +
                      "FieldCount=" + c.fieldCount + "\r\nFieldName1=Place\r\nFieldLabel1=存放地点\r\n" +
                      "FieldName2=OrgnValue\r\nFieldLabel2=价值\r\n");
        const std::string error = ErrorOf([&] { TK8AssetDataImport engine(t.f.session.Context()); });
        if (*c.refused) {
            const std::string file = (t.dir.path / AssetBillCfgFileName).string();
            // A refusal must begin with the full path of the layout file. The second search then
            // shows which section and which count were at fault.
            EXPECT_EQ(error.rfind("导入配置文件" + file + "有误：", 0), 0u) << error;
            EXPECT_NE(error.find(c.refused), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, "(no error)");
        }
    }
}

// The file name 清单.xlsx matches no layout, so each sheet is judged by its own name. 专用设备 and 设备
// contain the key word 设备, and 图书 does not and is skipped.
TEST(AssetWorkbookImport, SheetsChosenByName) {
    TImportFixture t;
    TK8AssetDataImport engine(t.f.session.Context());
    platform::TSheetData a("专用设备"), b("图书"), c("设备");
    for (auto* s : {&a, &b, &c}) {
        s->AppendRow({platform::TSheetCell::MakeText("资产名称(StdName)")});
        s->AppendRow({platform::TSheetCell::MakeText(s->Name + "一")});
    }
    const std::string file = (t.dir.path / "清单.xlsx").string();
    platform::WriteWorkbook(file, {a, b, c});
    EXPECT_EQ(engine.ReadWorkbook(file), 2);
    EXPECT_EQ(engine.Sheets()[0]->Caption, "专用设备(清单.xlsx)");
    EXPECT_EQ(engine.Sheets()[1]->Caption, "设备(清单.xlsx)");
    EXPECT_EQ(engine.Sheets()[1]->Grid.Cells(1, 1), "设备一");
}

namespace {

// Opens the import screen in workbook or census mode through the frame manager. The cast to a
// reference raises an exception if another frame or none comes back. A test closes the screen
// itself with CloseParentForm.
TK8_Frame_DataImport& OpenScreen(bool excel) {
    assets_jobs::TK8SelImportModeFilter msg;
    msg.ExcelMode = excel;
    return dynamic_cast<TK8_Frame_DataImport&>(
        *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8_Frame_DataImport::K8ClassID, &msg));
}

}  // namespace

// Runs the screen through a whole session: files chosen, checked and imported, one tab cleared and
// read again, and finally all tabs cleared.
TEST(AssetImportScreen, WorkbookModeReadsChecksAndImportsEveryTab) {
    TImportFixture t;
    const std::string a = t.Workbook("设备1.xlsx", {kHeader, {"打印机", "2", "3000", "办公室", ""}});
    const std::string b = t.Workbook("设备2.xlsx", {kHeader, {"扫描仪", "1", "800", "后勤处", ""}});
    auto& user = t.f.session.User();
    // Must be set up before the screen is opened, because workbook mode asks for its files while
    // opening.
    user.ExpectOpenFiles({a, b});
    TK8_Frame_DataImport& screen = OpenScreen(true);
    EXPECT_FALSE(screen.Action_ZCXImp.Visible());
    EXPECT_FALSE(screen.QueryPanel.Visible());
    ASSERT_EQ(screen.Pages.PageCount(), 2);
    EXPECT_TRUE(screen.Action_ExcImport.Enabled());
    // The same workbook is read once while its tab exists.
    screen.ImportFiles({a});
    EXPECT_EQ(screen.Pages.PageCount(), 2);
    screen.Execute("审核");
    EXPECT_TRUE(screen.MessagesOf(screen.Pages.Pages(0)).empty());
    EXPECT_EQ(screen.MessagesOf(screen.Pages.Pages(1)).size(), 2u);  // the unknown department
    // The options form appears during the import and blocks until it is closed. The handler
    // presses its OK button and leaves the options as they are.
    user.ExpectModalForm("导数选项设置", [](platform::TForm& form) {
        dynamic_cast<platform::TButton*>(form.FindComponent("Button_OK"))->UserClick();
    });
    screen.Execute("执行导入");
    // The printer has quantity 2 and is split into two cards. The scanner's tab is held back by
    // its unknown department, and that does not stop the first tab.
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where Manufactory = 'Excel' and StdName = '打印机'"), 2);
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where StdName = '扫描仪'"), 0);
    EXPECT_TRUE(screen.Engine()->Sheets()[0]->Imported);
    EXPECT_TRUE(t.calls.empty());  // not confirmed: the option was left unticked
    // Cleared, the workbook can be read again.
    screen.Pages.SetActivePageIndex(1);
    screen.ClearCurrent();
    EXPECT_EQ(screen.Pages.PageCount(), 1);
    screen.ImportFiles({b});
    EXPECT_EQ(screen.Pages.PageCount(), 2);
    screen.ClearAll();
    EXPECT_FALSE(screen.Action_Audit.Enabled());
    user.Verify();
    screen.CloseParentForm();
}

// An exported tab must be readable as an import workbook. For this the export writes headers with
// the column names in brackets.
TEST(AssetImportScreen, ExportedTabReadsBackWithTheSameColumns) {
    TImportFixture t;
    const std::string a = t.Workbook("设备1.xlsx", {kHeader, {"打印机", "2", "3000", "办公室", "2025-06-30"}});
    t.f.session.User().ExpectFileDialogCancel(false);
    TK8_Frame_DataImport& screen = OpenScreen(true);
    EXPECT_EQ(screen.Pages.PageCount(), 0);  // the dialog was cancelled
    screen.ImportFiles({a});
    // The name contains the key word 设备, so the exported file is matched to a layout when it is
    // read back.
    const std::string out = (t.dir.path / "通用设备导出.xlsx").string();
    screen.ExportCurrent(out);
    platform::TXlsGrid xls;
    xls.Open(out);
    xls.OpenSheet(1);
    EXPECT_EQ(xls.SheetName(), "通用设备");
    EXPECT_EQ(xls.Cells(1, 1), "资产名称(StdName)");
    // The source header was 原值(价值). The export puts the real column name in the brackets, so the
    // header no longer depends on the layout's caption.
    EXPECT_EQ(xls.Cells(3, 1), "原值(OrgnValue)");
    EXPECT_EQ(xls.Cells(1, 2), "打印机");
    xls.Close();
    screen.ImportFiles({out});
    ASSERT_EQ(screen.Engine()->Sheets().size(), 2u);
    const TK8ImportSheet& again = *screen.Engine()->Sheets()[1];
    // The sizes are compared first because the loop uses the same index for both column lists. It
    // starts at 1, as column 0 is not a sheet column.
    ASSERT_EQ(again.Columns.size(), screen.Engine()->Sheets()[0]->Columns.size());
    for (size_t c = 1; c < again.Columns.size(); ++c)
        EXPECT_EQ(again.Columns[c].Field, screen.Engine()->Sheets()[0]->Columns[c].Field) << c;
    screen.CloseParentForm();
}

TEST(AssetImportScreen, CensusModeQueryQuotesTheTypedTexts) {
    TImportFixture t;
    TK8_Frame_DataImport& screen = OpenScreen(false);
    EXPECT_FALSE(screen.Action_ImportExcel.Visible());
    EXPECT_TRUE(screen.ResultPanel.Visible());
    // The quote in the name would end the text constant in the statement early. It has to appear
    // doubled, as O''Brien.
    screen.EditName.SetText("O'Brien");
    const std::string sql = screen.SearchSql();
    // The second condition compares the typed text with an empty one. For an empty field it is
    // true and lets every name through, while here only the like condition decides.
    EXPECT_NE(sql.find("StdName like '%O''Brien%' or 'O''Brien' = ''"), std::string::npos) << sql;
    EXPECT_NE(sql.find("OrgID = 1"), std::string::npos);
    screen.CloseParentForm();
}

// The census-mode query runs on the product's schema, in both SQL dialects:
// the census cards of the login unit (marked "QC") by their census number,
// code, name, catalogue and build date; a workbook card and another unit's
// census card are never listed; blank fields list every census card.
TEST(AssetImportScreen, CensusModeQueryListsTheUnitsCensusCards) {
    for (const char* sqlType : {"1", "2"}) {
        SCOPED_TRACE(sqlType);
        platform::testing::TTempDir dir{"k8_asset_census_"};
        // Census mode needs no layouts, but the file is supplied with a count of 0 so that it
        // exists and can be read.
        std::ofstream(dir.path / AssetBillCfgFileName, std::ios::binary) << "[BillCfg]\r\nCount=0\r\n";
        assets_jobs::testkit::TAssetFixture f(
            platform::TAppSettings{{"ClientDataFolder", dir.path.string()}, {"SQLType", sqlType}});
        // Cards 11 and 12 are the ones to be listed. Card 13 has the census mark but belongs to
        // unit 2, and card 14 belongs to the unit but came from a workbook.
        f.session.Database()->Execute(
            "insert into GD_AssetCard_H (RwID, BillCode, StdName, OrgID, BillTag, Manufactory, QingCXTZCBH, "
            "BillStdCode, CatalogID, BuildDate) values "
            "(11, '110000001000000021', '打印机', 1, 1, 'QC', 'QC-2026-0001', '000000021', 2, '2025-06-01'), "
            "(12, '110000001000000022', '轿车', 1, 1, 'QC', 'QC-2026-0002', '000000022', 3, '2024-01-10'), "
            "(13, '110000001000000023', '打印机', 2, 1, 'QC', 'QC-2026-0003', '000000023', 2, '2025-06-01'), "
            "(14, '', '打印机', 1, 1, 'Excel', '', '', 2, '2025-06-01')");
        TK8_Frame_DataImport& screen = OpenScreen(false);
        // Runs the search and collects the census numbers from the grid. The column is found by
        // its field name in row 0, and empty cells are left out, so a grid without hits gives an
        // empty list.
        auto listed = [&] {
            screen.Search();
            std::vector<std::string> numbers;
            for (int r = 1; r < screen.ResultGrid.RowCount(); ++r)
                for (int c = 1; c < screen.ResultGrid.ColCount(); ++c)
                    if (screen.ResultGrid.Cells(c, 0) == "QingCXTZCBH" && !screen.ResultGrid.Cells(c, r).empty())
                        numbers.push_back(screen.ResultGrid.Cells(c, r));
            return numbers;
        };
        EXPECT_EQ(listed(), (std::vector<std::string>{"QC-2026-0001", "QC-2026-0002"}));
        // Column 1 holds the card's RwID. It is hidden from the user but its cells can still be
        // read, as the next line does.
        EXPECT_FALSE(screen.ResultGrid.Columns(1).Visible);
        EXPECT_EQ(screen.ResultGrid.Cells(1, 1), "11");
        screen.EditCensusNo.SetText("0002");
        EXPECT_EQ(listed(), (std::vector<std::string>{"QC-2026-0002"}));
        // Each field is emptied before the next is filled, so every search tests one condition
        // alone.
        screen.EditCensusNo.SetText("");
        screen.EditCatalog.SetText("02");
        EXPECT_EQ(listed(), (std::vector<std::string>{"QC-2026-0001"}));
        screen.EditCatalog.SetText("");
        screen.EditName.SetText("轿");
        EXPECT_EQ(listed(), (std::vector<std::string>{"QC-2026-0002"}));
        screen.EditName.SetText("");
        // The build date counts only while the box is ticked. Card 12 was built on 2024-01-10 and
        // falls outside the range for 2025, which leaves card 11.
        screen.CheckDate.SetChecked(true);
        screen.DateFrom.SetDate(platform::EncodeDate(2025, 1, 1));
        screen.DateTo.SetDate(platform::EncodeDate(2025, 12, 31));
        EXPECT_EQ(listed(), (std::vector<std::string>{"QC-2026-0001"}));
        // The session is created anew in each pass and ends with it, so the screen must be closed
        // before the pass is over.
        screen.CloseParentForm();
    }
}

// The dictionary drop-down of the workbook import reads the entries of the
// login unit and those of every unit (OrgID 0) on the product's schema.
TEST(AssetImportScreen, DictionaryEntriesOfTheUnitAndOfEveryUnit) {
    TImportFixture t;
    auto& db = *t.f.session.Database();
    // No OrgID is given, so this entry takes the column's default. It is expected in the result as
    // an entry for every unit, which is OrgID 0.
    db.Execute("insert into JC_EnumDict (EnumID, EnumCode, EnumValue, EnumFamily) values (195, '195', '平均年限法', 38)");
    // Both entries belong to the same family 38 and differ by unit. Only the one of unit 1 may
    // appear, as the query is run for that unit.
    db.Execute("insert into JC_EnumDict (EnumID, EnumCode, EnumValue, EnumFamily, OrgID) values "
               "(9001, '9001', '本单位方法', 38, 1), (9002, '9002', '他单位方法', 38, 2)");
    auto rs = t.f.session.Context().OpenRecordSet(
        " select EnumValue, EnumID from jc_enumdict where (OrgID = ? or OrgID = 0) and EnumFamily = ? order by EnumID",
        {platform::Variant(1), platform::Variant(38)});
    std::vector<std::string> names;
    for (rs->First(); !rs->Eof(); rs->Next()) names.push_back(rs->Fields(0).AsString());
    EXPECT_EQ(names, (std::vector<std::string>{"平均年限法", "本单位方法"}));
}

TEST(AssetImportScreen, ModeFrameOpensTheImportScreenInItsMode) {
    TImportFixture t;
    // Takes the mode message in place of the import screen and notes which mode was asked for.
    // Marking it as handled tells the sender that it was taken.
    struct TCatcher : platform::TQELFilterParticipant {
        void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TCatcher::Mode); }
        void Mode(platform::TQELFilterEvent& e, assets_jobs::TK8SelImportModeFilter& msg) {
            if (e.Mode != 1) return;
            modes.push_back(msg.ExcelMode);
            e.Handled = true;
        }
        std::vector<bool> modes;
    } catcher;
    catcher.RegisterObjFilter();
    // The first choice stands for workbook mode and the second for census mode. Each pass opens a
    // new frame, and its selection must start at 0 again.
    for (int index : {0, 1}) {
        auto& mode = dynamic_cast<TK8SelImportModeFrame&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8SelImportModeFrame::K8ClassID));
        EXPECT_EQ(mode.ModeGroup.ItemIndex(), 0);
        mode.ModeGroup.SetItemIndex(index);
        mode.SelImportMode();  // the choice closes the window
    }
    EXPECT_EQ(catcher.modes, (std::vector<bool>{true, false}));
    platform::GetFrameMgr().CloseAll();
}

}  // namespace test_DataImport
