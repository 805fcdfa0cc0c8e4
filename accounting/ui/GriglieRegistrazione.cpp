/*
 * Puts editable grids over the row lists of the accounting windows: four models that work directly
 * on lists belonging to the caller, plus a shared account check, amount conversion and totals.
 * Typed characters meet FiltraTasto, finished text is checked and sometimes rewritten by
 * Controlla, and Memorizza turns it into row fields; Mostra and TestoModifica go back from fields
 * to text. Changes made outside that path, such as a code picked with Insert, send their own
 * notifications. ImpostaGriglieIVA binds three models to one registration and connects their
 * signals to the window's callbacks, so the registration must outlive the models.
 */
#include "accounting/ui/GriglieRegistrazione.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include "accounting/modConti.h"
#include "core/Contesto.h"
#include "core/StackParametri.h"
#include "core/modDatabase.h"
#include "core/modDate.h"
#include "core/modLetture.h"
#include "core/modMessaggi.h"
#include "core/modTesto.h"
#include "core/modUtenti.h"
#include "core/ui/Avvisi.h"
#include "core/ui/Controlli.h"
#include "core/ui/FiltroCasella.h"
#include "core/ui/Permessi.h"
#include "core/ui/RegistroFinestre.h"
#include "core/ui/modFinestre.h"
#include "core/ui/modScelte.h"
#include "platform/Database.h"

using contabilita::Moneta;

