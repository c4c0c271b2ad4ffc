/*
 * Implements the shared gatekeeping of the fixed-asset bills: who may add, change, save or delete
 * one, what a save cleans up and fills in first, and how a new card code is put together.
 * CustomizeModel loads the bill configuration, and the fill, check and code methods then work from
 * it. A save runs through BeforeSave, CheckSavedBill and AfterSave, with the first two noting
 * their progress in saveSteps_. Requests from the card screens enter through FilterDeal and are
 * answered by DoEditCard, which writes the answer back into the request itself. Refusals are
 * mostly texts from rule functions, where an empty text means permission.
 */
#include "K8_Util_ASSERTModel.h"

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>

#include "platform/billdesign/exsqls.h"
#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace assets_models {

using assets_jobs::TK8AssetTabsFilter;
using assets_jobs::TNotifyType;
using namespace assets_jobs;

namespace {

// Gives 0 both without a UI context and before login, so the rule functions that take the
// organisation must cope with 0.
int32_t LoginOrgRwID() {
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    return context && context->IsLoggedIn() ? context->GetOrgRwID() : 0;
}

// A value counts as zero when it is empty, null or reads as the number 0.
bool IsZeroValue(const platform::TQELPrmtrObjFld& field) {
    if (field.IsNull()) return true;
    const std::string text = field.AsString();
    if (text.empty()) return true;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text has to be consumed by the conversion: "0.00" counts as zero, while "0A" stops
    // at the A and counts as a value. Plain text such as a name converts nothing and is a value
    // too.
    return end && *end == '\0' && value == 0.0;
}

}  // namespace

TASSERTBusinessModel::TASSERTBusinessModel() {
    billCfg_.Data.BillType = ModelId();
    billCfg_.Data.SrcTableID = AssetCardTableID;
    // The handler brackets ASSERTsSelected, the hook subclasses override, in one update. It
    // captures this, which holds because cardFilter_ is a member of the same model.
    cardFilter_.OnSelected = [this](platform::TQELBase*) {
        BeginUpdate(1u << 2);
        try {
            ASSERTsSelected();
        } catch (...) {
            // The update has to be closed on the failure path as well, or BeginUpdate would stay
            // unmatched after an exception from a subclass's hook.
            EndUpdate();
            throw;
        }
        EndUpdate();
    };
    EventTracer().RegisterNotify(
        [this](int style, platform::TBizEventTracer& tracer) { DoTracerNotify(style, tracer); });
}

TASSERTBusinessModel::~TASSERTBusinessModel() = default;

// Style 0 registers the formula functions for this model and style 1 releases them; other styles,
// or a tracer without a registry, change nothing.
void TASSERTBusinessModel::DoTracerNotify(int style, platform::TBizEventTracer& tracer) {
    platform::IBillFunctionRegistry* registry = tracer.FunctionRegistry();
    if (!registry) return;
    if (style == 0) registry->RegisterFunctions(*this, std::make_unique<TAssertBillFunctions>());
    else if (style == 1) registry->ReleaseFunctions(*this);
}

void TASSERTBusinessModel::CustomizeModel() {
    platform::TAllFunctionBillBusinessModel::CustomizeModel();
    // Without a UI context no configuration is read: cfgItem_ stays empty, which later makes
    // SaveBillCfg return false, and codeMode_ keeps its earlier value.
    if (platform::FindCurrentUIContext()) {
        cfgItem_ = LoadAssetBillCfg(billCfg_, ModelId(), BizType());
        codeMode_ = billCfg_.Data.CodeMode;
    }
    // A bill without detail puts a null pointer in the list, which the loop skips.
    for (platform::TK8CtrlColumnSets* sets : {&GetMasterCtrlColumnSets(), HasDetail() ? &GetDetailCtrlColumnSets() : nullptr})
        if (sets) billCfg_.BuildDestTblbCfgItems(sets->TableLabel());
    // Comes last so that a subclass's override already finds codeMode_ taken from the
    // configuration.
    SetCodeInfoRec(codeInfo_);
}

bool TASSERTBusinessModel::BillCfgFillCacheItems(platform::TQELCacheItem& target,
                                                  const platform::TQELCacheItem& source) {
    return billCfg_.FillCacheItem(target, source);
}

