/*
 * Builds paging states, checks message items, and copies and streams the card-tab and field-choice
 * messages. The row-carrying messages share one runtime type check. Copying and streaming
 * overrides run their base first, so inherited data precedes their own.
 */
#include "K8_Util_ASSERT_Filter.h"

#include "platform/data/tablelabel.h"

namespace assets_jobs {

namespace {
// The messages that carry rows hold table rows only.
bool IsRow(const platform::TQELBase& item) { return dynamic_cast<const platform::TQELCacheItem*>(&item) != nullptr; }
}  // namespace

TPageInfoData NewPageInfo(int32_t pageSize) {
    TPageInfoData info;
    info.PageSize = pageSize;
    info.PageOpe = potFirst;
    return info;
}

// PageNo is not advanced here: after an answer with PageNo 2, potNext still sends 2.
TPageInfoData NextPageInfo(const TPageInfoData& answered, TPageOpeType pageOpe) {
    TPageInfoData info = answered;
    info.PageOpe = pageOpe;
    return info;
}

bool TASSERTFilter::ValidateItem(const platform::TQELBase& item) const { return IsRow(item); }

bool TBillsFilter::ValidateItem(const platform::TQELBase& item) const { return IsRow(item); }

bool TAssetSelectFilter::ValidateItem(const platform::TQELBase& item) const { return IsRow(item); }

void TK8AssetTabsFilter::Assign(const platform::TQELBase& source) {
    TQELRecordObj::Assign(source);
    // Derived messages pass this cast too, so a show-type message can fill a plain card-tab one.
    if (const auto* tabs = dynamic_cast<const TK8AssetTabsFilter*>(&source)) Data = tabs->Data;
}

void TK8AssetTabsShowTypeFileter::DefineRecord(platform::IQELFilter& filter) {
    TK8AssetTabsFilter::DefineRecord(filter);
    // Raw bytes: reordering the fields changes the layout even if the size stays 20.
    filter.DefineData(&Show, sizeof(Show));
}

void TK8AssetTabsShowTypeFileter::Assign(const platform::TQELBase& source) {
    TK8AssetTabsFilter::Assign(source);
    // A plain card-tab source stops here, its record copied, with Show and ShowObject unchanged.
    if (const auto* show = dynamic_cast<const TK8AssetTabsShowTypeFileter*>(&source)) {
        Show = show->Show;
        ShowObject = show->ShowObject;
    }
}

void TK8UserMsgItem::DefineRecord(platform::IQELFilter& filter) {
    TQELCollectionItem::DefineRecord(filter);
    // Reading follows this same order, so the flag must stay ahead of the record.
    filter.DefineData(&ItemFlag, sizeof(ItemFlag));
    filter.DefineRecordData(Data);
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TPageInfoData, TCodeInfoRec, TASSERTFilterData, TK8AssetTabsData, TK8SelFieldItemData,
                  TBillsFilterData, TAthrConditionFilterData);

}  // namespace assets_jobs
