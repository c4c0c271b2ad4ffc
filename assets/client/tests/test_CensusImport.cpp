// The census-database import: script sections and placeholders, base data
// with identifiers and codes reused by their keys and written back to the
// census side, cards with the catalogue fallback, the split by quantity,
// packages of 200, the reset before the first card step only, the retry
// under "dbo", and a census database without its tables.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AssetFixture.h"
#include "K8_Job_ASSERT.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "K8_Util_ASSERT_Filter.h"
#include "exchange/K8_Frame_ASSERT_DataImport.h"
#include "exchange/K8_Frame_ASSERT_DataTranAdjust.h"
#include "exchange/K8_Frame_ASSERT_SelImportMode.h"
#include "exchange/K8_Frame_ASSERT_ZCXDataTran.h"
#include "exchange/K8_Util_ASSERT_ZCXDataTran.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/foreigndb.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/datapack/dpkengine.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/tempdir.h"

namespace test_CensusImport {

using namespace assets_client;
using assets_jobs::testkit::ErrorOf;
using platform::Variant;

// ScriptSection is fed one text with mixed line ends. Just one character after the opening marker
// goes, so after CR LF the LF stays and the text of section A begins with a line feed. The
// bill-code statement expected further down starts with a line feed for the same reason.
TEST(CensusScript, Sections) {
    const std::string script =
        "<A>\r\nselect 1\r\n</A>\r\n<B>\nupdate x set y = 1</B>\n<C>\nrest of\nthe file";
    struct Case {
        const char* section;
        const char* text;
    } const cases[] = {
        {"A", "\nselect 1\r\n"},          // one character after the marker dropped (of CR LF, the CR)
        {"B", "update x set y = 1"},
        {"C", "rest of\nthe file"},        // no end marker: to the end of the file
        {"D", ""},                         // absent
    };
    for (const Case& c : cases) EXPECT_EQ(ScriptSection(script, c.section), c.text) << c.section;
}

TEST(CensusScript, Dates) {
    // Taken once before the loop, so the fallback results, read a little later, can only be
    // compared within a tolerance, while the dates that parse must match exactly. Zero in the
    // table marks the fallback, so a case whose expected date is itself zero could not be told
    // apart from it.
    const double now = platform::Now();
    struct Case {
        const char* text;
        double date;  // 0: now
    } const cases[] = {
        {"20240105", platform::EncodeDate(2024, 1, 5)},
        {"18991231", platform::EncodeDate(1899, 12, 31)},
        {"18991230", 0},  // below the first day read
        {"20240230", 0},  // no such day
        {"2024-01-05", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        const double got = CensusDateTime(c.text);
        if (c.date != 0)
            EXPECT_DOUBLE_EQ(got, c.date) << c.text;
        else
            EXPECT_NEAR(got, now, 0.01) << c.text;
    }
}

namespace {

// The census database: an embedded database that reads T-SQL.
class TEmbeddedCensus : public IK8CensusDB {
public:
    // The database lives in memory and goes with the object. The schema contributors are switched
    // off so that the census starts from what the tests create themselves, and the connection is
    // told it speaks to SQL Server because the import writes T-SQL.
    TEmbeddedCensus()
        : db(platform::TSqlDatabase::Open(":memory:", {.RunSchemaContributors = false})), conn(db, platform::stSQLServer) {}
    void Execute(const std::string& sql) override {
        // Recorded before it runs, so a statement that raises is in the list as well. The test of
        // the retry depends on this: it looks for the attempt under the first owner, which failed.
        statements.push_back(sql);
        conn.ExecuteSQL(sql);
    }
    platform::IQELRecordSet OpenRecordSet(const std::string& sql) override {
        statements.push_back(sql);
        return conn.OpenRecordSet(sql);
    }
    // Goes past the recording, so the checks of a test do not show up among the statements of the
    // import.
    int64_t Count(const std::string& sql) { return conn.OpenValue(sql).AsInteger(); }

    // Must stay declared before the connection: members are initialised in the order of
    // declaration, and the connection is built from this pointer.
    std::shared_ptr<platform::TSqlDatabase> db;
    platform::TSqlConnection conn;
    std::vector<std::string> statements;
};

// The census system's tables with a few rows: two departments, two people
// (one already in the business staff table), three cards.
void FillCensus(TEmbeddedCensus& c) {
    // Run on the database itself, so these statements are not recorded. The two system tables give
    // each object its owner through uid: Dept has 5, hence gyqccarduser, and HackLends has 1,
    // hence dbo. The import puts that owner in place of the @ZCX_ placeholders. HackLends has no
    // rows, so a test that wants both card steps to bring cards must add one.
    c.db->ExecScript(
        "create table sysobjects (NAME text, uid int);"
        "create table sysusers (uid int, NAME text);"
        "insert into sysobjects values ('Dept', 5), ('HackLends', 1);"
        "insert into sysusers values (5, 'gyqccarduser'), (1, 'dbo');"
        "create table Dept (DeptID int, DeptCode text, DeptName text, Done int default 0);"
        "insert into Dept values (71, '03', '后勤处', 0), (72, '0301', '车队', 0);"
        "create table TestDpt (rwid int, OldRwID int, prntcode text, stdcode text);"
        "insert into TestDpt values (71, 71, '|71|', '03'), (72, 72, '|71|72|', '0301');"
        "create table ZY (ZYID int, ZYName text, DeptID int);"
        "insert into ZY values (81, '张三', 71), (82, '李四', 72);"
        "create table ZYDpt (rwid int, OldRwID int, prntcode text, stdname text, bmid int);"
        "insert into ZYDpt values (81, 81, '|81|', '张三', 71), (82, 82, '|82|', '李四', 72);"
        "create table Cards (CardNo text, AssetName text, Qty int, AssetsPrice float, CatalogCode text, BillTag int,"
        " BuyDate text, PY int);"
        "insert into Cards values ('Q1', '打印机', 3, 100, '020101001', 7, '20240105', 0),"
        " ('Q2', '土地', 3, 900, '01', 1363, '20230101', 0),"
        " ('Q3', '盘盈桌子', 1, 50, '99', 7, 'bad', 1);"
        "create table HackLends (CardNo text, AssetName text);");
}

// Script sections as a census script would hold them.
const char* const kScript =
    "<UpdateBillCode>\r\nupdate gd_assetcard_h set BillCode = ':OrgCode' + BillStdCode\r\n</UpdateBillCode>\r\n"
    "<CheckSourBeforeExec>\r\nupdate @ZCX_Dept set Done = 0\r\n</CheckSourBeforeExec>\r\n"
    "<UpdYVDBBeforeExec>\r\nupdate JC_BM set Remark = ':CurUser' where RwID = 1\r\n</UpdYVDBBeforeExec>\r\n"
    "<ExportBMZCX>\r\nselect DeptID RwID, DeptCode StdCode, DeptName StdName,"
    " case when DeptID = 71 then '|71|' else '|71|72|' end PrntCode from @ZCX_Dept order by DeptID\r\n</ExportBMZCX>\r\n"
    "<ExportZYZCX>\r\nselect z.ZYID RwID, z.ZYName StdName, t.rwid BMID, '|' + cast(z.ZYID as varchar) + '|' PrntCode"
    " from ZY z left join TestDpt t on t.OldRwID = z.DeptID order by z.ZYID\r\n</ExportZYZCX>\r\n"
    "<ExportCardZCX>\r\nselect s.CardNo QingCXTZCBH, s.AssetName StdName, s.Qty QTY, s.AssetsPrice OrgnValue, s.CatalogCode, s.BillTag,"
    " 'QC' Manufactory, s.BuyDate BillDate, :CaiZXJFLY + 0 DPRCTTotal from Cards s where s.PY <= :IncludePYFlag"
    " order by s.CardNo\r\n</ExportCardZCX>\r\n"
    "<ExportHLZCX>\r\nselect AssetName StdName, 'QC' Manufactory, 7 BillTag from @ZCX_HackLends\r\n</ExportHLZCX>\r\n"
    "<UpdateZCXDBAfterAction>\r\nupdate Dept set Done = :NewOrgID\r\n</UpdateZCXDBAfterAction>\r\n"
    "<UpdYVDBAfterExec>\r\nupdate JC_BM set ShrtNm = ':CurOrgCode' where StdCode = '03'";

// Sets up both sides of an import: a business database with some base data in it, the census
// database, the script file in a temporary folder, and handlers that take the place of the
// platform for packages and confirmations. A test changes the script, the rows or the two answer
// texts first, then calls Run and looks at the databases and the recorded packages, confirmations
// and messages.
struct TCensusFixture {
    TCensusFixture() : f(platform::TAppSettings{{"ClientDataFolder", dir.path.string()}, {"SQLType", "2"}}) {
        WriteScript(kScript);
        FillCensus(census);
        auto& db = *f.session.Database();
        // Nine characters that come back in three places: as :OrgCode in the bill-code statement,
        // as :CurOrgCode in the last script section, and as the start of the card codes.
        db.Execute("update Sys_OrgUnit set OrgUnitCode = '110000001' where RwID = 1");
        db.Execute("insert into JC_AssetCatalog (RwID, StdCode, StdName) values (21, '020101', '打印设备')");
        // 后勤处 is in the business department table already, and 张三 of 后勤处 in the staff table.
        db.Execute("insert into JC_BM (RwID, StdCode, StdName, OrgID) values (5, '03', '后勤处', 1)");
        // Row 40 is the person the census also has, in the same department 5. Row 41 sits in
        // another department but holds the highest code of the unit, 0015, so a new person gets
        // 0016 only if the search for the highest code covers the whole unit and not one
        // department.
        db.Execute("insert into JC_ZY (RwID, StdCode, StdName, BMID, OrgID) values (40, '0012', '张三', 5, 1),"
                   " (41, '0015', '王五', 2, 1)");
        // The handler captures this fixture, so it may not outlive it; the destructor takes it out
        // again.
        platform::InstallDataPackageHandler(
            [this](platform::TK8UIContext& ctx, platform::TQELDataPackage& package, const platform::TDpkStages& stages) {
                auto& audit = dynamic_cast<assets_jobs::TK8AuditDataPackage&>(package);
                // The values follow the order of the fields in TPackage, and a change there must
                // be made here too. The package is noted before the refusal is looked at, so
                // refused ones are counted as well.
                packages.push_back({audit.Data.BillType, audit.Items.Count(), int(audit.Data.ProcMode), audit.Data.Text2,
                                    audit.Data.Reserved, *stages.begin()});
                // A refusal leaves before the first row is written. The text set on the package is
                // what the run then raises as its error.
                if (!refusal.empty()) {
                    package.SetResultMsg(refusal);
                    return false;
                }
                // The platform writes the rows; a card gets its identifier there.
                for (int i = 0; i < audit.Items.Count(); ++i) {
                    auto& row = audit.Items.ItemAs<platform::TK8CacheItem>(i);
                    const auto& label = row.TableLabel();
                    // Column 1 is the identifier, the same one the delete below matches with RwID.
                    // Rows reused by their key arrive with it filled, such as department 5, and
                    // keep it; zero means a new row, which takes the next number of its table.
                    auto id = row.FieldByColumnID(1);
                    if (id.AsInteger() == 0) id.SetAsInteger(label.NewRowID(ctx.Database()));
                    // Deleting first turns the insert into a replacement. Without it the reused
                    // rows, department 5 and person 40, would meet their old row with the same
                    // identifier.
                    ctx.ExecuteSQL(std::string("delete from ") + label.TableName() + " where RwID = ?",
                                   {Variant(id.AsInteger())});
                    label.InsertCacheItem(ctx.Database(), row);
                }
                return true;
            });
        f.service.AnswerCall<assets_jobs::TK8ASSERTConfirmSPCData>([this](auto& rec, auto&) {
            // The request is copied before it is answered, so a refused one can be checked too. A
            // text in confirmAnswer goes back as the result message and makes the import stop with
            // that text.
            confirms.push_back(rec);
            rec.ResultMsg = confirmAnswer;
        });
    }
    // The installed handler is shared by the whole process and points into this object. Left in
    // place, a package sent by a later test would reach a destroyed fixture.
    ~TCensusFixture() { platform::InstallDataPackageHandler({}); }

    // Writes the script in GBK, in binary mode so that the CR LF pairs and single LFs reach the
    // disk as they are. A second call replaces the file the constructor wrote, and must come
    // before Run.
    void WriteScript(const std::string& utf8) {
        std::ofstream out(dir.path / CensusScriptFileName, std::ios::binary);
        out << platform::toGbk(utf8);
    }
    // Hooks the message list up before the import starts, so the first messages are caught too.
    // The list is not emptied between runs of one fixture.
    void Run(TK8AssetDataTranToZCXProc& proc) {
        proc.OnExecuting = [this](void*, const std::string& text) { messages.push_back(text); };
        proc.Execute(f.session.Context(), census);
    }
    // Shows a null as "(null)", so that a column never written can be told from one set to an
    // empty text.
    std::string Text(const std::string& sql) {
        const Variant v = f.session.Context().OpenValue(sql);
        return v.IsNull() ? std::string("(null)") : v.AsString();
    }
    // Counts in the business database; for the census side a test uses the method of the same name
    // on the census object.
    int64_t Count(const std::string& sql) { return f.Count(sql); }

    // What is kept of a package once it has been handled. Period is taken from the Reserved field
    // of the package data, and Stage is the first of the stages it was sent with.
    struct TPackage {
        int32_t Table;
        int Rows;
        int Mode;
        std::string Text2;
        int32_t Period;
        int32_t Stage;
    };
    // Has to come before the asset fixture, whose settings are built from this path in the
    // constructor. It is also destroyed after it, so the folder is still there while the session
    // closes.
    platform::testing::TTempDir dir{"k8_census_"};
    assets_jobs::testkit::TAssetFixture f;
    TEmbeddedCensus census;
    std::vector<TPackage> packages;
    std::vector<assets_jobs::TK8ASSERTConfirmSPCData> confirms;
    std::vector<std::string> messages;
    // Both are read at the moment a package or a confirmation arrives, so they have to be set
    // before Run.
    std::string refusal, confirmAnswer;
};

// Compares whole messages, not parts of them, so a changed dot or blank in a message makes a test
// fail.
bool Has(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

// One run with the default options, followed through both databases. The expected numbers come
// from the rows of the fixture, so a changed row there changes them here.
TEST(CensusImport, StepsPlaceholdersBaseDataAndCards) {
    TCensusFixture t;
    TK8AssetDataTranToZCXProc proc;
    t.Run(proc);

    // The bill-code statement with the unit's code, carried by the card packages.
    EXPECT_EQ(proc.BillCodeSql(), "\nupdate gd_assetcard_h set BillCode = '110000001' + BillStdCode\r\n");
    // @ZCX_Dept is owned by gyqccarduser: the step failed under that owner and ran again under dbo.
    EXPECT_EQ(t.census.Count("select count(*) from Dept where Done = 1"), 2);  // :NewOrgID of step 12
    // Null before the run, so the name can only come from the script section that puts :CurUser
    // into row 1.
    EXPECT_EQ(t.Text("select Remark from JC_BM where RwID = 1"), t.f.session.Context().GetCurrUser());
    EXPECT_EQ(t.Text("select ShrtNm from JC_BM where StdCode = '03'"), "110000001");  // last section without end marker

    // Departments keep their census codes; 后勤处 keeps its business
    // identifier, 车队 gets one from the counter; the census side learns
    // them, in its identifier table and in every parent code. The new row's
    // own identifier is replaced in its parent code; its parent's is left to
    // the script's later steps.
    EXPECT_EQ(t.Count("select count(*) from JC_BM where StdCode = '03'"), 1);
    // Identifier 5 was there before the run and 71 is the census one. The department is matched by
    // its code 03, and the row is written again under 5.
    EXPECT_EQ(t.Count("select RwID from JC_BM where StdCode = '03'"), 5);
    EXPECT_EQ(t.Count("select RwID from JC_BM where StdCode = '0301'"), 6);
    // The export gave '|71|72|'. Its own 72 has become 6, while the parent's 71 is still the
    // census identifier.
    EXPECT_EQ(t.Text("select PrntCode from JC_BM where StdCode = '0301'"), "|71|6|");
    EXPECT_EQ(t.census.Count("select rwid from TestDpt where OldRwID = 72"), 6);
    // On the census side both parts are replaced: 71 became 5 when the parent was matched, and 72
    // became 6 for the new department.
    EXPECT_EQ(t.census.conn.OpenValue("select prntcode from TestDpt where OldRwID = 72").AsString(), "|5|6|");
    // The counter holds the last identifier given out, not the next one. If it were left at 5, the
    // next department added would be given 6 a second time.
    EXPECT_EQ(t.Count("select id from qel_ids where TableName = 'JC_BM' and IDColumn = 'RWID'"), 6);

    // 张三 (same name and department) keeps identifier 40 and code 0012; 李四
    // is new: the unit's highest code plus one, as wide.
    EXPECT_EQ(t.Count("select count(*) from JC_ZY where StdName = '张三'"), 1);
    EXPECT_EQ(t.Text("select StdCode from JC_ZY where RwID = 40"), "0012");
    // From 0015 to 0016: the number goes up by one and is filled with zeros to the four places of
    // the old code.
    EXPECT_EQ(t.Text("select StdCode from JC_ZY where StdName = '李四'"), "0016");
    // The match found in the business table goes back to the census row: person 81 there now
    // carries identifier 40.
    EXPECT_EQ(t.census.Count("select rwid from ZYDpt where OldRwID = 81"), 40);

    // Cards: the surplus card left out; 打印机 of quantity 3 split in three with
    // the value shared, its nine-character catalogue code found as its parent;
    // 土地 (type 1363) posted once.
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where Manufactory = 'QC'"), 4);
    // The census code 020101001 is not in the catalogue, but its first six characters are, as row
    // 21. Each of the three cards has to point to that row.
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where StdName = '打印机' and QTY = 1 and CatalogID = 21"), 3);
    // 100 shared by three is 33.33 after rounding. The last card takes what is left, 100 - 66.66 =
    // 33.34, so the sum stays the value of the census card. Ordering by identifier is what puts
    // that card at the end.
    EXPECT_EQ(t.Text("select group_concat(OrgnValue, ' ') from (select OrgnValue from GD_AssetCard_H "
                     "where StdName = '打印机' order by RwID)"),
              "33.33 33.33 33.34");
    // Quantity 3 as well, but not split, because of its BillTag of 1363: one card keeps the full
    // quantity and the full value.
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where StdName = '土地' and QTY = 3 and OrgnValue = 900"), 1);
    // Eighteen characters are the nine of the unit code and nine more. Counting distinct codes
    // shows that the three cards split from one census card do not share a code.
    EXPECT_EQ(t.Count("select count(distinct BillCode) from GD_AssetCard_H where Manufactory = 'QC' "
                      "and length(BillCode) = 18 and BillCode like '110000001%' and OrgID = 1"),
              4);
    EXPECT_EQ(t.Text("select BillDate from GD_AssetCard_H where StdName = '土地'"), "2023-01-01");
    // Each card keeps its census number, the split ones the number they came from.
    EXPECT_EQ(t.Text("select group_concat(QingCXTZCBH, ' ') from (select QingCXTZCBH from GD_AssetCard_H "
                     "where Manufactory = 'QC' order by RwID)"),
              "Q1 Q1 Q1 Q2");
    // All empty funding: the script's :CaiZXJFLY became 0.
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where Manufactory = 'QC' and DPRCTTotal <> 0"), 0);

    // Packages: staff, departments, cards; the cards carry the bill-code statement.
    ASSERT_EQ(t.packages.size(), 3u);
    EXPECT_EQ(t.packages[0].Table, 0x10202);
    EXPECT_EQ(t.packages[1].Table, 0x10203);
    EXPECT_EQ(t.packages[2].Table, int32_t(assets_jobs::tbl_GD_AssetCard_H));
    // Two census cards make four rows, three from the split and one posted whole: the limit of a
    // package applies to the rows after the split.
    EXPECT_EQ(t.packages[2].Rows, 4);
    // The plain mode, as Confirm was not set. The cards are stored and stay open to changes until
    // they are confirmed on their own.
    EXPECT_EQ(t.packages[2].Mode, assets_jobs::tpuProcDatas);
    EXPECT_EQ(t.packages[2].Text2, proc.BillCodeSql());
    EXPECT_EQ(t.packages[2].Period, 12);
    EXPECT_EQ(t.packages[2].Stage, 8);
    // Base data has no bill code, so the statement must not travel with its packages.
    EXPECT_TRUE(t.packages[0].Text2.empty());
    // The identifiers are collected although the run did not confirm anything. DoConfirmCard works
    // from this list, which is why it can be called after the run.
    EXPECT_EQ(proc.ConfirmList().size(), 4u);

    EXPECT_TRUE(Has(t.messages, "开始检查数据正确性 ..."));
    EXPECT_TRUE(Has(t.messages, "结束导入资产卡片数据！"));
    EXPECT_TRUE(Has(t.messages, "开始导入分类代码数据 ..."));    // absent section: the start only
    EXPECT_FALSE(Has(t.messages, "结束导入分类代码数据！"));
    EXPECT_TRUE(Has(t.messages, "正在处理[资产卡片]，进行拆分操作，请稍等..."));

    // Confirmation of the cards of the run.
    proc.DoConfirmCard();
    // Four identifiers fit in one batch, so one request is enough.
    ASSERT_EQ(t.confirms.size(), 1u);
    EXPECT_FALSE(t.confirms[0].UnConfirm);
    EXPECT_EQ(t.confirms[0].BillIDs, proc.ConfirmList());
}

TEST(CensusImport, FundingAndSurplusOptions) {
    TCensusFixture t;
    TK8AssetDataTranToZCXProc proc;
    // Sets :IncludePYFlag so that the condition s.PY <= :IncludePYFlag also lets in the card whose
    // PY is 1. Without it the flag keeps to the cards with 0 and that card stays out.
    proc.IncludeSurplus = true;
    proc.SourceType = astFinace;
    proc.Confirm = true;
    t.Run(proc);
    // The surplus card is read too (its unreadable date is today).
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where Manufactory = 'QC'"), 5);
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where StdName = '盘盈桌子' and substr(BillDate, 1, 10) = date('now')"), 1);
    // Financial funds: the script's :CaiZXJFLY became the census price.
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where StdName = '土地' and DPRCTTotal = 900"), 1);
    // The card package is the last one sent, after the base data. With Confirm set it asks for
    // storing and confirming in one go.
    EXPECT_EQ(t.packages.back().Mode, assets_jobs::tpuSaveAndConfirm);
}

TEST(CensusImport, PackagesOfTwoHundred) {
    TCensusFixture t;
    // Replaces the cards with 450 of quantity 1, numbered C001 to C450. Nothing is split, so the
    // rows of the packages can be counted against the census cards directly.
    t.census.db->ExecScript(
        "delete from Cards;"
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 450)"
        " insert into Cards select 'C' || substr('000' || i, -3), '椅子' || i, 1, 10, '02', 7, '20240101', 0 from n;");
    TK8AssetDataTranToZCXProc proc;
    t.Run(proc);
    std::vector<int> cardPackages;
    for (const auto& p : t.packages)
        if (p.Table == int32_t(assets_jobs::tbl_GD_AssetCard_H)) cardPackages.push_back(p.Rows);
    // 450 is two full packages and a rest of 50. The base-data packages of the same run are
    // filtered out above, as they would spoil the list.
    EXPECT_EQ(cardPackages, (std::vector<int>{200, 200, 50}));
    EXPECT_EQ(proc.ConfirmList().size(), 450u);
    // The message gives the running total, not the size of the package: 400 after the second one
    // and 450 after the short last one.
    EXPECT_TRUE(Has(t.messages, "正在处理[资产卡片]，已经处理400条数据，请稍等 ... "));
    EXPECT_TRUE(Has(t.messages, "正在处理[资产卡片]，已经处理450条数据，请稍等 ... "));

    // The confirmation goes in batches of 200 too.
    proc.DoConfirmCard();
    ASSERT_EQ(t.confirms.size(), 3u);
    // The last batch holds the rest, 450 - 2 * 200, so no identifier is dropped when the list does
    // not divide evenly.
    EXPECT_EQ(t.confirms[2].BillIDs.size(), 50u);
    EXPECT_TRUE(Has(t.messages, "正在进行入账操作，已处理[450/450]"));
}

TEST(CensusImport, ResetBeforeTheFirstCardStepOnly) {
    TCensusFixture t;
    auto& db = *t.f.session.Database();
    // Earlier census cards of this unit (one confirmed) and of the other unit, and a workbook card.
    db.Execute("insert into GD_AssetCard_H (RwID, StdName, OrgID, ConfirmFlag, Manufactory) values "
               "(50, '旧卡一', 1, 1, 'QC'), (51, '旧卡二', 1, 0, 'QC'), (52, '他单位', 2, 1, 'QC'), "
               "(53, '表格卡', 1, 0, 'Excel')");
    // Gives the other card step a card of its own. With that table empty there would be nothing
    // for a second reset to delete, and the test could not notice one.
    t.census.db->Execute("insert into HackLends values ('H1', '出租房')");
    TK8AssetDataTranToZCXProc proc;
    proc.ImportType = itResetAndAdd;
    t.Run(proc);
    // Both earlier census cards of the unit go, the confirmed one and the open one.
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where RwID in (50, 51)"), 0);
    // The reset goes by the unit and by the 'QC' mark together: 52 has the mark but belongs to
    // unit 2, and 53 is of unit 1 but came from a workbook.
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where RwID in (52, 53)"), 2);
    // Step 9's cards survive step 10, which adds its own.
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where Manufactory = 'QC' and OrgID = 1"), 5);
    // One request, and it takes the confirmation back. Only card 50 is in it, since 51 was never
    // confirmed and can be deleted as it is.
    ASSERT_EQ(t.confirms.size(), 1u);
    EXPECT_TRUE(t.confirms[0].UnConfirm);
    EXPECT_EQ(t.confirms[0].BillIDs, (std::vector<int32_t>{50}));
    // Exactly one reset in the run. A second one, before the next card step, would throw away the
    // cards the step before had just added, as they bear the same unit and mark.
    EXPECT_EQ(std::count(t.messages.begin(), t.messages.end(), "正在清空以往导入的清查数据，请稍候..."), 1);
}

TEST(CensusImport, ARefusedUnconfirmDeletesNothing) {
    TCensusFixture t;
    t.f.session.Database()->Execute(
        "insert into GD_AssetCard_H (RwID, StdName, OrgID, ConfirmFlag, Manufactory) values (50, '旧卡', 1, 1, 'QC')");
    // Sent back as the answer to the request that takes back the confirmation. That request has to
    // come before the delete: in the other order the card would be gone by the time the refusal
    // arrives.
    t.confirmAnswer = "卡片已计提折旧，不能反入账";
    TK8AssetDataTranToZCXProc proc;
    proc.ImportType = itResetAndAdd;
    EXPECT_EQ(ErrorOf([&] { t.Run(proc); }), "卡片已计提折旧，不能反入账");
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where RwID = 50"), 1);
}

TEST(CensusImport, BadInput) {
    {  // no script file: nothing is read or changed
        TCensusFixture t;
        // The fixture has written the script already, so it is removed again. The empty statement
        // list below shows that the script is looked for before the census database is touched.
        std::filesystem::remove(t.dir.path / CensusScriptFileName);
        TK8AssetDataTranToZCXProc proc;
        EXPECT_EQ(ErrorOf([&] { t.Run(proc); }), "无法查找到可执行的脚本文件：Script.spt");
        EXPECT_TRUE(t.census.statements.empty());
    }
    {  // a census database without its tables: the first census step fails, the business database is as before
        TCensusFixture t;
        TEmbeddedCensus empty;
        // The two system tables exist but are empty, so looking up an owner works and finds none.
        // The failure then comes from the missing Dept table and not from the lookup.
        empty.db->ExecScript("create table sysobjects (NAME text, uid int); create table sysusers (uid int, NAME text);");
        const int64_t depts = t.Count("select count(*) from JC_BM");
        TK8AssetDataTranToZCXProc proc;
        // Run always hands over the fixture's own census, so the message hook and the call are
        // written out here for the empty one.
        proc.OnExecuting = [&](void*, const std::string& text) { t.messages.push_back(text); };
        const std::string error = ErrorOf([&] { proc.Execute(t.f.session.Context(), empty); });
        EXPECT_NE(error.find("Dept"), std::string::npos) << error;
        EXPECT_EQ(t.Count("select count(*) from JC_BM"), depts);
        // Still null: the check of the census source comes before the first statement on the
        // business database, so its failure leaves that side as it was.
        EXPECT_EQ(t.Text("select Remark from JC_BM where RwID = 1"), "(null)");
        EXPECT_TRUE(t.packages.empty());
    }
    {  // a refused package ends the run with the platform's message
        TCensusFixture t;
        t.refusal = "数据包处理失败";
        TK8AssetDataTranToZCXProc proc;
        EXPECT_EQ(ErrorOf([&] { t.Run(proc); }), "数据包处理失败");
        // The package was refused before its rows were written, and the run does not go on to the
        // card steps after that.
        EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where Manufactory = 'QC'"), 0);
    }
}

TEST(CensusImport, RetryUnderDboAndFirstError) {
    TCensusFixture t;
    TK8AssetDataTranToZCXProc proc;
    t.Run(proc);
    // Under "gyqccarduser" the statement failed; under "dbo" it ran.
    const auto& s = t.census.statements;
    // The failed attempt is found here because statements are recorded before they run.
    EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](const std::string& x) {
        return x.find("gyqccarduser.Dept") != std::string::npos;
    }));
    EXPECT_TRUE(std::any_of(s.begin(), s.end(),
                            [](const std::string& x) { return x.find("dbo.Dept") != std::string::npos; }));
    // A statement failing under both owners raises the first error.
    const std::string error = ErrorOf([&] { proc.ZCXExceute("update gyqccarduser.Nowhere set a = 1"); });
    // The second try under dbo fails too, as there is no such table at all. The error has to name
    // the owner that was written in the statement, since that is the one a user can recognise from
    // the script.
    EXPECT_NE(error.find("gyqccarduser"), std::string::npos) << error;
}

