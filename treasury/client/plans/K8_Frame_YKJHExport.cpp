/*
 * Carries summary plans out to .da_ exchange files and brings answer files back in, through two
 * modal dialogs that take their page index and fund nature from the caller's filter. On export
 * each ticked number is resolved to its unit plans, queried, written and marked, and a plan that
 * fails adds a line to the failure text while the next one goes on. The unit plan numbers pass
 * from GetMXDHByZJDH to QuerySql through details_, so the lookup has to run before the query. On
 * import the whole work runs inside CustomizeFrame: the file is decrypted and checked line by
 * line, its summary numbers are collected, and then come the question about a repeated import, the
 * service's check and the import call.
 */
#include "K8_Frame_YKJHExport.h"

#include <filesystem>
#include <fstream>

#include "K8_Util_JZZFCtrl.h"
#include "K8_Util_SynchronousData.h"
#include "K8_Util_YKJHSummaryList.h"
#include "K8_job_JZZF.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;
namespace fs = std::filesystem;

namespace {
// A summary-plan number read from a file may reach SQL texts: digits and
// letters only.
bool PlainNumber(const std::string& s) {
    // Without this an empty number would pass, since the loop below would have nothing to refuse.
    if (s.empty()) return false;
    // The bytes are taken as unsigned because std::isalnum is undefined for negative values, which
    // the bytes of Chinese text can give as plain char.
    for (unsigned char c : s)
        if (!std::isalnum(c)) return false;
    return true;
}
}  // namespace

// ---- export

TK8YKJHExport::TK8YKJHExport() {
    SetBounds(0, 0, 480, 360);
    plBottom.SetAlign(alBottom);
    plBottom.SetHeight(40);
    LvList.SetAlign(alClient);
    LvList.CheckBoxes = true;
    LvList.Columns = {{"选中", 40}, {"计划单号", 140}, {"计划名称", 260}};
    BuIn.SetBounds(300, 8, 75, 23);
    BuCancel.SetBounds(385, 8, 75, 23);
    BuCancel.ModalResult = mrCancel;
    // This button gets no modal result: BuInClick closes the dialog itself after success and
    // leaves it open after a refusal or a failure.
    BuIn.OnClick = [this](TComponent&) { BuInClick(); };
    BuCancel.OnClick = [this](TComponent&) { SetModalResult(mrCancel); };
}

// Binds FilterEditData to the caller's filter; page_ and zjxz_ have to be set this way before
// CustomizeFrame reads them.
void TK8YKJHExport::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TK8YKJHExport::FilterEditData, 1);
}

void TK8YKJHExport::FilterEditData(TQELFilterEvent& e, TZJXZCondiFilter& atom) {
    // In other modes the event is left unhandled and the fields keep their values.
    if (e.Mode != 6) return;
    page_ = atom.ZJXZID;
    zjxz_ = atom.ZJXZDM;
    e.Handled = true;
}

// Fills the list with the plans that may be exported from the caller's page. Page 0 selects the
// states '01' and '03', page 1 selects '04', and another page is refused with a message. The code
// counts on that message ending the method, because states would still be empty and "in ()" is not
// valid SQL.
void TK8YKJHExport::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("用款计划导出");
    std::string states;
    if (page_ == 0)
        states = "'01','03'";
    else if (page_ == 1)
        states = "'04'";
    else
        RaiseMsgToUI("已批复的用款计划无法导出财政。");
    auto& context = GetK8Context();
    // The nvl keeps plans whose LSBHZT_DM is null: a null compared with "not in" gives neither
    // true nor false, and the row would drop out. The condition on org."LEVEL" likewise drops
    // plans without a matching unit, although the join is a left join.
    std::string sql = "select zy.jhdh, zy.jhmc from jzzf_ykjhzy zy left join sys_orgunit org on org.orgguid = zy.dwbh"
                      " where zy.nd = " + treasury_models::GetJZZFCurrYear(context.GetCurrLoginDate()) +
                      " and org.\"LEVEL\" = 1 and nvl(zy.lsbhzt_dm,' ') not in ('02','03') and zy.jhzt_dm in (" +
                      states + ") and zy.zjxz_dm = " + QuotedStr(zjxz_);
    // When GetFSQYZT answers true, plans have to stand at FSZT_DM '03' to be listed.
    sql += treasury_models::GetFSQYZT(context) ? " and zy.FSZT_DM = '03' order by zy.jhdh" : " order by zy.jhdh";
    auto rs = context.OpenRecordSet(sql);
    if (rs->Eof()) RaiseMsgToUI("没有可进行导出的用款计划单!");
    for (; !rs->Eof(); rs->Next()) {
        auto& item = LvList.AddItem("", {rs->FieldByName("jhdh").AsString(), rs->FieldByName("jhmc").AsString()});
        // BuInClick casts this value back to std::string, so the type stored here and the cast
        // there have to stay the same.
        item.Data = rs->FieldByName("jhdh").AsString();
    }
}

