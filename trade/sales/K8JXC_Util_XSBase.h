// What the sales bill models share: the sales service, the action list and
// its departures, the submit with its question and the bill taken back, the
// modify and delete lock of a submitted bill, the goods lookup that hides
// goods already in the bill, the unit of a picked goods, the "计算" of the
// rate, and the reference pick of lines from an upstream bill (condition
// frame, selection dialog, referenced quantities kept on load, save and
// delete).
//
//     // a model's submit: the question, then one request with its jobs
//     SubmitWith([&](platform::IQELRequest& r) {
//         AddBillTo(r.Add<Tk8JXC_XS_DDJob>(jm_DD_Submit));
//     });
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "K8JXC_Util_UIComm.h"
#include "K8JXC_Util_XSFilter.h"
#include "K8_BillModel_JXC.h"
#include "platform/billdesign/billactions.h"
#include "platform/core/collection.h"
#include "platform/jobs/sales_jobs.h"
#include "platform/remote/request.h"

namespace platform {
class TQELDBTableLabel;
}

namespace sales_client {

// Action IDs of the sales bills.
enum TXSActionID : int {
    xsaSubmit = 6145,
    xsaRef = 19472,       // "引用" (the consignment return: "选择"; the contract: the price pick)
    xsaCalc = 19473,      // "计算"
    xsaLoadGoods = 19474, // goods with quantities (no item)
    xsaSuspend = 19475,
    xsaResume = 19476,
    xsaHistory = 19477,   // "历史报价"
};

// The goods lookup column of every sales line table and the goods identifier.
inline constexpr int16_t kGoodsLookupColumn = platform::sales_jobs::lnWPCode;
inline constexpr int16_t kGoodsIDColumn = platform::sales_jobs::lnWP;

// The action list of a sales bill: the standard list with what the bill
// puts after "打印" and after "刷新", the return's line group of "删行"
// only, and the liquidate item of the internal models after "增加".
struct TXSActionLayout {
    std::function<void(platform::TActionItemDefiner&)> AfterPrint;
    std::function<void(platform::TActionItemDefiner&)> AfterRefresh;
    bool OnlyDeleteRow = false;
    bool Liquidate = false;
};
void DefineSalesActions(platform::TActionItemDefiner& definer, const TXSActionLayout& layout);

// Reads and writes of row values by column.
int32_t IntOf(const platform::TK8CacheItem& row, int16_t column);
double FloatOf(const platform::TK8CacheItem& row, int16_t column);
std::string TextOf(const platform::TK8CacheItem& row, int16_t column);
// Copies a reference (identifier, code, name: three columns from each start).
void CopyRef(const platform::TK8CacheItem& from, int16_t fromColumn, platform::TK8CacheItem& to, int16_t toColumn);
// Copies the value of a column.
void CopyValue(const platform::TK8CacheItem& from, int16_t fromColumn, platform::TK8CacheItem& to, int16_t toColumn);
// The first day of the login date's month in the year of the system clock.
platform::TDateTime FirstDayOfLoginMonth(platform::TDateTime loginDate);

class TK8JXCXSBillModel : public trade_common_client::TK8JXCBillModel {
public:
    uint32_t GetDefaultSvcID() const override { return platform::sales_jobs::SalesServiceID; }
    // 2 with a third table, else 1.
    bool DefDefTableRelation(int& relation) const override;
    // The edit right, then the lock of a submitted bill.
    bool BillCanModify() override;
    bool BillCanDelete() override;
    // Lookups of the goods in the lines offer no goods the bill holds already.
    void CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               bool& accept) override;

