#include "client/docvouchers/PostingValues.h"

#include "platform/core/Errors.h"

#include <cmath>

using platform::Decimal;
using platform::Variant;

namespace PostingValues {

Decimal Exact(const platform::Field* field)
{
    if (!field)
        return Decimal();
    const Variant value = field->Value();
    if (value.Type() == platform::VariantType::Double && !std::isfinite(value.ToDouble()))
        throw platform::DataError(QStringLiteral("字段 %1 的值不是有效的数字，记账失败！").arg(field->FieldName()));
    return Decimal::FromVariant(value);
}

Decimal Exact(const platform::ClientDataSet& row, const QString& name)
{
    return Exact(row.FindField(name));
}

Decimal Amount(const platform::ClientDataSet& row, const QString& name)
{
    return Exact(&row.FieldByName(name));
}

int IntOf(const platform::ClientDataSet& row, const QString& name)
{
    const platform::Field& f = row.FieldByName(name);
    return f.IsNull() ? 0 : f.AsInteger();
}

QString TextOf(const platform::ClientDataSet& row, const QString& name)
{
    return row.FieldByName(name).AsString();
}

bool Flag(const Variant& value)
{
    if (value.IsEmpty())
        return false;
    if (value.Type() == platform::VariantType::String) {
        const QString text = value.ToString().trimmed().toUpper();
        return text == u"Y" || text == u"1" || text == u"TRUE" || text == u"T";
    }
    return value.ToBool();
}

bool Has(const platform::ClientDataSet& row, const QString& name)
{
    return row.FindField(name) != nullptr;
}

Variant ValueOf(const platform::ClientDataSet& row, const QString& name)
{
    const platform::Field* field = row.FindField(name);
    return field ? field->Value() : Variant();
}

void EnsureEdit(platform::ClientDataSet& row)
{
    if (row.State() != platform::dsEdit && row.State() != platform::dsInsert)
        row.Edit();
}

} // namespace PostingValues
