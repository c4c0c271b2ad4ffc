/*
 * Drives one bill kind, the requisition (申领单), through a status cycle: new, audited, executed,
 * closed, and open again. The model shows a single state button whose caption and effect follow
 * the saved status, and a click runs the matching process through the bill processor. The
 * processor picks bills by status and sends the chosen ones to the stock service, where the state
 * change is made. Lines depend on the head's department, so the helper holds back line edits until
 * one is set. Bill date, MNum and remark of a bill past the new status are changed in a small
 * dialog that writes the table directly.
 */
#include "K8_BillModel_JXC_SLD.h"

#include "platform/billdesign/billdata.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqlcompat.h"

namespace stock_client {

using namespace platform::stock_jobs;
using platform::TK8CacheItem;
using platform::TK8CtrlColumnSet;
using platform::TK8CtrlColumnSets;
using platform::Variant;
using trade_common_client::piApprove;
using trade_common_client::piAudit;
using trade_common_client::piClose;
using trade_common_client::piExecute;
using trade_common_client::piGenerateCKD;
using trade_common_client::piOpen;

K8_REGISTER_BILLMODELS(TK8JXCSLDModel);
K8_REGISTER_MODELS(TK8JXCSLDBillProcessor, TK8JXCSLDBillPrcssrCrtCKD, TK8JXCSLDBillPrcssrCrtCKDPart);
K8_REGISTER_FRAMES(TK8SLDDateModiFrame);

// The caption names the step that leads out of the status, not the status itself: an audited bill
// shows "执行". Any other number, such as the -1 passed for an unreadable status, gives "无".
const char* SLDActionCaption(int32_t status) {
    switch (status) {
        case sldsNew: return "审核";
        case sldsAudited: return "执行";
        case sldsExecuted: return "关闭";
        case sldsClosed: return "打开";
        default: return "无";
    }
}

// ---- the helper ------------------------------------------------------------------------------

uint32_t TK8JXCSLDBillHelper::GetBillCanDo() {
    // The four masks share no bit (7 is 1, 2 and 4 together), so what a bill allows changes
    // completely with each status. An unreadable or unknown status allows nothing.
    int32_t status = 0;
    if (!GetBillStatus(status)) return 0;
    switch (status) {
        case sldsNew: return 7;
        case sldsAudited: return 16;
        case sldsExecuted: return 64;
        case sldsClosed: return 32;
        default: return 0;
    }
}

// A result of 0 counts as "no department chosen"; both line checks below test for it.
int32_t TK8JXCSLDBillHelper::GetBMID() { return KCHeadInt(*this, sldhDept); }

void TK8JXCSLDBillHelper::HintSelectHBMFirst() { platform::K8MsgHint("请先选择单据的部门信息"); }

// The base class decides first, and its refusal stands without a second hint. If it lets the
// change pass but the head has no department, the user is told to choose one and the typed text is
// refused.
void TK8JXCSLDBillHelper::DoBodyCCSChangingEvent(TK8CtrlColumnSet& field, std::string& text, bool& refuse) {
    TK8JXCKCBillHelper::DoBodyCCSChangingEvent(field, text, refuse);
    if (refuse || GetBMID() != 0) return;
    HintSelectHBMFirst();
    refuse = true;
}

bool TK8JXCSLDBillHelper::DoSetBodyBDFilter(TK8CtrlColumnSets& visitor, TK8CtrlColumnSet& field,
                                            platform::TBaseDataAtom& atom, bool& accept) {
    // Without a department the lookup is stopped before the base class sets its filter: accept
    // goes back false, and true ends the handling here.
    if (GetBMID() == 0) {
        HintSelectHBMFirst();
        accept = false;
        return true;
    }
    return TK8JXCKCBillHelper::DoSetBodyBDFilter(visitor, field, atom, accept);
}

// ---- the model -------------------------------------------------------------------------------

bool TK8JXCSLDModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_SLDH;
    detail = tbl_JXC_SLDB;
    assist = 0;
    return true;
}

std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> TK8JXCSLDModel::CreateBillHelper() {
    return std::make_unique<TK8JXCSLDBillHelper>(this);
}

// The model works with the plain processor, which covers all six process indexes by switching on
// the current one.
void TK8JXCSLDModel::CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) {
    processor = std::make_unique<TK8JXCSLDBillProcessor>();
}

