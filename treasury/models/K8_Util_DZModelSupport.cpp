/*
 * Small stateless helpers over the UI context and the remote job service: they give the login unit
 * as text, compare a filter with it, read one number and send tables in a remote job.
 */
#include "K8_Util_DZModelSupport.h"

#include <fmt/format.h>

#include "platform/data/uicontext.h"
#include "platform/remote/request.h"

using namespace platform;

namespace treasury_models::dzsupport {

std::string LoginGuidText(TK8UIContext& context) { return context.ChangeGuidToStr(context.GetOrgGUID()); }

std::string LoginUnitName(TK8UIContext& context) {
    Variant v = context.OpenValue(fmt::format("Select StdName From sys_orgunit where rwid = {}", context.GetOrgRwID()));
    // A null turns into an empty string, so a caller cannot tell a missing unit from one without a
    // name.
    return v.IsNull() ? std::string() : v.AsString();
}

bool IsOwnUnit(TK8UIContext& context, const TCZDZModelOpNotifyFilter& filter) {
    return filter.OrgGuid == context.GetOrgGUID();
}

double FirstFloat(TK8UIContext& context, const std::string& sql) {
    Variant v = context.OpenValue(sql);
    return v.IsNull() ? 0.0 : v.AsDouble();
}

bool ExportTables(const std::vector<treasury_jobs::TDataExportTableRec>& tables, std::string& error) {
    IQELRequest request(0x13210001, 0, 3);
    auto& job = request.Add<treasury_jobs::TJzzfDataExportJob>(treasury_jobs::jm_Jzzf_DataExport);
    for (const auto& t : tables) job.AddDataExportTableRec(t);
    request.Execute();
    // Read after Execute, because the job's answer arrives with it; error is overwritten on
    // success too.
    error = job.Data.Text1;
    return job.Data.IsSucceed;
}

}  // namespace treasury_models::dzsupport