// Relies on InsertItem having appended the row: the last index is made current and then filled.
// When the insert is refused, no existing row is touched.
void TASSERTBusinessModel::NewDtlItem(const platform::TQELCacheItem& source) {
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    if (!InsertItem(0, -1, 1)) return;
    details.SetIndexSilently(details.RowCount() - 1);
    if (platform::TK8CacheItem* row = details.CurrentItem()) BillCfgFillCacheItems(*row, source);
}

void TASSERTBusinessModel::FillBillByFilter(int64_t srcTableID, const std::vector<platform::TQELCacheItem*>& rows) {
    if (srcTableID <= 0) return;
    // Placeholder rows go before new ones arrive; an empty selection leaves them alone at this
    // point.
    if (!rows.empty()) ClearZeroDtlRows();
    if (platform::TK8CacheItem* head = GetMasterCacheItem()) {
        for (const platform::TQELCacheItem* row : rows)
            if (row) BillCfgFillCacheItems(*head, *row);
        RefreshCtrlColumnSets(GetMasterCtrlColumnSets().TableID());
    }
    if (!HasDetail()) return;
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    // Depends on the mode alone, so in mode 1 an empty selection also empties the detail.
    if (billCfg_.Data.SelMode == 1 && details.RowCount() > 0) DeleteItem(0, 0, details.RowCount());
    // The filter lines apply to detail rows only. A row they reject has still been mapped into the
    // head above.
    for (const platform::TQELCacheItem* row : rows)
        if (row && billCfg_.CheckCacheItemByFilter(*row)) NewDtlItem(*row);
    RefreshCtrlColumnSets(details.TableID());
}

bool TASSERTBusinessModel::SaveBillCfg() {
    if (!CheckRight(DefineBillCfgResID())) return false;
    if (!cfgItem_) return false;
    platform::SaveBillCfg(billCfg_, *cfgItem_);
    return true;
}

void TASSERTBusinessModel::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    platform::TAllFunctionBillBusinessModel::DefineObjFilter(d);
    d.Define(this, &TASSERTBusinessModel::FilterDeal);
    BindAssetActions();
}

// The 0 case is decided before the context is looked up, so an operation not under rights passes
// even without a context. Any other right is refused with the message when there is no context.
bool TASSERTBusinessModel::CheckRight(int64_t resID, const char* message) {
    if (resID == 0) return true;
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    if (context && context->HasResourceRight(resID)) return true;
    platform::K8MsgHint(message);
    return false;
}

bool TASSERTBusinessModel::CheckBillCanOpen() {
    const std::string refusal = BillCanOpenRefusal(TAssetEditions::Current(), LoginOrgRwID());
    if (refusal.empty()) return true;
    platform::K8MsgHint(refusal);
    return false;
}

bool TASSERTBusinessModel::CheckZTIsCanEditBills() {
    const int32_t org = LoginOrgRwID();
    // The count of child organisations is handed over as a function, so its query runs only if the
    // rule asks for it. A null result counts as 0.
    const std::string refusal =
        SummaryAccountSetRefusal(TAssetEditions::Current(), CurrentAccountSetKind(), org, [org]() {
            platform::Variant v = platform::CurrentUIContext().OpenValue(ChildOrgCountSql(org));
            return v.IsNull() ? 0 : static_cast<int>(v.AsInteger());
        });
    if (refusal.empty()) return true;
    platform::K8MsgHint(refusal);
    return false;
}

bool TASSERTBusinessModel::MustSuggestVlided() {
    platform::TQELPrmtrObjFld* flag = GetMasterCtrlColumnSets().FindField("ConfirmFlag");
    // The presence of the flag is passed apart from its value, so the rule can tell a head without
    // ConfirmFlag from an unconfirmed bill.
    return MustSuggestValidated(TAssetEditions::Current(), flag != nullptr, flag && flag->AsBoolean(), copying_,
                                tag_);
}

void TASSERTBusinessModel::suggestVlidtd() { platform::K8MsgHint(MsgSuggestConfirm); }

// Stops at the first refusal, so the user sees a single message. The account-set refusal is final
// here, whereas BeforeSave lets the PERY edition continue.
bool TASSERTBusinessModel::BeforeAdd() {
    if (!CheckRight(DefineAddResID())) return false;
    if (!CheckBillCanOpen()) return false;
    return CheckZTIsCanEditBills();
}

