#pragma once
// The statement batch as a side fills it (TStatementForm::DataTemplate):
// every braced name filled, the rights line the form's object type as the
// server reads it, and the reads line naming exactly the permanent tables
// the text reads (the server's read check trusts that line).

#include "server/core/rights/RightMapBatch.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace querykittest {

inline void ExpectStatementText(const QString& text, int objType)
{
    static const QRegularExpression braced(QStringLiteral("\\{\\w+\\}"));
    const QRegularExpressionMatch left = braced.match(text);
    EXPECT_FALSE(left.hasMatch()) << "unfilled name " << left.captured().toStdString();
    EXPECT_EQ(RightMap::ReadBatchHeader(text).types, QList<int>({objType}));

    QSet<QString> declared;
    QSet<QString> read;
    static const QRegularExpression table(QStringLiteral("\\bT\\d{7}\\b"));
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(QStringLiteral("-- reads: "))) {
            for (const QString& t : line.mid(10).split(u','))
                declared.insert(t.trimmed());
        } else if (!line.startsWith(QStringLiteral("--"))) {
            for (const QRegularExpressionMatch& m : table.globalMatch(line))
                read.insert(m.captured());
        }
    }
    QStringList missing = QStringList(read.begin(), read.end());
    missing.removeIf([&](const QString& t) { return declared.contains(t); });
    QStringList extra = QStringList(declared.begin(), declared.end());
    extra.removeIf([&](const QString& t) { return read.contains(t); });
    EXPECT_TRUE(missing.isEmpty()) << "read, not declared: " << missing.join(u' ').toStdString();
    EXPECT_TRUE(extra.isEmpty()) << "declared, not read: " << extra.join(u' ').toStdString();
}

} // namespace querykittest