// ---- the connection panel and the census import screen ---------------------------------------

TEST(CensusConnection, ConnectionTextsPerLogonKind) {
    // With the Windows logon the user and password passed in are left out of the text.
    EXPECT_EQ(GetConnstr(ctWinLogin, ".", "ZCQC_CARD", "sa", "x"),
              "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Data Source=.; "
              "Initial Catalog=ZCQC_CARD");
    // An empty database name becomes master, so that a connection can be made before a database
    // has been chosen, as when listing the databases.
    EXPECT_EQ(GetConnstr(ctUserLogin, "srv", "", "sa", "p;w"),
              "Provider=SQLOLEDB.1;Persist Security Info=True;Data Source=srv; Initial Catalog=master;User ID=sa; "
              "Password=p;w");
    // The same pieces over ODBC: every value braced, so a ";" in a password adds no attribute.
    EXPECT_EQ(OdbcConnectionString("FreeTDS", ctUserLogin, "srv", "", "sa", "p;w}x"),
              "Driver={FreeTDS};Server={srv};Database={master};UID={sa};PWD={p;w}}x};");
    EXPECT_EQ(OdbcConnectionString("FreeTDS", ctWinLogin, ".", "A_CARD", "sa", ""),
              "Driver={FreeTDS};Server={127.0.0.1};Database={A_CARD};Trusted_Connection=yes;");

    // A new panel starts with the Windows logon: the user name sa is filled in already, but its
    // field is not in use.
    TDBConneInfoFrame panel;
    EXPECT_EQ(panel.GetDataSource(), ".");
    EXPECT_EQ(panel.GetUserName(), "sa");
    EXPECT_FALSE(panel.UserEdit.Enabled());
    EXPECT_EQ(panel.GetConnString(), "Integrated Security=SSPI;Persist Security Info=False;");
    // The logon kind is read from the text. Without "Integrated Security=SSPI" it is the SQL
    // Server logon, which brings the user and password fields into use.
    panel.SetConnString("Persist Security Info=True;");
    EXPECT_TRUE(panel.UserEdit.Enabled());
    EXPECT_TRUE(panel.PasswordEdit.Enabled());
    EXPECT_EQ(panel.GetConnString(), "Persist Security Info=True;");
    EXPECT_EQ(panel.GetProvider(), "SQLOLEDB.1");
}

