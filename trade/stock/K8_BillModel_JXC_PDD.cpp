/*
 * Takes a stocktaking bill from its goods list to the surplus and shortage bills. The helper fills
 * the lines from a goods selection, its own clipboard or the initialisation screen; each path
 * passes the goods through one set of known IDs, so a goods already on the bill is left alone. The
 * model turns the bill's status into the caption, the enabling and the process index of a single
 * state action. That index goes to the processor, which takes only bills whose status fits the
 * index and sends the matching operation number. Status therefore ties the parts together: a new
 * status needs an entry in the captions, the allowed operations, the action handler and StatusOf.
 */
#include "K8_BillModel_JXC_PDD.h"

#include <algorithm>
#include <span>

#include "K8JXC_Util_KCProcess.h"

#include "platform/billdesign/billdata.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/rowprefetch.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace stock_client {

using namespace platform::stock_jobs;
using platform::TK8CacheItem;
using platform::Variant;
using trade_common_client::piApprove;
using trade_common_client::piAudit;
using trade_common_client::piEndPD;
using trade_common_client::piGenerate;

K8_REGISTER_BILLMODELS(TK8JXCPDDModel);
K8_REGISTER_MODELS(TK8JXCPDDBillProcessor);

// The caption names the step to be taken next, not the state reached: a bill being counted shows
// "结束盘点". Any status outside the four, such as the -1 passed when none could be read, gives "无".
const char* PDDActionCaption(int32_t status) {
    switch (status) {
        case pddsNew: return "启动盘点";
        case pddsCounting: return "结束盘点";
        case pddsEnded: return "生成盈亏单据";
        case pddsDone: return "完成";
        default: return "无";
    }
}

// ---- the helper ------------------------------------------------------------------------------

uint32_t TK8JXCPDDBillHelper::GetBillCanDo() {
    // A bill whose status cannot be read allows nothing, the same answer as for a finished one.
    int32_t status = 0;
    if (!GetBillStatus(status)) return 0;
    switch (status) {
        case pddsNew: return 35;
        case pddsCounting: return 83;
        case pddsEnded: return 17;
        default: return 0;
    }
}

// The search stops at the first hit, so emptyLine is only of use when the answer is false. With
// goods 5, 0, 7, 0 on the lines, asking for 9 gives false and emptyLine 3; asking for 7 gives true
// at index 2 with emptyLine still 1. Goods 0 never counts as found.
bool TK8JXCPDDBillHelper::PDWPExists(TK8CacheItem& head, int32_t goodsID, int& emptyLine) {
    emptyLine = -1;
    for (int i = 0; i < head.Count(); ++i) {
        const int32_t id = KCIntOf(head.ItemAs<TK8CacheItem>(i), WPColumnID);
        if (id == goodsID && goodsID != 0) return true;
        if (id == 0) emptyLine = i;
    }
    return false;
}

namespace {

// The goods on a bill: a bit for each goods ID from 1 up to a bound that
// keeps the bits dense for the number of goods expected (a few kilobytes
// that stay in the cache however the goods are ordered; grown to the
// largest ID met), and for the IDs beyond that bound a flat open-addressed
// set (0, never a goods, marks a free slot) made on first use. Nothing is
// allocated per goods (the bits grow by doubling) nor are the lines searched;
// the goods pasted need no pass of their own before.
class TPDGoodsSet {
public:
    // For 100 expected goods the bits reach up to ID 32 * 100 + 4096 = 7296. The product is formed
    // in 64 bits so that a large count does not wrap.
    explicit TPDGoodsSet(size_t expected)
        : bitBound_(int64_t(32 * uint64_t(expected) + 4096)), expected_(expected) {}
    // False when the goods is there already.
    bool Insert(int32_t id) {
        // Negative IDs and those above the bound fall through to the slots below. ID 130 lands in
        // word 2 (130 / 64), bit 2 (130 % 64).
        if (id > 0 && id <= bitBound_) {
            // Grows to the word needed or to double the size, whichever is more; new words start
            // at zero, meaning not met yet.
            if (size_t(id) / 64 >= bits_.size()) bits_.resize(std::max(size_t(id) / 64 + 1, bits_.size() * 2), 0);
            uint64_t& word = bits_[size_t(id) / 64];
            const uint64_t bit = uint64_t(1) << (id % 64);
            if (word & bit) return false;
            word |= bit;
            return true;
        }
        // The size is a power of two because the mask below replaces a division: 100 expected
        // goods need 125 places and get 128. The table never grows, so no more than expected_
        // goods may be inserted. The size is larger than that number even for small counts, which
        // leaves a free slot to end the probing.
        if (slots_.empty()) {
            size_t size = 16;
            while (size < expected_ + expected_ / 4) size *= 2;
            slots_.assign(size, 0);
            mask_ = size - 1;
        }
        // The unsigned cast makes the product wrap in a defined way, for negative IDs too. As the
        // factor is odd, consecutive IDs start at different slots until the table size is reached.
        size_t i = (uint32_t(id) * 2654435761u) & mask_;
        // Linear probing: step on from an occupied slot, wrapping at the end, until the ID or a
        // free slot turns up. Without a free slot an absent ID would loop for ever.
        while (slots_[i] != 0) {
            if (slots_[i] == id) return false;
            i = (i + 1) & mask_;
        }
        slots_[i] = id;
        return true;
    }

private:
    std::vector<uint64_t> bits_;
    int64_t bitBound_;
    size_t expected_;
    std::vector<int32_t> slots_;
    size_t mask_ = 0;
};

// The lines of a bill as goods are added: the goods already there and the
// empty lines, the last one taken first. One pass over the lines. A bill of
// many lines no longer fits in the processor's cache: each pass asks for the
// lines it is about to read or write some places ahead (rowprefetch.h).
class TPDLineSlots {
public:
    static constexpr int kAhead = 8;

