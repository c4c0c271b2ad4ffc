// The data-package engine: stages, the log, files, the procedure and the
// package message.
#include "platform/datapack/dpkengine.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace platform {

namespace {

// Holds the services for stages that runStage does not carry out itself, keyed by stage number.
// Lock guards the map.
struct StageServices {
    std::mutex Lock;
    std::map<int32_t, TDpkStageService> Services;
};

// A function-local static is built on first use, so a service can be installed while other static
// objects are still being initialised.
StageServices& stageServices() {
    static StageServices s;
    return s;
}

// Returns a copy, so the service runs after the lock is released and may itself install services
// without deadlocking. A stage with no service yields an empty function, which runStage tests for.
TDpkStageService findService(int32_t stage) {
    auto& s = stageServices();
    std::lock_guard g(s.Lock);
    const auto it = s.Services.find(stage);
    return it == s.Services.end() ? TDpkStageService{} : it->second;
}

// Inserting rows needs the registered database label, so a table that is not registered ends in an
// exception here.
const TQELDBTableLabel& dbLabel(const TQELTableLabel& label) {
    const TQELDBTableLabel* db = TableLabelOfID(label.TableID());
    if (!db) throw EQELException(fmt::format("表{}没有注册。", label.TableName()));
    return *db;
}

// The name of a detail table's link column (its column 2).
std::string linkColumn(const TQELTableLabel& label) {
    if (label.ColumnCount() < 2) throw EQELException(fmt::format("表{}没有关联主表的列。", label.TableName()));
    return label.Columns(1).Name();
}

}  // namespace

namespace {
// One replacement for the whole staged run. While it is empty, handle runs the stages itself.
struct DataPackageHandler {
    std::mutex Lock;
    TDataPackageHandler Handler;
};
DataPackageHandler& dataPackageHandler() {
    static DataPackageHandler h;
    return h;
}
TDataPackageHandler installedHandler() {
    auto& h = dataPackageHandler();
    std::lock_guard g(h.Lock);
    return h.Handler;
}
}  // namespace

// Passing an empty handler brings the built-in stages back.
void InstallDataPackageHandler(TDataPackageHandler handler) {
    auto& h = dataPackageHandler();
    std::lock_guard g(h.Lock);
    h.Handler = std::move(handler);
}

// An empty service removes the entry, after which runStage reports that the stage has no service.
void InstallDpkStageService(int32_t stage, TDpkStageService service) {
    auto& s = stageServices();
    std::lock_guard g(s.Lock);
    if (service) s.Services[stage] = std::move(service);
    else s.Services.erase(stage);
}

// Each statement says "if not exists", so a repeated call changes nothing. DataPackNeedHandle
// relies on that and calls this before every count.
void EnsureDataPackTables(TSqlDatabase& db) {
    db.ExecScript(
        "create table if not exists DCT_DataPackLog (RwID integer primary key autoincrement,"
        " DataPackGUID varchar(38) not null, Caption varchar(255), Stage integer, HandleTime varchar(19));"
        "create index if not exists DCT_DataPackLog_GUID on DCT_DataPackLog (DataPackGUID);"
        "create table if not exists dct_datapack (rwid integer primary key, guid varchar(38) not null,"
        " DataPackBlob text)");
}

// ---- package stage work --------------------------------------------------------------

void TQELDataPackage::DoStage(TDpkStageContext& context) {
    for (int i = 0; i < Count(); ++i)
        if (auto* p = ItemPackage(i)) p->DoStage(context);
}

// An identifier of 0 clears that label, so SetTables(5, 0, 0) leaves just the master set. Rows
// already loaded are not touched.
void TBillDsgnPackage::SetTables(uint32_t masterTableID, uint32_t detailTableID, uint32_t assistTableID) {
    auto set = [](TBillTableProp& prop, uint32_t id) {
        if (id == 0) {
            prop.Label.Clear();
            return;
        }
        prop.Label.SetLabel(&TableLabelByID(id));
    };
    set(MasterTable, masterTableID);
    set(DetailTable, detailTableID);
    set(AssistTable, assistTableID);
}

