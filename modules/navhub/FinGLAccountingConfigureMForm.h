#pragma once
// The posting-account dialog: the default accounts of automatic posting
// (QX_DMGLAccountingConfigure, one row; each slot X is X = AcctID, XCode,
// XName), the voucher word of each automatically posting document type
// (QX_DMObjType) and the categories of other stock receipts (3511) and
// issues (3521) with their contra accounts (QX_DMDocType). OK saves the
// four tables in one server transaction (nothing of them is stored when one
// fails, and every pending change stays for another OK) and reopens the
// shell's CDS_GLAcct.
//
// New categories take the codes after the highest stored code of their
// list (stored codes need not be 01 … n); at most 100 per list. Only rows
// added since opening can be deleted.
//
// The settings unit under it (framework/common/masterdata/GLAccountingSettings)
// is the books set-up's module form's too.
//
// Widget names: "pcMain" (pages "常规", "存货", "记账字"), the slot editors
// "ed" + stem (and "ed" + stem + "Name"), "grdIn"/"grdOut", "grdObjType",
// "btnAddIn", "btnDelIn", "btnAddOut", "btnDelOut", "btnOK", "btnCancel".

#include "framework/QXDialogForms.h"

#include <functional>
#include <memory>

class QPushButton;
class QTabWidget;
class TGLAccountingSettings;
class TSelAccountingForm;

namespace platform::ui {
class ButtonEdit;
class GridView;
} // namespace platform::ui

class TFinGLAccountingConfigureMForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinGLAccountingConfigureMForm(QWidget* parent = nullptr);
    ~TFinGLAccountingConfigureMForm() override;

    // The editable slot stems, in page order (the two hidden slots are not
    // edited).
    static const QStringList& Stems();

    // Opens the four tables (the settings refreshed when open).
    void Load();
    // A typed code for a slot: empty clears it; otherwise the lowest-level,
    // not sealed account of exactly that code, else "输入科目代码无效。"
    // (raised; the slot keeps its value).
    void SetSlotCode(const QString& stem, const QString& code);
    // The account picker for a slot; on OK the slot takes its current row.
    void PickSlot(const QString& stem);
    // The same for the current row of a category list.
    void SetCategoryCode(bool receipts, const QString& code);
    void PickCategory(bool receipts);
    void SetCategorySource(bool receipts, int docTypeFor);

    void AddCategory(bool receipts);
    void DeleteCategory(bool receipts);
    bool CanAdd(bool receipts) const;
    bool CanDelete(bool receipts) const;

    // OK: true when saved (the dialog then closes with OK).
    bool Save();

    platform::ClientDataSet* Settings() const { return m_config; }
    platform::ClientDataSet* ObjTypes() const { return m_objTypes; }
    platform::ClientDataSet* Categories(bool receipts) const { return receipts ? m_in : m_out; }
    platform::ClientDataSet* NumCa() const { return m_numCa; }
    QTabWidget* Pages() const { return m_pages; }

    // The account picker, made on first use; the test hook runs it in place
    // of its modal showing and returns its modal result.
    std::function<int(TSelAccountingForm& picker)> RunPicker;

    // The sources of a contra account: value and text.
    static const QList<std::pair<int, QString>>& Sources();

private:
    std::unique_ptr<TGLAccountingSettings> m_settings;
    platform::ClientDataSet* m_config = nullptr;
    platform::ClientDataSet* m_objTypes = nullptr;
    platform::ClientDataSet* m_numCa = nullptr;
    platform::ClientDataSet* m_in = nullptr;
    platform::ClientDataSet* m_out = nullptr;
    QTabWidget* m_pages = nullptr;
};