    // adding: the number of goods that may be added.
    TPDLineSlots(TK8CacheItem& head, int16_t wpColumn, size_t adding) : goods_(size_t(head.Count()) + adding) {
        const int count = head.Count();
        // Every line is a row of the same table: the goods' place is read once.
        const int at = count > 0 ? head.ItemAs<TK8CacheItem>(0).IndexOfColumnID(wpColumn) : -1;
        // With no lines there is nothing to scan, and each goods taken later gets a new line.
        if (at < 0) return;
        const int columns[] = {at};
        // An integer column (as goods columns are) is read straight from its slot.
        const platform::TQELNumericSlot slot = head.ItemAs<TK8CacheItem>(0).NumericSlot(at, platform::dtInteger);
        const auto rows = head.begin();
        // The lines kAhead places on, already asked for.
        TK8CacheItem* ahead[kAhead] = {};
        // Primes the ring; a bill with fewer than 8 lines fills only part of it, and the loop
        // below never reaches the null places.
        for (int i = 0; i < std::min(count, kAhead); ++i) {
            ahead[i] = &head.ItemAs<TK8CacheItem>(i);
            platform::PrefetchRowColumns(*ahead[i], columns, false);
        }
        for (int i = 0; i < count; ++i) {
            if (i + 2 * kAhead < count) platform::PrefetchRow(rows[i + 2 * kAhead]);
            // Must be read before the ring place is overwritten just below, or line i would be
            // skipped in favour of line i + 8.
            TK8CacheItem& line = *ahead[i % kAhead];
            if (i + kAhead < count) {
                ahead[i % kAhead] = &head.ItemAs<TK8CacheItem>(i + kAhead);
                platform::PrefetchRowColumns(*ahead[i % kAhead], columns, false);
            }
            int32_t id = 0;
            if (slot) {
                id = line.SlotInteger(slot);
            } else {
                // A null goods field counts as 0, so such a line is treated as empty.
                const Variant v = line.GetValue(at);
                id = v.IsNull() ? 0 : int32_t(v.AsInt64());
            }
            if (id == 0)
                empty_.push_back(&line);
            else
                goods_.Insert(id);
        }
    }
    // The places of the columns each line taken is written in (positions in
    // column order), asked for ahead of the writing.
    void WillWrite(std::span<const int> places) { places_ = places; }
    // False when the goods is on the bill (or 0); else the line it takes:
    // the last empty one, nullptr for a new line.
    bool Take(int32_t goodsID, TK8CacheItem*& line) {
        // Insert records the goods as well as testing it, so a goods occurring twice in one batch
        // is taken once and refused the second time.
        if (goodsID == 0 || !goods_.Insert(goodsID)) return false;
        line = nullptr;
        if (!empty_.empty()) {
            const size_t last = empty_.size() - 1;
            // Empty lines are used from the back, so the ones needed next have lower indexes. With
            // 40 of them, last is 39: the row at index 23 and the columns of the one at 31 are
            // asked for. The hints do not affect which line is taken.
            if (last >= 2 * kAhead) platform::PrefetchRow(empty_[last - 2 * kAhead]);
            if (last >= kAhead && !places_.empty())
                platform::PrefetchRowColumns(*empty_[last - kAhead], places_, true);
            line = empty_.back();
            empty_.pop_back();
        }
        return true;
    }
    bool HasEmptyLine() const { return !empty_.empty(); }
    // Call only when HasEmptyLine() is true; front() of an empty vector is undefined.
    TK8CacheItem& AnyEmptyLine() const { return *empty_.front(); }

private:
    // Sized for the goods on the lines plus those to be added, which is the limit the set relies
    // on.
    TPDGoodsSet goods_;
    // Plain pointers to the bill's rows, in bill order. PDLine adds a line only when Take answers
    // nullptr, that is once this list is used up, so no pointer kept here is used after an
    // insertion. Adding lines earlier would break that guarantee.
    std::vector<TK8CacheItem*> empty_;
    // A borrowed view: the caller's array has to live until the last Take.
    std::span<const int> places_;
};

// The line a goods takes: the empty line given, else a new line at the end.
TK8CacheItem* PDLine(platform::TAbstractBillBusinessModel& model, TK8CacheItem* line) {
    if (line) return line;
    // A refused insertion gives nullptr and the callers skip that goods. An accepted one is read
    // back as the last line of the bill.
    if (!model.InsertItem(0, -1, 1)) return nullptr;
    return &model.GetDetailCacheItems()->ItemAs<TK8CacheItem>(model.GetBillDetailCount() - 1);
}

// Keeps the model's redraws and undo steps together while many lines change.
class TPDUpdate {
public:
    // The destructor ends the update on each way out, an exception included. Copying is barred
    // because a copy would call EndUpdate a second time.
    explicit TPDUpdate(platform::TAbstractBillBusinessModel& model) : model_(model) { model_.BeginUpdate(); }
    ~TPDUpdate() { model_.EndUpdate(); }
    TPDUpdate(const TPDUpdate&) = delete;
    TPDUpdate& operator=(const TPDUpdate&) = delete;

private:
    platform::TAbstractBillBusinessModel& model_;
};

}  // namespace

