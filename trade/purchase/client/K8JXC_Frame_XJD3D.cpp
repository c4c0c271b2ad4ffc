/*
 * Edits a list of goods with default price, supplier and expiry, and sends it to the service as
 * one job. Line i of lines_ stands in grid row i + 1. A cell edit is checked by BeforeDataChange,
 * then written to the line by AfterDataChange, which redraws the row and calls Changed. AddLine
 * and LoadSubGridData are the other sources of lines. modified_ and the enabled SaveAction mark
 * unsaved edits, and pending_ marks a new last line not yet edited. Save lets
 * ProcessBeforeSaveData complete or drop lines before it copies them into the job.
 */
#include "K8JXC_Frame_XJD3D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "K8JXC_Job_XJProcess.h"
#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_XJCommon.h"
#include "platform/analysis/gridtools.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_inquiry;
using platform::TK8CacheItem;
using purchase_jobs::TXJBillInputJob;

K8_REGISTER_FRAMES(TK8JXC_Frame_XJD3);

namespace {

int32_t PLInt(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsInteger(); }
double PLFloat(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsFloat(); }
std::string PLText(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsString(); }

// The integer a cell's text gives; ok false for text that is no number.
int32_t PLInteger(const std::string& text, bool& ok) {
    // The whole trimmed text must be used up: " 12 " gives 12, while "12a" stops after two of
    // three characters and gives 0 with ok false. Empty text and numbers too large for stol throw
    // and end in the handler with the same result.
    const std::string t = platform::Trim(text);
    try {
        size_t used = 0;
        const long v = std::stol(t, &used);
        ok = used == t.size();
        return ok ? int32_t(v) : 0;
    } catch (...) {
        ok = false;
        return 0;
    }
}

}  // namespace

TK8JXC_Frame_XJD3::TK8JXC_Frame_XJD3() {
    InsertLineAction.SetVisible(false);
    InsertLineAction.OnExecute = [](platform::TComponent&) {};
    GetWPAction.OnExecute = [this](platform::TComponent&) { LoadSubGridData(); };
    // The button passes true, so Save asks for confirmation; the close query passes false because
    // it has already put its own question.
    SaveAction.OnExecute = [this](platform::TComponent&) { Save(true); };
    AddLineAction.OnExecute = [this](platform::TComponent&) { AddLine(); };
    DelLineAction.OnExecute = [this](platform::TComponent&) { DelLine(); };
    CloseAction.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    PrintAction.OnExecute = [this](platform::TComponent&) {
        trade_common_client::TK8CGPrinter printer(*this);
        printer.SetFrameClassID(K8ClassID);
        auto& info = printer.CreateGridPrintData();
        info.TitleRows.push_back(1);
        K8GridView.SetRowCount(K8GridView.RowCount() + 1);
        trade_common_client::MakePrintGridData(K8GridView, printer.GridData(), true, &info);
        K8GridView.SetRowCount(K8GridView.RowCount() - 1);
        printer.AddAppendString(TitleLabel.Caption(), 1, 24, true);
        printer.QPrint();
    };
    edtWPDL.OnButtonClick = [this](platform::TComponent&) {
        platform::TBaseDataVisualAtom atom(platform::tbl_Goods);
        platform::DoFilterObject(atom, 1);
        if (atom.ResultCode == platform::brConfirmed && atom.CacheItem())
            SetCategory(PLInt(*atom.CacheItem(), 1), PLText(*atom.CacheItem(), 6), PLText(*atom.CacheItem(), 8));
    };
    edtStore.OnButtonClick = [this](platform::TComponent&) {
        platform::TBaseDataVisualAtom atom(platform::tbl_Store);
        platform::DoFilterObject(atom, 1);
        if (atom.ResultCode == platform::brConfirmed && atom.CacheItem())
            SetStore(PLInt(*atom.CacheItem(), 1), PLText(*atom.CacheItem(), 8));
    };
    K8GridView.OnDblClick = [this](platform::TComponent&) {
        if (K8GridView.Col() != plWPCode) return;
        // The list can be empty, for example after a load that found nothing. A line is added
        // first because clamp needs an upper bound of at least 0. No redraw is needed yet: an
        // empty list still shows row 1, and SetLineGoods draws the line.
        if (lines_.IsEmpty()) AppendLine();
        const int index = std::clamp(K8GridView.Row() - 1, 0, lines_.Count() - 1);
        // Goods already on any line are left out of the lookup, so the same item is not entered
        // twice this way.
        std::vector<int32_t> present;
        for (int i = 0; i < lines_.Count(); ++i) present.push_back(PLInt(Line(i), xjpWP));
        platform::TBaseDataVisualAtom atom(platform::tbl_Goods);
        atom.SetUserDynamicFilter(
            [present](platform::TBaseDataAtom&, TK8CacheItem& row) {
                return std::find(present.begin(), present.end(), row.FieldByColumnID(1).AsInteger()) == present.end();
            },
            this);
        platform::DoFilterObject(atom, 1);
        if (atom.ResultCode == platform::brConfirmed && atom.CacheItem()) SetLineGoods(index, PLInt(*atom.CacheItem(), 1));
    };
    K8GridView.OnSelectCell = [this](platform::TK8GridView&, int, int row, bool& canSelect) {
        // Going one row past the last line asks for a new line. The limit below is worked out
        // afterwards, so a line just added counts: with 3 lines, row 4 becomes selectable if
        // AddLine succeeds and stays refused if the last line has no goods. At least row 1 can be
        // selected even when the list is empty.
        if (row == lines_.Count() + 1 && !pending_) AddLine();
        canSelect = row <= std::max(lines_.Count(), 1);
    };
}

