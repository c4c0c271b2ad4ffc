// The legacy asset-database import: its rules as tables, a small legacy
// folder (departments, persons, a house, two pieces of equipment) imported
// over the unit's cards, the listing of a folder that lacks card files, and
// a damaged file that leaves the database as it was.
#include <gtest/gtest.h>
#include <shapefil.h>

#include <filesystem>
#include <fstream>

#include "AssetFixture.h"
#include "exchange/K8_Frame_ASSET_Import.h"
#include "platform/core/text.h"
#include "platform/data/orgchange.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/progress.h"
#include "platform/testing/tempdir.h"

namespace test_LegacyImport {

using namespace assets_client;
namespace fs = std::filesystem;

TEST(LegacyImportRules, ShortCodesLevelsCardTypesAndMappings) {
    // Trailing zeros go from the six-character codes here, and not just in pairs: 101000 loses
    // three and becomes 101, 030000 loses four and becomes 03. The four-character 0300, the
    // seven-character code and the empty one come back unchanged.
    const std::pair<const char*, const char*> shortCodes[] = {
        {"030000", "03"}, {"101200", "1012"}, {"101000", "101"}, {"101201", "101201"},
        {"0300", "0300"}, {"", ""},           {"1234567", "1234567"}};
    for (const auto& [code, expected] : shortCodes) EXPECT_EQ(FixGBFL(code), expected) << code;

    // The second argument gives the length of each level, so with 222222 a code fits at 2, 4 and
    // so on up to 12 characters: 0102 is level 2 and twelve characters are level 6. Five
    // characters end inside a level and fourteen run past the last one, so both give -1.
    const std::pair<const char*, int> levels[] = {{"01", 1}, {"0102", 2}, {"01020", -1}, {"010203040506", 6},
                                                  {"01020304050607", -1}, {"", 0}};
    for (const auto& [code, expected] : levels) EXPECT_EQ(LegacyCodeLevel(code, "222222"), expected) << code;
    EXPECT_EQ(LegacyCodeLevel("", ""), 0);
    EXPECT_EQ(LegacyCodeLevel("001", ""), -1);

    // The same class code can give another type by kind: 01 is 528 for a house and 529 for land.
    // Some codes override the kind, such as 80, 92, 85 and 81 in these rows, which give 530; the
    // vehicle with an empty code gets the same 527 as 0301.
    struct TypeCase {
        TLegacyCardKind kind;
        const char* code;
        int type;
    } const types[] = {
        {lckHouse, "03", 660},      {lckHouse, "0301", 660},    {lckHouse, "80", 530},      {lckHouse, "01", 528},
        {lckVehicle, "92", 530},    {lckVehicle, "0301", 527},  {lckEquipment, "85", 530},  {lckEquipment, "87", 530},
        {lckEquipment, "88", 526},  {lckEquipment, "90", 530},  {lckLand, "81", 530},       {lckLand, "01", 529},
        {lckLand, "83", 529},       {lckVehicle, "", 527},
    };
    for (const auto& k : types) EXPECT_EQ(LegacyCardType(k.kind, k.code), k.type) << k.kind << " " << k.code;

    // The results don't follow the legacy numbers by a fixed offset: use 5 gives 1823 between
    // 50612 and 50614, and funds 6 and 7 give 5 and 8. Source 0 still gets a value, 1.
    EXPECT_EQ(LegacyUsedWay(1), 50612);
    EXPECT_EQ(LegacyUsedWay(5), 1823);
    EXPECT_EQ(LegacyUsedWay(9), 50614);
    EXPECT_EQ(LegacySource(3), 2);
    EXPECT_EQ(LegacySource(0), 1);
    EXPECT_EQ(LegacyFundSource(6), 5);
    EXPECT_EQ(LegacyFundSource(7), 8);

    // the last digit of |416 - digit sum|; a character that is no digit counts 0
    const std::pair<std::string, char> checks[] = {
        {"00100020260001", '4'},              // 416 - 12 = 404
        {"00100020260000", '5'},              // 416 - 11 = 405
        {std::string(50, '9'), '4'},          // |416 - 450| = 34
        {"A1", '5'},                          // 415
        {"", '6'},
    };
    for (const auto& [text, digit] : checks) EXPECT_EQ(LegacyCardCheckDigit(text), digit) << text;
}

namespace {

struct TField {
    const char* name;
    char type;  // C, N, D
};
using TRecord = std::vector<std::string>;  // by field, UTF-8; dates yyyymmdd

// Writes one legacy table through shapelib, with field names and character values turned from
// UTF-8 into GBK. Each record must hold a value for each field, as the loops index records by
// field number without a check. A failed creation ends only this helper, since ASSERT returns from
// the function it stands in.
void WriteDbf(const fs::path& path, const std::vector<TField>& fields, const std::vector<TRecord>& records) {
    fs::create_directories(path.parent_path());
    // shapelib gives the table it creates a lower-case .dbf extension whatever the caller passed,
    // so the file is made under that name and moved to the requested one afterwards.
    const fs::path created = path.parent_path() / (path.stem().string() + ".dbf");
    DBFHandle h = DBFCreate(created.c_str());
    ASSERT_NE(h, nullptr);
    for (const auto& f : fields) {
        // Dates are a native D field of 8 characters, exactly the yyyymmdd text. Numbers get width
        // 14 with 2 decimals, so 1200.5 is stored as 1200.50, and character fields hold 30 bytes,
        // which is 15 Chinese characters in GBK.
        if (f.type == 'D')
            DBFAddNativeFieldType(h, platform::toGbk(f.name).c_str(), 'D', 8, 0);
        else
            DBFAddField(h, platform::toGbk(f.name).c_str(), f.type == 'N' ? FTDouble : FTString, f.type == 'N' ? 14 : 30,
                        f.type == 'N' ? 2 : 0);
    }
    for (int r = 0; r < int(records.size()); ++r)
        for (int c = 0; c < int(fields.size()); ++c) {
            const std::string& v = records[size_t(r)][size_t(c)];
            if (fields[size_t(c)].type == 'N')
                DBFWriteDoubleAttribute(h, r, c, std::atof(v.c_str()));
            else if (fields[size_t(c)].type == 'D')
                DBFWriteAttributeDirectly(h, r, c, const_cast<char*>(v.c_str()));
            else
                DBFWriteStringAttribute(h, r, c, platform::toGbk(v).c_str());
        }
    // Closing writes out the last record and the header, so the rename has to wait for it. It
    // moves F_HOUSE.dbf to F_HOUSE.DBF; the tables asked for in lower case are already in place.
    DBFClose(h);
    if (created != path) fs::rename(created, path);
}

struct TLegacyFolder {
    TLegacyFolder() {
        auto& db = *f.session.Database();
        // 张三 stands in department 2 here, while the legacy table puts him in 03, so the import
        // test can tell whether an existing person is moved.
        db.Execute("insert into JC_ZY (RwID, StdCode, StdName, BMID) values (1, '001', '张三', 2)");
        // a card of the other unit stays
        db.Execute("update GD_AssetCard_H set OrgID = 2 where RwID = 3");
        const fs::path root = dir.path;
        // The codes cover the department rules: 00 is to be left out, 03 and 0301 form a parent
        // and its child, and the five characters of 03011 fit no level.
        WriteDbf(root / "SBGL.WIN/DBFS/S_DW.dbf", {{"单位编号", 'C'}, {"单位名称", 'C'}},
                 {{"00", "全校"}, {"03", "教务处"}, {"0301", "教材科"}, {"03011", "错级"}});
        WriteDbf(root / "SBGL.WIN/DBFS/S_LYR.dbf", {{"领用单位号", 'C'}, {"领用人", 'C'}},
                 {{"03", "张三"}, {"0301", "李四"}});
        // The date is a native D field here, while the equipment table carries it as text, once as
        // 20240102 and once as 2024-06-30, so three date forms pass through the import.
        WriteDbf(root / "FWGL.WIN/DBFS/F_HOUSE.DBF",
                 {{"房屋编号", 'C'}, {"国标分类号", 'C'}, {"入库时间", 'D'}, {"房屋名称", 'C'}, {"单价", 'N'},
                  {"建筑结构", 'C'}, {"房屋来源", 'C'}},
                 {{"F001", "030000", "20250315", "教学楼", "5000000", "x", "3"}});
        WriteDbf(root / "SBGL.WIN/DBFS/s_zj.dbf",
                 {{"仪器编号", 'C'}, {"国标分类号", 'C'}, {"入库时间", 'C'}, {"仪器名称", 'C'}, {"单价", 'N'},
                  {"领用单位号", 'C'}, {"领用人", 'C'}, {"型号", 'C'}, {"使用方向", 'C'}},
                 {{"Y001", "101200", "20240102", "显微镜", "1200.5", "0301", "李四", "XSP-1", "2"},
                  {"Y002", "850000", "2024-06-30", "示波器", "300", "03", "王五", "", ""}});
    }
    TK8AssetImportFrame& Open() {
        return dynamic_cast<TK8AssetImportFrame&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8AssetImportFrame::K8ClassID, nullptr));
    }
    platform::Variant Value(const std::string& sql) { return f.session.Context().OpenValue(sql); }
    std::string Cards() {
        std::string out;
        for (auto rs = f.session.Context().OpenRecordSet(
                 "select RwID, OrgID, BillTag, StdName, ZTYear, BillCode from GD_AssetCard_H order by RwID");
             !rs->Eof(); rs->Next())
            out += rs->Fields(0).AsString() + "," + rs->Fields(1).AsString() + "," + rs->Fields(2).AsString() + "," +
                   rs->Fields(3).AsString() + "," + rs->Fields(4).AsString() + "," + rs->Fields(5).AsString() + ";";
        return out;
    }
    assets_jobs::testkit::TAssetFixture f;
    platform::testing::TTempDir dir{"k8legacy-"};
};

}  // namespace

