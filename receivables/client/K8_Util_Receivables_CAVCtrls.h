// Cancel-against-verify of the receivables module: receivables bills with
// receipts (manager 0x1802). The console lists the open bills of a
// condition in two grids; a run hands the rows to the data access, the
// processor checks them (pretreatment), groups and matches them through the
// finance engine, and the listener makes one course row per matched pair
// (and transfer bills when the two accounts differ); the manager saves it.
//
//     TReceivablesCAVDataAccess access(kind);
//     access.SetPrincipalCache(bills);
//     access.SetSubordinateCache(receipts);
//     TReceivablesCAVProcessor processor(RcvModuleContext(), kind);
//     processor.Process(access, 1);            // automatic; 0 by hand
//     processor.Listener().CourseRows ...
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "K8_Util_Receivables_Organize.h"
#include "platform/billdesign/billview.h"
#include "platform/data/cacheitem.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/ledgerops/cav.h"
#include "platform/ledgerops/cavrules.h"
#include "platform/ledgerops/console.h"
#include "platform/ledgerops/views.h"

namespace platform {
class TK8UIContext;
class TQELDBTableLabel;
}

namespace receivables_client {

using platform::receivables_jobs::TCAVColumnPair;

inline constexpr platform::ClassID cls_FrmCAVQueryCondition = 0x11820068;
inline constexpr int32_t ShowBillEditorAction = 2072;

// What a matching console matches: bill types, rules and the columns the
// pretreatment reads (nullptr: the side has no such column).
struct TRcvCAVKind {
    int32_t PrincipalType, SubordinateType;
    uint32_t PrincipalTable, SubordinateTable;
    const char* PrincipalCaption;
    const char* SubordinateCaption;
    std::span<const TCAVColumnPair> AutoPairs, HandPairs, Sort, Money;
    const char* PrincipalBalance;
    const char* PrincipalVirBalance;
    const char* PrincipalAccount;
    const char* SubordinateBalance;
    const char* SubordinateHasBody;
    const char* SubordinateAccount;
    const char* PrincipalHandNegative;   // what the negative check of a hand run reads
    bool Transfer;                       // pairs on two accounts get transfer bills
    bool CourseDateNow;                  // course rows dated now (else the subordinate's bill date)
    bool BillFlagInAtom;                 // the bill view is asked with the row's bill flag
};
// Receivables bills (37) with receipts (39).
const TRcvCAVKind& ReceivablesWithReceived();
// Receipts (39) with refunds (41).
const TRcvCAVKind& ReceivedWithRefundment();

// ---- the listener: course rows and transfer bills

// The transfer bills of one pair: a refund taking the amount off the
// receipt's account and a receipt putting it on the bill's account.
class TAdvCAVReceivedDestination : public platform::TQELCollectionItem {
public:
    K8_NOT_REGISTERED(TAdvCAVReceivedDestination, "kept by the listener of one run, never streamed");
    std::unique_ptr<platform::TK8CacheItem> Refund, Receipt;
    int32_t CourseID = 0;   // the row ID of the pair's course row (the row itself goes with the save)
};

// The stand-in of the server's transfer-bill builder: a refund head and a
// receipt head, each with the course amount, on the two accounts.
class TAdvCAVReceivabledBillCreator {
public:
    int32_t Year = 0, Year2 = 0, Period = 0;
    platform::TDateTime PeriodEnd = 0;
    // receivables bill row, receipt row, course row; the currency row of the
    // receipt. False (nothing built) when a row cannot be read.
    bool CreateBill(platform::TK8CacheItem& bill, platform::TK8CacheItem& receipt, platform::TK8CacheItem& course,
                    platform::TK8CacheItem& currency, TAdvCAVReceivedDestination& destination);
};

class TReceivablesCAVListener : public platform::TCAVListener {
public:
    TReceivablesCAVListener(platform::TK8UIContext& context, const TRcvCAVKind& kind);
    ~TReceivablesCAVListener() override;

    void AddCourse(const platform::TCAVCourseParameter& parameter) override;
    // Forgets the course rows and transfer items of the last run.
    void Clear();
    // Gives the course rows of the run their row identifiers (one block from
    // the counter) and the transfer items the identifiers of their courses.
    void NumberCourses();

    bool TransferSwitch = true;
    platform::TQELCollection CourseRows;                         // rows of YS_CAVCourse
    platform::TQELCollectionOf<TAdvCAVReceivedDestination> TransferItems;
    TAdvCAVReceivabledBillCreator Creator;

