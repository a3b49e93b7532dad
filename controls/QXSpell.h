#pragma once
// Pinyin of Chinese text: the full reading of each character, or the initial
// letters only. The byte functions read GBK text; the QString overloads
// convert through the GBK codec first, and a character with no GBK form
// reads as nothing.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace QXSpell {

inline constexpr int SyllableCount = 526;
inline constexpr int ReadingRows = 126;    // lead bytes 0x81 to 0xFE
inline constexpr int ReadingColumns = 191; // trail bytes 0x40 to 0xFE

// Syllables 1 to SyllableCount in alphabetical order; entry 0 is empty.
extern const char SyllableTable[SyllableCount + 1][7];
// The syllable number of each double-byte code, at
// (lead - 0x81) * ReadingColumns + (trail - 0x40); 0 for no reading.
extern const quint16 ReadingTable[ReadingRows * ReadingColumns];

// The reading of the character at p, of length bytes (a double-byte code
// when length is at least 2); empty when it has none.
QString GetHzPy(const char* p, qsizetype length);
// The first letter of GetHzPy's result, empty when that is empty.
QString GetHzPyHead(const char* p, qsizetype length);

// The readings of all characters, separated by single blanks.
QString GetHzPyFull(const QByteArray& gbk);
QString GetHzPyFull(const QString& text);
// The first letters of all readings, without separators.
QString GetPyChars(const QByteArray& gbk);
QString GetPyChars(const QString& text);

} // namespace QXSpell

// Component holding a text and its pinyin; both results are kept until
// HzText is written again.
class TQXSpell : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString HzText READ HzText WRITE SetHzText)
    Q_PROPERTY(QString HzSpell READ HzSpell)
    Q_PROPERTY(QString PyHead READ PyHead)

public:
    explicit TQXSpell(QObject* owner = nullptr);

    static QString PyOfHz(const QString& text);
    static QString PyHeadOfHz(const QString& text);

    const QString& HzText() const { return m_hzText; }
    // Stores the text and forgets both kept results, even for the same text.
    void SetHzText(const QString& value);
    QString HzSpell() const;
    QString PyHead() const;

private:
    QString m_hzText;
    // Empty means not computed yet: an empty result is computed again.
    mutable QString m_hzSpell;
    mutable QString m_pyHead;
};
