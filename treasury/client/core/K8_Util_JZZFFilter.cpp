#include "K8_Util_JZZFFilter.h"

namespace treasury_client {

void TJZZFBaseFilter::Assign(const platform::TQELBase& source) {
    platform::TQELFilterAtom::Assign(source);
    if (auto* other = dynamic_cast<const TJZZFBaseFilter*>(&source)) {
        context_ = other->context_;
        ZJXZDM = other->ZJXZDM;
    }
}

}  // namespace treasury_client
