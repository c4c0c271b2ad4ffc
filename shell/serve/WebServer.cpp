// `k8shell serve`: the HTTP side of the browser console, and --check-frames.
#include <CLI/CLI.hpp>
#include <httplib.h>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <set>
#include <sstream>

#include "K8Shell.h"
#include "K8ShellPackages.h"
#include "cli/K8CliWords.h"
#include "Serve.h"
#include "WebConsole.h"
#include "WebHttp.h"
#include "WebRender.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"

namespace k8shell::serve {

using json = nlohmann::json;

namespace {

// Request bodies other than uploads are small JSON texts.
constexpr size_t kMaxJsonBody = size_t(1) << 20;
constexpr size_t kHttpThreads = 128;
// Serves as both the keep-alive and the read timeout, so raising it lets a silent connection hold
// one of the pool's threads for longer.
constexpr time_t kKeepAliveSeconds = 5;

// Works byte by byte, so a UTF-8 character becomes several escapes: "é" (C3 A9) gives "%C3%A9" and
// a space gives "%20".
std::string PercentEncode(const std::string& s) {
    std::string out;
    static const char* hex = "0123456789ABCDEF";
    // The byte must be unsigned: a negative char is not a valid argument for isalnum and would
    // make c >> 4 a negative index into hex.
    for (unsigned char c : s)
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') out += char(c);
        else out += '%', out += hex[c >> 4], out += hex[c & 15];
    return out;
}

// A reply with a file name becomes a download. The filename*=UTF-8'' form of the header takes
// percent-encoded ASCII only, which is what lets Chinese names through.
void Send(httplib::Response& res, const TReply& r) {
    res.status = r.Status;
    if (!r.FileName.empty())
        res.set_header("Content-Disposition", "attachment; filename*=UTF-8''" + PercentEncode(r.FileName));
    res.set_content(r.Body, r.ContentType.c_str());
}

void SendError(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(json{{"error", message}}.dump(), "application/json; charset=utf-8");
}

// A request's JSON body: an object of at most kMaxJsonBody bytes.
bool ParseJsonBody(const httplib::Request& req, json& body, httplib::Response& res) {
    // (the body is read after the pre-routing handler: its size is looked at here)
    if (req.body.size() > kMaxJsonBody) {
        // On each false return the error is already in res, so the caller just returns.
        SendError(res, 413, "请求内容过大，未处理。");
        return false;
    }
    // With exceptions turned off, malformed text yields a discarded value instead of throwing. An
    // empty body counts as {}, so a call without arguments may be posted with no body.
    body = json::parse(req.body.empty() ? std::string("{}") : req.body, nullptr, false);
    // Valid JSON such as [1] or 5 is refused too, because the callers look values up by key.
    if (body.is_discarded() || !body.is_object()) {
        SendError(res, 400, "请求内容不是 JSON 对象。");
        return false;
    }
    return true;
}

// The signal handler only sets this flag, since very little may be called from inside one.
// ServeMain's watcher thread reads it.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// The person in front of --check-frames: every box is noted and answered
// with its cancel (else its default), modal windows are rendered and closed.
class TCheckUser : public platform::IK8UserInteraction {
public:
    // Cleared before each frame; CheckFrames prints only the first text of a frame.
    std::vector<std::string> Boxes;
    // Set anew for each frame, because the lambda refers to locals of that turn of the loop.
    std::function<void(platform::TForm&)> OnModal;
    int MessageBox(const platform::TMessageBoxInfo& box) override {
        Boxes.push_back(box.Text);
        if (platform::ResultInButtons(platform::mrCancel, box.Buttons)) return platform::mrCancel;
        // A box with Yes and No but no cancel is answered No; one with neither cancel nor No gets
        // its own default.
        if (platform::ResultInButtons(platform::mrNo, box.Buttons)) return platform::mrNo;
        return box.DefaultResult;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool FileDialog(platform::TFileDialogInfo&) override { return false; }
    bool SelectDirectory(const std::string&, const std::string&, std::string&) override { return false; }
    void ActOnModalForm(platform::TForm& form) override {
        // Rendered before the close, so that the window is seen as it was opened.
        if (OnModal) OnModal(form);
        form.Close(true);
    }
};

// Hands out 1, 2, 3 and so on, a new number at every call even for the same component. That is
// enough for CheckFrames, which only measures the HTML and reports its placeholders.
class TCountingIds : public TRenderIds {
public:
    int Id(const platform::TComponent&) override { return ++n_; }

private:
    int n_ = 0;
};

// Keeps a message inside the one report line its frame gets; each CR and LF becomes a space, so
// "\r\n" leaves two.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Lower case and without padding: 0x7F200001 prints as "0x7f200001", 10 as "0xa".
std::string HexId(uint32_t v) {
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

}  // namespace

// Opens each registered frame once on a fresh in-memory database, renders the windows that appear,
// closes them and writes one line per frame, then a summary. Returns 1 if the preparation or any
// frame failed; frames that merely decline to open alone do not count as failures.
int CheckFrames(const std::string& packageFolder, std::ostream& out) {
    std::ostringstream said;
    TK8Shell shell(said);
    TCheckUser user;
    try {
        shell.SetPackages(LoadPackages(packageFolder));
        platform::SetCurrentUser(&user);
        shell.OpenDatabase(":memory:");
        shell.Login("", "");
        shell.Execute("setup all");
    } catch (const std::exception& e) {
        // The platform holds a pointer to the local user object, so it is cleared here and again
        // at the normal end, before that object goes away.
        platform::SetCurrentUser(nullptr);
        out << "准备失败：" << e.what() << "\n";
        return 1;
    }
    int frames = 0, failed = 0, alone = 0, placeholders = 0, skipped = 0;
    std::set<uint32_t> seen;
    for (const auto& entry : platform::FrameRegistry().Entries()) {
        // A key registered more than once is opened only the first time; the repeats enter none of
        // the counters.
        if (!seen.insert(entry.Key).second) continue;
        if (!entry.Info.Create) {
            ++skipped;  // an abstract base: nothing to open
            continue;
        }
        ++frames;
        user.Boxes.clear();
        std::vector<std::string> lines;
        bool renderFailed = false;
        // Called in two ways: through OnModal while OpenFrame is still running, and afterwards for
        // the non-modal windows left open. It catches its own exceptions, as in the modal case
        // they would otherwise unwind through the platform's opening code.
        auto render = [&](platform::TForm& form, const char* how) {
            try {
                TCountingIds ids;
                TRendered r = RenderForm(form, ids);
                std::string line = std::string(how) + "“" + form.Caption() + "”（" + std::to_string(r.Html.size()) + " 字节）";
                if (!r.Placeholders.empty()) {
                    placeholders += int(r.Placeholders.size());
                    line += " 占位：";
                    for (size_t i = 0; i < r.Placeholders.size(); ++i) line += (i ? "、" : "") + r.Placeholders[i];
                }
                lines.push_back(line);
            } catch (const std::exception& e) {
                renderFailed = true;
                lines.push_back(std::string("显示失败：") + e.what());
            }
        };
        user.OnModal = [&](platform::TForm& form) { render(form, "模式窗口"); };
        std::string error;  // what escaped the kit: a failure
        // Marks where this frame's windows begin in the list of open forms. With 0 open before and
        // two opened by the frame, indexes 0 and 1 are rendered. This relies on new forms being
        // added at the end.
        const size_t before = platform::OpenForms().size();
        try {
            platform::RunUserStep([&] { platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, entry.Key); });
        } catch (const std::exception& e) {
            error = e.what();
        }
        const auto open = platform::OpenForms();
        for (size_t i = before; i < open.size(); ++i) render(*open[i], "窗口");
        try {
            // Runs even after a failed opening, so that windows left behind do not carry over to
            // the next frame. An error here is reported only if the opening raised none.
            platform::RunUserStep([] { platform::GetFrameMgr().CloseAll(); });
        } catch (const std::exception& e) {
            if (error.empty()) error = std::string("关闭失败：") + e.what();
        }
        const bool bad = !error.empty() || renderFailed;
        // A frame that ends its own opening (it needs what its caller hands
        // it) is told with its words; nothing failed in the console.
        const bool declined = !bad && lines.empty();
        if (bad) ++failed;
        // Declined means that nothing threw and no window, modal or not, was rendered.
        if (declined) ++alone;
        out << (bad ? "失败 " : declined ? "未单独打开 " : "") << HexId(entry.Key) << " " << entry.Info.Name;
        for (const auto& l : lines) out << " " << l;
        // One reason per line: an error comes before any box text, and the note about a silent end
        // is used only when there is neither.
        if (!error.empty()) out << " 错误：" << OneLine(error);
        else if (!user.Boxes.empty()) out << (declined ? " 框架的提示：" : " 提示：") << OneLine(user.Boxes.front());
        else if (declined) out << " 框架结束了打开，没有提示";
        out << "\n";
    }
    platform::SetCurrentUser(nullptr);
    // Failed and declined frames never overlap, so the rest were shown: 10 frames with 1 failed
    // and 2 declined leave 7. Abstract ones are not part of the 10.
    out << "框架 " << frames << " 个：" << frames - failed - alone << " 个打开并显示，" << alone
        << " 个不能单独打开（需要调用方给的对象），" << failed << " 个失败；占位控件 " << placeholders << " 个";
    if (skipped) out << "（另有 " << skipped << " 个抽象框架类不能打开）";
    out << "\n";
    return failed ? 1 : 0;
}

// Parses the options, opens the shell on the database, builds the console on it and the HTTP
// server on the console, then blocks in Run until the server stops. Returns 2 if the shell cannot
// be prepared or the server cannot listen, and 0 after a normal end.
int ServeMain(int argc, char** argv) {
    CLI::App app{"k8shell serve：在浏览器中使用平台的各个界面"};
    k8cli::Prepare(app, "k8shell serve");
    std::string database = "k8.db";
    std::string packageFolder = DefaultPackageFolder();
    std::string address = "127.0.0.1";
    int port = 8270;
    int sqlType = 1;
    std::vector<std::string> settings;
    int idleMinutes = 30;
    int maxUploadMB = 20;
    int maxSessions = 64;
    int maxPerUser = 8;
    bool checkFrames = false;
    app.add_option("-d,--database", database, "数据库文件，或数据库服务器 postgresql://用户@主机:端口/库名")->capture_default_str();
    app.add_option("--packages", packageFolder, "程序包所在目录")->capture_default_str();
    app.add_option("--sql-type", sqlType, "SQL 类型：1 Oracle，2 SQL Server")->check(k8cli::OneOf({1, 2}));
    app.add_option("--set", settings, "安装设置 名称=值（可重复）");
    app.add_option("--address", address, "监听地址（缺省只接受本机访问）")->capture_default_str();
    app.add_option("--port", port, "端口（0：任选一个空闲端口）")->capture_default_str()->check(k8cli::Range(0, 65535));
    app.add_option("--idle-minutes", idleMinutes, "会话空闲多少分钟后结束")->capture_default_str()->check(k8cli::Range(1, 24 * 60));
    app.add_option("--max-upload-mb", maxUploadMB, "上传文件的大小上限（MB）")->capture_default_str()->check(k8cli::Range(1, 1024));
    app.add_option("--max-sessions", maxSessions, "同时登录的会话上限")->capture_default_str()->check(k8cli::Range(1, 10000));
    app.add_option("--max-user-sessions", maxPerUser, "每个用户同时登录的会话上限")->capture_default_str()->check(k8cli::Range(1, 1000));
    app.add_flag("--check-frames", checkFrames, "在新建的内存库上执行 setup all 后逐个打开并显示所有注册的框架，然后退出");
    try {
        // CLI11 also reports --help by throwing a ParseError, so the handler below serves help
        // requests as well as mistakes.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return k8cli::Exit(app, e, std::cout, std::cerr, "k8shell serve", [](const std::vector<std::string>&) {
            return std::string("k8shell serve 只接受选项，如 k8shell serve -d k8.db --port 8270；"
                               "主控台的命令在浏览器中执行，或用 k8shell -c。");
        });
    }
    // Leaves before the database option is used: the check works on its own in-memory database.
    if (checkFrames) return CheckFrames(packageFolder, std::cout);

