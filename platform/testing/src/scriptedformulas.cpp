/*
 * Stands in for the formula provider and reports results that a test has scripted, without
 * evaluating a formula. After Install, the test adds instances with Fail and Pass;
 * ExecuteFormulaEx then collects the caller's parameters and shows the instances in the order they
 * were added. The last category and parameters and the number of runs stay readable for the test.
 */
#include "platform/testing/scriptedformulas.h"

#include "platform/data/uicontext.h"

namespace platform {

// The registered object is also the returned one, so instances can be added after installation.
std::shared_ptr<TScriptedFormulaProvider> TScriptedFormulaProvider::Install(TK8UIContext& context) {
    auto provider = std::make_shared<TScriptedFormulaProvider>();
    context.Interfaces().Register<IFormulaProvider>(IID_FormulaProvider(), provider);
    return provider;
}

void TScriptedFormulaProvider::Uninstall(TK8UIContext& context) {
    context.Interfaces().Unregister(IID_FormulaProvider());
}

// The returned reference lets the test set what is not passed here, such as Compare or LeftText.
TScriptedFormulaInstance& TScriptedFormulaProvider::Fail(std::string name, std::string displayText, double left,
                                                         double right, TStringList keyValues) {
    auto& i = Instances.emplace_back();
    i.FormulaName = std::move(name);
    i.DisplayText = std::move(displayText);
    i.LeftValue = left;
    i.RightValue = right;
    i.KeyValues = std::move(keyValues);
    i.Passed = false;
    return i;
}

TScriptedFormulaInstance& TScriptedFormulaProvider::Pass(std::string name, TStringList keyValues) {
    auto& i = Instances.emplace_back();
    i.FormulaName = std::move(name);
    i.DisplayText = i.FormulaName;
    i.KeyValues = std::move(keyValues);
    i.Passed = true;
    return i;
}

int TScriptedFormulaProvider::ExecuteFormulaEx(TK8UIContext&, int32_t category, const TSetParamsEx& setParams,
                                               const TShowExecuteResult& showResult, int* counter) {
    ++Runs;
    LastCategory = category;
    LastParams = TFormulaParamList();
    if (setParams) setParams(Tables, Names, LastParams);
    // Without a parameter set nothing is shown, though the run has already been counted.
    if (LastParams.Count() == 0) return 0;
    TStringList firstKeys;
    // A parameter without values adds an empty key, so the positions still match the parameters:
    // {A, B} and {} give "A" and "".
    for (const auto& p : LastParams.Sets().front().Params())
        firstKeys.push_back(p.Values.empty() ? std::string() : p.Values.front());
    int evaluated = 0;
    for (const auto& i : Instances) {
        ++evaluated;
        if (showResult)
            showResult(i.KeyValues.empty() ? firstKeys : i.KeyValues, i.LeftText, i.Compare, i.RightText,
                       i.FormulaName, i.DisplayText, i.LeftValue, i.RightValue, i.Passed, counter);
    }
    return evaluated;
}

}  // namespace platform