void TK8JXCSLDModel::InitBillHelper(trade_common_client::TK8JXCWPBillHelper& h) {
    // The base class runs first so that the settings below have the last word. They tie the shared
    // helper logic to this kind's columns for goods, quantity, head store and status.
    TK8JXCKCBillModel::InitBillHelper(h);
    auto& kc = static_cast<TK8JXCKCBillHelper&>(h);
    kc.WPColumnID = sldbWP;
    kc.QtyColumnID = sldbQty;
    kc.SetSCRQToday = false;
    kc.StoreInfos[0].HeadStoreColumnID = sldhStore;
    kc.BillStatusColumnID = sldhStatus;
    kc.AllowedStoreKinds = skKind0 | skKind2;
}

void TK8JXCSLDModel::InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) {
    TK8JXCKCBillModel::InitRqrdFields(head, body);
    // Store and department block the bill when empty. The applicant passes true, which makes it a
    // warning the user may ignore, as its text asks.
    head.Add(sldhStore, "仓库字段不可为空！", false);
    head.Add(sldhDept, "申领部门字段不可为空！", false);
    head.Add(sldhMan, "申领人字段为空\r\n忽略此警告？", true);
}

// "审核" is only the starting caption; DoHandleSLDAction replaces it with the one for the bill's
// status when it is called with mode 1.
void TK8JXCSLDModel::DefinePostActnData(platform::TActionItemDefiner& d) { d.AddItem(sldaState, "审核", 35); }

void TK8JXCSLDModel::DefineBfrExtActnData(platform::TActionItemDefiner& d) {
    TK8JXCKCBillModel::DefineBfrExtActnData(d);
    d.AddItem(sldaDateModi, "更改日期", -1, "Ctrl+F2");
}

void TK8JXCSLDModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCKCBillModel::DefineObjFilter(definer);
    BindAction(sldaState, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        DoHandleSLDAction(info, mode);
    });
    // Only mode 2, the actual execution, opens the dialog; calls with other modes leave the action
    // as it was defined.
    BindAction(sldaDateModi, [this](platform::TBizModel&, platform::TQELUIActionInfo&, int mode) {
        if (mode == 2) DoHandleSLDDateModi();
    });
}

// An unsaved head (row ID 0) or no head at all counts as approval level 0, whatever the level
// column holds.
int32_t TK8JXCSLDModel::GetBillApprvStatus() {
    auto* head = GetMasterCacheItem();
    return head && KCIntOf(*head, platform::bcRwID) != 0 ? KCIntOf(*head, sldhApprvLevel) : 0;
}

void TK8JXCSLDModel::DoHandleSLDAction(platform::TQELUIActionInfo& info, int mode) {
    int32_t status = 0;
    const bool known = GetShownBillStatus(status);
    const bool browsing = GetBillState() == platform::bsBrowsing;
    if (mode == 1) {
        info.Caption = SLDActionCaption(known ? status : -1);
        // An audited bill can be executed only once its approval level equals ApprvLevels, so a
        // bill with approvals outstanding shows "执行" greyed out. The other three steps need the
        // bill in browsing state instead.
        info.Enabled = known && (status == sldsAudited ? GetBillApprvStatus() == ApprvLevels
                                                       : browsing && (status == sldsNew || status == sldsExecuted ||
                                                                      status == sldsClosed));
        return;
    }
    if (mode != 2 || !known) return;
    struct TStep {
        int32_t Status;
        const char* Ask;
        int32_t Index;
    };
    static const TStep steps[] = {{sldsNew, "", piAudit},
                                  {sldsAudited, "您确定要执行该单据吗?", piExecute},
                                  {sldsExecuted, "您确定要关闭该单据吗?", piClose},
                                  {sldsClosed, "您确定要打开该单据吗?", piOpen}};
    // Status values are unique in the table, so one click runs at most one step. A declined
    // question ends the handler before anything is processed.
    for (const auto& step : steps) {
        if (step.Status != status) continue;
        if (!K8KCPostAsk(step.Ask)) return;
        RunStateProcess(step.Index);
        return;
    }
}

