// Formulas of bill formats and the function sets they call.
//
// Formulas are stored per format in the table bill_formula (format, table,
// trigger set, type, target column or check message, expression).
// ExecuteFormular runs those whose trigger set meets the call's set:
// value formulas (type 0) write their result into the target column of the
// current row of their table; check formulas (type >= 1) whose result is
// false log their message to the model's sink and make the call answer
// false.
//
// Expressions are evaluated through IBillFormulaEvaluator. The default
// evaluator (TBillFormulaEvaluator) is the platform's expression parser
// (exprparse/syntaxparser.h, its grammar, limits and errors): numbers,
// quoted texts, comparisons, and/or/not, parentheses, the column names of
// the head and details ("单据.Field.X", or "X" alone; an empty column reads
// as "" or 0 by its type) and calls of the functions of the model's
// function sets, declared by their declarations' parameter types (string,
// the whole-number and floating types; any other type passes the argument
// as it evaluated). A comparison gives 1 or 0. Another evaluator takes its
// place through SetBillFormulaEvaluator.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/variant.h"

namespace platform {

class TBizModel;

// A function set: declarations ("function CZDZ_GetHeJiValue(ASJLX:String): Double")
// with handlers (sender model, args, var result).
class TFunctions {
public:
    using Handler = std::function<void(TBizModel& sender, const std::vector<Variant>& args, Variant& result)>;
    virtual ~TFunctions() = default;
    // Adds the set's declarations (called once, on registration).
    virtual void InitFunctions() {}
    bool FunctionType() const { return true; }
    void AddFunction(const std::string& declaration, Handler handler);
    // Declared name of a function ("CZDZ_GetHeJiValue"); raises EQELException on a bad declaration.
    static std::string DeclaredName(const std::string& declaration);
    const Handler* Find(const std::string& name) const;  // ASCII case-insensitive
    std::vector<std::string> Declarations() const;

private:
    struct Entry {
        std::string Name, Declaration;
        Handler Fn;
    };
    std::vector<Entry> entries_;
    bool initialized_ = false;
    friend class TBizEventTracer;
};


// Catalogue entry of formula functions (RegBillDsgnFormular).
struct TBillDsgnFormularRegData {
    int Kind = 0;
    std::string Category, Caption, Name, Description, Template;
};
void RegBillDsgnFormular(const TBillDsgnFormularRegData& data);
std::vector<TBillDsgnFormularRegData> BillDsgnFormulars();

// What an evaluator reaches: head values and the functions.
class IBillFormulaScope {
public:
    virtual ~IBillFormulaScope() = default;
    virtual bool FindValue(const std::string& name, Variant& value) = 0;
    virtual bool CallFunction(const std::string& name, const std::vector<Variant>& args, Variant& result) = 0;
    // The declarations of the functions CallFunction answers
    // ("function CZDZ_GetHeJiValue(ASJLX:String): Double").
    virtual std::vector<std::string> Declarations() { return {}; }
};

// The least interface the designer needs of an expression evaluator.
class IBillFormulaEvaluator {
public:
    virtual ~IBillFormulaEvaluator() = default;
    // Raises EQELException with a clear text on a malformed expression.
    virtual Variant Evaluate(const std::string& expression, IBillFormulaScope& scope) = 0;
};
// The evaluator in use (the built-in one until another is set; nullptr restores it).
IBillFormulaEvaluator& BillFormulaEvaluator();
void SetBillFormulaEvaluator(IBillFormulaEvaluator* evaluator);

class TBillFormulaEvaluator : public IBillFormulaEvaluator {
public:
    Variant Evaluate(const std::string& expression, IBillFormulaScope& scope) override;
};

// A stored formula.
struct TBillFormula {
    int32_t RwID = 0;
    int32_t FormatID = 0;
    uint32_t TableID = 0;
    uint32_t Triggers = 0;   // bit set of the calls it runs in
    int32_t Type = 0;        // 0 value, >=1 check
    std::string Target;      // value: target column; check: the message
    std::string Expression;
};
void SaveBillFormula(TBillFormula& formula);
std::vector<TBillFormula> BillFormulasOfFormat(int32_t formatID);

// Runs the model's formulas of table (0: every table) whose triggers meet
// set and whose type matches (type 0 value formulas, else check formulas).
bool ExecuteFormular(TBizModel& model, uint32_t table, uint32_t set, int type);

}  // namespace platform
