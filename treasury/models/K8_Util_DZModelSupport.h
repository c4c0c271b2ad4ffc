// Steps the reconciliation and year-end balance models share: the login
// unit as the SQL text of its GUID, its name, whether a hosting filter names
// the login unit, the two-table export to the superior system and the first
// value of a query.
#pragma once

#include <string>
#include <vector>

#include "K8_Util_JZZFCtrl.h"
#include "K8_job_DataExport.h"
#include "platform/core/variant.h"

namespace platform {
class TK8UIContext;
}

namespace treasury_models::dzsupport {

// The login unit's GUID as the text its rows hold (ChangeGuidToStr).
std::string LoginGuidText(platform::TK8UIContext& context);
// The login unit's name ("Select StdName From sys_orgunit where rwid = %d").
std::string LoginUnitName(platform::TK8UIContext& context);
// The filter's unit is the login unit.
bool IsOwnUnit(platform::TK8UIContext& context, const TCZDZModelOpNotifyFilter& filter);
// First column of the first row; 0 when no row or a null.
double FirstFloat(platform::TK8UIContext& context, const std::string& sql);

// Sends the tables to the superior system in one request; answers the job's
// success flag and its message.
bool ExportTables(const std::vector<treasury_jobs::TDataExportTableRec>& tables, std::string& error);

}  // namespace treasury_models::dzsupport