    const platform::TQELDBTableLabel& CourseLabel() const;

private:
    void AdvCAVRCVProcess(platform::TK8CacheItem& course, const platform::TCAVCourseParameter& parameter);
    const platform::TCAVCourseRows& Courses();
    platform::TK8UIContext& context_;
    const TRcvCAVKind& kind_;
    std::unique_ptr<platform::TCAVCourseRows> courses_;
    // Transfer items waiting for the identifier of their course row.
    std::vector<std::pair<TAdvCAVReceivedDestination*, platform::TK8CacheItem*>> unnumbered_;
};

// ---- the engine's hooks

// The selected rows of each side (not owned); each data item takes the
// kind's bill type of its side.
class TReceivablesCAVDataAccess : public platform::TCAVRowsDataAccess {
public:
    explicit TReceivablesCAVDataAccess(const TRcvCAVKind& kind = ReceivablesWithReceived()) : kind_(kind) {}
    const TRcvCAVKind& Kind() const { return kind_; }

protected:
    void BindItem(platform::TCAVData& item, platform::TK8CacheItem& row, bool principal) override;

private:
    const TRcvCAVKind& kind_;
};

class TReceivablesCAVComparer : public platform::TCAVComparer {
public:
    explicit TReceivablesCAVComparer(const TRcvCAVKind& kind) : kind_(kind) {}
    // Mode 1 automatic (the automatic pairs), 0 by hand (the hand pairs).
    void SetCAVMode(int mode);
    int Mode() const { return mode_; }
    std::vector<TCAVColumnPair> Pairs;
    bool IsSameGroup(platform::TCAVData& first, platform::TCAVData& second) override;
    int IsSameOrder(platform::TCAVData& first, platform::TCAVData& second) override;
    bool OrderKey(platform::TCAVData& item, platform::TCAVOrderKey& key) override;

private:
    int16_t SortColumn() const;
    const TRcvCAVKind& kind_;
    int mode_ = 1;
};

// The outcome of the negative check (offset mode 0 two principals, 1 two
// subordinates, 2 one of each).
using TNegatvieCheckResult = platform::TCAVNegativeCheck;

class TReceivablesCAVPretreatment {
public:
    explicit TReceivablesCAVPretreatment(const TRcvCAVKind& kind) : kind_(kind) {}
    virtual ~TReceivablesCAVPretreatment() = default;

    // Whether the collation may run; the message (may be empty) says why not.
    virtual bool AutoCAVProcess(TReceivablesCAVDataAccess& access);
    virtual bool HandCAVProcess(TReceivablesCAVDataAccess& access);

    void RemoveJustInCAVBill(TReceivablesCAVDataAccess& access);
    void RemoveCompleteCAV(TReceivablesCAVDataAccess& access);
    void AutoRemoveNegatvieBill(TReceivablesCAVDataAccess& access);
    TNegatvieCheckResult HandCheckNegatvieBill(TReceivablesCAVDataAccess& access);
    // Answers same account; single pair in the second.
    void HandCheckBillKm(TReceivablesCAVDataAccess& access);
    void NegatvieCAV(TReceivablesCAVDataAccess& access);

    std::string Message;
    TNegatvieCheckResult Negative;
    // Rows left in both selections.
    static size_t Selected(TReceivablesCAVDataAccess& access);
    bool SameAccount = true, SinglePair = false;
    TReceivablesCAVListener* Listener = nullptr;

protected:
    const TRcvCAVKind& kind_;
};

// Receipts with refunds: no question, no transfer; pairs on two accounts are refused.
class TReceivablesCAVPretreatment2 : public TReceivablesCAVPretreatment {
public:
    using TReceivablesCAVPretreatment::TReceivablesCAVPretreatment;
    bool HandCAVProcess(TReceivablesCAVDataAccess& access) override;
    void HandCheckBillKm2(TReceivablesCAVDataAccess& access);
};

class TReceivablesCAVProcessor : public platform::TCAVCollator {
public:
    TReceivablesCAVProcessor(platform::TK8UIContext& context, const TRcvCAVKind& kind = ReceivablesWithReceived());
    ~TReceivablesCAVProcessor() override;
    // Pretreatment, then collation and execution; answers whether the
    // collation ran.
    bool Process(TReceivablesCAVDataAccess& access, int mode);
    TReceivablesCAVListener& Listener() { return listener_; }
    TReceivablesCAVPretreatment& Pretreatment() { return *pretreatment_; }
    TReceivablesCAVComparer& RcvComparer() { return static_cast<TReceivablesCAVComparer&>(Comparer()); }
    int Mode() const { return mode_; }

protected:
    std::unique_ptr<platform::TCAVComparer> CreateComparer() override;
    void SetPretreatment(std::unique_ptr<TReceivablesCAVPretreatment> pretreatment) { pretreatment_ = std::move(pretreatment); }

private:
    const TRcvCAVKind& kind_;
    TReceivablesCAVListener listener_;
    std::unique_ptr<TReceivablesCAVPretreatment> pretreatment_;
    friend class TReceivablesCAVProcessor2;
    platform::TCAVExecutor executor_;
    int mode_ = 1;
};

class TReceivablesCAVProcessor2 : public TReceivablesCAVProcessor {
public:
    explicit TReceivablesCAVProcessor2(platform::TK8UIContext& context);
};

// ---- the console

class TCAVCtrl : public TReceivablesLogic {
public:
    explicit TCAVCtrl(const TRcvCAVKind& kind = ReceivablesWithReceived());
    platform::receivables_jobs::TRcvQueryBillForCAVCondition Condition;
    platform::receivables_jobs::TReceivalbesViewData TopView, BottomView;
    platform::TRecordSetCache TopCache, BottomCache;
    const platform::TQELDBTableLabel* TopLabel = nullptr;
    const platform::TQELDBTableLabel* BottomLabel = nullptr;
    platform::IQELRecordSet TopRecordSet, BottomRecordSet;

