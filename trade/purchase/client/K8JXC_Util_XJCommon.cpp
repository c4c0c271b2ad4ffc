/*
 * Helpers shared by purchasing screens: choosing a staff member, ordering rows, laying out an
 * editable grid, asking about unsaved changes, showing a goods item's price history and starting a
 * workflow step. The staff functions read the same staff columns (1 for the ID, 6 for the code, 8
 * for the name, 35 for the duty) and, unless told to take everyone, accept duties 405 and 505. The
 * price history works in two steps on one panel: the supplier list is filled first, and its
 * current text then goes out with the price query.
 */
#include "K8JXC_Util_XJCommon.h"

#include <algorithm>
#include <set>

#include "K8JXC_Job_XJProcess.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/controls.h"

#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/screens/gridview.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

// True means the hint has been shown and the caller should stop. With no duties, no current
// context or no readable result the answer is false, so a picker still opens when the count can't
// be made.
bool NoStaffOfDuties(const std::vector<int32_t>& duties) {
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    if (duties.empty() || !context) return false;
    std::string list;
    for (int32_t d : duties) list += (list.empty() ? "" : ",") + std::to_string(d);
    auto rs = context->OpenRecordSet("select count(*) as N from JC_ZY where DutyID in (" + list + ")");
    if (!rs || rs->Eof() || rs->Fields(0).AsInteger() > 0) return false;
    // Duty 405 decides the wording: {405, 505} asks for a 采购员, a list without 405 for a 验货员.
    const bool buyer = std::find(duties.begin(), duties.end(), 405) != duties.end();
    const char* role = buyer ? "采购员" : "验货员";
    platform::K8MsgHint(std::string("还没有职务为“") + role + "”的职员：请先在“采购管理/职员”中增加职员，职务选“" + role +
                        "”（按住 Ctrl 打开选择时列出全部职员）。");
    return true;
}

// picked is written only after a confirmed choice; on false, whether from missing staff or a
// cancelled dialog, it keeps its former value.
bool PickXJBuyer(bool all, TXJPickedStaff& picked) {
    if (!all && NoStaffOfDuties({405, 505})) return false;
    platform::TBaseDataVisualAtom atom(platform::tbl_Staff);
    if (!all) {
        // Both filters test column 35, so they must be alternatives: no row can hold 405 and 505
        // at once.
        atom.FiltersAreAlternatives = true;
        atom.AddNewFilter({35, 0, platform::Variant(405)});
        atom.AddNewFilter({35, 0, platform::Variant(505)});
    }
    platform::DoFilterObject(atom, 1);
    if (atom.ResultCode != platform::brConfirmed || !atom.CacheItem()) return false;
    auto& row = *atom.CacheItem();
    picked.ID = row.FieldByColumnID(1).AsInteger();
    picked.Code = row.FieldByColumnID(6).AsString();
    picked.Name = row.FieldByColumnID(8).AsString();
    return true;
}

// Compares trimmed text with code and name exactly, so part of a name finds nothing. When several
// rows match, the first in the provider's order wins. A miss ends in a message to the user, not in
// an empty result.
TXJPickedStaff TypedXJBuyer(const std::string& typed, bool all) {
    const std::string text = platform::Trim(typed);
    auto& staff = platform::CurrentUIContext().GetBaseDataProvider(platform::tbl_Staff);
    for (int i = 0; i < staff.Count(); ++i) {
        platform::TK8CacheItem& row = staff.Items(i);
        const int32_t duty = row.FieldByColumnID(35).AsInteger();
        if (!all && duty != 405 && duty != 505) continue;
        if (platform::Trim(row.FieldByColumnID(6).AsString()) == text ||
            platform::Trim(row.FieldByColumnID(8).AsString()) == text)
            return {row.FieldByColumnID(1).AsInteger(), row.FieldByColumnID(6).AsString(),
                    row.FieldByColumnID(8).AsString()};
    }
    platform::RaiseMsgToUI("没有代码或名称为“" + text + "”的采购员：采购员是职务为采购员或采购兼验货、库管的职员。");
}

// Compares as text, so "10" comes before "9"; rows with equal text keep their order. Each row must
// be a TK8CacheItem, as the cast is unchecked.
void SortXJRows(std::vector<std::unique_ptr<platform::TQELBase>>& rows, int16_t column) {
    auto text = [column](const std::unique_ptr<platform::TQELBase>& r) {
        return static_cast<platform::TK8CacheItem&>(*r).FieldByColumnID(column).AsString();
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return text(a) < text(b); });
}

