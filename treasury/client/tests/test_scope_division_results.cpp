// The scope-division query screens: the amount formatter and the money
// unit, the suggestion table's titles and its workbook copy with three
// title rows, the detail condition's batches, adjustments and subjects, and
// the indicator drill-down.

#include <gtest/gtest.h>

#include <filesystem>

#include "K8_Frame_JZZF_FWHFJYBResult.h"
#include "K8_Frame_JZZF_FWHFMXQryCnd.h"
#include "K8_Frame_JZZF_FWHFZBMXQry.h"
#include "K8_Frame_JZZF_FWHFZBQryRslt.h"
#include "platform/analysis/fixqalys.h"
#include <unistd.h>
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/workbook.h"
#include "platform/testing/fixture.h"

namespace test_scope_division_results {

using namespace platform;
using namespace treasury_client;

namespace {

// Two steps decide the text: the amount is first rounded to four decimals, the precision of
// Currency, and then cut to the decimals of the unit. 12345678.90 yuan becomes 1234.56789 万元,
// rounds to 1234.5679 and with two decimals shows 1,234.56. In the opposite order, 99999.99 at
// zero decimals would show 9.00 instead of 10.00.
TEST(ScopeDivisionAmounts, FixedPointRuleTable) {
    struct Case {
        bool wy;
        int decimals;
        double yuan;
        const char* shown;
    };
    const Case cases[] = {
        {false, 0, 1234.56, "1,234.00"},       // cut to whole yuan, two decimals shown
        {true, 4, 12345678.90, "1,234.5679"},  // one rounded division, then cut
        {true, 2, 12345678.90, "1,234.56"},
        {true, 2, 5000, "0.50"},
        {true, 0, 99999.99, "10.00"},     // 9.999999 rounds to 10.0000 first
        {false, 2, 1234567.891, "1,234,567.89"},
        {false, 3, 0.0015, "0.001"},
        {true, 4, -12345678.90, "-1,234.5679"},
        {true, 4, 0.5, "0.0001"},              // 0.00005 万元 rounds up once
        {false, 2, 999.999, "999.99"},
    };
    for (const Case& c : cases) {
        TFWHFMoneyUnit unit{c.wy, c.decimals};
        EXPECT_EQ(FormatFWHFAmount(Currency::FromDouble(c.yuan).Value, unit), c.shown)
            << c.wy << " " << c.decimals << " " << c.yuan;
    }
}

// The formatter converts cells in place and decides by content: zeros held as text, 0 or 0.00,
// become empty, currency values are converted to the unit, and the integer 7 stays 7 instead of
// becoming 0.0007. Row 0 holds the headings and keeps its text.
TEST(ScopeDivisionAmounts, GridCellsZeroEmptyNumbersFormattedTextsKept) {
    TK8GridView g(nullptr, "g");
    g.SetColCount(4);
    g.SetRowCount(2);
    g.SetCells(0, 1, "0");
    g.SetCells(1, 1, "0.00");
    g.SetCellValue(2, 1, Variant(Currency::FromDouble(12345678.90)));
    g.SetCellValue(3, 1, Variant(int64_t(7)));  // an integer column (序号)
    g.SetCells(0, 0, "预算数");
    FWHFFormatAmounts(g, TFWHFMoneyUnit{true, 4});
    EXPECT_EQ(g.Cells(0, 1), "");
    EXPECT_EQ(g.Cells(1, 1), "");
    EXPECT_EQ(g.Cells(2, 1), "1,234.5679");
    // The stored value changes along with the text: 1234.5679 万元 is held as 12345679
    // ten-thousandths, so code that reads the cell afterwards gets 万元 and no longer yuan.
    EXPECT_EQ(g.CellValue(2, 1).AsCurrency().Value, 12345679);
    EXPECT_EQ(g.Cells(3, 1), "7");
    EXPECT_EQ(g.Cells(0, 0), "预算数");
}

// JEDW_BZ 01 selects yuan, 02 and 03 select 万元, and without a row the unit is 万元 with two
// decimals. XSWCD gives the decimals up to the four Currency can hold, so 9 is read as 4, while 0
// is kept and does not fall back to the default.
TEST(ScopeDivisionAmounts, MoneyUnitOfTheSuggestionTables) {
    struct Case {
        const char* row;  // values of JEDW_BZ, XSWCD; nullptr: no row
        bool wy;
        int decimals;
    };
    const Case cases[] = {{nullptr, true, 2}, {"'01', 0", false, 0}, {"'02', 4", true, 4}, {"'03', 3", true, 3},
                          {"'01', 9", false, 4}};
    for (const Case& c : cases) {
        platform::testing::TTestSession session;
        session.Database()->Execute("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL) values "
                                    "(1, '001', '主管局', 1)");
        session.Login(EncodeDate(2025, 3, 1));
        if (c.row)
            session.Database()->Execute(std::string("insert into jc_jedwpz (RwID, StdCode, StdName, MKBS, ND, JEDW_BZ, "
                                                    "XSWCD) values (1, '3', '建议表', 'CZJYBcen', '2025', ") +
                                        c.row + ")");
        const TFWHFMoneyUnit unit = ReadFWHFMoneyUnit(session.Context());
        EXPECT_EQ(unit.IsWY, c.wy) << (c.row ? c.row : "none");
        EXPECT_EQ(unit.Decimals, c.decimals) << (c.row ? c.row : "none");
    }
}

// Data shared by the screen tests, each of which puts one on its stack. Members are destroyed in
// reverse order, so the query service and the picker go before the session.
struct ResultFixture {
    platform::testing::TTestSession session;
    TQELSqlQueryService sql;
    TBaseDataPicker picker;
    ResultFixture() {
        auto& db = *session.Database();
        db.Execute("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid) values "
                   "(1, '001', '主管局', '|1|', 1, 'G1')");
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid) values "
                   "(2, '001001', '主管局本级', '|1|2|', 2, 'G2'), (3, '001002', '分局', '|1|3|', 3, 'G3')");
        // The initiating level depends on the fund nature: 3 for nature 11, 2 for nature 12. The
        // drill-down test relies on the 3, as unit 001001 at level 2 lies above it and unit 001002
        // at level 3 lies on it.
        db.Execute("insert into jc_xtpz (RwID, StdCode, StdName, PZCS) values (1, 'YBYSORGLEVEL', '一般预算', '3'), "
                   "(2, 'JJORGLEVEL', '基金', '2')");
        db.Execute("insert into jc_zjxz (RwID, StdCode, StdName) values (1, '11', '一般预算'), (2, '12', '基金预算')");
        db.Execute("insert into jc_fwhfsbzt (RwID, StdCode, StdName) values (5, '11', '已上报')");
        db.Execute("insert into jc_yskm (RwID, StdCode, StdName, StartFlag) values (9, '2010101', '行政运行', 1), "
                   "(10, '2010102', '一般行政管理事务', 1), (11, '2010103', '机关服务', 0)");
        // Id and code of a batch differ here: 二下 has id 3 and code 02, so mixing up FWHFPCID and
        // PCDM shows in the detail condition test. That dialog does not offer 一上.
        db.Execute("insert into jc_yspc (RwID, StdCode, StdName) values (1, '01', '一下'), (3, '02', '二下'), "
                   "(4, '03', '一上')");
        db.Execute("insert into JZZF_FWHFZY (RwID, DWID, ND, FWHFPCID, FWHFTZCount, ZJXZID, SBZTID) values "
                   "(1, 3, 2025, 3, 0, 1, 5)");
        // Amounts are stored in 万元. The first row is the one the suggestion test looks for; the
        // second belongs to adjustment 2, and if it were added in, the cell would read 1,235.56
        // instead of 1,234.56.
        db.Execute("insert into JZZF_FWHFMX (RwID, DWID, ND, KMID, XMBH, ZCLX_DM, FWHFPCID, FWHFTZCount, ZJXZID, "
                   "ZJZCJE, SQZCJE) values (1, 3, 2025, 9, null, '11', 3, 0, 1, 1234.56789, 0), "
                   "(2, 3, 2025, 9, null, '11', 3, 2, 1, 1, 1)");
        session.Login(EncodeDate(2025, 3, 1), 1);
    }
    // The frames are closed in the destructor body and thus before the members are destroyed, so
    // no frame outlives the session it was opened on.
    ~ResultFixture() { GetFrameMgr().CloseAll(); }
};

