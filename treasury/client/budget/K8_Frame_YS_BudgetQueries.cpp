/*
 * Provides query screens for the final budget figures, the split detail and split tracking, with
 * condition dialogs for them and detail screens behind a double-click. A dialog takes its defaults
 * from the login date or the current batch, loads the condition into its controls, and on OK
 * writes the controls back before closing with mrOk. A result screen defines its columns and,
 * before a request, copies unit, year and batch into title labels, which the print header reads
 * back. A double-click builds a new condition atom, largely from hidden ID columns of the row.
 * Combo items keep their values as std::any, so the code that fills a combo and the code that
 * reads it must agree on the stored type.
 */
#include "K8_Frame_YS_BudgetQueries.h"

#include <cstdlib>

#include "K8_TBLB_JZZF.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/filter.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace treasury_client {

using platform::qctAmount;
using platform::qctDateTime;
using platform::qctInteger;
using platform::qctString;
using platform::TQELQueryDef;

// Can run repeatedly: the column is added only when the table exists and lacks it. A database
// without YS_YSYE is left untouched, since altering a table that is not there would fail.
void EnsureBudgetQueryColumns(platform::TSqlDatabase& db) {
    if (db.TableExists("YS_YSYE") && !db.ColumnExists("YS_YSYE", "G_ID"))
        db.ExecScript("alter table YS_YSYE add column G_ID varchar(38)");
}

namespace {

// The registration happens in the constructor of this static object, so nothing else in the code
// has to call EnsureBudgetQueryColumns by name.
const platform::TSchemaContributorRegistrar kBudgetQueryColumns("treasury.budgetqueries", EnsureBudgetQueryColumns);

// Asks for the batch afresh on every call. The condition dialogs keep one answer in info_ for
// filling their lists and ask again when they need defaults.
platform::TYSPCInfoData CurrentBatch() {
    platform::TYSPCInfoFilter info;
    platform::DoFilterObject(info, 1);
    return info.Data;
}

// Reads a cell of the current grid row by field name. An unknown column or a row outside the grid
// gives 0, so callers cannot tell a missing column from a real zero; renaming a hidden ID column
// therefore fails silently here. The value passes through a floating-point number, which holds
// every 32-bit integer exactly, and any fraction is cut off.
int32_t CellInt(platform::TK8AbsFixQAlysBaseFrame& f, const char* field) {
    const int col = f.ColByColumnName(field);
    const int row = f.GetGridView().Row();
    if (col < 0 || row < 0 || row >= f.GetGridView().RowCount()) return 0;
    return int32_t(platform::TK8AbsFixQAlysBaseFrame::CellDataAsFloat(f.GetGridView().Cells(col, row)));
}

// Amount columns under "基本支出": personnel and public expenditure.
void BasicExpenseColumns(TQELQueryDef& q, bool summed) {
    q.CreateColumn("基本支出人员经费", "JBRY", qctAmount).AddCptns({"基本支出", "人员经费"}).SetGathered(summed);
    q.CreateColumn("基本支出公用经费", "JBGY", qctAmount).AddCptns({"基本支出", "日常公用经费"}).SetGathered(summed);
}

// The years from the smaller to the larger of the fund year and the budget year.
void FillYears(platform::TK8ComboBox& combo, const platform::TYSPCInfoData& info) {
    // The two years may come in either order. With ZJND 2024 and YSND 2025 the list gets 2024 and
    // 2025; when both are equal it gets a single item. The year is stored as an int, the type
    // ObjectInt and IndexOfObject look for.
    const int from = std::min(info.ZJND, info.YSND), to = std::max(info.ZJND, info.YSND);
    for (int y = from; y <= to; ++y) combo.AddItem(std::to_string(y) + "年", y);
}

// The issue-down batches ("下" in the name), in the order of the table.
void FillIssueDownBatches(platform::TK8ComboBox& combo, platform::TK8UIContext& ctx) {
    combo.Clear();
    auto rs = ctx.OpenRecordSet("select RwID, StdName from JC_YSPC order by RwID");
    for (rs->First(); !rs->Eof(); rs->Next()) {
        const std::string name = rs->FieldByName("StdName").AsString();
        // The item object is the whole TYSPCRow, not just the ID, because SelectedBatch casts to
        // that type and the dialogs need both ID and name.
        if (name.find("下") != std::string::npos)
            combo.AddItem(name, TYSPCRow{rs->FieldByName("RwID").AsInteger(), name});
    }
}

// Item index and stored number coincide, because "无调整" holds 0 at index 0. A count of 2 gives
// three items with the objects 0, 1 and 2, and index 2, the latest adjustment, is selected.
// FillCtlsValue relies on this when it uses TZCount directly as an index.
void FillAdjustments(platform::TK8ComboBox& combo, int count) {
    combo.Clear();
    combo.AddItem("无调整", 0);
    for (int i = 1; i <= count; ++i) combo.AddItem(platform::Format("第%d次调整", {i}), i);
    combo.SetItemIndex(count);
}

// Returns 0 both when nothing is selected and when the item holds no int, so 0 means "no choice"
// to the callers. Where an empty choice must be refused, they test ItemIndex as well.
int ObjectInt(const platform::TK8ComboBox& combo) {
    if (combo.ItemIndex() < 0) return 0;
    const std::any& o = combo.SelectedObject();
    if (auto* i = std::any_cast<int>(&o)) return *i;
    if (auto* i = std::any_cast<int32_t>(&o)) return *i;
    return 0;
}

// The reverse of ObjectInt: finds the first item holding the value. Items with an object of
// another type are passed over, and -1, which the callers hand to SetItemIndex, means that no item
// matches.
int IndexOfObject(const platform::TK8ComboBox& combo, int value) {
    for (int i = 0; i < combo.Count(); ++i) {
        const std::any& o = combo.Items(i).Object;
        if (auto* v = std::any_cast<int>(&o); v && *v == value) return i;
    }
    return -1;
}

// The result points into the std::any reached through the combo, so it must be used before the
// list is cleared or refilled; the callers copy ID and name at once. It is null when nothing is
// selected or the item holds something other than a TYSPCRow.
const TYSPCRow* SelectedBatch(const platform::TK8ComboBox& combo) {
    if (combo.ItemIndex() < 0) return nullptr;
    return std::any_cast<TYSPCRow>(&combo.SelectedObject());
}

}  // namespace

