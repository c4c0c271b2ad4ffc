// The exchange service's files as the client sees them: the file manager
// (a list of folders), a folder (its path, always with a trailing separator,
// and its files) and a file (name, date, state, source, user, identifier,
// path, size in KB, version), over the real folders.
//
//     platform::TK8DECFileMng mng;
//     auto& dir = mng.AddDir("/srv/dec/send");           // path "/srv/dec/send/", files read
//     for (auto& file : dir.Files()) file->Refresh();
//     dir.Files()[0]->CopyTo("/tmp/a.xml");               // raises naming the file
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/datetime.h"

namespace platform {

// States of an exchange file.
inline constexpr const char* DECFileStateCaptions[] = {"停用", "启用", "未处理", "处理中", "处理成功", "处理失败"};

class TK8DECFile {
public:
    explicit TK8DECFile(std::string fullPath);
    // Reads the file's name, date and size again (a file gone keeps them).
    void Refresh();
    // Copies the file to target, replacing a file there; raises
    // EQELException naming the file when it cannot.
    void CopyTo(const std::string& target) const;
    // Deletes the file; raises EQELException naming it when it cannot.
    void DeleteFile() const;

    const std::string& FileName() const { return name_; }
    const std::string& FullPath() const { return path_; }
    // The file's identifier within its folder: its name.
    const std::string& FileID() const { return name_; }
    TDateTime FileDate() const { return date_; }
    int State() const { return state_; }
    const std::string& Source() const { return source_; }
    const std::string& User() const { return user_; }
    const std::string& Version() const { return version_; }
    int64_t SizeKB() const { return sizeKB_; }

private:
    std::string path_, name_, source_, user_, version_;
    TDateTime date_ = 0;
    int state_ = 2;  // not handled yet
    int64_t sizeKB_ = 0;
};

class TK8DECDir {
public:
    // The folder of path (a trailing separator added); its files are read.
    explicit TK8DECDir(const std::string& path);
    const std::string& Path() const { return path_; }
    const std::string& Caption() const { return path_; }
    // Reads the folder's files again (by name); a missing folder has none.
    void Refresh();
    const std::vector<std::unique_ptr<TK8DECFile>>& Files() const { return files_; }
    TK8DECFile* FindFile(const std::string& fileID) const;
    // Takes the file out of the list (the file on disk stays).
    void RemoveFile(const TK8DECFile* file);

private:
    std::string path_;
    std::vector<std::unique_ptr<TK8DECFile>> files_;
};

class TK8DECFileMng {
public:
    // The folder of path; an empty path, or one already listed, adds
    // nothing and answers nullptr.
    TK8DECDir* AddDir(const std::string& path);
    TK8DECDir* FindDir(const std::string& path) const;  // by path, trailing separator or not
    // Puts a fresh folder object of the same path in the folder's place.
    TK8DECDir& RenewDir(TK8DECDir& dir);
    const std::vector<std::unique_ptr<TK8DECDir>>& Dirs() const { return dirs_; }
    void Clear() { dirs_.clear(); }

private:
    std::vector<std::unique_ptr<TK8DECDir>> dirs_;
};

}  // namespace platform
