/*
 * Streams an optional record set in either direction through one function, picked by the archive's
 * mode, and registers the transfer job and its item class.
 */
#include "K8_job_TransferData.h"

#include "platform/core/registry.h"

namespace treasury_jobs {

void SaveOrLoadDataSet(platform::TQELArchive& archive, platform::IQELRecordSet& dataSet) {
    if (archive.IsWriting()) {
        archive.Writer().WriteBoolean(dataSet != nullptr);
        if (dataSet) platform::WriteRecordSet(archive.Writer(), *dataSet);
        return;
    }
    platform::TQELReader& reader = archive.Reader();
    // The presence flag is read before the rows, matching the write order; false leaves dataSet
    // null, whatever it held before.
    dataSet = reader.ReadBoolean() ? platform::ReadRecordSet(reader) : nullptr;
}

K8_REGISTER_CLASSES(TransferDataJob, K8_job_TransferData::TransDataJobItem);

}  // namespace treasury_jobs

// The records declared in the header, instantiated here once.
namespace treasury_jobs::K8_job_TransferData {
K8_RECORDS_DEFINE(TDeptCordItemData);
}  // namespace treasury_jobs::K8_job_TransferData

namespace treasury_jobs {
K8_RECORDS_DEFINE(TransferJobData);
}  // namespace treasury_jobs