// ---- shared title and print lines

TYSQueryScreenBase::TYSQueryScreenBase(bool batchLine, bool moneyLine) : batchLine_(batchLine), moneyLine_(moneyLine) {
    // Title and value labels stand in pairs on one row at fixed positions. Hiding the batch or
    // money pair does not move the others: the money pair starts at 590 even when the batch pair
    // is not shown.
    lbDWMCTitle.SetBounds(8, 8, 70, 14);
    lbDWMC.SetBounds(80, 8, 200, 14);
    lbYSNDTitle.SetBounds(290, 8, 70, 14);
    lbYSND.SetBounds(360, 8, 50, 14);
    lbYSPCTitle.SetBounds(420, 8, 70, 14);
    lbYSPC.SetBounds(490, 8, 90, 14);
    lbJEDWTitle.SetBounds(590, 8, 70, 14);
    lbJEDW.SetBounds(660, 8, 40, 14);
    lbYSPCTitle.SetVisible(batchLine);
    lbYSPC.SetVisible(batchLine);
    lbJEDWTitle.SetVisible(moneyLine);
    lbJEDW.SetVisible(moneyLine);
}

// The header is taken from the label captions, not from the condition, so it shows what
// BeforeProcessRqst last put there. A screen that turns on the batch or money line must see to it
// that the label has a caption.
void TYSQueryScreenBase::PreparePrint(platform::TK8QAlysPrinter& printer) {
    TK8AbsFixQAlysBaseFrame::PreparePrint(printer);
    platform::TK8UIContext& ctx = GetK8Context();
    printer.AddAppendString(GetFilter().Caption(), 1, 18, true);
    printer.AddAppendString("单位名称：" + lbDWMC.Caption(), 3, 9);
    printer.AddAppendString("预算年度：" + lbYSND.Caption(), 3, 9);
    if (batchLine_) printer.AddAppendString("预算批次：" + lbYSPC.Caption(), 3, 9);
    if (moneyLine_) printer.AddAppendString("金额单位：" + lbJEDW.Caption(), 5, 9);
    printer.AddAppendString("打印人：" + ctx.GetCurrUser(), 6, 9);
    printer.AddAppendString("打印时间：" + platform::DateToStr(ctx.GetCurrLoginDate()), 8, 9);
}

// ---- final budget

void TFrmYSYEQuery::CustomizeFrame() {
    TYSQueryScreenBase::CustomizeFrame();
    // The login's unit stands here until a request runs; BeforeProcessRqst then replaces it with
    // the unit of the condition.
    lbDWMC.SetCaption(GetK8Context().GetOrgName());
}

