/*
 * Pins the text form of a stored password and what may match it. A stored text has four fields
 * joined by "$": the scheme name, the iteration count, the salt and the hash, the last two in
 * Base64. Hash makes such a text, IsHashForm judges its form alone, and Verify derives again from
 * the salt and count it finds inside. The tests cover random salting, the count, malformed texts,
 * and agreement with Qt's own PBKDF2.
 */
#include "server/core/session/PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QStringList>
#include <gtest/gtest.h>

TEST(PasswordHash, HashVerifiesOnlyItsPasswordAndSaltsEachTime)
{
    const QString a = PasswordHash::Hash(QStringLiteral("秘密 pass"));
    const QString b = PasswordHash::Hash(QStringLiteral("秘密 pass"));
    // Two hashes of one password differ because each call draws a new salt, so stored texts can't
    // be compared with each other; Verify is the way to test a password.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(PasswordHash::DefaultIterations)));
    EXPECT_FALSE(a.contains(QStringLiteral("pass")));
    EXPECT_TRUE(PasswordHash::IsHashForm(a));
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("秘密 pass"), a));
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("秘密 pass"), b));
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("秘密 Pass"), a));
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("秘密 pass "), a));
    EXPECT_FALSE(PasswordHash::Verify(QString(), a));
    // An empty password has no hash form: it is stored as the empty text, which
    // MalformedStoredTextsMatchNothing shows to match no password.
    EXPECT_EQ(PasswordHash::Hash(QString()), QString());
}

TEST(PasswordHash, VerificationFollowsTheStoredCount)
{
    const QString fast = PasswordHash::Hash(QStringLiteral("pw"), 3);
    EXPECT_TRUE(fast.startsWith(QStringLiteral("pbkdf2-sha256$3$")));
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("pw"), fast));
    // The same salt and hash under another count do not match.
    QString other = fast;
    // Base64 has no "$", so the pattern can only hit the count field; salt and hash stay as they
    // were.
    other.replace(QStringLiteral("$3$"), QStringLiteral("$4$"));
    // The altered text is still well formed, so the refusal below comes from the derivation and
    // not from the form check.
    EXPECT_TRUE(PasswordHash::IsHashForm(other));
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("pw"), other));
}

TEST(PasswordHash, MalformedStoredTextsMatchNothing)
{
    const QString good = PasswordHash::Hash(QStringLiteral("pw"), 2);
    const QStringList parts = good.split(u'$');
    // ASSERT rather than EXPECT: the indexing below needs all four fields.
    ASSERT_EQ(parts.size(), 4);
    const QString salt = parts[2];
    const QString hash = parts[3];
    // After the plain and empty texts, each entry spoils one thing in a valid text: scheme, count,
    // salt length, hash length, Base64 alphabet, number of fields. "+2" has the right value but is
    // still refused, so the count must be bare digits. The "!=" entry keeps the hash's length and
    // changes only its last two characters.
    const QStringList bad{
        QStringLiteral("pw"),
        QString(),
        QStringLiteral("pbkdf2-sha1$2$") + salt + u'$' + hash,
        QStringLiteral("pbkdf2-sha256$0$") + salt + u'$' + hash,
        QStringLiteral("pbkdf2-sha256$-2$") + salt + u'$' + hash,
        QStringLiteral("pbkdf2-sha256$+2$") + salt + u'$' + hash,
        QStringLiteral("pbkdf2-sha256$99999999$") + salt + u'$' + hash,
        QStringLiteral("pbkdf2-sha256$2$") + salt.left(8) + u'$' + hash,
        QStringLiteral("pbkdf2-sha256$2$") + salt + u'$' + hash + QStringLiteral("AAAA"),
        QStringLiteral("pbkdf2-sha256$2$") + salt + u'$' + hash.left(hash.size() - 2) + QStringLiteral("!="),
        QStringLiteral("pbkdf2-sha256$2$") + salt + u'$' + hash + QStringLiteral("$x"),
    };
    for (const QString& text : bad) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(PasswordHash::IsHashForm(text));
        // "pw" is the right password for this salt and hash, so only the malformed form can make
        // this false.
        EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("pw"), text));
    }
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("pw"), good));
}

// The stored form is PBKDF2-HMAC-SHA-256 whatever computes it: a text made
// by another implementation (Qt's) verifies.
TEST(PasswordHash, IsStandardPbkdf2)
{
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // 1000 rounds and 32 bytes, the size of a SHA-256 digest; the password enters as UTF-8, so
    // Verify has to encode it the same way.
    const QByteArray derived = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                                                  QStringLiteral("口令 pw").toUtf8(), salt, 1000, 32);
    const QString stored = QStringLiteral("pbkdf2-sha256$1000$") + QString::fromLatin1(salt.toBase64()) + u'$'
                           + QString::fromLatin1(derived.toBase64());
    EXPECT_TRUE(PasswordHash::Verify(QStringLiteral("口令 pw"), stored));
    EXPECT_FALSE(PasswordHash::Verify(QStringLiteral("口令 pW"), stored));
}