// Stage 2 reads bills from the database into the three Rows collections, and stage 3 writes those
// rows to a database. Nested packages run first, through the base method. No transaction is opened
// here: runStage holds one around stage 3, and a direct caller needs its own to avoid half-written
// bills.
void TBillDsgnPackage::DoStage(TDpkStageContext& context) {
    TQELDataPackage::DoStage(context);
    const TQELTableLabel* master = MasterTable.Label.Label();
    // The master is demanded after this test, so a package without one passes the other stages
    // without an error.
    if (context.Stage != 2 && context.Stage != 3) return;
    if (!master) throw EQELException(fmt::format("单据数据包“{}”没有主表。", GetCaption()));
    TSqlDatabase& db = context.Database;
    const std::string masterKey = master->Columns(0).Name();
    // RowFilter is appended as it stands, so it must be empty or start with its own operator: "
    // and Year = 2024" gives "1=1 and Year = 2024".
    const std::string masterCondition = "1=1" + RowFilter;
    // Detail and assist rows follow the masters' condition. With key RwID and table Bill this
    // reads "in (select RwID from Bill where 1=1)".
    const std::string underMasters =
        fmt::format("in (select {} from {} where {})", masterKey, master->TableName(), masterCondition);
    TBillTableProp* subTables[] = {&DetailTable, &AssistTable};

    if (context.Stage == 2) {
        // Emptied first, so that running stage 2 again replaces the rows instead of doubling them.
        MasterTable.Rows.Clear();
        master->LoadCacheItems(*db.Query(BuildSelectAllSql(*master, "", masterCondition)), MasterTable.Rows);
        for (auto* prop : subTables) {
            prop->Rows.Clear();
            const TQELTableLabel* label = prop->Label.Label();
            if (!label) continue;
            const std::string condition = linkColumn(*label) + " " + underMasters;
            label->LoadCacheItems(*db.Query(BuildSelectAllSql(*label, "", condition)), prop->Rows);
        }
        return;
    }
    // Stage 3: the carried bills replace those of the same row identifiers.
    const TQELDBTableLabel& masterDb = dbLabel(*master);
    for (int i = 0; i < MasterTable.Rows.Count(); ++i) {
        const auto& row = MasterTable.Rows.ItemAs<TK8CacheItem>(i);
        const Variant key = row.GetValue(0);
        for (auto* prop : subTables)
            if (const TQELTableLabel* label = prop->Label.Label())
                db.Execute(fmt::format("delete from {} where {} = ?", label->TableName(), linkColumn(*label)), {key});
        db.Execute(fmt::format("delete from {} where {} = ?", master->TableName(), masterKey), {key});
        masterDb.InsertCacheItem(db, row);
    }
    // This needs its own pass after the masters, because the loop above deletes by link value and
    // would wipe lines inserted before it reached their bill.
    for (auto* prop : subTables) {
        const TQELTableLabel* label = prop->Label.Label();
        if (!label) continue;
        const TQELDBTableLabel& labelDb = dbLabel(*label);
        const std::string key = label->Columns(0).Name();
        for (int i = 0; i < prop->Rows.Count(); ++i) {
            const auto& row = prop->Rows.ItemAs<TK8CacheItem>(i);
            // Deleting by the line's own key also catches a stored line with that key under a bill
            // that is not carried.
            db.Execute(fmt::format("delete from {} where {} = ?", label->TableName(), key), {row.GetValue(0)});
            labelDb.InsertCacheItem(db, row);
        }
    }
}

// ---- handling ------------------------------------------------------------------------------

bool DataPackNeedHandle(TK8UIContext& context, const TQELDataPackage& package) {
    // A package counts as handled once its GUID has a log line, which runStage writes in stage 3.
    // Creating the tables first lets the count work on a fresh database.
    TSqlDatabase& db = context.Database();
    EnsureDataPackTables(db);
    const Variant n = db.QueryValue("select count(*) from DCT_DataPackLog where DataPackGUID = ?",
                                    {Variant(GUIDToString(package.GetGUID()))});
    return n.IsNull() || n.AsInt64() <= 0;
}

