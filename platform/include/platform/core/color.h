// Colours as the screens and the objects that configure them hold them.
#pragma once

#include <cstdint>

namespace platform {

using TColor = int32_t;  // 0x00BBGGRR; negative values are system colours
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clBtnFace = int32_t(0xFF00000F);
constexpr TColor clWindow = int32_t(0xFF000005);

}  // namespace platform
