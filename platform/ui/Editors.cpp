/*
 * Converts values to editor text and back for the text, mask, currency, date, time, memo, popup
 * and lookup editors built on CustomEdit. The FormatEditText and FormatDisplayText overrides make
 * the text, ParseEditText turns typed text into a Variant or throws ConversionError, and the
 * WriteField overrides adapt how a value reaches a bound field. Drop-down editors create their
 * popup on first use and take the choice in its OnClosed callback, which CloseUp reaches by
 * closing the popup. Several setters reload the text only while IsModified() is false, so pending
 * input is not replaced by the stored value.
 */
#include "platform/ui/Editors.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridView.h"
#include "platform/ui/PopupWindow_p.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollBar>

namespace platform::ui {

namespace {

// Rounds a decimal text "[-]digits[.digits]" to places decimals, half away
// from zero; empty when the text is no such number.
QString RoundDecimalText(QString text, int places)
{
    // Commas are dropped wherever they stand, so "1,234.5" is read as 1234.5. A leading plus sign
    // is accepted and not kept.
    text.remove(u',');
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    const qsizetype dot = text.indexOf(u'.');
    QString whole = dot < 0 ? text : text.left(dot);
    QString frac = dot < 0 ? QString() : text.mid(dot + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return QString();
    for (const QString& part : {whole, frac}) {
        for (QChar c : part) {
            // isDigit also accepts the digits of other scripts; the second test limits the text to
            // 0 to 9, which the character arithmetic below relies on.
            if (!c.isDigit() || c.unicode() > '9')
                return QString();
        }
    }
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    bool carry = false;
    // Rounding works on the characters because a double cannot hold a value such as 1.005 exactly
    // and could round it the wrong way. Only the first dropped digit decides. A shorter fraction
    // is left as it is, not padded with zeros.
    if (frac.size() > places) {
        carry = frac[places] >= u'5';
        frac.truncate(places);
    }
    QString digits = whole + frac;
    // Adds one to the last kept digit and moves left through the nines. For "-1.995" with two
    // places the digits "199" become "200", which gives "-2.00".
    for (qsizetype i = digits.size() - 1; carry && i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            carry = false;
        }
    }
    // A carry left over means every digit was a nine: "9.995" gives "999", then "000", then
    // "1000". The whole part is measured after this step, so the extra digit falls before the
    // point and the result is "10.00".
    if (carry)
        digits.prepend(u'1');
    const qsizetype wholeLen = digits.size() - frac.size();
    QString out = digits.left(wholeLen);
    if (!frac.isEmpty())
        out += u'.' + digits.mid(wholeLen);
    return negative ? u'-' + out : out;
}

// Builds a format pattern: two places with thousands and fixed give ",0.00", without either
// "0.##". Zero places leave out the point.
QString DecimalFormat(int places, bool thousands, bool fixed)
{
    QString f = thousands ? QStringLiteral(",0") : QStringLiteral("0");
    if (places > 0)
        f += u'.' + QString(places, fixed ? u'0' : u'#');
    return f;
}

// Returns the milliseconds since midnight, held as a DateTime counted from zero, so 14:30 becomes
// 52,200,000. Callers read MSecs() from it and add that to another day.
Variant TimeOfDay(const DateTime& value)
{
    return Variant(DateTime::FromMSecs(value.MSecs() - value.DateOnly().MSecs()));
}

} // namespace

// ------------------------------------------------------------------ text

TextEdit::TextEdit(QWidget* parent) : CustomEdit(parent) {}

// Negative lengths become 0, which means no limit of its own; ValueLoaded then applies the limit
// to the line edit.
void TextEdit::SetMaxLength(int length)
{
    m_maxLength = std::max(length, 0);
    ValueLoaded();
}

void TextEdit::ValueLoaded()
{
    if (!LineEdit())
        return;
    // An explicit maximum wins. Otherwise a bound text field that is not a blob and has a positive
    // size supplies the limit, and failing that the line edit gets 32767, Qt's own default. The
    // limit is worked out on every load because the bound field may differ by then.
    int length = m_maxLength;
    if (length == 0 && IsDataBound()) {
        if (Field* f = GetField(); f && IsTextType(f->DataType()) && !IsBlobType(f->DataType()) && f->Size() > 0)
            length = f->Size();
    }
    LineEdit()->setMaxLength(length > 0 ? length : 32767);
}

ButtonEdit::ButtonEdit(QWidget* parent) : TextEdit(parent)
{
    AddButton(EditButtonKind::Ellipsis);
}

// ------------------------------------------------------------------ mask

MaskEdit::MaskEdit(QWidget* parent) : TextEdit(parent) {}

void MaskEdit::SetEditMask(const QString& mask, platform::ui::MaskKind kind)
{
    m_mask = mask;
    m_kind = kind;
    QLineEdit* line = LineEdit();
    // Both kinds of mask are cleared before the new one is set, so a switch of kind never leaves
    // the two active together. setValidator does not delete the previous validator, hence the
    // explicit delete.
    line->setInputMask(QString());
    delete line->validator();
    line->setValidator(nullptr);
    if (mask.isEmpty())
        return;
    if (kind == platform::ui::MaskKind::Standard)
        line->setInputMask(mask);
    else
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(mask), line));
}

