// Backup and restore of a unit's tables through an attached SQLite file.
#include "platform/maintenance/bakrstr.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace platform {

namespace {

constexpr const char* kAlias = "k8bak";
constexpr const char* kFilter = "备份数据文件(*.k8b)|*.k8b";

// Names cannot be bound as SQL parameters, so they go into the statement text quoted, with inner
// quotes doubled: a"b becomes "a""b".
std::string sqlName(std::string_view name) { return "\"" + StringReplace(name, "\"", "\"\"", rfReplaceAll) + "\""; }

// The database attached under kAlias while the object lives.
class TAttached {
public:
    // The path is bound as a parameter, so quotes or spaces in a file name cannot break the
    // statement.
    TAttached(TSqlDatabase& db, const std::string& file) : db_(db) {
        db_.Execute(fmt::format("attach database ? as {}", kAlias), {Variant(file)});
    }
    // Destructors are noexcept by default and this one may run while another exception unwinds, so
    // a failed detach is swallowed rather than ending the process.
    ~TAttached() {
        try {
            db_.ExecScript(fmt::format("detach database {}", kAlias));
        } catch (...) {
        }
    }
    // A copy would detach the same alias a second time.
    TAttached(const TAttached&) = delete;
    TAttached& operator=(const TAttached&) = delete;

private:
    TSqlDatabase& db_;
};

// Label is borrowed, not owned. Condition is bare SQL without the word "where", which the callers
// put in front when it is not empty.
struct TTableScope {
    const TQELDBTableLabel* Label = nullptr;
    std::string Condition;  // "" for every row
};

// The rows of a listed table that move: the unit and the units below it
// by column 11, or every row.
std::vector<TTableScope> scopesOf(TK8UIContext& context, const TK8BakRstrFilter& request) {
    std::string units;
    // Builds the id list when the first table needs it and hands the same text to later ones. The
    // set sorts the ids and drops duplicates: unit 5 with rows 9, 7 and 7 below it gives "5,7,9".
    // The unit itself is in the set from the start, so "in ()" cannot arise.
    auto unitList = [&]() -> const std::string& {
        if (units.empty()) {
            std::set<int32_t> ids{request.Data.OrgRwID};
            for (auto* row : context.GetOrgUnitsBelow(request.Data.OrgRwID)) ids.insert(row->GetValue(0).AsInteger());
            for (int32_t id : ids) units += (units.empty() ? "" : ",") + std::to_string(id);
        }
        return units;
    };
    std::vector<TTableScope> scopes;
    // Scopes come out in the order of request.Tables(), which Backup relies on when it uses one
    // index for both. An unregistered table raises here, before either caller has attached a file
    // or changed a row.
    for (const auto& t : request.Tables()) {
        const TQELDBTableLabel* label = TableLabelOfID(t.TableID);
        if (!label) throw EQELException(fmt::format("表{:#x}没有注册，无法备份或恢复。", t.TableID));
        TTableScope s{label, {}};
        // A BaseOnly table, or one without a column 11, keeps an empty condition. Its scope is
        // then the whole table, for the delete in Restore as well as for the copy in Backup.
        if (!t.BaseOnly)
            if (const TQELDBColumnLabel* org = label->FindColumnLabel(11))
                s.Condition = fmt::format("{} in ({})", sqlName(org->Name()), unitList());
        scopes.push_back(std::move(s));
    }
    return scopes;
}

std::vector<std::string> columnsOf(TSqlDatabase& db, const std::string& schema, const std::string& table) {
    std::vector<std::string> cols;
    auto rs = db.Query(fmt::format("select name from pragma_table_info(?, ?)"), {Variant(table), Variant(schema)});
    for (; !rs->Eof(); rs->Next()) cols.push_back(rs->Fields(0).AsString());
    return cols;
}

}  // namespace

// The first call for a table wins: adding 7 with false and then 7 with true keeps false. Backup
// creates one table per entry, so a duplicate would fail there.
void TK8BakRstrFilter::AddTblbs(uint32_t tableID, bool baseOnly) {
    for (const auto& t : tables_)
        if (t.TableID == tableID) return;
    tables_.push_back({tableID, baseOnly});
}

void TK8BakRstrService::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TQELFilterParticipant::DefineObjFilter(definer);
    definer.Define(this, &TK8BakRstrService::FilterBakRstr);
}

void TK8BakRstrService::FilterBakRstr(TQELFilterEvent& e, TK8BakRstrFilter& request) {
    if (e.Mode != 0) return;
    // Set before the dialog opens, so a cancelled dialog still counts as handled. Result becomes
    // true only after the transfer has finished without an exception.
    e.Handled = true;
    const bool backup = request.Data.Direction == bdBackup;
    TFileDialogInfo d;
    d.Save = backup;
    d.Title = backup ? "传出数据" : "接收数据";
    d.Filter = kFilter;
    d.DefaultExt = "k8b";
    d.OverwritePrompt = backup;
    d.FileMustExist = !backup;
    if (!CurrentUser().FileDialog(d) || Trim(d.FileName).empty()) return;
    request.FileName = d.FileName;
    if (backup) Backup(request, d.FileName);
    else Restore(request, d.FileName);
    e.Result = true;
    K8MsgHint(backup ? "数据传出完成！" : "数据接收完成！");
}

