// The approval procedure: what goes into the approval packages and which
// stage sets are asked for, the approval file and its import (once per
// database, organisation units trimmed), the approval parameter files, the
// state written to GD_BillAudit_H (only after success), the reachability
// questions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "AssetFixture.h"
#include "K8_DM_ASSERT.h"
#include "exchange/K8_Util_BillAuditProc.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/datapack/basedatapackages.h"
#include "platform/datapack/dpkengine.h"
#include "platform/datapack/remoteinfo.h"
#include "platform/local/orgunitservice.h"
#include "platform/testing/tempdir.h"
#include "platform/testing/testkit.h"

namespace test_AuditProc {

using namespace assets_client;
using namespace assets_jobs;

namespace {

namespace fs = std::filesystem;

// Fixed values that differ only in their last digits, so the expected SQL can be written out in
// full. The fixture stores bills for G1 to G3; G4 is stored only by the test that needs it.
const platform::TGUID G1 = platform::StringToGUID("{00000000-0000-0000-0000-000000000101}");
const platform::TGUID G2 = platform::StringToGUID("{00000000-0000-0000-0000-000000000102}");
const platform::TGUID G3 = platform::StringToGUID("{00000000-0000-0000-0000-000000000103}");
const platform::TGUID G4 = platform::StringToGUID("{00000000-0000-0000-0000-000000000104}");

// Binary mode keeps CR LF as it stands in the file, which the comparison of the file's exact text
// depends on.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of the test's own, removed with what it holds.
struct TAuditDir : platform::testing::TTempDir {
    // The running test's name is part of the folder name, so a folder can be traced back to the
    // test that made it.
    TAuditDir()
        : TTempDir(std::string("k8audit-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-") {}
    std::string operator/(const char* name) const { return (path / name).string(); }
};

// Holds a session with three bills and the means to watch what the procedure hands over for
// processing. A test either calls StandIn and reads Seen, or leaves the platform's own handling in
// place and reads the database. States shows what was written to the bills in both cases.
class AuditProcTest : public ::testing::Test {
protected:
    // The settings reach the session at construction, so a derived fixture can choose another
    // database type. With none given, the default connection writes GUIDs with HEXTORAW.
    explicit AuditProcTest(platform::TAppSettings settings = {}) : f(std::move(settings)) {
        f.session.Local().Install<platform::TOrgUnitService>();
        platform::EnsureDataPackTables(f.session.Context().Database());
        // GUIDs in the connection's own form; bill tags 5, 5, 9.
        auto& ctx = f.session.Context();
        int id = 0;
        // Gives G1, G2 and G3 the ids 1, 2 and 3, each with AuditState 0 and CtrlState 3. An
        // untouched table therefore reads "0/3 0/3 0/3 ". Only the first element names the pair
        // type; the list's type is deduced from it.
        for (auto [guid, tag] : {std::pair{G1, 5}, {G2, 9}, {G3, 5}})
            ctx.ExecuteSQL(fmt::format("insert into GD_BillAudit_H (RwID, Ident, BillGUID, BillTag, AuditState, "
                                       "CtrlState, OrgID) values ({}, 'x', {}, {}, 0, 3, 1)",
                                       ++id, ctx.GUIDToSqlStr(guid), tag));
    }
    // Both handlers are installed for the whole process and may capture this fixture or a test's
    // locals. Without the reset the next test could call into objects that no longer exist.
    ~AuditProcTest() override {
        platform::InstallDataPackageHandler({});
        platform::InstallAccessibleInstQuery({});
    }
    // One "AuditState/CtrlState" per bill with a space after each, the last included. Sorting by
    // RwID ties each position to a bill: first G1, then G2, then G3.
    std::string States() {
        std::string out;
        auto rs = f.session.Context().OpenRecordSet("select AuditState, CtrlState from GD_BillAudit_H order by RwID");
        for (; !rs->Eof(); rs->Next()) out += rs->Fields(0).AsString() + "/" + rs->Fields(1).AsString() + " ";
        return out;
    }
    // The platform's handling replaced: records the stage sets and the
    // approval packages, answers take (a refusal with its message).
    void StandIn(bool take = true) {
        // take is copied into the handler because it is called long after StandIn has returned.
        // Calling StandIn again replaces the answer but keeps the lines already in Seen.
        platform::InstallDataPackageHandler(
            [this, take](platform::TK8UIContext&, platform::TQELDataPackage& p, const platform::TDpkStages& stages) {
                std::string sets;
                for (int s : stages) sets += (sets.empty() ? "" : ",") + std::to_string(s);
                auto* audit = dynamic_cast<TK8AuditDataPackage*>(&p);
                // The handled package is either the approval package itself or a root that holds
                // some; only the root's first item is looked at. Any other package leaves audit
                // null and gets the short line without bill details.
                if (!audit && p.Count() > 0) audit = dynamic_cast<TK8AuditDataPackage*>(p.Items(0));
                // The tripled braces print one literal pair around the stage set, as in {1,2}.
                // "root true" means that the handled package is not itself an approval package.
                std::string seen = fmt::format("{{{}}} root {} stage {} caption {}", sets, audit != &p, p.GetStage(),
                                               p.GetCaption());
                if (audit)
                    seen += fmt::format(" packages {} mode {} type {} guids {} filing {} back {} sour {} dest {}",
                                        audit != &p ? p.Count() : 1, int(audit->Data.ProcMode), audit->Data.BillType,
                                        audit->Data.BillGUIDs.size(), audit->Data.IsFiling, audit->SetIsTakeOrgBack(),
                                        audit->SourOrgCacheItem().FieldByName("StdCode").AsString(),
                                        audit->HasDestOrg());
                Seen.push_back(seen);
                // Only addresses are kept. The packages belong to the caller and may be gone once
                // the operation has returned.
                Handled.push_back(&p);
                // A refusal consists of two parts, false and a message on the package; the
                // operations under test turn that message into their error.
                if (!take) p.SetResultMsg("上级单位拒收：审批流未配置");
                return take;
            });
    }

