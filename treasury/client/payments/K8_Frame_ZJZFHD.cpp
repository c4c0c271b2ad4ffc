/*
 * Lets the user go through payment applications by receipt state and confirm or return the open
 * one. The active left page gives a sub-kind, "WCL", "YQR" or "YTD", and that one string selects
 * the list to fill, the month box to read and the receipt state handed to util_. A page change
 * reloads the list, restarts the bill for the new state and opens the first row. The open bill
 * lives in util_, which exists from CustomizeFrame until FinalFrame, so the handlers test it
 * first.
 */
#include "K8_Frame_ZJZFHD.h"

#include "K8_job_JZZF.h"
#include "K8_job_ZJZFSQ.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
using treasury_models::TModelOpType;

TK8FrmZJZFHD::TK8FrmZJZFHD() {
    SetBounds(0, 0, 1000, 600);
    ToolBar1.SetAlign(alTop);
    ToolBar1.ShowCaptions = true;
    plLeft.SetAlign(alLeft);
    plLeft.SetWidth(260);
    Splitter1.SetAlign(alLeft);
    PageControlLeft.SetAlign(alClient);
    PageControl1.SetAlign(alClient);
    for (TListView* l : {&K8WCLBillList, &K8YQRBillList, &K8YTDBillList}) {
        // The ID column has width 0: the user does not see it, but OpenRow reads the bill ID from
        // it.
        l->Columns = {{"序列号", 60}, {"申请单名称", 160}, {"单据ID", 0}};
        l->RowSelect = true;
        l->ReadOnly = true;
        l->SetAlign(alClient);
    }
    for (TComboBox* c : {&QRcbMonth, &TDcbMonth}) {
        c->Style = csDropDownList;
        c->OnChange = [this](TComponent&) { QRcbMonthChange(); };
    }
    int n = 0;
    // A null entry makes a separator, and separators use up a button number too, so the first one
    // is "ToolButton3". The print button is created but hidden.
    for (TAction* a : {&ActQR, &ActTD, static_cast<TAction*>(nullptr), &ActPrint, static_cast<TAction*>(nullptr), &ActClose}) {
        auto& b = ToolBar1.Create<TToolButton>("ToolButton" + std::to_string(++n));
        if (a)
            b.SetAction(a);
        else
            b.Separator = true;
        if (a == &ActPrint) b.SetVisible(false);
    }
    ActClose.SetShortCut("Esc");
    ActQR.OnExecute = [this](TComponent&) { ActQRExecute(); };
    ActTD.OnExecute = [this](TComponent&) { ActTDExecute(); };
    ActPrint.OnExecute = [this](TComponent&) {
        if (util_) util_->BillOp(TModelOpType::motPrint);
    };
    ActClose.OnExecute = [this](TComponent&) { CloseParentForm(); };
    PageControlLeft.OnChange = [this](TComponent&) { PageControlLeftChange(); };
    K8WCLBillList.OnDblClick = [this](TComponent&) { OpenRow(K8WCLBillList, K8WCLBillList.ItemIndex()); };
    K8YQRBillList.OnDblClick = [this](TComponent&) { OpenRow(K8YQRBillList, K8YQRBillList.ItemIndex()); };
    K8YTDBillList.OnDblClick = [this](TComponent&) { OpenRow(K8YTDBillList, K8YTDBillList.ItemIndex()); };
    K8Btn_Splitter.OnClick = [this](TComponent&) { K8Btn_SplitterClick(); };
    Splitter1.OnMoved = [this](TComponent&) { SetSplitterBtn(); };
}

// Finalize is called here while the controls and util_ still exist; from a base destructor,
// virtual calls would no longer reach this class.
TK8FrmZJZFHD::~TK8FrmZJZFHD() { Finalize(); }

uint32_t TK8FrmZJZFHD::GetDefaultSvcID() const { return JZZFServiceID; }

bool TK8FrmZJZFHD::BillTabShown() const { return tsBill.TabVisible && tsBill.Visible(); }

void TK8FrmZJZFHD::ShowBillTab(bool shown) {
    tsBill.TabVisible = shown;
    tsBill.SetVisible(shown);
}

// Any page other than the confirmed and returned ones counts as "WCL", and ListOf falls back the
// same way, so the two stay in step.
std::string TK8FrmZJZFHD::ActiveSubKind() const {
    if (PageControlLeft.ActivePage() == &tsYQR) return "YQR";
    if (PageControlLeft.ActivePage() == &tsYTD) return "YTD";
    return "WCL";
}

TListView& TK8FrmZJZFHD::ListOf(const std::string& subKind) {
    if (subKind == "YQR") return K8YQRBillList;
    if (subKind == "YTD") return K8YTDBillList;
    return K8WCLBillList;
}

void TK8FrmZJZFHD::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    util_ = std::make_unique<TZJZFSQModelUtil>();
    util_->Initialize(this);
    SetCaption("银行回单");
    PageControl1.SetActivePage(&tsBill);
    util_->CreateBill(&tsBill, ZJZFHDBillFormatID);
    PageControlLeft.SetActivePage(&tsWCL);
    // Screen kind and receipt state must be in the filter before the begin operation. RefreshList
    // can run before InitCbMonth here, because the "WCL" page reads no month.
    util_->Filter->ScreenKind = "ZJZFHDBZ";
    util_->Filter->ReceiptState = "WCL";
    util_->BillOp(TModelOpType::motZJZFBegin);
    RefreshList();
    InitCbMonth();
    ShowBillTab(false);
    SetSplitterBtn();
    FirstBill("WCL");
}

