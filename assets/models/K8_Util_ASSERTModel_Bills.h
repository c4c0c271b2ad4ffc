// The asset card model: depreciation recomputed on every change of a value
// column, defaults from the asset catalogue, the card's values spread over
// its equipment rows, the card code, the child cards released when a
// confirmation is cancelled, the depreciation dialog, the export of one
// card and the answers to the card screens.
#pragma once

#include <cstdint>
#include <string>

#include "K8_Util_ASSERTModel.h"

namespace platform {
class TQELDataPackage;
}

namespace assets_models {

inline constexpr char MsgSuggestCardConfirm[] = "保存成功，请继续进行入账操作！";
// Frame of the depreciation information dialog.
constexpr platform::ClassID FrameDeprInfo = 0x12630050;
// Resource of the card's confirmation (入账).
constexpr int64_t CardConfirmResID = 0x2215;

// Two-decimal rounding of the card models (format "%.2f" and read back).
double R2(double value);

class TASSERTBsnsModel_Card : public TASSERTBusinessModel {
public:
    K8_BILLMODEL(TASSERTBsnsModel_Card, 0x12640011, 176);

    std::string ModelDescription() const override { return "固定资产管理－卡片业务模型"; }
    int GetHelpContext() const override { return 9020100; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    int64_t DefineConfirmResID() override { return CardConfirmResID; }

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void AfterAdd() override;
    bool BeforeSave() override;
    bool CheckSavedBill() override;
    void CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) override;
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBillLookup& atom) override;
    void FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) override;
    std::string GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) override;
    void DoEditCard(assets_jobs::TK8AssetTabsFilter& request, bool& handled) override;
    void SetCodeInfoRec(assets_jobs::TCodeInfoRec& info) override;
    void BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) override;
    void AfterBillVlidtd() override;
    bool BeforeBillUnVlidtd() override;
    void AfterActionDefined(platform::TActionCollectionItem& item) override;
    void suggestVlidtd() override;
    bool CheckBillCodeOnly(const std::string& code) override;

    // The card's values spread over its equipment rows (always true).
    bool CaculateEQPMTInfos();
    // A new code for the card from the year of its column 39.
    void SetBillCode();
    void DoGetDeprInfo();
    // Writes the card into a task data file the user chooses.
    void DoExportCard();
    // Answers of the show-type card-tab messages.
    void DoDealFilter(assets_jobs::TK8AssetTabsShowTypeFileter& msg, bool& handled);
    void GetColName(assets_jobs::TK8AssetTabsShowTypeFileter& msg);
    // The child-card links found when the cancellation was asked for.
    int ChildLinks() const { return childLinks_; }

protected:
    void UnConfirmAccepted() override;

private:
    void ShowTypeFilterDeal(platform::TQELFilterEvent& e, assets_jobs::TK8AssetTabsShowTypeFileter& msg);
    bool DoDataPackExecuting(platform::TQELDataPackage& package);
    int childLinks_ = 0;
};

}  // namespace assets_models
