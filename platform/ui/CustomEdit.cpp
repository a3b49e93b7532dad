/*
 * Base of the single-value editors: a frame around an inner widget (a QLineEdit unless one is
 * supplied) with buttons at its right. The value lives in a bound field or in m_value, and
 * m_modified marks text typed but not yet written. Typing goes through UserEdited, which puts the
 * dataset in edit state; the text is written by PostEditValue, or by UpdateData when the dataset
 * posts. Reload goes the other way and drops pending text. Derived editors adapt the conversion
 * and inner-text methods, while ApplyStyle merges the styles into m_look for painting and layout.
 */
#include "platform/ui/CustomEdit.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/ErrorReport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>

namespace platform::ui {

// A button inside an editor, drawn by the editor's style.
class EditButton : public QAbstractButton {
public:
    EditButton(CustomEdit* owner, EditButtonKind kind, const QString& caption, const QIcon& glyph)
        : QAbstractButton(owner), m_owner(owner), m_kind(kind), m_caption(caption), m_glyph(glyph)
    {
        // A click on a button must not take the focus from the inner widget, or it would run
        // FocusLeft and post the pending text.
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }

    int PreferredWidth(int height) const
    {
        // A caption widens the button but never makes it narrower than it is high: at height 20, a
        // 30 pixel caption gives 38. The other kinds stay between 12 and 17, so height 20 gives
        // 17.
        if (m_kind == EditButtonKind::Text)
            return std::max(height, fontMetrics().horizontalAdvance(m_caption) + 8);
        return std::clamp(height, 12, 17);
    }

    EditButtonKind Kind() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const EditStyle* s = &m_owner->Look();
        const bool hot = underMouse() || isDown();
        bool transparent = false;
        if (s->ButtonTransparency() == ButtonTransparency::Always)
            transparent = true;
        else if (s->ButtonTransparency() == ButtonTransparency::WhenInactive)
            transparent = !m_owner->HotOrFocused();
        const QPalette pal = palette();
        // Transparency leaves out the background and border only; the symbol below is still drawn.
        if (!transparent) {
            if (m_owner->NativeLook() || s->ButtonStyle() == EditButtonStyle::Default) {
                QStyleOptionButton opt;
                opt.initFrom(this);
                opt.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
                style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
            } else {
                p.fillRect(rect(), isDown() ? pal.color(QPalette::Mid) : pal.color(QPalette::Button));
                const QColor line = s->HasBorderColor() ? s->BorderColor() : pal.color(QPalette::Dark);
                p.setPen(line);
                // Simple draws just a separating line at the left edge; the remaining styles get a
                // full frame while the button is hot or pressed.
                if (s->ButtonStyle() == EditButtonStyle::Simple)
                    p.drawLine(0, 0, 0, height() - 1);
                else if (hot)
                    p.drawRect(rect().adjusted(0, 0, -1, -1));
            }
        }
        const QColor ink = isEnabled() ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Mid);
        p.setPen(ink);
        p.setBrush(ink);
        const QPoint c = rect().center();
        switch (m_kind) {
        case EditButtonKind::Ellipsis:
            // Three squares of 2 pixels at steps of 3: with the centre at x = 8 they start at 4, 7
            // and 10.
            for (int i = -1; i <= 1; ++i)
                p.fillRect(QRect(c.x() + i * 3 - 1, c.y() + 2, 2, 2), ink);
            break;
        case EditButtonKind::Down: {
            const QPoint tri[3] = {QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1), QPoint(c.x(), c.y() + 2)};
            p.drawPolygon(tri, 3);
            break;
        }
        case EditButtonKind::Text:
            p.drawText(rect(), Qt::AlignCenter, m_caption);
            break;
        case EditButtonKind::Glyph:
            m_glyph.paint(&p, rect().adjusted(1, 1, -1, -1), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
            break;
        }
    }

private:
    CustomEdit* m_owner;
    EditButtonKind m_kind;
    QString m_caption;
    QIcon m_glyph;
};

