/*
 * Sets up a query of yearly budget against receipts per project: the filter supplies the
 * condition, DefineQuery the columns, and CustomizeFrame a toolbar chosen by the frame's own class
 * ID.
 */
#include "K8_Frame_Qalys_XMZJ_YSZCSKJD.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Budget.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_YSZCSKJD);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_YSZCSKJD::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysYSZJSKJD>();
}

void TK8_Frame_Qalys_YSZCSKJD::DefineQuery(platform::TQELQueryDef& query) {
    TK8AbsFixQAlysBaseFrame::DefineQuery(query);
    // Both row colours of the query come from the result grid, so the two can't differ from each
    // other.
    query.SetTRColor(K8GridView_Rsut.Color);
    query.SetSubTRColor(K8GridView_Rsut.Color);
    using platform::qctAmount, platform::qctInteger, platform::qctString;
    const TXMZJColumn columns[] = {
        {"项目代码", "StdCode", qctString, 0, false, false, false, false, "项目代码"},
        {"项目名称", "StdName", qctString, 0, false, false, true},
        {"年度", "ZTYear", qctInteger},
        {"预算金额", "YSJE", qctAmount, 0, false, false, false, true},
        {"预算收款金额", "SKJE", qctAmount, 0, false, false, false, true},
        {"预算未收金额", "WBJE", qctAmount, 0, false, false, false, true},
    };
    XMZJCreateColumns(query, columns);
}

void TK8_Frame_Qalys_YSZCSKJD::CustomizeFrame() {
    TK8AbsFixQAlysBaseFrame::CustomizeFrame();
    // When no member entry belongs to this class ID the lookup gives null, and the toolbar stays
    // as the base left it.
    if (const TXMZJQalysMember* m = FindXMZJQalysMember(DefineClassID())) XMZJApplyToolbar(*this, m->Actions);
}

}  // namespace projfund_client
