#pragma once
// The entry grids of the accounting windows: journal rows, VAT rows, due dates and template
// rows, each a model over an array of a Registrazione (or of the window that owns it), shown
// in a GrigliaRegistrazione. The models own the column checks, the key filters and the
// editors opened from a cell; the windows own the arrays and react to the models' signals.
//
// Every grid ends with a new-row line: a value accepted there appends an entry. Ctrl+Del
// deletes the current row. A refused value shows its message and the cell stays in edit with
// its old value.

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <functional>

#include "accounting/ContestoContabile.h"
#include "accounting/modGiornale.h"
#include "accounting/modModelli.h"
#include "accounting/modMovimentiGiornale.h"
#include "accounting/modRigheIVA.h"
#include "accounting/modScadenze.h"
#include "core/modTastiera.h"

class QHBoxLayout;
class QLineEdit;

namespace griglie {

// An item of a column's value list: the stored value and the text shown for it.
struct Voce {
    QVariant valore;
    QString testo;
};

// What a key pressed outside typing did.
enum class EsitoTasto { NonGestito, Ingoiato, Cambiato };

class ModelloGriglia : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& genitore = QModelIndex()) const override;
    int columnCount(const QModelIndex& genitore = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    // The column check, then the value stored (a new entry first on the new-row line). False
    // when the check refused it.
    bool setData(const QModelIndex& indice, const QVariant& valore, int ruolo = Qt::EditRole) override;
    bool removeRows(int riga, int quante, const QModelIndex& genitore = QModelIndex()) override;

    // Entries in use; the new-row line comes after them.
    virtual int NumeroRighe() const = 0;
    bool RigaNuova(int riga) const { return riga == NumeroRighe(); }
    // Captions by column.
    void ImpostaTitoli(const QStringList& titoli) { m_titoli = titoli; }
    // A locked column takes no value.
    void BloccaColonna(int colonna, bool bloccata);
    // The value list of a column (empty for a typed column).
    virtual QList<Voce> ValoriColonna(int colonna) const;
    // The key filter of a cell being typed: the key to keep, 0 to swallow it.
    virtual char16_t FiltraTasto(int riga, int colonna, char16_t tasto, modTastiera::StatoCasella& cella);
    // Ins, Del and the other keys that are not typed.
    virtual EsitoTasto TastoGiu(int riga, int colonna, int tasto, Qt::KeyboardModifiers modificatori);
    // The text a cell's editor starts from.
    virtual QString TestoModifica(int riga, int colonna) const;
    // Reads the array again (after the window changed it).
    void Aggiorna();

signals:
    // Any value stored, row added or deleted, or cell changed by a key.
    void Modificato();
    // A column's value was stored in a row.
    void ColonnaAggiornata(int riga, int colonna);
    void RigaEliminata(int riga);
    // The cursor should move to this cell once the current edit has ended.
    void VaiA(int riga, int colonna);

protected:
    virtual int Colonne() const = 0;
    virtual QString Mostra(int riga, int colonna) const = 0;
    virtual bool AllineaADestra(int colonna) const;
    virtual bool Modificabile(int colonna) const = 0;
    // The check before a value is stored; it may rewrite the value. False refuses it (the
    // check has shown why).
    virtual bool Controlla(int riga, int colonna, QString& testo) = 0;
    virtual void Memorizza(int riga, int colonna, const QString& testo) = 0;
    virtual void AggiungiRiga() = 0;
    virtual void EliminaRiga(int riga) = 0;
    // A refusal with its warning.
    static bool Rifiuta(const QString& messaggio);
    // Makes an entry for the new-row line; its index.
    int Accoda();
    void RigaCambiata(int riga);

private:
    QStringList m_titoli;
    QSet<int> m_bloccate;
};

// Blank for 0, else the amount formatted in the currency and one blank.
QString MostraImporto(const Importo& importo, contabilita::Moneta moneta);
// A typed amount: blank is 0; a text that is not an amount is 0 too (the key filters let
// nothing else through).
Importo LeggiImporto(const QString& testo);
// The account code column of the journal and template grids: blank "Conto mancante", an
// account the chart lacks "Il codice del conto non è presente in archivio", a malformed code
// refused by the interpreter; accepted, the text becomes the normalised code.
bool ControllaConto(QString& testo);
// The description shown beside a three-level code; empty for any other code.
QString DescrizioneSottoconto(const QString& idConto);
// The "Scheda conto" button of the entry windows: the account cards window for one account;
// nothing for an empty code.
void MostraSchedaConto(const QString& idConto, QWidget* genitore);