void TFrmYSYEQuery::DefineQuery(TQELQueryDef& q) {
    q.CreateColumn("收入性质", "ZJXZName", qctString);
    q.CreateColumn("预算年度", "YSYear", qctString).SetVisibled(false);
    q.CreateColumn("调整次数", "TZCount", qctInteger).SetVisibled(false);
    // Hidden but needed: DoGridViewDblClick reads these IDs from the clicked row through CellInt
    // to build the detail condition. Without one of the columns its ID would arrive as 0.
    for (auto [caption, field] : {std::pair{"科目ID", "KMID"}, {"收入性质ID", "ZJXZID"}, {"单位ID", "OrgID"},
                                  {"汇总名称ID", "HZMCID"}, {"项目ID", "XMID"}})
        q.CreateColumn(caption, field, qctString).SetVisibled(false);
    for (auto [caption, field] : {std::pair{"单位代码", "OrgCode"}, {"单位名称", "OrgName"}, {"科目编码", "KMCode"},
                                  {"科目名称", "KMName"}, {"项目编码", "XMCode"}, {"项目名称", "XMName"}})
        q.CreateColumn(caption, field, qctString);
    q.CreateColumn("基本支出人员经费", "JBRY", qctAmount).AddCptns({"基本支出", "人员经费"});
    q.CreateColumn("基本支出人员经费调整比例", "PJBRY", qctString).AddCptns({"基本支出", "人员经费调整比例"});
    q.CreateColumn("基本支出公用经费", "JBGY", qctAmount).AddCptns({"基本支出", "日常公用经费"});
    q.CreateColumn("基本支出公用经费调整比例", "PJBGY", qctString).AddCptns({"基本支出", "日常公用经费调整比例"});
    q.CreateColumn("项目支出", "XMZC", qctAmount);
    q.CreateColumn("项目支出调整比例", "PXMZC", qctString);
    q.QueryOrders().AddOrderByColumn("KMCode", 0);
}

// The labels are refreshed on each request because the user may have changed year or unit in the
// condition dialog since the last one.
void TFrmYSYEQuery::BeforeProcessRqst(platform::IQELRequest& request) {
    TYSQueryScreenBase::BeforeProcessRqst(request);
    TYSYEQueryAtom& c = Condition();
    c.SetUIContext(&GetK8Context());
    lbYSND.SetCaption(std::to_string(c.Data.YSYear));
    lbDWMC.SetCaption(OrgNameOf(GetK8Context(), c.OrgID()));
}

// A drill-down starts from a data row only (not the head, not past the end).
bool OnDataRow(platform::TK8AbsFixQAlysBaseFrame& f) {
    const int row = f.GetGridView().Row();
    return row > f.GetHeadRowCount() && row < f.GetGridView().RowCount();
}

void TFrmYSYEQuery::DoGridViewDblClick(bool& handled) {
    handled = false;
    if (!OnDataRow(*this)) return;
    TYSPCRow batch;
    // The batch is looked up before the atom is built, because the detail condition needs its ID
    // and name and the rows of this query have no batch column.
    if (!FindFinalBatch(GetK8Context(), batch)) platform::RaiseMsgToUI("无法取得批次[二下]的RwID!");
    auto atom = std::make_unique<TYSYEMXQueryAtom>();
    atom->SetUIContext(&GetK8Context());
    atom->SetGivenObject(true);
    atom->KMID = CellInt(*this, "KMID");
    atom->ZJXZID = CellInt(*this, "ZJXZID");
    atom->XMID = CellInt(*this, "XMID");
    atom->OrgRowID = CellInt(*this, "OrgID");
    atom->Data.YSYear = CellInt(*this, "YsYear");
    atom->HZMCID = CellInt(*this, "HZMCID");
    atom->Data.TZCount = CellInt(*this, "TZCount");
    atom->Data.YSPCID = batch.RwID;
    atom->Data.YSPCName = batch.StdName;
    // Ownership of the atom passes on with the move, so it must be completely filled by this point
    // and not touched afterwards.
    platform::ShowFixQueryFrame(this, 4, 0x13220053, std::move(atom));
}

TFrmYSYECondi::TFrmYSYECondi() {
    LabelYear.SetBounds(16, 40, 70, 14);
    SpinEditYear.SetBounds(90, 36, 80, 20);
}

void TFrmYSYECondi::CustomizeFrame() {
    TK8FrameJZZFQueryCondiBase::CustomizeFrame();
    if (auto* c = Condition()) c->SetCaption("最终预算数查询");
}

// A year already in the condition is kept; only a cleared condition whose year is still 0 gets the
// default.
void TFrmYSYECondi::SetCtlsEvent(bool clear) {
    TK8FrameJZZFQueryCondiBase::SetCtlsEvent(clear);
    // The year a person works in is the login's: the budget bills entered
    // under it carry that year.
    if (auto* c = Condition(); clear && c && c->Data.YSYear == 0)
        c->Data.YSYear = platform::DecodeDate(GetK8Context().GetCurrLoginDate()).Year;
}

