// Helpers of the job tests: filling every declared value of a persistent
// object, and stream round trips.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/collection.h"
#include "platform/core/persist.h"
#include "platform/core/record.h"
#include "platform/testing/recordfill.h"

namespace treasury_jobs::jobtest {

// Fills every value an object declares (the test kit's record filler).
inline void FillRecord(platform::TQELParameterObj& object, int seed = 1) { platform::testing::FillObject(object, seed); }

// The object written and read back into a new object of the same class.
inline std::unique_ptr<platform::TQELBase> RoundTrip(const platform::TQELBase& object) {
    auto copy = object.NewInstance();
    if (!copy) throw std::runtime_error("class without a default constructor");
    platform::LoadObjectFromBlob(platform::SaveObjectToBlob(object), *copy);
    return copy;
}

}  // namespace treasury_jobs::jobtest