namespace {

// A failure shows as false with the result message set, or as an EQELException that handle turns
// into the same. The stage state is reset at the start and set to 1 after success.
bool runStage(TK8UIContext& context, TQELDataPackage& package, int32_t stage, int32_t option, int32_t value) {
    TSqlDatabase& db = context.Database();
    TDpkStageContext stageContext{context, db, stage, option, value};
    package.ResteStage(stage);
    if (stage == 2) {
        package.DoStage(stageContext);
    } else if (stage == 3) {
        EnsureDataPackTables(db);
        // Stage 3 is done once per GUID in a database. A second attempt ends here, before a row is
        // deleted.
        if (!DataPackNeedHandle(context, package)) {
            package.SetResultMsg(fmt::format("数据包“{}”已经处理过，不能重复处理。", package.GetCaption()));
            return false;
        }
        // The carried rows and the log line share one transaction, so neither is committed without
        // the other.
        TSqlDatabase::Transaction t(db);
        package.DoStage(stageContext);
        db.Execute("insert into DCT_DataPackLog (DataPackGUID, Caption, Stage, HandleTime) values (?, ?, ?, ?)",
                   {Variant(GUIDToString(package.GetGUID())), Variant(package.GetCaption()), Variant(stage),
                    Variant(FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()))});
        t.Commit();
    } else {
        // Stages other than 2 and 3 go to an installed service, and no transaction is opened for
        // it here.
        TDpkStageService service = findService(stage);
        if (!service) {
            package.SetResultMsg(fmt::format("没有处理数据包阶段{}的服务。", stage));
            return false;
        }
        if (!service(package, stageContext)) {
            // The service's own message wins. Since handle empties the message beforehand, an old
            // text is not mistaken for it.
            if (package.GetResultMsg().empty())
                package.SetResultMsg(fmt::format("数据包“{}”在阶段{}处理失败。", package.GetCaption(), stage));
            return false;
        }
    }
    package.SetStageState(1);
    return true;
}

// Common path of both HandleDataPackage functions and TDataPackProc::Execute. An installed handler
// takes over the whole run and gets the stages, but neither option nor value. An EQELException
// becomes false plus a result message, while unrelated exception types pass on to the caller.
bool handle(TK8UIContext& context, TQELDataPackage& package, const TDpkStages& stages, int32_t option,
            int32_t value) {
    package.SetResultMsg("");
    if (TDataPackageHandler handler = installedHandler()) {
        try {
            return handler(context, package, stages);
        } catch (const EQELException& e) {
            package.SetResultMsg(e.what());
            return false;
        }
    }
    try {
        // The first failing stage ends the run and earlier ones are not undone: stage 3 has
        // already committed if a later stage 5 fails.
        for (int32_t stage : stages)
            if (!runStage(context, package, stage, option, value)) return false;
    } catch (const EQELException& e) {
        package.SetResultMsg(e.what());
        return false;
    }
    return true;
}

}  // namespace

bool HandleDataPackage(TK8UIContext& context, TQELDataPackage& package, const TDpkStages& stages) {
    return handle(context, package, stages, 0, 0);
}

bool TK8UIContext::HandleDataPackage(TQELDataPackage& package, const std::set<int32_t>& stages) {
    return handle(*this, package, stages, 0, 0);
}

// ---- files ---------------------------------------------------------------------------------

void TDpkFile::SetContent(const TQELDataPackage& package) { hex_ = SaveObjectToHexStr(package); }

void TDpkFile::LoadContent(TQELDataPackage& package) const {
    if (hex_.empty()) throw EQELException(fmt::format("数据文件“{}”没有内容。", FileName));
    try {
        LoadObjectFromHexStr(hex_, package);
    } catch (const EQELException& e) {
        throw EQELException(fmt::format("数据文件“{}”无法读取：{}", FileName, e.what()));
    }
}

// Writes one line of hexadecimal digits closed by CR LF, which UnpackFile strips again. The bool
// argument is ignored.
void TDpkFile::PackFile(bool) {
    if (Trim(FileName).empty()) throw EQELException("没有指定数据文件名。");
    if (hex_.empty()) throw EQELException(fmt::format("数据文件“{}”没有内容。", FileName));
    WriteFileReplacing(FileName, hex_ + "\r\n");
}

