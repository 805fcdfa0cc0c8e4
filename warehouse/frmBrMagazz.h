#pragma once
// The warehouse browse: the articles of the current list a page at a time, quick selection by
// code, family and description, the advanced search, add, change and delete, the stock and
// bill-of-materials windows of the current article, and the warehouse reports and bulk changes.
//
// Other warehouse windows work on its list: the article window and the copy window walk
// Data1().Recordset() (the list, on the current article); the bulk windows read
// CodiceCorrente() and CodiciElenco() of their parent and may call Aggiorna() when they have
// changed articles.

#include <QDialog>
#include <QPointer>
#include <memory>
#include <optional>

#include "core/ui/modArchivi.h"
#include "platform/ui/ControlloDati.h"
#include "warehouse/modElencoMagazzino.h"

class ModelloPaginato;
class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;
class frmRicercaMagazzino;

class frmBrMagazz : public QDialog, public modArchivi::FinestraElenco {
    Q_OBJECT

public:
    explicit frmBrMagazz(QWidget* genitore = nullptr);
    ~frmBrMagazz() override;

    QWidget* Finestra() override { return this; }
    // The list as a recordset of whole rows, read when asked (the grid itself reads by pages).
    ControlloDati& Data1() override;
    void cmdIns_Click() override;
    void cmdDel_Click() override;
    void cmdVar_Click() override;
    void cmdSeleziona_Click();
    void cmdCarico_Click() { CaricoScarico(QStringLiteral("C")); }
    void cmdScarico_Click() { CaricoScarico(QStringLiteral("S")); }
    void cmdMovMag_Click();
    void cmdDistinta_Click();
    void RicercaAvanzata();
    void DuplicaArticolo();

    // The list shown, its current article (empty when the list is empty) and its codes.
    const modElencoMagazzino::Elenco& Lista() const { return m_lista; }
    QString CodiceCorrente() const;
    QStringList CodiciElenco() const;
    bool SoloPresenti() const;
    // Shows another list from its first row.
    void ImpostaLista(const modElencoMagazzino::Elenco& lista);
    // Reads the list again and stays on the article given (the current one when empty).
    void Aggiorna(const QString& codice = QString());
    // Makes the article current when the list holds it; false otherwise.
    bool VaiAlCodice(const QString& codice);
    // After the article window: the list read again as it is stored up to the article `codice`,
    // which becomes current; when the list does not hold it, the row after where the key `prima`
    // lies (the key the article, or the one current before an add, was shown with).
    void SeguiArticolo(const QString& codice, const QVariantList& prima);
    // The key the list orders the article by, nothing when the list does not hold it.
    std::optional<QVariantList> ChiaveDelCodice(const QString& codice) const;
    // The advanced search, once opened (it stays loaded, hidden, while this window is open).
    frmRicercaMagazzino* FinestraRicerca() const;

    QTableView* DBGrid1;
    QLineEdit* txtSeleziona;
    QLineEdit* txtFamiglia;
    QLineEdit* txtDescrizione;
    QCheckBox* chkSoloPresenti;
    QPushButton* cmdSeleziona;
    QPushButton* cmdIns;
    QPushButton* cmdVar;
    QPushButton* cmdDel;
    QPushButton* cmdChiudi;
    QPushButton* cmdCarico;
    QPushButton* cmdScarico;
    QPushButton* cmdMovMag;
    QPushButton* cmdDistinta;
    QPushButton* cmdHelp;
    QMenuBar* mnuBarra;
    QMenu* mnuStampe;
    QAction* mnuElencoArticoli;
    QAction* mnuElencoPrezzi;
    QAction* mnuInventario;
    QAction* mnuListino;
    QAction* mnuSottoScorta;
    QAction* mnuSepMovimenti;
    QAction* mnuElencoMovimenti;
    QAction* mnuElencoFamiglie;
    QMenu* mnuRicerca;
    QAction* mnuRicercaAvanzata;
    QMenu* mnuAzioni;
    QAction* mnuModificaCosti;
    QAction* mnuModificaSconti;
    QAction* mnuModificaRicarichi;
    QAction* mnuModificaProvvigione;
    QAction* mnuAggiungiFornitore;
    QAction* mnuModificaCodiceIva;
    QAction* mnuImportaMetel;
    QAction* mnuImpegnaArticolo;
    QAction* mnuDuplicaArticolo;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void done(int risultato) override;

private:
    void MostraLista(const modElencoMagazzino::Elenco& lista);
    void AggiornaPulsanti();
    void Fuoco();
    void ImpostaPredefinito(QPushButton* pulsante);
    bool Vuoto() const;
    // Opens a window of another part by name after pushing its arguments (the notice when this
    // version lacks it); true when it was shown.
    bool ApriFinestra(const QString& nome, const QVariantList& argomenti = {});
    void ApriModifica(int azione);
    void RiprendiDaData1();
    void CaricoScarico(const QString& tipo);
    void Stampa(const QString& modo);
    // A command acting on the list's articles: nothing for an empty list or a missing right.
    void AzioneSuElenco(const QString& finestra, int azione, const QVariantList& argomenti, bool aggiorna);

    modElencoMagazzino::Elenco m_lista;
    std::unique_ptr<ModelloPaginato> m_modello;
    ControlloDati m_dati;
    bool m_datiLetti = false;
    QPointer<frmRicercaMagazzino> m_ricerca;
    bool m_anteprimaTasti = true;
};
