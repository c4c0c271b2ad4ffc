// Client data modules and package loading.
//
// A data module is a module's entry point in the client: one instance per
// registered class, created when its package is loaded and destroyed when
// it is unloaded. It joins the object-filter dispatch at top level with its
// filter level (3 for TK8ClientDataModule), so it answers the requests the
// module's screens broadcast and the console's navigation.
//
//     class TJZZFDataModule : public platform::TK8ClientDataModule {
//     public:
//         K8_CLASS(TJZZFDataModule, 0x13220008);
//         void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { ... }
//     };
//     K8_REGISTER_DATAMODULES(TJZZFDataModule);     // in the unit's .cpp
//
// The shell loads packages (shared libraries): LoadPackage opens one, its
// units register their classes, and the data modules it registered are
// created. A program linked with its packages calls CreateDataModules().
#pragma once

#include <string>
#include <vector>

#include "platform/core/filter.h"
#include "platform/screens/framemgr.h"

namespace platform {

class TK8UIContext;

class TQELClientDataModule : public TQELBase, public TQELFilterParticipant {
public:
    // The UI manager, with this data module as the usual owner.
    IQELUIMgr& GetUIMgr() const { return platform::GetUIMgr(); }
};

class TK8ClientDataModule : public TQELClientDataModule {
public:
    int GetFilterLevel() const override { return 3; }
    // The current login context (EQELException when none).
    TK8UIContext& GetK8Context() const;
};

// Creates one instance of every registered data-module class that has none
// yet and joins it to the dispatch; answers the new ones.
std::vector<TQELClientDataModule*> CreateDataModules();
// The live data modules, in creation order.
std::vector<TQELClientDataModule*> DataModules();
// The live data module of the class; nullptr when none.
TQELClientDataModule* FindDataModule(ClassID classID);
// Destroys every data module (latest first).
void DestroyDataModules();

struct TLoadedPackage {
    std::string Path;
    std::vector<ClassID> Frames;       // frame classes it registered
    std::vector<ClassID> DataModules;  // data-module classes it registered
};

// Opens the shared library at path (its units register their classes),
// then creates its data modules. A library already loaded (also one linked
// in) loads once. Raises EQELException with the loader's text when it
// cannot be opened.
const TLoadedPackage& LoadPackage(const std::string& path);
std::vector<TLoadedPackage> LoadedPackages();
// Closes every frame window, destroys every data module and closes the
// libraries LoadPackage opened (latest first).
void UnloadPackages();

}  // namespace platform

// A unit's registration of its data modules (TQELClientDataModule.ModuleRegSelf).
#define K8_REGISTER_DATAMODULES(...) \
    K8_REGISTER_CLASSES_IN(::platform::DataModuleRegistry(), ::platform::TQELClientDataModule, __VA_ARGS__)
