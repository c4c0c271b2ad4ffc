// Files as the operating system keeps them: its error numbers in this
// system's words, and making a written file durable before it is renamed
// into place.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The reason of a failed file operation in Chinese ("磁盘空间已满",
// "没有写入权限", "文件系统是只读的", ...); other numbers give the system's
// own text after "系统错误 N".
std::string SystemErrorText(int error);

// Why nothing can be written beside target (a full disk, a folder without
// write permission, a read-only file system), as SystemErrorText says it;
// empty when no reason is found. For writers whose library reports no
// error number.
std::string WriteFailureReason(const std::string& target);

// Reads a file whole into content, but never more than maxBytes of it (a
// device such as /dev/zero, or a pipe, may never end). Answers 0, the error
// number of a failed open or read, or EFBIG when there is more than maxBytes
// (content then holds the first maxBytes).
int ReadFileAtMost(const std::string& path, size_t maxBytes, std::string& content);

// Flushes a written file to the disk (fsync); answers 0 or the error number.
int FlushFileToDisk(const std::string& path);
// Flushes the folder's entries (after a rename into it); errors are ignored.
void FlushFolderOf(const std::string& path);

}  // namespace platform
