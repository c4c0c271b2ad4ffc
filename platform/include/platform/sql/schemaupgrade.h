// Bringing a database file of an earlier build up to the schema of this one.
//
// The schema of this build is what the registered schema contributors make
// (sqldb.h) in a fresh database. A file made by an earlier build lacks some
// of it: tables, columns, indexes, views, triggers (among them the rules of
// the date columns). An upgrade adds what the file lacks, in one
// transaction, after a copy of the file has been kept beside it; nothing is
// ever dropped or narrowed, and tables of the file this build does not know
// stay as they are. What cannot be brought together (a column of another
// type, an object of another kind under one of this schema's names, a table
// of this schema without its key column) is a conflict: the file is left
// as it was.
//
//   auto probe = TSqlDatabase::Open(path, {.RunSchemaContributors = false, .ReadOnly = true});
//   TSchemaUpgradePlan plan = PlanSchemaUpgrade(*probe);
//   if (!plan.Conflict.empty()) refuse(plan.Conflict);
//   probe.reset();
//   if (plan.Needed()) { TSchemaUpgradeResult r = UpgradeSchema(path, plan); say(r.Summary); }
//
// The file records the schema's version (SQLite's user_version, under the
// system's application id): a file whose version is this build's needs no
// comparison.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sql/sqldb.h"

namespace platform {

struct TSchemaUpgradePlan {
    // Why the file cannot be brought up to this build's schema; empty when it can.
    std::string Conflict;
    // The statements that add what the file lacks, in the order they run.
    std::vector<std::string> Statements;
    // What they add, by kind: "表", "列", "索引", "视图", "触发器", each with
    // the names ("表.列" for a column).
    std::vector<std::pair<std::string, std::vector<std::string>>> Added;
    bool Needed() const { return !Statements.empty(); }
    // "添加了 2 个列（YF_Yfk1.PlanFkMoney、YF_Yfk1.IsPlanFkAll）、1 个视图（...）"
    std::string Describe() const;
};

struct TSchemaUpgradeResult {
    std::shared_ptr<TSqlDatabase> Database;  // the upgraded file, open, contributors run
    std::string Copy;                        // the copy kept before the upgrade
};

// The version this build's schema has: a number drawn from the whole of
// the schema the registered contributors make (positive).
int32_t CurrentSchemaVersion();

// The id a database file of this system carries in its header.
constexpr int32_t kSchemaApplicationID = 0x4B384442;

// Whether the file records this build's schema version.
bool HasCurrentSchemaVersion(TSqlDatabase& db);

// Writes this build's schema version into the file (a database open for writing).
void RecordSchemaVersion(TSqlDatabase& db);

// Compares the file (opened read-only will do; nothing is written) with the
// schema this build makes.
TSchemaUpgradePlan PlanSchemaUpgrade(TSqlDatabase& file);

// Keeps a copy of the file beside it ("<file>.<yyyymmdd-hhmmss>.bak"), then
// opens it, runs the plan's statements and the schema contributors in one
// transaction and records the version. Raises ESqlError when the copy
// cannot be made or a statement fails; nothing of the upgrade stays then.
TSchemaUpgradeResult UpgradeSchema(const std::string& path, const TSchemaUpgradePlan& plan,
                                   const TSqlOpenOptions& options = {});

}  // namespace platform
