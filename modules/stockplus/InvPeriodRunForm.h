#pragma once
// The layout and the steps that the two period-end run forms of the stock
// share (the costing run TInvCostKeeperMForm and the month-end close
// TInvPostMForm): a shown period (year and number in two read-only spin
// editors under "会计期间    "), two operations as radio buttons under
// "处理方式    ", the run button and a red hint line.
//
// - Every read goes through the one dataset cdsPublic (closed, given the
//   provider and the command text, opened again).
// - ReadOptions reads QX_SysInitInfo; with `toShell` the packet replaces
//   the data of the shell's CDS_SysInitInfo, so every form of the client
//   sees the current options.
// - A run is one batch "-- rights: <type>" + "exec <routine> <PeriodID>,
//   '<first day>','<last day>'<tail>", the days as ISO dates, sent through
//   the checked ExecuteBatch under the shell's wait state. The routine
//   re-checks the period under its lock and refuses with its own text: that
//   text goes to the error dialog; the completion text is shown only when
//   the routine succeeded.
// - The run button needs full access (level 1) to the form's object type.

#include "framework/QXCustomChildForm.h"

#include <QDate>
#include <QString>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

namespace platform {
class ClientDataSet;
}

namespace stockplus {

class TInvPeriodRunForm : public TQXCustomChildForm {
    Q_OBJECT
public:
    struct Texts {
        const char* objectName;
        const char* caption;
        int objType;
        const char* firstName; // the radio button selected at the start; null: no operation choice
        const char* firstText;
        const char* secondName;
        const char* secondText;
        const char* runText;
        const char* infoText; // lbInfo's hint while the run is impossible
    };

    // ---- controls
    QSpinBox* edYear = nullptr;
    QSpinBox* edPeriodNo = nullptr;
    QPushButton* btnRun = nullptr;
    QLabel* lbInfo = nullptr;
    platform::ClientDataSet* cdsPublic = nullptr;

    // ---- state: the shown period and the options last read
    int PeriodID = 0;
    int PeriodYear = 0;
    int PeriodNo = 0;
    int GLStartPeriodID = 0;
    int GLNowPeriodID = 0;
    int InvStartPeriodID = 0;
    int InvNowPeriodID = 0;

    // A period row; id 0 when the read found none.
    struct Period {
        int id = 0;
        int year = 0;
        int no = 0;
        QDate from;
        QDate to;
        bool invPost = false;
    };

    void PrepareModule(bool& canShow) override;

    // The batch text of a run of routine on period (tail follows the last
    // day's quote, e.g. ",1").
    QString RunBatch(const QString& routine, const Period& period, const QString& tail = QString()) const;

protected:
    TInvPeriodRunForm(const Texts& texts, QWidget* parent = nullptr);
    ~TInvPeriodRunForm() override;

    QRadioButton* FirstChoice() const { return m_first; }
    // Puts a section of the form's own under the last one, above lbInfo.
    void AddSection(QWidget* section);
    // The command text of the costing's due period for the options last
    // read: the first period not closed for the stock from the ledger's
    // current period, or from the current inventory period when that is
    // earlier (inventory started).
    QString CostingDuePeriodText() const;
    // Just before a run: reads the options and the costing's due period
    // again into due; when it is not the shown one, shows movedOn as
    // information, shows the new period (none: the run disabled with
    // movedOn as the hint) and answers false.
    bool CostingPeriodStill(const QString& movedOn, Period& due);
    // lbInfo's text while the run is impossible (ledger or inventory not
    // started).
    const QString& StartHint() const { return m_startHint; }
    QRadioButton* SecondChoice() const { return m_second; }

    // QX_SysInitInfo into the kept option ids (toShell: into the shell's
    // CDS_SysInitInfo too).
    void ReadOptions(bool toShell);
    // The first QX_FINPostingPeriods row of the command text.
    Period ReadPeriod(const QString& commandText);
    // Keeps the period as the shown one and puts it into the editors (none:
    // id 0, the server date's year and number 1).
    void KeepPeriod(const Period& period);
    // The year of the server date and number 1 in the editors (the kept id
    // stays).
    void ShowServerYear();
    void ShowKept();
    // Run possible: btnRun enabled when on and the user has full access;
    // lbInfo shows hint when not empty, else it is hidden.
    void SetRunnable(bool on, const QString& hint = QString());
    // Asks question; false on anything but 是.
    static bool Ask(const QString& question);
    // Sends the batch under the wait state; the routine's error to the
    // error dialog (false), else the completion text (true).
    bool Run(const QString& batch, const QString& completion);

private:
    QString m_caption;
    QString m_startHint;
    QRadioButton* m_first = nullptr;
    QRadioButton* m_second = nullptr;
    QVBoxLayout* m_outer = nullptr;
};

} // namespace stockplus
