#pragma once
// The node editor of the main console's module tree: the node's caption
// and, optionally, the code of the module it opens. The module row of the
// code (SYS_SMModules) is kept in Modules(): on show it is read for the
// code whatever the module (so a node that uses an internal module still
// shows its description); a typed code is checked against the modules a
// user may pick (InnerUse = 0) and refused with "输入系统模块号不存在。".
// A caption left empty keeps the dialog open with a status-bar warning.
//
// The caller sets the OK caption ("创建" or "修改") and, for a change, the
// caption and code; after OK it reads DirName(), ModuleNo() and the
// current row of Modules() (none for a folder).
//
// Widget names: "edDirName", "edModuleNo" (with a list button),
// "edModuleDesc" (bound to SearchOne), "btnOk", "btnCancel".

#include "framework/QXDialogForms.h"

class TQXBitBtn;
class TSelModulesForm;

namespace platform::ui {
class ButtonEdit;
class TextEdit;
} // namespace platform::ui

class TNodeDirForm : public TChildDialogForm {
    Q_OBJECT
public:
    explicit TNodeDirForm(QWidget* parent = nullptr);
    ~TNodeDirForm() override;

    void SetOkCaption(const QString& caption);
    void SetDirName(const QString& text);
    void SetModuleNo(const QString& code);
    QString DirName() const;
    QString ModuleNo() const;
    platform::ClientDataSet* Modules() const { return m_modules; }
    // The picker, made on first use.
    TSelModulesForm* Picker() const { return m_picker.get(); }

    // The list button: picks a module and takes its code (and its
    // description as the caption when that is empty).
    void PickModule();
    // The typed code: false (after the error) when no module a user may
    // pick has it.
    bool ValidateModuleNo();
    // OK: closes when the caption is not empty.
    void Confirm();

    static QString ModuleText(const QString& code, bool pickableOnly);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ReadModule(bool pickableOnly);
    void UpdateOk();

    platform::ClientDataSet* m_modules = nullptr;
    platform::ui::TextEdit* m_dirName = nullptr;
    platform::ui::ButtonEdit* m_moduleNo = nullptr;
    platform::ui::TextEdit* m_moduleDesc = nullptr;
    TQXBitBtn* m_ok = nullptr;
    std::unique_ptr<TSelModulesForm> m_picker;
};
