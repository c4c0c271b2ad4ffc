// The client of the exchange-centre service (an outside vendor's service).
//
// The exchange centre is not connected in this system: every entry point
// contacts nothing, so the callers report a failed upload, an empty file
// list and a failed connection test. The passwords the callers pass are
// never logged, stored or put into an answer.
#pragma once

#include <cstdint>
#include <string>

namespace assets_jobs {

// "ws_OK" (after trimming) when the upload succeeded, else the error text.
// Here: "".
std::string uploadFile(const std::string& Host, const std::string& Port, const std::string& User,
                       const std::string& Password, const std::string& Route, const std::string& Year,
                       const std::string& File);
// The entries waiting for the unit, separated by ";". Here: "".
std::string getDownloadFileList(const std::string& Host, const std::string& Port, const std::string& User,
                                const std::string& Password, const std::string& Route, const std::string& Year);
// Stores the remote file in the local folder under its last path part. Here: "" (nothing stored).
std::string downloadFile(const std::string& Host, const std::string& Port, const std::string& User,
                         const std::string& Password, const std::string& Route, const std::string& Year,
                         const std::string& LocalFolder, const std::string& RemoteFile);
// Not 0 when the service accepted the user (and the new password). Here: 0.
int32_t updatePassword(const std::string& HostAddress, const std::string& Port, const std::string& User,
                       const std::string& OldPassword, const std::string& NewPassword);

}  // namespace assets_jobs
