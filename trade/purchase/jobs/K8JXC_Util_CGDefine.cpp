/*
 * Holds the caption tables for pipe states and bill kinds, answers lookups on them and registers
 * the same rows as coded dictionaries. Pipe states, bill codes and table identifiers are found by
 * searching, while bill captions are taken by index, so the row order of the bill table matters.
 * The dictionary registrars read the tables during static initialization; the tables are built
 * from constants and so are ready by then. The last part registers the two job classes and
 * describes the stock-balance block.
 */
#include "K8JXC_Util_CGDefine.h"

#include <charconv>
#include <vector>

#include "platform/data/enumlist.h"
#include "platform/data/codeddicts.h"

namespace purchase_jobs {

const TPipeStateRemarkRec JXC_CG_PipeState_PipeArr[11] = {
    {-1, "作废"},
    {0, "新单据产生"},
    {1, "分配采购任务中"},
    {2, "完成分配采购任务"},
    {3, "选择供应商中"},
    {4, "完成选择供应商"},
    {5, "主管审批结束"},
    {6, "财务审批结束"},
    {7, "生成订单中"},
    {8, "完成生成订单"},
    {9, "已验货"},
};

// The dictionary entries keep this row order too, so 6 is listed before 5. There is no state 4.
const TPipeStateRemarkRec JXC_Urgent_PipeState_PipeArr[8] = {
    {-1, "作废"},
    {0, "新申购单生成"},
    {1, "新单确认，等待审批"},
    {2, "第一级审批成功"},
    {3, "第二级审批成功"},
    {6, "验货"},
    {5, "已保存订单"},
    {7, "传输至主流程成功"},
};

// Row position must equal Tag for 1 to 6: the caption lookup indexes this array while the code and
// table lookups compare Tag, so a moved row would make them disagree.
const TCGBillInfoRec K8BillInfoArr[K8BillInfoCount] = {
    {-1, "NULL", -1, "未定义单据类型"},
    {1, "YSD", 0x10f0a, "验收单"},
    {2, "CGDD", 0x10f06, "采购订单"},
    {3, "JJYS", 0x10f10, "紧急验收单"},
    {4, "CGTHD", 0x10f11, "退货单"},
    {5, "JJDD", 0x10f10, "紧急订单"},
    {6, "WDD", 0x10f0a, "无订单收货"},
};

const char* FindPipeStateRemark(std::span<const TPipeStateRemarkRec> table, int32_t state) {
    for (const auto& row : table)
        if (row.State == state) return row.Remark;
    return nullptr;
}

std::string GetCGPipeStateRemark(int32_t state) {
    const char* remark = FindPipeStateRemark(JXC_CG_PipeState_PipeArr, state);
    // A std::string must not be built from a null pointer, hence the test.
    return remark ? remark : "";
}

std::string GetUrgentPipeStateRemark(int32_t state) {
    const char* remark = FindPipeStateRemark(JXC_Urgent_PipeState_PipeArr, state);
    return remark ? remark : "";
}

namespace {

// Tag 0 finds nothing, because row 0 carries tag -1.
const TCGBillInfoRec* FindBillInfo(int32_t tag) {
    for (const auto& row : K8BillInfoArr)
        if (row.Tag == tag) return &row;
    return nullptr;
}

}  // namespace

std::string GetBillNameByTag(int32_t tag) {
    const TCGBillInfoRec* row = FindBillInfo(tag);
    return row ? row->Code : "";
}

int32_t GetBillTbIDByTag(int32_t tag) {
    const TCGBillInfoRec* row = FindBillInfo(tag);
    // The undefined kind also stores -1, so this result does not tell tag -1 from an unknown tag.
    return row ? row->TbID : -1;
}

std::string GetBillCaptionByTag(int32_t tag) {
    if (tag < 0 || tag >= K8BillInfoCount) tag = 0;
    return K8BillInfoArr[tag].Caption;
}

std::string GetBillCaptionByTagText(const std::string& tagText) {
    // Blanks around the number are allowed, as the run-time's conversion does.
    const auto first = tagText.find_first_not_of(" \t");
    const auto last = tagText.find_last_not_of(" \t");
    int32_t tag = 0;
    if (first != std::string::npos) {
        const char* begin = tagText.data() + first;
        const char* end = tagText.data() + last + 1;
        // from_chars takes a minus sign but no plus, so one plus is skipped: "+2" is read as 2. In
        // "+-2" the plus stays and the parse fails, instead of giving -2.
        if (*begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
        int32_t value = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // Requiring ptr == end rejects "1a" and "2.0", and ec rejects numbers too large for 32
        // bits; tag then stays 0.
        if (ec == std::errc() && ptr == end) tag = value;
    }
    return GetBillCaptionByTag(tag);
}

// ---- the vocabulary as dictionaries ------------------------------------------------

namespace {

std::vector<platform::TK8CodedEnumItem> PipeStateEntries(std::span<const TPipeStateRemarkRec> table) {
    std::vector<platform::TK8CodedEnumItem> out;
    for (const auto& row : table) out.push_back({std::to_string(row.State), row.Remark});
    return out;
}

std::vector<platform::TK8CodedEnumItem> BillKindEntries() {
    std::vector<platform::TK8CodedEnumItem> out;
    // Leaves out the undefined row, so the keys run from "1" to "6".
    for (const auto& row : K8BillInfoArr)
        if (row.Tag > 0) out.push_back({std::to_string(row.Tag), row.Caption});
    return out;
}

// Lists and bills show a pipe state, a bill kind and a requisition's kind
// by these captions (the tables bind the columns to the kinds).
const platform::TCodedEnumItemsRegistrar kCGPipeStates(platform::dictCGPipeState,
                                                       PipeStateEntries(JXC_CG_PipeState_PipeArr));
const platform::TCodedEnumItemsRegistrar kUrgentPipeStates(platform::dictUrgentPipeState,
                                                           PipeStateEntries(JXC_Urgent_PipeState_PipeArr));
const platform::TCodedEnumItemsRegistrar kCGBillKinds(platform::dictCGBillKind, BillKindEntries());
// The kind each requisition model writes into its head (部门, 库房, 厨房 and the internal purchase bill).
const platform::TCodedEnumItemsRegistrar kSQKinds(platform::dictSQKind,
                                                  {{"0", "部门申购"}, {"1", "库房申购"}, {"2", "厨房申购"}, {"3", "采购单"}});

}  // namespace

// ---- jobs ------------------------------------------------------------------------

void TCGGetStockBalanceJob::DefineRecord(platform::IQELFilter& filter) {
    TQELRecordSetJob::DefineRecord(filter);
    // Passes the packed block whole, 4 + 8 + 4 = 16 bytes, so its member order is the stream
    // layout.
    filter.DefineData(&Data, sizeof(Data));
}

K8_REGISTER_CLASSES(TCGGetBillCodeJob, TCGGetStockBalanceJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TGetBillCodeData);

}  // namespace purchase_jobs
