// The result screen of the collection queries (the payables due settlement
// table, the receivables note query): a fixed query whose groups end with a
// "小 计" row and a page break, so that every group prints on pages of its
// own with the group named in the page header ("{StdCode}", "{SYSName}" of
// TPayableCollectPrinter), a "合 计" total row, a collapse that keeps the
// group and amount columns, and a double-click that folds one group.
//
//     class TFrmDue : public platform::TK8CollectQAlysBaseFrame {
//         void DefineQuery(platform::TQELQueryDef& q) override {
//             DefineCollectQuery(q);
//             q.CreateColumn("供应商代码", "StdCode", platform::qctString).SetGrouped(true);
//             ...
//         }
//     };
//
// What names the columns is the descendant's: the column that carries the
// total labels, the columns a collapse keeps, the page-header lines and the
// columns left out of the printout.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/analysis/fixqalys.h"

namespace platform {

class TK8CollectQAlysBaseFrame : public TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TK8CollectQAlysBaseFrame, 0x11930040);
    TK8CollectQAlysBaseFrame();

    // The printer that names each page's group (TPayableCollectPrinter).
    std::unique_ptr<TK8QAlysPrinter> DefinePrinterClass() override;

    void BeforeFill() override;
    // "合 计" on the total row, "小 计" and a page break after every subtotal.
    void AfterAppendRow(TQELQueryFiller& filler, int level, int& row) override;
    // The group columns left out of the printout; the caption, the page
    // header lines, the year and period, "单位: 元" and the user.
    void PreparePrint(TK8QAlysPrinter& printer) override;
    // Folds or unfolds the group of a deepest-level subtotal row, then the
    // inherited decision (a data row opens its bill).
    void DoGridViewDblClick(bool& handled) override;

    // Collapse (nothing without a grouped column): the kept columns shown
    // (when collapse is true), every other column hidden, every data row
    // hidden. Expand shows every row and the query's own columns again.
    void CollapseGrid(bool collapse);
    void DblClickCollapse(TK8GridView& grid);

    // The grid rows after which a printed page ends (the subtotal rows).
    const std::vector<int>& PageBreakRows() const { return breaks_; }

protected:
    // ---- what the descendant names
    virtual std::string TotalLabelField() const { return "BillCode"; }
    virtual std::vector<std::string> CollapseFields() const {
        return {"StdCode", "SYSName", "AllYfMoney", "HaveYfMoney", "YfYe", "YfMoney", "BqYfMoney"};
    }
    virtual std::vector<std::string> PageHeaderLines() const {
        return {"供应商代码:{StdCode}", "供应商名称:{SYSName}"};
    }
    virtual std::vector<std::string> UnprintedFields() const { return {"StdCode", "SYSName"}; }
    // The switches the collection queries set on their query.
    void DefineCollectQuery(TQELQueryDef& query);

private:
    void ShowQueryColumns();
    std::vector<int> breaks_;
};

}  // namespace platform
