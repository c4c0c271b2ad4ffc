// libFuzzer target for bill formulas as the bill designer evaluates them:
// any stored text either gives a value or raises the platform's message
// exception; nothing else may escape, nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/billdesign/billformula.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace {

using platform::Variant;

// A head with a text, an amount, a whole number and an empty column, and
// two functions as the model's function sets declare them.
class TFuzzScope : public platform::IBillFormulaScope {
public:
    bool FindValue(const std::string& name, Variant& value) override {
        if (platform::SameText(name, "Code")) value = Variant(std::string("0102"));
        else if (platform::SameText(name, "Amount")) value = Variant(1234.5);
        else if (platform::SameText(name, "Year")) value = Variant(int64_t(2026));
        else if (platform::SameText(name, "Empty")) value = Variant();
        else return false;
        return true;
    }
    bool CallFunction(const std::string& name, const std::vector<Variant>& args, Variant& result) override {
        if (platform::SameText(name, "Sum")) {
            double sum = 0;
            for (const auto& a : args) sum += a.AsDouble();
            result = Variant(sum);
            return true;
        }
        if (platform::SameText(name, "Text")) {
            if (!args.empty() && args[0].AsString().size() < 64) result = Variant(args[0].AsString());
            return true;
        }
        return false;
    }
    std::vector<std::string> Declarations() override {
        return {"function Sum(A, B: Double; C: Integer): Double", "function Text(AName: string): string"};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TFuzzScope scope;
    static platform::TBillFormulaEvaluator evaluator;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        evaluator.Evaluate(text, scope);
    } catch (const platform::EQELException&) {
    }
    return 0;
}
