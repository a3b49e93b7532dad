/*
 * Shows the stored multi-column ledger layouts in a one-column grid and lets the user add, change
 * or delete them. Each show of the dialog that the program itself causes reloads cdsCote, which
 * feeds the grid. Adding and changing both go through EditLayout, which runs the item dialog and
 * rereads the list once that is accepted. Deleting works on cdsCote and cdsItem together, so that
 * a layout and its detail rows go in one server transaction. UpdateButtons follows each of these
 * steps, because the double-click relies on the button state it sets.
 */
#include "modules/ledgerbooks/FinDefGLCoteDetailedForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/ledgerbooks/FinDefGLCoteDetailedItemForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

TFinDefGLCoteDetailedForm::TFinDefGLCoteDetailedForm(QWidget* parent) : TDefDialogForm(parent)
{
    setObjectName(QStringLiteral("FinDefGLCoteDetailedForm"));
    setWindowTitle(QStringLiteral("定义"));
    cdsCote = CreateClientDataSet(QStringLiteral("cdsCote"));
    cdsCote->SetRemoteServer(QXDllExport::AppServer);
    cdsCote->SetProviderName(QStringLiteral("QX_FINDefCoteDetailed"));
    cdsItem = CreateClientDataSet(QStringLiteral("cdsItem"));
    cdsItem->SetRemoteServer(QXDllExport::AppServer);
    cdsItem->SetProviderName(QStringLiteral("QX_FINDefCoteDetailedItem"));

    auto* outer = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral(" 多栏式明细账：定义"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    outer->addWidget(lbTitle);
    auto* body = new QHBoxLayout;
    grdData = new platform::ui::Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    tvData = grdData->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsCote);
    tvData->SetKeyFieldNames(QStringLiteral("CoteDetailedID"));
    tvData->SetShowHeader(false);
    tvData->SetRowSelect(true);
    platform::ui::GridColumn* name = tvData->CreateColumn(QStringLiteral("CoteDetailed"));
    name->setObjectName(QStringLiteral("tvDataCoteDetailed"));
    name->SetCaption(QStringLiteral("多栏账名称"));
    name->SetWidth(260);
    body->addWidget(grdData, 1);
    AttachGrid(grdData);
    SetGridView(tvData);

    auto* buttons = new QVBoxLayout;
    // Buttons enter the column in the order of these calls, so the stretch added before the last
    // one pushes Close to the bottom. With autoDefault off, Enter in the dialog doesn't press
    // whichever button has the focus.
    const auto button = [this, buttons](const QString& caption, const char* objectName) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(objectName));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnAppend = button(QStringLiteral("添加(&A)"), "btnAppend");
    btnModify = button(QStringLiteral("修改(&M)"), "btnModify");
    btnDelete = button(QStringLiteral("删除(&D)"), "btnDelete");
    buttons->addStretch(1);
    btnClose = button(QStringLiteral("关闭(&C)"), "btnClose");
    body->addLayout(buttons);
    outer->addLayout(body, 1);

    // Qt doesn't support exceptions that leave a slot, so the wrapper reports them here. The inner
    // lambda holds its own copy of the action, since it runs long after the constructor's locals
    // are gone.
    const auto guarded = [this](const std::function<void()>& action) {
        return [this, action] {
            try {
                action();
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
        };
    };
    connect(btnAppend, &QPushButton::clicked, this, guarded([this] { btnAppendClick(); }));
    connect(btnModify, &QPushButton::clicked, this, guarded([this] { btnModifyClick(); }));
    connect(btnDelete, &QPushButton::clicked, this, guarded([this] { btnDeleteClick(); }));
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(tvData, &QAbstractItemView::doubleClicked, this, guarded([this] { grdDataDblClick(); }));
    resize(400, 320);
}

TFinDefGLCoteDetailedForm::~TFinDefGLCoteDetailedForm() = default;