CustomEdit::CustomEdit(QWidget* parent, QWidget* inner)
    : QWidget(parent), m_ownStyle(new EditStyle(this)), m_look(new EditStyle(this))
{
    // Only m_ownStyle is watched; m_look is the result that ApplyStyle writes.
    connect(m_ownStyle, &EditStyle::Changed, this, &CustomEdit::ApplyStyle);
    if (!inner) {
        m_lineEdit = new QLineEdit(this);
        m_lineEdit->setFrame(false);
        inner = m_lineEdit;
        // Qt raises textEdited for user input but not for setText, so loading a value does not
        // count as typing. A supplied inner widget gets no such connection here; its edits have to
        // reach UserEdited another way.
        connect(m_lineEdit, &QLineEdit::textEdited, this, [this] { UserEdited(); });
    } else {
        // The supplied widget becomes a child, so it is destroyed together with the editor.
        inner->setParent(this);
    }
    m_inner = inner;
    m_inner->installEventFilter(this);
    setFocusProxy(m_inner);
    setFocusPolicy(m_inner->focusPolicy());
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_link.OnDataChange = [this] { Reload(); };
    // A state change alone refreshes the read-only flag and leaves the text, so pending input is
    // kept.
    m_link.OnStateChange = [this] { UpdateReadOnly(); };
    m_link.OnUpdateData = [this] { UpdateData(); };
    // Needs m_inner to be set, since it hands over the palette and lays out the children.
    ApplyStyle();
}

CustomEdit::~CustomEdit() = default;

// ---- binding and value

void CustomEdit::SetDataBinding(ClientDataSet* dataSet, const QString& fieldName)
{
    // Drops pending text first, so that it cannot end up in the newly bound field.
    m_modified = false;
    m_link.SetBinding(dataSet, fieldName);
}

Variant CustomEdit::EditValue() const
{
    if (!m_modified) {
        if (IsDataBound()) {
            Field* f = GetField();
            return f ? FieldValue(*f) : Variant::Null();
        }
        return m_value;
    }
    // Pending text is parsed at the moment of asking and not stored. An override of ParseEditText
    // may throw, and the error then reaches the caller.
    return ParseEditText(InnerText());
}

void CustomEdit::SetEditValue(const Variant& value)
{
    if (IsDataBound()) {
        Field* f = GetField();
        if (!f)
            return;
        // Cleared before the dataset is touched, so a post set off by the steps below finds no old
        // text to write.
        m_modified = false;
        m_link.Edit();
        WriteField(*f, value);
        Reload();
        return;
    }
    m_value = value;
    m_modified = false;
    Reload();
}

QString CustomEdit::EditText() const
{
    return InnerText();
}

void CustomEdit::SetEditText(const QString& text)
{
    // The former flag is restored, not just cleared, so a call made during a load does not end the
    // outer load's protection.
    const bool loading = m_loading;
    m_loading = true;
    SetInnerText(text);
    m_loading = loading;
    // Called by hand because edits made under m_loading are ignored. The text now counts as typed:
    // it stays pending until posted.
    UserEdited();
}

QString CustomEdit::DisplayText() const
{
    if (!m_modified) {
        if (IsDataBound()) {
            Field* f = GetField();
            return f ? FormatDisplayText(FieldValue(*f)) : QString();
        }
        return FormatDisplayText(m_value);
    }
    try {
        // Text that cannot be parsed yet, such as a half-typed value, is shown as it stands.
        return FormatDisplayText(ParseEditText(InnerText()));
    } catch (const std::exception&) {
        return InnerText();
    }
}

// Returns false if the edit was refused and the old text put back. The work is done on the first
// change only, so Modified is raised once until the text is posted or reset, not for every key.
bool CustomEdit::UserEdited()
{
    if (m_loading || m_modified)
        return true;
    if (IsDataBound()) {
        if (!m_link.CanModify()) {
            Reload();
            return false;
        }
        m_modified = true;
        // Entering edit state can call back into Reload, which would replace the character just
        // typed with the field's old text. This flag makes Reload return at once until Edit is
        // done.
        m_beginningEdit = true;
        try {
            m_link.Edit();
        } catch (...) {
            // Both flags must be cleared before the Reload below, which would otherwise do nothing
            // and leave the refused text standing.
            m_beginningEdit = false;
            m_modified = false;
            ReportCurrentException(this);
            Reload();
            return false;
        }
        m_beginningEdit = false;
    } else {
        m_modified = true;
    }
    emit Modified();
    return true;
}

// Returns true if nothing is left pending. On an error the message is reported, the result is
// false and the text stays as typed, still marked modified, so the user can correct it.
bool CustomEdit::PostEditValue()
{
    if (!m_modified)
        return true;
    try {
        // Parsed before Edit, so a reload set off by entering edit state cannot change the value
        // being written.
        const Variant v = ParseEditText(InnerText());
        if (IsDataBound()) {
            Field* f = GetField();
            if (!f) {
                m_modified = false;
                return true;
            }
            m_link.Edit();
            // Cleared before the write, since the field's change can call back into this editor;
            // it must not find the same text pending again. A failed write sets it back.
            m_modified = false;
            try {
                WriteField(*f, v);
            } catch (...) {
                m_modified = true;
                throw;
            }
        } else {
            m_value = v;
            m_modified = false;
        }
        Reload();
        emit EditValueChanged();
        return true;
    } catch (...) {
        ReportCurrentException(this);
        return false;
    }
}

