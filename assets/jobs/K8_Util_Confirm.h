// Change-bill parameter texts and the package's list of registered function
// names, both part of the package's exported interface.
//
// A parameter text holds groups in parentheses and a number outside them:
// "(a,b)(c,'d,e')3" gives two parameters, (a, b) and (c, 'd,e'), and the
// count 3. Each group is split at the commas outside single quotes into at
// most seven values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platcore.h"

namespace assets_jobs {

// One group of a parameter text and its values. Not persisted.
class TCHGBillParam : public platform::TQELCollectionItem {
public:
    K8_CLASS(TCHGBillParam, 0);

    // Stores Text and splits it into the values (ParseParam).
    void SetParamStr(std::string_view Text);
    const std::string& ParamStr() const { return paramStr_; }

    std::string ParamValue1, ParamValue2, ParamValue3, ParamValue4, ParamValue5, ParamValue6, ParamValue7;

private:
    void ParseParam();
    std::string paramStr_;
};

// The groups of a parameter text. Not persisted.
class TCHGBillParams : public platform::TQELCollection {
public:
    K8_CLASS(TCHGBillParams, 0);
    K8_ITEM_CLASS(TCHGBillParam);

    // Stores Text and parses it (ParseParams).
    void SetParamsStr(std::string_view Text);
    const std::string& ParamsStr() const { return paramsStr_; }
    // The number written outside the parentheses (0 when it is none).
    int ParamsCount() const { return paramsCount_; }
    TCHGBillParam& GetBillParams(int Index) const { return ItemAs<TCHGBillParam>(Index); }

private:
    void ParseParams();
    std::string paramsStr_;
    int paramsCount_ = 0;
};

// Adds Name to the function list (created on the first registration) when
// it is not in it yet; names compare without regard to ASCII case.
void REGFunction(const std::string& Name);
// Removes Name from the function list; the list is freed when it becomes empty.
void UnREGFunction(const std::string& Name);
// The registered names in registration order; nothing while the list does not exist.
std::optional<std::vector<std::string>> K8ASSETFuncList();

}  // namespace assets_jobs