TEST(CensusConnection, ServerAndDatabaseLists) {
    // The length 3 has to be given: built from the bare literal, the string would stop at the zero
    // byte and lose it. The readable part with the server entries starts after these three bytes.
    const std::string answer = std::string("\x05\x40\x00", 3) +
                               "ServerName;DB1;InstanceName;MSSQLSERVER;IsClustered;No;Version;10.0;tcp;1433;;"
                               "ServerName;DB1;InstanceName;QC;IsClustered;No;Version;10.0;tcp;1500;;";
    // The default instance, MSSQLSERVER, is listed by the server name alone; any other one is
    // written as server, backslash, instance.
    EXPECT_EQ(ParseSqlBrowserAnswer(answer), (std::vector<std::string>{"DB1", "DB1\\QC"}));
    EXPECT_TRUE(ParseSqlBrowserAnswer("").empty());

    const std::vector<std::string> names = {"master", "ZCQC_CARD", "old_card", "CARD", "cards", "AR"};
    // Kept are the names that end in "card", in either case. "cards" goes on after the ending and
    // "AR" is shorter than it, so both drop out together with master. The order of the list stays.
    EXPECT_EQ(FilterDatabaseNames(names, dotZCX), (std::vector<std::string>{"ZCQC_CARD", "old_card", "CARD"}));
    EXPECT_EQ(FilterDatabaseNames(names, dotOther).size(), names.size());

    // No server found: the list stays empty and a typed name stands.
    TDBConneInfoFrame panel;
    // Takes the place of the search for servers, so the test does not depend on the network it
    // runs in.
    panel.ListServers = [] { return std::vector<std::string>{}; };
    panel.SetDataSource("db2\\qc");
    panel.DropDownServers();
    EXPECT_EQ(panel.ServerBox.Count(), 0);
    EXPECT_EQ(panel.GetDataSource(), "db2\\qc");
    panel.ListServers = [] { return std::vector<std::string>{"DB1"}; };
    panel.DropDownServers();
    EXPECT_EQ(panel.ServerBox.Count(), 1);
    // Filling the list must not choose an entry: the typed name is not among the servers found and
    // still stays in the field.
    EXPECT_EQ(panel.GetDataSource(), "db2\\qc");
}

