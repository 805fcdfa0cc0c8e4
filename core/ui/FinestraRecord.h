#pragma once
// The edit window of one typed record: it reads its record by key, shows it through its
// Legami, validates and writes it through the record's own contract, and moves to the previous
// and next record through a function the browse supplies. Each window adds its controls, binds
// them and says how a new record starts; everything else is here, once.
//
//   class frmEditVettori : public FinestraRecord<Vettore> { ... };
//   f.ImpostaScorrimento(elenco.Scorrimento());   // "&Prec." and "&Succ." follow the browse
//   f.Apri(chiave);                               // or the add action, which starts empty
//
// Outcomes are shown one way: refusals as messages with their field focused, notices as
// notices; questions were put while validating. A row another user changed or deleted since
// it was read refuses the save and nothing is written.

#include <QDialog>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "core/Contesto.h"
#include "core/Record.h"
#include "core/modErroriCondivisione.h"
#include "core/ui/Legami.h"

class QHBoxLayout;
class QPushButton;
namespace db { class Recordset; }

class FinestraRecordBase : public QDialog {
    Q_OBJECT
public:
    // The browse's previous (false) or next (true) record, as its key; invalid at either end.
    using Scorrimento = std::function<QVariant(bool avanti)>;
    // Object names of the buttons, where a window names them otherwise.
    struct Nomi {
        const char* ok = "cmdOK";
        const char* annulla = "cmdAbort";
        const char* aiuto = "cmdHelp";
    };

    // The action (modArchivi::Azione): 1 add, 2 change, 4 add and 5 change asked by another window.
    int CurAz = 0;
    bool DatiModificati = false;
    // At least one record was added (an add window with "Inserimenti multipli").
    bool AggiuntiRecords = false;

    bool Aggiunta() const;
    // The key of the record saved last, invalid before a save.
    const QVariant& UltimaChiave() const { return m_ultimaChiave; }
    // "&Prec." and "&Succ." (and Page Up, Page Down) move through `s`; a change window shows them.
    void ImpostaScorrimento(Scorrimento s);
    // Shows the record of a browse key; false when it is gone.
    bool ApriChiave(const QVariant& chiave) { return Vai(chiave); }

    // The outcomes of a validation: refusals as messages and notices as notices, in order,
    // but for the fields in `taciuti` (their own check has spoken); when one refused, `fuoco`
    // gets the focus.
    static void MostraEsiti(const Esiti& esiti, QWidget* fuoco, const QSet<QString>& taciuti = {});
    static QString TestoModificatiDaAltri();
    // The action popped from the parameter stack (an internal error when it is none of the four).
    static int AzioneDallaPila();

    QPushButton* cmdPrec;
    QPushButton* cmdSucc;
    QPushButton* cmdOK;
    QPushButton* cmdAbort;
    QPushButton* cmdHelp;

    // OK: saves a changed record, then closes; after an add with "Inserimenti multipli" on it
    // empties the window for the next one instead.
    virtual void cmdOK_Click();
    void cmdPrec_Click() { Sposta(false); }
    void cmdSucc_Click() { Sposta(true); }
    void cmdAbort_Click() { reject(); }

    void done(int risultato) override;

protected:
    FinestraRecordBase(QWidget* genitore, const QString& nome, int azione, const Nomi& nomi);

    // The row of the buttons: "&Prec.", "&Succ.", then OK, "Annulla" and "&?".
    QHBoxLayout* RigaPulsanti();

    // Validates and writes the record the controls hold; true when committed.
    virtual bool Salva() = 0;
    // The controls for a new record.
    virtual void Svuota() = 0;
    // Reads the record of a browse key and shows it; false when it is gone.
    virtual bool Vai(const QVariant& chiave) = 0;
    // The field that gets the focus on opening and for each further add.
    virtual QWidget* PrimoControllo() = 0;
    // Run once while the window unloads (a window opened by another one pushes its result).
    virtual void AllaChiusura() {}
    // Before a save or a move: the box being typed finishes its work (its leave checks); the
    // lookup boxes (CasellaRicerca) are confirmed after it.
    virtual void ConfermaDigitazione() {}
    // The box just finished refused what it holds (a lookup cancelled or finding nothing) and
    // has the focus back: what asked for it (OK, a move) stops there.
    virtual bool DigitazioneRifiutata() const { return false; }
    // Something the user changed must be saved before closing or moving.
    virtual bool DaSalvare() const { return DatiModificati; }

