#include "platform/jobs/bizatoms.h"

namespace platform {

std::string TYFPayableBillEditAtom::DelRwIDsText() const {
    std::string text;
    for (int32_t id : delRwIDs_) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

K8_REGISTER_CLASSES(TYFPayableBillEditAtom, TGzGetEmpInfoFromHrAtom, TGzGetCurrGzLbAtom, THrFilterEmpSelect,
                    THREmpInfoBrowseAtom);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TGzGetEmpInfoFromHrData, TGzGetCurrGzLbData, THrFilterEmpSelectData, THREmpInfoBrowseData);

}  // namespace platform