void CustomEdit::UpdateData()
{
    // The dataset posts: write the pending text, letting errors stop the post.
    if (!m_modified)
        return;
    Field* f = GetField();
    if (!f)
        return;
    // A parse error leaves here with m_modified still set, so only the write needs the try below.
    // Unlike PostEditValue, this neither calls Edit nor reloads the text.
    const Variant v = ParseEditText(InnerText());
    m_modified = false;
    try {
        WriteField(*f, v);
    } catch (...) {
        m_modified = true;
        throw;
    }
    emit EditValueChanged();
}

void CustomEdit::Reset()
{
    // Gives up the typed text only; the dataset stays in whatever edit state it has.
    m_modified = false;
    Reload();
}

void CustomEdit::Reload()
{
    if (m_beginningEdit)
        return;   // the dataset entering edit state keeps the text being typed
    m_modified = false;
    // The focus decides the form: the edit text while the user is in the editor, the display text
    // otherwise.
    ShowText(InnerHasFocus());
    UpdateReadOnly();
}

void CustomEdit::ShowText(bool editing)
{
    Variant v;
    if (IsDataBound()) {
        Field* f = GetField();
        v = f ? FieldValue(*f) : Variant::Null();
    } else {
        v = m_value;
    }
    QString text;
    try {
        text = editing ? FormatEditText(v) : FormatDisplayText(v);
    } catch (const std::exception&) {
        // A value that cannot be formatted is shown in its plain form, so a bad value does not
        // break the display.
        text = v.IsEmpty() ? QString() : v.ToString();
    }
    const bool loading = m_loading;
    // Inner widgets that signal on any change of text would otherwise report the loaded value as
    // user input.
    m_loading = true;
    SetInnerText(text);
    m_loading = loading;
    ValueLoaded();
    update();
}

bool CustomEdit::InnerHasFocus() const
{
    return m_inner->hasFocus();
}

// ---- conversions

Variant CustomEdit::FieldValue(const Field& field) const
{
    return field.Value();
}

QString CustomEdit::FormatEditText(const Variant& value) const
{
    if (IsDataBound()) {
        // With a field present its own text is used and the argument is not looked at; value
        // counts for unbound editors.
        if (Field* f = GetField())
            return f->Text();
    }
    return value.IsEmpty() ? QString() : value.ToString();
}

QString CustomEdit::FormatDisplayText(const Variant& value) const
{
    if (IsDataBound()) {
        if (Field* f = GetField())
            return f->DisplayText();
    }
    return value.IsEmpty() ? QString() : value.ToString();
}

Variant CustomEdit::ParseEditText(const QString& text) const
{
    return Variant(text);
}

void CustomEdit::WriteField(Field& field, const Variant& value)
{
    // The default ParseEditText yields strings, and these go through SetText, the counterpart of
    // the Text() used for editing. Overrides that yield other types reach SetValue.
    if (value.Type() == VariantType::String)
        field.SetText(value.StringRef());
    else
        field.SetValue(value);
}

void CustomEdit::SetInnerText(const QString& text)
{
    // Equal text is left alone, because setText would lose the cursor position and the undo
    // history. For new text the cursor goes to the front, so a long text shows its beginning.
    if (m_lineEdit && m_lineEdit->text() != text) {
        m_lineEdit->setText(text);
        m_lineEdit->setCursorPosition(0);
    }
}

QString CustomEdit::InnerText() const
{
    return m_lineEdit ? m_lineEdit->text() : QString();
}

void CustomEdit::SetInnerReadOnly(bool on)
{
    if (m_lineEdit)
        m_lineEdit->setReadOnly(on);
}

// ---- read-only

void CustomEdit::SetReadOnly(bool on)
{
    m_readOnly = on;
    UpdateReadOnly();
}

bool CustomEdit::EffectiveReadOnly() const
{
    return m_readOnly || (IsDataBound() && !m_link.CanModify());
}

void CustomEdit::SetTextReadOnly(bool on)
{
    m_textReadOnly = on;
    UpdateReadOnly();
}

void CustomEdit::UpdateReadOnly()
{
    // m_textReadOnly stops typing only. It is not part of EffectiveReadOnly, so a drop-down list
    // can still change the value of such an editor.
    SetInnerReadOnly(EffectiveReadOnly() || m_textReadOnly);
}

// ---- focus and keys

