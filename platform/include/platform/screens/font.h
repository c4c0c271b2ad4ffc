// A font as screens and grids keep it: name, size in points, and style.
#pragma once

#include <string>

namespace platform {

struct TFont {
    std::string Name = "宋体";
    int Size = 9;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    friend bool operator==(const TFont&, const TFont&) = default;
};

}  // namespace platform
