// The dBASE imports of projects and contractors: files written with
// shapelib, imported on the shared fixture (SQL type 2) through the SQL call
// record; the rows, codes, plans and levels they leave, the second run, the
// rows skipped, a quote in a name, a failing row and a file that is no
// dBASE file.
#include <gtest/gtest.h>
#include <shapefil.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "K8_Util_XMZJ_ImportGX.h"
#include "XMZJFixture.h"
#include "platform/core/text.h"
#include "platform/screens/progress.h"
#include "platform/testing/tempdir.h"

namespace test_ImportGX {

using namespace projfund_client;
namespace fs = std::filesystem;

using TRow = std::map<std::string, std::string>;

// Writes a .dbf file with the given text fields and numeric fields ("x1"...).
fs::path WriteDbf(const fs::path& path, const std::vector<std::string>& texts, const std::vector<std::string>& numbers,
                  const std::vector<TRow>& rows) {
    // shapelib puts its own lower-case ".dbf" on the name it is given. The file is therefore
    // created under that name and renamed at the end, or "XMJH.DBF" would not be found on a
    // case-sensitive file system.
    const fs::path created = path.parent_path() / (path.stem().string() + ".dbf");
    DBFHandle h = DBFCreate(created.c_str());
    EXPECT_NE(h, nullptr);
    // Text fields are 40 bytes wide, which is room for 20 Chinese characters in GBK. Four decimals
    // are enough for the smallest amounts used, such as 1.5 / 100 = 0.015.
    for (const auto& f : texts) DBFAddField(h, f.c_str(), FTString, 40, 0);
    for (const auto& f : numbers) DBFAddField(h, f.c_str(), FTDouble, 14, 4);
    for (int r = 0; r < int(rows.size()); ++r) {
        // Counts on through both inner loops, so texts and numbers must be written in the order in
        // which the fields were added above.
        int field = 0;
        for (const auto& f : texts) {
            // A field the row does not name is written as empty text, or as 0 in the numeric loop,
            // so a test row may leave fields out.
            auto it = rows[size_t(r)].find(f);
            DBFWriteStringAttribute(h, r, field++, platform::toGbk(it == rows[size_t(r)].end() ? "" : it->second).c_str());
        }
        for (const auto& f : numbers) {
            auto it = rows[size_t(r)].find(f);
            DBFWriteDoubleAttribute(h, r, field++, it == rows[size_t(r)].end() ? 0 : std::stod(it->second));
        }
    }
    // Closing completes the file on disk and must come before the rename and before an import
    // reads it.
    DBFClose(h);
    // The rename replaces an earlier file of that name, which lets a test write XMJH.DBF a second
    // time with other rows.
    if (created != path) fs::rename(created, path);
    return path;
}

// Gives x1 to x16, x49 to x64 and ZBMJ, 33 fields in all. The files hold no x17 to x48.
std::vector<std::string> AmountFields() {
    std::vector<std::string> out;
    for (int i = 1; i <= 16; ++i) out.push_back("x" + std::to_string(i));
    for (int i = 49; i <= 64; ++i) out.push_back("x" + std::to_string(i));
    out.push_back("ZBMJ");
    return out;
}

const std::vector<std::string> kProjectTexts = {"XMMC", "XMBH", "LRJH", "XXDM", "XXMC", "JHLX", "JSXZ", "XMLX",
                                                "JSDD", "XMFZ", "XMJL", "ZONJ", "JGXS", "SJDW", "SGDW", "JLDW",
                                                "QSND", "ZZND", "SJKG", "CSHU"};

// A project row of the file: kind, code, name and amounts x1..x8 = base,
// x9..x16 = base / 10, x49..x56 = base * 2, x57..x64 = base / 100.
TRow Project(const std::string& code, const std::string& name, const std::string& kind, double base) {
    TRow row = {{"XMBH", code},          {"XMMC", name},         {"LRJH", kind},       {"XXDM", "X1"},
                {"XXMC", "大学基建处"},  {"JHLX", "05基建计划"}, {"JSXZ", "01新建"},   {"XMLX", "02教学"},
                {"JSDD", "东校区"},      {"XMFZ", "张三"},       {"XMJL", "李四"},     {"ZONJ", "王五"},
                {"JGXS", "框架"},        {"SJDW", "设计院"},     {"SGDW", "一建"},     {"JLDW", "监理所"},
                {"QSND", "2025"},        {"ZZND", "2027"},       {"SJKG", "20250315"}, {"CSHU", "6"},
                {"ZBMJ", "1234.5"}};
    // With a base of 1.5 the four blocks hold 1.5, 0.15, 3 and 0.015. They differ in size so that
    // a mix-up of blocks shows in the imported plan, where they arrive as 15000, 1500, 30000 and
    // 150.
    for (int i = 1; i <= 8; ++i) {
        row["x" + std::to_string(i)] = std::to_string(base);
        row["x" + std::to_string(8 + i)] = std::to_string(base / 10);
        row["x" + std::to_string(48 + i)] = std::to_string(base * 2);
        row["x" + std::to_string(56 + i)] = std::to_string(base / 100);
    }
    return row;
}

class ImportGXTest : public ::testing::Test {
protected:
    // Calls with the default name write to the same path, so a later call changes the file behind
    // a path a test already holds.
    fs::path ProjectFile(const std::vector<TRow>& rows, const std::string& name = "XMJH.DBF") {
        return WriteDbf(dir.path / name, kProjectTexts, AmountFields(), rows);
    }
    fs::path UnitFile(const std::vector<TRow>& rows) { return WriteDbf(dir.path / "YFDW.DBF", {"DH", "DW"}, {}, rows); }