// ---- journal rows ----
class ModelloGiornale : public ModelloGriglia {
    Q_OBJECT
public:
    // Columns: 0 account, 1 its description, 2 text, 3 debit, 4 credit, 5 cost centre, 6 the
    // account's kind, then with `conCliFor` 7 the party and 8 the account's client/supplier mark.
    ModelloGiornale(QList<RigaGiornale>& righe, contabilita::Moneta moneta, bool conCliFor, QObject* genitore = nullptr);

    int NumeroRighe() const override { return int(m_righe.size()); }
    void ImpostaMoneta(contabilita::Moneta moneta);
    contabilita::Moneta MonetaGriglia() const { return m_moneta; }
    QList<RigaGiornale>& Righe() { return m_righe; }

    char16_t FiltraTasto(int riga, int colonna, char16_t tasto, modTastiera::StatoCasella& cella) override;
    EsitoTasto TastoGiu(int riga, int colonna, int tasto, Qt::KeyboardModifiers modificatori) override;
    QString TestoModifica(int riga, int colonna) const override;

protected:
    int Colonne() const override { return m_conCliFor ? 9 : 7; }
    QString Mostra(int riga, int colonna) const override;
    bool AllineaADestra(int colonna) const override { return colonna == 3 || colonna == 4; }
    bool Modificabile(int colonna) const override;
    bool Controlla(int riga, int colonna, QString& testo) override;
    void Memorizza(int riga, int colonna, const QString& testo) override;
    void AggiungiRiga() override;
    void EliminaRiga(int riga) override;

private:
    struct Segni {
        QString tipo;   // "SP", "CE" once the key filter looked it up
        QString marca;  // "C", "F", "A" likewise
    };
    void ImpostaConto(int riga, const QString& codice);
    QList<RigaGiornale>& m_righe;
    contabilita::Moneta m_moneta;
    bool m_conCliFor;
    QList<Segni> m_segni;
};

// The longest values of the journal grid's columns (empty: as wide as the values shown).
QStringList CampioniGiornale();

struct TotaliGiornale {
    Importo Dare;
    Importo Avere;
};
TotaliGiornale CalcolaTotaliGiornale(const QList<RigaGiornale>& righe, contabilita::Moneta moneta);
// The row of the journal totals under an entry grid: "Totale dare", "Totale avere" and
// "Differenza" in read-only boxes (txtTotDare, txtTotAvere, txtDifferenza) made here.
QHBoxLayout* RigaTotali(QWidget* finestra, QLineEdit*& txtTotDare, QLineEdit*& txtTotAvere, QLineEdit*& txtDifferenza);
// The totals into the window's three boxes; the difference blank when they are equal.
void MostraTotaliGiornale(const QList<RigaGiornale>& righe, contabilita::Moneta moneta, QLineEdit* txtTotDare,
                          QLineEdit* txtTotAvere, QLineEdit* txtDifferenza);

// ---- VAT rows ----
class ModelloIVA : public ModelloGriglia {
    Q_OBJECT
public:
    // Columns: 0 VAT code (from the list), 1 taxable amount, 2 tax, 3 total.
    ModelloIVA(QList<RigaIVA>& righe, contabilita::Moneta moneta, QObject* genitore = nullptr);

    int NumeroRighe() const override { return int(m_righe.size()); }
    void ImpostaMoneta(contabilita::Moneta moneta) { m_moneta = moneta; }
    // The value list of the code column: every VAT code, by its description.
    void RiempiElencoCodiciIVA();
    QList<Voce> ValoriColonna(int colonna) const override;
    char16_t FiltraTasto(int riga, int colonna, char16_t tasto, modTastiera::StatoCasella& cella) override;
    EsitoTasto TastoGiu(int riga, int colonna, int tasto, Qt::KeyboardModifiers modificatori) override;
    QString TestoModifica(int riga, int colonna) const override;

protected:
    int Colonne() const override { return 4; }
    QString Mostra(int riga, int colonna) const override;
    bool AllineaADestra(int colonna) const override { return colonna > 0; }
    bool Modificabile(int) const override { return true; }
    bool Controlla(int riga, int colonna, QString& testo) override;
    void Memorizza(int riga, int colonna, const QString& testo) override;
    void AggiungiRiga() override;
    void EliminaRiga(int riga) override;

private:
    void ImpostaCodice(RigaIVA& riga, qint32 idTabIVA);
    QList<RigaIVA>& m_righe;
    contabilita::Moneta m_moneta;
    QList<Voce> m_codici;
};

