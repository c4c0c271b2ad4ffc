/*
 * Reads JSON setup files that describe table rows and options for a module, and installs them into
 * the database. FindSetupFiles collects a folder's files through ReadSetupFile and ParseSetupFile,
 * which turn each into a TSetupFile or throw an error naming the source. InstallSetupFiles then
 * checks every row against the database and the other files before it writes the first one. It
 * also saves a mark per module when it is given an option store; SetUpModules reads those marks
 * back, and they decide whether a key already present is passed over or refused at the next
 * install.
 */
#include "platform/local/setupfile.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/jsonvariant.h"
#include "platform/core/errors.h"
#include "platform/core/sysfile.h"
#include "platform/core/text.h"
#include "platform/data/optstore.h"
#include "platform/sql/sqldb.h"

namespace platform {

namespace {

using setup_json = nlohmann::json;

// Setup files are small; a longer one is no setup file.
constexpr size_t kSetupFileMaxBytes = size_t(16) << 20;

// An empty at leaves the position and its comma out of the message. Since this never returns,
// callers go on after a failed check as if the condition held.
[[noreturn]] void SetupFileFail(const std::string& source, const std::string& at, const std::string& what) {
    throw EQELException(fmt::format("安装文件 {}{}：{}", source, at.empty() ? "" : "，" + at, what));
}


// A missing key gives empty text unless it is required. A key that is present must hold non-blank
// text even when optional, so an empty "caption" is refused while no caption at all is accepted.
// The result is trimmed.
std::string SetupText(const setup_json& object, const char* key, const std::string& source, bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) SetupFileFail(source, "", fmt::format("缺少“{}”。", key));
        return {};
    }
    if (!it->is_string() || Trim(it->get<std::string>()).empty())
        SetupFileFail(source, fmt::format("“{}”", key), "应为非空文本。");
    return Trim(it->get<std::string>());
}

// Null and the text "null" come out the same. This can't mix up keys during an install, where a
// null key value is refused before it gets here.
std::string SetupKeyText(const Variant& v) { return v.IsNull() ? std::string("null") : v.AsString(); }

// The columns of a file's table that tell its rows apart: the table's
// primary key when it has several columns and the file gives all of them
// (such as a format's required fields, keyed by format and field), else the
// file's first column.
std::vector<size_t> SetupKeyColumns(TSqlDatabase& db, const TSetupTable& t) {
    std::vector<size_t> keys;
    // In SQLite pk is the column's 1-based place in the primary key and 0 outside it. With a key
    // of (Format, Field) and file columns Caption, Field, Format, the result is {2, 1}: key order,
    // as positions in the file.
    auto rs = db.Query("select name from pragma_table_info(?) where pk > 0 order by pk", {Variant(t.Table)});
    for (rs->First(); !rs->Eof(); rs->Next()) {
        const std::string name = rs->Fields(0).AsString();
        const auto at = std::find_if(t.Columns.begin(), t.Columns.end(),
                                     [&](const std::string& c) { return SameText(c, name); });
        // One key column missing from the file drops the whole primary key, since part of it could
        // match several rows.
        if (at == t.Columns.end()) return {0};
        keys.push_back(size_t(at - t.Columns.begin()));
    }
    // A table with a single-column primary key, or none, also ends here, so the first column of
    // such a table in a file has to tell its rows apart.
    if (keys.size() < 2) return {0};
    return keys;
}

}  // namespace

// An empty column asks about the presence of rows instead of a value. Values are compared as text,
// with null read as "null". A table listed without the column is passed over, as a later entry for
// the same table may have it.
bool TSetupFile::Holds(std::string_view table, std::string_view column, const std::string& value) const {
    for (const TSetupTable& t : Tables) {
        if (!SameText(t.Table, table)) continue;
        if (column.empty()) return !t.Rows.empty();
        const auto at = std::find_if(t.Columns.begin(), t.Columns.end(),
                                     [&](const std::string& c) { return SameText(c, column); });
        if (at == t.Columns.end()) continue;
        const size_t index = size_t(at - t.Columns.begin());
        // The index is in range for each row of a parsed file, because ParseSetupFile refuses rows
        // whose length differs from the column list.
        for (const auto& row : t.Rows)
            if (SetupKeyText(row[index]) == value) return true;
    }
    return false;
}

