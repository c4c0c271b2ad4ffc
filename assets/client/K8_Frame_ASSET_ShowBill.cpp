/*
 * Runs one page that shows the bills of the current card in a grid and a chosen bill in a view
 * below. Messages bring in the tab, the type and the card; these are kept in fields, from which
 * the query is built, the grid filled and the bill view told what to find. Much of what the page
 * needs to know, such as column names or whether a change is allowed, it asks by sending a message
 * and reading the answer out of the same object. Its own messages carry it as sender, so that its
 * handlers can ignore them. The column list and the date condition outlive a change of card and
 * shape each later fetch.
 */
#include "K8_Frame_ASSET_ShowBill.h"

#include "K8_Job_ASSERT.h"
#include "K8_Util_ASSERT_Tabs.h"
#include "K8_Util_ASSERT_UserBillMsg.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8_Frame_AssetShowBill);

using assets_jobs::TK8AssetTabsFilter;
using assets_jobs::TK8AssetTabsShowTypeFileter;

TK8_Frame_AssetShowBill::TK8_Frame_AssetShowBill() {
    QueryAction.OnExecute = [this](platform::TComponent&) {
        // The dialog's return value is not used: the dates arrive later as an ntCondi message in
        // FilterDeal.
        if (QueryCardCanChange()) platform::GetFrameMgr().ShowModalFrame(this, 0x12630047);
    };
    SelFieldAction.OnExecute = [this](platform::TComponent&) {
        TK8AssetTabsShowTypeFileter msg;
        msg.Data.Sender = this;
        // The dialog takes the table whose columns it offers from this tab.
        msg.ShowObject = tab_;
        platform::GetFrameMgr().ShowModalFrame(this, 0x12630046, &msg);
    };
    K8GridView.OnSelectCell = [this](platform::TK8GridView&, int col, int row, bool& can) {
        // Set while FillGrid rebuilds the cells and while QueryCardCanChange waits for its answer;
        // a selection in that time must not load a bill.
        if (filling_) return;
        // The last row is the blank one FillGrid adds. An empty result has two rows, so row 1 is
        // refused as well.
        if (row >= K8GridView.RowCount() - 1) {
            can = false;
            return;
        }
        if (!QueryCardCanChange()) {
            can = false;
            return;
        }
        // Headings and the left column may be selected, but do not change the bill.
        if (col < 1 || row < 1 || !rs_ || rs_->RecordCount() == 0) return;
        // Row 0 holds the headings, so grid row 3 is record 2. Field 0 of the record is read as
        // the bill ID.
        rs_->MoveTo(row - 1);
        ShowBill(rs_->Fields(0).AsInteger());
        NotifyBillChanged();
    };
    K8GridView.OnSetEditText = [](platform::TK8GridView&, int, int, const std::string&) {
        platform::RaiseMsgToUI("表格只读。");
    };
}

// Unregisters here, while the fields the handlers work on still exist; they are destroyed once
// this body ends.
TK8_Frame_AssetShowBill::~TK8_Frame_AssetShowBill() { UnregisterObjFilter(); }

void TK8_Frame_AssetShowBill::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8_Frame_AssetShowBill::FilterDeal);
    d.Define(this, &TK8_Frame_AssetShowBill::EditCardFilter);
}

// Only the frame on the visible page answers: on a page control, the active page.
bool TK8_Frame_AssetShowBill::PanelVisible() const {
    const platform::TControl* parent = Parent();
    if (const auto* sheet = dynamic_cast<const platform::TTabSheet*>(parent))
        return sheet->Visible() && sheet->PageControl() && sheet->PageControl()->ActivePage() == sheet;
    // Outside a page control the parent's visibility decides, and a frame without a parent counts
    // as visible.
    return !parent || parent->Visible();
}

