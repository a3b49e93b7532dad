/*
 * Breaks check boxes, bar codes, charts and cross-tabs down into plain rectangles, lines and texts
 * of the page model. The drawing functions copy the caller's looks, change what they need,
 * register the copy through model.Style and hand the returned id to AddShape or AddText. Charts
 * and cross-tabs walk their data set themselves, evaluating the object's expressions at each row,
 * and then put the cursor back for the caller. CrossTabHeight and DrawCrossTab collect the data
 * separately, so they must keep the same row count and cell height for the drawing to fit the
 * height measured.
 */
#include "platform/report/ReportObjects.h"

#include "platform/core/Currency.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Expression.h"
#include "platform/report/Report.h"

#include <zint.h>

#include <QMap>
#include <memory>

namespace platform::report {

void DrawCheckBox(PageModel& model, Page& page, const ItemStyle& looks, int x, int y, int w, int h, bool checked)
{
    // A square on the shorter side, placed at the top left of the area; it is never under 10, so a
    // tiny area is overrun.
    const int side = std::max(10, std::min(w, h));
    ItemStyle box = looks;
    box.kind = ItemKind::Rect;
    box.frame = FrameAll;
    box.fill = 0;
    model.AddShape(page, x, y, side, side, model.Style(box));
    if (!checked)
        return;
    ItemStyle tick = looks;
    tick.kind = ItemKind::Line;
    tick.lineWidth = std::max<std::uint16_t>(looks.lineWidth, 3);
    const std::uint16_t s = model.Style(tick);
    // Width and height of a line are the offsets to its end, so a negative height rises. With side
    // 50 the strokes run from (10,25) to (25,40) and on to (40,10); the second must start where
    // the first ends.
    model.AddShape(page, x + side / 5, y + side / 2, side * 3 / 10, side * 3 / 10, s);
    model.AddShape(page, x + side / 2, y + side * 4 / 5, side * 3 / 10, -side * 3 / 5, s);
}

namespace {

int Symbology(const QString& name)
{
    const QString n = name.toLower();
    if (n == u"code128")
        return BARCODE_CODE128;
    if (n == u"code39")
        return BARCODE_CODE39;
    if (n == u"ean13" || n == u"ean")
        return BARCODE_EANX;
    if (n == u"qrcode" || n == u"qr")
        return BARCODE_QRCODE;
    if (n == u"pdf417")
        return BARCODE_PDF417;
    if (n == u"datamatrix")
        return BARCODE_DATAMATRIX;
    // Zero tells DrawBarcode that the name is unknown.
    return 0;
}

} // namespace

// Returns false only with *error set, so error must not be null. Empty data draws nothing and
// still counts as success. The symbol is scaled to w and h independently, so a QR code has square
// modules only in a square area.
bool DrawBarcode(PageModel& model, Page& page, const ItemStyle& looks, const QString& symbology,
                 const QString& data, int x, int y, int w, int h, QString* error)
{
    const int type = Symbology(symbology);
    if (!type) {
        *error = QStringLiteral("不支持的条码类型“%1”").arg(symbology);
        return false;
    }
    if (data.isEmpty())
        return true;
    // Owns the symbol on every return path. The vector, its rectangles and its strings belong to
    // it, so it has to outlive the drawing loops below.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        *error = QStringLiteral("内存不足");
        return false;
    }
    symbol->symbology = type;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                                     int(utf8.size()), 0);
    // Codes below ZINT_ERROR are warnings; the symbol exists and is drawn.
    if (rc >= ZINT_ERROR || !symbol->vector) {
        *error = QString::fromUtf8(symbol->errtxt);
        return false;
    }
    const zint_vector& v = *symbol->vector;
    if (v.width <= 0 || v.height <= 0)
        return true;
    const double sx = w / double(v.width), sy = h / double(v.height);
    ItemStyle bar = looks;
    bar.kind = ItemKind::Rect;
    bar.frame = 0;
    bar.fill = looks.color;
    const std::uint16_t barStyle = model.Style(bar);
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next) {
        if (r->colour > 0 && r->colour != 7)   // white and colour bars are background
            continue;
        // At a small scale a narrow bar would round to nothing: 1 unit at 0.4 gives 0. The minimum
        // of 1 keeps it on the page.
        model.AddShape(page, x + int(std::lround(r->x * sx)), y + int(std::lround(r->y * sy)),
                       std::max(1, int(std::lround(r->width * sx))), std::max(1, int(std::lround(r->height * sy))),
                       barStyle);
    }
    ItemStyle label = looks;
    label.kind = ItemKind::Text;
    label.hAlign = HAlign::Center;
    label.wordWrap = false;
    for (const zint_vector_string* s = v.strings; s; s = s->next) {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        const int fh = std::max(20, int(std::lround(s->fsize * sy)));
        // From 0.1 mm to 0.1 pt, at 80% of the text height. For fh 40: 40 * 72 / 254 is 11 whole
        // points, giving 110 and then 88, or 8.8 pt.
        label.fontSize = std::uint16_t(std::clamp(fh * 72 / 254 * 10 * 8 / 10, 40, 400));
        const int tw = s->width > 0 ? int(std::lround(s->width * sx)) : w;
        // s->x is taken as the middle of the text and s->y as its base line, so the box starts
        // half a width to the left and fh higher.
        model.AddText(page, x + int(std::lround(s->x * sx)) - tw / 2, y + int(std::lround(s->y * sy)) - fh, tw,
                      fh + 10, text, model.Style(label));
    }
    return true;
}