// Follows one result from the screen through the workbook copies to the printout, which repeat its
// title lines. The line in brackets comes from the batch 二下, and 万元 is the default unit, as the
// fixture has no jc_jedwpz row.
TEST(ScopeDivisionSuggestion, TitlesAmountsAndTheWorkbookCopy) {
    ResultFixture f;
    TFWHFJYBQueryAtom atom;
    atom.Data.ND = 2025;
    atom.Data.ZJXZID = 1;
    atom.Data.ZJXZDM = "11";
    atom.Data.FWHFPCID = 3;
    atom.Data.PCMC = "二下";
    atom.SetOrgID(1);
    atom.SetGivenObject(true);
    auto* frame = dynamic_cast<TFrmFWHFJYBResult*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x13220030, &atom));
    f.session.User().Verify();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->QueryCaption(), "主管局2025年国库集中支付改革范围划分建议表");
    EXPECT_EQ(frame->labMiniTitle.Caption(), "（按正式部门预算数核定）");
    EXPECT_EQ(frame->lab_JEDW.Caption(), "万元");
    const TK8GridView& g = frame->GetGridView();
    const int direct = frame->ColByColumnName("jbzjzcje");
    ASSERT_GE(direct, 0);
    bool found = false;
    // Heading rows are skipped, and a total or a unit row may match. 1234.56789 万元 is cut to
    // 1,234.56; rounding to two decimals would give 1,234.57 and fail here.
    for (int r = frame->GetHeadRowCount(); r < g.RowCount(); ++r) found = found || g.Cells(direct, r) == "1,234.56";
    EXPECT_TRUE(found) << g.Dump();

    const std::string file =
        (std::filesystem::temp_directory_path() / ("fwhf_suggest_" + std::to_string(::getpid()) + ".xls")).string();
    // The first export must find no file, as an existing one brings up the question expected
    // further down. The process id in the name keeps parallel runs apart.
    std::filesystem::remove(file);
    f.session.User().ExpectSaveFile(file);
    frame->Execute("Action_ExportExcel");
    f.session.User().Verify();
    TSheetData sheet = ReadWorkbookSheet(file, 0);
    ASSERT_GE(sheet.RowCount(), 4);
    EXPECT_EQ(sheet.CellText(0, 0), "主管局2025年国库集中支付改革范围划分建议表");
    EXPECT_EQ(sheet.CellText(0, 1), "（按正式部门预算数核定）");
    EXPECT_EQ(sheet.CellText(0, 2), "单位：万元");
    // Into the existing workbook: asked first, then a new sheet.
    f.session.User().ExpectSaveFile(file).ExpectAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？", true);
    frame->Execute("Action_ExportExcel");
    f.session.User().ExpectSaveFile(file).ExpectAsk("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？", false);
    frame->Execute("Action_ExportExcel");
    f.session.User().Verify();
    // One sheet comes from the first export and one from the confirmed second; the refused third
    // adds none.
    EXPECT_EQ(WorkbookSheetNames(file).size(), 2u);
    std::filesystem::remove(file);
    // The printout carries the same three title lines.
    frame->Execute("Action_PreView");
    ASSERT_EQ(f.session.Printed().Jobs().size(), 1u);
    std::vector<std::string> lines;
    for (const auto& l : f.session.Printed().Jobs()[0].Lines) lines.push_back(l.Text);
    EXPECT_EQ(lines, (std::vector<std::string>{"主管局2025年国库集中支付改革范围划分建议表", "（按正式部门预算数核定）",
                                               "单位：万元"}));
}

