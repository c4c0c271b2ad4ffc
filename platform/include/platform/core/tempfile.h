// Writing a file safely: the content goes to a temporary file beside the
// target, which is renamed into place only when it is complete. A target
// never holds half a file; the temporary file is removed when the writer
// gives up (an error, or the object ends without Commit).
//
//     TTempFileTarget target(path);
//     writeEverything(target.Path());
//     target.Commit();            // raises EQELException when the rename fails
#pragma once

#include <string>
#include <string_view>

namespace platform {

class TTempFileTarget {
public:
    explicit TTempFileTarget(std::string target);
    ~TTempFileTarget();
    TTempFileTarget(const TTempFileTarget&) = delete;
    TTempFileTarget& operator=(const TTempFileTarget&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& Target() const { return target_; }
    // Renames the temporary file to the target (replacing it).
    void Commit();

private:
    std::string target_;
    std::string path_;
    bool committed_ = false;
};

// Writes bytes to path through a temporary file; raises EQELException
// naming the path when it cannot be written.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace platform
