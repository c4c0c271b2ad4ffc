/*
 * Sends two announcements through DoFilterObject: one after login, one when a service has changed.
 * The second asks for a client restart only if the filter reports a result, so it needs a client
 * session only then.
 */
#include "platform/screens/consoleatoms.h"

#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/screens/clientsession.h"

namespace platform {

// The GUID and the instance number must both match.
bool TK8SvcChangedNotifyFA::ConcernsContext(const TK8UIContext& context) const {
    return Data.ServiceGUID == context.GetInstanceGUID() && Data.ServiceNumber == context.GetInstanceNumber();
}

int NotifyAfterLogin() {
    TK8NotifyAfterLogin atom;
    return DoFilterObject(atom, 5).Receivers;
}

bool NotifyServiceChanged(const TGUID& serviceGUID, int32_t serviceNumber) {
    TK8SvcChangedNotifyFA atom;
    atom.Data.ServiceGUID = serviceGUID;
    atom.Data.ServiceNumber = serviceNumber;
    if (!DoFilterObject(atom, 5).Result) return false;
    NotifyClientNeedsRestart("服务已变更，客户端需要重新启动。");
    return true;
}

K8_REGISTER_CLASSES(TK8NotifyAfterLogin, TK8SvcChangedNotifyFA);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TK8SvcChangedData);

}  // namespace platform
