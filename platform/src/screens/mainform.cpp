/*
 * Runs the console's main form, whose desks are tabs found by name. Registrar objects put desk
 * names into a shared, locked list, and the form reads that list once, while it is constructed,
 * after adding its three fixed desks. A separate pointer holds the current main form, through
 * which other code can switch desks without knowing the form.
 */
#include "platform/screens/mainform.h"

#include <algorithm>
#include <mutex>

#include "platform/core/errors.h"

namespace platform {

namespace {

struct TDeskRegistry {
    std::mutex lock;
    std::vector<std::string> names;
    // Built on first use, so registrars that are static objects elsewhere can call it whatever the
    // order of static construction.
    static TDeskRegistry& Get() {
        static TDeskRegistry registry;
        return registry;
    }
};

TForm* mainForm = nullptr;

}  // namespace

TFrmK8Main::TFrmK8Main(TComponent* owner) : TForm(owner, "FrmK8Main", "主控台") {
    for (const char* desk : {HomeDesk, AdminHomeDesk, InstitutionHomeDesk}) tsDesks.AddTab(desk);
    auto& r = TDeskRegistry::Get();
    std::vector<std::string> names;
    {
        std::lock_guard guard(r.lock);
        // Copied under the lock and used after its release, so no tab is added while the lock is
        // held.
        names = r.names;
    }
    for (const auto& name : names) AddDesk(name);
    tsDesks.SetTabIndex(0);
}

std::vector<std::string> TFrmK8Main::Desks() const {
    std::vector<std::string> out;
    for (int i = 0; i < tsDesks.TabCount(); ++i) out.push_back(tsDesks.Tabs(i).Caption);
    return out;
}

bool TFrmK8Main::HasDesk(const std::string& name) const { return tsDesks.IndexOfTab(name) >= 0; }

void TFrmK8Main::AddDesk(const std::string& name) {
    if (name.empty()) throw EQELException("桌面名称不能为空。");
    if (!HasDesk(name)) tsDesks.AddTab(name);
}

bool TFrmK8Main::ShowDesk(const std::string& name) {
    const int index = tsDesks.IndexOfTab(name);
    if (index < 0) return false;
    // Showing the current desk counts as success but does not fire OnDeskChanged.
    if (index == tsDesks.TabIndex()) return true;
    if (!tsDesks.SetTabIndex(index)) return false;
    if (OnDeskChanged) OnDeskChanged(*this, name);
    return true;
}

std::string TFrmK8Main::CurrentDesk() const {
    return tsDesks.TabIndex() >= 0 ? tsDesks.Tabs(tsDesks.TabIndex()).Caption : std::string();
}

TForm* ConsoleMainForm() { return mainForm; }

void SetConsoleMainForm(TForm* form) { mainForm = form; }

// False when no main form is set, when it is another type of form, or when the desk cannot be
// shown.
bool ShowConsoleDesk(const std::string& name) {
    auto* main = dynamic_cast<TFrmK8Main*>(mainForm);
    return main && main->ShowDesk(name);
}

TConsoleDeskRegistrar::TConsoleDeskRegistrar(std::string name) : name_(std::move(name)) {
    auto& r = TDeskRegistry::Get();
    std::lock_guard guard(r.lock);
    if (std::find(r.names.begin(), r.names.end(), name_) == r.names.end()) r.names.push_back(name_);
}

TConsoleDeskRegistrar::~TConsoleDeskRegistrar() {
    auto& r = TDeskRegistry::Get();
    std::lock_guard guard(r.lock);
    r.names.erase(std::remove(r.names.begin(), r.names.end(), name_), r.names.end());
}

}  // namespace platform
