/*
 * Gathers payment applications into summaries, and exports, reports or dissolves the summaries.
 * The left pages hold the applications not yet summarised and the finished summaries;
 * OnSummaryPage tells them apart and decides which combos, list, bill format and actions apply. A
 * double-click loads a row into util_ and, for a summary, stores its number in hzNumber_, which
 * Export needs later. Actions on the open bill go through util_->BillOp, while lists and new
 * summaries use job requests. After a change the lists are loaded again from the server instead of
 * being patched.
 */
#include "K8_Frame_ZJZFHZ.h"

#include "K8_Frame_ZJZFExport.h"
#include "K8_Util_JZZFFilter.h"
#include "K8_job_JZZF.h"
#include "K8_job_ZJZFSQ.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
using treasury_models::TModelOpType;
using treasury_models::TZJZFSQSBCZFilter;

namespace {

// The colour value holds blue in its high byte, as 0xBBGGRR.
constexpr TColor clSummaryApproved = 0xFF0000;  // blue

// Both lists share one column layout because other methods read cells by position: cell 2 is the
// bill ID, hidden by its width of 0, and cell 3 is the application or summary number. Only the
// list of open applications gets check boxes, which ActHZExecute reads.
void SetupList(TListView& list, bool checkBoxes) {
    list.Columns = {{"序列号", 60}, {"申请单名称", 160}, {"单据ID", 0}, {"申请单号", 100}};
    list.CheckBoxes = checkBoxes;
    list.RowSelect = true;
    list.ReadOnly = true;
}

}  // namespace

TK8FrmZJZFHZ::TK8FrmZJZFHZ() {
    SetBounds(0, 0, 1000, 600);
    ToolBar1.SetAlign(alTop);
    ToolBar1.ShowCaptions = true;
    plLeft.SetAlign(alLeft);
    plLeft.SetWidth(280);
    Splitter1.SetAlign(alLeft);
    PageControlLeft.SetAlign(alClient);
    PageControl1.SetAlign(alClient);
    gbWHZ.SetAlign(alTop);
    gbYHZ.SetAlign(alTop);
    K8LVBillList.SetAlign(alClient);
    K8LVHZBillList.SetAlign(alClient);
    SetupList(K8LVBillList, true);
    SetupList(K8LVHZBillList, false);
    for (TComboBox* c : {&lcbZCLX, &lcbZJXZ, &lcbHZZCLX, &lcbHZZJXZ}) {
        c->Style = csDropDownList;
        c->OnChange = [this](TComponent&) { RefreshList(); };
    }
    // The counter lives inside the lambda, hence mutable. A null action gives a separator that
    // also takes a number, so the fourth entry becomes "ToolButton4" without an action.
    auto button = [this, n = 0](TAction* a) mutable {
        auto& b = ToolBar1.Create<TToolButton>("ToolButton" + std::to_string(++n));
        if (a)
            b.SetAction(a);
        else
            b.Separator = true;
    };
    for (TAction* a : {&ActZHD, &ActHZ, &ActCXHZ, static_cast<TAction*>(nullptr), &ActSBCZ, &ActFZXZ, &ActZPFS, &ActSave,
                       static_cast<TAction*>(nullptr), &ActDC, &ActPrint, static_cast<TAction*>(nullptr), &ActClose})
        button(a);
    ActClose.SetShortCut("Esc");
    // This action has no entry in the toolbar list above and is given a key combination instead.
    ActCXSB.SetShortCut("Ctrl+Alt+U");
    ActCXSB.SetVisible(false);
    ActHZ.OnExecute = [this](TComponent&) { ActHZExecute(); };
    ActCXHZ.OnExecute = [this](TComponent&) { ActCXHZExecute(); };
    ActSBCZ.OnExecute = [this](TComponent&) { ActSBCZExecute(); };
    ActDC.OnExecute = [this](TComponent&) { ActDCExecute(); };
    ActCXSB.OnExecute = [this](TComponent&) { ActCXSBExecute(); };
    ActZHD.OnExecute = [this](TComponent&) { ActZHDExecute(); };
    ActFZXZ.OnExecute = [this](TComponent&) { ActFZXZExecute(); };
    ActZPFS.OnExecute = [this](TComponent&) {
        if (util_) util_->BillOp(TModelOpType::motZJZFZPFS);
    };
    ActSave.OnExecute = [this](TComponent&) {
        if (util_) util_->BillOp(TModelOpType::motZJZFCZSave);
    };
    ActPrint.OnExecute = [this](TComponent&) {
        if (util_) util_->BillOp(TModelOpType::motPrint);
    };
    ActClose.OnExecute = [this](TComponent&) { CloseParentForm(); };
    ActionList1.OnUpdate = [this](TAction& action, bool& handled) {
        // The update event comes for one action at a time. Reacting to ActZHD alone keeps the bill
        // state query from being repeated for every other action in the list.
        if (&action == &ActZHD) ActionList1Update();
        handled = false;
    };
    PageControlLeft.OnChange = [this](TComponent&) { PageControlLeftChange(); };
    K8LVBillList.OnDblClick = [this](TComponent&) { K8LVBillListDblClick(K8LVBillList); };
    K8LVHZBillList.OnDblClick = [this](TComponent&) { K8LVBillListDblClick(K8LVHZBillList); };
    K8Btn_Splitter.OnClick = [this](TComponent&) { K8Btn_SplitterClick(); };
    Splitter1.OnMoved = [this](TComponent&) { SetSplitterBtn(); };
}

