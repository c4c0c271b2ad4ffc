/*
 * Gives the purchasing screens free functions around requests and filter atoms, plus the manager
 * that builds the voucher-template tree. Each budget call puts one TDeptBudgetJob into a request;
 * the queries read their answer from that same job after Execute, while the updates can leave
 * execution to the caller. The approval helpers run in sequence: TakeApprovalLines fills the
 * screen's list, CopyApprovalLines fills a job from it, and DropApprovalLines removes what was
 * sent.
 */
#include "K8JXC_Util_CGUICommon.h"

#include <algorithm>

#include "K8JXC_Job_DeptBudget.h"
#include "K8JXC_Util_CreatePzIntf.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/ledgerops/audit.h"
#include "platform/screens/controls.h"

namespace purchase_client {

using purchase_jobs::TDeptBudgetJob;

// Both out parameters are overwritten even when the result is false, so one may then be null while
// the other is set.
bool GetCurrUserInfo(platform::TQELFilterParticipant& sender, platform::TK8CacheItem*& department,
                     platform::TK8CacheItem*& employee) {
    TCGGetCurrUserDepartFilterAtom atom;
    sender.DoFilterObject(atom, 1);
    department = atom.Department;
    employee = atom.Employee;
    return department && employee;
}

int32_t GetCurrUserDeptID(platform::TQELFilterParticipant& sender) {
    platform::TK8CacheItem *department = nullptr, *employee = nullptr;
    if (!GetCurrUserInfo(sender, department, employee)) return -1;
    return department->FieldByColumnID(1).AsInteger();
}

TBudgetType JxcBudget_GetType(int32_t deptID) {
    auto request = platform::NewRequestFor(kCGServiceID, 0, 3);
    auto& job = request.Add<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectType);
    job.DeptID = deptID;
    // The answer comes back in the job itself, so it is read only after Execute and while the
    // local request still exists.
    request.Execute();
    return TBudgetType(uint8_t(job.BudgetKind));
}

double JxcBudget_GetYe(int32_t deptID, int32_t goodsID) {
    auto request = platform::NewRequestFor(kCGServiceID, 0, 3);
    auto& job = request.Add<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectYe);
    job.DeptID = deptID;
    job.WPRwID = goodsID;
    request.Execute();
    return job.Amount;
}

void JxcBudget_UpdateYe(platform::IQELRequest& request, int32_t deptID, double amount, bool deferred) {
    auto& job = request.AddFor<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_UpdateYe, kCGServiceID);
    job.DeptID = deptID;
    job.Amount = amount;
    // Runs the caller's whole request, including jobs queued in it earlier; when deferred, nothing
    // is booked until the caller executes it.
    if (!deferred) request.Execute();
}

void JxcBudget_UpdateYe(platform::IQELRequest& request, platform::TQELCollection& rows, bool deferred) {
    // The job is queued even when rows is empty; it then carries no budget rows.
    auto& job = request.AddFor<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_UpdateYe, kCGServiceID);
    while (!rows.IsEmpty()) job.Add(rows.Extract(rows.Count() - 1));
    if (!deferred) request.Execute();
}

// Things: service, caption, object, template, bill type, kind, model class,
// three reserved words, level, runnable.
const platform::TThingRecord CR_JXC_CG_Thing_PzTemplate = {0, "凭证模板", 0, 0, 0, CGPzTemplateThingKind, 0, 0, 0, 0, 0, 0, {}};

TBaseSetupManager::TBaseSetupManager(platform::TComponent* owner) {
    ConsoleFrameID = platform::cls_ConsoleFrame;
    provider_ = std::make_unique<TCgCreatePzDataProvider>(owner, platform::FindCurrentUIContext());
}

TBaseSetupManager::~TBaseSetupManager() = default;

