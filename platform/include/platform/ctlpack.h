// The control pack's text helpers: pinyin initials and index letters.
#pragma once

#include "platform/ctlpack/pinyin.h"
