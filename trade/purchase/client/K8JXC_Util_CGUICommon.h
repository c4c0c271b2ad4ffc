// What several purchasing screens share: the atoms the purchasing data
// module answers (a new bill number, the current user's employee and
// department rows), the department-budget calls on the purchasing service,
// the voucher-template console and the padding of printed texts.
//
//     TCGGetNewBillCodeFilterAtom atom;
//     atom.BillKind = 2;  atom.CodeColumnID = 6;
//     frame.DoFilterObject(atom, 1);           // atom.NewCode: the service's fresh number
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8JXC_Util_RecordColumnSets.h"
#include "platform/core/collection.h"
#include "platform/core/filter.h"
#include "platform/ledgerops/console.h"
#include "platform/remote/request.h"

namespace platform {
class TControl;
class TK8CacheItem;
class TQELDBTableLabel;
}

namespace purchase_client {

inline constexpr uint32_t kCGServiceID = 0x12010000;

// ---- atoms answered by the purchasing data module (mode 1)

// A fresh bill number of a bill kind (a tag of the bill-kind table: 1
// acceptance, 2 order, 3 urgent acceptance, 5 urgent order, 6 acceptance
// without order) for the sender's number column.
class TCGGetNewBillCodeFilterAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TCGGetNewBillCodeFilterAtom, 0x12020091);
    int32_t BillKind = 0;
    std::string NewCode;       // out
    int16_t CodeColumnID = 0;
};

// The current user's employee and department rows (nullptr when not found).
class TCGGetCurrUserDepartFilterAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TCGGetCurrUserDepartFilterAtom, 0x12020092);
    platform::TK8CacheItem* Employee = nullptr;
    platform::TK8CacheItem* Department = nullptr;
};

// Carries a list of rows; no screen of the module sends or answers it.
class TBillSelectionFeedBackAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TBillSelectionFeedBackAtom, 0x12020093);
    platform::TQELCollection& List() { return list_; }

private:
    platform::TQELCollection list_;
};

// Broadcasts the current-user atom from sender; true only when both rows
// were found.
bool GetCurrUserInfo(platform::TQELFilterParticipant& sender, platform::TK8CacheItem*& department,
                     platform::TK8CacheItem*& employee);
// The current user's department row ID; -1 when the user has no employee
// row or the department is not found.
int32_t GetCurrUserDeptID(platform::TQELFilterParticipant& sender);

// ---- department budget

// The budget kind of a department.
enum TBudgetType : uint8_t {
    btNil = 0,   // no budget
    btDept = 1,  // one amount per department
    btGoods = 2  // amounts per department and goods category
};

// The department's budget kind.
TBudgetType JxcBudget_GetType(int32_t deptID);
// The department's budget balance; goodsID 0 asks for the department budget.
double JxcBudget_GetYe(int32_t deptID, int32_t goodsID);
// Books amount on the department's budget in request; executed at once
// unless deferred.
void JxcBudget_UpdateYe(platform::IQELRequest& request, int32_t deptID, double amount, bool deferred);
// Books the budget rows in request: they move into the job, last first
// (rows is left empty); executed at once unless deferred.
void JxcBudget_UpdateYe(platform::IQELRequest& request, platform::TQELCollection& rows, bool deferred);

// ---- voucher-template console

// The console's root: "凭证模板", kind 2053.
extern const platform::TThingRecord CR_JXC_CG_Thing_PzTemplate;
inline constexpr int32_t CGPzTemplateThingKind = 2053;

class TCgCreatePzDataProvider;

// The voucher-template console of purchasing: the root, a node per voucher
// object of the purchasing provider and under each node the templates the
// voucher-template service (0x12510001) holds for it.
class TBaseSetupManager : public platform::TConsoleManager {
public:
    explicit TBaseSetupManager(platform::TComponent* owner = nullptr);
    ~TBaseSetupManager() override;
    // Rebuilt with a fresh provider every time.
    void CreateThingList(std::vector<platform::TThingRecord>& list) override;
    // Logs in with a private copy of the record.
    platform::TOperationManager* Login(int index, const platform::TThingRecord& thing) override;
    TCgCreatePzDataProvider& Provider() { return *provider_; }

private:
    std::unique_ptr<TCgCreatePzDataProvider> provider_;
};

// ---- the historic-price grid of the approval screens

// One column of the price history: the record set's field at FieldIndex.
using TWPHistoryColumnSet = trade_common_client::TJXCRecordColumnSet;

// The four columns of a record set of past prices shown in a grid: grid
// column i shows field i; the grid's current row is the record set's
// cursor.
class TWPHistoryColumnSets : public trade_common_client::TJXCRecordColumnSets {
public:
    static constexpr int kColumnCount = 4;
    TWPHistoryColumnSets() : TJXCRecordColumnSets(kColumnCount) {}
};

// Pads every text shorter than the longest on the right with blanks to the
// longest length, lengths counted in bytes of the system's code page.
void PrepareStringsForPrint(std::vector<std::string>& texts);

// The lines of the requisition approval screens. The service's answer is
// taken over last first, each line's opinion column preset; a confirmation
// sends copies of the current line or of all lines, and the sent lines
// leave the screen once the service has taken them.
void TakeApprovalLines(platform::TQELCollection& answer, platform::TQELCollection& lines, int16_t opinionColumn,
                       int32_t preset);
void CopyApprovalLines(const platform::TQELDBTableLabel& label, platform::TQELCollection& job,
                       const platform::TQELCollection& lines, const platform::TK8CacheItem* current, bool all);
void DropApprovalLines(platform::TQELCollection& lines, bool all, int currentIndex);

// Keeps panel centred in host from now on (host's OnResize): left and top half of the free space, at
// least 1.
void KeepPanelCentred(platform::TControl& host, platform::TControl& panel);

}  // namespace purchase_client