namespace {

// One entry per data row in both lists, at the same index; repeated categories are not merged.
struct Series {
    QStringList categories;
    QList<double> values;
};

// A blank or unparsable text gives null, which SafeText turns into an empty text and SafeValue
// into 0.
std::unique_ptr<Expression> ParseOrNull(const QString& text)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    try {
        return std::make_unique<Expression>(Expression::Parse(text));
    } catch (const Error&) {
        return nullptr;
    }
}

// Runs fn on each row of the object's data set, keeping the cursor.
template <class Fn>
void EachRow(Report& report, const ReportObject& o, Fn fn)
{
    // With no open data set fn never runs: a chart then shows only its axes, a cross-tab only its
    // headings and totals.
    platform::ClientDataSet* ds = report.DataSet(o.dataSet);
    if (!ds || !ds->Active())
        return;
    const int at = ds->RecNo();
    for (ds->First(); !ds->Eof(); ds->Next())
        fn();
    // fn has to handle its own errors, since one that escaped the loop would leave the cursor away
    // from the caller's row.
    if (at > 0)
        ds->SetRecNo(at);
}

QString SafeText(EvalContext& cx, const Expression* e)
{
    if (!e)
        return QString();
    try {
        return ValueText(e->Evaluate(cx));
    } catch (const Error&) {
        return QString();
    }
}

Variant SafeValue(EvalContext& cx, const Expression* e)
{
    if (!e)
        return Variant(0);
    try {
        return e->Evaluate(cx);
    } catch (const Error&) {
        return Variant(0);
    }
}

// Exact sums of money and integers; doubles only when a value is one.
Variant Sum(const Variant& a, const Variant& b)
{
    // Exact operands are added as Currency, so even the integers 2 and 3 give a Currency 5.
    const auto exact = [](const Variant& v) {
        return v.Type() == VariantType::Currency || v.Type() == VariantType::Integer || v.Type() == VariantType::Int64;
    };
    const auto cur = [](const Variant& v) {
        return v.Type() == VariantType::Currency ? v.ToCurrency() : Currency::FromInteger(v.ToInt64());
    };
    // An empty b, such as a cross-tab cell without data, leaves the running total and its type
    // alone.
    if (b.IsEmpty())
        return a;
    if (exact(a) && exact(b))
        return Variant(cur(a) + cur(b));
    // When b does not convert it counts as 0 and the running total in a is kept, as a double.
    double x = 0, y = 0;
    try {
        x = a.ToDouble();
        y = b.ToDouble();
    } catch (const Error&) {
    }
    return Variant(x + y);
}

} // namespace

