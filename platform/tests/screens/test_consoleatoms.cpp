// The console's notices to the data modules: after login, and a changed
// service instance that makes the client restart.
#include <gtest/gtest.h>

#include "platform/screens/clientsession.h"
#include "platform/screens/consoleatoms.h"
#include "platform/testing/fixture.h"

namespace test_consoleatoms {

using namespace platform;

namespace {

// A module joined to the object filter by hand receives the notices that NotifyAfterLogin and
// NotifyServiceChanged send out. DefineObjFilter ties each handler to the type of its atom; the
// handlers count logins or answer a service change that concerns the module's context. That answer
// makes NotifyServiceChanged return true and the client session ask for a restart. The last test
// covers a service setting that is not a GUID.
class TK8DMProbe : public TK8DMTemplate {
public:
    K8_NOT_REGISTERED(TK8DMProbe, "a test's module, joined by hand");
    int logins = 0;
    void DefineObjFilter(TQELObjFilterDefiner& definer) override {
        TK8DMTemplate::DefineObjFilter(definer);
        definer.Define(this, &TK8DMProbe::FilterDoAfterLogin);
        definer.Define(this, &TK8DMProbe::FilterCRWarning);
    }
    void FilterDoAfterLogin(TQELFilterEvent& e, TK8NotifyAfterLogin&) {
        if (e.Mode == 5) ++logins;
    }
    void FilterCRWarning(TQELFilterEvent& e, TK8SvcChangedNotifyFA& atom) {
        // Result is only ever set to true, so an answer already given is not taken back here.
        if (e.Mode == 5 && atom.ConcernsContext(GetK8Context())) e.Result = true;
    }
};
static_assert(TK8DMProbe::K8NotRegisteredWhy != nullptr);

TEST(ConsoleAtoms, AfterLoginAndAChangedServiceOfTheContextAskForARestart) {
    const TGUID mine = StringToGUID("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    platform::testing::TTestSession session(
        TAppSettings{{"ServiceGUID", GUIDToString(mine)}, {"ServiceNumber", "3"}});
    // Handed to no call below, yet its restart state follows the notice, so it has to exist before
    // the notice is sent.
    TClientSession client;
    TK8DMProbe module;
    module.RegisterObjFilter();
    EXPECT_EQ(module.GetFilterLevel(), 3);

    EXPECT_EQ(NotifyAfterLogin(), 1);
    EXPECT_EQ(module.logins, 1);

    // Another instance, or another number: nothing to do.
    EXPECT_FALSE(NotifyServiceChanged(StringToGUID("{00000000-0000-0000-0000-000000000001}"), 3));
    // The GUID matches but 4 is not the configured 3; both must agree.
    EXPECT_FALSE(NotifyServiceChanged(mine, 4));
    EXPECT_FALSE(client.RestartNeeded());
    EXPECT_TRUE(NotifyServiceChanged(mine, 3));
    EXPECT_TRUE(client.RestartNeeded());
    EXPECT_EQ(client.RestartNotice(), "服务已变更，客户端需要重新启动。");
    module.UnregisterObjFilter();
}

TEST(ConsoleAtoms, AMalformedServiceSettingIsNamed) {
    platform::testing::TTestSession session(TAppSettings{{"ServiceGUID", "abc"}});
    try {
        (void)ContextServiceGUID(session.Context());
        // FAIL() returns from the test without throwing, so the catch below cannot swallow it.
        FAIL();
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("ServiceGUID"), std::string::npos);
    }
}

}  // namespace

}  // namespace test_consoleatoms
