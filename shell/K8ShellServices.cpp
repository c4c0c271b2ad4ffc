// Shell commands for services answered from fixtures, the SQL call record,
// base data, context menus, the mouse and keys on controls, and the client
// session's requests.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "K8Shell.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/ledgerops/condition.h"
#include "platform/ledgerops/gl.h"
#include "platform/local/sqlanswer.h"
#include "platform/local/basedatapicker.h"
#include "platform/local/basedataservice.h"
#include "platform/maintenance/diagnose.h"
#include "platform/screens/clientsession.h"
#include "platform/data/uicontext.h"
#include "platform/local/fixtureservice.h"
#include "platform/remote/sqlcallinfo.h"
#include "platform/rightskit/menurights.h"
#include "platform/screens/basedataframes.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/menus.h"
#include "platform/sheet/workbook.h"
#include "platform/workflow/trackcenter.h"
#include "platform/workflow/trackfile.h"
#include "platform/core/cellref.h"
#include "platform/core/sysfile.h"
#include <fmt/format.h>

namespace k8shell {

using platform::EQELException;

namespace {

// Reads an identifier in base 0, so 0x10 means 16 and 010 means 8. The whole text must be used up,
// which refuses 12a, and the value must fit 32 bits. Exceptions from std::stoul are swallowed on
// purpose, so that empty, malformed and oversized texts end in the same message naming the
// argument.
uint32_t ParseID(const std::string& text, const char* what) {
    try {
        size_t used = 0;
        const unsigned long v = std::stoul(text, &used, 0);
        if (used == text.size() && v <= 0xFFFFFFFFul) return uint32_t(v);
    } catch (const std::exception&) {
    }
    throw EQELException(std::string(what) + " \"" + text + "\" 不是有效的数字。");
}

// A table by name or by identifier.
const platform::TQELDBTableLabel& LabelOfArg(const std::string& arg) {
    // The order of attempts matters: the table name comes first, then the identifier if the text
    // begins with a digit, and the caption last, only when both gave nothing.
    const platform::TQELDBTableLabel* label = platform::TableLabelOfName(arg);
    if (!label && !arg.empty() && std::isdigit(static_cast<unsigned char>(arg[0])))
        label = platform::TableLabelOfID(ParseID(arg, "表标识"));
    if (!label) {
        // A table as a person names it: by its caption (客户, 供应商), when
        // one table carries it.
        std::vector<const platform::TQELTableLabelData*> named;
        // The same table may be registered more than once, so entries are told apart by TableID
        // and a repeat does not make the caption ambiguous. Tables without a caption are passed
        // over.
        for (const auto& t : platform::RegisteredTables())
            if (t.Table->Caption && arg == t.Table->Caption &&
                std::none_of(named.begin(), named.end(), [&](const auto* n) { return n->TableID == t.Table->TableID; }))
                named.push_back(t.Table);
        // Two different tables with one caption are an error that lists their names, because
        // picking one silently could open the wrong table.
        if (named.size() > 1) {
            std::string names;
            for (const auto* n : named) names += (names.empty() ? "" : "、") + std::string(n->TableName);
            throw EQELException("标题为“" + arg + "”的表不止一个（" + names + "），请用表名。");
        }
        if (named.size() == 1) label = platform::TableLabelOfID(named.front()->TableID);
    }
    if (!label) throw EQELException("表 \"" + arg + "\" 不存在。");
    return *label;
}

// A workbook as its cells, sheet by sheet; a number with a format other
// than General shows it in brackets.
std::string WorkbookText(const std::string& path) {
    std::string out;
    const auto names = platform::WorkbookSheetNames(path);
    for (int i = 0; i < int(names.size()); ++i) {
        const platform::TSheetData sheet = platform::ReadWorkbookSheet(path, i);
        const auto formats = platform::WorkbookNumberFormats(path, i);
        // The empty first heading stands over the row numbers that each row begins with, which
        // keeps headings and cells in step.
        std::vector<std::string> header{""};
        for (int c = 0; c < sheet.ColCount(); ++c) {
            // The letters come from a full reference in row 0: column 27 gives AB1, and dropping
            // the last character leaves AB. This works because the row number has just one digit.
            std::string letters = platform::CellRef(c, 0, platform::kSheetOrigin);
            letters.pop_back();  // the row number "1"
            header.push_back(std::move(letters));
        }
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < sheet.RowCount(); ++r) {
            std::vector<std::string> row{std::to_string(r + 1)};
            for (int c = 0; c < sheet.ColCount(); ++c) {
                std::string text = sheet.CellText(c, r);
                // Formats are looked up by cell reference. A text cell shows no format even if it
                // has one, and a number without an entry shows its value alone.
                const auto format = formats.find(platform::CellRef(c, r, platform::kSheetOrigin));
                if (sheet.Cell(c, r).IsNumber() && format != formats.end()) text += " [" + format->second + "]";
                row.push_back(std::move(text));
            }
            rows.push_back(std::move(row));
        }
        out += "工作表“" + names[size_t(i)] + "”：" + std::to_string(sheet.RowCount()) + " 行 " +
               std::to_string(sheet.ColCount()) + " 列\n" + FormatTextTable(header, rows);
    }
    return out;
}

}  // namespace

