// The console's main form and its desks: the home pages among which the
// console switches (its own "首页", the home pages of administrative units
// "首页(行政)" and of institutions "首页(事业)", and the desks the modules
// bring). One desk is shown at a time; a module switches the desk by name.
//
//     const platform::TConsoleDeskRegistrar desk("资产首页");    // a module's desk, at load
//     platform::ShowConsoleDesk("首页(行政)");                   // switch, when the console shows one
//
// The console (the shell) makes one TFrmK8Main and makes it the console's
// main form (SetConsoleMainForm) while it lives; a switch asked of another
// main form, of no main form, or to a desk the form does not have changes
// nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {

class TFrmK8Main : public TForm {
public:
    // The console's own desks, always the first three.
    static constexpr const char* HomeDesk = "首页";
    static constexpr const char* AdminHomeDesk = "首页(行政)";
    static constexpr const char* InstitutionHomeDesk = "首页(事业)";

    // The console's desks, then every registered desk in the order
    // registered; the home desk is shown.
    explicit TFrmK8Main(TComponent* owner = nullptr);

    std::vector<std::string> Desks() const;
    bool HasDesk(const std::string& name) const;
    // Adds a desk at the end (nothing when the form has it).
    void AddDesk(const std::string& name);
    // Shows the desk; answers false, changing nothing, when there is none
    // of that name.
    bool ShowDesk(const std::string& name);
    std::string CurrentDesk() const;

    // After the shown desk changed (not at creation).
    std::function<void(TFrmK8Main&, const std::string& desk)> OnDeskChanged;

private:
    TTabSet tsDesks{this, "tsDesks"};
};

// The console's main form; nullptr when none is set.
TForm* ConsoleMainForm();
// The console sets its main form (nullptr when it goes).
void SetConsoleMainForm(TForm* form);
// Shows the desk on the console's main form when that is a TFrmK8Main with
// the desk; answers whether it switched.
bool ShowConsoleDesk(const std::string& name);

// A desk a module brings to the console: every main form made while the
// registrar lives has it.
class TConsoleDeskRegistrar {
public:
    explicit TConsoleDeskRegistrar(std::string name);
    ~TConsoleDeskRegistrar();
    TConsoleDeskRegistrar(const TConsoleDeskRegistrar&) = delete;
    TConsoleDeskRegistrar& operator=(const TConsoleDeskRegistrar&) = delete;

private:
    std::string name_;
};

}  // namespace platform
