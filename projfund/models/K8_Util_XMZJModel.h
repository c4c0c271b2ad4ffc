// The common base of every project-funds bill business model: the module's
// toolbar, the project fields of head and detail rows kept consistent, the
// project's full name, the completion of a bill before it is saved, the
// attachment flag and the bill list of the sector edition.
//
//     class TXMZJProjPlanModel : public TXMZJBusinessModel {
//         K8_BILLMODEL(TXMZJProjPlanModel, 0x12600011, 152);
//         void AfterDefineAction(platform::TActionCollectionItem& item) override;  // shows its actions
//     };
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "K8_Const_XMZJ.h"
#include "K8_Job_XMZJBill.h"
#include "K8_Util_XMZJ_Filter.h"
#include "K8_Util_XMZJ_Filter_EX.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/sql/recordset.h"

namespace platform {
class TK8CacheItem;
class TQELPrmtrObjFld;
}

namespace projfund_models {

// Module actions of the project-funds bills (1025 to 1050 are the designer's).
enum TXMZJActionID : int {
    xaVlidtd = 0x2001,
    xaUnVlidtd = 0x2002,
    xaCheck = 0x2003,
    xaSave = 0x2004,
    xaPactSelect = 0x2005,
    xaProjReqSelect = 0x2006,
    xaProjInfos = 0x2007,
    xaAcsris = 0x2008,
    xaContractSelect = 0x2009,
    xaPayApplySelect = 0x200A,
    xaIvstPlanSelect = 0x200B,
    xaAudit = 0x200C,
    xaUnAudit = 0x200D,
    xaProjInvestPlanSelect = 0x200E,
    xaMoneyApplySelect = 0x200F,
    xaMoneyState = 0x2010,
    xaMoneyReply = 0x2011,
    xaProjTgtSelect = 0x2012,
};

inline constexpr char MsgEmptyDetail[] = "表体数据为空，不能保存";
inline constexpr char MsgNoRight[] = "没有当前操作的权限。";
inline constexpr char MsgConfirmEmptyDetail[] = "表体项不能为空,不能进行确认操作,请录入表体项";
inline constexpr char MsgVerifyAsk[] = "请验证数据正确性，确定执行该操作？";
inline constexpr char MsgOrgNoConfirmRight[] = "该单位不具备确认该操作权限！！";
inline constexpr char MsgNotDirectSub[] = "不是直属下级单据，不能越级操作！";
inline constexpr char MsgNotOwnLevel[] = "不是本级项目单据，不能操作！";

class TXMZJBusinessModel : public platform::TAllFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TXMZJBusinessModel, 0x12600010, 0);
    TXMZJBusinessModel();
    ~TXMZJBusinessModel() override;

    uint32_t GetDefaultSvcID() const override { return projfund_jobs::XMZJServiceID; }
    std::string ModelDescription() const override { return "项目资金管理－基建业务基本模型"; }

    // Set by models whose detail rows carry a project of their own (the
    // bill's project or one below it); while false every detail row takes
    // the bill's project on saving.
    bool ItemProjects = false;

    // ---- hooks of the bill family
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void AfterPaste() override;
    void AfterBillAcsris(int count) override;
    void AfterAdd() override;
    bool BeforeSave() override;
    bool CheckIsCanModify() override;
    bool CheckIsCanDelete() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    void CCSDataIndexChangeEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index) override;
    void CCSValueFormatEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, int kind, std::string& text,
                             bool& handled) override;
    std::string GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) override;
    // After any notification the detail grid and its cells take the colour
    // of the grid's parent.
    void Notify(int code) override;

    // ---- operations the base adds, in slot order
    virtual int64_t DefineConfirmResID() { return 0x7000; }
    virtual int64_t DefineAuditResID() { return 0x7200; }
    bool MustCheckDtl() const override { return false; }
    // Called with every action item as it is defined (a model shows its
    // actions or renames them here).
    virtual void AfterDefineAction(platform::TActionCollectionItem& item) { (void)item; }
    // Whether confirm, unconfirm, audit and unaudit may go on (a refusing
    // check shows its own message); the after-hooks run once the service
    // accepted.
    virtual bool CanVlidtd() { return true; }
    virtual void AfterVlidtd() {}
    virtual bool CanUnVlidtd() { return true; }
    virtual void AfterUnVlidtd() {}
    virtual bool CanAudit() { return true; }
    virtual bool CanUnAudit() { return true; }
    // Upstream selection hooks: a selecting hook may stop the selection
    // (cont false) before anything is sent; a selected hook takes the rows over.
    virtual void DoPactRollSelecting(projfund_jobs::TXMZJPactRollFilter& f, bool& cont) { (void)f; (void)cont; }
    virtual void DoPactRollSelected(projfund_jobs::TXMZJPactRollFilter& f) { (void)f; }
    virtual void DoProjReqSelecting(projfund_jobs::TXMZJProjReqFilter& f, bool& cont) { (void)f; (void)cont; }
    virtual void DoProjReqSelected(projfund_jobs::TXMZJProjReqFilter& f) { (void)f; }
    virtual void DoContractRollSelecting(projfund_jobs::TK8XMZJContractFilter& f, bool& cont) { (void)f; (void)cont; }
    virtual void DoContractRollSelected(projfund_jobs::TK8XMZJContractFilter& f) { (void)f; }
    virtual void DoPayApplySelecting(projfund_jobs::TK8XMZJPayApplyFilter& f, bool& cont) { (void)f; (void)cont; }
    virtual void DoPayApplySelected(projfund_jobs::TK8XMZJPayApplyFilter& f) { (void)f; }
    virtual void DoIvstPlanSelecting(projfund_jobs::TK8XMZJIvstPlanFilter& f, bool& cont) { (void)f; (void)cont; }
    virtual void DoIvstPlanSelected(projfund_jobs::TK8XMZJIvstPlanFilter& f) { (void)f; }
    virtual void DoProjTgtSelected(projfund_jobs::TK8XMZJProjTgtDownFilter& f) { (void)f; }
    virtual void DoProjTgtSelecting(projfund_jobs::TK8XMZJProjTgtDownFilter& f, bool& cont) { (void)f; (void)cont; }
    virtual void DoProjInvestPlanSelecting(projfund_jobs::TK8XMZJProjInvestPlanFilter& f, bool& cont) {
        (void)f;
        (void)cont;
    }
    virtual void DoProjInvestPlanSelected(projfund_jobs::TK8XMZJProjInvestPlanFilter& f) { (void)f; }
    // After a payment-application selection, with the same request.
    virtual void DoSelectContractRoll(projfund_jobs::TK8XMZJPayApplyFilter& f) { (void)f; }
    virtual void DoMoneyApplySelecting(projfund_jobs::TK8XMZJMoneyApplyFilter& f, bool& cont) { (void)f; (void)cont; }
    virtual void DoMoneyApplySelected(projfund_jobs::TK8XMZJMoneyApplyFilter& f) { (void)f; }
    // The organisation-level rule: level 0 for the login unit's own bills,
    // 1 for bills of its direct subordinates (see the source for the cases).
    virtual bool JudgeOrgLevel(int level);

    // ---- helpers of the bill models
    // The field of that name in the group's current row (nullptr when none).
    static platform::TQELPrmtrObjFld* FindFieldByName(platform::TK8CtrlColumnSets& sets, std::string_view name);
    static platform::TK8CtrlColumnSet* FindColumnSetByName(platform::TK8CtrlColumnSets& sets, std::string_view name);
    // The chosen row of a base-data lookup atom; nullptr for any other object.
    static platform::TK8CacheItem* FetchCacheItem(platform::TQELBase* object);
    // The text as a SQL Server LIKE pattern matches it literally: "[" becomes "[[]".
    static std::string ReplaceString(const std::string& text);
    // The SQL sent to the module service as the platform's SQL call record;
    // the first record set of the answer (nullptr when none). A refusal of
    // the service raises its message.
    platform::IQELRecordSet OpenRecordSet(const std::string& sql, bool needRecordSet = true);

    // Upstream selections: the request prepared by the selecting hook, sent
    // to the client (a dialog, or silently with the condition) and taken
    // over by the selected hook. The grouped selections (contract terms,
    // payment requests) call their selected hook also after a cancel; the
    // header/item ones do not.
    void XMZJSelectPactRoll(bool showDialog, const std::string& condition);
    void XMZJSelectProjReq(bool showDialog, const std::string& condition);
    void XMZJSelectContractRoll(bool showDialog, const std::string& condition);
    void XMZJSelectPayApply(bool showDialog, const std::string& condition);
    void XMZJSelectIvstPlan(bool showDialog, const std::string& condition);
    void XMZJSelectProjInvestPlan(bool showDialog, const std::string& condition);
    void XMZJSelectMoneyApply(bool showDialog, const std::string& condition);
    void XMZJSelectProjTgt(bool showDialog, const std::string& condition);

    // The money-control check: true when the project's control of the kind
    // is on and the amount (with what the project already holds) exceeds its
    // limit beyond the tolerance; allowOver tells whether exceeding only
    // warns. The excess is written to the operation log; nothing is shown.
    // year is read by the payment control only.
    bool CheckMoneyOver(int32_t project, double amount, projfund_jobs::TMoneyCtrlType kind, bool& allowOver,
                        int32_t year);
    double GetProjPlanMoney(int32_t project);
    double GetProjBudgtMoney(int32_t project, int32_t year);
    double GetProjPactMoney(int32_t project);
    double GetProjPayMoney(int32_t project, int32_t year, bool onlyConfirmed);

    // Project fields of a detail row checked against the head's project
    // (only while ItemProjects is set).
    void FillProjectInfos(platform::TK8CacheItem* row);
    void MasterProjectInfosChanged();
    // The project's names from the top down, joined by "-" ("" when the code
    // names no project).
    std::string JoinedProjectName(const std::string& code);

