// The allocator's settings for long-running processes.
#pragma once

#include <cstddef>

namespace platform {

// Tells the C library's allocator to keep freed memory in the process
// instead of handing it back to the kernel at once (trim threshold), and to
// serve every block from the heap rather than from fresh mappings (no mmap
// threshold: a job of 100,000 items is a 35 MB blob, past the largest
// threshold the allocator takes). A process that reads and writes the same
// large jobs and record sets again and again then reuses its pages, where by
// default every large free gave them back and every write faulted them in
// again, page by page. Call it
// once, at the start of a process that runs for long (the shell, the
// benchmarks); short tools need not. It also keeps the items collections
// free (KeepFreedItems(true)).
void KeepFreedMemory();

// Whether collections keep the bare record items they free, on a shelf per
// thread and class (at most 256 MB of items a thread), and read the next
// frames of that class into them instead of new items: a job read afresh
// again and again then allocates nothing for its items and their texts.
// Table rows freed meanwhile likewise leave their value blocks, texts'
// buffers included, to the next rows of the same shape (at most 64 MB a
// thread, freed when the thread ends; cacheitem.cpp).
// Off by default; turning it off deletes the calling thread's kept items
// (kept value blocks stay for the thread's next rows).
void KeepFreedItems(bool keep) noexcept;

// Blocks of whole huge pages (2 MB) for stores that grow by large blocks and
// never move what they hold (record sets). The size is rounded up to a
// multiple of 2 MB; the block is 2 MB aligned and asks for huge pages, so
// that reading into it costs a page fault every 2 MB, not every 4 KB.
// Raises std::bad_alloc when the system has no memory left.
//
// Where freed memory is kept (KeepFreedMemory), a freed block goes on a shelf
// shared by the process (at most 1 GB of blocks) and the next block of its
// size is taken from there as it was left: its pages are already faulted in
// and cleared once, so a process that reads large record sets again and again
// pays the kernel's page clearing only for the first. Elsewhere a freed block
// goes back to the system at once.
void* AllocateLargeBlock(size_t size);
// Frees a block of AllocateLargeBlock and answers true; answers false and
// does nothing for any other address (so a store holding blocks of both
// kinds can hand each here first and free the rest itself). A block that is
// already on the shelf is left there once.
bool FreeLargeBlock(void* block) noexcept;

}  // namespace platform