// The first two cases hold the same batches in opposite order, which shows that the last row
// decides and not the mere presence of a batch. The third must clear the line left by the case
// before, since one frame serves them all.
TEST(ScopeDivisionSuggestion, SecondTitleLineByTheLastRowsBatch) {
    ResultFixture f;
    TFWHFJYBQueryAtom atom;
    atom.Data.ND = 2025;
    atom.SetOrgID(1);
    atom.SetGivenObject(true);
    auto* frame = dynamic_cast<TFrmFWHFJYBResult*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x13220030, &atom));
    ASSERT_NE(frame, nullptr);
    const struct {
        const char* sql;
        const char* line;
    } cases[] = {{"select '二下' as pcname union all select '一下'", "（按‘一下’预算控制数核定）"},
                 {"select '一下' as pcname union all select '二下'", "（按正式部门预算数核定）"},
                 {"select '一上' as pcname", ""}};
    for (const auto& c : cases) {
        // The title line is worked out in AfterProcessRqst from the data set, so the replacement
        // rows have to be in place before that call.
        frame->SetDataSet(f.session.Context().OpenRecordSet(c.sql));
        IQELRequest request(0x13210001);
        frame->AfterProcessRqst(request);
        EXPECT_EQ(frame->labMiniTitle.Caption(), c.line) << c.sql;
    }
}

