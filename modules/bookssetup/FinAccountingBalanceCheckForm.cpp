/*
 * Lays out all rows of a trial balance in the constructor, most of them hidden, and finds them
 * again later by object name. The caller makes one AddType call per account type; each call adds
 * to the Debit or Credit total and fills and shows the next free row on that side. Finish then
 * writes both totals and the verdict, and shows a difference row only when the sides differ.
 * Nothing resets the totals or the row counters, so one dialog serves one run.
 */
#include "modules/bookssetup/FinAccountingBalanceCheckForm.h"

#include "framework/QXDllExport.h"

#include <QGridLayout>
#include <QLocale>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using platform::Decimal;

TFinAccountingBalanceCheckForm::TFinAccountingBalanceCheckForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FinAccountingBalanceCheckForm"));
    setWindowTitle(QStringLiteral("期初试算"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 科目期初余额：平衡试算"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* grid = new QGridLayout;
    // Makes a caption, an equals sign and a value in three neighbouring columns, each named so
    // that Label can find it. The value's name puts "Value" ahead of a trailing digit: "lbD1"
    // gives "lbDValue1", while "lbD" gives "lbDValue".
    const auto add = [this, grid](const QString& name, const QString& caption, int row, int column, bool visible) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(name);
        auto* equals = new QLabel(QStringLiteral("="), this);
        equals->setObjectName(name + QStringLiteral("E"));
        auto* value = new QLabel(this);
        const bool numbered = name.back().isDigit();
        value->setObjectName(numbered ? QString(name).insert(3, QStringLiteral("Value")) : name + QStringLiteral("Value"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(120);
        grid->addWidget(label, row, column);
        grid->addWidget(equals, row, column + 1);
        grid->addWidget(value, row, column + 2);
        for (QLabel* l : {label, equals, value})
            l->setVisible(visible);
    };
    const char* const debitNames[] = {"资产", "成本", "共同类"};
    const char* const creditNames[] = {"负债", "权益", "损益"};
    for (int i = 0; i < 3; ++i) {
        add(QStringLiteral("lbD%1").arg(i + 1), QString::fromUtf8(debitNames[i]), i, 0, false);
        add(QStringLiteral("lbC%1").arg(i + 1), QString::fromUtf8(creditNames[i]), i, 4, false);
    }
    grid->setColumnMinimumWidth(3, 24);
    add(QStringLiteral("lbD"), QStringLiteral("合计"), 3, 0, true);
    add(QStringLiteral("lbC"), QStringLiteral("合计"), 3, 4, true);
    add(QStringLiteral("lbDC"), QStringLiteral("差额"), 4, 0, false);
    add(QStringLiteral("lbCC"), QStringLiteral("差额"), 4, 4, false);
    layout->addLayout(grid);
    auto* result = new QLabel(this);
    result->setObjectName(QStringLiteral("lbResule"));
    result->setAlignment(Qt::AlignCenter);
    result->setFont(bold);
    layout->addWidget(result);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

QLabel* TFinAccountingBalanceCheckForm::Label(const char* name) const
{
    return findChild<QLabel*>(QLatin1String(name));
}

// Zero shows as a word instead of digits. The conversion to double serves the display alone, since
// Balanced compares the Decimals. A negative digit setting counts as no decimals.
QString TFinAccountingBalanceCheckForm::Amount(const Decimal& v) const
{
    if (v.IsZero())
        return QStringLiteral("平");
    return QLocale(QLocale::English).toString(v.ToDouble(), 'f', std::max(0, QXDllExport::SysValues.CurDigit));
}

void TFinAccountingBalanceCheckForm::AddType(const QString& desc, const QString& typeDC, const Decimal& init,
                                             const QString& initDC)
{
    const bool debit = typeDC == u"D";
    if (!debit && typeDC != u"C")
        return;
    const bool sameSide = initDC == typeDC;
    (debit ? Debit : Credit) += sameSide ? init : -init;
    // The amount is already in the total here, so a fourth type on a side still counts although
    // there are only three rows to show it.
    int& rows = debit ? m_debitRows : m_creditRows;
    if (rows >= 3)
        return;
    ++rows;
    const QString side = debit ? QStringLiteral("D") : QStringLiteral("C");
    // The temporary byte array lives until the end of the full statement, so the pointer stays
    // valid while Label searches.
    QLabel* label = Label(QStringLiteral("lb%1%2").arg(side).arg(rows).toLatin1().constData());
    QLabel* equals = Label(QStringLiteral("lb%1%2E").arg(side).arg(rows).toLatin1().constData());
    QLabel* value = Label(QStringLiteral("lb%1Value%2").arg(side).arg(rows).toLatin1().constData());
    label->setText(desc);
    value->setText(Amount(init));
    for (QLabel* l : {label, equals, value})
        l->setVisible(true);
}

void TFinAccountingBalanceCheckForm::Finish()
{
    Label("lbDValue")->setText(Amount(Debit));
    Label("lbCValue")->setText(Amount(Credit));
    QLabel* result = Label("lbResule");
    if (Balanced()) {
        result->setText(QStringLiteral("试算结果平衡！"));
        result->setStyleSheet(QStringLiteral("color: blue;"));
        return;
    }
    result->setText(QStringLiteral("试算结果不平衡！"));
    result->setStyleSheet(QStringLiteral("color: red;"));
    // Debit 100 against Credit 80 leaves the credit side short, so row lbCC appears with 20. The
    // smaller side is subtracted from the larger, which keeps the shown difference positive.
    const bool creditShort = Debit > Credit;
    const char* row = creditShort ? "lbCC" : "lbDC";
    const QString name = QLatin1String(row);
    for (const QString& n : {name, name + QStringLiteral("E"), name + QStringLiteral("Value")})
        Label(n.toLatin1().constData())->setVisible(true);
    Label(creditShort ? "lbCCValue" : "lbDCValue")->setText(Amount(creditShort ? Debit - Credit : Credit - Debit));
}
