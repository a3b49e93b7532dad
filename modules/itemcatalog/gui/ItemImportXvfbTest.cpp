// The item import on a real X server (Xvfb, xcb platform) against an
// in-process server, driven with the real mouse as a user would: the item
// list's "导入存货" opens the dialog, "..." reads the chosen workbook, "数据检查"
// passes, "导入存货" stores the rows and the list shows them. The pictures
// are left in <build>/gui/itemcatalog-import-xvfb.png (the read sheet) and
// itemcatalog-import-list-xvfb.png (the list afterwards).
//
// Skipped (reported as skipped) where Xvfb, xdotool or import is missing.

#include "controls/widgets/QXCtrls.h"
#include "modules/itemcatalog/DefMaterielImportForm.h"
#include "modules/itemcatalog/MaterielListForm.h"
#include "modules/itemcatalog/tests/CatalogTestFixture.h"
#include "modules/itemcatalog/tests/ItemImportFixture.h"
#include "testing/XvfbInput.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using tallytest::xvfb::ClickAt;

class ItemImportOnXvfb : public catalogtest::Fixture {
protected:
    void SetUp() override
    {
        if (!tallytest::xvfb::SkipReason().isEmpty())
            GTEST_SKIP() << tallytest::xvfb::SkipReason().toStdString();
        Fixture::SetUp();
        if (IsSkipped())
            return;
        catalogtest::FillImportRows(Db());
        Fixture::LogIn({{1110, 1}, {1015, 1}, {1030, 1}});
    }
};

void Click(QAbstractButton* button)
{
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
    ClickAt(button, button->rect().center());
}

TEST_P(ItemImportOnXvfb, ASheetCheckedAndImportedShowsItsItemsInTheList)
{
    catalogtest::Messages m;
    const auto chosen = TSheetImportForm::RunOpenDialog;
    TSheetImportForm::RunOpenDialog = [](QWidget*) { return catalogtest::Sheet("items.xlsx"); };
    auto list = Prepared<TMaterielListForm>();
    list->resize(1200, 700);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    QTest::qWait(300);

    // The dialog is modal: the user's clicks in it run from its own loop.
    bool driven = false;
    int rowsRead = 0;
    QString checked;
    // The dialog is looked for from a timer until the click has opened it.
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, list.get(), [&] {
        TDefMaterielImportForm* form = list->Import();
        if (!form || !form->isVisible())
            return;
        poll.stop();
        if (!QTest::qWaitForWindowExposed(form))
            return;
        QTest::qWait(300);
        Click(form->btnBrowse);
        rowsRead = form->cdsData->RecordCount();
        m.seen.clear();
        Click(form->btnCheck);
        checked = m.seen.join(u'|');
        tallytest::xvfb::Screenshot(QStringLiteral(TALLY_BUILD_DIR "/gui"), QStringLiteral("itemcatalog-import-xvfb.png"));
        Click(form->btnOk);
        driven = true;
        if (form->isVisible())
            form->reject();
    });
    poll.start();
    // A dialog left open by a failed step is closed, so the test ends.
    QTimer::singleShot(60000, list.get(), [&] {
        if (TDefMaterielImportForm* form = list->Import())
            form->reject();
    });
    Click(list->Button("btnInport"));
    QTest::qWait(200);
    poll.stop();
    TSheetImportForm::RunOpenDialog = chosen;
    ASSERT_TRUE(driven);
    EXPECT_EQ(rowsRead, 3);
    EXPECT_TRUE(checked.endsWith(QStringLiteral("存货数据检查成功。"))) << checked.toStdString();
    EXPECT_TRUE(m.seen.last().endsWith(QStringLiteral("存货导入成功。"))) << m.seen.join(u'\n').toStdString();

    // The list read again shows the imported items.
    QTest::qWait(300);
    tallytest::xvfb::Screenshot(QStringLiteral(TALLY_BUILD_DIR "/gui"), QStringLiteral("itemcatalog-import-list-xvfb.png"));
    const QStringList codes = catalogtest::Values(*list->cdsData, QStringLiteral("PartCode"));
    for (const char* code : {"N001", "N002", "N003", "A001"})
        EXPECT_TRUE(codes.contains(QLatin1String(code))) << code << ' ' << codes.join(u',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, ItemImportOnXvfb, ::testing::Values(platform::sql::Backend::SQLite),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace

int main(int argc, char** argv)
{
    return tallytest::xvfb::RunTests(argc, argv, QStringLiteral("1280x900x24"));
}
