#pragma once
// The editors of the forms, each usable alone or bound to a dataset field
// (CustomEdit::SetDataBinding): text, text with buttons, mask, currency,
// date, time, memo, popup and lookup combo. Check boxes are in CheckBox.h.

#include "platform/ui/CustomEdit.h"
#include "platform/ui/UiTypes.h"

#include <QPointer>

class QCalendarWidget;
class QPlainTextEdit;

namespace platform::ui {

class GridView;
class PopupWindow;

class TextEdit : public CustomEdit {
    Q_OBJECT
public:
    explicit TextEdit(QWidget* parent = nullptr);
    // Longest text accepted; a bound text field's size when 0.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);

protected:
    void ValueLoaded() override;

private:
    int m_maxLength = 0;
};

// Text with buttons (one ellipsis button to begin with); ButtonClick tells
// which was pressed.
class ButtonEdit : public TextEdit {
    Q_OBJECT
public:
    explicit ButtonEdit(QWidget* parent = nullptr);
};

class MaskEdit : public TextEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget* parent = nullptr);
    platform::ui::MaskKind MaskKind() const { return m_kind; }
    const QString& EditMask() const { return m_mask; }
    // An empty mask accepts any text.
    void SetEditMask(const QString& mask, platform::ui::MaskKind kind = platform::ui::MaskKind::Standard);

protected:
    Variant ParseEditText(const QString& text) const override;

private:
    platform::ui::MaskKind m_kind = platform::ui::MaskKind::Standard;
    QString m_mask;
};

// Amounts: the value is rounded to DecimalPlaces; the display text follows
// DisplayFormat ("￥,0.00;-￥,0.00", the field's display format when empty,
// else DecimalPlaces fixed decimals); right-aligned by default.
class CurrencyEdit : public CustomEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

    int DecimalPlaces() const { return m_decimals; }
    void SetDecimalPlaces(int places);   // 0 to 15
    const QString& DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& format);
    // Thousands separators in the edit text and in the default display text.
    bool UseThousandSeparator() const { return m_thousands; }
    void SetUseThousandSeparator(bool on);
    // Left-aligned while focused, whatever Alignment says.
    bool LeftAlignmentOnEditing() const { return m_leftOnEditing; }
    void SetLeftAlignmentOnEditing(bool on);

    // The value as a number (0 for null).
    double Value() const;
    void SetValue(double value);

protected:
    QString FormatEditText(const Variant& value) const override;
    QString FormatDisplayText(const Variant& value) const override;
    Variant ParseEditText(const QString& text) const override;
    void ValueLoaded() override;
    // A field with a text handler (OnSetText) takes the typed amount as its
    // text at the editor's decimals, as a typed text is: the handler's rule
    // runs before anything is stored. Other fields take the number.
    void WriteField(Field& field, const Variant& value) override;

private:
    int m_decimals = 2;
    QString m_displayFormat;
    bool m_thousands = false;
    bool m_leftOnEditing = true;
};

// Dates typed as "yyyy-mm-dd" (also with "/" or "."), with a calendar
// button; with ShowTime, a time of day after the date.
class DateEdit : public CustomEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    bool ShowButton() const { return m_showButton; }
    void SetShowButton(bool on);
    bool ShowTime() const { return m_showTime; }
    void SetShowTime(bool on);
    // Without ShowTime: keep the time of day of the value being replaced
    // (on) or store midnight (off).
    bool SaveTime() const { return m_saveTime; }
    void SetSaveTime(bool on);
    // Display format ("yyyy-mm-dd"); the field's, else the default, when empty.
    const QString& DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& format);

    bool IsDroppedDown() const;
    void DropDown();
    void CloseUp(bool accept);
    QCalendarWidget* Calendar() const { return m_calendar; }

protected:
    QString FormatEditText(const Variant& value) const override;
    QString FormatDisplayText(const Variant& value) const override;
    Variant ParseEditText(const QString& text) const override;
    void ButtonPressed(int index) override;

private:
    bool m_showButton = true;
    bool m_showTime = false;
    bool m_saveTime = true;
    QString m_displayFormat;
    PopupWindow* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

