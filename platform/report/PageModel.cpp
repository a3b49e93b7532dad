/*
 * Builds, saves and loads the prepared pages. AddPage opens a page, Style turns a style into an
 * index, and AddText and AddShape put items on the page, where LookOf folds style and size into a
 * shared entry. An item is therefore read in two steps: item.look picks a Look in its page, and
 * that Look's style picks an ItemStyle in the model. Save writes styles, images and pages in that
 * order, so that Load can check an index against a table it has already read.
 */
#include "platform/report/PageModel.h"

#include "platform/core/Errors.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace platform::report {

namespace {

constexpr char kMagic[] = "TPRP";
constexpr quint16 kVersion = 1;

// Values outside 16 bits stick to the limit and do not wrap: 40000 becomes 32767.
std::int16_t Clamp16(int v)
{
    return std::int16_t(std::clamp(v, -32768, 32767));
}

const char* KindName(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Text: return "text";
    case ItemKind::Line: return "line";
    case ItemKind::Rect: return "rect";
    case ItemKind::Picture: return "picture";
    case ItemKind::RichText: return "richtext";
    }
    return "?";
}

// Order and widths here are the file layout; ReadStyle must read the same fields in the same
// order, and a change calls for a new kVersion.
void WriteStyle(QDataStream& out, const ItemStyle& s)
{
    out << quint8(s.kind) << s.fontFamily << s.fontSize << s.bold << s.italic << s.underline << s.wordWrap
        << quint8(s.hAlign) << quint8(s.vAlign) << quint32(s.color) << quint32(s.fill) << s.frame << s.lineWidth;
}

ItemStyle ReadStyle(QDataStream& in)
{
    ItemStyle s;
    quint8 kind = 0, h = 0, v = 0;
    quint32 color = 0, fill = 0;
    in >> kind >> s.fontFamily >> s.fontSize >> s.bold >> s.italic >> s.underline >> s.wordWrap >> h >> v >> color >>
        fill >> s.frame >> s.lineWidth;
    // An enum value out of range marks the stream corrupt and does not throw; Load's loops stop on
    // that status and its final check throws.
    if (kind > quint8(ItemKind::RichText) || h > 2 || v > 2)
        in.setStatus(QDataStream::ReadCorruptData);
    s.kind = ItemKind(kind);
    s.hAlign = HAlign(h);
    s.vAlign = VAlign(v);
    s.color = color;
    s.fill = fill;
    return s;
}

} // namespace

// The reference points into m_pages and may dangle once another page is added.
Page& PageModel::AddPage(int width, int height)
{
    Page page;
    page.width = width;
    page.height = height;
    m_pages.append(std::move(page));
    return m_pages.last();
}

std::uint16_t PageModel::Style(const ItemStyle& style)
{
    // Few styles per report: a linear search from the end finds the recent ones first.
    for (qsizetype i = m_styles.size() - 1; i >= 0; --i)
        if (m_styles[i] == style)
            return std::uint16_t(i);
    if (m_styles.size() >= 65535)
        return 0;
    m_styles.append(style);
    return std::uint16_t(m_styles.size() - 1);
}

// cacheKey matches copies that share their pixel data, so one QImage used on many pages is stored
// once; equal pictures decoded separately have different keys and are stored apart.
int PageModel::AddImage(const QImage& image)
{
    for (qsizetype i = 0; i < m_images.size(); ++i)
        if (m_images[i].cacheKey() == image.cacheKey())
            return int(i);
    m_images.append(image);
    return int(m_images.size() - 1);
}

