// The shell's commands for published functions: the object wrappers'
// methods and constants, calling a published method of an open frame, and
// evaluating an expression.
#pragma once

#include <string>
#include <vector>

namespace platform {
class TForm;
}

namespace k8shell {

// Every wrapped class with its methods and constants, one line each.
std::string ListObjectWrappers();
// Calls the method (name, then arguments as texts) on the first frame of
// the window that a wrapper serves; answers the result as text ("Null").
std::string CallPublishedMethod(platform::TForm& form, const std::vector<std::string>& args);
// The value of an arithmetic expression (the parser's own functions only).
std::string EvaluateExpression(const std::string& text);

}  // namespace k8shell