// Checks the finished text, since a validator also lets through partial input while the user
// types. A standard mask is judged by the line edit's current content, an expression by the text
// passed in, which it must match as a whole. Empty text skips the check and comes back as an empty
// string, not Null.
Variant MaskEdit::ParseEditText(const QString& text) const
{
    if (!m_mask.isEmpty() && !text.isEmpty()) {
        bool ok;
        if (m_kind == platform::ui::MaskKind::Standard)
            ok = LineEdit()->hasAcceptableInput();
        else
            ok = QRegularExpression(QRegularExpression::anchoredPattern(m_mask)).match(text).hasMatch();
        if (!ok)
            throw ConversionError(QStringLiteral("'%1' does not match the edit mask").arg(text));
    }
    return Variant(text);
}

// ------------------------------------------------------------------ currency

CurrencyEdit::CurrencyEdit(QWidget* parent) : CustomEdit(parent)
{
    SetAlignment(Qt::AlignRight);
}

void CurrencyEdit::SetDecimalPlaces(int places)
{
    m_decimals = std::clamp(places, 0, 15);
    Reload();
}

void CurrencyEdit::SetDisplayFormat(const QString& format)
{
    m_displayFormat = format;
    if (!IsModified())
        Reload();
}

void CurrencyEdit::SetUseThousandSeparator(bool on)
{
    m_thousands = on;
    if (!IsModified())
        Reload();
}

void CurrencyEdit::SetLeftAlignmentOnEditing(bool on)
{
    m_leftOnEditing = on;
    ValueLoaded();
}

// Empty content and content that cannot be read as a number both give 0.0, so a caller that must
// tell them from a real zero needs EditValue().
double CurrencyEdit::Value() const
{
    try {
        const Variant v = EditValue();
        return v.IsEmpty() ? 0.0 : v.ToDouble();
    } catch (const std::exception&) {
        return 0.0;
    }
}

void CurrencyEdit::SetValue(double value)
{
    SetEditValue(Variant(value));
}

QString CurrencyEdit::FormatEditText(const Variant& value) const
{
    if (value.IsEmpty())
        return QString();
    return FieldFormat::FormatFloat(DecimalFormat(m_decimals, m_thousands, false), value.ToDouble());
}

// The editor's own format comes first, then the bound field's, then a pattern with a fixed number
// of decimals. The edit text instead uses the pattern with optional decimals and ignores both
// formats.
QString CurrencyEdit::FormatDisplayText(const Variant& value) const
{
    if (value.IsEmpty())
        return QString();
    QString format = m_displayFormat;
    if (format.isEmpty() && IsDataBound()) {
        if (Field* f = GetField())
            format = f->DisplayFormat();
    }
    if (format.isEmpty())
        format = DecimalFormat(m_decimals, m_thousands, true);
    return FieldFormat::FormatFloat(format, value.ToDouble());
}

