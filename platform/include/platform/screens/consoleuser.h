// The console user of the shell: answers what the system shows from an
// input stream (the scripted user of the tests is in the test kit,
// platform/testing/scripteduser.h).
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"

namespace platform {

// Shows boxes and choosers on an output stream and reads
// the answers from an input stream, a line each. Answers: "y"/"yes"/"是",
// "n"/"no"/"否", "c"/"cancel"/"取消", "ok"/"确定", or the number of the
// result (6, 7, 2, 1); an empty line takes the default button. A chooser
// reads a path (empty: cancel) and optionally "|<filter index>". Modal
// windows go to the modal driver when one is set, else their commands are
// read line by line (ExecuteFormCommand) until they close; end of input
// closes them with the close box. End of input while a box waits raises
// EUIScriptFailure.
class TConsoleUser : public IK8UserInteraction {
public:
    TConsoleUser(std::istream& in, std::ostream& out);
    void SetModalDriver(std::function<void(TForm&)> driver) { driver_ = std::move(driver); }
    // A box waiting for an answer takes only its own answers. A line that
    // only looks (LookWhileAsking runs it; a "#" note) leaves the box
    // waiting; any other line (a command that would act) does nothing and
    // the question is asked again with its choices; with strict answers (a
    // script) such a line fails the run (EUIScriptFailure) instead.
    void SetStrictAnswers(bool strict) { strictAnswers_ = strict; }

    int MessageBox(const TMessageBoxInfo& box) override;
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    bool FileDialog(TFileDialogInfo& dialog) override;
    bool SelectDirectory(const std::string& caption, const std::string& root, std::string& directory) override;
    void ActOnModalForm(TForm& form) override;
    // Prints the text ("进度：..."). A step whose text contains the text
    // armed with CancelProgress is cancelled ("进度：...（已取消）"), once;
    // nothing else is.
    bool Progress(const std::string& text, int action) override;
    // Arms the cancel of the next step whose text contains text (empty: disarms).
    void CancelProgress(std::string text) { cancelProgress_ = std::move(text); }
    // The armed text; empty when none is armed.
    const std::string& ArmedProgressCancel() const { return cancelProgress_; }
    // The texts shown since the last call, a cancelled step marked
    // "（已取消）"; the list starts again empty.
    std::vector<std::string> TakeProgresses();

protected:
    // A line read while the box waits that is none of its answers: runs it
    // and answers true when it only looks (the box keeps waiting); false
    // when it would act (it is not run).
    virtual bool LookWhileAsking(const std::string& line, const TMessageBoxInfo& box) {
        (void)line, (void)box;
        return false;
    }

private:
    bool ReadLine(std::string& line);
    std::istream& in_;
    std::ostream& out_;
    std::function<void(TForm&)> driver_;
    std::string cancelProgress_;
    std::vector<std::string> progresses_;
    bool strictAnswers_ = false;
};

}  // namespace platform
