/*
 * Exports the budget data or the project texts of one chosen unit into a folder. SelActExecute
 * checks the right, copies year, batch and marked unit into selection_, and starts one of two
 * exports that run alike: server check, folder choice, tables written as .txt, coding pass, extra
 * tables, removal of the plain files. The chosen unit is held in the tree as image index 2, not as
 * the tree's own selection. Later steps read selection_, so GetBaseInfo has to run before them.
 */
#include "K8_Frame_SelUnits.h"

#include <filesystem>

#include "K8_Frame_JZZF_ProgressBar.h"
#include "K8_job_TransferData.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
namespace fs = std::filesystem;
namespace TD = treasury_jobs::K8_job_TransferData;

namespace {

// Yields the one row that WriteVersionTable receives; %d is the unit's row id. The left joins keep
// the row when the unit has no industry type or work area. LEVEL decides BY4: 1 gives '10', 2 and
// 3 give '11', -2 to -4 give '01', and anything else an empty text. The text passes through
// Format, so a literal percent sign would have to be doubled.
const char* const kUnitSql =
    R"SQL(SELECT (select ysnd from jc_dqyspc) as YSNF,sys_orgunit.shoulvcode as DWDM0,Jc_IndustryType.Stdcode  as DWLX,sys_orgunit.stdcode as DWDM, sys_orgunit.stdname as DWMC,'140' as DWDM1J,sys_orgunit.orgaddress as DWADDR,sys_orgunit.orgtel as DWTEL,sys_orgunit.orgfax as DWCZ,sys_orgunit.orgpostalcode as DWYB,'' as DWPASS, sys_orgunit.orgmanager as DWFZR,sys_orgunit.hrsoftmanager as DWCWFZR,sys_orgunit.hrmanager as DWLXR,'' as BY1,'' as BY2,(case when sys_orgunit."LEVEL"=2 then '' when sys_orgunit."LEVEL"=3 then '' else '底层单位' end) as BY3,(case when sys_orgunit."LEVEL"=1 then '10' when sys_orgunit."LEVEL"=2 then '11' when sys_orgunit."LEVEL"=-2 then '01' when sys_orgunit."LEVEL"=3 then '11'  when sys_orgunit."LEVEL"=-3 then '01' when sys_orgunit."LEVEL"=-4 then '01' else '' end) as BY4,'110101' as DWDQ,'' as XFBZ,sys_orgunit."LEVEL" as DWJC  from sys_orgunit left outer join Jc_IndustryType on sys_orgunit.industrytypeid=Jc_IndustryType.Rwid left outer join Jc_EmpArea on sys_orgunit.WorkAreaId = Jc_EmpArea.Rwid where sys_orgunit.rwid=%d)SQL";

// Tail of a message whose middle is the server's ErrMsg, which both exports place after "有科目".
const char* const kSortMsg = "下的排序号不连续，请重新排序!";

}  // namespace

TK8FrmSelUnits::TK8FrmSelUnits() {
    SetBounds(0, 0, 460, 520);
    ToolBar1.SetAlign(alTop);
    ToolBar1.ShowCaptions = true;
    auto& export_ = ToolBar1.Create<TToolButton>("tbExport");
    export_.SetCaption("导出");
    export_.OnClick = [this](TComponent&) { SelAct.Execute(); };
    ToolBar1.Create<TToolButton>("tbExit").SetAction(&ExitAct);
    SelAct.OnExecute = [this](TComponent&) { SelActExecute(); };
    ExitAct.OnExecute = [this](TComponent&) { CloseParentForm(); };
    GroupBox1.SetAlign(alClient);
    K8TVOrg.SetAlign(alClient);
    K8TVOrg.ReadOnly = true;
    K8TVOrg.OnClick = [this](TComponent&) { K8TVOrgClick(); };
    RadioGroup1.SetCaption("导出对象");
    RadioGroup1.SetAlign(alBottom);
    RadioGroup1.Columns = 3;
    RadioGroup1.Items = {"部门预算数据导出", "预算项目文本导出"};
    // The index chooses the export: 0 is the budget data, 1 the project texts. GetBaseInfo and
    // SelActExecute test these numbers, so the order of Items matters.
    RadioGroup1.SetItemIndex(0);
}

uint32_t TK8FrmSelUnits::GetDefaultSvcID() const { return JZZFServiceID; }

void TK8FrmSelUnits::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    selection_ = std::make_unique<TSelectedUnitsFilter>();
    // Gives the coder its two message callbacks before an export can use it in RunCodingPass.
    coder_.Bind([](const std::string& m) { K8MsgHint(m); }, ShowMessage);
}