void TK8YKJHExport::FinalFrame() {
    chosen_.clear();
    details_.clear();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8YKJHExport::BuInClick() {
    // The choice is built anew on each click, because the dialog can stay open after a failure and
    // be used again.
    chosen_.clear();
    for (const auto& item : LvList.Items)
        if (item.Checked) chosen_.push_back(std::any_cast<std::string>(item.Data));
    if (chosen_.empty()) {
        K8MsgHint("请选择需要导出的用款计划单");
        return;
    }
    std::string folder;
    if (!SelectDirectory("请选择进行存放的目录", "", folder)) return;
    folder = Trim(folder);
    std::error_code ec;
    // With the error code passed in, a path that cannot be read answers false here and does not
    // throw.
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        K8MsgHint("您所选择的目录不存在。");
        return;
    }
    // DoYKJHExport answers one text for all failures; plans that were written are already marked
    // by the time it is shown.
    const std::string failures = DoYKJHExport(folder);
    if (!failures.empty()) {
        K8MsgHint(failures);
        return;
    }
    K8MsgHint("导出完成!");
    SetModalResult(mrOk);
}

// Goes from the summary's number to its JHZYBH and from there to the plans that carry this key in
// zjhzbh. The list is cleared first, so a summary without unit plans leaves details_ empty and not
// filled with those of the plan before.
bool TK8YKJHExport::GetMXDHByZJDH(const std::string& summaryNumber) {
    details_.clear();
    auto rs = GetK8Context().OpenRecordSet(
        "select JHDH from jzzf_ykjhzy where zjhzbh in (select jhzybh from jzzf_ykjhzy where jhdh = ?) order by JHDH",
        {Variant(summaryNumber)});
    for (; !rs->Eof(); rs->Next()) details_.push_back(rs->FieldByName("JHDH").AsString());
    return !details_.empty();
}

