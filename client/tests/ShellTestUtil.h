/*
 * Records what the shell asks of its main window and resets the stored client settings between
 * tests. A test passes a RecordingFrame to SetFrame, drives the shell and compares the recorded
 * strings in order. CleanKey and the tests reach the settings through the same ClientKey function,
 * so what is cleared is the key the shell itself uses.
 */
#pragma once
// Helpers of the shell tests: a main window stand-in that records what the
// shell asks of it, and a clean client key per test.

#include "client/ChildShell.h"
#include "client/ShellFrame.h"
#include "platform/core/Settings.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace shelltest {

class RecordingFrame : public IQXShellFrame {
public:
    QStringList calls;

    int OpenModule(const QString& code, int parent, const QString& kind, const QString& name,
                   const platform::Variant&) override
    {
        calls << QStringLiteral("OpenModule %1 %2 %3 %4").arg(code).arg(parent).arg(kind, name);
        // A fixed result, so that a test can tell that the shell returns the frame's answer
        // unchanged.
        return 42;
    }
    void GetFormValue(int handle, const QString& name, platform::Variant& value) override
    {
        // The state of the value is recorded before the next line overwrites it; 1 means it
        // arrived unassigned.
        calls << QStringLiteral("GetFormValue %1 %2 %3").arg(handle).arg(name).arg(value.IsUnassigned());
        value = platform::Variant(QStringLiteral("v"));
    }
    void SetFormParams(int handle, const QString& kind, const QString& name, const platform::Variant&) override
    {
        calls << QStringLiteral("SetFormParams %1 %2 %3").arg(handle).arg(kind, name);
    }
    void Relogin() override { calls << QStringLiteral("Relogin"); }
    void SetModuleTitle(const QString& title) override { calls << QStringLiteral("Title ") + title; }
    // Passing both texts in one arg call keeps a %1 or %2 inside the message from being replaced
    // as well.
    void StatusInformation(const QString& text, const QString& icon) override { calls << QStringLiteral("I %1 %2").arg(text, icon); }
    void StatusWarning(const QString& text, const QString& icon) override { calls << QStringLiteral("W %1 %2").arg(text, icon); }
    void StatusError(const QString& text, const QString& icon) override { calls << QStringLiteral("E %1 %2").arg(text, icon); }
    void SetActionState(const QString& name, bool enabled, bool visible) override
    {
        calls << QStringLiteral("Action %1 %2 %3").arg(name).arg(enabled).arg(visible);
    }
    void SetBusy(bool busy) override { calls << QStringLiteral("Busy %1").arg(busy); }
    void LockWindowUpdate(bool locked) override { calls << QStringLiteral("Lock %1").arg(locked); }
};

inline platform::Settings ClientKey()
{
    return platform::Settings(platform::SettingsScope::User, TChildShell::ClientRegPath);
}

// Each test starts without a client key.
class CleanKey : public ::testing::Test {
protected:
    // Cleaning happens before a test and not after it, so a test that was aborted leaves nothing
    // behind for the next one.
    void SetUp() override
    {
        platform::Settings key = ClientKey();
        key.DeleteKey();
        key.Flush();
    }
};

} // namespace shelltest
