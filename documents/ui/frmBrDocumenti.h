#pragma once
// The browse window of a document kind: its documents newest first, the selection by year
// (by number with Ctrl+N in the year box) and by party, and the entry window of the kind for
// "&Aggiungi" and "&Modifica" (or the external program the text settings name). One class
// serves the six windows; what each kind shows and opens is a row of one table.

#include <QIcon>
#include <memory>
#include <optional>

#include "core/TipiDocumento.h"
#include "core/ui/ElencoPaginato.h"
#include "documents/ElencoDocumenti.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;

class frmBrDocumenti : public ElencoPaginato {
    Q_OBJECT
public:
    frmBrDocumenti(QWidget* genitore, TipoDocumento tipo);

    QLabel* lblCliente;
    QLineEdit* txtCliente;
    QLineEdit* txtAnno;
    QPushButton* cmdSeleziona;
    QPushButton* cmdStampa;
    QPushButton* cmdRicBanc = nullptr;  // invoices and accompanying invoices
    QMenuBar* mnuBarra;

    TipoDocumento Tipo() const { return m_tipo; }
    // The window that enters documents of a kind; empty while this version lacks it.
    static QString FinestraInserimento(TipoDocumento tipo);

    void cmdIns_Click() override;
    void cmdVar_Click() override;
    void cmdDel_Click() override;
    void cmdSeleziona_Click();
    void cmdStampa_Click();
    std::unique_ptr<ModelloPaginato> rsTutto();

protected:
    QVariant Aspetto(int riga, int colonna, int ruolo) const override;
    void RigaCambiata() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<ModelloPaginato> Elenco(const ElencoDocumenti::Selezione& s);
    void Mostra(std::unique_ptr<ModelloPaginato> modello, const ElencoDocumenti::Selezione& s);
    void CercaParte();
    void Apri(int azione);
    void CreaMenu();
    void cmdRicBanc_Click();
    void mnuStampaIntervallo_Click();
    void mnuFatturazioneAutomaticaDdt_Click();
    void mnuScarica_Click();
    void mnuImpegna_Click();
    void mnuSegnaFatturato_Click();
    // The selection read again as it is stored up to the row of `chiave`, which becomes current
    // wherever it lies (when it is gone, the row after it).
    void MostraDiNuovo(const QVariantList& chiave);

    TipoDocumento m_tipo;
    ElencoDocumenti::Selezione m_selezione;  // of the rows shown
    std::optional<qint32> m_idCliFor;        // the party chosen in the box
    bool m_perNumero = false;                // Ctrl+N: the next selection is by number
    int m_colSpunta = -1;                    // "Fatt" or "Evaso"
    int m_colSpuntaValore = -1;
    int m_colNota = -1;
    int m_colFattura = -1;
    int m_colNome = -1;                      // the party's name, which takes the free width
    QList<int> m_nascoste;
    QAction* m_segnaFatturato = nullptr;
};
