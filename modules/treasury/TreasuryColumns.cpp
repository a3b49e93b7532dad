/*
 * Builds grid columns from table entries and recognises amount fields by their names, so that a
 * form's field table is enough to set up its grid.
 */
#include "modules/treasury/TreasuryColumns.h"

#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

platform::ui::GridColumn* TreasuryColumns::Add(platform::ui::GridView& view, const QString& namePrefix,
                                               const char* field, const char* caption, bool shown, int width)
{
    platform::ui::GridColumn* column = view.CreateColumn(QLatin1String(field));
    column->setObjectName(namePrefix + QLatin1String(field));
    column->SetCaption(QString::fromUtf8(caption));
    column->SetVisible(shown);
    if (width > 0)
        column->SetWidth(width);
    return column;
}

bool TreasuryColumns::IsDebitOrCredit(const char* field)
{
    const QLatin1String f(field);
    // A prefix match: ItDebit and ItDebitFC pass, ItBalance and ItTotalFC do not.
    return f.startsWith(QLatin1String("ItDebit")) || f.startsWith(QLatin1String("ItCredit"));
}