// Rounds to the editor's decimals before converting, so the value matches what the editor can
// show: with two places "2.345" yields 2.35. Blank text means Null, not zero.
Variant CurrencyEdit::ParseEditText(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return Variant::Null();
    const QString rounded = RoundDecimalText(text, m_decimals);
    double v = 0;
    if (rounded.isEmpty() || !TextToDouble(rounded, &v))
        throw ConversionError(QStringLiteral("'%1' is not a valid number").arg(text));
    return Variant(v);
}

void CurrencyEdit::WriteField(Field& field, const Variant& value)
{
    // A field with an OnSetText handler receives text instead of a number, written with a point,
    // no grouping and exactly the editor's decimals: 1234.5 with two places arrives as "1234.50".
    // A value that is neither empty nor numeric takes the base path.
    if (field.OnSetText && (value.IsEmpty() || value.IsNumeric())) {
        field.SetText(value.IsEmpty() ? QString() : QString::number(value.ToDouble(), 'f', m_decimals));
        return;
    }
    CustomEdit::WriteField(field, value);
}

void CurrencyEdit::ValueLoaded()
{
    if (!LineEdit())
        return;
    // The focus is read at the moment of the call, so the alignment changes only when this runs
    // again. Left alignment needs both the focus and the option; otherwise the configured
    // alignment applies.
    const bool editing = LineEdit()->hasFocus() && m_leftOnEditing;
    LineEdit()->setAlignment((editing ? Qt::AlignLeft : Alignment()) | Qt::AlignVCenter);
}

// ------------------------------------------------------------------ date

DateEdit::DateEdit(QWidget* parent) : CustomEdit(parent)
{
    // This button has index 0, which SetShowButton and ButtonPressed rely on. Adding another
    // button before it would break both.
    AddButton(EditButtonKind::Down);
}

void DateEdit::SetShowButton(bool on)
{
    m_showButton = on;
    SetButtonVisible(0, on);
}

void DateEdit::SetShowTime(bool on)
{
    m_showTime = on;
    if (!IsModified())
        Reload();
}

// Needs no reload: the flag affects only how a typed or picked date becomes a value, not how a
// value is shown.
void DateEdit::SetSaveTime(bool on)
{
    m_saveTime = on;
}

void DateEdit::SetDisplayFormat(const QString& format)
{
    m_displayFormat = format;
    if (!IsModified())
        Reload();
}

QString DateEdit::FormatEditText(const Variant& value) const
{
    if (value.IsEmpty())
        return QString();
    const DateTime dt = value.ToDateTime();
    QString text = dt.Date().toString(QStringLiteral("yyyy-MM-dd"));
    if (m_showTime)
        text += u' ' + dt.Time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

QString DateEdit::FormatDisplayText(const Variant& value) const
{
    if (value.IsEmpty())
        return QString();
    QString format = m_displayFormat;
    if (format.isEmpty() && IsDataBound()) {
        if (Field* f = GetField())
            format = f->DisplayFormat();
    }
    if (!format.isEmpty()) {
        const DateTime dt = value.ToDateTime();
        // With the time hidden, the time of day is removed first, so a format that contains time
        // parts shows midnight rather than the stored time.
        return FieldFormat::FormatDateTime(format, m_showTime ? dt : dt.DateOnly());
    }
    return FormatEditText(value);
}

// With the time shown, the typed text supplies date and time together. With it hidden, any typed
// time is cut off and, if m_saveTime is on, replaced by the stored one: over a value at 14:30, a
// newly typed day becomes that day at 14:30. An empty old value leaves midnight.
Variant DateEdit::ParseEditText(const QString& text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Variant::Null();
    const std::optional<DateTime> parsed = DateTime::Parse(t);
    if (!parsed)
        throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(text));
    if (m_showTime)
        return Variant(*parsed);
    DateTime day = parsed->DateOnly();
    if (m_saveTime) {
        // Keep the time of day of the value being replaced.
        Variant old;
        // Reads the stored value from the field or the editor itself. EditValue() would not do
        // here, because it reflects the pending text that is being parsed.
        if (IsDataBound()) {
            if (Field* f = GetField())
                old = f->Value();
        } else {
            old = OwnValue();
        }
        if (!old.IsEmpty())
            day = day.AddMSecs(TimeOfDay(old.ToDateTime()).ToDateTime().MSecs());
    }
    return Variant(day);
}

