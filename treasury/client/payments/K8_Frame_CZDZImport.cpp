/*
 * Loads a finance-office workbook into the server's reconciliation data for one closing date.
 * OpenExcel drives the work: it checks the form fields, has ParseDataFile turn the workbook into
 * Rows, asks for confirmation when the month already has records, and sends Rows in an import job.
 * ParseDataFile must run before CheckData and the job, since both use what it leaves behind. Rows
 * keeps its positions, with dropped rows blanked, while data_ holds the indexes of the rows kept.
 */
#include "K8_Frame_CZDZImport.h"

#include <filesystem>

#include "K8_Util_JZZFCtrl.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

TK8FrmCZDZImport::TK8FrmCZDZImport() {
    SetCaption("财政对账导入");
    seMonth.MinValue = 1;
    seMonth.MaxValue = 12;
    seDay.MinValue = 1;
    seDay.MaxValue = 31;
    Button1.OnClick = [this](TComponent&) { Button1Click(); };
    BuIn.OnClick = [this](TComponent&) { BuInClick(); };
    BuCancel.OnClick = [this](TComponent&) { SetModalResult(mrCancel); };
}

void TK8FrmCZDZImport::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("财政对账导入");
    // The login date only seeds the three fields; the later steps read the fields, so the user's
    // changes count.
    const DateParts d = DecodeDate(GetK8Context().GetCurrLoginDate());
    seYear.SetValue(d.Year);
    seMonth.SetValue(d.Month);
    seDay.SetValue(d.Day);
}

