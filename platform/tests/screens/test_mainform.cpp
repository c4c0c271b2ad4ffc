// The console's main form: its desks, switching by name, and the switch a
// module asks of whatever main form the console shows.
#include <gtest/gtest.h>

#include "platform/screens/mainform.h"

namespace test_mainform {

using namespace platform;

namespace {

struct TMainFormScope {
    explicit TMainFormScope(TForm* form) { SetConsoleMainForm(form); }
    ~TMainFormScope() { SetConsoleMainForm(nullptr); }
};

TEST(ConsoleMainForm, DesksOfTheConsoleAndOfTheModules) {
    const TConsoleDeskRegistrar assets("资产首页");
    TFrmK8Main main;
    EXPECT_EQ(main.Desks(), (std::vector<std::string>{"首页", "首页(行政)", "首页(事业)", "资产首页"}));
    EXPECT_EQ(main.CurrentDesk(), "首页");
    std::vector<std::string> shown;
    main.OnDeskChanged = [&](TFrmK8Main&, const std::string& desk) { shown.push_back(desk); };
    EXPECT_TRUE(main.ShowDesk("首页(事业)"));
    EXPECT_TRUE(main.ShowDesk("首页(事业)"));  // already shown: no second notice
    EXPECT_FALSE(main.ShowDesk("首页(企业)"));
    EXPECT_EQ(main.CurrentDesk(), "首页(事业)");
    EXPECT_EQ(shown, (std::vector<std::string>{"首页(事业)"}));
    TFrmK8Main later;  // made after the registrar: still has the module's desk
    EXPECT_TRUE(later.HasDesk("资产首页"));
}

TEST(ConsoleMainForm, AModuleSwitchesOnlyTheConsolesMainForm) {
    EXPECT_FALSE(ShowConsoleDesk("首页(行政)"));  // no main form
    TForm other(nullptr, "FrmOther", "其它主窗口");
    {
        TMainFormScope scope(&other);
        EXPECT_FALSE(ShowConsoleDesk("首页(行政)"));  // another main form: nothing
    }
    TFrmK8Main main;
    TMainFormScope scope(&main);
    EXPECT_TRUE(ShowConsoleDesk("首页(行政)"));
    EXPECT_EQ(main.CurrentDesk(), "首页(行政)");
    EXPECT_FALSE(ShowConsoleDesk("没有的桌面"));
    EXPECT_EQ(main.CurrentDesk(), "首页(行政)");
}

}  // namespace

}  // namespace test_mainform
