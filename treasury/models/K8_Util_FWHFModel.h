// The scope-division bill of one unit, fund nature, year, division batch and
// adjustment count: head JZZF_FWHFZY, rows JZZF_FWHFMX (budget amounts per
// subject and project split into direct and authorized payment). The
// scope-division screen opens it with TOpenFWHFFilter and operates it with
// TFWHFBillOpNotifyFilter (both in mode 5). The bill of a unit at the fund
// nature's starting level is built by the module service before it opens.
#pragma once

#include <cstdint>
#include <string>

#include "K8_Util_BMYSModel.h"
#include "K8_Util_FWHF_Filter.h"
#include "platform/billdesign/bizmodel.h"

namespace treasury_models {

class TFWHF_BaseModel : public platform::TBizVTBillModel {
public:
    uint32_t GetDefaultSvcID() const override { return 0x13210001; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void DoInitialize() override;

    // The open context kept from the last TOpenFWHFFilter.
    struct TOpenContext {
        int32_t OrgID = 0;
        int32_t OrgLevel = 0;  // the unit's own LEVEL
        int32_t ND = 0;
        int32_t FWHFPCID = 0;
        std::string PCMC;
        std::string PCDM;
        int32_t FWHFTZCount = 0;
        int32_t ZJXZID = 0;
        std::string ZJXZMC;
        std::string ZJXZDM;
    };
    const TOpenContext& OpenContext() const { return open_; }
    // The detail grid's facts (current column, frozen position).
    TYSDetailGrid& DetailGrid();

    bool GetOrgLevelByOrgID(int32_t id, int32_t& level);
    bool IsMxOrgUnit(int32_t id);
    bool GetBaseDataCodeAndName(uint32_t table, int16_t keyColumn, std::string& name, std::string& code,
                                int32_t& rowID, const platform::Variant& key);
    // The bill style's name, read once.
    std::string GetBillName();
    // The text of the frame the model is hosted by ("" without one).
    std::string GetCaption() const;
    void SetCaption(const std::string& caption);

protected:
    void FilterOpenFWHF(platform::TQELFilterEvent& e, treasury_jobs::TOpenFWHFFilter& filter);
    void FilterBillOpNotify(platform::TQELFilterEvent& e, treasury_jobs::TFWHFBillOpNotifyFilter& filter);
    // Writes the open context into the head so that Open finds the unit's bill.
    bool ValidateBeforeOpen();

    TOpenContext open_;

private:
    bool BuildAndOpen(const treasury_jobs::TOpenFWHFFilter& filter);
    void Export();
    TYSDetailGrid grid_;
    std::string billName_;
    bool billNameRead_ = false;
};

class TFWHF_LRModel : public TFWHF_BaseModel {
public:
    K8_BILLMODEL(TFWHF_LRModel, 0x13230020, 2509);
    std::string ModelDescription() const override { return "资金管理－范围划分录入模型"; }

    bool CanAddItem(int tableStyle, int index) override { (void)tableStyle; (void)index; return false; }
    bool CanDelete() override { return false; }
    bool CanDelItem(int tableStyle, int index) override { (void)tableStyle; (void)index; return false; }
    bool CanEdit() override;
    bool CanSave() override;
    bool CanLoad(int32_t rowID) override;
    void DoAdded() override;

private:
    bool ValidateBeforeSave();
    bool Reported();
};

}  // namespace treasury_models