void TK8FrmCZDZImport::FinalFrame() {
    Rows.clear();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8FrmCZDZImport::Button1Click() {
    TOpenDialog dialog;
    dialog.Filter = "Excel文件|*.xls";
    dialog.DefaultExt = "xls";
    if (dialog.Execute()) edFile.SetText(dialog.FileName);
}

std::string TK8FrmCZDZImport::GetOrgCode(const std::string& seal) {
    TK8UIContext& context = GetK8Context();
    return OrgCodeBySealPrefix(context, seal, treasury_models::GetFWHFOrgLevel(context, "11"));
}

// Strips commas and apostrophes so the text can be compared as an amount: "'1,234.50" becomes
// "1234.50". Other characters and empty text pass through unchecked.
std::string TK8FrmCZDZImport::GetMoney(const std::string& text) {
    std::string money;
    for (char c : text)
        if (c != ',' && c != '\'') money += c;
    return money;
}

bool TK8FrmCZDZImport::ParseDataFile(const std::string& file, std::string& error) {
    std::vector<int> read;
    data_.clear();
    error = ReadXlsRows(file, {1, 8, 2, 8, true}, Rows, read);
    if (!error.empty()) return false;
    TK8UIContext& context = GetK8Context();
    const std::vector<std::string> blank(8);
    for (int index : read) {
        auto& row = Rows[size_t(index)];
        // Cuts the five leading characters: "501012080505" gives "2080505", and a text of five
        // characters or fewer gives an empty subject. CheckData puts 50101 back in front for its
        // message.
        const std::string subject = row[2].size() > 5 ? row[2].substr(5) : std::string();
        auto detail = context.OpenRecordSet("select 1 from jc_yskm where stdcode = ? and \"LEVEL\"<0 ", {Variant(subject)});
        if (detail->Eof()) {
            // Blanked rather than erased, so the indexes in read and data_ still point at the
            // right rows.
            row = blank;  // not a detail subject: left out
            continue;
        }
        const std::string org = GetOrgCode(row[0]);
        // One unknown seal rejects the whole file, rows already converted included. The message is
        // built before the clear because row refers into Rows.
        if (org.empty()) {
            error = UnknownOrgMessage(row[0]);
            Rows.clear();
            data_.clear();
            return false;
        }
        row[0] = org;
        row[2] = subject;
        row[5] = GetMoney(row[5]);
        row[6] = GetMoney(row[6]);
        data_.push_back(index);
    }
    return true;
}

bool TK8FrmCZDZImport::CheckData(std::string& message) {
    message.clear();
    // Built from the same fields and in the same form as the job's RQ, so check and import mean
    // the same day.
    const std::string date = Trim(seYear.Text()) + "-" + Trim(seMonth.Text()) + "-" + Trim(seDay.Text());
    std::string differences;
    try {
        TK8UIContext& context = GetK8Context();
        for (int index : data_) {
            const auto& row = Rows[size_t(index)];
            // Only differing amounts come back: with 100 in row[5] and 50 in row[6], a stored '10'
            // amount of 100 is filtered out, while a stored '20' amount of 60 is returned. The
            // sort puts '10' before '20', which the text building below relies on.
            auto rs = context.OpenRecordSet(
                " select org.yqm,sj.yskmcode,sj.zffs_dm,nvl(sj.czdrje,0) from jzzf_czdz dz  left join jzzf_czdzsj sj on "
                "dz.dzbh=sj.czdzbbh  left join sys_orgunit org on dz.dwbh=org.orgguid  where org.stdcode=? and "
                "sj.yskmcode=?  and sj.lrrq=? and sj.zffs_dm in ('10','20')  and ((sj.zffs_dm='10' and sj.czdrje<>?) "
                "or (sj.zffs_dm='20' and sj.czdrje<>?))  order by sj.zffs_dm ",
                {Variant(row[0]), Variant(row[2]), Variant(date), Variant(row[5]), Variant(row[6])});
            std::string text;
            for (; !rs->Eof(); rs->Next()) {
                const std::string seal = rs->Fields(0).AsString();
                const std::string subject = rs->Fields(1).AsString();
                const std::string stored = rs->Fields(3).AsString();
                if (rs->Fields(2).AsString() == "10") {
                    text = "\r\n科目:50101" + subject + " 单位:" + seal + " 直接支付(文件):" + row[5] +
                           " 直接支付(系统):" + stored;
                } else if (text.empty()) {
                    // No '10' difference came first, so this one needs its own subject and unit
                    // heading; otherwise the '20' part is appended to the line already begun.
                    text = "\r\n科目:50101" + subject + " 单位:" + seal + " 授权支付(文件):" + row[6] +
                           " 授权支付(系统):" + stored;
                } else {
                    text += " 授权支付(文件):" + row[6] + " 授权支付(系统):" + stored;
                }
            }
            differences += text;
        }
    } catch (const std::exception&) {
        // A failed query ends here just as a malformed value does, and the differences gathered so
        // far are dropped.
        message = "格式不对!";
        return false;
    }
    if (!differences.empty())
        message = "文件提供数据与数据库数据存在差异如下:\r\n" + differences + "\r\n\r\n" + "是否继续导入？";
    return true;
}

void TK8FrmCZDZImport::OpenExcel() {
    if (Trim(seYear.Text()).empty()) return K8MsgHint("请选择年度!");
    if (Trim(seMonth.Text()).empty()) return K8MsgHint("请选择月份!");
    if (Trim(seDay.Text()).empty()) return K8MsgHint("请选择日!");
    if (Trim(edFile.Text()).empty()) return K8MsgHint("请选择文件!");
    std::string error;
    if (!ParseDataFile(edFile.Text(), error)) return K8MsgHint(error);
    TK8UIContext& context = GetK8Context();
    const std::string year = Trim(seYear.Text()), month = Trim(seMonth.Text());
    // Looks at year and month only, so data stored for another day of the month also leads to a
    // question.
    auto before = context.OpenRecordSet("select * from jzzf_czdz where nd = ? and yf = ? ",
                                        {Variant(year), Variant(month)});
    if (!before->Eof()) {
        std::string message;
        const bool checked = CheckData(message);
        if (!checked) return K8MsgHint(message);
        if (!message.empty()) {
            if (!K8MsgAsk(message)) return;
        } else if (!K8MsgAsk(Format("%d年%d月财政对账数据已经导入,是否继续？", {seYear.Value(), seMonth.Value()}))) {
            return;
        }
    }
    // Stays false unless the server reports success, so an EQELException and a refused job end in
    // the same failure message, with the dialog still open.
    bool done = false;
    try {
        auto request = NewJZZFRequest();
        auto& job = request.Add<TCZDZImportJob>(jm_ZJZF_CZDZImport);
        job.Data.RQ = year + "-" + month + "-" + Trim(seDay.Text());
        job.Data.ND = year;
        job.Data.YF = month;
        job.Data.RI = Trim(seDay.Text());
        job.Data.OrgLevel = treasury_models::GetFWHFOrgLevel(context, "11");
        // Passes the whole array, blanked rows included, not just those listed in data_.
        job.AssignArrx(Rows);
        request.Execute();
        done = job.Data.IsSucceed;
    } catch (const EQELException&) {
        done = false;
    }
    if (!done) return K8MsgHint("导入失败!");
    K8MsgHint("导入完成!");
    SetModalResult(mrOk);
    context.LogMsg("财政对账导入", "【鸿川总局】财政对账导入【" +
                                     std::filesystem::path(edFile.Text()).filename().string() + "】成功。");
}

K8_REGISTER_FRAMES(TK8FrmCZDZImport);

}  // namespace treasury_client
