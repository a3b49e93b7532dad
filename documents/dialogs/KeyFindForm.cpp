// TKeyFindForm: search, choice and showing of the document finders.

#include "documents/dialogs/KeyFindForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

void TKeyFindForm::AddSearchBox(QHBoxLayout* row, const QString& label)
{
    row->addWidget(new QLabel(label, this));
    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setFixedWidth(200);
    connect(edValue, &QLineEdit::returnPressed, this, [this] {
        try {
            Search();
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    });
    row->addWidget(edValue);
}

void TKeyFindForm::Search()
{
    const QString text = edValue->text();
    if (text.isEmpty() && WhereText.isEmpty())
        return;
    WhereText = SearchFor(text);
    LoadData(true);
}

void TKeyFindForm::Choose()
{
    if (!cdsData->Active() || cdsData->IsEmpty()) {
        reject();
        return;
    }
    KeyValue = cdsData->FieldByName(QStringLiteral("DocEntry")).Value();
    accept();
}

void TKeyFindForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        KeyValue = platform::Variant::Null();
        try {
            LoadData(true);
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
        tvData->setFocus();
    }
    TDocFindForm::showEvent(event);
}