// The frame is the grid's event receiver, so it is detached before the members are destroyed.
TK8JXC_Frame_XJD3::~TK8JXC_Frame_XJD3() { K8GridView.SetDataEvent(nullptr); }

void TK8JXC_Frame_XJD3::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("采购询价单录入");
}

void TK8JXC_Frame_XJD3::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    const double login = context.GetCurrLoginDate();
    // The expiry proposed for lines without days of their own lies 120 months, or ten years, after
    // the login date. ProcessBeforeSaveData applies it on saving.
    dtpInvDate.SetDate(platform::IncMonth(login, 120));
    dtpFrom.SetDate(platform::EncodeDate(platform::YearOf(platform::Now()), platform::MonthOf(login), 1));
    dtpTo.SetDate(login);
    ckbWPDL.SetChecked(true);
    // The five columns in the last list are the same ones for which AfterDataChange has a case; a
    // further column there needs a case as well, or its text would be lost at the next redraw.
    SetupXJGrid(K8GridView, {"物品编码", "物品名称", "计量单位", "规格型号", "单  价", "供应商", "备  注", "失效天数", "失效日期"}, 3,
                {plPrice, plGYS, plRemark, plDays, plDate});
    K8GridView.SetDataEvent(this);
    // The stored layout is applied after the columns have been set up. FinalFrame saves it under
    // the same key, so the two names must stay equal.
    platform::GridInfoStorage("JXCCG询价单3", context.GetAppOptInfoProvider()).LoadFromStore(K8GridView);
    AppendLine();
    AppendLine();
    pending_ = true;
    ShowLines();
    K8GridView.FocusCell(plWPCode, 1);
    // Filling the frame is not an edit, so it ends in the unmodified state with saving disabled.
    modified_ = false;
    SaveAction.SetEnabled(false);
}

void TK8JXC_Frame_XJD3::FinalFrame() {
    // The context may already be gone when the frame closes; the layout is then not saved. The
    // data event is detached before the lines are cleared, so no grid event can reach a line that
    // no longer exists.
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage("JXCCG询价单3", context->GetAppOptInfoProvider()).SaveToStore(K8GridView);
    K8GridView.SetDataEvent(nullptr);
    lines_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8JXC_Frame_XJD3::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    if (canClose) canClose = XJCloseQuery("有数据修改，是否新增保存数据？", modified_, [this] { Save(false); });
}

TK8CacheItem& TK8JXC_Frame_XJD3::Line(int index) { return lines_.ItemAs<TK8CacheItem>(index); }

