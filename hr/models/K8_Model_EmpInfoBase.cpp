/*
 * Drives a personnel bill from filter messages instead of its own controls: one message chooses
 * the active bill, others change the employee, run operations or ask for the state. The flag
 * active_ decides whether a model reacts, so several bills can listen to the same messages. The
 * current employee in empGuid_ feeds the browse filter and is written into the row by BeforeSave.
 * Models with a bill configuration load it in CustomizeModel and run its SQL scripts around the
 * save; those built with TWithoutBillCfg skip both and save directly.
 */
#include "K8_Model_EmpInfoBase.h"

#include "platform/billdesign/billattach.h"
#include "platform/billdesign/exsqls.h"
#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/local/billstoreservice.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/sqlcompat.h"

namespace hr_models {

using platform::TQELFilterEvent;

std::string EmpGuidCondition(const std::string& alias, const std::string& empGuid, int sqlType) {
    platform::TGUID guid;
    // Text that is no GUID becomes the zero GUID, so the condition remains valid SQL and the raw
    // text never enters it.
    if (!platform::TryStringToGUID(empGuid, guid)) guid = platform::TGUID{};
    return alias + ".EmpGuid=" + platform::GUIDToSqlStr(sqlType, guid);
}

TEmpInfoBaseModel::TEmpInfoBaseModel() = default;
// Turns off the configuration for the model's whole life: no loading, no scripts around the save,
// no configuration or attachment operation, and the simpler path in BeforeSave.
TEmpInfoBaseModel::TEmpInfoBaseModel(TWithoutBillCfg) : hasBillCfg_(false) {}
TEmpInfoBaseModel::~TEmpInfoBaseModel() = default;

void TEmpInfoBaseModel::InitModel() {
    TBaseFunctionBillBusinessModel::InitModel();
    billViewAtom_.ClearData();
    billViewAtom_.ViewSet.ClearData();
    billCfg_.ClearData();
    // Set after ClearData, which could otherwise wipe it.
    billCfg_.Data.BillType = ModelId();
}

void TEmpInfoBaseModel::FinalModel() {
    // The atom points back at this model, so the link is cut before the base winds the model down.
    billViewAtom_.Model = nullptr;
    billCfgItem_.reset();
    TBaseFunctionBillBusinessModel::FinalModel();
}

void TEmpInfoBaseModel::CustomizeModel() {
    TBaseFunctionBillBusinessModel::CustomizeModel();
    // Without a UI context the configuration stays as InitModel left it, and SaveBillCfg later has
    // no item to write.
    if (!hasBillCfg_ || !platform::FindCurrentUIContext()) return;
    billCfgItem_ = LoadBillCfg(billCfg_, BillStyle());
    // A bill without a detail table puts a null in the list, which the loop skips.
    for (platform::TK8CtrlColumnSets* sets :
         {&GetMasterCtrlColumnSets(), HasDetail() ? &GetDetailCtrlColumnSets() : nullptr})
        if (sets) billCfg_.BuildDestTblbCfgItems(sets->TableLabel());
}

void TEmpInfoBaseModel::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    // The base registers its own handlers first; the three below answer the messages of the
    // personnel file.
    TBaseFunctionBillBusinessModel::DefineObjFilter(d);
    d.Define(this, &TEmpInfoBaseModel::FilterBillNotify);
    d.Define(this, &TEmpInfoBaseModel::FilterBillOp);
    d.Define(this, &TEmpInfoBaseModel::FilterBillState);
    BindHrActions();
}

void TEmpInfoBaseModel::BindHrActions() {
    using Info = platform::TQELUIActionInfo;
    // Each action: its enabled rule (mode 1) and its run (mode 2), only while active.
    auto bind = [this](int id, std::function<bool()> enabled, std::function<void()> run) {
        // The two rules are captured by value because the binding outlives this call; a reference
        // to them would dangle.
        BindAction(id, [this, enabled, run](platform::TBizModel&, Info& info, int mode) {
            // An inactive bill touches neither the enabled state nor the data, which leaves the
            // action to the bill that is active.
            if (!active_) return;
            if (mode == 1) info.Enabled = enabled();
            else if (mode == 2) run();
        });
    };
    bind(haRedo, [this] { return CanRedo(); }, [this] { Redo(); });
    bind(haUndo, [this] { return CanUndo(); }, [this] { Undo(); });
    bind(haCopy, [this] { return CanCopyBill(); }, [this] { CopyBill(); });
    bind(haPaste, [this] { return GetBillState() == platform::bsNew || GetBillState() == platform::bsEditing; },
         [this] { PasteBill(); });
    bind(haSaveDraft, [this] { return GetState() != platform::bmsIdle && GetMasterCacheItem() != nullptr; },
         [this] { SaveDraft(); });
    bind(haLoadDraft, [this] { return GetState() == platform::bmsEditing || GetState() == platform::bmsNew; },
         [this] { LoadDraft(); });
}

