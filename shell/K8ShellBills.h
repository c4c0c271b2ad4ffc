// Bills in the shell: the bill reference handler and the query drill-down
// to bills of the open database (the bill store is one of the built-in
// services the shell installs with the others), and the sample bill (model number 9901, tables
// BD_SampleHead and BD_SampleItem) that "bill sample" installs so that a
// bill can be opened, filled, saved, reloaded and deleted from a script;
// and the "bill" command that works on them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class TBillReferenceHandler;
class TForm;
class TQalysRefBillHandler;
class TSqlDatabase;
}  // namespace platform

namespace k8shell {

class TShellSampleBill;

class TShellBills {
public:
    explicit TShellBills(std::shared_ptr<platform::TSqlDatabase> db);
    ~TShellBills();
    // Registers the sample's tables, model and format (once).
    void InstallSample();
    bool SampleInstalled() const { return sample_ != nullptr; }

private:
    std::shared_ptr<platform::TSqlDatabase> db_;
    std::unique_ptr<platform::TBillReferenceHandler> references_;
    std::unique_ptr<platform::TQalysRefBillHandler> drillDown_;  // query rows to their bills
    std::unique_ptr<TShellSampleBill> sample_;
};

// The "bill" command: its usage line and help text.
extern const char* const kBillCommandUsage;
extern const char* const kBillCommandHelp;

// Opens a new bill of the format with that name (jc_billformat.BillName,
// the first by row ID), else of the bill model of that caption (its
// description, or the part after the module's prefix and a dash), in a bill
// view window as "bill open" does and answers the bill as shown; nothing
// when no format or model has that name.
std::optional<std::string> OpenBillByFormatName(const std::string& name, platform::TForm*& current);

// Whether a bill model's caption (description) names the bill name: the
// same text, or the text after the module's prefix ("进销存采购-验收单").
bool BillCaptionMatches(const std::string& description, const std::string& name);

// Runs the "bill" command on its words (a, after "bill") and answers what
// it prints; raises platform::EQELException when it fails (usage: the line
// quoted for a malformed command). bills: those of the open database,
// nullptr when none is open. current: the window the frame commands act on
// (nullptr: the active one); opening a bill sets it to nullptr.
std::string RunBillCommand(TShellBills* bills, const std::vector<std::string>& a, platform::TForm*& current,
                           const std::string& usage);

}  // namespace k8shell
