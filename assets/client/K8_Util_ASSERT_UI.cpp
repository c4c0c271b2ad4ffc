#include "K8_Util_ASSERT_UI.h"

#include "K8_ASSET_ModelRules.h"
#include "platform/data/uicontext.h"

namespace assets_client {

bool NeedFilterCardBeforeSelCards(platform::TK8UIContext& ctx) {
    auto item = ctx.GetAppOptInfoProvider().FindItem(assets_models::AssetCfgInfoType, assets_models::AssetCfgKey);
    if (!item || !item->HasObject()) return false;
    assets_models::TK8AssetConfigCollection cfg;
    item->LoadObject(cfg);
    return cfg.Data.FilterBeforeSelect;
}

bool CheckTBInAuthor(platform::TK8UIContext& ctx, int32_t categoryID) {
    auto rs = ctx.OpenRecordSet("select IsAuth from jc_tabledict where categoryid=?", {platform::Variant(categoryID)});
    if (rs->Eof()) return false;
    return rs->Fields(0).AsBoolean();
}

}  // namespace assets_client
