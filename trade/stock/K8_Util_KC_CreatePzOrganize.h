// The inventory module's voucher-template console: a root entry, one node
// per bill kind that voucher creation offers, and under each node the
// voucher templates stored for it in the voucher service.
//
//     TKCBaseSetupManager console(nullptr);
//     console.Login(0, CR_Thing_KC_PzTemplate);   // the data module's "凭证模板" entry
#pragma once

#include <memory>
#include <vector>

#include "K8_Util_KC_CreatePZ.h"
#include "platform/ledgerops/console.h"

namespace stock_client {

// The root entry of the console.
extern const platform::TThingRecord CR_Thing_KC_PzTemplate;
// The kind of the template entries.
inline constexpr int32_t KCPzTemplateThingKind = 2053;

class TKCBaseSetupManager : public platform::TConsoleManager {
public:
    explicit TKCBaseSetupManager(platform::TComponent* owner = nullptr);
    // Rebuilt with a fresh provider every time.
    void CreateThingList(std::vector<platform::TThingRecord>& list) override;
    // Logs in with a private copy of the record.
    platform::TOperationManager* Login(int index, const platform::TThingRecord& thing) override;
    TKcCreatePzDataProvider& Provider() { return *provider_; }

private:
    std::unique_ptr<TKcCreatePzDataProvider> provider_;
};

}  // namespace stock_client
