/*
 * Declares the window whose choices become one schedule of due dates; the controls are public,
 * while the method that runs the report and the agent's identifier stay private.
 */
#pragma once
#include <QDialog>
#include <optional>

class DateGiornoMeseUD;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The schedule of clients' or suppliers' due dates in a period, on screen or on paper.
class frmStampaScadenzeCliFor : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaScadenzeCliFor(QWidget* genitore = nullptr);

    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    QRadioButton* optClienti;
    QRadioButton* optFornitori;
    QLineEdit* txtNomeIni;
    QLineEdit* txtNomeFin;
    QLineEdit* txtTipo;
    QLineEdit* txtAgente;
    QCheckBox* chkSospeso;
    QCheckBox* chkRaggruppaCliFor;
    QCheckBox* chkStampaCondPag;
    QComboBox* cmbCondPag;
    QRadioButton* optVideo;
    QRadioButton* optStampante;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void cmdOk_Click();

    // The agent found for the text in txtAgente; empty when the box is blank or its text has not
    // been matched.
    std::optional<qint32> m_idAgente;
};