// Finalize has to be called while this class is still whole; once the base destructor runs, its
// members are gone and its overrides are no longer reached.
TK8FrmZJZFHZ::~TK8FrmZJZFHZ() { Finalize(); }

uint32_t TK8FrmZJZFHZ::GetDefaultSvcID() const { return JZZFServiceID; }

bool TK8FrmZJZFHZ::BillTabShown() const { return tsBill.TabVisible && tsBill.Visible(); }

void TK8FrmZJZFHZ::ShowBillTab(bool shown) {
    tsBill.TabVisible = shown;
    tsBill.SetVisible(shown);
}

bool TK8FrmZJZFHZ::OnSummaryPage() const { return PageControlLeft.ActivePage() == &tsYHZ; }

void TK8FrmZJZFHZ::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    util_ = std::make_unique<TZJZFSQModelUtil>();
    util_->Initialize(this);
    SetCaption("直接支付汇总");
    PageControl1.SetActivePage(&tsBill);
    util_->Filter->ScreenKind = "ZJZFSQBZ";
    util_->BillOp(TModelOpType::motZJZFBegin);
    LoadZCLX("ZJZFSQ");
    LoadZJXZ("ZJZFSQ");
    for (TAction* a : {&ActZPFS, &ActSave, &ActCXHZ, &ActSBCZ}) a->SetEnabled(false);
    ShowBillTab(false);
    SetSplitterBtn();
    RefreshList();
    PageControlLeft.SetActivePage(&tsYHZ);
    PageControlLeft.SetActivePage(&tsWHZ);
}

