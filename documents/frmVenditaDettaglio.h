#pragma once
#include <QDialog>
#include <functional>

#include "core/RecordCondivisi.h"
#include "documents/VenditaDettaglio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class Stampante;

// The shop counter: up to four operators each with a sale list, articles scanned or typed in
// the fast or the standard mode, F12 closes the sale.
class frmVenditaDettaglio : public QDialog {
    Q_OBJECT
public:
    explicit frmVenditaDettaglio(QWidget* genitore = nullptr);

    QLabel* lblUtente;
    QLabel* lblModalitaInput;
    QRadioButton* optBarcode;
    QRadioButton* optCodice;
    QRadioButton* optDescrizione;
    QRadioButton* optFamiglia;
    QLineEdit* txtCodice;
    QLineEdit* txtQMov;
    QLabel* lblPrezzo;
    QLineEdit* txtPrezzo;
    QLineEdit* txtCodArt;
    QLineEdit* txtDescr;
    QPushButton* cmdAggiungi;
    QTableWidget* grdVendite;
    QLineEdit* txtTotale;
    QComboBox* cmbFasciaPrezzo;
    QPushButton* cmdDel;
    QPushButton* cmdSvuota;
    QPushButton* cmdScarica;
    QPushButton* cmdModalita;
    QPushButton* cmdChiudi;
    QPushButton* cmdHelp;

    void CercaArticolo(bool biancoConsentito);
    void txtCodice_LostFocus();
    void cmdAggiungi_Click();
    void cmdDel_Click();
    void cmdSvuota_Click();
    void cmdScarica_Click();
    void cmdModalita_Click();
    void CambiaUtente();
    void SchermoModalitaInput();
    void MostraUtente1() { MostraUtente(1); }
    void MostraUtente2() { MostraUtente(2); }
    void MostraUtente3() { MostraUtente(3); }
    void MostraUtente4() { MostraUtente(4); }

    const VenditaDettaglio::Banco& Banco() const { return m_banco; }
    QString Modalita() const { return m_modalita; }

    // Seams: how a receipt is sent and where the list of items sold is printed. Tests put
    // their own; empty functions restore the program's.
    using Scrittore = std::function<VenditaDettaglio::EsitoScontrino(VenditaDettaglio::ListaVendita&, QWidget*)>;
    static Scrittore ImpostaScrittore(Scrittore s);
    using NuovoLavoro = std::function<std::unique_ptr<Stampante>(const QString& titolo)>;
    static NuovoLavoro ImpostaNuovoLavoro(NuovoLavoro n);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void done(int risultato) override;

private:
    void MostraUtente(int operatore);
    void Mostra(int corrente = -1);
    void Aggiungi(const VenditaDettaglio::RigaVendita& riga);
    void StampaDistinta(const VenditaDettaglio::ListaVendita& lista);
    bool Veloce() const { return m_modalita == u"V"; }
    int Fascia() const;

    VenditaDettaglio::Banco m_banco;
    QString m_modalita = QStringLiteral("V");
    DatiArticoloT m_articolo;  // the article found, waiting to be added
    bool m_trovato = false;
    bool m_caricamento = true;
    bool m_inRicerca = false;
    QString m_cercato;  // the code box's text last looked up, so leaving the box again does not repeat it
};
