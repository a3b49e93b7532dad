/*
 * Composes report-engine expressions as plain text and stores them, with column names and numbers,
 * in a one-row data set; no amount is computed here. BuildDescription walks the layout columns
 * twice with the same Printed test: the first walk counts the groups and so fixes the fields, the
 * second fills them. Two numberings run through the code: j is a printed group from 0, k a layout
 * column from 1. VariableColumns stands apart as a constant table.
 */
#include "modules/ledgerbooks/GLCoteColumns.h"

#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace GLCoteColumns {

namespace {

constexpr int kNameSize = 32;
// Must hold a whole expression: PrintedAmount repeats its value four times, so each character
// added to a value costs four here.
constexpr int kValueSize = 1024;
constexpr int kShortSize = 8;

// The report engine's expression: an empty cell when test equals 0, else
// value with two decimals and the decimal point dropped.
QString PrintedAmount(const QString& test, const QString& value)
{
    // For 1234.5 this gives "1234.50"; the point is at 5, so characters 1 to 4 and the two after
    // the point join to "123450". An amount of 0.5 formats as ".50" and prints "50".
    const QString formatted = QStringLiteral("FormatFloat('#.00;-#.00',") + value + u')';
    const QString point = QStringLiteral("Pos('.',") + formatted + u')';
    return QStringLiteral("[IIF(") + test + QStringLiteral("=0,'',Copy(") + formatted + QStringLiteral(",1,") + point +
           QStringLiteral("-1) + Copy(") + formatted + u',' + point + QStringLiteral("+1,2))]");
}

QString DataField(const QString& field)
{
    return QStringLiteral("<frxDBData.\"") + field + QStringLiteral("\">");
}

bool Printed(bool hideEmpty, int counter)
{
    return !hideEmpty || counter >= 1;
}

} // namespace

// Built on the first call and kept, so the returned reference stays valid.
const QList<VariableColumn>& VariableColumns()
{
    static const QList<VariableColumn> columns{
        {5, "ItemDebitFC", false, u"(原币)", VariableColumn::Foreign},
        {5, "ItemDebit", true, u"", VariableColumn::Amount},
        {6, "ItemCreditFC", false, u"(原币)", VariableColumn::Foreign},
        {6, "ItemCredit", true, u"", VariableColumn::Amount},
        {7, "ItemDC", true, u"", VariableColumn::Direction},
        {7, "ItemBalanceFC", false, u"(原币)", VariableColumn::Foreign},
        {7, "ItemBalance", true, u"", VariableColumn::Amount},
        {7, "ItemCur", false, u"(格式)", VariableColumn::Format},
    };
    return columns;
}

QString AmountValue(const QString& field)
{
    const QString f = DataField(field);
    return PrintedAmount(f, f);
}

QString BalanceValue(int j, int k)
{
    const QString balance = DataField(QStringLiteral("ItemBalance%1").arg(k));
    // Ledger balances are stored without sign beside their direction. With "D" in ColumnDC4, a row
    // with ItemDC2 "C" and ItemBalance2 30 gives 0-30 for j = 4, k = 2 and prints "-3000".
    const QString signedBalance = QStringLiteral("IIF(<frxDBColumnsName.\"ColumnDC%1\">=").arg(j) +
                                  DataField(QStringLiteral("ItemDC%1").arg(k)) + u',' + balance + QStringLiteral(",0-") +
                                  balance + u')';
    return PrintedAmount(balance, signedBalance);
}

