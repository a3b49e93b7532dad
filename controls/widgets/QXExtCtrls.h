#pragma once
// The package's panel: a container with a border shape instead of bevels,
// an optional horizontal gradient, grip dots and a size grip.

#include "controls/widgets/QXStdCtrls.h"

#include <QWidget>

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// Children placed by a layout on the panel keep to its client rectangle:
// the border width and the bevel widths are the panel's contents margins.
class TQXCustomPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(uint Color READ Color WRITE SetColor)

public:
    explicit TQXCustomPanel(QWidget* parent = nullptr);
    ~TQXCustomPanel() override;

    TBorderShape* BorderShape() { return &m_borderShape; }
    const TBorderShape* BorderShape() const { return &m_borderShape; }
    void SetBorderShape(const TBorderShape& value);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& value);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);
    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    // The caption colour: the palette's WindowText.
    TColor FontColor() const;
    void SetFontColor(TColor value);
    bool ShowSizeGrip() const { return m_showSizeGrip; }
    void SetShowSizeGrip(bool value);
    bool ShowFinger() const { return m_showFinger; }
    void SetShowFinger(bool value);
    bool GradientColor() const { return m_gradientColor; }
    void SetGradientColor(bool value);
    // Bevels are never drawn; they only narrow the client area.
    TBevelCut BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut value);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int value);
    // The client inset; follows BorderShape.BorderWidth.
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int value);
    // Off: a resize without caption repaints only the strip along the
    // moved right or bottom edge.
    bool FullRepaint() const { return m_fullRepaint; }
    void SetFullRepaint(bool value);

    TAlignment GetControlsAlignment() const { return m_alignment; }
    // The client rectangle less the border width and the bevels.
    virtual void AdjustClientRect(TRect& rect) const;
    TRect ClientRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    virtual void Paint(QPainter& canvas);
    virtual void DoShowBorderChange();

private:
    void Realign();
    void UpdateStaticContents();

    TBorderShape m_borderShape;
    int m_borderWidth = 3;
    bool m_showSizeGrip = false;
    bool m_showFinger = false;
    bool m_gradientColor = false;
    TAlignment m_alignment = taCenter;
    TBevelCut m_bevelInner = bvNone;
    TBevelCut m_bevelOuter = bvRaised;
    int m_bevelWidth = 1;
    bool m_fullRepaint = true;
    QString m_caption;
    TColor m_color = clBtnFace;
};

class TQXPanel : public TQXCustomPanel {
    Q_OBJECT
public:
    explicit TQXPanel(QWidget* parent = nullptr) : TQXCustomPanel(parent) {}
};

namespace QXExtCtrls {
// The panel's fill, grip dots and size grip (plain QPainter drawing).
// Horizontal gradient from one colour at the left to another at the right
// in min(width, 256) bands.
void FillGradientRect(QPainter& canvas, const TRect& rect, TColor fromColor, TColor toColor);
// A column of 2 x 2 grip dots every 4 pixels down the left edge of rect.
void DrawFingerElements(QPainter& canvas, const TRect& rect);
// Six dots in a triangle in the bottom-right corner of rect.
void DrawSizeGrip(QPainter& canvas, const TRect& rect);
} // namespace QXExtCtrls
