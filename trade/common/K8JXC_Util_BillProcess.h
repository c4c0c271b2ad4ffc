// Batch processors: non-visual models that list the bills they can work on
// now and process an array of bill pairs under a process index, after
// checking the user's right; and the read-only view of the processable
// bills that a processor hands to the batch frame.
//
//     auto processor = ModelRegistry().TryCreateAs<TK8JXCBillProcessor>(0x1212001a);
//     processor->SetProcessIndex(piAudit);
//     TBillIDPairDArray bills{{1201, 7}};
//     std::string msg;
//     processor->Process(bills, msg, context.GetCurrUser());   // bills: the ones left unprocessed
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/billdesign/bizmodel.h"
#include "platform/jobs/trade_common_jobs.h"
#include "platform/sql/recordset.h"

namespace trade_common_client {

using platform::trade_common_jobs::TBillIDPair;
using platform::trade_common_jobs::TBillIDPairDArray;

// Process indexes, shared by processors, the batch frame and bill models.
enum TK8JXCProcessIndex : int32_t {
    piAudit = 1,            // audit (stocktaking: start stocktaking)
    piApprove = 3,          // end stocktaking; requisition approval at the current level
    piGenerateCKD = 4,      // stock-out bills from requisitions
    piGenerate = 16,        // the downstream bills
    piAuditGenerate = 17,   // audit and the downstream bills
    piEndPD = 19,           // end stocktaking with profit and loss bills
    piCreatePZ = 256,       // vouchers
    piUnCreatePZ = 260,     // cancel created vouchers
    piExecute = 512,
    piClose = 513,
    piOpen = 514,
};

// The processable bills as columns and rows.
class IK8JXCProcessBills {
public:
    virtual ~IK8JXCProcessBills() = default;
    virtual int GetColumnCount() const = 0;
    virtual int GetRowCount() const = 0;
    virtual std::string GetColumnText(int i) const = 0;
    virtual std::string GetColumnCaption(int i) const = 0;
    virtual platform::TQELRecordSetField GetColumn(int i) const = 0;
    virtual int32_t GetBillID() const = 0;
    virtual int32_t GetBillTag() const = 0;
    virtual bool GetIsEOF() const = 0;
    virtual void MoveNext() = 0;
};
using IK8JXCProcessBillsRef = std::shared_ptr<IK8JXCProcessBills>;

// The view over a record set: field i is display column captioned caption
// i for i up to the smaller of the last field and the last caption, except
// the bill-ID and bill-tag fields and empty captions.
class TK8JXCProcessBills : public IK8JXCProcessBills {
public:
    // idIndex, tagIndex: the fields of bill ID and bill tag (negative: none).
    TK8JXCProcessBills(platform::IQELRecordSet records, int idIndex, int tagIndex, std::vector<std::string> captions);
    int GetColumnCount() const override { return int(columns_.size()); }
    int GetRowCount() const override { return records_ ? records_->RecordCount() : 0; }
    std::string GetColumnText(int i) const override;
    // Raise "GetColumn(Index out of bound)" for an index outside the columns.
    std::string GetColumnCaption(int i) const override;
    platform::TQELRecordSetField GetColumn(int i) const override;
    int32_t GetBillID() const override;
    int32_t GetBillTag() const override;
    bool GetIsEOF() const override { return !records_ || records_->Eof(); }
    void MoveNext() override {
        if (records_) records_->MoveNext();
    }

private:
    void CheckIndex(int i) const;
    platform::IQELRecordSet records_;
    std::vector<int> columns_;
    std::vector<std::string> captions_;
    int idField_ = -1;
    int tagField_ = -1;
};

// The text a list shows for a value: a date at midnight as its day alone.
std::string JXCListCellText(std::string text);

// The base of every batch processor.
class TK8JXCBillProcessor : public platform::TK8BusinessModel {
public:
    TK8JXCBillProcessor() = default;
    // Created by class identifier, then given its owner: a bill model that
    // audits its own bill (the processor takes its model number,
    // DoSetModelID) or the batch frame.
    void SetOwner(platform::TComponent* owner);

    int32_t ProcessIndex() const { return processIndex_; }
    // All ticked bills in one call (the merged-voucher processors).
    bool OneCall() const { return oneCall_; }
    void SetOneCall(bool oneCall) { oneCall_ = oneCall; }

    virtual int64_t GetResourceID() { return 0; }
    // Concrete processors refuse an index they do not support with
    // "SetProcessIndex(Invalid ProcessIndex)".
    virtual void SetProcessIndex(int32_t index);
    virtual int GetHelpContext() { return 0; }
    virtual bool SupportsProcess(int32_t index) { (void)index; return false; }
    virtual void DoSetModelID(int32_t modelID) { (void)modelID; }
    // Frame title, the process action's caption and its image index (-1: none).
    virtual void GetTitles(std::string& title, std::string& actionCaption, int& imageIndex);
    virtual IK8JXCProcessBillsRef SelectBills();
    virtual platform::ClassID GetCondiFrameClassID() { return 0; }

    // Checks the right, then DoProcess; without it "没有相关的权限！" and the
    // bills stay unprocessed.
    void Process(TBillIDPairDArray& bills, std::string& msg, const std::string& user);

protected:
    // The work: bills comes back holding the bills not processed, msg says why.
    virtual void DoProcess(TBillIDPairDArray& bills, std::string& msg, const std::string& user);
    // SetProcessIndex of the concrete processors: stores a supported index.
    void SetSupportedProcessIndex(int32_t index);

private:
    int32_t processIndex_ = 0;
    bool oneCall_ = false;
};

// How a condition dialog ended (declared for the dialogs; nothing sends it).
enum TK8JXCACBackNofiyType : uint8_t { acbntCancel, acbntOK };
class TK8JXCAuditCondiBackNofiyFA : public platform::TQELFilterAtom {
public:
    K8_CLASS(TK8JXCAuditCondiBackNofiyFA, 0x11f20041);
    explicit TK8JXCAuditCondiBackNofiyFA(TK8JXCACBackNofiyType type = acbntCancel) : Type(type) {}
    TK8JXCACBackNofiyType Type;
};

}  // namespace trade_common_client