// Unless the selection is meant to add, the existing lines are reset first. The slots are built
// after that, so they see the lines as the reset left them.
void TK8JXCPDDBillHelper::DoMultiAddWP(TK8MultiWPSelectFA& atom) {
    if (!atom.ForAdd) ResetBillDetail();
    auto& model = BillModel();
    auto* head = model.GetMasterCacheItem();
    if (!head) return;
    {
        // The inner block closes the update before RefreshBill runs. Null entries of the
        // selection, goods already on the bill and lines that could not be added are passed over
        // without stopping the rest.
        TPDUpdate update(model);
        TPDLineSlots slots(*head, WPColumnID, atom.WPs.size());
        for (auto* goods : atom.WPs) {
            TK8CacheItem* taken = nullptr;
            if (!goods || !slots.Take(KCIntOf(*goods, platform::bcRwID), taken)) continue;
            if (auto* line = PDLine(model, taken)) KCFillWPColumns(*this, *line, *goods, pddbWPModel);
        }
    }
    RefreshBill();
}

int TK8JXCPDDBillHelper::CopyWpIDs() {
    // Cleared before anything else, so a bill without a head leaves an empty clipboard rather than
    // the goods copied earlier.
    clipboard_.clear();
    auto* head = BillModel().GetMasterCacheItem();
    if (!head) return 0;
    for (int i = 0; i < head->Count(); ++i) {
        auto& line = head->ItemAs<TK8CacheItem>(i);
        TK8JXCWPSmplRec rec;
        rec.WPID = KCIntOf(line, WPColumnID);
        if (rec.WPID == 0) continue;
        rec.BZL = KCFloatOf(line, BZLColumnID);
        rec.DWID = KCIntOf(line, DWColumnID);
        rec.ExtID = KCIntOf(line, pddbStore);
        // The code and the name are read from the two columns after the ID, for the goods and for
        // the unit alike. DoMultiAddWP2 writes them back by the same offsets.
        rec.WPCode = KCTextOf(line, int16_t(WPColumnID + 1));
        rec.WPName = KCTextOf(line, int16_t(WPColumnID + 2));
        rec.WPModel = KCTextOf(line, pddbWPModel);
        rec.DWCode = KCTextOf(line, int16_t(DWColumnID + 1));
        rec.DWName = KCTextOf(line, int16_t(DWColumnID + 2));
        rec.DWName2 = rec.DWName;
        clipboard_.push_back(std::move(rec));
    }
    return int(clipboard_.size());
}

