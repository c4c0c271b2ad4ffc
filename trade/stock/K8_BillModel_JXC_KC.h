// Inventory bills: the inventory bill model, its goods-line helper, the
// processor base of the inventory bills and the request of the multi-goods
// selection.
//
// The inventory model checks required fields of head and lines from two
// lists, audits its one open bill through its own batch processor, refuses
// to modify or delete an audited bill, and offers the multi-goods and goods
// information actions. Its helper keeps the head store (or, in department
// mode, the department) in a slot, refuses line edits until it is chosen,
// narrows the store, store-keeper and goods lookups to it and picks lots
// through the batch dialog. A bill kind names its processor and columns:
//
//     class TMyStockIn : public TK8JXCKCBillModel {
//         void CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& p) override {
//             p = std::make_unique<TK8JXCRKDBillProcessor>();
//         }
//         void InitBillHelper(TK8JXCWPBillHelper& h) override {
//             TK8JXCKCBillModel::InitBillHelper(h);
//             auto& kc = static_cast<TK8JXCKCBillHelper&>(h);
//             kc.WPColumnID = 20;  kc.StoreInfos[0].HeadStoreColumnID = 42;  kc.BillStatusColumnID = 55;
//         }
//     };
//
// A processor lists the bill kinds it may work on from the module's kind
// descriptors (stock_jobs), for auditing or for voucher work, the kinds
// reserved to a module used on its own only when it is.
//
// A bill fills many lines at once from a goods category: it builds the
// atom, shows the selection dialog (0x1212005f) with it and, on OK, adds
// the chosen goods; kinds that fill a price ask the inventory service for
// the chosen goods' prices.
//
//     TK8MultiWPSelectFA atom("仅匹配仓库相关物品: 01 主仓库", storeID);
//     if (platform::GetFrameMgr().ShowModalFrame(this, 0x1212005f, &atom) == 1) {
//         atom.FetchWPPrices(&context, platform::stock_jobs::wpptIn);
//         for (size_t i = 0; i < atom.WPs.size(); ++i) atom.GetWPPrice(goodsID, int(i), price);
//     }
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "K8JXC_Util_BillProcess.h"
#include "K8_BillModel_JXC.h"
#include "platform/core/filter.h"
#include "platform/core/stream.h"
#include "platform/data/cacheitem.h"
#include "platform/jobs/stock_jobs.h"
#include "platform/screens/controls.h"

namespace platform {
class TK8UIContext;
class TBaseDataProvider;
class TQELRecordSet;
}

namespace stock_client {

// Whether the inventory module is used on its own: true without a service
// context of the inventory service, else the outside rule for its node.
bool KCSingleUse(platform::TK8UIContext& context);

// The base of the inventory processors.
class TK8JXCKCBillProcessor : public trade_common_client::TK8JXCBillProcessor {
public:
    // The kinds the processor offers, into list (text, bill-model number);
    // answers the index to select.
    int FillBillModelDescs(std::vector<platform::TListItemData>& list, int32_t selectedModelID);
    // Adds the kinds of the family group listed for auditing (forAudit) or
    // for voucher work; answers the index of selectedModelID, else 0 when
    // any was added, else -1.
    int AddModelDescs(std::vector<platform::TListItemData>& list, int32_t group, bool forAudit,
                      int32_t selectedModelID);
    // Whether the inventory module is used on its own (asked anew each time).
    bool GetSingleUseKC();
    // Whether the open bill of model may be processed under the index.
    virtual bool BillCanProcess(int32_t index, platform::TAbstractBillBusinessModel& model) {
        (void)index, (void)model;
        return false;
    }

protected:
    virtual int DoFillBillModelDescs(std::vector<platform::TListItemData>& list, int32_t selectedModelID) {
        (void)list, (void)selectedModelID;
        return -1;
    }

private:
    bool singleUse_ = false;
};

class TK8MultiWPSelectFA : public platform::TQELFilterAtom {
public:
    K8_CLASS(TK8MultiWPSelectFA, 0x121200a0);  // 0x12120060 is the surplus price screen
    explicit TK8MultiWPSelectFA(std::string hintText = {}, int32_t storeID = 0);