void TFrmYSYECondi::FillCtlsValue() {
    TK8FrameJZZFQueryCondiBase::FillCtlsValue();
    if (auto* c = Condition()) SpinEditYear.SetValue(c->Data.YSYear);
}

void TFrmYSYECondi::FillCtlsValueBack() {
    TK8FrameJZZFQueryCondiBase::FillCtlsValueBack();
    auto* c = Condition();
    if (!c) return;
    const std::string text = platform::Trim(SpinEditYear.Text());
    char* end = nullptr;
    const long year = std::strtol(text.c_str(), &end, 10);
    // The year is taken only if the whole trimmed text is a number: "2025" is stored, while
    // "2025a" stops strtol at the letter and leaves the previous year in place, as does an empty
    // field.
    if (!text.empty() && end && *end == '\0') c->Data.YSYear = int32_t(year);
    // Unit 0 means that none was chosen, and the login's own unit is put in its place.
    if (c->OrgID() == 0) c->SetOrgID(GetK8Context().GetOrgRwID());
}

// There is no check here, unlike in the split dialogs: text that is not a year was already ignored
// by FillCtlsValueBack, and the dialog closes with the earlier year.
void TFrmYSYECondi::K8Button_OkClick() {
    FillCtlsValueBack();
    SetModalResult(platform::mrOk);
}

// The batch line is switched off because the batch is shown per row, in the first column.
TFrmYSYEMXQuery::TFrmYSYEMXQuery() : TYSQueryScreenBase(false, true) { Action_ReQuery.SetVisible(false); }

void TFrmYSYEMXQuery::DefineQuery(TQELQueryDef& q) {
    for (auto [caption, field] : {std::pair{"预算批次", "DataSourceType"}, {"收入性质", "ZJXZName"}, {"单位代码", "OrgCode"},
                                  {"单位名称", "OrgName"}, {"科目编码", "KMCode"}, {"科目名称", "KMName"},
                                  {"项目编码", "XMCode"}, {"项目名称", "XMName"}})
        q.CreateColumn(caption, field, qctString);
    BasicExpenseColumns(q, false);
    q.CreateColumn("项目支出", "XMZC", qctAmount);
    q.CreateColumn("下达时间", "DownKnownDate", qctDateTime);
    q.QueryOrders().AddOrderByColumn("KMCode", 0);
}

void TFrmYSYEMXQuery::BeforeProcessRqst(platform::IQELRequest& request) {
    TYSQueryScreenBase::BeforeProcessRqst(request);
    SetQueryCaption("最终预算数明细查询");
    lbYSND.SetCaption(std::to_string(Condition().Data.YSYear));
    lbDWMC.SetCaption(OrgNameOf(GetK8Context(), Condition().OrgRowID));
}

// ---- split detail

void TFrmYSCFMXResult::CustomizeFrame() {
    TYSQueryScreenBase::CustomizeFrame();
    lbDWMC.SetCaption(GetK8Context().GetOrgName());
}

void TFrmYSCFMXResult::DefineQuery(TQELQueryDef& q) {
    for (auto [caption, field] : {std::pair{"下达状态", "DownKnown"}, {"收入性质", "ZJXZName"}, {"单位代码", "OrgCode"},
                                  {"单位名称", "OrgName"}, {"科目编码", "KMCode"}, {"科目名称", "KMName"},
                                  {"项目编码", "XMCode"}, {"项目名称", "XMName"}})
        q.CreateColumn(caption, field, qctString);
    q.CreateColumn("收入", "YSSLZJ", qctAmount);
    BasicExpenseColumns(q, false);
    q.CreateColumn("项目支出", "XMZC", qctAmount);
    q.CreateColumn("收支差", "SZC", qctAmount);
    q.CreateColumn("下达时间", "DownKnownDate", qctDateTime);
    q.QueryOrders().AddOrderByColumn("KMCode", 0);
}

void TFrmYSCFMXResult::BeforeProcessRqst(platform::IQELRequest& request) {
    TYSQueryScreenBase::BeforeProcessRqst(request);
    TYSCFMXQueryAtom& c = Condition();
    c.SetUIContext(&GetK8Context());
    SetQueryCaption("拆分明细查询");
    lbDWMC.SetCaption(OrgNameOf(GetK8Context(), c.OrgID()));
    lbYSND.SetCaption(std::to_string(c.Data.YSYear));
    lbYSPC.SetCaption(YSPCLabel(c.Data.YSPCName, c.Data.TZCount));
}

