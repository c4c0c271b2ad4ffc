// The button edits of the purchasing condition windows: each picks a
// base-data row into a selection; Ctrl held when the picker is called up
// offers every row, for that one lookup.
#pragma once

#include <cstdint>
#include <vector>

#include "K8JXC_Util_CGFilter.h"
#include "K8JXC_Util_CGVoucher.h"
#include "K8JXC_Util_XJCommon.h"
#include "platform/data/platformtables.h"
#include "platform/screens/controls.h"

namespace purchase_client {

// Records in ctrlDown whether Ctrl is held on a key-down in edit.
inline void WatchCGCondiCtrl(platform::TButtonEdit& edit, bool& ctrlDown) {
    constexpr uint16_t kCtrlKey = 17;
    edit.OnKeyDown = [&ctrlDown](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
        ctrlDown = key == kCtrlKey || (shift & platform::ssCtrl) != 0;
    };
}

// Picks into value (shown in edit) a row of the table; ctrlDown is used up.
inline void LookupCGCondition(platform::TButtonEdit& edit, TCGSelection& value, uint32_t table, bool categories,
                              const std::vector<int32_t>& duties, bool& ctrlDown) {
    const bool all = ctrlDown;
    ctrlDown = false;
    if (!all && table == platform::tbl_Staff && NoStaffOfDuties(duties)) return;
    TCGSelection picked;
    if (!PickCGCondition(table, categories, duties, all, picked)) return;
    value = picked;
    edit.SetText(value.Name);
}

}  // namespace purchase_client
