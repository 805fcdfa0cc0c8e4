/*
 * Declares the dialog that collects the choices for a document list and keeps the kind and the
 * looked-up party between its handlers.
 */
#pragma once
#include <QDialog>
#include <optional>

#include "core/Codici.h"

class DateGiornoMeseUD;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The period list of one document kind, on screen or on paper. Pops the kind code.
class frmEleBollFatt : public QDialog {
    Q_OBJECT
public:
    // The kind code must be on top of the parameter stack before construction.
    explicit frmEleBollFatt(QWidget* genitore = nullptr);

    void cmdOk_Click();

    DateGiornoMeseUD* txtDataIni;
    DateGiornoMeseUD* txtDataFin;
    QLabel* lblCliFor;
    QLineEdit* txtCliFor;
    QLineEdit* txtTipoCliente;
    QGroupBox* Frame1;
    QRadioButton* optOrdCliFor;
    QRadioButton* optOrdData;
    QGroupBox* frTotali;
    QRadioButton* optSoloTotali;
    QRadioButton* optNoTotale;
    QRadioButton* optTotali;
    QCheckBox* chkStampaRitenuteAcconto;
    QCheckBox* chkStampaCondPag;
    QCheckBox* chkStampaSoloOrdiniDaEvadere;
    QRadioButton* optVideo;
    QRadioButton* optStampante;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

protected:
    // Watches the party box for the moment it is left.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // Call again whenever the sort order changes.
    void MostraTotali();

    TipoDocumento m_tipo = TipoDocumento::Fattura;
    // Empty when no party is chosen; goes into the request unchanged.
    std::optional<qint32> m_idCliFor;
};
