/*
 * Loads acceptance bills that are still unconfirmed, lets the user correct their rows in a grid
 * and a bottom panel, then saves or confirms them through the purchase service. Data comes in two
 * steps: FetchDataCollection offers one row per bill for choosing, and FeedBackSelectedList loads
 * the rows of the chosen bills into rows_. From then on rows_ is the working state, grid row r
 * showing index r - 1, and edits are written to the items first and drawn afterwards. Save and
 * Submit both spread the check date, validate the current row and ask whether the rows were
 * confirmed meanwhile before they build a request. Moves made by the code itself are wrapped in
 * moving_, so that they do not trigger the row check meant for the user's moves.
 */
#include "K8JXC_Frame_CheckConfirm.h"

#include <algorithm>
#include <functional>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Job_CGFP.h"
#include "K8JXC_Job_SHProcess.h"
#include "K8JXC_Util_BudgetFA.h"
#include "K8JXC_Util_CGPrint.h"
#include "K8JXC_Util_CheckConfirm.h"
#include "K8JXC_Util_SHBase.h"
#include "platform/analysis/gridtools.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::acceptance_tables;
using platform::TK8CacheItem;

K8_REGISTER_FRAMES(TFrmCheckConfirm);

namespace {

// The grid layout is stored under this key in FinalFrame and read back in CustomizeFrame; changing
// it orphans the layouts users have already saved.
constexpr const char* kGridKey = "JXCCG验收确认";
// Appended to the service's query both when listing bills and when loading the chosen ones, so a
// bill confirmed between the two steps is not loaded as open.
constexpr const char* kUnconfirmed = " and cgta.PipeState=0 ";
// Base data column that must be 0 where storesOfKind0 is asked for; the pick filters on it and the
// typed entry tests it, so both accept the same stores.
constexpr int16_t kStoreKind = 33;
constexpr int16_t kBaseID = 1, kBaseCode = 6, kBaseName = 8;

double Round2(double v) { return platform::SimpleRoundTo(v, -2); }

// One label describes the filter item, the loaded rows and the rows sent in the jobs, so Assign
// works between items of the same columns.
const platform::TQELDBTableLabel& RowLabel() { return platform::TableLabelByID(tbl_JXC_SHDB); }

using TRefSetter = std::function<void(int32_t id, const std::string& code, const std::string& name)>;

void SetFromBaseData(TK8CacheItem& item, const TRefSetter& set) {
    set(item.FieldByColumnID(kBaseID).AsInteger(), item.FieldByColumnID(kBaseCode).AsString(),
        item.FieldByColumnID(kBaseName).AsString());
}

// Picks a base data row and hands it to set; nothing when the user cancelled.
void PickBaseData(uint32_t table, const TRefSetter& set, bool storesOfKind0 = false) {
    // The setter runs only on a confirmed pick with a row behind it. A cancelled dialog therefore
    // leaves the old reference alone, unlike empty typed text, which clears it.
    platform::TBaseDataVisualAtom atom(table);
    if (storesOfKind0) atom.AddNewFilter({kStoreKind, 0, platform::Variant(0)});
    platform::DoFilterObject(atom, 1);
    if (atom.ResultCode == platform::brConfirmed && atom.CacheItem()) SetFromBaseData(*atom.CacheItem(), set);
}

// A row typed into a lookup edit by its code or name, as the pick offers
// it; empty text clears the reference; one not offered is refused naming
// the text.
void TypedBaseData(uint32_t table, const std::string& typed, const TRefSetter& set, bool storesOfKind0 = false) {
    const std::string text = platform::Trim(typed);
    // Id 0 with empty texts is this frame's form of "no reference"; the checks and the service
    // filters read the 0.
    if (text.empty()) return set(0, "", "");
    platform::TBaseDataProvider& provider = platform::CurrentUIContext().GetBaseDataProvider(table);
    // The code is tried before the name, so text that is the code of one row and the name of
    // another picks the row with that code.
    TK8CacheItem* row = provider.FindByCode(text);
    if (!row) row = provider.FindByColumn(platform::bcName, platform::Variant(text));
    // A store found but of another kind is treated like one not found, and the message then speaks
    // of an ordinary store.
    if (row && storesOfKind0 && row->FieldByColumnID(kStoreKind).AsInteger() != 0) row = nullptr;
    if (!row)
        platform::RaiseMsgToUI(std::string("“") + provider.Label().Caption() + "”中没有代码或名称为“" + text + "”的" +
                               (storesOfKind0 ? "普通仓库" : "项目") + "。");
    SetFromBaseData(*row, set);
}

// A number typed into the grid; the message of the system when it is none.
double GridNumber(const std::string& text) {
    double v = 0;
    // Raising here leaves the item unchanged, because BeforeDataChange parses the text before it
    // writes anything.
    if (!platform::TryStrToFloat(platform::Trim(text), v)) platform::RaiseMsgToUI("请输入有效的数字!");
    return v;
}

}  // namespace

