/*
 * Exercises TQXBmpButton from the outside: sizing, latching in a group, mouse and keyboard input,
 * layout, painting and closing a dialog. Input goes in through the widgettest helpers, and results
 * are read from the button's state, from signal counts or from the pixels of a rendered image.
 * Picture supplies images of known colour, BmpGroup three buttons that share a group, and
 * PaintCounter the number of paint events a widget receives. The tests that count repaints first
 * show the parent and wait, so that the paints of showing it are over before counting starts.
 */
#include "controls/widgets/QXBmpBtn.h"

#include "WidgetTestUtil.h"

#include <QDialog>
#include <QPaintEvent>
#include <gtest/gtest.h>

using namespace QXCommon;
using widgettest::Click;
using widgettest::PixelColor;

namespace {

// An image of one colour with a transparent (olive) frame of one pixel.
QImage Picture(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    // The fill covers the whole image and the loops then overwrite the inside. A 20 x 20 picture
    // is coloured from (1, 1) to (18, 18), so tests probe (10, 10) for the colour and (0, 0) for
    // the transparent frame.
    img.fill(ToQColor(clOlive));
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            img.setPixelColor(x, y, c);
    return img;
}

// The buttons are children of parent, which deletes them, so the raw pointers stay valid as long
// as the group itself. The shared group index is what lets them latch.
struct BmpGroup {
    QWidget parent;
    TQXBmpButton* b[3];
    BmpGroup()
    {
        for (auto*& button : b) {
            button = new TQXBmpButton(&parent);
            button->SetGroupIndex(2);
        }
    }
};

// Counts paint events by watching the widget as an event filter. It must be created after the
// widget, and tests reset count directly between phases.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        count += e->type() == QEvent::Paint;
        // Returning false passes the event on, so the widget still paints while it is being
        // counted.
        return false;
    }
};

int CountColour(const QImage& img, TColor color)
{
    // ColorToRGB turns a system colour such as clBtnShadow into its actual value first; the pixels
    // hold only actual values.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += PixelColor(img, x, y) == ColorToRGB(color);
    return n;
}

} // namespace

TEST(TQXBmpButton, SizesItselfToTheUpImage)
{
    // The expected size is the 24 x 18 image plus the border on both sides: bbSingle adds 2,
    // bbButton adds 4 with bsNew and 6 with bsWin31. bsAutoDetect has to give the same size as
    // bsNew.
    struct Case {
        TButtonBorder border;
        TButtonStyle style;
        QSize size;
    };
    const Case cases[] = {
        {bbNone, bsAutoDetect, {24, 18}},  {bbSingle, bsAutoDetect, {26, 20}}, {bbButton, bsNew, {28, 22}},
        {bbButton, bsAutoDetect, {28, 22}}, {bbButton, bsWin31, {30, 24}},
    };
    QWidget form;
    form.show();
    for (const Case& c : cases) {
        TQXBmpButton button(&form);
        button.show();
        button.SetButtonBorder(c.border);
        button.SetButtonStyle(c.style);
        button.Bitmaps()->SetUp(Picture(24, 18, Qt::red));
        EXPECT_EQ(button.size(), c.size) << c.border << " " << c.style;
        button.resize(100, 100); // the size follows the image
        EXPECT_EQ(button.size(), c.size);
    }
    TQXBmpButton free;
    // In this mode the button keeps its own 80 x 30 and the image does not resize it.
    free.SetButtonSize(bszStretchToButton);
    free.Bitmaps()->SetUp(Picture(24, 18, Qt::red));
    EXPECT_EQ(free.size(), QSize(80, 30));
}

TEST(TQXBmpButton, DownNeedsAGroup)
{
    TQXBmpButton button;
    button.SetDown(true);
    EXPECT_FALSE(button.Down());
    EXPECT_EQ(button.State(), bsUp);
}

