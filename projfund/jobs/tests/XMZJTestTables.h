// Test catalogue of the upstream project-funds tables the contracts use
// beside the package's own catalogue (K8_TBLB_XMZJ.h: JC_Project and the
// estimate bill), and small builders of rows and record sets.
//
// Every upstream table of the selection filters: RwID (1), MstrID (2),
//   Year (4), BillCode (6), BillDate (15), OwnerID (32, integer) and the
//   columns 33 to 64 (C33 ... C64, floats).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/cacheitem.h"
#include "platform/sql/recordset.h"
#include "platform/data/tablelabel.h"

namespace xmzjtest {

// Registers the test catalogue while it lives (declare it first in a
// fixture, so that it outlives every row of the test).
class XMZJTables {
public:
    XMZJTables();
    ~XMZJTables();
    XMZJTables(const XMZJTables&) = delete;
    XMZJTables& operator=(const XMZJTables&) = delete;

private:
    std::unique_ptr<platform::TTableCatalogueRegistrar> registrar_;
};

// Every table identifier of the test catalogue.
std::vector<uint32_t> TestTableIDs();

// A new row of the table (raises when it is not registered).
std::unique_ptr<platform::TK8CacheItem> NewRow(uint32_t tableID);
// A new row of the table whose column 32 holds owner.
std::unique_ptr<platform::TK8CacheItem> OwnedRow(uint32_t tableID, int32_t owner);

// One project row as the service selects it.
struct ProjectRow {
    int32_t RwID;
    const char* Code;
    const char* Name;
    const char* Path;
};
platform::IQELRecordSet ProjectRecordSet(const std::vector<ProjectRow>& rows);

// One bank-roll row: the project, its name text and the six amounts.
struct BankRow {
    int32_t ProjectID;
    const char* ProjectName;
    double Amounts[6];
};
platform::IQELRecordSet BankRollRecordSet(const std::vector<BankRow>& rows);

}  // namespace xmzjtest