TFrmCheckConfirm::TFrmCheckConfirm() {
    ActSubmit.SetShortCut("Ctrl+S");
    ActPrint.SetShortCut("Ctrl+P");
    ActClose.SetShortCut("Ctrl+Q");
    ActRecalc.SetShortCut("Shift+Ctrl+Alt+R");
    ActDateEnable.SetShortCut("Ctrl+Alt+U");
    ActRecalc.SetVisible(false);
    ActDateEnable.SetVisible(false);
    ActChoose.OnExecute = [this](platform::TComponent&) { Choose(); };
    ActSave.OnExecute = [this](platform::TComponent&) { Save(); };
    ActSubmit.OnExecute = [this](platform::TComponent&) { Submit(); };
    ActDel.OnExecute = [this](platform::TComponent&) { DeleteCurrent(); };
    ActPreview.OnExecute = [this](platform::TComponent&) { PrintRows(true); };
    ActPrint.OnExecute = [this](platform::TComponent&) { PrintRows(false); };
    ActClose.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    ActRecalc.OnExecute = [](platform::TComponent&) {
        // The job is sent with no data set, so it does not depend on the loaded rows or on the
        // filter.
        auto request = platform::NewRequestFor(PurchaseServiceID);
        request.Add<purchase_jobs::TSHInputJob>(purchase_jobs::jm_shi_RestoreYF);
        request.Execute();
    };
    ActDateEnable.OnExecute = [this](platform::TComponent&) { K8GroupBox1.SetVisible(!K8GroupBox1.Visible()); };
    K8GroupBox1.SetVisible(false);
    CbbBuyType.Style = platform::csDropDownList;
    for (const char* type : {"部门采购", "库房采购", "直入直出"}) CbbBuyType.AddItem(type);
    // A new purchase type makes the old department and store meaningless, so both are cleared and
    // must be chosen again before CheckCurrentRow lets the row pass. With nothing selected the
    // index is -1, which is stored as type 0.
    CbbBuyType.OnChange = [this](platform::TComponent&) {
        TK8CacheItem* row = CurrentRow();
        if (!row) return;
        FillRowRef(shbDept, 0, "", "");
        FillRowRef(shbStore, 0, "", "");
        row->FieldByColumnID(shbCGType).SetAsInteger(std::max(CbbBuyType.ItemIndex(), 0));
        ShowRows();
        ShowCurrent();
    };
    using namespace std::placeholders;
    BueGYS.OnButtonClick = [this](platform::TComponent&) {
        PickBaseData(platform::tbl_Supplier, std::bind(&TFrmCheckConfirm::SetFilterGYS, this, _1, _2, _3));
    };
    BMBEdt.OnButtonClick = [this](platform::TComponent&) {
        PickBaseData(platform::tbl_Dept, std::bind(&TFrmCheckConfirm::SetFilterDept, this, _1, _2, _3));
    };
    // The filter offers stores of kind 0 only.
    StoreBEdt.OnButtonClick = [this](platform::TComponent&) {
        PickBaseData(platform::tbl_Store, std::bind(&TFrmCheckConfirm::SetFilterStore, this, _1, _2, _3), true);
    };
    BueBM.OnButtonClick = [this](platform::TComponent&) {
        // Without a current row there is nothing to receive the pick, so the dialog is not opened.
        if (CurrentRow()) PickBaseData(platform::tbl_Dept, std::bind(&TFrmCheckConfirm::SetRowDept, this, _1, _2, _3));
    };
    BueStore.OnButtonClick = [this](platform::TComponent&) {
        if (CurrentRow()) PickBaseData(platform::tbl_Store, std::bind(&TFrmCheckConfirm::SetRowStore, this, _1, _2, _3));
    };
    // Typed by code or name as the lookups offer them.
    BueGYS.OnTextEntered = [this](platform::TButtonEdit&, const std::string& text) {
        TypedBaseData(platform::tbl_Supplier, text, std::bind(&TFrmCheckConfirm::SetFilterGYS, this, _1, _2, _3));
    };
    BMBEdt.OnTextEntered = [this](platform::TButtonEdit&, const std::string& text) {
        TypedBaseData(platform::tbl_Dept, text, std::bind(&TFrmCheckConfirm::SetFilterDept, this, _1, _2, _3));
    };
    StoreBEdt.OnTextEntered = [this](platform::TButtonEdit&, const std::string& text) {
        TypedBaseData(platform::tbl_Store, text, std::bind(&TFrmCheckConfirm::SetFilterStore, this, _1, _2, _3), true);
    };
    BueBM.OnTextEntered = [this](platform::TButtonEdit&, const std::string& text) {
        if (CurrentRow()) TypedBaseData(platform::tbl_Dept, text, std::bind(&TFrmCheckConfirm::SetRowDept, this, _1, _2, _3));
    };
    BueStore.OnTextEntered = [this](platform::TButtonEdit&, const std::string& text) {
        if (CurrentRow())
            TypedBaseData(platform::tbl_Store, text, std::bind(&TFrmCheckConfirm::SetRowStore, this, _1, _2, _3));
    };
    // Only the current row gets the date at once; ApplyCheckDate carries it to the other rows of
    // the same bill when saving or submitting.
    DpeCheckDate.OnChange = [this](platform::TComponent&) {
        if (TK8CacheItem* row = CurrentRow()) row->FieldByColumnID(shbDate).SetAsFloat(DpeCheckDate.Date());
    };
    GvConfirm.OnDblClick = [this](platform::TComponent&) {
        if (GvConfirm.Col() == ccGYS) PickSupplierForRow();
    };
    // A move by the user checks the row left first; its refusal keeps it current.
    GvConfirm.OnSelectCell = [this](platform::TK8GridView&, int, int row, bool& canSelect) {
        // Moving between columns of the same row is no reason to check it or to redraw the panel.
        if (row == GvConfirm.Row()) return;
        // With moving_ set, the code is placing the focus after a load, submit or delete, and the
        // row being left may be gone or not yet filled in.
        if (!moving_ && CurrentRow()) {
            try {
                CheckCurrentRow();
            } catch (...) {
                // The move must be refused before the exception travels on, otherwise the grid
                // could leave the row whose error is being reported.
                canSelect = false;
                throw;
            }
        }
        // Row() still gives the old row during this event, so the panel is told the target index
        // instead of going through ShowCurrent.
        ShowPanel(row - 1);
    };
}

