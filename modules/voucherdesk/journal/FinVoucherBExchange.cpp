// The GL journal's import and export commands: "导入凭证" (the voucher
// import dialog, kept by the journal), "导出凭证" (the export dialog) and the
// hidden "引入或引出记帐凭证" settings dialog.

#include "modules/voucherdesk/journal/FinVoucherBForm.h"

#include "controls/widgets/QXCtrls.h"
#include "modules/voucherdesk/import/DefVoucherImportForm.h"
#include "modules/voucherdesk/import/FinVoucherExportForm.h"
#include "modules/voucherdesk/import/FinVoucherInOutForm.h"
#include "platform/data/ClientDataSet.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>

// Runs the dialogs of this file's three commands and returns their result code; replacing it takes
// over import, export and settings at once. The default blocks in exec() until the dialog closes.
std::function<int(QDialog&)> TFinVoucherBForm::RunExchangeDialog = [](QDialog& dialog) { return dialog.exec(); };

// Needs btnImport in the toolbar's layout and pmData built, so the constructor calls it after
// BuildToolbar and BuildMenu.
void TFinVoucherBForm::BuildExchangeCommands()
{
    auto* row = static_cast<QHBoxLayout*>(pnlTool->layout());
    // The position moves on with each insertion, so the two buttons stand side by side right after
    // the hidden btnImport.
    int at = row->indexOf(btnImport) + 1;
    auto add = [&](const char* name, const QString& caption) {
        auto* b = new TQXSpeedButton(pnlTool);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        b->setFixedSize(64, 25);
        row->insertWidget(at++, b);
        return b;
    };
    btnImportDoc = add("btnImportDoc", QStringLiteral("导入凭证"));
    btnExport = add("btnExport", QStringLiteral("导出凭证"));
    btnImport->SetCaption(QStringLiteral("引入或引出记帐凭证"));
    menImport = pmData->addAction(QStringLiteral("引入或引出记帐凭证(&I)"));
    menImport->setObjectName(QStringLiteral("menImport"));
    menImport->setVisible(false);
    connect(btnImportDoc, &TQXSpeedButton::OnClick, this, [this] { Guarded([this] { btnImportDocClick(); }); });
    connect(btnExport, &TQXSpeedButton::OnClick, this, [this] { Guarded([this] { btnExportClick(); }); });
    connect(btnImport, &TQXSpeedButton::OnClick, this, [this] { Guarded([this] { btnImportClick(); }); });
    connect(menImport, &QAction::triggered, this, [this] {
        if (menImport->isEnabled())
            Guarded([this] { btnImportClick(); });
    });
}

void TFinVoucherBForm::UpdateExchangeState()
{
    if (!btnImportDoc)
        return;
    btnImportDoc->setEnabled(VoucherLevel == 1 || VoucherLevel == 2);
    btnExport->setEnabled(VoucherLevel != 0);
    // btnImport is hidden but its enabled state still counts: UpdateState sets it first and the
    // menu entry copies it here.
    menImport->setEnabled(btnImport->isEnabled());
}

void TFinVoucherBForm::btnImportDocClick()
{
    if (VoucherLevel != 1 && VoucherLevel != 2)
        return;
    // Created at the first import and kept, so later imports reuse the same dialog object.
    if (!ImportForm)
        ImportForm = TQXCustomForm::Create<TDefVoucherImportForm>(this);
    ImportForm->TemplateView = cxgData;
    if (RunExchangeDialog(*ImportForm) != QDialog::Accepted)
        return;
    // An open list is read again with its present filter and keeps its row; a list not loaded yet
    // needs LoadData to build the filter first.
    if (cdsData->Active())
        ReloadKeepRow();
    else
        LoadData(true);
}

void TFinVoucherBForm::btnExportClick()
{
    // The dialog lives for this one call, and the list is not reloaded afterwards.
    std::unique_ptr<TFinVoucherExportForm> form(TQXCustomForm::Create<TFinVoucherExportForm>(this));
    RunExchangeDialog(*form);
}

void TFinVoucherBForm::btnImportClick()
{
    std::unique_ptr<TFinVoucherInOutForm> form(TQXCustomForm::Create<TFinVoucherInOutForm>(this));
    RunExchangeDialog(*form);
}
