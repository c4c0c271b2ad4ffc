/*
 * Reads the single value held in v_ as whichever type the caller asks for, picking the route by
 * the stored type. Null reads as zero, false or empty text instead of failing. AsInteger narrows
 * the result of AsInt64, while AsBoolean, AsCurrency and AsDateTime hand the types they don't
 * treat themselves to AsDouble. Numbers that don't fit the target raise EConvertError through
 * RaiseConvert, and text that is no Boolean, integer or float raises it with the text quoted.
 */
#include "platform/core/variant.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"

namespace platform {

namespace {

[[noreturn]] void RaiseConvert(const Variant& v, const char* target) {
    throw EConvertError(fmt::format("Could not convert variant of type ({}) into type ({})",
                                    VarTypeName(v.Type()), target));
}

// Rounds half away from zero; raises when the result leaves the int64 range.
int64_t RoundToInt64(double d, const Variant& v) {
    double r = std::round(d);
    // The upper test is >= because 2^63 is exact as a double while the largest int64 is not; -2^63
    // itself still fits. NaN would slip through both comparisons, so isfinite has to catch it
    // before the cast.
    if (!std::isfinite(r) || r < -9223372036854775808.0 || r >= 9223372036854775808.0) RaiseConvert(v, "Int64");
    return int64_t(r);
}

int64_t CurrencyToInt64(Currency c) {
    // ten-thousandths to units, half away from zero
    int64_t q = c.Value / Currency::Scale, rem = c.Value % Currency::Scale;
    // Division truncates towards zero and the remainder takes the sign of the value, so at most
    // one of these steps applies. Raw -15000 gives q = -1 and rem = -5000, which ends as -2.
    if (rem >= Currency::Scale / 2) ++q;
    if (rem <= -Currency::Scale / 2) --q;
    return q;
}

Currency CurrencyFromInt64(int64_t v, const Variant& src) {
    // The range is tested by division before multiplying, since a signed overflow would be
    // undefined. src only supplies the type name for the error.
    if (v > std::numeric_limits<int64_t>::max() / Currency::Scale ||
        v < std::numeric_limits<int64_t>::min() / Currency::Scale)
        RaiseConvert(src, "Currency");
    return Currency::FromRaw(v * Currency::Scale);
}

}  // namespace

const char* VarTypeName(VarType t) {
    switch (t) {
        case VarType::Null: return "Null";
        case VarType::Boolean: return "Boolean";
        case VarType::Integer: return "Integer";
        case VarType::Int64: return "Int64";
        case VarType::Double: return "Double";
        case VarType::Currency: return "Currency";
        case VarType::DateTime: return "Date";
        case VarType::Text: return "String";
    }
    return "Unknown";
}

Variant Variant::FromDateTime(TDateTime dt) {
    Variant v;
    v.v_ = DateTimeValue{dt};
    return v;
}

// Dates count as numeric here; Boolean and text do not, even though AsDouble can convert them.
bool Variant::IsNumeric() const {
    switch (Type()) {
        case VarType::Integer:
        case VarType::Int64:
        case VarType::Double:
        case VarType::Currency:
        case VarType::DateTime: return true;
        default: return false;
    }
}

bool Variant::AsBoolean() const {
    switch (Type()) {
        case VarType::Null: return false;
        case VarType::Boolean: return std::get<bool>(v_);
        case VarType::Text: {
            const std::string t = Trim(std::get<std::string>(v_));
            // The two words are tried first, then any number, where nonzero means true: "2" is
            // true and "0" is false.
            if (SameText(t, "true")) return true;
            if (SameText(t, "false")) return false;
            double d = 0;
            if (TryStrToFloat(t, d)) return d != 0;
            throw EConvertError("'" + std::get<std::string>(v_) + "' 不是有效的布尔值");
        }
        case VarType::Currency: return std::get<Currency>(v_).Value != 0;
        default: return AsDouble() != 0;
    }
}

int64_t Variant::AsInt64() const {
    switch (Type()) {
        case VarType::Null: return 0;
        case VarType::Boolean: return std::get<bool>(v_) ? 1 : 0;
        case VarType::Integer: return std::get<int32_t>(v_);
        case VarType::Int64: return std::get<int64_t>(v_);
        case VarType::Double: return RoundToInt64(std::get<double>(v_), *this);
        case VarType::Currency: return CurrencyToInt64(std::get<Currency>(v_));
        case VarType::DateTime: return RoundToInt64(std::get<DateTimeValue>(v_).Value, *this);
        case VarType::Text: {
            const std::string& s = std::get<std::string>(v_);
            int64_t i = 0;
            // The integer parse comes first so that large values keep every digit, which a detour
            // through double would lose above 2^53. Text that parses only as a float is rounded,
            // so "2.5" gives 3.
            if (TryStrToInt64(s, i)) return i;
            double d = 0;
            if (TryStrToFloat(s, d)) return RoundToInt64(d, *this);
            throw EConvertError("'" + s + "' 不是有效的整数值");
        }
    }
    return 0;
}

int32_t Variant::AsInteger() const {
    // Rounding happens before the range check: 2147483647.4 still fits, but 2147483647.5 becomes
    // 2147483648 and raises.
    int64_t v = AsInt64();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        RaiseConvert(*this, "Integer");
    return int32_t(v);
}

double Variant::AsDouble() const {
    switch (Type()) {
        case VarType::Null: return 0;
        case VarType::Boolean: return std::get<bool>(v_) ? 1 : 0;
        case VarType::Integer: return std::get<int32_t>(v_);
        // Beyond 2^53 neighbouring integers can collapse into one double, so 9007199254740993
        // comes back as 9007199254740992.
        case VarType::Int64: return double(std::get<int64_t>(v_));
        case VarType::Double: return std::get<double>(v_);
        case VarType::Currency: return double(std::get<Currency>(v_).Value) / Currency::Scale;
        case VarType::DateTime: return std::get<DateTimeValue>(v_).Value;
        case VarType::Text: {
            const std::string& s = std::get<std::string>(v_);
            double d = 0;
            if (TryStrToFloat(s, d)) return d;
            throw EConvertError("'" + s + "' 不是有效的浮点数值");
        }
    }
    return 0;
}

Currency Variant::AsCurrency() const {
    switch (Type()) {
        case VarType::Null: return Currency();
        case VarType::Boolean: return Currency::FromRaw(std::get<bool>(v_) ? Currency::Scale : 0);
        case VarType::Integer: return CurrencyFromInt64(std::get<int32_t>(v_), *this);
        case VarType::Int64: return CurrencyFromInt64(std::get<int64_t>(v_), *this);
        case VarType::Currency: return std::get<Currency>(v_);
        case VarType::Text: return StrToCurr(Trim(std::get<std::string>(v_)));
        default: {
            double d = AsDouble();
            // Double and DateTime arrive here. The bound is the largest int64 divided by the
            // scale, cut to whole units, so the scaled amount stays within int64.
            if (!std::isfinite(d) || std::fabs(d) >= 922337203685477.0) RaiseConvert(*this, "Currency");
            return Currency::FromDouble(d);
        }
    }
}

TDateTime Variant::AsDateTime() const {
    // Only text is parsed as a date; other types supply their numeric value directly, so Null
    // becomes 0.
    if (Type() == VarType::Text) return StrToDateTime(Trim(std::get<std::string>(v_)));
    return AsDouble();
}

std::string Variant::AsString() const {
    switch (Type()) {
        case VarType::Null: return {};
        case VarType::Boolean: return std::get<bool>(v_) ? "True" : "False";
        case VarType::Integer: return std::to_string(std::get<int32_t>(v_));
        case VarType::Int64: return std::to_string(std::get<int64_t>(v_));
        case VarType::Double: return FloatToStr(std::get<double>(v_));
        case VarType::Currency: return std::get<Currency>(v_).ToString();
        case VarType::DateTime: return DateTimeToStr(std::get<DateTimeValue>(v_).Value);
        case VarType::Text: return std::get<std::string>(v_);
    }
    return {};
}

std::string Variant::Describe() const {
    switch (Type()) {
        case VarType::Null: return "Null";
        case VarType::Text: return "String '" + std::get<std::string>(v_) + "'";
        default: return std::string(VarTypeName(Type())) + " " + AsString();
    }
}

}  // namespace platform
