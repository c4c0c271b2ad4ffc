// The bills of one kind and state that become vouchers (TK8XMZJGRTVchrUtil:
// fetched from the module service for a date range, ticked in the rows
// themselves) and the generation or removal of their vouchers through the
// voucher control (TK8GRTVChrDispUtil).
//
//     TK8XMZJGRTVchrUtil list(nullptr, &ctx);
//     list.SetGRTVchrType(gvtProjPay);
//     list.ReGetDatas();                      // the confirmed bills without voucher
//     list.SelectedItem(list.GetItems(0), true);
//     TK8GRTVChrDispUtil disp(nullptr, &list);
//     disp.GenerateVchr(true);                // the ticked bills' vouchers, then a new fetch
#pragma once

#include <cstdint>
#include <functional>

#include "K8_Job_XMZJBill.h"
#include "platform/core/collection.h"
#include "platform/core/datetime.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/createpz.h"

namespace platform {
class TK8UIContext;
class TK8CacheItem;
class TQELDBTableLabel;
class TQELRecordSet;
class TComponent;
class TQELFilterParticipant;
}  // namespace platform

namespace projfund_client {

enum TGRTVchrType : uint8_t { gvtNone = 0, gvtProjRcv = 1, gvtProjPay = 2, gvtProjBdgtPay = 3 };
enum TGRTVchrBillState : uint8_t { gbsNone = 0, gbsConfirm = 1, gbsGRTVchr = 2 };

struct TGRTVchrKindInfo {
    const char* Caption;
    uint32_t TableID;  // the head table (0: none)
    int32_t BillType;
};
inline constexpr TGRTVchrKindInfo GRTVchrKinds[4] = {
    {"无", 0, 0}, {"上级拨款单", 70421, 155}, {"项目付款单", 70456, 234}, {"预算资金拨付单", 70426, 237}};
inline constexpr const char* GRTVchrBillStates[3] = {"未确认", "未生成凭证", "已生成凭证"};

// The registration the voucher package finds the module's provider by.
extern const platform::TCreatePzRegister CR_CPRegister_XMZJ;

class TK8XMZJGRTVchrUtil : public platform::TQELCollection {
public:
    // The visitor's row and index; first called with no row and index -1.
    using TOnVisitEvent = std::function<void(platform::TK8CacheItem* row, int index)>;

    // Raises the platform's nil-reference error without a context.
    TK8XMZJGRTVchrUtil(platform::TQELCollection* owner, platform::TK8UIContext* context);
    ~TK8XMZJGRTVchrUtil() override;

    void SetGRTVchrType(TGRTVchrType kind);
    TGRTVchrType GetGRTVchrType() const { return kind_; }
    void SetBillState(TGRTVchrBillState state) { state_ = state; }
    TGRTVchrBillState GetBillState() const { return state_; }
    uint32_t TableLabelID() const { return GRTVchrKinds[kind_].TableID; }
    int32_t GetBillType() const { return GRTVchrKinds[kind_].BillType; }
    const platform::TQELDBTableLabel* Label() const { return label_; }

    platform::TDateTime StartDate = 0, EndDate = 0;  // the current period at creation
    std::string Condition;                           // sent as it is
    TOnVisitEvent OnVisit;

    // Empties the list and fetches the kind's bills; false when the service
    // refused (its message shown) or there is no kind. Errors are raised on.
    bool ReGetDatas();
    // The call record of the next fetch.
    projfund_jobs::TK8XMZJGRTVchrSPCData BuildCallRecord() const;
    void LoadBillDatas(const platform::TQELRecordSet& rs);
    void VisitBillDatas();
    // The state rule; raises "当前选择单据不支持生成凭证" when the row has no
    // ConfirmFlag or IsCreatePZ.
    bool CheckDataCanVisited(platform::TK8CacheItem& row) const;
    // The tick is kept in the row's column 3.
    void SelectedItem(platform::TK8CacheItem& row, bool tick);
    static bool IsSelected(platform::TK8CacheItem& row);
    // Asks the bill designer to open the row's bill.
    void ShowBill(platform::TQELFilterParticipant* owner, platform::TK8CacheItem& row);
    platform::TK8CacheItem& CreateNewItem();
    platform::TK8CacheItem& GetItems(int index) const;

private:
    platform::TK8UIContext* context_;
    TGRTVchrType kind_ = gvtNone;
    TGRTVchrBillState state_ = gbsConfirm;
    const platform::TQELDBTableLabel* label_ = nullptr;
};

class TK8GRTVChrDispUtil {
public:
    TK8GRTVChrDispUtil(platform::TComponent* owner, TK8XMZJGRTVchrUtil* list);

    // The symbols of the listed, ticked rows.
    void FillBillList();
    // Creates (true) or removes (false) the vouchers of the ticked rows and
    // fetches the list again; nothing without ticked rows.
    bool GenerateVchr(bool create);
    bool UnGenerateVchr() { return true; }
    const platform::TBillSymbolList& Symbols() const { return symbols_; }
    const platform::TThingRecord& Thing() const { return thing_; }

private:
    TK8XMZJGRTVchrUtil* list_;
    platform::TBillSymbolList symbols_;
    platform::TCreatePzCtrl ctrl_;
    platform::TThingRecord thing_;
};

}  // namespace projfund_client
