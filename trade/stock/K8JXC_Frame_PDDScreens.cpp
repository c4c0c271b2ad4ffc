/*
 * Two dialogs here carry stocktaking data between a caller's object and the stock service. The
 * goods initialisation sends the caller's Init record and stores the returned goods in its WPs
 * list; the price dialog lists the surplus lines of a bill head, sends their prices and writes the
 * returned ones into the lines. Both take the caller's object in CreateNotify, keep a plain
 * pointer to it and change it only on OK.
 */
#include "K8JXC_Frame_PDDScreens.h"

#include "platform/core/format.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/recordset.h"

namespace stock_client {

using namespace platform::stock_jobs;
using platform::TK8CacheItem;
using platform::Variant;

K8_REGISTER_FRAMES(TPDDProcessFilterCondiFrame, TK8PDInitCondiFrame, TK8PYPriceFrame, TK8PDCYFrame);

// ---- goods initialisation --------------------------------------------------------------------

TK8PDInitCondiFrame::TK8PDInitCondiFrame() {
    SetWidth(339);
    SetHeight(127);
    btnAuto.SetChecked(true);
    btnAuto.OnClick = [this](platform::TComponent&) { btnAutoClick(); };
    btnMun.OnClick = [this](platform::TComponent&) { btnAutoClick(); };
    ckbAppend.OnClick = [this](platform::TComponent&) { ckbAppendClick(); };
    btnOK.OnClick = [this](platform::TComponent&) { btnOKClick(); };
    btnCancel.ModalResult = 2;
}

void TK8PDInitCondiFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("添加物品盘点项");
}

void TK8PDInitCondiFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // Another kind of object leaves caller_ as it was. While it is null, OK closes the dialog
    // without asking the service.
    if (auto* helper = dynamic_cast<TK8JXCPDDBillHelper*>(object)) caller_ = helper->PendingInit();
}

void TK8PDInitCondiFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    const auto* lines = GetK8Context().TableLabelOfID(tbl_JXC_PDDB, true);
    // This goods line is only a buffer for the category lookup: the edit writes into it and
    // btnOKClick reads the code from it.
    row_ = lines->CreateEmptyCacheItem();
    sets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 1, *lines);
    sets_->Bind(nullptr, row_.get());
    // The goods code column picks a goods category (or any goods row).
    sets_->BindColumnSet(lbeWPDL, int16_t(pddbWP + 1), 0,
                         platform::cloRefLookup | platform::cloCategories);
    // Brings the enabled states in line with the radio button that is checked at the start.
    btnAutoClick();
}

void TK8PDInitCondiFrame::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    // The column sets refer to row_, so they are unbound and destroyed before the row is freed.
    // They are null if CustomizeFrame has not run.
    if (sets_) sets_->Bind(nullptr, nullptr);
    sets_.reset();
    row_.reset();
}

void TK8PDInitCondiFrame::btnAutoClick() {
    const bool automatic = btnAuto.Checked();
    lbeWPDL.SetEnabled(automatic);
    lbWPDL.SetEnabled(automatic);
    ckbAppend.SetEnabled(automatic);
}

void TK8PDInitCondiFrame::ckbAppendClick() {
    // The warning appears once per dialog, the first time the box is ticked; unticking shows
    // nothing.
    if (!ckbAppend.Checked() || warned_) return;
    warned_ = true;
    platform::K8MsgWarnEx("请注意不要添加重复物品及大类。");
}

// With manual entry chosen, or without a caller, the caller's record stays untouched and the
// dialog still closes with result 1.
void TK8PDInitCondiFrame::btnOKClick() {
    if (btnAuto.Checked() && caller_) {
        auto& init = caller_->Init;
        init.WPDLCode = row_ ? KCTextOf(*row_, int16_t(pddbWP + 1)) : std::string();
        auto sets = platform::SimpleCall(init, 0, StockServiceID, {}, {0, 1, 3});
        // The caller's list is replaced only when a record set came back; an empty set therefore
        // clears it, while no set leaves it alone.
        if (!sets.empty() && sets.front()) {
            const auto& rs = *sets.front();
            // Field positions are looked up once, before the loop, and reused for each record.
            const int wp = rs.FindField("WPRwID"), unit = rs.FindField("WPJUID"), code = rs.FindField("WPCode"),
                      name = rs.FindField("WPName"), mode = rs.FindField("WPMode"),
                      unitCode = rs.FindField("WPJUCode"), unitName = rs.FindField("WPJUName");
            auto& list = caller_->WPs;
            list.clear();
            list.reserve(size_t(rs.RecordCount()));
            for (sets.front()->First(); !sets.front()->Eof(); sets.front()->Next()) {
                TK8JXCWPSmplRec rec;
                rec.WPID = int32_t(KCFieldFloat(rs, wp));
                rec.DWID = int32_t(KCFieldFloat(rs, unit));
                rec.WPCode = KCFieldText(rs, code);
                rec.WPName = KCFieldText(rs, name);
                rec.WPModel = KCFieldText(rs, mode);
                rec.DWCode = KCFieldText(rs, unitCode);
                rec.DWName = KCFieldText(rs, unitName);
                rec.DWName2 = rec.DWName;
                list.push_back(std::move(rec));
            }
        }
        init.Append = ckbAppend.Checked() ? 1 : 0;
    }
    SetModalResult(1);
}

// ---- surplus prices --------------------------------------------------------------------------

