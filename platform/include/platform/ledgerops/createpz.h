// Voucher creation: the providers modules register, the voucher controls
// that send bill symbols to the voucher service (0x12510001), and middle
// vouchers.
//
// A module registers its provider class once (DoRegister); the engine finds
// a provider by the class named in the register a thing carries, creates
// it with the context and asks it for bill metadata, voucher objects and
// the tables of an object:
//
//     auto provider = CreatePzProviderOf(thing.Register, &ctx);
//     for (auto& object : provider->CreatePzObjectList()) ...
//     auto& meta = provider->GetCreatePzMetadata(object.Data.ObjectID);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/condition.h"
#include "platform/ledgerops/views.h"
#include "platform/remote/job.h"

namespace platform {

class TQELDBTableLabel;

struct TCreatePzObjectData {
    int32_t ObjectID = 0;
    std::string Name;
    int32_t Value3 = 0;
    uint32_t ModelClassID = 0;
};
K8_RECORD(TCreatePzObjectData, ObjectID, Name, Value3, ModelClassID);

class TCreatePzObject : public TQELRecordObj<TQELCollectionItem, TCreatePzObjectData> {
public:
    K8_CLASS(TCreatePzObject, 0x12500401);
};
using TCreatePzObjectList = TQELCollectionOf<TCreatePzObject>;

// One table of a voucher object: role 0 head, 1 detail.
struct TTableLabelPackForCP {
    int32_t Role = 0;
    const TQELDBTableLabel* Label = nullptr;
};

struct TCreatePzMetaData {
    std::vector<TTableLabelPackForCP> Packs;
};

// The base of the modules' voucher providers.
class TCreatePzObjectProvider : public TQELBase {
public:
    K8_CLASS(TCreatePzObjectProvider, 0x12500402);
    TCreatePzObjectProvider() = default;
    ~TCreatePzObjectProvider() override;

    TK8UIContext* Context = nullptr;

    virtual TCreatePzRegister DefineRegister() const { return {}; }
    // The module's bill metadata (owned by the provider).
    virtual TBillMetadataList& GetBillMetadata() { return metadata_; }
    // The voucher objects, built once per provider (GetCreatePzObjectList
    // is asked at most once).
    const TCreatePzObjectList& CreatePzObjectList();
    // The tables of an object by its bill structure: the head (role 0),
    // then the detail tables (role 1). Owned by the provider; raises
    // EQELException when the object has no metadata or a table is unknown.
    virtual TCreatePzMetaData& GetCreatePzMetadata(int32_t objectID);
    // The head table of the object; 0 when unknown.
    virtual uint32_t GetTableLabelIDByObjectID(int32_t objectID);

protected:
    virtual void GetCreatePzObjectList(TCreatePzObjectList& list) { (void)list; }

    TBillMetadataList metadata_;
    TCreatePzMetaData createPzMeta_;

private:
    std::unique_ptr<TCreatePzObjectList> objects_;
};

// The providers' registry (by class identifier).
ClassRegistry<TCreatePzObjectProvider>& CreatePzProviderRegistry();

// Registers a provider class (the module's initialization).
#define K8_REGISTER_CREATEPZ_PROVIDERS(...) \
    K8_REGISTER_CLASSES_IN(::platform::CreatePzProviderRegistry(), ::platform::TCreatePzObjectProvider, __VA_ARGS__)

// The provider named by the register, created with the context; raises
// EQELException when the register names none or an unregistered class.
std::unique_ptr<TCreatePzObjectProvider> CreatePzProviderOf(const TCreatePzRegister& reg, TK8UIContext* context);

// ---- the voucher service's job

enum TCreatePzMethod : int32_t {
    cpmCreate = 0,        // one voucher per bill
    cpmUnCreate = 1,      // remove the vouchers of the bills
    cpmCreateMerged = 2,  // create and merge
    cpmCancelDelete = 3,  // cancel and delete
};

struct TCreatePzJobData {
    TThingRecord Thing;
    int32_t GroupValue = 0;
    bool Flag1 = false, Flag2 = false, Flag3 = false, Flag4 = false;
    bool Done = true;   // the service's answer: false when it declined
};
K8_RECORD(TCreatePzJobData, Thing, GroupValue, Flag1, Flag2, Flag3, Flag4, Done);

class TCreatePzJob : public TQELJob {
public:
    K8_JOB(TCreatePzJob, 0x12500403, TCreatePzMethod, TBillSymbol);
    TCreatePzJobData Data;
    void DefineRecord(IQELFilter& f) override {
        TQELJob::DefineRecord(f);
        f.DefineRecordData(Data);
    }
};

// The reference answer of the voucher service (the shell's and tests'):
// every bill of a creating method (0, 2) gets its voucher flag set and,
// when it has none, the voucher ID from nextPzID (counted up; one ID for
// all bills of a merged creation); every bill of a removing method (1, 3)
// gets the flag cleared and voucher ID 0. The job answers done.
void AnswerCreatePzJob(TCreatePzJob& job, int32_t& nextPzID);

// Voucher per bill, and removal.
class TCreatePzCtrl : public TLogic {
public:
    // Creates the vouchers of the bills; raises EQELException on failure.
    // Answers false when the service declined.
    bool CreatePz(const TBillSymbolList& symbols, bool f1, bool f2, bool f3, bool f4);
    bool UnCreatePz(const TBillSymbolList& symbols);
    // The bills as the service answered the last request (voucher flag and
    // voucher ID set or cleared).
    const TBillSymbolList& AnsweredSymbols() const { return answered_; }

protected:
    bool Send(TCreatePzMethod method, const TBillSymbolList& symbols, int32_t group, bool f1, bool f2, bool f3, bool f4);

private:
    TBillSymbolList answered_;
};

// Merged vouchers.
class TCreatePzCtrl2 : public TCreatePzCtrl {
public:
    void SetRequest(void* request) { (void)request; }
    void SetGroupValue(int32_t value) { group_ = value; }
    void SetOptions(bool a, bool b) { optA_ = a; optB_ = b; }
    // Creates and merges the vouchers; raises EQELException on failure or
    // when the service declined.
    void SmplCrtandMreVchr(const TBillSymbolList& symbols, void* extra);
    // Cancels and deletes the vouchers; false when the service declined.
    bool CneandDeleVchr(const TBillSymbolList& symbols);

private:
    int32_t group_ = 0;
    bool optA_ = false, optB_ = false;
};

}  // namespace platform