// The grid holds a pointer to this frame as its data event; it is taken away before the frame's
// own part is destroyed.
TFrmCheckConfirm::~TFrmCheckConfirm() { GvConfirm.SetDataEvent(nullptr); }

void TFrmCheckConfirm::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("验收审核");
}

void TFrmCheckConfirm::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    // The filter is kept as an empty acceptance row, so supplier, department and store use the
    // same column numbers as the loaded rows.
    filter_ = RowLabel().CreateEmptyCacheItem();
    work_ = RowLabel().CreateEmptyCacheItem();
    const double login = context.GetCurrLoginDate();
    // The default period runs from the first of the login month to the login date: a login on the
    // 17th offers the 1st to the 17th.
    DpeStartDate.SetDate(platform::EncodeDate(platform::YearOf(login), platform::MonthOf(login), 1));
    DpeEndDate.SetDate(login);
    DpeCheckDate.SetDate(login);
    GvConfirm.SetColCount(ccColCount);
    // The header plus one data row is the smallest grid; ShowRows keeps that minimum when nothing
    // is loaded.
    GvConfirm.SetRowCount(2);
    GvConfirm.SetFixedRows(1);
    GvConfirm.SetFixedCols(1);
    GvConfirm.Options |= platform::goEditing;
    const char* titles[] = {"验收单号", "物品代码", "物品名称", "规格型号", "计量单位", "订单数量",
                            "实收数量", "单价",     "总金额",   "供应商",   "备注"};
    for (int c = 1; c < ccColCount; ++c) {
        GvConfirm.Columns(c).Caption = titles[c - 1];
        // Quantity, price, supplier and memo can be edited. BeforeDataChange accepts the same four
        // columns, so a new editable column has to be added in both places.
        GvConfirm.Columns(c).ReadOnly = c != ccTotalQty && c != ccPrice && c != ccGYS && c != ccMemo;
        GvConfirm.SetCells(c, 0, titles[c - 1]);
    }
    GvConfirm.SetDataEvent(this);
    // The stored layout is applied after the columns have been set up, so that the user's settings
    // are not overwritten by the defaults.
    platform::GridInfoStorage(kGridKey, context.GetAppOptInfoProvider()).LoadFromStore(GvConfirm);
    ShowRows();
    ShowTotal();
    ShowCurrent();
}