// Builds the query from details_, which must not be empty because it fills two "in (...)" lists.
// DoYKJHExport ensures this by skipping a summary for which GetMXDHByZJDH answers false.
std::string TK8YKJHExport::QuerySql() {
    auto& context = GetK8Context();
    const std::string l11 = std::to_string(treasury_models::GetFWHFOrgLevel(context, "11"));
    const std::string l12 = std::to_string(treasury_models::GetFWHFOrgLevel(context, "12"));
    const std::string units = YKJHNumberList(details_);
    // Accepts the given level itself and the range from its negative up to 1. With l = "3" the
    // levels 3 and -3 to 1 pass, while 2 does not.
    auto levelIn = [](const std::string& l) {
        return "(org.\"LEVEL\" = " + l + " or org.\"LEVEL\" between -" + l + " and 1)";
    };
    // The order of the columns is the file format, and names are not written along with the rows.
    // The import relies on three positions counted from 0: 3 is SumNo, 6 is Eid and 9 is Mid. A
    // column added, removed or moved here has to be matched by YKJHFileFieldCount and by those
    // indexes. SumNo is the plan's own number for a unit of level 1; for other units it is the
    // smallest lsbh among the matching lines of the level 1 plans under the same summary.
    return "select a.nd as DataYear, b.LSBH as PlanId, b.YF as PlanMonth,\n"
           "       case when org.\"LEVEL\" = 1 then a.jhdh else\n"
           "         (select min(n.lsbh) from JZZF_YKJHZY m left join JZZF_XVYKJH n on n.jhzybh = m.jhzybh\n"
           "           where n.nd = b.nd and n.yf = b.yf and n.yszbbh = b.yszbbh and n.zjxz_dm = b.zjxz_dm\n"
           "             and n.sqfl_dm = b.sqfl_dm and n.yslx_dm = b.yslx_dm and n.zffs_dm = b.zffs_dm\n"
           "             and m.dwbh in (select orgguid from sys_orgunit where \"LEVEL\" = 1)\n"
           "             and m.zjhzbh = a.zjhzbh and m.jhdh in (" + units + ")) end as SumNo,\n"
           "       '' as TimeNo, case when a.SBLX_DM = '01' then 0 else 1 end as AdjustFlag,\n"
           "       org.stdcode as Eid, org.qinglancode as ECode, a.YSLX_DM as BKid, b.ZJXZ_DM as Mid,\n"
           "       yszb.zclx_dm as IPid, b.ZFFS_DM as Pid, yskm.stdcode as Bid, ysxm.stdcode as Iid,\n"
           "       '' as EKid, '' as Wid, '' as Vid, b.SBJE as Money, b.SBJE as ApproveMoney, b.LRSJ as DataDate,\n"
           "       '' as IniPlanId, '' as BudgId,\n"
           "       case when instr(jhlx.stdname, '半年') > 0 then 1 else 2 end as editRole, '' as ModiFlag,\n"
           "       case when b.SJZT_BZ = 'N' then 0 else 1 end as dataType, '' as DeptSumid, '' as IniDeptSumid,\n"
           "       '' as Receiver, '' as ReceiveBank, '' as RecBankaccount,\n"
           "       case when jhzt.stdname = '驳回' then 2 else 1 end as ReTranType, b.SQFL_DM as TimePro,\n"
           "       0 as PlanSource\n"
           "  from JZZF_YKJHZY a\n"
           "  left join JZZF_XVYKJH b on a.JHZYBH = b.JHZYBH\n"
           "  left join Sys_OrgUnit org on a.dwbh = org.orgguid\n"
           "  left join jc_jhlx jhlx on a.jhlx_dm = jhlx.stdcode\n"
           "  left join jc_yszb yszb on b.Yszbbh = yszb.yszbbh\n"
           "  left join jc_yskm yskm on yszb.yskmbh = yskm.yskmbh\n"
           "  left join jc_ysxm ysxm on yszb.ysxmbh = ysxm.ysxmbh\n"
           "  left join jc_jhzt jhzt on a.jhzt_dm = jhzt.stdcode\n"
           " where ((a.zjxz_dm = '11' and " + levelIn(l11) + ") or (a.zjxz_dm <> '11' and " + levelIn(l12) + "))\n"
           "   and a.JHDH in (" + units + ")\n"
           " order by a.JHDH, b.LSBH";
}

std::vector<std::vector<std::string>> TK8YKJHExport::QueryRows() {
    std::vector<std::vector<std::string>> rows;
    auto rs = GetK8Context().OpenRecordSet(QuerySql());
    // The width is taken from the record set, so it follows the select list in QuerySql.
    const int n = rs->FieldCount();
    for (; !rs->Eof(); rs->Next()) {
        std::vector<std::string> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row.push_back(rs->Fields(i).AsString());
        rows.push_back(std::move(row));
    }
    return rows;
}

// Sets both state columns in one statement. JHZT_DM '04' is the state that page 1 of the export
// list selects, so a marked plan can be found there for another export.
void TK8YKJHExport::MarkPlan(const std::string& summaryNumber) {
    GetK8Context().ExecuteSQL("update JZZF_YKJHZY set JHWZ_DM='06', JHZT_DM='04' where JHDH in (" +
                              YKJHNumberList({summaryNumber}) + ")");
}