std::vector<std::string> Texts(const TComboBox& combo) {
    std::vector<std::string> out;
    for (const auto& item : combo.ItemList()) out.push_back(item.Text);
    return out;
}

// The batch box holds two kinds of entries. A plain batch gives adjustment 0; an adjustment stands
// for batch 二下 plus its number, so 第2次调整 comes back as PCMC 二下 with FWHFTZCount 2. The dialog runs
// inside ShowModalFrame, so the picks and the handler are queued first.
TEST(ScopeDivisionDetailCondition, AdjustmentsOfTheYearAndSubjects) {
    ResultFixture f;
    TFWHFMXQryAtom atom;
    atom.Data.ND = 2025;
    atom.Data.PCMC = "二下";
    atom.Data.FWHFPCID = 3;
    atom.Data.FWHFTZCount = 2;  // a saved condition of the second adjustment
    f.picker.QueuePick({"2010101", "2010102"});
    f.session.User().ExpectModalFrame(0x13220104, [](TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TFrmFWHFMXQryCnd&>(frame);
        EXPECT_EQ(Texts(dlg.CBPC), (std::vector<std::string>{"01 一下", "02 二下", "第1次调整", "第2次调整"}));
        EXPECT_EQ(dlg.CBPC.Text(), "第2次调整");
        EXPECT_EQ(dlg.BtnEdtYSKM.Text(), "全选");
        dlg.Execute("BtnEdtYSKMButton");
        EXPECT_EQ(dlg.BtnEdtYSKM.Text(), "'行政运行','一般行政管理事务'");
        dlg.Execute("确定");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x13220104, &atom), mrOk);
    f.session.User().Verify();
    EXPECT_EQ(atom.Data.PCMC, "二下");
    // Neither this code nor the organisation checked below was set on the atom; the dialog fills
    // in both.
    EXPECT_EQ(atom.Data.PCDM, "02");
    EXPECT_EQ(atom.Data.FWHFPCID, 3);
    EXPECT_EQ(atom.Data.FWHFTZCount, 2);
    EXPECT_EQ(atom.Data.KMIDList, (std::vector<int32_t>{9, 10}));
    EXPECT_EQ(atom.OrgID(), 1);

    // A plain batch, an empty subject choice kept as "全选".
    TFWHFMXQryAtom plain;
    plain.Data.ND = 2024;  // a year without adjustments
    f.session.User().ExpectModalFrame(0x13220104, [](TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TFrmFWHFMXQryCnd&>(frame);
        EXPECT_EQ(Texts(dlg.CBPC), (std::vector<std::string>{"01 一下", "02 二下"}));
        EXPECT_EQ(dlg.BtnEdtYSKM.Text(), "全选");
        dlg.Select("CBPC", "01 一下");
        dlg.Execute("确定");
    });
    EXPECT_EQ(GetFrameMgr().ShowModalFrame(nullptr, 0x13220104, &plain), mrOk);
    EXPECT_EQ(plain.Data.PCMC, "一下");
    EXPECT_EQ(plain.Data.FWHFTZCount, 0);
    EXPECT_TRUE(plain.Data.KMIDList.empty());
    f.session.User().Verify();
}

