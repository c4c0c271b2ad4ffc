// Small questions the data module and the asset screens share.
#pragma once

#include <cstdint>

namespace platform {
class TK8UIContext;
}

namespace assets_client {

// Whether cards are filtered (asset condition frame) before a card
// selection: the module's stored configuration says so.
bool NeedFilterCardBeforeSelCards(platform::TK8UIContext& ctx);
// Whether the table dictionary puts the category under row rights
// (false when it holds no such category).
bool CheckTBInAuthor(platform::TK8UIContext& ctx, int32_t categoryID);

}  // namespace assets_client