// Enter moves on in the order a person fills the fields, only to a field in use, emptying the database
// list; the server list fills when it is opened, not when its field is entered.
TEST(CensusConnection, EnterMovesOnToTheNextFieldInUse) {
    // The controls are given as functions and not as pointers, because each case builds its own
    // panel and the controls exist only from then on.
    struct Case {
        const char* what;
        bool sqlLogon;
        platform::TControl* (*from)(TDBConneInfoFrame&);
        platform::TControl* (*to)(TDBConneInfoFrame&);
    };
    const Case cases[] = {
        {"server to logon", false, [](TDBConneInfoFrame& p) -> platform::TControl* { return &p.ServerBox; },
         [](TDBConneInfoFrame& p) -> platform::TControl* { return &p.LogonBox; }},
        {"logon to user", true, [](TDBConneInfoFrame& p) -> platform::TControl* { return &p.LogonBox; },
         [](TDBConneInfoFrame& p) -> platform::TControl* { return &p.UserEdit; }},
        {"logon stays: user not in use", false,
         [](TDBConneInfoFrame& p) -> platform::TControl* { return &p.LogonBox; },
         [](TDBConneInfoFrame& p) -> platform::TControl* { return &p.LogonBox; }},
        {"user to password", true, [](TDBConneInfoFrame& p) -> platform::TControl* { return &p.UserEdit; },
         [](TDBConneInfoFrame& p) -> platform::TControl* { return &p.PasswordEdit; }},
    };
    for (const Case& c : cases) {
        TDBConneInfoFrame panel;
        int listed = 0;
        panel.ListServers = [&listed] {
            ++listed;
            return std::vector<std::string>{"DB1"};
        };
        // Set before the focus: the user and password fields are in use with the SQL Server logon
        // only, and two of the cases start or end there.
        panel.LogonBox.SetChecked(c.sqlLogon);
        c.from(panel)->SetFocus();
        // An entry that Enter has to remove, since the databases listed belong to the connection
        // as it was before the field changed. This holds for the case where the focus stays as
        // well.
        panel.DatabaseBox.AddItem("ZCQC_CARD");
        c.from(panel)->UserKey(platform::VK_RETURN);
        EXPECT_TRUE(c.to(panel)->Focused()) << c.what;
        EXPECT_EQ(panel.DatabaseBox.Count(), 0) << c.what;
        // Moving the focus must not start a search for servers, which can take long on a real
        // network.
        EXPECT_EQ(listed, 0) << c.what;
    }
    TDBConneInfoFrame panel;
    panel.ListServers = [] { return std::vector<std::string>{"DB1", "DB2"}; };
    panel.ServerBox.SetFocus();
    EXPECT_EQ(panel.ServerBox.Count(), 0);
    panel.ServerBox.UserDropDown();
    EXPECT_EQ(panel.ServerBox.Count(), 2);
}