// util_ is finalised and released before the base class tears down the frame. The null test makes
// a second call harmless for util_.
void TK8FrmZJZFHZ::FinalFrame() {
    if (util_) util_->Finalize();
    util_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

// Takes the code from a combo entry of the form "code|name" and drops underscores: "_01|abc" gives
// "01". Text without a bar gives an empty code.
std::string TK8FrmZJZFHZ::GetBMFromStr(const std::string& text) {
    const size_t bar = text.find('|');
    if (bar == std::string::npos) return {};
    std::string code;
    for (char c : text.substr(0, bar))
        if (c != '_') code += c;
    return code;
}

// Pads on the left and never cuts: "7" with '0' and 5 gives "00007", while a text already 5 or
// more bytes long comes back unchanged.
std::string TK8FrmZJZFHZ::PLeftStr(const std::string& text, char fill, size_t length) {
    return text.size() >= length ? text : std::string(length - text.size(), fill) + text;
}

// Fills the combos of both pages with the same entries for the given kind. They are written as
// "code|name", the form GetBMFromStr takes apart, so the bar must stay. The first entry is
// selected; without rows the combos stay empty, and RefreshList then sends no request.
void TK8FrmZJZFHZ::LoadZCLX(const std::string& kind) {
    for (TComboBox* c : {&lcbZCLX, &lcbHZZCLX}) c->Clear();
    IQELRequest request = NewRequest();
    auto& job = request.Add<TZJZFHZJob>(jm_ZJZFSQ_LoadZCLX);
    job.Data.FSQYZT = treasury_models::GetFSQYZT(GetK8Context()) ? 1 : 0;
    job.Data.ListState = kind;
    request.Execute();
    if (auto rs = job.RecordSet())
        for (rs->First(); !rs->Eof(); rs->Next())
            for (TComboBox* c : {&lcbZCLX, &lcbHZZCLX})
                c->AddItem(rs->Fields(0).AsString() + "|" + rs->Fields(1).AsString());
    for (TComboBox* c : {&lcbZCLX, &lcbHZZCLX})
        if (c->Count() > 0) c->SetItemIndex(0);
}

void TK8FrmZJZFHZ::LoadZJXZ(const std::string& kind) {
    for (TComboBox* c : {&lcbZJXZ, &lcbHZZJXZ}) c->Clear();
    IQELRequest request = NewRequest();
    auto& job = request.Add<TZJZFHZJob>(jm_ZJZFSQ_LoadZJXZ);
    job.Data.FSQYZT = treasury_models::GetFSQYZT(GetK8Context()) ? 1 : 0;
    job.Data.ListState = kind;
    request.Execute();
    if (auto rs = job.RecordSet())
        for (rs->First(); !rs->Eof(); rs->Next())
            for (TComboBox* c : {&lcbZJXZ, &lcbHZZJXZ})
                c->AddItem(rs->Fields(0).AsString() + "|" + rs->Fields(1).AsString());
    for (TComboBox* c : {&lcbZJXZ, &lcbHZZJXZ})
        if (c->Count() > 0) c->SetItemIndex(0);
}

// Loads the list of the active page for the two codes chosen there. Both codes are needed: if
// either combo is empty, the active list is cleared and the server is not asked.
void TK8FrmZJZFHZ::RefreshList() {
    const bool summary = OnSummaryPage();
    TComboBox& zclx = summary ? lcbHZZCLX : lcbZCLX;
    TComboBox& zjxz = summary ? lcbHZZJXZ : lcbZJXZ;
    TListView& list = summary ? K8LVHZBillList : K8LVBillList;
    if (zclx.Text().empty() || zjxz.Text().empty()) {
        list.Clear();
        return;
    }
    K8LVBillList.Clear();
    K8LVHZBillList.Clear();
    IQELRequest request = NewRequest();
    auto& job = request.Add<TZJZFHZJob>(jm_ZJZFSQ_HZList);
    job.Data.OrgID = GetK8Context().GetOrgRwID();
    job.Data.ZCLX = GetBMFromStr(zclx.Text());
    job.Data.ZJXZ = GetBMFromStr(zjxz.Text());
    job.Data.ListState = summary ? "ZJZFHZ" : "ZJZFSQ";
    request.Execute();
    auto rs = job.RecordSet();
    if (!rs) return;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        std::vector<std::string> sub;
        // Up to three further fields become cells 1 to 3, so the number lands in cell 3. A fifth
        // field is not shown as a cell but used below as the level of a summary.
        for (int i = 1; i < std::min(4, rs->FieldCount()); ++i) sub.push_back(rs->Fields(i).AsString());
        auto& item = list.AddItem(rs->Fields(0).AsString(), std::move(sub));
        if (summary && rs->FieldCount() > 4) {
            const std::string level = rs->Fields(4).AsString();
            item.Data = level;
            // These are the same levels, 6 to 8, at which ActionList1Update closes the summary to
            // undoing and reporting.
            if (level == "06" || level == "07" || level == "08") item.Color = clSummaryApproved;
        }
    }
}

void TK8FrmZJZFHZ::PageControlLeftChange() {
    for (TControl* c : tsBill.Controls())
        if (tsBill.OwnsComponent(*c)) tsBill.FreeComponent(*c);
    const bool summary = OnSummaryPage();
    // The two pages use different bill formats, so the bill is created anew on each page change
    // and begun again with the matching screen kind.
    billFormatID_ = summary ? ZJZFHZBillFormatID : 14229;
    if (util_) {
        util_->CreateBill(&tsBill, billFormatID_);
        util_->Filter->ScreenKind = summary ? "ZJZFSQHZ" : "ZJZFSQBZ";
        util_->BillOp(TModelOpType::motZJZFBegin);
    }
    // Sets the starting state of the actions for the page. On the summary page ActionList1Update
    // narrows it further once it knows the level of the open bill.
    for (TAction* a : {&ActCXHZ, &ActSBCZ, &ActZPFS, &ActSave, &ActFZXZ, &ActDC}) a->SetEnabled(summary);
    for (TAction* a : {&ActHZ, &ActZHD}) a->SetEnabled(!summary);
    ShowBillTab(false);
    const std::string kind = summary ? "ZJZFHZ" : "ZJZFSQ";
    LoadZCLX(kind);
    LoadZJXZ(kind);
    RefreshList();
}

