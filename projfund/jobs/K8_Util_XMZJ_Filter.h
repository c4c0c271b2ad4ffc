// The grouped selection filter and the frame-parameter objects of the
// project-funds module.
//
// A bill model creates a TXMZJFilter member, fills its record (Silent,
// Condition) and dispatches it (DoFilterObject, mode 1); the client answers
// it silently or with the grouped dialog, which asks the filter's layout
// answers and leaves the chosen rows (rows of the filter's table) as the
// filter's items; the model reads them and frees the filter with them.
//
// The frame-parameter objects only carry values to a screen.
//
// None of these classes is registered with the platform.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8_Const_XMZJ.h"
#include "platform/data/cacheitem.h"
#include "platform/core/collection.h"
#include "platform/core/record.h"

namespace platform {
class TQELDBColumnLabel;
}

namespace projfund_jobs {

// The record of TXMZJFilter; also the call record of the fetch.
struct TXMZJFilterData {
    int32_t TableID = 0;      // the upstream table (set by the member class)
    std::string Condition;    // SQL condition (clauses each beginning with AND)
    std::string OrderText;    // names of the grouping columns joined by ","
    bool Silent = false;      // fetch without a dialog
    bool SingleSelect = false;  // at most one row may be chosen
    bool StartFolded = false;   // the dialog starts with its groups folded
    bool Foldable = true;       // the dialog offers folding and unfolding
};
K8_RECORD(TXMZJFilterData, TableID, Condition, OrderText, Silent, SingleSelect, StartFolded, Foldable);

// Column identifiers of the grouping and ordering columns.
using TXMZJColumnIDs = std::vector<int16_t>;

// The grouped single-table selection filter; its items are the chosen rows.
class TXMZJFilter : public platform::TQELCollection {
public:
    TXMZJFilterData Data;

    // From another TXMZJFilter the record only; from anything else the inherited assignment.
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
    // Rows of the filter's table (of any table while TableID is 0).
    bool ValidateItem(const platform::TQELBase& item) const override;

    // Layout answers of the grouped dialog.
    // Whether the column is shown; base: every column.
    virtual bool CheckColumnVisibled(const platform::TQELDBColumnLabel& column) const;
    // Whether the group's sum row shows the column; addUp tells whether it
    // adds the group's values up (true) or takes the group's value (false).
    // Base: no column (addUp left as it was).
    virtual bool CheckColumnGathered(const platform::TQELDBColumnLabel& column, bool& addUp) const;
    // Final check of the chosen rows; the reason goes to message. Base: with
    // SingleSelect set, more than one row fails.
    virtual bool SelectDataIsOK(std::string& message);
    // The grid is frozen up to this column; 0 = none (the base).
    virtual int16_t DefineFixCol() const;
    // The grouping and ordering columns; the base leaves columns as they are.
    virtual void DefineGroupedCol(TXMZJColumnIDs& columns) const;

    // Chosen row i; raises EQELException when out of range.
    platform::TK8CacheItem& GetItems(int index) const { return ItemAs<platform::TK8CacheItem>(index); }
    // Detaches every chosen row, from the last to the first, without freeing
    // it: the caller receives them, in their former order.
    std::vector<std::unique_ptr<platform::TQELBase>> ReleaseAll();

protected:
    // The rule of the members: the chosen rows, in order, may change their
    // value of column (starting from 0) at most once; else fails with message.
    bool CheckOneOwner(int16_t column, const char* failure, std::string& message) const;
};

// Contract terms (table 70438), grouped by main contract (column 32).
class TXMZJPactRollFilter : public TXMZJFilter {
public:
    TXMZJPactRollFilter();
    bool CheckColumnVisibled(const platform::TQELDBColumnLabel& column) const override;
    bool CheckColumnGathered(const platform::TQELDBColumnLabel& column, bool& addUp) const override;
    // All chosen terms belong to one main contract.
    bool SelectDataIsOK(std::string& message) override;
    void DefineGroupedCol(TXMZJColumnIDs& columns) const override;
    platform::TK8CacheItem& GetPactRolls(int index) const { return GetItems(index); }
};

// Lines of project payment requests (table 70439).
class TXMZJProjReqFilter : public TXMZJFilter {
public:
    TXMZJProjReqFilter();
    bool CheckColumnVisibled(const platform::TQELDBColumnLabel& column) const override;
    // All chosen lines belong to one request.
    bool SelectDataIsOK(std::string& message) override;
    platform::TK8CacheItem& GetProjReqs(int index) const { return GetItems(index); }
};

// Column of a contract-term row holding its main contract, and of a request
// line holding its request.
inline constexpr int16_t XMZJPactRollContractColumn = 32;
inline constexpr int16_t XMZJProjReqBillColumn = 32;

// ---- frame-parameter objects -----------------------------------------------------

struct TXMZJAcsrisData {
    int32_t TableID = 0;    // table of the row
    std::string TableName;  // name of that table (may stay empty)
    int32_t RowID = 0;      // the row's RwID
};
K8_RECORD(TXMZJAcsrisData, TableID, TableName, RowID);

// The attachments of a row.
class TXMZJAcsrisFilter : public platform::TQELCollection {
public:
    TXMZJAcsrisData Data;
    // The inherited assignment, then the record from another TXMZJAcsrisFilter.
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
};

struct TXMZJProjInfosData {
    int32_t Kind = 0;         // not used by either side
    std::string ProjectCode;
    std::string ProjectText;  // second text condition of the overview
};
K8_RECORD(TXMZJProjInfosData, Kind, ProjectCode, ProjectText);

// The funds overview of a project.
class TXMZJProjInfosFilter : public platform::TQELCollection {
public:
    TXMZJProjInfosData Data;
    // The inherited assignment, then the record from another TXMZJProjInfosFilter.
    void Assign(const platform::TQELBase& source) override;
    void DefineRecord(platform::IQELFilter& filter) override;
};

// The money-control settings of a project.
class TXMZJMoneyCtrlFilter : public platform::TQELCollection {
public:
    int32_t ProjectID = 0;
    void DefineRecord(platform::IQELFilter& filter) override;
};

// The fund state of a money application.
class TXMZJMoneyStateFilter : public platform::TQELCollection {
public:
    int32_t MoneyApplyID = 0;  // the money application's RwID
    int32_t ProjectID = 0;     // its project
    void DefineRecord(platform::IQELFilter& filter) override;
};

}  // namespace projfund_jobs
