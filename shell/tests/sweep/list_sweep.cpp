// The list sweep: every list and grid a menu entry shows is read as a person
// reads it. On a fresh database after "setup all" (or after one of the road
// scripts has made the rows its road leaves, named on the command line),
// with the finance modules started for use, every menu entry is opened; a
// console's things are chosen one by one and queried, and a window's 查询 and
// 刷新 are pressed, their condition dialogs answered with OK. Each grid the
// window then shows is read, and the run fails when a grid shows
//   - a column captioned by a field name only ("RwID", "BillRwID", "KHID")
//     or by a row ID ("…ID"),
//   - a reference or dictionary entry by its number: a column captioned as
//     the tables caption a reference (部门, 币别, 应收科目, 工资类别) holding a
//     whole number (its row ID, or 0 for none),
//   - a flag as True/False (lists read 是/否).
// Faults known today are listed with the reason they remain: reported, not
// failed.
//
// Usage: k8shell_list_sweep <package folder> [<road script>]
#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "K8Shell.h"
#include "K8ShellPackages.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/controls.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/screens/msgbox.h"

namespace {

struct TKnownListFault {
    const char* Where;    // part of "模块/菜单项[/事项]"
    const char* Column;   // the column's caption
    const char* Why;
};
const TKnownListFault kKnownListFaults[] = {
    {"工资管理/", "银行", "职员的银行只存编号（BankID），没有可参照的银行表给出名称"},
    {"/物品/", "物品类别", "物品表的物品类别（WPKind）是没有字典的编码，产品的规则没有给出各值的名称"},
};

const TKnownListFault* KnownListFault(const std::string& where, const std::string& column) {
    for (const auto& known : kKnownListFaults)
        if (*known.Where && where.find(known.Where) != std::string::npos && column == known.Column) return &known;
    return nullptr;
}

bool ListSweepIsWholeNumber(const std::string& text) {
    const std::string t = platform::Trim(text);
    if (t.empty()) return false;
    const size_t from = t[0] == '-' ? 1 : 0;
    return from < t.size() &&
           std::all_of(t.begin() + long(from), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A caption made of a field name: ASCII letters, digits and "_" only.
bool IsFieldNameCaption(const std::string& caption) {
    const std::string t = platform::Trim(caption);
    if (t.size() < 2 || !std::isalpha(static_cast<unsigned char>(t[0]))) return false;
    return std::all_of(t.begin(), t.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool EndsWithId(const std::string& caption) {
    const std::string t = platform::Trim(caption);
    return t.size() > 2 && (t.compare(t.size() - 2, 2, "ID") == 0 || t.compare(t.size() - 2, 2, "Id") == 0);
}

// The captions the tables give to columns holding a reference's row ID or a
// dictionary entry: a list column of that caption reads a name, not a number.
std::set<std::string> ReferenceCaptions() {
    std::set<std::string> out;
    for (const platform::TQELTableDef& t : platform::RegisteredTables())
        for (const platform::TQELColumnLabelData& d : t.Columns) {
            const auto type = platform::TQELDataType(d.DataType);
            const bool whole = type == platform::dtInteger || type == platform::dtSmallInt || type == platform::dtLargeInt;
            if (!whole || d.RefTableID == 0 || !d.Caption) continue;
            const bool dictionary = d.RefTableID == platform::tbl_EnumDict && d.RefDictKind != 0;
            const platform::TQELDBTableLabel* table = platform::TableLabelOfID(d.RefTableID);
            const bool row = !dictionary && int16_t(d.RefColumnID) == platform::bcRwID && table &&
                             (table->FindColumnLabel(platform::bcCode) || table->FindColumnLabel(platform::bcName));
            if (!dictionary && !row) continue;
            std::string caption = platform::Trim(d.Caption);
            if (EndsWithId(caption)) caption = platform::Trim(caption.substr(0, caption.size() - 2));
            if (!caption.empty() && !IsFieldNameCaption(caption)) out.insert(caption);
        }
    return out;
}

// The person in front of the sweep: boxes answered with their default,
// condition dialogs with OK, pickers closed.
class TListSweepUser : public platform::IK8UserInteraction {
public:
    int MessageBox(const platform::TMessageBoxInfo& box) override { return box.Buttons == platform::mbOK ? platform::mrOk : box.DefaultResult; }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool FileDialog(platform::TFileDialogInfo&) override { return false; }
    bool SelectDirectory(const std::string&, const std::string&, std::string&) override { return false; }
    void ActOnModalForm(platform::TForm& form) override {
        if (depth_ == 0) {
            ++depth_;
            try {
                if (platform::TControl* ok = OkButton(form)) ok->UserClick();
            } catch (const platform::EUIScriptFailure&) {
                --depth_;
                throw;
            } catch (const std::exception&) {
            }
            --depth_;
        }
        if (form.IsOpen()) form.Close(true);
    }
    static platform::TControl* OkButton(platform::TComponent& c) {
        if (auto* button = dynamic_cast<platform::TButton*>(&c))
            if (button->Visible() && button->Enabled())
                for (const char* w : {"确定", "确认", "完成", "OK", "&O"})
                    if (button->Caption().rfind(w, 0) == 0) return button;
        for (platform::TComponent* child : c.Components())
            if (auto* found = OkButton(*child)) return found;
        return nullptr;
    }

private:
    int depth_ = 0;
};

platform::TTreeView* ThingsTree(platform::TComponent& c) {
    if (auto* tree = dynamic_cast<platform::TTreeView*>(&c); tree && tree->Name == "tvThings") return tree;
    for (platform::TComponent* child : c.Components())
        if (auto* found = ThingsTree(*child)) return found;
    return nullptr;
}

// The actions that fill a window's lists: 查询 and 刷新, shown and enabled.
std::vector<platform::TAction*> FillingActions(platform::TForm& form) {
    std::vector<platform::TAction*> out;
    for (platform::TActionList* list : form.ActionLists())
        for (platform::TAction* a : list->Actions()) {
            a->Update();
            const std::string& caption = a->Caption();
            if (a->Visible() && a->Enabled() && (caption.rfind("查询", 0) == 0 || caption.rfind("刷新", 0) == 0))
                out.push_back(a);
        }
    return out;
}

class TListSweep {
public:
    int Grids = 0, Rows = 0, Failed = 0, Known = 0;

    // Reads every grid the window shows.
    void Read(platform::TForm& form, const std::string& where) {
        form.ForEachControl([&](platform::TControl& c) {
            auto* grid = dynamic_cast<platform::TK8GridView*>(&c);
            if (grid && grid->IsShowing()) ReadGrid(*grid, where + "/" + platform::screens::ControlTitle(*grid));
        });
    }

private:
    std::set<std::string> references_ = ReferenceCaptions();
    std::set<std::string> reported_;

    void Report(const std::string& where, const std::string& column, const std::string& what) {
        const std::string line = where + "：列“" + column + "”" + what;
        if (!reported_.insert(line).second) return;
        if (const TKnownListFault* known = KnownListFault(where, column)) {
            ++Known;
            std::cout << "已知问题：" << line << "（" << known->Why << "）\n";
            return;
        }
        ++Failed;
        std::cout << "失败：" << line << "\n";
    }

    void ReadGrid(platform::TK8GridView& grid, const std::string& where) {
        ++Grids;
        for (int col = grid.FixedCols(); col < grid.ColCount(); ++col) {
            if (!grid.Columns(col).Visible) continue;
            const std::string caption = platform::Trim(grid.ColumnCaption(col));
            if (IsFieldNameCaption(caption) || EndsWithId(caption)) {
                Report(where, caption, "以字段名或行ID为标题");
                continue;
            }
            const bool reference = references_.count(caption) > 0;
            for (int row = grid.FixedRows(); row < grid.RowCount() && row < grid.FixedRows() + 200; ++row) {
                if (!grid.RowVisible(row)) continue;
                const std::string text = platform::Trim(grid.Cells(col, row));
                if (col == grid.FixedCols()) ++Rows;
                if (text == "True" || text == "False") {
                    Report(where, caption, "显示“" + text + "”（应为是/否）");
                    break;
                }
                if (reference && ListSweepIsWholeNumber(text)) {
                    Report(where, caption, "显示编号“" + text + "”而不是名称");
                    break;
                }
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "用法：k8shell_list_sweep <程序包目录> [<路线脚本>]\n";
        return 2;
    }
    std::ostringstream said;  // what the shell prints; not shown
    k8shell::TK8Shell shell(said);
    TListSweepUser user;
    std::vector<k8shell::TMenuLine> lines;
    try {
        shell.SetPackages(k8shell::LoadPackages(argv[1]));
        shell.OpenDatabase(":memory:");
        shell.Login("", "");
        if (argc == 3) {
            // The road's rows, made as its script makes them.
            std::ifstream script(argv[2]);
            if (!script) throw platform::EQELException(std::string("脚本无法读取：") + argv[2]);
            if (shell.Run(script, false, argv[2]) != 0) throw platform::EQELException("路线脚本没有走完");
        } else {
            platform::SetCurrentUser(&user);
            shell.Execute("setup all");
        }
        platform::SetCurrentUser(&user);
        lines = shell.MenuLines();
    } catch (const std::exception& e) {
        std::cerr << "准备失败：" << e.what() << "\n" << said.str();
        return 2;
    }
    auto closeAll = [] { platform::RunUserStep([] { platform::GetFrameMgr().CloseAll(); }); };
    auto run = [&](const std::function<void()>& step) {
        try {
            platform::RunUserStep(step);
        } catch (const platform::EUIScriptFailure&) {
            throw;
        } catch (const std::exception&) {
            // A refusal in the system's words: what the list shows is read all the same.
        }
    };
    // The finance modules started for use, as a person does first.
    for (const auto& line : lines) {
        if (line.Caption != "启用") continue;
        closeAll();
        try {
            shell.Execute("navigate " + std::to_string(line.Number));
            const auto forms = platform::OpenForms();
            if (!forms.empty())
                if (platform::TControl* ok = TListSweepUser::OkButton(*forms.back())) run([&] { ok->UserClick(); });
        } catch (const std::exception&) {
        }
    }
    TListSweep sweep;
    int entries = 0;
    auto open = [&](const k8shell::TMenuLine& line) -> platform::TForm* {
        closeAll();
        try {
            shell.Execute("navigate " + std::to_string(line.Number));
        } catch (const std::exception&) {
        }
        const auto forms = platform::OpenForms();
        return forms.empty() ? nullptr : forms.back();
    };
    // Reads the window and every window a step left open beside it.
    auto readAll = [&](const std::string& where) {
        for (platform::TForm* f : platform::OpenForms()) sweep.Read(*f, where);
    };
    for (const auto& line : lines) {
        if (line.Caption == "启用") continue;
        const std::string entry = line.Module + "/" + line.Caption;
        ++entries;
        platform::TForm* form = open(line);
        if (!form) continue;
        readAll(entry);
        std::vector<std::string> things;
        if (auto* tree = ThingsTree(*form))
            for (platform::TTreeNode* node : tree->AllNodes())
                if (node->Count() == 0) things.push_back(node->Path());
        if (things.empty()) {
            // Each filling action in the window opened afresh, its lists read after it.
            const size_t count = FillingActions(*form).size();
            for (size_t i = 0; i < count; ++i) {
                if (i > 0 && !(form = open(line))) break;
                const auto actions = FillingActions(*form);
                if (i >= actions.size()) break;
                run([&] { actions[i]->Execute(); });
                readAll(entry);
            }
            continue;
        }
        for (const std::string& thing : things) {
            form = open(line);
            if (!form) break;
            std::ostringstream ignored;
            run([&] { platform::ExecuteFormCommand(*form, "select tvThings \"" + thing + "\"", ignored); });
            for (platform::TAction* a : FillingActions(*form)) {
                run([&] { a->Execute(); });
                readAll(entry + "/" + thing);
                break;
            }
        }
    }
    closeAll();
    platform::SetCurrentUser(nullptr);
    std::cout << "菜单项 " << entries << " 个，读过表格 " << sweep.Grids << " 次（数据行 " << sweep.Rows << " 行）；问题 "
              << sweep.Failed << " 个，已知问题 " << sweep.Known << " 个\n";
    return sweep.Failed ? 1 : 0;
}