bool DateEdit::IsDroppedDown() const
{
    return m_popup && m_popup->isVisible();
}

void DateEdit::ButtonPressed(int index)
{
    CustomEdit::ButtonPressed(index);
    // The button toggles: pressing it while the calendar is open closes it without taking the
    // date.
    if (index == 0)
        IsDroppedDown() ? CloseUp(false) : DropDown();
}

void DateEdit::DropDown()
{
    if (EffectiveReadOnly() || IsDroppedDown())
        return;
    if (!m_popup) {
        m_popup = new PopupWindow(this);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setGridVisible(true);
        m_popup->layout()->addWidget(m_calendar);
        // One user action can raise both activated and clicked. The second CloseUp finds the popup
        // hidden and does nothing, so the date is taken once.
        connect(m_calendar, &QCalendarWidget::activated, this, [this] { CloseUp(true); });
        connect(m_calendar, &QCalendarWidget::clicked, this, [this] { CloseUp(true); });
        m_popup->OnClosed = [this](bool accepted) {
            if (!accepted)
                return;
            Variant old;
            // Pending text may be unreadable, in which case EditValue() throws. The old value then
            // stays empty and the picked day keeps midnight.
            try {
                old = EditValue();
            } catch (const std::exception&) {
            }
            DateTime picked = DateTime::FromDate(m_calendar->selectedDate());
            if ((m_showTime || m_saveTime) && !old.IsEmpty())
                picked = picked.AddMSecs(TimeOfDay(old.ToDateTime()).ToDateTime().MSecs());
            // The choice goes through the edit text, as if typed. When m_saveTime is on but the
            // time is hidden, the text loses the time added above, and ParseEditText restores it
            // from the stored value.
            SetEditText(FormatEditText(Variant(picked)));
            if (IsModified() && AutoPost())
                PostEditValue();
        };
    }
    // The calendar opens on the current value, or on today when there is none or the typed text
    // cannot be read. This is set on every opening because the popup is reused.
    QDate date = QDate::currentDate();
    try {
        const Variant v = EditValue();
        if (!v.IsEmpty())
            date = v.ToDateTime().Date();
    } catch (const std::exception&) {
    }
    m_calendar->setSelectedDate(date);
    m_popup->ShowUnder(this, m_popup->sizeHint());
    m_calendar->setFocus();
}

void DateEdit::CloseUp(bool accept)
{
    if (IsDroppedDown())
        m_popup->Close(accept);
}

// ------------------------------------------------------------------ time

TimeEdit::TimeEdit(QWidget* parent) : CustomEdit(parent) {}

void TimeEdit::SetShowSeconds(bool on)
{
    m_seconds = on;
    if (!IsModified())
        Reload();
}

