// Bad-debt provision: the model behind the provision screen. It keeps the
// year's provision settings (rows of YS_BadDebtBalanceMain with their detail
// rows), fills the settings grid, holds one edit copy of the selected
// setting and saves, accrues, cancels accruals and deletes settings through
// the receivables service; an accrual or its cancellation creates or deletes
// its middle voucher on the finance-operations service in the same request.
//
//     auto model = std::make_unique<TBadDebtJTMainTransactor>(&frame);   // a client frame
//     model->Initialize(&frame);                  // InitModel, CustomizeModel
//     model->OnCurrRowChange = [&](TK8CacheItem& row) { ... };           // the screen's callbacks
//     model->SetJTGrid(&grid);
//     model->InitializeTranscator();
//     model->DoLoadYearData(ctx.GetCurrYear());
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/billdesign/bizmodel.h"
#include "platform/data/cacheitem.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/ledgerops/gl.h"
#include "platform/screens/gridview.h"

namespace receivables_client {

using platform::TK8CacheItem;

enum TBadDebtJTMethod : uint8_t { bdjtmYE, bdjtmZL, bdjtmXH };
enum TBadDebtDataFetchType : uint8_t {
    bddftDebitOccur,
    bddftCreditOccur,
    bddftDebitAccumulate,
    bddftCreditAccumulate,
    bddftFinalYE,
};
enum TBadDebtPostDataAction : uint8_t { bdpdaConfig, bdpdaSingleJT, bdpdaMultiJT, bdpdaCancelJT };
enum TBadDebtBMToFrameAction : uint8_t { bdbfaAddNew, bdbfaModify, bdbfaDisable };
enum TBadDebtCommNotifyAction : uint8_t {
    bdcnaCreate,
    bdcnaChange,
    bdcnaNeedData,
    bdcnaNeedSetting,
    bdcnaGatherInfo,
};
enum TBadDebtKMCheckResult : uint8_t { bdkcrHasParent, bdkcrHasChild, bdkcrSuccess };

// The method's name as the grid and the method frames show it.
const char* BadDebtJTMethodText(int method);

// Provision setting columns (YS_BadDebtBalanceMain).
namespace bdcol {
inline constexpr int16_t RwID = 1, Year = 4, JTKM = 32, ZBKM = 34, FYKM = 35, SQYE = 36, Losses = 37,
                         Recoveries = 38, Required = 39, Actual = 40, TimeUnit = 48, Method = 49, IsJT = 50,
                         MiddlePz = 51, KMCode = 52, KMName = 53, HBName = 54, ExchangeRate = 55;
// Detail rows (YS_BadDebtBalanceDetail).
inline constexpr int16_t DtlBase = 35, DtlRequired = 36;
}  // namespace bdcol

// Bad-debt records (YS_BadDebtProcess): write-offs and recoveries.
namespace bpcol {
inline constexpr int16_t RwID = 1, ModuleYear = 4, BillCode = 36, BillDate = 37, TotalSum = 40, RemainSum = 41,
                         BDReason = 42, KHName = 43, HBName = 44, BWBTotalSum = 45, ExchangeRate = 46, KHID = 47,
                         HBID = 48, BDDate = 49, BwbRemainSum = 52, AvailSum = 53, GroupID = 54, SrcBillID = 55,
                         KMID = 56, BMID = 57, ZYID = 58, AccPeriod = 59, AccYear = 60, HBCode = 61, RecordType = 62,
                         IsAudit = 63, Completed = 64;
}  // namespace bpcol
enum TBadDebtDbRecordType : uint8_t { bddrtOccur = 0, bddrtRetract = 1 };

// Receivables bill heads (YS_ReceAcco1) as the write-off reads them: the
// balance and its home-currency counterpart, the available balance (not
// reserved by saved write-offs or recoveries) and its counterpart.
namespace yscol {
inline constexpr int16_t RwID = 1, BillCode = 5, BillDate = 15, DeptID = 35, ManID = 36, CurrencyID = 37,
                         ExchangeRate = 38, Balance = 45, BwbBalance = 46, KHID = 56, AvailBalance = 72,
                         BwbAvailBalance = 73, DebitKMID = 80, CAVState = 103,
                         SettledMoney = platform::receivables_jobs::col_ReceAcco1_SettledMoney;
}  // namespace yscol

// Receipt heads (YS_GatheringBill1) as the recovery reads them.
namespace skcol {
inline constexpr int16_t RwID = 1, BillCode = 5, BillDate = 15, DeptID = 35, ManID = 36, ExchangeRate = 38,
                         CreditKMName = 39, CurrencyID = 57, CreditKMID = 59, Balance = 80, CAVState = 113,
                         BwbBalance = 117, AvailBalance = 118,
                         SettledMoney = platform::receivables_jobs::col_Gathering1_SettledMoney;
}  // namespace skcol

class TBadDebtJTMainTransactor;

// The model's announcement of the edit state to the screen; with the query
// flag set the screen writes its own state back instead.
class TBadDebtBMToFrameAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TBadDebtBMToFrameAtom, 0x118200a8);
    bool Query = false;
    uint8_t State = bdbfaDisable;
};

