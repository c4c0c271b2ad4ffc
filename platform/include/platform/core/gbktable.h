// Table-driven GBK <-> UTF-8 for large texts (whole files).
//
// toGbk / fromGbk (text.h) are the rule; they hand every call to a text
// converter, which costs little for a caption and much for a file of a
// million texts converted piece by piece. These two convert through tables
// made once per process from toGbk / fromGbk themselves (every GBK
// character and every character of its repertoire), so they give the same
// bytes. Where a text holds anything the tables do not give (bytes that are
// no GBK character, characters without a GBK code, text that is not valid
// UTF-8) they answer false, and the caller converts with toGbk / fromGbk to
// get the exact result or error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The UTF-8 of gbk written to out, which has room for the UTF-8 (three bytes
// for each non-ASCII byte of gbk are always enough); used is the length
// written. False (out undefined) when a character is not in the table.
bool Utf8FromGbkInto(std::string_view gbk, char* out, std::size_t& used);
// The GBK of utf8 appended to out. False (out as it was) when a character
// is not in the table or utf8 is not valid UTF-8.
bool AppendGbkFromUtf8(std::string& out, std::string_view utf8);

}  // namespace platform
