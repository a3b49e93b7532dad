#pragma once
// The account balance popup (caption "余额查询"): the balance figures of one
// accounting period for the account, check-item combination and currency
// of a voucher line: opening, period debit and credit, year-to-date debit
// and credit and closing, in base currency, line currency and quantity.
// The server's figures (the popup batches of VoucherBalanceSql.h, read
// through QX_FINAcctCBalance) leave the edited voucher's stored lines out;
// the caller hands the voucher's current sums for the line's combination,
// which the form adds. The caller sets the inputs and the captions, then
// shows the form modally; showing runs the query. "返回" closes (cancel).

#include "controls/forms/QXFrame.h"
#include "platform/core/Decimal.h"

#include <QString>

class QLabel;
class TQXBitBtn;

namespace platform {
class ClientDataSet;
namespace ui {
class Grid;
class GridStyle;
class GridView;
} // namespace ui
} // namespace platform

class TFinShowBalanceForm : public TQXCustomForm {
    Q_OBJECT
public:
    explicit TFinShowBalanceForm(QWidget* parent = nullptr);

    // The voucher's own lines of the combination, as they stand in the form.
    struct VoucherSums {
        platform::Decimal debit, debitFC, debitQty;
        platform::Decimal credit, creditFC, creditQty;
        bool IsZero() const { return debit.IsZero() && credit.IsZero() && debitQty.IsZero() && creditQty.IsZero(); }
    };

    // ---- inputs, set by the caller before the form is shown
    int AcctID = 0;
    int PeriodID = 0;
    QString CurrCode;
    int DocEntry = 0;
    QString ItemWhere;   // empty: the account alone
    QString AcctDC;      // "D" or "C"
    VoucherSums Sums;

    // Runs the batch and fills the grid (what showing the form does); a
    // server error is raised with its text and leaves the grid empty.
    void Query();
    // The row's side: "D" for "借", "C" for "贷", else empty.
    static QString RowDirection(const QString& dc);

    QLabel* lbTitle = nullptr;
    QLabel* lbAcctName = nullptr;
    QLabel* lbItemDesc = nullptr;
    QLabel* lbPeriod = nullptr;
    QLabel* lbUnit = nullptr;
    QLabel* lbCurrName = nullptr;
    platform::ClientDataSet* cdsBalance = nullptr;
    platform::ui::Grid* cxData = nullptr;
    platform::ui::GridView* tvData = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    // The style of a painted row's cells (red text): null for a row whose
    // side is the account's or none, and for the selected row.
    platform::ui::GridStyle* RowStyle(int row) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AdjustRows();
    platform::ui::GridStyle* m_red = nullptr;
};
