#pragma once
// TTillCheckEForm ("新建" / "编辑", title "现金盘点单：新建" / "…：编辑"): the
// entry dialog of one cash count sheet, owned and reused by the list
// (TillCheckBForm.h). It edits the list's current header row (account,
// currency, date, remark; account and currency only on a new sheet) and
// its own lines: one per denomination of the currency, quantities per
// bundle size, the money per line and bundle and the total row
// (TillCountSheet.h). "取上次盘点数(&P)" copies the latest earlier count of the
// same account and currency; "保存(&S)" checks (account, currency, date,
// period not cashier-closed) and saves header and lines in one server
// transaction, the total row never stored; a failed save rolls back,
// keeps every entry and gives a new sheet its −1 back.

#include "framework/QXDialogForms.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ClientDataSet;
class Variant;
}
namespace platform::ui {
class DateEdit;
class GridView;
class LookupComboBox;
} // namespace platform::ui

class TTillCheckEForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TTillCheckEForm(QWidget* parent = nullptr);
    ~TTillCheckEForm() override;

    // The list's sheets; the dialog edits their current row.
    void SetHeader(platform::ClientDataSet* header);
    // Before a show: the editors of a new sheet are writable; loads the
    // lines and fills the editors (the show step).
    void ShowSheet(bool isNew);

    void BuildSheetLines(bool clear);
    void ApplyPackQty(const platform::Variant& value, int n);
    void AccountChanged();
    void CurrencyChanged();
    void GetPrior();
    // Checks and saves; true when saved (the dialog then closes with OK).
    bool Save();
    bool IsNew() const;

    platform::ClientDataSet* cdsData = nullptr;   // the list's header rows
    std::unique_ptr<platform::ClientDataSet> cdsCheckItem, cdsSave, cdsPublic, cdsCashPack, cdsCashPar, cdsAccount, cdsCur,
        cdsPeriods;
    platform::ui::LookupComboBox* edCheckAcct = nullptr;
    platform::ui::LookupComboBox* edDocCur = nullptr;
    platform::ui::DateEdit* edCheckDate = nullptr;
    QLabel* lbTitle = nullptr;
    QLineEdit* edRemark = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QPushButton* btnGetPrior = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void FillNames();
    // The sheet's stored lines, their quantity cells hooked.
    void LoadLines();
    void Warn(QWidget* focus, const QString& text);
    bool m_loading = false;
    bool m_accountGuard = false;
};
