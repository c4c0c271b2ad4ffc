// The bill behind a row of a query result. A fixed-query screen asks for it
// by dispatching a TK8QalysRefBillFilter in mode 0 (the row's bill IDs and
// its BillTag); this handler answers by opening the bill in a bill view
// window (TBillViewFrame) with a bill reference: the IDs (the first is
// loaded), the bill tag naming the format, reference kind 1. Installed
// explicitly, by the shell and by fixtures, beside TBillReferenceHandler.
#pragma once

#include "platform/core/filter.h"
#include "platform/screens/controls.h"

namespace platform {

class TBillViewFrame;
class TK8QalysRefBillFilter;

class TQalysRefBillHandler : public TComponent, public TQELFilterParticipant {
public:
    TQalysRefBillHandler();
    ~TQalysRefBillHandler() override;
    void DefineObjFilter(TQELObjFilterDefiner& definer) override;
    // The bill window opened last (nullptr before any); it belongs to the
    // frame manager and lives until it is closed.
    TBillViewFrame* LastOpened() const { return last_; }

private:
    void FilterRefBill(TQELFilterEvent& e, TK8QalysRefBillFilter& atom);
    TBillViewFrame* last_ = nullptr;
};

}  // namespace platform