void TK8JXC_Frame_XJD3::AppendLine() {
    // The new item is created inside lines_, which owns it. Its expiry starts at the login date
    // and its goods ID at 0, which is how AddLine recognizes a line still unused. The grid is not
    // redrawn here; the caller does that.
    auto& line = platform::TableLabelByID(platform::purchase_tables::tbl_JXC_XJD_P).CreateEmptyCacheItem(lines_);
    line.FieldByColumnID(xjpInvalidDate).SetAsFloat(GetK8Context().GetCurrLoginDate());
}

void TK8JXC_Frame_XJD3::ShowLine(int index) {
    auto& line = Line(index);
    const int r = index + 1;
    // With the event detached, these writes do not start the edit handlers again. Price and date
    // are left empty for 0, while the days are shown even when they are 0.
    K8GridView.SetDataEvent(nullptr);
    K8GridView.SetCells(plWPCode, r, PLText(line, xjpWPCode));
    K8GridView.SetCells(plWPName, r, PLText(line, xjpWPName));
    K8GridView.SetCells(plUnit, r, PLText(line, xjpUnitName));
    K8GridView.SetCells(plModel, r, PLText(line, xjpModel));
    const double price = PLFloat(line, xjpDefPrice);
    K8GridView.SetCells(plPrice, r, price == 0 ? "" : platform::FloatToStr(price));
    K8GridView.SetCells(plGYS, r, PLText(line, xjpDefGHSName));
    K8GridView.SetCells(plRemark, r, PLText(line, xjpMemo));
    K8GridView.SetCells(plDays, r, std::to_string(PLInt(line, xjpEffectDays)));
    const double date = PLFloat(line, xjpInvalidDate);
    K8GridView.SetCells(plDate, r, date == 0 ? "" : platform::DateToStr(date));
    K8GridView.SetDataEvent(this);
}

void TK8JXC_Frame_XJD3::ShowLines() {
    K8GridView.SetDataEvent(nullptr);
    // One header row plus one row per line, but never fewer than two: 3 lines give 4 rows, and an
    // empty list gives the header and one blank row. That row is cleared because it may still show
    // a removed line.
    K8GridView.SetRowCount(std::max(lines_.Count() + 1, 2));
    for (int c = 1; c < plColCount; ++c) K8GridView.SetCells(c, 1, "");
    for (int i = 0; i < lines_.Count(); ++i) ShowLine(i);
    // ShowLine already attaches the event again after each line; this call is needed when there
    // are no lines.
    K8GridView.SetDataEvent(this);
}

void TK8JXC_Frame_XJD3::Changed(int index) {
    modified_ = true;
    SaveAction.SetEnabled(true);
    // An edit to the last line ends its pending state, so moving below it may add another. Edits
    // to earlier lines do not change that.
    if (index == lines_.Count() - 1) pending_ = false;
}

void TK8JXC_Frame_XJD3::SetCategory(int32_t id, const std::string& code, const std::string& name) {
    category_ = id;
    edtWPDL.SetText(code + " " + name);
}

void TK8JXC_Frame_XJD3::SetStore(int32_t id, const std::string& name) {
    store_ = id;
    edtStore.SetText(name);
}

void TK8JXC_Frame_XJD3::SetLineGoods(int index, int32_t goods) {
    if (index < 0 || index >= lines_.Count()) return;
    auto& line = Line(index);
    auto& context = GetK8Context();
    TK8CacheItem* wp = context.GetBaseDataProvider(platform::tbl_Goods).FindByRwID(goods);
    TK8CacheItem* unit =
        wp ? context.GetBaseDataProvider(platform::tbl_MeasureUnit).FindByRwID(PLInt(*wp, platform::wpUnit)) : nullptr;
    // The ID is stored even when the goods are not found; the texts are then empty and the unit 0.
    line.FieldByColumnID(xjpWP).SetAsInteger(goods);
    line.FieldByColumnID(xjpWPCode).SetAsString(wp ? PLText(*wp, 6) : "");
    line.FieldByColumnID(xjpWPName).SetAsString(wp ? PLText(*wp, 8) : "");
    line.FieldByColumnID(xjpModel).SetAsString(wp ? PLText(*wp, platform::wpMode) : "");
    line.FieldByColumnID(xjpUnit).SetAsInteger(unit ? PLInt(*unit, 1) : 0);
    line.FieldByColumnID(xjpUnitCode).SetAsString(unit ? PLText(*unit, 6) : "");
    line.FieldByColumnID(xjpUnitName).SetAsString(unit ? PLText(*unit, 8) : "");
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetLastDefPrice);
    job.Data.WPID = goods;
    request.Execute();
    // Besides price and supplier name, the line takes the supplier's ID and code from the answer,
    // because here the supplier is saved with the line. ShowLine reads the line, so it has to
    // follow these assignments.
    line.FieldByColumnID(xjpDefPrice).SetAsFloat(job.Data.Price.ToDouble());
    line.FieldByColumnID(xjpDefGHSName).SetAsString(job.Data.GYSName);
    line.FieldByColumnID(xjpDefGHS).SetAsInteger(job.Data.GYSID);
    line.FieldByColumnID(xjpDefGHSCode).SetAsString(job.Data.Code);
    ShowLine(index);
    Changed(index);
}

