#pragma once
// The stock enquiry dialog (caption "存货查询"): one item's totals at one
// site and its stock per warehouse. Plug-ins open it through the shell's
// ShowPartInfo; the shell makes it once through the factory registered by
// RegisterPartInfoDialog and keeps it until re-login or shut-down.
//
// Datasets on the shell's connection: QX_BMListPlant (sites),
// QX_BMListFTMateriel (the item at the site) and QX_BMListWHMateriel (the
// warehouses). The average price and present value show only to users
// with a right on object type 1110 or 2101. Choosing another site reloads
// the same item there. Server errors reach the caller; the wait ends in
// every case.

#include "client/ShellExport.h"
#include "client/ShellFrame.h"
#include "controls/forms/QXFrame.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TChildShell;
namespace platform {
class ClientDataSet;
}
namespace platform::remote {
class ServerConnection;
}
namespace platform::ui {
class LookupComboBox;
}

class TALLY_SHELL_EXPORT TWHPartsInfoForm : public TQXCustomForm, public IQXPartInfoDialog {
    Q_OBJECT
public:
    // centreOn: the window the dialog is centred on when shown (the main
    // window); the dialog has no owner.
    explicit TWHPartsInfoForm(TChildShell& shell, QWidget* centreOn = nullptr);
    ~TWHPartsInfoForm() override;

    // Gives the connection to the three datasets and opens the site list.
    void SetConnection(platform::remote::ServerConnection& connection);
    // Loads the item at the site (no showing).
    void LoadPart(const QString& siteCode, int partID);
    // IQXPartInfoDialog: LoadPart, then the modal show.
    void ShowPart(const QString& siteCode, int partID) override;

    platform::ClientDataSet& cdsPlant() const { return *m_plant; }
    platform::ClientDataSet& cdsFTMateriel() const { return *m_item; }
    platform::ClientDataSet& cdsWHMateriel() const { return *m_warehouses; }
    int PartID() const { return m_partID; }

    platform::ui::LookupComboBox* edFTCode = nullptr;
    platform::ui::Grid* Grid = nullptr;
    QLabel* lbAvgPrice = nullptr;     // "平均价:"
    QLabel* lbAvgPriceValue = nullptr;
    QLabel* lbAvgValue = nullptr;     // "现值:"
    QLabel* lbAvgValueValue = nullptr;
    QPushButton* btnCancel = nullptr;

    // The quantity display format of the header and the grid.
    static inline const QString QuantityFormat = QStringLiteral(",0.######;-,0.######");

protected:
    void showEvent(QShowEvent* event) override;

private:
    void edFTCodeChanged();
    void UpdateFooter();

    TChildShell& m_shell;
    QWidget* m_centreOn;
    std::unique_ptr<platform::ClientDataSet> m_plant, m_item, m_warehouses;
    int m_partID = 0;
    bool m_loading = false;
};

// Registers the dialog as the shell's stock enquiry (SetPartInfoFactory):
// made on first use with the shell's connection, centred on centreOn.
TALLY_SHELL_EXPORT void RegisterPartInfoDialog(TChildShell& shell, QWidget* centreOn);