    void FetchViewData();
    // Both bill-head queries in one request; the caches follow.
    void FetchOperationData();
    platform::TQELBase* GetQueryCondition() override { return &Condition; }
    bool GetTopLogicData(platform::TLogicData& data) override;
    bool GetBottomLogicData(platform::TLogicData& data) override;
    const TRcvCAVKind& Kind() const { return kind_; }

private:
    const TRcvCAVKind& kind_;
};

class TCAVManager : public platform::TOperationManager {
public:
    K8_CLASS(TCAVManager, 0x11820402);
    static int32_t DefineManagerID() { return 0x1802; }
    explicit TCAVManager(const TRcvCAVKind& kind = ReceivablesWithReceived());
    ~TCAVManager() override;

    void BeginThing(int index, const platform::TThingRecord* thing) override;
    void StepChange(int step) override;
    void EndThing() override;
    void CreateActionData(platform::TCommandDataList& list) override;
    void DefineCommands(std::map<int32_t, TCommandHandler>& handlers) override;

    TCAVCtrl* Logic() const { return logic_.get(); }
    platform::ICAVBrowser* Browser() const { return browser_; }
    TReceivablesCAVProcessor& Processor() { return *processor_; }
    TReceivablesCAVDataAccess& DataAccess() { return access_; }
    platform::TModelReferenceFilterAtom& ModelAtom() { return modelAtom_; }
    const TRcvCAVKind& Kind() const { return kind_; }

    void AutoCAV() { RunCAV(1); }
    void HandCAV() { RunCAV(0); }
    void UnCAV();
    // The run's balances and course rows; then the transfer bills.
    void Save();
    void SaveAdvCAVRCV();
    // The selected bills of both grids (top first).
    void FillBillList(platform::TBillSymbolList& list);

protected:
    void SetProcessor(std::unique_ptr<TReceivablesCAVProcessor> processor) { processor_ = std::move(processor); }
    // The text shown for a run refused in a past year.
    virtual std::string HistoryYearText() const { return "历史年度单据不能进行核销操作！"; }
    virtual std::string UnCAVHistoryYearText() const { return "历史年度单据不能进行反核销操作！"; }
    virtual std::string TopGridKey() const { return "ColWidthCode_YS_ReceivableCAVTop"; }
    virtual std::string BottomGridKey() const { return "ColWidthCode_YS_ReceivableCAVBottom"; }
    bool InPastYear() const;

private:
    void RunCAV(int mode);
    void QueryData();
    void ShowBillEditor();
    void ShowResultView();
    void DropView();
    void LoadGridInfos();
    void SaveGridInfos();

    const TRcvCAVKind& kind_;
    std::unique_ptr<TCAVCtrl> logic_;
    std::unique_ptr<TReceivablesCAVProcessor> processor_;
    TReceivablesCAVDataAccess access_;
    platform::TModelReferenceFilterAtom modelAtom_;
    platform::TDuplexViewManager views_;
    platform::TQELClientBaseFrame* view_ = nullptr;
    platform::ICAVBrowser* browser_ = nullptr;
};

// Receipts with refunds (manager 0x1803).
class TCAVManager2 : public TCAVManager {
public:
    K8_CLASS(TCAVManager2, 0x11820403);
    static int32_t DefineManagerID() { return 0x1803; }
    TCAVManager2();
    void CreateActionData(platform::TCommandDataList& list) override;

protected:
    std::string HistoryYearText() const override { return "历史单据不能进行核销操作！"; }
    std::string UnCAVHistoryYearText() const override { return "历史单据不能进行核销操作！"; }
    std::string TopGridKey() const override { return "ColWidthCode_YS_ReceivableCAVTop2"; }
    std::string BottomGridKey() const override { return "ColWidthCode_YS_ReceivableCAVBottom2"; }
};

}  // namespace receivables_client
