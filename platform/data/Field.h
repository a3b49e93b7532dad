#pragma once
// A field of a client dataset: its definition, display properties, events
// and typed access to the value of the dataset's current record.
//
// Assigning a value converts it to the field's type ("12" into an integer
// field is 12) and checks it (a text longer than the field's size, a number
// outside a small integer's range, a text that is not a number or a date all
// fail with ConversionError or RangeError naming the field); nothing is stored
// when a check or an OnValidate handler fails.

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/DataPacket.h"
#include "platform/data/FieldType.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

class ClientDataSet;
class Field;

// An event handler of a field. It is called and tested as the
// std::function it holds; assigning one (a handler, another event, nullptr)
// marks its field as changed since the dataset built it, so that the next
// open on the same columns builds that field again instead of taking it as
// it is (ClientDataSet::BuildFields). A copy belongs to no field.
template <typename Signature>
class FieldEvent {
public:
    using Function = std::function<Signature>;
    FieldEvent() = default;
    FieldEvent(const FieldEvent& other) : m_handler(other.m_handler) {}
    FieldEvent(FieldEvent&& other) noexcept : m_handler(std::move(other.m_handler)) {}
    FieldEvent& operator=(const FieldEvent& other)
    {
        m_handler = other.m_handler;
        Changed();
        return *this;
    }
    FieldEvent& operator=(FieldEvent&& other) noexcept
    {
        m_handler = std::move(other.m_handler);
        Changed();
        return *this;
    }
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FieldEvent> && std::is_assignable_v<Function&, F &&>)
    FieldEvent& operator=(F&& handler)
    {
        m_handler = std::forward<F>(handler);
        Changed();
        return *this;
    }
    explicit operator bool() const noexcept { return bool(m_handler); }
    friend bool operator==(const FieldEvent& e, std::nullptr_t) noexcept { return !e.m_handler; }
    template <typename... Args>
    decltype(auto) operator()(Args&&... args) const
    {
        return m_handler(std::forward<Args>(args)...);
    }
    const Function& Handler() const noexcept { return m_handler; }
    operator const Function&() const noexcept { return m_handler; }

private:
    friend class Field;
    explicit FieldEvent(Field* owner) : m_owner(owner) {}
    inline void Changed() noexcept;
    Field* m_owner = nullptr;
    Function m_handler;
};

enum FieldKind : std::uint8_t {
    fkData,         // stored in the record
    fkCalculated,   // computed by the dataset's OnCalcFields for the current record
    fkLookup,       // looked up in another dataset by key fields
};

enum class Alignment : std::uint8_t { Left, Right, Center };

class Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;
    ~Field();

    ClientDataSet* DataSet() const { return m_dataSet; }
    int Index() const { return m_fieldIndex; }   // position in the dataset's field list

    // Definition.
    const QString& FieldName() const { return m_name; }
    FieldType DataType() const { return m_type; }
    int Size() const { return m_size; }
    int Precision() const { return m_precision; }
    FieldKind Kind() const { return m_kind; }
    bool IsCalculated() const { return m_kind != fkData; }

    // Properties.
    bool Required() const { return m_required; }
    void SetRequired(bool on) { m_required = on; Touch(true); }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on) { m_readOnly = on; Touch(true); }
    bool Visible() const { return m_visible; }
    void SetVisible(bool on) { m_visible = on; Touch(false); }
    // The label shown for the field; the field name when none was set.
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void SetDisplayLabel(const QString& label) { m_displayLabel = label; Touch(false); }
    QString DisplayName() const { return DisplayLabel(); }
    // Width in characters; by default derived from the type and size.
    int DisplayWidth() const;
    void SetDisplayWidth(int width) { m_displayWidth = width; Touch(false); }
    bool DisplayWidthSet() const { return m_displayWidth >= 0; }
    Alignment GetAlignment() const;
    void SetAlignment(Alignment a) { m_alignment = a; m_alignmentSet = true; Touch(false); }
    bool AlignmentSet() const { return m_alignmentSet; }
    // Numbers: a format such as "#,##0.00" ("pos;neg;zero" sections, 0 # . ,
    // and quoted literals). Dates and times: "yyyy-mm-dd hh:nn:ss" style.
    const QString& DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& format) { m_displayFormat = format; Touch(false); }
    const QString& EditFormat() const { return m_editFormat; }
    void SetEditFormat(const QString& format) { m_editFormat = format; Touch(false); }
    const QString& EditMask() const { return m_editMask; }
    void SetEditMask(const QString& mask) { m_editMask = mask; Touch(false); }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; Touch(false); }
    std::uint8_t ProviderFlags() const { return m_providerFlags; }
    void SetProviderFlags(std::uint8_t flags) { m_providerFlags = flags; Touch(true); }
    const QString& Origin() const { return m_origin; }
    void SetOrigin(const QString& origin) { m_origin = origin; Touch(true); }
    // Packet attributes of the field other than the ones above (SERVER_CALC,
    // FIELDPROPS ...); kept so that they go back into the packets written.
    const AttributeList& Attributes() const { return m_attributes; }
    AttributeList& Attributes()
    {
        Touch(true);
        return m_attributes;
    }

    // Lookup fields: the value of LookupResultField in LookupDataSet for the
    // row whose LookupKeyFields equal this dataset's KeyFields ("A;B").
    const QString& KeyFields() const { return m_keyFields; }
    ClientDataSet* LookupDataSet() const { return m_lookupDataSet; }
    const QString& LookupKeyFields() const { return m_lookupKeyFields; }
    const QString& LookupResultField() const { return m_lookupResultField; }

    // Events. An exception from OnValidate refuses the value.
    FieldEvent<void(Field&)> OnChange{this};
    FieldEvent<void(Field&)> OnValidate{this};
    // Text shown (displayText true) or edited (false); the handler fills text.
    FieldEvent<void(Field&, QString& text, bool displayText)> OnGetText{this};
    FieldEvent<void(Field&, const QString& text)> OnSetText{this};

    // Value of the current record.
    Variant Value() const;
    void SetValue(const Variant& value);
    Variant AsVariant() const { return Value(); }
    void SetAsVariant(const Variant& value) { SetValue(value); }
    bool IsNull() const;
    void Clear() { SetValue(Variant::Null()); }

    // Null reads as "", 0, false or the zero date.
    QString AsString() const;
    void SetAsString(const QString& text);
    std::int32_t AsInteger() const;
    void SetAsInteger(std::int32_t v) { SetValue(Variant(int(v))); }
    std::int64_t AsLargeInt() const;
    void SetAsLargeInt(std::int64_t v) { SetValue(Variant(static_cast<long long>(v))); }
    double AsFloat() const;
    void SetAsFloat(double v) { SetValue(Variant(v)); }
    Currency AsCurrency() const;
    void SetAsCurrency(Currency v) { SetValue(Variant(v)); }
    // The value as an exact decimal: Decimal::FromVariant(Value()) (null
    // reads as 0), read from the stored row without making a Variant for
    // a null, a Currency or BCD amount, an integer or a flag.
    Decimal AsDecimal() const;
    bool AsBoolean() const;
    void SetAsBoolean(bool v) { SetValue(Variant(v)); }
    DateTime AsDateTime() const;
    void SetAsDateTime(DateTime v) { SetValue(Variant(v)); }
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray& v) { SetValue(Variant(v)); }

    // Text for editing (EditFormat, OnGetText) and for display (DisplayFormat).
    QString Text() const;
    void SetText(const QString& text);   // OnSetText, else AsString; "" clears a non-text field
    QString DisplayText() const;

    // Values of the change log: the value before the pending change (the
    // record's base), the value being written, and during reconciliation the
    // value now stored on the server (Unassigned when unknown).
    Variant OldValue() const;
    Variant NewValue() const;
    void SetNewValue(const Variant& value);   // while reconciling: the corrected value
    Variant CurValue() const;

    // Converts a value to what this field stores, checking size and range;
    // throws ConversionError or RangeError.
    Variant Convert(const Variant& value) const;
    // The text of a value as DisplayText or Text would show it.
    QString FormatValue(const Variant& value, bool displayText) const;