// Turns a file into the text that the file command prints. The extension, compared in lower case,
// decides between a table of cells and plain text; plain text gets a heading line that reports
// what the cleaned-up text no longer shows, namely the byte order mark and the CR LF line ends.
std::string FileText(const std::string& path) {
    // The error code overload answers false for a path that does not exist, so that case falls
    // through to the read below and is reported with the system's own text.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw EQELException("“" + path + "”是一个文件夹，不是文件。");
    const std::string ext = platform::LowerCase(std::filesystem::path(path).extension().string());
    if (ext == ".xlsx" || ext == ".xls") return "文件 " + path + "\n" + WorkbookText(path);
    std::string text;
    // The read answers an error number, 0 for success. EFBIG is told apart because it means the
    // size limit was passed, and the shift by 20 turns that limit from bytes into MB: 8388608
    // would show as 8.
    const int error = platform::ReadFileAtMost(path, kScriptMaxBytes, text);
    if (error == EFBIG) throw EQELException(fmt::format("文件“{}”超过 {} MB，不显示。", path, kScriptMaxBytes >> 20));
    if (error != 0) throw EQELException("无法读取文件“" + path + "”：" + platform::SystemErrorText(error) + "。");
    const bool bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (bom) text.erase(0, 3);
    // Has to be looked for before the carriage returns are dropped in the loop below, since the
    // heading reports it.
    const bool crlf = text.find("\r\n") != std::string::npos;
    std::string shown;
    for (char c : text)
        if (c != '\r') shown += c;
    if (!shown.empty() && shown.back() != '\n') shown += '\n';
    // Counts the bytes of the file and not of the shown text: the mark's 3 bytes are added back,
    // and the carriage returns are still in text. A mark followed by a, CR, LF is reported as 6
    // bytes, while only a and a line feed are shown.
    return fmt::format("文件 {}：{} 字节{}{}\n", path, text.size() + (bom ? 3 : 0), bom ? "，UTF-8 字节顺序标记" : "",
                       crlf ? "，行尾 CR LF" : "") +
           shown;
}

// True only while the built-in voucher service is installed; once it has been taken out this
// answers false, and without local services it does too.
bool TK8Shell::BuiltInGivesWay(uint32_t serviceID) const {
    return local_ && local_->Installed(serviceID) && serviceID == platform::VoucherServiceID;
}

// Takes ownership of the fixture and makes it the one that answers its identifier. The answer is a
// notice about what was replaced, or an empty text if nothing was. If installation raises, the new
// fixture is not added to fixtures_.
std::string TK8Shell::InstallFixture(std::unique_ptr<platform::TFixtureService> fixture) {
    fixture->SetStrict(true);
    // Only a fixture that is currently installed counts as the old one; an entry that is merely in
    // the list under the same identifier is not touched.
    const auto old = std::find_if(fixtures_.begin(), fixtures_.end(), [&](const auto& f) {
        return f->Installed() && f->ServiceID() == fixture->ServiceID();
    });
    std::string notice;
    if (old == fixtures_.end()) {
        // A built-in service that only stands for part of a server (the
        // voucher templates) gives way to a fixture of its identifier.
        if (BuiltInGivesWay(fixture->ServiceID())) {
            // Has to happen before Install below, which a built-in service still holding the
            // identifier would refuse.
            local_->Uninstall(fixture->ServiceID());
            notice = fmt::format("夹具 {} 替换了内置的{}（{}）。\n", std::filesystem::path(fixture->Source()).filename().string(),
                                 PlatformServiceName(fixture->ServiceID()), platform::ServiceIDToStr(fixture->ServiceID()));
        }
        fixture->Install();  // a built-in service of the same identifier refuses it
    } else {
        (*old)->Uninstall();
        // The old fixture is already out at this point, as both claim one identifier. When the new
        // one cannot be installed, the old one is put back before the error goes on, so the
        // service keeps its former answers.
        try {
            fixture->Install();
        } catch (...) {
            (*old)->Install();
            throw;
        }
        // Composed before the erase, because it still reads the file name of the old fixture,
        // which the erase destroys.
        notice = fmt::format("夹具 {} 替换了服务 {} 原来的夹具 {}。\n", std::filesystem::path(fixture->Source()).filename().string(),
                             platform::ServiceIDToStr(fixture->ServiceID()),
                             std::filesystem::path((*old)->Source()).filename().string());
        fixtures_.erase(old);
    }
    // Appending at the end keeps the list in order of installation, which the requests command
    // relies on when it takes the last match.
    fixtures_.push_back(std::move(fixture));
    return notice;
}

