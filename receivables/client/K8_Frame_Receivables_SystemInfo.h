// The receivables options page (应收), shown inside the platform's options
// dialog; it edits its own copy of the receivables options object.
#pragma once

#include <memory>

#include "platform/data/optstore.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/sysoptions.h"

namespace receivables_client {

// Keeps the options in three places: the store item, the decoded options object and the controls.
// Loading runs in that order and saving runs back, so a control's value reaches the store only
// through SaveData. The options object exists from InitFrame to FinalFrame, and a save event needs
// it to be there.
class TFrmRCVSystemInfo : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmRCVSystemInfo, 0x11820033);
    TFrmRCVSystemInfo();
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void FinalFrame() override;

    void HandleAtom(platform::TQELFilterEvent& e, platform::TSysOptFilterAtom& atom);
    void SaveData();
    void DataChanged();
    bool Changed() const { return changed_; }
    // Owned by the page; null before InitFrame and after FinalFrame, so callers must not keep the
    // pointer.
    const platform::receivables_jobs::TRCVSystemInfo* Options() const { return options_.get(); }

    platform::TPageControl pcOptions{this, "pcOptions"};
    platform::TTabSheet tsOptions{&pcOptions, "tsOptions", "选项"};
    platform::TCheckBox cbPeriodSync{&tsOptions, "cbPeriodSync", "应收系统的会计期，同总帐系统同步"};
    // Hidden by the constructor together with its two boxes, which are still loaded and saved like
    // the visible ones.
    platform::TGroupBox gbPerson{&tsOptions, "gbPerson"};
    platform::TCheckBox cbAuditMakerSame{&gbPerson, "cbAuditMakerSame", "单据审核，单据制单可以是同一人"};
    platform::TCheckBox cbModifyOthers{&gbPerson, "cbModifyOthers", "可以修改他人制单的单据"};
    platform::TCheckBox cbOverLimitAlarm{&tsOptions, "cbOverLimitAlarm", "超额时，报警提示"};
    platform::TCheckBox cbOverLimitRestrict{&tsOptions, "cbOverLimitRestrict", "超额时，限制单据录入"};
    platform::TCheckBox cbOverdueAlarm{&tsOptions, "cbOverdueAlarm", "超期时，报警提示"};
    platform::TCheckBox cbOverdueRestrict{&tsOptions, "cbOverdueRestrict", "超期时，限制单据录入"};
    platform::TCheckBox cbPreWarning{&tsOptions, "cbPreWarning", "登录时系统自动预警提示"};
    platform::TLabel lbExplain1{&tsOptions, "lbExplain1", "启用本功能后，每当用户登陆登录砚舟YV"};
    platform::TLabel lbExplain2{&tsOptions, "lbExplain2", "后首次进入应收系统时，系统自动弹出在"};
    platform::TLabel lbExplain3{&tsOptions, "lbExplain3", "预警天数范围内将到期债权统计表"};
    platform::TLabel lbDays{&tsOptions, "lbDays", "预警天数(&D):"};
    platform::TSpinEdit edDays{&tsOptions, "edDays"};
    platform::TLabel lbPzGroup{&tsOptions, "lbPzGroup", "坏账处理凭证字(&P):"};
    platform::TComboBox cbPzGroup{&tsOptions, "cbPzGroup"};
    platform::TCheckBox cbMonthEndCheck{&tsOptions, "cbMonthEndCheck", "应收月结时检查单据是否生成凭证"};

private:
    // Needs options_ loaded and the voucher group list filled.
    void FillControls();
    void EnableDays();

    std::unique_ptr<platform::receivables_jobs::TRCVSystemInfo> options_;
    // Fetched in InitFrame; SaveData puts the edited options into it before handing it to the
    // store.
    platform::TQELAppOptInfoItem item_;
    // Set by DataChanged, cleared by InitFrame and after a completed save.
    bool changed_ = false;
    // True only while FillControls sets the controls, to mute DataChanged.
    bool filling_ = false;
};

}  // namespace receivables_client
