// Bills in the shell: the bill reference handler of the open database (the
// bill store is one of the built-in services the shell installs with the
// others), and the sample bill (model number 9901, tables
// BD_SampleHead and BD_SampleItem) that "bill sample" installs so that a
// bill can be opened, filled, saved, reloaded and deleted from a script.
#pragma once

#include <memory>

namespace platform {
class TBillReferenceHandler;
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
    std::unique_ptr<TShellSampleBill> sample_;
};

}  // namespace k8shell
