// The exchange-centre settings and data screens: the two centres kept as the
// shared option item, the code text, the connection tests that the empty
// exchange-centre client always fails, the packages prepared for an upload,
// the envelope and the download list, the work folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <fmt/format.h>

#include "AssetFixture.h"
#include "K8_DM_ASSERT.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "K8_Util_ForFZDEC.h"
#include "exchange/K8_Frame_Asset_DtcData.h"
#include "exchange/K8_Frame_Asset_SetServer.h"
#include "platform/data/tablelabel.h"
#include "platform/datapack/dpkengine.h"
#include "platform/screens/framemgr.h"

namespace test_ExchangeCentre {

using namespace assets_client;

namespace {

namespace fs = std::filesystem;

// The process id and the name of the running test make the path unique, so parallel runs and
// neighbouring tests do not share a folder. current_test_info() is null outside a running test, so
// call this only from a test or its fixture. It builds the path and creates nothing.
fs::path TestFolder() {
    return fs::temp_directory_path() / ("k8dec-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

class ExchangeCentreTest : public ::testing::Test {
protected:
    ExchangeCentreTest() : f({{"ClientDataFolder", TestFolder().string()}}) { dm.RegisterObjFilter(); }
    // The destructor body runs before f and dm are destroyed, so the handler and the folder go
    // while the session still exists.
    ~ExchangeCentreTest() override {
        // The handler is installed through a free function and outlives the test body.
        // PreparedPackagesGrowTheRoot installs a lambda that refers to its local variables, so
        // leaving it in place would let a later package call reach dead objects.
        platform::InstallDataPackageHandler({});
        // remove_all accepts a folder that does not exist, so tests that wrote nothing need no
        // special case.
        fs::remove_all(TestFolder());
    }
    // Each call loads a new list through the session context, so a test sees what was saved and
    // not what a screen holds in memory.
    std::unique_ptr<platform::TK8DataPackageRemoteInfos> Stored() {
        auto list = std::make_unique<platform::TK8DataPackageRemoteInfos>();
        LoadDECServers(f.session.Context(), *list, false);
        return list;
    }
    // Saves one entry per pair in the given order, which is also the order of GetItems() and of
    // the tree's "#0" and "#1". Port is left unset, so the 9750 a later test reads back is not a
    // value given here.
    void Store(std::initializer_list<std::pair<int, const char*>> servers) {
        platform::TK8DataPackageRemoteInfos list;
        for (auto [kind, code] : servers) {
            auto& s = list.Add<platform::TK8DataPackageRemoteInfo>();
            s.Data.Kind = kind;
            s.Data.Host = "127.0.0.1";
            s.Data.CodeText = code;
        }
        SaveDECServers(f.session.Context(), list);
    }
    // Opens the settings (modal) and hands them to act on.
    void Settings(const std::function<void(TK8_Frame_SetServer&)>& act) {
        // The action is registered first because the modal call returns only once the frame is
        // closed. So act has to close it itself, by clicking K8BTCancel or K8BTSure at its end.
        // The cast to a reference throws std::bad_cast if another frame type opens.
        f.session.User().ExpectModalFrame(0x12630063, [&](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<TK8_Frame_SetServer&>(frame));
        });
        platform::GetFrameMgr().ShowModalFrame(nullptr, 0x12630063);
        // Without this check a settings frame that did not open would skip everything in act
        // unnoticed. It also covers the hints that act itself expects.
        f.session.User().Verify();
    }

    // f is declared before dm and so is built first and destroyed last.
    assets_jobs::testkit::TAssetFixture f;
    TK8DMASSERT dm;
};

// A blank separates parts just as a slash does. Empty parts are kept, so "ZC/110000/" gives three
// parts with an empty last one, while an empty text gives no parts at all.
TEST(DECCodeText, SplitAndJoin) {
    const struct {
        const char* text;
        std::vector<std::string> parts;
    } cases[] = {
        {"", {}},
        {"ZC/110000/BAL", {"ZC", "110000", "BAL"}},
        {"ZC/110000", {"ZC", "110000"}},
        {"ZC/110000/", {"ZC", "110000", ""}},
        {"ZC 110000/BAL", {"ZC", "110000", "BAL"}},
        {"//", {"", "", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitDECCodeText(c.text), c.parts) << c.text;
    // Joining trims each part but keeps the empty ones. Three empty parts therefore become "//",
    // which splits back into three empty parts and not into none.
    EXPECT_EQ(JoinDECCodeText(" ZC ", "110000", " BAL"), "ZC/110000/BAL");
    EXPECT_EQ(JoinDECCodeText("", "", ""), "//");
}

// The port stays the same for both checks; the first uses a host that resolves, the second one
// that does not.
TEST(DECServer, TheExchangeCentreClientConnectsNowhere) {
    platform::TK8DataPackageRemoteInfoData server;
    server.Host = "127.0.0.1";
    server.Port = 9750;
    EXPECT_FALSE(DECServerConnected(server));  // the client stub answers 0
    server.Host = "no-such-host.invalid";
    EXPECT_FALSE(DECServerConnected(server));  // cannot be resolved: false, no exception
}

// Nothing is stored yet, so the tree starts empty and the add button shows. One click adds both
// centres, selects the first and hides the button.
TEST_F(ExchangeCentreTest, AFirstStartOffersToAddTheTwoCentres) {
    Settings([](TK8_Frame_SetServer& s) {
        EXPECT_EQ(s.ServerK8TreeView.Count(), 0);
        EXPECT_TRUE(s.TBAdd.Visible());
        s.TBAdd.UserClick();
        EXPECT_FALSE(s.TBAdd.Visible());
        // A failing ASSERT leaves only this lambda; the checks after Settings() still run.
        ASSERT_EQ(s.ServerK8TreeView.Count(), 2);
        EXPECT_EQ(s.ServerK8TreeView.Selected()->Text, "上传交换中心");
        EXPECT_EQ(s.K8EditHost.Text(), "127.0.0.1");
        EXPECT_EQ(s.K8EditPort.Text(), "9750");
        EXPECT_EQ(s.K8EditPwd.PasswordChar, '*');
        // An emptied port does not reach the store: 9750 is read back below. The blanks around the
        // password are dropped as well.
        s.K8EditPort.UserSetValue("");
        s.K8EditPwd.UserSetValue(" geheim ");
        s.K8EditSysCode.UserSetValue("ZC");
        s.K8EditAreaCode.UserSetValue("110000");
        s.K8EditDataType.UserSetValue("BAL");
        s.K8BTApply.UserClick();
        EXPECT_FALSE(s.K8BTApply.Enabled());
        // Cancelling after Apply closes the frame and does not take back what Apply stored.
        s.K8BTCancel.UserClick();
    });
    auto stored = Stored();
    ASSERT_EQ(stored->Count(), 2);
    EXPECT_EQ(stored->GetItems(0).Data.Port, 9750);
    EXPECT_EQ(stored->GetItems(0).Data.Password, "geheim");
    EXPECT_EQ(stored->GetItems(0).Data.CodeText, "ZC/110000/BAL");
    // Only the first centre was edited, yet Apply stored the whole list, the second centre
    // included.
    EXPECT_EQ(stored->GetItems(1).Data.Kind, 2);
    EXPECT_EQ(stored->GetItems(1).Data.Caption, "本地交换中心");
}

// "ZC/110000" splits into two parts, not three, so the three code fields stay empty. Applying them
// unchanged joins three empty texts into "//", and the two codes stored before are lost.
TEST_F(ExchangeCentreTest, ATwoPartCodeTextShowsNoCodesAndIsStoredAsTwoSlashes) {
    Store({{1, "ZC/110000"}, {2, "ZC/110000/BAL"}});
    Settings([](TK8_Frame_SetServer& s) {
        EXPECT_FALSE(s.TBAdd.Visible());
        EXPECT_EQ(s.K8EditSysCode.Text() + s.K8EditAreaCode.Text() + s.K8EditDataType.Text(), "");
        s.K8EditPort.UserSetValue("abc");
        s.ServerK8TreeView.UserSelect("#1");  // the unsaved edits of the first centre are dropped
        EXPECT_EQ(s.K8EditDataType.Text(), "BAL");
        // Coming back to the first centre shows its stored values again, so Apply writes port 9750
        // and not "abc".
        s.ServerK8TreeView.UserSelect("#0");
        s.K8BTApply.UserClick();
        s.K8BTCancel.UserClick();
    });
    EXPECT_EQ(Stored()->GetItems(0).Data.CodeText, "//");
    EXPECT_EQ(Stored()->GetItems(0).Data.Port, 9750);
    // Applying the first centre leaves the code text of the second as it was.
    EXPECT_EQ(Stored()->GetItems(1).Data.CodeText, "ZC/110000/BAL");
}

// K8BTSure both stores the list and closes the frame, so neither Apply nor Cancel is clicked here.
// Exactly one save of the cycle job must reach the data pack service.
TEST_F(ExchangeCentreTest, ConfirmingStoresTheListAndMakesSureOfTheCycleTask) {
    auto& packs = f.session.Service(platform::DataPackServiceID);
    Settings([](TK8_Frame_SetServer& s) {
        s.TBAdd.UserClick();
        s.K8BTSure.UserClick();
    });
    EXPECT_EQ(Stored()->Count(), 2);
    EXPECT_EQ(packs.Calls<platform::TCyclePackJob>(platform::jm_CyclePack_Save), 1);
}

TEST_F(ExchangeCentreTest, ConnectionTestFails) {
    Settings([this](TK8_Frame_SetServer& s) {
        s.TBAdd.UserClick();
        // The hint has to be expected before the click that causes it; the Verify() in Settings()
        // then checks that it came.
        f.session.User().ExpectHint("连接失败！");
        s.K8BTConnect.UserClick();
        s.K8BTCancel.UserClick();
    });
}

// ---- the data screen

class ChangeDataTest : public ExchangeCentreTest {
protected:
    // The frame is reached through the frame manager and the caller gets a plain reference, which
    // it must not delete.
    TK8_Frame_ChangeData& Open() {
        return dynamic_cast<TK8_Frame_ChangeData&>(*platform::GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12630062));
    }
};

TEST_F(ChangeDataTest, EveryActionEndsWithItsCannotConnectMessage) {
    Store({{1, "ZC/110000/BAL"}});  // only the upload centre
    auto& screen = Open();
    EXPECT_EQ(screen.Caption(), "交换中心数据交互");
    const std::string upload = "无法连接到上传交换中心，请检查上传交换中心是否配置正确！";
    const std::string local = "无法连接到本地交换中心，请检查本地交换中心是否配置正确！";
    // The hints stand in the order of the clicks below: sending data and fetching parameters use
    // the upload centre, sending parameters and fetching data the local one. A centre that is not
    // stored and one that refuses the connection end in the same kind of message.
    f.session.User().ExpectHint(upload).ExpectHint(local).ExpectHint(local).ExpectHint(upload);
    screen.UploadDataButton.UserClick();
    screen.UploadParamButton.UserClick();
    screen.DownloadDataButton.UserClick();
    screen.DownloadParamButton.UserClick();
    f.session.User().Verify();
    EXPECT_EQ(screen.Root().Count(), 0);  // nothing prepared before a connection
    ASSERT_NE(screen.CurrentServer(), nullptr);
    EXPECT_EQ(screen.CurrentServer()->Data.Kind, 1);
}

TEST_F(ChangeDataTest, OpeningAndClosingLeaveNoWorkFolder) {
    auto& screen = Open();
    // The paths are copied out of the screen so that they can still be checked after the close
    // click.
    const std::string up = screen.UploadFolder(), down = screen.DownloadFolder();
    fs::create_directories(up);
    fs::create_directories(down);
    // A file inside makes sure that a folder with content is removed too, not just an empty one.
    std::ofstream(fs::path(down) / "Send_Param_202603011200.xml") << "x";
    screen.CloseButton.UserClick();
    EXPECT_FALSE(fs::exists(up));
    EXPECT_FALSE(fs::exists(down));
    // A folder left behind, as after a broken run, is cleared by the next opening.
    fs::create_directories(up);
    Open();
    EXPECT_FALSE(fs::exists(up));
}

TEST_F(ChangeDataTest, PreparedPackagesGrowTheRoot) {
    constexpr platform::TQELTableLabelData kBalance = {"GD_TestBalance", "余额", 0x7E4F0, 0, 0, 0x7E4F0001, 0,
                                                       platform::tkCube, 4, 0};
    constexpr platform::TQELColumnLabelData kBalanceColumns[] = {
        {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, platform::dtInteger, 0x1b, {}},
        {"subrelid", "下级关系", "0", "", 0, 0, 0, 2, 0, 0, 0, platform::dtInteger, 0x10, {}},
    };
    // Unlike the first table this one has no subrelid column, and it must not turn up in the
    // balance package.
    constexpr platform::TQELTableLabelData kPlain = {"GD_TestPlain", "普通", 0x7E4F1, 0, 0, 0x7E4F1001, 0,
                                                     platform::tkCube, 4, 0};
    constexpr platform::TQELColumnLabelData kPlainColumns[] = {
        {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, platform::dtInteger, 0x1b, {}},
    };
    const platform::TQELTableDef tables[] = {{&kBalance, kBalanceColumns}, {&kPlain, kPlainColumns}};
    // The tables are registered before the screen opens and before PrepareBalanceData() looks for
    // them.
    platform::TTableCatalogueRegistrar registrar(tables, 1, f.session.Context().GetServiceID());
    auto& screen = Open();
    std::vector<std::string> seen;
    // This handler takes the place of the real packing. It notes what each package looked like
    // when handed over, and returning true reports success.
    platform::InstallDataPackageHandler(
        [&](platform::TK8UIContext&, platform::TQELDataPackage& p, const platform::TDpkStages& stages) {
            std::string tables;
            // The cast gives null for a package without tables, such as the audit parameters, so
            // its line ends in "tables " with nothing behind it.
            if (auto* t = dynamic_cast<assets_jobs::TTableDataPackage*>(&p))
                for (int i = 0; i < t->Tables.Count(); ++i) tables += t->Tables.GetTableData(i).TableLabel.TableName();
            seen.push_back(fmt::format("{} stage {} sets {} tables {}", p.ClassName(), p.GetStage(), *stages.begin(),
                                       tables));
            return true;
        });
    screen.PrepareBalanceData();
    screen.PrepareAuditParam();
    EXPECT_EQ(seen, (std::vector<std::string>{"TTableDataPackage stage 2 sets 2 tables GD_TestBalance",
                                              "TK8AuditParamPacking stage 2 sets 2 tables "}));
    ASSERT_EQ(screen.Root().Count(), 2);
    // The handler saw stage 2; after its success the package stands at stage 3.
    EXPECT_EQ(screen.Root().ItemPackage(0)->GetStage(), 3);
    // Twelve bytes are the four Chinese characters of the caption at three bytes each in UTF-8.
    EXPECT_EQ(screen.Root().GetCaption().substr(0, 12), "参数文件");

    // Returning false makes the preparation throw. The error joins the screen's own prefix with
    // the result message the handler set on the package.
    platform::InstallDataPackageHandler([](platform::TK8UIContext&, platform::TQELDataPackage& p,
                                           const platform::TDpkStages&) {
        p.SetResultMsg("余额表未结账");
        return false;
    });
    EXPECT_EQ(assets_jobs::testkit::ErrorOf([&] { screen.PrepareBalanceData(); }), "获取余额表数据失败：余额表未结账");
}

// This test has no fixture, so it creates and removes its folder itself. With two parts the
// function returns false and leaves no file; with three it writes one whose caption survives
// reading back.
TEST(DECEnvelope, OnlyAThreePartCodeTextWritesOne) {
    const fs::path dir = TestFolder();
    fs::create_directories(dir);
    platform::TK8RootDataPackage root;
    root.SetCaption("参数文件");
    const std::string file = (dir / "Send_Param_202603011200.xml").string();
    EXPECT_FALSE(WriteDECEnvelope(file, "ZC/110000", root, "参数文件"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(WriteDECEnvelope(file, "ZC/110000/PARAM", root, "参数文件"));
    platform::TK8RootDataPackage back;
    assets_jobs::DoFileProc(file, back);
    EXPECT_EQ(back.GetCaption(), "参数文件");
    fs::remove_all(dir);
}

// Entries end at a semicolon and their fields at a blank. Of the entry that contains "_Param_"
// only the data_url field is returned, and the name field is dropped.
TEST(DECDownloadList, OnlyTheEntriesOfTheKind) {
    const std::string list =
        "name=a data_url=http://dec/files/Send_Param_202603011200.xml;"
        "name=b data_url=http://dec/files/Send_Banlance_202603011200.xml";
    EXPECT_EQ(DECEntriesOfKind(list, "_Param_"),
              std::vector<std::string>{"data_url=http://dec/files/Send_Param_202603011200.xml"});
    // The two calls together cut the returned field down to the bare file name.
    EXPECT_EQ(assets_jobs::getRealFileName(assets_jobs::GetFileName(DECEntriesOfKind(list, "_Param_")[0])),
              "Send_Param_202603011200.xml");
    EXPECT_TRUE(DECEntriesOfKind("", "_Param_").empty());
}

}  // namespace

}  // namespace test_ExchangeCentre
