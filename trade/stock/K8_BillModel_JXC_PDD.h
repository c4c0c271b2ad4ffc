// Stocktakings ("进销存-盘点单"): the goods of one store counted. The
// inventory service fills every line's book quantity; the store keeper
// enters the counted quantity. The bill model with its line helper (goods
// list initialisation, copy and paste of the goods list through the
// helper's own goods clipboard) and the processor of start (1), end (3),
// generation of the surplus and shortage bills (16) and end with
// generation (19).
//
// Statuses the service sets: 0 new → start → 16 counting → end → 32 ended
// (shown as a stocktaking report; surplus prices may be set) → generate →
// 48 done.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8_BillModel_JXC_KC.h"
#include "platform/jobs/stock_jobs.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace stock_client {

// Actions of the stocktaking.
enum : int { pddaPost = 7169, pddaPYPrice = 7176, pddaCopyWPs = 7177, pddaPasteWPs = 7178, pddaInitWPs = 7180 };
inline constexpr platform::ClassID cls_PDDProcessFilterCondiFrame = 0x12120053;
inline constexpr platform::ClassID cls_PYPriceFrame = 0x12120060;
inline constexpr platform::ClassID cls_PDInitCondiFrame = 0x12120062;

// The state action's caption of a status (-1: no bill).
const char* PDDActionCaption(int32_t status);

// A goods line reduced to what can be pasted.
struct TK8JXCWPSmplRec {
    double BZL = 1;         // packing rate
    int32_t WPID = 0;
    int32_t DWID = 0;       // unit
    int32_t ExtID = 0;      // the line's storage location
    std::string WPCode, WPName, WPModel, DWCode, DWName, DWName2;
};
using TK8JXCWPSmplRecArray = std::vector<TK8JXCWPSmplRec>;

// What the goods initialisation screen is asked and answers: the store,
// the category code and the append choice, and the goods to add.
struct TK8JXCPDInitRec {
    platform::stock_jobs::TK8JXCPDWPInit Init;
    TK8JXCWPSmplRecArray WPs;
};

class TK8JXCPDDBillHelper : public TK8JXCKCBillHelper {
public:
    using TK8JXCKCBillHelper::TK8JXCKCBillHelper;
    const char* ClassName() const override { return "TK8JXCPDDBillHelper"; }
    // 35 new, 83 counting (delete and modify), 17 ended (delete), else 0.
    uint32_t GetBillCanDo() override;
    void DoMultiAddWP(TK8MultiWPSelectFA& atom) override;

    // Fills the goods clipboard from the lines that hold goods; answers
    // their number.
    int CopyWpIDs();
    // Adds the clipboard's goods (the lines reset first when asked).
    void PastWPs(bool reset) { DoMultiAddWP2(clipboard_, reset); }
    // Adds records whose goods are not on the bill yet, each into the last
    // empty line or a new one; the bill is redrawn.
    void DoMultiAddWP2(const TK8JXCWPSmplRecArray& records, bool reset);
    // True when a line holds the goods; otherwise emptyLine is the last
    // line without goods (-1: none).
    bool PDWPExists(platform::TK8CacheItem& head, int32_t goodsID, int& emptyLine);
    // The goods initialisation through its screen (nothing without a store).
    void PDInit();
    // Whether a head value must be chosen first (the user is told).
    bool HintFirstSelectValue() { return TryHintFirstSelectValue(); }

    const TK8JXCWPSmplRecArray& Clipboard() const { return clipboard_; }
    // The record the initialisation screen fills while it is open.
    TK8JXCPDInitRec* PendingInit() const { return pendingInit_; }

private:
    TK8JXCWPSmplRecArray clipboard_;
    TK8JXCPDInitRec* pendingInit_ = nullptr;
};

class TK8JXCPDDModel : public TK8JXCKCBillModel {
public:
    K8_BILLMODEL(TK8JXCPDDModel, 0x12120030, 0x1120);
    std::string ModelDescription() const override { return "进销存-盘点单"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) override;
    void InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) override;
    void DefinePostActnData(platform::TActionItemDefiner& definer) override;
    void DefineBfrExtActnData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void AfterPaste() override;

    TK8JXCPDDBillHelper& PDDHelper() const { return static_cast<TK8JXCPDDBillHelper&>(KCHelper()); }
    // The report look: the title and the line columns only a report shows.
    void SetPDDIsReport(bool report);
    bool IsReport() const { return report_; }
    // The bill's title: "盘点报告" for a report, else "盘 点 单".
    const char* BillTitle() const { return report_ ? "盘点报告" : "盘 点 单"; }

    void DoHandlePDAction(platform::TQELUIActionInfo& info, int mode);
    void DoHandlePYPriceAction(platform::TQELUIActionInfo& info, int mode);
    void DoHandleCopyPastAction(int action, platform::TQELUIActionInfo& info, int mode);
    void DoHandlePDInitAction(platform::TQELUIActionInfo& info, int mode);

protected:
    std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> CreateBillHelper() override;
    void InitBillHelper(trade_common_client::TK8JXCWPBillHelper& helper) override;

private:
    int32_t lastStatus_ = -1;  // the status the look was last set for (-1: not yet)
    bool report_ = false;
};

// The stocktaking processor: start (1), end (3), generate (16), end and
// generate (19).
class TK8JXCPDDBillProcessor : public TK8JXCKCBillProcessor {
public:
    K8_CLASS(TK8JXCPDDBillProcessor, 0x12120036);
    TK8JXCPDDBillProcessor();
    platform::stock_jobs::TK8JXCPDDProcessFilterCondi Condi;
    platform::TK8CacheItem& FilterBuffer() { return *buffer_; }

    bool SupportsProcess(int32_t index) override;
    void SetProcessIndex(int32_t index) override { SetSupportedProcessIndex(index); }
    void GetTitles(std::string& title, std::string& actionCaption, int& imageIndex) override;
    int64_t GetResourceID() override;
    platform::ClassID GetCondiFrameClassID() override { return cls_PDDProcessFilterCondiFrame; }
    bool BillCanProcess(int32_t index, platform::TAbstractBillBusinessModel& model) override;
    trade_common_client::IK8JXCProcessBillsRef SelectBills() override;
    void CondiFromCacheItem();
    // The status of the bills an index works on, the operation it sends.
    static int32_t StatusOf(int32_t index);
    static uint8_t OperationOf(int32_t index);

protected:
    void DoProcess(trade_common_client::TBillIDPairDArray& bills, std::string& msg, const std::string& user) override;
    int DoFillBillModelDescs(std::vector<platform::TListItemData>& list, int32_t selectedModelID) override;

private:
    std::unique_ptr<platform::TK8CacheItem> buffer_;
};

}  // namespace stock_client
