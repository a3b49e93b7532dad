// .xlsx workbooks (Office Open XML): the zip package through zlib, its XML
// parts through QXmlStreamReader.

#include "platform/workbook/WorkbookFormats_p.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <zlib.h>

namespace platform::workbook_detail {

namespace {

// Also keeps the sizes within zlib's 32-bit counters, which the casts to uInt in Package::Read
// depend on.
constexpr qint64 MaxPartSize = 512LL * 1024 * 1024;   // bytes of the file and of each part
// The sheet's id attribute is looked up by this namespace, so the prefix a file chooses for it
// does not matter.
const QString RelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

[[noreturn]] void Malformed(const QString& what)
{
    throw WorkbookError(QStringLiteral("工作簿格式不正确：%1").arg(what));
}

// The parts of a zip package: read from its central directory, stored or
// deflated entries only; names compare without case. Encrypted entries,
// multi-disk and 64-bit archives are refused.
class Package {
public:
    // Holds the whole file in memory and indexes it at once, so a broken directory throws from the
    // constructor and later reads need no file access.
    explicit Package(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            Malformed(QStringLiteral("无法打开"));
        if (file.size() > MaxPartSize)
            Malformed(QStringLiteral("文件过大"));
        m_data = file.readAll();
        ReadDirectory();
    }

    // Lets callers skip an optional part, since Read throws for a missing one.
    bool Has(const QString& name) const { return m_entries.contains(name.toLower()); }

    QByteArray Read(const QString& name) const
    {
        const auto it = m_entries.constFind(name.toLower());
        if (it == m_entries.constEnd())
            Malformed(QStringLiteral("缺少 %1").arg(name));
        const Entry& e = *it;
        if (e.flags & 1)
            Malformed(QStringLiteral("%1 已加密").arg(name));
        // The size comes from the directory and is checked before the output buffer of that size
        // is allocated.
        if (e.size > quint64(MaxPartSize))
            Malformed(QStringLiteral("%1 过大").arg(name));
        const qint64 local = qint64(e.localOffset);
        // The 30 fixed bytes of the local header must lie within the data before U32 and U16 read
        // from them.
        if (local + 30 > m_data.size() || U32(local) != 0x04034b50)
            Malformed(QStringLiteral("%1 的位置").arg(name));
        // The name and extra field lengths are taken from the local header, since its extra field
        // may differ from the directory's. With the 15-byte name "xl/workbook.xml" and no extra
        // field, the data starts at local + 45.
        const qint64 start = local + 30 + U16(local + 26) + U16(local + 28);
        if (start + qint64(e.packed) > m_data.size())
            Malformed(QStringLiteral("%1 被截断").arg(name));
        const char* packed = m_data.constData() + start;
        if (e.method == 0) {
            if (e.packed != e.size)
                Malformed(QStringLiteral("%1 的长度").arg(name));
            return QByteArray(packed, qsizetype(e.size));
        }
        if (e.method != 8)
            Malformed(QStringLiteral("%1 的压缩方式 %2").arg(name).arg(e.method));
        QByteArray out(qsizetype(e.size), Qt::Uninitialized);
        z_stream z{};
        // Negative window bits select raw deflate: zip entries carry no zlib header or checksum of
        // their own.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            Malformed(QStringLiteral("无法解压 %1").arg(name));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed));
        z.avail_in = uInt(e.packed);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(e.size);
        // Input and output are both complete in memory, so a single call must reach the end of the
        // stream. A longer or shorter result than the directory states fails the check below, as
        // does a wrong CRC.
        const int rc = inflate(&z, Z_FINISH);
        const uLong produced = z.total_out;
        inflateEnd(&z);
        if (rc != Z_STREAM_END || produced != e.size ||
            crc32(0L, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size())) != e.crc)
            Malformed(QStringLiteral("无法解压 %1").arg(name));
        return out;
    }

private:
    struct Entry {
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc = 0;
        quint64 packed = 0;
        quint64 size = 0;
        quint64 localOffset = 0;
    };

    // Reads little-endian bytes without a bounds check; callers make sure beforehand that the
    // position lies within m_data.
    quint16 U16(qint64 at) const
    {
        const auto* p = reinterpret_cast<const uchar*>(m_data.constData() + at);
        return quint16(p[0] | (p[1] << 8));
    }
    quint32 U32(qint64 at) const { return quint32(U16(at)) | (quint32(U16(at + 2)) << 16); }