namespace {

// The general ledger's voucher editor, standing for the ledger the shell
// does not carry: a voucher a module hands over (payroll's 生成凭证) is
// numbered and saved into the ledger's tables of the login's database,
// where the ledger and the cash-flow reading find it.
class TShellLedgerVoucherEditor : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    // The object answers from construction to destruction. The destructor must unregister it, or
    // the filter dispatch would call into a destroyed object.
    TShellLedgerVoucherEditor() { RegisterObjFilter(); }
    ~TShellLedgerVoucherEditor() override { UnregisterObjFilter(); }
    // The base class defines its own filters first; this adds FilterEdit for atoms of the voucher
    // editor's type.
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        platform::TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &TShellLedgerVoucherEditor::FilterEdit);
    }

private:
    // Takes an event only if nobody has handled it, the mode is 1, the table is the voucher table,
    // the edit action is 2 and a row is attached. Everything else is left unmarked for other
    // participants.
    void FilterEdit(platform::TQELFilterEvent& e, platform::TK8CchItmEditrWithInstFA& atom) {
        if (e.Handled || e.Mode != 1 || atom.TableID != platform::tbl_AcctVchr || atom.EditAction != 2 || !atom.Row)
            return;
        // Saving comes before the event is marked, so when it raises, the event does not count as
        // handled.
        platform::SaveLedgerVoucher(platform::SqlAnswerContext().Database(), *atom.Row);
        e.Handled = true;
        e.Result = true;
    }
};

}  // namespace

