/*
 * Enters goods receipts that have no purchase order. The panel edits one row, edit_, through the
 * Set methods, which recompute dependent amounts; the grid shows rows_, the entered lines plus a
 * blank row at the end. AddLine checks and completes edit_, then either writes it back to the
 * current line or fills the blank row and has PrepareEditRow append a new one. Column 1 of edit_
 * is the mode mark: -1 makes AddLine replace, other values make it add. total_ is the running
 * amount of the lines, and Save sends those holding goods under one bill number.
 */
#include "K8JXC_Frame_NoOrderAccept.h"

#include <algorithm>
#include <cmath>

#include "CalcUnitPriceUnit.h"
#include "K8JXC_Job_SHProcess.h"
#include "K8JXC_Util_CGUICommon.h"
#include "K8JXC_Util_NoOrderAccept.h"
#include "K8JXC_Util_SHBase.h"
#include "K8_Util_JXCUI.h"
#include "platform/billdesign/autoinput.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/screens/activecontrol.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::acceptance_tables;
using platform::TK8CacheItem;

K8_REGISTER_FRAMES(TFrmNoOrderAccept);

namespace {

// Id, code and name columns of the base data rows. SetRef relies on them alike for goods,
// suppliers, staff, departments and stores.
constexpr int16_t kNoOrderBaseID = 1, kNoOrderBaseCode = 6, kNoOrderBaseName = 8;
constexpr int16_t kNoOrderStaffDuty = 35, kNoOrderStoreDept = 32, kNoOrderStoreKind = 33;

const platform::TQELDBTableLabel& NoOrderRowLabel() { return platform::TableLabelByID(tbl_JXC_SHDB); }

double NoOrderRound(double v, int decimals) { return platform::SimpleRoundTo(v, -decimals); }

// The base data row that answered a lookup; nullptr when cancelled.
TK8CacheItem* NoOrderPick(platform::TBaseDataVisualAtom& atom) {
    platform::DoFilterObject(atom, 1);
    return atom.ResultCode == platform::brConfirmed ? atom.CacheItem() : nullptr;
}

}  // namespace

TFrmNoOrderAccept::TFrmNoOrderAccept() {
    actCalcUP.SetShortCut("F6");
    ActSave.SetShortCut("Ctrl+S");
    ActClose.SetShortCut("Ctrl+Q");
    ActAutoInput.SetShortCut("F4");
    ActAutoInput.SetVisible(false);
    EdtBillCode.ReadOnly = true;
    EdtXHGG.ReadOnly = true;
    EdtCheckUnit.ReadOnly = true;
    CreTotalNum.ReadOnly = true;
    CreTotalMoney.ReadOnly = true;
    TotalPriceCE.ReadOnly = true;
    BueCheckMan.Hint = "按Ctrl键点击显示所有职员";
    actCalcUP.OnExecute = [this](platform::TComponent&) { CalcUnitPrice(); };
    ActConfirm.OnExecute = [this](platform::TComponent&) { AddLine(true); };
    ActDelete.OnExecute = [this](platform::TComponent&) { DeleteLine(); };
    ActSave.OnExecute = [this](platform::TComponent&) { Save(); };
    ActBackForwardPrint.OnExecute = [this](platform::TComponent&) {
        platform::GetFrameMgr().ShowModalFrame(this, cls_FrmCheckPrint, nullptr, 2);
    };
    ActClose.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    // The grid entry form on the grid's columns of the lines.
    ActAutoInput.OnExecute = [this](platform::TComponent&) {
        platform::TK8CtrlColumnSets sets(nullptr, 0, NoOrderRowLabel());
        for (int i = 0; i < sets.Count(); ++i) {
            platform::TK8CtrlColumnSet& cs = sets.Items(i);
            const int16_t id = cs.ColumnID();
            const bool shown = id == shbWPCode || id == shbWPName || id == shbWPModel || id == shbUnitName || id == shbPrice ||
                               id == shbTotalQty || id == shbMoney || id == shbDeptName || id == shbStoreName || id == shbMemo;
            // The sets are bound to rows_ below, so the form edits the lines directly and bypasses
            // edit_ and its checks.
            if (!shown) cs.SetOptions(cs.Options() | platform::ccoHidden);
        }
        sets.Bind(&rows_, nullptr);
        platform::TAutoInput input;
        input.Connect(sets);
        input.Execute(this);
        // The form works on the lines themselves, so the total is built anew instead of being
        // adjusted.
        total_ = 0;
        for (int i = 0; i < rows_.Count(); ++i) total_ += ShFloat(Row(i), shbMoney);
        ShowGrid();
        ShowTotal();
    };
    for (platform::TRadioButton* rb : {&RBStore, &RBOneTime, &RBDeptStore})
        rb->OnClick = [this](platform::TComponent&) { TypeClicked(); };
    BueWp.OnButtonClick = [this](platform::TComponent&) { LookupGoods(); };
    BueGYS.OnButtonClick = [this](platform::TComponent&) { LookupSupplier(); };
    BueCheckMan.OnButtonClick = [this](platform::TComponent&) { LookupChecker(); };
    BueCheckMan.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        // Key code 17 is Ctrl itself; the shift state covers Ctrl held together with another key.
        // LookupChecker reads and clears the flag.
        CtrlDown = key == 17 || (shift & platform::ssCtrl) != 0;
    };
    BueBM.OnButtonClick = [this](platform::TComponent&) { LookupDept(); };
    BueStore.OnButtonClick = [this](platform::TComponent&) { LookupStore(); };
    CreRealNum.OnChange = [this](platform::TComponent&) { SetReceived(CreRealNum.Value()); };
    CrePresentNum.OnChange = [this](platform::TComponent&) { SetGift(CrePresentNum.Value()); };
    CreUnitPrice.OnChange = [this](platform::TComponent&) { SetUnitPrice(CreUnitPrice.Value()); };
    EdtMemo.OnChange = [this](platform::TComponent&) { SetMemo(EdtMemo.Text()); };
    // Enter in the memo adds the line.
    EdtMemo.OnKeyDown = [this](platform::TComponent&, uint16_t& key, platform::TShiftState) {
        if (key != 13) return;
        // Also raises editModified_, without which AddLine would return without adding anything.
        SetMemo(EdtMemo.Text());
        AddLine(false);
    };
    GvDetail.OnDblClick = [this](platform::TComponent&) { EditCurrentLine(); };
    GvDetail.OnSelectCell = [this](platform::TK8GridView&, int, int row, bool& canSelect) {
        // moving_ is set while code moves the focus itself, for example to the blank row, which
        // the test below would refuse.
        if (moving_ || row == GvDetail.Row()) return;
        const int index = row - 1;
        // Only lines that hold a goods can be reached.
        if (index < 0 || index >= rows_.Count() || ShInt(Row(index), shbWP) == 0) {
            canSelect = false;
            return;
        }
        const int from = GvDetail.Row() - 1;
        // A line added by AddLine carries -1 in column 1. Pending changes to it are written back
        // here before LoadLine overwrites edit_ with another line.
        const bool leavingNew = from >= 0 && from < LineCount() && ShInt(Row(from), 1) == -1;
        if ((leavingNew && editModified_) || LineCount() == 1) {
            if (!platform::K8MsgAsk("当前记录已修改，是否确定?")) {
                canSelect = false;
                return;
            }
            if (leavingNew && editModified_) {
                // A failed check keeps the cursor where it is, so the changes stay in edit_ and
                // can be corrected.
                if (!CheckEditRow() || !CompleteEditRow()) {
                    canSelect = false;
                    return;
                }
                // Swaps the old amount for the new one: a line edited from 100 to 120 adds 20.
                // This must come before Assign, which overwrites the old amount.
                total_ += ShFloat(*edit_, shbMoney) - ShFloat(Row(from), shbMoney);
                Row(from).Assign(*edit_);
                Row(from).FieldByColumnID(1).SetAsInteger(-1);
                ShowTotal();
            }
        }
        LoadLine(index);
    };
}