// Writes the texts held in the records instead of looking the goods up again, so they appear as
// they were when copied or chosen. PastWPs passes the clipboard itself, which is only read here
// and can be pasted repeatedly.
void TK8JXCPDDBillHelper::DoMultiAddWP2(const TK8JXCWPSmplRecArray& records, bool reset) {
    if (reset) ResetBillDetail();
    auto& model = BillModel();
    auto* head = model.GetMasterCacheItem();
    if (!head) return;
    {
        TPDUpdate update(model);
        TPDLineSlots slots(*head, WPColumnID, records.size());
        // Every line is a row of the same table: the places are found once,
        // on the first line there is or is added.
        const int16_t columns[] = {WPColumnID,        int16_t(WPColumnID + 1), int16_t(WPColumnID + 2),
                                   pddbWPModel,       DWColumnID,              int16_t(DWColumnID + 1),
                                   int16_t(DWColumnID + 2), BZLColumnID,       pddbStore};
        // A column ID of 0 or one not found leaves a negative place, and that value is then not
        // written.
        int places[std::size(columns)];
        bool placed = false;
        auto findPlaces = [&](const TK8CacheItem& line) {
            for (size_t k = 0; k < std::size(columns); ++k)
                places[k] = columns[k] ? line.IndexOfColumnID(columns[k]) : -1;
            placed = true;
        };
        // Only an existing empty line can give the places before the loop. Without one they are
        // found on the first added line, and no write hints are needed because new lines are not
        // among the empty ones.
        if (slots.HasEmptyLine()) {
            findPlaces(slots.AnyEmptyLine());
            slots.WillWrite(places);
        }
        for (const auto& rec : records) {
            TK8CacheItem* taken = nullptr;
            if (!slots.Take(rec.WPID, taken)) continue;
            auto* line = PDLine(model, taken);
            if (!line) continue;
            if (!placed) findPlaces(*line);
            // Must keep the order and number of the columns array above: value k is written to
            // place k. BZL, for instance, is eighth in both.
            const Variant values[] = {Variant(rec.WPID),   Variant(rec.WPCode), Variant(rec.WPName),
                                      Variant(rec.WPModel), Variant(rec.DWID),   Variant(rec.DWCode),
                                      Variant(rec.DWName), Variant(rec.BZL),    Variant(rec.ExtID)};
            for (size_t k = 0; k < std::size(values); ++k)
                if (places[k] >= 0) line->SetValue(places[k], values[k]);
        }
    }
    RefreshBill();
}

// The screen works on a local record reached through pendingInit_, so that pointer is valid only
// while the screen is open.
void TK8JXCPDDBillHelper::PDInit() {
    const int32_t store = KCHeadInt(*this, StoreInfos[0].HeadStoreColumnID);
    if (store == 0) return;
    TK8JXCPDInitRec rec;
    rec.Init.StoreID = store;
    pendingInit_ = &rec;
    int result = 0;
    // The pointer is cleared on both the normal and the failing path, since rec ends with this
    // function and a later PendingInit() would otherwise point to a dead record.
    try {
        result = platform::GetFrameMgr().ShowModalFrame(&BillModel(), cls_PDInitCondiFrame, this);
    } catch (...) {
        pendingInit_ = nullptr;
        throw;
    }
    pendingInit_ = nullptr;
    // Only the answer 1 takes over the goods. Append 0 replaces the list, another value adds to
    // it.
    if (result == 1) DoMultiAddWP2(rec.WPs, rec.Init.Append == 0);
}

// ---- the model -------------------------------------------------------------------------------

bool TK8JXCPDDModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_PDDH;
    detail = tbl_JXC_PDDB;
    assist = 0;
    return true;
}

std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> TK8JXCPDDModel::CreateBillHelper() {
    // PDDHelper() casts to this type without a check, so a replacement has to derive from it.
    return std::make_unique<TK8JXCPDDBillHelper>(this);
}

void TK8JXCPDDModel::CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) {
    processor = std::make_unique<TK8JXCPDDBillProcessor>();
}

