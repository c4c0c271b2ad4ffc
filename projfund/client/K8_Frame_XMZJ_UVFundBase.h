// What the fund-status and plan-report screens of the plan-batch edition
// share. The organisation unit is one of their own conditions, so neither
// screen asks for the platform's organisation chooser; the condition screens
// show the year, project, unit, money-source and batch boxes of the module's
// condition base; the result screens merge equal neighbouring texts, run
// their builder through the module's procedures and declare their columns
// from a table.
#pragma once

#include <span>

#include "K8_Frame_XMZJ_QalysBase.h"
#include "K8_Frame_XMZJ_QalysTable.h"

namespace projfund_client {

class TK8_Frame_Qalys_UVFundBase : public TK8_Frame_Qalys_Base {
public:
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void CustomizeFrame() override;
    void BeforeProcessRqst(platform::IQELRequest& request) override;

protected:
    // The screen's columns, in creation order.
    virtual std::span<const TXMZJColumn> Columns() const = 0;
};

class TK8_Frame_Condic_UVFundBase : public TK8_Frame_Condic_Base {
public:
    bool DefineNeedOrgFrame() override { return false; }
    void InitFrame() override;

protected:
    // Money source and batch beside the year, project and unit.
    virtual bool WithSourceAndBatch() const { return true; }
};

}  // namespace projfund_client
