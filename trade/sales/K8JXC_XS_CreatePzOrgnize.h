// The sales voucher-template console: the root "凭证模板", a node per
// voucher object of the sales provider and under each node the templates
// the voucher-template service holds for it.
#pragma once

#include <memory>
#include <vector>

#include "K8JXC_XS_CreatePZIntf.h"
#include "platform/ledgerops/console.h"

namespace sales_client {

// The root entry: "凭证模板", the voucher-template manager 0x805.
extern const platform::TThingRecord CR_XS_Thing_PzTemplate;
inline constexpr int32_t XSPzTemplateManagerID = 0x805;

class TXSBaseSetupManager : public platform::TConsoleManager {
public:
    explicit TXSBaseSetupManager(platform::TComponent* owner = nullptr);
    ~TXSBaseSetupManager() override;
    // Rebuilt with a fresh provider every time.
    void CreateThingList(std::vector<platform::TThingRecord>& list) override;
    TXSCreatePzDataProvider& Provider() { return *provider_; }

private:
    std::unique_ptr<TXSCreatePzDataProvider> provider_;
};

}  // namespace sales_client