void TK8JXCPDDModel::InitBillHelper(trade_common_client::TK8JXCWPBillHelper& h) {
    // The base settings come first so that the stocktaking's own columns below have the last word.
    TK8JXCKCBillModel::InitBillHelper(h);
    auto& kc = static_cast<TK8JXCKCBillHelper&>(h);
    kc.WPColumnID = pddbWP;
    kc.BZLColumnID = pddbBZL;
    kc.DWColumnID = pddbUnit;
    kc.QtyColumnID = pddbQty;
    kc.BZQtyColumnID = pddbBZQty;
    kc.LSQtyColumnID = pddbLSQty;
    kc.MoneyColumnID = pddbMoney;
    kc.SCRQColumnID = pddbSCRQ;
    kc.SXRQColumnID = pddbSXRQ;
    kc.PHColumnID = pddbPH;
    kc.PCIDColumnID = pddbPCID;
    // Ties the head store and its keeper to the lines' storage location. PDInit reads the store's
    // column from this slot, and DoHandlePDInitAction stays disabled while the column is 0.
    auto& slot = kc.StoreInfos[0];
    slot.HeadStoreColumnID = pddhStore;
    slot.HeadKeeperColumnID = pddhFZR;
    slot.WPLineColumnID = int16_t(pddbStore + 1);
    slot.LineStoreColumnID = pddbStore;
    kc.BillStatusColumnID = pddhStatus;
    kc.AllowedStoreKinds = skKind0 | skKind1 | skKind2;
}

// The last argument tells whether the user may pass over the message: a missing store stops the
// bill, a missing person in charge only asks.
void TK8JXCPDDModel::InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) {
    TK8JXCKCBillModel::InitRqrdFields(head, body);
    head.Add(pddhStore, "仓库字段不可为空！", false);
    head.Add(pddhFZR, "盘点负责人字段为空\r\n忽略此警告？", true);
}

// The caption is only a start value; DoHandlePDAction replaces it according to the status at each
// state query.
void TK8JXCPDDModel::DefinePostActnData(platform::TActionItemDefiner& d) { d.AddItem(pddaPost, "开始盘点", 35); }

void TK8JXCPDDModel::DefineBfrExtActnData(platform::TActionItemDefiner& d) {
    TK8JXCKCBillModel::DefineBfrExtActnData(d);
    d.AddItem(pddaInitWPs, "初始盘点物品项", 26);
    d.AddItem(pddaPYPrice, "盘盈单价", 44);
    d.AddSeparator();
}

// The handlers share one protocol: mode 1 asks for the action's state, mode 2 carries it out, and
// other modes do nothing.
void TK8JXCPDDModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCKCBillModel::DefineObjFilter(definer);
    BindAction(pddaPost, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        DoHandlePDAction(info, mode);
    });
    BindAction(pddaPYPrice, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        DoHandlePYPriceAction(info, mode);
    });
    // Captured by value, as each handler runs long after the loop and needs its own action number.
    for (int action : {int(pddaCopyWPs), int(pddaPasteWPs)})
        BindAction(action, [this, action](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
            DoHandleCopyPastAction(action, info, mode);
        });
    BindAction(pddaInitWPs, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        DoHandlePDInitAction(info, mode);
    });
}

// The three columns are hidden unless the bill is a report, so they do not show while counting is
// under way. A column the layout lacks is passed over.
void TK8JXCPDDModel::SetPDDIsReport(bool report) {
    report_ = report;
    auto& lines = GetDetailCtrlColumnSets();
    for (int16_t column : {pddbZMQty, pddbMoney, pddbYKQty})
        if (auto* set = lines.FindColumnSet(column)) set->SetVisible(report);
}