    void ReadDirectory()
    {
        // The end-of-directory record: in the last 64 KiB + 22 bytes.
        const qint64 size = m_data.size();
        qint64 end = -1;
        // An archive comment of up to 65535 bytes may follow the 22-byte record, hence the search
        // backwards from the end. A file under 22 bytes never enters the loop and is refused
        // below.
        for (qint64 at = size - 22; at >= 0 && at >= size - 22 - 65535; --at) {
            if (U32(at) == 0x06054b50) {
                end = at;
                break;
            }
        }
        if (end < 0)
            Malformed(QStringLiteral("不是 ZIP 包"));
        if (U16(end + 4) != 0 || U16(end + 6) != 0)
            Malformed(QStringLiteral("分卷 ZIP 包"));
        const int count = U16(end + 10);
        qint64 at = U32(end + 16);
        for (int i = 0; i < count; ++i) {
            // Checked anew for each entry, because the offset and the lengths that move it forward
            // come from the file itself.
            if (at + 46 > size || U32(at) != 0x02014b50)
                Malformed(QStringLiteral("ZIP 目录"));
            Entry e;
            e.flags = U16(at + 8);
            e.method = U16(at + 10);
            e.crc = U32(at + 16);
            e.packed = U32(at + 20);
            e.size = U32(at + 24);
            const int nameLength = U16(at + 28);
            const int extra = U16(at + 30);
            const int comment = U16(at + 32);
            e.localOffset = U32(at + 42);
            // These values mark fields whose real content is in a 64-bit extension, so they must
            // not be used as sizes or offsets.
            if (e.packed == 0xFFFFFFFFu || e.size == 0xFFFFFFFFu || e.localOffset == 0xFFFFFFFFu)
                Malformed(QStringLiteral("64 位 ZIP 包"));
            if (at + 46 + nameLength > size)
                Malformed(QStringLiteral("ZIP 目录"));
            const QString name = QString::fromUtf8(m_data.constData() + at + 46, nameLength);
            // Lower-case keys match the lookups in Has and Read. Of two entries with the same
            // name, the later one wins.
            m_entries.insert(name.toLower(), e);
            at += 46 + nameLength + extra + comment;
        }
    }

    QByteArray m_data;
    QHash<QString, Entry> m_entries;
};

// The parsing loops end on malformed XML just as they do at the end of the part, so this has to
// follow them to tell the two apart.
void Check(const QXmlStreamReader& xml, const QString& part)
{
    if (xml.hasError())
        Malformed(QStringLiteral("%1：%2").arg(part, xml.errorString()));
}

// A relationship target relative to the folder of the part that names it.
QString ResolveTarget(const QString& base, const QString& target)
{
    // A leading slash means the package root: "/xl/styles.xml" gives "xl/styles.xml" whatever the
    // base.
    if (target.startsWith(u'/'))
        return target.mid(1);
    // With base "xl", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml" and "../a.xml"
    // gives "a.xml". A ".." above the root is ignored.
    QStringList parts = base.split(u'/', Qt::SkipEmptyParts);
    for (const QString& seg : target.split(u'/', Qt::SkipEmptyParts)) {
        if (seg == QLatin1String(".."))
        {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (seg != QLatin1String(".")) {
            parts << seg;
        }
    }
    return parts.join(u'/');
}

// Returns part names by relationship id and reports the shared strings and styles parts through
// the pointers, which stay untouched when there is no such relationship.
QHash<QString, QString> ReadRels(Package& pkg, const QString& relsPart, const QString& base,
                                 QString* sharedStrings, QString* styles)
{
    QHash<QString, QString> targets;
    if (!pkg.Has(relsPart))
        return targets;
    QXmlStreamReader xml(pkg.Read(relsPart));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            const auto a = xml.attributes();
            const QString target = ResolveTarget(base, a.value(QLatin1String("Target")).toString());
            const QStringView type = a.value(QLatin1String("Type"));
            targets.insert(a.value(QLatin1String("Id")).toString(), target);
            // Compares only the end of the type, as the part before it differs between the
            // variants of the format.
            if (type.endsWith(QLatin1String("/sharedStrings")))
                *sharedStrings = target;
            else if (type.endsWith(QLatin1String("/styles")))
                *styles = target;
        }
    }
    Check(xml, relsPart);
    return targets;
}

