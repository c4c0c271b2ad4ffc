// Setup files: a module's default bill formats and base data, read from
// JSON and installed into the database in one transaction that never
// overwrites a row, and the hint that names the command installing them.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <string>
#include <vector>

#include "test_util.h"
#include "platform/core/errors.h"
#include "platform/core/setuphint.h"
#include "platform/data/optstore.h"
#include "platform/local/setupfile.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"

namespace test_setupfile {

using namespace platform;
using platform::testing::ErrorOf;

namespace {

const char* const kFormats = R"({
  "module": "Budget",
  "caption": "部门预算",
  "tables": [
    {"table": "jc_billformat", "columns": ["RwID", "StdCode", "BillName", "ModelID"],
     "rows": [[7, "01", "基本支出预算", 2518], [8, "02", "it's'); drop table jc_billformat; --", 2519]]},
    {"table": "JC_EnumDict", "columns": ["EnumID", "EnumCode", "EnumValue", "EnumFamily"],
     "rows": [[185, "185", "正常使用", 35]]}
  ]
})";

const char* const kOther = R"({
  "module": "assets",
  "tables": [
    {"table": "jc_billformat", "columns": ["RwID", "BillName", "ModelID"], "rows": [[1, "通用设备卡片", 176]]}
  ]
})";

class SetupFileTest : public ::testing::Test {
protected:
    int64_t Count(const std::string& table) {
        return session.Database()->QueryValue("select count(*) from " + table).AsInt64();
    }
    platform::testing::TTestSession session;
};

}  // namespace

TEST_F(SetupFileTest, InstallsEveryRowOfSeveralFilesAsWritten) {
    const TSetupFile budget = ParseSetupFile(kFormats, "budget.setup.json");
    const TSetupFile assets = ParseSetupFile(kOther, "assets.setup.json");
    EXPECT_EQ(budget.Module, "budget");
    EXPECT_EQ(budget.Caption, "部门预算");
    EXPECT_EQ(InstallSetupFiles(*session.Database(), {&budget, &assets}), 4);
    auto& db = *session.Database();
    EXPECT_EQ(db.QueryValue("select BillName from jc_billformat where RwID = 8").AsString(),
              "it's'); drop table jc_billformat; --");
    EXPECT_EQ(db.QueryValue("select ModelID from jc_billformat where RwID = 1").AsInt64(), 176);
    EXPECT_EQ(db.QueryValue("select EnumValue from JC_EnumDict where EnumID = 185").AsString(), "正常使用");

    EXPECT_TRUE(budget.Holds("JC_BILLFORMAT", "ModelID", "2518"));
    EXPECT_TRUE(budget.Holds("jc_enumdict", "", ""));
    EXPECT_FALSE(budget.Holds("jc_billformat", "RwID", "1"));
    EXPECT_FALSE(budget.Holds("jc_billformat", "NoColumn", "7"));
}

// A key that is there already (in the database, or twice among the files)
// refuses the whole install, naming the module, table and key; nothing of
// any file is written.
TEST_F(SetupFileTest, RefusesToOverwriteAndWritesNothing) {
    const TSetupFile budget = ParseSetupFile(kFormats, "budget.setup.json");
    const TSetupFile assets = ParseSetupFile(kOther, "assets.setup.json");
    auto& db = *session.Database();
    db.Execute("insert into JC_EnumDict (EnumID, EnumCode, EnumValue, EnumFamily) values (185, '185', '自有', 35)");
    const int64_t enums = Count("JC_EnumDict");
    EXPECT_EQ(ErrorOf([&] { InstallSetupFiles(db, {&assets, &budget}); }),
              "setup budget 未安装：表 JC_EnumDict 已有 EnumID=185 的行，不覆盖已有的行。");
    EXPECT_EQ(Count("jc_billformat"), 0);
    EXPECT_EQ(Count("JC_EnumDict"), enums);
    EXPECT_EQ(db.QueryValue("select EnumValue from JC_EnumDict where EnumID = 185").AsString(), "自有");

    db.Execute("delete from JC_EnumDict where EnumID = 185");
    EXPECT_EQ(ErrorOf([&] { InstallSetupFiles(db, {&budget, &budget}); }),
              "setup budget 未安装：表 jc_billformat 已有 RwID=7 的行，不覆盖已有的行。");
    EXPECT_EQ(Count("jc_billformat"), 0);
    // the largest integer that fits is kept as written
    const TSetupFile big = ParseSetupFile(
        R"({"module": "m", "tables": [{"table": "jc_billformat", "columns": ["RwID", "ModelID"], "rows": [[1, 9223372036854775807]]}]})",
        "x.json");
    EXPECT_EQ(InstallSetupFiles(*session.Database(), {&big}), 1);
    EXPECT_EQ(session.Database()->QueryValue("select ModelID from jc_billformat where RwID = 1").AsInt64(), INT64_MAX);
}