// Sets up the answerers that the shell owns and then defines the commands whose handlers use them.
// Handlers leave their text in lastOutput_ as well as on out_, so a command that writes in two
// parts has to join them itself.
void TK8Shell::DefineClientCommands() {
    // The platform's own answerers are installed with the shell, explicitly.
    picker_ = std::make_unique<platform::TBaseDataPicker>();
    // No command below mentions this object: its constructor registers it, and holding it in
    // ledger_ is what keeps it answering.
    ledger_ = std::make_unique<TShellLedgerVoucherEditor>();
    baseData_ = std::make_unique<platform::TBaseDataService>();
    session_ = std::make_unique<platform::TClientSession>();
    session_->OpenWithDesktop = true;  // the program of the setting OpenDocumentCommand (empty: only printed)
    // Appends to lastOutput_ where most handlers replace it, since a request can arrive in the
    // middle of a command and must not wipe out text already there. The end of the session is
    // checked after the line is written, so the closing request is still shown.
    session_->OnRequest = [this](const std::string& line) {
        lastOutput_ += line + "\n";  // for expect
        out_ << line << "\n";
        if (session_->EndRequested()) quit_ = true;
    };

    Define("service", "service <夹具文件> [服务标识]", "按夹具文件（JSON）安装一个服务，回答作业和调用；服务已由另一个夹具回答时，换成这个夹具。",
           [this](const Args& a) {
               if (a.empty()) throw EQELException("用法：" + commands_["service"].Usage);
               std::error_code ec;
               if (std::filesystem::is_directory(a[0], ec))
                   throw EQELException("夹具“" + a[0] + "”是一个文件夹，不是夹具文件（JSON）。");
               auto fixture = platform::TFixtureService::FromFile(a[0], a.size() > 1 ? ParseID(a[1], "服务标识") : 0);
               // Read before the move in the next statement, after which the pointer is empty.
               const std::string id = platform::ServiceIDToStr(fixture->ServiceID());
               const std::string replaced = InstallFixture(std::move(fixture));
               lastOutput_ = replaced + "已安装服务 " + id + "（" + a[0] + "）\n";
               out_ << lastOutput_;
           });
    Define("workflow", "workflow <工作流文件>", "按工作流文件（JSON）定义并启动工作流；流程只在界面或脚本推动时前进。",
           [this](const Args& a) {
               if (a.size() != 1) throw EQELException("用法：" + commands_["workflow"].Usage);
               auto* ctx = platform::FindCurrentUIContext();
               if (!ctx) throw EQELException("没有打开的数据库。");
               const auto defs = platform::workflow::WorkflowsFromFile(a[0]);
               auto& table = ctx->Interfaces();
               auto* track = table.Find<platform::workflow::ITrackContext>(platform::workflow::IID_TrackContext());
               // The first workflow file of a context creates the track center, and later ones
               // find it there. The table is given the shared pointer because track is a plain
               // pointer and the local owner ends with this block.
               if (!track) {
                   auto center = std::make_shared<platform::workflow::TTrackCenter>();
                   track = center.get();
                   table.Register<platform::workflow::ITrackContext>(platform::workflow::IID_TrackContext(),
                                                                      center);
               }
               auto& center = track->TrackCenter();
               // All definitions are checked before the first one is added, so a file that
               // contains one known identifier changes nothing.
               for (const auto& def : defs)
                   if (center.FindWorkflow(def.ID))
                       throw EQELException(fmt::format("工作流 {} 已经定义。", def.ID));
               lastOutput_.clear();
               for (const auto& def : defs) {
                   center.AddWorkflow(def);
                   lastOutput_ += fmt::format("已启动工作流 {} {}（单据 {}，{} 个节点）\n", def.ID, def.Name, def.BillNo,
                                              def.Nodes.size());
               }
               out_ << lastOutput_;
           });
    Define("requests", "requests [服务标识] [all]", "显示夹具服务收到的最后一个请求（all：最近收到的请求，至多 200 个，每个只记下前 16 KB）。",
           [this](const Args& a) {
        // The word all is recognised only in the last place, and given counts the words without
        // it. Thus "requests all" leaves 0 words and picks by activity, while "requests 0x10 all"
        // leaves 1 and picks service 16.
        const bool all = !a.empty() && platform::LowerCase(a.back()) == "all";
        const size_t given = a.size() - (all ? 1 : 0);
        platform::TFixtureService* chosen = nullptr;
        const uint32_t id = given == 0 ? 0 : ParseID(a[0], "服务标识");
        // There is no break, so the last match wins: without an identifier that is the most
        // recently installed fixture that has received anything.
        for (auto& f : fixtures_)
            if (id == 0 ? !f->Requests().empty() : f->ServiceID() == id) chosen = f.get();
        if (!chosen || chosen->Requests().empty()) throw EQELException("夹具服务还没有收到请求。");
        lastOutput_.clear();
        if (all)
            for (const auto& r : chosen->Requests())
                lastOutput_ += (r.Kind == "job" ? "作业 " + r.Class + " 方法 " + std::to_string(r.Method)
                                                : "调用 " + r.Class) +
                               "\n" + r.Sent + (r.Failed ? "结果：失败：" + r.Message + "\n" : "结果：成功\n");
        else
            lastOutput_ = chosen->LastRequestText();
        out_ << lastOutput_;
    });
    Define("sqlcall", "sqlcall <服务标识> <SQL 语句>",
           "以平台的 SQL 调用记录把语句发给服务（需要记录集），打印返回的记录，或服务回答的信息。",
           [this](const Args&) {
               const std::string text = platform::Trim(rest_);
               // Splits only at the first blank or tab: what stands before it is the service, and
               // the rest goes out as one statement with its own spacing and quotes.
               const size_t cut = text.find_first_of(" \t");
               if (cut == std::string::npos) throw EQELException("用法：" + commands_["sqlcall"].Usage);
               RequireAdministrator("直接执行 SQL 语句");
               platform::TK8SQLRSSmplCallInfo call;
               call.SQL = platform::Trim(text.substr(cut));
               call.NeedRecordSet = true;
               const auto sets = platform::SimpleCall(call, 0, ParseID(text.substr(0, cut), "服务标识"), {}, {0, 1, 3});
               lastOutput_.clear();
               for (const auto& rs : sets) lastOutput_ += FormatRecordSetText(*rs);
               // A message from the service takes the place of any record text collected before
               // it. Without a message and without record sets, a short confirmation is printed so
               // that success is visible.
               if (!call.Msg.empty()) lastOutput_ = "服务的信息：" + call.Msg + "\n";
               else if (sets.empty()) lastOutput_ = "已执行\n";
               out_ << lastOutput_;
           },
           true);
    Define("setting", "setting <名称>", "显示一项安装设置（k8shell --set 名称=值 设定）。", [this](const Args& a) {
        if (a.size() != 1) throw EQELException("用法：" + commands_["setting"].Usage);
        auto* ctx = platform::FindCurrentUIContext();
        if (!ctx) throw EQELException("没有打开的数据库。");
        // Tells a setting that is missing from one that is empty: the first is reported as not
        // set, the second prints its name and an equals sign.
        const auto value = ctx->Settings().Find(a[0]);
        Print(value ? a[0] + "=" + *value + "\n" : a[0] + " 未设置\n");
    });
    Define("diagnose", "diagnose", "列出登记的数据诊断项：标识、名称、所属服务、是否可修复和说明。", [this](const Args& a) {
        if (!a.empty()) throw EQELException("用法：" + commands_["diagnose"].Usage);
        const auto items = platform::DiagnoseItems();
        if (items.empty()) return Print("没有登记的数据诊断项。\n");
        std::vector<std::vector<std::string>> rows;
        for (const auto* item : items) {
            // the description's lines below one another in the last column
            const auto lines = platform::SplitString(
                platform::StringReplace(item->DgnsDescription(), "\r\n", "\n", platform::rfReplaceAll), '\n');
            // The first row carries the item's data and the first line of its description; the
            // loop after it adds a row with four blank cells for each further line. A description
            // of three lines thus takes three rows. Turning CR LF into LF beforehand keeps stray
            // carriage returns out of the cells.
            rows.push_back({std::to_string(item->DgnsID()), item->DgnsCaption(),
                            platform::ServiceIDToStr(item->DgnsOnwerSvcID()), item->DgnsSupRepair() ? "可修复" : "只检测",
                            lines.empty() ? "" : lines[0]});
            for (size_t i = 1; i < lines.size(); ++i) rows.push_back({"", "", "", "", lines[i]});
        }
        Print(FormatTextTable({"标识", "名称", "所属服务", "修复", "说明"}, rows));
    });
    Define("opendoc", "opendoc <文件>",
           "像屏幕打开已保存的文件那样，请求用桌面为该类文件设定的程序打开（设置 OpenDocumentCommand，缺省 xdg-open；为空时只打印请求）。",
           [this](const Args& a) {
               if (a.size() != 1) throw EQELException("用法：" + commands_["opendoc"].Usage);
               platform::RequestOpenDocument(a[0]);
           });
    Define("freshdir", "freshdir <文件夹>", "建立一个空文件夹（已有的连同内容先删除），供文件夹选择的回答使用。",
           [this](const Args& a) {
               if (a.size() != 1) throw EQELException("用法：" + commands_["freshdir"].Usage);
               std::error_code ec;
               std::filesystem::remove_all(a[0], ec);
               std::filesystem::create_directories(a[0], ec);
               if (ec) throw EQELException("无法建立文件夹 " + a[0] + "：" + ec.message());
               Print("已建立空文件夹 " + a[0] + "\n");
           });
    Define("file", "file <文件>",
           "显示界面写出的文件：工作簿按工作表列出单元格，数字带其数字格式（如 2000.5 [#,##0.00]）；"
           "其他文件显示其文字，先说明字节数、字节顺序标记和行尾。",
           [this](const Args& a) { Print(FileText(a.at(0))); });
    commands_["file"].MaxArgs = 1;
    Define("pick", "pick <编码...>|cancel", "下一次基础数据选择选中这些编码（或取消）。", [this](const Args& a) {
        if (a.empty()) throw EQELException("用法：" + commands_["pick"].Usage);
        // Only a lone cancel queues a cancellation. With more words, cancel is queued as a code
        // like the others.
        if (a.size() == 1 && platform::LowerCase(a[0]) == "cancel") picker_->QueueCancel();
        else picker_->QueuePick(a);
        lastOutput_ = "下一次选择：" + (picker_->QueuedCount() ? platform::Trim(rest_) : std::string()) + "\n";
        out_ << lastOutput_;
    });
    Define("lookup", "lookup <表名|表标识> [list] [any] [列号=值...]",
           "列出基础数据表可选的明细行，选一行（或 list 多行）：按 pick 排好的编码，或在选择窗口中选；"
           "列号=值 只提供该列为该值的行（any：满足其中一个即可）。", [this](const Args& a) {
               RequireLogin();
               if (a.empty()) throw EQELException("用法：" + commands_["lookup"].Usage);
               const platform::TQELDBTableLabel& label = LabelOfArg(a[0]);
               platform::TBaseDataVisualAtom atom(label.TableID());
               // Adds the flag to the options the atom already has, so its defaults stay in force.
               atom.Data.Options |= platform::boOnlyDetail;
               for (size_t i = 1; i < a.size(); ++i) {
                   const std::string word = platform::LowerCase(a[i]);
                   // The first equals sign divides column from value, so 3=a=b filters column 3 by
                   // a=b. At least one character must precede it. The value is cut from a[i] and
                   // not from the lower-case word, which keeps its case.
                   const size_t eq = a[i].find('=');
                   if (word == "list") atom.ListLookup = true;
                   else if (word == "any") atom.FiltersAreAlternatives = true;
                   else if (eq != std::string::npos && eq > 0) {
                       const int16_t column = int16_t(ParseID(a[i].substr(0, eq), "列号"));
                       // The column is checked against the table here, so a wrong number is
                       // reported by name instead of ending up in a filter.
                       if (!label.FindColumnLabel(column))
                           throw EQELException(fmt::format("表 {} 没有第 {} 列。", label.TableName(), column));
                       platform::TBaseDataFixedFilterRec filter;
                       filter.ColumnID = column;
                       filter.Value = platform::Variant(a[i].substr(eq + 1));
                       atom.AddNewFilter(filter);
                   } else {
                       throw EQELException("用法：" + commands_["lookup"].Usage);
                   }
               }
               auto codeName = [](platform::TK8CacheItem& row) {
                   return row.FieldByColumnID(6).AsString() + " " + row.FieldByColumnID(8).AsString() + "\n";
               };
               std::string offered = "可选的项目：\n";
               // Candidates are collected after all filters are on the atom and before the choice
               // is made, so the list shows what the choice is made from.
               for (auto* row : platform::TBaseDataPicker::Candidates(atom)) offered += codeName(*row);
               // Written out at once, so that the candidates are visible even if the choosing step
               // raises.
               out_ << offered;
               platform::RunUserStep([&] { platform::DoFilterObject(atom, 1); });
               lastOutput_ = atom.ResultCode == platform::brConfirmed ? std::string("已选择") + label.Caption() + "：\n" : "没有选择。\n";
               for (auto* row : atom.Rows()) lastOutput_ += codeName(*row);
               out_ << lastOutput_;
               // Only the chosen rows were printed just now, since the candidates had gone out
               // before; the stored text joins both, so a check of the output can look at either
               // part.
               lastOutput_ = offered + lastOutput_;
           });
    Define("maintain", "maintain <表名|表标题|表标识> [明细框架类标识]", "打开基础数据表的维护列表。", [this](const Args& a) {
        RequireLogin();
        if (a.empty()) throw EQELException("用法：" + commands_["maintain"].Usage);
        const platform::TQELDBTableLabel* label = &LabelOfArg(a[0]);
        // A table with an empty caption is shown, and matched against the menu entries, under its
        // table name.
        const std::string caption = *label->Caption() ? label->Caption() : label->TableName();
        // The list asks the rights of the menu entries that maintain the
        // table (its base-data entry, or the module's screen of its caption).
        platform::rightskit::CheckMenuRightOf([&](const platform::TQELUINvgtInfoRec& e) {
            return uint32_t(e.FrameClassID) == label->TableID() || e.Caption == caption;
        });
        platform::TBaseDataMaintainAtom atom;
        atom.Data.TableID = label->TableID();
        atom.Data.DetailFrameID = a.size() > 1 ? ParseID(a[1], "类标识") : 0;
        const auto before = platform::OpenForms();
        // The result is dropped here, yet the call matters: the test after the step compares with
        // 0 and not with a count remembered from before, so windows shown earlier must not be in
        // it.
        ModalWindowsShown();
        // As a module's base-data entry asks for it: the module's own list
        // (or a refusal) when it has one, else the common list.
        platform::RunUserStep([&] {
            // The common list opens only when no participant answers the atom. A module that
            // refuses with an answer of its own therefore also keeps the common list closed.
            if (!platform::DoFilterObject(atom, 1))
                platform::GetFrameMgr().ShowFrame(nullptr, nullptr, platform::TFrmComplexSupply::K8ClassID, &atom);
        });
        // Lets go of the window chosen earlier, so that following commands act on the active one,
        // which may be the list just opened.
        current_ = nullptr;
        const auto after = platform::OpenForms();
        // Success is judged by its effect: either a modal window was shown during the step, or a
        // form is open that was not in the earlier snapshot. The modal case needs its own test
        // because such a window may be closed again by now.
        const bool opened = ModalWindowsShown() > 0 || std::any_of(after.begin(), after.end(), [&](platform::TForm* f) {
            return std::find(before.begin(), before.end(), f) == before.end();
        });
        // A refusal has already told the user why, so it is not reported again as a list that
        // failed to open.
        if (!opened && !CommandRefused()) {
            // Nothing opened and nothing said: the step did nothing.
            failedAction_ = "“" + caption + "”的维护列表没有打开。";
            Print(failedAction_ + "\n");
            return;
        }
        Print("已打开“" + caption + "”的维护列表\n");
    });
    Define("popup", "popup <控件> <菜单项> [单元格或项]", "在控件（表格的单元格、列表或树的一项，右击先选中它）上打开右键菜单并选择一项。",
           [this](const Args& a) {
               if (a.size() < 2) throw EQELException("用法：" + commands_["popup"].Usage);
               platform::TForm& form = CurrentForm();
               platform::TControl& named = NamedControl(form, a[0]);
               platform::TControl* c = &named;
               platform::PopupItem(*c, a[1], a.size() > 2 ? a[2] : "");
           });
    Define("drag", "drag <控件> <起始项> [<目标控件>] <目标项>",
           "按住鼠标从控件的一项（表格单元格 B3、树节点 a/b、列表项；- 表示控件本身）拖到同一控件或另一控件的一项上放下；"
           "不能拖放的表格上是按住鼠标选择或移动。",
           [this](const Args& a) {
               if (a.size() != 3 && a.size() != 4) throw EQELException("用法：" + commands_["drag"].Usage);
               platform::TForm& form = CurrentForm();
               platform::TControl* source = &NamedControl(form, a[0]);
               // With three words the drag stays within one control and a[2] is the target item;
               // with four, a[2] names the other control and a[3] is the item. Taking the item
               // from the back covers both forms.
               platform::TControl* target = a.size() == 4 ? &NamedControl(form, a[2]) : source;
               const std::string& targetItem = a.back();
               auto* grid = dynamic_cast<platform::TK8GridView*>(source);
               // On a grid that does not start drags by itself, holding the button and moving
               // selects or moves cells, so this is the grid's own mouse action and not a drag and
               // drop. A different target control, or automatic drag mode, goes on to the general
               // path.
               if (grid && target == source && source->DragMode != platform::TControl::dmAutomatic) {
                   grid->CheckUsable();
                   platform::RunUserStep([&] { grid->UserDrag(a[1], targetItem); });
                   return;
               }
               const bool dropped = platform::UserDragDrop(*source, a[1], *target, targetItem);
               Print(dropped ? "已把“" + a[1] + "”拖放到“" + target->Name + "”的“" + targetItem + "”。\n"
                             : "“" + target->Name + "”没有接受拖放。\n");
           });
    Define("dropdown", "dropdown <控件> [项]", "打开下拉框或按钮编辑框的下拉列表并列出各项（禁用的项标明）；给出项时选中它。",
           [this](const Args& a) {
               if (a.empty()) throw EQELException("用法：" + commands_["dropdown"].Usage);
               platform::TForm& form = CurrentForm();
               platform::TControl* c = &NamedControl(form, a[0]);
               // The control has to be one of these two types. After the check at least one
               // pointer is set, and the branches below use edit only when combo is null.
               auto* combo = dynamic_cast<platform::TComboBox*>(c);
               auto* edit = dynamic_cast<platform::TButtonEdit*>(c);
               if (!combo && !edit) throw EQELException("找不到下拉框“" + a[0] + "”。");
               c->CheckUsable();
               // Everything behind the control's name is the item, so an item text with spaces
               // needs no quoting.
               const std::string item = a.size() > 1 ? platform::Trim(rest_.substr(rest_.find(a[0]) + a[0].size())) : "";
               if (item.empty()) {
                   // Dropping the list down is a user step of its own and comes before the items
                   // are read, so whatever it changes in the list is already in the output.
                   platform::RunUserStep([&] {
                       if (combo) combo->UserDropDown();
                       else edit->UserDropDown();
                   });
                   const auto& items = combo ? combo->ItemList() : edit->Items;
                   std::string s = "“" + a[0] + "”的下拉列表：\n";
                   for (const auto& i : items) s += "  " + i.Text + (i.Enabled ? "" : "（禁用）") + "\n";
                   Print(s);
                   return;
               }
               if (combo) form.Select(a[0], item);
               else platform::RunUserStep([&] { edit->UserPick(item); });
               Print("已从“" + a[0] + "”的下拉列表选择“" + item + "”。\n");
           });
    Define("focus", "focus [控件]", "显示当前窗口中有焦点的控件；给出控件时像人点进它一样把焦点移过去（先离开原控件）。",
           [this](const Args& a) {
               platform::TForm& form = CurrentForm();
               if (!a.empty()) {
                   platform::TControl* c = &NamedControl(form, a[0]);
                   c->CheckUsable();
                   platform::RunUserStep([c] { c->SetFocus(); });
               }
               // The focus is read back from the form after the step, so if a control keeps the
               // focus or passes it on, the output names where it really is.
               platform::TControl* f = platform::FocusedControl(form);
               Print(f ? "焦点在“" + platform::screens::ControlTitle(*f) + "”。\n" : "没有控件有焦点。\n");
           });
    Define("resize", "resize <宽> <高>", "像人拖动窗口边框一样改变当前窗口的大小。", [this](const Args& a) {
        if (a.size() != 2) throw EQELException("用法：" + commands_["resize"].Usage);
        platform::TForm& form = CurrentForm();
        const int w = int(ParseID(a[0], "宽度")), h = int(ParseID(a[1], "高度"));
        platform::RunUserStep([&] { form.UserResize(w, h); });
        // Prints the size the form has now, which can differ from the size asked for.
        Print("窗口大小：" + std::to_string(form.Width()) + " x " + std::to_string(form.Height()) + "\n");
    });
    Define("key", "key <控件> <按键>",
           "在控件上按键（如 Up、Ctrl+S、Delete、F4）：窗口中有此快捷键的动作先执行；Tab、Shift+Tab 移动焦点，"
           "界面允许时 Enter 也移到下一项。", [this](const Args& a) {
        if (a.size() < 2) throw EQELException("用法：" + commands_["key"].Usage);
        const platform::TShortCut sc = platform::TextToShortCut(a[1]);
        // A key text that cannot be read gives 0, so it is turned away before any window is
        // touched.
        if (sc == 0) throw EQELException("不认识的按键“" + a[1] + "”。");
        // The shortcut packs key and modifiers into one number. The modifiers are moved into shift
        // here, and the mask 0x1FFF in the PressKey call keeps the low 13 bits as the key: 0x4053
        // leaves 0x53.
        platform::TShiftState shift = 0;
        if (sc & platform::scShift) shift |= platform::ssShift;
        if (sc & platform::scCtrl) shift |= platform::ssCtrl;
        if (sc & platform::scAlt) shift |= platform::ssAlt;
        platform::TForm& form = CurrentForm();
        platform::TControl& named = NamedControl(form, a[0]);  // named as select and set name it
        // A key that changed nothing a person sees says so.
        const uint64_t before = counted_.Count();
        // The state is recorded before the key: the form's text, the open windows, the focus, the
        // effects and the boxes shown. All of it has to be taken ahead of PressKey, as there is
        // nothing to compare with afterwards.
        const std::string dump = form.Dump();
        const auto forms = platform::OpenForms();
        const platform::TControl* focused = platform::FocusedControl(form);
        const int64_t effects = EffectCount();
        const int boxes = BoxesShown();
        form.PressKey(a[0], uint16_t(sc & 0x1FFF), shift);
        const auto after = platform::OpenForms();
        // The order of the tests is needed: the key may have closed and destroyed the form, so the
        // form is looked for among the open windows before it is dumped or asked for its focus.
        // Only if every comparison finds no difference is the key reported as without effect; a
        // focus that moved into the named control is not counted as a change.
        if (counted_.Count() == before && boxes == BoxesShown() && after == forms &&
            std::find(after.begin(), after.end(), &form) != after.end() && form.Dump() == dump &&
            // the focus the key found: where it was, or in the control a person clicked into
            (platform::FocusedControl(form) == focused || platform::FocusedControl(form) == &named) &&
            EffectCount() == effects)
            Print("按键“" + a[1] + "”在“" + a[0] + "”上没有引起任何变化。\n");
    });
}

}  // namespace k8shell