namespace {
// Counting starts at 1 because column 0 is the narrow fixed one. The order must match kColumns in
// BuildGrid.
enum : int { pcolWP = 1, pcolPrice, pcolQty, pcolUnit };
}

TK8PYPriceFrame::TK8PYPriceFrame() {
    SetWidth(500);
    SetHeight(360);
    btnAVGAll.SetChecked(true);
    btnOK.SetAction(&actnOK);
    btnCancel.ModalResult = 2;
    actnOK.OnUpdate = [this](platform::TComponent&) { actnOK.SetEnabled(head_ != nullptr); };
    actnOK.OnExecute = [this](platform::TComponent&) { actnOKExecute(); };
}

void TK8PYPriceFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("确定盘盈物品的入库单价");
    BuildGrid();
}

void TK8PYPriceFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    auto* head = dynamic_cast<TK8CacheItem*>(object);
    // Only a stocktaking head is accepted; anything else leaves head_ unchanged.
    if (head && head->GetTableID() == tbl_JXC_PDDH) head_ = head;
    BuildGrid();
    grdPrices.FocusCell(pcolPrice, 1);
    actnOK.SetEnabled(head_ != nullptr);
}

// Rebuilds lines_ and the grid together, since grid row r shows lines_[r - 1]. It also works
// without a head, giving an empty grid.
void TK8PYPriceFrame::BuildGrid() {
    static const struct {
        const char* Caption;
        int Width;
        platform::TAlignment Align;
        bool ReadOnly;
    } kColumns[] = {{"", 12, platform::taLeftJustify, true},
                    {"物品", 150, platform::taLeftJustify, true},
                    {"单价", 70, platform::taRightJustify, false},
                    {"盘盈数量", 70, platform::taRightJustify, true},
                    {"计量单位", 54, platform::taCenter, true}};
    lines_.clear();
    if (head_)
        for (int i = 0; i < head_->Count(); ++i) {
            auto& line = head_->ItemAs<TK8CacheItem>(i);
            // A count of 12 against a book quantity of 10 is listed, with a surplus of 2.000; a
            // count of 10 or 9 is not.
            if (KCFloatOf(line, pddbQty) > KCFloatOf(line, pddbZMQty)) lines_.push_back(&line);
        }
    grdPrices.ClearCells();
    grdPrices.SetColCount(5);
    // One row is for the headings and at least one for data: three lines give 4 rows, no lines
    // give 2. The blank row has no line behind it.
    grdPrices.SetRowCount(int(std::max<size_t>(lines_.size(), 1)) + 1);
    grdPrices.SetFixedRows(1);
    grdPrices.SetFixedCols(1);
    grdPrices.Options |= platform::goEditing;
    for (int c = 0; c < 5; ++c) {
        auto& col = grdPrices.Columns(c);
        col.Caption = kColumns[c].Caption;
        col.Width = kColumns[c].Width;
        col.Alignment = kColumns[c].Align;
        col.ReadOnly = kColumns[c].ReadOnly;
        grdPrices.SetCells(c, 0, kColumns[c].Caption);
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto& line = *lines_[i];
        const int row = int(i) + 1;
        grdPrices.SetCells(pcolWP, row, KCTextOf(line, int16_t(pddbWP + 2)) + KCTextOf(line, int16_t(pddbWP + 1)));
        grdPrices.SetCells(pcolPrice, row, platform::FormatFloat("0.00", KCFloatOf(line, pddbPYPrice)));
        grdPrices.SetCells(pcolQty, row,
                           platform::FormatFloat("0.000", KCFloatOf(line, pddbQty) - KCFloatOf(line, pddbZMQty)));
        grdPrices.SetCells(pcolUnit, row, KCTextOf(line, int16_t(pddbUnit + 2)));
    }
}

// Row 1 answers lines_[0]. The heading row, the blank row of an empty grid and rows out of range
// answer null.
TK8CacheItem* TK8PYPriceFrame::RowLine(int row) const {
    return row >= 1 && row <= int(lines_.size()) ? lines_[size_t(row - 1)] : nullptr;
}

// Rule 2 is the fallback, and it matches the button the constructor checks.
uint8_t TK8PYPriceFrame::PriceRule() const {
    if (btnM.Checked()) return 0;
    if (btnAVGPart.Checked()) return 1;
    return 2;
}

void TK8PYPriceFrame::actnOKExecute() {
    if (!head_) return;
    TK8SCRcrd_GetUPPYPrice rec;
    // Each data row adds an item, even the blank one, which goes out with ID 0. This keeps item i
    // in step with grid row i + 1.
    for (int row = 1; row < grdPrices.RowCount(); ++row) {
        auto* line = RowLine(row);
        rec.Items.push_back({line ? KCIntOf(*line, platform::bcRwID) : 0, KCCellNumber(grdPrices.Cells(pcolPrice, row))});
    }
    rec.BillID = KCIntOf(*head_, platform::bcRwID);
    rec.StoreID = KCIntOf(*head_, pddhStore);
    rec.PriceRule = PriceRule();
    platform::SimpleCall(rec, 0, StockServiceID, {}, {0, 1});
    // Prices are read back from the same record by position, so the items must still be in the
    // order they were sent. An item without a line is skipped.
    for (size_t i = 0; i < rec.Items.size(); ++i)
        if (auto* line = RowLine(int(i) + 1)) KCSetField(*line, pddbPYPrice, Variant(rec.Items[i].Price));
    SetModalResult(1);
}

}  // namespace stock_client
