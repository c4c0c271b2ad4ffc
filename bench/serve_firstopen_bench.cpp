// The browser's first open of a list of 100,000 rows, timed through the
// console's HTTP interface as the page drives it: a person logs in (a new
// session), opens 人员管理, opens its organisation tree and picks the
// department of 100,000 employees there; the answer is the window with the employees' list
// (its first screenful of rows and the count of all of them); then the
// person scrolls to the middle and to the end of the list (a window of rows
// each). Beside it, in the same process, the list's own statement (what
// the personnel service's stand-in answers) stepped raw with sqlite3,
// every column read.
//
// The console works on its session's thread and answers on the HTTP
// server's, so the time measured is the process's CPU time (all threads)
// of each open, reported as the benchmark's manual time; the wall time and
// the bytes the page receives are counters beside it. The first open of
// the process (statements compiled, the screen's classes first touched) is
// a counter of its own.
//
//     build/bin/serve_firstopen_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>

#include "BenchRawSql.h"
#include "K8Shell.h"
#include "K8ShellPackages.h"
#include "WebConsole.h"
#include "WebHttp.h"
#include "platform/data/uicontext.h"
#include "platform/sql/sqldb.h"

namespace {

using json = nlohmann::json;
constexpr int kRows = 100000;
constexpr const char* kDept = "{0A000000-0000-0000-0000-000000000002}";
constexpr const char* kPassword = "bench-password-1";

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int FindNumber(const std::string& html, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(html, m, std::regex(pattern))) return 0;
    return std::stoi(m[1]);
}

const char* const kDepartment =
    "insert into JC_BM (RwID, StdCode, StdName, OrgGuid) values (1, '01', '人事科', '{0A000000-0000-0000-0000-000000000002}')";
const char* const kEmployees =
    "insert into Hr_EmpBaseInfo (RwID, EmpGuid, BillTag, BillCode, EmpName, DeptGuid, EmpStatusID, IdCard, Birthday, "
    "SexID, Age, Duty, Mobile, BankAccount, EmpOrderInDept) "
    "with recursive n(i) as (select 0 union all select i + 1 from n where i < 99999) "
    "select i + 1, printf('{0E000000-0000-0000-0000-%012d}', i + 1), 601, printf('E%06d', i), '职员' || i, "
    "'{0A000000-0000-0000-0000-000000000002}', 23, printf('11010519800101%04d', i % 10000), "
    "printf('1980-01-%02d 00:00:00', i % 28 + 1), i % 2 + 1, 20 + i % 40, '职员', printf('139%08d', i), "
    "printf('6222%012d', i), i from n";

// The shell on a fresh database after "setup all" with a department of
// 100,000 employees, and its console on a free port.
struct TConsoleBench {
    std::ostringstream said;
    k8shell::TK8Shell shell{said};
    std::unique_ptr<k8shell::serve::TWebConsole> console;
    std::unique_ptr<k8shell::serve::TConsoleHttp> http;
    std::thread server;
    double firstOpenCpu = 0, firstOpenWall = 0;

    // A database file (each session's login opens its own connection to it),
    // removed at the end.
    std::string folder = [] {
        char name[] = "/tmp/k8-serve-bench-XXXXXX";
        if (!mkdtemp(name)) throw std::runtime_error("no temporary folder");
        return std::string(name);
    }();

