// The head/detail test tables of the row, label and data-package tests and
// the benchmarks: a bill head with a column of every type the catalogues
// use (and two columns referring to the organisation unit), and a detail
// whose MstrID refers to the head. Each user names its own identifiers so
// that its tables stay its own; registering is the user's (a
// TTableCatalogueRegistrar over Defs()).
//
//     const platform::testing::THeadDetailTables kSet("TL", 0x7E000, 0x7E010001);
//     platform::TTableCatalogueRegistrar registrar(kSet.Defs(), 1);
//
// <prefix>_Head ("测试单据", a bill) has the table ID headID and row class
// rowClassID: RwID, BillCode, Amount (currency, 2 decimals), Qty (float),
// BillDate, Flag (Boolean), Memo, Mark ('N'), Level, ZTYear, OrgID, OrgName.
// <prefix>_Item ("测试明细") has headID + 1 and rowClassID + 2: RwID,
// MstrID, Name.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/data/tabledesc.h"

namespace platform::testing {

class THeadDetailTables {
public:
    THeadDetailTables(std::string prefix, uint32_t headID, uint32_t rowClassID);
    THeadDetailTables(const THeadDetailTables&) = delete;
    THeadDetailTables& operator=(const THeadDetailTables&) = delete;

    std::span<const TQELTableDef> Defs() const { return defs_; }
    const TQELTableLabelData& Head() const { return head_; }
    const TQELTableLabelData& Item() const { return item_; }
    uint32_t HeadID() const { return head_.TableID; }
    uint32_t ItemID() const { return item_.TableID; }
    // The head's columns (the same descriptions for every set).
    static std::span<const TQELColumnLabelData> HeadColumns();
    std::span<const TQELColumnLabelData> ItemColumns() const { return itemColumns_; }

private:
    std::string headName_;
    std::string itemName_;
    TQELTableLabelData head_;
    TQELTableLabelData item_;
    std::array<TQELColumnLabelData, 3> itemColumns_;
    std::array<TQELTableDef, 2> defs_;
};

}  // namespace platform::testing
