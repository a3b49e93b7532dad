#pragma once
// The components of the control package, in their registration order, with
// a factory for each that this library builds. Stored forms and form
// loaders find the package's classes here by name.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace RegCtrls {

inline const QString PalettePage = QStringLiteral("QX Controls");

struct TComponentClass {
    QString ClassName;
    QString Page;
    // Makes a component owned by owner; empty for a class whose unit lives
    // outside this library (see Register).
    std::function<QObject*(QWidget* owner)> Create;
};

// TQXLabel, TQXSpeedButton, TQXBitBtn, TQXPanel, TCoolTrayIcon,
// TQXBmpButton, TQXSpell, TQXProvider, TQXProviderEvent, all on PalettePage.
QList<TComponentClass> Register();
// A new component of the named class, or nullptr when the name is unknown
// or the class has no factory here.
QObject* CreateComponent(const QString& className, QWidget* owner);

} // namespace RegCtrls
