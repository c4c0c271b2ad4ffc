// Cancel-against-verify of the payables module: payables bills (56, 503)
// with payments and prepayments (57, 58), manager 0x2002. The console lists
// the open bills of a condition in two grids; a run hands the rows to the
// data access, the processor checks them (pretreatment), groups and matches
// them through the finance engine, and the listener makes one course row
// per matched pair, and a prepay-with-payable transfer bill when the two
// payables accounts differ; the manager saves it.
//
//     TPybCAVDataAccess access;
//     access.SetPrincipalCache(bills);
//     access.SetSubordinateCache(payments);
//     TPybCAVProcessor processor(PybModuleContext());
//     processor.Process(access, 0);            // by hand; 1 automatic
//     processor.Listener().CourseRows ...
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_Payable_BaseData.h"
#include "K8_Util_Payable_CAVBill.h"
#include "K8_Util_Payable_DefaultView.h"
#include "K8_Util_Payable_QueryAnalyzeData.h"
#include "platform/data/cacheitem.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/cav.h"
#include "platform/ledgerops/cavrules.h"
#include "platform/ledgerops/console.h"
#include "platform/ledgerops/views.h"

namespace platform {
class TK8UIContext;
class TQELDBTableLabel;
}  // namespace platform

namespace payables_client {

inline constexpr platform::ClassID cls_FrmPybCAVQueryCondition = 0x11c20102;
inline constexpr int32_t PybCavManagerID = 0x2002;
// Option info type of the stored column selections.
inline constexpr int PybColSelectInfoType = 275;

// Action IDs of the matching console beyond the platform's common ones.
enum TPybCAVAction : int32_t {
    pcaShowBill2 = 2099,
    pcaCancelFixCell = 2106,
};

// The captions of the two grids.
struct TPybCAVCaptions {
    const char* Top;
    const char* Bottom;
};
extern const TPybCAVCaptions CR_Caption_Payable_CAV;

// ---- the listener: course rows and transfer bills

// One transfer bill of a run with the course row that caused it; the items
// of TPreCAVPayableJob. Streams the bill's head (with its detail rows) and
// the course row.
class TPybPreCAVPaymentItem : public platform::TQELCollectionItem {
public:
    K8_CLASS(TPybPreCAVPaymentItem, 0x11c20231);
    std::unique_ptr<platform::TBizData> Bill;          // the transfer bill the builder made
    std::unique_ptr<platform::TK8CacheItem> Course;    // a copy of the course row
    void SaveOrLoad(platform::TQELArchive& archive) override;
};

class TPybCAVListener : public platform::TCAVListener {
public:
    explicit TPybCAVListener(platform::TK8UIContext& context);
    ~TPybCAVListener() override;

    void AddCourse(const platform::TCAVCourseParameter& parameter) override;
    // Builds the transfer bill of a pair on two accounts; marks the course row.
    void PreCAVPayableProcess(platform::TK8CacheItem& course, const platform::TCAVCourseParameter& parameter);
    // Forgets the course rows and transfer items of the last run.
    void Clear();
    // Gives the course rows of the run their row identifiers (one block from
    // the counter), the transfer items' copies of them too.
    void NumberCourses();

    bool TransferSwitch = true;
    platform::TQELCollection CourseRows;                          // rows of YF_CAVCourse
    platform::TQELCollectionOf<TPybPreCAVPaymentItem> TransferItems;
    payables_jobs::TPreCAVPaymentBillCreator Creator;

private:
    const platform::TCAVCourseRows& Courses();
    platform::TK8UIContext& context_;
    std::unique_ptr<platform::TCAVCourseRows> courses_;
    // Transfer items whose course copies wait for the course row's identifier.
    std::vector<std::pair<TPybPreCAVPaymentItem*, platform::TK8CacheItem*>> unnumbered_;
};

// ---- the engine's hooks

// The selected rows of each side (not owned); each data item takes its
// bill type from its row's BillType.
class TPybCAVDataAccess : public platform::TCAVRowsDataAccess {
protected:
    void BindItem(platform::TCAVData& item, platform::TK8CacheItem& row, bool principal) override;
};

class TPybCAVComparer : public platform::TCAVComparer {
public:
    // Mode 1 automatic (supplier, currency, account), 0 by hand (supplier, currency).
    void SetCAVMode(int mode);
    std::vector<payables_jobs::TPybCAVColumnPair> Pairs;
    bool IsSameGroup(platform::TCAVData& first, platform::TCAVData& second) override;
    int IsSameOrder(platform::TCAVData& first, platform::TCAVData& second) override;
    bool OrderKey(platform::TCAVData& item, platform::TCAVOrderKey& key) override;

private:
    int16_t SortColumn() const;
};

class TPybCAVPretreatment {
public:
    // Whether the collation may run; Message (may be empty) says why not.
    bool AutoCAVProcess(TPybCAVDataAccess& access);
    // Answers success; proceed tells whether the collation runs.
    bool HandCAVProcess(TPybCAVDataAccess& access, bool& proceed);

