// The expression parser: evaluates arithmetic and logic texts with user
// functions and named values.
//
// Grammar (a small hand-written recursive-descent parser):
//     expression  := conjunction { "or" conjunction }
//     conjunction := negation { "and" negation }
//     negation    := "not" negation | comparison
//     comparison  := sum [ ("=" | "<>" | "<" | "<=" | ">" | ">=") sum ]
//     sum         := term { ("+" | "-") term }
//     term        := unary { ("*" | "/") unary }
//     unary       := ("-" | "+") unary | primary
//     primary     := number | string | "true" | "false"
//                  | name "(" [expression {"," expression}] ")" | name
//                  | "(" expression ")"
// Numbers are decimal ("12", "0.5", ".5", "1e3"); strings are quoted with
// double or single quotes ("基本工资", '基本工资'; a doubled quote stands
// for one quote). Arithmetic is in double; text takes part only as a
// function argument, in a comparison, or joined to another text with "+".
// Keywords (and, or, not, true, false) ignore case.
//
// Comparisons, and, or, not, true and false give a whole number, 1 or 0
// (kind cdkInteger). Two texts compare byte by byte; otherwise both sides
// compare as numbers (a text that reads as a number counts as one) and are
// equal when they differ by less than 1e-9. and/or read a number as true
// when it is not zero and a text when it is neither empty nor "0"; they
// stop at the first operand that decides.
//
// A name without parentheses is a value a listener answers (FindValue: the
// columns of a bill, say); names may be dotted ("单据.Field.Code"), and the
// listener reads the whole name.
// Functions come from function listeners attached to the parser. A listener
// declares its functions (name, caption, typed parameters) and answers
// CallFunction. A name in a text is looked up among the declarations
// without regard to case (the listeners in the order they were attached,
// then the parser's own Round(x, n)), and the listener is called with the
// declared spelling. Arguments are converted to the declared kinds before
// the call; a call with more arguments than declared is an error, fewer are
// passed as given (the listener answers 202 when it needs more).
//
// The result of a call starts as the parser prepares it: kind 0, no value.
// The listener fills it (kind 2 with a floating value, kind 1 with a text)
// or leaves it. Using a result without value is an error.
//
// Errors raise ESyntaxError (an EQELException) with the 1-based character
// position in the text: unknown name, unbalanced parentheses, unexpected
// characters, a malformed number ("1.2.3"), division by zero, a listener
// answering anything but 0, a result without value, a text in arithmetic,
// a number out of range. A text nests at most 200 deep (parentheses, signs,
// "not" and calls) and holds at most 4000 operands and operators, so no
// text can exhaust the stack.
//
// Rounding: RoundValue(x, decimals) rounds half away from zero as the value
// reads in its shortest decimal text (2.675 -> 2.68), the platform's
// SimpleRoundTo; listeners round with it, and Round(x, n) in a text too.
//
//     class TMyListener : public TCustomSyntaxFunctionListener {
//     public:
//         TMyListener() {
//             DeclareFunction("Rate", "税率", {{"AName", "名称", TSyntaxParamKind::String}});
//         }
//         int CallFunction(const std::string& name, const TSyntaxParams& params,
//                          TCommonData& result) override {
//             if (name != "Rate") return SYNTAX_OK;
//             if (params.size() < 1) return SYNTAX_TOOFEWPARAMS;
//             result.SetFloat(0.03);
//             return SYNTAX_OK;
//         }
//     };
//     TMyListener rates;
//     TSyntaxParser parser({&rates});
//     TCommonData value;
//     parser.Evaluate("1000 * rate(\"增值税\")", value);   // value.FloatValue == 30
//
// A text evaluated many times is compiled once:
//     TSyntaxExpression e = parser.Compile(text);
//     parser.Evaluate(e, value);
// Compiled expressions refer to the parser's listeners: keep them alive as
// long as the parser. Evaluation is reentrant; the listeners decide whether
// they may be called from several threads.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/errors.h"

namespace platform::exprparse {

// Kind codes of TCommonData.
enum : int32_t {
    cdkNone = 0,     // no value (the prepared result)
    cdkString = 1,   // StrValue
    cdkFloat = 2,    // FloatValue
    cdkInteger = 3,  // FloatValue holds a whole number
};

// The parser's value record: kind code, flag byte, text and floating value.
struct TCommonData {
    int32_t Kind = cdkNone;
    uint8_t Flag = 0;
    std::string StrValue;
    double FloatValue = 0;