std::string TK8YKJHExport::DoYKJHExport(const std::string& folder) {
    std::string failures;
    for (const auto& s : chosen_) {
        // This has to come before QueryRows, which reads the details_ filled here.
        if (!GetMXDHByZJDH(s)) {
            failures += "单号[" + s + "]通过汇总单号，获取基层明细单号时出现错误，导出失败!\r\n";
            continue;
        }
        const fs::path da = fs::path(folder) / (s + ".da_");
        std::error_code ec;
        if (fs::exists(da, ec)) {
            // When the user keeps the present file, the plan is marked all the same and adds no
            // failure line.
            if (!K8MsgAsk(s + ".da_文件已经存在,是否覆盖？")) {
                MarkPlan(s);
                continue;
            }
            fs::remove(da, ec);
        }
        bool written = false;
        // An EQELException from the query or the writing turns into a failure line for this plan,
        // so the remaining plans still get their turn.
        try {
            // The plain copy lives in a private folder; the scrambled file
            // replaces the target only when it was written whole.
            written = WriteDaFile(folder, s, QueryRows());
        } catch (const EQELException&) {
            written = false;
        }
        if (!written) {
            failures += "单号[" + s + "]导出失败!\r\n";
            continue;
        }
        // Reached only after the file was written; a failed plan keeps its state and stays in the
        // list.
        MarkPlan(s);
    }
    return failures;
}

// ---- import

void TK8YKJHImport::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TK8YKJHImport::FilterEditData, 1);
}

void TK8YKJHImport::FilterEditData(TQELFilterEvent& e, TZJXZCondiFilter& atom) {
    if (e.Mode != 6) return;
    page_ = atom.ZJXZID;
    zjxz_ = atom.ZJXZDM;
    e.Handled = true;
}

// The frame does its work before it is ever used as a dialog. An EAbort ends the import without a
// message, while the text of another EQELException is shown.
void TK8YKJHImport::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    try {
        YKJHImport();
    } catch (const EAbort&) {
    } catch (const EQELException& e) {
        K8MsgHint(e.what());
    }
    // The result is mrOk after a cancelled or refused import too, so a caller that reloads on mrOk
    // does so each time.
    SetModalResult(mrOk);
}

std::string TK8YKJHImport::TransactData(const std::vector<std::string>& fields) const {
    // The count is checked first because the next line reads fields[9] without a check of its own.
    if (int(fields.size()) != YKJHFileFieldCount) return "文件格式不正确！";
    if (fields[9] != zjxz_) return "文件跟当前单据的资金性质不一致！";
    return {};
}