void TFrmCheckConfirm::FinalFrame() {
    // The context can be missing at this point; the layout is then not saved, and the rest of the
    // cleanup still runs.
    if (auto* context = platform::FindCurrentUIContext())
        platform::GridInfoStorage(kGridKey, context->GetAppOptInfoProvider()).SaveToStore(GvConfirm);
    GvConfirm.SetDataEvent(nullptr);
    rows_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

// Null when the grid stands on the header or on the blank row shown for an empty list, so callers
// test it before use. The pointer is good only until rows_ is cleared or loses that row.
TK8CacheItem* TFrmCheckConfirm::CurrentRow() {
    const int index = GvConfirm.Row() - 1;
    return index >= 0 && index < rows_.Count() ? &Row(index) : nullptr;
}

std::vector<TK8CacheItem*> TFrmCheckConfirm::RowPointers() {
    // The pointers are borrowed from rows_, which keeps ownership; use them before the collection
    // changes.
    std::vector<TK8CacheItem*> rows;
    rows.reserve(rows_.Count());
    for (int i = 0; i < rows_.Count(); ++i) rows.push_back(&Row(i));
    return rows;
}

// ---- filter and row references

void TFrmCheckConfirm::SetFilterRef(int16_t idColumn, platform::TButtonEdit& edit, int32_t id, const std::string& code,
                                    const std::string& name) {
    // Relies on the table's column order: the id column is followed directly by the code and then
    // the name. The same holds for FillRowRef.
    filter_->FieldByColumnID(idColumn).SetAsInteger(id);
    filter_->FieldByColumnID(int16_t(idColumn + 1)).SetAsString(code);
    filter_->FieldByColumnID(int16_t(idColumn + 2)).SetAsString(name);
    edit.SetText(name);
}

void TFrmCheckConfirm::SetFilterGYS(int32_t id, const std::string& code, const std::string& name) {
    SetFilterRef(shbGYS, BueGYS, id, code, name);
}

// Department and store filters exclude each other: choosing one clears the other. Clearing with id
// 0 leaves the other alone, so an emptied department does not wipe a chosen store.
void TFrmCheckConfirm::SetFilterDept(int32_t id, const std::string& code, const std::string& name) {
    SetFilterRef(shbDept, BMBEdt, id, code, name);
    if (id != 0) SetFilterRef(shbStore, StoreBEdt, 0, "", "");
}

void TFrmCheckConfirm::SetFilterStore(int32_t id, const std::string& code, const std::string& name) {
    SetFilterRef(shbStore, StoreBEdt, id, code, name);
    if (id != 0) SetFilterRef(shbDept, BMBEdt, 0, "", "");
}

void TFrmCheckConfirm::FillRowRef(int16_t idColumn, int32_t id, const std::string& code, const std::string& name) {
    TK8CacheItem* row = CurrentRow();
    if (!row) return;
    row->FieldByColumnID(idColumn).SetAsInteger(id);
    row->FieldByColumnID(int16_t(idColumn + 1)).SetAsString(code);
    row->FieldByColumnID(int16_t(idColumn + 2)).SetAsString(name);
}

void TFrmCheckConfirm::SetRowDept(int32_t id, const std::string& code, const std::string& name) {
    FillRowRef(shbDept, id, code, name);
    BueBM.SetText(name);
}

void TFrmCheckConfirm::SetRowStore(int32_t id, const std::string& code, const std::string& name) {
    FillRowRef(shbStore, id, code, name);
    BueStore.SetText(name);
}

// The supplier belongs to the whole bill, so it is written to every loaded row with the current
// row's bill code. With two rows of bill A and one of bill B, a change on an A row alters both A
// rows and leaves B as it was.
void TFrmCheckConfirm::SetRowsSupplier(int32_t id, const std::string& code, const std::string& name) {
    TK8CacheItem* current = CurrentRow();
    if (!current) return;
    const std::string bill = ShText(*current, shbBillCode);
    for (int i = 0; i < rows_.Count(); ++i) {
        TK8CacheItem& row = Row(i);
        if (ShText(row, shbBillCode) != bill) continue;
        row.FieldByColumnID(shbGYS).SetAsInteger(id);
        row.FieldByColumnID(shbGYSCode).SetAsString(code);
        row.FieldByColumnID(shbGYSName).SetAsString(name);
        ShowRow(i);
    }
}

void TFrmCheckConfirm::PickSupplierForRow() {
    using namespace std::placeholders;
    if (CurrentRow()) PickBaseData(platform::tbl_Supplier, std::bind(&TFrmCheckConfirm::SetRowsSupplier, this, _1, _2, _3));
}

// ---- grid

void TFrmCheckConfirm::ShowRow(int index) {
    TK8CacheItem& row = Row(index);
    const int r = index + 1;
    auto number = [&row](int16_t column) { return platform::FloatToStr(ShFloat(row, column)); };
    // The data event is off while cells are written, so that drawing is not taken for user input.
    // It is attached again at the end regardless of its state on entry.
    GvConfirm.SetDataEvent(nullptr);
    GvConfirm.SetCells(ccBillCode, r, ShText(row, shbBillCode));
    GvConfirm.SetCells(ccWPCode, r, ShText(row, shbWPCode));
    GvConfirm.SetCells(ccWPName, r, ShText(row, shbWPName));
    GvConfirm.SetCells(ccModel, r, ShText(row, shbWPModel));
    GvConfirm.SetCells(ccUnit, r, ShText(row, shbDWName));
    GvConfirm.SetCells(ccOrderQty, r, number(shbOrderQty));
    GvConfirm.SetCells(ccTotalQty, r, number(shbTotalQty));
    GvConfirm.SetCells(ccPrice, r, number(shbPrice));
    GvConfirm.SetCells(ccMoney, r, platform::FormatFloat("0.00", ShFloat(row, shbMoney)));
    GvConfirm.SetCells(ccGYS, r, ShText(row, shbGYSName));
    GvConfirm.SetCells(ccMemo, r, ShText(row, shbMemo));
    GvConfirm.SetDataEvent(this);
}

void TFrmCheckConfirm::ShowRows() {
    GvConfirm.SetDataEvent(nullptr);
    // Never fewer than two rows, because the header is fixed. Grid row 1 is blanked next, so that
    // an empty list does not go on showing the last record.
    GvConfirm.SetRowCount(std::max(rows_.Count() + 1, 2));
    for (int c = 1; c < ccColCount; ++c) GvConfirm.SetCells(c, 1, "");
    for (int i = 0; i < rows_.Count(); ++i) ShowRow(i);
    GvConfirm.SetDataEvent(this);
}

// Each row is rounded to two decimals before adding, so the total agrees with the amounts shown in
// the grid: 0.334 and 0.334 give 0.66, where rounding their sum would give 0.67.
platform::Currency TFrmCheckConfirm::GetToTalMoney() {
    platform::Currency sum;
    for (int i = 0; i < rows_.Count(); ++i) sum += platform::Currency::FromDouble(Round2(ShFloat(Row(i), shbMoney)));
    return sum;
}

void TFrmCheckConfirm::ShowTotal() {
    // total_ is kept besides the caption, because DeleteCurrent subtracts from it and PrintRows
    // prints it.
    total_ = GetToTalMoney();
    lcTotal.SetCaption(platform::FormatCurr("0.00", total_));
}

// The bottom panel shows the current row; the purchase type chooses
// between the store edit (store purchase) and the department edit.
void TFrmCheckConfirm::ShowCurrent() { ShowPanel(GvConfirm.Row() - 1); }

// Takes the index as a parameter because the grid's current row lags behind while a cell is being
// selected. An index outside rows_ leaves the edits' texts as they are and only sets visibility
// and actions.
void TFrmCheckConfirm::ShowPanel(int index) {
    TK8CacheItem* row = index >= 0 && index < rows_.Count() ? &Row(index) : nullptr;
    PnlBottom.SetEnabled(!rows_.IsEmpty());
    const int32_t type = row ? ShInt(*row, shbCGType) : 0;
    if (row) {
        // The handler is moved out while the index is set: it would clear the row's department and
        // store as if the user had chosen a new type.
        auto change = std::move(CbbBuyType.OnChange);
        // The combo index equals the stored type; a value outside 0 to 2 is shown as no selection.
        CbbBuyType.SetItemIndex(type >= 0 && type <= 2 ? type : -1);
        CbbBuyType.OnChange = std::move(change);
        BueBM.SetText(ShText(*row, shbDeptName));
        BueStore.SetText(ShText(*row, shbStoreName));
        // A date of 0 means the row has none; the picker then keeps its date.
        if (ShFloat(*row, shbDate) != 0) DpeCheckDate.SetDate(ShFloat(*row, shbDate));
    }
    BueStore.SetVisible(type == cgtStore);
    LblRowStore.SetVisible(type == cgtStore);
    BueBM.SetVisible(type != cgtStore);
    LblRowBM.SetVisible(type != cgtStore);
    UpdateActions();
    // Must follow UpdateActions, which judges by the grid's current row; during a move that is
    // still the row being left.
    ActDel.SetEnabled(row != nullptr);
}

void TFrmCheckConfirm::UpdateActions() {
    const bool loaded = !rows_.IsEmpty();
    ActSave.SetEnabled(loaded);
    ActSubmit.SetEnabled(loaded);
    ActPreview.SetEnabled(loaded);
    ActPrint.SetEnabled(loaded);
    ActDel.SetEnabled(CurrentRow() != nullptr);
}

// Validates the text and writes it to the item before the grid takes it over. Raising or clearing
// accept refuses the edit; derived cells are redrawn later in AfterDataChange.
void TFrmCheckConfirm::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    if (row < 1 || row > rows_.Count()) {
        accept = false;
        return;
    }
    TK8CacheItem& item = Row(row - 1);
    if (col == ccTotalQty) {
        const double qty = GridNumber(text);
        // The quantity of a batch arrival row is fixed here, whatever number was typed; its price
        // and memo can still be edited.
        if (ShInt(item, shbBatchArrive) != 0)
            platform::RaiseMsgToUI("此物品为分批到货物品，如果要修改，请到验收单中删除后再重新验收!");
        // Zero is a legal quantity once the user agrees; declining raises, so the item keeps its
        // old quantity.
        if (qty == 0 && !platform::K8MsgAsk("验收数量为零，确认吗?")) platform::RaiseMsgToUI("请重新输入验收数量!");
        item.FieldByColumnID(shbTotalQty).SetAsFloat(qty);
        // The amount follows quantity and price without rounding: price 2.5 and quantity 4 give
        // 10. Rounding is left to the display, the total and Submit.
        item.FieldByColumnID(shbMoney).SetAsFloat(ShFloat(item, shbPrice) * qty);
    } else if (col == ccPrice) {
        const double price = GridNumber(text);
        // Unlike the quantity, a zero price cannot be confirmed by the user.
        if (price == 0) platform::RaiseMsgToUI("物品单价不能为零!");
        item.FieldByColumnID(shbPrice).SetAsFloat(price);
        item.FieldByColumnID(shbMoney).SetAsFloat(ShFloat(item, shbTotalQty) * price);
    } else if (col == ccMemo) {
        // The supplier column, excluded in the next branch, is let through unwritten, because its
        // code has to be looked up in AfterDataChange.
        item.FieldByColumnID(shbMemo).SetAsString(text);
    } else if (col != ccGYS) {
        accept = false;
    }
}