    int32_t StoreID = 0;          // the head store the goods may be limited to (0: none)
    std::string Caption;          // the dialog's caption
    std::string HintText;         // the same-store check box's caption ("": no box)
    // The chosen goods: rows of the goods base data, in the order collected.
    // They belong to the base-data cache, which outlives the atom (a
    // selection lives for one dialog and the bill's use of it), so they are
    // neither owned nor streamed.
    std::vector<platform::TK8CacheItem*> WPs;
    platform::stock_jobs::TK8JXCWPPriceDArray Prices;
    bool ForAdd = true;           // append to the lines (false: replace them)
    bool SameStore = true;        // the same-store box when the user confirmed

    // Asks the inventory service for the prices of the chosen goods (none
    // chosen: nothing is sent). Raises the object check
    // "FetchWPPrices(TQELContext)" without a context.
    void FetchWPPrices(platform::TK8UIContext* context, platform::stock_jobs::TK8JXCWPPriceType priceType);
    // The price of the goods: the element at hintIndex when it holds the
    // goods, else the first that does; false with price 0 when none, else
    // the element's found flag.
    bool GetWPPrice(int32_t goodsID, int hintIndex, double& price) const;
};

// ---- the inventory bill model and its helper ---------------------------------------------

class TK8JXCKCBillModel;
class TK8JXCKCBillHelper;

// Frames the inventory bills open.
inline constexpr platform::ClassID cls_KCPCSelectFrame = 0x12120050;   // the batch (lot) dialog
inline constexpr platform::ClassID cls_KCMultiWPFrame = 0x1212005f;    // goods by category
inline constexpr platform::ClassID cls_KCWPInfoFrame = 0x12120061;     // goods information
inline constexpr platform::ClassID cls_RKDSelectFrame = 0x12120055;    // stock-in lines of a return
inline constexpr platform::ClassID cls_CKDSelectFrame = 0x12120057;    // stock-out lines of a return

// Actions of the inventory bills.
enum : int { kcaAudit = 7171, kcaMultiWP = 7175, kcaWPInfo = 7179 };

// One required field: the column, the message of a missing value and
// whether the user may pass over it.
struct TK8JXCKCBRF {
    std::string Msg;
    int16_t ColumnID = 0;
    bool Ignorable = false;
};
using TK8JXCKCBRFDArray = std::vector<TK8JXCKCBRF>;

// The required fields of the head or of the lines, checked in list order.
class TK8JXCKCBillRqrdFields : public platform::TQELBase {
public:
    const char* ClassName() const override { return "TK8JXCKCBillRqrdFields"; }
    // Replaces the entry of the column, else appends; answers its index.
    int Add(int16_t columnID, std::string msg, bool ignorable);
    int IndexOf(int16_t columnID) const;
    // The last entry takes the place of the deleted one (an index outside
    // the list is ignored).
    void Delete(int index);
    // Answers the former index of the column's entry, -1 when none.
    int Remove(int16_t columnID);
    int Count() const { return int(fields_.size()); }
    const TK8JXCKCBRF& Items(int index) const { return fields_.at(size_t(index)); }

private:
    TK8JXCKCBRFDArray fields_;
};

// One store slot of the helper: the store chosen on the head (0: none)
// with what the bill needs of its row, and the columns bound to it.
struct TK8JXCBHStoreInfo {
    int32_t StoreID = 0;
    std::string Text1;      // the store's name
    std::string Text2;      // the store's code as shown
    std::string StoreCode;
    int32_t WPLBID = 0;     // the goods category the store keeps
    int32_t Extra = 0;      // a further integer of the store row
    bool OtherKind = false;   // the store's kind is not 0
    int16_t HeadStoreColumnID = 0;     // head: the store (or department)
    int16_t HeadKeeperColumnID = 0;    // head: its store keeper
    int16_t WPLineColumnID = 0;        // line: editable only for goods with the second flag
    int16_t LineStoreColumnID = 0;     // line: the storage location (a store below the head store)
    // Forgets the store, keeping the columns.
    void ClearStore();
};

// Columns of the store rows (jxc_Store) the helper reads besides the code
// columns; a column the table lacks reads 0.
enum : int16_t { storeLevel = 9, storeKind = 33, storeWPLB = 34, storeExtra = 35 };
// Duty values of store keepers.
inline constexpr int32_t DutyStoreKeeper = 407, DutyStoreKeeper2 = 505;
// Duty value of inspectors.
inline constexpr int32_t DutyInspector = 406;
// The employee's duty column (JC_ZY).
inline constexpr int16_t staffDuty = 35;

// Bits of the allowed store kinds: store kind 0, 1 and 2.
inline constexpr uint8_t skKind0 = 1, skKind1 = 2, skKind2 = 4;

enum TK8JXCUpdateHStoreResult : uint8_t { uhsrNotDefine, uhsrAllReady, uhsrNotReady };

// Options of SelectMultiWP (bits).
enum TK8JXCKCMultiWPSelectFlag : uint8_t { mwpsfForAdd = 1, mwpsfSameStore = 2, mwpsfDisableStore = 4 };

// The steps of the inventory helper while they write.
enum TK8JXCKCBillHelperTrying : uint8_t { tTryUpdateHStoreID = 1, tTrySelectPH = 2, tTryClearWP = 4 };

// What the batch dialog (0x12120050) is asked and answers: the caller
// fills the first five, the dialog writes the chosen batch on OK.
struct TK8JXCPCData {
    std::vector<int32_t> ExcludedPCIDs;  // batches of the other lines
    int32_t StoreID = 0;                 // in: the head store; out: the storage location
    int32_t PCID = 0;                    // the batch row ID
    int32_t WPID = 0;
    std::string PH;                      // the batch number (in: what the user typed)
    std::string StoreCode;
    std::string StoreName;
    platform::TDateTime SCRQ = 0;        // production date (0: none)
    platform::TDateTime SXRQ = 0;        // expiry date (0: none)
    double Price = 0;
    double Qty = 0;                      // still available
};

// The request handed to the dialog. Sender is the helper that asks; the
// dialog serves no other sender.
class TK8JXCPCInfo : public platform::TQELBase, public TK8JXCPCData {
public:
    const char* ClassName() const override { return "TK8JXCPCInfo"; }
    TK8JXCKCBillHelper* Sender = nullptr;
};

// What the stock-in line dialog (0x12120055) is asked and answers: the
// supplier-return stock-out kinds pick the stock-in line a line sends back.
struct TK8JXCRKDData {
    std::vector<int32_t> ExcludedIDs;  // stock-in lines of the other lines
    int32_t GYSID = 0;                 // the head supplier
    int32_t BMID = 0;                  // the head department
    int32_t StoreID = 0;               // the head store
    int32_t RKDBID = 0;                // in: the line's stock-in line; out: the chosen one
    std::string PH;                    // the batch number
    int32_t WPID = 0;
    int32_t ModelID = 0;               // the stock-in kind (0: any)
    double Price = 0;                  // out: the stock-in price
    double Qty = 0;                    // out: still returnable
    platform::TDateTime SCRQ = 0;      // out: production date (0: none)
    platform::TDateTime SXRQ = 0;      // out: expiry date (0: none)
    int32_t PCID = 0;                  // out: the batch row ID of the chosen line
};
class TK8JXCRKDDataInfo : public platform::TQELBase, public TK8JXCRKDData {
public:
    const char* ClassName() const override { return "TK8JXCRKDDataInfo"; }
    TK8JXCKCBillHelper* Sender = nullptr;  // the helper that asks; the dialog serves no other
};

// What the stock-out line dialog (0x12120057) is asked and answers: the
// return stock-in kinds pick the stock-out line a line takes back.
struct TK8JXCCKDData {
    std::vector<int32_t> ExcludedIDs;  // stock-out lines of the other lines
    int32_t BMID = 0;                  // the head department
    int32_t StoreID = 0;               // the head store
    int32_t ModelID = 0;               // the stock-out kind the return refers to
    int32_t CKDBID = 0;                // in: the line's stock-out line; out: the chosen one
    std::string PH;                    // the batch number
    int32_t WPID = 0;
    double Price = 0;                  // out: the stock-out price
    double Qty = 0;                    // out: still returnable
    platform::TDateTime SCRQ = 0;      // out: production date (0: none)
    platform::TDateTime SXRQ = 0;      // out: expiry date (0: none)
    int32_t PCID = 0;                  // out: the stock-in batch the chosen line drew from
};
class TK8JXCCKDDataInfo : public platform::TQELBase, public TK8JXCCKDData {
public:
    const char* ClassName() const override { return "TK8JXCCKDDataInfo"; }
    TK8JXCKCBillHelper* Sender = nullptr;  // the helper that asks; the dialog serves no other
};

// What the requisition line dialog (0x1212005a) is asked and answers: the
// requisition stock-out bill picks the requisition line a line serves.
struct TK8JXCSLData {
    std::vector<int32_t> ExcludedIDs;  // requisition lines of the other lines
    int32_t BMID = 0;                  // the head department
    int32_t StoreID = 0;               // the head store
    int32_t ModelID = 0;               // the requisition kind (0x1150)
    int32_t SLDBID = 0;                // in: the line's requisition line; out: the chosen one
    std::string PH;                    // the line's batch number
    int32_t WPID = 0;
    double Qty = 0;                    // out: still available on the chosen line
};
class TK8JXCSLDataInfo : public platform::TQELBase, public TK8JXCSLData {
public:
    const char* ClassName() const override { return "TK8JXCSLDataInfo"; }
    TK8JXCKCBillHelper* Sender = nullptr;  // the helper that asks; the dialog serves no other
};

// What the requisition copy dialog (0x1212005e) is asked and answers: the
// requisition kind, the requisition the bill already refers to, and on OK
// the chosen requisition (head row with its lines) as stored object text.
class TK8JXCSLDCopyInfo : public platform::TQELBase {
public:
    const char* ClassName() const override { return "TK8JXCSLDCopyInfo"; }
    int32_t ModelID = 0;
    int32_t SLDID = 0;
    platform::TQELBlob Data;
    TK8JXCKCBillHelper* Sender = nullptr;
};

// The request of the goods information popup (0x12120061).
class TK8WPInfoParam : public platform::TQELBase {
public:
    const char* ClassName() const override { return "TK8WPInfoParam"; }
    platform::stock_jobs::TK8SCRcrd_WPInfo Info;
};

class TK8JXCKCBillHelper : public trade_common_client::TK8JXCWPBillHelper {
public:
    explicit TK8JXCKCBillHelper(platform::TAbstractBillBusinessModel* billModel);
    const char* ClassName() const override { return "TK8JXCKCBillHelper"; }

