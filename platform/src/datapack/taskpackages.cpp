#include "platform/datapack/taskpackages.h"

#include <fmt/format.h>

#include "platform/core/text.h"

namespace platform {

void TK8DataPackage::DefineRecord(IQELFilter& filter) {
    TQELRecordObj::DefineRecord(filter);
    filter.DefineObject(OrgList);
}

K8_REGISTER_CLASSES(TK8DataPackage, TK8DCstDataPackage);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TK8DpkCycleInfo, TK8DpkOrgInfo, TK8DataPackageData);

}  // namespace platform