void TASSERTBusinessModel::ClearZeroDtlRows() {
    if (!HasDetail()) return;
    platform::TK8CtrlColumnSets& sets = GetDetailCtrlColumnSets();
    const int keep = sets.CurrentIndex();
    // Runs from the last row to the first because a deletion shifts the rows behind it, which have
    // already been visited.
    for (int row = sets.RowCount() - 1; row >= 0; --row) {
        sets.SetIndexSilently(row);
        bool zero = true;
        for (int k = 0; k < sets.Count() && zero; ++k) {
            // Columns without a field are passed over, and the first non-zero value ends the scan
            // and saves the row.
            platform::TQELPrmtrObjFld* field = sets.FindField(sets.Items(k).FieldName());
            if (field && !IsZeroValue(*field)) zero = false;
        }
        if (zero) DeleteItem(0, row);
    }
    // Restores the position, limited to what is left: with index 4 of five rows and two deleted,
    // it becomes 2. With no rows left it becomes -1.
    sets.SetIndexSilently(std::min(keep, sets.RowCount() - 1));
}

std::string TASSERTBusinessModel::GetName() const {
    std::string name = platform::TAllFunctionBillBusinessModel::GetName();
    if (!name.empty()) return name;
    uint32_t master = 0, detail = 0, assist = 0;
    if (!DefDefTable(master, detail, assist) || master == 0) return name;
    const platform::TQELDBTableLabel* head = platform::TableLabelOfID(master);
    return head ? head->Caption() : name;
}

bool TASSERTBusinessModel::BeforeSave() {
    // Each step is noted before it is tried, so after a refusal the last entry names the step that
    // failed. A new check needs its own entry ahead of it.
    saveSteps_.clear();
    const TAssetEditions ed = TAssetEditions::Current();
    saveSteps_.push_back("right");
    if (!CheckRight(DefineSaveResID())) return false;
    saveSteps_.push_back("clear zero rows");
    ClearZeroDtlRows();
    saveSteps_.push_back("delete blank rows");
    DeleteBlankRows();
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    saveSteps_.push_back("year");
    if (ed.ZCGL) {
        platform::TQELPrmtrObjFld* date = head.FindField("BillDate");
        platform::TQELPrmtrObjFld* year = head.FindField(int16_t(4));
        platform::TK8UIContext* context = platform::FindCurrentUIContext();
        if (date && year && context && !date->IsNull()) {
            const int billYear = platform::YearOf(date->AsDateTime());
            // The year is filled in only when it is blank or 0 and the bill date lies outside the
            // session's year. With a session in 2024, a bill dated 2023 gets 2023; one dated 2024
            // is left as it is.
            if (billYear != context->GetCurrYear() && (year->IsNull() || year->AsString().empty() || year->AsString() == "0"))
                year->SetAsInteger(billYear);
        }
    }
    saveSteps_.push_back("guid");
    if (platform::TQELPrmtrObjFld* guid = head.FindField(int16_t(platform::bcRowGuid)); guid) {
        // An identifier already present is kept, so saving a bill again does not change its
        // identity.
        if (guid->IsNull() || guid->AsString().empty() || guid->AsGUID() == platform::TGUID{})
            guid->SetAsGUID(platform::CreateGUID());
    }
    saveSteps_.push_back("organisation");
    if (!CheckBillCanOpen()) return false;
    saveSteps_.push_back("account set");
    // The check runs before PERY is consulted, so in that edition the user still sees the hint and
    // the save goes on.
    if (!CheckZTIsCanEditBills() && !ed.PERY) return false;
    saveSteps_.push_back("inherited");
    return platform::TAllFunctionBillBusinessModel::BeforeSave();
}

// The script refuses by producing messages; none means consent. A blank script, or a bill without
// a head row, passes without running anything.
bool TASSERTBusinessModel::RunCheckSQL(const std::string& script) {
    if (script.find_first_not_of(" \t\r\n") == std::string::npos) return true;
    if (!GetMasterCacheItem()) return true;
    const platform::TExSQLsResult result = platform::ExecuteExSQLs(*this, script);
    if (result.Messages.empty()) return true;
    platform::K8MsgHint(result.Messages);
    return false;
}

bool TASSERTBusinessModel::CheckBeforeBillSave() { return RunCheckSQL(billCfg_.Data.BeforeSaveSQL); }

bool TASSERTBusinessModel::CheckBeforeBillDel() { return RunCheckSQL(billCfg_.Data.BeforeDelSQL); }

