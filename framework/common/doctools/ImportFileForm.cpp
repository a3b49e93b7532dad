/*
 * Gives import dialogs a file line in place of the base list's search bar, along with the row
 * clean-up that goes with it. The buttons run their actions through Guarded. Both delete actions
 * ask first, work on cdsData and then refresh the empty-list hint; which rows count as invalid is
 * decided by RowRefused.
 */
#include "framework/common/doctools/ImportFileForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/data/ClientDataSet.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

// A replaceable function shared by all instances, so assigning another one changes the dialog for
// every import form. The default returns an empty string when the user cancels.
std::function<QString(QWidget*)> TImportFileForm::RunOpenDialog = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("打开"), QString(),
                                        QStringLiteral("Microsoft Excel文件 (*.xls *.xlsx)"));
};

TImportFileForm::TImportFileForm(const QString& title, const QString& provider, const QString& keyField,
                                 const QString& fileLabel, const QString& deleteAllHint, QWidget* parent)
    : TSelListForm(title, provider, keyField, false, parent)
{
    setWindowTitle(QStringLiteral("批量导入"));
    TopText.clear();
    OrderText.clear();

    // The file line in place of the search bar.
    plIf->hide();
    auto* fileLine = new QWidget(this);
    fileLine->setObjectName(QStringLiteral("plFile"));
    m_fileRow = new QHBoxLayout(fileLine);
    m_fileRow->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(fileLabel, fileLine);
    m_fileRow->addWidget(label);
    edFileName = new QLineEdit(fileLine);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    label->setBuddy(edFileName);
    m_fileRow->addWidget(edFileName, 1);
    btnBrowse = AddBarButton(fileLine, m_fileRow, QStringLiteral("..."), QStringLiteral("btnBrowse"));
    sbDelete = AddBarButton(fileLine, m_fileRow, QStringLiteral("删除行"), QStringLiteral("sbDelete"));
    btnDelAll = AddBarButton(fileLine, m_fileRow, QStringLiteral("删除无效行"), QStringLiteral("btnDelAll"));
    btnDelAll->setToolTip(deleteAllHint);
    connect(btnBrowse, &QPushButton::clicked, this, [this] { Guarded([this] { BrowseFile(); }); });
    connect(sbDelete, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteRow(); }); });
    connect(btnDelAll, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteInvalidRows(); }); });
    // The cast is unchecked and relies on the base form using a QVBoxLayout; index 2 is the third
    // place in it, so a change to the base's layout order moves this line.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, fileLine);
}

TImportFileForm::~TImportFileForm() = default;

void TImportFileForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        // The form can be shown again, so the previous file name is cleared on each showing by the
        // program, but not when the window system merely restores the window.
        edFileName->clear();
        resize(930, height());
    }
    TSelListForm::showEvent(event);
}

void TImportFileForm::UpdateNoDataText()
{
    // Depends on the current row count, so call it again after rows come or go.
    ShowNoDataHint(cdsData->Active() && !cdsData->IsEmpty() ? QString() : QStringLiteral("[:D]"));
}

void TImportFileForm::PostPending()
{
    if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
        cdsData->Post();
}

void TImportFileForm::DeleteRow()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    if (QXUtils::AskQuestion(QStringLiteral("是否删除选择记录行？")) != mrOk)
        return;
    cdsData->Delete();
    UpdateNoDataText();
}

void TImportFileForm::DeleteInvalidRows()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    if (QXUtils::AskQuestion(QStringLiteral("确认删除全部无效数据行。")) != mrOk)
        return;
    // Posts a row still being edited, so that the check sees its latest values.
    PostPending();
    // The grid follows the rows once the loop is done.
    cdsData->DisableControls();
    cdsData->First();
    while (!cdsData->Eof()) {
        // Deleting brings the following row under the cursor, so Next is called only for a row
        // that stays. With rows A and B both refused, calling Next after deleting A would skip B.
        if (RowRefused())
            cdsData->Delete();
        else
            cdsData->Next();
    }
    cdsData->EnableControls();
    // The loop leaves the cursor at the end, so it is put back on the first remaining row.
    cdsData->First();
    UpdateNoDataText();
}
