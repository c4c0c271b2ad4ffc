// A single JSON value as a Variant, for the platform's readers of JSON
// files (service fixtures, setup files); private to the platform library.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/variant.h"

namespace platform {

// Whether a JSON number that is an integer fits the 64-bit integers a
// Variant holds (the JSON reader keeps 2^63 and above as unsigned).
inline bool JsonIntegerFits(const nlohmann::json& v) {
    return v.type() != nlohmann::json::value_t::number_unsigned || v.get<uint64_t>() <= uint64_t(INT64_MAX);
}

// null, Booleans, integers, floats and texts; arrays and objects give null
// (the readers refuse them before asking, and an integer that does not fit,
// see JsonIntegerFits).
inline Variant JsonScalarToVariant(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::boolean: return Variant(v.get<bool>());
        case nlohmann::json::value_t::number_integer: return Variant(v.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned: return Variant(int64_t(v.get<uint64_t>()));
        case nlohmann::json::value_t::number_float: return Variant(v.get<double>());
        case nlohmann::json::value_t::string: return Variant(v.get<std::string>());
        default: return Variant();
    }
}

}  // namespace platform