void DrawChart(EvalContext& cx, Report& report, PageModel& model, Page& page, const ItemStyle& looks,
               const ReportObject& o, int x, int y)
{
    // All rows are read before anything is drawn, because the scale and the slot width depend on
    // the whole series.
    const auto category = ParseOrNull(o.rowExpr);
    const auto value = ParseOrNull(o.valueExpr);
    Series series;
    EachRow(report, o, [&] {
        series.categories << SafeText(cx, category.get());
        double d = 0;
        // SafeValue covers a failed evaluation, this a result that is no number. Either way the
        // row stays in with 0, which keeps both lists equally long.
        try {
            d = SafeValue(cx, value.get()).ToDouble();
        } catch (const Error&) {
        }
        series.values << d;
    });
    ItemStyle axis = looks;
    axis.kind = ItemKind::Line;
    const std::uint16_t axisStyle = model.Style(axis);
    const int labelH = 40;
    const int plotH = std::max(10, o.h - labelH);
    model.AddShape(page, x, y, 0, plotH, axisStyle);
    model.AddShape(page, x, y + plotH, o.w, 0, axisStyle);
    if (series.values.isEmpty())
        return;
    // Starting at 0 keeps the zero line inside the plot, as bars grow from it. Values 20 and -5
    // give a span of 25; when all are 0 the span becomes 1 to avoid dividing by zero.
    double top = 0, bottom = 0;
    for (double d : series.values) {
        top = std::max(top, d);
        bottom = std::min(bottom, d);
    }
    const double span = top - bottom > 0 ? top - bottom : 1;
    const int n = int(series.values.size());
    const int slot = std::max(1, o.w / n);
    ItemStyle bar = looks;
    bar.kind = o.chartKind == u"line" ? ItemKind::Line : ItemKind::Rect;
    bar.fill = looks.fill ? looks.fill : 0xff4a7ebb;
    bar.frame = 0;
    const std::uint16_t barStyle = model.Style(bar);
    ItemStyle label = looks;
    label.kind = ItemKind::Text;
    label.hAlign = HAlign::Center;
    label.wordWrap = false;
    const std::uint16_t labelStyle = model.Style(label);
    // Page y grows downwards. With top 20, span 25 and plotH 250, the value 20 lies at y, 0 at y +
    // 200 and -5 at y + 250.
    const auto yOf = [&](double d) { return y + int(std::lround((top - d) / span * plotH)); };
    for (int i = 0; i < n; ++i) {
        const int bx = x + i * slot;
        const double d = series.values[i];
        if (bar.kind == ItemKind::Rect) {
            const int y0 = yOf(std::max(d, 0.0)), y1 = yOf(std::min(d, 0.0));
            model.AddShape(page, bx + slot / 5, y0, std::max(1, slot * 3 / 5), std::max(1, y1 - y0), barStyle);
        } else if (i + 1 < n) {
            // Joins the middle of this slot to the middle of the next, so the last point starts no
            // segment and a single row shows only its label.
            model.AddShape(page, bx + slot / 2, yOf(d), slot, yOf(series.values[i + 1]) - yOf(d), barStyle);
        }
        model.AddText(page, bx, y + plotH, slot, labelH, series.categories[i], labelStyle);
    }
}

namespace {

// Headings stay in the order first met in the data. A row and column pair that no data row has
// gets no entry in cells.
struct CrossData {
    QStringList rows, columns;
    QMap<std::pair<QString, QString>, Variant> cells;
};

CrossData Collect(EvalContext& cx, Report& report, const ReportObject& o)
{
    CrossData d;
    const auto row = ParseOrNull(o.rowExpr);
    const auto column = ParseOrNull(o.columnExpr);
    const auto value = ParseOrNull(o.valueExpr);
    EachRow(report, o, [&] {
        // Grouping goes by the printed text: values that print alike share a heading, and failed
        // expressions gather under an empty one.
        const QString r = SafeText(cx, row.get()), c = SafeText(cx, column.get());
        if (!d.rows.contains(r))
            d.rows << r;
        if (!d.columns.contains(c))
            d.columns << c;
        Variant& cell = d.cells[{r, c}];
        // A new cell starts from 0, so one whose values are all empty prints as 0, unlike a pair
        // without data, which stays blank.
        cell = Sum(cell.IsEmpty() ? Variant(0) : cell, SafeValue(cx, value.get()));
    });
    return d;
}

} // namespace

