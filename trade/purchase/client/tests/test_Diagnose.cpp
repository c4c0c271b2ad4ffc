// The purchasing items of the data-diagnosis list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Util_Diagnose.h"

namespace test_Diagnose {

// The list of diagnosis items is shared between services, so the test picks out those of one owner
// and then compares them by position.
TEST(PurchaseDiagnose, ThreeItemsListedInOrderWithTheirTexts) {
    struct Item {
        int id;
        const char* caption;
        bool repair;
        std::vector<std::string> lines;
    };
    // The order is that of the list and not of the numbers: 6059 comes before 6058.
    const std::vector<Item> expected = {
        {6057, "采购传凭证", true,
         {"1.cg2ysb到jxc_cg2pz表数据是否传输正确。", "2.jxc_cg2pz到CP_MiddlePzMain表数据传输是否正确。",
          "3.CP_MiddlePzMain到ZW_AcctVchr表数据传输是否正确。"}},
        {6059, "库存余额检查", false,
         {"库存余额中记录的未确认数量和库存发生的未确认数量是否一致。",
          "这里的未确认数量不包括采购未确认的验收和未确认的采购退货。"}},
        {6058, "用户GUID一致性检查", true,
         {"检查账套中表CERT_Member记录的人员的GUID与orbhub中CERT_Member记录的人员的GUID是否一致。",
          "修改完之后需要重新授权。"}},
    };
    std::vector<const platform::TDiagnoseBaseItem*> ours;
    for (const auto* item : platform::DiagnoseItems())
        if (item->DgnsOnwerSvcID() == 0x12010000) ours.push_back(item);
    // The sizes are asserted first because the loop below uses one index for both vectors.
    ASSERT_EQ(ours.size(), expected.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i]->DgnsID(), expected[i].id);
        EXPECT_EQ(ours[i]->DgnsCaption(), expected[i].caption);
        EXPECT_EQ(ours[i]->DgnsSupRepair(), expected[i].repair);
        std::string text;
        // The line break goes before every line but the first, so the expected text has none at
        // its end.
        for (const auto& l : expected[i].lines) text += (text.empty() ? "" : "\r\n") + l;
        EXPECT_EQ(ours[i]->DgnsDescription(), text);
    }
}

}  // namespace test_Diagnose
