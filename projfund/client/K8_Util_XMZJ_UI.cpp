/*
 * Moves three kinds of project data between client memory and the database: attachments,
 * money-control settings and opening balances. Attachment edits only set flags on the item and its
 * owners; a save turns the flags into SQL statements, sends them as one text and reads the list
 * again. Attachment content is fetched separately, when it is first needed. Money-control settings
 * travel as one persisted object in a single column, and opening balances as a job object that is
 * lent to a request for each execution.
 */
#include "K8_Util_XMZJ_UI.h"

#include <fmt/format.h>

#include <atomic>
#include <unistd.h>

#include "K8_Const_XMZJ.h"
#include "platform/core/errors.h"
#include "platform/core/persist.h"
#include "platform/core/stream.h"
#include "platform/core/sysfile.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/remote/sqlcallinfo.h"
#include "platform/screens/clientsession.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"

namespace projfund_client {

namespace {

// Files larger than this are not taken into an attachment.
constexpr size_t kAcsrisMaxBytes = size_t(256) << 20;

// The SQL sent to the module service; its first record set (nullptr when none).
platform::IQELRecordSet XMZJSqlCall(const std::string& sql, bool rows) {
    // A message left in the call record counts as a failure and is raised, so a caller that gets
    // control back may take the statement as done. It must still test the result for nullptr.
    platform::TK8SQLRSSmplCallInfo call;
    call.SQL = sql;
    call.NeedRecordSet = rows;
    auto sets = platform::SimpleCall(call, 0, projfund_jobs::XMZJServiceID, {}, projfund_jobs::XMZJCallFlags);
    if (!call.Msg.empty()) platform::RaiseMsgToUI(call.Msg);
    return sets.empty() ? nullptr : sets.front();
}

}  // namespace

K8_RECORDS_DEFINE(TAcsrisItemData);

// ---- edit flags

void TK8XMZJAcsrisBase::SetModifyFlags() {
    // Flags are added, never replaced: a new item that is edited holds aefNew and aefMod (1 + 2 =
    // 3) and is therefore still inserted, not updated.
    for (TK8XMZJAcsrisBase* o = this; o; o = o->AcsrisOwner) o->EditFlags |= aefMod;
}

// Marks only; the item stays in the list until a reload. A stored item goes from 0 to 6 and gets a
// delete statement, while a new one ends at 7, for which BuildSQL has nothing to send.
void TK8XMZJAcsrisBase::SetDeleteFlags() {
    EditFlags |= aefMod | aefDel;
    for (int i = 0; i < Count(); ++i)
        if (auto* item = dynamic_cast<TK8XMZJAcsrisBase*>(Items(i))) item->SetDeleteFlags();
    if (AcsrisOwner) AcsrisOwner->SetModifyFlags();
}

// Clears aefNew too, which every object starts with.
void TK8XMZJAcsrisBase::ClearEditFlags() {
    EditFlags = 0;
    for (int i = 0; i < Count(); ++i)
        if (auto* item = dynamic_cast<TK8XMZJAcsrisBase*>(Items(i))) item->ClearEditFlags();
}

// AcsrisOwner is not copied: the copy keeps its own owner and reports later changes there.
void TK8XMZJAcsrisBase::Assign(const platform::TQELBase& source) {
    TQELCollection::Assign(source);
    if (auto* other = dynamic_cast<const TK8XMZJAcsrisBase*>(&source)) EditFlags = other->EditFlags;
}

// An equal name sets no flag, so confirming a dialog without changes causes no update.
void TK8XMZJAcsrisItem::SetACFileName(const std::string& name) {
    if (name == Data.FileName) return;
    Data.FileName = name;
    SetModifyFlags();
}

void TK8XMZJAcsrisItem::SetACReMark(const std::string& remark) {
    if (remark == Data.ReMark) return;
    Data.ReMark = remark;
    SetModifyFlags();
}

void TK8XMZJAcsrisItem::Assign(const platform::TQELBase& source) {
    TK8XMZJAcsrisBase::Assign(source);
    if (auto* other = dynamic_cast<const TK8XMZJAcsrisItem*>(&source)) {
        Data = other->Data;
        // DataLoaded lies outside Data and has to be copied by itself; without it an update built
        // from the copy would leave out content loaded from a file.
        DataLoaded = other->DataLoaded;
    }
}

void TK8XMZJAcsrisItem::DefineRecord(platform::IQELFilter& filter) {
    TK8XMZJAcsrisBase::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

// ---- the list

TK8XMZJAcsrisUtil::TK8XMZJAcsrisUtil(TK8XMZJAcsrisBase* owner, platform::TK8UIContext* context) : context_(context) {
    if (!context) platform::RaiseMsgToUI("无效的空引用：TK8XMZJAcsrisUtil.Create(AUIContext: TK8UIContext)");
    AcsrisOwner = owner;
}

// A list made by the default constructor has no context of its own and uses the current one.
platform::TK8UIContext& TK8XMZJAcsrisUtil::Context() const {
    return context_ ? *context_ : platform::CurrentUIContext();
}

TK8XMZJAcsrisItem& TK8XMZJAcsrisUtil::NewAcsris() {
    auto& item = Add<TK8XMZJAcsrisItem>();
    // The owner link lets the item's setters mark the list as modified. The new item keeps its
    // initial aefNew flag, so it is inserted at the next save.
    item.AcsrisOwner = this;
    return item;
}

void TK8XMZJAcsrisUtil::LoadAllAcsris() {
    // Unsaved edits are lost here. A table ID of 0 or an empty table name switches off its half of
    // the condition; with both unset no row matches. The content column is left out of the query,
    // so LoadAcsrisData must fetch it.
    Clear();
    auto rs = XMZJSqlCall(fmt::format(" select RwID, ReMark, StdName from JJ_ProjAcsris where (({0} <> 0 and TableID = "
                                     "{0}) or ({1} <> '' and TableName={1})) and TableRwID={2}  order by RwID",
                                     tableID_, platform::QuotedStr(tableName_), tableRwID_),
                         true);
    if (rs)
        for (rs->First(); !rs->Eof(); rs->Next()) {
            auto& item = NewAcsris();
            item.Data.RwID = rs->Fields(0).AsInteger();
            item.Data.ReMark = rs->Fields(1).AsString();
            item.Data.FileName = rs->Fields(2).AsString();
        }
    // NewAcsris marked each row as new; without this step the next save would insert all of them a
    // second time.
    ClearEditFlags();
}

void TK8XMZJAcsrisUtil::LoadAcsrisData(TK8XMZJAcsrisItem& item) {
    // Content loaded from a file must not be overwritten by the stored one, and an item with RwID
    // 0 has no row to read.
    if (item.Data.DataFetched || item.DataLoaded || item.Data.RwID == 0) return;
    auto rs = XMZJSqlCall(fmt::format("select ACData from JJ_ProjAcsris where RwID={}", item.Data.RwID), true);
    // DataFetched stays false when the row is missing, so a later call asks again and an update
    // leaves the content column alone.
    if (!rs || rs->Eof()) return;
    auto field = rs->Fields(0);
    // Both branches end in bare hexadecimal digits, the one form the rest of the class expects: a
    // text answer of 0x4142 is kept as 4142.
    if (field.DataType() == platform::dtBytes) {
        item.Data.ACData = platform::BlobToHexStr(field.AsString());
    } else {
        // The hexadecimal form of a server: "0x" and the digits.
        const std::string text = field.AsString();
        item.Data.ACData = text.size() > 2 ? text.substr(2) : "";
    }
    item.Data.DataFetched = true;
}

bool TK8XMZJAcsrisUtil::LoadFromFile(TK8XMZJAcsrisItem& item, const std::string& path) {
    std::string bytes;
    if (int err = platform::ReadFileAtMost(path, kAcsrisMaxBytes, bytes); err != 0) {
        platform::K8MsgHint(fmt::format("无法读取附件文件“{}”：{}。", path, platform::SystemErrorText(err)));
        return false;
    }
    item.Data.ACData = platform::BlobToHexStr(bytes);
    // This flag keeps LoadAcsrisData from replacing the new content and makes an update include
    // it. The item's FileName is not taken from the path.
    item.DataLoaded = true;
    item.SetModifyFlags();
    return true;
}

void TK8XMZJAcsrisUtil::SaveAsFile(TK8XMZJAcsrisItem& item, const std::string& path) {
    LoadAcsrisData(item);
    platform::WriteFileReplacing(path, platform::HexStrToBlob(item.Data.ACData));
}

void TK8XMZJAcsrisUtil::OpenAcsris(TK8XMZJAcsrisItem& item) {
    if (item.Data.FileName.empty()) return;
    // Only the name's last part: a stored name never reaches another folder.
    const std::filesystem::path name = std::filesystem::path(item.Data.FileName).filename();
    // A stored name such as a/b.pdf has become b.pdf by now, while one ending in a slash leaves
    // nothing. The check comes before the fetch and before any folder is made.
    if (name.empty() || name == "." || name == "..")
        platform::RaiseMsgToUI(fmt::format("附件文件名“{}”无效。", item.Data.FileName));
    LoadAcsrisData(item);
    // The process ID keeps clients running side by side apart, and the counter separates openings
    // within one client, so two attachments with the same file name do not overwrite each other.
    static std::atomic<int> opened{0};
    const std::filesystem::path folder =
        platform::ClientDataPath("temp") / fmt::format("acsris-{}-{}", ::getpid(), ++opened);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / name;
    platform::WriteFileReplacing(file, platform::HexStrToBlob(item.Data.ACData));
    platform::RequestOpenDocument(file);
}

std::string TK8XMZJAcsrisUtil::ContentLiteral(const TK8XMZJAcsrisItem& item) const {
    return platform::BlobToSqlHexStr(platform::HexStrToBlob(item.Data.ACData), Context().GetSqlType());
}

// With 7 as the highest identifier the row gets 8, and a second insert in the same text gets 9; an
// empty table starts at 1. The item itself keeps RwID 0 until the list is reloaded.
std::string TK8XMZJAcsrisUtil::BuildIsrtSQL(const TK8XMZJAcsrisItem& item) const {
    // The new row identifier is computed inside the insert.
    return fmt::format(" Insert Into JJ_ProjAcsris (RwID, TableID, TableName, TableRwID, ReMark, StdName, ACData) "
                       "select isnull(Max(RwID),0)+1, {}, {}, {}, {}, {}, {} from JJ_ProjAcsris",
                       tableID_, platform::QuotedStr(tableName_), tableRwID_, platform::QuotedStr(item.Data.ReMark),
                       platform::QuotedStr(item.Data.FileName), ContentLiteral(item));
}

std::string TK8XMZJAcsrisUtil::BuildUpdateSQL(const TK8XMZJAcsrisItem& item) const {
    // Content never fetched nor loaded is not known here: the stored one stays.
    const bool content = item.Data.DataFetched || item.DataLoaded;
    // The row is written with the table and row currently set on the list, not with those it was
    // loaded under.
    return fmt::format(" update JJ_ProjAcsris set TableID={}, TableName={}, TableRwID={}, ReMark={}, StdName={}{} "
                       "where RwID={}",
                       tableID_, platform::QuotedStr(tableName_), tableRwID_, platform::QuotedStr(item.Data.ReMark),
                       platform::QuotedStr(item.Data.FileName), content ? ", ACData=" + ContentLiteral(item) : "",
                       item.Data.RwID);
}

std::string TK8XMZJAcsrisUtil::BuildDelSQL(const TK8XMZJAcsrisItem& item) const {
    return fmt::format(" delete from JJ_ProjAcsris where RwID = {}", item.Data.RwID);
}

// By flag value: 1 and 3 insert, 2 updates, 6 deletes; 0, 5 and 7 give no statement. The insert
// test comes first, since an edited new item also carries aefMod and its RwID of 0 would match no
// row in an update.
std::string TK8XMZJAcsrisUtil::BuildSQL(const TK8XMZJAcsrisItem& item) const {
    if (item.Has(aefNew) && !item.Has(aefDel)) return BuildIsrtSQL(item);
    if (item.Has(aefMod) && !item.Has(aefDel)) return BuildUpdateSQL(item);
    if (item.Has(aefDel) && !item.Has(aefNew)) return BuildDelSQL(item);
    return "";
}

void TK8XMZJAcsrisUtil::SaveAllAcsris() {
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        std::string sql = BuildSQL(GetItems(i));
        if (sql.empty()) continue;
        text += (text.empty() ? "" : ";\n") + sql;
    }
    // With no statement due there is neither a call nor a reload.
    if (text.empty()) return;
    // A failure raises here, before the reload, so flags and loaded content are still there for
    // another attempt. After a success the items are built anew; do not use item references taken
    // before the save.
    XMZJSqlCall(text, false);
    // The stored rows as they now stand, with the identifiers of the new ones.
    LoadAllAcsris();
}

// ---- money control

TK8MoneyCtrlUtil::TK8MoneyCtrlUtil(platform::TQELCollection* owner, platform::TK8UIContext* context)
    : context_(context) {
    (void)owner;
    if (!context) platform::RaiseMsgToUI("无效的空引用：TK8MoneyCtrlUtil.Create(AUIContext: TK8UIContext)");
}

void TK8MoneyCtrlUtil::DefineRecord(platform::IQELFilter& filter) {
    TQELCollection::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

void TK8MoneyCtrlUtil::LoadMoneyCtrlData() {
    auto rs = XMZJSqlCall(fmt::format(" select MoneyCtrls from JC_Project where RwID = {} ", Data.ProjectID), true);
    // When nothing is stored, Data stays as it stands, so a fresh object keeps its defaults.
    if (!rs || rs->Eof() || rs->Fields(0).IsNull()) return;
    const std::string stored = rs->Fields(0).AsString();
    if (stored.empty()) return;
    // Read into a copy first: a value that cannot be read changes nothing.
    TK8MoneyCtrlUtil read;
    platform::LoadObjectFromBlob(stored, read);
    // The assignment replaces the whole record including ProjectID, so the requested project is
    // put back; otherwise the next save could write to another project's row.
    const int32_t project = Data.ProjectID;
    Data = read.Data;
    Data.ProjectID = project;
}

void TK8MoneyCtrlUtil::SaveMoneyCtrlData() {
    platform::TK8UIContext& ctx = context_ ? *context_ : platform::CurrentUIContext();
    // The whole object is persisted, and the form of its literal depends on the database type of
    // the context. If no project has this RwID, the update changes no row.
    const std::string literal = platform::BlobToSqlHexStr(platform::SaveObjectToBlob(*this), ctx.GetSqlType());
    ctx.ExecuteSQL(fmt::format(" UpDate JC_Project set MoneyCtrls = {} where RwID = {} ", literal, Data.ProjectID));
}

// ---- opening balances

TK8XMZJInitUtil::TK8XMZJInitUtil(platform::TK8ClientBaseFrame* frame) : frame_(frame) {
    if (!frame_) throw platform::EQELException("TK8XMZJInitUtil.Create(AFrame: TK8ClientBaseFrame) AFrame不能为空");
    job_ = std::make_unique<projfund_jobs::TK8XMZJInitJob>();
    // Year, period and unit are read once; a later change in the frame's context does not reach
    // this job.
    auto& ctx = frame_->GetK8Context();
    job_->Data.Year = ctx.GetCurrYear();
    job_->Data.Period = ctx.GetCurrPeriod();
    job_->Data.OrgRwID = ctx.GetOrgRwID();
}

TK8XMZJInitUtil::~TK8XMZJInitUtil() = default;

platform::IQELRequest TK8XMZJInitUtil::NewRequest() const { return platform::IQELRequest(projfund_jobs::XMZJServiceID, 0, 3); }

void TK8XMZJInitUtil::SendRequest(projfund_jobs::TJobMethodXMZJInit method) {
    // The request lives only for this call, while the job belongs to job_ and is used again. It is
    // therefore detached on both paths, before the exception travels on as well as after a
    // success.
    platform::IQELRequest request = NewRequest();
    job_->ResetJobStatue();
    request.AddJobObject(*job_);
    job_->SetMethod(method);
    try {
        request.Execute();
    } catch (...) {
        request.Detach(*job_);
        throw;
    }
    request.Detach(*job_);
}

bool TK8XMZJInitUtil::ReGetDBDatas() {
    lastError_.clear();
    try {
        SendRequest(projfund_jobs::jm_it_GetDBDatas);
        // The walk runs inside the try block, so an exception thrown by the OnVisitProject handler
        // also counts as a failed load and empties the job.
        RefreshUIDatas();
        return true;
    } catch (const std::exception& e) {
        // A tree half read is no base for a save: nothing of it is kept.
        job_->Clear();
        lastError_ = e.what();
        // An exception without text still leaves a reason, so LastError is never empty after a
        // false result.
        if (lastError_.empty()) lastError_ = "读取项目资金初始数据失败。";
        return false;
    }
}

bool TK8XMZJInitUtil::SaveDatasToDB() {
    SendRequest(projfund_jobs::jm_it_AlterDBDatas);
    return true;
}

void TK8XMZJInitUtil::RefreshUIDatas() {
    // Visit increments before use, so starting at -1 gives the first project index 0.
    index_ = -1;
    for (int i = 0; i < job_->Count(); ++i) Visit(job_->GetItems(i));
}

// The index runs on through all levels: a project A with children B and C, followed by D, is
// reported as A 0, B 1, C 2, D 3. Without a handler the tree is walked but nothing is counted.
void TK8XMZJInitUtil::Visit(projfund_jobs::TK8XMZJInitPjt& project) {
    if (OnVisitProject) OnVisitProject(project, ++index_);
    for (int i = 0; i < project.Count(); ++i) Visit(project.GetItems(i));
}

void TK8XMZJInitUtil::ProjectValueChanged(projfund_jobs::TK8XMZJInitPjt& project) { job_->ChangeInitPjt(&project); }

bool TK8XMZJInitUtil::CheckBalance(std::string& message) const { return job_->CheckBlance(message); }

}  // namespace projfund_client

// Stands outside the namespace, hence the qualified names. The common base TK8XMZJAcsrisBase is
// missing on purpose: its declaration marks it as not registered.
K8_REGISTER_CLASSES(projfund_client::TK8XMZJAcsrisItem, projfund_client::TK8XMZJAcsrisUtil,
                    projfund_client::TK8MoneyCtrlUtil);
