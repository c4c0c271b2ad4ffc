// The asset service's card listing (the call TASSERTFilterData), answered
// on the embedded database as the module's server stand-in: the card
// selection (卡片过滤) and the routine depreciation fetch list the booked
// cards of the login unit that meet the condition the client sent, page by
// page; the equipment rows of one card when the call asks for them.
//
// Stand-in of the server: the condition text is the one the client's
// screens and models build (their typed values quoted), appended to the
// card select as the server appends it.
#include <fmt/format.h>

#include <algorithm>

#include "K8_Util_ASSERT_Filter.h"
#include "platform/data/uicontext.h"
#include "platform/local/sqlanswer.h"
#include "platform/remote/builtinanswer.h"
#include "platform/sql/recordset.h"

namespace assets_client {

namespace {

using assets_jobs::TASSERTFilterData;
using assets_jobs::TPageInfoData;

// The page the call asks for, of pageCount pages (1-based; 0 when none).
int32_t PageWanted(const TPageInfoData& info, int32_t pageCount) {
    if (pageCount <= 0) return 0;
    switch (info.PageOpe) {
    case assets_jobs::potLast: return pageCount;
    case assets_jobs::potPre: return std::clamp(info.PageNo - 1, 1, pageCount);
    case assets_jobs::potNext: return std::clamp(info.PageNo + 1, 1, pageCount);
    default: return 1;
    }
}

void AnswerCardList(TASSERTFilterData& rec, platform::TQELSimpleCallContext& call) {
    platform::TK8UIContext& ctx = platform::SqlAnswerContext();
    if (rec.ForCardEquipment) {
        auto rows = platform::RunSqlAnswer(
            ctx, {fmt::format("select * from GD_AssetCard_I where MstrID = {} order by RwID", rec.CardID)});
        for (auto& rs : rows.RecordSets) call.AddRecordSet(rs);
        return;
    }
    const std::string where =
        fmt::format(" where OrgID = {} and ConfirmFlag <> 0 {}", ctx.GetOrgRwID(), rec.CondSQL);
    const std::string select = "select * from GD_AssetCard_H" + where + " order by RwID";
    TPageInfoData& page = rec.PageInfo;
    if (page.PageOpe == assets_jobs::potAll || page.PageSize <= 0) {
        auto rows = platform::RunSqlAnswer(ctx, {select});
        call.AddRecordSet(rows.RecordSets.at(0));
        page.PageNo = 1;
        page.PageCount = 1;
        return;
    }
    auto counted = platform::RunSqlAnswer(ctx, {"select count(*) from GD_AssetCard_H" + where});
    const int32_t total = counted.RecordSets.at(0)->Eof() ? 0 : counted.RecordSets.at(0)->Fields(0).AsInteger();
    page.PageCount = (total + page.PageSize - 1) / page.PageSize;
    page.PageNo = PageWanted(page, page.PageCount);
    const int32_t skip = page.PageNo > 0 ? (page.PageNo - 1) * page.PageSize : 0;
    auto rows = platform::RunSqlAnswer(ctx, {fmt::format("{} limit {} offset {}", select, page.PageSize, skip)});
    call.AddRecordSet(rows.RecordSets.at(0));
}

const platform::TBuiltInAnswerRegistrar kCardListAnswer =
    platform::TBuiltInAnswerRegistrar::ForRecord<TASSERTFilterData>(AnswerCardList);

}  // namespace

}  // namespace assets_client