TFrmNoOrderAccept::~TFrmNoOrderAccept() = default;

void TFrmNoOrderAccept::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetAlign(platform::alClient);
    SetCaption("无订单收货");
}

void TFrmNoOrderAccept::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    auto& context = GetK8Context();
    auto& options = context.GetAppOptInfoProvider();
    const auto base = options.FindItem(272, "BASE");
    // A missing option counts as 0. The value picks the title and the panel order below and
    // decides in SetGoods whether the quoted supplier matters.
    base_ = base ? base->IntValue : 0;
    const auto cgtf = options.FindItem(288, "CGTF");
    cgtfLock_ = cgtf && cgtf->IntValue == 1;
    checkGoodsStore_ = trade_common_client::KCWPNeedFilter(context);
    if (base_ != 0) {
        LblTitle.SetCaption("验 收 单");
    } else {
        // The detail panel moves up to where the type group stood, and the group goes 5 below it:
        // with top 40 and panel height 200 it lands at 245. The old top is read first because
        // SetTop changes it.
        const int top = GbCGType.Top();
        pnlDetail.SetTop(top);
        GbCGType.SetTop(top + pnlDetail.Height() + 5);
    }
    // The configuration loaded here is what PriceLockFlag reads when SetGoods asks for it.
    config_.Data.LoadRequest = 1;
    platform::DoFilterObject(config_, 1);
    DpeSHDate.SetDate(context.GetCurrLoginDate());
    RBDeptStore.SetChecked(true);
    GvDetail.SetColCount(naColCount);
    GvDetail.SetRowCount(2);
    GvDetail.SetFixedRows(1);
    GvDetail.SetFixedCols(1);
    GvDetail.FrozenCol = 3;
    const char* titles[] = {"物品代码", "物品名称", "规格型号", "计量单位", "物品单价",
                            "验收总数", "总金额",   "部门名称", "仓库名称", "备注"};
    for (int c = 1; c < naColCount; ++c) {
        GvDetail.Columns(c).Caption = titles[c - 1];
        GvDetail.Columns(c).ReadOnly = true;
        GvDetail.SetCells(c, 0, titles[c - 1]);
    }
    // Stays off until AddLine has accepted a line; FrameCloseQuery also looks at this state.
    ActSave.SetEnabled(false);
    // edit_ must exist before the calls below: FetchBillCode writes the number into it, and
    // PrepareEditRow copies the kept columns from it.
    edit_ = NoOrderRowLabel().CreateEmptyCacheItem();
    FetchBillCode();
    PrepareEditRow();
    TypeClicked();
}

