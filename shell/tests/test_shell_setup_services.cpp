// Setup installs the fixture that stands for a module's server, once, and
// the shell installs it again on a database where the module was set up;
// "service" replaces the fixture of a service with a notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "K8Shell.h"
#include "K8ShellPackages.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/remote/service.h"
#include "platform/rightskit/authcert.h"
#include "platform/testing/tempdir.h"

namespace test_shell_setup_services {

using namespace k8shell;

namespace {

// The fixture files below spell this same identifier as text, so a change here must be made in
// their JSON as well, or FindService looks for a service no fixture answers.
constexpr uint32_t kDemoService = 0x7FEE2310;

// Both demo and demo2 name demo.service.json, and that shared name is what lets a test check that
// one fixture named twice is installed once. The folder member is built before the constructor
// body runs, so the directory is there to write into.
struct SetupFolder {
    platform::testing::TTempDir dir{"k8shellsetup"};
    SetupFolder() {
        // Each stream is a temporary that closes at the end of its statement, so the whole file is
        // on disk before a shell reads it.
        std::ofstream(dir.path / "demo.setup.json")
            << R"({"module": "demo", "caption": "演示", "tables": [], "service": "demo.service.json",
                   "options": [{"type": 9201, "key": "DemoLevel", "int": 3}]})";
        std::ofstream(dir.path / "demo2.setup.json")
            << R"({"module": "demo2", "caption": "演示二", "tables": [], "service": "demo.service.json"})";
        std::ofstream(dir.path / "demo.service.json")
            << R"({"service": "0x7FEE2310", "standIn": "演示服务器", "jobs": []})";
        // No setup file names this fixture; it comes in only through the "service" command. It
        // answers the same identifier as demo.service.json, which makes it a replacement and not
        // an addition.
        std::ofstream(dir.path / "other.service.json") << R"({"service": "0x7FEE2310", "jobs": []})";
    }
    // No libdemo.so is ever written: the shell has to get by with the package's name and the
    // folder in its path.
    std::vector<TLoadedPackage> Packages() const { return {{"demo", (dir.path / "libdemo.so").string()}}; }
    std::string Path(const char* name) const { return (dir.path / name).string(); }
};

// Every test gets its own folder, so a test may overwrite the setup files without touching its
// neighbours. TearDown runs after the test's local shells are gone and clears the current context,
// which would otherwise carry over into the next test.
struct ShellSetupServices : ::testing::Test {
    SetupFolder folder;
    void TearDown() override { platform::SetCurrentUIContext(nullptr); }
};

}  // namespace

