#include "K8_Util_QalysFilter_XMZJ_Fund.h"

#include <fmt/format.h>

#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

K8_REGISTER_CLASSES(TQalysUVMoneyUse);

// ---- TQalysUVFundBase

std::string TQalysUVFundBase::ListCond(const char* expr, const std::string& value, bool contains) {
    if (value.empty()) return {};
    if (value.find(',') != std::string::npos)
        return fmt::format(" and {} in ({}) ", expr, XMZJQuotedList(XMZJListItems(value)));
    const std::string item = platform::StringReplace(value, "'", "", platform::rfReplaceAll);
    return fmt::format(" and {} like {} ", expr, contains ? LikeContains(item) : LikePrefix(item));
}

std::string TQalysUVFundBase::LoginOrgCond() const {
    const platform::TK8UIContext* context = GetUIContext();
    const int32_t org = context && context->IsLoggedIn() ? context->GetOrgRwID() : 0;
    return fmt::format(" and O.StdCode like (select StdCode from Sys_OrgUnit where RwID = {})+'%' ", org);
}

std::string TQalysUVFundBase::FundStatusCond() const {
    std::string cond;
    if (Data.StrYear != 0) cond += fmt::format(" and H.[year] = '{}' ", Data.StrYear);
    cond += ListCond("P.StdName", Data.ProjNames, true);
    cond += ListCond("O.StdCode", Data.OrgCodes);
    cond += ListCond("S.StdCode", Data.MoneySrcCodes);
    cond += ListCond("N.StdCode", Data.PlanNumCodes);
    return cond + LoginOrgCond();
}

std::string TQalysUVFundBase::MoneySrcKind(const std::string& moneySrcCodes) {
    const bool ys = moneySrcCodes.find("03") != std::string::npos;
    const bool uv = moneySrcCodes.find("02") != std::string::npos;
    return ys && uv ? "possession" : uv ? "uvjj" : ys ? "ysnbk" : "nothing";
}

// ---- TQalysUVMoneyUse

std::string TQalysUVMoneyUse::BuildSQL() {
    std::string cond;
    if (Data.StrYear != 0) cond += fmt::format(" and r.nd = '{}' ", Data.StrYear);
    cond += ListCond("P.StdName", Data.ProjNames, true);
    cond += ListCond("O.StdCode", Data.OrgCodes);
    cond += LoginOrgCond();
    return " select O.StdCode OrgCode,O.StdName OrgName,P.StdCode ProjCode,P.StdName ProjName,\r\n"
           "        R.PayMoney,(select sum(TotalMoney) from JJ_MoneySrcRoll where nd=r.nd and ProjID=r.ProjID and "
           "plannoid = (select max(plannoid) from JJ_MoneySrcRoll where ProjID=r.ProjID and nd=r.nd))-R.PayMoney as "
           "UnPayMoney, \r\n"
           "        U.UseMoney,R.PayMoney-U.UseMoney UnUseMoney\r\n"
           " from \r\n"
           "     ( select nd,ProjID,sum(PayMoney) PayMoney        from JJ_MoneySrcRoll\r\n"
           "       group by nd,ProjID\r\n"
           "     ) R\r\n"
           " left outer join \r\n"
           "     ( select H.ZTYear,H.ProjID,sum(I.Money) UseMoney\r\n"
           "       from JJ_MoneyUse_H H\r\n"
           "            inner join JJ_MoneyUse_I I on I.MstrID = H.RwID\r\n"
           "       where H.ConfirmFlag = 1\r\n"
           "       group by H.ZTYear,H.ProjID\r\n"
           "     ) U on U.ProjID = R.ProjID and r.nd=u.ztyear \r\n"
           " inner join JC_Project P on P.RwID = R.ProjID\r\n"
           " inner join Sys_OrgUnit O on O.RwID = P.OrgID\r\n"
           " where 1=1 " +
           cond;
}

}  // namespace projfund_client
