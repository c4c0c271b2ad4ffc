// Errors of the platform.
//
// EQELException is the platform's message exception: its text is meant for
// the user (the shell shows it, a dialog shows it) and it stops the current
// operation. Every other failure the platform raises derives from it too, so
// a caller that shows "the message" catches one type.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class EQELException : public std::runtime_error {
public:
    explicit EQELException(const std::string& message) : std::runtime_error(message) {}
    const std::string Message() const { return what(); }
};

// A stream, hex text or persisted blob could not be read: truncated,
// corrupt, or of an unknown class.
class EStreamError : public EQELException {
public:
    using EQELException::EQELException;
};

// A conversion of text to a number or date failed ("'abc' is not a valid
// integer value").
class EConvertError : public EQELException {
public:
    using EQELException::EQELException;
};

// Stops the operation and shows text to the user.
[[noreturn]] inline void RaiseMsgToUI(const std::string& text) { throw EQELException(text); }

// Raises when obj is null; what names the missing object in the message.
inline void CheckObjNotNil(const void* obj, const std::string& what) {
    if (!obj) throw EQELException(what + " 对象不存在。");
}

}  // namespace platform
