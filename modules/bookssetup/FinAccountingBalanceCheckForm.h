#pragma once
// TFinAccountingBalanceCheckForm ("期初试算"): the trial balance of the
// stored openings of the GL start period, in home amounts over all
// currencies. Per account type of a normal direction "D" or "C" its
// subtotal's opening counts on that side (added when its direction is the
// type's, subtracted otherwise); the first three types of each side are
// listed with their amount ("平" for zero), then both totals and the result
// "试算结果平衡！" (blue) or "试算结果不平衡！" (red) with the difference on
// the smaller side. The comparison is exact.
//
// Widget names: lbD1..lbD3, lbDValue1..lbDValue3 (debit side), lbC1..lbC3,
// lbCValue1..lbCValue3 (credit side), lbD/lbDValue, lbC/lbCValue (totals),
// lbDC/lbDCValue, lbCC/lbCCValue (differences), lbResule, btnClose.

#include "platform/core/Decimal.h"

#include <QDialog>
#include <QString>

class QLabel;

class TFinAccountingBalanceCheckForm : public QDialog {
    Q_OBJECT
public:
    explicit TFinAccountingBalanceCheckForm(QWidget* owner = nullptr);

    // One account type's subtotal: its text, its normal direction, the
    // subtotal's opening (absolute) and direction.
    void AddType(const QString& desc, const QString& typeDC, const platform::Decimal& init, const QString& initDC);
    // Totals, result and difference, after the last type.
    void Finish();

    platform::Decimal Debit, Credit;
    bool Balanced() const { return Debit == Credit; }
    QLabel* Label(const char* name) const;

private:
    QString Amount(const platform::Decimal& v) const;
    int m_debitRows = 0;
    int m_creditRows = 0;
};
