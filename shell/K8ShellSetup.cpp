// The "setup" command: the modules' setup files (default bill formats and
// the base data their screens need) installed into the open database, and
// the hint that names the command where a screen finds them missing.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "K8Shell.h"
#include "K8ShellUsers.h"
#include "platform/core/errors.h"
#include "platform/core/setuphint.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/local/setupfile.h"
#include "platform/local/fixtureservice.h"
#include "platform/remote/service.h"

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

// The fixtures the files name, each once, read before anything is installed.
std::vector<std::unique_ptr<platform::TFixtureService>> ShellSetupServices(
    const std::vector<const platform::TSetupFile*>& files) {
    std::vector<std::unique_ptr<platform::TFixtureService>> services;
    std::set<std::string> seen;
    for (const auto* f : files)
        for (const std::string& service : f->Services) {
            std::error_code ec;
            const auto canonical = std::filesystem::weakly_canonical(service, ec);
            if (!seen.insert(ec ? service : canonical.string()).second) continue;
            services.push_back(platform::TFixtureService::FromFile(service));
        }
    return services;
}

// Whether a fixture from the same file answers the same service already.
bool ShellServiceInstalled(const std::vector<std::unique_ptr<platform::TFixtureService>>& installed,
                           const platform::TFixtureService& fixture) {
    std::error_code ec;
    for (const auto& f : installed)
        if (f->Installed() && f->ServiceID() == fixture.ServiceID() &&
            std::filesystem::equivalent(f->Source(), fixture.Source(), ec))
            return true;
    return false;
}

// The service by the name a person knows: its own caption, else the
// module whose setup file names the fixture; the identifier beside it.
std::string ShellServiceLine(const platform::TFixtureService& fixture, const std::vector<const platform::TSetupFile*>& files) {
    std::string name = platform::ServiceCaption(fixture.ServiceID());
    if (name.empty()) name = PlatformServiceName(fixture.ServiceID());
    std::error_code ec;
    for (const auto* f : files)
        for (const std::string& service : f->Services)
            if (name.empty() && !f->Caption.empty() && std::filesystem::equivalent(service, fixture.Source(), ec))
                name = "“" + f->Caption + "”的服务器";
    const std::string id = platform::ServiceIDToStr(fixture.ServiceID());
    return "服务 " + (name.empty() ? id + " " : name + "（" + id + "）") + "由夹具 " +
           std::filesystem::path(fixture.Source()).filename().string() + " 回答" +
           (fixture.StandIn().empty() ? "" : "（" + fixture.StandIn() + "）") + "。\n";
}

}  // namespace

void TK8Shell::InstallSetUpServices() {
    auto* ctx = platform::FindCurrentUIContext();
    if (!ctx) return;
    try {
        const auto modules = platform::SetUpModules(ctx->GetAppOptInfoProvider());
        if (modules.empty()) return;
        const auto files = ShellSetupFiles(packages_);
        std::vector<const platform::TSetupFile*> chosen;
        for (const auto& f : files)
            if (std::find(modules.begin(), modules.end(), f.Module) != modules.end()) chosen.push_back(&f);
        // One line at the start; "status" lists the services and their fixtures.
        int standing = 0;
        for (auto& fixture : ShellSetupServices(chosen)) {
            if (ShellServiceInstalled(fixtures_, *fixture)) continue;
            const std::string line = ShellServiceLine(*fixture, chosen);
            standIns_ += InstallFixture(std::move(fixture)) + line;
            ++standing;
        }
        const auto withServices = std::count_if(chosen.begin(), chosen.end(), [](const platform::TSetupFile* f) {
            return !f->Services.empty();
        });
        if (standing > 0) out_ << "服务器替身：" << withServices << " 个模块（status 列出各服务）\n";
    } catch (const EQELException& e) {
        out_ << "已安装模块的服务夹具未能装上：" << e.what() << "\n";
    }
}

