#include "K8_Frame_JZZF_SynData.h"

namespace treasury_client {

const char* const ZYColArry[29] = {"jhzybh", "jhdh",    "nd",     "jhmc",     "zjxz_Dm", "yslx_Dm", "jhxz_Dm", "jhlx_Dm",
                                   "sblx_Dm", "jhzt_Dm", "jhwz_Dm", "sbsj",   "hzjhbh",  "zjhzbh",  "dwbh",    "dbjh_Bz",
                                   "dbdwbh", "bhyy",    "lsbhzt_Dm", "hzjh_Bz", "yhz_Bz",  "czjh_Bz", "sbcz_Bz", "zkzs_Bz",
                                   "yyd_Bz", "fszt_Dm", "zt1",    "zt2",      "dcflag"};
const char* const SZColArry[22] = {"jhbh",    "nd",     "lsbh",    "hzbh",    "yf",      "sqfl_Dm", "zjxz_Dm", "yslx_Dm",
                                   "zffs_Dm", "yszbbh", "xmbh",    "sbje",    "kzje",    "sjzt_Bz", "lrsj",    "dwbh",
                                   "dbjh_Bz", "xtjh_Bz", "jhzybh", "zt1",     "zt2",     "dcflag"};

void SetArryString(std::vector<std::string>& head, std::vector<std::string>& lines) {
    head.assign(std::begin(ZYColArry), std::end(ZYColArry));
    lines.assign(std::begin(SZColArry), std::end(SZColArry));
}

}  // namespace treasury_client
