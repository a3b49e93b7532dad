/*
 * Keeps one table of component classes and creates a component by looking its class up there by
 * name. Each entry pairs a name with an instantiation of a single factory template, so a further
 * class needs just one more entry. The table is built anew on each call and nothing is cached
 * between calls.
 */
#include "controls/widgets/RegCtrls.h"

#include "controls/QXSpell.h"
#include "controls/widgets/QXBmpBtn.h"
#include "controls/widgets/QXCtrls.h"
#include "controls/widgets/QXExtCtrls.h"
#include "controls/widgets/QXStdCtrls.h"

#include <QSystemTrayIcon>

namespace RegCtrls {

namespace {

// T must derive from QObject and have a constructor that takes the owner widget, directly or as
// its QObject* parent as QSystemTrayIcon does.
template <typename T>
QObject* Make(QWidget* owner)
{
    return new T(owner);
}

} // namespace

QList<TComponentClass> Register()
{
    return {
        {QStringLiteral("TQXLabel"), PalettePage, &Make<TQXLabel>},
        {QStringLiteral("TQXSpeedButton"), PalettePage, &Make<TQXSpeedButton>},
        {QStringLiteral("TQXBitBtn"), PalettePage, &Make<TQXBitBtn>},
        {QStringLiteral("TQXPanel"), PalettePage, &Make<TQXPanel>},
        // The tray icon component: the platform's notification-area icon.
        {QStringLiteral("TCoolTrayIcon"), PalettePage, &Make<QSystemTrayIcon>},
        {QStringLiteral("TQXBmpButton"), PalettePage, &Make<TQXBmpButton>},
        {QStringLiteral("TQXSpell"), PalettePage, &Make<TQXSpell>},
        // The provider components belong to the provider units, which are
        // not part of this library.
        {QStringLiteral("TQXProvider"), PalettePage, {}},
        {QStringLiteral("TQXProviderEvent"), PalettePage, {}},
    };
}

QObject* CreateComponent(const QString& className, QWidget* owner)
{
    // The match is case-sensitive. An entry with an empty factory, such as TQXProvider, ends the
    // search with nullptr, since calling an empty std::function would throw.
    for (const TComponentClass& c : Register())
        if (c.ClassName == className)
            return c.Create ? c.Create(owner) : nullptr;
    return nullptr;
}

} // namespace RegCtrls
