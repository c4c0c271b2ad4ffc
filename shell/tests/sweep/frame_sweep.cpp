// The frame sweep: on a fresh database after "setup all", every registered
// frame of every module is opened on its own, and the detail frame of every
// base-data list of the menu is opened for a new row and for the first row
// listed. Each frame opened is looked over for controls bound to a column
// their table lacks (bindcheck.h): such a control shows nothing, or is
// hidden without a word, on a person's database. The run fails on any such
// control the short list of edition-only fields below does not name.
//
// A frame that cannot open without the input its opener gives (a bill, a
// condition, a row) is counted, not failed: the menu sweep covers how a
// person opens it.
//
// Every field of a window that a label names (the label beside it, as a
// person reads the form) must be reached by that label's caption, as
// "set <caption> <value>" looks for it: a field the caption does not reach
// fails the run; a caption that another field or label of the same window
// answers first is listed as shared (two labels of one caption).
//
// The detail frames are opened once more under each edition flag whose
// screens bind fields of their own.
//
// Usage: k8shell_frame_sweep <package folder> [<shard> <shards>]
// With a shard, the run takes every shards-th frame and list line starting
// at shard, and every shards-th edition's pass, so CTest can run the sweep
// on several cores; the shards together cover the whole.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "K8Shell.h"
#include "K8ShellPackages.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/data/uicontext.h"
#include "platform/screens/basedataframes.h"
#include "platform/billdesign/billview.h"
#include "platform/core/text.h"
#include "platform/screens/bindcheck.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"

namespace {

// Fields shown only in one edition of a screen, whose column the other
// editions' tables need not keep: "框架类/控件".
const std::set<std::string> kEditionOnly = {
};

// The labelled fields their label's caption does not reach, and those whose
// caption another control of their window answers first:
// "框架类/控件（“标签”）".
struct TLabelReach {
    std::set<std::string> Unreached, Shared;
};

std::string FrameClassOf(const platform::TControl& c) {
    for (const platform::TControl* p = &c; p; p = p->Parent())
        if (const auto* frame = dynamic_cast<const platform::TQELClientBaseFrame*>(p)) return frame->ClassName();
    return "（无）";
}

// Looks for each field of the window that holds a value, has no caption of
// its own and is named by a label, whether the label's caption finds it.
void CheckLabelReach(platform::TForm& form, TLabelReach& reach) {
    form.ForEachControl([&](platform::TControl& c) {
        if (&c == &form || !c.HasValue() || !c.IsShowing() || dynamic_cast<platform::TLabel*>(&c)) return;
        if (!platform::Trim(c.Caption()).empty()) return;
        // A grid's cell editor and a bill's own fields are named by their column.
        for (platform::TControl* p = c.Parent(); p; p = p->Parent())
            if (dynamic_cast<platform::TBillView*>(p) || dynamic_cast<platform::TK8GridView*>(p)) return;
        if (dynamic_cast<platform::TK8GridView*>(&c) || dynamic_cast<platform::TTreeView*>(&c) ||
            dynamic_cast<platform::TListView*>(&c) || dynamic_cast<platform::TListBox*>(&c) ||
            dynamic_cast<platform::TBillView*>(&c))
            return;
        const std::string title = platform::screens::ControlTitle(c);
        if (title.empty() || title == c.Name || title == c.Kind()) return;  // no label names it
        platform::TControl* found = form.FindValueControl(title);
        if (found == &c) return;
        const std::string where = FrameClassOf(c) + "/" + (c.Name.empty() ? std::string("（无名）") : c.Name) + "（“" +
                                  title + "”）";
        (found ? reach.Shared : reach.Unreached).insert(where);
    });
}

// The person in front of the sweep: boxes are answered no or cancel,
// every modal window is looked over and closed.
class TFrameSweepUser : public platform::IK8UserInteraction {
public:
    platform::TBindCheck* Check = nullptr;
    TLabelReach* Reach = nullptr;
    int ModalFramesOpened = 0;

