/*
 * Builds a project screen whose set of amount columns depends on the filter: the project columns
 * come first, then a pair of plan columns for each money source the filter lists, then the two
 * totals. DefineQuery settles the columns, while AfterAppendRow and AfterFill work on the grid and
 * find columns again by name, so a renamed column has to be changed in both places.
 */
#include "K8_Frame_Qalys_XMZJ_GXIvst.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/format.h"
#include "platform/core/text.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_GXIvst);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_GXIvst::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysGXIvst>();
}

void TK8_Frame_Qalys_GXIvst::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    using platform::qctAmount, platform::qctInteger, platform::qctString;
    const TXMZJColumn head[] = {
        {"行ID", "RwID", qctInteger, 0, false, false, false, false, nullptr, true},
        {"单据标识", "BillTag", qctInteger, 0, false, false, false, false, nullptr, true},
        {"项目编码", "ProjCode", qctString},
        {"项目名称", "ProjName", qctString},
    };
    XMZJCreateColumns(query, head);
    auto* b = dynamic_cast<TQalysGXIvst*>(&GetFilter());
    // The null test in the loop condition means that a filter of another type gives no source
    // columns and leaves the totals alone. A source with RwID 12 gives the fields NC12 and TZ12
    // under a heading of its StdName, so two sources with the same name still get separate fields.
    for (int i = 0; b && i < b->SRCItemCount(); ++i) {
        const TQalysPayTypeItem& item = b->GetSRCItems(i);
        const std::string id = std::to_string(item.Data.RwID);
        for (auto [caption, prefix] : {std::pair{"年初计划", "NC"}, {"调整计划", "TZ"}})
            query.CreateColumn(caption, prefix + id, qctAmount).SetGathered(true).AddCptns({item.Data.StdName, caption}, 1);
    }
    query.CreateColumn("年初计划合计", "TotalNC", qctAmount).SetGathered(true).AddCptns({"合计", "年初计划"}, 1);
    query.CreateColumn("调整计划合计", "TotalTZ", qctAmount).SetGathered(true).AddCptns({"合计", "调整计划"}, 1);
    // IvstType is used as an index, so a new type value needs its own entry in GXIvstCaptions.
    SetQueryCaption(GXIvstCaptions[b ? b->IvstType : itBNIvst]);
}

void TK8_Frame_Qalys_GXIvst::AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) {
    TK8_Frame_Qalys_Member::AfterAppendRow(filler, level, row);
    const auto* b = dynamic_cast<const TQalysGXIvst*>(&GetFilter());
    platform::TK8GridView& grid = filler.Grid();
    // ShowSrcItems is the switch for hiding rows here. The range test comes after the base call
    // because row is passed by reference and may have been changed there.
    if (!b || !b->ShowSrcItems || level != -1 || row < 0 || row >= grid.RowCount()) return;
    const int nc = ColByColumnName("TotalNC"), tz = ColByColumnName("TotalTZ");
    if (nc < 0 || tz < 0) return;
    // Both totals have to be 0: a row with 0 and 500 stays visible.
    if (CellDataAsFloat(grid.Cells(nc, row)) == 0 && CellDataAsFloat(grid.Cells(tz, row)) == 0)
        grid.SetRowVisible(row, false);
}

void TK8_Frame_Qalys_GXIvst::AfterFill() {
    TK8_Frame_Qalys_Member::AfterFill();
    XMZJFixProjectColumns(*this);
}

void XMZJFixProjectColumns(platform::TK8AbsFixQAlysBaseFrame& screen) {
    int col = screen.ColByColumnName("ProjName");
    if (col < 0) col = screen.ColByColumnName("ProjCode");
    if (col >= 0) screen.FixGridCol(col);
}

}  // namespace projfund_client