    // Saves a changed record, then moves; a failed save stays.
    void Sposta(bool avanti);
    // Page Up and Page Down move (for the controls that would keep them); true when used.
    bool TastoPagina(QKeyEvent* e);
    void Salvato(const QVariant& chiave);

    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

    bool m_caricamento = false;  // controls being filled: no change is the user's
    QSet<QString> m_taciuti;     // fields whose refusal was told by their own check

private:
    Scorrimento m_scorrimento;
    QVariant m_ultimaChiave;
    QHBoxLayout* m_pulsanti = nullptr;
    bool m_mostrata = false;
    bool m_chiusa = false;
};

// The moves of a browse over a recordset: its current row goes back or forth (staying at
// either end) and gives its `colonna`.
FinestraRecordBase::Scorrimento ScorrimentoRecordset(db::Recordset& rs, const QString& colonna);
// Shows a record window opened from a browse over `rs` (a change on its current row, moving
// through its rows). When something was written the rows are read again and the record added
// (or the one shown last) becomes current; `nonVisibile` runs when an added one is not among
// them. Returns the window's result.
int MostraDaElenco(FinestraRecordBase& f, db::Recordset& rs, const QString& colonna, const std::function<void()>& nonVisibile = {});

template <RecordTipizzato R>
class FinestraRecord : public FinestraRecordBase {
public:
    using Chiave = typename R::Chiave;
    using Scritto = typename R::Scritto;

    const R& Record() const { return m_record; }

    // Reads the record of `chiave` and shows it; false, with nothing changed, when it is gone.
    bool Apri(const Chiave& chiave)
    {
        std::optional<R> letto = Leggi(chiave);
        if (!letto)
            return false;
        m_record = std::move(*letto);
        MostraRecord();
        return true;
    }

protected:
    FinestraRecord(QWidget* genitore, const QString& nome, int azione, R nuovo, const Nomi& nomi = {})
        : FinestraRecordBase(genitore, nome, azione, nomi), m_record(std::move(nuovo))
    {
    }

    // A record not stored yet, as an add starts it.
    virtual R Nuovo() = 0;
    // The stored record of a key (a window keeping what the reading told overrides it).
    virtual std::optional<R> Leggi(const Chiave& chiave) { return R::Leggi(Contesto::Corrente(), chiave); }
    // Shows m_record: the bound controls, then what the window shows beside them.
    virtual void Mostra() { m_legami.Mostra(m_record); }
    // Copies the controls into m_record; a control that cannot be read refuses.
    virtual Esiti Prendi() { return m_legami.Prendi(m_record); }
    // The record's checks (questions through `domande`).
    virtual Esiti Controlla(Domande& domande) { return m_record.Valida(Contesto::Corrente(), domande); }
    // The control of a field named by an outcome.
    virtual QWidget* ControlloDi(const QString& campo)
    {
        if (QWidget* c = m_legami.Controllo(campo))
            return c;
        return campo.isEmpty() ? nullptr : findChild<QWidget*>(campo);
    }
    // A browse key as the record's key.
    virtual std::optional<Chiave> ChiaveDa(const QVariant& chiave) const
    {
        if (!chiave.isValid() || !chiave.canConvert<Chiave>())
            return std::nullopt;
        return chiave.value<Chiave>();
    }
    virtual QVariant ChiaveElenco(const Chiave& chiave) const { return QVariant::fromValue(chiave); }
    // The record's write in the unit; a window whose record refuses by an exception of its own
    // catches it here and tells it through Rifiuto.
    virtual Scritto ScriviRecord(modErroriCondivisione::Scrittura& s, Contesto& ctx) { return std::as_const(m_record).Scrivi(s, ctx); }
    // A write that gave its unit up with a message of its own (nothing was written).
    virtual std::optional<QString> Rifiuto(const Scritto&) const { return std::nullopt; }
    // A write that gave its unit up over something the window can put right by itself (a
    // proposed number another user took meanwhile): Rimedia does it outside the unit and returns
    // true when the checks and the write are to run again.
    virtual bool DaRimediare(const Scritto&) const { return false; }
    virtual bool Rimedia(const Scritto&) { return false; }
    // A database error of this register (a duplicate key): modErroriCondivisione::Esito.
    virtual int ErroreParticolare(const db::ErroreDb&) { return modErroriCondivisione::NonGestito; }
    // After the commit and Applica: what the window shows of the record written.
    virtual void DopoScrittura(const Scritto&) {}

