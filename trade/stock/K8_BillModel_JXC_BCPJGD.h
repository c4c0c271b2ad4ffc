// Semi-finished processing ("库存-半成品加工单") and its reversal
// ("库存-撤销半成品加工单"): semi-finished products made in a semi-finished
// store, the raw materials taken out and the products put in by the
// inventory service when the bill is completed; a reverse line undoes a line
// of a processing bill, up to the quantity still undoable. Both bills share
// their line layout, helper settings, processing indexes (audit 1,
// generation 16, both 17) and their kind of condition screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8JXC_Util_KCProcess.h"
#include "K8_BillModel_JXC_KC.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/stock_jobs.h"

namespace stock_client {

// The two post actions need separate numbers because one handler serves both bills and is bound by
// the number PostActionID() returns.
enum : int { jgdaPost = 7185, fjgdaPost = 7186, fjgdaRef = 7173 };
inline constexpr platform::ClassID cls_BCPJGDProcessFilterCondiFrame = 0x12120078;
inline constexpr platform::ClassID cls_BCPFJGDProcessFilterCondiFrame = 0x1212007b;
inline constexpr platform::ClassID cls_BCPJGDSelectFrame = 0x1212007f;
// Must equal the number TK8JXCBCPJGDModel registers with; the reverse helper sends it to the
// dialog as the source model.
inline constexpr int32_t JGDModelNumber = 0x1154;

// The state action's caption of a status (-1: no bill).
const char* JGDActionCaption(int32_t status);

// What the processing line dialog (0x1212007f) is asked and answers.
struct TK8JXCBCPJGData {
    std::vector<int32_t> ExcludedIDs;  // processing lines of the other lines
    int32_t StoreID = 0;               // the first store slot's store
    int32_t ModelID = 0;               // the source bill-model number (0x1154)
    int32_t JGDBID = 0;                // in: the line's processing line; out: the chosen one
    std::string PH;                    // in/out: the batch number
    // In: the goods of the current line, never 0 when SelectBCPJGData asks, as it returns earlier
    // in that case.
    int32_t WPID = 0;
    // SelectBCPJGData caps the line's quantity by it only when it is above 0.
    double Qty = 0;                    // out: still undoable
    int32_t SynRKDBID = 0;             // out: the stock-in line the processing line produced
    platform::TDateTime SCRQ = 0;      // out
    platform::TDateTime SXRQ = 0;      // out
};
// Adds the platform's base class to the plain data so that the record can be handed to a modal
// frame. The caller owns it and reads the answers once the frame has closed.
class TK8JXCBCPJGDataInfo : public platform::TQELBase, public TK8JXCBCPJGData {
public:
    const char* ClassName() const override { return "TK8JXCBCPJGDataInfo"; }
    TK8JXCKCBillHelper* Sender = nullptr;  // the helper that asks; the dialog serves no other
};

class TK8JXCBCPJGDBillHelper : public TK8JXCKCBillHelper {
public:
    using TK8JXCKCBillHelper::TK8JXCKCBillHelper;
    const char* ClassName() const override { return "TK8JXCBCPJGDBillHelper"; }
    // Each bill kind names its own goods model column; the adding itself is shared.
    void DoMultiAddWP(TK8MultiWPSelectFA& atom) override { KCAddChosenWPs(*this, atom, platform::stock_jobs::jgdbWPModel); }
    // Tells whether the goods are already on one of the head's lines. On false, emptyLine is a
    // line without goods that can be filled, or -1 when there is none.
    bool BCPJGDWPExists(platform::TK8CacheItem& head, int32_t goodsID, int& emptyLine);
};

// Adds the choice of a source line to the processing helper. The column settings come from the
// model's InitBillHelper, so they are not in place before that has run.
class TK8JXCBCPFJGDBillHelper : public TK8JXCBCPJGDBillHelper {
public:
    using TK8JXCBCPJGDBillHelper::TK8JXCBCPJGDBillHelper;
    const char* ClassName() const override { return "TK8JXCBCPFJGDBillHelper"; }
    // With 0 here SelectBCPJGData gives up before it opens anything.
    int32_t SourceModel = JGDModelNumber;
    platform::ClassID SelectFrameID = cls_BCPJGDSelectFrame;
    // The processing line the current line undoes, through its dialog; true
    // when one was chosen.
    bool SelectBCPJGData();
    // Lets the model ask before it opens the dialog; true means that the user has to supply
    // something first and the action stops.
    bool HintFirstSelectValue() { return TryHintFirstSelectValue(); }
};

// The processing bill; the reverse bill derives from it.
class TK8JXCBCPJGDModel : public TK8JXCKCBillModel {
public:
    // The last number identifies the bill model and reappears as JGDModelNumber and in the
    // processor's AddModelDescs call; keep the three equal.
    K8_BILLMODEL(TK8JXCBCPJGDModel, 0x12120075, 0x1154);
    std::string ModelDescription() const override { return "库存-半成品加工单"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) override;
    void InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) override;
    void DefinePostActnData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    bool CanMultiWPSelect() override;
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;
    void AfterPaste() override;
    void DoHandleBCPJGDPost(platform::TQELUIActionInfo& info, int mode);

protected:
    // Used both when the action is defined and when it is bound. An override therefore changes the
    // two together, and the action cannot end up without its handler.
    virtual int PostActionID() const { return jgdaPost; }
    std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> CreateBillHelper() override;
    void InitBillHelper(trade_common_client::TK8JXCWPBillHelper& helper) override;
};