bool TASSERTBusinessModel::BeforeDelete() {
    // The head's facts are taken first, while the row is still there, even if a check then refuses
    // the deletion.
    KeepDeletedHead();
    return CheckBeforeBillDel() && platform::TAllFunctionBillBusinessModel::BeforeDelete();
}

bool TASSERTBusinessModel::CheckSavedBill() {
    saveSteps_.push_back("check");
    // The configured script runs only after the inherited check has passed, and sees the bill as
    // already written despite the "before" in its name.
    return platform::TAllFunctionBillBusinessModel::CheckSavedBill() && CheckBeforeBillSave();
}

void TASSERTBusinessModel::AfterSave() {
    platform::TAllFunctionBillBusinessModel::AfterSave();
    if (MustSuggestVlided()) suggestVlidtd();
}

bool TASSERTBusinessModel::CheckIsCanModify() {
    platform::TQELPrmtrObjFld* flag = GetMasterCtrlColumnSets().FindField("ConfirmFlag");
    // A head without ConfirmFlag counts as not modifiable, and through CheckIsCanDelete as not
    // deletable.
    return flag && !flag->AsBoolean();
}

bool TASSERTBusinessModel::CheckIsCanDelete() { return CheckIsCanModify(); }

bool TASSERTBusinessModel::BillCanModify() {
    if (!CheckRight(DefineModifyResID())) return false;
    if (!CheckIsCanModify()) {
        platform::K8MsgHint(MsgConfirmedNoModify);
        return false;
    }
    // State 4 blocks a change here but is absent from the list in BillCanDelete, so a bill whose
    // approval rows are all in state 4 can still be deleted.
    if (TAssetEditions::Current().KVD && GetBillAuditData({1, 2, 3, 4})) {
        platform::K8MsgHint(MsgAuditedNoModify);
        return false;
    }
    return true;
}

bool TASSERTBusinessModel::BillCanDelete() {
    if (!CheckRight(DefineDeleteResID())) return false;
    if (!CheckIsCanDelete()) {
        platform::K8MsgHint(MsgConfirmedNoDelete);
        return false;
    }
    if (TAssetEditions::Current().KVD && GetBillAuditData({1, 2, 3})) {
        platform::K8MsgHint(MsgAuditedNoDelete);
        return false;
    }
    return true;
}

void TASSERTBusinessModel::FilterDeal(platform::TQELFilterEvent& e, TK8AssetTabsFilter& msg) {
    // Skipping its own messages keeps the model from answering requests it sent out itself.
    if (e.Mode != 3 || e.Sender == this) return;
    DoEditCard(msg, e.Handled);
}

void TASSERTBusinessModel::DoEditCard(TK8AssetTabsFilter& request, bool& handled) {
    lastRequest_.Data = {};
    // Copied before any answer is written, since the answer overwrites NotifyType, the same field
    // that carries the question.
    lastRequest_.Assign(request);
    auto& d = request.Data;
    auto answer = [&d](bool yes) { d.NotifyType = yes ? ntYes : ntNo; };
    const uint8_t billState = GetBillState();
    const bool newOrEditing = billState == 1 || billState == 2;
    switch (d.NotifyType) {
    // The answer is set to no before the operation and replaced by its result, so an exception
    // leaves a no behind rather than the original question. The four cases below follow the same
    // pattern.
    case ntCardChanged: answer(false); answer(CloseBill(false)); handled = true; break;
    case ntNewCard: answer(false); answer(AddBill()); handled = true; break;
    case ntDelCard: answer(false); answer(DelBill()); handled = true; break;
    case ntModifyCard: answer(false); answer(ModBill()); handled = true; break;
    case ntSaveCard: answer(false); answer(SaveBill()); handled = true; break;
    case ntConfirmCard: ExecuteAction(aaConfirm); handled = true; break;
    case ntSelCard: ExecuteAction(aaCard); handled = true; break;
    case ntPrintCard: PrintBill(0); handled = true; break;
    case ntFindCard:
        try {
            // A bill ID below 1 asks for a new bill. No yes or no is given for this request; it is
            // only marked as handled.
            if (d.BillID < 1) AddBill();
            else FindBill(d.BillID);
        } catch (const std::exception&) {
        }
        handled = true;
        break;
    case ntCanChange:
        // A bill that is not being entered or edited may be left at once. Otherwise the answer
        // falls back to no until BillIsCanChanged agrees, and the other screens are then told with
        // ntSaveCarded.
        answer(true);
        if (newOrEditing) {
            answer(false);
            if (BillIsCanChanged(true)) {
                answer(true);
                TK8AssetTabsFilter saved;
                saved.Data.NotifyType = ntSaveCarded;
                DoFilterObject(saved, 0);
            }
        }
        handled = true;
        break;
    case ntQueryCardActionState: answer(newOrEditing); handled = true; break;
    case ntQueryModifyActionState: answer(BillCanModify()); handled = true; break;
    case ntQueryDelActionState: answer(BillCanDelete()); handled = true; break;
    case ntQueryConfirmActionState: {
        platform::TQELPrmtrObjFld* flag = GetMasterCtrlColumnSets().FindField("ConfirmFlag");
        platform::TQELPrmtrObjFld* id = GetMasterCtrlColumnSets().FindField("RwID");
        // Confirming is offered only for an unconfirmed bill with a row ID of at least 1; a
        // missing field of either kind means no.
        answer(flag && !flag->AsBoolean() && id && id->AsInteger() >= 1);
        handled = true;
        break;
    }
    case ntQuerySaveActionState: answer(billState != 3); handled = true; break;
    // This case and the next leave handled as it came, unlike the ones above.
    case ntAuditSubmit: ExecuteAction(aaAuditSubmit); break;
    case ntAccessoryCHG: ExecuteAction(aaModifyDetail); break;
    default: break;
    }
}