void TFrmNoOrderAccept::FinalFrame() {
    rows_.Clear();
    TK8ClientBaseFrame::FinalFrame();
}

void TFrmNoOrderAccept::FrameCloseQuery(bool& canClose) {
    TK8ClientBaseFrame::FrameCloseQuery(canClose);
    if (canClose && ActSave.Enabled() && LineCount() > 0) canClose = platform::K8MsgAsk("单据未保存,您确认要退出吗？");
}

int TFrmNoOrderAccept::LineCount() const {
    // rows_ includes the blank input row, so its Count() is not the number of lines; a line is a
    // row with a goods id. The const_cast is for the collection's accessors, and nothing is
    // changed.
    auto& rows = const_cast<platform::TQELCollection&>(rows_);
    int n = 0;
    for (int i = 0; i < rows.Count(); ++i)
        if (rows.ItemAs<TK8CacheItem>(i).FieldByColumnID(shbWP).AsInteger() != 0) ++n;
    return n;
}

bool TFrmNoOrderAccept::PriceLockFlag() const {
    return const_cast<platform::trade_common_jobs::TJXCConfigDataFilter&>(config_).Data.FlagAt(kCfgPriceLock);
}

// ---- the edit row

void TFrmNoOrderAccept::FetchBillCode() {
    TCGGetNewBillCodeFilterAtom atom;
    atom.BillKind = 6;
    atom.CodeColumnID = shbBillCode;
    platform::DoFilterObject(atom, 1);
    // The number goes to edit_ as well as to the box, because ShowPanel refills the box from
    // edit_.
    edit_->FieldByColumnID(shbBillCode).SetAsString(atom.NewCode);
    EdtBillCode.SetText(atom.NewCode);
}

void TFrmNoOrderAccept::PrepareEditRow() {
    // The next line starts from the last one: bill number, date, supplier, checker, department and
    // store are carried over, while goods, quantities, price and memo start empty.
    auto kept = NoOrderRowLabel().CreateEmptyCacheItem();
    kept->Assign(*edit_);
    edit_ = NoOrderRowLabel().CreateEmptyCacheItem();
    for (int16_t column : {shbBillCode, shbDate, shbGYS, shbGYSCode, shbGYSName, shbYHY, shbYHYCode, shbYHYName, shbDept,
                           shbDeptCode, shbDeptName, shbStore, shbStoreCode, shbStoreName})
        edit_->FieldByColumnID(column).SetAsVariant(kept->FieldByColumnID(column).AsVariant());
    // CompleteEditRow sets lastType_ to the type of the last completed row; a negative value
    // selects the direct type.
    edit_->FieldByColumnID(shbCGType).SetAsInteger(lastType_ < 0 ? cgtDirect : lastType_);
    edit_->FieldByColumnID(shbPipeState).SetAsInteger(0);
    edit_->FieldByColumnID(shbKind).SetAsInteger(2);
    edit_->FieldByColumnID(1).SetAsInteger(0);
    edit_->FieldByColumnID(shbYear).SetAsInteger(GetK8Context().GetCurrYear());
    // Appends the blank row that AddLine will fill. Call this only when no blank row is left: at
    // the start, after AddLine has used it, or after Save has cleared rows_.
    auto& blank = NoOrderRowLabel().CreateEmptyCacheItem(rows_);
    blank.Assign(*edit_);
    editModified_ = false;
    ShowGrid();
    // OnSelectCell would refuse a row without goods, so moving_ lets the focus through. The last
    // entry, index Count() - 1, sits in grid row Count() because of the header.
    moving_ = true;
    GvDetail.FocusCell(naWPCode, rows_.Count());
    moving_ = false;
    ShowPanel();
}

void TFrmNoOrderAccept::ShowPanel() {
    TK8CacheItem& e = *edit_;
    // Takes the change handler off while the value is written and then puts it back. Otherwise
    // writing a quantity could call SetReceived, which comes back to ShowPanel through Modified.
    auto quiet = [](platform::TAmountEdit& edit, double v) {
        auto change = std::move(edit.OnChange);
        edit.SetValue(v);
        edit.OnChange = std::move(change);
    };
    EdtBillCode.SetText(ShText(e, shbBillCode));
    BueWp.SetText(ShText(e, shbWPName));
    EdtXHGG.SetText(ShText(e, shbWPModel));
    EdtCheckUnit.SetText(ShText(e, shbUnitName));
    BueGYS.SetText(ShText(e, shbGYSName));
    BueCheckMan.SetText(ShText(e, shbYHYName));
    BueBM.SetText(ShText(e, shbDeptName));
    BueStore.SetText(ShText(e, shbStoreName));
    quiet(CreRealNum, ShFloat(e, shbCheckQty));
    quiet(CrePresentNum, ShFloat(e, shbGiftQty));
    quiet(CreTotalNum, ShFloat(e, shbTotalQty));
    quiet(CreUnitPrice, ShFloat(e, shbPrice));
    quiet(CreTotalMoney, ShFloat(e, shbMoney));
    // The memo's handler would set editModified_ although the user typed nothing.
    auto memo = std::move(EdtMemo.OnChange);
    EdtMemo.SetText(ShText(e, shbMemo));
    EdtMemo.OnChange = std::move(memo);
}

