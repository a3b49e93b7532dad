#pragma once
// TPrtBrowseChildForm ("PRTB", "打印预览"): the list print form. A list
// hands it its rows ("D" "DATA"), its heading record ("D" "WHERE"), column
// captions ("D" "COLUMNSNAME"), a template id ("Value" "TemplateID") and
// "R" (with "KeyFieldName"), after "O" (title, object type) and, for one
// report per record, "S" ("MPRINT" or "XMLData" with the record key
// field). "R" chooses the template and renders: the template fetched from
// the server (a local copy in prtm/, or prtm/null.prm), variables from the
// session, filler rows to whole pages or page groups per document, then
// the preview. See modules/printbay/README.md.

#include "framework/QXCustomChildForm.h"
#include "platform/report/Report.h"

#include <memory>

class QLabel;
class TQXSpeedButton;

namespace platform {
class ClientDataSet;
namespace ui {
class ReportPreview;
}
} // namespace platform

class TPrtBrowseChildForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    explicit TPrtBrowseChildForm(QWidget* parent = nullptr);
    ~TPrtBrowseChildForm() override;

    void SetModuleParams(const QString& kind, const QString& name, const platform::Variant& value) override;
    void PrepareModule(bool& canShow) override;
    void Save() override;
    void Print() override;
    void ToWord() override;
    void ToExcel() override;

    // The form's parts (tests reach them).
    platform::ClientDataSet& Data() const { return *cdsData; }
    platform::ClientDataSet& Where() const { return *cdsWhere; }
    platform::ClientDataSet& Templates() const { return *cdsTemplates; }
    platform::report::Report& Report() { return m_report; }
    platform::ui::ReportPreview* Preview() const { return frxPreview; }
    QString TemplateID() const { return m_templateID; }
    QString TemplateName() const;
    QString TemplateFolder() const { return m_templateFolder; }
    void SetTemplateFolder(const QString& folder) { m_templateFolder = folder; }
    bool MultiRecord() const { return m_multiRecord; }
    // Chooses a template of the catalogue by id (as the choice dialog does)
    // and renders; remembered as the object type's default.
    bool ChooseTemplate(const QString& id);
    void Render(bool reload);
    void First();
    void Prior();
    void Next();
    void Last();
    // Prints as sbPrint does.
    void PrintAll();
    void Design();

    TQXSpeedButton* sbDesign = nullptr;
    TQXSpeedButton* btnSelect = nullptr;
    TQXSpeedButton* sbZoom = nullptr;
    TQXSpeedButton* sbOnePage = nullptr;
    TQXSpeedButton* sbPageWidth = nullptr;
    TQXSpeedButton* btnToExcel = nullptr;
    TQXSpeedButton* sbPrint = nullptr;
    TQXSpeedButton* sbFrist = nullptr;
    TQXSpeedButton* sbPrior = nullptr;
    TQXSpeedButton* sbNext = nullptr;
    TQXSpeedButton* sbLast = nullptr;
    QLabel* plTName = nullptr;

private:
    void LoadTemplates();
    void SelectTemplate(const QString& id);
    void RememberDefault();
    QString RememberedDefault() const;
    void FetchTemplate();
    void SetVariables();
    void FillRows();
    void BuildCurrentRecord();
    void UpdateNavigation();
    void AfterMove();
    void Warn(const QString& text);
    static void LoadPacket(platform::ClientDataSet& target, const platform::Variant& value);

    platform::ClientDataSet* cdsData = nullptr;
    platform::ClientDataSet* cdsWhere = nullptr;
    platform::ClientDataSet* cdsColumnsName = nullptr;
    platform::ClientDataSet* cdsDatas = nullptr;
    platform::ClientDataSet* cdsWheres = nullptr;
    platform::ClientDataSet* cdsTemplates = nullptr;
    platform::ui::ReportPreview* frxPreview = nullptr;
    platform::report::Report m_report;

    QString m_requestedID;
    QString m_templateID;
    QString m_keyFieldName;
    bool m_multiRecord = false;
    bool m_packetPerRecord = false;
    QString m_recordKeyField;
    QString m_whereStructure, m_dataStructure;
    int m_receivedRows = 0;
    QString m_sysCurrName = QStringLiteral("人民币");
    QString m_templateFolder;
    bool m_loading = false;
    bool m_choosing = false;
};
