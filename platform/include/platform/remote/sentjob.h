// The bytes a streamed job came in, for a service of this process that
// keeps a record of what it was sent (the test kit's fake services): it can
// hold a share of the request stream, or copy the job's frame, instead of
// streaming the job again.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/remote/service.h"

namespace platform {

struct TQELSentJob {
    std::string_view Frame;                     // the job's object frame in the request stream
    std::shared_ptr<const std::string> Stream;  // what keeps the bytes alive; null when not shared
};

// The job the calling thread's service is running, as it was read from the
// request stream; nullptr outside ExecuteRequestStream (a job run in place).
const TQELSentJob* CurrentSentJob();

// ExecuteRequestStream over a stream the services may keep a share of.
TQELBlob ExecuteRequestStream(std::shared_ptr<const std::string> request, const TQELJobClassResolver& unregistered,
                              const TQELServiceFinder& findService);

}  // namespace platform