// The text of an <si> or <is> element: its <t> runs, phonetic runs left out.
QString ReadRichText(QXmlStreamReader& xml)
{
    QString text;
    // Starts at 1 for the element the reader already stands on, so the loop ends at its closing
    // tag. readElementText consumes the closing </t> itself, which is why depth is lowered right
    // after it.
    int depth = 1;
    bool inPhonetic = false;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == QLatin1String("rPh"))
                inPhonetic = true;
            else if (xml.name() == QLatin1String("t") && !inPhonetic)
                text += xml.readElementText(), --depth;
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == QLatin1String("rPh"))
                inPhonetic = false;
        }
    }
    return text;
}

QStringList ReadSharedStrings(Package& pkg, const QString& part)
{
    QStringList strings;
    // A workbook without shared strings is valid; a cell that refers to one then fails on the
    // index check in ReadXlsx.
    if (part.isEmpty() || !pkg.Has(part))
        return strings;
    QXmlStreamReader xml(pkg.Read(part));
    while (!xml.atEnd()) {
        xml.readNext();
        // One entry is added per <si>, even an empty one, because cells refer to strings by
        // position.
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings << ReadRichText(xml);
    }
    Check(xml, part);
    return strings;
}

// Looks for a date or time letter outside literals: "yyyy-mm-dd" is a date, "0.00" is not, and
// neither is 0"d", whose letter is quoted.
bool IsDateFormatCode(const QString& code)
{
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        // These three characters apply to the one after them, which is therefore no format letter
        // and is skipped.
        if (ch == u'\\' || ch == u'_' || ch == u'*') {
            ++i;
            continue;
        }
        if (ch == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        // Bracketed parts are passed over, otherwise the d in "[Red]0.00" would turn a number into
        // a date.
        if (ch == u'[') {
            bracket = true;
            continue;
        }
        if (ch == u']') {
            bracket = false;
            continue;
        }
        if (bracket)
            continue;
        const QChar l = ch.toLower();
        if (l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u's')
            return true;
    }
    return false;
}

// Used for ids that the styles part does not define itself.
bool IsBuiltinDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// For each cell style index: whether its number format shows a date or time.
QList<bool> ReadDateStyles(Package& pkg, const QString& part)
{
    QList<bool> dateStyles;
    if (part.isEmpty() || !pkg.Has(part))
        return dateStyles;
    // Filled from the numFmt elements, which come before cellXfs in a styles part, so the lookup
    // below finds them.
    QHash<int, bool> customDate;
    // Other lists, such as cellStyleXfs, hold xf elements too; counting those would shift the
    // indexes that cells use.
    bool inCellXfs = false;
    QXmlStreamReader xml(pkg.Read(part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("numFmt")) {
                customDate.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                  IsDateFormatCode(a.value(QLatin1String("formatCode")).toString()));
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                // The file's own definition goes before the built-in meaning. The third xf in
                // cellXfs becomes index 2, which a cell names as s="2".
                dateStyles << (customDate.contains(id) ? customDate.value(id) : IsBuiltinDateFormat(id));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    Check(xml, part);
    return dateStyles;
}

// "BC12" -> column 54 (0-based), row 11 (0-based); false when malformed.
bool ParseCellRef(QStringView ref, int* col, int* row)
{
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        // Letters are base-26 digits from 1 to 26: B gives 2, then C gives 2 * 26 + 3 = 55, so
        // column 54. "IV" is 256, the last one allowed.
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        // Tested after every letter, so a long run of letters stops here before the number can
        // overflow.
        if (c > Workbook::MaxColumns)
            FailTooLarge();
        ++i;
    }
    if (i == 0)
        return false;
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    if (!ok || r < 1)
        return false;
    if (r > Workbook::MaxRows)
        FailTooLarge();
    *col = int(c - 1);
    *row = int(r - 1);
    return true;
}

} // namespace

