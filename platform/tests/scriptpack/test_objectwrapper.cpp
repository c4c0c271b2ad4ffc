/*
 * Checks how script calls reach C++ objects through registered wrappers, and how method
 * declarations are parsed. A wrapper names the class it serves, declares its methods as text in
 * DefineClass and carries them out in CallMethod. The host picks the wrapper by the object's class
 * or its nearest wrapped ancestor, matches names regardless of case, fills and converts the
 * arguments, then passes the name on in upper case. It follows later changes to the registrations.
 * Declarations are also fed straight to the parser, without any wrapper.
 */
#include "test_util.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scriptpack.h"

namespace test_objectwrapper {

using namespace platform;
using namespace platform::scriptpack;
using platform::testing::ErrorOf;

namespace {

// A bill model base, a disposal model on it and a descendant of that.
struct TModelBase : TQELBase {};
struct TDisposalModel : TModelBase {
    bool confirmed = false;
    // Returns true only when the state really changes: the first call assigns true and yields it,
    // a second one stops at !confirmed and yields false. UnConfirm mirrors this.
    bool Confirm() { return !confirmed && (confirmed = true); }
    bool UnConfirm() { return confirmed && !(confirmed = false); }
};
// Has no wrapper of its own, so calls on it succeed only through the wrapper of an ancestor.
struct TFZJModel : TDisposalModel {};
struct TOtherModel : TModelBase {};

class TDisposalWrapper : public TCustomObjectWrapper {
public:
    const std::type_info& GetObjClass() const override { return typeid(TDisposalModel); }
    void DefineClass(TScriptClass& cls) override {
        TCustomObjectWrapper::DefineClass(cls);
        cls.AddMethod("function Confirm:Boolean");
        cls.AddMethod("function UnConfirm: Boolean");
    }
    void CallMethod(const TScriptInstance& instance, const std::type_info&, const std::string& name,
                    const TScriptArgs&, Variant& result) override {
        // As gives null for an object that is not a disposal model; the call then answers Null
        // instead of touching the object.
        auto* model = instance.As<TDisposalModel>();
        if (!model) {
            result = Variant::Null();
            return;
        }
        // The comparison is exact and relies on the host having upper-cased the name, so "Confirm"
        // passed directly falls through to Null.
        if (name == "CONFIRM") result = model->Confirm();
        else if (name == "UNCONFIRM") result = model->UnConfirm();
        else result = Variant::Null();
    }
};

// Pipe-state wrapper of an approval model.
struct TInquiryModel : TModelBase {
    std::vector<std::pair<int, int>> states;
};
class TInquiryWrapper : public TCustomObjectWrapper {
public:
    const std::type_info& GetObjClass() const override { return typeid(TInquiryModel); }
    void DefineClass(TScriptClass& cls) override {
        TCustomObjectWrapper::DefineClass(cls);
        // Because of the default, a script may leave out ANodeID and CallMethod still finds a
        // second argument.
        cls.AddMethod("procedure SetPipeState(AState: Integer;ANodeID: Integer=0)");
        // Scripts find the constant by this spelling, apart from case, so changing it would break
        // the lookup.
        cls.AddConst("PipeSate_Cancel", -2);
        cls.AddConst("PipeSate_OK", 1);
    }
    void CallMethod(const TScriptInstance& instance, const std::type_info&, const std::string& name,
                    const TScriptArgs& args, Variant&) override {
        // Reads args[0] and args[1] without a size check, which holds because the host completes
        // the argument list first. The result is left untouched, and the caller sees Null.
        if (auto* m = instance.As<TInquiryModel>(); m && name == "SETPIPESTATE")
            m->states.emplace_back(args[0].AsInteger(), args[1].AsInteger());
    }
};

// A wrapper of the base: the nearer disposal wrapper wins for disposal models.
class TBaseWrapper : public TCustomObjectWrapper {
public:
    const std::type_info& GetObjClass() const override { return typeid(TModelBase); }
    void DefineClass(TScriptClass& cls) override { cls.AddMethod("function Confirm:Boolean"); }
    void CallMethod(const TScriptInstance&, const std::type_info&, const std::string&, const TScriptArgs&,
                    Variant& result) override {
        // The text shows which wrapper answered. It comes back as it is, although Confirm is
        // declared Boolean.
        result = std::string("base");
    }
};

}  // namespace

TEST(ObjectWrappers, ADescendantReachesItsAncestorsWrapper) {
    TScriptObjectWrappers wrappers;
    wrappers.RegisterObjectWrapper<TDisposalWrapper>();
    TScriptHost host(wrappers);
    TFZJModel fzj;
    EXPECT_EQ(host.Call(&fzj, "Confirm"), Variant(true));
    EXPECT_TRUE(fzj.confirmed);
    EXPECT_EQ(host.Call(&fzj, "unconfirm"), Variant(true));
    EXPECT_FALSE(fzj.confirmed);
    EXPECT_EQ(host.Call(&fzj, "UnConfirm"), Variant(false));  // already unconfirmed
    // Held as the base class, as a host holds its models.
    TQELBase* held = &fzj;
    // The pointer's static type does not matter; the wrapper is found by the class of the object
    // itself.
    EXPECT_EQ(host.Call(held, "Confirm"), Variant(true));

    TOtherModel other;
    // An object without a wrapper, or a null pointer, quietly answers Null. An unknown method on a
    // wrapped object is an error instead, and its message names the wrapper's class, not the
    // descendant's.
    EXPECT_TRUE(host.Call(&other, "Confirm").IsNull());
    EXPECT_TRUE(host.Call(static_cast<TModelBase*>(nullptr), "Confirm").IsNull());
    EXPECT_EQ(ErrorOf([&] { host.Call(&fzj, "Delete"); }), "类“TDisposalModel”没有方法“Delete”。");
}

TEST(ObjectWrappers, TheWrapperComparesUpperCaseNamesExactlyAndAnswersNullOtherwise) {
    TDisposalWrapper wrapper;
    TFZJModel fzj;
    TOtherModel other;
    Variant result;
    wrapper.CallMethod(&fzj, typeid(TDisposalModel), "CONFIRM", {}, result);
    EXPECT_EQ(result, Variant(true));
    // The preset 5 proves that the wrapper writes Null itself rather than leaving the result
    // alone.
    result = Variant(5);
    wrapper.CallMethod(&fzj, typeid(TDisposalModel), "Confirm", {}, result);
    EXPECT_TRUE(result.IsNull());
    result = Variant(5);
    wrapper.CallMethod(&other, typeid(TDisposalModel), "CONFIRM", {}, result);
    EXPECT_TRUE(result.IsNull());
}

TEST(ObjectWrappers, DefaultsAreFilledAndArgumentsConvertedToTheDeclaredTypes) {
    TScriptObjectWrappers wrappers;
    wrappers.RegisterObjectWrapper<TInquiryWrapper>();
    TScriptHost host(wrappers);
    TInquiryModel model;
    EXPECT_TRUE(host.Call(&model, "SetPipeState", {Variant(-1)}).IsNull());
    host.Call(&model, "setpipestate", {Variant("2"), Variant(7.0)});
    // The first call gave only -1, so the node became the default 0; the second had "2" and 7.0
    // converted to the integers 2 and 7.
    EXPECT_EQ(model.states, (std::vector<std::pair<int, int>>{{-1, 0}, {2, 7}}));
    EXPECT_EQ(host.Constant(&model, "PipeSate_Cancel"), Variant(-2));
    EXPECT_EQ(host.Constant(&model, "pipesate_ok"), Variant(1));
    EXPECT_FALSE(host.Constant(&model, "PipeSate_None").has_value());

    EXPECT_EQ(ErrorOf([&] { host.Call(&model, "SetPipeState"); }), "方法“SetPipeState”缺少参数“AState”。");
    EXPECT_EQ(ErrorOf([&] { host.Call(&model, "SetPipeState", {1, 2, 3}); }),
              "方法“SetPipeState”的参数过多：最多2个。");
    EXPECT_EQ(ErrorOf([&] { host.Call(&model, "SetPipeState", {Variant("abc")}); }),
              "方法“SetPipeState”的参数“AState”不是有效的Integer值：String 'abc'");
    // The three rejected calls failed before reaching the wrapper, so only the two good ones are
    // recorded.
    EXPECT_EQ(model.states.size(), 2u);
}

TEST(ObjectWrappers, RegisteringTwiceKeepsOneAndUnregisteringRemovesTheMethods) {
    TScriptObjectWrappers wrappers;
    wrappers.RegisterObjectWrapper<TDisposalWrapper>();
    wrappers.RegisterObjectWrapper<TDisposalWrapper>();
    EXPECT_EQ(wrappers.Count(), 1u);
    TScriptHost host(wrappers);
    TFZJModel fzj;
    ASSERT_TRUE(host.ClassOf(&fzj).has_value());
    // Two methods, not four: the second registration added nothing.
    EXPECT_EQ(host.ClassOf(&fzj)->Methods().size(), 2u);
    EXPECT_TRUE(wrappers.UnRegisterObjectWrapper<TDisposalWrapper>());
    EXPECT_FALSE(wrappers.UnRegisterObjectWrapper<TDisposalWrapper>());
    // The host was built before the wrapper was removed, yet it no longer finds a class, so it
    // keeps no stale copy.
    EXPECT_FALSE(host.ClassOf(&fzj).has_value());
    EXPECT_TRUE(host.Call(&fzj, "Confirm").IsNull());
    EXPECT_FALSE(fzj.confirmed);
}

TEST(ObjectWrappers, TheNearestClassWrapperServesAnInstance) {
    TScriptObjectWrappers wrappers;
    wrappers.RegisterObjectWrapper<TDisposalWrapper>();
    // The base wrapper is registered last and still loses for fzj, so nearness in the class chain
    // decides, not the order of registration.
    wrappers.RegisterObjectWrapper<TBaseWrapper>();
    TScriptHost host(wrappers);
    TFZJModel fzj;
    TOtherModel other;
    EXPECT_EQ(host.Call(&fzj, "Confirm"), Variant(true));
    EXPECT_EQ(host.Call(&other, "Confirm"), Variant("base"));
}

struct DeclCase {
    const char* text;
    const char* name;
    bool function;
    const char* result;
    // An empty list means no parameters. Modifiers such as const and var are not part of the text,
    // and "A, B: string" counts as two entries, each with the type.
    std::vector<std::string> params;  // name:type[=default]
};

TEST(ScriptDeclarations, ReadMethodsParametersAndDefaults) {
    const DeclCase cases[] = {
        {"function Confirm:Boolean", "Confirm", true, "Boolean", {}},
        {"function BillCancel: Boolean;", "BillCancel", true, "Boolean", {}},
        {"procedure SetPipeState(AState: Integer;ANodeID: Integer=0)", "SetPipeState", false, "",
         {"AState:Integer", "ANodeID:Integer=0"}},
        {"function Find(const A, B: string; var C: Double = 1.5): Integer", "Find", true, "Integer",
         {"A:string", "B:string", "C:Double=1.5"}},
        {"procedure Refresh()", "Refresh", false, "", {}},
    };
    for (const auto& c : cases) {
        const TScriptMethod m = ParseScriptDeclaration(c.text);
        EXPECT_EQ(m.Name, c.name) << c.text;
        EXPECT_EQ(m.IsFunction, c.function) << c.text;
        EXPECT_EQ(m.ResultType, c.result) << c.text;
        std::vector<std::string> params;
        // Rebuilds each parameter in the table's form, for example "ANodeID:Integer=0"; the "="
        // appears only when a default was declared.
        for (const auto& p : m.Params) params.push_back(p.Name + ":" + p.Type + (p.HasDefault ? "=" + p.Default : ""));
        EXPECT_EQ(params, c.params) << c.text;
    }
    // Among the rejected forms are a function without a result type, a procedure with one, a
    // parameter without a type, a required parameter after a defaulted one, and an unclosed
    // bracket.
    for (const char* bad : {"", "Confirm", "function Confirm", "procedure X: Integer", "function F(A): Integer",
                            "procedure P(A: Integer = 1; B: Integer)", "method M", "procedure P(A: Integer"})
        EXPECT_NE(ErrorOf([&] { ParseScriptDeclaration(bad); }).find("无法识别"), std::string::npos) << bad;
}

}  // namespace test_objectwrapper