TFrmYSCFMXCondi::TFrmYSCFMXCondi() {
    // The subject field only displays names. The IDs live in the condition and change through
    // ChooseSubjects, so typed text would have no effect on the query.
    BtnEdtKM.ReadOnly = true;
    CBHZBS.OnChange = [this](platform::TComponent&) { CBHZMCDropDown(); };
    BtnKM.OnClick = [this](platform::TComponent&) { ChooseSubjects(); };
    CBYSND.Style = platform::csDropDownList;
    CBYSPC.Style = platform::csDropDownList;
    CBYSTZ.Style = platform::csDropDownList;
    // Batch and year share one handler, which decides afresh whether an adjustment may be chosen.
    CBYSPC.OnChange = [this](platform::TComponent&) { CBYSPCChange(); };
    CBYSND.OnChange = [this](platform::TComponent&) { CBYSPCChange(); };
}

void TFrmYSCFMXCondi::CustomizeFrame() {
    // The lists are filled first because FillCtlsValue can select only items that already exist.
    platform::TK8UIContext& ctx = GetK8Context();
    info_ = CurrentBatch();
    FillYears(CBYSND, info_);
    FillIssueDownBatches(CBYSPC, ctx);
    // Without adjustments the combo is left empty, not merely disabled. CBYSPCChange tests Count,
    // so a later switch to "二下" cannot enable it again.
    if (info_.TZCount < 1) {
        CBYSTZ.SetItemIndex(-1);
        CBYSTZ.SetEnabled(false);
    } else {
        FillAdjustments(CBYSTZ, info_.TZCount);
    }
    AddBaseDataValuesToCbb(CBZJXZ, treasury_jobs::tbl_JC_ZJXZ, {}, 2);
    AddBaseDataValuesToCbb(CBHZBS, treasury_jobs::tbl_JC_HZBS, {}, 0);
    AddBaseDataValuesToCbb(CBHZMC, treasury_jobs::tbl_JC_HZMC, {}, 0);
    TK8FrameJZZFQueryCondiBase::CustomizeFrame();
    if (auto* c = Condition()) c->SetCaption("拆分明细查询");
}

// Year 0 marks a condition that has not been filled yet. Batch, year and adjustment count are then
// taken together from one answer, so they belong to each other; a condition that already has a
// year is left alone.
void TFrmYSCFMXCondi::SetCtlsEvent(bool clear) {
    TK8FrameJZZFQueryCondiBase::SetCtlsEvent(clear);
    auto* c = Condition();
    if (clear && c && c->Data.YSYear == 0) {
        const platform::TYSPCInfoData info = CurrentBatch();
        c->Data.YSPCID = info.YSPCID;
        c->Data.YSPCName = info.YSPCName;
        c->Data.YSYear = info.YSND;
        c->Data.TZCount = info.TZCount;
    }
}

void TFrmYSCFMXCondi::FillCtlsValue() {
    TK8FrameJZZFQueryCondiBase::FillCtlsValue();
    auto* c = Condition();
    if (!c) return;
    CBYSND.SetItemIndex(IndexOfObject(CBYSND, c->Data.YSYear));
    CBYSPC.SetItemIndex(CBYSPC.IndexOf(c->Data.YSPCName));
    // The count is capped at the last item: with three items, a stored count of 5 selects index 2.
    // An empty combo is skipped, since the cap would then be -1.
    if (CBYSTZ.Count() > 0) CBYSTZ.SetItemIndex(std::min(c->Data.TZCount, CBYSTZ.Count() - 1));
    CBZJXZ.SetItemIndex(IndexOfObject(CBZJXZ, c->Data.ZJXZID));
    // The mark is set before the name because the change handler of CBHZBS refills CBHZMC; a name
    // index found earlier would refer to the old list.
    CBHZBS.SetItemIndex(IndexOfObject(CBHZBS, c->Data.HZBSID));
    CBHZMC.SetItemIndex(IndexOfObject(CBHZMC, c->Data.HZMCID));
    DatePickStart.SetDate(c->Data.StartDate);
    DatePickEnd.SetDate(c->Data.EndDate);
    ShowSubjects(c->Data.KMIDs);
    // Run last, so that the adjustment combo is enabled or disabled according to the batch just
    // selected.
    CBYSPCChange();
}

// Builds a quoted list for display, for instance 'A','B' for two subjects named A and B. An ID
// whose name is not found is missing from the text but stays in the condition, because the vector
// is not changed here.
void TFrmYSCFMXCondi::ShowSubjects(const std::vector<int32_t>& ids) {
    std::string names;
    for (int32_t id : ids) {
        platform::Variant name =
            GetK8Context().OpenValue("select StdName from JC_YSKM where RwID = ?", {platform::Variant(id)});
        if (name.IsNull()) continue;  // a subject gone from the table
        names += (names.empty() ? "'" : ",'") + name.AsString() + "'";
    }
    BtnEdtKM.SetText(names);
}