    std::ostringstream said;
    TK8Shell shell(said);
    try {
        shell.SetPackages(LoadPackages(packageFolder));
        shell.OpenDatabase(database, sqlType, settings);
        shell.Login("", "");
    } catch (const std::exception& e) {
        std::cerr << "k8shell：" << e.what() << "\n";
        return 2;
    }
    if (!said.str().empty()) std::cout << said.str();
    // The console is given this same stream, so the startup text just printed is emptied out first
    // and does not turn up again there.
    said.str("");

    TConsoleLimits limits;
    limits.IdleTimeout = std::chrono::minutes(idleMinutes);
    // Megabytes to bytes: 20 becomes 20971520.
    limits.MaxUpload = size_t(maxUploadMB) << 20;
    limits.MaxSessions = size_t(maxSessions);
    limits.MaxSessionsPerUser = size_t(maxPerUser);
    TWebConsole console(shell, said, limits);
    // Declared after console and therefore destroyed before it, as the server's handlers keep a
    // plain pointer to the console.
    std::unique_ptr<TConsoleHttp> http;
    try {
        // The constructor already binds the port, so a port in use ends the program before the
        // console is started.
        http = std::make_unique<TConsoleHttp>(console, address, port, limits.MaxUpload);
    } catch (const std::exception& e) {
        std::cerr << "k8shell：" << e.what() << "\n";
        return 2;
    }
    // Only a notice; the server starts all the same.
    if (console.Users().List().empty())
        std::cout << "数据库中还没有用户，无法登录：先运行 k8shell users add admin --admin（或设置 K8_ADMIN_PASSWORD 后 setup all）。" << std::endl;
    console.Start();
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::thread watcher([&] {
        while (!g_stop && http->Running()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        http->Stop();
    });
    // The socket is already listening, so a browser that connects now waits in the queue until Run
    // accepts it. HostPort holds the real port even for --port 0.
    std::cout << "k8shell 主控台已启动：http://" << http->HostPort() << "/（按 Ctrl+C 结束）" << std::endl;
    http->Run();
    // Run can also return without a signal; raising the flag ends the watcher's loop, so the join
    // does not hang.
    g_stop = 1;
    watcher.join();
    // Comes after Run has returned, when no request handler is using the console any more.
    console.Stop();
    std::cout << "k8shell 主控台已结束。" << std::endl;
    return 0;
}

// ---------------------------------------------------------------- the HTTP server

struct TConsoleHttp::TImpl {
    httplib::Server Server;
    std::string HostPort;
    int Port = 0;
    int Socket = -1;  // the listening socket (the server's own)
    // The "host:port" texts accepted in Host and Origin; filled in the constructor and only read
    // by the handlers.
    std::set<std::string> Hosts;
};

// Binds, listens and registers the routes, but accepts nothing until Run. Throws EQELException if
// the address and port cannot be listened on.
TConsoleHttp::TConsoleHttp(TWebConsole& console, const std::string& address, int port, size_t maxUpload)
    : impl_(std::make_unique<TImpl>()) {
    httplib::Server& server = impl_->Server;
    // Each connection holds a thread while it is open (an idle browser's
    // kept-alive connection too): enough of them that idle clients never
    // keep the others waiting, and idle connections closed soon.
    server.new_task_queue = [] { return new httplib::ThreadPool(kHttpThreads); };
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    server.set_read_timeout(kKeepAliveSeconds, 0);
    // One mebibyte above the upload limit, so 21 MiB for a limit of 20. JSON bodies have their
    // own, smaller bound in ParseJsonBody.
    server.set_payload_max_length(maxUpload + (size_t(1) << 20));
    // The port is this console's alone: SO_REUSEADDR only (the library's
    // SO_REUSEPORT would let a second console listen on it too and share
    // the connections). The socket last made is the one bound.
    TImpl* self = impl_.get();
    // Must be registered before the bind below, which creates the socket and calls this. It
    // captures the TImpl, whose heap address stays the same.
    server.set_socket_options([self](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        self->Socket = sock;
    });
    // Both ways give the port actually bound, or -1 on failure; for port 0 the system picks it.
    const int bound = port == 0 ? server.bind_to_any_port(address) : (server.bind_to_port(address, port) ? port : -1);
    // The library listens with a queue of 5: many people connecting at once
    // would overflow it and lose requests. The bound socket listens again
    // with the system's longest queue.
    const bool listens = bound > 0 && impl_->Socket >= 0 && ::listen(impl_->Socket, SOMAXCONN) == 0;
    if (!listens) {
        // The throw below means the destructor, and so Stop, will not run; a socket that was bound
        // but cannot listen is closed by hand.
        if (bound > 0 && impl_->Socket >= 0) ::close(impl_->Socket);
        throw platform::EQELException("无法在 " + address + ":" + std::to_string(port) + " 上监听。");
    }
    impl_->Port = bound;
    impl_->HostPort = (address.find(':') != std::string::npos ? "[" + address + "]" : address) + ":" + std::to_string(bound);
    // The page's own origins: the address it was opened at (localhost too for a loopback address).
    impl_->Hosts = {impl_->HostPort};
    if (address == "127.0.0.1" || address == "::1") impl_->Hosts.insert("localhost:" + std::to_string(bound));
    const std::set<std::string>* ownHosts = &impl_->Hosts;
    // Captured as a plain pointer by the routes below, so the console must outlive this server.
    TWebConsole* c = &console;
    server.set_pre_routing_handler([ownHosts](const httplib::Request& req, httplib::Response& res) {
        // The headers are set before the checks, so refusals carry them too.
        res.set_header("Cache-Control", "no-store");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("X-Frame-Options", "DENY");
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; frame-ancestors 'none'");
        // A page of another site (or another name for this machine) gets nothing.
        const std::set<std::string>& hosts = *ownHosts;
        const std::string host = req.get_header_value("Host");
        if (!host.empty() && !hosts.count(host)) {
            SendError(res, 403, "拒绝访问：请求的主机名“" + host + "”不是本主控台的地址。");
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::string origin = req.get_header_value("Origin");
        if (!origin.empty() && !hosts.count(origin.rfind("http://", 0) == 0 ? origin.substr(7) : origin)) {
            SendError(res, 403, "拒绝来自其他来源（" + origin + "）的请求。");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.get_header_value("Sec-Fetch-Site") == "cross-site") {
            SendError(res, 403, "拒绝来自其他网站的请求。");
            return httplib::Server::HandlerResponse::Handled;
        }
        // Unhandled passes the request on to the routes below.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    auto page = [](const httplib::Request& req, httplib::Response& res) {
        std::string body, type;
        if (!StaticAsset(req.path, body, type)) return SendError(res, 404, "没有这个页面。");
        res.set_content(body, type.c_str());
    };
    server.Get("/", page);
    // Browsers ask for an icon by themselves; an empty 204 answers them without a 404.
    server.Get("/favicon.ico", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    server.Get("/console.js", page);
    server.Get("/console.css", page);
    server.Get("/api/units", [c](const httplib::Request&, httplib::Response& res) { Send(res, c->Units()); });
    // httplib tries routes in the order they were registered, so login and upload must stay above
    // the general /api/ pattern, which matches their paths too.
    server.Post("/api/login", [c](const httplib::Request& req, httplib::Response& res) {
        json body;
        if (!ParseJsonBody(req, body, res)) return;
        if (const std::string why = CheckRequestBody(body); !why.empty()) return SendError(res, 400, why);
        // A missing key falls back to "", but value() throws if the key holds something other than
        // a string.
        Send(res, c->Login(body.value("user", ""), body.value("password", ""), body.value("date", ""),
                           body.value("org", ""), req.remote_addr));
    });
    server.Post("/api/upload", [c](const httplib::Request& req, httplib::Response& res) {
        // The body is the raw file and the name comes from a request parameter, so no JSON parsing
        // or JSON size limit applies.
        Send(res, c->Upload(req.get_header_value("X-K8-Token"), req.get_param_value("name"), req.body));
    });
    server.Post(R"(/api/(\w+))", [c](const httplib::Request& req, httplib::Response& res) {
        json body;
        // A logout ends the session whatever its body holds.
        if (req.matches[1] == "logout" && req.body.size() <= kMaxJsonBody) {
            body = json::parse(req.body.empty() ? std::string("{}") : req.body, nullptr, false);
            // Broken or non-object JSON becomes {} here. A logout body above kMaxJsonBody goes the
            // ordinary way instead and gets the 413.
            if (body.is_discarded() || !body.is_object()) body = json::object();
        } else if (!ParseJsonBody(req, body, res)) {
            return;
        }
        // The word matched in the path is the name of the call, and the session is given by the
        // token header.
        Send(res, c->Call(req.get_header_value("X-K8-Token"), req.matches[1], body));
    });
    // Takes what escapes a handler and answers with a fixed text; the exception's own message is
    // not sent.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        SendError(res, 500, "主控台处理请求时出错。");
    });

}

TConsoleHttp::~TConsoleHttp() { Stop(); }
int TConsoleHttp::Port() const { return impl_->Port; }
const std::string& TConsoleHttp::HostPort() const { return impl_->HostPort; }
// Serves on the socket bound by the constructor and blocks until the server is stopped.
void TConsoleHttp::Run() { impl_->Server.listen_after_bind(); }
void TConsoleHttp::Stop() { impl_->Server.stop(); }
bool TConsoleHttp::Running() const { return impl_->Server.is_running(); }

}  // namespace k8shell::serve
