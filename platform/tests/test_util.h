// Small helpers shared by the platform's tests.
#pragma once

#include <string>

#include "platform/core/errors.h"

namespace platform::testing {

// The message of the EQELException (or derived) that f raises;
// "(no error)" when it raises nothing.
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const EQELException& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace platform::testing