void TFrmYSCFMXCondi::ChooseSubjects() {
    auto* c = Condition();
    if (!c) return;
    platform::TBaseDataListFilterAtom atom(treasury_jobs::tbl_JC_YSKM);
    // Only subjects with StartFlag set are offered for choosing.
    atom.SetUserDynamicFilter([](platform::TBaseDataAtom&, platform::TK8CacheItem& row) {
        return row.FieldByName("StartFlag").AsBoolean();
    });
    for (int32_t id : c->Data.KMIDs) atom.AddPreselected(id);
    DoFilterObject(atom, 1);
    // Cancelling leaves the earlier selection as it was. Confirming replaces it entirely, so
    // confirming with no rows empties the list. The result goes straight into the condition;
    // FillCtlsValueBack does not handle subjects.
    if (atom.ResultCode != platform::brConfirmed) return;
    c->Data.KMIDs.clear();
    for (platform::TK8CacheItem* row : atom.Rows()) c->Data.KMIDs.push_back(row->FieldByName("RwID").AsInteger());
    ShowSubjects(c->Data.KMIDs);
}

// Rebuilds the name list for the selected mark. With mark 0, meaning none selected, every row
// passes; otherwise only rows whose HZBSID equals the mark remain. The filter captures a copy of
// the mark, so it does not depend on this frame's field.
void TFrmYSCFMXCondi::CBHZMCDropDown() {
    dropDownMark_ = ObjectInt(CBHZBS);
    const int32_t mark = dropDownMark_;
    CBHZMC.Clear();
    AddBaseDataValuesToCbb(
        CBHZMC, treasury_jobs::tbl_JC_HZMC,
        [mark](const platform::TQELCacheItem& row) {
            return mark == 0 || const_cast<platform::TQELCacheItem&>(row).FieldByName("HZBSID").AsInteger() == mark;
        },
        0);
}

void TFrmYSCFMXCondi::FillCtlsValueBack() {
    TK8FrameJZZFQueryCondiBase::FillCtlsValueBack();
    auto* c = Condition();
    if (!c) return;
    c->Data.YSYear = ObjectInt(CBYSND);
    const TYSPCRow* batch = SelectedBatch(CBYSPC);
    c->Data.YSPCID = batch ? batch->RwID : 0;
    c->Data.YSPCName = batch ? batch->StdName : std::string();
    // A disabled combo can still hold a selection, because FillAdjustments selects the last entry.
    // Testing Enabled keeps that number out of the condition: with batch "一下" and "第2次调整" still
    // selected, the count stored is 0.
    c->Data.TZCount = CBYSTZ.Enabled() && CBYSTZ.ItemIndex() >= 0 ? ObjectInt(CBYSTZ) : 0;
    c->Data.ZJXZID = ObjectInt(CBZJXZ);
    c->Data.HZBSID = ObjectInt(CBHZBS);
    c->Data.HZMCID = ObjectInt(CBHZMC);
    c->Data.StartDate = DatePickStart.Date();
    c->Data.EndDate = DatePickEnd.Date();
    if (c->OrgID() == 0) c->SetOrgID(GetK8Context().GetOrgRwID());
}

// The controls are written to the condition before the checks. A refused click shows the hint and
// returns without a modal result, so the dialog stays open for the user to complete the choice.
void TFrmYSCFMXCondi::K8Button_OkClick() {
    FillCtlsValueBack();
    if (CBYSND.ItemIndex() < 0) return platform::K8MsgHint("预算年度不能为空");
    if (CBYSPC.ItemIndex() < 0) return platform::K8MsgHint("预算批次不能为空");
    SetModalResult(platform::mrOk);
}

// An adjustment can be chosen only for the batch "二下", and only if the list was filled. The
// comparison uses the item text, so it depends on the exact batch name in JC_YSPC.
void TFrmYSCFMXCondi::CBYSPCChange() { CBYSTZ.SetEnabled(CBYSPC.Text() == "二下" && CBYSTZ.Count() > 0); }

// ---- split tracking

void TFrmYSCFInvalidQuery::CustomizeFrame() {
    // Checked before the base sets up the screen. The test looks for "下" anywhere in the current
    // batch's name, not for the two full names given in the message.
    if (CurrentBatch().YSPCName.find("下") == std::string::npos)
        platform::RaiseMsgToUI("只有[一下]和[二下]才能进行拆分跟踪查询");
    TYSQueryScreenBase::CustomizeFrame();
    lbDWMC.SetCaption(GetK8Context().GetOrgName());
}

