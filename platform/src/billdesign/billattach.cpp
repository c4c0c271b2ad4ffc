/*
 * Stores files attached to a bill row in the table bill_acsris and offers a dialog to add, export
 * and delete them. TBillAttachments addresses its rows by table ID and bill row ID and works on
 * the database directly, keeping no list of its own. The dialog takes both IDs from the atom
 * handed to CreateNotify, holds the last list read in files_, and calls ShowFiles after adding or
 * deleting so that grid lines and files_ stay in step.
 */
#include "platform/billdesign/billattach.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/core/tempfile.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace platform {

K8_REGISTER_CLASSES(TBillAcsrisAtom);
K8_REGISTER_FRAMES(TBillAcsrisFrame);

namespace {
constexpr const char* kAcsrisSql = R"SQL(
-- Attachments of bill rows: the file's bytes as hex text.
create table if not exists bill_acsris (
  RwID INTEGER PRIMARY KEY AUTOINCREMENT,
  TableID INTEGER NOT NULL,
  BillRwID INTEGER NOT NULL,
  Caption VARCHAR(200) NOT NULL DEFAULT '',
  FileName VARCHAR(260) NOT NULL DEFAULT '',
  FileSize INTEGER NOT NULL DEFAULT 0,
  Content TEXT NOT NULL DEFAULT '',
  UserName VARCHAR(60) NOT NULL DEFAULT '',
  AddTime VARCHAR(20) NOT NULL DEFAULT ''
);
create index if not exists bill_acsris_row on bill_acsris (TableID, BillRwID);
)SQL";
// The script may run against a database that already has the table, since both statements say "if
// not exists".
const TSchemaContributorRegistrar kAcsrisTable("billdesign.acsris",
                                               [](TSqlDatabase& db) { db.ExecScript(kAcsrisSql); });

TSqlDatabase& Db() { return CurrentUIContext().Database(); }
}  // namespace

TBillAttachments::TBillAttachments(uint32_t tableID, int32_t rowID) : table_(tableID), row_(rowID) {}

std::vector<TBillAcsrisInfo> TBillAttachments::List() const {
    // Content is left out, so listing does not load the files themselves; the order by RwID puts
    // the newest last.
    auto rs = Db().Query("select RwID, Caption, FileName, FileSize from bill_acsris where TableID = ? and BillRwID = ? "
                         "order by RwID",
                         {Variant(int64_t(table_)), Variant(row_)});
    std::vector<TBillAcsrisInfo> all;
    for (rs->First(); !rs->Eof(); rs->Next())
        all.push_back({rs->Fields(0).AsInteger(), rs->Fields(1).AsString(), rs->Fields(2).AsString(),
                       rs->Fields(3).AsInt64()});
    return all;
}

int TBillAttachments::Count() const {
    return int(Db().QueryValue("select count(*) from bill_acsris where TableID = ? and BillRwID = ?",
                               {Variant(int64_t(table_)), Variant(row_)})
                   .AsInt64());
}

int32_t TBillAttachments::Add(const std::filesystem::path& file, std::string caption) {
    // An unsaved bill has no positive row ID to hang the file on.
    if (row_ <= 0) throw EQELException("单据保存以后才能添加附件。");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EQELException(fmt::format("不能读取附件文件“{}”。", file.string()));
    // The extra parentheses keep this from being read as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A read error part way would otherwise store a truncated file.
    if (in.bad()) throw EQELException(fmt::format("不能读取附件文件“{}”。", file.string()));
    // A file contract.pdf added without a caption is listed as contract.
    if (caption.empty()) caption = file.stem().string();
    auto& ctx = CurrentUIContext();
    // FileSize is the raw byte count; Content holds the hex text, which is longer.
    Db().Execute("insert into bill_acsris (TableID, BillRwID, Caption, FileName, FileSize, Content, UserName, AddTime) "
                 "values (?, ?, ?, ?, ?, ?, ?, ?)",
                 {Variant(int64_t(table_)), Variant(row_), Variant(caption), Variant(file.filename().string()),
                  Variant(int64_t(bytes.size())), Variant(BlobToHexStr(bytes)), Variant(ctx.GetCurrUser()),
                  Variant(DateTimeToStr(Now()))});
    // Read straight after the insert, before another insert on the connection changes it.
    return int32_t(Db().LastInsertRowID());
}