    // Joins the fields of a row with bars. Parent codes contain bars themselves, so "-1||1|" is
    // the level -1 followed by the parent code "|1|".
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> out;
        auto rs = f.session.Context().OpenRecordSet(sql);
        for (rs->First(); !rs->Eof(); rs->Next()) {
            std::string line;
            for (int i = 0; i < rs->FieldCount(); ++i) line += (i ? "|" : "") + rs->Fields(i).AsString();
            out.push_back(line);
        }
        return out;
    }
    // Everything the imports write, as text.
    std::vector<std::string> Everything() {
        // Rows are read in row-number order, so two snapshots can be compared directly. The row
        // numbers are part of the text, so a repeated run must leave the same numbers as well as
        // the same contents.
        std::vector<std::string> out;
        for (const char* sql :
             {"select RwID, StdCode, StdName, Level, PrntCode, BuildUnitID, PlanTypeID, ProjPropID, ProjUseID, TotalMoney "
              "from JC_Project order by RwID",
              "select 'B', RwID, StdCode, StdName from JC_BuildUnit order by RwID",
              "select 'T', RwID, StdCode, StdName from JC_PlanType order by RwID",
              "select 'H', RwID, ProjectID, ZTYear, NCTotalMoney, CHGTotalMoney, TNCTotalMoney, TCHGTotalMoney "
              "from JJ_ProjIvstPlan_H order by RwID",
              "select 'I', count(*), sum(Money) from JJ_ProjIvstPlan_I",
              "select 'W', RwID, StdCode, Level, PrntCode from JC_WLUnit order by RwID"})
            for (auto& line : Rows(sql)) out.push_back(line);
        return out;
    }
    // Builds a new importer for each run, so nothing but the database carries over from one run to
    // the next.
    void Import(const fs::path& file, TXMZJGXImport::TKind kind) { TXMZJGXImport(f.session.Context()).Run(file, kind); }

    platform::testing::TTempDir dir{"xmzj_importgx_"};
    projfund_jobs::testkit::TXMZJFixture f;
};

TEST(ImportGXRules, ContractorCodesPlanTypesAndDates) {
    // The code is trimmed and put behind "00". When "000" follows the letter directly, only the
    // letter is kept: A000 gives 00A, and so does C0001 give 00C, while D00 is too short for this
    // and stays 00D00.
    const std::pair<const char*, const char*> codes[] = {
        {"A000", "00A"}, {"A123", "00A123"}, {" B001 ", "00B001"}, {"C0001", "00C"}, {"C", "00C"}, {"D00", "00D00"}};
    for (const auto& [dh, code] : codes) EXPECT_EQ(GXWLUnitCode(dh), code) << dh;

    // After trimming, the first two characters are the code and the rest is the name, whether or
    // not the code is made of digits.
    EXPECT_EQ(GXCodeAndName(" 05基建计划 "), (std::pair<std::string, std::string>{"05", "基建计划"}));
    EXPECT_EQ(GXCodeAndName("新建项目"), (std::pair<std::string, std::string>{"新建", "项目"}));  // characters, not bytes
    EXPECT_EQ(GXCodeAndName(""), (std::pair<std::string, std::string>{"", ""}));

    // What is no valid date, such as 30 February or month 13, becomes 1899-12-30, the zero of the
    // OLE date count. A time of day is kept when the value has one.
    const std::pair<const char*, const char*> dates[] = {
        {"20250315", "2025-03-15"}, {" 20250315 ", "2025-03-15"}, {"2025-01-01", "2025-01-01"},
        {"2025-02-30", "1899-12-30"}, {"abc", "1899-12-30"},          {"", "1899-12-30"},
        {"20251399", "1899-12-30"}, {"2024-07-02 08:30:00", "2024-07-02 08:30:00"}};
    for (const auto& [value, text] : dates) EXPECT_EQ(GXDateText(value), text) << value;
}