protected:
    // Handlers of the module's actions (mode 1 enable, 2 execute).
    void OnAcsrisExecute(platform::TQELUIActionInfo& info, int mode);
    void OnProjInfosExecute(platform::TQELUIActionInfo& info, int mode);
    // The selection actions: enabled while the bill is new or being
    // modified; they select with the dialog and no condition.
    void OnSelectActionExecute(platform::TQELUIActionInfo& info, int mode,
                               void (TXMZJBusinessModel::*routine)(bool, const std::string&), bool needsUnconfirmed);
    void OnVlidtdActionExecute(platform::TQELUIActionInfo& info, int mode);
    void OnUnVlidtdActionExecute(platform::TQELUIActionInfo& info, int mode);
    void OnAuditActionExecute(platform::TQELUIActionInfo& info, int mode);
    void OnUnAuditActionExecute(platform::TQELUIActionInfo& info, int mode);
    // The head's field of that name (nullptr when the head has no such column).
    platform::TQELPrmtrObjFld* HeadField(std::string_view name);
    platform::TQELPrmtrObjFld* HeadField(int16_t columnID);

private:
    bool HasDetailLayout() { return HasDetail(); }
    // Enabling of the four state actions (mode 1): browse state, a stored
    // bill and the flags; the state stays as it was without the flag columns.
    void EnableStateAction(platform::TQELUIActionInfo& info, bool audit, bool wantSet);
    bool CheckXMZJRight(int64_t resourceID);
    // The first field of the first row as a number (0 when none).
    double OpenSum(const std::string& sql);
    void ConfirmOrUndo(bool undo);
    void AuditOrUndo(bool undo);
    // The head's written answer: the fields, then the head shown again.
    void WriteHeadAnswer(const char* flag, bool value, const char* user, const std::string& userName,
                         const char* date, platform::TDateTime opDate);
};

}  // namespace projfund_models
