// A thread's own login context: several people logged in at once in one
// process (the browser console's sessions), each on a thread of its own.
//
//     auto mine = platform::NewLoginContext(platform::CurrentUIContext());
//     platform::SetThreadUIContext(mine.get());     // this thread's CurrentUIContext()
//     mine->Login(date, orgRwID, "zhang", guid);
//     ...
//     platform::SetThreadUIContext(nullptr);
#pragma once

#include <memory>

namespace platform {

class TK8UIContext;

// The calling thread's own login context, answered by CurrentUIContext
// instead of the process's while set (nullptr: none); answers the previous
// one. The context stays its owner's.
TK8UIContext* SetThreadUIContext(TK8UIContext* context);

// A login context of its own on the same database, settings and interfaces
// (the rights kit) as context's login context, not yet logged in: one
// person's login beside the others.
std::unique_ptr<TK8UIContext> NewLoginContext(TK8UIContext& context);

}  // namespace platform