void TK8FrmZJZFHD::FinalFrame() {
    if (util_) util_->Finalize();
    util_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

// Items run from January to December, so month 3 is selected as index 2, and RefreshList adds the
// 1 back.
void TK8FrmZJZFHD::InitCbMonth() {
    const int month = GetK8Context().GetCurrMonth();
    for (TComboBox* c : {&QRcbMonth, &TDcbMonth}) {
        c->Clear();
        for (int m = 1; m <= 12; ++m) c->AddItem(std::to_string(m) + "月", int32_t(m));
        c->SetItemIndex(month - 1);
    }
}

// Clears all three lists but fills only the one on the active page; the others are loaded when
// their page is opened. The month is sent only for confirmed and returned applications.
void TK8FrmZJZFHD::RefreshList() {
    for (TListView* l : {&K8WCLBillList, &K8YQRBillList, &K8YTDBillList}) l->Clear();
    auto& ctx = GetK8Context();
    const std::string kind = ActiveSubKind();
    IQELRequest request = NewRequest();
    auto& job = request.Add<TZJZFHZJob>(jm_ZJZFSQ_HDQRBillInfo);
    job.Data.OrgID = ctx.GetOrgRwID();
    job.Data.ND = ctx.GetCurrYearByLoginDate();
    job.Data.ListState = kind;
    if (kind == "YQR") job.Data.YF = QRcbMonth.ItemIndex() + 1;
    if (kind == "YTD") job.Data.YF = TDcbMonth.ItemIndex() + 1;
    request.Execute();
    TListView& list = ListOf(kind);
    if (auto rs = job.RecordSet())
        for (rs->First(); !rs->Eof(); rs->Next()) {
            std::vector<std::string> sub;
            // At most two further fields are taken, which puts the bill ID in cell 2, where
            // OpenRow expects it.
            for (int i = 1; i < std::min(3, rs->FieldCount()); ++i) sub.push_back(rs->Fields(i).AsString());
            list.AddItem(rs->Fields(0).AsString(), std::move(sub));
        }
}

void TK8FrmZJZFHD::OpenRow(TListView& list, int row) {
    // A double-click on empty space can give row -1, so the row is checked against the list before
    // use.
    if (!util_ || row < 0 || row >= int(list.Items.size())) return;
    ShowBillTab(true);
    util_->Filter->BillID = StrToIntDef(list.CellText(row, 2), 0);
    util_->BillOp(TModelOpType::motZJZFOpen);
}

void TK8FrmZJZFHD::FirstBill(const std::string& subKind) {
    TListView& list = ListOf(subKind);
    if (!list.Items.empty()) OpenRow(list, 0);
}

// The bill tab is hidden before FirstBill runs, so it stays hidden when the new page has no rows.
// Confirm and return are enabled only for applications not yet processed.
void TK8FrmZJZFHD::PageControlLeftChange() {
    RefreshList();
    ShowBillTab(false);
    const std::string kind = ActiveSubKind();
    ActQR.SetEnabled(kind == "WCL");
    ActTD.SetEnabled(kind == "WCL");
    if (util_) {
        util_->Filter->ScreenKind = "ZJZFHDBZ";
        util_->Filter->ReceiptState = kind;
        util_->BillOp(TModelOpType::motZJZFBegin);
    }
    FirstBill(kind);
}

// Serves both month boxes, since RefreshList reads the one that belongs to the active page.
void TK8FrmZJZFHD::QRcbMonthChange() {
    RefreshList();
    FirstBill(ActiveSubKind());
}

// After the save util_ decides through IsShow whether the bill stays visible. The list is reloaded
// either way, and no other row is opened.
void TK8FrmZJZFHD::ActQRExecute() {
    if (!util_ || !BillTabShown()) return;
    util_->BillOp(TModelOpType::motZJZFQRSave);
    ShowBillTab(util_->IsShow());
    RefreshList();
}

void TK8FrmZJZFHD::ActTDExecute() {
    if (!util_ || !BillTabShown()) return;
    util_->BillOp(TModelOpType::motZJZFTDSave);
    ShowBillTab(util_->IsShow());
    RefreshList();
}

void TK8FrmZJZFHD::K8Btn_SplitterClick() {
    const bool show = !plLeft.Visible();
    plLeft.SetVisible(show);
    K8Btn_Splitter.SetCaption(show ? "<<" : ">>");
    SetSplitterBtn();
}

// Puts the button at the splitter's left edge with its top at half the splitter's height: a height
// of 600 gives 300. It runs again after each splitter move and each toggle of the left panel.
void TK8FrmZJZFHD::SetSplitterBtn() {
    K8Btn_Splitter.SetLeft(Splitter1.Left());
    K8Btn_Splitter.SetTop(int(SimpleRoundTo(Splitter1.Height() / 2.0, 0)));
}

K8_REGISTER_FRAMES(TK8FrmZJZFHD);

}  // namespace treasury_client