void TFrmNoOrderAccept::ShowGrid() {
    // One header row plus one per entry, but at least two, so the grid keeps a body row while
    // rows_ is empty, as in Save.
    GvDetail.SetRowCount(std::max(rows_.Count() + 1, 2));
    for (int i = 0; i < rows_.Count(); ++i) {
        TK8CacheItem& row = Row(i);
        const int r = i + 1;
        // The blank row carries department and store over from the last line and has zero amounts;
        // these are left out so that it looks empty.
        const bool line = ShInt(row, shbWP) != 0;
        auto number = [&](int16_t column, const char* picture) {
            return line ? platform::FormatFloat(picture, ShFloat(row, column)) : std::string();
        };
        GvDetail.SetCells(naWPCode, r, ShText(row, shbWPCode));
        GvDetail.SetCells(naWPName, r, ShText(row, shbWPName));
        GvDetail.SetCells(naModel, r, ShText(row, shbWPModel));
        GvDetail.SetCells(naUnit, r, ShText(row, shbUnitName));
        GvDetail.SetCells(naPrice, r, number(shbPrice, "0.####"));
        GvDetail.SetCells(naTotalQty, r, number(shbTotalQty, "0.##"));
        GvDetail.SetCells(naMoney, r, number(shbMoney, "0.00"));
        GvDetail.SetCells(naDeptName, r, line ? ShText(row, shbDeptName) : "");
        GvDetail.SetCells(naStoreName, r, line ? ShText(row, shbStoreName) : "");
        GvDetail.SetCells(naMemo, r, ShText(row, shbMemo));
    }
}

// The box gets the total rounded to two decimals by formatting it and parsing it back; total_
// itself stays unrounded.
void TFrmNoOrderAccept::ShowTotal() { TotalPriceCE.SetValue(std::stod(platform::FormatFloat("0.00", total_))); }

void TFrmNoOrderAccept::Modified() {
    editModified_ = true;
    ShowPanel();
}

void TFrmNoOrderAccept::SetRef(int16_t idColumn, uint32_t table, int32_t id) {
    // Relies on the receipt columns lying in threes: idColumn holds the id, the next one the code,
    // the one after it the name. An id of 0, or one not found in the base data, clears all three,
    // so no stale name stays behind.
    TK8CacheItem* row = id ? GetK8Context().LookUpBaseData(table, kNoOrderBaseID, platform::Variant(id)) : nullptr;
    edit_->FieldByColumnID(idColumn).SetAsInteger(row ? id : 0);
    edit_->FieldByColumnID(int16_t(idColumn + 1)).SetAsString(row ? ShText(*row, kNoOrderBaseCode) : "");
    edit_->FieldByColumnID(int16_t(idColumn + 2)).SetAsString(row ? ShText(*row, kNoOrderBaseName) : "");
}

// ---- panel edits

void TFrmNoOrderAccept::SetGoods(int32_t id) {
    auto& context = GetK8Context();
    TK8CacheItem* goods = context.LookUpBaseData(platform::tbl_Goods, kNoOrderBaseID, platform::Variant(id));
    // An unknown id returns before anything is written, so the previous goods stay in edit_.
    if (!goods) return;
    SetRef(shbWP, platform::tbl_Goods, id);
    edit_->FieldByColumnID(shbWPModel).SetAsString(ShText(*goods, platform::wpMode));
    const int32_t unit = ShInt(*goods, platform::wpUnit);
    TK8CacheItem* u = unit ? context.LookUpBaseData(platform::tbl_MeasureUnit, kNoOrderBaseID, platform::Variant(unit)) : nullptr;
    edit_->FieldByColumnID(shbDW).SetAsInteger(unit);
    edit_->FieldByColumnID(shbDWCode).SetAsString(u ? ShText(*u, kNoOrderBaseCode) : "");
    edit_->FieldByColumnID(shbDWName).SetAsString(u ? ShText(*u, kNoOrderBaseName) : "");
    edit_->FieldByColumnID(shbUnitName).SetAsString(u ? ShText(*u, kNoOrderBaseName) : "");
    // The latest known purchase price of the goods, with its supplier.
    auto request = platform::NewRequestFor(kCGServiceID);
    auto& job = request.Add<purchase_jobs::TSHInputJob>(purchase_jobs::jm_shi_LoadTimePrice);
    job.Data.StartDate = platform::Date();
    job.Data.WPID = id;
    request.Execute();
    const double price = job.Data.Price.ToDouble();
    // With the price lock on, a known price of 0.01 or more cannot be typed over; without one the
    // box opens for entry.
    if (PriceLockFlag()) CreUnitPrice.ReadOnly = price >= 0.01;
    edit_->FieldByColumnID(shbPrice).SetAsFloat(price);
    // Gifts are not charged: 4 received at 2.5 give 10, whatever the gift quantity is.
    edit_->FieldByColumnID(shbMoney).SetAsFloat(NoOrderRound(ShFloat(*edit_, shbCheckQty) * price, 2));
    if (base_ != 0) {
        const int32_t current = ShInt(*edit_, shbGYS);
        // A differing supplier only brings a warning, and the chosen one stays; one-off purchases
        // are exempt. A result with neither supplier nor price counts as no quote and gets the
        // other message.
        if (current != 0 && current != job.Data.GYSID && !RBOneTime.Checked()) {
            const std::string name = ShText(*goods, kNoOrderBaseName);
            if (job.Data.GYSID != 0 || price != 0)
                platform::K8MsgWarnEx("[" + name + "]询价的供应商[" + job.Data.GYSName + "]与当前供应商[" +
                                      ShText(*edit_, shbGYSName) + "]不同，请确认。");
            else
                platform::K8MsgWarnEx("[" + name + "]当前没有询价结果。");
        }
        // With no supplier chosen yet, the quote's supplier is taken over.
        if (current == 0) {
            edit_->FieldByColumnID(shbGYS).SetAsInteger(job.Data.GYSID);
            edit_->FieldByColumnID(shbGYSCode).SetAsString(job.Data.GYSCode);
            edit_->FieldByColumnID(shbGYSName).SetAsString(job.Data.GYSName);
        }
    }
    Modified();
}