void TK8JXC_Frame_XJD3::LoadSubGridData() {
    const bool byCategory = ckbWPDL.Checked(), byDate = ckbDateRange.Checked(), byStore = ckbStore.Checked();
    if (!byCategory && !byDate && !byStore) {
        platform::K8MsgHint("请选择物品提取方式。");
        return;
    }
    auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
    auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetXJDPHistoryData);
    // A criterion that is not ticked is sent as 0, whatever its edit still contains. At least one
    // must be ticked to get here.
    job.Data.WPID = byCategory ? category_ : 0;
    job.Data.DateFrom = byDate ? dtpFrom.Date() : 0;
    job.Data.DateTo = byDate ? dtpTo.Date() : 0;
    job.Data.StoreID = byStore ? store_ : 0;
    request.Execute();
    // An enabled SaveAction is taken as the sign of unsaved edits. Refusing drops the answer of
    // the request and leaves the lines as they are.
    if (!lines_.IsEmpty() && SaveAction.Enabled() && !platform::K8MsgAsk("有数据未保存，请确认是否清空询价数据？")) return;
    lines_.Clear();
    const double login = GetK8Context().GetCurrLoginDate();
    if (auto rs = job.RecordSet()) {
        const auto& label = platform::TableLabelByID(platform::purchase_tables::tbl_JXC_XJD_P);
        for (rs->First(); !rs->Eof(); rs->Next()) {
            // Field 7 is the price. With the date range ticked, goods whose price is null are
            // skipped.
            if (byDate && rs->Fields(7).IsNull()) continue;
            // With this box ticked, rows that have both a price and a supplier are skipped: price
            // 5 with supplier 12 is left out, while price 5 with supplier 0 is loaded.
            if (ckbLoadSubWP.Checked() && rs->Fields(7).AsFloat() != 0 && rs->Fields(8).AsInteger() != 0) continue;
            auto& line = label.CreateEmptyCacheItem(lines_);
            // The fields are read by position, so this block depends on the order of the query's
            // result: 0 to 6 goods and unit, 7 price, 8 to 10 supplier, 11 remark.
            line.FieldByColumnID(xjpWP).SetAsInteger(rs->Fields(0).AsInteger());
            line.FieldByColumnID(xjpWPCode).SetAsString(rs->Fields(1).AsString());
            line.FieldByColumnID(xjpWPName).SetAsString(rs->Fields(2).AsString());
            line.FieldByColumnID(xjpModel).SetAsString(rs->Fields(3).AsString());
            line.FieldByColumnID(xjpUnit).SetAsInteger(rs->Fields(4).AsInteger());
            line.FieldByColumnID(xjpUnitCode).SetAsString(rs->Fields(5).AsString());
            line.FieldByColumnID(xjpUnitName).SetAsString(rs->Fields(6).AsString());
            line.FieldByColumnID(xjpDefPrice).SetAsFloat(rs->Fields(7).AsFloat());
            line.FieldByColumnID(xjpDefGHS).SetAsInteger(rs->Fields(8).AsInteger());
            line.FieldByColumnID(xjpDefGHSCode).SetAsString(rs->Fields(9).AsString());
            line.FieldByColumnID(xjpDefGHSName).SetAsString(rs->Fields(10).AsString());
            line.FieldByColumnID(xjpMemo).SetAsString(rs->Fields(11).AsString());
            line.FieldByColumnID(xjpInvalidDate).SetAsFloat(login);
        }
    }
    std::vector<std::unique_ptr<platform::TQELBase>> rows;
    while (!lines_.IsEmpty()) rows.push_back(lines_.Extract(0));
    // The lines are moved into a vector for sorting by goods code and then moved back, so
    // ownership passes through the vector and nothing is copied. Afterwards no line is pending.
    SortXJRows(rows, xjpWPCode);
    for (auto& r : rows) lines_.Add(std::move(r));
    pending_ = false;
    ShowLines();
    K8GridView.FocusCell(plPrice, 1);
}