    int MessageBox(const platform::TMessageBoxInfo& box) override {
        if (box.Buttons == platform::mbOK) return platform::mrOk;
        return platform::ResultInButtons(platform::mrCancel, box.Buttons) ? platform::mrCancel : platform::mrNo;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool FileDialog(platform::TFileDialogInfo&) override { return false; }
    bool SelectDirectory(const std::string&, const std::string&, std::string&) override { return false; }
    void ActOnModalForm(platform::TForm& form) override {
        if (HoldsFrame(form)) ++ModalFramesOpened;
        if (Check) Check->Add(platform::CheckFrameBindings(form));
        if (Reach) CheckLabelReach(form, *Reach);
        form.Close(true);
    }

    static bool HoldsFrame(const platform::TComponent& c) {
        if (dynamic_cast<const platform::TQELClientBaseFrame*>(&c)) return true;
        return std::any_of(c.Components().begin(), c.Components().end(),
                           [](const platform::TComponent* child) { return HoldsFrame(*child); });
    }
};

template <class T>
T* FindUnder(platform::TComponent& c) {
    if (auto* found = dynamic_cast<T*>(&c)) return found;
    for (platform::TComponent* child : c.Components())
        if (T* found = FindUnder<T>(*child)) return found;
    return nullptr;
}

// Looks over every window open, then closes them all.
void CheckAndCloseAll(platform::TBindCheck& check, TLabelReach* reach = nullptr) {
    for (platform::TForm* form : platform::GetFrameMgr().FrameWindows()) {
        check.Add(platform::CheckFrameBindings(*form));
        if (reach) CheckLabelReach(*form, *reach);
    }
    platform::RunUserStep([] { platform::GetFrameMgr().CloseAll(); });
}

// Editions whose screens bind fields of their own: the detail frames of the
// base-data lists are opened once more under each.
const std::vector<std::vector<std::string>> kEditions = {
    {"AppVer_GXJJXM=1"}, {"AppVer_CZJJXM=1"},  {"AppVer_XMZJA=1"},      {"AppVer_UVJJXM=1"},
    {"AppVer_XMZJF=1"},  {"AppVer_QVJZZF=1"},  {"AppVer_ZCGL_KVD=1"},
};

struct TSweepCounts {
    int Registered = 0, Opened = 0, WithoutInput = 0, Details = 0;
};

// The part of the sweep one run takes: item n belongs to shard n % Count.
struct TSweepShard {
    int Index = 0, Count = 1;
    bool Takes(std::size_t item) const { return static_cast<int>(item % static_cast<std::size_t>(Count)) == Index; }
};

// One fresh database of the edition after "setup all": every registered
// frame on its own (when asked), then the detail frames of the menu's lists.
bool SweepEdition(const std::vector<k8shell::TLoadedPackage>& packages, const std::vector<std::string>& settings,
                  bool everyFrame, const TSweepShard& shard, TFrameSweepUser& user,
                  platform::TBindCheck& check, TSweepCounts& counts) {
    std::ostringstream said;  // what the shell prints; not shown
    k8shell::TK8Shell shell(said);
    std::vector<k8shell::TMenuLine> lines;
    try {
        shell.SetPackages(packages);
        platform::SetCurrentUser(&user);
        shell.OpenDatabase(":memory:", 1, settings);
        shell.Login("", "");
        shell.Execute("setup all");
        lines = shell.MenuLines();
    } catch (const std::exception& e) {
        std::cerr << "准备失败：" << e.what() << "\n" << said.str();
        return false;
    }

    // Every registered frame on its own (detail frames need their row: they
    // are opened from their lists below).
    std::size_t item = 0;
    if (everyFrame)
        for (const platform::RegistryEntry& entry : platform::FrameRegistry().Entries()) {
            if (platform::FrameRegistry().InheritsFrom(entry.Key, typeid(platform::TFrmDetailsFormBase))) continue;
            if (!shard.Takes(item++)) continue;
            ++counts.Registered;
            user.ModalFramesOpened = 0;
            bool shown = false;
            try {
                platform::RunUserStep([&] {
                    shown = platform::GetFrameMgr().ShowFrame(nullptr, nullptr, entry.Key) != nullptr;
                });
            } catch (const std::exception&) {
                shown = false;
            }
            if (shown) ++counts.Opened;
            else if (user.ModalFramesOpened == 0) ++counts.WithoutInput;
            counts.Opened += user.ModalFramesOpened;
            user.ModalFramesOpened = 0;
            CheckAndCloseAll(check, user.Reach);
        }

    // The detail frame of every base-data list of the menu: a new row, and
    // the first row listed.
    for (const auto& line : lines) {
        if (!shard.Takes(item++)) continue;
        try {
            shell.Execute("navigate " + std::to_string(line.Number));
        } catch (const std::exception&) {
            CheckAndCloseAll(check, user.Reach);
            continue;
        }
        platform::TFrmComplexSupply* list = nullptr;
        for (platform::TForm* form : platform::GetFrameMgr().FrameWindows())
            if ((list = FindUnder<platform::TFrmComplexSupply>(*form))) break;
        if (list && list->ListMode == 0) {
            for (bool existing : {false, true}) {
                user.ModalFramesOpened = 0;  // count only what this open brings up
                try {
                    platform::RunUserStep([&] {
                        if (!existing) list->ActAddItemExecute();
                        else if (list->CurrentRow()) list->ActEditItemExecute();
                    });
                } catch (const std::exception&) {
                }
                counts.Details += user.ModalFramesOpened;
                user.ModalFramesOpened = 0;
            }
        }
        CheckAndCloseAll(check, user.Reach);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    TSweepShard shard;
    if (argc == 4) {
        shard.Index = std::atoi(argv[2]);
        shard.Count = std::atoi(argv[3]);
    }
    if ((argc != 2 && argc != 4) || shard.Count < 1 || shard.Index < 0 || shard.Index >= shard.Count) {
        std::cerr << "用法：k8shell_frame_sweep <程序包目录> [<分片> <分片数>]\n";
        return 2;
    }
    TFrameSweepUser user;
    platform::TBindCheck check;
    user.Check = &check;
    TLabelReach reach;
    user.Reach = &reach;
    TSweepCounts counts;
    std::vector<k8shell::TLoadedPackage> packages;
    try {
        packages = k8shell::LoadPackages(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "准备失败：" << e.what() << "\n";
        return 2;
    }
    // The default edition's frames and lines are spread over the shards; each
    // other edition's pass is taken whole by one shard, as most of its cost
    // is making its database.
    bool ready = SweepEdition(packages, {}, true, shard, user, check, counts);
    for (std::size_t e = 0; e < kEditions.size(); ++e)
        if (shard.Takes(e + 1)) ready = ready && SweepEdition(packages, kEditions[e], false, {}, user, check, counts);
    platform::SetCurrentUser(nullptr);
    if (!ready) return 2;

    int failed = 0, allowed = 0;
    for (const platform::TBindProblem& p : check.Problems()) {
        if (kEditionOnly.count(p.Frame + "/" + p.Control)) {
            ++allowed;
            continue;
        }
        ++failed;
        std::cout << "失败：" << p.Text() << "\n";
    }
    for (const std::string& where : reach.Unreached) std::cout << "失败：标签的标题找不到它所标注的控件：" << where << "\n";
    for (const std::string& where : reach.Shared) std::cout << "标题与同一窗口的另一控件相同：" << where << "\n";
    std::cout << "注册框架 " << counts.Registered << " 个（明细框架另计）：打开 " << counts.Opened << " 个框架，"
              << counts.WithoutInput << " 个需由打开者给出输入；从基础数据列表打开明细框架 " << counts.Details
              << " 次（" << kEditions.size() + 1 << " 个版本）；绑定到不存在的列的控件 " << failed << " 个";
    if (allowed) std::cout << "，版本专有字段 " << allowed << " 个";
    std::cout << "；标签找不到的控件 " << reach.Unreached.size() << " 个，标题与他者相同的 " << reach.Shared.size()
              << " 个";
    std::cout << "\n";
    return failed || !reach.Unreached.empty() ? 1 : 0;
}