RawSheet ReadXlsx(const QString& path)
{
    Package pkg(path);
    QString sharedPart, stylesPart;
    const QHash<QString, QString> rels =
        ReadRels(pkg, QStringLiteral("xl/_rels/workbook.xml.rels"), QStringLiteral("xl"), &sharedPart, &stylesPart);

    RawSheet sheet;
    QString sheetPart;
    bool date1904 = false;
    {
        const QString part = QStringLiteral("xl/workbook.xml");
        QXmlStreamReader xml(pkg.Read(part));
        // Stops at the first sheet element, the first in workbook order. workbookPr stands before
        // the sheets, so date1904 is known by then.
        while (!xml.atEnd() && sheetPart.isEmpty()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("workbookPr")) {
                const QStringView v = a.value(QLatin1String("date1904"));
                date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (xml.name() == QLatin1String("sheet")) {
                sheet.name = a.value(QLatin1String("name")).toString();
                // Goes through the relationship id rather than a fixed file name, since a part's
                // name does not tell its place in the workbook.
                sheetPart = rels.value(a.value(RelNs, QLatin1String("id")).toString());
                if (sheetPart.isEmpty())
                    Malformed(QStringLiteral("工作表 %1 没有内容").arg(sheet.name));
            }
        }
        Check(xml, part);
        if (sheetPart.isEmpty())
            Malformed(QStringLiteral("没有工作表"));
    }

    // Both must be loaded before the cells, which hold just indexes into them.
    const QStringList shared = ReadSharedStrings(pkg, sharedPart);
    const QList<bool> dateStyles = ReadDateStyles(pkg, stylesPart);

    QXmlStreamReader xml(pkg.Read(sheetPart));
    int rowIndex = -1;
    int colIndex = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            if (ok && r > Workbook::MaxRows)
                FailTooLarge();
            // A row without a usable number follows the previous one: after r="5", index 4, the
            // next gets index 5. The second limit check covers rows counted this way.
            rowIndex = ok && r >= 1 ? r - 1 : rowIndex + 1;
            if (rowIndex >= Workbook::MaxRows)
                FailTooLarge();
            colIndex = -1;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;

        const auto a = xml.attributes();
        // A cell without a reference goes right of the previous one in the current row; a
        // reference replaces both values.
        int col = colIndex + 1;
        int row = std::max(rowIndex, 0);
        const QStringView ref = a.value(QLatin1String("r"));
        if (!ref.isEmpty() && !ParseCellRef(ref, &col, &row))
            Malformed(QStringLiteral("单元格位置 %1").arg(ref.toString()));
        if (col >= Workbook::MaxColumns)
            FailTooLarge();
        // Kept for the next cell: after a cell at C, one without a reference lands in D.
        colIndex = col;
        const QString type = a.value(QLatin1String("t")).toString();
        const int style = a.value(QLatin1String("s")).toInt();

        QString value;
        bool hasValue = false;
        QString inlineText;
        bool hasInline = false;
        // Reads up to the closing </c>, so the outer loop continues with the next cell. Other
        // children, such as a formula, add nothing to the result.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = ReadRichText(xml);
                hasInline = true;
            }
        }

        // Stays Null for a cell without a value and for an error cell, whose branches below are
        // empty.
        Variant cell = Variant::Null();
        if (type == QLatin1String("inlineStr")) {
            if (hasInline)
                cell = inlineText;
        } else if (!hasValue) {
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = value.toInt(&ok);
            // An index outside the list means a damaged file, so the import fails instead of
            // leaving the text out.
            if (!ok || i < 0 || i >= shared.size())
                Malformed(QStringLiteral("共享字符串 %1").arg(value));
            cell = shared[i];
        } else if (type == QLatin1String("str")) {
            cell = value;
        } else if (type == QLatin1String("b")) {
            cell = value.trimmed() == QLatin1String("1") || value.trimmed() == QLatin1String("true");
        } else if (type == QLatin1String("e")) {
        } else if (type == QLatin1String("d")) {
            // This type holds the date as text; if it does not parse, the text itself is kept.
            if (auto dt = DateTime::Parse(value))
                cell = *dt;
            else
                cell = value;
        } else {
            // Reached by cells with no type and by any type not named above. Dates are stored as
            // plain day numbers, so just the style tells them apart.
            double number = 0;
            if (!TextToDouble(value, &number))
                Malformed(QStringLiteral("数值 %1").arg(value));
            if (style >= 0 && style < dateStyles.size() && dateStyles[style]) {
                // Moves day counts from 1904 to the 1899-12-30 base that OLE dates use: day 0
                // becomes 1462, which is 1904-01-01.
                const double days = date1904 ? number + 1462 : number;
                const DateTime dt = DateTime::FromOADate(days);
                // A day number outside the range of DateTime stays a number instead of becoming an
                // invalid date.
                cell = dt.IsInRange() ? Variant(dt) : Variant(number);
            } else {
                cell = number;
            }
        }

        // Rows the file leaves out are filled in as empty ones, so list positions keep matching
        // sheet rows. The same is done with Null for skipped columns.
        if (row >= sheet.rows.size())
            sheet.rows.resize(row + 1);
        VariantArray& cells = sheet.rows[row];
        if (col >= cells.size())
            cells.resize(col + 1, Variant::Null());
        // If a position occurs twice, the later cell replaces the earlier one.
        cells[col] = std::move(cell);
    }
    Check(xml, sheetPart);
    return sheet;
}

} // namespace platform::workbook_detail