    TK8JXCBHStoreInfo StoreInfos[2];
    int16_t PHColumnID = 0;          // line: the batch number
    int16_t PCIDColumnID = 0;        // line: the batch row ID
    int16_t BillStatusColumnID = 0;  // head: the bill status (0 until audited)
    uint8_t AllowedStoreKinds = 1;   // bit n: store kind n may head the bill (kind 0 at first)
    platform::ClassID PCFrameID = cls_KCPCSelectFrame;  // the batch dialog

    void HandleFieldValueChanged(platform::TK8CtrlColumnSet& field) override;
    void AfterBillLoad() override;
    void AfterBillAdd() override;
    // 7 (1 delete, 2 modify, 4 audit) for a bill whose status reads 0, else 0.
    uint32_t GetBillCanDo() override;

    // Adds the goods the multi-goods dialog chose; kinds that can, override.
    // Raises "DoMultiAddWP" here.
    virtual void DoMultiAddWP(TK8MultiWPSelectFA& atom);
    // The head store changed: the lines go (kinds override).
    virtual void StoreChangedResetBill() { ResetBillDetail(); }
    // Shows the goods information of the current line.
    virtual void DoShowWPInfo();

    bool GetBillStatus(int32_t& status);
    bool GetKCWarnValid();
    // Whether goods lookups keep to the head store's goods (option "SFWP",
    // asked once after each load).
    bool GetFilterWP();
    void HintSelectHStoreFirst();
    void ResetBillDetail();
    // Shows the multi-goods dialog (flags: TK8JXCKCMultiWPSelectFlag);
    // true when the user confirmed.
    bool SelectMultiWP(uint8_t flags);
    // The batch of a line through the batch dialog; see the source.
    bool TrySelectPH(platform::TK8CtrlColumnSet& field, bool force, std::string& text);
    bool TryUpdateHStoreID(platform::TK8CtrlColumnSet& field);
    TK8JXCUpdateHStoreResult UpdateHStoreInfos();
    bool UpHSIfo(int32_t storeID, TK8JXCBHStoreInfo& slot, bool force);
    // Row filters of the lookups: stores (mode -1 head, 0 or 1 below the
    // slot's store), store keepers and goods.
    bool StoreRowPasses(platform::TK8CacheItem& row, int mode);
    bool KeeperRowPasses(platform::TK8CacheItem& row) const;
    bool WPRowPasses(platform::TK8CacheItem& row) const;
    // Why a goods row is not offered on this bill's lines (empty when it
    // is): a category, not selectable, no unit, another store or not kept
    // in the store ("A").
    std::string WPRefusalReason(platform::TK8CacheItem& row) const;
    // The goods the last line lookup did not offer, "code name: reason",
    // in base-data order.
    const std::vector<std::string>& RefusedWPs() const { return refusedWPs_; }
    void ClearRefusedWPs() { refusedWPs_.clear(); }

protected:
    bool TryHintFirstSelectValue() override;
    void DoWPChanged(platform::TK8CtrlColumnSets& visitor, bool force) override;
    bool DoSetHeadBDFilter(platform::TK8CtrlColumnSets& visitor, platform::TK8CtrlColumnSet& field,
                           platform::TBaseDataAtom& atom, bool& accept) override;
    bool DoSetBodyBDFilter(platform::TK8CtrlColumnSets& visitor, platform::TK8CtrlColumnSet& field,
                           platform::TBaseDataAtom& atom, bool& accept) override;
    void DoBodyCCSChangingEvent(platform::TK8CtrlColumnSet& field, std::string& text, bool& refuse) override;

private:
    class TBusy;
    // A goods code typed on a line: the goods it names, or the goods
    // fields cleared when base data does not know it.
    bool TryTakeWPCode(platform::TK8CtrlColumnSet& field);
    void ClearWPFields(platform::TK8CtrlColumnSets& visitor);
    uint8_t trying_ = 0;
    uint8_t filterWP_ = 0;  // 0 not asked, 1 filter, 255 do not
    mutable std::vector<std::string> refusedWPs_;
};

// ---- what the stock bills' helpers share

// A field of a row: 0, 0 or "" when the row lacks the column or it is null.
int32_t KCIntOf(platform::TK8CacheItem& row, int16_t column);
double KCFloatOf(platform::TK8CacheItem& row, int16_t column);
std::string KCTextOf(platform::TK8CacheItem& row, int16_t column);
// Writes the field when the row has the column (0: nothing).
void KCSetField(platform::TK8CacheItem& row, int16_t column, const platform::Variant& value);
// A head column of the helper's bill.
int32_t KCHeadInt(TK8JXCKCBillHelper& helper, int16_t column);
// The non-zero links in column of the bill's other lines, the line's own
// link left out.
std::vector<int32_t> KCOtherLinks(TK8JXCKCBillHelper& helper, platform::TK8CacheItem& line, int16_t column);

// Goods chosen by category onto the bill: the lines reset unless appending;
// goods already on the bill skipped; each new goods into the last empty line
// or a new one (KCFillWPColumns); the bill redrawn.
void KCAddChosenWPs(TK8JXCKCBillHelper& helper, TK8MultiWPSelectFA& atom, int16_t modelColumn);

// A number read back from a dialog grid cell: every "," removed; a text
// that is no number reads 0.
double KCCellNumber(const std::string& text);
// A date read back from a dialog grid cell; 0 when empty or no date.
platform::TDateTime KCCellDate(const std::string& text);
// A field of a record set by index: "" or 0 for a missing field (-1) or null.
std::string KCFieldText(const platform::TQELRecordSet& rs, int field);
double KCFieldFloat(const platform::TQELRecordSet& rs, int field);

// What a pasted bill loses: the head columns and the lines' link columns
// become 0, the lines' amount columns 0.0; the bill is redrawn.
void KCClearPasted(platform::TAbstractBillBusinessModel& model, std::initializer_list<int16_t> head,
                   std::initializer_list<int16_t> lineLinks, std::initializer_list<int16_t> lineAmounts);

// An earlier line chosen in a line dialog, as the current line takes it.
struct TKCChosenLine {
    int16_t LinkColumn = 0;     // the line's link to the earlier line
    int32_t LineID = 0;
    platform::TDateTime SCRQ = 0, SXRQ = 0;
    int16_t PriceColumn = 0;    // takes Price (0: none)
    double Price = 0;
    int16_t PCIDColumn = 0;     // takes PCID (0: none)
    int32_t PCID = 0;
    bool PCIDOnlyWhenSet = false;  // PCID only when non-zero and different
    double Qty = 0;             // what may still be taken
    std::string PH;
};
// The current line takes the chosen earlier line: link, dates, price, batch
// link, the quantity when it is 0 or above what may be taken, and the batch
// number when it differs (its column redrawn).
void KCTakeChosenLine(TK8JXCKCBillHelper& helper, platform::TK8CtrlColumnSets& visitor, const TKCChosenLine& chosen);
// The goods columns of a line from the goods row: ID, code and name (the
// goods column and the two after it), model, base unit with its code and
// name, packing rate 1.
void KCFillWPColumns(TK8JXCKCBillHelper& helper, platform::TK8CacheItem& line, platform::TK8CacheItem& goods,
                     int16_t modelColumn);

// A required field of the current row: an empty binding field is told
// (K8MsgHint) and fails, an empty ignorable one warns and passes when the
// user agrees; on failure the field's input (a reference's code) takes the
// focus.
bool KCCheckFieldRequired(platform::TK8CtrlColumnSets& sets, int16_t columnID, bool ignorable, const std::string& msg);

// Asks text, or the default audit question when it is empty; true on yes.
bool K8KCPostAsk(const std::string& text);

class TK8JXCKCBillModel : public trade_common_client::TK8JXCBillModel {
public:
    TK8JXCKCBillModel();
    ~TK8JXCKCBillModel() override;

