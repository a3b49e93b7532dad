// The source columns the books group their source rows by: for every item
// type, alone, against the account and beside a second type, exactly the
// check-item columns that the key statements of the layout read. A column
// missing from the list would reach the key step as NULL and lose or merge
// items; an extra one only makes more groups.

#include "ledger/GLItemFragments.h"
#include "ledger/tests/GLItemConditions.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using glitemtest::Conditions;

namespace {

const char* const kTypes[] = {"D",      "W",      "S",      "C",      "P",      "E",      "OG",     "SO",
                              "PO",     "PJ",     "SYS:SG", "SYS:SQ", "SYS:CG", "SYS:CQ", "SYS:DC", "SYS:SA",
                              "SYS:CI", "SYS:PG", "SYS:PM", "SYS:PC", "DEF:3",  "LEVEL:4"};

// The nineteen columns that the key statements name, in the source order.
QStringList NamedIn(const QString& keySql)
{
    QStringList out;
    for (const QString& c : GLItemFragments::SourceItemColumns())
        if (keySql.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(c))))
            out << c;
    return out;
}

TEST(GLItemSourceColumns, EveryTypeAndLayoutListsWhatItsKeyStepsRead)
{
    for (const char* item : kTypes) {
        const QString i = QString::fromLatin1(item);
        for (const QString& detail : {i, QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("DEF:5")}) {
            Conditions w;
            w.Types(i, detail);
            const GLItemFragments frag(w.Record());
            const QString keys = frag.GetItemKeySQL() + u'\n' + frag.GetStatKeySQL();
            EXPECT_EQ(frag.GetSourceColumns(), NamedIn(keys)) << item << " / " << qPrintable(detail);
        }
    }
    // Two types on one column list it once, in the source order.
    Conditions w;
    w.Types(QStringLiteral("W"), QStringLiteral("SYS:PM"));
    EXPECT_EQ(GLItemFragments(w.Record()).GetSourceColumns(),
              (QStringList{QStringLiteral("PartID"), QStringLiteral("FTCode"), QStringLiteral("WHCode")}));
    w.Types(QStringLiteral("SYS:CQ"), QStringLiteral("C"));
    EXPECT_EQ(GLItemFragments(w.Record()).GetSourceColumns(), QStringList{QStringLiteral("CustomerID")});
}

TEST(GLItemSourceColumns, AnUnknownTypeIsRefused)
{
    Conditions w;
    w.Types(QStringLiteral("X"), QStringLiteral("A"));
    EXPECT_THROW(GLItemFragments(w.Record()).GetSourceColumns(), platform::FormatError);
}

} // namespace