TEST(TQXBmpButton, GroupOfThree)
{
    BmpGroup g;
    Click(g.b[0]);
    EXPECT_TRUE(g.b[0]->Down());
    EXPECT_EQ(g.b[0]->State(), bsExclusive);
    Click(g.b[1]);
    EXPECT_TRUE(g.b[1]->Down());
    EXPECT_FALSE(g.b[0]->Down());
    EXPECT_EQ(g.b[0]->State(), bsUp);
    Click(g.b[1]); // AllowAllUp off: stays down
    EXPECT_TRUE(g.b[1]->Down());
    EXPECT_EQ(g.b[1]->State(), bsExclusive);

    // Set on one member, the option spreads to the other two. b[1] is still latched from before,
    // so the next click on it releases it and leaves no button of the group down.
    g.b[2]->SetAllowAllUp(true);
    EXPECT_TRUE(g.b[0]->AllowAllUp());
    EXPECT_TRUE(g.b[1]->AllowAllUp());
    Click(g.b[1]);
    EXPECT_FALSE(g.b[1]->Down());
    EXPECT_EQ(g.b[1]->State(), bsUp);
}

TEST(TQXBmpButton, ReleasingOutsideDoesNotClick)
{
    TQXBmpButton button;
    int clicks = 0;
    QObject::connect(&button, &TQXBmpButton::OnClick, [&] { ++clicks; });
    widgettest::Press(&button, QPoint(5, 5));
    EXPECT_EQ(button.State(), bsDown);
    EXPECT_TRUE(button.IsPressing());
    // x = 200 lies outside the button, so it shows as up while the mouse button is still held.
    // Releasing there ends the press without a click.
    widgettest::Move(&button, QPoint(200, 5));
    EXPECT_EQ(button.State(), bsUp);
    widgettest::Release(&button, QPoint(200, 5));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressing());
    Click(&button, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
}

