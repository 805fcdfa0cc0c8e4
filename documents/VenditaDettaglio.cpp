/*
 * Keeps the sale lists of a shop counter and turns a finished one into a receipt, printed lists
 * and stock movements. A row is built from a looked-up article or from a barcode that carries its
 * price, then passes through Aggiungi, which guards the list's size, amount and receipt state.
 * Chiudi works on the devices handed to it in a fixed order: receipt, printed list, stock unload,
 * and empties the list only if none of these stopped it. The receipt state kept in the list links
 * one closing attempt to the next: it blocks changes to the rows once a receipt is or may be out,
 * and spares a second receipt when the first was issued.
 */
#include "documents/VenditaDettaglio.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/Contesto.h"
#include "core/RecordCondivisi.h"
#include "core/modDate.h"
#include "core/modTesto.h"
#include "warehouse/modMagazzino.h"

namespace VenditaDettaglio {

namespace {

using decimale::Numero;

// An amount of 12.50 becomes the digits 125000 with scale 4, so the conversion loses nothing.
Numero NumeroImporto(const Importo& i) { return {i.Decimillesimi(), 4}; }

Importo ImportoDaNumero(const Numero& n)
{
    // Halves go to the even digit: 0.00125 becomes 0.0012, while 0.00135 becomes 0.0014.
    const std::optional<decimale::Intero> v = decimale::Riscala(n, 4, decimale::Regola::MetaPari);
    // The range is tested on the unconverted integer, because the cast to qint64 below would
    // silently change a value that does not fit. LeggiBarcodePrezzo catches this exception;
    // ImportoRiga lets it through to its caller.
    if (!v || *v > std::numeric_limits<qint64>::max() || *v < std::numeric_limits<qint64>::min())
        throw std::overflow_error("importo fuori limite");
    return Importo::DaDecimillesimi(qint64(*v));
}

// A number as a message shows it: the decimal comma, only the decimals it needs.
QString TestoNumero(const Numero& n)
{
    const Numero m = decimale::Normalizzato(n);
    return decimale::Testo(m.cifre, m.scala, false);
}

Numero NumeroDigitato(const QString& testo)
{
    // Text that cannot be read counts as zero, so a caller cannot tell it from a typed 0.
    return decimale::DaTesto(testo.trimmed()).value_or(Numero{});
}

// The leading number of a text, as a typed quantity is valued: digits with one decimal mark.
Numero ValoreIniziale(const QString& testo)
{
    // Collects digits up to the first character that cannot belong to the number: "12,5kg" gives
    // 12.5 and "1.2.3" gives 1.2.
    QString cifre;
    bool decimali = false;
    for (QChar ch : testo.trimmed()) {
        if (ch.isDigit())
            cifre += ch;
        else if ((ch == u'.' || ch == u',') && !decimali) {
            // Both marks are stored as a comma, and a second mark ends the number.
            decimali = true;
            cifre += u',';
        } else
            break;
    }
    if (cifre.isEmpty() || cifre == u",")
        return {};
    // A mark with no decimals after it is dropped, so "3," is read as 3.
    if (cifre.endsWith(u','))
        cifre.chop(1);
    return decimale::DaTesto(cifre).value_or(Numero{});
}

}  // namespace

Importo ListaVendita::Totale() const
{
    // Each row is rounded to four decimals before it is added, so the total is the sum of the row
    // amounts and not one rounding of the whole.
    Importo t;
    for (const RigaVendita& r : Righe)
        t += ImportoRiga(r);
    return t;
}

void ListaVendita::Svuota()
{
    Righe.clear();
    // Without this reset the next sale would inherit the old state, and Aggiungi would refuse its
    // first row.
    Scontrino = StatoScontrino::DaEmettere;
}

Importo ImportoRiga(const decimale::Numero& quantita, const Importo& prezzo)
{
    return ImportoDaNumero(modMagazzino::Prodotto(quantita, NumeroImporto(prezzo)));
}

Importo ImportoRiga(const RigaVendita& r) { return ImportoRiga(r.Quantita, r.Prezzo); }

qint16 RepartoDaCollocazione(const QString& collocazione)
{
    if (!collocazione.isEmpty()) {
        // Only the first character counts: "3B" and "35" both give department 3, while "0", "9" or
        // a letter fall through to 1.
        const QChar ch = collocazione.at(0);
        if (ch >= u'1' && ch <= u'8')
            return qint16(ch.unicode() - u'0');
    }
    return 1;
}

BarcodePrezzo LeggiBarcodePrezzo(const OpzioniVenditaAlDettaglio& o, const QString& testo)
{
    BarcodePrezzo b;
    const QString& prefisso = o.PrefissoBarcodeConPrezzo;
    if (!o.GestisciBarcodeConPrezzo || prefisso.isEmpty() || !testo.startsWith(prefisso))
        return b;
    // Without a start and a length the price part cannot be found: not a price barcode.
    if (o.PosizioneInizialePrezzoInBarcode < 1 || o.LunghezzaPrezzoInBarcode < 1)
        return b;
    // Set before the parsing, so that each early return from here on reports an unreadable price;
    // the type becomes Prezzo only at the very end.
    b.tipo = BarcodePrezzo::Tipo::Illeggibile;
    // The configured start counts from 1, while mid counts from 0. When the text ends too early
    // mid returns fewer characters, which the size test below catches.
    QString parte = testo.mid(o.PosizioneInizialePrezzoInBarcode - 1, o.LunghezzaPrezzoInBarcode);
    if (parte.size() < o.LunghezzaPrezzoInBarcode)
        return b;
    bool punto = false;
    // The first full stop is rewritten in place as the decimal comma. A second one, or any other
    // character that is not a digit, including a comma, makes the price unreadable.
    for (QChar& ch : parte) {
        if (ch == u'.' && !punto) {
            punto = true;
            ch = u',';
        } else if (!ch.isDigit())
            return b;
    }
    std::optional<Numero> n = decimale::DaTesto(parte);
    if (!n)
        return b;
    if (o.DecimaliImplicitiPrezzoInBarcode > 0) {
        // Implied decimals move the mark without touching the digits: "01250" with 2 implied
        // decimals is 1250 at scale 2, that is 12.50. They add to decimals already written in the
        // price part.
        n->scala += o.DecimaliImplicitiPrezzoInBarcode;
        if (n->scala > 36)
            return b;
    }
    // A price too large for an amount is reported as unreadable instead of ending the caller's
    // work with an exception.
    try {
        b.prezzo = ImportoDaNumero(*n);
    } catch (const std::overflow_error&) {
        return b;
    }
    b.tipo = BarcodePrezzo::Tipo::Prezzo;
    return b;
}

RigaVendita RigaBanco(const Importo& prezzo)
{
    RigaVendita r;
    // Scarica recognises counter rows by this code and makes no stock movement for them.
    r.Codice = CodiceBanco;
    r.Descrizione = CodiceBanco;
    r.Prezzo = prezzo;
    r.Quantita = Numero{1, 0};
    return r;
}

bool TestoQuantitaVeloce(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty() || t.size() > 3)
        return false;
    // Only the leading number is valued, so "12A" counts as quantity 12, while "0" and "A12" do
    // not count as quantities.
    return ValoreIniziale(t).cifre > 0;
}

