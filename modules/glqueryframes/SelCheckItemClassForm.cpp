/*
 * Lets the user pick one category from a tree in a modal dialog. Each showing that the program
 * starts runs Prepare, which reloads the tree for the current CheckClassID. The button and a
 * double-click both go through ChooseReported to Choose, which closes the dialog or throws; a
 * throw is reported and the dialog stays open.
 */
#include "modules/glqueryframes/SelCheckItemClassForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/ListDialogColumns.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/ErrorReport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

TSelCheckItemClassForm::TSelCheckItemClassForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("SelCheckItemClassForm"));
    setWindowTitle(QStringLiteral("从清单中选择"));
    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QXFrame::SetTag(lbTitle, 1);
    layout->addWidget(lbTitle);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_FINBaseACheckLevels"));
    // Prepare replaces this text with the filter for one class before it opens the dataset.
    cdsData->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY ACheckID, DacvLevelCode"));
    tvData = new platform::ui::DataTreeView(this);
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetKeyField(QStringLiteral("DacvLevelCode"));
    tvData->SetParentField(QStringLiteral("PDacvLevelCode"));
    tvData->SetListField(QStringLiteral("DacvClassName"));
    tvData->setIndentation(19);
    tvData->SetDataSet(cdsData);
    layout->addWidget(tvData, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    btnOk = ListDialogColumns::CreateButton(this, QStringLiteral("选择"), QStringLiteral("btnOk"));
    btnCancel = ListDialogColumns::CreateButton(this, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    layout->addLayout(row);
    connect(btnOk, &QPushButton::clicked, this, [this] { ChooseReported(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(tvData, &platform::ui::DataTreeView::NodeDoubleClicked, this, [this] { ChooseReported(); });
    resize(320, 420);
}

QString TSelCheckItemClassForm::CommandText(int checkClassId)
{
    return QStringLiteral("WHERE ACheckID = ") + QString::number(checkClassId) + QStringLiteral(" ORDER BY DacvLevelCode");
}

int TSelCheckItemClassForm::ShowModal()
{
    // Hiding the dialog first also makes exec show it anew, so showEvent loads the current
    // settings.
    if (isVisible())
        reject();
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TSelCheckItemClassForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; reloading then would rebuild the tree under the user.
    if (!event->spontaneous())
        Prepare();
    TChildDialogForm::showEvent(event);
}

void TSelCheckItemClassForm::Prepare()
{
    QXDllExport::WaitScope wait;
    lbTitle->setText(u' ' + Title);
    // Title and CheckClassID are read only here, so a change made while the dialog is open waits
    // for the next showing.
    cdsData->Close();
    cdsData->SetCommandText(CommandText(CheckClassID));
    cdsData->Open();
    tvData->Rebuild();
    // expandAll works on existing nodes, so it has to follow Rebuild, which in turn needs the
    // opened rows.
    tvData->expandAll();
    tvData->setFocus();
}

void TSelCheckItemClassForm::Choose()
{
    const QTreeWidgetItem* node = tvData->currentItem();
    if (!node || !cdsData->Active() || cdsData->IsEmpty())
        throw platform::Error(QStringLiteral("没有选择") + Title + QStringLiteral("。"));
    // With LeafOnly set, a node with two sub-categories is refused; without it, a node at any
    // depth passes.
    if (LeafOnly && node->childCount() > 0)
        throw platform::Error(QStringLiteral("只能选择最底级的") + Title + QStringLiteral("。"));
    done(mrOk);
}

void TSelCheckItemClassForm::ChooseReported()
{
    // Qt does not support exceptions leaving a slot, so whatever Choose throws ends here.
    try {
        Choose();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
        tvData->setFocus();
    }
}