void TK8JXC_Frame_XJD3::AddLine() {
    // A last line without goods is to be filled first, so unused lines do not pile up.
    if (!lines_.IsEmpty() && PLInt(Line(lines_.Count() - 1), xjpWP) == 0) return;
    AppendLine();
    ShowLines();
    K8GridView.FocusCell(plWPCode, lines_.Count());
    pending_ = true;
}

void TK8JXC_Frame_XJD3::DelLine() {
    // Two rows are the header and one line, so the last remaining line cannot be deleted.
    if (K8GridView.RowCount() <= 2) return;
    const int index = K8GridView.Row() - 1;
    if (index < 0 || index >= lines_.Count()) return;
    // If the pending line itself goes, the line before it becomes the last one and a new line may
    // be added again. All rows are redrawn because the lines below the deleted one move up.
    if (index == lines_.Count() - 1) pending_ = false;
    lines_.Delete(index);
    ShowLines();
    K8GridView.FocusCell(K8GridView.Col(), 1);
    modified_ = true;
    SaveAction.SetEnabled(true);
}

void TK8JXC_Frame_XJD3::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    if (row < 1 || row > lines_.Count()) {
        accept = false;
        return;
    }
    const double login = std::floor(GetK8Context().GetCurrLoginDate());
    if (col == plDays) {
        bool ok = false;
        // Text that is no whole number counts as 0 here and passes; AfterDataChange then enters
        // one day for it.
        if (PLInteger(text, ok) < 0) platform::RaiseMsgToUI("您所设定的失效天数必须大于0!");
    } else if (col == plDate) {
        double date = 0;
        // Both dates are cut to whole days, so today's date is accepted even though the login date
        // may carry a time of day.
        if (!platform::TryStrToDate(platform::Trim(text), date) || std::floor(date) < login)
            platform::RaiseMsgToUI(platform::Format("您所设定的失效日期必须大于您当前的登录日期%s!", {platform::DateToStr(login)}));
    } else if (col == plPrice) {
        const std::string t = platform::FormatFloatStr(platform::Trim(text));
        try {
            size_t used = 0;
            if (!t.empty()) {
                (void)std::stod(t, &used);
                // The number must fill the whole text, so "12.5x" is refused. Empty text keeps
                // accept as it came in and later becomes a price of 0. AfterDataChange converts
                // without a handler of its own and depends on this check.
                accept = used == t.size();
            }
        } catch (...) {
            accept = false;
        }
    }
}

void TK8JXC_Frame_XJD3::AfterDataChange(platform::TK8GridView&, int col, int row) {
    auto& line = Line(row - 1);
    const std::string text = platform::Trim(K8GridView.Cells(col, row));
    const double login = std::floor(GetK8Context().GetCurrLoginDate());
    switch (col) {
    case plDays: {
        bool ok = false;
        int32_t days = PLInteger(text, ok);
        if (!ok) days = 1;
        line.FieldByColumnID(xjpEffectDays).SetAsInteger(days);
        // Days and expiry are kept in step, counted from the login day: with login day 45000,
        // entering 30 days gives 45030, and entering day 45030 in the date column gives 30 days
        // back.
        line.FieldByColumnID(xjpInvalidDate).SetAsFloat(login + days);
        break;
    }
    case plDate: {
        double date = 0;
        platform::TryStrToDate(text, date);
        line.FieldByColumnID(xjpInvalidDate).SetAsFloat(std::floor(date));
        line.FieldByColumnID(xjpEffectDays).SetAsInteger(int32_t(std::floor(date) - login));
        break;
    }
    case plPrice: {
        const std::string t = platform::FormatFloatStr(text);
        line.FieldByColumnID(xjpDefPrice).SetAsFloat(t.empty() ? 0 : std::stod(t));
        break;
    }
    case plGYS: line.FieldByColumnID(xjpDefGHSName).SetAsString(text); break;
    case plRemark: line.FieldByColumnID(xjpMemo).SetAsString(text); break;
    default: break;
    }
    // The row is redrawn from the line, so the cell shows the stored value rather than the typed
    // text, and the other half of the days and date pair is updated too.
    ShowLine(row - 1);
    Changed(row - 1);
}

