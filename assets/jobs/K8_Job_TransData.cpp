/*
 * Extends the base job with the record Data and the object NativeObject, and accepts only cache
 * items as its items.
 */
#include "K8_Job_TransData.h"

#include "platform/data/cacheitem.h"

namespace assets_jobs {

void TK8TransportDataJob::DefineRecord(platform::IQELFilter& filter) {
    TQELJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

void TK8TransportDataJob::SaveOrLoad(platform::TQELArchive& archive) {
    TQELJob::SaveOrLoad(archive);
    // NativeObject follows the base job's content; moving this call would change the archive's
    // order.
    archive.Object(NativeObject);
}

bool TK8TransportDataJob::ValidateItem(const platform::TQELBase& item) const {
    return dynamic_cast<const platform::TQELCacheItem*>(&item) != nullptr;
}

K8_REGISTER_CLASSES(TK8TransportDataJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TTransDataRec);

}  // namespace assets_jobs