TEST_F(ShellSetupServices, SetupInstallsTheNamedFixtureOnceAndTellsWhichServiceItAnswers) {
    std::ostringstream out;
    {
        // The inner block ends the shell's life before the last check, which shows that the
        // installed service goes away with its shell.
        TK8Shell shell(out);
        shell.SetPackages(folder.Packages());
        shell.OpenDatabase(":memory:");
        shell.Login("2026-03-31", "");
        shell.Execute("setup");
        EXPECT_NE(out.str().find("demo.service.json"), std::string::npos) << out.str();
        // Emptying the stream keeps the next searches from matching text an earlier command
        // printed.
        out.str("");
        shell.Execute("setup all");
        const std::string text = out.str();
        // Zero rows because both setup files have empty table lists. The option demo writes is not
        // counted here; it is looked up on its own below.
        EXPECT_NE(text.find("已安装 demo、demo2：0 行\n"), std::string::npos) << text;
        // The service by its module's name, the identifier beside it.
        EXPECT_NE(text.find("服务 “演示”的服务器（0x7FEE2310）由夹具 demo.service.json 回答（演示服务器）。"), std::string::npos) << text;
        EXPECT_EQ(text.find("替换"), std::string::npos) << text;  // named twice, installed once
        EXPECT_NE(platform::FindService(kDemoService), nullptr);
        auto& store = platform::CurrentUIContext().GetAppOptInfoProvider();
        EXPECT_EQ(store.FindItem(9201, "DemoLevel")->IntValue, 3);
        // Again: it says so, and the run goes on (no failure).
        out.str("");
        // RunCommands answers 0 only if no line failed, and the echoed word shows that the line
        // after the repeated setup was still reached.
        EXPECT_EQ(shell.RunCommands({"setup all", "echo after"}), 0) << out.str();
        EXPECT_NE(out.str().find("数据库中已经装有 demo、demo2 的全部安装内容，没有缺少的行。"), std::string::npos)
            << out.str();
        EXPECT_NE(out.str().find("after"), std::string::npos) << out.str();

        // Another fixture of the same service takes its place with a notice.
        out.str("");
        shell.Execute("service " + folder.Path("other.service.json"));
        EXPECT_NE(out.str().find("替换了服务 0x7FEE2310 原来的夹具"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("已安装服务 0x7FEE2310"), std::string::npos) << out.str();
        EXPECT_NE(platform::FindService(kDemoService), nullptr);
    }
    EXPECT_EQ(platform::FindService(kDemoService), nullptr);
}

// status names every service node as a person knows it: the platform's own
// services and the modules' alike, with the identifier beside the name.
TEST_F(ShellSetupServices, StatusNamesEveryServiceNode) {
    std::ostringstream out;
    TK8Shell shell(out);
    shell.SetPackages(folder.Packages());
    shell.OpenDatabase(":memory:");
    shell.Login("2026-03-31", "");
    out.str("");
    shell.Execute("status");
    const std::string text = out.str();
    // The search starts at the heading of the service nodes, so lines from earlier parts of the
    // status cannot be counted as nodes.
    const size_t from = text.find("服务节点：");
    ASSERT_NE(from, std::string::npos) << text;
    std::istringstream lines(text.substr(from));
    std::string line;
    int nodes = 0;
    // rfind with position 0 tests how a line begins. Either of the two headings ends the list of
    // nodes, so identifiers in the sections after it are left out.
    while (std::getline(lines, line) && line.rfind("模块上下文", 0) != 0 && line.rfind("服务器替身", 0) != 0) {
        if (line.rfind("0x", 0) != 0) continue;
        ++nodes;
        // The name is what follows the first blank: "0x11510016  单据服务" leaves "单据服务" once trimmed.
        const std::string name = platform::Trim(line.substr(line.find(' ')));
        EXPECT_FALSE(name.empty() || name.find("未登记") != std::string::npos) << line;
    }
    // Without this count the test would pass when the loop met no node line at all.
    EXPECT_GT(nodes, 0) << text;
    EXPECT_NE(text.find("0x11510016  单据服务"), std::string::npos) << text;
}

TEST_F(ShellSetupServices, OpeningADatabaseWhereTheModuleWasSetUpInstallsItsFixtureAgain) {
    // The database has to be a file here: one in memory would vanish with the first shell, and
    // there would be nothing to reopen.
    const std::string db = folder.Path("k8.db");
    std::ostringstream out;
    {
        TK8Shell shell(out);
        shell.SetPackages(folder.Packages());
        shell.OpenDatabase(db);
        shell.Login("2026-03-31", "");
        shell.Execute("setup demo");
    }
    platform::SetCurrentUIContext(nullptr);
    // This must hold before the second shell starts; otherwise the service found later could be a
    // leftover of the first one and prove nothing.
    ASSERT_EQ(platform::FindService(kDemoService), nullptr);
    out.str("");
    TK8Shell again(out);
    // The packages are set before the database is opened because the fixture is installed again
    // during OpenDatabase itself; this shell never logs in.
    again.SetPackages(folder.Packages());
    again.OpenDatabase(db);
    // One line at the start; status names the services and their fixtures.
    EXPECT_EQ(out.str(), "服务器替身：1 个模块（status 列出各服务）\n");
    EXPECT_NE(platform::FindService(kDemoService), nullptr);
    out.str("");
    again.Execute("status");
    EXPECT_NE(out.str().find("服务器替身：\n服务 “演示”的服务器（0x7FEE2310）由夹具 demo.service.json 回答"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().substr(out.str().find("服务器替身：")).find(folder.dir.path.string()), std::string::npos)
        << out.str();

    // A database where nothing was set up installs nothing.
    out.str("");
    again.OpenDatabase(":memory:");
    EXPECT_EQ(out.str().find("由夹具"), std::string::npos) << out.str();
}

// A setup file may name several fixtures: setup installs each, and opening
// the database again installs each again.
TEST_F(ShellSetupServices, ASetupFileNamingSeveralFixturesInstallsEachAndAgainOnReopening) {
    constexpr uint32_t kSecondService = 0x7FEE2311;
    // Opening the stream empties the file the fixture wrote, so this text replaces it. It has no
    // caption, which is why the messages below say "服务 0x7FEE2310" where the first test reads
    // "“演示”的服务器".
    std::ofstream(folder.dir.path / "demo.setup.json")
        << R"({"module": "demo", "tables": [], "service": ["demo.service.json", "second.service.json"]})";
    std::ofstream(folder.dir.path / "second.service.json")
        << R"({"service": "0x7FEE2311", "standIn": "第二个服务器", "jobs": []})";
    const std::string db = folder.Path("k8.db");
    std::ostringstream out;
    {
        TK8Shell shell(out);
        shell.SetPackages(folder.Packages());
        shell.OpenDatabase(db);
        shell.Login("2026-03-31", "");
        shell.Execute("setup");
        // The names stand in the order of the JSON array, joined by "、".
        EXPECT_NE(out.str().find("demo.service.json、second.service.json"), std::string::npos) << out.str();
        out.str("");
        shell.Execute("setup demo");
        EXPECT_NE(out.str().find("服务 0x7FEE2310 由夹具 demo.service.json 回答"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find("服务 0x7FEE2311 由夹具 second.service.json 回答（第二个服务器）。"),
                  std::string::npos)
            << out.str();
        EXPECT_NE(platform::FindService(kDemoService), nullptr);
        EXPECT_NE(platform::FindService(kSecondService), nullptr);
    }
    platform::SetCurrentUIContext(nullptr);
    ASSERT_EQ(platform::FindService(kSecondService), nullptr);
    out.str("");
    TK8Shell again(out);
    again.SetPackages(folder.Packages());
    again.OpenDatabase(db);
    // The count is of modules, not of services: two fixtures from one setup file still give 1.
    EXPECT_EQ(out.str(), "服务器替身：1 个模块（status 列出各服务）\n");
    out.str("");
    again.Execute("status");
    EXPECT_NE(out.str().find("由夹具 demo.service.json 回答"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("由夹具 second.service.json 回答"), std::string::npos) << out.str();
    EXPECT_NE(platform::FindService(kDemoService), nullptr);
    EXPECT_NE(platform::FindService(kSecondService), nullptr);
}

// The built-in voucher service gives way to a fixture a setup file names,
// at setup and on every database opened after it.
TEST_F(ShellSetupServices, AVoucherFixtureTakesTheBuiltInServicesPlaceAndKeepsItOnTheNextDatabase) {
    std::ofstream(folder.dir.path / "demo.setup.json")
        << R"({"module": "demo", "tables": [], "service": ["demo.service.json", "voucher.service.json"]})";
    std::ofstream(folder.dir.path / "voucher.service.json") << R"({"service": "0x12510001", "jobs": []})";
    std::ostringstream out;
    TK8Shell shell(out);
    shell.SetPackages(folder.Packages());
    shell.OpenDatabase(":memory:");
    ASSERT_NE(platform::FindService(0x12510001), nullptr);
    // The address is kept so that the later checks can tell the two services apart by object, as
    // both answer the same identifier.
    const platform::IQELService* builtIn = platform::FindService(0x12510001);
    shell.Login("2026-03-31", "");
    shell.Execute("setup demo");
    EXPECT_NE(out.str().find("由夹具 voucher.service.json 回答"), std::string::npos) << out.str();
    const platform::IQELService* fixture = platform::FindService(0x12510001);
    EXPECT_NE(fixture, builtIn);
    shell.OpenDatabase(":memory:");
    // The second database is empty and knows nothing of the setup, yet the very same fixture
    // object must still answer, neither dropped nor built anew.
    EXPECT_EQ(platform::FindService(0x12510001), fixture);
}

TEST_F(ShellSetupServices, AFixtureThatCannotBeReadStopsTheSetupBeforeAnythingIsWritten) {
    // The text is well-formed JSON; the trouble lies in the job's class, so the failure has to
    // come from reading the fixture's content, not from parsing.
    std::ofstream(folder.dir.path / "demo.service.json") << R"({"service": "0x7FEE2310", "jobs": [{"class": "Nope"}]})";
    std::ostringstream out;
    TK8Shell shell(out);
    shell.SetPackages(folder.Packages());
    shell.OpenDatabase(":memory:");
    shell.Login("2026-03-31", "");
    try {
        shell.Execute("setup demo");
        // A setup that went through would skip the catch block and its check, so it is reported
        // here. ADD_FAILURE does not leave the test, and the checks below still run.
        ADD_FAILURE() << "no failure";
    } catch (const platform::EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("demo.service.json"), std::string::npos) << e.what();
    }
    auto& store = platform::CurrentUIContext().GetAppOptInfoProvider();
    // The setup file does list this option, so its absence shows that the fixtures are read before
    // any option is stored.
    EXPECT_FALSE(store.FindItem(9201, "DemoLevel"));
    EXPECT_EQ(platform::FindService(kDemoService), nullptr);
}

// The person who logs in holds the rights the modules ask for (the wage
// items of the pay-off, the units of the personnel lists) without settings;
// the settings can still withdraw them.
TEST(ShellRights, TheLoggedInUserIsTheAdministratorUnlessTheSettingsSayOtherwise) {
    namespace rk = platform::rightskit;
    const rk::TAuthObject wageItem = rk::CriterionObject("CGZXMGUID", rk::WageItemCriterionValue(7));
    struct Case {
        std::vector<std::string> Settings;
        bool HasCert;
        bool HoldsRight;
    };
    // The settings work at two levels: the first switch leaves the certificate in place but
    // without the right, the second removes the certificate. In the last row HoldsRight is never
    // compared, since there is no certificate to ask.
    const Case cases[] = {
        {{}, true, true},
        {{"Rights.Administrator=0"}, true, false},
        {{"Rights.AuthCert=0"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Settings.empty() ? std::string("no settings") : c.Settings[0]);
        std::ostringstream out;
        TK8Shell shell(out);
        shell.OpenDatabase(":memory:", 1, c.Settings);
        shell.Login("2026-03-31", "");
        auto& ctx = platform::CurrentUIContext();
        rk::TAuthCert* cert = rk::FindAuthCert(ctx);
        EXPECT_EQ(cert != nullptr, c.HasCert);
        if (cert) {
            EXPECT_EQ(cert->HasRight(ctx.GetCurrUserGUID(), wageItem, 16), c.HoldsRight);
        }
        // This is a plain TEST without a TearDown, so each round clears the context itself before
        // the next shell is made.
        platform::SetCurrentUIContext(nullptr);
    }
}

}  // namespace test_shell_setup_services
