// Row-identifier seeds: the seed table QEL_Seeds (one seed a group of
// tables) and the range of row identifiers an organisation unit owns.
//
//     const auto seed = platform::ReadSeed(db, 1);       // nullopt without a row
//     int64_t next = platform::GetRwIDSeedOfOrgRwID(org, 0x80000) + 1;
//
// Identifiers handed out by a seed are the caller's to keep apart from the
// counter qel_ids: TQELDBTableLabel::NewRowID never hands out an identifier
// below a table's highest one, so rows written from a seed are never given
// out again.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

class TSqlDatabase;

// The first row identifier of an organisation unit's range: the unit's row
// identifier times the width of a range (a range a unit, from 0).
int64_t GetRwIDSeedOfOrgRwID(int32_t orgRwID, int64_t rangeWidth);

// The seed of a group ("select Seed from QEL_Seeds where GroupID = ?"); none
// without a row.
std::optional<int64_t> ReadSeed(TSqlDatabase& db, int32_t groupID);
// Writes the group's seed (adding its row when absent).
void WriteSeed(TSqlDatabase& db, int32_t groupID, int64_t seed);

}  // namespace platform