TEST(CensusConnection, AFailingDatabaseListShowsTheMessage) {
    // A driver name that does not exist makes opening the connection fail at once, without a
    // server.
    assets_jobs::testkit::TAssetFixture f(platform::TAppSettings{{"CensusOdbcDriver", "K8NoSuchDriver"}});
    TDBConneInfoFrame panel;
    std::vector<int> states;
    panel.OnExecuting = [&](void*, std::string& message, int state) {
        // The handler is called twice with the same text, with state 1 and then 5. The second call
        // comes even though the list could not be read, so a screen that shows a waiting message
        // at the first can take it away again.
        EXPECT_EQ(message, "正在获取数据库列表，请稍等...");
        states.push_back(state);
    };
    // The expected hint is announced before the action, and Verify then checks that it did come.
    f.session.User().ExpectHint("试图获得数据库列表失败，请确认连接信息是否正确！");
    panel.DropDownDatabases();
    f.session.User().Verify();
    EXPECT_EQ(panel.DatabaseBox.Count(), 0);
    EXPECT_EQ(states, (std::vector<int>{1, 5}));
}

namespace {

// The cast is to a reference, so a frame of another class raises std::bad_cast here instead of
// leading to odd failures later in the test.
TK8_Frame_ZCXDataTran& OpenCensusScreen() {
    return dynamic_cast<TK8_Frame_ZCXDataTran&>(
        *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8_Frame_ZCXDataTran::K8ClassID, nullptr));
}

}  // namespace