void TFrmCheckConfirm::AfterDataChange(platform::TK8GridView&, int col, int row) {
    if (col == ccGYS) {
        // The supplier typed by its code; a code base data does not know
        // leaves the bill without supplier.
        const std::string code = platform::Trim(GvConfirm.Cells(col, row));
        // The grid looks up by code alone, while the supplier edit of the filter also accepts a
        // name.
        TK8CacheItem* s =
            code.empty() ? nullptr : GetK8Context().LookUpBaseData(platform::tbl_Supplier, kBaseCode, platform::Variant(code));
        if (s)
            SetFromBaseData(*s, [this](int32_t id, const std::string& c, const std::string& n) { SetRowsSupplier(id, c, n); });
        else
            SetRowsSupplier(0, "", "");
        return;
    }
    if (col == ccTotalQty || col == ccPrice) {
        // The amount was recalculated in BeforeDataChange; redrawing the row brings it into its
        // cell before the total is refreshed.
        ShowRow(row - 1);
        ShowTotal();
    }
}

// ---- checks

void TFrmCheckConfirm::CheckCurrentRow() {
    // Raises on the first rule broken and may also change the row: it can fill in a store or
    // switch the type. It looks at the current row only; other rows were checked when the user
    // left them.
    TK8CacheItem* row = CurrentRow();
    if (!row || (ShInt(*row, shbDept) == 0 && ShInt(*row, shbStore) == 0))
        platform::RaiseMsgToUI("部门与仓库不能都为空!");
    const int32_t type = ShInt(*row, shbCGType);
    const int32_t dept = ShInt(*row, shbDept);
    if (type == cgtStore && ShInt(*row, shbStore) == 0) platform::RaiseMsgToUI("库房采购库房不能为空!");
    if ((type == cgtOneOff || type == cgtDirect) && dept == 0) platform::RaiseMsgToUI("直入直出或一次性部门不能为空!");
    auto& context = GetK8Context();
    bool hasStore = false;
    int32_t kind = -1;
    // Both later branches need the store linked to the department, so it is resolved once, after
    // the department has been tested where the type requires one.
    const int32_t store = DeptRealStore(context, dept, &hasStore, &kind);
    if (type == cgtDirect) {
        if (!hasStore)
            platform::RaiseMsgToUI(platform::Format("您必须在仓库中为%s设置实地库后才能进行直入直出的业务!",
                                                    {ShText(*row, shbDeptName)}));
        // A direct purchase takes the store linked to its department, replacing any store the row
        // had. If the store's base data is not found, the id is still set and the texts stay
        // empty.
        if (store != 0) {
            TK8CacheItem* s = context.LookUpBaseData(platform::tbl_Store, kBaseID, platform::Variant(store));
            row->FieldByColumnID(shbStore).SetAsInteger(store);
            row->FieldByColumnID(shbStoreCode).SetAsString(s ? s->FieldByColumnID(kBaseCode).AsString() : "");
            row->FieldByColumnID(shbStoreName).SetAsString(s ? s->FieldByColumnID(kBaseName).AsString() : "");
        }
    } else if (type == cgtOneOff && store != 0) {
        // A one-off purchase for a department with a linked store needs the user's consent.
        // Declining turns the row into a direct purchase; if it has no store id yet, Submit fills
        // it in.
        if (!platform::K8MsgAsk(platform::Format("部门[%s]已经关联了实地库，您确定要进行一次性采购吗？",
                                                 {ShText(*row, shbDeptName)}))) {
            row->FieldByColumnID(shbCGType).SetAsInteger(cgtDirect);
            ShowCurrent();
        }
    }
}

