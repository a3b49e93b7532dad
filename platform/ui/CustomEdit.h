#pragma once
// Base of the editors: a frame drawn by the editor's style around an inner
// editing widget and optional buttons, bound to a dataset field or used
// alone. Bound, it shows the current record's value (the field's display
// text while not focused, its edit text while focused), puts the dataset in
// edit state when the user starts typing, and writes the value back when
// focus leaves, on Enter, or when the dataset posts. A value the field
// refuses is reported (ErrorReport.h); the typed text stays for correcting.

#include "platform/core/Variant.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/FieldDataLink.h"
#include "platform/ui/UiTypes.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLineEdit;

namespace platform::ui {

class EditStyle;
class EditButton;

class CustomEdit : public QWidget {
    Q_OBJECT
public:
    ~CustomEdit() override;

    // ---- binding
    void SetDataBinding(ClientDataSet* dataSet, const QString& fieldName);
    ClientDataSet* DataSet() const { return m_link.DataSet(); }
    const QString& DataField() const { return m_link.FieldName(); }
    bool IsDataBound() const { return m_link.IsBound(); }
    Field* GetField() const { return m_link.GetField(); }

    // ---- value
    // The editor's value: the field's value when bound and not modified,
    // else the value of the typed text (throws ConversionError when the text
    // is not a value of the editor's kind).
    Variant EditValue() const;
    // Unbound: takes and shows a value. Bound: writes it into the field,
    // putting the dataset in edit state (throws what the field throws).
    void SetEditValue(const Variant& value);
    // The text being edited, and the text shown while not focused.
    QString EditText() const;
    void SetEditText(const QString& text);   // as if typed: marks the editor modified
    virtual QString DisplayText() const;
    // The user changed the text since it was last loaded or written.
    bool IsModified() const { return m_modified; }
    // Writes a pending change into the field (bound) or takes it as the
    // value (unbound). Returns false, after reporting the error, when the
    // value is refused.
    bool PostEditValue();
    // Drops a pending change and shows the value again.
    void Reset();

    // Write pending changes when focus leaves and on Enter (on by default;
    // off for editors whose owner writes them, like grid cells).
    bool AutoPost() const { return m_autoPost; }
    void SetAutoPost(bool on) { m_autoPost = on; }

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on);
    // The text cannot be typed, while the buttons (a drop-down) still
    // change the value: for a value the editor's popup composes.
    bool TextReadOnly() const { return m_textReadOnly; }
    void SetTextReadOnly(bool on);
    // Read-only here or not writable through the binding.
    bool EffectiveReadOnly() const;

    // ---- looks
    // The shared style; nullptr for none.
    EditStyle* StyleController() const { return m_style; }
    void SetStyleController(EditStyle* style);
    // The editor's own style: its assigned values win over the controller's.
    EditStyle* Style() const { return m_ownStyle; }
    // The look in force: own style over controller over defaults.
    const EditStyle& Look() const { return *m_look; }
    // Drawn by the platform style: nothing assigned, or NativeStyle in force.
    bool NativeLook() const;
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment horizontal);
    // The widget that takes the keyboard (a line edit for most editors).
    QWidget* InnerWidget() const { return m_inner; }

    // ---- buttons
    int ButtonCount() const;
    int AddButton(EditButtonKind kind, const QString& caption = QString(), const QIcon& glyph = QIcon());
    void ClearButtons();
    bool ButtonVisible(int index) const;
    void SetButtonVisible(int index, bool on);
    QRect ButtonRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The value changed by the user was accepted (written to the field or taken).
    void EditValueChanged();
    // The user started changing the value.
    void Modified();
    // A button was pressed.
    void ButtonClick(int index);

protected:
    // inner: the editing widget (nullptr: a frameless QLineEdit).
    explicit CustomEdit(QWidget* parent, QWidget* inner = nullptr);

    QLineEdit* LineEdit() const { return m_lineEdit; }
    // Conversions between values and texts for this kind of editor.
    virtual QString FormatEditText(const Variant& value) const;
    virtual QString FormatDisplayText(const Variant& value) const;
    // Throws ConversionError for a text that is no value of this kind.
    virtual Variant ParseEditText(const QString& text) const;
    // Writes a value into the bound field (SetText for text values).
    virtual void WriteField(Field& field, const Variant& value);
    // Value of the bound field to show.
    virtual Variant FieldValue(const Field& field) const;
    virtual void ButtonPressed(int index);
    // Sets the inner widget's text; virtual for editors with other inner widgets.
    virtual void SetInnerText(const QString& text);
    virtual QString InnerText() const;
    virtual void SetInnerReadOnly(bool on);
    // Called after the value was (re)loaded.
    virtual void ValueLoaded() {}
    // The user changed the text: marks the editor modified, putting the
    // bound dataset in edit state; false when the dataset refused.
    bool UserEdited();
    // Loads the value to show (field or own value) into the inner widget.
    void Reload();
    void UpdateReadOnly();
    void ApplyStyle();
    bool HotOrFocused() const;
    const Variant& OwnValue() const { return m_value; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class EditButton;
    void LayoutChildren();
    int FrameWidth() const;
    void FocusEntered();
    void FocusLeft();
    void UpdateData();
    bool InnerHasFocus() const;
    void ShowText(bool editing);

    FieldDataLink m_link;
    QWidget* m_inner;
    QLineEdit* m_lineEdit = nullptr;
    QList<EditButton*> m_buttons;
    QPointer<EditStyle> m_style;
    EditStyle* m_ownStyle;
    EditStyle* m_look;
    Variant m_value = Variant::Null();   // unbound: the editor's own value
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_readOnly = false;
    bool m_textReadOnly = false;
    bool m_autoPost = true;
    bool m_modified = false;
    bool m_beginningEdit = false;
    bool m_styleFont = false;
    bool m_loading = false;
    bool m_hot = false;
};

} // namespace platform::ui
