/*
 * Keeps one control-option record in the context's option store, as a whole object filed under
 * InfoType and Key.
 */
#include "platform/data/xmzjctrlitem.h"

#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"

namespace platform {

K8_RECORDS_DEFINE(TXmZjCtrlData);

TK8UIContext& TXmZjCtrlItem::Context() const { return context_ ? *context_ : CurrentUIContext(); }

bool TXmZjCtrlItem::Load() {
    // Data is reset first, so a missing item returns true with defaults, while a failed read
    // returns false and leaves defaults too.
    Data = TXmZjCtrlData{};
    auto item = Context().GetAppOptInfoProvider().FindItem(InfoType, Key);
    if (!item || !item->HasObject()) return true;
    TXmZjCtrlItem stored;
    try {
        item->LoadObject(stored);
    } catch (const std::exception&) {
        return false;
    }
    Data = stored.Data;
    return true;
}

void TXmZjCtrlItem::Save() {
    auto& store = Context().GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(InfoType, Key);
    item.Caption = "项目资金管理控制选项";
    item.SetObject(*this);
    store.SaveItem(item);
}

K8_REGISTER_CLASSES(TXmZjCtrlItem);

}  // namespace platform
