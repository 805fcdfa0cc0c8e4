#pragma once
#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

// The queue of address labels: each opening adds the party the browse window pushed; "Stampa"
// prints the queue on the fixed sheet from the typed row and column, upwards, and empties it;
// "Chiudi" keeps it for the next time.
class frmStampaEtichetteIndirizzi : public QDialog {
    Q_OBJECT
public:
    explicit frmStampaEtichetteIndirizzi(QWidget* genitore = nullptr);

    // The usual names queued, kept while the program runs.
    static QStringList& CodaEtichette();

    void cmdStampa_Click();

    QListWidget* lstNominativi;
    QLineEdit* txtRiga;
    QLineEdit* txtColonna;
    QPushButton* cmdStampa;
    QPushButton* cmdChiudi;
};
