#include "platform/data/basedataatoms.h"

namespace platform {

std::vector<TK8CacheItem*> TBaseDataAtom::Rows() const {
    std::vector<TK8CacheItem*> out;
    for (int i = 0; i < rows_.Count(); ++i) out.push_back(&rows_.ItemAs<TK8CacheItem>(i));
    return out;
}

TK8CacheItem& TBaseDataAtom::AddRow(const TK8CacheItem& row) {
    auto copy = row.Clone();
    auto& added = rows_.Add(std::move(copy));
    return dynamic_cast<TK8CacheItem&>(added);
}

K8_REGISTER_CLASSES(TBaseDataAtom, TBaseDataGetGivenDataFilterAtom, TBaseDataFilterAtom, TBaseDataListFilterAtom,
                    TYSPCInfoFilter, TBaseDataQuerySingleDataFilterAtom, TBaseDataGetProviderAtom,
                    TFilterDataImport, TBasDataGetDataBySelectAthrztnAtom);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TBaseDataAtomData, TBaseDataGetGivenDataData, TBaseDataListData, TBaseDataSingleData,
                  TYSPCInfoData);

}  // namespace platform