// Date and year are set together, so the stored year matches the date. Rows of other loaded bills
// keep theirs, because the picker belongs to the current bill.
void TFrmCheckConfirm::ApplyCheckDate() {
    TK8CacheItem* current = CurrentRow();
    if (!current) return;
    const std::string bill = ShText(*current, shbBillCode);
    const double date = DpeCheckDate.Date();
    const int year = platform::YearOf(date);
    for (int i = 0; i < rows_.Count(); ++i) {
        TK8CacheItem& row = Row(i);
        if (ShText(row, shbBillCode) != bill) continue;
        row.FieldByColumnID(shbDate).SetAsFloat(date);
        row.FieldByColumnID(shbYear).SetAsInteger(year);
    }
}

bool TFrmCheckConfirm::ConfirmedMeanwhile() { return RowsConfirmedMeanwhile(GetK8Context(), RowPointers()); }

// ---- actions

void TFrmCheckConfirm::Save() {
    if (rows_.IsEmpty()) return;
    // The date goes first, so that the rows sent carry what the picker shows; the check comes
    // before any contact with the service, because it may still alter the current row.
    ApplyCheckDate();
    CheckCurrentRow();
    // Corrections to rows someone confirmed meanwhile would overwrite them.
    if (ConfirmedMeanwhile()) return;
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TSHInputJob>(purchase_jobs::jm_shi_SaveCheck);
    // Every loaded row is sent, whether it was changed or not, and the rows stay loaded for
    // further editing.
    for (int i = 0; i < rows_.Count(); ++i) RowLabel().CreateEmptyCacheItem(job).Assign(Row(i));
    request.Execute();
    platform::K8MsgHint("已成功保存!");
    ShowTotal();
}

