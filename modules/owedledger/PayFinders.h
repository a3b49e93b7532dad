#pragma once
// The finders of the payables documents: one TKeyFindForm family, each
// member a KeyFinderKind naming its differences (title, provider, order,
// the columns between the date and the remark, the amount's caption and
// the quick-search fields): purchase payments, purchase refunds, payable
// write-offs and expenditures. All list "打印", "＃", "凭证日期", the
// member's columns, "备注" and "状态", the amount in each row's own
// currency format, closed and cancelled documents left out until a
// search or a caller's condition replaces that filter.
//
// QuoteSqlText: a text with every single quote doubled, for typed texts a
// caller puts between single quotes in a provider condition.

#include "documents/dialogs/KeyFindForm.h"

#include <QString>

namespace PayFinders {

QString QuoteSqlText(const QString& text);

const KeyFinderKind& Payment();
const KeyFinderKind& Refund();
const KeyFinderKind& WriteOff();
const KeyFinderKind& Expenditure();

} // namespace PayFinders

class TFinPaymentFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TFinPaymentFindForm(QWidget* parent = nullptr) : TKeyFindForm(PayFinders::Payment(), parent) {}
};

class TFinPayrefFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TFinPayrefFindForm(QWidget* parent = nullptr) : TKeyFindForm(PayFinders::Refund(), parent) {}
};

class TFinPayCheckFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TFinPayCheckFindForm(QWidget* parent = nullptr) : TKeyFindForm(PayFinders::WriteOff(), parent) {}
};

class TFinPayoutFindForm : public TKeyFindForm {
    Q_OBJECT
public:
    explicit TFinPayoutFindForm(QWidget* parent = nullptr) : TKeyFindForm(PayFinders::Expenditure(), parent) {}
};
