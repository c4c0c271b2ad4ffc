// The shell killed (SIGKILL) at random moments of a step leaves the
// database as it was before the step or as it is after it, never between:
// a bill's save, a month end, a batch import, the upgrade of an earlier
// build's file.
//
//   k8shell_crash_safety <k8shell> <make_database> <source folder> [kills per step] [--postgresql]
//
// With --postgresql the bill's save runs on databases of the PostgreSQL
// server named by K8_TEST_POSTGRES_URL (each copy made from the starting
// database as a template); without a server it exits 77 (skipped), or
// fails under CI=true.
//
// Each step runs once to its end from the same starting file, twice, which
// gives the state after it (columns that differ between the two runs, such
// as times and generated keys, are left out of the comparison) and the time
// it takes after the line "echo 步骤开始". Then the shell is started again
// and again on a fresh copy and killed at a random moment of that time; the
// file is then opened as the next start would open it, checked whole, and
// every table the step changes must read as before the step or every one as
// after it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sql/sqldb.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string gShell, gMake, gSource;
// The PostgreSQL server's URL when the databases are on it; empty for files.
std::string gServer;

bool OnServer() { return !gServer.empty(); }

// The server's database standing for a file name of the run (ASCII, its own per run).
std::string ServerName(const fs::path& db) {
    return "k8x_" + std::to_string(::getpid()) + "_" + std::to_string(std::hash<std::string>()(db.filename().string()) % 1000000007);
}

std::string ServerUrl(const fs::path& db) {
    const size_t slash = gServer.find('/', gServer.find("://") + 3);
    const size_t query = gServer.find('?', slash);
    return gServer.substr(0, slash + 1) + ServerName(db) + (query == std::string::npos ? std::string() : gServer.substr(query));
}

// The database as the shell is given it.
std::string DatabaseArg(const fs::path& db) { return OnServer() ? ServerUrl(db) : db.string(); }

// Runs one statement on the server's own database.
void OnServerDatabase(const std::string& sql) {
    auto admin = platform::TSqlDatabase::Open(gServer, {.RunSchemaContributors = false});
    admin->ExecScript(sql);
}

// The stock module set up and its base data entered: where the business
// steps start.
const char* const kPrepare =
    "setup stock\n"
    "login 2026-03-15 001\n"
    "sql insert into jxc_Store (RwID, StdCode, StdName, Level, StoreKind, WPLBID) values (7, '01', '主仓库', 1, 0, 9)\n"
    "sql insert into JC_JLDW (RwID, StdCode, StdName, Level) values (1, '01', '个', 1)\n"
    "sql insert into JC_WP (RwID, StdCode, StdName, Level, JLDWID, IsSelectable) values (9, '01', '食品', 1, 0, 0)\n"
    "sql insert into JC_WP (RwID, StdCode, StdName, Level, JLDWID, IsSelectable, SafeQty, StoreID, ABCClass) values"
    " (10, '0101', '大米', 2, 1, 1, 8, 7, 'A'), (11, '0102', '牛奶', 2, 1, 1, 2, 7, 'A')\n"
    "sql insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (1, '01', '张三', -1, 407)\n"
    "sql insert into JC_BM (RwID, StdCode, StdName, Level) values (1, '01', '厨房', 1)\n";
fs::path gWork;
std::atomic<int> gFailures{0};

void Fail(const std::string& what) {
    std::cerr << "失败：" << what << std::endl;
    ++gFailures;
}

struct TShellRun {
    pid_t Pid = 0;
    int In = -1;
    int Out = -1;
};

// Starts the shell on the database, its commands read from a pipe and its
// output line-buffered into another (a line is seen when the shell has
// written it).
TShellRun StartShell(const fs::path& db, const std::vector<std::string>& extraArgs = {}) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, gWork.c_str());
    std::vector<std::string> args = {"/usr/bin/stdbuf", "-oL", "-eL", gShell, "--database", DatabaseArg(db)};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    TShellRun run;
    const int rc = posix_spawn(&run.Pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (rc != 0) throw std::runtime_error("posix_spawn");
    run.In = in[1];
    run.Out = out[0];
    return run;
}

