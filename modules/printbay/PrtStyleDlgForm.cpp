/*
 * Asks for a template name and refuses to close with OK until the name is usable. ShowModal runs
 * the dialog, btnOkClick checks the text through Value, and the caller reads the same Value
 * afterwards, so the name checked and the name used are identical.
 */
#include "modules/printbay/PrtStyleDlgForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "modules/printbay/PrintGlyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

TPrtStyleDlgForm::TPrtStyleDlgForm(QWidget* parent) : TQXCustomForm(parent)
{
    setObjectName(QStringLiteral("PrtStyleDlgForm"));
    setWindowTitle(QStringLiteral("打印模板"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("打印模板名称:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    row->addWidget(Label1);
    row->addWidget(edValue, 1);
    layout->addLayout(row);
    printbay::AddOkCancel(this, layout, btnOk, btnCancel);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    setFixedSize(340, 96);
}

QString TPrtStyleDlgForm::Value() const
{
    return edValue->text().trimmed();
}

void TPrtStyleDlgForm::btnOkClick()
{
    const QString name = Value();
    // The comparison is made after trimming and is exact: three blanks count as empty, and "无打印模板"
    // with a trailing blank is refused too, while "无打印模板2" passes.
    if (name.isEmpty() || name == u"无打印模板" || name == u"创建模板名称") {
        QXUtils::ShowWarningInfo(QStringLiteral("必须输入打印模板名称。"));
        return;
    }
    done(QDialog::Accepted);
}

int TPrtStyleDlgForm::ShowModal()
{
    return printbay::ShowCentred(*this);
}

void TPrtStyleDlgForm::showEvent(QShowEvent* event)
{
    TQXCustomForm::showEvent(event);
    // With the text selected, the first key typed replaces a name that was already in the editor.
    edValue->setFocus();
    edValue->selectAll();
}
