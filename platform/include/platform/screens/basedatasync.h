// Base-data synchronisation: the rows of one base-data table carried into
// another (a module's projects into the ledger's projects, contractors into
// the suppliers, and back), and the question for the rows of a table as a
// collection (TGetCatchItemsFilterAtom).
//
//     if (!platform::CheckBaseDataService()) return;             // shows the refusal
//     platform::SynchronizeBaseData(70414, 0x10200, platform::bsmInteractive);
//     platform::SynchronizeBaseData(70462, 70414, platform::bsmAutomatic, &rows);
//
// Every row of the source (or the rows given, rows of the source table) whose
// code (StdCode) the target table has no row with is added to the target
// through the base-data service, with the values of the columns both tables
// have by name (row identifier, row version, parent path and object
// identifier excepted: the target's own). A code the target has already is
// left as the target holds it. All rows go in one save: a refusal of the
// service adds none.
//
// Interactive mode asks before it writes ("确实要同步N条数据吗？"), and says
// what it did ("同步完成，共同步N条数据。") or that there is nothing to do
// ("没有可以同步的数据！"); automatic mode asks and says nothing. Without the
// base-data service (0x11710010) nothing is done and the user is shown
// "当前实例不存在或者不支持基础数据模块。".
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/collection.h"
#include "platform/data/basedataatoms.h"

namespace platform {

enum TBaseDataSyncMode { bsmInteractive = 0, bsmAutomatic = 1 };

inline constexpr const char* NoBaseDataServiceText = "当前实例不存在或者不支持基础数据模块。";

// Whether the instance has the base-data service; without it the refusal is
// shown and false answered.
bool CheckBaseDataService();

// Carries the rows (all rows of fromTable when rows is nullptr) into
// toTable; answers the number of rows added (0 also when refused or
// declined). Raises the service's refusal.
int SynchronizeBaseData(uint32_t fromTable, uint32_t toTable, TBaseDataSyncMode mode,
                        const std::vector<TK8CacheItem*>* rows = nullptr);

// The rows of a base-data table, put into the caller's collection as copies
// (the collection owns them). Answered by the base-data picker like a
// silent fetch (its row filter applies); GetCatchItems broadcasts it.
class TGetCatchItemsFilterAtom : public TBaseDataAtom {
public:
    K8_CLASS(TGetCatchItemsFilterAtom, 0x11720042);
    TGetCatchItemsFilterAtom() = default;
    TGetCatchItemsFilterAtom(uint32_t tableID, TQELCollection& items) : TBaseDataAtom(tableID), Items(&items) {}
    TQELCollection* Items = nullptr;
};

// Broadcasts the atom (mode 1) and moves its answer into items; answers the
// number of rows.
int GetCatchItems(uint32_t tableID, TQELCollection& items);

}  // namespace platform
