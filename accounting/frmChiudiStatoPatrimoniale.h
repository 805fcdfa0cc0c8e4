#pragma once
#include <QDialog>
#include <QList>

#include "accounting/ui/ContiChiusura.h"
#include "core/modEsercizi.h"

class DateGiornoMeseUD;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The closing of the balance sheet of the selected accounting year and its reopening in the
// next one; a lire year followed by a euro year reopens in euro.
class frmChiudiStatoPatrimoniale : public QDialog {
    Q_OBJECT
public:
    explicit frmChiudiStatoPatrimoniale(QWidget* genitore = nullptr);

    QLabel* lblEsercizio;
    DateGiornoMeseUD* txtDataChiusura;
    contichiusura::CasellaConto contoChiusura;
    QComboBox* cmbEsercizioSuccessivo;
    DateGiornoMeseUD* txtDataApertura;
    contichiusura::CasellaConto contoApertura;
    DateGiornoMeseUD* txtDataReg;
    QGroupBox* frEuro;
    contichiusura::CasellaConto contoCorrezDare;
    contichiusura::CasellaConto contoCorrezAvere;
    QPushButton* cmdOk;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    // Decided once at load: the reopening is converted to euro.
    bool Conversione() const { return m_conversione; }
    void cmdOk_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void EsercizioScelto(int indice);
    QList<const contichiusura::CasellaConto*> Conti() const;
    QList<modEsercizi::Esercizio> m_esercizi;
    QStringList m_avvisi;
    bool m_conversione = false;
    bool m_primoShow = true;
};