    TK8JXCKCBillHelper& KCHelper() const { return static_cast<TK8JXCKCBillHelper&>(*Helper()); }
    TK8JXCKCBillRqrdFields& HeadFields() { return headFields_; }
    TK8JXCKCBillRqrdFields& BodyFields() { return bodyFields_; }

    virtual bool CanMultiWPSelect();
    virtual bool CheckKCWarn() { return true; }
    virtual bool CheckBillHead();
    virtual bool CheckBillBodyItem();
    virtual void DefineBfrExtActnData(platform::TActionItemDefiner& definer);
    virtual void DefinePostActnData(platform::TActionItemDefiner& definer);
    virtual void CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) { processor.reset(); }
    virtual void DestoryBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) { processor.reset(); }
    virtual void InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body);

    // Runs the bill's processor on the open bill; true when it was processed
    // (the bill is then read again), else msg says why.
    bool ProcessBill(int32_t processIndex, std::string& msg);
    // A state action's work: ProcessBill with the helper suspended; a
    // refusal's message is raised to the user.
    void RunStateProcess(int32_t processIndex);
    TK8JXCKCBillProcessor* GetKCBillProcessor();
    // The status of the bill shown (one loaded or being entered); false
    // when no bill is shown or its status cannot be read.
    bool GetShownBillStatus(int32_t& status);
    // Department mode, asked once per model.
    bool GetZYWZ();
    void DisableHelperHandleEvent() { ++suspended_; }
    void EnableHelperHandleEvent() { if (suspended_ > 0) --suspended_; }
    int HelperSuspension() const { return suspended_; }
    bool CheckMasterFieldRequired(int16_t columnID, const std::string& msg, bool ignorable);
    bool CheckDetailFieldRequired(int16_t columnID, const std::string& msg, bool ignorable);

    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    int GetHelpContext() const override;
    uint32_t GetDefaultSvcID() const override { return platform::stock_jobs::StockServiceID; }
    bool BeforeSave() override;
    // A goods lookup on a line that took nothing says which goods were not
    // offered and why.
    void CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom) override;
    void AfterFind(int32_t rowID) override { TK8JXCBillModel::AfterFind(rowID); }
    bool BillCanModify() override;
    bool BillCanDelete() override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    bool HelpCanHandleEvent() override;
    int64_t GetBillModifyResID() override;

