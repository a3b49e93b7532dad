/*
 * Keeps a spin button, an editor and one integer record field in step: TypedLevels reads a number
 * from a value, TakeLevels writes it to all three, and ShowLevels copies the field back to the
 * spin button alone.
 */
#include "modules/glqueryframes/GLItemLevels.h"

#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

int glqueryframes::TypedLevels(const platform::Variant& value)
{
    // toInt gives 0 for text it cannot read, so "abc" or "12.5" ends up in the clearing branch of
    // TakeLevels.
    return value.IsEmpty() ? 0 : value.ToString().trimmed().toInt();
}

void glqueryframes::TakeLevels(QSpinBox* spin, platform::ui::MaskEdit* edit, platform::ClientDataSet& record,
                          const char* field, int value)
{
    if (record.State() == platform::dsBrowse)
        record.Edit();
    // Without this, setValue would emit valueChanged to connected handlers.
    const QSignalBlocker quiet(spin);
    if (value > 0) {
        // 250 becomes 100 in all three places.
        value = std::min(value, kMaxItemLevels);
        spin->setValue(value);
        record.FieldByName(QLatin1String(field)).SetAsInteger(value);
        edit->SetAlignment(Qt::AlignRight);
        edit->SetEditValue(platform::Variant(QString::number(value)));
    } else {
        spin->setValue(0);
        record.FieldByName(QLatin1String(field)).Clear();
        edit->SetAlignment(Qt::AlignLeft);
        edit->SetEditValue(platform::Variant(QStringLiteral("最低级")));
    }
}

void glqueryframes::ShowLevels(QSpinBox* spin, const platform::ClientDataSet& record, const char* field)
{
    const QSignalBlocker quiet(spin);
    spin->setValue(record.Active() ? record.FieldByName(QLatin1String(field)).AsInteger() : 0);
}
