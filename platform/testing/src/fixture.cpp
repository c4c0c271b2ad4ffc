#include "platform/testing/fixture.h"

namespace platform::testing {

TTestSession::TTestSession(TAppSettings settings) : TTestSession(TSqlDatabase::Open(":memory:"), std::move(settings)) {}

TTestSession::TTestSession(std::shared_ptr<TSqlDatabase> db, TAppSettings settings) : db_(db), local_(std::move(db)) {
    auto context = std::make_unique<TK8UIContext>(db_, std::move(settings));
    context_ = context.get();
    previousContext_ = ExchangeCurrentUIContext(std::move(context));
}

TTestSession::~TTestSession() {
    services_.clear();
    ExchangeCurrentUIContext(std::move(previousContext_));
}

void TTestSession::Login(TDateTime date, int32_t orgRwID, std::string userName) {
    context_->Login(date, orgRwID, std::move(userName));
}

TFakeService& TTestSession::Service(uint32_t serviceID) {
    auto& slot = services_[serviceID];
    if (!slot) slot = std::make_unique<TFakeService>(serviceID);
    return *slot;
}

}  // namespace platform::testing
