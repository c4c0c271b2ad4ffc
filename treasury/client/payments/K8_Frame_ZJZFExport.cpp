/*
 * Exports the lines of one payment summary into a file the user picks, driven by a filter object
 * that the opener passes in. FilterData keeps a pointer to that filter, and CustomizeFrame then
 * runs the whole export and closes the frame without waiting for input. Inside DoYKJHExport the
 * data goes from the query through GetData into a temporary plain text, and EncryptFile turns that
 * text into the target. The outcome travels back through the filter, so the filter has to outlive
 * the frame.
 */
#include "K8_Frame_ZJZFExport.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "K8_Util_SynchronousData.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using treasury_models::TZJZFSQSBCZFilter;
namespace fs = std::filesystem;

namespace {

// The field names of the exchange line, in file order (the query's aliases).
constexpr const char* FieldNames[ZJZFExportFieldCount] = {
    "DataYear", "PayType",    "PayId",    "NoId",        "Eid",        "Ecode",      "Peid",  "BKid",
    "Mid",      "IPid",       "Pid",      "Bid",         "Iid",        "EKid",       "Wid",   "Vid",
    "CheckMoney", "ApproveMoney", "Purpose", "Receiver", "ReceiveBank", "Bankaccount", "PaySumId", "iniSumId",
    "IniPayId", "PayBackFlag", "OriPayId", "PayDate",    "PrepayFlag", "BudgId"};

}  // namespace

void TK8ZJZFExport::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define(this, &TK8ZJZFExport::FilterData, 1);
}

// Takes the filter only in mode 6 and leaves other modes unhandled. The address is kept, not a
// copy, so what is written through filter_ later lands in the opener's own object.
void TK8ZJZFExport::FilterData(TQELFilterEvent& e, TZJZFSQSBCZFilter& atom) {
    if (e.Mode != 6) return;
    filter_ = &atom;
    e.Handled = true;
}

// The modal result is mrOk whether or not the export worked, so openers must read Succeeded. An
// EAbort from the export leaves before either is set, and Succeeded then keeps the value the
// opener gave it.
void TK8ZJZFExport::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    const bool ok = DoYKJHExport();
    if (filter_) filter_->Succeeded = ok;
    SetModalResult(mrOk);
}

// The columns must stay in the order of FieldNames and number ZJZFExportFieldCount, because
// GetData reads them by position. The closing "where 1=1" lets a caller append " and ..."
// directly. The left joins keep an application in the result even when it has no detail,
// organisation or account row; those columns then come back null.
std::string TK8ZJZFExport::QuerySql() {
    return "select a.nd as DataYear, 1 as PayType, a.XLH as PayId, b.JZZFZCLX_DM as NoId, org.stdcode as Eid, "
           "org.shoulvcode as Ecode, (select stdcode from sys_orgunit where \"LEVEL\" = 1) as Peid, '21' as BKid, "
           "a.zjxzdm as Mid, a.zclx_dm as IPid, b.zffs_dm as Pid, b.yskmbm as Bid, b.xmbh as Iid, b.jjflbh as EKid, "
           "'' as Wid, '' as Vid, b.sqje as CheckMoney, b.CZPFJE as ApproveMoney, '' as Purpose, "
           "skzh.skrqc as Receiver, skzh.khyhqc as ReceiveBank, b.ZHBH as Bankaccount, b.hzdbh as PaySumId, "
           "b.hzdbh as iniSumId, '' as IniPayId, '' as PayBackFlag, '' as OriPayId, a.sqsj as PayDate, "
           "0 as PrepayFlag, b.yszbbh as BudgId "
           "from jzzf_zjzfsq a left join jzzf_zjzfsqmx b on a.sqdbh=b.hzdbh "
           "left join Sys_OrgUnit org on a.dwid=org.rwid left join jc_skzh skzh on b.zhbh=skzh.stdcode "
           "where 1=1";
}