// DrillDownCondition builds the condition from the cells of one row. The subject code is its three
// parts joined, 201 + 01 + 01 = 2010101, and the project code is the part of xm before the blank,
// B1. A unit above the initiating level gets 001 appended to its code, so 001001 becomes
// 001001001.
TEST(ScopeDivisionIndicator, DrillDownCodeRule) {
    ResultFixture f;
    TFWHFZBQryAtom atom;
    atom.Data.ND = 2025;
    atom.SetOrgID(1);
    atom.SetGivenObject(true);
    auto* frame = dynamic_cast<TFrmFWHFZBQryRslt*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x13220108, &atom));
    ASSERT_NE(frame, nullptr);
    TK8GridView& g = frame->GetGridView();
    const int row = g.RowCount();
    g.SetRowCount(row + 3);
    auto put = [&](int r, const char* field, const std::string& v) { g.SetCells(frame->ColByColumnName(field), r, v); };
    // A summarising unit of level 2 (the initiating level is 3), a unit at
    // the initiating level, and a total row.
    const char* orgs[] = {"001001", "001002", "001001"};
    for (int i = 0; i < 3; ++i) {
        put(row + i, "ZJXZCode", "11");
        put(row + i, "OrgCode", orgs[i]);
        put(row + i, "KmCode_l", "201");
        // The empty lower subject parts mark row + 2 as a total; its unit is the same as in the
        // first row, which does open a detail.
        put(row + i, "KmCode_k", i == 2 ? "" : "01");
        put(row + i, "KmCode_x", i == 2 ? "" : "01");
        put(row + i, "xm", "B1 办公楼维修");
        put(row + i, "pcname", "二下");
    }
    auto a = frame->DrillDownCondition(row);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Data.OrgCode, "001001001");
    EXPECT_EQ(a->Data.KMBM, "2010101");
    EXPECT_EQ(a->Data.XMBM, "B1");
    EXPECT_EQ(a->Data.PCMC, "二下");
    EXPECT_EQ(a->Data.ND, 2025);
    EXPECT_EQ(frame->DrillDownCondition(row + 1)->Data.OrgCode, "001002");
    EXPECT_EQ(frame->DrillDownCondition(row + 2), nullptr);
    // A code with a quote stays a value of the statement.
    put(row + 1, "OrgCode", "00'1");
    EXPECT_EQ(frame->DrillDownCondition(row + 1)->Data.OrgCode, "00'1");

    // The double click works on the focused row, so the focus is set first. The handler closes the
    // detail window itself, which ends the modal call.
    g.FocusCell(frame->ColByColumnName("OrgName"), row);
    f.session.User().ExpectModalFrame(0x1322010a, [](TQELClientBaseFrame& detail) {
        auto& d = dynamic_cast<TFrmFWHFZBMXQry&>(detail);
        EXPECT_EQ(d.Condition().Data.OrgCode, "001001001");
        EXPECT_EQ(d.Condition().Data.KMBM, "2010101");
        detail.ParentForm()->UserClose();
    });
    frame->DoubleClick("K8GridView_Rsut");
    // A total row opens nothing.
    g.FocusCell(frame->ColByColumnName("OrgName"), row + 2);
    frame->DoubleClick("K8GridView_Rsut");
    f.session.User().Verify();
}

}  // namespace

}  // namespace test_scope_division_results
