/*
 * Streams, copies and clears the payment organisation query, and registers it with the application
 * and summary jobs. Its overrides run the TQELJob part first and then name their own fields by
 * hand, so a new field must be added to each of them.
 */
#include "K8_job_ZJZFSQ.h"

#include "platform/core/registry.h"

namespace treasury_jobs::K8_job_ZJZFSQ {

void TOrgQueryJob::SaveOrLoad(platform::TQELArchive& archive) {
    TQELJob::SaveOrLoad(archive);
    archive(OrgParent, QueryFlag1, QueryFlag2, QueryFlag3);
}

void TOrgQueryJob::Assign(const platform::TQELBase& source) {
    TQELJob::Assign(source);
    const auto* o = dynamic_cast<const TOrgQueryJob*>(&source);
    // With a source of another type, only the TQELJob part is taken over.
    if (!o || o == this) return;
    OrgParent = o->OrgParent;
    QueryFlag1 = o->QueryFlag1;
    QueryFlag2 = o->QueryFlag2;
    QueryFlag3 = o->QueryFlag3;
}

void TOrgQueryJob::ClearData() {
    TQELJob::ClearData();
    OrgParent = 0;
    QueryFlag1 = QueryFlag2 = QueryFlag3 = false;
}

K8_REGISTER_CLASSES(TZJZFSQJob, TOrgQueryJobItem, TOrgQueryJob, TZJZFHZJob, TZJZFQTJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TZJZFSQJobData, TZJZFHZJobData, TZJZFQTJobData, TOrgQueryItemData);

}  // namespace treasury_jobs::K8_job_ZJZFSQ
