/*
 * Puts module rows into the test server's table T0000110, so that the forms under test have
 * something to list, and saves pictures of those forms as PNG files.
 */
#pragma once
// Helpers of the navigator's tests: module rows in the server's module
// table, and a driver for the modal dialogs a call opens.

#include "platform/core/Variant.h"
#include "testing/ModalSteps.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <deque>
#include <functional>

namespace navhubtest {

struct Module {
    const char* code;
    const char* desc;
    const char* searchOne;
    const char* searchTwo;
    const char* dllFile;
    bool innerUse;
};

// Only the six members of Module vary between rows; the remaining columns get fixed values.
// innerUse is stored as 1 or 0, which the picker's InnerUse = 0 condition filters on.
inline void AddModule(tallytest::TestServer& server, const Module& m)
{
    // A null pointer is bound as a database NULL, not as an empty text.
    const auto text = [](const char* v) { return v ? platform::Variant(QString::fromUtf8(v)) : platform::Variant::Null(); };
    server.SystemExecute(QStringLiteral("INSERT INTO T0000110 (MCode, MDesc, SearchOne, SearchTwo, DllFile, ClassName, "
                                        "UICommand, ObjType, DType, PackNo, CommandData, InnerUse) "
                                        "VALUES (?, ?, ?, ?, ?, 'TTestListForm', 'L', 0, NULL, '[B]', 'cmd', ?)"),
                         {text(m.code), text(m.desc), text(m.searchOne), text(m.searchTwo), text(m.dllFile),
                          platform::Variant(m.innerUse ? 1 : 0)});
}

using ModalSteps = tallytest::ModalSteps;

// The picture goes to the current working directory, under the name plus .png.
inline void Render(QWidget& widget, const QString& name)
{
    widget.grab().save(QDir::current().filePath(name + QStringLiteral(".png")));
}

} // namespace navhubtest
