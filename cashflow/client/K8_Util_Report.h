// The statement request: the automatic run fills it with a ready selection
// and posts it; the cash-flow data module opens the statement view with it.
#pragma once

#include <memory>

#include "K8_Base_XJLL.h"
#include "platform/core/filter.h"

namespace cashflow_client {

// The request itself: the automatic flag and the selection it owns.
class TK8ReportAtom {
public:
    TK8ReportAtom() : ReportSelectRec(std::make_unique<TReportSelectRec>()) {}
    bool IsAutoReport = false;
    std::unique_ptr<TReportSelectRec> ReportSelectRec;
};

// The request as it travels through the object-filter dispatch and as the
// statement view's opening object (mode 6). The request stays the poster's.
class TK8ReportFilterAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TK8ReportFilterAtom, 0x11e20200);
    explicit TK8ReportFilterAtom(TK8ReportAtom* report = nullptr) : Report(report) {}
    TK8ReportAtom* Report;
};

}  // namespace cashflow_client