// Activates the model, starts it with no bill loaded, and opens the browse list unless
// RunBrowseFrame is overridden to refuse it, as TEmpInfoModel does.
void TEmpInfoBaseModel::Notify(int code) {
    TBaseFunctionBillBusinessModel::Notify(code);
    active_ = true;
    NoneBill();
    if (RunBrowseFrame()) BrowseEmplInfoBill();
}

void TEmpInfoBaseModel::BrowseEmplInfoBill() {
    billViewAtom_.Model = this;
    platform::IQELRequest request(platform::BillStoreServiceID);
    auto& job = request.Add<platform::TBillViewSetJob>(platform::bvmLoadViewSet);
    job.Data.BillID = BillStyle();
    // The job fills the view set through a borrowed pointer to this model's member. It is taken
    // back on success and on failure alike, so the job does not keep it after the call.
    job.SetViewSet(&billViewAtom_.ViewSet);
    try {
        request.Execute();
    } catch (...) {
        job.SetViewSet(nullptr);
        throw;
    }
    job.SetViewSet(nullptr);
    // Loading is not an edit, so the view set starts as unmodified.
    billViewAtom_.ViewSet.Modified = false;

    platform::TControl* container = nullptr;
    if (RunBrowseFrame()) {
        billViewAtom_.Data.BillStyle = BillStyle();
        billViewAtom_.Data.BillTypes = std::to_string(GetBillTypes().BillType);
        // A view set with a flag asks, through the recall message, for a container to show the
        // list in. If no listener supplies one, container stays null and no frame opens.
        if (billViewAtom_.ViewSet.Data.Flag) {
            platform::TBillViewRecallFrameFilterAtom recall;
            recall.Data.ModelClassID = DefineClassID();
            recall.Data.Flag = billViewAtom_.ViewSet.Data.Flag;
            recall.Data.Number = billViewAtom_.ViewSet.Data.Number;
            recall.Model = this;
            DoFilterObject(recall, 1);
            container = recall.Container;
        }
    }
    if (container) ShowBrowseFrame(*container);
}

void TEmpInfoBaseModel::ShowBrowseFrame(platform::TControl& container) {
    platform::GetFrameMgr().ShowFrame(this, &container, HrBillViewFrameID, &billViewAtom_, 1);
}

// Sends the list a new filter for the current employee, so empGuid_ must already hold the new
// value when this is called.
void TEmpInfoBaseModel::ReBrowseEmplInfoBill() {
    if (!RunBrowseFrame()) return;
    platform::TBillViewDataChangeFilterAtom change;
    change.Data.ModelClassID = DefineClassID();
    change.Data.ChangeKind = 3;
    bool handled = false;
    std::string filter;
    change.Data.Filter = GetBrowseBillFilter("t_r0", handled, filter);
    DoFilterObject(change, 5);
}

std::string TEmpInfoBaseModel::GetBrowseBillFilter(const std::string& alias, bool& handled, std::string&) {
    // Reports that the filter is supplied here; the condition goes back as the return value and
    // the last parameter is not used.
    handled = true;
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    return EmpGuidCondition(alias, empGuid_, context ? context->GetSqlType() : platform::stOracle);
}

namespace {
// A column that holds the number of a chosen entry with no reference the
// bill can look up (员工状态, 最高学历, 最高学位, 合同类型, 银行, 调出类别,
// 调入类别): 0 is "none chosen". Keys, flags and counts are left alone.
bool IsChosenNumberColumn(const platform::TK8CtrlColumnSet& cs) {
    const auto& label = cs.ColumnLabel();
    // Leaves out columns that are not integers, columns with a reference table, which can be
    // looked up, and column numbers up to 13.
    if (label.DataType() != platform::dtInteger || cs.RefTableID() != 0 || label.ColumnID() <= 13) return false;
    const std::string name = platform::LowerCase(label.Name());
    if (name.find("flag") != std::string::npos) return false;
    // TopDegreeId becomes topdegreeid and passes, while a column named just Id fails the length
    // test and is treated as a key.
    const bool endsInId = name.size() > 2 && name.compare(name.size() - 2, 2, "id") == 0;
    return endsInId || name == "bank" || name == "transferouttype" || name == "transferintype";
}
}  // namespace

