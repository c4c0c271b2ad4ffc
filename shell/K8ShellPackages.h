// Loading the packages built beside the shell.
#pragma once

#include <string>
#include <vector>

namespace k8shell {

struct TLoadedPackage {
    std::string Name;  // "treasury_jobs"
    std::string Path;  // the shared library
};

// The folder of the packages: "../lib" beside the shell's own folder.
std::string DefaultPackageFolder();

// Loads every package library (lib*.so, but the platform's own) of folder,
// in name order; their units register their classes as they load. Raises
// platform::EQELException naming the library when one fails to load.
std::vector<TLoadedPackage> LoadPackages(const std::string& folder);

}  // namespace k8shell
