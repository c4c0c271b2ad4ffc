/*
 * Turns purchasing source rows into vouchers and takes vouchers back. TCGVoucherGroups::Add files
 * each source row under a new data row in one of two groups; SaveAll sends each non-empty group to
 * the service and then has the voucher control make vouchers from the rows that come back. The row
 * ID in column 1 links the two halves: it is 0 until the save, and the symbols given to the
 * control are built from it afterwards. CancelCGVouchers runs the other way, removing the vouchers
 * before the service drops the data rows. PickCGCondition stands apart and only fills a selection
 * from a base-data pick.
 */
#include "K8JXC_Util_CGVoucher.h"

#include <exception>

#include "K8JXC_Job_CGFP.h"
#include "K8JXC_Util_CreatePzIntf.h"
#include "platform/core/filter.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/jobs/purchase_voucher_tables.h"
#include "platform/ledgerops/createpz.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_tables;
using namespace platform::purchase_voucher_tables;
using platform::TK8CacheItem;
using purchase_jobs::TLoadYSDDataJob;

namespace {

constexpr int16_t kPzStaffDuty = 35;

// A request's job owns the rows added to it, so the callers send copies and the group keeps its
// originals, source rows included, until the reply has arrived.
std::unique_ptr<platform::TQELBase> PzDeepCopy(TK8CacheItem& row) {
    auto copy = row.NewInstance();
    static_cast<platform::TQELCollection&>(*copy).AssignSelfAndSub(row);
    return copy;
}

}  // namespace

platform::TThingRecord CgPzThing() {
    platform::TThingRecord thing;
    thing.Service = PurchaseServiceID;
    thing.BillType = CgPzBillType;
    thing.Register = CR_CgRegister_JXC_CG;
    return thing;
}

// The row is taken by value, so a caller has lost it whatever the answer: on false it is destroyed
// with the parameter.
bool TCGVoucherGroups::Add(std::unique_ptr<TK8CacheItem> source) {
    const int32_t kind = source->FieldByColumnID(pzsTargetKind).AsInteger();
    const int32_t dept = source->FieldByColumnID(pzsDept).AsInteger();
    const int32_t store = source->FieldByColumnID(pzsStore).AsInteger();
    platform::TQELCollection* group = nullptr;
    // Only the group changes here; cpTargetKind still records the original kind. A department row
    // with department 12 and store 4 therefore sits in the store group but keeps its department
    // kind, while the same row with store 0 goes to the department group.
    if (kind == pzsStoreKind || (kind == pzsDeptKind && dept != 0 && store != 0)) group = &store_;
    else if (kind == pzsDeptKind) group = &dept_;
    else return false;
    auto& data = platform::TableLabelByID(tbl_JXC_CG2PZ).CreateEmptyCacheItem(*group);
    // No ID yet: SaveGroup reads this column again from the rows the save returns.
    data.FieldByColumnID(1).SetAsInteger(0);
    data.FieldByColumnID(cpMoney).SetAsFloat(source->FieldByColumnID(pzsMoney).AsFloat());
    data.FieldByColumnID(cpHappenDate).SetAsDateTime(source->FieldByColumnID(pzsDate).AsDateTime());
    data.FieldByColumnID(cpDept).SetAsInteger(dept);
    data.FieldByColumnID(cpStore).SetAsInteger(store);
    data.FieldByColumnID(cpTargetKind).SetAsInteger(kind);
    data.FieldByColumnID(cpValue1).SetAsInteger(source->FieldByColumnID(pzsValue1).AsInteger());
    data.FieldByColumnID(cpValue2).SetAsInteger(source->FieldByColumnID(pzsValue2).AsInteger());
    data.FieldByColumnID(cpZero).SetAsInteger(0);
    data.FieldByColumnID(cpText).SetAsString(source->FieldByColumnID(pzsText).AsString());
    // The supplier of the row's acceptance.
    auto request = platform::NewRequestFor(PurchaseServiceID, 0, 3);
    auto& job = request.Add<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetCG2YSGYSInfo);
    job.AddNewRwID(source->FieldByColumnID(pzsSHRef).AsInteger(), 0);
    request.Execute();
    data.FieldByColumnID(cpGYS).SetAsInteger(job.Data.GYSID);
    // Ownership moves to the data row. This comes last because source is empty after the release
    // and its fields are read up to here.
    data.Add(std::unique_ptr<platform::TQELBase>(source.release()));
    return true;
}

// Both groups share symbols, which SaveGroup empties first, so afterwards it holds just the
// symbols of the last group saved. With feRaise a failing store group ends the run before the
// department group is sent. The rows stay in the groups, so a second call without Clear would send
// them again.
void TCGVoucherGroups::SaveAll(platform::TCreatePzCtrl2& ctrl, platform::TBillSymbolList& symbols, TFailure failure) {
    if (!store_.IsEmpty()) SaveGroup(store_, 0, ctrl, symbols, failure);
    if (!dept_.IsEmpty()) SaveGroup(dept_, 1, ctrl, symbols, failure);
}

void TCGVoucherGroups::Clear() {
    store_.Clear();
    dept_.Clear();
}

