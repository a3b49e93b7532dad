#include "modules/periodclose/FinGLAutoPostItemForm.h"

#include "client/ShellText.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelDeptForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "framework/common/pickers/SelPartForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/pickers/SelWHForm.h"
#include "modules/periodclose/AutoPostRows.h"
#include "platform/data/ClientDataSet.h"
#include "client/QXListDataDM.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using AutoPostRows::EnsureEdit;
using AutoPostRows::Int;
using AutoPostRows::PostIfEditing;
using AutoPostRows::Put;
using AutoPostRows::Text;
using platform::ClientDataSet;
using platform::Variant;

namespace {

struct ItemDef {
    const char* caption;
    const char* format;     // required marker in ACItemFormat
    const char* provider;
    const char* codeField;  // in the provider and the row
    const char* idField;    // the row's id (empty: the warehouse's FTCode)
    const char* nameField;  // the row's name; the provider's is nameSource
    const char* nameSource;
    const char* notFound;   // empty: the item caption's text
    const char* order;
};

const ItemDef kItems[] = {
    {"供应商", "S:Y", "QX_DMSupplier", "SuppCode", "SupplierID", "SuppName", "SuppName", "未找到指定供应商编号记录！", ""},
    {"客户", "C:Y", "QX_DMCustomer", "CustCode", "CustomerID", "CustName", "CustName", "未找到指定客户编号记录！", ""},
    {"部门", "D:Y", "QX_DMDept", "DeptCode", "DeptID", "DeptName", "DeptName", "未找到指定部门编号记录！", ""},
    {"职员", "E:Y", "QX_DMEmployee", "EmpCode", "EmpID", "EmpName", "EmpName", "未找到指定职员号记录！", ""},
    {"仓库", "W:Y", "QX_BMListWH", "WHCode", "FTCode", "WHName", "WHName", "未找到指定仓库号记录！", ""},
    {"", "P:Y", "QX_BMListMateriel", "PartCode", "PartID", "PartDesc", "PartDesc", "", " ORDER BY LastDate DESC, PartCode"},
};

// The project list of the shell (Project, ProjCode), or none.
ClientDataSet* ProjectList()
{
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        return QXDllExport::ListData->DataSourceByName(QStringLiteral("Project")).DataSet();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void ReadOnlyLook(QLineEdit* e, bool readOnly)
{
    e->setReadOnly(readOnly);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, readOnly ? e->palette().color(QPalette::Window) : QColor(Qt::white));
    e->setPalette(p);
}

} // namespace

TFinGLAutoPostItemForm::TFinGLAutoPostItemForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinGLAutoPostItemForm"));
    setWindowTitle(QStringLiteral(" 核算项：编辑"));
    m_lookup = AutoPostRows::Remote(QStringLiteral("cdsLookup"), QString());

    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("项目"), this), 0, 0);
    edProject = new QComboBox(this);
    edProject->setObjectName(QStringLiteral("edProject"));
    grid->addWidget(edProject, 0, 1);
    for (int i = 0; i < ItemCount; ++i) {
        const ItemDef& d = kItems[i];
        const QString caption = *d.caption ? QString::fromUtf8(d.caption) : QXFrame::PartNameCaption;
        grid->addWidget(new QLabel(caption.isEmpty() ? QStringLiteral("存货") : caption, this), i + 1, 0);
        edCode[i] = new QLineEdit(this);
        edCode[i]->setObjectName(QStringLiteral("edCode%1").arg(i));
        edName[i] = new QLineEdit(this);
        edName[i]->setObjectName(QStringLiteral("edName%1").arg(i));
        ReadOnlyLook(edName[i], true);
        edName[i]->setFocusPolicy(Qt::NoFocus);
        btnPick[i] = new QToolButton(this);
        btnPick[i]->setText(QStringLiteral("…"));
        grid->addWidget(edCode[i], i + 1, 1);
        grid->addWidget(btnPick[i], i + 1, 2);
        grid->addWidget(edName[i], i + 1, 3);
        const Item item = Item(i);
        connect(edCode[i], &QLineEdit::editingFinished, this, [this, item] { CodeEdited(item); });
        connect(btnPick[i], &QToolButton::clicked, this, [this, item] { Pick(item); });
    }
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid);
    AutoPostRows::OkCancelRow(this, outer, btnOk, btnCancel);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(edProject, &QComboBox::activated, this, [this](int index) {
        if (m_row)
            SetProject(edProject->itemData(index).toString());
    });
    resize(520, sizeHint().height());
}

TFinGLAutoPostItemForm::~TFinGLAutoPostItemForm() = default;

bool TFinGLAutoPostItemForm::Editable(const QString& acItemFormat, Item item)
{
    return acItemFormat.contains(QLatin1String(kItems[item].format));
}

void TFinGLAutoPostItemForm::Bind(ClientDataSet& row)
{
    m_row = &row;
    if (row.State() != platform::dsEdit && row.State() != platform::dsInsert)
        row.Edit();
    // The project list: the shell's projects by code, an empty entry first.
    edProject->clear();
    edProject->addItem(QString(), QString());
    if (ClientDataSet* projects = ProjectList(); projects && projects->Active()) {
        for (projects->First(); !projects->Eof(); projects->Next())
            edProject->addItem(Text(*projects, "ProjCode"), Text(*projects, "Project"));
    }
    const QString format = Text(row, "ACItemFormat");
    for (int i = 0; i < ItemCount; ++i) {
        const bool on = Editable(format, Item(i));
        ReadOnlyLook(edCode[i], !on);
        btnPick[i]->setEnabled(on);
    }
    ShowRow();
}