void Feed(TShellRun& run, const std::string& lines, bool last) {
    std::string_view rest(lines);
    while (!rest.empty()) {
        const ssize_t n = write(run.In, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        rest.remove_prefix(size_t(n));
    }
    if (last) {
        close(run.In);
        run.In = -1;
    }
}

// Reads the shell's output until the marker (true) or its end (false).
bool WaitForMarker(TShellRun& run, std::string& text) {
    static const std::string kMarker = "步骤开始";
    char chunk[4096];
    for (;;) {
        if (text.find(kMarker) != std::string::npos) return true;
        const ssize_t n = read(run.Out, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.append(chunk, size_t(n));
    }
}

int Finish(TShellRun& run, std::string& text) {
    if (run.In >= 0) close(run.In);
    run.In = -1;
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(run.Out, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(chunk, size_t(n));
    }
    close(run.Out);
    int status = 0;
    while (waitpid(run.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

void CopyDatabase(const fs::path& from, const fs::path& to) {
    if (OnServer()) {
        // One copy of the template at a time: the server refuses a template another copy is reading.
        static std::mutex copying;
        std::lock_guard guard(copying);
        OnServerDatabase("DROP DATABASE IF EXISTS " + ServerName(to) + " WITH (FORCE)");
        OnServerDatabase("CREATE DATABASE " + ServerName(to) + " TEMPLATE " + ServerName(from));
        return;
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ec;
        fs::remove(to.string() + suffix, ec);
        if (fs::exists(from.string() + suffix)) fs::copy_file(from.string() + suffix, to.string() + suffix);
    }
}

void RemoveDatabase(const fs::path& db) {
    if (OnServer()) {
        OnServerDatabase("DROP DATABASE IF EXISTS " + ServerName(db) + " WITH (FORCE)");
        return;
    }
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(db.string() + suffix, ec);
    for (const auto& e : fs::directory_iterator(db.parent_path(), ec))
        if (e.path().filename().string().starts_with(db.filename().string() + ".") && e.path().extension() == ".bak")
            fs::remove(e.path(), ec);
}

// Every table: its column names and the text of each row.
using TTableRows = std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::vector<std::string>>>>;

TTableRows ReadTables(platform::TSqlDatabase& db) {
    TTableRows tables;
    std::vector<std::string> names;
    auto rs = db.IsServer() ? db.Query("select table_name from information_schema.tables where table_schema = 'public'"
                                       " and table_type = 'BASE TABLE'")
                            : db.Query("select name from sqlite_master where type = 'table' and name not like 'sqlite_%'");
    for (rs->First(); !rs->Eof(); rs->Next()) names.push_back(rs->Fields(0).AsString());
    for (const std::string& name : names) {
        // On a server the row-identifier counter moves in a short transaction
        // of its own, ahead of the rows it numbers: a step cut short leaves a
        // gap in the identifiers, never a half-written bill.
        if (db.IsServer() && name == "qel_ids") continue;
        auto rows = db.Query("select * from \"" + name + "\"");
        auto& [columns, values] = tables[name];
        for (int c = 0; c < rows->FieldCount(); ++c) columns.push_back(rows->Fields(c).FieldName());
        for (rows->First(); !rows->Eof(); rows->Next()) {
            std::vector<std::string> row;
            for (int c = 0; c < rows->FieldCount(); ++c)
                row.push_back(rows->Fields(c).IsNull() ? std::string("\x01") : rows->Fields(c).AsString());
            values.push_back(std::move(row));
        }
    }
    return tables;
}

TTableRows ReadFile(const fs::path& db, bool readOnly = false) {
    if (OnServer()) {
        auto open = platform::TSqlDatabase::Open(ServerUrl(db), {.RunSchemaContributors = false});
        return ReadTables(*open);
    }
    auto open = platform::TSqlDatabase::Open(db.string(), {.RunSchemaContributors = false, .ReadOnly = readOnly});
    const std::string check = open->QueryValue("PRAGMA integrity_check").AsString();
    if (check != "ok") Fail(db.string() + " 不完整：" + check);
    return ReadTables(*open);
}

// The schema version a file records (the shell's, with its packages; this
// program has none of their tables).
int64_t VersionOf(const fs::path& db) {
    if (OnServer()) return 0;  // the upgrade of a file is the embedded engine's
    auto open = platform::TSqlDatabase::Open(db.string(), {.RunSchemaContributors = false, .ReadOnly = true});
    return open->QueryValue("PRAGMA user_version").AsInt64();
}

// A table's rows over the columns kept, sorted: the same whatever the order.
std::vector<std::string> Signature(const std::pair<std::vector<std::string>, std::vector<std::vector<std::string>>>& table,
                                   const std::set<std::string>& volatileColumns) {
    std::vector<std::string> out;
    for (const auto& row : table.second) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c)
            if (!volatileColumns.count(table.first[c])) line += row[c] + '\x02';
        out.push_back(std::move(line));
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::set<std::string> VolatileColumns(const TTableRows::mapped_type& a, const TTableRows::mapped_type& b) {
    std::set<std::string> columns;
    if (a.first != b.first) return {a.first.begin(), a.first.end()};
    for (size_t c = 0; c < a.first.size(); ++c) {
        std::vector<std::string> x, y;
        for (const auto& row : a.second) x.push_back(row[c]);
        for (const auto& row : b.second) y.push_back(row[c]);
        std::sort(x.begin(), x.end());
        std::sort(y.begin(), y.end());
        if (x != y) columns.insert(a.first[c]);
    }
    return columns;
}

// The columns that stamp when a row was last written (today's date with a
// time of day): two whole runs inside one second write the same stamp, a
// killed run another, and the stamp says when, not what the step changed.
std::set<std::string> WriteTimeColumns(const TTableRows::mapped_type& table) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char today[16];
    std::strftime(today, sizeof today, "%Y-%m-%d ", &local);
    std::set<std::string> columns;
    for (size_t c = 0; c < table.first.size(); ++c)
        for (const auto& row : table.second) {
            const std::string& v = row[c];
            if (v.size() == 19 && v.starts_with(today) && v[13] == ':' && v[16] == ':' && !v.ends_with("00:00:00")) {
                columns.insert(table.first[c]);
                break;
            }
        }
    return columns;
}

struct TStep {
    std::string Name;
    std::string Before;    // the commands that lead to the step
    std::string Step;      // the step itself
    bool Upgrade = false;  // the step is the opening of an earlier build's file
    std::vector<std::string> Args = {};  // the shell's options for the step
};

const std::string kMarkerLine = "echo 步骤开始\n";

// Starts the shell and brings it to the step: the moment the step begins.
TShellRun StartAtStep(const TStep& step, const fs::path& db, std::string& text, bool& reached) {
    TShellRun run = StartShell(db, step.Args);
    if (step.Upgrade) {
        Feed(run, step.Before + step.Step, true);
        reached = true;
        return run;
    }
    Feed(run, step.Before + kMarkerLine, false);
    reached = WaitForMarker(run, text);
    if (reached) Feed(run, step.Step, true);
    return run;
}

// The tables a step changes: what each reads before the step and after it,
// over the columns that are the same from run to run.
struct TChange {
    std::map<std::string, std::set<std::string>> VolatileColumns;
    std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> Expected;
};

TChange RunStep(const TStep& step, const fs::path& start, int kills, std::mt19937& random) {
    TChange change;
    std::cout << "== " << step.Name << std::endl;
    const fs::path db = gWork / (step.Name + ".db");
    // Two whole runs: the state after the step and the time it takes.
    TTableRows after[2];
    int64_t upgradedVersion = 0;  // the schema version the shell records
    double seconds = 0;
    for (int i = 0; i < 2; ++i) {
        RemoveDatabase(db);
        CopyDatabase(start, db);
        const auto started = Clock::now();
        std::string text;
        bool marked = false;
        TShellRun run = StartAtStep(step, db, text, marked);
        const auto from = step.Upgrade ? started : Clock::now();
        const int status = Finish(run, text);
        seconds = std::max(seconds, std::chrono::duration<double>(Clock::now() - from).count());
        if (!marked || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            Fail(step.Name + " 的完整运行没有成功：\n" + text);
            return change;
        }
        after[i] = ReadFile(db);
        upgradedVersion = VersionOf(db);
    }
    const TTableRows before = ReadFile(start, true);
    // The tables the step changes, and what they read before and after.
    auto& volatileColumns = change.VolatileColumns;
    auto& expected = change.Expected;
    for (const auto& [name, table] : after[0]) {
        const auto other = after[1].find(name);
        if (other == after[1].end()) continue;
        auto columns = VolatileColumns(table, other->second);
        for (const auto& c : WriteTimeColumns(table)) columns.insert(c);
        const auto was = before.find(name);
        std::vector<std::string> beforeRows;
        if (was != before.end()) {
            if (was->second.first != table.first) {
                // the columns changed (an upgrade): the table's rows as it held them
                beforeRows = Signature(was->second, {});
            } else {
                beforeRows = Signature(was->second, columns);
            }
        }
        std::vector<std::string> afterRows = Signature(table, columns);
        if (was != before.end() && was->second.first == table.first && beforeRows == afterRows) continue;
        volatileColumns[name] = columns;
        expected[name] = {beforeRows, afterRows};
    }
    std::cout << "   改变的表 " << expected.size() << " 个，步骤用时 " << seconds << " 秒" << std::endl;
    if (expected.empty()) {
        Fail(step.Name + " 没有改变任何表");
        return change;
    }
    // Four shells at a time, each on its own copy.
    std::mutex lock;
    int asBefore = 0, asAfter = 0, next = 0;
    bool stop = false;
    const auto killer = [&](int slot, unsigned seedValue) {
        std::mt19937 own(seedValue);
        // The upgrade comes after the packages are loaded: its kills fall in
        // the second half of the shell's run (four shells at a time run slower than one).
        std::uniform_real_distribution<double> moment(step.Upgrade ? seconds * 0.5 : 0, seconds * (step.Upgrade ? 2.0 : 1.05));
        const fs::path mine = gWork / (step.Name + std::to_string(slot) + ".db");
        for (;;) {
            int k;
            {
                std::lock_guard guard(lock);
                if (stop || next >= kills) break;
                k = next++;
            }
            RemoveDatabase(mine);
            CopyDatabase(start, mine);
            std::string text;
            bool reached = false;
            TShellRun run = StartAtStep(step, mine, text, reached);
            if (!reached) {
                Finish(run, text);
                std::lock_guard guard(lock);
                Fail(step.Name + " 没有到达步骤：\n" + text);
                stop = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::duration<double>(moment(own)));
            kill(run.Pid, SIGKILL);
            Finish(run, text);
            const TTableRows now = ReadFile(mine);
            bool allBefore = true, allAfter = true;
            std::string between;
            for (const auto& [name, rows] : expected) {
                const auto it = now.find(name);
                std::vector<std::string> have;
                if (it != now.end()) {
                    const auto& columns = it->second.first;
                    const auto was = before.find(name);
                    const bool oldShape = was != before.end() && was->second.first == columns &&
                                          after[0].at(name).first != columns;
                    have = Signature(it->second, oldShape ? std::set<std::string>{} : volatileColumns.at(name));
                }
                const bool was = have == rows.first, is = have == rows.second;
                allBefore = allBefore && was;
                allAfter = allAfter && is;
                if (!was && !is) between += " " + name;
            }
            const bool done = allAfter && !allBefore;
            std::string problem;
            if (!allBefore && !allAfter)
                problem = "第 " + std::to_string(k + 1) + " 次终止后数据库处于中间状态：" +
                          (between.empty() ? std::string("部分表已改变") : "表" + between);
            if (problem.empty() && step.Upgrade) {
                // An upgrade is whole with its copy, or not begun.
                const bool upgraded = VersionOf(mine) == upgradedVersion && upgradedVersion != VersionOf(start);
                bool copy = false;
                for (const auto& e : fs::directory_iterator(gWork))
                    if (e.path().filename().string().starts_with(mine.filename().string() + ".") &&
                        e.path().extension() == ".bak" && upgraded) {
                        copy = true;
                        if (ReadFile(e.path(), true).size() != before.size()) problem = "副本不是升级前的文件";
                    }
                if (upgraded != done)
                    problem = std::string("版本号与表不一致（") + (upgraded ? "已记下新版本" : "未记下新版本") +
                              (done ? "，表已升级）" : "，表未升级）") + "\n" + text;
                if (upgraded && !copy) problem = "升级了，却没有副本";
            }
            std::lock_guard guard(lock);
            if (!problem.empty()) Fail(step.Name + " " + problem);
            else if (done) ++asAfter;
            else ++asBefore;
        }
        RemoveDatabase(mine);
    };
    std::vector<std::thread> shells;
    for (int slot = 0; slot < 4; ++slot) shells.emplace_back(killer, slot, unsigned(random()));
    for (auto& t : shells) t.join();
    std::cout << "   终止 " << kills << " 次：步骤前 " << asBefore << " 次，步骤后 " << asAfter << " 次" << std::endl;
    RemoveDatabase(db);
    return change;
}

// A small file system of its own (tmpfs) under the work folder, so that a
// full or read-only disk can be had; none where mounting is not allowed.
class TSmallDisk {
public:
    TSmallDisk() : dir_(gWork / "disk") {
        fs::create_directories(dir_);
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64m") == 0;
    }
    ~TSmallDisk() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool Mounted() const { return mounted_; }
    fs::path Path(const std::string& name) const { return dir_ / name; }
    void Fill() {
        // What is left taken by one file, to the last block.
        std::ofstream filler(Path("filler"), std::ios::binary);
        const std::string block(4096, '\0');
        while (filler.write(block.data(), std::streamsize(block.size()))) filler.flush();
    }
    void Unfill() {
        std::error_code ec;
        fs::remove(Path("filler"), ec);
    }
    bool ReadOnly(bool on) {
        return ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | (on ? MS_RDONLY : 0), "size=64m") == 0;
    }

private:
    fs::path dir_;
    bool mounted_ = false;
};

// The bill's save on a disk that fills up just before it, or on a
// read-only one: the system's message, and every table as before the save.
void DiskStep(const TStep& step, const fs::path& start, const TChange& change, bool full) {
    const std::string name = step.Name + (full ? "（磁盘已满）" : "（文件只读）");
    std::cout << "== " << name << std::endl;
    TSmallDisk disk;
    if (!disk.Mounted()) {
        std::cout << "   跳过：不能挂载小文件系统" << std::endl;
        return;
    }
    const fs::path db = disk.Path("k8.db");
    CopyDatabase(start, db);
    // A file system cannot turn read-only while a file on it is open for
    // writing: the read-only one is so when the shell opens the file.
    if (!full && !disk.ReadOnly(true)) {
        Fail(name + " 不能把小文件系统改为只读");
        return;
    }
    TShellRun run = StartShell(db);
    Feed(run, step.Before + kMarkerLine, false);
    std::string text;
    if (!WaitForMarker(run, text)) {
        Finish(run, text);
        Fail(name + " 没有到达步骤：\n" + text);
        return;
    }
    if (full) disk.Fill();
    Feed(run, step.Step, true);
    Finish(run, text);
    if (full) disk.Unfill();
    else disk.ReadOnly(false);
    const char* says = full ? "磁盘空间已满，数据库文件不能再写入" : "数据库文件是只读的";
    if (text.find(says) == std::string::npos) Fail(name + " 没有说“" + says + "”：\n" + text);
    const TTableRows now = ReadFile(db);
    for (const auto& [table, rows] : change.Expected) {
        const auto it = now.find(table);
        const std::vector<std::string> have =
            it == now.end() ? std::vector<std::string>{} : Signature(it->second, change.VolatileColumns.at(table));
        if (have != rows.first) Fail(name + " 之后表 " + table + " 不是保存前的样子");
    }
    std::cout << "   " << says << "：已提示，数据未改动" << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "用法：k8shell_crash_safety <k8shell> <k8shell_make_database> <源文件夹> [每步终止次数]\n";
        return 2;
    }
    gShell = fs::absolute(argv[1]).string();
    gMake = fs::absolute(argv[2]).string();
    gSource = fs::absolute(argv[3]).string();
    const int kills = argc > 4 ? std::atoi(argv[4]) : 50;
    if (argc > 5 && std::string_view(argv[5]) == "--postgresql") {
        const char* url = std::getenv("K8_TEST_POSTGRES_URL");
        gServer = url ? url : "";
        if (gServer.empty()) {
            std::cout << "没有 PostgreSQL 服务器（K8_TEST_POSTGRES_URL 未设置）。" << std::endl;
            const char* ci = std::getenv("CI");
            return ci && (std::string_view(ci) == "true" || std::string_view(ci) == "1") ? 1 : 77;
        }
    }
    char folder[] = "/tmp/k8crash-XXXXXX";
    if (!mkdtemp(folder)) return 2;
    gWork = folder;
    std::random_device seed;
    const unsigned seedValue = seed();
    std::mt19937 random(seedValue);
    std::cout << "随机种子 " << seedValue << std::endl;
    try {
        // The starting file of the business steps: the stock module set up,
        // its base data entered.
        const fs::path start = gWork / "start.db";
        if (OnServer()) OnServerDatabase("CREATE DATABASE " + ServerName(start) + " TEMPLATE template0 ENCODING 'UTF8'");
        {
            TShellRun run = StartShell(start);
            Feed(run, kPrepare, true);
            std::string text;
            const int status = Finish(run, text);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("准备数据库失败：\n" + text);
        }
        std::string lines;
        for (int i = 1; i <= 30; ++i)
            lines += "exec 增行\nbill set " + std::to_string(i) + " WPCode 010" + std::to_string(1 + i % 2) +
                     "\nbill set " + std::to_string(i) + " rqrQty " + std::to_string(i) + "\n";
        const TStep save{"单据保存",
                         "login 2026-03-15 001\nbill open 4432\nexec 增加\nbill set BillCode SL001\nbill set StoreID 7\n"
                         "bill set BMID 1\nbill set ZYID 1\n" + lines,
                         "exec 保存\nbill show\nexpect 状态=浏览\n"};
        const TChange saved = RunStep(save, start, kills, random);
        // Full disks, read-only files and the upgrade of an earlier file are
        // the embedded engine's.
        if (!saved.Expected.empty() && !OnServer()) {
            DiskStep(save, start, saved, true);
            DiskStep(save, start, saved, false);
        }

        // A month end: payroll's two wage categories closed at once (both
        // move to April, or neither).
        {
            const fs::path payroll = gWork / "payroll.db";
            if (OnServer()) OnServerDatabase("CREATE DATABASE " + ServerName(payroll) + " TEMPLATE template0 ENCODING 'UTF8'");
            {
                TShellRun run = StartShell(payroll);
                Feed(run,
                     "setup payroll\nlogin 2026-03-15 001\nopen 工资类别\nexec 增加\nset EdtName 在职人员\nexec BtnOK\n"
                     "exec 增加\nset EdtName 离休人员\nexec BtnOK\nclose\n",
                     true);
                std::string text;
                const int status = Finish(run, text);
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("准备工资数据库失败：\n" + text);
            }
            RunStep({"月末结账", "login 2026-03-15 001\nopen 月末结账\n",
                     "exec 下一步(&N)\nsql select count(*) from Gz_GzLB where GzYear = 2026 and GzPeriod = 4\nexpect 2\n"},
                    payroll, kills, random);
            RemoveDatabase(payroll);
        }

        // A batch import: the asset cards of a workbook (four cards, one of
        // them of quantity three split in three) imported at once.
        {
            const std::vector<std::string> args = {"--set", "AppVer_ZCGL=1", "--set",
                                                   "ClientDataFolder=" + gSource + "/shell/tests/fixtures/asset_import"};
            const fs::path assets = gWork / "assets.db";
            if (OnServer()) OnServerDatabase("CREATE DATABASE " + ServerName(assets) + " TEMPLATE template0 ENCODING 'UTF8'");
            {
                TShellRun run = StartShell(assets, args);
                Feed(run, "setup assets\nsql insert into JC_BM (RwID, StdCode, StdName, OrgGuid) values (1, '01', '办公室', '')\n",
                     true);
                std::string text;
                const int status = Finish(run, text);
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("准备资产数据库失败：\n" + text);
            }
            RunStep({"批量导入",
                     "service " + gSource + "/shell/tests/fixtures/assets_service.json\nlogin 2026-03-15 001\nnavigate 数据导入\n"
                     "exec 确定\n" + gSource + "/shell/tests/fixtures/asset_import/设备清单.xlsx\nexec 审核\n",
                     "exec 执行导入\nexec 确定\nsql select count(*) from GD_AssetCard_H where Manufactory = 'Excel'\nexpect 4\n",
                     false, args},
                    assets, kills, random);
            RemoveDatabase(assets);
        }

        // An earlier build's file, opened: upgraded whole, or not at all.
        const fs::path earlier = gWork / "earlier.db";
        if (!OnServer()) {
            std::vector<std::string> args = {gMake, earlier.string(), gSource + "/platform/tests/sql/fixtures/earlier_build.sql"};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            pid_t pid = 0;
            if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) throw std::runtime_error("spawn");
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("不能建立较早版本的数据库");
            RunStep({"数据库升级", "", "status\n", true}, earlier, kills, random);
        }
    } catch (const std::exception& e) {
        Fail(e.what());
    }
    if (OnServer()) {
        try {
            for (const char* name : {"start.db", "payroll.db", "assets.db"}) RemoveDatabase(gWork / name);
        } catch (const std::exception&) {
        }
    }
    std::error_code ec;
    fs::remove_all(gWork, ec);
    if (gFailures) std::cerr << gFailures << " 处失败\n";
    return gFailures ? 1 : 0;
}
