#pragma once
// The entry grids of the accounting windows: journal rows, VAT rows, due dates and template
// rows, each a model over an array of a Registrazione (or of the window that owns it), shown
// in the entry grid of core/ui/Griglia.h.

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

#include "accounting/ContestoContabile.h"
#include "accounting/Registrazione.h"
#include "accounting/modGiornale.h"
#include "accounting/modModelli.h"
#include "accounting/modMovimentiGiornale.h"
#include "accounting/modRigheIVA.h"
#include "accounting/modScadenze.h"
#include "core/ui/Griglia.h"

class QHBoxLayout;
class QLineEdit;

namespace griglie {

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

// ---- the three grids of a registration with VAT ----
struct GriglieIVA {
    ModelloIVA* iva = nullptr;
    ModelloGiornale* conti = nullptr;
    ModelloScadenze* scadenze = nullptr;
};
// What the window does when its grids change: any change, a journal amount or row, a VAT
// amount or row.
struct AzioniGriglie {
    std::function<void()> modificato;
    std::function<void()> totaliGiornale;
    std::function<void()> totaliIVA;
};
// The VAT rows, journal rows and due dates of `parti` in the window's three grids (owned by
// `finestra`): VAT rows and journal in the year's currency, due dates in the firm's with
// `totale` for the remainder, column widths, the cost-centre column only with cost centres.
GriglieIVA ImpostaGriglieIVA(QObject* finestra, Registrazione& parti, contabilita::Moneta anno, contabilita::Moneta ditta,
                             std::function<Importo()> totale, GrigliaRegistrazione* grdIVA, GrigliaRegistrazione* grdConti,
                             GrigliaRegistrazione* grdScadenze, bool cdc, const AzioniGriglie& azioni);

}  // namespace griglie