void TFrmYSCFInvalidQuery::DefineQuery(TQELQueryDef& q) {
    // These hidden IDs identify the clicked row for the detail query; DoGridViewDblClick reads
    // them by the same field names.
    for (auto [caption, field] : {std::pair{"科目ID", "KMID"}, {"收入性质ID", "ZJXZID"}, {"单位ID", "OrgID"}})
        q.CreateColumn(caption, field, qctString).SetVisibled(false);
    for (auto [caption, field] : {std::pair{"收入性质", "ZJXZName"}, {"单位名称", "OrgName"}, {"单位代码", "OrgCode"},
                                  {"科目编码", "KMCode"}, {"科目名称", "KMName"}, {"收入拆分完成情况", "SLOver"}})
        q.CreateColumn(caption, field, qctString);
    q.CreateColumn("人员经费完成", "JBRYover", qctString).AddCptns({"基本支出拆分完成情况", "人员经费"});
    q.CreateColumn("公用经费完成", "JBGYover", qctString).AddCptns({"基本支出拆分完成情况", "日常公用经费"});
    q.CreateColumn("项目支出拆分完成情况", "XMZCover", qctString);
    for (auto [caption, field] : {std::pair{"单位负责人", "orgmanager"}, {"单位联系人", "HrManager"},
                                  {"财务负责人", "HrSoftManager"}, {"单位电话", "OrgTel"}, {"单位地址", "OrgAddress"},
                                  {"单位邮编", "OrgPostalCode"}, {"单位Email", "OrgEmail"}})
        q.CreateColumn(caption, field, qctString).AddCptns({"单位信息", caption});
}

void TFrmYSCFInvalidQuery::BeforeProcessRqst(platform::IQELRequest& request) {
    TYSQueryScreenBase::BeforeProcessRqst(request);
    TYSCFInvalidQueryAtom& c = Condition();
    SetQueryCaption("拆分跟踪查询");
    lbDWMC.SetCaption(OrgNameOf(GetK8Context(), c.OrgID()));
    lbYSND.SetCaption(std::to_string(c.Data.YSYear));
    lbYSPC.SetCaption(YSPCLabel(c.Data.YSPCName, c.Data.TZCount));
}

void TFrmYSCFInvalidQuery::DoGridViewDblClick(bool& handled) {
    handled = false;
    if (!OnDataRow(*this)) return;
    auto atom = std::make_unique<TYSCFInvalidMXQueryAtom>();
    atom->SetUIContext(&GetK8Context());
    atom->SetGivenObject(true);
    // Year, batch and adjustment count come from this screen's condition because the rows have no
    // columns for them; subject, income nature and unit come from the row.
    const TYSCFInvalidQueryAtom& c = Condition();
    atom->Data.YSYear = c.Data.YSYear;
    atom->Data.YSPCID = c.Data.YSPCID;
    atom->Data.YSPCName = c.Data.YSPCName;
    atom->Data.TZCount = c.Data.TZCount;
    atom->KMID = CellInt(*this, "KMID");
    atom->ZJXZID = CellInt(*this, "ZJXZID");
    atom->OrgRowID = CellInt(*this, "OrgID");
    platform::ShowFixQueryFrame(this, 4, 0x13220057, std::move(atom));
}

TFrmYSCFInvalidCondi::TFrmYSCFInvalidCondi() {
    CBYSND.Style = platform::csDropDownList;
    CBYSPC.Style = platform::csDropDownList;
    CBYSTZ.Style = platform::csDropDownList;
    CBYSPC.OnChange = [this](platform::TComponent&) { CBYSTZ.SetEnabled(TZEnabled()); };
    CBYSND.OnChange = [this](platform::TComponent&) { CBYSTZ.SetEnabled(TZEnabled()); };
}

void TFrmYSCFInvalidCondi::CustomizeFrame() {
    info_ = CurrentBatch();
    FillYears(CBYSND, info_);
    FillIssueDownBatches(CBYSPC, GetK8Context());
    // Unlike the split detail dialog, this list is filled even without adjustments, so it always
    // has at least "无调整". Whether it can be used is decided by TZEnabled alone.
    FillAdjustments(CBYSTZ, std::max(0, info_.TZCount));
    TK8FrameJZZFQueryCondiBase::CustomizeFrame();
    if (auto* c = Condition()) c->SetCaption("拆分跟踪查询");
    // FillAdjustments only fills and selects, so the enabled state has to be set separately here.
    CBYSTZ.SetEnabled(TZEnabled());
}

