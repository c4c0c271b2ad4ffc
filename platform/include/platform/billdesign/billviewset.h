// Bill view sets: the browse columns of a bill (by bill number = format ID),
// the bill-view job of the bill service that loads, saves and resets them
// and answers the record set of a browse statement, the bill-view atoms a
// model and its browse frame exchange, and the bill requests the designer
// answers (TAcquireDefaultBillFilterAtom, TAcquireDefineBillFilterAtom).
//
// A browse statement names its table by the liquidation prefix, the table
// ID in decimal and the postfix ("{@516096}"); the bill service puts the
// table's name in its place before running it:
//
//     TBillViewFilterAtom atom;                          // the model's
//     IQELRequest request(BillStoreServiceID);
//     auto& job = request.Add<TBillViewSetJob>(bvmLoadViewSet);
//     job.Data.BillID = model.GetFormatID();
//     job.SetViewSet(&atom.ViewSet);                     // the answer goes there
//     request.Execute();
//     job.SetViewSet(nullptr);
//
// Exchanged around a browse frame (all posted with DoFilterObject):
//   TBillViewRecallFrameFilterAtom (mode 1): a model asks for the place
//     where its browse frame goes; the bill view of the model answers with
//     its browse place (Container).
//   TBillViewDataChangeFilterAtom (mode 5): the model's bills changed; the
//     browse frame of that model class reloads its rows with the filter
//     text, then posts TBillViewSyncDataChangeFilterAtom (mode 5) with the
//     change kind as its code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/filter.h"
#include "platform/core/record.h"
#include "platform/remote/job.h"

namespace platform {

class TBizModel;
class TControl;
class TQELDBTableLabel;
class TSqlDatabase;

// ---- liquidation settings -----------------------------------------------------------------

// How statements of the bill designer name a table by its ID: prefix + ID
// in decimal + postfix.
class TBillDsgnLiquidateSetting {
public:
    static std::string GetLiquidateFormularPrefix() { return "{@"; }
    static std::string GetLiquidateFormularPostfix() { return "}"; }
    // prefix + tableID + postfix.
    static std::string TableReference(uint32_t tableID);
    // The statement with every table reference replaced by the table's name
    // (raises EQELException for a table ID no label has).
    static std::string ResolveTables(const std::string& statement);
};

// ---- view sets ----------------------------------------------------------------------------

struct TBillViewItemData {
    std::string FieldName;  // column of the bill's head table
    std::string Caption;
    int32_t Width = 0;
    bool Visible = true;
};
K8_RECORD(TBillViewItemData, FieldName, Caption, Width, Visible);

// One browse column.
class TBillViewItem : public TQELRecordObj<TQELCollectionItem, TBillViewItemData> {
public:
    K8_CLASS(TBillViewItem, 0x11510105);
};

class TBillViewItems : public TQELCollectionOf<TBillViewItem> {
public:
    K8_CLASS(TBillViewItems, 0x11510109);
};

struct TBillViewSetData {
    int32_t BillID = 0;        // bill number (format ID)
    uint32_t TableID = 0;      // the bill's head table
    bool Flag = true;          // the browse frame goes to a host place (recall-frame atom): the bill view's
    int32_t Number = 0;        // which host place
    std::string Statement;     // stored browse statement (ends in its condition; " and ..." may follow)
};
K8_RECORD(TBillViewSetData, BillID, TableID, Flag, Number, Statement);

// The browse columns of a bill and their stored statement.
class TBillViewSet : public TQELRecordObj<TQELParameterObj, TBillViewSetData> {
public:
    K8_CLASS(TBillViewSet, 0x11510106);
    TBillViewItems Items;
    bool Modified = false;  // set by whoever changed the columns; not stored
    void DefineRecord(IQELFilter& filter) override;

