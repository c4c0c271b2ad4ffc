// The action sweep: on a fresh database after "setup all", with the
// finance modules started for use (their "启用"), every menu entry is opened, and each action its window offers enabled is pressed in a
// window opened afresh for it, as a person tries a screen out. Every
// condition dialog the press opens is answered with its defaults and its
// OK button; when the press leaves a new window open, that window's first
// enabled action is pressed too. Questions are answered with their default
// button; file and folder choosers and input boxes are cancelled.
//
// A press fails the run when it shows
//   - a request no service answers ("… 中没有作业 … 的回答", "服务（…）不存在或未启动"),
//   - a manager nobody registered ("… 没有注册"),
//   - a database error (a failed statement: "数据库操作失败", "SQL: …"),
//   - a success without an effect: a notice saying it succeeded or finished
//     while the window shows the same as before, the database holds the same
//     rows, and no window was opened,
// or when a control a person acts on is named by no words on its screen, or
// a page or tab is not chosen by its caption alone (its caption is shared
// by a page of another page control),
// or when an action the window hides or does not offer now is not refused
// by "exec" with the reason (or changes anything), or when the process
// stops (a crash ends the test). Refusals in the
// system's own words (a condition the person has not met yet) are what a
// person is meant to see and are not faults.
//
// Faults known today are listed below with the reason they remain: a fault
// on the list is reported, not failed.
//
// Usage: k8shell_action_sweep <package folder> [<shard> <shards>]
// With a shard, the run takes every shards-th menu entry starting at shard.
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "K8Shell.h"
#include "K8ShellPackages.h"
#include "platform/core/errors.h"
#include "platform/data/uicontext.h"
#include "platform/screens/controls.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"
#include "platform/billdesign/billview.h"
#include "platform/core/text.h"
#include "platform/screens/gridview.h"

