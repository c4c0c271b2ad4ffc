// The "setup" command: the modules' setup files (default bill formats and
// the base data their screens need) installed into the open database, and
// the hint that names the command where a screen finds them missing.
#include <filesystem>
#include <set>

#include "K8Shell.h"
#include "platform/core/errors.h"
#include "platform/core/setuphint.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/local/setupfile.h"

namespace k8shell {

using platform::EQELException;

namespace {

// The setup files beside the loaded packages (each package's folder once).
std::vector<platform::TSetupFile> ShellSetupFiles(const std::vector<TLoadedPackage>& packages) {
    std::set<std::string> folders;
    for (const auto& p : packages) folders.insert(std::filesystem::path(p.Path).parent_path().string());
    std::vector<platform::TSetupFile> files;
    for (const auto& folder : folders)
        for (auto& f : platform::FindSetupFiles(folder)) files.push_back(std::move(f));
    return files;
}

}  // namespace

void TK8Shell::DefineSetupCommands() {
    Define("setup", "setup [模块|all]",
           "把模块的安装文件（缺省单据格式和界面所需的基础数据）装入打开的数据库（一个事务，不覆盖已有的行）；"
           "不带参数时列出可安装的模块。例：setup all",
           [this](const Args& a) {
               auto* ctx = platform::FindCurrentUIContext();
               if (!ctx) throw EQELException("没有打开的数据库。");
               const auto files = ShellSetupFiles(packages_);
               if (a.empty()) {
                   std::vector<std::vector<std::string>> rows;
                   for (const auto& f : files) rows.push_back({f.Module, f.Caption, f.Source});
                   Print(FormatTextTable({"模块", "标题", "安装文件"}, rows));
                   return;
               }
               const std::string wanted = platform::LowerCase(a[0]);
               std::vector<const platform::TSetupFile*> chosen;
               std::string names;
               for (const auto& f : files)
                   if (wanted == "all" || f.Module == wanted) {
                       chosen.push_back(&f);
                       names += (names.empty() ? "" : "、") + f.Module;
                   }
               if (chosen.empty()) {
                   std::string known;
                   for (const auto& f : files) known += (known.empty() ? "" : "、") + f.Module;
                   throw EQELException("没有模块“" + a[0] + "”的安装文件" +
                                       (known.empty() ? std::string("（没有找到任何安装文件）。")
                                                      : "（可安装：" + known + "、all）。"));
               }
               const int written = platform::InstallSetupFiles(ctx->Database(), chosen);
               Print("已安装 " + names + "：" + std::to_string(written) + " 行\n");
           });
    commands_["setup"].MaxArgs = 1;
    // Messages about a missing bill format or base-data table name the command
    // that installs it, from the setup files found when they are asked for.
    platform::SetSetupHintFinder([this](std::string_view table, std::string_view column, const std::string& value) {
        try {
            for (const auto& f : ShellSetupFiles(packages_))
                if (f.Holds(table, column, value)) return "setup " + f.Module;
        } catch (const EQELException&) {
            // A setup file that cannot be read gives no hint; "setup" names it.
        }
        return std::string();
    });
}

}  // namespace k8shell