void TK8Shell::DefineSetupCommands() {
    Define("setup", "setup [模块|all]",
           "把模块的安装文件（缺省单据格式、界面所需的基础数据和选项）装入打开的数据库（一个事务，不覆盖已有的行），"
           "并装上代替该模块服务器的夹具（以后打开这个数据库时也自动装上）；不带参数时列出可安装的模块。例：setup all",
           [this](const Args& a) {
               auto* ctx = platform::FindCurrentUIContext();
               if (!ctx) throw EQELException("没有打开的数据库。");
               const auto files = ShellSetupFiles(packages_);
               if (a.empty()) {
                   std::vector<std::vector<std::string>> rows;
                   for (const auto& f : files) {
                       std::string named;
                       for (const auto& service : f.Services)
                           named += (named.empty() ? "" : "、") + std::filesystem::path(service).filename().string();
                       rows.push_back({f.Module, f.Caption, f.Source, named});
                   }
                   Print(FormatTextTable({"模块", "标题", "安装文件", "服务夹具"}, rows));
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
               // A fixture that cannot be read stops the setup before anything is written.
               auto services = ShellSetupServices(chosen);
               for (const auto& fixture : services)
                   if (platform::FindService(fixture->ServiceID()) && !BuiltInGivesWay(fixture->ServiceID()) &&
                       std::none_of(fixtures_.begin(), fixtures_.end(), [&](const auto& f) {
                           return f->Installed() && f->ServiceID() == fixture->ServiceID();
                       }))
                       throw EQELException("setup " + a[0] + " 未安装：服务 " +
                                           platform::ServiceIDToStr(fixture->ServiceID()) + " 已经存在，夹具 " +
                                           fixture->Source() + " 不能替换它。");
               // Installed before: only what is missing is added, and it says so.
               const auto before = platform::SetUpModules(ctx->GetAppOptInfoProvider());
               const bool again = std::all_of(chosen.begin(), chosen.end(), [&](const platform::TSetupFile* f) {
                   return std::find(before.begin(), before.end(), f->Module) != before.end();
               });
               const int written = platform::InstallSetupFiles(ctx->Database(), chosen, &ctx->GetAppOptInfoProvider());
               std::string text = !again       ? "已安装 " + names + "：" + std::to_string(written) + " 行\n"
                                  : written > 0 ? "数据库中已经装过 " + names + "，补上了缺少的 " +
                                                      std::to_string(written) + " 行。\n"
                                                : "数据库中已经装有 " + names + " 的全部安装内容，没有缺少的行。\n";
               for (auto& fixture : services) {
                   const std::string line = ShellServiceLine(*fixture, chosen);
                   const bool installed = ShellServiceInstalled(fixtures_, *fixture);
                   if (!installed) text += InstallFixture(std::move(fixture));
                   if (!installed || !again) text += line;  // again: status lists those standing already
               }
               if (wanted == "all") text += CreateFirstAdministrator(ctx->Database());
               Print(text);
           });
    commands_["setup"].MaxArgs = 1;
    // Messages about a missing bill format or base-data table name the command
    // that installs it, from the setup files found when they are asked for.
    platform::SetSetupHintFinder([this](std::string_view table, std::string_view column, const std::string& value) {
        try {
            if (table.empty() && column == "service") {
                // A missing server: the stand-ins come with the modules' setup.
                auto* ctx = platform::FindCurrentUIContext();
                if (!ctx) return std::string();
                const auto done = platform::SetUpModules(ctx->GetAppOptInfoProvider());
                for (const auto& f : ShellSetupFiles(packages_))
                    if (!f.Services.empty() && std::find(done.begin(), done.end(), f.Module) == done.end())
                        return std::string("setup all");
                return std::string();
            }
            for (const auto& f : ShellSetupFiles(packages_))
                if (f.Holds(table, column, value)) return "setup " + f.Module;
        } catch (const EQELException&) {
            // A setup file that cannot be read gives no hint; "setup" names it.
        }
        return std::string();
    });
}

}  // namespace k8shell
