#pragma once
// What the tests of the posting rules share: documents written as lists of
// field values, stored by plain INSERTs, and the stored voucher read back
// as one text per line, checked to balance and to match its header totals.

#include "client/docvouchers/tests/QtPrinters.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "testing/PluginFixture.h"
#include "testing/ProviderReads.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

namespace postingruletest {

using Values = std::vector<std::pair<QString, platform::Variant>>;

inline Values Amounts(std::initializer_list<std::pair<const char*, double>> values)
{
    Values out;
    for (const auto& [name, value] : values)
        out.emplace_back(QString::fromUtf8(name), platform::Variant(value));
    return out;
}

// base with the values of over replacing or adding to its own.
inline Values Merged(Values base, const Values& over)
{
    for (const auto& [name, value] : over) {
        auto it = std::find_if(base.begin(), base.end(), [&](const auto& p) { return p.first == name; });
        if (it != base.end())
            it->second = value;
        else
            base.emplace_back(name, value);
    }
    return base;
}

inline void Insert(tallytest::AccountSetDb& db, const QString& table, const Values& values)
{
    QStringList names, marks;
    QList<platform::Variant> args;
    for (const auto& [name, value] : values) {
        names << name;
        marks << QStringLiteral("?");
        args << value;
    }
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u", "), marks.join(u", ")), args);
}

// The lines of voucher `entry` in DocIt order, "code D|C amount" each (the
// code by codeOf of the account id), with " (qty @ price)" where the line
// has a quantity and withQty is set; expects the lines to balance to the
// fen and the header's DocDebit/DocCredit to be their sums.
inline QStringList VoucherLines(tallytest::AccountSetDb& db, platform::remote::ServerConnection& connection, int entry,
                                const std::function<QString(const QString&)>& codeOf, bool withQty)
{
    using platform::Decimal;
    using platform::Variant;
    auto packet = tallytest::Records(connection, QStringLiteral("QX_FINDocVoucherItPost"),
                                     QStringLiteral("WHERE DocEntry = %1 ORDER BY DocIt").arg(entry));
    const auto column = [&](const char* name) { return tallytest::Column(packet, QLatin1String(name)); };
    const QStringList acct = column("ItAcctID"), debit = column("ItDebit"), credit = column("ItCredit"),
                      qty = column("Qty"), price = column("Price");
    QStringList out;
    Decimal d, c;
    for (int i = 0; i < acct.size(); ++i) {
        const Decimal di = Decimal::FromVariant(Variant(debit[i]));
        const Decimal ci = Decimal::FromVariant(Variant(credit[i]));
        d += di;
        c += ci;
        QString text = codeOf(acct[i]) + (di.IsZero() && !ci.IsZero() ? QStringLiteral(" C ") + ci.ToString()
                                                                       : QStringLiteral(" D ") + di.ToString());
        if (withQty && !qty[i].isEmpty())
            text += QStringLiteral(" (%1 @ %2)")
                        .arg(Decimal::FromVariant(Variant(qty[i])).ToString(),
                             Decimal::FromVariant(Variant(price[i])).ToString());
        out << text;
    }
    EXPECT_EQ(d.Round(2), c.Round(2)) << "unbalanced voucher " << out.join(u", ").toStdString();
    for (const auto& [field, sum] : {std::pair{"DocDebit", d}, std::pair{"DocCredit", c}})
        EXPECT_EQ(sum, Decimal::FromVariant(db.Value(
                           QStringLiteral("SELECT %1 FROM T0210100 WHERE DocEntry = ?").arg(QLatin1String(field)),
                           {Variant(entry)})))
            << field;
    return out;
}

// Every stored column of the lines of the voucher made for the document
// (baseType, baseEntry) but the voucher's id, in DocIt order: one text a
// line of "name=value" for each column with a value (amounts as exact
// decimals and flags as 0 or 1, so both backends give the same text). Empty
// without a voucher.
inline QStringList StoredLineColumns(tallytest::AccountSetDb& db, platform::remote::ServerConnection& connection,
                                     int baseType, int baseEntry)
{
    using platform::Variant;
    using platform::VariantType;
    const Variant jrnl = db.Value(QStringLiteral("SELECT DocEntry FROM T0210100 WHERE BaseType = ? AND BaseEntry = ?"),
                                  {Variant(baseType), Variant(baseEntry)});
    if (jrnl.IsEmpty())
        return {};
    const auto packet = tallytest::Records(connection, QStringLiteral("QX_FINDocVoucherItPost"),
                                           QStringLiteral("WHERE DocEntry = %1 ORDER BY DocIt").arg(jrnl.ToInt()));
    QStringList out;
    for (const platform::PacketRow& row : packet.rows) {
        QStringList columns;
        for (qsizetype i = 0; i < packet.fields.size(); ++i) {
            const QString& name = packet.fields[i].name;
            const Variant value = row.Value(int(i));
            if (value.IsEmpty() || name.compare(QLatin1String("DocEntry"), Qt::CaseInsensitive) == 0)
                continue;
            const bool amount = value.Type() == VariantType::Double || value.Type() == VariantType::Currency;
            const bool flag = value.Type() == VariantType::Boolean;
            columns << name + u'=' +
                           (amount ? platform::Decimal::FromVariant(value).ToString()
                                   : flag ? QString::number(value.ToBool() ? 1 : 0) : value.ToString());
        }
        out << columns.join(u';');
    }
    return out;
}

} // namespace postingruletest
