#include "platform/core/TextPieces.h"

#include <gtest/gtest.h>

using platform::MakeTextPieces;

// Pieces of one block read as their texts, end in '\0' where a reader of
// the characters looks for it, and each changes on its own copy; the pieces
// outlive the block's first holder.
TEST(TextPieces, PiecesAreTextsOfTheirOwn)
{
    const QString source = QStringLiteral("1001科目1.01.001.");
    QString code, name, level;
    {
        const QStringView views[] = {QStringView(source).first(4), QStringView(source).sliced(4, 2),
                                     QStringView(source).sliced(6)};
        QString* const into[] = {&code, &name, &level};
        MakeTextPieces(views, into, 3);
    }
    EXPECT_EQ(code, u"1001");
    EXPECT_EQ(name, u"科目");
    EXPECT_EQ(level, u"1.01.001.");
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(code.utf16())), u"1001");   // stops at the piece's end
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(name.utf16())), u"科目");
    const QString kept = name;
    code += u'9';
    name[0] = u'明';
    level.chop(1);
    EXPECT_EQ(code, u"10019");
    EXPECT_EQ(name, u"明目");
    EXPECT_EQ(kept, u"科目");
    EXPECT_EQ(level, u"1.01.001");
    EXPECT_EQ(source, u"1001科目1.01.001.");
}