// A table keyed by several columns (a format's required fields, by format
// and field) takes several rows of one format; the same pair twice is
// refused, naming both key columns.
TEST_F(SetupFileTest, TablesKeyedBySeveralColumnsTakeRowsSharingTheFirst) {
    const TSetupFile fields = ParseSetupFile(R"({"module": "assets", "tables": [
        {"table": "jc_billformatfield", "columns": ["FormatID", "FieldName", "Required"],
         "rows": [[1, "StdName", 1], [1, "DPRCTWayID", 1], [2, "StdName", 0]]}]})",
                                             "assets.setup.json");
    auto& db = *session.Database();
    EXPECT_EQ(InstallSetupFiles(db, {&fields}), 3);
    EXPECT_EQ(db.QueryValue("select count(*) from jc_billformatfield where FormatID = 1").AsInt64(), 2);
    EXPECT_EQ(ErrorOf([&] { InstallSetupFiles(db, {&fields}); }),
              "setup assets 未安装：表 jc_billformatfield 已有 FormatID,FieldName=1,StdName 的行，不覆盖已有的行。");
    EXPECT_EQ(Count("jc_billformatfield"), 3);
}

// A module set up before is installed again by adding only what is
// missing: the rows there stay as they are (changed ones too), a row
// removed since comes back, and nothing is refused.
TEST_F(SetupFileTest, InstallingAModuleAgainAddsOnlyWhatIsMissing) {
    const TSetupFile fields = ParseSetupFile(R"({"module": "assets", "tables": [
        {"table": "jc_billformatfield", "columns": ["FormatID", "FieldName", "Required"],
         "rows": [[1, "StdName", 1], [1, "DPRCTWayID", 1]]}]})",
                                             "assets.setup.json");
    auto& db = *session.Database();
    auto& store = session.Context().GetAppOptInfoProvider();
    EXPECT_EQ(InstallSetupFiles(db, {&fields}, &store), 2);
    EXPECT_EQ(InstallSetupFiles(db, {&fields}, &store), 0);
    db.Execute("update jc_billformatfield set Required = 0 where FieldName = 'StdName'");
    db.Execute("delete from jc_billformatfield where FieldName = 'DPRCTWayID'");
    EXPECT_EQ(InstallSetupFiles(db, {&fields}, &store), 1);
    EXPECT_EQ(Count("jc_billformatfield"), 2);
    EXPECT_EQ(db.QueryValue("select Required from jc_billformatfield where FieldName = 'StdName'").AsInt64(), 0);
}

// Base data several modules ship alike (a shared table) is written once,
// whether the modules are set up together or one after another; a row of
// the same key that differs still refuses the install, and a table not
// marked shared keeps refusing an equal row.
TEST_F(SetupFileTest, SharedRowsAreWrittenOnce) {
    auto file = [](const char* module, const char* name, bool shared) {
        return ParseSetupFile(fmt::format(R"({{"module": "{}", "tables": [
            {{"table": "JC_PzGroup", "shared": {}, "columns": ["RwID", "PzGroupID", "PzGroupName", "ViewOrder"],
             "rows": [[1, "记", "{}", 1]]}}]}})",
                                          module, shared ? "true" : "false", name),
                              std::string(module) + ".setup.json");
    };
    const TSetupFile receivables = file("receivables", "记账凭证", true);
    const TSetupFile payables = file("payables", "记账凭证", true);
    const TSetupFile payroll = file("payroll", "记账凭证", true);
    const TSetupFile other = file("cashflow", "转账凭证", true);
    const TSetupFile plain = file("assets", "记账凭证", false);
    auto& db = *session.Database();
    EXPECT_EQ(InstallSetupFiles(db, {&receivables, &payables}), 1);
    EXPECT_EQ(InstallSetupFiles(db, {&payroll}), 0);
    EXPECT_EQ(Count("JC_PzGroup"), 1);
    EXPECT_EQ(ErrorOf([&] { InstallSetupFiles(db, {&other}); }),
              "setup cashflow 未安装：表 JC_PzGroup 已有 RwID=1 的行，不覆盖已有的行。");
    EXPECT_EQ(ErrorOf([&] { InstallSetupFiles(db, {&plain}); }),
              "setup assets 未安装：表 JC_PzGroup 已有 RwID=1 的行，不覆盖已有的行。");
    db.Execute("delete from JC_PzGroup");
    EXPECT_FALSE(ErrorOf([&] { InstallSetupFiles(db, {&receivables, &other}); }).empty());
    EXPECT_EQ(Count("JC_PzGroup"), 0);
    EXPECT_NE(ErrorOf([] { ParseSetupFile(R"({"module": "x", "tables": [{"table": "T", "shared": 1, "columns": ["A"]}]})",
                                          "x.setup.json"); })
                  .find("“shared”"),
              std::string::npos);
}