// Times of day typed as "hh:mm:ss" (or "hh:mm" without seconds).
class TimeEdit : public CustomEdit {
    Q_OBJECT
public:
    explicit TimeEdit(QWidget* parent = nullptr);
    bool ShowSeconds() const { return m_seconds; }
    void SetShowSeconds(bool on);

protected:
    QString FormatEditText(const Variant& value) const override;
    QString FormatDisplayText(const Variant& value) const override;
    Variant ParseEditText(const QString& text) const override;
    void WriteField(Field& field, const Variant& value) override;

private:
    bool m_seconds = true;
};

// Several lines of text; Enter starts a new line, Tab moves on.
class Memo : public CustomEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget* parent = nullptr);
    QPlainTextEdit* TextWidget() const { return m_text; }
    bool WordWrap() const;
    void SetWordWrap(bool on);

protected:
    void SetInnerText(const QString& text) override;
    QString InnerText() const override;
    void SetInnerReadOnly(bool on) override;

private:
    QPlainTextEdit* m_text;
};

// Text with a drop-down button that shows a control of the caller's in a
// popup window under the editor.
class PopupEdit : public TextEdit {
    Q_OBJECT
public:
    explicit PopupEdit(QWidget* parent = nullptr);
    ~PopupEdit() override;

    QWidget* PopupControl() const { return m_control; }
    // The control is shown in the popup; the editor does not own it.
    void SetPopupControl(QWidget* control);
    bool IsDroppedDown() const;
    void DropDown();
    void CloseUp(bool accept);

signals:
    // Before the popup shows: the place to fill the control.
    void InitPopup();
    // The popup closed; accepted when closed by CloseUp(true).
    void PopupClosed(bool accepted);

protected:
    void ButtonPressed(int index) override;

private:
    QPointer<QWidget> m_control;
    QWidget* m_controlParent = nullptr;
    PopupWindow* m_popup = nullptr;
};

// A value picked from another dataset: the editor's value (the bound
// field) holds a key of the list dataset; the box shows the list's result
// field of that key, and the drop-down lists the list fields.
class LookupComboBox : public CustomEdit {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget* parent = nullptr);
    ~LookupComboBox() override;

    ClientDataSet* ListDataSet() const { return m_list; }
    void SetListDataSet(ClientDataSet* dataSet);
    const QString& KeyFieldNames() const { return m_keyField; }
    void SetKeyFieldNames(const QString& names);
    // "A;B": the columns of the drop-down.
    const QString& ListFieldNames() const { return m_listFields; }
    void SetListFieldNames(const QString& names);
    // Shown in the box; the first list field when empty.
    const QString& ResultFieldName() const { return m_resultField; }
    void SetResultFieldName(const QString& name);
    platform::ui::ListStyle ListStyle() const { return m_style; }
    void SetListStyle(platform::ui::ListStyle style);
    bool ShowListHeader() const { return m_showHeader; }
    void SetShowListHeader(bool on);
    platform::ui::GridLines ListGridLines() const { return m_gridLines; }
    void SetListGridLines(platform::ui::GridLines lines);
    int DropDownRows() const { return m_dropDownRows; }
    void SetDropDownRows(int rows);

    // The result text for a key (empty when the list has no such key).
    QString ResultTextOf(const Variant& key) const;

    bool IsDroppedDown() const;
    void DropDown();
    // accept: the list's current row becomes the value.
    void CloseUp(bool accept);
    // The grid of the drop-down (created on first DropDown).
    GridView* ListView() const { return m_listView; }

signals:
    // An entry of the drop-down was taken as the editor's text (and
    // written, when the editor posts by itself).
    void Picked();

protected:
    QString FormatEditText(const Variant& value) const override;
    QString FormatDisplayText(const Variant& value) const override;
    Variant ParseEditText(const QString& text) const override;
    void WriteField(Field& field, const Variant& value) override;
    void ButtonPressed(int index) override;
    void SetInnerReadOnly(bool on) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TypedText(const QString& text);
    QString ResultField() const;
    void BuildList();

    ClientDataSet* m_list = nullptr;
    DataSetLink m_listLink;
    QString m_keyField, m_listFields, m_resultField;
    platform::ui::ListStyle m_style = platform::ui::ListStyle::EditFixedList;
    bool m_showHeader = true;
    platform::ui::GridLines m_gridLines = platform::ui::GridLines::Both;
    int m_dropDownRows = 8;
    PopupWindow* m_popup = nullptr;
    GridView* m_listView = nullptr;
    Variant m_pickedKey;   // key of the text typed or picked, until written
    bool m_hasPicked = false;
};

} // namespace platform::ui