void TFrmNoOrderAccept::SetSupplier(int32_t id) {
    SetRef(shbGYS, platform::tbl_Supplier, id);
    Modified();
}

void TFrmNoOrderAccept::SetChecker(int32_t id) {
    SetRef(shbYHY, platform::tbl_Staff, id);
    Modified();
}

void TFrmNoOrderAccept::SetDept(int32_t id) {
    // The department is stored first. CheckType below may clear the store columns but not these,
    // because both types it can select here hide the store box.
    SetRef(shbDept, platform::tbl_Dept, id);
    if (id != 0) {
        bool hasStore = false;
        int32_t kind = -1;
        DeptRealStore(GetK8Context(), id, &hasStore, &kind);
        // A store of kind 1 or 2 selects the direct type, and a department without a store the
        // one-off type; any other kind leaves the type alone. CompleteEditRow fills in the store
        // for the same two kinds.
        if (kind == 1 || kind == 2)
            CheckType(cgtDirect);
        else if (!hasStore)
            CheckType(cgtOneOff);
    }
    Modified();
}

void TFrmNoOrderAccept::SetStore(int32_t id) {
    SetRef(shbStore, platform::tbl_Store, id);
    Modified();
}

void TFrmNoOrderAccept::SetReceived(double qty) {
    TK8CacheItem& e = *edit_;
    e.FieldByColumnID(shbCheckQty).SetAsFloat(qty);
    // With 10 received, 2 as a gift and a price of 6, the total is 12 and the amount 60.
    e.FieldByColumnID(shbTotalQty).SetAsFloat(qty + ShFloat(e, shbGiftQty));
    e.FieldByColumnID(shbMoney).SetAsFloat(NoOrderRound(qty * ShFloat(e, shbPrice), 2));
    Modified();
}

void TFrmNoOrderAccept::SetGift(double qty) {
    TK8CacheItem& e = *edit_;
    // The gift is reset and redrawn before the message is raised, so the refused number does not
    // stay in the box.
    if (ShFloat(e, shbCheckQty) == 0) {
        e.FieldByColumnID(shbGiftQty).SetAsFloat(0);
        ShowPanel();
        platform::RaiseMsgToUI("请先录入实收数量再输入赠品数量!");
    }
    // busy_ keeps SetUnitPrice from recomputing the amount, since a gift spreads the same money
    // over more units. With amount 60 and total 12 the price becomes 5; without the flag, 10
    // received would bring the amount down to 50.
    busy_ = true;
    // Takes the previous gift out before adding the new one: a total of 12 whose gift goes from 2
    // to 5 gives 12 - 2 + 5 = 15. lastGift_ therefore has to match the gift inside the total;
    // LoadLine and CalcUnitPrice set it too.
    const double total = ShFloat(e, shbTotalQty) - lastGift_ + qty;
    e.FieldByColumnID(shbGiftQty).SetAsFloat(qty);
    e.FieldByColumnID(shbTotalQty).SetAsFloat(total);
    lastGift_ = qty;
    if (total != 0) SetUnitPrice(NoOrderRound(ShFloat(e, shbMoney) / total, 4));
    busy_ = false;
    Modified();
}

void TFrmNoOrderAccept::SetUnitPrice(double price) {
    TK8CacheItem& e = *edit_;
    e.FieldByColumnID(shbPrice).SetAsFloat(price);
    // With this option on, the box is open only while the price is practically zero, below
    // 0.000001.
    if (cgtfLock_) CreUnitPrice.ReadOnly = !(price < 0.000001);
    if (!busy_) e.FieldByColumnID(shbMoney).SetAsFloat(NoOrderRound(ShFloat(e, shbCheckQty) * price, 2));
    Modified();
}

void TFrmNoOrderAccept::SetMemo(const std::string& text) {
    edit_->FieldByColumnID(shbMemo).SetAsString(text);
    // Sets the flag without Modified, so the panel is not redrawn and the memo box is not
    // rewritten during typing.
    editModified_ = true;
}

void TFrmNoOrderAccept::CalcUnitPrice() {
    TK8CacheItem& e = *edit_;
    double total = ShFloat(e, shbMoney), qty = ShFloat(e, shbCheckQty), price = ShFloat(e, shbPrice),
           gift = ShFloat(e, shbGiftQty);
    // The calculation works on local copies, so a false result leaves edit_ untouched.
    if (!DoCalcUnitPrice(total, qty, price, gift)) return;
    e.FieldByColumnID(shbMoney).SetAsFloat(total);
    e.FieldByColumnID(shbCheckQty).SetAsFloat(qty);
    e.FieldByColumnID(shbPrice).SetAsFloat(price);
    e.FieldByColumnID(shbGiftQty).SetAsFloat(gift);
    // The total is derived again from both quantities, and lastGift_ follows the gift so that the
    // next SetGift subtracts the right number.
    e.FieldByColumnID(shbTotalQty).SetAsFloat(qty + gift);
    lastGift_ = gift;
    Modified();
}

