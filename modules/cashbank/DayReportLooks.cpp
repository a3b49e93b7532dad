/*
 * Hooks callbacks onto a report's grid and dataset fields, so that colours and figure texts are
 * worked out whenever the grid or a field asks for them and no stored value changes. The colour
 * callback reads AcctName from the dataset, and the text callbacks pass their text through the
 * form's number formatting. They hold references to the dataset and the form, so both must outlive
 * the hooks.
 */
#include "modules/cashbank/DayReportLooks.h"

#include "controls/forms/QXFrame.h"
#include "framework/QXDllExport.h"
#include "modules/cashbank/LineFields.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QColor>

namespace cashbank {

// Reads the session value on each call. ShowFigureTexts takes it once and copies it into its
// callbacks, so a format changed later needs the fields hooked again.
QString LocalMoneyFormat()
{
    return QXDllExport::SysValues.CurFormat.isEmpty() ? QStringLiteral(",0.00;-,0.00") : QXDllExport::SysValues.CurFormat;
}

void ColourCurrencyTotals(QObject* owner, platform::ui::GridView& grid, platform::ClientDataSet& data)
{
    auto* olive = new platform::ui::GridStyle(owner);
    olive->SetTextColor(QColor(128, 128, 0));
    auto* green = new platform::ui::GridStyle(owner);
    green->SetTextColor(QColor(0, 128, 0));
    grid.OnGetContentStyle = [&data, olive, green](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        const platform::Field* name = data.FindField(QStringLiteral("AcctName"));
        // RecNo counts from 1 and row from 0: with the focus on record 3, row 2 gets no style from
        // here.
        if (!name || row == data.RecNo() - 1)
            return nullptr;
        const QString text = data.ValueAt(row, name->Index()).ToString();
        return text == u"小计" ? olive : text == u"总计" ? green : nullptr;
    };
}

void ShowFigureTexts(TQXCustomForm& form, platform::ClientDataSet& data)
{
    using platform::Field;
    const QString money = LocalMoneyFormat();
    for (const char* name : {"YesterdayBalance", "TodayDebit", "TodayCredit", "TodayBalance"})
        if (Field* f = data.FindField(QLatin1String(name)))
            f->OnGetText = [&form, money](Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                form.FormatNumberText(text, money);
            };
    // The currency format is looked up on each call, unlike the local one, because it can differ
    // from row to row.
    for (const char* name : {"YesterdayBalanceFC", "TodayDebitFC", "TodayCreditFC", "TodayBalanceFC"})
        if (Field* f = data.FindField(QLatin1String(name)))
            f->OnGetText = [&form, &data](Field& field, QString& text, bool) {
                text = field.IsNull() ? QString() : field.AsString();
                const QString format = FieldText(data, "FormatStr");
                form.FormatNumberText(text, format.isEmpty() ? QStringLiteral(",0.######;-,0.######") : format);
            };
    if (Field* f = data.FindField(QStringLiteral("CurrCode")))
        f->OnGetText = [](Field& field, QString& text, bool) {
            text = field.IsNull() || field.AsString() == u"ZZZZZZZZ" ? QString() : field.AsString();
        };
}

} // namespace cashbank