// Needs no database: it checks form only, and leaves the existence of tables and columns to
// InstallSetupFiles. sourceName appears in the messages and is also the base for relative service
// paths, so it should be the file's real path.
TSetupFile ParseSetupFile(std::string_view text, const std::string& sourceName) {
    setup_json root;
    try {
        root = setup_json::parse(text);
    } catch (const setup_json::exception& e) {
        SetupFileFail(sourceName, "", std::string("不是有效的 JSON：") + e.what());
    }
    if (!root.is_object()) SetupFileFail(sourceName, "", "应为 JSON 对象。");
    TSetupFile file;
    file.Source = sourceName;
    // Unknown keys are errors, so a misspelt optional key such as "option" stops the file instead
    // of being dropped silently.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "module" && it.key() != "caption" && it.key() != "tables" && it.key() != "service" &&
            it.key() != "options")
            SetupFileFail(sourceName, fmt::format("“{}”", it.key()), "未知的字段。");
    // Lower case matters later: InstallSetupFiles saves this name as the module's mark and looks
    // it up by exact comparison.
    file.Module = LowerCase(SetupText(root, "module", sourceName, true));
    file.Caption = SetupText(root, "caption", sourceName, false);
    if (const auto service = root.find("service"); service != root.end()) {
        // One fixture file, or an array of them when the module's road needs
        // several services answered.
        std::vector<std::string> names;
        if (service->is_array()) {
            if (service->empty()) SetupFileFail(sourceName, "“service”", "应为夹具文件名或其非空数组。");
            for (size_t i = 0; i < service->size(); ++i) {
                const setup_json& n = (*service)[i];
                if (!n.is_string() || Trim(n.get<std::string>()).empty())
                    SetupFileFail(sourceName, fmt::format("“service”第 {} 项", i + 1), "应为非空文本。");
                names.push_back(Trim(n.get<std::string>()));
            }
        } else {
            names.push_back(SetupText(root, "service", sourceName, true));
        }
        // A relative name is taken from the setup file's own folder, not the working directory:
        // "a.json" named in "setup/crm.setup.json" becomes "setup/a.json". A path given twice is
        // kept once, at its first place.
        for (const std::string& name : names) {
            const std::filesystem::path named(name);
            const std::string path =
                named.is_absolute() ? name : (std::filesystem::path(sourceName).parent_path() / named).string();
            if (std::find(file.Services.begin(), file.Services.end(), path) == file.Services.end())
                file.Services.push_back(path);
        }
    }
    if (const auto options = root.find("options"); options != root.end()) {
        if (!options->is_array()) SetupFileFail(sourceName, "“options”", "应为选项的数组。");
        for (size_t i = 0; i < options->size(); ++i) {
            const setup_json& o = (*options)[i];
            const std::string at = fmt::format("第 {} 个选项", i + 1);
            if (!o.is_object()) SetupFileFail(sourceName, at, "应为对象（type、key、caption、text、int）。");
            TSetupOption option;
            for (auto it = o.begin(); it != o.end(); ++it) {
                const std::string& k = it.key();
                if (k == "type" || k == "int") {
                    if (!it->is_number_integer()) SetupFileFail(sourceName, fmt::format("{}“{}”", at, k), "应为整数。");
                    if (k == "type") {
                        // Read as 64 bits so the range test sees the value before it is narrowed;
                        // 4294967297 cast straight to int32_t would turn into 1.
                        const int64_t type = it->get<int64_t>();
                        if (type < 1 || type > INT32_MAX)
                            SetupFileFail(sourceName, fmt::format("{}“type”", at), "应为正整数。");
                        option.InfoType = int32_t(type);
                    } else {
                        option.IntValue = it->get<int64_t>();
                    }
                } else if (k == "key" || k == "caption" || k == "text") {
                    if (!it->is_string()) SetupFileFail(sourceName, fmt::format("{}“{}”", at, k), "应为文本。");
                    (k == "key" ? option.Key : k == "caption" ? option.Caption : option.Text) = it->get<std::string>();
                } else {
                    SetupFileFail(sourceName, fmt::format("{}“{}”", at, k), "未知的字段。");
                }
            }
            // A type that was given is at least 1 by now, so 0 stands for a missing one.
            if (option.InfoType == 0) SetupFileFail(sourceName, at, "缺少信息类型“type”。");
            if (Trim(option.Key).empty()) SetupFileFail(sourceName, at, "缺少键“key”。");
            file.Options.push_back(std::move(option));
        }
    }
    const auto tables = root.find("tables");
    if (tables == root.end() || !tables->is_array()) SetupFileFail(sourceName, "", "缺少表的数组“tables”。");
    for (size_t i = 0; i < tables->size(); ++i) {
        const setup_json& t = (*tables)[i];
        const std::string at = fmt::format("第 {} 个表", i + 1);
        if (!t.is_object()) SetupFileFail(sourceName, at, "应为对象（table、columns、rows）。");
        TSetupTable table;
        // The table's name first: the messages about its rows name it.
        if (const auto name = t.find("table"); name != t.end() && name->is_string()) table.Table = name->get<std::string>();
        // nlohmann::json walks object keys in alphabetical order, whatever their order in the
        // file: columns, rows, shared, table. The columns are therefore known when the rows are
        // read, while the table's name would come too late without the lookup above.
        for (auto it = t.begin(); it != t.end(); ++it) {
            if (it.key() == "table") {
                if (!it->is_string() || it->get<std::string>().empty()) SetupFileFail(sourceName, at, "表名应为文本。");
                table.Table = it->get<std::string>();
            } else if (it.key() == "columns") {
                if (!it->is_array() || it->empty()) SetupFileFail(sourceName, at, "列应为非空的文本数组。");
                for (const auto& c : *it) {
                    if (!c.is_string() || c.get<std::string>().empty())
                        SetupFileFail(sourceName, at, "列应为非空的文本数组。");
                    table.Columns.push_back(c.get<std::string>());
                }
            } else if (it.key() == "shared") {
                if (!it->is_boolean()) SetupFileFail(sourceName, fmt::format("{}“shared”", at), "应为 true 或 false。");
                table.Shared = it->get<bool>();
            } else if (it.key() == "rows") {
                if (!it->is_array()) SetupFileFail(sourceName, at, "行应为数组。");
                for (const auto& r : *it) {
                    // The row is not stored yet, so size() + 1 is its number counted from 1.
                    const std::string rat = fmt::format("{}（{}）第 {} 行", at, table.Table, table.Rows.size() + 1);
                    if (!r.is_array()) SetupFileFail(sourceName, rat, "行应为值的数组。");
                    std::vector<Variant> row(r.size());
                    for (size_t k = 0; k < r.size(); ++k) {
                        if (r[k].is_array() || r[k].is_object())
                            SetupFileFail(sourceName, rat, "值应为文本、数字、布尔值或 null。");
                        // Checked before the conversion to a Variant, so a too large integer is
                        // reported instead of stored as another number. The row's length is not
                        // checked yet, hence the "?" for a value beyond the last column.
                        if (!JsonIntegerFits(r[k]))
                            SetupFileFail(sourceName,
                                          fmt::format("{}第 {} 列（{}）", rat, k + 1,
                                                      k < table.Columns.size() ? table.Columns[k] : std::string("?")),
                                          fmt::format("整数 {} 超出范围（最大 {}）。", r[k].dump(), INT64_MAX));
                        row[k] = JsonScalarToVariant(r[k]);
                    }
                    table.Rows.push_back(std::move(row));
                }
            } else {
                SetupFileFail(sourceName, fmt::format("{}“{}”", at, it.key()), "未知的字段。");
            }
        }
        if (table.Table.empty()) SetupFileFail(sourceName, at, "缺少表名“table”。");
        if (table.Columns.empty()) SetupFileFail(sourceName, at, "缺少列“columns”。");
        // Holds and InstallSetupFiles index rows by column position and rely on this equality. It
        // waits until the loop is done because a file may leave out the columns altogether.
        for (size_t r = 0; r < table.Rows.size(); ++r)
            if (table.Rows[r].size() != table.Columns.size())
                SetupFileFail(sourceName, fmt::format("{}（{}）第 {} 行", at, table.Table, r + 1),
                              fmt::format("有 {} 个值，列有 {} 个。", table.Rows[r].size(), table.Columns.size()));
        file.Tables.push_back(std::move(table));
    }
    return file;
}