void TFinGLAutoPostItemForm::ShowRow()
{
    const QString project = Text(*m_row, "Project");
    int at = edProject->findData(project);
    if (at < 0 && !project.isEmpty()) {
        edProject->addItem(project, project);
        at = edProject->count() - 1;
    }
    edProject->setCurrentIndex(std::max(at, 0));
    for (int i = 0; i < ItemCount; ++i) {
        edCode[i]->setText(Text(*m_row, kItems[i].codeField));
        edName[i]->setText(Text(*m_row, kItems[i].nameField));
    }
}

void TFinGLAutoPostItemForm::SetProject(const QString& project)
{
    Put(*m_row, "Project", project.isEmpty() ? Variant::Null() : Variant(project));
}

bool TFinGLAutoPostItemForm::SetCode(Item item, const QString& typed)
{
    const ItemDef& d = kItems[item];
    const QString code = typed.trimmed();
    if (code.isEmpty()) {
        Put(*m_row, d.idField, Variant::Null());
        Put(*m_row, d.codeField, Variant::Null());
        Put(*m_row, d.nameField, Variant::Null());
        if (item == Warehouse)
            Put(*m_row, "FTCode", Variant::Null());
        ShowRow();
        return true;
    }
    m_lookup->Close();
    m_lookup->SetProviderName(QLatin1String(d.provider));
    m_lookup->SetCommandText(QStringLiteral("TOP 1 WHERE ") + QLatin1String(d.codeField) + QStringLiteral(" Like ") +
                             ShellText::Quoted(code + u'%') + QLatin1String(d.order));
    m_lookup->Open();
    if (m_lookup->IsEmpty()) {
        const QString caption = QXFrame::PartNameCaption.isEmpty() ? QStringLiteral("存货") : QXFrame::PartNameCaption;
        QXUtils::ShowWarningInfo(*d.notFound ? QString::fromUtf8(d.notFound)
                                             : QStringLiteral("未找到指定") + caption + QStringLiteral("编码记录！"));
        ShowRow();
        return false;
    }
    TakePicked(item, *m_lookup);
    return true;
}

void TFinGLAutoPostItemForm::TakePicked(Item item, const ClientDataSet& picked)
{
    const ItemDef& d = kItems[item];
    if (item == Warehouse) {
        Put(*m_row, "FTCode", Variant(Text(picked, "FTCode")));
    } else if (const platform::Field* id = picked.FindField(QLatin1String(d.idField))) {
        Put(*m_row, d.idField, id->Value());
    }
    Put(*m_row, d.codeField, Variant(Text(picked, d.codeField)));
    Put(*m_row, d.nameField, Variant(Text(picked, d.nameSource)));
    ShowRow();
}

void TFinGLAutoPostItemForm::CodeEdited(Item item)
{
    if (!m_row || edCode[item]->isReadOnly())
        return;
    const QString typed = edCode[item]->text().trimmed();
    if (typed == Text(*m_row, kItems[item].codeField))
        return;
    if (!SetCode(item, typed))
        edCode[item]->setFocus();
}

void TFinGLAutoPostItemForm::Pick(Item item)
{
    if (!m_row || edCode[item]->isReadOnly())
        return;
    TSelListForm*& picker = m_pickers[item];
    if (!picker) {
        switch (item) {
        case Supplier: picker = TQXCustomForm::Create<TSelSupplierForm>(this); break;
        case Customer: picker = TQXCustomForm::Create<TSelCustomerForm>(this); break;
        case Dept: picker = TQXCustomForm::Create<TSelDeptForm>(this); break;
        case Employee: picker = TQXCustomForm::Create<TSelEmployeeForm>(this); break;
        case Warehouse: picker = TQXCustomForm::Create<TSelWHForm>(this); break;
        default: picker = TQXCustomForm::Create<TSelPartForm>(this); break;
        }
        picker->setWindowTitle(QStringLiteral("从清单选择"));
    }
    if (picker->exec() != QDialog::Accepted || !picker->cdsData->Active() || picker->cdsData->IsEmpty())
        return;
    TakePicked(item, *picker->cdsData);
}

QString TFinGLAutoPostItemForm::BuildItemDesc() const
{
    if (!m_row)
        return QString();
    const QString caption = QXFrame::PartNameCaption.isEmpty() ? QStringLiteral("存货") : QXFrame::PartNameCaption;
    return AutoPostRows::ItemDescText(edProject->currentText(), Text(*m_row, "SuppCode"), Text(*m_row, "CustCode"),
                                  Text(*m_row, "DeptCode"), Text(*m_row, "EmpCode"), Text(*m_row, "WHCode"), caption,
                                  Text(*m_row, "PartCode"));
}

bool TFinGLAutoPostItemForm::EditRow(QWidget* owner, TFinGLAutoPostItemForm*& form, ClientDataSet& row)
{
    if (!form)
        form = TQXCustomForm::Create<TFinGLAutoPostItemForm>(owner);
    form->Bind(row);
    if (form->exec() != QDialog::Accepted) {
        row.Cancel();
        return false;
    }
    row.Post();
    return true;
}

void TFinGLAutoPostItemForm::btnOkClick()
{
    if (!m_row)
        return;
    // Codes typed but not yet taken are looked up first.
    for (int i = 0; i < ItemCount; ++i)
        if (!edCode[i]->isReadOnly() && edCode[i]->text().trimmed() != Text(*m_row, kItems[i].codeField))
            if (!SetCode(Item(i), edCode[i]->text()))
                return;
    const QString desc = BuildItemDesc();
    // No item set: no text, so the line shows no item it does not carry.
    Put(*m_row, "ItemDesc", desc.isEmpty() ? Variant::Null() : Variant(desc));
    accept();
}
