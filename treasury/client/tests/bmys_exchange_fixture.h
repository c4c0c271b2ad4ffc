// The exchange folder under test: a session whose settings name the test
// coder and our templates, a private export folder, and file helpers.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test_coder_path.h"
#include "K8_Util_BMYSExchange.h"
#include "K8_Util_SynchronousData.h"
#include "platform/data/uicontext.h"
#include "platform/testing/fixture.h"

namespace bmystest {

namespace fs = std::filesystem;

inline platform::TAppSettings ExchangeSettings() {
    return platform::TAppSettings{{"BMYSCoderLibrary", K8_TEST_CODER},
                                  {"BMYSFolder", (fs::path(K8_TESTS_DIR) / ".." / "BMYS").string()}};
}

inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}
// The file names of a folder, sorted.
inline std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
// Decodes a coded file with the test coder and answers its bytes (the
// partner is removed again).
inline std::string Decoded(const treasury_client::TBMYSCoder& coder, const fs::path& coded) {
    if (!coder.DoTranscode(treasury_client::lzwDecode, coded.string())) return "<not decodable>";
    const std::string partner = treasury_client::GetParentName(coded.string());
    std::string bytes = ReadAll(partner);
    fs::remove(partner);
    return bytes;
}
// Codes a plain text in place (for import tests): writes name.txt, codes it
// to name.tx_, removes the .txt.
inline fs::path Coded(const treasury_client::TBMYSCoder& coder, const fs::path& plain, const std::string& bytes) {
    WriteAll(plain, bytes);
    EXPECT_TRUE(coder.DoTranscode(treasury_client::lzwEncode, plain.string()));
    fs::remove(plain);
    return treasury_client::GetParentName(plain.string());
}

inline treasury_client::TBMYSCoder BoundCoder() {
    treasury_client::TBMYSCoder coder;
    coder.Bind([](const std::string& m) { ADD_FAILURE() << m; }, [](const std::string& m) { ADD_FAILURE() << m; });
    return coder;
}

}  // namespace bmystest