// A file over the limit gets its own message, where the shift by 20 turns the byte limit back into
// 16 MB. An empty file passes this step and is refused by the JSON parser.
TSetupFile ReadSetupFile(const std::string& path) {
    std::string text;
    const int error = ReadFileAtMost(path, kSetupFileMaxBytes, text);
    if (error == EFBIG)
        throw EQELException(fmt::format("安装文件 {} 超过 {} MB，未读取。", path, kSetupFileMaxBytes >> 20));
    if (error != 0) throw EQELException("无法读取安装文件 " + path + "：" + SystemErrorText(error) + "。");
    return ParseSetupFile(text, path);
}

// Looks in the folder itself, not in subfolders, and returns an empty list when it is no
// directory. One faulty setup file throws and so fails the whole search.
std::vector<TSetupFile> FindSetupFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return {};
    static const std::string suffix = ".setup.json";
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The name must be longer than the 11 characters of the suffix: "crm.setup.json" is taken,
        // a file named just ".setup.json" is not.
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            paths.push_back(entry.path().string());
    }
    std::vector<TSetupFile> files;
    for (const auto& p : paths) files.push_back(ReadSetupFile(p));
    // Directory iteration has no defined order; sorting by module makes the result independent of
    // it.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.Module < b.Module; });
    return files;
}

