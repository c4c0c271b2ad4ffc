/*
 * Splits the parameter texts of change bills into groups and values, and keeps the process-wide
 * list of registered function names. Setting a text parses it at once: the collection cuts it into
 * parenthesised groups and gives each one to a new item, which cuts its own group at the commas.
 * The name list is a function-local static that the three exported functions reach under its
 * mutex.
 */
#include "K8_Util_Confirm.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/core/text.h"

namespace assets_jobs {

// ---- parameter texts -------------------------------------------------------------------------

void TCHGBillParam::SetParamStr(std::string_view Text) {
    paramStr_ = Text;
    ParseParam();
}

// Quotes are copied into the value along with the text they protect, so "c,'d,e'" gives "c" and
// "'d,e'". An empty place counts: "a,,b" puts b in ParamValue3. Values past the seventh are
// counted but dropped, and a comma at the end adds none.
void TCHGBillParam::ParseParam() {
    std::string* const values[] = {&ParamValue1, &ParamValue2, &ParamValue3, &ParamValue4,
                                   &ParamValue5, &ParamValue6, &ParamValue7};
    for (std::string* v : values) v->clear();
    size_t count = 0;
    auto store = [&](const std::string& value) {
        if (count < std::size(values)) *values[count] = platform::Trim(value);
        ++count;
    };
    std::string value;
    bool quoted = false;
    for (char c : paramStr_) {
        if (c == '\'') quoted = !quoted;
        if (c == ',' && !quoted) {
            store(value);
            value.clear();
        } else {
            value += c;
        }
    }
    if (!value.empty()) store(value);
}

void TCHGBillParams::SetParamsStr(std::string_view Text) {
    paramsStr_ = Text;
    ParseParams();
}

void TCHGBillParams::ParseParams() {
    Clear();
    int depth = 0;
    bool inGroup = false;
    std::string group;
    std::string outer;
    // Inside a group the commas are kept for the item to split; outside they are skipped, so
    // "(a)1,2" leaves "12" and a count of 12.
    for (char c : paramsStr_) {
        if (c == '(') {
            inGroup = true;
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) {
                Add<TCHGBillParam>().SetParamStr(group);
                group.clear();
                inGroup = false;
            }
        } else if (c != ',' && !inGroup) {
            outer += c;
        }
        // A nested "(" is dropped while its ")" stays in the group.
        if (inGroup && c != '(') group += c;
    }
    paramsCount_ = platform::StrToIntDef(platform::Trim(outer), 0);
}

// ---- the function list -------------------------------------------------------------------------

namespace {

struct TFuncListRegistry {
    std::mutex Lock;
    std::unique_ptr<std::vector<std::string>> List;  // absent until the first registration
};

TFuncListRegistry& FuncRegistry() {
    static TFuncListRegistry registry;
    return registry;
}

std::vector<std::string>::iterator FindName(std::vector<std::string>& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(), [&](const std::string& n) { return platform::SameText(n, name); });
}

}  // namespace

void REGFunction(const std::string& Name) {
    TFuncListRegistry& r = FuncRegistry();
    std::lock_guard lock(r.Lock);
    if (!r.List) r.List = std::make_unique<std::vector<std::string>>();
    if (FindName(*r.List, Name) == r.List->end()) r.List->push_back(Name);
}

void UnREGFunction(const std::string& Name) {
    TFuncListRegistry& r = FuncRegistry();
    std::lock_guard lock(r.Lock);
    if (!r.List) return;
    if (auto it = FindName(*r.List, Name); it != r.List->end()) r.List->erase(it);
    if (r.List->empty()) r.List.reset();
}

std::optional<std::vector<std::string>> K8ASSETFuncList() {
    TFuncListRegistry& r = FuncRegistry();
    std::lock_guard lock(r.Lock);
    if (!r.List) return std::nullopt;
    // Returns a copy, so the caller can go on reading after the lock is released.
    return *r.List;
}

}  // namespace assets_jobs