void TK8_Frame_AssetShowBill::FilterDeal(platform::TQELFilterEvent& e, TK8AssetTabsShowTypeFileter& msg) {
    // IsAssetCard and GetColName send this same message type, so without the sender test the page
    // could end up handling its own questions.
    if (msg.Data.Sender == this || !PanelVisible()) return;
    if (e.Mode == 6) {
        DealOnCreate(msg);
        e.Handled = true;
    } else if (e.Mode == 4) {
        FilterPage(msg);
        e.Handled = true;
    } else if (e.Mode == 0) {
        if (msg.Data.NotifyType == assets_jobs::ntCondi) FilterCondi(msg);
        else if (msg.Data.NotifyType == assets_jobs::ntField) FilterField(msg);
        e.Handled = true;
    }
}

void TK8_Frame_AssetShowBill::EditCardFilter(platform::TQELFilterEvent& e, TK8AssetTabsFilter& msg) {
    // TK8AssetTabsShowTypeFileter derives from the type handled here; such messages are left to
    // FilterDeal.
    if (msg.Data.Sender == this || e.Mode != 3 || dynamic_cast<TK8AssetTabsShowTypeFileter*>(&msg)) return;
    if (!PanelVisible()) return;
    FilterState(msg);
    // Only a definite yes or no ends the handling. Notices such as ntSaveCarded stay unhandled so
    // that others can react too.
    if (msg.Data.NotifyType == assets_jobs::ntYes || msg.Data.NotifyType == assets_jobs::ntNo) e.Handled = true;
}

// Takes over type and card only. The tab, the columns and the date condition stay as they are, so
// a condition set for one card also applies to the next. Note that typeHasChildren_ is filled from
// TypeChanged.
void TK8_Frame_AssetShowBill::TakeState(const TK8AssetTabsFilter& msg) {
    typeID_ = msg.Data.TypeID;
    typeCode_ = msg.Data.TypeCode;
    typeName_ = msg.Data.TypeName;
    typeHasChildren_ = msg.Data.TypeChanged;
    cardID_ = msg.Data.CardID;
    cardCode_ = msg.Data.CardCode;
    cardName_ = msg.Data.CardName;
}

void TK8_Frame_AssetShowBill::DealOnCreate(TK8AssetTabsShowTypeFileter& msg) {
    tab_ = dynamic_cast<TK8Tab*>(msg.ShowObject);
    TakeState(msg);
    const bool detail = tab_ && tab_->Data.IsDetail;
    DetailK8Panel.SetVisible(detail);
    Splitter.SetVisible(detail);
    // The first call has the bill view requested before any data is fetched; the call at the end
    // shows the first bill found.
    ShowBill(0);
    // The columns must be complete before RefetchGrid, because GetRS builds the field list from
    // them and FillGrid the headings.
    columns_.clear();
    const std::string stored =
        tab_ ? ReadUserFieldList(platform::CurrentUIContext(), tab_->Data.BillFormatID) : std::string();
    if (!stored.empty()) {
        for (const std::string& line : platform::SplitString(stored, '\n')) {
            std::string l = line;
            // Lines are stored with "\r\n" but split at '\n', so a trailing '\r' has to be
            // removed.
            if (!l.empty() && l.back() == '\r') l.pop_back();
            if (!l.empty()) columns_.push_back(l);
        }
    } else {
        // With no stored choice two columns are used. If nobody names the code column, the entry
        // becomes "BillTag=单据编号".
        std::string code = GetColName(assets_jobs::ntGetColNameBillCode);
        std::string date = GetColName(assets_jobs::ntGetColNameBillDate);
        columns_ = {(code.empty() ? "BillTag" : code) + "=单据编号", (date.empty() ? "BillDate" : date) + "=单据日期"};
    }
    ShowBill(RefetchGrid());
}

void TK8_Frame_AssetShowBill::FilterPage(TK8AssetTabsShowTypeFileter& msg) {
    if (msg.Data.NotifyType != assets_jobs::ntCardChanged) return;
    // A message without a tab keeps the current one and changes only type and card.
    if (auto* tab = dynamic_cast<TK8Tab*>(msg.ShowObject)) tab_ = tab;
    TakeState(msg);
    int32_t bill = RefetchGrid();
    const bool detail = tab_ && tab_->Data.IsDetail;
    DetailK8Panel.SetVisible(detail);
    Splitter.SetVisible(detail);
    // On the asset card tab the card itself is the bill, so the first grid row does not count.
    if (IsAssetCard()) bill = cardID_;
    ShowBill(bill);
    // Sent last, so that receivers find the new bill already in place.
    NotifyBillChanged();
}