// ---- purchase type

int32_t TFrmNoOrderAccept::CheckedType() const {
    // Direct is the fallback when neither of the other two buttons is checked.
    return RBStore.Checked() ? cgtStore : RBOneTime.Checked() ? cgtOneOff : cgtDirect;
}

void TFrmNoOrderAccept::CheckType(int32_t type) {
    (type == cgtStore ? RBStore : type == cgtOneOff ? RBOneTime : RBDeptStore).SetChecked(true);
    // Called explicitly so that the boxes and edit_ follow the new type without depending on a
    // click event from SetChecked.
    TypeClicked();
}

void TFrmNoOrderAccept::TypeClicked() {
    const bool store = RBStore.Checked();
    BueStore.SetVisible(store);
    LblStore.SetVisible(store);
    BueBM.SetVisible(!store);
    LblBM.SetVisible(!store);
    // CustomizeFrame checks a button before it creates edit_; only the visibility can be switched
    // then.
    if (!edit_) return;
    // The hidden edit's values are cleared.
    const int16_t hidden = store ? shbDept : shbStore;
    // Id, code and name are emptied together, so nothing of the earlier choice stays behind the
    // hidden box.
    edit_->FieldByColumnID(hidden).SetAsInteger(0);
    edit_->FieldByColumnID(int16_t(hidden + 1)).SetAsString("");
    edit_->FieldByColumnID(int16_t(hidden + 2)).SetAsString("");
    ShowPanel();
}

void TFrmNoOrderAccept::RefreshTypeGroup() {
    // The type can be changed only while the bill is empty: no rows, or just the blank row with
    // mark 0 and no goods. AddLine, DeleteLine and Save call this after changing the lines.
    const bool open = rows_.IsEmpty() || (rows_.Count() == 1 && ShInt(Row(0), 1) == 0 && ShInt(Row(0), shbWP) == 0);
    GbCGType.SetEnabled(open);
    for (platform::TRadioButton* rb : {&RBStore, &RBOneTime, &RBDeptStore}) rb->SetEnabled(open);
}

// ---- lookups

void TFrmNoOrderAccept::LookupGoods() {
    platform::TBaseDataVisualAtom atom(platform::tbl_Goods);
    if (TK8CacheItem* goods = NoOrderPick(atom)) SetGoods(ShInt(*goods, kNoOrderBaseID));
}

void TFrmNoOrderAccept::LookupSupplier() {
    // PrepareEditRow carries the supplier from line to line, so it is not picked anew once a line
    // exists. Saving empties the lines and opens the choice again.
    if (LineCount() > 0) {
        platform::K8MsgWarnEx("请保存数据后再选择供应商。");
        return;
    }
    platform::TBaseDataVisualAtom atom(platform::tbl_Supplier);
    if (TK8CacheItem* s = NoOrderPick(atom)) SetSupplier(ShInt(*s, kNoOrderBaseID));
}

void TFrmNoOrderAccept::LookupChecker() {
    const bool all = CtrlDown;
    CtrlDown = false;
    platform::TBaseDataVisualAtom atom(platform::tbl_Staff);
    if (!all) {
        // Makes the two duty filters an either-or, so staff with duty 406 or 505 are offered.
        atom.FiltersAreAlternatives = true;
        atom.AddNewFilter({kNoOrderStaffDuty, 0, platform::Variant(406)});
        atom.AddNewFilter({kNoOrderStaffDuty, 0, platform::Variant(505)});
    }
    if (TK8CacheItem* s = NoOrderPick(atom)) SetChecker(ShInt(*s, kNoOrderBaseID));
}

void TFrmNoOrderAccept::LookupDept() {
    platform::TBaseDataVisualAtom atom(platform::tbl_Dept);
    if (!RBStore.Checked()) {
        // A direct purchase offers only departments that have a store, a one-off purchase only
        // those without one. The store type gets no filter.
        const bool withStore = RBDeptStore.Checked();
        atom.SetUserDynamicFilter(
            [withStore](platform::TBaseDataAtom&, TK8CacheItem& row) {
                const bool has = platform::FindCurrentUIContext()->LookUpBaseData(platform::tbl_Store, kNoOrderStoreDept,
                                                                         platform::Variant(ShInt(row, kNoOrderBaseID))) != nullptr;
                return has == withStore;
            },
            this);
    }
    if (TK8CacheItem* d = NoOrderPick(atom)) SetDept(ShInt(*d, kNoOrderBaseID));
}

void TFrmNoOrderAccept::LookupStore() {
    platform::TBaseDataVisualAtom atom(platform::tbl_Store);
    if (RBStore.Checked()) atom.AddNewFilter({kNoOrderStoreKind, 0, platform::Variant(0)});
    if (TK8CacheItem* s = NoOrderPick(atom)) SetStore(ShInt(*s, kNoOrderBaseID));
}

// ---- lines