void TK8BakRstrService::Backup(const TK8BakRstrFilter& request, const std::string& file) {
    TSqlDatabase& db = context_.Database();
    const auto scopes = scopesOf(context_, request);
    TTempFile target(file);
    {
        // Declared before the transaction, so it is destroyed after it: SQLite does not detach a
        // database while a transaction on it is open.
        TAttached attached(db, target.Path());
        TSqlDatabase::Transaction t(db);
        // This table marks the file as a backup. Restore reads TableName from it, both to
        // recognise the file and to learn which tables it holds.
        db.ExecScript(fmt::format("create table {}.K8_BakInfo (TableID integer, TableName varchar(64), OrgRwID integer,"
                                  " BaseOnly integer, SavedAt varchar(19))",
                                  kAlias));
        for (std::size_t i = 0; i < scopes.size(); ++i) {
            const auto& s = scopes[i];
            const std::string name = s.Label->TableName();
            if (!db.TableExists(name)) throw EQELException(fmt::format("数据库中没有表{}，无法备份。", name));
            // "create table as select" copies column names and rows but no keys or indexes. A
            // scope without rows still yields a table, so Restore finds it and can empty that
            // scope.
            db.ExecScript(fmt::format("create table {}.{} as select * from main.{}{}", kAlias, sqlName(name),
                                      sqlName(name), s.Condition.empty() ? "" : " where " + s.Condition));
            db.Execute(fmt::format("insert into {}.K8_BakInfo values (?, ?, ?, ?, ?)", kAlias),
                       {Variant(int64_t(s.Label->TableID())), Variant(name), Variant(request.Data.OrgRwID),
                        Variant(request.Tables()[i].BaseOnly ? 1 : 0),
                        Variant(FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()))});
        }
        t.Commit();
    }
    // Reached only when the block above has ended normally, so the rows are committed and the file
    // is detached first. An exception on the way skips this call.
    target.Commit();
}

void TK8BakRstrService::Restore(const TK8BakRstrFilter& request, const std::string& file) {
    // SQLite's attach can create a missing file, so a wrong path would otherwise leave an empty
    // database behind.
    if (!std::filesystem::is_regular_file(file)) throw EQELException(fmt::format("备份文件“{}”不存在。", file));
    TSqlDatabase& db = context_.Database();
    const auto scopes = scopesOf(context_, request);
    TAttached attached(db, file);
    std::set<std::string> saved;
    try {
        auto rs = db.Query(fmt::format("select TableName from {}.K8_BakInfo", kAlias));
        // Names are compared in upper case on both sides, so "Orders" in the file matches "ORDERS"
        // in the label.
        for (; !rs->Eof(); rs->Next()) saved.insert(UpperCase(rs->Fields(0).AsString()));
    } catch (const EQELException&) {
        throw EQELException(fmt::format("“{}”不是备份数据文件。", file));
    }
    // Every requested table is checked before the first delete, so an incomplete file changes
    // nothing.
    for (const auto& s : scopes)
        if (!saved.count(UpperCase(s.Label->TableName())))
            throw EQELException(fmt::format("备份文件中没有表{}的数据。", s.Label->TableName()));
    TSqlDatabase::Transaction t(db);
    for (const auto& s : scopes) {
        const std::string name = s.Label->TableName();
        const auto mainCols = columnsOf(db, "main", name);
        const auto bakCols = columnsOf(db, kAlias, name);
        std::string cols;
        // Only columns found on both sides are copied, which lets a backup load after the table's
        // columns have changed. With A, B, C here and b, C, D in the file the list is "B", "C": A
        // gets its default and D is ignored. One list serves both sides because SQLite matches
        // column names without regard to case.
        for (const auto& c : mainCols)
            if (std::any_of(bakCols.begin(), bakCols.end(), [&](const std::string& b) { return SameText(b, c); }))
                cols += (cols.empty() ? "" : ", ") + sqlName(c);
        // The rows in scope go first, since the saved rows could collide with their present copies
        // on a key.
        db.ExecScript(fmt::format("delete from main.{}{}", sqlName(name), s.Condition.empty() ? "" : " where " + s.Condition));
        if (!cols.empty())
            db.ExecScript(fmt::format("insert into main.{0} ({1}) select {1} from {2}.{0}", sqlName(name), cols, kAlias));
    }
    t.Commit();
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TK8BakRstrFilterData);

}  // namespace platform
