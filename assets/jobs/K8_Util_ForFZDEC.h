// The exchange-centre envelope files and work folders.
//
// An envelope is an XML document (version "1.0", encoding "GB2312", the
// file in GBK) with the root "root" holding "header" (seventeen children,
// six of them filled) and "data", the hex text of a persisted package.
#pragma once

#include <string>

#include "platform/core/persist.h"

namespace assets_jobs {

// Work folders beside the module file: files to upload and downloaded files.
inline constexpr const char* DECUploadFolderName = "方正交换中心上传文件";
inline constexpr const char* DECDownloadFolderName = "方正交换中心获取文件";

// The folder of the module file (this library).
std::string ModuleFolder();
std::string DECUploadFolder();
std::string DECDownloadFolder();

// Writes the envelope of Obj to FileName (replacing a file there; written
// to a temporary name and renamed into place). Raises EQELException when
// the file cannot be written or a text cannot be written in GB2312/GBK.
void WriteXMLToDoc(const std::string& FileName, const std::string& DataType, const std::string& Name,
                   const std::string& SendApp, const std::string& AdmDivCode, const platform::TQELBase& Obj);
// Loads Obj from the envelope FileName; a missing file loads nothing. A
// file that is no envelope (not XML, truncated, another root, no root/data,
// data that is not a persisted object of Obj's class) raises EQELException
// naming the file, and Obj stays as it was.
void DoFileProc(const std::string& FileName, platform::TQELBase& Obj);

// The value of data_url in Line, a blank-separated list of name=value pairs; "" when absent.
std::string GetFileName(const std::string& Line);
// The part of Path after its last "/" (all of Path when it has none).
std::string getRealFileName(const std::string& Path);
// Deletes the folder Dir with its contents; true when it was deleted. An
// empty Dir or a file system root is refused (false).
bool DelectDirectory(const std::string& Dir);
// Deletes each of the two work folders that exists.
void DeleteOldFile();

}  // namespace assets_jobs