void TEmpInfoBaseModel::CCSValueFormatEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, int kind,
                                            std::string& text, bool& handled) {
    platform::TBaseFunctionBillBusinessModel::CCSValueFormatEvent(table, cs, kind, text, handled);
    // The base goes first, and a text it has already handled is kept.
    if (handled || !IsChosenNumberColumn(cs)) return;
    // The two kinds mirror each other: kind 0 turns "0" into an empty text, and kind 1 turns an
    // empty text back into "0", so a choice left blank is still stored as a number.
    if (kind == 0 && platform::Trim(text) == "0") text.clear();
    else if (kind == 1 && platform::Trim(text).empty()) text = "0";
}

// Puts the employee into the row before it is written. Without a configuration the GUID is written
// on each save; with one, the staff member named by ZyID decides the employee first, and the GUID
// is written only to a new bill.
bool TEmpInfoBaseModel::BeforeSave() {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return true;
    if (!hasBillCfg_) {
        platform::TGUID guid;
        // This path does not refuse a save: text that is no GUID is written as the zero GUID.
        if (!platform::TryStringToGUID(empGuid_, guid)) guid = platform::TGUID{};
        if (head->IndexOfName("EmpGuid") >= 0) head->FieldByName("EmpGuid").SetAsString(platform::GUIDToString(guid));
        return true;
    }
    if (head->IndexOfName("ZyID") >= 0) {
        platform::TK8UIContext* context = platform::FindCurrentUIContext();
        const int32_t zyID = head->FieldByName("ZyID").AsInteger();
        platform::TK8CacheItem* staff =
            context ? context->LookUpBaseData(HrStaffTableID, 1, platform::Variant(zyID)) : nullptr;
        // The lookup replaces empGuid_ itself, so the model's current employee follows the chosen
        // staff member. If no staff row is found, the earlier employee remains.
        if (staff && staff->IndexOfName("EmpGuid") >= 0) empGuid_ = staff->FieldByName("EmpGuid").AsString();
    }
    // Must come after the ZyID lookup, whose result it writes. An edited row keeps the GUID it was
    // stored with.
    if (head->IndexOfName("EmpGuid") >= 0 && GetState() == platform::bmsNew) {
        platform::TGUID guid;
        // Here a wrong GUID stops the save with a message, unlike the path without a
        // configuration.
        if (!platform::TryStringToGUID(empGuid_, guid))
            platform::RaiseMsgToUI("员工GUID“" + empGuid_ + "”无效，单据不能保存。");
        head->FieldByName("EmpGuid").SetAsString(platform::GUIDToString(guid));
    }
    return true;
}

platform::TQELAppOptInfoItem TEmpInfoBaseModel::LoadBillCfg(platform::TK8BillCfg& cfg, int32_t billStyle) {
    return platform::LoadBillCfg(cfg, platform::BillCfgOfHr, billStyle);
}

void TEmpInfoBaseModel::SaveBillCfg() {
    // The item comes from LoadBillCfg in CustomizeModel; where nothing was loaded there is nothing
    // to save to.
    if (billCfgItem_) platform::SaveBillCfg(billCfg_, *billCfgItem_);
}

void TEmpInfoBaseModel::DoBillCfg() {
    platform::TK8BillCfgFilter filter;
    for (platform::TK8CtrlColumnSets* sets :
         {&GetMasterCtrlColumnSets(), HasDetail() ? &GetDetailCtrlColumnSets() : nullptr,
          Format().AssistTableID ? &GetAssistCtrlColumnSets() : nullptr})
        if (sets) filter.MasterLabels.push_back(&sets->TableLabel());
    // The filter is a local that holds plain pointers to the labels and to billCfg_, so the frame
    // is opened modal and must not keep it after closing.
    filter.BillCfg = &billCfg_;
    // Only the result 1 writes the configuration to its store.
    if (OpenFrame(platform::omModal, HrBillCfgFrameID, &filter) == 1) SaveBillCfg();
}

int TEmpInfoBaseModel::OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* atom) {
    return platform::GetUIMgr().OpenFrame(this, openMode, classID, atom);
}

// Runs one script before the save and CfmExSQL after it, whether the save succeeds, returns false
// or throws. The first script is outside the try, so if it throws, neither the save nor CfmExSQL
// runs.
bool TEmpInfoBaseModel::DoSaveBill() {
    ExecuteExSQLs(billCfg_.Data.BeforeSaveSQL);
    bool saved = false;
    try {
        saved = SaveBill();
    } catch (...) {
        // CfmExSQL runs here as well, before the error goes on to the caller.
        ExecuteExSQLs(billCfg_.Data.CfmExSQL);
        throw;
    }
    ExecuteExSQLs(billCfg_.Data.CfmExSQL);
    return saved;
}

