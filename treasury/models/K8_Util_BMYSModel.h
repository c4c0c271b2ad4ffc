// Base of the departmental-budget entry bill models (budget entry and
// balance entry). The budget screens never call these models directly: a
// hosting model sends three atoms in dispatch mode 5 (open the bill of a
// unit, a bill operation, mark a wrong row) and each model answers the ones
// meant for its own bill format.
//
// The detail grid's facts the base works with (shown or hidden with a hint,
// frozen-column position, current column, range marks, inactive colour, the
// several-units test) are kept by the model in TYSDetailGrid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8_Util_BMYS_Filter.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/color.h"

namespace treasury_models {

// A named range mark of the detail grid (columns from 0, inclusive).
struct TYSGridMark {
    std::string Name;
    int Row = 0;
    int FromCol = 0;
    int ToCol = 0;
    platform::TColor Color = 0;
};

// The detail grid as the budget models see it.
struct TYSDetailGrid {
    bool Visible = true;
    std::string Hint;            // the hint shown in place of the rows
    int FrozenCol = 1;           // frozen-column position, from 1
    int CurrentCol = 0;          // current column, from 0
    int ColCount = 0;            // set from the detail column sets
    platform::TColor InactiveColor = 0;
    int SiteBinderMode = 0;      // 2 with the several-records layout off: one unit only
    bool MultiRecordLayout = true;
    int PaintSuspended = 0;
    std::vector<TYSGridMark> Marks;

    bool CanShowSeveralUnits() const { return !(SiteBinderMode == 2 && !MultiRecordLayout); }
    void RemoveMarks(const std::string& name);
    const TYSGridMark* FindMark(const std::string& name) const;
};

inline constexpr int kYSDispatchMode = 5;  // the mode the hosting models send with

class TYSBaseModel : public platform::TBizVTBillModel {
public:
    K8_BILLMODEL(TYSBaseModel, 0x13230037, 0);
    std::string ModelDescription() const override { return "部门预算—预算基类模型"; }
    uint32_t GetDefaultSvcID() const override { return 0x13210001; }
    bool DefDefTableRelation(int& relation) const override {
        relation = 1;
        return true;
    }

    // Copied from the last open atom meant for this bill.
    bool EditSummary = false;
    // Detail position where a multi-row insert starts; -1 after initialization.
    int InsertAt = -1;
    // True only while a multi-selection inserts its rows.
    bool MultiInserting = false;

    TYSDetailGrid& DetailGrid();

    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;

    // ---- operations the descendants override
    virtual void AfterAdd() {}
    virtual void CopyItem() {}
    virtual void SetMstrdata(int32_t orgID, int32_t year, int32_t batchID) { (void)orgID; (void)year; (void)batchID; }
    virtual void GetOrgQuertStr(int32_t year, int32_t batchID, std::string& text, const std::vector<int32_t>& orgIDs) {
        (void)year; (void)batchID; (void)orgIDs;
        text.clear();
    }
    virtual bool CanOptRow() { return true; }
    virtual void OpenBill(treasury_jobs::TYSLRFilter& filter) { (void)filter; }
    virtual bool IsNotEmpty(int index) { (void)index; return true; }
    virtual void AddItems() {}
    virtual void LocateWrongRow(const std::string& fieldName, const std::string& value);
    virtual void BeforeQueryRefData(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool& goOn) {
        (void)cs; (void)atom; (void)goOn;
    }
    // cs is nullptr when a model asks for its after-lookup work on a row that
    // a multi-selection filled.
    virtual void AfterQueryRefData(platform::TK8CtrlColumnSet* cs, platform::TBaseDataVisualAtom& atom);

    // Writes the unit nature (row ID, code, name) into the current detail row.
    void ChangeDWXZ(int32_t dwxzID);

    // ---- hooks
    void DoInitialize() override;
    bool CanLoad(int32_t rowID) override;
    void DoLoaded() override;
    bool CanSave() override;
    void DoAdded() override;
    void DoItemAdded() override;
    bool IsValidItem(int itemStyle, int index) override;
    // The number a bill of this head gets at its first save: year, batch
    // code and unit code; empty while the head lacks the year or the unit.
    static std::string BillNumber(platform::TK8CacheItem& head);

protected:
    // Gives the head its number when it has none; false when it can have none.
    bool NumberBill();
    void FilterYSLR(platform::TQELFilterEvent& e, treasury_jobs::TYSLRFilter& atom);
    void FilterYSLRBillOpNotify(platform::TQELFilterEvent& e, treasury_jobs::TYSLRBillOpNotifyFilter& atom);
    void FilterYSLRLocate(platform::TQELFilterEvent& e, treasury_jobs::TGridLocateFilter& atom);
    // Writes a nature row (Jc_IndustryType or the organisation's unit-nature
    // fields) into the current detail row inside one model update.
    void WriteDWXZ(int32_t id, const std::string& code, const std::string& name);

private:
    TYSDetailGrid grid_;
};

}  // namespace treasury_models