TEST(CensusImportScreen, NoDatabaseOrNoConnectionRunsNothing) {
    TCensusFixture t;
    t.f.session.Context();
    auto& screen = OpenCensusScreen();
    EXPECT_EQ(screen.SetupTab.Caption(), "中财信数据库设置");
    EXPECT_EQ(screen.DBInfo.TitleLabel.Caption(), "资产清查卡片数据导入");
    EXPECT_TRUE(screen.RadioAppend.Checked());
    EXPECT_TRUE(screen.RadioNone.Checked());
    auto& user = t.f.session.User();
    // With no database chosen, Start gives the hint and returns false before it tries to connect.
    user.ExpectHint("请选择数据库！");
    EXPECT_FALSE(screen.Start());
    // A census database that cannot be opened (no such ODBC driver here): the
    // message, and neither database changes.
    screen.DBInfo.SetDBName("ZCQC_CARD");
    // Opening raises, so the return below it is not reached. Start has to catch the exception and
    // turn it into the hint expected further down, not let it through to the user.
    screen.OpenCensus = [](const std::string& odbc) -> std::unique_ptr<IK8CensusDB> {
        platform::TK8ForeignDB db;
        db.Open(odbc);  // raises
        return nullptr;
    };
    const int64_t cards = t.Count("select count(*) from GD_AssetCard_H");
    user.ExpectHint("数据库连接失败，请确定连接信息是否正确！");
    EXPECT_FALSE(screen.Start());
    user.Verify();
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H"), cards);
    EXPECT_TRUE(t.packages.empty());
    EXPECT_TRUE(t.census.statements.empty());
}

