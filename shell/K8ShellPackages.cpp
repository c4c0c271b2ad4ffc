/*
 * Finds the package folder from the running program's own path, collects the shared libraries in
 * it and loads them in name order, so that the result is the same on every start.
 */
#include "K8ShellPackages.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/screens/datamodule.h"

namespace k8shell {

namespace fs = std::filesystem;

std::string DefaultPackageFolder() {
    std::error_code ec;
    // The link names the program itself, so the working directory plays no part:
    // /opt/k8/bin/k8shell gives /opt/k8/lib.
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
        // More than six characters leaves a name between "lib" and ".so".
        if (file.size() <= 6 || file.rfind("lib", 0) != 0 || entry.path().extension() != ".so") continue;
        std::string name = file.substr(3, file.size() - 6);
        if (name == "platform") continue;
        found.push_back({name, entry.path().string()});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
    // Each package's units register their classes; its data modules are created.
    for (const auto& p : found) platform::LoadPackage(p.Path);
    return found;
}

}  // namespace k8shell
