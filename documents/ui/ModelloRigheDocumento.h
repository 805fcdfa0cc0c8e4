#pragma once
// The rows grid of a document over the rows array the window (or its record) owns. Read-only,
// it is the copy the header windows show; in edit mode it is the rows editor's grid with the
// column checks, the key filters, the article lookups, automatic wrapping, insert and delete.
// Every rule is in documents/modGrigliaRighe; this model only binds it to the view.

#include <QString>
#include <functional>
#include <memory>

#include "core/Codici.h"
#include "core/ui/Griglia.h"
#include "documents/modRigheDocumento.h"

class Contesto;
class Esiti;

// How the grid works on the rows of one document.
struct ParametriGrigliaRighe {
    ::Moneta moneta = ::Moneta::Euro;
    ::TipoDocumento tipo = ::TipoDocumento::Preventivo;
    bool prezziIvati = false;
    qint32 idCliFor = 0;        // the client, or the supplier of a supplier order; 0 none
    bool prezziTotali = false;  // the row amount is typed and the unit price derived from it
    bool soloLettura = true;
};

// How a typed article code is looked up.
enum class RicercaArticoli { Codice, Famiglia, Descrizione, Barcode };

class ModelloRigheDocumento : public griglie::ModelloGriglia {
    Q_OBJECT
public:
    enum Colonna { ColCodice, ColDescrizione, ColUM, ColQuantita, ColPrezzo, ColSconto, ColIVA, ColImporto, NumeroColonne };

    // Read-only over `voci`, in euro.
    ModelloRigheDocumento(Contesto& ctx, VociDocumento& voci, QObject* genitore = nullptr);
    ModelloRigheDocumento(Contesto& ctx, VociDocumento& voci, const ParametriGrigliaRighe& parametri,
                          QObject* genitore = nullptr);

    // The longest value of each column, for its width; the description takes the free width.
    static QStringList CampioniColonne();

    const ParametriGrigliaRighe& Parametri() const { return m_parametri; }
    // The header window's currency switch: the cells are shown again in the new currency.
    void ImpostaMoneta(::Moneta moneta);
    void ImpostaSoloLettura(bool soloLettura);
    bool SoloLettura() const { return m_parametri.soloLettura; }
    void ImpostaRicerca(RicercaArticoli ricerca) { m_ricerca = ricerca; }
    RicercaArticoli Ricerca() const { return m_ricerca; }
    // "A capo automatico": long descriptions go on into the next row.
    void ImpostaACapo(bool aCapo) { m_aCapo = aCapo; }
    bool ACapo() const { return m_aCapo; }
    // The extended description: 57 characters a description, the code column hidden by the view.
    void ImpostaDescrizioneEstesa(bool estesa) { m_descrizioneEstesa = estesa; }
    bool DescrizioneEstesa() const { return m_descrizioneEstesa; }
    // The article lookup of the code column is skipped (the user left the grid meanwhile).
    void SaltaRicerca(bool salta) { m_saltaRicerca = salta; }
    // Asked before each article lookup: true when the user has left the grid.
    void ImpostaFuoriGriglia(std::function<bool()> fuori) { m_fuoriGriglia = std::move(fuori); }
    // "Proponi ultimo prezzo": the price of a code accepted on a row comes from the party's last
    // invoice row or last unload.
    enum class UltimoPrezzo { Nessuno, Fatture, Movimenti };
    void ImpostaUltimoPrezzo(UltimoPrezzo u) { m_ultimoPrezzo = u; }
    // Code, description and unit in a fixed-pitch font.
    void ImpostaCarattereFisso(bool fisso) { m_carattereFisso = fisso; }
    // The input limit of a column; 0 none.
    int LunghezzaColonna(int colonna) const;

    // "Aggiungi riga": an empty row before `riga` (after the last one for the new-row line).
    void InserisciRiga(int riga);
    // Rows appended by a command (copies, CONAI, percentage row): shown again.
    void RigheAggiunte() { Aggiorna(); }
    // A row read by barcode (an unloading list, a terminal) appended to `temporanea`, priced for
    // this grid's document and party; false, with its notice in `avvisi`, for a barcode of no article.
    bool AggiungiRigaDaBarcode(const QString& barcode, const decimale::Numero& quantita, VociDocumento& temporanea,
                               Esiti& avvisi);

    int rowCount(const QModelIndex& genitore = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;

    int NumeroRighe() const override { return int(m_voci.size()); }
    char16_t FiltraTasto(int riga, int colonna, char16_t tasto, modTastiera::StatoCasella& cella) override;
    QString TestoModifica(int riga, int colonna) const override;

signals:
    // A description wrapped: the cursor goes to the next row's description with this text typed.
    void ContinuaDescrizione(int riga, const QString& resto);
    // The quantity of a row was accepted (the below-minimum check follows).
    void QuantitaAccettata(int riga);
    // A typed value was refused (its message has been shown).
    void ValoreRifiutato(int riga, int colonna);

protected:
    int Colonne() const override { return NumeroColonne; }
    QString Mostra(int riga, int colonna) const override;
    bool AllineaADestra(int colonna) const override;
    bool Modificabile(int colonna) const override;
    bool Controlla(int riga, int colonna, QString& testo) override;
    void Memorizza(int riga, int colonna, const QString& testo) override;
    void AggiungiRiga() override;
    void EliminaRiga(int riga) override;

private:
    bool ControllaColonna(int riga, int colonna, QString& testo);
    bool ControllaCodice(int riga, QString& testo);
    bool ControllaImporti(int riga, int colonna, const QString& testo);

    Contesto& m_ctx;
    VociDocumento& m_voci;
    ParametriGrigliaRighe m_parametri;
    RicercaArticoli m_ricerca = RicercaArticoli::Famiglia;
    bool m_aCapo = false;
    bool m_descrizioneEstesa = false;
    bool m_saltaRicerca = false;
    std::function<bool()> m_fuoriGriglia;
    UltimoPrezzo m_ultimoPrezzo = UltimoPrezzo::Nessuno;
    bool m_carattereFisso = false;
    // A looked-up article waiting to be stored into its row once the code cell is accepted.
    struct ArticoloInAttesa;
    std::shared_ptr<ArticoloInAttesa> m_articolo;
};

