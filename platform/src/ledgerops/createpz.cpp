// Voucher providers and the voucher controls.

#include "platform/ledgerops/createpz.h"

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/data/tablelabel.h"
#include "platform/remote/request.h"

namespace platform {

TCreatePzObjectProvider::~TCreatePzObjectProvider() = default;

const TCreatePzObjectList& TCreatePzObjectProvider::CreatePzObjectList() {
    // The list is fetched on the first call and kept. It is filled in a local first, so if
    // fetching throws, nothing is stored and the next call tries again.
    if (!objects_) {
        auto list = std::make_unique<TCreatePzObjectList>();
        GetCreatePzObjectList(*list);
        objects_ = std::move(list);
    }
    return *objects_;
}

// The result is a member that is reused: each call clears it, so a caller must finish with one
// object's metadata before asking for another's.
TCreatePzMetaData& TCreatePzObjectProvider::GetCreatePzMetadata(int32_t objectID) {
    createPzMeta_.Packs.clear();
    const TBillMetaData* meta = GetBillMetadata().FindBillMetadata(objectID);
    if (!meta) throw EQELException(fmt::format("单据类型 {} 没有单据描述。", objectID));
    // Role 0 marks the head table and role 1 a table of lines. A table id without a label throws,
    // so each pack in the result has a valid label.
    auto add = [&](int32_t role, uint32_t tableID) {
        const TQELDBTableLabel* label = TableLabelOfID(tableID);
        if (!label) throw EQELException(fmt::format("表（{}）不存在。", tableID));
        createPzMeta_.Packs.push_back({role, label});
    };
    const auto& t = meta->BillTableData;
    add(0, t.HeadTableID);
    // Structure tells how many line tables the bill has: 0 gives the head alone, 1 adds the detail
    // table, 2 or more adds the second one as well.
    if (t.Structure >= 1) add(1, t.DetailTableID);
    if (t.Structure >= 2) add(1, t.SecondTableID);
    return createPzMeta_;
}

// An unknown object gives 0 here, where GetCreatePzMetadata throws.
uint32_t TCreatePzObjectProvider::GetTableLabelIDByObjectID(int32_t objectID) {
    const TBillMetaData* meta = GetBillMetadata().FindBillMetadata(objectID);
    return meta ? meta->BillTableData.HeadTableID : 0;
}

ClassRegistry<TCreatePzObjectProvider>& CreatePzProviderRegistry() {
    // Created on first use, so providers can register during static initialisation in any order.
    static ClassRegistry<TCreatePzObjectProvider> registry("voucher providers");
    return registry;
}

// The caller owns the provider but not the context, which must stay valid for as long as the
// provider uses it.
std::unique_ptr<TCreatePzObjectProvider> CreatePzProviderOf(const TCreatePzRegister& reg, TK8UIContext* context) {
    if (!NamesClass(reg.ProviderClass)) throw EQELException("凭证生成对象没有登记数据提供者。");
    auto provider = CreatePzProviderRegistry().Create(uint32_t(reg.ProviderClass));
    provider->Context = context;
    return provider;
}

// All the voucher operations go through here and differ only in method, group and flags. The
// caller's symbols are not changed; the service's answers are kept in answered_.
bool TCreatePzCtrl::Send(TCreatePzMethod method, const TBillSymbolList& symbols, int32_t group, bool f1, bool f2,
                         bool f3, bool f4) {
    IQELRequest request(VoucherServiceID);
    auto& job = request.Add<TCreatePzJob>(method);
    job.Data.Thing = Thing;
    job.Data.GroupValue = group;
    job.Data.Flag1 = f1;
    job.Data.Flag2 = f2;
    job.Data.Flag3 = f3;
    job.Data.Flag4 = f4;
    for (int i = 0; i < symbols.Count(); ++i) job.Add(symbols.Items(i).Clone());
    // Cleared before the request, so after a failure no answers of an earlier call remain.
    answered_.Clear();
    request.Execute();
    // Copied because the job, with its symbols, is destroyed together with the request at the end
    // of this method.
    for (int i = 0; i < job.Count(); ++i) answered_.Add(job.ItemAs<TBillSymbol>(i).Clone());
    return job.Data.Done;
}

// Gives voucher ids when creating and clears them for the other methods; nextPzID is the caller's
// counter and moves on. With nextPzID 10 and three symbols of which the second already has 7,
// cpmCreate gives 10, 7, 11 and cpmCreateMerged gives 10, 7, 10.
void AnswerCreatePzJob(TCreatePzJob& job, int32_t& nextPzID) {
    const auto method = TCreatePzMethod(job.Method());
    const bool create = method == cpmCreate || method == cpmCreateMerged;
    int32_t merged = 0;
    for (int i = 0; i < job.Count(); ++i) {
        auto& d = job.ItemAs<TBillSymbol>(i).Data;
        d.IsCreatePz = create;
        if (!create) {
            d.PzID = 0;
            continue;
        }
        if (d.PzID > 0) continue;
        if (method == cpmCreateMerged) {
            // The shared id is drawn only when the first symbol needs it, so no id is used up if
            // all of them already have one.
            if (merged == 0) merged = nextPzID++;
            d.PzID = merged;
        } else {
            d.PzID = nextPzID++;
        }
    }
    job.Data.Done = true;
}

bool TCreatePzCtrl::CreatePz(const TBillSymbolList& symbols, bool f1, bool f2, bool f3, bool f4) {
    return Send(cpmCreate, symbols, 0, f1, f2, f3, f4);
}

bool TCreatePzCtrl::UnCreatePz(const TBillSymbolList& symbols) {
    return Send(cpmUnCreate, symbols, 0, false, false, false, false);
}

// A request that comes back not done is an error here, while CneandDeleVchr leaves it to the
// caller to look at the result.
void TCreatePzCtrl2::SmplCrtandMreVchr(const TBillSymbolList& symbols, void*) {
    if (!Send(cpmCreateMerged, symbols, group_, optA_, optB_, false, false))
        throw EQELException("凭证生成未完成。");
}

bool TCreatePzCtrl2::CneandDeleVchr(const TBillSymbolList& symbols) {
    return Send(cpmCancelDelete, symbols, group_, optA_, optB_, false, false);
}

K8_REGISTER_CLASSES(TCreatePzObject, TCreatePzJob);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TCreatePzObjectData, TCreatePzJobData);

}  // namespace platform
