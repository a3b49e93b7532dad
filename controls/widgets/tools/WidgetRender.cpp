// Renders each control of the package, in its usual looks and states, to
// <output folder>/<sample>.png (the folder is the first argument, "render"
// by default). Runs on the offscreen platform unless told otherwise.

#include "controls/widgets/QXBmpBtn.h"
#include "controls/widgets/QXCtrls.h"
#include "controls/widgets/QXExtCtrls.h"
#include "controls/widgets/QXGrafx.h"
#include "controls/widgets/QXStdCtrls.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <memory>

using namespace QXCommon;

namespace {

// Pairs a file stem with the factory for its widget. The caller of make owns the returned root,
// and main calls it only after the QApplication exists, which any QWidget needs.
struct Sample {
    QString name;
    std::function<QWidget*()> make;
};

// A 16 x 16 picture on the olive mask colour: a page with lines, or a tick.
QImage Picture(bool tick, QColor ink)
{
    // The format carries no alpha, so the olive fill alone marks the background pixels; an ink of
    // the same colour would vanish with them.
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(ToQColor(clOlive));
    QPainter p(&img);
    if (tick) {
        p.setPen(QPen(ink, 2));
        p.drawLine(3, 8, 6, 11);
        p.drawLine(6, 11, 12, 4);
    } else {
        // The fill covers x 3 to 12 and y 2 to 13. With a one-pixel pen drawRect paints one pixel
        // more than its width and height, so 9 by 11 puts the outline on the outermost pixels of
        // the fill.
        p.fillRect(3, 2, 10, 12, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(3, 2, 9, 11);
        p.setPen(ink);
        for (int y = 5; y < 12; y += 2)
            p.drawLine(5, y, 10, y);
    }
    return img;
}

// Sends the enter event by hand, since a render run has no pointer to move over the widget.
// sendEvent delivers before it returns, so the event can live on the stack.
void Hover(QWidget* w)
{
    const QPointF c = w->rect().center();
    QEnterEvent e(c, c, w->mapToGlobal(c));
    QCoreApplication::sendEvent(w, &e);
}

// The form has no parent, so whoever receives it must delete it. Layouts built on it hand it their
// widgets, and deleting the form frees them all.
QWidget* Form(int w, int h)
{
    auto* form = new QWidget;
    form->resize(w, h);
    form->setAutoFillBackground(true);
    return form;
}

QWidget* Labels()
{
    QWidget* form = Form(260, 150);
    auto* grid = new QGridLayout(form);
    const char* captions[] = {"存货编码", "金额", "¥1,234.50", "制单人"};
    // Each pass fills one grid row: the caption in column 0, its value in column 1. Row 2 is the
    // right-aligned amount and row 3 shows the disabled look.
    for (int i = 0; i < 4; ++i) {
        auto* caption = new TQXLabel;
        caption->SetCaption(QString::fromUtf8(captions[i]));
        caption->BorderShape()->SetBorderWidth(0);
        caption->SetTransparent(true);
        auto* value = new TQXLabel;
        // With automatic sizing off and a minimum size set, the frame keeps its extent whatever
        // the length of the text.
        value->SetAutoSize(false);
        value->setMinimumSize(140, 22);
        value->SetLayout(tlCenter);
        value->SetColor(clWindow);
        value->BorderShape()->SetBorderStyle(qbsLowered);
        value->BorderShape()->SetEdges({sdTop, sdBottom});
        value->BorderShape()->SetBorderColor(clWindow);
        value->BorderShape()->SetBorderWidth(2);
        value->SetCaption(i == 2 ? QStringLiteral("¥1,234.50") : QStringLiteral("A-1001 螺丝"));
        value->SetAlignment(i == 2 ? taRightJustify : taLeftJustify);
        value->setEnabled(i != 3);
        grid->addWidget(caption, i, 0);
        grid->addWidget(value, i, 1);
    }
    return form;
}

QWidget* Panels()
{
    QWidget* form = Form(320, 240);
    auto* box = new QVBoxLayout(form);
    box->setContentsMargins(0, 0, 0, 0);
    auto* top = new TQXPanel;
    top->setMinimumHeight(41);
    top->SetCaption(QStringLiteral("默认面板"));
    auto* gradient = new TQXPanel;
    gradient->setMinimumHeight(41);
    gradient->SetGradientColor(true);
    gradient->SetColor(0x00C08040);
    gradient->SetShowFinger(true);
    gradient->SetAlignment(taLeftJustify);
    gradient->SetCaption(QStringLiteral("    渐变、抓手"));
    auto* flat = new TQXPanel;
    flat->BorderShape()->SetBorderStyle(qbsGroove);
    flat->BorderShape()->SetEdges(AllSides);
    flat->BorderShape()->SetBorderWidth(4);
    flat->BorderShape()->SetFadeVale(20);
    flat->SetCaption(QStringLiteral("四边凹槽"));
    auto* bottom = new TQXPanel;
    bottom->setMinimumHeight(41);
    bottom->SetShowSizeGrip(true);
    bottom->BorderShape()->SetFadeVale(8);
    box->addWidget(top);
    box->addWidget(gradient);
    // Only this panel has a stretch factor, so it takes the height the others leave over and shows
    // its four-sided border on a larger area.
    box->addWidget(flat, 1);
    box->addWidget(bottom);
    return form;
}

QWidget* SpeedButtons()
{
    auto* bar = new TQXPanel;
    bar->resize(330, 44);
    auto* row = new QHBoxLayout(bar);
    row->setSpacing(2);
    const char* captions[] = {"新增", "保存", "审核", "打印", "刷新"};
    // Kept so that single buttons can be given their states after the loop, when all of them are
    // in the row.
    QList<TQXSpeedButton*> buttons;
    for (int i = 0; i < 5; ++i) {
        auto* b = new TQXSpeedButton;
        b->setFixedSize(60, 30);
        b->SetCaption(QString::fromUtf8(captions[i]));
        // Odd positions get the tick and even ones the page: 1 and 3 tick, 0, 2 and 4 page. The
        // last button alone uses dark green ink and is also the transparent one.
        b->SetGlyph(Picture(i % 2 == 1, i == 4 ? Qt::darkGreen : Qt::blue));
        b->BorderShape()->SetDrawLine(true);
        b->BorderShape()->SetFadeVale(5);
        b->BorderShape()->SetBorderWidth(2);
        b->SetTransparent(i == 4);
        row->addWidget(b);
        buttons << b;
    }
    // Buttons 1 and 2 share group 1, and the group is set before one of them goes down, so the
    // sheet shows a grouped pair with one up and one down.
    buttons[1]->SetGroupIndex(1);
    buttons[2]->SetGroupIndex(1);
    buttons[2]->SetDown(true);
    buttons[3]->setEnabled(false);
    Hover(buttons[0]);
    return bar;
}

QWidget* BitButtons()
{
    QWidget* form = Form(340, 80);
    auto* grid = new QGridLayout(form);
    struct Spec {
        TBitBtnKind kind;
        bool down, enabled, isDefault;
    };
    const Spec specs[] = {{bkOK, false, true, true}, {bkCancel, false, true, false}, {bkYes, true, true, false},
                          {bkNo, false, false, false}, {bkHelp, false, true, false},  {bkClose, false, true, false}};
    int i = 0;
    for (const Spec& s : specs) {
        auto* b = new TQXBitBtn;
        b->setFixedSize(100, 28);
        b->SetKind(s.kind);
        // Assigned after the kind, so this picture is the last one given to the button.
        b->SetGlyph(Picture(s.kind == bkOK || s.kind == bkYes, Qt::darkGreen));
        b->SetDefault(s.isDefault);
        b->setDown(s.down);
        b->setEnabled(s.enabled);
        // Fills rows of three: i = 4 lands in row 1, column 1.
        grid->addWidget(b, i / 3, i % 3);
        ++i;
    }
    return form;
}

// Narrow buttons with one-character captions, as pickers and the search
// rows have them: each caption sits on the button's middle, uncut.
QWidget* NarrowBitButtons()
{
    QWidget* form = Form(200, 40);
    auto* row = new QHBoxLayout(form);
    const int widths[] = {20, 24, 28, 32};
    const char* captions[] = {"…", "查", "A", "选"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new TQXBitBtn;
        b->setFixedSize(widths[i], 21);
        b->SetCaption(QString::fromUtf8(captions[i]));
        row->addWidget(b);
    }
    // The four widths add up to 104 of the form's 200 pixels; the stretch takes the rest and keeps
    // the buttons packed at the left.
    row->addStretch(1);
    return form;
}

QWidget* BmpButtons()
{
    QWidget* form = Form(280, 60);
    auto* row = new QHBoxLayout(form);
    const TButtonBorder borders[] = {bbNone, bbSingle, bbButton, bbButton};
    QWidget* group = nullptr;
    for (int i = 0; i < 4; ++i) {
        auto* b = new TQXBmpButton;
        b->SetButtonBorder(borders[i]);
        // The first two buttons take their size from the picture. The other two keep the fixed 70
        // by 30 set below, which leaves room for a caption.
        b->SetButtonSize(i < 2 ? bszButtonToBitmap : bszNeither);
        if (i >= 2) {
            b->setFixedSize(70, 30);
            b->SetCaption(i == 2 ? QStringLiteral("打开") : QStringLiteral("选择"));
        }
        b->Bitmaps()->SetUp(Picture(false, Qt::blue));
        // Up and down get different pictures, so the sheet tells the pressed last button from the
        // others.
        b->Bitmaps()->SetDown(Picture(true, Qt::red));
        row->addWidget(b);
        if (i == 3) {
            b->SetGroupIndex(1);
            b->SetDown(true);
        }
        group = b;
    }
    (void)group;
    return form;
}

// Every border style at widths 1 to 4, fade 0 and fade 30.
class BorderSheet : public QWidget {
public:
    // Eight columns (four widths, two fades) of 56 pixels and eight style rows of 40, plus an 8
    // pixel margin: 456 by 328.
    BorderSheet() { resize(8 * 56 + 8, 8 * 40 + 8); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ToQColor(clBtnFace));
        p.setPen(QPen(Qt::black, 1));
        const TQXBorderStyle styles[] = {qbsNone, qbsFlat, qbsLowered, qbsRaised, qbsGroove, qbsBump, qbsInner, qbsOuter};
        for (int s = 0; s < 8; ++s)
            for (int w = 1; w <= 4; ++w)
                for (int f = 0; f < 2; ++f) {
                    // Puts the two fades of one width side by side: width 3 with fade 30 gives
                    // column 5.
                    const int col = (w - 1) * 2 + f;
                    // Cells are 48 by 32 with 8 pixel gaps. Style 2 in column 5 spans x 288 to 336
                    // and y 88 to 120.
                    const TRect r(8 + col * 56, 8 + s * 40, 8 + col * 56 + 48, 8 + s * 40 + 32);
                    DrawColorBorderSides(p, r, 0x00B08050, styles[s], AllSides, w, f * 30);
                }
    }
};

// Paints one cell for each gradient direction, five to a row. The sheet is 460 by 150, room for
// two rows; an eleventh direction would fall below its edge.
class GradientSheet : public QWidget {
public:
    GradientSheet() { resize(5 * 90 + 10, 2 * 70 + 10); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // Counts through the enumerators by value, so they must run without gaps from 0 and
        // gdBigSquareBox must stay the last one. Direction 7 lands in column 2 of row 1, at x 190,
        // y 80.
        for (int d = 0; d <= int(gdBigSquareBox); ++d) {
            const TRect r(10 + (d % 5) * 90, 10 + (d / 5) * 70, 10 + (d % 5) * 90 + 80, 10 + (d / 5) * 70 + 60);
            QXGrafx::PaintGradient(p, r, TGradientDirection(d), 0x00602000, 0x00F0E0C0, 2);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("render");
    // mkpath also succeeds when the folder already exists, so repeated runs can write to the same
    // place.
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out));
        return 1;
    }
    const QList<Sample> samples = {
        {QStringLiteral("label"), Labels},
        {QStringLiteral("panel"), Panels},
        {QStringLiteral("speed-button"), SpeedButtons},
        {QStringLiteral("bit-button"), BitButtons},
        {QStringLiteral("bit-button-narrow"), NarrowBitButtons},
        {QStringLiteral("bitmap-button"), BmpButtons},
        {QStringLiteral("border-styles"), [] { return new BorderSheet; }},
        {QStringLiteral("gradients"), [] { return new GradientSheet; }},
    };
    int failures = 0;
    for (const Sample& sample : samples) {
        // Each root widget is destroyed at the end of its pass, so one sample is alive at a time.
        std::unique_ptr<QWidget> widget(sample.make());
        widget->show();
        // Lets the pending show and layout events run, so the grab sees final geometry.
        QApplication::processEvents();
        const QString file = QDir(out).filePath(sample.name + QStringLiteral(".png"));
        if (widget->grab().save(file)) {
            std::printf("%s\n", qPrintable(file));
        } else {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            // A file that cannot be written is counted and the loop goes on; the exit status then
            // tells a calling script that at least one picture is absent.
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