// The screen's request to the method frame about the current setting.
class TBadDebtJTMainCommunicationAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TBadDebtJTMainCommunicationAtom, 0x118200a9);
    TBadDebtJTMainCommunicationAtom() = default;
    explicit TBadDebtJTMainCommunicationAtom(TBadDebtJTMainTransactor* model) : Model(model) {}
    TK8CacheItem* Setting = nullptr;
    uint8_t Method = bdjtmYE;
    uint8_t Action = bdcnaCreate;
    TBadDebtJTMainTransactor* Model = nullptr;
};

// ---- what the bad-debt models share

// The column layout of a bad-debt list kept in the option store under key:
// applied, stored, dropped.
void LoadBadDebtGridLayout(platform::TK8GridView& grid, const std::string& key);
void SaveBadDebtGridLayout(platform::TK8GridView& grid, const std::string& key);
void DropBadDebtGridLayout(const std::string& key);

// Announces state to the screen (mode 2) through atom / asks the screen for
// its state (the query flag is cleared again, also when the screen raises).
void NotifyBadDebtFrameState(platform::TQELFilterParticipant& sender, TBadDebtBMToFrameAtom& atom,
                             TBadDebtBMToFrameAction state);
uint8_t QueryBadDebtFrameState(platform::TQELFilterParticipant& sender, TBadDebtBMToFrameAtom& atom);
// Whether the login's year and period are not before the module's.
bool BadDebtLoginNotBeforeModule();
// A new record's date: the login date, or the first day of the module's
// period when the login lies in an earlier one.
platform::TDateTime BadDebtDefaultDate();
// The bad-debt vouchers' date: the login date in the module's period, else
// the first day of that period.
platform::TDateTime BadDebtVoucherDateOf();
// The middle voucher of a write-off or recovery: head (amounts |amount| and
// |bwbAmount|, voucher word, date, creation mode 1, period, module year) and
// two lines, debit then credit, with the summary.
void AddBadDebtMiddlePz(platform::TMiddlePzJob& job, const std::string& summary, int32_t debitAccount,
                        int32_t creditAccount, int32_t currencyID, platform::Currency amount,
                        platform::Currency bwbAmount, int32_t voucherWord);
// The course row that ties a bad-debt record to its bill.
void AddBadDebtCourse(platform::TQELJob& job, int32_t principalID, int32_t principalType, int32_t subID,
                      int32_t subType, platform::Currency amount, platform::Currency bwbAmount);

// ---- the bill picker (K8_Frame_Receivables_BadDebt_BillSelection)

// A column the picker shows: caption and the column of the offered rows.
struct TBadDebtGridRecord {
    std::string Caption;
    int32_t ColumnID = 0;
};
// Entry i describes picker column i + 2.
using TBadDebtGridHeadArr = std::vector<TBadDebtGridRecord>;

// What the picker asks its opener (the opener or one of its hosts in the
// dispatch implements it while the picker is open).
class IBadDebtBillSelection {
public:
    virtual bool GetCanMutilSelect() = 0;
    virtual TBadDebtGridHeadArr GetGridHeadArr() = 0;
    // Clears collection and moves the rows to offer into it.
    virtual void FetchDataCollection(platform::TQELCollection& collection) = 0;
    virtual uint32_t GetDataTableID() = 0;

protected:
    ~IBadDebtBillSelection() = default;
};

// The picker's answer (mode 2): confirmed or not, and the ticked rows in the
// row selector's order. The rows stay in the picker's collection: the
// opener copies them, or moves them out while it handles the answer.
class TBadDebtBillSelectionFeedBackAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TBadDebtBillSelectionFeedBackAtom, 0x118200aa);
    bool Confirmed = false;
    std::vector<TK8CacheItem*> List;
};

