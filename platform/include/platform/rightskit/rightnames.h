// Rights by the names a person reads. A right is a number the modules
// check; a person knows it by the screen and the function it guards
// ("组织机构·新增"). The names of the rights the modules check are listed
// here; a refusal for a missing right names it (for a right without a name
// here: the window and the function the person was using when it was
// refused), and the rights a person grants are chosen by these names.
//
//     if (!ctx.HasResourceRight(0x30103)) K8MsgHint("没有当前操作的权限！");
//     // the box reads: 没有当前操作的权限！（缺少权限“组织机构·新增”）
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::rightskit {

// The named rights, in the order they are listed to a person: the
// functions listed here, then what the source gives.
std::vector<std::pair<int64_t, std::string>> NamedRights();
// More named rights: the console's menu entries. A right's first name
// given is its name (a right or a name listed before keeps its own); the
// further names given find it too, and a further name several rights
// carry is refused naming them (an empty source: none).
using TRightNameSource = std::function<std::vector<std::pair<int64_t, std::string>>()>;
void SetRightNameSource(TRightNameSource source);
// The right's name; "" when it has none.
std::string RightName(int64_t right);
// The right a person names: its name, a further name of one right only,
// or its number (decimal or 0x…). Raises EQELException in the system's
// words when there is none, or when the name is several rights' (naming
// them).
int64_t FindRight(std::string_view nameOrNumber);
// How a right is told to a person: its name, else "编号 N".
std::string RightText(int64_t right);

// ---- the refusals of this thread's user step
//
// The rights kit notes each right it refuses; a message the person is
// shown that speaks of a missing right then names it. A new user step
// starts with none noted, and what the step was doing is its name for a
// right without one.
void NoteRefusedRight(int64_t right);
// A person's step begins (the outermost one): nothing refused, nothing named.
void BeginRightsStep();
// What the step is doing ("组织机构·新增": the window and the function's
// caption); the first name given in a step holds.
void NameRightsStep(const std::string& window, const std::string& function);
// The text with the refused right named, when the text speaks of a right
// (权限) and one was refused in this step; else the text as it is.
std::string NameRefusedRight(const std::string& text);

}  // namespace platform::rightskit
