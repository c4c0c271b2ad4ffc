// Captions of the business server's states that screens show by number:
// the approval states of a bill (GD_BillAudit_H.AuditState, 0 to 4) and the
// results of the exchange service's handling of an exchange file.
//
//     label.SetCaption(platform::K8AuditStateDes[state]);       // state 0..4
#pragma once

#include <array>

namespace platform {

// 0 never submitted, 1 submitted for approval, 2 filed for record, 3
// approved, 4 sent back.
inline constexpr std::array<const char*, 5> K8AuditStateDes = {"未提交", "已提交审批", "已报备", "审批通过",
                                                               "审批退回"};

// The exchange service's results for a file: handled, failed, not handled.
inline constexpr std::array<const char*, 3> CK8DECFileHandleResultType = {"处理成功", "处理失败", "未处理"};

}  // namespace platform