TEST(TQXBmpButton, KeyboardClicks)
{
    TQXBmpButton button;
    int clicks = 0;
    QObject::connect(&button, &TQXBmpButton::OnClick, [&] { ++clicks; });
    // Space clicks on release and only shows the button as down on the press, whereas Return
    // clicks at once on the press.
    widgettest::Key(&button, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(button.State(), bsDown);
    EXPECT_EQ(clicks, 0);
    widgettest::Key(&button, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.State(), bsUp);
    widgettest::Key(&button, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    // A disabled button ignores both halves of the key stroke, so the count stays at 2.
    button.setEnabled(false);
    widgettest::Key(&button, QEvent::KeyPress, Qt::Key_Space);
    widgettest::Key(&button, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
}

TEST(TQXBmpButton, MarginBelowMinusOneIsIgnored)
{
    TQXBmpButton button;
    button.SetMargin(5);
    button.SetMargin(-2);
    EXPECT_EQ(button.Margin(), 5);
    button.SetMargin(-1);
    EXPECT_EQ(button.Margin(), -1);
}

TEST(TQXBmpButton, LayoutCentresImageAndCaption)
{
    TQXBmpButton button;
    button.SetButtonSize(bszNeither);
    button.SetCaption(QStringLiteral("打开"));
    const QImage image = Picture(16, 16, Qt::red);
    // Measured with the button's own font, so the expected positions hold whatever font the system
    // supplies.
    const TRect caption = MeasureText(button.font(), button.Caption(), TRect(), dtSingleLine);
    const int tw = caption.Width(), th = caption.Height();
    TRect text, img;
    button.CalcLayout(TRect(0, 0, 80, 30), image, text, img);
    // Image, a gap of 4 and the caption are centred as one block. With a caption 24 wide the block
    // is 44, so it starts at 40 - 22 = 18, and the caption starts 20 further on, at 38.
    const int margin = 80 / 2 - (16 + 4 + tw) / 2;
    EXPECT_EQ(img, TRect(margin, 15 - 8, margin + 16, 15 + 8));
    EXPECT_EQ(text, TRect(margin + 20, 15 - th / 2, margin + 20 + tw, 15 - th / 2 + th));

    button.SetLayout(blGlyphTop);
    button.SetSpacing(-1);
    button.SetMargin(-1);
    button.CalcLayout(TRect(2, 3, 82, 63), image, text, img);
    // With spacing and margin both -1, the free height is split into three equal gaps: above the
    // image, between image and caption, and below. With a caption 14 high that is (60 - 16 - 14) /
    // 3 = 10, so the image starts at 3 + 10 = 13 and the caption at 13 + 16 + 10 = 39.
    const int m = (60 - 16 - th) / 3;
    EXPECT_EQ(img.TopLeft(), QPoint(2 + 40 - 8, 3 + m));
    EXPECT_EQ(text.TopLeft(), QPoint(2 + 40 - tw / 2, 3 + m + 16 + m));

    // Other sizes draw the image over the face: no image rectangle.
    button.SetButtonSize(bszStretchToButton);
    button.CalcLayout(TRect(0, 0, 80, 30), image, text, img);
    EXPECT_TRUE(img.IsEmpty());
}

TEST(TQXBmpButton, DrawsItsImagesTransparentlyByState)
{
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette pal = parent.palette();
    // Yellow occurs in neither picture, so a yellow pixel can only come from the parent showing
    // through.
    pal.setColor(QPalette::Window, Qt::yellow);
    parent.setPalette(pal);
    parent.resize(100, 100);
    TQXBmpButton* button = new TQXBmpButton(&parent);
    button->Bitmaps()->SetUp(Picture(20, 20, Qt::red));
    button->Bitmaps()->SetDown(Picture(20, 20, Qt::blue));
    EXPECT_EQ(button->size(), QSize(20, 20));
    QImage img = widgettest::RenderWidget(*button);
    EXPECT_EQ(img.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::yellow)); // the parent through the transparent colour
    widgettest::Press(button, QPoint(5, 5));
    EXPECT_EQ(widgettest::RenderWidget(*button).pixelColor(10, 10), QColor(Qt::blue));
    widgettest::Release(button, QPoint(5, 5));
    EXPECT_EQ(widgettest::RenderWidget(*button).pixelColor(10, 10), QColor(Qt::red));
}

TEST(TQXBmpButton, DisabledWithoutImageIsGreyed)
{
    QWidget parent;
    TQXBmpButton* button = new TQXBmpButton(&parent);
    button->SetButtonBorder(bbSingle);
    button->SetButtonSize(bszNeither);
    button->resize(80, 40);
    button->Bitmaps()->SetUp(Picture(20, 20, Qt::red));
    button->SetCaption(QStringLiteral("Open"));
    QFont f = button->font();
    // Antialiasing would blend the caption's edges into in-between colours, and the counts below
    // look for exact ones.
    f.setStyleStrategy(QFont::NoAntialias);
    button->setFont(f);
    button->setEnabled(false);
    const QImage img = widgettest::RenderWidget(*button);
    EXPECT_EQ(button->State(), bsDisabled);
    // The up image must not appear in its own colour; it is drawn in the shadow colour instead.
    // Once a disabled image is set below, that one is drawn in its own colours.
    EXPECT_EQ(CountColour(img, clRed), 0);
    EXPECT_GT(CountColour(img, clBtnShadow), 0);
    EXPECT_GT(CountColour(img, clGray), 0);   // the caption, in grey
    EXPECT_GT(CountColour(img, clWhite), 0);  // over its white shadow

    button->Bitmaps()->SetDisabled(Picture(20, 20, Qt::green));
    EXPECT_GT(CountColour(widgettest::RenderWidget(*button), clLime), 0);
}

TEST(TQXBmpButton, HotImageRepaintsOnEnterAndLeave)
{
    QWidget parent;
    parent.resize(100, 60);
    TQXBmpButton* plain = new TQXBmpButton(&parent);
    // A borderless button paints once more after a paint (see
    // BorderlessButtonRepaintsOnceMoreWithoutBlocking); the border keeps that extra paint out of
    // the counts.
    plain->SetButtonBorder(bbSingle);
    plain->Bitmaps()->SetUp(Picture(20, 20, Qt::red));
    TQXBmpButton* hot = new TQXBmpButton(&parent);
    hot->SetButtonBorder(bbSingle);
    hot->move(40, 0);
    hot->Bitmaps()->SetUp(Picture(20, 20, Qt::red));
    hot->Bitmaps()->SetHot(Picture(20, 20, Qt::green));
    parent.show();
    widgettest::Wait(30);
    PaintCounter plainPaints(plain), hotPaints(hot);
    int enters = 0;
    QObject::connect(plain, &TQXBmpButton::OnMouseEnter, [&] { ++enters; });
    // Entering plain still emits the signal, but without a hot image there is nothing to redraw,
    // so its paint count stays at 0.
    for (TQXBmpButton* b : {plain, hot}) {
        widgettest::Enter(b);
        widgettest::Wait(20);
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(plainPaints.count, 0);
    EXPECT_GT(hotPaints.count, 0);
    EXPECT_EQ(widgettest::RenderWidget(*hot).pixelColor(10, 10), QColor(Qt::green));
    // Read after the rendering above, so that a paint event caused by it is already included.
    const int before = hotPaints.count;
    widgettest::Leave(hot);
    widgettest::Wait(20);
    EXPECT_GT(hotPaints.count, before);
    EXPECT_EQ(widgettest::RenderWidget(*hot).pixelColor(10, 10), QColor(Qt::red));
}

TEST(TQXBmpButton, BorderlessButtonRepaintsOnceMoreWithoutBlocking)
{
    QWidget parent;
    parent.resize(100, 60);
    TQXBmpButton* button = new TQXBmpButton(&parent);
    button->Bitmaps()->SetUp(Picture(20, 20, Qt::red));
    parent.show();
    widgettest::Wait(50);
    PaintCounter paints(button);
    button->update();
    widgettest::Wait(80);
    EXPECT_EQ(paints.count, 2); // the paint and one settling paint, no more

    button->SetButtonBorder(bbSingle);
    widgettest::Wait(50);
    // Changing the border repaints the button as well; those paints are waited for and dropped
    // before the single update is measured.
    paints.count = 0;
    button->update();
    widgettest::Wait(80);
    EXPECT_EQ(paints.count, 1);
}

TEST(TQXBmpButton, ModalResultAndDoubleClick)
{
    QDialog dialog;
    auto* button = new TQXBmpButton(&dialog);
    button->SetModalResult(mrYes);
    dialog.show();
    Click(button, QPoint(5, 5));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), mrYes);

    BmpGroup g;
    int doubles = 0;
    QObject::connect(g.b[0], &TQXBmpButton::OnDblClick, [&] { ++doubles; });
    // The first double click finds the button up, so it and its release only latch the button. The
    // second finds it down, and only then is OnDblClick emitted.
    widgettest::DoubleClick(g.b[0], QPoint(5, 5));
    widgettest::Release(g.b[0], QPoint(5, 5));
    EXPECT_EQ(doubles, 0); // not down yet
    widgettest::DoubleClick(g.b[0], QPoint(5, 5));
    EXPECT_EQ(doubles, 1);
}

TEST(TQXBmpButton, StayDownPatternOnABorderedLatchedButton)
{
    BmpGroup g;
    TQXBmpButton* b = g.b[0];
    b->SetButtonBorder(bbSingle);
    b->SetButtonSize(bszNeither);
    b->resize(30, 20);
    b->SetDown(true);
    QImage img = widgettest::RenderWidget(*b);
    // Horizontal neighbours differ and diagonal ones match: a checkerboard of single pixels.
    // Without the pattern the face is one plain colour.
    EXPECT_NE(img.pixel(10, 10), img.pixel(11, 10));
    EXPECT_EQ(img.pixel(10, 10), img.pixel(11, 11));
    b->SetShowDownPattern(false);
    img = widgettest::RenderWidget(*b);
    EXPECT_EQ(img.pixel(10, 10), img.pixel(11, 10));
}
