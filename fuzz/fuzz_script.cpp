// libFuzzer target for the shell's script reader: any file is either read
// (UTF-8, its byte-order mark dropped) or refused with EQELException naming
// it; a script read has its folders expanded and every line split into the
// command's words, and the commands that change nothing outside the shell
// (echo, expect, help, status) are run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "FuzzScratch.h"
#include "K8Shell.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/screens/frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string& path = k8fuzz::ScratchFile("fuzz.k8s");
    if (!k8fuzz::WriteScratch(path, bytes, size)) return 0;
    std::string text;
    try {
        text = k8shell::ReadScript(path);
    } catch (const platform::EQELException& e) {
        if (std::string(e.what()).find(path) == std::string::npos) std::abort();
        return 0;
    }
    if (text.starts_with("\xEF\xBB\xBF")) std::abort();
    k8shell::TScriptTempFolder folder;
    std::string expanded;
    try {
        expanded = k8shell::ExpandScriptFolders(text, folder);
    } catch (const platform::EQELException&) {
        return 0;
    }
    // One shell on an in-memory database for every input (as the shell runs a
    // script after opening its database).
    static std::ostringstream out;
    static k8shell::TK8Shell& shell = [] () -> k8shell::TK8Shell& {
        static k8shell::TK8Shell made(out);
        made.OpenDatabase(":memory:");
        return made;
    }();
    out.str("");
    std::istringstream lines(expanded);
    std::string line;
    while (std::getline(lines, line)) {
        try {
            (void)platform::SplitCommandLine(line);
        } catch (const platform::EQELException&) {
            continue;  // a quote not closed is refused by name: fine
        }
        const std::string trimmed = platform::Trim(line);
        const std::string word = platform::LowerCase(trimmed.substr(0, trimmed.find_first_of(" \t")));
        if (word != "echo" && word != "expect" && word != "expectnot" && word != "help" && word != "status") continue;
        try {
            shell.Execute(line);
        } catch (const platform::EQELException&) {
            // a failing step says so: fine
        }
    }
    return 0;
}
