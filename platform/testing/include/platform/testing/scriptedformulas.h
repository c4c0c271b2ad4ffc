// The scripted formula provider: replays a list of formula instances to a
// caller of ExecuteFormulaEx, as the stored formulas would report them.
//
//     auto formulas = platform::TScriptedFormulaProvider::Install(session.Context());
//     formulas->Tables = {"YSLR01_SR", "YSLR02_ZC"};
//     formulas->Fail("收支平衡", "收入合计等于支出合计", 100, 90);   // key values from the set
//     formulas->Pass("收支平衡");
//     ... the code under test calls ExecuteFormulaEx ...
//     EXPECT_EQ(formulas->Runs, 1);
//
// A run hands Tables and Names to the caller's SetParamsEx. When the caller
// added no parameter set nothing is replayed (as with the stored formulas);
// otherwise every instance is reported in order, once, through
// ShowExecuteResult. An instance without key values of its own reports the
// key values of the first parameter set (the first value of each
// parameter, in set order).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/formulaprovider.h"

namespace platform {

struct TScriptedFormulaInstance {
    std::string FormulaName;
    std::string DisplayText;
    std::string LeftText;
    std::string Compare = "=";
    std::string RightText;
    TStringList KeyValues;  // empty: the first parameter set's
    double LeftValue = 0;
    double RightValue = 0;
    bool Passed = false;
};

class TScriptedFormulaProvider : public IFormulaProvider {
public:
    // A provider registered on the context under IID_FormulaProvider().
    static std::shared_ptr<TScriptedFormulaProvider> Install(TK8UIContext& context);
    // Removes whatever provider the context offers (the stored formulas answer again).
    static void Uninstall(TK8UIContext& context);

    TStringList Tables;  // handed to SetParamsEx
    TStringList Names;
    std::vector<TScriptedFormulaInstance> Instances;

    // Appends a failing / passing instance.
    TScriptedFormulaInstance& Fail(std::string name, std::string displayText, double left, double right,
                                   TStringList keyValues = {});
    TScriptedFormulaInstance& Pass(std::string name, TStringList keyValues = {});

    // What the runs saw.
    int Runs = 0;
    int32_t LastCategory = 0;
    TFormulaParamList LastParams;

    int ExecuteFormulaEx(TK8UIContext& context, int32_t category, const TSetParamsEx& setParams,
                         const TShowExecuteResult& showResult, int* counter) override;
};

}  // namespace platform