// Enables actions by the level of the open bill, on the summary page only. At level 1 the summary
// can still be undone, reported and exported; at 6, 7 or 8 those first two are off and the later
// steps, such as saving, are on. Other levels change nothing, so the actions keep the state they
// had.
void TK8FrmZJZFHZ::ActionList1Update() {
    if (!util_) return;
    int32_t edit = 0, level = 0;
    bool reported = false, reason = false, passed = false;
    std::string review, toSummary;
    util_->BillStateQuery(edit, reported, review, reason, passed, level, toSummary);
    if (!OnSummaryPage()) return;
    if (level == 1) {
        ActCXHZ.SetEnabled(true);
        ActSBCZ.SetEnabled(true);
        ActFZXZ.SetEnabled(false);
        ActZPFS.SetEnabled(false);
        ActSave.SetEnabled(false);
        ActDC.SetEnabled(true);
    } else if (level == 6 || level == 7 || level == 8) {
        ActCXHZ.SetEnabled(false);
        ActSBCZ.SetEnabled(false);
        ActFZXZ.SetEnabled(true);
        ActZPFS.SetEnabled(true);
        ActSave.SetEnabled(true);
    }
}

void TK8FrmZJZFHZ::K8LVBillListDblClick(TListView& list) {
    const int row = list.ItemIndex();
    if (!util_ || row < 0) return;
    util_->Filter->BillID = StrToIntDef(list.CellText(row, 2), 0);
    util_->BillOp(TModelOpType::motZJZFOpen);
    // Only a summary row sets hzNumber_; opening an application leaves the stored number alone.
    if (&list == &K8LVHZBillList) hzNumber_ = list.CellText(row, 3);
    ShowBillTab(true);
}

// Creates one summary from the checked applications in three steps: fetch a sequence number and
// marker, let the user confirm the name, then send the job. Nothing is sent to create the summary
// when no row is checked or the name dialog is left without mrOk.
void TK8FrmZJZFHZ::ActHZExecute() {
    if (K8LVBillList.Items.empty()) return;
    auto& ctx = GetK8Context();
    IQELRequest numberRequest = NewRequest();
    auto& number = numberRequest.Add<TZJZFHZJob>(jm_ZJZFSQ_HZDHQuery);
    numberRequest.Execute();
    const int32_t marker = number.Data.HZFlag;
    const std::string sequence = number.Data.HZBH;
    std::string numbers;
    for (size_t i = 0; i < K8LVBillList.Items.size(); ++i)
        if (K8LVBillList.Items[i].Checked)
            numbers += (numbers.empty() ? "" : ",") + QuotedStr(K8LVBillList.CellText(int(i), 3));
    if (numbers.empty()) {
        K8MsgHint("请至少选择一张直接支付申请单!");
        return;
    }
    IQELRequest request = NewRequest();
    auto& job = request.Add<TZJZFHZJob>(jm_ZJZFSQ_HZ);
    // The month is padded to two digits, so March 2024 gives "202403". With sequence "7" the
    // proposed name ends in "20240300007", and the same digits form HZDH below.
    const std::string yearMonth =
        std::to_string(ctx.GetCurrYearByLoginDate()) + PLeftStr(std::to_string(ctx.GetCurrMonth()), '0', 2);
    THZJHNameFilter name;
    name.JHMC = "汇总单" + yearMonth + PLeftStr(sequence, '0', 5);
    name.Title = "请输入汇总计划名称";
    name.Prompt = "汇总计划名称";
    if (GetFrameMgr().ShowModalFrame(this, HZJHNameFrameID, &name) != mrOk) return;
    job.Data.HZMC = name.JHMC;
    job.Data.SQBHs = numbers;
    job.Data.HZBH = sequence;
    job.Data.HZFlag = marker;
    // With marker -1 the job gets only the name, the application numbers, the sequence and the
    // marker; the period, organisation, date, number and codes are left as the job was created.
    if (marker != -1) {
        job.Data.ND = ctx.GetCurrYearByLoginDate();
        job.Data.YF = ctx.GetCurrMonth();
        job.Data.OrgID = ctx.GetOrgRwID();
        job.Data.HZRQ = DateToStr(ctx.GetCurrLoginDate());
        job.Data.HZDH = yearMonth + PLeftStr(sequence, '0', 5);
        job.Data.ZCLX = GetBMFromStr(lcbZCLX.Text());
        job.Data.ZJXZ = GetBMFromStr(lcbZJXZ.Text());
    }
    request.Execute();
    if (job.Data.IsSucceed) {
        // The combos are reloaded before the list, because RefreshList filters by what is selected
        // in them.
        LoadZCLX("ZJZFSQ");
        LoadZJXZ("ZJZFSQ");
        RefreshList();
        K8MsgHint("汇总成功!");
    } else {
        K8MsgHint("汇总失败!");
    }
}

