// Where the test coder library is: built beside the packages, in the lib
// folder next to the bin folder the test program runs from. Found at run
// time, so the test objects name no build folder and serve any build.
#pragma once

#include <filesystem>
#include <string>

namespace treasury_test_coder {

inline const std::string& Path()
{
    static const std::string path =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "lib" / "libbmys_testcoder.so")
            .string();
    return path;
}

}  // namespace treasury_test_coder

#define K8_TEST_CODER treasury_test_coder::Path()
