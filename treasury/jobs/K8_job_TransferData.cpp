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
    dataSet = reader.ReadBoolean() ? platform::ReadRecordSet(reader) : nullptr;
}

K8_REGISTER_CLASSES(TransferDataJob, K8_job_TransferData::TransDataJobItem);

}  // namespace treasury_jobs