void TK8JXCSLDModel::DoHandleSLDDateModi() {
    int32_t status = 0;
    if (!Helper() || !KCHelper().GetBillStatus(status)) return;
    // A new bill is still edited in the normal way and a closed one is final until reopened, so
    // both end here with a message. Audited and executed bills go on to the dialog.
    if (status == sldsNew) platform::RaiseMsgToUI("请直接修改单据");
    if (status == sldsClosed) platform::RaiseMsgToUI("单据已经关闭");
    // The change writes the saved bill: it needs the right to edit the kind.
    if (!CheckModifyRight(true)) return;
    auto* head = GetMasterCacheItem();
    if (!head) return;
    // The dialog receives the model's own head row and updates it on success, so result 1 only
    // needs the head columns redrawn. Any other result means the row was not changed.
    if (platform::GetFrameMgr().ShowModalFrame(this, cls_SLDDateModiFrame, head) == 1)
        RefreshCtrlColumnSets(tbl_JXC_SLDH);
}

void TK8JXCSLDModel::BillStateChange(uint8_t oldState, uint8_t newState) {
    TK8JXCKCBillModel::BillStateChange(oldState, newState);
    // Only states 1 and 2 of a bill with lines are of interest. The option bits are added to those
    // the column already has, and a column that is not found is skipped.
    if ((newState != 1 && newState != 2) || !HasDetail()) return;
    if (auto* approved = GetDetailCtrlColumnSets().FindColumnSet(sldbApprvQty))
        approved->SetOptions(approved->Options() | 0x0081);
}

void TK8JXCSLDModel::AfterPaste() {
    TK8JXCKCBillModel::AfterPaste();
    // A pasted bill must not inherit the progress of its source. Status and approval level go from
    // the head, approved quantity and CK quantity from the lines; with the old status kept, the
    // copy would enter the cycle midway.
    KCClearPasted(*this, {sldhStatus, sldhApprvLevel}, {}, {sldbApprvQty, sldbCKQty});
}

// ---- the processors --------------------------------------------------------------------------

TK8JXCSLDBillProcessor::TK8JXCSLDBillProcessor()
    : buffer_(platform::TableLabelByID(tbl_JXC_SLDH).CreateEmptyCacheItem()) {
    // Auditing is the process a fresh processor starts with.
    SetSupportedProcessIndex(piAudit);
    if (auto* context = platform::FindCurrentUIContext(); context && context->IsLoggedIn()) {
        // The default date range runs from the start of the current accounting period to the login
        // date. With nobody logged in there is no period to ask for, so the dates keep their
        // initial values.
        Condi.BillDateFrom =
            context->DateRangeOfPeriod(context->GetCurrYearByLoginDate(), context->GetCurrMonth()).first;
        Condi.BillDateTo = context->GetCurrLoginDate();
    }
}

bool TK8JXCSLDBillProcessor::SupportsProcess(int32_t index) {
    return index == piAudit || index == piApprove || index == piGenerateCKD || index == piExecute ||
           index == piClose || index == piOpen;
}

void TK8JXCSLDBillProcessor::GetTitles(std::string& title, std::string& actionCaption, int& imageIndex) {
    TK8JXCKCBillProcessor::GetTitles(title, actionCaption, imageIndex);
    switch (ProcessIndex()) {
        case piAudit: title = "申领单审核", actionCaption = "审核"; break;
        case piApprove: title = platform::Format("申领单%d级审批", {int(Level)}), actionCaption = "审批"; break;
        case piGenerateCKD:
            title = CrtKind == 2 ? "申领单二次生成出库单" : "申领单生成出库单";
            actionCaption = CrtKind == 2 ? "二次生成出库单" : "生成出库单";
            break;
        case piExecute: title = "申领单执行", actionCaption = "执行"; break;
        case piClose: title = "申领单关闭", actionCaption = "关闭"; break;
        case piOpen: title = "申领单打开", actionCaption = "打开"; break;
        default: break;
    }
    // Set after the base call, so it replaces any image index chosen there, for every process.
    imageIndex = -1;
}

int64_t TK8JXCSLDBillProcessor::GetResourceID() {
    switch (ProcessIndex()) {
        case piAudit: return 0x6323;
        // Approval has a resource of its own for levels 1 and 2; any other level gives 0, as an
        // unknown process does.
        case piApprove: return Level == 1 ? 0x6353 : Level == 2 ? 0x6354 : 0;
        case piGenerateCKD: return 0x6308;
        case piExecute: return 0x6329;
        case piClose: return 0x6330;
        case piOpen: return 0x6331;
        default: return 0;
    }
}