// ---- the write-off (坏账发生)

class TBadDebtOccurTransactor : public platform::TK8BusinessModel, public IBadDebtBillSelection {
public:
    K8_CLASS(TBadDebtOccurTransactor, 0x118200a6);
    TBadDebtOccurTransactor();  // for the registry
    // The owner is the screen, a client frame ("InitModal" otherwise).
    explicit TBadDebtOccurTransactor(platform::TComponent* owner);
    ~TBadDebtOccurTransactor() override;

    uint32_t GetDefaultSvcID() const override { return platform::receivables_jobs::RcvServiceID; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitModel() override;
    void FinalModel() override;

    void SetGrid(platform::TK8GridView* grid);
    platform::TK8GridView* Grid() const { return grid_; }
    void InitializeTransactor();

    // The screen's actions.
    void DoAddNewBadDebt();
    void DoChooseYSBill();
    void DoSaveCurrChange();
    void DoModifyBadDebt();
    void DoCancelCurrChange();
    void DoDelBadDebt();
    void DoAuditBadDebt();

    // IBadDebtBillSelection: one receivables bill of the customer and currency.
    bool GetCanMutilSelect() override { return false; }
    TBadDebtGridHeadArr GetGridHeadArr() override;
    void FetchDataCollection(platform::TQELCollection& collection) override;
    uint32_t GetDataTableID() override { return platform::receivables_jobs::tbl_YS_ReceAcco1; }

    void ProcessYSBillData(const TK8CacheItem& bill);
    void SetHasSelectBill(bool value);
    bool HasSelectBill() const { return hasBill_; }

    // Whether the login's period is not before the module's current one.
    bool GetYearBool() const;
    // A new record's bad-debt date.
    platform::TDateTime DefaultBDDate() const;
    // The date of the write-off's middle voucher.
    platform::TDateTime VoucherDate() const;

    void GridBeforeSelectCell(int col, int row, bool& canSelect);
    void GridAfterSelectCell(platform::TK8GridView* sender, int col, int row);
    void RefreshGridData();
    // Drops the stored column layout of the grid and draws its head again.
    void RestoreGridLayout();

    // The screen's callbacks: the bill's available balance (a currency value)
    // to show; the controls' values into the edit copy; the controls from the
    // edit copy.
    std::function<void(platform::Currency)> OnBillBalance;
    std::function<void(TK8CacheItem& record)> OnPushControls;
    std::function<void(TK8CacheItem& record)> OnRefreshControls;

    TK8CacheItem& EditCopy() const { return *edit_; }
    TK8CacheItem& CurrentBill() const { return *bill_; }
    platform::TQELCollection& Records() const { return *list_; }
    uint8_t RefreshState() const { return refreshState_; }
    // Set by the screen when a control changed the edit copy.
    bool VisitorModified = false;

private:
    void DrawGridHead();
    void LoadRecords();
    void PushControls();
    void RefreshCtrls();
    void NotifyUIChangeState(TBadDebtBMToFrameAction state);
    uint8_t QueryUIState();
    void GetSpecialYSBill(int32_t billID);
    int IndexByRwID(int32_t rowID) const;
    void ReplaceRecord(int32_t rowID, const TK8CacheItem& record);
    void FilterBillSelectionFeedBackAtom(platform::TQELFilterEvent& e, TBadDebtBillSelectionFeedBackAtom& atom);

    platform::TK8GridView* grid_ = nullptr;
    const platform::TQELDBTableLabel* label_ = nullptr;
    const platform::TQELDBTableLabel* billLabel_ = nullptr;
    std::unique_ptr<TK8CacheItem> placeholder_;
    std::unique_ptr<platform::TQELCollection> list_;
    std::unique_ptr<TK8CacheItem> edit_;
    std::unique_ptr<TK8CacheItem> bill_;
    std::unique_ptr<TBadDebtBMToFrameAtom> atom_;
    int32_t lastRow_ = -1;
    bool hasBill_ = false;
    uint8_t refreshState_ = bdbfaDisable;
};

// ---- the recovery (坏账收回)

enum TRetractSelectType : uint8_t { rstNone, rstSKBill, rstBadDebt };

class TBadDebtRetractTransactor : public platform::TK8BusinessModel,
                                  public IBadDebtBillSelection,
                                  public platform::IGridDataEvent {
public:
    K8_CLASS(TBadDebtRetractTransactor, 0x118200a7);
    TBadDebtRetractTransactor();  // for the registry
    // The owner is the screen, a client frame ("NotMatchTransctorOwner" otherwise).
    explicit TBadDebtRetractTransactor(platform::TComponent* owner);
    ~TBadDebtRetractTransactor() override;

    uint32_t GetDefaultSvcID() const override { return platform::receivables_jobs::RcvServiceID; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitModel() override;
    void FinalModel() override;

    void SetMainGrid(platform::TK8GridView* grid);
    void SetItemGrid(platform::TK8GridView* grid);
    void InitializeTransactor();

    void DoAddNewRetract();
    void DoChooseSKBill();
    void DoChooseBadDebt();
    void DoSaveCurrChange();
    void DoModifyRetract();
    void DoCancelCurrChange();
    void DoDelRetract();
    void DoAuditRetract();

    bool GetCanMutilSelect() override;
    TBadDebtGridHeadArr GetGridHeadArr() override;
    void FetchDataCollection(platform::TQELCollection& collection) override;
    uint32_t GetDataTableID() override;

    void ProcessSKBillData(const TK8CacheItem& receipt);
    void ProcessBadDebtData(const std::vector<TK8CacheItem*>& occurs);
    void SetHasSelectBill(bool value);
    void SetHasSelectDebt(bool value);
    // The sum of the detail grid's recovered amounts plus extra.
    platform::Currency CalcTotalSum(platform::Currency extra = {}) const;
    // Whether the current recovery is audited.
    bool GetHasAudit() const;
    bool GetYearBool() const;

    void MainGridAfterSelectCell(platform::TK8GridView* sender, int col, int row);
    void RefreshMainGrid();
    void FillBadDebtGrid();
    void ClearItemGrid();
    void RestoreGridLayout();

    // IGridDataEvent of the detail grid: the recovered amounts typed.
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView&, int, int) override {}

    std::function<void(platform::Currency)> OnBillBalance;
    std::function<void(TK8CacheItem& record)> OnPushControls;
    std::function<void(TK8CacheItem& record)> OnRefreshControls;

    TK8CacheItem& Current() const { return *current_; }
    TK8CacheItem& Chosen() const { return *chosen_; }
    TK8CacheItem& Receipt() const { return *receipt_; }
    platform::TQELCollection& Records() const { return *list_; }
    uint8_t SelectType() const { return selectType_; }
    bool VisitorModified = false;

private:
    void DrawGridHeads();
    void LoadRecords();
    void PushControls();
    void RefreshCtrls();
    void NotifyUIChangeState(TBadDebtBMToFrameAction state);
    uint8_t QueryUIState();
    void BeginSelect(TRetractSelectType type);
    void EndSelect() { selectType_ = rstNone; }
    void GetSpecialSKBill(int32_t billID);
    void GetSpecialBadDebt();
    void SetItemBwbSum(TK8CacheItem& record) const;
    void InitDataBeforeModify();
    void FilterBillSelectionFeedBackAtom(platform::TQELFilterEvent& e, TBadDebtBillSelectionFeedBackAtom& atom);

    platform::TK8GridView* mainGrid_ = nullptr;
    platform::TK8GridView* itemGrid_ = nullptr;
    const platform::TQELDBTableLabel* label_ = nullptr;
    const platform::TQELDBTableLabel* receiptLabel_ = nullptr;
    std::unique_ptr<TK8CacheItem> placeholder_;
    std::unique_ptr<platform::TQELCollection> list_;
    std::unique_ptr<TK8CacheItem> chosen_;    // sub-items: the chosen write-offs
    std::unique_ptr<TK8CacheItem> current_;   // sub-items: the group's recovery rows
    std::unique_ptr<TK8CacheItem> receipt_;
    std::unique_ptr<TBadDebtBMToFrameAtom> atom_;
    TK8CacheItem* currencyRow_ = nullptr;
    int32_t lastRow_ = -1;
    uint8_t selectType_ = rstNone;
    bool hasBill_ = false;
    bool hasDebt_ = false;
    bool filling_ = false;
    uint8_t refreshState_ = bdbfaDisable;
};

class TBadDebtJTMainTransactor : public platform::TK8BusinessModel {
public:
    K8_CLASS(TBadDebtJTMainTransactor, 0x118200a4);
    TBadDebtJTMainTransactor();  // for the registry; Create with an owner for use
    // The owner must be a client frame ("NotClientFrame" otherwise).
    explicit TBadDebtJTMainTransactor(platform::TComponent* owner);
    ~TBadDebtJTMainTransactor() override;