bool TK8JXC_Frame_XJD3::ProcessBeforeSaveData() {
    auto& context = GetK8Context();
    const double now = platform::Now();
    bool asked = false;
    // Runs from the end, so deleting line i does not shift the lines still to be visited.
    for (int i = lines_.Count() - 1; i >= 0; --i) {
        auto& line = Line(i);
        if (line.GetValuesZero()) continue;
        const bool hasGoods = PLInt(line, xjpWP) != 0;
        // A supplier typed as a name counts even without an ID, since the supplier column can be
        // filled by hand.
        const bool hasSupplier = PLInt(line, xjpDefGHS) != 0 || !PLText(line, xjpDefGHSName).empty();
        const bool hasPrice = PLFloat(line, xjpDefPrice) != 0;
        // Lines with neither supplier nor price are dropped. The question comes up once at most,
        // at the first such line that has goods, and a refusal stops the save. A line with only
        // one of the two is kept.
        if (!hasSupplier && !hasPrice) {
            if (hasGoods && !asked) {
                if (!platform::K8MsgAsk("有物品未录入有效价格和供应商，请确认是否保存？")) return false;
                asked = true;
            }
            lines_.Delete(i);
            continue;
        }
        // A line without days of its own takes the common expiry from the head. The days are the
        // difference of whole days: day 45030 against a current time of 45000.7 gives 30.
        if (PLInt(line, xjpEffectDays) < 1) {
            line.FieldByColumnID(xjpInvalidDate).SetAsFloat(dtpInvDate.Date());
            line.FieldByColumnID(xjpEffectDays).SetAsInteger(int32_t(std::floor(dtpInvDate.Date()) - std::floor(now)));
        }
        // now was read once before the loop, so the lines of one save share the same entry time.
        line.FieldByColumnID(xjpEntryTime).SetAsFloat(now);
        line.FieldByColumnID(xjpIsValid).SetAsInteger(0);
        line.FieldByColumnID(xjpIsInvalid).SetAsInteger(1);
        line.FieldByColumnID(xjpYear).SetAsInteger(context.GetCurrYear());
    }
    ShowLines();
    return true;
}

void TK8JXC_Frame_XJD3::Save(bool userStarted) {
    if (userStarted && !platform::K8MsgAsk("请确认是否要保存新增数据？")) return;
    K8GridView.FocusCell(K8GridView.Col() > 0 ? K8GridView.Col() : plWPCode, 1);
    // This must come before the copying, because it removes lines and sets the values that are
    // sent.
    if (!ProcessBeforeSaveData()) return;
    try {
        auto request = platform::NewRequestFor(platform::purchase_tables::PurchaseServiceID);
        auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJPBill);
        const auto& label = platform::TableLabelByID(platform::purchase_tables::tbl_JXC_XJD_P);
        // The job gets copies and lines_ keeps its own items. If the request fails, the message is
        // shown and the lines, modified_ and SaveAction stay as they were, so saving can be tried
        // again.
        for (int i = 0; i < lines_.Count(); ++i) label.CreateEmptyCacheItem(job).Assign(Line(i));
        request.Execute();
    } catch (const std::exception& e) {
        platform::K8MsgWarnEx(e.what());
        return;
    }
    platform::K8MsgHint("数据保存成功。");
    modified_ = false;
    SaveAction.SetEnabled(false);
}

}  // namespace purchase_client