bool TK8ZJZFExport::DoYKJHExport() {
    const std::string billNo = filter_ ? filter_->BillNo : std::string();
    auto& ctx = GetK8Context();
    const Variant name = ctx.OpenValue("select MC from JZZF_ZJZFSQ where sqdbh=?", {billNo});
    TSaveDialog dialog;
    dialog.Filter = "da_文件|*.da_";
    dialog.DefaultExt = "da_";
    // With no matching name the dialog opens without a suggested file name.
    if (!name.IsNull()) dialog.FileName = name.AsString() + ".da_";
    if (!dialog.Execute()) {
        if (filter_) filter_->Handled = true;
        return false;
    }
    const std::string target = dialog.FileName;
    if (fs::exists(fs::path(target))) {
        const std::string stem = fs::path(target).replace_extension().string();
        if (!K8MsgAsk(stem + ".da_文件已经存在,是否覆盖？")) return false;
    }
    // The plain text never lies beside the chosen file: it lives in a
    // private folder that goes with everything in it on every path.
    TPrivateWorkFolder work;
    // The chosen name gets ".txt" appended, so "a.da_" becomes "a.da_.txt" in the work folder.
    const std::string plain = (work.Path() / (fs::path(target).filename().string() + ".txt")).string();
    bool ok = false;
    try {
        // The && keeps EncryptFile from touching the target when GetData found no rows or failed
        // to write.
        ok = GetData(plain) && EncryptFile(plain, target);
    } catch (const EAbort&) {
        // An abort passes on without a message box, while other standard exceptions are shown and
        // turned into false.
        throw;
    } catch (const std::exception& e) {
        K8MsgHint(e.what());
        ok = false;
    }
    DeleteFiles(plain);
    return ok;
}

// Builds the whole text in memory first and opens the file only after the last row converted, so a
// bad character in a late row leaves no half-written file.
bool TK8ZJZFExport::GetData(const std::string& fileName) {
    const std::string billNo = filter_ ? filter_->BillNo : std::string();
    auto rs = GetK8Context().OpenRecordSet(QuerySql() + " and ( a.SQDBH = ? )", {billNo});
    if (rs->Eof()) return false;
    std::string text;
    std::vector<std::string> fields(ZJZFExportFieldCount);
    int line = 0;
    for (; !rs->Eof(); rs->Next()) {
        ++line;
        // The select list is in file order.
        for (int i = 0; i < ZJZFExportFieldCount; ++i) fields[i] = rs->Fields(i).AsString();
        std::string joined = JoinDaLine(fields);
        try {
            text += toGbk(joined);
        } catch (const std::exception&) {
            // The joined line does not tell which value failed, so each field is converted again
            // on its own to name the first bad one with its row. If all of them pass alone, the
            // original exception is rethrown and DoYKJHExport shows it.
            for (int i = 0; i < ZJZFExportFieldCount; ++i) {
                try {
                    toGbk(fields[i]);
                } catch (const std::exception&) {
                    K8MsgHint("第" + std::to_string(line) + "行的" + FieldNames[i] + "“" + fields[i] +
                              "”含有导出文件无法保存的字符。");
                    return false;
                }
            }
            throw;
        }
        text += "\r\n";
    }
    // Binary mode keeps the GBK bytes and the "\r\n" endings exactly as built.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), std::streamsize(text.size()));
    // Closing flushes the buffer, so the stream state is tested afterwards to catch a write error
    // that shows up only then.
    out.close();
    return bool(out);
}

bool TK8ZJZFExport::EncryptFile(const std::string& source, const std::string& target) {
    return TFileEncrypt().encryptFile(source, target);
}

void TK8ZJZFExport::DeleteFiles(const std::string& fileName) {
    // The error_code overload does not throw, so a failed or needless removal cannot replace the
    // export's result.
    std::error_code ec;
    fs::remove(fs::path(fileName), ec);
}

K8_REGISTER_FRAMES(TK8ZJZFExport);

}  // namespace treasury_client
