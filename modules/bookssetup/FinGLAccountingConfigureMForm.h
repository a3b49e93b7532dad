#pragma once
// TFinGLAccountingConfigureMForm (module "F002", object type 2002,
// "记账科目设定"): the posting-account settings as a module form. Five tabs
// ("销售", "采购", "总账", "存货", "记账字"): the default accounts of the
// settings row (QX_DMGLAccountingConfigure; each setting X is X = AcctID,
// XCode, XName), the internal stock receipt (3511) and issue (3521)
// document types with their posting accounts (QX_DMDocType) and the voucher
// word of each object type that has one (QX_DMObjType). "更新配置" saves the
// four in one server transaction and reopens the shell's CDS_GLAcct.
//
// The navigator's own posting-account dialog edits the same row and rows
// through the same unit (framework/common/masterdata/GLAccountingSettings);
// each keeps the other's columns as stored. Document types added here get
// DocTypeFor 0 and the codes after the highest stored code of their list;
// only rows added since loading can be deleted; at most 100 per list.
// Saving needs draft level or better on 2002 (the server's delta check
// refuses the same).
//
// Widget names: "pcMain", the setting editors "ed" + setting (and "ed" +
// setting + "Name"), "grdIn"/"grdOut", "grdObjType", "btnAddIn",
// "btnDelIn", "btnAddOut", "btnDelOut", "btnModify".

#include "framework/QXCustomChildForm.h"

#include <functional>
#include <memory>

class QTabWidget;
class QToolButton;
class TGLAccountingSettings;
class TSelAccountingForm;

namespace platform::ui {
class ButtonEdit;
class GridView;
} // namespace platform::ui

class TFinGLAccountingConfigureMForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    TFinGLAccountingConfigureMForm();
    ~TFinGLAccountingConfigureMForm() override;

    // The settings shown, in tab order.
    static const QStringList& Settings();

    void PrepareModule(bool& canShow) override;
    void ShowModule(bool& canShow) override;

    void Load();
    // A typed code: empty clears the setting; otherwise a leaf, unfrozen
    // account of exactly that code, else "输入科目代码无效。" (raised; the
    // setting keeps its value).
    void SetSettingCode(const QString& setting, const QString& code);
    void PickSetting(const QString& setting);
    void SetDocTypeCode(bool receipts, const QString& code);
    void PickDocType(bool receipts);
    void AddDocType(bool receipts);
    void DeleteDocType(bool receipts);
    bool CanAdd(bool receipts) const;
    bool CanDelete(bool receipts) const;
    // "更新配置": true when saved.
    bool SaveAll();

    platform::ClientDataSet *cdsConfig, *cdsObjType, *cdsNumCa, *cdsIn, *cdsOut;
    platform::ClientDataSet* DocTypes(bool receipts) const { return receipts ? cdsIn : cdsOut; }
    QTabWidget* Pages() const { return m_pages; }
    QToolButton* ModifyButton() const { return m_modify; }
    std::function<int(TSelAccountingForm& picker)> RunPicker;

private:
    std::unique_ptr<TGLAccountingSettings> m_settings;
    QTabWidget* m_pages = nullptr;
    QToolButton* m_modify = nullptr;
    platform::ui::GridView* m_wordView = nullptr;
};
