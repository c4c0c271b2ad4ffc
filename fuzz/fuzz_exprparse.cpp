// libFuzzer target for the expression parser: any text either evaluates to
// a value or raises the parser's error; nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/exprparse.h"

namespace {

using namespace platform::exprparse;

class TEcho : public TCustomSyntaxFunctionListener {
public:
    TEcho() {
        DeclareFunction("Cell", "", {{"AColName", "", TSyntaxParamKind::String},
                                     {"RowCount", "", TSyntaxParamKind::Integer}});
    }
    int CallFunction(const std::string&, const TSyntaxParams& params, TCommonData& result) override {
        if (params.size() < 2) return SYNTAX_TOOFEWPARAMS;
        if (params[1].FloatValue > 0) result.SetFloat(static_cast<double>(params[0].StrValue.size()));
        return SYNTAX_OK;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TEcho echo;
    static const TSyntaxParser parser({&echo});
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        TCommonData value;
        parser.Evaluate(text, value);
        if (!value.HasValue()) __builtin_trap();
    } catch (const ESyntaxError&) {
    }
    return 0;
}