protected:
    void InitModel() override;
    std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> CreateBillHelper() override;
    void InitBillHelper(trade_common_client::TK8JXCWPBillHelper& helper) override;
    bool DoCheckFieldRequired(platform::TK8CtrlColumnSets& sets, int16_t columnID, bool ignorable,
                              const std::string& msg);

private:
    std::unique_ptr<TK8JXCKCBillProcessor> processor_;
    TK8JXCKCBillRqrdFields headFields_, bodyFields_;
    int suspended_ = 0;
    int zywz_ = 0;  // 0 not asked, 1 department mode, -1 store mode
    mutable int helpContext_ = 0;
};

// Keeps the model's helper suspended for its life.
class TKCHelperSuspension {
public:
    explicit TKCHelperSuspension(TK8JXCKCBillModel& model) : model_(model) { model_.DisableHelperHandleEvent(); }
    ~TKCHelperSuspension() { model_.EnableHelperHandleEvent(); }
    TKCHelperSuspension(const TKCHelperSuspension&) = delete;
    TKCHelperSuspension& operator=(const TKCHelperSuspension&) = delete;

private:
    TK8JXCKCBillModel& model_;
};

// ---- goods quantity lists (pasted text: a goods code, a quantity and an
// amount per line)

// One goods line read from the list.
struct TK8JXCWPBIRec {
    double Qty = 0;      // 3 decimals
    double Money = 0;    // 2 decimals
    int32_t WPID = 0;
    int32_t DWID = 0;    // the goods' base unit
    std::string WPCode;
    std::string WPName;
    std::string WPModel;
    std::string DWCode;
    std::string DWName;
};
using TK8JXCWPBIRecArray = std::vector<TK8JXCWPBIRec>;

