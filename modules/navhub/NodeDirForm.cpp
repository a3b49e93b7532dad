/*
 * Lets the user name a tree node and tie it to a module by code, keeping one data set on the row
 * of that code. The read-only description is bound to that set, so re-reading it after the dialog
 * is shown or a code is picked or changed also refreshes the text. Showing and picking read
 * without the InnerUse filter, while a changed code is checked with it. The OK button follows the
 * caption alone, and Confirm tests the caption once more before accepting.
 */
#include "modules/navhub/NodeDirForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/navhub/SelModulesForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/sql/SqlLiteral.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::Variant;

namespace {

const QString DirNameCaption = QStringLiteral("节点项名称");

} // namespace

TNodeDirForm::TNodeDirForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("NodeDirForm"));
    setWindowTitle(QStringLiteral("节点定义"));
    m_modules = CreateClientDataSet(QStringLiteral("cdsModules"));
    m_modules->SetProviderName(QStringLiteral("SYS_SMModules"));

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    m_dirName = new platform::ui::TextEdit(this);
    m_dirName->setObjectName(QStringLiteral("edDirName"));
    m_dirName->SetMaxLength(64);
    m_moduleNo = new platform::ui::ButtonEdit(this);
    m_moduleNo->setObjectName(QStringLiteral("edModuleNo"));
    m_moduleNo->SetMaxLength(8);
    m_moduleDesc = new platform::ui::TextEdit(this);
    m_moduleDesc->setObjectName(QStringLiteral("edModuleDesc"));
    m_moduleDesc->SetDataBinding(m_modules, QStringLiteral("SearchOne"));
    m_moduleDesc->SetReadOnly(true);
    // A pair's position becomes its grid row, so reordering the pairs reorders the dialog.
    const std::pair<const char16_t*, QWidget*> rows[] = {
        {u"节点项名称", m_dirName}, {u"系统模块号", m_moduleNo}, {u"模块描述", m_moduleDesc}};
    int row = 0;
    for (const auto& [caption, editor] : rows) {
        fields->addWidget(new QLabel(QString::fromUtf16(caption), this), row, 0);
        fields->addWidget(editor, row, 1);
        ++row;
    }
    fields->setColumnStretch(1, 1);
    layout->addLayout(fields);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new TQXBitBtn(this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->SetCaption(QStringLiteral("确认"));
    // With autoDefault off on both buttons, Enter in an edit does not press one of them by Qt's
    // automatic default choice.
    m_ok->setAutoDefault(false);
    buttons->addWidget(m_ok);
    auto* cancel = new TQXBitBtn(this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->SetCaption(QStringLiteral("取消"));
    cancel->setAutoDefault(false);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // The writable look for the name and code, the read-only one for the description.
    m_dirName->SetStyleController(GetWriteStyle());
    m_moduleNo->SetStyleController(GetWriteStyle());
    m_moduleDesc->SetStyleController(GetReadStyle());

    connect(m_ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Errors end inside the handler because Qt does not support exceptions that leave a slot. A
    // failed read is reported and the dialog stays open.
    connect(m_moduleNo, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        try {
            PickModule();
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    });
    connect(m_moduleNo, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        try {
            ValidateModuleNo();
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    });
    connect(m_dirName, &platform::ui::CustomEdit::EditValueChanged, this, [this] { UpdateOk(); });
    resize(380, 170);
}

// Defined here, where TSelModulesForm is complete; the header only forward-declares it, and the
// unique_ptr needs the full type to delete the picker.
TNodeDirForm::~TNodeDirForm() = default;

void TNodeDirForm::SetOkCaption(const QString& caption)
{
    m_ok->SetCaption(caption);
}

void TNodeDirForm::SetDirName(const QString& text)
{
    m_dirName->SetEditValue(Variant(text));
}

void TNodeDirForm::SetModuleNo(const QString& code)
{
    m_moduleNo->SetEditValue(Variant(code));
}

QString TNodeDirForm::DirName() const
{
    return m_dirName->EditText();
}

QString TNodeDirForm::ModuleNo() const
{
    return m_moduleNo->EditText();
}

// Builds only the filter part of the query. The code is trimmed and quoted as a literal, so " 1006
// " looks for 1006; pickableOnly adds the InnerUse condition.
QString TNodeDirForm::ModuleText(const QString& code, bool pickableOnly)
{
    return QStringLiteral("WHERE MCode = ") + platform::sql::QuotedLiteral(code.trimmed()) + (pickableOnly ? QStringLiteral(" AND InnerUse = 0") : QString());
}

// Replaces the current row with the one for the code now in the edit. A code without a match
// leaves the set empty, which ValidateModuleNo tests.
void TNodeDirForm::ReadModule(bool pickableOnly)
{
    m_modules->Close();
    m_modules->SetCommandText(ModuleText(ModuleNo(), pickableOnly));
    m_modules->Open();
}

// An empty module code does not disable OK, since a node without a module is a folder.
void TNodeDirForm::UpdateOk()
{
    m_ok->setEnabled(!DirName().trimmed().isEmpty());
}

void TNodeDirForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; skipping them avoids another query.
    if (!event->spontaneous()) {
        try {
            ReadModule(false);
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
        UpdateOk();
    }
    TChildDialogForm::showEvent(event);
}

void TNodeDirForm::changeEvent(QEvent* event)
{
    // Rechecks the button whenever the window becomes active again, whether or not an edit signal
    // arrived in between.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        UpdateOk();
    TChildDialogForm::changeEvent(event);
}

void TNodeDirForm::PickModule()
{
    // The picker is kept for the dialog's lifetime, so later picks reuse the same form.
    if (!m_picker)
        m_picker.reset(TQXCustomForm::Create<TSelModulesForm>());
    if (m_picker->exec() != QDialog::Accepted)
        return;
    platform::ClientDataSet& chosen = *m_picker->Modules();
    SetModuleNo(chosen.FieldByName(QStringLiteral("MCode")).AsString());
    if (DirName().isEmpty())
        SetDirName(chosen.FieldByName(QStringLiteral("MDesc")).AsString());
    UpdateOk();
    // The chosen row lives in the picker's own set; this read brings it into Modules(), which the
    // description and the caller use.
    ReadModule(false);
}

bool TNodeDirForm::ValidateModuleNo()
{
    ReadModule(true);
    // An empty code finds no row either but is accepted, so only a non-empty code without a match
    // is refused.
    if (m_modules->IsEmpty() && !ModuleNo().trimmed().isEmpty()) {
        QXUtils::ShowErrorInfo(QStringLiteral("输入系统模块号不存在。"));
        m_moduleNo->setFocus();
        return false;
    }
    if (DirName().isEmpty()) {
        // Reached with no row only when the code is empty; there is then no MDesc to read.
        SetDirName(m_modules->IsEmpty() ? QString() : m_modules->FieldByName(QStringLiteral("MDesc")).AsString());
        UpdateOk();
    }
    return true;
}

void TNodeDirForm::Confirm()
{
    if (!DirName().trimmed().isEmpty()) {
        accept();
        return;
    }
    // Focus moves to the caption first, so the user can type as soon as the warning appears.
    m_dirName->setFocus();
    QXDllExport::ShellWarning(DirNameCaption + QStringLiteral("不能为空"));
}
