#pragma once
// The accounting periods dialog: lays out the fifty fiscal years of the
// account set (first year, 12 or 13 periods a year, each period's start,
// active or frozen). It edits only the table its caller hands it and
// saves nothing.
//
// Use (the set-up wizard):
//   auto* f = TQXCustomForm::Create<TPeriodsMForm>(owner);
//   f->cdsPeriod->SetData(myPeriods.Data());   // the whole, unfiltered table (or none)
//   f->StructureEditable = neverSaved; f->PeriodsPerYear = n; f->FirstYear = y;
//   if (f->exec() == QDialog::Accepted) {
//       y = f->FirstYear; n = f->CheckedPeriodsPerYear();
//       myPeriods.SetData(f->PeriodData());
//   }
// FirstYear or PeriodsPerYear 0 opens on a new 50 × 12 table starting three
// years before the session date's year (PeriodID year × 100 + number).
// Rows made here carry Locked "N" and the closed flags false.

#include "framework/QXDialogForms.h"
#include "modules/navhub/PeriodLayout.h"
#include "platform/data/DataPacket.h"

#include <QDate>

class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TQXBitBtn;

namespace platform {
class ClientDataSet;
class Field;
namespace ui {
class BandedGridView;
}
} // namespace platform

class TPeriodsMForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TPeriodsMForm(QWidget* parent = nullptr);
    ~TPeriodsMForm() override;

    int FirstYear = 0;
    int PeriodsPerYear = 0;
    bool StructureEditable = false;
    int LastVoucherPeriodID = 0;

    platform::ClientDataSet* cdsPeriod = nullptr;
    QTreeWidget* tvPeriod = nullptr;
    platform::ui::BandedGridView* grdPeriod = nullptr;
    QRadioButton* rb12 = nullptr;
    QRadioButton* rb13 = nullptr;
    QLineEdit* edYear = nullptr;
    QSpinBox* sbYear = nullptr;
    TQXBitBtn* btnActive = nullptr;
    TQXBitBtn* btnLocked = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;
    QTimer* Timer = nullptr;

    // The period row's fields (the layout of QX_FINPostingPeriods), on an
    // empty, open dataset.
    static void DefineFields(platform::ClientDataSet& ds);

    // 13 when rb13 is checked, else 12.
    int CheckedPeriodsPerYear() const;
    // The whole table (no filter), change log merged.
    platform::DataPacket PeriodData();

    // The year shown in the grid (0: none).
    int ShownYear() const { return m_shownYear; }
    // Whether the grid's cells may be edited for the year shown.
    bool CellsEditable() const;

    // The handlers, callable as the controls call them.
    void SelectYear(int year);
    void ToggleActive();                 // a double-click on the grid
    void SetAllActive(bool active);      // the activate / freeze buttons
    void ChangePeriodsPerYear(int n);    // rb12 / rb13 clicked
    // The year timer fired: takes the year in edYear. A year that is not a
    // number, below 1900 or above 9950 is refused with a warning.
    void TimerTimer();
    void RestartYearTimer();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    PeriodLayout::Rows ReadRows();
    void WriteRows(const PeriodLayout::Rows& rows);        // any row count
    void WriteDates(const PeriodLayout::Rows& rows);       // the same rows: dates only
    void ShowYear(int year, int row = 0);
    void BuildTree();
    void UpdateEditing();
    void ValidateStart(platform::Field& field);
    void StartChanged(platform::Field& field);
    void NodeChanged(QTreeWidgetItem* item);
    void ConnectFields();
    int IndexOf(int year, int no) const;   // position in m_rows, -1 when missing

    platform::ClientDataSet* m_activeList = nullptr;
    bool m_loading = false;
    bool m_updating = false;
    int m_shownYear = 0;
    PeriodLayout::Rows m_rows;   // the rows as last read or written, for the date checks
};