// ---- due dates ----
class ModelloScadenze : public ModelloGriglia {
    Q_OBJECT
public:
    // Columns: 0 due date, 1 amount, 2 payment date. `totale` gives the document total for
    // the remainder instalment ("R").
    ModelloScadenze(QList<Scadenza>& scadenze, CacheMovimentiGiornale& pagamenti, contabilita::Moneta moneta,
                    std::function<Importo()> totale, QObject* genitore = nullptr);

    int NumeroRighe() const override { return int(m_scadenze.size()); }
    void ImpostaMoneta(contabilita::Moneta moneta) { m_moneta = moneta; }
    char16_t FiltraTasto(int riga, int colonna, char16_t tasto, modTastiera::StatoCasella& cella) override;
    EsitoTasto TastoGiu(int riga, int colonna, int tasto, Qt::KeyboardModifiers modificatori) override;
    QString TestoModifica(int riga, int colonna) const override;

protected:
    int Colonne() const override { return 3; }
    QString Mostra(int riga, int colonna) const override;
    bool AllineaADestra(int colonna) const override { return colonna == 1; }
    bool Modificabile(int) const override { return true; }
    bool Controlla(int riga, int colonna, QString& testo) override;
    void Memorizza(int riga, int colonna, const QString& testo) override;
    void AggiungiRiga() override;
    void EliminaRiga(int riga) override;

private:
    bool Pagata(int riga) const;
    QList<Scadenza>& m_scadenze;
    CacheMovimentiGiornale& m_pagamenti;
    contabilita::Moneta m_moneta;
    std::function<Importo()> m_totale;
};

// ---- template rows ----
class ModelloModelli : public ModelloGriglia {
    Q_OBJECT
public:
    // Columns: 0 account, 1 its description, 2 side (list), 3 amount taken (list).
    explicit ModelloModelli(QList<RigaModello>& righe, QObject* genitore = nullptr);

    int NumeroRighe() const override { return int(m_righe.size()); }
    // The amount kinds beyond "Totale" and "Vuoto".
    void AggiungiTipiImporto(const QList<Voce>& voci);
    QList<Voce> ValoriColonna(int colonna) const override;
    char16_t FiltraTasto(int riga, int colonna, char16_t tasto, modTastiera::StatoCasella& cella) override;
    QString TestoModifica(int riga, int colonna) const override;

protected:
    int Colonne() const override { return 4; }
    QString Mostra(int riga, int colonna) const override;
    bool Modificabile(int colonna) const override { return colonna != 1; }
    bool Controlla(int riga, int colonna, QString& testo) override;
    void Memorizza(int riga, int colonna, const QString& testo) override;
    void AggiungiRiga() override;
    void EliminaRiga(int riga) override;

private:
    QList<RigaModello>& m_righe;
    QList<Voce> m_tipi;
};

// ---- the view ----
class GrigliaRegistrazione : public QTableView {
    Q_OBJECT
public:
    explicit GrigliaRegistrazione(QWidget* genitore = nullptr);
    void ImpostaModello(ModelloGriglia* modello);
    ModelloGriglia* Modello() const { return m_modello; }
    // Stores the value being typed, if any, and ends the edit.
    void ConfermaModifica();
    // Deletes the current row (not the new-row line).
    bool EliminaRigaCorrente();
    // Column widths: each as wide as its title and its sample (the longest value it takes; an
    // empty sample: as wide as its values), `larga` taking the free width.
    void LarghezzeColonne(const QStringList& campioni, int larga);
    // A cell is being typed.
    bool InModifica() const { return state() == QAbstractItemView::EditingState; }
    // Tab: the next cell of the row that takes a value (Shift: the previous), past the row's
    // end the window's next field. From the cell given, else from the current one.
    void Tabula(bool avanti, int riga = -1, int colonna = -1);
    // Opens the list of a list cell (a click, F4, Alt+Down).
    void ApriLista(const QModelIndex& indice);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void currentChanged(const QModelIndex& corrente, const QModelIndex& precedente) override;

private:
    bool CellaLista(const QModelIndex& indice) const;
    ModelloGriglia* m_modello = nullptr;
};

}  // namespace griglie
