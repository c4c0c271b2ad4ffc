#include "K8_Util_Receivables_Query.h"

namespace receivables_client {

K8_REGISTER_CLASSES(TCRQueryFilter);
K8_RECORDS_DEFINE(TCreditRightQuerySetData);

}  // namespace receivables_client