// Confirmation, payables and budget go out in a single request. The rows are completed first,
// because the jobs are filled from them, and they are dropped only after Execute returns, so a
// failure leaves them on screen.
void TFrmCheckConfirm::Submit() {
    if (rows_.IsEmpty()) return;
    ApplyCheckDate();
    CheckCurrentRow();
    auto& context = GetK8Context();
    const std::string user = context.GetCurrUser();
    for (int i = 0; i < rows_.Count(); ++i) {
        TK8CacheItem& row = Row(i);
        row.FieldByColumnID(shbAuditor).SetAsString(user);
        // The amount is calculated afresh and rounded to two decimals: price 3.333 times quantity
        // 3 is 9.999 and is confirmed as 10.00.
        row.FieldByColumnID(shbMoney).SetAsFloat(Round2(ShFloat(row, shbPrice) * ShFloat(row, shbTotalQty)));
        // Direct rows that still have no store get the one linked to their department; a store
        // already set is kept. Only the id is filled in, not the store's code and name.
        if (ShInt(row, shbCGType) != cgtDirect || ShInt(row, shbStore) != 0) continue;
        if (const int32_t store = DeptRealStore(context, ShInt(row, shbDept))) row.FieldByColumnID(shbStore).SetAsInteger(store);
    }
    // Asked after the rows are completed but before any job exists, so nothing is sent when the
    // answer is yes.
    if (ConfirmedMeanwhile()) return;
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& confirm = request.Add<purchase_jobs::TSHInputJob>(purchase_jobs::jm_shi_ConfirmCheck);
    auto& yf = request.Add<purchase_jobs::TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData);
    for (int i = 0; i < rows_.Count(); ++i) RowLabel().CreateEmptyCacheItem(confirm).Assign(Row(i));
    AddConfirmPayables(RowPointers(), yf);
    TBudgetRecord budget;
    for (int i = 0; i < rows_.Count(); ++i) {
        TK8CacheItem& row = Row(i);
        // Store purchases are not charged to a department's budget. Other rows count with amount
        // plus additional amount: 100 and 5 are charged as 105.
        if (ShInt(row, shbCGType) == cgtStore) continue;
        budget.Items.push_back({ShInt(row, shbDept), ShInt(row, shbWP), ShFloat(row, shbMoney) + ShFloat(row, shbAddMoney)});
    }
    budget.Action = baUpdate;
    budget.UIUtil = this;
    // The budget record only points to the request, so it has to be processed while that request
    // is alive and before it is executed.
    budget.Request = &request;
    BudgetProcessForCG(budget);
    request.Execute();
    rows_.Clear();
    // Covers both the shrinking of the grid and the new focus, either of which may select another
    // cell.
    moving_ = true;
    ShowRows();
    GvConfirm.FocusCell(ccTotalQty, 1);
    moving_ = false;
    ShowTotal();
    ShowCurrent();
}

void TFrmCheckConfirm::DeleteCurrent() {
    TK8CacheItem* row = CurrentRow();
    if (!row || rows_.IsEmpty()) return;
    if (!platform::K8MsgAsk("您确定要删除这条记录吗?")) return;
    // The id is read while the row exists; it is needed for the job and again for the log entry
    // after the service call.
    const int32_t id = ShInt(*row, 1);
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TSHInputJob>(purchase_jobs::jm_shi_DelCurrent);
    // The job's fields are reused here: WPID carries the row's own id and GYSID its shbMaster
    // value, not the row's shbWP and shbGYS.
    job.Data.WPID = id;
    job.Data.GYSID = ShInt(*row, shbMaster);
    // The row leaves rows_ only after the service has deleted it; if this raises, list and total
    // stay as they were.
    request.Execute();
    GetK8Context().LogMsg("验收确认删除记录", "收货单表体为(" + std::to_string(id) + ")的记录被删除");
    // Subtracts the amount rounded as GetToTalMoney added it: 30.50 less a row of 10.25 leaves
    // 20.25. It has to precede the Delete below, which ends the life of row.
    total_ -= platform::Currency::FromDouble(Round2(ShFloat(*row, shbMoney)));
    lcTotal.SetCaption(platform::FormatCurr("0.00", total_));
    rows_.Delete(GvConfirm.Row() - 1);
    moving_ = true;
    ShowRows();
    GvConfirm.FocusCell(ccTotalQty, 1);
    moving_ = false;
    ShowCurrent();
}

