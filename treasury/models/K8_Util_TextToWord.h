// Export of the four project texts to word-processor documents in their
// fixed printed-form layouts: the declaration "项目申报书.doc", the
// expenditure budget detail "项目支出预算明细表.doc", the feasibility report
// "项目可行性报告.doc" and the review report "项目评审报告.doc". Each export
// takes the bill (head row and detail rows) and an output folder, shows the
// progress form, builds the document through the document writer and saves
// it as folder + "/" + project name + document name.
//
// An export that fails answers false with the reason and leaves no file.
// A "/" or "\" in the project name becomes "_" so the file lands in the
// chosen folder.
#pragma once

#include <string>
#include <vector>

#include "platform/billdesign/billdata.h"
#include "platform/document/fadocument.h"

namespace treasury_models {

class TK8TextToWordForm;

// The content of each document, written into doc (begun by the caller,
// finished by the caller); form gets the progress steps (may be nullptr).
void WriteSBDocument(platform::TBizData& bill, platform::sharedclient::IFADocument& doc, TK8TextToWordForm* form);
void WriteMXDocument(platform::TBizData& bill, platform::sharedclient::IFADocument& doc, TK8TextToWordForm* form);
void WriteKXXBGDocument(platform::TBizData& bill, platform::sharedclient::IFADocument& doc, TK8TextToWordForm* form);
void WritePSDocument(platform::TBizData& bill, platform::sharedclient::IFADocument& doc, TK8TextToWordForm* form);

// The path of a document: folder + "/" + project name + name.
std::string TextToWordPath(const std::string& folder, const std::string& projectName, const std::string& name);

// The exports; steps (when given) receives the progress positions.
bool SBToWord(platform::TBizData& bill, const std::string& folder, std::string* reason = nullptr,
              std::vector<int>* steps = nullptr);
bool MXToWord(platform::TBizData& bill, const std::string& folder, std::string* reason = nullptr,
              std::vector<int>* steps = nullptr);
bool KXXBGToWord(platform::TBizData& bill, const std::string& folder, std::string* reason = nullptr,
                 std::vector<int>* steps = nullptr);
bool PSToWord(platform::TBizData& bill, const std::string& folder, std::string* reason = nullptr,
              std::vector<int>* steps = nullptr);

}  // namespace treasury_models
