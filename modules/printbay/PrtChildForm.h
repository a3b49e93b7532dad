#pragma once
// TPrtChildForm: what the list print form (TPrtBrowseChildForm, "PRTB") and
// the document print form (TPrtDocChildForm, "PRTD") share — the toolbar,
// the embedded preview, the template catalogue of the object type
// (ENV_EnvPrintTemplates) with its placeholder "无打印模板", the remembered
// template per object type (prtm/PrintXML.loc), the template fetch (the
// server's copy, the local prtm/<id>.prm, else null.prm), the template
// commands (choose, new, rename, delete, save as, import, export, design)
// and the variables every template gets. The two forms differ in their
// datasets, their "R" step, their rendering and their printing; the few
// differences of the shared parts are the Kind given to the constructor.
//
// Template commands that change the catalogue or the server's copy (design,
// new, rename, delete, save as, import) are enabled with level 1 on the
// object type (a manager has it on every type), as the server requires for
// SavePrintTemplate and for writes to the catalogue; choose, export and
// print are every user's.

#include "framework/QXCustomChildForm.h"
#include "platform/report/Report.h"
#include "platform/ui/ReportPrint.h"

#include <functional>
#include <memory>

class QLabel;
class QFrame;
class QPrinter;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
class Field;
namespace ui {
class ReportPreview;
}
} // namespace platform

class TPrtChildForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    enum class Kind { List, Document };
    ~TPrtChildForm() override;

    void PrepareModule(bool& canShow) override;
    void Save() override;
    void ToWord() override;
    void ToExcel() override;

    // The form's parts (tests reach them).
    platform::ClientDataSet& Templates() const { return *cdsTemplates; }
    platform::report::Report& Report() { return m_report; }
    platform::ui::ReportPreview* Preview() const { return frxPreview; }
    QString TemplateID() const { return m_templateID; }
    QString TemplateName() const;
    QString TemplateFolder() const { return m_templateFolder; }
    void SetTemplateFolder(const QString& folder) { m_templateFolder = folder; }
    QString SysCurrName() const { return m_sysCurrName; }

    // Selects a template of the catalogue by id as the choice dialog does:
    // renders with the reload flag and remembers it as the object type's
    // default. False when the catalogue has no such id.
    bool ChooseTemplate(const QString& id);
    virtual void Render(bool reload) = 0;

    // The template commands of the toolbar.
    void SelectTemplateDialog();
    void NewTemplate();
    void RenameTemplate();
    void DeleteTemplate();
    void SaveAsTemplate();
    void ImportTemplate();
    void ExportTemplate();
    void Design();

    // The proposed file name of an export: title + "-" + the template name
    // with every "*" as "X".
    QString ExportFileName() const;

    // The Excel export of the form's preview (btnToExcel and ToExcel).
    struct ExcelSettings {
        bool cellsAsText = false;       // numbers written as texts
        bool openAfterExport = false;   // the file opened with the desktop's program
        bool askOverwrite = true;       // the save dialog asks before replacing a file
    };
    const ExcelSettings& Excel() const { return m_excel; }

    TQXSpeedButton* sbDesign = nullptr;
    TQXSpeedButton* sbOpen = nullptr;
    TQXSpeedButton* btnExfile = nullptr;
    TQXSpeedButton* sbDelete = nullptr;
    TQXSpeedButton* sbCopyToNew = nullptr;
    TQXSpeedButton* btnNew = nullptr;
    QLabel* plTName = nullptr;
    TQXSpeedButton* btnSelect = nullptr;
    TQXSpeedButton* btnEdit = nullptr;
    TQXSpeedButton* sbZoom = nullptr;
    TQXSpeedButton* sbOnePage = nullptr;
    TQXSpeedButton* sbPageWidth = nullptr;
    TQXSpeedButton* btnToExcel = nullptr;
    TQXSpeedButton* sbPrint = nullptr;
    QFrame* navSeparator = nullptr;
    TQXSpeedButton* sbFrist = nullptr;
    TQXSpeedButton* sbPrior = nullptr;
    TQXSpeedButton* sbNext = nullptr;
    TQXSpeedButton* sbLast = nullptr;

protected:
    TPrtChildForm(Kind kind, QWidget* parent);

    bool QueryFormInterface(const QUuid& iid, void** object) override;

    // Record navigation of the form (sbFrist … sbLast).
    virtual void First() = 0;
    virtual void Prior() = 0;
    virtual void Next() = 0;
    virtual void Last() = 0;
    virtual void PrintAll() = 0;

    // "O": the catalogue of the object type reloaded and the remembered
    // default selected quietly; an empty catalogue gets the placeholder
    // (selected in the document form).
    void LoadTemplates();
    // The "R" step's choice: the requested id when the catalogue has it;
    // else, with nothing requested, the id in own (a PrintTemplateID of the
    // data) when the catalogue has it, or else the current selection, or
    // the catalogue's first row. A requested id the catalogue lacks keeps
    // the selection (the remembered default, or none). Quiet: the caller
    // renders.
    void ChooseForRun(const platform::Field* own);
    // After a move to a record with its own template: selects it through
    // the choice handler (true) unless it is empty, chosen or unknown.
    bool ChooseOwnTemplate(const platform::Field* own);
    // The template of the selection loaded (every failure swallowed into
    // failure) and plTName updated.
    void FetchTemplate(QString& failure);
    // "IncName", "Address", "Telephone", "Fax".
    void SetCompanyVariables();
    // "UserName", "SysCurrCode", "SysCurrName".
    void SetSessionVariables();
    void ShowPrepared();
    void Warn(const QString& text);
    void UpdateTemplateCommands();

    // A run of print jobs on one printer (a batch, the records of a
    // multi-record list): the first job may show the print dialog, the
    // later ones go where it chose. A printer that writes a file writes
    // each later job beside the first, named after the job (so no job
    // overwrites another).
    void BeginPrintRun();
    platform::ui::PrintResult PrintJob(const QString& jobName, bool showDialog);
    void EndPrintRun();

    static QString Quoted(const QString& text);
    static void LoadPacket(platform::ClientDataSet& target, const platform::Variant& value);
    static QString EmptyStructure(const platform::ClientDataSet& source);
    static void CopyRow(const platform::ClientDataSet& source, platform::ClientDataSet& target);

    platform::ClientDataSet* cdsTemplates = nullptr;
    platform::ui::ReportPreview* frxPreview = nullptr;
    platform::report::Report m_report;
    ExcelSettings m_excel;

    QString m_requestedID;
    QString m_templateID;
    QString m_sysCurrName = QStringLiteral("人民币");
    QString m_templateFolder;
    bool m_loading = false;
    bool m_choosing = false;

private:
    class EditActionsImpl;

    bool IsPlaceholder() const;
    void AppendTemplateRow(const QString& name);
    bool ApplyCatalogue();
    bool SendTemplate(const QString& id);
    bool AskName(const QString& initial, QString& name);
    void RememberDefault();
    QString RememberedDefault() const;
    QString FallbackFile() const;
    void Select(const QString& id);

    Kind m_kind;
    std::unique_ptr<EditActionsImpl> m_editIntf;
    std::unique_ptr<QPrinter> m_printer;
    bool m_firstJob = true;
};