bool TFrmNoOrderAccept::CheckEditRow() {
    TK8CacheItem& e = *edit_;
    // Set before the checks, so a refused row still counts as changed and the next AddLine tries
    // it again.
    editModified_ = true;
    // Shows the hint, focuses the control to be filled and yields false, so each check can return
    // it directly. If the parent is not a form, the focus stays put.
    auto refuse = [this](const std::string& hint, platform::TControl& focus) {
        platform::K8MsgHint(hint);
        if (auto* form = dynamic_cast<platform::TForm*>(Parent())) platform::SetActiveControl(*form, &focus);
        return false;
    };
    if (platform::Trim(ShText(e, shbBillCode)).empty()) return refuse("请输入单据编号!", EdtBillCode);
    if (ShInt(e, shbYHY) == 0) return refuse("请选择验货员!", BueCheckMan);
    if (ShInt(e, shbGYS) == 0) return refuse("请选择供应商!", BueGYS);
    const double money = ShFloat(e, shbMoney);
    // Brings the amount to two decimals before it enters total_; the one returned by the price
    // calculator is stored in edit_ without rounding.
    if (NoOrderRound(money, 2) != money) e.FieldByColumnID(shbMoney).SetAsFloat(NoOrderRound(money, 2));
    if (ShInt(e, shbWP) == 0) return refuse("请选择物品!", BueWp);
    if (ShFloat(e, shbCheckQty) == 0) return refuse("验收数量不能为零!", CreRealNum);
    if (ShFloat(e, shbPrice) == 0) return refuse("物品单价不能为零!", CreUnitPrice);
    if (RBStore.Checked()) {
        if (ShInt(e, shbStore) == 0) return refuse("请选择仓库!", BueStore);
        if (checkGoodsStore_) {
            TK8CacheItem* goods =
                GetK8Context().LookUpBaseData(platform::tbl_Goods, kNoOrderBaseID, platform::Variant(ShInt(e, shbWP)));
            // With the goods-store option on, goods belong to the store named in their own base
            // data, and any other store raises the message.
            if (goods && ShInt(*goods, platform::wpStore) != ShInt(e, shbStore))
                platform::RaiseMsgToUI(ShText(e, shbWPName) + "[" + ShText(e, shbWPCode) + "]" + "不属于" +
                                       ShText(e, shbStoreName) + "!");
        }
    } else if (ShInt(e, shbDept) == 0) {
        return refuse("请选择部门!", BueBM);
    }
    return true;
}

bool TFrmNoOrderAccept::CompleteEditRow() {
    TK8CacheItem& e = *edit_;
    auto& context = GetK8Context();
    e.FieldByColumnID(shbDate).SetAsFloat(DpeSHDate.Date());
    const int32_t type = CheckedType();
    e.FieldByColumnID(shbCGType).SetAsInteger(type);
    // CheckEditRow runs first and has made sure that a department is set for these types.
    if (type != cgtStore) {
        bool hasStore = false;
        int32_t kind = -1;
        const int32_t dept = ShInt(e, shbDept);
        TK8CacheItem* store = context.LookUpBaseData(platform::tbl_Store, kNoOrderStoreDept, platform::Variant(dept));
        hasStore = store != nullptr;
        kind = store ? ShInt(*store, kNoOrderStoreKind) : -1;
        // A one-off purchase for a department that has a store needs the user's confirmation; a no
        // returns false, and the callers then leave the lines as they are.
        if (hasStore && RBOneTime.Checked()) {
            if (!platform::K8MsgAsk(ShText(e, shbDeptName) + "存在实地库，您设置的采购类型为" + "一次性采购" +
                                    "，请确认是否正确？"))
                return false;
        } else if (hasStore && RBDeptStore.Checked() && (kind == 1 || kind == 2)) {
            // The line then names the department and its store, although the store box is hidden
            // for this type.
            e.FieldByColumnID(shbStore).SetAsInteger(ShInt(*store, kNoOrderBaseID));
            e.FieldByColumnID(shbStoreCode).SetAsString(ShText(*store, kNoOrderBaseCode));
            e.FieldByColumnID(shbStoreName).SetAsString(ShText(*store, kNoOrderBaseName));
        } else if (!hasStore && RBDeptStore.Checked()) {
            platform::RaiseMsgToUI(
                platform::Format("您必须在仓库中为%s设置实地库后才能进行直入直出的业务!", {ShText(e, shbDeptName)}));
        }
    }
    e.FieldByColumnID(shbMaker).SetAsString(context.GetCurrUser());
    e.FieldByColumnID(shbOrderDW).SetAsInteger(ShInt(e, shbDW));
    // Remembered only once the row is complete, for PrepareEditRow to give to the next one.
    lastType_ = type;
    return true;
}

