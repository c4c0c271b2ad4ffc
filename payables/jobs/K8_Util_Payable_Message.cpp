/*
 * Defines the fixed error and question records for manual matching and its reversal; the lines are
 * stored apart and become one text only when shown.
 */
#include "K8_Util_Payable_Message.h"

namespace payables_jobs {

const platform::TErrorRecord CR_Err_Payable_CAV_Negative = {
    0, 6,
    {"    你选择的单据中存在负值单据,你的选择不符合负值单据", "手工核销的处理规则,负值单据手工核销的处理规则是:",
     "    在一方选择一张负值单据,并在同一方选择一张正值单据,", "或者在双方各选择一张负值单据,只有这两种情况,系统才做处理",
     ""}};
const platform::TErrorRecord CR_Err_Payable_CAV_KmNoSame = {
    0, 7,
    {"    你选择的单据应付科目不相同,你的选择不符合科目不同", "的单据手工核销的处理规则,科目不同的单据手工核销的",
     "处理规则是:", "    只能在两张单据之间做核销处理,并且是双方各有一张单据。"}};
// The empty last line makes the joined text end in CR LF.
const platform::TErrorRecord CR_Err_Payable_UnCAV_HaveCreatePz = {
    0, 8, {"    你选择的单据在核销时自动生成了其它单据,", "这些自动生成的单据已经生成了凭证,所以不能反核销。", ""}};
const platform::TAskRecord CR_Ask_Payable_CAV_KmNoSame = {
    0, 1,
    {"    你选择的应付款单和付款单[预付款单]的应付科目不相同,", "它们之间核销时,系统将自动生成两张结转的付款单[预付款单],",
     "是否继续?"}};

}  // namespace payables_jobs
