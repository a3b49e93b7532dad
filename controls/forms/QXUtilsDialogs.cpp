#include "controls/forms/QXUtilsDialogs.h"

#include "controls/forms/QXMsgDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace QXUtils {

namespace {

// Shows a dialog made over the active window and returns its result. The
// owner may go away while the dialog runs; the dialog is freed either way.
template <class Dialog>
int Run(const QString& text)
{
    QPointer<Dialog> dialog = new Dialog(QApplication::activeWindow());
    dialog->AfterConstruction();
    dialog->lbInfo->setText(text);
    const int result = dialog->exec();
    delete dialog.data();
    return result;
}

} // namespace

void ShowErrorInfo(const QString& text)
{
    Run<TErrorInfoFrom>(text);
}

void ShowWarningInfo(const QString& text)
{
    Run<TWarningInfoFrom>(text);
}

void ShowInformation(const QString& text)
{
    Run<TInformationFrom>(text);
}

int AskQuestion(const QString& text)
{
    return Run<TAskDialogFrom>(text);
}

int AskSave(const QString& text)
{
    return Run<TAskSaveFrom>(text);
}

} // namespace QXUtils
