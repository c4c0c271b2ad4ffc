// Several shells saving bills of one kind at once on one PostgreSQL
// database: every bill kept whole with its lines, no row identifier given
// twice, every shell's saves said done. With --bench, the time of one shell
// saving its bills beside that of several shells saving as many each.
//
//   k8shell_pg_writers <k8shell> <postgresql://…> [writers] [bills each] [--bench repetitions]
//
// The database is a fresh one (tools/pg-scratch makes it); the stock
// module is set up on it and its base data entered, then every shell logs
// in and opens the requisition bill; once all are there they are let go
// together.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sql/sqldb.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string gShell, gUrl;
int gFailures = 0;
constexpr int kLines = 3;

void Fail(const std::string& what) {
    std::cerr << "失败：" << what << std::endl;
    ++gFailures;
}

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

struct TShellRun {
    pid_t Pid = 0;
    int In = -1;
    int Out = -1;
    std::string Text;
};

TShellRun StartShell() {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    std::vector<std::string> args = {"/usr/bin/stdbuf", "-oL", "-eL", gShell, "--database", gUrl};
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

bool WaitFor(TShellRun& run, const std::string& marker) {
    char chunk[4096];
    for (;;) {
        if (run.Text.find(marker) != std::string::npos) return true;
        const ssize_t n = read(run.Out, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        run.Text.append(chunk, size_t(n));
    }
}

// Reads what is left and answers whether the shell ended well.
bool Finish(TShellRun& run) {
    if (run.In >= 0) close(run.In);
    run.In = -1;
    WaitFor(run, std::string(1, '\0'));  // to the end of its output
    close(run.Out);
    int status = 0;
    while (waitpid(run.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The commands of one shell's bills: each a new requisition of kLines
// lines, saved, and the save said done.
std::string Bills(const std::string& tag, int bills) {
    std::string s;
    for (int b = 1; b <= bills; ++b) {
        s += "exec 增加\nbill set BillCode " + tag + "-" + std::to_string(b) +
             "\nbill set StoreID 7\nbill set BMID 1\nbill set ZYID 1\n";
        for (int l = 1; l <= kLines; ++l)
            s += "exec 增行\nbill set " + std::to_string(l) + " WPCode 010" + std::to_string(1 + l % 2) + "\nbill set " +
                 std::to_string(l) + " rqrQty " + std::to_string(l) + "\n";
        s += "exec 保存\nexpect 已执行“保存”\n";
    }
    return s;
}

// Writers shells saving bills each at once; answers the seconds from
// their release to the last one's end.
double SaveAtOnce(int writers, int bills, const std::string& round) {
    std::vector<TShellRun> runs;
    for (int w = 0; w < writers; ++w) {
        runs.push_back(StartShell());
        Feed(runs.back(), "login 2026-03-15 001\nbill open 4432\necho 都已就位\n", false);
    }
    for (auto& run : runs)
        if (!WaitFor(run, "都已就位")) Fail("写入的 shell 没有打开单据：\n" + run.Text);
    const auto from = Clock::now();
    for (int w = 0; w < writers; ++w) Feed(runs[w], Bills(round + "W" + std::to_string(w + 1), bills), true);
    for (auto& run : runs)
        if (!Finish(run) || run.Text.find("失败") != std::string::npos || run.Text.find("[错误]") != std::string::npos)
            Fail("写入的 shell 没有成功结束：\n" + run.Text.substr(run.Text.size() > 3000 ? run.Text.size() - 3000 : 0));
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Every bill of the round whole: its head once, its lines all there.
void CheckRound(platform::TSqlDatabase& db, const std::string& round, int bills) {
    const std::string like = "'" + round + "W%'";
    const int64_t heads = db.QueryValue("select count(*) from jxc_sldh where BillCode like " + like).AsInt64();
    const int64_t codes = db.QueryValue("select count(distinct BillCode) from jxc_sldh where BillCode like " + like).AsInt64();
    const int64_t lines = db.QueryValue("select count(*) from jxc_sldb l join jxc_sldh h on h.RwID = l.MstrID"
                                        " where h.BillCode like " + like).AsInt64();
    const int64_t qty = db.QueryValue("select sum(l.rqrQty) from jxc_sldb l join jxc_sldh h on h.RwID = l.MstrID"
                                      " where h.BillCode like " + like).AsInt64();
    if (heads != bills || codes != bills) Fail(round + "：应有 " + std::to_string(bills) + " 张单据，有 " + std::to_string(heads));
    if (lines != int64_t(bills) * kLines) Fail(round + "：应有 " + std::to_string(bills * kLines) + " 行明细，有 " + std::to_string(lines));
    if (qty != int64_t(bills) * (kLines * (kLines + 1) / 2)) Fail(round + "：数量合计不对：" + std::to_string(qty));
    // no line without its head, no identifier twice (the keys hold that; said for the reader)
    if (db.QueryValue("select count(*) from jxc_sldb l where not exists (select 1 from jxc_sldh h where h.RwID = l.MstrID)")
            .AsInt64() != 0)
        Fail(round + "：有没有表头的明细行");
    if (db.QueryValue("select count(*) - count(distinct RwID) from jxc_sldb").AsInt64() != 0) Fail(round + "：明细行ID重复");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "用法：k8shell_pg_writers <k8shell> <postgresql://…> [写入者数] [每个写入者的单据数] [--bench 次数]\n";
        return 2;
    }
    gShell = argv[1];
    gUrl = argv[2];
    const int writers = argc > 3 ? std::atoi(argv[3]) : 4;
    const int bills = argc > 4 ? std::atoi(argv[4]) : 15;
    const int repetitions = argc > 6 && std::strcmp(argv[5], "--bench") == 0 ? std::atoi(argv[6]) : 0;
    try {
        {
            TShellRun run = StartShell();
            Feed(run, kPrepare, true);
            if (!Finish(run)) throw std::runtime_error("准备数据库失败：\n" + run.Text);
        }
        auto db = platform::TSqlDatabase::Open(gUrl, {.RunSchemaContributors = false});
        if (repetitions <= 0) {
            const double seconds = SaveAtOnce(writers, bills, "A");
            CheckRound(*db, "A", writers * bills);
            std::cout << writers << " 个 shell 各保存 " << bills << " 张单据：" << seconds << " 秒" << std::endl;
        } else {
            // One shell's bills beside several shells' as many each, taking turns.
            std::vector<double> one, many;
            for (int r = 0; r < repetitions; ++r) {
                const std::string a = "O" + std::to_string(r), b = "M" + std::to_string(r);
                one.push_back(SaveAtOnce(1, bills, a));
                many.push_back(SaveAtOnce(writers, bills, b));
                CheckRound(*db, a, bills);
                CheckRound(*db, b, writers * bills);
            }
            std::sort(one.begin(), one.end());
            std::sort(many.begin(), many.end());
            const double t1 = one[one.size() / 2], tn = many[many.size() / 2];
            const double ratio = (double(writers) * bills / tn) / (double(bills) / t1);
            std::printf("1 个 shell：%d 张单据 %.3f 秒（中位数）；%d 个 shell：各 %d 张 %.3f 秒；吞吐量之比 %.2f 倍\n", bills, t1,
                        writers, bills, tn, ratio);
        }
    } catch (const std::exception& e) {
        Fail(e.what());
    }
    return gFailures ? 1 : 0;
}
