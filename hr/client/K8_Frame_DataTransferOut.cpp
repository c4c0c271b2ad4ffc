/*
 * Lets the user pick employees, a target path and the kinds of content, then hands a table list to
 * TDataTransfer, which does the export. The choice lives in chosen_ as SQL-ready text, and both
 * the list query and the export conditions are built from it, so what is listed and what is
 * written follow the same selection. Sorting and choosing both end in ShowEmployees, which queries
 * again. WritePackage needs a path and at least one listed employee before it starts.
 */
#include "K8_Frame_DataTransferOut.h"

#include "K8_Util_DataTransfer.h"
#include "platform/core/errors.h"
#include "platform/jobs/bizatoms.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/progress.h"

namespace hr_client {

namespace hj = platform::hr_jobs;

namespace {

// These are positions in clbContent, so they must keep the order in which the constructor adds the
// items.
constexpr int kOrgItem = 0, kFileItem = 1, kPhotoItem = 2;
constexpr platform::ClassID kEmpSelectFrame = 0x12760012;

}  // namespace

TK8HrDataTransferOutFrame::TK8HrDataTransferOutFrame() {
    clbContent.SetCaption("传出内容");
    for (const char* item : {"组织机构数据", "人事档案数据", "是否传出员工照片"}) clbContent.AddItem(item);
    clbContent.SetChecked(kOrgItem, true);
    clbContent.SetItemEnabled(kOrgItem, false);  // the organisation always goes
    for (const char* column : {"员工编号", "姓名", "部门", "人员类别"}) lvEmp.Columns.push_back({column});
    edFile.ReadOnly = true;
    clbContent.OnClickCheck = [this](platform::TComponent&) { ContentChecked(); };
    // The list view's column index is shifted by one because OrderBy counts from 1.
    lvEmp.OnColumnClick = [this](platform::TListView&, int column) { OrderBy(column + 1); };
    auto on = [](platform::TAction& action, auto fn) { action.OnExecute = [fn](platform::TComponent&) { fn(); }; };
    on(SelectAction, [this] { ChooseEmployees(); });
    on(BrowseAction, [this] { BrowseFile(); });
    on(OkAction, [this] { WritePackage(); });
    on(CancelAction, [this] { SetModalResult(platform::mrCancel); });
}

uint32_t TK8HrDataTransferOutFrame::GetDefaultSvcID() const { return hj::HrServiceID; }

void TK8HrDataTransferOutFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8HrDataTransferOutFrame::FilterOrgRange);
}

void TK8HrDataTransferOutFrame::FilterOrgRange(platform::TQELFilterEvent& e, TOrgRange& range) {
    if (e.Mode != 6) return;
    orgRange_ = range.Data.OrgRange;
    e.Handled = true;
}

void TK8HrDataTransferOutFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // The range may also arrive as an object announced here instead of through the filter. Either
    // way it is only passed on to the employee selector; it does not narrow the list or the
    // export.
    if (auto* range = dynamic_cast<TOrgRange*>(object)) orgRange_ = range->Data.OrgRange;
}

void TK8HrDataTransferOutFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption(Caption() + "数据上报向导");
    ShowEmployees();
}

void TK8HrDataTransferOutFrame::ContentChecked() {
    // The organisation always goes; photos go only with the personnel files, which cannot be
    // unticked while the photos are.
    clbContent.SetChecked(kOrgItem, true);
    const bool photos = clbContent.Checked(kPhotoItem);
    if (photos) clbContent.SetChecked(kFileItem, true);
    clbContent.SetItemEnabled(kFileItem, !photos);
}

// Column 3, for example, reads kColumns[2] and gives "Order By JC_BM.StdName". A number outside 1
// to 4 leaves the current order alone. The names must follow the order of the list's columns and
// be valid in the query of ShowEmployees.
void TK8HrDataTransferOutFrame::OrderBy(int column) {
    static const char* const kColumns[] = {"billcode", "EmpName", "JC_BM.StdName", "HR_EmpType.StdName"};
    if (column < 1 || column > 4) return;
    order_ = std::string("Order By ") + kColumns[column - 1];
    ShowEmployees();
}

