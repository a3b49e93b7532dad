/*
 * Gives the GL books their common texts, colours, number formats and error display. The functions
 * keep no state of their own: the start period and the money format are read from the shell's
 * globals at the time of the call, while the row format is looked up each time a text is drawn.
 */
#include "modules/bookbase/BookLooks.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCommon.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridStyle.h"

namespace bookbase {

QString DefaultAmountFormat()
{
    return QStringLiteral(",0.######;-,0.######");
}

QString DirectionText(const QString& dc)
{
    if (dc == QLatin1String("D"))
        return QStringLiteral("借");
    if (dc == QLatin1String("C"))
        return QStringLiteral("贷");
    return QStringLiteral("平");
}

int GLStartPeriod()
{
    platform::ClientDataSet* info = QXDllExport::SysInitInfoData;
    // A missing, closed or empty dataset, a missing field and a null value all end as 0, so
    // callers need no check of their own.
    const platform::Field* f = info && info->Active() && !info->IsEmpty()
                                   ? info->FindField(QStringLiteral("GLStartPeriodID"))
                                   : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QColor InnerAccountColour(int levels)
{
    // Level 3 gives 90 and level 7 gives 120; a negative level is raised to 0 by the qBound below.
    const int amount = levels <= 4 ? levels * 30 : 120;
    return QXCommon::ToQColor(QXCommon::LighterColor(QXCommon::RGB(0, 0, 70), quint8(qBound(0, amount, 255))));
}

void Guarded(const std::function<void()>& action)
{
    // A platform error is caught first so that its own message is shown without the UTF-8
    // conversion; anything that is neither type passes on to the caller.
    try {
        action();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    } catch (const std::exception& e) {
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
    }
}

void ShowInRowFormat(TQXCustomForm& form, platform::ClientDataSet& ds, const QStringList& fields)
{
    // The handler holds references to form and ds, so both must outlive its use. Fields the
    // dataset lacks are skipped.
    for (const QString& name : fields)
        if (platform::Field* f = ds.FindField(name))
            f->OnGetText = [&form, &ds](platform::Field& self, QString& text, bool) {
                text = self.IsNull() ? QString() : self.AsString();
                // Looked up at display time because each row may carry another format.
                const platform::Field* format = ds.FindField(QStringLiteral("FormatStr"));
                const QString shown = format && !format->IsNull() ? format->AsString() : QString();
                form.FormatNumberText(text, shown.isEmpty() ? DefaultAmountFormat() : shown);
            };
}

void ShowInMoneyFormat(platform::ClientDataSet& ds, const QStringList& fields)
{
    // Taken once here, so a later change of CurFormat shows only after another call.
    const QString money =
        QXDllExport::SysValues.CurFormat.isEmpty() ? DefaultAmountFormat() : QXDllExport::SysValues.CurFormat;
    for (const QString& name : fields)
        if (platform::Field* f = ds.FindField(name))
            f->SetDisplayFormat(money);
}

platform::ui::GridStyle* NewCellStyle(QObject* owner, const QColor& background, const QColor& text, bool underline,
                                      const QFont& font)
{
    auto* style = new platform::ui::GridStyle(owner);
    if (background.isValid())
        style->SetColor(background);
    if (text.isValid())
        style->SetTextColor(text);
    // The font is used only for underlined cells; otherwise the style sets none.
    if (underline) {
        QFont f = font;
        f.setUnderline(true);
        style->SetFont(f);
    }
    return style;
}

} // namespace bookbase
