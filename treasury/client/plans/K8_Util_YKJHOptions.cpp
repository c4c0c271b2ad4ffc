/*
 * Three independent reads of option tables through record sets opened on the UI context, with no
 * state kept between calls. Number columns are read leniently: text that is no whole number counts
 * as 0. Only the month query raises, and it does so on the number of joined rows.
 */
#include "K8_Util_YKJHOptions.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

TYFSBSetupArry QueryYFSBSetup(platform::TK8UIContext& context) {
    // The self-join pairs each '01' row with rows of the same month under another jhxz_dm. A month
    // without a partner yields no row and one with two partners yields two, so either moves the
    // count away from 12.
    auto rs = context.OpenRecordSet(
        "select a.YF,a.Kzzt_Dm as ZJHKZDM,b.kzzt_dm as FJHKZDM from jc_jhsbsjpz  a\r\n"
        "inner join jc_jhsbsjpz  b on a.yf=b.yf and a.jhxz_dm<>b.jhxz_dm\r\n"
        "where a.JHXZ_DM='01'");
    TYFSBSetupArry result;
    for (; !rs->Eof(); rs->Next()) {
        TYFSBSetupRec r;
        int yf = 0;
        if (!platform::TryStrToInt(platform::Trim(rs->FieldByName("YF").AsString()), yf)) yf = 0;
        r.YF = yf;
        r.ZJHState = rs->FieldByName("ZJHKZDM").AsString();
        r.FJHState = rs->FieldByName("FJHKZDM").AsString();
        result.push_back(r);
    }
    if (result.size() != 12) platform::RaiseMsgToUI("月份设置表(jc_jhsbsjpz)记录条数不正确。");
    return result;
}

std::string QuerySBJZDay(platform::TK8UIContext& context) {
    auto rs = context.OpenRecordSet("Select PZCS From jc_xtpz where StdCode='JHZHSBSJ'");
    return rs->Eof() ? std::string() : rs->FieldByName("PZCS").AsString();
}

TYKJHJedw LoadJedwpz(platform::TK8UIContext& context) {
    // The login year is made of digits only.
    const std::string year = std::to_string(platform::DecodeDate(context.GetCurrLoginDate()).Year);
    auto rs = context.OpenRecordSet(
        "select JEDW_BZ,XSWCD from jc_jedwpz where Upper(MKBS)=Upper('ykjhglCen') and ND='" + year + "'");
    TYKJHJedw r;
    if (rs->Eof()) return r;
    r.Code = rs->FieldByName("JEDW_BZ").AsString();
    r.Name = r.Code == "01" ? "元" : "万元";
    int d = 0;
    if (!platform::TryStrToInt(platform::Trim(rs->FieldByName("XSWCD").AsString()), d)) d = 0;
    // Held within 0 to 4: "-1" gives 0, "3" stays 3 and "7" gives 4.
    r.Decimals = d < 0 ? 0 : (d > 4 ? 4 : d);
    return r;
}

}  // namespace treasury_client
