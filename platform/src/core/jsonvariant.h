// A single JSON value as a Variant, for the platform's readers of JSON
// files (service fixtures, setup files); private to the platform library.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/variant.h"

namespace platform {

// null, Booleans, integers, floats and texts; arrays and objects give null
// (the readers refuse them before asking).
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
