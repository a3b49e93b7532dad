/*
 * Declares a push button that paints itself from six state images, and the separate object that
 * holds those images with their transparent colour. The button owns the image holder as a member,
 * and callers change images by reaching it through Bitmaps(). Changes to the holder are announced
 * with OnChange, so whoever draws from it has a signal to repaint on. The button keeps its look in
 * plain fields and takes its input from Qt event overrides, and it reports back through its own
 * click and mouse signals.
 */
#pragma once
// A focusable push button drawn from bitmaps, one per state, with an
// optional caption, border and latching group behaviour.

#include "controls/widgets/QXCtrls.h"

#include <QImage>
#include <QObject>
#include <QTimer>
#include <QWidget>

enum TButtonBorder { bbNone, bbSingle, bbButton };
// The button starts with bszButtonToBitmap. With bszNeither, image and caption are placed as two
// separate rectangles, which is why CalcLayout fills an image rectangle for that value.
enum TBtnSize { bszNeither, bszButtonToBitmap, bszStretchToButton, bszTileToButton };

// The six images of a bitmap button and their transparent colour.
class TQXButtonBitmaps : public QObject {
    Q_OBJECT
public:
    explicit TQXButtonBitmaps(QObject* parent = nullptr);

    // The getters return references to the members, not copies: a held reference shows the next
    // image that is set and must not outlive this object.
    const QImage& Up() const { return m_up; }
    // The setters are virtual while BitmapsChanged() is private, so an override that still has to
    // announce its change must go through the base setter or emit OnChange itself.
    virtual void SetUp(const QImage& value);
    const QImage& UpAndFocused() const { return m_upAndFocused; }
    virtual void SetUpAndFocused(const QImage& value);
    const QImage& Disabled() const { return m_disabled; }
    virtual void SetDisabled(const QImage& value);
    const QImage& Down() const { return m_down; }
    virtual void SetDown(const QImage& value);
    const QImage& StayDown() const { return m_stayDown; }
    virtual void SetStayDown(const QImage& value);
    const QImage& Hot() const { return m_hot; }
    virtual void SetHot(const QImage& value);
    TColor TransparentColor() const { return m_transparentColor; }
    virtual void SetTransparentColor(TColor value);

signals:
    // After any image or the colour changed.
    void OnChange();

private:
    void BitmapsChanged() { emit OnChange(); }

    QImage m_up;
    QImage m_upAndFocused;
    QImage m_disabled;
    QImage m_down;
    QImage m_stayDown;
    QImage m_hot;
    TColor m_transparentColor = clOlive;
};

class TQXBmpButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(uint Color READ Color WRITE SetColor)

public:
    explicit TQXBmpButton(QWidget* parent = nullptr);
    ~TQXBmpButton() override;

    // Points at a member of the button, so the caller must not delete it or keep it longer than
    // the button lives.
    TQXButtonBitmaps* Bitmaps() { return &m_bitmaps; }
    // A const button hands out read access alone, because the image setters are not const.
    const TQXButtonBitmaps* Bitmaps() const { return &m_bitmaps; }

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& value);
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int value);
    // Down(), State() and IsPressing() read three separate fields and none is worked out from
    // another here, so code that changes one has to keep the others in step.
    bool Down() const { return m_down; }
    void SetDown(bool value);
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool value);
    int CaptionDownOffset() const { return m_captionDownOffset; }
    void SetCaptionDownOffset(int value);
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout value);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int value);
    int Margin() const { return m_margin; }
    void SetMargin(int value);
    TButtonStyle ButtonStyle() const { return m_buttonStyle; }
    void SetButtonStyle(TButtonStyle value);
    TButtonBorder ButtonBorder() const { return m_buttonBorder; }
    void SetButtonBorder(TButtonBorder value);
    TBtnSize ButtonSize() const { return m_buttonSize; }
    void SetButtonSize(TBtnSize value);
    bool ShowFocus() const { return m_showFocus; }
    void SetShowFocus(bool value);
    bool ShowDownPattern() const { return m_showDownPattern; }
    void SetShowDownPattern(bool value);
    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int value) { m_modalResult = value; }

    TButtonState State() const { return m_state; }
    bool IsPressing() const { return m_pressing; }
    bool IsMouseInside() const { return m_mouseInside; }
    // The new-style look is in force (bsNew, or bsAutoDetect).
    bool NewStyle() const;

    // Text rectangle (and, for bszNeither, the image rectangle) on face.
    void CalcLayout(const TRect& face, const QImage& image, TRect& textRect, TRect& imageRect) const;
    // The dialog window's result, then the click event.
    virtual void Click();

    // The 8 x 8 stay-down pattern shared by all bitmap buttons.
    static QImage DownPattern();

signals:
    void OnClick();
    void OnDblClick();
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Receives a painter that is already open. An override should draw with it instead of starting
    // a second one on the widget, since Qt allows one active painter for each paint device.
    virtual void Paint(QPainter& canvas);
    virtual void MouseEnter();
    virtual void MouseLeave();

private:
    void BitmapChanged();
    void AdjustSize();
    void ClickButton(bool inside);
    void UpdateExclusive();
    void ButtonExtPressed(TQXBmpButton* sender);
    void UpdateAccelerator();

    TQXButtonBitmaps m_bitmaps;
    QString m_caption;
    int m_groupIndex = 0;
    bool m_down = false;
    int m_captionDownOffset = 1;
    bool m_pressing = false;
    bool m_allowAllUp = false;
    TButtonLayout m_layout = blGlyphLeft;
    int m_spacing = 4;
    int m_margin = -1;
    TButtonStyle m_buttonStyle = bsAutoDetect;
    TButtonBorder m_buttonBorder = bbNone;
    TBtnSize m_buttonSize = bszButtonToBitmap;
    bool m_showFocus = true;
    bool m_showDownPattern = true;
    // May hold a symbolic colour like this default, so pass it through ColorToRGB before taking it
    // apart into red, green and blue.
    TColor m_color = clBtnFace;
    bool m_focused = false;
    int m_modalResult = mrNone;
    TButtonState m_state = bsUp;
    bool m_mouseInside = false;
    // A borderless button paints once more shortly after a paint, so that it
    // picks up a parent background that was still being drawn.
    QTimer m_settleTimer;
    bool m_settlePass = false;
    // Null until a shortcut exists, so test it before use.
    QShortcut* m_accelerator = nullptr;
};