int TK8JXCSLDBillProcessor::GetHelpContext() {
    return ProcessIndex() == piGenerateCKD ? 11020300 : TK8JXCKCBillProcessor::GetHelpContext();
}

int TK8JXCSLDBillProcessor::DoFillBillModelDescs(std::vector<platform::TListItemData>& list, int32_t selectedModelID) {
    return AddModelDescs(list, 0x1150, true, selectedModelID);
}

bool TK8JXCSLDBillProcessor::BillCanProcess(int32_t index, platform::TAbstractBillBusinessModel& model) {
    // Generating stock-out bills is supported by the processor but refused for a single bill
    // model; its bills come from SelectBills.
    if (!SupportsProcess(index) || index == piGenerateCKD) return false;
    auto* head = model.GetMasterCacheItem();
    // The status counts only when the head row really has that column and has been saved; a row ID
    // of 0 means there is nothing on the server to process.
    if (!head || !head->FindFieldByColumnID(sldhStatus).Item() || KCIntOf(*head, platform::bcRwID) == 0) return false;
    const int32_t status = KCIntOf(*head, sldhStatus);
    switch (index) {
        case piAudit: return status == sldsNew;
        case piApprove:
        case piExecute: return status == sldsAudited;
        case piClose: return status == sldsExecuted;
        case piOpen: return status == sldsClosed;
        default: return false;
    }
}

// Copies the store, department and applicant from the filter row buffer_ into Condi. SelectBills
// must call this before it copies Condi into the request, or the query would run with the previous
// choice.
void TK8JXCSLDBillProcessor::CondiFromCacheItem() {
    Condi.StoreID = KCIntOf(*buffer_, sldhStore);
    Condi.BMID = KCIntOf(*buffer_, sldhDept);
    Condi.ZYID = KCIntOf(*buffer_, sldhMan);
}

trade_common_client::IK8JXCProcessBillsRef TK8JXCSLDBillProcessor::SelectBills() {
    TK8JXCBMSLDBillProcessInfo rec;
    switch (ProcessIndex()) {
        case piAudit: rec.BillState = sldsNew; break;
        // A bill is offered for a level when it has reached the one below: approving level 2 lists
        // audited bills at level 1, and level 1 lists those at level 0. A Level of 0 or less is
        // also treated as 0.
        case piApprove: rec.BillState = sldsAudited, rec.ApprvLevel = Level > 0 ? Level - 1 : 0; break;
        case piGenerateCKD: rec.BillState = sldsExecuted, rec.CrtKind = CrtKind; break;
        case piExecute: rec.BillState = sldsAudited; break;
        case piClose: rec.BillState = sldsExecuted; break;
        case piOpen: rec.BillState = sldsClosed; break;
        default: return TK8JXCKCBillProcessor::SelectBills();
    }
    CondiFromCacheItem();
    rec.Condi = Condi;
    rec.ZTYear = platform::CurrentUIContext().GetCurrYear();
    auto sets = platform::SimpleCall(rec, 0, StockServiceID, {}, {0, 1, 3});
    // An empty reply falls back to the base class's selection, so the result set is never
    // dereferenced when missing.
    if (sets.empty() || !sets.front()) return TK8JXCKCBillProcessor::SelectBills();
    // The same record serves as request and reply: the column indexes and captions are read from
    // it only after the call.
    return std::make_shared<trade_common_client::TK8JXCProcessBills>(sets.front(), rec.BillIDIndex, rec.BillTagIndex,
                                                                     rec.Captions);
}

void TK8JXCSLDBillProcessor::DoProcess(trade_common_client::TBillIDPairDArray& bills, std::string& msg,
                                       const std::string& user) {
    // Turns the process index into the service's operation code; these are separate numberings, so
    // a new process needs its own case. Level is filled only for approval.
    TK8JXCBMSLDPostInfo rec;
    switch (ProcessIndex()) {
        case piAudit: rec.Operation = 0; break;
        case piExecute: rec.Operation = 1; break;
        case piClose: rec.Operation = 2; break;
        case piOpen: rec.Operation = 3; break;
        case piApprove: rec.Operation = 5, rec.Level = Level; break;
        case piGenerateCKD: rec.Operation = 7; break;
        default: TK8JXCKCBillProcessor::DoProcess(bills, msg, user); return;
    }
    rec.Bills = bills;
    rec.UserName = user;
    platform::SimpleCall(rec, 7, StockServiceID, {}, {0, 1});
    // The caller's list is replaced by the one in the record after the call, so code that runs
    // later must use bills as it comes back, not a copy taken before.
    bills = rec.Bills;
    msg = rec.Msg;
}