Esiti ControllaAggiunta(Contesto& c, const QString& codiceArticolo, const QString& quantita, bool veloce, Domande& domande)
{
    Esiti e;
    // In fast mode the refusals about quantity point to the code box, otherwise to the quantity
    // box.
    const QString campoQuantita = veloce ? QStringLiteral("txtCodice") : QStringLiteral("txtQMov");
    if (codiceArticolo.trimmed().isEmpty()) {
        e.Rifiuta(QStringLiteral("Articolo non specificato"), QStringLiteral("txtCodice"));
        return e;
    }
    if (quantita.trimmed().isEmpty()) {
        e.Rifiuta(QStringLiteral("Quantità mancante"), campoQuantita);
        return e;
    }
    // The test counts characters, not value: "999999" passes without a question, while "1000,50"
    // has seven characters and asks. With a receipt limit set, Aggiungi checks the amount instead.
    if (c.Impostazioni.MaxImportoScontrino == 0 && quantita.trimmed().size() > 6)
        e.Chiedi(domande,
                 QStringLiteral("E' stata digitata una quantità molto grande (") + quantita +
                     QStringLiteral("): sei sicuro che il valore digitato sia corretto?\n\n"
                                    "Premere SI per proseguire, premere NO per modificare la quantità"),
                 campoQuantita);
    return e;
}

