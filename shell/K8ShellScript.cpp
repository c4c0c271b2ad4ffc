// The shell's commands for published functions.
#include "K8ShellScript.h"

#include <sstream>

#include "platform/core/errors.h"
#include "platform/exprparse.h"
#include "platform/platscreens.h"
#include "platform/scriptpack.h"

namespace k8shell {

using platform::EQELException;
namespace sp = platform::scriptpack;

// Prints what the wrapper registry holds at the moment of the call, so classes registered by a
// package appear once it is loaded.
std::string ListObjectWrappers() {
    std::ostringstream out;
    auto& wrappers = sp::ObjectWrappers();
    if (wrappers.Count() == 0) return "没有发布的对象。\n";
    for (const auto& name : wrappers.ClassNames()) out << name << "\n";
    return out.str();
}

// The first frame with a wrapper class decides the outcome: the loop returns from there, and later
// frames are not tried even if the call fails.
std::string CallPublishedMethod(platform::TForm& form, const std::vector<std::string>& args) {
    if (args.empty()) throw EQELException("用法：call <方法> [参数...]");
    const sp::TScriptHost host;
    for (auto* frame : form.Frames()) {
        const sp::TScriptInstance instance(frame);
        const auto cls = host.ClassOf(instance);
        if (!cls) continue;
        std::ostringstream out;
        // A constant is looked for only when the name stands alone; with arguments the name goes
        // straight to the method call.
        if (const auto constant = cls->FindConst(args[0]); constant && args.size() == 1) {
            out << args[0] << " = " << constant->AsString() << "\n";
            return out.str();
        }
        sp::TScriptArgs values(args.begin() + 1, args.end());
        const platform::Variant result = host.Call(instance, args[0], std::move(values));
        out << (result.IsNull() ? std::string("Null") : result.Describe()) << "\n";
        return out.str();
    }
    throw EQELException("当前窗口中没有发布方法的对象。");
}

std::string EvaluateExpression(const std::string& text) {
    const platform::exprparse::TSyntaxParser parser;
    platform::exprparse::TCommonData value;
    parser.Evaluate(text, value);
    // A string result is taken from StrValue as it is, and the other kinds are converted to text.
    return (value.Kind == platform::exprparse::cdkString ? value.StrValue : value.AsString()) + "\n";
}

}  // namespace k8shell