Counts BuildDescription(ClientDataSet& description, const QList<GLCoteDetailedBatches::Column>& columns,
                        const QList<GLCotePass::ColumnCounts>& counts, bool hideEmpty, bool showBalance)
{
    const auto countsOf = [&counts](int i) { return i < counts.size() ? counts[i] : GLCotePass::ColumnCounts{}; };
    Counts n;
    // Counting comes first because the credit and balance groups start at positions that depend on
    // these totals.
    for (int i = 0; i < columns.size(); ++i) {
        const GLCotePass::ColumnCounts c = countsOf(i);
        n.debit += Printed(hideEmpty, c.debitRecord) ? 1 : 0;
        n.credit += Printed(hideEmpty, c.creditRecord) ? 1 : 0;
        n.balance += showBalance && Printed(hideEmpty, c.recordQty) ? 1 : 0;
    }

    // The number of groups varies with the input, so the former fields and definitions go before
    // new ones are added.
    description.Close();
    description.ClearFields();
    description.GetFieldDefs().Clear();
    description.AddField(QStringLiteral("DebitCount"), FieldType::Integer);
    description.AddField(QStringLiteral("CreditCount"), FieldType::Integer);
    description.AddField(QStringLiteral("BalanceCount"), FieldType::Integer);
    for (int j = 0; j < n.debit + n.credit + n.balance; ++j) {
        description.AddField(QStringLiteral("ColumnName%1").arg(j), FieldType::WideString, kNameSize);
        // Groups below this position have no ColumnDC field to write to.
        if (j >= n.debit + n.credit)
            description.AddField(QStringLiteral("ColumnDC%1").arg(j), FieldType::WideString, kShortSize);
        description.AddField(QStringLiteral("ColumnValue%1").arg(j), FieldType::WideString, kValueSize);
        description.AddField(QStringLiteral("ColumnIndex%1").arg(j), FieldType::WideString, kShortSize);
    }
    description.CreateDataSet();
    description.Append();
    description.FieldByName(QStringLiteral("DebitCount")).SetAsInteger(n.debit);
    description.FieldByName(QStringLiteral("CreditCount")).SetAsInteger(n.credit);
    description.FieldByName(QStringLiteral("BalanceCount")).SetAsInteger(n.balance);

    const auto set = [&description](const QString& stem, int j, const QString& value) {
        description.FieldByName(stem + QString::number(j)).SetAsString(value);
    };
    // One cursor per range: with 2 debit, 1 credit and 2 balance groups they start at 0, 2 and 3.
    // The conditions below must match the counting loop, or a range would run into the next one or
    // past the last field.
    int debitNo = 0;
    int creditNo = n.debit;
    int balanceNo = n.debit + n.credit;
    for (int i = 0; i < columns.size(); ++i) {
        // Hidden columns keep their number, so ColumnIndex can go 1, 3 when column 2 is not
        // printed.
        const int k = i + 1;
        const GLCoteDetailedBatches::Column& column = columns[i];
        const GLCotePass::ColumnCounts c = countsOf(i);
        const QString index = QString::number(k);
        if (Printed(hideEmpty, c.debitRecord)) {
            set(QStringLiteral("ColumnIndex"), debitNo, index);
            set(QStringLiteral("ColumnName"), debitNo, column.colName.left(kNameSize));
            set(QStringLiteral("ColumnValue"), debitNo, AmountValue(QStringLiteral("ItemDebit") + index));
            ++debitNo;
        }
        if (Printed(hideEmpty, c.creditRecord)) {
            set(QStringLiteral("ColumnIndex"), creditNo, index);
            set(QStringLiteral("ColumnName"), creditNo, column.colName.left(kNameSize));
            set(QStringLiteral("ColumnValue"), creditNo, AmountValue(QStringLiteral("ItemCredit") + index));
            ++creditNo;
        }
        if (showBalance && Printed(hideEmpty, c.recordQty)) {
            // Any direction other than "D" gets the credit prefix. The prefix counts toward
            // kNameSize, which leaves 30 characters of the column's name.
            const bool debitSide = column.colDC == QLatin1String("D");
            set(QStringLiteral("ColumnIndex"), balanceNo, index);
            set(QStringLiteral("ColumnDC"), balanceNo, column.colDC);
            set(QStringLiteral("ColumnName"), balanceNo,
                ((debitSide ? QStringLiteral("借-") : QStringLiteral("贷-")) + column.colName).left(kNameSize));
            set(QStringLiteral("ColumnValue"), balanceNo, BalanceValue(balanceNo, k));
            ++balanceNo;
        }
    }
    description.Post();
    return n;
}

} // namespace GLCoteColumns