// The one rule for the adjustment combo, used by the change handlers, on loading and on writing
// back. With TZCount 2 and ZJND 2025, only year 2025 together with "二下" gives true; year 2024 or
// batch "一下" gives false, and so does any choice when TZCount is 0.
bool TFrmYSCFInvalidCondi::TZEnabled() {
    if (info_.TZCount < 1) return false;
    return ObjectInt(CBYSND) == info_.ZJND && CBYSPC.Text() == "二下";
}

void TFrmYSCFInvalidCondi::SetCtlsEvent(bool clear) {
    TK8FrameJZZFQueryCondiBase::SetCtlsEvent(clear);
    auto* c = Condition();
    if (clear && c && c->Data.YSYear == 0) {
        const platform::TYSPCInfoData info = CurrentBatch();
        c->Data.YSPCID = info.YSPCID;
        c->Data.YSPCName = info.YSPCName;
        c->Data.YSYear = info.YSND;
        c->Data.TZCount = info.TZCount;
    }
}

void TFrmYSCFInvalidCondi::FillCtlsValue() {
    TK8FrameJZZFQueryCondiBase::FillCtlsValue();
    auto* c = Condition();
    if (!c) return;
    CBYSND.SetItemIndex(IndexOfObject(CBYSND, c->Data.YSYear));
    CBYSPC.SetItemIndex(CBYSPC.IndexOf(c->Data.YSPCName));
    if (CBYSTZ.Count() > 0) CBYSTZ.SetItemIndex(std::min(c->Data.TZCount, CBYSTZ.Count() - 1));
    // Year and batch must be selected before this call, since TZEnabled reads both combos.
    CBYSTZ.SetEnabled(TZEnabled());
}

void TFrmYSCFInvalidCondi::FillCtlsValueBack() {
    TK8FrameJZZFQueryCondiBase::FillCtlsValueBack();
    auto* c = Condition();
    if (!c) return;
    c->Data.YSYear = ObjectInt(CBYSND);
    const TYSPCRow* batch = SelectedBatch(CBYSPC);
    c->Data.YSPCID = batch ? batch->RwID : 0;
    c->Data.YSPCName = batch ? batch->StdName : std::string();
    // The rule is evaluated again instead of reading the combo's enabled state, so a number left
    // selected under another year or batch is stored as 0.
    c->Data.TZCount = TZEnabled() && CBYSTZ.ItemIndex() >= 0 ? ObjectInt(CBYSTZ) : 0;
    if (c->OrgID() == 0) c->SetOrgID(GetK8Context().GetOrgRwID());
}

void TFrmYSCFInvalidCondi::K8Button_OkClick() {
    FillCtlsValueBack();
    if (CBYSND.ItemIndex() < 0) return platform::K8MsgHint("预算年度不能为空");
    if (CBYSPC.ItemIndex() < 0) return platform::K8MsgHint("预算批次不能为空");
    SetModalResult(platform::mrOk);
}

void TFrmYSCFInvalidMXQuery::DefineQuery(TQELQueryDef& q) {
    for (auto [caption, field] : {std::pair{"收入性质", "ZJXZName"}, {"单位代码", "OrgCode"}, {"单位名称", "OrgName"},
                                  {"科目编码", "KMCode"}, {"科目名称", "KMName"}, {"项目编码", "XMCode"},
                                  {"项目名称", "XMName"}})
        q.CreateColumn(caption, field, qctString);
    q.CreateColumn("收入", "ysslzj", qctAmount);
    BasicExpenseColumns(q, false);
    q.CreateColumn("项目支出", "XMZC", qctAmount);
    q.CreateColumn("收支差", "SZC", qctAmount);
    q.CreateColumn("下达时间", "DownKnownDate", qctDateTime);
    q.QueryOrders().AddOrderByColumn("KMCode", 0);
}

void TFrmYSCFInvalidMXQuery::BeforeProcessRqst(platform::IQELRequest& request) {
    TYSQueryScreenBase::BeforeProcessRqst(request);
    TYSCFInvalidMXQueryAtom& c = Condition();
    SetQueryCaption("拆分跟踪明细查询");
    lbDWMC.SetCaption(OrgNameOf(GetK8Context(), c.OrgRowID));
    lbYSND.SetCaption(std::to_string(c.Data.YSYear));
    lbYSPC.SetCaption(YSPCLabel(c.Data.YSPCName, c.Data.TZCount));
}

// The concrete screens and dialogs defined above are all listed; TYSQueryScreenBase is left out
// because it serves only as their base.
K8_REGISTER_FRAMES(TFrmYSYEQuery, TFrmYSYECondi, TFrmYSYEMXQuery, TFrmYSCFMXResult, TFrmYSCFMXCondi,
                   TFrmYSCFInvalidQuery, TFrmYSCFInvalidCondi, TFrmYSCFInvalidMXQuery);

}  // namespace treasury_client
