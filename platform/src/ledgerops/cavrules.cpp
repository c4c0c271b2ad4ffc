#include "platform/ledgerops/cavrules.h"

#include <bit>
#include <cstdint>

#include "platform/core/text.h"

namespace platform {

namespace {

// A double's bits mapped so that integer order is the double's order.
int64_t OrderedBits(double value) {
    if (value == 0) value = 0;  // -0 and 0 sort together
    const auto bits = std::bit_cast<uint64_t>(value);
    return int64_t(bits & 0x8000000000000000ull ? ~bits : bits | 0x8000000000000000ull) ^ int64_t(0x8000000000000000ull);
}

}  // namespace

bool CAVSameValue(const Variant& a, const Variant& b) {
    switch (a.Type()) {
    case VarType::Integer: return !b.IsNull() && b.IsNumeric() && a.AsInteger() == b.AsInteger();
    case VarType::Double:
    case VarType::DateTime: return !b.IsNull() && IsDoubleEqual(a.AsDouble(), b.AsDouble());
    case VarType::Text: return SameText(a.AsString(), b.IsNull() ? "" : b.AsString());
    default: return true;
    }
}

int CAVCompareValues(const Variant& a, const Variant& b) {
    switch (a.Type()) {
    case VarType::Integer: {
        const int32_t x = a.AsInteger(), y = b.IsNull() ? 0 : b.AsInteger();
        return x > y ? 1 : x == y ? 0 : -1;
    }
    case VarType::Double:
    case VarType::DateTime: {
        const double x = a.AsDouble(), y = b.IsNull() ? 0 : b.AsDouble();
        return x > y ? 1 : x == y ? 0 : -1;
    }
    default: return 0;
    }
}

void CAVOrderKeyOfValue(const Variant& v, TCAVOrderKey& key) {
    switch (v.Type()) {
    case VarType::Integer:
    case VarType::Double:
    case VarType::DateTime: key.Values[0] = OrderedBits(v.AsDouble()); break;
    case VarType::Null: key.Values[0] = OrderedBits(0); break;
    default: key.Values[0] = 0; break;
    }
}

TCAVNegativeCheck CAVNegativePattern(int pp, int pn, int sp, int sn) {
    if (pn == 0 && sn == 0) return {};
    if (pn == 1 && pp == 1 && sn == 0 && sp == 0) return {true, true, 0};
    if (pn == 0 && pp == 0 && sn == 1 && sp == 1) return {true, true, 1};
    if (pn == 1 && pp == 0 && sn == 1 && sp == 0) return {true, true, 2};
    return {true, false, 0};
}

}  // namespace platform