TEST(CensusImportScreen, RunWithTheOptionsAndConfirm) {
    TCensusFixture t;
    auto& screen = OpenCensusScreen();
    // The blanks around the name are deliberate: the connection text checked below must hold it
    // without them.
    screen.DBInfo.SetDBName(" ZCQC_CARD ");
    std::string opened;
    screen.OpenCensus = [&](const std::string& odbc) -> std::unique_ptr<IK8CensusDB> {
        opened = odbc;
        // The screen takes ownership of the database it is given, but the census belongs to the
        // fixture and is needed after the run. This small forwarder can be destroyed by the screen
        // while the census itself stays.
        struct TShared : IK8CensusDB {
            TEmbeddedCensus* c;
            void Execute(const std::string& sql) override { c->Execute(sql); }
            platform::IQELRecordSet OpenRecordSet(const std::string& sql) override { return c->OpenRecordSet(sql); }
        };
        auto shared = std::make_unique<TShared>();
        shared->c = &t.census;
        return shared;
    };
    screen.RadioOther.SetChecked(true);
    screen.CheckConfirm.SetChecked(true);
    // The question comes because confirming was ticked. It is answered with no, so the run goes on
    // to confirm the cards without opening the adjustment screen.
    t.f.session.User().ExpectAsk(
        "    【强烈建议】：由于您选择的是“导入后马上入账”的模式，建议您对基础数据进行调整，\r\n因为一旦入账后，只有通过变动才能改动相应的基础数据信息。是否进行数据调整？",
        false);
    EXPECT_TRUE(screen.Start());
    t.f.session.User().Verify();
    EXPECT_NE(opened.find("Database={ZCQC_CARD};"), std::string::npos) << opened;
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where StdName = '打印机'"), 3);
    // Other funds: the script's :CaiZXJFLY stays 0.
    EXPECT_EQ(t.Count("select count(*) from GD_AssetCard_H where Manufactory = 'QC' and DPRCTTotal <> 0"), 0);
    ASSERT_EQ(t.confirms.size(), 1u);
    EXPECT_EQ(t.confirms[0].BillIDs.size(), 4u);
    std::vector<std::string> listed;
    // The messages of the import end up as lines of the result list, in the text of its items.
    for (const auto& item : screen.ResultList.Items) listed.push_back(item.Text);
    EXPECT_TRUE(Has(listed, "开始导入，该操作可能会花费比较长的时间..."));
    EXPECT_TRUE(Has(listed, "结束导入资产卡片数据！"));
    EXPECT_TRUE(Has(listed, "正在进行入账操作，已处理[4/4]"));
}

// ---- the base-data adjustment -----------------------------------------------------------------

namespace {

// Four cards for the limits of the adjustment: 70 and 71 are open cards of unit 1, 72 is
// confirmed, and 73 belongs to unit 2. PrntCode holds the census text of how the asset was
// acquired. The one of card 71 ends in a quote mark, which has to be doubled in the SQL. Persons
// and places come in pairs that are nearly alike, to be joined.
struct TAdjustFixture {
    TAdjustFixture() {
        auto& db = *f.session.Database();
        db.ExecScript(
            "insert into JC_AssetSrc (RwID, StdCode, StdName) values (1, '01', '购置'), (2, '02', '调拨');"
            "insert into JC_ZY (RwID, StdCode, StdName, OrgID) values (40, '0001', '张明', 1), (41, '0002', '张民', 1);"
            "insert into JC_AssetPlace (RwID, StdCode, StdName) values (60, '01', '302室'), (61, '02', '302');"
            "insert into GD_AssetCard_H (RwID, StdName, OrgID, ConfirmFlag, PrntCode, ShiYRID, PlaceID) values "
            "(70, '甲', 1, 0, '购入', 41, 61), (71, '乙', 1, 0, '调入''', 40, 60), (72, '丙', 1, 1, '购入', 41, 61),"
            "(73, '丁', 2, 0, '购入', 41, 61);");
    }
    assets_jobs::testkit::TAssetFixture f;
};

}  // namespace

TEST(CensusAdjustment, MapsAndStatements) {
    TAdjustFixture t;
    auto& ctx = t.f.session.Context();
    TK8AssetDataTranToZCXProc proc;
    TZCXBaseDataFilter maps;
    // Fills one map for each kind of base data: the ways of acquiring, the persons and the places.
    // The first goes from a census text to a business row; the other two go from a business row to
    // another of the same table.
    proc.LoadMaps(ctx, maps);
    ASSERT_EQ(maps.Count(), 3);
    auto* src = maps.findBsDataListByTitle("取得方式");
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->CensusCaption, "清查系统取得方式");
    EXPECT_EQ(src->BusinessCaption, "管理系统取得方式");
    // Cards 70 and 72 share one text and 71 has another, so three cards give two entries.
    ASSERT_EQ(src->CensusItems.size(), 2u);  // the unit's distinct texts
    EXPECT_EQ(src->CensusItems[0]->Data.Name, "调入'");  // in the order of the texts
    EXPECT_EQ(src->CensusItems[1]->Data.Name, "购入");
    // The text has no row of its own to take an identifier from; 2 equals its place in the list,
    // counted from 1.
    EXPECT_EQ(src->CensusItems[1]->Data.ID, 2);
    EXPECT_EQ(src->CensusItems[0]->Counterpart, nullptr);
    EXPECT_EQ(src->BusinessItems.size(), 2u);
    auto* users = maps.findBsDataListByTitle("使用人");
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->CensusItems.size(), users->BusinessItems.size());
    // The counterpart is a plain pointer to an item the map owns, so it is valid only as long as
    // the map is. Pointing at itself means no change.
    EXPECT_EQ(users->CensusItems[0]->Counterpart, users->BusinessItems[0].get());  // itself at first

    // Untouched: the methods go to -1 (none chosen), persons and places map onto themselves.
    auto blocks = proc.AdjustStatements(ctx, maps);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_NE(blocks[0].find("set srcID = -1 where Confirmflag = 0 and  PrntCode = '购入' and OrgID = 1;"),
              std::string::npos)
        << blocks[0];
    EXPECT_NE(blocks[0].find("PrntCode = '调入''' and OrgID = 1;"), std::string::npos) << blocks[0];  // quoted
    // Entries that point at themselves give no statement, and a block with none stays an empty
    // text, without a bare begin and end.
    EXPECT_TRUE(blocks[1].empty());
    EXPECT_TRUE(blocks[2].empty());

    // 购入 → 购置, 张民 → 张明, 302 → 302室.
    src->CensusItems[1]->Counterpart = src->BusinessItemByName("购置");
    for (auto& item : users->CensusItems)
        if (item->Data.Name == "张民") item->Counterpart = users->BusinessItemByName("张明");
    auto* places = maps.findBsDataListByTitle("存放地点");
    for (auto& item : places->CensusItems)
        if (item->Data.Name == "302") item->Counterpart = places->BusinessItemByName("302室");
    blocks = proc.AdjustStatements(ctx, maps);
    // 张民 is 41 and 张明 is 40, so cards of 41 move to 40. 张明 still points at himself and adds no
    // line.
    EXPECT_EQ(blocks[1], "begin\r\nupdate gd_assetcard_h set ShiYRID = 40 where ConfirmFlag = 0 and ShiYRID = 41 and "
                         "OrgID = 1;\r\n end;");
    proc.AdjustData(ctx, maps);
    EXPECT_EQ(t.f.Count("select SrcID from GD_AssetCard_H where RwID = 70"), 1);
    // No counterpart was chosen for this text, so the card gets -1 and not a row that exists.
    EXPECT_EQ(t.f.Count("select SrcID from GD_AssetCard_H where RwID = 71"), -1);
    // Applying the map also clears the census text of the open cards of the unit, the one without
    // a counterpart included.
    EXPECT_EQ(t.f.Count("select count(*) from GD_AssetCard_H where OrgID = 1 and ConfirmFlag = 0 and PrntCode <> ''"), 0);
    // Both identifiers in one number: 40 * 100 + 60 = 4060, person 40 and place 60. The confirmed
    // card below keeps 41 * 100 + 61 = 4161.
    EXPECT_EQ(t.f.Count("select ShiYRID * 100 + PlaceID from GD_AssetCard_H where RwID = 70"), 4060);
    // Confirmed cards and other units' cards keep their values.
    EXPECT_EQ(t.f.Count("select ShiYRID * 100 + PlaceID from GD_AssetCard_H where RwID = 72"), 4161);
    EXPECT_EQ(t.f.Count("select count(*) from GD_AssetCard_H where RwID in (72, 73) and PrntCode = '购入'"), 2);
}