void TCGVoucherGroups::SaveGroup(platform::TQELCollection& group, int32_t groupValue, platform::TCreatePzCtrl2& ctrl,
                                 platform::TBillSymbolList& symbols, TFailure failure) {
    {
        auto request = platform::NewRequestFor(PurchaseServiceID, 0, 3);
        auto& save = request.Add<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_SaveVoucher);
        for (int i = 0; i < group.Count(); ++i) save.Add(PzDeepCopy(group.ItemAs<TK8CacheItem>(i)));
        request.Execute();
        // Cleared only after Execute, so a save that throws leaves the group as it was. The rows
        // are then moved out of the job before the request goes out of scope and takes the job
        // with it.
        group.Clear();
        while (!save.IsEmpty()) group.Add(save.Extract(save.Count() - 1));
    }
    symbols.Clear();
    for (int i = 0; i < group.Count(); ++i) {
        auto& symbol = symbols.AddSymbol(PurchaseServiceID, CgPzBillType, group.ItemAs<TK8CacheItem>(i).FieldByColumnID(1).AsInteger());
        symbol.Data.Cancel = false;
        symbol.Data.Text.clear();
    }
    if (symbols.Count() == 0) return;
    try {
        ctrl.SetThing(CgPzThing());
        ctrl.SetRequest(nullptr);
        ctrl.SetGroupValue(groupValue);
        ctrl.SetOptions(false, true);
        ctrl.SmplCrtandMreVchr(symbols, nullptr);
    } catch (const std::exception& error) {
        // The service undoes the save; the vouchers made so far go.
        auto request = platform::NewRequestFor(PurchaseServiceID, 0, 3);
        auto& restore = request.Add<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_RestoreData);
        // The group now holds the returned rows, so the restore names them by their saved IDs.
        for (int i = 0; i < group.Count(); ++i) restore.Add(PzDeepCopy(group.ItemAs<TK8CacheItem>(i)));
        request.Execute();
        ctrl.CneandDeleVchr(symbols);
        // Rethrows the original exception, and only after the restore and the removal are done.
        if (failure == feRaise) throw;
        platform::K8MsgHint(error.what());
    }
}

void CancelCGVouchers(const std::vector<int32_t>& pzRefs, platform::TCreatePzCtrl2& ctrl,
                      platform::TBillSymbolList& symbols) {
    std::vector<int32_t> ids, vouchers;
    {
        auto request = platform::NewRequestFor(PurchaseServiceID, 0, 3);
        auto& find = request.Add<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetUnVoucher);
        for (int32_t ref : pzRefs) find.AddNewRwID(ref, 0);
        request.Execute();
        ids = find.Data.RwIDs;
        vouchers = find.Data.PzRwIDs;
    }
    if (ids.empty()) {
        platform::K8MsgWarnEx("凭证中间表中未找到对应数据。");
        platform::Abort();
    }
    symbols.Clear();
    int32_t last = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        const int32_t voucher = i < vouchers.size() ? vouchers[i] : 0;
        // Opens a symbol at the start of each run. Vouchers 7, 7, 9 give two symbols, for the
        // first and third row. Rows with voucher 0 are never merged: 0, 0 gives two symbols,
        // because last is 0 at the second row.
        if (i == 0 || voucher != last || last == 0) {
            auto& symbol = symbols.AddSymbol(PurchaseServiceID, CgPzBillType, ids[i]);
            symbol.Data.Cancel = true;
            symbol.Data.PzID = voucher;
        }
        last = voucher;
    }
    if (symbols.Count() > 0) {
        ctrl.SetThing(CgPzThing());
        ctrl.SetOptions(false, true);
        if (!ctrl.CneandDeleVchr(symbols)) platform::Abort();
    }
    auto request = platform::NewRequestFor(PurchaseServiceID, 0, 3);
    auto& forget = request.Add<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_SaveUnVoucher);
    // Every ID found is sent, including rows that got no symbol of their own because they shared a
    // voucher with the row before.
    for (int32_t id : ids) forget.AddNewRwID(id, 0);
    request.Execute();
}

bool PickCGCondition(uint32_t tableID, bool categories, const std::vector<int32_t>& duties, bool all,
                     TCGSelection& picked) {
    platform::TBaseDataVisualAtom atom(tableID);
    if (!categories) atom.Data.Options |= platform::boOnlyDetail;
    // One filter per duty, joined as alternatives: duties 3 and 5 let through a row matching
    // either one. An empty list adds no filter and so does not narrow the pick.
    if (!all && !duties.empty()) {
        atom.FiltersAreAlternatives = true;
        for (int32_t duty : duties) atom.AddNewFilter({kPzStaffDuty, 0, platform::Variant(duty)});
    }
    platform::DoFilterObject(atom, 1);
    // Leaves picked untouched when the dialog was not confirmed or no row was chosen, so the
    // caller's earlier selection survives.
    if (atom.ResultCode != platform::brConfirmed || !atom.CacheItem()) return false;
    auto& row = *atom.CacheItem();
    picked.RwID = row.FieldByColumnID(1).AsInteger();
    picked.Code = row.FieldByColumnID(6).AsString();
    picked.Name = row.FieldByColumnID(8).AsString();
    return true;
}

}  // namespace purchase_client