// ---- the date change -------------------------------------------------------------------------

std::string SLDDateModiSQL(int sqlType, platform::TDateTime date, const std::string& mnum, const std::string& remark,
                           int32_t rowID) {
    // The texts go between the quotes doubled as QuotedStr doubles them.
    auto inner = [](const std::string& text) {
        const std::string quoted = platform::QuotedStr(text);
        // The statement template brings its own outer quotes, so the pair added by QuotedStr is
        // cut off and only the doubled inner ones stay: it's becomes 'it''s' and then it''s. Empty
        // text gives two quotes and leaves nothing.
        return quoted.substr(1, quoted.size() - 2);
    };
    return "update jxc_sldh set\r\nbilldate = " + platform::DateTimeToSqlStr(sqlType, date, false) + ",\r\n" +
           "MNum = '" + inner(mnum) + "',\r\n" + "Remark = '" + inner(remark) + "'\r\n" +
           "where RWID = " + std::to_string(rowID);
}

TK8SLDDateModiFrame::TK8SLDDateModiFrame() {
    SetCaption("物品信息");
    // Everything but Cancel stays disabled until CreateNotify has received a head row, so OK
    // cannot be clicked without a bill to write to.
    for (platform::TControl* c : std::initializer_list<platform::TControl*>{&edtBillDate, &edtMNum, &edtRemark, &btnOK})
        c->SetEnabled(false);
    btnCancel.ModalResult = 2;
    btnOK.OnClick = [this](platform::TComponent&) { btnOKClick(); };
}

void TK8SLDDateModiFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    auto* row = dynamic_cast<TK8CacheItem*>(object);
    // Other objects, and rows of other tables, are ignored and leave the controls disabled.
    if (!row || row->GetTableID() != tbl_JXC_SLDH) return;
    // The frame keeps a reference to the caller's row, not a copy; btnOKClick writes the new
    // values back through it.
    head_ = row;
    auto date = row->FieldByColumnID(15);
    edtBillDate.SetText(date.IsNull() ? std::string() : platform::DateToStr(date.AsDateTime()));
    edtMNum.SetText(KCTextOf(*row, sldhMNum));
    edtRemark.SetText(KCTextOf(*row, sldhRemark));
    for (platform::TControl* c : std::initializer_list<platform::TControl*>{&edtBillDate, &edtMNum, &edtRemark, &btnOK})
        c->SetEnabled(true);
}

void TK8SLDDateModiFrame::btnOKClick() {
    if (!head_) {
        SetModalResult(2);
        return;
    }
    platform::TDateTime date = 0;
    // The step relies on RaiseMsgToUI not returning: otherwise the date would still be 0 when the
    // statement is built. An empty date is refused here too if it does not parse.
    if (!platform::TryStrToDate(edtBillDate.Text(), date)) platform::RaiseMsgToUI("日期格式无效：" + edtBillDate.Text());
    auto& context = platform::CurrentUIContext();
    const std::string sql =
        SLDDateModiSQL(context.GetSqlType(), date, edtMNum.Text(), edtRemark.Text(), KCIntOf(*head_, platform::bcRwID));
    // The database is written before the cached row. If no row was updated, the dialog closes like
    // a cancel and the row on screen still matches what is stored.
    if (context.ExecuteSQL(sql) <= 0) {
        SetModalResult(2);
        return;
    }
    // Column 15 is the bill date, the same column CreateNotify reads. The three assignments mirror
    // the three columns of the update, so a field added to one must be added to the other.
    head_->FieldByColumnID(15).SetAsDateTime(date);
    head_->FieldByColumnID(sldhMNum).SetAsString(edtMNum.Text());
    head_->FieldByColumnID(sldhRemark).SetAsString(edtRemark.Text());
    SetModalResult(1);
}

}  // namespace stock_client
