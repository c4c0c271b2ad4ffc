// The allocator's settings for long-running processes.
#pragma once

namespace platform {

// Tells the C library's allocator to keep freed memory in the process
// instead of handing it back to the kernel at once (trim threshold), and to
// serve blocks up to 32 MB from the heap rather than from fresh mappings
// (mmap threshold). A process that reads the same large jobs and record sets
// again and again then reuses its pages, where by default every large free
// gave them back and every read faulted them in again, page by page. Call it
// once, at the start of a process that runs for long (the shell, the
// benchmarks); short tools need not.
void KeepFreedMemory();

}  // namespace platform