void TK8JXCPDDModel::DoHandlePDAction(platform::TQELUIActionInfo& info, int mode) {
    int32_t status = 0;
    const bool known = GetShownBillStatus(status);
    if (mode == 1) {
        info.Caption = PDDActionCaption(known ? status : -1);
        info.Enabled = known && GetBillState() == platform::bsBrowsing &&
                       (status == pddsNew || status == pddsCounting || status == pddsEnded);
        // An unreadable status counts as 0 and gives the plain look. lastStatus_ starts at -1, so
        // the first query sets the look; later ones touch the columns only when the status has
        // changed, for example from counting to ended.
        const int32_t seen = known ? status : 0;
        if (seen != lastStatus_) {
            SetPDDIsReport(seen == pddsEnded || seen == pddsDone);
            lastStatus_ = seen;
        }
        return;
    }
    if (mode != 2 || !known) return;
    int32_t index = 0;
    // Each step is confirmed first, and refusing leaves the bill as it is. The index chosen must
    // agree with StatusOf: a counting bill gives piApprove, for which StatusOf answers
    // pddsCounting. The combined piEndPD is not offered here.
    switch (status) {
        case pddsNew:
            if (!K8KCPostAsk("您确定要启动盘点吗?")) return;
            index = piAudit;
            break;
        case pddsCounting:
            if (!K8KCPostAsk("您确定要结束盘点吗?")) return;
            index = piApprove;
            break;
        case pddsEnded:
            if (!K8KCPostAsk("您确定要生成盘盈盘亏单吗?")) return;
            index = piGenerate;
            break;
        default: return;
    }
    RunStateProcess(index);
}

// Prices can be set only between the end of counting and the generation of the bills. The status
// is tested again on execution, and the data is refreshed only if the screen answers 1.
void TK8JXCPDDModel::DoHandlePYPriceAction(platform::TQELUIActionInfo& info, int mode) {
    int32_t status = 0;
    const bool ended = GetShownBillStatus(status) && status == pddsEnded;
    if (mode == 1) {
        info.Enabled = ended && GetBillState() == platform::bsBrowsing;
        return;
    }
    if (mode != 2 || !ended) return;
    auto* head = GetMasterCacheItem();
    if (!head) return;
    if (platform::GetFrameMgr().ShowModalFrame(this, cls_PYPriceFrame, head) == 1) RefreshDataObj(0);
}

void TK8JXCPDDModel::DoHandleCopyPastAction(int action, platform::TQELUIActionInfo& info, int mode) {
    // Copying only reads the lines, so it is not tied to editing and its enabled state is left
    // alone. The message appears only if at least one goods was copied.
    if (action == pddaCopyWPs) {
        if (mode == 2 && PDDHelper().CopyWpIDs() > 0) platform::K8MsgHint("物品列表拷贝完成。");
        return;
    }
    if (mode == 1) {
        info.Enabled = GetBillState() != platform::bsBrowsing;
        return;
    }
    // The order matters: HintFirstSelectValue shows a message, so it is reached only when a paste
    // is really asked for on a bill in editing.
    if (mode != 2 || GetBillState() == platform::bsBrowsing || PDDHelper().HintFirstSelectValue()) return;
    // Keeps the helper suspended until the lines are written and redrawn. The paste adds to the
    // existing goods and does not reset them.
    TKCHelperSuspension suspension(*this);
    PDDHelper().PastWPs(false);
}

void TK8JXCPDDModel::DoHandlePDInitAction(platform::TQELUIActionInfo& info, int mode) {
    int32_t status = 0;
    // One condition serves both the enabling and the execution: the bill is being edited, has a
    // store and is still new. Once counting has started the goods list can no longer be
    // initialised.
    const bool may = GetBillState() != platform::bsBrowsing && PDDHelper().StoreInfos[0].HeadStoreColumnID &&
                     KCHeadInt(PDDHelper(), pddhStore) != 0 && GetShownBillStatus(status) && status == pddsNew;
    if (mode == 1) {
        info.Enabled = may;
        return;
    }
    if (mode != 2 || !may) return;
    TKCHelperSuspension suspension(*this);
    PDDHelper().PDInit();
}

void TK8JXCPDDModel::AfterPaste() {
    TK8JXCKCBillModel::AfterPaste();
    // What processing wrote belongs to the original bill; goods and counted
    // quantities stay.
    if (auto* head = GetMasterCacheItem()) KCSetField(*head, pddhAuditorName, Variant(std::string()));
    // The status is among the cleared fields because the start action accepts only new bills; a
    // copy of a finished one would otherwise have no step left.
    KCClearPasted(*this, {pddhAuditDate, pddhStatus, pddhAuditor, pddhPYRKD, pddhPKCKD},
                  {pddbRKDB, pddbCKDB, pddbYKPCID}, {pddbZMQty, pddbPYPrice, pddbYKQty});
}

// ---- the processor ---------------------------------------------------------------------------

