// The personnel changes of the personnel file: transfers out and in between
// the companies of a group as data packages, redeployment inside the company
// and the retirement bills.
#include "K8_Frame_EmpInfo.h"

#include <string>
#include <vector>

#include "K8_Util_DataTransfer.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/screens/msgbox.h"

namespace hr_client {

namespace hj = platform::hr_jobs;
using hr_models::GetItemData;
using hr_models::GetNodeData;
using hr_models::TStdNodeData;
using hr_models::TTreeStrucMgr;

namespace {

// The order field handed to LocateEmployee when the employee list is positioned on a moved
// employee.
constexpr const char* kEmpOrder = "EmpOrderInDept";

// The personnel tables of a package: written with the rows' condition, read
// with the employee GUID as key.
TTransferTables PersonnelTables(const std::string& condition) {
    // Each personnel table gets the same condition text, so the caller alone decides which rows go
    // into or come out of the package.
    TTransferTables tables;
    for (const auto& name : HrPersonnelTables()) tables.push_back({name, {"", condition}});
    return tables;
}

// Returns null for no selection, for an index beyond the items and for whatever GetItemData yields
// as null, so callers need one test only. The pointer belongs to the list item.
const TStdNodeData* SelectedItemData(const platform::TListView& list) {
    const int i = list.ItemIndex();
    return i >= 0 && size_t(i) < list.Items.size() ? GetItemData(list.Items[size_t(i)]) : nullptr;
}

}  // namespace

// ---- transfer out --------------------------------------------------------------------------------

void TK8HrEmpInfoFrame::DoTransferOut() {
    // Page 0 transfers the one employee selected in the list, with a dialog for the details; page
    // 1 transfers everybody in the selected view after two confirmations. In both cases the
    // package is written first and the status is changed only after that succeeded.
    const int page = K8PageControl_Left.ActivePageIndex();
    if (page == 0) {
        const TStdNodeData* emp = SelectedItemData(lvEmp);
        if (!emp || !IsGuidText(emp->NodeGuid)) return;
        // Copies are taken because the tree is repositioned and a dialog runs before the two
        // values are used for the last time.
        const std::string guid = emp->NodeGuid, dept = emp->ParentGuid;
        hr_models::THrFilterEmpTranslate t;
        t.Data.EmpGuid = guid;
        if (const TStdNodeData* corp = GetNodeData(TTreeStrucMgr::GetParentCorpNode(tvOrg.Selected())))
            t.Data.CompanyName = corp->StdName;
        t.Data.NoPackage = false;
        // Moves the tree to the employee's own department before the dialog opens. The company
        // name above was read earlier, from the node the user had selected.
        hr_models::TFinderMgr::LocateDepartment(dept, tvOrg);
        OpenModal(EmpTransferOutFrameID, &t);
        if (!t.Data.Confirmed) return;
        const TTransferTables tables = PersonnelTables("WHERE EMPGUID = " + platform::QuotedStr(guid));
        auto request = NewRequest();
        try {
            TDataTransfer(request, t.Data.FileName, tables, false).ExcuteExport();
        } catch (const platform::EQELException& e) {
            // The employee stays as he is when his package could not be written.
            platform::K8MsgHint(e.what());
            return;
        }
        // Reached only when the export raised nothing. The status, type and date come from what
        // the dialog left in the filter object.
        if (HrExecSql("Update Hr_EmpBaseInfo Set EmpStatusID = " + std::to_string(t.Data.EmpStateId) +
                      ",TransferOutType = " + std::to_string(t.Data.TransferType) +
                      ",TransferOutDate = " + platform::QuotedStr(t.Data.TransferDate) +
                      " Where EmpGuid = " + platform::QuotedStr(guid))) {
            platform::K8MsgHint("人员调出成功！");
            TreeChange();
        }
        return;
    }
    // Any page other than 0 and 1 ends here, as does an empty view.
    if (page != 1 || lvSelected.Items.empty()) return;
    if (!platform::K8MsgAsk("是否将已选择员工视图中所有员工外调？")) return;
    if (!platform::K8MsgAsk("本操作将把已选择员工视图中所有员工转入不在岗状态，是否确认？")) return;
    std::vector<std::string> guids;
    std::string list;
    for (const auto& item : lvSelected.Items) {
        const TStdNodeData* d = GetItemData(item);
        // Items without a proper GUID are passed over, so the vector and the quoted list name the
        // same employees. Two employees A and B give 'A','B', which fits inside the IN brackets
        // below.
        if (!d || !IsGuidText(d->NodeGuid)) continue;
        guids.push_back(d->NodeGuid);
        list += (list.empty() ? "" : ",") + platform::QuotedStr(d->NodeGuid);
    }
    if (guids.empty()) return;
    platform::TSaveDialog dialog;
    dialog.Title = "选择导出数据文件";
    dialog.Filter = "*.mdb|*.mdb";
    // The proposed file name takes the name of the tree's first node; an empty tree leaves the
    // name blank.
    if (const TStdNodeData* first = tvOrg.GetFirstNode() ? GetNodeData(tvOrg.GetFirstNode()) : nullptr)
        dialog.FileName = first->StdName + "公司的员工商调数据.mdb";
    if (!dialog.Execute()) return;
    const std::string file = WithPackageExtension(dialog.FileName);
    const TTransferTables tables = PersonnelTables("WHERE EMPGUID IN (" + list + ")");
    std::string company;
    if (const TStdNodeData* corp = GetNodeData(TTreeStrucMgr::GetParentCorpNode(tvOrg.Selected())))
        company = corp->StdName;
    // The company left goes into each employee's work experience, and so into the package.
    for (const auto& guid : guids) {
        // One request for each employee, executed before the export below reads the tables. Were
        // the order reversed, the package would lack the new work experience rows.
        auto request = NewRequest();
        auto& job = request.Add<hj::TInsertEmpWorkExpJob>(hj::jm_InsertEmpWorkExp_LeaveCompany);
        job.Data.EmpGuid = guid;
        job.Data.CompanyName = company;
        request.Execute();
    }
    auto request = NewRequest();
    try {
        TDataTransfer(request, file, tables, false).ExcuteExport();
    } catch (const platform::EQELException& e) {
        // A failed export ends the transfer here, before the status of anybody is changed.
        platform::K8MsgHint(e.what());
        return;
    }
    if (HrExecSql("Update Hr_EmpBaseInfo Set EmpStatusID = " + std::to_string(EmpNotOnPostStateID) +
                  " Where EmpGuid In (" + list + ")"))
        platform::K8MsgHint("人员调出成功！");
}

// ---- transfer in ---------------------------------------------------------------------------------

void TK8HrEmpInfoFrame::DoTransferIn() {
    // Imports a package into the selected department. A package with exactly one employee opens a
    // dialog to settle his place; other counts go through the batch path, which puts the employees
    // into the selected department without asking for details. Failures raised as EQELException on
    // either path end in the one message at the bottom.
    platform::TTreeNode* node = SelectedDeptNode();
    const TStdNodeData* dept = node ? GetNodeData(node) : nullptr;
    if (!dept) return;
    // Copied now, since the file dialog and the import run before the batch path uses it.
    const std::string deptGuid = dept->NodeGuid;
    platform::TOpenDialog dialog;
    dialog.Title = "打开";
    dialog.Filter = "*.mdb|*.mdb";
    if (!dialog.Execute()) return;
    const TTransferTables tables = PersonnelTables("EMPGUID");
    auto request = NewRequest();
    try {
        TDataTransfer transfer(request, dialog.FileName, tables, false);
        // The count arrives as text. An empty text leaves count at 0 and so leads to the batch
        // path, while text that is no number is an error.
        const std::string countText = transfer.GetField("Hr_EmpBaseInfo", "Count(RwId)");
        int count = 0;
        if (!countText.empty() && !platform::TryStrToInt(countText, count))
            throw platform::EQELException("员工数“" + countText + "”无效。");
        if (count == 1) {
            const std::string guid = transfer.GetField("Hr_EmpBaseInfo", "EmpGuid");
            // The GUID goes into the SQL texts below and is the key of the final update, so a
            // malformed one stops the import before anything is written.
            if (!IsGuidText(guid)) throw platform::EQELException("GUID“" + guid + "”无效。");
            // An employee who is already here is overwritten by the import, so the user is asked
            // by name first.
            if (auto rs = HrOpenSql("Select EmpName from Hr_EmpBaseInfo where EmpGuid = " + platform::QuotedStr(guid));
                rs && !rs->Eof()) {
                rs->First();
                if (!platform::K8MsgAsk("员工" + rs->Fields(0).AsString() + "数据已经存在，继续将覆盖原有数据，是否继续？"))
                    return;
            }
            hr_models::THrFilterEmpTranslate t;
            t.Data.DeptGuid = deptGuid;
            t.Data.EmpName = transfer.GetField("Hr_EmpBaseInfo", "EmpName");
            // Sorted by rwid downwards, so that the work experience row with the highest rwid
            // comes first.
            t.Data.CompanyName = transfer.GetField("Hr_empworkexperience", "CompanyName",
                                                   "Where EmpGuid=" + platform::QuotedStr(guid) + " Order by rwid desc");
            t.Data.Duty = transfer.GetField("Hr_EmpBaseInfo", "Duty");
            const std::string position = transfer.GetField("Hr_EmpBaseInfo", "PositionID");
            // An empty position is allowed and leaves the filter's initial value; only text that
            // is not a number is refused.
            if (!position.empty() && !platform::TryStrToInt(position, t.Data.PositionId))
                throw platform::EQELException("职务“" + position + "”无效。");
            OpenModal(EmpTransferInFrameID, &t);
            if (!t.Data.Confirmed) return;
            // The employee's rows and his place here in one job.
            transfer.ExcuteImport({}, {"Update Hr_EmpBaseInfo set deptguid = " + platform::QuotedStr(t.Data.DeptGuid) +
                                       ",Duty = " + platform::QuotedStr(t.Data.Duty) +
                                       ",PositionID = " + std::to_string(t.Data.PositionId) +
                                       ",TransferInType=" + std::to_string(t.Data.TransferType) +
                                       " Where Empguid = " + platform::QuotedStr(guid)});
            platform::K8MsgHint("员工调入成功！");
            // A request of its own for finding the employee, separate from the one the transfer
            // was built on.
            auto locate = NewRequest();
            hr_models::TFinderMgr::LocateEmployee(&locate, t.Data.DeptGuid, guid, tvOrg, lvEmp, GetEmpStateCondition(),
                                                  kEmpOrder);
            TreeChange();
            return;
        }
        if (!platform::K8MsgAsk("批量调入将覆盖系统中原有员工数据，是否继续？")) return;
        // The condition text is appended directly behind the department's GUID in the update, so
        // it has to bring its own leading space and WHERE.
        const std::string condition = transfer.GetCondition("Hr_EmpBaseInfo", "Empguid");
        std::vector<std::string> after;
        if (!condition.empty())
            after.push_back("Update Hr_EmpBaseInfo set deptguid = " + platform::QuotedStr(deptGuid) + condition);
        transfer.ExcuteImport({}, after);
        // Without a condition the import has run with no follow-up update, and neither the success
        // message nor the refresh takes place.
        if (condition.empty()) return;
        platform::K8MsgHint("人员调入成功！");
        TreeChange();
    } catch (const platform::EQELException&) {
        // The specific texts thrown above are not shown; they serve only to leave the block, and
        // the user gets this general message for each of them.
        platform::K8MsgHint("文件数据不正确，请检查！");
    }
}

// ---- redeployment --------------------------------------------------------------------------------

void TK8HrEmpInfoFrame::DoRedeploy() {
    // Opens the redeployment dialog for one employee. On page 0 the tree supplies the company and
    // the range of units; on page 1 the employee may belong to a unit other than the selected one,
    // so the company name is found by climbing from his department through the database.
    const int page = K8PageControl_Left.ActivePageIndex();
    const TStdNodeData* emp = SelectedItemData(page == 1 ? lvSelected : lvEmp);
    if (!emp || (page != 0 && page != 1)) return;
    // Copied before the tree is moved and the dialog opens, because both values are needed
    // afterwards.
    const std::string guid = emp->NodeGuid, empDept = emp->ParentGuid;
    hr_models::THrFilterEmpTranslate t;
    t.Data.EmpGuid = guid;
    t.Data.PickOption = companyRights_;
    if (const TStdNodeData* corp = GetNodeData(TTreeStrucMgr::GetParentCorpNode(tvOrg.Selected()))) {
        t.Data.CorpGuid = corp->NodeGuid;
        // Page 1 leaves the name open here and fills it from the climb below.
        if (page == 0) t.Data.CompanyName = corp->StdName;
    }
    if (page == 0) {
        t.Data.OrgRange = orgRange_;
        // The tree has to stand on the employee's department before the next statement, which
        // takes the sibling units from the selected node.
        hr_models::TFinderMgr::LocateDepartment(empDept, tvOrg);
        t.Data.FriendGuids = TTreeStrucMgr::GetFriendGuids(tvOrg.Selected());
        OpenModal(EmpTranslateFrameID, &t);
        if (t.Data.Confirmed) {
            // With a target department the view follows the employee there; without one the
            // current view is just reloaded.
            if (!t.Data.DeptGuid.empty()) {
                auto request = NewRequest();
                hr_models::TFinderMgr::LocateEmployee(&request, t.Data.DeptGuid, guid, tvOrg, lvEmp,
                                                      GetEmpStateCondition(), kEmpOrder);
            } else {
                TreeChange();
            }
        }
    } else {
        t.Data.DeptGuid = empDept;
        // The company: up from the department through the departments above it.
        std::string unit = empDept;
        // Each query asks for the parent of a unit that is a department, so the loop stops at the
        // first unit that is not one. From department A under B under company C, unit becomes B,
        // then C, and the third query finds no row and leaves C. The limit of 64 ends the climb if
        // the parent links form a circle.
        for (int depth = 0; depth < 64 && IsGuidText(unit); ++depth) {
            auto rs = HrOpenSql("select orgparent from jc_bm where orgguid=" + platform::QuotedStr(unit) +
                                " and NodetypeID = " + std::to_string(HrDeptNodeType));
            if (!rs || rs->Eof()) break;
            rs->First();
            unit = rs->Fields(0).AsString();
        }
        // The unit where the climb stopped supplies the name only if it is a company node;
        // otherwise the name stays as it was.
        if (IsGuidText(unit))
            if (auto rs = HrOpenSql("select stdname from Jc_bm where orgguid=" + platform::QuotedStr(unit) +
                                    " and NodeTypeId = " + std::to_string(HrCorpNodeType));
                rs && !rs->Eof()) {
                rs->First();
                t.Data.CompanyName = rs->Fields(0).AsString();
            }
        OpenModal(EmpTranslateFrameID, &t);
    }
    SynchronizeWithGZ(guid, hsmModified);
}

// ---- retirement ----------------------------------------------------------------------------------

void TK8HrEmpInfoFrame::DoRetire(bool retire) {
    // Starts a new retirement bill for the employee shown and then tells the frame which kind it
    // is. It needs a current employee and a bill utility.
    if (!personal_ || !billUtil_) return;
    // The retirement page has to be active before the add below, which names no bill of its own.
    // The cast leaves other utility classes on their current page.
    if (auto* util = dynamic_cast<TEmplInfoBillUtil*>(billUtil_.get())) util->SetActivePageIndex(EmpRetireBillNumber);
    // If the add is refused, no notification goes out, since there would be no new bill to set the
    // type on.
    if (!billUtil_->BillOp(hr_models::eibotAdd)) return;
    hr_models::TEmpRetireOpNotifyFilter notify;
    notify.SetRetireType(retire ? 4015 : 4014);
    DoFilterObject(notify, hr_models::TEmpRetireOpNotifyFilter::DispatchMode);
}

}  // namespace hr_client
