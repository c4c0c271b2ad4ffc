// Variant: one value of a small set of types, as record fields, row values
// and by-name field access carry them.
//
// Kinds: null, Boolean, 32-bit integer, 64-bit integer, double, currency,
// date-time and text (UTF-8). Conversions between kinds follow the run-time's
// habits: numbers convert to each other (floats to integers round half away
// from zero), Booleans are 0/1, text converts to a number when it reads as
// one (else EConvertError), everything converts to text. Null converts to
// 0, false, an empty text and date 0; a caller that must tell null apart
// asks IsNull() first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/currency.h"
#include "platform/core/datetime.h"

namespace platform {

enum class VarType : uint8_t {
    Null = 0,
    Boolean = 1,
    Integer = 2,   // int32_t
    Int64 = 3,
    Double = 4,
    Currency = 5,
    DateTime = 6,  // TDateTime (days since 1899-12-30)
    Text = 7,      // std::string, UTF-8
};

class Variant {
public:
    Variant() = default;  // null
    Variant(bool v) : v_(v) {}
    Variant(int32_t v) : v_(v) {}
    Variant(int64_t v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(Currency v) : v_(v) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(std::string_view v) : v_(std::string(v)) {}
    Variant(const char* v) : v_(std::string(v ? v : "")) {}
    // Other integer widths go through the 32- or 64-bit kinds.
    Variant(int16_t v) : v_(int32_t(v)) {}
    Variant(uint16_t v) : v_(int32_t(v)) {}
    Variant(int8_t v) : v_(int32_t(v)) {}
    Variant(uint8_t v) : v_(int32_t(v)) {}
    Variant(uint32_t v) : v_(int64_t(v)) {}

    static Variant Null() { return Variant(); }
    // TDateTime is a double; this names the date-time kind explicitly.
    static Variant FromDateTime(TDateTime dt);

    VarType Type() const { return VarType(v_.index()); }
    bool IsNull() const { return v_.index() == 0; }
    bool IsNumeric() const;  // Integer, Int64, Double, Currency (and DateTime)

    bool AsBoolean() const;       // text "true"/"false"/"1"/"0" (any case) or a number != 0
    int32_t AsInteger() const;    // raises EConvertError when out of range
    int64_t AsInt64() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const; // text is read as a date or date-time
    std::string AsString() const; // numbers without trailing zeros; dates as "YYYY-MM-DD[ HH:MM:SS]"

    // Same kind and same value (no conversion): Variant(1) != Variant(1.0).
    friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

    // Short description for messages: "Integer 5", "Text 'abc'", "Null".
    std::string Describe() const;

private:
    struct DateTimeValue {
        TDateTime Value = 0;
        friend bool operator==(DateTimeValue, DateTimeValue) = default;
    };
    // Alternative order matches VarType.
    std::variant<std::monostate, bool, int32_t, int64_t, double, Currency, DateTimeValue, std::string> v_;
};

const char* VarTypeName(VarType t);

}  // namespace platform