TK8JXCPDDBillProcessor::TK8JXCPDDBillProcessor()
    : buffer_(platform::TableLabelByID(tbl_JXC_PDDH).CreateEmptyCacheItem()) {
    // The buffer row already exists at this point, so SelectBills can read it even if no filter
    // was entered.
    SetSupportedProcessIndex(piAudit);
    KCInitCondiDates(Condi);
}

// Other indexes are left to the base class in SelectBills and DoProcess.
bool TK8JXCPDDBillProcessor::SupportsProcess(int32_t index) {
    return index == piAudit || index == piApprove || index == piGenerate || index == piEndPD;
}

void TK8JXCPDDBillProcessor::GetTitles(std::string& title, std::string& actionCaption, int& imageIndex) {
    // The base fills the values first; the title and image are then replaced for each index, the
    // caption only for the four known ones.
    TK8JXCKCBillProcessor::GetTitles(title, actionCaption, imageIndex);
    title = "盘点处理";
    switch (ProcessIndex()) {
        case piAudit: actionCaption = "启动盘点"; break;
        case piApprove: actionCaption = "结束盘点"; break;
        case piGenerate: actionCaption = "生成盈亏单"; break;
        case piEndPD: actionCaption = "结束盘点＋生成盈亏单"; break;
        default: break;
    }
    imageIndex = -1;
}

// Generating alone and ending with generation share one resource, so a right to either covers
// both. An unsupported index gives 0.
int64_t TK8JXCPDDBillProcessor::GetResourceID() {
    switch (ProcessIndex()) {
        case piAudit: return 0x6324;
        case piApprove: return 0x6325;
        case piGenerate:
        case piEndPD: return 0x6326;
        default: return 0;
    }
}

// The status a bill must have before the step, not the one it gets. piEndPD begins at counting
// just as piApprove does. Unsupported indexes also get pddsNew, so callers test SupportsProcess
// first.
int32_t TK8JXCPDDBillProcessor::StatusOf(int32_t index) {
    switch (index) {
        case piApprove:
        case piEndPD: return pddsCounting;
        case piGenerate: return pddsEnded;
        default: return pddsNew;
    }
}

// The numbers do not follow the process indexes: piEndPD is 19 and sends 2, piGenerate is 16 and
// sends 3. The default 0 is the start operation, which is why DoProcess tests the index before
// calling.
uint8_t TK8JXCPDDBillProcessor::OperationOf(int32_t index) {
    switch (index) {
        case piApprove: return 1;
        case piEndPD: return 2;
        case piGenerate: return 3;
        default: return 0;
    }
}

int TK8JXCPDDBillProcessor::DoFillBillModelDescs(std::vector<platform::TListItemData>& list,
                                                 int32_t selectedModelID) {
    return AddModelDescs(list, 0x1120, true, selectedModelID);
}

bool TK8JXCPDDBillProcessor::BillCanProcess(int32_t index, platform::TAbstractBillBusinessModel& model) {
    int32_t status = 0;
    // An ended bill can be generated but not ended again: StatusOf(piGenerate) matches its status,
    // StatusOf(piApprove) does not.
    return SupportsProcess(index) && KCProcessableStatus(model, pddhStatus, status) && status == StatusOf(index);
}

// Copies only the store and the person in charge; the other conditions, such as the dates set at
// construction, stay as they are.
void TK8JXCPDDBillProcessor::CondiFromCacheItem() {
    Condi.StoreID = KCIntOf(*buffer_, pddhStore);
    Condi.FZRID = KCIntOf(*buffer_, pddhFZR);
}

trade_common_client::IK8JXCProcessBillsRef TK8JXCPDDBillProcessor::SelectBills() {
    if (!SupportsProcess(ProcessIndex())) return TK8JXCKCBillProcessor::SelectBills();
    // Runs before each query, so a store set directly in Condi is overwritten by the one in the
    // buffer.
    CondiFromCacheItem();
    return KCSelectProcessBills<TK8JXCPDDBillProcessInfo>(*this, Condi, StatusOf(ProcessIndex()));
}

void TK8JXCPDDBillProcessor::DoProcess(trade_common_client::TBillIDPairDArray& bills, std::string& msg,
                                       const std::string& user) {
    if (!SupportsProcess(ProcessIndex())) {
        TK8JXCKCBillProcessor::DoProcess(bills, msg, user);
        return;
    }
    // The bills come from the caller and are not checked against StatusOf here.
    KCPostProcessBills<TK8JXCPDDPostInfo>(OperationOf(ProcessIndex()), bills, msg, user);
}

}  // namespace stock_client
