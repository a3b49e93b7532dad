// The grid export's column order, and grid columns finding their fields
// again when the dataset rebuilt them while its controls were disabled.

#include "UiTestUtil.h"

#include "platform/ui/GridExport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace uitest;
using testutil::MakeItems;

TEST(GridExport, ColumnsFindTheirFieldsAgainAfterAReloadWithControlsDisabled)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds);
    GridColumn* code = view->ColumnByFieldName(QStringLiteral("Code"));
    ASSERT_EQ(code->GetField(), ds->FindField(QStringLiteral("Code")));
    const DataPacket packet = ds->Data();

    // A reload as a list does it: closed and opened again without events.
    ds->DisableControls();
    ds->Close();
    EXPECT_EQ(code->GetField(), nullptr);
    ds->SetData(packet);
    EXPECT_EQ(code->GetField(), ds->FindField(QStringLiteral("Code")));
    EXPECT_EQ(code->Caption(), QStringLiteral("Code"));
    EXPECT_EQ(view->Model()->CellText(0, code->Index()), QStringLiteral("A1"));
    ds->EnableControls();
    ExpectViewShowsDataSet(*view, *ds);
}

TEST(GridExport, TextTakesTheVisibleColumnsInDisplayOrder)
{
    auto ds = MakeItems();
    auto view = MakeView(*ds, {"ID", "Code", "Name", "Day"});
    view->ColumnByFieldName(QStringLiteral("Name"))->SetFixed(true);   // frozen columns come first
    view->ColumnByFieldName(QStringLiteral("Code"))->SetVisible(false);
    view->ColumnByFieldName(QStringLiteral("ID"))->SetCaption(QStringLiteral("编号"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("items.txt"));
    ExportGrid(*view, path, GridExportFormat::Text);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    ASSERT_EQ(lines.size(), ds->RecordCount() + 2);   // the caption line, the rows, the last line break
    EXPECT_EQ(lines[0], QStringLiteral("Name\t编号\tDay"));
    EXPECT_EQ(lines[1], QStringLiteral("苹果\t1\t") + ds->FieldByName(QStringLiteral("Day")).DisplayText());
    EXPECT_EQ(GridExportExtension(GridExportFormat::Excel), QStringLiteral("xlsx"));
    EXPECT_EQ(GridExportExtension(GridExportFormat::Text), QStringLiteral("txt"));
}
