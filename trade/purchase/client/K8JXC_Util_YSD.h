// The acceptance bill against purchase orders (验收单): received
// quantities checked against the ordered ones and each goods item's
// over-receipt allowance, plan lines checked for concurrent acceptance,
// and quantities given back to the plan lines when the bill or one of its
// lines is taken back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8JXC_Util_SHBase.h"

namespace purchase_client {

// The over-receipt rule of one goods item: without over-receipt the
// received quantity r must lie in (0, o]; with a ratio a it may reach
// o × (1 + a), with a quantity a it may reach o + a. Answers the message
// format ("%s" the goods name) of a refusal, nullptr when r passes.
const char* OverReceiptRefusal(double r, double o, bool allowed, bool isRate, double a);

class TK8JXC_YSD : public TK8JXC_SHBase {
public:
    K8_BILLMODEL(TK8JXC_YSD, 0x12020037, 0x1005);
    TK8JXC_YSD() { updateCGJHD_ = true; }
    std::string ModelDescription() const override { return "进销存采购-验收单"; }
    int GetHelpContext() const override { return 10030500; }
    int64_t GetBillModifyResID() override { return 0x6038; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    bool BeforeSave() override;
    bool BeforeDelete() override;
    void AfterDelete(int32_t rowID) override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    // Picking the head's supplier replaces the lines by the orders chosen
    // among the supplier's open order lines.
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                              platform::TBaseDataVisualAtom& atom) override;
    // Only a line of the bill can become current; the group's visitor
    // follows the line that does.
    void CCSDataIndexChangingEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index, int mode,
                                   bool& refuse) override;
    void ActSinglePrintHZ(platform::TQELUIActionInfo& info, int mode) override;
    void ActBackForwardPrint(platform::TQELUIActionInfo& info, int mode);
    void ActSingleReConform(platform::TQELUIActionInfo& info, int mode);

    bool WZFD() const { return wzfd_; }

protected:
    void InitModel() override;

private:
    bool wzfd_ = false;
    // The statements that give the lines' quantities back to their plan
    // lines, kept by BeforeDelete for AfterDelete.
    std::string giveBack_;
};

// The statement that puts a plan line back to state 8 and adds the
// quantity to its unchecked quantity.
std::string GiveBackSQL(double quantity, int32_t relation);

}  // namespace purchase_client