namespace {

// Faults that remain today: a fault is known when the press's name
// ("模块/菜单项/事项/动作") holds Where and what it said holds Said. Each
// says why it remains; the work on it empties the list.
struct TKnownFault {
    const char* Where;
    const char* Said;
    const char* Why;
};
const TKnownFault kKnownFaults[] = {
    // Payroll's label synchronisation and tax fields (the payroll road's work).
    {"工资管理/工资项目设置/同步表标签", "TGzUpdateLabelCaptionJob", "工资服务的替身还不回答同步表标签"},
    {"工资管理/个人所得税/设置", "TGZGetTaxFieldsJob", "工资服务的替身还不回答个人所得税的字段"},
    // Controls no words on their screen name yet (the screens' own work).
    {"工资管理/工资项目设置/MemCell", "MemCell", "工资项目设置的单元格编辑框旁没有标签"},
    {"固定资产管理/", "dtTo（DateEdit）", "日期范围的结束日期紧随开始日期，屏幕上没有它自己的文字"},
    {"现金流量表/", "DebitListView", "借方列表的标签在选中凭证后才有文字"},
    {"现金流量表/", "CreditListView", "贷方列表的标签在选中凭证后才有文字"},
};

const TKnownFault* KnownFault(const std::string& name, const std::string& said) {
    for (const auto& known : kKnownFaults)
        if (name.find(known.Where) != std::string::npos && said.find(known.Said) != std::string::npos) return &known;
    return nullptr;
}

enum TFaultKind { fkUnanswered, fkUnregistered, fkDatabase, fkNoEffect, fkUnpressable, fkUnnamed, fkKinds };
const char* const kFaultNames[fkKinds] = {"未回答的请求", "未注册的管理器", "数据库错误", "报告成功却没有效果",
                                          "隐藏或不可用的动作被执行", "只能按控件名称呼的控件"};

// The fault a text shows, or -1 when it is a message meant for a person.
int FaultOf(const std::string& text) {
    if (text.find("的回答") != std::string::npos || text.find("不存在或未启动") != std::string::npos)
        return fkUnanswered;
    if (text.find("没有注册") != std::string::npos) return fkUnregistered;
    if (text.find("数据库操作失败") != std::string::npos || text.find("\nSQL: ") != std::string::npos ||
        text.find("SQL 语句") != std::string::npos)
        return fkDatabase;
    return -1;
}

bool SaysSuccess(const std::string& text) {
    return text.find("成功") != std::string::npos || text.find("完成") != std::string::npos;
}

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

// Actions a person presses to try a screen out: visible and enabled after
// their update, other than leaving the window, in the order the window
// holds them.
bool LeavesWindow(const platform::TAction& action) {
    static const char* const kLeaving[] = {"关闭", "退出", "取消", "帮助", "返回"};
    const std::string& caption = action.Caption();
    return std::any_of(std::begin(kLeaving), std::end(kLeaving),
                       [&](const char* word) { return caption.rfind(word, 0) == 0; });
}

void CollectActions(platform::TComponent& c, std::vector<platform::TAction*>& out) {
    if (auto* action = dynamic_cast<platform::TAction*>(&c)) {
        action->Update();
        if (action->Visible() && action->Enabled() && !action->Caption().empty() && !LeavesWindow(*action))
            out.push_back(action);
    }
    for (platform::TComponent* child : c.Components()) CollectActions(*child, out);
}

std::vector<platform::TAction*> ActionsOf(platform::TForm& form) {
    std::vector<platform::TAction*> actions;
    CollectActions(form, actions);
    return actions;
}

// The actions a person cannot press in the window now: hidden, or disabled
// after their update.
std::vector<platform::TAction*> UnpressableActions(platform::TForm& form) {
    std::vector<platform::TAction*> out;
    for (platform::TActionList* list : form.ActionLists())
        for (platform::TAction* a : list->Actions()) {
            a->Update();
            if (!a->Name.empty() && (!a->Visible() || !a->Enabled())) out.push_back(a);
        }
    return out;
}

// A control a person fills, picks in or ticks: shown, usable, holding a
// value or items; a bill's own fields are named through "bill set" and a
// grid's in-place editor through its grid.
bool ActedOn(platform::TControl& c) {
    if (!c.IsShowing() || !c.IsUsable()) return false;
    for (platform::TControl* p = c.Parent(); p; p = p->Parent())
        if (dynamic_cast<platform::TBillView*>(p) || dynamic_cast<platform::TK8GridView*>(p)) return false;
    if (dynamic_cast<platform::TBillView*>(&c)) return false;
    // Pages are chosen by their tabs' captions; a splitter is dragged, not named.
    const std::string kind = c.Kind();
    if (kind == "PageControl" || kind == "TabSet" || kind == "Splitter") return false;
    if (auto* e = dynamic_cast<platform::TEdit*>(&c); e && e->ReadOnly) return false;
    if (auto* a = dynamic_cast<platform::TAmountEdit*>(&c); a && a->ReadOnly) return false;
    return c.HasValue() || dynamic_cast<platform::TK8GridView*>(&c) || dynamic_cast<platform::TTreeView*>(&c) ||
           dynamic_cast<platform::TListView*>(&c) || dynamic_cast<platform::TListBox*>(&c);
}

// The words on the screen that may name a control: its caption or label,
// the captions of what holds it, the label or captioned control before it,
// the window's caption and 表格 (a window's only grid).
std::vector<std::string> ScreenWords(platform::TForm& form, platform::TControl& c) {
    std::vector<std::string> words;
    auto add = [&](const std::string& w) {
        const std::string t = platform::Trim(w);
        if (!t.empty() && std::find(words.begin(), words.end(), t) == words.end()) words.push_back(t);
    };
    const std::string title = platform::screens::ControlTitle(c);
    if (title != c.Name && title != c.Kind()) add(title);
    for (platform::TControl* p = c.Parent(); p && p != &form; p = p->Parent()) {
        add(p->Caption());
        if (platform::TControl* holder = p->Parent()) {
            const auto& siblings = holder->Controls();
            auto at = std::find(siblings.begin(), siblings.end(), p);
            if (at != siblings.end() && at != siblings.begin()) add((*(at - 1))->Caption());
        }
    }
    if (platform::TControl* parent = c.Parent()) {
        const auto& siblings = parent->Controls();
        auto at = std::find(siblings.begin(), siblings.end(), &c);
        if (at != siblings.end() && at != siblings.begin()) add((*(at - 1))->Caption());
    }
    add(form.Caption());
    for (const char* what : {"表格", "树", "列表"}) add(what);
    return words;
}

// The controls of the window a person acts on that no words on the screen
// name for the shell: "控件名（种类）".
std::vector<std::string> UnnamedControls(platform::TForm& form) {
    std::vector<std::string> unnamed;
    form.ForEachControl([&](platform::TControl& c) {
        if (&c == &form || !ActedOn(c)) return;
        for (const std::string& word : ScreenWords(form, c))
            if (form.FindValueControl(word) == &c || form.FindControl(word) == &c) return;
        unnamed.push_back((c.Name.empty() ? std::string("（无名）") : c.Name) + "（" + c.Kind() + "）");
    });
    return unnamed;
}

// The pages and tabs of the window that their caption alone does not
// choose ("select 已上报"): a caption that pages of another page control or
// tab set share: "标题（TabSheet）".
std::vector<std::string> UnnamedPages(platform::TForm& form) {
    struct TPage {
        std::string Caption;
        platform::TControl* Holder;
        std::string Kind;
    };
    std::vector<TPage> pages;
    form.ForEachControl([&](platform::TControl& c) {
        if (!c.IsShowing()) return;
        if (auto* pc = dynamic_cast<platform::TPageControl*>(&c)) {
            for (int i = 0; i < pc->PageCount(); ++i)
                if (pc->Pages(i)->TabVisible) pages.push_back({platform::Trim(pc->Pages(i)->Caption()), &c, "TabSheet"});
        } else if (auto* tabs = dynamic_cast<platform::TTabSet*>(&c)) {
            for (int i = 0; i < tabs->TabCount(); ++i) pages.push_back({platform::Trim(tabs->Tabs(i).Caption), &c, "Tab"});
        }
    });
    std::vector<std::string> unnamed;
    for (const auto& page : pages) {
        const bool shared = std::any_of(pages.begin(), pages.end(), [&](const TPage& other) {
            return other.Holder != page.Holder && platform::CaptionMatches(other.Caption, page.Caption);
        });
        // (A page without a caption shows no tab: nobody chooses it.)
        if (!page.Caption.empty() && shared) unnamed.push_back(page.Caption + "（" + page.Kind + "）");
    }
    return unnamed;
}

// The OK of a condition dialog: a visible, enabled button or action whose
// caption starts with 确定, 确认, 完成 or OK.
bool IsOk(const std::string& caption) {
    static const char* const kOk[] = {"确定", "确认", "完成", "OK", "&O", "是"};
    return std::any_of(std::begin(kOk), std::end(kOk), [&](const char* w) { return caption.rfind(w, 0) == 0; });
}

platform::TControl* FindOkButton(platform::TComponent& c) {
    if (auto* button = dynamic_cast<platform::TButton*>(&c))
        if (button->Visible() && button->Enabled() && IsOk(button->Caption())) return button;
    for (platform::TComponent* child : c.Components())
        if (auto* found = FindOkButton(*child)) return found;
    return nullptr;
}

// The things of a console window: its tree "tvThings", wherever it sits.
platform::TTreeView* FindThings(platform::TComponent& c) {
    if (auto* tree = dynamic_cast<platform::TTreeView*>(&c); tree && tree->Name == "tvThings") return tree;
    for (platform::TComponent* child : c.Components())
        if (auto* found = FindThings(*child)) return found;
    return nullptr;
}

std::string Dump(platform::TForm& form) {
    std::ostringstream s;
    try {
        platform::ExecuteFormCommand(form, "print", s);
    } catch (const std::exception& e) {
        s << e.what();
    }
    return s.str();
}

int64_t DatabaseChanges() {
    platform::TK8UIContext* ctx = platform::FindCurrentUIContext();
    if (!ctx) return 0;
    return sqlite3_total_changes64(ctx->LoginContext().Database().Handle());
}

bool IsOpen(platform::TForm* form) {
    const auto forms = platform::OpenForms();
    return std::find(forms.begin(), forms.end(), form) != forms.end();
}

// The person in front of the sweep.
class TActionSweepUser : public platform::IK8UserInteraction {
public:
    std::vector<std::string> Errors;   // error and warning boxes, exceptions shown
    std::vector<std::string> Notices;  // information boxes
    int Dialogs = 0;                   // condition dialogs answered with OK
    int Modals = 0;                    // modal windows shown

