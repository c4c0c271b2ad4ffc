// A module's base-data entry broadcasts the maintenance question: the
// base-data picker answers it with the table's maintenance list, which opens
// rows in the detail screen the question names.
#include <gtest/gtest.h>

#include "platform/core/datetime.h"
#include "platform/data/platformtables.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/basedataframes.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/navatoms.h"
#include "platform/testing/fixture.h"

namespace test_basedatamaintain {

using namespace platform;

TEST(BaseDataMaintainBroadcast, OpensTheTablesListOnce) {
    platform::testing::TTestSession session;
    TBaseDataMaintainAtom atom;
    atom.Data.TableID = tbl_OrgUnit;
    DoFilterObject(atom, 1);  // no picker: nobody answers
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());

    TBaseDataPicker picker;
    DoFilterObject(atom, 2);  // not the mode of the question
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
    DoFilterObject(atom, 1);
    const auto windows = GetFrameMgr().FrameWindows();
    ASSERT_EQ(windows.size(), 1u);
    auto* list = dynamic_cast<TFrmComplexSupply*>(windows.front()->FindComponent("TFrmComplexSupply"));
    if (!list)
        for (TComponent* c : windows.front()->Components())
            if ((list = dynamic_cast<TFrmComplexSupply*>(c))) break;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->TableID(), tbl_OrgUnit);
    GetFrameMgr().CloseAll();
}

// A module's list: registered for its table, opened by the maintenance
// question; its tree reads the rows' levels and its list under a selected
// row holds that row only when the module says so.
class TGoodsSupply : public TFrmAddiSupply {
public:
    K8_CLASS(TGoodsSupply, 0x1172fff1);
    bool IncludeSelf = false;
    bool GetListIncludeSelf() const override { return IncludeSelf; }
    bool GetUseParentTreeUtil() const override { return true; }
};
K8_REGISTER_FRAMES(TGoodsSupply);

TEST(BaseDataMaintainBroadcast, OpensTheListTheModuleRegisteredWithItsTreeAndRows) {
    platform::testing::TTestSession session;
    auto& db = *session.Database();
    db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1)");
    session.Login(EncodeDate(2026, 3, 31));
    for (const char* r : {"(1, '01', '办公用品', 1)", "(2, '0101', '纸张', 2)", "(3, '010101', '打印纸', -3)",
                          "(4, '02', '清洁用品', -1)"})
        db.Execute(std::string("insert into JC_WP (RwID, StdCode, StdName, Level) values ") + r);
    session.Context().GetBaseDataProvider(tbl_Goods).ResetDataVersion();
    EXPECT_EQ(BaseDataListFrameOf(tbl_Goods), TFrmComplexSupply::K8ClassID);
    RegisterBaseDataListFrame(tbl_Goods, TGoodsSupply::K8ClassID);
    EXPECT_EQ(BaseDataListFrameOf(tbl_Goods), TGoodsSupply::K8ClassID);

    TBaseDataPicker picker;
    TBaseDataMaintainAtom atom;
    atom.Data.TableID = tbl_Goods;
    GetFrameMgr().CloseAll();
    DoFilterObject(atom, 1);
    const auto windows = GetFrameMgr().FrameWindows();
    RegisterBaseDataListFrame(tbl_Goods, TFrmComplexSupply::K8ClassID);
    ASSERT_EQ(windows.size(), 1u);
    TGoodsSupply* list = nullptr;
    for (TComponent* c : windows.front()->Components())
        if ((list = dynamic_cast<TGoodsSupply*>(c))) break;
    ASSERT_NE(list, nullptr);
    auto codes = [&] {
        std::vector<std::string> out;
        for (TK8CacheItem* row : list->ListedRows()) out.push_back(row->FieldByColumnID(6).AsString());
        return out;
    };
    TTreeNode* all = list->tvStruct.GetFirstNode();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->Count(), 2);  // 01 and 02
    EXPECT_EQ(list->SelectedTreeRow(), nullptr);
    EXPECT_EQ(codes(), (std::vector<std::string>{"01", "0101", "010101", "02"}));
    list->tvStruct.SetSelected(all->GetFirstChild());
    ASSERT_NE(list->SelectedTreeRow(), nullptr);
    EXPECT_EQ(codes(), (std::vector<std::string>{"0101", "010101"}));
    list->IncludeSelf = true;
    list->RefreshData();
    list->tvStruct.SetSelected(list->tvStruct.GetFirstNode()->GetFirstChild());
    EXPECT_EQ(codes(), (std::vector<std::string>{"01", "0101", "010101"}));
    GetFrameMgr().CloseAll();
}

}  // namespace test_basedatamaintain