TEST_F(ImportGXTest, ProjectsCodeRowsAndPlansOnceWhenImportedTwice) {
    // Only the first two rows may be imported. The other three each fail for a single reason, so
    // each rule is tested on its own.
    const fs::path file = ProjectFile({Project("P01", "教学楼", " 01计划本年竣工 ", 1.5),
                                       Project("P02", "图书馆", "03下年新建计划", 2),
                                       Project("P03", "食堂", "04其他", 1),     // kind not imported
                                       Project("P04", "   ", "02下年续建计划", 1),  // blank name
                                       Project("", "宿舍", "02下年续建计划", 1)});  // blank code
    Import(file, TXMZJGXImport::ikProjects);

    // The skipped rows do not appear in the progress texts either, so nothing is announced for
    // them.
    EXPECT_EQ(f.session.User().Progresses(),
              (std::vector<std::string>{"开始导入...", "正在导入项目[教学楼]数据...", "正在导入项目[图书馆]数据...",
                                        "完成导入..."}));
    // New projects get row numbers from 4, and the condition leaves out the rows before them. The
    // total comes from x1 to x8 in units of 10000: 8 * 1.5 * 10000 = 120000 for P01. The years
    // 2025 and 2027 become the first of January.
    EXPECT_EQ(Rows("select StdCode, StdName, Level, PrntCode, RwID, OrgID, ZtYear, StartFlag,"
                   " TotalMoney, BuildAddress, JurdclPerson, UnitPerson, CWPerson, StructType, DesignUnit, CstUnit,"
                   " JLUnit, StartDate, EndDate, ActStartDate, PactArea, FloorCount from JC_Project where RwID > 3"
                   " order by RwID"),
              (std::vector<std::string>{
                  "P01|教学楼|-1||4||4|0|2026|1|120000|东校区|张三|李四|王五|框架|设计院|一建|监理所|2025-01-01 00:00:00|"
                  "2027-01-01 00:00:00|2025-03-15 00:00:00|1234.5|6",
                  "P02|图书馆|-1||5||5|0|2026|1|160000|东校区|张三|李四|王五|框架|设计院|一建|监理所|2025-01-01 00:00:00|"
                  "2027-01-01 00:00:00|2025-03-15 00:00:00|1234.5|6"}));
    // one row per code, referenced by both projects
    EXPECT_EQ(Rows("select RwID, StdCode, StdName, Level, PrntCode from JC_BuildUnit"),
              std::vector<std::string>{"1|X1|大学基建处|-1||1|"});
    EXPECT_EQ(Rows("select StdCode, StdName from JC_PlanType union all select StdCode, StdName from JC_ProjectProp"
                   " union all select StdCode, StdName from JC_ProjectUse"),
              (std::vector<std::string>{"05|基建计划", "01|新建", "02|教学"}));
    // Both projects must point to row 1 of each of the four tables, which shows that the second
    // project found the entries the first one made.
    EXPECT_EQ(Rows("select count(*) from JC_Project where BuildUnitID = 1 and PlanTypeID = 1 and ProjPropID = 1"
                   " and ProjUseID = 1"),
              std::vector<std::string>{"2"});
    // a head per project, eight lines each, amounts times 10000 and summed into the head
    EXPECT_EQ(Rows("select P.StdCode, H.BillTag, H.ModelID, H.BillCode = H.RwID, H.ConfirmFlag, H.Confirmer,"
                   " H.Operator, H.BillDate, H.ZTYear, H.NCTotalMoney, H.CHGTotalMoney, H.TNCTotalMoney,"
                   " H.TCHGTotalMoney from JJ_ProjIvstPlan_H H join JC_Project P on P.RwID = H.ProjectID order by H.RwID"),
              (std::vector<std::string>{"P01|246|287|1|1|admin|admin|2026-03-31 00:00:00|2026|240000|1200|120000|12000",
                                        "P02|246|287|1|1|admin|admin|2026-03-31 00:00:00|2026|320000|1600|160000|16000"}));
    // One line per money source from 1 to 8. For P01 the columns come from x49, x57, x1 and x9
    // onwards, and eight times 30000 gives the 240000 in the head.
    EXPECT_EQ(Rows("select MoneySrcID, Money, CHGMoney, TNCMoney, TCHGMoney, PlanYear, ZtYear from JJ_ProjIvstPlan_I"
                   " where MstrID = (select min(RwID) from JJ_ProjIvstPlan_H) order by MoneySrcID"),
              (std::vector<std::string>{"1|30000|150|15000|1500|2026|2026", "2|30000|150|15000|1500|2026|2026",
                                        "3|30000|150|15000|1500|2026|2026", "4|30000|150|15000|1500|2026|2026",
                                        "5|30000|150|15000|1500|2026|2026", "6|30000|150|15000|1500|2026|2026",
                                        "7|30000|150|15000|1500|2026|2026", "8|30000|150|15000|1500|2026|2026"}));

    // The second run: nothing doubled, the year's plans rebuilt with the second file's amounts.
    const auto first = Everything();
    Import(file, TXMZJGXImport::ikProjects);
    EXPECT_EQ(Everything(), first);
    // Overwrites the file that the variable above still names, now with P01 alone, a new name and
    // a base of 3.
    ProjectFile({Project("P01", "教学楼(改)", "01计划本年竣工", 3)});
    Import(file, TXMZJGXImport::ikProjects);
    // A project that already exists keeps its stored name; the import does not rename it.
    EXPECT_EQ(Rows("select StdName from JC_Project where StdCode = 'P01'"), std::vector<std::string>{"教学楼"});
    // P02 is no longer in the file, so its plan is gone and one head with eight lines remains: 8 *
    // 3 * 10000 = 240000.
    EXPECT_EQ(Rows("select P.StdCode, H.TNCTotalMoney, (select count(*) from JJ_ProjIvstPlan_I) from JJ_ProjIvstPlan_H H"
                   " join JC_Project P on P.RwID = H.ProjectID"),
              std::vector<std::string>{"P01|240000|8"});
}