TEST(LegacyImport, ListsTheCardFilesItFindsAndPassesOverMissingOnes) {
    TLegacyFolder l;
    auto& frame = l.Open();
    frame.PathEdit.SetText(l.dir.path.string());  // typing the folder lists it
    EXPECT_EQ(frame.DBPath(), l.dir.path.string());
    // Vehicles and land have no file in the folder and get no line, not even one with a count of
    // 0; the total is 1 + 2 = 3.
    EXPECT_EQ(frame.InfoMemo.Lines(), (std::vector<std::string>{"房屋建筑物  ：（1）笔资产", "设备        ：（2）笔资产",
                                                                "", "        共计：（3）笔资产"}));
    frame.SetDBPath((l.dir.path / "none").string());  // no such folder: nothing changes
    EXPECT_EQ(frame.DBPath(), l.dir.path.string());
    frame.CloseParentForm();
}

TEST(LegacyImport, ReplacesTheUnitsCardsAndLoadsBaseData) {
    TLegacyFolder l;
    auto& frame = l.Open();
    frame.SetDBPath(l.dir.path.string());
    // The list of restarted instances may already hold entries, so the check is on growth by one.
    const size_t restarts = platform::RestartedInstances().size();
    l.f.session.User().ExpectMessage("导入完成，账套[本单位]已经重新启动。");
    frame.ButtonImport.UserClick();
    EXPECT_EQ(platform::RestartedInstances().size(), restarts + 1);

    // departments: "00" left out, levels by the code lengths, the tree rebuilt
    EXPECT_EQ(l.Value("select count(*) from JC_BM where StdCode = '00'").AsInteger(), 0);
    const int32_t dept = l.Value("select RwID from JC_BM where StdCode = '03'").AsInteger();
    const int32_t sub = l.Value("select RwID from JC_BM where StdCode = '0301'").AsInteger();
    EXPECT_EQ(l.Value("select \"LEVEL\" from JC_BM where StdCode = '03'").AsInteger(), 1);  // has a child
    EXPECT_EQ(l.Value("select \"LEVEL\" from JC_BM where StdCode = '0301'").AsInteger(), 2);
    EXPECT_EQ(l.Value("select \"LEVEL\" from JC_BM where StdCode = '03011'").AsInteger(), -1);
    // PrntCode is the chain of row identifiers from the top department down to the row itself,
    // each between bars, so a child with identifier 9 under department 7 would hold |7|9|.
    EXPECT_EQ(l.Value("select PrntCode from JC_BM where StdCode = '0301'").AsString(),
              "|" + std::to_string(dept) + "|" + std::to_string(sub) + "|");
    // persons: one already present keeps its department; a new one gets its own
    EXPECT_EQ(l.Value("select count(*) from JC_ZY where StdName = '张三'").AsInteger(), 1);
    EXPECT_EQ(l.Value("select BMID from JC_ZY where StdName = '张三'").AsInteger(), 2);
    EXPECT_EQ(l.Value("select BMID from JC_ZY where StdName = '李四'").AsInteger(), sub);
    EXPECT_EQ(l.Value("select StdCode from JC_ZY where StdName = '李四'").AsString(), "002");
    // 王五 came with a card only: added with the card's department
    EXPECT_EQ(l.Value("select BMID from JC_ZY where StdName = '王五'").AsInteger(), dept);

    // cards: the unit's replaced, the other unit's kept
    EXPECT_EQ(l.Value("select count(*) from GD_AssetCard_H where OrgID = 1").AsInteger(), 3);
    EXPECT_EQ(l.Value("select count(*) from GD_AssetCard_H where RwID = 3 and OrgID = 2").AsInteger(), 1);
    // The type rule from end to end: 030000 shortens to 03 and makes the house 660, 101200
    // shortens to 1012 and gives the equipment type 526, and 850000 shortens to 85 and gives 530.
    EXPECT_EQ(l.Value("select BillTag from GD_AssetCard_H where StdName = '教学楼'").AsInteger(), 660);
    EXPECT_EQ(l.Value("select BillTag from GD_AssetCard_H where StdName = '显微镜'").AsInteger(), 526);
    EXPECT_EQ(l.Value("select BillTag from GD_AssetCard_H where StdName = '示波器'").AsInteger(), 530);
    EXPECT_EQ(l.Value("select ZTYear from GD_AssetCard_H where StdName = '教学楼'").AsInteger(), 2025);
    EXPECT_EQ(l.Value("select Period from GD_AssetCard_H where StdName = '示波器'").AsInteger(), 6);
    EXPECT_DOUBLE_EQ(l.Value("select OrgnValue from GD_AssetCard_H where StdName = '显微镜'").AsDouble(), 1200.5);
    EXPECT_EQ(l.Value("select Spec from GD_AssetCard_H where StdName = '显微镜'").AsString(), "XSP-1");
    EXPECT_EQ(l.Value("select BMID from GD_AssetCard_H where StdName = '显微镜'").AsInteger(), sub);
    // two cards of 2024: consecutive sequence parts, each with its check digit
    const std::string first = l.Value("select BillCode from GD_AssetCard_H where StdName = '显微镜'").AsString();
    const std::string second = l.Value("select BillCode from GD_AssetCard_H where StdName = '示波器'").AsString();
    EXPECT_EQ(first.substr(0, 15), "001000202400001");
    EXPECT_EQ(second.substr(0, 15), "001000202400002");
    // The digits of 001000202400001 add up to 10, so 416 - 10 = 406 and the code ends in 6; those
    // of the second add up to 11, so it ends in 5.
    EXPECT_EQ(first.back(), LegacyCardCheckDigit(first.substr(0, 15)));
    EXPECT_EQ(second.back(), LegacyCardCheckDigit(second.substr(0, 15)));
    // Without a seed row the unit's range: unit 1 from 0x80000 on, one after the other.
    EXPECT_EQ(l.Value("select min(RwID) from GD_AssetCard_H where OrgID = 1").AsInteger(), 0x80000 + 1);
    EXPECT_EQ(l.Value("select max(RwID) from GD_AssetCard_H where OrgID = 1").AsInteger(), 0x80000 + 3);
    // The cards the legacy files carry keep their own columns.
    EXPECT_EQ(l.Value("select YuanZiChanDaiMa from GD_AssetCard_H where StdName = '显微镜'").AsString(), "Y001");
    EXPECT_EQ(l.Value("select UsedWay from GD_AssetCard_H where StdName = '显微镜'").AsInteger(), 50613);
    EXPECT_EQ(l.Value("select JianZhuJieGouId from GD_AssetCard_H where StdName = '教学楼'").AsInteger(), 2);
    // One number checks two columns: ModelID 176 with LEVEL 1 or -1 gives 176 * 10 + 1 = 1761.
    EXPECT_EQ(l.Value("select ModelID * 10 + abs(\"LEVEL\") from GD_AssetCard_H where StdName = '教学楼'").AsInteger(),
              1761);
}

