/*
 * Ties a retirement code to its name, copies the organisation store reference between filters, and
 * registers the filter classes and their records.
 */
#include "K8_Util_HrFilter.h"

#include <fmt/format.h>

#include "platform/core/errors.h"

namespace hr_models {

// The empty text marks an unknown code and SetRetireType tests for it, so a new kind needs a
// non-empty name.
std::string TEmpRetireOpNotifyFilter::RetireNameOf(int32_t retireTypeId) {
    switch (retireTypeId) {
        case RetireTypeLixiu: return "离休";
        case RetireTypeTuixiu: return "退休";
        default: return {};
    }
}

void TEmpRetireOpNotifyFilter::SetRetireType(int32_t retireTypeId) {
    std::string name = RetireNameOf(retireTypeId);
    // Raised before either field is written: 4016, say, leaves the earlier kind and name in place.
    if (name.empty()) throw platform::EQELException(fmt::format("离退休类别 {} 无效。", retireTypeId));
    Data.RetireTypeId = retireTypeId;
    Data.RetireName = std::move(name);
}

void TOrgStructNotifyFilter::Assign(const platform::TQELBase& source) {
    platform::TQELFilterAtom::Assign(source);
    // Only the pointer is copied, so both filters share one store; a source of another class
    // leaves orgStruct_ unchanged.
    if (auto* from = dynamic_cast<const TOrgStructNotifyFilter*>(&source)) orgStruct_ = from->orgStruct_;
}

// TOrgStructNotifyFilter is absent from the record list below because it holds a pointer, not a
// Data record.
K8_REGISTER_CLASSES(TEmplInfoBillNotifyFilter, TEmplInfoAddNotifyFilter, TEmplInfoBillOpNotifyFilter,
                    TEmplInfoBillStateGetterFilter, TRefreshEmplInfoNotifyFilter, TEmpRetireOpNotifyFilter,
                    TOrgStructNotifyFilter, TRefreshOrgRangeFilter, TBrowseEmpInfoFilter, THrFilterDeptSelect,
                    THrFilterEmpTranslate, TEmpBatchOperateFilter);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TEmplInfoBillNotifyData, TEmplInfoAddNotifyData, TEmplInfoBillOpNotifyData,
                  TEmplInfoBillStateGetterData, TRefreshEmplInfoNotifyData, TEmpRetireOpNotifyData,
                  TRefreshOrgRangeData, TBrowseEmpInfoData, TDeptSelectData, TEmpTranslateData,
                  TEmpBatchOperateData);

}  // namespace hr_models
