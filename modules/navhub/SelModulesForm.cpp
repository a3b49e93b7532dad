/*
 * Lets a user pick one system module from a searchable list. Text typed in the search field
 * becomes an SQL condition in KeyWhereText, and LoadData reloads the list with it; the fixed
 * condition and the order are set once in the constructor. Choose puts the picked row's MCode in
 * KeyValue and accepts, so the caller reads KeyValue after the dialog closes.
 */
#include "modules/navhub/SelModulesForm.h"
#include "platform/sql/SqlLiteral.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QSignalBlocker>

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::Variant;

namespace {

using platform::sql::DoubledQuotes;

// Not auto-default, so Enter in the search field presses none of these buttons.
TQXBitBtn* AddButton(QWidget* parent, QBoxLayout* row, const QString& caption, const QString& name)
{
    auto* button = new TQXBitBtn(parent);
    button->SetCaption(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

} // namespace

TSelModulesForm::TSelModulesForm(QWidget* parent) : TDocFindForm(parent)
{
    setObjectName(QStringLiteral("SelModulesForm"));
    setWindowTitle(QStringLiteral("从清单选择"));
    m_list = CreateClientDataSet(QStringLiteral("cdsData"));
    m_list->SetProviderName(QStringLiteral("SYS_SMModules"));
    FixedWhereText = QStringLiteral("InnerUse = 0");
    OrderText = QStringLiteral("MCode");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral(" 系统模块"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    top->addWidget(title);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("查找 - "), this));
    m_value = new platform::ui::TextEdit(this);
    m_value->setObjectName(QStringLiteral("edValue"));
    m_value->setMinimumWidth(180);
    connect(m_value, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        // Exceptions must not escape a Qt slot, so a failed load is shown here and the dialog
        // stays open.
        try {
            Search();
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    });
    top->addWidget(m_value);
    connect(AddButton(this, top, QStringLiteral("查找"), QStringLiteral("btnFind")), &QPushButton::clicked, this, [this] {
        try {
            FindData();
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    });
    layout->addLayout(top);

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(m_list);
    view->SetKeyFieldNames(QStringLiteral("MCode"));
    view->SetEditing(false);
    view->SetRowSelect(true);
    const std::tuple<const char*, const char16_t*, int> columns[] = {
        {"MCode", u"模块号", 80}, {"MDesc", u"模块描述", 200}, {"SearchOne", u"自由文本", 160}, {"DllFile", u"所属文件", 140}};
    for (const auto& [field, caption, width] : columns) {
        platform::ui::GridColumn* c = view->CreateColumn(QString::fromLatin1(field));
        c->SetCaption(QString::fromUtf16(caption));
        c->SetWidth(width);
    }
    // Tested here because Choose closes the dialog when there is no row; a double-click on an
    // empty list does nothing instead.
    connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_list->Active() && !m_list->IsEmpty())
            Choose();
    });
    layout->addWidget(grid, 1);
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(m_list);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    connect(AddButton(this, buttons, QStringLiteral("选择"), QStringLiteral("btnSelect")), &QPushButton::clicked, this,
            [this] { Choose(); });
    connect(AddButton(this, buttons, QStringLiteral("取消"), QStringLiteral("btnCancel")), &QPushButton::clicked, this,
            [this] { reject(); });
    layout->addLayout(buttons);
    resize(660, 348);
}

// GL gives MCode Like 'GL%', Like '%GL%' for MDesc, SearchOne and SearchTwo, and DllFile = 'GL',
// joined by OR: a code must start with the text, a file name must equal it. Quotes are doubled so
// that one in the text does not end the SQL literal. SearchTwo has no grid column, so a row can
// match with no visible reason.
QString TSelModulesForm::SearchCondition(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QString v = DoubledQuotes(text);
    return QStringLiteral("MCode Like '") + v + QStringLiteral("%'") + QStringLiteral(" OR MDesc Like '%") + v +
           QStringLiteral("%'") + QStringLiteral(" OR SearchOne Like '%") + v + QStringLiteral("%'") +
           QStringLiteral(" OR SearchTwo Like '%") + v + QStringLiteral("%'") + QStringLiteral(" OR DllFile = '") + v +
           QStringLiteral("'");
}

// Clearing the field after a search still reloads, since KeyWhereText holds the old condition;
// with none before and none now, nothing would change.
void TSelModulesForm::Search()
{
    const QString condition = SearchCondition(m_value->EditText());
    if (condition.isEmpty() && KeyWhereText.isEmpty())
        return;
    KeyWhereText = condition;
    LoadData(true);
}

// The condition is the caller's and may differ from what SearchCondition makes of the text. The
// blocker keeps the new text from starting Search, which would replace it. A list not yet open is
// left for showEvent to load.
void TSelModulesForm::SetSearch(const QString& text, const QString& condition)
{
    {
        const QSignalBlocker block(m_value);
        m_value->SetEditText(text);
    }
    KeyWhereText = condition;
    if (m_list->Active())
        LoadData(true);
}

// With no row to take, selecting works as a cancel.
void TSelModulesForm::Choose()
{
    if (!m_list->Active() || m_list->IsEmpty()) {
        reject();
        return;
    }
    KeyValue = m_list->FieldByName(QStringLiteral("MCode")).Value();
    accept();
}

// KeyValue is cleared so that a cancelled run does not return an earlier pick. An open list is
// kept as it is; one that is still closed after a failed load is tried again at the next show.
void TSelModulesForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        KeyValue = Variant::Null();
        if (!m_list->Active()) {
            try {
                LoadData(true);
            } catch (const platform::Error& e) {
                QXUtils::ShowErrorInfo(e.Message());
            }
        }
    }
    TDocFindForm::showEvent(event);
}