TEST(LegacyImport, CardIdentifiersFollowTheSeed) {
    struct Case {
        const char* setup;  // before the import
        int64_t first;      // the first new card identifier
    } const cases[] = {
        {"insert into QEL_Seeds (GroupID, Seed) values (1, 900000)", 900001},
        // a low seed row: the unit's own cards are gone, the other unit's card 3 is below it
        {"insert into QEL_Seeds (GroupID, Seed) values (1, 10)", 11},
        // another unit's card inside the range: the seed starts above it
        {"update GD_AssetCard_H set RwID = 600000 where RwID = 3", 600001},
    };
    for (const Case& c : cases) {
        // Each case gets its own database, since an import adds cards that would shift the
        // identifiers of the next. The setup runs after the constructor, which has given card 3 to
        // unit 2, so moving that card to 600000 puts another unit's card above 524288.
        TLegacyFolder l;
        l.f.session.Database()->ExecScript(c.setup);
        TK8AssetImportFrame& frame = l.Open();
        frame.SetDBPath(l.dir.path.string());
        l.f.session.User().ExpectHint("导入完成，账套[本单位]已经重新启动。");
        ASSERT_TRUE(frame.ImportDatas()) << c.setup;
        EXPECT_EQ(l.Value("select min(RwID) from GD_AssetCard_H where OrgID = 1").AsInt64(), c.first) << c.setup;
    }
}

