// Spare stream buffers of the request transport, kept per thread: a process
// that sends large requests again and again writes each request and answer
// into memory it has written before, instead of growing a new string through
// fresh pages (each first touch of a page is a fault into the kernel).
#pragma once

#include "platform/core/stream.h"

namespace platform::remote_detail {

// An empty blob, with the capacity of one given back before on this thread
// (the largest kept), or a new one.
TQELBlob TakeSpareBlob();
// Keeps the blob's buffer for the next TakeSpareBlob of this thread (two
// at most, each up to 256 MB; smaller ones are let go).
void GiveBackSpareBlob(TQELBlob&& blob) noexcept;

}  // namespace platform::remote_detail
