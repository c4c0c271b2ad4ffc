// Rows an object carries beside its own fields and items (a project with
// its bank-roll row), by name: how fixture services fill them from a
// fixture ("nested") and how their request logs show them.
//
//     class TProject : public platform::TK8CacheItem, public platform::INestedRows {
//         std::vector<std::pair<std::string, platform::TQELBase*>> NestedRows() override {
//             return {{"BankRoll", bankRoll_.get()}};
//         }
//     };
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

class TQELBase;

class INestedRows {
public:
    // The rows by name, in a fixed order.
    virtual std::vector<std::pair<std::string, TQELBase*>> NestedRows() = 0;

protected:
    ~INestedRows() = default;
};

}  // namespace platform