TEST(LegacyImport, ADamagedFileLeavesTheDatabaseAsItWas) {
    TLegacyFolder l;
    auto& frame = l.Open();
    // The folder is listed while the equipment file is still whole, so the error below comes from
    // the import and not from the listing.
    frame.SetDBPath(l.dir.path.string());
    {
        // the equipment file, read after the base data and the house, is damaged
        std::ofstream bad(l.dir.path / "SBGL.WIN/DBFS/s_zj.dbf", std::ios::binary | std::ios::trunc);
        // The inner block ends the stream, so the text is on disk before the import opens the
        // file.
        bad << "no dBASE table";
    }
    const std::string cards = l.Cards();
    const auto depts = l.Value("select count(*) from JC_BM").AsInteger();
    const size_t restarts = platform::RestartedInstances().size();
    EXPECT_NE(assets_jobs::testkit::ErrorOf([&] { frame.ButtonImport.Click(); }).find("无法打开"), std::string::npos);
    EXPECT_EQ(l.Cards(), cards);
    EXPECT_EQ(l.Value("select count(*) from JC_BM").AsInteger(), depts);
    // Only 张三 from the setup is there: 李四, who comes with the base data, has not stayed behind.
    EXPECT_EQ(l.Value("select count(*) from JC_ZY").AsInteger(), 1);
    EXPECT_EQ(platform::RestartedInstances().size(), restarts);
    // The progress window has to close after a failure as well, not only after a finished import.
    EXPECT_FALSE(platform::ProgressShowing());
}

}  // namespace test_LegacyImport

namespace test_LegacyImport {

TEST(LegacyImport, ASummaryAccountSetOfTheInstitutionEditionIsRefused) {
    // No folder is written or chosen, so the refusal cannot depend on what the import would find.
    assets_jobs::testkit::TAssetFixture f{platform::TAppSettings{{"VerCfgIsXZSY", "1"}, {"AccountSetKind", "1"}}};
    const auto before = f.Count("select count(*) from GD_AssetCard_H");
    auto& frame = dynamic_cast<TK8AssetImportFrame&>(
        *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8AssetImportFrame::K8ClassID, nullptr));
    EXPECT_EQ(frame.Caption(), "栖梧学院数据导入");
    EXPECT_EQ(assets_jobs::testkit::ErrorOf([&] { frame.ButtonImport.Click(); }), "汇总帐套不允许导入数据！！！");
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H"), before);
}

}  // namespace test_LegacyImport
