// Constants of the project-funds contracts: the module service, the calls'
// flag set, the tables the contracts name, and the small column-set type
// the selection filters answer their layout questions with.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/core/registry.h"
#include "platform/remote/service.h"

namespace platform {
class TQELBase;
}

namespace projfund_jobs {

// The project-funds service of the application server.
inline constexpr uint32_t XMZJServiceID = 0x12580010;
// Flag set of every typed call to the module service: {0, 1, 3} (value 11),
// so the answer carries the service's record sets.
inline constexpr platform::TQELSRSCFlags XMZJCallFlags{0, 1, 3};

// Edition flags of the installation (TK8UIContext::GetAppFlag). A: total
// investment in place of the estimate, project payments of bill type 240;
// B and C: the two regional finance editions; F: the 沧湄署 edition. The
// finance edition (amounts in 万元), the university edition and the sector
// edition (bills 8000 to 8006, browsing limited to the login unit and its
// subordinates) go by their own names.
inline constexpr char AppVer_XMZJA[] = "AppVer_XMZJA";
inline constexpr char AppVer_XMZJB[] = "AppVer_XMZJB";
inline constexpr char AppVer_XMZJC[] = "AppVer_XMZJC";
inline constexpr char AppVer_XMZJF[] = "AppVer_XMZJF";
inline constexpr char AppVer_CZJJXM[] = "AppVer_CZJJXM";
inline constexpr char AppVer_GXJJXM[] = "AppVer_GXJJXM";
inline constexpr char AppVer_UVJJXM[] = "AppVer_UVJJXM";

// Tables by table identifier.
inline constexpr uint32_t tbl_JC_Project = 70414;
// Project attributes and contractors (code tables) and the coding structures.
inline constexpr uint32_t tbl_JC_BuildUnit = 70400;
inline constexpr uint32_t tbl_JC_ProjectProp = 70401;
inline constexpr uint32_t tbl_JC_PlanType = 70402;
inline constexpr uint32_t tbl_JC_WLUnit = 70434;
inline constexpr uint32_t tbl_JC_ProjectUse = 70499;
inline constexpr uint32_t tbl_JC_CodeJCSet = 70498;
inline constexpr uint32_t tbl_JJ_BankRoll = 70425;
inline constexpr uint32_t tbl_JJ_ProjIvstPlan_H = 70429;
inline constexpr uint32_t tbl_JJ_ProjIvstPlan_I = 70430;
inline constexpr uint32_t tbl_PactRoll = 70438;     // contract terms, answered to the grouped filter
inline constexpr uint32_t tbl_ProjReqRoll = 70439;  // lines of project payment requests
inline constexpr uint32_t tbl_JJ_ProjTgt_H = 70448;
inline constexpr uint32_t tbl_JJ_ProjTgt_I = 70449;
inline constexpr uint32_t tbl_JJ_Contract_H = 70452;
inline constexpr uint32_t tbl_JJ_PayApply_H = 70454;
inline constexpr uint32_t tbl_JJ_PayApply_I = 70455;
inline constexpr uint32_t tbl_JJ_ContractRoll_H = 70458;
inline constexpr uint32_t tbl_JJ_ContractRoll_I = 70459;
inline constexpr uint32_t tbl_JJ_TgtProjIvstPlan_H = 70463;
inline constexpr uint32_t tbl_JJ_TgtProjIvstPlan_I = 70464;
inline constexpr uint32_t tbl_JJ_MoneyApply_H = 70471;
inline constexpr uint32_t tbl_JJ_MoneyApply_I = 70472;

// A set of column identifiers (1 to 127), fixed at compile time:
//     constexpr TXMZJColumnSet shown = TXMZJColumnSet{33, 34}.Range(38, 45);
class TXMZJColumnSet {
public:
    constexpr TXMZJColumnSet() = default;
    constexpr TXMZJColumnSet(std::initializer_list<int> columns) {
        for (int c : columns) Put(c);
    }
    // The set with the columns from..to added.
    constexpr TXMZJColumnSet Range(int from, int to) const {
        TXMZJColumnSet s = *this;
        for (int c = from; c <= to; ++c) s.Put(c);
        return s;
    }
    constexpr bool Has(int column) const {
        return column >= 0 && column < 128 && ((bits_[column / 64] >> (column % 64)) & 1u) != 0;
    }
    constexpr bool Empty() const { return bits_[0] == 0 && bits_[1] == 0; }

private:
    constexpr void Put(int column) {
        if (column >= 0 && column < 128) bits_[column / 64] |= uint64_t(1) << (column % 64);
    }
    uint64_t bits_[2] = {0, 0};
};

// The row class of a table: the class identifier its registered label
// names; 0 when the table is not registered.
platform::ClassID RowClassOfTable(uint32_t tableID);

// Whether item is a table row, of table tableID unless that is 0.
bool IsRowOfTable(const platform::TQELBase& item, uint32_t tableID);

}  // namespace projfund_jobs
