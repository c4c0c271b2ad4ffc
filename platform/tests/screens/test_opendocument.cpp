// Opening a saved file with the desktop's application: the request recorded
// and reported, the program of the setting started with the path as one
// argument, a program that cannot start reported.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/data/uicontext.h"
#include "platform/screens/clientsession.h"
#include "platform/sql/sqldb.h"
#include "test_util.h"

namespace test_opendocument {

using namespace platform;
using platform::testing::ErrorOf;
namespace fs = std::filesystem;

// Follows a request to open a saved file: RequestOpenDocument reaches the client session, which
// either just records the path or starts the program named in the OpenDocumentCommand setting. The
// fixture keeps a session alive, collects its report lines and, through UseSetting, installs the
// UI context holding the setting. UseSetting has to come before the request it is meant to affect.
class OpenDocument : public ::testing::Test {
protected:
    platform::testing::TTempDir dir{"k8opendoc-"};
    TClientSession session;
    std::vector<std::string> lines;

    void SetUp() override {
        session.OnRequest = [this](const std::string& l) { lines.push_back(l); };
    }
    // The current context is global; left in place, its setting would reach the next test.
    void TearDown() override { SetCurrentUIContext(nullptr); }

    // Replaces the whole context, so a test can call it again for another program. Without a value
    // the setting is left out altogether.
    void UseSetting(std::optional<std::string> command) {
        TAppSettings settings;
        if (command) settings.Set("OpenDocumentCommand", *command);
        SetCurrentUIContext(std::make_unique<TK8UIContext>(TSqlDatabase::Open(":memory:"), settings));
        session.OpenWithDesktop = true;
    }

    // A program that writes each argument it was given on a line of its own.
    fs::path ArgumentWriter(const fs::path& out) {
        // The script writes to a .part file and renames it when done, so the waiting test cannot
        // read half a result. The brackets show where each argument begins and ends.
        const fs::path program = dir.path / "write-args";
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << out.string()
                               << ".part'\nmv '" << out.string() << ".part' '" << out.string() << "'\n";
        ::chmod(program.c_str(), 0755);
        return program;
    }

    // The program runs on its own, so its file is polled for: at most 3000 waits of 10 ms, about
    // 30 seconds. If it does not appear, the result is empty and the caller's comparison fails.
    static std::string WaitForFile(const fs::path& file) {
        for (int i = 0; i < 3000 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(OpenDocument, WithoutAProgramTheRequestIsRecordedAndReported) {
    // No context is installed yet, which must count the same as a setting that names no program.
    RequestOpenDocument("/data/报表 2026.xlsx");
    UseSetting("");  // the setting empty: no program either
    RequestOpenDocument("/data/附件.doc");
    ASSERT_EQ(session.OpenedDocuments().size(), 2u);
    EXPECT_EQ(session.OpenedDocuments()[1], fs::path("/data/附件.doc"));
    EXPECT_EQ(lines, (std::vector<std::string>{"请求打开文件 /data/报表 2026.xlsx", "请求打开文件 /data/附件.doc"}));
}

TEST_F(OpenDocument, ANameWithBlanksAndQuotesReachesTheProgramAsOneArgument) {
    const fs::path out = dir.path / "args.txt";
    const fs::path program = ArgumentWriter(out);
    UseSetting(program.string());
    // Blanks and both kinds of quotes would split or change the path if it went through a shell
    // command line unquoted.
    const fs::path doc = dir.path / "年度 \"决算\" 'A' 报告.txt";
    RequestOpenDocument(doc);
    EXPECT_EQ(WaitForFile(out), "[" + doc.string() + "]\n");
    ASSERT_EQ(session.OpenedDocuments().size(), 1u);
    EXPECT_EQ(lines.at(0), "已用 " + program.string() + " 打开文件 " + doc.string());
}

TEST_F(OpenDocument, AProgramThatCannotStartIsReportedAndNothingRecorded) {
    struct Case {
        std::string program;
        const char* why;
    };
    { std::ofstream(dir.path / "not-executable") << "#!/bin/sh\n"; }
    // A full path, a bare name to be looked up, and a file that exists but was written without
    // execute permission.
    const Case cases[] = {
        {(dir.path / "missing-opener").string(), "找不到这个程序"},
        {"k8-no-such-opener-in-path", "找不到这个程序"},
        {(dir.path / "not-executable").string(), "没有执行它的权限"},
    };
    for (const auto& c : cases) {
        UseSetting(c.program);
        EXPECT_EQ(ErrorOf([] { RequestOpenDocument("/data/a.txt"); }),
                  "无法启动程序“" + c.program + "”：" + c.why + "。");
    }
    EXPECT_TRUE(session.OpenedDocuments().empty());
    EXPECT_TRUE(lines.empty());
}

TEST(OpenDocumentWithoutSession, Raises) {
    // No fixture here, hence no client session to take the request.
    EXPECT_NE(ErrorOf([] { RequestOpenDocument("/data/a.txt"); }).find("没有客户端会话"), std::string::npos);
}

}  // namespace test_opendocument
