/*
 * Binds the edit controls of one catalogue entry to its columns and derives the mnemonic from the
 * name. EdtNameChange does the latter both when the name changes and when the page is switched,
 * writing to the row and the box.
 */
#include "K8_Frame_Details_Catalog.h"

#include "K8_ASSET_Editions.h"
#include "K8_TBLB_ASSET.h"
#include "platform/ctlpack/pinyin.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"

namespace assets_client {

using namespace assets_jobs;

K8_REGISTER_FRAMES(TFrmCatalogSet);

TFrmCatalogSet::TFrmCatalogSet() {
    EdtCode.MaxLength = 50;
    EdtName.MaxLength = 60;
    EdtSpell.MaxLength = 60;
    EdtRegUnit.MaxLength = 60;
    EdtRemark.MaxLength = 60;
    EdtName.OnChange = [this](platform::TComponent&) { EdtNameChange(); };
    pcDetails.OnChange = [this](platform::TComponent&) { EdtNameChange(); };
}

void TFrmCatalogSet::CustomizeFrame() {
    TFrmDetailsComplexBase::CustomizeFrame();
    // AutoBindColumns returns false, so the controls depend on these lines for their link to a
    // column.
    BaseDataBindColumnSet(EdtCode, cat_StdCode);
    BaseDataBindColumnSet(EdtName, cat_StdName);
    BaseDataBindColumnSet(EdtSpell, cat_Spell);
    BaseDataBindColumnSet(ChkStart, cat_StartFlag);
    BaseDataBindColumnSet(EdtYear, cat_DPRCTYear);
    BaseDataBindColumnSet(EdtRate, cat_RMValueRate);
    BaseDataBindColumnSet(EdtRegUnit, cat_RegUnit);
    BaseDataBindColumnSet(EdtRemark, cat_Remark);
    if (VerCfgIsXZSY()) {
        LblCode.SetCaption("国标码代码:");
        LblName.SetCaption("国标码名称:");
    }
    pcDetails.SetActivePage(&tsBase);
}

void TFrmCatalogSet::EdtNameChange() {
    // Without a current item there is no row to take the mnemonic, so the box is left alone too.
    if (!CurrentItem()) return;
    const std::string spell = platform::ctlpack::MnemonicOf(EdtName.Text());
    CurrentItem()->FieldByColumnID(cat_Spell).SetAsString(spell);
    EdtSpell.SetText(spell);
}

}  // namespace assets_client
