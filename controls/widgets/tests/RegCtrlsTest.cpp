/*
 * Checks the list of registered components and the creation of objects by class name.
 */
#include "controls/widgets/RegCtrls.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

TEST(RegCtrls, NineComponentsOnOnePageInOrder)
{
    QStringList names;
    for (const RegCtrls::TComponentClass& c : RegCtrls::Register()) {
        names << c.ClassName;
        EXPECT_EQ(c.Page, RegCtrls::PalettePage);
    }
    // Compares the whole list, so adding, removing or moving a component must be matched here.
    EXPECT_EQ(names, QStringList({"TQXLabel", "TQXSpeedButton", "TQXBitBtn", "TQXPanel", "TCoolTrayIcon",
                                  "TQXBmpButton", "TQXSpell", "TQXProvider", "TQXProviderEvent"}));
}

TEST(RegCtrls, FactoriesMakeTheirClasses)
{
    QWidget owner;
    for (const char* name : {"TQXLabel", "TQXSpeedButton", "TQXBitBtn", "TQXPanel", "TQXBmpButton", "TQXSpell"}) {
        QObject* made = RegCtrls::CreateComponent(QString::fromLatin1(name), &owner);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_STREQ(made->metaObject()->className(), name);
        // The owner becomes the parent and deletes the objects.
        EXPECT_EQ(made->parent(), &owner);
    }
    // Without an owner the caller must delete the object, here through unique_ptr.
    std::unique_ptr<QObject> tray(RegCtrls::CreateComponent(QStringLiteral("TCoolTrayIcon"), nullptr));
    EXPECT_NE(tray, nullptr);
    // A registered name can still yield null, just like an unknown one.
    EXPECT_EQ(RegCtrls::CreateComponent(QStringLiteral("TQXProvider"), &owner), nullptr);
    EXPECT_EQ(RegCtrls::CreateComponent(QStringLiteral("TNoSuchClass"), &owner), nullptr);
}