RigaVendita RigaArticolo(Contesto& c, const DatiArticoloT& articolo, const QString& quantita, const QString& prezzoDigitato,
                         bool veloce)
{
    RigaVendita r;
    r.Codice = articolo.Codice;
    r.Descrizione = articolo.Descrizione;
    const QString prezzo = veloce ? articolo.PrezzoVenditaIvato : prezzoDigitato;
    // A blank or unreadable price gives a row at zero, not a refusal.
    r.Prezzo = prezzo.trimmed().isEmpty() ? Importo() : Importo::DaTesto(prezzo).value_or(Importo());
    r.Quantita = NumeroDigitato(quantita);
    r.Reparto = RepartoDaCollocazione(articolo.Collocazione);
    r.Giacenza = NumeroDigitato(articolo.Giacenza);
    const QString famiglia = articolo.Famiglia.trimmed();
    // The blank test comes first, so an article without a family is never flagged, whatever the
    // configured families hold.
    r.NoScontrino = !famiglia.isEmpty() && c.Impostazioni.FamigliaArticoliNoScontrino.contains(famiglia);
    return r;
}

QString TestoScontrinoGiaEmesso()
{
    return QStringLiteral("Lo scontrino di questa lista è già stato emesso: premere F12 per scaricarla o Svuota per eliminarla");
}

QString TestoErroreImprevisto(const std::exception& e)
{
    return QStringLiteral("Si è verificato un errore imprevisto n. 0 descrizione dell'errore:\n\n") + QString::fromLocal8Bit(e.what());
}

QString TestoScontrinoStampato() { return QStringLiteral("Il registratore ha stampato lo scontrino?"); }

QString TestoSottoScorta()
{
    return QStringLiteral("ATTENZIONE: la giacenza di uno o più articoli è inferiore alla scorta minima");
}

QString DomandaQuantitaGrande(const QString& quantita)
{
    return QStringLiteral("E' stata digitata una quantità molto grande (") + quantita +
           QStringLiteral("): sei sicuro che il valore digitato sia corretto?\n\n"
                          "Premere SI per proseguire, premere NO per interrompere l'operazione");
}

Esiti ControllaContante(const Importo& totale, const QString& contanti, const QString& sconto, Contante& esito)
{
    Esiti e;
    if (contanti.trimmed().isEmpty()) {
        e.Rifiuta(QStringLiteral("Importo contanti mancante"), QStringLiteral("txtContanti"));
        return e;
    }
    const Importo cassa = Importo::DaTesto(contanti).value_or(Importo());
    const Importo meno = sconto.trimmed().isEmpty() ? Importo() : Importo::DaTesto(sconto).value_or(Importo());
    // With a total of 50.00 and a discount of 5.00, cash of 45.00 is enough and 44.99 is refused.
    // Unreadable cash was already turned into zero above.
    if (cassa < totale - meno) {
        e.Rifiuta(QStringLiteral("L'importo contanti non è sufficiente.\n\nIl totale della merce venduta è pari a euro ") +
                      totale.Testo(),
                  QStringLiteral("txtContanti"));
        return e;
    }
    // Still needed after the cash test: a discount of 60.00 on a total of 50.00 lowers the cash
    // required to -10.00, which any tendered amount of zero or more passes.
    if (meno > totale) {
        e.Rifiuta(QStringLiteral("L'importo dello sconto è superiore al valore della merce venduta"), QStringLiteral("txtSconto"));
        return e;
    }
    // Written only here, so a refusal leaves the caller's earlier amounts as they were.
    esito = {cassa, meno};
    return e;
}