// Finds or adds the style-and-size pair in the page. The index serves one page at a time and is
// rebuilt from page.looks when a different page comes, so filling pages one after another is cheap
// and alternating between two is not.
std::uint16_t PageModel::LookOf(Page& page, std::uint16_t style, int w, int h)
{
    const Look look{style, Clamp16(w), Clamp16(h)};
    if (m_lookPage != &page) {
        m_lookIndex.clear();
        for (size_t i = 0; i < page.looks.size(); ++i)
            m_lookIndex.insert(quint64(page.looks[i].style) << 32 | quint64(quint16(page.looks[i].w)) << 16 |
                                   quint16(page.looks[i].h),
                               std::uint16_t(i));
        m_lookPage = &page;
    }
    // Style sits from bit 32 up, width in bits 16 to 31, height below: style 3 with 200 x 50 gives
    // 3 << 32 | 200 << 16 | 50. The quint16 casts stop a negative size from spreading its sign
    // over the other parts. The rebuild above must form the key in the same way.
    const quint64 key = quint64(style) << 32 | quint64(quint16(look.w)) << 16 | quint16(look.h);
    if (auto it = m_lookIndex.constFind(key); it != m_lookIndex.constEnd())
        return *it;
    if (page.looks.size() >= 65535)
        return 0;   // a page of 65 535 different sizes: the rest take the first (never met in practice)
    page.looks.push_back(look);
    m_lookIndex.insert(key, std::uint16_t(page.looks.size() - 1));
    return std::uint16_t(page.looks.size() - 1);
}

void PageModel::AddText(Page& page, int x, int y, int w, int h, QStringView text, std::uint16_t style)
{
    // data takes the buffer's length before the append: with 10 characters held, "abc" gets offset
    // 10 and length 3.
    Item item{Clamp16(x), Clamp16(y), std::uint32_t(page.texts.size()),
              std::uint16_t(std::min<qsizetype>(text.size(), 65535)), LookOf(page, style, w, h)};
    page.texts.append(text.left(item.length));
    page.items.push_back(item);
}

void PageModel::AddShape(Page& page, int x, int y, int w, int h, std::uint16_t style, std::uint32_t data)
{
    page.items.push_back(Item{Clamp16(x), Clamp16(y), data, 0, LookOf(page, style, w, h)});
}

void PageModel::Squeeze(Page& page)
{
    page.items.shrink_to_fit();
    page.looks.shrink_to_fit();
    page.texts.squeeze();
}

void PageModel::Clear()
{
    m_pages.clear();
    // A later page may lie at the old address, so the index must forget which page it belonged to.
    m_lookPage = nullptr;
    m_lookIndex.clear();
    m_styles.clear();
    m_images.clear();
}

QString PageModel::Dump() const
{
    QString out;
    for (int p = 0; p < m_pages.size(); ++p) {
        const Page& page = m_pages[p];
        out += QStringLiteral("page %1 %2x%3\n").arg(p + 1).arg(page.width).arg(page.height);
        for (const Item& item : page.items) {
            const ItemStyle& s = StyleOf(page, item);
            out += QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(p + 1)
                       .arg(QLatin1String(KindName(s.kind)))
                       .arg(item.x)
                       .arg(item.y)
                       .arg(page.W(item))
                       .arg(page.H(item));
            if (s.kind == ItemKind::Text || s.kind == ItemKind::RichText)
                out += u' ' + page.Text(item).toString().replace(u'\n', QStringLiteral("\\n"));
            out += u'\n';
        }
    }
    return out;
}

std::size_t PageModel::MemoryUsed() const
{
    std::size_t bytes = sizeof(*this) + std::size_t(m_pages.capacity()) * sizeof(Page) +
                        std::size_t(m_styles.capacity()) * sizeof(ItemStyle);
    for (const Page& page : m_pages)
        bytes += page.items.capacity() * sizeof(Item) + page.looks.capacity() * sizeof(Look) +
                 std::size_t(page.texts.capacity()) * sizeof(QChar);
    for (const QImage& image : m_images)
        bytes += std::size_t(image.sizeInBytes());
    return bytes;
}

std::size_t PageModel::TextBytes() const
{
    std::size_t bytes = 0;
    for (const Page& page : m_pages)
        bytes += std::size_t(page.texts.size()) * sizeof(QChar);
    return bytes;
}