    // The head column whose 1 marks the bill submitted (0: the bill has no lock).
    virtual int16_t FlagColumn() const { return 0; }
    // Whether the goods lookup hides the goods of the bill (not the internal models).
    virtual bool FiltersGoods() const { return true; }
    bool IsSubmitted() const;
    platform::TK8CacheItem& Head() const { return *GetMasterCacheItem(); }
    // Orders and deliveries: a line's 金额 is its 数量 × 单价 and the head's
    // 金额 the sum of the lines', as they are typed, lines go and on save.
    void InitBillHelper(trade_common_client::TK8JXCWPBillHelper& helper) override;
    void FieldValueChangedEvent(platform::TK8CtrlColumnSets& sets, platform::TK8CtrlColumnSet& field) override;
    void DoItemsChanged() override;
    void ExtSavedRequest(platform::IQELRequest& request) override;
    // The head column holding the sum of the lines' amounts (0: none).
    int16_t HeadMoneyColumn() const;
    void SumLinesIntoHead();
    uint32_t DetailTableID() const;
    // The row filter the goods lookup gets: false for goods in a line.
    bool FilterWPIDEvent(platform::TK8CacheItem& goods);

protected:
    // Binds a member handler to an action.
    template <class M>
    void Bind(int actionID, void (M::*handler)(platform::TQELUIActionInfo&, int)) {
        BindAction(actionID, [this, handler](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
            (static_cast<M*>(this)->*handler)(info, mode);
        });
    }
    // Submit enabling: not submitted, not being added or edited.
    bool CanSubmit() const;
    // The question; on yes one request for the sales service with the jobs
    // fill adds, executed; the answered bill (the first head row among the
    // jobs' items) becomes the bill. false when declined.
    bool SubmitWith(const std::function<void(platform::IQELRequest&)>& fill);
    // A copy of the bill: head with its lines.
    std::unique_ptr<platform::TK8CacheItem> CloneBill() const;
    // A copy of the bill as the job item of job.
    platform::TK8CacheItem& AddBillTo(platform::TQELJob& job) const;
    // The answered bill of the request's jobs becomes the bill.
    void TakeAnsweredBill(platform::IQELRequest& request);
    // Removes every line.
    void ClearLines();
    // Asks before the lines are replaced when the first line holds a value;
    // false on no.
    bool ConfirmReplaceLines();
    // Inserts n lines at the current line (not below 0); answers the first index.
    int InsertLinesAtCurrent(int n);
    // After a goods pick in the lines: the goods' base unit into unitColumn
    // (identifier, code, name); the lines refreshed.
    void FillUnitOfPickedGoods(uint32_t table, platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                               int16_t unitColumn);
    // "计算": every line's calc = the rate text x base / 10. The rate text
    // not a number raises the conversion error before any line changes.
    void CalcByRate(int16_t rateColumn, int16_t baseColumn, int16_t calcColumn);
    void CalcUpdate(platform::TQELUIActionInfo& info) const { info.Enabled = !IsSubmitted(); }
    const char* modifyLocked_ = "单据提交后不能修改！";
    const char* deleteLocked_ = "单据提交后不能删除！";
};

// A sales model that picks lines from an upstream bill through the shared
// selection dialog.
class TK8JXCXSPickModel : public TK8JXCXSBillModel, public trade_common_client::IBillSelection {
public:
    uint32_t GetDataTableID() override { return SelectionTableID(); }
    std::string GetFormatedString(const std::string& text, int32_t columnID) override {
        (void)columnID;
        return text;
    }
    // Every offered row as a row of the selection table.
    void FetchDataCollection(platform::TQELCollection& collection) override;

    TJXCXSBillSelCondiAtom* Condi() const { return atom_.get(); }
    platform::TQELCollection& Offered() { return offered_; }
    platform::TQELCollection& FetchedLines() { return lines_; }

protected:
    void InitModel() override;
    void FinalModel() override;
    virtual uint32_t SelectionTableID() const = 0;
    // The condition atom with its reference-number kind (none: no atom).
    virtual bool UsesCondiAtom() const { return true; }
    virtual TBillFlag InitialBillFlag() const { return bfHT; }
    // The model's source query (method 0 of its job).
    virtual platform::sales_jobs::TXSBillJob& AddQueryJob(platform::IQELRequest& request) = 0;
    // The reference number goes with the condition.
    virtual bool SendsRefCode() const { return false; }
    // "引用": enabled while the bill is being added.
    void RefUpdate(platform::TQELUIActionInfo& info) const;
    // The pick: condition frame, query, selection dialog.
    void GetMainData();
    // The offered rows become copies of the job's items.
    void ReplaceOffered(const platform::TQELJob& job);
    int ShowSelection();
    // Sends a job of the model with the method for the upstream bill billID
    // and keeps copies of the answered lines; raises a clear message when
    // an answered line lacks a column the pick reads.
    template <class Job>
    void FetchLines(int32_t method, int32_t billID, std::initializer_list<int16_t> needed) {
        platform::IQELRequest request = NewRequest();
        auto& job = request.Add<Job>(method);
        job.Data.BillID = billID;
        request.Execute();
        KeepLines(job, needed);
    }
    void KeepLines(const platform::TQELJob& job, std::initializer_list<int16_t> needed);
    // Checks that every row has the columns; raises a message naming the first missing one.
    static void CheckColumns(const std::vector<platform::TK8CacheItem*>& rows, std::initializer_list<int16_t> needed);
    static std::vector<platform::TK8CacheItem*> Rows(const trade_common_client::TQELList& list);

private:
    std::unique_ptr<TJXCXSBillSelCondiAtom> atom_;
    platform::TQELCollection offered_;
    platform::TQELCollection lines_;
};

// A picking model that books the picked quantities against the upstream
// lines: loaded after a bill is found, sent with every save, released
// on delete.
class TK8JXCXSRefModel : public TK8JXCXSPickModel {
public:
    void AfterFind(int32_t rowID) override;
    void ExtSavedRequest(platform::IQELRequest& request) override;
    bool BeforeDelete() override;

protected:
    enum TRefKind { rkLoad, rkSave, rkDelete };
    // The model's job with the method of the kind, for the sales service.
    virtual platform::sales_jobs::TXSBillJob& AddRefJob(platform::IQELRequest& request, TRefKind kind) = 0;
    void LoadRefQuantities();
};

}  // namespace sales_client