QString TimeEdit::FormatEditText(const Variant& value) const
{
    if (value.IsEmpty())
        return QString();
    return value.ToDateTime().Time().toString(m_seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

QString TimeEdit::FormatDisplayText(const Variant& value) const
{
    return FormatEditText(value);
}

// Returns the time as milliseconds from zero, without a real date: "9:5" fails the first format,
// matches the second as 09:05 and gives 32,700,000. Typed seconds are accepted and kept even when
// the editor does not show them.
Variant TimeEdit::ParseEditText(const QString& text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Variant::Null();
    QTime time;
    for (const char* format : {"H:m:s", "H:m"}) {
        time = QTime::fromString(t, QString::fromLatin1(format));
        if (time.isValid())
            break;
    }
    if (!time.isValid())
        throw ConversionError(QStringLiteral("'%1' is not a valid time").arg(text));
    return Variant(DateTime::FromMSecs(time.msecsSinceStartOfDay()));
}

// The time is added to midnight of the field's present date, which works because ParseEditText
// returns a bare time of day. A Null field has no date to keep and takes the value unchanged, as
// do fields of other types.
void TimeEdit::WriteField(Field& field, const Variant& value)
{
    // A date-time field keeps its date.
    if (field.DataType() == FieldType::DateTime && !value.IsEmpty() && !field.IsNull())
        field.SetValue(Variant(field.AsDateTime().DateOnly().AddMSecs(value.ToDateTime().MSecs())));
    else
        field.SetValue(value);
}

// ------------------------------------------------------------------ memo

Memo::Memo(QWidget* parent) : CustomEdit(parent, new QPlainTextEdit), m_text(static_cast<QPlainTextEdit*>(InnerWidget()))
{
    m_text->setFrameShape(QFrame::NoFrame);
    // Tab moves to the next editor instead of entering a tab character.
    m_text->setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // QPlainTextEdit emits textChanged for changes made by code too, so UserEdited also runs when
    // SetInnerText replaces the text.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { UserEdited(); });
}

bool Memo::WordWrap() const
{
    return m_text->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void Memo::SetWordWrap(bool on)
{
    m_text->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void Memo::SetInnerText(const QString& text)
{
    // setPlainText resets the cursor and the undo history and emits textChanged, so an identical
    // text is left alone.
    if (m_text->toPlainText() != text)
        m_text->setPlainText(text);
}

QString Memo::InnerText() const
{
    return m_text->toPlainText();
}

void Memo::SetInnerReadOnly(bool on)
{
    m_text->setReadOnly(on);
}

// ------------------------------------------------------------------ popup

PopupEdit::PopupEdit(QWidget* parent) : TextEdit(parent)
{
    AddButton(EditButtonKind::Down);
}

PopupEdit::~PopupEdit()
{
    // Hand the caller's control back before the popup goes.
    if (m_control && m_popup && m_control->parentWidget() == m_popup) {
        // The control is only borrowed. While it is a child of the popup it would be deleted
        // together with it, so it goes back to the parent it had when it was assigned.
        m_control->hide();
        m_control->setParent(m_controlParent);
    }
}

// If the old control is still in the popup, it is returned to its former parent first. The new
// control's parent is recorded now, and each closing of the popup hands the control back there.
void PopupEdit::SetPopupControl(QWidget* control)
{
    if (m_control && m_popup && m_control->parentWidget() == m_popup) {
        m_popup->layout()->removeWidget(m_control);
        m_control->hide();
        m_control->setParent(m_controlParent);
    }
    m_control = control;
    m_controlParent = control ? control->parentWidget() : nullptr;
}

bool PopupEdit::IsDroppedDown() const
{
    return m_popup && m_popup->isVisible();
}

void PopupEdit::ButtonPressed(int index)
{
    CustomEdit::ButtonPressed(index);
    if (index == 0)
        IsDroppedDown() ? CloseUp(false) : DropDown();
}

// Moves the caller's control into the popup for as long as it is open. The editor's own text is
// not changed by closing; a PopupClosed handler decides what an accepted popup means.
void PopupEdit::DropDown()
{
    if (!m_control || EffectiveReadOnly() || IsDroppedDown())
        return;
    if (!m_popup) {
        m_popup = new PopupWindow(this);
        m_popup->OnClosed = [this](bool accepted) {
            // The control is back with its former parent, hidden, before PopupClosed is emitted.
            // The parent test skips a control that was exchanged while the popup was open.
            if (m_control && m_control->parentWidget() == m_popup) {
                m_popup->layout()->removeWidget(m_control);
                m_control->hide();
                m_control->setParent(m_controlParent);
            }
            emit PopupClosed(accepted);
        };
    }
    emit InitPopup();
    // An InitPopup handler may supply another control or remove it, so the pointer is tested
    // again.
    if (!m_control)
        return;
    m_control->setParent(m_popup);
    m_popup->layout()->addWidget(m_control);
    // setParent hides a widget, so it must be shown explicitly. It is added before the size hint
    // is read so that the hint includes it; the popup is at least as wide as the editor.
    m_control->show();
    QSize size = m_popup->sizeHint().expandedTo(QSize(width(), 0));
    m_popup->ShowUnder(this, size);
    m_control->setFocus();
}

void PopupEdit::CloseUp(bool accept)
{
    if (IsDroppedDown())
        m_popup->Close(accept);
}

// ------------------------------------------------------------------ lookup combo

LookupComboBox::LookupComboBox(QWidget* parent) : CustomEdit(parent)
{
    // On Destroyed the pointer is cleared before the reload, so ResultTextOf finds no list and
    // gives an empty text instead of reading a dead dataset. Scrolling and state changes do not
    // alter which text belongs to a key and cause no reload.
    m_listLink.OnEvent = [this](DataEvent event) {
        if (event == DataEvent::Destroyed) {
            m_list = nullptr;
            if (m_listView)
                m_listView->SetDataSet(nullptr);
        }
        // The list changed: the shown text may be another now.
        if (event != DataEvent::Scrolled && event != DataEvent::StateChanged && !IsModified())
            Reload();
    };
    AddButton(EditButtonKind::Down);
    connect(LineEdit(), &QLineEdit::textEdited, this, &LookupComboBox::TypedText);
    LineEdit()->installEventFilter(this);
}

LookupComboBox::~LookupComboBox() = default;

// The grid gets the dataset before BuildList runs, because the column widths are taken from the
// dataset's fields. Until the first drop-down there is no grid, and only the link and the text are
// updated.
void LookupComboBox::SetListDataSet(ClientDataSet* dataSet)
{
    m_list = dataSet;
    m_listLink.SetDataSet(dataSet);
    if (m_listView)
        m_listView->SetDataSet(dataSet);
    BuildList();
    if (!IsModified())
        Reload();
}

void LookupComboBox::SetKeyFieldNames(const QString& names)
{
    m_keyField = names;
    if (!IsModified())
        Reload();
}

void LookupComboBox::SetListFieldNames(const QString& names)
{
    m_listFields = names;
    BuildList();
    if (!IsModified())
        Reload();
}

void LookupComboBox::SetResultFieldName(const QString& name)
{
    m_resultField = name;
    if (!IsModified())
        Reload();
}

void LookupComboBox::SetListStyle(platform::ui::ListStyle style)
{
    m_style = style;
    UpdateReadOnly();
}

// A fixed list blocks typing whatever the caller asks for. DropDown tests EffectiveReadOnly()
// rather than this setting.
void LookupComboBox::SetInnerReadOnly(bool on)
{
    CustomEdit::SetInnerReadOnly(on || m_style == platform::ui::ListStyle::FixedList);
}

void LookupComboBox::SetShowListHeader(bool on)
{
    m_showHeader = on;
    if (m_listView)
        m_listView->SetShowHeader(on);
}

void LookupComboBox::SetListGridLines(platform::ui::GridLines lines)
{
    m_gridLines = lines;
    if (m_listView)
        m_listView->SetGridLines(lines);
}

void LookupComboBox::SetDropDownRows(int rows)
{
    m_dropDownRows = std::max(rows, 1);
}

// Without an explicit result field the first list field is used: "Name;Code" gives "Name".
QString LookupComboBox::ResultField() const
{
    if (!m_resultField.isEmpty())
        return m_resultField;
    return m_listFields.section(u';', 0, 0).trimmed();
}

// Finds the row by key and formats its result field. A missing list, field or row, like an
// exception during the lookup, gives an empty text, so a key absent from the list is shown as
// blank.
QString LookupComboBox::ResultTextOf(const Variant& key) const
{
    if (key.IsEmpty() || !m_list || !m_list->Active() || m_keyField.isEmpty())
        return QString();
    try {
        Field* rf = m_list->FindField(ResultField());
        if (!rf)
            return QString();
        const Variant found = m_list->Lookup(m_keyField, key, rf->FieldName());
        return found.IsEmpty() ? QString() : rf->FormatValue(found, true);
    } catch (const std::exception&) {
        return QString();
    }
}

QString LookupComboBox::FormatEditText(const Variant& value) const
{
    return ResultTextOf(value);
}

QString LookupComboBox::FormatDisplayText(const Variant& value) const
{
    return ResultTextOf(value);
}

Variant LookupComboBox::ParseEditText(const QString& text) const
{
    // A picked or completed row settles the key directly. Searching by text could hit the wrong
    // row when several rows share the same text.
    if (m_hasPicked)
        return m_pickedKey;
    if (text.trimmed().isEmpty())
        return Variant::Null();
    // A text typed in full: the row whose result text it is, else the row
    // whose key it is (a typed code).
    if (m_list && m_list->Active()) {
        Field* rf = m_list->FindField(ResultField());
        Field* kf = m_list->FindField(m_keyField);
        if (rf && kf) {
            // All rows are compared by result text before any is compared by key, so a typed "12"
            // finds a row named "12" ahead of a row whose key is 12. Case and outer spaces are
            // ignored, and the first of several equal rows wins.
            for (Field* by : {rf, kf}) {
                for (int row = 0; row < m_list->RecordCount(); ++row) {
                    if (m_list->DisplayTextAt(row, by->Index()).trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0)
                        return m_list->ValueAt(row, kf->Index());
                }
            }
        }
    }
    throw ConversionError(QStringLiteral("“%1”不在列表中，请从下拉列表中选择。").arg(text.trimmed()));
}

// The pick is dropped only after the field has taken the value. If SetValue throws, the pick stays
// for the next attempt.
void LookupComboBox::WriteField(Field& field, const Variant& value)
{
    field.SetValue(value);
    m_hasPicked = false;
}

// Each edit cancels the earlier pick, since the text may no longer belong to that row. Without a
// match the flag stays false and ParseEditText searches for the text later.
void LookupComboBox::TypedText(const QString& text)
{
    m_hasPicked = false;
    if (text.isEmpty() || !m_list || !m_list->Active())
        return;
    Field* rf = m_list->FindField(ResultField());
    Field* kf = m_list->FindField(m_keyField);
    if (!rf || !kf)
        return;
    // Complete the text with the first list entry that starts with it.
    for (int row = 0; row < m_list->RecordCount(); ++row) {
        const QString shown = m_list->DisplayTextAt(row, rf->Index());
        if (shown.startsWith(text, Qt::CaseInsensitive)) {
            m_pickedKey = m_list->ValueAt(row, kf->Index());
            m_hasPicked = true;
            QLineEdit* line = LineEdit();
            const QSignalBlocker block(line);
            line->setText(shown);
            // Only the added tail is selected, so the next key replaces it: typing "be" with
            // "Berlin" in the list shows "Berlin" with the last four characters selected. The
            // signals are blocked so that this change is not announced as another one.
            line->setSelection(int(text.size()), int(shown.size() - text.size()));
            return;
        }
    }
}

// Recreates the columns from the list field names. It does nothing until DropDown has made the
// grid, which then calls it.
void LookupComboBox::BuildList()
{
    if (!m_listView)
        return;
    m_listView->BeginUpdate();
    m_listView->ClearColumns();
    const QStringList names = m_listFields.split(u';', Qt::SkipEmptyParts);
    const QFontMetrics fm(m_listView->font());
    for (const QString& name : names) {
        GridColumn* c = m_listView->CreateColumn(name.trimmed());
        // The field's display width is limited to 4 to 40 characters, widened to fit the label,
        // plus 8 pixels. With a 7-pixel zero, a width of 100 gives 40 * 7 + 8 = 288 unless the
        // label is wider. A column without a field keeps its default width.
        if (Field* f = c->GetField())
            c->SetWidth(std::max(std::clamp(f->DisplayWidth(), 4, 40) * fm.horizontalAdvance(u'0'),
                                 fm.horizontalAdvance(f->DisplayLabel())) + 8);
    }
    m_listView->EndUpdate();
}

bool LookupComboBox::IsDroppedDown() const
{
    return m_popup && m_popup->isVisible();
}

void LookupComboBox::ButtonPressed(int index)
{
    CustomEdit::ButtonPressed(index);
    if (index == 0)
        IsDroppedDown() ? CloseUp(false) : DropDown();
}

void LookupComboBox::DropDown()
{
    if (EffectiveReadOnly() || IsDroppedDown() || !m_list || !m_list->Active())
        return;
    if (!m_popup) {
        m_popup = new PopupWindow(this);
        m_listView = new GridView(m_popup);
        m_listView->setFrameShape(QFrame::NoFrame);
        m_listView->SetEditing(false);
        m_listView->SetRowSelect(true);
        m_listView->SetShowHeader(m_showHeader);
        m_listView->SetGridLines(m_gridLines);
        m_listView->SetNoDataText(QString());
        m_listView->SetDataSet(m_list);
        m_popup->layout()->addWidget(m_listView);
        m_listView->installEventFilter(this);
        connect(m_listView, &QAbstractItemView::clicked, this, [this] { CloseUp(true); });
        m_popup->OnClosed = [this](bool accepted) {
            // Accepting takes the list dataset's current row, so an empty or closed list has
            // nothing to pick and leaves the editor as it was.
            if (!accepted || !m_list || !m_list->Active() || m_list->IsEmpty())
                return;
            try {
                Field* rf = m_list->FindField(ResultField());
                m_pickedKey = m_list->FieldValues(m_keyField);
                const QString text = rf ? rf->DisplayText() : QString();
                SetEditText(text);
                // From here ParseEditText returns the picked key whatever the text is. With
                // AutoPost on, the value is posted at once and Picked is emitted only if that
                // succeeds; otherwise posting is left for later and Picked follows directly.
                m_hasPicked = true;
                if (AutoPost() && !PostEditValue())
                    return;
            } catch (...) {
                // Exceptions must not escape into Qt's event handling, so they are reported here.
                ReportCurrentException(this);
                return;
            }
            emit Picked();
        };
        BuildList();
    }
    try {
        const Variant key = EditValue();
        // Moves the list to the current key so that the popup opens on the matching row. This
        // changes the current row of the list dataset itself.
        if (!key.IsEmpty() && !m_keyField.isEmpty())
            m_list->Locate(m_keyField, key);
    } catch (...) {
        // an unreadable typed text: open the list where it stands
    }
    int width = 2;
    for (int i = 0; i < m_listView->ColumnCount(); ++i)
        width += m_listView->Columns(i)->Width();
    // An empty list still gets the height of one row. With 20 records and a limit of 8, eight rows
    // are shown and the scroll bar's width is added below. The lower bound in SetDropDownRows
    // keeps the clamp range valid.
    const int rows = std::clamp(m_list->RecordCount(), 1, m_dropDownRows);
    int height = rows * m_listView->DataRowHeight() + 4;
    if (m_showHeader)
        height += m_listView->HeaderHeight();
    if (m_list->RecordCount() > m_dropDownRows)
        width += m_listView->verticalScrollBar()->sizeHint().width();
    m_popup->ShowUnder(this, QSize(std::max(width, this->width()), height));
    m_listView->setFocus();
}

void LookupComboBox::CloseUp(bool accept)
{
    if (IsDroppedDown())
        m_popup->Close(accept);
}

bool LookupComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the keys before the grid does. Enter accepts and Escape cancels, and
    // returning true keeps the grid from handling them as well; other events go to the base class.
    if (watched == m_listView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CloseUp(true);
            return true;
        }
        if (key == Qt::Key_Escape) {
            CloseUp(false);
            return true;
        }
    }
    return CustomEdit::eventFilter(watched, event);
}

} // namespace platform::ui