std::string TASSERTBusinessModel::NewCardCode(const TCodeInfoRec& layout, int32_t& pipeNo, int step) {
    const TAssetEditions ed = TAssetEditions::Current();
    // Other editions get an empty code, and pipeNo stays as the caller passed it.
    if (!ed.VerCfgIsXZSY || ed.RAHM) return "";
    platform::TK8UIContext& context = platform::CurrentUIContext();
    TCodeInfoRec info = layout;
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    const std::string table = head.TableLabel().TableName();
    platform::TK8CtrlColumnSet* codeSet = head.FindColumnSet(int16_t(6));
    const std::string column = codeSet ? codeSet->FieldName() : "StdCode";

    platform::Variant org = context.OpenValue(OrgCodeSql(OrgCodeColumn(codeMode_, ed), context.GetOrgRwID()));
    if (!org.IsNull()) info.Prefix = org.AsString();
    else info.Prefix.append(static_cast<size_t>(std::max(info.PrefixLen, 0)), '0');

    if (codeMode_ == CodeModeRule) {
        // The rule's number is used as it comes; the step does not apply.
        info.SerialNo = ReadRuleSerialNo(context.GetOrgRwID());
    } else {
        platform::Variant serial = context.OpenValue(MaxSerialSql(context.GetSqlType(), info, table, column));
        // The prefix has to be settled by now because the query receives info. A highest number of
        // 41 with step 1 gives 42; with no number found, counting starts from 0 and gives 1.
        info.SerialNo = (serial.IsNull() ? 0 : static_cast<int32_t>(serial.AsInteger())) + step;
    }

    info.CheckSeed = CardCheckSeed;
    const std::string code = BuildCode(info, codeMode_, ed);
    if (head.FindField("PipeNo")) {
        platform::Variant pipe = context.OpenValue(NextPipeNoSql(BillStyle(), table));
        // A null result means numbering starts at 1.
        pipeNo = pipe.IsNull() ? 1 : static_cast<int32_t>(pipe.AsInteger());
    }
    return code;
}

K8_REGISTER_BILLMODELS(TASSERTBusinessModel);

namespace {

// The package's formula and script wrapper, once at load.
const bool kAssetScriptsRegistered = [] {
    // Runs while the namespace's constants are initialised, so it must not rely on a UI context or
    // login. The returned true merely gives the constant a value.
    platform::RegBillDsgnFormular({0, "固定资产函数", "计算折旧金额", "GD_AssertDPRCTValue",
                                   "GD_AssertDPRCTValue(ACardNO: Integer) 根据传入的卡片编号ACardNO计算该卡片的折旧金额。",
                                   "GD_AssertDPRCTValue()"});
    platform::scriptpack::ObjectWrappers().RegisterObjectWrapper<TK8ASSERTObjWrapper>();
    return true;
}();

}  // namespace

}  // namespace assets_models