    void Clear() { *this = TCommonData(); }
    void SetFloat(double v) { Kind = cdkFloat; Flag = 0; FloatValue = v; StrValue.clear(); }
    void SetString(std::string v) { Kind = cdkString; Flag = 0; StrValue = std::move(v); FloatValue = 0; }
    bool HasValue() const { return Kind != cdkNone; }
    // Conversions for listeners: a text reads as a number when it is one
    // (else EConvertError); a number gives its shortest text.
    std::string AsString() const;
    double AsFloat() const;
    int32_t AsInteger() const;  // rounded half away from zero; EConvertError out of range
};

using TSyntaxParams = std::vector<TCommonData>;

// Answers of CallFunction.
enum : int {
    SYNTAX_OK = 0,              // handled, or not the listener's function
    SYNTAX_TOOFEWPARAMS = 202,  // fewer parameters than the function needs
};

// Any: the argument is passed as it evaluated (a text or a number).
enum class TSyntaxParamKind : uint8_t { String, Integer, Float, Any };

struct TSyntaxFunctionParam {
    std::string Name;
    std::string Caption;
    TSyntaxParamKind Kind = TSyntaxParamKind::Float;
};

struct TSyntaxFunctionDecl {
    std::string Name;
    std::string Caption;
    std::vector<TSyntaxFunctionParam> Params;
};

// The base of function listeners.
class TCustomSyntaxFunctionListener {
public:
    virtual ~TCustomSyntaxFunctionListener() = default;

    // Evaluates name (the declared spelling) with the converted parameters.
    // Answers SYNTAX_OK (0), SYNTAX_TOOFEWPARAMS or another error code.
    virtual int CallFunction(const std::string& name, const TSyntaxParams& params, TCommonData& result) = 0;

    const std::vector<TSyntaxFunctionDecl>& Functions() const { return functions_; }

    // Named values (names read without parentheses). AnswersValues tells
    // whether the listener has any; FindValue whether it knows name and,
    // when value is given, fills it with the current value (leaving it
    // without kind is an error of the text). Called once when compiling
    // (value nullptr) and at every evaluation.
    virtual bool AnswersValues() const { return false; }
    virtual bool FindValue(const std::string& name, TCommonData* value) {
        (void)name;
        (void)value;
        return false;
    }

protected:
    // A name declared twice keeps the later declaration.
    void DeclareFunction(std::string name, std::string caption, std::vector<TSyntaxFunctionParam> params);

private:
    std::vector<TSyntaxFunctionDecl> functions_;
};

// A parser error: the message names the position; Position() is 1-based
// (in characters), 0 for errors of the whole text.
class ESyntaxError : public EQELException {
public:
    ESyntaxError(const std::string& message, std::size_t position)
        : EQELException(message), position_(position) {}
    std::size_t Position() const { return position_; }

private:
    std::size_t position_;
};

class TSyntaxParser;

// A compiled text; evaluated by the parser that compiled it.
class TSyntaxExpression {
public:
    TSyntaxExpression();
    ~TSyntaxExpression();
    TSyntaxExpression(TSyntaxExpression&&) noexcept;
    TSyntaxExpression& operator=(TSyntaxExpression&&) noexcept;
    const std::string& Text() const;

private:
    friend class TSyntaxParser;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class TSyntaxParser {
public:
    // The listeners are not owned; they must outlive the parser.
    TSyntaxParser() = default;
    explicit TSyntaxParser(std::initializer_list<TCustomSyntaxFunctionListener*> listeners);
    explicit TSyntaxParser(std::vector<TCustomSyntaxFunctionListener*> listeners);

    void AddListener(TCustomSyntaxFunctionListener* listener);
    const std::vector<TCustomSyntaxFunctionListener*>& Listeners() const { return listeners_; }

    TSyntaxExpression Compile(std::string_view text) const;
    // result receives a value of kind 1 or 2; raises ESyntaxError.
    void Evaluate(const TSyntaxExpression& expression, TCommonData& result) const;
    void Evaluate(std::string_view text, TCommonData& result) const;
    // The floating value of text; raises when it is no number.
    double EvaluateFloat(std::string_view text) const;

    // The parser's rounding: half away from zero on the shortest decimal text.
    static double RoundValue(double value, int decimals);

private:
    std::vector<TCustomSyntaxFunctionListener*> listeners_;
};

}  // namespace platform::exprparse
