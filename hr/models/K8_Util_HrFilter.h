// The personnel filter objects: what the personnel screens, the personnel
// data module and the personnel bill models hand each other through the
// object-filter dispatch (DoFilterObject) or a modal frame.
//
// The asker creates the object, fills the in-fields, posts it with its
// dispatch mode (DispatchMode), reads the out-fields and frees it; the party
// that declared a handler for its class fills it in place:
//
//     hr_models::TOrgStructNotifyFilter msg;
//     frame.DoFilterObject(msg, msg.DispatchMode);          // the data module answers
//     hr_models::TOrgStruStore* store = msg.OrgStruct();
//
//     hr_models::TEmplInfoBillNotifyFilter notify(hr_models::eibniBillChanged);
//     controller.DoFilterObject(notify, notify.DispatchMode);
//     if (!notify.Data.CanChange) return;                    // the active bill refused
//
// Objects handed to modal frames (the department picker, the employee
// dialogs, the batch formula) are collections carrying the UI context and
// one record; the answering frame writes the out-fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/billdesign/billcfg.h"
#include "platform/core/collection.h"
#include "platform/core/filter.h"
#include "platform/core/record.h"

namespace platform {
class TK8UIContext;
}

namespace hr_models {

class TOrgStruStore;

// The bill configuration handed between a personnel bill model and its
// bill-configuration frame: the bill designer's own (the configuration, the
// master and detail table-label lists, TableLabelByID).
using TK8BillCfgFilter = platform::TK8BillCfgFilter;

// ---- enumerations ---------------------------------------------------------------------------

enum TEmplInfoBillNotifyItem : uint8_t {
    eibniEmplChanged,
    eibniBillChanged,
    eibniBillActive,
    eibniBrowseMaintain,
    eibniPreview,
    eibniPrint,
};

enum TEmplInfoBillOpType : uint8_t {
    eibotAdd,
    eibotMod,
    eibotDel,
    eibotSave,
    eibotCancel,
    eibotPreview,
    eibotPrint,
    eibotBillCfg,
    eibotAttachment,
};

// Kinds of retirement (the retirement bill's type codes).
inline constexpr int32_t RetireTypeLixiu = 4014;  // "离休"
inline constexpr int32_t RetireTypeTuixiu = 4015; // "退休"

// ---- filter atoms -----------------------------------------------------------------------------

// A notice about the employee or bill of a bill list, and the question
// whether the active bill lets the selection change (CanChange stays true
// when no bill model answers).
struct TEmplInfoBillNotifyData {
    std::string EmpGuid;
    TEmplInfoBillNotifyItem NotifyItem = eibniEmplChanged;
    bool CanChange = true;
    int32_t BizType = 0;
    std::string DeptGuid;
    std::string CorpGuid;
};
K8_RECORD(TEmplInfoBillNotifyData, EmpGuid, NotifyItem, CanChange, BizType, DeptGuid, CorpGuid);

class TEmplInfoBillNotifyFilter : public platform::TQELRecordObj<platform::TQELFilterAtom, TEmplInfoBillNotifyData> {
public:
    K8_CLASS(TEmplInfoBillNotifyFilter, 0x12770040);
    static constexpr int DispatchMode = 5;
    explicit TEmplInfoBillNotifyFilter(TEmplInfoBillNotifyItem item = eibniEmplChanged) { Data.NotifyItem = item; }
};

// A new basic-information bill got its employee GUID.
struct TEmplInfoAddNotifyData {
    std::string EmpGuid;
};
K8_RECORD(TEmplInfoAddNotifyData, EmpGuid);

class TEmplInfoAddNotifyFilter : public platform::TQELRecordObj<platform::TQELFilterAtom, TEmplInfoAddNotifyData> {
public:
    K8_CLASS(TEmplInfoAddNotifyFilter, 0x12770041);
    static constexpr int DispatchMode = 0;
};

// An operation on the active bill; the model answers Success.
struct TEmplInfoBillOpNotifyData {
    TEmplInfoBillOpType OpType = eibotAdd;
    bool Success = false;
    std::string EmpGuid;
};
K8_RECORD(TEmplInfoBillOpNotifyData, OpType, Success, EmpGuid);

class TEmplInfoBillOpNotifyFilter
    : public platform::TQELRecordObj<platform::TQELFilterAtom, TEmplInfoBillOpNotifyData> {
public:
    K8_CLASS(TEmplInfoBillOpNotifyFilter, 0x12770042);
    static constexpr int DispatchMode = 5;
};

// The active bill's state (the bill designer's bill state).
struct TEmplInfoBillStateGetterData {
    uint8_t BillState = 0;
};
K8_RECORD(TEmplInfoBillStateGetterData, BillState);

class TEmplInfoBillStateGetterFilter
    : public platform::TQELRecordObj<platform::TQELFilterAtom, TEmplInfoBillStateGetterData> {
public:
    K8_CLASS(TEmplInfoBillStateGetterFilter, 0x12770043);
    static constexpr int DispatchMode = 4;
};

// The employee's basic information was saved: refill the employee lists.
struct TRefreshEmplInfoNotifyData {
    std::string EmpGuid;
};
K8_RECORD(TRefreshEmplInfoNotifyData, EmpGuid);

class TRefreshEmplInfoNotifyFilter
    : public platform::TQELRecordObj<platform::TQELFilterAtom, TRefreshEmplInfoNotifyData> {
public:
    K8_CLASS(TRefreshEmplInfoNotifyFilter, 0x12770044);
    static constexpr int DispatchMode = 0;
};

// The kind of a retirement bill just added: 4014 "离休" or 4015 "退休".
struct TEmpRetireOpNotifyData {
    std::string RetireName;
    int32_t RetireTypeId = 0;
};
K8_RECORD(TEmpRetireOpNotifyData, RetireName, RetireTypeId);

class TEmpRetireOpNotifyFilter : public platform::TQELRecordObj<platform::TQELFilterAtom, TEmpRetireOpNotifyData> {
public:
    K8_CLASS(TEmpRetireOpNotifyFilter, 0x12770045);
    static constexpr int DispatchMode = 4;
    // The name of a retirement kind; "" for another code.
    static std::string RetireNameOf(int32_t retireTypeId);
    // Sets the kind and its name; raises EQELException for another code.
    void SetRetireType(int32_t retireTypeId);
};

// Asks the data module for its organisation store (a reference, not owned).
class TOrgStructNotifyFilter : public platform::TQELFilterAtom {
public:
    K8_CLASS(TOrgStructNotifyFilter, 0x12770046);
    static constexpr int DispatchMode = 1;
    void SetOrgStruct(TOrgStruStore* store) { orgStruct_ = store; }
    TOrgStruStore* OrgStruct() const { return orgStruct_; }
    void Assign(const platform::TQELBase& source) override;

private:
    TOrgStruStore* orgStruct_ = nullptr;
};

// Asks the data module to compute its organisation range again.
struct TRefreshOrgRangeData {
    std::string OrgRange;
    bool Answered = false;
};
K8_RECORD(TRefreshOrgRangeData, OrgRange, Answered);

class TRefreshOrgRangeFilter : public platform::TQELRecordObj<platform::TQELFilterAtom, TRefreshOrgRangeData> {
public:
    K8_CLASS(TRefreshOrgRangeFilter, 0x12770047);
    static constexpr int DispatchMode = 1;
};

// The employee the browse frame shows (its input, mode 4).
struct TBrowseEmpInfoData {
    bool Success = false;
    int32_t Rwid = 0;
    std::string EmpGuid;
};
K8_RECORD(TBrowseEmpInfoData, Success, Rwid, EmpGuid);

class TBrowseEmpInfoFilter : public platform::TQELRecordObj<platform::TQELFilterAtom, TBrowseEmpInfoData> {
public:
    K8_CLASS(TBrowseEmpInfoFilter, 0x12770048);
    static constexpr int DispatchMode = 4;
    void SetRwid(int32_t rwid) { Data.Rwid = rwid; }
    void SetEmpGuid(std::string guid) { Data.EmpGuid = std::move(guid); }
    void SetSuccess(bool success) { Data.Success = success; }
};

// ---- filter collections (parameters and results of modal frames) -------------------------------

// A collection carrying the UI context (not owned) and one record.
template <platform::K8Record R>
class THrContextFilter : public platform::TQELRecordObj<platform::TQELCollection, R> {
public:
    void SetUIContext(platform::TK8UIContext* context) { context_ = context; }
    platform::TK8UIContext* UIContext() const { return context_; }
    void Assign(const platform::TQELBase& source) override {
        platform::TQELRecordObj<platform::TQELCollection, R>::Assign(source);
        if (auto* from = dynamic_cast<const THrContextFilter*>(&source)) context_ = from->context_;
    }

private:
    platform::TK8UIContext* context_ = nullptr;
};

// Parameter and result of the department picker.
struct TDeptSelectData {
    bool MultiSelect = false;    // in: several nodes; the answer is then a list
    std::string OrgRange;        // in: the organisation list of the tree
    int32_t NodeType = 0;        // in: 4063 shows departments, else companies only; out: type picked
    bool DeptOnly = false;       // in: only a department may be picked
    std::string CurGuid;         // in: the node being edited
    std::string FriendGuids;     // in: departments of the current company
    std::string OwnGuids;        // in: the node being edited and its descendants
    std::string PickedName;      // out
    std::string PickedGuid;      // out; with MultiSelect the quoted GUIDs, comma-separated
    std::string PickedCorpGuid;  // out: the picked node's company
    std::string PickedCode;      // out
    bool PickOption = false;     // in: a department outside FriendGuids may be picked
    bool Selected = false;       // out: the user confirmed
};
K8_RECORD(TDeptSelectData, MultiSelect, OrgRange, NodeType, DeptOnly, CurGuid, FriendGuids, OwnGuids, PickedName,
          PickedGuid, PickedCorpGuid, PickedCode, PickOption, Selected);

class THrFilterDeptSelect : public THrContextFilter<TDeptSelectData> {
public:
    K8_CLASS(THrFilterDeptSelect, 0x12770049);
};

// Parameter and result of the redeploy, transfer-out, transfer-in and
// batch-calculate dialogs.
struct TEmpTranslateData {
    std::string EmpGuid;
    std::string DeptGuid;      // out of the redeploy dialog: the new department
    std::string CorpGuid;      // out of the redeploy dialog: the new company
    std::string EmpName;
    std::string Duty;
    int32_t PositionId = 0;
    std::string CompanyName;
    std::string FriendGuids;
    int32_t EmpStateId = 0;    // out of the transfer-out dialog
    int32_t TransferType = 0;  // out
    std::string TransferDate;  // out
    std::string FileName;      // out of the transfer-out dialog
    bool NoPackage = false;    // in: transfer without a data package
    bool Confirmed = false;    // out
    bool PickOption = false;   // handed on to the department picker
    std::string OrgRange;      // handed on to the department picker
};
K8_RECORD(TEmpTranslateData, EmpGuid, DeptGuid, CorpGuid, EmpName, Duty, PositionId, CompanyName, FriendGuids,
          EmpStateId, TransferType, TransferDate, FileName, NoPackage, Confirmed, PickOption, OrgRange);

class THrFilterEmpTranslate : public THrContextFilter<TEmpTranslateData> {
public:
    K8_CLASS(THrFilterEmpTranslate, 0x1277004A);
};

// Parameter and result of the batch-formula frame (kept in mode 6).
struct TEmpBatchOperateData {
    uint8_t DataType = 0;       // platform data type of the chosen column
    int32_t TableId = 0;
    std::string TableName;      // the table the formula is checked against
    std::string Qualifier;      // shown before "." in messages
    std::string ColumnName;
    std::string ColumnCaption;
    std::string Expression;     // out: the formula as SQL in parentheses; empty when none
};
K8_RECORD(TEmpBatchOperateData, DataType, TableId, TableName, Qualifier, ColumnName, ColumnCaption, Expression);

class TEmpBatchOperateFilter : public THrContextFilter<TEmpBatchOperateData> {
public:
    K8_CLASS(TEmpBatchOperateFilter, 0x1277004B);
    static constexpr int DispatchMode = 6;
};

}  // namespace hr_models
