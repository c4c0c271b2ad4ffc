// Published functions from the shell: listing wrappers, calling a frame's
// published method, reading its constants, evaluating expressions.
#include <gtest/gtest.h>

#include <sstream>

#include "K8Shell.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/scriptpack.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"

namespace test_shell_script {

using namespace k8shell;
using namespace platform;

namespace {

class TPipeFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TPipeFrame, 0x7E610001);
    // Keeps the arguments of each call in order; its size is also what the published method
    // returns.
    std::vector<std::pair<int, int>> states;
};
K8_REGISTER_FRAMES(TPipeFrame);

class TPipeFrameWrapper : public scriptpack::TCustomObjectWrapper {
public:
    const std::type_info& GetObjClass() const override { return typeid(TPipeFrame); }
    void DefineClass(scriptpack::TScriptClass& cls) override {
        TCustomObjectWrapper::DefineClass(cls);
        // The default for ANodeID matters to CallMethod, which reads args[1] without checking the
        // count: "call SetPipeState -1" passes one value and still has to arrive with two.
        cls.AddMethod("function SetPipeState(AState: Integer;ANodeID: Integer=0): Integer");
        cls.AddConst("PipeSate_Cancel", -1);
    }
    void CallMethod(const scriptpack::TScriptInstance& instance, const std::type_info&, const std::string& name,
                    const scriptpack::TScriptArgs& args, Variant& result) override {
        auto* frame = instance.As<TPipeFrame>();
        // The name is compared in upper case, so both SetPipeState and setpipestate from the tests
        // land here. Any other name, or an instance of another class, leaves the result untouched.
        if (!frame || name != "SETPIPESTATE") return;
        frame->states.emplace_back(args[0].AsInteger(), args[1].AsInteger());
        result = int32_t(frame->states.size());
    }
};

class ShellPublished : public ::testing::Test {
protected:
    std::ostringstream out;
    // Declared after out because it is built on that stream and must be destroyed before it.
    TK8Shell shell{out};
    void SetUp() override {
        shell.OpenDatabase(":memory:");
        shell.Login("2026-03-31", "");
        scriptpack::ObjectWrappers().RegisterObjectWrapper<TPipeFrameWrapper>();
    }
    void TearDown() override {
        // The wrapper registry is shared beyond this fixture, so what SetUp registered is taken
        // out again for the next test.
        scriptpack::ObjectWrappers().UnRegisterObjectWrapper<TPipeFrameWrapper>();
        GetFrameMgr().CloseAll();
        SetCurrentUIContext(nullptr);
    }
    std::string Run(const std::string& line) {
        // Emptying the stream first lets the tests compare the output of one command exactly. A
        // failing command throws out of Execute, and so out of Run.
        out.str("");
        shell.Execute(line);
        return out.str();
    }
};

}  // namespace

TEST_F(ShellPublished, CallsTheMethodsAFramePublishes) {
    EXPECT_NE(Run("wrappers").find("TPipeFrame"), std::string::npos);
    Run("open 0x7E610001");
    EXPECT_EQ(Run("call SetPipeState -1"), "Integer 1\n");
    EXPECT_EQ(Run("call setpipestate 2 7"), "Integer 2\n");
    EXPECT_EQ(Run("call PipeSate_Cancel"), "PipeSate_Cancel = -1\n");
    EXPECT_THROW(Run("call Confirm"), EQELException);
    EXPECT_THROW(Run("call SetPipeState abc"), EQELException);
}

TEST_F(ShellPublished, EvaluatesExpressions) {
    EXPECT_EQ(Run("eval (1+2)*3"), "9\n");
    // Decimal rounding gives 2.68, and 2.68 - 0.68 is 2. A binary double holds 2.675 slightly too
    // low and would round to 2.67, giving 1.99.
    EXPECT_EQ(Run("eval Round(2.675, 2) - 0.68"), "2\n");
    EXPECT_THROW(Run("eval 1/0"), EQELException);
    EXPECT_THROW(Run("call X"), EQELException);  // no window open
}

}  // namespace test_shell_script