void TBaseSetupManager::CreateThingList(std::vector<platform::TThingRecord>& list) {
    list.clear();
    list.push_back(CR_JXC_CG_Thing_PzTemplate);
    TCgCreatePzDataProvider provider(nullptr, platform::FindCurrentUIContext());
    const platform::TCreatePzObjectList& objects = provider.GetCreatePzObjects();
    for (int i = 0; i < objects.Count(); ++i) {
        const auto& object = objects.Items(i);
        platform::TThingRecord node;
        node.Service = kCGServiceID;
        node.BillType = object.Data.ObjectID;
        node.TemplateID = -1;
        node.Caption = object.Data.Name;
        node.Level = 1;
        node.Runnable = 0;
        node.ManagerID = CGPzTemplateThingKind;
        node.Register = CR_CgRegister_JXC_CG;
        // The object's node goes in before its templates, so the list reads as a tree: root,
        // object A, A's templates, object B, B's templates.
        list.push_back(node);
        platform::AddPzTemplateThings(list, object.Data.ObjectID, kCGServiceID, CR_CgRegister_JXC_CG);
    }
}

platform::TOperationManager* TBaseSetupManager::Login(int index, const platform::TThingRecord& thing) {
    const platform::TThingRecord copy = thing;
    return TConsoleManager::Login(index, copy);
}

// Byte lengths make the padded texts line up where a Chinese character takes two bytes and two
// columns. With "ab" (2) and a text of two Chinese characters (4), "ab" gets two blanks.
void PrepareStringsForPrint(std::vector<std::string>& texts) {
    auto bytes = [](const std::string& s) {
        try {
            return platform::gbkLength(s);
        } catch (const std::exception&) {
            return s.size();  // a character the code page lacks: counted as its own bytes
        }
    };
    size_t longest = 0;
    for (const std::string& s : texts) longest = std::max(longest, bytes(s));
    for (std::string& s : texts)
        if (const size_t n = bytes(s); n < longest) s.append(longest - n, ' ');
}

// Taking from the end turns an answer A, B, C into C, B, A on the screen. A row that is no cache
// item is moved too, but gets no preset.
void TakeApprovalLines(platform::TQELCollection& answer, platform::TQELCollection& lines, int16_t opinionColumn,
                       int32_t preset) {
    lines.Clear();
    while (!answer.IsEmpty()) {
        auto line = answer.Extract(answer.Count() - 1);
        if (auto* row = dynamic_cast<platform::TK8CacheItem*>(line.get()))
            row->FieldByColumnID(opinionColumn).SetAsInteger(preset);
        lines.Add(std::move(line));
    }
}

// The screen's lines stay untouched, so they are still there if sending fails. Without all and
// without a current line, nothing is added to the job.
void CopyApprovalLines(const platform::TQELDBTableLabel& label, platform::TQELCollection& job,
                       const platform::TQELCollection& lines, const platform::TK8CacheItem* current, bool all) {
    if (!all) {
        if (current) label.CreateEmptyCacheItem(job).Assign(*current);
        return;
    }
    for (int i = 0; i < lines.Count(); ++i)
        label.CreateEmptyCacheItem(job).Assign(lines.ItemAs<platform::TK8CacheItem>(i));
}

// Without all, currentIndex must still be the index of the line that was copied, or a different
// line disappears.
void DropApprovalLines(platform::TQELCollection& lines, bool all, int currentIndex) {
    if (all)
        lines.Clear();
    else
        lines.Delete(currentIndex);
}

// Replaces any OnResize handler the host had, and the new one refers to both controls, so panel
// must live as long as the host can resize. A panel 300 wide in a host of 800 gets left 250; in a
// host of 200 the result -50 becomes 1.
void KeepPanelCentred(platform::TControl& host, platform::TControl& panel) {
    const auto centre = [&host, &panel] {
        panel.SetBounds(std::max(1, (host.Width() - panel.Width()) / 2), std::max(1, (host.Height() - panel.Height()) / 2),
                        panel.Width(), panel.Height());
    };
    host.OnResize = [centre](platform::TComponent&) { centre(); };
    centre();
}

}  // namespace purchase_client
