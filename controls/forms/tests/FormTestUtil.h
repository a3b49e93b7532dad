#pragma once
// Shared set-up of the form tests: the default settings of a fresh profile
// and the item words of a fresh session, put back after each test.

#include "controls/forms/QXFrame.h"
#include "platform/core/Settings.h"

#include <QApplication>
#include <gtest/gtest.h>

class FormTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::Settings(platform::SettingsScope::User, QXFrame::UISettingsRegPath).DeleteKey();
        QXFrame::LoadUISettings();
    }
    void TearDown() override
    {
        QXFrame::PartCodeCaption = QStringLiteral("存货编码");
        QXFrame::PartDescCaption = QStringLiteral("存货名称");
        QXFrame::PartNameCaption = QStringLiteral("存货");
        platform::Settings(platform::SettingsScope::User, QXFrame::UISettingsRegPath).DeleteKey();
        QXFrame::LoadUISettings();
    }

    // Shows a window and makes it the active one, so that focus and keys
    // behave as on a desktop.
    static void Activate(QWidget* window)
    {
        window->show();
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
    }
};