// One line of a goods quantity list as read: the code (digits), quantity
// and money, or why the line cannot be read; Text is the line up to and
// including where reading stopped, without blanks and control characters
// at its ends.
struct TK8JXCWPQtyLine {
    int Line = 0;
    bool Ok = false;
    std::string Code;
    double Qty = 0;
    double Money = 0;
    std::string Reason;
    std::string Text;
};
// Reads text line by line (CR LF, LF CR, CR and LF end a line; a break at
// the very end adds none) and hands each line to onLine.
void ReadWPQtyList(std::string_view text, const std::function<void(const TK8JXCWPQtyLine&)>& onLine);

// The goods rows that may stand on a bill (tree leaves with the selectable
// flag), sorted by code without regard to case, equal codes in tree order.
class TK8JXCWPLists {
public:
    // What a list line takes of a goods row, read once when the list is built.
    struct TEntry {
        std::string Key;  // the code in lower case
        platform::TK8CacheItem* Row = nullptr;
        int32_t WPID = 0;
        int32_t DWID = 0;
        std::string WPCode, WPName, WPModel;
    };
    explicit TK8JXCWPLists(platform::TBaseDataProvider& goods);
    platform::TK8CacheItem* FindWPByCode(std::string_view code) const;
    const TEntry* FindEntry(std::string_view code) const;
    int Count() const { return int(rows_.size()); }

private:
    std::vector<TEntry> rows_;
};

// Reads pasted goods lists into records, reporting each rejected line.
class TK8JXCWPBILoader : public platform::TQELBase {
public:
    explicit TK8JXCWPBILoader(platform::TK8UIContext& context);
    const char* ClassName() const override { return "TK8JXCWPBILoader"; }

    // The category goods must lie under (0: none); answers its row.
    platform::TK8CacheItem* SetWPDL(int32_t categoryID);
    platform::TK8CacheItem* WPDL() const { return category_; }
    bool MustInWPDL = false;
    // Parses text; answers the number of records. Records and Msg hold the result.
    int LoadWPBIs(std::string_view text);
    TK8JXCWPBIRecArray Records;
    std::string Msg;
    const TK8JXCWPLists& WPs() const { return list_; }

private:
    bool AddRecord(const std::string& code, double qty, double money, std::string& reason);
    platform::TK8UIContext* context_;
    platform::TBaseDataProvider* goods_;
    TK8JXCWPLists list_;
    std::vector<std::pair<int32_t, std::pair<std::string, std::string>>> units_;  // unit ID, code and name
    platform::TK8CacheItem* category_ = nullptr;
};

}  // namespace stock_client