// A visible bill tab stands for an open summary. The user is told to choose one when there is
// none, so callers simply return.
bool TK8FrmZJZFHZ::NeedSummary() {
    if (BillTabShown()) return true;
    K8MsgHint("请选择一张直接支付汇总单!");
    return false;
}

void TK8FrmZJZFHZ::ActCXHZExecute() {
    if (!util_ || !NeedSummary()) return;
    // The tab is hidden when the operation succeeded, as the summary it showed has been undone; on
    // failure the bill stays open.
    ShowBillTab(!util_->BillOp(TModelOpType::motZJZFCXHZ));
    RefreshList();
}

// Runs the export frame modally on a local filter, which lives until the modal call has returned.
// The result says whether the file was written, and cancelled tells a dismissed save dialog from a
// failure, so that callers can stay silent.
bool TK8FrmZJZFHZ::Export(bool& cancelled) {
    TZJZFSQSBCZFilter filter;
    DoFilterObject(filter, 5);
    cancelled = false;
    if (!HasNumber()) return false;
    filter.BillNo = hzNumber_;
    // Both flags are cleared after DoFilterObject, so what is read below was set by the export
    // frame. An export that ends early counts as not succeeded.
    filter.Succeeded = false;
    filter.Handled = false;
    GetFrameMgr().ShowModalFrame(this, ZJZFExportFrameID, &filter);
    cancelled = filter.Handled;
    return filter.Succeeded;
}

// The order matters: first ask whether the summary may be reported, then write the file, and only
// with the file written mark the summary as reported. A failed or cancelled export therefore
// leaves its state unchanged.
void TK8FrmZJZFHZ::ActSBCZExecute() {
    if (!util_ || !NeedSummary()) return;
    if (!util_->BillOp(TModelOpType::motZJZFCanSBCZ)) return;
    if (!HasNumber()) return;
    bool cancelled = false;
    if (Export(cancelled)) {
        if (util_->BillOp(TModelOpType::motZJZFSBCZ)) {
            RefreshList();
            K8MsgHint("上报财政成功!");
            // Drops the number of the reported summary; the next double-click on a summary stores
            // a new one. If the report operation fails, the number is kept.
            hzNumber_ = "0";
        }
    } else if (!cancelled) {
        K8MsgHint("上报财政失败!");
    }
}

// Writes the same file as ActSBCZExecute but runs no bill operation, so the state of the summary
// does not change and the list needs no reload.
void TK8FrmZJZFHZ::ActDCExecute() {
    if (!util_ || !NeedSummary()) return;
    if (!HasNumber()) return;
    bool cancelled = false;
    if (Export(cancelled)) {
        K8MsgHint("导出成功!");
        hzNumber_ = "0";
    } else if (!cancelled) {
        K8MsgHint("导出失败!");
    }
}

void TK8FrmZJZFHZ::ActCXSBExecute() {
    if (!K8MsgAsk("是否要撤消上报财政?")) return;
    if (!util_ || !NeedSummary()) return;
    // The list is reloaded only after success, since a failed operation gives it nothing new to
    // show.
    if (util_->BillOp(TModelOpType::motZJZFCXSBCZ)) {
        RefreshList();
        K8MsgHint("撤消上报财政成功!");
    } else {
        K8MsgHint("撤消上报财政失败!");
    }
}

void TK8FrmZJZFHZ::ActZHDExecute() {
    if (!util_ || !BillTabShown()) return;
    // The bill closes when the operation succeeds and stays open otherwise; the list is reloaded
    // in both cases.
    ShowBillTab(!util_->BillOp(TModelOpType::motZJZFZHD));
    RefreshList();
}

void TK8FrmZJZFHZ::ActFZXZExecute() {
    if (!util_ || !BillTabShown()) return;
    util_->BillOp(TModelOpType::motZJZFFZXZ);
    RefreshList();
}

void TK8FrmZJZFHZ::K8Btn_SplitterClick() {
    const bool show = !plLeft.Visible();
    plLeft.SetVisible(show);
    K8Btn_Splitter.SetCaption(show ? "<<" : ">>");
    SetSplitterBtn();
}

// Keeps the toggle button on the splitter, with its top at half the splitter's height.
// K8Btn_SplitterClick calls it after showing or hiding the left panel, as that can move the
// splitter.
void TK8FrmZJZFHZ::SetSplitterBtn() {
    K8Btn_Splitter.SetLeft(Splitter1.Left());
    K8Btn_Splitter.SetTop(int(SimpleRoundTo(Splitter1.Height() / 2.0, 0)));
}

K8_REGISTER_FRAMES(TK8FrmZJZFHZ);

}  // namespace treasury_client