// Inherits the column mapping, the store filter, the bulk selection rule and the post handler. A
// change to those in the processing model reaches this bill as well.
class TK8JXCBCPFJGDModel : public TK8JXCBCPJGDModel {
public:
    K8_BILLMODEL(TK8JXCBCPFJGDModel, 0x1212007c, 0x1155);
    std::string ModelDescription() const override { return "库存-撤销半成品加工单"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) override;
    void InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) override;
    void DefineBfrExtActnData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void AfterPaste() override;
    void DoHandleRefAction(platform::TQELUIActionInfo& info, int mode);
    // The cast is unchecked and holds because CreateBillHelper of this class makes exactly this
    // helper type.
    TK8JXCBCPFJGDBillHelper& FJGDHelper() const { return static_cast<TK8JXCBCPFJGDBillHelper&>(KCHelper()); }

protected:
    int PostActionID() const override { return fjgdaPost; }
    std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> CreateBillHelper() override;
};

// The processors of both bills: audit (1), generation (16), both (17),
// each kind with its own records, captions, rights and condition screen.
template <class TInfo, class TPost>
class TK8JXCJGDProcessorBase : public TK8JXCKCBillProcessor {
public:
    using TCondi = decltype(TInfo::Condi);
    // Its type is taken from the selection record, so the two cannot drift apart. Any record used
    // here needs a condition with the bill dates and the four store and keeper IDs.
    TCondi Condi;
    platform::TK8CacheItem& FilterBuffer() { return *buffer_; }

    // The one list of accepted indexes; BillCanProcess and SelectBills both test against it. A new
    // process also needs a case in the titles, the rights and DoProcess.
    bool SupportsProcess(int32_t index) override {
        return index == trade_common_client::piAudit || index == trade_common_client::piGenerate ||
               index == trade_common_client::piAuditGenerate;
    }
    void SetProcessIndex(int32_t index) override { SetSupportedProcessIndex(index); }
    void GetTitles(std::string& title, std::string& actionCaption, int& imageIndex) override {
        TK8JXCKCBillProcessor::GetTitles(title, actionCaption, imageIndex);
        switch (ProcessIndex()) {
            case trade_common_client::piAudit: title = AuditTitle(), actionCaption = "审核"; break;
            case trade_common_client::piGenerate:
                title = GenerateTitle(), actionCaption = "生成原材料和半成品出入库单";
                break;
            case trade_common_client::piAuditGenerate:
                // The combined process keeps the audit title, and only the action caption tells
                // the two apart.
                title = AuditTitle(), actionCaption = "审核并生成原材料和半成品出入库单";
                break;
            default: break;
        }
        imageIndex = -1;
    }
    // The combined process is checked against the generation right, not the audit one. For the
    // processing bill, auditing gives 0x6386 and the other two give 0x6385.
    int64_t GetResourceID() override {
        switch (ProcessIndex()) {
            case trade_common_client::piAudit: return AuditResource();
            case trade_common_client::piGenerate:
            case trade_common_client::piAuditGenerate: return AuditResource() - 1;
            default: return 0;
        }
    }
    bool BillCanProcess(int32_t index, platform::TAbstractBillBusinessModel& model) override {
        int32_t status = 0;
        // The index is tested first, so the model is not touched for an unsupported process. The
        // status is valid only after KCProcessableStatus returned true.
        if (!SupportsProcess(index) || !KCProcessableStatus(model, platform::stock_jobs::jgdhStatus, status)) return false;
        // Generation alone needs a bill already audited (16); auditing, with or without
        // generation, needs one at 0.
        return index == trade_common_client::piGenerate ? status == 16 : status == 0;
    }
    trade_common_client::IK8JXCProcessBillsRef SelectBills() override {
        if (!SupportsProcess(ProcessIndex())) return TK8JXCKCBillProcessor::SelectBills();
        // Has to precede the selection, which copies the condition into its record.
        CondiFromCacheItem();
        // The statuses asked for match those BillCanProcess accepts, so a listed bill and an open
        // one follow the same rule.
        return KCSelectProcessBills<TInfo>(*this, Condi, ProcessIndex() == trade_common_client::piGenerate ? 16 : 0);
    }
    // The buffer is the source for these four IDs: values put directly into the condition are
    // overwritten at the next selection. The dates are left as they are.
    void CondiFromCacheItem() {
        using namespace platform::stock_jobs;
        Condi.OutStoreID = KCIntOf(*buffer_, kjdbdhOutStore);
        Condi.InStoreID = KCIntOf(*buffer_, jgdhStore);
        Condi.OutKGYID = KCIntOf(*buffer_, jgdhKeeper);
        Condi.InKGYID = KCIntOf(*buffer_, jgdhKeeper2);
    }

protected:
    explicit TK8JXCJGDProcessorBase(uint32_t headTable);
    // These three are answered by the concrete processors and must not be called from this class's
    // constructor, where the derived part does not exist yet.
    virtual const char* AuditTitle() const = 0;
    virtual const char* GenerateTitle() const = 0;
    virtual int64_t AuditResource() const = 0;  // generation: one less
    // Translates the process index into the service's own operation numbers, which do not follow
    // the index order: 1 becomes 0, 17 becomes 1 and 16 becomes 2. For other indexes the base
    // handles the call and nothing is sent from here.
    void DoProcess(trade_common_client::TBillIDPairDArray& bills, std::string& msg, const std::string& user) override {
        uint8_t operation = 0;
        switch (ProcessIndex()) {
            case trade_common_client::piAudit: operation = 0; break;
            case trade_common_client::piAuditGenerate: operation = 1; break;
            case trade_common_client::piGenerate: operation = 2; break;
            default: TK8JXCKCBillProcessor::DoProcess(bills, msg, user); return;
        }
        // Afterwards bills and msg hold the reply, so a caller that needs the original list has to
        // keep a copy.
        KCPostProcessBills<TPost>(operation, bills, msg, user);
    }

private:
    // Owned here; references from FilterBuffer() are valid only as long as the processor lives.
    std::unique_ptr<platform::TK8CacheItem> buffer_;
};