void TK8HrDataTransferOutFrame::ShowEmployees() {
    // chosen_ is pasted straight between the brackets, so it must already be quoted and
    // comma-separated. When it is empty the condition is dropped altogether, because "In ()" is
    // not valid SQL.
    const std::string chosen = chosen_.empty() ? std::string() : " And e.EmpGuid In (" + chosen_ + ")";
    // The "*=" is the old SQL Server outer join: an employee without a matching department is
    // still listed, with an empty department. The employee type is joined by plain equality, so a
    // row without a matching type drops out.
    auto rs = HrOpenSql(
        "select e.billcode,e.empname,JC_BM.stdname,Hr_EmpType.StdName EmpTypeName,e.EmpGuid from hr_empbaseinfo "
        "e,JC_BM,  Hr_EmpType where e.deptguid *= JC_BM.orgguid and e.empstatusid=Hr_EmpType.RwID   " +
        chosen + "  " + order_);
    // Clearing comes before the test of the record set, so a query that yields none leaves an
    // empty list and a count of 0, and WritePackage then refuses to run.
    lvEmp.Clear();
    if (rs)
        for (rs->First(); !rs->Eof(); rs->Next())
            lvEmp.AddItem(rs->Fields(0).AsString(),
                          {rs->Fields(1).AsString(), rs->Fields(2).AsString(), rs->Fields(3).AsString()},
                          rs->Fields(4).AsString());
    lbCount.SetCaption("已选择员工人数：" + std::to_string(lvEmp.Items.size()));
}

void TK8HrDataTransferOutFrame::ChooseEmployees() {
    platform::THrFilterEmpSelect select;
    select.Data.MultiSelect = true;
    select.Data.EmpGuids = chosen_;
    select.Data.OrgRange = orgRange_;
    platform::GetUIMgr().OpenFrame(this, platform::omModal, kEmpSelectFrame, &select);
    // Leaving the selector without confirming keeps the earlier choice and the list as they were.
    if (!select.Data.Confirmed) return;
    chosen_ = QuotedGuidList(select.Data.EmpGuids);
    ShowEmployees();
}

void TK8HrDataTransferOutFrame::BrowseFile() {
    platform::TSaveDialog dialog;
    dialog.Title = "传出数据包";
    dialog.Filter = "*.mdb|*.mdb";
    dialog.FileName = edFile.Text() + "传出数据包.mdb";
    if (!dialog.Execute()) return;
    edFile.SetText(WithPackageExtension(dialog.FileName));
}

void TK8HrDataTransferOutFrame::WritePackage() {
    if (edFile.Text().empty()) {
        platform::K8MsgHint("您还没有指定传出文件位置，请指定!");
        return;
    }
    // This looks at the listed rows, not at chosen_. With no choice made it passes as long as the
    // query found employees, and the export then covers everyone.
    if (lvEmp.Items.empty()) {
        platform::K8MsgHint("您还没有选择需要传出数据的员工，请选择!");
        return;
    }
    // JC_BM goes in first and without a condition. The personnel tables follow only when their
    // item is ticked, and share one condition on EMPGUID; with chosen_ empty that condition is
    // empty too and the tables are not restricted.
    TTransferTables tables = {{"JC_BM", {}}};
    if (clbContent.Checked(kFileItem)) {
        const std::string condition = chosen_.empty() ? std::string() : "Where EMPGUID IN (" + chosen_ + ")";
        for (const auto& table : HrPersonnelTables()) tables.push_back({table, {"", condition}});
    }
    auto request = NewRequest();
    try {
        // The cursor object belongs to the try block, so it is gone before the success or the
        // failure message appears.
        const platform::TBusyCursor busy;
        TDataTransfer(request, edFile.Text(), tables, clbContent.Checked(kPhotoItem)).ExcuteExport();
    } catch (const platform::EQELException& e) {
        platform::K8MsgHint(std::string("数据上报文件生成失败！") + e.what());
        return;
    }
    platform::K8MsgHint("数据上报文件生成成功！");
}

K8_REGISTER_FRAMES(TK8HrDataTransferOutFrame);

}  // namespace hr_client
