// k8shell: opens the embedded database, logs in and runs console commands.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>
#include <unistd.h>

#include "K8Shell.h"
#include "cli/K8CliWords.h"
#include "K8ShellPackages.h"
#include "K8ShellUsers.h"
#include "Serve.h"
#include "platform/core/heap.h"
#include "platform/data/uicontext.h"
#include "platform/sql/copydb.h"

namespace {

// Words after the options are shell commands a person meant to run: they
// go after -c, quoted as one ("-c \"setup all\""), or in a script file.
std::string StrayWordsHint(int argc, char** argv, const std::vector<std::string>& stray) {
    std::vector<std::string> plain;
    for (const auto& w : stray)
        if (w.size() < 2 || w[0] != '-') plain.push_back(w);
    if (plain.empty()) return {};
    std::string command;
    for (const auto& w : plain) command += (command.empty() ? "" : " ") + w;
    // The same line with the words moved after -c.
    std::string line = "k8shell";
    std::vector<std::string> left(argv + 1, argv + argc);
    for (const auto& w : plain)
        if (auto at = std::find(left.begin(), left.end(), w); at != left.end()) left.erase(at);
    for (const auto& w : left) line += " " + w;
    line += " -c \"" + command + "\"";
    return "主控台的命令写在 -c 之后（一条命令加引号作为一项），如：" + line + "；多条命令可写 -c 多次，或写在脚本文件中用 --script 执行。";
}

}  // namespace

int main(int argc, char** argv) {
    // The shell runs for long and reads the same jobs and record sets again and
    // again: keep freed memory in the process instead of faulting it in anew.
    platform::KeepFreedMemory();
    // "k8shell serve ...": the browser console.
    if (argc > 1 && std::string_view(argv[1]) == "serve") return k8shell::serve::ServeMain(argc - 1, argv + 1);
    // "k8shell users ...": the people who log in.
    if (argc > 1 && std::string_view(argv[1]) == "users") return k8shell::UsersMain(argc - 1, argv + 1, std::cout, std::cerr);
    // "k8shell copy-db file.db postgresql://…": an embedded database's data onto a server.
    if (argc > 1 && std::string_view(argv[1]) == "copy-db") {
        CLI::App copy{"k8shell copy-db：把数据库文件的全部表和行复制到数据库服务器"};
        k8cli::Prepare(copy, "k8shell copy-db");
        std::string from, to, folder = k8shell::DefaultPackageFolder();
        copy.add_option("file", from, "数据库文件")->required();
        copy.add_option("server", to, "数据库服务器 postgresql://用户@主机:端口/库名")->required();
        copy.add_option("--packages", folder, "程序包所在目录")->capture_default_str();
        try {
            copy.parse(argc - 1, argv + 1);
        } catch (const CLI::ParseError& e) {
            return k8cli::Exit(copy, e, std::cout, std::cerr, "k8shell copy-db", [](const std::vector<std::string>&) {
                return std::string("只写数据库文件和数据库服务器两项，如 k8shell copy-db k8.db postgresql://k8@主机:5432/k8。");
            });
        }
        try {
            if (!platform::IsServerDatabase(to)) throw platform::EQELException("复制的目标须是数据库服务器（postgresql://…）。");
            if (!std::filesystem::exists(from)) throw platform::EQELException("数据库文件“" + from + "”不存在。");
            k8shell::TK8Shell shell(std::cout);
            shell.SetPackages(k8shell::LoadPackages(folder));  // the packages' tables are made on the server
            auto file = platform::TSqlDatabase::Open(from, {.RunSchemaContributors = false, .ReadOnly = true});
            auto server = platform::TSqlDatabase::Open(to);
            std::cout << platform::CopyDatabase(*file, *server).Summary << "\n";
            return 0;
        } catch (const std::exception& e) {
            std::cerr << "k8shell：" << e.what() << "\n";
            return 2;
        }
    }
    CLI::App app{"k8shell：平台主控台（命令行）"};
    k8cli::Prepare(app, "k8shell");
    app.footer("子命令：k8shell serve（浏览器主控台）、k8shell users（用户与权限）、k8shell copy-db（复制到数据库服务器），各自用 --help 查看用法。");
    std::string database = "k8.db";
    std::string script;
    std::vector<std::string> commands;
    std::string date;
    std::string org;
    std::string user;
    std::string packageFolder = k8shell::DefaultPackageFolder();
    int sqlType = 1;
    std::vector<std::string> settings;
    app.add_option("-d,--database", database, "数据库文件（:memory: 为内存库），或数据库服务器 postgresql://用户@主机:端口/库名")->capture_default_str();
    app.add_option("-s,--script", script, "按行执行脚本文件中的命令，第一条失败即停止");
    app.add_option("-c,--command", commands, "执行命令（可重复）");
    app.add_option("--date", date, "登录日期 YYYY-MM-DD（缺省为今天）");
    app.add_option("--org", org, "登录单位代码（缺省为第一个顶级单位）");
    app.add_option("--user", user, "以此用户登录（密码从终端或环境变量 K8_PASSWORD 读入）");
    app.add_option("--packages", packageFolder, "程序包所在目录")->capture_default_str();
    app.add_option("--sql-type", sqlType, "SQL 类型：1 Oracle，2 SQL Server")->check(k8cli::OneOf({1, 2}));
    app.add_option("--set", settings, "安装设置 名称=值（版本与模式标志，如 AppVer_QVJZZF=1；可重复）");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help answers 0; a wrong option is a failure to start (2).
        return k8cli::Exit(app, e, std::cout, std::cerr, "k8shell", [&](const std::vector<std::string>& stray) {
            return StrayWordsHint(argc, argv, stray);
        });
    }

    k8shell::TK8Shell shell(std::cout);
    try {
        shell.SetPackages(k8shell::LoadPackages(packageFolder));
        shell.OpenDatabase(database, sqlType, settings);
        if (!user.empty())
            shell.SetUser(k8shell::AuthenticateShellUser(platform::CurrentUIContext().Database(), user));
        shell.Login(date, org);
    } catch (const std::exception& e) {
        std::cerr << "k8shell：" << e.what() << "\n";
        return 2;
    }
    if (!script.empty()) {
        std::string text;
        k8shell::TScriptTempFolder temp;
        try {
            text = k8shell::ExpandScriptFolders(k8shell::ReadScript(script), temp);
        } catch (const std::exception& e) {
            std::cerr << "k8shell：" << e.what() << "\n";
            return 2;
        }
        std::istringstream in(text);
        return shell.Run(in, false, script);
    }
    if (!commands.empty()) return shell.RunCommands(commands);
    const bool tty = isatty(STDIN_FILENO);
    if (tty) {
        std::cout << "k8shell：输入 help 查看命令，quit 退出。\n";
        shell.Execute("status");
    }
    return shell.Run(std::cin, tty);
}