void TK8FrmSelUnits::FinalFrame() {
    selection_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8FrmSelUnits::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("数据导出");
    CreateOrgTree(K8TVOrg);
}

// Returns null when the node holds no TOrgNode. Callers dereference the result directly, which
// works because CreateOrgTree stores one in each node it adds.
const TK8FrmSelUnits::TOrgNode* TK8FrmSelUnits::NodeData(const TTreeNode& node) {
    return std::any_cast<TOrgNode>(&node.Data);
}

// Builds the tree from the login unit downwards, using the codes alone: a child's code is its
// parent's code plus three characters. The query's ordering by StdCode puts a parent ahead of its
// children, and the parent search below depends on that.
void TK8FrmSelUnits::CreateOrgTree(TTreeView& tree) {
    auto& ctx = GetK8Context();
    TUpdateScope<TTreeView> update(tree);
    tree.Clear();
    const std::string loginCode =
        ctx.OpenValue(Format("select StdCode from sys_orgunit where rwid=%0:d", {ctx.GetOrgRwID()})).AsString();
    auto rows = ctx.OpenRecordSet(Format(
        " select RwID,StdName,StdCode,\"LEVEL\" from Sys_OrgUnit where stdcode like '%0:s%%' order by StdCode",
        {StringReplace(loginCode, "'", "''", rfReplaceAll)}));
    TTreeNode* last = nullptr;
    size_t prevLength = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TOrgNode data{rows->FieldByName("RwID").AsInteger(), rows->FieldByName("StdCode").AsString(),
                      rows->FieldByName("StdName").AsString(), rows->FieldByName("LEVEL").AsInteger()};
        // Climbs from the previous node, one level for each three characters that the new code is
        // not longer. After a code of length 9, one of length 12 becomes its child, one of length
        // 9 climbs once and becomes a sibling, and one of length 6 climbs twice.
        TTreeNode* parent = last;
        for (size_t compared = data.StdCode.size(); parent && prevLength >= compared; compared += 3)
            parent = parent->Parent();
        const std::string text = Format("(%s) %s", {data.StdCode, data.StdName});
        const size_t length = data.StdCode.size();
        auto& node = tree.AddChild(parent, text, data);
        SetNodeIndex(node, 1);
        last = &node;
        prevLength = length;
    }
    if (TTreeNode* first = tree.GetFirstNode()) {
        tree.SetSelected(first);
        first->Expand(false);
        // A login unit without sub-units is marked at once, as there is nothing to choose.
        if (tree.Count() == 1 && NodeData(*first)->RwID == ctx.GetOrgRwID()) SetNodeIndex(*first, 2);
    }
}

void TK8FrmSelUnits::SetNodeIndex(TTreeNode& node, int image) {
    node.ImageIndex = image;
    node.SelectedIndex = image;
}

// Image 1 means not chosen. Resetting every node first keeps at most one unit marked.
void TK8FrmSelUnits::ClearAllSelected() {
    for (TTreeNode* n : K8TVOrg.AllNodes()) SetNodeIndex(*n, 1);
}

void TK8FrmSelUnits::K8TVOrgClick() {
    TTreeNode* node = K8TVOrg.Selected();
    if (!node) return;
    ClearAllSelected();
    SetNodeIndex(*node, 2);
    // The mark stays in the image index, which GetBaseInfo reads, so dropping the tree's own
    // selection loses nothing.
    K8TVOrg.SetSelected(nullptr);
}

void TK8FrmSelUnits::SelActExecute() {
    if (!GetK8Context().HasResourceRight(18438)) {
        K8MsgHint("没有当前操作的权限！");
        return;
    }
    // GetBaseInfo comes first because CheckInput judges the unit id it stores.
    if (!GetBaseInfo() || !CheckInput()) return;
    if (RadioGroup1.ItemIndex() == 0)
        ExportDatasFromBMYS();
    else
        ExportDatasFromXMMng();
}

bool TK8FrmSelUnits::GetBaseInfo() {
    TYSPCInfoFilter info;
    DoFilterObject(info, 1);
    // The project texts take the balance year, the budget data the budget year.
    selection_->SetGetYSND(RadioGroup1.ItemIndex() == 1 ? info.Data.JYND : info.Data.YSND);
    selection_->SetGetSBPC(info.Data.SBPCID);
    if (!K8TVOrg.GetFirstNode()) {
        K8MsgHint("没有组织结构！");
        return false;
    }
    // Cleared first, so that a unit from an earlier export cannot remain when nothing is marked.
    // The id 0 then makes CheckInput refuse.
    selection_->SetGetSelOrgID(0);
    selection_->SetGetSelStdCode("");
    selection_->SetGetOrgLevel(0);
    for (TTreeNode* n : K8TVOrg.AllNodes()) {
        if (n->ImageIndex != 2) continue;
        const TOrgNode* d = NodeData(*n);
        selection_->SetGetSelOrgID(d->RwID);
        // The code is stored in its export form, which the exports use in file names; the tree
        // keeps the original.
        selection_->SetGetSelStdCode(GetExportFileStdCode(d->StdCode));
        selection_->SetGetStdName(d->StdName);
        selection_->SetGetOrgLevel(d->Level);
        break;
    }
    return true;
}

