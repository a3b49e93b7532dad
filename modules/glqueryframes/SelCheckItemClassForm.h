#pragma once
// The check-item category picker ("从清单中选择"): the categories of one
// check class (QX_FINBaseACheckLevels, T0102053) as an expanded, read-only
// tree keyed by DacvLevelCode under PDacvLevelCode, showing DacvClassName.
// The caller sets Title, CheckClassID and LeafOnly, shows the dialog and on
// OK reads the current row of cdsData (DacvLevel, DacvClassCode,
// DacvLevelCode, DacvFullName, PDacvLevelCode). Made once by its caller and
// kept; every showing reloads the class's categories.

#include "framework/QXDialogForms.h"

#include <QString>

class QLabel;
class TQXBitBtn;

namespace platform::ui {
class DataTreeView;
} // namespace platform::ui

class TSelCheckItemClassForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TSelCheckItemClassForm(QWidget* parent = nullptr);

    QString Title = QStringLiteral("科目辅助核算项目分类");
    int CheckClassID = -1;   // ACheckID of the class whose categories are listed
    bool LeafOnly = true;    // only a category without sub-categories may be chosen

    platform::ClientDataSet* cdsData = nullptr;
    platform::ui::DataTreeView* tvData = nullptr;
    QLabel* lbTitle = nullptr;
    TQXBitBtn* btnOk = nullptr;
    TQXBitBtn* btnCancel = nullptr;

    // mrOk after a category was chosen, mrCancel otherwise. An open
    // instance is closed first.
    int ShowModal();
    // The steps of a showing: the title and the class's categories.
    void Prepare();
    // "选择" and a double-click: checks the chosen node (throws
    // platform::Error with the message when none is chosen, or an inner
    // one while LeafOnly) and closes with OK.
    void Choose();
    // The command text the categories are read with.
    static QString CommandText(int checkClassId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ChooseReported();
};
