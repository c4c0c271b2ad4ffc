/*
 * Defines a query screen of three project and year columns followed by eight figures, which are
 * created from a local table in the order of its rows. After the fill it pins the project columns
 * through XMZJFixProjectColumns, the helper defined with the GXIvst screen.
 */
#include "K8_Frame_Qalys_XMZJ_GXIvstFinished.h"

#include "K8_Frame_Qalys_XMZJ_GXIvst.h"
#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_GXIvstFinished);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_GXIvstFinished::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysGXIvstFinished>();
}

void TK8_Frame_Qalys_GXIvstFinished::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    using platform::qctAmount, platform::qctString;
    const TXMZJColumn head[] = {
        {"项目编码", "ProjCode", qctString},
        {"项目名称", "ProjName", qctString},
        {"年度", "ZTYear", qctString},
    };
    XMZJCreateColumns(query, head);
    // Four captions occur in both groups or close to it, such as 年初计划 under 计划总投资 and under
    // 本年计划投资, so Group is what tells TNCIvstMoney from NCIvstMoney on the screen.
    const struct {
        const char* Field;
        const char* Group;
        const char* Caption;
    } money[] = {
        {"TNCIvstMoney", "计划总投资", "年初计划"},     {"TCHGIvstMoney", "计划总投资", "调整计划"},
        {"LJPayMoney", "计划总投资", "累计完成投资"},   {"LJRatio", "计划总投资", "完成比例(%)"},
        {"NCIvstMoney", "本年计划投资", "年初计划"},   {"CHGIvstMoney", "本年计划投资", "调整计划"},
        {"PayMoney", "本年计划投资", "完成投资"},      {"Ratio", "本年计划投资", "完成比例(%)"},
    };
    for (const auto& m : money)
        query.CreateColumn("投资计划", m.Field, qctAmount).SetGathered(true).AddCptns({m.Group, m.Caption}, 1);
}

void TK8_Frame_Qalys_GXIvstFinished::AfterFill() {
    TK8_Frame_Qalys_Member::AfterFill();
    // The helper looks for ProjName, then ProjCode, and does nothing without them, so renaming
    // both in the head table would end the pinning without an error.
    XMZJFixProjectColumns(*this);
}

}  // namespace projfund_client