bool TK8FrmSelUnits::CheckInput() {
    if (RadioGroup1.ItemIndex() < 0) {
        K8MsgHint("请先选择导出对象！");
        return false;
    }
    if (selection_->GetSelOrgID() == 0) {
        K8MsgHint("请先选择一个组织机构！");
        return false;
    }
    return true;
}

// ---- budget data of one unit ------------------------------------------------------------------

bool TK8FrmSelUnits::CheckInfoFromBMYS() {
    {
        // The first of two server checks. A non-empty ErrMsg means failure, and its records are
        // shown in a window before the export is given up.
        auto request = NewRequest();
        auto& job = request.Add<TransferDataJob>(jm_TransData_CheckXmSame);
        job.Data.YSND = selection_->GetYSND();
        job.Data.YSPCID = selection_->GetSBPC();
        job.Data.OrgID = selection_->GetSelOrgID();
        request.Execute();
        if (!job.Data.ErrMsg.empty()) {
            K8MsgHint(job.Data.ErrMsg);
            TProjectInfoFilter info;
            info.CheckResult = job.DataSet;
            // The id is that of TK8ProjectInfo, which picks the records out of info in its
            // CreateNotify.
            GetFrameMgr().ShowModalFrame(this, 0x13220100, &info);
            return false;
        }
    }
    // The second check concerns the sort numbers and is reached only when the first has passed.
    auto request = NewRequest();
    auto& job = request.Add<TransferDataJob>(jm_TransData_CheckXm);
    job.Data.YSND = selection_->GetYSND();
    job.Data.YSPCID = selection_->GetSBPC();
    job.Data.OrgID = selection_->GetSelOrgID();
    request.Execute();
    if (!job.Data.ErrMsg.empty()) {
        K8MsgHint("有科目" + job.Data.ErrMsg + kSortMsg);
        return false;
    }
    return true;
}

void TK8FrmSelUnits::ExportDatasFromBMYS() {
    // The server checks run before the folder is asked for, so a refused export touches no files.
    if (!CheckInfoFromBMYS()) return;
    std::string folder;
    if (!SelectDirectory("选择导出文件存放目录", "", folder)) return;
    std::vector<std::string> list;
    GetFileList(list, JoinPath(folder, "*.tx_"));
    // Only files matching *.tx_ lead to the question; an existing .txt file does not.
    if (!list.empty() && !K8MsgAsk("导出目录中存在文件，是否覆盖？")) return;
    DoFileFromBMYS(folder, selection_->GetYSND(), list);
}

void TK8FrmSelUnits::DoFileFromBMYS(const std::string& folder, int year, std::vector<std::string>& list) {
    const std::string code = Trim(selection_->GetSelStdCode());
    if (code.empty()) {
        K8MsgHint("组织机构编码不存在，请确认！");
        return;
    }
    // Tested before the progress window opens and anything is written, because the version file
    // copied near the end comes from this folder.
    const std::string source = BudgetSourceFolder(year, selection_->GetSBPC(), true);
    if (source.empty()) {
        K8MsgHint(Format("没有设置%d年度部门预算数据的来源目录，不能导出！", {year}));
        return;
    }
    TFrm_JZZF_ProgressBar progress(nullptr);
    progress.Show();
    progress.SetTitleInfo("正在导出部门预算数据......");
    progress.SetPosition(40);
    // Closes the progress window on every way out, early returns and exceptions included. It is
    // declared after progress and so destroyed before it.
    struct Closer {
        TFrm_JZZF_ProgressBar& P;
        ~Closer() { P.Close(true); }
    } closer{progress};
    std::vector<std::string> written;
    // Fills written with the plain files, which are deleted only once the coding pass and the
    // extra files have succeeded. An earlier return leaves them in the folder.
    if (!GetDataFromBMYS(folder, written, code)) {
        K8MsgHint("导出文件失败!");
        return;
    }
    // Must follow the writing of the tables, as the coding pass works on the .txt files found in
    // the folder. The DATA marker has been renamed to .VAL by then and is not picked up.
    GetFileList(list, JoinPath(folder, "*.txt"));
    progress.SetPosition(60);
    std::vector<std::string> uncoded;
    if (!RunCodingPass(coder_, list, BudgetCodingStop(year), uncoded)) {
        K8MsgHint("导出文件失败!");
        return;
    }
    if (!ExportSpecialBMYSDbfFile(folder, code, year, selection_->GetStdName())) return;
    const std::string version = code + "ver.db_";
    if (!CoypFileExt(BMYSPath(source + "/140ver.db_").string(), JoinPath(folder, version))) {
        K8MsgHint("生成文件" + version + "错误！");
        return;
    }
    DelFile(written);
    if (!list.empty())
        K8MsgHint("部门预算数据导出成功!" + UncodedNote(uncoded));
    else
        K8MsgHint("导出文件失败!");
}

