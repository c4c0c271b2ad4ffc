// Bill list controllers: a controller sits in a screen's bill page control,
// shows one tab per bill the user chose (stored in the option store), opens
// each bill in its tab when the tab is first shown, tells the bill models
// which employee is current and passes the screen's commands to the active
// bill. Three controllers of one design exist, one per kind of bill (the
// personnel file's bills, contracts, assessments); what sets them apart is
// their THrBillListKind:
//
//     TEmplInfoBillUtil util;
//     util.SetPageControl(&frame.BillPages);
//     util.Initialize(&frame);                      // loads the list, builds the tabs
//     if (!util.ChangeEmployee(dept, emp, corp)) return;   // the active bill refused
//     util.BillOp(hr_models::eibotAdd);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "K8_Util_HrFilter.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/data/optstore.h"
#include "platform/screens/controls.h"

namespace hr_client {

// What sets a kind of bill list apart.
struct THrBillListKind {
    const char* OptionKey;            // information type 277
    const char* OptionDescription;
    platform::ClassID BaseModelClass; // the bill models the settings dialog offers descend from it
    bool WithCompany;                 // the employee notice carries the company GUID
    bool KeepsAddedEmployee;          // BillOp keeps the GUID an add answered
    bool RefusesLeavingWhileEditing;  // a tab is not left while its bill is added or modified
    bool HasSetActivePage;
};

inline constexpr int32_t HrBillListInfoType = 277;
inline constexpr int32_t EmpBaseInfoBillNumber = 601;

inline constexpr THrBillListKind EmplInfoBillKind{"1201", "人事基本信息单据选项", 0x12770010, true, true, true, true};
inline constexpr THrBillListKind EmpContractBillKind{"1202", "合同单据选项", 0x12770020, false, false, false, false};
inline constexpr THrBillListKind EmpAssessBillKind{"1203", "考核单据选项", 0x12770030, false, false, false, false};

// ---- bill entries and lists ----------------------------------------------------------------

struct TEmplInfoBillData {
    std::string Caption;
    int32_t BillId = 0;  // the bill number the personnel service answers (601 basic information)
};
K8_RECORD(TEmplInfoBillData, Caption, BillId);

// A bill entry: persisted caption and number; created (its bill open in its
// tab since the tabs were built) and notified (its model knows the current
// employee) are not persisted.
class THrBillItemBase : public platform::TQELRecordObj<platform::TQELCollectionItem, TEmplInfoBillData> {
public:
    bool Created = false;
    bool Notified = false;
};

class THrBillItemsBase : public platform::TQELCollection {
public:
    THrBillItemBase& GetEmplInfoBillItems(int index) const { return ItemAs<THrBillItemBase>(index); }
    int FindItemByBillId(int32_t billId) const;
    void SetCreated(bool flag);
    // Every entry's notified flag but the one at except (-1: all).
    void SetNotified(bool flag, int except = -1);
    THrBillItemBase& AddBill(const std::string& caption, int32_t billId);
    // The kind of controller the list belongs to.
    virtual const THrBillListKind& ListKind() const = 0;
};

// A list accepting only its own entry class.
template <class Item>
class THrBillItemsOf : public THrBillItemsBase {
public:
    bool ValidateItem(const platform::TQELBase& item) const override { return dynamic_cast<const Item*>(&item); }
    std::unique_ptr<platform::TQELBase> CreateItem() const override { return std::make_unique<Item>(); }
};

class TEmplInfoBillItem : public THrBillItemBase {
public:
    K8_CLASS(TEmplInfoBillItem, 0x12760017);
};
class TEmplInfoBillItems : public THrBillItemsOf<TEmplInfoBillItem> {
public:
    K8_CLASS(TEmplInfoBillItems, 0x12760018);
    const THrBillListKind& ListKind() const override { return EmplInfoBillKind; }
};

// ---- the controller -------------------------------------------------------------------------

class THrBillUtilBase : public platform::TK8BusinessModel {
public:
    explicit THrBillUtilBase(const THrBillListKind& kind) : kind_(kind) {}
    ~THrBillUtilBase() override;

    const THrBillListKind& ListKind() const { return kind_; }
    // The bill page control (set before Initialize).
    void SetPageControl(platform::TPageControl* pages) { pages_ = pages; }
    THrBillItemsBase& BillList() { return *list_; }
    const std::string& EmpGuid() const { return empGuid_; }
    const std::string& DeptGuid() const { return deptGuid_; }
    const std::string& CorpGuid() const { return corpGuid_; }
    bool Rebuilding() const { return rebuilding_; }

    void InitModel() override;
    void CustomizeModel() override;
    void FinalModel() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    bool BillOp(hr_models::TEmplInfoBillOpType op);
    bool CanChangeBill();
    bool ChangeEmployee(const std::string& deptGuid, const std::string& empGuid, const std::string& corpGuid = {});
    void ChangeBill(int index);
    void NotifyEmployeeChanged(int index);
    void BrowseMaintain();
    int GetBillState();
    bool IsEmpBaseInfo() const;
    // Whether the chosen pages hold the bill of this number.
    bool HasBill(int32_t billId) const;
    // The settings dialog; on OK the tabs are rebuilt and the list stored.
    void SetBillList();
    void CreateBillList();
    void LoadBillList();

protected:
    virtual std::unique_ptr<THrBillItemsBase> NewBillList() const = 0;
    bool DoSetActivePageIndex(int32_t billId);
    // Opens a frame through the UI manager, owned by the controller.
    virtual int OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* atom);

private:
    void FilterAddNotify(platform::TQELFilterEvent& e, hr_models::TEmplInfoAddNotifyFilter& msg);
    void PagesChanging(bool& allow);
    int ActiveIndex() const;

    const THrBillListKind& kind_;
    platform::TPageControl* pages_ = nullptr;
    std::string deptGuid_, empGuid_, corpGuid_;
    std::optional<platform::TQELAppOptInfoItem> item_;
    std::unique_ptr<THrBillItemsBase> list_;
    std::unique_ptr<hr_models::TEmplInfoBillOpNotifyFilter> opFilter_;
    std::unique_ptr<hr_models::TEmplInfoBillStateGetterFilter> stateFilter_;
    bool rebuilding_ = false;
};

class TEmplInfoBillUtil : public THrBillUtilBase {
public:
    K8_CLASS(TEmplInfoBillUtil, 0x12760020);
    TEmplInfoBillUtil() : THrBillUtilBase(EmplInfoBillKind) {}
    bool SetActivePageIndex(int32_t billId) { return DoSetActivePageIndex(billId); }

protected:
    std::unique_ptr<THrBillItemsBase> NewBillList() const override { return std::make_unique<TEmplInfoBillItems>(); }
};

}  // namespace hr_client
