/*
 * Lets the user type or spin one detail level and carries it between a condition record and the
 * dialog's own row. ChooseDetailLevels copies the level into cdsLevels and shows the dialog;
 * showEvent then brings both inputs in line with that row. Typed text and spun numbers both go
 * through TakeLevels with the same ItemLevels field. The condition record is written only after
 * the dialog was accepted, so a cancelled choice leaves it as it was. The button row and the
 * centring are free functions that other dialogs can call.
 */
#include "modules/glqueryframes/FinGLItemBalanceLevelForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/ListDialogColumns.h"
#include "framework/QXDialogForms.h"
#include "modules/glqueryframes/GLItemLevels.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

TFinGLItemBalanceLevelForm::TFinGLItemBalanceLevelForm(QWidget* parent) : TQXCustomForm(parent)
{
    setObjectName(QStringLiteral("FinGLItemBalanceLevelForm"));
    setWindowTitle(QStringLiteral("明细级次"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    cdsLevels = CreateClientDataSet(QStringLiteral("cdsLevels"));
    cdsLevels->AddField(QStringLiteral("ID"), platform::FieldType::Integer);
    cdsLevels->AddField(QStringLiteral("ItemLevels"), platform::FieldType::Integer);
    cdsLevels->CreateDataSet();
    // The row starts with ItemLevels null, which showEvent passes on as 0. It is posted at once so
    // that the dataset rests in browse state, which btnOkClick and ChooseDetailLevels test for.
    cdsLevels->Append();
    cdsLevels->FieldByName(QStringLiteral("ID")).SetAsInteger(1);
    cdsLevels->Post();

    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral("输入明细级次号："), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = lbTitle->font();
    bold.setBold(true);
    bold.setUnderline(true);
    lbTitle->setFont(bold);
    layout->addWidget(lbTitle);

    auto* row = new QHBoxLayout;
    lbLevels = new QLabel(QStringLiteral("明细级次"), this);
    lbLevels->setObjectName(QStringLiteral("lbLevels"));
    row->addWidget(lbLevels);
    edItemLevels = new platform::ui::MaskEdit(this);
    edItemLevels->setObjectName(QStringLiteral("edItemLevels"));
    edItemLevels->setFixedWidth(90);
    edItemLevels->SetAlignment(Qt::AlignLeft);
    // The start text and the spin value are set before the signals are connected below, so
    // building the dialog does not run the handlers.
    edItemLevels->SetEditValue(Variant(QStringLiteral("最低级")));
    row->addWidget(edItemLevels);
    sbItemLevels = new QSpinBox(this);
    sbItemLevels->setObjectName(QStringLiteral("sbItemLevels"));
    sbItemLevels->setRange(0, glqueryframes::kMaxItemLevels);
    sbItemLevels->setValue(1);
    sbItemLevels->setFixedWidth(18);
    sbItemLevels->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Without mouse tracking a widget receives move events only while a button is held;
    // eventFilter needs them on plain hovering too.
    sbItemLevels->setMouseTracking(true);
    sbItemLevels->installEventFilter(this);
    row->addWidget(sbItemLevels);
    row->addStretch(1);
    layout->addLayout(row);

    glqueryframes::AddDialogButtons(this, layout, btnOk, btnCancel, [this] { btnOkClick(); }, [this] { btnCancelClick(); });
    connect(edItemLevels, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        Variant value(edItemLevels->EditText());
        edItemLevelsPropertiesValidate(value);
    });
    connect(sbItemLevels, &QSpinBox::valueChanged, this, [this] { sbItemLevelsPropertiesEditValueChanged(); });
    setFixedSize(260, 130);
}

// Sets the caller's ok and cancel pointers by reference. The connections keep copies of the
// callbacks, so temporary lambdas may be passed, and with dialog as context they end when it is
// destroyed.
void glqueryframes::AddDialogButtons(TQXCustomForm* dialog, QBoxLayout* layout, TQXBitBtn*& ok, TQXBitBtn*& cancel,
                                const std::function<void()>& onOk, const std::function<void()>& onCancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok = ListDialogColumns::CreateButton(dialog, QStringLiteral("确认"), QStringLiteral("btnOk"));
    cancel = ListDialogColumns::CreateButton(dialog, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, onOk);
    QObject::connect(cancel, &QPushButton::clicked, dialog, onCancel);
}

int glqueryframes::ShowCentredModal(TQXCustomForm& dialog)
{
    const QRect main = TChildDialogForm::HostMainWindowRect();
    // rect() starts at 0,0, so its centre is half the dialog's size. For 260 by 130 that is (129,
    // 64), and a main window centred on (960, 540) puts the top left corner at (831, 476).
    dialog.move(main.center() - dialog.rect().center());
    return dialog.exec() == QDialog::Accepted ? mrOk : mrCancel;
}

int TFinGLItemBalanceLevelForm::ShowModal()
{
    return glqueryframes::ShowCentredModal(*this);
}

void TFinGLItemBalanceLevelForm::showEvent(QShowEvent* event)
{
    TQXCustomForm::showEvent(event);
    // Show the stored level (the caller may have changed the record).
    const platform::Field& levels = cdsLevels->FieldByName(QStringLiteral("ItemLevels"));
    glqueryframes::TakeLevels(sbItemLevels, edItemLevels, *cdsLevels, "ItemLevels", levels.IsNull() ? 0 : levels.AsInteger());
    btnOk->setFocus();
}

bool TFinGLItemBalanceLevelForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sbItemLevels && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
        sbItemLevelsMouseMove();
    return TQXCustomForm::eventFilter(watched, event);
}

