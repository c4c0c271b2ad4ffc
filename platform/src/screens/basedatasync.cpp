/*
 * Copies base-data rows from one table to another through a save job sent to the base-data
 * service, and separately collects copies of the rows a filter atom yields. Synchronizing matches
 * rows by StdCode and columns by name, and only adds rows whose code the target lacks. The request
 * is built first, then confirmed in interactive mode, then executed, after which the target's base
 * data is reset in the UI context.
 */
#include "platform/screens/basedatasync.h"

#include <set>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/basedatajobs.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/remote/service.h"
#include "platform/screens/msgbox.h"

namespace platform {

namespace {

// Columns the target keeps as its own.
bool OwnColumn(std::string_view name) {
    for (const char* own : {"RwID", "RwVrsn", "PrntCode", "ObjID"})
        if (SameText(name, own)) return true;
    return false;
}

}  // namespace

bool CheckBaseDataService() {
    if (FindService(PlatformBaseDataServiceID)) return true;
    K8MsgHint(NoBaseDataServiceText);
    return false;
}

int GetCatchItems(uint32_t tableID, TQELCollection& items) {
    TGetCatchItemsFilterAtom atom(tableID, items);
    DoFilterObject(atom, 1);
    const auto rows = atom.Rows();
    for (TK8CacheItem* row : rows) {
        // Each row is duplicated and the duplicate handed over, so items never holds the atom's
        // own row objects.
        auto copy = row->NewInstance();
        copy->Assign(*row);
        items.Add(std::move(copy));
    }
    // Counts the rows added by this call, not everything in items.
    return int(rows.size());
}

int SynchronizeBaseData(uint32_t fromTable, uint32_t toTable, TBaseDataSyncMode mode,
                        const std::vector<TK8CacheItem*>* rows) {
    if (!CheckBaseDataService()) return 0;
    auto& context = CurrentUIContext();
    const TQELDBTableLabel& target = TableLabelByID(toTable);
    std::vector<TK8CacheItem*> source;
    // A null rows means the whole source table, while an empty vector means no rows at all.
    if (rows) source = *rows;
    else {
        auto& provider = context.GetBaseDataProvider(fromTable);
        for (int i = 0; i < provider.Count(); ++i) source.push_back(&provider.Items(i));
    }
    std::set<std::string> codes;
    {
        auto& provider = context.GetBaseDataProvider(toTable);
        for (int i = 0; i < provider.Count(); ++i) codes.insert(provider.Items(i).FieldByName("StdCode").AsString());
    }
    auto request = NewRequestFor(PlatformBaseDataServiceID, 0);
    auto& job = request.Add<TBaseDataSaveJob>(jm_BaseData_Save);
    job.Data.TableID = toTable;
    int added = 0;
    for (TK8CacheItem* row : source) {
        const std::string code = row->FieldByName("StdCode").AsString();
        // The set starts with the target's codes and grows with each accepted row, so insert fails
        // for a code already in the target or seen earlier in the source. With A1 in the target
        // and A1, B2, B2 in the source, one row is added. Rows without a code are skipped.
        if (code.empty() || !codes.insert(code).second) continue;
        auto item = std::make_unique<TK8CacheItem>(target.Info());
        for (int c = 0; c < item->ColumnCount(); ++c) {
            const std::string name = TQELPrmtrObjFld(item.get(), c).FieldName();
            if (OwnColumn(name)) continue;
            // Looked up by name because the same column may stand at a different index in the two
            // tables; a column the source lacks keeps the new item's initial value.
            const int from = row->IndexOfName(name);
            if (from >= 0) item->SetValue(c, row->GetValue(from));
        }
        job.Add(std::move(item));
        ++added;
    }
    if (added == 0) {
        if (mode == bsmInteractive) K8MsgHint("没有可以同步的数据！");
        return 0;
    }
    // Asked after the job is built so that the number shown is exact; declining returns before
    // anything is executed.
    if (mode == bsmInteractive && !K8MsgAsk("确实要同步" + std::to_string(added) + "条数据吗？", true)) return 0;
    request.Execute();
    context.ResetBaseData(toTable);
    if (mode == bsmInteractive) K8MsgHint("同步完成，共同步" + std::to_string(added) + "条数据。");
    return added;
}

K8_REGISTER_CLASSES(TGetCatchItemsFilterAtom);

}  // namespace platform