struct BadCase {
    const char* Text;
    const char* Expected;  // part of the message
};

TEST_F(SetupFileTest, MalformedFilesAndUnknownNamesAreRefusedWithTheirPlace) {
    const BadCase parsed[] = {
        {"[1]", "安装文件 x.json：应为 JSON 对象。"},
        {"{\"module\": \"m\"", "安装文件 x.json：不是有效的 JSON"},
        {R"({"tables": []})", "安装文件 x.json：缺少“module”。"},
        {R"({"module": "m"})", "缺少表的数组“tables”"},
        {R"({"module": "m", "tables": [], "extra": 1})", "“extra”：未知的字段。"},
        {R"({"module": "m", "tables": [{"table": "t", "columns": ["a", "b"], "rows": [[1]]}]})",
         "第 1 个表（t）第 1 行：有 1 个值，列有 2 个。"},
        {R"({"module": "m", "tables": [{"table": "t", "columns": ["a"], "rows": [[{"x": 1}]]}]})",
         "值应为文本、数字、布尔值或 null。"},
        {R"({"module": "m", "tables": [{"columns": ["a"], "rows": []}]})", "第 1 个表：缺少表名“table”。"},
        // an integer beyond 64 bits is refused, never stored as another number
        {R"({"module": "m", "tables": [{"rows": [[1, 9223372036854775808]], "table": "t", "columns": ["a", "b"]}]})",
         "安装文件 x.json，第 1 个表（t）第 1 行第 2 列（b）：整数 9223372036854775808 超出范围"},
        {R"({"module": "m", "tables": [{"table": "t", "columns": ["a"], "rows": [[1], [18446744073709551615]]}]})",
         "第 1 个表（t）第 2 行第 1 列（a）：整数 18446744073709551615 超出范围"},
        {R"({"module": "m", "tables": [], "service": ""})", "“service”：应为非空文本。"},
        {R"({"module": "m", "tables": [], "service": []})", "“service”：应为夹具文件名或其非空数组。"},
        {R"({"module": "m", "tables": [], "service": ["a.json", 3]})", "“service”第 2 项：应为非空文本。"},
        {R"({"module": "m", "tables": [], "service": ["a.json", " "]})", "“service”第 2 项：应为非空文本。"},
        {R"({"module": "m", "tables": [], "options": {}})", "“options”：应为选项的数组。"},
        {R"({"module": "m", "tables": [], "options": [{"key": "k"}]})", "第 1 个选项：缺少信息类型“type”。"},
        {R"({"module": "m", "tables": [], "options": [{"type": 9201, "key": " "}]})", "第 1 个选项：缺少键“key”。"},
        {R"({"module": "m", "tables": [], "options": [{"type": 9201, "key": "k", "int": "3"}]})", "第 1 个选项“int”：应为整数。"},
        {R"({"module": "m", "tables": [], "options": [{"type": 0, "key": "k"}]})", "第 1 个选项“type”：应为正整数。"},
        {R"({"module": "m", "tables": [], "options": [{"type": 9201, "key": "k", "value": 1}]})", "第 1 个选项“value”：未知的字段。"},
    };
    for (const auto& c : parsed) {
        const std::string err = ErrorOf([&] { ParseSetupFile(c.Text, "x.json"); });
        EXPECT_NE(err.find(c.Expected), std::string::npos) << err;
    }
    // Names from a file reach SQL only when they are the database's own.
    const BadCase installed[] = {
        {R"({"module": "m", "tables": [{"table": "jc_billformat\" (RwID) values (1); --", "columns": ["RwID"], "rows": [[1]]}]})",
         "表 jc_billformat\" (RwID) values (1); -- 不存在。"},
        {R"({"module": "m", "tables": [{"table": "jc_billformat", "columns": ["RwID", "Nope"], "rows": [[1, 2]]}]})",
         "安装文件 x.json：表 jc_billformat 没有列 Nope。"},
        // a row without a key would be written again at every install
        {R"({"module": "m", "tables": [{"table": "jc_billformat", "columns": ["RwID", "BillName"], "rows": [[3, "a"], [null, ""]]}]})",
         "安装文件 x.json：表 jc_billformat 第 2 行的键列 RwID 没有值，未安装。"},
        {R"({"module": "m", "tables": [{"table": "jc_billformat", "columns": ["RwID", "BillName"], "rows": [[" ", "a"]]}]})",
         "安装文件 x.json：表 jc_billformat 第 1 行的键列 RwID 没有值，未安装。"},
    };
    for (const auto& c : installed) {
        const TSetupFile f = ParseSetupFile(c.Text, "x.json");
        const std::string err = ErrorOf([&] { InstallSetupFiles(*session.Database(), {&f}); });
        EXPECT_NE(err.find(c.Expected), std::string::npos) << err;
    }
    EXPECT_EQ(Count("jc_billformat"), 0);
}

