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
// benchmarks); short tools need not. It also keeps the items collections
// free (KeepFreedItems(true)).
void KeepFreedMemory();

// Whether collections keep the bare record items they free, on a shelf per
// thread and class (at most 256 MB of items a thread), and read the next
// frames of that class into them instead of new items: a job read afresh
// again and again then allocates nothing for its items and their texts.
// Off by default; turning it off deletes the calling thread's kept items.
void KeepFreedItems(bool keep) noexcept;

}  // namespace platform