void TFrmNoOrderAccept::AddLine(bool fromButton) {
    (void)fromButton;
    // Without a change nothing is added. Clearing the mark means that a later edit is appended as
    // a new line instead of replacing the current one.
    if (!editModified_) {
        edit_->FieldByColumnID(1).SetAsInteger(0);
        return;
    }
    if (!CheckEditRow() || !CompleteEditRow()) return;
    const int mode = ShInt(*edit_, 1);
    if (mode == -1) {
        const int index = GvDetail.Row() - 1;
        if (index >= 0 && index < rows_.Count()) {
            // Replaces the line's share of the total: with a total of 300, a line going from 100
            // to 120 gives 320. The old amount must be read before Assign.
            total_ = total_ - ShFloat(Row(index), shbMoney) + ShFloat(*edit_, shbMoney);
            Row(index).Assign(*edit_);
            Row(index).FieldByColumnID(1).SetAsInteger(0);
        }
        edit_->FieldByColumnID(1).SetAsInteger(0);
        editModified_ = false;
        ShowGrid();
    } else {
        TK8CacheItem& blank = Row(rows_.Count() - 1);
        // Fills the blank row in place. The -1 marks an added line, which OnSelectCell tests when
        // the cursor leaves it; PrepareEditRow then appends a new blank row.
        blank.Assign(*edit_);
        blank.FieldByColumnID(1).SetAsInteger(-1);
        total_ += ShFloat(blank, shbMoney);
        PrepareEditRow();
    }
    ShowTotal();
    ActSave.SetEnabled(true);
    lastGift_ = 0;
    RefreshTypeGroup();
}

void TFrmNoOrderAccept::EditCurrentLine() {
    const int index = GvDetail.Row() - 1;
    if (index < 0 || index >= rows_.Count() || ShInt(Row(index), shbWP) == 0) return;
    LoadLine(index);
    // Makes the next AddLine replace this line. It has to follow LoadLine, which loads the row
    // over edit_; a line already replaced once has mark 0, and AddLine would append it a second
    // time.
    edit_->FieldByColumnID(1).SetAsInteger(-1);
}

void TFrmNoOrderAccept::LoadLine(int index) {
    edit_->Assign(Row(index));
    lastGift_ = ShFloat(*edit_, shbGiftQty);
    editModified_ = false;
    auto type = ShInt(*edit_, shbCGType);
    (type == cgtStore ? RBStore : type == cgtOneOff ? RBOneTime : RBDeptStore).SetChecked(true);
    // Switches the boxes directly rather than through TypeClicked, which would clear the store
    // that CompleteEditRow filled in for a direct line.
    const bool store = type == cgtStore;
    BueStore.SetVisible(store);
    BueBM.SetVisible(!store);
    ShowPanel();
}

void TFrmNoOrderAccept::DeleteLine() {
    const int index = GvDetail.Row() - 1;
    if (LineCount() == 0 || index < 0 || index >= rows_.Count() || ShInt(Row(index), shbWP) == 0) return;
    // The amount has to be taken off while the row still exists.
    total_ -= ShFloat(Row(index), shbMoney);
    rows_.Delete(index);
    ShowGrid();
    // Row 1 may now be the blank row, which OnSelectCell would refuse without moving_.
    moving_ = true;
    GvDetail.FocusCell(naWPCode, 1);
    moving_ = false;
    // With no edit pending, this only resets the mark in edit_ to 0.
    AddLine(false);
    const int current = GvDetail.Row() - 1;
    if (current < 0 || current >= rows_.Count() || ShInt(Row(current), shbWP) == 0) {
        // On a blank row, goods, quantities, price and memo are cleared, while supplier, checker,
        // department and store stay for the next entry.
        edit_->FieldByColumnID(shbWP).SetAsInteger(0);
        for (int16_t column : {shbWPCode, shbWPName, shbWPModel}) edit_->FieldByColumnID(column).SetAsString("");
        for (int16_t column : {shbPrice, shbCheckQty, shbGiftQty, shbTotalQty, shbMoney})
            edit_->FieldByColumnID(column).SetAsFloat(0);
        edit_->FieldByColumnID(shbMemo).SetAsString("");
        ShowPanel();
    }
    ShowTotal();
    RefreshTypeGroup();
}

void TFrmNoOrderAccept::Save() {
    // The number is fetched again at save time and stamped on every row, replacing the one the
    // rows got during entry.
    FetchBillCode();
    const std::string code = EdtBillCode.Text();
    for (int i = 0; i < rows_.Count(); ++i) Row(i).FieldByColumnID(shbBillCode).SetAsString(code);
    const double date = DpeSHDate.Date();
    const int year = platform::YearOf(date);
    auto request = platform::NewRequestFor(kCGServiceID);
    auto& job = request.Add<purchase_jobs::TSHInputJob>(purchase_jobs::jm_shi_NoOrderAccept);
    for (int i = 0; i < rows_.Count(); ++i) {
        TK8CacheItem& row = Row(i);
        if (ShInt(row, shbWP) == 0) continue;  // the blank last row
        auto& copy = NoOrderRowLabel().CreateEmptyCacheItem(job);
        copy.Assign(row);
        // Lines changed through the grid entry form have not passed CheckEditRow, so the amount is
        // rounded here as well.
        copy.FieldByColumnID(shbMoney).SetAsFloat(NoOrderRound(ShFloat(row, shbMoney), 2));
        copy.FieldByColumnID(shbDate).SetAsFloat(date);
        // The year follows the receipt date on the panel and replaces the context's current year,
        // which PrepareEditRow stored.
        copy.FieldByColumnID(shbYear).SetAsInteger(year);
    }
    request.Execute();
    // Reached only when Execute returns, so an exception keeps the lines. rows_ must be empty
    // before PrepareEditRow appends the blank row for the next bill.
    rows_.Clear();
    ShowGrid();
    PrepareEditRow();
    FetchBillCode();
    RefreshTypeGroup();
    total_ = 0;
    TotalPriceCE.SetValue(0);
}

}  // namespace purchase_client