// Fetches and fills the grid for the current card; answers the first bill (0 for none).
int32_t TK8_Frame_AssetShowBill::RefetchGrid() {
    // Dropping the old records first leaves the grid empty when there is no card.
    rs_ = nullptr;
    if (cardID_ > 0) rs_ = GetRS(extraCond_);
    FillGrid();
    if (!rs_ || rs_->RecordCount() == 0) return 0;
    rs_->First();
    return rs_->Fields(0).AsInteger();
}

void TK8_Frame_AssetShowBill::ShowBill(int32_t billID) {
    if (!tab_) return;
    if (!viewAsked_ && int(BillK8Panel.Controls().size()) == 0) {
        // Set before the request goes out, so a call to ShowBill during the request does not ask
        // for a second view.
        viewAsked_ = true;
        platform::TBillReferenceFilterAtom atom;
        atom.Owner = this;
        atom.Data.FormatID = tab_->Data.BillFormatID;
        atom.Data.ModelClassID = uint32_t(tab_->Data.ModelClassID);
        atom.Parent = &BillK8Panel;
        DoFilterObject(atom, 0);
    }
    TK8AssetTabsFilter find;
    find.Data.Sender = this;
    find.Data.NotifyType = assets_jobs::ntFindCard;
    find.Data.ModelID = tab_->Data.ModelID;
    find.Data.TypeID = typeID_;
    find.Data.TypeCode = typeCode_;
    find.Data.TypeName = typeName_;
    find.Data.CardID = cardID_;
    find.Data.CardCode = cardCode_;
    find.Data.CardName = cardName_;
    // With card 57 on the asset card tab, 57 is shown even if the caller passed 12; on another tab
    // it would be 12.
    find.Data.BillID = IsAssetCard() && cardID_ > 0 ? cardID_ : billID;
    shownBillID_ = find.Data.BillID;
    DoFilterObject(find, 3);
}

// The question is answered by overwriting NotifyType. If nobody answers, it keeps ntIsAssetCard
// and the result is false.
bool TK8_Frame_AssetShowBill::IsAssetCard() {
    if (!tab_) return false;
    TK8AssetTabsShowTypeFileter msg;
    msg.Data.Sender = this;
    msg.Data.NotifyType = assets_jobs::ntIsAssetCard;
    msg.Data.ModelID = tab_->Data.ModelID;
    DoFilterObject(msg, 4);
    return msg.Data.NotifyType == assets_jobs::ntYes;
}

// The answer comes back in Text1, empty if there is none, and ShowKind tells which of the tab's
// tables the column belongs to. Callers must allow for an empty name.
std::string TK8_Frame_AssetShowBill::GetColName(assets_jobs::TNotifyType what, assets_jobs::TLocationType* where) {
    if (!tab_) return "";
    TK8AssetTabsShowTypeFileter msg;
    msg.Data.Sender = this;
    msg.Data.NotifyType = what;
    msg.Data.ModelID = tab_->Data.ModelID;
    msg.Show.ShowInt1 = tab_->Data.MasterTableID;
    msg.Show.ShowInt2 = tab_->Data.DetialTableID;
    msg.Show.ShowInt3 = tab_->Data.AssistTableID;
    DoFilterObject(msg, 4);
    if (where) *where = assets_jobs::TLocationType(msg.Show.ShowKind);
    return msg.Data.Text1;
}

bool TK8_Frame_AssetShowBill::QueryCardCanChange() {
    TK8AssetTabsFilter msg;
    msg.Data.Sender = this;
    msg.Data.NotifyType = assets_jobs::ntCanChange;
    msg.Data.ModelID = tab_ ? tab_->Data.ModelID : 0;
    msg.Data.SenderKind = assets_jobs::ctCur;
    // The former value is put back instead of false, so a query made during a fill does not lift
    // the guard early.
    const bool was = filling_;
    filling_ = true;
    DoFilterObject(msg, 3);
    filling_ = was;
    // Anything but ntYes counts as a refusal, including no answer at all.
    return msg.Data.NotifyType == assets_jobs::ntYes;
}