std::string TEmpInfoBaseModel::ExecuteExSQLs(const std::string& script) {
    // Scripts run against the current bill, so without a head row they are skipped and the result
    // is empty.
    if (script.empty() || !GetMasterCacheItem()) return {};
    return platform::ExecuteExSQLs(*this, script).Executed;
}

void TEmpInfoBaseModel::EmplInfoPrint(bool preview) {
    TEmplInfoBillNotifyFilter msg(preview ? eibniPreview : eibniPrint);
    DoFilterObject(msg, TEmplInfoBillNotifyFilter::DispatchMode);
}

void TEmpInfoBaseModel::FilterBillNotify(TQELFilterEvent& e, TEmplInfoBillNotifyFilter& msg) {
    if (e.Mode != TEmplInfoBillNotifyFilter::DispatchMode) return;
    switch (msg.Data.NotifyItem) {
        // Each model compares its own format number with the one in the message, so the same
        // message switches one bill on and the others off.
        case eibniBillActive: active_ = GetFormatID() == msg.Data.BizType; break;  // the bill number
        case eibniEmplChanged:
            // An inactive bill ignores the change and keeps its earlier employee.
            if (!active_) return;
            // The GUIDs are stored before the three calls below because the list filter and
            // EmplChangedNotifier read them. NoneBill comes ahead of the notifier, which may load
            // the new employee's bill.
            deptGuid_ = msg.Data.DeptGuid;
            empGuid_ = msg.Data.EmpGuid;
            if (hasBillCfg_) corpGuid_ = msg.Data.CorpGuid;
            NoneBill();
            ReBrowseEmplInfoBill();
            EmplChangedNotifier();
            break;
        case eibniBillChanged:
            if (!active_) return;
            // The answer travels back in the message itself, and Handled tells the sender that an
            // active bill gave it.
            msg.Data.CanChange = BillIsCanChanged(true);
            e.Handled = true;
            break;
        default: break;
    }
}

void TEmpInfoBaseModel::FilterBillOp(TQELFilterEvent& e, TEmplInfoBillOpNotifyFilter& msg) {
    if (e.Mode != TEmplInfoBillOpNotifyFilter::DispatchMode || !active_) return;
    switch (msg.Data.OpType) {
        case eibotAdd:
            msg.Data.Success = AddBill();
            // Read after AddBill because adding can create the GUID, as TEmpInfoModel does in
            // AfterAdd.
            if (hasBillCfg_) msg.Data.EmpGuid = empGuid_;
            break;
        case eibotMod: msg.Data.Success = ModBill(); break;
        case eibotDel: msg.Data.Success = DelBill(); break;
        // Only models with a configuration go through the scripts of DoSaveBill.
        case eibotSave: msg.Data.Success = hasBillCfg_ ? DoSaveBill() : SaveBill(); break;
        case eibotCancel:
            // Cancelling a new bill starts another blank one; cancelling an edit reloads the
            // stored row by its number. In other states, or without a loaded row, Success is left
            // as it came.
            if (GetBillState() == platform::bsNew) {
                msg.Data.Success = AddBill();
            } else if (GetBillState() == platform::bsEditing && LoadedRowID() > 0) {
                msg.Data.Success = FindBill(LoadedRowID());
            }
            break;
        // The screens' "预览" previews and "打印" prints.
        case eibotPreview: EmplInfoPrint(true); break;
        case eibotPrint: EmplInfoPrint(false); break;
        case eibotBillCfg:
            // Returns before Handled is set, so the sender sees that this bill has no
            // configuration to offer.
            if (!hasBillCfg_) return;
            DoBillCfg();
            break;
        case eibotAttachment:
            if (!hasBillCfg_) return;
            ShowAttachments();
            break;
    }
    // Handled says that an active bill took the operation, not that it worked; Success carries the
    // outcome.
    e.Handled = true;
}

void TEmpInfoBaseModel::FilterBillState(TQELFilterEvent& e, TEmplInfoBillStateGetterFilter& msg) {
    // Only the active bill reports its state; with none active the message comes back unhandled.
    if (e.Mode != TEmplInfoBillStateGetterFilter::DispatchMode || !active_) return;
    msg.Data.BillState = GetBillState();
    e.Handled = true;
}

K8_REGISTER_MODELS(TEmpInfoBaseModel);

}  // namespace hr_models