void CustomEdit::FocusEntered()
{
    // Pending text is kept as typed. The switch to the edit text comes before selectAll, since
    // replacing the text afterwards would drop the selection.
    if (!m_modified)
        ShowText(true);
    if (m_lineEdit)
        m_lineEdit->selectAll();
    update();
}

void CustomEdit::FocusLeft()
{
    if (m_modified && m_autoPost)
        PostEditValue();
    // Tested again because a failed post leaves m_modified set; the faulty text then stays
    // visible. Without m_autoPost the text also stays pending.
    if (!m_modified)
        ShowText(false);
    update();
}

bool CustomEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_inner) {
        switch (event->type()) {
        case QEvent::FocusIn:
            FocusEntered();
            break;
        case QEvent::FocusOut: {
            // Focus going to a popup or to another window does not leave the editor.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                FocusLeft();
            break;
        }
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            // Escape is swallowed only if there is text to give up; otherwise it goes on, for
            // example to close a dialog.
            if (ke->key() == Qt::Key_Escape && m_modified && m_autoPost) {
                Reset();
                ShowText(true);
                return true;
            }
            // Enter posts but is not swallowed, so it also reaches the line edit and what lies
            // behind it. Editors with a supplied inner widget keep Enter for themselves.
            if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && m_autoPost && m_lineEdit)
                PostEditValue();
            if ((ke->key() == Qt::Key_Down && (ke->modifiers() & Qt::AltModifier)) || ke->key() == Qt::Key_F4) {
                // Presses the first visible drop-down button, by the same route as a click. If
                // there is none, the key goes on to the inner widget.
                for (int i = 0; i < m_buttons.size(); ++i) {
                    if (m_buttons[i]->Kind() == EditButtonKind::Down && m_buttons[i]->isVisible()) {
                        ButtonPressed(i);
                        return true;
                    }
                }
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- buttons

int CustomEdit::ButtonCount() const
{
    return int(m_buttons.size());
}

int CustomEdit::AddButton(EditButtonKind kind, const QString& caption, const QIcon& glyph)
{
    auto* b = new EditButton(this, kind, caption, glyph);
    const int index = int(m_buttons.size());
    m_buttons.append(b);
    // The index can be captured because buttons are only appended or cleared all together, so it
    // does not shift.
    connect(b, &QAbstractButton::clicked, this, [this, index] { ButtonPressed(index); });
    // Qt keeps a child hidden if it is created after its parent was shown, so it is shown
    // explicitly.
    b->show();
    LayoutChildren();
    return index;
}

void CustomEdit::ClearButtons()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    LayoutChildren();
}

bool CustomEdit::ButtonVisible(int index) const
{
    // isHidden tells whether the button itself was hidden; isVisible would also be false while the
    // editor is not on screen yet.
    return index >= 0 && index < m_buttons.size() && !m_buttons[index]->isHidden();
}

void CustomEdit::SetButtonVisible(int index, bool on)
{
    if (index < 0 || index >= m_buttons.size())
        return;
    m_buttons[index]->setVisible(on);
    LayoutChildren();
}

QRect CustomEdit::ButtonRect(int index) const
{
    if (!ButtonVisible(index))
        return QRect();
    return m_buttons[index]->geometry();
}

void CustomEdit::ButtonPressed(int index)
{
    emit ButtonClick(index);
}

// ---- looks and layout

void CustomEdit::SetStyleController(EditStyle* style)
{
    if (m_style == style)
        return;
    if (m_style)
        disconnect(m_style, nullptr, this, nullptr);
    m_style = style;
    if (m_style)
        connect(m_style, &EditStyle::Changed, this, &CustomEdit::ApplyStyle);
    ApplyStyle();
}

void CustomEdit::SetAlignment(Qt::Alignment horizontal)
{
    // The vertical part of the argument is dropped; the text is always centred vertically.
    m_alignment = horizontal & Qt::AlignHorizontal_Mask;
    if (m_lineEdit)
        m_lineEdit->setAlignment(m_alignment | Qt::AlignVCenter);
    ValueLoaded();
}

bool CustomEdit::NativeLook() const
{
    // Native drawing applies if neither a controller nor an own setting is present, or if the
    // merged look asks for it.
    return (!m_style && m_ownStyle->IsEmpty()) || m_look->NativeStyle();
}

void CustomEdit::ApplyStyle()
{
    m_look->Resolve(*m_ownStyle, m_style);
    if (m_look->HasFont()) {
        setFont(m_look->Font());
        m_styleFont = true;
    } else if (m_styleFont) {
        setFont(QFont());
        m_styleFont = false;
    }
    QPalette pal = palette();
    // paintEvent fills with Base when enabled and Window when disabled, and reads both from the
    // inner widget's palette; setting both keeps the colour in either state.
    if (m_look->HasColor()) {
        pal.setColor(QPalette::Base, m_look->Color());
        pal.setColor(QPalette::Window, m_look->Color());
    }
    if (m_look->HasTextColor())
        pal.setColor(QPalette::Text, m_look->TextColor());
    m_inner->setPalette(pal);
    // Border width and font may have changed, and with them the space for the inner widget.
    LayoutChildren();
    update();
    for (EditButton* b : m_buttons)
        b->update();
}

bool CustomEdit::HotOrFocused() const
{
    return m_hot || m_inner->hasFocus();
}

int CustomEdit::FrameWidth() const
{
    if (NativeLook())
        return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    return m_look->BorderWidth();
}

void CustomEdit::LayoutChildren()
{
    const int fw = FrameWidth();
    QRect r = rect().adjusted(fw, fw, -fw, -fw);
    // Runs from the last button to the first, taking space from the right, so the first button
    // ends up leftmost. At 100 x 24 with a frame of 2, the free area is x 2 to 97; a 17 pixel
    // button takes 81 to 97 and the inner widget gets 3 to 80.
    for (int i = int(m_buttons.size()) - 1; i >= 0; --i) {
        EditButton* b = m_buttons[i];
        if (b->isHidden())
            continue;
        const int w = b->PreferredWidth(r.height());
        b->setGeometry(r.right() - w + 1, r.top(), w, r.height());
        r.setRight(r.right() - w);
    }
    m_inner->setGeometry(r.adjusted(1, 0, 0, 0));
}

QSize CustomEdit::sizeHint() const
{
    const int fw = FrameWidth();
    const QSize inner = m_inner->sizeHint();
    int w = 121;
    // Hidden buttons take no room. With one drop-down button and an inner height of 20 the width
    // is 121 + 17 = 138.
    for (EditButton* b : m_buttons) {
        if (!b->isHidden())
            w += b->PreferredWidth(inner.height());
    }
    return QSize(w, inner.height() + 2 * fw);
}

QSize CustomEdit::minimumSizeHint() const
{
    const int fw = FrameWidth();
    return QSize(20 + 2 * fw, m_inner->minimumSizeHint().height() + 2 * fw);
}

void CustomEdit::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette pal = m_inner->palette();
    const QColor back = pal.color(isEnabled() ? QPalette::Base : QPalette::Window);
    if (NativeLook()) {
        QStyleOptionFrame opt;
        opt.initFrom(this);
        // Replaces the palette set by initFrom, so the style's colours also reach the native
        // frame.
        opt.palette = pal;
        opt.lineWidth = FrameWidth();
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        if (m_inner->hasFocus())
            opt.state |= QStyle::State_HasFocus;
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
        return;
    }
    p.fillRect(rect(), back);
    const bool hot = m_look->HotTrack() && HotOrFocused();
    QColor line = m_look->HasBorderColor() ? m_look->BorderColor() : pal.color(QPalette::Dark);
    if (hot)
        line = pal.color(QPalette::Highlight);
    // drawRect with a one pixel pen covers one pixel more than the rectangle's size, so without
    // this the right and bottom lines would fall outside.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    switch (m_look->BorderStyle()) {
    case EditBorderStyle::None:
        break;
    case EditBorderStyle::Single:
        p.setPen(line);
        p.drawRect(r);
        break;
    case EditBorderStyle::Thick:
        p.setPen(line);
        p.drawRect(r);
        p.drawRect(r.adjusted(1, 1, -1, -1));
        break;
    case EditBorderStyle::Flat:
        p.setPen(hot ? line : pal.color(QPalette::Dark));
        p.drawRect(r);
        break;
    case EditBorderStyle::ThreeD:
        // Two nested outlines make a sunken edge: dark lines at the top and left, light ones at
        // the bottom and right, drawn last so that they own the shared corners.
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(pal.color(QPalette::Shadow));
        p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
        p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
        p.setPen(pal.color(QPalette::Midlight));
        p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
        break;
    }
}

void CustomEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutChildren();
}

void CustomEdit::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new font changes the width of caption buttons, so the inner widget's space must be worked
    // out again.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        LayoutChildren();
}

void CustomEdit::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hot = true;
    update();
    // The buttons need repainting too: their transparency can depend on HotOrFocused, which reads
    // m_hot.
    for (EditButton* b : m_buttons)
        b->update();
}

void CustomEdit::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hot = false;
    update();
    for (EditButton* b : m_buttons)
        b->update();
}

} // namespace platform::ui