    TConsoleBench() {
        // The database made as a person makes it, by the shell's commands in
        // a process of its own; then opened here as "k8shell serve" opens it.
        const std::string db = folder + "/k8.db";
        const std::string make =
            std::string(K8_BENCH_LIB_DIR) + "/../bin/k8shell -d " + db + " --date 2026-12-31 --packages " +
            K8_BENCH_LIB_DIR + " -c 'setup all' -c \"sql " + kDepartment + "\" -c \"sql " + kEmployees + "\" > /dev/null";
        if (std::system(make.c_str()) != 0) throw std::runtime_error("the database was not made: " + make);
        shell.SetPackages(k8shell::LoadPackages(K8_BENCH_LIB_DIR));
        shell.OpenDatabase(db);
        shell.Login("2026-12-31", "");
        console = std::make_unique<k8shell::serve::TWebConsole>(shell, said);
        console->Users().AddUser("bench", kPassword);
        console->Users().SetAdministrator("bench", true);  // every right, as the HR manager has
        console->Start();
        http = std::make_unique<k8shell::serve::TConsoleHttp>(*console, "127.0.0.1", 0, size_t(1) << 20);
        server = std::thread([this] { http->Run(); });
        while (!http->Running()) std::this_thread::yield();
    }
    ~TConsoleBench() {
        http->Stop();
        server.join();
        console->Stop();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

TConsoleBench& Bench() {
    static TConsoleBench bench;
    return bench;
}

// One person in the browser: a session of its own.
class TPage {
public:
    explicit TPage(int port) : cli_("127.0.0.1", port) {
        cli_.set_read_timeout(600, 0);
        cli_.set_keep_alive(true);
        token_ = Post("/api/login", json{{"user", "bench"}, {"password", kPassword}, {"date", "2026-12-31"}, {"org", "001"}})
                     .value("token", "");
        if (token_.empty()) throw std::runtime_error("没有登录");
    }
    ~TPage() { Post("/api/logout", json{{"discard", true}}); }

    json Post(const std::string& path, const json& body) {
        httplib::Headers headers;
        if (!token_.empty()) headers.emplace("X-K8-Token", token_);
        auto r = cli_.Post(path.c_str(), headers, body.dump(), "application/json");
        if (!r) throw std::runtime_error(path + " 没有回答");
        if (r->status != 200) throw std::runtime_error(path + " " + std::to_string(r->status) + " " + r->body.substr(0, 300));
        bytes_ = r->body.size();
        json j = json::parse(r->body);
        if (j.contains("error")) throw std::runtime_error(path + "：" + j.value("error", ""));
        if (j.contains("dialog") && !j["dialog"].is_null())
            throw std::runtime_error(path + " 弹出了对话框：" + j["dialog"].value("text", ""));
        return j;
    }

    // 人员管理, then the department in its organisation tree: answers the
    // employees the list says it has.
    int OpenList() {
        json st;
        int tree = 0;
        for (int attempt = 0;; ++attempt) {
            cpuStart_ = ProcessCpuSeconds();
            wallStart_ = std::chrono::steady_clock::now();
            st = Post("/api/open", json{{"caption", "人员管理"}});
            if (st["window"].is_null()) throw std::runtime_error("没有打开人员管理");
            window_ = st["window"].value("id", 0);
            const std::string html = st["window"].value("html", "");
            tree = FindNumber(html, "data-id=\"(\\d+)\" data-kind=\"TreeView\"");
            if (!tree) throw std::runtime_error("没有组织机构树");
            // The session's data modules read the organisation after its
            // login: a window opened before that has an empty tree.
            if (html.find("data-ev=\"expand\" data-item=\"#0\"") != std::string::npos) break;
            if (attempt == 50) throw std::runtime_error("组织机构树一直是空的");
            Close();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        Post("/api/event", json{{"win", window_}, {"ctl", tree}, {"ev", "expand"}, {"item", "#0"}});
        st = Post("/api/event", json{{"win", window_}, {"ctl", tree}, {"ev", "select"}, {"item", "#1"}});
        const std::string html = st["window"].value("html", "");
        list_ = FindNumber(html, "data-id=\"(\\d+)\" data-kind=\"ListView\"");
        if (const int rows = FindNumber(html, "data-kind=\"ListView\"[^>]*data-rows=\"(\\d+)\"")) return rows;
        // A list that sends all its rows.
        int rows = 0;
        for (size_t at = html.find("<tr data-ev=\"select\""); at != std::string::npos; at = html.find("<tr data-ev=\"select\"", at + 1))
            ++rows;
        return rows;
    }
    double CpuStart() const { return cpuStart_; }
    std::chrono::steady_clock::time_point WallStart() const { return wallStart_; }
    // What the page received for the last request.
    size_t Bytes() const { return bytes_; }
    // A page of rows from top.
    int Scroll(int top) {
        const json st = Post("/api/rows", json{{"win", window_}, {"ctl", list_}, {"top", top}});
        return st.value("rows", 0);
    }
    void Close() { Post("/api/event", json{{"win", window_}, {"ev", "close"}}); }

private:
    httplib::Client cli_;
    std::string token_;
    int window_ = 0, list_ = 0;
    size_t bytes_ = 0;
    double cpuStart_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
};

void BM_BrowserFirstOpenOfTheList(benchmark::State& state) {
    auto& b = Bench();
    double wall = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        TPage page(b.http->Port());
        const int rows = page.OpenList();
        const double cpu = ProcessCpuSeconds() - page.CpuStart();
        const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - page.WallStart()).count();
        if (b.firstOpenCpu == 0) b.firstOpenCpu = cpu, b.firstOpenWall = w;
        state.SetIterationTime(cpu);
        wall += w;
        bytes = page.Bytes();
        if (rows < kRows) state.SkipWithError(("the list says " + std::to_string(rows) + " rows").c_str());
        page.Close();
    }
    state.counters["wall s"] = wall / double(state.iterations());
    state.counters["bytes sent"] = double(bytes);
    state.counters["process first open CPU s"] = b.firstOpenCpu;
    state.counters["process first open wall s"] = b.firstOpenWall;
    state.SetItemsProcessed(int64_t(kRows) * int64_t(state.iterations()));
}
BENCHMARK(BM_BrowserFirstOpenOfTheList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Scrolling the open list: the middle and the end, a page each.
void BM_BrowserScrollOfTheList(benchmark::State& state) {
    auto& b = Bench();
    TPage page(b.http->Port());
    page.OpenList();
    for (auto _ : state) {
        const double cpu0 = ProcessCpuSeconds();
        page.Scroll(kRows / 2);
        page.Scroll(kRows - 30);
        state.SetIterationTime(ProcessCpuSeconds() - cpu0);
    }
    page.Close();
}
BENCHMARK(BM_BrowserScrollOfTheList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The list's own statement, as the personnel service's stand-in runs it
// for the department, stepped raw on the same database.
void BM_RawStatementOfTheList(benchmark::State& state) {
    Bench();
    auto& ctx = *platform::FindCurrentUIContext();
    const std::string sql =
        "select coalesce(c.StdName, '') as CorpName, e.EmpGuid, coalesce(d.StdName, '') as DeptName, e.EmpName, "
        "e.DeptGuid, e.EmpOrderInDept from Hr_EmpBaseInfo e left join JC_BM d on d.OrgGuid = e.DeptGuid left join "
        "JC_BM c on c.OrgGuid = e.CorpGuid and e.CorpGuid <> '' left join Hr_EmpType t on t.RwID = e.EmpStatusID "
        "where e.DeptGuid <> '' and instr('" + std::string(kDept) + "', e.DeptGuid) > 0 and t.StdCode like '01%' "
        "order by d.StdCode, e.EmpOrderInDept, e.EmpName";
    bench::StepRawSql(state, ctx.Database().Handle(), sql, 2, kRows, "not every employee listed");
}
BENCHMARK(BM_RawStatementOfTheList)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
