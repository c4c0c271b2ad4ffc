/*
 * Every function ignores its arguments and returns a constant at once, so calls cannot fail by
 * exception or wait on a network.
 */
#include "K8_Util_DataExchangeCenter.h"

namespace assets_jobs {

std::string uploadFile(const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&, const std::string&, const std::string&) {
    return {};
}

std::string getDownloadFileList(const std::string&, const std::string&, const std::string&, const std::string&,
                                const std::string&, const std::string&) {
    return {};
}

std::string downloadFile(const std::string&, const std::string&, const std::string&, const std::string&,
                         const std::string&, const std::string&, const std::string&, const std::string&) {
    return {};
}

// 0 means refused here, not success: the header defines a non-zero result as acceptance, so
// callers must not test for 0 as OK.
int32_t updatePassword(const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&) {
    return 0;
}

}  // namespace assets_jobs
