// Makes a database file from an SQL dump, as a build of the system left it
// (a rollback journal, the system's SQL functions for its triggers): the
// earlier database the shell is then started on.
//   k8shell_make_database <file> <dump.sql>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/sql/sqldb.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "用法：k8shell_make_database <数据库文件> <SQL 文件>\n";
        return 2;
    }
    try {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in) throw std::runtime_error(std::string("无法读取 ") + argv[2]);
        const std::string sql{std::istreambuf_iterator<char>(in), {}};
        auto db = platform::TSqlDatabase::Open(argv[1], {.RunSchemaContributors = false});
        db->QueryValue("PRAGMA journal_mode=DELETE");
        db->ExecScript(sql);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