// Checks the form alone; LoadContent decodes the object later. The member hex_ is assigned last,
// so a failed read keeps the earlier content.
void TDpkFile::UnpackFile() {
    std::ifstream in(FileName, std::ios::binary);
    if (!in) throw EQELException(fmt::format("数据文件“{}”无法打开。", FileName));
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // One unbroken run of hexadecimal digits must remain: "0A1B" followed by CR LF passes, while
    // "0A" and "1B" on two lines are refused.
    if (text.empty() || text.find_first_of("\r\n") != std::string::npos ||
        text.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
        throw EQELException(fmt::format("“{}”不是数据文件。", FileName));
    hex_ = std::move(text);
}

// ---- the procedure -------------------------------------------------------------------------

void TDataPackProc::Execute(TQELDataPackage& root, const TDpkStages& stages, int32_t option, int32_t value,
                            TDpkFile* file, TDpkExecuteCallback callback, bool) {
    // Loading comes before the callback and the stages, since stage 3 writes what root holds.
    // Content already in memory is used without reading the disk.
    if (file && stages.count(3)) {
        if (!file->HasContent()) file->UnpackFile();
        file->LoadContent(root);
    }
    // The callback sees the loaded package. If it returns false, the method ends quietly, with no
    // stage run and no exception.
    if (callback && !callback(root)) return;
    if (!handle(context_, root, stages, option, value)) throw EQELException(root.GetResultMsg());
    // This fills the file object in memory; writing it to disk takes a separate call to PackFile.
    if (file && stages.count(2)) file->SetContent(root);
}

// True means that files holds at least one name. A cancelled dialog returns false and leaves files
// as it was.
bool GetFileName(bool save, bool multiSelect, const std::string& title, const std::string& extension,
                 const std::string& filter, std::vector<std::string>& files) {
    TFileDialogInfo d;
    d.Save = save;
    d.Title = title;
    d.Filter = filter;
    d.MultiSelect = multiSelect && !save;
    d.OverwritePrompt = save;
    d.FileMustExist = !save;
    // "*.YVDX|*.YVD": the first pattern's extension is the default one.
    const std::string first = SplitString(extension, '|').empty() ? "" : SplitString(extension, '|')[0];
    // In "*.YVDX" the last dot is at position 1, so the default extension becomes "YVDX".
    if (const auto dot = first.rfind('.'); dot != std::string::npos) d.DefaultExt = first.substr(dot + 1);
    if (!CurrentUser().FileDialog(d)) return false;
    files = d.Files;
    if (files.empty() && !d.FileName.empty()) files.push_back(d.FileName);
    return !files.empty();
}

// ---- jobs --------------------------------------------------------------------------------

void TDCstJob::DefineRecord(IQELFilter& filter) {
    TQELRecordObj::DefineRecord(filter);
    filter.DefineObject(Tables);
}

void TDCstColumn::AssignColumn(const TQELDBColumnLabel& column) {
    Data.Name = column.Name();
    Data.Caption = column.Caption();
    Data.DefaultValue = column.DefaultValue();
    Data.RefTableID = int32_t(column.RefTableID());
    Data.RefColumnID = column.RefColumnID();
    Data.ColumnID = column.ColumnID();
    Data.Length = column.Length();
    Data.Decimals = column.Decimals();
    Data.LinkGroup = column.LinkGroup();
    Data.DataType = column.DataType();
    Data.Flags = column.Flags();
}

void TDCstTable::DefineRecord(IQELFilter& filter) {
    TQELRecordObj::DefineRecord(filter);
    filter.DefineObject(Columns);
}

void TDCstTable::AssignLabel(const TQELTableLabel& label) {
    Data.TableID = int32_t(label.TableID());
    Data.TableName = label.TableName();
    Data.LabelClassID = label.DefineClassID();
    // Cleared first, so that assigning a second label does not append to the columns of the first.
    Columns.Clear();
    for (const TQELDBColumnLabel& column : label.GetColumns()) AddColumn().AssignColumn(column);
}

// Groups 0, 2 and 1 give 2. Counting starts at 0, so a table without columns gives 0.
int32_t TDCstTable::MaxLinkGroup() const {
    int32_t most = 0;
    for (int i = 0; i < ColumnCount(); ++i) most = std::max(most, Column(i).Data.LinkGroup);
    return most;
}

K8_REGISTER_CLASSES(TK8RootDataPackage, TDataPackFilterAtom, TCyclePackJob, TDCstJob, TDCstColumn, TDCstTable);

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TDataPackFilterAtomData, TDCstJobData, TDCstColumnData, TDCstTableData);

}  // namespace platform
