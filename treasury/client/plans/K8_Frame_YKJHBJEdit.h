// Own-level plan entry: the unit enters, saves and reports its own plans.
// With the module's review step in use a plan is first submitted for review
// ("送审") and must pass it before it can be reported up.
#pragma once

#include "K8_Frame_YKJHEdit.h"

namespace treasury_client {

class TK8FrmYKJHBJEdit : public TK8FrmYKJHEdit {
public:
    K8_CLASS(TK8FrmYKJHBJEdit, 0x13220015);

    TK8FrmYKJHBJEdit();
    bool OnBehalf() const override { return false; }

    void SsBill();
    void ActCXSSExecute();
    void QueryBHYY();

protected:
    void ActionList1Update(platform::TAction& action, bool& handled) override;

    platform::TAction ActSS{&ActionList1, "ActSS", "送审"};
    platform::TAction ActCXSS{&ActionList1, "ActCXSS", "撤消送审"};
    platform::TAction ActQueryBHYY{&ActionList1, "ActQueryBHYY", "驳回原因"};
};

}  // namespace treasury_client
