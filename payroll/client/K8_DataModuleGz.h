// The payroll client's data module: the wage categories with the user's
// current one, the field collections of the payroll screens, the "工资税率"
// menu entry, and the employee changes that the personnel client posts.
//
// The categories and the fields are read from the payroll service when they
// are first asked for (the module is created when its package loads, before
// any login) and again after TGzRefreshGzLbInfotom; the user's current
// category is kept in the option item (513, "CurrGzLb", user GUID).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "K8_Util_GzComm.h"
#include "K8_Util_GzFilter.h"
#include "platform/data/optstore.h"
#include "platform/jobs/bizatoms.h"
#include "platform/screens/datamodule.h"
#include "platform/screens/navatoms.h"

namespace platform {
class TK8CacheItem;
}

namespace payroll_client {

inline constexpr int32_t GzCurrLbInfoType = 513;
inline constexpr const char* GzCurrLbKey = "CurrGzLb";
inline constexpr uint32_t GzTaxRateBaseDataID = 66091;

class TK8GzDm : public platform::TK8ClientDataModule {
public:
    K8_CLASS(TK8GzDm, 0x12420010);
    TK8GzDm();
    ~TK8GzDm() override;

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    // ---- what the module holds (read on first use)
    const platform::TQELCollection& GzLbList();
    platform::TK8CacheItem* CurrGzLb();
    TFieldCollection& EmFields();
    TFieldCollection& PfFields();
    TFieldCollection& UnionFields();

    // ---- operations
    void LoadGzLbInfo();
    void SetCurrGzLb();
    void LoadEmFieldCollection();
    void LoadPfFieldCollection(int32_t gzLbID);
    void LoadUnionFieldCollection();

    // ---- handlers
    void FilterGetGzLbInfo(platform::TQELFilterEvent& e, TGzGetGzLbInfoAtom& atom);
    void FilterSetCurrGzLb(platform::TQELFilterEvent& e, TGzSetCurrGzLbAtom& atom);
    void FilterGetEmFields(platform::TQELFilterEvent& e, TGetEmFieldCollection& atom);
    void FilterGetPfFields(platform::TQELFilterEvent& e, TGetPfFieldCollection& atom);
    void FilterGetUnionFields(platform::TQELFilterEvent& e, TGetUnionFieldCollection& atom);
    void FilterRefreshGzLbInfo(platform::TQELFilterEvent& e, TGzRefreshGzLbInfotom& atom);
    void FilterRefreshGzXm(platform::TQELFilterEvent& e, TGzRefreshGzXmAtom& atom);
    void FilterGetCurrGzLb(platform::TQELFilterEvent& e, platform::TGzGetCurrGzLbAtom& atom);
    void FilterNvgtReg(platform::TQELFilterEvent& e, platform::TQELUINvgtRegFilterAtom& atom);
    void FilterNvgtNotify(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom);
    void FilterEmpInfoFromHr(platform::TQELFilterEvent& e, platform::TGzGetEmpInfoFromHrAtom& atom);

private:
    void EnsureLoaded();
    int32_t CurrGzLbID() const;
    // Writes the current category into the option item and saves it.
    void SaveCurrGzLbItem();

    std::unique_ptr<platform::TQELCollection> gzLbList_;
    platform::TK8CacheItem* currGzLb_ = nullptr;
    std::optional<platform::TQELAppOptInfoItem> currItem_;
    TFieldCollection emFields_;
    TFieldCollection pfFields_;
    TFieldCollection unionFields_;
    bool loaded_ = false;
};

}  // namespace payroll_client