QString TestoTotaleContante(const Importo& totale, const QString& moneta)
{
    return modTesto::FormattaCurrency(totale, moneta == u"E" ? 2 : 0);
}

Esiti Aggiungi(Contesto& c, ListaVendita& lista, const RigaVendita& riga)
{
    Esiti e;
    if (lista.Scontrino != StatoScontrino::DaEmettere) {
        e.Rifiuta(TestoScontrinoGiaEmesso(), QStringLiteral("txtCodice"));
        return e;
    }
    // The hundredth row is still accepted; the next one is refused.
    if (lista.Righe.size() >= RigheMassime) {
        e.Rifiuta(QStringLiteral("La lista contiene già 100 righe: chiudere la vendita con F12"), QStringLiteral("txtCodice"));
        return e;
    }
    const double massimo = c.Impostazioni.MaxImportoScontrino;
    // A limit of zero or less means no limit.
    if (massimo > 0) {
        const Importo limite = Importo::DaDouble(massimo).value_or(Importo());
        // Reaching the limit exactly is allowed: with a limit of 1000 and 990 in the list, a row
        // of 10.00 enters and one of 10.01 does not.
        if (lista.Totale() + ImportoRiga(riga) > limite) {
            e.Rifiuta(QStringLiteral("Impossibile accettare questo codice perché l'importo dello scontrino supererebbe il "
                                     "massimo consentito di euro ") +
                      limite.Testo());
            return e;
        }
    }
    lista.Righe.append(riga);
    return e;
}

Esiti Elimina(ListaVendita& lista, int indice)
{
    Esiti e;
    if (lista.Scontrino != StatoScontrino::DaEmettere) {
        e.Rifiuta(TestoScontrinoGiaEmesso(), QStringLiteral("txtCodice"));
        return e;
    }
    // An index outside the list, such as -1 when no row is selected, changes nothing and gives no
    // refusal.
    if (indice >= 0 && indice < lista.Righe.size())
        lista.Righe.removeAt(indice);
    return e;
}

int Banco::Successivo(Contesto& c) const
{
    // The configured number is forced into 1 to 4, the size of the store: 0 counts as 1 and 7 as
    // 4. With 3 users, operator 3 is followed by 1.
    const int numero = std::clamp(int(c.Opzioni.VenditaAlDettaglio.NumeroUtenti), 1, OperatoriMassimi);
    return Operatore + 1 > numero ? 1 : Operatore + 1;
}

void Banco::Passa(int operatore)
{
    operatore = std::clamp(operatore, 1, OperatoriMassimi);
    // The current list is stored before the chosen one is taken, so choosing the operator already
    // at work moves the list out and back without losing it.
    Liste[Operatore - 1] = std::move(Corrente);
    Corrente = std::move(Liste[operatore - 1]);
    // The slot of the operator at work stays empty, with a fresh receipt state, because the live
    // list is in Corrente.
    Liste[operatore - 1] = ListaVendita();
    Operatore = operatore;
}

bool Banco::AltreListeNonVuote() const
{
    for (int i = 0; i < OperatoriMassimi; ++i)
        if (i != Operatore - 1 && !Liste[i].Vuota())
            return true;
    return false;
}

QString NomeOperatore(Contesto& c, int operatore)
{
    operatore = std::clamp(operatore, 1, OperatoriMassimi);
    const QString nome = c.Opzioni.VenditaAlDettaglio.NomeUtente[operatore - 1];
    return nome.trimmed().isEmpty() ? QStringLiteral("Utente %1").arg(operatore) : nome;
}