    // Every change of a bound control marks the data as changed; called once the controls
    // are bound.
    void SeguiLegami()
    {
        m_legami.SeguiModifiche(this, [this] {
            if (!m_caricamento)
                DatiModificati = true;
        });
    }

    void MostraRecord()
    {
        const bool prima = m_caricamento;
        m_caricamento = true;
        Mostra();
        m_caricamento = prima;
        DatiModificati = false;
    }

    void Svuota() override
    {
        m_record = Nuovo();
        MostraRecord();
    }

    bool Vai(const QVariant& chiave) override
    {
        const std::optional<Chiave> k = ChiaveDa(chiave);
        return k && Apri(*k);
    }

    bool Salva() override
    {
        const Esiti presi = Prendi();
        if (!presi.Valido()) {
            MostraEsiti(presi, ControlloDi(presi.CampoFuoco()), m_taciuti);
            return false;
        }
        for (;;) {
            DomandeUtente domande;
            const Esiti esiti = Controlla(domande);
            MostraEsiti(esiti, esiti.Valido() ? nullptr : ControlloDi(esiti.CampoFuoco()), m_taciuti);
            if (!esiti.Valido())
                return false;
            std::optional<Scritto> daRimediare;
            const std::optional<bool> salvato = Scrivi(daRimediare);
            if (salvato)
                return *salvato;
            if (!Rimedia(*daRimediare))
                return false;
        }
    }

    R m_record;
    Legami<R> m_legami;

private:
    // One run of the write protocol: the outcome, or nothing when the write gave its unit up
    // for Rimedia (`daRimediare` then holds what it returned).
    std::optional<bool> Scrivi(std::optional<Scritto>& daRimediare)
    {
        Contesto& ctx = Contesto::Corrente();
        std::optional<Scritto> scritto;
        std::optional<QString> rifiuto;
        bool cambiato = false;
        const bool salvato = modErroriCondivisione::EseguiScrittura(
            ctx.Db(),
            [&](modErroriCondivisione::Scrittura& s) {
                scritto.reset();
                rifiuto.reset();
                daRimediare.reset();
                cambiato = false;
                try {
                    Scritto w = ScriviRecord(s, ctx);
                    if (DaRimediare(w)) {
                        daRimediare = std::move(w);
                        s.Rinuncia();
                        return;
                    }
                    if ((rifiuto = Rifiuto(w))) {
                        s.Rinuncia();
                        return;
                    }
                    scritto = std::move(w);
                } catch (const db::ErroreDb& e) {
                    if (e.numero() != db::ErrRecordModificato)
                        throw;
                    cambiato = true;
                    s.Rinuncia();
                }
            },
            [this](const db::ErroreDb& e) { return ErroreParticolare(e); });
        if (cambiato)
            MostraEsiti(RifiutoSolo(TestoModificatiDaAltri()), nullptr);
        if (rifiuto)
            MostraEsiti(RifiutoSolo(*rifiuto), nullptr);
        if (daRimediare)
            return std::nullopt;
        if (!salvato || !scritto)
            return false;
        m_record.Applica(ctx, *scritto);
        Salvato(ChiaveElenco(scritto->chiave));
        DopoScrittura(*scritto);
        DatiModificati = false;
        return true;
    }

    static Esiti RifiutoSolo(const QString& testo)
    {
        Esiti e;
        e.Rifiuta(testo);
        return e;
    }
};
