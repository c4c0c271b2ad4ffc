// The voucher work the purchasing voucher screens and dialogs share: the
// voucher source rows (table 0x10F14) of the purchasing service become
// voucher data rows ("采购数据表", table 0x10F15) in two groups, the store
// group and the department group; each group is saved through the service
// and the voucher control makes merged vouchers of its saved rows. A group
// whose vouchers fail is restored on the service and the vouchers made for
// it are removed. Cancelling hands the voucher control one symbol per run
// of rows sharing a voucher.
//
//     TCGVoucherGroups groups;
//     for (auto& row : ticked) groups.Add(std::move(row));   // method 8 per row: the supplier
//     groups.SaveAll(ctrl, symbols, TCGVoucherGroups::feHint);
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "K8JXC_Util_CGFilter.h"
#include "platform/core/collection.h"
#include "platform/data/cacheitem.h"
#include "platform/ledgerops/billsymbol.h"

namespace platform {
class TCreatePzCtrl2;
}

namespace purchase_client {

// The voucher thing of purchasing: its service, bill type 1 and the registration.
platform::TThingRecord CgPzThing();

// The voucher data rows of one voucher run, by group.
class TCGVoucherGroups {
public:
    // What a failing group does after its restore: show the error and go
    // on with the next group, or raise it again.
    enum TFailure { feHint, feRaise };

    // The source row's voucher data row joins its group (151 and 150 with
    // both a department and a store: the store group; other 150: the
    // department group), with the supplier the service answers for its
    // acceptance reference and the source row under it. Answers false, and
    // takes nothing, for a row of any other target kind.
    bool Add(std::unique_ptr<platform::TK8CacheItem> source);
    // Saves the store group (group value 0), then the department group (1).
    void SaveAll(platform::TCreatePzCtrl2& ctrl, platform::TBillSymbolList& symbols, TFailure failure);
    // Frees both groups' rows.
    void Clear();

    platform::TQELCollection& StoreGroup() { return store_; }
    platform::TQELCollection& DeptGroup() { return dept_; }

private:
    void SaveGroup(platform::TQELCollection& group, int32_t groupValue, platform::TCreatePzCtrl2& ctrl,
                   platform::TBillSymbolList& symbols, TFailure failure);
    platform::TQELCollection store_, dept_;
};

// Cancels the vouchers of the rows with these voucher references: the
// service's voucher data rows for them (none: the warning
// "凭证中间表中未找到对应数据。" and a silent stop), one cancelling symbol
// per run of rows of one voucher, the control's cancellation (declined: a
// silent stop), then the service forgets the data rows.
void CancelCGVouchers(const std::vector<int32_t>& pzRefs, platform::TCreatePzCtrl2& ctrl,
                      platform::TBillSymbolList& symbols);

// A base-data pick for a condition edit: rows of the table (categories too
// when allowed), narrowed to the duty values when any are given unless
// every row is asked for. Answers false when nothing was picked.
bool PickCGCondition(uint32_t tableID, bool categories, const std::vector<int32_t>& duties, bool all,
                     TCGSelection& picked);

}  // namespace purchase_client