private:
    friend class ClientDataSet;
    template <typename Signature>
    friend class FieldEvent;
    // A property or an event set: the field is no longer as the dataset
    // built it, and when describes, no longer described by the column it
    // was built from (its dataset is told: ClientDataSet::FieldTouched).
    void Touch(bool describes);
    Field(ClientDataSet* dataSet, const QString& name, FieldType type, int size, FieldKind kind);
    FieldDesc Desc() const;
    // Alignment, DisplayLabel, DisplayWidth, Visible, EditMask, DisplayFormat
    // and EditFormat from a FIELDPROPS attribute; other names are ignored.
    void ApplyProperties(const QString& fieldProps);
    // True for a data field the dataset built from d and that is as it was
    // built: no property set, no event handler, the same description.
    bool AsBuiltFrom(const FieldDesc& d) const;
    // Desc() == d, found without building Desc().
    bool HasDesc(const FieldDesc& d) const;
    bool SameDescription(const FieldDesc& d) const;   // all but the detail fields
    // A data field of d's name, type and size as the dataset builds it from
    // d: d's description, the default display properties and FIELDPROPS, no
    // event handler.
    void BuildFrom(const FieldDesc& d);

    ClientDataSet* m_dataSet;
    QString m_name;
    FieldType m_type;
    int m_size;
    int m_precision = 0;
    FieldKind m_kind;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_persistent = false;   // added explicitly; survives Close and binds by name on Open
    bool m_alignmentSet = false;
    Alignment m_alignment = Alignment::Left;
    int m_displayWidth = -1;
    int m_tag = 0;
    std::uint8_t m_providerFlags = pfInUpdate | pfInWhere;
    QString m_displayLabel, m_displayFormat, m_editFormat, m_editMask, m_origin;
    AttributeList m_attributes;
    QString m_keyFields, m_lookupKeyFields, m_lookupResultField;
    ClientDataSet* m_lookupDataSet = nullptr;
    std::shared_ptr<const QList<FieldDesc>> m_detailFields;

    int m_fieldIndex = -1;
    int m_column = -1;   // stored column of a data field
    int m_calcSlot = -1; // slot of a calculated or lookup field in the calculated values
    // A property was set since the dataset built the field: it is not
    // taken again when the dataset opens on the same fields.
    bool m_touched = false;
};

template <typename Signature>
void FieldEvent<Signature>::Changed() noexcept
{
    if (m_owner)
        m_owner->Touch(false);
}

// The FIELDPROPS attribute of a packet field: display properties as
// "Name=Value" lines, "\\", "\n" and "\r" escaped in values (the provider
// writes it). Lines without "=" are skipped.
QList<std::pair<QString, QString>> ParseFieldProperties(const QString& text);

namespace FieldFormat {

// Number formats as DisplayFormat uses them: "0.00", "#,##0.00", "0.##",
// "#,##0.00;(#,##0.00);0", literal text in quotes. An empty format gives the
// shortest text.
QString FormatFloat(const QString& format, double value);
// Date formats: yyyy yy m mm d dd h hh n nn s ss z zzz am/pm, literals in quotes,
// other characters as they stand.
QString FormatDateTime(const QString& format, const DateTime& value);

} // namespace FieldFormat

} // namespace platform
