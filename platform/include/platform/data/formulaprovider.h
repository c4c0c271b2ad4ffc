// The formula provider: audit formulas stored per category, evaluated with
// the expression parser for each parameter set the caller supplies.
//
// A formula (table Sys_AuditFormula, one row per formula) has a category
// (1 budget entry, 14 balance entry, ...), a name, a display text, a left
// text, a comparison ("=", "<>", ">", ">=", "<", "<=") and a right text, and
// the related tables (one per line). Both sides are expression texts of the
// parser; besides the parser's own Round(x, n) they may call
//     SqlValue("select sum(JE) from YSLR_MX where DWID = :YSBM and KMID = :YSKM")
//         the first column of the first row (0 without a row or for null),
//         run through the connection in its SQL dialect; every :NAME is bound
//         to the value of that parameter of the current set, never pasted;
//     Param("YSKM")  the parameter's value (a number when it reads as one).
// Values compare after rounding to two decimals (amounts).
//
// ExecuteFormulaEx(context, category, SetParamsEx, ShowExecuteResult, counter):
//   1. reads the category's formulas in use, in order;
//   2. calls SetParamsEx(tables, names, params): tables holds the related
//      tables of all those formulas (each once, in order), names the formula
//      names; the caller adds parameter sets to params;
//   3. evaluates each formula for each set, in set order within formula
//      order. A formula is evaluated for a set only when the set holds every
//      parameter the formula names (Param or :NAME); so a project formula
//      skips sets without "YSXM";
//   4. calls ShowExecuteResult once per evaluated instance with the key
//      values (the first value of each parameter of the set, in set order),
//      the three texts (left, comparison, right), the formula name, display
//      text, left and right values, the passed flag and the counter pointer.
// No formula, or no parameter set, evaluates nothing. A text that does not
// parse, a parameter missing from SqlValue's binding, or SQL the engine
// refuses raises EQELException naming the formula.
//
// The stored formulas are the provider unless the context offers another
// one under IID_FormulaProvider() (a test's scripted provider, see the test
// kit's testing/scriptedformulas.h):
//     context.Interfaces().Register<IFormulaProvider>(IID_FormulaProvider(), provider);
//
//     auto passed = true;
//     ExecuteFormulaEx(ctx, 1,
//         [&](const TStringList& tables, const TStringList&, TFormulaParamList& params) {
//             params.Add().Add("YSBM", {"12"});
//         },
//         [&](const TStringList&, const std::string&, const std::string&, const std::string&,
//             const std::string&, const std::string&, double, double, bool ok, int* counter) {
//             if (!ok) passed = false;
//             ++*counter;
//         },
//         &counter);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/guid.h"

namespace platform {

class TK8UIContext;

using TStringList = std::vector<std::string>;

// One named parameter with its values (the first is the key value).
struct TFormulaParam {
    std::string Name;
    TStringList Values;
};

// A parameter set: the parameters one formula instance is evaluated with.
class TFormulaParamSet {
public:
    TFormulaParamSet& Add(std::string name, TStringList values);
    const std::vector<TFormulaParam>& Params() const { return params_; }
    // nullptr when the set holds no parameter of that name (any case).
    const TFormulaParam* Find(const std::string& name) const;

private:
    std::vector<TFormulaParam> params_;
};

class TFormulaParamList {
public:
    TFormulaParamSet& Add() { return sets_.emplace_back(); }
    const std::vector<TFormulaParamSet>& Sets() const { return sets_; }
    std::size_t Count() const { return sets_.size(); }

private:
    std::vector<TFormulaParamSet> sets_;
};

// A stored formula.
struct TAuditFormula {
    int32_t ID = 0;
    int32_t Category = 0;
    int32_t OrderNo = 0;
    std::string Name;
    std::string DisplayText;
    std::string LeftText;
    std::string Compare = "=";
    std::string RightText;
    std::string Tables;  // related tables, one per line
    bool InUse = true;
};

using TSetParamsEx = std::function<void(const TStringList& tables, const TStringList& names, TFormulaParamList& params)>;
using TShowExecuteResult = std::function<void(const TStringList& keyValues, const std::string& leftText,
                                              const std::string& compare, const std::string& rightText,
                                              const std::string& formulaName, const std::string& displayText,
                                              double leftValue, double rightValue, bool passed, int* counter)>;

// The category's formulas in use, by OrderNo then ID.
std::vector<TAuditFormula> LoadAuditFormulas(TK8UIContext& context, int32_t category);
// Adds (ID 0) or replaces a formula; checks the texts parse and the
// comparison is known first; answers the ID.
int32_t SaveAuditFormula(TK8UIContext& context, const TAuditFormula& formula);

// A formula provider: evaluates a category's formulas with the parameter
// sets the caller adds in setParams and reports every instance through
// showResult, as described above; answers the number of instances.
class IFormulaProvider {
public:
    virtual ~IFormulaProvider() = default;
    virtual int ExecuteFormulaEx(TK8UIContext& context, int32_t category, const TSetParamsEx& setParams,
                                 const TShowExecuteResult& showResult, int* counter) = 0;
};
TGUID IID_FormulaProvider();

// The stored formulas of Sys_AuditFormula.
int ExecuteStoredFormulas(TK8UIContext& context, int32_t category, const TSetParamsEx& setParams,
                          const TShowExecuteResult& showResult, int* counter);

// The context's provider (the stored formulas when it offers none).
// Answers the number of instances evaluated.
int ExecuteFormulaEx(TK8UIContext& context, int32_t category, const TSetParamsEx& setParams,
                     const TShowExecuteResult& showResult, int* counter);

}  // namespace platform