    assets_jobs::testkit::TAssetFixture f;
    std::vector<std::string> Seen;
    std::vector<platform::TQELDataPackage*> Handled;
};

TEST_F(AuditProcTest, TheLoginUnitComesFromTheOrganisationService) {
    TAuditProc proc(f.session.Context());
    EXPECT_EQ(proc.OrgUnit().FieldByName("StdName").AsString(), "本单位");
    auto row = platform::TableLabelByID(platform::tbl_OrgUnit).CreateEmptyCacheItem();
    // The result is written into the row passed in, so the caller creates an empty row of the unit
    // table first.
    EXPECT_TRUE(TAuditProc::LookUpOrgUnit(f.session.Context(), 2, *row));
    EXPECT_EQ(row->FieldByName("StdCode").AsString(), "00101");
    // Id 0 and an id without a row are answered alike: false, with the row left empty and no
    // exception.
    for (int32_t missing : {0, 77}) {
        auto empty = platform::TableLabelByID(platform::tbl_OrgUnit).CreateEmptyCacheItem();
        EXPECT_FALSE(TAuditProc::LookUpOrgUnit(f.session.Context(), missing, *empty));
        EXPECT_EQ(empty->FieldByName("StdCode").AsString(), "");
    }
}

TEST_F(AuditProcTest, EachOperationAsksForItsStageSet) {
    StandIn();
    TAuditProc proc(f.session.Context());
    const TAuditDir dir;
    const fs::path file = dir.path / "sets.AUD";
    // G2 is in this call and in the filing call below but in no other, so its final state can be
    // told apart from those of G1 and G3.
    EXPECT_TRUE(proc.DoAuditExamine(176, {G1, G2}));
    EXPECT_TRUE(proc.DoSubmit(176, {G1}, false));
    EXPECT_TRUE(proc.DoSaveAuditDataToFile(176, {G2}, file.string(), true));
    EXPECT_TRUE(proc.DoSaveAuditData(176, {G3}, false));
    // Fetching results and submitting pass the approval package directly, with the stages {3} and
    // {1}. The two saving operations wrap it in a root with a caption. Only writing a file also
    // asks for stage 2.
    EXPECT_EQ(Seen, (std::vector<std::string>{
                        "{3} root false stage 3 caption  packages 1 mode 5 type 176 guids 2 filing false back false "
                        "sour 001 dest false",
                        "{1} root false stage 1 caption  packages 1 mode 4 type 176 guids 1 filing false back false "
                        "sour 001 dest true",
                        "{1,2} root true stage 1 caption 导出审批包 packages 1 mode 0 type 176 guids 1 filing true "
                        "back false sour 001 dest true",
                        "{1} root true stage 1 caption 导出审批包 packages 1 mode 0 type 176 guids 1 filing false "
                        "back false sour 001 dest false",
                    }));
    // G2 ends with AuditState 2 because its file was written with the filing flag set; G1 and G3,
    // submitted and stored without it, end with 1. CtrlState becomes 0 for all three.
    EXPECT_EQ(States(), "1/0 2/0 1/0 ");
}

TEST_F(AuditProcTest, ARefusedOperationRaisesThePackagesMessageAndWritesNoState) {
    StandIn(false);
    TAuditProc proc(f.session.Context());
    TAuditDir dir;
    const std::string file = dir / "refused.AUD";
    // Each entry runs one of the four operations. They run in turn against the same bills, so a
    // state written by one would also show in the checks of those after it.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"result fetch", [&] { proc.DoAuditExamine(176, {G1}); }},
        {"submit", [&] { proc.DoSubmit(176, {G1}, false); }},
        {"file", [&] { proc.DoSaveAuditDataToFile(0, {G1, G2}, file, false); }},
        {"store", [&] { proc.DoSaveAuditData(176, {G1}, true); }},
    };
    for (const auto& [what, run] : operations) {
        // The text set on the package must arrive unchanged as the error, with no wording of the
        // operation's own around it.
        EXPECT_EQ(assets_jobs::testkit::ErrorOf(run), "上级单位拒收：审批流未配置") << what;
        EXPECT_EQ(States(), "0/3 0/3 0/3 ") << what;
    }
    // The file operation asks for the handling before it leaves anything on disk, so a refusal
    // leaves no file behind.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(AuditProcTest, NoFileNameWritesNothing) {
    StandIn();
    TAuditProc proc(f.session.Context());
    // The empty name is noticed before a package is handed over: Seen stays empty and the bills
    // keep their state.
    EXPECT_FALSE(proc.DoSaveAuditDataToFile(176, {G1}, "", false));
    EXPECT_TRUE(Seen.empty());
    EXPECT_EQ(States(), "0/3 0/3 0/3 ");
}

TEST_F(AuditProcTest, UpdateAuditInfoIsOneBatch) {
    TAuditProc proc(f.session.Context());
    // The whole text is compared, line ends included: each update begins with CR LF and ends with
    // a semicolon, and END follows the last one directly.
    EXPECT_EQ(proc.UpdateAuditInfoSql(1, 0, {G1, G2, G3}),
              "BEGIN\r\n"
              "\r\nUpdate GD_BillAudit_H set AuditState=1, CtrlState = 0 where BillGUID = "
              "HEXTORAW('00000000000000000000000000000101');"
              "\r\nUpdate GD_BillAudit_H set AuditState=1, CtrlState = 0 where BillGUID = "
              "HEXTORAW('00000000000000000000000000000102');"
              "\r\nUpdate GD_BillAudit_H set AuditState=1, CtrlState = 0 where BillGUID = "
              "HEXTORAW('00000000000000000000000000000103');"
              "END;");
    proc.UpdateAuditInfo(4, 1, {G1, G3});
    // G2 was not in the list and keeps 0/3 between the two changed bills.
    EXPECT_EQ(States(), "4/1 0/3 4/1 ");
    // Without bills there is no text at all, not a BEGIN and END with nothing between them.
    EXPECT_EQ(proc.UpdateAuditInfoSql(4, 1, {}), "");
    proc.UpdateAuditInfo(2, 0, {});  // nothing to write
    EXPECT_EQ(States(), "4/1 0/3 4/1 ");
}

class AuditProcSqlServerTest : public AuditProcTest {
protected:
    // The setting has to go through the base constructor because the session is built there.
    // Everything inserted afterwards uses this connection's form of a GUID.
    AuditProcSqlServerTest() : AuditProcTest({{"SQLType", "2"}}) {}
};

TEST_F(AuditProcSqlServerTest, UpdateAuditInfoIsOneBatch) {
    TAuditProc proc(f.session.Context());
    // Same frame and same updates as on the default connection; only the GUID is written
    // differently, as a quoted text with braces instead of HEXTORAW.
    EXPECT_EQ(proc.UpdateAuditInfoSql(2, 0, {G1, G2, G3}),
              "BEGIN\r\n"
              "\r\nUpdate GD_BillAudit_H set AuditState=2, CtrlState = 0 where BillGUID = "
              "'{00000000-0000-0000-0000-000000000101}';"
              "\r\nUpdate GD_BillAudit_H set AuditState=2, CtrlState = 0 where BillGUID = "
              "'{00000000-0000-0000-0000-000000000102}';"
              "\r\nUpdate GD_BillAudit_H set AuditState=2, CtrlState = 0 where BillGUID = "
              "'{00000000-0000-0000-0000-000000000103}';"
              "END;");
    // Running the batch as well shows that the quoted form matches the GUIDs the fixture stored.
    proc.UpdateAuditInfo(2, 0, {G1, G2, G3});
    EXPECT_EQ(States(), "2/0 2/0 2/0 ");
}

TEST_F(AuditProcSqlServerTest, BillsAreGroupedByTheirBillTag) {
    // A fourth bill whose tag is 0. Its GUID is spelled in the quoted form that this connection
    // uses.
    f.session.Context().ExecuteSQL("insert into GD_BillAudit_H (RwID, Ident, BillGUID, BillTag, OrgID) values "
                                   "(4, 'x', '{00000000-0000-0000-0000-000000000104}', 0, 1)");
    TAuditProc proc(f.session.Context());
    platform::TK8RootDataPackage root;
    // With bill type 0 each bill's own tag decides. G4 has tag 0 and opens no package, G1 and G3
    // share the one for tag 5, and G2 gets the one for tag 9. G1 and G3 belong together although
    // G2 stands between them in the list.
    proc.BuildDataPack(0, {G4, G1, G2, G3}, tpuProcAudit, true, root);
    ASSERT_EQ(root.Count(), 2);  // the leading bill of tag 0 opens none
    auto& five = dynamic_cast<TK8AuditDataPackage&>(*root.Items(0));
    auto& nine = dynamic_cast<TK8AuditDataPackage&>(*root.Items(1));
    EXPECT_EQ(five.Data.BillType, 5);
    EXPECT_EQ(five.Data.BillGUIDs, (std::vector<platform::TGUID>{G1, G3}));
    EXPECT_EQ(nine.Data.BillType, 9);
    EXPECT_EQ(nine.Data.BillGUIDs, (std::vector<platform::TGUID>{G2}));
    // The filing flag and the destination unit are properties of the packages inside the root, so
    // they are checked on an item and not on the root.
    EXPECT_TRUE(nine.Data.IsFiling && nine.HasDestOrg());
    EXPECT_EQ(root.GetCaption(), "导出审批包");
    EXPECT_EQ(root.Data.Version, 1);
    EXPECT_EQ(root.GetStage(), 1);
    // The root must get an identity of its own, since an import recognises a package it has
    // already taken.
    EXPECT_FALSE(root.GetGUID() == platform::TGUID{});

    platform::TK8RootDataPackage none;
    proc.BuildDataPack(0, {}, tpuProcAudit, false, none);
    // No bills means no packages, and the root stays as it was constructed.
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(none.GetCaption(), "");  // SetDpk not called
}

TEST_F(AuditProcTest, AnApprovalFileReadsBackAsItWasWritten) {
    StandIn();
    TAuditProc proc(f.session.Context());
    TAuditDir dir;
    const std::string file = dir / "审批.AUD";
    // Type 0 with tags 5, 9 and 5 gives the two packages counted below.
    EXPECT_TRUE(proc.DoSaveAuditDataToFile(0, {G1, G2, G3}, file, false));
    platform::TK8RootDataPackage back;
    TAuditProc::LoadDpkFromFile(back, file);
    // The package is handled with stage 1 while it is being written, but the file carries stage 3,
    // so the stage changes before it is saved.
    EXPECT_EQ(back.GetStage(), 3);
    EXPECT_EQ(back.Count(), 2);
    const std::string text = ReadAll(file);
    // Writing the loaded package again must give the very text of the file, which shows that
    // nothing is lost in reading.
    EXPECT_EQ(text, platform::SaveObjectToHexStr(back) + "\r\n");  // one line, CR LF
    EXPECT_EQ(States(), "1/0 1/0 1/0 ");
}

TEST_F(AuditProcTest, TheSameApprovalFileIsImportedOnce) {
    TAuditProc proc(f.session.Context());
    TAuditDir dir;
    const std::string file = dir / "下发.AUD";
    platform::TK8RootDataPackage root;
    // No handler is installed in this test, so the platform's own handling runs and writes the log
    // row that the second import is checked against.
    proc.BuildDataPack(176, {G1}, tpuOnLineGetAuditResult, false, root);
    // Saves the package without going through an operation, so no bill state is touched before the
    // import.
    TAuditProc::SaveDpkToFile(root, file);
    proc.DoLoadAuditDataFromFile(file);
    EXPECT_EQ(f.Count("select count(*) from DCT_DataPackLog"), 1);
    // The refusal comes before anything is logged: the count below is still 1.
    EXPECT_EQ(assets_jobs::testkit::ErrorOf([&] { proc.DoLoadAuditDataFromFile(file); }), "不允许导入重复数据！");
    EXPECT_EQ(f.Count("select count(*) from DCT_DataPackLog"), 1);
}

TEST_F(AuditProcTest, AFileThatIsNoApprovalFileIsNamedAndWritesNothing) {
    TAuditProc proc(f.session.Context());
    TAuditDir dir;
    platform::TK8RootDataPackage root;
    proc.BuildDataPack(176, {G1, G2}, tpuProcAudit, false, root);
    const std::string whole = platform::SaveObjectToHexStr(root);
    // Three ways to be unreadable: text that is no package, a package cut off in the middle, and a
    // file that was never created.
    const std::string notPackage = dir / "note.AUD", cut = dir / "cut.AUD", missing = dir / "missing.AUD";
    std::ofstream(notPackage) << "这不是审批文件\r\n";
    std::ofstream(cut) << whole.substr(0, whole.size() / 2) << "\r\n";
    for (const std::string& file : {notPackage, cut, missing}) {
        const std::string error = assets_jobs::testkit::ErrorOf([&] { proc.DoLoadAuditDataFromFile(file); });
        // Only the path is required in the error, as the reason differs between the three files.
        EXPECT_NE(error.find(file), std::string::npos) << error;
    }
    EXPECT_EQ(States(), "0/3 0/3 0/3 ");
    EXPECT_EQ(f.Count("select count(*) from DCT_DataPackLog"), 0);
}

// ---- organisation trimming

class AuditOrgTrimTest : public AuditProcTest {
protected:
    AuditOrgTrimTest() {
        auto& ctx = f.session.Context();
        // Gives units 1 and 2 of the local table known GUIDs. Units 7, 8 and 9 of the packages
        // built below have no such row and so are never local.
        for (int id : {1, 2})
            ctx.ExecuteSQL(fmt::format("update Sys_OrgUnit set OrgGuid = '{}' where RwID = {}",
                                       platform::GUIDToHex32(OrgGUID(id)), id));
    }
    static platform::TGUID OrgGUID(int id) {
        // The id fills the last two digits, so unit 1 ends in 0901. Ids above 99 would make the
        // last group too long.
        return platform::StringToGUID(fmt::format("{{00000000-0000-0000-0000-0000000009{:02d}}}", id));
    }
    // A unit row (of the organisation table) under parent.
    static platform::TK8CacheItem& Unit(platform::TQELCollection& parent, int id) {
        auto row = platform::TableLabelByID(platform::tbl_OrgUnit).CreateEmptyCacheItem();
        row->FieldByName("RwID").SetAsInteger(id);
        row->FieldByName("StdCode").SetAsString(fmt::format("U{}", id));
        row->FieldByName("OrgGuid").SetAsString(platform::GUIDToHex32(OrgGUID(id)));
        // The reference is taken before the row is released into the collection, which owns it
        // from then on. It stays valid as long as the parent does, so a further unit can be hung
        // under it.
        auto& ref = *row;
        parent.Add(std::unique_ptr<platform::TQELBase>(row.release()));
        return ref;
    }
    // Lists the top-level rows only and marks a row that still has units under it with "+". An
    // untrimmed package reads "1+ 8+ ".
    static std::string Ids(const platform::TOrgUnitDataPackage& orgs) {
        std::string out;
        for (int i = 0; i < orgs.OrgRows.Count(); ++i) {
            auto& row = orgs.OrgRows.ItemAs<platform::TK8CacheItem>(i);
            out += row.FieldByName("RwID").AsString() + (row.Count() ? "+" : "") + " ";
        }
        return out;
    }
    // An approval package whose head rows refer to the units heads, with
    // units 1 (holding 2 and 7) and 8 (holding 9).
    static void Build(TK8AuditDataPackage& audit, std::initializer_list<int> heads) {
        // The organisation package is added first because the tests fetch it as item 0 of the
        // approval package.
        auto& orgs = audit.Add<platform::TOrgUnitDataPackage>();
        auto& one = Unit(orgs.OrgRows, 1);
        Unit(one, 2);
        Unit(one, 7);
        auto& eight = Unit(orgs.OrgRows, 8);
        Unit(eight, 9);
        auto& item = audit.Items.Add<TK8AuditDataItem>();
        for (int org : heads) {
            auto head = platform::TableLabelByID(tbl_GD_BillAudit_H).CreateEmptyCacheItem();
            head->FieldByName("OrgID").SetAsInteger(org);
            item.AuditRows.Add(std::unique_ptr<platform::TQELBase>(head.release()));
        }
    }
};

TEST_F(AuditOrgTrimTest, OnlyPackagesFromAnUpperUnitAreTrimmedToTheUnitsTheirBillsBelongTo) {
    struct Case {
        const char* what;
        std::vector<int> localUnits;  // of 1, 2 (the others are never local)
        std::initializer_list<int> heads;
        bool upToDown;
        const char* left;
        const char* source;  // the root's source unit after the import
    };
    // Two of the five units are local in the first three cases, so those packages are trimmed.
    // With heads 2 and 9 the parents 1 and 8 are dropped and their children move to the top,
    // giving "2 9 ", and the first unit left becomes the source. If none is left, the source is
    // 001. With no local unit the tree stays whole and the source stays empty.
    const Case cases[] = {
        {"some units local", {1, 2}, {2, 9}, true, "2 9 ", "U2"},
        {"a kept unit under a dropped one", {1, 2}, {9}, true, "9 ", "U9"},
        {"none left", {1, 2}, {55}, true, "", "001"},
        {"no unit local", {}, {2}, false, "1+ 8+ ", ""},
    };
    for (const Case& c : cases) {
        auto& ctx = f.session.Context();
        // Takes the known GUIDs away from both units first; otherwise the local units of one case
        // would still count in the next.
        ctx.ExecuteSQL("update Sys_OrgUnit set OrgGuid = 'x' where RwID in (1, 2)");
        for (int id : c.localUnits)
            ctx.ExecuteSQL(fmt::format("update Sys_OrgUnit set OrgGuid = '{}' where RwID = {}",
                                       platform::GUIDToHex32(OrgGUID(id)), id));
        TAuditProc proc(ctx);
        platform::TK8RootDataPackage root;
        // Every case gets a new identity, so no import is taken for a repeat of an earlier one.
        root.SetGUID(platform::CreateGUID());
        Build(root.Add<TK8AuditDataPackage>(), c.heads);
        TAuditDir dir;
        const std::string file = dir / "up.AUD";
        TAuditProc::SaveDpkToFile(root, file);
        std::string left, source;
        // The strings captured by reference live for one pass of the loop, so the handler is
        // installed anew in each. What it reads is the state at handling time, which means the
        // trimming must be finished by then.
        platform::InstallDataPackageHandler(
            [&](platform::TK8UIContext&, platform::TQELDataPackage& p, const platform::TDpkStages&) {
                auto& audit = dynamic_cast<TK8AuditDataPackage&>(*p.ItemPackage(0));
                left = Ids(dynamic_cast<platform::TOrgUnitDataPackage&>(*audit.ItemPackage(0)));
                source = p.SourOrgCacheItem().FieldByName("StdCode").AsString();
                EXPECT_EQ(audit.Data.ProcMode, tpuProcAudit);
                return true;
            });
        proc.DoLoadAuditDataFromFile(file);
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(source, c.source) << c.what;
        // The question is put to a freshly built package, as it concerns the units before
        // trimming.
        TK8AuditDataPackage probe;
        Build(probe, c.heads);
        EXPECT_EQ(proc.IsUpToDown(dynamic_cast<platform::TOrgUnitDataPackage&>(*probe.ItemPackage(0))), c.upToDown)
            << c.what;
    }
}

TEST_F(AuditOrgTrimTest, AllUnitsLocalOrNoneAtAllIsNoPackageFromAbove) {
    TAuditProc proc(f.session.Context());
    platform::TOrgUnitDataPackage empty;
    // Without any unit there is nothing to compare, and the answer is no.
    EXPECT_FALSE(proc.IsUpToDown(empty));
    platform::TOrgUnitDataPackage local;
    // Unit 2 hangs under unit 1, so the count has to go down the tree and not stop at the top
    // rows.
    Unit(Unit(local.OrgRows, 1), 2);
    EXPECT_FALSE(proc.IsUpToDown(local));  // 2 of 2
    // One unit unknown here is enough. The answer is yes when some but not all of the units are
    // local, and no at either end.
    Unit(local.OrgRows, 8);
    EXPECT_TRUE(proc.IsUpToDown(local));  // 2 of 3
}

// ---- approval parameters

TEST_F(AuditProcTest, ParameterFilesAreWrittenAfterTheHandlingAndImportedOnceEach) {
    TAuditDir dir;
    TAuditProc proc(f.session.Context());
    std::string message;
    StandIn(false);
    // A refusal is reported here by false and the message parameter, not by an exception as with
    // the approval files.
    EXPECT_FALSE(proc.DoSaveAuditParamToFile(dir / "refused.AUP", message));
    EXPECT_EQ(message, "上级单位拒收：审批流未配置");
    EXPECT_FALSE(fs::exists(dir / "refused.AUP"));
    // The refused attempt was recorded as well and would otherwise stand before the line compared
    // below.
    Seen.clear();
    StandIn();
    EXPECT_TRUE(proc.DoSaveAuditParamToFile(dir / "a.AUP", message));
    // A parameter package holds no approval package, so its line ends after the caption. It is
    // handled with stage 2 alone.
    EXPECT_EQ(Seen, std::vector<std::string>{"{2} root true stage 2 caption 本单位审批参数"});
    EXPECT_TRUE(proc.DoSaveAuditParamToFile(dir / "b.AUP", message));

    platform::InstallDataPackageHandler({});  // the engine writes and logs the packages
    // The same file twice and then another one: the repeat is reported in its place and does not
    // stop the files after it. Each report begins with its own CR LF.
    EXPECT_EQ(proc.DoLoadAuditParamFromFiles({dir / "a.AUP", dir / "a.AUP", dir / "b.AUP"}),
              "\r\n文件【" + dir / "a.AUP" + "】导入成功！" + "\r\n文件【" + dir / "a.AUP" +
                  "】已经导入，不能够重复导入！" + "\r\n文件【" + dir / "b.AUP" + "】导入成功！");
    // A package whose handling fails is reported as failed, with its reason.
    EXPECT_TRUE(proc.DoSaveAuditParamToFile(dir / "c.AUP", message));
    StandIn(false);
    EXPECT_EQ(proc.DoLoadAuditParamFromFiles({dir / "c.AUP"}),
              "\r\n文件【" + dir / "c.AUP" + "】导入失败！\r\n上级单位拒收：审批流未配置");
}

// ---- reachability

TEST_F(AuditProcTest, ExchangeServiceReachable) {
    TAuditProc proc(f.session.Context());
    f.service.Answer<TK8DECUIJob>(dum_CheckConnect, [](TK8DECUIJob& job) { job.Data.Connected = true; });
    EXPECT_TRUE(proc.CheckConnectSvc());
    // The question without a server must say so in the job, so that the exchange service does not
    // test a server that was not given.
    EXPECT_FALSE(f.service.LastSent<TK8DECUIJob>(dum_CheckConnect).Data.UseGivenServer);
    f.service.Fail<TK8DECUIJob>(dum_CheckConnect, "数据交换服务未启动");
    // An error from the service counts as not reachable and does not leave the call as an
    // exception.
    EXPECT_FALSE(proc.CheckConnectSvc());
}

TEST_F(AuditProcTest, RemoteServerReachable) {
    TAuditProc proc(f.session.Context());
    platform::TK8DataPackageRemoteInfo server;
    server.Data.Host = "127.0.0.1";
    server.Data.Port = 9750;
    server.Data.UserName = "up";
    server.Data.Password = "secret";
    EXPECT_FALSE(proc.CheckConnectSvc(server));  // no connection layer
    std::string asked;
    int answer = 1;
    // answer is captured by reference, so the checks below change the outcome without installing
    // the query again. A negative value makes the query throw instead of answering.
    platform::InstallAccessibleInstQuery([&](const std::string& a, const std::string& u, const std::string& p, int port) {
        asked = fmt::format("{} {} {} {}", a, u, p, port);
        if (answer < 0) throw platform::EQELException("连接被拒绝");
        return answer;
    });
    EXPECT_TRUE(proc.CheckConnectSvc(server));
    // Fixes the order in which the server's fields are handed over: address, user, password, port.
    EXPECT_EQ(asked, "127.0.0.1 up secret 9750");
    answer = 0;
    EXPECT_FALSE(proc.CheckConnectSvc(server));
    answer = -1;
    // An exception from the connection layer is turned into false, the same result as the answer
    // 0.
    EXPECT_FALSE(proc.CheckConnectSvc(server));
    server.Data.Host = "no-such-host.invalid";
    EXPECT_FALSE(proc.CheckConnectSvc(server));
    // An address already in numeric form must come back unchanged from the lookup and the
    // conversion to text.
    EXPECT_EQ(IPAddrToStr(GetIPAddrOfHostStr("127.0.0.1", 0)), "127.0.0.1");
}

TEST_F(AuditProcTest, ApprovalNodeOfTheBillType) {
    TK8DMASSERT dm;
    dm.RegisterObjFilter();
    TAuditProc proc(f.session.Context());
    platform::TK8DataPackageRemoteInfos servers;
    EXPECT_FALSE(proc.GetAuditRemoinfo(176, servers));  // not in use
    auto& store = f.session.Context().GetAppOptInfoProvider();
    // The key ends in the bill type, 176, so each bill type has a server list of its own.
    auto item = store.GetOrCreateItem(41031, "GD_RemoInfosConfig176");
    // The list counts only when the item is marked as in use by this value; the servers themselves
    // are stored as the item's object.
    item.IntValue = 1;
    platform::TK8DataPackageRemoteInfos stored;
    stored.Add<platform::TK8DataPackageRemoteInfo>().Data.Host = "10.0.0.8";
    item.SetObject(stored);
    store.SaveItem(item);
    EXPECT_TRUE(proc.GetAuditRemoinfo(176, servers));
    ASSERT_EQ(servers.Count(), 1);
    EXPECT_EQ(servers.GetItems(0).Data.Host, "10.0.0.8");
    // A stored server is not enough to be online: it must also answer, and no connection query is
    // installed in this test.
    EXPECT_FALSE(proc.JugeOnLine(176));  // the server cannot be reached
}

}  // namespace

}  // namespace test_AuditProc