// Fills data.Arrx with the split lines. One bad line refuses the whole file; Arrx may then hold
// the lines before it, so the caller must not use data after false.
bool TK8YKJHImport::ReadFile(const std::string& fileName, TYKJHImportData& data) {
    std::error_code ec;
    if (UpperCase(fs::path(fileName).extension().string()) != ".DA_" || !fs::is_regular_file(fileName, ec)) {
        K8MsgHint("文件格式不正确！");
        return false;
    }
    std::string bytes;
    {
        // The block limits the life of the decrypted copy to the reading. The stream is declared
        // after the folder and is therefore closed before the folder object is destroyed.
        TPrivateWorkFolder work;
        const fs::path plain = work.Path() / "Temp.txt";
        if (!TFileEncrypt().decryptFile(fileName, plain.string())) {
            K8MsgHint("文件格式不正确！");
            return false;
        }
        std::ifstream in(plain, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> lines;
    // Splits at line feeds and drops a carriage return before them. "a\r\nb\r\n" gives "a" and
    // "b": after the second line p is 6, the size of the text, so the final line end adds no empty
    // line. A last line without a line end is taken as well.
    for (size_t p = 0; p < bytes.size();) {
        size_t e = bytes.find('\n', p);
        if (e == std::string::npos) e = bytes.size();
        std::string line = bytes.substr(p, e - p);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        p = e + 1;
    }
    if (lines.empty()) {
        K8MsgHint("文件格式不正确！");
        return false;
    }
    data.Arrx.clear();
    data.Arrx.reserve(lines.size());
    for (const auto& gbk : lines) {
        std::vector<std::string> fields;
        try {
            fields = SplitDaLine(fromGbk(gbk));
        } catch (const EConvertError&) {
            K8MsgHint("文件格式不正确！");
            return false;
        }
        const std::string error = TransactData(fields);
        if (!error.empty()) {
            K8MsgHint(error);
            return false;
        }
        data.Arrx.push_back(std::move(fields));
    }
    return true;
}

// Looks for a plan under the file's summaries that has not reached the state the file would bring:
// '03' for a rejection, '05' otherwise. One such plan is enough to go on without asking. The user
// is asked when none is found, which is also the case when no plan belongs to these numbers.
bool TK8YKJHImport::ImportFlag(const TYKJHImportData& data) {
    std::string sql;
    if (data.BoHuiFlag)
        sql = "select * from JZZF_YKJHZY where JHZT_DM not in ('03') and dwbh in (select orgguid from sys_orgunit"
              " where \"LEVEL\" = 1) and ZJHZBH in (select JHZYBH from JZZF_YKJHZY where jhdh in (" +
              data.ZGTempDH + ")) ";
    else
        sql = "select * from JZZF_YKJHZY where JHZT_DM not in ('05') and ZJHZBH in (select JHZYBH from JZZF_YKJHZY "
              "where jhdh in (" + data.ZGTempDH + ")) ";
    auto rs = GetK8Context().OpenRecordSet(sql);
    if (!rs->Eof()) return true;
    return K8MsgAsk("该文件已经导入,是否覆盖？");
}

// Sends the lines with the two unit levels that QuerySql uses as well. An EQELException counts as
// a failed check, so the caller has a single answer to test.
bool TK8YKJHImport::CheckData(const TYKJHImportData& data) {
    auto& context = GetK8Context();
    try {
        auto request = NewJZZFRequest();
        auto& job = request.Add<TYKJHImportJob>(jm_ZJZF_YKJHImport);
        job.Data.ZGTempDH = data.ZGTempDH;
        job.Data.OrgLevel11 = treasury_models::GetFWHFOrgLevel(context, "11");
        job.Data.OrgLevel12 = treasury_models::GetFWHFOrgLevel(context, "12");
        job.Data.BoHuiFlag = data.BoHuiFlag;
        job.AssignArrx(data.Arrx);
        request.Execute();
        return job.Data.IsSucceed;
    } catch (const EQELException&) {
        return false;
    }
}

void TK8YKJHImport::YKJHImport() {
    TOpenDialog dlg;
    dlg.Filter = "da_文件|*.da_";
    dlg.DefaultExt = "*.da_";
    if (!dlg.Execute()) return;
    TYKJHImportData data;
    if (!ReadFile(dlg.FileName, data)) return;
    auto& context = GetK8Context();
    std::vector<std::string> numbers;
    for (const auto& row : data.Arrx) {
        // BoHuiFlag starts as true, and one line whose unit has a level other than 1 is enough to
        // clear it. With units of levels 1, 1 and 2 the file counts as an approval. A code that is
        // not found leaves the flag as it is.
        auto rs = context.OpenRecordSet("select RwID from Sys_OrgUnit where stdcode = ? and \"LEVEL\" <> 1",
                                        {Variant(row[6])});
        if (!rs->Eof()) data.BoHuiFlag = false;
        // The check has to precede YKJHNumberList, because ImportFlag joins the resulting list
        // into its SQL as text. The unit code in row[6] goes in as a bound parameter instead.
        if (!PlainNumber(row[3])) {
            K8MsgHint("文件中的汇总计划单号[" + row[3] + "]不正确！");
            return;
        }
        numbers.push_back(row[3]);
    }
    data.ZGTempDH = YKJHNumberList(numbers);
    if (!ImportFlag(data)) return;
    if (!CheckData(data)) {
        K8MsgHint("文件内容与系统数据不一致!");
        return;
    }
    TYKJHImJobData rec;
    rec.ZGTempDH = data.ZGTempDH;
    rec.BoHuiFlag = data.BoHuiFlag;
    rec.Arrx = data.Arrx;
    try {
        SimpleCall(rec, 0, 0, TGUID{}, {0, 1, 3});
    } catch (const EQELException&) {
        // The exception is turned into a message, so the one test below covers a call that threw
        // and a call that answered with a text.
        rec.Msg = "failed";
    }
    K8MsgHint(rec.Msg.empty() ? "导入完成!" : "导入失败!");
}

K8_REGISTER_FRAMES(TK8YKJHExport, TK8YKJHImport);

}  // namespace treasury_client
