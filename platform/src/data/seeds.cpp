/*
 * Keeps one seed number per group in QEL_Seeds and computes where a unit's row ID range starts.
 */
#include "platform/data/seeds.h"

#include "platform/core/errors.h"
#include "platform/sql/sqldb.h"

namespace platform {

namespace {

void EnsureSeedTable(TSqlDatabase& db) {
    db.ExecScript("create table if not exists QEL_Seeds (GroupID INTEGER PRIMARY KEY, Seed INTEGER NOT NULL DEFAULT 0)");
}

const TSchemaContributorRegistrar kSeedTable("platform.seeds", EnsureSeedTable);

}  // namespace

int64_t GetRwIDSeedOfOrgRwID(int32_t orgRwID, int64_t rangeWidth) {
    if (orgRwID < 0 || rangeWidth <= 0) throw EQELException("行ID种子：单位或范围无效。");
    // Widened before multiplying, so the product is 64-bit: unit 3 with width 1000 starts at 3000,
    // unit 4 at 4000.
    return int64_t(orgRwID) * rangeWidth;
}

std::optional<int64_t> ReadSeed(TSqlDatabase& db, int32_t groupID) {
    const Variant seed = db.QueryValue("select Seed from QEL_Seeds where GroupID = ?", {Variant(groupID)});
    // Seed is NOT NULL, so null means the group has no row, which differs from a stored 0.
    if (seed.IsNull()) return std::nullopt;
    return seed.AsInt64();
}

void WriteSeed(TSqlDatabase& db, int32_t groupID, int64_t seed) {
    // Replaces an existing seed without comparing, so a lower value also takes effect.
    db.Execute("insert into QEL_Seeds (GroupID, Seed) values (?1, ?2) "
               "on conflict (GroupID) do update set Seed = excluded.Seed",
               {Variant(groupID), Variant(seed)});
}

}  // namespace platform
