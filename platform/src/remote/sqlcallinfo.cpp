// Instantiates the records of sqlcallinfo.h once.
#include "platform/remote/sqlcallinfo.h"

// The records declared in the header, instantiated here once.
namespace platform {
K8_RECORDS_DEFINE(TK8SQLRSSmplCallInfo);
}  // namespace platform
