// Inquiry entry by supplier ("采购询价单录入", 0x12020015): one supplier in
// the head, one line per goods item with the price that supplier quoted.
// Choosing the supplier offers its earlier inquiry lines; saving sends the
// bill to the purchasing service. The default price of a goods item can
// be set invalid from here.
#pragma once

#include <cstdint>
#include <string>

#include "K8JXC_Frame_XJEntry.h"

namespace purchase_client {

inline constexpr uint32_t cls_XJEntryByGYS = 0x12020015;

// Grid columns of the entry by supplier.
enum : int { xeWPCode = 1, xeWPName, xeUnit, xeModel, xePrice, xeDefGYS, xeInvalidDate, xeRemark, xeColCount };

class TK8JXC_Frame_CG_XJ : public TK8JXC_XJEntryBase {
public:
    K8_CLASS(TK8JXC_Frame_CG_XJ, cls_XJEntryByGYS);
    TK8JXC_Frame_CG_XJ();
    int GetHelpContext() const { return 10020100; }

    platform::TButtonEdit edtGHS{this, "edtGHS"};
    platform::TAction NoUseAction{&Actions, "NoUseAction", "失 效"};
    platform::TAction InsertLineAction{&Actions, "InsertLineAction", "插 行"};

    // The head's supplier, as its lookup sets it.
    void SetSupplier(int32_t id, const std::string& code, const std::string& name);
    // The line's goods, as the goods lookup of the grid sets it.
    void SetLineGoods(int index, int32_t goods);
    void LookupSupplier();
    void LookupGoods();
    void NoUse();

protected:
    void SetupGrid() override;
    void ShowLine(int index) override;
    platform::TControl& PartyEdit() override { return edtGHS; }
    void Print() override;
};

}  // namespace purchase_client