TEST(CensusAdjustment, ScreenKeepsChoicesAcrossListsAndAsksBeforeApplying) {
    TAdjustFixture t;
    auto& user = t.f.session.User();
    // The function runs once the modal screen opens, which happens inside SelImportMode at the end
    // of the test. Its steps play the user until the OK button closes the screen.
    user.ExpectModalFrame(TK8DataAdjustFrame::K8ClassID, [&](platform::TQELClientBaseFrame& frame) {
        auto& adjust = dynamic_cast<TK8DataAdjustFrame&>(frame);
        ASSERT_NE(adjust.Current(), nullptr);
        EXPECT_EQ(adjust.Current()->Title, "取得方式");
        EXPECT_EQ(adjust.Grid.Cells(1, 0), "清查系统取得方式");
        EXPECT_EQ(adjust.Grid.Cells(1, 2), "购入");
        EXPECT_EQ(adjust.Grid.Cells(2, 2), "");
        // Row 0 is the heading, column 1 the census name and column 2 the chosen business name.
        // The cell takes the name, and the screen finds the row that belongs to it.
        adjust.Grid.SetCells(2, 2, "购置");
        adjust.ListTree.SetSelected(adjust.ListTree.FindNode("存放地点"));
        EXPECT_EQ(adjust.Current()->Title, "存放地点");
        EXPECT_EQ(adjust.Grid.Cells(2, 1), "302");  // each place on itself at first
        adjust.Grid.SetCells(2, 1, "302室");
        adjust.ListTree.SetSelected(adjust.ListTree.FindNode("取得方式"));
        EXPECT_EQ(adjust.Grid.Cells(2, 2), "购置");  // the choice made before stayed
        // No keeps the screen open with the choices.
        EXPECT_FALSE(adjust.Confirm());
        EXPECT_EQ(adjust.Grid.Cells(2, 2), "购置");
        // The second try, which meets the answer yes: now the choices are applied and the hint of
        // success comes.
        adjust.ButtonOK.OnClick(adjust.ButtonOK);
    });
    // The answers are used in this order: no for the first Confirm, yes for the OK button.
    user.ExpectAsk("一旦进行调整，将不可恢复，您确定要调整？", false)
        .ExpectAsk("一旦进行调整，将不可恢复，您确定要调整？", true)
        .ExpectHint("数据调整成功！");
    auto& mode = dynamic_cast<TK8SelImportModeFrame&>(
        *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8SelImportModeFrame::K8ClassID));
    // The third choice opens the adjustment screen; the index counts from 0.
    mode.ModeGroup.SetItemIndex(2);
    mode.SelImportMode();
    user.Verify();
    EXPECT_EQ(t.f.Count("select SrcID from GD_AssetCard_H where RwID = 70"), 1);
    // The choice for the places was made while another list was shown at the end, and it is
    // applied all the same: card 70 moves from place 61 to 60.
    EXPECT_EQ(t.f.Count("select PlaceID from GD_AssetCard_H where RwID = 70"), 60);
}

}  // namespace test_CensusImport

namespace test_CensusImport {

TEST(CensusImportScreen, OpenedFromTheCardImportScreenInCensusMode) {
    TCensusFixture t;
    // The card import screen reads the workbook layouts when it opens.
    std::ofstream(t.dir.path / "AssetBillCfg.ini", std::ios::binary) << "[BillCfg]\r\nCount=0\r\n";
    assets_jobs::TK8SelImportModeFilter msg;
    // Opens the card import screen for the census and not for workbooks.
    msg.ExcelMode = false;
    auto& screen = dynamic_cast<TK8_Frame_DataImport&>(
        *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8_Frame_DataImport::K8ClassID, &msg));
    auto& user = t.f.session.User();
    // Announced before the action, because the census screen opens modally and the call returns
    // only after it is closed. Cancel closes it without starting an import.
    user.ExpectModalFrame(TK8_Frame_ZCXDataTran::K8ClassID, [](platform::TQELClientBaseFrame& frame) {
        auto& census = dynamic_cast<TK8_Frame_ZCXDataTran&>(frame);
        // The screen asks for the census kind of database, so its database list is cut down to the
        // names ending in "card".
        EXPECT_EQ(census.DBInfo.OrgType, dotZCX);
        census.ButtonCancel.UserClick();
    });
    screen.Action_ZCXImp.Execute();
    user.Verify();
}

}  // namespace test_CensusImport

namespace test_CensusImport {

TEST(CensusImport, AFailingBusinessStepChangesNothingOfItsOwn) {
    TCensusFixture t;
    // Replaces the usual script with a single section of two statements: the first is valid, the
    // second names a column that does not exist.
    t.WriteScript(
        "<UpdYVDBBeforeExec>\r\nupdate JC_BM set Remark = 'first' where RwID = 1;\r\n"
        "update JC_BM set NoSuchColumn = 1\r\n</UpdYVDBBeforeExec>\r\n");
    TK8AssetDataTranToZCXProc proc;
    EXPECT_NE(ErrorOf([&] { t.Run(proc); }).find("NoSuchColumn"), std::string::npos);
    // The first statement had worked, so a null here shows that the section is undone as a whole
    // when a later statement in it fails.
    EXPECT_EQ(t.Text("select Remark from JC_BM where RwID = 1"), "(null)");
    // The closing message is given only after a step has succeeded, so it must be missing here.
    EXPECT_FALSE(Has(t.messages, "结束整理YV数据！"));
}

}  // namespace test_CensusImport