void TFrmCheckConfirm::PrintRows(bool preview) {
    // The heading takes its bill code, date, supplier and checker from the current row, while the
    // grid and the total cover all loaded rows, even when they belong to several bills.
    TK8CacheItem* row = CurrentRow();
    if (!row) platform::RaiseMsgToUI("请先选择验收单!");
    trade_common_client::TK8CGPrinter printer(*this);
    printer.SetFrameClassID(K8ClassID);
    PrintEveryGridRow(printer, GvConfirm);
    printer.AddAppendString("验收确认", 1, 15, true);
    printer.AddAppendString("验收单号: " + ShText(*row, shbBillCode), 3);
    printer.AddAppendString("验收日期: " + platform::DateToStr(ShFloat(*row, shbDate)), 5);
    printer.AddAppendString("供应商：" + ShText(*row, shbGYSName), 4);
    printer.AddAppendString("验收员：" + ShText(*row, shbYHYName), 8);
    printer.AddAppendString(platform::Format("总金额: %f", {total_.ToDouble()}), 9);
    printer.AddAppendString("{#页码:第n页/共m页}", 10);
    printer.AddAppendString("签字：_______________________", 11);
    if (preview)
        printer.PrintView();
    else
        printer.QPrint();
}

// ---- bill selection

void TFrmCheckConfirm::Choose() {
    // The dialog receives this frame and works through the selection methods that follow; rows_
    // changes only when FeedBackSelectedList is called.
    platform::GetFrameMgr().ShowModalFrame(this, trade_common_client::TFrmGLBillSelection::K8ClassID, nullptr, 0);
}

trade_common_client::TBillSelectionGridHeadArr TFrmCheckConfirm::GetGridHeadArr() {
    // The columns are those of the acceptance table, since FetchDataCollection delivers its rows
    // in that form.
    return {{"验收单号", shbBillCode}, {"验收日期", shbDate}, {"供应商", shbGYSName}, {"验货员", shbYHYName}};
}

// Must name the same table as RowLabel, from which the offered items are created.
uint32_t TFrmCheckConfirm::GetDataTableID() { return tbl_JXC_SHDB; }

void TFrmCheckConfirm::FetchDataCollection(platform::TQELCollection& collection) {
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData);
    // This query kind lists by filter with an empty bill code; the load in FeedBackSelectedList
    // uses another kind and passes the codes.
    job.Data.QueryKind = 2;
    job.Data.GYSID = ShInt(*filter_, shbGYS);
    job.Data.BillCode = "";
    job.Data.ExtraText = kUnconfirmed;
    job.Data.AcceptKind = -1;
    job.Data.InspectorID = 0;
    job.Data.StartDate = DpeStartDate.Date();
    job.Data.EndDate = DpeEndDate.Date();
    job.Data.DeptID = ShInt(*filter_, shbDept);
    job.Data.StoreID = ShInt(*filter_, shbStore);
    request.Execute();
    std::string previous;
    for (int i = 0; i < job.Count(); ++i) {
        auto* row = dynamic_cast<TK8CacheItem*>(job.Items(i));
        // Keeps the first row of each run with the same bill code, which gives one line per bill
        // only if a bill's rows arrive together: A, A, B yields A, B, but A, B, A would yield all
        // three. Leading rows with an empty code are skipped too, because previous starts empty.
        if (!row || ShText(*row, shbBillCode) == previous) continue;
        previous = ShText(*row, shbBillCode);
        RowLabel().CreateEmptyCacheItem(collection).Assign(*row);
    }
}

void TFrmCheckConfirm::FeedBackSelectedList(trade_common_client::TQELList& list) {
    // Even with a non-empty list, items of another type are passed over below, so the code list is
    // built from acceptance rows alone.
    if (list.empty()) throw platform::EQELException("Invalid ListItem");
    std::string codes;
    for (platform::TQELCollectionItem* chosen : list) {
        auto* row = dynamic_cast<TK8CacheItem*>(chosen);
        if (!row) continue;
        if (!codes.empty()) codes += ",";
        // Bill codes go into the service's statement: quoted, never bare.
        codes += platform::QuotedStr(ShText(*row, shbBillCode));
    }
    auto request = platform::NewRequestFor(PurchaseServiceID);
    auto& job = request.Add<purchase_jobs::TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData);
    job.Data.QueryKind = 3;
    // Supplier and period are passed again with the codes, but not the department and store of the
    // filter.
    job.Data.GYSID = ShInt(*filter_, shbGYS);
    job.Data.BillCode = codes;
    job.Data.ExtraText = kUnconfirmed;
    job.Data.AcceptKind = -1;
    job.Data.StartDate = DpeStartDate.Date();
    job.Data.EndDate = DpeEndDate.Date();
    request.Execute();
    // The old rows are dropped only once the service has answered, so a failed load keeps the
    // previous work. The new rows get items of their own in rows_, because the job's items belong
    // to the request, which ends with this method.
    rows_.Clear();
    for (int i = 0; i < job.Count(); ++i)
        if (auto* row = dynamic_cast<TK8CacheItem*>(job.Items(i))) RowLabel().CreateEmptyCacheItem(rows_).Assign(*row);
    // The user did not leave a row here, so the freshly loaded first row must not be checked
    // before it has been seen.
    moving_ = true;
    ShowRows();
    GvConfirm.FocusCell(ccTotalQty, 1);
    moving_ = false;
    ShowTotal();
    ShowCurrent();
}

}  // namespace purchase_client