void TK8_Frame_AssetShowBill::NotifyBillChanged() {
    TK8AssetTabsFilter msg;
    msg.Data.Sender = this;
    msg.Data.NotifyType = assets_jobs::ntBillChanged;
    DoFilterObject(msg, 0);
}

platform::IQELRecordSet TK8_Frame_AssetShowBill::GetRS(const std::string& extra) {
    if (!tab_) return nullptr;
    assets_jobs::TK8AssetBillAllDetailData rec;
    rec.Master.TableID = tab_->Data.MasterTableID;
    std::string fields;
    for (const std::string& line : columns_) {
        const auto eq = line.find('=');
        // Only the part before '=' is a field name: "BillTag=单据编号" and "BillDate=单据日期" give
        // "BillTag, BillDate". A line without '=' is used whole.
        fields += (fields.empty() ? "" : ", ") + line.substr(0, eq);
    }
    rec.Master.Fields = fields;
    // A condition that is always true, so that further ones can be added with " and " without
    // checking for a first one.
    rec.Master.CondSQL = " 1 = 1";
    if (!cardCode_.empty()) {
        assets_jobs::TLocationType where = assets_jobs::ltMaster;
        const std::string codeColumn = GetColName(assets_jobs::ntGetColNameAssetCode, &where);
        // The card code goes into the condition through the quoting helper.
        if (!codeColumn.empty() && where == assets_jobs::ltMaster) {
            rec.Master.CondSQL = codeColumn + " = " + platform::QuotedStr(cardCode_);
        } else if (!codeColumn.empty() && where == assets_jobs::ltDetail) {
            // When the card code sits in the detail table, the condition goes there, the detail
            // part asks for the column that ntGetColNameMstrID names, and the master condition
            // stays neutral.
            rec.Detail.TableID = tab_->Data.DetialTableID;
            rec.Detail.Fields = GetColName(assets_jobs::ntGetColNameMstrID);
            rec.Detail.CondSQL = codeColumn + " = " + platform::QuotedStr(cardCode_);
        }
    }
    if (!extra.empty()) rec.Master.CondSQL += " and " + extra;
    try {
        auto sets = platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID, {}, {0, 1, 3});
        return sets.empty() ? nullptr : sets[0];
    } catch (const std::exception& e) {
        // Reported once; the grid stays empty and the bill falls back to 0.
        platform::ShowMessage(std::string("单据列表取数失败：") + e.what());
        return nullptr;
    }
}

void TK8_Frame_AssetShowBill::FillGrid() {
    filling_ = true;
    const int records = rs_ ? rs_->RecordCount() : 0;
    K8GridView.ClearCells();
    K8GridView.SetColCount(int(columns_.size()) + 1);
    // Three records give five rows: the headings in row 0, the records in rows 1 to 3 and a blank
    // row 4.
    K8GridView.SetRowCount(records + 2);
    for (size_t i = 0; i < columns_.size(); ++i) {
        const auto eq = columns_[i].find('=');
        K8GridView.SetCells(int(i) + 1, 0, eq == std::string::npos ? columns_[i] : columns_[i].substr(eq + 1));
    }
    if (rs_) {
        // Field k goes into grid column k, starting at 1 because field 0 is the bill ID. The
        // smaller of field count and column count ends the row.
        int r = 1;
        for (rs_->First(); !rs_->Eof(); rs_->Next(), ++r)
            for (int k = 1; k < rs_->FieldCount() && k <= int(columns_.size()); ++k)
                K8GridView.SetCells(k, r, rs_->Fields(k).AsString());
        rs_->First();
    }
    filling_ = false;
}

void TK8_Frame_AssetShowBill::SelectFirst() {
    // Without records row 1 is the blank row, which must not be selected.
    if (rs_ && rs_->RecordCount() > 0 && rs_->FieldCount() > 0) K8GridView.UserSelect("1,1");
}