// Returns the number of rows inserted, without skipped rows or options. Rows are remembered by
// address between checking and writing, so the files must stay alive and unchanged during the
// call. With options null, neither options nor module marks are saved.
int InstallSetupFiles(TSqlDatabase& db, const std::vector<const TSetupFile*>& files, IQELAppOptInfoProvider* options) {
    // Everything is checked before anything is written: the tables and
    // columns are the database's own (names from a file go into SQL only
    // once they are known), and no key is there yet. Base data that several
    // modules ship alike (a shared table) is written once: its row equal in
    // every column to one that is there or planned is skipped.
    std::map<std::pair<std::string, std::string>, const std::vector<Variant>*> planned;  // (table, key) -> row
    std::set<const std::vector<Variant>*> skipped;
    // A module set up before is installed again by adding what is missing:
    // a row whose key is there stays as it is (a person may have changed it).
    std::set<std::string> before;
    // Without an option store no module counts as set up before, so a key already in the database
    // stops the install unless its row is shared and equal.
    if (options)
        for (const auto& m : SetUpModules(*options)) before.insert(m);
    for (const TSetupFile* f : files)
        for (const TSetupTable& t : f->Tables) {
            if (!db.TableExists(t.Table))
                throw EQELException(fmt::format("安装文件 {}：表 {} 不存在。", f->Source, t.Table));
            for (const auto& c : t.Columns)
                if (!db.ColumnExists(t.Table, c))
                    throw EQELException(fmt::format("安装文件 {}：表 {} 没有列 {}。", f->Source, t.Table, c));
            const std::vector<size_t> keyColumns = SetupKeyColumns(db, t);
            // For key columns A and B the condition becomes "A" = ? and "B" = ?, and keyNames
            // becomes A,B for the error message. The values are bound in the same order below.
            std::string probe = fmt::format("select count(*) from \"{}\" where ", t.Table), keyNames;
            for (size_t k = 0; k < keyColumns.size(); ++k) {
                probe += fmt::format("{}\"{}\" = ?", k ? " and " : "", t.Columns[keyColumns[k]]);
                keyNames += (k ? "," : "") + t.Columns[keyColumns[k]];
            }
            // Uses "is" because in SQL null = null is not true; with "is" SQLite matches two
            // nulls, so equal rows with empty columns are recognised.
            std::string same = fmt::format("select count(*) from \"{}\" where ", t.Table);
            for (size_t c = 0; c < t.Columns.size(); ++c)
                same += fmt::format("{}\"{}\" is ?", c ? " and " : "", t.Columns[c]);
            for (size_t r = 0; r < t.Rows.size(); ++r) {
                const auto& row = t.Rows[r];
                std::string key;
                TSqlParams values;
                for (size_t k = 0; k < keyColumns.size(); ++k) {
                    const Variant& value = row[keyColumns[k]];
                    // A row is told apart by its key: without one it would be
                    // written again at every install.
                    if (value.IsNull() || (value.Type() == VarType::Text && Trim(value.AsString()).empty()))
                        throw EQELException(fmt::format("安装文件 {}：表 {} 第 {} 行的键列 {} 没有值，未安装。", f->Source,
                                                        t.Table, r + 1, t.Columns[keyColumns[k]]));
                    key += (k ? "," : "") + SetupKeyText(value);
                    values.push_back(value);
                }
                // emplace never replaces an entry: for a repeated key fresh is false and at still
                // points to the first row that had it. The table name is lowered so that two
                // spellings of one table share their keys.
                const auto [at, fresh] = planned.emplace(std::make_pair(LowerCase(t.Table), key), &row);
                // Two files shipping the same shared row end here for the second one, and the row
                // is written once. If one value differs, the second row falls through to the error
                // below.
                if (!fresh && t.Shared && *at->second == row) {
                    skipped.insert(&row);
                    continue;
                }
                const bool there = db.QueryValue(probe, values).AsInt64() > 0;
                // Needs fresh as well: a module set up before may meet its own rows in the
                // database, but a key repeated within the files is still an error.
                if (there && fresh && before.count(f->Module)) {
                    skipped.insert(&row);
                    continue;
                }
                // On a first install a shared row may already be there if it is equal in the
                // columns the file gives; columns the file does not name are not compared.
                if (there && fresh && t.Shared && db.QueryValue(same, TSqlParams(row.begin(), row.end())).AsInt64() > 0) {
                    skipped.insert(&row);
                    continue;
                }
                // What remains is a key held by the database or by an earlier row of these files,
                // with no rule that lets it pass. Throwing here stops the install before any row
                // is written.
                if (there || !fresh)
                    throw EQELException(fmt::format("setup {} 未安装：表 {} 已有 {}={} 的行，不覆盖已有的行。", f->Module,
                                                    t.Table, keyNames, key));
            }
        }
    // The checks have passed for all files by now. Rows, options and module marks are written
    // between here and the single Commit.
    TSqlDatabase::Transaction tx(db);
    int written = 0;
    for (const TSetupFile* f : files)
        for (const TSetupTable& t : f->Tables) {
            // Columns A and B give names "A", "B" and marks ?, ? so each row can be bound as it
            // stands, in column order.
            std::string names, marks;
            for (const auto& c : t.Columns) {
                names += (names.empty() ? "\"" : ", \"") + c + "\"";
                marks += marks.empty() ? "?" : ", ?";
            }
            const std::string insert = fmt::format("insert into \"{}\" ({}) values ({})", t.Table, names, marks);
            for (const auto& row : t.Rows) {
                if (skipped.count(&row)) continue;
                db.Execute(insert, row);
                ++written;
            }
        }
    if (options) {
        for (const TSetupFile* f : files) {
            for (const TSetupOption& o : f->Options) {
                if (options->FindItem(o.InfoType, o.Key)) continue;  // a value chosen already stays
                TQELAppOptInfoItem item = options->GetOrCreateItem(o.InfoType, o.Key);
                item.Caption = o.Caption;
                item.Text = o.Text;
                item.IntValue = o.IntValue;
                options->SaveItem(item);
            }
            // This mark puts the module into "before" at the next install. It is saved even when
            // each of the module's rows was skipped.
            TQELAppOptInfoItem done = options->GetOrCreateItem(kSetupModuleOptionType, f->Module);
            done.Caption = f->Caption;
            done.Text = std::filesystem::path(f->Source).filename().string();
            options->SaveItem(done);
        }
    }
    tx.Commit();
    return written;
}

std::vector<std::string> SetUpModules(IQELAppOptInfoProvider& options) {
    std::vector<std::string> modules;
    for (const auto& item : options.ItemsOfType(kSetupModuleOptionType)) modules.push_back(item.Key);
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    std::sort(modules.begin(), modules.end());
    modules.erase(std::unique(modules.begin(), modules.end()), modules.end());
    return modules;
}

}  // namespace platform
