/*
 * Reads an edition flag from the current UI context at each call, caching nothing.
 */
#include "K8_ASSET_Editions.h"

#include "platform/data/uicontext.h"

namespace assets_jobs {

bool VerCfgIsXZSY() {
    const platform::TK8UIContext* context = platform::FindCurrentUIContext();
    return context && context->GetAppFlag("VerCfgIsXZSY");
}

}  // namespace assets_jobs
