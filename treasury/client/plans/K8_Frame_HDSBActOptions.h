// The report-failure choice dialog of the approval reporting: explains what
// to do when a reported plan could not be uploaded, shows the server's error
// text and answers the user's choice in the opener's THDSBActOptionsFilter
// (retry, save the upload text as a file, cancel).
//
// SaveUploadText is the saving both this dialog and the synchronisation
// screen use: the text as "<name>.xml", or scrambled as "<name>.cps".
#pragma once

#include <memory>
#include <string>

#include "K8_Util_JZZFFilter.h"
#include "K8_Util_SynchronousData.h"
#include "platform/screens/frames.h"

namespace treasury_client {

inline constexpr platform::ClassID HDSBActOptionsFrameID = 0x13220019;

// The filter of the upload save dialogs; entry 1 scrambled, entry 2 plain.
inline constexpr const char* UploadSaveFilter = "加密文件(*.cps)|*.cps|XML文件(*.xml)|*.xml";

enum class TUploadSaveResult { Saved, ScrambleFailed };

// Writes text as N + ".xml" where N is fileName without a final ".xml" or
// ".cps" (exact case); with scrambled, N + ".xml" is scrambled into N +
// ".cps" and removed. Files are written under a temporary name and renamed,
// so a failure leaves no half-written file; a scrambling failure leaves
// neither file and answers ScrambleFailed. A file that cannot be written
// raises EQELException.
TUploadSaveResult SaveUploadText(const std::string& text, const std::string& fileName, bool scrambled);
// The name without a final ".xml" or ".cps" (exact case).
std::string UploadBaseName(const std::string& fileName);

class TK8FrmHDSBActOptions : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmHDSBActOptions, 0x13220019);

    TK8FrmHDSBActOptions();
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    bool CheckCanCloseParentForm() { return true; }

    void btnRedoClick();
    void btnSaveAsClick();
    void btnCancelClick();
    // Asks for the file and saves the upload text; false when the user
    // cancelled the save dialog or the scrambling failed.
    bool SaveAsDataFile();

    // The explanation shown above the error text.
    static std::string OptionsText();

private:
    void FilterEditData(platform::TQELFilterEvent& e, THDSBActOptionsFilter& atom);
    THDSBActOptionsFilter* options_ = nullptr;
    std::unique_ptr<TFileEncrypt> encrypt_;
    platform::TGroupBox gbOptions{this, "gbOptions", "说明"};
    platform::TLabel lbOptions{&gbOptions, "lbOptions"};
    platform::TK8Panel plBottom{this, "plBottom"};
    platform::TK8Button btnSaveAs{&plBottom, "btnSaveAs", "另存为"};
    platform::TK8Button btnRedo{&plBottom, "btnRedo", "重试"};
    platform::TK8Button btnCancel{&plBottom, "btnCancel", "取消"};
};

}  // namespace treasury_client
