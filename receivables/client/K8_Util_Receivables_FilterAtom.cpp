/*
 * Registers the two note filter atoms with the class registry.
 */
#include "K8_Util_Receivables_FilterAtom.h"

namespace receivables_client {

K8_REGISTER_CLASSES(TNoteHandleFilterAtom, TNoteFilterAtom);

}  // namespace receivables_client