    uint32_t GetDefaultSvcID() const override { return platform::receivables_jobs::RcvServiceID; }
    void InitModel() override;
    void CustomizeModel() override;
    void FinalModel() override;

    void SetJTGrid(platform::TK8GridView* grid);
    platform::TK8GridView* JTGrid() const { return grid_; }
    void InitializeTranscator();
    void DoLoadYearData(int32_t year);
    void LoadCurrYearInfo(int32_t year);
    void FillGridData(int32_t index = -1);

    // Grid handlers.
    void GridBeforeSelectCell(int col, int row, bool& canSelect);
    void GridAfterSelectCell(platform::TK8GridView* sender, int col, int row);
    void GridDblClick(platform::TK8GridView* sender);

    void FillCtrlsData(int32_t index, TBadDebtBMToFrameAction state);
    void NotifyFrameState(TBadDebtBMToFrameAction state);
    uint8_t QueryFrameState();
    void BeginRefresh(TBadDebtBMToFrameAction state);
    void EndRefresh();

    // The screen's actions.
    void AddNewJTKM();
    void ModifyCurrJTKM();
    void CancelCurrChange();
    void SaveCurrSetting();
    void DoSingleJTWork();
    void DoMutilJTWork();
    void DoCancelJTWork();
    void DoDelSettingWork();
    // Whether account (a row of the account table) may become an accrual
    // account; existing answers the account of the setting in the way.
    TBadDebtKMCheckResult GetNewKMValid(const TK8CacheItem& account, TK8CacheItem*& existing);

