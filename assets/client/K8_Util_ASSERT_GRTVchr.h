// The bill list behind bill management, voucher generation and batch
// delete: the bills of one kind and state fetched 50 a page from the module
// service (TK8ASSERTGRTVchrUtil), and what is done with the chosen ones:
// confirmation in packages of 50, vouchers, deletion (TK8GRTVChrDispUtil).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "K8_Job_ASSERT.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/collection.h"
#include "platform/ledgerops/createpz.h"

namespace platform {
class TK8UIContext;
class TK8CacheItem;
class TQELTableLabel;
class TQELDBTableLabel;
class TQELRecordSet;
}  // namespace platform

namespace assets_client {

enum TGRTVchrType : uint8_t { gvtNone, gvtCard, gvtCHG, gvtDec, gvtDPRCT, gvtSplit, gvtLoad, gvtCheck, gvtCheckIn, gvtCheckOut };
enum TGRTVchrBillState : uint8_t { gbsNone, gbsConfirm, gbsGRTVchr };

extern const char* const GRTVchrBills[10];
extern const char* const GRTVchrBillStates[3];

struct TGRTVchrKind {
    uint32_t TableID;
    int32_t BillType;
    int32_t ConfirmRight;
};
const TGRTVchrKind& GRTVchrKind(TGRTVchrType kind);

inline constexpr int32_t VoucherRight = 0x2415;
inline constexpr int ConfirmPackageSize = 50;

class TK8ASSERTGRTVchrUtil : public platform::TQELCollection {
public:
    explicit TK8ASSERTGRTVchrUtil(platform::TK8UIContext* ctx);  // raises without context
    ~TK8ASSERTGRTVchrUtil() override;

    void SetGRTVchrType(TGRTVchrType kind);
    TGRTVchrType GetGRTVchrType() const { return kind_; }
    void SetBillState(TGRTVchrBillState state) { state_ = state; }
    TGRTVchrBillState GetBillState() const { return state_; }
    // The call record back to the current period's dates, first page.
    void ReInitSPCInfo();
    std::string BuildGetDatasSql();
    std::string BuildOrgCondition(const platform::TQELTableLabel& label, const std::string& alias);
    // Fetches a page (potAll: every bill); answers the rows loaded.
    int ReGetDatas(assets_jobs::TPageOpeType ope, bool show);
    void LoadBillDatas(const platform::TQELRecordSet& rs, bool show);
    void VisitBillDatas();
    int GetCountBill();
    bool CheckDataCanVisited(platform::TK8CacheItem& row) const;
    void SelectedItem(platform::TK8CacheItem& row, bool flag);
    bool IsSelected(platform::TK8CacheItem& row) const { return selected_.count(&row) != 0; }
    bool HasSelected() const;
    // The bill model of a bill tag (cached).
    platform::TBizModel* GetModel(int32_t billTag);
    int32_t GetBillType() const { return GRTVchrKind(kind_).BillType; }
    uint32_t TableLabelID() const { return GRTVchrKind(kind_).TableID; }
    const platform::TQELDBTableLabel* Label() const { return label_; }
    platform::TK8CacheItem& GetItems(int index) const;
    platform::TK8UIContext& Context() const { return *ctx_; }

    // The row visitor (index -1 announces a new fill) and the authority
    // condition builder, set by the screen.
    std::function<void(platform::TK8CacheItem* row, int index)> OnVisit;
    std::function<std::string(const platform::TQELTableLabel& label, const std::string& alias)> OnAuthority;

    assets_jobs::TK8ASSERTGRTVchrSPCData SPC;
    std::string CatalogPrefix;
    bool ConfirmMode = true;

private:
    platform::TK8UIContext* ctx_;
    TGRTVchrType kind_ = gvtNone;
    TGRTVchrBillState state_ = gbsConfirm;
    const platform::TQELDBTableLabel* label_ = nullptr;
    std::set<const platform::TK8CacheItem*> selected_;
    std::map<int32_t, std::unique_ptr<platform::TBizModel>> models_;
};

class TK8GRTVChrDispUtil : public platform::IBizDialog {
public:
    explicit TK8GRTVChrDispUtil(TK8ASSERTGRTVchrUtil& list) : list_(list) {}

    bool ConfirmBill(bool confirm);
    bool ConfirmAllBill(bool confirm);
    bool BillConfirm(bool confirm, bool all, std::string& message);
    std::string AfterConfirm(bool confirm);
    bool GenerateVchr(bool generate);
    bool DeleteBill();
    void FillBillList();
    bool CheckRightDfn_Cfm() const;
    bool CheckRightDfn_GRTVchr() const;

    void LogMsg(int kind, const std::string& text, bool& flag) override;
    bool AskMsg(const std::string& text) override;
    int QueryMsg(const std::string& text) override;

    const std::string& ResultText() const { return result_; }
    const std::string& ConfirmedIDs() const { return confirmedIDs_; }
    const platform::TBillSymbolList& Symbols() const { return symbols_; }
    // The screen's broadcast (DoFilterObject).
    std::function<void(platform::TQELBase& obj, int mode)> Broadcast;

private:
    void Flush(assets_jobs::TK8AssetConfirmDpk& dpk, platform::TQELDataPackage& reset, std::vector<int32_t>& ids);

    TK8ASSERTGRTVchrUtil& list_;
    platform::TBillSymbolList symbols_;
    platform::TCreatePzCtrl pzCtrl_;
    std::string result_;
    std::string log_;
    std::string confirmedIDs_;
};

}  // namespace assets_client

namespace platform {
struct TDpkStageContext;
class TQELDataPackage;
}  // namespace platform

namespace assets_client {
// The hand-over of a confirm package (stage 8): its record goes to the
// module service as the typed confirm call and the answer comes back into
// the package. Other packages are refused with a message.
bool SendConfirmPackage(platform::TQELDataPackage& package, platform::TDpkStageContext& context);
}  // namespace assets_client
