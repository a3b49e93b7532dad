#pragma once
// TFinJournalImportForm ("引入"): the modal dialog that takes journal lines
// from voucher lines for the accounts ticked (cashbank/JournalImport.h).
// One dialog for the three journals: the ImportTarget it is made with
// names the providers, table, title, first basis caption and completion
// text. The opener fills the account rows from its account-and-currency
// rows (FillAccounts) before each show and reloads when Imported().

#include "framework/QXDialogForms.h"
#include "modules/cashbank/JournalImport.h"

class QButtonGroup;
class QLabel;
class QSpinBox;
class TQXBitBtn;

namespace platform::ui {
class GridView;
class LookupComboBox;
class TextEdit;
} // namespace platform::ui

class TFinJournalImportForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinJournalImportForm(const cashbank::ImportTarget& target, QWidget* parent = nullptr);
    ~TFinJournalImportForm() override;

    // The account rows from the opener's rows (each account and currency;
    // AcctName, AcctCode, CurrCode, CurrName, DeciDigit, BeginPeriod,
    // LastPeriod), the shown one ticked. Later calls only tick and clear.
    void FillAccounts(platform::ClientDataSet& rows, const QString& acctCode, const QString& currCode);
    cashbank::ImportOptions Options() const;
    // "引入(&I)": runs the import and shows its message.
    cashbank::ImportResult btnSaveClick();
    bool Imported() const { return m_imported; }

    QSpinBox* edYear = nullptr;
    QSpinBox* edPeriodNo = nullptr;
    QButtonGroup* rgImportCase = nullptr;
    QButtonGroup* rgImportDate = nullptr;
    QButtonGroup* rgImportMode = nullptr;
    QButtonGroup* rgApproveTag = nullptr;
    QButtonGroup* rgDueTag = nullptr;
    platform::ui::LookupComboBox* edNumCa = nullptr;
    platform::ui::TextEdit* edMaker = nullptr;
    platform::ui::TextEdit* edDocNum = nullptr;
    platform::ui::TextEdit* edDocNumto = nullptr;
    platform::ClientDataSet* cdsAccount = nullptr;
    platform::ClientDataSet* cdsNumCa = nullptr;
    platform::ui::GridView* grdData = nullptr;
    TQXBitBtn* btnSave = nullptr;
    TQXBitBtn* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    cashbank::ImportTarget m_target;
    bool m_imported = false;
    bool m_filled = false;
};
