// The platform's SQL call: a statement the application server runs for the
// client, sent as a typed call to the platform's default service (0); with
// NeedRecordSet the rows come back as the call's first record set.
//
//     platform::TK8SQLRSSmplCallInfo call;
//     call.SQL = sql;
//     call.NeedRecordSet = true;
//     auto sets = platform::SimpleCall(call, 0, 0, {}, {0, 1, 3});
#pragma once

#include <string>

#include "platform/core/persist.h"

namespace platform {

struct TK8SQLRSSmplCallInfo {
    std::string SQL;
    bool NeedRecordSet = false;
    std::string Msg;  // answer: the server's message when the statement failed
};
K8_RECORD(TK8SQLRSSmplCallInfo, SQL, NeedRecordSet, Msg);

}  // namespace platform