TEST_F(SetupFileTest, FolderFilesAndTheHintOfAMissingRow) {
    platform::testing::TTempDir dir("k8setupfiles");
    std::ofstream(dir.path / "budget.setup.json") << kFormats;
    std::ofstream(dir.path / "assets.setup.json") << kOther;
    std::ofstream(dir.path / "notes.json") << "not a setup file";
    const auto files = FindSetupFiles(dir.path.string());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].Module, "assets");
    EXPECT_EQ(files[1].Module, "budget");
    EXPECT_TRUE(FindSetupFiles((dir.path / "none").string()).empty());

    EXPECT_EQ(SetupHint("jc_billformat", "ModelID", "2518"), "");  // no finder: no hint
    SetSetupHintFinder([&](std::string_view table, std::string_view column, const std::string& value) {
        for (const auto& f : files)
            if (f.Holds(table, column, value)) return "setup " + f.Module;
        return std::string();
    });
    EXPECT_EQ(SetupHint("jc_billformat", "ModelID", "2518"), "可用命令“setup budget”安装。");
    EXPECT_EQ(SetupHint("jc_billformat", "RwID", "1"), "可用命令“setup assets”安装。");
    EXPECT_EQ(SetupHint("jc_billformat", "RwID", "99"), "");
    SetSetupHintFinder(nullptr);
    EXPECT_EQ(SetupHint("jc_billformat", "RwID", "1"), "");
}

// The fixture a setup file names is found beside it; its options are stored
// when absent (a value stored already stays) and the module is recorded as
// set up, in the install's transaction.
TEST_F(SetupFileTest, ServiceBesideTheFileOptionsAndTheModulesSetUp) {
    const char* text = R"({"module": "budget", "caption": "部门预算", "tables": [], "service": "budget.service.json",
        "options": [{"type": 9201, "key": "OrgLevel", "caption": "发起单位级次", "int": 3},
                    {"type": 9201, "key": "Mode", "text": "new"}]})";
    const TSetupFile file = ParseSetupFile(text, "/opt/k8/lib/budget.setup.json");
    EXPECT_EQ(file.Services, std::vector<std::string>{"/opt/k8/lib/budget.service.json"});
    EXPECT_EQ(ParseSetupFile(text, "budget.setup.json").Services, std::vector<std::string>{"budget.service.json"});
    // Several fixtures, each found beside the file, each once, in order.
    EXPECT_EQ(ParseSetupFile(R"({"module": "m", "tables": [],
                  "service": ["m.service.json", "/srv/voucher.service.json", "m.service.json"]})",
                             "/opt/k8/lib/m.setup.json")
                  .Services,
              (std::vector<std::string>{"/opt/k8/lib/m.service.json", "/srv/voucher.service.json"}));
    EXPECT_TRUE(ParseSetupFile(R"({"module": "m", "tables": []})", "m.setup.json").Services.empty());
    ASSERT_EQ(file.Options.size(), 2u);

    auto& store = session.Context().GetAppOptInfoProvider();
    EXPECT_TRUE(SetUpModules(store).empty());
    TQELAppOptInfoItem chosen = store.GetOrCreateItem(9201, "Mode");
    chosen.Text = "old";
    store.SaveItem(chosen);
    EXPECT_EQ(InstallSetupFiles(*session.Database(), {&file}, &store), 0);
    EXPECT_EQ(store.FindItem(9201, "OrgLevel")->IntValue, 3);
    EXPECT_EQ(store.FindItem(9201, "OrgLevel")->Caption, "发起单位级次");
    EXPECT_EQ(store.FindItem(9201, "Mode")->Text, "old");
    EXPECT_EQ(SetUpModules(store), std::vector<std::string>{"budget"});

    // A refused install records nothing.
    const TSetupFile assets = ParseSetupFile(
        R"({"module": "assets", "tables": [{"table": "jc_billformat", "columns": ["RwID"], "rows": [[1], [1]]}],
            "options": [{"type": 9201, "key": "Depreciation", "int": 1}]})",
        "assets.setup.json");
    EXPECT_FALSE(ErrorOf([&] { InstallSetupFiles(*session.Database(), {&assets}, &store); }).empty());
    EXPECT_FALSE(store.FindItem(9201, "Depreciation"));
    EXPECT_EQ(SetUpModules(store), std::vector<std::string>{"budget"});
}

}  // namespace test_setupfile