void TK8_Frame_AssetShowBill::FilterCondi(TK8AssetTabsShowTypeFileter& msg) {
    const std::string column = GetColName(assets_jobs::ntGetColNameBillDate);
    // If no date column is known the message has no effect, and the earlier condition and grid
    // remain.
    if (column.empty()) return;
    // With both dates the condition reads column >= from and column <= to. With only the second it
    // becomes "1=1 and column <= to", and with neither "1=1", which lifts an earlier limit.
    std::string cond = "1=1";
    // Dates go into the condition through the quoting helper.
    if (!platform::Trim(msg.Data.Text1).empty()) cond = column + " >= " + platform::QuotedStr(msg.Data.Text1);
    if (!platform::Trim(msg.Data.Text2).empty()) cond += " and " + column + " <= " + platform::QuotedStr(msg.Data.Text2);
    // Kept in the field so that later fetches for other cards use the same dates.
    extraCond_ = cond;
    rs_ = GetRS(extraCond_);
    FillGrid();
    SelectFirst();
}

void TK8_Frame_AssetShowBill::FilterField(TK8AssetTabsShowTypeFileter& msg) {
    columns_.clear();
    std::string text;
    for (const std::string& line : platform::SplitString(msg.Data.Text1, '\n')) {
        std::string l = line;
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty()) continue;
        columns_.push_back(l);
        // Rebuilds the list without blank lines, in the line format DealOnCreate reads back.
        text += (text.empty() ? "" : "\r\n") + l;
    }
    // New columns need a new fetch, since the field list is part of the query.
    rs_ = cardID_ > 0 ? GetRS(extraCond_) : nullptr;
    FillGrid();
    if (tab_) WriteUserFieldList(platform::CurrentUIContext(), tab_->Data.BillFormatID, text);
}

// Answers a question by changing NotifyType in the message; leaving it alone lets other receivers
// decide.
void TK8_Frame_AssetShowBill::FilterState(TK8AssetTabsFilter& msg) {
    if (tab_) msg.Data.ModelID = tab_->Data.ModelID;
    const bool hasView = int(BillK8Panel.Controls().size()) > 0;
    const bool card = IsAssetCard();
    switch (msg.Data.NotifyType) {
    case assets_jobs::ntDelCarded:
    case assets_jobs::ntSaveCarded:
        if (card) msg.Data.SenderKind = assets_jobs::ctIsAssetCard;
        // The grid is refetched only on tabs that show it, because a saved or deleted bill may
        // change its rows.
        if (DetailK8Panel.Visible()) {
            if (cardID_ > 0) {
                RefetchGrid();
                SelectFirst();
            } else {
                rs_ = nullptr;
                FillGrid();
            }
        }
        break;
    case assets_jobs::ntCanChange:
        // With more than one control in the bill panel the question stays open for another
        // receiver.
        if (int(BillK8Panel.Controls().size()) <= 1) msg.Data.NotifyType = assets_jobs::ntYes;
        break;
    case assets_jobs::ntQueryCardActionState:
    case assets_jobs::ntQueryModifyActionState:
    case assets_jobs::ntQueryDelActionState:
    case assets_jobs::ntQueryConfirmActionState:
        // Can only refuse: without a view, or without a card on a tab other than the asset card's.
        // Otherwise the message stays unanswered.
        if (!hasView || (!card && cardID_ <= 0)) msg.Data.NotifyType = assets_jobs::ntNo;
        break;
    case assets_jobs::ntQueryAddActionState:
        // Adding always gets a definite answer. On the asset card tab no current card is needed,
        // but typeHasChildren_ forbids it; on other tabs a card must be chosen.
        msg.Data.NotifyType = (!hasView || (!card && cardID_ <= 0) || (card && typeHasChildren_)) ? assets_jobs::ntNo
                                                                                                  : assets_jobs::ntYes;
        break;
    case assets_jobs::ntQuerySaveActionState:
        if (!hasView) msg.Data.NotifyType = assets_jobs::ntNo;
        break;
    default: break;
    }
}

}  // namespace assets_client
