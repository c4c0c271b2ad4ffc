/*
 * Runs batch audit, voucher creation and voucher cancelling for stock-in and stock-out bills. One
 * shared base does the work and reads what differs between the two directions from a constant
 * descriptor, so a subclass adds little more than its selection record type. The process index
 * steers titles, rights, help, selection and execution, and has to be set before any of them is
 * called. A run goes from the filter buffer into the condition, through the selection call to a
 * list of bills, and then through DoProcess with the chosen bills. Audits go to the inventory
 * service, while both voucher directions go through JXC_UI_CreatePZ.
 */
#include "K8JXC_Util_KCProcessors.h"

#include "K8_Util_KC_CreatePZ.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"

namespace stock_client {

using namespace platform::stock_jobs;
using trade_common_client::piAudit;
using trade_common_client::piCreatePZ;
using trade_common_client::piUnCreatePZ;

K8_REGISTER_MODELS(TK8JXCRKDBillProcessor, TK8JXCRKDBillPrcsrForCreatePZ, TK8JXCRKDBillPrcsrForMergeCreatePZ,
                   TK8JXCRKDBillPrcsrForUnCreatePZ, TK8JXCCKDBillProcessor, TK8JXCCKDBillPrcsrForCreatePZ,
                   TK8JXCCKDBillPrcsrForMergeCreatePZ, TK8JXCCKDBillPrcsrForUnCreatePZ);

namespace {
// The values are matched to TKCProcessKind by position. The merged title comes before the single
// one, yet the help contexts put single before merged; two swapped strings would still compile.
const TKCProcessKind kStockIn = {0x110f, tbl_JXC_RKDH, rkdhStatus, rkdhVoucher, 0x12120051, 1,
                                 "入库单审核", "合并入库单生成凭证", "单张入库单生成凭证", "入库单取消生成凭证", "取消",
                                 {11020100, 11030100, 11030300, 11040100}};
const TKCProcessKind kStockOut = {0x111f, tbl_JXC_CKDH, ckdhStatus, ckdhVoucher, 0x12120052, 0,
                                  "出库单审核", "合并出库单生成凭证", "单张出库单生成凭证", "出库单取消生成凭证",
                                  "取消生成的凭证", {11020200, 11030200, 11030400, 11040200}};

// Reads an integer from a head that may be absent. The flag separates a missing head or column (0,
// false) from a null value (0, true), so a null status counts as status 0.
int32_t HeadInt(platform::TK8CacheItem* head, int16_t column, bool& present) {
    present = false;
    if (!head) return 0;
    auto f = head->FindFieldByColumnID(column);
    if (!f.Item()) return 0;
    present = true;
    return f.IsNull() ? 0 : f.AsInteger();
}
}  // namespace

// The address of the kind is kept, so the kind must outlive the processor; the two constants above
// do. Without a logged-in user the condition dates keep their defaults.
TK8JXCKCInOutBillProcessor::TK8JXCKCInOutBillProcessor(const TKCProcessKind& kind)
    : kind_(&kind), buffer_(platform::TableLabelByID(kind.HeadTable).CreateEmptyCacheItem()) {
    SetSupportedProcessIndex(piAudit);
    // The period's first day (the login month's) up to the login date.
    if (auto* context = platform::FindCurrentUIContext(); context && context->IsLoggedIn()) {
        const platform::TDateTime login = context->GetCurrLoginDate();
        Condi.BillDateFrom = context->DateRangeOfPeriod(context->GetCurrYearByLoginDate(), context->GetCurrMonth()).first;
        Condi.BillDateTo = login;
    }
}

bool TK8JXCKCInOutBillProcessor::SupportsProcess(int32_t index) {
    return index == piAudit || index == piCreatePZ || index == piUnCreatePZ;
}

// Auditing needs status 0. Voucher work needs status 16 and a voucher column: with voucher 0 the
// bill can get one, with voucher 37 it can be cancelled but not created again.
bool TK8JXCKCInOutBillProcessor::BillCanProcess(int32_t index, platform::TAbstractBillBusinessModel& model) {
    if (!SupportsProcess(index)) return false;
    auto* head = model.GetMasterCacheItem();
    bool has = false;
    const int32_t id = HeadInt(head, platform::bcRwID, has);
    const int32_t status = HeadInt(head, kind_->StatusColumn, has);
    // The second HeadInt call has overwritten the flag, so it now speaks for the status column; a
    // missing row ID is caught by its value 0.
    if (id == 0 || !has) return false;
    if (index == piAudit) return status == 0;
    bool hasVoucher = false;
    const int32_t voucher = HeadInt(head, kind_->VoucherColumn, hasVoucher);
    if (status != 16 || !hasVoucher) return false;
    return index == piCreatePZ ? voucher == 0 : voucher > 0;
}

void TK8JXCKCInOutBillProcessor::GetTitles(std::string& title, std::string& actionCaption, int& imageIndex) {
    TK8JXCKCBillProcessor::GetTitles(title, actionCaption, imageIndex);
    switch (ProcessIndex()) {
        case piAudit: title = kind_->AuditTitle, actionCaption = "审核"; break;
        case piCreatePZ:
            title = OneCall() ? kind_->MergedTitle : kind_->SingleTitle;
            actionCaption = OneCall() ? "合并生成凭证" : "单张生成凭证";
            break;
        case piUnCreatePZ: title = kind_->CancelTitle, actionCaption = kind_->CancelCaption; break;
        default: break;
    }
    // Set last, so that it replaces whatever image the base chose.
    imageIndex = -1;
}

// The right depends on the bill model in the condition as well as on the process, so DoSetModelID
// has to run first. An unknown model or process gives 0.
int64_t TK8JXCKCInOutBillProcessor::GetResourceID() {
    const auto* row = JXC_KC_FindModelDec(Condi.ModelID);
    if (!row) return 0;
    if (ProcessIndex() == piAudit) return row->AuditResID;
    if (ProcessIndex() == piCreatePZ || ProcessIndex() == piUnCreatePZ) return row->VoucherResID;
    return 0;
}

int TK8JXCKCInOutBillProcessor::GetHelpContext() {
    switch (ProcessIndex()) {
        case piAudit: return kind_->HelpContexts[0];
        // Index 1 is the single voucher page and index 2 the merged one, following the order of
        // the descriptor's array.
        case piCreatePZ: return kind_->HelpContexts[OneCall() ? 2 : 1];
        case piUnCreatePZ: return kind_->HelpContexts[3];
        default: return TK8JXCKCBillProcessor::GetHelpContext();
    }
}

int TK8JXCKCInOutBillProcessor::DoFillBillModelDescs(std::vector<platform::TListItemData>& list,
                                                     int32_t selectedModelID) {
    // Both calls list the models of the same group; the flag is true for auditing and false for
    // the two voucher processes. Other indexes answer -1 and leave the list alone.
    if (ProcessIndex() == piAudit) return AddModelDescs(list, kind_->Group, true, selectedModelID);
    if (ProcessIndex() == piCreatePZ || ProcessIndex() == piUnCreatePZ)
        return AddModelDescs(list, kind_->Group, false, selectedModelID);
    return -1;
}

void TK8JXCKCInOutBillProcessor::CondiFromCacheItem() {
    auto id = [this](const char* name) {
        // Fields are looked up by name here, so a head table without one of them gives 0 instead
        // of failing, just as a null does.
        auto f = buffer_->FindField(name);
        return f.Item() && !f.IsNull() ? f.AsInteger() : 0;
    };
    Condi.GYSID = id("GYSID");
    Condi.StoreID = id("StoreID");
    Condi.BMID = id("BMID");
    Condi.ZYID = id("ZYID");
    Condi.KGYID = id("KGYID");
}

// Turns the process into the pair of states sent to the service: auditing asks for 0 and 0,
// creation for 16 and 1, cancelling for 16 and 2.
IK8JXCProcessBillsRef TK8JXCKCInOutBillProcessor::SelectBills() {
    int32_t state = 0;
    uint8_t pzState = 0;
    switch (ProcessIndex()) {
        case piAudit: break;
        case piCreatePZ: state = 16, pzState = 1; break;
        case piUnCreatePZ: state = 16, pzState = 2; break;
        default: return TK8JXCKCBillProcessor::SelectBills();
    }
    // Must come before the call, because the selection record takes a copy of the condition; IDs
    // moved later would miss the request.
    CondiFromCacheItem();
    int idIndex = -1, tagIndex = -1;
    std::vector<std::string> captions;
    auto sets = CallSelection(state, pzState, idIndex, tagIndex, captions);
    if (sets.empty() || !sets.front()) return TK8JXCKCBillProcessor::SelectBills();
    return std::make_shared<trade_common_client::TK8JXCProcessBills>(sets.front(), idIndex, tagIndex, captions);
}

namespace {
// Fills and sends a selection record (either direction's type).
template <class R>
std::vector<platform::IQELRecordSet> SendSelection(const TK8JXCRKDProcessFilterCondi& condi, int32_t state,
                                                   uint8_t pzState, int& idIndex, int& tagIndex,
                                                   std::vector<std::string>& captions) {
    // R can be either direction's record since both have the same member names. The two indexes
    // and the captions are read after the call, as the reply fills them. They are handed back even
    // when no record set came, and SelectBills then ignores them.
    auto& context = platform::CurrentUIContext();
    R rec;
    rec.ZTYear = context.GetCurrYear();
    rec.OrgID = context.GetOrgRwID();
    rec.BillState = state;
    rec.PZState = pzState;
    rec.Condi = condi;
    auto sets = platform::SimpleCall(rec, 0, StockServiceID, {}, {0, 1, 3});
    idIndex = rec.BillIDIndex;
    tagIndex = rec.BillTagIndex;
    captions = rec.Captions;
    return sets;
}
}  // namespace

// The list and message are replaced by the record's after the call. If the call throws, the
// exception passes through and both stay as the caller gave them.
void TK8JXCKCInOutBillProcessor::AuditBills(TBillIDPairDArray& bills, std::string& msg, const std::string& user) {
    TK8JXCCRKDPostInfo rec;
    rec.Bills = bills;
    rec.UserName = user;
    rec.Flag = 1;
    rec.Direction = kind_->Direction;
    platform::SimpleCall(rec, 7, StockServiceID, {}, {0, 1});
    bills = rec.Bills;
    msg = rec.Msg;
}

void TK8JXCKCInOutBillProcessor::CreatePZs(TBillIDPairDArray& bills, std::string& msg, bool create,
                                           const std::string& user) {
    try {
        JXC_UI_CreatePZ(this, Condi.ModelID, bills, OneCall(), create, user);
        // Reached only when the voucher function returned normally, so an empty list means that
        // nothing is left over. On a platform exception the list is not cleared and the text goes
        // to msg; exceptions of other types pass on to the caller.
        bills.clear();
    } catch (const platform::EQELException& e) {
        msg = e.what();
    }
}

// The voucher processes share one method and differ in the create flag; whether vouchers are
// merged is read there from OneCall.
void TK8JXCKCInOutBillProcessor::DoProcess(TBillIDPairDArray& bills, std::string& msg, const std::string& user) {
    switch (ProcessIndex()) {
        case piAudit: AuditBills(bills, msg, user); break;
        case piCreatePZ: CreatePZs(bills, msg, true, user); break;
        case piUnCreatePZ: CreatePZs(bills, msg, false, user); break;
        default: TK8JXCKCBillProcessor::DoProcess(bills, msg, user); break;
    }
}

TK8JXCRKDBillProcessor::TK8JXCRKDBillProcessor() : TK8JXCKCInOutBillProcessor(kStockIn) {}

// Supplies the record type that SelectBills in the base cannot know.
std::vector<platform::IQELRecordSet> TK8JXCRKDBillProcessor::CallSelection(int32_t state, uint8_t pzState,
                                                                           int& idIndex, int& tagIndex,
                                                                           std::vector<std::string>& captions) {
    return SendSelection<TK8JXCRKDBillProcessInfo>(Condi, state, pzState, idIndex, tagIndex, captions);
}

TK8JXCCKDBillProcessor::TK8JXCCKDBillProcessor() : TK8JXCKCInOutBillProcessor(kStockOut) {}

std::vector<platform::IQELRecordSet> TK8JXCCKDBillProcessor::CallSelection(int32_t state, uint8_t pzState,
                                                                           int& idIndex, int& tagIndex,
                                                                           std::vector<std::string>& captions) {
    // The stock-out record takes the same condition type as the stock-in one, so a change to that
    // type affects both directions.
    return SendSelection<TK8JXCCKDBillProcessInfo>(Condi, state, pzState, idIndex, tagIndex, captions);
}

}  // namespace stock_client
