// Backup and restore of a unit's tables.
//
// A module asks for a backup or a restore by broadcasting a TK8BakRstrFilter
// (filter mode 0) that lists the tables; the maintenance service, a filter
// participant the program installs (TK8BakRstrService), answers it:
//
//   backup (direction 0): asks for the file (save dialog "传出数据") and
//     writes an SQLite database holding, per listed table, the rows of the
//     unit and the units below it (by the table's column 11, the unit's row
//     identifier) - all rows for a base-only table or a table without
//     column 11 - and the list of what it holds (K8_BakInfo). The file is
//     written under a temporary name and renamed when complete.
//   restore (direction 1): asks for the file (open dialog "接收数据") and,
//     in one transaction, replaces the same rows of every listed table by
//     the saved ones; other tables, and rows of other units, stay as they
//     are. A file that is no backup, or lacks a listed table, changes
//     nothing.
//
// The answer: Handled set, Result true when the work was done (false when
// the user cancelled the dialog); a failure is raised as EQELException.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/filter.h"
#include "platform/core/record.h"
#include "platform/core/persist.h"

namespace platform {

class TK8UIContext;

inline constexpr int32_t bdBackup = 0;
inline constexpr int32_t bdRestore = 1;

struct TK8BakRstrFilterData {
    int32_t Direction = bdBackup;
    int32_t Switch = 0;   // passed through
    int32_t OrgRwID = 0;  // the unit whose rows move
};
K8_RECORD(TK8BakRstrFilterData, Direction, Switch, OrgRwID);

class TK8BakRstrFilter : public TQELRecordObj<TQELFilterAtom, TK8BakRstrFilterData> {
public:
    K8_CLASS(TK8BakRstrFilter, 0x11D20001);

    struct TTable {
        uint32_t TableID = 0;
        bool BaseOnly = false;  // master data: every row, whatever the unit
    };
    // Adds a table; a table added again keeps its first entry.
    void AddTblbs(uint32_t tableID, bool baseOnly = false);
    const std::vector<TTable>& Tables() const { return tables_; }

    // The file the service used (set by the service).
    std::string FileName;

private:
    std::vector<TTable> tables_;
};

// The maintenance service: answers TK8BakRstrFilter in mode 0. Create it
// with the context whose database it works on and register it
// (RegisterObjFilter) where the program installs its services.
class TK8BakRstrService : public TQELFilterParticipant {
public:
    explicit TK8BakRstrService(TK8UIContext& context) : context_(context) {}
    ~TK8BakRstrService() override { UnregisterObjFilter(); }

    void DefineObjFilter(TQELObjFilterDefiner& definer) override;

    // The work itself, without dialogs.
    void Backup(const TK8BakRstrFilter& request, const std::string& file);
    void Restore(const TK8BakRstrFilter& request, const std::string& file);

private:
    void FilterBakRstr(TQELFilterEvent& e, TK8BakRstrFilter& request);
    TK8UIContext& context_;
};

}  // namespace platform
