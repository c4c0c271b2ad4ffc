/*
 * Imports direct payments from a workbook as soon as the frame is customized. ParseDataFile fills
 * Rows and replaces the seal code in column 0 by an organisation code. The import job then takes
 * those Rows together with the year it is handed, so parsing has to come before sending.
 */
#include "K8_Frame_ZJZFImport.h"

#include "K8_Util_JZZFCtrl.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;
using namespace treasury_jobs;

TK8ZJZFImport::TK8ZJZFImport() { SetCaption("直接支付导入"); }

void TK8ZJZFImport::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("直接支付导入");
    OpenExcel();
    // OpenExcel returns no outcome, so mrOk does not tell the caller that rows were imported.
    SetModalResult(mrOk);
}

std::string TK8ZJZFImport::GetOrgCode(const std::string& seal) {
    TK8UIContext& context = GetK8Context();
    return OrgCodeBySealPrefix(context, seal, treasury_models::GetFWHFOrgLevel(context, "11"));
}

bool TK8ZJZFImport::ParseDataFile(const std::string& file, std::string& error) {
    std::vector<int> data;
    error = ReadXlsRows(file, {7, 19, 8, 19, false}, Rows, data);
    if (!error.empty()) return false;
    // The indexes in data point into Rows; row[11] and row[14] are the twelfth and fifteenth
    // columns.
    for (int index : data) {
        auto& row = Rows[size_t(index)];
        row[11] = StrToDate(row[11]);
        row[14] = StrToDate(row[14]);
        const std::string org = GetOrgCode(row[0]);
        // One unknown seal code rejects the whole workbook; Rows is emptied so that no
        // half-converted rows remain.
        if (org.empty()) {
            error = UnknownOrgMessage(row[0]);
            Rows.clear();
            return false;
        }
        row[0] = org;
    }
    return true;
}

void TK8ZJZFImport::OpenExcel() {
    ImportXlsAtOnce([this](const std::string& file, std::string& error) { return ParseDataFile(file, error); },
                    [this](const std::string& year) {
                        auto request = NewJZZFRequest();
                        auto& job = request.Add<TZJZFImportJob>(jm_ZJZF_ZJZFImport);
                        job.Data.ND = year;
                        job.AssignArrx(Rows);
                        request.Execute();
                        return job.Data.IsSucceed;
                    });
}

K8_REGISTER_FRAMES(TK8ZJZFImport);

}  // namespace treasury_client