int CrossTabHeight(EvalContext& cx, Report& report, const ReportObject& o)
{
    // o.h is the height of one table row, not of the whole object. The 2 extra rows are headings
    // and totals: 3 data headings at o.h 50 need 250.
    return int(Collect(cx, report, o).rows.size() + 2) * std::max(10, o.h);
}

void DrawCrossTab(EvalContext& cx, Report& report, PageModel& model, Page& page, const ItemStyle& looks,
                  const ReportObject& o, int x, int y)
{
    const CrossData d = Collect(cx, report, o);
    // Row headings and row totals take the 2 extra columns. With o.w 1000 and 3 data columns each
    // is 200 wide; many columns hit the minimum of 10 and may run past o.w.
    const int cols = int(d.columns.size()) + 2;
    const int cw = std::max(10, o.w / cols), ch = std::max(10, o.h);
    ItemStyle cell = looks;
    cell.kind = ItemKind::Text;
    cell.frame = FrameAll;
    cell.wordWrap = false;
    const std::uint16_t head = model.Style([&] {
        ItemStyle s = cell;
        s.bold = true;
        s.hAlign = HAlign::Center;
        return s;
    }());
    const std::uint16_t number = model.Style([&] {
        ItemStyle s = cell;
        s.hAlign = HAlign::Right;
        return s;
    }());
    const std::uint16_t text = model.Style(cell);
    const QString total = QStringLiteral("合计");
    model.AddText(page, x, y, cw, ch, QString(), head);
    for (int c = 0; c < d.columns.size(); ++c)
        model.AddText(page, x + (c + 1) * cw, y, cw, ch, d.columns[c], head);
    model.AddText(page, x + (cols - 1) * cw, y, cw, ch, total, head);
    QList<Variant> columnTotals(d.columns.size(), Variant(0));
    Variant grand(0);
    const auto print = [&](const Variant& v) {
        return o.displayFormat.isEmpty() ? ValueText(v) : platform::FieldFormat::FormatFloat(o.displayFormat, v.ToDouble());
    };
    for (int r = 0; r < d.rows.size(); ++r) {
        const int ry = y + (r + 1) * ch;
        model.AddText(page, x, ry, cw, ch, d.rows[r], text);
        Variant rowTotal(0);
        for (int c = 0; c < d.columns.size(); ++c) {
            // A missing pair yields an empty Variant: the cell is blank and Sum leaves both totals
            // unchanged.
            const Variant v = d.cells.value({d.rows[r], d.columns[c]});
            model.AddText(page, x + (c + 1) * cw, ry, cw, ch, v.IsEmpty() ? QString() : print(v), number);
            rowTotal = Sum(rowTotal, v);
            columnTotals[c] = Sum(columnTotals[c], v);
        }
        model.AddText(page, x + (cols - 1) * cw, ry, cw, ch, print(rowTotal), number);
        grand = Sum(grand, rowTotal);
    }
    // Below the heading row and the data rows: with 3 rows of 50 it starts at y + 200 and ends at
    // y + 250, the height CrossTabHeight gives.
    const int ty = y + int(d.rows.size() + 1) * ch;
    model.AddText(page, x, ty, cw, ch, total, head);
    for (int c = 0; c < d.columns.size(); ++c)
        model.AddText(page, x + (c + 1) * cw, ty, cw, ch, print(columnTotals[c]), number);
    model.AddText(page, x + (cols - 1) * cw, ty, cw, ch, print(grand), number);
}

} // namespace platform::report