void TFinDefGLCoteDetailedForm::showEvent(QShowEvent* event)
{
    TDefDialogForm::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored. Reloading then would close and reopen the list under the user.
    if (event->spontaneous())
        return;
    try {
        FormShow();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
    }
}

void TFinDefGLCoteDetailedForm::FormShow()
{
    cdsCote->Close();
    cdsCote->SetCommandText(QString());
    cdsCote->Open();
    UpdateButtons();
}

void TFinDefGLCoteDetailedForm::UpdateButtons()
{
    // Active is tested first, so a closed dataset counts as having no rows.
    const bool any = cdsCote->Active() && !cdsCote->IsEmpty();
    btnModify->setEnabled(any);
    btnDelete->setEnabled(any);
}

// Created on first use and then kept, so later calls reuse the same dialog and EditLayout must set
// its LayoutID and title every time.
TFinDefGLCoteDetailedItemForm* TFinDefGLCoteDetailedForm::ItemForm()
{
    if (!m_itemForm)
        m_itemForm = TQXCustomForm::Create<TFinDefGLCoteDetailedItemForm>(this);
    return m_itemForm;
}

void TFinDefGLCoteDetailedForm::EditLayout(bool isNew)
{
    if (!isNew && (!cdsCote->Active() || cdsCote->IsEmpty()))
        return;
    TFinDefGLCoteDetailedItemForm* item = ItemForm();
    // -1 marks a new layout; otherwise the current row's key is passed, so cdsCote must stand on a
    // row, which the check above ensures.
    item->LayoutID = isNew ? -1 : cdsCote->FieldByName(QStringLiteral("CoteDetailedID")).AsInteger();
    item->lbTitle->setText(isNew ? QStringLiteral(" 多栏明细账：新建") : QStringLiteral(" 多栏明细账：修改"));
    if (item->exec() == QDialog::Accepted) {
        // The key is read from the item dialog's own dataset, which also covers a new layout that
        // this list doesn't hold yet. After the reopen, Locate uses it to select the saved row.
        const Variant saved = item->cdsCote->FieldByName(QStringLiteral("CoteDetailedID")).Value();
        cdsCote->Close();
        cdsCote->Open();
        cdsCote->Locate(QStringLiteral("CoteDetailedID"), saved);
    }
    UpdateButtons();
}

void TFinDefGLCoteDetailedForm::grdDataDblClick()
{
    // The enabled state stands in for a row check: with an empty list the button is off and
    // nothing opens.
    if (btnModify->isEnabled())
        btnModifyClick();
}

void TFinDefGLCoteDetailedForm::btnDeleteClick()
{
    if (!cdsCote->Active() || cdsCote->IsEmpty())
        return;
    const QXDllExport::WaitScope wait;
    try {
        const int id = cdsCote->FieldByName(QStringLiteral("CoteDetailedID")).AsInteger();
        cdsItem->Close();
        cdsItem->SetCommandText(QStringLiteral("WHERE CoteDetailedID = %1").arg(id));
        cdsItem->Open();
        // Deleting shrinks the dataset, so going back to First each time reaches every row: three
        // detail rows take three passes. These deletions stay local until the updates are applied
        // below.
        while (!cdsItem->IsEmpty()) {
            cdsItem->First();
            cdsItem->Delete();
        }
        QXDllExport::ServerTransaction transaction;
        cdsCote->Delete();
        // Detail rows are sent before their layout, so none is left pointing to a deleted one. The
        // change log of cdsCote is merged only after Commit; an exception before that leads to
        // CancelUpdates on both datasets.
        QXDllExport::ApplyUpdatesChecked(*cdsItem);
        QXDllExport::ApplyUpdatesChecked(*cdsCote, false);
        transaction.Commit();
        cdsCote->MergeChangeLog();
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        cdsCote->CancelUpdates();
        cdsItem->CancelUpdates();
        QXUtils::ShowWarningInfo(text);
    }
    UpdateButtons();
}