    TK8CacheItem* GetItemByRwID(int32_t rowID) const;
    TK8CacheItem* GetItemByKMID(int32_t accountID) const;

    // The accrual's middle voucher into job (the job's TMiddlePz).
    void GoVoucher(platform::TMiddlePzJob& job, TK8CacheItem& row);
    // The date of the bad-debt vouchers.
    platform::TDateTime BadDebtVoucherDate() const;

    // The screen's callbacks.
    std::function<void(TK8CacheItem& row)> OnCurrRowChange;
    std::function<void()> OnSaveData;
    std::function<void()> OnSaveSetting;

    // 0 settings ("坏账初始设置"), 1 accrual ("坏账计提").
    uint8_t ScreenMode = 0;
    uint8_t EditState() const { return editState_; }
    int32_t LastSelectedRow() const { return lastRow_; }
    TK8CacheItem& EditCopy() const { return *edit_; }
    // The row the controls show: the edit copy, or the placeholder of an empty year.
    TK8CacheItem* ShownRow() const { return shown_; }
    // Set by the screen when a control changed the shown row.
    bool VisitorModified = false;
    platform::TQELCollection& Settings() const { return *list_; }
    const platform::TQELDBTableLabel* MainLabel() const { return mainLabel_; }
    const platform::TQELDBTableLabel* DetailLabel() const { return detailLabel_; }

private:
    void DrawGridHead();
    void UpdateCurrInfo(TBadDebtPostDataAction action, int32_t accountID);
    void ProcessExtraJob(platform::IQELRequest& request, TBadDebtPostDataAction action, TK8CacheItem& row);
    void AddSingleJTPzData(platform::IQELRequest& request, TK8CacheItem& row);
    void DelSingleJTPzData(platform::IQELRequest& request, TK8CacheItem& row);
    void RefreshCtrls();
    int IndexByRwID(int32_t rowID) const;

    platform::TK8GridView* grid_ = nullptr;
    const platform::TQELDBTableLabel* mainLabel_ = nullptr;
    const platform::TQELDBTableLabel* detailLabel_ = nullptr;
    std::unique_ptr<TK8CacheItem> edit_;
    std::unique_ptr<TK8CacheItem> placeholder_;
    std::unique_ptr<platform::TQELCollection> list_;
    std::unique_ptr<TBadDebtBMToFrameAtom> atom_;
    TK8CacheItem* shown_ = nullptr;
    int32_t lastRow_ = -1;
    uint8_t editState_ = bdbfaDisable;
};

}  // namespace receivables_client
