#include "platform/datapack/taskpackages.h"

#include <fmt/format.h>

#include "platform/core/text.h"

namespace platform {

void TK8DataPackage::DefineRecord(IQELFilter& filter) {
    TQELRecordObj::DefineRecord(filter);
    filter.DefineObject(OrgList);
}

K8_REGISTER_CLASSES(TK8DataPackage, TK8DCstDataPackage);

}  // namespace platform