bool Scarica(modErroriCondivisione::Scrittura& s, Contesto& c, const ListaVendita& lista, Esiti& avvisi)
{
    const QDate lavoro = modDate::DataLavoro(c);
    bool sotto = false;
    for (const RigaVendita& r : lista.Righe) {
        if (r.Codice == CodiceBanco)
            continue;
        modMagazzino::MovimentoMagazzino m;
        m.Codice = r.Codice;
        m.Quantita = r.Quantita;
        m.IdClifor = -1;
        m.DataRegistrazione = lavoro;
        m.DataMovimento = lavoro;
        m.idCausale = CausaleVendita;
        // The price goes as the list shows it, to the cent.
        m.PrezzoNetto = modMagazzino::Arrotondato(NumeroImporto(r.Prezzo), 2);
        m.AggiornaCostiPrezzi = true;
        m.NonAggiornareSconti = false;
        // A fresh flag for each movement, gathered afterwards into sotto, so that a later row
        // cannot erase an earlier warning and each movement is made whatever the rows before it
        // gave.
        bool riga = false;
        modMagazzino::MovimentaMagazzino(s, c, m, riga, avvisi);
        sotto = sotto || riga;
    }
    return sotto;
}

FineChiusura Chiudi(Contesto& c, ListaVendita& lista, Domande& domande, const Dispositivi& d, Esiti& avvisi)
{
    // A quantity of exactly 999999 raises no question; anything above it does, once for each such
    // row.
    const Numero limite{999999, 0};
    for (const RigaVendita& r : lista.Righe)
        if (modMagazzino::Confronta(r.Quantita, limite) > 0 && !domande.ChiediSi(DomandaQuantitaGrande(TestoNumero(r.Quantita))))
            return FineChiusura::Fermata;
    if (lista.Vuota())
        return FineChiusura::Fermata;

    if (c.Opzioni.RegistratoreDiCassa.StampareScontrino && d.Scontrino) {
        // A yes marks the receipt as issued and skips the register; a no leaves the state
        // uncertain, so the block below sends the receipt again.
        if (lista.Scontrino == StatoScontrino::Incerto && domande.Chiedi(TestoScontrinoStampato()))
            lista.Scontrino = StatoScontrino::Emesso;
        if (lista.Scontrino != StatoScontrino::Emesso) {
            // The register gets a copy to shorten to its own widths: the list keeps its texts.
            ListaVendita inviata = lista;
            switch (d.Scontrino(inviata)) {
            case EsitoScontrino::Emesso: lista.Scontrino = StatoScontrino::Emesso; break;
            case EsitoScontrino::NonInviato: lista.Scontrino = StatoScontrino::DaEmettere; break;
            // The list stays uncertain, so its rows are frozen and the next closing starts by
            // asking whether the receipt came out.
            case EsitoScontrino::Interrotto: lista.Scontrino = StatoScontrino::Incerto; return FineChiusura::Interrotta;
            }
        }
    }

    const OpzioniVenditaAlDettaglio& v = c.Opzioni.VenditaAlDettaglio;
    if (v.StampaDistintaArticoliVenduti && d.Distinta)
        for (int copia = 0; copia < v.NumeroCopieDistintaArticoliVenduti; ++copia)
            d.Distinta(lista);

    bool sotto = false;
    if (v.ScaricaMagazzino) {
        Esiti scarico;
        bool fatto = false;
        try {
            fatto = d.Unita([&](modErroriCondivisione::Scrittura& s) {
                // Starts each run of the operation with no notices, so that if Unita runs it more
                // than once, those of an earlier run do not remain.
                scarico = Esiti();
                sotto = Scarica(s, c, lista, scarico);
            });
        } catch (const RifiutoOperazione& e) {  // a cyclic bill, a reason not registered: the list stays
            avvisi.Rifiuta(e.Messaggio());
        }
        // The list keeps its rows and receipt state: if the receipt was issued, the next closing
        // goes on to the unload without sending it again.
        if (!fatto)
            return FineChiusura::ScaricoAbbandonato;
        // Notices of the unload reach the caller only once the unit of work has succeeded.
        for (const Esito& e : scarico.Elenco())
            avvisi.Avvisa(e.messaggio, e.campo);
    }
    lista.Svuota();
    if (sotto && c.Opzioni.AvvertireSottoScorta)
        avvisi.Avvisa(TestoSottoScorta());
    return FineChiusura::Chiusa;
}

}  // namespace VenditaDettaglio