QByteArray PageModel::Save() const
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // A fixed stream version keeps the layout of strings and byte arrays the same under later Qt
    // releases.
    out.setVersion(QDataStream::Qt_6_4);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(kMagic, 4);
    out << kVersion << quint32(m_styles.size());
    for (const ItemStyle& s : m_styles)
        WriteStyle(out, s);
    out << quint32(m_images.size());
    for (const QImage& image : m_images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        out << png;
    }
    out << quint32(m_pages.size());
    for (const Page& page : m_pages) {
        out << qint32(page.width) << qint32(page.height) << page.texts << quint32(page.looks.size());
        for (const Look& l : page.looks)
            out << l.style << l.w << l.h;
        out << quint32(page.items.size());
        for (const Item& i : page.items)
            out << i.x << i.y << i.data << i.length << i.look;
    }
    return data;
}

void PageModel::Load(const QByteArray& data, const QString& fileName)
{
    const auto fail = [&fileName] {
        throw FormatError(QStringLiteral("文件“%1”不是可读的预览报表文件。").arg(fileName));
    };
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_4);
    in.setByteOrder(QDataStream::LittleEndian);
    char magic[4] = {};
    if (in.readRawData(magic, 4) != 4 || memcmp(magic, kMagic, 4) != 0)
        fail();
    quint16 version = 0;
    in >> version;
    if (version != kVersion)
        throw FormatError(QStringLiteral("文件“%1”的预览报表版本 %2 无法读取。").arg(fileName).arg(version));
    // Reading goes into a local model that is moved over at the end, so a throw on the way leaves
    // this object untouched.
    PageModel model;
    quint32 count = 0;
    in >> count;
    // count comes from the file; testing the status ends the loop when the data runs out, even if
    // the count is huge.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i)
        model.m_styles.append(ReadStyle(in));
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QByteArray png;
        in >> png;
        QImage image;
        if (!image.loadFromData(png, "PNG"))
            fail();
        model.m_images.append(image);
    }
    in >> count;
    for (quint32 p = 0; p < count && in.status() == QDataStream::Ok; ++p) {
        Page page;
        qint32 w = 0, h = 0;
        quint32 items = 0, looks = 0;
        in >> w >> h >> page.texts >> looks;
        page.width = w;
        page.height = h;
        // The vector is allocated before its entries are read, so the count is first held against
        // the file size: a look takes 6 bytes, hence 600 bytes of data allow at most 100 looks.
        // Items below take 12 bytes.
        if (in.status() != QDataStream::Ok || looks > 65535 || looks > quint32(data.size()) / 6)
            fail();
        page.looks.resize(looks);
        for (Look& l : page.looks) {
            in >> l.style >> l.w >> l.h;
            if (l.style >= model.m_styles.size())
                fail();
        }
        in >> items;
        if (in.status() != QDataStream::Ok || items > quint32(data.size()) / 12)
            fail();
        page.items.resize(items);
        for (Item& i : page.items) {
            in >> i.x >> i.y >> i.data >> i.length >> i.look;
            if (i.look >= page.looks.size())
                fail();
            const ItemKind kind = model.m_styles[page.looks[i.look].style].kind;
            // A text must end within the page's buffer: with 10 characters held, offset 8 and
            // length 3 reach 11 and fail.
            if ((kind == ItemKind::Text || kind == ItemKind::RichText) &&
                qsizetype(i.data) + i.length > page.texts.size())
                fail();
            if (kind == ItemKind::Picture && i.data >= quint32(model.m_images.size()))
                fail();
        }
        model.m_pages.append(std::move(page));
    }
    // Bytes left over after the last page also count as damage.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        fail();
    *this = std::move(model);
}

void PageModel::SaveToFile(const QString& fileName) const
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed save
    // keeps the earlier file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(Save()) < 0 || !file.commit())
        throw IoError(QStringLiteral("无法写入文件“%1”。").arg(fileName));
}

void PageModel::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("无法打开文件“%1”。").arg(fileName));
    Load(file.readAll(), fileName);
}

} // namespace platform::report