void TFinGLItemBalanceLevelForm::btnOkClick()
{
    // Post runs only when an edit is pending. ChooseDetailLevels reads ItemLevels from this row
    // after the dialog has closed.
    if (cdsLevels->State() != platform::dsBrowse)
        cdsLevels->Post();
    done(QDialog::Accepted);
}

void TFinGLItemBalanceLevelForm::btnCancelClick()
{
    done(QDialog::Rejected);
}

void TFinGLItemBalanceLevelForm::edItemLevelsPropertiesValidate(Variant& value)
{
    glqueryframes::TakeLevels(sbItemLevels, edItemLevels, *cdsLevels, "ItemLevels", glqueryframes::TypedLevels(value));
}

// Runs on each change of the spin value, including one made in code by setValue, not just on a
// click on the arrows.
void TFinGLItemBalanceLevelForm::sbItemLevelsPropertiesEditValueChanged()
{
    btnOk->setFocus();
    glqueryframes::TakeLevels(sbItemLevels, edItemLevels, *cdsLevels, "ItemLevels", sbItemLevels->value());
}

void TFinGLItemBalanceLevelForm::sbItemLevelsMouseMove()
{
    glqueryframes::ShowLevels(sbItemLevels, *cdsLevels, "ItemLevels");
}

bool glqueryframes::ChooseDetailLevels(QWidget* owner, TFinGLItemBalanceLevelForm*& dialog, ClientDataSet& where)
{
    if (!dialog)
        dialog = new TFinGLItemBalanceLevelForm(owner);
    ClientDataSet& levels = *dialog->cdsLevels;
    // A cancelled dialog can leave cdsLevels in edit. Edit is then skipped and the leftover level
    // is overwritten with the record's.
    if (levels.State() == platform::dsBrowse)
        levels.Edit();
    levels.FieldByName(QStringLiteral("ItemLevels")).SetValue(where.FieldByName(QStringLiteral("DetailLevels")).Value());
    levels.Post();
    if (dialog->ShowModal() != mrOk)
        return false;
    // Edit is called only from browse state, so changes the caller has pending in the record stay
    // part of the same edit.
    if (where.State() == platform::dsBrowse)
        where.Edit();
    where.FieldByName(QStringLiteral("DetailLevels")).SetValue(levels.FieldByName(QStringLiteral("ItemLevels")).Value());
    return true;
}
