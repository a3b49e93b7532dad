#pragma once
// TFinVoucherExportForm ("导出", " 记帐凭证:导出"): the voucher lines of a
// date range and of chosen states written to an Excel (.xlsx), HTML, XML
// or text file, one row per line under the captions of
// VoucherExchangeColumns.h in ExportOrder, the sheet the voucher import
// reads. The condition is the journal's: the dates as ISO literals, the
// user's AccountingLimit in brackets, then the status texts of
// TFinVoucherBForm::StatusFilterText (approval, check, cashier, posting).
// The currency and the payment method are written as their names
// (QX_BMListCurrency, QX_BMListPayMethod); a line saved without an account
// name takes its account's full name.
//
// The file goes through the framework's export (TChildBrowseForm::
// ChooseExportFile / ExportGridFile): a chosen ".xls", ".xlsx", ".html",
// ".xml" or ".txt" ending in any case is replaced by the type's extension,
// and a failed write leaves an existing file as it was.

#include "framework/QXDialogForms.h"

#include <QList>
#include <functional>

class QBoxLayout;
class QDialog;
class QRadioButton;
class TQXBitBtn;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class DateEdit;
class Grid;
class GridView;
} // namespace platform::ui

class TFinVoucherExportForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TFinVoucherExportForm(QWidget* parent = nullptr);
    ~TFinVoucherExportForm() override;

    // [group][button], groups approval, check, posting, cashier; buttons
    // 0 the first ("未…"), 1 the second ("已…"), 2 "全部".
    QRadioButton* rbStatus[4][3] = {};
    platform::ui::DateEdit* edBegin = nullptr;
    platform::ui::DateEdit* edEnd = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    platform::ClientDataSet* cdsData = nullptr;     // QX_FINDocVoucherItList
    platform::ui::Grid* grdData = nullptr;          // hidden
    platform::ui::GridView* tvData = nullptr;

    // The condition of the boxes (without WHERE); throws the date messages.
    QString Condition() const;
    // "导出": the condition, the save dialog, the lines, the file; accept().
    void btnOkClick();
    // The file written by the last export (empty before).
    QString WrittenFile;

    // The parts the import/export dialogs share: the bold title strip, and
    // the row of "导出" (okClick, its failure to the error dialog) and "取消".
    static void AddTitle(QWidget* dialog, QBoxLayout* layout, const QString& text);
    static void AddButtons(QDialog* dialog, QBoxLayout* layout, TQXBitBtn*& ok, TQXBitBtn*& cancel,
                           const std::function<void()>& okClick);

private:
    void BuildColumns();
    QList<platform::ClientDataSet*> m_lookups;   // currencies, payment methods
};