    void Clear() {
        Errors.clear();
        Notices.clear();
        Modals = 0;
    }

    int MessageBox(const platform::TMessageBoxInfo& box) override {
        if (box.Buttons == platform::mbOK) {
            if (box.Type == platform::mtError || box.Type == platform::mtWarning) Errors.push_back(box.Text);
            else Notices.push_back(box.Text);
            return platform::mrOk;
        }
        return box.DefaultResult;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool FileDialog(platform::TFileDialogInfo&) override { return false; }
    bool SelectDirectory(const std::string&, const std::string&, std::string&) override { return false; }
    void ActOnModalForm(platform::TForm& form) override {
        ++Modals;
        // A dialog the first press opens is answered with its defaults and
        // OK; one opened from inside it (a picker) is closed.
        if (depth_ == 0) {
            ++depth_;
            try {
                if (platform::TControl* ok = FindOkButton(form)) {
                    ++Dialogs;
                    ok->UserClick();
                }
            } catch (const platform::EUIScriptFailure&) {
                --depth_;
                throw;
            } catch (const std::exception& e) {
                Errors.push_back(e.what());
            }
            --depth_;
        }
        if (form.IsOpen()) form.Close(true);
    }

private:
    int depth_ = 0;
};

struct TPressOutcome {
    std::vector<std::pair<int, std::string>> Faults;  // kind, what it said
    platform::TForm* NewWindow = nullptr;
};

// Presses the action, as a person clicks it: a user step whose exception
// is shown as a box.
TPressOutcome Press(platform::TForm& form, platform::TAction& action, TActionSweepUser& user) {
    TPressOutcome outcome;
    user.Clear();
    const auto before = platform::OpenForms();
    const std::string dumpBefore = Dump(form);
    const int64_t changesBefore = DatabaseChanges();
    try {
        platform::RunUserStep([&] { action.Execute(); });
    } catch (const std::exception& e) {
        user.Errors.push_back(e.what());
    }
    for (const auto& text : user.Errors)
        if (const int kind = FaultOf(text); kind >= 0) outcome.Faults.emplace_back(kind, text);
    bool opened = false;
    for (platform::TForm* f : platform::OpenForms())
        if (std::find(before.begin(), before.end(), f) == before.end()) {
            opened = true;
            if (!outcome.NewWindow) outcome.NewWindow = f;
        }
    if (user.Errors.empty() && !opened && user.Modals == 0 && IsOpen(&form))
        for (const auto& text : user.Notices)
            if (SaysSuccess(text) && DatabaseChanges() == changesBefore && Dump(form) == dumpBefore) {
                outcome.Faults.emplace_back(fkNoEffect, text);
                break;
            }
    return outcome;
}

struct TSweepShard {
    int Index = 0, Count = 1;
    bool Takes(std::size_t item) const { return static_cast<int>(item % static_cast<std::size_t>(Count)) == Index; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::cerr << "用法：k8shell_action_sweep <程序包目录> [<分片> <分片数>]\n";
        return 2;
    }
    // K8_SWEEP_TRACE names each press before it, on the error output (to
    // find the press a crash stopped at).
    const bool trace = std::getenv("K8_SWEEP_TRACE") != nullptr;
    TSweepShard shard;
    if (argc == 4) {
        shard.Index = std::atoi(argv[2]);
        shard.Count = std::atoi(argv[3]);
        if (shard.Count < 1 || shard.Index < 0 || shard.Index >= shard.Count) {
            std::cerr << "分片应在 0 到分片数减一之间。\n";
            return 2;
        }
    }
    std::ostringstream said;  // what the shell prints; not shown
    k8shell::TK8Shell shell(said);
    TActionSweepUser user;
    std::vector<k8shell::TMenuLine> lines;
    try {
        shell.SetPackages(k8shell::LoadPackages(argv[1]));
        platform::SetCurrentUser(&user);
        shell.OpenDatabase(":memory:");
        shell.Login("", "");
        shell.Execute("setup all");
        lines = shell.MenuLines();
    } catch (const std::exception& e) {
        std::cerr << "准备失败：" << e.what() << "\n" << said.str();
        return 2;
    }
    auto closeAll = [] { platform::RunUserStep([] { platform::GetFrameMgr().CloseAll(); }); };
    // The finance modules are started for use first (their "启用" and its
    // OK), as a person does before anything else there: their screens are
    // closed to a module not started.
    for (const auto& line : lines) {
        if (line.Caption != "启用") continue;
        closeAll();
        try {
            shell.Execute("navigate " + std::to_string(line.Number));
            const auto forms = platform::OpenForms();
            if (!forms.empty())
                if (platform::TControl* ok = FindOkButton(*forms.back())) platform::RunUserStep([&] { ok->UserClick(); });
        } catch (const std::exception& e) {
            std::cerr << "启用失败：" << line.Module << "：" << e.what() << "\n";
            return 2;
        }
    }
    // Opens the entry; the window it opened (nullptr: it ran in place or
    // opened only modal windows).
    auto open = [&](const k8shell::TMenuLine& line) -> platform::TForm* {
        closeAll();
        try {
            shell.Execute("navigate " + std::to_string(line.Number));
        } catch (const std::exception& e) {
            user.Errors.push_back(e.what());
        }
        const auto forms = platform::OpenForms();
        return forms.empty() ? nullptr : forms.back();
    };