    // The statement of the columns over the head table: the row ID as
    // "InnerSightlessRowID" first, then each column, from the table by its
    // liquidation reference as t_r0, where the bill tag is BillID.
    std::string BuildStatement(const TQELDBTableLabel& head) const;
    // The statement without columns: row ID, code (6) and date (15) where
    // the table has them.
    static std::string DefaultStatement(const TQELDBTableLabel& head, int32_t billID);
};

enum TBillViewSetMethod : int32_t {
    bvmLoadViewSet = 0,   // the stored view set of Data.BillID (an empty one when none)
    bvmOpenStatement = 1, // the record set of Data.Statement (a single select)
    bvmSaveViewSet = 2,   // stores the view set (statement built from its columns when empty)
    bvmResetViewSet = 3,  // removes the stored view set of Data.BillID; answers an empty one
};

struct TBillViewSetJobData {
    int32_t BillID = 0;
    std::string Statement;
    bool Success = false;
};
K8_RECORD(TBillViewSetJobData, BillID, Statement, Success);

// The bill-view job of the bill service (0x11510016). Its view set is the
// one linked with SetViewSet (the caller's; not owned), else its own.
class TBillViewSetJob : public TQELRecordObj<TQELRecordSetJob, TBillViewSetJobData> {
public:
    K8_JOB(TBillViewSetJob, 0x11510104, TBillViewSetMethod);
    void SetViewSet(TBillViewSet* viewSet) { linked_ = viewSet; }
    TBillViewSet& ViewSet();
    void DefineRecord(IQELFilter& filter) override;

private:
    TBillViewSet* linked_ = nullptr;
    std::unique_ptr<TBillViewSet> own_;
};

// The service side of the job, on a database.
void AnswerBillViewSetJob(TSqlDatabase& db, TBillViewSetJob& job);

// ---- the atoms around a browse frame --------------------------------------------------------

struct TBillViewFilterData {
    int32_t BillStyle = 0;   // format ID of the bill shown
    std::string BillTypes;   // code of the model's bill types
    uint32_t TableID = 0;
    int32_t BillID = 0;      // bill number of the view set
    std::string KeyText;     // key of the browse grid's stored layout
};
K8_RECORD(TBillViewFilterData, BillStyle, BillTypes, TableID, BillID, KeyText);

// What a browse frame shows: the bill style and types and the view set;
// linked to its model (not owned, not copied).
class TBillViewFilterAtom : public TQELRecordObj<TQELFilterAtom, TBillViewFilterData> {
public:
    K8_CLASS(TBillViewFilterAtom, 0x11510202);
    TBillViewSet ViewSet;
    TBizModel* Model = nullptr;
    void DefineRecord(IQELFilter& filter) override;
};

struct TBillViewRecallFrameData {
    uint32_t ModelClassID = 0;
    bool Flag = false;
    int32_t Number = 0;
};
K8_RECORD(TBillViewRecallFrameData, ModelClassID, Flag, Number);

// Mode 1: where does the browse frame of this model go? Answered with a
// container (Handled set).
class TBillViewRecallFrameFilterAtom : public TQELRecordObj<TQELFilterAtom, TBillViewRecallFrameData> {
public:
    K8_CLASS(TBillViewRecallFrameFilterAtom, 0x11510203);
    TBizModel* Model = nullptr;      // who asks (not owned)
    TControl* Container = nullptr;   // the answer (not owned)
};

struct TBillViewDataChangeData {
    uint32_t ModelClassID = 0;
    int32_t ChangeKind = 0;   // 3: reload with Filter and show the last row
    std::string Filter;       // condition on alias t_r0
};
K8_RECORD(TBillViewDataChangeData, ModelClassID, ChangeKind, Filter);

// Mode 5: the bills of a model class changed.
class TBillViewDataChangeFilterAtom : public TQELRecordObj<TQELFilterAtom, TBillViewDataChangeData> {
public:
    K8_CLASS(TBillViewDataChangeFilterAtom, 0x11510204);
};

struct TBillViewSyncDataChangeData {
    uint32_t ModelClassID = 0;
    int32_t Code = 0;   // the change kind the browse frame reloaded for
};
K8_RECORD(TBillViewSyncDataChangeData, ModelClassID, Code);

// Mode 5: a browse frame reloaded its rows.
class TBillViewSyncDataChangeFilterAtom : public TQELRecordObj<TQELFilterAtom, TBillViewSyncDataChangeData> {
public:
    K8_CLASS(TBillViewSyncDataChangeFilterAtom, 0x11510205);
};

// ---- bill requests ------------------------------------------------------------------------

struct TBillPropData {
    int32_t BillType = 0;        // bill type identifier: the bill number (format ID) of a defined bill
    std::string BillName;
    int32_t BillStructure = 0;   // 0 head, 1 head + detail, 2 head + two details
    uint32_t MasterTableID = 0;
    uint32_t DetailTableID = 0;
    uint32_t AssistTableID = 0;
    uint32_t ModelClassID = 0;
    int32_t ModelID = 0;
};
K8_RECORD(TBillPropData, BillType, BillName, BillStructure, MasterTableID, DetailTableID, AssistTableID,
          ModelClassID, ModelID);

// Properties of one bill.
class TBillPropItem : public TQELRecordObj<TQELCollectionItem, TBillPropData> {
public:
    K8_CLASS(TBillPropItem, 0x11510107);
};

class TBillPropItems : public TQELCollectionOf<TBillPropItem> {
public:
    K8_CLASS(TBillPropItems, 0x11510108);
};

struct TAcquireBillData {
    uint32_t SvcID = 0;
};
K8_RECORD(TAcquireBillData, SvcID);

// Mode 0: the bills of the service's own bill models (one per registered
// model class whose default service is SvcID), answered into Items.
class TAcquireDefaultBillFilterAtom : public TQELRecordObj<TQELFilterAtom, TAcquireBillData> {
public:
    K8_CLASS(TAcquireDefaultBillFilterAtom, 0x11510206);
    TBillPropItems Items;
    void DefineRecord(IQELFilter& filter) override;
};

// Mode 0: the bills defined for the service (input formats of jc_billformat
// whose SvcID is the service), answered into Items.
class TAcquireDefineBillFilterAtom : public TQELRecordObj<TQELFilterAtom, TAcquireBillData> {
public:
    K8_CLASS(TAcquireDefineBillFilterAtom, 0x11510207);
    TBillPropItems Items;
    void DefineRecord(IQELFilter& filter) override;
};

// The answers (the designer's reference handler calls them).
void AnswerAcquireDefaultBill(TAcquireDefaultBillFilterAtom& atom);
void AnswerAcquireDefineBill(TAcquireDefineBillFilterAtom& atom);

}  // namespace platform