bool TK8FrmSelUnits::GetDataFromBMYS(const std::string& folder, std::vector<std::string>& written,
                                     const std::string& exportCode) {
    try {
        auto request = NewRequest();
        // A level 1 unit uses a job method of its own; other units are exported by their id. Both
        // receive the same data.
        const bool top = selection_->GetOrgLevel() == 1;
        auto& job = request.Add<TransferDataJob>(top ? jm_TransData_TransData : jm_TransData_ExportBMYSByOrgID);
        job.Data.YSND = selection_->GetYSND();
        job.Data.YSPCID = selection_->GetSBPC();
        job.Data.DWDM = exportCode;
        job.Data.OrgLevel = selection_->GetOrgLevel();
        job.Data.OrgID = selection_->GetSelOrgID();
        if (job.Data.OrgID == 0) {
            K8MsgHint("导出数据失败！原因：组织单位编码不正确，请确认！");
            return false;
        }
        request.Execute();
        // Year and unit code lead each table's name: 2024, code 140001 and a FileName of ABC give
        // 2024140001ABC.txt.
        const std::string prefix = std::to_string(selection_->GetYSND()) + exportCode;
        for (int i = 0; i < job.Count(); ++i) {
            const auto& item = job.GetItem(i);
            const std::string path = JoinPath(folder, prefix + item.Data.FileName + ".txt");
            written.push_back(path);
            WriteTextTable(path, item.Data.FileContent);
        }
        const std::string ok = JoinPath(folder, exportCode + "export_ok.txt");
        WriteMarker(ok);
        // Listed in written, so this marker is deleted with the tables at the end.
        written.push_back(ok);
        // Written under a .txt name and then renamed, so DATA.VAL appears only after all tables
        // are in place. It is not added to written and therefore stays in the folder.
        const std::string marker = JoinPath(folder, exportCode + "DATA.txt");
        WriteMarker(marker);
        fs::rename(marker, JoinPath(folder, exportCode + "DATA.VAL"));
        return true;
    } catch (const EUIScriptFailure&) {
        // Has to stand before the general handler, so that a script failure reaches the caller
        // while other errors just become false.
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

bool TK8FrmSelUnits::ExportSpecialBMYSDbfFile(const std::string& folder, const std::string& exportCode, int year,
                                              const std::string& unitName) {
    return WriteBudgetReportList(folder, exportCode, unitName, year);
}

// ---- project texts of one unit ---------------------------------------------------------------

void TK8FrmSelUnits::ExportDatasFromXMMng() {
    // Unlike the budget export, this one asks for the folder first and has no question about
    // existing files.
    std::string folder;
    if (!SelectDirectory("选择导出文件存放目录", "", folder)) return;
    int year = 0;
    try {
        year = GetK8Context().OpenValue("SELECT YSND,YSPCID FROM jc_dqyspc").AsInteger();
    } catch (const std::exception&) {
        K8MsgHint("导出文件失败！");
        return;
    }
    {
        // The same sort number check as for the budget data, but the unit is given by code and
        // level instead of id and batch.
        auto request = NewRequest();
        auto& job = request.Add<TransferDataJob>(jm_TransData_CheckXm);
        job.Data.YSND = year;
        job.Data.DWDM = selection_->GetSelStdCode();
        job.Data.OrgLevel = selection_->GetOrgLevel();
        request.Execute();
        if (!job.Data.ErrMsg.empty()) {
            K8MsgHint("有科目" + job.Data.ErrMsg + kSortMsg);
            return;
        }
    }
    std::vector<std::string> written;
    if (!GetDataFromXMMng(folder, written, selection_->GetSelOrgID())) {
        K8MsgHint("导出文件失败!");
        return;
    }
    std::vector<std::string> list, uncoded;
    // The list is read after the tables are written; it feeds the coding pass and also decides the
    // final message.
    GetFileList(list, JoinPath(folder, "*.txt"));
    if (!RunCodingPass(coder_, list, 0, uncoded)) {
        K8MsgHint("导出文件失败!");
        return;
    }
    if (!ExportSpecialXMDbfFile(folder, selection_->GetSelOrgID(), selection_->GetSelStdCode())) return;
    // Reached only when coding and version table have succeeded, so the plain tables survive a
    // failure.
    DelFile(written);
    K8MsgHint(list.empty() ? "导出文件失败!" : "导出文件成功!");
}

bool TK8FrmSelUnits::GetDataFromXMMng(const std::string& folder, std::vector<std::string>& written, int32_t orgID) {
    const std::string code = Trim(selection_->GetSelStdCode());
    // The code goes into the table names and the marker, so an empty one ends the export before a
    // request is made.
    if (code.empty()) {
        K8MsgHint("组织机构编码不存在，请确认！");
        return false;
    }
    TFrm_JZZF_ProgressBar progress(nullptr);
    progress.Show();
    progress.SetTitleInfo("正在导出预算项目数据......");
    progress.SetPosition(60);
    // As in the budget export, closes the window on every return and on an exception.
    struct Closer {
        TFrm_JZZF_ProgressBar& P;
        ~Closer() { P.Close(true); }
    } closer{progress};
    int year = 0;
    try {
        year = GetK8Context().OpenValue("SELECT YSND FROM jc_dqyspc").AsInteger();
    } catch (const std::exception&) {
        K8MsgHint("导出文件失败!");
        return false;
    }
    try {
        auto request = NewRequest();
        auto& job = request.Add<TransferDataJob>(jm_TransData_TransPrj);
        job.Data.YSND = year;
        job.Data.YSPCID = 2;
        job.Data.OrgLevel = selection_->GetOrgLevel();
        job.Data.DWDM = code;
        // An id of 0 is refused before the request is sent.
        if (orgID == 0) {
            K8MsgHint("导出数据失败！原因：组织单位编码不正确，请确认！");
            return false;
        }
        job.Data.OrgID = orgID;
        request.Execute();
        if (!job.Data.IsSucceed) {
            K8MsgHint(job.Data.ErrMsg.empty() ? std::string("导出文件失败!") : job.Data.ErrMsg);
            return false;
        }
        progress.SetPosition(80);
        const int count = job.Count();
        for (int i = 0; i < count; ++i) {
            // The divisor is count - 2, so smaller counts take the fixed 100 and cannot divide by
            // zero. With 9 items, item 0 gives 0, item 4 gives 57 and item 7 gives 100.
            progress.SetPosition(count > 2 ? i * 100 / (count - 2) : 100);
            if (i > 7) {
                progress.SetPosition(100);
                break;
            }
            const auto& item = job.GetItem(i);
            const std::string path = JoinPath(folder, ReplaceDeptCode(item.Data.FileName, code) + ".txt");
            written.push_back(path);
            // Items 5 to 7 get no file of their own, since item 4 takes their content in. With 9
            // items that leaves files for 0 to 4; item 8 is joined too, and the loop ends on
            // reaching it. The path has already been recorded, so written may name files that were
            // not created.
            if (item.Data.FileContent.empty() || (i > 4 && i < 8)) continue;
            std::string text = item.Data.FileContent;
            if (i == 4)  // the project texts travel in five items, written as one table
                for (int k = 5; k <= 8 && k < count; ++k) text += job.GetItem(k).Data.FileContent;
            WriteTextTable(path, text);
        }
        const std::string marker = JoinPath(folder, code + "DATA.txt");
        // As with the budget data, DATA.VAL comes last, is not in written and remains after the
        // cleanup.
        WriteMarker(marker);
        fs::rename(marker, JoinPath(folder, code + "DATA.VAL"));
        return true;
    } catch (const EUIScriptFailure&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

bool TK8FrmSelUnits::ExportSpecialXMDbfFile(const std::string& folder, int32_t orgID, const std::string& exportCode) {
    // Declared outside the try block so that only the query's errors turn into the message here;
    // errors while writing the table are left to WriteVersionTable and the caller.
    IQELRecordSet unit;
    try {
        unit = GetK8Context().OpenRecordSet(Format(kUnitSql, {orgID}));
    } catch (const std::exception&) {
        K8MsgHint("生成文件" + Format("%Sver.db_", {exportCode}) + "错误！");
        return false;
    }
    return WriteVersionTable(folder, exportCode, unit);
}

K8_REGISTER_FRAMES(TK8FrmSelUnits);

}  // namespace treasury_client
