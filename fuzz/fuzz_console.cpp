// libFuzzer target for the browser console's requests, without a socket: a
// request body (JSON text) dispatched to a logged-in session as one of the
// page's operations, a login request, and the password and login path
// (user names, new passwords and stored hashes as a person or a damaged
// database hands them). Every answer is a JSON text with a status; nothing
// may crash, hang, raise past the console or leave its answer empty.
//
// The input's first byte chooses the door: 0 a login body, 1 a stored hash
// checked against a password, 2 a user name and a new password, from 3 on
// the operation (state, menu, open, event, answer, rows, download, logout,
// in turn) the rest of the input is the body of. The seeds are the bodies a
// soak run of the console sent (k8shell_serve_soak --seeds).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "K8Shell.h"
#include "WebConsole.h"
#include "platform/core/errors.h"
#include "platform/rightskit/users.h"

namespace {

using namespace k8shell;
using namespace k8shell::serve;
using json = nlohmann::json;

constexpr const char* kUser = "fuzz";
constexpr const char* kPassword = "fuzz-password-1";

struct TConsoleUnderTest {
    std::ostringstream said;
    TK8Shell shell{said};
    std::unique_ptr<TWebConsole> console;
    std::string token;
    int calls = 0;

    TConsoleUnderTest() {
        shell.OpenDatabase(":memory:");
        shell.Login("2025-03-01", "");
        shell.Execute("bill sample");
        TConsoleLimits limits;
        limits.RequestWait = std::chrono::seconds(30);
        console = std::make_unique<TWebConsole>(shell, said, limits);
        console->Users().AddUser(kUser, kPassword);
        console->Start();
    }
    // A session of its own, made again now and then (its windows go with it).
    const std::string& Session() {
        if (token.empty() || ++calls % 200 == 0) {
            if (!token.empty()) console->Call(token, "logout", json{{"discard", true}});
            // The wrong passwords the login door was given slow this user
            // down, as they should: its own login starts from none.
            console->Users().ResetPassword(kUser, kPassword);
            const TReply r = console->Login(kUser, kPassword, "2025-03-01", "001");
            token = r.Status == 200 ? json::parse(r.Body).value("token", "") : "";
            if (token.empty()) {
                std::fprintf(stderr, "a fresh login was refused: %s (sessions: %zu)\n", r.Body.c_str(),
                             console->SessionCount());
                std::abort();
            }
        }
        return token;
    }
};

TConsoleUnderTest& Under() {
    static auto* c = new TConsoleUnderTest();  // one console for the run
    return *c;
}

void Answered(const TReply& r) {
    if (r.Status < 200 || r.Status > 599) std::abort();
    if (r.ContentType.find("json") != std::string::npos && json::parse(r.Body, nullptr, false).is_discarded()) std::abort();
}

}  // namespace

// The console, its database, its sample bill and its first session (the
// password hashes it costs by design) are made once per run, here, so that
// the time of making them counts against no single input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)Under().Session();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    const unsigned door = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto& c = Under();
    if (door == 1 || door == 2) {
        const size_t cut = text.find('\n');
        const std::string first = text.substr(0, cut), second = cut == std::string::npos ? "" : text.substr(cut + 1);
        if (door == 1) {
            (void)platform::rightskit::VerifyPassword(first, second);
            return 0;
        }
        try {
            platform::rightskit::CheckUserName(first);
            platform::rightskit::CheckNewPassword(second);
        } catch (const platform::EQELException&) {
        }
        return 0;
    }
    const json body = json::parse(text, nullptr, false);
    if (door == 0) {
        // The login request as the server takes it: checked, then its fields.
        if (body.is_discarded() || !body.is_object()) return 0;
        if (!CheckRequestBody(body).empty()) return 0;
        const TReply r = c.console->Login(body.value("user", ""), body.value("password", ""), body.value("date", ""),
                                          body.value("org", ""), "10.0.0." + std::to_string(size % 250));
        Answered(r);
        // A login that got in is left as a person leaves: by logging out.
        if (r.Status == 200) c.console->Call(json::parse(r.Body).value("token", ""), "logout", json{{"discard", true}});
        return 0;
    }
    static const char* ops[] = {"state", "menu", "open", "event", "answer", "rows", "download", "logout"};
    const std::string op = ops[(door - 3) % 8];
    if (body.is_discarded()) return 0;
    const std::string& token = c.Session();
    const TReply r = c.console->Call(token, op, body);
    Answered(r);
    // A logout asked about unsaved bills leaves the session as it was.
    if (op == "logout" && r.Status == 200) c.token.clear();
    if (op == "logout" && r.Status != 200 && r.Status != 409 && r.Status != 503) std::abort();
    return 0;
}
