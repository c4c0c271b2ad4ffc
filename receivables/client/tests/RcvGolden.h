// Golden SQL texts of the receivables queries: tests/golden/<name>.sql;
// K8_UPDATE_GOLDEN=1 writes them anew.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace receivables_testkit {

// With K8_UPDATE_GOLDEN=1 the text is written and nothing is compared, so such a run cannot show a
// changed query. Writing and reading are both binary, so line endings count. A missing file ends
// this helper through ASSERT_TRUE, but not the test that called it.
inline void CompareGolden(const std::string& name, const std::string& text) {
    const std::filesystem::path dir = std::filesystem::path(K8_TESTS_DIR) / "golden";
    const std::filesystem::path path = dir / (name + ".sql");
    if (const char* u = std::getenv("K8_UPDATE_GOLDEN"); u && std::string(u) == "1") {
        std::filesystem::create_directories(dir);
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), text) << name;
}

}  // namespace receivables_testkit
