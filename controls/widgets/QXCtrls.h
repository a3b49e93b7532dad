#pragma once
// The package's buttons, the speed button and the bit button, and the glyph
// machinery they share: a button picture with one ready-made image per
// button state, kept in image lists shared by every glyph of the program.

#include "controls/widgets/ImageList.h"
#include "controls/widgets/QXStdCtrls.h"

#include <QBitArray>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QShortcut;

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
using TNumGlyphs = int; // 1 to 4

// Modal results of the dialogs.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;

// Image list of one image size with a set of used slots.
class TQXGlyphList : public platform::ImageList {
public:
    TQXGlyphList(int width, int height);

    // The first free slot; a blank image is appended when none is free.
    int AllocateSlot();
    // Puts image, masked by maskColor, into a newly allocated slot.
    int AddMaskedImage(const QImage& image, TColor maskColor);
    // Marks a used slot free; its image stays until the slot is reused.
    void FreeSlot(int slot);
    int UsedCount() const { return m_count; }

private:
    QBitArray m_used;
    int m_count = 0;
};

// The program's glyph lists, one per image size. Exists from the first
// glyph that needs it until a glyph is destroyed while it holds no list.
class TQXGlyphCache {
public:
    static TQXGlyphCache* Instance() { return s_instance; }

    // A list of that image size, searched from the last to the first; made
    // and added when there is none.
    TQXGlyphList* ListForSize(int width, int height);
    // Removes and frees the list when it counts no used slot.
    void ReleaseList(TQXGlyphList* list);
    bool IsEmpty() const { return m_lists.isEmpty(); }
    int Count() const { return int(m_lists.size()); }

    ~TQXGlyphCache();

private:
    friend class TQXButtonGlyph;
    TQXGlyphCache() = default;
    static TQXGlyphCache* s_instance;
    QList<TQXGlyphList*> m_lists;
};

// A button's picture: one to four cells side by side (up, disabled, down,
// exclusive), an optional separate disabled picture, and their layout with
// the caption.
class TQXButtonGlyph {
public:
    TQXButtonGlyph();
    ~TQXButtonGlyph();
    TQXButtonGlyph(const TQXButtonGlyph&) = delete;
    TQXButtonGlyph& operator=(const TQXButtonGlyph&) = delete;

    const QImage& Glyph() const { return m_original; }
    // Copies the picture; a width that is 1 to 4 times the height sets the
    // number of pictures, another multiple sets 1, and a width that is no
    // multiple keeps it.
    void SetGlyph(const QImage& value);
    const QImage& DisabledGlyph() const { return m_disabled; }
    void SetDisabledGlyph(const QImage& value);
    TNumGlyphs NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(TNumGlyphs value);
    // Mask colour of the pictures: the picture's bottom-left pixel.
    TColor TransparentColor() const { return m_transparentColor; }
    TQXGlyphList* GlyphList() const { return m_glyphList; }

    // Frees every ready-made state image and hands the list back.
    void ReleaseImages();
    // The slot of the state's image in the glyph list, made when missing;
    // -1 without a picture.
    int MakeStateImage(TButtonState state);
    void PaintStateImage(QPainter& canvas, QPoint at, TButtonState state, bool transparent);
    void PaintCaption(QPainter& canvas, const QString& caption, const TRect& rect, TButtonState state,
                      unsigned biDiFlags);
    // Places picture and caption in client; margin and spacing -1 centre.
    void LayoutGlyphAndCaption(const QFont& font, const TRect& client, QPoint offset, const QString& caption,
                               TButtonLayout layout, int margin, int spacing, unsigned biDiFlags,
                               QPoint& glyphPos, TRect& textBounds) const;
    void PaintGlyphAndCaption(QPainter& canvas, const TRect& client, QPoint offset, const QString& caption,
                              TButtonLayout layout, int margin, int spacing, TButtonState state,
                              bool transparent, unsigned biDiFlags);

    // The owner's repaint.
    std::function<void()> OnChange;

private:
    void GlyphChanged();

    QImage m_original;
    QImage m_disabled;
    TQXGlyphList* m_glyphList = nullptr;
    std::array<int, 4> m_indexes{-1, -1, -1, -1};
    TColor m_transparentColor = clOlive;
    TNumGlyphs m_numGlyphs = 1;
};

// A flat tool button with a border shape; in a group (same GroupIndex on
// the same parent) it latches, at most one button of the group being down.
class TQXSpeedButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(uint Color READ Color WRITE SetColor)

public:
    explicit TQXSpeedButton(QWidget* parent = nullptr);
    ~TQXSpeedButton() override;

    TBorderShape* BorderShape() { return &m_borderShape; }
    const TBorderShape* BorderShape() const { return &m_borderShape; }
    void SetBorderShape(const TBorderShape& value);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& value);
    TColor Color() const;
    void SetColor(TColor value);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool value);

    const QImage& Glyph() const { return m_glyph.Glyph(); }
    void SetGlyph(const QImage& value);
    const QImage& DisabledGlyph() const { return m_glyph.DisabledGlyph(); }
    void SetDisabledGlyph(const QImage& value);
    TNumGlyphs NumGlyphs() const { return m_glyph.NumGlyphs(); }
    void SetNumGlyphs(TNumGlyphs value);
    TQXButtonGlyph& ButtonGlyph() { return m_glyph; }

    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int value);
    int Margin() const { return m_margin; }
    void SetMargin(int value);
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout value);
    bool Flat() const { return m_flat; }
    void SetFlat(bool value);
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int value);
    bool Down() const { return m_down; }
    void SetDown(bool value);
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool value);

    // The action the button shows and triggers: caption, enabled, visible,
    // hint, checked (as Down in an all-up group) and, for an empty glyph,
    // the action's icon.
    QAction* Action() const { return m_action; }
    void SetAction(QAction* action);

    TButtonState State() const { return m_state; }
    bool IsHot() const { return m_hot; }
    bool IsDragging() const { return m_dragging; }

    // The click event (and the action's trigger).
    virtual void Click();
    void UpdateTracking();

