// Filters the treasury screens hand to each other.
//
// So far this unit holds the base of the plan-frame filters, which the
// modal sub-dialogs edit; the other carriers of the unit join it with the
// screens that use them.
#pragma once

#include <string>

#include "platform/core/filter.h"

namespace platform {
class TK8UIContext;
}

namespace treasury_client {

// The base of the plan-frame filters: the fund nature (code and name) and
// the UI context (not owned). The party that creates a filter frees it; a
// dialog only keeps a pointer to the filter it receives.
class TJZZFBaseFilter : public platform::TQELFilterAtom {
public:
    std::string ZJXZDM;  // fund-nature code
    std::string ZJXZMC;  // fund-nature name

    platform::TK8UIContext* UIContext() const { return context_; }
    void SetUIContext(platform::TK8UIContext* context) { context_ = context; }

    // From another TJZZFBaseFilter: the UI context and ZJXZDM only (the
    // name is never copied); from any other class nothing.
    void Assign(const platform::TQELBase& source) override;

private:
    platform::TK8UIContext* context_ = nullptr;
};

}  // namespace treasury_client
