// The personnel-file bill model base: the common behaviour of the employee's
// basic-information bill and its detail bills. A personnel file screen hosts
// one model per bill kind; its bill list controller talks to the models only
// through the personnel filter objects, and exactly one model is active at a
// time (the one whose bill the last eibniBillActive notice named by its
// bill number, the format's identifier):
//
//     TEmplInfoBillNotifyFilter active(eibniBillActive);
//     active.Data.BizType = 602;                         // the bill number
//     frame.DoFilterObject(active, active.DispatchMode);
//     TEmplInfoBillOpNotifyFilter op;
//     op.Data.OpType = eibotAdd;
//     frame.DoFilterObject(op, op.DispatchMode);         // only that model adds
//
// The model shows the current employee's bill in the bill designer's browse
// view, keeps a configuration per bill style (extension scripts around the
// save) in the option store, and opens the bill-configuration frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Util_HrFilter.h"
#include "platform/billdesign/billcfg.h"
#include "platform/billdesign/billviewset.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/data/optstore.h"
#include "platform/jobs/hr_jobs.h"

namespace hr_models {

// The personnel bill view frame that shows a model's browse list.
inline constexpr platform::ClassID HrBillViewFrameID = 0x12760021;
// The personnel bill-configuration frame.
inline constexpr platform::ClassID HrBillCfgFrameID = 0x12770031;
// The staff base data whose row names an employee (ZyID).
inline constexpr uint32_t HrStaffTableID = 66051;

// The actions the base binds.
enum : int {
    haRedo = 1031,
    haUndo = 1032,
    haCopy = 1033,
    haPaste = 1034,
    haSaveDraft = 1046,
    haLoadDraft = 1047,
};

// The SQL condition of the employee's bills on alias: alias + ".EmpGuid=" +
// the GUID literal of the dialect; a text that is no GUID gives the empty GUID.
std::string EmpGuidCondition(const std::string& alias, const std::string& empGuid, int sqlType);

class TEmpInfoBaseModel : public platform::TBaseFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TEmpInfoBaseModel, 0x12770010, 0);
    TEmpInfoBaseModel();
    ~TEmpInfoBaseModel() override;

    std::string ModelDescription() const override { return "人力资源-员工信息基本模型"; }
    uint32_t GetDefaultSvcID() const override { return platform::hr_jobs::HrServiceID; }

    // ---- state
    bool Active() const { return active_; }
    const std::string& DeptGuid() const { return deptGuid_; }
    const std::string& EmpGuid() const { return empGuid_; }
    const std::string& CorpGuid() const { return corpGuid_; }
    platform::TBillViewFilterAtom& BillViewAtom() { return billViewAtom_; }
    platform::TK8BillCfg& BillCfg() { return billCfg_; }
    const platform::TQELAppOptInfoItem* BillCfgItem() const { return billCfgItem_ ? &*billCfgItem_ : nullptr; }

    // ---- the platform's operations
    void InitModel() override;
    void FinalModel() override;
    void CustomizeModel() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void Notify(int code) override;
    bool BeforeSave() override;
    // A chosen value kept as a number (员工状态, 最高学历, 银行, ...) shows
    // empty while nothing is chosen (0), and an emptied one keeps 0.
    void CCSValueFormatEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, int kind, std::string& text,
                             bool& handled) override;
    std::string GetBrowseBillFilter(const std::string& alias, bool& handled, std::string& filter) override;

    // ---- hooks
    // Whether the employee's bill is shown in the browse frame.
    virtual bool RunBrowseFrame() { return true; }
    // After the employee changed.
    virtual void EmplChangedNotifier() {}
    // Asks the bill view frame to preview (true) or print (false) the bill shown.
    virtual void EmplInfoPrint(bool preview);

    // ---- operations
    void BrowseEmplInfoBill();
    void ReBrowseEmplInfoBill();
    // The configuration stored for the bill style (an empty item, not yet
    // stored, when there is none); a broken stored configuration raises.
    static platform::TQELAppOptInfoItem LoadBillCfg(platform::TK8BillCfg& cfg, int32_t billStyle);
    void SaveBillCfg();
    void DoBillCfg();
    // The before-save script, the save, the after-save script (also after a
    // failed save); answers the save's result.
    bool DoSaveBill();
    // Runs a script on the bill; answers the executed statements, each after CR LF.
    std::string ExecuteExSQLs(const std::string& script);

    // ---- handlers
    void FilterBillNotify(platform::TQELFilterEvent& e, TEmplInfoBillNotifyFilter& msg);
    void FilterBillOp(platform::TQELFilterEvent& e, TEmplInfoBillOpNotifyFilter& msg);
    void FilterBillState(platform::TQELFilterEvent& e, TEmplInfoBillStateGetterFilter& msg);

protected:
    // The contract and assessment bases: no company, no configuration (the
    // bill saved directly, no attachments), an add that answers its result
    // only, and the employee written on every save.
    struct TWithoutBillCfg {};
    explicit TEmpInfoBaseModel(TWithoutBillCfg);
    bool HasBillCfg() const { return hasBillCfg_; }
    void SetEmpGuid(std::string guid) { empGuid_ = std::move(guid); }
    // Opens a frame through the UI manager, owned by the model.
    virtual int OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* atom);

private:
    void BindHrActions();
    void ShowBrowseFrame(platform::TControl& container);

    bool hasBillCfg_ = true;
    bool active_ = false;
    std::string deptGuid_, empGuid_, corpGuid_;
    platform::TBillViewFilterAtom billViewAtom_;
    platform::TK8BillCfg billCfg_;
    std::optional<platform::TQELAppOptInfoItem> billCfgItem_;
};

}  // namespace hr_models
