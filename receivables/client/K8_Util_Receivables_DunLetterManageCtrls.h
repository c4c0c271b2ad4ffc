// The dunning-letter list ("催款函生成" and "催款函管理", manager 0x1805):
// the console shows the columns of the dunning letters (bill type 44) in
// its result view. Generating letters and filling the list are not part of
// this system, so the list has no rows.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "K8_Util_Receivables_Organize.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/ledgerops/console.h"
#include "platform/ledgerops/views.h"
#include "platform/screens/frames.h"

namespace receivables_client {

inline constexpr platform::ClassID cls_FrmCreateDunLetter = 0x118200cb;
// The table of the dunning letters.
inline constexpr uint32_t tbl_YS_DunLetter = 0x10314;

// The letter-generation frame: registered, without behaviour of its own.
class TFrmCreateDunLetter : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmCreateDunLetter, cls_FrmCreateDunLetter);
};

class TDunLetterCtrl : public TReceivablesLogic {
public:
    platform::receivables_jobs::TReceivalbesViewData ViewData;
    platform::TRecordSetCache Cache;   // filled by nothing
    const platform::TQELDBTableLabel* Label = nullptr;

    // The fields of bill type 44's default view with the captions of the
    // letters' table (of the receivables bills while that table is not
    // registered).
    void FetchViewData();
    void FetchOperationData() {}
    void CreateCache() {}
    bool GetLogicData(platform::TLogicData& data) override;
};

class TDunLetterManager : public platform::TOperationManager {
public:
    K8_CLASS(TDunLetterManager, 0x11820407);
    static int32_t DefineManagerID() { return 0x1805; }
    ~TDunLetterManager() override;
    void StepChange(int step) override;
    void EndThing() override;
    void CreateActionData(platform::TCommandDataList& list) override;
    void DefineCommands(std::map<int32_t, TCommandHandler>& handlers) override;

    TDunLetterCtrl& Logic() { return logic_; }
    platform::IBrowser* Browser() const { return browser_; }

private:
    void DropView();
    TDunLetterCtrl logic_;
    platform::TQELClientBaseFrame* view_ = nullptr;
    platform::IBrowser* browser_ = nullptr;
};

}  // namespace receivables_client