TEST_F(ImportGXTest, AQuoteInANameOrCodeImports) {
    TRow row = Project("P'1", "O'Neil楼", "01计划本年竣工", 1);
    // The quote falls inside the code, since the first two characters, 0', are split off from the
    // name 计划. This way the quote passes through the code as well as the names.
    row["JHLX"] = "0'计划";
    row["XXMC"] = "it's";
    Import(ProjectFile({row}), TXMZJGXImport::ikProjects);
    EXPECT_EQ(Rows("select StdCode, StdName from JC_Project where RwID > 3"), std::vector<std::string>{"P'1|O'Neil楼"});
    EXPECT_EQ(Rows("select StdCode, StdName from JC_PlanType"), std::vector<std::string>{"0'|计划"});
    EXPECT_EQ(Rows("select StdName from JC_BuildUnit"), std::vector<std::string>{"it's"});
    // Eight lines show that the run reached the plan, after all the lookups with quoted values.
    EXPECT_EQ(Rows("select count(*) from JJ_ProjIvstPlan_I"), std::vector<std::string>{"8"});
}

TEST_F(ImportGXTest, AFailingRowLeavesTheDatabaseAsBeforeTheRun) {
    Import(ProjectFile({Project("P01", "教学楼", "01计划本年竣工", 1)}), TXMZJGXImport::ikProjects);
    const auto before = Everything();
    ASSERT_EQ(Rows("select count(*) from JJ_ProjIvstPlan_I"), std::vector<std::string>{"8"});
    // The server refuses the third project.
    f.session.Database()->Execute(
        "create trigger refuse_p03 before insert on JC_Project when new.StdCode = 'P03'"
        " begin select raise(abort, '项目P03被拒绝'); end");
    // The refused project comes last on purpose. By then P02 is new and P01 has been planned again
    // with a base of 5, so there is work of both kinds to undo.
    const fs::path file = ProjectFile({Project("P02", "图书馆", "01计划本年竣工", 2), Project("P01", "教学楼", "01计划本年竣工", 5),
                                       Project("P03", "食堂", "01计划本年竣工", 1)},
                                      "XMJH2.DBF");
    try {
        Import(file, TXMZJGXImport::ikProjects);
        FAIL() << "the refused row must end the run";
    } catch (const std::exception& e) {
        // The database's own text must reach the caller, so that the user learns which row was
        // refused.
        EXPECT_NE(std::string(e.what()).find("项目P03被拒绝"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Everything(), before);  // the year's plans deleted at the start are back
    EXPECT_FALSE(platform::ProgressShowing());  // the display was closed
}

TEST_F(ImportGXTest, AFileThatIsNoDbfFileIsRefusedNamingItAndImportsNothing) {
    Import(ProjectFile({Project("P01", "教学楼", "01计划本年竣工", 1)}), TXMZJGXImport::ikProjects);
    const auto before = Everything();
    const fs::path bad = dir.path / "NOTDBF.DBF";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import opens the file.
    std::ofstream(bad, std::ios::binary) << "这不是dBASE文件，只是一段文字。";
    for (auto kind : {TXMZJGXImport::ikProjects, TXMZJGXImport::ikContractors}) {
        try {
            Import(bad, kind);
            FAIL() << "a file that is no dBASE file must be refused";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("NOTDBF.DBF"), std::string::npos) << e.what();
        }
        // Checked after each kind, so neither import may clear the existing plans before it has
        // found the file unreadable.
        EXPECT_EQ(Everything(), before);
    }
}

TEST_F(ImportGXTest, ContractorCodesAndTheirTwoLevelTree) {
    // Puts a setting for table 70434 in place that the import has to replace, as the check further
    // down expects 3|3|3|3|3|3 instead of 2|2.
    f.session.Context().ExecuteSQL("insert into JC_CodeJCSet (RwID, TableID, JCRelation) values (1, 70434, '2|2')");
    // The last two rows lack a code or a name and are skipped. A123 has blanks around it, and one
    // name holds a quote.
    const fs::path file = UnitFile({{{"DH", "A000"}, {"DW", "甲建筑公司"}},
                                    {{"DH", "A001"}, {"DW", "甲公司一分部"}},
                                    {{"DH", " A123 "}, {"DW", "甲公司二分部"}},
                                    {{"DH", "B100"}, {"DW", "乙's 公司"}},
                                    {{"DH", ""}, {"DW", "无代码"}},
                                    {{"DH", "C000"}, {"DW", "  "}}});
    Import(file, TXMZJGXImport::ikContractors);
    // 00A has rows below it and gets level 1; its two branches get -2 and a parent code that runs
    // through row 1, as in "|1|2|". 00B100 has no 00B in the file to hang under, so it stands at
    // the top with -1. The minus marks a row with nothing below it.
    const std::vector<std::string> tree = {"1|00A|甲建筑公司|1||1|", "2|00A001|甲公司一分部|-2||1|2|",
                                           "3|00A123|甲公司二分部|-2||1|3|", "4|00B100|乙's 公司|-1||4|"};
    EXPECT_EQ(Rows("select RwID, StdCode, StdName, Level, PrntCode from JC_WLUnit order by RwID"), tree);
    EXPECT_EQ(Rows("select JCRelation from JC_CodeJCSet where TableID = 70434"), std::vector<std::string>{"3|3|3|3|3|3"});
    EXPECT_EQ(f.session.User().Progresses(),
              (std::vector<std::string>{"开始导入乙方单位...", "正在导入乙方单位[甲建筑公司]...",
                                        "正在导入乙方单位[甲公司一分部]...", "正在导入乙方单位[甲公司二分部]...",
                                        "正在导入乙方单位[乙's 公司]...", "完成导入乙方单位..."}));
    // A second run must find the codes again and leave the rows, their numbers and the tree
    // unchanged.
    Import(file, TXMZJGXImport::ikContractors);
    EXPECT_EQ(Rows("select RwID, StdCode, StdName, Level, PrntCode from JC_WLUnit order by RwID"), tree);
}

}  // namespace test_ImportGX
