#pragma once
// The border description every control of the package owns, and the label.

#include "controls/widgets/QXCommon.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QShortcut;

// Style, width, colours, edges, fading and outline of a control's border.
// Every setter stores a changed value and calls Change; an equal value does
// nothing.
class TBorderShape {
public:
    explicit TBorderShape(QWidget* owner = nullptr);
    TBorderShape(const TBorderShape&) = delete;
    TBorderShape& operator=(const TBorderShape&) = delete;

    QWidget* Owner() const { return m_owner; }

    TColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(TColor value);
    TColor HotColor() const { return m_hotColor; }
    void SetHotColor(TColor value);
    bool HotTrack() const { return m_hotTrack; }
    void SetHotTrack(bool value);
    // Kept and copied; no control paints with it.
    TColor ReadOnlyColor() const { return m_readOnlyColor; }
    void SetReadOnlyColor(TColor value);
    TSides Edges() const { return m_edges; }
    void SetEdges(TSides value);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int value);
    bool DrawLine() const { return m_drawLine; }
    void SetDrawLine(bool value);
    int FadeVale() const { return m_fadeVale; }
    void SetFadeVale(int value);
    TQXBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TQXBorderStyle value);

    // Copies all nine settings into target and calls target's Change once.
    void AssignTo(TBorderShape& target) const;
    // The same from source into this shape.
    void Assign(const TBorderShape& source) { source.AssignTo(*this); }
    // Calls OnShapeChange when set.
    void Change();

    // The owner's notification.
    std::function<void()> OnShapeChange;

private:
    QWidget* m_owner;
    TColor m_borderColor = clBtnFace;
    TColor m_hotColor = clHotLight;
    bool m_hotTrack = false;
    TColor m_readOnlyColor = clBtnShadow;
    TSides m_edges = AllSides;
    int m_borderWidth = 3;
    bool m_drawLine = false;
    int m_fadeVale = 4;
    TQXBorderStyle m_borderStyle = qbsRaised;
};

namespace QXStdCtrls {
// Steps 1 and 2 of the border every control paints: the band of the shape
// on bounds, and the outline when DrawLine is on. Returns bounds inset by the
// border width on all four sides (also on sides not among the edges).
TRect PaintBorderShape(QPainter& canvas, const TRect& bounds, const TBorderShape& shape);
// The colour of the bounds' outline: BorderColor darkened by
// ((BorderWidth + 6) x FadeVale) mod 256, or clBtnShadow when FadeVale is 0.
TColor OutlineColor(const TBorderShape& shape);
} // namespace QXStdCtrls

// A windowless-looking label with a border. Transparent labels paint no
// face; AutoSize fits the label to its text plus twice the border width.
class TQXCustomLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(uint Color READ Color WRITE SetColor)

public:
    explicit TQXCustomLabel(QWidget* parent = nullptr);
    ~TQXCustomLabel() override;

    TBorderShape* BorderShape() { return &m_borderShape; }
    const TBorderShape* BorderShape() const { return &m_borderShape; }
    // Copies the settings of value into the owned shape.
    void SetBorderShape(const TBorderShape& value);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& value);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return m_autoSize; }
    virtual void SetAutoSize(bool value);
    QWidget* FocusControl() const { return m_focusControl; }
    void SetFocusControl(QWidget* value);
    TTextLayout Layout() const { return m_layout; }
    void SetLayout(TTextLayout value);
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool value);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool value);
    bool Transparent() const { return !m_opaque; }
    void SetTransparent(bool value);
    // The face colour; with ParentColor on, the parent's "Color" property
    // when it has one, else clBtnFace.
    TColor Color() const;
    void SetColor(TColor value);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool value);
    // The text colour: the palette's WindowText.
    TColor FontColor() const;
    void SetFontColor(TColor value);

    virtual QString GetLabelText() const;
    // Fits the size to the text when AutoSize is on.
    virtual void AdjustBounds();
    // Draws (or with dtCalcRect measures) the label's text in rect.
    virtual void DoDrawText(QPainter& canvas, TRect& rect, unsigned flags);

signals:
    void OnClick();
    void OnDblClick();
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    virtual void Paint(QPainter& canvas);
    virtual void DoShowBorderChange();

private:
    void UpdateAccelerator();
    void AcceleratorActivated();

    TBorderShape m_borderShape;
    QString m_caption;
    TAlignment m_alignment = taLeftJustify;
    bool m_autoSize = true;
    QPointer<QWidget> m_focusControl;
    TTextLayout m_layout = tlTop;
    bool m_showAccelChar = true;
    bool m_wordWrap = false;
    bool m_opaque = true;
    TColor m_color = clBtnFace;
    bool m_parentColor = true;
    bool m_pressed = false;
    QShortcut* m_accelerator = nullptr;
};

class TQXLabel : public TQXCustomLabel {
    Q_OBJECT
public:
    explicit TQXLabel(QWidget* parent = nullptr) : TQXCustomLabel(parent) {}
};
