// Data modules and package loading.
#include "platform/screens/datamodule.h"

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <set>

#include "platform/data/uicontext.h"

namespace platform {

namespace {

// Loads shared libraries as packages, records which frame and data module classes each one added
// to the registries, and keeps one live instance of every data module that can be created.
// LoadPackage finds a library's classes by comparing registry keys before and after dlopen, then
// has CreateDataModules fill in the missing instances. UnloadPackages reverses this: objects go
// first, libraries last. All functions share one process-wide state, which owns the modules;
// callers get plain pointers that die with DestroyDataModules.
struct TPackageState {
    std::vector<std::unique_ptr<TQELClientDataModule>> Modules;
    std::vector<TLoadedPackage> Packages;
    std::vector<void*> Handles;  // parallel to Packages
};

TPackageState& State() {
    static auto* state = new TPackageState();  // outlives the static objects of the packages
    return *state;
}

std::set<uint32_t> Keys(const ClassRegistryCore& registry) {
    std::set<uint32_t> keys;
    for (const RegistryEntry& e : registry.Entries()) keys.insert(e.Key);
    return keys;
}

}  // namespace

TK8UIContext& TK8ClientDataModule::GetK8Context() const { return CurrentUIContext(); }

std::vector<TQELClientDataModule*> CreateDataModules() {
    std::vector<TQELClientDataModule*> created;
    for (const RegistryEntry& e : DataModuleRegistry().Entries()) {
        // Skipping classes that already have an instance makes repeat calls harmless: the result
        // holds just the modules added by this call.
        if (FindDataModule(e.Key)) continue;
        std::unique_ptr<TQELClientDataModule> dm = DataModuleRegistry().TryCreate(e.Key);
        if (!dm) continue;  // an abstract base
        dm->RegisterObjFilter(nullptr);
        created.push_back(dm.get());
        State().Modules.push_back(std::move(dm));
    }
    return created;
}

std::vector<TQELClientDataModule*> DataModules() {
    std::vector<TQELClientDataModule*> out;
    for (const auto& m : State().Modules) out.push_back(m.get());
    return out;
}

TQELClientDataModule* FindDataModule(ClassID classID) {
    for (const auto& m : State().Modules)
        if (m->DefineClassID() == classID) return m.get();
    return nullptr;
}

void DestroyDataModules() {
    auto& modules = State().Modules;
    while (!modules.empty()) {
        // Taking the newest module out of the list before tearing it down means FindDataModule can
        // no longer return it while its filter is unregistered.
        std::unique_ptr<TQELClientDataModule> m = std::move(modules.back());
        modules.pop_back();
        m->UnregisterObjFilter();
        m.reset();
    }
}

const TLoadedPackage& LoadPackage(const std::string& path) {
    TPackageState& state = State();
    // Both snapshots must precede dlopen, which runs the library's static initialisers. With keys
    // {1, 2} before and {1, 2, 7} after, the package is credited with 7.
    std::set<uint32_t> frames = Keys(FrameRegistry());
    std::set<uint32_t> modules = Keys(DataModuleRegistry());
    // RTLD_NOW makes unresolved functions fail here instead of at first call; RTLD_GLOBAL offers
    // the symbols to libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char* err = dlerror();
        throw EQELException("无法加载模块“" + path + "”：" + (err ? err : "未知错误"));
    }
    for (size_t i = 0; i < state.Handles.size(); ++i)
        if (state.Handles[i] == handle) {  // loaded before: one reference is enough
            dlclose(handle);
            return state.Packages[i];
        }
    TLoadedPackage package;
    package.Path = path;
    for (const RegistryEntry& e : FrameRegistry().Entries())
        if (!frames.count(e.Key)) package.Frames.push_back(e.Key);
    for (const RegistryEntry& e : DataModuleRegistry().Entries())
        if (!modules.count(e.Key)) package.DataModules.push_back(e.Key);
    state.Packages.push_back(std::move(package));
    state.Handles.push_back(handle);
    CreateDataModules();
    // The reference points into a vector, so a later load that adds a package can invalidate it.
    return state.Packages.back();
}

std::vector<TLoadedPackage> LoadedPackages() { return State().Packages; }

void UnloadPackages() {
    // Frames, modules and kept items must be gone before dlclose, since their destructors may live
    // in the libraries being unmapped.
    GetFrameMgr().CloseAll();
    DestroyDataModules();
    TPackageState& state = State();
    // Items kept for reuse may be of the packages' classes.
    detail::ForgetKeptItems();
    while (!state.Handles.empty()) {
        // Last loaded is closed first, as later packages may use symbols from earlier ones.
        dlclose(state.Handles.back());
        state.Handles.pop_back();
        state.Packages.pop_back();
    }
}

}  // namespace platform
