/*
 * Keeps the card tabs as a three-level tree of types, tab sets and tabs, and moves it as a whole
 * between memory and the option store. CreateItem names the child class of each level. The
 * operator remembers the store item found by a load and reuses it when saving.
 */
#include "K8_Util_ASSERT_Tabs.h"

#include "platform/core/errors.h"
#include "platform/data/uicontext.h"

namespace assets_client {

void TK8TabBase::Assign(const platform::TQELBase& source) {
    if (dynamic_cast<const TK8TabBase*>(&source)) return;
    TQELCollection::Assign(source);
}

void TK8Tab::Assign(const platform::TQELBase& source) {
    TK8TabBase::Assign(source);
    // The base returns early for a tab source, so the record is copied here. Any other source
    // leaves Data unchanged.
    if (auto* tab = dynamic_cast<const TK8Tab*>(&source)) Data = tab->Data;
}

int TK8Tabs::AddTab() {
    Add<TK8Tab>();
    return Count() - 1;
}

std::unique_ptr<platform::TQELBase> TK8Tabs::CreateItem() const { return std::make_unique<TK8Tab>(); }

int TK8TabTypes::AddTabType(int32_t typeID) {
    Add<TK8Tabs>().Data.TypeID = typeID;
    return Count() - 1;
}

TK8Tabs* TK8TabTypes::GetTabTypeByID(int32_t typeID) {
    // With duplicate types the first set wins, and a mere lookup of an unknown type makes the tree
    // grow.
    for (int i = 0; i < Count(); ++i)
        if (GetTabTypes(i).Data.TypeID == typeID) return &GetTabTypes(i);
    const int index = AddTabType(typeID);
    return index < 0 ? nullptr : &GetTabTypes(index);
}

std::unique_ptr<platform::TQELBase> TK8TabTypes::CreateItem() const { return std::make_unique<TK8Tabs>(); }

TK8TabOperator::TK8TabOperator(platform::TK8UIContext* ctx) : ctx_(ctx) {
    if (!ctx) throw platform::EQELException("TK8TabOperator.Create(ACtx: TK8UIContext)");
}

void TK8TabOperator::LoadTabs(TK8TabTypes* tree) {
    if (!ctx_ || !tree) return;
    item_ = ctx_->GetAppOptInfoProvider().FindItem(CardTabsInfoType, CardTabsKey);
    // Without a stored object the tree keeps what it held before.
    if (!item_ || !item_->HasObject()) return;
    try {
        item_->LoadObject(*tree);
    } catch (const std::exception& e) {
        platform::RaiseMsgToUI(std::string("卡片页签定义已损坏，无法读取：") + e.what());
    }
}

void TK8TabOperator::SaveTabs(TK8TabTypes* tree) {
    if (!ctx_ || !tree) return;
    auto& store = ctx_->GetAppOptInfoProvider();
    if (!item_) item_ = store.GetOrCreateItem(CardTabsInfoType, CardTabsKey);
    item_->SetObject(*tree);
    store.SaveItem(*item_);
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TTabData, TTabsData);

}  // namespace assets_client