    int entries = 0, windows = 0, pressed = 0, followUps = 0, failed = 0, known = 0, refused = 0;
    int byKind[fkKinds] = {};
    auto report = [&](const std::string& name, int kind, const std::string& text) {
        if (const TKnownFault* fault = KnownFault(name, text)) {
            ++known;
            std::cout << "已知问题：" << name << "：" << kFaultNames[kind] << "（" << fault->Why << "）\n";
            return;
        }
        ++failed;
        ++byKind[kind];
        std::cout << "失败：" << name << "：" << kFaultNames[kind] << "：" << OneLine(text) << "\n";
    };

    // Selects a thing of a console window (its tree's node by path), as a
    // person picks the work before its commands; faults it shows are the
    // thing's.
    auto selectThing = [&](platform::TForm& form, const std::string& path) {
        std::ostringstream ignored;
        try {
            platform::RunUserStep(
                [&] { platform::ExecuteFormCommand(form, "select tvThings \"" + path + "\"", ignored); });
        } catch (const std::exception& e) {
            user.Errors.push_back(e.what());
        }
    };
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (!shard.Takes(n)) continue;
        const auto& line = lines[n];
        const std::string entry = line.Module + "/" + line.Caption;
        ++entries;
        user.Clear();
        platform::TForm* form = open(line);
        for (const auto& text : user.Errors)
            if (const int kind = FaultOf(text); kind >= 0) report(entry + "/（打开）", kind, text);
        if (!form) continue;
        ++windows;
        for (const std::string& control : UnnamedControls(*form)) report(entry + "/" + control, fkUnnamed, control);
        for (const std::string& page : UnnamedPages(*form)) report(entry + "/" + page, fkUnnamed, page);
        // A console's things: each leaf of its tree is tried on its own.
        std::vector<std::string> things{""};
        if (auto* tree = FindThings(*form)) {
            things.clear();
            for (platform::TTreeNode* node : tree->AllNodes())
                if (node->Count() == 0) things.push_back(node->Path());
        }
        for (const std::string& thing : things) {
            const std::string where = thing.empty() ? entry : entry + "/" + thing;
            // The window as the press finds it: opened afresh, its thing chosen.
            auto prepare = [&]() -> platform::TForm* {
                user.Clear();
                platform::TForm* f = open(line);
                if (f && !thing.empty()) selectThing(*f, thing);
                return f;
            };
            form = prepare();
            if (!form) break;
            for (const auto& text : user.Errors)
                if (const int kind = FaultOf(text); kind >= 0) report(where + "/（选择）", kind, text);
            // Each action the window hides or does not offer now: "exec" by
            // its name is refused saying why, and nothing changes.
            for (platform::TAction* a : UnpressableActions(*form)) {
                const std::string name = where + "/" + a->Name + "（" + a->Caption() + "）";
                const bool hidden = !a->Visible();
                const std::string dumpBefore = Dump(*form);
                const int64_t changesBefore = DatabaseChanges();
                const auto formsBefore = platform::OpenForms();
                user.Clear();
                std::string refusal;
                try {
                    shell.Execute("exec \"" + a->Name + "\"");
                } catch (const std::exception& e) {
                    refusal = e.what();
                }
                ++refused;
                const char* expected = hidden ? "没有显示在窗口" : "当前不可用";
                if (refusal.find(expected) == std::string::npos || DatabaseChanges() != changesBefore ||
                    platform::OpenForms() != formsBefore || Dump(*form) != dumpBefore || user.Modals)
                    report(name, fkUnpressable, refusal.empty() ? std::string("执行了，没有拒绝") : refusal);
            }
            std::vector<std::string> captions;
            for (platform::TAction* a : ActionsOf(*form)) captions.push_back(a->Caption());
            for (std::size_t i = 0; i < captions.size(); ++i) {
                if (i > 0 && !(form = prepare())) break;
                const auto actions = ActionsOf(*form);
                if (i >= actions.size() || actions[i]->Caption() != captions[i]) continue;
                const std::string name = where + "/" + captions[i];
                if (trace) std::cerr << "按下：" << name << std::endl;
                ++pressed;
                const TPressOutcome outcome = Press(*form, *actions[i], user);
                for (const auto& [kind, text] : outcome.Faults) report(name, kind, text);
                if (!outcome.NewWindow || !IsOpen(outcome.NewWindow)) continue;
                const auto next = ActionsOf(*outcome.NewWindow);
                if (next.empty()) continue;
                ++followUps;
                const std::string then = next.front()->Caption();
                const TPressOutcome after = Press(*outcome.NewWindow, *next.front(), user);
                for (const auto& [kind, text] : after.Faults) report(name + "/" + then, kind, text);
            }
        }
    }
    closeAll();
    platform::SetCurrentUser(nullptr);
    std::cout << "菜单项 " << entries << " 个，打开窗口 " << windows << " 个，按下动作 " << pressed << " 个，条件对话框按确定 "
              << user.Dialogs << " 次，结果窗口的首个动作 " << followUps << " 个，拒绝隐藏或不可用的动作 " << refused
              << " 个；问题 " << failed << " 个";
    for (int k = 0; k < fkKinds; ++k)
        if (byKind[k]) std::cout << "（" << kFaultNames[k] << " " << byKind[k] << "）";
    std::cout << "，已知问题 " << known << " 个\n";
    return failed ? 1 : 0;
}