// editable holds grid column numbers, which start at 1 because column 0 is the fixed one: three
// captions give four columns, the first caption in column 1.
void SetupXJGrid(platform::TK8GridView& grid, const std::vector<const char*>& captions, int frozen,
                 std::initializer_list<int> editable) {
    grid.SetColCount(int(captions.size()) + 1);
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.FrozenCol = frozen;
    grid.Options |= platform::goEditing;
    for (size_t i = 0; i < captions.size(); ++i) {
        const int c = int(i) + 1;
        grid.Columns(c).Caption = captions[i];
        // goEditing opens the whole grid, so each column not listed has to be locked here.
        grid.Columns(c).ReadOnly = std::find(editable.begin(), editable.end(), c) == editable.end();
        grid.SetCells(c, 0, captions[i]);
    }
}

// Answers whether the screen may close. save has to clear the same modified flag itself; if it is
// still set afterwards, the screen stays open.
bool XJCloseQuery(const char* question, bool& modified, const std::function<void()>& save) {
    if (!modified) return true;
    switch (platform::K8MessageBox(question, "提示", platform::mtConfirmation, platform::mbYesNoCancel, platform::mrNo)) {
    case platform::mrYes:
        save();
        return !modified;
    case platform::mrNo:
        modified = false;
        return true;
    default:
        return false;
    }
}

void LoadWPHistorySuppliers(const std::string& goodsCode, TWPHistoryPanel& panel) {
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TXJBillInputJob>(purchase_jobs::jm_xjbi_GetWPHistoryGYSList);
    job.Data.Code = goodsCode;
    request.Execute();
    // Cleared only after the request has run, so a request that throws leaves the former list. The
    // reply "A,,B,A" then yields A and B.
    panel.Suppliers.Clear();
    std::set<std::string> seen;
    for (const std::string& name : platform::SplitString(job.Data.GYSName, ','))
        if (!name.empty() && seen.insert(name).second) panel.Suppliers.AddItem(name);
}

void QueryWPHistory(const std::string& goodsCode, double from, double to, TWPHistoryPanel& panel) {
    try {
        auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
        auto& job = request.Add<purchase_jobs::TXJBillInputJob>(purchase_jobs::jm_xjbi_GetWPHistoryDataForApprov);
        job.Data.Code = goodsCode;
        job.Data.DateFrom = from;
        job.Data.DateTo = to;
        job.Data.GYSName = panel.Suppliers.Text();
        request.Execute();
        panel.Highest.SetText(platform::CurrToStr(job.Data.PriceStat1));
        panel.Lowest.SetText(platform::CurrToStr(job.Data.PriceStat2));
        panel.Average.SetText(platform::CurrToStr(job.Data.PriceStat3));
        auto& grid = panel.Grid;
        // Keeps one row below the heading even without results: 0 items give 2 rows, 5 items give
        // 6.
        grid.SetRowCount(std::max(job.Count() + 1, 2));
        // With no results the loop below writes nothing, and the previous query's first row would
        // stay visible.
        for (int c = 0; c < 5; ++c) grid.SetCells(c, 1, "");
        for (int i = 0; i < job.Count(); ++i) {
            auto* row = dynamic_cast<platform::TQELCacheItem*>(&job.ItemAs<platform::TQELCollectionItem>(i));
            if (!row) continue;
            for (int c = 0; c < std::min(row->ColumnCount(), 5); ++c) grid.SetCells(c, i + 1, row->GetValue(c).AsString());
        }
    } catch (const std::exception& e) {
        platform::K8MsgWarnEx(std::string("历史价格查询失败：") + e.what());
    }
}

// Returns null silently when the context offers no tracking, and after a warning when the step
// can't be started. analyzer is replaced only on success, since it is built on the actor fetched
// after StartWork.
platform::workflow::TWorkStationBillActor* StartApproveWork(
    platform::TK8UIContext& context, const platform::workflow::TTrackParameter& parameter,
    std::unique_ptr<platform::workflow::TTrackQueryAnalyzer>& analyzer) {
    auto* track = context.Interfaces().Find<platform::workflow::ITrackContext>(platform::workflow::IID_TrackContext());
    if (!track) return nullptr;
    auto& center = track->TrackCenter();
    const int result = center.StartWork(parameter.WorkflowID, parameter.NodeID);
    if (result != 0) {
        platform::K8MsgWarnEx(platform::workflow::TTrackCenter::TrackErrorMsg(result));
        return nullptr;
    }
    auto* actor = center.GetWorkActor();
    analyzer = std::make_unique<platform::workflow::TTrackQueryAnalyzer>(*actor);
    return actor;
}

}  // namespace purchase_client
