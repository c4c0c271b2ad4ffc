// What the dialogs of the personnel changes share: the base data of the
// transfers, a reference picker bound to a button edit, and the dialog base
// that keeps the THrFilterEmpTranslate it is opened with (filter mode 6).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Util_HrFilter.h"
#include "platform/data/reflabel.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {
class TK8CtrlColumnSets;
}

namespace hr_client {

// Base data of the transfers: the kinds of taking employees in and of
// transferring them out.
inline constexpr uint32_t HrEmpInTypeTable = 0x1180e;   // 新增和调入类别
inline constexpr uint32_t HrEmpOutTypeTable = 0x1180f;  // 调出类别
// The setting that hides the position and the transfer-in kind.
inline constexpr const char* HrNoPositionFlag = "AppVer_HrNoPosition";

// A reference picker of a dialog: a button edit bound to its own reference
// row of a base-data table.
class THrRefPicker {
public:
    THrRefPicker(uint32_t tableID, platform::TButtonEdit& edit);
    ~THrRefPicker();
    // The chosen row's identifier; 0 when none is chosen.
    int32_t RwID() const;
    std::string Name() const;
    // Shows the row of that identifier (none when 0 or unknown).
    void Locate(int32_t rwID);

private:
    platform::TK8RefTableLabel label_;
    std::unique_ptr<platform::TK8CtrlColumnSets> sets_;
};

// A modal dialog of the personnel changes: keeps the THrFilterEmpTranslate
// it is opened with (filter mode 6) and writes its answers into it.
class THrTranslateDialog : public platform::TK8ClientBaseFrame {
public:
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    uint32_t GetDefaultSvcID() const override;
    // Closes with Cancel, nothing confirmed.
    void Cancel();

protected:
    hr_models::THrFilterEmpTranslate* translate_ = nullptr;

private:
    void FilterTranslate(platform::TQELFilterEvent& e, hr_models::THrFilterEmpTranslate& translate);
};

}  // namespace hr_client
