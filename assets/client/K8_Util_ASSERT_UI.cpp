/*
 * Answers the screens' questions from the option store, the stored bill formats and the table
 * dictionary, reading afresh on each call.
 */
#include "K8_Util_ASSERT_UI.h"

#include "K8_ASSET_ModelRules.h"
#include "K8_Util_ASSERT_Interface.h"
#include "platform/data/uicontext.h"

namespace assets_client {

bool NeedFilterCardBeforeSelCards(platform::TK8UIContext& ctx) {
    auto item = ctx.GetAppOptInfoProvider().FindItem(assets_models::AssetCfgInfoType, assets_models::AssetCfgKey);
    // A missing or empty configuration counts as no filtering.
    if (!item || !item->HasObject()) return false;
    assets_models::TK8AssetConfigCollection cfg;
    item->LoadObject(cfg);
    return cfg.Data.FilterBeforeSelect;
}

void GetCardTypes(platform::TK8UIContext&, std::vector<std::pair<std::string, std::unique_ptr<TEnumItem>>>& strings) {
    for (const TAssetBillProp& bill : ModuleBillProps()) {
        if (bill.ModelID != 176) continue;
        auto item = std::make_unique<TEnumItem>();
        // Code is the decimal text of the same number that ID holds.
        item->Code = std::to_string(bill.BillType);
        item->Name = bill.BillName;
        item->ID = bill.BillType;
        // The item is moved into the list, so it must be filled completely before this step.
        strings.emplace_back(bill.BillName, std::move(item));
    }
}

bool CheckTBInAuthor(platform::TK8UIContext& ctx, int32_t categoryID) {
    auto rs = ctx.OpenRecordSet("select IsAuth from jc_tabledict where categoryid=?", {platform::Variant(categoryID)});
    // Testing for the end first keeps the field from being read without a row.
    if (rs->Eof()) return false;
    return rs->Fields(0).AsBoolean();
}

}  // namespace assets_client
