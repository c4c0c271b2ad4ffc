// Small questions the data module and the asset screens share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class TK8UIContext;
}

namespace assets_client {

// An entry of a type list or of the department tree.
struct TEnumItem {
    std::string Code;
    std::string Name;
    int32_t ID = 0;
    int32_t Level = 0;
    std::string Path;
};

// The card bill types (formats of the card model, number 176) in the
// order of the bill store: (name, item) pairs; the caller owns the items.
void GetCardTypes(platform::TK8UIContext& ctx, std::vector<std::pair<std::string, std::unique_ptr<TEnumItem>>>& strings);

// Whether cards are filtered (asset condition frame) before a card
// selection: the module's stored configuration says so.
bool NeedFilterCardBeforeSelCards(platform::TK8UIContext& ctx);
// Whether the table dictionary puts the category under row rights
// (false when it holds no such category).
bool CheckTBInAuthor(platform::TK8UIContext& ctx, int32_t categoryID);

}  // namespace assets_client
