#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Manutenzione archivi": the purge of old stock movements, the counters of the work year
// rebuilt, orphan payment articles and broken document links cleared, then the check and
// compaction of the file, with the firm held exclusively.
class frmManutenzione : public QDialog {
    Q_OBJECT
public:
    explicit frmManutenzione(QWidget* genitore = nullptr);

    void cmdOk_Click();

    QLabel* lblWarning;
    QLineEdit* txtDMovMag;
    QCheckBox* chkSoloRiparazione;
    QLabel* lblDescr;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;
};
