// The level-code rule: codes and widths, and the full-name parameters on
// which the level trees and the chart disagree (cut by length against
// compared as text), each case under both rules.

#include "framework/common/levels/LevelCodes.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelCodes, CodesAndWidths)
{
    const LevelCodeRule groups = LevelCodeRule::LevelGroups();
    const LevelCodeRule chart = LevelCodeRule::Chart(3);
    EXPECT_EQ(groups.root, QString());
    EXPECT_EQ(chart.root, QStringLiteral("3."));
    EXPECT_EQ(chart.TopCode(7, 2), QStringLiteral("3.07."));
    EXPECT_EQ(groups.TopCode(7, 2), QStringLiteral("07."));
    // Width: the digits of the sibling count, at least two, for every tree.
    for (const auto& [count, width] : {std::pair{-1, 2}, {0, 2}, {1, 2}, {99, 2}, {100, 3}, {999, 3}, {1000, 4}}) {
        EXPECT_EQ(groups.Width(count), width) << count;
        EXPECT_EQ(chart.Width(count), width) << count;
    }
    EXPECT_EQ(LevelCodeRule::ChildCode(QStringLiteral("01.03."), 12, 3), QStringLiteral("01.03.012."));
    EXPECT_EQ(LevelCodeRule::CodeOf(QStringLiteral("01.03.")), QStringLiteral("01.03"));
    EXPECT_EQ(LevelCodeRule::LevelsOf(QStringLiteral("01.03.")), 2);
    EXPECT_EQ(LevelCodeRule::ParentOf(QStringLiteral("01.03.")), QStringLiteral("01."));
    EXPECT_EQ(LevelCodeRule::ParentOf(QStringLiteral("01.")), QString());
}

TEST(LevelCodes, Repad)
{
    struct Case {
        const char* code;
        const char* prefix;
        int width, delta;
        const char* expected;
    };
    for (const Case& c : {Case{"1.02.03.", "1.", 3, 0, "1.002.03."}, Case{"1.02.03.", "1.", 2, 1, "1.03.03."},
                          Case{"1.10.", "1.", 2, -1, "1.09."}, Case{"1.099.", "1.", 3, 1, "1.100."},
                          Case{"1.02", "1.", 3, 0, "1.02"}, Case{"1.00.", "1.", 2, -1, "1.-1."},
                          // not digits, or too many for an int: read as toInt reads them
                          Case{"1.x.", "1.", 2, 1, "1.01."}, Case{"1.1234567890.", "1.", 3, 1, "1.1234567891."},
                          Case{"1.123456789012.02.", "1.", 3, 1, "1.001.02."}, Case{"1.7.", "1.", 1, 0, "1.7."}}) {
        EXPECT_EQ(LevelCodeRule::Repad(QString::fromUtf8(c.code), QString::fromUtf8(c.prefix), c.width, c.delta),
                  QString::fromUtf8(c.expected))
            << c.code << " " << c.width << " " << c.delta;
    }
}

TEST(LevelCodes, FullNameRules)
{
    const LevelCodeRule byLength = LevelCodeRule::LevelGroups();
    const LevelCodeRule byText = LevelCodeRule::Chart(1);
    const LevelCodeRule joined = LevelCodeRule::LevelGroups(QString());
    EXPECT_EQ(byLength.FullNameOf(QStringLiteral("资产"), QStringLiteral("现金")), QStringLiteral("资产 - 现金"));
    EXPECT_EQ(byText.FullNameOf(QString(), QStringLiteral("现金")), QStringLiteral("现金"));
    EXPECT_EQ(joined.FullNameOf(QStringLiteral("江苏"), QStringLiteral("南京")), QStringLiteral("江苏南京"));

    struct Prefix {
        const char* fullName;
        const char* name;
        bool inFull;
        const char* byLength;
        const char* byText;
    };
    for (const Prefix& c : {
             Prefix{"A - B", "B", true, "A - B", "A - B"},
             Prefix{"A - B", "B", false, "A", "A"},
             Prefix{"B", "B", false, "", ""},
             // A stored full name that does not end in the name (renamed
             // elsewhere): cut by length, or kept whole.
             Prefix{"A - Old", "New", false, "A", "A - Old"},
             Prefix{"Short", "Longer name", false, "", "Short"},
         }) {
        const QString full = QString::fromUtf8(c.fullName), name = QString::fromUtf8(c.name);
        EXPECT_EQ(byLength.ChildrenPrefix(full, name, c.inFull), QString::fromUtf8(c.byLength)) << c.fullName;
        EXPECT_EQ(byText.ChildrenPrefix(full, name, c.inFull), QString::fromUtf8(c.byText)) << c.fullName;
    }

    struct Rewrite {
        const char* fullName;
        const char* oldPrefix;
        const char* newPrefix;
        const char* byLength;
        const char* byText;
    };
    for (const Rewrite& c : {
             Rewrite{"C", "", "A", "A - C", "A - C"},
             Rewrite{"A - C", "A", "X", "X - C", "X - C"},
             Rewrite{"A - C", "A", "", "C", "C"},
             // Not under the old prefix: cut by length, or left alone.
             Rewrite{"Z - C", "A", "X", "X - C", "Z - C"},
             // Under the old prefix without the separator after it.
             Rewrite{"AC", "A", "", "", "C"},
         }) {
        const QString full = QString::fromUtf8(c.fullName);
        const QString from = QString::fromUtf8(c.oldPrefix), to = QString::fromUtf8(c.newPrefix);
        EXPECT_EQ(byLength.RewriteFullName(full, from, to), QString::fromUtf8(c.byLength)) << c.fullName;
        EXPECT_EQ(byText.RewriteFullName(full, from, to), QString::fromUtf8(c.byText)) << c.fullName;
    }
}

} // namespace
