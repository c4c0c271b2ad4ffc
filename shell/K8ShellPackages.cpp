#include "K8ShellPackages.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/errors.h"

namespace k8shell {

namespace fs = std::filesystem;

std::string DefaultPackageFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "lib";
    return (exe.parent_path().parent_path() / "lib").string();
}

std::vector<TLoadedPackage> LoadPackages(const std::string& folder) {
    std::vector<TLoadedPackage> found;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return found;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.size() <= 6 || file.rfind("lib", 0) != 0 || entry.path().extension() != ".so") continue;
        std::string name = file.substr(3, file.size() - 6);
        if (name == "platform") continue;
        found.push_back({name, entry.path().string()});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
    for (const auto& p : found) {
        // Packages stay loaded for the life of the process.
        if (!dlopen(p.Path.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
            const char* why = dlerror();
            throw platform::EQELException("程序包 " + p.Name + " 加载失败：" + (why ? why : ""));
        }
    }
    return found;
}

}  // namespace k8shell