    void RemoveCompleteCAV(TPybCAVDataAccess& access);
    void RemoveJustInCAVBill(TPybCAVDataAccess& access);
    void AutoRemoveNegatvieBill(TPybCAVDataAccess& access);
    platform::TCAVNegativeCheck HandCheckNegatvieBill(TPybCAVDataAccess& access);
    void HandCheckBillKm(TPybCAVDataAccess& access);
    void NegatvieCAV(TPybCAVDataAccess& access);

    std::string Message;
    platform::TCAVNegativeCheck Negative;
    bool SameAccount = true, SinglePair = false;
    TPybCAVListener* Listener = nullptr;

private:
    void SetTransfer(bool on);
};

class TPybCAVProcessor : public platform::TCAVCollator {
public:
    explicit TPybCAVProcessor(platform::TK8UIContext& context);
    ~TPybCAVProcessor() override;
    // Pretreatment, then collation and execution; answers whether the
    // collation ran.
    bool Process(TPybCAVDataAccess& access, int mode);
    TPybCAVListener& Listener() { return listener_; }
    TPybCAVPretreatment& Pretreatment() { return pretreatment_; }
    TPybCAVComparer& PybComparer() { return static_cast<TPybCAVComparer&>(Comparer()); }

protected:
    std::unique_ptr<platform::TCAVComparer> CreateComparer() override;

private:
    TPybCAVListener listener_;
    TPybCAVPretreatment pretreatment_;
    platform::TCAVExecutor executor_;
};

// ---- the console

class TPybCAVCtrl : public platform::TLogic {
public:
    TPybCAVCtrl();
    payables_jobs::TPybBillQueryForCAVCondition Condition;
    payables_jobs::TPybViewData TopView, BottomView;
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
};

class TPybCavManager : public platform::TOperationManager {
public:
    K8_CLASS(TPybCavManager, 0x11c20232);
    static int32_t DefineManagerID() { return PybCavManagerID; }
    TPybCavManager();
    ~TPybCavManager() override;

    void BeginThing(int index, const platform::TThingRecord* thing) override;
    void StepChange(int step) override;
    void EndThing() override;
    void CreateActionData(platform::TCommandDataList& list) override;
    void DefineCommands(std::map<int32_t, TCommandHandler>& handlers) override;
    void RefreshGridViewHead() override;

    TPybCAVCtrl* Logic() const { return logic_.get(); }
    platform::ICAVBrowser* Browser() const { return browser_; }
    TPybCAVProcessor& Processor() { return processor_; }
    TPybCAVDataAccess& DataAccess() { return access_; }
    bool ColumnFixed() const { return fixed_; }

    void AutoCAV() { RunCAV(1); }
    void HandCAV() { RunCAV(0); }
    void UnCAV();
    // The run's balances and course rows; then the transfer bills.
    void Save();
    void SavePreCAVPayable();
    // The symbols of the selected rows (payables bills, payments); false
    // when the undo is refused or stopped.
    bool CreateBillList(platform::TBillSymbolList& payables, platform::TBillSymbolList& payments, double value,
                        int direction);

    // Per-user keys of the stored selections and layouts.
    static std::string TopColSelectKey();
    static std::string BottomColSelectKey();
    static std::string TopGridKey();
    static std::string BottomGridKey();

private:
    void RunCAV(int mode);
    void QueryData();
    void ShowBillEditor();
    void ShowResultView(bool captions);
    void DropView();
    void ColSelect();
    void FixColumn(bool fix);
    void LoadGridInfos();
    void SaveGridInfos();

    std::unique_ptr<TPybCAVCtrl> logic_;
    TPybCAVProcessor processor_;
    TPybCAVDataAccess access_;
    platform::TDuplexViewManager views_;
    platform::TQELClientBaseFrame* view_ = nullptr;
    platform::ICAVBrowser* browser_ = nullptr;
    bool fixed_ = false;
};

}  // namespace payables_client
