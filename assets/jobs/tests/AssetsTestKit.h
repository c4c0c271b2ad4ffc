// Helpers of the asset contract tests: card rows, and the test kit's session
// and record filler under the names these tests use.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "K8_TBLB_ASSET.h"
#include "platform/data/tablelabel.h"
#include "platform/testing/fixture.h"
#include "platform/testing/recordfill.h"

namespace assets_jobs::testkit {

// A new empty card row (table GD_AssetCard_H).
inline std::unique_ptr<platform::TK8CacheItem> NewCard() {
    return platform::TableLabelByID(tbl_GD_AssetCard_H).CreateEmptyCacheItem();
}

// The record filler of the platform's test kit, under the name these tests use.
using platform::testing::FilledRecord;

}  // namespace assets_jobs::testkit