void TBillAttachments::SaveAs(int32_t id, const std::filesystem::path& target) const {
    // All three keys must match, so an ID belonging to another bill row counts as not found.
    const Variant hex = Db().QueryValue("select Content from bill_acsris where RwID = ? and TableID = ? and BillRwID = ?",
                                        {Variant(id), Variant(int64_t(table_)), Variant(row_)});
    if (hex.IsNull()) throw EQELException(fmt::format("附件 {} 不存在。", id));
    WriteFileReplacing(target, std::string_view(HexStrToBlob(hex.AsString())));
}

bool TBillAttachments::Delete(int32_t id) {
    // False when no such attachment belongs to this row.
    return Db().Execute("delete from bill_acsris where RwID = ? and TableID = ? and BillRwID = ?",
                        {Variant(id), Variant(int64_t(table_)), Variant(row_)}) > 0;
}

void TBillAttachments::DeleteAll() {
    Db().Execute("delete from bill_acsris where TableID = ? and BillRwID = ?", {Variant(int64_t(table_)), Variant(row_)});
}

// ---- the dialog --------------------------------------------------------------------------------

TBillAcsrisFrame::TBillAcsrisFrame() {
    SetCaption("附件");
    btnAdd.OnClick = [this](TComponent&) {
        TOpenDialog dlg;
        dlg.Title = "新增附件";
        dlg.Filter = "所有文件|*.*";
        dlg.Options = ofFileMustExist;
        if (!dlg.Execute()) return;
        TBillAttachments(atom_->Data.TableID, atom_->Data.RwID).Add(dlg.FileName);
        ShowFiles();
        // Row 0 is the heading and the new file sorts last, so its line number equals the count.
        gvFiles.FocusCell(1, int(files_.size()));
    };
    btnSave.OnClick = [this](TComponent&) {
        const TBillAcsrisInfo* f = Current();
        if (!f) return;
        TSaveDialog dlg;
        dlg.Title = "另存附件";
        dlg.FileName = f->FileName;
        dlg.Options = ofOverwritePrompt | ofPathMustExist;
        if (!dlg.Execute()) return;
        TBillAttachments(atom_->Data.TableID, atom_->Data.RwID).SaveAs(f->ID, dlg.FileName);
    };
    btnDelete.OnClick = [this](TComponent&) {
        // The pointer leads into files_, so it must be used up before ShowFiles replaces the list.
        const TBillAcsrisInfo* f = Current();
        if (!f) return;
        if (!K8MsgAsk("确实要删除附件“" + f->Caption + "”吗？", false)) return;
        TBillAttachments(atom_->Data.TableID, atom_->Data.RwID).Delete(f->ID);
        ShowFiles();
    };
    btnClose.OnClick = [this](TComponent&) {
        // The count goes back to the opener through the atom, recounted from the table.
        atom_->Data.Count = TBillAttachments(atom_->Data.TableID, atom_->Data.RwID).Count();
        SetModalResult(1);
    };
}

void TBillAcsrisFrame::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* atom = dynamic_cast<TBillAcsrisAtom*>(object)) atom_ = atom;
}

void TBillAcsrisFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    // Everything below reads atom_, so a frame opened without it stops here.
    if (!atom_) RaiseMsgToUI("附件对话框缺少单据的信息。");
    btnAdd.SetEnabled(!atom_->Data.ReadOnly);
    btnDelete.SetEnabled(!atom_->Data.ReadOnly);
    ShowFiles();
}

const TBillAcsrisInfo* TBillAcsrisFrame::Current() const {
    const int line = gvFiles.Row() - 1;
    return line >= 0 && line < int(files_.size()) ? &files_[size_t(line)] : nullptr;
}

void TBillAcsrisFrame::ShowFiles() {
    files_ = TBillAttachments(atom_->Data.TableID, atom_->Data.RwID).List();
    gvFiles.SetColCount(4);
    // One line more than there are files, for the headings.
    gvFiles.SetRowCount(int(files_.size()) + 1);
    gvFiles.SetFixedRows(1);
    gvFiles.SetCells(1, 0, "说明");
    gvFiles.SetCells(2, 0, "文件名称");
    gvFiles.SetCells(3, 0, "大小");
    for (size_t i = 0; i < files_.size(); ++i) {
        const int r = int(i) + 1;
        gvFiles.SetCells(0, r, std::to_string(r));
        gvFiles.SetCells(1, r, files_[i].Caption);
        gvFiles.SetCells(2, r, files_[i].FileName);
        gvFiles.SetCells(3, r, std::to_string(files_[i].Size));
    }
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TBillAcsrisData);

}  // namespace platform
