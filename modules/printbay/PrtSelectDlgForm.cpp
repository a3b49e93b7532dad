/*
 * Builds a modal chooser over a catalogue that stays with the caller. The constructor creates the
 * grid and its two columns, SetDataSource attaches the data, and ShowModal then runs the dialog.
 * The result says only OK or cancel: the choice is the current row of the shared catalogue, so the
 * caller reads its fields there after OK.
 */
#include "modules/printbay/PrtSelectDlgForm.h"

#include "controls/widgets/QXCtrls.h"
#include "modules/printbay/PrintGlyphs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TPrtSelectDlgForm::TPrtSelectDlgForm(QWidget* parent) : TQXCustomForm(parent)
{
    setObjectName(QStringLiteral("PrtSelectDlgForm"));
    setWindowTitle(QStringLiteral("选择打印模板"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("选择打印模板:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    layout->addWidget(Label1);

    grdData = new platform::ui::Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdDataView = grdData->CreateView();
    grdDataView->setObjectName(QStringLiteral("grdDataView"));
    grdDataView->SetEditing(false);
    grdDataView->SetRowSelect(true);
    grdDataView->SetKeyFieldNames(QStringLiteral("TemplatesID"));
    platform::ui::GridColumn* id = grdDataView->CreateColumn(QStringLiteral("TemplatesID"));
    id->SetCaption(QStringLiteral("ID"));
    // Not displayed, yet still the key field by which the view identifies rows.
    id->SetVisible(false);
    platform::ui::GridColumn* name = grdDataView->CreateColumn(QStringLiteral("TemplatesName"));
    name->SetCaption(QStringLiteral("打印模版"));
    name->SetWidth(300);
    name->SetReadOnly(true);
    layout->addWidget(grdData, 1);
    connect(grdDataView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Closing with OK accepts whatever row is current, so a double click that hits no row must
        // leave the dialog open.
        if (index.isValid())
            done(QDialog::Accepted);
    });

    printbay::AddOkCancel(this, layout, btnOk, btnCancel);
    connect(btnOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    resize(360, 300);
}

// Only the pointer is kept, so the catalogue has to stay alive as long as the dialog shows it.
void TPrtSelectDlgForm::SetDataSource(platform::ClientDataSet* catalogue)
{
    m_data = catalogue;
    grdDataView->SetDataSet(catalogue);
}

int TPrtSelectDlgForm::ShowModal()
{
    return printbay::ShowCentred(*this);
}

// Escape is dealt with here completely: key goes back as 0 and the base handler is not run. Other
// keys pass to the base unchanged.
void TPrtSelectDlgForm::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        done(QDialog::Rejected);
        return;
    }
    TQXCustomForm::DoKeyDown(key, shift);
}
