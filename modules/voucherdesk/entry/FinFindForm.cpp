/*
 * Builds a pick-list dialog from a provider name and a set of columns, and returns the chosen
 * row's DocEntry in KeyValue. Each time the dialog is opened, showEvent clears KeyValue and loads
 * the list; searching and filtering then work on the same cdsData, and Choose ends the dialog.
 * Loading, Search and FindData go through Run, which turns a platform::Error into a message and
 * leaves the dialog open.
 */
#include "modules/voucherdesk/entry/FinFindForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

TFinFindForm::TFinFindForm(const QString& objectName, const QString& title, const QString& provider,
                           std::initializer_list<Column> columns, QWidget* parent)
    : TDocFindForm(parent)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("从清单选择"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    // Only the provider is named here; the data is fetched in showEvent.
    cdsData->SetProviderName(provider);

    auto* layout = new QVBoxLayout(this);
    // Kept as a member so that a derived constructor can still insert its boxes between the title
    // and the search box.
    top = new QHBoxLayout;
    lbTitle = new QLabel(title, this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont titleFont = lbTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    lbTitle->setFont(titleFont);
    top->addWidget(lbTitle);
    top->addStretch(1);
    auto* valueLabel = new QLabel(QStringLiteral("查找(&B) - "), this);
    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setFixedWidth(180);
    // The buddy makes the label's Alt+B shortcut put the cursor in the search box.
    valueLabel->setBuddy(edValue);
    top->addWidget(valueLabel);
    top->addWidget(edValue);
    btnFind = new TQXBitBtn(this);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFind->SetCaption(QStringLiteral("查找..."));
    // A push button in a dialog is auto-default unless told otherwise, and Enter in the search box
    // would then also click it. All three buttons switch this off, so Enter only searches.
    btnFind->setAutoDefault(false);
    top->addWidget(btnFind);
    layout->addLayout(top);
    // Validation: Enter, or leaving the box after a change.
    const auto validate = [this] {
        // Leaving the box untouched must not search again; the flag is set by the user's typing,
        // not by setText.
        if (!edValue->isModified())
            return;
        edValue->setModified(false);
        Run([this] { Search(); });
    };
    connect(edValue, &QLineEdit::returnPressed, this, [this] {
        // Enter emits returnPressed and then editingFinished. Clearing the flag here makes
        // validate return at once, so one Enter gives one search. Enter searches even when the
        // text is unchanged.
        edValue->setModified(false);
        Run([this] { Search(); });
    });
    connect(edValue, &QLineEdit::editingFinished, this, validate);
    connect(btnFind, &QPushButton::clicked, this, [this] { Run([this] { FindData(); }); });

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    tvData->SetKeyFieldNames(QStringLiteral("DocEntry"));
    tvData->SetEditing(false);
    tvData->SetRowSelect(true);
    for (const Column& c : columns) {
        platform::ui::GridColumn* column = tvData->CreateColumn(QLatin1String(c.field));
        // The object name is the view's name plus the field, for example "tvDataDocEntry".
        column->setObjectName(QStringLiteral("tvData") + QLatin1String(c.field));
        column->SetCaption(c.caption);
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
    }
    connect(tvData, &QAbstractItemView::doubleClicked, this, [this] {
        // Without this test a double click on an empty list would reach Choose and close the
        // dialog with Cancel.
        if (cdsData->Active() && !cdsData->IsEmpty())
            Choose();
    });
    layout->addWidget(grid, 1);
    AttachGrid(grid);
    SetGridView(tvData);
    SetMainDataSet(cdsData);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("选择"));
    btnOk->setAutoDefault(false);
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("取消"));
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    connect(btnOk, &QPushButton::clicked, this, [this] { Choose(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    layout->addLayout(buttons);
    resize(900, 460);
}

// Uses one unsigned pattern for both sections, so a negative amount shows without its sign:
// "#,##0.00;-#,##0.00" gives "#,##0.00;#,##0.00". Only a minus at the very start of the first
// section is removed.
QString TFinFindForm::UnsignedAmountFormat()
{
    QString section = QXDllExport::SysValues.CurFormat.section(u';', 0, 0).trimmed();
    if (section.startsWith(u'-'))
        section.remove(0, 1);
    if (section.isEmpty()) {
        // The digit count is held within 0 to 15; 2 gives "#,##0.00", while 0 or a negative count
        // gives "#,##0" without a decimal point.
        const int digits = qBound(0, QXDllExport::SysValues.CurDigit, 15);
        section = QStringLiteral("#,##0");
        if (digits > 0)
            section += u'.' + QString(digits, u'0');
    }
    return section + u';' + section;
}

void TFinFindForm::Choose()
{
    if (!cdsData->Active() || cdsData->IsEmpty()) {
        reject();
        return;
    }
    // Set before accept, so the key is in place when exec returns to the caller.
    KeyValue = cdsData->FieldByName(QStringLiteral("DocEntry")).Value();
    accept();
}

// Called from signal handlers and showEvent, where an exception must not travel on into Qt's event
// loop. Only platform::Error is caught.
void TFinFindForm::Run(const std::function<void()>& action)
{
    try {
        action();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

void TFinFindForm::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as restoring a minimised window; the
    // list and the user's position then stay as they are.
    if (!event->spontaneous()) {
        // Cleared before loading, so a cancelled dialog yields Null and not the key of an earlier
        // pick.
        KeyValue = platform::Variant::Null();
        Run([this] { LoadData(true); });
        tvData->setFocus();
    }
    TDocFindForm::showEvent(event);
}
