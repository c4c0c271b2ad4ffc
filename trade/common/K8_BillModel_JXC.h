// The common base of the purchasing, inventory and sales bill models.
//
// It asks the edit right of the bill kind once per model before a bill is
// added, changed or deleted (hinting at every refusal), owns the goods-line
// helper and routes the bill's cell events to it, except while the bill is
// browsed (state 3) or being re-initialised. A concrete model supplies
// ModelId, DefineClassID, GetDefaultSvcID, DefDefTable and, for line
// arithmetic, an InitBillHelper that names the helper's columns.
#pragma once

#include <cstdint>
#include <memory>

#include "K8_Util_JXCUI.h"
#include "platform/billdesign/bizmodel.h"

namespace trade_common_client {

class TK8JXCBillModel : public platform::TAllFunctionBillBusinessModel {
public:
    TK8JXCBillModel() = default;
    ~TK8JXCBillModel() override;

    TK8JXCWPBillHelper* Helper() const { return helper_.get(); }

    // Whether the helper may handle an event now (not browsing, not re-initialising).
    virtual bool HelpCanHandleEvent();
    // The cached edit right, asked on first use; hint: tell a refusal.
    bool CheckModifyRight(bool hint);
    // The right resource of the bill kind (0: always allowed).
    virtual int64_t GetBillModifyResID() { return 0; }

    bool DefDefTableRelation(int& relation) const override;
    bool BeforeAdd() override;
    void AfterAdd() override;
    void AfterFind(int32_t rowID) override;
    bool BillCanModify() override;
    bool BillCanDelete() override;
    void CCSValueChangingEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, std::string& text, bool& refuse) override;
    void FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom) override;
    void CCSDataIndexChangeEvent(uint32_t table, platform::TK8CtrlColumnSets& sets, int index) override;

protected:
    // Made at InitModel, before the column sets exist: the helper (a
    // subclass may make a derived one), then its columns and switches.
    void InitModel() override;
    virtual std::unique_ptr<TK8JXCWPBillHelper> CreateBillHelper();
    virtual void InitBillHelper(TK8JXCWPBillHelper& helper) { (void)helper; }

private:
    std::unique_ptr<TK8JXCWPBillHelper> helper_;
    bool rightAnswer_ = false;
    bool rightAsked_ = false;
};

}  // namespace trade_common_client
