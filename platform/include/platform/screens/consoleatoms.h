// What the console tells the data modules: the login is done, a service
// instance changed; and the business data-module template they derive from.
//
//     class TK8DMMine : public platform::TK8DMTemplate {
//         void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
//             TK8DMTemplate::DefineObjFilter(d);
//             d.Define(this, &TK8DMMine::FilterDoAfterLogin);        // TK8NotifyAfterLogin, mode 5
//             d.Define(this, &TK8DMMine::FilterCRWarning);           // TK8SvcChangedNotifyFA, mode 5
//         }
//         void FilterCRWarning(platform::TQELFilterEvent& e, platform::TK8SvcChangedNotifyFA& atom) {
//             if (e.Mode == 5 && atom.ConcernsContext(GetK8Context())) e.Result = true;
//         }
//     };
//
// The console (the shell) broadcasts TK8NotifyAfterLogin in mode 5 after each
// login, and TK8SvcChangedNotifyFA in mode 5 when a service instance changed;
// a data module that runs on that instance sets the event's result, and the
// console then tells the person the client needs a restart.
//
// The context's service instance is the installation's setting "ServiceGUID"
// (a GUID text) and "ServiceNumber" (an integer), both absent by default.
#pragma once

#include <cstdint>

#include "platform/core/filter.h"
#include "platform/core/guid.h"
#include "platform/core/persist.h"
#include "platform/screens/datamodule.h"

namespace platform {

class TK8UIContext;

// After login (mode 5).
class TK8NotifyAfterLogin : public TQELFilterAtom {
public:
    K8_CLASS(TK8NotifyAfterLogin, 0x11730001);
};

struct TK8SvcChangedData {
    TGUID ServiceGUID{};
    int32_t ServiceNumber = 0;
};
K8_RECORD(TK8SvcChangedData, ServiceGUID, ServiceNumber);

// A service instance changed (mode 5).
class TK8SvcChangedNotifyFA : public TQELRecordObj<TQELFilterAtom, TK8SvcChangedData> {
public:
    K8_CLASS(TK8SvcChangedNotifyFA, 0x11730002);
    // The instance is the context's (same GUID and number).
    bool ConcernsContext(const TK8UIContext& context) const;
};

// The business data-module template: filter level 3, the login context.
class TK8DMTemplate : public TK8ClientDataModule {
public:
    K8_CLASS(TK8DMTemplate, 0x11730003);
    K8_NOT_REGISTERED(TK8DMTemplate, "a template: only its descendants are data modules");
};

// Console side: broadcasts TK8NotifyAfterLogin (mode 5); answers the number
// of data modules that acted.
int NotifyAfterLogin();
// Broadcasts TK8SvcChangedNotifyFA (mode 5); when a data module runs on the
// instance, asks the client session for a restart with the notice
// "服务已变更，客户端需要重新启动。" and answers true.
bool NotifyServiceChanged(const TGUID& serviceGUID, int32_t serviceNumber);

}  // namespace platform
