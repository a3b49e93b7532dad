#pragma once
// The prepared report: pages of positioned primitives (texts, lines,
// rectangles, pictures, rich texts) in 0.1 mm from the page's top left
// corner. The preview, the printer and every export draw from it; the
// prepared-report file (.fp3) saves and loads it whole.
//
// Memory: an item is 12 bytes; the texts of a page share one buffer and
// the items point into it; the looks (font, colours, alignment, frame) are
// kept once in the model's style table, and each page keeps the few
// style-and-size pairs its items use.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace platform::report {

enum class ItemKind : std::uint8_t { Text, Line, Rect, Picture, RichText };

// Horizontal and vertical alignment of a text in its box.
enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Center, Bottom };

// Frame sides of a text or rectangle.
enum FrameSide : std::uint8_t { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct ItemStyle {
    ItemKind kind = ItemKind::Text;
    QString fontFamily = QStringLiteral("Arial");
    std::uint16_t fontSize = 90;   // 0.1 pt
    bool bold = false, italic = false, underline = false;
    bool wordWrap = true;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    QRgb color = 0xff000000;       // text or line colour
    QRgb fill = 0;                 // 0: none
    std::uint8_t frame = 0;        // FrameSide bits
    std::uint16_t lineWidth = 2;   // of lines and frames, 0.1 mm
    friend bool operator==(const ItemStyle&, const ItemStyle&) = default;
};

struct Item {
    std::int16_t x = 0, y = 0;  // 0.1 mm
    std::uint32_t data = 0;     // text and rich text: offset in the page's texts; picture: image index
    std::uint16_t length = 0;   // text length
    std::uint16_t look = 0;     // index in the page's looks: style and size
};
static_assert(sizeof(Item) == 12);

// A style with a size: the items of a list's column share one.
struct Look {
    std::uint16_t style = 0;    // index in the model's styles
    std::int16_t w = 0, h = 0;  // 0.1 mm; a line runs from (x, y) to (x + w, y + h)
    friend bool operator==(const Look&, const Look&) = default;
};

struct Page {
    int width = 2100, height = 2970;   // 0.1 mm
    std::vector<Item> items;
    std::vector<Look> looks;
    QString texts;
    QStringView Text(const Item& item) const { return QStringView(texts).mid(item.data, item.length); }
    int W(const Item& item) const { return looks[item.look].w; }
    int H(const Item& item) const { return looks[item.look].h; }
};

class PageModel {
public:
    QList<Page>& Pages() { return m_pages; }
    const QList<Page>& Pages() const { return m_pages; }
    int PageCount() const { return int(m_pages.size()); }
    const QList<ItemStyle>& Styles() const { return m_styles; }
    const ItemStyle& StyleOf(const Page& page, const Item& item) const { return m_styles[page.looks[item.look].style]; }
    const QList<QImage>& Images() const { return m_images; }

    Page& AddPage(int width, int height);
    // The index of style (added when new).
    std::uint16_t Style(const ItemStyle& style);
    int AddImage(const QImage& image);
    // Appends an item to page; text goes into the page's buffer (cut at 65535).
    void AddText(Page& page, int x, int y, int w, int h, QStringView text, std::uint16_t style);
    void AddShape(Page& page, int x, int y, int w, int h, std::uint16_t style, std::uint32_t data = 0);
    void Clear();
    // Gives back what the page's buffers hold beyond their size (at the end of a page).
    static void Squeeze(Page& page);

    // One line per item: "page kind x y w h text" (positions in 0.1 mm),
    // after a "page N WxH" line per page; for tests and diagnostics.
    QString Dump() const;
    // Bytes held by the pages, styles and images (capacity, not size).
    std::size_t MemoryUsed() const;
    // UTF-16 bytes of the texts held.
    std::size_t TextBytes() const;

    // The prepared-report file: "TPRP" + version 1, then the model
    // (QDataStream, little-endian). Load throws FormatError naming the file
    // on a foreign, truncated or damaged file and leaves the model as it was.
    QByteArray Save() const;
    void Load(const QByteArray& data, const QString& fileName = QString());
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

private:
    std::uint16_t LookOf(Page& page, std::uint16_t style, int w, int h);
    QList<Page> m_pages;
    const Page* m_lookPage = nullptr;   // the page m_lookIndex belongs to
    QHash<quint64, std::uint16_t> m_lookIndex;
    QList<ItemStyle> m_styles;
    QList<QImage> m_images;
};

} // namespace platform::report
