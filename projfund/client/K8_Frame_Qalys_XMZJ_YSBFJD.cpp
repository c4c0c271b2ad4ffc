/*
 * Compares budget and appropriation per project and year on the plain platform frame. The query
 * setup, row colours and toolbar that the module's common frame would otherwise handle are done
 * here.
 */
#include "K8_Frame_Qalys_XMZJ_YSBFJD.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Budget.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_YSBFJD);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_YSBFJD::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysYSBFJD>();
}

void TK8_Frame_Qalys_YSBFJD::DefineQuery(platform::TQELQueryDef& query) {
    TK8AbsFixQAlysBaseFrame::DefineQuery(query);
    // Both row colours are set to the grid's own colour, so these rows do not stand out from the
    // background.
    query.SetTRColor(K8GridView_Rsut.Color);
    query.SetSubTRColor(K8GridView_Rsut.Color);
    using platform::qctAmount, platform::qctInteger, platform::qctString;
    // By project, then year; nothing summed.
    const TXMZJColumn columns[] = {
        {"项目代码", "StdCode", qctString, 0, false, true, false, false, "项目代码"},
        {"项目名称", "StdName", qctString},
        {"年度", "ZTYear", qctInteger, 0, false, true},
        {"预算金额", "YSJE", qctAmount},
        {"拨款金额", "SKJE", qctAmount},
        {"未拨金额", "WBJE", qctAmount},
    };
    XMZJCreateColumns(query, columns);
}

// The actions are looked up by class ID once the base class has built the frame; without an entry
// nothing is changed.
void TK8_Frame_Qalys_YSBFJD::CustomizeFrame() {
    TK8AbsFixQAlysBaseFrame::CustomizeFrame();
    if (const TXMZJQalysMember* m = FindXMZJQalysMember(DefineClassID())) XMZJApplyToolbar(*this, m->Actions);
}

}  // namespace projfund_client