signals:
    void OnClick();
    void OnDblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    virtual void Paint(QPainter& canvas);
    void DrawSide(QPainter& canvas, const TRect& rect);
    void DrawHot(QPainter& canvas, const TRect& rect);
    void DrawPressed(QPainter& canvas, const TRect& rect);

private:
    void UpdateExclusive();
    void ButtonPressed(TQXSpeedButton* sender);
    void MouseEntered();
    void MouseLeft();
    void Repaint();
    void ActionChange();
    void UpdateAccelerator();

    TBorderShape m_borderShape;
    TQXButtonGlyph m_glyph;
    QString m_caption;
    TColor m_color = clBtnFace;
    bool m_parentColor = false;
    bool m_transparent = false;
    int m_spacing = 4;
    int m_margin = -1;
    TButtonLayout m_layout = blGlyphLeft;
    bool m_flat = true;
    int m_groupIndex = 0;
    bool m_down = false;
    bool m_allowAllUp = false;
    TButtonState m_state = bsUp;
    bool m_hot = false;
    bool m_hotPainted = false;
    bool m_dragging = false;
    bool m_mouseInControl = false;
    QPointer<QAction> m_action;
    QShortcut* m_accelerator = nullptr;
};

// A push button with a picture and a border shape. Its face is not filled:
// the parent shows through. Cancel makes Escape click it; Default is the
// dialog's default button (Enter).
class TQXBitBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TQXBitBtn(QWidget* parent = nullptr);
    ~TQXBitBtn() override;

    TBorderShape* BorderShape() { return &m_borderShape; }
    const TBorderShape* BorderShape() const { return &m_borderShape; }
    void SetBorderShape(const TBorderShape& value);

    QString Caption() const { return text(); }
    void SetCaption(const QString& value);

    const QImage& Glyph() const { return m_glyph.Glyph(); }
    void SetGlyph(const QImage& value);
    const QImage& DisabledGlyph() const { return m_glyph.DisabledGlyph(); }
    void SetDisabledGlyph(const QImage& value);
    TNumGlyphs NumGlyphs() const { return m_glyph.NumGlyphs(); }
    void SetNumGlyphs(TNumGlyphs value);
    TQXButtonGlyph& ButtonGlyph() { return m_glyph; }

    bool Flat() const { return m_flat; }
    void SetFlat(bool value);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    TButtonStyle Style() const { return m_style; }
    void SetStyle(TButtonStyle value);
    TBitBtnKind Kind() const;
    void SetKind(TBitBtnKind value);
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout value);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int value);
    int Margin() const { return m_margin; }
    void SetMargin(int value);

    // The form's default button. (Qt also makes a focused button of a
    // dialog its default for the time it has the focus.)
    bool Default() const { return m_default; }
    void SetDefault(bool value);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool value);
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int value) { m_modalResult = value; }
    bool IsCustom() const { return Kind() == bkCustom; }
    bool IsCustomCaption() const;
    // The standard caption of a kind.
    static QString KindCaption(TBitBtnKind kind);
    static int KindModalResult(TBitBtnKind kind);

    // The action the button shows and triggers: caption, enabled, visible,
    // hint and, for an empty glyph, its icon on a magenta bitmap.
    QAction* Action() const { return m_action; }
    void SetAction(QAction* action);
    void ActionChange(QAction* action);

    // bkClose closes the window (no click event); bkHelp shows the
    // "What's this" text of the nearest widget, from the button up, that has
    // one (no click event); otherwise QXCtrls::ClickOnForm.
    virtual void Click();

signals:
    void OnClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    virtual void DrawItem(QPainter& canvas);
    void DrawSide(QPainter& canvas, const TRect& rect);
    void DrawPressed(QPainter& canvas, const TRect& rect);

private:
    TBorderShape m_borderShape;
    TQXButtonGlyph m_glyph;
    bool m_flat = true;
    bool m_transparent = false;
    TButtonStyle m_style = bsAutoDetect;
    mutable TBitBtnKind m_kind = bkCustom;
    TButtonLayout m_layout = blGlyphLeft;
    int m_spacing = 4;
    int m_margin = -1;
    bool m_default = false;
    bool m_cancel = false;
    int m_modalResult = mrNone;
    bool m_modifiedGlyph = false;
    QPointer<QAction> m_action;
    QShortcut* m_escape = nullptr;
};

namespace QXCtrls {
// A button click on a window: a modal result other than 0 is put into the
// window's "ModalResult" property, the click event runs (and may change or
// clear that property), then a dialog window whose "ModalResult" is not 0
// is closed with it through QDialog::done.
void ClickOnForm(QWidget* button, int modalResult, const std::function<void()>& clickEvent);
// The pressed drawing's border style for a style.
TQXBorderStyle PressedStyle(TQXBorderStyle style, bool flat);
// The 8 x 8 checker of clBtnFace and clBtnHighlight laid under latched buttons.
QImage CheckerPattern();
} // namespace QXCtrls