// Starts every processor on auditing; a subclass with a fixed process changes the index in its own
// constructor, which runs later. The dates stay at their defaults when nobody is logged in.
template <class TInfo, class TPost>
TK8JXCJGDProcessorBase<TInfo, TPost>::TK8JXCJGDProcessorBase(uint32_t headTable)
    : buffer_(platform::TableLabelByID(headTable).CreateEmptyCacheItem()) {
    SetSupportedProcessIndex(trade_common_client::piAudit);
    KCInitCondiDates(Condi);
}

class TK8JXCBCPJGDBillProcessor
    : public TK8JXCJGDProcessorBase<platform::stock_jobs::TK8JXCBCPJGDBillProcessInfo,
                                    platform::stock_jobs::TK8JXCBCPJGDPostInfo> {
public:
    K8_CLASS(TK8JXCBCPJGDBillProcessor, 0x1212003d);
    TK8JXCBCPJGDBillProcessor();
    platform::ClassID GetCondiFrameClassID() override { return cls_BCPJGDProcessFilterCondiFrame; }

protected:
    const char* AuditTitle() const override { return "半成品加工单审核"; }
    const char* GenerateTitle() const override { return "半成品加工单生成单据"; }
    // Generation uses this value less one, so a new number needs its lower neighbour to be the
    // generation right.
    int64_t AuditResource() const override { return 0x6386; }
    int DoFillBillModelDescs(std::vector<platform::TListItemData>& list, int32_t selectedModelID) override {
        return AddModelDescs(list, 0x1154, true, selectedModelID);
    }
};

// Differs from its base only in the starting process. SetProcessIndex stays public, so the index
// can still be changed afterwards.
class TK8JXCBCPJGDBillPrcssrPAndC : public TK8JXCBCPJGDBillProcessor {
public:
    K8_CLASS(TK8JXCBCPJGDBillPrcssrPAndC, 0x1212003e);
    TK8JXCBCPJGDBillPrcssrPAndC() { SetProcessIndex(trade_common_client::piAuditGenerate); }
};

// Has record types of its own for selection and posting, so its requests stay apart from those of
// the processing bill although the logic is shared.
class TK8JXCBCPFJGDBillProcessor
    : public TK8JXCJGDProcessorBase<platform::stock_jobs::TK8JXCBCPFJGDBillProcessInfo,
                                    platform::stock_jobs::TK8JXCBCPFJGDPostInfo> {
public:
    K8_CLASS(TK8JXCBCPFJGDBillProcessor, 0x1212007d);
    TK8JXCBCPFJGDBillProcessor();
    platform::ClassID GetCondiFrameClassID() override { return cls_BCPFJGDProcessFilterCondiFrame; }

protected:
    const char* AuditTitle() const override { return "半成品反加工单审核"; }
    const char* GenerateTitle() const override { return "半成品反加工单生成单据"; }
    int64_t AuditResource() const override { return 0x6388; }
    int DoFillBillModelDescs(std::vector<platform::TListItemData>& list, int32_t selectedModelID) override {
        // The group is the reverse bill's own model number; using 0x1154 here would offer
        // processing bills to the wrong records.
        return AddModelDescs(list, 0x1155, true, selectedModelID);
    }
};

class TK8JXCBCPFJGDBillPrcssrPAndC : public TK8JXCBCPFJGDBillProcessor {
public:
    K8_CLASS(TK8JXCBCPFJGDBillPrcssrPAndC, 0x1212007e);
    // Runs after the base constructor has chosen auditing, and so replaces that choice.
    TK8JXCBCPFJGDBillPrcssrPAndC() { SetProcessIndex(trade_common_client::piAuditGenerate); }
};

}  // namespace stock_client
