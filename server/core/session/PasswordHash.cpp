/*
 * Turns a password into a self-describing text and checks a password against such a text. Hash
 * draws a salt, derives the key and joins the parts with '$'; Verify has Parse split and check the
 * text, derives again with the stored salt and count, and compares the two keys. Parse is the
 * single judge of the form, so IsHashForm and Verify agree on what is malformed.
 */
#include "server/core/session/PasswordHash.h"

#include "platform/core/Errors.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QRandomGenerator>

#include <openssl/evp.h>
#include <optional>

namespace {

constexpr QStringView Scheme = u"pbkdf2-sha256";
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// OpenSSL's PBKDF2 keeps the HMAC's inner and outer states across the
// iterations; QPasswordDigestor set up a new HMAC for each one and took
// about 8 times as long for the same count and result. A log-in's check is
// the cost attackers pay per guess on a fast implementation anyway.
QByteArray Derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray key(HashBytes, Qt::Uninitialized);
    // Returns 1 on success. The throw keeps the uninitialised key from being returned as a hash.
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), HashBytes,
                          reinterpret_cast<unsigned char*>(key.data()))
        != 1)
        throw platform::Error(QStringLiteral("密码校验失败：不能计算密码的散列值。"));
    return key;
}

// Refuses both invalid base64 and a valid text of another decoded length.
std::optional<QByteArray> FromBase64(QStringView text, int bytes)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != bytes)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<Parsed> Parse(const QString& stored)
{
    const QList<QStringView> parts = QStringView(stored).split(u'$');
    if (parts.size() != 4 || parts[0] != Scheme)
        return std::nullopt;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // toInt accepts a leading plus, so "+10000" has to be refused separately.
    if (!ok || iterations < 1 || iterations > PasswordHash::MaxIterations || parts[1].startsWith(u'+'))
        return std::nullopt;
    const auto salt = FromBase64(parts[2], SaltBytes);
    const auto hash = FromBase64(parts[3], HashBytes);
    if (!salt || !hash)
        return std::nullopt;
    return Parsed{iterations, *salt, *hash};
}

// Collects the differences of all bytes instead of stopping at the first. The early return depends
// on length alone, and Verify passes two 32-byte keys.
bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

namespace PasswordHash {

QString Hash(const QString& password, int iterations)
{
    if (password.isEmpty())
        return {};
    // A count Parse would refuse is replaced by the default, as the text could never be verified
    // otherwise.
    if (iterations < 1 || iterations > MaxIterations)
        iterations = DefaultIterations;
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // Fills 16 bytes as four 32-bit words, so SaltBytes must stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), SaltBytes / 4);
    const QByteArray hash = Derive(password, salt, iterations);
    return Scheme.toString() + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64())
           + u'$' + QString::fromLatin1(hash.toBase64());
}

bool IsHashForm(const QString& stored)
{
    return Parse(stored).has_value();
}

bool Verify(const QString& password, const QString& stored)
{
    const std::optional<Parsed> parsed = Parse(stored);
    if (!parsed)
        return false;
    return ConstantTimeEqual(Derive(password, parsed->salt, parsed->iterations), parsed->hash);
}

} // namespace PasswordHash
