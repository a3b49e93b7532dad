#pragma once
// The base of the cashier's lists of one account and currency (the journal
// list engine TJournalListBForm on its four sides, the bank opening-item
// lists): the account and currency
// look-ups and their changes, the grid with a double click on "修改", the
// 200 ms timer that makes the command states follow the row, the dialog
// runner and the command buttons by name.

#include "framework/QXBrowseForm.h"

#include <functional>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QTimer;
class QToolButton;

namespace platform::ui {
class Grid;
class GridView;
class DateEdit;
class LookupComboBox;
} // namespace platform::ui

class TCashierListForm : public TChildBrowseForm {
    Q_OBJECT
public:
    ~TCashierListForm() override;

    // The command states of the current rows.
    virtual void UpdateState() = 0;
    // A new account: its currency (the one shown, else the local one, else
    // the first) and the list read again; a new currency: the list read again.
    void AccountChanged();
    void CurrencyChanged();
    QToolButton* Button(const char* name) const;
    // Test hook: runs the dialogs (default exec()).
    std::function<int(QDialog&)> RunDialog;

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsAccount = nullptr;
    platform::ClientDataSet* cdsCur = nullptr;
    platform::ClientDataSet* cdsWhere = nullptr;
    platform::ui::LookupComboBox* edItAcct = nullptr;
    platform::ui::LookupComboBox* edItCur = nullptr;
    platform::ui::GridView* grdData = nullptr;
    QTimer* Timer = nullptr;

protected:
    TCashierListForm() = default;
    // A data set of the form on provider through the shell's connection.
    platform::ClientDataSet* RemoteDataSet(const char* name, const char* provider);
    // The condition strip "plNote" added to layout: label, the account
    // look-up edItAcct on cdsAccount (on accountProvider, made here), "币种" and
    // the currency look-up edItCur on cdsCur (made here), a stretch; answers
    // the strip's row for more controls.
    QHBoxLayout* AddAccountStrip(QBoxLayout* layout, const QString& label,
                                 const char* accountProvider = "QX_TillAccount");
    // The same strip with "截止日期", a date editor edDate (no time) and the
    // refresh button btnRefresh, which loads the form's data again; answers
    // the date editor.
    platform::ui::DateEdit* AddAccountDateStrip(QBoxLayout* layout, const QString& label);
    // The line grid "gdbData" added to layout with its view grdData on
    // cdsData: keyed by JournalID, read-only, whole rows, several selected.
    platform::ui::Grid* AddLineGrid(QBoxLayout* layout);
    // Once the grid's view grdData, cdsData and the look-ups exist: the grid
    // attached and the main data set, the double click that runs edit while
    // "btnEdit" is enabled, the timer, the look-ups' changes.
    void AttachList(platform::ui::Grid* grid, const std::function<void()>& edit);
    int Run(QDialog& dialog);

    // Set while the look-ups are filled: their changes read nothing.
    bool m_guard = false;
};