namespace griglie {


QString MostraImporto(const Importo& importo, Moneta moneta)
{
    if (importo.Zero())
        return QString();
    // The trailing blank is for display only; TestoModifica formats amounts without it. The width
    // samples ending in a blank allow for it.
    return modTesto::FormattaImporto(importo, contabilita::CodiceMoneta(moneta)) + QLatin1Char(' ');
}

Importo LeggiImporto(const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return Importo();
    // Unreadable text and a real zero give the same result, so a check built on this function can
    // only refuse both together, as the VAT and due-date grids do with "Importo mancante".
    return Importo::DaTesto(testo).value_or(Importo());
}

bool ControllaConto(QString& testo)
{
    if (testo.trimmed().isEmpty()) {
        modMessaggi::Messaggio(QStringLiteral("Conto mancante"));
        return false;
    }
    const DatiCodiceConto d = modConti::InterpretaCodiceConto(Contesto::Corrente(), testo, true);
    // Shown before the validity test, so a notice that comes with an accepted code reaches the
    // user too.
    avvisi::Mostra(d.Avviso);
    if (!d.Valido)
        return false;
    // Two conditions share one message: the chart must have a description for the code, and the
    // code must split as a three-level account. A higher-level code that exists in the chart is
    // therefore still refused.
    if (modConti::DescrizioneConto(Contesto::Corrente().Db(), d.Codice).isEmpty() || !modConti::ScomponiCodiceSottoconto(d.Codice).Valido) {
        modMessaggi::Messaggio(QStringLiteral("Il codice del conto non è presente in archivio"));
        return false;
    }
    // The caller's text changes only on success; after a refusal it still holds what was typed.
    testo = d.Codice;
    return true;
}

QString DescrizioneSottoconto(const QString& idConto)
{
    const DatiCodiceConto d = modConti::ScomponiCodiceSottoconto(idConto);
    return d.Valido ? modConti::DescrizioneConto(Contesto::Corrente().Db(), d.Codice) : QString();
}

void MostraSchedaConto(const QString& idConto, QWidget* genitore)
{
    if (idConto.trimmed().isEmpty())
        return;
    RegistroFinestre::ApriComando(QStringLiteral("frmStampaSchedeConti"), idConto, genitore);
}

namespace {

// Characters without an upper case, such as digits and control keys, come back unchanged, so the
// filter can pass every accepted key through here.
char16_t Maiuscolo(char16_t tasto) { return QChar(tasto).toUpper().unicode(); }

}  // namespace

// ---- journal rows ----

ModelloGiornale::ModelloGiornale(QList<RigaGiornale>& righe, Moneta moneta, bool conCliFor, QObject* genitore)
    : ModelloGriglia(genitore), m_righe(righe), m_moneta(moneta), m_conCliFor(conCliFor)
{
    // The number of titles has to match Colonne(): seven here, nine once the two party columns are
    // added.
    QStringList titoli = {QStringLiteral("Conto"),      QStringLiteral("Descr. conto"), QStringLiteral("Descr. aggiuntiva"),
                          QStringLiteral("Dare"),       QStringLiteral("Avere"),        QStringLiteral("CDC"),
                          QStringLiteral("Patr/Econ")};
    if (conCliFor)
        titoli << QStringLiteral("Cli/Forn") << QStringLiteral("Conto cli/for");
    ImpostaTitoli(titoli);
    // m_segni runs parallel to m_righe and is rebuilt blank at each model reset. Code that
    // replaces the rows from outside must therefore reset the model, or the cached marks would
    // describe the former accounts.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { m_segni = QList<Segni>(m_righe.size()); });
    m_segni = QList<Segni>(m_righe.size());
}

// The amounts are formatted when shown, so a reset is enough to redraw them in the new currency.
// It also clears the cached account marks, which the key filter looks up again when needed.
void ModelloGiornale::ImpostaMoneta(Moneta moneta)
{
    beginResetModel();
    m_moneta = moneta;
    endResetModel();
}

// The three excluded columns are derived from the account: its description, its kind and its
// client/supplier mark.
bool ModelloGiornale::Modificabile(int colonna) const { return colonna != 1 && colonna != 6 && colonna != 8; }

QString ModelloGiornale::Mostra(int riga, int colonna) const
{
    const RigaGiornale& r = m_righe.at(riga);
    switch (colonna) {
    case 0: return r.idConto;
    case 1: return DescrizioneSottoconto(r.idConto);
    case 2: return r.Descrizione;
    case 3: return MostraImporto(modGiornale::Dare(r, m_moneta), m_moneta);
    case 4: return MostraImporto(modGiornale::Avere(r, m_moneta), m_moneta);
    case 5: return r.CDC.value_or(QString());
    // Blank until a key typed in the cost-centre column has caused the lookup; showing a row does
    // not query the kind. Column 8 depends in the same way on the party column.
    case 6: return riga < m_segni.size() ? m_segni.at(riga).tipo : QString();
    case 7: return r.IdClifor ? QString::number(*r.IdClifor) : QString();
    case 8: return riga < m_segni.size() ? m_segni.at(riga).marca : QString();
    }
    return {};
}

// The thousands dots are removed for editing: an amount shown as 1.234,50 is edited as 1234,50.
// Zero opens as an empty cell, which LeggiImporto reads back as zero.
QString ModelloGiornale::TestoModifica(int riga, int colonna) const
{
    if (colonna == 3 || colonna == 4) {
        const Importo i = colonna == 3 ? modGiornale::Dare(m_righe.at(riga), m_moneta) : modGiornale::Avere(m_righe.at(riga), m_moneta);
        return i.Zero() ? QString() : modTesto::FormattaImporto(i, contabilita::CodiceMoneta(m_moneta)).remove(QLatin1Char('.'));
    }
    return ModelloGriglia::TestoModifica(riga, colonna);
}

bool ModelloGiornale::Controlla(int riga, int colonna, QString& testo)
{
    switch (colonna) {
    case 0:
        return ControllaConto(testo);
    case 5:
        if (testo.trimmed().isEmpty())
            return true;
        if (!modLetture::EsisteCentroDiCosto(Contesto::Corrente().Db(), testo))
            return Rifiuta(QStringLiteral("Centro di costo non registrato"));
        return true;
    case 7: {
        if (testo.trimmed().isEmpty())
            return true;
        // The mark steers the party search. The one cached by the key filter is preferred; failing
        // that, a new row, which has no account yet, uses "A", and an existing row asks the
        // database.
        QString marca = riga < m_segni.size() ? m_segni.at(riga).marca : QString();
        if (marca.isEmpty())
            marca = RigaNuova(riga) ? QStringLiteral("A") : modConti::ClienteFornitoreConto(Contesto::Corrente().Db(), m_righe.at(riga).idConto);
        const auto scelto = modScelte::ScegliCliFor(testo, marca, true);
        if (!scelto)
            return false;
        // What was typed is replaced by the chosen party's number, because Memorizza converts this
        // column with toInt.
        testo = QString::number(scelto->idCliFor);
        return true;
    }
    }
    return true;
}

// Both typed and picked accounts are stored here. The kind and the mark belong to the old account,
// so they are cleared and the next key in columns 5 or 7 looks them up again.
void ModelloGiornale::ImpostaConto(int riga, const QString& codice)
{
    m_righe[riga].idConto = codice;
    if (riga < m_segni.size())
        m_segni[riga] = Segni();
}

void ModelloGiornale::Memorizza(int riga, int colonna, const QString& testo)
{
    RigaGiornale& r = m_righe[riga];
    switch (colonna) {
    case 0: ImpostaConto(riga, testo); break;
    case 2: r.Descrizione = testo; break;
    case 3: modGiornale::ImpostaDare(r, LeggiImporto(testo), m_moneta); break;
    case 4: modGiornale::ImpostaAvere(r, LeggiImporto(testo), m_moneta); break;
    case 5:
        if (testo.trimmed().isEmpty())
            r.CDC.reset();
        else
            r.CDC = testo.trimmed().toUpper();
        // An empty cell resets the optional value instead of storing an empty string, so "no cost
        // centre" has a single form in the row.
        break;
    case 7:
        if (testo.trimmed().isEmpty())
            r.IdClifor.reset();
        else
            r.IdClifor = testo.toInt();
        break;
    }
    // Column 1 cannot be edited, so after the account the cursor is sent straight to the text
    // column.
    if (colonna == 0)
        emit VaiA(riga, 2);
}

void ModelloGiornale::AggiungiRiga()
{
    RigaGiornale r;
    m_righe.append(r);
    m_segni.append(Segni());
}

// The mark must go with its row; otherwise the marks of the rows below would shift onto the wrong
// accounts.
void ModelloGiornale::EliminaRiga(int riga)
{
    m_righe.removeAt(riga);
    if (riga < m_segni.size())
        m_segni.removeAt(riga);
}

// Returning 0 drops the key. Cost centre and party depend on the row's account, so their columns
// look up its kind or mark at the first key and keep it in m_segni. An empty answer is not
// remembered and is asked for again at the next key.
char16_t ModelloGiornale::FiltraTasto(int riga, int colonna, char16_t tasto, modTastiera::StatoCasella& cella)
{
    const QString moneta = contabilita::CodiceMoneta(m_moneta);
    if (colonna == 3 || colonna == 4)
        return modTastiera::ImportoKeyPress(tasto, cella, moneta);
    if (colonna != 5 && colonna != 7)
        return tasto;
    // A new row has no element in m_righe or m_segni yet, so this test must come before the
    // indexing below. Only control keys pass.
    if (RigaNuova(riga))
        return modTastiera::TastoControllo(tasto) ? tasto : 0;
    Segni& s = m_segni[riga];
    const QString& conto = m_righe.at(riga).idConto;
    if (colonna == 5) {
        if (s.tipo.isEmpty()) {
            s.tipo = modConti::TipoConto(Contesto::Corrente().Db(), conto);
            RigaCambiata(riga);
        }
        // A cost centre is accepted only on accounts of kind "CE"; for any other kind the key is
        // dropped.
        return s.tipo == u"CE" ? Maiuscolo(tasto) : 0;
    }
    if (s.marca.isEmpty()) {
        s.marca = modConti::ClienteFornitoreConto(Contesto::Corrente().Db(), conto);
        RigaCambiata(riga);
    }
    return s.marca != u"A" ? Maiuscolo(tasto) : 0;
}

EsitoTasto ModelloGiornale::TastoGiu(int riga, int colonna, int tasto, Qt::KeyboardModifiers modificatori)
{
    if (tasto != Qt::Key_Insert || colonna != 0 || modificatori != Qt::NoModifier)
        return EsitoTasto::NonGestito;
    // The chart belongs to the tables: its own right is checked before its editor opens.
    if (!permessi::VerificaAccessoTabelle(Contesto::Corrente()))
        return EsitoTasto::Ingoiato;
    // The parameter is pushed before the window opens and the answer is popped after it, so the
    // two calls must stay paired around Apri. An empty answer leaves the row untouched.
    StackParametri::Push(4);
    RegistroFinestre::Apri(QStringLiteral("frmEditPianoConti"));
    const QString codice = StackParametri::Pop().toString();
    if (codice.isEmpty())
        return EsitoTasto::Ingoiato;
    // The row has to exist before the code can be stored, and Accoda returns the index to use from
    // here on.
    if (RigaNuova(riga))
        riga = Accoda();
    ImpostaConto(riga, codice);
    RigaCambiata(riga);
    // The picked code does not pass through Controlla or Memorizza, so the notifications of an
    // edit are sent by hand here. Modificato is the one that tells the window something changed.
    emit ColonnaAggiornata(riga, 0);
    emit Modificato();
    return EsitoTasto::Cambiato;
}

// There are nine samples, in column order; the last two matter only to a grid built with the party
// columns. 2147483647 is the largest 32-bit signed integer, hence the widest positive party
// number.
QStringList CampioniGiornale()
{
    const QString importo = QStringLiteral("999.999.999.999,99 ");
    return {QStringLiteral("999.999.999"), QString(), QString(), importo, importo, QStringLiteral("WWWWWWWWWW"),
            QStringLiteral("WW"), QStringLiteral("2147483647"), QStringLiteral("W")};
}

// The sums are taken from the rows on every call and nothing is cached; an empty list gives two
// zeros.
TotaliGiornale CalcolaTotaliGiornale(const QList<RigaGiornale>& righe, Moneta moneta)
{
    TotaliGiornale t;
    for (const RigaGiornale& r : righe) {
        t.Dare += modGiornale::Dare(r, moneta);
        t.Avere += modGiornale::Avere(r, moneta);
    }
    return t;
}

// The boxes and labels are children of the window, but the returned layout has no parent yet: the
// caller must add it to the window's own layout. The three pointer arguments are outputs and their
// previous values are overwritten.
QHBoxLayout* RigaTotali(QWidget* finestra, QLineEdit*& txtTotDare, QLineEdit*& txtTotAvere, QLineEdit*& txtDifferenza)
{
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    const auto totale = [finestra, riga](const char* nome, const QString& etichetta) {
        auto* t = new QLineEdit(finestra);
        t->setObjectName(QLatin1String(nome));
        t->setReadOnly(true);
        // Together with read-only, this keeps the totals out of the Tab order, so keyboard entry
        // moves past them.
        t->setFocusPolicy(Qt::NoFocus);
        t->setAlignment(Qt::AlignRight);
        Controlli::LarghezzaPer(t, QStringLiteral("999.999.999.999,99"));
        riga->addWidget(new QLabel(etichetta, finestra));
        riga->addWidget(t);
        return t;
    };
    txtTotDare = totale("txtTotDare", QStringLiteral("Totale dare"));
    txtTotAvere = totale("txtTotAvere", QStringLiteral("Totale avere"));
    txtDifferenza = totale("txtDifferenza", QStringLiteral("Differenza"));
    return riga;
}

void MostraTotaliGiornale(const QList<RigaGiornale>& righe, Moneta moneta, QLineEdit* txtTotDare, QLineEdit* txtTotAvere,
                          QLineEdit* txtDifferenza)
{
    const TotaliGiornale t = CalcolaTotaliGiornale(righe, moneta);
    const QString m = contabilita::CodiceMoneta(moneta);
    txtTotDare->setText(modTesto::FormattaImporto(t.Dare, m));
    txtTotAvere->setText(modTesto::FormattaImporto(t.Avere, m));
    // The difference is shown without a sign: debit 100 and credit 130 give -30, displayed as 30.
    // Which side is larger has to be read from the other two boxes.
    txtDifferenza->setText(t.Dare == t.Avere ? QString() : modTesto::FormattaImporto((t.Dare - t.Avere).Assoluto(), m));
}

// ---- VAT rows ----

ModelloIVA::ModelloIVA(QList<RigaIVA>& righe, Moneta moneta, QObject* genitore)
    : ModelloGriglia(genitore), m_righe(righe), m_moneta(moneta)
{
    ImpostaTitoli({QStringLiteral("Cod. I.V.A."), QStringLiteral("Imponibile"), QStringLiteral("Importo I.V.A."),
                   QStringLiteral("Totale")});
}

// Rows store only the code's number and Mostra finds the description in this list, so the grid is
// refreshed after each reload. It runs at set-up and again after a code has been picked in the
// editor.
void ModelloIVA::RiempiElencoCodiciIVA()
{
    m_codici.clear();
    const auto righe = modDatabase::Db().Righe(QStringLiteral("SELECT idTabIVA, Descrizione FROM TabellaIVA ORDER BY idTabIVA"));
    for (const QVariantList& r : righe)
        m_codici.append({r.at(0).toInt(), r.at(1).toString()});
    Aggiorna();
}

QList<Voce> ModelloIVA::ValoriColonna(int colonna) const { return colonna == 0 ? m_codici : QList<Voce>(); }

QString ModelloIVA::Mostra(int riga, int colonna) const
{
    const RigaIVA& r = m_righe.at(riga);
    switch (colonna) {
    case 0:
        // -1 marks a row whose code has not been chosen yet; it is shown and edited as blank.
        if (r.idTabIVA == -1)
            return QString();
        for (const Voce& v : m_codici)
            if (v.valore.toInt() == r.idTabIVA)
                return v.testo;
        // A code that is not in the loaded list still appears, as its bare number.
        return QString::number(r.idTabIVA);
    case 1: return MostraImporto(r.Imponibile, m_moneta);
    case 2: return MostraImporto(r.ImportoIVA, m_moneta);
    case 3: return MostraImporto(r.Imponibile + r.ImportoIVA, m_moneta);
    }
    return {};
}

QString ModelloIVA::TestoModifica(int riga, int colonna) const
{
    const RigaIVA& r = m_righe.at(riga);
    const QString m = contabilita::CodiceMoneta(m_moneta);
    const auto testo = [&m](const Importo& i) {
        return i.Zero() ? QString() : modTesto::FormattaImporto(i, m).remove(QLatin1Char('.'));
    };
    switch (colonna) {
    // Editing works on the number, not the description, because the list's values are numbers and
    // Memorizza reads the text with toInt.
    case 0: return r.idTabIVA == -1 ? QString() : QString::number(r.idTabIVA);
    case 1: return testo(r.Imponibile);
    case 2: return testo(r.ImportoIVA);
    case 3: return testo(r.Imponibile + r.ImportoIVA);
    }
    return {};
}

bool ModelloIVA::Controlla(int, int colonna, QString& testo)
{
    if (colonna == 0 && testo.trimmed().isEmpty())
        return Rifiuta(QStringLiteral("Codice I.V.A. mancante"));
    // Only the taxable amount must differ from zero; the tax and total columns accept zero.
    if (colonna == 1 && LeggiImporto(testo).Zero())
        return Rifiuta(QStringLiteral("Importo mancante"));
    return true;
}

// Typed and picked codes both pass through here, which keeps the row's deductible percentage in
// step with its code.
void ModelloIVA::ImpostaCodice(RigaIVA& riga, qint32 idTabIVA)
{
    riga.idTabIVA = idTabIVA;
    riga.PercDetr = modLetture::PercentualeDetraibile(Contesto::Corrente().Db(), QString::number(idTabIVA));
}

// The total is not a field of its own: taxable 100 and tax 22 are shown as 122. Typing in column 3
// therefore hands the gross amount to ScorporaLordoRiga, and typing the taxable amount lets
// ImpostaDaImponibileRiga work on the row. A tax typed in column 2 is stored as it is and leaves
// the taxable amount alone.
void ModelloIVA::Memorizza(int riga, int colonna, const QString& testo)
{
    RigaIVA& r = m_righe[riga];
    db::Connessione& c = modDatabase::Db();
    switch (colonna) {
    case 0: ImpostaCodice(r, testo.toInt()); break;
    case 1:
        r.Imponibile = LeggiImporto(testo);
        // The row must already hold the new taxable amount, since this call receives it only
        // through the row.
        modRigheIVA::ImpostaDaImponibileRiga(c, r, m_moneta);
        break;
    case 2: r.ImportoIVA = LeggiImporto(testo); break;
    case 3: modRigheIVA::ScorporaLordoRiga(c, r, LeggiImporto(testo), m_moneta); break;
    }
}

void ModelloIVA::AggiungiRiga() { modRigheIVA::AggiungiRigaIVA(m_righe); }

void ModelloIVA::EliminaRiga(int riga) { m_righe.removeAt(riga); }

char16_t ModelloIVA::FiltraTasto(int, int colonna, char16_t tasto, modTastiera::StatoCasella& cella)
{
    if (colonna >= 1 && colonna <= 3)
        return modTastiera::ImportoNegKeyPress(tasto, cella, contabilita::CodiceMoneta(m_moneta));
    return tasto;
}

EsitoTasto ModelloIVA::TastoGiu(int riga, int colonna, int tasto, Qt::KeyboardModifiers modificatori)
{
    if (tasto != Qt::Key_Insert || colonna != 0 || modificatori != Qt::NoModifier)
        return EsitoTasto::NonGestito;
    // VAT codes belong to the tables: their own right is checked before their editor opens.
    if (!permessi::VerificaAccessoTabelle(Contesto::Corrente()))
        return EsitoTasto::Ingoiato;
    StackParametri::Push(4);
    RegistroFinestre::Apri(QStringLiteral("frmEditCodIva"));
    const int id = StackParametri::Pop().toInt();
    // toInt gives 0 for an empty or non-numeric answer, so this one test covers every case without
    // a usable code.
    if (id <= 0)
        return EsitoTasto::Ingoiato;
    // The list is reloaded before the row is set, so that a code just created in the editor is
    // shown by its description.
    RiempiElencoCodiciIVA();
    if (RigaNuova(riga))
        riga = Accoda();
    ImpostaCodice(m_righe[riga], id);
    RigaCambiata(riga);
    emit ColonnaAggiornata(riga, 0);
    emit Modificato();
    return EsitoTasto::Cambiato;
}

// ---- due dates ----

ModelloScadenze::ModelloScadenze(QList<Scadenza>& scadenze, CacheMovimentiGiornale& pagamenti, Moneta moneta,
                                 std::function<Importo()> totale, QObject* genitore)
    : ModelloGriglia(genitore), m_scadenze(scadenze), m_pagamenti(pagamenti), m_moneta(moneta), m_totale(std::move(totale))
{
    ImpostaTitoli({QStringLiteral("Scadenza"), QStringLiteral("Importo"), QStringLiteral("Movimento")});
}

// A due date counts as paid once it has a payment date. RigaNuova is tested first because a new
// row has no element for at() to read.
bool ModelloScadenze::Pagata(int riga) const { return !RigaNuova(riga) && m_scadenze.at(riga).DataMovimento.isValid(); }

QString ModelloScadenze::Mostra(int riga, int colonna) const
{
    const Scadenza& s = m_scadenze.at(riga);
    switch (colonna) {
    case 0: return modDate::DataInTesto(s.DataScadenza);
    case 1: return MostraImporto(s.Importo, m_moneta);
    case 2: return modDate::DataInTesto(s.DataMovimento);
    }
    return {};
}

QString ModelloScadenze::TestoModifica(int riga, int colonna) const
{
    if (colonna == 1) {
        const Importo& i = m_scadenze.at(riga).Importo;
        return i.Zero() ? QString() : modTesto::FormattaImporto(i, contabilita::CodiceMoneta(m_moneta)).remove(QLatin1Char('.'));
    }
    return ModelloGriglia::TestoModifica(riga, colonna);
}

bool ModelloScadenze::Controlla(int, int colonna, QString& testo)
{
    switch (colonna) {
    case 0:
        if (testo.trimmed().isEmpty())
            return Rifiuta(QStringLiteral("Data di scadenza mancante"));
        if (!modDate::DataValida(testo))
            return Rifiuta(QStringLiteral("Data di scadenza non corretta"));
        return true;
    case 1:
        if (LeggiImporto(testo).Zero())
            return Rifiuta(QStringLiteral("Importo mancante"));
        return true;
    case 2:
        // Blank is allowed here, unlike in the due-date column: it means the instalment has not
        // been paid.
        if (!testo.trimmed().isEmpty() && !modDate::DataValida(testo))
            return Rifiuta(QStringLiteral("Data movimento non corretta"));
        return true;
    }
    return true;
}

void ModelloScadenze::Memorizza(int riga, int colonna, const QString& testo)
{
    Scadenza& s = m_scadenze[riga];
    switch (colonna) {
    case 0: s.DataScadenza = modDate::ConvertiData(testo).value_or(QDate()); break;
    case 1: s.Importo = LeggiImporto(testo); break;
    // Clearing the date makes Pagata false again, which reopens the amount to typing.
    case 2: s.DataMovimento = testo.trimmed().isEmpty() ? QDate() : modDate::ConvertiData(testo).value_or(QDate()); break;
    }
}

void ModelloScadenze::AggiungiRiga() { modScadenze::AggiungiScadenza(m_scadenze); }

void ModelloScadenze::EliminaRiga(int riga)
{
    // The journal movement tied to the payment is cancelled first, because its link is read from
    // the row about to be removed.
    modMovimentiGiornale::AnnullaMovimentoGiornale(m_pagamenti, m_scadenze.at(riga).Link);
    m_scadenze.removeAt(riga);
}

// R works in every column: it asks for the remainder instalment, then goes on to the column's own
// filter. In the date columns + and - step the date, and a paid row's amount accepts no keys.
char16_t ModelloScadenze::FiltraTasto(int riga, int colonna, char16_t tasto, modTastiera::StatoCasella& cella)
{
    if (tasto == u'R' || tasto == u'r') {
        // The helper works on a copy because beginInsertRows must be called before the model's
        // list grows, and only the helper's answer tells whether a row is added. With two rows, n
        // is 2 and the new row is announced at index 2, so the helper has to append exactly one
        // row at the end.
        QList<Scadenza> nuove = m_scadenze;
        if (modScadenze::AggiungiScadenzaResto(nuove, m_totale ? m_totale() : Importo(), m_moneta)) {
            const int n = NumeroRighe();
            beginInsertRows(QModelIndex(), n, n);
            m_scadenze = nuove;
            endInsertRows();
            emit Modificato();
        }
    }
    if (colonna == 0 || colonna == 2) {
        if (tasto == u'+' || tasto == u'-') {
            cella.testo = tasto == u'+' ? modDate::GiornoSuccessivo(cella.testo) : modDate::GiornoPrecedente(cella.testo);
            // The caret goes to the end with nothing selected, and returning 0 keeps the sign
            // itself out of the text.
            cella.inizioSelezione = int(cella.testo.size());
            cella.lunghezzaSelezione = 0;
            emit Modificato();
            return 0;
        }
        // This drops letters and every character above them. Digits, the slash and control keys
        // have codes below 'A' (65) and pass.
        return tasto >= u'A' ? 0 : tasto;
    }
    if (colonna == 1)
        return Pagata(riga) ? 0 : modTastiera::ImportoKeyPress(tasto, cella, contabilita::CodiceMoneta(m_moneta));
    return tasto;
}

EsitoTasto ModelloScadenze::TastoGiu(int riga, int colonna, int tasto, Qt::KeyboardModifiers)
{
    // The amount of a paid due date cannot be cleared.
    if (tasto == Qt::Key_Delete && colonna == 1 && Pagata(riga))
        return EsitoTasto::Ingoiato;
    return EsitoTasto::NonGestito;
}

// ---- template rows ----

ModelloModelli::ModelloModelli(QList<RigaModello>& righe, QObject* genitore) : ModelloGriglia(genitore), m_righe(righe)
{
    ImpostaTitoli({QStringLiteral("Conto"), QStringLiteral("Descrizione"), QStringLiteral("Dare/Avere"), QStringLiteral("Importo")});
    // Each pair is the code stored in the row and the label shown for it. AggiungiTipiImporto
    // appends to these two, so calling it twice with the same entries would list them twice.
    m_tipi = {{QStringLiteral("TOT"), QStringLiteral("Totale")}, {QStringLiteral("NO"), QStringLiteral("Vuoto")}};
}

void ModelloModelli::AggiungiTipiImporto(const QList<Voce>& voci)
{
    m_tipi.append(voci);
    Aggiorna();
}

QList<Voce> ModelloModelli::ValoriColonna(int colonna) const
{
    if (colonna == 2)
        return {{QStringLiteral("D"), QStringLiteral("Dare")}, {QStringLiteral("A"), QStringLiteral("Avere")}};
    if (colonna == 3)
        return m_tipi;
    return {};
}

QString ModelloModelli::Mostra(int riga, int colonna) const
{
    const RigaModello& r = m_righe.at(riga);
    // Turns a stored code into its label, for example "D" into "Dare". A code missing from the
    // list is shown as it stands, which covers amount kinds not yet added.
    const auto mostraVoce = [this](int colonna, const QString& valore) {
        for (const Voce& v : ValoriColonna(colonna))
            if (v.valore.toString() == valore)
                return v.testo;
        return valore;
    };
    switch (colonna) {
    case 0: return r.idConto;
    case 1: return DescrizioneSottoconto(r.idConto);
    case 2: return mostraVoce(2, r.DareAvere);
    case 3: return mostraVoce(3, r.Tipo);
    }
    return {};
}

// The list columns are edited by their stored code, not by their label, because Memorizza saves
// the text unchanged.
QString ModelloModelli::TestoModifica(int riga, int colonna) const
{
    const RigaModello& r = m_righe.at(riga);
    if (colonna == 2)
        return r.DareAvere;
    if (colonna == 3)
        return r.Tipo;
    return ModelloGriglia::TestoModifica(riga, colonna);
}

// Only the account is checked; on success ControllaConto leaves the normalised code in the text
// for Memorizza.
bool ModelloModelli::Controlla(int, int colonna, QString& testo) { return colonna != 0 || ControllaConto(testo); }

void ModelloModelli::Memorizza(int riga, int colonna, const QString& testo)
{
    RigaModello& r = m_righe[riga];
    switch (colonna) {
    case 0: r.idConto = testo; break;
    case 2: r.DareAvere = testo; break;
    case 3: r.Tipo = testo; break;
    }
    // The account's description takes no value: the side is next, as in the journal grid.
    if (colonna == 0)
        emit VaiA(riga, 2);
}

void ModelloModelli::AggiungiRiga() { modModelli::AggiungiRigaModello(m_righe); }

void ModelloModelli::EliminaRiga(int riga) { m_righe.removeAt(riga); }

char16_t ModelloModelli::FiltraTasto(int, int colonna, char16_t tasto, modTastiera::StatoCasella&)
{
    // Side and amount kind come from value lists, so typed characters are dropped there.
    return colonna == 2 || colonna == 3 ? 0 : tasto;
}

// The models keep references to the lists inside `parti`, so that object must stay alive and in
// place as long as they do. All three callbacks must be set: calling an empty std::function
// throws.
GriglieIVA ImpostaGriglieIVA(QObject* finestra, Registrazione& parti, contabilita::Moneta anno, contabilita::Moneta ditta,
                             std::function<Importo()> totale, GrigliaRegistrazione* grdIVA, GrigliaRegistrazione* grdConti,
                             GrigliaRegistrazione* grdScadenze, bool cdc, const AzioniGriglie& azioni)
{
    GriglieIVA g;
    g.iva = new ModelloIVA(parti.RigheIVA, anno, finestra);
    g.conti = new ModelloGiornale(parti.RigheArticolo, anno, false, finestra);
    g.scadenze = new ModelloScadenze(parti.ElencoScadenze, parti.CacheMovimentiGiornale, ditta, std::move(totale), finestra);
    // The models are attached before widths and hidden columns are set, since a grid's columns
    // come from its model.
    grdIVA->ImpostaModello(g.iva);
    grdConti->ImpostaModello(g.conti);
    grdScadenze->ImpostaModello(g.scadenze);
    g.iva->RiempiElencoCodiciIVA();
    const QString importo = QStringLiteral("999.999.999.999,99 ");
    grdIVA->LarghezzeColonne({QString(), importo, importo, importo}, 0);
    grdScadenze->LarghezzeColonne({QStringLiteral("28/08/2088"), importo, QStringLiteral("28/08/2088")}, 1);
    grdConti->LarghezzeColonne(CampioniGiornale(), 2);
    // Without cost centres their column is hidden.
    grdConti->setColumnHidden(5, !cdc);
    // Only the display is hidden: the key filter still looks up the account's kind to decide
    // whether a cost centre may be typed.
    grdConti->setColumnHidden(6, true);
    // The casts give the braced list a single element type; three different pointer types would
    // not let it be deduced.
    for (ModelloGriglia* m : {static_cast<ModelloGriglia*>(g.iva), static_cast<ModelloGriglia*>(g.conti),
                              static_cast<ModelloGriglia*>(g.scadenze)})
        QObject::connect(m, &ModelloGriglia::Modificato, finestra, azioni.modificato);
    // The callback is copied into the lambda because `azioni` is a reference that may no longer
    // exist when the signal fires. Only debit and credit affect the journal totals, so other
    // columns are ignored.
    QObject::connect(g.conti, &ModelloGriglia::ColonnaAggiornata, finestra, [f = azioni.totaliGiornale](int, int colonna) {
        if (colonna == 3 || colonna == 4)
            f();
    });
    // Deleting a row changes the sums without any cell being edited, so it needs its own
    // connection, here and for the VAT grid.
    QObject::connect(g.conti, &ModelloGriglia::RigaEliminata, finestra, azioni.totaliGiornale);
    QObject::connect(g.iva, &ModelloGriglia::ColonnaAggiornata, finestra, [f = azioni.totaliIVA](int, int colonna) {
        // Columns 1 to 3 all carry amounts, and an edit in one may change the others, so each of
        // them refreshes the VAT totals.
        if (colonna >= 1)
            f();
    });
    QObject::connect(g.iva, &ModelloGriglia::RigaEliminata, finestra, azioni.totaliIVA);
    return g;
}

}  // namespace griglie
